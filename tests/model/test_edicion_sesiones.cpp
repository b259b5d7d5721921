// The hand edits of a timetable: fixing and marking, removing what a cell
// holds, the use counters of chosen teachers, the put of the edited session
// or free text with a scripted report, and the texts of the edited session.
#include "common/EdicionManual.h"
#include "common/NombreCaso.h"
#include "model/Escuela.h"

#include <functional>

using namespace escuela;
using namespace modelo;
using tvtest::EdicionManual;

namespace {

using Edicion = EdicionManual;

uint8_t M(int s)
{
    return Escuela().Sesiones[s].Marcas;
}

// Fix and mark: what each command leaves on the ring at the cell and on the
// others. Every case starts from the same timetable: a two-hour session of 1A
// (two pieces) at Monday 1st, a session of 1A at Monday 4th, one of 1B with
// P1 at Tuesday 1st and an unplaced one of 1A.
struct CasoMarcas
{
    const char* nombre;
    std::function<void(Edicion&)> antes;
    std::function<void(Edicion&)> orden;
    std::vector<uint8_t> marcas; // doble (2 pieces), otra, de1B, suelta
};

class FijarYMarcar : public Edicion, public ::testing::WithParamInterface<CasoMarcas>
{
};

const CasoMarcas CasosMarcas[] = {
    {"fijar una marcada la deja fija y sin marca",
     [](Edicion&) { Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = 2; },
     [](Edicion& f) { FijaSesion(Escuela().Grupos, f.g, 0, 0); },
     {1, 1, 0, 0, 0}},
    {"fijar dos veces no deja nada",
     [](Edicion&) {},
     [](Edicion& f) {
         FijaSesion(Escuela().Grupos, f.g, 0, 1);
         FijaSesion(Escuela().Grupos, f.g, 0, 0);
     },
     {0, 0, 0, 0, 0}},
    {"marcar una fija la deja marcada y sin fijar",
     [](Edicion&) { Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = 1; },
     [](Edicion& f) { MarcaSesion(Escuela().Grupos, f.g, 0, 2); },
     {2, 2, 0, 0, 0}},
    {"fijar una fija y marcada la deja solo fija",
     [](Edicion&) { Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = 1 | 2; },
     [](Edicion& f) { FijaSesion(Escuela().Grupos, f.g, 0, 0); },
     {1, 1, 0, 0, 0}},
    {"marcar un anillo con un miembro fijo lo deja marcado entero",
     [](Edicion&) { Escuela().Sesiones[0].Marcas = 1; },
     [](Edicion& f) { MarcaSesion(Escuela().Grupos, f.g, 0, 0); },
     {2, 2, 0, 0, 0}},
    {"la marca de busqueda se conserva",
     [](Edicion&) { Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = 4; },
     [](Edicion& f) { FijaSesion(Escuela().Profes, f.t, 0, 0); },
     {5, 5, 0, 0, 0}},
    {"fijar todo desde una sin fijar limpia fija y marca del horario",
     [](Edicion&) {
         Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = 1;
         Escuela().Sesiones[2].Marcas = 2 | 4;
         Escuela().Sesiones[3].Marcas = 1;
     },
     [](Edicion& f) { FijaTodoHorario(Escuela().Grupos, f.g, 0, 6); },
     {0, 0, 4, 1, 0}},
    {"fijar todo desde una fija fija el horario del grupo",
     [](Edicion&) {
         Escuela().Sesiones[2].Marcas = 1;
         Escuela().Sesiones[0].Marcas = 2;
     },
     [](Edicion& f) { FijaTodoHorario(Escuela().Grupos, f.g, 0, 6); },
     {1, 1, 1, 0, 0}},
    {"marcar todo desde una marcada",
     [](Edicion&) { Escuela().Sesiones[2].Marcas = 2; },
     [](Edicion& f) { MarcaTodoHorario(Escuela().Grupos, f.g, 0, 6); },
     {2, 2, 2, 0, 0}},
    {"fijar horario fija toda sesion colocada",
     [](Edicion&) { Escuela().Sesiones[3].Marcas = 1 | 2; },
     [](Edicion& f) { FijaTodaSolucion(Escuela().Grupos, f.g2, 1, 0); },
     {1, 1, 1, 1, 0}},
    {"fijar horario desde una sin fijar lo limpia todo",
     [](Edicion&) {
         Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = Escuela().Sesiones[3].Marcas = 1;
     },
     [](Edicion& f) { FijaTodaSolucion(Escuela().Grupos, f.g, 0, 6); },
     {0, 0, 0, 0, 0}},
    {"una celda libre no hace nada",
     [](Edicion&) { Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = 2; },
     [](Edicion& f) {
         FijaSesion(Escuela().Grupos, f.g, 4, 0);
         FijaTodoHorario(Escuela().Grupos, f.g, 4, 0);
         FijaTodaSolucion(Escuela().Grupos, f.g, 4, 0);
         FijaSesion(Escuela().Grupos, f.g, 99, 0);
         FijaSesion(Escuela().Grupos, 999, 0, 0);
     },
     {2, 2, 0, 0, 0}},
};

TEST_P(FijarYMarcar, DejaLasMarcasDelCaso)
{
    const CasoMarcas& c = GetParam();
    const int doble = Nueva(mat, g, t, r, 2);
    const int otra = Nueva(len, g, t2, r2);
    const int de1B = Nueva(mat, g2, t, r2);
    const int suelta = Nueva(len, g, t2, r2);
    ASSERT_EQ(doble, 0);
    ASSERT_TRUE(escuela::Pon(doble, Celda(0, 0)));
    ASSERT_TRUE(escuela::Pon(otra, Celda(0, 3)));
    ASSERT_TRUE(escuela::Pon(de1B, Celda(1, 0)));
    c.antes(*this);
    c.orden(*this);
    EXPECT_EQ((std::vector<uint8_t>{M(doble), M(doble + 1), M(otra), M(de1B), M(suelta)}), c.marcas);
}

INSTANTIATE_TEST_SUITE_P(Casos, FijarYMarcar, ::testing::ValuesIn(CasosMarcas), tvtest::NombreCaso());

TEST_F(Edicion, QuitarUnaCeldaConSoloTextoBorraElTexto)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(escuela::Pon(s, Celda(0, 0)));
    const int texto = Texto(Escuela().Grupos, g, Celda(0, 1), "Reunion");
    const int otro = Texto(Escuela().Profes, t, Celda(0, 1), "Guardia");
    const auto antes = Estado();
    QuitaSesionCelda(Escuela().Grupos, g, 0, 2);
    EXPECT_EQ(Escuela().TextosLibres[texto].Posicion, -1);
    EXPECT_EQ(Escuela().TextosLibres[texto].IdGrupo, VACIO);
    EXPECT_EQ(Escuela().TextosLibres[texto].Lineas[0][0], 0);
    EXPECT_EQ(Escuela().TextosLibres[otro].Posicion, Celda(0, 1)) << "a teacher's text in the cell stays";
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, Celda(0, 0));

    // An empty cell changes nothing.
    const auto despues = Estado();
    Escuela().SolucionModificada = 0;
    QuitaSesionCelda(Escuela().Grupos, g, 2, 0);
    QuitaSesionCelda(Escuela().Grupos, g, 9, 0);
    EXPECT_EQ(Estado(), despues);
    EXPECT_EQ(Escuela().SolucionModificada, 0);
    EXPECT_NE(antes, despues);
}

TEST_F(Edicion, QuitarUnaSesionLaSacaDeLaRejillaConSusMarcas)
{
    const int s = Nueva(mat, g, t, r, 2);
    ASSERT_TRUE(escuela::Pon(s, Celda(0, 0)));
    Escuela().Sesiones[s].Marcas = Escuela().Sesiones[s + 1].Marcas = 1;
    Escuela().SolucionModificada = 0;
    QuitaSesionCelda(Escuela().Aulas, r, 0, 3);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[s + 1].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[s].Marcas, 0);
    EXPECT_EQ(Escuela().Sesiones[s + 1].Marcas, 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Escuela().Grupos[g].Ocupacion[c], -1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
}

// Two sessions of one line with the same chosen teacher hold one use: the
// first removal leaves it, the second gives it back. A two-hour session (two
// pieces of the line in one ring) holds one use too.
TEST_F(Edicion, UsosDeProfesorElegido)
{
    const int a = Indeterminada(mat, g, r, 0, t);
    const int b = SesionDe(Escuela().Sesiones[a].Linea, 0);
    PonElegida(a, t, Celda(0, 0));
    PonElegida(b, t, Celda(1, 0));
    EXPECT_EQ(Usos(0), 1);
    QuitaSesionCelda(Escuela().Grupos, g, 0, 0);
    EXPECT_EQ(Usos(0), 1);
    QuitaSesionCelda(Escuela().Grupos, g, 1, 0);
    EXPECT_EQ(Usos(0), 0);
    QuitaSesionCelda(Escuela().Grupos, g, 1, 0);
    EXPECT_EQ(Usos(0), 0) << "never below zero";

    const int doble = Indeterminada(len, g2, r2, 1, t2, 2);
    PonElegida(doble, t2, Celda(2, 0));
    EXPECT_EQ(Usos(1), 1);
    QuitaSesionCelda(Escuela().Grupos, g2, 2, 0);
    EXPECT_EQ(Usos(1), 0);
}

TEST_F(Edicion, PonerSinNadaQuePonerDevuelveUno)
{
    const auto antes = Estado();
    EXPECT_EQ(PonEn(0, 0, Escuela().Grupos, g), mrOk);
    EXPECT_EQ(Estado(), antes);
    EXPECT_TRUE(ui.informes.empty());
}

TEST_F(Edicion, PonerSinAvisosNoMuestraElInformeYCuentaElUsoUnaVez)
{
    const int s = Indeterminada(mat, g, r, 0, t);
    EstadoEditor().SesionPorPoner = s;
    EXPECT_EQ(PonEn(0, 1, Escuela().Grupos, g), mrOk);
    EXPECT_TRUE(ui.informes.empty());
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, Celda(0, 1));
    EXPECT_EQ(Escuela().Sesiones[s].IdProfElegido, t);
    EXPECT_EQ(Escuela().Profes[t].Ocupacion[Celda(0, 1)], s);
    EXPECT_EQ(Usos(0), 1);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, s) << "a put leaves the session to put as it is";
}

TEST_F(Edicion, PonerUnaColocadaPoneLaIdenticaSinColocar)
{
    const int a = Nueva(mat, g, t, r);
    const int b = SesionDe(Escuela().Sesiones[a].Linea, VACIO);
    ASSERT_TRUE(escuela::Pon(a, Celda(0, 0)));
    EstadoEditor().SesionPorPoner = a;
    EXPECT_EQ(PonEn(2, 0, Escuela().Grupos, g), mrOk);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, b);
    EXPECT_EQ(Escuela().Sesiones[b].Posicion, Celda(2, 0));
    EXPECT_EQ(Escuela().Sesiones[a].Posicion, Celda(0, 0));

    // None left: the warning, result 0, nothing changed.
    plat::Contestador cajas;
    EstadoEditor().SesionPorPoner = a;
    const auto antes = Estado();
    EXPECT_EQ(PonEn(3, 0, Escuela().Grupos, g), mrNone);
    EXPECT_EQ(Estado(), antes);
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
    EXPECT_EQ(
        cajas.Cajas()[0].texto,
        TextoParaMostrar("Todas las sesiones id\xE9nticas a la editada\\n o de la misma conexi\xF3n est\xE1n "
                         "colocadas"));
    EXPECT_TRUE(ui.informes.empty());
}

// Whatever stops the put (an impossible placement, "&No poner") leaves
// sessions, grids, chosen teachers and rooms, uses and free texts as they
// were, also what the analysis chose for the session to put.
struct CasoParada
{
    const char* nombre;
    bool fija;
    int respuesta;
};

class ImposibleOCancelado : public Edicion, public ::testing::WithParamInterface<CasoParada>
{
};

TEST_P(ImposibleOCancelado, NoCambiaNada)
{
    const CasoParada& c = GetParam();
    const int s = Indeterminada(mat, g, r, 0, t);
    const int otra = Indeterminada(len, g2, r, 1, t2);
    PonElegida(otra, t2, Celda(0, 0));
    if (c.fija) Escuela().Sesiones[otra].Marcas = MarcaFija;
    Texto(Escuela().Grupos, g, Celda(0, 0), "Tutoria");
    EstadoEditor().SesionPorPoner = s;
    ui.respuesta = c.respuesta;
    const auto antes = Estado();
    EXPECT_EQ(PonEn(0, 0, Escuela().Grupos, g), mrCancel);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Escuela().Sesiones[s].IdProfElegido, VACIO);
    EXPECT_EQ(Usos(0), 0);
    ASSERT_EQ(ui.informes.size(), 1u);
    const auto& lineas = ui.informes[0].Lineas;
    EXPECT_EQ(lineas.back() == "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!", c.fija);
}

INSTANTIATE_TEST_SUITE_P(Casos, ImposibleOCancelado,
                         ::testing::Values(CasoParada{"sesion fija en el aula", true, mrOk},
                                           CasoParada{"informe cancelado", false, mrCancel}),
                         tvtest::NombreCaso());

// "Poner desplazadas (&Generar)": the session goes in, the displaced ring
// comes out and gives back its use, and the generation is asked to place it
// again.
TEST_F(Edicion, PonerDesplazadasPideLaGeneracion)
{
    const int s = Indeterminada(mat, g, r, 0, t);
    const int otra = Indeterminada(len, g2, r, 1, t2);
    PonElegida(otra, t2, Celda(0, 0));
    EXPECT_EQ(Usos(1), 1);
    EstadoEditor().SesionPorPoner = s;
    ui.respuesta = mrYes;
    EXPECT_EQ(PonSesionEditadaYGenera(0, 0, Escuela().Grupos, g), mrYes);
    EXPECT_EQ(ui.modos, std::vector<std::string>{"PonerDesplazadas"});
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, Celda(0, 0));
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, -1);
    EXPECT_EQ(Escuela().Aulas[r].Ocupacion[Celda(0, 0)], s);
    EXPECT_EQ(Escuela().Profes[t2].Ocupacion[Celda(0, 0)], -2) << "freed teacher cells read as free";
    EXPECT_EQ(Usos(0), 1);
    EXPECT_EQ(Usos(1), 0);

    // Any other answer of the report (the change viewer's) puts too; a plain
    // put asks for no generation.
    ui.modos.clear();
    EstadoEditor().SesionPorPoner = otra;
    ui.respuesta = mrAbort;
    EXPECT_EQ(PonSesionEditadaYGenera(0, 0, Escuela().Grupos, g2), mrAbort);
    EXPECT_TRUE(ui.modos.empty());
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, Celda(0, 0));
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, -1);
}

// A ring the grids refuse on its head's cells (here a stale mark in the
// group's cell that the analysis does not see) is not put, and the rings
// taken out for it go back: the timetable is as it was.
TEST_F(Edicion, AnilloRechazadoDevuelveLasDesplazadas)
{
    const int s = Nueva(mat, g, t, r);
    const int otra = Indeterminada(len, g2, r2, 1, t);
    PonElegida(otra, t, Celda(0, 0));
    Escuela().Grupos[g].Ocupacion[Celda(0, 0)] = -2;
    EstadoEditor().SesionPorPoner = s;
    const auto antes = Estado();
    plat::Contestador cajas;
    EXPECT_EQ(PonEn(0, 0, Escuela().Grupos, g), mrCancel);
    EXPECT_EQ(ui.informes.size(), 1u);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, Celda(0, 0));
    EXPECT_EQ(Usos(1), 1);
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].texto, "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!");
}

// A free text pasted in a teacher's view belongs to that teacher, replaces
// the teacher's text announced at the cell and leaves other texts alone; one
// with five empty lines is not kept.
TEST_F(Edicion, PegarUnTextoLibre)
{
    const int viejo = Texto(Escuela().Profes, t, Celda(1, 2), "Vieja");
    const int deGrupo = Texto(Escuela().Grupos, g, Celda(1, 2), "Grupo");
    EstadoEditor().CopiaTextoLibre.Posicion = static_cast<int16_t>(Celda(4, 0));
    EstadoEditor().CopiaTextoLibre.IdGrupo = g2; // copied from another entity's timetable
    std::strcpy(EstadoEditor().CopiaTextoLibre.Lineas[0], "Nueva");
    const TTextoLibre copia = EstadoEditor().CopiaTextoLibre;
    ui.respuesta = mrOk;
    EXPECT_EQ(PonEn(1, 2, Escuela().Profes, t), mrOk);
    ASSERT_EQ(ui.informes.size(), 1u) << "the announced text is a warning";
    EXPECT_EQ(EstadoEditor().CopiaTextoLibre.Posicion, copia.Posicion) << "the copy stays for the next put";
    EXPECT_EQ(EstadoEditor().CopiaTextoLibre.IdGrupo, g2);
    EXPECT_EQ(EstadoEditor().CopiaTextoLibre.IdProf, VACIO);
    int nuevos = 0;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TTextoLibre& x = Escuela().TextosLibres[i];
        if (x.Posicion != Celda(1, 2) || x.IdProf != t) continue;
        ++nuevos;
        EXPECT_STREQ(x.Lineas[0], "Nueva");
        EXPECT_EQ(x.IdGrupo, VACIO);
        EXPECT_EQ(x.IdAula, VACIO);
    }
    EXPECT_EQ(nuevos, 1);
    EXPECT_EQ(Escuela().TextosLibres[deGrupo].IdGrupo, g);
    EXPECT_NE(Escuela().TextosLibres[viejo].Lineas[0][0], 'V');
    EXPECT_STREQ(Escuela().TextosLibres[deGrupo].Lineas[0], "Grupo");

    // Five empty lines: nothing is kept.
    VaciaTextoLibre(EstadoEditor().CopiaTextoLibre);
    EstadoEditor().CopiaTextoLibre.Posicion = 3;
    const auto antes = Estado();
    EXPECT_EQ(PonEn(3, 3, Escuela().Profes, t), mrOk);
    EXPECT_EQ(Estado(), antes);
}

// A free text pasted over a session of the entity displaces it, like a
// session would.
TEST_F(Edicion, PegarUnTextoSobreUnaSesionLaDesplaza)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(escuela::Pon(s, Celda(2, 0)));
    EstadoEditor().CopiaTextoLibre.Posicion = 0;
    std::strcpy(EstadoEditor().CopiaTextoLibre.Lineas[0], "Excursion");
    EXPECT_EQ(PonEn(2, 0, Escuela().Grupos, g), mrOk);
    ASSERT_EQ(ui.informes.size(), 1u);
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, -1);
    EXPECT_EQ(BuscaTextoLibre(2, 0, Escuela().Grupos, g) >= 0, true);
}

TEST_F(Edicion, SinRegistrosLibresNoSeDesplazaNada)
{
    const int s = Nueva(mat, g, t, r);
    ASSERT_TRUE(escuela::Pon(s, Celda(2, 0)));
    for (int i = 0; i < MaxTextosLibres; ++i)
        Texto(Escuela().Aulas, r2, Celda(4, 5), "Lleno");
    EstadoEditor().CopiaTextoLibre.Posicion = 0;
    std::strcpy(EstadoEditor().CopiaTextoLibre.Lineas[0], "Excursion");
    const auto antes = Estado();
    plat::Contestador cajas;
    EXPECT_EQ(PonEn(2, 0, Escuela().Grupos, g), mrCancel);
    EXPECT_EQ(Estado(), antes);
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].texto, "Se ha alcanzado el l\xEDmite de textos libres disponible (3000)");
}

TEST_F(Edicion, MuestraSesionEditadaYTextoLibre)
{
    const int s = Indeterminada(mat, g, INDETERMINADO, 0, t, 2);
    std::strcpy(Escuela().LineasAsig[Escuela().Sesiones[s].Linea].AULA, "A*");
    Escuela().Sesiones[s].IdProfElegido = t;
    Escuela().Sesiones[s].IdAulaR = r2;
    Escuela().Sesiones[s].TIPO = 'B';
    ASSERT_TRUE(escuela::Pon(s, Celda(1, 2, 1)));
    EstadoEditor().CopiaTextoLibre.Posicion = 4;
    MuestraSesionEditada(s);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, s);
    EXPECT_EQ(EstadoEditor().CopiaTextoLibre.Posicion, -1);
    const TTextosSesion& x = EstadoEditor().TextosEditados;
    EXPECT_EQ(x.Asig, "MAT");
    EXPECT_EQ(x.Prof, "P1");
    EXPECT_EQ(x.Grupo, "1A");
    EXPECT_EQ(x.Aula, "");
    EXPECT_EQ(x.Sesiones, "2");
    EXPECT_EQ(x.Tipo, "B");
    EXPECT_EQ(x.DiaHora, "D\xED"
                         "a: 2, Hora: 3.5");
    EXPECT_EQ(x.PatronProf, "*");
    EXPECT_EQ(x.PatronAula, "A*");
    EXPECT_EQ(x.Posicion, Celda(1, 2, 1));
    EXPECT_EQ(ui.estado, "Asig: MAT  Grup: 1A  Prof: P1  Aula: (A2)  Ses: 2  Tipo: B (D\xED"
                         "a: 2, Hora: 3.5)");
    EXPECT_EQ(ui.panel, "MAT 1A P1 (A2)  2  B  \nD\xED"
                        "a: 2, Hora: 3.5");

    // Half-hour pieces: three halves read "1" and the half sign.
    {
        tvtest::Restaura medias(Escuela().MediasHoras, 1);
        Escuela().Sesiones[s].NumPiezas = 3;
        Escuela().Sesiones[s].Posicion = -1;
        MuestraSesionEditada(s);
        EXPECT_EQ(EstadoEditor().TextosEditados.Sesiones, "1\xBD");
        EXPECT_EQ(EstadoEditor().TextosEditados.DiaHora, "Sin colocar");
        EXPECT_EQ(EstadoEditor().TextosEditados.Posicion, -1);
    }

    // No session: every text empty, the session to put kept.
    MuestraSesionEditada(-1);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, s);
    EXPECT_EQ(EstadoEditor().TextosEditados.Asig, "");
    EXPECT_EQ(EstadoEditor().TextosEditados.Posicion, -1);
    EXPECT_EQ(ui.estado, "");
    EXPECT_EQ(ui.panel, "");

    const int texto = Texto(Escuela().Aulas, r, Celda(0, 1), "Limpieza");
    MuestraTextoLibreEditado(texto);
    EXPECT_EQ(EstadoEditor().SesionPorPoner, -1);
    EXPECT_STREQ(EstadoEditor().CopiaTextoLibre.Lineas[0], "Limpieza");
    EXPECT_EQ(EstadoEditor().TextosEditados.Posicion, Celda(0, 1));
    EXPECT_EQ(ui.estado, "Grup:   Prof:   Aula: A1  Texto: Limpieza  (D\xED"
                         "a: 1, Hora: 2.0)");
    EXPECT_EQ(ui.panel, "  A1 Limpieza \nD\xED"
                        "a: 1, Hora: 2.0");

    // Out of the records: no cell, the copy kept. The old bound of 400 is
    // not a bound any more.
    MuestraTextoLibreEditado(MaxTextosLibres);
    EXPECT_EQ(EstadoEditor().TextosEditados.Posicion, -1);
    EXPECT_EQ(EstadoEditor().TextosEditados.DiaHora, "");
    EXPECT_STREQ(EstadoEditor().CopiaTextoLibre.Lineas[0], "Limpieza");
    EXPECT_EQ(ui.estado, "");
    const int alto = 2500;
    Escuela().TextosLibres[alto] = Escuela().TextosLibres[texto];
    MuestraTextoLibreEditado(alto);
    EXPECT_EQ(EstadoEditor().TextosEditados.Posicion, Celda(0, 1));
}

TEST_F(Edicion, SaltaBloqueConexion)
{
    const int l1 = Linea(mat, g, t, r, 1), l2 = Linea(len, g2, t2, r2, 1);
    const int suelta = Nueva(mat, g2, t, r2);
    const int con = Conexion({l1, l2}, 2, 5);
    const int otra = Conexion({Linea(mat, g, t, r, 1)}, 2, 6);
    ASSERT_TRUE(escuela::Pon(con, Celda(0, 0)));
    ASSERT_TRUE(escuela::Pon(suelta, Celda(1, 0)));
    EXPECT_EQ(SaltaBloqueConexion(con + 1), suelta);
    EXPECT_EQ(SaltaBloqueConexion(otra), otra - 1) << "another connection is not skipped";
    EXPECT_EQ(SaltaBloqueConexion(suelta), -1);
}

} // namespace
