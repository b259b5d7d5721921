// The data module's new-record rules on a temporary
// program folder.
#include "common/ModuloPrueba.h"
#include "dataentry/ReglasNuevoRegistro.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace entrada;
using namespace modelo;

using tvtest::ConModulo;

namespace {

std::string Puntos()
{
    return std::string(200, '.');
}

struct CasoEntidad
{
    const char* nombre;
    plat::Tabla TDataMod::*tabla;
    TEntidad** arr;
    int* cuenta;
    int capacidad;
    bool profesor;
};

const CasoEntidad CasosEntidad[] = {
    {"profesores", &TDataMod::TablaProf, &Escuela().Profes, &Escuela().NumProfes, MaxProfes, true},
    {"grupos", &TDataMod::TablaGrup, &Escuela().Grupos, &Escuela().NumGrupos, MaxGrupos, false},
    {"aulas", &TDataMod::TablaAula, &Escuela().Aulas, &Escuela().NumAulas, MaxAulas, false},
};

// Marks model slot `i` of an entity array in use with number `n`.
void Usa(TEntidad* arr, int& cuenta, int i, int n)
{
    arr[i].Id = i;
    arr[i].N = n;
    if (i >= cuenta) cuenta = i + 1;
}

} // namespace

class ReglasEntidad : public ConModulo
{
};

// The first teacher, group or room of an empty data set gets N 10 and the
// abbreviation "10", its defaults, is posted at once and is in the model.
TEST_F(ReglasEntidad, LaPrimeraEntidadTieneN10YSeLeeEnSuRanura)
{
    Escuela().MaxHorasProfDia = 6;
    Escuela().MinHorasProfDia = 1;
    for (const CasoEntidad& c : CasosEntidad) {
        SCOPED_TRACE(c.nombre);
        plat::Tabla& t = M().*c.tabla;
        t.Abre();
        CambiosPendientes = TablasModificadas = EstructuraModificada = 0;
        const int refrescos = marco.refrescosPref;
        t.Anade();
        EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando) << "posted at once";
        ASSERT_EQ(t.NumRegistros(), 1);
        EXPECT_EQ(t("N").ComoEntero(), 10);
        EXPECT_EQ(t("ID").ComoEntero(), 0);
        EXPECT_EQ(t("ABREV").ComoTexto(), "10");
        EXPECT_EQ(t("CUAD1").ComoTexto(), Puntos());
        EXPECT_EQ(t("CUAD2").ComoTexto(), Puntos());
        if (c.profesor) {
            EXPECT_EQ(t("MAXHDIA").ComoEntero(), 6);
            EXPECT_EQ(t("MINHDIA").ComoEntero(), 1);
        } else {
            EXPECT_EQ(t("MAXALUM").ComoEntero(), 0);
        }
        const TEntidad& e = (*c.arr)[0];
        EXPECT_EQ(e.Id, 0);
        EXPECT_EQ(e.N, 10);
        EXPECT_STREQ(e.ABREV, "10");
        EXPECT_EQ(*c.cuenta, 1);
        EXPECT_EQ(e.Cuadro[0], '.');
        EXPECT_EQ(M().IdNuevo, -1);
        EXPECT_EQ(CambiosPendientes, 1);
        EXPECT_EQ(TablasModificadas, 1);
        EXPECT_EQ(EstructuraModificada, 1);
        EXPECT_EQ(marco.refrescosPref, refrescos + 1);
    }
}

// 10, 20 and 70 in use: the next one gets 80, in the lowest free slot, even
// with the grid in another order; the largest N is over the model's slots.
TEST_F(ReglasEntidad, ElSiguienteNEsElMayorEnUsoMasDiez)
{
    for (const CasoEntidad& c : CasosEntidad) {
        SCOPED_TRACE(c.nombre);
        TEntidad* arr = *c.arr;
        Usa(arr, *c.cuenta, 0, 20);
        Usa(arr, *c.cuenta, 2, 70);
        Usa(arr, *c.cuenta, 3, 10);
        plat::Tabla& t = M().*c.tabla;
        t.FijaIndice("ABREV");
        t.Abre();
        t.Anade();
        EXPECT_EQ(t("N").ComoEntero(), 80);
        EXPECT_EQ(t("ID").ComoEntero(), 1);
        EXPECT_EQ(t("ABREV").ComoTexto(), "80");
        EXPECT_EQ(arr[1].N, 80);
        EXPECT_EQ(*c.cuenta, 4);
    }
}

// An N of five digits gives no abbreviation (the entity check reports it).
TEST_F(ReglasEntidad, UnNQueNoCabeEnCuatroLetrasDejaLaAbreviaturaVacia)
{
    EXPECT_EQ(AbrevDeNumero(10), "10");
    EXPECT_EQ(AbrevDeNumero(9999), "9999");
    EXPECT_EQ(AbrevDeNumero(10000), "");
    Usa(Escuela().Profes, Escuela().NumProfes, 0, 9995);
    M().TablaProf.Abre();
    M().TablaProf.Anade();
    EXPECT_EQ(M().TablaProf("N").ComoEntero(), 10005);
    EXPECT_EQ(M().TablaProf("ABREV").ComoTexto(), "");
}

// No free slot, or a table already as long as the array: the row is dropped
// without a message and the table shows its first row.
TEST_F(ReglasEntidad, SinRanuraLibreOTablaLlenaLaFilaSeDescarta)
{
    for (int i = 0; i < MaxProfes; ++i)
        Usa(Escuela().Profes, Escuela().NumProfes, i, 10 * (i + 1));
    plat::Tabla& t = M().TablaProf;
    t.Abre();
    t.Anade();
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 0);

    // A full table with a free model slot.
    plat::Tabla& g = M().TablaGrup;
    g.Abre();
    {
        TDataMod::SinEventosAmbito sin(M());
        for (int i = 0; i < MaxGrupos; ++i) {
            g.Anade();
            g("N").FijaEntero(i + 1);
            g.Publica();
        }
    }
    g.Anade();
    EXPECT_EQ(g.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(g.NumRegistros(), MaxGrupos);
    EXPECT_EQ(g.NumSecuencia(), 1) << "on the first row";
    EXPECT_EQ(Escuela().NumGrupos, 0);
}

// With ImpedirCambiarNombres the names, teachers, groups and rooms refuse a
// new row silently; subject lines and teacher-subject rows still come.
TEST_F(ConModulo, ImpedirCambiarNombresRechazaNombresYEntidadesPeroNoLineas)
{
    Escuela().ImpedirCambiarNombres = 1;
    for (plat::Tabla TDataMod::*tabla :
         {&TDataMod::TablaNomAsg, &TDataMod::TablaProf, &TDataMod::TablaGrup, &TDataMod::TablaAula}) {
        plat::Tabla& t = M().*tabla;
        t.Abre();
        EXPECT_FALSE(plat::SinAborto([&] { t.Anade(); }));
        EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando);
        EXPECT_EQ(t.NumRegistros(), 0);
    }
    EXPECT_EQ(Escuela().NumProfes, 0);
    M().TablaAsig.Abre();
    M().TablaAsig.Anade();
    EXPECT_EQ(M().TablaAsig.Estado(), plat::EstadoTabla::Insertando);
    EXPECT_EQ(M().TablaAsig("ASIG").ComoTexto(), ".");
    M().TablaAsigProf.Abre();
    M().TablaAsigProf.Anade();
    EXPECT_EQ(M().TablaAsigProf("ASIG").ComoTexto(), ".");
}

// A subject name in a table of 7 rows: N 8, weight 1, style 4, palette colour
// 8 as decimal text, font colour 0; not posted; IdNuevo 1 while it runs.
TEST_F(ConModulo, UnNombreNuevoEnUnaTablaDeSieteFilas)
{
    plat::Tabla& t = M().TablaNomAsg;
    t.Abre();
    {
        TDataMod::SinEventosAmbito sin(M());
        for (int i = 0; i < 7; ++i) {
            t.Anade();
            t("N").FijaEntero(i + 1);
            t("ID").FijaEntero(i);
            t.Publica();
            Escuela().NomAsig[i].Id = i;
        }
    }
    Escuela().NumNomAsig = 7;
    std::vector<int> idDurante;
    const int sus = t.Suscribe([&](plat::Tabla&, plat::Campo* c) {
        if (c) idDurante.push_back(M().IdNuevo);
    });
    t.Anade();
    t.Desuscribe(sus);
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Insertando) << "not posted";
    EXPECT_EQ(t("N").ComoEntero(), 8);
    EXPECT_EQ(M().NNuevo, 8);
    EXPECT_EQ(t("ID").ComoEntero(), 7);
    EXPECT_EQ(t("POND").ComoEntero(), 1);
    EXPECT_EQ(t("ESTILOFOND").ComoEntero(), 4);
    EXPECT_EQ(t("COLORFONDO").ComoTexto(), std::to_string(Escuela().PaletaColores[8]));
    EXPECT_EQ(t("COLORFONDO").ComoTexto(), std::to_string(0x2020FF));
    EXPECT_EQ(t("COLORFUENT").ComoTexto(), "0");
    ASSERT_FALSE(idDurante.empty());
    for (int v : idDurante)
        EXPECT_EQ(v, 1);
    EXPECT_EQ(M().IdNuevo, -1);
    EXPECT_EQ(CambiosPendientes, 1);
    EXPECT_EQ(Escuela().NomAsig[7].Id, VACIO) << "the slot fills when the posted row is read";
}

// The palette index is N mod 23: the 24th colour is never chosen.
TEST(ColorNuevo, ElIndiceDePaletaEsNMod23)
{
    LiberaModelo();
    ASSERT_EQ(CreaModelo(), 1);
    BorraModelo();
    EXPECT_EQ(ColorFondoNuevo(8), std::to_string(Escuela().PaletaColores[8]));
    EXPECT_EQ(ColorFondoNuevo(23), std::to_string(Escuela().PaletaColores[0]));
    EXPECT_EQ(ColorFondoNuevo(22), std::to_string(Escuela().PaletaColores[22]));
    LiberaModelo();
}

// ---- subject lines of the main grid: the filter bar's values ----

struct CasoFiltro
{
    const char* nombre;
    const char* asig;
    const char* prof;
    const char* conex;
    int reparto; // of connection 12
    const char* esperadoAsig;
    const char* esperadoProf;
    const char* esperadoNcon;
    const char* esperadoNconflex;
};

const CasoFiltro CasosFiltro[] = {
    {"asignatura y conexion normal", "MAT", "", "12", 0, "MAT", "", "12", ""},
    {"conexion flexible", "", "", "12", 1, ".", "", "", "12"},
    {"flexible fijada", "", "", "12", 2, ".", "", "", "12"},
    {"tres cifras", "", "P1", "012", 0, ".", "P1", "012", ""},
    {"conexion 0", "MAT", "", "0", 0, "MAT", "", "", ""},
    {"conexion 1000", "", "", "1000", 0, ".", "", "", ""},
    {"espacios no cuentan", "  ", " ", " ", 0, ".", "", "", ""},
};

class ReglasAsig : public ConModulo
{
};

TEST_F(ReglasAsig, UnaLineaNuevaTomaLosValoresDeLaBarraDeFiltro)
{
    for (const CasoFiltro& c : CasosFiltro) {
        SCOPED_TRACE(c.nombre);
        marco.filtros = {
            {CajaFiltro::Asig, c.asig}, {CajaFiltro::Prof, c.prof}, {CajaFiltro::Conex, c.conex}};
        Escuela().Conexiones[12].Reparto = c.reparto;
        plat::Tabla& t = M().TablaAsig;
        t.Abre();
        t.Anade();
        EXPECT_EQ(t("ASIG").ComoTexto(), c.esperadoAsig);
        EXPECT_EQ(t("PROF").ComoTexto(), c.esperadoProf);
        EXPECT_EQ(t("NCON").ComoTexto(), c.esperadoNcon);
        EXPECT_EQ(t("NCONFLEX").ComoTexto(), c.esperadoNconflex);
        EXPECT_EQ(t("N").ComoEntero(), 1);
        EXPECT_EQ(t("ID").ComoEntero(), 0);
        t.Cancela();
        t.Cierra();
    }
}

// A connection text that is no number: the conversion error cancels the insert.
TEST_F(ReglasAsig, UnaConexionQueNoEsNumeroCancelaLaInsercion)
{
    marco.filtros = {{CajaFiltro::Conex, "abc"}};
    plat::Tabla& t = M().TablaAsig;
    t.Abre();
    EXPECT_THROW(t.Anade(), plat::ErrorTabla);
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(M().IdNuevo, -1);
}

// The first free line slot, N = rows + 1, the grid put on its number order
// from the second row on, and both change flags.
TEST_F(ReglasAsig, LaLineaTomaLaPrimeraRanuraLibreYOrdenaPorN)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().LineasAsig[3].ID = VACIO; // a hole
    plat::Tabla& t = M().TablaAsig;
    t.Abre();
    EXPECT_EQ(t.Indice(), "ASIG");
    {
        TDataMod::SinEventosAmbito sin(M());
        for (int i = 0; i < 4; ++i) {
            t.Anade();
            t("N").FijaEntero(i + 1);
            t("ASIG").FijaTexto("Z" + std::to_string(i));
            t.Publica();
        }
    }
    t.Anade();
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Insertando);
    EXPECT_EQ(t("ID").ComoEntero(), 3);
    EXPECT_EQ(t("N").ComoEntero(), 5);
    EXPECT_EQ(t.Indice(), "N");
    EXPECT_EQ(TablasModificadas, 1);
    EXPECT_EQ(CambiosPendientes, 1);
    t("ASIG").FijaTexto("MAT");
    t.Publica();
    EXPECT_EQ(t.NumRegistros(), 5);
}

// Every line slot used: the new line is dropped.
TEST_F(ReglasAsig, SinRanuraDeLineaLaFilaSeDescarta)
{
    for (int i = 0; i < MaxLineasAsig; ++i)
        Escuela().LineasAsig[i].ID = i;
    Escuela().NumLineasAsig = MaxLineasAsig;
    plat::Tabla& t = M().TablaAsig;
    t.Abre();
    t.Anade();
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 0);
}

// ---- subject lines of the lower grids: the tab's value ----

struct CasoPestana
{
    const char* nombre;
    PaginaMarco pagina;
    const char* lflex;
    const char* campo; // field that gets the master's ABREV; null: none
};

const CasoPestana CasosPestana[] = {
    {"profesores", PaginaMarco::Profes, "", "PROF"},
    {"grupos", PaginaMarco::Grupos, "", "GRUP"},
    {"aulas", PaginaMarco::Aulas, "", "AULA"},
    {"conexion normal", PaginaMarco::Conex, "Conex.", "NCON"},
    {"conexion flexible", PaginaMarco::Conex, "Flexible", "NCONFLEX"},
    {"otra pagina", PaginaMarco::NomAsg, "", nullptr},
};

TEST_F(ConModulo, UnaLineaDeLaRejillaInferiorTomaElValorDeLaPestana)
{
    struct
    {
        plat::Tabla TDataMod::*tabla;
        const char* abrev;
    } maestras[] = {{&TDataMod::TablaProf, "PA"},
                    {&TDataMod::TablaGrup, "1B"},
                    {&TDataMod::TablaAula, "GIM"},
                    {&TDataMod::TablaConex, "007"}};
    {
        TDataMod::SinEventosAmbito sin(M());
        for (auto& m : maestras) {
            plat::Tabla& t = M().*m.tabla;
            t.Abre();
            for (const char* a : {"AAA", m.abrev, "ZZZ"}) {
                t.Anade();
                t("ABREV").FijaTexto(a);
                t.Publica();
            }
            ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", m.abrev)));
        }
    }
    M().NNuevo = 42;
    for (const CasoPestana& c : CasosPestana) {
        SCOPED_TRACE(c.nombre);
        marco.pagina = c.pagina;
        marco.lflex = c.lflex;
        plat::Tabla& t = M().TablaAsigEstruct;
        t.Abre();
        t.Anade();
        EXPECT_EQ(t("N").ComoEntero(), 42);
        EXPECT_EQ(t("ASIG").ComoTexto(), ".");
        EXPECT_EQ(t.Indice(), "N");
        for (const char* f : {"PROF", "GRUP", "AULA", "NCON", "NCONFLEX"}) {
            const bool este = c.campo && std::strcmp(c.campo, f) == 0;
            std::string esperado;
            if (este) {
                if (c.pagina == PaginaMarco::Profes) esperado = "PA";
                if (c.pagina == PaginaMarco::Grupos) esperado = "1B";
                if (c.pagina == PaginaMarco::Aulas) esperado = "GIM";
                if (c.pagina == PaginaMarco::Conex) esperado = "007";
            }
            EXPECT_EQ(t(f).ComoTexto(), esperado) << f;
        }
        t.Cancela();
        t.Cierra();
        t.FijaIndice("PROF");
    }
}

// A teacher-subject row: N = rows + 1, ASIG ".", the subject list on its first row.
TEST_F(ConModulo, UnaFilaDeAsignaturaDeProfesor)
{
    Escuela().AsigProf[0].ID = 0;
    Escuela().NumAsigProf = 1;
    plat::Tabla& lista = M().TablaNomAsgList;
    lista.Abre();
    {
        TDataMod::SinEventosAmbito sin(M());
        M().TablaNomAsg.Abre();
        for (const char* a : {"ALE", "BIO"}) {
            M().TablaNomAsg.Anade();
            M().TablaNomAsg("ABREV").FijaTexto(a);
            M().TablaNomAsg.Publica();
        }
    }
    lista.Ultimo();
    plat::Tabla& t = M().TablaAsigProf;
    t.Abre();
    t.Anade();
    EXPECT_EQ(t("N").ComoEntero(), 1);
    EXPECT_EQ(t("ID").ComoEntero(), 1);
    EXPECT_EQ(t("ASIG").ComoTexto(), ".");
    EXPECT_EQ(lista.NumSecuencia(), 1);
    EXPECT_EQ(M().NNuevo, 1);
}

// While the program writes a table (SinEventos), appended rows keep what
// they are given; the counter nests, so an inner writer never clears an
// outer writer's scope.
TEST_F(ConModulo, SinEventosDejaLasFilasComoSeEscribenYAnida)
{
    plat::Tabla& t = M().TablaAsig;
    t.Abre();
    {
        TDataMod::SinEventosAmbito fuera(M());
        {
            TDataMod::SinEventosAmbito dentro(M());
            EXPECT_EQ(M().SinEventos, 2);
        }
        EXPECT_NE(M().SinEventos, 0);
        t.Anade();
        EXPECT_EQ(t("ASIG").ComoTexto(), "");
        EXPECT_TRUE(t("N").EsNulo());
        t("N").FijaEntero(77);
        t("ID").FijaEntero(123);
        t("ASIG").FijaTexto("QUI");
        t.Publica();
    }
    EXPECT_EQ(M().SinEventos, 0);
    t.Primero();
    EXPECT_EQ(t("N").ComoEntero(), 77);
    EXPECT_EQ(t("ID").ComoEntero(), 123);
    EXPECT_EQ(t("ASIG").ComoTexto(), "QUI");
    EXPECT_EQ(TablasModificadas, 0);
}
