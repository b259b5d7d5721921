#include "common/CarpetaTemporal.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaConIdioma.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/qt/TextoQt.h"
#include "shell/Configuracion.h"
#include "shell/Respaldo.h"
#include "shell/ui/EditorIdioma.h"
#include "shell/ui/FormRespaldo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace entorno;
using namespace modelo;

namespace {

QString Q(const char* cp1252)
{
    return plat::AQString(cp1252);
}

class EditorIdioma : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ReiniciaEstado();
        const std::string datos = std::string(TV_TEST_DATA_DIR) + "/idioma/";
        std::filesystem::copy_file(datos + "Prueba.IDI", dir / "Prueba.IDI");
        std::filesystem::copy_file(datos + "Prueba.INI", dir / "Prueba.INI");
        plat::EscribeArchivoAtomico(dir / "OTRO.idi",
                                    "[Otros]\r\nSAtencion=Attention\r\n[Generar]\r\nBGenerar=Go\r\n");
        plat::EscribeArchivoAtomico(dir / "nota.txt", "no es un idioma");
        AbreIdioma();
        InstalaEntornoConfiguracion([this] {
            TEntornoConfiguracion e;
            e.DirPrograma = dir.Ruta();
            e.RutaArchivoDatos = (dir / "Centro.DAT").string();
            return e;
        });
    }
    void TearDown() override
    {
        InstalaEntornoConfiguracion(nullptr);
        CierraIdioma();
        SeccionActual.clear();
        TraduceTitulosYDias();
        TextosPresentacionPorDefecto();
        ReiniciaEstado();
    }

    // The user picks an entry of a combo box.
    void Elige(QComboBox* c, const char* texto)
    {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    int Fila(QTableWidget* t, const char* clave)
    {
        for (int f = 0; f < t->rowCount(); ++f)
            if (t->item(f, 0) && t->item(f, 0)->text() == clave) return f;
        return -1;
    }
    void Pon(QTableWidget* t, const char* clave, int columna, const QString& texto)
    {
        const int f = Fila(t, clave);
        ASSERT_GE(f, 0) << clave;
        t->item(f, columna)->setText(texto);
    }
    std::string Valor(const char* archivo, const char* seccion, const char* clave)
    {
        return plat::ArchivoIni(dir / archivo).LeeCadena(seccion, clave, "<no>");
    }

    tvtest::CarpetaTemporal dir;
    tvtest::ProgramaConIdioma programa{dir.Ruta(), "Prueba"};
};

TEST_F(EditorIdioma, ListaIdiomasYSecciones)
{
    TFormCambioIdioma2 ed(nullptr);
    ASSERT_EQ(ed.ComboBoxIdiomas->count(), 2);
    EXPECT_EQ(ed.ComboBoxIdiomas->itemText(0), "otro");
    EXPECT_EQ(ed.ComboBoxIdiomas->itemText(1), "prueba");
    EXPECT_EQ(ed.labIdioma->text(), "Prueba"); // as stored in the configuration
    EXPECT_EQ(ed.ComboBoxIdiomas->currentText(), "prueba");
    EXPECT_GE(ed.ComboBoxSecciones->findText("Generar"), 0);
    EXPECT_GE(ed.ComboBoxSecciones->findText("Otros"), 0);
    EXPECT_EQ(ed.ValueListEditor1->horizontalHeaderItem(0)->text(), "Elemento");
}

TEST_F(EditorIdioma, CambiarDeSeccionYSalirGuardanLasEdiciones)
{
    Escuela().HayDatos = 1;
    TFormCambioIdioma2 ed(nullptr);
    QDialog abierta;
    abierta.setObjectName("FormGenerar");
    auto* boton = new QPushButton("&Generar", &abierta);
    boton->setObjectName("BGenerar");

    Elige(ed.ComboBoxSecciones, "Generar");
    ASSERT_GE(Fila(ed.ValueListEditor1, "BGenerar"), 0);
    Pon(ed.ValueListEditor1, "BGenerar", 1, "&Lanzar");
    // A row whose key was erased is not written.
    Pon(ed.ValueListEditor1, "RBUno", 1, "Cambiado");
    Pon(ed.ValueListEditor1, "RBUno", 0, "");
    Elige(ed.ComboBoxSecciones, "Otros");
    EXPECT_EQ(Valor("Prueba.IDI", "Generar", "BGenerar"), "&Lanzar");
    EXPECT_EQ(Valor("Prueba.IDI", "Generar", "RBUno"), "Uno");
    EXPECT_EQ(boton->text(), "&Lanzar"); // open windows are translated again

    Pon(ed.ValueListEditor1, "SAtencion", 1, Q("\xA1Ojo!"));
    Pon(ed.ValueListEditor1, "SHorario", 1, "Cuadrante");
    ed.BSalirClick();
    EXPECT_EQ(Valor("Prueba.IDI", "Otros", "SAtencion"), "\xA1Ojo!");
    // Message boxes and printed timetables use the edited texts at once.
    EXPECT_EQ(IdiomaActual().TituloAtencion, "\xA1Ojo!");
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoHorario], "Cuadrante");
    // Both configurations were written, the global one with the language.
    std::string g;
    ASSERT_TRUE(plat::LeeArchivo(dir / "VELMORA.CFG", g));
    EXPECT_EQ(std::string(g.c_str() + 10213), "Prueba");
    EXPECT_TRUE(plat::ExisteArchivo(dir / "Centro.CFG"));
}

TEST_F(EditorIdioma, CambiarDeIdiomaGuardaLaSeccionMostradaEnElArchivoViejo)
{
    TFormCambioIdioma2 ed(nullptr);
    Elige(ed.ComboBoxSecciones, "Generar");
    Pon(ed.ValueListEditor1, "BGenerar", 1, "&Antes del cambio");
    Elige(ed.ComboBoxIdiomas, "otro");
    EXPECT_EQ(Valor("Prueba.IDI", "Generar", "BGenerar"), "&Antes del cambio");
    EXPECT_EQ(Valor("OTRO.idi", "Generar", "BGenerar"), "Go");
    EXPECT_STREQ(IdiomaActual().NombreIdioma, "otro");
    EXPECT_EQ(ed.labIdioma->text(), "otro");
    EXPECT_EQ(ed.ValueListEditor1->rowCount(), 0);
    // The program speaks the new language while the editor is still open.
    EXPECT_EQ(TraduceTexto("SAtencion", "x"), "Attention");
    EXPECT_EQ(IdiomaActual().TituloAtencion, "Attention");
    ed.BSalirClick();
    EXPECT_EQ(Valor("OTRO.idi", "Generar", "BGenerar"), "Go");
}

TEST_F(EditorIdioma, RecuperarLineaTomaElTextoDeSerie)
{
    TFormCambioIdioma2 ed(nullptr);
    Elige(ed.ComboBoxSecciones, "Generar");
    const int f = Fila(ed.ValueListEditor1, "BGenerar");
    ed.ValueListEditor1->setCurrentCell(f, 1);
    ed.BRecuperarClick();
    EXPECT_EQ(ed.ValueListEditor1->item(f, 1)->text(), "&Generar");
    // A key the stock copy lacks gives an empty text.
    ed.ValueListEditor1->setCurrentCell(Fila(ed.ValueListEditor1, "RBUno"), 1);
    ed.BRecuperarClick();
    EXPECT_EQ(ed.ValueListEditor1->item(Fila(ed.ValueListEditor1, "RBUno"), 1)->text(), "");
}

TEST_F(EditorIdioma, LaOrdenAbreElEditorTraducido)
{
    QString titulo;
    MCambioIdioma(nullptr, [&](QDialog& d) {
        titulo = d.windowTitle();
        EXPECT_EQ(tvtest::VentanaViva<TFormCambioIdioma2>("FormCambioIdioma2"), &d);
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(titulo, "Cambio de idioma");
    EXPECT_EQ(tvtest::VentanaViva("FormCambioIdioma2"), nullptr);
}

TEST_F(EditorIdioma, DialogoDeAjustesDeRespaldo)
{
    CopiaCampo(NombreRespaldo, "RESPALDO");
    IntervaloRespaldo = 250.0;
    bool visto = false;
    EXPECT_TRUE(MCopiaSeguridad(nullptr, [&](QDialog& d) {
        visto = true;
        auto& respaldo = static_cast<TFormRespaldo&>(d);
        EXPECT_EQ(respaldo.SpinIntervalo->value(), 100);
        EXPECT_EQ(respaldo.EdArchivo->text(), "RESPALDO");
        respaldo.SpinIntervalo->setValue(15);
        respaldo.EdArchivo->setText(Q("../otra/COPIA\xD1"));
        return static_cast<int>(QDialog::Accepted);
    }));
    EXPECT_TRUE(visto);
    EXPECT_EQ(IntervaloRespaldo, 15.0);
    EXPECT_STREQ(NombreRespaldo, "COPIA\xD1");

    EXPECT_FALSE(MCopiaSeguridad(nullptr, [&](QDialog& d) {
        static_cast<TFormRespaldo&>(d).SpinIntervalo->setValue(3);
        return static_cast<int>(QDialog::Rejected);
    }));
    EXPECT_EQ(IntervaloRespaldo, 15.0);
    IntervaloRespaldo = 10.0;
    CopiaCampo(NombreRespaldo, "RESPALDO");
}

} // namespace

// The editor opens filling the screen by itself, so both grid columns
// ("Elemento" 160 and "Texto" 504 pixels) are in view even on a desktop that
// does not maximise windows.
TEST_F(EditorIdioma, SeAbreConAnchoParaMostrarAmbasColumnas)
{
    TFormCambioIdioma2 ed(nullptr);
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    EXPECT_EQ(ed.size(), pantalla->availableGeometry().size()); // before any window system acts
    ed.show();
    QApplication::processEvents();
    const QHeaderView* h = ed.ValueListEditor1->horizontalHeader();
    EXPECT_GE(ed.ValueListEditor1->viewport()->width(), h->sectionSize(0) + h->sectionSize(1));
    ed.hide();
}
