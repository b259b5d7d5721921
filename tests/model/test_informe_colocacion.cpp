// The placement report's analysis: its lines, the moves it records in record
// 200, the sessions it lists to take out, when it finds the placement
// impossible, and the lines of the displaced rings the generation places again.
#include "common/EdicionManual.h"
#include "common/NombreCaso.h"
#include "model/Escuela.h"
#include "model/InformeColocacion.h"
#include "model/SesionesBusqueda.h"

#include <functional>

using namespace escuela;
using namespace modelo;
using tvtest::EdicionManual;

namespace {

class Informe : public EdicionManual
{
  public:
    // Analyses the put of SesionPorPoner (or CopiaTextoLibre) at `celda`.
    void Analiza(int celda)
    {
        informe = TInformeColocacion{};
        imposible = avisos = 0;
        for (int& x : lista)
            x = -1;
        LimpiaDesplazadas(1);
        AnalizarColocacion(informe, celda, &imposible, &avisos, lista);
    }
    static std::string D(int s, size_t largo = std::string::npos)
    {
        char b[48] = {};
        return std::string(DescribeSesion(&Escuela().Sesiones[s], b)).substr(0, largo);
    }
    // The day names as the language file in use gives them.
    static std::string Dia(int d) { return IdiomaActual().NombresDias[d]; }
    static std::vector<std::vector<int>> Movimientos()
    {
        std::vector<std::vector<int>> v;
        const TCombinacion& c = Escuela().Combinaciones[CombinacionEnCurso];
        for (int i = 0; i < c.NumMovimientos; ++i)
            v.push_back({c.Movimientos[i].Sesion, c.Movimientos[i].Destino, c.Movimientos[i].Origen});
        return v;
    }
    static std::vector<int> Desplazadas()
    {
        std::vector<int> v;
        for (int i = 0; EstadoEditor().AsigDesplazadas[i] != -1; ++i)
            v.push_back(EstadoEditor().AsigDesplazadas[i]);
        return v;
    }

    TInformeColocacion informe;
    int imposible = 0, avisos = 0;
    int lista[2 * MaxListaManual];
};

TEST_F(Informe, SinSesionOYaColocada)
{
    Analiza(0);
    EXPECT_EQ(informe.Lineas, std::vector<std::string>{"Sesi\xF3n desconocida."});
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(informe.Imposible, 1);

    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(escuela::Pon(s, Celda(1, 0)));
    EstadoEditor().SesionPorPoner = s;
    Analiza(0);
    EXPECT_EQ(informe.Lineas, std::vector<std::string>{"Sesi\xF3n ya colocada."});
    EXPECT_EQ(informe.Imposible, 1);

    EstadoEditor().SesionPorPoner = 9999;
    Analiza(0);
    EXPECT_EQ(informe.Lineas, std::vector<std::string>{"Sesi\xF3n desconocida."});
}

TEST_F(Informe, UnaCeldaLibreSinReglasNoAvisa)
{
    EstadoEditor().SesionPorPoner = Nueva(mat, g, t, r, 2);
    Analiza(Celda(2, 1));
    EXPECT_EQ(informe.Lineas, std::vector<std::string>{"Para poner " + D(EstadoEditor().SesionPorPoner) +
                                                       " -> " + Dia(2) + "(2.0)"});
    EXPECT_EQ(imposible, 0);
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(Movimientos(),
              (std::vector<std::vector<int>>{{EstadoEditor().SesionPorPoner, Celda(2, 1), -1}}));

    // No cell: the line without day and hour, and nothing judged under it.
    Texto(Escuela().Profes, t, 0, "Guardia");
    Escuela().Profes[t].Cuadro[0] = 'x';
    Analiza(-1);
    EXPECT_EQ(informe.Lineas, std::vector<std::string>{"Para poner " + D(EstadoEditor().SesionPorPoner)});
    EXPECT_EQ(avisos, 0);
}

// Two rings in the way (a two-hour session of the group, a connection of two
// lines with the teacher): one " - " line per session, one move per ring, and
// all their lines for "Poner desplazadas (&Generar)".
TEST_F(Informe, DosAnillosDesplazados)
{
    const int g3 = Grupo("1C"), t3 = Profe("P3"), r3 = Aula("A3"), r4 = Aula("A4");
    const int s = Nueva(mat, g, t, r);
    const int doble = Nueva(len, g, t2, r2, 2);
    const int con = Conexion({Linea(len, g2, t, r3, 1), Linea(mat, g3, t3, r4, 1)}, 2, 7);
    ASSERT_TRUE(escuela::Pon(doble, Celda(0, 0)));
    ASSERT_TRUE(escuela::Pon(con, Celda(0, 0)));
    EstadoEditor().SesionPorPoner = s;
    Analiza(Celda(0, 0));
    EXPECT_EQ(informe.Lineas, (std::vector<std::string>{"Para poner " + D(s) + " -> " + Dia(0) + "(1.0)",
                                                        "Es necesario desplazar: ", " - " + D(doble),
                                                        " - " + D(con), " - " + D(con + 1)}));
    EXPECT_EQ(imposible, 0);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(Movimientos(), (std::vector<std::vector<int>>{{s, 0, -1}, {doble, -1, 0}, {con, -1, 0}}));
    EXPECT_EQ(CuentaListaManual(lista), 2);

    // Every line of the connection's ring: the walk of "PonerDesplazadas"
    // may meet the ring at a member of either.
    RegistraDesplazadas();
    EXPECT_EQ(Desplazadas(), (std::vector<int>{Escuela().Sesiones[doble].Linea, Escuela().Sesiones[con].Linea,
                                               Escuela().Sesiones[con + 1].Linea}));
    EXPECT_EQ(Escuela().CombinacionActual, CombinacionEnCurso);
}

TEST_F(Informe, UnAnilloQueVuelveAMoverseNoSeRegistra)
{
    const int a = Nueva(mat, g, t, r), b = Nueva(len, g, t, r), c = Nueva(mat, g2, t2, r2);
    TCombinacion& m = Escuela().Combinaciones[CombinacionEnCurso];
    const TMovimiento movs[] = {
        {c, 0, -1}, {a, -1, 4}, {b, -1, 6}, {SesionTextoLibre, -1, 8}, {a, 8, -1},
    };
    LimpiaDesplazadas(1);
    for (const TMovimiento& x : movs)
        m.Movimientos[m.NumMovimientos++] = x;
    RegistraDesplazadas();
    EXPECT_EQ(Desplazadas(), std::vector<int>{Escuela().Sesiones[b].Linea});
}

// Every fixed session the cell test meets is named, also one that started
// before the destination cell, and the analysis ends there.
TEST_F(Informe, SesionesFijasEnMedio)
{
    const int s = Nueva(mat, g, t, r, 2);
    const int deGrupo = Nueva(len, g, t2, r2);
    const int deProfe = Nueva(len, g2, t, r2);
    const int movible = Nueva(mat, Grupo("1C"), Profe("P3"), r);
    ASSERT_TRUE(escuela::Pon(deGrupo, Celda(0, 1)));
    ASSERT_TRUE(escuela::Pon(deProfe, Celda(0, 0)));
    ASSERT_TRUE(escuela::Pon(movible, Celda(0, 0)));
    Escuela().Sesiones[deGrupo].Marcas = MarcaFija;
    Escuela().Sesiones[deProfe].Marcas = MarcaFija;
    EstadoEditor().SesionPorPoner = s;
    Analiza(Celda(0, 0));
    EXPECT_EQ(informe.Lineas,
              (std::vector<std::string>{"Para poner " + D(s) + " -> " + Dia(0) + "(1.0)",
                                        "Es necesario desplazar una sesi\xF3n fija: (" + D(deProfe) + ")",
                                        "Es necesario desplazar una sesi\xF3n fija: (" + D(deGrupo) + ")"}));
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(informe.Imposible, 1);
}

TEST_F(Informe, ParteQueNoCabe)
{
    EstadoEditor().SesionPorPoner = Nueva(mat, g, t, r, 2);
    Analiza(Celda(0, 5));
    ASSERT_EQ(informe.NumLineas(), 2);
    EXPECT_EQ(informe.Lineas[1], "Parte de la sesi\xF3n no cabe.");
    EXPECT_EQ(imposible, 1);
}

// Free texts: those of the session's entities in any cell it will cover are
// announced and recorded (a second hour too); others stay unmentioned.
TEST_F(Informe, TextosQueSeEliminan)
{
    const int s = Nueva(mat, g, t, r, 2);
    Texto(Escuela().Profes, t, Celda(3, 0), "Guardia");
    Texto(Escuela().Grupos, g, Celda(3, 1), "Tutoria");
    Texto(Escuela().Grupos, g2, Celda(3, 0), "Otro");
    Texto(Escuela().Profes, t, Celda(3, 2), "Despues");
    EstadoEditor().SesionPorPoner = s;
    Analiza(Celda(3, 0));
    EXPECT_EQ(informe.Lineas, (std::vector<std::string>{
                                  "Para poner " + D(s) + " -> " + Dia(3) + "(1.0)",
                                  "Se eliminar\xE1 un texto del prof: P1 grupo:  y aula: . dia: 4 hora: 1.0",
                                  "Se eliminar\xE1 un texto del prof:  grupo: 1A y aula: . dia: 4 hora: 2.0",
                              }));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(Movimientos(), (std::vector<std::vector<int>>{{s, Celda(3, 0), -1},
                                                            {SesionTextoLibre, -1, Celda(3, 0)},
                                                            {SesionTextoLibre, -1, Celda(3, 1)}}));
}

// Putting a free text: the text of the same teacher at the cell is announced,
// a fixed session of the teacher there makes it impossible (and the analysis
// goes on), preferences are warnings.
TEST_F(Informe, PonerUnTexto)
{
    const int fija = Nueva(mat, g, t, r);
    ASSERT_TRUE(escuela::Pon(fija, Celda(1, 0)));
    Escuela().Sesiones[fija].Marcas = MarcaFija;
    Texto(Escuela().Profes, t, Celda(1, 0), "Viejo");
    Texto(Escuela().Grupos, g, Celda(1, 0), "DeGrupo");
    Escuela().Profes[t].Cuadro[Celda(1, 0)] = 'x';
    EstadoEditor().CopiaTextoLibre.Posicion = 0;
    EstadoEditor().CopiaTextoLibre.IdProf = t;
    std::strcpy(EstadoEditor().CopiaTextoLibre.Lineas[0], "Nuevo");
    Analiza(Celda(1, 0));
    EXPECT_EQ(informe.Lineas, (std::vector<std::string>{
                                  "Para poner texto en " + Dia(1) + "(1.0)",
                                  "Es necesario desplazar una sesi\xF3n fija: (" + D(fija) + ")",
                                  "Celda prohibida para el profesor  P1",
                                  "Se eliminar\xE1 un texto del prof: P1 grupo:  y aula: . dia: 2 hora: 1.0",
                              }));
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(informe.Imposible, 1);
    EXPECT_EQ(Movimientos(), (std::vector<std::vector<int>>{{SesionTextoLibre, Celda(1, 0), -1},
                                                            {SesionTextoLibre, -1, Celda(1, 0)}}));
}

// The warnings of the rules a session breaks, each with its own text.
struct CasoAviso
{
    const char* nombre;
    std::function<int(Informe&)> prepara; // returns the session to put at Tuesday 2nd
    std::string linea;                    // the warning line, %D10 = D10 of the session
};

class AvisosDeReglas : public Informe, public ::testing::WithParamInterface<CasoAviso>
{
};

const CasoAviso CasosAviso[] = {
    {"misma asignatura el mismo dia",
     [](Informe& f) {
         EXPECT_TRUE(escuela::Pon(f.Nueva(f.mat, f.g, f.t2, f.r2), Celda(1, 4)));
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     "%D10, ya existe en ese d\xED"
     "a."},
    {"celda prohibida para el profesor",
     [](Informe& f) {
         Escuela().Profes[f.t].Cuadro[Celda(1, 1)] = 'x';
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     "Celda prohibida para el profesor P1"},
    {"celda no deseada por el grupo",
     [](Informe& f) {
         Escuela().Grupos[f.g].Cuadro[Celda(1, 1)] = 'p';
         return f.Nueva(f.mat, f.g, f.t, f.r);
     },
     "Celda no deseada por el grupo 1A"},
};

TEST_P(AvisosDeReglas, UnaLineaConSuTexto)
{
    const CasoAviso& c = GetParam();
    EstadoEditor().SesionPorPoner = c.prepara(*this);
    Analiza(Celda(1, 1));
    std::string esperada = c.linea;
    if (const auto p = esperada.find("%D10"); p != std::string::npos)
        esperada.replace(p, 4, D(EstadoEditor().SesionPorPoner, 10));
    ASSERT_EQ(informe.NumLineas(), 2);
    EXPECT_EQ(informe.Lineas[1], esperada);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(imposible, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, AvisosDeReglas, ::testing::ValuesIn(CasosAviso), tvtest::NombreCaso());

TEST_F(Informe, LineasLimitadas)
{
    TInformeColocacion i;
    for (int n = 0; n < 101; ++n)
        AnadeLineaInforme(i, "linea " + std::to_string(n));
    EXPECT_EQ(i.NumLineas(), 100);
    EXPECT_EQ(i.Lineas.back(), "linea 99");
    TInformeColocacion largo;
    AnadeLineaInforme(largo, std::string(150, 'x'));
    EXPECT_EQ(largo.Lineas[0], std::string(99, 'x'));
}

// More moves than record 200 holds: the plan cannot be applied whole, so the
// placement is impossible and the record holds no more than it can.
TEST_F(Informe, DemasiadosMovimientosHacenImposible)
{
    const int s = Nueva(mat, g, t, r);
    for (int n = 0; n < MaxMovimientos + 5; ++n)
        Texto(Escuela().Profes, t, Celda(2, 0), "T");
    EstadoEditor().SesionPorPoner = s;
    Analiza(Celda(2, 0));
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(informe.Imposible, 1);
    EXPECT_EQ(Escuela().Combinaciones[CombinacionEnCurso].NumMovimientos, MaxMovimientos);
    EXPECT_EQ(informe.NumLineas(), MaxLineasInforme);
}

} // namespace
