#pragma once
// Saved states: snapshots of the whole data set and timetable, written beside
// the data file as <name>.Q01 .. <name>.Q99 in the current data-file format.
// No index file exists: the states of a data set are the files of its folder
// named like it (without regard to case) with an extension ".Q" and two digits.
#include <filesystem>
#include <string>
#include <vector>

namespace entorno {

struct EstadoGuardado
{
    int numero = 0;
    std::filesystem::path ruta;
    std::string fecha; // "%Y-%m-%d  %H:%M:%S" of the file's time stamp
};

inline constexpr int MaxEstados = 99;

// The state number of `archivo` for the data set named `nombreDatos` (no
// folder, no extension), or -1 when it is no state of it.
int NumeroEstado(const std::string& archivo, const std::string& nombreDatos);

// The states of the data file `rutaDatos`, in folder-listing order (none
// when the folder is not there). A folder that cannot be read throws
// plat::ErrorTabla naming it.
std::vector<EstadoGuardado> EstadosDe(const std::string& rutaDatos);
// The list line of a state: "%02d   %s".
std::string LineaEstado(const EstadoGuardado& e);
// <folder>/<name>.Qnn of `rutaDatos`.
std::string RutaEstado(const std::string& rutaDatos, int numero);

// Saves the current state under the first free number. The number written;
// 0 when all 99 are taken (after a warning), when the folder is not there,
// cannot be read (after a message naming it) or the write failed. The modified flags, the history and the
// per-file configuration are left alone: the data file itself has not been saved.
int SalvarEstadoActual(const std::string& rutaDatos);

// Reads state `numero` of `rutaDatos` as the data set of that data file. 1 on
// success; 0 when the state does not exist (silently) or cannot be read (after
// the reader's message, with the open data set kept).
int RecuperarEstado(const std::string& rutaDatos, int numero);

// Deletes state `numero` (when it exists), or every state for -1; other
// values delete nothing. A state that cannot be removed (nor looked for)
// throws plat::ErrorTabla naming its file and the reason, after the others
// went.
void BorraEstados(const std::string& rutaDatos, int numero);

} // namespace entorno
