#pragma once
// Where a disk keeps no locks (a share mounted without them answers ENOLCK
// to flock), a file's exclusive lock is a file of its own beside it,
// "<name>.velmora-cerrojo", made with an exclusive create, which every disk
// (local, NFS, SMB) grants to one creator only. It names its holder: the
// machine (its name, its boot and its process space), the process and when
// that process started, so that a lock a killed holder left behind is told
// from one at work. Exactly, for a holder of this machine (a pid reused by
// another process has another start); by its age for one of another
// machine, whose processes cannot be looked at from here.
//
// Also here, below every user of a lock: the one call of the advisory locks
// (flock), which tests replace to play such a disk, and the notice, once per
// folder and run, that a folder's disk keeps no locks.
#include "platform/IdentidadArchivo.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- the advisory lock call ----

// The call that takes and lets go of a file's advisory lock: flock, unless
// a test puts another in its place (a file system that keeps no locks, as a
// share mounted without them, answers ENOLCK). -1 with errno, as flock.
using LlamadaCerrojo = std::function<int(int fd, int operacion)>;
// Installs `f` (empty: flock) and returns the one it replaces.
LlamadaCerrojo InstalaLlamadaCerrojo(LlamadaCerrojo f);
// The call installed, or flock.
int LlamaCerrojo(int fd, int operacion);
// Whether that call's failure (its errno) says the file system keeps no
// locks, rather than that another holds the lock or the call was cut short.
bool DiscoSinCerrojos(int err);

// The bounded wait for a lock another holds: by its own clock (a test's
// replaced clock, Bombeo.h, must neither make it endless nor cut it short),
// retried more and more slowly up to 20 ms, the windows painted meanwhile
// but deaf to the user and no idle work (the timed backup) run while a
// table is half-open or half-written.
class EsperaDeCerrojo
{
  public:
    explicit EsperaDeCerrojo(std::chrono::milliseconds espera);
    // The time is up: the lock is given up on.
    bool Vencida() const;
    // One pause before the next try.
    void Pausa();

  private:
    std::chrono::steady_clock::time_point limite_;
    std::chrono::milliseconds pausa_{1};
};

// ---- the notice ----

// The folder of `archivo` keeps no locks: the first time a folder is met
// so in a run, a notice for the user is kept.
void AvisaSinCerrojos(const std::filesystem::path& archivo);
// The notices kept since the last call (Windows-1252 texts), for whoever
// runs the user's commands to show once the command has ended
// (EjecutaOrden): never in the middle of a table's write.
std::vector<std::string> AvisosSinCerrojos();
// Forgets the folders told and the notices kept: a test's file system
// without locks ends with the test.
void OlvidaAvisosSinCerrojos();

// ---- the lock kept as a file ----

// What names a lock file: no user's file is named like it.
inline constexpr std::string_view kMarcaCerrojo = ".velmora-cerrojo";
// How long a lock file of another machine (or one whose holder cannot be
// read) must have stood unchanged to be taken for left behind: a hold lasts
// the write of one file, and another machine's clock may be a little off.
inline constexpr std::chrono::minutes kVejezCerrojoAjeno{10};
// How long a lock file that does not name its holder whole (its maker,
// killed between making it and writing its name, left it empty or cut
// short) must have stood unchanged to be taken for left behind: the name
// is written the moment the file is made.
inline constexpr std::chrono::seconds kGraciaCerrojoSinNombre{3};

class CerrojoEnArchivo
{
  public:
    // The lock of the file `nombre` of the folder open as `carpeta`
    // (AT_FDCWD: `nombre` is a path), taken, or waited for up to `espera`
    // while a holder at work keeps it (zero: tried once). One a holder no
    // longer at work left behind is taken in its place.
    CerrojoEnArchivo(int carpeta, const std::string& nombre, std::chrono::milliseconds espera);
    CerrojoEnArchivo(const std::filesystem::path& archivo, std::chrono::milliseconds espera);
    ~CerrojoEnArchivo() { Suelta(); }
    CerrojoEnArchivo(const CerrojoEnArchivo&) = delete;
    CerrojoEnArchivo& operator=(const CerrojoEnArchivo&) = delete;

    // Held: by this object, or by a command's reservation in this process.
    bool Tomado() const { return fd_ >= 0 || reservado_; }
    bool Reservado() const { return reservado_; }
    // A holder at work (another process, or another hold of this one) kept
    // it for the whole wait.
    bool Ocupado() const { return ocupado_; }
    // The lock file could not be made nor looked at (a folder that cannot
    // be written): the system's error number; nothing held.
    int Error() const { return error_; }
    // Still this object's own: no one took it for left behind meanwhile.
    bool SigueSiendoSuyo() const;
    // Held for a command from now on (ReservaTablas.h): each lock of the
    // same file this process asks for meanwhile goes through under it.
    void ParaUnaReserva();
    void Suelta();

  private:
    void Toma(std::chrono::milliseconds espera);

    int carpeta_;
    std::string nombre_;    // the lock file's, within carpeta_
    int fd_ = -1;           // the lock file, open while this object holds it
    IdentidadArchivo id_{}; // and its identity
    int de_ = 0;            // the process that made it
    bool reservado_ = false;
    bool ocupado_ = false;
    int error_ = 0;
};

} // namespace plat
