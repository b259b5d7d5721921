/*
 * Runs the timetable search behind a modal dialog: it moves the settings between the widgets and
 * the data shared through Escuela() and RunEnCurso(), starts and stops the search, and shows its
 * progress. GeneraHorarioVentana builds the dialog on the stack and hands it to GeneraHorario,
 * which works through it as its display. The search runs inside the dialog's own event loop, so
 * clicks, ticks and close requests can arrive while it is still on the call stack. ComoRecorrido
 * counts such walks in ejecutando_, and a close asked for meanwhile waits in cierrePendiente_
 * until the count is back to zero. The services passed in are optional and are tested before use.
 */
#include "model/ui/FormGenerar.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Generacion.h"
#include "model/Idioma.h"
#include "model/Incidencias.h"
#include "model/Modelo.h"
#include "model/ui/ArbolCondiciones.h"
#include "model/ui/FormCombinaciones.h"
#include "model/ui/FormIncidencias.h"
#include "platform/Ambito.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

using namespace modelo;

// Splits a colour number that keeps red in its lowest byte, then green, then blue. For example
// 14073163 is 0xD6BD4B, which gives red 75, green 189 and blue 214.
QColor ColorWindows(int32_t c)
{
    if (c < 0) return QColor(Qt::white); // a system colour: no fixed value
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

constexpr int32_t ColorFormulario = 14073163;
constexpr int32_t ColorCuadritos = 14008331;

// Formats seconds as hh:mm:ss, dropping the fraction: 3725.9 becomes 01:02:05. A negative time
// reads as zero, and the hours wrap at 100 so that the text keeps its width.
QString Reloj(double segundos)
{
    if (segundos < 0) segundos = 0;
    const long s = static_cast<long>(segundos);
    return QString::asprintf("%02ld:%02ld:%02ld", (s / 3600) % 100, (s / 60) % 60, s % 60);
}

} // namespace

// ---- the mosaic ----

TCuadritos::TCuadritos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("DGCuadritos"));
    // Tells Qt not to clear the widget before painting, so paintEvent has to cover the whole
    // rectangle itself. Its first fillRect does that; without it old pixels would stay in the
    // skipped rows.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Row r of the mosaic will show group filas[r], in the order given. The widget keeps its old size
// until Dimensiona is called, so call that afterwards.
void TCuadritos::FijaRejilla(std::vector<int> filas, int columnas)
{
    filas_ = std::move(filas);
    columnas_ = columnas;
}

// Sizes the widget to its grid, at most as large as the box, and centres it there. A grid larger
// than the box is cut off at the right and at the bottom, not scaled. The sizes come from the last
// FijaRejilla.
void TCuadritos::Dimensiona(int xCaja, int yCaja)
{
    const int ancho = std::min(columnas_ * Celda, AnchoCaja);
    const int alto = std::min(static_cast<int>(filas_.size()) * Celda, AltoCaja);
    setGeometry(xCaja + (AnchoCaja - ancho) / 2, yCaja + (AltoCaja - alto) / 2, ancho, alto);
}

// Paints straight from the current occupation of the groups and keeps no copy, so a repaint during
// the search shows the state of that moment. The colour in pincel passes from cell to cell and
// also from one row to the next.
void TCuadritos::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QColor fondo = ColorWindows(ColorCuadritos);
    g.fillRect(rect(), fondo);
    QColor pincel = fondo;
    const int celdas = CeldasSemana(Escuela());
    for (size_t r = 0; r < filas_.size(); ++r) {
        const int grupo = filas_[r];
        // A row whose group is out of range or has no occupation yet is left in the background
        // colour but keeps its place, so the rows below do not move up.
        if (grupo < 0 || grupo >= MaxGrupos || !Escuela().Grupos || !Escuela().Grupos[grupo].Ocupacion)
            continue;
        if (static_cast<int>(r) * Celda >= height()) break;
        for (int c = 0; c < columnas_ && c * Celda < width(); ++c) {
            // Ocupacion is indexed in half-hour steps. With half hours column 3 reads cell 3;
            // without them each column stands for two steps, so column 3 reads cell 6.
            const int celda = Escuela().MediasHoras ? c : 2 * c;
            if (celda >= celdas) break;
            const int v = Escuela().Grupos[grupo].Ocupacion[celda];
            // A negative value is a free cell and also resets the carried colour. A value at or
            // above MaxSesiones matches neither branch and is painted in the colour of the cell
            // before it.
            if (v < 0) {
                pincel = fondo;
            } else if (v < MaxSesiones && Escuela().Sesiones) {
                const int asig = Escuela().Sesiones[v].IdNomAsig;
                // A session without a subject name keeps the last colour.
                if (asig >= 0 && asig < MaxNomAsig && asig != VACIO)
                    pincel = ColorWindows(Escuela().NomAsig[asig].COLORFONDO);
            }
            g.fillRect(c * Celda, static_cast<int>(r) * Celda, Celda, Celda, pincel);
        }
    }
}

// ---- the dialog ----

TFormGenerar::TFormGenerar(QWidget* dueno, ServiciosGeneracion servicios)
    : QDialog(dueno), servicios_(std::move(servicios))
{
    // The dialog works with whatever pump the program installed; a program
    // without one (a test) gets the event processing the search needs.
    bombaAnterior_ = plat::InstalaBomba([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    // InstalaBomba answers the pump that was there before. If there was one it goes straight back,
    // so the dialog's own stays in place only where there was none.
    if (bombaAnterior_) plat::InstalaBomba(bombaAnterior_);
    CreaComponentes();

    // What the dialog shows when it opens.
    for (QLabel* l : {labMemDisp, labTotSes, labActSes, labSinColSes, labPond, labAlter, labContig, labPrefer,
                      labProhib, labPot, labTextoGen, labCombEncontradas})
        l->clear();
    // The stock presets' table is made once the run has read the data
    // (LeeTablas): a run that stops there leaves the folder as it was. One
    // there that cannot be read is said once, and never made over.
    confGenIlegible_ = !plat::EjecutaOrden([this] { tablaConfGen_ = AbreTablaConfGen(false); },
                                           IdiomaActual().TituloAtencion);
    // The navigator gets a plain pointer while the dialog keeps the ownership, so it must be told
    // again whenever tablaConfGen_ changes. The pointer is null here if the table was not opened.
    NavegadorConfGen->FijaTabla(tablaConfGen_.get());
    TrackBarPotencia->setValue(std::clamp<int>(Escuela().Potencia, 1, 6));
    {
        // Ticking the box emits toggled, which would load the conditions through
        // CBGenAvanzadaClick and then once more just below. CargaCondiciones reads the box, so the
        // box has to be set before that call.
        const QSignalBlocker b(CBGenAvanzada);
        CBGenAvanzada->setChecked(Escuela().ParamGen.Avanzada != 0);
    }
    CargaCondiciones();
    EdTiempoMaxSesion->setValue(std::clamp(Escuela().ParamGen.MinutosSesion, 0, 1000));
    MuestraBotones(BotonesGeneracion::Inactivos);
    PreparaCuadritos();
    // Widened before the multiplication, because long has 32 bits on some platforms: a count of
    // 30,000,000 gives 3,000,000,000, which would not fit there.
    labMemDisp->setText(QString::number(static_cast<long long>(RunEnCurso().MemoriaNodos) * 100));
    ActualizaRelojes();
}

TFormGenerar::~TFormGenerar()
{
    // Restores what the constructor found. When there was no pump this takes out the dialog's own,
    // which must not outlive the window it was installed for.
    plat::InstalaBomba(bombaAnterior_);
}

void TFormGenerar::CreaComponentes()
{
    setObjectName(QStringLiteral("FormGenerar"));
    setWindowTitle(QStringLiteral("Generar"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(714, 540);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorWindows(ColorFormulario));
    setPalette(pal);

    // The labels are children of the dialog, so Qt deletes them with it and the pointers kept in
    // the fields need no delete.
    auto etiqueta = [this](const char* nombre, const QString& texto, int x, int y, int w, int h) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setGeometry(x, y, w, h);
        return l;
    };
    auto roja = [&](const char* nombre, int y) {
        QLabel* l = etiqueta(nombre, {}, 345, y, 36, 16);
        QFont f = l->font();
        f.setPointSize(7);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: red"));
        return l;
    };

    fcLabel2 = etiqueta("fcLabel2", QStringLiteral("Tarvel - Generador de horarios"), 10, 6, 420, 30);
    {
        QFont f(QStringLiteral("Arial"), 14, QFont::Bold);
        fcLabel2->setFont(f);
    }

    TreeCondiciones = new QTreeWidget(this);
    TreeCondiciones->setObjectName(QStringLiteral("TreeCondiciones"));
    TreeCondiciones->setGeometry(10, 44, 330, 177);
    // Connected ahead of the itemChanged handler below. Qt runs slots in the order of their
    // connection, and TreeCondicionesToggleCheckbox counts on the radio handler having dealt with
    // the node first.
    ConectaRadioCondiciones(TreeCondiciones);
    connect(TreeCondiciones, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { TreeCondicionesToggleCheckbox(item); });
    labPond = roja("labPond", 48);
    labAlter = roja("labAlter", 66);
    labContig = roja("labContig", 84);
    labPrefer = roja("labPrefer", 102);
    labProhib = roja("labProhib", 120);
    labPot = roja("labPot", 138);

    BConfGenAv = new QPushButton(QStringLiteral("Modificar &configuraciones"), this);
    BConfGenAv->setObjectName(QStringLiteral("BConfGenAv"));
    BConfGenAv->setGeometry(10, 194, 180, 24);
    BConfGenAv->setAutoDefault(false);
    connect(BConfGenAv, &QPushButton::clicked, this, &TFormGenerar::BConfGenAvClick);
    NavegadorConfGen = new TNavegadorPresets(this);
    NavegadorConfGen->setObjectName(QStringLiteral("DataSourceConfGen"));
    NavegadorConfGen->setGeometry(10, 222, 330, 24);

    LPotencia = etiqueta("LPotencia", QStringLiteral("Potencia:"), 10, 252, 70, 22);
    TrackBarPotencia = new QSlider(Qt::Horizontal, this);
    TrackBarPotencia->setObjectName(QStringLiteral("TrackBarPotencia"));
    TrackBarPotencia->setRange(1, 6);
    TrackBarPotencia->setSingleStep(1);
    TrackBarPotencia->setPageStep(1);
    TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
    TrackBarPotencia->setTickInterval(1);
    TrackBarPotencia->setValue(2);
    TrackBarPotencia->setGeometry(80, 250, 210, 26);
    TrackBarPotenciaLabel1 =
        etiqueta("TrackBarPotenciaLabel1", QStringLiteral("  1        2        3       4        5        6 "),
                 80, 276, 230, 16);

    LTiempoLimite =
        etiqueta("LTiempoLimite", QStringLiteral("Tiempo máximo por sesión (en minutos):"), 10, 300, 255, 22);
    EdTiempoMaxSesion = new QSpinBox(this);
    EdTiempoMaxSesion->setObjectName(QStringLiteral("EdTiempoMaxSesion"));
    // The same range the constructor and AplicaAsistente clamp to before they set the value; 0
    // stands for no limit.
    EdTiempoMaxSesion->setRange(0, 1000);
    EdTiempoMaxSesion->setSingleStep(1);
    EdTiempoMaxSesion->setGeometry(270, 298, 64, 24);
    LSinLimite = etiqueta("LSinLimite", QStringLiteral("( 0 - Sin límite de tiempo)"), 10, 322, 255, 18);

    CBGenAvanzada = new QCheckBox(QStringLiteral("Generación avanzada"), this);
    CBGenAvanzada->setObjectName(QStringLiteral("CBGenAvanzada"));
    CBGenAvanzada->setGeometry(10, 346, 220, 22);
    // The signal is toggled and not clicked, so a setChecked from code that changes the state also
    // runs CBGenAvanzadaClick and rebuilds the tree. LeeCondiciones and AplicaAsistente have to
    // allow for this.
    connect(CBGenAvanzada, &QCheckBox::toggled, this, [this](bool) { CBGenAvanzadaClick(); });

    LCombEncontradas =
        etiqueta("LCombEncontradas", QStringLiteral("Combinaciones encontradas:"), 10, 372, 175, 20);
    labCombEncontradas = etiqueta("labCombEncontradas", {}, 190, 372, 80, 20);
    LMemoriaOcupada = etiqueta("LMemoriaOcupada", QStringLiteral("Memoria ocupada:"), 10, 396, 120, 20);
    labMemDisp = etiqueta("labMemDisp", {}, 135, 396, 140, 20);

    LSesiones = etiqueta("LSesiones", QStringLiteral("SESIONES:"), 390, 44, 150, 20);
    LTotal = etiqueta("LTotal", QStringLiteral("Total:"), 400, 66, 80, 18);
    labTotSes = etiqueta("labTotSes", {}, 485, 66, 70, 18);
    LActual = etiqueta("LActual", QStringLiteral("Actual:"), 400, 86, 80, 18);
    labActSes = etiqueta("labActSes", {}, 485, 86, 70, 18);
    LSinColocar = etiqueta("LSinColocar", QStringLiteral("Sin colocar:"), 400, 106, 80, 18);
    labSinColSes = etiqueta("labSinColSes", {}, 485, 106, 70, 18);

    STiempoTotal = etiqueta("STiempoTotal", QStringLiteral("Tiempo total"), 570, 44, 134, 18);
    OvcClockTotal = etiqueta("OvcClockTotal", {}, 570, 62, 120, 28);
    STiempoSesActual = etiqueta("STiempoSesActual", QStringLiteral("Tiempo sesión actual"), 570, 96, 134, 18);
    OvcClockSesion = etiqueta("OvcClockSesion", {}, 570, 114, 120, 28);
    for (QLabel* l : {OvcClockTotal, OvcClockSesion}) {
        QFont f(QStringLiteral("Courier New"), 14, QFont::Bold);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setStyleSheet(QStringLiteral("background: black; color: #30ff30"));
    }

    labTextoGen = etiqueta("labTextoGen", {}, 380, 150, 326, 112);
    {
        QFont f(QStringLiteral("Arial"), 16);
        labTextoGen->setFont(f);
        labTextoGen->setAlignment(Qt::AlignCenter);
        labTextoGen->setWordWrap(true);
    }

    CajaCuadritos = new QWidget(this);
    CajaCuadritos->setObjectName(QStringLiteral("CajaCuadritos"));
    CajaCuadritos->setGeometry(440, 276, TCuadritos::AnchoCaja, TCuadritos::AltoCaja);
    DGCuadritos = new TCuadritos(CajaCuadritos);

    auto boton = [this](const char* nombre, const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(x, 486, 150, 40);
        // QDialog makes its push buttons auto-default; left on, Enter in the time limit field
        // could press one of them and start or stop a run.
        b->setAutoDefault(false);
        return b;
    };
    // The four buttons share two places: BGenerar with BParar, and BSalir with BSigSes.
    // MuestraBotones shows at most one of each pair, and a new state must keep to that or one
    // button will cover the other.
    BGenerar = boton("BGenerar", QStringLiteral("&Generar"), 390);
    BParar = boton("BParar", QStringLiteral("&Parar"), 390);
    BSalir = boton("BSalir", QStringLiteral("&Salir"), 554);
    BSigSes = boton("BSigSes", QStringLiteral("S&altar Sesión"), 554);
    connect(BGenerar, &QPushButton::clicked, this, &TFormGenerar::BGenerarClick);
    connect(BParar, &QPushButton::clicked, this, &TFormGenerar::BPararClick);
    connect(BSigSes, &QPushButton::clicked, this, &TFormGenerar::BSigSesClick);
    connect(BSalir, &QPushButton::clicked, this, &TFormGenerar::BSalirClick);

    // Only created here; MuestraDialogo starts it, so no tick can come before the run opens the
    // dialog.
    RelojSegundo = new QTimer(this);
    RelojSegundo->setObjectName(QStringLiteral("Timer1"));
    RelojSegundo->setInterval(1000);
    // The tick runs as a posted call, not inside the timer's own activation:
    // a restart it makes can then last long while the timer keeps ticking.
    connect(RelojSegundo, &QTimer::timeout, this, [this] {
        // With this as the context object, Qt discards a tick still in the queue when the dialog
        // is destroyed.
        QMetaObject::invokeMethod(
            this, [this] { CadaSegundo(); }, Qt::QueuedConnection);
    });
}

// Chooses the rows and columns of the mosaic. The program's own group order is used if it supplies
// one; otherwise the groups in use follow in index order. LeeTablas calls this again, as the data
// read may bring other groups.
void TFormGenerar::PreparaCuadritos()
{
    std::vector<int> filas;
    if (servicios_.OrdenGrupos) {
        filas = servicios_.OrdenGrupos();
    } else {
        for (int g = 0; g < Escuela().NumGrupos && g < MaxGrupos; ++g)
            if (Escuela().Grupos && Escuela().Grupos[g].Id != VACIO) filas.push_back(g);
    }
    // The order may come from outside the dialog, so indexes that do not fit the group table are
    // dropped here before they become rows.
    filas.erase(std::remove_if(filas.begin(), filas.end(), [](int g) { return g < 0 || g >= MaxGrupos; }),
                filas.end());
    // One column per period of the week: 5 days of 8 hours make 40 columns, or 80 with half hours.
    DGCuadritos->FijaRejilla(std::move(filas),
                             Escuela().NumDias * Escuela().NumHoras * (Escuela().MediasHoras ? 2 : 1));
    // The position is relative to CajaCuadritos, the parent of the mosaic, hence the zero origin.
    DGCuadritos->Dimensiona(0, 0);
}

// ---- conditions ----

void TFormGenerar::CargaCondiciones()
{
    // The check box, not the stored setting, decides which tree is loaded and whether the preset
    // controls are shown. Callers set the box first.
    const bool avanzada = CBGenAvanzada->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(BConfGenAv), static_cast<QWidget*>(NavegadorConfGen),
                       static_cast<QWidget*>(LCombEncontradas), static_cast<QWidget*>(labCombEncontradas)})
        w->setVisible(avanzada);
    // Each search has its tree file in the program folder; the built-in tree
    // stands in for one that is missing or malformed.
    const plat::fs::path archivo =
        plat::DirPrograma() / (avanzada ? ArchivoArbolAvanzado : ArchivoArbolBasico);
    ConstruyeArbolCondiciones(TreeCondiciones, ArbolCondicionesDeArchivo(archivo.string()));
    // The tree starts at y 44. At 144 high it ends at 188 and leaves room for BConfGenAv at 194;
    // at 177 it runs down to 221, over the place of that button, which is then hidden.
    TreeCondiciones->setFixedHeight(avanzada ? 144 : 177);
    // The conditions are worked out on a copy of the widget's tree and then written back. The
    // images answered go by the index of the node in that copy, and a negative one leaves the
    // node's image alone.
    TArbolCondiciones a = ArbolDeWidget(TreeCondiciones);
    const std::vector<int> imagenes = CargaArbolCondiciones(a);
    MarcaArbolEnWidget(TreeCondiciones, a);
    for (size_t i = 0; i < a.size() && i < imagenes.size(); ++i)
        if (imagenes[i] >= 0)
            FijaImagenNodo(BuscaNodoCondicion(TreeCondiciones, a[i].Texto.c_str()), imagenes[i]);
    TreeCondiciones->expandAll();
}

// Applies the weights of the preset row the table stands on. With no table, or no row to read, the
// weights in force stay as they are.
void TFormGenerar::LeePesosDeTabla()
{
    TPresetPesos p;
    if (tablaConfGen_ && PresetActual(*tablaConfGen_, p)) AplicaPesos(p);
}

// Carries what the user chose from the widgets into the shared data. The weights come last, from
// the current preset row.
void TFormGenerar::LeeCondiciones()
{
    // The review pass searches at depth 1 whatever the slider says (PotenciaBusqueda).
    Escuela().Potencia = static_cast<uint8_t>(TrackBarPotencia->value());
    TreeCondiciones->expandAll();
    TArbolCondiciones a = ArbolDeWidget(TreeCondiciones);
    LeeArbolCondiciones(a, RunEnCurso().ModoGeneracion);
    MarcaArbolEnWidget(TreeCondiciones, a); // the half-hour node may read "No" now
    Escuela().ParamGen.MinutosSesion = EdTiempoMaxSesion->value();
    // Showing the changes needs the advanced search.
    if (Escuela().ParamGen.MostrarCambios == 1 && !CBGenAvanzada->isChecked())
        CBGenAvanzada->setChecked(true);
    // Read after the box may have been ticked just above, so that showing the changes is stored
    // together with the advanced search. That tick rebuilds the tree, which does no harm to the
    // choices because they have already been read from it.
    Escuela().ParamGen.Avanzada = CBGenAvanzada->isChecked() ? 1 : 0;
    LeePesosDeTabla();
}

void TFormGenerar::AplicaAsistente(const OpcionesAsistente& o)
{
    TreeCondiciones->expandAll();
    // Done before the tree is copied: a change of the box loads the other tree, and a copy taken
    // earlier would belong to the tree just replaced.
    CBGenAvanzada->setChecked(o.Nivel != NivelAsistente::Prueba);
    TArbolCondiciones a = ArbolDeWidget(TreeCondiciones);
    // The leading :: picks the free function; without it the name would find the members of this
    // class. It alters the copy and answers the preset row to go to, negative for none.
    const int fila = ::AplicaAsistente(a, o.Nivel, o.MostrarCambios);
    MarcaArbolEnWidget(TreeCondiciones, a);
    TrackBarPotencia->setValue(std::clamp<int>(Escuela().Potencia, 1, 6));
    EdTiempoMaxSesion->setValue(std::clamp(Escuela().ParamGen.MinutosSesion, 0, 1000));
    // The box was set from the level alone; here it is brought into line with the setting as it
    // stands after the assistant's choices.
    if (CBGenAvanzada->isChecked() != (Escuela().ParamGen.Avanzada != 0))
        CBGenAvanzada->setChecked(Escuela().ParamGen.Avanzada != 0);
    if (fila >= 0 && tablaConfGen_) {
        // Said when the table cannot go there; the navigator shows where it is.
        plat::EjecutaOrden([&] { IrAFilaConfGen(*tablaConfGen_, fila); }, IdiomaActual().TituloAtencion);
        NavegadorConfGen->Refresca();
    }
}

void TFormGenerar::AplicaAsistente()
{
    OpcionesAsistente o;
    // Without an assistant, or when it answers false, the dialog stays exactly as it was and the
    // assistant is not hidden.
    if (!servicios_.Asistente || !servicios_.Asistente(o)) return;
    AplicaAsistente(o);
    if (servicios_.OcultaAsistente) servicios_.OcultaAsistente();
}

void TFormGenerar::TreeCondicionesToggleCheckbox(QTreeWidgetItem* item)
{
    // The radio handler has already given the node its choice's image; this
    // keeps the selected image (the same icon here) in step.
    if (!item || !item->parent()) return;
    if (item->checkState(0) == Qt::Checked) FijaImagenNodo(item->parent(), ImagenNodo(item));
}

void TFormGenerar::CBGenAvanzadaClick()
{
    // Showing the changes needs the advanced search, and LeeCondiciones would tick the box again
    // on finding a 1 here. It is cleared before the reload, so that the tree is not filled from
    // the old value.
    if (!CBGenAvanzada->isChecked()) Escuela().ParamGen.MostrarCambios = 0;
    CargaCondiciones();
}

void TFormGenerar::BConfGenAvClick()
{
    if (!tablaConfGen_) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             std::string("No se puede abrir la tabla de configuraciones ") +
                                 TablaConfGenNombre);
        return;
    }
    {
        // The editor works on the dialog's own table and not on a second one. The row it leaves
        // current is therefore the one whose weights are applied next and which the navigator
        // shows.
        TFormConfGenAv2 editor(*tablaConfGen_, this);
        if (servicios_.Traduce) servicios_.Traduce(&editor);
        editor.exec();
    }
    LeePesosDeTabla();
    NavegadorConfGen->Refresca();
}

// ---- run control ----

template <class F> void TFormGenerar::ComoRecorrido(F&& f)
{
    {
        // A walk is a command of the dialog's own, run inside its loop: what
        // it throws (a work table another program keeps as the data frame
        // writes the lines back) is said here, and the dialog still closes.
        const plat::CuentaMientras enMarcha(ejecutando_);
        plat::EjecutaOrden(f, IdiomaActual().TituloAtencion);
    }
    // Tested after the block above has ended, so this walk is no longer counted; with nested walks
    // only the outermost finds zero. A close put off earlier now takes effect. If the dialog is
    // not on screen yet, cerrado_ alone keeps MuestraDialogo from opening it.
    if (ejecutando_ == 0 && cierrePendiente_) {
        cierrePendiente_ = false;
        cerrado_ = true;
        if (isVisible()) done(QDialog::Rejected);
    }
}

bool TFormGenerar::AplazaCierre()
{
    if (!ejecutando_) return false;
    // With "&Salir" on offer the close is only put off; during the search
    // itself it is not offered at all.
    if (botones_ == BotonesGeneracion::Inactivos || botones_ == BotonesGeneracion::Terminados)
        cierrePendiente_ = true;
    // True whether or not the close was remembered: with a walk on the stack the caller must drop
    // the request.
    return true;
}

void TFormGenerar::BGenerarClick()
{
    if (ejecutando_) return; // the walk still unwinding from a stop
    ComoRecorrido([] { PulsaGenerar(); });
}

void TFormGenerar::BPararClick()
{
    PulsaParar();
    ActualizaRelojes();
}

void TFormGenerar::BSigSesClick()
{
    PulsaSaltar();
}

void TFormGenerar::BSalirClick()
{
    reject();
}

// One tick has two roles. During a walk it refreshes the clocks and applies the time limit;
// between walks it lets TicTemporizador go on with the run, as a walk of its own.
void TFormGenerar::CadaSegundo()
{
    ActualizaRelojes();
    if (ejecutando_) {
        // Nested in a walk: only the time limit; restarts wait for the walk.
        const int limite = LimiteSesionSegundos();
        // A limit of 0 switches the check off. The comparison is strict: with a limit of 120
        // seconds a session is skipped at the first tick that finds more than 120, and only while
        // the search is in the running state.
        if (limite > 0 && RelojSesionEnMarcha() && SegundosSesion() > limite &&
            RunEnCurso().EstadoGeneracion == EstadoEnMarcha)
            PulsaSaltar();
        return;
    }
    // A tick already queued can arrive after the close; it must not start another walk.
    if (cerrado_) return;
    ComoRecorrido([] { TicTemporizador(); });
}

// BSalir ends up here, and so does Escape when no walk is running. Overriding it keeps exec from
// returning while a walk is still using the dialog.
void TFormGenerar::reject()
{
    if (AplazaCierre()) return;
    QDialog::reject();
}

void TFormGenerar::closeEvent(QCloseEvent* e)
{
    if (AplazaCierre()) {
        // An ignored close event leaves the window open. A close that was remembered is carried
        // out later by ComoRecorrido.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFormGenerar::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed here during a walk, so QDialog does not act on it; AplazaCierre only
    // notes the wish to close if the buttons shown allow it.
    if (e->key() == Qt::Key_Escape && ejecutando_) {
        AplazaCierre();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- what the run shows ----

void TFormGenerar::MuestraEstado(const EstadoVisible& e)
{
    labTotSes->setText(QString::number(e.total));
    labActSes->setText(QString::number(e.actual));
    labSinColSes->setText(QString::number(e.sinColocar));
    labTextoGen->setText(plat::AQString(e.texto));
    // Painted at once, because the search may not get back to the event loop for some time and an
    // ordinary update would wait until then.
    for (QLabel* l : {labTotSes, labActSes, labSinColSes, labTextoGen})
        if (l->isVisible()) l->repaint();
}

void TFormGenerar::MuestraNiveles(const NivelesVisibles& n)
{
    labPond->setText(plat::AQString(n.pond));
    labAlter->setText(plat::AQString(n.alter));
    labContig->setText(plat::AQString(n.contig));
    labPrefer->setText(plat::AQString(n.prefer));
    labProhib->setText(plat::AQString(n.prohib));
    labPot->setText(plat::AQString(n.pot));
}

void TFormGenerar::MuestraCombinacionesEncontradas(int n)
{
    labCombEncontradas->setText(QString::number(n));
}

void TFormGenerar::MuestraTexto(const std::string& t)
{
    labTextoGen->setText(plat::AQString(t));
    if (labTextoGen->isVisible()) labTextoGen->repaint();
}

// Unlike MuestraEstado this does not force a repaint; the new numbers appear when events are next
// processed.
void TFormGenerar::MuestraContadores(int actual, int sinColocar)
{
    labActSes->setText(QString::number(actual));
    labSinColSes->setText(QString::number(sinColocar));
}

void TFormGenerar::MuestraBotones(BotonesGeneracion b)
{
    // Remembered because AplazaCierre decides by it whether a close request during a walk is kept
    // or dropped.
    botones_ = b;
    BGenerar->setVisible(b == BotonesGeneracion::Inactivos);
    BSalir->setVisible(b == BotonesGeneracion::Inactivos || b == BotonesGeneracion::Terminados);
    BParar->setVisible(b == BotonesGeneracion::EnMarcha || b == BotonesGeneracion::Repasando);
    BSigSes->setVisible(b == BotonesGeneracion::EnMarcha);
    if (b == BotonesGeneracion::Terminados) labMemDisp->setText(QStringLiteral("1048576"));
}

void TFormGenerar::RelojSesion(bool enMarcha)
{
    // Only a start sets the shown time to zero. On a stop the last reading stays, since
    // ActualizaRelojes takes a new one only while the clock runs.
    if (enMarcha) segundosSesionMostrados_ = 0;
    ActualizaRelojes();
}

void TFormGenerar::ActualizaRelojes()
{
    // The total reads 00:00:00 until the run marks the dialog as open.
    OvcClockTotal->setText(Reloj(RunEnCurso().DialogoAbierto ? SegundosTotales() : 0));
    // A stopped session clock keeps showing where it stopped.
    if (RelojSesionEnMarcha()) segundosSesionMostrados_ = SegundosSesion();
    OvcClockSesion->setText(Reloj(segundosSesionMostrados_));
}

void TFormGenerar::RefrescaCuadritos()
{
    // update only schedules a paint, and Qt merges several requests into one, so frequent calls
    // from the search cost little.
    if (DGCuadritos->isVisible()) DGCuadritos->update();
}

void TFormGenerar::Latido()
{
    const long m = RunEnCurso().MemoriaNodos;
    // The label is rewritten only when the count has changed. The field holds the plain count,
    // while the label shows it times 100.
    if (m != memoriaMostrada_) {
        memoriaMostrada_ = m;
        labMemDisp->setText(QString::number(static_cast<long long>(m) * 100));
    }
}

int TFormGenerar::EligeCombinacion()
{
    return EligeCombinacionVentana(this, servicios_);
}

// ---- the main window's services ----

void TFormGenerar::LeeTablas()
{
    // The data is read before the presets table is opened, as that call may create the table. A
    // table already open is kept, and one that could not be read earlier is not tried again.
    if (servicios_.LeeTablas) servicios_.LeeTablas();
    if (!tablaConfGen_ && !confGenIlegible_) {
        confGenIlegible_ = !plat::EjecutaOrden([this] { tablaConfGen_ = AbreTablaConfGen(); },
                                               IdiomaActual().TituloAtencion);
        NavegadorConfGen->FijaTabla(tablaConfGen_.get());
    }
    // The groups may have changed with the tables.
    PreparaCuadritos();
}

// The :: in the body is essential: without it the method would call itself without end.
void TFormGenerar::VaciaIncidencias()
{
    ::VaciaIncidencias();
}

void TFormGenerar::MuestraDialogo()
{
    // The run has reset the node counter since the dialog was built.
    memoriaMostrada_ = RunEnCurso().MemoriaNodos;
    labMemDisp->setText(QString::number(static_cast<long long>(memoriaMostrada_) * 100));
    ActualizaRelojes();
    // Started before exec, whose event loop delivers the ticks that drive the run.
    RelojSegundo->start();
    if (!cerrado_) {
        if (QWidget* p = parentWidget())
            move(p->geometry().center() - rect().center());
        else if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        // Blocks until done is called. It is skipped when the close came before the dialog was
        // shown, since nothing would be left to end the loop.
        exec();
    }
    RelojSegundo->stop();
}

void TFormGenerar::CierraDialogo()
{
    if (ejecutando_) {
        // Unlike AplazaCierre this notes the close whatever buttons are shown, because here it is
        // the run that asks and not the user.
        cierrePendiente_ = true;
        return;
    }
    cerrado_ = true;
    if (isVisible()) done(QDialog::Rejected);
}

// Closing work, in order: the presets table is released and the navigator cleared, the summary is
// refreshed, the solutions frame is opened only if there were no errors, and the incidents are
// saved before their window opens. From here on LeePesosDeTabla changes nothing.
void TFormGenerar::DespuesDelDialogo()
{
    RelojSegundo->stop();
    tablaConfGen_.reset();
    NavegadorConfGen->FijaTabla(nullptr);
    if (servicios_.ActualizaResumen) servicios_.ActualizaResumen();
    if (!Escuela().HayErrores && servicios_.AbreMarcoSolucSiNoHay) servicios_.AbreMarcoSolucSiNoHay();
    GuardaIncidencias();
    MuestraIncidencias();
}

void TFormGenerar::MuestraIncidencias()
{
    if (!HayIncidenciasQueMostrar()) return;
    // Its parent is the dialog's own parent: after the run this dialog is closed and could not
    // serve as the window behind it.
    TFormIncidencias ventana(parentWidget());
    if (servicios_.Traduce) servicios_.Traduce(&ventana);
    ventana.exec();
}

void TFormGenerar::SalvaDatos()
{
    if (servicios_.SalvaDatos) servicios_.SalvaDatos();
}

int TFormGenerar::GuardaRespaldo()
{
    // Answers 1 when the program supplies no backup service.
    return servicios_.GuardaRespaldo ? servicios_.GuardaRespaldo() : 1;
}

void TFormGenerar::AbreMarcoDatos()
{
    if (servicios_.AbreMarcoDatos) servicios_.AbreMarcoDatos();
}

void TFormGenerar::ActualizaTitulo()
{
    if (servicios_.ActualizaTitulo) servicios_.ActualizaTitulo();
}

void TFormGenerar::Pitido()
{
    QApplication::beep();
}

// ---- the command ----

void GeneraHorarioVentana(TModoGeneracion modo, QWidget* dueno, const ServiciosGeneracion& servicios)
{
    // Built before the translation, which needs the widgets to exist. When the function returns or
    // throws, the destructor gives back the earlier event pump.
    TFormGenerar f(dueno, servicios);
    if (servicios.Traduce) servicios.Traduce(&f);
    GeneraHorario(Escuela(), modo, f);
}
