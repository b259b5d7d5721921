// The student listings' rules: the title, the subjects column, the row
// filter and the students each report reads, as tables of cases.
#include "organiser/Listados.h"

#include "common/CarpetaGrupos.h"

#include <gtest/gtest.h>

using namespace organizador;

namespace {

// Each pair is a subject and its division, stored in the slot of its position, so a pair with an
// empty subject leaves a gap in that slot. The column cases rely on this.
AlumnoListado Alumno(std::string grupo, std::vector<std::pair<std::string, std::string>> asigDiv)
{
    AlumnoListado a;
    a.Grupo = std::move(grupo);
    for (size_t i = 0; i < asigDiv.size(); ++i) {
        a.Asig[i] = asigDiv[i].first;
        a.Div[i] = asigDiv[i].second;
    }
    return a;
}

// The braces fill OpcionesListado by position, so the parameters must keep the order of its
// fields: group, subject, division, and whether the subjects are shown.
OpcionesListado Opciones(std::string g, std::string a, std::string d, bool mostrar = true)
{
    return {std::move(g), std::move(a), std::move(d), mostrar};
}

} // namespace

// The group and the subject each add their own phrase, and the division appears only behind a
// subject: "2" alone gives the plain title. The quote in B' comes out unchanged. The expected text
// holds the accented letter as the single byte F3.
TEST(Listados, Titulo)
{
    const std::pair<OpcionesListado, std::string> casos[] = {
        {Opciones("", "", ""), "Listado de alumnos de DESO1"},
        {Opciones("A", "MAT", "2"),
         "Listado de alumnos de DESO1 del grupo A con la asignatura MAT divisi\xF3n 2"},
        {Opciones("", "", "2"), "Listado de alumnos de DESO1"},
        {Opciones("", "MAT", ""), "Listado de alumnos de DESO1 con la asignatura MAT"},
        {Opciones("B'", "", ""), "Listado de alumnos de DESO1 del grupo B'"},
    };
    for (const auto& [o, titulo] : casos)
        EXPECT_EQ(titulo, TituloListado("DESO1", o));
}

TEST(Listados, ColumnaDeAsignaturas)
{
    // Twenty names of 4 characters and 19 separators of 2 make 80 + 38 = 118. The cut at 100 falls
    // after 16 names with their separators (96) and the 4 characters of AS26, so here no name is
    // split.
    AlumnoListado veinte;
    for (int i = 0; i < 20; ++i)
        veinte.Asig[static_cast<size_t>(i)] = "AS" + std::to_string(10 + i);
    const std::string todas = AsignaturasListado(veinte, true);
    EXPECT_EQ(100u, todas.size()); // 118 characters cut at 100
    EXPECT_EQ("AS10, AS11, ", todas.substr(0, 12));

    // Only the first slot is written even when empty, which is why {"", "FIS"} gives ", FIS".
    // Later empty slots are skipped along with their separator, as in "MAT, ING". With the flag
    // off the column is empty whatever the student takes.
    const std::tuple<AlumnoListado, bool, std::string> casos[] = {
        {Alumno("A", {{"MAT", ""}, {"LEN", ""}}), true, "MAT, LEN"},
        {Alumno("A", {{"", ""}, {"FIS", ""}}), true, ", FIS"},
        {Alumno("A", {{"MAT", ""}, {"", ""}, {"ING", ""}}), true, "MAT, ING"},
        {Alumno("A", {{"MAT", ""}, {"LEN", ""}}), false, ""},
        {Alumno("A", {}), true, ""},
    };
    for (const auto& [a, mostrar, texto] : casos)
        EXPECT_EQ(texto, AsignaturasListado(a, mostrar));
}

TEST(Listados, FiltroDeFilas)
{
    // The three students differ in what the filter looks at: a has MAT in division 2, b has it in
    // division 1, and sinGrupo has division 2 but no group.
    const AlumnoListado a = Alumno("A", {{"LEN", "1"}, {"MAT", "2"}, {"ING", ""}});
    const AlumnoListado b = Alumno("B", {{"MAT", "1"}});
    const AlumnoListado sinGrupo = Alumno("", {{"MAT", "2"}});
    // After the options come the expected answers for a, b and sinGrupo. The division must match
    // in the subject's own slot: ING with "1" rejects a, whose ING has no division, although its
    // LEN is in division 1.
    const std::tuple<OpcionesListado, bool, bool, bool> casos[] = {
        {Opciones("", "", ""), true, true, true},
        {Opciones("A", "", ""), true, false, false},
        {Opciones("a", "", ""), false, false, false}, // the whole text, case included
        {Opciones("", "MAT", ""), true, true, true},
        {Opciones("", "MAT", "2"), true, false, true},
        {Opciones("A", "MAT", "2"), true, false, false},
        {Opciones("", "", "2"), true, true, true}, // a division alone is ignored
        {Opciones("", "ING", "1"), false, false, false},
        {Opciones("", "mat", ""), false, false, false},
    };
    for (const auto& [o, enA, enB, enSinGrupo] : casos) {
        // The title identifies the failing case in the output. It leaves out a division given
        // without a subject, so that case reads like the one with no options.
        SCOPED_TRACE(TituloListado("", o));
        EXPECT_EQ(enA, FilaListada(a, o));
        EXPECT_EQ(enB, FilaListada(b, o));
        EXPECT_EQ(enSinGrupo, FilaListada(sinGrupo, o));
    }
}

// The last argument of AlumnosListado picks the reading: true orders by group and then name and
// keeps only the chosen group, false orders by name alone. In both, Otro stays out because its TNC
// is D, and Ana is read although ANULAR is set.
TEST(Listados, AlumnosDeCadaInforme)
{
    tvtest::CarpetaTemporal dir;
    tvtest::CreaCarpetaActual(dir.Ruta());
    tvtest::AnadeFilas(dir.Ruta(), "alum",
                       {{{"NOMBRE", "Zoe"}, {"GRUPO", "A"}, {"TNC", "C"}, {"ASIG1", "MAT"}, {"DIV1", "1"}},
                        {{"NOMBRE", "Ana"}, {"GRUPO", "B"}, {"TNC", "C"}, {"ANULAR", "T"}},
                        {{"NOMBRE", "Luis"}, {"GRUPO", "A"}, {"TNC", "C"}},
                        {{"NOMBRE", "Eva"}, {"GRUPO", ""}, {"TNC", "C"}},
                        {{"NOMBRE", "Otro"}, {"GRUPO", "A"}, {"TNC", "D"}}});
    // Joins the students as "group:name " so that one comparison checks both who is read and in
    // what order.
    auto nombres = [](const std::vector<AlumnoListado>& v) {
        std::string s;
        for (const AlumnoListado& a : v)
            s += a.Grupo + ":" + a.Nombre + " ";
        return s;
    };
    const std::string bd = dir.Ruta().string();
    EXPECT_EQ(":Eva A:Luis A:Zoe B:Ana ", nombres(AlumnosListado(bd, "C", Opciones("", "", ""), true)));
    EXPECT_EQ("A:Luis A:Zoe ", nombres(AlumnosListado(bd, "C", Opciones("A", "", ""), true)));
    // The single list reads the whole course by name; the group acts in the row filter.
    EXPECT_EQ("B:Ana :Eva A:Luis A:Zoe ", nombres(AlumnosListado(bd, "C", Opciones("A", "", ""), false)));
    // By name the order is Ana, Eva, Luis, Zoe, so v[0] is the row with ANULAR and v[3] the one
    // with ASIG1 and DIV1, which land in slot 0.
    const auto v = AlumnosListado(bd, "C", Opciones("", "", ""), false);
    EXPECT_TRUE(v[0].Anular);
    EXPECT_EQ("MAT", v[3].Asig[0]);
    EXPECT_EQ("1", v[3].Div[0]);
    EXPECT_TRUE(AlumnosListado(bd, "X", Opciones("", "", ""), true).empty());
    plat::OlvidaIndicesRegistrados();
}

TEST(Listados, LosNombresVanEnOrdenCastellanoEnCadaListado)
{
    tvtest::CarpetaTemporal dir;
    tvtest::CreaCarpetaActual(dir.Ruta());
    // Windows-1252: Á C1, Í CD, Ó D3, ñ F1, í ED.
    std::vector<tvtest::Fila> filas;
    // The literals are split after \xED and \xF1 because a hex escape takes every hex digit that
    // follows, and the "a" would be read as part of it. The other escapes are followed by letters
    // that are not hex digits.
    for (const char* n : {"Sof\xED"
                          "a",
                          "\xD3scar",
                          "Bego\xF1"
                          "a",
                          "\xCD\xF1igo", "\xC1ngela"})
        filas.push_back({{"NOMBRE", n}, {"GRUPO", "A"}, {"TNC", "C"}});
    tvtest::AnadeFilas(dir.Ruta(), "alum", filas);
    const std::string esperado = "\xC1ngela Bego\xF1"
                                 "a \xCD\xF1igo \xD3scar Sof\xED"
                                 "a ";
    // All the students are in group A, so ordering by group first must give the same list as
    // ordering by name alone.
    for (const bool porGrupos : {true, false}) {
        std::string s;
        for (const AlumnoListado& a :
             AlumnosListado(dir.Ruta().string(), "C", Opciones("", "", ""), porGrupos))
            s += a.Nombre + " ";
        EXPECT_EQ(esperado, s) << (porGrupos ? "separando grupos" : "en una lista");
    }
    plat::OlvidaIndicesRegistrados();
}
