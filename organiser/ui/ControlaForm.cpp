/*
 * Drives the organiser step by step from one small window that stays on top: a full introduction
 * at step 0, a bar of buttons afterwards. A move closes the current step's window, works out the
 * next step from the state (step, folder, course), and opens that step's window through the
 * factory table; a modal step may lead straight on to another move. The wizard also owns the line
 * menu that the grids share, whose commands act on whichever table and grid were last registered
 * as active. Saving under another name closes the step, copies the data and opens the same step
 * again.
 */
#include "organiser/ui/ControlaForm.h"

#include "organiser/Avisos.h"
#include "organiser/CambioTablas.h"
#include "organiser/Carpetas.h"
#include "organiser/Esquema.h"
#include "organiser/Lineas.h"
#include "organiser/ui/DialogosRejilla.h"
#include "organiser/ui/Fondo.h"
#include "organiser/ui/Listados.h"
#include "organiser/ui/PideCarpeta.h"
#include "organiser/ui/VentanasPaso.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Win1252.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "printing/informe/Render.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace organizador;

// Two layouts share the width: the introduction, 230 high with its buttons at 170, and the bar, 61
// high with the same buttons at 2.
constexpr int kAncho = 480;
constexpr int kAltoIntroduccion = 230;
constexpr int kAltoBarra = 61;
constexpr int kBotonesIntroduccion = 170;
constexpr int kBotonesBarra = 2;

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int alto, const QRect& r)
{
    QLabel* l = EtiquetaAzul(padre, nombre, texto);
    QFont f(QStringLiteral("Arial"));
    // The size is set in pixels, like the rectangle, so the text keeps its proportion to the box
    // whatever the screen's resolution.
    f.setPixelSize(alto);
    l->setFont(f);
    l->setGeometry(r);
    return l;
}

QString Carpeta(const std::string& nativa)
{
    return plat::AQString(plat::RutaMostrable(nativa));
}

bool HayEjecutorInforme()
{
    // The installed runner can only be seen by replacing it: an empty one goes in, the previous
    // one comes back and is tested, then it is returned to its place. Without the second call the
    // check itself would remove the preview.
    inf::EjecutorInforme e = inf::InstalaEjecutorInforme({});
    const bool hay = static_cast<bool>(e);
    inf::InstalaEjecutorInforme(std::move(e));
    return hay;
}

// The wizard opens every step's window through the factory table and shows
// the listings through the report runner, both installed by the program. One
// left out would open nothing where the user expects a window, halfway
// through the work: the wizard refuses to start instead, naming it.
void CompruebaInstalacion()
{
    // Everything absent is gathered before refusing, so one message names it all, separated by
    // commas, instead of one item per start.
    std::vector<std::string> faltan = VentanasSinFabrica();
    if (!HayEjecutorInforme()) faltan.push_back("la vista previa de los listados");
    if (faltan.empty()) return;
    std::string lista;
    for (const std::string& f : faltan)
        lista += (lista.empty() ? "" : ", ") + f;
    throw plat::ErrorPrograma("Grupos no puede empezar; falta por instalar: " + lista + ".");
}

} // namespace

TControlaForm::TControlaForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    // Comes first because it throws: nothing has been built and no folder touched when the wizard
    // refuses to start.
    CompruebaInstalacion();
    setObjectName(QStringLiteral("ControlaForm"));
    setWindowTitle(QStringLiteral("Organizador de grupos"));

    Draw3D1 = new PanelDegradado(this);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setGeometry(0, 0, kAncho, kAltoIntroduccion);

    LabVelmora = Etiqueta(Draw3D1, "LabVelmora", QStringLiteral("Velmora V8"), 48, QRect(12, 4, 456, 56));
    LabVersion = Etiqueta(Draw3D1, "LabVersion", QStringLiteral("Organizador de Grupos Versión 8.01 "), 20,
                          QRect(14, 60, 456, 26));
    // The first two lines are one sentence: the box wraps it to its width.
    Explicacion =
        TextoExplicativo(Draw3D1, QRect(9, 88, 458, 78),
                         QStringLiteral("Esta aplicación sirve para organizar grupos de alumnos partiendo de "
                                        "los datos proporcionados por una Gestión de Centros de "
                                        "Enseñanza.\n\nPara empezar a trabajar, pulse \"Siguiente\""));
    Explicacion->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(255, 255, 128); }"));

    // Only the horizontal position differs between buttons; the vertical one belongs to the
    // layout. They are 85 wide and start 93 or 94 apart, so the last one ends at 467 of the 480
    // available.
    struct DefBoton
    {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        int izquierda;
        void (TControlaForm::*accion)();
    };
    const DefBoton botones[] = {
        {&BAnterior, "BAnterior", "&Anterior", 9, &TControlaForm::BAnteriorClick},
        {&BSiguiente, "BSiguiente", "&Siguiente", 102, &TControlaForm::BSiguienteClick},
        {&BIrA, "BIrA", "&Ir a ...", 195, &TControlaForm::BIrAClick},
        {&BAyuda, "BAyuda", "&Ayuda", 288, &TControlaForm::BAyudaClick},
        {&BSalir, "BSalir", "&Salir", 382, &TControlaForm::Salir1Click},
    };
    QFont negrita(QStringLiteral("Arial"));
    negrita.setBold(true);
    for (const DefBoton& d : botones) {
        auto* b = new QPushButton(QString::fromUtf8(d.texto), Draw3D1);
        b->setObjectName(QString::fromLatin1(d.nombre));
        b->setFont(negrita);
        b->setGeometry(d.izquierda, kBotonesIntroduccion, 85, 24);
        connect(b, &QPushButton::clicked, this, d.accion);
        *d.boton = b;
    }

    PopupMenuControla = new QMenu(this);
    PopupMenuControla->setObjectName(QStringLiteral("PopupMenuControla"));
    for (const ItemMenuPaso& item : MenuPasos()) {
        QAction* a = PopupMenuControla->addAction(QString::fromLatin1(item.Titulo.c_str()));
        a->setObjectName(QString::fromLatin1(item.Objeto.c_str()));
        // The handler keeps a reference to the item, not a copy, so the list that MenuPasos
        // returns must live as long as this menu.
        connect(a, &QAction::triggered, this, [this, &item] { MenuPasoClick(item); });
    }
    PopupMenuControla->addSeparator();
    Salvardatoscomo1 = PopupMenuControla->addAction(QStringLiteral("Salvar datos &como"));
    Salvardatoscomo1->setObjectName(QStringLiteral("Salvardatoscomo1"));
    connect(Salvardatoscomo1, &QAction::triggered, this, &TControlaForm::Salvardatoscomo1Click);
    Salir1 = PopupMenuControla->addAction(QStringLiteral("&Salir"));
    Salir1->setObjectName(QStringLiteral("Salir1"));
    connect(Salir1, &QAction::triggered, this, &TControlaForm::Salir1Click);

    MenuLineas = new QMenu(this);
    MenuLineas->setObjectName(QStringLiteral("PopupMenu1"));
    struct DefLinea
    {
        QAction** accion;
        const char* nombre;
        const char* texto;
        QKeySequence atajo;
        void (TControlaForm::*click)();
    };
    const DefLinea lineas[] = {
        {&Inserta, "Inserta", "&Insertar línea", QKeySequence(Qt::Key_Insert), &TControlaForm::InsertaClick},
        {&Suprime, "Suprime", "&Suprimir línea", QKeySequence(Qt::CTRL | Qt::Key_S),
         &TControlaForm::SuprimeClick},
        {&Recupera, "Recupera", "&Recuperar línea", QKeySequence(Qt::CTRL | Qt::Key_R),
         &TControlaForm::RecuperaClick},
    };
    // Shared by the two groups of actions below; it leaves the connection to the caller because
    // their handlers belong to different classes.
    auto item = [this](const char* nombre, const char* texto, const QKeySequence& atajo) {
        QAction* a = MenuLineas->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nombre));
        a->setShortcut(atajo);
        // Only the grids that carry the menu hear the shortcuts.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return a;
    };
    for (const DefLinea& d : lineas) {
        *d.accion = item(d.nombre, d.texto, d.atajo);
        connect(*d.accion, &QAction::triggered, this, d.click);
    }
    // Has to exist before the next actions are connected, since it is the object that receives
    // them.
    Dialogos = new TDialogosRejilla(this);
    MenuLineas->addSeparator();
    // A separate table from the line commands: a pointer to a member function is tied to its
    // class, and these open dialogs of TDialogosRejilla.
    const struct
    {
        QAction** accion;
        const char* nombre;
        const char* texto;
        QKeySequence atajo;
        void (TDialogosRejilla::*abre)();
    } dialogos[] = {
        {&Buscar, "Buscar", "&Buscar...", QKeySequence(Qt::CTRL | Qt::Key_F), &TDialogosRejilla::Buscar},
        {&Localizar, "Localizar", "&Localizar...", QKeySequence(Qt::CTRL | Qt::Key_L),
         &TDialogosRejilla::Localizar},
        {&Filtrar, "Filtrar", "&Filtrar...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         &TDialogosRejilla::Filtrar},
    };
    for (const auto& d : dialogos) {
        *d.accion = item(d.nombre, d.texto, d.atajo);
        connect(*d.accion, &QAction::triggered, Dialogos, d.abre);
    }

    // The program folder is where the program started.
    estado_.CarpetaPrograma = plat::DirPrograma();
    // Step 0 is the introduction; CierraPaso looks for this value to know that the window must
    // shrink to the bar.
    estado_.Paso = 0;
    RegistraIndicesGrupos();
    // Saves and imports killed midway are finished or undone before any
    // folder is offered.
    for (const std::string& m : organizador::RecuperaCarpetas(estado_.CarpetaPrograma))
        plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, m);
    // Settings that cannot be read are neither taken nor written over: said once.
    if (const plat::ArchivoIni ini(plat::BuscaEnCarpeta(estado_.CarpetaPrograma, "Velmora.ini"));
        !ini.Error().empty())
        plat::MuestraMensaje(plat::TipoMensaje::Error, organizador::kAtencion, ini.Error());
    // Gives the window its fixed size and its place, so it comes once the labels and buttons it
    // arranges exist.
    Disposicion(true);
}

TControlaForm::~TControlaForm()
{
    // The step's window is a child of this one and would otherwise be destroyed by the QWidget
    // base, after the members, `database_` among them, had already gone. Deleting a null pointer
    // does nothing, so having no window open is fine.
    delete ventanaPaso_.data();
    // The step's window has closed its own tables; a row some other left
    // pending is said, not lost in silence, and nothing leaves here.
    plat::EjecutaOrden([this] { database_.Cierra(); }, kAtencion);
}

bool TControlaForm::event(QEvent* e)
{
    // The wizard returns to the top left corner of the screen whenever it becomes active, even if
    // the user had moved it.
    if (e->type() == QEvent::WindowActivate) move(0, 0);
    return QWidget::event(e);
}

void TControlaForm::closeEvent(QCloseEvent* e)
{
    // The step's window goes with the wizard, and with it the program.
    CierraPaso();
    // Closing is not refused at any step.
    e->accept();
}

void TControlaForm::Disposicion(bool introduccion)
{
    // The casts give the list a single element type; the three differ in class and could not be
    // deduced together.
    for (QWidget* w : {static_cast<QWidget*>(LabVelmora), static_cast<QWidget*>(LabVersion),
                       static_cast<QWidget*>(Explicacion)})
        w->setVisible(introduccion);
    for (QPushButton* b : {BAnterior, BSiguiente, BIrA, BAyuda, BSalir})
        b->move(b->x(), introduccion ? kBotonesIntroduccion : kBotonesBarra);
    const int alto = introduccion ? kAltoIntroduccion : kAltoBarra;
    // A fixed size leaves the user nothing to resize, so this routine alone decides which layout
    // is seen.
    setFixedSize(kAncho, alto);
    Draw3D1->resize(kAncho, alto);
    move(0, 0);
}

void TControlaForm::CierraPaso()
{
    // Relies on the step being left still standing in estado_.Paso, so callers close first and set
    // the new step afterwards.
    if (estado_.Paso == 0) Disposicion(false);
    // Through the guarded pointer: a window already gone is not freed again.
    if (QWidget* w = ventanaPaso_.data()) {
        // Forgotten before it is closed: should closing lead back here, no window is found and it
        // is not deleted twice.
        ventanaPaso_.clear();
        // Deleting a widget sends no close event, so it is closed explicitly to let the window do
        // its closing work first.
        w->close();
        delete w;
    }
}

// Opens the window of the step in estado_.Paso. An unknown step opens nothing and the introduction
// only changes the layout. It can run again from within itself, because a modal step may make the
// next move before this call returns.
void TControlaForm::AbrePaso()
{
    const DefPaso* d = BuscaPaso(estado_.Paso);
    if (!d) return;
    if (d->Ventana == VentanaPaso::Introduccion) {
        Disposicion(true);
        return;
    }
    QWidget* w = nullptr;
    const bool hecha = plat::EjecutaOrden(
        [&] {
            // Emptied after the start: still no blank window in its place.
            const FabricaVentanaPaso& fabrica = FabricaDe(d->Ventana);
            if (!fabrica)
                throw plat::ErrorPrograma(std::string("Falta la ventana ") + NombreVentanaPaso(d->Ventana));
            w = fabrica(this);
        },
        kAtencion);
    // When the factory fails, no window is recorded; the bar stays usable and the step number is
    // kept.
    if (!hecha) return;
    // Recorded before it is shown, so CierraPaso also finds and frees the modal dialogs, which
    // exec only hides.
    ventanaPaso_ = w;
    if (!d->Modal) {
        w->show();
        return;
    }
    if (auto* dialogo = qobject_cast<QDialog*>(w)) {
        // Waits until the user answers. The dialog must outlive this call, since the listing
        // choices are read from it just below.
        const int resultado = dialogo->exec();
        // The listing options lead to their report's preview.
        if (auto* listado = qobject_cast<TSelecListadosForm*>(w); listado && resultado == QDialog::Accepted)
            plat::EjecutaOrden([&] { listado->Listar(estado_.TncActual, kBaseDatos); }, kAtencion);
    } else {
        w->show();
    }
    // The move depends on the step and not on the dialog's answer, so Cancel leads on as well.
    // Both moves free the window, so `w` must not be used after this point; with Nada it stays
    // recorded until the next move.
    switch (d->Despues) {
    case TrasModal::Siguiente:
        TrasDatos();
        break;
    case TrasModal::Anterior:
        BAnteriorClick();
        break;
    case TrasModal::Nada:
        break;
    }
}

void TControlaForm::TrasDatos()
{
    // Without a folder in use there is nothing to check or go on with: the
    // wizard stays on this step, and "Siguiente" or the menu start again.
    if (!estado_.HayCarpeta()) {
        // Closes without a transition, so estado_.Paso keeps its value and the next move starts
        // from here again.
        CierraPaso();
        return;
    }
    RegistraTagsAlumEnUso();
    BSiguienteClick();
}

// A rejected move is explained first, but its step is still followed: the transition carries the
// step to show in either case.
void TControlaForm::Transita(const Transicion& t)
{
    if (t.Motivo != Rechazo::Ninguno) Aviso(MensajeRechazo(t.Motivo));
    estado_.Paso = t.Paso;
    AbrePaso();
}

// The order matters here and in the two moves below: closing needs the old step number, and
// whether there is a folder and a course is asked only after the window has done its closing work.
void TControlaForm::BSiguienteClick()
{
    CierraPaso();
    Transita(Siguiente(estado_.Paso, estado_.HayCarpeta(), estado_.HayCurso()));
}

void TControlaForm::BAnteriorClick()
{
    CierraPaso();
    Transita(Anterior(estado_.Paso, estado_.HayCarpeta(), estado_.HayCurso()));
}

void TControlaForm::MenuPasoClick(const ItemMenuPaso& item)
{
    CierraPaso();
    // The target comes from the menu item, not from the current step, yet it passes the same
    // checks on folder and course.
    Transita(PorMenu(item, estado_.HayCarpeta(), estado_.HayCurso()));
}

void TControlaForm::BIrAClick()
{
    // A fixed point of the screen, not one relative to the button. The call returns at once; the
    // chosen action arrives later in MenuPasoClick.
    PopupMenuControla->popup(QPoint(100, 100));
}

void TControlaForm::BAyudaClick()
{
    if (!plat::AbreAyudaHtml(estado_.CarpetaPrograma, AbreNavegador)) Aviso(kMensajeSinAyuda);
}

void TControlaForm::Salir1Click()
{
    // Goes through close() so that closeEvent takes the step's window down too.
    close();
}

plat::Respuesta TControlaForm::MemInsuf(const std::string& donde)
{
    // The qualified name is needed: without it the call would find this same method and never end.
    return organizador::MemInsuf(donde);
}

// Registers what the line commands work on: the table, the object it depends on, and the fields
// used when a line is kept and recovered. The table counts as active only while the owner is set;
// with a null owner TablaActiva gives null.
void TControlaForm::FijaTablaActiva(plat::Tabla* tabla, QObject* duenio, std::vector<std::string> campos)
{
    tablaActiva_ = tabla;
    duenioTabla_ = duenio;
    camposActiva_ = std::move(campos);
}

template <class F> void TControlaForm::SobreTablaActiva(F&& f)
{
    // With no active table, or one that is not open, the command does nothing and says nothing.
    plat::Tabla* t = TablaActiva();
    if (!t || !t->Activa()) return;
    // A cell being typed is written first, so the command sees it.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* r = qobject_cast<plat::RejillaTabla*>(w)) {
            // The focus is usually on the cell's editor, a descendant of the grid, so the search
            // climbs through the parents and stops at the nearest grid.
            r->TerminaEdicion();
            break;
        }
    plat::EjecutaOrden([&] { f(*t); }, kAtencion);
}

void TControlaForm::InsertaClick()
{
    SobreTablaActiva([this](plat::Tabla& t) { InsertaLinea(t, estado_.NActual); });
}

void TControlaForm::SuprimeClick()
{
    // FijaTablaActiva does not touch TablaDeposito, so a line kept from one table is still there
    // when another becomes active.
    SobreTablaActiva([this](plat::Tabla& t) {
        // Disabled on an empty table, enabled by every line kept.
        Recupera->setEnabled(SuprimeLinea(t, camposActiva_, TablaDeposito));
    });
}

void TControlaForm::RecuperaClick()
{
    SobreTablaActiva(
        [this](plat::Tabla& t) { RecuperaLinea(t, camposActiva_, TablaDeposito.get(), estado_.NActual); });
}

void TControlaForm::PonMenuLineas(plat::RejillaTabla& r) const
{
    r.FijaMenu(MenuLineas);
}

void TControlaForm::FijaRejillaActiva(plat::RejillaTabla* r)
{
    // Kept apart from the active table: the search, locate and filter dialogs work on a grid, the
    // line commands on a table. Changing one does not change the other.
    Dialogos->FijaRejilla(r);
}

plat::RejillaTabla* TControlaForm::RejillaActiva() const
{
    return Dialogos->Rejilla();
}

TBuscarRejilla* TControlaForm::DialogoBuscar() const
{
    return Dialogos->DialogoBuscar();
}

plat::Tabla* TControlaForm::TablaActiva() const
{
    return duenioTabla_ ? tablaActiva_ : nullptr;
}

// Asks for a name and settles every refusal before closing anything, so a cancelled or invalid
// name leaves the step's window as it was.
void TControlaForm::Salvardatoscomo1Click()
{
    QString texto;
    if (!PideNombreCarpeta(this, QStringLiteral("Nuevos datos"), texto)) return;
    // Turns the typed text into the bytes the file system uses for names; the check and the path
    // below work on that form.
    const std::string nombre = QFile::encodeName(texto).toStdString();
    std::string mensaje;
    if (!NombreCarpetaValido(nombre, &mensaje)) {
        Aviso(mensaje);
        return;
    }
    const fs::path nueva = estado_.CarpetaPrograma / nombre;
    // A folder that cannot be looked at is neither taken for another one nor
    // for none: said, and nothing saved.
    try {
        // Choosing the folder already in use ends here without a message. Whether there is one is
        // tested first, as CarpetaDatos only counts then.
        if (estado_.HayCarpeta() && plat::MismaCarpeta(nueva, estado_.CarpetaDatos)) return;
        // Anything found under that name, not just a folder, needs the user's consent.
        if (plat::PresenciaEn(nueva) != plat::Presencia::Nada && !PreguntaAceptar(kPreguntaCarpetaExiste))
            return;
    } catch (const plat::ErrorTabla& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, kAtencion, e.what());
        return;
    }

    // The step's window closes before the copy, so its closing work is done by the time the data
    // is saved.
    CierraPaso();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const bool hecho = SalvaDatosComo(estado_, database_, nueva, &error);
    // Undoes the wait cursor before any message appears; each override needs exactly one restore.
    QApplication::restoreOverrideCursor();
    if (hecho)
        setWindowTitle(QStringLiteral("Datos [") + Carpeta(estado_.CarpetaActual) + QStringLiteral("] ") +
                       plat::AQString(estado_.CursoActual));
    else
        plat::MuestraMensaje(plat::TipoMensaje::Error, kAtencion, error);
    // Runs after success and failure alike. The step has not changed, so the same window comes
    // back, or the full introduction at step 0, which CierraPaso had reduced to the bar.
    AbrePaso();
}
