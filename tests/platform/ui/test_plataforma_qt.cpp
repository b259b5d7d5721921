#include "common/Restaura.h"
#include "common/Teclas.h"
#include "platform/Mensajes.h"
#include "platform/qt/PlataformaQt.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

using tvtest::Pulsa;

// The file menu holds "&Imprimir" (greyed while printing is unavailable) and
// "Sal&ir": pressing the shared letter twice must land on "Salir" so the
// keyboard can still quit the program.
TEST(PlataformaQt, UnAtajoCompartidoLlegaAlElementoActivoPasandoUnoGris)
{
    plat::InstalaEstiloMenus();
    QMenu menu;
    QAction* imprimir = menu.addAction(QStringLiteral("&Imprimir"));
    imprimir->setEnabled(false);
    menu.addAction(QStringLiteral("Importar Datos"))->setEnabled(false);
    QAction* salir = menu.addAction(QStringLiteral("Sal&ir"));
    bool salio = false;
    QObject::connect(salir, &QAction::triggered, [&] { salio = true; });
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();

    Pulsa(&menu, Qt::Key_I, QStringLiteral("i"));
    EXPECT_EQ(menu.activeAction(), imprimir);
    Pulsa(&menu, Qt::Key_I, QStringLiteral("i"));
    EXPECT_EQ(menu.activeAction(), salir);
    Pulsa(&menu, Qt::Key_Return);
    EXPECT_TRUE(salio);

    // A greyed item reached by the keyboard still does nothing.
    bool imprimio = false;
    QObject::connect(imprimir, &QAction::triggered, [&] { imprimio = true; });
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    Pulsa(&menu, Qt::Key_I, QStringLiteral("i"));
    Pulsa(&menu, Qt::Key_Return);
    EXPECT_FALSE(imprimio);
    menu.close();
}

TEST(PlataformaQt, InstalarElEstiloDeMenuDosVecesDejaUnSoloEstilo)
{
    plat::InstalaEstiloMenus();
    QStyle* estilo = QApplication::style();
    plat::InstalaEstiloMenus();
    EXPECT_EQ(QApplication::style(), estilo);
}

TEST(PlataformaQt, LosTextosDeLosDialogosDeQtEstanEnCastellano)
{
    if (!plat::CargaTextosQtEspanol()) GTEST_SKIP() << "no Spanish Qt catalogue on this system";
    EXPECT_TRUE(plat::CargaTextosQtEspanol()); // a second call is harmless
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    // The printing module's catalogue too, and what Qt's catalogue lacks.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Carpeta"));
    // Dates and numbers in Qt's own widgets.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("diciembre"));
    EXPECT_EQ(QLocale().toString(2.5), QStringLiteral("2,5"));
}

// Without a window manager "maximised" alone leaves a dialog at its small
// natural size; the window must still cover the screen.
TEST(PlataformaQt, LaVentanaMaximizadaCubreLaPantallaSinGestorDeVentanas)
{
    QDialog d;
    new QLabel(QStringLiteral("pequeño"), &d);
    plat::MaximizaVentana(&d);
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    EXPECT_EQ(d.geometry().size(), pantalla->availableGeometry().size());
    EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
}

// The save question on exit is answered from the keyboard with the letters of
// "Sí" and "No", as the users' own system boxes allow.
TEST(PlataformaQt, LaPreguntaRespondeConLasLetrasDeSusBotones)
{
    tvtest::AlSalir fin([] { plat::InstalaManejadorMensajes(nullptr); });
    plat::InstalaPlataformaQt();
    struct Caso
    {
        int tecla;
        const char* texto;
        plat::Respuesta esperada;
    };
    for (const Caso& c :
         {Caso{Qt::Key_N, "n", plat::Respuesta::No}, Caso{Qt::Key_S, "s", plat::Respuesta::Si},
          Caso{Qt::Key_Escape, "", plat::Respuesta::Cancelar}}) {
        // Both timers go with their case: one left pending would close a
        // box of a later case, or of a later test of this process.
        const QObject delCaso;
        QTimer::singleShot(0, &delCaso, [&c] {
            if (QWidget* caja = QApplication::activeModalWidget())
                Pulsa(caja, c.tecla, QString::fromLatin1(c.texto));
        });
        // Never left waiting on the box, whatever happens to the key.
        QTimer::singleShot(3000, &delCaso, [] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) caja->done(0);
        });
        EXPECT_EQ(plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, "Advertencia", "\xBFSalvar?",
                                       plat::Botones::SiNoCancelar),
                  c.esperada)
            << c.texto;
    }
}
