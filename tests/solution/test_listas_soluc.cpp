// The report lists of a solution without their windows: which sessions each
// list holds and what its row says, the teacher figures and free hours, the
// captions and columns, the fill of the work tables and the comments.
#include "common/CarpetaTemporal.h"
#include "common/CerrojosContados.h"
#include "common/DiscoLleno.h"
#include "common/EdicionManual.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/tablas/Tabla.h"
#include "solution/ComentariosSoluc.h"
#include "solution/ListasSoluc.h"

#include <cstring>
#include <memory>

using namespace escuela;
using namespace solucion;
using namespace entrada;
using namespace modelo;
using tvtest::EdicionManual;
using tvtest::Restaura;

namespace {

using Listas = EdicionManual;

std::vector<int> Posiciones(TListaSolucion l)
{
    std::vector<int> v;
    for (const TFilaSesion& f : FilasLista(l))
        v.push_back(f.POSICION);
    return v;
}

std::string Dia(int d)
{
    return IdiomaActual().NombresDias[d];
}

// ---- session rows ----

TEST_F(Listas, UnaSesionPartidaDaUnaFilaPorSuPrimeraPieza)
{
    const int s = Nueva(mat, g, t, r, 2); // two one-hour pieces
    ASSERT_EQ(Escuela().Sesiones[s + 1].Pieza, 1);
    const int otra = Nueva(len, g2, t2, r2);
    ASSERT_TRUE(Pon(s, Celda(0, 0)));
    const std::vector<TFilaSesion> filas = FilasLista(TListaSolucion::Colocadas);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].POSICION, s);
    EXPECT_EQ(filas[0].NUM, 1);
    EXPECT_EQ(filas[0].SESION, "2.0");
    EXPECT_EQ(filas[0].DIAHORA, Dia(0) + " (1.0)");
    EXPECT_EQ(filas[0].ASIG, "MAT");
    EXPECT_EQ(filas[0].PROF, "P1");
    EXPECT_EQ(filas[0].GRUP, "1A");
    EXPECT_EQ(filas[0].AULA, "A1");
    EXPECT_EQ(Posiciones(TListaSolucion::SinColocar), std::vector<int>{otra});
    EXPECT_EQ(FilaSesion(otra, 1).DIAHORA, ".......");
}

TEST_F(Listas, CeldasYDuracionesDeMediaHora)
{
    Restaura medias(Escuela().MediasHoras, 1);
    // Three half-hour pieces: the head describes the whole session.
    const int s = Sesion(Linea(mat, g, t, r, 1), 3);
    EXPECT_EQ(FilaSesion(s, 1).SESION, "1.5");
    ASSERT_TRUE(Pon(s, Celda(1, 2, 1)));
    EXPECT_EQ(FilaSesion(s, 1).DIAHORA, Dia(1) + " (3.5)");
    EXPECT_EQ(DiaHoraDeCelda(Celda(0, 0)), Dia(0) + " (1.0)");
    EXPECT_EQ(DiaHoraDeCelda(Celda(0, 0, 1)), Dia(0) + " (1.5)");
}

TEST_F(Listas, ConexionesProfesoresYReasignaciones)
{
    const int sinConexion = Nueva(mat, g, t, r);
    const int l7 = Linea(len, g2, t2, r2, 1);
    Escuela().LineasAsig[l7].NCON = 7;
    const int conexion = Sesion(l7, 2);
    const TFilaSesion a = FilaSesion(sinConexion, 1), b = FilaSesion(conexion, 2);
    EXPECT_EQ(a.CON + a.CONFLEX + a.NIVELCON, "");
    EXPECT_EQ(b.CON, "7");
    EXPECT_EQ(b.CONFLEX, "");

    // A teacher still to be chosen shows the chosen one, or nothing.
    const int elegida = Nueva(mat, g, INDETERMINADO, r);
    EXPECT_EQ(FilaSesion(elegida, 1).PROF, "");
    Escuela().Sesiones[elegida].IdProfElegido = t2;
    EXPECT_EQ(FilaSesion(elegida, 1).PROF, "P2");

    // An unplaced session with a reassigned room is listed as reassigned.
    Escuela().Sesiones[sinConexion].IdAulaR = r2;
    EXPECT_EQ(Posiciones(TListaSolucion::Libres), std::vector<int>{sinConexion});
    EXPECT_EQ(FilaSesion(sinConexion, 1).AULAR, "A2");
    EXPECT_EQ(FilaSesion(sinConexion, 1).DIAHORA, ".......");
}

TEST_F(Listas, FijadasMarcadasYReglas)
{
    const int fija = Nueva(mat, g, t, r), marcada = Nueva(len, g2, t2, r2),
              prohibida = Nueva(mat, g2, t2, r2), indeseada = Nueva(len, g, t, r);
    ASSERT_TRUE(Pon(fija, Celda(0, 0)));
    ASSERT_TRUE(Pon(marcada, Celda(0, 0)));
    Escuela().Sesiones[fija].Marcas = MarcaFija;
    Escuela().Sesiones[marcada].Marcas = MarcaMarcada;
    Escuela().Profes[t2].Cuadro[Celda(1, 0)] = Escuela().Profes[t2].Cuadro[Celda(1, 0, 1)] = 'x';
    Escuela().Profes[t].Cuadro[Celda(2, 0)] = Escuela().Profes[t].Cuadro[Celda(2, 0, 1)] = 'p';
    ASSERT_TRUE(Pon(prohibida, Celda(1, 0)));
    ASSERT_TRUE(Pon(indeseada, Celda(2, 0)));
    EXPECT_EQ(Posiciones(TListaSolucion::Fijas), std::vector<int>{fija});
    EXPECT_EQ(Posiciones(TListaSolucion::Marcadas), std::vector<int>{marcada});
    EXPECT_EQ(Posiciones(TListaSolucion::NoProhib), std::vector<int>{prohibida});
    EXPECT_EQ(Posiciones(TListaSolucion::NoPref), std::vector<int>{indeseada});
    // Rows are numbered in ascending session index.
    const std::vector<TFilaSesion> colocadas = FilasLista(TListaSolucion::Colocadas);
    ASSERT_EQ(colocadas.size(), 4u);
    for (size_t k = 0; k < colocadas.size(); ++k)
        EXPECT_EQ(colocadas[k].NUM, static_cast<int>(k) + 1);
}

TEST_F(Listas, ElRepartoDeUnaAsignaturaEnLaSemana)
{
    struct Caso
    {
        int sesiones;
        std::vector<int> dias;
        size_t filas;
    };
    const Caso casos[] = {
        {2, {0, 1}, 2},       // Monday and Tuesday: neighbouring days
        {2, {0, 2}, 0},       // Monday and Wednesday
        {4, {0, 1, 2, 3}, 0}, // four a week never enter the list
    };
    for (const Caso& c : casos) {
        Reinicia(5, 6);
        const int grupo = Grupo("1A"), prof = Profe("P1"), aula = Aula("A1"), asig = Asignatura("MAT");
        const int linea = Linea(asig, grupo, prof, aula, c.sesiones);
        for (int d : c.dias)
            ASSERT_TRUE(Pon(Sesion(linea, 2), Celda(d, 0)));
        EXPECT_EQ(FilasLista(TListaSolucion::NoAlter).size(), c.filas) << c.sesiones << " " << c.dias[1];
    }
}

TEST_F(Listas, LasPosicionesSeCompruebanContraLasSesionesEnUso)
{
    const int s = Nueva(mat, g, t, r, 2);
    EXPECT_EQ(SesionDePosicion(s), s);
    for (int p : {-1, s + 1, Escuela().UltimaSesion + 1, MaxSesiones, 32767})
        EXPECT_EQ(SesionDePosicion(p), -1) << p;
}

// ---- teachers ----

TEST_F(Listas, PermanenciaHuecosYHorasLibres)
{
    const int a = Nueva(mat, g, t, r), b = Nueva(len, g2, t, r2);
    ASSERT_TRUE(Pon(a, Celda(0, 0)));
    ASSERT_TRUE(Pon(b, Celda(0, 3)));
    auto fila = [&] {
        for (const TFilaInfoProf& f : FilasInfoProf())
            if (f.NUM == t + 1) return f;
        return TFilaInfoProf{};
    };
    TFilaInfoProf f = fila();
    EXPECT_EQ(f.PROF, "P1");
    EXPECT_DOUBLE_EQ(f.PERMANEN, 4);
    EXPECT_DOUBLE_EQ(f.HUECOS, 2);
    EXPECT_DOUBLE_EQ(f.PUESTAS, 2);
    EXPECT_DOUBLE_EQ(f.HDISPEXT, 30 - 4);
    FijaCortes(2);
    f = fila();
    EXPECT_DOUBLE_EQ(f.PERMANEN, 2);
    EXPECT_DOUBLE_EQ(f.HUECOS, 0);

    // Free hours: both halves of the hour free; outside the week nothing.
    const std::vector<TFilaProfDisp> libres = FilasProfDisp();
    ASSERT_EQ(libres.size(), 2u);
    const TFilaProfDisp& p = libres[static_cast<size_t>(t)];
    EXPECT_FALSE(p.Libre[0]);
    EXPECT_TRUE(p.Libre[1]);
    EXPECT_FALSE(p.Libre[3]);
    EXPECT_TRUE(p.Libre[HorasProfDisp + 3]);
    EXPECT_FALSE(p.Libre[6]);                 // the seventh hour is outside a 6-hour day
    EXPECT_FALSE(p.Libre[5 * HorasProfDisp]); // Saturday
}

TEST_F(Listas, SieteMediasHorasDePermanenciaDejan27Horas)
{
    Restaura medias(Escuela().MediasHoras, 1);
    const int s = Sesion(Linea(mat, g, t, r, 1), 7);
    ASSERT_TRUE(Pon(s, Celda(0, 0)));
    const std::vector<TFilaInfoProf> f = FilasInfoProf();
    ASSERT_FALSE(f.empty());
    EXPECT_DOUBLE_EQ(f[static_cast<size_t>(t)].PERMANEN, 3.5);
    EXPECT_DOUBLE_EQ(f[static_cast<size_t>(t)].HDISPEXT, 27);
}

TEST_F(Listas, MaximoYMinimoDiarios)
{
    Restaura max(Escuela().MaxHorasProfDia, 2), min(Escuela().MinHorasProfDia, 1);
    // Three hours on Monday, one on the other days: the maximum is broken.
    const int largo = Nueva(mat, g, t, r, 3);
    ASSERT_TRUE(Pon(largo, Celda(0, 0)));
    for (int d = 1; d < 5; ++d)
        ASSERT_TRUE(Pon(Nueva(len, g, t, r), Celda(d, 0)));
    EXPECT_EQ(MaxMinProfesor(t), "No / Si");
    // A free day breaks the minimum.
    QuitaAnillo(Escuela().UltimaSesion);
    EXPECT_EQ(MaxMinProfesor(t), "No / No");
    Escuela().MinHorasProfDia = 0;
    EXPECT_EQ(MaxMinProfesor(t), "No / Si");
    // Group sessions ("G") count for nobody's day.
    for (int i = largo; i < largo + 3; ++i)
        Escuela().Sesiones[i].TIPO = 'G';
    EXPECT_EQ(MaxMinProfesor(t), "Si / Si");
}

// ---- captions and columns ----

TEST(ListasTitulos, LosTitulosVienenDelArchivoDeIdioma)
{
    EXPECT_EQ(TituloCampoLista("PROFR"), "Prof.~Reasig");
    EXPECT_EQ(TituloCampoLista("DIAHORA"), "Dia (Hora)");
    EXPECT_EQ(TituloCampoLista("NIVELCON"), "Nivel~Conexion");
    tvtest::CarpetaTemporal dir;
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(dir / "L.IDI", "[Otros]\r\nSReasig=Otro\r\n", plat::Enlace::Reemplaza));
    AbreIdioma(dir / "L.IDI");
    const tvtest::AlSalir cierra([] { CierraIdioma(); });
    EXPECT_EQ(TituloCampoLista("PROFR"), "Prof.~Otro");
    EXPECT_EQ(TituloCampoLista("GRUPR"), "Grup.~Otro");
    EXPECT_EQ(TituloCampoLista("AULAR"), "Aula~Otro");
}

TEST(ListasTitulos, LasColumnasSiguenLosParametros)
{
    Restaura flex(Escuela().ConexionesFlexibles, 0), dias(Escuela().NumDias, 5), horas(Escuela().NumHoras, 6);
    for (TListaSolucion l : {TListaSolucion::SinColocar, TListaSolucion::NoAlter}) {
        EXPECT_FALSE(CampoListaVisible(l, "CONFLEX"));
        EXPECT_FALSE(CampoListaVisible(l, "NIVELCON"));
        EXPECT_FALSE(CampoListaVisible(l, "POSICION"));
        EXPECT_TRUE(CampoListaVisible(l, "CON"));
    }
    int visibles = 0;
    for (int d = 0; d < DiasProfDisp; ++d)
        for (int h = 0; h < HorasProfDisp; ++h)
            visibles += CampoListaVisible(TListaSolucion::ProfDisp, CampoDiaHora(d, h)) ? 1 : 0;
    EXPECT_EQ(visibles, 30);
    EXPECT_TRUE(CampoListaVisible(TListaSolucion::ProfDisp, "V6"));
    EXPECT_FALSE(CampoListaVisible(TListaSolucion::ProfDisp, "S1"));
    // Both ways: columns come back when the parameters allow them again.
    Escuela().ConexionesFlexibles = 1;
    Escuela().NumDias = 7;
    EXPECT_TRUE(CampoListaVisible(TListaSolucion::Colocadas, "CONFLEX"));
    EXPECT_TRUE(CampoListaVisible(TListaSolucion::ProfDisp, "D6"));
    EXPECT_FALSE(CampoListaVisible(TListaSolucion::ProfDisp, "D7"));

    for (const char* c : {"S3", "L9", "D1", "V20"})
        EXPECT_TRUE(CampoProfDispSinOrden(c)) << c;
    for (const char* c : {"L3", "V8", "NUM", "PROF", "NOMPROF", "L", "L0", "X21"})
        EXPECT_FALSE(CampoProfDispSinOrden(c)) << c;
}

// ---- the tables ----

class ListasTablas : public EdicionManual
{
  protected:
    tvtest::CarpetaTemporal carpeta;
    std::unique_ptr<TDataMod> modulo;

    void SetUp() override
    {
        EdicionManual::SetUp();
        const auto prog = carpeta / "programa", qtemp = carpeta / "QTEMP";
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(qtemp);
        std::string error;
        ASSERT_EQ(CreaTablasTrabajo(prog, qtemp, &error), 1) << error;
        modulo = std::make_unique<TDataMod>(prog);
        InstalaReglasModulo(*modulo);
    }
    void TearDown() override
    {
        modulo.reset();
        EdicionManual::TearDown();
    }
};

TEST_F(ListasTablas, UnLlenadoSustituyeLasFilasEnOrdenDeNumero)
{
    const int a = Nueva(mat, g, t, r), b = Nueva(len, g2, t2, r2, 2), c = Nueva(len, g, t, r);
    ASSERT_TRUE(Pon(a, Celda(0, 0)));
    ASSERT_TRUE(Pon(b, Celda(1, 1)));
    ASSERT_TRUE(Pon(c, Celda(0, 3)));
    // The teacher with gap hours comes first by gaps.
    ASSERT_EQ(RellenaLista(*modulo, TListaSolucion::InfoProf), 2);
    plat::Tabla& info = modulo->TablaInfoProf;
    info.FijaIndice("HUECOS");
    info.Primero();
    EXPECT_EQ(info("PROF").ComoTexto(), "P1");
    EXPECT_DOUBLE_EQ(info("HUECOS").ComoFlotante(), 2);

    plat::Tabla& tabla = modulo->TablaColocadas;
    ASSERT_EQ(RellenaLista(*modulo, TListaSolucion::Colocadas), 3);
    tabla.FijaIndice("DIAHORA");
    // A second fill empties the table and orders it by NUM again.
    QuitaAnillo(a);
    QuitaAnillo(c);
    ASSERT_EQ(RellenaLista(*modulo, TListaSolucion::Colocadas), 1);
    EXPECT_EQ(tabla.Indice(), "NUM");
    ASSERT_EQ(tabla.NumRegistros(), 1);
    EXPECT_EQ(tabla("POSICION").ComoEntero(), b);
    EXPECT_EQ(tabla("SESION").ComoTexto(), "2.0");
    EXPECT_EQ(tabla("DIAHORA").ComoTexto(), Dia(1) + " (2.0)");
    ASSERT_EQ(RellenaLista(*modulo, TListaSolucion::ProfDisp), 2);
    plat::Tabla& disp = modulo->TablaProfDisp;
    disp.FijaIndice("M2");
    disp.Primero();
    // The teacher busy on Tuesday's second hour comes last.
    EXPECT_EQ(disp("PROF").ComoTexto(), "P1");
    EXPECT_EQ(disp("M2").ComoTexto(), "D");
    disp.Ultimo();
    EXPECT_EQ(disp("PROF").ComoTexto(), "P2");
    EXPECT_EQ(disp("M2").ComoTexto(), "");
}

// A list is written to its work table as one batch: the table's lock is
// taken as often for a list of three rows as for one of a single row, not
// once more a row.
TEST_F(ListasTablas, UnaListaSeEscribeBajoUnSoloCerrojo)
{
    tvtest::CerrojosContados escrituras;
    const auto cerrojos = [&](int filas) {
        (void)escrituras.Toma();
        EXPECT_EQ(RellenaLista(*modulo, TListaSolucion::Colocadas), filas);
        return escrituras.Toma();
    };
    const int a = Nueva(mat, g, t, r), b = Nueva(len, g2, t2, r2), c = Nueva(len, g, t, r);
    ASSERT_TRUE(Pon(a, Celda(0, 0)));
    (void)cerrojos(1); // the table open as the next fill finds it
    const int conUna = cerrojos(1);
    ASSERT_TRUE(Pon(b, Celda(1, 1)));
    ASSERT_TRUE(Pon(c, Celda(0, 3)));
    EXPECT_EQ(cerrojos(3), conUna);
}

// A table that cannot be written (the disk full under it) stops the fill
// with the table's error, for the caller to say; the table is left out of
// any edit, and the next fill on a sound disk makes the list whole.
TEST_F(ListasTablas, UnaTablaQueNoSeEscribeNoDaLista)
{
    const int a = Nueva(mat, g, t, r);
    ASSERT_TRUE(Pon(a, Celda(0, 0)));
    ASSERT_EQ(RellenaLista(*modulo, TListaSolucion::Colocadas), 1);
    {
        tvtest::DiscoLleno lleno(modulo->TablaColocadas.Ruta());
        EXPECT_THROW(RellenaLista(*modulo, TListaSolucion::Colocadas), plat::ErrorTabla);
        EXPECT_GT(lleno.Fallos(), 0);
    }
    const plat::EstadoTabla e = modulo->TablaColocadas.Estado();
    EXPECT_TRUE(e != plat::EstadoTabla::Editando && e != plat::EstadoTabla::Insertando);
    EXPECT_EQ(RellenaLista(*modulo, TListaSolucion::Colocadas), 1);
}

TEST_F(ListasTablas, UnModeloVacioDaListasVacias)
{
    Escuela().NumProfes = 0; // the fixture's school has no sessions; now no teachers either
    for (int l = 0; l < NumListasSolucion; ++l) {
        const auto lista = static_cast<TListaSolucion>(l);
        EXPECT_EQ(RellenaLista(*modulo, lista), 0) << NombreLista(lista);
        EXPECT_EQ(ListaDeNombre(NombreLista(lista)), lista);
    }
    EXPECT_EQ(RellenaLista(*modulo, TListaSolucion::Ninguna), -1);
}

// ---- comments ----

TEST_F(Listas, LosComentariosIndividualesLleganALasEntidadesDelPatron)
{
    Profe("MAT1");
    Profe("MAT2");
    Profe("LEN1");
    auto de = [](int e) { return ComentarioDeEntidad(TTipoEntidades::Profes, e); };
    EXPECT_EQ(GuardaComentarioIndividual(TTipoEntidades::Profes, "MAT*", "hola"), 2);
    EXPECT_EQ(de(2), "hola");
    EXPECT_EQ(de(3), "hola");
    EXPECT_EQ(de(4), "");
    // Case counts; an empty pattern reaches nobody.
    EXPECT_EQ(GuardaComentarioIndividual(TTipoEntidades::Profes, "mat*", "x"), 0);
    EXPECT_EQ(GuardaComentarioIndividual(TTipoEntidades::Profes, "", "x"), 0);
    // 300 characters keep 299 and their terminator.
    EXPECT_EQ(GuardaComentarioIndividual(TTipoEntidades::Profes, "LEN1", std::string(300, 'a')), 1);
    EXPECT_EQ(de(4), std::string(299, 'a'));
    // An empty text removes the comments it reaches.
    EXPECT_EQ(GuardaComentarioIndividual(TTipoEntidades::Profes, "MAT2", ""), 1);
    EXPECT_EQ(de(3), "");
    EXPECT_EQ(de(2), "hola");
    EXPECT_EQ(GuardaComentarioIndividual(TTipoEntidades::Grupos, "*", "g"), 2);
    EXPECT_EQ(ComentarioDeEntidad(TTipoEntidades::Grupos, 1), "g");
}

TEST_F(Listas, ElComentarioDeLaSolucion)
{
    EXPECT_EQ(SinLineaFinalVacia("a\r\nb\r\n"), "a\r\nb");
    EXPECT_EQ(SinLineaFinalVacia("a\n"), "a");
    EXPECT_EQ(SinLineaFinalVacia("a\n\n"), "a\n");
    EXPECT_TRUE(GuardaComentarioSolucion(std::string(1300, 'c')));
    EXPECT_EQ(ComentarioDeSolucion(), std::string(MaxComentarioSolucion, 'c'));
    EXPECT_FALSE(GuardaComentarioSolucion(std::string(1200, 'c')));
    EXPECT_TRUE(GuardaComentarioSolucion(""));
    EXPECT_EQ(ComentarioDeSolucion(), "");
}

} // namespace
