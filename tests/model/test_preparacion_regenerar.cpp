// Regeneration after data changes: the old timetable is carried over.
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/Restaura.h"
#include "common/SeleccionPrueba.h"
#include "model/Anillos.h"
#include "model/Escuela.h"
#include "model/Numerar.h"
#include "model/Regenerar.h"
#include "model/ServiciosSolucion.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace tvtest;
using namespace modelo;

namespace {

class PrepRegenerar : public ::testing::Test
{
  protected:
    tvtest::SeleccionPrueba seleccion;
    void SetUp() override { CreaEscuelaPrueba(); }
    void TearDown() override
    {
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
    }

    void Organiza()
    {
        ASSERT_EQ(ConstruyeSesiones(), 1);
        ASSERT_EQ(ColocaTodoSinChoques(), 0);
    }

    struct Foto
    {
        std::vector<TSesion> sesiones;
        std::vector<int32_t> ocupacion;
    };
    static Foto Toma()
    {
        Foto f;
        f.sesiones.assign(Escuela().Sesiones, Escuela().Sesiones + Escuela().UltimaSesion + 1);
        for (TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
            for (int i = 0; i < 10; ++i)
                f.ocupacion.insert(f.ocupacion.end(), e[i].Ocupacion, e[i].Ocupacion + 280);
        return f;
    }
    static bool MismoHorario(const Foto& a, const Foto& b)
    {
        if (a.sesiones.size() != b.sesiones.size() || a.ocupacion != b.ocupacion) return false;
        for (size_t i = 0; i < a.sesiones.size(); ++i)
            if (a.sesiones[i].Linea != b.sesiones[i].Linea ||
                a.sesiones[i].Posicion != b.sesiones[i].Posicion ||
                a.sesiones[i].Siguiente != b.sesiones[i].Siguiente)
                return false;
        return true;
    }
    // Every placed real session stands in its effective grids, and every
    // grid cell names a session placed there.
    static void OcupacionCoherente()
    {
        for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
            const TSesion& s = Escuela().Sesiones[i];
            if (s.Linea == VACIO || s.Posicion < 0) continue;
            for (int j = 0; j < s.Duracion; ++j) {
                // Members of one ring may share a group (a flexible connection's levels).
                if (s.IdGrupo < INDETERMINADO) {
                    EXPECT_TRUE(MismoAnillo(Escuela().Grupos[s.IdGrupo].Ocupacion[s.Posicion + j], i));
                }
                if (s.IdProf < INDETERMINADO) {
                    EXPECT_TRUE(MismoAnillo(Escuela().Profes[s.IdProf].Ocupacion[s.Posicion + j], i));
                }
            }
        }
        for (TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
            for (int k = 0; k < 10; ++k)
                for (int c = 0; c < CeldasSemana(Escuela()); ++c) {
                    const int v = e[k].Ocupacion[c];
                    if (v < 0) continue;
                    ASSERT_LE(v, Escuela().UltimaSesion);
                    EXPECT_GE(Escuela().Sesiones[v].Posicion, 0);
                    EXPECT_LE(Escuela().Sesiones[v].Posicion, c);
                }
    }

    // A subject line deleted in the data: its slot empty.
    static void QuitaLinea(int l)
    {
        std::memset(static_cast<void*>(&Escuela().LineasAsig[l]), 0, sizeof(TLineaAsig));
        Escuela().LineasAsig[l].ID = VACIO;
        Escuela().LineasAsig[l].NCON = Escuela().LineasAsig[l].NCONFLEX = Escuela().LineasAsig[l].NIVELCON =
            static_cast<int16_t>(VACIO);
    }

    DatosFalsos datos;
    plat::Contestador contestador{plat::Respuesta::No};
};

} // namespace

TEST_F(PrepRegenerar, SinCambiosElMismoHorario)
{
    Organiza();
    const Foto antes = Toma();
    EstadoEditor().SesionPorPoner = 3;
    ASSERT_EQ(Regenerar(Escuela()), 1);
    EXPECT_TRUE(MismoHorario(antes, Toma()));
    EXPECT_TRUE(contestador.Cajas().empty());
    EXPECT_EQ(Escuela().SistemaReorganizado, 1);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, 3) << "the same timetable: the session to put is the one it was";
    EXPECT_EQ(Escuela().PreguntarComprobaciones, 1);
    for (const char* paso : {" - Trabajando . . . 1/4", " - Trabajando . . . 2/4", " - Trabajando . . . 3/4",
                             " - Trabajando . . . 4/4"})
        EXPECT_NE(std::find(datos.textos.begin(), datos.textos.end(), paso), datos.textos.end()) << paso;
    EXPECT_EQ(datos.estado, "");
}

TEST_F(PrepRegenerar, UnProfesorCambiadoConservaLasCeldas)
{
    Organiza();
    const int p7 = AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P7");
    std::vector<int> posiciones;
    for (int s : SesionesDeLinea(3))
        posiciones.push_back(Escuela().Sesiones[s].Posicion);
    Pon(Escuela().LineasAsig[3].PROF, "P7");
    Escuela().SolucionModificada = 0;
    ASSERT_EQ(Regenerar(Escuela()), 1);
    EXPECT_EQ(Escuela().SolucionModificada, 0) << "every session stands where it stood";
    std::vector<int> nuevas = SesionesDeLinea(3);
    ASSERT_EQ(nuevas.size(), posiciones.size());
    for (size_t k = 0; k < nuevas.size(); ++k) {
        EXPECT_EQ(Escuela().Sesiones[nuevas[k]].Posicion, posiciones[k]);
        EXPECT_EQ(Escuela().Sesiones[nuevas[k]].IdProf, p7);
        EXPECT_EQ(Escuela().Profes[p7].Ocupacion[posiciones[k]], nuevas[k]);
        EXPECT_NE(Escuela().Profes[1].Ocupacion[posiciones[k]], nuevas[k]);
    }
    EXPECT_TRUE(contestador.Cajas().empty());
    OcupacionCoherente();
}

TEST_F(PrepRegenerar, UnChoqueSeQuitaYSeAvisa)
{
    ModeloVacio();
    AnadeNomAsig("MAT");
    AnadeNomAsig("LEN");
    AnadeGrupo("1A", "ESO", "1");
    AnadeGrupo("1B", "ESO", "1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P2");
    const int l0 = AnadeLinea("MAT", "1A", "P1", "", "1", "1");
    const int l1 = AnadeLinea("LEN", "1B", "P2", "", "1", "1");
    ASSERT_EQ(ConstruyeSesiones(), 1);
    ASSERT_EQ(Escuela().UltimaSesion, 1);
    ColocaAnillo(0, 4);
    ColocaAnillo(1, 4);
    ASSERT_EQ(Escuela().Sesiones[1].Posicion, 4);

    Pon(Escuela().LineasAsig[l1].PROF, "P1"); // both now need P1 at the same cell
    Escuela().SolucionModificada = 0;
    ASSERT_EQ(Regenerar(Escuela()), 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1) << "the timetable lost a session: it changed";
    const int a = SesionesDeLinea(l0)[0], b = SesionesDeLinea(l1)[0];
    const int quitada = std::max(a, b), queda = std::min(a, b);
    EXPECT_EQ(Escuela().Sesiones[queda].Posicion, 4);
    EXPECT_EQ(Escuela().Sesiones[quitada].Posicion, -1);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[4], queda);
    EXPECT_EQ(Escuela().Grupos[Escuela().Sesiones[quitada].IdGrupo].Ocupacion[4], -1);
    ASSERT_EQ(contestador.Cajas().size(), 1u);
    EXPECT_EQ(contestador.Cajas()[0].texto,
              "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n"
              "Tenga en cuenta que est\xE1 activada la reorganizaci\xF3n autom\xE1tica.");
    EXPECT_EQ(contestador.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
    OcupacionCoherente();
}

// A line's hours lowered: its rebuilt line has a session fewer, which the
// timetable loses. The timetable changed and says so: it is offered to be
// saved, and the warning does not come back at every open of the file.
TEST_F(PrepRegenerar, MenosHorasQuitanSesionesYElHorarioQuedaModificado)
{
    Organiza();
    ASSERT_EQ(SesionesDeLinea(0).size(), 4u);
    Pon(Escuela().LineasAsig[0].NHORAS, "3");
    Pon(Escuela().LineasAsig[0].SESI, "111");
    Escuela().SolucionModificada = 0;
    ASSERT_EQ(Regenerar(Escuela()), 1);
    EXPECT_EQ(SesionesDeLinea(0).size(), 3u);
    ASSERT_EQ(contestador.Cajas().size(), 1u);
    EXPECT_EQ(contestador.Cajas()[0].texto.substr(0, 29), "Se han quitado algunas sesion");
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    OcupacionCoherente();
}

TEST_F(PrepRegenerar, QuitarUnaLineaQuitaSusSesiones)
{
    Organiza();
    std::vector<int> otras;
    for (int s : SesionesDeLinea(2))
        otras.push_back(Escuela().Sesiones[s].Posicion);
    QuitaLinea(9);
    ASSERT_EQ(Regenerar(Escuela()), 1);
    EXPECT_TRUE(SesionesDeLinea(9).empty());
    std::vector<int> ahora;
    for (int s : SesionesDeLinea(2))
        ahora.push_back(Escuela().Sesiones[s].Posicion);
    EXPECT_EQ(ahora, otras);
    OcupacionCoherente();
}

TEST_F(PrepRegenerar, UnaReconstruccionFallidaDejaElHorario)
{
    Organiza();
    seleccion.estado = {2, 3, 4, 5};
    const Foto antes = Toma();
    const int ultima = Escuela().UltimaSesion;
    datos.alComprobarAsig = [] { AnadeError("error de prueba", "ASIG", 0, -1); };
    EXPECT_EQ(Regenerar(Escuela()), 0);
    EXPECT_EQ(Escuela().UltimaSesion, ultima);
    EXPECT_TRUE(MismoHorario(antes, Toma()));
    EXPECT_EQ(std::memcmp(antes.sesiones.data(), Escuela().Sesiones, antes.sesiones.size() * sizeof(TSesion)),
              0);
    EXPECT_EQ(seleccion.estado.SesionEditada, 2);
    EXPECT_EQ(seleccion.estado.SesionSeleccionada, 3);
    EXPECT_EQ(seleccion.estado.TextoLibreEditado, 4);
    EXPECT_EQ(seleccion.estado.TextoLibreSeleccionado, 5);
    EXPECT_EQ(Escuela().PreguntarComprobaciones, 1);
    EXPECT_EQ(Escuela().HaySolucion, 1);
    // The reason is in the error table.
    ASSERT_FALSE(datos.filas.empty());
    EXPECT_EQ(Escuela().HayErrores, 1);
}

TEST_F(PrepRegenerar, SinMemoriaParaLaCopiaNadaCambia)
{
    Organiza();
    const Foto antes = Toma();
    EXPECT_EQ(Regenerar(Escuela(), true, true), 0);
    ASSERT_EQ(contestador.Cajas().size(), 1u);
    EXPECT_EQ(contestador.Cajas()[0].texto, "Memoria insuficiente para regenerar.");
    EXPECT_EQ(contestador.Cajas()[0].tipo, plat::TipoMensaje::Error);
    EXPECT_TRUE(MismoHorario(antes, Toma()));
}

TEST_F(PrepRegenerar, UnAnilloGrandeNoSeDeshace)
{
    ModeloVacio();
    AnadeNomAsig("EF");
    // 99 members of three hours each: one ring of 297 records.
    for (int i = 0; i < 99; ++i)
        AnadeLinea("EF", "", "", "", "3", "3", 5, VACIO, VACIO, "3");
    ASSERT_EQ(ConstruyeSesiones(), 1);
    ASSERT_EQ(Escuela().UltimaSesion, 296);
    ColocaAnillo(0, 12);
    ASSERT_EQ(Escuela().Sesiones[0].Posicion, 12);
    ASSERT_EQ(Regenerar(Escuela()), 1);
    for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
        EXPECT_EQ(Escuela().Sesiones[i].Disgregada, 0);
        EXPECT_EQ(Escuela().Sesiones[i].Posicion, 12 + 2 * Escuela().Sesiones[i].Pieza) << i;
    }
    EXPECT_EQ(Escuela().Sesiones[0].Siguiente, 296);
}

TEST_F(PrepRegenerar, FormatoAntiguoPasaAlActual)
{
    Organiza();
    Escuela().MarcaArchivoLeido = "TARVEL-VH.00E";
    ASSERT_EQ(Regenerar(Escuela()), 1);
    EXPECT_EQ(Escuela().MarcaArchivoLeido[8], 'K');
}

// A flexible connection's session takes its old record whole by matrix
// position; when that record's cell is no longer in the (shorter) week the
// session stays unplaced and nothing is written past the week.
TEST_F(PrepRegenerar, SesionFlexibleFueraDeLaSemanaQuedaSinColocar)
{
    ASSERT_EQ(ConstruyeSesiones(), 1);
    ASSERT_EQ(ColocaTodoSinChoques(), 0);
    const int rel = SesionesDeLinea(7).at(0);
    QuitaAnillo(rel);
    int celda = -1;
    for (int c = 4 * CeldasDia(Escuela()); c < CeldasSemana(Escuela()) && celda < 0; c += 2)
        if (CabeAnillo(rel, c)) celda = c;
    ASSERT_GE(celda, 0);
    ColocaAnillo(rel, celda);
    ASSERT_EQ(Escuela().Sesiones[rel].Posicion, celda);

    Escuela().NumDias = 4; // the last day goes
    ASSERT_EQ(Regenerar(Escuela()), 1);
    for (int linea : {7, 8})
        for (int s : SesionesDeLinea(linea)) {
            EXPECT_EQ(Escuela().Sesiones[s].Posicion, -1) << "line " << linea;
            EXPECT_EQ(Escuela().Grupos[Escuela().Sesiones[s].IdGrupo].Ocupacion[celda], -1);
            EXPECT_LT(Escuela().Profes[Escuela().Sesiones[s].IdProf].Ocupacion[celda], 0);
        }
    ASSERT_EQ(contestador.Cajas().size(), 1u) << "more sessions unplaced than before";
}

// An old ring broken up by the user hands its pieces to the first new
// sessions that answer it; when its cell then proves outside the week, that
// new session stays free and a later old ring must still find it, piece
// number and all.
TEST_F(PrepRegenerar, UnaSesionQueCambioDePiezaSigueSiendoCandidata)
{
    ModeloVacio();
    AnadeNomAsig("MAT");
    AnadeGrupo("1A", "ESO", "1");
    AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "A1");
    const int linea = AnadeLinea("MAT", "1A", "P1", "A1", "2", "11");
    ASSERT_EQ(ConstruyeSesiones(), 1);
    ASSERT_EQ(Escuela().UltimaSesion, 1);
    ASSERT_EQ(Escuela().Sesiones[0].Siguiente, 0);
    ASSERT_EQ(Escuela().Sesiones[1].Siguiente, 1);
    ColocaAnillo(1, 2);
    ASSERT_EQ(Escuela().Sesiones[1].Posicion, 2);
    // Old record 0: broken up, second piece, at a cell past the week (as a
    // damaged file may leave it). Old record 1: second piece, at cell 2.
    Escuela().Sesiones[0].Disgregada = 1;
    Escuela().Sesiones[0].Pieza = 1;
    Escuela().Sesiones[0].Posicion = CeldasSemana(Escuela()) + 4;
    Escuela().Sesiones[1].Pieza = 1;

    ASSERT_EQ(Regenerar(Escuela()), 1);
    const std::vector<int> nuevas = SesionesDeLinea(linea);
    ASSERT_EQ(nuevas.size(), 2u);
    int enDos = 0;
    for (int s : nuevas)
        if (Escuela().Sesiones[s].Posicion == 2) {
            ++enDos;
            EXPECT_EQ(Escuela().Grupos[0].Ocupacion[2], s);
        }
    EXPECT_EQ(enDos, 1) << "old record 1 keeps its cell";
}

// The warning says sessions were taken out: it comes exactly when fewer
// sessions stand in the timetable than before, not because lines typed into a
// school never generated (or not generated again) are unplaced.
TEST_F(PrepRegenerar, AvisoSoloCuandoSeQuitanSesionesColocadas)
{
    struct Caso
    {
        const char* nombre;
        bool colocar;
        bool anadir;
        bool quitar;
        bool aviso;
    };
    const Caso casos[] = {
        {"nada colocado, sin cambios", false, false, false, false},
        {"nada colocado, una linea nueva", false, true, false, false},
        {"nada colocado, una linea quitada", false, false, true, false},
        {"todo colocado, una linea nueva", true, true, false, false},
        {"todo colocado, una linea colocada quitada", true, false, true, true},
        {"todo colocado, una linea nueva y otra quitada", true, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
        CreaEscuelaPrueba();
        if (c.colocar)
            Organiza();
        else
            ASSERT_EQ(ConstruyeSesiones(), 1);
        if (c.anadir) AnadeLinea("LEN", "2A", "P2", "A1", "2", "11");
        if (c.quitar) QuitaLinea(9);
        contestador.Limpia();
        ASSERT_EQ(Regenerar(Escuela()), 1);
        EXPECT_EQ(contestador.Cajas().size(), c.aviso ? 1u : 0u);
    }
}

// What the solution editor holds by index across a rebuild: the stored
// session (taken out by hand; "Poner" puts it back), the edited and the
// selected one, those marked for a permutation, and the free texts. Each
// stays the session it was, under whatever index the rebuild gives it, and
// is let go only when that session no longer exists.
TEST_F(PrepRegenerar, LoQueRetieneElEditorSigueASuSesion)
{
    enum class Cambio {
        Ninguno,
        LineaAnteriorQuitada,
        SuLineaQuitada,
        SuHuecoParaOtraLinea,
        SuLineaMasCorta
    };
    struct Caso
    {
        const char* nombre;
        Cambio cambio;
        bool guardadaSigue; // the stored (unplaced) session
        bool lineaSigue;    // the line's placed sessions
    };
    const Caso casos[] = {
        {"sin cambios", Cambio::Ninguno, true, true},
        {"quitada la linea de la primera sesion", Cambio::LineaAnteriorQuitada, true, true},
        {"quitada su linea", Cambio::SuLineaQuitada, false, false},
        {"su hueco con otra linea", Cambio::SuHuecoParaOtraLinea, false, true},
        {"su linea sin la hora que no estaba puesta", Cambio::SuLineaMasCorta, false, true},
    };
    tvtest::Restaura porPoner(EstadoEditor().SesionPorPoner);
    tvtest::AlSalir sinPermutacion([] {
        for (auto& e : EstadoEditor().ListaPermutacion)
            e = {-1, -1};
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
        CreaEscuelaPrueba();
        Organiza();
        // A line of one-hour sessions whose records do not open the array.
        const int anterior = Escuela().Sesiones[0].Linea;
        const int h = anterior == 0 ? 3 : 0;
        const std::vector<int> suyas = SesionesDeLinea(h);
        ASSERT_GE(suyas.size(), 3u);
        const int guardada = suyas[1], seleccionada = suyas[2];
        const int celdaSeleccionada = Escuela().Sesiones[seleccionada].Posicion;
        QuitaAnillo(guardada);
        ASSERT_EQ(Escuela().Sesiones[guardada].Posicion, -1);
        EstadoEditor().SesionPorPoner = guardada;
        seleccion.estado = {guardada, seleccionada, 4, 5};
        // Marked for a permutation: two of its line and one of the line first built.
        const int otra = SesionesDeLinea(anterior)[0];
        const TEntradaPermutacion marcadas[] = {{suyas[0], Escuela().Sesiones[suyas[0]].Posicion},
                                                {otra, Escuela().Sesiones[otra].Posicion},
                                                {suyas[2], celdaSeleccionada}};
        for (int j = 0; j < NumEntradasPermutacion; ++j)
            EstadoEditor().ListaPermutacion[j] =
                j >= 1 && j <= 3 ? marcadas[j - 1] : TEntradaPermutacion{-1, -1};

        TLineaAsig& linea = Escuela().LineasAsig[h];
        switch (c.cambio) {
        case Cambio::Ninguno:
            break;
        case Cambio::LineaAnteriorQuitada:
            QuitaLinea(anterior);
            break;
        case Cambio::SuLineaQuitada:
            QuitaLinea(h);
            break;
        case Cambio::SuHuecoParaOtraLinea:
            // Deleted, and its slot given to a new line of another subject and group.
            Pon(linea.ASIG, "EF");
            Pon(linea.GRUP, "1B");
            break;
        case Cambio::SuLineaMasCorta: {
            const size_t puestas = suyas.size() - 1;
            Pon(linea.NHORAS, std::to_string(puestas));
            Pon(linea.SESI, std::string(puestas, '1'));
            break;
        }
        }
        Escuela().RecalcularClaves = 1;
        ASSERT_EQ(Regenerar(Escuela()), 1);
        if (c.cambio == Cambio::LineaAnteriorQuitada) {
            const TSesion& x = Escuela().Sesiones[guardada];
            ASSERT_FALSE(x.Linea == h && x.Posicion == -1) << "the old index names another session now";
        }

        if (c.guardadaSigue) {
            ASSERT_GE(EstadoEditor().SesionPorPoner, 0);
            EXPECT_EQ(Escuela().Sesiones[EstadoEditor().SesionPorPoner].Linea, h);
            EXPECT_EQ(Escuela().Sesiones[EstadoEditor().SesionPorPoner].Posicion, -1);
        } else {
            EXPECT_EQ(EstadoEditor().SesionPorPoner, -1);
        }
        EXPECT_EQ(seleccion.estado.SesionEditada, EstadoEditor().SesionPorPoner);
        const int sel = seleccion.estado.SesionSeleccionada;
        if (c.lineaSigue) {
            ASSERT_GE(sel, 0);
            EXPECT_EQ(Escuela().Sesiones[sel].Linea, h);
            EXPECT_EQ(Escuela().Sesiones[sel].Posicion, celdaSeleccionada);
        } else {
            EXPECT_EQ(sel, -1);
        }
        EXPECT_EQ(seleccion.estado.TextoLibreEditado, 4) << "the free texts are not rebuilt";
        EXPECT_EQ(seleccion.estado.TextoLibreSeleccionado, 5);

        // The list keeps, with no gap, every marked session that the rebuilt
        // timetable still holds at its cell: a permutation moves what stands
        // there.
        std::vector<TEntradaPermutacion> esperadas;
        for (const TEntradaPermutacion& m : marcadas) {
            const int suLinea = m.Sesion == otra ? anterior : h;
            for (int s : SesionesDeLinea(suLinea))
                if (Escuela().Sesiones[s].Posicion == m.Posicion) {
                    esperadas.push_back(m);
                    break;
                }
        }
        if (c.cambio == Cambio::Ninguno) {
            EXPECT_EQ(esperadas.size(), 3u);
        }
        EXPECT_EQ(EstadoEditor().ListaPermutacion[0].Sesion, -1);
        for (int j = 1; j < NumEntradasPermutacion; ++j) {
            SCOPED_TRACE(j);
            const TEntradaPermutacion& e = EstadoEditor().ListaPermutacion[j];
            if (j > static_cast<int>(esperadas.size())) {
                EXPECT_EQ(e.Sesion, -1);
                continue;
            }
            const TEntradaPermutacion& m = esperadas[static_cast<size_t>(j - 1)];
            ASSERT_GE(e.Sesion, 0);
            EXPECT_EQ(e.Posicion, m.Posicion);
            EXPECT_EQ(Escuela().Sesiones[e.Sesion].Posicion, m.Posicion);
            EXPECT_EQ(Escuela().Sesiones[e.Sesion].Linea, m.Sesion == otra ? anterior : h);
        }
    }
}
