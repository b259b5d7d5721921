// Finding a session from its typed description and the next like session,
// and the free-text records of the hand editing, on the small test school.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "model/BuscaSesion.h"
#include "model/Escuela.h"
#include "model/Numerar.h"
#include "model/ServiciosSolucion.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tvtest;
using namespace modelo;

namespace {

// Checks how a session is found from the texts typed in the editor, how the next like session is
// reached, and how free-text records are created, looked up and cleaned out. The fixture builds
// the test school, clears the solution and runs Numerar and Apila, so that session records exist
// before a test asks for them. Describe fills TextosEditados, BuscaSesion reads it, returns a
// record index and leaves the same index in SesionPorPoner, or -1 in both on failure. School and
// editor state are global, so both are reset around each test.
class BuscaSesionPrueba : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CreaEscuelaPrueba();
        Escuela().RecalcularClaves = 1;
        // Off only while the school is prepared; the tests themselves run with it at 1.
        Escuela().PreguntarComprobaciones = 0;
        BorraSolucion(0);
        ASSERT_EQ(Numerar(Escuela()), 1);
        ASSERT_EQ(Apila(Escuela()), 1);
        Escuela().PreguntarComprobaciones = 1;
        EstadoEditor().TextosEditados = TTextosSesion{};
        EstadoEditor().SesionPorPoner = -1;
    }
    void TearDown() override
    {
        // The editor state is not part of the school, so typed texts would otherwise reach the
        // next test. The numbering arrays are released through Escuela(), hence before
        // LiberaModelo.
        EstadoEditor().TextosEditados = TTextosSesion{};
        EstadoEditor().SesionPorPoner = -1;
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
    }
    // First records (piece 0) of the sessions of a line, ascending.
    static std::vector<int> Cabezas(int linea)
    {
        std::vector<int> r;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            if (Escuela().Sesiones[i].Linea == linea && Escuela().Sesiones[i].Pieza == 0) r.push_back(i);
        return r;
    }
    static void Describe(const char* asig, const char* grupo = "", const char* prof = "",
                         const char* aula = "", const char* sesiones = "", const char* tipo = "")
    {
        // All six fields are written, so an argument left out clears what an earlier description
        // had there. DiaHora is not touched, and its later value comes from the searches.
        EstadoEditor().TextosEditados.Asig = asig;
        EstadoEditor().TextosEditados.Grupo = grupo;
        EstadoEditor().TextosEditados.Prof = prof;
        EstadoEditor().TextosEditados.Aula = aula;
        EstadoEditor().TextosEditados.Sesiones = sesiones;
        EstadoEditor().TextosEditados.Tipo = tipo;
    }

    DatosFalsos datos;
    plat::Contestador contestador;
};

// From 0 an unplaced session comes first; with all of them placed the first
// placed one is found.
TEST_F(BuscaSesionPrueba, DesdeCeroPrefiereSinColocar)
{
    const std::vector<int> mat1a = Cabezas(0);
    ASSERT_EQ(mat1a.size(), 4u);
    ColocaAnillo(mat1a[0], 0);
    ASSERT_GE(Escuela().Sesiones[mat1a[0]].Posicion, 0);
    Describe("MAT", "1A");
    EXPECT_EQ(BuscaSesion(0), mat1a[1]);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, mat1a[1]);
    for (size_t k = 1; k < mat1a.size(); ++k) {
        // Session k goes to the first cell of day k. The first one is already on day 0, so the
        // four never compete for a cell.
        ColocaAnillo(mat1a[k], static_cast<int>(k) * CeldasDia(Escuela()));
        ASSERT_GE(Escuela().Sesiones[mat1a[k]].Posicion, 0);
    }
    EXPECT_EQ(BuscaSesion(0), mat1a[0]);
    EXPECT_TRUE(contestador.Cajas().empty());
}

// From a start index matches at or after it come first, then the search
// wraps around to the beginning.
TEST_F(BuscaSesionPrueba, DesdeUnIndiceDaLaVuelta)
{
    // Nothing is placed in this test, so the preference for unplaced sessions plays no part and
    // only the start index decides.
    const std::vector<int> mat1a = Cabezas(0);
    Describe("MAT", "1A", "P1");
    EXPECT_EQ(BuscaSesion(mat1a[2]), mat1a[2]);
    EXPECT_EQ(BuscaSesion(mat1a[3] + 1), mat1a[0]);
}

// A length of two hours matches the first pieces of two-hour sessions, and
// later pieces too, which skip the length.
TEST_F(BuscaSesionPrueba, LongitudYPiezasPosteriores)
{
    const std::vector<int> mat1b = Cabezas(1);
    ASSERT_EQ(mat1b.size(), 2u);
    Describe("MAT", "1B", "", "", "2");
    EXPECT_EQ(BuscaSesion(0), mat1b[0]);
    // Looks for a second piece of a MAT 1B session. When a length of 1 is asked for, the two-hour
    // first pieces do not qualify, but a later piece is not checked for length and becomes the
    // first match.
    int pieza = -1;
    for (int i = 0; i <= Escuela().UltimaSesion && pieza < 0; ++i)
        if (Escuela().Sesiones[i].Linea == 1 && Escuela().Sesiones[i].Pieza == 1) pieza = i;
    ASSERT_GE(pieza, 0);
    Describe("MAT", "1B", "", "", "1");
    EXPECT_EQ(BuscaSesion(0), pieza);
    // Later pieces of MAT would pass whatever the length, so it is the type "G" that leaves this
    // search without a result.
    Describe("MAT", "", "", "", "3", "G");
    EXPECT_EQ(BuscaSesion(0), -1);
}

TEST_F(BuscaSesionPrueba, ProfesorIndeterminadoConPatron)
{
    const std::vector<int> ing = Cabezas(4);
    ASSERT_FALSE(ing.empty());
    Describe("ING", "", "*");
    EXPECT_EQ(BuscaSesion(0), ing[0]);
}

TEST_F(BuscaSesionPrueba, SiguienteDeLaUnicaEsElla)
{
    const std::vector<int> len1a = Cabezas(2);
    ASSERT_EQ(len1a.size(), 1u);
    EXPECT_EQ(BuscaSiguienteSesion(len1a[0]), len1a[0]);
    EXPECT_EQ(EstadoEditor().TextosEditados.DiaHora, "Sin colocar");
    // The cell is in day index 1, two half hours after its start. The text counts days and hours
    // from one, which gives day 2, hour 2.0.
    ColocaAnillo(len1a[0], CeldasDia(Escuela()) + 2);
    EXPECT_EQ(BuscaSiguienteSesion(len1a[0]), len1a[0]);
    EXPECT_EQ(EstadoEditor().TextosEditados.DiaHora, "Dia: 2, Hora: 2.0");

    const std::vector<int> mat1a = Cabezas(0);
    // From the last of the four sessions the search wraps to the first.
    EXPECT_EQ(BuscaSiguienteSesion(mat1a[3]), mat1a[0]);
    EXPECT_EQ(BuscaSiguienteSesion(-1), -1);
}

// Each unknown or missing name is reported and leaves nothing to put.
TEST_F(BuscaSesionPrueba, NombresDesconocidos)
{
    struct Caso
    {
        const char *asig, *grupo, *prof, *aula;
        const char* mensaje;
    };
    // The first five rows fail on a single text, either missing or unknown. In the last one each
    // name is known, but no session joins that subject and group, so the message is a different
    // one.
    const Caso casos[] = {
        {"", "", "", "", "Se debe escribir un nombre de asignatura."},
        {"XYZ", "", "", "", "Asignatura desconocida."},
        {"MAT", "9Z", "", "", "Grupo desconocido."},
        {"MAT", "", "PX", "", "Profesor desconocido."},
        {"MAT", "", "", "AX", "Aula desconocida."},
        {"REL", "1A", "", "", "Esta sesi\xF3n no existe en los datos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        contestador.Limpia();
        // A value other than -1 is put in first, to show that a failed search clears it and does
        // not merely leave it alone.
        EstadoEditor().SesionPorPoner = 3;
        Describe(c.asig, c.grupo, c.prof, c.aula);
        EXPECT_EQ(BuscaSesion(0), -1);
        EXPECT_EQ(EstadoEditor().SesionPorPoner, -1);
        ASSERT_EQ(contestador.Cajas().size(), 1u);
        EXPECT_EQ(contestador.Cajas()[0].texto, c.mensaje);
    }
    // The escape \xF3 is the single byte for an accented o in Latin-1, so the text is compared in
    // that encoding whatever the encoding of the source.
    EXPECT_EQ(EstadoEditor().TextosEditados.DiaHora, "Sesi\xF3n desconocida");
}

// ---- free texts ----

class TextosLibresPrueba : public BuscaSesionPrueba
{
  protected:
    // Takes a record from NuevoTextoLibre and fills it for one teacher, group or room; callers
    // pass VACIO for the other two. The copy stops one byte short of the line's size, and the
    // final zero is the one already in the emptied record.
    static int Texto(int pos, int prof, int grupo, int aula, const char* linea = "Guardia")
    {
        const int i = NuevoTextoLibre();
        EXPECT_GE(i, 0);
        TTextoLibre& t = Escuela().TextosLibres[i];
        t.Posicion = static_cast<int16_t>(pos);
        t.IdProf = prof;
        t.IdGrupo = grupo;
        t.IdAula = aula;
        std::strncpy(t.Lineas[0], linea, sizeof t.Lineas[0] - 1);
        return i;
    }
    static bool Vacio(const TTextoLibre& t)
    {
        TTextoLibre cero;
        VaciaTextoLibre(cero);
        // Compares the records byte by byte, so a single field left over makes the result false.
        return std::memcmp(&t, &cero, sizeof t) == 0;
    }
};

TEST_F(TextosLibresPrueba, FueraDeLaSemanaYBajoUnaSesion)
{
    // The last cell of the week must be kept, and the very next number is the first one outside.
    const int ultima = Texto(CeldasSemana(Escuela()) - 1, 0, VACIO, VACIO);
    const int fuera = Texto(CeldasSemana(Escuela()), 1, VACIO, VACIO);
    const int lin = Cabezas(2)[0]; // LEN 1A P2 A1, three hours
    ColocaAnillo(lin, 0);
    ASSERT_EQ(Escuela().Sesiones[lin].Posicion, 0);
    // The three-hour session covers cells 0 to 5, so both texts at cell 2 lie under it in time.
    // The one for group 1A goes because the session involves that group; the one for P1 stays
    // because P2 teaches it.
    const int deGrupo = Texto(2, VACIO, 0, VACIO);
    const int deProf = Texto(2, 0, VACIO, VACIO); // P1 has nothing there
    // Cleared right before the call, so that the 1 checked at the end can only come from
    // DepuraTextosLibres.
    Escuela().SolucionModificada = 0;
    DepuraTextosLibres();
    EXPECT_EQ(Escuela().TextosLibres[ultima].Posicion, CeldasSemana(Escuela()) - 1);
    EXPECT_TRUE(Vacio(Escuela().TextosLibres[fuera]));
    EXPECT_TRUE(Vacio(Escuela().TextosLibres[deGrupo]));
    EXPECT_EQ(Escuela().TextosLibres[deProf].Posicion, 2);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
}

TEST_F(TextosLibresPrueba, BuscaPorClase)
{
    // Both texts share cell 3 and index 1, so only the table passed in tells teacher 1 from room
    // 1.
    const int prof = Texto(3, 1, VACIO, VACIO);
    const int aula = Texto(3, VACIO, VACIO, 1);
    EXPECT_EQ(BuscaTextoLibre(0, 3, Escuela().Aulas, 1), aula);
    EXPECT_EQ(BuscaTextoLibre(0, 3, Escuela().Profes, 1), prof);
    EXPECT_EQ(BuscaTextoLibre(0, 3, Escuela().Grupos, 1), -1);
    EXPECT_EQ(BuscaTextoLibre(0, 3, Escuela().Aulas, 0), -1);
}

TEST_F(TextosLibresPrueba, NuevoReutilizaUnTextoSinLineas)
{
    const int lleno = Texto(5, 1, VACIO, VACIO);
    const int vacio = Texto(6, 1, VACIO, VACIO, "");
    // A record counts as free when its lines are empty, even if it still has a cell and a teacher.
    // It is emptied before being handed out again, so neither of these survives.
    EXPECT_EQ(NuevoTextoLibre(), vacio);
    EXPECT_TRUE(Vacio(Escuela().TextosLibres[vacio]));
    EXPECT_EQ(Escuela().TextosLibres[lleno].Posicion, 5);
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (i != lleno) {
            Escuela().TextosLibres[i].Posicion = 1;
            std::strcpy(Escuela().TextosLibres[i].Lineas[4], "x");
        }
    EXPECT_EQ(NuevoTextoLibre(), -1);
}

} // namespace
