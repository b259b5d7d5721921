// The main window's print command wired as the program wires it (Tarvel's
// installation): the report chosen from what is in front, the paper dialog,
// the report to a PDF.
#include "common/ModalPrueba.h"
#include "common/PdfPrueba.h"
#include "common/ProgramaTarvel.h"
#include "common/TarvelAbierto.h"
#include "dataentry/ComandosDatos.h"
#include "model/Incidencias.h"
#include "model/ui/FormIncidencias.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "printing/informe/Render.h"
#include "printing/ui/FormConfImp.h"
#include "printing/ui/Impresion.h"
#include "shell/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace fs = std::filesystem;

namespace {

// Over the program's installation, what the test scripts: the paper dialog
// notes what it showed and answers, the report goes to a PDF. The
// installation puts back what was there before when the fixture ends.
template <class Programa> class ImpresionGuionada : public Programa
{
  protected:
    fs::path pdf = this->carpeta / "informe.pdf";
    std::vector<std::pair<int, int>> papeles; // what the paper dialog showed
    bool aceptaPapel = true;
    int informes = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Programa::SetUp());
        VentanasImpresion().Ejecuta = [this](QDialog& d) {
            auto* c = qobject_cast<TFormConfImp*>(&d);
            if (!c) return static_cast<int>(QDialog::Rejected);
            papeles.push_back({c->Papel(), c->Orientacion()});
            c->FijaPapel(1); // A3 every time: the next dialog must not remember it
            return static_cast<int>(aceptaPapel ? QDialog::Accepted : QDialog::Rejected);
        };
        inf::InstalaEjecutorInforme([this](inf::Informe& i) {
            ++informes;
            std::string error;
            EXPECT_TRUE(inf::InformeAPdf(i, pdf, &error)) << error;
        });
    }
};

// Tarvel with no data open.
class ImpresionPrincipal : public ImpresionGuionada<tvtest::ConTarvel>
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ImpresionGuionada::SetUp());
        CreaVentana();
        w->resize(1000, 700);
        w->show();
    }
};

// Tarvel with the test school open: the real data frame in front.
class ImpresionConDatos : public ImpresionGuionada<tvtest::ConTarvelAbierto>
{
  protected:
    // The data frame in front, as when the focus enters it, on `pagina`.
    void DatosAlFrente(PaginaMarco pagina)
    {
        Datos()->MuestraPagina(pagina);
        QApplication::processEvents();
        w->ActivaMarcoDatos();
    }
    // The side panel of preferences, hidden; null while none was docked.
    QWidget* PanelPrefOculto()
    {
        QWidget* pref = w->PanelLateral(PanelAcoplado::Pref);
        if (pref) pref->hide();
        return pref;
    }
};

} // namespace

TEST_F(ImpresionPrincipal, LosMandosImprimen)
{
    for (ItemMenu n : {ItemMenu::MImprimir0, ItemMenu::MImprimir, ItemMenu::MCambioTextosImpHorarios0,
                       ItemMenu::MCambioTextosImpHorarios})
        EXPECT_TRUE(w->Item(n).isEnabled()) << NombreItem(n);
    EXPECT_TRUE(w->Boton(BotonBarra::SpeedButton9).isEnabled());
    EXPECT_TRUE(HayImpresion());
    // With no frame in front the command prints nothing and says nothing.
    w->Item(ItemMenu::MImprimir0).trigger();
    EXPECT_EQ(informes, 0);
    EXPECT_TRUE(papeles.empty());
    EXPECT_TRUE(caja->Cajas().empty());
}

TEST_F(ImpresionPrincipal, CambioDeTextosDeImpresion)
{
    std::vector<QString> dialogos;
    VentanasImpresion().Ejecuta = [&](QDialog& d) {
        dialogos.push_back(d.objectName());
        return static_cast<int>(QDialog::Rejected);
    };
    w->Item(ItemMenu::MCambioTextosImpHorarios0).trigger();
    EXPECT_EQ(dialogos, (std::vector<QString>{"FormCambioIdioma"}));
}

TEST_F(ImpresionConDatos, IncidenciasDeExtremoAExtremo)
{
    ASSERT_EQ(VaciaIncidencias(prog.string()), 1);
    AnotaIncidencia(7, "Sesi\xF3n de MAT sin profesor elegido");
    ASSERT_EQ(GuardaIncidencias(prog.string()), 1);
    DatosAlFrente(PaginaMarco::Profes);
    QPointer<QWidget> pref = PanelPrefOculto();
    caja->Limpia();

    TFormIncidencias incidencias(w.get(), prog.string());
    incidencias.show();
    incidencias.activateWindow();
    QApplication::setActiveWindow(&incidencias);
    auto* imprimir = incidencias.findChild<QPushButton*>(QStringLiteral("BImprimir"));
    ASSERT_TRUE(imprimir && imprimir->isEnabled());
    imprimir->click();
    ASSERT_EQ(informes, 1);
    const std::string texto = tvtest::TextoPdf(pdf);
    EXPECT_NE(texto.find("Lista de incidencias"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Sesión de MAT sin profesor elegido"), std::string::npos) << texto;
    EXPECT_EQ(tvtest::LeeInfoPdf(pdf).tamanos.at(0), (std::pair{842, 1191})); // A3 portrait
    // The data frame's side panel shows again after the list.
    pref = w->PanelLateral(PanelAcoplado::Pref);
    ASSERT_TRUE(pref);
    EXPECT_FALSE(pref->isHidden());

    // Cancel on the paper dialog: no file, no window left.
    fs::remove(pdf);
    aceptaPapel = false;
    imprimir->click();
    EXPECT_EQ(informes, 1);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(tvtest::VentanaViva("FormConfImp"), nullptr);
    for (QWidget* v : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFormConfImp*>(v), nullptr);
    // Every print starts at A4 portrait.
    ASSERT_EQ(papeles.size(), 2u);
    for (auto p : papeles)
        EXPECT_EQ(p, (std::pair{0, 0}));
    EXPECT_TRUE(caja->Cajas().empty());
    incidencias.close();
}

TEST_F(ImpresionConDatos, InstantaneaDelMarcoDeDatos)
{
    // The data frame is in front only while its tool-bar group shows.
    for (QWidget* grupo : {w->Controles().PanelSBDatos, w->Controles().PanelSBSoluc})
        grupo->setVisible(false);
    EXPECT_EQ(w->TomaInstantaneaImpresion().frente, MarcoFrente::Ninguno);
    DatosAlFrente(PaginaMarco::Profes);
    InstantaneaImpresion s = w->TomaInstantaneaImpresion();
    EXPECT_EQ(s.frente, MarcoFrente::Datos);
    EXPECT_EQ(s.paginaDatos, "TabProfes");
    EXPECT_FALSE(s.incidenciasActiva);

    // The teacher page asks, and its list leaves the side panel as it was; the
    // comments page prints nothing and says nothing.
    QPointer<QWidget> pref = PanelPrefOculto();
    ASSERT_TRUE(pref) << "the teacher page docks it";
    caja->Limpia();
    caja->Encola(plat::Respuesta::No);
    w->FilePrint();
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto, "\xBFIncluir lista de asignaturas?");
    EXPECT_EQ(informes, 1);
    EXPECT_NE(tvtest::TextoPdf(pdf).find("Lista de profesores"), std::string::npos);
    EXPECT_TRUE(pref->isHidden());
    DatosAlFrente(PaginaMarco::Comentarios);
    w->FilePrint();
    EXPECT_EQ(informes, 1);
    EXPECT_EQ(caja->Cajas().size(), 1u);
}
