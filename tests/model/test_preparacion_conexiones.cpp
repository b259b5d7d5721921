// Connection helpers, subject weight, comments and arrangement enumeration.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace tvtest;
using namespace modelo;

namespace {

class PrepConexiones : public ConModeloLimpio
{
  protected:
    DatosFalsos datos;
};

std::vector<int> Permutacion(int n, unsigned a)
{
    uint8_t out[20] = {};
    GeneraPermutacion(n, a, out);
    return std::vector<int>(out, out + n);
}

} // namespace

TEST_F(PrepConexiones, ColorYMiembros)
{
    EXPECT_EQ(ColorConexion(23), Escuela().PaletaColores[0]);
    EXPECT_EQ(ColorConexion(0), Escuela().PaletaColores[0]);
    EXPECT_EQ(ColorConexion(22), Escuela().PaletaColores[22]);

    EXPECT_EQ(CuentaLineasConexion(5), 0.0f);
    // A list with no -1 among its first 100 entries counts 100.
    Escuela().Conexiones[5].Lineas = new int32_t[101];
    for (int i = 0; i < 101; ++i)
        Escuela().Conexiones[5].Lineas[i] = i;
    EXPECT_EQ(CuentaLineasConexion(5), 100.0f);
    Escuela().Conexiones[5].Lineas[3] = -1;
    EXPECT_EQ(CuentaLineasConexion(5), 3.0f);
    EXPECT_EQ(CuentaLineasConexion(-1), 0.0f);
    EXPECT_EQ(CuentaLineasConexion(MaxConexiones), 0.0f);
}

TEST_F(PrepConexiones, PesoLineaDeLasDuraciones)
{
    ASSERT_TRUE(CreaAuxAsig(Escuela()));
    Escuela().NumDias = 5;
    struct Caso
    {
        const char* sesi;
        const char* sesicon;
        float peso;
    } casos[] = {
        {"\x04\x04", "", 40.4f},              // two two-hour sessions: 2/5 + 2*5*4
        {"\x04\x03", "", 404.0f},             // a length with a half hour: times 10
        {"\x02", "(\x02\x02)", 0.2f + 20.0f}, // no bracket in SESI; SESICON counter 5 -> times 50
    };
    casos[2].peso = (1.0f / 5 + 2 * 5 * 2) * 50;
    for (const Caso& c : casos) {
        std::strcpy(Escuela().AuxAsig[0].DuracionesSesi, c.sesi);
        std::strcpy(Escuela().AuxAsig[0].DuracionesSesicon, c.sesicon);
        EXPECT_FLOAT_EQ(PesoLinea(0), c.peso) << c.sesi;
    }
}

// The bracket term of the weight counts from the first "(" and stops after the
// first ")", whatever comes before it; an unclosed bracket runs to the end of
// the list's fourteen elements.
TEST_F(PrepConexiones, PesoLineaCuentaElParentesisHastaElPrimerCierre)
{
    ASSERT_TRUE(CreaAuxAsig(Escuela()));
    Escuela().NumDias = 5;
    const float base = 1.0f / 5 + 2 * 5 * 2; // one one-hour session
    struct Caso
    {
        const char* sesicon;
        int contador; // 0: no factor
    } casos[] = {
        {"(\x02\x02)", 5},               // "(" adds two, every element after it one
        {"(\x02\x02)(\x02\x02\x02)", 5}, // only the first bracket counts
        {")(\x02)", 0},                  // a stray ")" ends the scan before any "("
        {"\x02\x02", 0},                 // no bracket: no factor
        {"\x02(\x02", 2 + 1 + 11},       // unclosed: the empty rest of the list counts too
    };
    for (const Caso& c : casos) {
        std::memset(Escuela().AuxAsig[0].DuracionesSesicon, 0, sizeof Escuela().AuxAsig[0].DuracionesSesicon);
        std::strcpy(Escuela().AuxAsig[0].DuracionesSesi, "\x02");
        std::strcpy(Escuela().AuxAsig[0].DuracionesSesicon, c.sesicon);
        const float esperado = c.contador ? base * static_cast<float>(c.contador * 10) : base;
        EXPECT_FLOAT_EQ(PesoLinea(0), esperado) << c.sesicon;
    }
}

TEST_F(PrepConexiones, ComentariosDeEntidades)
{
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    AnadeEntidad(Escuela().Grupos, Escuela().NumGrupos, "G1");
    std::strcpy(Escuela().ComentarioEntidad, "tutor");
    GuardaComentario(Escuela().Profes, 0);
    EXPECT_EQ(LeeComentario(Escuela().Grupos, 0), 0);
    EXPECT_STREQ(Escuela().ComentarioEntidad, "");
    ASSERT_EQ(LeeComentario(Escuela().Profes, 0), 1);
    EXPECT_STREQ(Escuela().ComentarioEntidad, "tutor");
    // Saving an empty text keeps the comment.
    Escuela().ComentarioEntidad[0] = 0;
    GuardaComentario(Escuela().Profes, 0);
    ASSERT_EQ(LeeComentario(Escuela().Profes, 0), 1);
    EXPECT_STREQ(Escuela().ComentarioEntidad, "tutor");
    // A second save replaces the same record.
    std::strcpy(Escuela().ComentarioEntidad, "jefe");
    GuardaComentario(Escuela().Profes, 0);
    LeeComentario(Escuela().Profes, 0);
    EXPECT_STREQ(Escuela().ComentarioEntidad, "jefe");
    int registros = 0;
    for (int i = 0; i < MaxProfes + MaxGrupos + MaxAulas; ++i)
        if (Escuela().ComentariosEntidades[i].IdEntidad != VACIO) ++registros;
    EXPECT_EQ(registros, 1);
}

TEST_F(PrepConexiones, RegistraAsigProfReutilizaLaFila)
{
    CreaEscuelaPrueba();
    Escuela().RecalcularClaves = 1;
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    // Two placed sessions of the English line (teacher "*"), P6 chosen.
    for (int s = 0; s < 2; ++s) {
        TSesion& x = Escuela().Sesiones[s];
        x.Linea = 4;
        x.IdProf = INDETERMINADO;
        x.IdProfElegido = 5;
        x.Posicion = 2 * s;
        x.FilaAsigProf = VACIO;
    }
    Escuela().UltimaSesion = 1;
    RegistraAsigProf(0);
    RegistraAsigProf(1);
    EXPECT_EQ(Escuela().Sesiones[0].FilaAsigProf, 0);
    EXPECT_EQ(Escuela().Sesiones[1].FilaAsigProf, 0);
    EXPECT_EQ(Escuela().AsigProf[0].Usos[1], 1); // counted once
    EXPECT_EQ(Escuela().AsigProf[0].Usos[0], 0);

    // Unplaced or with a reassigned teacher: nothing.
    Escuela().Sesiones[2] = Escuela().Sesiones[0];
    Escuela().Sesiones[2].IdProfElegido = 4;
    Escuela().Sesiones[2].Posicion = -1;
    RegistraAsigProf(2);
    EXPECT_EQ(Escuela().AsigProf[0].Usos[0], 0);
}

TEST_F(PrepConexiones, BorraOcupacionSoloLaSemana)
{
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    Escuela().Profes[0].Ocupacion[3] = 7;
    Escuela().Profes[0].Ocupacion[200] = 7; // past the week of 5 x 6 hours
    BorraOcupacion(Escuela());
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[3], -1);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[200], 7);
}

TEST(PrepPermutaciones, OrdenLexicograficoLeidoAlReves)
{
    EXPECT_EQ(Permutacion(3, 0), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Permutacion(3, 1), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Permutacion(3, 5), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Permutacion(1, 0), (std::vector<int>{0}));
    EXPECT_EQ(Permutacion(2, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(Permutacion(2, 1), (std::vector<int>{1, 0}));
    // Every arrangement of 4 items is distinct and a permutation.
    std::vector<std::vector<int>> vistas;
    for (unsigned a = 0; a < 24; ++a) {
        std::vector<int> p = Permutacion(4, a);
        std::vector<int> ordenada = p;
        std::sort(ordenada.begin(), ordenada.end());
        EXPECT_EQ(ordenada, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(std::count(vistas.begin(), vistas.end(), p), 0);
        vistas.push_back(p);
    }
    // Twenty items (a level's full table) never name an item outside it.
    std::vector<int> p = Permutacion(20, 999);
    std::sort(p.begin(), p.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(p[i], i);
}

TEST(PrepPermutaciones, Factorial)
{
    EXPECT_EQ(CalculaFactorial(0), 1u);
    EXPECT_EQ(CalculaFactorial(1), 1u);
    EXPECT_EQ(CalculaFactorial(2), 2u);
    EXPECT_EQ(CalculaFactorial(12), 479001600u);
    // Beyond 32 bits it saturates instead of wrapping to a small number.
    EXPECT_EQ(CalculaFactorial(13), 0xFFFFFFFFu);
    EXPECT_EQ(CalculaFactorial(20), 0xFFFFFFFFu);
}

TEST_F(PrepConexiones, DistribuyeMueveLaFilaDeNivelSiguiente)
{
    AnadeNomAsig("REL");
    AnadeNomAsig("ALT");
    AnadeGrupo("2A", "ESO", "2");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P2");
    AnadeLinea("REL", "2A", "P1", "", "2", "11", VACIO, 4, 1, "11");
    const int alt = AnadeLinea("ALT", "2A", "P2", "", "1", "1", VACIO, 4, 2, "1");
    Escuela().RecalcularClaves = 1;
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    auto columnaAlt = [alt] {
        for (int c = 0; c < 4; ++c)
            if (ObtenCeldaConexion(4, 1, c)->Linea == alt) return c;
        return -1;
    };
    ASSERT_EQ(columnaAlt(), 0);
    for (int& e : Escuela().EstadoDistribucion)
        e = 0;
    // Each call moves the level-2 row to its next place, until the odometer runs out.
    EXPECT_EQ(DistribuyeConexion(4), 1);
    EXPECT_EQ(columnaAlt(), 1);
    EXPECT_EQ(DistribuyeConexion(4), 1);
    EXPECT_EQ(columnaAlt(), 0);
    EXPECT_EQ(DistribuyeConexion(4), 0);

    // A placed cell fixes its column and every column after it.
    for (int& e : Escuela().EstadoDistribucion)
        e = 0;
    ObtenCeldaConexion(4, 0, 0)->Posicion = 6;
    EXPECT_EQ(DistribuyeConexion(4), 0);
    EXPECT_EQ(columnaAlt(), 0);
    EXPECT_EQ(Escuela().ColumnaMovil[0], 0);
    EXPECT_EQ(Escuela().ColumnaMovil[1], 0);

    // A plain connection is never re-arranged.
    Escuela().Conexiones[4].Reparto = 0;
    EXPECT_EQ(DistribuyeConexion(4), 0);
}
