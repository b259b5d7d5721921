#include "dataentry/ui/MarcoDatos.h"

#include "dataentry/ComandosLineas.h"
#include "dataentry/ComprobacionesModulo.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Renombrado.h"
#include "dataentry/Renumera.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/FormBuscar.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Ambito.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/ReservaTablas.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

using namespace entrada;
using namespace modelo;

using plat::ColumnaRejilla;

namespace {

// The hourglass for the length of a scope.
class Espera
{
  public:
    Espera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QGuiApplication::restoreOverrideCursor(); }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
};

// What the tables went through since the last check: an edit, a new or
// deleted row, a changed line. Every such edit marks the data set changed
// itself; a check adds nothing to it.
bool CambiosDesdeComprobacion()
{
    return TablasModificadas || EstructuraModificada || CambiosPendientes;
}

// After a check: an error-free one settles the tables' changes. Data that
// changed since the last check are marked changed once more (a deleted row
// must not be lost without the save question, errors or not) and put the
// sessions out of step with them. A check of data nobody changed, as a mere
// visit of the frame runs, marks nothing: the data set has nothing new to
// save, and the timetable nothing to rebuild.
void AsientaCambios(bool cambiosAntes)
{
    if (Escuela().HayErrores == 0) TablasModificadas = 0;
    if (!cambiosAntes) return;
    Escuela().DatosModificados = 1;
    Escuela().SistemaReorganizado = 0;
}

// The five subject-line grids.
constexpr const char* RejillasLineas[] = {"DBGridAsig", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula",
                                          "DBGridConex"};
// The seven data grids.
constexpr const char* RejillasDatos[] = {"DBGridNomAsg",   "DBGridAsigProf", "DBGridAsigGrup",
                                         "DBGridAsigAula", "DBGridAsig",     "DBGridAsigDeProf",
                                         "DBGridConex"};

} // namespace

TMarcoDatos::TMarcoDatos(TDataMod& modulo, int modo, QWidget* padre) : QWidget(padre), m_(modulo)
{
    setObjectName(QStringLiteral("MarcoDatos"));
    setWindowTitle(QStringLiteral("Datos"));
    auto* caja = new QHBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName(QStringLiteral("SplitErrores"));
    caja->addWidget(split_, 1);
    paginas_ = new QTabWidget(split_);
    paginas_->setObjectName(QStringLiteral("PageControl"));
    split_->addWidget(paginas_);
    m_.FijaMarco(this);
    try {
        FormCreate(modo);
    } catch (...) {
        // Its tables could not be written or read (another program keeps
        // one): no frame, and nothing of this one left behind, the events
        // on as a frame leaves them.
        Desengancha();
        Escuela().EventosActivos = 1;
        ServDatos().TextoEstado("");
        throw;
    }
    traducido_ = false;
}

TMarcoDatos::~TMarcoDatos()
{
    Desengancha();
}

void TMarcoDatos::Desengancha()
{
    qApp->removeEventFilter(this);
    paginasMarco_.Suelta();
    delete split_;
    split_ = nullptr;
    paneles_.SueltaPaneles();
    if (&m_.Marco() == this) m_.FijaMarco(nullptr);
}

void TMarcoDatos::FormCreate(int modo)
{
    m_.SinEventos = 0;
    m_.Comprobando = 0;
    m_.Sincronizando = 0;
    tablaActual_ = nullptr;
    {
        Espera espera;
        ServDatos().TextoEstado(TraduceTexto("STrabajando", " - Trabajando . . ."));
        for (plat::Tabla* t : {&m_.TablaAsigProf, &m_.TablaConex, &m_.TablaDepart})
            if (!t->Activa()) t->Abre();
        // The subject lines start unfiltered.
        if (m_.TablaAsig.Activa()) m_.TablaAsig.FijaFiltrada(false);
        // Tables written from the model hold what the model holds: nothing
        // has changed yet. Read into it, they changed the model.
        TablasModificadas = EstructuraModificada = CambiosPendientes = modo == 0 ? 0 : 1;
        if (modo == 0) {
            EscribeNomAsig(m_);
            EscribeProfes(m_);
            EscribeGrupos(m_);
            EscribeAulas(m_);
            EscribeAsig(m_);
            EscribeAsigProf(m_);
        } else {
            for (plat::Tabla* t :
                 {&m_.TablaNomAsg, &m_.TablaNomAsgList, &m_.TablaProf, &m_.TablaProfList, &m_.TablaGrup,
                  &m_.TablaGrupList, &m_.TablaAula, &m_.TablaAulaList, &m_.TablaAsig, &m_.TablaAsigEstruct})
                if (!t->Activa()) t->Abre();
            // The reads' own checks wait for the complete data set.
            Escuela().EventosActivos = 0;
            LeeNomAsig(m_);
            LeeProfes(m_);
            LeeGrupos(m_);
            LeeAulas(m_);
            LeeAsig(m_);
            AsignaClaves(Escuela());
            // Again: the subject names' activity marks see the resolved lines.
            LeeNomAsig(m_);
            LeeAsig(m_);
            AsignaClaves(Escuela());
        }
        // Every page's table and every lookup's list is open.
        for (plat::Tabla* t : {&m_.TablaNomAsg, &m_.TablaNomAsgList, &m_.TablaProf, &m_.TablaProfList,
                               &m_.TablaGrup, &m_.TablaGrupList, &m_.TablaAula, &m_.TablaAulaList,
                               &m_.TablaAsig, &m_.TablaAsigEstruct, &m_.TablaAsigProf, &m_.TablaErrores})
            if (!t->Activa()) t->Abre();
        ::VaciarErrores(Escuela());
        // With the list emptied, no finding of the data set shown before
        // keeps the subject-line filter bar hidden.
        ErroresEnAsig = 0;
        ServDatos().AjustarPanelSol();
        ServDatos().TextoEstado("");
    }
    CreaMenuPGA();
    CreaMenu();
    paginasMarco_.CreaPaginas(paginas_, split_);
    // A page left or shown writes the tables (its checks, the lines it
    // numbers): a table another program keeps stops the change with its
    // message, inside the tab's signal.
    connect(paginas_, &QTabWidget::currentChanged, this,
            [this](int indice) { plat::EjecutaOrden([&] { CambioPagina(indice); }); });
    qApp->installEventFilter(this);
    paginas_->setCurrentIndex(0);
    paginaAnterior_ = 0;
    tablaActual_ = &m_.TablaNomAsg;
    rejillaActual_ = Rejilla("DBGridNomAsg");
    tablaMaestra_ = nullptr;
    Escuela().EventosActivos = 1;
    paginasMarco_.TabNomAsgShow();
    RecargaModelos();
    TraduceTextos();
}

// ---- the grids' pop-up menus ----

namespace {

// The row commands as the grids' popup offers them; a null name is a separator.
// Insert is the one the main window does not switch.
struct OrdenMenu
{
    const char* nombre;
    const char* texto;
    const char* atajo;
    void (TMarcoDatos::*orden)();
    std::optional<ComandoDatos> comando;
};
const OrdenMenu OrdenesMenu[] = {
    {"MCortar", "Cor&tar", "Ctrl+X", &TMarcoDatos::CortaLineas, ComandoDatos::Cortar},
    {"MCopiar", "&Copiar", "Ctrl+C", &TMarcoDatos::CopiaLineas, ComandoDatos::Copiar},
    {"MPegar", "&Pegar", "Ctrl+V", &TMarcoDatos::PegaLineas, ComandoDatos::Pegar},
    {"MBorrar", "&Borrar", "Ctrl+Del", &TMarcoDatos::BorraLineas, ComandoDatos::Borrar},
    {"MInsertar", "&Insertar l\xEDnea", "Ins", &TMarcoDatos::InsertaLinea, std::nullopt},
    {"MSuprimirLinea", "&Suprimir l\xEDnea", "Ctrl+S", &TMarcoDatos::SuprimeLinea,
     ComandoDatos::SuprimirLinea},
    {"MRecuperarLinea", "&Recuperar l\xEDnea", "Ctrl+R", &TMarcoDatos::RecuperaLinea,
     ComandoDatos::RecuperarLinea},
    {nullptr, nullptr, nullptr, nullptr, std::nullopt},
    {"MFiltro", "&Filtro", "Ctrl+F", &TMarcoDatos::Filtra, ComandoDatos::Filtro},
    {"MBuscar", "B&uscar", "Ctrl+U", &TMarcoDatos::Busca, ComandoDatos::Buscar}};

// The first `cuantas` commands into a menu, their names followed by `sufijo`;
// `alHacer` is told of each item made with its row.
void LlenaMenu(TMarcoDatos* marco, QMenu* menu, std::size_t cuantas, const char* sufijo,
               const std::function<void(const OrdenMenu&, QAction*)>& alHacer = {})
{
    for (std::size_t n = 0; n < cuantas && n < std::size(OrdenesMenu); ++n) {
        const OrdenMenu& i = OrdenesMenu[n];
        if (!i.nombre) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(plat::AQString(i.texto));
        a->setObjectName(QString::fromLatin1(i.nombre) + QString::fromLatin1(sufijo));
        // The key works only while the menu is open: elsewhere the main
        // window's items of the same names own it.
        a->setShortcut(QKeySequence(QString::fromLatin1(i.atajo)));
        a->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(a, &QAction::triggered, marco, i.orden);
        if (alHacer) alHacer(i, a);
    }
}

} // namespace

void TMarcoDatos::CreaMenu()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    LlenaMenu(this, popup_, std::size(OrdenesMenu), "", [this](const OrdenMenu& orden, QAction* a) {
        if (orden.comando)
            itemsPropios_[static_cast<std::size_t>(*orden.comando)] = a;
        else
            itemInsertar_ = a;
    });
}

void TMarcoDatos::CreaMenuPGA()
{
    // The cross table's cells have cut, copy, paste and delete of their own,
    // never disabled: with nothing held, paste does nothing. The menu is
    // made with the frame, the table with its page.
    popupPGA_ = new QMenu(this);
    popupPGA_->setObjectName(QStringLiteral("PopupMenu2"));
    LlenaMenu(this, popupPGA_, 4, "0");
}

// ---- commands ----

void TMarcoDatos::ActivaComandos(std::initializer_list<ComandoDatos> comandos, bool activos,
                                 ControlComando controles)
{
    // The frame's own items and the main window's commands. The other windows
    // docked beside the frame (the solution window, the side panels) have
    // items of the same names: they are theirs to switch.
    const auto& s = ServiciosDelMarco();
    InterfazComandosDatos* principal = s.Comandos ? s.Comandos() : nullptr;
    for (ComandoDatos c : comandos) {
        if (QAction* a = itemsPropios_[static_cast<std::size_t>(c)]; a && controles != ControlComando::Boton)
            a->setEnabled(activos);
        if (principal) principal->ActivaComando(c, controles, activos);
    }
}

void TMarcoDatos::DesactivaEdicion()
{
    ActivaComandos({ComandoDatos::Cortar, ComandoDatos::Copiar, ComandoDatos::Pegar, ComandoDatos::Borrar,
                    ComandoDatos::SuprimirLinea, ComandoDatos::RecuperarLinea, ComandoDatos::Buscar},
                   false);
    // The filter's items keep the state the filter bar gave them (FiltroMarco.cpp).
    ActivaComandos({ComandoDatos::Filtro}, false, ControlComando::Boton);
    // The rows chosen go with the commands on them: a page shown again may
    // show its table written afresh, where their records hold other lines.
    for (auto& [rejilla, seleccion] : seleccion_)
        if (!seleccion.empty()) LimpiaSeleccion(rejilla);
}

void TMarcoDatos::ComandosSeleccion(plat::RejillaTabla* r)
{
    ActivaComandos({ComandoDatos::Cortar, ComandoDatos::Copiar, ComandoDatos::Borrar},
                   NumSeleccionadas(r) > 0);
}

void TMarcoDatos::InsertaLinea()
{
    if (!VuelveATablaMostrada()) return;
    plat::Tabla* t = tablaActual_;
    if (!t || !t->Activa()) return;
    if (Escuela().ImpedirCambiarNombres && t == &m_.TablaNomAsg) return;
    // Into the grid first: entering it numbers its lines again, which
    // would drop the new line were it already open.
    rejillaActual_->setFocus();
    plat::EjecutaOrden([&] {
        try {
            InsertaFila(*t);
        } catch (...) {
            if (t->Estado() != plat::EstadoTabla::Navegando) t->Cancela();
            throw;
        }
    });
    // As after a sort, a line's cursor stands on its building: a plain cell,
    // not a lookup whose list would open on a line with nothing in it yet.
    plat::ModeloTabla* modelo = rejillaActual_->Modelo();
    if ((t == &m_.TablaAsig || t == &m_.TablaAsigEstruct) && t->Estado() == plat::EstadoTabla::Insertando &&
        modelo && &modelo->TablaBase() == t) {
        const int edificio = modelo->ColumnaDeCampo("EDIFICIO");
        if (edificio >= 0 && modelo->FilaActual() >= 0)
            rejillaActual_->setCurrentIndex(modelo->index(modelo->FilaActual(), edificio));
    }
}

// ---- multi-selection ----

bool TMarcoDatos::FilaSeleccionada(const plat::RejillaTabla* r, int fila) const
{
    auto it = seleccion_.find(const_cast<plat::RejillaTabla*>(r));
    if (it == seleccion_.end() || it->second.empty() || !r->Modelo()) return false;
    const int64_t registro = r->Modelo()->TablaBase().RegistroEnFila(fila);
    if (registro < 0) return false;
    return std::find(it->second.begin(), it->second.end(), plat::Marcador{registro}) != it->second.end();
}

int TMarcoDatos::NumSeleccionadas(const plat::RejillaTabla* r) const
{
    auto it = seleccion_.find(const_cast<plat::RejillaTabla*>(r));
    return it == seleccion_.end() ? 0 : static_cast<int>(it->second.size());
}

void TMarcoDatos::LimpiaSeleccion(plat::RejillaTabla* r)
{
    auto it = seleccion_.find(r);
    if (it == seleccion_.end() || it->second.empty()) return;
    it->second.clear();
    r->viewport()->update();
}

void TMarcoDatos::PulsaFila(plat::RejillaTabla* r, int fila, Qt::KeyboardModifiers teclas)
{
    if (!r || !r->Modelo()) return;
    plat::Tabla& t = r->Modelo()->TablaBase();
    auto& sel = seleccion_[r];
    // The entity and connection pages' lines are never selected.
    if (&t == &m_.TablaAsigEstruct) {
        sel.clear();
    } else if (teclas & Qt::ControlModifier) {
        if (fila >= 0 && r->Modelo()->MueveAFila(fila)) {
            const plat::Marcador m = t.ObtenMarcador();
            auto it = std::find(sel.begin(), sel.end(), m);
            if (it == sel.end())
                sel.push_back(m);
            else
                sel.erase(it);
        }
    } else if (teclas & Qt::ShiftModifier) {
        if (fila >= 0 && !sel.empty() && r->Modelo()->MueveAFila(fila)) {
            const int n = t("N").ComoEntero();
            t.DesactivaControles();
            std::sort(sel.begin(), sel.end(), [&t](const plat::Marcador& a, const plat::Marcador& b) {
                return t.ComparaMarcadores(a, b) < 0;
            });
            auto selecciona = [&sel, &t] {
                const plat::Marcador m = t.ObtenMarcador();
                if (std::find(sel.begin(), sel.end(), m) == sel.end()) sel.push_back(m);
            };
            const plat::Marcador primero = sel.front(), ultimo = sel.back();
            if (t.MarcadorValido(primero)) {
                t.IrAMarcador(primero);
                if (n >= t("N").ComoEntero()) {
                    for (; !t.Eof(); t.Siguiente()) {
                        selecciona();
                        if (t("N").ComoEntero() >= n) break;
                    }
                } else if (t.MarcadorValido(ultimo)) {
                    t.IrAMarcador(ultimo);
                    if (t("N").ComoEntero() >= n)
                        for (;;) {
                            selecciona();
                            if (t("N").ComoEntero() <= n || t.Bof()) break;
                            t.Anterior();
                            if (t.Bof()) break;
                        }
                }
            }
            // Back on the row the user pressed.
            t.ActivaControles();
            r->Modelo()->MueveAFila(fila);
        }
    } else if (!sel.empty()) {
        sel.clear();
    }
    r->viewport()->update();
    ComandosSeleccion(r);
}

// ---- the error pane ----

void TMarcoDatos::AjustaPanelErrores()
{
    if (!split_ || split_->count() < 2) return;
    const int alto = height();
    QList<int> tamanos = split_->sizes();
    if (tamanos.size() < 2) return;
    int pos = tamanos[0];
    if (Escuela().HayErrores) {
        if (pos > alto - 50) pos = std::max(0, alto - 150);
    } else {
        pos = alto;
    }
    split_->setSizes({pos, std::max(0, alto - pos)});
    // Nothing to go to: the list cannot be entered.
    plat::RejillaTabla* errores = paginasMarco_.Errores();
    if (errores && errores->Modelo())
        errores->setEnabled(Escuela().HayErrores != 0 && errores->Modelo()->rowCount() >= 2);
}

void TMarcoDatos::MuestraPrimerError()
{
    // The checks leave the list's cursor on the row they wrote last; the
    // list opens on its first finding, heading included.
    plat::Tabla& e = m_.TablaErrores;
    if (!e.Activa() || e.NumRegistros() == 0) return;
    e.Primero();
    if (plat::RejillaTabla* errores = paginasMarco_.Errores()) errores->scrollToTop();
}

bool TMarcoDatos::focusNextPrevChild(bool siguiente)
{
    // A page hidden with the focus in it (its tab gave way to another): the
    // focus stays in the frame, on the page control, which hands it to the
    // page shown. Passed on along the window's chain it could land on
    // another panel of the main window for a moment, as though the user had
    // left the frame, and its page would be checked out of turn.
    QWidget* foco = QApplication::focusWidget();
    if (foco && paginas_ && paginas_->isVisible())
        for (const auto& [pagina, p] : paginasMarco_.PaginasPorIndice())
            if (!pagina->isVisible() && pagina->isAncestorOf(foco)) {
                paginas_->setFocus(Qt::OtherFocusReason);
                return true;
            }
    return QWidget::focusNextPrevChild(siguiente);
}

void TMarcoDatos::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    AjustaPanelErrores();
}

// ---- key and mouse handling of the grids ----

bool TMarcoDatos::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    // Once the frame is on screen, the pages not shown are made while the
    // program waits for the user, one at a time.
    if (tipo == QEvent::Paint && objeto == paginas_ && !calentamientoPedido_) {
        calentamientoPedido_ = true;
        const std::vector<bool>& construidas = paginasMarco_.Construidas();
        calentando_ = std::find(construidas.begin(), construidas.end(), false) != construidas.end();
        if (!calentando_) return false;
        calentador_ = new QTimer(this);
        calentador_->setSingleShot(true);
        calentador_->setInterval(0);
        connect(calentador_, &QTimer::timeout, this, &TMarcoDatos::CalientaPagina);
        calentador_->start();
        return false;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride && tipo != QEvent::MouseButtonPress &&
        tipo != QEvent::KeyRelease && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut)
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w) return false;
    // The grid the event is for: the grid itself, its viewport or an editor in it.
    plat::RejillaTabla* r = nullptr;
    bool enEditor = false;
    for (const char* g : RejillasDatos) {
        plat::RejillaTabla* x = RejillaHecha(g);
        if (!x) continue;
        if (w == x || w == x->viewport()) {
            r = x;
        } else if (x->isAncestorOf(w)) {
            r = x;
            enEditor = true;
        }
    }
    if (!r) return false;
    const char* nombre = nullptr;
    for (const auto& [n, x] : paginasMarco_.Rejillas())
        if (x == r) nombre = n.c_str();
    const bool deLineas = std::any_of(std::begin(RejillasLineas), std::end(RejillasLineas),
                                      [&](const char* g) { return std::strcmp(g, nombre) == 0; });

    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        // A pop-up menu over the grid (its own commands), or another window
        // taking the keyboard for a while, leaves the grid where it was: its
        // row and commands stay as they are.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason) return false;
        // The grid and its cell editors are one place for the user: the focus
        // going into an editor or back to the grid neither leaves nor enters
        // it. Entering renumbers the lines and goes to the first one, which
        // would take Return and Tab off the line just typed in.
        QWidget* nuevo = QApplication::focusWidget();
        const bool nuevoDentro = nuevo && (nuevo == r || r->isAncestorOf(nuevo));
        if (tipo == QEvent::FocusOut) {
            if (nuevoDentro) {
                if (enEditor) vueltaDeEditor_ = r;
                return false;
            }
            // An editor losing the focus to another control leaves the grid.
            if (w == r || enEditor) paginasMarco_.EntraSaleRejilla(r, false);
            return false;
        }
        if (w != r) return false;
        if (vueltaDeEditor_ == r) {
            vueltaDeEditor_.clear();
            return false;
        }
        paginasMarco_.EntraSaleRejilla(r, true);
        return false;
    }
    if (tipo == QEvent::MouseButtonPress) {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (w != r->viewport() || raton->button() != Qt::LeftButton) return false;
        PulsaFila(r, r->indexAt(raton->position().toPoint()).row(), raton->modifiers());
        return false;
    }
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tipo == QEvent::KeyRelease) {
        if (!enEditor) ComandosSeleccion(r);
        return false;
    }
    const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    const bool insertar = tecla->key() == Qt::Key_Insert && !ctrl;
    const bool borrar = tecla->key() == Qt::Key_Delete && ctrl;
    // Ins and Ctrl+Del belong to the grid while it has the focus: they run
    // the frame's commands.
    if (tipo == QEvent::ShortcutOverride) {
        // Enter moves on to the next cell once the editor has written and closed
        // (the grid does it; a lookup box keeps the key, so the grid is told).
        if (enEditor && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter))
            r->SiguienteAlCerrar();
        if (!enEditor && (insertar || borrar)) {
            evento->accept();
            return true;
        }
        return false;
    }
    // In the subject-line grids and their editors a typed '"' is the half
    // sign, which the session texts use for half hours.
    if (deLineas && tecla->text() == QStringLiteral("\"")) {
        QKeyEvent medio(QEvent::KeyPress, Qt::Key_onehalf, tecla->modifiers(), QString(QChar(0xBD)));
        QCoreApplication::sendEvent(objeto, &medio);
        return true;
    }
    if (!enEditor && (insertar || borrar)) {
        const bool nombres = r == RejillaHecha("DBGridNomAsg");
        if (!(nombres && Escuela().ImpedirCambiarNombres) && popup_) {
            QAction* a =
                insertar ? itemInsertar_ : itemsPropios_[static_cast<std::size_t>(ComandoDatos::Borrar)];
            if (a && a->isEnabled()) a->trigger();
        }
        return true;
    }
    return false;
}

// ---- title click ----

void TMarcoDatos::ClickTitulo(plat::RejillaTabla* r, int columna)
{
    plat::ModeloTabla* modelo = r ? r->Modelo() : nullptr;
    const plat::ColumnaRejilla* col = modelo ? modelo->Columna(columna) : nullptr;
    std::string* orden = paginasMarco_.OrdenPagina();
    if (!col || !orden || col->campo == "N") return;
    Espera espera;
    std::string campo = col->campo;
    plat::Tabla& t = modelo->TablaBase();
    const bool lineas = &t == &m_.TablaAsig || &t == &m_.TablaAsigEstruct;
    if (lineas) {
        const int edificio = modelo->ColumnaDeCampo("EDIFICIO");
        if (edificio >= 0 && modelo->FilaActual() >= 0)
            r->setCurrentIndex(modelo->index(modelo->FilaActual(), edificio));
        // Teachers, groups and rooms order by abbreviation, then by number,
        // then by abbreviation again; the title says which.
        static const char* const porNumero[][4] = {{"PROF", "PROFN", "SProf", "Prof."},
                                                   {"GRUP", "GRUPN", "SGrupo", "Grupo"},
                                                   {"AULA", "AULAN", "SAula", "Aula"}};
        for (const auto& [abr, num, clave, defecto] : porNumero) {
            std::string texto = TraduceTexto(clave, defecto);
            if (campo == abr) {
                if (*orden == abr) {
                    campo = num;
                    texto += "~(num)";
                } else {
                    texto += "~(abr)";
                }
            }
            modelo->FijaTitulo(abr, texto);
        }
        r->AjustaAnchos();
    }
    // The row the user was on stays current (the lines of one entity start
    // again from the first).
    plat::Marcador fila;
    if (t.Activa() && t.NumRegistros() > 0 && !t.Eof()) fila = t.ObtenMarcador();
    Renumera(m_, t, campo);
    *orden = campo;
    ::VaciarErrores(Escuela());
    ServDatos().AjustarPanelSol();
    // The model follows the new numbering and is checked again.
    if (&t == &m_.TablaAsig) {
        LeeAsig(m_);
        CompruebaAsigDatos(&m_);
    } else if (&t == &m_.TablaAsigEstruct) {
        // Only the shown lines are read; the others stay as they were.
        const int lineas0 = Escuela().NumLineasAsig;
        for (int i = 0, n = t.FilasVisibles(); i < n; ++i) {
            if (!t.IrAFilaVisible(i)) continue;
            const int id = t("ID").ComoEntero();
            if (id >= 0 && id < MaxLineasAsig) LeeRegistroAsig(t, id);
        }
        Escuela().NumLineasAsig = std::max(Escuela().NumLineasAsig, lineas0);
        CompruebaAsigDatos(&m_);
        t.Primero();
    } else if (&t == &m_.TablaNomAsg) {
        LeeNomAsig(m_);
        CompruebaNomAsigDatos(&m_);
    } else if (&t == &m_.TablaAsigProf) {
        LeeAsigProf(m_);
        CompruebaAsigProfDatos(&m_);
    }
    if (&t != &m_.TablaAsigEstruct && !fila.Vacio() && t.MarcadorValido(fila)) t.IrAMarcador(fila);
    RecargaModelos();
    r->horizontalHeader()->viewport()->update();
    Escuela().SistemaReorganizado = 0;
    ServDatos().AjustarPanelSol();
    AjustaPanelErrores();
}

// ---- lookups, activity guard, entity edits ----

void TMarcoDatos::SalidaBusqueda(const std::string& campo)
{
    plat::Tabla* t = tablaActual_;
    if (!t || (t != &m_.TablaAsig && t != &m_.TablaAsigEstruct) || !t->Activa() || t->NumRegistros() == 0)
        return;
    TEntidad* e = campo == "GRUP" ? Escuela().Grupos : campo == "PROF" ? Escuela().Profes : Escuela().Aulas;
    int* num = campo == "GRUP"   ? &Escuela().NumGrupos
               : campo == "PROF" ? &Escuela().NumProfes
                                 : &Escuela().NumAulas;
    if (!e) return;
    TDataMod::SinEventosAmbito sinEventos(m_);
    const std::string abrev = (*t)(campo).ComoTexto();
    int* anterior = Escuela().NumEntidadesBusqueda;
    Escuela().NumEntidadesBusqueda = num;
    const int k = BuscaEntidad(e, abrev.c_str(), -1);
    Escuela().NumEntidadesBusqueda = anterior;
    const int n = k >= INDETERMINADO || k < 0 ? VACIO : e[k].N;
    EscribeCampoActual(*t, campo + "N", std::to_string(n));
}

// ---- the error jump ----

void TMarcoDatos::SaltaError()
{
    plat::Tabla& e = m_.TablaErrores;
    if (!e.Activa() || e.NumRegistros() == 0) return;
    const std::string tabla = e("TABLA").ComoTexto();
    const int linea = e("LINEA").ComoEntero();
    const int item = e("ITEM").ComoEntero();
    // Where each table's errors are fixed: the page, its table and grid, and
    // the column the error's item names.
    struct Destino
    {
        const char* tabla;
        PaginaMarco pagina;
        plat::Tabla TDataMod::*t;
        const char* rejilla;
        std::map<int, const char*> campos;
        const char* campoFinal;
    };
    static const Destino destinos[] = {
        {"NOMASG",
         PaginaMarco::NomAsg,
         &TDataMod::TablaNomAsg,
         "DBGridNomAsg",
         {{0, "ABREV"}, {2, "POND"}},
         nullptr},
        {"ASIG", PaginaMarco::Asig, &TDataMod::TablaAsig, "DBGridAsig", {}, "EDIFICIO"},
        {"ASIGPROF",
         PaginaMarco::AsigProf,
         &TDataMod::TablaAsigProf,
         "DBGridAsigDeProf",
         {{0, "ASIG"}, {1, "NIVEL"}, {2, "CURSO"}},
         nullptr},
        {"GRUPOS", PaginaMarco::Grupos, &TDataMod::TablaGrup, nullptr, {}, nullptr},
        {"PROFES", PaginaMarco::Profes, &TDataMod::TablaProf, nullptr, {}, nullptr},
        {"AULAS", PaginaMarco::Aulas, &TDataMod::TablaAula, nullptr, {}, nullptr},
    };
    const Destino* d = nullptr;
    for (const Destino& x : destinos)
        if (tabla == x.tabla) d = &x;
    if (!d) {
        MuestraPanelPref();
        return;
    }
    const bool otraPagina = PaginaActiva() != d->pagina;
    const auto& paginasPorIndice = paginasMarco_.PaginasPorIndice();
    for (size_t i = 0; i < paginasPorIndice.size(); ++i)
        if (paginasPorIndice[i].second == d->pagina) paginas_->setTabVisible(static_cast<int>(i), true);
    MuestraPagina(d->pagina);
    plat::Tabla& t = m_.*(d->t);
    if (d->pagina == PaginaMarco::Asig && otraPagina) {
        // The line counts rows in the order of the check: every line, in
        // that order, numbered again.
        filtro_.LimpiaFiltroDialogo();
        t.FijaFiltrada(false);
        Renumera(m_, t, IndiceAsig);
        RecargaModelos(&t);
    }
    if (t.Activa() && t.NumRegistros() > 0) {
        t.Primero();
        if (linea > 0) t.MueveDe(linea);
        if (t.Eof()) t.Ultimo();
    }
    plat::RejillaTabla* r = d->rejilla ? Rejilla(d->rejilla) : nullptr;
    if (r && r->Modelo()) {
        plat::ModeloTabla& modelo = *r->Modelo();
        const char* campo = d->campoFinal;
        if (auto it = d->campos.find(item); it != d->campos.end()) campo = it->second;
        if (campo && modelo.FilaActual() >= 0) {
            const int columna = modelo.ColumnaDeCampo(campo);
            if (columna >= 0) r->setCurrentIndex(modelo.index(modelo.FilaActual(), columna));
        }
        r->setFocus();
    }
    MuestraPanelPref();
}

// ---- page changes ----

void TMarcoDatos::CalientaPagina()
{
    if (!split_) return;
    const auto& paginasPorIndice = paginasMarco_.PaginasPorIndice();
    for (size_t i = 0; i < paginasPorIndice.size(); ++i) {
        if (paginasMarco_.Construidas()[i]) continue;
        QWidget* w = paginasPorIndice[i].first;
        ConstruyePagina(paginasPorIndice[i].second);
        // Polished now, so that its first showing finds its styles and fonts ready.
        w->ensurePolished();
        calentador_->start();
        return;
    }
    calentando_ = false;
    paginasMarco_.TraducePendiente();
}

void TMarcoDatos::CambioPagina(int indice)
{
    // The page being left is checked while it is still the active one.
    const int nueva = indice;
    ConstruyePagina(PaginaDeIndice(nueva));
    paginasMarco_.TraducePendiente();
    clavesVigentes_ = false;
    {
        QSignalBlocker b(paginas_);
        paginas_->setCurrentIndex(paginaAnterior_);
        ActivaComandos({ComandoDatos::Imprimir}, true);
        if (InterfazComandosDatos* c =
                ServiciosDelMarco().Comandos ? ServiciosDelMarco().Comandos() : nullptr)
            c->MuestraFuentes(true);
        for (plat::Tabla* t : {&m_.TablaNomAsg, &m_.TablaProf, &m_.TablaGrup, &m_.TablaAula})
            PublicaPendiente(*t);
        OcultaBuscar();
        ::VaciarErrores(Escuela());
        ValidaPagina();
        ServDatos().AjustarPanelSol();
        ActivaComandos({ComandoDatos::SoloSolucion}, Escuela().HayErrores == 0);
        paginas_->setCurrentIndex(nueva);
    }
    paginaAnterior_ = nueva;
    paginasMarco_.MuestraPaginaActual(false);
    // What the shown page needs of the others.
    const PaginaMarco p = PaginaActiva();
    if (p == PaginaMarco::AsigProf) {
        if (Escuela().NumNomAsig == 0) {
            MuestraPagina(PaginaMarco::NomAsg);
            return;
        }
        if (Escuela().NumProfes == 0) {
            MuestraPagina(PaginaMarco::Profes);
            return;
        }
    }
    // The page left had them assigned: once more only when its checks or the
    // page shown changed what they are made from.
    if (!clavesVigentes_ || HuellaClaves() != huellaClaves_) AsignaClaves(Escuela());
    huellaPGA_.reset();
    if (p == PaginaMarco::PrGrAs) huellaPGA_ = HuellaClaves();
    // The colour and connection pages show panels of their own.
    if (p == PaginaMarco::NomAsg || p == PaginaMarco::Conex) paneles_.OcultaPanel(PanelAcoplado::Pref);
    // The colour and connection panels hide themselves on the other pages.
    if (p != PaginaMarco::NomAsg) MuestraPanelColor();
    if (p != PaginaMarco::Conex) MuestraPanelConex();
    switch (p) {
    case PaginaMarco::NomAsg:
        MuestraPanelColor();
        break;
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas:
    case PaginaMarco::PrGrAs:
        MuestraPanelPref();
        break;
    case PaginaMarco::Conex:
        MuestraPanelConex();
        MuestraLineasDeConex();
        break;
    case PaginaMarco::Asig:
        MuestraPanelPref();
        EstadoFiltro();
        break;
    default:
        MuestraPanelPref();
        break;
    }
    if (entidadesTab_ == Escuela().Profes) ListaAsigProf();
    // Teachers, groups and rooms say in their titles how the lines are ordered.
    if (rejillaActual_ && rejillaActual_->Modelo() &&
        (tablaActual_ == &m_.TablaAsig || tablaActual_ == &m_.TablaAsigEstruct)) {
        const std::string* orden = paginasMarco_.OrdenPagina();
        static const char* const titulos[][3] = {
            {"PROF", "SProf", "Prof."}, {"GRUP", "SGrupo", "Grupo"}, {"AULA", "SAula", "Aula"}};
        for (const auto& [campo, clave, defecto] : titulos) {
            std::string texto = TraduceTexto(clave, defecto);
            if (orden && *orden == campo)
                texto += "~(abr)";
            else if (orden && *orden == std::string(campo) + "N")
                texto += "~(num)";
            rejillaActual_->Modelo()->FijaTitulo(campo, texto);
        }
        rejillaActual_->AjustaAnchos();
    }
    if (ServiciosDelMarco().ActualizaTitulo) ServiciosDelMarco().ActualizaTitulo();
    if (ServiciosDelMarco().SincronizaSolucion) ServiciosDelMarco().SincronizaSolucion();
    AjustaPanelErrores();
    // The frame takes the focus: a tab click alone leaves it where it was
    // (a solution window, whose session panel would stay in the side panel
    // this page's own belongs in).
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !isAncestorOf(foco)) paginas_->setFocus(Qt::TabFocusReason);
    // The page control hands the focus on to the new page's grid as the old
    // page goes, before the show handler has set the page's commands up: the
    // grid was entered, and its commands are those of a grid entered.
    foco = QApplication::focusWidget();
    for (const char* g : RejillasDatos)
        if (plat::RejillaTabla* r = RejillaHecha(g);
            r && foco && (r == foco || r->isAncestorOf(foco)) && paginas_->currentWidget()->isAncestorOf(r))
            paginasMarco_.EntraSaleRejilla(r, true);
}

bool TMarcoDatos::PestanaVisible(PaginaMarco p) const
{
    for (int i = 0; i < paginas_->count(); ++i)
        if (PaginaDeIndice(i) == p) return paginas_->isTabVisible(i);
    return false;
}

void TMarcoDatos::FijaPestanaVisible(PaginaMarco p, bool visible)
{
    for (int i = 0; i < paginas_->count(); ++i)
        if (PaginaDeIndice(i) == p) paginas_->setTabVisible(i, visible);
}

bool TMarcoDatos::FocoEnErrores() const
{
    const QWidget* rejilla = paginasMarco_.Errores();
    const QWidget* foco = QApplication::focusWidget();
    return rejilla && foco && (foco == rejilla || rejilla->isAncestorOf(foco));
}

bool TMarcoDatos::VuelveATablaMostrada()
{
    // Leaving the frame checked the page, and the check numbers the whole
    // subject-line table as the current one; the page still shows its grid
    // (the lines of one teacher, group, room or connection), and what the
    // commands, the search and the edits act on is the row the user sees
    // there, not the first line of the whole table.
    if (!rejillaActual_ || !rejillaActual_->Modelo() || !paginas_->currentWidget() ||
        !paginas_->currentWidget()->isAncestorOf(rejillaActual_))
        return false;
    tablaActual_ = &rejillaActual_->Modelo()->TablaBase();
    return true;
}

void TMarcoDatos::FormActivate()
{
    VuelveATablaMostrada();
    // The entity page shown keeps its own kind (its show handler does nothing
    // when its grid is current already); teachers elsewhere.
    const PaginaMarco p = PaginaActiva();
    entidadesTab_ = p == PaginaMarco::Grupos  ? Escuela().Grupos
                    : p == PaginaMarco::Aulas ? Escuela().Aulas
                                              : Escuela().Profes;
    if (!traducido_) {
        if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(this);
        TraduceTextos();
        traducido_ = true;
    }
    switch (PaginaActiva()) {
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas:
        MuestraPanelPref();
        paginasMarco_.MuestraPaginaActual(false);
        // A solution window's regeneration numbers every line of the shared
        // table again while the frame is away: the entity's lines are
        // numbered from 1 once more.
        paginasMarco_.MuestraLineasDeEntidad();
        break;
    case PaginaMarco::Asig:
    case PaginaMarco::PrGrAs:
        MuestraPanelPref();
        break;
    default:
        break;
    }
    ServDatos().AjustarPanelSol();
}

void TMarcoDatos::PageControlEnter()
{
    FormActivate();
}

void TMarcoDatos::FormDeactivate()
{
    // The page's check lists its findings afresh, as a page change does: a
    // list kept from the last time would gain another heading every time.
    ::VaciarErrores(Escuela());
    ValidaPagina();
    entidadesTab_ = nullptr;
    // Leaving the pages: edits since the last arrangement put the sessions
    // out of step with the data.
    OcultaBuscar();
    if (CambiosDesdeComprobacion()) Escuela().SistemaReorganizado = 0;
    ActivaComandos({ComandoDatos::SoloSolucion}, Escuela().HayErrores == 0);
}

plat::Tabla* TMarcoDatos::TablaDePaso(TablaPaso t)
{
    switch (t) {
    case TablaPaso::Ninguna:
        return nullptr;
    case TablaPaso::Actual:
        return tablaActual_;
    case TablaPaso::NomAsg:
        return &m_.TablaNomAsg;
    case TablaPaso::Asig:
        return &m_.TablaAsig;
    case TablaPaso::AsigEstruct:
        return &m_.TablaAsigEstruct;
    case TablaPaso::AsigProf:
        return &m_.TablaAsigProf;
    }
    return nullptr;
}

void TMarcoDatos::ValidaPagina()
{
    // A check's own message boxes move the focus: they never start another.
    if (validando_) return;
    validando_ = true;
    struct Fin
    {
        bool& b;
        ~Fin() { b = false; }
    } fin{validando_};
    Espera espera;
    const int erroresAntes = Escuela().HayErrores;
    for (EditCampo* e : paginasMarco_.Edits())
        if (e->hasFocus()) e->Confirma();
    const PasosPagina pasos = PasosAlDejarPagina(PaginaActiva());
    if (plat::Tabla* t = TablaDePaso(pasos.publica)) PublicaPendiente(*t);
    // The cross table changes the model's lines: asig.dbf takes them, unless
    // the lines are as they were when the page showed and the table had them.
    if (pasos.escribeAsig && !(huellaPGA_ && *huellaPGA_ == HuellaClaves())) EscribeAsig(m_);
    tablaActual_ = TablaDePaso(pasos.tabla);
    if (pasos.indice && tablaActual_) Renumera(m_, *tablaActual_, *pasos.indice);
    if (pasos.asignaClaves) {
        AsignaClaves(Escuela());
        huellaClaves_ = HuellaClaves();
        clavesVigentes_ = true;
    }
    if (pasos.completaAsigProf) ::CompletaAsigProf();
    auto comprueba = [&] {
        if (pasos.compruebaNomAsig) CompruebaNomAsigDatos(&m_);
        if (pasos.entidades) CompruebaEntidadesDatos(&m_, pasos.entidades, -1);
        if (pasos.compruebaAsig) CompruebaAsigDatos(&m_);
        if (pasos.compruebaAsigProf) CompruebaAsigProfDatos(&m_);
    };
    comprueba();
    if (pasos.guardaComentario) paginasMarco_.GuardaComentario();
    AsientaCambios(CambiosDesdeComprobacion());
    // Lines with errors are shown whole: the filter bar lets go of them. The
    // checks numbered the lines as the filter showed them; listed afresh, each
    // error names its line as the whole table numbers it, where its jump goes.
    if (ErroresEnAsig) {
        const bool filtrada = m_.TablaAsig.Activa() && m_.TablaAsig.Filtrada();
        EstadoFiltro();
        if (filtrada && pasos.compruebaAsig) {
            ::VaciarErrores(Escuela());
            comprueba();
        }
    }
    EstructuraModificada = 0;
    CambiosPendientes = 0;
    RecargaModelos();
    if (Escuela().HayErrores != erroresAntes) ServDatos().AjustarPanelSol();
    AjustaPanelErrores();
    MuestraPrimerError();
    // Still on the cross table (the frame was left for another window): the
    // table has the lines as they are now.
    if (pasos.escribeAsig && PaginaActiva() == PaginaMarco::PrGrAs) huellaPGA_ = HuellaClaves();
}

int TMarcoDatos::CompruebaDatos()
{
    Espera espera;
    const bool cambiosAntes = CambiosDesdeComprobacion();
    ::VaciarErrores(Escuela());
    int suma = 0;
    CompruebaNomAsigDatos(&m_);
    suma += Escuela().HayErrores;
    for (const char* tipo : {"Prof", "Grup", "Aula"}) {
        CompruebaEntidadesDatos(&m_, tipo, -1);
        suma += Escuela().HayErrores;
    }
    CompruebaAsigDatos(&m_);
    suma += Escuela().HayErrores;
    AsignaClaves(Escuela());
    ::CompletaAsigProf();
    CompruebaAsigProfDatos(&m_);
    suma += Escuela().HayErrores;
    if (suma != 0) {
        Escuela().HayErrores = 1;
        ServDatos().AjustarPanelSol();
    }
    AsientaCambios(cambiosAntes);
    if (plat::RejillaTabla* errores = paginasMarco_.Errores(); errores && errores->Modelo())
        errores->Modelo()->Recarga();
    AjustaPanelErrores();
    MuestraPrimerError();
    return Escuela().HayErrores;
}

void TMarcoDatos::LeeTablas()
{
    for (EditCampo* e : paginasMarco_.Edits())
        if (e->hasFocus()) e->Confirma();
    ::LeeTablas(m_);
}

void TMarcoDatos::PreparaGeneracion()
{
    // The subject lines are written back below: held first, so that a table
    // another program keeps stops the run before the model is read again.
    plat::ReservaTablas reserva;
    reserva.Reserva(m_.TablaAsig.Ruta());
    LeeTablas();
    EscribeAsig(m_);
    // The subject names, without the page check a change by hand would run:
    // the model has just been read from the tables.
    const auto& paginasPorIndice = paginasMarco_.PaginasPorIndice();
    for (size_t i = 0; i < paginasPorIndice.size(); ++i)
        if (paginasPorIndice[i].second == PaginaMarco::NomAsg) {
            QSignalBlocker b(paginas_);
            paginas_->setCurrentIndex(static_cast<int>(i));
            paginaAnterior_ = static_cast<int>(i);
        }
    paginasMarco_.MuestraPaginaActual(true);
    RecargaModelos();
}

void TMarcoDatos::TerminaEdicion()
{
    for (auto& [nombre, r] : paginasMarco_.Rejillas())
        r->TerminaEdicion();
    // An edit box (a teacher's name, a cross-table value) writes what it
    // holds when editing finishes.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        e && isAncestorOf(e) && e->isModified())
        emit e->editingFinished();
    // The preference text typed beside the frame, in its side panel.
    paneles_.TerminaEdicionPaneles();
    for (plat::Tabla* t : {&m_.TablaNomAsg, &m_.TablaProf, &m_.TablaGrup, &m_.TablaAula, &m_.TablaAsig,
                           &m_.TablaAsigEstruct, &m_.TablaAsigProf})
        if (t->Activa() && t->Estado() != plat::EstadoTabla::Navegando)
            plat::SinAborto([t] { t->Modificado() ? t->Publica() : t->Cancela(); });
    paginasMarco_.GuardaComentario();
}

void TMarcoDatos::TablaReescrita(plat::Tabla& t)
{
    RecargaModelos(&t);
    for (EditCampo* e : paginasMarco_.Edits())
        e->Muestra();
}

TMarcoDatos* CreaMarcoDatos(QWidget* panel, int modo)
{
    if (!DataMod) return nullptr;
    return new TMarcoDatos(*DataMod, modo, panel);
}
