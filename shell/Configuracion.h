#pragma once
// The two binary configuration files of the timetable generator: the global
// one in the program folder (mode 1, with the recent-file history) and one
// beside each data file (mode 2). Both have one layout, written and read field
// by field at fixed offsets (little-endian).
//
// The main window owns the paths and window sizes; it hands them over in a
// TEntornoConfiguracion, either per call or once through a provider.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace entorno {

inline constexpr int ModoGlobal = 1;
inline constexpr int ModoArchivo = 2;

inline constexpr int TamConfigArchivo = 12458;
inline constexpr int TamConfigGlobal = 14018;
inline constexpr int TamMinimoConfig = 12000;
inline constexpr const char* NombreConfigGlobal = "VELMORA.CFG";

struct TEntornoConfiguracion
{
    std::filesystem::path DirPrograma; // VELMORA.CFG lives here (empty: plat::DirPrograma())
    std::string RutaArchivoDatos;      // the current data file; its .CFG is beside it
    std::string UltimoDirDatos;        // written as is; LeerConfiguracion puts its default here
    int AnchoVentana = 1024;           // main window, for the panel sizes
    int AltoVentana = 768;
    int AltoPantalla = 768;
};

using ProveedorEntorno = std::function<TEntornoConfiguracion()>;
// The main window installs the provider that the parameterless forms use.
void InstalaEntornoConfiguracion(ProveedorEntorno p);
TEntornoConfiguracion EntornoConfiguracion();

// ---- settings of the main window that the configuration keeps ----
extern int AnchoPanelInfo, AltoPanelSol, AltoPanelSolRecordado;
extern int ReservadoConfig; // the reserved value among the panel sizes

// The file of a mode: <DirPrograma>/VELMORA.CFG or <data folder>/<name>.CFG,
// found without regard to letter case. Empty for mode 2 without a data file.
std::filesystem::path RutaConfiguracion(int modo, const TEntornoConfiguracion& e);

// Sets the defaults, then reads the file of the mode when it is there and
// valid. In mode 2 a missing or invalid file keeps every setting as it is. A
// file shorter than 12000 bytes or without the magic is ignored, never
// deleted: the next SalvarConfiguracion replaces it. Returns 1 when a file was
// read, 0 otherwise. Week shape values outside the grid are clamped.
int LeerConfiguracion(int modo, TEntornoConfiguracion& e);
int LeerConfiguracion(int modo);
// Writes every setting (replacing the file atomically); 0 when it could not.
int SalvarConfiguracion(int modo, const TEntornoConfiguracion& e);
int SalvarConfiguracion(int modo);
// Puts `rutaArchivoDatos` at the head of the history (when not empty and not
// already the newest), then writes the global configuration through the
// installed environment. Returns the new UltimoDirDatos: drive and folder of
// the data file without the trailing separator, empty when there is none.
std::string ActualizarHistoria(const std::string& rutaArchivoDatos);

// The bytes SalvarConfiguracion writes (for tests and tools).
std::string ImagenConfiguracion(int modo, const TEntornoConfiguracion& e);

} // namespace entorno
