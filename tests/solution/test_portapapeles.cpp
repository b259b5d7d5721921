// The clipboard text of the timetable views over a small hand-built
// timetable: whole strings, so every tab and line break is checked.
#include "common/EscuelaCompleta.h"
#include "common/HorarioDibujo.h"
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "solution/Portapapeles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace solucion;
using namespace modelo;
using namespace impresion;

namespace {

using tvtest::HorarioDibujo;

// Five teachers with an empty record between the second and the third; P1
// teaches MAT to 1A on Monday's first hour and has a free text on
// Wednesday's second; the others teach one session each.
class Portapapeles : public ::testing::Test
{
  protected:
    // Rebuilds the school and the cell layout from scratch. A test that calls it again must add
    // its classes and change f afterwards, since the record numbers and f are set anew here.
    void Prepara(int medias = 0)
    {
        h.Prepara(5, 3, medias);
        p1 = HorarioDibujo::Profe("P1", "Ana Ruiz");
        p2 = HorarioDibujo::Profe("P2", "Luis Gil");
        const int vacio = HorarioDibujo::Profe("PV");
        // The record keeps its place once emptied, so counting from 1 the records run P1, P2,
        // empty, P3, P4, P5: P3 is the third teacher in use but the fourth record.
        Escuela().Profes[vacio].Id = VACIO;
        p3 = HorarioDibujo::Profe("P3", "Eva Sanz");
        p4 = HorarioDibujo::Profe("P4", "Jon Vidal");
        p5 = HorarioDibujo::Profe("P5", "Sara Mu\xF1oz");
        g1a = HorarioDibujo::Grupo("1A", "A");
        g1b = HorarioDibujo::Grupo("1B", "B");
        a1 = HorarioDibujo::Aula("A1");
        mat = HorarioDibujo::Asignatura("MAT");
        len = HorarioDibujo::Asignatura("LEN");
        ConfigCeldaPorDefecto(f);
        // The default items are wiped so that a cell holds just the two set below and the expected
        // strings stay short.
        std::memset(f.Items, 0, sizeof f.Items);
        CopiaCampo(f.Items[0], "As4");
        CopiaCampo(f.Items[1], "Gr");
        f.NumLineas = 1;
        // Hours count from 1 and both ends are included: 1 to 2 shows two of the three hours.
        f.HoraDesde = 1;
        f.HoraHasta = 2;
        f.AcumularGrupos = 0;
    }
    void PonClases()
    {
        HorarioDibujo::Pon(h.Anillo(HorarioDibujo::Linea(mat, g1a, p1, a1), 1), 0, 0);
        // Teacher, day and hour, the last two from 0: {p4, 3, 1} is Thursday's second hour.
        const int celdas[][3] = {{p2, 1, 0}, {p3, 1, 1}, {p4, 3, 1}, {p5, 4, 0}};
        for (const auto& c : celdas)
            HorarioDibujo::Pon(h.Anillo(HorarioDibujo::Linea(len, g1b, c[0], a1), 1), c[1], c[2]);
        // Here the second number counts half hours within the day, so 2 is the start of the second
        // hour, where Pon above would take 1.
        HorarioDibujo::TextoLibre(2, 2, p1, VACIO, VACIO, {"Guardia", "Patio"});
    }
    void SetUp() override
    {
        Prepara();
        PonClases();
    }
    // The number of periods is worked out from f at the time of the call, so a test changes
    // HoraDesde or HoraHasta before calling it. The layout itself is passed by pointer and f must
    // outlive the state.
    TEstadoVista Vista(int vista, int entidad = 0)
    {
        TEstadoVista e;
        e.Vista = vista;
        e.Entidades = TTipoEntidades::Profes;
        e.Entidad = entidad;
        e.PeriodosVista = f.HoraHasta - f.HoraDesde + 1;
        e.Formato = &f;
        return e;
    }
    // Leaves out the QINICIO and QFIN lines; the other options keep their defaults.
    static TOpcionesClip Sin()
    {
        TOpcionesClip o;
        o.Marcas = false;
        return o;
    }
    // The abbreviations of the timetables a single-view copy with identifier lines holds.
    static std::vector<std::string> Identificados(const std::string& texto)
    {
        // A line counts as an identifier when it starts with P, which holds while the teachers'
        // abbreviations do and no Monday cell starts with that letter. Each line must end in a
        // line break, the last one included, as the next start is fin + 1.
        std::vector<std::string> v;
        size_t i = 0;
        while (i < texto.size()) {
            const size_t fin = texto.find('\n', i);
            const std::string linea = texto.substr(i, fin - i);
            if (!linea.empty() && linea[0] == 'P') v.push_back(linea.substr(0, linea.find('\t')));
            i = fin + 1;
        }
        return v;
    }

    HorarioDibujo h;
    TFormatoCelda f{};
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, g1a = 0, g1b = 0, a1 = 0, mat = 0, len = 0;
};

TEST_F(Portapapeles, LaSemanaDeUnProfesorConMarcadoresIdentificadorYAmbasCabeceras)
{
    TOpcionesClip o;
    o.SoloActual = true;
    o.Marcas = o.Ident = o.Dias = o.Horas = true;
    // The marker, identifier and closing lines have four tabs, enough for five day columns; the
    // heading and hour lines have a fifth for the hour column. With one line a cell, the free text
    // shows only Guardia.
    EXPECT_EQ(TextoHorariosPortapapeles(Vista(1, p1), o), "QINICIO\t\t\t\t\n"
                                                          "P1\t\t\t\t\n"
                                                          "\tLunes\tMartes\tMiercoles\tJueves\tViernes\n"
                                                          "1\tMAT  1A  \t\t\t\t\n"
                                                          "2\t\t\tGuardia\t\t\n"
                                                          "QFIN\t\t\t\t\n"
                                                          "\t\t\t\t\n");
    // Two lines a cell: the free text's second line, nothing more of the session.
    f.NumLineas = 2;
    o.Marcas = o.Ident = o.Dias = false;
    // Horas is still on, but the hour number goes only on the first line of each hour; the second
    // starts with an empty column.
    EXPECT_EQ(TextoHorariosPortapapeles(Vista(1, p1), o), "1\tMAT  1A  \t\t\t\t\n"
                                                          "\t\t\t\t\t\n"
                                                          "2\t\t\tGuardia\t\t\n"
                                                          "\t\t\tPatio\t\t\n"
                                                          "\t\t\t\t\n");
}

TEST_F(Portapapeles, SinEntidadActualNoSeCopiaNada)
{
    // Without a current entity the text is wholly empty, without even the closing line that a
    // filter matching nobody leaves.
    EXPECT_EQ(TextoHorariosPortapapeles(Vista(1, -1), TOpcionesClip{}), "");
    EXPECT_EQ(TextoCuadroPortapapeles(Vista(4, -1), TOpcionesClip{}), "");
}

TEST_F(Portapapeles, LaListaNombraHorariosEntreComas)
{
    TOpcionesClip o = Sin();
    o.Ident = true;
    o.Lista = ListaAbreviaturas("P1,P3");
    EXPECT_EQ(Identificados(TextoHorariosPortapapeles(Vista(1), o)), (std::vector<std::string>{"P1", "P3"}));
    o.Lista = ListaAbreviaturas("P1, P3");
    // The blank after the comma stays part of the abbreviation, so " P3" matches no teacher.
    EXPECT_EQ(Identificados(TextoHorariosPortapapeles(Vista(1), o)), (std::vector<std::string>{"P1"}));
    // Only the current one; nothing passing leaves the closing line.
    o.Lista.clear();
    o.SoloActual = true;
    EXPECT_EQ(Identificados(TextoHorariosPortapapeles(Vista(1, p4), o)), (std::vector<std::string>{"P4"}));
    o.Lista = ListaAbreviaturas("P2");
    // The list and the current entity must both pass: P4 is current but only P2 is listed.
    EXPECT_EQ(TextoHorariosPortapapeles(Vista(1, p4), o), "\t\t\t\t\n");
}

TEST_F(Portapapeles, ElRangoCuentaRegistrosNoVaciosEnVistasSolasYTodosEnVistasEnteras)
{
    TOpcionesClip o = Sin();
    o.Ident = true;
    o.Desde = 3;
    o.Hasta = 5;
    EXPECT_EQ(Identificados(TextoHorariosPortapapeles(Vista(1), o)),
              (std::vector<std::string>{"P3", "P4", "P5"}));
    // The empty record is number 3 of the whole view: P3 is 4, P4 is 5.
    f.HoraHasta = 1;
    // P3 and P4 teach in the second hour, which is now out of view, so each row is the name, a tab
    // and five empty cells each closed by its own tab.
    EXPECT_EQ(TextoCuadroPortapapeles(Vista(4), o), "Eva Sanz\t\t\t\t\t\t\n"
                                                    "Jon Vidal\t\t\t\t\t\t\n");
    // A range needs both ends.
    o.Desde = 0;
    EXPECT_EQ(Identificados(TextoHorariosPortapapeles(Vista(1), o)).size(), 5u);
}

TEST_F(Portapapeles, ElDepartamentoFiltraProfesoresSinMirarMayusculas)
{
    CopiaCampo(Escuela().Profes[p2].Texto2, "M\xFAsica");
    // The accented letter differs in case too (FA against DA), so folding plain ASCII letters
    // would not match it; the trailing blanks must not count either.
    CopiaCampo(Escuela().Profes[p4].Texto2, "m\xDASICA  ");
    TOpcionesClip o = Sin();
    o.Ident = true;
    o.Depart = "M\xDAsica";
    EXPECT_EQ(Identificados(TextoHorariosPortapapeles(Vista(1), o)), (std::vector<std::string>{"P2", "P4"}));
}

TEST_F(Portapapeles, UnaVistaEnteraConAmbasCabecerasYNombres)
{
    TOpcionesClip o = Sin();
    o.Dias = o.Horas = true;
    o.Lista = ListaAbreviaturas("P1,P5");
    // Each day name spans its two hours, hence the empty column after it. Guardia is cell 2 * 2 +
    // 1 = 5 of the row counting from 0, five tabs after MAT in cell 0.
    EXPECT_EQ(TextoCuadroPortapapeles(Vista(4), o), "\tLunes\t\tMartes\t\tMiercoles\t\tJueves\t\tViernes\t\n"
                                                    "\t1\t2\t1\t2\t1\t2\t1\t2\t1\t2\n"
                                                    "Ana Ruiz\tMAT  1A  \t\t\t\t\tGuardia\t\t\t\t\t\n"
                                                    "Sara Mu\xF1oz\t\t\t\t\t\t\t\t\tLEN  1B  \t\t\n");
    // Nothing passing leaves the headings.
    o.Lista = ListaAbreviaturas("ZZ");
    // Unlike the single views, the whole view adds no closing line.
    EXPECT_EQ(TextoCuadroPortapapeles(Vista(4), o), "\tLunes\t\tMartes\t\tMiercoles\t\tJueves\t\tViernes\t\n"
                                                    "\t1\t2\t1\t2\t1\t2\t1\t2\t1\t2\n");
}

TEST_F(Portapapeles, ElModoMediaHoraParteLasLineasDeUnaHora)
{
    // This also drops the classes placed by SetUp, so Monday's first half hour is empty below.
    Prepara(1);
    HorarioDibujo::Pon(h.Anillo(HorarioDibujo::Linea(mat, g1a, p1, a1), 1), 0, 0, 1);
    f.NumLineas = 2;
    f.HoraHasta = 1;
    TOpcionesClip o = Sin();
    o.Horas = true;
    o.SoloActual = true;
    // Two lines for the hour give one to each half. Both carry the hour number 1, and the class
    // appears only in the second.
    EXPECT_EQ(TextoHorariosPortapapeles(Vista(1, p1), o), "1\t\t\t\t\t\n"
                                                          "1\tMAT  1A  \t\t\t\t\n"
                                                          "\t\t\t\t\n");
    f.NumLineas = 3; // two lines for the first half, one for the second
    EXPECT_EQ(TextoHorariosPortapapeles(Vista(1, p1), o), "1\t\t\t\t\t\n"
                                                          "\t\t\t\t\t\n"
                                                          "1\tMAT  1A  \t\t\t\t\n"
                                                          "\t\t\t\t\n");
}

TEST_F(Portapapeles, LasLineasDeCeldaSiguenLosMiembrosDeAnilloDeLaEntidad)
{
    // P1 teaches MAT to 1A and LEN to 1B at once on Thursday's first hour.
    const int s =
        h.Anillo(HorarioDibujo::Linea(mat, g1a, p1, a1, 20), 1, {HorarioDibujo::Linea(len, g1b, p1, a1, 5)});
    // Placing the head places the ring: both members share the cell, and the cell text gives them
    // one line each.
    HorarioDibujo::Pon(s, 3, 0);
    ASSERT_EQ(Escuela().Sesiones[s].Posicion, 3 * CeldasDia(Escuela()));
    std::memset(f.Items, 0, sizeof f.Items);
    const char* items[] = {"Pref", "Hora", "Dura", "As4", "Gru", "NAI", "Zz"};
    for (int i = 0; i < 7; ++i)
        CopiaCampo(f.Items[i], items[i]);
    Escuela().Profes[p1].Cuadro[3 * CeldasDia(Escuela())] = 'p';
    // Returns the result code followed by the text. The leading "<" shows that the function
    // appends to the string and does not replace it.
    auto celda = [&](int linea, char fin = '\t') {
        std::string t = "<";
        const int r = TextoCeldaPortapapeles(Vista(1, p1), p1, s, t, fin, ' ', linea, 0, 3);
        return std::to_string(r) + t;
    };
    // The mark, hour and duration come only on the first line; the second member's line starts at
    // its subject. Past the last member the result is -1 and not even the end character is
    // written.
    EXPECT_EQ(celda(0), "1<p 01:00 [60m] MAT  A  20 \t");
    EXPECT_EQ(celda(1, '|'), "1<LEN  B  5  |");
    EXPECT_EQ(celda(2), "-1<");
    // Accumulated groups: one line with every group of the teacher, the
    // students summed; the further lines write nothing.
    f.AcumularGrupos = 1;
    // The line keeps the first member's subject, MAT, and joins both groups; the students are 20 +
    // 5 = 25.
    EXPECT_EQ(celda(0), "1<p 01:00 [60m] MAT  A,B        25 \t");
    EXPECT_EQ(celda(1), "-2<");
    // The group's view counts only its own member.
    TEstadoVista g = Vista(2, g1b);
    // Vista fills in teachers, so the kind of entity has to be changed along with the view number.
    g.Entidades = TTipoEntidades::Grupos;
    std::string t;
    EXPECT_EQ(TextoCeldaPortapapeles(g, g1b, s, t, '\t', ' ', 0, 0, 3), CeldaEscrita);
    // The mark is a dot because the 'p' was set in the teacher's grid, not in the group's.
    EXPECT_EQ(t, ". 01:00 [60m] LEN  B  5  \t");
    // A layout of unknown codes only writes the end character.
    std::memset(f.Items, 0, sizeof f.Items);
    CopiaCampo(f.Items[0], "Zz");
    EXPECT_EQ(celda(0), "1<\t");
    // With no session in the cell there is no text at all, unlike a session whose layout prints
    // nothing.
    EXPECT_EQ(TextoCeldaPortapapeles(Vista(1, p1), p1, -1, t, '\t', ' ', 0, 0, 1), CeldaSinTexto);
}

TEST_F(Portapapeles, DuraConservaSusCorchetesEnterosYHoraElInicioDeLaMediaHora)
{
    Prepara(1);
    const int s = h.Anillo(HorarioDibujo::Linea(mat, g1a, p1, a1), 1);
    HorarioDibujo::Pon(s, 0, 1, 1); // second half of the second hour
    std::memset(f.Items, 0, sizeof f.Items);
    CopiaCampo(f.Items[0], "Hora");
    CopiaCampo(f.Items[1], "Dura");
    // Index 3 is the second half of the second hour, 1 * 2 + 1. The duration comes from this text,
    // so a half-hour session reads 120 minutes, while the start is still 02:30.
    FijaMinutosTextoHora(PresentacionActual().TextosHoras[3], "120");
    std::string t;
    EXPECT_EQ(TextoCeldaPortapapeles(Vista(1, p1), p1, s, t, '\t', ' ', 0, 3, 0), CeldaEscrita);
    EXPECT_EQ(t, "02:30 [120m]\t");
}

class PortapapelesCompleto : public tvtest::ConModeloLimpio
{
};

TEST_F(PortapapelesCompleto, UnaEscuelaLlenaSeCopiaEntera)
{
    tvtest::CreaEscuelaCompleta(7, 20);
    TFormatoCelda f{};
    ConfigCeldaPorDefecto(f);
    f.NumLineas = 10;
    f.HoraDesde = 1;
    f.HoraHasta = 20;
    TEstadoVista e;
    e.Vista = 1;
    e.Entidades = TTipoEntidades::Profes;
    e.Entidad = 0;
    e.PeriodosVista = 20;
    e.Formato = &f;
    ASSERT_EQ(Escuela().NumProfes, 400);
    int enUso = 0;
    size_t nombres = 0;
    for (int i = 0; i < Escuela().NumProfes; ++i)
        if (Escuela().Profes[i].Id != VACIO) {
            ++enUso;
            // The bound keeps the count inside the field when a name fills it without a
            // terminator.
            nombres += strnlen(Escuela().Profes[i].Nombre, sizeof Escuela().Profes[i].Nombre);
        }
    TOpcionesClip o;
    o.Marcas = false;
    // Every timetable is 20 hours of 10 lines of 7 cells; then the closing line.
    std::string t = TextoHorariosPortapapeles(e, o);
    // A line of seven empty cells is six tabs and a line break, 7 characters, so each teacher
    // takes 1400. The total fits only if no cell holds text.
    EXPECT_EQ(t.size(), static_cast<size_t>(enUso) * 20 * 10 * 7 + 7);
    EXPECT_EQ(t.substr(t.size() - 14), "\t\t\t\t\t\t\n\t\t\t\t\t\t\n");
    // The whole view: each teacher's name and 10 lines of 140 cells.
    e.Vista = 4;
    t = TextoCuadroPortapapeles(e, o);
    // A line is 140 cells with a tab each, the tab after the name column and the line break: 142.
    // The name itself is written once per teacher, on one of the ten lines.
    EXPECT_EQ(t.size(), nombres + static_cast<size_t>(enUso) * 10 * 142);
    EXPECT_EQ(t.back(), '\n');
}

} // namespace
