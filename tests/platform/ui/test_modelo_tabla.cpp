// The grid model over a table object, its delegates and the grid view, on a
// 6000-row subject-line table (offscreen).
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/TablaAsig.h"
#include "common/Teclas.h"
#include "platform/Mensajes.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr int Filas = 6000;

std::string Abrev(int i)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    for (int k = 0; k < 3; ++k) {
        s += letras[i % 26];
        i /= 26;
    }
    return s;
}

std::vector<ColumnaRejilla> ColumnasAsig()
{
    return {{"N", 4, "N\xBA"},       {"ASIG", 6, "Asig."},       {"GRUP", 6, "Grupo"},
            {"PROF", 6, "Prof."},    {"AULA", 6, "Aula"},        {"NHORAS", 3, "N\xBA~Hor"},
            {"SESI", 8, "Sesiones"}, {"TIPO", 4, "Tipo~Hora"},   {"NCON", 4, "N\xBA~Con"},
            {"ID", 4, "ID", false},  {"PREF", 20, "Pref", false}};
}

using tvtest::Pulsa;

QLineEdit* Editor(QWidget* vista)
{
    for (QLineEdit* e : vista->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

class RejillaSeisMil : public ::testing::Test
{
  protected:
    tvtest::CarpetaTemporal carpeta;
    std::unique_ptr<BaseDatos> db;
    std::unique_ptr<Tabla> t;

    void SetUp() override
    {
        db = std::make_unique<BaseDatos>("Rejilla", carpeta.Ruta());
        {
            Tabla c("Rejilla", "asig");
            c.DefCampos() = tvtest::CamposAsig();
            c.DefIndices() = {{"N", "", IxNinguna}, {"ASIG", "", IxNinguna}};
            c.CreaTabla();
        }
        t = std::make_unique<Tabla>("Rejilla", "asig");
        t->FijaIndice("N");
        t->Abre();
        t->DesactivaControles();
        for (int i = 0; i < Filas; ++i) {
            t->Anade();
            (*t)("N").FijaEntero(i + 1);
            (*t)("ID").FijaEntero(i);
            (*t)("ASIG").FijaTexto(Abrev(i));
            (*t)("GRUP").FijaTexto("1" + std::string(1, static_cast<char>('A' + i % 6)));
            (*t)("PROF").FijaTexto("P" + std::to_string(i % 400));
            (*t)("AULA").FijaTexto("A" + std::to_string(i % 40));
            (*t)("NHORAS").FijaTexto(std::to_string(1 + i % 4));
            (*t)("SESI").FijaTexto(std::string(static_cast<size_t>(1 + i % 4), '1'));
            if (i % 7 == 0) (*t)("NCON").FijaTexto("00" + std::to_string(1 + i % 9));
            t->Publica();
        }
        t->ActivaControles();
        t->Primero();
    }
};

} // namespace

// Reads of the n-th shown row leave the cursor alone and follow filter,
// range and an open insert.
TEST_F(RejillaSeisMil, LecturaPorFilaNoMueveElCursor)
{
    Tabla& a = *t;
    const int asig = a.Archivo()->IndiceCampo("ASIG");
    a.MueveDe(10);
    EXPECT_EQ(a.FilasVisibles(), Filas);
    EXPECT_EQ(a.FilaVisibleActual(), 10);
    EXPECT_EQ(a.TextoEnFila(5999, asig), Abrev(5999));
    EXPECT_EQ(a.TextoEnFila(6000, asig), "");
    EXPECT_EQ(a.FilaVisibleActual(), 10);
    a.Inserta();
    EXPECT_EQ(a.FilasVisibles(), Filas + 1);
    EXPECT_EQ(a.FilaVisibleActual(), 10);
    EXPECT_EQ(a.TextoEnFila(10, asig), "") << "the new row";
    EXPECT_EQ(a.TextoEnFila(11, asig), Abrev(10));
    EXPECT_EQ(a.RegistroEnFila(10), -1);
    a.Cancela();
    a.FijaFiltro(Filtro("GRUP", "1B"));
    a.FijaFiltrada(true);
    EXPECT_EQ(a.FilasVisibles(), Filas / 6);
    EXPECT_EQ(a.TextoEnFila(0, asig), Abrev(1));
    a.Edita();
    a("ASIG").FijaTexto("ZZZ");
    EXPECT_EQ(a.TextoEnFila(a.FilaVisibleActual(), asig), "ZZZ") << "the unposted edit";
    a.Cancela();
}

// A 6000-row table in a grid: the view reads only what it shows, scrolling
// leaves the table's current record in place, a typed cell fires the change
// event and is posted; a capture is written for a person to look at.
TEST_F(RejillaSeisMil, LaRejillaLeeSoloLoVisibleYEditaPorLaTabla)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    RejillaTabla vista;
    vista.resize(760, 520);
    auto* horas = new DelegadoTexto(&vista);
    horas->FijaFiltroTeclas(ComillaAMedio);
    vista.setItemDelegateForColumn(modelo.ColumnaDeCampo("NHORAS"), horas);
    vista.setItemDelegateForColumn(modelo.ColumnaDeCampo("TIPO"), new DelegadoUnCaracter(&vista));
    vista.FijaModelo(&modelo);
    vista.show();
    QApplication::processEvents();

    EXPECT_EQ(modelo.rowCount(), Filas);
    EXPECT_EQ(modelo.columnCount(), 9) << "ID and PREF hidden";
    EXPECT_EQ(modelo.headerData(5, Qt::Horizontal).toString(), QStringLiteral("N\u00BA\nHor"));
    const long long trasPintar = modelo.LecturasCeldas();
    EXPECT_GT(trasPintar, 0);
    EXPECT_LT(trasPintar, 2000) << "only the rows in sight are read";

    // The cursor on row 100; the view follows it.
    t->MueveDe(100);
    QApplication::processEvents();
    EXPECT_EQ(vista.currentIndex().row(), 100);

    // Scrolling to the end reads the rows that come into sight and nothing moves the cursor.
    const long long antes = modelo.LecturasCeldas();
    vista.verticalScrollBar()->setValue(vista.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(t->NumSecuencia(), 101);
    EXPECT_EQ((*t)("N").ComoEntero(), 101);
    EXPECT_LT(modelo.LecturasCeldas() - antes, 2000);

    // Typing into a cell of the last row: the cursor goes there, the field
    // changes (the change event names it), the row is posted.
    std::vector<std::string> cambios;
    int publicados = 0;
    t->AlCambiarDatos = [&](Tabla&, Campo* c) {
        if (c) cambios.push_back(c->Nombre());
    };
    t->DespuesDePublicar = [&](Tabla&) { ++publicados; };
    const QModelIndex celda = modelo.index(Filas - 1, modelo.ColumnaDeCampo("ASIG"));
    vista.setCurrentIndex(celda);
    EXPECT_EQ(t->NumSecuencia(), Filas);
    Pulsa(vista.viewport(), Qt::Key_Q, QStringLiteral("Q"));
    QLineEdit* e = Editor(&vista);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QStringLiteral("Q"));
    EXPECT_EQ(e->maxLength(), 4) << "what the field holds";
    e->setText(QStringLiteral("QUIM"));
    Pulsa(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(publicados, 1);
    ASSERT_FALSE(cambios.empty());
    EXPECT_EQ(cambios.front(), "ASIG");
    EXPECT_EQ(t->Estado(), EstadoTabla::Navegando);
    EXPECT_EQ((*t)("ASIG").ComoTexto(), "QUIM");
    EXPECT_EQ(modelo.data(celda).toString(), QStringLiteral("QUIM"));

    // The hours editor stores a typed double quote as the half sign.
    const QModelIndex hora = modelo.index(Filas - 2, modelo.ColumnaDeCampo("NHORAS"));
    vista.setCurrentIndex(hora);
    Pulsa(vista.viewport(), Qt::Key_3, QStringLiteral("3"));
    e = Editor(&vista);
    ASSERT_NE(e, nullptr);
    Pulsa(e, Qt::Key_QuoteDbl, QStringLiteral("\""));
    EXPECT_EQ(e->text(), QStringLiteral("3\u00BD"));
    Pulsa(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ((*t)("NHORAS").ComoTexto(), "3\xBD");
    EXPECT_EQ(t->NumSecuencia(), Filas - 1);

    // The capture, for a person to look at.
    const QString dir = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(dir);
    EXPECT_TRUE(vista.grab().save(dir + QStringLiteral("/rejilla-6000.png")));
    t->AlCambiarDatos = nullptr;
    t->DespuesDePublicar = nullptr;
}

// While the table's controls are held the grid hears nothing; the last
// ActivaControles brings one refresh with the new rows.
TEST_F(RejillaSeisMil, ControlesDesactivadosRetienenLaRejilla)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    int reinicios = 0, llegadas = 0;
    QObject::connect(&modelo, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    QObject::connect(&modelo, &QAbstractItemModel::rowsInserted, [&] { ++llegadas; });
    t->DesactivaControles();
    for (int i = 0; i < 3; ++i) {
        t->Anade();
        (*t)("N").FijaEntero(Filas + 1 + i);
        t->Publica();
    }
    EXPECT_EQ(modelo.rowCount(), Filas);
    EXPECT_EQ(llegadas, 0);
    t->ActivaControles();
    EXPECT_EQ(modelo.rowCount(), Filas + 3);
    // One refresh: the three rows come together, and the view is never reset.
    EXPECT_EQ(llegadas, 1);
    EXPECT_EQ(reinicios, 0);

    // An open insert shows as a row at its place.
    t->Primero();
    t->Inserta();
    EXPECT_EQ(modelo.rowCount(), Filas + 4);
    EXPECT_EQ(modelo.FilaActual(), 0);
    t->Cancela();
    EXPECT_EQ(modelo.rowCount(), Filas + 3);
}

// A handler's silent abort cancels the cell edit quietly; a table error is shown.
TEST_F(RejillaSeisMil, UnAbortoCancelaLaEdicion)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    t->AntesDePublicar = [](Tabla&) { Aborta(); };
    Contestador caja;
    EXPECT_FALSE(modelo.setData(modelo.index(3, modelo.ColumnaDeCampo("ASIG")), QStringLiteral("XX")));
    EXPECT_EQ(t->Estado(), EstadoTabla::Navegando);
    EXPECT_EQ((*t)("ASIG").ComoTexto(), Abrev(3));
    EXPECT_TRUE(caja.Cajas().empty());
    t->AntesDePublicar = nullptr;
    // A text in a numeric field is a table error.
    EXPECT_FALSE(modelo.setData(modelo.index(3, modelo.ColumnaDeCampo("N")), QStringLiteral("abc")));
    EXPECT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(t->Estado(), EstadoTabla::Navegando);
}

// A value a field cannot take is said naming the column the user sees, by its
// title as the grid shows it (its lines joined, translated or not), never by
// the field's name; a field no column shows keeps its name.
TEST_F(RejillaSeisMil, UnValorRechazadoNombraLaColumnaPorSuTitulo)
{
    ModeloTabla modelo(
        *t, {{"N", 4, "N\xBA~orden"}, {"N2", 4, ""}, {"ASIG", 6, "Asig."}, {"ID", 4, "Id", false}});
    const struct
    {
        const char* campo;
        const char* tecleado;
        std::function<void()> prepara;
        const char* mensaje;
    } casos[] = {
        {"N", "LEN", {}, "'LEN' no es un valor num\xE9rico v\xE1lido para la columna N\xBA orden"},
        {"N", "99999", {}, "'99999' est\xE1 fuera de rango para la columna N\xBA orden"},
        {"N", "LEN", [&] { modelo.FijaTitulo("N", "Orden"); },
         "'LEN' no es un valor num\xE9rico v\xE1lido para la columna Orden"},
        {"N2", "x", {}, "'x' no es un valor num\xE9rico v\xE1lido para la columna N2"},
        // A rule run by the post refuses another field: its own column, or
        // its name when no column shows it.
        {"ASIG", "MAT", [&] { t->AntesDePublicar = [](Tabla& a) { a("N2").FijaTexto("MAT"); }; },
         "'MAT' no es un valor num\xE9rico v\xE1lido para la columna N2"},
        {"ASIG", "MAT", [&] { t->AntesDePublicar = [](Tabla& a) { a("ID").FijaTexto("MAT"); }; },
         "'MAT' no es un valor num\xE9rico v\xE1lido para el campo ID"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        if (c.prepara) c.prepara();
        Contestador caja;
        EXPECT_FALSE(
            modelo.setData(modelo.index(3, modelo.ColumnaDeCampo(c.campo)), QString::fromLatin1(c.tecleado)));
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_EQ(caja.Cajas()[0].texto, c.mensaje);
        EXPECT_EQ(t->Estado(), EstadoTabla::Navegando);
        EXPECT_EQ((*t)("ASIG").ComoTexto(), Abrev(3));
        t->AntesDePublicar = nullptr;
    }
}

// Column changes: hiding and showing a field, titles.
TEST_F(RejillaSeisMil, ColumnasVisiblesYTitulos)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    EXPECT_GT(modelo.LineasTitulos(), 1); // some visible title has a second line
    EXPECT_EQ(modelo.ColumnaDeCampo("ID"), -1);
    EXPECT_TRUE(modelo.FijaVisible("ncon", false));
    EXPECT_EQ(modelo.columnCount(), 8);
    EXPECT_EQ(modelo.ColumnaDeCampo("NCON"), -1);
    EXPECT_TRUE(modelo.FijaVisible("ID", true));
    EXPECT_EQ(modelo.ColumnaDeCampo("ID"), 8);
    EXPECT_TRUE(modelo.FijaTitulo("ASIG", "Asignatura"));
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Asignatura"));
    EXPECT_FALSE(modelo.FijaVisible("NADA", true));
    EXPECT_EQ(modelo.data(modelo.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
}

// A column reads its own field after the table is opened again on a file
// whose fields stand in another order.
TEST_F(RejillaSeisMil, ColumnaSigueASuCampoAlReabrir)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    const int asig = modelo.ColumnaDeCampo("ASIG");
    EXPECT_EQ(modelo.data(modelo.index(2, asig)).toString(), QString::fromStdString(Abrev(2)));
    t->Cierra();
    {
        Tabla c("Rejilla", "asig");
        std::vector<DefCampo> campos = tvtest::CamposAsig();
        std::reverse(campos.begin(), campos.end());
        c.DefCampos() = campos;
        c.DefIndices() = {{"N", "", IxNinguna}, {"ASIG", "", IxNinguna}};
        c.CreaTabla();
    }
    t->Abre();
    t->Anade();
    (*t)("ASIG").FijaTexto("NUE1");
    (*t)("PROF").FijaTexto("P9");
    t->Publica();
    modelo.Recarga();
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.data(modelo.index(0, asig)).toString(), QStringLiteral("NUE1"));
    EXPECT_EQ(modelo.data(modelo.index(0, modelo.ColumnaDeCampo("PROF"))).toString(), QStringLiteral("P9"));
}

// The delegates: a lookup over a list table (its cursor stays), a combo of
// fixed items, a check box.
TEST_F(RejillaSeisMil, Delegados)
{
    Tabla lista("Rejilla", "asig");
    lista.FijaIndice("ASIG");
    lista.FijaFiltro(Filtro("GRUP", "1C"));
    lista.FijaFiltrada(true);
    lista.Abre();
    lista.MueveDe(5);
    ModeloTabla modelo(*t, ColumnasAsig());
    RejillaTabla vista;
    vista.FijaModelo(&modelo);
    DelegadoBusqueda busqueda(lista, "ASIG", "PROF");
    QStyleOptionViewItem o;
    const QModelIndex celda = modelo.index(0, modelo.ColumnaDeCampo("ASIG"));
    std::unique_ptr<QWidget> w(busqueda.createEditor(vista.viewport(), o, celda));
    auto* combo = qobject_cast<QComboBox*>(w.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), Filas / 6);
    EXPECT_EQ(lista.NumSecuencia(), 6) << "the list's cursor stays";
    EXPECT_TRUE(
        combo->itemText(0).startsWith(combo->itemData(0, Qt::UserRole).toString() + QStringLiteral("  P")));
    combo->setCurrentIndex(2);
    const QString elegido = combo->itemData(2, Qt::UserRole).toString();
    busqueda.setModelData(combo, &modelo, celda);
    EXPECT_EQ(modelo.data(celda).toString(), elegido);

    DelegadoCombo tipos({QString(), QStringLiteral("G"), QStringLiteral("B")}, false);
    const QModelIndex tipo = modelo.index(1, modelo.ColumnaDeCampo("TIPO"));
    std::unique_ptr<QWidget> w2(tipos.createEditor(vista.viewport(), o, tipo));
    auto* c2 = qobject_cast<QComboBox*>(w2.get());
    ASSERT_NE(c2, nullptr);
    c2->setCurrentIndex(2);
    tipos.setModelData(c2, &modelo, tipo);
    EXPECT_EQ(modelo.data(tipo).toString(), QStringLiteral("B"));

    // A masked edit: the mask shapes what is typed, its trailing blanks are no value.
    DelegadoTexto mascara;
    mascara.FijaMascara(QStringLiteral("999"));
    const QModelIndex ncon = modelo.index(2, modelo.ColumnaDeCampo("NCON"));
    std::unique_ptr<QWidget> w3(mascara.createEditor(vista.viewport(), o, ncon));
    auto* e3 = qobject_cast<QLineEdit*>(w3.get());
    ASSERT_NE(e3, nullptr);
    EXPECT_EQ(e3->maxLength(), 3);
    e3->setText(QStringLiteral("7"));
    mascara.setModelData(e3, &modelo, ncon);
    EXPECT_EQ(modelo.data(ncon).toString(), QStringLiteral("7"));

    // The one-character edit.
    DelegadoUnCaracter uno;
    std::unique_ptr<QWidget> w4(uno.createEditor(vista.viewport(), o, tipo));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w4.get())->maxLength(), 1);

    DelegadoCasilla casilla(QStringLiteral("G"), QString());
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    EXPECT_FALSE(casilla.Marcada(tipo));
    EXPECT_TRUE(casilla.editorEvent(&clic, &modelo, o, tipo));
    EXPECT_EQ(modelo.data(tipo).toString(), QStringLiteral("G"));
    EXPECT_TRUE(casilla.Marcada(tipo));
    EXPECT_TRUE(casilla.editorEvent(&clic, &modelo, o, tipo));
    EXPECT_EQ(modelo.data(tipo).toString(), QString());
}

// What the organiser's editing grids add: a title with a tag orders the
// table and turns red (one without keeps the order), the first column stays
// put, Enter walks the cells, Ctrl+Del deletes after the confirmation, and
// the pop-up menu's shortcuts live in the grid.
TEST_F(RejillaSeisMil, TitulosQueOrdenanColumnaFijaYTeclas)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    RejillaTabla vista;
    vista.resize(500, 300);
    vista.FijaModelo(&modelo);
    vista.FijaOrdenPorTitulo(true);
    vista.FijaPrimeraColumnaFija(true);
    vista.FijaEnterSiguiente(true);
    vista.FijaBorrarConTecla(true);
    vista.show();
    auto color = [&](const char* campo) {
        return modelo.headerData(modelo.ColumnaDeCampo(campo), Qt::Horizontal, Qt::ForegroundRole)
            .value<QColor>();
    };
    EXPECT_EQ(QColor(Qt::red), color("N"));
    EXPECT_EQ(QColor(Qt::black), color("ASIG"));
    emit vista.horizontalHeader()->sectionClicked(modelo.ColumnaDeCampo("ASIG"));
    EXPECT_EQ("ASIG", t->Indice());
    EXPECT_EQ(QColor(Qt::red), color("ASIG"));
    EXPECT_EQ(QColor(Qt::black), color("N"));
    emit vista.horizontalHeader()->sectionClicked(modelo.ColumnaDeCampo("PROF")); // no tag
    EXPECT_EQ("ASIG", t->Indice());
    emit vista.horizontalHeader()->sectionClicked(modelo.ColumnaDeCampo("N"));
    EXPECT_EQ("N", t->Indice());

    // The fixed column: a view of the first column over the grid's own.
    auto* fija = vista.findChild<QTableView*>();
    ASSERT_NE(nullptr, fija);
    EXPECT_FALSE(fija->isColumnHidden(0));
    EXPECT_TRUE(fija->isColumnHidden(1));
    EXPECT_EQ(vista.columnWidth(0), fija->columnWidth(0));
    vista.horizontalScrollBar()->setValue(vista.horizontalScrollBar()->maximum());
    EXPECT_EQ(vista.verticalHeader()->width() + vista.frameWidth(), fija->x());

    vista.setCurrentIndex(modelo.index(0, 1));
    Pulsa(&vista, Qt::Key_Return);
    EXPECT_EQ(modelo.index(0, 2), vista.currentIndex());
    vista.setCurrentIndex(modelo.index(0, modelo.columnCount() - 1));
    Pulsa(&vista, Qt::Key_Return);
    EXPECT_EQ(modelo.index(1, 1), vista.currentIndex());

    // Rows coming and going keep the cell at the fixed column's side in sight.
    vista.horizontalScrollBar()->setValue(0);
    vista.setCurrentIndex(modelo.index(0, 1));
    t->Primero();
    t->Inserta();
    QApplication::processEvents();
    EXPECT_EQ(0, vista.horizontalScrollBar()->value());
    EXPECT_EQ(modelo.index(0, 1), vista.currentIndex());
    t->Cancela();
    QApplication::processEvents();
    EXPECT_EQ(0, vista.horizontalScrollBar()->value());

    // Enter in an editor writes the cell and goes on to the next one.
    vista.setCurrentIndex(modelo.index(2, 1));
    vista.edit(vista.currentIndex());
    QLineEdit* e = Editor(&vista);
    ASSERT_NE(nullptr, e);
    e->setText(QStringLiteral("QQQ"));
    Pulsa(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(modelo.index(2, 2), vista.currentIndex());
    EXPECT_EQ(QStringLiteral("QQQ"), modelo.index(2, 1).data().toString());

    // A command on the table writes the cell being typed first.
    vista.edit(modelo.index(3, 1));
    ASSERT_NE(nullptr, Editor(&vista));
    Editor(&vista)->setText(QStringLiteral("RRR"));
    vista.TerminaEdicion();
    EXPECT_EQ(nullptr, Editor(&vista));
    EXPECT_EQ(QStringLiteral("RRR"), modelo.index(3, 1).data().toString());

    Contestador cajas(Respuesta::Cancelar);
    auto ctrlSupr = [&] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(&vista, &e);
    };
    ctrlSupr();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Borrar registro?", cajas.Cajas()[0].texto);
    EXPECT_EQ(Filas, t->NumRegistros());
    cajas.Encola(Respuesta::Aceptar);
    ctrlSupr();
    EXPECT_EQ(Filas - 1, t->NumRegistros());

    QMenu menu;
    QAction* a = menu.addAction(QStringLiteral("&Insertar l\u00EDnea"));
    vista.FijaMenu(&menu);
    EXPECT_TRUE(vista.actions().contains(a));
    EXPECT_EQ(Qt::CustomContextMenu, vista.contextMenuPolicy());
    vista.FijaMenu(nullptr);
    EXPECT_FALSE(vista.actions().contains(a));
}

namespace {

// A row that moves in the order when its cell is written, rows that come and
// go around it: the current cell and an open editor stay on their record,
// and Tab and Return go on from the cell typed in. The view is never reset.
TEST_F(RejillaSeisMil, LaCeldaYSuEditorSiguenASuRegistro)
{
    t->FijaIndice("ASIG");
    ModeloTabla modelo(*t, ColumnasAsig());
    RejillaTabla vista;
    vista.resize(500, 300);
    vista.FijaModelo(&modelo);
    vista.FijaEnterSiguiente(true);
    vista.show();
    int reinicios = 0;
    QObject::connect(&modelo, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    const int asig = modelo.ColumnaDeCampo("ASIG"), grup = modelo.ColumnaDeCampo("GRUP");
    auto registro = [&] { return t->RegistroEnFila(vista.currentIndex().row()); };

    // "ZZZ" sorts last: Tab goes on to the group of the same line, at the end.
    vista.setCurrentIndex(modelo.index(3, asig));
    const int64_t movido = registro();
    vista.edit(vista.currentIndex());
    QLineEdit* e = Editor(&vista);
    ASSERT_NE(nullptr, e);
    e->setText(QStringLiteral("ZZZ"));
    Pulsa(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(movido, registro());
    EXPECT_EQ(grup, vista.currentIndex().column());
    EXPECT_EQ(Filas - 1, vista.currentIndex().row());
    EXPECT_EQ(modelo.FilaActual(), vista.currentIndex().row());

    // A row the program adds and one it takes away while the user types
    // elsewhere: the editor keeps its line and its text.
    vista.setCurrentIndex(modelo.index(10, grup));
    const int64_t tecleado = registro();
    vista.edit(vista.currentIndex());
    e = Editor(&vista);
    ASSERT_NE(nullptr, e);
    e->selectAll();
    tvtest::Escribe(e, QStringLiteral("G9"));
    {
        Tabla otra("Rejilla", "asig");
        otra.Abre();
        otra.Anade();
        otra("ASIG").FijaTexto("AAA");
        otra("N").FijaEntero(Filas + 1);
        otra.Publica();
    }
    t->Refresca();
    QApplication::processEvents();
    ASSERT_EQ(e, Editor(&vista)) << "the editor stays open";
    EXPECT_EQ(QStringLiteral("G9"), e->text());
    Pulsa(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(tecleado, registro()) << "Return goes on along the line typed in";
    const int fila = vista.currentIndex().row();
    EXPECT_EQ(QStringLiteral("G9"), modelo.index(fila, grup).data().toString());
    EXPECT_EQ(0, reinicios);
}

// A row opened where writing it puts it, after the new-record rules wrote
// their defaults at the place an insert first takes: the grid has it where
// the table shows it, and what stands on it there (the current cell, an open
// editor) stays on it once it is written. The grid once kept it at its first
// place and moved the row below into the cell being typed.
TEST_F(RejillaSeisMil, LaFilaAbiertaEnSuSitioEstaDondeLaTablaLaMuestra)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    RejillaTabla vista;
    vista.resize(500, 300);
    vista.FijaModelo(&modelo);
    vista.show();
    t->AlNuevoRegistro = [](Tabla& x) {
        x("ASIG").FijaTexto(".");
        x("N").FijaEntero(Filas + 1);
    };
    const int grup = modelo.ColumnaDeCampo("GRUP");
    vista.setCurrentIndex(modelo.index(10, grup));
    QApplication::processEvents();
    const int64_t encima = t->RegistroEnFila(10), debajo = t->RegistroEnFila(11);
    const std::string n = (*t)("N").ComoTexto();
    t->InsertaEnSuSitio([&n](Tabla& x) { x("N").FijaTexto(n); });
    QApplication::processEvents();
    ASSERT_EQ(modelo.rowCount(), Filas + 1);
    EXPECT_EQ(modelo.FilaActual(), 11);
    EXPECT_EQ(vista.currentIndex().row(), 11);
    const QPersistentModelIndex nueva(modelo.index(11, grup)), siguiente(modelo.index(12, grup));
    (*t)("GRUP").FijaTexto("G9");
    t->Publica();
    QApplication::processEvents();
    EXPECT_EQ(t->RegistroEnFila(10), encima);
    EXPECT_EQ(t->RegistroEnFila(12), debajo);
    EXPECT_EQ(nueva.row(), 11) << "the new row";
    EXPECT_EQ(siguiente.row(), 12) << "the row below it";
    EXPECT_EQ(QStringLiteral("G9"), nueva.data().toString());
}

// A press and release of the left button at the middle of a widget.
void Clic(QWidget* w)
{
    const QPointF p = QRectF(w->rect()).center();
    QMouseEvent baja(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &baja);
    QMouseEvent sube(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &sube);
    QApplication::processEvents();
}

// A click on another control of the grid's window writes the cell being
// typed before the control acts, though the control takes no focus (a tool
// button that filters the row out of the grid lost the value); a press in
// the cell itself leaves it open.
TEST_F(RejillaSeisMil, UnClicEnOtroControlEscribeAntesLaCeldaAbierta)
{
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    ModeloTabla modelo(*t, ColumnasAsig());
    auto* vista = new RejillaTabla(&ventana);
    vista->FijaModelo(&modelo);
    auto* filtra = new QToolButton(&ventana);
    filtra->setText(QStringLiteral("1B"));
    QObject::connect(filtra, &QToolButton::clicked, [this] {
        t->FijaFiltro(Filtro("GRUP", "1B"));
        t->FijaFiltrada(true);
    });
    capa->addWidget(vista);
    capa->addWidget(filtra);
    ventana.resize(500, 400);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    const int horas = modelo.ColumnaDeCampo("NHORAS");
    const int64_t tecleado = t->RegistroEnFila(0); // a group "1A" line
    vista->setFocus();
    vista->setCurrentIndex(modelo.index(0, horas));
    vista->edit(vista->currentIndex());
    QLineEdit* e = Editor(vista);
    ASSERT_NE(nullptr, e);
    e->selectAll();
    tvtest::Escribe(e, QStringLiteral("4"));
    Clic(e);
    EXPECT_EQ(e, vista->indexWidget(modelo.index(0, horas))) << "a click in the cell leaves it open";
    Clic(filtra);
    EXPECT_EQ(nullptr, vista->indexWidget(modelo.index(0, horas)));
    EXPECT_EQ(Filas / 6, t->NumRegistros()) << "the button acted";
    t->FijaFiltrada(false);
    t->IrAMarcador(Marcador{tecleado});
    EXPECT_EQ("4", (*t)("NHORAS").ComoTexto()) << "the value typed reached its line first";
}

// Tab past the last cell of the last row, typed over or not, and Shift+Tab
// before the first cell of the first row stay there: the view would go round
// to the other end, and the next key typed would land on another row.
TEST_F(RejillaSeisMil, TabNoDaLaVueltaALaRejilla)
{
    ModeloTabla modelo(*t, ColumnasAsig());
    RejillaTabla vista;
    vista.resize(500, 300);
    vista.FijaModelo(&modelo);
    vista.show();
    QApplication::setActiveWindow(&vista);
    vista.setFocus();
    const QModelIndex ultima = modelo.index(Filas - 1, modelo.columnCount() - 1),
                      primera = modelo.index(0, 0);
    auto celda = [](const QModelIndex& i) { return std::pair{i.row(), i.column()}; };
    for (const auto& [borde, tecla] : {std::pair{ultima, Qt::Key_Tab}, std::pair{primera, Qt::Key_Backtab}}) {
        vista.setCurrentIndex(borde);
        Pulsa(&vista, tecla);
        EXPECT_EQ(celda(borde), celda(vista.currentIndex()));
        EXPECT_TRUE(vista.hasFocus());
    }
    vista.setCurrentIndex(ultima);
    vista.edit(ultima);
    QLineEdit* e = Editor(&vista);
    ASSERT_NE(nullptr, e);
    e->selectAll();
    tvtest::Escribe(e, QStringLiteral("9"));
    Pulsa(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(celda(ultima), celda(vista.currentIndex()));
    EXPECT_EQ(QStringLiteral("9"), ultima.data().toString());
    // Elsewhere Tab goes on as ever, to the next row's first cell at the end of a row.
    vista.setCurrentIndex(modelo.index(0, modelo.columnCount() - 1));
    Pulsa(&vista, Qt::Key_Tab);
    EXPECT_EQ(std::pair(1, 0), celda(vista.currentIndex()));
}

} // namespace
