// Moving students by hand between a course's types and its groups: a table
// of moves over the same working copies, each checked row by row.
#include "common/CursoTipos.h"
#include "organiser/Tipos.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::kCursoTipos;
using tvtest::TipoEn;

namespace {

// "tipos2:N" or "tipgrup2:N" -> "NALUM|GRUPO|TNCG|OPCION|subjects" (placed
// types' subjects as ASIG.DIV.CON), empty positions kept between others.
using Estado = std::map<std::string, std::string>;

// Adds the rows of one table to `e` without clearing it, so both tables can share one map. Rows
// are visited in order of N, and a repeated N would leave only the last row read.
void LeeTabla(const fs::path& dir, const char* tabla, Estado& e)
{
    plat::Tabla t(dir.string(), tabla);
    t.FijaIndice("N");
    t.Abre();
    // The fields present, not the table's name, decide the layout of the text: only a table with
    // DIV1 gets the group, the TNCG and the dotted subjects.
    const bool grupos = t.BuscaCampo("DIV1") != nullptr;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        std::string s = t("NALUM").ComoTexto() + "|";
        if (grupos) s += t("GRUPO").ComoTexto() + "|" + t("TNCG").ComoTexto() + "|";
        s += t("OPCION").ComoTexto() + "|";
        std::string asigs;
        for (int i = 1; i <= 20; ++i) {
            const std::string n = std::to_string(i);
            std::string a = t("ASIG" + n).ComoTexto();
            // A placed subject with neither division nor CON still gets its dots, as in "MAT..".
            // An empty position gets none, because a dot there would stop the trimming below.
            if (grupos && !a.empty()) a += "." + t("DIV" + n).ComoTexto() + "." + t("CON" + n).ComoTexto();
            // Each of the 20 positions adds its comma even when empty, so a gap shows: MAT,
            // nothing, LEN reads "MAT,,LEN".
            asigs += a + ",";
        }
        // Drops the empty positions at the end. Three subjects in the first three positions leave
        // 18 commas behind the last one, and a row without subjects ends as an empty text.
        while (!asigs.empty() && asigs.back() == ',')
            asigs.pop_back();
        // The table's name goes into the key because the same N may exist in both tables.
        e[std::string(tabla) + ":" + t("N").ComoTexto()] = s + asigs;
    }
}

// Both tables go into one map, so a single comparison also catches a change in a row or table that
// the move should have left alone.
Estado Lee(const fs::path& dir)
{
    Estado e;
    LeeTabla(dir, "tipos2", e);
    LeeTabla(dir, "tipgrup2", e);
    return e;
}

// The copies every move starts from: types 1 (ING), 2 and 3 (one block with
// FRA, 3 with option A) and 4 (nobody left); placed types in groups A, B, C.
void CreaCopias(const fs::path& dir)
{
    tvtest::CreaCursoTipos(dir);
    // The third argument is the number of students. Types 2 and 3 hold 4 + 6, hence the 10 offered
    // when their block is moved.
    AnadeFilas(dir, "tipos2",
               {TipoEn(kCursoTipos, 1, 12, {{"MAT", "", ""}, {"LEN", "", ""}, {"ING", "", ""}}),
                TipoEn(kCursoTipos, 2, 4, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "", ""}}),
                TipoEn(kCursoTipos, 3, 6, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "", ""}}, "", "A"),
                TipoEn(kCursoTipos, 4, 0, {{"MAT", "", ""}, {"LEN", "", ""}, {"REL", "", ""}})});
    // Row 10 has ING first and with a division, yet its students go back to type 1, which has ING
    // last: neither order nor division counts in the match. Row 12 lacks a third subject, so no
    // type equals it. Group C holds 6 + 4 = 10.
    AnadeFilas(dir, "tipgrup2",
               {TipoEn(kCursoTipos, 10, 3, {{"ING", "a", "x"}, {"MAT", "", ""}, {"LEN", "", ""}}, "B"),
                TipoEn(kCursoTipos, 11, 2, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "b", ""}}, "A"),
                TipoEn(kCursoTipos, 12, 2, {{"MAT", "", ""}, {"LEN", "", ""}}, "A"),
                TipoEn(kCursoTipos, 13, 6, {{"MAT", "", ""}, {"LEN", "", ""}, {"ING", "c", ""}}, "C"),
                TipoEn(kCursoTipos, 14, 4, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "", ""}}, "C", "A")});
}

// Chooses the call under test: Tipos runs TrasladaAGrupo, Grupos runs TrasladaATipos.
enum class Vista { Tipos, Grupos };

struct Caso
{
    const char* nombre;
    Vista vista;
    // With true the row N stands for its whole block or group, and any of its rows will do: 2 and
    // 3 both offer 10, as do 13 and 14. With false only that row is moved.
    SeleccionVista sel;
    std::optional<EleccionTraslado> respuesta; // none = Cancel
    // What the dialog is offered; an empty caption = no dialog at all.
    std::string titulo;
    // Compared only when a caption is expected; the cases without a dialog carry a 0 that nothing
    // reads.
    int maximo;
    bool mueve;
    Estado cambios; // rows that change, appear ("" = deleted)
    // The last N given out in each table after the move. The defaults equal the starting values,
    // so only cases that create rows state them: one new placed row gives 31, two give 32.
    int ultimoTipos = 20, ultimoTipGrup = 30;
};

} // namespace

TEST(Traslados, TablaDeMovimientos)
{
    // A type left without students stays with 0, while an emptied placed row is deleted. Whole
    // blocks and groups are used up row by row: 7 out of 4 + 6 take 4 from type 2 and 3 from type
    // 3, and 7 out of group C take 6 from row 13 and 1 from row 14.
    const std::vector<Caso> casos = {
        {"5 de 12 a B, con fila igual",
         Vista::Tipos,
         {false, 1},
         EleccionTraslado{5, "B"},
         "Trasladar SubTipo a Grupo",
         12,
         true,
         {{"tipos2:1", "7||MAT,LEN,ING"}, {"tipgrup2:10", "8|B|D1ESOB||ING.a.x,MAT..,LEN.."}}},
        {"5 de 12 a D, sin fila igual",
         Vista::Tipos,
         {false, 1},
         EleccionTraslado{5, "D"},
         "Trasladar SubTipo a Grupo",
         12,
         true,
         {{"tipos2:1", "7||MAT,LEN,ING"}, {"tipgrup2:31", "5|D|D1ESOD||MAT..,LEN..,ING.."}},
         20,
         31},
        {"sin grupo: TNCG es el curso",
         Vista::Tipos,
         {false, 1},
         EleccionTraslado{1, ""},
         "Trasladar SubTipo a Grupo",
         12,
         true,
         {{"tipos2:1", "11||MAT,LEN,ING"}, {"tipgrup2:31", "1||D1ESO||MAT..,LEN..,ING.."}},
         20,
         31},
        {"bloque de 4 + 6, se mueven 7",
         Vista::Tipos,
         {true, 3},
         EleccionTraslado{7, "D"},
         "Trasladar Tipo a Grupo",
         10,
         true,
         {{"tipos2:2", "0||MAT,LEN,FRA"},
          {"tipos2:3", "3|A|MAT,LEN,FRA"},
          {"tipgrup2:31", "4|D|D1ESOD||MAT..,LEN..,FRA.."},
          {"tipgrup2:32", "3|D|D1ESOD|A|MAT..,LEN..,FRA.."}},
         20,
         32},
        {"vuelven 2 de 2 con tipo igual",
         Vista::Grupos,
         {false, 11},
         EleccionTraslado{2, ""},
         "Trasladar grupo->tipos",
         2,
         true,
         {{"tipgrup2:11", ""}, {"tipos2:2", "6||MAT,LEN,FRA"}}},
        {"vuelven 2 de 2, subconjunto: tipo nuevo",
         Vista::Grupos,
         {false, 12},
         EleccionTraslado{2, ""},
         "Trasladar grupo->tipos",
         2,
         true,
         {{"tipgrup2:12", ""}, {"tipos2:21", "2||MAT,LEN"}},
         21},
        {"vuelve 1 de 3: la fila queda con 2",
         Vista::Grupos,
         {false, 10},
         EleccionTraslado{1, ""},
         "Trasladar grupo->tipos",
         3,
         true,
         {{"tipgrup2:10", "2|B|D1ESOB||ING.a.x,MAT..,LEN.."}, {"tipos2:1", "13||MAT,LEN,ING"}}},
        {"vuelve el grupo C entero",
         Vista::Grupos,
         {true, 14},
         EleccionTraslado{10, ""},
         "Trasladar Grupo a Tipos",
         10,
         true,
         {{"tipgrup2:13", ""},
          {"tipgrup2:14", ""},
          {"tipos2:1", "18||MAT,LEN,ING"},
          {"tipos2:3", "10|A|MAT,LEN,FRA"}}},
        {"parte del grupo C: la primera fila da sus 6",
         Vista::Grupos,
         {true, 13},
         EleccionTraslado{7, ""},
         "Trasladar Grupo a Tipos",
         10,
         true,
         {{"tipgrup2:13", ""},
          {"tipgrup2:14", "3|C|D1ESOC|A|MAT..,LEN..,FRA.."},
          {"tipos2:1", "18||MAT,LEN,ING"},
          {"tipos2:3", "7|A|MAT,LEN,FRA"}}},
        {"tipo con 0 alumnos",
         Vista::Tipos,
         {false, 4},
         EleccionTraslado{1, "A"},
         "Trasladar SubTipo a Grupo",
         0,
         false,
         {}},
        {"más de los ofrecidos",
         Vista::Grupos,
         {false, 11},
         EleccionTraslado{3, ""},
         "Trasladar grupo->tipos",
         2,
         false,
         {}},
        {"Cancelar a grupo", Vista::Tipos, {true, 2}, std::nullopt, "Trasladar Tipo a Grupo", 10, false, {}},
        {"Cancelar a tipos",
         Vista::Grupos,
         {true, 10},
         std::nullopt,
         "Trasladar Grupo a Tipos",
         3,
         false,
         {}},
        {"fila que no existe", Vista::Tipos, {false, 99}, EleccionTraslado{1, "A"}, "", 0, false, {}},
        {"fila de grupo que no existe", Vista::Grupos, {true, 99}, EleccionTraslado{1, ""}, "", 0, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case has its own folder, so no move reaches the next case.
        tvtest::CarpetaTemporal dir;
        CreaCopias(dir.Ruta());
        PasoTipos paso(kCursoTipos, dir.Ruta().string());
        // Both counters start above every N in the copies (4 and 14 at most), so new rows get the
        // known numbers 21 and 31 onwards.
        paso.UltimoNTipos = 20;
        paso.UltimoNTipGrup = 30;
        paso.ClasificaTipos();
        // Read after the classification, so that whatever it writes in the compared fields belongs
        // to the starting point and is not taken for an effect of the move.
        Estado esperado = Lee(dir.Ruta());
        for (const auto& [k, v] : c.cambios)
            if (v.empty())
                esperado.erase(k);
            else
                esperado[k] = v;

        // Plays the dialog: it keeps each offer and gives the case's answer, so a second question
        // would show up in the count below.
        std::vector<OfertaTraslado> ofertas;
        auto pregunta = [&](const OfertaTraslado& o) {
            ofertas.push_back(o);
            return c.respuesta;
        };
        const bool mueve = c.vista == Vista::Tipos ? paso.TrasladaAGrupo(c.sel, pregunta)
                                                   : paso.TrasladaATipos(c.sel, pregunta);
        EXPECT_EQ(c.mueve, mueve);
        if (c.titulo.empty()) {
            EXPECT_TRUE(ofertas.empty());
        } else {
            // ASSERT and not EXPECT, because the next lines index the first offer.
            ASSERT_EQ(1u, ofertas.size());
            EXPECT_EQ(c.titulo, ofertas[0].Titulo);
            EXPECT_EQ(c.maximo, ofertas[0].Maximo);
        }
        // Display texts are left out: the classification rewrites them.
        EXPECT_EQ(esperado, Lee(dir.Ruta()));
        // Joining an existing row, cancelling or being refused must not use up a number.
        EXPECT_EQ(c.ultimoTipos, paso.UltimoNTipos);
        EXPECT_EQ(c.ultimoTipGrup, paso.UltimoNTipGrup);
    }
}

TEST(Traslados, TextosDeLoQueSeMueve)
{
    tvtest::CarpetaTemporal dir;
    CreaCopias(dir.Ruta());
    PasoTipos paso(kCursoTipos, dir.Ruta().string());
    paso.ClasificaTipos();
    std::string texto;
    // The return type is written out because a lambda returning just nullopt would not be deduced
    // as an optional. Every answer is Cancel, so the four calls work on the same unmoved copies.
    auto pregunta = [&](const OfertaTraslado& o) -> std::optional<EleccionTraslado> {
        texto = o.Texto;
        return std::nullopt;
    };
    paso.TrasladaAGrupo({true, 2}, pregunta);
    // The block's counted subjects; the common ones are hidden.
    EXPECT_EQ("           --FRA", texto);
    // A single row also shows its option, here A from type 3.
    paso.TrasladaAGrupo({false, 3}, pregunta);
    EXPECT_EQ("SubTp: Op:A Rep:NO--FRA", texto);
    // For a whole group the text is just its letter, found through row 13.
    paso.TrasladaATipos({true, 13}, pregunta);
    EXPECT_EQ("Grupo: C", texto);
    // Row 10 has no option, so the place after "Op:" stays blank; ING shows its division and CON
    // as ".a:x".
    paso.TrasladaATipos({false, 10}, pregunta);
    EXPECT_EQ("Op:  Rep:NO--ING .a:x ", texto);
}

// The number must lie between 1 and the maximum, both included, so a maximum of 0 admits none. The
// group must be one ASCII letter of either case or a digit. An empty one gets a result of its own,
// since the move itself accepts having no group.
TEST(Traslados, ComprobacionDelDialogo)
{
    struct
    {
        int numero, maximo;
        // When false the group is not looked at: "AB" passes in the last case.
        bool conGrupo;
        std::string grupo;
        ComprobacionTraslado esperado;
    } casos[] = {
        {0, 5, true, "A", ComprobacionTraslado::NumeroIncorrecto},
        {6, 5, true, "A", ComprobacionTraslado::NumeroIncorrecto},
        {1, 0, false, "", ComprobacionTraslado::NumeroIncorrecto},
        {5, 5, true, "A", ComprobacionTraslado::Bien},
        {1, 5, true, "7", ComprobacionTraslado::Bien},
        {1, 5, true, "z", ComprobacionTraslado::Bien},
        {1, 5, true, "", ComprobacionTraslado::SinGrupo},
        {1, 5, true, "AB", ComprobacionTraslado::GrupoIncorrecto},
        {1, 5, true, "-", ComprobacionTraslado::GrupoIncorrecto},
        {1, 5, true, " ", ComprobacionTraslado::GrupoIncorrecto},
        {1, 5, true, "\xD1", ComprobacionTraslado::GrupoIncorrecto},
        {2, 5, false, "AB", ComprobacionTraslado::Bien},
    };
    // The cases have no names, so a failure prints the inputs instead.
    for (const auto& c : casos)
        EXPECT_EQ(c.esperado, CompruebaTraslado(c.numero, c.maximo, c.conGrupo, c.grupo))
            << c.numero << "/" << c.maximo << " '" << c.grupo << "'";
}
