/*
 * Lets the user choose, create and edit templates in a dialog: one page holds the subject names
 * with their colours, the other the levels and courses with the subjects of the current course.
 * Edits go straight into the data module's template tables, and subscriptions to two of those
 * tables bring the colour samples, the level and course boxes and the course filter up to date.
 * TablaActualPl is shared state that names the table the menu commands, the renumbering and the
 * title colours act on, so entering a page must set it before renumbering. Table work started by
 * the controls mostly goes through Seguro, and the destructor unsubscribes before it closes the
 * template.
 */
#include "dataentry/ui/MarcoPlanti.h"

#include "dataentry/Colores.h"
#include "dataentry/Modulo.h"
#include "dataentry/Plantillas.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/DialogoBusqueda.h"
#include "dataentry/ui/FormColor.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

using namespace entrada;
using namespace modelo;

// Points at a table inside the data module and owns nothing. In this code it holds either the
// names table or the course subjects table, and it keeps its last value after a window closes.
plat::Tabla* TablaActualPl = nullptr;
// The component name and the field name joined without a separator: a click on the ABREV title of
// the names grid leaves "TablaNomAsgPlABREV" here. While it is empty no title turns red.
std::string CampoOrdenPl;

namespace {

// The component name a template table goes by in CampoOrdenPl.
std::string NombreComponente(const TDataMod& m, const plat::Tabla* t)
{
    // Tables are told apart by address, so a table other than these two, such as the one of levels
    // and courses, gives an empty name.
    if (t == &m.TablaNomAsgPl) return "TablaNomAsgPl";
    if (t == &m.TablaAsigCurPl) return "TablaAsigCurPl";
    return {};
}

// A grid's view of a template table: the column the user ordered by has a red
// title, the course grid shows each subject's name beside its abbreviation,
// and a row the rules refuse stays open, as typed, for correction.
class ModeloPlantilla : public plat::ModeloTabla
{
  public:
    // The columns are moved into the base model; the data module is kept by reference and must
    // outlive the model.
    ModeloPlantilla(TDataMod& m, plat::Tabla& t, std::vector<plat::ColumnaRejilla> c)
        : plat::ModeloTabla(t, std::move(c)), m_(m)
    {
    }

    QVariant data(const QModelIndex& indice, int rol) const override
    {
        const plat::ColumnaRejilla* c = Columna(indice.column());
        // In the course grid NOMBRE is worked out, not read through the base model: the ABREV
        // shown in the same row is looked up in the list of names. Other roles, and the names
        // grid's own NOMBRE, take the normal path below.
        if (c && c->campo == "NOMBRE" && &TablaBase() == &m_.TablaAsigCurPl &&
            (rol == Qt::DisplayRole || rol == Qt::EditRole))
            return plat::AQString(NombreDe(
                plat::ModeloTabla::data(index(indice.row(), ColumnaDeCampo("ABREV")), Qt::DisplayRole)
                    .toString()));
        return plat::ModeloTabla::data(indice, rol);
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        if (o == Qt::Horizontal && rol == Qt::ForegroundRole) {
            const plat::ColumnaRejilla* c = Columna(seccion);
            // The key starts with the active table, not with this model's own one. After ordering
            // the names by ABREV the title is red while TablaNomAsgPl is active; once the courses
            // page makes TablaAsigCurPl active, the key becomes "TablaAsigCurPlABREV" and no
            // longer matches.
            const std::string clave = NombreComponente(m_, TablaActualPl) + (c ? c->campo : "");
            if (TablaActualPl && c && plat::IgualesSinCaso(clave, CampoOrdenPl)) return QColor(Qt::red);
            return QColor(Qt::black);
        }
        return plat::ModeloTabla::headerData(seccion, o, rol);
    }

    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override
    {
        const plat::ColumnaRejilla* c = Columna(indice.column());
        plat::Tabla& t = TablaBase();
        if (!c || rol != Qt::EditRole || !t.Activa()) return false;
        // Turns true only after the last step, so an edit stopped by an exception or by a failed
        // move is reported to the view as not done.
        bool hecho = false;
        // A cell typed and left is a command of its own: whatever its write
        // throws is told, never let out of the grid. A rule's refusal has
        // said why and keeps the row as typed.
        plat::EjecutaOrden([&] {
            // A new row is stored when the user leaves it, whole: stored cell
            // by cell it would move to its place in the order after the first.
            const bool nueva =
                t.Estado() == plat::EstadoTabla::Insertando && indice.row() == t.FilaVisibleActual();
            // An existing row must be the table's current one before it is edited, and if the move
            // fails nothing is written. The row being inserted is already current, so it is not
            // moved to.
            if (!nueva && !MueveAFila(indice.row())) return;
            t.Edita();
            plat::Campo& f = t(c->campo);
            const std::string texto = plat::DeQString(valor.toString());
            // An empty or all-blank text clears a field that is not of character type, instead of
            // being handed over as a value. A character field takes the blanks as typed.
            if (f.Tipo() != plat::TipoCampo::Caracter && texto.find_first_not_of(' ') == std::string::npos)
                f.Limpia();
            else
                f.FijaTexto(texto);
            if (!nueva) t.Publica();
            hecho = true;
        });
        return hecho;
    }

  private:
    // Walks the visible rows of the names list and returns the name of the first one whose
    // abbreviation matches, ignoring case. A closed list, an empty abbreviation or no match gives
    // an empty name. The scan runs for every NOMBRE cell shown, so its cost grows with the list.
    std::string NombreDe(const QString& abrev) const
    {
        plat::Tabla& l = m_.TablaNomAsgPlList;
        if (!l.Activa() || abrev.isEmpty()) return {};
        const std::string a = plat::DeQString(abrev);
        // The column positions are looked up once, before the loop, rather than by field name on
        // each row.
        const int ca = l("ABREV").Indice(), cn = l("NOMBRE").Indice();
        for (int f = 0; f < l.FilasVisibles(); ++f)
            if (plat::IgualesSinCaso(l.TextoEnFila(f, ca), a)) return l.TextoEnFila(f, cn);
        return {};
    }

    TDataMod& m_;
};

} // namespace

// ---- the window ----

int PosicionSplitPlantilla(int guardada, int defecto)
{
    // A saved position under 200 gives way to the default: with a default of 450, a saved 0 or 199
    // opens at 450, while 200 is kept.
    return guardada < 200 ? defecto : guardada;
}

namespace {

// A grid over template table `t` with the given columns; its model is kept in
// `modelos` for as long as the window lives.
plat::RejillaTabla* NuevaRejilla(TDataMod& m, std::vector<std::unique_ptr<plat::ModeloTabla>>& modelos,
                                 QWidget* padre, const char* nombre, plat::Tabla& t,
                                 std::vector<plat::ColumnaRejilla> columnas)
{
    // The grid receives a plain pointer, while the unique_ptr ends up in `modelos`. Moving the
    // unique_ptr, or the vector growing later, leaves the model at the same address, so the grid's
    // pointer stays good. The grid itself belongs to its Qt parent.
    auto modelo = std::make_unique<ModeloPlantilla>(m, t, std::move(columnas));
    auto* r = new plat::RejillaTabla(padre);
    r->setObjectName(QString::fromLatin1(nombre));
    r->FijaModelo(modelo.get());
    r->AjustaAnchos();
    modelos.push_back(std::move(modelo));
    return r;
}

} // namespace

// The order matters. Conecta runs before Abre, so the subscriptions are in place while the first
// template opens. The page change is connected last, so adding the tabs does not run CambioPagina
// before the tables are open; FormCreate then enters the names page itself.
TMarcoPlanti::TMarcoPlanti(TDataMod& modulo, const std::filesystem::path& dirPrograma, QWidget* owner)
    : QDialog(owner), m_(modulo), dir_(dirPrograma)
{
    // The table of the active page outlives a window, not its data module.
    TablaActualPl = &m_.TablaNomAsgPl;
    setObjectName(QStringLiteral("MarcoPlanti"));
    setWindowTitle(plat::AQString("Configuraci\xF3n de plantillas"));
    resize(900, 560);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(CreaBarra());
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    todo->addWidget(PageControl);
    CreaPaginaNombres();
    CreaPaginaCursos();
    CreaMenu();
    Conecta();

    // Which template: the one last chosen when it is still there, else the
    // first. Without any, the stock "general" is made from the seed.
    std::string error;
    // A failure here is told and the window still opens. If the name comes back empty, Abre
    // returns without opening a template.
    const std::string elegida = PlantillaInicial(dir_, PresentacionActual().NombrePlantilla, &error);
    if (!error.empty()) plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, error);
    ListaEnCombo(elegida);
    Abre(elegida);
    connect(PageControl, &QTabWidget::currentChanged, this, &TMarcoPlanti::CambioPagina);
    FormCreate();
}

QHBoxLayout* TMarcoPlanti::CreaBarra()
{
    auto* barra = new QHBoxLayout;
    LPlantilla = new QLabel(QStringLiteral("Plantilla actual:"), this);
    LPlantilla->setObjectName(QStringLiteral("LPlantilla"));
    cbPlantillas = new QComboBox(this);
    cbPlantillas->setObjectName(QStringLiteral("cbPlantillas"));
    cbPlantillas->setEditable(true);
    // The box is typed in to choose among existing templates, so Enter must not add the typed text
    // to the list as if it were one.
    cbPlantillas->setInsertPolicy(QComboBox::NoInsert);
    cbPlantillas->setMinimumContentsLength(24);
    BCrearPlantilla = new QPushButton(QStringLiteral("&Crear Plantilla"), this);
    BCrearPlantilla->setObjectName(QStringLiteral("BCrearPlantilla"));
    BSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BSalir->setObjectName(QStringLiteral("BSalir"));
    barra->addWidget(LPlantilla);
    barra->addWidget(cbPlantillas);
    barra->addWidget(BCrearPlantilla);
    barra->addStretch();
    barra->addWidget(BSalir);
    return barra;
}

// Names page: the grid, and the colour button with its sample beside it.
void TMarcoPlanti::CreaPaginaNombres()
{
    TabNomAsg = new QWidget(PageControl);
    TabNomAsg->setObjectName(QStringLiteral("TabNomAsg"));
    auto* lNombres = new QVBoxLayout(TabNomAsg);
    SplitNomAsgPl = new QSplitter(Qt::Horizontal, TabNomAsg);
    SplitNomAsgPl->setObjectName(QStringLiteral("SplitNomAsgPl"));
    lNombres->addWidget(SplitNomAsgPl);
    DBGridNomAsgPl = NuevaRejilla(m_, modelos_, SplitNomAsgPl, "DBGridNomAsgPl", m_.TablaNomAsgPl,
                                  {{"N", 4, "N\xBA", true, true},
                                   {"ABREV", 6, "Abrev."},
                                   {"ABREV8", 8, "Abrev. larga"},
                                   {"NOMBRE", 21, "Nombre"},
                                   {"POND", 5, "Pond."}});
    {
        auto* d = new plat::DelegadoTexto(DBGridNomAsgPl);
        // POND takes a single digit from 1 to 5; other keys turn into a null character. The 4 used
        // below is the position of POND in the column list above, counted from 0, so adding or
        // moving a column means changing it too.
        d->FijaFiltroTeclas(
            [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('5') ? c : QChar(); });
        d->FijaLongitud(1);
        DBGridNomAsgPl->setItemDelegateForColumn(4, d);
    }
    SplitNomAsgPl->addWidget(DBGridNomAsgPl);
    auto* lado = new QWidget(SplitNomAsgPl);
    lado->setObjectName(QStringLiteral("PanelColor"));
    auto* lLado = new QVBoxLayout(lado);
    BColorAsig = new QPushButton(QStringLiteral("Color"), lado);
    BColorAsig->setObjectName(QStringLiteral("BColorAsig"));
    ShapeMuestra = new MuestraColor(lado);
    ShapeMuestra->setObjectName(QStringLiteral("ShapeMuestra"));
    ShapeMuestraSolido = new MuestraColor(lado);
    ShapeMuestraSolido->setObjectName(QStringLiteral("ShapeMuestraSolido"));
    lLado->addWidget(BColorAsig);
    lLado->addWidget(ShapeMuestra);
    lLado->addWidget(ShapeMuestraSolido);
    lLado->addStretch();
    SplitNomAsgPl->addWidget(lado);
    PageControl->addTab(TabNomAsg, QStringLiteral("Nombres de asignaturas"));
}

// The navigator of the levels and courses: moves, insert and delete, the
// bookmark and the search.
void TMarcoPlanti::CreaNavegador(QHBoxLayout* cabecera)
{
    // Builds one button and returns it, so that the callers which need the button later can keep
    // it. The button is added to the header row in the order of the calls.
    auto boton = [&](const char* nombre, const char* texto, const char* pista, std::function<void()> accion) {
        auto* tb = new QToolButton(TabCursos);
        tb->setObjectName(QString::fromLatin1(nombre));
        tb->setText(plat::AQString(texto));
        tb->setToolTip(plat::AQString(pista));
        connect(tb, &QToolButton::clicked, this, std::move(accion));
        cabecera->addWidget(tb);
        return tb;
    };
    struct Paso
    {
        const char* nombre;
        const char* texto;
        const char* pista;
        std::function<void(plat::Tabla&)> paso;
    };
    const Paso pasos[] = {
        {"NavPrimero", "|<", "Primero", [](plat::Tabla& t) { t.Primero(); }},
        {"NavAtras10", "<<", "Retroceder 10", [](plat::Tabla& t) { t.MueveDe(-10); }},
        {"NavAnterior", "<", "Anterior", [](plat::Tabla& t) { t.Anterior(); }},
        {"NavSiguiente", ">", "Siguiente", [](plat::Tabla& t) { t.Siguiente(); }},
        {"NavAdelante10", ">>", "Avanzar 10", [](plat::Tabla& t) { t.MueveDe(10); }},
        {"NavUltimo", ">|", "\xDAltimo", [](plat::Tabla& t) { t.Ultimo(); }},
        {"NavInsertar", "+", "Insertar", [](plat::Tabla& t) { t.Inserta(); }},
        {"NavBorrar", "-", "Borrar",
         [](plat::Tabla& t) {
             // A row still being inserted is not stored yet, so it is cancelled rather than
             // deleted. With an empty table the button does nothing.
             if (t.Estado() == plat::EstadoTabla::Insertando)
                 t.Cancela();
             else if (!t.Vacia())
                 t.Borra();
         }},
    };
    // The lambda copies its step, because `pasos` is gone when this method returns and the buttons
    // are clicked later.
    for (const Paso& p : pasos)
        boton(p.nombre, p.texto, p.pista, [this, paso = p.paso] { Navega(paso); });
    NavMarcar = boton("NavMarcar", "M+", "Guardar marca", [this] { GuardaMarca(); });
    NavIrMarca = boton("NavIrMarca", "M>", "Ir a la marca", [this] { VuelveAMarca(); });
    NavBuscar = boton("NavBuscar", "?", "Buscar", [this] { BuscaNivCur(); });
    // Stays disabled until MuestraNivCur finds a valid bookmark.
    NavIrMarca->setEnabled(false);
}

// Courses page: the level and course with its navigator, the subjects of
// that course, and the list of levels and courses to pick from.
void TMarcoPlanti::CreaPaginaCursos()
{
    TabCursos = new QWidget(PageControl);
    TabCursos->setObjectName(QStringLiteral("TabCursos"));
    auto* lCursos = new QVBoxLayout(TabCursos);
    auto* cabecera = new QHBoxLayout;
    CreaNavegador(cabecera);
    cabecera->addSpacing(12);
    EditNivel = new QLineEdit(TabCursos);
    EditNivel->setObjectName(QStringLiteral("EditNivel"));
    EditNivel->setMaxLength(5);
    EditCurso = new QLineEdit(TabCursos);
    EditCurso->setObjectName(QStringLiteral("EditCurso"));
    EditCurso->setMaxLength(3);
    auto* lNivel = new QLabel(QStringLiteral("Nivel:"), TabCursos);
    lNivel->setObjectName(QStringLiteral("LNivel"));
    lNivel->setBuddy(EditNivel);
    auto* lCurso = new QLabel(QStringLiteral("Curso:"), TabCursos);
    lCurso->setObjectName(QStringLiteral("LCurso"));
    lCurso->setBuddy(EditCurso);
    cabecera->addWidget(lNivel);
    cabecera->addWidget(EditNivel);
    cabecera->addWidget(lCurso);
    cabecera->addWidget(EditCurso);
    cabecera->addStretch();
    lCursos->addLayout(cabecera);
    SplitCursosPl = new QSplitter(Qt::Horizontal, TabCursos);
    SplitCursosPl->setObjectName(QStringLiteral("SplitCursosPl"));
    lCursos->addWidget(SplitCursosPl);
    DBGridAsigCurPl = NuevaRejilla(m_, modelos_, SplitCursosPl, "DBGridAsigCurPl", m_.TablaAsigCurPl,
                                   {{"N", 4, "N\xBA", true, true},
                                    {"ABREV", 6, "Asig."},
                                    {"NOMBRE", 24, "Nombre", true, true},
                                    {"BLOQUE", 4, "Com~Opt"},
                                    {"NHORAS", 4, "N\xBA~Hor"},
                                    {"SESIONES", 14, "Sesiones"}});
    // The delegates are set by position in the column list above, counted from 0: 1 is ABREV, 3
    // BLOQUE, 4 NHORAS and 5 SESIONES. A change in that list must be matched here and in the key
    // filter's test of `col`.
    DBGridAsigCurPl->setItemDelegateForColumn(
        1, new plat::DelegadoBusqueda(m_.TablaNomAsgPlList, "ABREV", "NOMBRE", DBGridAsigCurPl));
    DBGridAsigCurPl->setItemDelegateForColumn(
        3, new plat::DelegadoCombo({QStringLiteral("C"), QStringLiteral("O")}, false, DBGridAsigCurPl));
    for (int col : {4, 5}) {
        auto* d = new plat::DelegadoTexto(DBGridAsigCurPl);
        // The key goes through ComillaAMedio before it is tested, so its result is what gets
        // accepted and typed. Digits and the half sign (0xBD) pass in both columns; a full stop
        // passes in SESIONES but is dropped in NHORAS.
        d->FijaFiltroTeclas([col](QChar c) {
            c = plat::ComillaAMedio(c);
            const bool vale = c.isDigit() || c == QChar(0xBD) || (col == 5 && c == QLatin1Char('.'));
            return vale ? c : QChar();
        });
        d->FijaLongitud(col == 4 ? 3 : 14);
        DBGridAsigCurPl->setItemDelegateForColumn(col, d);
    }
    SplitCursosPl->addWidget(DBGridAsigCurPl);
    DBGridNivCurPl = NuevaRejilla(m_, modelos_, SplitCursosPl, "DBGridNivCurPl", m_.TablaNivCurPl,
                                  {{"NIVCUR", 8, "Nivel/Curso", true, true},
                                   {"NIVEL", 5, "Nivel", true, true},
                                   {"CURSO", 5, "Curso", true, true}});
    // Rows are picked here, not typed: the level and course of the current row are changed in the
    // two edits above.
    DBGridNivCurPl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SplitCursosPl->addWidget(DBGridNivCurPl);
    PageControl->addTab(TabCursos, QStringLiteral("Cursos"));
}

// The grids' menu (insert and delete a line, also by their keys), their
// title clicks and row changes; the splitters keep the grid's width.
void TMarcoPlanti::CreaMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto* mInsertar = PopupMenu->addAction(plat::AQString("&Insertar l\xEDnea"));
    mInsertar->setObjectName(QStringLiteral("MInsertar"));
    mInsertar->setShortcut(QKeySequence(Qt::Key_Insert));
    // With this context the key works while the focus is inside one of the grids the action is
    // added to below, not all over the window.
    mInsertar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* mSuprimir = PopupMenu->addAction(plat::AQString("&Suprimir l\xEDnea"));
    mSuprimir->setObjectName(QStringLiteral("MSuprimirLinea"));
    mSuprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    mSuprimir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(mInsertar, &QAction::triggered, this, &TMarcoPlanti::MInsertarClick);
    connect(mSuprimir, &QAction::triggered, this, &TMarcoPlanti::MSuprimirLineaClick);
    // The list of levels and courses is left out on purpose of this loop: its rows are inserted
    // and deleted with the navigator, and it gets neither this menu nor the ordering by title.
    for (plat::RejillaTabla* r : {DBGridNomAsgPl, DBGridAsigCurPl}) {
        r->addAction(mInsertar);
        r->addAction(mSuprimir);
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(r, &QWidget::customContextMenuRequested, this,
                [this, r](const QPoint& p) { PopupMenu->exec(r->viewport()->mapToGlobal(p)); });
        connect(r->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, r](int columna) { DBGridPlTitleButtonClick(r, columna); });
        connect(r->Modelo(), &plat::ModeloTabla::filaActualCambiada, this, [this] { DBGridPlCellChanged(); });
    }
    // Lets eventFilter see the focus arrive, so that the level and course are checked before
    // subjects are typed.
    DBGridAsigCurPl->installEventFilter(this);
    // The grid keeps its width when the window grows.
    for (QSplitter* sp : {SplitNomAsgPl, SplitCursosPl}) {
        sp->setStretchFactor(0, 0);
        sp->setStretchFactor(1, 1);
    }
    // Their first Show event is when eventFilter applies the saved positions.
    SplitNomAsgPl->installEventFilter(this);
    SplitCursosPl->installEventFilter(this);
}

// The bar's controls, the level and course edits, and the tables' changes.
void TMarcoPlanti::Conecta()
{
    // The signal comes with each change of the text, typed or picked. The cargando_ test keeps the
    // changes made by ListaEnCombo from opening templates.
    connect(cbPlantillas, &QComboBox::editTextChanged, this, [this] {
        if (!cargando_) cbPlantillasChange();
    });
    connect(BCrearPlantilla, &QPushButton::clicked, this, &TMarcoPlanti::BCrearPlantillaClick);
    connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BColorAsig, &QPushButton::clicked, this, &TMarcoPlanti::BColorAsigClick);
    // textEdited is emitted for the user's typing but not for setText, so when MuestraNivCur fills
    // the boxes nothing is written back to the table.
    connect(EditNivel, &QLineEdit::textEdited, this, [this](const QString& t) { EditaNivCur("NIVEL", t); });
    connect(EditCurso, &QLineEdit::textEdited, this, [this](const QString& t) { EditaNivCur("CURSO", t); });
    // The order of these two entries is relied on: FormDestroy takes the first as the names
    // table's subscription and the other as the level table's.
    suscripciones_.push_back(
        m_.TablaNomAsgPl.Suscribe([this](plat::Tabla&, plat::Campo*) { DataSourceNomAsgPlDataChange(); }));
    suscripciones_.push_back(
        m_.TablaNivCurPl.Suscribe([this](plat::Tabla&, plat::Campo*) { DatSourceNivCurPlDataChange(); }));
}

TMarcoPlanti::~TMarcoPlanti()
{
    FormDestroy();
}

// The names page is already current here, so selecting it emits no signal and TabNomAsgEnter is
// called directly. TablaActualPl must be set before DataSourceNomAsgPlDataChange, which returns at
// once while another table is active.
void TMarcoPlanti::FormCreate()
{
    PageControl->setCurrentWidget(TabNomAsg);
    TablaActualPl = &m_.TablaNomAsgPl;
    // A splitter takes its position once it has its width (see eventFilter).
    posSplit_[0] = PosicionSplitPlantilla(PresentacionActual().PosSplitPlantilla1, 450);
    posSplit_[1] = PosicionSplitPlantilla(PresentacionActual().PosSplitPlantilla2, 540);
    // Cleared one by one in eventFilter, when each splitter is first shown.
    pendienteSplit_[0] = pendienteSplit_[1] = true;
    TraduceTextos();
    TabNomAsgEnter();
    DataSourceNomAsgPlDataChange();
    MuestraNivCur();
}

void TMarcoPlanti::FormDestroy()
{
    // A page never shown keeps the position it would have opened at.
    const QList<int> a = SplitNomAsgPl->sizes(), b = SplitCursosPl->sizes();
    PresentacionActual().PosSplitPlantilla1 = pendienteSplit_[0] || a.isEmpty() ? posSplit_[0] : a[0];
    PresentacionActual().PosSplitPlantilla2 = pendienteSplit_[1] || b.isEmpty() ? posSplit_[1] : b[0];
    // The subscriptions go before the template is closed, so that changes made by the closing do
    // not call back into a window that is being destroyed.
    for (size_t i = 0; i < suscripciones_.size(); ++i)
        (i == 0 ? m_.TablaNomAsgPl : m_.TablaNivCurPl).Desuscribe(suscripciones_[i]);
    suscripciones_.clear();
    // A row still typed that cannot be written now is told; nothing leaves
    // the window as it goes.
    plat::EjecutaOrden([&] { CierraPlantilla(m_); });
}

// Hands the step to OperacionTabla and returns its result. Callers read true as done: Abre then
// records the open template, while DBGridAsigCurPlEnter sends the focus back to the level box on
// false.
bool TMarcoPlanti::Seguro(const std::function<void()>& f)
{
    return OperacionTabla(f);
}

void TMarcoPlanti::ListaEnCombo(const std::string& elegida)
{
    // Filling an empty combo box selects its first item and changes the text, so the wanted name
    // is set last. The flag covers the whole refill.
    cargando_ = true;
    cbPlantillas->clear();
    for (const std::string& n : ListaPlantillas(dir_))
        cbPlantillas->addItem(plat::AQString(n));
    cbPlantillas->setEditText(plat::AQString(elegida));
    cargando_ = false;
}

// abierta_ names a template only after a successful opening: it is emptied first and stays empty
// if the name is empty or the opening fails.
void TMarcoPlanti::Abre(const std::string& nombre)
{
    abierta_.clear();
    // A bookmark names a row of the template that was open.
    marca_ = {};
    if (nombre.empty()) return;
    if (Seguro([&] { AbrePlantilla(m_, dir_, nombre); })) abierta_ = nombre;
    // The models are reloaded after a failed opening too, so the grids follow whatever state the
    // tables are in.
    for (auto& m : modelos_)
        m->Recarga();
    FiltraCursoPlantilla(m_);
    DataSourceNomAsgPlDataChange();
}

void TMarcoPlanti::cbPlantillasChange()
{
    const std::string texto = plat::DeQString(cbPlantillas->currentText());
    const std::string nombre = BuscaPlantilla(ListaPlantillas(dir_), texto);
    // A half-typed name usually matches no template. The one already open then stays open until
    // the text names another.
    if (nombre.empty()) return;
    Abre(nombre);
    // The setting is a fixed-size character array. It is zeroed first and at most its size less
    // one is copied, so it always ends in a null; a longer name would be cut.
    std::memset(PresentacionActual().NombrePlantilla, 0, sizeof PresentacionActual().NombrePlantilla);
    std::strncpy(PresentacionActual().NombrePlantilla, nombre.c_str(),
                 sizeof PresentacionActual().NombrePlantilla - 1);
    // Changing the page runs TabNomAsgEnter through CambioPagina. When the names page is already
    // current no signal comes, so it is called directly; either way the new template's names are
    // renumbered.
    if (PageControl->currentWidget() != TabNomAsg)
        PageControl->setCurrentWidget(TabNomAsg);
    else
        TabNomAsgEnter();
    MuestraNivCur();
}

void TMarcoPlanti::BCrearPlantillaClick()
{
    bool ok = false;
    const QString respuesta = QInputDialog::getText(this, plat::AQString(TraduceTexto("SNombre", "Nombre")),
                                                    QString(), QLineEdit::Normal, QString(), &ok);
    if (!ok || respuesta.isEmpty()) return;
    // The text is converted to the tables' encoding here and back again in the test below; a
    // character lost on the way makes the two differ and the name is refused.
    const std::string nombre = plat::DeQString(respuesta);
    // Only a plain folder name that the tables' encoding can hold becomes a template.
    if (plat::AQString(nombre) != respuesta || !NombrePlantillaValido(nombre)) {
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                             TraduceTexto("SNombrePlantilla",
                                          "Nombre de plantilla no v\xE1lido: no puede tener "
                                          "m\xE1s de 40 caracteres ni separadores de carpetas."));
        return;
    }
    if (std::string error; !CreaPlantilla(dir_, nombre, &error)) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, error);
        return;
    }
    // The name is taken back from the list, so the box shows it as listed. ListaEnCombo silences
    // the change signal, so the new template is opened by the explicit call after it.
    const std::string creada = BuscaPlantilla(ListaPlantillas(dir_), nombre);
    ListaEnCombo(creada);
    cbPlantillasChange();
}

void TMarcoPlanti::CambioPagina(int indice)
{
    TraduceTextos();
    if (PageControl->widget(indice) == TabCursos)
        TabCursosEnter();
    else
        TabNomAsgEnter();
}

void TMarcoPlanti::TabNomAsgEnter()
{
    TablaActualPl = &m_.TablaNomAsgPl;
    Renumera();
}

// The names table is renumbered first because the course grid takes its abbreviations and names
// from the names list. The course table is then made active and filtered to the current course
// before its own renumbering, which acts on TablaActualPl.
void TMarcoPlanti::TabCursosEnter()
{
    TablaActualPl = &m_.TablaNomAsgPl;
    Renumera();
    // Names just typed are on disk: the course grid's lookup sees them.
    TablaActualPl = &m_.TablaAsigCurPl;
    FiltraCursoPlantilla(m_);
    Renumera();
}

// Does nothing when no table is active or the active one is closed, as when no template could be
// opened. Failures stay inside Seguro and its result is not used.
void TMarcoPlanti::Renumera()
{
    if (!TablaActualPl || !TablaActualPl->Activa()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Seguro([&] { RenumeraPlantilla(m_, *TablaActualPl); });
    // Qt stacks override cursors, so the one set above needs exactly one restore; it is reached
    // also when Seguro returns false.
    QApplication::restoreOverrideCursor();
}

void TMarcoPlanti::DBGridPlTitleButtonClick(plat::RejillaTabla* rejilla, int columna)
{
    const plat::ColumnaRejilla* c = rejilla->Modelo()->Columna(columna);
    // Titles that order nothing: the line number, and the course grid's NOMBRE, which the model
    // looks up in the names list.
    if (!c || c->campo == "N" || (c->campo == "NOMBRE" && rejilla == DBGridAsigCurPl)) return;
    plat::Tabla& t = rejilla->Modelo()->TablaBase();
    TablaActualPl = &t;
    CampoOrdenPl = NombreComponente(m_, &t) + c->campo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Seguro([&] { OrdenaPlantilla(m_, t, c->campo); });
    QApplication::restoreOverrideCursor();
    // The red title is decided while the header paints, so both headers are repainted: the title
    // that was red before may be in the other grid.
    for (plat::RejillaTabla* r : {DBGridNomAsgPl, DBGridAsigCurPl})
        r->horizontalHeader()->viewport()->update();
}

// Keeps NNuevo equal to the N of the active table's current row. With no rows it is left alone,
// and MInsertarClick sets it to 1 in that case.
void TMarcoPlanti::DBGridPlCellChanged()
{
    if (!TablaActualPl || !TablaActualPl->Activa() || TablaActualPl->FilasVisibles() == 0) return;
    m_.NNuevo = TablaActualPl->CampoPorNombre("N").ComoEntero();
}

// Subjects need a course to belong to. The focus is sent back to the first empty box, level before
// course: with a level typed and no course it lands on EditCurso and nothing is stored.
void TMarcoPlanti::DBGridAsigCurPlEnter()
{
    if (EditNivel->text().isEmpty()) {
        EditNivel->setFocus();
        return;
    }
    if (EditCurso->text().isEmpty()) {
        EditCurso->setFocus();
        return;
    }
    plat::Tabla& t = m_.TablaNivCurPl;
    // A level or course typed but not yet stored is published before its subjects are edited. If
    // that fails, the focus returns to EditNivel for correction.
    if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando && t.Modificado()) {
        if (!Seguro([&] { t.Publica(); })) EditNivel->setFocus();
    }
}

bool TMarcoPlanti::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGridAsigCurPl && evento->type() == QEvent::FocusIn) DBGridAsigCurPlEnter();
    if (evento->type() == QEvent::Show)
        for (int i = 0; i < 2; ++i) {
            QSplitter* sp = i == 0 ? SplitNomAsgPl : SplitCursosPl;
            if (objeto != sp || !pendienteSplit_[i]) continue;
            pendienteSplit_[i] = false;
            // The right side gets what is left after the handle: with a width of 1000, a handle of
            // 5 and a position of 450, the sizes are 450 and 545. In a width of 400 the rest would
            // be -55, so 1 is used instead.
            sp->setSizes({posSplit_[i], std::max(sp->width() - sp->handleWidth() - posSplit_[i], 1)});
        }
    return QDialog::eventFilter(objeto, evento);
}

void TMarcoPlanti::DataSourceNomAsgPlDataChange()
{
    plat::Tabla& t = m_.TablaNomAsgPl;
    if (TablaActualPl != &t) return;
    if (!t.Activa() || t.FilasVisibles() == 0) {
        // No subject, no colours: a blank sample rather than the last one seen.
        ShapeMuestra->Fija(ColorRgb(255, 255, 255), 0, 0);
        ShapeMuestraSolido->Fija(ColorRgb(255, 255, 255), 0, 0);
        return;
    }
    // The sample's present colours go in as starting values, and LeeColor works on them with the
    // record's texts.
    int32_t fondo = ShapeMuestra->Fondo(), letra = ShapeMuestra->Letra();
    LeeColor(t("COLORFONDO").ComoTexto(), fondo);
    LeeColor(t("COLORFUENT").ComoTexto(), letra);
    ShapeMuestra->Fija(fondo, t("ESTILOFOND").ComoEntero(), letra);
    // Drawn with style 0 whatever ESTILOFOND holds, so the second sample differs from the first in
    // its style alone.
    ShapeMuestraSolido->Fija(fondo, 0, letra);
}

void TMarcoPlanti::MuestraNivCur()
{
    plat::Tabla& t = m_.TablaNivCurPl;
    const bool hay = t.Activa() && t.FilasVisibles() > 0;
    for (auto [e, campo] : {std::pair{EditNivel, "NIVEL"}, std::pair{EditCurso, "CURSO"}}) {
        const QString texto = hay ? plat::AQString(t(campo).ComoTexto()) : QString();
        // The text is set only when it differs. Each key typed changes the table, whose notice
        // leads back here, and an unneeded setText would send the cursor to the end of the box in
        // the middle of the typing.
        if (e->text() != texto) e->setText(texto);
    }
    // A bookmarked row that was deleted can no longer be gone back to.
    NavIrMarca->setEnabled(t.Activa() && t.MarcadorValido(marca_));
}

void TMarcoPlanti::GuardaMarca()
{
    plat::Tabla& t = m_.TablaNivCurPl;
    // A row still being inserted cannot be marked, nor can anything in an empty table; the earlier
    // bookmark is kept in those cases.
    if (!t.Activa() || t.Estado() == plat::EstadoTabla::Insertando || t.Vacia()) return;
    Seguro([&] { marca_ = t.ObtenMarcador(); });
    MuestraNivCur();
}

void TMarcoPlanti::VuelveAMarca()
{
    plat::Tabla& t = m_.TablaNivCurPl;
    if (!t.Activa()) return;
    Seguro([&] {
        // Pending changes are dealt with before leaving the row, and the bookmark is tested after
        // that, against the table as it then stands.
        PublicaPendiente(t);
        if (t.MarcadorValido(marca_)) t.IrAMarcador(marca_);
    });
    MuestraNivCur();
}

void TMarcoPlanti::BuscaNivCur()
{
    plat::Tabla& t = m_.TablaNivCurPl;
    BuscaConDialogo(this, "wwSearchDialogNivCur", TraduceTexto("SCurso", "Curso"), t, m_.TablaNivCurPlList,
                    {{"NIVCUR", "Nivel/Curso"},
                     {"NIVEL", TraduceTexto("SNivel", "Nivel")},
                     {"CURSO", TraduceTexto("SCurso", "Curso")}});
    MuestraNivCur();
}

// Moving to another course filters the subjects to it, and the active table is then renumbered. If
// either table is closed, only the boxes are refreshed.
void TMarcoPlanti::DatSourceNivCurPlDataChange()
{
    MuestraNivCur();
    if (!m_.TablaNivCurPl.Activa() || !m_.TablaAsigCurPl.Activa()) return;
    FiltraCursoPlantilla(m_);
    Renumera();
}

void TMarcoPlanti::EditaNivCur(const char* campo, const QString& texto)
{
    plat::Tabla& t = m_.TablaNivCurPl;
    if (!t.Activa()) return;
    Seguro([&] {
        // The first key typed puts a row that was just being viewed into edit state; later keys
        // find it there. The row stays pending, and entering the course grid is one of the steps
        // that store it.
        if (t.Estado() == plat::EstadoTabla::Navegando) t.Edita();
        t(campo).FijaTexto(plat::DeQString(texto));
    });
}

void TMarcoPlanti::Navega(const std::function<void(plat::Tabla&)>& paso)
{
    plat::Tabla& t = m_.TablaNivCurPl;
    if (!t.Activa()) return;
    Seguro([&] { paso(t); });
    MuestraNivCur();
    // A new row starts with the level, so the cursor is placed where it is typed.
    if (t.Estado() == plat::EstadoTabla::Insertando) EditNivel->setFocus();
}

void TMarcoPlanti::BColorAsigClick()
{
    plat::Tabla* t = TablaActualPl;
    // The test for COLORFONDO limits the command to tables that hold colours, whichever one is
    // active.
    if (!t || !t->Activa() || t->FilasVisibles() == 0 || !t->BuscaCampo("COLORFONDO")) return;
    EditaColoresRegistro(this, *t, "SColorAsigHor", "Color de la asignatura en el horario",
                         [this](const ValoresColor& v) {
                             ShapeMuestra->Fija(v.ColorFondo, v.Estilo, v.ColorLetra);
                             ShapeMuestraSolido->Fija(v.ColorFondo, 0, v.ColorLetra);
                         });
}

void TMarcoPlanti::MInsertarClick()
{
    plat::Tabla* t = TablaActualPl;
    if (!t || !t->Activa()) return;
    Seguro([&] {
        if (t->FilasVisibles() > 0 && t->Estado() == plat::EstadoTabla::Navegando)
            m_.NNuevo = (*t)("N").ComoEntero();
        else if (t->FilasVisibles() == 0)
            m_.NNuevo = 1;
        t->Inserta();
    });
}

void TMarcoPlanti::MSuprimirLineaClick()
{
    plat::Tabla* t = TablaActualPl;
    if (!t || !t->Activa() || t->FilasVisibles() == 0) return;
    Seguro([&] {
        // As in the navigator, a row not yet stored is dropped by cancelling its insertion; a
        // stored one is deleted without asking here.
        if (t->Estado() == plat::EstadoTabla::Insertando)
            t->Cancela();
        else
            t->Borra();
    });
}

void TMarcoPlanti::TraduceTextos()
{
    struct Titulo
    {
        plat::RejillaTabla* rejilla;
        const char* clave;
        const char* defecto;
        const char* campo;
    };
    // Titles are matched by field name, so the order of the columns does not matter here. BLOQUE
    // has no entry and keeps the title given when its grid was built.
    const Titulo titulos[] = {
        {DBGridNomAsgPl, "SNum", "N\xBA", "N"},
        {DBGridNomAsgPl, "SAbrev", "Abrev", "ABREV"},
        {DBGridNomAsgPl, "SAbrevLarga", "Abrev.larga", "ABREV8"},
        {DBGridNomAsgPl, "SNombre", "Nombre", "NOMBRE"},
        {DBGridNomAsgPl, "SPond", "Pond.", "POND"},
        {DBGridAsigCurPl, "SNum", "N\xBA", "N"},
        {DBGridAsigCurPl, "SAsig", "Asig.", "ABREV"},
        {DBGridAsigCurPl, "SNombre", "Nombre", "NOMBRE"},
        {DBGridAsigCurPl, "SNHor", "N\xBA~Hor", "NHORAS"},
        {DBGridAsigCurPl, "SSesiones", "Sesiones", "SESIONES"},
    };
    for (const Titulo& t : titulos)
        t.rejilla->Modelo()->FijaTitulo(t.campo, TraduceTexto(t.clave, t.defecto));
    DBGridNivCurPl->setToolTip(plat::AQString(TraduceTexto("SCurso", "Curso")));
    DBGridAsigCurPl->setToolTip(
        plat::AQString(TraduceTexto("SListaNomAsig", "Lista de nombres de asignaturas")));
}

// Without a data module nothing is shown. The window lives on the stack, so `ejecuta`, when given,
// must have finished with it by the time it returns; otherwise the dialog runs its own loop.
void EjecutaConfigurarPlantillas(QWidget* owner, const std::function<void(QWidget*)>& traduce,
                                 const std::function<int(QDialog&)>& ejecuta)
{
    if (!DataMod) return;
    TMarcoPlanti ventana(*DataMod, plat::DirPrograma(), owner);
    if (traduce) traduce(&ventana);
    // Comes after `traduce`, so the grid titles and tool tips set here are the ones that remain.
    ventana.TraduceTextos();
    if (ejecuta)
        ejecuta(ventana);
    else
        ventana.exec();
}
