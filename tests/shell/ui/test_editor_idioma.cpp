#include "common/CarpetaTemporal.h"
#include "common/ControlDeVentana.h"
#include "common/FalloEnDisco.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaConIdioma.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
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
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
                                    "[Otros]\r\nSAtencion=Attention\r\n[Generar]\r\nBGenerar=Go\r\n",
                                    plat::Enlace::Reemplaza);
        plat::EscribeArchivoAtomico(dir / "nota.txt", "no es un idioma", plat::Enlace::Reemplaza);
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

    // The editor's controls, by their component names.
    static QComboBox* Idiomas(const TFormCambioIdioma2& ed)
    {
        return &tvtest::Control<QComboBox>(ed, "ComboBoxIdiomas");
    }
    static QComboBox* Secciones(const TFormCambioIdioma2& ed)
    {
        return &tvtest::Control<QComboBox>(ed, "ComboBoxSecciones");
    }
    static QTableWidget* Rejilla(const TFormCambioIdioma2& ed)
    {
        return &tvtest::Control<QTableWidget>(ed, "ValueListEditor1");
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

    explicit EditorIdioma(const char* idioma = "Prueba") : programa(dir.Ruta(), idioma) {}

    tvtest::CarpetaTemporal dir;
    tvtest::ProgramaConIdioma programa;
};

TEST_F(EditorIdioma, ListaIdiomasYSecciones)
{
    TFormCambioIdioma2 ed(nullptr);
    ASSERT_EQ(Idiomas(ed)->count(), 2);
    EXPECT_EQ(Idiomas(ed)->itemText(0), "otro");
    EXPECT_EQ(Idiomas(ed)->itemText(1), "prueba");
    EXPECT_EQ(tvtest::Control<QLabel>(ed, "labIdioma").text(), "Prueba"); // as stored in the configuration
    EXPECT_EQ(Idiomas(ed)->currentText(), "prueba");
    EXPECT_GE(Secciones(ed)->findText("Generar"), 0);
    EXPECT_GE(Secciones(ed)->findText("Otros"), 0);
    EXPECT_EQ(Rejilla(ed)->horizontalHeaderItem(0)->text(), "Elemento");
}

// A program folder or a language file that cannot be looked at is said,
// naming it; the editor still opens on what it could read.
TEST_F(EditorIdioma, UnaCarpetaOUnIdiomaQueNoSeVeSeDice)
{
    struct Caso
    {
        tvtest::LlamadaDisco que;
        const char* ruta; // under the program folder; empty: the folder
        const char* dice;
        int idiomas;
    };
    for (const Caso& c : {Caso{tvtest::LlamadaDisco::Listado, "", "No se puede leer la carpeta ", 0},
                          Caso{tvtest::LlamadaDisco::Estado, "OTRO.idi", "OTRO.idi", 1}}) {
        SCOPED_TRACE(tvtest::NombreLlamada(c.que));
        plat::Contestador cajas;
        std::unique_ptr<TFormCambioIdioma2> ed;
        {
            const tvtest::FalloEnDisco fallo(c.que, *c.ruta ? dir / c.ruta : dir.Ruta());
            ed = std::make_unique<TFormCambioIdioma2>(nullptr);
        }
        ASSERT_EQ(1u, cajas.Cajas().size());
        EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find(c.dice)) << cajas.Cajas()[0].texto;
        EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find(dir.Ruta().string()))
            << cajas.Cajas()[0].texto;
        EXPECT_EQ(c.idiomas, Idiomas(*ed)->count());
        EXPECT_GE(Secciones(*ed)->findText("Generar"), 0);
    }
}

TEST_F(EditorIdioma, CambiarDeSeccionYSalirGuardanLasEdiciones)
{
    Escuela().HayDatos = 1;
    TFormCambioIdioma2 ed(nullptr);
    QDialog abierta;
    abierta.setObjectName("FormGenerar");
    auto* boton = new QPushButton("&Generar", &abierta);
    boton->setObjectName("BGenerar");

    Elige(Secciones(ed), "Generar");
    ASSERT_GE(Fila(Rejilla(ed), "BGenerar"), 0);
    Pon(Rejilla(ed), "BGenerar", 1, "&Lanzar");
    // A row whose key was erased is not written.
    Pon(Rejilla(ed), "RBUno", 1, "Cambiado");
    Pon(Rejilla(ed), "RBUno", 0, "");
    Elige(Secciones(ed), "Otros");
    EXPECT_EQ(Valor("Prueba.IDI", "Generar", "BGenerar"), "&Lanzar");
    EXPECT_EQ(Valor("Prueba.IDI", "Generar", "RBUno"), "Uno");
    EXPECT_EQ(boton->text(), "&Lanzar"); // open windows are translated again

    Pon(Rejilla(ed), "SAtencion", 1, Q("\xA1Ojo!"));
    Pon(Rejilla(ed), "SHorario", 1, "Cuadrante");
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
    Elige(Secciones(ed), "Generar");
    Pon(Rejilla(ed), "BGenerar", 1, "&Antes del cambio");
    Elige(Idiomas(ed), "otro");
    EXPECT_EQ(Valor("Prueba.IDI", "Generar", "BGenerar"), "&Antes del cambio");
    EXPECT_EQ(Valor("OTRO.idi", "Generar", "BGenerar"), "Go");
    EXPECT_STREQ(IdiomaActual().NombreIdioma, "otro");
    EXPECT_EQ(tvtest::Control<QLabel>(ed, "labIdioma").text(), "otro");
    EXPECT_EQ(Rejilla(ed)->rowCount(), 0);
    // The program speaks the new language while the editor is still open.
    EXPECT_EQ(TraduceTexto("SAtencion", "x"), "Attention");
    EXPECT_EQ(IdiomaActual().TituloAtencion, "Attention");
    ed.BSalirClick();
    EXPECT_EQ(Valor("OTRO.idi", "Generar", "BGenerar"), "Go");
}

TEST_F(EditorIdioma, RecuperarLineaTomaElTextoDeSerie)
{
    TFormCambioIdioma2 ed(nullptr);
    Elige(Secciones(ed), "Generar");
    const int f = Fila(Rejilla(ed), "BGenerar");
    Rejilla(ed)->setCurrentCell(f, 1);
    ed.BRecuperarClick();
    EXPECT_EQ(Rejilla(ed)->item(f, 1)->text(), "&Generar");
    // A key the stock copy lacks gives an empty text.
    Rejilla(ed)->setCurrentCell(Fila(Rejilla(ed), "RBUno"), 1);
    ed.BRecuperarClick();
    EXPECT_EQ(Rejilla(ed)->item(Fila(Rejilla(ed), "RBUno"), 1)->text(), "");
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
        EXPECT_NE(qobject_cast<TFormRespaldo*>(&d), nullptr);
        auto& intervalo = tvtest::Control<QSpinBox>(d, "SpinIntervalo");
        auto& archivo = tvtest::Control<QLineEdit>(d, "EdArchivo");
        EXPECT_EQ(intervalo.value(), 100);
        EXPECT_EQ(archivo.text(), "RESPALDO");
        intervalo.setValue(15);
        archivo.setText(Q("../otra/COPIA\xD1"));
        return static_cast<int>(QDialog::Accepted);
    }));
    EXPECT_TRUE(visto);
    EXPECT_EQ(IntervaloRespaldo, 15.0);
    EXPECT_STREQ(NombreRespaldo, "COPIA\xD1");

    EXPECT_FALSE(MCopiaSeguridad(nullptr, [&](QDialog& d) {
        tvtest::Control<QSpinBox>(d, "SpinIntervalo").setValue(3);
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
    const QHeaderView* h = Rejilla(ed)->horizontalHeader();
    EXPECT_GE(Rejilla(ed)->viewport()->width(), h->sectionSize(0) + h->sectionSize(1));
    ed.hide();
}

namespace {

// The language file and its stock copy as they are delivered.
class EditorIdiomaDeSerie : public EditorIdioma
{
  protected:
    EditorIdiomaDeSerie() : EditorIdioma("Castellano") {}
    void SetUp() override
    {
        const std::filesystem::path recursos = std::filesystem::path(TV_SOURCE_DIR) / "resources";
        for (const char* n : {"Castellano.IDI", "Castellano.INI"})
            std::filesystem::copy_file(recursos / n, dir / n);
        ASSERT_TRUE(plat::LeeArchivo(dir / "Castellano.IDI", deSerie));
        EditorIdioma::SetUp();
    }
    std::string Archivo()
    {
        std::string r;
        EXPECT_TRUE(plat::LeeArchivo(dir / "Castellano.IDI", r));
        return r;
    }
    // The editor as the command opens it, worked by `usa` while it is up.
    void Edita(const std::function<void(TFormCambioIdioma2&)>& usa)
    {
        bool visto = false;
        MCambioIdioma(nullptr, [&](QDialog& d) {
            visto = true;
            auto& ed = static_cast<TFormCambioIdioma2&>(d);
            ed.show();
            QApplication::setActiveWindow(&ed);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&ed));
            usa(ed);
            EXPECT_FALSE(ed.isVisible()) << "the editor was left";
            return ed.result();
        });
        EXPECT_TRUE(visto);
    }
    // A section chosen with the arrow keys in its list.
    void SeccionConTeclas(TFormCambioIdioma2& ed, const QString& seccion)
    {
        QComboBox* c = Secciones(ed);
        c->setFocus();
        const int i = c->findText(seccion);
        ASSERT_GE(i, 0) << seccion.toStdString();
        while (c->currentIndex() > i)
            QTest::keyClick(c, Qt::Key_Up);
        while (c->currentIndex() < i)
            QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(SeccionActual, seccion.toStdString()) << "the chosen section is shown";
        ASSERT_GT(Rejilla(ed)->rowCount(), 0);
    }
    // A section chosen with the mouse in the list it drops.
    void SeccionConRaton(TFormCambioIdioma2& ed, const QString& seccion)
    {
        QComboBox* c = Secciones(ed);
        QTest::mouseClick(c, Qt::LeftButton);
        QAbstractItemView* lista = c->view();
        ASSERT_TRUE(QTest::qWaitFor([lista] { return lista->isVisible(); }));
        // A release right after the press that dropped the list is taken as
        // part of that press; a user's next click comes later.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const int i = c->findText(seccion);
        ASSERT_GE(i, 0) << seccion.toStdString();
        // Scrolled to, as the user does in a long list.
        const QModelIndex indice = c->model()->index(i, 0);
        lista->scrollTo(indice);
        const QPoint p = lista->visualRect(indice).center();
        QTest::mouseMove(lista->viewport(), p);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
        // The dropped list was a window of its own: the editor is the active
        // one again, as the window system makes it once the list closes.
        QApplication::setActiveWindow(&ed);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
        ASSERT_EQ(c->currentIndex(), i);
        ASSERT_EQ(SeccionActual, seccion.toStdString()) << "the chosen section is shown";
        ASSERT_GT(Rejilla(ed)->rowCount(), 0);
    }
    // Types `texto` over the text of `clave`'s row, as a typist does: a
    // click on the cell, the keys, Enter.
    void Teclea(TFormCambioIdioma2& ed, const char* clave, const QString& texto)
    {
        QTableWidget* t = Rejilla(ed);
        const int f = Fila(t, clave);
        ASSERT_GE(f, 0) << clave;
        const QModelIndex celda = t->model()->index(f, 1);
        t->scrollTo(celda);
        // The focus the click gives (the test's clicks do not move it).
        t->setFocus();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(celda).center());
        ASSERT_EQ(t->currentIndex(), celda);
        for (QChar ch : texto)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The grid takes the text once Enter's turn is over.
        QApplication::processEvents();
        ASSERT_EQ(t->item(f, 1)->text(), texto);
    }

    std::string deSerie;
};

// Looking at every section and leaving, by any way out, writes nothing: the
// texts in quotes (those with blanks at either end) keep their one pair.
TEST_F(EditorIdiomaDeSerie, VerLasSeccionesYSalirNoCambiaElArchivo)
{
    const struct
    {
        const char* que;
        std::function<void(TFormCambioIdioma2&)> sal;
    } salidas[] = {
        {"Salir con el raton",
         [](TFormCambioIdioma2& ed) {
             QTest::mouseClick(&tvtest::Control<QPushButton>(ed, "BSalir"), Qt::LeftButton);
         }},
        {"Escape", [](TFormCambioIdioma2& ed) { QTest::keyClick(&ed, Qt::Key_Escape); }},
        {"la ventana cerrada", [](TFormCambioIdioma2& ed) { ed.close(); }},
    };
    for (const auto& s : salidas) {
        SCOPED_TRACE(s.que);
        // Every section by the keys (once: it takes a while), Otros, which
        // holds most quoted texts, and the main window's by the mouse too.
        const bool todas = &s == &salidas[0];
        Edita([&](TFormCambioIdioma2& ed) {
            if (todas) {
                for (int i = 0; i < Secciones(ed)->count(); ++i)
                    ASSERT_NO_FATAL_FAILURE(SeccionConTeclas(ed, Secciones(ed)->itemText(i)));
            } else {
                // Its name typed in the list, which goes to it.
                Secciones(ed)->setFocus();
                QTest::keyClicks(Secciones(ed), QStringLiteral("Otros"));
                ASSERT_EQ(SeccionActual, "Otros");
            }
            s.sal(ed);
        });
        EXPECT_TRUE(Archivo() == deSerie);
        Edita([&](TFormCambioIdioma2& ed) {
            ASSERT_NO_FATAL_FAILURE(SeccionConRaton(ed, "Otros"));
            EXPECT_EQ(Rejilla(ed)->item(Fila(Rejilla(ed), "STrabajando"), 1)->text(), " - Trabajando . . .")
                << "the text as the program shows it";
            SeccionConRaton(ed, "Menu");
            s.sal(ed);
        });
        EXPECT_TRUE(Archivo() == deSerie);
    }
    EXPECT_EQ(TraduceTexto("SHacerComprob", "x"), " \xBF HACER COMPROBACIONES ? ");
}

// What is typed reads back as typed, blanks and quotes at its ends
// included; every other line of the file stays byte for byte; and the
// editor opened again shows it as typed and leaves it alone.
TEST_F(EditorIdiomaDeSerie, LoTecleadoSeLeeComoSeTecleo)
{
    const struct
    {
        const char* clave;
        QString texto;
    } tecleados[] = {
        {"STrabajando", QStringLiteral("  Trabajando  ")},
        {"SAtencion", QStringLiteral("\"Ojo\"")},
        {"SInformacion", QStringLiteral("'Nota'")},
        {"SAdvertencia", QStringLiteral("Cuidado")},
    };
    Edita([&](TFormCambioIdioma2& ed) {
        ASSERT_NO_FATAL_FAILURE(SeccionConTeclas(ed, "Otros"));
        for (const auto& t : tecleados)
            Teclea(ed, t.clave, t.texto);
        QTest::mouseClick(&tvtest::Control<QPushButton>(ed, "BSalir"), Qt::LeftButton);
    });
    const std::string escrito = Archivo();
    const plat::ArchivoIni ini(dir / "Castellano.IDI");
    for (const auto& t : tecleados)
        EXPECT_EQ(ini.LeeCadena("Otros", t.clave, "<no>"), t.texto.toStdString()) << t.clave;

    // Line by line: only the typed keys' lines differ.
    const auto lineas = [](const std::string& s) {
        std::vector<std::string> v;
        for (size_t a = 0; a <= s.size();) {
            const size_t b = std::min(s.find('\n', a), s.size());
            v.push_back(s.substr(a, b - a));
            a = b + 1;
        }
        return v;
    };
    const std::vector<std::string> antes = lineas(deSerie), despues = lineas(escrito);
    ASSERT_EQ(antes.size(), despues.size());
    int cambiadas = 0;
    for (size_t i = 0; i < antes.size(); ++i) {
        if (antes[i] == despues[i]) continue;
        ++cambiadas;
        const bool tecleada = std::any_of(std::begin(tecleados), std::end(tecleados), [&](const auto& t) {
            return despues[i].rfind(std::string(t.clave) + "=", 0) == 0;
        });
        EXPECT_TRUE(tecleada) << despues[i];
    }
    EXPECT_EQ(cambiadas, static_cast<int>(std::size(tecleados)));

    Edita([&](TFormCambioIdioma2& ed) {
        ASSERT_NO_FATAL_FAILURE(SeccionConTeclas(ed, "Otros"));
        for (const auto& t : tecleados)
            EXPECT_EQ(Rejilla(ed)->item(Fila(Rejilla(ed), t.clave), 1)->text(), t.texto) << t.clave;
        QTest::keyClick(&ed, Qt::Key_Escape);
    });
    EXPECT_TRUE(Archivo() == escrito);
}

} // namespace
