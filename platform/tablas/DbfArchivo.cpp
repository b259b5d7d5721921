#include "platform/tablas/DbfArchivo.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/IdentidadArchivo.h"
#include "platform/Win1252.h"
#include "platform/tablas/EscrituraEntera.h"
#include "platform/tablas/LecturaTrabajo.h"
#include "platform/tablas/LeeEscribeEnArchivo.h"
#include "platform/tablas/LoteEnSitio.h"
#include "platform/tablas/TablaEnSuNombre.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr int kBloqueMemo = 512;
// Far beyond any table of the programs; refuses headers that would make us
// allocate or read absurd amounts.
constexpr uint64_t kMaximoRegistros = 50'000'000;
constexpr int kMaximoCampos = 1024;
// What a table may hold to be read (header and rows), and a memo: far beyond
// any of the programs' or an exchange system's, and what a file whose header
// lies about its size would otherwise make us read into memory.
constexpr uint64_t kMaximoBytesTabla = 256ull << 20;
constexpr uint64_t kMaximoMemo = 16ull << 20;
// The longest header a dBase file can state (its length is 16 bits).
constexpr size_t kMaximoCabecera = 65535;

[[noreturn]] void Falla(const fs::path& p, const std::string& que)
{
    throw ErrorTabla::DeTabla(NombreDeTabla(p), que);
}

// Another program keeps the table `p` for the whole wait.
[[noreturn]] void FallaRetenida(const fs::path& p)
{
    throw ErrorTablaRetenida::De(NombreDeTabla(p));
}

uint16_t Lee16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Lee32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Pon16(std::string& s, size_t at, uint16_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
void Pon32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool VersionAceptada(uint8_t v)
{
    return v == 0x03 || v == 0x04 || v == 0x83 || v == 0x8B;
}

// Today's date of last update and the row count, bytes 1 to 7 of a header.
void PonFechaYCuenta(std::string& cabecera, uint32_t filas)
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    cabecera[1] = static_cast<char>(tm.tm_year % 256);
    cabecera[2] = static_cast<char>(tm.tm_mon + 1);
    cabecera[3] = static_cast<char>(tm.tm_mday);
    Pon32(cabecera, 4, filas);
}

std::string CabeceraVacia(uint8_t version, const std::vector<CampoDbf>& campos, int longitudRegistro,
                          uint8_t controlador)
{
    const int hl = 32 + 32 * static_cast<int>(campos.size()) + 1;
    std::string h(static_cast<size_t>(hl), '\0');
    h[0] = static_cast<char>(version);
    PonFechaYCuenta(h, 0);
    Pon16(h, 8, static_cast<uint16_t>(hl));
    Pon16(h, 10, static_cast<uint16_t>(longitudRegistro));
    h[29] = static_cast<char>(controlador);
    for (size_t i = 0; i < campos.size(); ++i) {
        const CampoDbf& c = campos[i];
        size_t at = 32 + 32 * i;
        std::memcpy(&h[at], c.nombre.data(), std::min<size_t>(c.nombre.size(), 10));
        h[at + 11] = c.tipoFisico;
        h[at + 16] = static_cast<char>(c.longitud);
        h[at + 17] = static_cast<char>(c.decimales);
    }
    h[static_cast<size_t>(hl) - 1] = '\x0D';
    return h;
}

std::string MemoVacio()
{
    std::string m(kBloqueMemo, '\0');
    Pon32(m, 0, 1);
    return m;
}

// Parses and checks a header from the first bytes of a file of `tamano` bytes.
EstructuraDbf ParseaCabecera(const fs::path& ruta, std::string_view datos, uint64_t tamano)
{
    if (tamano < 32 || datos.size() < 32) Falla(ruta, "archivo truncado (sin cabecera)");
    auto u = reinterpret_cast<const unsigned char*>(datos.data());
    EstructuraDbf e;
    e.version = u[0];
    if (!VersionAceptada(e.version)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X", e.version);
        Falla(ruta, std::string("no es una tabla dBase (versi\xF3n ") + buf + ")");
    }
    e.numRegistros = Lee32(u + 4);
    e.longitudCabecera = Lee16(u + 8);
    e.longitudRegistro = Lee16(u + 10);
    e.indicaMdx = u[28] != 0;
    e.controlador = u[29];
    if (e.longitudCabecera < 33 + 32) Falla(ruta, "longitud de cabecera incoherente");
    if (static_cast<uint64_t>(e.longitudCabecera) > tamano ||
        static_cast<size_t>(e.longitudCabecera) > datos.size())
        Falla(ruta, "archivo truncado (cabecera incompleta)");
    if (e.longitudRegistro < 2) Falla(ruta, "longitud de registro incoherente");

    std::set<std::string> nombres;
    int desplazamiento = 1;
    size_t at = 32;
    bool terminada = false;
    while (at < static_cast<size_t>(e.longitudCabecera)) {
        if (u[at] == 0x0D) {
            terminada = true;
            break;
        }
        if (at + 32 > static_cast<size_t>(e.longitudCabecera)) break;
        if (static_cast<int>(e.campos.size()) >= kMaximoCampos) Falla(ruta, "demasiados campos");
        CampoDbf c;
        const char* n = datos.data() + at;
        size_t ln = 0;
        while (ln < 11 && n[ln] != '\0')
            ++ln;
        c.nombre = RecortaDerecha(std::string_view(n, ln), EspaciosYNulos);
        c.tipoFisico = MayusculaAscii(static_cast<char>(u[at + 11]));
        c.longitud = u[at + 16];
        c.decimales = u[at + 17];
        if (c.nombre.empty()) Falla(ruta, "campo sin nombre");
        std::string clave = MayusculasCp1252(c.nombre);
        if (!nombres.insert(clave).second) Falla(ruta, "campo repetido " + c.nombre);
        switch (c.tipoFisico) {
        case 'C':
            if (c.longitud < 1) Falla(ruta, "anchura absurda del campo " + c.nombre);
            c.decimales = 0; // some writers keep a high width byte here; ignored
            break;
        case 'N':
        case 'F':
            if (c.longitud < 1 || c.longitud > 32 || c.decimales >= c.longitud)
                Falla(ruta, "anchura absurda del campo " + c.nombre);
            break;
        case 'L':
            if (c.longitud != 1) Falla(ruta, "anchura absurda del campo " + c.nombre);
            break;
        case 'D':
            if (c.longitud != 8) Falla(ruta, "anchura absurda del campo " + c.nombre);
            break;
        case 'M':
            if (c.longitud != 10) Falla(ruta, "anchura absurda del campo " + c.nombre);
            e.tieneMemo = true;
            break;
        default:
            Falla(ruta, std::string("tipo de campo desconocido '") + c.tipoFisico + "' en " + c.nombre);
        }
        c.tipo = TipoLogico(c.tipoFisico, c.longitud, c.decimales);
        c.desplazamiento = desplazamiento;
        desplazamiento += c.longitud;
        e.campos.push_back(std::move(c));
        at += 32;
    }
    if (!terminada) Falla(ruta, "cabecera sin terminador");
    if (e.campos.empty()) Falla(ruta, "tabla sin campos");
    if (desplazamiento != e.longitudRegistro) Falla(ruta, "la longitud de registro no cuadra con los campos");
    if (e.numRegistros > kMaximoRegistros) Falla(ruta, "n\xFAmero de registros absurdo");
    uint64_t necesario = static_cast<uint64_t>(e.longitudCabecera) +
                         static_cast<uint64_t>(e.numRegistros) * e.longitudRegistro;
    if (necesario > tamano) Falla(ruta, "archivo truncado (faltan registros)");
    return e;
}

// An open file closed on every way out unless handed over.
struct Descriptor
{
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& o) noexcept
    {
        std::swap(fd, o.fd);
        return *this;
    }
    int Suelta() { return std::exchange(fd, -1); }
};

// Runs `f`, a read of the file `ruta`; memory that runs out is the table's
// error, not a bare exception.
template <class F> decltype(auto) SinAgotarMemoria(const fs::path& ruta, F&& f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        Falla(ruta, "no hay memoria suficiente para leerla");
    } catch (const std::length_error&) {
        Falla(ruta, "no hay memoria suficiente para leerla");
    }
}

// "(reason)" of a system error, for a message.
std::string Causa(int err)
{
    return "(" + TextoErrorSistema(err) + ")";
}

// The same for reading and writing unless `soloLeer`, and for reading only
// when the file does not let it be written (`soloLectura` says so then) or
// when the name is a symbolic link to it (`enlace`: read where it points,
// written as a new file in the link's place).
int AbreParaEscribirOLeer(const fs::path& ruta, bool soloLeer, bool& soloLectura, bool& noEsArchivo,
                          bool& enlace)
{
    noEsArchivo = soloLectura = enlace = false;
    int fd = soloLeer ? -1 : AbreArchivoTabla(ruta, O_RDWR, noEsArchivo);
    enlace = !soloLeer && fd < 0 && errno == ELOOP;
    if (fd < 0 && !noEsArchivo) {
        fd = AbreArchivoTabla(ruta, O_RDONLY, noEsArchivo);
        soloLectura = fd >= 0 && !enlace;
        enlace = enlace && fd >= 0;
    }
    return fd;
}

// The same, refusing with the table's error.
int AbreTablaOFalla(const fs::path& ruta, int flags, const char* que)
{
    bool noEsArchivo = false;
    const int fd = AbreArchivoTabla(ruta, flags, noEsArchivo);
    if (noEsArchivo) Falla(ruta, TextoNoEsArchivo(ruta));
    if (fd < 0) Falla(ruta, std::string(que) + " " + Causa(errno));
    return fd;
}

// A table of `necesario` bytes (header and rows) is not too large to hold.
void ExigeLegible(const fs::path& ruta, uint64_t necesario)
{
    if (necesario > kMaximoBytesTabla)
        Falla(ruta, "es demasiado grande para leerla (" + std::to_string(necesario) + " bytes; como mucho " +
                        std::to_string(kMaximoBytesTabla) + ")");
}

// Reads the header and the rows of the table open as `fd` (of `tamano`
// bytes): no more than the header states, and nothing of a table too large
// to hold. `datos` gets the header and the rows. With `d`, they are read as
// they were before that batch.
EstructuraDbf LeeTablaAcotada(int fd, const fs::path& ruta, uint64_t tamano, std::string& datos,
                              const Deshacer* d = nullptr)
{
    if (d) tamano = d->tamAnterior;
    datos.assign(static_cast<size_t>(std::min<uint64_t>(tamano, kMaximoCabecera)), '\0');
    size_t leidos = 0;
    if (const int err = LeeEnArchivo(fd, datos.data(), datos.size(), 0, leidos); err != 0)
        Falla(ruta, "no se puede leer " + Causa(err));
    datos.resize(leidos);
    if (d) Parchea(datos.data(), datos.size(), 0, *d);
    EstructuraDbf e = ParseaCabecera(ruta, datos, tamano);
    const uint64_t necesario = static_cast<uint64_t>(e.longitudCabecera) +
                               static_cast<uint64_t>(e.numRegistros) * e.longitudRegistro;
    ExigeLegible(ruta, necesario);
    datos.resize(static_cast<size_t>(necesario));
    if (necesario > leidos) {
        size_t mas = 0;
        if (const int err = LeeEnArchivo(fd, datos.data() + leidos, datos.size() - leidos,
                                         static_cast<off_t>(leidos), mas);
            err != 0)
            Falla(ruta, "no se puede leer " + Causa(err));
        if (leidos + mas != datos.size()) Falla(ruta, "archivo truncado (faltan registros)");
        if (d) Parchea(datos.data() + leidos, mas, leidos, *d);
    }
    return e;
}

// A work table's file open as `fd`, under its lock, as `LecturaTrabajo`
// finds it; a lock another program keeps is the table's error, said so.
void ExigeLectura(const fs::path& ruta, const LecturaTrabajo& l)
{
    if (l.Ocupado()) FallaRetenida(ruta);
    if (l.ErrorEstado() != 0) Falla(ruta, "no se puede leer " + Causa(l.ErrorEstado()));
}

// A table's file open as `fd`, as its rows are read: a work table's under
// its lock (with `deshace`, a batch left half-written undone first), any
// other under a shared lock, so that no other program's write of it (a row
// appended: its count is written after its bytes) is read half-way. Each
// lock is held from before the file is examined until Suelta.
struct LecturaDeTabla
{
    std::optional<LecturaTrabajo> trabajo;
    std::optional<CerrojoTabla> compartido;
    struct stat st
    {
    };
    const Deshacer* Pendiente() const { return trabajo ? trabajo->Pendiente() : nullptr; }
    int ErrorDeshacer() const { return trabajo ? trabajo->ErrorDeshacer() : 0; }
    // A lock was asked for, and the file system keeps none: nothing keeps
    // a writer out while the rows are read.
    bool SinCerrojo() const
    {
        if (trabajo) return !trabajo->Tomado();
        return compartido && !compartido->Tomado();
    }
    void Suelta()
    {
        if (trabajo) trabajo->Suelta();
        if (compartido) compartido->Suelta();
    }
};

// What one read of a table's file found, to tell whether a second read
// found the same: its state, the record of a batch at its end, and the
// header and rows read (or the error the read ended in).
struct HuellaLectura
{
    IdentidadArchivo id;
    int64_t tamano = 0, mtime = 0;
    std::optional<Deshacer> pendiente;
    std::string datos, error;
    bool operator==(const HuellaLectura& o) const
    {
        const auto iguales = [](const Deshacer& a, const Deshacer& b) {
            if (a.tamAnterior != b.tamAnterior || a.regiones.size() != b.regiones.size()) return false;
            for (size_t i = 0; i < a.regiones.size(); ++i)
                if (a.regiones[i].desde != b.regiones[i].desde || a.regiones[i].bytes != b.regiones[i].bytes)
                    return false;
            return true;
        };
        return id == o.id && tamano == o.tamano && mtime == o.mtime &&
               pendiente.has_value() == o.pendiente.has_value() &&
               (!pendiente || iguales(*pendiente, *o.pendiente)) && datos == o.datos && error == o.error;
    }
};

// Reads the header and rows of the table open as `fd` into `datos`, as
// `l` finds the file (see LecturaDeTabla, whose locks stay held for the
// caller). Without a lock, a writer that has one may be writing a batch in
// place meanwhile: what was read counts only once a second read, right
// after, finds the same file and the same bytes; otherwise it is read
// again, for as long as a lock is waited for.
EstructuraDbf LeeFilas(int fd, const fs::path& ruta, Apertura de, bool deshace, LecturaDeTabla& l,
                       std::string& datos)
{
    const auto examina = [&] {
        l.trabajo.reset();
        l.compartido.reset();
        if (de == Apertura::Trabajo) {
            l.trabajo.emplace(fd, ruta, deshace);
            ExigeLectura(ruta, *l.trabajo);
            l.st = l.trabajo->Estado();
            return;
        }
        l.compartido.emplace(fd, false, ruta);
        if (l.compartido->Ocupado()) FallaRetenida(ruta);
        if (::fstat(fd, &l.st) != 0) Falla(ruta, "no se puede leer " + Causa(errno));
    };
    examina();
    if (!l.SinCerrojo())
        return LeeTablaAcotada(fd, ruta, static_cast<uint64_t>(l.st.st_size), datos, l.Pendiente());
    const auto lee = [&](HuellaLectura& h, EstructuraDbf& e) {
        h.id = IdentidadDeEstado(l.st);
        h.tamano = static_cast<int64_t>(l.st.st_size);
        h.mtime = HoraDeCambio(l.st);
        if (const Deshacer* d = l.Pendiente()) h.pendiente = *d;
        try {
            e = LeeTablaAcotada(fd, ruta, static_cast<uint64_t>(h.tamano), h.datos, l.Pendiente());
        } catch (const ErrorTabla& err) {
            h.error = err.what();
        }
    };
    EstructuraDbf e;
    HuellaLectura antes;
    lee(antes, e);
    const auto limite = std::chrono::steady_clock::now() + EsperaMaximaCerrojo();
    for (;;) {
        examina();
        HuellaLectura ahora;
        EstructuraDbf otra;
        lee(ahora, otra);
        if (ahora == antes) break;
        if (std::chrono::steady_clock::now() >= limite) FallaRetenida(ruta);
        antes = std::move(ahora);
        e = std::move(otra);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!antes.error.empty()) throw ErrorTabla(antes.error);
    datos = std::move(antes.datos);
    return e;
}

// Stamp of the file after our own write, so that it is not later taken for
// someone else's change. Left as it was when the file cannot be examined.
void LeeSello(int fd, int64_t& mtime, int64_t& tamano)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) return;
    mtime = HoraDeCambio(st);
    tamano = static_cast<int64_t>(st.st_size);
}

// dBase IV memo files carry their own block size in the header; older ones use
// the fixed one.
uint64_t TamBloqueMemo(int fdMemo, uint8_t version)
{
    if (version != 0x8B) return kBloqueMemo;
    unsigned char cab[24] = {};
    size_t n = 0;
    if (LeeEnArchivo(fdMemo, reinterpret_cast<char*>(cab), sizeof cab, 0, n) == 0 && n >= 22) {
        uint16_t b = Lee16(cab + 20);
        if (b >= 64) return b;
    }
    return kBloqueMemo;
}

} // namespace

// ---------------------------------------------------------------------------

fs::path RutaMemo(const fs::path& dbf)
{
    // A table written aside keeps its memos aside too, as the temporary of
    // its table's memo file by the same marks: the two move into place
    // together, and a clean-up takes the one it finds as any other temporary.
    if (const fs::path destino = DestinoDeTemporal(dbf); destino != dbf) {
        const fs::path memo = RutaMemo(destino);
        return memo.parent_path() / (memo.filename().string() +
                                     dbf.filename().string().substr(destino.filename().string().size()));
    }
    std::string ext = dbf.extension().string();
    bool mayus = !ext.empty() && std::all_of(ext.begin() + 1, ext.end(), [](char ch) {
        return !std::islower(static_cast<unsigned char>(ch));
    }) && ext.size() > 1;
    std::string nombre = dbf.stem().string() + (mayus ? ".DBT" : ".dbt");
    return BuscaEnCarpeta(dbf.parent_path().empty() ? fs::path(".") : dbf.parent_path(), nombre);
}

void CreaArchivoDbf(const fs::path& dbf, const std::vector<DefCampo>& defs)
{
    if (defs.empty()) Falla(dbf, "no se puede crear una tabla sin campos");
    std::vector<CampoDbf> campos;
    std::set<std::string> nombres;
    int desplazamiento = 1;
    bool memo = false;
    for (const DefCampo& d : defs) {
        CampoDbf c = CampoFisico(d);
        if (!nombres.insert(c.nombre).second) Falla(dbf, "campo repetido " + c.nombre);
        c.desplazamiento = desplazamiento;
        desplazamiento += c.longitud;
        memo = memo || c.tipo == TipoCampo::Memo;
        campos.push_back(c);
    }
    if (desplazamiento > 65535) Falla(dbf, "registro demasiado largo");
    std::string datos = CabeceraVacia(memo ? 0x83 : 0x03, campos, desplazamiento, 0x57);
    datos += '\x1A';
    // A table another program keeps is not made afresh under it.
    TablaRetenida tabla(dbf);
    // The table first: while it stands, the old memo file must stay whole for
    // the rows that point into it.
    if (const ResultadoEscritura r = tabla.Escribe(datos); !r) tabla.Falla("no se puede escribir: ", r);
    std::string error;
    if (memo && !EscribeArchivoAtomico(RutaMemo(dbf), MemoVacio(), Enlace::Reemplaza, &error))
        Falla(dbf, "no se puede escribir el archivo de memos: " + error);
}

EstructuraDbf LeeEstructuraDbf(const fs::path& dbf)
{
    // The fields only: a batch never changes them, and whatever it left
    // past the rows lies past what the header states.
    const Descriptor fd(AbreTablaOFalla(dbf, O_RDONLY, "no se puede abrir"));
    struct stat st
    {
    };
    if (::fstat(fd.fd, &st) != 0) Falla(dbf, "no se puede leer " + Causa(errno));
    const uint64_t tamano = static_cast<uint64_t>(st.st_size);
    std::string cab(static_cast<size_t>(std::min<uint64_t>(tamano, kMaximoCabecera)), '\0');
    size_t leidos = 0;
    if (const int err = LeeEnArchivo(fd.fd, cab.data(), cab.size(), 0, leidos); err != 0)
        Falla(dbf, "no se puede leer " + Causa(err));
    cab.resize(leidos);
    return ParseaCabecera(dbf, cab, tamano);
}

void EmpaquetaArchivoDbf(const fs::path& dbf, Apertura de)
{
    CopiaEmpaquetadaDbf(dbf, dbf, de);
}

namespace {

// The header and rows of `origen` for a copy of it (`datos`) written over
// the table `destino` holds: the source is only read; a work table's batch
// left half-written is read as it was before the batch, and stays for its
// own table to undo. A table copied over itself (packed) is read under the
// lock its copy holds already.
EstructuraDbf LeeParaCopia(const fs::path& origen, Apertura de, const TablaRetenida& destino,
                           std::string& datos)
{
    const Descriptor fd(AbreTablaOFalla(origen, O_RDONLY, "no se puede leer"));
    return SinAgotarMemoria(origen, [&] {
        struct stat propio
        {
        }, suyo{};
        if (destino.Tomado() && ::fstat(fd.fd, &propio) == 0 && ::fstat(destino.Fd(), &suyo) == 0 &&
            MismoArchivo(propio, suyo)) {
            const std::optional<Deshacer> pendiente =
                de == Apertura::Trabajo ? LeeDeshacer(fd.fd, static_cast<uint64_t>(propio.st_size))
                                        : std::nullopt;
            return LeeTablaAcotada(fd.fd, origen, static_cast<uint64_t>(propio.st_size), datos,
                                   pendiente ? &*pendiente : nullptr);
        }
        LecturaDeTabla lectura;
        return LeeFilas(fd.fd, origen, de, false, lectura, datos);
    });
}

// The memo file of the table `origen` copied beside its copy `dbf`, by the
// name the copy's readers look for (RutaMemo). Read after the rows: memos
// are only ever added at the end of their file, so it holds every memo the
// rows read point to.
void CopiaMemo(const fs::path& origen, const fs::path& dbf)
{
    const fs::path memo = RutaMemo(origen);
    if (PresenciaEn(memo) != Presencia::Archivo)
        Falla(origen, "falta el archivo de memos " + NombreDeTabla(memo));
    if (!CopiarArchivo(RutaMemo(dbf).string(), memo.string(), Enlace::Reemplaza))
        Falla(dbf, "no se puede escribir el archivo de memos " + Causa(errno));
}

} // namespace

void CopiaDbf(const fs::path& origen, const fs::path& dbf, Apertura de)
{
    TablaRetenida destino(dbf);
    std::string datos;
    // The memos in place before the rows that point into them.
    if (LeeParaCopia(origen, de, destino, datos).tieneMemo) CopiaMemo(origen, dbf);
    datos += '\x1A';
    const ResultadoEscritura r = destino.Escribe(datos);
    if (!r) destino.Falla("no se puede escribir: ", r);
}

void CopiaEmpaquetadaDbf(const fs::path& origen, const fs::path& dbf, Apertura de)
{
    TablaRetenida destino(dbf);
    std::string datos;
    const EstructuraDbf e = LeeParaCopia(origen, de, destino, datos);
    std::string salida = datos.substr(0, static_cast<size_t>(e.longitudCabecera));
    uint32_t quedan = 0;
    for (uint32_t i = 0; i < e.numRegistros; ++i) {
        size_t at = static_cast<size_t>(e.longitudCabecera) + static_cast<size_t>(i) * e.longitudRegistro;
        if (datos[at] == '*') continue;
        salida.append(datos, at, static_cast<size_t>(e.longitudRegistro));
        ++quedan;
    }
    Pon32(salida, 4, quedan);
    salida[28] = '\0';
    salida += '\x1A';
    const ResultadoEscritura r = destino.Escribe(salida);
    if (!r) destino.Falla("no se puede escribir: ", r);
}

// ---------------------------------------------------------------------------
// ArchivoDbf

ArchivoDbf::~ArchivoDbf()
{
    Cierra();
}

void ArchivoDbf::Cierra()
{
    // Closing is no place to report a failed write: whoever batched the rows
    // ends the batch first and hears of it there.
    if (fd_ >= 0 && lote_ > 0) {
        try {
            VuelcaLote();
        } catch (const ErrorTabla&) {
        }
    }
    lote_ = 0;
    if (fd_ >= 0) ::close(fd_);
    if (fdMemo_ >= 0) ::close(fdMemo_);
    fd_ = fdMemo_ = -1;
    // A batch left half-written in place: its old rows back now if the disk
    // takes them, else at the next open.
    if (deshacerEnDisco_) {
        bool noEsArchivo = false;
        const Descriptor fd(AbreArchivoTabla(ruta_, O_RDWR, noEsArchivo));
        if (fd.fd >= 0) {
            try {
                const LecturaTrabajo deshecho(fd.fd, ruta_, true);
            } catch (const std::bad_alloc&) {
            }
        }
    }
    deshacerEnDisco_ = false;
    rota_.clear();
    registros_.clear();
}

void ArchivoDbf::Abre(const fs::path& dbf, Apertura modo)
{
    Cierra();
    ruta_ = dbf;
    modo_ = modo;
    Carga();
}

void ArchivoDbf::Carga()
{
    SinAgotarMemoria(ruta_, [&] { CargaDeDisco(); });
}

void ArchivoDbf::CargaDeDisco()
{
    if (fd_ >= 0) ::close(fd_);
    if (fdMemo_ >= 0) ::close(fdMemo_);
    fd_ = fdMemo_ = -1;
    // A table from outside is never opened for writing: nothing of it is
    // ever written back, whatever it holds.
    bool soloLectura = false, noEsArchivo = false, enlace = false;
    const int fd = AbreParaEscribirOLeer(ruta_, modo_ == Apertura::Ajena, soloLectura, noEsArchivo, enlace);
    if (noEsArchivo) Falla(ruta_, TextoNoEsArchivo(ruta_));
    // A file that does not open at all says nothing of whether it may be written.
    if (fd < 0) Falla(ruta_, "no se puede abrir " + Causa(errno));
    Descriptor tabla(fd);
    // Only a work table's batches leave a record, and only its own batch
    // ever wrote one: elsewhere, what follows the rows is not rows. A work
    // table undoes it on disk, under the lock the batch holds while it
    // writes; one that cannot be written, or whose lock the file system
    // does not keep, reads the rows as they were.
    LecturaDeTabla lectura;
    std::string datos;
    const EstructuraDbf e = LeeFilas(fd, ruta_, modo_, !soloLectura && !enlace, lectura, datos);
    lectura.Suelta();
    const struct stat& st = lectura.st;
    const Deshacer* deshacer = lectura.Pendiente();
    // The disk refused to undo it: the record is still whole at the end, and
    // the rows are read as it says. Nothing is written over them until an
    // open can put them back.
    const std::string sinDeshacer = lectura.ErrorDeshacer() != 0
                                        ? "no se puede deshacer una escritura a medias " +
                                              Causa(lectura.ErrorDeshacer()) +
                                              "; la tabla vuelve a como estaba al abrirla de nuevo"
                                        : std::string();
    uint32_t siguiente = 1;
    fs::path rutaMemo;
    Descriptor memo(-1);
    bool memoSoloLectura = false, memoEnlace = false;
    if (e.tieneMemo) {
        rutaMemo = RutaMemo(ruta_);
        bool memoNoEsArchivo = false;
        memo = Descriptor(
            AbreParaEscribirOLeer(rutaMemo, soloLectura, memoSoloLectura, memoNoEsArchivo, memoEnlace));
        if (memoNoEsArchivo)
            Falla(ruta_, "el archivo de memos " + NombreDeTabla(rutaMemo) + " no es un archivo");
        if (memo.fd < 0) Falla(ruta_, "falta el archivo de memos " + NombreDeTabla(rutaMemo));
        unsigned char cab[24] = {};
        size_t n = 0;
        if (LeeEnArchivo(memo.fd, reinterpret_cast<char*>(cab), sizeof cab, 0, n) != 0 || n < 4)
            Falla(ruta_, "archivo de memos da\xF1"
                         "ado");
        // New memos go after the last block in the file, whatever the header
        // says: a next-block number inside the file would overwrite memos, one far
        // beyond it would make a huge sparse file.
        struct stat sm
        {
        };
        if (::fstat(memo.fd, &sm) != 0)
            Falla(ruta_, "archivo de memos da\xF1"
                         "ado");
        const uint64_t tamBloque = TamBloqueMemo(memo.fd, e.version);
        const uint64_t bloques = (static_cast<uint64_t>(sm.st_size) + tamBloque - 1) / tamBloque;
        if (bloques >= UINT32_MAX)
            Falla(ruta_, "archivo de memos da\xF1"
                         "ado");
        siguiente = static_cast<uint32_t>(std::max<uint64_t>(1, bloques));
    }
    std::vector<std::string> regs;
    regs.reserve(e.numRegistros);
    for (uint32_t i = 0; i < e.numRegistros; ++i)
        regs.emplace_back(
            datos, static_cast<size_t>(e.longitudCabecera) + static_cast<size_t>(i) * e.longitudRegistro,
            static_cast<size_t>(e.longitudRegistro));
    fd_ = sinDeshacer.empty() || !deshacer ? tabla.Suelta() : -1;
    fdMemo_ = memo.Suelta();
    // A memo file that cannot be written makes the table read-only, as its
    // .dbf would: the edit is refused before a value is typed, not at its
    // first memo. So does one that is a link: read where it points, but no
    // memo is written there; the table says why.
    soloLectura_ = soloLectura || memoSoloLectura || memoEnlace;
    motivoSoloLectura_ = memoEnlace && !soloLectura ? "su archivo de memos " + NombreDeTabla(rutaMemo) +
                                                          " es un enlace simb\xF3lico, que no se escribe"
                                                    : std::string("es de solo lectura");
    enlace_ = enlace;
    rutaMemo_ = rutaMemo;
    est_ = std::move(e);
    registros_ = std::move(regs);
    siguienteBloque_ = siguiente;
    mtime_ = HoraDeCambio(st);
    tamano_ = static_cast<int64_t>(st.st_size);
    primerPendiente_ = NumRegistros();
    originales_.clear();
    deshacerEnDisco_ = fd_ < 0;
    rota_ = fd_ < 0 ? sinDeshacer : std::string();
    ++version_;
}

void ArchivoDbf::TomaComoTrabajo()
{
    if (modo_ != Apertura::Propia) return;
    modo_ = Apertura::Trabajo;
    if (fd_ < 0) return;
    const bool pendiente = SinAgotarMemoria(ruta_, [&] {
        const LecturaTrabajo lectura(fd_, ruta_, false);
        ExigeLectura(ruta_, lectura);
        return lectura.Pendiente() != nullptr;
    });
    if (pendiente) Carga();
}

void ArchivoDbf::ExigeEscribible()
{
    if (soloLectura_) Falla(ruta_, motivoSoloLectura_);
    if (fd_ >= 0) return;
    if (rota_.empty()) Falla(ruta_, "no est\xE1 abierta");
    // The file could not be opened again after a write replaced it, or a
    // batch could not be undone: read it now, and go on only when it holds
    // what this object shows.
    const std::vector<std::string> mostrados = registros_;
    Carga();
    if (fd_ < 0) Falla(ruta_, rota_);
    if (registros_ != mostrados)
        Falla(ruta_, "ha cambiado en el disco y se ha le\xED"
                     "do de nuevo");
}

std::string ArchivoDbf::Sustituida() const
{
    // What is open here is still what the names hold: a write to a file
    // another program has since put another in the place of would go where
    // no one reads it any more. One look at each name per write or batch,
    // once the write holds the table: the file at the name does not change
    // under the look.
    const auto distinto = [](int fd, const fs::path& ruta) -> std::string {
        struct stat abierto
        {
        }, nombre{};
        if (fd < 0 || ::fstat(fd, &abierto) != 0) return {};
        if (::stat(ruta.c_str(), &nombre) != 0)
            return errno == ENOENT ? "otro programa la ha borrado desde que se abri\xF3"
                                   : "no se puede comprobar en el disco " + Causa(errno);
        if (MismoArchivo(abierto, nombre)) return {};
        if (SustituidoAqui(abierto))
            return "otra parte de este programa la ha sustituido desde que se abri\xF3";
        return "otro programa la ha sustituido desde que se abri\xF3";
    };
    std::string que = distinto(fd_, ruta_);
    if (que.empty() && est_.tieneMemo) que = distinto(fdMemo_, rutaMemo_);
    if (que.empty()) return que;
    return que + "; hay que abrirla de nuevo. No se ha escrito nada";
}

bool ArchivoDbf::RecargaSiCambio()
{
    if (fd_ < 0) {
        if (rota_.empty()) return false;
        // A table that could not be opened again follows the disk once it can.
        try {
            Carga();
        } catch (const ErrorTabla&) {
            return false;
        }
        return true;
    }
    if (lote_ > 0) VuelcaLote();
    struct stat st
    {
    }, propio{};
    if (::stat(ruta_.c_str(), &st) != 0 || ::fstat(fd_, &propio) != 0) return false;
    if (MismoArchivo(st, propio) && HoraDeCambio(st) == mtime_ && static_cast<int64_t>(st.st_size) == tamano_)
        return false;
    Carga();
    return true;
}

void ArchivoDbf::AlDiaParaOtroLector()
{
    // Rows this process is gathering to write: the file will hold them.
    if (lote_ > 0) return;
    if (fd_ < 0) {
        // Not open since a write or an undo failed: read as a first open is.
        Carga();
        return;
    }
    {
        const CerrojoTabla cerrojo(fd_, false, ruta_);
        if (cerrojo.Ocupado()) FallaRetenida(ruta_);
        struct stat st
        {
        }, propio{};
        // A name that cannot be looked at now is read again, and says why.
        if (::stat(ruta_.c_str(), &st) == 0 && ::fstat(fd_, &propio) == 0 && MismoArchivo(st, propio) &&
            HoraDeCambio(st) == mtime_ && static_cast<int64_t>(st.st_size) == tamano_)
            return;
    }
    Carga();
}

int ArchivoDbf::IndiceCampo(std::string_view nombre) const
{
    for (size_t i = 0; i < est_.campos.size(); ++i)
        if (IgualesSinCaso(est_.campos[i].nombre, nombre)) return static_cast<int>(i);
    return -1;
}

std::string_view ArchivoDbf::BytesCampo(uint32_t i, int campo) const
{
    const CampoDbf& c = est_.campos[static_cast<size_t>(campo)];
    return std::string_view(registros_[i])
        .substr(static_cast<size_t>(c.desplazamiento), static_cast<size_t>(c.longitud));
}

std::string ArchivoDbf::RegistroVacio() const
{
    return std::string(static_cast<size_t>(est_.longitudRegistro), ' ');
}

std::string ArchivoDbf::LeeMemo(const CampoDbf& c, std::string_view bytesCampo) const
{
    // The block number is digits only: a sign, a fraction, an exponent, "inf"
    // or "nan" is no block of any memo file.
    const std::string_view s = SinBlancos(bytesCampo, EspaciosYNulos);
    if (s.empty()) return "";
    const std::string mostrado = RecortaDerecha(std::string_view(s).substr(0, 10), EspaciosYNulos);
    auto malo = [&](const std::string& que) {
        Falla(ruta_, que + " en el campo " + c.nombre + " ('" + mostrado + "')");
    };
    uint64_t bloque = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), bloque);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) malo("n\xFAmero de bloque de memo no v\xE1lido");
    if (bloque == 0) return ""; // block 0 is the memo file's header: no memo
    if (fdMemo_ < 0) Falla(ruta_, "falta el archivo de memos");
    struct stat st
    {
    };
    if (::fstat(fdMemo_, &st) != 0) Falla(ruta_, "no se puede leer el archivo de memos");
    const uint64_t tam = static_cast<uint64_t>(st.st_size);
    const uint64_t tamBloque = TamBloqueMemo(fdMemo_, est_.version);
    if (bloque >= tam / tamBloque + (tam % tamBloque != 0)) malo("memo fuera del archivo de memos");
    const uint64_t inicio = bloque * tamBloque;

    // Read block by block up to the end of the memo, never the rest of the file at once.
    std::string datos;
    bool fin = false;
    auto leeMas = [&] {
        const uint64_t at = inicio + datos.size();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(tamBloque, at < tam ? tam - at : 0));
        if (n == 0) {
            fin = true;
            return;
        }
        const size_t antes = datos.size();
        datos.resize(antes + n);
        size_t leidos = 0;
        if (const int err = LeeEnArchivo(fdMemo_, datos.data() + antes, n, static_cast<off_t>(at), leidos);
            err != 0)
            Falla(ruta_, "no se puede leer el archivo de memos " + Causa(err));
        datos.resize(antes + leidos);
        fin = leidos < n;
    };
    leeMas();
    // dBase IV: a block header gives the length (header included).
    if (datos.size() >= 8 && static_cast<unsigned char>(datos[0]) == 0xFF &&
        static_cast<unsigned char>(datos[1]) == 0xFF && datos[2] == 0x08 && datos[3] == 0x00) {
        const uint32_t largo = Lee32(reinterpret_cast<const unsigned char*>(datos.data()) + 4);
        if (largo < 8 || largo > tam - inicio)
            malo("memo da\xF1"
                 "ado");
        if (largo - 8 > kMaximoMemo) malo("memo demasiado largo");
        while (datos.size() < largo && !fin)
            leeMas();
        if (datos.size() < largo)
            malo("memo da\xF1"
                 "ado");
        return datos.substr(8, largo - 8);
    }
    // dBase III: the memo ends at two 0x1A bytes; a lone 0x1A is text. A run of
    // more than two ends with its last pair, so a memo may end in 0x1A itself
    // (within its final block: the next memo may start with one).
    size_t desde = 0;
    for (;;) {
        const size_t p = datos.find("\x1A\x1A", desde);
        if (p != std::string::npos) {
            size_t q = p;
            // Reads are whole blocks, so the byte after the pair is at hand
            // unless it starts a block.
            while (q + 2 < datos.size() && datos[q + 2] == '\x1A' && (q + 2) % tamBloque != 0)
                ++q;
            return datos.substr(0, q);
        }
        if (fin) break;
        // A file with no end mark reads no further than the longest memo.
        if (datos.size() > kMaximoMemo) malo("memo demasiado largo");
        desde = datos.empty() ? 0 : datos.size() - 1;
        leeMas();
    }
    // No end mark before the end of the file (a damaged file, or a writer that
    // ended memos with a single 0x1A): take the text up to that one.
    const size_t uno = datos.find('\x1A');
    return uno == std::string::npos ? datos : datos.substr(0, uno);
}

std::string ArchivoDbf::EscribeMemo(const CampoDbf& c, std::string_view texto)
{
    if (texto.empty()) return std::string(static_cast<size_t>(c.longitud), ' ');
    ExigeEscribible();
    if (fdMemo_ < 0) Falla(ruta_, "el archivo de memos no se puede escribir");
    // A memo goes to the disk at once, even within a batch: as a row does.
    if (const std::string otro = Sustituida(); !otro.empty()) Falla(ruta_, otro);
    const uint64_t tamBloque = TamBloqueMemo(fdMemo_, est_.version);
    std::string datos;
    if (est_.version == 0x8B) {
        datos.assign("\xFF\xFF\x08\x00", 4);
        datos.resize(8);
        Pon32(datos, 4, static_cast<uint32_t>(texto.size() + 8));
        datos += texto;
    } else {
        datos.assign(texto);
        datos += "\x1A\x1A";
    }
    const uint64_t bloques = (datos.size() + tamBloque - 1) / tamBloque;
    datos.resize(static_cast<size_t>(bloques * tamBloque), '\0');
    const uint32_t bloque = siguienteBloque_;
    if (bloques > UINT32_MAX - bloque) Falla(ruta_, "el archivo de memos est\xE1 lleno");
    if (const int err = EscribeEnArchivo(rutaMemo_, fdMemo_, datos, static_cast<off_t>(bloque * tamBloque));
        err != 0)
        Falla(ruta_, "no se puede escribir el archivo de memos " + Causa(err));
    std::string cab(4, '\0');
    Pon32(cab, 0, static_cast<uint32_t>(bloque + bloques));
    if (const int err = EscribeEnArchivo(rutaMemo_, fdMemo_, cab, 0); err != 0)
        Falla(ruta_, "no se puede escribir el archivo de memos " + Causa(err));
    siguienteBloque_ = static_cast<uint32_t>(bloque + bloques);
    std::string num = std::to_string(bloque);
    return std::string(static_cast<size_t>(c.longitud) - num.size(), ' ') + num;
}

int ArchivoDbf::EscribeCabecera()
{
    // Count and date of last update; a production index flag is cleared since
    // that index no longer matches the rows.
    std::string cab(8, '\0');
    cab[0] = static_cast<char>(est_.version);
    PonFechaYCuenta(cab, static_cast<uint32_t>(registros_.size()));
    if (const int err = EscribeEnArchivo(ruta_, fd_, cab, 0); err != 0) return err;
    if (est_.indicaMdx && EscribeEnArchivo(ruta_, fd_, std::string_view("\0", 1), 28) == 0)
        est_.indicaMdx = false;
    return 0;
}

bool ArchivoDbf::TomaParaEscribir(std::optional<LecturaTrabajo>& lectura,
                                  std::optional<CerrojoTabla>& cerrojo)
{
    // A table whose name is a link to it is read where the link points and
    // written as a new file in the link's place: its target is left alone.
    // So is a work table's row where the file system keeps no locks: nothing
    // excludes a reader from a batch written in place, and every reader
    // finds a whole new file whole. The whole-file write looks at the
    // names itself.
    if (enlace_) return false;
    // A row written in place is a small batch of its own: no reader of the
    // work table takes it half-written. The file is taken as it stands under
    // the lock: a batch another program left half-written undone first.
    if (modo_ != Apertura::Trabajo) {
        // The program's own table holds no batch record, but its row waits,
        // as every write of a table does, for another program that keeps
        // the table, and is refused when it keeps it too long. Its row is
        // read whole without a lock (the count shows it only once its bytes
        // are there), so where the disk keeps none it is written in place
        // all the same, under the table's lock file, which keeps every
        // other writer out: one row's bytes, not the whole table's.
        cerrojo.emplace(fd_, true, ruta_, CerrojoTabla::SinCerrojos::Archivo);
        if (cerrojo->Ocupado()) FallaRetenida(ruta_);
        if (!cerrojo->Tomado()) return false;
    } else {
        lectura.emplace(fd_, ruta_, true);
        ExigeLectura(ruta_, *lectura);
        if (!lectura->Tomado()) return false;
    }
    // Once held: a whole new file put at the name while this waited for the
    // lock of the one open here would not hold the row.
    if (const std::string otro = Sustituida(); !otro.empty()) Falla(ruta_, otro);
    if (lectura && lectura->ErrorDeshacer() != 0)
        Falla(ruta_, "no se puede escribir " + Causa(lectura->ErrorDeshacer()));
    return true;
}

uint32_t ArchivoDbf::AnadeLasDeOtros(int fd, std::string_view cabecera, uint64_t tamArchivo, uint32_t desde,
                                     const Deshacer* deshacer)
{
    // Another open file of the table (another program's, or another object's
    // of this one) may have appended rows since these were read: the next
    // row goes after them, never over them, and memory shows them too. The
    // rows are read from `fd` (the file at the name, which a whole new file
    // may have replaced since this one was opened), as they were before the
    // batch of `deshacer` when one is still under way or left half-written.
    const uint32_t enArchivo = Lee32(reinterpret_cast<const unsigned char*>(cabecera.data()) + 4);
    if (enArchivo <= desde) return 0;
    const uint64_t largo = static_cast<uint64_t>(est_.longitudRegistro);
    const uint64_t inicio = static_cast<uint64_t>(est_.longitudCabecera) + desde * largo;
    const uint64_t bytes = (enArchivo - desde) * largo;
    ExigeLegible(ruta_, inicio + bytes);
    if (inicio + bytes > tamArchivo) Falla(ruta_, "archivo truncado (faltan registros)");
    SinAgotarMemoria(ruta_, [&] {
        std::string filas(static_cast<size_t>(bytes), '\0');
        size_t leidos = 0;
        if (const int err = LeeEnArchivo(fd, filas.data(), filas.size(), static_cast<off_t>(inicio), leidos);
            err != 0)
            Falla(ruta_, "no se puede leer " + Causa(err));
        if (leidos != filas.size()) Falla(ruta_, "archivo truncado (faltan registros)");
        if (deshacer) Parchea(filas.data(), filas.size(), inicio, *deshacer);
        std::vector<std::string> nuevas;
        nuevas.reserve(enArchivo - desde);
        for (uint64_t at = 0; at < bytes; at += largo)
            nuevas.emplace_back(filas, static_cast<size_t>(at), static_cast<size_t>(largo));
        registros_.insert(registros_.begin() + desde, std::make_move_iterator(nuevas.begin()),
                          std::make_move_iterator(nuevas.end()));
    });
    ++version_;
    return enArchivo - desde;
}

uint32_t ArchivoDbf::AnadeLasDeLaTabla(int fd, uint32_t desde)
{
    if (fd < 0) return 0;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) Falla(ruta_, "no se puede leer " + Causa(errno));
    std::optional<Deshacer> pendiente;
    uint64_t tam = static_cast<uint64_t>(st.st_size);
    // A work table's batch under way (without locks) or left half-written:
    // its rows as they were before it.
    if (modo_ == Apertura::Trabajo && (pendiente = LeeDeshacer(fd, tam))) tam = pendiente->tamAnterior;
    std::string cab(32, '\0');
    size_t leidos = 0;
    if (const int err = LeeEnArchivo(fd, cab.data(), cab.size(), 0, leidos); err != 0)
        Falla(ruta_, "no se puede leer " + Causa(err));
    if (pendiente) Parchea(cab.data(), leidos, 0, *pendiente);
    // A table made afresh with other fields is no table these rows belong to.
    if (leidos != cab.size() ||
        Lee16(reinterpret_cast<const unsigned char*>(cab.data()) + 8) !=
            static_cast<uint16_t>(est_.longitudCabecera) ||
        Lee16(reinterpret_cast<const unsigned char*>(cab.data()) + 10) !=
            static_cast<uint16_t>(est_.longitudRegistro))
        return 0;
    return AnadeLasDeOtros(fd, cab, tam, desde, pendiente ? &*pendiente : nullptr);
}

uint32_t ArchivoDbf::Anade(const std::string& registro)
{
    ExigeEscribible();
    if (static_cast<int>(registro.size()) != est_.longitudRegistro)
        Falla(ruta_, "registro de longitud incorrecta");
    uint32_t n = static_cast<uint32_t>(registros_.size());
    if (lote_ > 0) {
        registros_.push_back(registro);
        ++version_;
        return n;
    }
    std::optional<LecturaTrabajo> lectura;
    std::optional<CerrojoTabla> cerrojo;
    if (!TomaParaEscribir(lectura, cerrojo)) {
        primerPendiente_ = n;
        registros_.push_back(registro);
        ++version_;
        VuelcaAparte();
        return n;
    }
    struct stat st
    {
    };
    const off_t fin =
        static_cast<off_t>(est_.longitudCabecera) + static_cast<off_t>(n) * est_.longitudRegistro + 1;
    // The program's own table has no record for a work table's read to
    // take its state from: it is taken here, under the same lock.
    if (lectura)
        st = lectura->Estado();
    else if (::fstat(fd_, &st) != 0)
        st.st_size = fin;
    // The rows another open file appended made the file grow: the count is
    // read only then.
    if (st.st_size != fin) {
        char cab[8];
        size_t leidos = 0;
        if (const int err = LeeEnArchivo(fd_, cab, sizeof cab, 0, leidos); err != 0)
            Falla(ruta_, "no se puede leer " + Causa(err));
        if (leidos != sizeof cab) Falla(ruta_, "archivo truncado (sin cabecera)");
        n += AnadeLasDeOtros(fd_, std::string_view(cab, sizeof cab), static_cast<uint64_t>(st.st_size), n);
    }
    const off_t at =
        static_cast<off_t>(est_.longitudCabecera) + static_cast<off_t>(n) * est_.longitudRegistro;
    const off_t tam = st.st_size;
    // The new row's tail and end mark past the old end first, then its first
    // byte over the old end mark, then the count: a failure before the count
    // is undone by cutting the file back to its size, no write needed.
    std::string cola = registro.substr(1);
    cola += '\x1A';
    int err = EscribeEnArchivo(ruta_, fd_, cola, at + 1);
    const bool primero = err == 0 && (err = EscribeEnArchivo(ruta_, fd_, registro.substr(0, 1), at)) == 0;
    if (primero) {
        registros_.push_back(registro);
        if ((err = EscribeCabecera()) != 0) registros_.pop_back();
    }
    if (err != 0) {
        // The old end mark back where the row's first byte went, then the old size.
        if (primero) (void)EscribeEnArchivo(ruta_, fd_, "\x1A", at);
        (void)::ftruncate(fd_, tam);
        Falla(ruta_, "no se puede escribir " + Causa(err));
    }
    LeeSello(fd_, mtime_, tamano_);
    ++version_;
    return n;
}

void ArchivoDbf::Reescribe(uint32_t i, const std::string& registro)
{
    ExigeEscribible();
    if (i >= registros_.size() || static_cast<int>(registro.size()) != est_.longitudRegistro)
        Falla(ruta_, "registro no v\xE1lido");
    if (lote_ > 0 && i >= primerPendiente_) {
        registros_[i] = registro;
        ++version_;
        return;
    }
    if (lote_ > 0) {
        // What the disk holds, to put back when the batch's write fails.
        originales_.try_emplace(i, registros_[i]);
        registros_[i] = registro;
        ++version_;
        return;
    }
    std::optional<LecturaTrabajo> lectura;
    std::optional<CerrojoTabla> cerrojo;
    if (!TomaParaEscribir(lectura, cerrojo)) {
        originales_.try_emplace(i, registros_[i]);
        registros_[i] = registro;
        primerPendiente_ = NumRegistros();
        ++version_;
        VuelcaAparte();
        return;
    }
    const off_t at =
        static_cast<off_t>(est_.longitudCabecera) + static_cast<off_t>(i) * est_.longitudRegistro;
    if (const int err = EscribeEnArchivo(ruta_, fd_, registro, at); err != 0) {
        (void)EscribeEnArchivo(ruta_, fd_, registros_[i], at);
        Falla(ruta_, "no se puede escribir " + Causa(err));
    }
    registros_[i] = registro;
    // Only the index mark is at stake: the row is written either way.
    if (est_.indicaMdx) (void)EscribeCabecera();
    LeeSello(fd_, mtime_, tamano_);
    ++version_;
}

void ArchivoDbf::EmpiezaLote()
{
    if (lote_++ > 0) return;
    primerPendiente_ = NumRegistros();
}

void ArchivoDbf::TerminaLote(bool duradero)
{
    if (lote_ == 0 || --lote_ > 0) return;
    VuelcaLote(duradero);
}

void ArchivoDbf::VuelveAntesDelLote(std::map<uint32_t, std::string>& originales, uint32_t primero)
{
    // The rewritten rows as they were, the appended ones gone.
    for (auto& [i, original] : originales)
        registros_[i] = std::move(original);
    if (primero < NumRegistros()) registros_.resize(primero);
    primerPendiente_ = NumRegistros();
    ++version_;
}

void ArchivoDbf::VuelcaAparte()
{
    // A row of a table whose lock the file system does not keep (or whose
    // name is a link): a batch of its own, written as a whole new file,
    // which reaches the disk when the program's own table's batches do.
    VuelcaLote(modo_ != Apertura::Trabajo, false);
}

void ArchivoDbf::VuelcaLote(bool duradero, bool enSitio)
{
    // Emptied within the batch: the whole table goes, without rows others appended
    // meanwhile; a failure gives back the rows the disk holds.
    std::optional<std::vector<std::string>> antes = std::exchange(antesDelVaciado_, std::nullopt);
    std::map<uint32_t, std::string> originales = std::move(originales_);
    originales_.clear();
    uint32_t primero = primerPendiente_;
    primerPendiente_ = NumRegistros();
    const auto vuelve = [&] {
        if (!antes) return VuelveAntesDelLote(originales, primero);
        registros_ = std::move(*antes);
        primerPendiente_ = NumRegistros();
        ++version_;
    };
    if (fd_ < 0 || (!antes && originales.empty() && primero >= NumRegistros())) return;
    // A batch that changes little of a work table is written over the file
    // itself, as a row is: a whole new file would cost the whole table for
    // one row. A table that must reach the disk, or a batch that rewrites
    // most of the rows, is written afresh beside it and renamed over it.
    const uint64_t reescritos = originales.size() * static_cast<uint64_t>(est_.longitudRegistro);
    const uint64_t tamNuevo = static_cast<uint64_t>(est_.longitudCabecera) +
                              registros_.size() * static_cast<uint64_t>(est_.longitudRegistro) + 1;
    if (!antes && enSitio && !duradero && !enlace_ && modo_ == Apertura::Trabajo &&
        2 * reescritos <= tamNuevo && VuelcaEnSitio(originales, primero))
        return;
    std::optional<TablaRetenida> tabla;
    try {
        tabla.emplace(ruta_);
        // Held: the names are looked at now, as a write in place looks.
        if (const std::string otro = Sustituida(); !otro.empty()) Falla(ruta_, otro);
        // The new file keeps the rows another open file appended since
        // these were read, as a row written in place does.
        if (!antes) primero += AnadeLasDeLaTabla(tabla->Fd(), primero);
    } catch (const ErrorTabla&) {
        vuelve();
        throw;
    }
    std::string datos(est_.longitudCabecera, '\0');
    size_t leidos = 0;
    if (const int err = LeeEnArchivo(fd_, datos.data(), datos.size(), 0, leidos);
        err != 0 || leidos != datos.size()) {
        vuelve();
        Falla(ruta_, err != 0 ? "no se puede leer " + Causa(err)
                              : std::string("archivo truncado (cabecera incompleta)"));
    }
    PonFechaYCuenta(datos, static_cast<uint32_t>(registros_.size()));
    // The production index no longer matches the rows.
    if (datos.size() > 28) datos[28] = '\0';
    datos.reserve(datos.size() + registros_.size() * static_cast<size_t>(est_.longitudRegistro) + 1);
    for (const std::string& r : registros_)
        datos += r;
    datos += '\x1A';
    const ResultadoEscritura r = tabla->Escribe(datos, duradero);
    if (!r.EnSuSitio()) {
        vuelve();
        tabla->Falla("no se puede escribir: ", r);
    }
    SigueAlNuevoArchivo();
    if (!r) Falla(ruta_, r.error);
}

void ArchivoDbf::SigueAlNuevoArchivo()
{
    // The name holds the new file, and memory holds its rows: the old file,
    // still open here, is no one's any more, and nothing may be written to it.
    // The rows in memory are the new file's already, so the views over them
    // stand: a new version would make every one of them sort itself again.
    ::close(fd_);
    fd_ = -1;
    est_.indicaMdx = false;
    bool noEsArchivo = false;
    const int fd = AbreArchivoTabla(ruta_, O_RDWR, noEsArchivo);
    if (fd < 0) {
        // Until it opens again, this table refuses every write.
        rota_ = noEsArchivo ? TextoNoEsArchivo(ruta_) : "no se puede abrir " + Causa(errno);
        Falla(ruta_, rota_);
    }
    fd_ = fd;
    enlace_ = false;
    LeeSello(fd_, mtime_, tamano_);
}

bool ArchivoDbf::VuelcaEnSitio(std::map<uint32_t, std::string>& originales, uint32_t& primero)
{
    const uint64_t cabecera = static_cast<uint64_t>(est_.longitudCabecera);
    const uint64_t largo = static_cast<uint64_t>(est_.longitudRegistro);
    const bool anadidas = registros_.size() > primero;
    const auto falla = [&](const std::string& que) {
        VuelveAntesDelLote(originales, primero);
        Falla(ruta_, que);
    };
    // Reads `r.bytes.size()` bytes of the file at `r.desde` into `r`.
    const auto lee = [&](RegionDeshacer& r) {
        size_t n = 0;
        const int err = LeeEnArchivo(fd_, r.bytes.data(), r.bytes.size(), static_cast<off_t>(r.desde), n);
        if (err != 0) falla("no se puede leer " + Causa(err));
        if (n != r.bytes.size()) falla("archivo truncado (faltan registros)");
    };
    // No one reads the rows, nor undoes a batch, while this one is written;
    // one another program left half-written is undone first. Without the
    // lock nothing is written over the file: a whole new file instead.
    // The file just as this one last left or read it holds no record: every
    // batch since would have made it longer, and an undo takes its record
    // with it. A small batch then reads nothing but what it writes over.
    LecturaTrabajo cerrojo(fd_, ruta_, true, cabecera + uint64_t{primero} * largo + 1);
    if (cerrojo.Ocupado()) {
        VuelveAntesDelLote(originales, primero);
        FallaRetenida(ruta_);
    }
    if (!cerrojo.Tomado()) return false;
    if (const std::string otro = Sustituida(); !otro.empty()) falla(otro);
    if (cerrojo.ErrorEstado() != 0) falla("no se puede leer " + Causa(cerrojo.ErrorEstado()));
    if (cerrojo.ErrorDeshacer() != 0) falla("no se puede escribir " + Causa(cerrojo.ErrorDeshacer()));
    const struct stat& st = cerrojo.Estado();
    // What the batch overwrites, as the disk holds it, and what it writes.
    Deshacer antes;
    antes.tamAnterior = static_cast<uint64_t>(st.st_size);
    std::vector<RegionDeshacer> nuevos;
    RegionDeshacer cab{0, std::string(32, '\0')};
    if (anadidas || est_.indicaMdx) {
        lee(cab);
        // The rows appended go after those another open file appended.
        if (anadidas) {
            try {
                primero += AnadeLasDeOtros(fd_, cab.bytes, antes.tamAnterior, primero);
            } catch (const ErrorTabla&) {
                VuelveAntesDelLote(originales, primero);
                throw;
            }
        }
    }
    const uint64_t filas = registros_.size();
    const uint64_t finNuevo = cabecera + filas * largo + 1;
    // The record goes past everything the file holds now or will hold.
    const uint64_t registro = std::max(antes.tamAnterior, finNuevo);
    if (anadidas || est_.indicaMdx) {
        antes.regiones.push_back(cab);
        PonFechaYCuenta(cab.bytes, static_cast<uint32_t>(filas));
        cab.bytes[28] = '\0';
        nuevos.push_back(std::move(cab));
    }
    for (auto it = originales.begin(); it != originales.end();) {
        const uint32_t desde = it->first;
        RegionDeshacer viejo{cabecera + desde * largo, {}}, nuevo{viejo.desde, {}};
        for (uint32_t i = desde; it != originales.end() && it->first == i; ++it, ++i) {
            viejo.bytes += it->second;
            nuevo.bytes += registros_[i];
        }
        antes.regiones.push_back(std::move(viejo));
        nuevos.push_back(std::move(nuevo));
    }
    if (anadidas) {
        RegionDeshacer nuevo{cabecera + primero * largo, {}};
        for (uint64_t i = primero; i < filas; ++i)
            nuevo.bytes += registros_[static_cast<size_t>(i)];
        nuevo.bytes += '\x1A';
        // The old end mark (and whatever followed it) under the new rows.
        const uint64_t hasta = std::min(antes.tamAnterior, finNuevo);
        if (hasta > nuevo.desde) {
            RegionDeshacer viejo{nuevo.desde, std::string(static_cast<size_t>(hasta - nuevo.desde), '\0')};
            lee(viejo);
            antes.regiones.push_back(std::move(viejo));
        }
        nuevos.push_back(std::move(nuevo));
    }

    // More than a small batch may overwrite goes as a whole new file: the
    // open that undoes a batch reads no larger record.
    const std::optional<std::string> deshacer = RegistroDeshacer(antes);
    if (!deshacer) return false;
    if (const int err = EscribeEnArchivo(ruta_, fd_, *deshacer, static_cast<off_t>(registro)); err != 0) {
        (void)::ftruncate(fd_, static_cast<off_t>(antes.tamAnterior));
        LeeSello(fd_, mtime_, tamano_);
        falla("no se puede escribir " + Causa(err));
    }
    int err = 0;
    for (const RegionDeshacer& r : nuevos)
        if (err == 0) err = EscribeEnArchivo(ruta_, fd_, r.bytes, static_cast<off_t>(r.desde));
    // Cutting the record off is what makes the batch whole.
    if (err == 0 && ::ftruncate(fd_, static_cast<off_t>(registro)) != 0) err = errno;
    if (err == 0) {
        est_.indicaMdx = false;
        LeeSello(fd_, mtime_, tamano_);
        return true;
    }
    // The old bytes back; the record goes only once they all are.
    if (AplicaDeshacer(fd_, ruta_, antes) != 0) {
        // The record stays at the end of the file, which the next open
        // reads back from; until then this table writes nothing over it.
        cerrojo.Suelta();
        ::close(fd_);
        fd_ = -1;
        deshacerEnDisco_ = true;
        rota_ = "no se puede escribir " + Causa(err) + "; la tabla vuelve a como estaba al abrirla de nuevo";
        VuelveAntesDelLote(originales, primero);
        Falla(ruta_, rota_);
    }
    LeeSello(fd_, mtime_, tamano_);
    falla("no se puede escribir " + Causa(err));
    return false;
}

void ArchivoDbf::MarcaBorrado(uint32_t i, bool borrado)
{
    if (i >= registros_.size()) Falla(ruta_, "registro no v\xE1lido");
    std::string r = registros_[i];
    r[0] = borrado ? '*' : ' ';
    Reescribe(i, r);
}

void ArchivoDbf::Vacia(bool duradero)
{
    if (soloLectura_) Falla(ruta_, motivoSoloLectura_);
    if (lote_ > 0 && fd_ >= 0) {
        // Written afresh within a batch: one write of the whole table at the
        // batch's end, not an empty file and then the rows.
        if (!antesDelVaciado_) {
            VuelveAntesDelLote(originales_, primerPendiente_);
            antesDelVaciado_ = std::move(registros_);
        }
        registros_.clear();
        originales_.clear();
        primerPendiente_ = 0;
        ++version_;
        return;
    }
    std::string datos = CabeceraVacia(est_.version, est_.campos, est_.longitudRegistro, est_.controlador);
    datos += '\x1A';
    TablaRetenida tabla(ruta_);
    if (const std::string otro = Sustituida(); !otro.empty()) Falla(ruta_, otro);
    const ResultadoEscritura r = tabla.Escribe(datos, duradero);
    if (!r.EnSuSitio()) tabla.Falla("no se puede vaciar: ", r);
    // The name holds an empty table now, whatever follows: so does memory,
    // and a batch under way is dropped.
    registros_.clear();
    originales_.clear();
    primerPendiente_ = 0;
    deshacerEnDisco_ = false;
    ++version_;
    // A memo file left as it was only wastes space: no row points into it.
    if (est_.tieneMemo) (void)EscribeArchivo(rutaMemo_, MemoVacio(), Enlace::Reemplaza, duradero);
    try {
        Carga();
    } catch (const ErrorTabla&) {
        // Until it opens again, this table refuses every write.
        rota_ = "no se puede abrir";
        throw;
    }
    if (!r) Falla(ruta_, "se ha vaciado, pero " + r.error);
}

} // namespace plat
