// The data frame over the test school: created from the model (mode 0) its
// tables hold exactly the model's records and its grids show them; created
// from the tables (mode 1) the model is read back with its activity marks;
// leaving a page checks it and settles the change flags; the options shape
// the pages and the subject-line columns; the comment keeps its limit.
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"

#include "platform/qt/TextoQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

TEST_F(ConMarco, DesdeElModeloLasTablasTienenSusRegistrosYLasRejillasLosMuestran)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    EXPECT_EQ(&M().Marco(), static_cast<InterfazMarco*>(&f));
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::NomAsg);
    EXPECT_EQ(f.TablaActual(), &M().TablaNomAsg);

    struct Caso
    {
        const char* rejilla;
        plat::Tabla* tabla;
        int registros;
    };
    const Caso casos[] = {{"DBGridNomAsg", &M().TablaNomAsg, Escuela().NumNomAsig},
                          {nullptr, &M().TablaProf, Escuela().NumProfes},
                          {nullptr, &M().TablaGrup, Escuela().NumGrupos},
                          {nullptr, &M().TablaAula, Escuela().NumAulas},
                          {"DBGridAsig", &M().TablaAsig, Escuela().NumLineasAsig},
                          {"DBGridAsigDeProf", &M().TablaAsigProf, Escuela().NumAsigProf}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla->NombreTabla());
        ASSERT_TRUE(c.tabla->Activa());
        EXPECT_EQ(c.tabla->NumRegistros(), c.registros);
        if (c.rejilla) {
            EXPECT_EQ(FilasRejilla(c.rejilla), c.registros);
        }
    }
    // The entity pages show the current record in edits (the pages not
    // shown are made when first needed, or in idle time: here now).
    f.ConstruyePaginas();
    auto* abrev = f.findChild<QLineEdit*>(QStringLiteral("wwDBEditAbrevProf"));
    ASSERT_NE(abrev, nullptr);
    EXPECT_EQ(plat::DeQString(abrev->text()), M().TablaProf("ABREV").ComoTexto());
    // Tables written from the model: nothing has changed yet.
    EXPECT_EQ(TablasModificadas, 0);
    EXPECT_EQ(EstructuraModificada, 0);
    EXPECT_EQ(CambiosPendientes, 0);
    EXPECT_EQ(Escuela().EventosActivos, 1);
    auto* pc = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->count(), 10);
}

TEST_F(ConMarco, DesdeLasTablasElModeloSeLeeConSusMarcasDeActividad)
{
    tvtest::CreaEscuelaPrueba();
    // A line whose activity is the subject "REL": the name is unmarked in the
    // tables and gets its mark only from the resolved lines.
    tvtest::Pon(Escuela().LineasAsig[0].ACTIV, "REL");
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    for (int i = 0; i < Escuela().NumNomAsig; ++i)
        Escuela().NomAsig[i].ACTIV = 0;
    for (auto* escribe : {EscribeNomAsig, EscribeProfes, EscribeGrupos, EscribeAulas, EscribeAsig})
        escribe(M());
    const int nomAsig = Escuela().NumNomAsig, profes = Escuela().NumProfes, grupos = Escuela().NumGrupos,
              aulas = Escuela().NumAulas, lineas = Escuela().NumLineasAsig;
    tvtest::ModeloVacio();
    ASSERT_EQ(Escuela().NumProfes, 0);

    Crea(1);
    // The model was read from the tables: it changed.
    EXPECT_EQ(TablasModificadas, 1);
    EXPECT_EQ(EstructuraModificada, 1);
    EXPECT_EQ(CambiosPendientes, 1);
    EXPECT_EQ(Escuela().NumNomAsig, nomAsig);
    EXPECT_EQ(Escuela().NumProfes, profes);
    EXPECT_EQ(Escuela().NumGrupos, grupos);
    EXPECT_EQ(Escuela().NumAulas, aulas);
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(Escuela().EventosActivos, 1);
    for (int i = 0; i < Escuela().NumNomAsig; ++i)
        EXPECT_EQ(Escuela().NomAsig[i].ACTIV, std::strcmp(Escuela().NomAsig[i].ABREV, "REL") == 0 ? 1 : 0)
            << Escuela().NomAsig[i].ABREV;
}

TEST_F(ConMarco, DejarUnaPaginaSinErroresLaDaPorBuena)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    Escuela().DatosModificados = 0;
    Escuela().SistemaReorganizado = 1;
    f.MuestraPagina(PaginaMarco::Profes);
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::Profes);
    EXPECT_EQ(f.TablaActual(), &M().TablaAsigEstruct);
    EXPECT_EQ(f.TablaMaestra(), &M().TablaProf);
    EXPECT_EQ(f.EntidadesTab(), Escuela().Profes);
    EXPECT_EQ(Escuela().HayErrores, 0);
    EXPECT_EQ(TablasModificadas, 0);
    EXPECT_EQ(EstructuraModificada, 0);
    // Nothing was changed since the data set was opened: nothing to save,
    // and the sessions are in step.
    EXPECT_EQ(Escuela().DatosModificados, 0);
    EXPECT_EQ(Escuela().SistemaReorganizado, 1);
    // Leaving the frame with changes made before, still unsaved, but none
    // since the last check: the sessions already follow them.
    Escuela().DatosModificados = 1;
    f.FormDeactivate();
    EXPECT_EQ(Escuela().SistemaReorganizado, 1);
    // The whole check, as the focus going to the solution window runs it,
    // marks nothing either.
    Escuela().DatosModificados = 0;
    EXPECT_EQ(f.CompruebaDatos(), 0);
    EXPECT_EQ(Escuela().DatosModificados, 0);
    EXPECT_EQ(Escuela().SistemaReorganizado, 1);
}

// The checks that run as the user moves about the frame (a page left, the
// frame left, the whole check as the focus goes to the solution window):
// over data nobody changed they settle the page and mark nothing, neither
// the data set changed nor the sessions out of step (which would rebuild
// them at every visit); after an edit each marks both.
TEST_F(ConMarco, LasComprobacionesSoloMarcanLoQueCambio)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    const struct
    {
        const char* nombre;
        void (*comprueba)(TMarcoDatos&);
    } comprobaciones[] = {
        {"dejar la pagina", [](TMarcoDatos& m) { m.MuestraPagina(PaginaMarco::Profes); }},
        {"dejar el marco", [](TMarcoDatos& m) { m.FormDeactivate(); }},
        {"comprobacion completa", [](TMarcoDatos& m) { EXPECT_EQ(m.CompruebaDatos(), 0); }},
    };
    const struct
    {
        const char* nombre;
        int* bandera; // nullptr: nothing edited
    } ediciones[] = {{"sin cambios", nullptr},
                     {"tablas editadas", &TablasModificadas},
                     {"filas anadidas o borradas", &EstructuraModificada},
                     {"lineas cambiadas", &CambiosPendientes}};
    for (const auto& c : comprobaciones)
        for (const auto& e : ediciones) {
            SCOPED_TRACE(testing::Message() << c.nombre << ", " << e.nombre);
            f.MuestraPagina(PaginaMarco::NomAsg);
            ASSERT_EQ(Escuela().HayErrores, 0);
            TablasModificadas = EstructuraModificada = CambiosPendientes = 0;
            if (e.bandera) *e.bandera = 1;
            Escuela().DatosModificados = 0;
            Escuela().SistemaReorganizado = 1;
            c.comprueba(f);
            EXPECT_EQ(Escuela().HayErrores, 0);
            EXPECT_EQ(TablasModificadas, 0) << "an error-free check settles the tables";
            EXPECT_EQ(Escuela().DatosModificados, e.bandera ? 1 : 0);
            EXPECT_EQ(Escuela().SistemaReorganizado, e.bandera ? 0 : 1);
        }
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::NomAsg);
}

// Leaving the subject-line page completes the teacher-subject rows after the
// keys were assigned: the row it adds for a line whose teacher is still to
// be chosen reaches that line's keys before the next page shows.
TEST_F(ConMarco, LaFilaQueCompletaDejarLasLineasLlegaASusClaves)
{
    tvtest::CreaEscuelaPrueba();
    // ING of 1A ("*", line 4) without its row.
    Escuela().AsigProf[0].ID = VACIO;
    Escuela().NumAsigProf = 0;
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Asig);
    f.MuestraPagina(PaginaMarco::Comentarios);
    ASSERT_EQ(Escuela().NumAsigProf, 1);
    ASSERT_STREQ(Escuela().LineasAsig[4].PROF, "*");
    EXPECT_EQ(Escuela().AuxAsig[4].FilaAsigProf, 0);
}

// Leaving any page after a structural change, without errors: the data set
// is marked changed, the sessions out of step, the change flags settled, and
// the page's table numbered and checked.
TEST_F(ConMarco, DejarCadaPaginaLaCompruebaYAsientaLosIndicadores)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().VistaPrGrAs = 1;
    TMarcoDatos& f = Crea(0);
    struct Caso
    {
        PaginaMarco pagina;
        plat::Tabla* tablaTrasComprobar; // nullptr: the page has none of its own
    };
    const Caso casos[] = {{PaginaMarco::NomAsg, &M().TablaNomAsg},     {PaginaMarco::Profes, &M().TablaAsig},
                          {PaginaMarco::Grupos, &M().TablaAsig},       {PaginaMarco::Aulas, &M().TablaAsig},
                          {PaginaMarco::PrGrAs, &M().TablaAsig},       {PaginaMarco::Asig, &M().TablaAsig},
                          {PaginaMarco::AsigProf, &M().TablaAsigProf}, {PaginaMarco::Conex, &M().TablaAsig},
                          {PaginaMarco::ResumenPref, nullptr},         {PaginaMarco::Comentarios, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.pagina));
        f.MuestraPagina(c.pagina);
        ASSERT_EQ(f.PaginaActiva(), c.pagina);
        EstructuraModificada = 1;
        CambiosPendientes = 1;
        Escuela().DatosModificados = 0;
        Escuela().SistemaReorganizado = 1;
        f.ValidaPagina();
        EXPECT_EQ(Escuela().HayErrores, 0);
        EXPECT_EQ(Escuela().DatosModificados, 1);
        EXPECT_EQ(Escuela().SistemaReorganizado, 0);
        EXPECT_EQ(EstructuraModificada, 0);
        EXPECT_EQ(CambiosPendientes, 0);
        EXPECT_EQ(TablasModificadas, 0);
        if (c.tablaTrasComprobar) {
            EXPECT_EQ(f.TablaActual(), c.tablaTrasComprobar);
            plat::Tabla& t = *c.tablaTrasComprobar;
            int n = 0;
            for (t.Primero(); !t.Eof(); t.Siguiente())
                EXPECT_EQ(t("N").ComoEntero(), ++n);
        }
    }
}

TEST_F(ConMarco, LasOpcionesDeEntradaDanFormaALasPaginasYColumnas)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().VistaPrGrAs = 0;
    Escuela().ProfIndeterminado = 0;
    Escuela().ConexionesFlexibles = 0;
    TMarcoDatos& f = Crea(0);
    f.ConstruyePaginas();
    auto* pc = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    auto visible = [&](const char* pagina) {
        QWidget* w = pc->findChild<QWidget*>(QString::fromLatin1(pagina));
        return pc->isTabVisible(pc->indexOf(w));
    };
    EXPECT_FALSE(visible("TabPGA"));
    EXPECT_FALSE(visible("TabAsigProf"));
    auto* lista = f.findChild<QWidget*>(QStringLiteral("LBAsigProf"));
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isHidden());
    for (const char* g :
         {"DBGridAsig", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridConex"}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(f.Rejilla(g)->Modelo()->ColumnaDeCampo("NCONFLEX"), -1);
        EXPECT_EQ(f.Rejilla(g)->Modelo()->ColumnaDeCampo("NIVELCON"), -1);
    }
    Escuela().VistaPrGrAs = 1;
    Escuela().ProfIndeterminado = 1;
    Escuela().ConexionesFlexibles = 1;
    f.TraduceTextos();
    EXPECT_TRUE(visible("TabPGA"));
    EXPECT_TRUE(visible("TabAsigProf"));
    EXPECT_FALSE(lista->isHidden());
    EXPECT_GE(f.Rejilla("DBGridAsig")->Modelo()->ColumnaDeCampo("NIVELCON"), 0);
}

TEST_F(ConMarco, ElComentarioGuardaSusPrimeros1190Caracteres)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Comentarios);
    auto* memo = f.findChild<QPlainTextEdit*>(QStringLiteral("MemoComent"));
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(QString(1200, QLatin1Char('x')));
    EXPECT_EQ(memo->toPlainText().size(), 1190);
    f.MuestraPagina(PaginaMarco::NomAsg);
    ASSERT_NE(Escuela().ComentarioDatos, nullptr);
    EXPECT_EQ(std::strlen(Escuela().ComentarioDatos), 1190u);
    std::string texto;
    EXPECT_TRUE(f.TextoComentario(texto));
    EXPECT_EQ(texto.size(), 1190u);
}

TEST_F(ConMarco, AlCerrarseDejaDeSerElMarcoDelModulo)
{
    tvtest::CreaEscuelaPrueba();
    Crea(0);
    marcoDatos.reset();
    EXPECT_EQ(M().Marco().PaginaActiva(), PaginaMarco::Ninguna);
}

} // namespace

namespace {

// Leaving the subject-line page: the data set is marked changed when the
// tables had been changed since the last check, errors or not; the lines are
// numbered in subject order.
TEST_F(ConMarco, DejarLaPaginaDeLineasMarcaLosDatosSegunErroresYCambios)
{
    struct Caso
    {
        bool conError, cambios;
        int datosModificados, tablasModificadas;
    };
    const Caso casos[] = {{false, false, 0, 0}, {false, true, 1, 0}, {true, false, 0, 0}, {true, true, 1, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "error " << c.conError << " cambios " << c.cambios);
        tvtest::CreaEscuelaPrueba();
        if (c.conError) tvtest::Pon(Escuela().LineasAsig[1].PROF, "ZZZ");
        marcoDatos.reset();
        TMarcoDatos& f = Crea(0);
        f.MuestraPagina(PaginaMarco::Asig);
        ASSERT_EQ(f.PaginaActiva(), PaginaMarco::Asig);
        TablasModificadas = c.cambios ? 1 : 0;
        EstructuraModificada = 0;
        Escuela().DatosModificados = 0;
        Escuela().SistemaReorganizado = 1;
        f.MuestraPagina(PaginaMarco::NomAsg);
        EXPECT_EQ(Escuela().HayErrores != 0, c.conError);
        EXPECT_EQ(Escuela().DatosModificados, c.datosModificados);
        EXPECT_EQ(TablasModificadas, c.tablasModificadas);
        // Changed tables put the sessions out of step, errors or not.
        EXPECT_EQ(Escuela().SistemaReorganizado, c.cambios ? 0 : 1);
        plat::Tabla& t = M().TablaAsig;
        std::string anterior;
        int n = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            EXPECT_EQ(t("N").ComoEntero(), ++n);
            EXPECT_LE(anterior, t("ASIG").ComoTexto());
            anterior = t("ASIG").ComoTexto();
        }
        EXPECT_EQ(n, Escuela().NumLineasAsig);
    }
}

} // namespace

namespace {

// An entity page shows under the entity exactly its lines, numbered from 1,
// and follows the entity the user moves to; no entity, no lines.
TEST_F(ConMarco, UnaPaginaDeEntidadMuestraLasLineasDeLaEntidadActual)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    struct Caso
    {
        PaginaMarco pagina;
        plat::Tabla* maestra;
        const char* lineas;
        int fila;
        int esperadas;
    };
    // P1 teaches three lines, P2 two; group 1A four; room A3 three.
    const Caso casos[] = {{PaginaMarco::Profes, &M().TablaProf, "DBGridAsigProf", 0, 3},
                          {PaginaMarco::Profes, &M().TablaProf, "DBGridAsigProf", 1, 2},
                          {PaginaMarco::Grupos, &M().TablaGrup, "DBGridAsigGrup", 0, 4},
                          {PaginaMarco::Aulas, &M().TablaAula, "DBGridAsigAula", 2, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lineas);
        f.MuestraPagina(c.pagina);
        ASSERT_TRUE(c.maestra->IrAFilaVisible(c.fila));
        EXPECT_EQ(FilasRejilla(c.lineas), c.esperadas);
        plat::Tabla& t = M().TablaAsigEstruct;
        const std::string abrev = (*c.maestra)("ABREV").ComoTexto();
        const char* campo = c.pagina == PaginaMarco::Profes   ? "PROF"
                            : c.pagina == PaginaMarco::Grupos ? "GRUP"
                                                              : "AULA";
        int n = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            EXPECT_EQ(t(campo).ComoTexto(), abrev);
            EXPECT_EQ(t("N").ComoEntero(), ++n);
        }
    }
    // The navigator's last-row button leaves the table at its end: the last
    // entity's lines show all the same.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lineas);
        f.MuestraPagina(c.pagina);
        ASSERT_TRUE(c.maestra->IrAFilaVisible(c.maestra->NumRegistros() - 1));
        const int alFinal = FilasRejilla(c.lineas);
        EXPECT_GT(alFinal, 0);
        c.maestra->Primero();
        c.maestra->Ultimo();
        ASSERT_TRUE(c.maestra->Eof());
        EXPECT_EQ(FilasRejilla(c.lineas), alFinal);
    }
    // Showing the page twice changes nothing.
    f.MuestraPagina(PaginaMarco::NomAsg);
    f.MuestraPagina(PaginaMarco::Aulas);
    ASSERT_TRUE(M().TablaAula.IrAFilaVisible(2));
    f.FormActivate();
    EXPECT_EQ(FilasRejilla("DBGridAsigAula"), 3);
    // Leaving the frame and coming back keeps the shown page's kind.
    f.FormDeactivate();
    EXPECT_EQ(f.EntidadesTab(), nullptr);
    f.FormActivate();
    EXPECT_EQ(f.EntidadesTab(), Escuela().Aulas);
    // A teacher without lines shows none: renamed by the program's own
    // write, which takes nothing on to the lines that named it.
    f.MuestraPagina(PaginaMarco::Profes);
    ASSERT_TRUE(M().TablaProf.Localiza(plat::Filtro("ABREV", "P6")));
    {
        const TDataMod::SinEventosAmbito sinEventos(M());
        M().TablaProf.Edita();
        M().TablaProf("ABREV").FijaTexto("P9");
        M().TablaProf.Publica();
    }
    f.MuestraPagina(PaginaMarco::Grupos);
    f.MuestraPagina(PaginaMarco::Profes);
    EXPECT_EQ(FilasRejilla("DBGridAsigProf"), 0);
}

// Without rooms the room page shows no line, neither those naming rooms
// nor one without a room.
TEST_F(ConMarco, SinAulasLaPaginaDeAulasNoMuestraLineas)
{
    tvtest::CreaEscuelaPrueba();
    tvtest::AnadeLinea("MAT", "1A", "P1", "", "1", "1");
    for (int i = 0; i < MaxAulas; ++i)
        Escuela().Aulas[i].Id = VACIO;
    Escuela().NumAulas = 0;
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Aulas);
    ASSERT_EQ(M().TablaAula.NumRegistros(), 0);
    EXPECT_EQ(FilasRejilla("DBGridAsigAula"), 0);
}

} // namespace

namespace {

// A double click on an error row opens the page of its table on the row it
// names (clamped to the rows there are) and the column its item names.
TEST_F(ConMarco, UnErrorLlevaASuPaginaFilaYColumna)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    struct Caso
    {
        const char* tabla;
        int linea, item;
        PaginaMarco pagina;
        const char* rejilla; // nullptr: an entity page, its table moved
        int fila;
        const char* campo; // "" = any column
    };
    const Caso casos[] = {
        {"NOMASG", 2, 0, PaginaMarco::NomAsg, "DBGridNomAsg", 2, "ABREV"},
        {"NOMASG", 1, 2, PaginaMarco::NomAsg, "DBGridNomAsg", 1, "POND"},
        {"ASIG", 3, 5, PaginaMarco::Asig, "DBGridAsig", 3, "EDIFICIO"},
        {"ASIG", 99, 5, PaginaMarco::Asig, "DBGridAsig", 9, "EDIFICIO"},
        {"ASIGPROF", 0, 1, PaginaMarco::AsigProf, "DBGridAsigDeProf", 0, "NIVEL"},
        {"PROFES", 99, 0, PaginaMarco::Profes, nullptr, 5, ""},
        {"GRUPOS", -1, 0, PaginaMarco::Grupos, nullptr, 0, ""},
        {"AULAS", 1, 0, PaginaMarco::Aulas, nullptr, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tabla << " " << c.linea);
        f.MuestraPagina(PaginaMarco::Comentarios);
        M().VaciaErrores();
        M().AnadeError("error", c.tabla, c.linea, c.item);
        M().TablaErrores.Ultimo();
        f.SaltaError();
        EXPECT_EQ(f.PaginaActiva(), c.pagina);
        if (!c.rejilla) {
            plat::Tabla& t = c.pagina == PaginaMarco::Profes   ? M().TablaProf
                             : c.pagina == PaginaMarco::Grupos ? M().TablaGrup
                                                               : M().TablaAula;
            EXPECT_EQ(t.FilaVisibleActual(), c.fila);
            continue;
        }
        plat::RejillaTabla* r = f.Rejilla(c.rejilla);
        EXPECT_EQ(r->Modelo()->FilaActual(), c.fila);
        if (*c.campo) {
            EXPECT_EQ(r->currentIndex().column(), r->Modelo()->ColumnaDeCampo(c.campo));
        }
        // The subject line the error counts is the one in the check's order.
        if (c.pagina == PaginaMarco::Asig) {
            EXPECT_EQ(M().TablaAsig("N").ComoEntero(), c.fila + 1);
        }
    }
}

} // namespace

namespace {

// A '"' typed into a subject-line cell becomes the half sign; elsewhere it
// stays a quote.
TEST_F(ConMarco, LasComillasEnUnaLineaSonElSignoDeMedio)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.show();
    struct Caso
    {
        PaginaMarco pagina;
        const char* rejilla;
        const char* campo;
        const char* esperado;
    };
    const Caso casos[] = {{PaginaMarco::Asig, "DBGridAsig", "SESI", "2\xBD"},
                          {PaginaMarco::NomAsg, "DBGridNomAsg", "NOMBRE", "2\""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rejilla);
        f.MuestraPagina(c.pagina);
        plat::RejillaTabla* r = f.Rejilla(c.rejilla);
        plat::ModeloTabla& m = *r->Modelo();
        const QModelIndex celda = m.index(0, m.ColumnaDeCampo(c.campo));
        r->setCurrentIndex(celda);
        r->edit(celda);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) editor = r->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        for (const auto& [k, t] :
             {std::pair{Qt::Key_2, QStringLiteral("2")}, std::pair{Qt::Key_QuoteDbl, QStringLiteral("\"")}}) {
            QKeyEvent pulsa(QEvent::KeyPress, k, Qt::NoModifier, t);
            QCoreApplication::sendEvent(editor, &pulsa);
        }
        EXPECT_EQ(plat::DeQString(editor->text()), c.esperado);
    }
}

} // namespace

namespace {

// Clicking the teacher title orders the lines by teacher abbreviation, then
// by teacher number, then by abbreviation again; the title says which; a
// click on N does nothing and a click elsewhere puts the title back.
TEST_F(ConMarco, ElTituloDeProfesorOrdenaPorAbreviaturaYPorNumero)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    plat::ModeloTabla& m = *r->Modelo();
    auto titulo = [&](const char* campo) { return m.Columna(m.ColumnaDeCampo(campo))->titulo; };
    const std::string indiceAntes = IndiceAsig;
    f.ClickTitulo(r, m.ColumnaDeCampo("N"));
    EXPECT_EQ(IndiceAsig, indiceAntes);
    struct Paso
    {
        const char* columna;
        const char* indice;
        const char* tituloProf;
    };
    const Paso pasos[] = {{"PROF", "PROF", "Prof.~(abr)"},
                          {"PROF", "PROFN", "Prof.~(num)"},
                          {"PROF", "PROF", "Prof.~(abr)"},
                          {"ASIG", "ASIG", "Prof."}};
    for (const Paso& p : pasos) {
        f.ClickTitulo(r, m.ColumnaDeCampo(p.columna));
        EXPECT_EQ(IndiceAsig, p.indice);
        EXPECT_EQ(titulo("PROF"), p.tituloProf);
        // N follows the new order, and the model read it back.
        plat::Tabla& t = M().TablaAsig;
        std::string anterior;
        int n = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            EXPECT_EQ(t("N").ComoEntero(), ++n);
            const std::string clave = std::string(p.indice) == "PROFN"
                                          ? std::to_string(1000 + t("PROFN").ComoEntero())
                                          : t(p.indice).ComoTexto();
            EXPECT_LE(anterior, clave) << p.indice;
            anterior = clave;
        }
        EXPECT_EQ(n, Escuela().NumLineasAsig);
    }
}

} // namespace

// The first show of an entity page, coming from another page, numbers the
// entity's lines from 1 as a move to another entity does.
TEST_F(ConMarco, LaPrimeraVistaDeUnaPaginaDeEntidadNumeraSusLineasDesdeUno)
{
    for (PaginaMarco p : {PaginaMarco::Profes, PaginaMarco::Grupos, PaginaMarco::Aulas}) {
        SCOPED_TRACE(static_cast<int>(p));
        TMarcoDatos& f = CreaEnPagina(PaginaMarco::NomAsg);
        f.MuestraPagina(p);
        plat::Tabla& t = M().TablaAsigEstruct;
        int n = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            EXPECT_EQ(t("N").ComoEntero(), ++n);
        EXPECT_GT(n, 0);
    }
}

namespace {

// What a frame's controls show and allow, by name: the same whether its
// pages were made at once or later.
std::vector<std::string> Controles(const QWidget& marco)
{
    std::vector<std::string> v;
    for (const QWidget* w : marco.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        std::string s = plat::DeQString(w->objectName()) + "|" + w->metaObject()->className() + "|" +
                        (w->isEnabled() ? "on" : "off") + "|" + (w->isHidden() ? "hidden" : "") + "|";
        if (auto* l = qobject_cast<const QLabel*>(w)) s += plat::DeQString(l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) s += plat::DeQString(b->text() + b->toolTip());
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            s += plat::DeQString(e->text()) + (e->isReadOnly() ? "|ro" : "");
        if (auto* c = qobject_cast<const QComboBox*>(w)) s += plat::DeQString(c->currentText());
        if (auto* r = qobject_cast<const plat::RejillaTabla*>(w); r && r->Modelo()) {
            s += std::to_string(r->Modelo()->rowCount());
            for (int c = 0; c < r->Modelo()->columnCount(); ++c)
                s += "," + plat::DeQString(r->Modelo()->headerData(c, Qt::Horizontal).toString());
        }
        v.push_back(std::move(s));
    }
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// Only the page shown is made with the frame; once it has painted, the others
// are made in idle turns, exactly as they would have been made with it.
TEST_F(ConMarco, LasPaginasHechasDespuesSonLasQueSeHabrianHechoConElMarco)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().ProfIndeterminado = 1;
    std::vector<std::string> deUnaVez;
    {
        TMarcoDatos& f = Crea(0);
        f.ConstruyePaginas();
        f.show();
        QApplication::processEvents();
        EXPECT_FALSE(f.Calentando());
        deUnaVez = Controles(f);
    }
    TMarcoDatos& f = Crea(0);
    EXPECT_TRUE(f.PaginaConstruida(PaginaMarco::NomAsg));
    EXPECT_FALSE(f.PaginaConstruida(PaginaMarco::Asig));
    f.show();
    for (int i = 0; i < 1000 && (f.Calentando() || !f.PaginaConstruida(PaginaMarco::Asig)); ++i)
        QApplication::processEvents();
    ASSERT_FALSE(f.Calentando());
    const std::vector<std::string> despues = Controles(f);
    std::vector<std::string> distintos;
    std::set_symmetric_difference(despues.begin(), despues.end(), deUnaVez.begin(), deUnaVez.end(),
                                  std::back_inserter(distintos));
    EXPECT_TRUE(distintos.empty()) << ::testing::PrintToString(distintos);
}

// A click on a tab while the other pages are being made shows that page at
// once, made and showing its lines; the rest are made afterwards, each once.
TEST_F(ConMarco, UnClicEnUnaPestanaMientrasSeHacenLasPaginasLaMuestraEnseguida)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.show();
    auto* pc = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pc, nullptr);
    // Up to the first page made in an idle turn.
    for (int i = 0; i < 1000 && !f.PaginaConstruida(PaginaMarco::Profes); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(f.Calentando());
    ASSERT_FALSE(f.PaginaConstruida(PaginaMarco::Asig));
    const int pestana = pc->indexOf(pc->findChild<QWidget*>(QStringLiteral("TabAsig")));
    QTabBar* barra = pc->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(pestana).center());
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::Asig);
    ASSERT_TRUE(f.PaginaConstruida(PaginaMarco::Asig));
    EXPECT_EQ(FilasRejilla("DBGridAsig"), Escuela().NumLineasAsig);
    // Shown at once: the grid is on screen before anything paints.
    EXPECT_TRUE(f.Rejilla("DBGridAsig")->isVisible());
    for (int i = 0; i < 1000 && f.Calentando(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(f.Calentando());
    for (const char* g : {"DBGridAsig", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridConex",
                          "DBGridAsigDeProf"})
        EXPECT_EQ(f.findChildren<QWidget*>(QString::fromLatin1(g)).size(), 1) << g;
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::Asig);
}

// The cross table's tab carries its hint. A navigator's search goes on with
// F3 to the next record that holds what is typed, and says when no other does.
TEST_F(ConMarco, LaPestanaDelCuadroTieneSuAyudaYLaBusquedaDiceCuandoNoHayMas)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    auto* pc = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->tabToolTip(pc->indexOf(pc->findChild<QWidget*>(QStringLiteral("TabPGA")))),
              QStringLiteral("Cuadro de Profesores frente a grupos"));

    plat::Contestador caja;
    std::vector<std::string> vistas;
    size_t mensajesAntes = 99;
    tvtest::AlAparecerModal([&](QWidget* d) {
        auto* texto = d->findChild<QLineEdit*>();
        auto* filas = d->findChild<QListWidget*>();
        ASSERT_TRUE(texto && filas);
        QApplication::setActiveWindow(d); // its F3 acts while it is the active window
        QTest::keyClicks(texto, QStringLiteral("P"));
        for (int i = 0; i < filas->count(); ++i) {
            if (filas->currentItem()) vistas.push_back(filas->currentItem()->text().toStdString());
            QTest::keyClick(texto, Qt::Key_F3);
            if (i == filas->count() - 2) mensajesAntes = caja.Cajas().size();
        }
        static_cast<QDialog*>(d)->reject();
    });
    auto* buscar = f.findChild<QToolButton*>(QStringLiteral("wwDBNavigator1Buscar"));
    ASSERT_NE(buscar, nullptr);
    buscar->click();
    EXPECT_EQ(vistas.size(), static_cast<size_t>(Escuela().NumProfes)) << "every teacher in turn";
    EXPECT_EQ(std::set<std::string>(vistas.begin(), vistas.end()).size(), vistas.size());
    EXPECT_EQ(mensajesAntes, 0u) << "nothing said while another record holds it";
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(caja.Cajas()[0].texto, "No se han encontrado m\xE1s coincidencias");
}

// A Tab on the last control of a page made after the frame goes on to the
// frame's next control, as from a page made with the frame, not out to the
// window's first control (in the program, the main window's tool bar).
TEST_F(ConMarco, UnTabDesdeUnaPaginaHechaDespuesSigueEnElMarco)
{
    tvtest::CreaEscuelaPrueba();
    QWidget ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* barra = new QPushButton(QStringLiteral("barra"), &ventana);
    l->addWidget(barra);
    auto* f = new TMarcoDatos(M(), 0, &ventana);
    l->addWidget(f);
    // What the main window makes after the frame (the docked solution window).
    auto* siguiente = new QPushButton(QStringLiteral("siguiente"), &ventana);
    l->addWidget(siguiente);
    ventana.resize(1000, 700);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    auto alcanzable = [](QWidget* x) {
        return x->isVisible() && x->isEnabled() && !x->focusProxy() &&
               (x->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    };
    // The control Tab reaches from the last control of the page shown (the
    // page's grids keep Tab for their cells: the order is what counts).
    auto trasElUltimo = [&](PaginaMarco p, const char* nombre) -> QWidget* {
        f->MuestraPagina(p);
        QApplication::processEvents();
        QWidget* pagina = f->findChild<QWidget*>(QString::fromLatin1(nombre));
        QWidget* ultimo = nullptr;
        for (QWidget* x = ventana.nextInFocusChain(); x && x != &ventana; x = x->nextInFocusChain())
            if (pagina->isAncestorOf(x) && alcanzable(x)) ultimo = x;
        if (!ultimo) return nullptr;
        for (QWidget* x = ultimo->nextInFocusChain(); x && x != ultimo; x = x->nextInFocusChain())
            if (x != &ventana && !ultimo->isAncestorOf(x) && alcanzable(x)) return x;
        return nullptr;
    };
    QWidget* conElMarco = trasElUltimo(PaginaMarco::NomAsg, "TabNomAsg");
    ASSERT_NE(conElMarco, nullptr);
    ASSERT_TRUE(conElMarco == siguiente || f->isAncestorOf(conElMarco))
        << conElMarco->objectName().toStdString();
    for (const auto& [p, nombre] : {std::pair{PaginaMarco::Profes, "TabProfes"},
                                    {PaginaMarco::Conex, "TabConex"},
                                    {PaginaMarco::Comentarios, "TabComent"}}) {
        SCOPED_TRACE(nombre);
        QWidget* despues = trasElUltimo(p, nombre);
        EXPECT_NE(despues, barra);
        EXPECT_EQ(despues, conElMarco) << (despues ? despues->objectName().toStdString() : "none");
    }
}
