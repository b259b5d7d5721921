// Reference resolution and connection matrices.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvtest;
using namespace modelo;

namespace {

// Runs the key resolution on small made-up schools and checks what it leaves behind: ids in the
// lines, an auxiliary record for each line and the cell matrices of the connections. A test
// usually fills the global school, calls Resuelve and then reads the results, since the matrices
// come out of that call. The reading helpers turn matrix cells into plain vectors, so one
// comparison covers a whole stretch of a row. Some tests edit the school and resolve it again, to
// see what a second pass keeps and what it replaces.
class PrepClaves : public ConModeloLimpio
{
  protected:
    int Resuelve()
    {
        // Without this flag AsignaClaves returns 1 and resolves nothing, so a test would read
        // stale ids.
        Escuela().RecalcularClaves = 1;
        return AsignaClaves(Escuela());
    }

    // A row of a matrix, one text per column up to `columnas`: "-" empty, "|"
    // a break, else "line:piece/pieces".
    static std::vector<std::string> Fila(int n, int f, int columnas)
    {
        std::vector<std::string> r;
        for (int c = 0; c < columnas; ++c) {
            // A null cell becomes "?", so a missing matrix shows up as a failed comparison instead
            // of a crash.
            const TCeldaConexion* x = ObtenCeldaConexion(n, f, c);
            if (!x)
                r.push_back("?");
            else if (x->Linea == VACIO)
                r.push_back(x->Duracion == 1 ? "|" : "-");
            else
                r.push_back(std::to_string(x->Linea) + ":" + std::to_string(x->Pieza) + "/" +
                            std::to_string(x->NumPiezas));
        }
        return r;
    }
    // The header is stored as one more row after the members' rows: with Filas at 2 it is row 2.
    // Its Duracion holds the run number of the column, or 255 where the column belongs to no run.
    // The matrix must exist, because the cell pointer is used unchecked.
    static std::vector<int> Cabecera(int n, int columnas)
    {
        std::vector<int> r;
        for (int c = 0; c < columnas; ++c)
            r.push_back(ObtenCeldaConexion(n, Escuela().Conexiones[n].Filas, c)->Duracion);
        return r;
    }
    // Gives each cell's place in its line's list of connected lengths. Both pieces of a "2" share
    // place 0, while the two hours of "11" have places 0 and 1.
    static std::vector<int> Desplazamientos(int n, int f, int columnas)
    {
        std::vector<int> r;
        for (int c = 0; c < columnas; ++c)
            r.push_back(ObtenCeldaConexion(n, f, c)->Desplazamiento);
        return r;
    }

    void Basicos()
    {
        for (const char* a : {"MAT", "LEN", "EF"})
            AnadeNomAsig(a);
        for (const char* g : {"1A", "1B"})
            AnadeGrupo(g, "ESO", "1");
        for (const char* p : {"P1", "P2", "P3"})
            AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p);
        for (const char* a : {"A1", "A2", "A3"})
            AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, a);
    }

    DatosFalsos datos;
    plat::Contestador contestador;
};

using V = std::vector<std::string>;

} // namespace

TEST_F(PrepClaves, SinRecalcularNoCambiaNada)
{
    CreaEscuelaPrueba();
    // 77 is a marker that resolving would overwrite; the next test shows this line getting 0.
    Escuela().LineasAsig[0].IdNomAsig = 77;
    Escuela().RecalcularClaves = 0;
    EXPECT_EQ(AsignaClaves(Escuela()), 1);
    EXPECT_EQ(Escuela().LineasAsig[0].IdNomAsig, 77);
    EXPECT_EQ(Escuela().AuxAsig, nullptr);
    EXPECT_TRUE(datos.textos.empty());
}

TEST_F(PrepClaves, ResuelveReferenciasYFilaDeProfesorIndeterminado)
{
    CreaEscuelaPrueba();
    AnadeLinea("ING", "2A", "*", "A1", "2", "11");  // no subject-teacher row for course 2
    AnadeLinea("ING", "9Z", "*", "A1", "2", "11");  // unknown group
    AnadeLinea("XXX", "1A", "P9", "A1*", "1", "1"); // unknown subject and teacher, room pattern
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(Escuela().LineasAsig[0].IdNomAsig, 0);
    EXPECT_EQ(Escuela().LineasAsig[0].IdGrupo, 0);
    EXPECT_EQ(Escuela().LineasAsig[0].IdProf, 0);
    EXPECT_EQ(Escuela().LineasAsig[0].IdAula, 0);
    // Two different marks are in play: INDETERMINADO for a text with "*", still to be decided, and
    // VACIO for a name that matches nothing.
    EXPECT_EQ(Escuela().LineasAsig[4].IdProf, INDETERMINADO);
    EXPECT_EQ(ObtenAuxAsig(4)->FilaAsigProf, 0);
    EXPECT_EQ(ObtenAuxAsig(0)->FilaAsigProf, VACIO);
    EXPECT_EQ(ObtenAuxAsig(10)->FilaAsigProf, VACIO);
    EXPECT_EQ(ObtenAuxAsig(11)->FilaAsigProf, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[11].IdGrupo, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[12].IdNomAsig, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[12].IdProf, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[12].IdAula, INDETERMINADO);
    // The status text was shown while working and cleared at the end.
    ASSERT_FALSE(datos.textos.empty());
    EXPECT_EQ(datos.textos.front(), " - Trabajando . . .");
    EXPECT_EQ(datos.estado, "");
    EXPECT_FALSE(datos.espera);
}

TEST_F(PrepClaves, ListasDeDuraciones)
{
    Basicos();
    // The session text is split in two literals because a hex escape would otherwise swallow the
    // digit 1 that follows it.
    AnadeLinea("MAT", "1A", "P1", "A1", "3\xBD",
               "2\xBD"
               "1",
               VACIO, VACIO, VACIO, "(11).1");
    // A typed or imported text longer than the lists: only 14 elements are read.
    AnadeLinea("LEN", "1A", "P2", "A1", "9", std::string(28, '1'), VACIO, VACIO, VACIO, std::string(28, '1'));
    ASSERT_EQ(Resuelve(), 1);
    const TAuxAsig& a = *ObtenAuxAsig(0);
    // Lengths are held in half hours: two and a half hours become 5 and one hour becomes 2.
    EXPECT_EQ(std::string(a.DuracionesSesi), std::string("\x05\x02"));
    EXPECT_EQ(a.NumSesi, 2);
    EXPECT_EQ(std::string(a.DuracionesSesicon), std::string("(\x02\x02).\x02"));
    // Brackets and dot stay in the list but are not counted: six elements here, three of them
    // lengths.
    EXPECT_EQ(a.NumSesicon, 3);
    const TAuxAsig& b = *ObtenAuxAsig(1);
    EXPECT_EQ(b.NumSesi, MaxElementosSesion);
    EXPECT_EQ(b.NumSesicon, MaxElementosSesion);
    // The element after the last one read must stay 0, since the lists are read as C strings.
    EXPECT_EQ(b.DuracionesSesi[MaxElementosSesion], 0);
    EXPECT_EQ(b.DuracionesSesicon[MaxElementosSesion], 0);
}

TEST_F(PrepClaves, SesionesPorSemana)
{
    CreaEscuelaPrueba();
    AnadeLinea("MAT", "1A", "P3", "A2", "1", "1"); // a second MAT line of 1A
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(ObtenAuxAsig(0)->SesionesSemana, 5);
    EXPECT_EQ(ObtenAuxAsig(10)->SesionesSemana, 5);
    EXPECT_EQ(ObtenAuxAsig(1)->SesionesSemana, 2);
    EXPECT_EQ(ObtenAuxAsig(5)->SesionesSemana, 2); // connected sessions count once
}

TEST_F(PrepClaves, NoventaYNueveMiembrosComoMucho)
{
    Basicos();
    for (int i = 0; i < 99; ++i)
        AnadeLinea("EF", "1A", "P1", "A1", "1", "1", 7, VACIO, VACIO, "1");
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(Escuela().CuentaMiembrosConexion[7], 99);
    // The list ends with -1, so 99 members already take 100 entries.
    EXPECT_EQ(Escuela().Conexiones[7].Lineas[99], -1);
    EXPECT_TRUE(contestador.Cajas().empty());

    struct Caso
    {
        int ncon, nconflex;
    } casos[] = {{7, VACIO}, {VACIO, 7}};
    // Each case adds the hundredth member, first by plain number and then by flexible number, as
    // both feed the same count.
    for (const Caso& c : casos) {
        const int extra = AnadeLinea("EF", "1B", "P2", "A2", "1", "1", c.ncon, c.nconflex, 1, "1");
        contestador.Limpia();
        EXPECT_EQ(Resuelve(), 0);
        ASSERT_EQ(contestador.Cajas().size(), 1u);
        EXPECT_EQ(contestador.Cajas()[0].texto,
                  "Demasiadas asignaturas conectadas (mas de 100) en conexi\xF3n 7");
        EXPECT_EQ(contestador.Cajas()[0].tipo, plat::TipoMensaje::Error);
        EXPECT_EQ(ObtenAuxAsig(0)->NumSesi, 0); // working records cleared
        EXPECT_EQ(extra, Escuela().NumLineasAsig - 1);
        // Drops the added line, so the second case starts again from 99 members.
        --Escuela().NumLineasAsig;
    }
}

TEST_F(PrepClaves, NumerosDeConexionFueraDeRango)
{
    Basicos();
    // Numbers out of range are passed over without an error: the call still returns 1.
    for (int n : {0, -3, 999, 1000, 5000, 29998})
        AnadeLinea("EF", "1A", "P1", "A1", "1", "1", n, n, 1, "1");
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(Escuela().CuentaMiembrosConexion[999], 2); // the only valid number, as NCON and NCONFLEX
    EXPECT_EQ(Escuela().CuentaMiembrosConexion[0], 0);
}

TEST_F(PrepClaves, ConexionNormalDeDosMiembros)
{
    Basicos();
    const int a = AnadeLinea("EF", "1A", "P1", "A1", "2", "2", 3, VACIO, VACIO, "2");
    const int b = AnadeLinea("EF", "1B", "P2", "A2", "2", "11", 3, VACIO, VACIO, "11");
    ASSERT_EQ(Resuelve(), 1);
    const TConexion& c = Escuela().Conexiones[3];
    EXPECT_EQ(c.Reparto, 0);
    EXPECT_EQ(c.Filas, 2);
    EXPECT_EQ(c.Columnas, 30);
    EXPECT_EQ(Fila(3, 0, 3), (V{std::to_string(a) + ":0/2", std::to_string(a) + ":1/2", "-"}));
    EXPECT_EQ(Fila(3, 1, 3), (V{std::to_string(b) + ":0/1", std::to_string(b) + ":0/1", "-"}));
    // a's two-hour session spans columns 0 and 1 and so ties them into one run, though b has
    // separate hours there.
    EXPECT_EQ(Cabecera(3, 3), (std::vector<int>{1, 1, 255}));
    EXPECT_EQ(Desplazamientos(3, 0, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(Desplazamientos(3, 1, 2), (std::vector<int>{0, 1}));
    // Only the row with a split session gets a ring id; b's one-piece cells keep VACIO.
    EXPECT_EQ(ObtenCeldaConexion(3, 0, 0)->IdAnillo, 0);
    EXPECT_EQ(ObtenCeldaConexion(3, 1, 0)->IdAnillo, VACIO);
    EXPECT_EQ(ObtenCeldaConexion(3, 0, 0)->Conexion, 3);
    EXPECT_EQ(c.Lineas[0], a);
    EXPECT_EQ(c.Lineas[1], b);
    EXPECT_EQ(c.Lineas[2], -1);
}

TEST_F(PrepClaves, PuntoFueraYDentroDeParentesis)
{
    Basicos();
    AnadeLinea("EF", "1A", "P1", "A1", "2", "11", 3, VACIO, VACIO, "1.1");
    AnadeLinea("EF", "1B", "P2", "A2", "2", "11", 4, VACIO, VACIO, "(1.1)");
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(Fila(3, 0, 4), (V{"0:0/1", "-", "0:0/1", "-"}));
    // Outside brackets the dot leaves column 1 without a run, so the hours on either side get
    // different numbers.
    EXPECT_EQ(Cabecera(3, 4), (std::vector<int>{1, 255, 3, 255}));
    // Inside brackets the dot is a break cell that joins its column to the run before it.
    EXPECT_EQ(Fila(4, 0, 4), (V{"1:0/1", "|", "1:0/1", "-"}));
    EXPECT_EQ(Cabecera(4, 4), (std::vector<int>{1, 1, 2, 255}));
}

TEST_F(PrepClaves, ConexionFlexiblePorNiveles)
{
    CreaEscuelaPrueba();
    ASSERT_EQ(Resuelve(), 1);
    const TConexion& c = Escuela().Conexiones[2];
    // Reparto is 0 for a plain connection, 1 for a flexible one laid out by the program and 2 for
    // one the user has fixed.
    EXPECT_EQ(c.Reparto, 1);
    ASSERT_EQ(c.Filas, 2); // levels 1 and 2; level 0 has no members and no row
    EXPECT_EQ(Fila(2, 0, 2), (V{"7:0/1", "-"}));
    EXPECT_EQ(Fila(2, 1, 2), (V{"8:0/1", "-"}));
    EXPECT_EQ(ObtenCeldaConexion(2, 0, 0)->Conexion, VACIO); // a member's own plain number

    // A member without a level prevents the matrix.
    Escuela().LineasAsig[8].NIVELCON = static_cast<int16_t>(VACIO);
    ASSERT_EQ(Resuelve(), 1);
    // A missing level is not an error: the call returns 1 and the members stay counted, but there
    // are no cells, so code that reads them must expect null.
    EXPECT_EQ(Escuela().Conexiones[2].Celdas, nullptr);
    EXPECT_EQ(Escuela().Conexiones[2].Filas, 0);
    EXPECT_EQ(Escuela().CuentaMiembrosConexion[2], 2);
}

TEST_F(PrepClaves, FlexibleSeparaLasQueChocan)
{
    Basicos();
    const int r1 = AnadeLinea("MAT", "1A", "P3", "A3", "2", "11", VACIO, 5, 1, "11");
    const int r2 = AnadeLinea("LEN", "1B", "P3", "A2", "1", "1", VACIO, 5, 2, "1");
    ASSERT_EQ(Resuelve(), 1);
    ASSERT_EQ(Escuela().Conexiones[5].Filas, 2);
    const std::string x = std::to_string(r1) + ":0/1", y = std::to_string(r2) + ":0/1";
    // Both lines have teacher P3, so r2 cannot share columns 0 and 1 with r1 and lands in column
    // 2.
    EXPECT_EQ(Fila(5, 0, 4), (V{x, x, "-", "-"}));
    EXPECT_EQ(Fila(5, 1, 4), (V{"-", "-", y, "-"}));
    // The result reads opposite to the name: 1 for column 0, where r1 already has P3, and 0 for
    // column 2, which r2 itself occupies.
    EXPECT_EQ(CabeEnConexion(5, r2, 0), 1);
    EXPECT_EQ(CabeEnConexion(5, r2, 2), 0);
}

TEST_F(PrepClaves, ArregloFijadoSeConservaHastaQueChoca)
{
    CreaEscuelaPrueba();
    ASSERT_EQ(Resuelve(), 1);
    // The user moves both rows of connection 2 to the second column and fixes it.
    TConexion& c = Escuela().Conexiones[2];
    // Swapping the same two columns in both rows keeps the members side by side, so the
    // arrangement stays valid.
    for (int f = 0; f < 2; ++f)
        std::swap(*ObtenCeldaConexion(2, f, 0), *ObtenCeldaConexion(2, f, 1));
    c.Reparto = 2;

    Pon(Escuela().LineasAsig[0].NHORAS, "5"); // an unrelated edit
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(Escuela().Conexiones[2].Reparto, 2);
    // The moved cells survive a full resolve because Reparto is 2; a fresh layout would put both
    // in column 0.
    EXPECT_EQ(Fila(2, 0, 2), (V{"-", "7:0/1"}));
    EXPECT_EQ(Fila(2, 1, 2), (V{"-", "8:0/1"}));

    // Redistributing this connection lays it out afresh.
    Escuela().ConexionRedistribuida = 2;
    ASSERT_EQ(Resuelve(), 1);
    // Must be reset, or the next resolve would lay the connection out afresh anyway and the clash
    // below would prove nothing.
    Escuela().ConexionRedistribuida = VACIO;
    EXPECT_EQ(Fila(2, 0, 2), (V{"7:0/1", "-"}));
    for (int f = 0; f < 2; ++f)
        std::swap(*ObtenCeldaConexion(2, f, 0), *ObtenCeldaConexion(2, f, 1));

    // Both members now share a teacher in the fixed column: the fresh layout wins.
    Pon(Escuela().LineasAsig[8].PROF, "P5");
    ASSERT_EQ(Resuelve(), 1);
    EXPECT_EQ(Fila(2, 0, 2), (V{"7:0/1", "-"}));
    EXPECT_EQ(Fila(2, 1, 2), (V{"-", "8:0/1"}));
}
