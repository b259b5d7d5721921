/*
 * Builds the launcher's window in code and runs its two jobs: starting a program and installing an
 * update. The constructor checks the version before the window shows and uncovers the update
 * controls when another one is offered. BActualizaClick then downloads, with Progreso and Parar as
 * the callbacks, and leaves the started installer to a timer that collects it. descargando_ and
 * cerrarTrasDescarga_ tie the download to closeEvent, so a close asked for meanwhile waits until
 * BActualizaClick has its result.
 */
#include "launcher/ui/FormQInter.h"

#include "launcher/Version.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/ErrorTabla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

const char* const kAtencion = "Atenci\xF3n";
// The product picture is installation data: shown when the program folder has one.
const char* const kArchivoImagen = "Velmora.png";

// The window's background: a horizontal gradient under every control.
class PanelDegradado : public QWidget
{
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(78, 160, 177));
        g.setColorAt(1, QColor(154, 208, 248));
        p.fillRect(rect(), g);
    }
};

// A title in raised letters: light above and to the left, shade below.
class EtiquetaRelieve : public QWidget
{
  public:
    EtiquetaRelieve(const QString& texto, QWidget* padre) : QWidget(padre), texto_(texto) {}
    QString Texto() const { return texto_; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        // The margin leaves room for the two copies shifted by one pixel. The face is drawn last
        // so that it covers the middle of both.
        const QRect r = rect().adjusted(2, 2, -2, -2);
        p.setPen(QColor(255, 255, 255));
        p.drawText(r.translated(-1, -1), Qt::AlignCenter, texto_);
        p.setPen(QColor(40, 60, 90));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, texto_);
        p.setPen(QColor(0, 0, 128));
        p.drawText(r, Qt::AlignCenter, texto_);
    }

  private:
    QString texto_;
};

// The product picture, or a small timetable drawn in its place.
class Imagen : public QWidget
{
  public:
    Imagen(const QPixmap& foto, QWidget* padre) : QWidget(padre), foto_(foto) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!foto_.isNull()) {
            p.drawPixmap(rect(), foto_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            return;
        }
        const QRectF hoja = QRectF(rect()).adjusted(10, 12, -10, -12);
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRoundedRect(hoja, 6, 6);
        const int cols = 5, filas = 6;
        // The 14 pixels taken from the height are the 12 of the heading bar drawn last and a gap
        // of 2 before the first row.
        const double ancho = hoja.width() / cols, alto = (hoja.height() - 14) / filas;
        const QColor colores[] = {QColor(250, 200, 90), QColor(120, 190, 120), QColor(240, 130, 120),
                                  QColor(130, 170, 230)};
        p.setPen(Qt::NoPen);
        // The sum leaves gaps so that the grid looks like a timetable: row 0, column 1 gives 3 and
        // stays empty, while row 0, column 2 gives 6 % 4 = 2 and is filled with colour (0 + 4) % 4
        // = 0.
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < cols; ++c)
                if ((f * 7 + c * 3) % 4 != 3) {
                    p.setBrush(colores[(f + 2 * c) % 4]);
                    p.drawRect(QRectF(hoja.left() + c * ancho + 2, hoja.top() + 14 + f * alto + 2, ancho - 4,
                                      alto - 4));
                }
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(hoja.left(), hoja.top(), hoja.width(), 12));
    }

  private:
    QPixmap foto_;
};

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& geometria)
{
    // The parent owns the button and deletes it with itself, so the window keeps plain pointers.
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(geometria);
    return b;
}

} // namespace

TFormQInter::TFormQInter(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("FormQInter"));
    setWindowTitle(QStringLiteral("Velmora V8"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(516, 322);
    // With no screen to ask, the window is left where the system puts it.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());

    // The panel fills the fixed window and is the parent of the controls below, so their
    // coordinates are the window's own and the gradient shows behind them.
    Draw3D1 = new PanelDegradado(this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setGeometry(0, 0, 516, 322);

    auto* titulo = new EtiquetaRelieve(QStringLiteral("Velmora Vantiro 8"), Draw3D1);
    titulo->setObjectName(QStringLiteral("fcLabel2"));
    titulo->setGeometry(176, 10, 326, 52);
    QFont ft(QStringLiteral("Comic Sans MS"), 22);
    ft.setBold(true);
    titulo->setFont(ft);
    fcLabel2 = titulo;

    // A missing or unreadable picture gives a null pixmap, and Imagen then draws its timetable.
    fcImager2 = new Imagen(
        QPixmap(QString::fromStdString(plat::BuscaEnCarpeta(plat::DirPrograma(), kArchivoImagen).string())),
        Draw3D1);
    fcImager2->setObjectName(QStringLiteral("fcImager2"));
    fcImager2->setGeometry(4, 8, 135, 141);

    BHorarios = Boton(Draw3D1, "BHorarios", QStringLiteral("&Generador de horarios"), {244, 96, 253, 34});
    BGrupos = Boton(Draw3D1, "BGrupos", QStringLiteral("&Organizador de grupos"), {244, 136, 252, 34});
    BSalir = Boton(Draw3D1, "BSalir", QStringLiteral("&Salir"), {244, 176, 81, 56});

    LActualiza = new QLabel(Draw3D1);
    LActualiza->setObjectName(QStringLiteral("LActualiza"));
    // The server's answer lands in this label: never read it as markup.
    LActualiza->setTextFormat(Qt::PlainText);
    // Up to the update button; a long version wraps rather than hides under it.
    LActualiza->move(32, 266);
    // From the label's left edge at 32 to six pixels short of the button at 375: 337 pixels.
    LActualiza->setFixedWidth(375 - 32 - 6);
    LActualiza->setWordWrap(true);
    LActualiza->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont fl(QStringLiteral("Comic Sans MS"), 9);
    fl.setStyleHint(QFont::SansSerif);
    fl.setBold(true);
    LActualiza->setFont(fl);
    QPalette pal = LActualiza->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    LActualiza->setPalette(pal);

    BActualiza = Boton(Draw3D1, "BActualiza", QStringLiteral("&Actualizar"), {375, 266, 123, 25});
    BarraDescarga = new QProgressBar(Draw3D1);
    BarraDescarga->setObjectName(QStringLiteral("ProgressBar1"));
    BarraDescarga->setGeometry(375, 296, 122, 16);
    BarraDescarga->setRange(0, 100);
    BarraDescarga->setValue(0);
    BarraDescarga->setTextVisible(false);

    connect(BHorarios, &QPushButton::clicked, this, &TFormQInter::BHorariosClick);
    connect(BGrupos, &QPushButton::clicked, this, &TFormQInter::BGruposClick);
    connect(BSalir, &QPushButton::clicked, this, &TFormQInter::BSalirClick);
    connect(BActualiza, &QPushButton::clicked, this, &TFormQInter::BActualizaClick);

    // The offer shows the label and the button; the bar appears when a download starts.
    LActualiza->hide();
    BActualiza->hide();
    BarraDescarga->hide();

    // Made here but left stopped: BActualizaClick starts it with an installer to watch, and
    // RecogeInstaladores stops it when none is left.
    recogida_ = new QTimer(this);
    recogida_->setInterval(250);
    connect(recogida_, &QTimer::timeout, this, &TFormQInter::RecogeInstaladores);

    // A download killed midway left its temporary file (an installer's size)
    // in the program folder; one that cannot be listed is said.
    try {
        lanzador::BorraDescargasAbandonadas(plat::DirPrograma());
    } catch (const plat::ErrorTabla& e) {
        Aviso(e.what());
    }

    // Settings that cannot be read are neither taken nor written over: said once.
    if (const plat::ArchivoIni ini(plat::BuscaEnCarpeta(plat::DirPrograma(), lanzador::ArchivoIniLanzador));
        !ini.Error().empty())
        Aviso(ini.Error());
    config_ = lanzador::LeeConfigActualizacion(plat::DirPrograma());
    // The check blocks until it has an answer or gives up. A state other than the two handled
    // below leaves the update controls hidden and says nothing.
    lanzador::Comprobacion c = lanzador::ComprobarVersion(config_, plat::DirPrograma());
    if (c.estado == lanzador::EstadoComprobacion::ErrorConexion) {
        Aviso("Error de conexi\xF3n");
    } else if (c.estado == lanzador::EstadoComprobacion::OtraVersion) {
        // Kept for BActualizaClick, which does nothing while this name is empty and passes the
        // version on with it to the download.
        NombreInstalador = c.instalador;
        VersionOfrecida = c.respuesta;
        // The caption breaks its line with LF CR; a label needs only the LF.
        QString texto = plat::AQString(lanzador::TextoOferta(c.local, c.respuesta));
        texto.remove(QLatin1Char('\r'));
        LActualiza->setText(texto);
        // The width is fixed, so this fits the height to the wrapped text.
        LActualiza->adjustSize();
        LActualiza->show();
        BActualiza->show();
    }
}

TFormQInter::~TFormQInter()
{
    // An installer still running goes on without the window, and is
    // collected when it ends.
    for (plat::Proceso& p : Instaladores)
        plat::SueltaProceso(p);
}

void TFormQInter::Aviso(const std::string& texto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, kAtencion, texto);
}

void TFormQInter::HabilitaBotones(bool si)
{
    for (QPushButton* b : {BHorarios, BGrupos, BSalir, BActualiza})
        b->setEnabled(si);
}

void TFormQInter::BHorariosClick()
{
    Arranca("Tarvel");
}

void TFormQInter::BGruposClick()
{
    Arranca("Grupos");
}

void TFormQInter::BSalirClick()
{
    close();
}

void TFormQInter::Arranca(const char* programa)
{
    // Minimises before trying, so a failure has to bring the window back before its message. On
    // success the launcher closes itself after EsperaArranqueMs.
    showMinimized();
    // The program runs in the program folder, which becomes its own.
    const auto dir = plat::DirPrograma();
    const auto ruta = dir / programa;
    plat::Proceso p;
    // A program that cannot be looked for is said so, with the reason.
    const plat::Mirada m = plat::Mira(ruta);
    // Anything but a file leaves `p` invalid, so a missing program and a failed start share the
    // branch below.
    if (m.presencia == plat::Presencia::Archivo) p = plat::IniciaProceso(ruta, {}, dir);
    if (!p.Valido()) {
        showNormal();
        raise();
        activateWindow();
        std::string texto = std::string("No se ha podido iniciar ") + programa + ".";
        if (!m) texto += ' ' + plat::TextoNoSeVe(ruta, m.error);
        Aviso(texto);
        return;
    }
    // Not waited for: it outlives the launcher.
    BHorarios->setEnabled(false);
    BGrupos->setEnabled(false);
    // With `this` as context the timer dies with the window. If a download is running by then,
    // closeEvent turns this close into a request to stop it.
    QTimer::singleShot(EsperaArranqueMs, this, [this] { close(); });
}

void TFormQInter::TerminarProcesos()
{
    for (plat::Proceso* p : {&ProcesoHorarios, &ProcesoGrupos})
        if (p->Valido()) plat::TerminaProceso(*p);
}

void TFormQInter::BActualizaClick()
{
    // A click while a download runs must not begin a second one: both would share the bar,
    // TamInstalador and the flags.
    if (descargando_ || NombreInstalador.empty()) return;
    TerminarProcesos();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HabilitaBotones(false);
    // Forgets the size of an earlier download; the bar works with -1 until Progreso brings the new
    // one.
    TamInstalador = -1;
    BarraDescarga->setValue(0);
    BarraDescarga->show();

    // The flag is up just while DescargaInstalador runs, which is when closeEvent has to hold the
    // window open. During it the download reports through Progreso and asks Parar whether to stop.
    descargando_ = true;
    lanzador::Descarga d =
        lanzador::DescargaInstalador(config_, NombreInstalador, VersionOfrecida, plat::DirPrograma(), *this);
    descargando_ = false;

    // Undone before the result is looked at, so the failure branches below also leave the buttons
    // enabled and the normal cursor back.
    QApplication::restoreOverrideCursor();
    HabilitaBotones(true);
    BarraDescarga->hide();
    // The user closed the window during the download. descargando_ is already false, so closeEvent
    // accepts this time; returning here also keeps a finished installer from being started and a
    // stopped one from being reported.
    if (cerrarTrasDescarga_) {
        close();
        return;
    }
    if (d.resultado != lanzador::ResultadoDescarga::Hecha) {
        Aviso(lanzador::TextoDescarga(d));
        return;
    }
    plat::Proceso instalador = lanzador::IniciaInstalador(d.instalador, plat::DirPrograma());
    if (!instalador.Valido()) {
        Aviso("No se ha podido iniciar el instalador " + NombreInstalador + ".");
        return;
    }
    // The window stays open while the installer runs, so its process is kept for the timer to look
    // at. Starting a timer that already runs merely restarts its interval.
    Instaladores.push_back(instalador);
    recogida_->start();
    LActualiza->setText(QStringLiteral("Actualizado"));
    LActualiza->adjustSize();
}

void TFormQInter::RecogeInstaladores()
{
    // Ended installers leave the list; once it is empty the timer stops, so an idle launcher is
    // not woken four times a second.
    std::erase_if(Instaladores, [](plat::Proceso& p) { return !plat::ProcesoVivo(p); });
    if (Instaladores.empty()) recogida_->stop();
}

void TFormQInter::Progreso(std::int64_t hechos, std::int64_t tam)
{
    // Stored first because IdFTP1Work reads it to place the bar.
    TamInstalador = tam;
    IdFTP1Work(hechos);
}

void TFormQInter::IdFTP1Work(std::int64_t hechos)
{
    BarraDescarga->setValue(lanzador::PosicionBarra(hechos, TamInstalador));
}

void TFormQInter::closeEvent(QCloseEvent* e)
{
    // A download in progress is stopped first; the window closes when it has
    // cleaned up.
    if (descargando_) {
        // Parar hands this flag to the download. The window must outlive the call, since
        // BActualizaClick is still running on it and closes it when the download returns.
        cerrarTrasDescarga_ = true;
        e->ignore();
        return;
    }
    e->accept();
}
