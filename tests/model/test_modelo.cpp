// The model's allocation, resets, accessors and ring head.
#include "common/ModeloLimpio.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ModeloNucleo : public tvtest::ConModeloLimpio
{
};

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
        NomAsig[i].Id = i;
        std::strcpy(NomAsig[i].ABREV, "MAT");
        NomAsig[i].POND = 3;
    }
    LlenaEntidades(Grupos, MaxGrupos);
    LlenaEntidades(Profes, MaxProfes);
    LlenaEntidades(Aulas, MaxAulas);
    for (int i = 0; i < MaxAsigProf; ++i) {
        AsigProf[i].ID = i;
        AsigProf[i].IdNomAsig = 1;
        for (int k = 0; k < 10; ++k) {
            AsigProf[i].IdProfes[k] = k;
            AsigProf[i].Usos[k] = 2;
        }
    }
    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = LineasAsig[i];
        l.ID = i;
        l.IdNomAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = 1;
        l.NCON = l.NCONFLEX = l.NIVELCON = 3;
        std::strcpy(l.NHORAS, "3");
    }
    for (int i = 0; i < MaxSesiones; ++i) {
        TSesion& s = Sesiones[i];
        s.Linea = i % MaxLineasAsig;
        s.Posicion = 5;
        s.Siguiente = i;
        s.Marcas = 3;
        s.Fila = s.Columna = 1;
        s.NumPiezas = 4;
        s.Pieza = 2;
    }
    UltimaSesion = MaxSesiones - 1;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextosLibres[i].Posicion = 3;
        TextosLibres[i].IdProf = 1;
        std::strcpy(TextosLibres[i].Lineas[0], "texto");
    }
    for (int i = 0; i < MaxGrupos + MaxProfes + MaxAulas; ++i) {
        ComentariosEntidades[i].Tipo = 'G';
        ComentariosEntidades[i].IdEntidad = i;
    }
    std::strcpy(ComentarioDatos, "datos");
    std::strcpy(ComentarioSolucion, "solucion");
    for (TConexion* arr : {Conexiones, CopiaConexiones})
        for (int n = 1; n < MaxConexiones; ++n) {
            arr[n].Lineas = new int32_t[3]{1, 2, -1};
            arr[n].Filas = 2;
            arr[n].Columnas = 2;
            arr[n].Celdas = new TCeldaConexion[6]{};
            arr[n].Reparto = 1;
            arr[n].COLORFONDO = 1;
        }
    NumNomAsig = MaxNomAsig;
    NumGrupos = MaxGrupos;
    NumProfes = MaxProfes;
    NumAulas = MaxAulas;
    NumAsigProf = MaxAsigProf;
    NumLineasAsig = MaxLineasAsig;
    NumTextosLibres = MaxTextosLibres;
    SesionEditada = SesionSeleccionada = TextoLibreEditado = TextoLibreSeleccionado = 4;
}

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

TEST_F(ModeloNucleo, CreaModeloPoneLosValoresIniciales)
{
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(MaxHorasProfDia, 5);
    EXPECT_EQ(MinHorasProfDia, 2);
    EXPECT_EQ(Corte1 + Corte2 + Corte3 + Corte4 + Corte5 + Corte6, 0);
    for (TEntidad* e : {Grupos, Profes, Aulas})
        for (int i = 0; i < MaxGrupos; ++i)
            ASSERT_NE(e[i].Ocupacion, nullptr);
}

TEST_F(ModeloNucleo, ElModeloLlenoSeReiniciaEnSuSitio)
{
    int32_t* grids[3][MaxGrupos];
    TEntidad* arrays[3] = {Grupos, Profes, Aulas};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < MaxGrupos; ++i)
            grids[k][i] = arrays[k][i].Ocupacion;
    TSesion* sesiones = Sesiones;
    TLineaAsig* lineas = LineasAsig;

    LlenaTodo();
    BorraModelo();
    BorraSolucion(1);

    // Nothing was reallocated.
    EXPECT_EQ(Sesiones, sesiones);
    EXPECT_EQ(LineasAsig, lineas);
    for (int k = 0; k < 3; ++k)
        EsperaEntidadesVacias(arrays[k], MaxGrupos, grids[k]);

    for (int i = 0; i < MaxNomAsig; ++i) {
        ASSERT_EQ(NomAsig[i].Id, VACIO);
        ASSERT_EQ(NomAsig[i].ABREV[0], '\0');
        ASSERT_EQ(NomAsig[i].POND, 0);
    }
    for (int i = 0; i < MaxAsigProf; ++i) {
        ASSERT_EQ(AsigProf[i].ID, VACIO);
        ASSERT_EQ(AsigProf[i].IdNomAsig, VACIO);
        for (int k = 0; k < 10; ++k) {
            ASSERT_EQ(AsigProf[i].IdProfes[k], VACIO);
            ASSERT_EQ(AsigProf[i].Usos[k], 0);
        }
    }
    for (int i = 0; i < MaxLineasAsig; ++i) {
        const TLineaAsig& l = LineasAsig[i];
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
        const TSesion& s = Sesiones[i];
        ASSERT_EQ(s.Linea, VACIO);
        ASSERT_EQ(s.IdAulaR, VACIO);
        ASSERT_EQ(s.Posicion, 0) << "a reset session is not 'unplaced' (-1)";
        ASSERT_EQ(s.Siguiente, 0);
        ASSERT_EQ(s.Marcas, 0);
        ASSERT_EQ(s.Fila, 255);
        ASSERT_EQ(s.Columna, 255);
        ASSERT_EQ(s.Pieza, 0);
        ASSERT_EQ(s.NumPiezas, 1);
        ASSERT_EQ(s.IdAnillo, VACIO);
        ASSERT_EQ(s.NCON, VACIO);
    }
    for (int i = 0; i < MaxTextosLibres; ++i) {
        ASSERT_EQ(TextosLibres[i].Posicion, -1);
        ASSERT_EQ(TextosLibres[i].IdProf, VACIO);
        ASSERT_EQ(TextosLibres[i].Lineas[0][0], '\0');
    }
    for (int i = 0; i < MaxGrupos + MaxProfes + MaxAulas; ++i)
        ASSERT_EQ(ComentariosEntidades[i].IdEntidad, VACIO);
    EXPECT_EQ(ComentarioDatos[0], '\0');
    EXPECT_EQ(ComentarioSolucion[0], '\0');
    for (int n = 0; n < MaxConexiones; ++n) {
        for (const TConexion* arr : {Conexiones, CopiaConexiones}) {
            ASSERT_EQ(arr[n].Lineas, nullptr);
            ASSERT_EQ(arr[n].Celdas, nullptr);
        }
        ASSERT_EQ(Conexiones[n].COLORFONDO, PaletaColores[n % 23]);
        ASSERT_EQ(Conexiones[n].ESTILOFOND, 5);
        ASSERT_EQ(Conexiones[n].COLORFUENT, 0);
        ASSERT_EQ(Conexiones[n].Reparto, 0);
        ASSERT_EQ(Conexiones[n].Filas, 0);
    }
    EXPECT_EQ(PaletaColores[0], 0xFF2020);
    EXPECT_EQ(PaletaColores[23], 0xFFC0FF);
    EXPECT_EQ(NumNomAsig + NumGrupos + NumProfes + NumAulas + NumAsigProf + NumLineasAsig + NumTextosLibres,
              0);
    EXPECT_EQ(UltimaSesion, 0);
    EXPECT_EQ(SesionEditada, -1);
    EXPECT_EQ(SesionSeleccionada, -1);
    EXPECT_EQ(TextoLibreEditado, -1);
    EXPECT_EQ(TextoLibreSeleccionado, -1);
}

// Every byte of every array, as a reset leaves them.
std::vector<char> Imagen()
{
    std::vector<char> v;
    auto anade = [&v](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        v.insert(v.end(), c, c + n);
    };
    anade(NomAsig, sizeof(TNombreAsig) * MaxNomAsig);
    for (const TEntidad* e : {Grupos, Profes, Aulas})
        for (int i = 0; i < MaxGrupos; ++i) {
            anade(&e[i], sizeof(TEntidad));
            anade(e[i].Ocupacion, sizeof(int32_t) * MaxCeldasSemana);
        }
    anade(AsigProf, sizeof(TAsigProf) * MaxAsigProf);
    anade(LineasAsig, sizeof(TLineaAsig) * MaxLineasAsig);
    anade(Sesiones, sizeof(TSesion) * MaxSesiones);
    anade(TextosLibres, sizeof(TTextoLibre) * MaxTextosLibres);
    anade(ComentariosEntidades, sizeof(TComentario) * (MaxGrupos + MaxProfes + MaxAulas));
    anade(Conexiones, sizeof(TConexion) * MaxConexiones);
    return v;
}

TEST_F(ModeloNucleo, LosReiniciosTrasElUsoDejanLoDeUnModeloNuevo)
{
    // A reset gives back only what was written since the last one: after
    // several rounds of full use every byte must still be as in a fresh model.
    BorraModelo();
    BorraSolucion(1);
    const std::vector<char> fresco = Imagen();
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        LlenaTodo();
        BorraModelo();
        BorraSolucion(1);
        ASSERT_TRUE(Imagen() == fresco) << "vuelta " << vuelta;
    }
    // Records written at the ends of the capacity only.
    LineasAsig[MaxLineasAsig - 1].ID = 4;
    Sesiones[MaxSesiones - 1].Linea = 2;
    Grupos[MaxGrupos - 1].Ocupacion[MaxCeldasSemana - 1] = 8;
    TextosLibres[MaxTextosLibres - 1].Posicion = 1;
    BorraModelo();
    BorraSolucion(1);
    EXPECT_TRUE(Imagen() == fresco);
}

TEST_F(ModeloNucleo, UnModeloNuevoTieneSesionesYTextosVacios)
{
    LiberaModelo();
    ASSERT_TRUE(CreaModelo());
    EXPECT_EQ(Sesiones[0].Linea, VACIO);
    EXPECT_EQ(Sesiones[MaxSesiones - 1].IdAnillo, VACIO);
    EXPECT_EQ(TextosLibres[0].Posicion, -1);
    EXPECT_EQ(TextosLibres[MaxTextosLibres - 1].IdGrupo, VACIO);
}

TEST_F(ModeloNucleo, BorraSolucionConservaLosTextosLibresSalvoQueSePida)
{
    TextosLibres[7].Posicion = 12;
    TextosLibres[7].IdGrupo = 2;
    SolucionModificada = 1;
    HaySolucion = 1;
    BorraSolucion(0);
    EXPECT_EQ(TextosLibres[7].Posicion, 12);
    EXPECT_EQ(TextosLibres[7].IdGrupo, 2);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(SolucionModificada, 1);
    BorraSolucion(1);
    EXPECT_EQ(TextosLibres[7].Posicion, -1);
    EXPECT_EQ(TextosLibres[7].IdGrupo, VACIO);
}

TEST_F(ModeloNucleo, BorraModeloDejaSolucionYParametros)
{
    NumDias = 6;
    Sesiones[3].Posicion = 9;
    TextosLibres[2].Posicion = 4;
    BorraModelo();
    EXPECT_EQ(NumDias, 6);
    EXPECT_EQ(Sesiones[3].Posicion, 9);
    EXPECT_EQ(TextosLibres[2].Posicion, 4);
}

TEST_F(ModeloNucleo, LosAccesosSeParanEnLaCapacidad)
{
    EXPECT_EQ(ObtenSesion(-1), nullptr);
    EXPECT_EQ(ObtenSesion(MaxSesiones), nullptr);
    EXPECT_EQ(ObtenSesion(MaxSesiones - 1), &Sesiones[MaxSesiones - 1]);
    EXPECT_EQ(ObtenLineaAsig(MaxLineasAsig), nullptr);
    EXPECT_EQ(ObtenLineaAsig(0), &LineasAsig[0]);
    EXPECT_EQ(ObtenTextoLibre(MaxTextosLibres), nullptr);
    EXPECT_EQ(ObtenTextoLibre(-5), nullptr);

    EXPECT_EQ(ObtenCeldaConexion(4, 0, 0), nullptr) << "no matrix";
    TConexion& c = Conexiones[4];
    c.Filas = 2;
    c.Columnas = 3;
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

TEST_F(ModeloNucleo, LiberaModeloDosVecesNoHaceDano)
{
    LiberaModelo();
    LiberaModelo();
    EXPECT_EQ(Sesiones, nullptr);
    EXPECT_EQ(ObtenSesion(0), nullptr);
    BorraModelo();
    BorraSolucion(1);
}

// A ring of consecutive records first..last: first links to last, each other to the one before.
void HazAnillo(int primero, int ultimo)
{
    Sesiones[primero].Siguiente = ultimo;
    for (int r = primero + 1; r <= ultimo; ++r)
        Sesiones[r].Siguiente = r - 1;
}

TEST_F(ModeloNucleo, BuscaCabezaAnillo)
{
    UltimaSesion = 20;
    Sesiones[0].Linea = 3;
    Sesiones[0].Siguiente = 0;
    EXPECT_EQ(BuscaCabezaAnillo(0), 0);

    // Ring 1..4; member 2 is a placeholder with the smallest offset; 3 and 4 tie.
    HazAnillo(1, 4);
    const int desp[] = {0, 3, 0, 1, 1};
    for (int i = 1; i <= 4; ++i) {
        Sesiones[i].Linea = 10 + i;
        Sesiones[i].Desplazamiento = static_cast<int16_t>(desp[i]);
    }
    Sesiones[2].Linea = VACIO;
    EXPECT_EQ(BuscaCabezaAnillo(1), 4) << "walking 1,4,3,2: 4 is met before 3";
    EXPECT_EQ(BuscaCabezaAnillo(3), 3) << "walking 3,2,1,4: 3 is met first";

    // Every member a placeholder: the argument.
    HazAnillo(5, 7);
    for (int i = 5; i <= 7; ++i)
        Sesiones[i].Linea = VACIO;
    EXPECT_EQ(BuscaCabezaAnillo(6), 6);

    // A corrupt cycle that never returns to its start must still end.
    Sesiones[10].Siguiente = 11;
    Sesiones[11].Siguiente = 12;
    Sesiones[12].Siguiente = 11;
    for (int i = 10; i <= 12; ++i)
        Sesiones[i].Linea = 1;
    Sesiones[12].Pieza = -1;
    EXPECT_EQ(BuscaCabezaAnillo(10), 12);
    // A link outside the array ends the walk.
    Sesiones[13].Siguiente = MaxSesiones + 40;
    Sesiones[13].Linea = 1;
    EXPECT_EQ(BuscaCabezaAnillo(13), 13);
}

TEST_F(ModeloNucleo, UsaMediasHoras)
{
    NumLineasAsig = 2;
    EXPECT_EQ(UsaMediasHoras(), 0);
    std::strcpy(LineasAsig[1].NHORAS, "2\xBD");
    EXPECT_EQ(UsaMediasHoras(), 1) << "without a solution too";
    LineasAsig[1].NHORAS[1] = '\0';
    std::strcpy(LineasAsig[0].SESICON, "1\xBD");
    EXPECT_EQ(UsaMediasHoras(), 1);
    LineasAsig[0].SESICON[0] = '\0';

    HaySolucion = 1;
    UltimaSesion = 3;
    for (int i = 0; i <= 3; ++i)
        Sesiones[i].Posicion = -1;
    Sesiones[2].Posicion = 12 + 1; // second cell of Tuesday
    EXPECT_EQ(UsaMediasHoras(), 2);
    Sesiones[2].Posicion = 12;
    EXPECT_EQ(UsaMediasHoras(), 0);

    TextosLibres[5].Posicion = 3;
    TextosLibres[5].IdGrupo = 0;
    EXPECT_EQ(UsaMediasHoras(), 3);
    // A free text over a session is cleared first and no longer counts.
    Grupos[0].Ocupacion[3] = 2;
    EXPECT_EQ(UsaMediasHoras(), 0);
    EXPECT_EQ(TextosLibres[5].Posicion, -1);
}

TEST_F(ModeloNucleo, ReconstruyeBloquesDia)
{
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
        Corte1 = c.cortes[0];
        Corte2 = c.cortes[1];
        Corte3 = c.cortes[2];
        Corte4 = c.cortes[3];
        Corte5 = c.cortes[4];
        Corte6 = c.cortes[5];
        ReconstruyeBloquesDia();
        EXPECT_EQ(NumBloquesDia, c.bloques);
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(LimitesBloquesDia[j], c.limites[j]) << j;
    }
}

} // namespace
