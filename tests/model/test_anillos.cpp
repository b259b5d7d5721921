// Ring tests and the matching of old rings to new ones.
#include "model/Anillos.h"

#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modelo;

namespace {

class Anillos : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        Escuela().UltimaSesion = 30;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            Escuela().Sesiones[i] = Nueva(i, 1);
    }
    void TearDown() override
    {
        ConModeloLimpio::TearDown();
        ReiniciaEstado();
    }

    // An unplaced session of subject `asig`, group 1, teacher 1, room 1, a ring of its own.
    static TSesion Nueva(int i, int asig)
    {
        TSesion s = Escuela().Sesiones[i];
        s.Linea = 100 + asig;
        s.IdNomAsig = asig;
        s.IdGrupo = s.IdProf = s.IdAula = 1;
        s.Duracion = 2;
        s.Posicion = -1;
        s.Siguiente = i;
        s.Emparejada = 0;
        s.NumPiezas = 1;
        return s;
    }
    static void Anillo(int primero, int ultimo)
    {
        Escuela().Sesiones[primero].Siguiente = ultimo;
        for (int r = primero + 1; r <= ultimo; ++r)
            Escuela().Sesiones[r].Siguiente = r - 1;
    }
};

TEST_F(Anillos, MismoAnillo)
{
    Anillo(5, 7);
    struct Caso
    {
        int a, b, esperado;
    };
    const Caso casos[] = {
        {5, 5, 1}, {5, 7, 1},  {7, 6, 1},  {6, 5, 1},  {5, 8, 0},           {8, 5, 0},
        {9, 9, 1}, {9, 10, 0}, {-1, 5, 0}, {5, -1, 0}, {5, MaxSesiones, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MismoAnillo(c.a, c.b), c.esperado) << c.a << "," << c.b;
    // A cycle that does not return to the start still ends.
    Escuela().Sesiones[20].Siguiente = 21;
    Escuela().Sesiones[21].Siguiente = 22;
    Escuela().Sesiones[22].Siguiente = 21;
    EXPECT_EQ(MismoAnillo(20, 22), 1);
    EXPECT_EQ(MismoAnillo(20, 23), 0);
}

TEST_F(Anillos, ComparaAnillos)
{
    Escuela().Sesiones[1].Posicion = 4;
    Escuela().Sesiones[2].Posicion = 8;
    Escuela().Sesiones[2].Linea = Escuela().Sesiones[1].Linea;
    EXPECT_EQ(ComparaAnillos(1, 2, 4, 8), 1);
    EXPECT_EQ(ComparaAnillos(1, 2, 4, 9), 0) << "ring b has nothing at 9";
    EXPECT_EQ(ComparaAnillos(1, 2, -1, 8), 0);
    // One extra member in ring b.
    Escuela().Sesiones[3] = Nueva(3, 2);
    Escuela().Sesiones[3].Posicion = 8;
    Anillo(2, 3);
    EXPECT_EQ(ComparaAnillos(1, 2, 4, 8), 0);
    // Placeholders are not listed.
    Escuela().Sesiones[3].Linea = VACIO;
    EXPECT_EQ(ComparaAnillos(1, 2, 4, 8), 1);
    // Two empty lists are the same.
    EXPECT_EQ(ComparaAnillos(10, 11, 0, 0), 1);
}

TEST_F(Anillos, ComparaAnillosEntidad)
{
    // Ring 10..11 at cell 20 (teachers 1 and 2); ring 12 at 30 with line of 10 and teacher 1.
    Anillo(10, 11);
    Escuela().Sesiones[10].Posicion = Escuela().Sesiones[11].Posicion = 20;
    Escuela().Sesiones[11].Linea = 200;
    Escuela().Sesiones[11].IdProf = 2;
    Escuela().Sesiones[12].Linea = Escuela().Sesiones[10].Linea;
    Escuela().Sesiones[12].Posicion = 30;
    EXPECT_EQ(ComparaAnillos(10, 12, 20, 30), 0);
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, Escuela().Profes, 1), 1);
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, Escuela().Profes, 2), 0);
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, Escuela().Grupos, 1), 0)
        << "both members involve group 1";
    // The same line but another effective room does not correspond.
    Escuela().Sesiones[12].IdAulaR = 3;
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, Escuela().Profes, 1), 0);
    // A chosen teacher involves its teacher; an undetermined reference never matches.
    Escuela().Sesiones[12].IdAulaR = VACIO;
    Escuela().Sesiones[12].IdProf = INDETERMINADO;
    Escuela().Sesiones[12].IdProfElegido = 1;
    Escuela().Sesiones[10].IdProf = INDETERMINADO;
    Escuela().Sesiones[10].IdProfElegido = 1;
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, Escuela().Profes, 1), 1);
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, Escuela().Profes, INDETERMINADO), 1)
        << "nothing listed on either side";
    EXPECT_EQ(ComparaAnillosEntidad(10, 12, 20, 30, nullptr, 1), 1);
}

TEST_F(Anillos, ValoresDeComparacion)
{
    TSesion n = Nueva(0, 1), v = Nueva(1, 1);
    EXPECT_EQ(ComparaSesionAnillo(n, v), 15);
    v.IdAula = 2;
    EXPECT_EQ(ComparaSesionAnillo(n, v), 7);
    EXPECT_EQ(ComparaSesionSuelta(n, v), 7);
    v.Pieza = 1;
    EXPECT_EQ(ComparaSesionAnillo(n, v), 0);
    EXPECT_EQ(ComparaSesionSuelta(n, v), 7);
    v.NCON = 4;
    EXPECT_EQ(ComparaSesionSuelta(n, v), 0);
    v = Nueva(1, 1);
    n.Posicion = 6;
    EXPECT_EQ(ComparaSesionAnillo(n, v), 0) << "a placed new session never qualifies";
    n.Posicion = -1;
    v.Emparejada = 1;
    EXPECT_EQ(ComparaSesionAnillo(n, v), 0);
    TSesion a = Nueva(0, 1), b = Nueva(1, 1);
    a.Linea = b.Linea = VACIO;
    EXPECT_EQ(ComparaSesionAnillo(a, b), 15);
    EXPECT_EQ(ComparaSesionSuelta(a, b), 1);
    EXPECT_EQ(ComparaSesionAntigua(a, b), 1);
    // The old-format comparison asks for a different total length.
    n = Nueva(0, 1);
    v = Nueva(1, 1);
    n.NumPiezas = 2;
    v.Duracion = 4;
    EXPECT_EQ(ComparaSesionAntigua(n, v), 0);
    v.Duracion = 2;
    EXPECT_EQ(ComparaSesionAntigua(n, v), 15);
}

TEST_F(Anillos, EmparejaAnilloHallaElAnilloDelMismoTamano)
{
    // Old ring of three (pieces 0, 1, 2). New: ring 0..1 (too small), ring 2..4 in reverse piece order.
    std::vector<TSesion> viejas = {Nueva(0, 1), Nueva(1, 1), Nueva(2, 1)};
    for (int j = 0; j < 3; ++j)
        viejas[static_cast<size_t>(j)].Pieza = static_cast<int16_t>(j);
    Anillo(0, 1);
    Anillo(2, 4);
    for (int l = 0; l < 3; ++l)
        Escuela().Sesiones[2 + l].Pieza = static_cast<int16_t>(2 - l);
    Escuela().Sesiones[1].Pieza = 1;

    std::vector<int> emp(MaxParejasAnillo), pos(MaxParejasAnillo);
    int tam = 3;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 15);
    EXPECT_EQ(tam, 3);
    EXPECT_EQ((std::vector<int>(emp.begin(), emp.begin() + 3)), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ((std::vector<int>(pos.begin(), pos.begin() + 3)), (std::vector<int>{2, 1, 0}))
        << "each pair names the old member it was matched with";

    // Another room: mode 1 finds nothing, mode 2 does (value 7).
    for (int l = 2; l <= 4; ++l)
        Escuela().Sesiones[l].IdAula = 2;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 0);
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 2), 7);

    // New sessions that already received a placement are not matched again.
    for (int l = 2; l <= 4; ++l)
        Escuela().Sesiones[l].Posicion = 6;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 2), 0);
}

TEST_F(Anillos, EmparejaAnilloNuncaEscribeFueraDeLosArraysDelLlamador)
{
    std::vector<TSesion> viejas = {Nueva(0, 1), Nueva(1, 1), Nueva(2, 1)};
    Anillo(2, 4);
    std::vector<int> emp(2, 77), pos(2, 77);
    int tam = 3;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1, 2), 0);
    EXPECT_EQ(emp, (std::vector<int>{77, 77}));
    viejas[0].Disgregada = 1;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1, 2), 0);

    // A ring larger than the old fixed limit is matched when the caller gives room.
    const int grande = 150;
    std::vector<TSesion> muchas;
    for (int i = 0; i < grande; ++i) {
        Escuela().Sesiones[i] = Nueva(i, 1);
        muchas.push_back(Nueva(i, 1));
    }
    Escuela().UltimaSesion = grande - 1;
    Anillo(0, grande - 1);
    std::vector<int> e2(grande), p2(grande);
    tam = grande;
    EXPECT_EQ(EmparejaAnillo(muchas.data(), e2.data(), p2.data(), tam, 1, grande), 15);
    EXPECT_EQ(e2[grande - 1], grande - 1);
}

TEST_F(Anillos, EmparejaAnilloDisgregado)
{
    std::vector<TSesion> viejas = {Nueva(0, 2), Nueva(1, 3)};
    viejas[0].Disgregada = 1;
    // Records 6 and 7 follow one another but are rings of their own.
    Escuela().Sesiones[6] = Nueva(6, 2);
    Escuela().Sesiones[7] = Nueva(7, 3);
    std::vector<int> emp(MaxParejasAnillo), pos(MaxParejasAnillo);
    int tam = 2;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 15);
    EXPECT_EQ(emp[0], 6);
    EXPECT_EQ(emp[1], 7);
    // Consecutive records past the last session are not considered.
    Escuela().UltimaSesion = 6;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 0);
}

TEST_F(Anillos, EmparejaAnilloAntiguoEmpiezaLosParesDeCadaIntentoEnCero)
{
    Escuela().MarcaArchivoLeido = "TARVEL-VD.00E";
    // Two equal old members of 3 half-hours. Ring 0..1 pairs the first member and fails
    // on the second; ring 2..4 pairs both.
    std::vector<TSesion> viejas = {Nueva(0, 1), Nueva(1, 1)};
    for (TSesion& v : viejas)
        v.Duracion = 3;
    Anillo(0, 1);
    Escuela().Sesiones[1].IdNomAsig = 3;
    Anillo(2, 4);
    Escuela().Sesiones[3].IdNomAsig = 3;
    Escuela().Sesiones[4].IdNomAsig = 4;
    std::vector<int> emp(MaxParejasAnillo), pos(MaxParejasAnillo);
    int tam = 2;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 1);
    EXPECT_EQ(tam, 3) << "the size of the new ring found";
    EXPECT_EQ(emp[0], 2);
    EXPECT_EQ(emp[1], 3);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 1);

    // Pieces that need more pairs than the caller has room for are refused.
    Escuela().Sesiones[3].NumPiezas = 5;
    tam = 2;
    std::vector<int> e3(3), p3(3);
    EXPECT_EQ(EmparejaAnilloAntiguo(viejas.data(), e3.data(), p3.data(), tam, 1, 3), 0);
}

TEST_F(Anillos, EmparejaAnilloAntiguoConUnaConexion)
{
    Escuela().MarcaArchivoLeido = "TARVEL-VC.00E";
    std::vector<TSesion> viejas = {Nueva(0, 1), Nueva(1, 2)};
    for (TSesion& v : viejas)
        v.NCON = 4;
    Anillo(5, 7);
    for (int i = 5; i <= 7; ++i)
        Escuela().Sesiones[i].NCON = 4;
    Escuela().Sesiones[5].Duracion = 1; // 1 x 1 differs from the old 2: qualifies
    Escuela().Sesiones[6].Linea = VACIO;
    Escuela().Sesiones[7].IdNomAsig = 2;
    Escuela().Sesiones[7].Duracion = 1;
    std::vector<int> emp(MaxParejasAnillo), pos(MaxParejasAnillo);
    int tam = 2;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 1);
    EXPECT_EQ(tam, 3);
    EXPECT_EQ((std::vector<int>(emp.begin(), emp.begin() + 3)), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ((std::vector<int>(pos.begin(), pos.begin() + 3)), (std::vector<int>{0, -1, 1}));
    // An old member longer than one hour: no match at all.
    viejas[1].Duracion = 3;
    tam = 2;
    EXPECT_EQ(EmparejaAnillo(viejas.data(), emp.data(), pos.data(), tam, 1), 0);
}

} // namespace
