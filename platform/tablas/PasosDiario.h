#pragma once
// What the journal's units share (Diario.h is what the programs see): the
// steps on disk every file of a journal takes, below its place and never
// through a link, and the undo and clean-up that both a failed change and a
// recovery run (RecuperacionDiario.cpp); its text (TextoDiario.cpp). Only
// those units and Diario.cpp include it. It names the journal's types
// without including Diario.h, so that the units below Diario.cpp reach
// nothing above them.
#include "platform/Archivos.h"
#include "platform/IdentidadArchivo.h"
#include "platform/TemporalRetenido.h"
#include "platform/tablas/ErrorTabla.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

class LugarDiario;
struct Diario;
struct Traslado;
struct Reemplazo;
struct Ubicacion;

namespace diario {

// ---- steps on disk ----

// The test seam's call for the step `nombre` (FijaCorteDiario).
void Paso(const std::string& nombre);
// openat and read, or what a test put in their place.
int Abre(int carpeta, const char* nombre, int flags);
long Lee(int fd, void* datos, size_t n);
// Whether the error of a look says nothing is there to reach.
bool Ausente(int err);

// A descriptor, closed with the object.
class Fd
{
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int operator*() const { return fd_; }
    void Cambia(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

bool AbrePadre(const LugarDiario& l, const fs::path& p, bool crear, Fd& fd, std::string& nombre);
int Estado(const LugarDiario& l, const fs::path& p, struct stat& st);
[[noreturn]] void SinLeer(const LugarDiario& l, const fs::path& p, int err);
bool Mira(const LugarDiario& l, const fs::path& p, struct stat& st);
bool Hay(const LugarDiario& l, const fs::path& p);
IdentidadArchivo Id(const LugarDiario& l, const fs::path& p);
IdentidadArchivo IdCarpeta(const fs::path& p, int* err = nullptr);
IdentidadArchivo IdRaiz(const LugarDiario& l, size_t k);

// How a journal's files are known: by the identities it recorded, or, in a
// journal of an earlier version that recorded none and in a folder copied or
// mounted anew since it was written (its identity is no longer the recorded
// one, nor are its files'), by their names, which the shape checker has
// shown to be the program's.
class Prueba
{
  public:
    // A journal of this run: every file by its identity.
    Prueba() = default;
    Prueba(const LugarDiario& l, const Diario& d, bool conIds);
    bool PorIdentidad(const LugarDiario& l, const fs::path& p) const;

  private:
    static bool AlgunoEnSuSitio(const LugarDiario& l, const Diario& d);

    bool conIds_ = true;
    std::set<size_t> porNombre_;
};

bool EsElMismo(const LugarDiario& l, const fs::path& p, const IdentidadArchivo& id, const Prueba& probado);
std::error_code Mueve(const LugarDiario& l, const fs::path& de, const fs::path& a);
std::error_code ErrorDe(int err);
std::error_code QuitaArchivo(const LugarDiario& l, const fs::path& p);
std::error_code QuitaArbolEn(int padre, const char* nombre);
std::error_code QuitaArbol(const LugarDiario& l, const fs::path& p);
bool SincronizaCarpetaDe(const LugarDiario& l, const fs::path& p, bool soloSiSeAlcanza = false);
bool SincronizaCarpetas(const LugarDiario& l, const std::vector<fs::path>& rutas,
                        bool soloSiSeAlcanza = false, fs::path* fallida = nullptr);
bool SincronizaArchivo(const LugarDiario& l, const fs::path& p);
int RetieneTemporal(const LugarDiario& l, const fs::path& p, int fd, TemporalRetenido& propio,
                    IdentidadArchivo& id);
fs::path Absoluta(const fs::path& p);
bool MismoNombre(const fs::path& a, const fs::path& b);

// ---- the text ----

std::optional<Diario> Analiza(const std::string& texto);
std::optional<fs::path> Bajo(const fs::path& r, const fs::path& p);
std::optional<Ubicacion> UbicaEntre(const std::vector<fs::path>& carpetas, const fs::path& p);
std::optional<fs::path> Resuelve(const LugarDiario& l, const Diario& d, const fs::path& p);
ResultadoEscritura EscribeDiario(const LugarDiario& l, const Diario& d);
// The system's error of a write that failed (EIO when it gave none).
int Causa(const ResultadoEscritura& r);

// The disk did not confirm what a journal of `l` names (the system's error
// `err`): the change stays as the journal on disk says, for a later recovery.
class SinConfirmar : public ErrorTabla
{
  public:
    SinConfirmar(const LugarDiario& l, int err);
    // The folder `carpeta` of the change the disk did not confirm.
    SinConfirmar(const fs::path& carpeta, int err);
    int Error() const { return err_; }

  private:
    int err_;
};

// A change's files are as they must stay (the new set whole, or the old one
// back), but what it set aside or built could not all be removed: its
// journal stays for the next recovery to remove it.
class SinLimpiar : public ErrorTabla
{
  public:
    using ErrorTabla::ErrorTabla;
};

// ---- undo and clean-up ----

bool DeshazReemplazos(const LugarDiario& l, const std::vector<Reemplazo>& v, const Prueba& probado,
                      std::string* error = nullptr);
const fs::path& TablaDe(const Diario& d, const std::vector<Traslado>& lista, const Traslado& t);
bool Deshaz(const LugarDiario& l, const Diario& d, fs::path* fallida = nullptr);
void Termina(const LugarDiario& l, const Diario& d);
// A place made, remembered for the clean-ups of killed writers.
void Registra(const LugarDiario& l);

} // namespace diario

} // namespace plat
