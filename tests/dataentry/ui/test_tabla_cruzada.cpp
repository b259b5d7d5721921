// The Pr/Gr/As page as a user drives it: the table shown on entry, a subject
// typed into an empty cell, a line dragged, the axis buttons, and the lines
// written to asig.dbf when the page is left.
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Escuela.h"
#include "model/Estado.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

// The asig.dbf row of a line, by its ID; false when it has none.
bool FilaDeLinea(plat::Tabla& t, int id, std::string& asig, std::string& prof, std::string& grup)
{
    for (t.Primero(); !t.Eof(); t.Siguiente())
        if (t("ID").ComoEntero() == id) {
            asig = t("ASIG").ComoTexto();
            prof = t("PROF").ComoTexto();
            grup = t("GRUP").ComoTexto();
            return true;
        }
    return false;
}

QPoint Centro(QTableView* v, int fila, int columna)
{
    return v->visualRect(v->model()->index(fila - 1, columna)).center();
}

void Raton(QTableView* v, QEvent::Type tipo, QPoint p)
{
    QMouseEvent e(tipo, QPointF(p), v->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &e);
}

TEST_F(ConMarco, LaTablaCruzadaCreaMueveYGuardaLineas)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().VistaPrGrAs = 1;
    TMarcoDatos& f = Crea(0);
    f.show();
    f.MuestraPagina(PaginaMarco::PrGrAs);
    ASSERT_EQ(f.PaginaActiva(), PaginaMarco::PrGrAs);
    TablaCruzada* pga = f.TablaPGA();
    ASSERT_NE(pga, nullptr);
    auto* tabla = pga->findChild<QTableView*>(QStringLiteral("OvcTablePGA"));
    ASSERT_NE(tabla, nullptr);
    // Teachers in rows, groups in columns: P1 / 1A holds MAT (line 0).
    EXPECT_EQ(f.FilasPGA(), 'P');
    EXPECT_EQ(f.ColumnasPGA(), 'G');
    EXPECT_EQ(tabla->model()->rowCount(), 6);
    EXPECT_EQ(tabla->model()->columnCount(), 4);
    EXPECT_EQ(tabla->model()->index(0, 1).data().toString(), QStringLiteral("MAT"));
    EXPECT_EQ(tabla->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("1A"));
    EXPECT_EQ(f.LeeCeldaPGA(1, 1), 0);

    // Only the subject combo is free; the editors show the current line.
    auto* asig = pga->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboDlgAsig2"));
    auto* prof = pga->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboDlgProf2"));
    ASSERT_TRUE(asig && prof);
    EXPECT_TRUE(asig->isEnabled());
    EXPECT_FALSE(prof->isEnabled());
    EXPECT_EQ(asig->currentText(), QStringLiteral("MAT"));

    // P3 / 2A is empty: choose it and type LEN into the subject combo.
    pga->ActiveCellChanged(3, 3);
    EXPECT_EQ(prof->currentText(), QStringLiteral("P3"));
    EXPECT_EQ(asig->currentText(), QString());
    asig->setFocus();
    asig->lineEdit()->setText(QStringLiteral("LEN"));
    asig->lineEdit()->setModified(true);
    emit asig->lineEdit()->editingFinished();
    const int nueva = f.LeeCeldaPGA(3, 3);
    ASSERT_NE(nueva, VACIO);
    EXPECT_STREQ(Escuela().LineasAsig[nueva].ASIG, "LEN");
    EXPECT_STREQ(Escuela().LineasAsig[nueva].PROF, "P3");
    EXPECT_STREQ(Escuela().LineasAsig[nueva].GRUP, "2A");
    EXPECT_EQ(TablasModificadas, 1);

    // Drag MAT of P1 / 1B (line 1) onto P6 / 1B.
    Raton(tabla, QEvent::MouseButtonPress, Centro(tabla, 1, 2));
    Raton(tabla, QEvent::MouseButtonRelease, Centro(tabla, 6, 2));
    EXPECT_EQ(f.LeeCeldaPGA(1, 2), VACIO);
    const int movida = f.LeeCeldaPGA(6, 2);
    ASSERT_NE(movida, VACIO);
    EXPECT_STREQ(Escuela().LineasAsig[movida].PROF, "P6");
    EXPECT_STREQ(Escuela().LineasAsig[movida].SESI, "22");

    // A refused axis springs back: groups are in the columns already.
    auto* filasGrupos = pga->findChild<QRadioButton*>(QStringLiteral("BFilasPGA2"));
    ASSERT_NE(filasGrupos, nullptr);
    filasGrupos->click();
    EXPECT_EQ(f.FilasPGA(), 'P');
    EXPECT_TRUE(pga->findChild<QRadioButton*>(QStringLiteral("BFilasPGA1"))->isChecked());

    tvtest::Captura(&f, "tabla-cruzada.png");
    // Leaving the page writes the lines to asig.dbf.
    f.MuestraPagina(PaginaMarco::Asig);
    std::string a, p, g;
    ASSERT_TRUE(FilaDeLinea(M().TablaAsig, nueva, a, p, g));
    EXPECT_EQ(a, "LEN");
    EXPECT_EQ(p, "P3");
    EXPECT_EQ(g, "2A");
    ASSERT_TRUE(FilaDeLinea(M().TablaAsig, movida, a, p, g));
    EXPECT_EQ(p, "P6");
    EXPECT_EQ(g, "1B");
}

// Leaving the page writes asig.dbf only when the lines changed since the
// page showed. A value typed after the frame was left once and entered again
// (its check ran on the page, which stayed) still reaches asig.dbf and the
// check when the page is left (the main window's test reads the check's
// message); leaving it unchanged keeps asig.dbf whole.
TEST_F(ConMarco, LoTecleadoEnLaTablaCruzadaLlegaAAsigYALaComprobacion)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().VistaPrGrAs = 1;
    TMarcoDatos& f = Crea(0);
    f.show();
    const int filas = M().TablaAsig.NumRegistros();
    f.MuestraPagina(PaginaMarco::PrGrAs);
    f.MuestraPagina(PaginaMarco::Comentarios);
    EXPECT_EQ(M().TablaAsig.NumRegistros(), filas);
    EXPECT_EQ(Escuela().HayErrores, 0);

    f.MuestraPagina(PaginaMarco::PrGrAs);
    TablaCruzada* pga = f.TablaPGA();
    ASSERT_NE(pga, nullptr);
    f.FormDeactivate();
    f.FormActivate();
    // MAT of P1 / 1A (line 0): four hours cannot hold nine sessions.
    pga->ActiveCellChanged(1, 1);
    ASSERT_EQ(f.LeeCeldaPGA(1, 1), 0);
    auto* sesiones = pga->findChild<QLineEdit*>(QStringLiteral("EdSesion"));
    ASSERT_NE(sesiones, nullptr);
    sesiones->setText(QStringLiteral("9"));
    sesiones->setModified(true);
    emit sesiones->editingFinished();
    EXPECT_STREQ(Escuela().LineasAsig[0].SESI, "9");
    f.MuestraPagina(PaginaMarco::Asig);

    bool escrita = false;
    plat::Tabla& t = M().TablaAsig;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        if (t("ID").ComoEntero() == 0) escrita = t("SESI").ComoTexto() == "9";
    EXPECT_TRUE(escrita) << "asig.dbf has the sessions typed";
    EXPECT_EQ(t.NumRegistros(), filas);
    EXPECT_EQ(Escuela().HayErrores, 1) << "the check sees the typed sessions";
}

// The frame's cut and paste act on the cross table's cells while its page
// is shown: the line leaves its cell and comes back in another one.
TEST_F(ConMarco, LasOrdenesDeLineasDelMarcoActuanSobreLaCeldaDeLaTablaCruzada)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().VistaPrGrAs = 1;
    TMarcoDatos& f = Crea(0);
    f.show();
    f.MuestraPagina(PaginaMarco::PrGrAs);
    TablaCruzada* pga = f.TablaPGA();
    ASSERT_NE(pga, nullptr);
    ASSERT_EQ(f.LeeCeldaPGA(1, 1), 0);
    pga->ActiveCellChanged(1, 1);
    f.CortaLineas();
    EXPECT_EQ(f.LeeCeldaPGA(1, 1), VACIO);
    pga->ActiveCellChanged(3, 3);
    ASSERT_EQ(f.LeeCeldaPGA(3, 3), VACIO);
    f.PegaLineas();
    const int pegada = f.LeeCeldaPGA(3, 3);
    ASSERT_NE(pegada, VACIO);
    EXPECT_STREQ(Escuela().LineasAsig[pegada].ASIG, "MAT");
    EXPECT_STREQ(Escuela().LineasAsig[pegada].PROF, "P3");
    EXPECT_STREQ(Escuela().LineasAsig[pegada].GRUP, "2A");
}

// The table's own popup: a right press makes the cell current and the menu's
// cell commands act on it; they stay enabled on an empty cell.
TEST_F(ConMarco, ElMenuDeLaTablaCruzadaActuaSobreLaCeldaPulsada)
{
    Escuela().VistaPrGrAs = 1;
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::PrGrAs);
    ASSERT_EQ(f.PaginaActiva(), PaginaMarco::PrGrAs);
    auto* v = f.findChild<QTableView*>(QStringLiteral("OvcTablePGA"));
    auto* menu = f.findChild<QMenu*>(QStringLiteral("PopupMenu2"));
    ASSERT_NE(v, nullptr);
    ASSERT_NE(menu, nullptr);
    QStringList textos;
    for (QAction* a : menu->actions())
        textos << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("MCortar0=Cor&tar"), QStringLiteral("MCopiar0=&Copiar"),
                                   QStringLiteral("MPegar0=&Pegar"), QStringLiteral("MBorrar0=&Borrar")}));
    auto accion = [menu](const char* n) { return menu->findChild<QAction*>(QString::fromLatin1(n)); };
    auto derecho = [v](int fila, int columna) {
        const QPoint p = Centro(v, fila, columna);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), v->viewport()->mapToGlobal(QPointF(p)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
        emit v->customContextMenuRequested(p);
    };
    ASSERT_NE(f.LeeCeldaPGA(1, 1), VACIO);
    const int linea = f.LeeCeldaPGA(1, 1);
    // Another cell is current; the right press moves to the pressed one.
    f.TablaPGA()->ActiveCellChanged(2, 2);
    derecho(1, 1);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_EQ(f.TablaPGA()->FilaPGA(), 1);
    EXPECT_EQ(f.TablaPGA()->ColumnaPGA(), 1);
    accion("MCortar0")->trigger();
    EXPECT_NE(f.LeeCeldaPGA(1, 1), linea);
    // On an empty cell every item stays enabled.
    derecho(3, 3);
    menu->close();
    ASSERT_EQ(f.LeeCeldaPGA(3, 3), VACIO);
    for (QAction* a : menu->actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    accion("MPegar0")->trigger();
    const int pegada = f.LeeCeldaPGA(3, 3);
    ASSERT_NE(pegada, VACIO);
    EXPECT_STREQ(Escuela().LineasAsig[pegada].ASIG, Escuela().LineasAsig[linea].ASIG);
    accion("MBorrar0")->trigger();
    EXPECT_EQ(f.LeeCeldaPGA(3, 3), VACIO);
}

} // namespace
