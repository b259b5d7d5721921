// The export: copies of the work tables and the solution in Export, the
// exchange folder's lists, solution and hour texts, put in place as one set.
#include "shell/Intercambio.h"
#include "shell/ReemplazosIntercambio.h"
#include "shell/TablasIntercambio.h"

#include "model/Capacidades.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Carpeta.h"
#include "platform/ComparaTexto.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Diario.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/AvisoEscritura.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace modelo;
using plat::RutaMostrable;

namespace entorno {

namespace intercambio {

namespace {

// One row of the solution table. A session without a place keeps dia and hora at 0.
struct FilaSoluc
{
    std::string asig, prof, codgrupo, turno, nivel, curso, grupo, aula, tarea;
    int dia = 0;
    double hora = 0, sesiones = 0;
};

// True when the id can index an array of `max` records; negative ids and the special values from
// INDETERMINADO up are refused.
bool Valida(int32_t id, int max)
{
    return id >= 0 && id < INDETERMINADO && id < max;
}

// Turns the sessions of the model into rows, skipping those without a line. Ids that fail Valida
// leave their text empty, so a session with no room, for example, is still exported. Without a
// session array the result is empty, and the table comes out with no rows.
std::vector<FilaSoluc> FilasSolucion()
{
    std::vector<FilaSoluc> v;
    if (!Escuela().Sesiones) return v;
    // Positions count half-hour cells, two for each hour of the day.
    const int celdasDia = 2 * Escuela().NumHoras;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        const TSesion* s = ObtenSesion(i);
        if (!s || s->Linea == VACIO) continue;
        FilaSoluc f;
        if (Valida(s->IdNomAsig, MaxNomAsig)) f.asig = Escuela().NomAsig[s->IdNomAsig].ABREV;
        // The first usable id wins: the reassigned teacher, then the session's own, then the
        // chosen one. The rooms below follow the same order.
        for (int32_t p : {s->IdProfR, s->IdProf, s->IdProfElegido})
            if (Valida(p, MaxProfes)) {
                f.prof = Escuela().Profes[p].ABREV;
                break;
            }
        // A reassigned group goes before the session's own group.
        const int32_t g = Valida(s->IdGrupoR, MaxGrupos) ? s->IdGrupoR : s->IdGrupo;
        if (Valida(g, MaxGrupos)) {
            const TEntidad& e = Escuela().Grupos[g];
            f.codgrupo = e.ABREV;
            // strnlen stops at the field width, so a text that fills its field without a
            // terminator is not read past its end.
            f.turno = std::string(e.TURNO(), strnlen(e.TURNO(), 1));
            f.nivel = std::string(e.NIVEL(), strnlen(e.NIVEL(), 5));
            f.curso = std::string(e.CURSO(), strnlen(e.CURSO(), 3));
            f.grupo = std::string(e.GRUPO(), strnlen(e.GRUPO(), 1));
        }
        for (int32_t a : {s->IdAulaR, s->IdAula, s->IdAulaElegida})
            if (Valida(a, MaxAulas)) {
                f.aula = Escuela().Aulas[a].ABREV;
                break;
            }
        if (s->Linea >= 0 && s->Linea < MaxLineasAsig)
            if (const TLineaAsig* l = ObtenLineaAsig(s->Linea))
                f.tarea = std::string(l->ACTIV, strnlen(l->ACTIV, 7));
        // With 6 hours a day there are 12 cells. Position 27 gives day 27 / 12 + 1 = 3 and hour (3
        // + 2) * 0.5 = 2.5, the second half of the second hour. Position -1 means the session is
        // not placed.
        if (s->Posicion != -1 && celdasDia > 0) {
            f.dia = s->Posicion / celdasDia + 1;
            f.hora = (s->Posicion % celdasDia + 2) * 0.5;
        }
        // The duration is in half hours too: 3 becomes 1.5.
        f.sesiones = s->Duracion * 0.5;
        v.push_back(std::move(f));
    }
    return v;
}

// The solution table `destino` (a copy of the empty work table of the
// program folder `dirPrograma`) filled with the sessions, written aside.
void EscribeSoluc(Reemplazos& nuevas, const fs::path& dirPrograma, const fs::path& destino, bool conTarea)
{
    // The work table supplies the structure of the new one, so the export cannot go on without it.
    const fs::path origen = plat::BuscaEnCarpeta(dirPrograma, "Soluc.dbf");
    if (!HayTabla(origen, "Soluc.dbf"))
        throw Fallo{std::string("No se encuentra la tabla de soluciones ") + RutaMostrable(origen) + "."};
    const std::vector<FilaSoluc> filas = FilasSolucion();
    Reescribe(nuevas, destino, origen, "SOLUC", plat::Apertura::Trabajo, [&](plat::Tabla& t) {
        // The copy may bring rows along from the work table; they go before the sessions are
        // added.
        t.VaciaTabla();
        for (const FilaSoluc& f : filas) {
            t.Anade();
            t("ASIG").FijaTexto(f.asig);
            t("PROF").FijaTexto(f.prof);
            t("CODGRUPO").FijaTexto(f.codgrupo);
            t("TURNO").FijaTexto(f.turno);
            t("NIVEL").FijaTexto(f.nivel);
            t("CURSO").FijaTexto(f.curso);
            t("GRUPO").FijaTexto(f.grupo);
            t("AULA").FijaTexto(f.aula);
            // The caller says whether its table takes TAREA: the exchange folder's does, the one
            // in Export is written without it.
            if (conTarea) t("TAREA").FijaTexto(f.tarea);
            t("DIA").FijaEntero(f.dia);
            t("HORA").FijaFlotante(f.hora);
            t("SESIONES").FijaFlotante(f.sesiones);
            t.Publica();
        }
    });
}

// Copied as they stand; the solution table is written from the sessions.
const char* const TablasExportadas[] = {"nomasg", "prof", "grup", "aula", "asig"};

// Copies a table of the program folder (and its index file when one exists).
void CopiaTabla(Reemplazos& nuevas, const fs::path& dirPrograma, const fs::path& destino,
                const std::string& raiz)
{
    for (const char* ext : {".dbf", ".mdx"}) {
        const fs::path origen = plat::BuscaEnCarpeta(dirPrograma, raiz + ext);
        // A table or index that is not there is skipped without an error, so the export holds what
        // the program folder has.
        if (!HayTabla(origen, origen.filename().string())) continue;
        // Looked up in the destination too, so that an existing file is replaced under the name it
        // already has there.
        const fs::path copia = plat::BuscaEnCarpeta(destino, origen.filename().string());
        if (std::string_view(ext) == ".dbf")
            nuevas.CopiaDeTabla(copia, origen, origen.filename().string(), plat::Apertura::Trabajo);
        else
            nuevas.CopiaIndice(copia, origen, origen.filename().string());
    }
}

// "8:30" gives 510. Since 0 is both midnight and the result for a bad text, callers have to look
// at `ok` to tell them apart.
int ComoMinutos(const std::string& hhmm, bool& ok)
{
    ok = false;
    const size_t dos = hhmm.find(':');
    if (dos == std::string::npos) return 0;
    const auto h = EnteroDeTexto(hhmm.substr(0, dos));
    const auto m = EnteroDeTexto(hhmm.substr(dos + 1));
    if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59) return 0;
    ok = true;
    return static_cast<int>(*h * 60 + *m);
}

// Pads the hour to two digits, "8:30" to "08:30"; texts of five or more characters stay as they
// are.
std::string ConCero(std::string s)
{
    if (s.size() < 5) s.insert(s.begin(), '0');
    return s;
}

} // namespace

// Adds the minutes to the start: "8:30" and "55" give 510 + 55 = 565, so "9:25". False is returned
// only when the minutes are no usable number. A start that cannot be read, or is midnight, returns
// true with `hasta` empty, which the callers take as no end time to write.
bool HoraHasta(const std::string& inicio, const std::string& minutos, std::string& hasta)
{
    hasta.clear();
    bool ok = false;
    const int desde = ComoMinutos(inicio, ok);
    if (!ok || desde == 0) return true;
    double m = 0;
    // The limit of a million keeps the rounded value and the sum below well within an int.
    if (!plat::LeeNumero(minutos, m) || !std::isfinite(m) || std::fabs(m) > 1e6) return false;
    // The end wraps past midnight: "23:30" and "55" give 1465, which leaves 25, so "0:25".
    int fin = (desde + static_cast<int>(std::lround(m))) % (24 * 60);
    // In C++ the remainder of a negative sum is negative or zero, so negative minutes need a day
    // added back.
    if (fin < 0) fin += 24 * 60;
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", fin / 60, fin % 60);
    hasta = b;
    return true;
}

namespace {

// The copies of the work tables and the solution of `<dirPrograma>/Export`,
// made aside for `nuevas`.
void ApartaCarpeta(Reemplazos& nuevas, const fs::path& dirPrograma)
{
    const fs::path destino = plat::BuscaEnCarpeta(dirPrograma, "Export");
    // Its tables are put in place under the journal, which never follows
    // a link: nothing is written through one either.
    if (const plat::Mirada m = plat::Mira(destino, plat::Enlaces::SinSeguir); !m)
        throw Fallo{plat::TextoNoSeVe(destino, m.error)};
    else if (m.enlace)
        throw Fallo{"La carpeta " + RutaMostrable(destino) +
                    " es un enlace simb\xF3lico: no se exporta a trav\xE9s de \xE9l."};
    std::error_code ec;
    fs::create_directories(destino, ec);
    // The outcome is judged by looking at the folder again, not by `ec`: what matters is that a
    // folder stands there now, whether it was just made or existed before.
    if (const plat::Mirada hecha = plat::Mira(destino); !hecha || !hecha.carpeta) {
        // Said as the system says it, or what stands at its name.
        std::string causa = hecha ? NoEsCarpeta(destino) : plat::TextoErrorSistema(hecha.error);
        // Makes sure the message gives some reason: the creation error when there was one,
        // otherwise that the name is no folder.
        if (causa.empty()) causa = plat::TextoErrorSistema(ec ? ec.value() : ENOTDIR);
        throw Fallo{"No se puede crear la carpeta " + RutaMostrable(destino) + " (" + causa + ")."};
    }
    for (const char* raiz : TablasExportadas)
        CopiaTabla(nuevas, dirPrograma, destino, raiz);
    // Soluc is not in TablasExportadas, because its rows come from the sessions and not from the
    // work table; its index file therefore has to be copied here.
    const fs::path mdx = plat::BuscaEnCarpeta(dirPrograma, "Soluc.mdx");
    if (HayTabla(mdx, mdx.filename().string()))
        nuevas.CopiaIndice(plat::BuscaEnCarpeta(destino, mdx.filename().string()), mdx,
                           mdx.filename().string());
    EscribeSoluc(nuevas, dirPrograma, plat::BuscaEnCarpeta(destino, "Soluc.dbf"), false);
}

} // namespace

// Returns the first reason the exchange folder cannot take the export, or an empty text. ExportaEn
// calls it before anything is prepared.
std::string CompruebaExportacionIntercambio(const fs::path& qtemp)
{
    if (std::string m = CompruebaEscrituraIntercambio(qtemp); !m.empty()) return m;
    std::string error;
    SinFallo(&error, [&] {
        // The answer of HayTabla is dropped because a missing table is no obstacle; only a failure
        // raised while looking matters, and SinFallo turns it into `error`.
        for (const char* t : {"AsigNomt.DBF", "GRUPOST.DBF", "proft.DBF", "AULAT.DBF", "SOLUC.DBF",
                              "SOLUC.MDX", "DiasHorast.DBF"})
            (void)HayTabla(plat::BuscaEnCarpeta(qtemp, t), fs::path(t).stem().string());
    });
    return error;
}

namespace {

// The exchange folder's tables, made aside for `nuevas`.
void ApartaIntercambio(Reemplazos& nuevas, const fs::path& dirPrograma, const fs::path& qtemp)
{
    // The hour texts are checked before any table is written.
    struct Hora
    {
        // The texts d and h count from 1 and are compared with DIA and HORA; `dia` counts from 0
        // and indexes the day names.
        std::string d, h, inicio, minutos, hasta, texto;
        int dia;
    };
    std::vector<Hora> horas;
    // TextosHoras has one entry per half hour. In whole hours only the even entries are used: r =
    // 4 is hour "3", whereas with half hours it is "5".
    const int paso = Escuela().MediasHoras ? 1 : 2;
    for (int d = 0; d < Escuela().NumDias && d < 7; ++d)
        for (int r = 0; r < 2 * Escuela().NumHoras && r < NumTextosHoras; r += paso) {
            Hora h{std::to_string(d + 1),
                   std::to_string(r / paso + 1),
                   InicioTextoHora(PresentacionActual().TextosHoras[r]),
                   MinutosTextoHora(PresentacionActual().TextosHoras[r]),
                   {},
                   PresentacionActual().TextosHoras[r].Texto,
                   d};
            if (!HoraHasta(h.inicio, h.minutos, h.hasta))
                throw plat::ErrorTabla(std::string("La duraci\xF3n de la hora ") + h.h + " ('" + h.minutos +
                                       "') no es un n\xFAmero de minutos.");
            horas.push_back(std::move(h));
        }

    // The work tables are read as another program's batch leaves them
    // whole: never half-way through one.
    Carpeta trabajo(dirPrograma, plat::Apertura::Trabajo);
    // How one exchange list is filled: its table, the work table it comes from, the exchange field
    // that holds the abbreviation, and the field pairs to copy. `clave` must be the field that
    // receives ABREV, because it is compared with that work field below.
    struct Lista
    {
        const char* nombre;
        const char* origen;
        const char* clave;
        std::vector<std::pair<const char*, const char*>> campos; // exchange <- work
    };
    const Lista listas[] = {
        {"AsigNomt", "NomAsg.dbf", "COD", {{"NOMBRE", "NOMBRE"}, {"COD", "ABREV"}, {"CODLARGO", "ABREV8"}}},
        {"GRUPOST",
         "Grup",
         "ABREV",
         {{"ABREV", "ABREV"},
          {"TURNO", "TURNO"},
          {"NIVEL", "NIVEL"},
          {"CURSO", "CURSO"},
          {"GRUPO", "GRUPO"}}},
        {"proft", "Prof", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}}},
        {"AULAT", "Aula", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}}},
    };
    // Every list is checked for its fields before any is appended to.
    std::vector<std::pair<const Lista*, fs::path>> presentes;
    for (const Lista& l : listas) {
        // The lists are optional: one whose table is not in the exchange folder is left out.
        const fs::path p = Buscar(qtemp, l.nombre);
        if (p.empty()) continue;
        std::vector<std::string> campos;
        for (const auto& c : l.campos)
            campos.push_back(c.first);
        // Built only for the check it makes of the table and its fields; it is not read from.
        Fuente comprueba(p, l.nombre, campos);
        presentes.push_back({&l, p});
    }
    for (const auto& presente : presentes) {
        const Lista* l = presente.first;
        const fs::path& p = presente.second;
        auto origen = trabajo.Tabla(l->origen);
        // The table is both source and target, so the rows already in it stay and new ones are
        // added after them.
        Reescribe(nuevas, p, p, l->nombre, plat::Apertura::Ajena, [&](plat::Tabla& destino) {
            std::vector<std::string> hay;
            for (destino.Primero(); !destino.Eof(); destino.Siguiente())
                hay.push_back(destino(l->clave).ComoTexto());
            for (origen->Primero(); !origen->Eof(); origen->Siguiente()) {
                const std::string abrev = (*origen)("ABREV").ComoTexto();
                // A row whose abbreviation is already there is left untouched, even when its name
                // differs in the work table.
                if (std::find(hay.begin(), hay.end(), abrev) != hay.end()) continue;
                destino.Anade();
                for (const auto& [a, de] : l->campos)
                    destino(a).FijaTexto((*origen)(de).ComoTexto());
                destino.Publica();
                // Remembered so that an abbreviation repeated in the work table is added once.
                hay.push_back(abrev);
            }
        });
    }

    // The solution: the empty work table copied (with its index file when
    // there is one), then filled.
    const fs::path mdx = plat::BuscaEnCarpeta(dirPrograma, "SOLUC.MDX");
    if (HayTabla(mdx, mdx.filename().string()))
        nuevas.CopiaIndice(plat::BuscaEnCarpeta(qtemp, "SOLUC.MDX"), mdx, "SOLUC.MDX");
    EscribeSoluc(nuevas, dirPrograma, plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF"), true);

    const fs::path pDias = Buscar(qtemp, "DiasHorast");
    if (!pDias.empty()) {
        Fuente comprueba(pDias, "DiasHorast",
                         {"DIA", "HORA", "DIHO", "TEXTODIA", "HORADESDE", "HORAHASTA", "MINUTOS"});
        Reescribe(nuevas, pDias, pDias, "DiasHorast", plat::Apertura::Ajena, [&](plat::Tabla& t) {
            // TEXTOHOR is not among the fields demanded above; a table without it gives a null
            // pointer and goes without that text.
            plat::Campo* textohor = t.BuscaCampo("TEXTOHOR");
            for (const Hora& h : horas) {
                // Matching rows are updated, however many there are for the day and hour; a new
                // row is added only when none matched.
                bool alguna = false;
                for (t.Primero(); !t.Eof(); t.Siguiente()) {
                    if (t("DIA").ComoTexto() != h.d || t("HORA").ComoTexto() != h.h) continue;
                    alguna = true;
                    t.Edita();
                    t("TEXTODIA").FijaTexto(IdiomaActual().NombresDias[h.dia]);
                    if (textohor) textohor->FijaTexto(h.texto);
                    t("HORADESDE").FijaTexto(ConCero(h.inicio));
                    // Without an end time the row keeps the one it had.
                    if (!h.hasta.empty()) t("HORAHASTA").FijaTexto(ConCero(h.hasta));
                    t("MINUTOS").FijaTexto(h.minutos);
                    t.Publica();
                }
                if (alguna) continue;
                t.Anade();
                t("DIA").FijaTexto(h.d);
                t("HORA").FijaTexto(h.h);
                // Day and hour joined as text: day 2, hour 10 gives "210".
                t("DIHO").FijaTexto(h.d + h.h);
                t("TEXTODIA").FijaTexto(IdiomaActual().NombresDias[h.dia]);
                t("HORADESDE").FijaTexto(h.inicio);
                if (!h.hasta.empty()) t("HORAHASTA").FijaTexto(h.hasta);
                t("MINUTOS").FijaTexto(h.minutos);
                t.Publica();
            }
        });
    }
}

// Export, the exchange folder (`qtemp`) or both, as one set of tables: a
// table either folder cannot take stops both before either changes.
bool ExportaEn(const fs::path& dirPrograma, bool aExport, const fs::path* qtemp, std::string* error)
{
    // A null `qtemp` means that only Export is written, and the checks of the exchange folder are
    // skipped.
    if (qtemp) {
        const plat::Mirada m = plat::Mira(*qtemp);
        if (!m || !m.carpeta) {
            if (error)
                *error = m ? TextoSinCarpetaIntercambio(*qtemp) + "." : plat::TextoNoSeVe(*qtemp, m.error);
            return false;
        }
        if (const std::string m = CompruebaExportacionIntercambio(*qtemp); !m.empty()) {
            if (error) *error = m;
            return false;
        }
    }
    return SinFallo(error, [&] {
        Reemplazos nuevas(dirPrograma, qtemp ? *qtemp : fs::path(), ObraTablas::Exportacion);
        // The exchange folder first: Export is made only once its tables are held.
        if (qtemp) ApartaIntercambio(nuevas, dirPrograma, *qtemp);
        if (aExport) ApartaCarpeta(nuevas, dirPrograma);
        // The last step: a failure raised while the tables are prepared leaves the block before
        // this line, so the set is not put in place.
        nuevas.Confirma();
    });
}

} // namespace

bool ExportaCarpeta(const fs::path& dirPrograma, std::string* error)
{
    return ExportaEn(dirPrograma, true, nullptr, error);
}

bool ExportaIntercambio(const fs::path& dirPrograma, const fs::path& qtemp, std::string* error)
{
    return ExportaEn(dirPrograma, false, &qtemp, error);
}

bool Exporta(const fs::path& dirPrograma, const fs::path& qtemp, std::string* error)
{
    return ExportaEn(dirPrograma, true, &qtemp, error);
}

} // namespace intercambio

} // namespace entorno
