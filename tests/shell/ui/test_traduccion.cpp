/*
 * Checks that window captions are replaced with the texts of a language file, found by section and
 * component name. The fixture copies the language file into a temporary folder and selects it;
 * each test then builds widgets, translates them and compares the captions. Several tests share
 * one sample dialog that mixes translatable controls, controls that must keep their text and a
 * nested frame. Some edit or delete the copied file before translating, so the result has to
 * reflect the file as it stands at that moment.
 */
#include "common/CarpetaTemporal.h"
#include "common/ProgramaConIdioma.h"
#include "common/Restaura.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/Traduccion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace modelo;

namespace {

// Expected texts are written as Windows-1252 bytes, for example \xF3 for an accented o. Passed
// straight to QString they would be read as UTF-8 and come out wrong.
QString Q(const char* cp1252)
{
    return plat::AQString(cp1252);
}

// A program folder holding the fixture language file, as language "prueba".
class Traduccion : public ::testing::Test
{
  protected:
    // Works on a copy, so tests can rewrite or remove the file without touching the shared
    // fixture. The members are built before SetUp runs, so programa is created while the folder
    // has no language file yet.
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(TV_TEST_DATA_DIR) + "/idioma/Prueba.IDI", dir / "Prueba.IDI");
    }

    template <class W> W* Hijo(QWidget* padre, const char* nombre, const char* texto)
    {
        auto* w = new W(Q(texto), padre);
        w->setObjectName(nombre);
        padre->layout()->addWidget(w);
        return w;
    }

    // Declared before programa, which takes its path, and so destroyed after it.
    tvtest::CarpetaTemporal dir;
    tvtest::ProgramaConIdioma programa{dir.Ruta(), "prueba"}; // found whatever the case on disk
};

// A sample dialog with one control for each case. The dialog owns all the others, directly or
// through a parent, so the raw pointers are valid as long as the struct lives.
struct VentanaGenerar
{
    QDialog d;
    QPushButton* boton;
    QLabel* titulo;
    QLabel* sinClave;
    QLabel* sinNombre;
    QCheckBox* opcion;
    QGroupBox* grupo;
    QRadioButton* uno;
    QTabWidget* pestanas;
    QLineEdit* edicion;
    QComboBox* lista;
    QToolButton* herramienta;
    QAction* accion;
    QMenu* submenu;
    QWidget* marco;
    QLabel* enMarco;

    VentanaGenerar()
    {
        d.setObjectName("FormGenerar");
        d.setWindowTitle("Generar");
        auto* l = new QVBoxLayout(&d);
        // Names the widget, adds it to the layout, which makes it a child of the dialog, and
        // returns it with its concrete type.
        auto nuevo = [&](auto* w, const char* nombre) {
            w->setObjectName(nombre);
            l->addWidget(w);
            return w;
        };
        boton = nuevo(new QPushButton("&Generar"), "BGenerar");
        // UTF-8 bytes here, since QLabel receives a plain literal: \xC3\xAD is the same letter
        // that Q() takes as \xED.
        titulo = nuevo(new QLabel("T\xC3\xADtulo"), "LTitulo");
        sinClave = nuevo(new QLabel("Propio"), "LNoEstaEnElArchivo");
        // Skips the helper so that its object name stays empty and there is no key to look up.
        sinNombre = new QLabel("Sin nombre");
        l->addWidget(sinNombre);
        opcion = nuevo(new QCheckBox("Opcion"), "CBOpcion");
        grupo = nuevo(new QGroupBox("Grupo"), "RGModo");
        // A child of the group box, not of the dialog, so the translation has to go down more than
        // one level.
        uno = new QRadioButton("1", grupo);
        uno->setObjectName("RBUno");
        pestanas = nuevo(new QTabWidget, "Pestanas");
        auto* pagina = new QWidget;
        // The tab caption is held by the QTabWidget but keyed by the name of its page.
        pagina->setObjectName("TabDatos");
        pestanas->addTab(pagina, "Datos");
        edicion = nuevo(new QLineEdit("dato"), "EdTexto");
        lista = nuevo(new QComboBox, "CBLista");
        lista->addItem("elemento");
        herramienta = nuevo(new QToolButton, "BGenerar2");
        herramienta->setText("h");
        accion = new QAction("Accion", &d);
        accion->setObjectName("MAccion");
        submenu = new QMenu("Submenu", &d);
        submenu->setObjectName("MSubmenu");
        // A frame nested in the window has a section of its own.
        marco = nuevo(new QWidget, "MarcoDatos");
        marco->setWindowTitle("Marco");
        enMarco = new QLabel("dentro", marco);
        // Shares its name with the dialog's button on purpose: if the dialog's translation entered
        // the nested frame, this label would change to the button's text.
        enMarco->setObjectName("BGenerar");
    }
};

TEST_F(Traduccion, TraduceUnaVentanaPorNombresDeComponente)
{
    VentanaGenerar v;
    TraduceFormulario(&v.d);
    EXPECT_EQ(v.d.windowTitle(), Q("Generaci\xF3n de horarios"));
    EXPECT_EQ(v.boton->text(), "&Generar ahora");
    // Captions take the value as written: the line-break pair is for messages.
    EXPECT_EQ(v.titulo->text(), Q("T\xEDtulo\\ncon salto"));
    EXPECT_EQ(v.opcion->text(), Q("Opci\xF3n"));
    EXPECT_EQ(v.grupo->title(), "Modo");
    EXPECT_EQ(v.uno->text(), "Uno");
    EXPECT_EQ(v.pestanas->tabText(0), "Datos del centro");
    EXPECT_EQ(v.accion->text(), Q("Acci\xF3n"));
    EXPECT_EQ(v.submenu->title(), Q("Submen\xFA"));
}

TEST_F(Traduccion, ClavesAusentesSinNombreYDeOtrosTiposConservanSuTexto)
{
    VentanaGenerar v;
    TraduceFormulario(&v.d);
    EXPECT_EQ(v.sinClave->text(), "Propio");
    EXPECT_EQ(v.sinNombre->text(), "Sin nombre");
    EXPECT_EQ(v.edicion->text(), "dato");          // key present, kind not translated
    EXPECT_EQ(v.lista->currentText(), "elemento"); // likewise
    EXPECT_EQ(v.herramienta->text(), "h");
    EXPECT_EQ(v.enMarco->text(), "dentro"); // belongs to the nested frame
    // With the frame itself as the starting point, its own section applies and its title changes.
    TraduceFormulario(v.marco);
    EXPECT_EQ(v.marco->windowTitle(), "Datos traducidos");
    EXPECT_EQ(v.enMarco->text(), "dentro"); // section "Datos" has no such key
}

TEST_F(Traduccion, LasEtiquetasQueMuestranDatosLosConservan)
{
    // A language file that names data labels (an old one, or a user's slip)
    // must not replace the school's name, a counter or the status text.
    plat::ArchivoIni(dir / "Prueba.IDI").EscribeCadena("Acercade", "OvcLabelNombre", "Otro centro");
    plat::ArchivoIni(dir / "Prueba.IDI").EscribeCadena("Acercade", "labIdioma", "ingles");
    plat::ArchivoIni(dir / "Prueba.IDI").EscribeCadena("Acercade", "LNActual", "9");
    // The control case: this label does change, which proves the section was read and that the
    // other three were left alone deliberately.
    plat::ArchivoIni(dir / "Prueba.IDI").EscribeCadena("Acercade", "LTitulo", "Traducido");
    QDialog d;
    d.setObjectName("FormAcercade");
    d.setWindowTitle("Acerca de");
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // would become part of \xF1.
    auto* nombre = new QLabel(Q("IES Pe\xF1"
                                "aranda"),
                              &d);
    nombre->setObjectName("OvcLabelNombre");
    auto* idioma = new QLabel("castellano", &d);
    idioma->setObjectName("labIdioma");
    auto* contador = new QLabel("1", &d);
    contador->setObjectName("LNActual");
    // This label is marked as data by the property; the two above keep their text without it.
    contador->setProperty(plat::PropiedadDato, true);
    auto* titulo = new QLabel("Propio", &d);
    titulo->setObjectName("LTitulo");
    TraduceFormulario(&d);
    EXPECT_EQ(Q("IES Pe\xF1"
                "aranda"),
              nombre->text());
    EXPECT_EQ("castellano", idioma->text());
    EXPECT_EQ("1", contador->text());
    EXPECT_EQ("Traducido", titulo->text());
    // Nor are they listed among the window's captions.
    std::vector<std::string> claves;
    for (const TextoFormulario& t : TextosFormulario(&d))
        claves.push_back(t.clave);
    // The window's own title comes first, under its full object name, followed by the one
    // translatable label.
    EXPECT_EQ((std::vector<std::string>{"FormAcercade", "LTitulo"}), claves);
}

TEST_F(Traduccion, SinArchivoDeIdiomaNoCambiaNada)
{
    // SetUp has already copied the file, so it is removed here; every caption must then stay as
    // built.
    std::filesystem::remove(dir / "Prueba.IDI");
    VentanaGenerar v;
    TraduceFormulario(&v.d);
    EXPECT_EQ(v.d.windowTitle(), "Generar");
    EXPECT_EQ(v.boton->text(), "&Generar");
    EXPECT_EQ(v.pestanas->tabText(0), "Datos");
}

TEST_F(Traduccion, SeccionesDeLaVentanaPrincipalYCopiasNumeradas)
{
    QMainWindow principal;
    principal.setObjectName("MainForm");
    // The menu hangs from the menu bar, not directly from the window, and must still be reached.
    QMenu* archivo = principal.menuBar()->addMenu("Archivo");
    archivo->setObjectName("MArchivo");
    TraduceFormulario(&principal);
    EXPECT_EQ(principal.windowTitle(), "Ventana principal");
    EXPECT_EQ(archivo->title(), "&Fichero");

    // A numbered copy shares the section; its caption key is its full name.
    QWidget soluc;
    soluc.setObjectName("MarcoSoluc_3");
    soluc.setWindowTitle("Soluciones");
    auto* resumen = new QLabel("Resumen", &soluc);
    resumen->setObjectName("LResumen");
    TraduceFormulario(&soluc);
    // Unchanged because the title is looked up as "MarcoSoluc_3", while the label is found in the
    // section shared by all copies.
    EXPECT_EQ(soluc.windowTitle(), "Soluciones");
    EXPECT_EQ(resumen->text(), "Resumen traducido");

    // Without an object name there is neither section nor key, so the title stays.
    QWidget anonima;
    anonima.setWindowTitle("igual");
    TraduceFormulario(&anonima);
    EXPECT_EQ(anonima.windowTitle(), "igual");
}

TEST_F(Traduccion, RetraducirLasVentanasAbiertasSigueUnCambioDeIdioma)
{
    VentanaGenerar v;
    int llamadas = 0;
    // Declared after the counter it captures by reference, so it is destroyed first.
    auto gancho = tvtest::Instalado(InstalaGanchoRetraduccion, [&] { ++llamadas; });
    // The dialog is neither shown nor passed in; the call has to find it by itself, nested frame
    // included, and run the hook once in total, not once per window.
    RetraduceVentanas();
    EXPECT_EQ(v.boton->text(), "&Generar ahora");
    EXPECT_EQ(v.marco->windowTitle(), "Datos traducidos");
    EXPECT_EQ(llamadas, 1);
}

} // namespace
