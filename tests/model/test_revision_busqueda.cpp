// Placement search, second look: cases where the search must go on with the
// ring it is at, not with the one it started from.
#include "test_generacion_comun.h"

#include "model/Modelo.h"

#include <gtest/gtest.h>

using namespace gen_prueba;

namespace {

class RevisionBusqueda : public ConRunPreparado
{
  protected:
    static void TodoApagado()
    {
        ParamGen.PondDesde = ParamGen.PondHasta = 0;
        ParamGen.AlterDesde = ParamGen.AlterHasta = 0;
        ParamGen.ContigDesde = ParamGen.ContigHasta = 0;
        ParamGen.PrefDesde = ParamGen.PrefHasta = 0;
        ParamGen.MinimoSesiones = 0;
        ParamGen.Avanzada = 0;
        Potencia = 1;
    }
};

// A flexible connection of two rows and three one-hour columns in a week of
// two days of one hour: row 0 holds a line with an undetermined teacher in
// every column, row 1 holds L3, L2, L2. The teacher of L2 may not teach on
// the second day and a subject meets its group once a day, so the columns
// holding L2 clash; once the arrangement moves L3 into the middle column,
// that column fits the second day.
TEST_F(RevisionBusqueda, AFlexibleRetryGoesOnWithTheRingThatFailed)
{
    escuela::Reinicia(2, 1);
    ReservaArraysBusqueda(8, 8);
    IniciaRun(TModoGeneracion::PonerTodas);
    TodoApagado();

    const int g1 = escuela::Grupo("G1"), g2 = escuela::Grupo("G2"), g3 = escuela::Grupo("G3");
    const int t = escuela::Profe("T"), p2 = escuela::Profe("P2"), p3 = escuela::Profe("P3");
    const int a1 = escuela::Aula("A1"), a2 = escuela::Aula("A2"), a3 = escuela::Aula("A3");
    const int l1 = escuela::Linea(escuela::Asignatura("MAT"), g1, INDETERMINADO, a1, 3);
    const int l2 = escuela::Linea(escuela::Asignatura("LEN"), g2, p2, a2, 2);
    const int l3 = escuela::Linea(escuela::Asignatura("ING"), g3, p3, a3, 1);
    const int n = 7;
    for (int l : {l1, l2, l3})
        LineasAsig[l].NCONFLEX = n;

    const int fila1[3] = {l3, l2, l2};
    for (int col = 0; col < 3; ++col) {
        for (int f = 0; f < 2; ++f) {
            TSesion& s = Sesiones[2 * col + f];
            escuela::LlenaSesion(s, f == 0 ? l1 : fila1[col]);
            s.Duracion = 2;
            s.Desplazamiento = 0;
            s.Pieza = 0;
            s.NumPiezas = 1;
            s.Fila = static_cast<uint8_t>(f);
            s.Columna = static_cast<uint8_t>(col);
            s.FilaAsigProf = f == 0 ? 0 : VACIO;
        }
        escuela::Enlaza(2 * col, 2 * col + 1);
    }
    UltimaSesion = 5;

    TAsigProf& ap = AsigProf[0];
    for (int k = 0; k < 10; ++k)
        ap.IdProfes[k] = VACIO;
    ap.IdProfes[0] = t;
    ap.NGR[0] = 5;
    ap.Usos[0] = 0;

    TConexion& c = Conexiones[n];
    c.Reparto = 1;
    c.Filas = 2;
    c.Columnas = 3;
    c.Celdas = new TCeldaConexion[9];
    for (int k = 0; k < 9; ++k)
        c.Celdas[k] = {VACIO, 255, -1, -1, 0, VACIO, VACIO, -1, -1};
    for (int col = 0; col < 3; ++col)
        ObtenCeldaConexion(n, 2, col)->Duracion = static_cast<uint8_t>(col + 1);

    Profes[p2].Cuadro[2] = Profes[p2].Cuadro[3] = 'z';

    EXPECT_EQ(ColocaSesion(4, -1), 1);
    EXPECT_EQ(RunEnCurso().EstadoGeneracion, EstadoEnMarcha);
    EXPECT_EQ(Sesiones[4].Posicion, 0) << "the first column stays where the final attempt put it";
    EXPECT_EQ(Sesiones[3].Linea, l3) << "the middle column was re-arranged";
    EXPECT_EQ(Sesiones[2].Posicion, 2);
    EXPECT_EQ(Sesiones[3].Posicion, 2);
    EXPECT_EQ(Sesiones[2].IdProfElegido, t);
    EXPECT_EQ(CompruebaHorario(), "");
}

} // namespace
