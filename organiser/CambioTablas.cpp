#include "organiser/CambioTablas.h"

#include "organiser/Esquema.h"
#include "platform/Archivos.h"
#include "platform/Tabla.h"
#include "platform/TemporalesHuerfanos.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace organizador {

namespace fs = std::filesystem;

namespace {

std::function<void(const std::string&)>& Corte()
{
    static std::function<void(const std::string&)> f;
    return f;
}

void Paso(const std::string& nombre)
{
    if (Corte()) Corte()(nombre);
}

std::string Mostrable(const fs::path& p)
{
    return plat::Utf8ACp1252(p.string());
}

// A folder's descriptor, closed with the object.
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

// The folder that holds `rel` inside `carpeta`, every folder on the way opened
// without following a symbolic link (-1 when one is a link or missing; with
// `crear` the missing ones are made). What a journal names is thus never
// reached through a link to somewhere else.
int AbrePadre(const fs::path& carpeta, const fs::path& rel, bool crear, Fd& fd)
{
    fd.Cambia(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const fs::path& c : rel.parent_path()) {
        if (*fd < 0) return -1;
        if (crear) (void)::mkdirat(*fd, c.c_str(), 0755);
        fd.Cambia(::openat(*fd, c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return *fd;
}

// Whether anything, even a dangling link, stands at `rel` inside `carpeta`.
bool Hay(const fs::path& carpeta, const fs::path& rel)
{
    Fd fd;
    struct stat st;
    return AbrePadre(carpeta, rel, false, fd) >= 0 &&
           ::fstatat(*fd, rel.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::error_code Mueve(const fs::path& carpeta, const fs::path& de, const fs::path& a)
{
    Fd fdDe, fdA;
    if (AbrePadre(carpeta, de, false, fdDe) < 0 || AbrePadre(carpeta, a, true, fdA) < 0)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (::renameat(*fdDe, de.filename().c_str(), *fdA, a.filename().c_str()) != 0)
        return std::error_code(errno, std::generic_category());
    return {};
}

// Removes the file `rel`: never a folder, and a link only itself.
void QuitaArchivo(const fs::path& carpeta, const fs::path& rel)
{
    Fd fd;
    if (AbrePadre(carpeta, rel, false, fd) >= 0) (void)::unlinkat(*fd, rel.filename().c_str(), 0);
}

// Removes `nombre` in the folder `padre` with all it holds, following no link.
void QuitaArbolEn(int padre, const char* nombre)
{
    struct stat st;
    if (::fstatat(padre, nombre, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        (void)::unlinkat(padre, nombre, 0);
        return;
    }
    const int fd = ::openat(padre, nombre, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    std::vector<std::string> dentro;
    while (const dirent* e = ::readdir(d))
        if (std::string n = e->d_name; n != "." && n != "..") dentro.push_back(std::move(n));
    for (const std::string& n : dentro)
        QuitaArbolEn(::dirfd(d), n.c_str());
    ::closedir(d);
    (void)::unlinkat(padre, nombre, AT_REMOVEDIR);
}

void QuitaArbol(const fs::path& carpeta, const fs::path& rel)
{
    Fd fd;
    if (AbrePadre(carpeta, rel, false, fd) >= 0) QuitaArbolEn(*fd, rel.filename().c_str());
}

enum class Fase { Obra, Cambio, Hecho };

struct Diario
{
    Fase fase = Fase::Obra;
    std::vector<Traslado> salen, entran;
    std::vector<Obra> obra;
};

// The folders the swaps build in (the import's and the copy's): the old
// files go into their "anteriores".
const char* const kCarpetasObra[] = {".importacion", ".copia"};

bool EsCarpetaObra(const fs::path& p)
{
    return std::any_of(std::begin(kCarpetasObra), std::end(kCarpetasObra),
                       [&](const char* c) { return p.generic_string() == c; });
}

// The stems of the tables the organiser keeps in a data folder.
const std::set<std::string>& TablasConocidas()
{
    static const std::set<std::string> v = [] {
        std::set<std::string> r{"deposito"};
        for (const TablaEsquema& t : EsquemaGrupos())
            r.insert(plat::MinusculasAscii(RaizArchivo(t)));
        return r;
    }();
    return v;
}

// A file of a table in the folder itself: one plain name, a table's
// extension; with `conocida`, a stem from the organiser's tables followed by
// `sufijo` ("b" for a table being built, "ant" for an old one kept aside).
bool EsArchivoTabla(const fs::path& p, bool conocida, const std::string& sufijo = "")
{
    const std::string n = p.generic_string();
    if (n.empty() || n[0] == '.' || n.find_first_of("/\\\t\n") != std::string::npos) return false;
    const std::string ext = plat::MinusculasAscii(p.extension().string());
    if (ext != ".dbf" && ext != ".dbt" && ext != ".mdx") return false;
    std::string raiz = plat::MinusculasAscii(p.stem().string());
    if (raiz.size() <= sufijo.size() || raiz.compare(raiz.size() - sufijo.size(), sufijo.size(), sufijo) != 0)
        return false;
    raiz.resize(raiz.size() - sufijo.size());
    return !conocida || TablasConocidas().count(raiz) != 0;
}

bool MismoNombre(const fs::path& a, const fs::path& b)
{
    return plat::MinusculasAscii(a.generic_string()) == plat::MinusculasAscii(b.generic_string());
}

// `rel` inside a swap's work folder, one or two levels down ("anteriores");
// the work folder it is in.
bool EnCarpetaObra(const fs::path& rel, bool anteriores, fs::path& tabla, bool& conocida)
{
    std::vector<fs::path> partes(rel.begin(), rel.end());
    if (partes.size() != (anteriores ? 3u : 2u) || !EsCarpetaObra(partes[0])) return false;
    if (anteriores && partes[1] != "anteriores") return false;
    tabla = partes.back();
    // The import puts only the organiser's tables; a copy carries every table
    // file of the folder it copies.
    conocida = partes[0] == ".importacion";
    return EsArchivoTabla(tabla, conocida);
}

// Only the shapes the swaps write: a table and its copy under a work
// folder's "anteriores" or its "ant" name, a table built in a work folder or
// under its "b" name and the table it replaces, the work folders and the "b"
// tables themselves. Anything else is no journal of ours.
bool FormaPropia(const Diario& d)
{
    for (const Obra& o : d.obra)
        if (o.carpeta ? !EsCarpetaObra(o.ruta) : !EsArchivoTabla(o.ruta, true, "b")) return false;
    fs::path tabla;
    bool conocida = false;
    for (const Traslado& t : d.salen) {
        const bool aparte =
            EnCarpetaObra(t.a, true, tabla, conocida) && tabla == t.de && EsArchivoTabla(t.de, conocida);
        const bool ant = EsArchivoTabla(t.de, true) && EsArchivoTabla(t.a, true, "ant") &&
                         MismoNombre(t.a, t.de.stem().string() + "ant" + t.de.extension().string());
        if (!aparte && !ant) return false;
    }
    for (const Traslado& t : d.entran) {
        const bool obra = EnCarpetaObra(t.de, false, tabla, conocida) && EsArchivoTabla(t.a, conocida) &&
                          MismoNombre(tabla, t.a);
        const bool b = EsArchivoTabla(t.de, true, "b") && EsArchivoTabla(t.a, true) &&
                       MismoNombre(t.de, t.a.stem().string() + "b" + t.a.extension().string());
        if (!obra && !b) return false;
    }
    return true;
}

std::string TextoDiario(const Diario& d)
{
    std::string s = d.fase == Fase::Obra ? "obra\n" : d.fase == Fase::Cambio ? "cambio\n" : "hecho\n";
    for (const Obra& o : d.obra)
        s += std::string(o.carpeta ? "C\t" : "F\t") + o.ruta.generic_string() + "\n";
    for (const auto& [marca, lista] : {std::pair{"S\t", &d.salen}, std::pair{"E\t", &d.entran}})
        for (const Traslado& t : *lista)
            s += marca + t.de.generic_string() + "\t" + t.a.generic_string() + "\n";
    return s;
}

[[noreturn]] void DiarioIlegible(const fs::path& carpeta)
{
    throw plat::ErrorTabla("No se entiende el registro de cambios " + Mostrable(carpeta / kDiarioCambio) +
                           ": las tablas de la carpeta no se tocan.");
}

Diario LeeDiario(const fs::path& carpeta, const std::string& texto)
{
    Diario d;
    std::istringstream in(texto);
    std::string linea;
    if (!std::getline(in, linea)) DiarioIlegible(carpeta);
    if (linea == "obra")
        d.fase = Fase::Obra;
    else if (linea == "cambio")
        d.fase = Fase::Cambio;
    else if (linea == "hecho")
        d.fase = Fase::Hecho;
    else
        DiarioIlegible(carpeta);
    while (std::getline(in, linea)) {
        const size_t t1 = linea.find('\t');
        if (linea.size() < 3 || t1 != 1) DiarioIlegible(carpeta);
        const std::string resto = linea.substr(2);
        const char marca = linea[0];
        if (marca == 'C' || marca == 'F') {
            d.obra.push_back({resto, marca == 'C'});
            continue;
        }
        const size_t t2 = resto.find('\t');
        if ((marca != 'S' && marca != 'E') || t2 == std::string::npos) DiarioIlegible(carpeta);
        (marca == 'S' ? d.salen : d.entran).push_back({resto.substr(0, t2), resto.substr(t2 + 1)});
    }
    if (!FormaPropia(d)) DiarioIlegible(carpeta);
    return d;
}

void EscribeDiario(const fs::path& carpeta, const Diario& d)
{
    // What the recovery would refuse is never started.
    if (!FormaPropia(d))
        throw plat::ErrorTabla("No se pueden sustituir las tablas de " + Mostrable(carpeta) +
                               ": nombres de archivo no previstos.");
    std::string error;
    if (!plat::EscribeArchivoAtomico(carpeta / kDiarioCambio, TextoDiario(d), &error, true,
                                     plat::Enlace::Reemplaza))
        throw plat::ErrorTabla("No se puede escribir el registro de cambios en " + Mostrable(carpeta) + ": " +
                               error);
}

void BorraObra(const fs::path& carpeta, const std::vector<Obra>& obra)
{
    for (const Obra& o : obra) {
        if (o.carpeta)
            QuitaArbol(carpeta, o.ruta);
        else
            QuitaArchivo(carpeta, o.ruta); // never a folder of the user's that stands in the way
    }
}

void BorraDiario(const fs::path& carpeta)
{
    std::error_code ec;
    fs::remove(carpeta / kDiarioCambio, ec);
    if (ec) throw plat::ErrorTabla("No se puede borrar " + Mostrable(carpeta / kDiarioCambio));
    (void)plat::SincronizaCarpeta(carpeta);
}

// Every move back where it came from, the new files first (they may carry
// the names of the old ones). A move not made, or already undone, is skipped.
void Deshaz(const fs::path& carpeta, const Diario& d)
{
    for (const auto* lista : {&d.entran, &d.salen})
        for (auto it = lista->rbegin(); it != lista->rend(); ++it) {
            const fs::path de = carpeta / it->de, a = carpeta / it->a;
            if (!Hay(carpeta, it->a) || Hay(carpeta, it->de)) continue;
            if (const std::error_code ec = Mueve(carpeta, it->a, it->de))
                throw plat::ErrorTabla("No se puede devolver " + Mostrable(a) + " a " + Mostrable(de) + ": " +
                                       ec.message());
        }
    // The old set must stand whole before anything it could be in goes.
    for (const Traslado& t : d.salen)
        if (Hay(carpeta, t.a) || !Hay(carpeta, t.de))
            throw plat::ErrorTabla("No se puede devolver " + Mostrable(carpeta / t.a) + " a " +
                                   Mostrable(carpeta / t.de));
    (void)plat::SincronizaCarpeta(carpeta);
    BorraObra(carpeta, d.obra);
    BorraDiario(carpeta);
}

void Termina(const fs::path& carpeta, const Diario& d)
{
    for (const Traslado& t : d.salen)
        QuitaArchivo(carpeta, t.a);
    BorraObra(carpeta, d.obra);
    Paso("limpia");
    BorraDiario(carpeta);
}

void Sincroniza(const std::string& ruta)
{
    int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

CerrojoCarpeta::CerrojoCarpeta(const fs::path& carpeta)
{
    fd_ = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

CerrojoCarpeta::~CerrojoCarpeta()
{
    if (fd_ >= 0) ::close(fd_);
}

std::vector<fs::path> ArchivosDeTablas(const fs::path& carpeta, const std::vector<std::string>& raices)
{
    std::set<std::string> buscadas;
    for (const std::string& r : raices)
        buscadas.insert(plat::MinusculasAscii(r));
    std::vector<fs::path> v;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        const std::string ext = plat::MinusculasAscii(it->path().extension().string());
        if ((ext == ".dbf" || ext == ".dbt" || ext == ".mdx") &&
            buscadas.count(plat::MinusculasAscii(it->path().stem().string())))
            v.push_back(it->path());
    }
    if (ec) throw plat::ErrorTabla("No se puede leer la carpeta " + Mostrable(carpeta));
    std::sort(v.begin(), v.end());
    return v;
}

void AnotaObra(const fs::path& carpeta, const std::vector<Obra>& obra)
{
    Diario d;
    d.obra = obra;
    EscribeDiario(carpeta, d);
    Paso("obra");
}

void CambiaArchivos(const fs::path& carpeta, const std::vector<Traslado>& salen,
                    const std::vector<Traslado>& entran, const std::vector<Obra>& obra)
{
    Diario d{Fase::Cambio, salen, entran, obra};
    // The new files reach the disk before any name points at them.
    std::set<std::string> carpetas{carpeta.string()};
    for (const Traslado& t : entran) {
        Sincroniza((carpeta / t.de).string());
        carpetas.insert((carpeta / t.de).parent_path().string());
    }
    for (const Traslado& t : salen) {
        Fd fd;
        (void)AbrePadre(carpeta, t.a, true, fd);
        carpetas.insert((carpeta / t.a).parent_path().string());
    }
    for (const std::string& c : carpetas)
        (void)plat::SincronizaCarpeta(c);
    EscribeDiario(carpeta, d);
    Paso("diario");

    try {
        for (const auto* lista : {&salen, &entran})
            for (const Traslado& t : *lista) {
                if (const std::error_code ec = Mueve(carpeta, t.de, t.a))
                    throw plat::ErrorTabla("No se pueden colocar las tablas nuevas en " + Mostrable(carpeta) +
                                           " (" + Mostrable(t.a.filename()) + "): " + ec.message());
                Paso(lista == &salen ? "sale " + t.de.generic_string() : "entra " + t.a.generic_string());
            }
        for (const std::string& c : carpetas)
            (void)plat::SincronizaCarpeta(c);
        Paso("sincroniza");
        // From here on the new set is the one a recovery keeps.
        d.fase = Fase::Hecho;
        EscribeDiario(carpeta, d);
    } catch (const plat::ErrorTabla&) {
        d.fase = Fase::Cambio;
        Deshaz(carpeta, d); // throws, keeping the journal, when it cannot
        throw;
    }
    Paso("hecho");
    try {
        Termina(carpeta, d);
    } catch (const plat::ErrorTabla&) {
        // The new set is in place; the journal left behind only finishes the
        // clean-up at the next recovery.
    }
    Paso("fin");
}

Recuperado RecuperaCambio(const fs::path& carpeta)
{
    std::string texto;
    if (!Hay(carpeta, kDiarioCambio)) return Recuperado::Nada;
    if (!plat::LeeArchivo(carpeta / kDiarioCambio, texto))
        throw plat::ErrorTabla("No se puede leer " + Mostrable(carpeta / kDiarioCambio));
    const Diario d = LeeDiario(carpeta, texto);
    if (d.fase == Fase::Hecho) {
        Termina(carpeta, d);
        return Recuperado::Terminado;
    }
    Deshaz(carpeta, d);
    return Recuperado::Deshecho;
}

bool EsCarpetaDeDatos(const fs::path& carpeta)
{
    return Hay(carpeta, kDiarioCambio) || plat::ExisteArchivo(plat::BuscaEnCarpeta(carpeta, "cursos.dbf"));
}

std::string RecuperaCarpeta(const fs::path& carpeta)
{
    // Only a folder of the organiser's is touched: any other may hold anything.
    if (!EsCarpetaDeDatos(carpeta)) return "";
    CerrojoCarpeta cerrojo(carpeta);
    if (!cerrojo.Tomado()) return "";
    // The older names of temporaries only beside the files the organiser writes.
    std::vector<std::string> propios{kDiarioCambio};
    for (const std::string& t : TablasConocidas())
        for (const char* sufijo : {"", "b", "ant"})
            for (const char* ext : {".dbf", ".dbt", ".mdx"})
                propios.push_back(t + sufijo + ext);
    plat::BorraTemporalesDeCarpeta(carpeta, propios);
    try {
        RecuperaCambio(carpeta);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

std::vector<std::string> RecuperaCarpetas(const fs::path& programa)
{
    std::vector<std::string> mensajes;
    std::error_code ec;
    for (fs::directory_iterator it(programa, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_symlink(ec2) || !it->is_directory(ec2)) continue;
        if (std::string m = RecuperaCarpeta(it->path()); !m.empty()) mensajes.push_back(m);
    }
    return mensajes;
}

void FijaCorteCambio(std::function<void(const std::string& paso)> corte)
{
    Corte() = std::move(corte);
}

} // namespace organizador
