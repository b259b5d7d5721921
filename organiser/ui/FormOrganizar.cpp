/*
 * Generates the groups of the working course: it loads the course into an engine, refuses data
 * that cannot be organised, lets the user run the engine from a dialog and saves the result if a
 * run took place. The dialog holds references to the engine and the organiser's state, both of
 * which must outlive it. During a run the engine calls back into the dialog to show progress, and
 * those calls also let events in, so the stop button, Escape and the clock work meanwhile. Options
 * are read when a run starts and again when the dialog closes.
 */
#include "organiser/ui/FormOrganizar.h"

#include "organiser/Avisos.h"
#include "organiser/ui/Fondo.h"
#include "platform/Bombeo.h"
#include "platform/Ini.h"
#include "platform/Procesos.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstring>

using namespace organizador;

namespace {

// The order is shared with the radio buttons: a button's id in GrupoRadio is its index here, and
// LeeOpciones maps it back. Reordering one side alone would swap the alphabets.
const char* const kAlfabetos[3] = {AlfabetoMayus, AlfabetoNum, AlfabetoMinus};
const char* const kFin = " \n* * *   F I N   * * * ";

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& r, bool dato = false)
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(r);
    if (dato) l->setProperty(plat::PropiedadDato, true);
    return l;
}

// Pads to five places on the left, so 37 becomes three spaces and "37"; longer numbers keep all
// their digits.
QString Numero5(int n)
{
    return QStringLiteral("%1").arg(n, 5);
}

// Adds up students, not records, since one record can stand for several. With records of 3 and 1
// students where only the second has no group, the total is 4 and the count without group is 1.
int AlumnosDeRegistros(const MotorOrganizador& m, bool soloSinGrupo)
{
    int n = 0;
    for (int i = 0; i < m.NumAlumnosOrg; ++i)
        if (!soloSinGrupo || m.AlumnosOrg[size_t(i)].GRUPO == kNinguna) n += m.AlumnosOrg[size_t(i)].NALUM;
    return n;
}

// Whether the working course already has placed types.
bool HayColocados(const std::string& baseDatos, const std::string& tnc)
{
    // The course filter is set and switched on before opening, so the count refers to this
    // course's records alone.
    plat::Tabla t(baseDatos, "tipgrup2");
    t.FijaIndice("TNC");
    t.FijaFiltro(plat::Filtro("TNC", tnc));
    t.FijaFiltrada(true);
    t.Abre();
    return t.NumRegistros() > 0;
}

void Atencion(const std::string& texto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Advertencia, kAtencion, texto);
}

} // namespace

// ---------------------------------------------------------------------------

void OrganizaAutomatico(EstadoOrganizador& estado, const std::vector<std::string>& listaAsigCuenta,
                        const std::vector<std::string>& listaAsigOptativas, std::string_view baseDatos,
                        QWidget* duenio)
{
    const std::string bd(baseDatos);
    MotorOrganizador m(estado.Alfabetos);
    m.ListaAsigCuenta = listaAsigCuenta;
    m.ListaAsigOptativas = listaAsigOptativas;
    // The fixed memory goes whatever way this ends.
    struct Libera
    {
        MotorOrganizador& m;
        ~Libera() { m.LiberaMemoFija(); }
    } libera{m};

    // A course that does not load ends here without a message; the checks that follow each warn
    // before leaving.
    if (!m.CargaCurso(estado.TncActual, bd)) return;
    m.AgrupaTipos();
    if (m.CuentaTipos() == 0) {
        Atencion("Imposible generar. No hay tipos.");
        return;
    }
    // The course checked is the last one loaded, looked up again by its abbreviation. An empty
    // list gives -1 and so shares the warning for an unknown course.
    const int curso = m.NumCursosOrg > 0 ? m.BuscaCurso(m.CursosOrg[size_t(m.NumCursosOrg - 1)].ABREV) : -1;
    if (curso < 0) {
        Atencion("Curso desconocido. Imposible generar.");
        return;
    }
    // A negative count is no more a course's groups than zero is.
    if (m.CursosOrg[size_t(curso)].NGRUP < 1) {
        Atencion("El curso tiene cero grupos. Imposible generar.");
        return;
    }
    // An empty text means that no limit is exceeded; otherwise the text itself is the warning.
    const std::string limites = m.CompruebaLimites();
    if (!limites.empty()) {
        Atencion(limites);
        return;
    }
    // Only subjects in the optional list are checked; the others may leave these columns blank.
    // Taking the smallest of the five values tests them together: 2, 30, 1, 0, 25 gives 0, which
    // is below 1, so generation is refused.
    for (int s = 0; s < m.NumAsigCurOrg; ++s) {
        const TAsigCursoOrg& a = m.AsigCurOrg[size_t(s)];
        const std::string asig = TextoCampo(a.ASIG, 4);
        if (std::find(listaAsigOptativas.begin(), listaAsigOptativas.end(), asig) == listaAsigOptativas.end())
            continue;
        if (std::min({a.NDIV, a.MAXALUM, a.NPROF, a.BLOPT, a.NASALUM}) < 1) {
            Atencion(std::string("Para utilizar el organizador autom\xE1tico, ") +
                     "deben rellenarse todas las columnas de las asignaturas optativas " +
                     "en ASIGNATURAS POR CURSO.");
            return;
        }
    }

    std::string modo;
    {
        TFormOrganizar dialogo(m, estado, HayColocados(bd, estado.TncActual), duenio);
        dialogo.exec();
        // Read while the dialog still exists, because the block destroys it before the results are
        // saved. An empty mode skips the saving and leaves the tables as they were.
        modo = dialogo.ModoOrganizado();
    }
    if (!modo.empty()) m.GuardaResultados(estado.TncActual, bd);
}

// ---------------------------------------------------------------------------

TFormOrganizar::TFormOrganizar(MotorOrganizador& motor, EstadoOrganizador& estado, bool hayColocados,
                               QWidget* duenio)
    : QDialog(duenio), Run(motor, *this), m_(motor), estado_(estado)
{
    setObjectName(QStringLiteral("FormOrganizar"));
    setFixedSize(560, 420);
    std::string titulo =
        "Generador de grupos (" + plat::LeeNombreCentro(estado.CarpetaPrograma.string()) + ")";
    titulo += "   " + estado.TurnoActual + " " + estado.NivelActual + " " + estado.CursoActual;
    setWindowTitle(plat::AQString(titulo));

    // The organiser's background, under every control.
    auto* fondo = new PanelDegradado(this);
    fondo->setObjectName(QStringLiteral("Draw3D1"));
    fondo->setGeometry(0, 0, 560, 420);

    Etiqueta(this, "Label1", QStringLiteral("Memoria ocupada:"), QRect(12, 10, 110, 20));
    LabMemDisp = Etiqueta(this, "LabMemDisp", {}, QRect(124, 10, 100, 20), true);
    Etiqueta(this, "Label2", QStringLiteral("ALUMNOS:"), QRect(12, 36, 80, 20));
    Etiqueta(this, "Label3", QStringLiteral("Total:"), QRect(24, 56, 80, 20));
    LabTotAlum = Etiqueta(this, "LabTotAlum", {}, QRect(104, 56, 60, 20), true);
    Etiqueta(this, "Label4", QStringLiteral("Actual:"), QRect(24, 76, 80, 20));
    LabActAlum = Etiqueta(this, "LabActAlum", {}, QRect(104, 76, 60, 20), true);
    Etiqueta(this, "Label5", QStringLiteral("Sin colocar:"), QRect(24, 96, 80, 20));
    LabSinColAlum = Etiqueta(this, "LabSinColAlum", {}, QRect(104, 96, 60, 20), true);
    // Fixed-width digits, so that the padding from Numero5 keeps the figures aligned.
    for (QLabel* l : {LabTotAlum, LabActAlum, LabSinColAlum})
        l->setFont(QFont(QStringLiteral("Monospace")));

    LabTextoGen = Etiqueta(this, "LabTextoGen", {}, QRect(12, 124, 536, 110), true);
    LabTextoGen->setAlignment(Qt::AlignCenter);
    LabTextoGen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    LabTextoGen->setFont(arial);

    OvcClockTotal = Etiqueta(this, "OvcClockTotal", QStringLiteral("00:00:00"), QRect(460, 10, 88, 20), true);
    OvcClockTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    CBOptimos = new QCheckBox(QStringLiteral("Intentar números óptimos"), this);
    CBOptimos->setObjectName(QStringLiteral("CBOptimos"));
    CBOptimos->setGeometry(260, 40, 280, 20);
    CBOptimos->setChecked(true);
    CBOpciones = new QCheckBox(QStringLiteral("Separar opciones"), this);
    CBOpciones->setObjectName(QStringLiteral("CBOpciones"));
    CBOpciones->setGeometry(260, 64, 280, 20);

    RGGru = GrupoRadio("RGGru", QStringLiteral("Numeración de grupos"), estado.Alfabetos.Grupos, grupoGru_,
                       QRect(12, 242, 536, 44));
    RGDiv = GrupoRadio("RGDiv", QStringLiteral("Numeración de divisiones"), estado.Alfabetos.Divisiones,
                       grupoDiv_, QRect(12, 290, 536, 44));
    RGCon = GrupoRadio("RGCon", QStringLiteral("Numeración de conexiones"), estado.Alfabetos.Conexiones,
                       grupoCon_, QRect(12, 338, 536, 44));

    Etiqueta(this, "Label6", QStringLiteral("ORGANIZAR"), QRect(12, 390, 80, 24));
    BOrganizarTodos = BotonEn(this, "BOrganizarTodos", QStringLiteral("&Todos"), QRect(90, 388, 100, 26));
    BOrganizarNoCol =
        BotonEn(this, "BOrganizarNoCol", QStringLiteral("&No colocados"), QRect(196, 388, 110, 26));
    BOrganizarActual =
        BotonEn(this, "BOrganizarActual", QStringLiteral("&Selección"), QRect(312, 388, 100, 26));
    // Stop and Exit occupy the same rectangle, so whoever shows one must hide the other.
    BParar = BotonEn(this, "BParar", QStringLiteral("&Parar"), QRect(448, 388, 100, 26));
    BSalir = BotonEn(this, "BSalir", QStringLiteral("&Salir"), QRect(448, 388, 100, 26));
    // The numbers 1, 2 and 3 select the case in BOrganizarTodosClick.
    connect(BOrganizarTodos, &QPushButton::clicked, this, [this] { BOrganizarTodosClick(1); });
    connect(BOrganizarNoCol, &QPushButton::clicked, this, [this] { BOrganizarTodosClick(2); });
    connect(BOrganizarActual, &QPushButton::clicked, this, [this] { BOrganizarTodosClick(3); });
    connect(BParar, &QPushButton::clicked, this, &TFormOrganizar::BPararClick);
    connect(BSalir, &QPushButton::clicked, this, &TFormOrganizar::BSalirClick);

    // FormCreate
    LabTextoGen->clear();
    BParar->hide();
    LabTotAlum->setText(Numero5(AlumnosDeRegistros(m_, false)));
    // The current student is negative when there is none, and that is shown as 0.
    LabActAlum->setText(Numero5(std::max(0, m_.AlumnoActual)));
    LabSinColAlum->setText(QString::number(AlumnosDeRegistros(m_, true)));
    Run.Presupuesto = kPresupuestoMemoria;
    // With types already placed, only the runs over unplaced students or over the selection are
    // offered.
    if (hayColocados) BOrganizarTodos->hide();
    Run.Parada = 0;
    MuestraMemoria();
    // The clock counts from the opening of the dialog, not from the start of a run.
    inicioMs_ = QDateTime::currentMSecsSinceEpoch();
    reloj_ = new QTimer(this);
    connect(reloj_, &QTimer::timeout, this, &TFormOrganizar::MuestraReloj);
    reloj_->start(1000);
}

TFormOrganizar::~TFormOrganizar() = default;

// Builds a box with three exclusive choices and hands back its button group through `grupo`, which
// LeeOpciones queries later. The group is a child of the box and goes with it.
QGroupBox* TFormOrganizar::GrupoRadio(const char* nombre, const QString& titulo, const char* alfabeto,
                                      QButtonGroup*& grupo, const QRect& r)
{
    auto* caja = new QGroupBox(titulo, this);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setGeometry(r);
    grupo = new QButtonGroup(caja);
    const QString items[3] = {QStringLiteral("A,B,C ..."), QStringLiteral("1,2,3 ..."),
                              QStringLiteral("a,b,c ...")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(items[i], caja);
        b->setObjectName(QString::fromLatin1(nombre) + QString::number(i));
        b->setGeometry(12 + i * 176, 18, 160, 20);
        grupo->addButton(b, i);
        // Compares addresses, not text: `alfabeto` must be one of the pointers in kAlfabetos,
        // since an equal string stored elsewhere would leave no button checked.
        if (kAlfabetos[i] == alfabeto) b->setChecked(true);
    }
    return caja;
}

void TFormOrganizar::MuestraReloj()
{
    // A negative paradoMs_ means the clock is still running; once set, it freezes the time shown.
    // For example, 3725 seconds appear as 01:02:05. The lower bound of 0 covers a system clock set
    // back meanwhile.
    const qint64 fin = paradoMs_ >= 0 ? paradoMs_ : QDateTime::currentMSecsSinceEpoch();
    const qint64 s = std::max<qint64>(0, (fin - inicioMs_) / 1000);
    OvcClockTotal->setText(QStringLiteral("%1:%2:%3")
                               .arg(s / 3600, 2, 10, QLatin1Char('0'))
                               .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(s % 60, 2, 10, QLatin1Char('0')));
}

void TFormOrganizar::LeeOpciones()
{
    // The sense is inverted: a checked box gives 0, an unchecked one 1.
    Run.InicioOptimos = CBOptimos->isChecked() ? 0 : 1;
    Run.SepararOpciones = CBOpciones->isChecked();
    auto elegido = [](QButtonGroup* g, const char* porDefecto) {
        // checkedId() is -1 when nothing is checked, and the default alphabet is used then.
        const int i = g->checkedId();
        return i >= 0 && i < 3 ? kAlfabetos[i] : porDefecto;
    };
    estado_.Alfabetos.Grupos = elegido(grupoGru_, AlfabetoMayus);
    estado_.Alfabetos.Divisiones = elegido(grupoDiv_, AlfabetoMinus);
    estado_.Alfabetos.Conexiones = elegido(grupoCon_, AlfabetoMinus);
}

// Runs one mode from start to finish inside the click handler, returning only when the engine is
// done. Each mode ends in FinOrganizar, which leaves only the exit button, so a dialog serves a
// single run.
void TFormOrganizar::BOrganizarTodosClick(int tag)
{
    BParar->show();
    for (QPushButton* b : {BOrganizarTodos, BOrganizarNoCol, BOrganizarActual, BSalir})
        b->hide();
    Run.Parada = 0;
    // While this is set, Escape and the window's close button only request a stop, so the dialog
    // is not closed under a working engine.
    enMarcha_ = true;
    {
        plat::Ocupado ocupado;
        switch (tag) {
        case 1:
            Run.Modo = "todos";
            OrganizarTodos();
            break;
        case 2:
            Run.Modo = "nocol";
            OrganizarNoColocados();
            break;
        default:
            Run.Modo = "uno";
            OrganizarSeleccion();
            break;
        }
    }
    enMarcha_ = false;
}

void TFormOrganizar::OrganizarTodos()
{
    // Only the full run uses 0 here; the runs over unplaced students and over the selection set 1
    // before starting.
    Run.Regenerando = 0;
    Organiza(1);
    FinOrganizar();
}

void TFormOrganizar::OrganizarNoColocados()
{
    Run.Regenerando = 1;
    Organiza(2);
    FinOrganizar();
}

void TFormOrganizar::OrganizarSeleccion()
{
    Run.Regenerando = 1;
    Organiza(3);
    FinOrganizar();
}

void TFormOrganizar::Organiza(int modo)
{
    // Must come before the engine starts, so that the run uses the options as they stand on screen
    // now.
    LeeOpciones();
    Run.Organiza(modo);
}

void TFormOrganizar::FinOrganizar()
{
    plat::Pitido();
    LabActAlum->setText(QStringLiteral("0"));
    LabSinColAlum->setText(QString::number(Run.SinColocar()));
    LabMemDisp->setText(QString::number(kPresupuestoMemoria));
    // A run that stopped early keeps saying which chunk it could not place.
    LabTextoGen->setText(plat::AQString(Run.NoPudo ? Run.TextoFinal + "\n* * *   F I N   * * * " : kFin));
    // The run buttons stay hidden for good, so another run needs the dialog to be opened again.
    for (QPushButton* b : {BParar, BOrganizarTodos, BOrganizarNoCol, BOrganizarActual})
        b->hide();
    BSalir->show();
    // Back to no current student, the negative value that the constructor shows as 0.
    m_.AlumnoActual = -1;
}

void TFormOrganizar::MuestraMemoria()
{
    // Remembers the budget just shown, so the overload with a parameter redraws only when the
    // figure changes.
    presupuestoVisto_ = Run.Presupuesto;
    LabMemDisp->setText(QString::number(qint64(Run.Presupuesto) * 100));
    LabMemDisp->repaint();
}

void TFormOrganizar::MuestraMemoria(int presupuesto)
{
    if (presupuesto != presupuestoVisto_) MuestraMemoria();
    // Pumped on every call, even when the figure is unchanged: this is where a click on Stop or a
    // clock tick gets in during a run. Handlers can therefore run in the middle of the engine's
    // work.
    plat::Bombea();
}

void TFormOrganizar::MuestraColocando(const std::string& texto, int actual, int sinColocar)
{
    LabTextoGen->setText(plat::AQString(texto));
    // Painted at once, because the run holds the thread and a queued repaint would wait for the
    // next pumping of events.
    LabTextoGen->repaint();
    LabActAlum->setText(Numero5(actual));
    LabSinColAlum->setText(QString::number(sinColocar));
}

// Offers the exit in place of the stop button as soon as the engine reports a chunk it cannot
// place; FinOrganizar later adds the end mark to the run's final text.
void TFormOrganizar::MuestraNoPuedoColocar(const std::string& texto)
{
    LabTextoGen->setText(plat::AQString(texto));
    BParar->hide();
    BSalir->show();
}

void TFormOrganizar::BPararClick()
{
    BParar->hide();
    BSalir->show();
    // This only asks the engine to stop; the run is over when Run.Organiza returns. The clock
    // freezes at the click, not at that later moment.
    Run.PulsaParar();
    paradoMs_ = QDateTime::currentMSecsSinceEpoch();
}

void TFormOrganizar::BSalirClick()
{
    Run.PulsaParar();
    // Calls the base class directly, since the override would only ask for a stop while a run is
    // on. Exit is visible during a run once Stop was pressed, and this way it does close the
    // dialog.
    QDialog::reject();
}

void TFormOrganizar::reject()
{
    // Escape during a run stops it; the dialog closes once the run is over.
    if (enMarcha_) {
        BPararClick();
        return;
    }
    Run.PulsaParar();
    QDialog::reject();
}

void TFormOrganizar::closeEvent(QCloseEvent* e)
{
    if (enMarcha_) {
        BPararClick();
        // Ignoring the event keeps the window open; the user closes it once the run has ended.
        e->ignore();
        return;
    }
    // For a visible dialog the base class calls reject(), so closing the window follows the same
    // path as Escape.
    QDialog::closeEvent(e);
}

// Both accepting and rejecting pass through here, which makes it the one place for the last
// reading of the options and for stopping the clock's timer.
void TFormOrganizar::done(int r)
{
    // The alphabets chosen at closing are those the result is written with.
    LeeOpciones();
    reloj_->stop();
    QDialog::done(r);
}
