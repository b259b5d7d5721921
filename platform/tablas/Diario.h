#pragma once
// The journal of a set of files that change together, for both programs:
// Grupos swaps whole sets of tables of a data folder, Tarvel puts the tables
// of an import or export in place. A journal beside the files records each
// phase, and whoever next takes the folder (the program's start, the next
// write) finishes or undoes what a killed run left halfway: until the new set
// is whole, the old one is what comes back.
//
// A journal is outside input: whatever its text, its recovery only moves and
// removes what a run of the program could have written there. So it is read
// only when it is a plain file of a bounded size (never through a symbolic
// link), every path it names must lie in one of the folders its place allows
// (compared as CarpetaNormal folders), nothing below those folders is reached
// through a link, the program's own shape checker (which names it writes in
// which folder) accepts it, and what the journal recorded of each file's
// identity must match before the file is moved back or removed. A journal
// refused gives one message and changes nothing.
//
// The text: a phase line ("obra", "cambio" or "hecho"), then one line per
// entry, fields separated by tabs:
//   C <folder>            a work folder of the run, removed with all it holds
//   F <file>              a work file of the run
//   S <file> <aside> [id] an old file moved aside
//   E <new> <file> [id]   a new file moved into place
//   R <file> <temporary> <copy aside> [idT idC]
//                         a file replaced by its temporary, the old one (when
//                         there was one) linked aside first
//   L <k> <folder> [id]   the k-th folder of the place (0: the journal's own)
//                         as it was when the journal was written
// Paths of the journal's own folder are relative to it, so the journal holds
// wherever that folder goes (moved, copied, mounted elsewhere); a path in
// another folder of the place is written below that folder's L line and read
// below the folder the place gives now. An identity is "<device>:<inode>";
// journals of earlier versions carry none (nor L lines), and their entries
// are followed as far as their names show them to be the program's. A folder
// whose identity is not the one recorded was copied or mounted anew: its
// files are then known by their names, as in those journals.
#include "platform/Carpeta.h"
#include "platform/IdentidadArchivo.h"
#include "platform/tablas/DbfArchivo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// No journal the programs write comes near this; a bigger file is refused
// as unreadable, never read into memory.
inline constexpr std::uintmax_t kTamanoMaximoDiario = 1u << 20;

enum class FaseDiario {
    Obra,   // the new set is being built; nothing of the old one moved yet
    Cambio, // files are moving: undone by a recovery
    Hecho,  // the new set is whole: a recovery finishes the clean-up
};

// A file moved by a rename; `id` is the file's identity before it moved.
struct Traslado
{
    std::filesystem::path de, a;
    IdentidadArchivo id{};
};

// What a run builds before it moves anything: removed when the run ends, is
// undone, or never happened because the run died.
struct Obra
{
    std::filesystem::path ruta;
    bool carpeta = false; // a folder of the run's own, removed with all it holds
};

// A file whose new version `temporal` is renamed over it; the old version,
// when there was one, is linked aside as `respaldo` until the whole set is in
// place.
struct Reemplazo
{
    std::filesystem::path destino, temporal, respaldo;
    IdentidadArchivo idTemporal{}, idRespaldo{};
};

// A folder of the journal's place as it was when the journal was written.
struct RaizDiario
{
    std::filesystem::path ruta;
    IdentidadArchivo id{};
};

struct Diario
{
    FaseDiario fase = FaseDiario::Obra;
    std::vector<Obra> obra;
    std::vector<Traslado> salen, entran;
    std::vector<Reemplazo> reemplazos;
    std::vector<RaizDiario> raices; // as read; written from the place
};

// Where a path of a journal lies: which of the place's folders holds it
// (0: the journal's own) and the path below that folder, one or more plain
// names (never ".", ".." or empty).
struct Ubicacion
{
    std::size_t raiz = 0;
    std::filesystem::path rel;
};

// A journal's place: its folder and file name, the other folders its entries
// may name, and the program's shape checker.
class LugarDiario
{
  public:
    // Whether the journal is one the program writes: the names it accepts
    // in which folder. Called on the journal read and before one is written.
    using Forma = std::function<bool(const Diario&, const LugarDiario&)>;

    // `queNoSeToca` names, for the refusal message, what a refused journal
    // leaves alone ("las tablas de la carpeta"). A place made is remembered
    // for the rest of the process (the latest few), so that the clean-ups of
    // killed writers ask its journals first (DiarioLoNecesita).
    LugarDiario(const std::filesystem::path& carpeta, std::string nombre, Forma forma,
                std::string queNoSeToca, const std::vector<std::filesystem::path>& otrasCarpetas = {});

    const std::filesystem::path& Carpeta() const { return raices_.front(); }
    std::filesystem::path Ruta() const { return Carpeta() / nombre_; }
    // The folders entries may lie in, CarpetaNormal; [0] is Carpeta().
    const std::vector<std::filesystem::path>& Raices() const { return raices_; }
    // Where `p` lies (the deepest of the folders holding it); nothing for a
    // path outside them or with "." or ".." steps.
    std::optional<Ubicacion> Ubica(const std::filesystem::path& p) const;
    // The folder `p` lies in, as CarpetaNormal, when Ubica places it.
    std::optional<std::filesystem::path> CarpetaDe(const std::filesystem::path& p) const;
    bool Acepta(const Diario& d) const;
    // "No se entiende el registro de cambios de la carpeta ...": the one
    // message of every journal refused, naming the user's folder and `causa`,
    // why (the system's reason, or that its text is no journal of ours).
    std::string MensajeIlegible(const std::string& causa) const;
    // "No se puede leer ... de la carpeta ...": a journal, or a folder its
    // entries lie in, that cannot be read now (the system's reason `causa`):
    // kept, with every copy it names, for the next recovery. `registro` when
    // it is the journal itself, else the folder `carpeta`.
    std::string MensajeSinLeer(const std::filesystem::path& carpeta, const std::string& causa,
                               bool registro) const;
    // Where a journal refused is set aside, so that it blocks nothing after
    // it has been named: the first of these names that is free, then the
    // same with "-2", "-3"..., never one over another.
    std::filesystem::path RutaApartada() const { return Carpeta() / (nombre_ + "-apartado"); }
    // Where a part of a journal in a folder that is gone is kept, as a
    // journal of its own, until that folder is the place's again: the first
    // free name of the same kind.
    std::filesystem::path RutaPendiente() const { return Carpeta() / (nombre_ + "-pendiente"); }
    // The same place, for the journal `nombre` in its folder (a part kept).
    LugarDiario ConNombre(std::string nombre) const;

  private:
    std::vector<std::filesystem::path> raices_;
    std::string nombre_, queNoSeToca_;
    Forma forma_;
};

// A journal read whole and found to be none of the program's (its shape,
// its size, a link, what is no file): its message is the place's
// MensajeIlegible().
class DiarioIlegible : public ErrorTabla
{
  public:
    using ErrorTabla::ErrorTabla;
};

// A journal, or a folder its entries lie in, that cannot be read now (a disk
// error, no descriptor left): an error is no absence and no garbage, so the
// journal stays, with every copy it names, for a later recovery. Its message
// is the place's MensajeSinLeer(); `Error()` the system's error.
class DiarioSinLeer : public ErrorTabla
{
  public:
    DiarioSinLeer(const std::string& mensaje, int err) : ErrorTabla(mensaje), err_(err) {}
    int Error() const { return err_; }

  private:
    int err_;
};

// Whether anything (a dangling link too) stands at the journal's name.
// Throws DiarioSinLeer when its folder cannot be looked at.
bool HayDiario(const LugarDiario& lugar);
// The journal read and checked. Throws DiarioIlegible for one refused,
// DiarioSinLeer when it is there but cannot be read (or changed size while
// it was read).
Diario LeeDiario(const LugarDiario& lugar);
// The journal's text; the paths must lie in the place and have no tab or
// line break.
std::string TextoDiario(const Diario& d);

// ---- sets of files moved by renames (Grupos's swaps) ----

// Records that `obra` is being built, so that a run killed while building
// leaves none of it after the next recovery. Throws ErrorTabla.
void AnotaObra(const LugarDiario& lugar, const std::vector<Obra>& obra);

// Every `salen` file goes aside, then every `entran` file takes its place;
// then the files set aside and `obra` are removed. A `salen` file may be a
// symbolic link (to a file, or to nothing): the link goes aside and its
// target stays as it is; what is no file at its name (a pipe, a device, a
// folder, or a link to one) is refused, named, before anything moves.
// Returns with the new set in place: false when the disk did not confirm the
// end of the change (the new set stays; a journal back after a power cut only
// finishes the clean-up). When what was set aside or built cannot all be
// removed, the journal stays for the next recovery to finish it and
// `sinLimpiar` gets what the user is told.
// Throws ErrorTabla with the old set back in place, also when the disk does
// not confirm the new files or their names before the new set is whole. When
// even that cannot be confirmed, the files stay as the journal on disk says
// (old, or new once it may say "hecho") and the journal is kept for the next
// recovery.
bool CambiaArchivos(const LugarDiario& lugar, const std::vector<Traslado>& salen,
                    const std::vector<Traslado>& entran, const std::vector<Obra>& obra,
                    std::string* sinLimpiar = nullptr);

// ---- files replaced by their temporaries (Tarvel's import and export) ----

// A new version written in `temporal` beside `destino`; `fd` (or -1) is the
// writer's descriptor of it, held open and locked. What is flushed, locked
// until it moves in and recorded in the journal is the file at `temporal`
// when the set is confirmed, whether `fd` still holds it or not (a table
// written aside in turn is another file): the disk must confirm it before
// the journal names it.
struct PendienteReemplazo
{
    std::filesystem::path destino, temporal;
    int fd = -1;
};
// Why a set could not be put in place: the entry (or npos for the set as a
// whole) and the system's reason.
struct FalloReemplazo
{
    std::size_t indice = static_cast<std::size_t>(-1);
    std::string causa;
    // The new set is in place and stays; only the disk has not confirmed that
    // the journal is gone, and a power cut now could bring the old set back.
    bool enSuSitio = false;
    // The old files could not all be put back: the set stays part-changed,
    // with its journal, until the next recovery puts the old files back.
    bool aMedias = false;
};
// Every temporary takes its target's place, or none does: on failure the old
// files are back (a journal that cannot go is followed by the next recovery,
// which puts the same old set back), unless the failure says `enSuSitio`. A
// flush the disk does not confirm before the journal's removal is a failure;
// only that last one leaves the new set in place, `enSuSitio`. A journal
// already there (an undo the disk did not confirm) is recovered first; while
// it cannot be, nothing is done; a part of it that cannot be followed is set
// aside, and `apartado` gets what the user must be told of it.
std::optional<FalloReemplazo> ConfirmaReemplazos(const LugarDiario& lugar,
                                                 const std::vector<PendienteReemplazo>& pendientes,
                                                 std::string* apartado = nullptr);

// ---- recovery ----

enum class Recuperado { Nada, Deshecho, Terminado };

// Finishes what a killed run left when its new set was whole, else puts the
// old set back; removes what it built and the journal. A journal is followed
// only once the disk has confirmed it, and ended only once the disk has
// confirmed the state it names. A part of the journal in a folder that is no
// longer there (or no longer the place's: the exchange folder given anew
// holds none of its files) cannot be followed: the rest is, the part is kept
// as a journal of its own (RutaPendiente) and `apartado` gets the message
// naming that folder, its tables and what to do; the parts kept are followed
// by every recovery once their folder is the place's again (their copies
// stay until then). A part whose folder is still where the journal found it,
// the same folder, holding nothing of the run, had nothing left to do.
// Throws DiarioIlegible for a journal refused: nothing else changes, and the
// journal is set aside so that it blocks nothing after being named;
// DiarioSinLeer when the journal, a part kept or a folder they lie in cannot
// be read now, ErrorTabla when a file cannot be put back or the disk does not
// confirm the journal or the old set's names (the journal then stays, and the
// files set aside with it).
Recuperado RecuperaDiario(const LugarDiario& lugar, std::string* apartado = nullptr);

// Whether the temporary `p` (a new file not yet in place, a copy aside of an
// old one) may still be needed by a journal: one of a place made in this
// process, or a part of it kept, names it, or is there and cannot be read to
// tell. The clean-ups of killed writers (TemporalesHuerfanos.h, where it is
// installed as their TemporalNecesario once a place is made) leave such a
// temporary alone.
bool DiarioLoNecesita(const std::filesystem::path& p);

// The journal's folder flushed: false (errno set) while the disk has not
// confirmed it, and so not that a journal removed there is gone for good.
// What such a journal would need (the copies aside of a replaced set) stays
// until it has.
bool ConfirmaCarpetaDiario(const LugarDiario& lugar);

// Test seam: called after each step of CambiaArchivos that changes the disk
// (the journal written, a file moved, a folder synced, what was set aside
// removed), and of a recovery's undo once the old set is back, with the
// step's name. A test stops the process there, as a kill would.
void FijaCorteDiario(std::function<void(const std::string& paso)> corte);

// ---- faults on purpose (tests) ----
// The calls through which the journals, and every folder and file they name,
// are opened and read: openat (a folder given whole opened from AT_FDCWD) and
// read, unless a test puts others in their place: a disk that fails once
// (EIO), a process out of descriptors (EMFILE). -1 with errno, as the
// system's. Each installer takes an empty function for the system's call and
// returns the one it replaces.
using LlamadaAbreDiario = std::function<int(int carpeta, const char* nombre, int flags)>;
using LlamadaLeeDiario = std::function<long(int fd, void* datos, std::size_t n)>;
LlamadaAbreDiario InstalaLlamadaAbreDiario(LlamadaAbreDiario f);
LlamadaLeeDiario InstalaLlamadaLeeDiario(LlamadaLeeDiario f);

} // namespace plat
