// The teacher / group / subject cross table over the test school's lines.
#include "common/EscuelaPrueba.h"
#include "dataentry/CuadroPGA.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace tvtest;
using namespace entrada;
using namespace modelo;

namespace {

std::vector<int> Todos(int n)
{
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

class CuadroPGAPrueba : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CreaEscuelaPrueba();
        for (int i = 0; i < Escuela().NumLineasAsig; ++i)
            ResuelveLineaPGA(Escuela().LineasAsig[i]);
        Listas();
    }
    void TearDown() override { LiberaModelo(); }
    void Listas()
    {
        c.FijaListas(Todos(Escuela().NumNomAsig), Todos(Escuela().NumProfes), Todos(Escuela().NumGrupos));
        c.Calcula();
    }
    // Row of a teacher, column of a group, ... (positions + 1).
    static int Pos(int slot) { return slot + 1; }
    CuadroPGA c;
};

TEST_F(CuadroPGAPrueba, LasCeldasTienenLaLineaDeUnionYLaTerceraAbreviatura)
{
    // Teachers against groups: P1 teaches MAT in 1A (line 0), 1B (1), 2A (9).
    EXPECT_EQ(c.NumFilas(), 6);
    EXPECT_EQ(c.NumColumnas(), 3);
    EXPECT_EQ(c.Tercero(), 'A');
    EXPECT_EQ(c.LeeCelda(1, 1), 0);
    EXPECT_EQ(c.LeeCelda(1, 3), 9);
    EXPECT_EQ(c.TextoCelda(1, 1), "MAT");
    EXPECT_EQ(c.TextoCelda(1, 0), "P1");
    EXPECT_EQ(c.TextoCelda(7, 1), "");
    EXPECT_EQ(c.LeeCelda(0, 1), VACIO);
    EXPECT_EQ(c.LeeCelda(7, 1), VACIO);
    // ING of 1A has an undetermined teacher: in no cell while teachers are on an axis.
    for (int f = 1; f <= c.NumFilas(); ++f)
        for (int col = 1; col <= c.NumColumnas(); ++col)
            EXPECT_NE(c.LeeCelda(f, col), 4);
    // Subjects against groups show it, with the teacher as text.
    c.FijaEjes('A', 'G');
    EXPECT_EQ(c.LeeCelda(Pos(2), Pos(0)), 4);
    EXPECT_EQ(c.TextoCelda(Pos(2), Pos(0)), "*");
}

TEST_F(CuadroPGAPrueba, UnaEleccionDeEjeRechazadaVuelveAtras)
{
    EXPECT_FALSE(c.EligeFilas('G'));
    EXPECT_EQ(c.Filas(), 'P');
    EXPECT_TRUE(c.EligeFilas('A'));
    EXPECT_EQ(c.Filas(), 'A');
    EXPECT_EQ(c.Tercero(), 'P');
    EXPECT_FALSE(c.EligeColumnas('A'));
    EXPECT_EQ(c.Columnas(), 'G');
}

TEST_F(CuadroPGAPrueba, UnaListaDeProfesoresVaciaSoloDaCabeceras)
{
    c.FijaListas(Todos(Escuela().NumNomAsig), {}, Todos(Escuela().NumGrupos));
    c.Calcula();
    EXPECT_EQ(c.NumFilas(), 0);
    EXPECT_EQ(c.LeeCelda(1, 1), VACIO);
    EXPECT_EQ(c.TextoCelda(1, 0), "");
}

TEST_F(CuadroPGAPrueba, DosLineasEnUnaCeldaSeAlternanConOtraAsig)
{
    // A second MAT of 1A with another teacher: both fall in (MAT, 1A).
    const int nueva = AnadeLinea("MAT", "1A", "P2", "A1", "2", "11");
    ResuelveLineaPGA(Escuela().LineasAsig[nueva]);
    c.FijaEjes('A', 'G');
    const int f = Pos(0), col = Pos(0);
    EXPECT_EQ(c.LeeCelda(f, col), nueva) << "the highest slot stays";
    EXPECT_EQ(c.LineasDeCelda(f, col), 2);
    const ColoresPGA actual = c.ColoresCelda(f, col, f, col);
    EXPECT_EQ(actual.fondo, CuadroPGA::Gris);
    EXPECT_EQ(actual.texto, CuadroPGA::Amarillo);
    c.OtraAsigCelda(f, col);
    EXPECT_EQ(c.LeeCelda(f, col), 0);
    c.OtraAsigCelda(f, col);
    EXPECT_EQ(c.LeeCelda(f, col), nueva);
    c.OtraAsigCelda(f, col);
    EXPECT_EQ(c.LeeCelda(f, col), 0);
    // A cell of one line: the line, then empty, then the line again.
    c.OtraAsigCelda(Pos(1), Pos(0));
    EXPECT_EQ(c.LeeCelda(Pos(1), Pos(0)), VACIO);
    c.OtraAsigCelda(Pos(1), Pos(0));
    EXPECT_EQ(c.LeeCelda(Pos(1), Pos(0)), 2);
}

TEST_F(CuadroPGAPrueba, OtraAsigSinLineasDejaLaCeldaVacia)
{
    Escuela().NumLineasAsig = 0;
    c.Calcula();
    c.OtraAsigCelda(1, 1);
    EXPECT_EQ(c.LeeCelda(1, 1), VACIO);
}

TEST_F(CuadroPGAPrueba, UnaAsignaturaTecleadaEnCeldaVaciaCreaAhiLaLinea)
{
    // P3 with 2A is empty.
    const int f = Pos(2), col = Pos(2);
    ASSERT_EQ(c.LeeCelda(f, col), VACIO);
    EditoresPGA e = c.CargaEditores(f, col);
    EXPECT_EQ(e.prof, "P3");
    EXPECT_EQ(e.grup, "2A");
    EXPECT_EQ(c.Confirma(f, col, e), VACIO) << "nothing typed, nothing made";
    c.TextoTercero(f, col, "LENGUA");
    EXPECT_EQ(c.TextoCelda(f, col), "LENGUA");
    e.asig = "LENGUA";
    e.nhoras = "3";
    e.ncon = "";
    const int antes = Escuela().NumLineasAsig;
    const int i = c.Confirma(f, col, e);
    ASSERT_EQ(i, antes);
    EXPECT_EQ(Escuela().NumLineasAsig, antes + 1);
    EXPECT_EQ(c.LeeCelda(f, col), i);
    const TLineaAsig& l = Escuela().LineasAsig[i];
    EXPECT_EQ(l.ID, i);
    EXPECT_STREQ(l.ASIG, "LENG") << "cut to the field";
    EXPECT_STREQ(l.PROF, "P3");
    EXPECT_STREQ(l.GRUP, "2A");
    EXPECT_STREQ(l.NHORAS, "3");
    EXPECT_EQ(l.NCON, VACIO);
    EXPECT_EQ(l.IdProf, 2);
    EXPECT_EQ(l.IdGrupo, 2);
    EXPECT_TRUE(c.TextoCeldaPGA.empty());
    // A rebuild finds it in the same cell: its references are resolved.
    c.Calcula();
    EXPECT_EQ(c.LeeCelda(f, col), i);
}

TEST_F(CuadroPGAPrueba, LosEditoresLlevanYTraenCadaCampo)
{
    const int f = Pos(2), col = Pos(0); // P3 / 1A: EF, line 5
    EditoresPGA e = c.CargaEditores(f, col);
    EXPECT_EQ(e.asig, "EF");
    EXPECT_EQ(e.ncon, "1");
    EXPECT_EQ(e.nconflex, "");
    e.aula = "A2";
    e.nalum = "25";
    e.edificio = "B";
    e.tipo = "G";
    e.ncon = "0";
    e.nivelcon = "3";
    e.sesicon = "2";
    ASSERT_EQ(c.Confirma(f, col, e), 5);
    const TLineaAsig& l = Escuela().LineasAsig[5];
    EXPECT_STREQ(l.AULA, "A2");
    EXPECT_EQ(l.IdAula, 1);
    EXPECT_EQ(l.NALUM, 25);
    EXPECT_EQ(l.EDIFICIO, 'B');
    EXPECT_EQ(l.TIPO, 'G');
    EXPECT_EQ(l.NCON, VACIO) << "below 1 means none";
    EXPECT_EQ(l.NIVELCON, 3);
    EXPECT_STREQ(l.SESICON, "2");
}

TEST_F(CuadroPGAPrueba, ArrastrarMueveLaLineaYRellenaElOrigen)
{
    // A second line of P1 / 1A (LEN), then drag the shown one (highest slot).
    const int otra = AnadeLinea("LEN", "1A", "P1", "A3", "1", "1");
    ResuelveLineaPGA(Escuela().LineasAsig[otra]);
    c.Calcula();
    ASSERT_EQ(c.LeeCelda(1, 1), otra);
    // To P2 / 2A.
    const int i = c.Arrastra(1, 1, Pos(1), Pos(2));
    ASSERT_NE(i, VACIO);
    EXPECT_EQ(i, otra) << "the freed slot is the first free one";
    const TLineaAsig& l = Escuela().LineasAsig[i];
    EXPECT_STREQ(l.PROF, "P2");
    EXPECT_STREQ(l.GRUP, "2A");
    EXPECT_STREQ(l.ASIG, "LEN");
    EXPECT_STREQ(l.AULA, "A3");
    EXPECT_EQ(c.LeeCelda(Pos(1), Pos(2)), i);
    EXPECT_EQ(c.LeeCelda(1, 1), 0) << "the origin shows the other line of P1 / 1A";
    c.Calcula();
    EXPECT_EQ(c.LeeCelda(Pos(1), Pos(2)), i);
    // Onto itself or off the table: nothing moves.
    EXPECT_EQ(c.Arrastra(1, 1, 1, 1), VACIO);
    EXPECT_EQ(c.Arrastra(1, 1, 0, 1), VACIO);
    EXPECT_EQ(c.LeeCelda(1, 1), 0);
}

TEST_F(CuadroPGAPrueba, CortarCopiarPegarYBorrarEnCeldas)
{
    // Copy MAT P1/1A and paste it twice into P4's empty cells.
    c.Copia(1, 1);
    ASSERT_TRUE(c.HayCopia());
    ASSERT_TRUE(c.Pega(Pos(3), Pos(0)));
    ASSERT_TRUE(c.Pega(Pos(3), Pos(2)));
    const int a = c.LeeCelda(Pos(3), Pos(0)), b = c.LeeCelda(Pos(3), Pos(2));
    ASSERT_NE(a, VACIO);
    ASSERT_NE(b, VACIO);
    EXPECT_NE(a, b);
    EXPECT_STREQ(Escuela().LineasAsig[b].PROF, "P4");
    EXPECT_STREQ(Escuela().LineasAsig[b].GRUP, "2A");
    EXPECT_STREQ(Escuela().LineasAsig[b].SESI, "1111") << "other fields kept";
    EXPECT_EQ(Escuela().LineasAsig[b].IdProf, 3);
    // Cut frees the slot and empties the cell; pasting brings it back.
    c.Corta(1, 1);
    EXPECT_EQ(Escuela().LineasAsig[0].ID, VACIO);
    EXPECT_EQ(c.LeeCelda(1, 1), VACIO);
    ASSERT_TRUE(c.Pega(1, 1));
    EXPECT_EQ(c.LeeCelda(1, 1), 0) << "the freed slot is reused";
    // Cutting an empty cell empties the clipboard: paste then does nothing.
    c.Corta(Pos(5), Pos(0));
    EXPECT_FALSE(c.HayCopia());
    const int lineas = Escuela().NumLineasAsig;
    EXPECT_TRUE(c.Pega(Pos(5), Pos(0)));
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(c.LeeCelda(Pos(5), Pos(0)), VACIO);
    // Delete.
    c.Borra(Pos(3), Pos(2));
    EXPECT_EQ(Escuela().LineasAsig[b].ID, VACIO);
    EXPECT_EQ(c.LeeCelda(Pos(3), Pos(2)), VACIO);
}

TEST_F(CuadroPGAPrueba, PegarSinRanuraLibreNoCambiaNada)
{
    c.Copia(1, 1);
    for (int i = Escuela().NumLineasAsig; i < MaxLineasAsig; ++i)
        Escuela().LineasAsig[i].ID = i;
    Escuela().NumLineasAsig = MaxLineasAsig;
    EXPECT_FALSE(c.Pega(Pos(3), Pos(0)));
    EXPECT_EQ(c.LeeCelda(Pos(3), Pos(0)), VACIO);
}

TEST_F(CuadroPGAPrueba, EjesGrandesYRanurasDeAsignaturaAltas)
{
    // 400 teachers against 400 groups, and a subject in slot 700.
    for (int i = Escuela().NumProfes; i < MaxProfes; ++i)
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "Q" + std::to_string(i));
    for (int i = Escuela().NumGrupos; i < MaxGrupos; ++i)
        AnadeEntidad(Escuela().Grupos, Escuela().NumGrupos, "G" + std::to_string(i));
    while (Escuela().NumNomAsig < 701)
        AnadeNomAsig("S" + std::to_string(Escuela().NumNomAsig));
    const int l = AnadeLinea("S700", "G399", "Q399", "", "1", "1");
    ResuelveLineaPGA(Escuela().LineasAsig[l]);
    Listas();
    EXPECT_EQ(c.LeeCelda(400, 400), l);
    EXPECT_EQ(c.LeeCelda(401, 400), VACIO);
    c.FijaEjes('A', 'P');
    EXPECT_EQ(c.LeeCelda(701, 400), l);
    EXPECT_EQ(c.TextoCelda(701, 400), "G399");
}

TEST_F(CuadroPGAPrueba, LosColoresSiguenConexionYLuegoAsignatura)
{
    Escuela().NomAsig[0].COLORFONDO = 0x123456;
    Escuela().NomAsig[0].COLORFUENT = 0x010101;
    Escuela().Conexiones[1].COLORFONDO = 0x00AA00;
    Escuela().Conexiones[1].COLORFUENT = 0x0000AA;
    // Active cell empty (P6 / 1A): no highlight.
    const int fv = Pos(5), cv = Pos(0);
    ColoresPGA k = c.ColoresCelda(1, 1, fv, cv);
    EXPECT_EQ(k.fondo, 0x123456);
    k = c.ColoresCelda(Pos(2), Pos(0), fv, cv); // EF of connection 1
    EXPECT_EQ(k.fondo, 0x00AA00);
    // Active on the other EF line of connection 1: both white on black.
    k = c.ColoresCelda(Pos(2), Pos(0), Pos(3), Pos(1));
    EXPECT_EQ(k.fondo, CuadroPGA::Negro);
    EXPECT_EQ(k.texto, CuadroPGA::Blanco);
    k = c.ColoresCelda(fv, cv, 1, 1);
    EXPECT_EQ(k.fondo, CuadroPGA::Blanco);
}

} // namespace
