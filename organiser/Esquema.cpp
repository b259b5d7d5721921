/*
 * Describes the tables of a data folder once, as a list of fields and index tags, and makes the
 * files from that description. The list is built on first use and shared: lookups hand out
 * pointers into it, index registration walks it, and CreaTablas creates tables in its order.
 * Creation registers the tags first, then decides which tables are needed, and only then deletes
 * and writes files. Stored tables that already exist are left alone, while working tables are
 * replaced by empty ones.
 */
#include "organiser/Esquema.h"

#include "platform/Archivos.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace organizador {
namespace {

using plat::DefCampo;
using plat::DefIndice;
using plat::TipoCampo;

// One helper per field type keeps the table lists below short. Only C takes a width; the others
// pass 0.
DefCampo P(std::string n)
{
    return {std::move(n), TipoCampo::EnteroCorto, 0};
}
DefCampo C(std::string n, int ancho)
{
    return {std::move(n), TipoCampo::Caracter, ancho};
}
DefCampo L(std::string n)
{
    return {std::move(n), TipoCampo::Logico, 0};
}
DefCampo F(std::string n)
{
    return {std::move(n), TipoCampo::Flotante, 0};
}
DefCampo M(std::string n)
{
    return {std::move(n), TipoCampo::Memo, 0};
}

// Every tag orders the field of its name; "-" before a name marks it descending.
std::vector<DefIndice> Tags(std::initializer_list<std::string_view> nombres)
{
    std::vector<DefIndice> v;
    for (std::string_view n : nombres) {
        // "-NALUM" becomes a tag named NALUM with the descending option, so callers select it
        // without the sign. The emptiness test guards the access to the first character.
        const bool desc = !n.empty() && n[0] == '-';
        if (desc) n.remove_prefix(1);
        v.push_back({std::string(n), "", desc ? plat::IxDescendente : plat::IxNinguna});
    }
    return v;
}

void NumeradosDe(std::vector<DefCampo>& v, const char* raiz, int desde, int hasta)
{
    // Both ends are included: "NMAXAL" from 1 to 30 appends thirty fields, NMAXAL1 to NMAXAL30,
    // after those already in the list.
    for (int i = desde; i <= hasta; ++i)
        v.push_back(P(raiz + std::to_string(i)));
}

void AsignaturasSolas(std::vector<DefCampo>& v)
{
    for (int i = 1; i <= 20; ++i)
        v.push_back(C("ASIG" + std::to_string(i), 4));
}

std::vector<TablaEsquema> Construye()
{
    // Key widths must add up across tables: TNC is 9 because TURNO, NIVEL and CURSO take 1 + 5 +
    // 3. TNCG is 11, leaving 2 for the group, and TNCCON is 12, leaving 3 for CON. Widening one
    // part means widening each key built from it.
    std::vector<TablaEsquema> v;
    v.push_back({"NomAsg", {P("N"), C("ABREV", 4), C("ABREV8", 8), C("NOMBRE", 40)}, Tags({"N", "ABREV"})});
    {
        TablaEsquema t{"cursos",
                       {P("N"), C("ABREV", 3), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("TNC", 9),
                        P("NGRUP"), P("MAXALUM")},
                       Tags({"N", "TNC", "ABREV"})};
        NumeradosDe(t.Campos, "NMAXAL", 1, 30);
        v.push_back(std::move(t));
    }
    v.push_back({"grupos",
                 {P("N"), C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1),
                  C("TNC", 9), C("TNCG", 11)},
                 Tags({"N", "TNC", "TNCG"})});
    v.push_back({"prof", {P("N"), C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)}, Tags({"N", "ABREV"})});
    v.push_back({"aulas", {P("N"), C("ABREV", 4), C("NOMBRE", 40), C("EDIFICIO", 1)}, Tags({"N", "ABREV"})});
    {
        TablaEsquema t{"asigcur",
                       {P("N"), C("TNC", 9), C("ASIG", 4), F("HORAS"), L("CUENTA"), L("MOSTRAR"),
                        P("CONTADOR"), P("NDIV"), P("MAXALUM"), P("NPROF"), P("BLOPT"), P("NASALUM"),
                        P("TIPO")},
                       Tags({"N", "TNC", "ASIG", "-CONTADOR"})};
        // One limit column per possible group; the count must stay in step with kMaxGruposCurso,
        // which bounds NGRUP in the course editor.
        NumeradosDe(t.Campos, "NMAXAL", 1, 30);
        v.push_back(std::move(t));
    }
    {
        TablaEsquema t{"alum",
                       {P("N"), C("EXPED", 20), C("NOMBRE", 50), C("GRUPO", 2), C("TNC", 9), C("OPCION", 1),
                        L("REPITE"), L("ANULAR")},
                       Tags({"N", "EXPED", "NOMBRE", "TNC"})};
        // Each subject slot is followed by its division, giving ASIG1, DIV1, ASIG2, DIV2 and so
        // on. The editors reach the slots by these built names, with the same bound of 20.
        for (int i = 1; i <= 20; ++i) {
            t.Campos.push_back(C("ASIG" + std::to_string(i), 4));
            t.Campos.push_back(C("DIV" + std::to_string(i), 1));
        }
        v.push_back(std::move(t));
    }
    {
        TablaEsquema t{"tipos",
                       {P("N"), P("NALUM"), C("TNC", 9), C("OPCION", 1), L("REPITE")},
                       Tags({"N", "TNC", "-NALUM"})};
        AsignaturasSolas(t.Campos);
        v.push_back(std::move(t));
    }
    {
        // The four subject lists are stored at the dBase limit of 254; the
        // texts put there stay shorter.
        TablaEsquema t{"tipos2",
                       {P("N"), P("NALUM"), C("TNC", 9), C("OPCION", 1), L("REPITE"), C("ASIGS", 256),
                        C("ASIGSCOL", 256), C("ASIGSCU", 256), C("ASIGSCUCOL", 256), L("SELEC")},
                       Tags({"N", "TNC", "-NALUM"}),
                       true};
        AsignaturasSolas(t.Campos);
        v.push_back(std::move(t));
    }
    // The stored and the working table share this layout, so a field added here reaches both. The
    // flags add the memo fields, placed ahead of the slots, and mark the table to be remade on
    // each CreaTablas.
    auto tipgrup = [](const char* nombre, bool memos, bool trabajo) {
        TablaEsquema t{
            nombre,
            {P("N"), P("NALUM"), C("TNC", 9), C("TNCG", 11), C("GRUPO", 2), C("OPCION", 1), L("REPITE")},
            Tags({"N", "TNC", "TNCG", "-NALUM"}),
            trabajo};
        if (memos)
            for (const char* m : {"ASIGSDCM", "ASIGSDCM1", "ASIGSDCM2", "ASIGSDCM3"})
                t.Campos.push_back(M(m));
        for (int i = 1; i <= 20; ++i) {
            t.Campos.push_back(C("ASIG" + std::to_string(i), 4));
            t.Campos.push_back(C("DIV" + std::to_string(i), 1));
            t.Campos.push_back(C("CON" + std::to_string(i), 3));
        }
        return t;
    };
    v.push_back(tipgrup("tipgrup", false, false));
    v.push_back(tipgrup("tipgrup2", true, true));
    v.push_back({"conex",
                 {C("TNC", 9), C("TNCCON", 12), C("CON", 3), C("GRUPO", 2), C("ASIGDIV", 6), P("NALUM1"),
                  P("NALUM2"), P("NCON")},
                 Tags({"TNC", "TNCCON"}),
                 true});
    return v;
}

} // namespace

const std::vector<TablaEsquema>& EsquemaGrupos()
{
    // Built on the first call and kept until the program ends, so pointers to its elements stay
    // valid as long as nobody changes the list.
    static const std::vector<TablaEsquema> esquema = Construye();
    return esquema;
}

const TablaEsquema* BuscaTablaEsquema(std::string_view nombre)
{
    // The case-blind comparison lets both "NomAsg" and the file stem "nomasg" find the same entry.
    for (const TablaEsquema& t : EsquemaGrupos())
        if (plat::IgualesSinCaso(t.Nombre, nombre)) return &t;
    return nullptr;
}

std::string RaizArchivo(const TablaEsquema& t)
{
    return plat::MinusculasAscii(t.Nombre);
}

std::vector<plat::DefIndice> TagsAlumEnUso()
{
    return Tags({"GRUPO", "OPCION"});
}

void RegistraIndicesGrupos()
{
    for (const TablaEsquema& t : EsquemaGrupos())
        plat::RegistraIndices(t.Nombre, t.Tags);
}

void RegistraTagsAlumEnUso()
{
    // Works on a copy, so the shared schema keeps its four tags for `alum` while six are
    // registered: N, EXPED, NOMBRE, TNC, GRUPO and OPCION. The lookup cannot give null here,
    // because Construye puts `alum` in the list.
    std::vector<plat::DefIndice> tags = BuscaTablaEsquema("alum")->Tags;
    for (plat::DefIndice& d : TagsAlumEnUso())
        tags.push_back(std::move(d));
    plat::RegistraIndices("alum", std::move(tags));
}

void CreaTablas(std::string_view baseDatos)
{
    const std::filesystem::path carpeta = plat::CarpetaBaseDatos(baseDatos);
    // The tags must be known by name before a table is opened, including the existing tables that
    // the loop below skips.
    RegistraIndicesGrupos();
    // Every table looked at before any is made: a look that fails (the disk,
    // too many files open) is no missing table, and stops the whole before a
    // course's table is made again empty over its rows.
    std::vector<std::pair<const TablaEsquema*, std::filesystem::path>> nuevas;
    for (const TablaEsquema& t : EsquemaGrupos()) {
        const std::filesystem::path dbf = plat::BuscaEnCarpeta(carpeta, RaizArchivo(t) + ".dbf");
        // A work table is made afresh; a course's own table stays, and what
        // its set left without it (a memo, an index) goes.
        if (!t.DeTrabajo && plat::ExisteArchivo(dbf)) continue;
        // Keeping only the address is enough, since the schema list outlives this call.
        nuevas.emplace_back(&t, dbf);
    }
    for (const auto& [t, dbf] : nuevas) {
        // Leftovers go before the new table is written, so an old memo file cannot be paired with
        // it. If this or the creation throws, the tables later in the list are not touched.
        plat::BorraArchivosDeTabla(dbf);
        plat::Tabla tabla(std::string(baseDatos), RaizArchivo(*t));
        tabla.DefCampos() = t->Campos;
        tabla.DefIndices() = t->Tags;
        tabla.CreaTabla();
    }
}

} // namespace organizador
