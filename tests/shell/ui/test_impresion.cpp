// The main window's print command wired as the program wires it: the report
// chosen from what is in front, the paper dialog, the report to a PDF.
#include "common/CarpetaTemporal.h"
#include "common/ModalPrueba.h"
#include "common/PdfPrueba.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "model/Estado.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace fs = std::filesystem;

namespace {

// A data frame as its factory would hand it over: its pages, its error
// grid, and the side panel the print command shows again.
class MarcoConPaginas : public QWidget, public InterfazMarcoDatos
{
  public:
    explicit MarcoConPaginas(QWidget* padre) : QWidget(padre)
    {
        paginas = new QTabWidget(this);
        for (int i = 0; i < 3; ++i)
            paginas->addTab(new QWidget, QString::number(i));
        errores = new QPushButton(this);
    }
    PaginaMarco PaginaActiva() const override
    {
        const PaginaMarco orden[] = {PaginaMarco::Asig, PaginaMarco::Profes, PaginaMarco::Comentarios};
        return orden[paginas->currentIndex()];
    }
    bool FocoEnErrores() const override { return errores->hasFocus(); }
    void MuestraPanelPref() override { ++paneles; }
    QTabWidget* paginas;
    QPushButton* errores;
    int paneles = 0;
};

// The fake frame opened in the data panel, as the frame's factory gives one.
MarcoConPaginas* AbreMarco(TMainForm& w)
{
    Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int) -> MarcoDe<InterfazMarcoDatos> {
        return new MarcoConPaginas(panel);
    };
    w.AbrirMarcoDatos(1);
    return static_cast<MarcoConPaginas*>(w.VentanaDatos());
}

class ImpresionPrincipal : public ::testing::Test
{
  protected:
    tvtest::CarpetaTemporal carpeta;
    fs::path prog = carpeta / "programa";
    fs::path qtemp = carpeta / "QTEMP";
    fs::path pdf = carpeta / "informe.pdf";
    plat::Contestador caja;
    std::unique_ptr<TDataMod> modulo;
    std::unique_ptr<TMainForm> w;
    ServiciosVentanasImpresion ventanas = VentanasImpresion();
    inf::EjecutorInforme ejecutor;
    std::vector<std::pair<int, int>> papeles; // what the paper dialog showed
    bool aceptaPapel = true;
    int informes = 0;

    void SetUp() override
    {
        fs::create_directories(prog);
        fs::create_directories(qtemp);
        setenv("QTEMP", qtemp.c_str(), 1);
        plat::FijaDirPrograma(prog);
        ReiniciaEstado();
        Fabricas() = FabricasVentanas{};
        Fabricas().Imprime = ImprimeEleccion;
        Fabricas().CambioTextosImpresion = CambioTextosImpHorarios;
        Fabricas().IncidenciasActivas = IncidenciasActivas;
        VentanasImpresion().Ejecuta = [this](QDialog& d) {
            auto* c = qobject_cast<TFormConfImp*>(&d);
            if (!c) return static_cast<int>(QDialog::Rejected);
            papeles.push_back({c->Papel(), c->Orientacion()});
            c->FijaPapel(1); // A3 every time: the next dialog must not remember it
            return static_cast<int>(aceptaPapel ? QDialog::Accepted : QDialog::Rejected);
        };
        ejecutor = inf::InstalaEjecutorInforme([this](inf::Informe& i) {
            ++informes;
            std::string error;
            EXPECT_TRUE(inf::InformeAPdf(i, pdf, &error)) << error;
        });
        modulo = std::make_unique<TDataMod>(prog);
        InstalaReglasModulo(*modulo);
        w = std::make_unique<TMainForm>();
        w->resize(1000, 700);
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        modulo.reset();
        Fabricas() = FabricasVentanas{};
        VentanasImpresion() = ventanas;
        inf::InstalaEjecutorInforme(ejecutor);
    }
};

} // namespace

TEST_F(ImpresionPrincipal, LosMandosImprimen)
{
    for (const char* n : {"MImprimir0", "MImprimir", "MCambioTextosImpHorarios0", "MCambioTextosImpHorarios"})
        EXPECT_TRUE(w->Accion(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_TRUE(w->Boton(QStringLiteral("SpeedButton9"))->isEnabled());
    EXPECT_TRUE(HayImpresion());
    // With no frame in front the command prints nothing and says nothing.
    w->Accion(QStringLiteral("MImprimir0"))->trigger();
    EXPECT_EQ(informes, 0);
    EXPECT_TRUE(papeles.empty());
    EXPECT_TRUE(caja.Cajas().empty());
}

TEST_F(ImpresionPrincipal, CambioDeTextosDeImpresion)
{
    std::vector<QString> dialogos;
    VentanasImpresion().Ejecuta = [&](QDialog& d) {
        dialogos.push_back(d.objectName());
        return static_cast<int>(QDialog::Rejected);
    };
    w->Accion(QStringLiteral("MCambioTextosImpHorarios0"))->trigger();
    EXPECT_EQ(dialogos, (std::vector<QString>{"FormCambioIdioma"}));
}

TEST_F(ImpresionPrincipal, IncidenciasDeExtremoAExtremo)
{
    ASSERT_EQ(VaciaIncidencias(prog.string()), 1);
    AnotaIncidencia(7, "Sesi\xF3n de MAT sin profesor elegido");
    ASSERT_EQ(GuardaIncidencias(prog.string()), 1);
    MarcoConPaginas* marco = AbreMarco(*w);
    ASSERT_TRUE(marco);
    w->PanelSBDatos->setVisible(true);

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
    EXPECT_EQ(marco->paneles, 1);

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
    incidencias.close();
    w->CerrarVentanasHijas();
}

TEST_F(ImpresionPrincipal, InstantaneaDelMarcoDeDatos)
{
    MarcoConPaginas* marco = AbreMarco(*w);
    ASSERT_TRUE(marco);
    // The data frame is in front only while its tool-bar group shows.
    EXPECT_EQ(w->TomaInstantaneaImpresion().frente, MarcoFrente::Ninguno);
    w->PanelSBDatos->setVisible(true);
    marco->paginas->setCurrentIndex(1);
    InstantaneaImpresion s = w->TomaInstantaneaImpresion();
    EXPECT_EQ(s.frente, MarcoFrente::Datos);
    EXPECT_EQ(s.paginaDatos, "TabProfes");
    EXPECT_FALSE(s.incidenciasActiva);

    // The teacher page asks; the comments page prints nothing and says nothing.
    caja.Encola(plat::Respuesta::No);
    w->FilePrint();
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(caja.Cajas()[0].texto, "\xBFIncluir lista de asignaturas?");
    EXPECT_EQ(informes, 1);
    EXPECT_NE(tvtest::TextoPdf(pdf).find("Lista de profesores"), std::string::npos);
    EXPECT_EQ(marco->paneles, 0);
    marco->paginas->setCurrentIndex(2);
    w->FilePrint();
    EXPECT_EQ(informes, 1);
    EXPECT_EQ(caja.Cajas().size(), 1u);
    w->CerrarVentanasHijas();
}
