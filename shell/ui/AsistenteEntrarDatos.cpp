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
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace modelo;

const TFormAsistenteEntrarDatos::DefPaso TFormAsistenteEntrarDatos::Pasos[9] = {
    {"TabNomAsg", "LTextoNomAsg",
     "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", 1032},
    {"TabProfes", "LTextoProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.",
     1033},
    {"TabGrupos", "LTextoGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.",
     1034},
    {"TabAulas", "LTextoAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", 1035},
    {"TabAsig", "LTextoAsig", "Escriba una l\xEDnea para cada asignatura de cada grupo.", 1038},
    {"TabConex", "LTextoConex", "Revise las conexiones.", 1040},
    {"TabProfes", "LTextoProfes2", "Revise las horas de todos los profesores, comprobando las sumas.", 1033},
    {"TabGrupos", "LTextoGrupos2", "Revise las horas de todos los grupos, comprobando las sumas.", 1034},
    {"TabAulas", "LTextoAulas2", "Revise las horas de todas las aulas, comprobando las sumas.", 1035},
};

namespace {

constexpr const char* PaginasMarco[] = {"TabNomAsg", "TabAsigProf", "TabProfes", "TabGrupos",  "TabAulas",
                                        "TabPGA",    "TabAsig",     "TabConex",  "TabResPref", "TabComent"};

QTabWidget* PaginasDe(QWidget* marco)
{
    return marco ? marco->findChild<QTabWidget*>(QStringLiteral("PageControl")) : nullptr;
}

void MuestraPagina(QTabWidget* t, const char* nombre, bool visible)
{
    if (!t) return;
    for (int i = 0; i < t->count(); ++i)
        if (t->widget(i)->objectName() == QLatin1String(nombre)) t->setTabVisible(i, visible);
}

} // namespace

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

    connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });
    for (QWidget* w :
         {static_cast<QWidget*>(Draw3D1), static_cast<QWidget*>(LTexto), static_cast<QWidget*>(LTitulo)})
        w->installEventFilter(this);
    // The frame going away takes the guide with it, and the main window
    // gets its menu and tool bar back.
    if (marco_)
        connect(marco_, &QObject::destroyed, this, [this] {
            marco_ = nullptr;
            Restaura();
            close();
        });

    if (QScreen* s = screen()) {
        const QRect p = s->geometry();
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
    if (!oculto_) {
        ocultasAntes_.clear();
        if (QTabWidget* t = PaginasDe(marco_))
            for (int i = 0; i < t->count(); ++i)
                if (!t->isTabVisible(i)) ocultasAntes_.push_back(t->widget(i)->objectName());
    }
    for (const char* p : PaginasMarco)
        MuestraPagina(PaginasDe(marco_), p, false);
    principal_->SoloPanelDatos();
    oculto_ = true;
}

void TFormAsistenteEntrarDatos::RestaurarPestanas()
{
    if (!marco_ || !principal_) return;
    for (const char* p : PaginasMarco)
        MuestraPagina(PaginasDe(marco_), p, !ocultasAntes_.contains(QLatin1String(p)));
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

void TFormAsistenteEntrarDatos::DevuelveVentana()
{
    principal_->DevuelvePaneles();
    oculto_ = false;
}

void TFormAsistenteEntrarDatos::MostrarPaso()
{
    OcultarPestanas();
    const DefPaso& p = Pasos[std::clamp(Paso, 1, 9) - 1];
    LTexto->setText(plat::AQString(TraduceTextoSeccion("AsistenteEntrarDatos", p.clave, p.texto)));
    if (QTabWidget* t = PaginasDe(marco_)) {
        MuestraPagina(t, p.pagina, true);
        if (QWidget* w = t->findChild<QWidget*>(QString::fromLatin1(p.pagina))) t->setCurrentWidget(w);
    }
    setProperty("HelpContext", p.ayuda);
}

void TFormAsistenteEntrarDatos::BSiguienteClick()
{
    if (Paso >= 9) return;
    ++Paso;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BAnteriorClick()
{
    if (Paso <= 1) return;
    --Paso;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick()
{
    if (principal_) principal_->ActualizarTitulo();
    RestaurarPestanas();
    close();
}

void TFormAsistenteEntrarDatos::closeEvent(QCloseEvent* e)
{
    Restaura();
    QWidget::closeEvent(e);
}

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
