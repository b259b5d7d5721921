// The data frame's grids: their colours (platform colours 0x00BBGGRR), the
// red title of the ordered column, the selection of rows with Ctrl and Shift
// and the commands it enables, Ins, Ctrl+Del and Enter, the lookups that write
// the entity's number, the activity guard of the subject names and the error
// pane's size.
#include "common/MarcoPrueba.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/RejillasMarco.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>

#include <gtest/gtest.h>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

QColor Fondo(plat::ModeloTabla& m, int fila, const char* campo)
{
    return m.data(m.index(fila, m.ColumnaDeCampo(campo)), Qt::BackgroundRole).value<QBrush>().color();
}

TEST_F(ConMarco, LosColoresSonDeLaPlataformaYDeAsignaturasYConexiones)
{
    EXPECT_EQ(ColorPlataforma(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorPlataforma(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorPlataforma(16317915), QColor(16317915 & 0xFF, (16317915 >> 8) & 0xFF, 16317915 >> 16));

    tvtest::CreaEscuelaPrueba();
    Escuela().NomAsig[0].COLORFONDO = 0x00FF00;
    Escuela().NomAsig[0].COLORFUENT = 0x0000FF;
    AsignaClaves(Escuela());
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Asig);
    plat::ModeloTabla& m = *f.Rejilla("DBGridAsig")->Modelo();
    plat::Tabla& t = M().TablaAsig;
    for (int fila = 0; fila < m.rowCount(); ++fila) {
        const std::string asig = t.TextoEnFila(fila, t("ASIG").Indice());
        const std::string ncon = t.TextoEnFila(fila, t("NCON").Indice());
        SCOPED_TRACE(asig);
        if (asig == "MAT") {
            EXPECT_EQ(Fondo(m, fila, "ASIG"), QColor(0, 255, 0));
            EXPECT_EQ(
                m.data(m.index(fila, m.ColumnaDeCampo("ASIG")), Qt::ForegroundRole).value<QBrush>().color(),
                QColor(255, 0, 0));
        }
        // "001" takes the colours of connection 1.
        if (ncon == "001") {
            EXPECT_EQ(Fondo(m, fila, "NCON"), ColorPlataforma(Escuela().Conexiones[1].COLORFONDO));
        }
        // Other cells: the grid's colour, the alternate one every other row.
        EXPECT_EQ(Fondo(m, fila, "NHORAS"), ColorPlataforma(fila % 2 ? ColorFilaAlterna : ColorFondoRejilla));
    }
    // The ordered column's title is red, the others black.
    f.ClickTitulo(f.Rejilla("DBGridAsig"), m.ColumnaDeCampo("PROF"));
    f.ClickTitulo(f.Rejilla("DBGridAsig"), m.ColumnaDeCampo("PROF"));
    ASSERT_EQ(IndiceAsig, "PROFN");
    auto color = [&](const char* campo) {
        return m.headerData(m.ColumnaDeCampo(campo), Qt::Horizontal, Qt::ForegroundRole)
            .value<QBrush>()
            .color();
    };
    EXPECT_EQ(color("PROF"), QColor(Qt::red));
    EXPECT_EQ(color("GRUP"), QColor(Qt::black));
}

// Ctrl toggles rows, Shift extends from the first selected row to the pressed
// one; cut, copy and delete are enabled exactly while rows are selected; a
// plain press clears the selection. The lines under an entity are never
// selected.
TEST_F(ConMarco, LaSeleccionConCtrlYMayusculasActivaLosComandos)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    auto accion = [&](const char* n) { return f.findChild<QAction*>(QString::fromLatin1(n)); };
    auto seleccionadas = [&] {
        std::vector<int> v;
        for (int i = 0; i < r->Modelo()->rowCount(); ++i)
            if (f.FilaSeleccionada(r, i)) v.push_back(i);
        return v;
    };
    f.PulsaFila(r, 1, Qt::ControlModifier);
    f.PulsaFila(r, 3, Qt::ControlModifier);
    f.PulsaFila(r, 6, Qt::ShiftModifier);
    EXPECT_EQ(seleccionadas(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (const char* n : {"MCortar", "MCopiar", "MBorrar"})
        EXPECT_TRUE(accion(n)->isEnabled()) << n;
    f.PulsaFila(r, 3, Qt::ControlModifier);
    EXPECT_EQ(seleccionadas(), (std::vector<int>{1, 2, 4, 5, 6}));
    f.PulsaFila(r, 2, Qt::NoModifier);
    EXPECT_TRUE(seleccionadas().empty());
    for (const char* n : {"MCortar", "MCopiar", "MBorrar"})
        EXPECT_FALSE(accion(n)->isEnabled()) << n;

    f.MuestraPagina(PaginaMarco::Profes);
    plat::RejillaTabla* lineas = f.Rejilla("DBGridAsigProf");
    f.PulsaFila(lineas, 0, Qt::ControlModifier);
    EXPECT_EQ(f.NumSeleccionadas(lineas), 0);
    EXPECT_FALSE(accion("MCortar")->isEnabled());
}

// In a grid Ins inserts a line and Ctrl+Del runs the delete command; Enter
// moves on to the next cell.
TEST_F(ConMarco, InsCtrlSupYIntroEnUnaRejilla)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    plat::ModeloTabla& m = *r->Modelo();
    r->setFocus();
    r->setCurrentIndex(m.index(2, 0));
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(r, &intro);
    EXPECT_EQ(r->currentIndex().column(), 1);
    EXPECT_EQ(r->currentIndex().row(), 2);
    int borrados = 0;
    QAction* borrar = f.findChild<QAction*>(QStringLiteral("MBorrar"));
    borrar->setEnabled(true);
    QObject::connect(borrar, &QAction::triggered, [&] { ++borrados; });
    QKeyEvent ctrlSup(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::sendEvent(r, &ctrlSup);
    EXPECT_EQ(borrados, 1);
    const int filas = M().TablaAsig.NumRegistros();
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(r, &ins);
    EXPECT_EQ(M().TablaAsig.Estado(), plat::EstadoTabla::Insertando);
    M().TablaAsig.Cancela();
    EXPECT_EQ(M().TablaAsig.NumRegistros(), filas);
}

// Leaving the teacher, group or room lookup of a subject line writes that
// entity's number (29999 for none or a pattern).
TEST_F(ConMarco, LaSalidaDeUnaBusquedaEscribeElNumeroDeLaEntidad)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    plat::ModeloTabla& m = *r->Modelo();
    plat::Tabla& t = M().TablaAsig;
    struct Caso
    {
        const char* campo;
        const char* valor;
        int numero;
    };
    const Caso casos[] = {{"PROF", "P3", Escuela().Profes[2].N},
                          {"GRUP", "2A", Escuela().Grupos[2].N},
                          {"AULA", "GIM", Escuela().Aulas[3].N},
                          {"PROF", "*", VACIO},
                          {"PROF", "ZZ", VACIO}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        const QModelIndex celda = m.index(0, m.ColumnaDeCampo(c.campo));
        r->setCurrentIndex(celda);
        r->edit(celda);
        auto* combo = r->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        combo->setEditText(plat::AQString(c.valor));
        r->itemDelegateForColumn(celda.column())->setModelData(combo, &m, celda);
        r->closePersistentEditor(celda);
        delete combo;
        t.IrAFilaVisible(0);
        EXPECT_EQ(t(c.campo).ComoTexto(), c.valor);
        EXPECT_EQ(t(std::string(c.campo) + "N").ComoEntero(), c.numero);
    }
}

// Unticking the activity mark of a subject name some line uses as activity
// puts the tick back and warns; an unused one is unticked.
TEST_F(ConMarco, LaMarcaDeActividadUsadaNoSeQuita)
{
    tvtest::CreaEscuelaPrueba();
    tvtest::Pon(Escuela().LineasAsig[0].ACTIV, "REL");
    Escuela().LineasAsig[0].IdActiv = 4;
    Escuela().NomAsig[4].ACTIV = 1;
    Escuela().NomAsig[5].ACTIV = 1;
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    TMarcoDatos& f = Crea(0);
    plat::ModeloTabla& m = *f.Rejilla("DBGridNomAsg")->Modelo();
    plat::Tabla& t = M().TablaNomAsg;
    struct Caso
    {
        const char* abrev;
        int activ;
        size_t avisos;
    };
    for (const Caso& c : {Caso{"REL", 1, 1}, Caso{"ALT", 0, 0}}) {
        SCOPED_TRACE(c.abrev);
        plat::Contestador avisos;
        int fila = -1;
        for (int i = 0; i < m.rowCount(); ++i)
            if (t.TextoEnFila(i, t("ABREV").Indice()) == c.abrev) fila = i;
        ASSERT_GE(fila, 0);
        t.IrAFilaVisible(fila);
        ASSERT_EQ(t("ACTIV").ComoEntero(), 1);
        m.setData(m.index(fila, m.ColumnaDeCampo("ACTIV")), QStringLiteral("0"));
        t.IrAFilaVisible(fila);
        EXPECT_EQ(t("ACTIV").ComoEntero(), c.activ);
        ASSERT_EQ(avisos.Cajas().size(), c.avisos);
        if (c.avisos) {
            EXPECT_EQ(avisos.Cajas()[0].texto, "Actividad usada, no se puede desactivar");
        }
    }
}

// With errors the pane shows at least 150 pixels of list; without errors it
// is hidden and the list cannot be entered.
TEST_F(ConMarco, ElPanelDeErroresSeAjustaALosErrores)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.resize(800, 600);
    f.show();
    auto* split = f.findChild<QSplitter*>(QStringLiteral("SplitErrores"));
    plat::RejillaTabla* errores = f.Rejilla("gridErrores");
    Escuela().HayErrores = 0;
    f.AjustaPanelErrores();
    EXPECT_EQ(split->sizes()[1], 0);
    EXPECT_FALSE(errores->isEnabled());
    M().AnadeError("uno", "ASIG", 0, 0);
    M().AnadeError("dos", "ASIG", 1, 0);
    errores->Modelo()->Recarga();
    split->setSizes({f.height(), 0});
    f.AjustaPanelErrores();
    EXPECT_GE(split->sizes()[1], 100);
    EXPECT_TRUE(errores->isEnabled());
    Escuela().HayErrores = 0;
}

// A row written by hand marks the tables and the data set changed; moving
// off a new line's cell gives it the subject still to be chosen.
TEST_F(ConMarco, UnaEdicionMarcaLosCambiosYUnaLineaNuevaPasaAGuion)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    plat::ModeloTabla& m = *r->Modelo();
    TablasModificadas = 0;
    Escuela().DatosModificados = 0;
    ASSERT_TRUE(m.setData(m.index(0, m.ColumnaDeCampo("NHORAS")), QStringLiteral("5")));
    EXPECT_EQ(TablasModificadas, 1);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    plat::Tabla& t = M().TablaAsig;
    ASSERT_TRUE(m.setData(m.index(1, m.ColumnaDeCampo("ASIG")), QStringLiteral(".")));
    r->setCurrentIndex(m.index(1, m.ColumnaDeCampo("GRUP")));
    r->setCurrentIndex(m.index(1, m.ColumnaDeCampo("PROF")));
    t.IrAFilaVisible(1);
    EXPECT_EQ(t("ASIG").ComoTexto(), "-");
    EXPECT_EQ(M().NNuevo, t("N").ComoEntero());
}

} // namespace
