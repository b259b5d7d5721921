// The text of each cell-layout item for a session, as the grids, the
// clipboard copy and the printed timetables write it.
#include "common/HorarioDibujo.h"
#include "model/Escuela.h"
#include "model/TextoItem.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace modelo;

namespace {

using tvtest::HorarioDibujo;

// Checks the text that TextoItem returns for each item code. The fixture builds one complete
// three-hour session and a context c holding the entity whose timetable is drawn, the half-hour
// cell and the variant options. Each test then alters the session, its line or the context and
// asks again, so the order of the assignments inside a test matters: a changed field stays in
// force for the later checks.
class TextoItemPrueba : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.Prepara();
        p = HorarioDibujo::Profe("P1", "Ana Ruiz");
        CopiaCampo(Escuela().Profes[p].Texto2, "Ciencias");
        g = HorarioDibujo::Grupo("1A", "A");
        // The lengths 2 and 4 include the terminator, which the field needs to read back as a
        // string.
        std::memcpy(Escuela().Grupos[g].TURNO(), "M", 2);
        std::memcpy(Escuela().Grupos[g].NIVEL(), "ESO", 4);
        std::memcpy(Escuela().Grupos[g].CURSO(), "1", 2);
        a = HorarioDibujo::Aula("LAB");
        Escuela().Aulas[a].Texto2[0] = 'B';
        const int m = HorarioDibujo::Asignatura("MAT");
        CopiaCampo(Escuela().NomAsig[m].ABREV8, "MATEMAT");
        CopiaCampo(Escuela().NomAsig[m].NOMBRE, "Matematicas");
        // The last two arguments come back as text: 24 under the code "NAI" and 7 under "Con".
        linea = HorarioDibujo::Linea(m, g, p, a, 24, 7);
        s = h.Anillo(linea, 3); // three hours from Monday's second
        HorarioDibujo::Pon(s, 0, 1);
        c.Tipo = TTipoEntidades::Profes;
        c.Entidad = p;
        // Cells are half hours counted from 0, so cell 2 opens the second hour, where the session
        // starts.
        c.Hueco = 2;
    }
    HorarioDibujo h;
    int p = 0, g = 0, a = 0, linea = 0, s = 0;
    TContextoItem c;
};

TEST_F(TextoItemPrueba, CadaCodigo)
{
    struct Caso
    {
        const char* codigo;
        const char* texto;
    };
    // Upper and lower case in a code are equivalent, as "as8" and "AS40" show. "Dura" gives the
    // whole session by default, 3 x 60 = 180 minutes, and an unknown code gives an empty text.
    const Caso casos[] = {
        {"As4", "MAT"},  {"as8", "MATEMAT"},   {"AS40", "Matematicas"},
        {"Pr4", "P1"},   {"Pr40", "Ana Ruiz"}, {"Dep", "Ciencias"},
        {"Gr", "1A"},    {"Tur", "M"},         {"Niv", "ESO"},
        {"Cur", "1"},    {"Gru", "A"},         {"Au4", "LAB"},
        {"Au40", "LAB"}, {"Edif", "B"},        {"Con", "7"},
        {"NAI", "24"},   {"Hora", "02:00"},    {"Dura", "[180m]"},
        {"Pref", "."},   {"XYZ", ""},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(TextoItem(k.codigo, s, c), k.texto) << k.codigo;
    // The line's own building wins over the room's.
    Escuela().LineasAsig[linea].EDIFICIO = 'C';
    EXPECT_EQ(TextoItem("Edif", s, c), "C");
}

TEST_F(TextoItemPrueba, EntidadesQueFaltanNoEscribenNada)
{
    Escuela().Sesiones[s].IdProf = INDETERMINADO; // to be chosen, not chosen yet
    EXPECT_EQ(TextoItem("Pr4", s, c), "");
    Escuela().Sesiones[s].IdProfElegido = p;
    EXPECT_EQ(TextoItem("Pr4", s, c), "P1");
    // The reassigned group takes precedence even when it is unusable: the text stays empty instead
    // of going back to the session's own group 1A.
    Escuela().Sesiones[s].IdGrupoR = 99; // reassigned to a group that is not in use
    EXPECT_EQ(TextoItem("Gr", s, c), "");
    Escuela().Sesiones[s].IdAula = VACIO;
    EXPECT_EQ(TextoItem("Au4", s, c), "");
    Escuela().LineasAsig[linea].NCON = static_cast<int16_t>(VACIO);
    EXPECT_EQ(TextoItem("Con", s, c), "");
    EXPECT_EQ(TextoItem("As4", -1, c), "") << "an empty cell writes only its preference";
    // An index past the session array must be answered with an empty text, not used to read.
    EXPECT_EQ(TextoItem("As4", MaxSesiones + 3, c), "");
}

TEST_F(TextoItemPrueba, VariantesDePreferenciaHoraYDuracion)
{
    CopiaCampo(Escuela().Profes[p].PREF, "Ap45"); // Monday, third hour not preferred (cells 4 and 5)
    Escuela().Profes[p].Cuadro[4] = 'x';
    c.Hueco = 4;
    EXPECT_EQ(TextoItem("Pref", s, c), "p");
    // The same cell now answers from Cuadro, where the default variant answered from PREF; the two
    // marks differ so that a mix-up shows.
    c.Pref = TPrefItem::Disponibilidad;
    EXPECT_EQ(TextoItem("Pref", s, c), "x");
    c.Linea = 1;
    EXPECT_EQ(TextoItem("Pref", s, c), "") << "line 0 only";
    EXPECT_EQ(TextoItem("Hora", s, c), "");
    c.Linea = 0;

    c.Hueco = 3; // a second half-hour
    // Cell 3 is hour 3 / 2 + 1 = 2, and its odd half adds 30 minutes. The next variant gives the
    // time one half hour later.
    EXPECT_EQ(TextoItem("Hora", s, c), "02:30");
    c.Hora = THoraItem::FilaSiguiente;
    EXPECT_EQ(TextoItem("Hora", s, c), "03:00");

    c.Hueco = 2;
    c.Dura = TDuraItem::Fila;
    EXPECT_EQ(TextoItem("Dura", s, c), "[60m]");
    c.Dura = TDuraItem::Total;
    // "[180m]" has six characters, so a width of 8 puts two spaces before it.
    c.AnchoDura = 8;
    EXPECT_EQ(TextoItem("Dura", s, c), "  [180m]");
}

} // namespace
