#pragma once
// Replacing a set of table files of a data folder by another so that a kill
// at any moment loses neither: a journal in the folder records each phase,
// and whoever next takes the folder (the program's start, the next import or
// save, the selection of the folder) finishes or undoes what a killed run
// left halfway. Until the new set is whole the old one is what comes back.
// The journal's mechanism is the suite's (platform/tablas/Diario.h); what is the
// organiser's here is which names it writes in a data folder.
#include "platform/CerrojoCarpeta.h"
#include "platform/tablas/Diario.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace organizador {

// The journal, in the data folder.
inline constexpr const char* kDiarioCambio = ".cambio-tablas";

// A file moved within the data folder, and what a swap builds before it
// swaps; paths relative to the data folder.
using Traslado = plat::Traslado;
using Obra = plat::Obra;
using Recuperado = plat::Recuperado;

// The journal of `carpeta`, with the shapes the organiser writes there.
plat::LugarDiario DiarioDeCarpeta(const std::filesystem::path& carpeta);

// The folder held for one change in it, so that another Grupos neither
// recovers, swaps nor imports there meanwhile; null when this process holds
// it already (the folder a Grupos works on is held while it is in use, and
// its own changes go on under that hold). Throws plat::ErrorTabla, saying
// that Grupos is open there, when another program holds it, or with the
// system's reason when it cannot be opened. Where the file system keeps no
// locks the change goes on unheld, as Tarvel starts there.
std::unique_ptr<plat::CerrojoCarpeta> TomaCarpeta(const std::filesystem::path& carpeta);
// What is said of a folder another Grupos holds.
std::string TextoCarpetaEnUso(const plat::CerrojoCarpeta& cerrojo);
// What is said of a folder that could not even be opened, with the reason.
std::string TextoCarpetaSinAbrir(const plat::CerrojoCarpeta& cerrojo);

// The files of the tables with these stems in `carpeta` (.dbf, .dbt, .mdx,
// names compared without regard to case): whatever stands at such a name, a
// symbolic link or what is no file too, for the swap to move aside or name.
std::vector<std::filesystem::path> ArchivosDeTablas(const std::filesystem::path& carpeta,
                                                    const std::vector<std::string>& raices);

// Records that `obra` is being built, so that a run killed while building
// leaves none of it after the next recovery. Throws plat::ErrorTabla.
void AnotaObra(const std::filesystem::path& carpeta, const std::vector<Obra>& obra);

// Every `salen` file goes aside, then every `entran` file takes its place;
// then the files set aside and `obra` are removed. Returns with the new set in
// place, after a warning (TextoCambioSinConfirmar) when the disk did not
// confirm the end of the change, and another when what was set aside or
// built could not all be removed (the journal stays, and the next one to
// take the folder removes it); throws plat::ErrorTabla with the old set back
// in place (or, when even that could not be done or confirmed, the files as
// the journal on disk says and the journal kept for the next recovery), also
// when the disk does not confirm the new set before it is whole.
void CambiaArchivos(const std::filesystem::path& carpeta, const std::vector<Traslado>& salen,
                    const std::vector<Traslado>& entran, const std::vector<Obra>& obra);
// What that warning says of the folder `carpeta`.
std::string TextoCambioSinConfirmar(const std::filesystem::path& carpeta);

// Finishes what a killed run left in `carpeta` when its new set was whole,
// else puts the old set back; removes what it built. The caller holds the
// folder. Throws plat::DiarioIlegible for a journal the organiser does not
// write (nothing changes), plat::ErrorTabla when a file cannot be put back or
// the disk does not confirm the journal or the old set: the journal then
// stays, and the files set aside with it.
Recuperado RecuperaCambio(const std::filesystem::path& carpeta);

// A folder taken into use: an interrupted swap recovered and the temporaries
// of killed writers removed, unless another Grupos holds it. "" or the message
// (Windows-1252) of what could not be recovered, or of a folder that cannot
// be looked into now (it may hold a swap cut short, kept for the next time).
std::string RecuperaCarpeta(const std::filesystem::path& carpeta);
// The same for every folder under the program folder, at start; the messages
// of those that could not be recovered.
std::vector<std::string> RecuperaCarpetas(const std::filesystem::path& programa);

// Test seam: called after each step of a swap that changes the disk (the
// journal written, a file moved, a folder synced, what was set aside removed),
// with the step's name. A test stops the process there, as a kill would.
void FijaCorteCambio(std::function<void(const std::string& paso)> corte);

} // namespace organizador
