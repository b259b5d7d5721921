/*
 * Runs a small floating guide that walks through a fixed table of nine steps, showing one page of
 * the data frame at a time. Each move changes paso_ and calls MostrarPaso, which hides the guided
 * pages, sets the step's text and shows its page. The first hiding records which pages were hidden
 * already, and oculto_ stays true until they are given back. Closing, destruction and the loss of
 * the frame all go through Restaura, which acts only while oculto_ is set, so the main window is
 * not restored twice.
 */
#include "shell/ui/AsistenteEntrarDatos.h"

#include "model/Idioma.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/Asistentes.h"
#include "shell/ui/Traduccion.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace modelo;
using entrada::PaginaMarco;

// Step n is entry n - 1. The pages of teachers, groups and rooms come twice, first to be filled in
// and later to be checked, each time with a text key of its own: step 2 uses LTextoProfes and step
// 7 (index 6) LTextoProfes2. The texts are Windows-1252 bytes, so they go through AQString before
// display.
const TFormAsistenteEntrarDatos::DefPaso TFormAsistenteEntrarDatos::Pasos[9] = {
    {PaginaMarco::NomAsg, "LTextoNomAsg",
     "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", 1032},
    {PaginaMarco::Profes, "LTextoProfes",
     "Complete la ficha de todos los profesores, incluyendo las preferencias.", 1033},
    {PaginaMarco::Grupos, "LTextoGrupos",
     "Complete la ficha de todos los grupos, incluyendo las preferencias.", 1034},
    {PaginaMarco::Aulas, "LTextoAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.",
     1035},
    {PaginaMarco::Asig, "LTextoAsig", "Escriba una l\xEDnea para cada asignatura de cada grupo.", 1038},
    {PaginaMarco::Conex, "LTextoConex", "Revise las conexiones.", 1040},
    {PaginaMarco::Profes, "LTextoProfes2", "Revise las horas de todos los profesores, comprobando las sumas.",
     1033},
    {PaginaMarco::Grupos, "LTextoGrupos2", "Revise las horas de todos los grupos, comprobando las sumas.",
     1034},
    {PaginaMarco::Aulas, "LTextoAulas2", "Revise las horas de todas las aulas, comprobando las sumas.", 1035},
};

namespace {

// The pages hidden on every step. A page used in Pasos has to be listed here too, or it would stay
// visible after its step. AsigProf, PrGrAs, ResumenPref and Comentarios belong to no step and stay
// hidden for as long as the guide runs.
constexpr PaginaMarco PaginasGuiadas[] = {
    PaginaMarco::NomAsg,      PaginaMarco::AsigProf,   PaginaMarco::Profes, PaginaMarco::Grupos,
    PaginaMarco::Aulas,       PaginaMarco::PrGrAs,     PaginaMarco::Asig,   PaginaMarco::Conex,
    PaginaMarco::ResumenPref, PaginaMarco::Comentarios};

} // namespace

// Qt::Window makes this a top-level window although `owner` is its parent and deletes it.
// `principal` is kept as a plain pointer and may be used as late as the destructor, so it must
// outlive the guide.
TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(QWidget* owner, QWidget* marco,
                                                     InterfazGuiaDatos& principal)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), principal_(&principal),
      marco_(marco)
{
    setObjectName(QStringLiteral("FormAsistenteEntrarDatos"));
    setWindowTitle(QStringLiteral("Asistente entrar datos"));
    setProperty("HelpContext", 1003);
    setFixedSize(507, 58);
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    Draw3D1 = PanelAsistente(this, "Draw3D1");
    caja->addWidget(Draw3D1);
    auto* filas = new QVBoxLayout(Draw3D1);
    filas->setContentsMargins(6, 2, 4, 2);
    filas->setSpacing(0);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(3);
    const BotonesAsistente b = PonBotonesAsistente(Draw3D1, arriba, "Asistente para entrada de datos");
    LTitulo = b.LTitulo;
    BAnterior = b.BAnterior;
    BSiguiente = b.BSiguiente;
    BAyuda = b.BAyuda;
    BAyuda->setProperty("HelpContext", 10003);
    BCerrar = b.BCerrar;
    for (QPushButton* x : {BAnterior, BSiguiente, BAyuda, BCerrar})
        x->setFixedHeight(22);
    filas->addLayout(arriba);
    LTexto = new QLabel(Draw3D1);
    LTexto->setObjectName(QStringLiteral("LTexto"));
    // The step's text comes from the step table, never from the caption.
    LTexto->setProperty(plat::PropiedadDato, true);
    LTexto->setWordWrap(true);
    QFont negrita = LTexto->font();
    negrita.setBold(true);
    LTexto->setFont(negrita);
    LTexto->setStyleSheet(QStringLiteral("color: maroon;"));
    filas->addWidget(LTexto, 1);

    ConectaPaso(BAnterior, this, [this] { BAnteriorClick(); });
    ConectaPaso(BSiguiente, this, [this] { BSiguienteClick(); });
    ConectaPaso(BCerrar, this, [this] { BCerrarClick(); });
    // The buttons are left out of the filter, so their clicks still reach them while the rest of
    // the guide serves as a drag handle.
    for (QWidget* w :
         {static_cast<QWidget*>(Draw3D1), static_cast<QWidget*>(LTexto), static_cast<QWidget*>(LTitulo)})
        w->installEventFilter(this);
    // The frame going away takes the guide with it, and the main window
    // gets its menu and tool bar back.
    if (marco_)
        connect(marco_, &QObject::destroyed, this, [this] {
            // Cleared first, so that Restaura takes the branch that leaves the pages of the dying
            // frame alone.
            marco_ = nullptr;
            Restaura();
            close();
        });

    if (QScreen* s = screen()) {
        const QRect p = s->geometry();
        // Starts near the lower right corner: on a 1920 by 1080 screen, x = 1920 - 507 - 10 = 1403
        // and y = 1080 - 150 = 930.
        move(p.width() - width() - 10, p.height() - 150);
    }
    OcultarPestanas();
    MostrarPaso();
}

TFormAsistenteEntrarDatos::~TFormAsistenteEntrarDatos()
{
    Restaura();
}

void TFormAsistenteEntrarDatos::OcultarPestanas()
{
    if (!marco_ || !principal_) return;
    // The pages the frame itself keeps hidden (for this data set) stay so
    // when the guide gives the pages back.
    entrada::InterfazMarcoDatos& marco = principal_->PuertaDatos();
    // MostrarPaso comes through here on each step. Recording again while oculto_ is set would list
    // the pages the guide itself has hidden, and they would never come back.
    if (!oculto_) {
        ocultasAntes_.clear();
        for (PaginaMarco p : PaginasGuiadas)
            if (!marco.PestanaVisible(p)) ocultasAntes_.push_back(p);
    }
    for (PaginaMarco p : PaginasGuiadas)
        marco.FijaPestanaVisible(p, false);
    principal_->SoloPanelDatos();
    oculto_ = true;
}

// Shows each guided page again unless it is in ocultasAntes_, then gives the main window its parts
// back. Without a frame it does nothing and leaves oculto_ set, so that Restaura can still do the
// rest.
void TFormAsistenteEntrarDatos::RestaurarPestanas()
{
    if (!marco_ || !principal_) return;
    entrada::InterfazMarcoDatos& marco = principal_->PuertaDatos();
    for (PaginaMarco p : PaginasGuiadas)
        marco.FijaPestanaVisible(p, std::find(ocultasAntes_.begin(), ocultasAntes_.end(), p) ==
                                        ocultasAntes_.end());
    DevuelveVentana();
}

void TFormAsistenteEntrarDatos::Restaura()
{
    if (!oculto_ || !principal_) return;
    if (marco_)
        RestaurarPestanas();
    else
        DevuelveVentana(); // without its frame only the main window's own parts come back
}

// Clearing oculto_ turns later calls of Restaura into no-ops and lets the next OcultarPestanas
// record the hidden pages afresh.
void TFormAsistenteEntrarDatos::DevuelveVentana()
{
    principal_->DevuelvePaneles();
    oculto_ = false;
}

// Hides the guided pages before showing the one for this step, so the page of the previous step
// does not stay open. Without a frame only the text and the help number change.
void TFormAsistenteEntrarDatos::MostrarPaso()
{
    OcultarPestanas();
    const DefPaso& p = Pasos[std::clamp(paso_, 1, 9) - 1];
    LTexto->setText(plat::AQString(TraduceTextoSeccion("AsistenteEntrarDatos", p.clave, p.texto)));
    if (marco_ && principal_) {
        entrada::InterfazMarcoDatos& marco = principal_->PuertaDatos();
        // Made visible before it is brought to the front, since the call above has just hidden it.
        marco.FijaPestanaVisible(p.pagina, true);
        marco.MuestraPagina(p.pagina);
    }
    setProperty("HelpContext", p.ayuda);
}

void TFormAsistenteEntrarDatos::IrAPaso(int paso)
{
    // Values out of range go to the nearest end: 0 becomes step 1 and 12 becomes step 9.
    paso_ = std::clamp(paso, 1, 9);
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BSiguienteClick()
{
    // On the last step the button does nothing; the guide neither closes nor starts over.
    if (paso_ >= 9) return;
    ++paso_;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BAnteriorClick()
{
    if (paso_ <= 1) return;
    --paso_;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick()
{
    if (principal_) principal_->ActualizarTitulo();
    // This clears oculto_, so the Restaura that close() triggers through closeEvent finds nothing
    // left to do.
    RestaurarPestanas();
    close();
}

void TFormAsistenteEntrarDatos::closeEvent(QCloseEvent* e)
{
    // Covers a close that did not come from BCerrar, such as one from the window system.
    Restaura();
    QWidget::closeEvent(e);
}

// Moves the frameless window, which has no title bar to drag. The press stores the screen position
// and the release shifts the window by the difference: from (500, 900) to (450, 880) it goes 50
// left and 20 up, before AjustaAPantalla adjusts the target. The window does not follow the mouse
// in between.
bool TFormAsistenteEntrarDatos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        const QPoint p = static_cast<QMouseEvent*>(evento)->globalPosition().toPoint();
        XRaton = p.x();
        YRaton = p.y();
        return true; // taken here, not again by the panel under the label
    } else if (evento->type() == QEvent::MouseButtonRelease) {
        const QPoint p = static_cast<QMouseEvent*>(evento)->globalPosition().toPoint();
        const QPoint destino = pos() + QPoint(p.x() - XRaton, p.y() - YRaton);
        const QSize pantalla = screen() ? screen()->geometry().size() : QSize(width(), height());
        move(AjustaAPantalla(destino, size(), pantalla));
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
