#pragma once
// A new data set: the parameters a new school starts with, and the anonymous
// file it is kept under until the user gives it a name. The main window's
// new-data command and the merge of two schools both start from here.
#include <string>

namespace entorno {

// The week and options of a new school: five days of six hours, no breaks,
// two to five hours a day per teacher, every option off; the day's blocks
// are rebuilt from them, and every view shows the whole day.
void PonParametrosCentroNuevo();

// The folder new data starts in: `carpeta` without trailing separators (a
// lone root stays itself); the current folder when none is given, so the
// anonymous file never lands in the root of the disk by accident.
std::string CarpetaDatosNuevos(std::string carpeta);

// The anonymous data file ("anonimo.dat") in `carpeta`, joined with the
// separator the folder itself uses ('\\' when it has one, '/' otherwise) and
// never doubled.
std::string RutaAnonima(const std::string& carpeta);

} // namespace entorno
