#pragma once
// Where the program and the current data file are (Windows-1252 / file-system
// bytes), shared by the main window and its commands.
#include <string>

extern std::string DirPrograma;           // the program folder
extern std::string RutaArchivoDatos;      // the current data file, empty until one is created or opened
extern std::string UnidadArchivoDatos;    // "C:" or empty
extern std::string CarpetaArchivoDatos;   // with its trailing separator
extern std::string NombreArchivoDatos;    // without extension
extern std::string ExtensionArchivoDatos; // with its point
extern std::string UltimoDirDatos;        // folder of the current data file, no trailing separator
extern std::string NombreCentro;          // the school's name, an installation setting

// Splits `ruta` (either separator, optional drive) into its four parts.
void PartesRuta(const std::string& ruta, std::string& unidad, std::string& carpeta, std::string& nombre,
                std::string& extension);
