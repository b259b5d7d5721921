/*
 * Builds the session panel and its small distribution grid, and turns their clicks into changes of
 * the shared selection and of the timetable. SeleccionEdicion() holds a selected and an edited
 * index for sessions and another pair for free texts; a command usually changes these and then
 * calls MuestraInfo, which picks the tab and refills it from them. Commands that may alter the
 * timetable go through Refresca or repaint the solution windows themselves. Texts typed in the
 * boxes exist only there until a command reads them, so they must be read before a redisplay
 * overwrites them. The solution window worked on is held weakly and can vanish at any time.
 */
#include "solution/ui/FormInfoSesion.h"

#include "dataentry/Modulo.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "platform/qt/ListaDibujoQt.h"
#include "platform/qt/TextoQt.h"
#include "solution/EdicionCeldas.h"
#include "solution/Seleccion.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/ControlesDialogo.h"
#include "solution/ui/ControlesSesion.h"
#include "solution/ui/FormBuscarSesion.h"
#include "solution/ui/LadoPanelSesion.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

// A change the panel made shows in every window that holds the timetable.
void RepintaSoluciones()
{
    // The cast is a run-time test: a widget that is not also a LadoPanelSesion gives null and is
    // skipped, so windows need no registration to be repainted.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = dynamic_cast<LadoPanelSesion*>(w)) m->RepintaVistas();
}

QString Q(const std::string& s)
{
    return plat::AQString(s);
}

std::string S(const QString& s)
{
    return plat::DeQString(s);
}

} // namespace

// ---- the distribution grid ----

TMiniRejillaConex::TMiniRejillaConex(bool editor, QWidget* padre) : QWidget(padre), editor_(editor)
{
    setObjectName(QStringLiteral("DGConex"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    setFont(f);
}

// Fixes the size from the cell measures, with 2 pixels added to each column and row. With 5
// columns in the panel the width is 5 * (14 + 2) = 80. Zero columns or rows count as one, so the
// widget never gets an empty size. The index and size kept here are what painting and hit testing
// use later, so both follow the last call.
void TMiniRejillaConex::Muestra(int mostrada)
{
    mostrada_ = mostrada;
    tamano_ = PreparaMiniRejilla(mostrada, editor_);
    const int celda = editor_ ? 9 : 14;
    const int ancho = std::max(tamano_.Columnas, 1) * (celda + 2);
    int alto = 0;
    for (int f = 0; f < std::max(tamano_.Filas, 1); ++f)
        alto += AltoFilaMiniRejilla(mostrada_, f, editor_) + 2;
    setFixedSize(ancho, alto);
    setVisible(tamano_.Visible);
    update();
}

void TMiniRejillaConex::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    plat::PintaListaDibujo(p, DibujaMiniRejilla(mostrada_, tamano_, editor_));
}

// Undoes the layout made by Muestra, so the cell sizes 9 and 14 and the 2 pixel gap must stay
// equal in both. In the panel x = 35 gives 35 / 16 = 2, the third column. Rows may differ in
// height, so their heights are added up until the sum passes y; with no rows the loop is skipped
// and row 0 is reported.
void TMiniRejillaConex::mousePressEvent(QMouseEvent* e)
{
    const int celda = editor_ ? 9 : 14;
    const int columna = e->pos().x() / (celda + 2);
    int fila = 0;
    for (int y = 0; fila < tamano_.Filas; ++fila) {
        y += AltoFilaMiniRejilla(mostrada_, fila, editor_) + 2;
        if (e->pos().y() < y) break;
    }
    if (alSeleccionar_) alSeleccionar_(fila, columna);
}

// Qt sends the first press of a double click to mousePressEvent, so the selection callback has
// already run when this one is called.
void TMiniRejillaConex::mouseDoubleClickEvent(QMouseEvent*)
{
    if (alDobleClic_) alDobleClic_();
}

// ---- the panel ----

std::function<void(QWidget*)>& TFormInfoSesion::Traductor()
{
    // Empty until the program assigns it through the returned reference, so callers must test it
    // before the call; calling an empty std::function throws.
    static std::function<void(QWidget*)> t;
    return t;
}

std::function<bool(QWidget*)>& TFormInfoSesion::DialogoBusqueda()
{
    // The default lives in the static's initializer, so assigning through the returned reference
    // replaces it for every panel. The dialog is translated before it is shown, and its
    // description is copied only on acceptance; a cancelled search returns false before that.
    static std::function<bool(QWidget*)> d = [](QWidget* dueno) {
        TFormBuscarSesion f(dueno);
        if (Traductor()) Traductor()(&f);
        if (f.exec() != QDialog::Accepted) return false;
        f.CopiaDescripcion();
        return true;
    };
    return d;
}

TFormInfoSesion::TFormInfoSesion(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FormInfoSesion"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 2);
    labHoras_ = ValorSesion("labHoras", this);
    labHoras_->setWordWrap(true);
    labHoras_->setMinimumHeight(60);
    raiz->addWidget(labHoras_);
    pagina_ = new QTabWidget(this);
    pagina_->setObjectName(QStringLiteral("PageControl"));
    raiz->addWidget(pagina_, 1);
    CreaTabSesion();
    CreaTabTexto();
    // The panel is as narrow as the main window's side panel: the lookups
    // take the width of a few characters, not of their longest row.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Connected only after both tabs are built, because a QTabWidget also signals when its first
    // page arrives, and the slots use widgets that would not exist yet. bEditar_ is created even
    // later, on the last line, so nothing may switch tabs in between.
    connect(pagina_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            MuestraSesionActual();
        else
            MuestraTextoActual();
    });
    CreaSesionAlmacenada(raiz);
}

// Tab "Sesión": the values one a row with the lookups beside them, the
// commands, the distribution grid below.
void TFormInfoSesion::CreaTabSesion()
{
    sesion_ = CreaPestanaSesion(
        pagina_, {{{"labConex", "LConex", "Conex:"}, {"labConexFlex", "LConFlex", "Conex. flex:"}}});
    labConex_ = sesion_.Propios[0];
    labConexFlex_ = sesion_.Propios[1];
    QWidget* tab = sesion_.Tab;
    auto* ls = new QVBoxLayout(tab);
    auto* datos = new QGridLayout;
    ls->addLayout(datos);
    const std::array<QLabel*, 6> valores = sesion_.Valores();
    for (int i = 0; i < 6; ++i) {
        datos->addWidget(sesion_.Rotulos[static_cast<size_t>(i)], i, 0);
        datos->addWidget(valores[static_cast<size_t>(i)], i, 1);
    }
    datos->addWidget(sesion_.ProfVar, 1, 2);
    datos->addWidget(sesion_.AulaVar, 3, 2);
    // The lookups stand beside the values they replace; the panel is narrow.
    datos->addWidget(sesion_.RotuloReasignar, 0, 2, 1, 2);
    datos->setColumnStretch(1, 1);
    datos->setHorizontalSpacing(4);
    for (int k = 0; k < 3; ++k) {
        datos->addWidget(sesion_.Reasignados[static_cast<size_t>(k)], k + 1, 3);
        // Typing in a reassignment box makes the selected session the edited one too. Code that
        // fills these boxes must block their signals, or merely showing a session would overwrite
        // the edited index.
        connect(sesion_.Reasignados[static_cast<size_t>(k)], &QComboBox::editTextChanged, this,
                [] { SeleccionEdicion().SesionEditada = SeleccionEdicion().SesionSeleccionada; });
    }
    sesion_.Ses->setWordWrap(true);
    ls->addWidget(sesion_.Ses);
    ls->addWidget(sesion_.DiaHora);
    auto* botones = new QGridLayout;
    ls->addLayout(botones);
    bLimpiar_ = BotonSesion("BLimpiar", "&Limpiar", "Limpiar  sesiones actual y editada", tab);
    bBuscar_ = BotonSesion("BBuscaSesion", "&Buscar", "Buscar sesi\xF3n", tab);
    bDisgregar_ = BotonSesion("BDisgregar", "&Disgregar", "Disgregar sesi\xF3n  m\xFAltiple", tab);
    bCopiar_ = BotonSesion("BCopiar", "&Copiar", "Copiar sesi\xF3n", tab);
    bQuitar_ = BotonSesion("BQuitar", "&Quitar", "Quitar/Cortar sesi\xF3n actual", tab);
    bPoner_ = BotonSesion("BPoner", "&Poner", "Poner/Pegar sesi\xF3n actual", tab);
    const std::array<QPushButton*, 6> bs{bLimpiar_, bBuscar_, bDisgregar_, bCopiar_, bQuitar_, bPoner_};
    for (size_t i = 0; i < bs.size(); ++i)
        botones->addWidget(bs[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    connect(bLimpiar_, &QPushButton::clicked, this, OrdenSesion([this] { BLimpiarClick(); }));
    connect(bBuscar_, &QPushButton::clicked, this, OrdenSesion([this] { BBuscaSesionClick(); }));
    connect(bDisgregar_, &QPushButton::clicked, this, OrdenSesion([this] { BDisgregarClick(); }));
    connect(bCopiar_, &QPushButton::clicked, this, OrdenSesion([this] { BCopiarClick(); }));
    connect(bQuitar_, &QPushButton::clicked, this, OrdenSesion([this] { BQuitarClick(); }));
    connect(bPoner_, &QPushButton::clicked, this, OrdenSesion([this] { BPonerClick(); }));
    ls->addWidget(EtiquetaDialogo("LDistribucion", "Distribuci\xF3n de las sesiones", tab));
    auto* desliza = new QScrollArea(tab);
    desliza->setFrameShape(QFrame::NoFrame);
    rejilla_ = new TMiniRejillaConex(false, desliza);
    // The command is wrapped anew for each click because it has to carry that click's row and
    // column; the trailing call runs it at once.
    rejilla_->AlSeleccionar(
        [this](int f, int c) { OrdenSesion([this, f, c] { DGConexSelectCell(f, c); })(); });
    rejilla_->AlDobleClic(OrdenSesion([this] { BCopiarClick(); }));
    // The scroll area takes ownership of the grid here. The grid sets its own fixed size in
    // Muestra, and the area scrolls when that exceeds the room in the panel.
    desliza->setWidget(rejilla_);
    ls->addWidget(desliza, 1);
}

// Tab "Texto libre": the five lines, the teacher, group and room below
// them, the commands at the bottom.
void TFormInfoSesion::CreaTabTexto()
{
    texto_ = CreaPestanaTexto(pagina_, "DBLookupComboDlgTexto");
    QWidget* tab = texto_.Tab;
    auto* lt = new QGridLayout(tab);
    for (int i = 0; i < 5; ++i) {
        TCajaTextoLibre* c = texto_.Cajas[static_cast<size_t>(i)];
        lt->addWidget(texto_.Numeros[static_cast<size_t>(i)], i, 0);
        lt->addWidget(c, i, 1, 1, 2);
        // Opening a box's list starts from the selected free text again.
        c->AlAbrir(OrdenSesion([this] {
            SeleccionEdicion().TextoLibreEditado = -1;
            MuestraTextoActual();
            // Saved after the reload, so what is stored are the texts just put back in the boxes,
            // not what was typed before. Without a data module a null table is passed.
            GuardaTextos(TextosDe(texto_.Cajas), DataMod ? &DataMod->TablaTextosCelda : nullptr);
        }));
        // Leaving a box keeps its text in the table and in the selected free
        // text; a table that refuses it keeps the text from neither.
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, OrdenSesion([this, i, c] {
                    const std::string t = S(c->currentText());
                    if (DataMod) AnadeTextoCelda(DataMod->TablaTextosCelda, t);
                    // The selection can be -1 or stale when focus leaves a box, so it is checked
                    // before it indexes TextosLibres.
                    if (TextoLibreReal(SeleccionEdicion().TextoLibreSeleccionado))
                        FijaLineaTexto(Escuela().TextosLibres[SeleccionEdicion().TextoLibreSeleccionado], i,
                                       t);
                }));
    }
    lt->addWidget(texto_.RotuloDestino, 5, 0, 1, 3);
    for (size_t k = 0; k < 3; ++k) {
        lt->addWidget(texto_.Rotulos[k], 6 + static_cast<int>(k), 0);
        lt->addWidget(texto_.Entidades[k], 6 + static_cast<int>(k), 1, 1, 2);
    }
    bCopiarTexto_ = BotonSesion("BCopiarTexto", "&Copiar", "Copiar sesi\xF3n", tab);
    bQuitarTexto_ = BotonSesion("BQuitarTexto", "&Quitar", "Quitar texto actual", tab);
    bPonerTexto_ = BotonSesion("BPonerTexto", "&Poner", "Poner/Pegar texto", tab);
    bLimpiarTexto_ = BotonSesion("BLimpiarTexto", "&Limpiar", "Limpiar textos actual y editado", tab);
    auto* bt = new QGridLayout;
    const std::array<QPushButton*, 4> bts{bCopiarTexto_, bQuitarTexto_, bPonerTexto_, bLimpiarTexto_};
    for (size_t i = 0; i < bts.size(); ++i)
        bt->addWidget(bts[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    lt->addLayout(bt, 9, 0, 1, 3);
    // Row 10 holds no widget and takes the spare height, which keeps the rows above it packed at
    // the top.
    lt->setRowStretch(10, 1);
    connect(bCopiarTexto_, &QPushButton::clicked, this, OrdenSesion([this] { BCopiarTextoClick(); }));
    connect(bQuitarTexto_, &QPushButton::clicked, this, OrdenSesion([this] { BQuitarTextoClick(); }));
    connect(bPonerTexto_, &QPushButton::clicked, this, OrdenSesion([this] { BPonerTextoClick(); }));
    connect(bLimpiarTexto_, &QPushButton::clicked, this, OrdenSesion([this] { BLimpiarTextoClick(); }));
}

void TFormInfoSesion::MuestraResumen(const QString& texto)
{
    labHoras_->setText(texto);
}

void TFormInfoSesion::MuestraSesionAlmacenada(const QString& texto)
{
    lSesEditada_->setText(texto);
}

// Below the tabs: the stored (edited) session and "&Editar", which selects it.
void TFormInfoSesion::CreaSesionAlmacenada(QBoxLayout* raiz)
{
    raiz->addWidget(EtiquetaDialogo("LTitSesEditada", "Sesi\xF3n almacenada", this));
    auto* editada = new QHBoxLayout;
    raiz->addLayout(editada);
    lSesEditada_ = ValorSesion("LSesEditada", this);
    lSesEditada_->setText(QStringLiteral("Asig  Prof Grupo Aula Conex D\u00EDa Hora"));
    lSesEditada_->setWordWrap(true);
    editada->addWidget(lSesEditada_, 1);
    bEditar_ = BotonSesion("BEditar", "&Editar", "Copiar a sesi\xF3n editada", this);
    editada->addWidget(bEditar_);
    connect(bEditar_, &QPushButton::clicked, this, OrdenSesion([this] { BEditarClick(); }));
}

TFormInfoSesion::~TFormInfoSesion()
{
    // The child widgets are deleted by the QWidget destructor, after texto_ and the other members
    // are gone. A box losing focus at that point could still run a lambda that uses them, so the
    // connections have to be dealt with here, while the members are alive.
    texto_.Desconecta(this);
}

void TFormInfoSesion::TraduceListas()
{
    TraduceListasSesion(sesion_.Reasignados, texto_.Entidades, texto_.Cajas);
}

LadoPanelSesion* TFormInfoSesion::Lado() const
{
    // marco_ turns null when the window is destroyed, and a cast of null gives null, so a closed
    // window and one of another kind look the same to callers. Each caller must test the result.
    return dynamic_cast<LadoPanelSesion*>(marco_.data());
}

bool TFormInfoSesion::PaginaHorario() const
{
    const LadoPanelSesion* marco = Lado();
    // With no window the answer is true, so the buttons are judged as if the timetable page were
    // in view.
    return !marco || marco->PaginaVista();
}

void TFormInfoSesion::MuestraInfo()
{
    const CombosEntidades &r = sesion_.Reasignados, &e = texto_.Entidades;
    AbreListasSesion(false, {r[0], r[1], r[2], e[0], e[1], e[2]});
    // The selected session wins; the edited one stands in only when no free text is selected. With
    // selected -1, edited 12 and free text 3 selected the result is -1, which leads to the text
    // tab below; with no free text selected it is 12 and the session tab opens.
    SesionMostrada =
        SesionReal(SeleccionEdicion().SesionSeleccionada) ? SeleccionEdicion().SesionSeleccionada
        : SesionReal(SeleccionEdicion().SesionEditada) && SeleccionEdicion().TextoLibreSeleccionado < 0
            ? SeleccionEdicion().SesionEditada
            : -1;
    // Changing the page would fire currentChanged and fill the tab a second time, since the
    // matching Muestra method is called explicitly below.
    const QSignalBlocker bloqueo(pagina_);
    // The session tab is also the resting state, when neither a session nor a free text is chosen.
    if (SesionMostrada >= 0 ||
        (SeleccionEdicion().TextoLibreSeleccionado < 0 && SeleccionEdicion().TextoLibreEditado < 0)) {
        OlvidaTextosEditados();
        pagina_->setCurrentWidget(sesion_.Tab);
        MuestraSesionActual();
    } else {
        pagina_->setCurrentWidget(texto_.Tab);
        MuestraTextoActual();
    }
    // The grid follows the selected session alone. When only an edited session is being shown, the
    // grid stays hidden.
    if (!SesionReal(SeleccionEdicion().SesionSeleccionada)) {
        rejilla_->hide();
        return;
    }
    rejilla_->Muestra(SeleccionEdicion().SesionSeleccionada);
}

void TFormInfoSesion::MuestraSesionActual()
{
    MuestraSesionEditada(SesionReal(SeleccionEdicion().SesionEditada) ? SeleccionEdicion().SesionEditada
                                                                      : -1);
    // Everything is emptied first because the values are written only for a real session;
    // otherwise the previous session's texts would remain on screen.
    for (QLabel* l : {sesion_.NomAsg, sesion_.Prof, sesion_.Grup, sesion_.Aula, labConex_, labConexFlex_,
                      sesion_.Ses, sesion_.DiaHora, sesion_.ProfVar, sesion_.AulaVar})
        l->clear();
    for (TComboBusqueda* c : sesion_.Reasignados) {
        // Without the blocker, clearing the text would trigger the handler set in CreaTabSesion
        // and replace the edited session with the selected one.
        const QSignalBlocker b(c);
        c->setEditText(QString());
    }
    const int s = SeleccionEdicion().SesionSeleccionada;
    if (SesionReal(s)) {
        const TextosSesionPanel t = TextosDeSesion(s);
        sesion_.NomAsg->setText(Q(t.NomAsg));
        sesion_.Prof->setText(Q(t.Prof));
        sesion_.Grup->setText(Q(t.Grupo));
        sesion_.Aula->setText(Q(t.Aula));
        labConex_->setText(Q(t.Conex));
        labConexFlex_->setText(Q(t.ConexFlex));
        sesion_.DiaHora->setText(Q(t.DiaHora));
        sesion_.Ses->setText(Q(t.Ses));
        sesion_.ProfVar->setText(Q(t.ProfVar));
        sesion_.AulaVar->setText(Q(t.AulaVar));
        for (size_t k = 0; k < 3; ++k) {
            const QSignalBlocker b(sesion_.Reasignados[k]);
            sesion_.Reasignados[k]->setEditText(Q(t.Reasignados[k]));
        }
    }
    const BotonesSesion b = BotonesDeSesion(s, SeleccionEdicion().SesionEditada, PaginaHorario());
    bLimpiar_->setEnabled(b.Limpiar);
    bDisgregar_->setEnabled(b.Disgregar);
    bCopiar_->setEnabled(b.Copiar);
    bQuitar_->setEnabled(b.Quitar);
    bPoner_->setEnabled(b.Poner);
    bEditar_->setEnabled(b.Editar);
    texto_.Tab->setEnabled(b.TabTexto);
    // A placed ring is never reassigned where it stands.
    for (TComboBusqueda* c : sesion_.Reasignados)
        c->setEnabled(ReasignacionPosible(s) || (SesionReal(s) && b.Poner));
}

// Refills the text tab from the selected free text, asking for a new one when neither index is
// real, so merely opening the tab can change the selection. The boxes need no signal blockers:
// editingFinished comes from the user leaving the box or pressing Enter, not from setEditText.
void TFormInfoSesion::MuestraTextoActual()
{
    MuestraTextoLibreEditado(
        TextoLibreReal(SeleccionEdicion().TextoLibreEditado) ? SeleccionEdicion().TextoLibreEditado : -1);
    for (TComboBusqueda* c : texto_.Cajas)
        c->setEditText(QString());
    for (TComboBusqueda* c : texto_.Entidades)
        c->setEditText(QString());
    // All four start disabled so that the early return below, taken when no free text could be
    // had, leaves no command available on the tab.
    for (QPushButton* b : {bLimpiarTexto_, bCopiarTexto_, bPonerTexto_, bQuitarTexto_})
        b->setEnabled(false);
    ProponEntidad(texto_.Entidades, Entidades, EntidadActual);
    if (!TextoLibreReal(SeleccionEdicion().TextoLibreSeleccionado) &&
        !TextoLibreReal(SeleccionEdicion().TextoLibreEditado))
        SeleccionEdicion().TextoLibreSeleccionado = NuevoTextoLibre();
    if (SeleccionEdicion().TextoLibreSeleccionado < 0 && SeleccionEdicion().TextoLibreEditado < 0) {
        AvisaLimiteTextos();
        return;
    }
    if (TextoLibreReal(SeleccionEdicion().TextoLibreSeleccionado)) {
        MuestraTextoLibre(texto_.Cajas, texto_.Entidades,
                          Escuela().TextosLibres[SeleccionEdicion().TextoLibreSeleccionado]);
        // Proposed a second time because MuestraTextoLibre has just been given the same entity
        // boxes to fill.
        ProponEntidad(texto_.Entidades, Entidades, EntidadActual);
    }
    const BotonesTexto b =
        BotonesDeTexto(SeleccionEdicion().TextoLibreSeleccionado, SeleccionEdicion().TextoLibreEditado);
    bLimpiarTexto_->setEnabled(b.Limpiar);
    bCopiarTexto_->setEnabled(b.Copiar);
    bPonerTexto_->setEnabled(b.Poner);
    bQuitarTexto_->setEnabled(b.Quitar);
    // This tab only ever turns the button on. Turning it off is left to MuestraSesionActual,
    // because the button serves sessions and free texts alike.
    if (b.Editar) bEditar_->setEnabled(true);
    update();
}

// Meant for commands that may have changed the timetable. Those that only move the selection call
// MuestraInfo alone and spare the other windows a repaint.
void TFormInfoSesion::Refresca()
{
    MuestraInfo();
    // The summary repaints the window it describes only; the change shows
    // in every window that holds the timetable.
    RepintaSoluciones();
    if (LadoPanelSesion* marco = Lado()) marco->ActualizaResumen();
}

// ---- session commands ----

void TFormInfoSesion::BLimpiarClick()
{
    // The session waiting to be put is dropped as well. The free-text indices are left alone,
    // which is why MuestraInfo is not used here: with a free text still selected it would jump to
    // the text tab. The grid, normally handled there, is hidden by hand.
    EstadoEditor().SesionPorPoner = SesionMostrada = SeleccionEdicion().SesionEditada =
        SeleccionEdicion().SesionSeleccionada = -1;
    OlvidaDescripcion();
    MuestraSesionActual();
    rejilla_->hide();
}

void TFormInfoSesion::BBuscaSesionClick()
{
    if (!DialogoBusqueda() || !DialogoBusqueda()(this)) return;
    // Pending reassignment texts are applied to the session shown before the search replaces it,
    // as the redisplay at the end rewrites the boxes.
    AplicaReasignacion(SesionMostrada, TextosDe(sesion_.Reasignados), sesion_.TextosPropios());
    const int antes = SesionMostrada;
    SesionMostrada = BuscaSesionDescrita(SesionMostrada, ResultadoBusqueda);
    // The search counts as having no effect only if it returns the same session and all four
    // edited texts are empty. If it returns session 7 again but a teacher was entered, the panel
    // still selects 7 and shows it anew.
    if (SesionMostrada == antes && EstadoEditor().TextosEditados.Asig.empty() &&
        EstadoEditor().TextosEditados.Grupo.empty() && EstadoEditor().TextosEditados.Prof.empty() &&
        EstadoEditor().TextosEditados.Aula.empty())
        return;
    SeleccionEdicion().SesionSeleccionada = SeleccionEdicion().SesionEditada = SesionMostrada;
    MuestraInfo();
}

void TFormInfoSesion::BDisgregarClick()
{
    SesionMostrada = SeleccionEdicion().SesionSeleccionada;
    // When nothing was split no window is refreshed, though the shown session has already become
    // the selected one.
    if (!Disgrega(SesionMostrada)) return;
    Refresca();
}

void TFormInfoSesion::BCopiarClick()
{
    SeleccionEdicion().SesionEditada = SesionMostrada = SeleccionEdicion().SesionSeleccionada;
    // The boxes must be read before MuestraInfo, which overwrites them with the session's stored
    // texts.
    AplicaReasignacion(SesionMostrada, TextosDe(sesion_.Reasignados), sesion_.TextosPropios());
    MuestraInfo();
}

// Cuts at the window's current cell and leaves what was there as the edited session or text, so
// that it can be put elsewhere. Does nothing without a window or a current cell; dia, hueco and
// entidad are used only after CeldaActual has returned true.
void TFormInfoSesion::QuitaEnCelda(bool texto)
{
    int dia, hueco, entidad;
    LadoPanelSesion* marco = Lado();
    if (!marco || !marco->CeldaActual(dia, hueco, entidad)) return;
    const TEntidad* arr = marco->Entidades();
    // Both are looked up before the cut, while the cell still holds them.
    SeleccionEdicion().SesionEditada = SesionDeCelda(arr, entidad, dia, hueco);
    SeleccionEdicion().TextoLibreEditado = BuscaTextoLibre(dia, hueco, arr, entidad);
    if (texto) {
        if (SeleccionEdicion().TextoLibreEditado >= 0) QuitaSesionCelda(arr, entidad, dia, hueco);
    } else if (SesionReal(SeleccionEdicion().SesionSeleccionada)) {
        SeleccionEdicion().SesionEditada = SeleccionEdicion().SesionSeleccionada;
        QuitaSesion(SeleccionEdicion().SesionSeleccionada);
    } else if (SeleccionEdicion().SesionEditada >= 0) {
        QuitaSesionCelda(arr, entidad, dia, hueco);
    }
    if (SesionReal(SeleccionEdicion().SesionEditada))
        MuestraSesionEditada(SeleccionEdicion().SesionEditada);
    else if (TextoLibreReal(SeleccionEdicion().TextoLibreEditado))
        MuestraTextoLibreEditado(SeleccionEdicion().TextoLibreEditado);
    Refresca();
}

void TFormInfoSesion::BQuitarClick()
{
    QuitaEnCelda(false);
}

void TFormInfoSesion::BPonerClick()
{
    // With nothing selected, the edited session is promoted. MuestraInfo then loads its texts into
    // the reassignment boxes, which are read a few lines below; skipping it would pass on texts
    // that are not this session's.
    if (!SesionReal(SeleccionEdicion().SesionSeleccionada) && SesionReal(SeleccionEdicion().SesionEditada)) {
        SeleccionEdicion().SesionSeleccionada = SeleccionEdicion().SesionEditada;
        MuestraInfo();
    }
    if (!SesionReal(SeleccionEdicion().SesionSeleccionada)) return;
    SesionMostrada = SeleccionEdicion().SesionEditada;
    // The callback gets its own weak pointer, so if the window is destroyed before the callback
    // runs, the cast yields null and nothing is called.
    QPointer<QWidget> marco = marco_;
    PonSesionReasignada(SeleccionEdicion().SesionSeleccionada, TextosDe(sesion_.Reasignados),
                        sesion_.TextosPropios(), [marco] {
                            if (auto* m = dynamic_cast<LadoPanelSesion*>(marco.data())) m->MPonerClick();
                        });
    Refresca();
}

// Both indices are copied even when one is -1, so the former selection is dropped completely. An
// edited session of -1 with an edited text 3 therefore opens the text tab.
void TFormInfoSesion::BEditarClick()
{
    SeleccionEdicion().SesionSeleccionada = SeleccionEdicion().SesionEditada;
    SeleccionEdicion().TextoLibreSeleccionado = SeleccionEdicion().TextoLibreEditado;
    MuestraInfo();
}

void TFormInfoSesion::DGConexSelectCell(int fila, int columna)
{
    const int s = SesionDeMiniRejilla(SesionMostrada, fila, columna);
    if (!SesionConLinea(SesionMostrada)) return;
    // A grid position without a session gives a negative index and keeps the current selection,
    // which still becomes the edited session below.
    if (s >= 0) SeleccionEdicion().SesionSeleccionada = s;
    if (SesionReal(SeleccionEdicion().SesionSeleccionada))
        SeleccionEdicion().SesionEditada = SeleccionEdicion().SesionSeleccionada;
    MuestraInfo();
}

// ---- free-text commands ----

void TFormInfoSesion::BCopiarTextoClick()
{
    // Saved first, because MuestraInfo may reload the boxes from the selected free text.
    GuardaTextos(TextosDe(texto_.Cajas), DataMod ? &DataMod->TablaTextosCelda : nullptr);
    SeleccionEdicion().TextoLibreEditado = SeleccionEdicion().TextoLibreSeleccionado;
    MuestraInfo();
}

void TFormInfoSesion::BQuitarTextoClick()
{
    QuitaEnCelda(true);
}

void TFormInfoSesion::BPonerTextoClick()
{
    GuardaTextos(TextosDe(texto_.Cajas), DataMod ? &DataMod->TablaTextosCelda : nullptr);
    // Pasting a copied text: it becomes the selected one, so that the boxes can be loaded with its
    // lines before they are read for the placement below.
    if (SeleccionEdicion().TextoLibreSeleccionado == -1 &&
        TextoLibreReal(SeleccionEdicion().TextoLibreEditado)) {
        SeleccionEdicion().TextoLibreSeleccionado = SeleccionEdicion().TextoLibreEditado;
        MuestraInfo();
    }
    const int celda = CeldaDeSemana(DiaActual, HuecoActual);
    // A text is changed in place only if it already stands on the current cell. With text 3 at
    // position 14 and the current cell 20, a new text is requested and takes the box contents, so
    // text 3 keeps its place; at position 20, text 3 itself is rewritten.
    if (!TextoLibreReal(SeleccionEdicion().TextoLibreSeleccionado) ||
        Escuela().TextosLibres[SeleccionEdicion().TextoLibreSeleccionado].Posicion != celda) {
        SeleccionEdicion().TextoLibreSeleccionado = NuevoTextoLibre();
        if (SeleccionEdicion().TextoLibreSeleccionado < 0) {
            AvisaLimiteTextos();
            return;
        }
    }
    SeleccionEdicion().TextoLibreEditado = SeleccionEdicion().TextoLibreSeleccionado;
    // A nonzero result ends the command without any repaint, but the selected and edited indices
    // set above remain.
    if (PonTextoLibre(SeleccionEdicion().TextoLibreSeleccionado, DiaActual, HuecoActual,
                      TextosDe(texto_.Cajas), TextosDe(texto_.Entidades)) != 0)
        return;
    // MuestraInfo is avoided because a selected session would make it leave the text tab.
    MuestraTextoActual();
    RepintaSoluciones();
    if (LadoPanelSesion* marco = Lado()) marco->ActualizaResumen();
}

void TFormInfoSesion::BLimpiarTextoClick()
{
    for (TComboBusqueda* c : texto_.Cajas)
        c->setEditText(QString());
    // The selection need not stay at -1: MuestraTextoActual finds neither index real and
    // immediately asks for a new free text to select.
    SeleccionEdicion().TextoLibreEditado = SeleccionEdicion().TextoLibreSeleccionado = -1;
    MuestraTextoActual();
}
