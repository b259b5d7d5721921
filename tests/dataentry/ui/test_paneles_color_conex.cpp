// The colour dialog and its protocol on the subject names, the subject-name
// colour panel and the connection distribution panel beside the data frame.
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "dataentry/DistriConex.h"
#include "dataentry/ui/FormColor.h"
#include "dataentry/ui/FormPref.h"
#include "dataentry/ui/PanelColor.h"
#include "dataentry/ui/PanelConex.h"
#include "model/Escuela.h"
#include "platform/Mensajes.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

std::string Campo(plat::Tabla& t, const char* c)
{
    return t(c).ComoTexto();
}

// Works on whichever record is current, so the caller must have positioned the table first.
// Background and letter colours go in as text, which lets a test store an empty or non-numeric
// value; the style goes in as an integer.
void FijaColores(plat::Tabla& t, const char* fondo, int estilo, const char* letra)
{
    t.Edita();
    t("COLORFONDO").FijaTexto(fondo);
    t("ESTILOFOND").FijaEntero(estilo);
    t("COLORFUENT").FijaTexto(letra);
    t.Publica();
}

// Renders the widget off screen and samples a quarter of the way in from the left and top: for a
// 40 by 20 widget that is pixel (10, 5).
QColor Centro(QWidget* w)
{
    const QImage i = w->grab().toImage();
    return i.pixelColor(i.width() / 4, i.height() / 4);
}

// Acts on the colour dialog once it is up.
void EnElDialogo(std::function<void(TFormColor&)> accion)
{
    // The action is captured by value because it runs later, when the modal appears. A failed
    // ASSERT_NE leaves just this lambda, so the action is then skipped while the test itself goes
    // on.
    tvtest::AlAparecerModal([accion](QWidget* w) {
        auto* d = qobject_cast<TFormColor*>(w);
        ASSERT_NE(d, nullptr);
        accion(*d);
    });
}

class PanelesColor : public ConMarco
{
  protected:
    // The information panel is installed before the frame is created. The table is left on its
    // first record, the one FijaColores and the dialog then work on.
    TMarcoDatos& Nombres()
    {
        InstalaPanelInfo();
        TMarcoDatos& f = CreaEnPagina(PaginaMarco::NomAsg);
        M().TablaNomAsg.Primero();
        return f;
    }
};

} // namespace

// Each case rewrites the same record, accepts the dialog with OK, and compares the result in the
// table, in the model and in the panel's samples.
TEST_F(PanelesColor, ElDialogoEscribeLoElegido)
{
    TMarcoDatos& f = Nombres();
    ASSERT_NE(f.PanelColor(), nullptr);
    EXPECT_TRUE(f.PanelColor()->isVisible());
    plat::Tabla& t = M().TablaNomAsg;
    struct Caso
    {
        const char* nombre;
        const char* fondo;
        int estilo;
        // Runs inside the open dialog just before OK is pressed; an empty body means accepting the
        // stored colours as they are.
        std::function<void(TFormColor&)> elige;
        const char* fondoEsperado;
        int estiloEsperado;
        const char* letraEsperada;
    };
    // Accepting without a choice still writes: the case that starts with an empty background ends
    // with "0". The letter colour is the same before and after in all the cases, so a change of
    // background or style must not disturb it.
    const Caso casos[] = {
        {"sin cambios", "255", 3, [](TFormColor&) {}, "255", 3, "65280"},
        {"fondo vacío", "", 0, [](TFormColor&) {}, "0", 0, "65280"},
        {"blanco", "255", 0,
         [](TFormColor& d) {
             // The signal is emitted directly, so no mouse position or visible item is needed;
             // item 0 is the white that ends up stored as 16777215.
             auto* l = d.findChild<QListWidget*>(QStringLiteral("fcColorListFondo"));
             emit l->itemDoubleClicked(l->item(0));
         },
         "16777215", 0, "65280"},
        {"cruz diagonal", "255", 0,
         [](TFormColor& d) {
             // The combo's index is itself the style number: index 7 is stored as style 7. The
             // styled sample follows it at once, while the solid one stays at 0.
             d.findChild<QComboBox*>(QStringLiteral("ComboBoxEstilo"))->setCurrentIndex(7);
             auto* m = d.findChild<MuestraColor*>(QStringLiteral("ShapeMuestra"));
             auto* s = d.findChild<MuestraColor*>(QStringLiteral("ShapeMuestraSolido"));
             EXPECT_EQ(m->Estilo(), 7);
             EXPECT_EQ(s->Estilo(), 0);
             tvtest::Captura(&d, "dialogo_color.png");
         },
         "255", 7, "65280"},
    };
    for (const Caso& c : casos) {
        FijaColores(t, c.fondo, c.estilo, "65280");
        auto elige = c.elige;
        // Must be armed before the click below, because the click does not return until the dialog
        // has been closed.
        EnElDialogo([elige](TFormColor& d) {
            elige(d);
            d.findChild<QPushButton*>(QStringLiteral("BOK"))->click();
        });
        f.PanelColor()->BColorAsigClick();
        EXPECT_EQ(Campo(t, "COLORFONDO"), c.fondoEsperado) << c.nombre;
        EXPECT_EQ(t("ESTILOFOND").ComoEntero(), c.estiloEsperado) << c.nombre;
        EXPECT_EQ(Campo(t, "COLORFUENT"), c.letraEsperada) << c.nombre;
        // The record's ID is also its index in the model's array. The model holds the background
        // as a number, hence the conversion to text before comparing.
        const int id = t("ID").ComoEntero();
        EXPECT_EQ(std::to_string(Escuela().NomAsig[id].COLORFONDO), c.fondoEsperado) << c.nombre;
        EXPECT_EQ(Escuela().NomAsig[id].ESTILOFOND, c.estiloEsperado) << c.nombre;
        const MuestrasColor m = f.PanelColor()->Muestras();
        EXPECT_EQ(m.Estilada->Estilo(), c.estiloEsperado) << c.nombre;
        EXPECT_EQ(m.Solida->Estilo(), 0) << c.nombre;
    }
    tvtest::Captura(&f, "panel_color.png");
    f.MuestraPagina(PaginaMarco::Profes);
    EXPECT_FALSE(f.PanelColor()->isVisible());
}

// Cancels at both levels: first the platform's colour dialog, then the colour dialog itself after
// a background has really been picked.
TEST_F(PanelesColor, CancelarNoEscribeNiOtrosColoresCambiaElFondo)
{
    TMarcoDatos& f = Nombres();
    plat::Tabla& t = M().TablaNomAsg;
    FijaColores(t, "255", 2, "0");
    // No expected value is -1, so the check against 255 also fails if the dialog never opened and
    // the action never ran.
    int32_t fondoTrasOtros = -1;
    EnElDialogo([&fondoTrasOtros](TFormColor& d) {
        // The platform dialog is cancelled: the background stays.
        auto* espera = new QTimer(&d);
        // The click on BOtrosColores blocks in a nested modal loop, so the timer has to be running
        // beforehand to cancel from inside it. As a child of the dialog, it is destroyed with it.
        espera->setInterval(5);
        QObject::connect(espera, &QTimer::timeout, [espera] {
            // Until the platform dialog is up, the active modal is the TFormColor; the cast then
            // gives null and the timer simply tries again.
            if (auto* c = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                espera->stop();
                c->reject();
            }
        });
        espera->start();
        d.findChild<QPushButton*>(QStringLiteral("BOtrosColores"))->click();
        fondoTrasOtros = d.Valores().ColorFondo;
        // Changes the background in the dialog before cancelling. Without this step the table
        // would keep 255 even if cancelling wrote the values.
        d.ElegirFondo(0);
        d.findChild<QPushButton*>(QStringLiteral("BCancelar"))->click();
    });
    f.PanelColor()->BColorAsigClick();
    EXPECT_EQ(fondoTrasOtros, 255);
    EXPECT_EQ(Campo(t, "COLORFONDO"), "255");
    EXPECT_EQ(t("ESTILOFOND").ComoEntero(), 2);
}

TEST_F(PanelesColor, UnTextoQueNoEsNumeroSeAvisaYNoSeEscribe)
{
    TMarcoDatos& f = Nombres();
    plat::Tabla& t = M().TablaNomAsg;
    FijaColores(t, "rojo", 2, "0");
    // Must exist before the call, so that the warning is answered and recorded instead of waiting
    // for a user.
    plat::Contestador avisos;
    EXPECT_FALSE(EditaColoresRegistro(&f, t, "SColorAsigHor", "Color", f.PanelColor()->Muestras()));
    EXPECT_EQ(avisos.Cajas().size(), 1u);
    EXPECT_EQ(Campo(t, "COLORFONDO"), "rojo");
}

TEST_F(PanelesColor, UnaTablaVaciaNoAbreElDialogo)
{
    TMarcoDatos& f = Nombres();
    plat::Tabla& t = M().TablaNomAsg;
    t.VaciaTabla();
    bool abierto = false;
    QTimer guarda;
    guarda.setInterval(5);
    // Should a dialog open after all, it would block the test for good. The timer closes it and
    // notes that it appeared, turning a hang into a failure.
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            abierto = true;
            w->close();
        }
    });
    guarda.start();
    EXPECT_FALSE(EditaColoresRegistro(&f, t, "SColorAsigHor", "Color", MuestrasColor{}));
    EXPECT_FALSE(abierto);
}

TEST_F(PanelesColor, UnRojoGuardadoSeDibujaRojo)
{
    TMarcoDatos& f = Nombres();
    plat::Tabla& t = M().TablaNomAsg;
    FijaColores(t, "255", 0, "0");
    f.MuestraPanelColor();
    MuestraColor* m = f.PanelColor()->Muestras().Solida;
    EXPECT_EQ(m->Fondo(), 255);
    // Stored colours keep red in the lowest byte, so 255 is pure red. Read in Qt's own RGB order
    // the same number would be blue, which is what this pixel check would catch.
    EXPECT_EQ(Centro(m), QColor(Qt::red));
}

// ---- the connection panel ----

namespace {

class PanelConexPrueba : public ConMarco
{
  protected:
    // Moves the table to the record whose abbreviation reads as the given number, then refreshes
    // the panel for it. With no match the loop ends at Eof without complaint, so a test should
    // check ConexionMostrada.
    TMarcoDatos& EnConexion(int numero)
    {
        InstalaPanelInfo();
        TMarcoDatos& f = CreaEnPagina(PaginaMarco::Conex);
        plat::Tabla& t = M().TablaConex;
        for (t.Primero(); !t.Eof() && std::atoi(t("ABREV").ComoTexto().c_str()) != numero; t.Siguiente()) {
        }
        f.MuestraPanelConex();
        return f;
    }
    void TearDown() override
    {
        // The distribution state is global and outlives the frame; resetting it keeps one test's
        // connection and columns from reaching the next.
        DistriConex = EstadoDistriConex{};
        ConMarco::TearDown();
    }
};

} // namespace

TEST_F(PanelConexPrueba, UnaConexionFlexibleConSesionesColocadas)
{
    TMarcoDatos& f = EnConexion(2);
    TFormDistriConex* p = f.PanelConex();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(DistriConex.ConexionMostrada, 2);
    TConexion* c = ConexionActual();
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->Reparto, 0);
    EXPECT_TRUE(p->findChild<QPushButton*>(QStringLiteral("BOtra"))->isVisible());
    // Every filled cell placed (marks as the placed sessions leave them).
    for (int r = 0; r < c->Filas; ++r)
        for (int col = 0; col < c->Columnas; ++col) {
            // An occupied cell has a line number below VACIO. Marks count from 1, so a session in
            // column 0 gets 1.
            TCeldaConexion* x = CeldaMostrada(r, col);
            if (x->Linea < VACIO) x->Posicion = col + 1;
        }
    // The cells were written behind the grid's back, so it has to be told to repaint.
    p->Rejilla()->update();
    p->Rejilla()->FijaCelda(2, 1);
    p->MuestraDiaHora();
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("LDiaHora"))->text(),
              QString::fromUtf8("Día: 1, Hora: 1.5"));
    tvtest::Captura(p, "panel_conexion.png");

    // "Actualizar/Primera/Quitar" asks first; No changes nothing.
    const std::vector<TCeldaConexion> antes(c->Celdas, c->Celdas + (c->Filas + 1) * c->Columnas);
    plat::Contestador no(plat::Respuesta::No);
    p->BActDistribSesClick();
    ASSERT_EQ(no.Cajas().size(), 1u);
    // The connection is looked up again after the click instead of trusting the earlier pointer.
    // The copy it is compared with covers Filas + 1 rows, one more than the loop above marks.
    c = ConexionActual();
    for (size_t i = 0; i < antes.size(); ++i) {
        EXPECT_EQ(c->Celdas[i].Linea, antes[i].Linea);
        EXPECT_EQ(c->Celdas[i].Posicion, antes[i].Posicion);
    }
}

// The counterpart of connection 2: with a flat distribution the button for another combination
// stays hidden.
TEST_F(PanelConexPrueba, UnaConexionPlanaNoOfreceCombinaciones)
{
    TMarcoDatos& f = EnConexion(1);
    TFormDistriConex* p = f.PanelConex();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(DistriConex.ConexionMostrada, 1);
    EXPECT_FALSE(p->findChild<QPushButton*>(QStringLiteral("BOtra"))->isVisible());
    f.MuestraPagina(PaginaMarco::NomAsg);
    EXPECT_FALSE(p->isVisible());
}

TEST_F(PanelConexPrueba, ArrastrarConElRatonLlevaElBloqueTrasLaUltimaColumna)
{
    TMarcoDatos& f = EnConexion(2);
    TFormDistriConex* p = f.PanelConex();
    ASSERT_NE(p, nullptr);
    TConexion* c = ConexionActual();
    ASSERT_NE(c, nullptr);
    ASSERT_GT(c->Reparto, 0);
    // Nothing placed, so every block may move.
    for (int r = 0; r < c->Filas; ++r)
        for (int col = 0; col < c->Columnas; ++col)
            CeldaMostrada(r, col)->Posicion = -1;
    // The count of used columns doubles as the zero-based index of the first spare one: with 3 in
    // use, columns 0 to 2 are taken and 3 is the target.
    const int usadas = DistriConex.ColumnasUsadas;
    int origen = -1;
    for (int col = 0; col < usadas && origen < 0; ++col) {
        const TCeldaConexion* x = CeldaMostrada(0, col);
        if (x->Linea < VACIO && x->NumPiezas == 1 && x->Conexion == VACIO) origen = col;
    }
    ASSERT_GE(origen, 0) << "a one-piece session of the first level";
    ASSERT_LT(usadas, c->Columnas);
    // Remembered before the drag, since the source cell is empty afterwards.
    const int linea = CeldaMostrada(0, origen)->Linea;

    // Pressed on the session's cell, moved and released over the spare column.
    RejillaConex* g = p->Rejilla();
    // Grid columns are one higher than the cells' own: cell column 0 is drawn in grid column 1.
    // The points are local to the grid, as QTest expects.
    const QPoint desde = g->Rectangulo(2, origen + 1).center();
    const QPoint hasta = g->Rectangulo(2, usadas + 1).center();
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, desde);
    QTest::mouseMove(g, (desde + hasta) / 2);
    QTest::mouseMove(g, hasta);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, hasta);

    EXPECT_EQ(CeldaMostrada(0, usadas)->Linea, linea);
    EXPECT_EQ(CeldaMostrada(0, origen)->Linea, VACIO);
    EXPECT_EQ(DistriConex.ColumnasUsadas, usadas + 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the drag cursor is gone";
    tvtest::Captura(p, "panel_conexion_arrastre.png");
}

TEST_F(PanelConexPrueba, CadaPaginaMuestraSuPanelEnElPanelDeInformacion)
{
    InstalaPanelInfo();
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    struct Caso
    {
        PaginaMarco pagina;
        QPointer<QWidget>* visible; // none for a page without a panel
    };
    // NomAsg and Conex come up twice with other pages in between, so a panel rebuilt on the second
    // visit is noticed. Profes and Grupos share one panel.
    const Caso casos[] = {
        {PaginaMarco::Profes, &formPref},       {PaginaMarco::NomAsg, &formColorNomAsg},
        {PaginaMarco::Conex, &formDistriConex}, {PaginaMarco::Grupos, &formPref},
        {PaginaMarco::ResumenPref, nullptr},    {PaginaMarco::NomAsg, &formColorNomAsg},
        {PaginaMarco::Comentarios, nullptr},    {PaginaMarco::Conex, &formDistriConex},
    };
    std::map<QPointer<QWidget>*, QWidget*> primeros;
    for (const Caso& c : casos) {
        f.MuestraPagina(c.pagina);
        SCOPED_TRACE(static_cast<int>(c.pagina));
        for (QPointer<QWidget>* p : {&formPref, &formColorNomAsg, &formDistriConex}) {
            // A panel not made yet is acceptable unless this page should be showing it. The
            // comparison is between addresses of the global pointers, so it works even while they
            // are null.
            if (!*p) {
                EXPECT_NE(p, c.visible) << "shown on its page";
                continue;
            }
            // In the information panel, made once and only hidden afterwards.
            EXPECT_EQ((*p)->parentWidget(), panelInfo.get());
            // emplace leaves an existing entry alone, so from the second visit on this compares
            // the current widget with the first one seen.
            auto [it, nuevo] = primeros.emplace(p, p->data());
            EXPECT_EQ(it->second, p->data());
            EXPECT_EQ((*p)->isVisible(), p == c.visible);
        }
    }
    // The frame's own area is only its pages.
    EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("PanelLateral")), nullptr);
}

// The focus coming back from a solution window onto an entity page whose show
// handler has not run yet (the last page shown was the connections'): the
// preferences panel shows the page's own record.
TEST_F(PanelConexPrueba, ElPanelDePreferenciasLeeLaTablaDeSuPagina)
{
    InstalaPanelInfo();
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Conex);
    auto* paginas = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(paginas, nullptr);
    for (PaginaMarco pagina : {PaginaMarco::Profes, PaginaMarco::Grupos, PaginaMarco::Aulas}) {
        SCOPED_TRACE(static_cast<int>(pagina));
        // Going back to the connections in every round makes that the last page whose show handler
        // ran.
        f.MuestraPagina(PaginaMarco::Conex);
        plat::Tabla& t = pagina == PaginaMarco::Profes   ? M().TablaProf
                         : pagina == PaginaMarco::Grupos ? M().TablaGrup
                                                         : M().TablaAula;
        ASSERT_GT(t.NumRegistros(), 0);
        t.Primero();
        {
            // With the tab widget's signals blocked the page changes but its show handler does not
            // run. The block ends with this scope, before FormActivate, which must then find the
            // right table by itself.
            const QSignalBlocker sinSenales(paginas);
            f.MuestraPagina(pagina);
        }
        EXPECT_NO_THROW(f.FormActivate());
        auto* panel = qobject_cast<TFormPref*>(formPref.data());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->Estado().Abrev, t("ABREV").ComoTexto());
    }
}
