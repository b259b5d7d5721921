/*
 * Ties the platform services to Qt: it shows message boxes, drives the event pumps, loads Spanish
 * texts and sets a menu style. InstalaPlataformaQt does the wiring by handing over callbacks that
 * the services call when they need Qt. PreparaEntornoQt has to run before the application object
 * exists and the installers after it, since translators and timers are parented to that object.
 * The two automatic closers act only when their environment variable holds a value.
 */
#include "platform/qt/PlataformaQt.h"

#include "platform/Bombeo.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace plat {
namespace {

// Shows the box modally and turns the button pressed into a Respuesta. Buttons the box does not
// offer keep null pointers, and the answers at the end rely on that.
Respuesta CajaQt(const CajaMensaje& c)
{
    QMessageBox caja(QApplication::activeWindow());
    caja.setWindowTitle(AQString(c.titulo));
    caja.setText(AQString(c.texto));
    switch (c.tipo) {
    case TipoMensaje::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    case TipoMensaje::Advertencia:
        caja.setIcon(QMessageBox::Warning);
        break;
    case TipoMensaje::Error:
        caja.setIcon(QMessageBox::Critical);
        break;
    case TipoMensaje::Confirmacion:
        caja.setIcon(QMessageBox::Question);
        break;
    case TipoMensaje::Simple:
        caja.setIcon(QMessageBox::NoIcon);
        break;
    }
    QPushButton* si = nullptr;
    QPushButton* no = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    switch (c.botones) {
    case Botones::Aceptar:
        aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        break;
    case Botones::AceptarCancelar:
        aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        cancelar = caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    case Botones::SiNo:
        si = caja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        no = caja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        break;
    case Botones::SiNoCancelar:
        si = caja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        no = caja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        cancelar = caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    }
    // Escape and closing the window then count as Cancelar. A SiNo box has no such button, and Qt
    // itself takes its only NoRole button for escape.
    if (cancelar) caja.setEscapeButton(cancelar);
    caja.exec();
    QAbstractButton* b = caja.clickedButton();
    // The null test matters because absent buttons are null too: in a box with only Aceptar,
    // closed without a click, `b == si` alone would hold and answer Si.
    if (b && b == si) return Respuesta::Si;
    if (b && b == no) return Respuesta::No;
    if (b && b == aceptar) return Respuesta::Aceptar;
    // Reached by Cancelar or when no button was clicked, as after the reject() in
    // CierreAutomaticoCajas: the answer is Cancelar if offered, else No, else Aceptar.
    if (cancelar) return Respuesta::Cancelar;
    return no ? Respuesta::No : Respuesta::Aceptar;
}

class EstiloMenus : public QProxyStyle
{
  public:
    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override
    {
        if (pista == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(pista, opcion, widget, devuelto);
    }
};

} // namespace

namespace {

// Texts Qt 6's Spanish catalogue lacks (their context was renamed after it
// was translated): the file chooser's type column.
class TextosQtQueFaltan : public QTranslator
{
  public:
    using QTranslator::QTranslator;
    // No catalogue is loaded into this translator, so the base class would call it empty, and Qt
    // announces no language change when an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* desambiguacion,
                      int n) const override
    {
        Q_UNUSED(desambiguacion);
        Q_UNUSED(n);
        struct Texto
        {
            const char* contexto;
            const char* original;
            const char* espanol; // UTF-8
        };
        static const Texto textos[] = {
            {"QAbstractFileIconProvider", "Drive", "Unidad"},
            {"QAbstractFileIconProvider", "Folder", "Carpeta"},
            {"QAbstractFileIconProvider", "File", "Archivo"},
            {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
            {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
            {"QAbstractFileIconProvider", "Alias", "Alias"},
            {"QFileSystemModel", "Folder", "Carpeta"},
            {"QFileSystemModel", "Drive", "Unidad"},
            {"QFileSystemModel", "unknown", "desconocido"},
            {"QFileDialog", "unknown", "desconocido"},
        };
        if (!contexto || !texto) return {};
        for (const Texto& t : textos)
            if (qstrcmp(contexto, t.contexto) == 0 && qstrcmp(texto, t.original) == 0)
                return QString::fromUtf8(t.espanol);
        // A null string sends Qt on to the translator installed before this one, so the catalogue
        // still answers for other texts.
        return {};
    }
};

} // namespace

void PreparaEntornoQt()
{
    qputenv("LC_TIME", "es_ES.UTF-8");
}

bool CargaTextosQtEspanol()
{
    static QTranslator* traductor = nullptr;
    if (traductor) return true;
    // Set before the load, so the locale stays Spanish even when no catalogue is found.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // "qt_es" gathers the catalogues of every Qt module (widgets, printing...).
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qt_es"), carpeta) && !t->load(QStringLiteral("qtbase_es"), carpeta)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Installed last, so asked first: it answers only for the texts above.
    QCoreApplication::installTranslator(new TextosQtQueFaltan(QCoreApplication::instance()));
    // Kept only on success: a failed load is tried again on the next call, while a good one is
    // never installed twice.
    traductor = t;
    return true;
}

void InstalaEstiloMenus()
{
    if (dynamic_cast<EstiloMenus*>(QApplication::style())) return;
    QApplication::setStyle(new EstiloMenus);
}

void MaximizaVentana(QWidget* ventana)
{
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (pantalla) ventana->setGeometry(pantalla->availableGeometry());
    ventana->setWindowState(ventana->windowState() | Qt::WindowMaximized);
}

void InstalaPlataformaQt()
{
    InstalaManejadorMensajes(CajaQt);
    // The limit of 10 ms lets the caller's work go on even if events keep coming.
    InstalaBomba([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    // Painted, but no click or key reaches a window while a table waits.
    InstalaBombaEspera([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10); });
    CargaTextosQtEspanol();
    InstalaEstiloMenus();
}

void CierreAutomatico(QWidget* ventana)
{
    const char* ms = std::getenv("TV_CIERRE_AUTOMATICO_MS");
    if (!ms || !*ms) return;
    // With `ventana` as the timer's context, a window destroyed earlier cancels the call, so the
    // lambda never uses a dead pointer. Text that is no number gives 0: it fires as soon as the
    // event loop runs.
    QTimer::singleShot(std::atoi(ms), ventana, [ventana] {
        ventana->close();
        QCoreApplication::quit();
    });
}

AplicacionQt::AplicacionQt(int& argc, char** argv, std::string titulo)
    : QApplication(argc, argv), titulo_(std::move(titulo))
{
}

bool AplicacionQt::notify(QObject* receptor, QEvent* evento)
{
    // Names the base class's notify explicitly, since a plain call would come back here without
    // end.
    return EntregaSinSalir([&] { return QApplication::notify(receptor, evento); }, titulo_);
}

void CierreAutomaticoCajas()
{
    const char* ms = std::getenv("TV_CIERRE_AUTOMATICO_MS");
    if (!ms || !*ms) return;
    // Repeating: it fires inside the loop of whichever box is shown then.
    auto* reloj = new QTimer(QCoreApplication::instance());
    QObject::connect(reloj, &QTimer::timeout, reloj, [] {
        // Only the active modal dialog is rejected, one per tick, so nested boxes close from the
        // innermost out. With 200 set, a box opened at 250 ms is rejected at the 400 ms tick.
        if (auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget())) caja->reject();
    });
    reloj->start(std::atoi(ms));
}

} // namespace plat
