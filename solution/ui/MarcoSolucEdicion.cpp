// The editing side of a solution window: the mouse and keys of its grids,
// the popup menu's commands and the summary. What they do to the timetable
// is plain code (solution/EdicionCeldas.h); here events become calls.
#include "dataentry/Modulo.h"
#include "model/Combinaciones.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ResultadoModal.h"
#include "model/ServiciosSolucion.h"
#include "model/TextoItem.h"
#include "platform/qt/TextoQt.h"
#include "solution/EdicionCeldas.h"
#include "solution/Seleccion.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormIntercambiar.h"
#include "solution/ui/FormPermutar.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QVariant>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

struct ItemPopup
{
    const char* nombre;
    const char* texto;
    const char* atajo;
    bool delMenuPrincipal; // the main menu holds the key: the docked window only shows it
    void (TMarcoSoluc::*orden)();
};

const ItemPopup ItemsPopup[] = {
    {"MCopiar", "C&opiar", "Ctrl+C", true, &TMarcoSoluc::MCopiarClick},
    {"MQuitar", "&Cortar (Quitar)", "Ctrl+X", true, &TMarcoSoluc::MQuitarClick},
    {"MPoner", "&Pegar (Poner)", "Ctrl+V", true, &TMarcoSoluc::MPonerClick},
    {"MEditar", "&Editar", "Ctrl+E", false, &TMarcoSoluc::MEditarClick},
    {"MFijar", "&Fijar", "Ctrl+F", true, &TMarcoSoluc::MFijarClick},
    {"MFijarTodo", "Fijar &todo", "Ctrl+T", false, &TMarcoSoluc::MFijartodoClick},
    {"MFijarHorario", "Fijar &horario", "Ctrl+H", false, &TMarcoSoluc::MFijarhorarioClick},
    {"MMarcar", "&Marcar", "Ctrl+M", false, &TMarcoSoluc::MMarcarClick},
    {"MMarcarTodo", "Marcar t&odo", "Ctrl+O", false, &TMarcoSoluc::MMarcartodoClick},
    {"MPermutar", "Perm&utar", "Ctrl+U", true, &TMarcoSoluc::MPermutarClick},
    {"MIntercambiar", "&Intercambiar", "Ctrl+I", false, &TMarcoSoluc::MIntercambiarClick},
    {"MConfigurarcelda", "Conf. &celda", "Ctrl+D", false, &TMarcoSoluc::ConfiguraCelda},
    {"MMoverGenerar", "Mover (&Generar)", "Ctrl+G", false, &TMarcoSoluc::MMoverGenerarClick},
    {"MAsistenteMoverGenerar2", "&Asistente (Generar)", "Ctrl+A", false,
     &TMarcoSoluc::MAsistenteMoverGenerarClick},
};

int IndiceTipo(TTipoEntidades t)
{
    return static_cast<int>(t);
}

} // namespace

// ---- popup menu ----

void TMarcoSoluc::CreaPopup()
{
    PopupMenuSol = new QMenu(this);
    PopupMenuSol->setObjectName(QStringLiteral("PopupMenuSol"));
    for (const ItemPopup& it : ItemsPopup) {
        QAction* a = PopupMenuSol->addAction(plat::AQString(it.texto));
        a->setObjectName(QString::fromLatin1(it.nombre));
        const QKeySequence atajo(QString::fromLatin1(it.atajo));
        // The docked window lives in the main window, whose menu holds some
        // of these keys: there the item only shows its key (when the menu
        // opens, after any translation), so each key fires once and the main
        // menu runs the solution command.
        if (it.delMenuPrincipal && slot_ == 0) {
            a->setProperty("AtajoMostrado", atajo);
        } else {
            a->setShortcut(atajo);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, it.orden);
    }
    connect(PopupMenuSol, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSolPopup);
}

QAction* TMarcoSoluc::AccionPopup(const char* nombre) const
{
    return PopupMenuSol ? PopupMenuSol->findChild<QAction*>(QString::fromLatin1(nombre)) : nullptr;
}

void TMarcoSoluc::PopupMenuSolPopup()
{
    const bool editar = Escuela().HaySolucion && !Escuela().HayErrores;
    for (QAction* a : PopupMenuSol->actions()) {
        const QVariant atajo = a->property("AtajoMostrado");
        if (atajo.isValid()) {
            QString t = a->text();
            if (t.indexOf(QLatin1Char('\t')) >= 0) t.truncate(t.indexOf(QLatin1Char('\t')));
            a->setText(t + QLatin1Char('\t') +
                       atajo.value<QKeySequence>().toString(QKeySequence::NativeText));
        }
        const QString n = a->objectName();
        if (n != QStringLiteral("MCopiar") && n != QStringLiteral("MAsistenteMoverGenerar2"))
            a->setEnabled(editar);
    }
}

// ---- the grids' mouse and keys ----

void TMarcoSoluc::InstalaRaton(int v)
{
    TRejillaDibujo* r = vistas_[static_cast<size_t>(v)].rejilla;
    r->AlPulsar = [this, v](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
        DrawGridMouseDown(v, b, p);
    };
    r->AlSoltar = [this, v](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) { DrawGridMouseUp(v, p); };
    r->AlDobleClic = [this] { DrawGridDblClick(); };
    r->AlPulsarTecla = [this, v](int& tecla, Qt::KeyboardModifiers m) {
        // The keys the main menu holds reach the grid only while that menu
        // does not take them (its edit menu is hidden while a solution
        // window is current): then the grid runs the popup's command, so
        // each key fires once either way.
        if (m == Qt::ControlModifier)
            for (const ItemPopup& it : ItemsPopup)
                if (it.delMenuPrincipal && slot_ == 0 &&
                    QKeySequence(QString::fromLatin1(it.atajo)) ==
                        QKeySequence(static_cast<int>(Qt::ControlModifier) | tecla)) {
                    tecla = 0;
                    if (QAction* a = AccionPopup(it.nombre)) {
                        PopupMenuSolPopup();
                        if (a->isEnabled()) a->trigger();
                    }
                    return;
                }
        DrawGridKeyDown(v, tecla);
    };
    r->AlSoltarTecla = [this, v](int, Qt::KeyboardModifiers) { DrawGridKeyUp(v); };
    // Cells cut by the window's edge cannot be picked with the mouse.
    r->AlSeleccionarCelda = [r](int c, int f) {
        return !r->SeleccionConRaton() || r->Geometria().CompletamenteVisible(c, f);
    };
    r->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(r, &QWidget::customContextMenuRequested, this,
            [this, r](const QPoint& p) { PopupMenuSol->exec(r->viewport()->mapToGlobal(p)); });
}

bool TMarcoSoluc::SeleccionaEn(int v, QPoint pos)
{
    TRejillaDibujo* r = vistas_[static_cast<size_t>(v)].rejilla;
    const TGeometriaRejilla& g = r->Geometria();
    int c = -1, f = -1;
    bool cortada = false, abajo = false;
    if (g.CeldaEn(pos.x(), pos.y(), c, f)) {
        cortada = !g.CompletamenteVisible(c, f);
        const TRect R = g.RectCelda(c, f);
        abajo = pos.y() > R.Top + (R.Bottom - R.Top) / 2;
    } else {
        c = f = -1;
    }
    const TEstadoVista e = EstadoDe(v);
    int& entidad = entidadTipo_[static_cast<size_t>(IndiceTipo(e.Entidades))];
    int nueva = entidad;
    if (!SeleccionaCelda(e, FormatosCelda[FormatoDeVista(v)], nueva, c, f, cortada, abajo)) return false;
    entidad = nueva;
    if (v == vista_) entidad_ = nueva;
    r->viewport()->update();
    return true;
}

void TMarcoSoluc::DrawGridMouseDown(int v, Qt::MouseButton boton, QPoint pos)
{
    const bool seleccionada = SeleccionaEn(v, pos);
    if (arrastre_.Estado() == -1 || !seleccionada) {
        arrastre_.Reinicia();
        return;
    }
    ActualizaResumen();
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    arrastre_.Pulsa(true, true, Entidades(), dia, hueco, entidad);
    // Only the left button drags; the right one opens the popup.
    if (boton == Qt::LeftButton)
        vistas_[static_cast<size_t>(v)].rejilla->viewport()->setCursor(Qt::DragMoveCursor);
    else
        arrastre_.Reinicia();
    MuestraPanelSesion(OrigenArrastre.Sesion, OrigenArrastre.TextoLibre);
}

void TMarcoSoluc::DrawGridMouseUp(int v, QPoint pos)
{
    vistas_[static_cast<size_t>(v)].rejilla->viewport()->unsetCursor();
    if (arrastre_.Estado() != 1) return;
    int dia = -1, hueco = -1, entidad = -1;
    const bool valida = SeleccionaEn(v, pos) && CeldaActual(dia, hueco, entidad);
    const int r = arrastre_.Suelta(valida, Entidades(), dia, hueco, entidad);
    if (r != 0) {
        RepintaVentanas();
        // The session panel shows the session where it now stands.
        PanelDeCelda();
        ActualizaResumen();
    }
}

void TMarcoSoluc::DrawGridDblClick()
{
    MEditarClick();
    if (rejilla_) rejilla_->viewport()->unsetCursor();
    arrastre_.DobleClic();
}

// In half-hour mode the arrows step by half-hours: between the halves of a
// row the grid's own step is held back, and it never leaves the data rows.
void TMarcoSoluc::DrawGridKeyDown(int v, int& tecla)
{
    if (!Escuela().MediasHoras || (tecla != Qt::Key_Up && tecla != Qt::Key_Down)) return;
    TFormatoCelda& f = FormatosCelda[FormatoDeVista(v)];
    const TRejillaDibujo* r = vistas_[static_cast<size_t>(v)].rejilla;
    const int fila = r->Fila();
    const TGeometriaRejilla& g = r->Geometria();
    if (tecla == Qt::Key_Up) {
        if (f.MediaActual == 1) {
            f.MediaActual = 0;
            tecla = 0;
        } else if (fila > g.FilasFijas()) {
            f.MediaActual = 1;
        } else {
            tecla = 0;
        }
    } else {
        if (f.MediaActual == 0) {
            f.MediaActual = 1;
            tecla = 0;
        } else if (fila < g.NumFilas() - 1) {
            f.MediaActual = 0;
        } else {
            tecla = 0;
        }
    }
    r->viewport()->update();
}

void TMarcoSoluc::DrawGridKeyUp(int v)
{
    TRejillaDibujo* r = vistas_[static_cast<size_t>(v)].rejilla;
    const TEstadoVista e = EstadoDe(v);
    TFormatoCelda& f = FormatosCelda[FormatoDeVista(v)];
    int& entidad = entidadTipo_[static_cast<size_t>(IndiceTipo(e.Entidades))];
    int nueva = entidad;
    if (!SeleccionaCelda(e, f, nueva, std::max(1, r->Columna()), std::max(1, r->Fila()), false,
                         f.MediaActual == 1))
        return;
    const TEntidad* arr = ArrayEntidades(e.Entidades);
    if (!arr || arr[nueva].Id == VACIO) return;
    entidad = nueva;
    if (v == vista_) entidad_ = nueva;
    ActualizaResumen();
    OrigenArrastre.TextoLibre = BuscaTextoLibre(f.DiaActual, f.HuecoActual, arr, f.EntidadActual);
    MuestraPanelSesion(f.SesionActual, OrigenArrastre.TextoLibre);
}

// ---- the current cell ----

const TEntidad* TMarcoSoluc::Entidades() const
{
    return ArrayEntidades(EntidadesDeVista(vista_ ? vista_ : 1));
}

bool TMarcoSoluc::CeldaActual(int& dia, int& hueco, int& entidad) const
{
    const int i = PageControl->currentIndex() + 1;
    if (i < 1 || i > NumVistas || !rejilla_) return false;
    const TEstadoVista e = EstadoDe(i);
    return ::CeldaActual(e, rejilla_->Columna(), rejilla_->Fila(),
                         FormatosCelda[FormatoDeVista(i)].MediaActual, dia, hueco, entidad);
}

// ---- commands ----

void TMarcoSoluc::RepintaVentanas()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<TMarcoSoluc*>(w))
            for (int v = 1; v <= NumVistas; ++v)
                if (TRejillaDibujo* r = m->RejillaDeVista(v)) r->viewport()->update();
}

void TMarcoSoluc::ComandoCelda(void (*orden)(const TEntidad*, int, int, int))
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    orden(Entidades(), entidad, dia, hueco);
    RepintaVentanas();
    ActualizaResumen();
}

void TMarcoSoluc::MFijarClick()
{
    ComandoCelda(&FijaSesion);
}

void TMarcoSoluc::MFijartodoClick()
{
    ComandoCelda(&FijaTodoHorario);
}

void TMarcoSoluc::MFijarhorarioClick()
{
    ComandoCelda(&FijaTodaSolucion);
}

void TMarcoSoluc::MMarcarClick()
{
    ComandoCelda(&MarcaSesion);
}

void TMarcoSoluc::MMarcartodoClick()
{
    ComandoCelda(&MarcaTodoHorario);
}

void TMarcoSoluc::PanelDeCelda()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    const TEntidad* arr = Entidades();
    MuestraPanelSesion(SesionDeCelda(arr, entidad, dia, hueco), BuscaTextoLibre(dia, hueco, arr, entidad));
}

void TMarcoSoluc::MCopiarClick()
{
    ComandoCelda(&CopiaCelda);
}

void TMarcoSoluc::MQuitarClick()
{
    ComandoCelda(&CortaCelda);
    PanelDeCelda();
}

void TMarcoSoluc::MPonerClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    if (PegaCelda(Entidades(), entidad, dia, hueco) == mrCancel) return;
    RepintaVentanas();
    PanelDeCelda();
}

void TMarcoSoluc::MEditarClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    int s = SesionDeCelda(Entidades(), entidad, dia, hueco);
    // An unplaced edited session can be edited onto an empty cell.
    if (s < 0 && SeleccionEdicion().SesionEditada >= 0 &&
        SeleccionEdicion().SesionEditada <= Escuela().UltimaSesion &&
        Escuela().Sesiones[SeleccionEdicion().SesionEditada].Posicion < 0)
        s = SeleccionEdicion().SesionEditada;
    if (!servicios_.EditaSesion) return;
    if (rejilla_) rejilla_->setEnabled(false);
    SeleccionEdicion().SesionEditada = s;
    SeleccionEdicion().TextoLibreEditado = BuscaTextoLibre(dia, hueco, Entidades(), entidad);
    servicios_.EditaSesion(this, EntidadesDeVista(vista_), entidad, dia, hueco);
    if (rejilla_) {
        rejilla_->setEnabled(true);
        rejilla_->setFocus();
    }
    RepintaVentanas();
    PanelDeCelda();
}

void TMarcoSoluc::MPermutarClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    const int s = SesionParaPermutar(Entidades(), entidad, dia, hueco);
    if (s < 0) return;
    int r;
    {
        TFormPermutar d(this);
        if (servicios_.Traduce) servicios_.Traduce(&d);
        r = d.exec();
    }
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

void TMarcoSoluc::MIntercambiarClick()
{
    int dia, hueco, entidad;
    if (!CeldaActual(dia, hueco, entidad)) return;
    LimpiaDesplazadas(1);
    TIntercambioDiaHora i;
    std::string textos[9];
    int r;
    {
        TFormIntercambiar d(EntidadesDeVista(vista_), entidad, this);
        if (servicios_.Traduce) servicios_.Traduce(&d);
        d.TraduceListas();
        r = d.exec();
        i = {d.EdDia1->value() - 1, d.EdHora1->value() - 1, d.EdDia2->value() - 1, d.EdHora2->value() - 1};
        for (int k = 0; k < 9; ++k)
            textos[k] = d.Texto(k);
    }
    if (r == 1) {
        IntercambiaDiasHoras(i, textos[0], textos[1], textos[2]);
    } else if (r == 6) {
        std::vector<TCambioProfesor> cambios;
        if (IntercambiaProfesores(textos + 3, cambios) == 0 && cambios.empty()) {
            DepuraTextosLibres();
            return;
        }
        // The subject work table takes the new teachers, so that the next
        // generation (which reads the tables again) keeps them.
        if (DataMod && DataMod->TablaAsig.Activa()) {
            plat::Tabla& t = DataMod->TablaAsig;
            const TDataMod::SinEventosAmbito sin(*DataMod);
            try {
                const plat::Marcador m = t.ObtenMarcador();
                for (const TCambioProfesor& c : cambios)
                    if (t.Localiza(plat::Filtro("ID", std::to_string(c.ID)))) {
                        t.Edita();
                        if (plat::Campo* prof = t.BuscaCampo("PROF")) prof->FijaTexto(c.Prof);
                        t.Publica();
                    }
                if (t.MarcadorValido(m)) t.IrAMarcador(m);
            } catch (const std::exception&) {
                if (t.Activa()) t.Cancela();
            }
        }
    }
    DepuraTextosLibres();
    RepintaVentanas();
    ActualizaResumen();
}

void TMarcoSoluc::MMoverGenerarClick()
{
    int dia, hueco, entidad;
    // On a list page (but "Sin colocar") the session of the current row moves.
    const bool enLista = ListaMostrada() != TListaSolucion::SinColocar && SesionDeFila() >= 0;
    if (!enLista && !CeldaActual(dia, hueco, entidad)) return;
    const int s = enLista ? SesionDeFila() : SesionDeCelda(Entidades(), entidad, dia, hueco);
    if (s < 0) return;
    GeneraConEditada(s, "MoverEditada");
}

void TMarcoSoluc::GeneraConEditada(int s, const char* modo)
{
    SeleccionEdicion().SesionEditada = s;
    MuestraSesionEditada(s);
    InterfazEdicionActual().GeneraHorario(modo);
    RepintaVentanas();
    ActualizaResumen();
}

void TMarcoSoluc::MAsistenteMoverGenerarClick()
{
    if (servicios_.AsistenteGenerar) servicios_.AsistenteGenerar(3);
}

// ---- session panel and summary ----

void TMarcoSoluc::MuestraPanelSesion()
{
    MuestraPanelSesion(SeleccionEdicion().SesionSeleccionada, SeleccionEdicion().TextoLibreSeleccionado);
}

void TMarcoSoluc::MuestraPanelSesion(int sesion, int texto)
{
    const QString otro =
        pageControlOtros_->currentWidget() ? pageControlOtros_->currentWidget()->objectName() : "";
    const bool oculto = PageControl->currentWidget() == tabComent_ ||
                        (PageControl->currentWidget() == tabOtros_ &&
                         (otro == QStringLiteral("TabInfHorProf") || otro == QStringLiteral("TabProfDisp")));
    QWidget* p = servicios_.PanelSesion ? servicios_.PanelSesion(!oculto) : nullptr;
    SeleccionEdicion().TextoLibreSeleccionado = texto;
    SeleccionEdicion().SesionSeleccionada = sesion;
    if (auto* panel = qobject_cast<TFormInfoSesion*>(p)) {
        panel->Marco = this;
        if (vista_ >= 1 && vista_ <= NumVistas) panel->Entidades = EntidadesDeVista(vista_);
        int dia, hueco, entidad;
        if (CeldaActual(dia, hueco, entidad)) {
            panel->EntidadActual = entidad;
            panel->DiaActual = dia;
            panel->HuecoActual = hueco;
        }
        panel->MuestraInfo();
    }
    ActualizaResumen();
}
