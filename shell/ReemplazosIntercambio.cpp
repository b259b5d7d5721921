#include "shell/ReemplazosIntercambio.h"
#include "shell/Intercambio.h"

#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <algorithm>
#include <iterator>
#include <optional>

using namespace modelo;
using plat::RutaMostrable;

namespace entorno {

namespace intercambio {

namespace {

// The journal of a set of files being put in place, in the program folder:
// what a kill in the middle leaves is put back at the next start.
constexpr const char* kDiarioReemplazos = ".cambio-intercambio";

// What the import and the exports write, by folder: the import's work tables
// in the program folder, the copies in Export, the exchange tables. Stems,
// found without regard to case as the writers find them. The import's tables
// and the exchange tables but the solution are only ever rewritten, never
// made: their old file is always linked aside first.
const char* const TablasImportadas[] = {"NomAsg", "Grup", "Prof", "Aula", "Asig"};
const char* const TablasDeExport[] = {"NomAsg", "Prof", "Grup", "Aula", "Asig", "Soluc"};
const char* const TablasEditadasDeIntercambio[] = {"AsigNomt", "GRUPOST",    "proft",
                                                   "AULAT",    "DiasHorast", "CONEX"};
const char* const SolucionDeIntercambio[] = {"SOLUC"};

template <size_t N> bool TablaDe(const char* const (&raices)[N], const fs::path& archivo)
{
    const std::string ext = plat::MinusculasAscii(archivo.extension().string());
    if (ext != ".dbf" && ext != ".mdx" && ext != ".dbt") return false;
    return std::any_of(std::begin(raices), std::end(raices),
                       [&](const char* r) { return plat::IgualesSinCasoAscii(archivo.stem().string(), r); });
}

// A temporary of `destino` as the writers name them beside it:
// "<name>.velmora-tmp<pid>_<n>".
bool TemporalDe(const plat::LugarDiario& l, const fs::path& t, const fs::path& destino)
{
    const std::optional<plat::NombreTemporal> n = plat::AnalizaNombreTemporal(t.filename().string());
    return n && n->destino == destino.filename().string() && l.CarpetaDe(t) == l.CarpetaDe(destino);
}

// Only what the import and the exports write: each entry a table of its own
// folder by its own name, its temporary and its copy aside beside it.
// Anything else (a user's file, the data file, an ini file, another folder)
// is no journal of ours.
bool FormaIntercambio(const plat::Diario& d, const plat::LugarDiario& l)
{
    if (d.fase != plat::FaseDiario::Cambio || !d.obra.empty() || !d.salen.empty() || !d.entran.empty())
        return false;
    const fs::path& programa = l.Raices()[0];
    for (const plat::Reemplazo& r : d.reemplazos) {
        const std::optional<fs::path> c = l.CarpetaDe(r.destino);
        if (!c) return false;
        const fs::path nombre = r.destino.filename();
        const bool aparte = !r.respaldo.empty();
        const bool intercambio = l.Raices().size() > 1 && *c == l.Raices()[1];
        const bool propia =
            (*c == programa && aparte && TablaDe(TablasImportadas, nombre)) ||
            (c->parent_path() == programa && plat::IgualesSinCasoAscii(c->filename().string(), "Export") &&
             TablaDe(TablasDeExport, nombre)) ||
            (intercambio && aparte && TablaDe(TablasEditadasDeIntercambio, nombre)) ||
            (intercambio && TablaDe(SolucionDeIntercambio, nombre));
        if (!propia || !TemporalDe(l, r.temporal, r.destino) ||
            (!r.respaldo.empty() && !TemporalDe(l, r.respaldo, r.destino)))
            return false;
    }
    return true;
}

// The journal of the program folder `dirPrograma`, whose entries may also
// lie in the exchange folder `qtemp`. A write that reaches no exchange folder
// (the export to Export) gives the program's own: a journal an exchange
// export left there (an undo the disk refused) is then followed in it, not
// set aside as a folder gone.
plat::LugarDiario LugarIntercambio(const fs::path& dirPrograma, const fs::path& qtemp)
{
    std::vector<fs::path> otras{qtemp.empty() ? plat::CarpetaIntercambio() : qtemp};
    return plat::LugarDiario(dirPrograma, kDiarioReemplazos, FormaIntercambio, "las tablas de intercambio",
                             otras);
}

} // namespace

Reemplazos::Reemplazos(const fs::path& dirPrograma, const fs::path& qtemp, ObraTablas obra)
    : lugar_(LugarIntercambio(dirPrograma, qtemp)), obra_(obra)
{
}

// The temporaries not put in place go with their sets, before the tables
// they stand for are let go.
Reemplazos::~Reemplazos() = default;

Fallo Reemplazos::NoSeEscribe(const std::string& nombre, const fs::path& destino, const std::string& causa)
{
    return Fallo{"No se puede escribir la tabla " + nombre + " (" + RutaMostrable(destino) +
                 "): " + ConPunto(causa)};
}

template <class F>
fs::path Reemplazos::Aparta(const fs::path& destino, const std::string& nombre, bool conMemo, F&& copia)
{
    Reserva(destino, nombre);
    plat::TemporalesDeTabla temporales(destino, conMemo);
    for (size_t i = 0; i < temporales.Cuantos(); ++i) {
        const fs::path& d = temporales.Destino(i);
        // What stands at the name is replaced only when it is a table's file.
        if (plat::PresenciaEn(d) == plat::Presencia::NoArchivo)
            throw NoSeEscribe(nombre, d, plat::TextoNoEsArchivo(d));
        plat::BorraTemporalesHuerfanos(d, plat::Antiguos::Si);
    }
    // Each made and held before a byte is written in it, until it is put in
    // place: no clean-up takes it meanwhile. Those made go on a failure.
    const auto falla = [&](const plat::TemporalesDeTabla::Fallo& f) {
        return NoSeEscribe(nombre, temporales.Destino(f.indice), plat::TextoErrorSistema(f.error));
    };
    if (const auto f = temporales.Crea()) throw falla(*f);
    const fs::path t = temporales.Temporal(0);
    if (const std::string error = copia(t); !error.empty()) throw NoSeEscribe(nombre, destino, error);
    // The writer put each file in place through a temporary of its own:
    // the file that moves in is the one held from now on.
    if (const auto f = temporales.Renueva()) throw falla(*f);
    pendientes_.push_back({nombre, std::move(temporales)});
    return t;
}

void Reemplazos::Reserva(const fs::path& destino, const std::string& nombre)
{
    if (!plat::IgualesSinCasoAscii(destino.extension().string(), ".dbf")) return;
    try {
        reserva_.Reserva(destino);
    } catch (const plat::ErrorTabla& e) {
        // Said as a table of the set that cannot be replaced: the reason alone.
        const std::string causa =
            e.Tabla() == RutaMostrable(destino.filename()) ? e.Causa() : std::string(e.what());
        throw Fallo{"No se puede sustituir la tabla " + nombre + " (" + RutaMostrable(destino) +
                    "): " + ConPunto(causa)};
    }
}

fs::path Reemplazos::CopiaIndice(const fs::path& destino, const fs::path& origen, const std::string& nombre)
{
    return Aparta(destino, nombre, false, [&](const fs::path& t) {
        try {
            plat::CopiaArchivoDeTabla(origen, t);
        } catch (const plat::ErrorTabla& e) {
            return std::string(e.what());
        }
        return std::string();
    });
}

fs::path Reemplazos::CopiaDeTabla(const fs::path& destino, const fs::path& origen, const std::string& nombre,
                                  plat::Apertura de)
{
    std::string causa;
    const auto noSeCopia = [&] {
        if (de == plat::Apertura::Ajena)
            return Fallo{"No se puede leer la tabla " + nombre + " (" + RutaMostrable(origen) +
                         "): " + ConPunto(causa)};
        return Fallo{"No se puede copiar la tabla " + nombre + " (" + RutaMostrable(origen) +
                     ") en la carpeta " + RutaMostrable(destino.parent_path()) + ": " + ConPunto(causa)};
    };
    Reserva(destino, nombre);
    bool conMemo = false;
    try {
        conMemo = plat::LeeEstructuraDbf(origen).tieneMemo;
    } catch (const plat::ErrorTabla& e) {
        causa = e.what();
        throw noSeCopia();
    }
    try {
        return Aparta(destino, nombre, conMemo, [&](const fs::path& t) {
            try {
                plat::CopiaDbf(origen, t, de);
            } catch (const plat::ErrorTabla& e) {
                causa = e.what();
            }
            return causa;
        });
    } catch (const Fallo&) {
        if (causa.empty()) throw;
        throw noSeCopia();
    }
}

void Reemplazos::Retiene(const fs::path& t)
{
    for (Pendiente& p : pendientes_)
        if (p.temporales.Temporal(0) == t)
            if (const auto f = p.temporales.Renueva())
                throw NoSeEscribe(p.nombre, p.temporales.Destino(f->indice),
                                  plat::TextoErrorSistema(f->error));
}

void Reemplazos::Confirma()
{
    // Each file of each set, with its table's name for a message.
    std::vector<plat::PendienteReemplazo> v;
    std::vector<fs::path> destinos;
    std::vector<std::string> nombres;
    for (const Pendiente& p : pendientes_)
        for (size_t i = 0; i < p.temporales.Cuantos(); ++i) {
            v.push_back({p.temporales.Destino(i), p.temporales.Temporal(i), p.temporales.Fd(i)});
            destinos.push_back(p.temporales.Destino(i));
            nombres.push_back(p.nombre);
        }
    const auto colocados = [&] {
        for (Pendiente& p : pendientes_)
            p.temporales.Colocados();
        pendientes_.clear();
    };
    std::string apartado;
    const std::optional<plat::FalloReemplazo> f = plat::ConfirmaReemplazos(lugar_, v, &apartado);
    // An interrupted change of other folders, set aside: named whatever
    // becomes of this one.
    if (!apartado.empty())
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia, apartado);
    if (f) {
        // The old tables could not all come back: the folders of those
        // that had moved in are left part-changed until the next start
        // (or the next import or export) puts the old ones back.
        std::string aMedias;
        if (f->aMedias) {
            const std::vector<fs::path> movidas(
                destinos.begin(),
                destinos.begin() + static_cast<std::ptrdiff_t>(std::min(f->indice, destinos.size())));
            aMedias = " Las tablas de " + CarpetasDe(movidas.empty() ? destinos : movidas) +
                      " han quedado a medias (unas nuevas y otras anteriores): la pr\xF3xima vez que se "
                      "arranque el programa se pondr\xE1n de nuevo las anteriores.";
        }
        if (f->enSuSitio) {
            // The new tables are the ones in place: the work is done, and
            // said as the data file's save says it, with the remedy of an
            // import or an export.
            colocados();
            plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia,
                                 TextoTablasSinConfirmar(destinos, obra_));
            return;
        }
        if (f->indice < nombres.size())
            throw Fallo{"No se puede sustituir la tabla " + nombres[f->indice] + " (" +
                        RutaMostrable(destinos[f->indice]) + "): " + ConPunto(f->causa) + aMedias};
        // A step of the whole set (a folder's flush, the journal): its
        // folders are where the user looks.
        throw Fallo{"No se pueden sustituir las tablas de " + CarpetasDe(destinos) + ": " +
                    ConPunto(f->causa) + aMedias};
    }
    colocados();
}

void BorraTemporalesIntercambio(const fs::path& dirPrograma, const fs::path& qtemp)
{
    // The tables imports and exports write there; earlier versions' names of
    // temporaries are taken only beside them.
    std::vector<std::string> propios;
    for (const char* raiz : {"NomAsg", "Grup", "Prof", "Aula", "Asig", "Soluc", "Conex", "DiasHorast",
                             "AsigNomt", "GRUPOST", "proft", "AULAT"})
        for (const char* ext : {".dbf", ".mdx", ".dbt"})
            propios.push_back(std::string(raiz) + ext);
    std::vector<fs::path> carpetas{dirPrograma, qtemp};
    // An Export that cannot be looked for keeps whatever lies in it.
    try {
        carpetas.push_back(plat::BuscaEnCarpeta(dirPrograma, "Export"));
    } catch (const plat::ErrorTabla&) {
    }
    for (const fs::path& dir : carpetas)
        plat::BorraTemporalesDeCarpeta(dir, propios);
}

std::string RecuperaIntercambio(const fs::path& dirPrograma, const fs::path& qtemp)
{
    const plat::LugarDiario lugar = LugarIntercambio(dirPrograma, qtemp);
    std::string apartado;
    try {
        plat::RecuperaDiario(lugar, &apartado);
    } catch (const plat::DiarioIlegible& e) {
        // Its temporaries may hold the only copy of an old file: they stay
        // this time, for the user told of it to look into.
        return e.what();
    } catch (const std::exception& e) {
        // The program folder is the user's; the journal's own name is not.
        return "No se pueden devolver las tablas anteriores a una importaci\xF3n o exportaci\xF3n "
               "interrumpida en " +
               RutaMostrable(dirPrograma) + ". " + plat::TextoExcepcion(e);
    }
    // The copies aside of an old set are temporaries too: they go only once
    // the disk has confirmed that no journal that could name them is left.
    if (plat::ConfirmaCarpetaDiario(lugar)) BorraTemporalesIntercambio(dirPrograma, qtemp);
    return apartado;
}

} // namespace intercambio

} // namespace entorno
