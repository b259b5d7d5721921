#include "organiser/CambioTablas.h"

#include "platform/Archivos.h"
#include "platform/Tabla.h"
#include "platform/TemporalesHuerfanos.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/file.h>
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

std::string Minusculas(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Whether anything, even a dangling link, stands at `p`.
bool Hay(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

enum class Fase { Obra, Cambio, Hecho };

struct Diario
{
    Fase fase = Fase::Obra;
    std::vector<Traslado> salen, entran;
    std::vector<Obra> obra;
};

// A journal's path must stay inside the folder: the file is ours, but what it
// names gets renamed and removed.
bool RutaSegura(const fs::path& p)
{
    const std::string s = p.generic_string();
    if (s.empty() || p.is_absolute() || s.find_first_of("\t\n") != std::string::npos) return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& c) { return c == ".." || c == "."; });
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
            if (!RutaSegura(resto)) DiarioIlegible(carpeta);
            d.obra.push_back({resto, marca == 'C'});
            continue;
        }
        const size_t t2 = resto.find('\t');
        if ((marca != 'S' && marca != 'E') || t2 == std::string::npos) DiarioIlegible(carpeta);
        Traslado tr{resto.substr(0, t2), resto.substr(t2 + 1)};
        if (!RutaSegura(tr.de) || !RutaSegura(tr.a)) DiarioIlegible(carpeta);
        (marca == 'S' ? d.salen : d.entran).push_back(tr);
    }
    return d;
}

void EscribeDiario(const fs::path& carpeta, const Diario& d)
{
    for (const Obra& o : d.obra)
        if (!RutaSegura(o.ruta)) throw plat::ErrorTabla("Nombre no valido: " + Mostrable(o.ruta));
    for (const auto* lista : {&d.salen, &d.entran})
        for (const Traslado& t : *lista)
            if (!RutaSegura(t.de) || !RutaSegura(t.a))
                throw plat::ErrorTabla("Nombre no valido: " + Mostrable(t.de) + " " + Mostrable(t.a));
    std::string error;
    if (!plat::EscribeArchivoAtomico(carpeta / kDiarioCambio, TextoDiario(d), &error))
        throw plat::ErrorTabla("No se puede escribir el registro de cambios en " + Mostrable(carpeta) + ": " +
                               error);
}

void BorraObra(const fs::path& carpeta, const std::vector<Obra>& obra)
{
    for (const Obra& o : obra) {
        std::error_code ec;
        if (o.carpeta)
            fs::remove_all(carpeta / o.ruta, ec);
        else
            fs::remove(carpeta / o.ruta, ec); // never a folder of the user's that stands in the way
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
            if (!Hay(a) || Hay(de)) continue;
            std::error_code ec;
            fs::create_directories(de.parent_path(), ec);
            fs::rename(a, de, ec);
            if (ec)
                throw plat::ErrorTabla("No se puede devolver " + Mostrable(a) + " a " + Mostrable(de) + ": " +
                                       ec.message());
        }
    // The old set must stand whole before anything it could be in goes.
    for (const Traslado& t : d.salen)
        if (Hay(carpeta / t.a) || !Hay(carpeta / t.de))
            throw plat::ErrorTabla("No se puede devolver " + Mostrable(carpeta / t.a) + " a " +
                                   Mostrable(carpeta / t.de));
    (void)plat::SincronizaCarpeta(carpeta);
    BorraObra(carpeta, d.obra);
    BorraDiario(carpeta);
}

void Termina(const fs::path& carpeta, const Diario& d)
{
    for (const Traslado& t : d.salen) {
        std::error_code ec;
        fs::remove(carpeta / t.a, ec);
    }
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
        buscadas.insert(Minusculas(r));
    std::vector<fs::path> v;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        const std::string ext = Minusculas(it->path().extension().string());
        if ((ext == ".dbf" || ext == ".dbt" || ext == ".mdx") &&
            buscadas.count(Minusculas(it->path().stem().string())))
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
        std::error_code ec;
        fs::create_directories((carpeta / t.a).parent_path(), ec);
        carpetas.insert((carpeta / t.a).parent_path().string());
    }
    for (const std::string& c : carpetas)
        (void)plat::SincronizaCarpeta(c);
    EscribeDiario(carpeta, d);
    Paso("diario");

    try {
        for (const auto* lista : {&salen, &entran})
            for (const Traslado& t : *lista) {
                std::error_code ec;
                fs::rename(carpeta / t.de, carpeta / t.a, ec);
                if (ec)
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
    if (!Hay(carpeta / kDiarioCambio)) return Recuperado::Nada;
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

std::string RecuperaCarpeta(const fs::path& carpeta)
{
    CerrojoCarpeta cerrojo(carpeta);
    if (!cerrojo.Tomado()) return "";
    plat::BorraTemporalesDeCarpeta(carpeta);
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
