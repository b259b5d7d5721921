// The subject-line table of a school at full capacity in a grid over the
// data module's table object: the view reads only what it shows, scrolling
// keeps the current record, and a cell edit fires the table's change event,
// is posted and reaches the model through the read-record transfer.
#include "common/Compilacion.h"
#include "common/EscuelaCompleta.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Transferencia.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace entrada;
using namespace modelo;

using tvtest::ConModulo;

namespace {

// The subject-line grid's columns as the data module declares them.
std::vector<plat::ColumnaRejilla> ColumnasTablaAsig()
{
    return {{"N", 4, ""},
            {"ASIG", 6, "Asig."},
            {"GRUP", 6, "Grupo"},
            {"PROF", 6, "Prof."},
            {"AULA", 6, "Aula"},
            {"ACTIV", 4, "Activ."},
            {"EDIFICIO", 1, "Edif"},
            {"NALUM", 4, "N\xBA~Alum"},
            {"NHORAS", 3, "N\xBA~Hor"},
            {"SESI", 8, "Sesiones"},
            {"TIPO", 4, "Tipo~Hora"},
            {"NCON", 4, "N\xBA~Con"},
            {"SESICON", 8, "Sesiones~Con"},
            {"NCONFLEX", 3, "N\xBA~CFlex"},
            {"NIVELCON", 4, "Nivel~CFlex"},
            {"N2", 4, "", false},
            {"ID", 4, "", false},
            {"PREF", 20, "", false},
            {"PROFN", 4, "", false},
            {"GRUPN", 4, "", false},
            {"AULAN", 4, "", false}};
}

} // namespace

TEST_F(ConModulo, RejillaDeLineasALaCapacidadCompleta)
{
    tvtest::CreaEscuelaCompleta();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeProfes(M());
    EscribeAsig(M());
    plat::Tabla& t = M().TablaAsig;
    t.FijaIndice("N");
    ASSERT_EQ(t.NumRegistros(), MaxLineasAsig);

    // The frame's change handling, as it will be: a posted row goes into its slot.
    int cambios = 0, publicados = 0;
    t.AlCambiarDatos = [&](plat::Tabla&, plat::Campo* c) {
        if (c && !M().SinEventos) ++cambios;
    };
    t.DespuesDePublicar = [&](plat::Tabla& tabla) {
        ++publicados;
        LeeRegistroAsig(tabla, tabla("ID").ComoEntero());
    };

    plat::ModeloTabla modelo(t, ColumnasTablaAsig());
    plat::RejillaTabla vista;
    vista.resize(900, 560);
    M().TablaProfList.Abre();
    auto* profes = new plat::DelegadoBusqueda(M().TablaProfList, "ABREV", "NOMBRE", &vista);
    vista.setItemDelegateForColumn(modelo.ColumnaDeCampo("PROF"), profes);
    auto* horas = new plat::DelegadoTexto(&vista);
    horas->FijaFiltroTeclas(plat::ComillaAMedio);
    vista.setItemDelegateForColumn(modelo.ColumnaDeCampo("NHORAS"), horas);
    vista.FijaModelo(&modelo);
    vista.show();
    QApplication::processEvents();
    EXPECT_EQ(modelo.rowCount(), MaxLineasAsig);
    EXPECT_LT(modelo.LecturasCeldas(), 3000);

    // Scrolling to the middle keeps the current record.
    t.MueveDe(41);
    QApplication::processEvents();
    vista.verticalScrollBar()->setValue(3000);
    QApplication::processEvents();
    EXPECT_EQ(t("N").ComoEntero(), 42);

    // A teacher chosen in the lookup of row 3010: the cursor goes there, the
    // change event fires, the row is posted and the model has the new teacher.
    const int fila = 3009;
    const QModelIndex celda = modelo.index(fila, modelo.ColumnaDeCampo("PROF"));
    vista.setCurrentIndex(celda);
    EXPECT_EQ(t("N").ComoEntero(), fila + 1);
    const int id = t("ID").ComoEntero();
    vista.edit(celda);
    auto* combo = vista.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int elegido = combo->findData(QStringLiteral("P123"), Qt::UserRole);
    ASSERT_GE(elegido, 0);
    combo->setCurrentIndex(elegido);
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo, &intro);
    QApplication::processEvents();
    EXPECT_GE(cambios, 1);
    EXPECT_EQ(publicados, 1);
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_STREQ(Escuela().LineasAsig[id].PROF, "P123");
    EXPECT_EQ(Escuela().LineasAsig[id].IdProf, 123);
    EXPECT_EQ(modelo.data(celda).toString(), QStringLiteral("P123"));

    const QString dir = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(dir);
    EXPECT_TRUE(vista.grab().save(dir + QStringLiteral("/lineas-6000.png")));
    // Under a real X server (xvfb-run, QT_QPA_PLATFORM=xcb) the window can be
    // kept up for a screenshot.
    if (const char* ms = std::getenv("TV_PAUSA_CAPTURA_MS")) {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < std::atoi(ms))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    t.AlCambiarDatos = nullptr;
    t.DespuesDePublicar = nullptr;
}
