// The tests behind a placement by hand: flags and displaced sessions of a
// ring member at a cell, the rule findings in their order, the free-text
// cell test and the room choice with a scripted chooser.
#include "common/EscuelaSintetica.h"
#include "common/NombreCaso.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/PruebaCeldaManual.h"
#include "model/ServiciosSolucion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace escuela;
using namespace modelo;

namespace {

// Rooms A1 and GIM are in building '1' and A2 in '2', which the building cases rely on; GIM is
// also the only room here outside the pattern "A*". The members are public because the functions
// in CasosBanderas use them from outside the class.
class CeldaManual : public ::testing::Test
{
  public:
    void SetUp() override
    {
        Reinicia(5, 6);
        g = Grupo("1A");
        g2 = Grupo("1B");
        t = Profe("P1");
        t2 = Profe("P2");
        r = Aula("A1", 30, '1');
        r2 = Aula("A2", 30, '2');
        gim = Aula("GIM", 30, '1');
        mat = Asignatura("MAT");
        len = Asignatura("LEN");
        for (int& x : lista)
            x = -1;
        OlvidaEleccionesAula();
        VaciaTextoLibre(EstadoEditor().CopiaTextoLibre);
    }
    void TearDown() override
    {
        // The chooser installed by EleccionAula holds a pointer to its fixture, so it must go
        // before the fixture is destroyed. Remembered room answers and the free text are global
        // too and would reach the next test in the process.
        InstalaElectorAula({});
        OlvidaEleccionesAula();
        VaciaTextoLibre(EstadoEditor().CopiaTextoLibre);
        RestauraGlobales();
        LiberaModelo();
    }
    // An own session of `horas` hours of a new line.
    int Nueva(int asig, int grupo, int prof, int aula, int horas = 1, char tipo = 0)
    {
        return Sesion(Linea(asig, grupo, prof, aula, 3, tipo), 2 * horas);
    }
    // Empties the list and tests one member. The result packs two values: the flags times 256 plus
    // the number of sessions listed, so callers split it with / 256 and % 256.
    int Prueba(int sesion, int celda)
    {
        for (int& x : lista)
            x = -1;
        return PruebaCeldaManual(sesion, celda, lista);
    }
    // Goes through the whole list instead of stopping at the first -1, so an entry written after a
    // gap would show up too.
    std::vector<int> Listados() const
    {
        std::vector<int> v;
        for (int x : lista)
            if (x != -1) v.push_back(x);
        return v;
    }
    int g = 0, g2 = 0, t = 0, t2 = 0, r = 0, r2 = 0, gim = 0, mat = 0, len = 0;
    int lista[MaxListaManual];
};

// Each flag from a timetable that shows it, with the sessions listed.
struct CasoBanderas
{
    const char* nombre;
    std::function<int(CeldaManual&)> prepara; // builds the timetable, returns the session to test
    int celda;
    int banderas;
    int listados;
};

class BanderasDeLaCelda : public CeldaManual, public ::testing::WithParamInterface<CasoBanderas>
{
};

const CasoBanderas CasosBanderas[] = {
    {"misma asignatura el mismo dia",
     [](CeldaManual& f) {
         // Hours 0 and 3 do not overlap, so nothing has to leave and only the flag for the subject
         // remains.
         Pon(f.Nueva(f.mat, f.g, f.t, f.r), Celda(0, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(0, 3), CeldaMismaAsignaturaDia, 0},
    {"dos de tipo B comparten el dia",
     [](CeldaManual& f) {
         Pon(f.Nueva(f.mat, f.g, f.t, f.r, 1, 'B'), Celda(0, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r, 1, 'B');
     },
     Celda(0, 3), 0, 0},
    {"tipo G nunca marca asignatura ni maximo",
     [](CeldaManual& f) {
         // The teacher is replaced by one with a limit of one hour who already teaches that hour
         // on the day. An ordinary session would exceed the limit and repeat the subject; type 'G'
         // raises neither flag.
         f.t = Profe("P3", 1);
         Pon(f.Nueva(f.mat, f.g, f.t, f.r2), Celda(0, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r, 1, 'G');
     },
     Celda(0, 3), 0, 0},
    {"dos horas en la ultima hora no caben", [](CeldaManual& f) { return f.Nueva(f.mat, f.g, f.t, f.r, 2); },
     Celda(0, 5), CeldaNoCabe, 0},
    {"sesion fijada en medio",
     [](CeldaManual& f) {
         // The first hour holds a clash over room A1 and the second the fixed session. The fixed
         // one decides: the count in the result is 0 in spite of the clash before it.
         Pon(f.Nueva(f.len, f.g2, f.t2, f.r), Celda(1, 0));
         const int fija = f.Nueva(f.len, f.g, f.t2, f.r2);
         Pon(fija, Celda(1, 1));
         Escuela().Sesiones[fija].Marcas = MarcaFija;
         return f.Nueva(f.mat, f.g, f.t, f.r, 2);
     },
     Celda(1, 0), CeldaFijadaEnMedio, 0},
    {"maximo diario del profesor",
     [](CeldaManual& f) {
         // One hour taken at hour 0 plus the new one makes 2, over the limit of 1. Hour 1 stays
         // free between them, so the different buildings raise no flag.
         f.t = Profe("P3", 1);
         Pon(f.Nueva(f.mat, f.g2, f.t, f.r2), Celda(2, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(2, 2), CeldaMaximoDiario, 0},
    {"el desplazado del profesor descuenta su hora",
     [](CeldaManual& f) {
         // Same timetable as the case before, tested on the occupied hour: the placed class
         // leaves, 1 - 1 + 1 = 1, and the limit holds.
         f.t = Profe("P3", 1);
         Pon(f.Nueva(f.mat, f.g2, f.t, f.r2), Celda(2, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(2, 0), 0, 1},
    {"cambio de edificio del profesor antes",
     [](CeldaManual& f) {
         // Hour 0 in building '2' is followed directly by hour 1 in building '1'. The groups
         // differ, so only the teacher is flagged.
         Pon(f.Nueva(f.len, f.g2, f.t, f.r2), Celda(3, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(3, 1), CeldaEdificioProfesor, 0},
    {"cambio de edificio del profesor despues",
     [](CeldaManual& f) {
         Pon(f.Nueva(f.len, f.g2, f.t, f.r2), Celda(3, 2));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(3, 1), CeldaEdificioProfesor, 0},
    {"cambio de edificio del grupo",
     [](CeldaManual& f) {
         // Now the teachers differ and the group is shared, which moves the flag to the group.
         Pon(f.Nueva(f.len, f.g, f.t2, f.r2), Celda(3, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(3, 1), CeldaEdificioGrupo, 0},
    {"el mismo edificio no cuenta",
     [](CeldaManual& f) {
         Pon(f.Nueva(f.len, f.g, f.t, f.gim), Celda(3, 0));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     Celda(3, 1), 0, 0},
    {"una sesion en dos celdas se lista una vez",
     [](CeldaManual& f) {
         // The first ring lasts both tested hours and clashes over the group in each; the second
         // clashes over the teacher at hour 1. Counting per cell would give 3, the expected count
         // is 2.
         Pon(Conexion({Linea(f.len, f.g, f.t2, f.r2, 1)}, 4, 7), Celda(4, 0));
         Pon(f.Nueva(f.len, f.g2, f.t, f.gim), Celda(4, 1));
         return f.Nueva(f.mat, f.g, f.t, f.r, 2);
     },
     Celda(4, 0), 0, 2},
};

TEST_P(BanderasDeLaCelda, ConLasSesionesListadas)
{
    const CasoBanderas& c = GetParam();
    // prepara may replace members of this fixture, such as the teacher, before it builds the
    // session to test.
    const int s = c.prepara(*this);
    const int res = Prueba(s, c.celda);
    EXPECT_EQ(res / 256, c.banderas);
    EXPECT_EQ(res % 256, c.listados);
    // With a fixed session in the way the count is 0, but clashes met before it may still be in
    // the list, so the two are compared only without that flag.
    if (!(c.banderas & CeldaFijadaEnMedio)) {
        EXPECT_EQ(static_cast<int>(Listados().size()), c.listados);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, BanderasDeLaCelda, ::testing::ValuesIn(CasosBanderas), tvtest::NombreCaso());

// A member with an undetermined teacher gets a candidate from its
// subject-teacher row, and that teacher's timetable is then looked at.
TEST_F(CeldaManual, EligeProfesorCandidato)
{
    Pon(Nueva(len, g2, t2, r2), Celda(0, 0));
    const int s = Nueva(mat, g, INDETERMINADO, r);
    // First row of a fresh timetable, which is why the session is pointed at row 0 below.
    TAsigProf& fila = Escuela().AsigProf[Escuela().NumAsigProf++];
    fila.IdProfes[0] = t2;
    fila.NGR[0] = 1;
    Escuela().Sesiones[s].FilaAsigProf = 0;
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 1);
    EXPECT_EQ(Escuela().Sesiones[s].IdProfElegido, t2);
    EXPECT_EQ(fila.Usos[0], 1);
    // The teacher chosen by the first call is now in the session, and testing again gives the same
    // clash.
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 1);
}

// With cuts after hours 2 and 4, a two-hour session across the first cut
// could have stood inside a block; when every block is shorter it could not.
TEST_F(CeldaManual, CortesEvitables)
{
    const int s = Nueva(mat, g, t, r, 2);
    // Three blocks of two hours. From hour 1 the session covers hours 1 and 2 and crosses the
    // first cut, though it would fit in a block; from hour 2 it fills the second block exactly.
    FijaCortes(2, 4);
    EXPECT_EQ(Prueba(s, Celda(0, 1)) / 256, CeldaCorteEvitable);
    EXPECT_EQ(Prueba(s, Celda(0, 2)) / 256, 0);
    // With a cut after each of the first five hours the blocks last one hour, so a two-hour
    // session has to cross one and is not flagged.
    FijaCortes(1, 2, 3);
    Escuela().Corte4 = 4;
    Escuela().Corte5 = 5;
    EXPECT_EQ(Prueba(s, Celda(0, 1)) / 256, 0);
    // A used cut after an unused one: no block counts.
    FijaCortes(2, 0, 4);
    EXPECT_EQ(Prueba(s, Celda(0, 1)) / 256, 0);
}

// A member whose first cell falls on the next day does not fit, and its cells
// there are not looked at (a fixed session there is not reported).
TEST_F(CeldaManual, MiembroQueEmpiezaAlDiaSiguiente)
{
    // Shares group 1A with the tested session and lies where that one would begin: hour 4 plus 2
    // is hour 6, the first of the next day. If those cells were read, the fixed flag would appear.
    const int fija = Nueva(len, g, t2, r2);
    Pon(fija, Celda(1, 0));
    Escuela().Sesiones[fija].Marcas = MarcaFija;
    const int s = Nueva(mat, g, t, r, 2);
    Escuela().Sesiones[s].Desplazamiento = 2; // starts two hours after the ring's cell
    EXPECT_EQ(Prueba(s, Celda(0, 4)), CeldaNoCabe * 256);
    EXPECT_TRUE(Listados().empty());
}

// The list never grows past its end, and a ring already listed anywhere in it
// is not listed again.
TEST(ListaManual, AcotadaYSinRepetidos)
{
    Reinicia(5, 6);
    const int g = Grupo("1A");
    const int a = Asignatura("MAT");
    std::vector<int> s;
    for (int i = 0; i < MaxListaManual + 1; ++i)
        s.push_back(Sesion(Linea(a, g, VACIO, VACIO, 1), 2));
    const int dos = Sesion(Linea(a, g, VACIO, VACIO, 1), 4); // a ring of two
    // One entry longer than the limit; the last stays at -1 as a guard and shows any write past
    // the end.
    int lista[MaxListaManual + 1];
    for (int& x : lista)
        x = -1;
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(AnadeListaManual(lista, s[i]), 1);
    EXPECT_EQ(AnadeListaManual(lista, dos), 1);
    EXPECT_EQ(AnadeListaManual(lista, dos + 1), 0); // its other member, past entry 10
    // 14 entries, the ring of two and these fill the list to exactly MaxListaManual. The next new
    // session gets -1, unlike a repeated one, which gets 0.
    for (int i = 14; i < MaxListaManual - 1; ++i)
        EXPECT_EQ(AnadeListaManual(lista, s[i]), 1);
    EXPECT_EQ(AnadeListaManual(lista, s[MaxListaManual]), -1);
    EXPECT_EQ(lista[MaxListaManual], -1);
    EXPECT_EQ(CuentaListaManual(lista), MaxListaManual);
    LiberaModelo();
}

TEST_F(CeldaManual, PreferenciasEnSuOrden)
{
    const int s = Nueva(mat, g, t, r);
    const int linea = Escuela().Sesiones[s].Linea;
    // The negative result tells who objects. Forbidden codes ('x', 'z') are looked for in group,
    // teacher, room and line (-1, -2, -3, -7) before the unwanted 'p' in the same order (-4, -5,
    // -6, -8). So an unwanted group with a forbidden teacher gives -2.
    struct Caso
    {
        const char* nombre;
        char grupo, prof, aula;
        const char* prefLinea;
        int esperado;
    };
    const Caso casos[] = {
        {"libre", '.', '.', '.', "", 1},
        {"prohibida para el grupo antes que el profesor", 'x', 'z', '.', "", -1},
        {"prohibida para el profesor", '.', 'x', '.', "", -2},
        {"prohibida para el aula", '.', '.', 'z', "", -3},
        {"prohibida para la linea", '.', '.', '.', "Ax02", -7},
        {"prohibida antes que no deseada", 'p', 'x', '.', "", -2},
        {"no deseada para el grupo", 'p', 'p', '.', "", -4},
        {"no deseada para el profesor", '.', 'p', '.', "", -5},
        {"no deseada para el aula", '.', '.', 'p', "", -6},
        {"no deseada para la linea", '.', '.', '.', "Ap02", -8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The codes go in cell 1, the second half hour of the session tested at cell 0, so a test
        // of the first cell alone would miss them. All four places are rewritten on each pass and
        // no case inherits from the one before.
        Escuela().Grupos[g].Cuadro[1] = c.grupo;
        Escuela().Profes[t].Cuadro[1] = c.prof;
        Escuela().Aulas[r].Cuadro[1] = c.aula;
        CopiaTexto(Escuela().LineasAsig[linea].PREF, sizeof Escuela().LineasAsig[linea].PREF, c.prefLinea);
        EXPECT_EQ(PruebaPreferenciasSesion(s, 0), c.esperado);
    }
    // The entity's own codes count too.
    Escuela().Grupos[g].Cuadro[1] = Escuela().Profes[t].Cuadro[1] = Escuela().Aulas[r].Cuadro[1] = '.';
    CopiaTexto(Escuela().LineasAsig[linea].PREF, sizeof Escuela().LineasAsig[linea].PREF, "");
    CopiaTexto(Escuela().Profes[t].PREF, sizeof Escuela().Profes[t].PREF, "Ax01");
    EXPECT_EQ(PruebaPreferenciasSesion(s, 0), -2);
    EXPECT_EQ(PruebaPreferenciasSesion(s, Celda(0, 1)), 1);
}

TEST_F(CeldaManual, TextoLibreEnLaCelda)
{
    const int s = Nueva(mat, g, t, r);
    Pon(s, Celda(0, 0));
    EstadoEditor().CopiaTextoLibre.Posicion = 0;
    EstadoEditor().CopiaTextoLibre.IdProf = t2;
    // The text is for teacher P2 and the class there belongs to P1 and group 1A, so nothing
    // clashes until the group is added to the text below.
    EXPECT_EQ(PruebaCeldaTexto(Celda(0, 0), lista), 0);
    EstadoEditor().CopiaTextoLibre.IdGrupo = g;
    EXPECT_EQ(PruebaCeldaTexto(Celda(0, 0), lista), 1);
    EXPECT_EQ(lista[0], s);
    // PruebaCeldaTexto is called directly, without the helper that empties the list, so the entry
    // of the last call is removed here.
    for (int& x : lista)
        x = -1;
    Escuela().Sesiones[s].Marcas = MarcaFija;
    EXPECT_EQ(PruebaCeldaTexto(Celda(0, 0), lista), TextoFijadaEnMedio);

    Escuela().Profes[t2].Cuadro[0] = 'x';
    Escuela().Grupos[g].Cuadro[0] = 'p';
    // The teacher's 'x' wins over the group's 'p', although the group comes first among codes of
    // equal weight: forbidden goes before unwanted.
    EXPECT_EQ(PruebaPreferenciasTexto(0), -2);
    Escuela().Profes[t2].Cuadro[0] = '.';
    EXPECT_EQ(PruebaPreferenciasTexto(0), -4);
    Escuela().Grupos[g].Cuadro[0] = '.';
    EXPECT_EQ(PruebaPreferenciasTexto(0), 1);
}

// The room choice of a member whose room is undetermined ("A*").
class EleccionAula : public CeldaManual
{
  protected:
    void SetUp() override
    {
        // Must come first: it creates the group, teacher and subject that the line below uses.
        CeldaManual::SetUp();
        s = Sesion(Linea(mat, g, t, INDETERMINADO, 3, 0, 20, "A*"), 2);
        // Records each request and gives back the scripted answer; an empty optional stands for
        // cancelling. The number of requests shows whether the user would have been asked again.
        InstalaElectorAula([this](const PeticionAula& p) -> std::optional<std::string> {
            peticiones.push_back(p);
            return respuesta;
        });
    }
    int s = 0;
    std::optional<std::string> respuesta;
    std::vector<PeticionAula> peticiones;
};

TEST_F(EleccionAula, ListaLasAulasLibresDelPatron)
{
    Pon(Nueva(len, g2, t2, r), Celda(0, 0)); // A1 busy
    // The trailing blank does not stop the name from being matched with A2.
    respuesta = "A2 ";
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 0);
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_NE(peticiones[0].PrimeraLinea.find("La asignatura MAT no tiene aula:"), std::string::npos);
    EXPECT_TRUE(peticiones[0].HayAulas);
    const std::string& l = peticiones[0].Lista;
    EXPECT_EQ(l.rfind("Puede intentar poner MAT en una de las siguientes:", 0), 0u) << l;
    EXPECT_EQ(l.substr(l.size() - 4), "A2, ");
    // A1 matches the pattern but is busy at that hour; GIM is free but does not match. Neither is
    // offered.
    EXPECT_EQ(l.find("A1"), std::string::npos);
    EXPECT_EQ(l.find("GIM"), std::string::npos);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, r2);
    // Its chosen room now free there, nothing more is asked.
    EXPECT_EQ(Prueba(s, Celda(0, 1)), 0);
    EXPECT_EQ(peticiones.size(), 1u);
}

TEST_F(EleccionAula, CancelarHaceImposibleYSePreguntaUnaVez)
{
    respuesta.reset();
    EXPECT_EQ(Prueba(s, Celda(0, 0)), CeldaNoCabe * 256);
    // The second call gives the same refusal without a new request: the answer is remembered until
    // OlvidaEleccionesAula.
    EXPECT_EQ(Prueba(s, Celda(0, 0)), CeldaNoCabe * 256);
    EXPECT_EQ(peticiones.size(), 1u);
    OlvidaEleccionesAula();
    Prueba(s, Celda(0, 0));
    EXPECT_EQ(peticiones.size(), 2u);
}

TEST_F(EleccionAula, AulaFueraDelPatronSeIgnora)
{
    respuesta = "GIM";
    // GIM does not match "A*", so the session stays without a room, yet the cell is not refused as
    // it is after cancelling.
    EXPECT_EQ(Prueba(s, Celda(0, 0)), 0);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, VACIO);
}

TEST_F(EleccionAula, SinAulaLibreSoloLaExplicacion)
{
    Pon(Nueva(len, g2, t2, r), Celda(0, 0));
    // A new group and teacher keep this class from clashing with the one in A1, so both rooms of
    // the pattern are busy at once.
    Pon(Nueva(len, Grupo("2A"), Profe("P4"), r2), Celda(0, 0));
    // With a room already chosen, the explanation names that room as busy and it becomes the
    // proposal, even though no room can be offered.
    Escuela().Sesiones[s].IdAulaElegida = r;
    respuesta.reset();
    EXPECT_EQ(Prueba(s, Celda(0, 0)), CeldaNoCabe * 256);
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_NE(peticiones[0].PrimeraLinea.find("El aula A1 est\xE1 ocupada."), std::string::npos);
    EXPECT_FALSE(peticiones[0].HayAulas);
    EXPECT_EQ(peticiones[0].Lista, "A esa hora, no hay aula disponible para la asignatura MAT");
    EXPECT_EQ(peticiones[0].Propuesta, "A1");
}

// Choosing a busy room of the pattern writes it and makes the cell impossible.
TEST_F(EleccionAula, AulaOcupadaElegidaNoCabe)
{
    Pon(Nueva(len, g2, t2, r), Celda(0, 0));
    respuesta = "A1";
    EXPECT_EQ(Prueba(s, Celda(0, 0)), CeldaNoCabe * 256);
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, r);
}

} // namespace
