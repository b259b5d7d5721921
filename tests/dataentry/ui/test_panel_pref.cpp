// The preferences side panel docked by the frame: which record it shows on
// each page, a teacher's grid edited through the keys reaching its row and
// the model, a subject line's text reaching its own line, and the panel's
// clipboard carried to another teacher.
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/FormPref.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Escuela.h"
#include "model/Preferencias.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstring>

using namespace entrada;
using namespace modelo;

namespace {

class ConPanel : public tvtest::ConMarco
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConMarco::SetUp());
        InstalaPanelInfo();
    }
    TFormPref* Panel() { return qobject_cast<TFormPref*>(formPref.data()); }
    void Teclea(int tecla, const QString& texto)
    {
        auto* rejilla = Panel()->findChild<QTableView*>(QStringLiteral("gridPref"));
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(rejilla, &e);
    }
};

TEST_F(ConPanel, ElProfesorEditaSuCuadroYLoGuarda)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    panelInfo->show();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Panel()->property("HelpContext").toInt(), 1036);
    // No preference macros in use: no text area.
    ASSERT_EQ(Escuela().MacrosPref, 0);
    EXPECT_FALSE(Panel()->findChild<QLineEdit*>(QStringLiteral("EditPref"))->isVisibleTo(Panel()));
    // The panel asks for room for the whole week.
    auto* cuadro = Panel()->findChild<QTableView*>(QStringLiteral("gridPref"));
    EXPECT_GE(Panel()->minimumSizeHint().width(), cuadro->horizontalHeader()->length());
    EstadoPref& e = Panel()->Estado();
    EXPECT_EQ(e.Tipo, 'p');
    const std::string abrev = M().TablaProf("ABREV").ComoTexto();
    EXPECT_EQ(e.Abrev, abrev);
    // "X" on Monday's first hour stores "x" in both halves and moves to Tuesday.
    Panel()->IrACelda(1, 1);
    Teclea(Qt::Key_X, QStringLiteral("X"));
    EXPECT_EQ(e.CuadroGuardado[0], 'x');
    EXPECT_EQ(e.CuadroGuardado[1], 'x');
    EXPECT_EQ(M().TablaProf("CUAD1").ComoTexto().substr(0, 2), "xx");
    const int id = M().TablaProf("ID").ComoEntero();
    EXPECT_EQ(Escuela().Profes[id].Cuadro[0], 'x');
    auto* rejilla = Panel()->findChild<QTableView*>(QStringLiteral("gridPref"));
    EXPECT_EQ(rejilla->currentIndex().column(), 2);
    Panel()->resize(320, 300);
    tvtest::Captura(Panel(), "panel-pref-profesor.png");
    // The space bar cycles and stays.
    Teclea(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(e.CuadroGuardado[PosicionCelda(0, 2)], 'p');
    EXPECT_EQ(rejilla->currentIndex().column(), 2);

    // Copy, move to another teacher, paste: that teacher gets the grid.
    Panel()->BCopiarClick();
    M().TablaProf.Siguiente();
    const int otro = M().TablaProf("ID").ComoEntero();
    ASSERT_NE(otro, id);
    f.ActualizaPanelPref();
    EXPECT_EQ(e.CuadroGuardado[0], '.');
    Panel()->BPegarClick();
    EXPECT_EQ(Escuela().Profes[otro].Cuadro[0], 'x');
    EXPECT_EQ(M().TablaProf("CUAD1").ComoTexto().substr(0, 2), "xx");

    // Other pages hide it.
    f.MuestraPagina(PaginaMarco::NomAsg);
    EXPECT_FALSE(Panel()->isVisible());
}

// The side panels and the lower grid's commands follow a move to another
// teacher, not every change of the same row; not while the solution window
// is moving the frame.
TEST_F(ConPanel, OtroProfesorRefrescaElPanelYSueltaLosComandos)
{
    CreaEnPagina(PaginaMarco::Profes);
    panelInfo->show();
    ASSERT_NE(Panel(), nullptr);
    plat::Tabla& t = M().TablaProf;
    EstadoPref& e = Panel()->Estado();
    QAction* pegar = marcoDatos->findChild<QAction*>(QStringLiteral("MPegar"));
    ASSERT_NE(pegar, nullptr);

    t.Siguiente();
    EXPECT_EQ(e.Abrev, t("ABREV").ComoTexto());
    EXPECT_EQ(UltimoRegistroProf, t.NumRegistro());
    // The same record again (the controls given back): nothing let go.
    pegar->setEnabled(true);
    t.DesactivaControles();
    t.ActivaControles();
    EXPECT_TRUE(pegar->isEnabled());
    t.Siguiente();
    EXPECT_FALSE(pegar->isEnabled()) << "the lower grid's exit on another record";
    EXPECT_EQ(e.Abrev, t("ABREV").ComoTexto());
    {
        tvtest::Restaura sincronizando(M().Sincronizando, 1);
        const std::string antes = e.Abrev;
        const int ultimo = UltimoRegistroProf;
        t.Siguiente();
        EXPECT_EQ(e.Abrev, antes) << "the solution window moves the frame: no panels";
        EXPECT_EQ(UltimoRegistroProf, ultimo);
        int lineas = 0;
        for (int i = 0; i < Escuela().NumLineasAsig; ++i)
            lineas += t("ABREV").ComoTexto() == Escuela().LineasAsig[i].PROF;
        EXPECT_EQ(FilasRejilla("DBGridAsigProf"), lineas) << "the lower grid follows all the same";
    }
}

TEST_F(ConPanel, LaCeldaDeLaTablaCruzadaMuestraSuLinea)
{
    Escuela().VistaPrGrAs = 1;
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::PrGrAs);
    panelInfo->show();
    ASSERT_NE(Panel(), nullptr);
    EstadoPref& e = Panel()->Estado();
    // P1 / 1A holds line 0.
    EXPECT_EQ(e.Tipo, 's');
    EXPECT_EQ(e.Linea, &Escuela().LineasAsig[0]);
    EXPECT_EQ(e.Editable, 0);
    Panel()->resize(320, 300);
    tvtest::Captura(Panel(), "panel-pref-linea.png");
    // An empty cell (P3 / 2A) shows nothing.
    f.TablaPGA()->ActiveCellChanged(3, 3);
    EXPECT_EQ(e.Tipo, 0);
}

// Two lines that differ only in their room: the text typed for the second
// reaches the second and its own row.
TEST_F(ConPanel, ElTextoDeUnaLineaLlegaASuPropiaLinea)
{
    tvtest::CreaEscuelaPrueba();
    tvtest::Restaura macros(Escuela().MacrosPref, 1);
    const int gemela = tvtest::AnadeLinea("MAT", "1A", "P1", "A2", "4", "1111");
    TMarcoDatos& f = Crea(0);
    f.show();
    panelInfo->show();
    f.MuestraPagina(PaginaMarco::Asig);
    plat::Tabla& t = M().TablaAsig;
    bool hallada = false;
    for (t.Primero(); !t.Eof() && !hallada; t.Siguiente())
        hallada = t("ID").ComoEntero() == gemela;
    ASSERT_TRUE(hallada);
    t.Anterior();
    ASSERT_EQ(t("ID").ComoEntero(), gemela);
    f.ActualizaPanelPref();
    ASSERT_NE(Panel(), nullptr);
    EstadoPref& e = Panel()->Estado();
    ASSERT_EQ(e.Tipo, 's');
    ASSERT_EQ(e.Linea, &Escuela().LineasAsig[gemela]);
    auto* edit = Panel()->findChild<QLineEdit*>(QStringLiteral("EditPref"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisibleTo(Panel()));
    edit->setText(QStringLiteral("Lx(0,2)"));
    edit->setModified(true);
    Panel()->EditPrefExit();
    const std::string guardado = e.TextoPref;
    EXPECT_EQ(guardado, NormalizaTextoPref("Lx(0,2)"));
    EXPECT_NE(Escuela().LineasAsig[gemela].PREF[0], 0);
    EXPECT_EQ(Escuela().LineasAsig[0].PREF[0], 0) << "the twin line keeps its codes";
    std::string pref;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        if (t("ID").ComoEntero() == gemela) pref = t("PREF").ComoTexto();
    EXPECT_EQ(pref, guardado);
    EXPECT_FALSE(pref.empty());
}

} // namespace
