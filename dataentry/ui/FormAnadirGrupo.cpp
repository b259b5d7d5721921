/*
 * Dialog that composes a group from a template, moving subjects between an optional list and the
 * group's own list, and then writes it. The constructor builds the widgets, opens the lookup
 * lists, fills the template box, connects the signals and ends in FormCreate, which attaches the
 * table models and loads the first template. From then on the handlers pass the user's choices to
 * motor_, and MuestraListas brings its lists back to the screen. A row still being edited is
 * posted through TerminaEdicion before motor_ reloads or moves subjects. The flag cargando_ keeps
 * changes made by code from running the handlers of the two combo boxes and of the groups grid.
 */
#include "dataentry/ui/FormAnadirGrupo.h"

#include "dataentry/Modulo.h"
#include "dataentry/Plantillas.h"
#include "dataentry/ui/ControlesDatos.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace entrada;
using namespace modelo;

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto)
{
    return plat::Nombrado<QLabel>(nombre, plat::AQString(texto), padre);
}

QToolButton* Flecha(QWidget* padre, const char* nombre, const char* texto, const char* ayuda)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QString::fromLatin1(texto));
    b->setToolTip(plat::AQString(ayuda));
    // Gives the arrows with one character and those with two the same least width, so the column
    // of buttons lines up.
    b->setMinimumWidth(36);
    return b;
}

} // namespace

// The order of the calls in the body is fixed. EligePlantilla fills a box made by CreaArriba,
// Conecta needs all the widgets to exist, and FormCreate comes last because it loads a template
// and so touches both lists.
TFormAnadirGrupo::TFormAnadirGrupo(TDataMod& modulo, const std::filesystem::path& dirPrograma, QWidget* owner)
    : QDialog(owner), m_(modulo), dir_(dirPrograma), motor_(modulo)
{
    setObjectName(QStringLiteral("FormAnadirGrupo"));
    setWindowTitle(plat::AQString("A\xF1"
                                  "adir grupo"));
    resize(1080, 600);
    // Stays true until FormCreate has built both models. MuestraListas dereferences modeloLista_,
    // so a handler that ran earlier would use a null pointer.
    cargando_ = true;

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(CreaArriba());
    todo->addLayout(CreaAbajo(), 1);
    AbreListas();
    EligePlantilla();
    Conecta();
    FormCreate();
}

// Template, level and course, turn, letter and abbreviation.
QWidget* TFormAnadirGrupo::CreaPanelGrupo()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelGrupo"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(Etiqueta(panel, "LPlantilla", "Plantilla actual:"), 0, 0);
    cbPlantillas = new QComboBox(panel);
    cbPlantillas->setObjectName(QStringLiteral("cbPlantillas"));
    // Editable, so a name can also be typed; cbPlantillasChange does nothing until the text
    // matches a template of the folder.
    cbPlantillas->setEditable(true);
    cbPlantillas->setMinimumWidth(160);
    g->addWidget(cbPlantillas, 0, 1, 1, 2);
    g->addWidget(Etiqueta(panel, "LNivCur", "Nivel/Curso:"), 1, 0);
    wwDBLookupComboNivCur = new QComboBox(panel);
    wwDBLookupComboNivCur->setObjectName(QStringLiteral("wwDBLookupComboNivCur"));
    {
        // The list shows the key with its level and course; the box the key.
        auto* modelo = new QStandardItemModel(0, 3, wwDBLookupComboNivCur);
        // QComboBox shows model column 0 in the closed box, so the key has to stay the first
        // column. cbPlantillasChange appends its rows in this same order: key, level, course.
        modelo->setHorizontalHeaderLabels(
            {QStringLiteral("Nivel/Curso"), QStringLiteral("Nivel"), QStringLiteral("Curso")});
        auto* vista = new QTreeView(wwDBLookupComboNivCur);
        // The rows have no children: the tree view serves only as a list with several columns and
        // a header.
        vista->setRootIsDecorated(false);
        vista->setItemsExpandable(false);
        wwDBLookupComboNivCur->setModel(modelo);
        wwDBLookupComboNivCur->setView(vista);
        vista->setMinimumWidth(240);
    }
    g->addWidget(wwDBLookupComboNivCur, 1, 1);
    lnivelcur = Etiqueta(panel, "lnivelcur", "----");
    g->addWidget(lnivelcur, 1, 2);
    g->addWidget(Etiqueta(panel, "LTurno", "Turno:"), 2, 0);
    EdTurno = new QLineEdit(panel);
    EdTurno->setObjectName(QStringLiteral("EdTurno"));
    EdTurno->setMaxLength(1);
    EdTurno->setMaximumWidth(40);
    g->addWidget(EdTurno, 2, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(panel, "LGrupo", "Grupo:"), 3, 0);
    EdGrupo = new QLineEdit(panel);
    EdGrupo->setObjectName(QStringLiteral("EdGrupo"));
    EdGrupo->setMaxLength(1);
    EdGrupo->setMaximumWidth(40);
    g->addWidget(EdGrupo, 3, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(panel, "LAbrev", "Abreviatura:"), 4, 0);
    EdAbrev = new QLineEdit(panel);
    EdAbrev->setObjectName(QStringLiteral("EdAbrev"));
    // The limit also cuts text set by code. An abbreviation of five characters would lose its last
    // one, which is why EdGrupoChange reads the box back before it loads the lists.
    EdAbrev->setMaxLength(4);
    EdAbrev->setMaximumWidth(70);
    g->addWidget(EdAbrev, 4, 1, Qt::AlignLeft);
    return panel;
}

// The group's panel, the explanation of the steps and the buttons.
QHBoxLayout* TFormAnadirGrupo::CreaArriba()
{
    // Made without a parent: the constructor adds it to the dialog's layout, which takes it over.
    // The widgets inside belong to the dialog, so nothing here is freed by hand.
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(CreaPanelGrupo());
    LExplicacion =
        Etiqueta(this, "LExplicacion",
                 "1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y abrev. Se "
                 "mostrar\xE1n las asig optativas a la izquierda y las comunes a la derecha. Ahora puede "
                 "a\xF1"
                 "adir las asig. optativas. 3-Pulse crear grupo");
    // Without wrapping, the whole text on one line would set the least width of the dialog.
    LExplicacion->setWordWrap(true);
    arriba->addWidget(LExplicacion, 1);
    auto* botones = new QVBoxLayout;
    BCrearGrupo = new QPushButton(QStringLiteral("3 - Crear grupo"), this);
    BCrearGrupo->setObjectName(QStringLiteral("BCrearGrupo"));
    BSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BSalir->setObjectName(QStringLiteral("BSalir"));
    botones->addWidget(BCrearGrupo);
    botones->addWidget(BSalir);
    botones->addStretch();
    arriba->addLayout(botones);
    return arriba;
}

// Optional subjects, arrows, the group's subjects, the created groups.
QHBoxLayout* TFormAnadirGrupo::CreaAbajo()
{
    auto* abajo = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Etiqueta(this, "LOptativas", "Optativas"));
    // The number of rows is fixed. MuestraListas writes every one of them each time and leaves
    // blank those without a subject.
    SGOptativas = new QTableWidget(FilasOptativas, 2, this);
    SGOptativas->setObjectName(QStringLiteral("SGOptativas"));
    SGOptativas->horizontalHeader()->hide();
    SGOptativas->verticalHeader()->hide();
    SGOptativas->setColumnWidth(0, 40);
    SGOptativas->setColumnWidth(1, 180);
    // Cells are not typed in: subjects enter and leave this list through the arrow buttons, and
    // SBDerClick needs no more than the current row.
    SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGOptativas->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
    SGOptativas->verticalHeader()->setDefaultSectionSize(SGOptativas->fontMetrics().height() + 4);
    SGOptativas->setMinimumWidth(240);
    izquierda->addWidget(SGOptativas, 1);
    abajo->addLayout(izquierda);
    auto* flechas = new QVBoxLayout;
    flechas->addStretch();
    SBDer = Flecha(this, "SBDer", ">",
                   "A\xF1"
                   "adir la asignatura al grupo");
    SBDerTodo = Flecha(this, "SBDerTodo", ">>",
                       "A\xF1"
                       "adir todas");
    SBIzq = Flecha(this, "SBIzq", "<", "Quitar la asignatura del grupo");
    SIzqTodo = Flecha(this, "SIzqTodo", "<<", "Quitar todas");
    for (QToolButton* b : {SBDer, SBDerTodo, SBIzq, SIzqTodo})
        flechas->addWidget(b);
    flechas->addStretch();
    abajo->addLayout(flechas);

    auto* centro = new QVBoxLayout;
    centro->addWidget(Etiqueta(this, "LAsigGrupo", "Asignaturas del grupo"));
    plat::Tabla& lista = m_.TablaAsigTemp;
    // The navigator gets the same table that the grid below shows, so both work on one current
    // record. The grid itself has no model until FormCreate.
    NavegadorAsigGrup = new NavegadorTabla(lista, QStringLiteral("wwDBNavigator1"),
                                           plat::AQString("Insertar registro nuevo"), false, this);
    for (auto b : {NavegadorTabla::Atras10, NavegadorTabla::Adelante10, NavegadorTabla::Buscar})
        if (auto* w = NavegadorAsigGrup->BotonDe(b)) w->hide();
    centro->addWidget(NavegadorAsigGrup);
    DBGridAsigGrup = new plat::RejillaTabla(this);
    DBGridAsigGrup->setObjectName(QStringLiteral("DBGridAsigGrup"));
    centro->addWidget(DBGridAsigGrup, 1);
    abajo->addLayout(centro, 1);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Etiqueta(this, "LGruposCreados", "Grupos creados"));
    NavegadorGrupos =
        new NavegadorTabla(motor_.TablaGrup2, QStringLiteral("wwDBNavigator2"), QString(), false, this);
    // Inserting is hidden here too, unlike in the navigator of the subjects: a new group comes
    // from BCrearGrupo, which writes it together with its subjects, and not from a bare record.
    for (auto b : {NavegadorTabla::Atras10, NavegadorTabla::Adelante10, NavegadorTabla::Insertar,
                   NavegadorTabla::Buscar})
        if (auto* w = NavegadorGrupos->BotonDe(b)) w->hide();
    derecha->addWidget(NavegadorGrupos);
    wwDBGridGrupos = new plat::RejillaTabla(this);
    wwDBGridGrupos->setObjectName(QStringLiteral("wwDBGridGrupos"));
    derecha->addWidget(wwDBGridGrupos, 1);
    abajo->addLayout(derecha);
    return abajo;
}

// The school's lists behind the lookups of the group's subjects.
void TFormAnadirGrupo::AbreListas()
{
    for (plat::Tabla* t : {&m_.TablaNomAsgList, &m_.TablaProfList, &m_.TablaAulaList})
        OperacionTabla([&] {
            // A table that was already open keeps its index and is not noted in abiertas_. The
            // destructor closes just the noted ones, so a table in use elsewhere stays open after
            // the dialog.
            if (t->Activa()) return;
            t->Abre();
            t->FijaIndice("ABREV");
            abiertas_.push_back(t);
        });
}

// Which template: the one last chosen in the templates window when it is
// still there, else the first.
void TFormAnadirGrupo::EligePlantilla()
{
    // A message in error does not stop the dialog: it is shown, and the returned name goes into
    // the box all the same.
    std::string error;
    const std::string elegida = PlantillaInicial(dir_, PresentacionActual().NombrePlantilla, &error);
    if (!error.empty()) plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, error);
    for (const std::string& n : ListaPlantillas(dir_))
        cbPlantillas->addItem(plat::AQString(n));
    // The text is set instead of the index because cbPlantillasChange reads the text. No signal is
    // connected yet, so nothing loads here; FormCreate does that once the models exist.
    cbPlantillas->setEditText(plat::AQString(elegida));
}

// The combo boxes signal changes made by code as well as by the user, so their handlers are held
// back by cargando_. The line edits use textEdited, which fires only when the user types;
// EdGrupoChange and wwDBGridGruposRowChanged can therefore set those texts without starting a
// reload.
void TFormAnadirGrupo::Conecta()
{
    connect(cbPlantillas, &QComboBox::editTextChanged, this, [this] {
        if (!cargando_) cbPlantillasChange();
    });
    connect(wwDBLookupComboNivCur, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_) wwDBLookupComboNivCurChange();
    });
    connect(EdTurno, &QLineEdit::textEdited, this, [this] { EdGrupoChange(); });
    connect(EdGrupo, &QLineEdit::textEdited, this, [this] { EdGrupoChange(); });
    connect(EdAbrev, &QLineEdit::textEdited, this, [this] { EdAbrevChange(); });
    connect(SBDer, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerClick);
    connect(SBDerTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerTodoClick);
    connect(SBIzq, &QToolButton::clicked, this, &TFormAnadirGrupo::SBIzqClick);
    connect(SIzqTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SIzqTodoClick);
    connect(BCrearGrupo, &QPushButton::clicked, this, &TFormAnadirGrupo::BCrearGrupoClick);
    // Leaving by this button posts the row being edited. One still open after another way out,
    // such as the Esc key, is cancelled by the destructor.
    connect(BSalir, &QPushButton::clicked, this, [this] {
        TerminaEdicion();
        accept();
    });
}

// The grids are child widgets and are freed after this body has run, so they let go of the models
// before the models are deleted. The models in turn go before the tables they show are cancelled
// or closed.
TFormAnadirGrupo::~TFormAnadirGrupo()
{
    DBGridAsigGrup->FijaModelo(nullptr);
    wwDBGridGrupos->FijaModelo(nullptr);
    modeloLista_.reset();
    modeloGrupos_.reset();
    plat::Tabla& lista = m_.TablaAsigTemp;
    // The table belongs to the data module and outlives the dialog, so a row left in edit or
    // insert is cancelled here and not left pending for the next user of the table.
    OperacionTabla([&] {
        if (lista.Activa() && lista.Estado() != plat::EstadoTabla::Navegando) lista.Cancela();
    });
    for (plat::Tabla* t : abiertas_)
        OperacionTabla([&] { t->Cierra(); });
    // The templates window points "TarvelPl" again when it opens.
    CierraPlantilla(m_);
}

// Last step of the constructor. The tables of motor_ are prepared first, then each model is built
// and given to its grid, and only at the end are the handlers let in and the first template
// loaded.
void TFormAnadirGrupo::FormCreate()
{
    OperacionTabla([&] { motor_.Prepara(); });
    plat::Tabla& lista = m_.TablaAsigTemp;
    modeloLista_ = std::make_unique<plat::ModeloTabla>(
        lista, std::vector<plat::ColumnaRejilla>{{"ASIG", 5, "Asig."},
                                                 {"PROF", 5, "Prof."},
                                                 {"AULA", 5, "Aula"},
                                                 {"NHORAS", 4, "N\xBA~Hor"},
                                                 {"SESI", 12, "Sesiones"}});
    DBGridAsigGrup->FijaModelo(modeloLista_.get());
    // Finds the column by its field, so each delegate stays with its own data if the columns above
    // are put in another order.
    const auto columna = [this](const char* campo) { return modeloLista_->ColumnaDeCampo(campo); };
    // The three lookups read the tables that AbreListas has seen to. setItemDelegateForColumn does
    // not take ownership of a delegate, so the grid is also passed to each one as its parent.
    DBGridAsigGrup->setItemDelegateForColumn(
        columna("ASIG"), new plat::DelegadoBusqueda(m_.TablaNomAsgList, "ABREV", "NOMBRE", DBGridAsigGrup));
    DBGridAsigGrup->setItemDelegateForColumn(
        columna("PROF"), new plat::DelegadoBusqueda(m_.TablaProfList, "ABREV", "NOMBRE", DBGridAsigGrup));
    DBGridAsigGrup->setItemDelegateForColumn(
        columna("AULA"), new plat::DelegadoBusqueda(m_.TablaAulaList, "ABREV", "NOMBRE", DBGridAsigGrup));
    // A typed double quote is the half sign in the hours and the sessions.
    for (const char* campo : {"NHORAS", "SESI"}) {
        auto* d = new plat::DelegadoTexto(DBGridAsigGrup);
        d->FijaFiltroTeclas(plat::ComillaAMedio);
        DBGridAsigGrup->setItemDelegateForColumn(columna(campo), d);
    }
    DBGridAsigGrup->AjustaAnchos();

    modeloGrupos_ = std::make_unique<plat::ModeloTabla>(
        motor_.TablaGrup2, std::vector<plat::ColumnaRejilla>{{"ABREV", 5, "Abrev", true, true},
                                                             {"TURNO", 2, "T", true, true},
                                                             {"NIVEL", 6, "Nivel", true, true},
                                                             {"CURSO", 5, "Curso", true, true},
                                                             {"GRUPO", 5, "Grupo", true, true}});
    // Model and grid both refuse edits: a row is picked here to load its group, and the subjects
    // are then changed in the middle grid.
    modeloGrupos_->FijaSoloLectura(true);
    wwDBGridGrupos->FijaModelo(modeloGrupos_.get());
    wwDBGridGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGridGrupos->AjustaAnchos();
    // Taken after AjustaAnchos because it adds up the final column widths. All five columns then
    // fit without scrolling sideways.
    wwDBGridGrupos->setMinimumWidth(wwDBGridGrupos->horizontalHeader()->length() +
                                    wwDBGridGrupos->verticalHeader()->width() + 24);
    connect(modeloGrupos_.get(), &plat::ModeloTabla::filaActualCambiada, this, [this] {
        if (!cargando_) wwDBGridGruposRowChanged();
    });
    TraduceTextos();
    cargando_ = false;
    // The template's name was put in the box before any signal was connected, so the first load
    // has to be started by hand.
    cbPlantillasChange();
}

// Runs in FormCreate and again from EjecutaAnadirGrupo after its translation callback. The column
// titles are held by the models and not by widgets, and the level label has to get its value back
// if the callback changed it.
void TFormAnadirGrupo::TraduceTextos()
{
    plat::ModeloTabla* lista = modeloLista_.get();
    plat::ModeloTabla* grupos = modeloGrupos_.get();
    // TURNO has no entry, so its column keeps the title "T" given in FormCreate.
    const struct
    {
        const char *clave, *texto;
        plat::ModeloTabla* modelo;
        const char* campo;
    } titulos[] = {{"SAsig", "Asig.", lista, "ASIG"},        {"SProf", "Prof.", lista, "PROF"},
                   {"SAula", "Aula", lista, "AULA"},         {"SNHor", "N\xBA~Hor", lista, "NHORAS"},
                   {"SSesiones", "Sesiones", lista, "SESI"}, {"SAbrev", "Abrev", grupos, "ABREV"},
                   {"SNivel", "Nivel", grupos, "NIVEL"},     {"SCurso", "Curso", grupos, "CURSO"},
                   {"SGrupo", "Grupo", grupos, "GRUPO"}};
    for (const auto& t : titulos)
        if (t.modelo) t.modelo->FijaTitulo(t.campo, TraduceTexto(t.clave, t.texto));
    // The level and course label is the choice, not a caption.
    MuestraNivelCurso(motor_.NivelCursoElegido());
}

void TFormAnadirGrupo::MuestraNivelCurso(const NivelCurso& nc)
{
    // The dashes appear only when both parts are empty. Level "ESO" with course "1" shows as "ESO
    // 1".
    lnivelcur->setText(nc.nivel.empty() && nc.curso.empty() ? QStringLiteral("----")
                                                            : plat::AQString(nc.nivel + " " + nc.curso));
}

// The order matters: the grid first closes its open cell editor so that the typed text reaches the
// row, and then the pending row is posted. The other way round, the last text typed would miss the
// post.
void TFormAnadirGrupo::TerminaEdicion()
{
    DBGridAsigGrup->TerminaEdicion();
    OperacionTabla([&] { PublicaPendiente(m_.TablaAsigTemp); });
}

void TFormAnadirGrupo::cbPlantillasChange()
{
    // Only a listed template opens; a name being typed opens nothing yet.
    const std::string nombre =
        BuscaPlantilla(ListaPlantillas(dir_), plat::DeQString(cbPlantillas->currentText()));
    if (nombre.empty()) return;
    TerminaEdicion();
    // Refilling the box emits currentIndexChanged, possibly more than once. The flag holds the
    // handler back, and it is called once by hand when the box and niveles_ agree again.
    cargando_ = true;
    // Emptied before the template is opened: if that fails, the box ends up empty and does not
    // offer the levels of the previous template.
    niveles_.clear();
    OperacionTabla([&] {
        motor_.AbrePlantilla(dir_, nombre);
        niveles_ = motor_.NivelesCursos();
    });
    auto* modelo = static_cast<QStandardItemModel*>(wwDBLookupComboNivCur->model());
    // Only the rows are removed; clear() would also drop the header labels set in CreaPanelGrupo.
    modelo->removeRows(0, modelo->rowCount());
    for (const NivelCurso& nc : niveles_)
        modelo->appendRow({new QStandardItem(plat::AQString(nc.nivcur)),
                           new QStandardItem(plat::AQString(nc.nivel)),
                           new QStandardItem(plat::AQString(nc.curso))});
    // With no levels the index is -1, which the handler below turns into an empty level and
    // course, shown as dashes.
    wwDBLookupComboNivCur->setCurrentIndex(niveles_.empty() ? -1 : 0);
    cargando_ = false;
    // Sets the level, the label and the abbreviation. It also loads the lists through
    // EdGrupoChange, which the next step undoes.
    wwDBLookupComboNivCurChange();
    // The dialog starts on the first level and course with its abbreviation
    // and both lists empty.
    OperacionTabla([&] { motor_.VaciaListas(); });
    MuestraListas();
}

void TFormAnadirGrupo::wwDBLookupComboNivCurChange()
{
    const int i = wwDBLookupComboNivCur->currentIndex();
    // Row i of the box is niveles_[i], as both were filled in the same order. An index outside the
    // vector gives an empty NivelCurso, so motor_ does not keep an earlier choice.
    const NivelCurso nc =
        i >= 0 && i < static_cast<int>(niveles_.size()) ? niveles_[static_cast<size_t>(i)] : NivelCurso{};
    motor_.FijaNivelCurso(nc);
    MuestraNivelCurso(nc);
    EdGrupoChange();
}

// Rebuilds the abbreviation from turn, level, course and letter, so a change in any of them
// replaces one typed by hand.
void TFormAnadirGrupo::EdGrupoChange()
{
    const NivelCurso& nc = motor_.NivelCursoElegido();
    MuestraNivelCurso(nc);
    const QString abrev = plat::AQString(
        AbrevGrupo(plat::DeQString(EdTurno->text()), nc.nivel, nc.curso, plat::DeQString(EdGrupo->text())));
    // Setting the text does not fire textEdited, so EdAbrevChange does not run and the lists are
    // loaded explicitly below, from the text the box really holds.
    if (EdAbrev->text() != abrev) EdAbrev->setText(abrev);
    CargaListas(plat::DeQString(EdAbrev->text()));
}

// Leaves turn, letter and level alone, so the abbreviation may differ from the one built from
// them. Typing "E1A" loads the lists three times, for "E", "E1" and "E1A".
void TFormAnadirGrupo::EdAbrevChange()
{
    CargaListas(plat::DeQString(EdAbrev->text()));
}

void TFormAnadirGrupo::CargaListas(const std::string& abrev)
{
    // Posted first, because motor_ is about to refill the table and a row still in edit would be
    // in its way.
    TerminaEdicion();
    OperacionTabla([&] { motor_.CargaListas(abrev); });
    MuestraListas();
}

void TFormAnadirGrupo::MuestraListas()
{
    const std::vector<FilaOptativa>& v = motor_.Optativas();
    for (int i = 0; i < FilasOptativas; ++i) {
        // Rows past the end of the list get an empty FilaOptativa, which wipes what a longer list
        // left there. With three subjects, rows 0 to 2 get text and the ones after them go blank.
        const FilaOptativa f = i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : FilaOptativa{};
        for (int c = 0; c < 2; ++c) {
            const QString texto = plat::AQString(c == 0 ? f.abrev : f.nombre);
            // Cells are created on the first pass and reused afterwards, which also keeps the
            // current row and the selection.
            if (auto* item = SGOptativas->item(i, c))
                item->setText(texto);
            else
                SGOptativas->setItem(i, c, new QTableWidgetItem(texto));
        }
    }
    // Makes sure the right arrow has a row to act on. A row that is already current is kept, so
    // pressing the arrow again takes whatever the refilled list now holds there.
    if (SGOptativas->currentRow() < 0) SGOptativas->setCurrentCell(0, 0);
    modeloLista_->Recarga();
}

void TFormAnadirGrupo::SBDerClick()
{
    TerminaEdicion();
    // The grid's row number is also the position in Optativas(). currentRow is -1 when no cell is
    // current, and the first row is taken then.
    OperacionTabla([&] { motor_.MueveAGrupo(std::max(0, SGOptativas->currentRow())); });
    MuestraListas();
}

void TFormAnadirGrupo::SBDerTodoClick()
{
    TerminaEdicion();
    OperacionTabla([&] { motor_.MueveTodoAGrupo(); });
    SGOptativas->setCurrentCell(0, 0);
    MuestraListas();
}

void TFormAnadirGrupo::SBIzqClick()
{
    TerminaEdicion();
    // No row is passed, unlike in SBDerClick: the group's subjects are in a table, which has a
    // current record of its own.
    OperacionTabla([&] { motor_.DevuelveAOptativas(); });
    MuestraListas();
}

void TFormAnadirGrupo::SIzqTodoClick()
{
    TerminaEdicion();
    OperacionTabla([&] { motor_.DevuelveTodo(); });
    MuestraListas();
}

void TFormAnadirGrupo::BCrearGrupoClick()
{
    // Hours or sessions still being typed have to reach the table before the group is written from
    // it.
    TerminaEdicion();
    const std::string abrev = plat::DeQString(EdAbrev->text());
    // The abbreviation is the one entry checked here, as the group is looked up by it after
    // writing. Turn and letter may stay empty.
    if (abrev.empty()) {
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                             TraduceTexto("SAbrevGrupoVacia", "Escriba la abreviatura del grupo."));
        EdAbrev->setFocus();
        return;
    }
    const NivelCurso& nc = motor_.NivelCursoElegido();
    ResultadoCreacion r;
    // Localiza and Recarga can move the current row of the groups grid. Without the flag,
    // wwDBGridGruposRowChanged would run in the middle and load the lists again.
    cargando_ = true;
    const bool hecho = OperacionTabla([&] {
        r = motor_.CreaGrupo(
            {abrev, plat::DeQString(EdTurno->text()), nc.nivel, nc.curso, plat::DeQString(EdGrupo->text())});
    });
    // The created-groups grid shows the group just written.
    OperacionTabla([&] {
        if (motor_.TablaGrup2.Activa()) motor_.TablaGrup2.Localiza(plat::Filtro("ABREV", abrev));
    });
    modeloGrupos_->Recarga();
    cargando_ = false;
    // Two outcomes are told apart: when hecho is false, r may still be the default value and says
    // nothing about the group, so this warning is kept for a creation that ran to its end but was
    // not complete.
    if (hecho && !r.completa)
        plat::MuestraMensaje(
            plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
            TraduceTexto("SGrupoIncompleto", "No quedan huecos libres: el grupo no se ha creado entero."));
}

void TFormAnadirGrupo::wwDBGridGruposRowChanged()
{
    plat::Tabla& t = motor_.TablaGrup2;
    // With no groups, for instance after the last one is deleted, the boxes and lists stay as they
    // are.
    if (!t.Activa() || t.NumRegistros() == 0) return;
    std::string abrev, turno, nivel, curso, grupo;
    OperacionTabla([&] {
        abrev = t("ABREV").ComoTexto();
        turno = t("TURNO").ComoTexto();
        nivel = t("NIVEL").ComoTexto();
        curso = t("CURSO").ComoTexto();
        grupo = t("GRUPO").ComoTexto();
    });
    // The group is shown with the subjects of its own level and course.
    cargando_ = true;
    for (size_t i = 0; i < niveles_.size(); ++i)
        if (niveles_[i].nivel == nivel && niveles_[i].curso == curso) {
            wwDBLookupComboNivCur->setCurrentIndex(static_cast<int>(i));
            motor_.FijaNivelCurso(niveles_[i]);
        }
    // The key is level and course joined without a space: "ESO" and "1" give "ESO1". The same
    // joined key goes to CargaListas below.
    MuestraNivelCurso({nivel + curso, nivel, curso});
    EdTurno->setText(plat::AQString(turno));
    EdGrupo->setText(plat::AQString(grupo));
    EdAbrev->setText(plat::AQString(abrev));
    cargando_ = false;
    TerminaEdicion();
    OperacionTabla([&] { motor_.CargaListas(abrev, nivel + curso); });
    MuestraListas();
}

void EjecutaAnadirGrupo(QWidget* owner, const std::function<void(QWidget*)>& traduce,
                        const std::function<int(QDialog&)>& ejecuta)
{
    // Without a data module there are no tables to work on, so no dialog appears.
    if (!DataMod) return;
    TFormAnadirGrupo d(*DataMod, plat::DirPrograma(), owner);
    if (traduce) traduce(&d);
    d.TraduceTextos();
    // A caller that gives ejecuta runs the dialog itself in place of exec. The result is not used
    // either way, and d is destroyed on return, which releases the models and closes the lists it
    // opened.
    if (ejecuta)
        ejecuta(d);
    else
        d.exec();
}
