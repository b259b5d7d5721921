// Difficulty order and session building.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Numerar.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace tvtest;
using namespace modelo;

namespace {

// Checks how lines are weighed by difficulty and then turned into session records linked in rings.
// Numerar resolves the keys and leaves the lines sorted in PesosLineas; Apila then works from that
// order and writes the records into Sesiones. Tests of the weights stop after Numerar, while those
// of the records run the whole chain through ConstruyeSesiones. The last two call Apila directly,
// to reach an empty list and a full one.
class PrepNumerar : public ConModeloLimpio
{
  protected:
    void TearDown() override
    {
        // Numerar leaves some of its arrays allocated when it ends, so they are released here
        // before the base class does its own teardown.
        LiberaArraysNumerar(Escuela());
        ConModeloLimpio::TearDown();
    }

    // Builds a school with a single six-hour line whose group has only the first `celdasLibres`
    // cells open. The number must not exceed the size of Cuadro, as the second memset writes that
    // many bytes.
    void UnaLinea(const std::string& prof, const std::string& aula, int celdasLibres)
    {
        AnadeNomAsig("MAT");
        AnadeGrupo("1A", "ESO", "1");
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
        AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "A1");
        AnadeLinea("MAT", "1A", prof, aula, "6", "6");
        std::memset(Escuela().Grupos[0].Cuadro, 'x', sizeof Escuela().Grupos[0].Cuadro);
        std::memset(Escuela().Grupos[0].Cuadro, '.', static_cast<size_t>(celdasLibres));
    }

    // Weight of line 0 less its PesoLinea term.
    float PesoBase()
    {
        Escuela().RecalcularClaves = 1;
        Escuela().PreguntarComprobaciones = 0;
        EXPECT_EQ(Numerar(Escuela()), 1);
        return Escuela().PesosLineas[0].Peso - PesoLinea(0);
    }

    // Ring of `s` in link order.
    static std::vector<int> Anillo(int s)
    {
        std::vector<int> r{s};
        // Follows the links until they return to `s`. The limit of 100 ends the walk if a wrong
        // link leads into a loop that never passes through `s`.
        for (int i = Escuela().Sesiones[s].Siguiente; i != s && r.size() < 100;
             i = Escuela().Sesiones[i].Siguiente)
            r.push_back(i);
        return r;
    }

    DatosFalsos datos;
    plat::Contestador contestador{plat::Respuesta::No};
};

} // namespace

TEST_F(PrepNumerar, PesoSegunLasCeldasQueNecesita)
{
    struct Caso
    {
        int celdas;
        // The fewer cells are open, the heavier the line: 48 give 0.5 and 6 give 40. With none
        // open the weight is still finite, 240.
        float base;
    } casos[] = {{6, 40.0f}, {24, 5.0f}, {48, 0.5f}, {0, 240.0f}};
    for (const Caso& c : casos) {
        ModeloVacio();
        UnaLinea("P1", "A1", c.celdas);
        EXPECT_FLOAT_EQ(PesoBase(), c.base) << c.celdas;
    }
}

TEST_F(PrepNumerar, ProfesorYAulaIndeterminadosPesanMedio)
{
    UnaLinea("*", "A1", 48);
    // The same line with a named teacher and room weighs 0.5 at 48 cells. A "*" teacher adds 0.5,
    // and a "*" room adds another 0.5 below.
    EXPECT_FLOAT_EQ(PesoBase(), 1.0f);
    ModeloVacio();
    UnaLinea("*", "*", 48);
    EXPECT_FLOAT_EQ(PesoBase(), 1.5f);
}

TEST_F(PrepNumerar, OrdenaDeMasFacilAMasDificil)
{
    CreaEscuelaPrueba();
    Escuela().RecalcularClaves = 1;
    Escuela().PreguntarComprobaciones = 0;
    ASSERT_EQ(Numerar(Escuela()), 1);
    // The order is ascending, and equal weights may stand side by side.
    for (int i = 1; i < Escuela().NumLineasAsig; ++i)
        EXPECT_LE(Escuela().PesosLineas[i - 1].Peso, Escuela().PesosLineas[i].Peso);
    std::vector<int> lineas;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i)
        lineas.push_back(Escuela().PesosLineas[i].Linea);
    // Once sorted, the line numbers must read 0, 1, 2 and so on, which shows that no line was lost
    // or repeated by the ordering.
    std::sort(lineas.begin(), lineas.end());
    for (int i = 0; i < Escuela().NumLineasAsig; ++i)
        EXPECT_EQ(lineas[i], i);
    EXPECT_EQ(Escuela().CargaGrupo, nullptr); // freed when Numerar ends
    // Unlike CargaGrupo, these two arrays outlive the call.
    EXPECT_NE(Escuela().HorasClaseProf, nullptr);
    EXPECT_NE(Escuela().PonderacionGrupo, nullptr);
    EXPECT_NE(std::find(datos.textos.begin(), datos.textos.end(), "-Un momento... organizando 1"),
              datos.textos.end());
    EXPECT_NE(std::find(datos.textos.begin(), datos.textos.end(), "-Un momento... organizando 2"),
              datos.textos.end());
}

TEST_F(PrepNumerar, SesionesDeLaEscuela)
{
    CreaEscuelaPrueba();
    ASSERT_EQ(ConstruyeSesiones(), 1);
    EXPECT_EQ(Escuela().HaySolucion, 1);
    EXPECT_EQ(Escuela().PesosLineas, nullptr);
    // 4 + 2 + 3 + 3 + 2 own records of lines 0..4, 2 x 2 of the plain
    // connection, 2 of the flexible one, 3 of line 9.
    EXPECT_EQ(Escuela().UltimaSesion + 1, 4 + 2 * 2 + 3 + 3 + 2 + 4 + 2 + 3);

    // A three-hour session: three records, the first pointing to the third.
    std::vector<int> len = SesionesDeLinea(2);
    ASSERT_EQ(len.size(), 3u);
    EXPECT_EQ(len[1], len[0] + 1);
    // The links run backwards after the first step: 0, 2, 1 and back to 0. Code that needs the
    // hours in order must use Pieza, not the ring.
    EXPECT_EQ(Escuela().Sesiones[len[0]].Siguiente, len[2]);
    EXPECT_EQ(Escuela().Sesiones[len[2]].Siguiente, len[1]);
    EXPECT_EQ(Escuela().Sesiones[len[1]].Siguiente, len[0]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Escuela().Sesiones[len[k]].Pieza, k);
        EXPECT_EQ(Escuela().Sesiones[len[k]].NumPiezas, 3);
        // Each record stands for one hour, held as 2 half hours; the session's full length shows
        // in NumPiezas.
        EXPECT_EQ(Escuela().Sesiones[len[k]].Duracion, 2);
        // A position of -1 means not yet placed in the week.
        EXPECT_EQ(Escuela().Sesiones[len[k]].Posicion, -1);
        EXPECT_EQ(Escuela().Sesiones[len[k]].Columna, k);
    }
    EXPECT_NE(Escuela().Sesiones[len[0]].IdAnillo, VACIO);

    // One-hour sessions point to themselves.
    for (int s : SesionesDeLinea(3))
        EXPECT_EQ(Escuela().Sesiones[s].Siguiente, s);

    // The undetermined teacher's sessions carry the subject-teacher row.
    for (int s : SesionesDeLinea(4)) {
        EXPECT_EQ(Escuela().Sesiones[s].IdProf, INDETERMINADO);
        EXPECT_EQ(Escuela().Sesiones[s].FilaAsigProf, 0);
        // The teacher stays open until one is chosen, so only the row of candidates is known at
        // this point.
        EXPECT_EQ(Escuela().Sesiones[s].IdProfElegido, VACIO);
    }

    // The plain connection: two runs of one column, each a ring of two rows.
    std::vector<int> ef = SesionesDeLinea(5);
    ASSERT_EQ(ef.size(), 2u);
    for (int s : ef) {
        std::vector<int> anillo = Anillo(s);
        ASSERT_EQ(anillo.size(), 2u);
        EXPECT_EQ(Escuela().Sesiones[anillo[1]].Linea, 6);
        EXPECT_EQ(Escuela().Sesiones[s].NCON, 1);
        EXPECT_EQ(Escuela().Sesiones[s].Fila, 0);
    }
    // The flexible connection: one run, two levels.
    std::vector<int> rel = SesionesDeLinea(7);
    ASSERT_EQ(rel.size(), 1u);
    EXPECT_EQ(Anillo(rel[0]).size(), 2u);
    // Records of one run are written one after another, so the level 2 row directly follows the
    // level 1 row.
    EXPECT_EQ(Escuela().Sesiones[rel[0] + 1].Linea, 8);
    EXPECT_EQ(Escuela().Sesiones[rel[0] + 1].NIVELCON, 2);
    // Every connected length was crossed out of the lines' own sessions.
    EXPECT_EQ(std::string(ObtenAuxAsig(5)->DuracionesSesi), "**");
}

TEST_F(PrepNumerar, ConexionNormalDeDosColumnasEsUnAnilloDeCuatro)
{
    AnadeNomAsig("EF");
    AnadeGrupo("1A", "ESO", "1");
    AnadeGrupo("1B", "ESO", "1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P2");
    const int a = AnadeLinea("EF", "1A", "P1", "", "2", "2", 3, VACIO, VACIO, "2");
    const int b = AnadeLinea("EF", "1B", "P2", "", "3", "111", 3, VACIO, VACIO, "1.1");
    ASSERT_EQ(ConstruyeSesiones(), 1);
    // Row 0: a's two-hour session; row 1: b's sessions around an empty column.
    std::vector<int> anillo;
    // Filtering by NCON also picks up the empty cells, which have no line but do carry the
    // connection's number.
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].NCON == 3) anillo.push_back(i);
    // Columns 0 and 1 are one run (a's split session); column 2 is another.
    ASSERT_EQ(anillo.size(), 6u);
    // The records go column by column, row 0 before row 1: p and p+1 are column 0, p+2 and p+3
    // column 1, p+4 and p+5 column 2.
    const int p = anillo[0];
    EXPECT_EQ(Escuela().Sesiones[p + 4].Linea, VACIO);
    EXPECT_EQ(Escuela().Sesiones[p + 5].Linea, b);
    EXPECT_EQ(Escuela().Sesiones[p + 4].Siguiente, p + 5);
    EXPECT_EQ(Escuela().Sesiones[p].Linea, a);
    EXPECT_EQ(Escuela().Sesiones[p + 1].Linea, b);
    EXPECT_EQ(Escuela().Sesiones[p + 2].Linea, a);
    EXPECT_EQ(Escuela().Sesiones[p + 3].Linea, VACIO); // placeholder (row 1, column 1)
    EXPECT_EQ(Escuela().Sesiones[p + 3].Fila, 1);
    EXPECT_EQ(Escuela().Sesiones[p + 3].Columna, 1);
    // The ring of the first run goes from p to p+3 and then p+2, again backwards, and it includes
    // the placeholder.
    EXPECT_EQ(Escuela().Sesiones[p].Siguiente, p + 3);
    EXPECT_EQ(Escuela().Sesiones[p + 3].Siguiente, p + 2);
    EXPECT_EQ(Escuela().Sesiones[p + 2].Pieza, 1);
    EXPECT_EQ(Escuela().Sesiones[p + 2].NumPiezas, 2);
    // b's own sessions: SESI 1,1,1 less the two connected ones.
    EXPECT_EQ(SesionesDeLinea(b).size(), 1u + 1u + 1u);
}

TEST_F(PrepNumerar, LaConexionConstruyeLasSuyasYLaLineaElResto)
{
    AnadeNomAsig("EF");
    AnadeGrupo("1A", "ESO", "1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    const int l = AnadeLinea("EF", "1A", "P1", "", "2", "11", 4, VACIO, VACIO, "1");
    ASSERT_EQ(ConstruyeSesiones(), 1);
    std::vector<int> s = SesionesDeLinea(l);
    // The line has two one-hour sessions but lists only one as connected, so the connection writes
    // one record and the line itself the other.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(Escuela().Sesiones[s[0]].NCON, 4);     // from the connection
    EXPECT_EQ(Escuela().Sesiones[s[1]].NCON, VACIO); // its own
}

TEST_F(PrepNumerar, SinLineasNoHaySesiones)
{
    // Apila runs here without Numerar, so the arrays it works from are created by hand.
    ASSERT_TRUE(CreaAuxAsig(Escuela()));
    Escuela().PesosLineas = new TPesoLinea[Reserva]();
    Escuela().NumPesosLineas = 0;
    EXPECT_EQ(Apila(Escuela()), 1);
    // As the index of the last record, -1 means there are none.
    EXPECT_EQ(Escuela().UltimaSesion, -1);
}

TEST_F(PrepNumerar, NuncaEscribeMasAllaDeLaCapacidad)
{
    AnadeNomAsig("MAT");
    AnadeGrupo("1A", "ESO", "1");
    // Few elements each (the estimate passes), but nine records per session.
    for (int i = 0; i < 1400; ++i)
        AnadeLinea("MAT", "1A", "", "", "9", "9");
    Escuela().RecalcularClaves = 1;
    Escuela().PreguntarComprobaciones = 0;
    BorraSolucion(0);
    ASSERT_EQ(Numerar(Escuela()), 1);
    // 7 is a marker: a failed Apila must leave the old value in place.
    Escuela().UltimaSesion = 7;
    EXPECT_EQ(Apila(Escuela()), 0);
    // The shortage is reported once, not for each line that does not fit.
    ASSERT_EQ(datos.memoria.size(), 1u);
    EXPECT_EQ(datos.memoria[0], "EN APILA");
    EXPECT_EQ(Escuela().UltimaSesion, 7);
    EXPECT_EQ(Escuela().Sesiones[0].Linea, VACIO); // nothing written
}
