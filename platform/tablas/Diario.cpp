// The two kinds of change a journal records, as they are made: sets of files
// moved by renames (CambiaArchivos) and files replaced by their temporaries
// (ConfirmaReemplazos). The journal's place, its steps on disk and its
// recovery (RecuperacionDiario.cpp) and its text (TextoDiario.cpp) lie below.
#include "platform/tablas/Diario.h"

#include "platform/tablas/PasosDiario.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Reemplazable.h"
#include "platform/TemporalRetenido.h"
#include "platform/Win1252.h"
#include "platform/tablas/ReservaTablas.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace diario {

namespace {

// Every path of `d` in the place, and none of them empty where a file is
// meant.
bool EnElLugar(const LugarDiario& l, const Diario& d)
{
    auto en = [&](const fs::path& p) { return l.Ubica(p).has_value(); };
    for (const Obra& o : d.obra)
        if (!en(o.ruta)) return false;
    for (const auto* lista : {&d.salen, &d.entran})
        for (const Traslado& t : *lista)
            if (!en(t.de) || !en(t.a)) return false;
    for (const Reemplazo& r : d.reemplazos)
        if (!en(r.destino) || !en(r.temporal) || (!r.respaldo.empty() && !en(r.respaldo))) return false;
    return true;
}

// The place's folders as a journal written now records them.
std::vector<RaizDiario> RaicesDe(const LugarDiario& l)
{
    std::vector<RaizDiario> v;
    for (const fs::path& r : l.Raices())
        v.push_back({r, IdCarpeta(r)});
    return v;
}

// A path as the journal writes it: below the journal's own folder, relative
// to it; below another folder of the place, under that folder as its L line
// names it.
fs::path ParaEscribir(const LugarDiario& l, const fs::path& p)
{
    const std::optional<Ubicacion> u = l.Ubica(p);
    if (!u) return p;
    return u->raiz == 0 ? u->rel : l.Raices()[u->raiz] / u->rel;
}

// Holds the file at `p`, an entry of the journal at `lugar`, for `tenidas`
// when it is a table's (ReservaTablas.h): ErrorTabla when another program
// keeps it.
void ReservaTabla(ReservaTablas& tenidas, const LugarDiario& lugar, const fs::path& p)
{
    if (const std::optional<Ubicacion> u = lugar.Ubica(p);
        u && IgualesSinCasoAscii(p.extension().string(), ".dbf"))
        tenidas.Reserva(lugar.Raices()[u->raiz] / u->rel);
}

} // namespace

// The journal written over the one before; the write's result, which says
// whether the new text took the old one's place (EnSuSitio) even when the
// disk did not confirm it: what the journal on disk says is then either. A
// journal the recovery would refuse is never started (thrown).
ResultadoEscritura EscribeDiario(const LugarDiario& l, const Diario& d)
{
    if (!EnElLugar(l, d) || !l.Acepta(d))
        throw ErrorTabla("No se pueden sustituir las tablas de " + RutaMostrable(l.Carpeta()) +
                         ": nombres de archivo no previstos.");
    Diario e = d;
    e.raices = RaicesDe(l);
    for (Obra& o : e.obra)
        o.ruta = ParaEscribir(l, o.ruta);
    for (auto* lista : {&e.salen, &e.entran})
        for (Traslado& t : *lista) {
            t.de = ParaEscribir(l, t.de);
            t.a = ParaEscribir(l, t.a);
        }
    for (Reemplazo& r : e.reemplazos) {
        r.destino = ParaEscribir(l, r.destino);
        r.temporal = ParaEscribir(l, r.temporal);
        if (!r.respaldo.empty()) r.respaldo = ParaEscribir(l, r.respaldo);
    }
    return EscribeArchivo(l.Ruta(), TextoDiario(e), Enlace::Reemplaza);
}

} // namespace diario

using namespace diario;

void AnotaObra(const LugarDiario& lugar, const std::vector<Obra>& obra)
{
    Diario d;
    d.obra = obra;
    if (const ResultadoEscritura r = EscribeDiario(lugar, d); !r)
        throw ErrorTabla("No se pueden sustituir las tablas de " + RutaMostrable(lugar.Carpeta()) + ": " +
                         TextoErrorSistema(Causa(r)) + ".");
    Paso("obra");
}

bool CambiaArchivos(const LugarDiario& lugar, const std::vector<Traslado>& salenDados,
                    const std::vector<Traslado>& entranDados, const std::vector<Obra>& obra,
                    std::string* sinLimpiar)
{
    Diario d{FaseDiario::Cambio, obra, salenDados, entranDados, {}, {}};
    auto noSeColocan = [&](int err, const fs::path& tabla = {}) {
        return ErrorTabla("No se pueden colocar las tablas nuevas en " + RutaMostrable(lugar.Carpeta()) +
                          (tabla.empty() ? "" : " (" + RutaMostrable(tabla.filename()) + ")") + ": " +
                          TextoErrorSistema(err) + ".");
    };
    // What each file is, so that a recovery moves back only these files. An
    // old table's name may be a symbolic link: the link goes aside as itself
    // and its target (a file, or nothing) stays as it is; what is no file
    // there, or behind the link, is named and refused before anything is
    // held or moved, and never opened.
    for (auto* lista : {&d.salen, &d.entran})
        for (Traslado& t : *lista) {
            const fs::path& tabla = TablaDe(d, *lista, t);
            struct stat st;
            if (const int err = Estado(lugar, t.de, st)) throw noSeColocan(err, tabla);
            bool archivo = S_ISREG(st.st_mode);
            if (S_ISLNK(st.st_mode) && lista == &d.salen) {
                Fd fd;
                std::string n;
                struct stat destino;
                archivo = !AbrePadre(lugar, t.de, false, fd, n) ||
                          ::fstatat(*fd, n.c_str(), &destino, 0) != 0 || S_ISREG(destino.st_mode);
            }
            if (!archivo) {
                const std::optional<Ubicacion> u = lugar.Ubica(t.de);
                throw ErrorTabla("No se pueden colocar las tablas nuevas en " +
                                 RutaMostrable(lugar.Carpeta()) + " (" + RutaMostrable(tabla.filename()) +
                                 "): " + RutaMostrable(tabla.filename()) + " " +
                                 TextoNoEsArchivo(lugar.Raices()[u->raiz] / u->rel) + ".");
            }
            t.id = IdentidadDeEstado(st);
        }
    // The tables that go aside are held until the new set is in place: one
    // another program keeps stops the change, with the message of a held
    // table, before anything moves.
    ReservaTablas tenidas;
    for (const Traslado& t : salenDados)
        ReservaTabla(tenidas, lugar, t.de);
    // The new files reach the disk before any name points at them: one the
    // disk does not confirm fails the change before anything moves.
    // A file of each folder the moves touch stands for its folder.
    std::vector<fs::path> carpetas{lugar.Ruta()};
    for (const Traslado& t : d.entran) {
        if (!SincronizaArchivo(lugar, t.de)) throw noSeColocan(errno, t.a);
        carpetas.push_back(t.de);
    }
    for (const Traslado& t : d.salen) {
        Fd fd;
        std::string n;
        (void)AbrePadre(lugar, t.a, true, fd, n);
        carpetas.push_back(t.a);
    }
    auto sincroniza = [&] {
        if (!SincronizaCarpetas(lugar, carpetas)) throw noSeColocan(errno);
    };
    sincroniza();
    if (const ResultadoEscritura r = EscribeDiario(lugar, d); !r) throw noSeColocan(Causa(r));
    Paso("diario");

    // Whether the journal on disk may say "hecho": a recovery would then
    // keep the new set, and the old files must not move back under it.
    bool hechoEnDisco = false;
    try {
        for (const auto* lista : {&d.salen, &d.entran})
            for (const Traslado& t : *lista) {
                if (const std::error_code ec = Mueve(lugar, t.de, t.a))
                    throw noSeColocan(ec.value(), TablaDe(d, *lista, t));
                Paso(lista == &d.salen ? "sale " + t.de.generic_string() : "entra " + t.a.generic_string());
            }
        // Until the disk confirms the new names, the old set is the one to
        // keep.
        sincroniza();
        Paso("sincroniza");
        // From here on the new set is the one a recovery keeps.
        d.fase = FaseDiario::Hecho;
        if (const ResultadoEscritura r = EscribeDiario(lugar, d); !r) {
            hechoEnDisco = r.EnSuSitio();
            throw noSeColocan(Causa(r));
        }
    } catch (const ErrorTabla& e) {
        d.fase = FaseDiario::Cambio;
        // The journal says "cambio" again, confirmed, before anything moves
        // back: undone halfway under a "hecho" a power cut kept, the old
        // files still aside would go with the new ones. When the disk
        // confirms not even that, everything stays as the journal on disk
        // says, for a later recovery.
        if (hechoEnDisco && !EscribeDiario(lugar, d))
            LanzaComo(e, std::string(e.what()) +
                             " El disco no confirma lo escrito: el cambio se terminar\xE1 o se "
                             "deshar\xE1 la pr\xF3xima vez que se abra la carpeta.");
        try {
            (void)Deshaz(lugar, d); // throws, keeping the journal, when it cannot
        } catch (const SinLimpiar&) {
            // The old set is back: the failure to say is the change's own,
            // and the next recovery removes what is left of the work.
        }
        throw;
    }
    Paso("hecho");
    try {
        Termina(lugar, d);
    } catch (const ErrorTabla& e) {
        // The new set is in place; the journal left behind only finishes the
        // clean-up at the next recovery, and the user is told what stays
        // until then.
        if (sinLimpiar) *sinLimpiar = e.what();
    }
    // The journal's removal on disk. Should the disk not confirm it, the new
    // set stays (the journal, back after a power cut, only finishes the
    // clean-up), but the caller says so: the disk failed to confirm a write.
    const bool confirmado = SincronizaCarpeta(lugar.Carpeta());
    Paso("fin");
    return confirmado;
}

std::optional<FalloReemplazo> ConfirmaReemplazos(const LugarDiario& lugar,
                                                 const std::vector<PendienteReemplazo>& pendientes,
                                                 std::string* apartado)
{
    // A journal left by an undo the disk did not confirm is followed first:
    // this set's, written over it, would end it unconfirmed. One that cannot
    // be followed, once set aside and named, stops nothing.
    std::string previo;
    try {
        RecuperaDiario(lugar, &previo);
    } catch (const SinConfirmar& e) {
        return FalloReemplazo{FalloReemplazo{}.indice, TextoErrorSistema(e.Error())};
    } catch (const DiarioIlegible& e) {
        try {
            if (HayDiario(lugar)) return FalloReemplazo{FalloReemplazo{}.indice, e.what()};
        } catch (const ErrorTabla& e2) {
            return FalloReemplazo{FalloReemplazo{}.indice, e2.what()};
        }
        previo = e.what();
    } catch (const ErrorTabla& e) {
        return FalloReemplazo{FalloReemplazo{}.indice, e.what()};
    }
    if (apartado) *apartado = previo;
    // The tables replaced are held until the new set is in place: one
    // another program keeps stops the set, with the reason of a held table,
    // before anything moves.
    ReservaTablas tenidas;
    for (size_t i = 0; i < pendientes.size(); ++i) {
        try {
            ReservaTabla(tenidas, lugar, pendientes[i].destino);
        } catch (const ErrorTabla& e) {
            // The caller names the table: the reason alone.
            const bool suya = e.Tabla() == RutaMostrable(pendientes[i].destino.filename());
            return FalloReemplazo{i, suya ? e.Causa() : std::string(e.what())};
        }
    }
    Diario d;
    d.fase = FaseDiario::Cambio;
    std::vector<Reemplazo>& v = d.reemplazos;
    std::vector<fs::path> destinos;
    // Before the journal: only the links aside were made.
    auto deshazVinculos = [&] {
        for (const Reemplazo& r : v)
            if (!r.respaldo.empty()) (void)QuitaArchivo(lugar, r.respaldo);
    };
    auto falla = [&](size_t indice, int err) {
        deshazVinculos();
        return FalloReemplazo{indice, TextoErrorSistema(err)};
    };
    // After it: back to the old set. A journal that cannot go (nor, until
    // the disk confirms the old names, may) is finished by the next start,
    // which puts the same old set back.
    // The failure `f`, saying whether the old files could all be put back.
    auto deshaz = [&](FalloReemplazo f) {
        f.aMedias = !DeshazReemplazos(lugar, v, Prueba());
        if (!f.aMedias && SincronizaCarpetas(lugar, destinos)) (void)QuitaArchivo(lugar, lugar.Ruta());
        return f;
    };
    // The temporaries that move in, held until they have.
    std::deque<TemporalRetenido> retenidos;
    // The new versions on disk, and the old ones linked aside, before the
    // journal names them.
    for (size_t i = 0; i < pendientes.size(); ++i) {
        const PendienteReemplazo& p = pendientes[i];
        struct stat st;
        // Named as the recovery compares them, whatever the folders the
        // writer was given ("QTEMP/", a relative one).
        Reemplazo r{Absoluta(p.destino), Absoluta(p.temporal), {}, {}, {}};
        if (const int err = RetieneTemporal(lugar, r.temporal, p.fd, retenidos.emplace_back(), r.idTemporal))
            return falla(i, err);
        const int err = Estado(lugar, r.destino, st);
        if (err == 0) {
            if (S_ISDIR(st.st_mode)) return falla(i, EISDIR);
            r.respaldo = NombreTemporalJunto(r.destino);
            r.idRespaldo = IdentidadDeEstado(st);
            Fd de, a;
            std::string nDe, nA;
            if (!SondaPermite(PasoDisco::Renombrado, r.respaldo) ||
                !AbrePadre(lugar, r.destino, false, de, nDe) || !AbrePadre(lugar, r.respaldo, false, a, nA) ||
                ::linkat(*de, nDe.c_str(), *a, nA.c_str(), 0) != 0)
                return falla(i, errno);
        } else if (err != ENOENT) {
            // The way to the file is barred (a link on it, a folder missing),
            // or cannot be looked at now.
            return falla(i, err);
        }
        v.push_back(r);
        destinos.push_back(r.destino);
    }
    if (!SincronizaCarpetas(lugar, destinos)) return falla(FalloReemplazo{}.indice, errno);
    try {
        if (const ResultadoEscritura r = EscribeDiario(lugar, d); !r) {
            deshazVinculos();
            (void)QuitaArchivo(lugar, lugar.Ruta()); // in place when only its folder's flush failed
            return FalloReemplazo{FalloReemplazo{}.indice, TextoErrorSistema(Causa(r))};
        }
    } catch (const ErrorTabla& e) {
        deshazVinculos();
        return FalloReemplazo{FalloReemplazo{}.indice, e.what()};
    }
    for (size_t i = 0; i < v.size(); ++i) {
        std::error_code ec;
        if (!SondaPermite(PasoDisco::Renombrado, v[i].destino))
            ec = std::error_code(errno, std::generic_category());
        else
            ec = Mueve(lugar, v[i].temporal, v[i].destino);
        if (ec) return deshaz(FalloReemplazo{i, TextoErrorSistema(ec)});
    }
    // The new names on disk before the journal goes.
    if (!SincronizaCarpetas(lugar, destinos) || !SondaPermite(PasoDisco::Renombrado, lugar.Ruta()) ||
        QuitaArchivo(lugar, lugar.Ruta())) {
        const int err = errno;
        return deshaz(FalloReemplazo{FalloReemplazo{}.indice, TextoErrorSistema(err)});
    }
    // What was kept aside of the old set goes once the journal's removal is
    // on disk; until then (a kill, or a flush that fails) the copies stay as
    // temporaries, which the next start removes or, should the journal come
    // back after a power cut, puts back.
    if (!SincronizaCarpeta(lugar.Carpeta()))
        return FalloReemplazo{FalloReemplazo{}.indice, TextoErrorSistema(errno ? errno : EIO), true};
    for (const Reemplazo& r : v)
        if (!r.respaldo.empty()) (void)QuitaArchivo(lugar, r.respaldo);
    return std::nullopt;
}

} // namespace plat