// The lookup editors of the grids, driven by the keys a user types into a
// grid over a table object (offscreen).
#include "common/CarpetaTemporal.h"
#include "common/TablaAsig.h"
#include "common/Teclas.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace plat;
using tvtest::Escribe;
using tvtest::Pulsa;

namespace {

// Builds a small database in a temporary folder and checks how a lookup cell takes typed text. The
// fixture leaves three tables open: two lists of abbreviations with their names, and a table of
// lines whose ASIG and GRUP cells are edited through those lists. The test puts a grid model over
// the lines, opens an editor by key, F2 or double click, types and presses Return. Each result is
// then read twice, from the model and from the table itself. The cases share the same rows, so
// they depend on running in order.
class Busquedas : public ::testing::Test
{
  protected:
    // Members are destroyed in reverse order, so the tables go first, then the database, and the
    // folder last.
    tvtest::CarpetaTemporal carpeta;
    std::unique_ptr<BaseDatos> db;
    std::unique_ptr<Tabla> lineas, grupos, asignaturas;

    void SetUp() override
    {
        db = std::make_unique<BaseDatos>("Busquedas", carpeta.Ruta());
        {
            // The inner scope ends the creating object before another one opens the same table.
            Tabla c("Busquedas", "asig");
            c.DefCampos() = tvtest::CamposAsig();
            c.DefIndices() = {{"N", "", IxNinguna}};
            c.CreaTabla();
        }
        for (const char* nombre : {"grup", "nomasg"}) {
            Tabla c("Busquedas", nombre);
            c.DefCampos() = {{"ABREV", TipoCampo::Caracter, 4}, {"NOMBRE", TipoCampo::Caracter, 20}};
            c.CreaTabla();
        }
        grupos = Lista("grup", {{"1AGP", "Primero A"}, {"1B", "Primero B"}});
        asignaturas = Lista("nomasg", {{"LEN", "Lengua"}, {"MAT", "Matematicas"}});
        lineas = std::make_unique<Tabla>("Busquedas", "asig");
        lineas->FijaIndice("N");
        lineas->Abre();
        // A line as stored, and a new line as the frame starts it.
        const char* filas[][2] = {{"MAT", "1AGP"}, {".", "."}};
        // N counts 1, 2 and is the index in use, so grid row 0 is the stored line and row 1 the
        // new one.
        int n = 0;
        for (auto [asig, grup] : filas) {
            lineas->Anade();
            (*lineas)("N").FijaEntero(++n);
            (*lineas)("ASIG").FijaTexto(asig);
            (*lineas)("GRUP").FijaTexto(grup);
            lineas->Publica();
        }
        lineas->Primero();
    }

    // The table comes back open, owned by the caller, with its cursor on the last row added.
    std::unique_ptr<Tabla> Lista(const char* nombre, std::vector<std::pair<const char*, const char*>> filas)
    {
        auto t = std::make_unique<Tabla>("Busquedas", nombre);
        t->Abre();
        for (auto [abrev, texto] : filas) {
            t->Anade();
            (*t)("ABREV").FijaTexto(abrev);
            (*t)("NOMBRE").FijaTexto(texto);
            t->Publica();
        }
        return t;
    }
};

} // namespace

// Typing over a lookup cell replaces its text, as over any grid cell; F2 and
// a double click open it to be edited at its end.
TEST_F(Busquedas, TeclearSobreUnaCeldaReemplazaSuTexto)
{
    ModeloTabla modelo(*lineas, {{"N", 4, "N"}, {"ASIG", 6, "Asig."}, {"GRUP", 6, "Grupo"}});
    RejillaTabla vista;
    vista.resize(500, 300);
    vista.FijaModelo(&modelo);
    // The view does not take ownership of a column's delegate; passing it as parent is what frees
    // it.
    vista.setItemDelegateForColumn(1, new DelegadoBusqueda(*asignaturas, "ABREV", "NOMBRE", &vista));
    vista.setItemDelegateForColumn(2, new DelegadoBusqueda(*grupos, "ABREV", "NOMBRE", &vista));
    vista.show();
    QApplication::processEvents();

    enum class Apertura { Tecla, F2, DobleClic };
    struct Caso
    {
        const char* nombre;
        int fila, columna;
        Apertura apertura;
        QString teclas;
        QString queda;
    };
    // Row 0's group goes 1AGP, 1B, 1BC and back to 1AGP, each case starting from the text the one
    // before left. 1BC is not in the list, so the editor must also accept free text.
    const Caso casos[] = {
        {"a group over another", 0, 2, Apertura::Tecla, QStringLiteral("1B"), QStringLiteral("1B")},
        {"a subject over a new line's dot", 1, 1, Apertura::Tecla, QStringLiteral("LEN"),
         QStringLiteral("LEN")},
        {"F2 adds to the end", 0, 2, Apertura::F2, QStringLiteral("C"), QStringLiteral("1BC")},
        {"a double click adds to the end", 1, 2, Apertura::DobleClic, QStringLiteral("2"),
         QStringLiteral(".2")},
        {"a key after those edits replaces again", 0, 2, Apertura::Tecla, QStringLiteral("1AGP"),
         QStringLiteral("1AGP")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QModelIndex celda = modelo.index(c.fila, c.columna);
        vista.setCurrentIndex(celda);
        vista.setFocus();
        QComboBox* combo = nullptr;
        QString escribir = c.teclas;
        if (c.apertura == Apertura::Tecla) {
            // The first key reaches the grid and opens the editor with it.
            Escribe(&vista, escribir.left(1));
            // With "1B" the grid has had the "1", and only "B" is left for the editor.
            escribir.remove(0, 1);
        } else if (c.apertura == Apertura::F2) {
            Pulsa(&vista, Qt::Key_F2);
        } else {
            const QPoint p = vista.visualRect(celda).center();
            // A double click arrives as press, release, double click, release; a release reports
            // no button still down.
            for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                QMouseEvent e(tipo, QPointF(p), vista.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                              tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
                QApplication::sendEvent(vista.viewport(), &e);
            }
        }
        combo = vista.findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        Escribe(combo, escribir);
        Pulsa(combo, Qt::Key_Return);
        QApplication::processEvents();
        // processEvents alone may leave deleteLater objects alive, and the next findChild could
        // then return the old editor.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(vista.findChild<QComboBox*>(), nullptr) << "the editor closed";
        EXPECT_EQ(modelo.data(celda).toString(), c.queda);
        // Going to the first row and down c.fila rows reaches the edited record, as the table and
        // grid share one order.
        lineas->Primero();
        lineas->MueveDe(c.fila);
        EXPECT_EQ(QString::fromStdString((*lineas)(c.columna == 1 ? "ASIG" : "GRUP").ComoTexto()), c.queda)
            << "posted to the table";
    }
}
