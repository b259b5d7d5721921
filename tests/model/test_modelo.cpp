// The model's allocation, resets, accessors and ring head.
#include "common/ModeloLimpio.h"
#include "common/SeleccionPrueba.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace modelo;

namespace {

// Checks the global school model through its free functions: creation, release, the two resets,
// the bounds-checked accessors, ring heads, half-hour detection and day blocks. The larger tests
// take one path: LlenaTodo dirties the arrays, BorraModelo and BorraSolucion(1) clear them, and
// then fields, pointers or a byte image are compared. The rest write only the few records they
// need into the model supplied by the fixture. All of them work on the same Escuela() and
// SeleccionActual() state, so each test relies on the fixture to start clean and to release what
// the test has allocated.
class ModeloNucleo : public tvtest::ConModeloLimpio
{
  protected:
    tvtest::SeleccionPrueba seleccion;
};

// Writes values that differ from the reset state, so a skipped record shows up later. Each
// Ocupacion cell gets its own index, which is never the -1 of an empty cell, and Cuadro gets 'x'
// where a reset leaves '.'. The whole week capacity is written, not just the days and hours in
// use.
void LlenaEntidades(TEntidad* e, int n)
{
    for (int i = 0; i < n; ++i) {
        e[i].Id = i;
        e[i].N = i + 1;
        std::strcpy(e[i].ABREV, "ABCD");
        std::strcpy(e[i].PREF, "@x04");
        std::memset(e[i].Cuadro, 'x', sizeof e[i].Cuadro);
        for (int c = 0; c < MaxCeldasSemana; ++c)
            e[i].Ocupacion[c] = c;
        e[i].Reservado1 = e[i].Reservado2 = 7;
    }
}

// Puts data into every slot of every array, as a full data set and solution would.
void LlenaTodo()
{
    for (int i = 0; i < MaxNomAsig; ++i) {
        Escuela().NomAsig[i].Id = i;
        std::strcpy(Escuela().NomAsig[i].ABREV, "MAT");
        Escuela().NomAsig[i].POND = 3;
    }
    LlenaEntidades(Escuela().Grupos, MaxGrupos);
    LlenaEntidades(Escuela().Profes, MaxProfes);
    LlenaEntidades(Escuela().Aulas, MaxAulas);
    for (int i = 0; i < MaxAsigProf; ++i) {
        Escuela().AsigProf[i].ID = i;
        Escuela().AsigProf[i].IdNomAsig = 1;
        for (int k = 0; k < 10; ++k) {
            Escuela().AsigProf[i].IdProfes[k] = k;
            Escuela().AsigProf[i].Usos[k] = 2;
        }
    }
    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.ID = i;
        l.IdNomAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = 1;
        l.NCON = l.NCONFLEX = l.NIVELCON = 3;
        std::strcpy(l.NHORAS, "3");
    }
    for (int i = 0; i < MaxSesiones; ++i) {
        TSesion& s = Escuela().Sesiones[i];
        // The modulo keeps the line index inside LineasAsig when there are more sessions than
        // lines.
        s.Linea = i % MaxLineasAsig;
        s.Posicion = 5;
        // Linking a record to itself makes a ring of one, so the links stay valid while every slot
        // is in use.
        s.Siguiente = i;
        s.Marcas = 3;
        s.Fila = s.Columna = 1;
        s.NumPiezas = 4;
        s.Pieza = 2;
    }
    // UltimaSesion is the index of the last session, not a count, hence the minus one. The Num
    // fields set further down are counts and take the full capacity.
    Escuela().UltimaSesion = MaxSesiones - 1;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        Escuela().TextosLibres[i].Posicion = 3;
        Escuela().TextosLibres[i].IdProf = 1;
        std::strcpy(Escuela().TextosLibres[i].Lineas[0], "texto");
    }
    for (int i = 0; i < MaxGrupos + MaxProfes + MaxAulas; ++i) {
        Escuela().ComentariosEntidades[i].Tipo = 'G';
        Escuela().ComentariosEntidades[i].IdEntidad = i;
    }
    std::strcpy(Escuela().ComentarioDatos, "datos");
    std::strcpy(Escuela().ComentarioSolucion, "solucion");
    // Filling starts at slot 1, so slot 0 keeps its reset state. The main array and its copy get
    // separate allocations for every slot, because sharing one block between them would lead to a
    // double release.
    for (TConexion* arr : {Escuela().Conexiones, Escuela().CopiaConexiones})
        for (int n = 1; n < MaxConexiones; ++n) {
            // The model takes ownership of Lineas and Celdas: nothing here deletes them, and the
            // reset test expects both pointers to be null afterwards.
            arr[n].Lineas = new int32_t[3]{1, 2, -1};
            arr[n].Filas = 2;
            arr[n].Columnas = 2;
            // The matrix has one more row than Filas, for the header: (2 + 1) * 2 = 6 cells.
            arr[n].Celdas = new TCeldaConexion[6]{};
            arr[n].Reparto = 1;
            arr[n].COLORFONDO = 1;
        }
    Escuela().NumNomAsig = MaxNomAsig;
    Escuela().NumGrupos = MaxGrupos;
    Escuela().NumProfes = MaxProfes;
    Escuela().NumAulas = MaxAulas;
    Escuela().NumAsigProf = MaxAsigProf;
    Escuela().NumLineasAsig = MaxLineasAsig;
    Escuela().NumTextosLibres = MaxTextosLibres;
    // Puts all four selection fields on 4 so that their return to -1 can be noticed.
    SeleccionActual().Fija({4, 4, 4, 4});
}

// Compares each Ocupacion pointer with the one saved before the reset, so a grid that was freed
// and allocated again fails even if its contents are right. A failed ASSERT leaves only this
// helper; the calling test goes on with its next statement.
void EsperaEntidadesVacias(const TEntidad* e, int n, int32_t* const* grids)
{
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(e[i].Id, VACIO) << i;
        ASSERT_EQ(e[i].ABREV[0], '\0') << i;
        ASSERT_EQ(e[i].PREF[0], '\0') << i;
        ASSERT_EQ(e[i].Reservado1, 0) << i;
        ASSERT_EQ(e[i].Ocupacion, grids[i]) << "grid reallocated " << i;
        for (int c = 0; c < MaxCeldasSemana; ++c) {
            ASSERT_EQ(e[i].Cuadro[c], '.') << i << " " << c;
            ASSERT_EQ(e[i].Ocupacion[c], -1) << i << " " << c;
        }
    }
}

// Pins the defaults of a newly created model. Other tests lean on them: the day-block cases and
// the Tuesday position in UsaMediasHoras both assume 6 hours, that is 12 cells per day.
TEST_F(ModeloNucleo, CreaModeloPoneLosValoresIniciales)
{
    EXPECT_EQ(Escuela().NumDias, 5);
    EXPECT_EQ(Escuela().NumHoras, 6);
    EXPECT_EQ(Escuela().MaxHorasProfDia, 5);
    EXPECT_EQ(Escuela().MinHorasProfDia, 2);
    EXPECT_EQ(Escuela().Corte1 + Escuela().Corte2 + Escuela().Corte3 + Escuela().Corte4 + Escuela().Corte5 +
                  Escuela().Corte6,
              0);
    // Every entity must own a grid from the start, since the fill and the resets write through
    // Ocupacion without allocating it.
    for (TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
        for (int i = 0; i < MaxGrupos; ++i)
            ASSERT_NE(e[i].Ocupacion, nullptr);
}

TEST_F(ModeloNucleo, ElModeloLlenoSeReiniciaEnSuSitio)
{
    // The addresses are saved before anything is written, to prove later that the resets worked in
    // place. One bound serves all three arrays, so MaxProfes and MaxAulas must not be smaller than
    // MaxGrupos.
    int32_t* grids[3][MaxGrupos];
    TEntidad* arrays[3] = {Escuela().Grupos, Escuela().Profes, Escuela().Aulas};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < MaxGrupos; ++i)
            grids[k][i] = arrays[k][i].Ocupacion;
    TSesion* sesiones = Escuela().Sesiones;
    TLineaAsig* lineas = Escuela().LineasAsig;

    LlenaTodo();
    // Both calls are needed for an empty model: BorraModelo leaves sessions and free texts alone,
    // and BorraSolucion(1) clears those.
    BorraModelo();
    BorraSolucion(1);

    // Nothing was reallocated.
    EXPECT_EQ(Escuela().Sesiones, sesiones);
    EXPECT_EQ(Escuela().LineasAsig, lineas);
    for (int k = 0; k < 3; ++k)
        EsperaEntidadesVacias(arrays[k], MaxGrupos, grids[k]);

    for (int i = 0; i < MaxNomAsig; ++i) {
        ASSERT_EQ(Escuela().NomAsig[i].Id, VACIO);
        ASSERT_EQ(Escuela().NomAsig[i].ABREV[0], '\0');
        ASSERT_EQ(Escuela().NomAsig[i].POND, 0);
    }
    for (int i = 0; i < MaxAsigProf; ++i) {
        ASSERT_EQ(Escuela().AsigProf[i].ID, VACIO);
        ASSERT_EQ(Escuela().AsigProf[i].IdNomAsig, VACIO);
        for (int k = 0; k < 10; ++k) {
            ASSERT_EQ(Escuela().AsigProf[i].IdProfes[k], VACIO);
            ASSERT_EQ(Escuela().AsigProf[i].Usos[k], 0);
        }
    }
    for (int i = 0; i < MaxLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        ASSERT_EQ(l.ID, VACIO);
        ASSERT_EQ(l.IdNomAsig, VACIO);
        ASSERT_EQ(l.IdGrupo, VACIO);
        ASSERT_EQ(l.IdProf, VACIO);
        ASSERT_EQ(l.IdAula, VACIO);
        ASSERT_EQ(l.IdActiv, VACIO);
        ASSERT_EQ(l.NCON, VACIO);
        ASSERT_EQ(l.NCONFLEX, VACIO);
        ASSERT_EQ(l.NIVELCON, VACIO);
        ASSERT_EQ(l.NHORAS[0], '\0');
    }
    for (int i = 0; i < MaxSesiones; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        ASSERT_EQ(s.Linea, VACIO);
        ASSERT_EQ(s.IdAulaR, VACIO);
        ASSERT_EQ(s.Posicion, 0) << "a reset session is not 'unplaced' (-1)";
        ASSERT_EQ(s.Siguiente, 0);
        ASSERT_EQ(s.Marcas, 0);
        // Fila and Columna go back to 255, not 0, so 0 remains usable as a real row or column.
        ASSERT_EQ(s.Fila, 255);
        ASSERT_EQ(s.Columna, 255);
        ASSERT_EQ(s.Pieza, 0);
        ASSERT_EQ(s.NumPiezas, 1);
        ASSERT_EQ(s.IdAnillo, VACIO);
        ASSERT_EQ(s.NCON, VACIO);
    }
    for (int i = 0; i < MaxTextosLibres; ++i) {
        ASSERT_EQ(Escuela().TextosLibres[i].Posicion, -1);
        ASSERT_EQ(Escuela().TextosLibres[i].IdProf, VACIO);
        ASSERT_EQ(Escuela().TextosLibres[i].Lineas[0][0], '\0');
    }
    for (int i = 0; i < MaxGrupos + MaxProfes + MaxAulas; ++i)
        ASSERT_EQ(Escuela().ComentariosEntidades[i].IdEntidad, VACIO);
    EXPECT_EQ(Escuela().ComentarioDatos[0], '\0');
    EXPECT_EQ(Escuela().ComentarioSolucion[0], '\0');
    // Starts at 0 although LlenaTodo starts at 1, so the slot that was never filled must hold the
    // same reset values as the others.
    for (int n = 0; n < MaxConexiones; ++n) {
        for (const TConexion* arr : {Escuela().Conexiones, Escuela().CopiaConexiones}) {
            ASSERT_EQ(arr[n].Lineas, nullptr);
            ASSERT_EQ(arr[n].Celdas, nullptr);
        }
        // Background colours repeat every 23 connections: connection 22 takes entry 22, and
        // connection 23 takes entry 0 again. Palette entry 23 exists, as checked below, but this
        // cycle does not reach it.
        ASSERT_EQ(Escuela().Conexiones[n].COLORFONDO, Escuela().PaletaColores[n % 23]);
        ASSERT_EQ(Escuela().Conexiones[n].ESTILOFOND, 5);
        ASSERT_EQ(Escuela().Conexiones[n].COLORFUENT, 0);
        ASSERT_EQ(Escuela().Conexiones[n].Reparto, 0);
        ASSERT_EQ(Escuela().Conexiones[n].Filas, 0);
    }
    EXPECT_EQ(Escuela().PaletaColores[0], 0xFF2020);
    EXPECT_EQ(Escuela().PaletaColores[23], 0xFFC0FF);
    EXPECT_EQ(Escuela().NumNomAsig + Escuela().NumGrupos + Escuela().NumProfes + Escuela().NumAulas +
                  Escuela().NumAsigProf + Escuela().NumLineasAsig + Escuela().NumTextosLibres,
              0);
    EXPECT_EQ(Escuela().UltimaSesion, 0);
    const EstadoSeleccion s = SeleccionActual().Lee();
    EXPECT_EQ(s.SesionEditada, -1);
    EXPECT_EQ(s.SesionSeleccionada, -1);
    EXPECT_EQ(s.TextoLibreEditado, -1);
    EXPECT_EQ(s.TextoLibreSeleccionado, -1);
}

// Every byte of every array, as a reset leaves them.
std::vector<char> Imagen()
{
    std::vector<char> v;
    auto anade = [&v](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        v.insert(v.end(), c, c + n);
    };
    anade(Escuela().NomAsig, sizeof(TNombreAsig) * MaxNomAsig);
    for (const TEntidad* e : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
        for (int i = 0; i < MaxGrupos; ++i) {
            anade(&e[i], sizeof(TEntidad));
            // The grid is a separate allocation, so copying the struct captures only its address;
            // the cells have to be added on their own.
            anade(e[i].Ocupacion, sizeof(int32_t) * MaxCeldasSemana);
        }
    anade(Escuela().AsigProf, sizeof(TAsigProf) * MaxAsigProf);
    anade(Escuela().LineasAsig, sizeof(TLineaAsig) * MaxLineasAsig);
    anade(Escuela().Sesiones, sizeof(TSesion) * MaxSesiones);
    anade(Escuela().TextosLibres, sizeof(TTextoLibre) * MaxTextosLibres);
    anade(Escuela().ComentariosEntidades, sizeof(TComentario) * (MaxGrupos + MaxProfes + MaxAulas));
    anade(Escuela().Conexiones, sizeof(TConexion) * MaxConexiones);
    return v;
}

TEST_F(ModeloNucleo, LosReiniciosTrasElUsoDejanLoDeUnModeloNuevo)
{
    // A reset gives back only what was written since the last one: after
    // several rounds of full use every byte must still be as in a fresh model.
    BorraModelo();
    BorraSolucion(1);
    const std::vector<char> fresco = Imagen();
    // Several rounds are run because a reset that tracks what was written must also restart its
    // tracking; a mistake there could pass the first round and fail the second.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        LlenaTodo();
        BorraModelo();
        BorraSolucion(1);
        ASSERT_TRUE(Imagen() == fresco) << "vuelta " << vuelta;
    }
    // Records written at the ends of the capacity only.
    Escuela().LineasAsig[MaxLineasAsig - 1].ID = 4;
    // No counter is raised for these writes, and the previous reset left the counters at 0. The
    // reset must therefore find the records without relying on NumLineasAsig or UltimaSesion.
    Escuela().Sesiones[MaxSesiones - 1].Linea = 2;
    Escuela().Grupos[MaxGrupos - 1].Ocupacion[MaxCeldasSemana - 1] = 8;
    Escuela().TextosLibres[MaxTextosLibres - 1].Posicion = 1;
    BorraModelo();
    BorraSolucion(1);
    EXPECT_TRUE(Imagen() == fresco);
}

// Replaces the fixture's model so that the values come from CreaModelo, with no reset called in
// between. The first and last records are sampled to cover both ends of each array.
TEST_F(ModeloNucleo, UnModeloNuevoTieneSesionesYTextosVacios)
{
    LiberaModelo();
    ASSERT_TRUE(CreaModelo());
    EXPECT_EQ(Escuela().Sesiones[0].Linea, VACIO);
    EXPECT_EQ(Escuela().Sesiones[MaxSesiones - 1].IdAnillo, VACIO);
    EXPECT_EQ(Escuela().TextosLibres[0].Posicion, -1);
    EXPECT_EQ(Escuela().TextosLibres[MaxTextosLibres - 1].IdGrupo, VACIO);
}

// The argument decides the fate of the free texts: 0 keeps them, 1 empties them. The call with 0
// must also leave HaySolucion and SolucionModificada as they were, so a caller that wants those
// flags lowered has to do it itself.
TEST_F(ModeloNucleo, BorraSolucionConservaLosTextosLibresSalvoQueSePida)
{
    Escuela().TextosLibres[7].Posicion = 12;
    Escuela().TextosLibres[7].IdGrupo = 2;
    Escuela().SolucionModificada = 1;
    Escuela().HaySolucion = 1;
    BorraSolucion(0);
    EXPECT_EQ(Escuela().TextosLibres[7].Posicion, 12);
    EXPECT_EQ(Escuela().TextosLibres[7].IdGrupo, 2);
    EXPECT_EQ(Escuela().HaySolucion, 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    BorraSolucion(1);
    EXPECT_EQ(Escuela().TextosLibres[7].Posicion, -1);
    EXPECT_EQ(Escuela().TextosLibres[7].IdGrupo, VACIO);
}

// BorraModelo clears the data set but not the parameters, the placed sessions or the free texts.
// Code that needs a blank solution as well must also call BorraSolucion(1).
TEST_F(ModeloNucleo, BorraModeloDejaSolucionYParametros)
{
    Escuela().NumDias = 6;
    Escuela().Sesiones[3].Posicion = 9;
    Escuela().TextosLibres[2].Posicion = 4;
    BorraModelo();
    EXPECT_EQ(Escuela().NumDias, 6);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, 9);
    EXPECT_EQ(Escuela().TextosLibres[2].Posicion, 4);
}

// The accessors return null outside the array instead of reading past it. Their limit is the
// capacity, not the number of records in use, so the last slot is reachable without raising
// UltimaSesion.
TEST_F(ModeloNucleo, LosAccesosSeParanEnLaCapacidad)
{
    EXPECT_EQ(ObtenSesion(-1), nullptr);
    EXPECT_EQ(ObtenSesion(MaxSesiones), nullptr);
    EXPECT_EQ(ObtenSesion(MaxSesiones - 1), &Escuela().Sesiones[MaxSesiones - 1]);
    EXPECT_EQ(ObtenLineaAsig(MaxLineasAsig), nullptr);
    EXPECT_EQ(ObtenLineaAsig(0), &Escuela().LineasAsig[0]);
    EXPECT_EQ(ObtenTextoLibre(MaxTextosLibres), nullptr);
    EXPECT_EQ(ObtenTextoLibre(-5), nullptr);

    EXPECT_EQ(ObtenCeldaConexion(4, 0, 0), nullptr) << "no matrix";
    TConexion& c = Escuela().Conexiones[4];
    c.Filas = 2;
    c.Columnas = 3;
    // Filas 2 plus the header row gives (2 + 1) * 3 = 9 cells. A cell sits at row * Columnas +
    // column, so (1, 2) is 1 * 3 + 2 = 5 and (2, 1) is 2 * 3 + 1 = 7. Row 2 is still valid; row 3
    // is the first one refused.
    c.Celdas = new TCeldaConexion[9]{};
    EXPECT_EQ(ObtenCeldaConexion(4, 1, 2), &c.Celdas[5]);
    EXPECT_EQ(ObtenCeldaConexion(4, 2, 1), &c.Celdas[7]) << "the header row";
    EXPECT_EQ(ObtenCeldaConexion(4, 3, 0), nullptr);
    EXPECT_EQ(ObtenCeldaConexion(4, 0, 3), nullptr);
    EXPECT_EQ(ObtenCeldaConexion(4, -1, 0), nullptr);
    EXPECT_EQ(ObtenCeldaConexion(MaxConexiones, 0, 0), nullptr);
    EXPECT_EQ(ObtenCeldaConexion(-1, 0, 0), nullptr);
    // LiberaModelo (TearDown) frees the matrix.
}

// Release must null the pointers, so that a second release, the accessors and both resets find no
// arrays and do nothing. The fixture's own release at the end then makes a third call.
TEST_F(ModeloNucleo, LiberaModeloDosVecesNoHaceDano)
{
    LiberaModelo();
    LiberaModelo();
    EXPECT_EQ(Escuela().Sesiones, nullptr);
    EXPECT_EQ(ObtenSesion(0), nullptr);
    BorraModelo();
    BorraSolucion(1);
}

// A ring of consecutive records first..last: first links to last, each other to the one before.
void HazAnillo(int primero, int ultimo)
{
    Escuela().Sesiones[primero].Siguiente = ultimo;
    for (int r = primero + 1; r <= ultimo; ++r)
        Escuela().Sesiones[r].Siguiente = r - 1;
}

// The head is the member with the smallest Desplazamiento, ignoring those whose Linea is VACIO. On
// a tie the first one met wins, so the answer can depend on where the walk starts.
TEST_F(ModeloNucleo, BuscaCabezaAnillo)
{
    Escuela().UltimaSesion = 20;
    Escuela().Sesiones[0].Linea = 3;
    Escuela().Sesiones[0].Siguiente = 0;
    EXPECT_EQ(BuscaCabezaAnillo(0), 0);

    // Ring 1..4; member 2 is a placeholder with the smallest offset; 3 and 4 tie.
    HazAnillo(1, 4);
    // Indexed by record number, with entry 0 unused. Record 2 has offset 0 but is skipped once its
    // Linea is VACIO, which leaves 3 and 4 tied on 1, ahead of record 1 with 3.
    const int desp[] = {0, 3, 0, 1, 1};
    for (int i = 1; i <= 4; ++i) {
        Escuela().Sesiones[i].Linea = 10 + i;
        Escuela().Sesiones[i].Desplazamiento = static_cast<int16_t>(desp[i]);
    }
    Escuela().Sesiones[2].Linea = VACIO;
    EXPECT_EQ(BuscaCabezaAnillo(1), 4) << "walking 1,4,3,2: 4 is met before 3";
    EXPECT_EQ(BuscaCabezaAnillo(3), 3) << "walking 3,2,1,4: 3 is met first";

    // Every member a placeholder: the argument.
    HazAnillo(5, 7);
    for (int i = 5; i <= 7; ++i)
        Escuela().Sesiones[i].Linea = VACIO;
    EXPECT_EQ(BuscaCabezaAnillo(6), 6);

    // A corrupt cycle that never returns to its start must still end.
    Escuela().Sesiones[10].Siguiente = 11;
    Escuela().Sesiones[11].Siguiente = 12;
    // From 10 the walk goes 11, 12, 11, 12 and so on, so stopping only on a return to the start
    // would loop forever.
    Escuela().Sesiones[12].Siguiente = 11;
    for (int i = 10; i <= 12; ++i)
        Escuela().Sesiones[i].Linea = 1;
    // The three records do not differ in offset, so the lower Pieza decides. Getting 12 back also
    // proves that the walk reached it before giving up.
    Escuela().Sesiones[12].Pieza = -1;
    EXPECT_EQ(BuscaCabezaAnillo(10), 12);
    // A link outside the array ends the walk.
    Escuela().Sesiones[13].Siguiente = MaxSesiones + 40;
    Escuela().Sesiones[13].Linea = 1;
    EXPECT_EQ(BuscaCabezaAnillo(13), 13);
}

// The result tells where half hours were found: 0 nowhere, 1 in the hour texts of a line, 2 in a
// placed session, 3 in a free text. Each hour takes two cells, so an odd position means the second
// half of an hour.
TEST_F(ModeloNucleo, UsaMediasHoras)
{
    Escuela().NumLineasAsig = 2;
    EXPECT_EQ(UsaMediasHoras(), 0);
    std::strcpy(Escuela().LineasAsig[1].NHORAS, "2\xBD");
    EXPECT_EQ(UsaMediasHoras(), 1) << "without a solution too";
    Escuela().LineasAsig[1].NHORAS[1] = '\0';
    std::strcpy(Escuela().LineasAsig[0].SESICON, "1\xBD");
    EXPECT_EQ(UsaMediasHoras(), 1);
    Escuela().LineasAsig[0].SESICON[0] = '\0';

    Escuela().HaySolucion = 1;
    Escuela().UltimaSesion = 3;
    // A reset leaves Posicion at 0, which is a real cell, so the sessions are marked unplaced to
    // leave session 2 as the only one that matters.
    for (int i = 0; i <= 3; ++i)
        Escuela().Sesiones[i].Posicion = -1;
    Escuela().Sesiones[2].Posicion = 12 + 1; // second cell of Tuesday
    EXPECT_EQ(UsaMediasHoras(), 2);
    // Cell 12 is the first of Tuesday and even, so it starts on a full hour.
    Escuela().Sesiones[2].Posicion = 12;
    EXPECT_EQ(UsaMediasHoras(), 0);

    Escuela().TextosLibres[5].Posicion = 3;
    Escuela().TextosLibres[5].IdGrupo = 0;
    EXPECT_EQ(UsaMediasHoras(), 3);
    // A free text over a session is cleared first and no longer counts.
    Escuela().Grupos[0].Ocupacion[3] = 2;
    EXPECT_EQ(UsaMediasHoras(), 0);
    EXPECT_EQ(Escuela().TextosLibres[5].Posicion, -1);
}

TEST_F(ModeloNucleo, ReconstruyeBloquesDia)
{
    // The breaks are given in hours and the limits in cells, two per hour. With 6 hours, breaks at
    // 2 and 4 give 0, 4, 8 and the closing 12, and unused entries are -1. Without breaks there is
    // one block and only its start is stored. A break at hour 6 falls on the closing limit and
    // adds no block.
    struct Caso
    {
        int cortes[6];
        int bloques;
        int limites[10];
    };
    const Caso casos[] = {
        {{0, 0, 0, 0, 0, 0}, 1, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {{3, 0, 0, 0, 0, 0}, 2, {0, 6, 12, -1, -1, -1, -1, -1, -1, -1}},
        {{2, 4, 0, 0, 0, 0}, 3, {0, 4, 8, 12, -1, -1, -1, -1, -1, -1}},
        {{0, 4, 0, 0, 0, 0}, 2, {0, 8, 12, -1, -1, -1, -1, -1, -1, -1}},  // a gap does not hide later breaks
        {{3, 0, 5, 0, 0, 0}, 3, {0, 6, 10, 12, -1, -1, -1, -1, -1, -1}},  // as old files leave them
        {{2, 6, 20, 0, 0, 0}, 2, {0, 4, 12, -1, -1, -1, -1, -1, -1, -1}}, // past the day: no block
    };
    for (const Caso& c : casos) {
        Escuela().Corte1 = c.cortes[0];
        Escuela().Corte2 = c.cortes[1];
        Escuela().Corte3 = c.cortes[2];
        Escuela().Corte4 = c.cortes[3];
        Escuela().Corte5 = c.cortes[4];
        Escuela().Corte6 = c.cortes[5];
        // The cases run on the same model with no reset between them, so each call must rewrite
        // all ten limits: the third case leaves 12 in entry 3, where the fourth expects -1.
        ReconstruyeBloquesDia();
        EXPECT_EQ(Escuela().NumBloquesDia, c.bloques);
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(Escuela().LimitesBloquesDia[j], c.limites[j]) << j;
    }
}

} // namespace
