/*
 * Runs the step window in which the student types are classified, placed in groups and moved back,
 * with PasoTipos doing the work on the tables. The constructor builds the widgets, loads the
 * copies, classifies and counts, and fills the three views from tipos2, tipgrup2 and conex.
 * Commands follow one path: a signal enters a handler, Protegido guards it, PasoTipos changes the
 * data, and RefrescaVistas reads the tables again. The connections have to be calculated before
 * the group counts, whose hours read them. The copies are saved before the automatic organisation
 * and when the window closes.
 */
#include "organiser/ui/TiposForm.h"

#include "organiser/Avisos.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/EsperaForm.h"
#include "organiser/ui/Fondo.h"
#include "organiser/ui/FormOrganizar.h"
#include "organiser/ui/TrasladarForm.h"
#include "organiser/ui/VentanasGrupos.h"
#include "organiser/ui/VistaAgrupada.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

// Returns a reference to the one stored function, so a caller can replace it or leave it empty.
// The static is built at the first call, whatever the order in which other globals start.
OrganizaAutomaticoFn& OrganizacionAutomatica()
{
    static OrganizaAutomaticoFn f = [](TTiposForm& w) {
        OrganizaAutomatico(w.Estado(), w.Listas().ListaAsigCuenta, w.Listas().ListaAsigOptativas,
                           w.Paso().BaseDatos, &w);
    };
    return f;
}
namespace {

// Row 0 holds the titles, which leaves rows 1 to 99 for lines; lines beyond the 99th are not
// shown.
constexpr int kFilasRejilla = 100;

QTableWidget* Rejilla(QWidget* parent, const char* nombre, std::vector<int> anchos, QStringList fila0)
{
    auto* g = new QTableWidget(kFilasRejilla, int(anchos.size()), parent);
    g->setObjectName(QString::fromLatin1(nombre));
    // The real headers are hidden and row 0 stands in for them, which is why the counts are
    // written from row 1.
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(15);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(12);
    g->setFont(f);
    int total = 0;
    for (size_t c = 0; c < anchos.size(); ++c) {
        // The widths are the grid's characters at the fixed font's pitch.
        const int px = anchos[c] * 2 + 12;
        g->setColumnWidth(int(c), px);
        total += px;
    }
    // Fixed from the columns: widths 28 and 23 become 68 and 58 pixels, 126 together, and the grid
    // is 148 wide.
    g->setFixedWidth(total + 22);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, QColor(240, 251, 255));
    g->setPalette(p);
    for (int c = 0; c < fila0.size(); ++c)
        g->setItem(0, c, new QTableWidgetItem(fila0[c]));
    return g;
}

// An item is created when there is text to show. Blanking an untouched cell does nothing, and
// blanking a used one empties its item but keeps it for the next count.
void Celda(QTableWidget* g, int fila, int col, const QString& texto)
{
    if (QTableWidgetItem* it = g->item(fila, col))
        it->setText(texto);
    else if (!texto.isEmpty())
        g->setItem(fila, col, new QTableWidgetItem(texto));
}

// Rows 1 onwards from the lines; every further row blanked.
void EscribeRejilla(QTableWidget* g, const std::vector<organizador::FilaCuenta>& filas, bool horas)
{
    // Goes through all the rows, not just the lines given, so a shorter result leaves nothing of
    // the longer one before it: 3 lines fill rows 1 to 3 and blank 4 to 99.
    for (int r = 1; r < kFilasRejilla; ++r) {
        const bool hay = size_t(r - 1) < filas.size();
        const organizador::FilaCuenta* f = hay ? &filas[size_t(r - 1)] : nullptr;
        Celda(g, r, 0, f ? plat::AQString(f->Clave) : QString());
        Celda(g, r, 1, f ? QString::number(f->Alumnos) : QString());
        // SGTipos has two columns, so its caller passes false here; SGTipGrup has the third one
        // for the hours.
        if (horas) Celda(g, r, 2, f ? QString::number(f->Horas) : QString());
    }
}

// Reads a whole table, in the order of the index tag, into rows of text. In each pair of campos
// the first name is the one the view knows and the second is the table's field, so a view can keep
// its own names.
std::vector<FilaVista> LeeVista(const std::string& bd, const char* tabla, const char* tag,
                                const std::vector<std::pair<std::string, std::string>>& campos)
{
    plat::Tabla t(bd, tabla);
    t.FijaIndice(tag);
    t.Abre();
    std::vector<FilaVista> v;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        FilaVista f;
        for (const auto& [destino, origen] : campos)
            f[destino] = t(origen).ComoTexto();
        v.push_back(std::move(f));
    }
    return v;
}

QCheckBox* Casilla(QWidget* parent, const char* nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, parent);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setStyleSheet(QStringLiteral("color: yellow"));
    return c;
}

QPushButton* Boton(QWidget* parent, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

// The handlers of this window run their work through here, so that an exception reaches
// EjecutaOrden and does not escape into Qt's event loop. One cursor level is undone on failure, so
// f may have at most one override cursor set when it throws; with none set, the restore does
// nothing.
template <class F> void TTiposForm::Protegido(F&& f)
{
    plat::EjecutaOrden(
        [&] {
            try {
                f();
            } catch (...) {
                // The box is not shown under a waiting cursor.
                QApplication::restoreOverrideCursor();
                throw;
            }
        },
        organizador::kAtencion);
}

TTiposForm::TTiposForm(TControlaForm* owner) : TTiposForm(owner, owner->Estado())
{
    // The delegated constructor has already built the window and loaded the data when this line
    // runs, so nothing in that constructor may count on estado_ pointing to the wizard's state.
    estado_ = &owner->Estado(); // the label alphabets the organisation keeps
}

TTiposForm::TTiposForm(QWidget* owner, const organizador::EstadoOrganizador& estado, std::string baseDatos)
    : TFormPaso(owner),
      paso_(std::make_unique<organizador::PasoTipos>(estado.TncActual, std::move(baseDatos))),
      estadoPropio_(estado)
{
    setObjectName(QStringLiteral("TiposForm"));
    // The widgets must exist before the loading, because the counts write into the grids and the
    // refresh fills the views.
    Construye();
    setWindowTitle(plat::AQString("Tipos de " + estado.TurnoActual + " " + estado.NivelActual + " " +
                                  estado.CursoActual));
    // Errors here reach the wizard, which shows them and opens no window.
    EsperaEnCurso espera(owner, QStringLiteral("Clasificando los tipos"));
    // The copies come first: the classification and the counts that follow work on them.
    paso_->CargaCopias();
    paso_->ClasificaTipos();
    CuentaDivisiones();
    paso_->CalculaConexiones(); // the group hours read conex: rebuilt first
    CuentaGrupos();
    RefrescaVistas();
}

TTiposForm::~TTiposForm() = default;

// The order matters: the panels create the splitters' panes, setSizes needs those panes in place,
// and Conecta uses widgets from both panels.
void TTiposForm::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    DivisionPrincipal = new QSplitter(Qt::Vertical, this);
    DivisionPrincipal->setObjectName(QStringLiteral("Splitter1"));
    DivisionPrincipal->setHandleWidth(7);
    raiz->addWidget(DivisionPrincipal);

    CreaPanelTipos();
    CreaPanelGrupos();
    // These are starting proportions; Qt spreads the real height among the panes in the same
    // ratio.
    DivisionPrincipal->setSizes({269, 400});
    DivisionInferior->setSizes({300, 112});

    Conecta();
}

// Above: the types in their view and grid, the connections, and the command
// bar below them.
void TTiposForm::CreaPanelTipos()
{
    // A widget created with a splitter as its parent becomes a pane of it, so the order of
    // creation puts this panel above the groups.
    auto* panel2 = new QWidget(DivisionPrincipal);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* capa2 = new QVBoxLayout(panel2);
    capa2->setContentsMargins(0, 0, 0, 0);
    capa2->setSpacing(0);
    auto* arriba = new QHBoxLayout;
    // The grouping fields' titles keep their leading blanks: the group
    // headers' expand marks sit in front of the texts below them.
    const QString tipo = QStringLiteral("      Tipo");
    ODBRVTipos = new TVistaAgrupada(panel2);
    ODBRVTipos->setObjectName(QStringLiteral("ODBRVTipos"));
    ODBRVTipos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Both views group by ASIGSCU and differ in the subject field, ASIGS or ASIGSCOL. The names
    // given here must match those RefrescaVistas puts in the rows, and the order of the views is
    // the order of the choices in the combo box.
    ODBRVTipos->FijaVistas(
        {{QStringLiteral("simple"),
          QStringLiteral("Simple"),
          "ASIGSCU",
          tipo,
          {{"ASIGS", QStringLiteral("Asignaturas")}, {"NALUM", QStringLiteral("Alum"), true}}},
         {QStringLiteral("columnas"),
          QStringLiteral("Columnas"),
          "ASIGSCU",
          tipo,
          {{"ASIGSCOL", QStringLiteral("Asignaturas")}, {"NALUM", QStringLiteral("Alum"), true}}}},
        0);
    SGTipos = Rejilla(panel2, "SGTipos", {28, 23}, {QStringLiteral("AsigDv"), QStringLiteral("Alum")});
    auto* panel8 = new QWidget(panel2);
    panel8->setObjectName(QStringLiteral("Panel8"));
    // The connections keep a fixed width, as does the grid beside them, so the types view takes
    // the width that is left.
    panel8->setFixedWidth(181);
    auto* capa8 = new QVBoxLayout(panel8);
    capa8->setContentsMargins(0, 0, 0, 0);
    ODBRVConex = new TVistaAgrupada(panel8);
    ODBRVConex->setObjectName(QStringLiteral("ODBRVConex"));
    ODBRVConex->FijaVistas({{QStringLiteral("A"),
                             QStringLiteral("A"),
                             "CON",
                             QStringLiteral("Conex"),
                             {{"GRUPO", QStringLiteral("G")},
                              {"ASIGDIV", QStringLiteral("AsigDv")},
                              {"NALUM1", QStringLiteral("Alum")}}}},
                           0);
    capa8->addWidget(ODBRVConex);
    arriba->addWidget(ODBRVTipos, 1);
    arriba->addWidget(SGTipos);
    arriba->addWidget(panel8);
    capa2->addLayout(arriba, 1);

    capa2->addWidget(CreaBarra(panel2));
}

// The command bar: calculation, moves, edits, automatic organisation, the
// choice of views and the grouping options.
QWidget* TTiposForm::CreaBarra(QWidget* padre)
{
    auto* panel7 = Panel7 = new QWidget(padre);
    panel7->setObjectName(QStringLiteral("Panel7"));
    panel7->setFixedHeight(54);
    FondoDeColor(*panel7, QColor(128, 128, 128));
    auto* barra = new QGridLayout(panel7);
    barra->setContentsMargins(4, 2, 4, 2);
    barra->setVerticalSpacing(1);
    BCalcularTipos = Boton(panel7, "BCalcularTipos", QStringLiteral("&Calcular Tipos"));
    BTrasladarAbajo = Boton(panel7, "BTrasladarAbajo", QStringLiteral("Tr&asladar"));
    BTrasladarArriba = Boton(panel7, "BTrasladarArriba", QStringLiteral("T&rasladar"));
    BEditarTipos = Boton(panel7, "BEditarTipos", QStringLiteral("Ed&itar"));
    BEditarTipGrup = Boton(panel7, "BEditarTipGrup", QStringLiteral("Ed&itar"));
    BOrgAuto = Boton(panel7, "BOrgAuto", QString::fromUtf8("&Org. Autom\u00e1tica"));
    auto etiqueta = [&](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, panel7);
        l->setObjectName(QString::fromLatin1(nombre));
        QFont f(QStringLiteral("Arial"));
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: yellow"));
        return l;
    };
    OvcViewComboBox1 = new QComboBox(panel7);
    OvcViewComboBox1->setObjectName(QStringLiteral("OvcViewComboBox1"));
    OvcViewComboBox1->setMaxVisibleItems(3);
    OvcViewComboBox2 = new QComboBox(panel7);
    OvcViewComboBox2->setObjectName(QStringLiteral("OvcViewComboBox2"));
    OvcViewComboBox2->setMaxVisibleItems(4);
    CBMostrarComunes = Casilla(panel7, "CBMostrarComunes", QStringLiteral("Mostrar comunes"));
    CBOpcion = Casilla(panel7, "CBOpcion", QStringLiteral("Tener en cuenta OPCION al agrupar por tipos"));
    CBRepite = Casilla(panel7, "CBRepite", QStringLiteral("Tener en cuenta REPITE al agrupar por tipos"));
    barra->addWidget(BCalcularTipos, 0, 0, 2, 1);
    barra->addWidget(BTrasladarAbajo, 0, 1);
    barra->addWidget(BTrasladarArriba, 1, 1);
    barra->addWidget(BEditarTipos, 0, 2);
    barra->addWidget(BEditarTipGrup, 1, 2);
    barra->addWidget(BOrgAuto, 0, 3, 2, 1);
    barra->addWidget(etiqueta("Label1", QStringLiteral("Vistas de tipos:")), 0, 4);
    barra->addWidget(OvcViewComboBox1, 0, 5);
    barra->addWidget(etiqueta("Label2", QStringLiteral("Vistas de grupos:")), 1, 4);
    barra->addWidget(OvcViewComboBox2, 1, 5);
    barra->addWidget(CBMostrarComunes, 0, 6);
    barra->addWidget(CBOpcion, 0, 7);
    barra->addWidget(CBRepite, 1, 7);
    // Column 8 is empty and takes the spare width, which keeps the controls together at the left.
    barra->setColumnStretch(8, 1);
    return panel7;
}

// Below: the placed types in their view and grid, and the students of the
// selection.
void TTiposForm::CreaPanelGrupos()
{
    // Created after Panel2 with the same parent, so it becomes the lower pane; it is itself split
    // between the placed types and the student list.
    DivisionInferior = new QSplitter(Qt::Vertical, DivisionPrincipal);
    DivisionInferior->setObjectName(QStringLiteral("Splitter2"));
    DivisionInferior->setHandleWidth(7);
    auto* panel5 = new QWidget(DivisionInferior);
    panel5->setObjectName(QStringLiteral("Panel5"));
    auto* capa5 = new QHBoxLayout(panel5);
    capa5->setContentsMargins(0, 0, 0, 0);
    ODBRVTipGrup = new TVistaAgrupada(panel5);
    ODBRVTipGrup->setObjectName(QStringLiteral("ODBRVTipGrup"));
    const QString titulo = QStringLiteral("Asignatura.Division:Conexion");
    const QString grupo = QStringLiteral("        Alumnos en el grupo");
    // The four views share the grouping by GRUPO and the column title, and each shows a different
    // field, from ASIGSDC to ASIGSDC3. RefrescaVistas has to supply all four, since changing the
    // view does not read the table again.
    ODBRVTipGrup->FijaVistas({{QStringLiteral("A"),
                               QStringLiteral("Simple"),
                               "GRUPO",
                               grupo,
                               {{"NALUM", QStringLiteral("Alum"), true}, {"ASIGSDC", titulo}}},
                              {QStringLiteral("B"),
                               QStringLiteral("Asig en columnas"),
                               "GRUPO",
                               grupo,
                               {{"NALUM", QStringLiteral("Alum"), true}, {"ASIGSDC1", titulo}}},
                              {QStringLiteral("C"),
                               QStringLiteral("Conex y Asig en Columnas"),
                               "GRUPO",
                               grupo,
                               {{"NALUM", QStringLiteral("Alum"), true}, {"ASIGSDC2", titulo}}},
                              {QStringLiteral("C_1"),
                               QStringLiteral("Solo Conex en Columnas"),
                               "GRUPO",
                               grupo,
                               {{"NALUM", QStringLiteral("Alum"), true}, {"ASIGSDC3", titulo}}}},
                             3);
    SGTipGrup = Rejilla(panel5, "SGTipGrup", {42, 22, 23},
                        {QStringLiteral("Asig"), QStringLiteral("Alum"), QStringLiteral("Horas")});
    capa5->addWidget(ODBRVTipGrup, 1);
    capa5->addWidget(SGTipGrup);
    ListBoxAlum = new QListWidget(DivisionInferior);
    ListBoxAlum->setObjectName(QStringLiteral("ListBoxAlum"));
    ListBoxAlum->setFlow(QListView::TopToBottom);
    // With wrapping, the students run down and continue in a new column at the right; Adjust lays
    // them out again when the pane changes size.
    ListBoxAlum->setWrapping(true);
    ListBoxAlum->setResizeMode(QListView::Adjust);
    QPalette pl = ListBoxAlum->palette();
    pl.setColor(QPalette::Base, QColor(240, 251, 255));
    ListBoxAlum->setPalette(pl);
}

// The views' choices, the focus that decides the move offered, the buttons
// and the options.
void TTiposForm::Conecta()
{
    // The titles are added in the order of the views because the combo's index goes straight to
    // ActivaVista.
    for (const DefVista& v : ODBRVTipos->Vistas())
        OvcViewComboBox1->addItem(v.Titulo);
    for (const DefVista& v : ODBRVTipGrup->Vistas())
        OvcViewComboBox2->addItem(v.Titulo);
    // Set before the signals are connected, so showing the active view in the combo does not
    // activate it a second time.
    OvcViewComboBox1->setCurrentIndex(ODBRVTipos->VistaActiva());
    OvcViewComboBox2->setCurrentIndex(ODBRVTipGrup->VistaActiva());
    connect(OvcViewComboBox1, &QComboBox::currentIndexChanged, ODBRVTipos, &TVistaAgrupada::ActivaVista);
    connect(OvcViewComboBox2, &QComboBox::currentIndexChanged, ODBRVTipGrup, &TVistaAgrupada::ActivaVista);

    // Which move is offered follows the view that last got the focus; while
    // no dialog or organisation is installed, the buttons that would open
    // nothing stay disabled.
    BTrasladarAbajo->setEnabled(false);
    BTrasladarArriba->setEnabled(false);
    ODBRVTipos->installEventFilter(this);
    ODBRVTipGrup->installEventFilter(this);
    // These tests are made once, while the window is being built: a dialog installed later does
    // not enable its button in a window already open.
    BEditarTipos->setEnabled(bool(EdicionTipos()));
    BEditarTipGrup->setEnabled(bool(EdicionTipGrup()));
    BOrgAuto->setEnabled(bool(OrganizacionAutomatica()));

    connect(BCalcularTipos, &QPushButton::clicked, this, &TTiposForm::BRecontarClick);
    connect(BTrasladarAbajo, &QPushButton::clicked, this, &TTiposForm::BAbajoClick);
    connect(BTrasladarArriba, &QPushButton::clicked, this, &TTiposForm::BArribaClick);
    connect(BOrgAuto, &QPushButton::clicked, this, &TTiposForm::BOrgAutoClick);
    connect(BEditarTipos, &QPushButton::clicked, this, &TTiposForm::ODBRVTiposDblClick);
    connect(BEditarTipGrup, &QPushButton::clicked, this, &TTiposForm::ODBRVTipGrupDblClick);
    // A double click takes the same path as the edit button, but it still arrives when that button
    // is disabled; the handlers therefore test for an installed dialog themselves.
    connect(ODBRVTipos, &QTreeWidget::itemDoubleClicked, this, &TTiposForm::ODBRVTiposDblClick);
    connect(ODBRVTipGrup, &QTreeWidget::itemDoubleClicked, this, &TTiposForm::ODBRVTipGrupDblClick);
    connect(ODBRVTipos, &QTreeWidget::itemSelectionChanged, this, &TTiposForm::ODBRVTiposSeleccion);
    connect(ODBRVTipGrup, &QTreeWidget::itemSelectionChanged, this, &TTiposForm::ODBRVTipGrupSeleccion);
    // The clicked signal answers to the user; setting a box from code does not start a new
    // classification.
    for (QCheckBox* c : {CBMostrarComunes, CBOpcion, CBRepite})
        connect(c, &QCheckBox::clicked, this, &TTiposForm::CBMostrarComunesClick);
}

// Reads the three tables again and puts back what the user had selected. It has to come after the
// steps that change the tables, since the views hold copies of the rows as text.
void TTiposForm::RefrescaVistas()
{
    const std::string& bd = paso_->BaseDatos;
    struct Antes
    {
        std::optional<organizador::SeleccionVista> sel;
        std::string grupo;
    };
    // Taken before FijaFilas, while the old rows are still there. The group's text is kept as
    // well, because a group header is found again by its text and a line by its N.
    const Antes tipos{ODBRVTipos->Seleccion(), ODBRVTipos->GrupoSeleccionado()};
    const Antes tipGrup{ODBRVTipGrup->Seleccion(), ODBRVTipGrup->GrupoSeleccionado()};
    // Refilling and choosing again would otherwise fire the selection handlers in the middle of
    // the rebuild, with their counts and listings. The block lasts until the method returns, so
    // the student list is brought up to date by hand below.
    const QSignalBlocker b1(ODBRVTipos), b2(ODBRVTipGrup);
    ODBRVTipos->FijaFilas(LeeVista(bd, "tipos2", "N",
                                   {{"N", "N"},
                                    {"NALUM", "NALUM"},
                                    {"ASIGS", "ASIGS"},
                                    {"ASIGSCOL", "ASIGSCOL"},
                                    {"ASIGSCU", "ASIGSCU"}}));
    ODBRVTipGrup->FijaFilas(LeeVista(bd, "tipgrup2", "N",
                                     {{"N", "N"},
                                      {"NALUM", "NALUM"},
                                      {"GRUPO", "GRUPO"},
                                      {"ASIGSDC", "ASIGSDCM"},
                                      {"ASIGSDC1", "ASIGSDCM1"},
                                      {"ASIGSDC2", "ASIGSDCM2"},
                                      {"ASIGSDC3", "ASIGSDCM3"}}));
    ODBRVConex->FijaFilas(
        LeeVista(bd, "conex", "TNCCON",
                 {{"CON", "CON"}, {"GRUPO", "GRUPO"}, {"ASIGDIV", "ASIGDIV"}, {"NALUM1", "NALUM1"}}));

    // The rebuilt views lost their selection: the same row or group is chosen
    // again, and the list shows its students as they are now (a moved
    // student is no longer among them), or nothing when it is gone.
    for (auto [vista, antes] : {std::pair{ODBRVTipos, &tipos}, std::pair{ODBRVTipGrup, &tipGrup}}) {
        if (!antes->sel) continue;
        // One row comes back for each view, even if several types were selected. If the row or
        // group no longer exists the result is null and the view stays without a selection.
        QTreeWidgetItem* it =
            antes->sel->Cabecera ? vista->Cabecera(antes->grupo) : vista->FilaDeN(antes->sel->N);
        if (it) vista->setCurrentItem(it);
    }
    // No view has filled the list yet, so there is nothing to bring up to date.
    if (!vistaLista_) return;
    // Asked after the selection was put back, so an empty answer means that the row or group is
    // gone and the list has to be emptied.
    const auto sel = vistaLista_->Seleccion();
    if (!sel)
        ListaAlumnos.clear();
    else
        ListaAlumnos =
            vistaLista_ == ODBRVTipos ? paso_->ListaAlumnosTipo(*sel) : paso_->ListaAlumnosGrupo(*sel);
    MuestraLista();
}

void TTiposForm::CuentaDivisiones()
{
    // No value means there is nothing new to write, and the grid keeps its previous lines; an
    // empty list, in contrast, blanks it.
    if (auto filas = paso_->CuentaDivisiones()) EscribeRejilla(SGTipos, *filas, false);
}

void TTiposForm::CuentaGrupos()
{
    const auto sel = ODBRVTipGrup->Seleccion();
    // A selected placement can be moved up even if the view has not received the focus. Without a
    // selection the button is left as it was; switching it off belongs to eventFilter.
    if (sel) BTrasladarArriba->setEnabled(true);
    // The count covers the whole group, also when the selection is a single line of it. With
    // nothing selected, the empty list blanks the grid.
    EscribeRejilla(SGTipGrup,
                   sel ? paso_->CuentaGrupos(ODBRVTipGrup->GrupoSeleccionado())
                       : std::vector<organizador::FilaCuenta>{},
                   true);
}

void TTiposForm::MuestraLista()
{
    ListBoxAlum->clear();
    for (const std::string& l : ListaAlumnos)
        ListBoxAlum->addItem(plat::AQString(l));
}

void TTiposForm::ListaAlumnosGrupo()
{
    const auto sel = ODBRVTipGrup->Seleccion();
    // Without a selection the list keeps its students and its view, so clearing one view does not
    // wipe what was listed from the other.
    if (!sel) return;
    ListaAlumnos = paso_->ListaAlumnosGrupo(*sel);
    // Remembers which view the list came from: RefrescaVistas asks that view, and not the other,
    // when it lists the students again.
    vistaLista_ = ODBRVTipGrup;
    MuestraLista();
}

void TTiposForm::ListaAlumnosTipo()
{
    const auto sel = ODBRVTipos->Seleccion();
    if (!sel) return;
    ListaAlumnos = paso_->ListaAlumnosTipo(*sel);
    // From here on a refresh renews the list from the types, until a selection among the groups
    // takes it over.
    vistaLista_ = ODBRVTipos;
    MuestraLista();
}

void TTiposForm::ODBRVTipGrupSeleccion()
{
    Protegido([&] {
        // Undone at the end of the block, or by Protegido if one of the two steps throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CuentaGrupos();
        ListaAlumnosGrupo();
        QApplication::restoreOverrideCursor();
    });
}

void TTiposForm::ODBRVTiposSeleccion()
{
    Protegido([&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The counts by group do not depend on the type selected above, so just the list changes.
        ListaAlumnosTipo();
        QApplication::restoreOverrideCursor();
    });
}

// Runs a first step that renews the data, then the whole recalculation, under one waiting notice.
// primero must leave the copies ready, since Recalcula begins by classifying them.
void TTiposForm::RecalculaConEspera(const QString& texto, const std::function<void()>& primero)
{
    // The notice belongs to the wizard when there is one and to this window otherwise. It is a
    // local object, so it also goes when a step throws.
    QWidget* asistente = VentanasGrupos().Asistente();
    EsperaEnCurso espera(asistente ? asistente : this, texto);
    primero();
    Recalcula();
}

void TTiposForm::Recalcula()
{
    // Classification and assignment come before the counts and the views, which then show the new
    // placing of the students.
    paso_->ClasificaTipos();
    paso_->AsignaAlumnos();
    CuentaDivisiones();
    // The group hours read conex: it is rebuilt before them.
    paso_->CalculaConexiones();
    CuentaGrupos();
    RefrescaVistas();
}

// Serves both directions: vista gives the selection, mueve is the PasoTipos method that makes the
// move, and tag tells the dialog which direction it is asking about.
void TTiposForm::Traslada(TVistaAgrupada* vista, int tag,
                          bool (organizador::PasoTipos::*mueve)(const organizador::SeleccionVista&,
                                                                const organizador::PreguntaTraslado&))
{
    Protegido([&] {
        // With nothing selected no move is tried, but the recalculation below still runs.
        if (const auto sel = vista->Seleccion())
            (paso_.get()->*mueve)(*sel, [this, tag](const organizador::OfertaTraslado& o) {
                // PasoTipos calls back with its offer and gets the dialog's answer. The waiting
                // cursor is set after the move, so the question appears under the normal one.
                return PreguntaTrasladar(this, tag, o);
            });
        // Whatever happened, the students are placed again and counted.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Recalcula();
        QApplication::restoreOverrideCursor();
    });
}

void TTiposForm::BAbajoClick()
{
    // Reads the selection of the upper view, the types, and places it in a group.
    Traslada(ODBRVTipos, TTrasladarForm::kAGrupo, &organizador::PasoTipos::TrasladaAGrupo);
}

void TTiposForm::BArribaClick()
{
    // Reads the selection of the lower view, the placed types, and gives it back to the types.
    Traslada(ODBRVTipGrup, TTrasladarForm::kATipos, &organizador::PasoTipos::TrasladaATipos);
}

bool TTiposForm::eventFilter(QObject* o, QEvent* e)
{
    // Getting the focus in one view enables its move and disables the other. Focus going elsewhere
    // changes nothing, and so the button is still enabled when the user leaves the view to press
    // it.
    if (e->type() == QEvent::FocusIn && (o == ODBRVTipos || o == ODBRVTipGrup)) {
        BTrasladarAbajo->setEnabled(o == ODBRVTipos);
        BTrasladarArriba->setEnabled(o == ODBRVTipGrup);
    }
    // The event is passed on and not consumed: the view still needs its focus event.
    return TFormPaso::eventFilter(o, e);
}

void TTiposForm::BRecontarClick()
{
    Protegido([&] {
        // Runs on even when the calculation was cancelled.
        RecalculaConEspera(QStringLiteral("Calculando los tipos"), [&] { paso_->CalculaTipos(); });
    });
}

void TTiposForm::BOrgAutoClick()
{
    // The function can be emptied after the window was built, when the button is already enabled.
    if (!OrganizacionAutomatica()) return;
    Protegido([&] {
        // The organisation reads the copies and the window then reloads them
        // from the permanent tables: what the session changed is saved first.
        paso_->GuardaCopias();
        // The types chosen in the view are the ones "Actual" organises.
        paso_->MarcaSelec(ODBRVTipos->NsSeleccionados());
        OrganizacionAutomatica()(*this);
        // The reload runs whether or not the user started an organisation in the dialog: the
        // copies were saved just before, so reading them back keeps the session's changes.
        // Recalcula then classifies and counts what was loaded.
        RecalculaConEspera(QStringLiteral("Clasificando los tipos"), [&] { paso_->CargaCopias(); });
    });
}

void TTiposForm::ODBRVTiposDblClick()
{
    // Needed for the double click, which does not depend on the state of the button.
    if (!EdicionTipos()) return;
    Protegido([&] {
        // The dialog works on this window's data and returns before the next line, so the steps
        // below see what was edited.
        EdicionTipos()(*this);
        CuentaDivisiones();
        paso_->ClasificaTipos();
        paso_->AsignaAlumnos();
        RefrescaVistas();
    });
}

void TTiposForm::ODBRVTipGrupDblClick()
{
    // As with the types, a double click comes here even while the edit button is disabled.
    if (!EdicionTipGrup()) return;
    Protegido([&] {
        EdicionTipGrup()(*this);
        // A deleted placement gave its students back to the types.
        CuentaDivisiones();
        // The types are classified and the students assigned again before the connections, and the
        // connections before the group hours that read them.
        paso_->ClasificaTipos();
        paso_->AsignaAlumnos();
        paso_->CalculaConexiones();
        CuentaGrupos();
        RefrescaVistas();
    });
}

void TTiposForm::CBMostrarComunesClick()
{
    Protegido([&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The values go by position: common subjects, OPCION, REPITE. They are set before the
        // classification, which has to see the new choice.
        paso_->Opciones = {CBMostrarComunes->isChecked(), CBOpcion->isChecked(), CBRepite->isChecked()};
        paso_->ClasificaTipos();
        CuentaGrupos();
        CuentaDivisiones();
        RefrescaVistas();
        QApplication::restoreOverrideCursor();
    });
}

void TTiposForm::ODBRVTiposEnumerate()
{
    // Marks the types selected in the view, by their N, the same marking that BOrgAutoClick makes
    // before an organisation.
    Protegido([&] { paso_->MarcaSelec(ODBRVTipos->NsSeleccionados()); });
}

void TTiposForm::closeEvent(QCloseEvent* e)
{
    // Saves what the session changed in the copies. The closing goes on after Protegido has dealt
    // with an error, because the event is accepted in either case.
    Protegido([&] { paso_->GuardaCopias(); });
    e->accept();
}
