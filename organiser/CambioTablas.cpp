#include "organiser/CambioTablas.h"

#include "organiser/Avisos.h"
#include "organiser/Esquema.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace organizador {

namespace fs = std::filesystem;

namespace {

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
bool FormaPropia(const plat::Diario& d)
{
    for (const Obra& o : d.obra)
        if (o.carpeta ? !EsCarpetaObra(o.ruta) : !EsArchivoTabla(o.ruta, true, "b")) return false;
    if (!d.reemplazos.empty()) return false;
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

} // namespace

std::unique_ptr<plat::CerrojoCarpeta> TomaCarpeta(const fs::path& carpeta)
{
    if (plat::CerrojoCarpeta::LaTieneEsteProceso(carpeta)) return nullptr;
    auto cerrojo = std::make_unique<plat::CerrojoCarpeta>(carpeta);
    if (cerrojo->Resultado() == plat::CerrojoCarpeta::Estado::EnUso)
        throw plat::ErrorTabla(TextoCarpetaEnUso(*cerrojo));
    if (cerrojo->SinAbrir()) throw plat::ErrorTabla(TextoCarpetaSinAbrir(*cerrojo));
    return cerrojo;
}

std::string TextoCarpetaSinAbrir(const plat::CerrojoCarpeta& cerrojo)
{
    return "No se puede abrir la carpeta " + plat::RutaMostrable(cerrojo.Carpeta()) + " (" +
           plat::TextoErrorSistema(cerrojo.Error()) + ").";
}

std::string TextoCarpetaEnUso(const plat::CerrojoCarpeta& cerrojo)
{
    return cerrojo.TextoEnUso("Grupos");
}

std::vector<fs::path> ArchivosDeTablas(const fs::path& carpeta, const std::vector<std::string>& raices)
{
    std::set<std::string> buscadas;
    for (const std::string& r : raices)
        buscadas.insert(plat::MinusculasAscii(r));
    // Whatever stands at a table's name: a symbolic link goes aside as
    // itself, and what is no file there is named by the swap, never taken
    // for a missing table.
    std::vector<fs::path> v;
    std::vector<std::string> nombres;
    if (const int err = plat::LeeCarpeta(carpeta, nombres); err != 0)
        throw plat::ErrorTabla(plat::TextoNoSeLeeCarpeta(carpeta, err));
    for (const std::string& n : nombres) {
        const fs::path p = carpeta / n;
        const std::string ext = plat::MinusculasAscii(p.extension().string());
        if ((ext == ".dbf" || ext == ".dbt" || ext == ".mdx") &&
            buscadas.count(plat::MinusculasAscii(p.stem().string())))
            v.push_back(p);
    }
    std::sort(v.begin(), v.end());
    return v;
}

plat::LugarDiario DiarioDeCarpeta(const fs::path& carpeta)
{
    return plat::LugarDiario(
        carpeta, kDiarioCambio,
        [](const plat::Diario& d, const plat::LugarDiario&) { return FormaPropia(d); },
        "las tablas de la carpeta");
}

void AnotaObra(const fs::path& carpeta, const std::vector<Obra>& obra)
{
    plat::AnotaObra(DiarioDeCarpeta(carpeta), obra);
}

void CambiaArchivos(const fs::path& carpeta, const std::vector<Traslado>& salen,
                    const std::vector<Traslado>& entran, const std::vector<Obra>& obra)
{
    std::string sinLimpiar;
    if (!plat::CambiaArchivos(DiarioDeCarpeta(carpeta), salen, entran, obra, &sinLimpiar))
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, kAtencion, TextoCambioSinConfirmar(carpeta));
    if (!sinLimpiar.empty()) plat::MuestraMensaje(plat::TipoMensaje::Advertencia, kAtencion, sinLimpiar);
}

std::string TextoCambioSinConfirmar(const fs::path& carpeta)
{
    return "Las tablas nuevas de " + plat::RutaMostrable(carpeta) +
           " est\xE1n en su sitio, pero el disco no ha confirmado el final del cambio. Si se corta la "
           "corriente, se terminar\xE1 la pr\xF3xima vez que se abra la carpeta.";
}

Recuperado RecuperaCambio(const fs::path& carpeta)
{
    return plat::RecuperaDiario(DiarioDeCarpeta(carpeta));
}

// Throws plat::DiarioSinLeer when the folder cannot be looked at now.
bool EsCarpetaDeDatos(const fs::path& carpeta)
{
    return plat::HayDiario(DiarioDeCarpeta(carpeta)) ||
           plat::ExisteArchivo(plat::BuscaEnCarpeta(carpeta, "cursos.dbf"));
}

std::string RecuperaCarpeta(const fs::path& carpeta)
{
    // Only a folder of the organiser's is touched: any other may hold anything.
    // One that cannot be looked at may hold a swap cut short: named.
    try {
        if (!EsCarpetaDeDatos(carpeta)) return "";
    } catch (const plat::DiarioSinLeer& e) {
        return e.what();
    }
    // Another Grupos's folder is left to it; one this process holds is
    // recovered under that hold. One that cannot be opened now (the disk,
    // too many files open) is no other Grupos's: named, with the reason, and
    // left as it is until it can be.
    std::unique_ptr<plat::CerrojoCarpeta> cerrojo;
    if (!plat::CerrojoCarpeta::LaTieneEsteProceso(carpeta)) {
        cerrojo = std::make_unique<plat::CerrojoCarpeta>(carpeta);
        if (cerrojo->Resultado() == plat::CerrojoCarpeta::Estado::EnUso) return "";
        if (cerrojo->SinAbrir()) return TextoCarpetaSinAbrir(*cerrojo);
    }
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
        return plat::TextoExcepcion(e);
    }
    return "";
}

std::vector<std::string> RecuperaCarpetas(const fs::path& programa)
{
    std::vector<std::string> mensajes;
    // A program folder whose names cannot be read may hold courses with a
    // swap cut short: said, never taken for one with none.
    std::vector<std::string> nombres;
    try {
        nombres = plat::NombresEnCarpeta(programa);
    } catch (const plat::ErrorTabla& e) {
        return {e.what()};
    }
    for (const std::string& n : nombres) {
        const fs::path carpeta = programa / n;
        // A folder whose names cannot be read, or that cannot be looked at,
        // may be a course's: said, and the others recovered all the same.
        try {
            const plat::Mirada m = plat::Mira(carpeta, plat::Enlaces::SinSeguir);
            if (!m) plat::NoSeVe(carpeta, m.error);
            if (m.enlace || !m.carpeta) continue;
            if (std::string texto = RecuperaCarpeta(carpeta); !texto.empty()) mensajes.push_back(texto);
        } catch (const plat::ErrorTabla& e) {
            mensajes.push_back(e.what());
        }
    }
    return mensajes;
}

void FijaCorteCambio(std::function<void(const std::string& paso)> corte)
{
    plat::FijaCorteDiario(std::move(corte));
}

} // namespace organizador
