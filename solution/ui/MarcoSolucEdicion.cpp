// The editing side of a solution window: the mouse and keys of its grids,
// the popup menu and its commands. What they do to the timetable
// is plain code (solution/EdicionCeldas.h); here events become calls.
#include "solution/ui/MarcoSolucEdicion.h"

#include "dataentry/Modulo.h"
#include "model/Combinaciones.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ResultadoModal.h"
#include "model/ServiciosSolucion.h"
#include "model/TextoItem.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/TextoQt.h"
#include "solution/EdicionCeldas.h"
#include "solution/Seleccion.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/FormIntercambiar.h"
#include "solution/ui/FormPermutar.h"
#include "solution/ui/LadoMarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"
#include "solution/ui/ServiciosMarcoSoluc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QVariant>

#include <exception>
#include <iterator>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

// The window's commands (a menu item, the grids' mouse and keys) run as every
// command does: what they throw (a table another program keeps, a full disk)
// is said and the window goes on.
void Ejecuta(const std::function<void()>& orden)
{
    // The title is looked up on each run, so a message shown after a language change carries the
    // title of the language then in use.
    plat::EjecutaOrden(orden, IdiomaActual().TituloAtencion);
}

// One row per popup command. The item value is the index of its action in accionesPopup_, nombre
// becomes the action's object name, and orden is a member pointer, so a command that lives in the
// window needs a method of this class to point to.
struct ItemPopup
{
    ItemPopupSol item;
    const char* nombre;
    const char* texto;
    const char* atajo;
    bool delMenuPrincipal; // the main menu holds the key: the docked window only shows it
    void (EdicionMarcoSoluc::*orden)();
};

// CreaPopup adds the items in the order of these rows, so moving a row moves its menu entry.
// PulsaTecla walks the same rows to match keys, so a changed shortcut takes effect in both places.
const ItemPopup ItemsPopup[] = {
    {ItemPopupSol::MCopiar, "MCopiar", "C&opiar", "Ctrl+C", true, &EdicionMarcoSoluc::MCopiarClick},
    {ItemPopupSol::MQuitar, "MQuitar", "&Cortar (Quitar)", "Ctrl+X", true, &EdicionMarcoSoluc::MQuitarClick},
    {ItemPopupSol::MPoner, "MPoner", "&Pegar (Poner)", "Ctrl+V", true, &EdicionMarcoSoluc::MPonerClick},
    {ItemPopupSol::MEditar, "MEditar", "&Editar", "Ctrl+E", false, &EdicionMarcoSoluc::MEditarClick},
    {ItemPopupSol::MFijar, "MFijar", "&Fijar", "Ctrl+F", true, &EdicionMarcoSoluc::MFijarClick},
    {ItemPopupSol::MFijarTodo, "MFijarTodo", "Fijar &todo", "Ctrl+T", false,
     &EdicionMarcoSoluc::MFijartodoClick},
    {ItemPopupSol::MFijarHorario, "MFijarHorario", "Fijar &horario", "Ctrl+H", false,
     &EdicionMarcoSoluc::MFijarhorarioClick},
    {ItemPopupSol::MMarcar, "MMarcar", "&Marcar", "Ctrl+M", false, &EdicionMarcoSoluc::MMarcarClick},
    {ItemPopupSol::MMarcarTodo, "MMarcarTodo", "Marcar t&odo", "Ctrl+O", false,
     &EdicionMarcoSoluc::MMarcartodoClick},
    {ItemPopupSol::MPermutar, "MPermutar", "Perm&utar", "Ctrl+U", true, &EdicionMarcoSoluc::MPermutarClick},
    {ItemPopupSol::MIntercambiar, "MIntercambiar", "&Intercambiar", "Ctrl+I", false,
     &EdicionMarcoSoluc::MIntercambiarClick},
    {ItemPopupSol::MConfigurarcelda, "MConfigurarcelda", "Conf. &celda", "Ctrl+D", false,
     &EdicionMarcoSoluc::ConfiguraCelda},
    {ItemPopupSol::MMoverGenerar, "MMoverGenerar", "Mover (&Generar)", "Ctrl+G", false,
     &EdicionMarcoSoluc::MMoverGenerarClick},
    {ItemPopupSol::MAsistenteMoverGenerar2, "MAsistenteMoverGenerar2", "&Asistente (Generar)", "Ctrl+A",
     false, &EdicionMarcoSoluc::MAsistenteMoverGenerarClick},
};
// This compares the counts only: a row that repeats an item value would still pass, and would
// leave another action's place in accionesPopup_ unfilled.
static_assert(std::size(ItemsPopup) == NumItemsPopupSol);

} // namespace

// Just the reference is stored and nothing is called through it: the window creates this object as
// one of its own members, before the body of its constructor runs.
EdicionMarcoSoluc::EdicionMarcoSoluc(LadoMarcoSoluc& marco) : marco_(marco) {}

// Exists so that the popup table, which holds pointers to methods of this class, can reach the
// window's own cell configuration.
void EdicionMarcoSoluc::ConfiguraCelda()
{
    marco_.ConfiguraCelda();
}

// Reaches every open solution window, not just this one, because they all draw the same timetable.
void EdicionMarcoSoluc::RepintaVentanas()
{
    marco_.RepintaSoluciones();
}

void EdicionMarcoSoluc::ActualizaResumen()
{
    marco_.ActualizaResumen();
}

bool EdicionMarcoSoluc::CeldaActual(int& dia, int& hueco, int& entidad) const
{
    return marco_.CeldaActual(dia, hueco, entidad);
}

const TEntidad* EdicionMarcoSoluc::Entidades() const
{
    return marco_.Entidades();
}

void EdicionMarcoSoluc::MuestraPanelSesion(int sesion, int texto)
{
    marco_.MuestraPanelSesion(sesion, texto);
}

// ---- popup menu ----

QMenu* EdicionMarcoSoluc::CreaPopup()
{
    // The window is the menu's parent, so Qt deletes the menu together with the window.
    PopupMenuSol = new QMenu(marco_.Ventana());
    PopupMenuSol->setObjectName(QStringLiteral("PopupMenuSol"));
    for (const ItemPopup& it : ItemsPopup) {
        QAction* a = PopupMenuSol->addAction(plat::AQString(it.texto));
        a->setObjectName(QString::fromLatin1(it.nombre));
        accionesPopup_[static_cast<size_t>(it.item)] = a;
        const QKeySequence atajo(QString::fromLatin1(it.atajo));
        // The docked window lives in the main window, whose menu holds some
        // of these keys: there the item only shows its key (when the menu
        // opens, after any translation), so each key fires once and the main
        // menu runs the solution command.
        if (it.delMenuPrincipal && marco_.Slot() == 0) {
            a->setProperty("AtajoMostrado", atajo);
        } else {
            a->setShortcut(atajo);
            // The key works while the focus is in this window or one of its children. Qt judges
            // that by the widgets the action was added to, hence the addAction on the window next;
            // with the menu alone the key would not follow the window's focus. It also keeps equal
            // keys in several solution windows from clashing.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            marco_.Ventana()->addAction(a);
        }
        // The member pointer is copied into the lambda. Passing this object as the context ends
        // the connection when it is destroyed, which happens before the window deletes its child
        // menu.
        connect(a, &QAction::triggered, this,
                [this, orden = it.orden] { Ejecuta([&] { (this->*orden)(); }); });
    }
    // The enabled states and the shown keys are worked out at each opening, since the solution may
    // have changed since the last one.
    connect(PopupMenuSol, &QMenu::aboutToShow, this, &EdicionMarcoSoluc::PopupMenuSolPopup);
    return PopupMenuSol;
}

QAction* EdicionMarcoSoluc::AccionPopup(ItemPopupSol item) const
{
    return accionesPopup_[static_cast<size_t>(item)];
}

void EdicionMarcoSoluc::PopupMenuSolPopup()
{
    // Editing needs a solution and a timetable without errors; either condition failing disables
    // all items but the two excepted below.
    const bool editar = Escuela().HaySolucion && !Escuela().HayErrores;
    for (QAction* a : PopupMenuSol->actions()) {
        const QVariant atajo = a->property("AtajoMostrado");
        if (atajo.isValid()) {
            QString t = a->text();
            // The handler runs at each opening, so the key added last time is cut first; otherwise
            // "C&opiar" would grow to carry Ctrl+C twice after the second opening. Qt draws what
            // follows the tab in the menu's shortcut column.
            if (t.indexOf(QLatin1Char('\t')) >= 0) t.truncate(t.indexOf(QLatin1Char('\t')));
            a->setText(t + QLatin1Char('\t') +
                       atajo.value<QKeySequence>().toString(QKeySequence::NativeText));
        }
        if (a != AccionPopup(ItemPopupSol::MCopiar) &&
            a != AccionPopup(ItemPopupSol::MAsistenteMoverGenerar2))
            a->setEnabled(editar);
    }
}

// ---- the grids' mouse and keys ----

void EdicionMarcoSoluc::InstalaRaton(int v)
{
    // The grid of the view must exist before this is called. The handlers keep v, so mouse and key
    // events act on the view they came from, while the double click works on the window's current
    // cell.
    TRejillaDibujo* r = marco_.RejillaDeVista(v);
    r->AlPulsar([this, v](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
        Ejecuta([&] { DrawGridMouseDown(v, b, p); });
    });
    r->AlSoltar([this, v](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) {
        Ejecuta([&] { DrawGridMouseUp(v, p); });
    });
    r->AlDobleClic([this] { Ejecuta([this] { DrawGridDblClick(); }); });
    r->AlPulsarTecla(
        [this, v](int& tecla, Qt::KeyboardModifiers m) { Ejecuta([&] { PulsaTecla(v, tecla, m); }); });
    r->AlSoltarTecla([this, v](int, Qt::KeyboardModifiers) { Ejecuta([&] { DrawGridKeyUp(v); }); });
    // Cells cut by the window's edge cannot be picked with the mouse.
    r->AlSeleccionarCelda(
        [r](int c, int f) { return !r->SeleccionConRaton() || r->Geometria().CompletamenteVisible(c, f); });
    // With this policy Qt emits the signal below instead of handling the menu itself. The point is
    // in viewport coordinates and exec wants screen ones, hence the mapping.
    r->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(r, &QWidget::customContextMenuRequested, this,
            [this, r](const QPoint& p) { PopupMenuSol->exec(r->viewport()->mapToGlobal(p)); });
}

void EdicionMarcoSoluc::PulsaTecla(int v, int& tecla, Qt::KeyboardModifiers m)
{
    // The keys the main menu holds reach the grid only while that menu does
    // not take them (its edit menu is hidden while a solution window is
    // current): then the grid runs the popup's command, so each key fires
    // once either way.
    if (m == Qt::ControlModifier)
        for (const ItemPopup& it : ItemsPopup)
            if (it.delMenuPrincipal && marco_.Slot() == 0 &&
                QKeySequence(QString::fromLatin1(it.atajo)) ==
                    QKeySequence(static_cast<int>(Qt::ControlModifier) | tecla)) {
                // Zero tells the grid that the key is used up. It is set before the command is
                // tried, so the key is also swallowed when the item turns out to be disabled.
                tecla = 0;
                if (QAction* a = AccionPopup(it.item)) {
                    // The menu may not have been opened since the solution last changed, so the
                    // enabled states are refreshed before isEnabled is asked.
                    PopupMenuSolPopup();
                    if (a->isEnabled()) a->trigger();
                }
                return;
            }
    DrawGridKeyDown(v, tecla);
}

// Turns a point of the grid into a selection in view v. On false the view keeps its entity and
// nothing is repainted; on true the entity that SeleccionaCelda left in nueva becomes the view's.
bool EdicionMarcoSoluc::SeleccionaEn(int v, QPoint pos)
{
    TRejillaDibujo* r = marco_.RejillaDeVista(v);
    const TGeometriaRejilla& g = r->Geometria();
    int c = -1, f = -1;
    bool cortada = false, abajo = false;
    if (g.CeldaEn(pos.x(), pos.y(), c, f)) {
        cortada = !g.CompletamenteVisible(c, f);
        const TRect R = g.RectCelda(c, f);
        // Tells which half of the row was hit, for half-hour timetables. With Top 40 and Bottom 80
        // the middle is 60: y = 60 still counts as the upper half and y = 61 as the lower.
        abajo = pos.y() > R.Top + (R.Bottom - R.Top) / 2;
    } else {
        // Whatever the hit test left in the two indexes is discarded, so a point outside the cells
        // reaches SeleccionaCelda as column -1, row -1.
        c = f = -1;
    }
    const TEstadoVista e = marco_.EstadoDe(v);
    int nueva = e.Entidad;
    if (!SeleccionaCelda(e, PresentacionActual().FormatosCelda[FormatoDeVista(v)], nueva, c, f, cortada,
                         abajo))
        return false;
    marco_.FijaEntidadDeVista(v, nueva);
    r->viewport()->update();
    return true;
}

void EdicionMarcoSoluc::DrawGridMouseDown(int v, Qt::MouseButton boton, QPoint pos)
{
    // The selection is made before the drag state is looked at, so a press that starts no drag
    // still moves the current cell.
    const bool seleccionada = SeleccionaEn(v, pos);
    if (arrastre_.Estado() == -1 || !seleccionada) {
        arrastre_.Reinicia();
        return;
    }
    ActualizaResumen();
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    // Called for either button; for any but the left the drag is reset right after. The panel then
    // shows what OrigenArrastre holds.
    arrastre_.Pulsa(true, true, Entidades(), dia, hueco, entidad);
    // Only the left button drags; the right one opens the popup.
    if (boton == Qt::LeftButton)
        marco_.RejillaDeVista(v)->viewport()->setCursor(Qt::DragMoveCursor);
    else
        arrastre_.Reinicia();
    MuestraPanelSesion(OrigenArrastre.Sesion, OrigenArrastre.TextoLibre);
}

void EdicionMarcoSoluc::DrawGridMouseUp(int v, QPoint pos)
{
    // The drag cursor goes first, before the returns below, so it does not linger when the release
    // ends no drag.
    marco_.RejillaDeVista(v)->viewport()->unsetCursor();
    if (arrastre_.Estado() != 1) return;
    int dia = -1, hueco = -1, entidad = -1;
    // When the release falls on no valid cell, the second call is skipped or fails, and Suelta is
    // told so through valida.
    const bool valida = SeleccionaEn(v, pos) && CeldaActual(dia, hueco, entidad);
    const int r = arrastre_.Suelta(valida, Entidades(), dia, hueco, entidad);
    if (r != 0) {
        RepintaVentanas();
        // The session panel shows the session where it now stands.
        PanelDeCelda();
        ActualizaResumen();
    }
}

void EdicionMarcoSoluc::DrawGridDblClick()
{
    // The edit runs first and the drag state is told of the double click last. The cursor is reset
    // in between because the press that began the double click set the drag cursor.
    MEditarClick();
    if (TRejillaDibujo* rejilla = marco_.Rejilla()) rejilla->viewport()->unsetCursor();
    arrastre_.DobleClic();
}

// In half-hour mode the arrows step by half-hours: between the halves of a
// row the grid's own step is held back, and it never leaves the data rows.
void EdicionMarcoSoluc::DrawGridKeyDown(int v, int& tecla)
{
    // Other keys, and the arrows in whole-hour mode, go on to the grid unchanged.
    if (!Escuela().MediasHoras || (tecla != Qt::Key_Up && tecla != Qt::Key_Down)) return;
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(v)];
    const TRejillaDibujo* r = marco_.RejillaDeVista(v);
    const int fila = r->Fila();
    const TGeometriaRejilla& g = r->Geometria();
    if (tecla == Qt::Key_Up) {
        // MediaActual is 0 for the upper half and 1 for the lower. From the lower half of row 3,
        // Up goes to its upper half and withholds the key; a second Up sets the lower half and
        // lets the grid step to row 2.
        if (f.MediaActual == 1) {
            f.MediaActual = 0;
            tecla = 0;
        } else if (fila > g.FilasFijas()) {
            f.MediaActual = 1;
        } else {
            // Upper half of the first data row: the key is withheld, or the grid would step into
            // the fixed rows.
            tecla = 0;
        }
    } else {
        // The mirror of Up: from the upper half of row 3 to its lower half, then to the upper half
        // of row 4. In the lower half of the last row, NumFilas() - 1, the key is withheld.
        if (f.MediaActual == 0) {
            f.MediaActual = 1;
            tecla = 0;
        } else if (fila < g.NumFilas() - 1) {
            f.MediaActual = 0;
        } else {
            tecla = 0;
        }
    }
    // When the key is withheld the grid's cell does not change, so the new half has to be
    // repainted from here.
    r->viewport()->update();
}

// Works on release because by then the grid has taken its step, and Columna and Fila give the new
// cell. The halves set in DrawGridKeyDown are read here, so the two handlers belong together.
void EdicionMarcoSoluc::DrawGridKeyUp(int v)
{
    TRejillaDibujo* r = marco_.RejillaDeVista(v);
    const TEstadoVista e = marco_.EstadoDe(v);
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(v)];
    // Starts as the view's present entity, for SeleccionaCelda to replace. The call raises column
    // and row to at least 1, which keeps index 0 out, and passes false for a cut cell, so the
    // keyboard can select cells that are partly hidden.
    int nueva = e.Entidad;
    if (!SeleccionaCelda(e, f, nueva, std::max(1, r->Columna()), std::max(1, r->Fila()), false,
                         f.MediaActual == 1))
        return;
    const TEntidad* arr = ArrayEntidades(e.Entidades);
    // The place chosen may hold no entity; the view then keeps the one it had.
    if (!arr || arr[nueva].Id == VACIO) return;
    marco_.FijaEntidadDeVista(v, nueva);
    ActualizaResumen();
    OrigenArrastre.TextoLibre = BuscaTextoLibre(f.DiaActual, f.HuecoActual, arr, f.EntidadActual);
    MuestraPanelSesion(f.SesionActual, OrigenArrastre.TextoLibre);
}

// ---- commands ----

void EdicionMarcoSoluc::ComandoCelda(void (*orden)(const TEntidad*, int, int, int))
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    // The order of the arguments changes here: CeldaActual fills day, slot and entity, while these
    // functions take the entity first. All are int, so a swap would compile unnoticed.
    orden(Entidades(), entidad, dia, hueco);
    RepintaVentanas();
    ActualizaResumen();
}

void EdicionMarcoSoluc::MFijarClick()
{
    ComandoCelda(&FijaSesion);
}

void EdicionMarcoSoluc::MFijartodoClick()
{
    ComandoCelda(&FijaTodoHorario);
}

// Mind the crossed names: this command runs FijaTodaSolucion, while MFijartodoClick runs
// FijaTodoHorario.
void EdicionMarcoSoluc::MFijarhorarioClick()
{
    ComandoCelda(&FijaTodaSolucion);
}

void EdicionMarcoSoluc::MMarcarClick()
{
    ComandoCelda(&MarcaSesion);
}

void EdicionMarcoSoluc::MMarcartodoClick()
{
    ComandoCelda(&MarcaTodoHorario);
}

// Reads the cell afresh instead of taking a session from the caller, so after an edit or a drop
// the panel shows what the cell holds now. Without a current cell the panel stays as it is.
void EdicionMarcoSoluc::PanelDeCelda()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    const TEntidad* arr = Entidades();
    MuestraPanelSesion(SesionDeCelda(arr, entidad, dia, hueco), BuscaTextoLibre(dia, hueco, arr, entidad));
}

void EdicionMarcoSoluc::MCopiarClick()
{
    ComandoCelda(&CopiaCelda);
}

void EdicionMarcoSoluc::MQuitarClick()
{
    ComandoCelda(&CortaCelda);
    // The cell's content may have changed, and ComandoCelda refreshes the summary but not the
    // panel.
    PanelDeCelda();
}

void EdicionMarcoSoluc::MPonerClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    // ComandoCelda takes functions that return nothing, and here the answer counts: a cancelled
    // paste leaves windows and panel untouched.
    if (PegaCelda(Entidades(), entidad, dia, hueco) == mrCancel) return;
    RepintaVentanas();
    PanelDeCelda();
}

void EdicionMarcoSoluc::MEditarClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    // A negative result means no session in the cell. In the test that follows, the edited session
    // must lie between 0 and UltimaSesion before it may index Sesiones; a negative Posicion marks
    // it as unplaced.
    int s = SesionDeCelda(Entidades(), entidad, dia, hueco);
    // An unplaced edited session can be edited onto an empty cell.
    if (s < 0 && SeleccionEdicion().SesionEditada >= 0 &&
        SeleccionEdicion().SesionEditada <= Escuela().UltimaSesion &&
        Escuela().Sesiones[SeleccionEdicion().SesionEditada].Posicion < 0)
        s = SeleccionEdicion().SesionEditada;
    const ServiciosMarcoSoluc& servicios = marco_.Servicios();
    // The service is optional. Leaving here comes before any change to the grid or to the shared
    // edit selection.
    if (!servicios.EditaSesion) return;
    TRejillaDibujo* rejilla = marco_.Rejilla();
    if (rejilla) rejilla->setEnabled(false);
    // The service's arguments name just the cell; the session and its free text travel in
    // SeleccionEdicion, so both are set before the call. The session may still be negative here,
    // for an empty cell.
    SeleccionEdicion().SesionEditada = s;
    SeleccionEdicion().TextoLibreEditado = BuscaTextoLibre(dia, hueco, Entidades(), entidad);
    servicios.EditaSesion(marco_.Ventana(), EntidadesDeVista(marco_.Vista()), entidad, dia, hueco);
    if (rejilla) {
        rejilla->setEnabled(true);
        rejilla->setFocus();
    }
    RepintaVentanas();
    PanelDeCelda();
}

void EdicionMarcoSoluc::MPermutarClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    const int s = SesionParaPermutar(Entidades(), entidad, dia, hueco);
    // Without a session to permute the dialog is not opened at all.
    if (s < 0) return;
    int r;
    {
        // The inner block destroys the dialog before its answer is carried out and the windows are
        // repainted.
        TFormPermutar d(marco_.Ventana());
        if (marco_.Servicios().Traduce) marco_.Servicios().Traduce(&d);
        r = d.exec();
    }
    // The dialog's answers: 7 clears the permutation, 6 marks session s for it, 1 carries it out.
    // Anything else leaves without repainting.
    switch (r) {
    case 7:
        LimpiaPermutacion();
        break;
    case 6:
        MarcaPermutacion(s);
        break;
    case 1:
        Permuta();
        break;
    default:
        return;
    }
    RepintaVentanas();
    if (r != 6) ActualizaResumen();
}

void EdicionMarcoSoluc::MIntercambiarClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    // Done before the dialog opens, so it holds even if the dialog is then dismissed.
    LimpiaDesplazadas(1);
    TIntercambioDiaHora i;
    std::string textos[9];
    int r;
    {
        TFormIntercambiar d(EntidadesDeVista(marco_.Vista()), entidad, marco_.Ventana());
        if (marco_.Servicios().Traduce) marco_.Servicios().Traduce(&d);
        d.TraduceListas();
        r = d.exec();
        // The dialog ends with this block, so its choices are copied out whatever the answer was.
        i = d.DiasHoras();
        for (int k = 0; k < 9; ++k)
            textos[k] = d.Texto(k);
    }
    std::exception_ptr fallo;
    if (r == 1) {
        IntercambiaDiasHoras(i, textos[0], textos[1], textos[2]);
    } else if (r == 6) {
        std::vector<TCambioProfesor> cambios;
        // The first three texts belong to the day and hour swap, so this one is handed the array
        // from the fourth on: its index 0 is textos[3]. A result of 0 with no changes listed means
        // nothing to store or repaint.
        if (IntercambiaProfesores(textos + 3, cambios) == 0 && cambios.empty()) {
            DepuraTextosLibres();
            return;
        }
        // The subject work table takes the new teachers, so that the next
        // generation (which reads the tables again) keeps them.
        if (DataMod && DataMod->TablaAsig.Activa()) {
            plat::Tabla& t = DataMod->TablaAsig;
            // Lives to the end of this block, so it covers the catch as well as the loop.
            const TDataMod::SinEventosAmbito sin(*DataMod);
            try {
                // Localiza moves the table, so the current row is remembered here and restored
                // after the loop if the marker is still valid.
                const plat::Marcador m = t.ObtenMarcador();
                for (const TCambioProfesor& c : cambios)
                    if (t.Localiza(plat::Filtro("ID", std::to_string(c.ID)))) {
                        // Each change is published on its own: if a later row fails, the earlier
                        // ones stay written. An ID the table does not have is skipped.
                        t.Edita();
                        if (plat::Campo* prof = t.BuscaCampo("PROF")) prof->FijaTexto(c.Prof);
                        t.Publica();
                    }
                if (t.MarcadorValido(m)) t.IrAMarcador(m);
            } catch (const std::exception&) {
                // The timetable has the swap; the table that keeps it for the
                // next generation refused it: said once the windows show
                // the swap.
                if (t.Activa()) t.Cancela();
                // Kept instead of thrown, so that the clean-up and repainting below still run.
                fallo = std::current_exception();
            }
        }
    }
    // Reached after any answer but an empty teacher swap, a dismissed dialog included, which also
    // repaints after the LimpiaDesplazadas above.
    DepuraTextosLibres();
    RepintaVentanas();
    ActualizaResumen();
    // Goes up to Ejecuta when the command came from the popup or the grid.
    if (fallo) std::rethrow_exception(fallo);
}

void EdicionMarcoSoluc::MMoverGenerarClick()
{
    int dia, hueco, entidad;
    // On a list page (but "Sin colocar") the session of the current row moves.
    const bool enLista = marco_.ListaMostrada() != TListaSolucion::SinColocar && marco_.SesionDeFila() >= 0;
    // On the list path the cell variables stay unset; the next line reads them only when enLista
    // is false.
    if (!enLista && !CeldaActual(dia, hueco, entidad)) return;
    const int s = enLista ? marco_.SesionDeFila() : SesionDeCelda(Entidades(), entidad, dia, hueco);
    if (s < 0) return;
    GeneraConEditada(s, TModoGeneracion::MoverEditada);
}

// GeneraHorario receives only the mode, so the session goes through SeleccionEdicion and must be
// set first. The caller has already turned away negative sessions.
void EdicionMarcoSoluc::GeneraConEditada(int s, TModoGeneracion modo)
{
    SeleccionEdicion().SesionEditada = s;
    MuestraSesionEditada(s);
    InterfazEdicionActual().GeneraHorario(modo);
    RepintaVentanas();
    ActualizaResumen();
}

void EdicionMarcoSoluc::MAsistenteMoverGenerarClick()
{
    // PopupMenuSolPopup never disables this item, so without the service the command simply does
    // nothing.
    if (marco_.Servicios().AsistenteGenerar) marco_.Servicios().AsistenteGenerar(3);
}
