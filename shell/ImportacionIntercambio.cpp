// The import: the exchange tables read and decoded into rows, touching
// nothing, then the work tables, texts and CONEX written as one set.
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

// An availability grid with each cell free, given to the CUAD1 and CUAD2 fields of imported
// groups, teachers and rooms when the source brings none.
const std::string Libre(200, '.');

// The folder a routine reads and the tables of it that bring something on
// their own (one read only beside another, as CONEX beside TIPGRUP, is not
// among them). A folder that does not exist, holds none of them or only
// empty ones would import nothing but an empty data set in place of the open
// one: the read refuses it, naming the folder.
class Origen
{
  public:
    // `clase` names the folder in messages ("de intercambio").
    Origen(fs::path carpeta, std::string clase, std::vector<std::string> tablas)
        : carpeta_(std::move(carpeta)), clase_(std::move(clase)), tablas_(std::move(tablas))
    {
    }

    const fs::path& Carpeta() const { return carpeta_; }

    // Before any table is read: the folder exists and holds one of the tables.
    void CompruebaCarpeta()
    {
        // A folder that could not be examined is reported with its system error, apart from a path
        // that is simply not a folder.
        const plat::Mirada m = plat::Mira(carpeta_);
        if (!m) throw Fallo{plat::TextoNoSeVe(carpeta_, m.error)};
        if (!m.carpeta)
            throw Fallo{SinCarpeta(clase_, carpeta_,
                                   ", donde se buscan las tablas que se importan (" + Lista(tablas_) + ")") +
                        "."};
        // Keeps the names actually found, so that the complaint about empty tables lists those and
        // not the ones absent. It appends, so this check is meant to run once for each Origen.
        for (const std::string& t : tablas_)
            if (!Buscar(carpeta_, t).empty()) halladas_.push_back(t);
        if (halladas_.empty())
            throw Fallo{"La carpeta " + Nombre() + " no contiene ninguna de las tablas que se importan (" +
                        Lista(tablas_) + ")."};
    }
    // One of the tables was read with `filas` rows.
    void Leida(size_t filas) { conFilas_ = conFilas_ || filas > 0; }
    // After the read: one of the tables held a row.
    void CompruebaFilas() const
    {
        // Depends on the readers having called Leida for each table that counts. Rows in CONEX or
        // ASIGCURT are not reported there, so a folder where only those have rows is refused as
        // empty.
        if (!conFilas_)
            throw Fallo{"Las tablas que se importan de la carpeta " + Nombre() + " (" + Lista(halladas_) +
                        ") est\xE1n vac\xED"
                        "as: no hay nada que importar."};
    }

  private:
    std::string Nombre() const { return clase_ + " " + RutaMostrable(carpeta_); }
    static std::string Lista(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& t : v)
            s += (s.empty() ? "" : ", ") + t;
        return s;
    }
    fs::path carpeta_;
    std::string clase_;
    // The tables looked for, and the subset CompruebaCarpeta found.
    std::vector<std::string> tablas_, halladas_;
    // Once a table with rows has been seen it stays true, whatever empty tables come after.
    bool conFilas_ = false;
};

using Fila = std::vector<std::pair<std::string, std::string>>;

// What the numbers of the exchange tables may hold. Hours: a week has no more
// than a few hundred (the work table keeps three characters); a line's hours
// below 1 count as 1, a course subject's cannot be negative. Counts go into
// small integer fields of the work tables.
constexpr double MinHorasLinea = -999, MaxHoras = 999;
constexpr int MaxCuenta = 32767;

// NHORAS of an imported line: the whole hours, at least one.
std::string HorasDeLinea(double horas)
{
    // Truncates and then raises to 1: 3.9 gives "3", while 0.5 and -4 give "1". The clamp keeps
    // the conversion to long in range.
    return std::to_string(std::max(1L, static_cast<long>(std::clamp(std::trunc(horas), -1e6, 1e6))));
}

// How many rows of a work table the program holds, and what they are: a
// table with more is refused before its rows are decoded, rather than read
// whole into memory (a large table many times over) to have its rows past
// the model's room left out without a word.
struct Cabida
{
    // The limit itself is still accepted; only a count above it is refused.
    int maximo;
    // A plural noun in Windows-1252 that TextoCabida places after the number.
    const char* que;
};
// Chosen by the name of the work table, not of the exchange table, and compared exactly. Any name
// not listed gets the limit for subject lines, which is how "Asig" is served; a new destination
// needs its own case.
Cabida CabidaDe(const std::string& destino)
{
    if (destino == "NomAsg.dbf") return {MaxNomAsig, "nombres de asignatura"};
    if (destino == "Grup") return {MaxGrupos, "grupos"};
    if (destino == "Prof") return {MaxProfes, "profesores"};
    if (destino == "Aula") return {MaxAulas, "aulas"};
    return {MaxLineasAsig, "l\xEDneas de asignatura"};
}
std::string TextoCabida(const Cabida& c)
{
    return "Tarvel admite como mucho " + std::to_string(c.maximo) + " " + c.que;
}

// Decodes one exchange table into rows for one work table, with f turning source row j into field
// and value pairs. An absent table adds nothing to imp, so its work table stays as it is. A table
// present but without rows does add an entry, and applying it empties the work table.
void ListaSimple(Importacion& imp, Origen& o, const char* origen, const char* destino,
                 const std::vector<std::string>& campos,
                 const std::function<void(const Fuente&, size_t, Fila&)>& f)
{
    const fs::path p = Buscar(o.Carpeta(), origen);
    if (p.empty()) return;
    Fuente t(p, origen, campos);
    // Compared before the loop, so an oversized table costs no decoding. The message names both
    // the table and its path.
    if (const Cabida c = CabidaDe(destino); t.Filas() > static_cast<size_t>(c.maximo))
        throw Fallo{std::string("La tabla ") + origen + " (" + RutaMostrable(p) + ") tiene " +
                    std::to_string(t.Filas()) + " filas: " + TextoCabida(c) + "."};
    // Told even when the count is 0; Origen decides at the end, over all the tables together.
    o.Leida(t.Filas());
    TablaImportada ti{destino, {}};
    // The order of the source rows is kept, and f derives N and ID from j.
    for (size_t j = 0; j < t.Filas(); ++j) {
        Fila fila;
        f(t, j, fila);
        ti.Filas.push_back(std::move(fila));
    }
    imp.Tablas.push_back(std::move(ti));
}

// The four lists shared by Gestion and Grupos. ID is the row index from 0 in all of them. N counts
// 1, 2, 3 for subjects but 10, 20, 30 for groups, teachers and rooms.
void Listas(Importacion& imp, Origen& o)
{
    ListaSimple(imp, o, "AsigNomt", "NomAsg.dbf", {"NOMBRE", "COD", "CODLARGO"},
                [](const Fuente& t, size_t j, Fila& f) {
                    // ESTAREA is optional and is not among the required fields, so its presence is
                    // tested before it is read. Without it, no subject is marked as an activity.
                    const bool tarea = t.Tiene("ESTAREA") && t.Logico(j, "ESTAREA");
                    f = {{"N", std::to_string(j + 1)},
                         {"ID", std::to_string(j)},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"ABREV", t.Texto(j, "COD")},
                         {"ABREV8", t.Texto(j, "CODLARGO")},
                         {"COLORFONDO", std::to_string(ColorConexion(static_cast<int>(j)))},
                         {"COLORFUENT", "0"},
                         {"ESTILOFOND", "5"},
                         {"POND", "1"},
                         {"ACTIV", tarea ? "1" : "0"}};
                });
    // One list serves both as the fields the source must have and as those copied under the same
    // name, so the two cannot drift apart.
    const std::vector<std::string> camposGrupo = {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"};
    ListaSimple(imp, o, "GRUPOST", "Grup", camposGrupo, [&](const Fuente& t, size_t j, Fila& f) {
        f = {{"N", std::to_string(10 * (j + 1))}, {"ID", std::to_string(j)}};
        for (const std::string& c : camposGrupo)
            f.push_back({c, t.Texto(j, c)});
        f.insert(f.end(), {{"MAXALUM", "0"}, {"CUAD1", Libre}, {"CUAD2", Libre}});
    });
    // The source brings no daily limits, so each teacher gets a maximum of 5 and a minimum of 2,
    // the same values GestionV10 puts in place of a zero.
    ListaSimple(imp, o, "proft", "Prof", {"ABREV", "NOMBRE", "DEPART"},
                [](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"DEPART", t.Texto(j, "DEPART")},
                         {"MAXHDIA", "5"},
                         {"MINHDIA", "2"},
                         {"CUAD1", Libre},
                         {"CUAD2", Libre}};
                });
    ListaSimple(imp, o, "AULAT", "Aula", {"ABREV", "NOMBRE", "EDIFICIO"},
                [](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"EDIFICIO", t.Texto(j, "EDIFICIO")},
                         {"MAXALUM", "0"},
                         {"CUAD1", Libre},
                         {"CUAD2", Libre}};
                });
}

void Gestion(Importacion& imp, Origen& o, const Semana& semana)
{
    Listas(imp, o);
    ListaSimple(imp, o, "ASIGT", "Asig", {"CASIG", "CPROF", "CGRUP", "CAULA", "HORAS", "SESIONES"},
                [](const Fuente& t, size_t j, Fila& f) {
                    const std::string horas = HorasDeLinea(t.Numero(j, "HORAS", MinHorasLinea, MaxHoras));
                    // Subject, teacher, group and room are carried as the source's texts, with no
                    // lookup against the lists read before. CTAREA is optional and gives an empty
                    // ACTIV when missing; the sessions are cut to 14 characters.
                    f = {{"N", std::to_string(j + 1)},
                         {"ID", std::to_string(j)},
                         {"ASIG", t.Texto(j, "CASIG")},
                         {"PROF", t.Texto(j, "CPROF")},
                         {"GRUP", t.Texto(j, "CGRUP")},
                         {"AULA", t.Texto(j, "CAULA")},
                         {"ACTIV", t.Tiene("CTAREA") ? t.Texto(j, "CTAREA") : std::string()},
                         {"NALUM", "0"},
                         {"NHORAS", horas},
                         {"SESI", t.Texto(j, "SESIONES").substr(0, 14)}};
                });

    const fs::path p = Buscar(o.Carpeta(), "DIASHORAST");
    // The table is optional: without it the day and hour texts in use are left alone.
    if (p.empty()) return;
    Fuente t(p, "DIASHORAST", {"DIA", "TEXTODIA", "HORA", "HORADESDE", "MINUTOS"});
    o.Leida(t.Filas());
    // Hour texts are kept in rows of half an hour. When the week uses half hours HORA counts those
    // rows, otherwise it counts whole hours and moves two rows at a time: HORA 3 is row 2 in the
    // first case and row 4 in the second.
    const int paso = semana.MediasHoras ? 1 : 2;
    const bool conTextoHora = t.Tiene("TEXTOHOR");
    for (size_t j = 0; j < t.Filas(); ++j) {
        const std::string dia = t.Texto(j, "DIA");
        // A blank day does not discard the row, which may still bring an hour. A numeric day
        // outside 1 to 7, such as 0 or 8, only loses its day text.
        if (dia.find_first_not_of(' ') != std::string::npos) {
            const auto d = EnteroDeTexto(dia);
            // A row whose day is no number is not trusted for its hours either.
            if (!d || *d < 0) continue;
            const std::string texto = t.Texto(j, "TEXTODIA");
            if (*d >= 1 && *d <= 7 && !texto.empty()) {
                // One entry a day, the last row's text, as applying them in
                // order would leave it: a table of many rows keeps seven.
                const int dia = static_cast<int>(*d - 1);
                // Days are stored from 0, so DIA 1 is entry 0. AplicaImportacion uses this value
                // as an index without testing it, relying on the range check above.
                const auto hay = std::find_if(imp.Dias.begin(), imp.Dias.end(),
                                              [&](const auto& e) { return e.first == dia; });
                if (hay == imp.Dias.end())
                    imp.Dias.push_back({dia, texto});
                else
                    hay->second = texto;
            }
        }
        const auto hora = EnteroDeTexto(t.Texto(j, "HORA"));
        if (!hora || *hora <= 0) continue;
        const long r = (*hora - 1) * paso;
        // Both limits matter: the first keeps to the hours of the week, the second to the array
        // that AplicaImportacion indexes with Fila. With 8 hours and no half hours, HORA 8 gives
        // row 14 and is kept, HORA 9 gives row 16 and is left out.
        if (r >= 2L * semana.NumHoras || r >= NumTextosHoras) continue;
        TextoHoraImportado h;
        h.Fila = static_cast<int>(r);
        // Each flag says whether the source brought that text. An empty one counts as not given,
        // so applying the import keeps the text in use instead of blanking it.
        if (conTextoHora) {
            h.Texto = t.Texto(j, "TEXTOHOR");
            h.ConTexto = !h.Texto.empty();
        }
        h.Inicio = t.Texto(j, "HORADESDE");
        h.ConInicio = !h.Inicio.empty();
        h.Minutos = t.Texto(j, "MINUTOS");
        h.ConMinutos = !h.Minutos.empty();
        // A row without any text would only take an entry that changes nothing.
        if (!h.ConTexto && !h.ConInicio && !h.ConMinutos) continue;
        // One entry an hour row, each text the last row's that brings one.
        const auto hay = std::find_if(imp.Horas.begin(), imp.Horas.end(),
                                      [&](const TextoHoraImportado& e) { return e.Fila == h.Fila; });
        if (hay == imp.Horas.end()) {
            imp.Horas.push_back(std::move(h));
            // h has been moved from, so the merging below must not run for it.
            continue;
        }
        // Merged text by text: if one row gives hour 2 a start and a later row only its minutes,
        // the entry ends with both.
        if (h.ConTexto) hay->Texto = h.Texto, hay->ConTexto = true;
        if (h.ConInicio) hay->Inicio = h.Inicio, hay->ConInicio = true;
        if (h.ConMinutos) hay->Minutos = h.Minutos, hay->ConMinutos = true;
    }
}

// Builds the subject lines from the group types instead of reading them ready made. TIPGRUP says
// which subjects each type of group takes, GRUPOST which groups have that type, ASIGCURT the
// hours, and CONEX the connections. CONEX is also renumbered here, but only in imp; the table is
// written by AplicaImportacion.
void Grupos(Importacion& imp, Origen& o, const Semana& semana)
{
    const fs::path& qtemp = o.Carpeta();
    Listas(imp, o);
    const fs::path pTipos = Buscar(qtemp, "TIPGRUP");
    // Without group types only the lists are imported; no entry for Asig is added, so the existing
    // lines stay.
    if (pTipos.empty()) return;
    // Two keys and three series of twenty give 62 fields. ASIGn, CONn and DIVn with the same n
    // belong together: subject, connection and division.
    std::vector<std::string> camposTipo = {"TNCG", "TNC"};
    for (const char* raiz : {"ASIG", "CON", "DIV"})
        for (int n = 1; n <= 20; ++n)
            camposTipo.push_back(std::string(raiz) + std::to_string(n));
    Fuente tipos(pTipos, "TIPGRUP", camposTipo);
    o.Leida(tipos.Filas());
    // Unlike the lists, these tables may not be missing once TIPGRUP exists, since the lines
    // cannot be completed without them.
    auto requerida = [&](const char* nombre) {
        const fs::path p = Buscar(qtemp, nombre);
        if (p.empty())
            throw Fallo{std::string("Falta la tabla ") + nombre + " en la carpeta de intercambio (" +
                        RutaMostrable(qtemp) + ")."};
        return p;
    };
    const fs::path pConex = requerida("CONEX");
    // Its row count is not passed to Leida: connections alone are nothing to import.
    Fuente conex(pConex, "CONEX", {"TNCCON", "NCON"});
    Fuente grupos(requerida("GRUPOST"), "GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
    Fuente asigcur(requerida("ASIGCURT"), "ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"});

    // Connection numbers in the order of TNCCON: equal texts share one.
    std::vector<size_t> orden(conex.Filas());
    // Indices are sorted rather than rows, because each row's record is needed afterwards to write
    // its number back.
    for (size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    // Read once, so the comparisons of the sort do not fetch from the table again.
    std::vector<std::string> claves(conex.Filas());
    for (size_t i = 0; i < claves.size(); ++i)
        claves[i] = conex.Texto(i, "TNCCON");
    // Stable, so rows with equal texts stay in table order and the first of them is the one numero
    // keeps.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](size_t a, size_t b) { return plat::ComparaTexto(claves[a], claves[b]) < 0; });
    std::unordered_map<std::string, int> numero; // TNCCON -> NCON of its first row in order
    int siguiente = 0;
    // Empty at the start rather than an empty text, so that a first row with a blank TNCCON still
    // opens connection 1.
    std::optional<std::string> anterior;
    imp.Conex = pConex;
    for (size_t i : orden) {
        int n = 0;
        if (!anterior || *anterior != claves[i]) {
            // Reached with siguiente at 999, when a new text would become number 1000. Rows
            // sharing the text of number 999 have been handled before this point.
            if (siguiente + 1 >= 1000) {
                // At most 999 connections: the rows after keep what they had.
                for (auto it = std::find(orden.begin(), orden.end(), i); it != orden.end(); ++it)
                    numero.emplace(claves[*it], conex.Entero(*it, "NCON", INT32_MIN, INT32_MAX));
                break;
            }
            ++siguiente;
            anterior = claves[i];
        }
        n = siguiente;
        // emplace does not replace, so a text already numbered keeps its first number.
        numero.emplace(claves[i], n);
        // The record's position is saved, not the sorted one; AplicaImportacion compares it with
        // NumRegistro() - 1.
        imp.NconConex.push_back({conex.Registro(i), n});
    }

    // Each table read once into what the lines are looked up by: the groups
    // of each type's key (in table order) and the first course subject of
    // each level, course and subject.
    std::unordered_map<std::string, std::vector<size_t>> gruposDe;
    // The key joins the four texts without a separator, because it has to equal TNCG, which holds
    // them in one field. Shift "D", level "E", course "1" and group "A" make "DE1A". Several
    // groups may share a key.
    for (size_t g = 0; g < grupos.Filas(); ++g)
        gruposDe[grupos.Texto(g, "TURNO") + grupos.Texto(g, "NIVEL") + grupos.Texto(g, "CURSO") +
                 grupos.Texto(g, "GRUPO")]
            .push_back(g);
    // Here the parts are kept separate, and emplace makes the first of several equal rows count.
    std::map<std::array<std::string, 3>, size_t> asignaturaDe;
    for (size_t r = 0; r < asigcur.Filas(); ++r)
        asignaturaDe.emplace(std::array<std::string, 3>{asigcur.Texto(r, "NIVEL"), asigcur.Texto(r, "CURSO"),
                                                        asigcur.Texto(r, "ASIG")},
                             r);

    TablaImportada lineas{"Asig", {}};
    // Type, subject and division already turned into a line, in capitals, so that spellings
    // differing only in ASCII case count as one.
    std::unordered_set<std::string> hechas;
    for (size_t k = 0; k < tipos.Filas(); ++k) {
        const std::string tncg = tipos.Texto(k, "TNCG");
        const std::string tnc = tipos.Texto(k, "TNC");
        const auto deTipo = gruposDe.find(tncg);
        // A type that no group has produces no lines and is not an error.
        if (deTipo == gruposDe.end()) continue;
        for (size_t g : deTipo->second) {
            const std::string nivel = grupos.Texto(g, "NIVEL"), curso = grupos.Texto(g, "CURSO");
            for (int n = 1; n <= 20; ++n) {
                const std::string s = std::to_string(n);
                const std::string a = tipos.Texto(k, std::string("ASIG") + s),
                                  c = tipos.Texto(k, std::string("CON") + s),
                                  d = tipos.Texto(k, std::string("DIV") + s);
                // An unused slot does not end the series; the slots after it are still looked at.
                if (a.empty()) continue;
                // The key leaves out the group, and the set lasts for the whole table: the first
                // group in table order gets the line, and further groups or TIPGRUP rows with the
                // same type, subject and division add none.
                if (!hechas.insert(plat::MayusculasAscii(tncg + a + d)).second) continue;
                const size_t l = lineas.Filas.size();
                // The row count of TIPGRUP does not bound the result, as one row can give up to
                // twenty lines, so the limit is tested at each new line. A count equal to the
                // maximum is accepted; the next line throws.
                if (const Cabida cabe = CabidaDe("Asig"); l >= static_cast<size_t>(cabe.maximo))
                    throw Fallo{"Los tipos de grupo de la tabla TIPGRUP (" + RutaMostrable(pTipos) +
                                ") dan m\xE1s de " + std::to_string(cabe.maximo) + " " + cabe.que + ": " +
                                TextoCabida(cabe) + "."};
                // Teacher and room are left blank because the group types name neither.
                Fila f = {{"N", std::to_string(l + 1)},
                          {"ID", std::to_string(l)},
                          {"ASIG", a},
                          {"PROF", ""},
                          {"AULA", ""},
                          {"GRUP", grupos.Texto(g, "ABREV")},
                          {"NALUM", "0"}};
                // A subject missing from the course table still gives a line, but without hours,
                // sessions or connection: those fields are not set at all.
                if (const auto deAsig = asignaturaDe.find({nivel, curso, a}); deAsig != asignaturaDe.end()) {
                    const size_t r = deAsig->second;
                    const double h = asigcur.Numero(r, "HORAS", 0, MaxHoras);
                    // The session pattern depends on the days of the open week, so the same tables
                    // can give different patterns for different weeks.
                    const std::string sesi = SesionesCurso(h, semana.NumDias);
                    f.push_back({"NHORAS", TextoHoras(h)});
                    f.push_back({"SESI", sesi});
                    // The connection is looked up as TNC followed by CONn, which must match a
                    // TNCCON exactly. A blank or unknown one leaves the line unconnected. A
                    // connected line repeats its own pattern as SESICON.
                    if (!c.empty())
                        if (auto it = numero.find(tnc + c); it != numero.end()) {
                            f.push_back({"NCON", std::to_string(it->second)});
                            f.push_back({"SESICON", sesi});
                        }
                }
                lineas.Filas.push_back(std::move(f));
            }
        }
    }
    // Added even when no line came out, in which case applying the import empties Asig.
    imp.Tablas.push_back(std::move(lineas));
}

// The older Import layout: availability copied, empty cells become free.
void GestionV10(Importacion& imp, Origen& o)
{
    // Shared by groups, teachers and rooms, and called last, once the row's other fields are
    // assigned, because those assignments replace the whole row.
    auto cuadros = [](const Fuente& t, size_t j, Fila& f) {
        f.push_back({"PREF", t.Texto(j, "PREF")});
        for (const char* c : {"CUAD1", "CUAD2"}) {
            const std::string v = t.Texto(j, c);
            f.push_back({c, v.empty() ? Libre : v});
        }
    };
    ListaSimple(
        imp, o, "ASIG", "Asig",
        {"ASIG", "PROF", "GRUP", "AULA", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "EDIFICIO", "PREF"},
        [](const Fuente& t, size_t j, Fila& f) {
            const std::string horas = HorasDeLinea(t.Numero(j, "NHORAS", MinHorasLinea, MaxHoras));
            f = {{"N", std::to_string(j + 1)},
                 {"ID", std::to_string(j)},
                 {"ASIG", t.Texto(j, "ASIG")},
                 {"PROF", t.Texto(j, "PROF")},
                 {"GRUP", t.Texto(j, "GRUP")},
                 {"AULA", t.Texto(j, "AULA")},
                 {"NALUM", "0"},
                 {"NHORAS", horas},
                 {"SESI", t.Texto(j, "SESI").substr(0, 14)},
                 {"TIPO", t.Texto(j, "TIPO")},
                 {"NCON", t.Texto(j, "NCON")},
                 {"SESICON", t.Texto(j, "SESICON").substr(0, 14)},
                 {"EDIFICIO", t.Texto(j, "EDIFICIO")},
                 {"PREF", t.Texto(j, "PREF")}};
            // An optional field: it is passed on only when the source has it.
            if (t.Tiene("NCONFLEX")) f.push_back({"NCONFLEX", t.Texto(j, "NCONFLEX")});
        });
    ListaSimple(imp, o, "NOMASG", "NomAsg.dbf", {"NOMBRE", "ABREV", "ABREV8"},
                [](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(j + 1)},
                         {"ID", std::to_string(j)},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"ABREV8", t.Texto(j, "ABREV8")},
                         {"COLORFONDO", std::to_string(ColorConexion(static_cast<int>(j)))},
                         {"COLORFUENT", "0"},
                         {"ESTILOFOND", "5"},
                         {"POND", "1"}};
                });
    ListaSimple(imp, o, "GRUP", "Grup",
                {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "PREF", "CUAD1", "CUAD2"},
                [&](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))}, {"ID", std::to_string(j)}};
                    for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"})
                        f.push_back({c, t.Texto(j, c)});
                    // The count is read within 0 to MaxCuenta, the top of a signed 16-bit integer.
                    f.push_back({"MAXALUM", std::to_string(t.Entero(j, "MAXALUM", 0, MaxCuenta))});
                    cuadros(t, j, f);
                });
    ListaSimple(imp, o, "PROF", "Prof",
                {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD1", "CUAD2"},
                [&](const Fuente& t, size_t j, Fila& f) {
                    // A zero in the source means no limit was given and is replaced below: maximum
                    // 0 and minimum 0 become 5 and 2, any other value is kept.
                    const int maxh = t.Entero(j, "MAXHDIA", 0, MaxCuenta),
                              minh = t.Entero(j, "MINHDIA", 0, MaxCuenta);
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"DEPART", t.Texto(j, "DEPART")},
                         {"MAXHDIA", std::to_string(maxh == 0 ? 5 : maxh)},
                         {"MINHDIA", std::to_string(minh == 0 ? 2 : minh)}};
                    cuadros(t, j, f);
                });
    ListaSimple(imp, o, "aula", "Aula", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD1", "CUAD2"},
                [&](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"EDIFICIO", t.Texto(j, "EDIFICIO")},
                         {"MAXALUM", std::to_string(t.Entero(j, "MAXALUM", 0, MaxCuenta))}};
                    cuadros(t, j, f);
                });
}

// Where `rutina` reads and the tables there that bring something on their own.
Origen OrigenDe(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma)
{
    // This routine ignores qtemp and reads the Import folder inside the program's own.
    if (rutina == Rutina::GestionV10)
        return Origen(plat::BuscaEnCarpeta(dirPrograma, "Import"), "de importaci\xF3n",
                      {"ASIG", "NOMASG", "GRUP", "PROF", "aula"});
    // The names must agree with the tables whose readers call Leida. A table listed here but not
    // reported there could make a folder with data look empty.
    std::vector<std::string> tablas = {"AsigNomt", "GRUPOST", "proft", "AULAT"};
    if (rutina == Rutina::Gestion)
        tablas.insert(tablas.end(), {"ASIGT", "DIASHORAST"});
    else
        tablas.push_back("TIPGRUP");
    return Origen(qtemp, "de intercambio", std::move(tablas));
}

} // namespace

std::string TextoHoras(double horas)
{
    // The readers refuse what lies outside the hours a week may have; here a
    // value past any sensible week is only kept from overflowing.
    if (!std::isfinite(horas)) horas = 0;
    // Works in half hours, rounded to the nearest: 3.25 doubles to 6.5, rounds to 7 and comes out
    // as 3 and a half.
    const double medias = std::round(std::clamp(horas, -1e6, 1e6) * 2);
    const long enteras = static_cast<long>(medias) / 2;
    std::string t = std::to_string(enteras);
    if (static_cast<long>(medias) % 2 != 0) {
        // Half an hour alone is written as the half sign without a 0 before it, while 0 hours
        // stays "0".
        if (enteras == 0) t.clear();
        t += tv::Medio;
    }
    return t;
}

std::string SesionesCurso(double horas, int numDias)
{
    if (!std::isfinite(horas)) horas = 0;
    // The cap of 28 is 14 sessions of two hours, the longest pattern kept.
    const int w = static_cast<int>(std::clamp(std::trunc(horas), 0.0, 28.0));
    // When the hours fit one a day, each is its own session: 4 hours in 5 days give "1111". The
    // untruncated value is compared, so 5.5 hours in 5 days go on to the pairs and give "221".
    if (horas <= numDias) return std::string(std::min(w, 14), '1');
    // More hours than days are paired, with an odd one left at the end: 7 gives "2221". The
    // longest results, from 27 and 28 hours, both have 14 characters.
    std::string s(std::min(w / 2, 14), '2');
    if (w % 2) s += '1';
    return s;
}

bool LeeImportacion(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma, const Semana& semana,
                    Importacion& imp, std::string* error)
{
    // Starts from nothing, so rows of an earlier read cannot mix with the new ones.
    imp = {};
    if (SinFallo(error, [&] {
            Origen o = OrigenDe(rutina, qtemp, dirPrograma);
            // Goes before the reading, where an absent table is silently passed over; a wrong
            // folder would otherwise look like a successful read.
            o.CompruebaCarpeta();
            switch (rutina) {
            case Rutina::Gestion:
                Gestion(imp, o, semana);
                break;
            case Rutina::Grupos:
                Grupos(imp, o, semana);
                break;
            case Rutina::GestionV10:
                GestionV10(imp, o);
                break;
            }
            // Can only be judged after all the tables have reported their rows.
            o.CompruebaFilas();
        }))
        return true;
    // A failure may come with some tables already decoded; they are dropped so that a partial
    // import cannot be applied.
    imp = {};
    return false;
}

std::string CompruebaEscrituraImportacion(const Importacion& imp)
{
    // CONEX is the only table written outside the work folder, so without renumbered rows the
    // exchange folder need not be writable. An empty text means there is no objection.
    if (imp.NconConex.empty()) return "";
    return CompruebaEscrituraIntercambio(imp.Conex.parent_path());
}

bool AplicaImportacion(const Importacion& imp, const fs::path& dirPrograma, std::string* error)
{
    // Asked before any table is touched.
    if (const std::string m = CompruebaEscrituraImportacion(imp); !m.empty()) {
        if (error) *error = m;
        return false;
    }
    const bool hecho = SinFallo(error, [&] {
        // CONEX, renumbered, is the one exchange table an import writes.
        Reemplazos nuevas(dirPrograma, imp.Conex.empty() ? fs::path() : imp.Conex.parent_path(),
                          ObraTablas::Importacion);
        const Carpeta trabajo(dirPrograma, plat::Apertura::Trabajo);
        for (const TablaImportada& ti : imp.Tablas) {
            const fs::path destino = trabajo.Ruta(ti.Tabla);
            // Thrown before Confirma is reached, so a missing work table stops the whole set.
            if (!HayTabla(destino, ti.Tabla))
                throw Fallo{"No se encuentra la tabla de trabajo " + ti.Tabla + " (" +
                            RutaMostrable(destino) + ")."};
            Reescribe(nuevas, destino, destino, ti.Tabla, plat::Apertura::Trabajo, [&](plat::Tabla& t) {
                // The import replaces the table's contents; rows that were there are not merged.
                t.VaciaTabla();
                for (const auto& fila : ti.Filas) {
                    t.Anade();
                    for (const auto& [campo, valor] : fila)
                        if (plat::Campo* c = t.BuscaCampo(campo)) c->FijaTexto(valor);
                    t.Publica();
                }
            });
        }
        if (!imp.NconConex.empty()) {
            // Looked up by record because NconConex is in the order of the sorted texts, not of
            // the table.
            const std::map<int64_t, int> porRegistro(imp.NconConex.begin(), imp.NconConex.end());
            Reescribe(nuevas, imp.Conex, imp.Conex, "CONEX", plat::Apertura::Ajena, [&](plat::Tabla& t) {
                plat::Campo& ncon = t("NCON");
                for (t.Primero(); !t.Eof(); t.Siguiente()) {
                    // RecNo counts from 1.
                    auto it = porRegistro.find(t.NumRegistro() - 1);
                    // Rows beyond the last connection number are not in the map and keep their
                    // NCON.
                    if (it == porRegistro.end()) continue;
                    t.Edita();
                    ncon.FijaEntero(it->second);
                    t.Publica();
                }
            });
        }
        // Comes after all the tables have been rewritten; a throw in any of them skips it.
        nuevas.Confirma();
    });
    if (!hecho) return false;
    // The texts in memory change only after the tables are confirmed, so a failed import leaves
    // the language and presentation in use as they were. The indices were limited when Gestion
    // read them.
    for (const auto& [d, texto] : imp.Dias)
        CopiaCampo(IdiomaActual().NombresDias[d], texto.c_str());
    for (const TextoHoraImportado& h : imp.Horas) {
        TTextoHora& t = PresentacionActual().TextosHoras[h.Fila];
        if (h.ConTexto) CopiaCampo(t.Texto, h.Texto.c_str());
        // Only texts the source brought are set, and at most their first 10 characters are passed
        // on.
        if (h.ConInicio) FijaInicioTextoHora(t, h.Inicio.substr(0, 10));
        if (h.ConMinutos) FijaMinutosTextoHora(t, h.Minutos.substr(0, 10));
    }
    return true;
}

bool ReleeYAplicaImportacion(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma,
                             const Semana& semana, Importacion& imp, std::string* error)
{
    // A local of the whole function, so CONEX stays reserved through the second read and the
    // writing.
    plat::ReservaTablas conex;
    const auto retiene = [&](const fs::path& p) {
        // With no CONEX there is nothing to hold, and that counts as success.
        return p.empty() || SinFallo(error, [&] { conex.Reserva(p); });
    };
    // Reserved before reading again, so that the record numbers read are those of the table that
    // will be written.
    if (!retiene(imp.Conex)) return false;
    // Saved because LeeImportacion clears imp before filling it.
    const fs::path antes = imp.Conex;
    if (!LeeImportacion(rutina, qtemp, dirPrograma, semana, imp, error)) return false;
    // Found under another spelling since: that one is the table written.
    if (imp.Conex != antes && !retiene(imp.Conex)) return false;
    return AplicaImportacion(imp, dirPrograma, error);
}

} // namespace intercambio

} // namespace entorno
