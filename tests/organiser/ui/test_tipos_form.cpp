// The step-5 window on a fixture course: its views and grids after opening,
// the students behind a selected group header and then a row, the wait box,
// and the write-back when it closes.
#include "common/Compilacion.h"
#include "organiser/ui/TiposForm.h"

#include "common/ControlDeVentana.h"
#include "common/CursoTipos.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "organiser/ui/EsperaForm.h"
#include "organiser/ui/VistaAgrupada.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using tvtest::Control;
using tvtest::kCursoTipos;
using tvtest::kOtroCursoTipos;
using tvtest::TipoEn;

namespace {

QStringList Lineas(QListWidget* l)
{
    QStringList v;
    for (int i = 0; i < l->count(); ++i)
        v << l->item(i)->text();
    return v;
}

QStringList Fila(QTableWidget* g, int r)
{
    QStringList v;
    for (int c = 0; c < g->columnCount(); ++c)
        v << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return v;
}

class VentanaTipos : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::CreaCursoTipos(dir.Ruta());
        tvtest::AnadeFilas(dir.Ruta(), "tipos",
                           {TipoEn(kOtroCursoTipos, 0, 1, {{"MAT", "", ""}}),
                            TipoEn(kCursoTipos, 0, 1, {{"FRA", "", ""}, {"LEN", "", ""}, {"MAT", "", ""}})});
        tvtest::AnadeFilas(
            dir.Ruta(), "tipgrup",
            {TipoEn(kCursoTipos, 0, 1, {{"LEN", "", ""}, {"MAT", "a", ""}, {"FRA", "b", "x"}}, "A"),
             TipoEn(kCursoTipos, 0, 1, {{"MAT", "", ""}, {"LEN", "", ""}, {"ING", "a", "x"}}, "B", "A")});
        estado.TurnoActual = "D";
        estado.NivelActual = "ESO";
        estado.CursoActual = "1";
        estado.TncActual = kCursoTipos;
    }
    tvtest::CarpetaTemporal dir;
    organizador::EstadoOrganizador estado;
    plat::Contestador cajas;
};

} // namespace

TEST_F(VentanaTipos, GruposTiposYAlumnosDeLaSeleccion)
{
    auto w = std::make_unique<TTiposForm>(nullptr, estado, dir.Ruta().string());
    auto* porGrupos = &Control<TVistaAgrupada>(*w, "ODBRVTipGrup");
    auto* cuentaTipos = &Control<QTableWidget>(*w, "SGTipos");
    auto* listaAlumnos = &Control<QListWidget>(*w, "ListBoxAlum");
    auto* cuentaGrupos = &Control<QTableWidget>(*w, "SGTipGrup");
    auto* porTipos = &Control<TVistaAgrupada>(*w, "ODBRVTipos");
    EXPECT_EQ(QStringLiteral("Tipos de D ESO 1"), w->windowTitle());
    EXPECT_EQ(nullptr, tvtest::VentanaViva("EsperaForm"));                 // the wait box is gone
    EXPECT_TRUE(Control<QPushButton>(*w, "BOrgAuto").isEnabled());         // the organisation dialog is there
    EXPECT_TRUE(Control<QPushButton>(*w, "BEditarTipos").isEnabled());     // the edit dialogs are built in
    EXPECT_FALSE(Control<QPushButton>(*w, "BTrasladarAbajo").isEnabled()); // no view has had the focus
    EXPECT_EQ(QStringLiteral("Solo Conex en Columnas"),
              Control<QComboBox>(*w, "OvcViewComboBox2").currentText());
    EXPECT_EQ(2, porGrupos->topLevelItemCount());
    EXPECT_EQ(
        2, Control<TVistaAgrupada>(*w, "ODBRVConex").topLevelItemCount()); // label x, and MAT .a without one
    EXPECT_EQ((QStringList{"Total", "1"}), Fila(cuentaTipos, 1));
    EXPECT_EQ((QStringList{"FRA", "1"}), Fila(cuentaTipos, 2));
    w->show();

    // The calculation answered No keeps the types and places the students.
    cajas.Encola(plat::Respuesta::No);
    Control<QPushButton>(*w, "BCalcularTipos").click();
    ASSERT_EQ(1u, cajas.Cajas().size());

    // A group header: every student of the group, and the group's counts.
    QTreeWidgetItem* a = porGrupos->Cabecera("A");
    ASSERT_NE(nullptr, a);
    porGrupos->setCurrentItem(a);
    EXPECT_EQ((QStringList{"1 - Luis"}), Lineas(listaAlumnos));
    EXPECT_EQ((QStringList{"Total", "1", "2"}), Fila(cuentaGrupos, 1)); // FRA 2 h
    EXPECT_EQ((QStringList{"FRA .b", "1", "2"}), Fila(cuentaGrupos, 2));
    // Then a row of the other group: only its students.
    QTreeWidgetItem* b = porGrupos->Cabecera("B");
    ASSERT_NE(nullptr, b);
    porGrupos->setCurrentItem(b->child(0));
    EXPECT_EQ((QStringList{"1 - Ana"}), Lineas(listaAlumnos));
    EXPECT_EQ((QStringList{"ING .a", "1", "4"}), Fila(cuentaGrupos, 2));

    // A type lists the students of that type not yet in a group.
    ASSERT_EQ(1, porTipos->topLevelItemCount());
    porTipos->setCurrentItem(porTipos->topLevelItem(0)->child(0));
    EXPECT_EQ((QStringList{"1 - Pablo"}), Lineas(listaAlumnos));

    // A selected header stands for its rows when the types are marked for
    // the automatic organisation.
    porTipos->setCurrentItem(porTipos->topLevelItem(0));
    w->ODBRVTiposEnumerate();
    {
        plat::Tabla t(dir.Ruta().string(), "tipos2");
        t.Abre();
        t.Primero();
        EXPECT_TRUE(t("SELEC").ComoLogico());
    }

    // Showing the common subjects adds them to the grid.
    Control<QCheckBox>(*w, "CBMostrarComunes").click();
    EXPECT_EQ((QStringList{"FRA", "1"}), Fila(cuentaTipos, 2));
    EXPECT_EQ((QStringList{"LEN", "1"}), Fila(cuentaTipos, 3));

    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    w->resize(1200, 700);
    EXPECT_TRUE(w->grab().save(carpeta + QStringLiteral("/tipos.png")));

    // Closing writes the copies back (twice gives the same).
    w->close();
    w->close();
    w.reset();
    plat::Tabla t(dir.Ruta().string(), "tipgrup");
    t.Abre();
    EXPECT_EQ(2, t.NumRegistros());
}

// Every view shows its columns under their fields' titles, the grouping
// field's first, filled on the group headers only: the placed types' groups
// under "        Alumnos en el grupo", the types under "      Tipo", the
// connections under "Conex" (those columns had no title of their own).
TEST_F(VentanaTipos, CadaVistaConLosTitulosDeSusCampos)
{
    auto w = std::make_unique<TTiposForm>(nullptr, estado, dir.Ruta().string());
    auto* porTipos = &Control<TVistaAgrupada>(*w, "ODBRVTipos");
    auto* eligeTipos = &Control<QComboBox>(*w, "OvcViewComboBox1");
    auto* porGrupos = &Control<TVistaAgrupada>(*w, "ODBRVTipGrup");
    auto* eligeGrupos = &Control<QComboBox>(*w, "OvcViewComboBox2");
    const QString tipo = QStringLiteral("      Tipo"), grupo = QStringLiteral("        Alumnos en el grupo"),
                  asig = QStringLiteral("Asignatura.Division:Conexion");
    const struct
    {
        TVistaAgrupada* vista;
        QComboBox* eleccion; // the view chooser, when there is one
        int indice;
        QStringList titulos;
    } casos[] = {
        {porTipos, eligeTipos, 0, {tipo, "Asignaturas", "Alum"}},
        {porTipos, eligeTipos, 1, {tipo, "Asignaturas", "Alum"}},
        {porGrupos, eligeGrupos, 0, {grupo, "Alum", asig}},
        {porGrupos, eligeGrupos, 1, {grupo, "Alum", asig}},
        {porGrupos, eligeGrupos, 2, {grupo, "Alum", asig}},
        {porGrupos, eligeGrupos, 3, {grupo, "Alum", asig}},
        {&Control<TVistaAgrupada>(*w, "ODBRVConex"), nullptr, 0, {"Conex", "G", "AsigDv", "Alum"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.vista->objectName() + QStringLiteral(" ") + QString::number(c.indice)).toStdString());
        if (c.eleccion) c.eleccion->setCurrentIndex(c.indice);
        ASSERT_EQ(c.vista->VistaActiva(), c.indice);
        QStringList titulos;
        for (int k = 0; k < c.vista->columnCount(); ++k)
            titulos << c.vista->headerItem()->text(k);
        EXPECT_EQ(titulos, c.titulos);
    }
    // A group's header: the group, then its students; its rows leave the
    // group's column empty.
    QTreeWidgetItem* a = porGrupos->Cabecera("A");
    ASSERT_NE(nullptr, a);
    ASSERT_EQ(1, a->childCount());
    EXPECT_EQ((QStringList{"A", "1"}), (QStringList{a->text(0), a->text(1)}));
    EXPECT_EQ((QStringList{"", "1"}), (QStringList{a->child(0)->text(0), a->child(0)->text(1)}));
}

TEST(EsperaForm, CajaConSuTexto)
{
    {
        EsperaEnCurso espera(nullptr, QStringLiteral("Calculando los tipos"));
        TEsperaForm* caja = espera.Caja();
        ASSERT_NE(nullptr, caja);
        EXPECT_EQ(caja, tvtest::VentanaViva("EsperaForm"));
        EXPECT_EQ(QStringLiteral("Un momento, por favor"), caja->windowTitle());
        EXPECT_EQ(QStringLiteral("Calculando los tipos"), Control<QLabel>(*caja, "Texto").text());
        EXPECT_EQ(QSize(237, 51), caja->size());
        EXPECT_TRUE(caja->isVisible());
    }
    EXPECT_EQ(nullptr, tvtest::VentanaViva("EsperaForm"));
}

TEST_F(VentanaTipos, LaOrganizacionParteDeLasCopiasGuardadasYLasRecarga)
{
    auto w = std::make_unique<TTiposForm>(nullptr, estado, dir.Ruta().string());
    auto* porTipos = &Control<TVistaAgrupada>(*w, "ODBRVTipos");
    // A change of the session: the type's students all gone.
    {
        plat::Tabla t(dir.Ruta().string(), "tipos2");
        t.Abre();
        t.Primero();
        t.Edita();
        t("NALUM").FijaEntero(0);
        t.Publica();
    }
    porTipos->setCurrentItem(porTipos->topLevelItem(0));
    int visto = -1;
    bool selec = false;
    tvtest::Restaura<OrganizaAutomaticoFn> organiza(OrganizacionAutomatica(), [&](TTiposForm&) {
        plat::Tabla t(dir.Ruta().string(), "tipos");
        t.Abre();
        ASSERT_TRUE(t.Localiza(plat::Filtro("TNC", kCursoTipos)));
        visto = t("NALUM").ComoEntero();
        plat::Tabla c(dir.Ruta().string(), "tipos2");
        c.Abre();
        c.Primero();
        selec = c("SELEC").ComoLogico();
        t.Edita();
        t("NALUM").FijaEntero(7); // what a run would leave
        t.Publica();
    });
    Control<QPushButton>(*w, "BOrgAuto").click();
    EXPECT_EQ(0, visto); // written back before the organisation
    EXPECT_TRUE(selec);  // the chosen types marked
    EXPECT_EQ(nullptr, tvtest::VentanaViva("EsperaForm"));
    plat::Tabla t(dir.Ruta().string(), "tipos2");
    t.Abre();
    t.Primero();
    EXPECT_EQ(7, t("NALUM").ComoEntero()); // the copies reloaded
}
