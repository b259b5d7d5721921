/*
 * Manages the report lists of a solution window: the unplaced and placed sessions and the inner
 * pages of "Otros informes". Crea gives each list a grid over a table of DataMod; showing a page
 * refills its table, and moving through a session list updates the session panel. Title clicks
 * change the index and row commands act on the session of the current row. The tables and the sort
 * order are shared between windows, so the order, the models and the window objects are kept at
 * file level, and a change of order or captions reaches all of them.
 */
#include "solution/ui/ListasSoluc.h"

#include "dataentry/ComandosDatos.h"
#include "dataentry/Modulo.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "platform/EjecutaOrden.h"
#include "platform/Win1252.h"
#include "platform/qt/ListaNoHecha.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "solution/Seleccion.h"
#include "solution/ui/LadoMarcoSoluc.h"
#include "solution/ui/MarcoSolucEdicion.h"
#include "solution/ui/ServiciosMarcoSoluc.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

// Component name followed by field name of the list ordered last by a title click, or empty. One
// value serves all lists and windows, so at most one list has its order marked.
std::string ordenListas;
// Non-owning: models and window objects enter these sets in their constructors and leave in their
// destructors, so the loops over them meet no dead pointer.
std::set<TModeloLista*> modelos;
std::set<ListasMarcoSoluc*> listas; // every solution window's

// The lists' own colours.
const QColor ColorCelda(219, 253, 248);
const QColor ColorTitulo(180, 222, 220);
const QColor ColorAlterno(254, 242, 197);

// Indexed by the numeric value of TListaSolucion, so it must follow the order of the enumerators.
const char* const NombresRejilla[NumListasSolucion] = {
    "DBGridSinColocar", "DBGridColocadas", "DBGridFijas",   "DBGridMarcadas", "DBGridReasig",
    "DBGridNoProhib",   "DBGridNoPref",    "DBGridNoAlter", "DBGridInfoProf", "DBGridProfDisp"};

// The inner pages of "Otros informes", in their order, and their lists.
struct PaginaOtros
{
    const char* pagina;
    const char* titulo;
    TListaSolucion lista;
};
const PaginaOtros PaginasOtros[] = {
    {"TabFijas", "Fijas", TListaSolucion::Fijas},
    {"TabMarcadas", "Marcadas", TListaSolucion::Marcadas},
    {"TabReasig", "Reasignadas", TListaSolucion::Libres},
    {"TabNoProhib", "No cumplen prohib.", TListaSolucion::NoProhib},
    {"TabNoPref", "No cumplen prefer.", TListaSolucion::NoPref},
    {"TabNoAlter", "No cumplen alter.", TListaSolucion::NoAlter},
    {"TabInfHorProf", "Info. prof", TListaSolucion::InfoProf},
    {"TabProfDisp", "Prof. disp", TListaSolucion::ProfDisp},
};

size_t Indice(TListaSolucion l)
{
    return static_cast<size_t>(l);
}

// The menus' items: name, caption, key, command, and whether the item edits
// the solution (enabled only while there is one, free of errors).
struct ItemLista
{
    const char* nombre;
    const char* texto;
    const char* atajo;
    void (ListasMarcoSoluc::*orden)();
    bool edita;
};
const ItemLista ItemsSinColocar[] = {
    {"MCopiar1", "&Copiar", "Ctrl+C", &ListasMarcoSoluc::MCopiar1Click, false},
    {"MEditar2", "&Editar", "Ctrl+E", &ListasMarcoSoluc::MEditar2Click, true},
    {"MPonerGenerar", "&Poner (Generar)", "Ctrl+G", &ListasMarcoSoluc::MPonerGenerarClick, true},
    {"MAsistentePonerGenerar", "&Asistente (Generar)", "Ctrl+A",
     &ListasMarcoSoluc::MAsistentePonerGenerarClick, false},
};
const ItemLista ItemsOtros[] = {
    {"MCopiar3", "&Copiar", "Ctrl+C", &ListasMarcoSoluc::MCopiar1Click, false},
    {"MEditar3", "&Editar", "Ctrl+E", &ListasMarcoSoluc::MEditar2Click, true},
    {"MMoverGenerar3", "&Mover (Generar)", "Ctrl+G", &ListasMarcoSoluc::MMoverGenerarClick, true},
    {"MAsistenteMoverGenerar3", "&Asistente (Generar)", "Ctrl+A",
     &ListasMarcoSoluc::MAsistenteMoverGenerarClick, false},
};

// The keys of a list menu act while its grid has the focus, before any other
// action of the window or the main menu on the same key.
class TeclasLista : public QObject
{
  public:
    TeclasLista(QMenu* menu, std::function<void()> prepara, QObject* padre)
        : QObject(padre), menu_(menu), prepara_(std::move(prepara))
    {
    }

  protected:
    // Qt first offers a key as ShortcutOverride; accepting it stops the window's shortcuts from
    // taking it, and the key then arrives as an ordinary KeyPress, where the command runs. Keys
    // not in the menu pass on untouched. A disabled item still consumes its key, so the same key
    // does not start some other action.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence tecla(k->keyCombination());
        for (QAction* a : menu_->actions()) {
            if (a->property("Atajo").value<QKeySequence>() != tecla) continue;
            e->accept();
            if (e->type() == QEvent::KeyPress) {
                // The menu may not have been opened since the solution changed, so its enabled
                // state is brought up to date before it is tested.
                prepara_();
                if (a->isEnabled()) a->trigger();
            }
            return true;
        }
        return QObject::eventFilter(o, e);
    }

  private:
    QMenu* menu_;
    std::function<void()> prepara_;
};

QMenu* CreaMenuLista(ListasMarcoSoluc* l, QWidget* w, const char* nombre, const ItemLista* items, size_t n)
{
    auto* m = new QMenu(w);
    m->setObjectName(QString::fromLatin1(nombre));
    for (size_t i = 0; i < n; ++i) {
        QAction* a = m->addAction(plat::AQString(items[i].texto));
        a->setObjectName(QString::fromLatin1(items[i].nombre));
        // Kept as a property, not as the action's shortcut: both menus use the same four keys, and
        // real shortcuts would compete with each other and with the main menu. TeclasLista and
        // MuestraAtajos read it back.
        a->setProperty("Atajo", QKeySequence(QString::fromLatin1(items[i].atajo)));
        a->setData(items[i].edita);
        QObject::connect(a, &QAction::triggered, l, [l, orden = items[i].orden] {
            plat::EjecutaOrden([&] { (l->*orden)(); }, IdiomaActual().TituloAtencion);
        });
    }
    return m;
}

// The key of each item beside its caption (after any translation of it).
void MuestraAtajos(QMenu* m)
{
    for (QAction* a : m->actions()) {
        QString t = a->text();
        // Drops what an earlier call added, so repeated openings do not pile keys up: "&Copiar"
        // plus a tab and the key is cut back to "&Copiar" first. QMenu sets the text after the tab
        // in its shortcut column.
        if (t.indexOf(QLatin1Char('\t')) >= 0) t.truncate(t.indexOf(QLatin1Char('\t')));
        a->setText(t + QLatin1Char('\t') +
                   a->property("Atajo").value<QKeySequence>().toString(QKeySequence::NativeText));
    }
}

void HabilitaMenu(QMenu* m)
{
    MuestraAtajos(m);
    // Items whose data is true need a solution with no errors: HaySolucion 1 with HayErrores 0
    // enables them, HayErrores 2 disables them. The other items are left as they are.
    const bool si = Escuela().HaySolucion != 0 && Escuela().HayErrores == 0;
    for (QAction* a : m->actions())
        if (a->data().toBool()) a->setEnabled(si);
}

// Ties the wait cursor to a scope, so an exception thrown during a fill restores it before any
// handler runs.
class CursorOcupado
{
  public:
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};

void RefrescaTitulos()
{
    for (TModeloLista* m : modelos)
        if (m->columnCount() > 0) emit m->headerDataChanged(Qt::Horizontal, 0, m->columnCount() - 1);
}

// The widths in characters leave some titles and cells wider than their
// column ("Sesiones" in five characters, "Miercoles (11.0)"): a column is at
// least as wide as its title, every line of it, and as its widest cell the
// view measures.
void AnchoDeTitulos(plat::RejillaTabla* r)
{
    if (!r) return;
    QHeaderView* h = r->horizontalHeader();
    // Only widens, starting from the present width, so callers set the normal widths first. The
    // cast is needed because QTableView makes sizeHintForColumn protected while its base class
    // keeps it public.
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c))
            r->setColumnWidth(c, std::max({r->columnWidth(c), h->sectionSizeHint(c),
                                           static_cast<QAbstractItemView*>(r)->sizeHintForColumn(c)}));
}

} // namespace

void OcultaPanelesLaterales(const ServiciosMarcoSoluc& servicios)
{
    if (!servicios.OcultaPanel) return;
    for (PanelAcoplado p : TodosLosPanelesAcoplados)
        servicios.OcultaPanel(p);
}

// ---- the grids' model ----

const std::string& OrdenListas()
{
    return ordenListas;
}

void FijaOrdenListas(const std::string& orden)
{
    ordenListas = orden;
    // Titles are redrawn in the models of all windows, because the red title depends on the shared
    // order and not on the model clicked.
    RefrescaTitulos();
}

TModeloLista::TModeloLista(TListaSolucion lista, plat::Tabla& tabla,
                           std::vector<plat::ColumnaRejilla> columnas, QObject* padre)
    : plat::ModeloTabla(tabla, std::move(columnas), padre), lista_(lista)
{
    FijaSoloLectura(true);
    modelos.insert(this);
}

TModeloLista::~TModeloLista()
{
    modelos.erase(this);
}

QVariant TModeloLista::data(const QModelIndex& indice, int rol) const
{
    if (rol == Qt::BackgroundRole && indice.isValid())
        return QBrush(indice.row() % 2 ? ColorAlterno : ColorCelda);
    return plat::ModeloTabla::data(indice, rol);
}

QVariant TModeloLista::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal) {
        if (rol == Qt::BackgroundRole) return QBrush(ColorTitulo);
        if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (rol == Qt::ForegroundRole) {
            const plat::ColumnaRejilla* c = Columna(seccion);
            // Red marks the ordering column: the list's component plus the column's field must
            // equal the stored order, ignoring ASCII case. The component keeps a field such as
            // "PROF", present in several lists, from turning red in all of them.
            const bool roja = c && !ordenListas.empty() &&
                              plat::MayusculasAscii(ComponenteDeLista(lista_) + c->campo) ==
                                  plat::MayusculasAscii(ordenListas);
            return QBrush(roja ? QColor(Qt::red) : QColor(Qt::black));
        }
    }
    return plat::ModeloTabla::headerData(seccion, orientacion, rol);
}

std::vector<plat::ColumnaRejilla> ColumnasLista(TListaSolucion l)
{
    std::vector<plat::ColumnaRejilla> v;
    auto pon = [&](const char* campo, int ancho) { v.push_back({campo, ancho, "", true, true}); };
    if (l == TListaSolucion::InfoProf) {
        const char* campos[] = {"NUM",    "PROF",     "NOMPROF",  "PUESTAS", "SINPONER",
                                "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"};
        const int anchos[] = {5, 6, 40, 8, 9, 8, 13, 10, 14};
        for (size_t k = 0; k < std::size(campos); ++k)
            pon(campos[k], anchos[k]);
        return v;
    }
    if (l == TListaSolucion::ProfDisp) {
        pon("NUM", 4);
        pon("PROF", 6);
        pon("NOMPROF", 29);
        // One column for each day and hour, day by day. Hours 0 to 8 get width 2 and later ones 3,
        // with one less on day 3: day 0, hour 9 gives 3, while day 3, hour 0 gives 1.
        for (int d = 0; d < DiasProfDisp; ++d)
            for (int h = 0; h < HorasProfDisp; ++h)
                v.push_back({CampoDiaHora(d, h), (h < 9 ? 2 : 3) - (d == 3 ? 1 : 0), "", true, true});
        return v;
    }
    // The three width tables run parallel to these names, 14 entries each; a new field needs a
    // width in all three at the same position.
    const char* campos[] = {"NUM",   "ASIG",   "PROF", "PROFR", "GRUP",    "GRUPR",    "AULA",
                            "AULAR", "SESION", "TIPO", "CON",   "CONFLEX", "NIVELCON", "DIAHORA"};
    static const int sinColocar[] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 5, 5, 3, 15};
    static const int colocadas[] = {6, 4, 4, 6, 5, 6, 4, 6, 6, 4, 3, 8, 9, 15};
    static const int otras[] = {5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 15};
    const int* anchos = l == TListaSolucion::SinColocar  ? sinColocar
                        : l == TListaSolucion::Colocadas ? colocadas
                                                         : otras;
    for (size_t k = 0; k < std::size(campos); ++k)
        pon(campos[k], anchos[k]);
    return v;
}

// ---- the window's pages ----

ListasMarcoSoluc::ListasMarcoSoluc(LadoMarcoSoluc& marco, EdicionMarcoSoluc& edicion)
    : marco_(marco), edicion_(edicion)
{
    listas.insert(this);
}

ListasMarcoSoluc::~ListasMarcoSoluc()
{
    listas.erase(this);
}

// Must run before the page queries and row commands, which use the tab pointers stored here. The
// menus are made first because each grid is tied to one of them as it is created.
void ListasMarcoSoluc::Crea(QTabWidget* paginas, QWidget* sinColocar, QWidget* colocadas, QWidget* tabOtros,
                            QTabWidget* otros)
{
    paginas_ = paginas;
    tabSinColocar_ = sinColocar;
    tabColocadas_ = colocadas;
    tabOtros_ = tabOtros;
    pageControlOtros_ = otros;
    QWidget* ventana = marco_.Ventana();
    PopupMenuSinColocar =
        CreaMenuLista(this, ventana, "PopupMenuSinColocar", ItemsSinColocar, std::size(ItemsSinColocar));
    PopupMenuOtrosInformes =
        CreaMenuLista(this, ventana, "PopupMenuOtrosInformes", ItemsOtros, std::size(ItemsOtros));
    connect(PopupMenuSinColocar, &QMenu::aboutToShow, this, &ListasMarcoSoluc::PopupMenuSinColocarPopup);
    connect(PopupMenuOtrosInformes, &QMenu::aboutToShow, this,
            &ListasMarcoSoluc::PopupMenuOtrosInformesPopup);

    auto crea = [this](QWidget* pagina, TListaSolucion l) {
        // Without a data module or a table the page stays bare and its entries are not set, which
        // is why the loops over grids and models test for null.
        plat::Tabla* t = DataMod ? TablaDeLista(*DataMod, l) : nullptr;
        if (!pagina || !t) return;
        auto* r = new plat::RejillaTabla(pagina);
        r->setObjectName(QString::fromLatin1(NombresRejilla[Indice(l)]));
        // The grid is the model's parent, so destroying the grid also takes the model out of the
        // shared set.
        auto* m = new TModeloLista(l, *t, ColumnasLista(l), r);
        r->FijaModelo(m);
        r->setSelectionBehavior(QAbstractItemView::SelectRows);
        r->setEditTriggers(QAbstractItemView::NoEditTriggers);
        r->setWordWrap(true);
        r->horizontalHeader()->setSectionsClickable(true);
        // Where the grid stands when the list could not be made.
        QLabel* aviso = plat::CreaAvisoLista(pagina);
        auto* l2 = new QVBoxLayout(pagina);
        l2->setContentsMargins(0, 0, 0, 0);
        l2->addWidget(aviso);
        l2->addWidget(r);
        avisosListas_[Indice(l)] = aviso;
        rejillasListas_[Indice(l)] = r;
        modelosListas_[Indice(l)] = m;
        // After the grid's own widths of a refill.
        connect(m, &QAbstractItemModel::modelReset, r, [r] { AnchoDeTitulos(r); });
        connect(r->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, l, m](int seccion) {
            // An index that cannot be read (its table kept by another
            // program) leaves the order as it was, and says why.
            if (const plat::ColumnaRejilla* c = m->Columna(seccion))
                plat::EjecutaOrden([&] { DBGridSinColocarTitleButtonClick(l, c->campo); },
                                   IdiomaActual().TituloAtencion);
        });
        QMenu* menu = l == TListaSolucion::SinColocar ? PopupMenuSinColocar : PopupMenuOtrosInformes;
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(r, &QWidget::customContextMenuRequested, this,
                [r, menu](const QPoint& p) { menu->popup(r->viewport()->mapToGlobal(p)); });
        r->installEventFilter(new TeclasLista(
            menu,
            [this, l] {
                if (l == TListaSolucion::SinColocar)
                    PopupMenuSinColocarPopup();
                else
                    PopupMenuOtrosInformesPopup();
            },
            r));
        // The teacher reports have no session in their rows, so double click, focus and row
        // changes are connected for session lists only.
        if (!EsListaSesiones(l)) return;
        connect(r, &QAbstractItemView::doubleClicked, this,
                [this] { plat::EjecutaOrden([this] { MEditar2Click(); }, IdiomaActual().TituloAtencion); });
        connect(r, &plat::RejillaTabla::recibeFoco, this, [this] { SesionDeInforme(); });
        // A row can also move in a grid that is not on view, for instance while its table is
        // refilled; only the list shown may change the session panel.
        connect(m, &plat::ModeloTabla::filaActualCambiada, this, [this, l] {
            if (ListaMostrada() == l) SesionDeInforme();
        });
    };
    crea(tabSinColocar_, TListaSolucion::SinColocar);
    crea(tabColocadas_, TListaSolucion::Colocadas);
    static_assert(std::size(PaginasOtros) == NumPaginasOtros);
    for (size_t k = 0; k < NumPaginasOtros; ++k) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(PaginasOtros[k].pagina));
        pageControlOtros_->addTab(w, plat::AQString(PaginasOtros[k].titulo));
        paginasOtros_[k] = w;
        crea(w, PaginasOtros[k].lista);
    }
    // Connected once the pages exist, so adding them fills nothing; a list is filled when its page
    // comes up. Both tab controls lead to the same slot because either can change the list shown.
    connect(paginas_, &QTabWidget::currentChanged, this, [this] { PaginaListaMostrada(); });
    connect(pageControlOtros_, &QTabWidget::currentChanged, this, [this] { PaginaListaMostrada(); });
    AplicaFuenteListas();
    TraduceTextos();
}

TListaSolucion ListasMarcoSoluc::ListaMostrada() const
{
    QWidget* w = paginas_->currentWidget();
    if (w == tabSinColocar_) return TListaSolucion::SinColocar;
    if (w == tabColocadas_) return TListaSolucion::Colocadas;
    // "Otros informes" needs a second look at its inner tabs; any other outer page, such as a
    // timetable view, gives Ninguna.
    if (w != tabOtros_ || !pageControlOtros_->currentWidget()) return TListaSolucion::Ninguna;
    for (size_t k = 0; k < NumPaginasOtros; ++k)
        if (pageControlOtros_->currentWidget() == paginasOtros_[k]) return PaginasOtros[k].lista;
    return TListaSolucion::Ninguna;
}

const char* ListasMarcoSoluc::NombrePaginaOtros() const
{
    const QWidget* w = pageControlOtros_ ? pageControlOtros_->currentWidget() : nullptr;
    for (size_t k = 0; k < NumPaginasOtros; ++k)
        if (w && w == paginasOtros_[k]) return PaginasOtros[k].pagina;
    return "";
}

plat::RejillaTabla* ListasMarcoSoluc::RejillaLista(TListaSolucion l) const
{
    // Ninguna has no place in the array and is answered before indexing.
    return l == TListaSolucion::Ninguna ? nullptr : rejillasListas_[Indice(l)];
}

void ListasMarcoSoluc::PaginaListaMostrada()
{
    switch (ListaMostrada()) {
    case TListaSolucion::SinColocar:
        TabSinColocarShow();
        break;
    case TListaSolucion::Colocadas:
        TabColocadasShow();
        break;
    case TListaSolucion::Fijas:
        TabFijasShow();
        break;
    case TListaSolucion::Marcadas:
        TabMarcadasShow();
        break;
    case TListaSolucion::Libres:
        TabLibresShow();
        break;
    case TListaSolucion::NoProhib:
        TabNoProhibShow();
        break;
    case TListaSolucion::NoPref:
        TabNoPreferShow();
        break;
    case TListaSolucion::NoAlter:
        TabNoAlterShow();
        break;
    case TListaSolucion::InfoProf:
        TabInfHorProfShow();
        break;
    case TListaSolucion::ProfDisp:
        TabProfDispShow();
        break;
    default:
        break;
    }
}

void ListasMarcoSoluc::TabSinColocarShow()
{
    RellenaListaMostrada(TListaSolucion::SinColocar);
}
void ListasMarcoSoluc::TabColocadasShow()
{
    RellenaListaMostrada(TListaSolucion::Colocadas);
}
void ListasMarcoSoluc::TabFijasShow()
{
    RellenaListaMostrada(TListaSolucion::Fijas);
}
void ListasMarcoSoluc::TabMarcadasShow()
{
    RellenaListaMostrada(TListaSolucion::Marcadas);
}
void ListasMarcoSoluc::TabLibresShow()
{
    RellenaListaMostrada(TListaSolucion::Libres);
}
void ListasMarcoSoluc::TabNoProhibShow()
{
    RellenaListaMostrada(TListaSolucion::NoProhib);
}
void ListasMarcoSoluc::TabNoPreferShow()
{
    RellenaListaMostrada(TListaSolucion::NoPref);
}
void ListasMarcoSoluc::TabNoAlterShow()
{
    RellenaListaMostrada(TListaSolucion::NoAlter);
}
void ListasMarcoSoluc::TabInfHorProfShow()
{
    RellenaListaMostrada(TListaSolucion::InfoProf);
}
void ListasMarcoSoluc::TabProfDispShow()
{
    RellenaListaMostrada(TListaSolucion::ProfDisp);
}

// Refills the table each time its page is shown, so the rows follow the present solution. The fill
// runs inside EjecutaOrden; when it fails, the page shows the reason and the method stops, leaving
// order, captions and panel alone. On success the grid is shown again, then the order mark is
// cleared, the captions and widths are renewed, and the panel takes the current row's session.
void ListasMarcoSoluc::RellenaListaMostrada(TListaSolucion l)
{
    if (!EsListaSesiones(l)) OcultaPanelesLaterales(marco_.Servicios());
    // Set before the fill, since RepintaListaActual finds its grid by this name.
    listaActual_ = NombreLista(l);
    // A list that cannot be made (its table kept by another program, a disk
    // that fails) is never shown as it stands, part of a list or an old one
    // that would pass for the whole: its page says why instead, and so does
    // the box.
    const bool hecha = plat::EjecutaOrden(
        [&] {
            CursorOcupado cursor;
            if (DataMod) RellenaLista(*DataMod, l);
        },
        IdiomaActual().TituloAtencion, [&](const std::string& porQue) { MuestraLista(l, porQue); });
    if (!hecha) return;
    MuestraLista(l, {});
    // The fill puts the table back in the order of its numbers: no title of
    // it stands for the order any more.
    const std::string componente = plat::MayusculasAscii(ComponenteDeLista(l));
    // Only the start is compared: the stored order is component plus field, and any field of this
    // list counts. An order that belongs to another list is kept, since its table was not
    // refilled.
    if (plat::MayusculasAscii(ordenListas).compare(0, componente.size(), componente) == 0)
        FijaOrdenListas({});
    TraduceTextos();
    if (EsListaSesiones(l)) SesionDeInforme();
}

void ListasMarcoSoluc::MuestraLista(TListaSolucion l, const std::string& porQue)
{
    if (l == TListaSolucion::Ninguna) return;
    QLabel* aviso = avisosListas_[Indice(l)];
    plat::RejillaTabla* r = rejillasListas_[Indice(l)];
    if (!aviso || !r) return;
    // An empty reason means the list was made and brings back the grid; otherwise the notice takes
    // its place with the text built from the reason.
    plat::MuestraListaOAviso(r, *aviso, porQue.empty() ? std::string() : TextoListaNoHecha(porQue));
}

// ---- captions, columns, font ----

void ListasMarcoSoluc::TraduceTextos()
{
    // Goes through all windows, not just this one, because the captions and the visible fields
    // come from settings they share.
    for (ListasMarcoSoluc* w : listas)
        for (size_t i = 0; i < NumListasSolucion; ++i) {
            TModeloLista* m = w->modelosListas_[i];
            if (!m) continue;
            std::vector<plat::ColumnaRejilla> columnas = m->Columnas();
            bool visibles = false;
            for (plat::ColumnaRejilla& c : columnas) {
                const bool v = CampoListaVisible(m->Lista(), c.campo);
                // Turns true as soon as one column's visibility differs from what the model has.
                // Only then is the whole column set replaced; otherwise the titles alone are
                // updated.
                visibles = visibles || v != c.visible;
                c.visible = v;
                c.titulo = TituloCampoLista(c.campo);
            }
            if (visibles) {
                m->FijaColumnas(std::move(columnas));
            } else {
                for (const plat::ColumnaRejilla& c : columnas)
                    m->FijaTitulo(c.campo, c.titulo);
            }
            // AjustaAnchos has to come first: AnchoDeTitulos only widens what it finds, so the
            // reverse order would lose its result.
            w->rejillasListas_[i]->AjustaAnchos();
            AnchoDeTitulos(w->rejillasListas_[i]);
        }
}

void ListasMarcoSoluc::AplicaFuenteListas()
{
    const QFont f(plat::AQString(PresentacionActual().FuenteInterfaz.Nombre),
                  PresentacionActual().FuenteInterfaz.Tamano);
    for (size_t i = 0; i < NumListasSolucion; ++i) {
        plat::RejillaTabla* r = rejillasListas_[i];
        // Only session lists follow the interface font; the teacher reports keep theirs. Row
        // height is the font's height plus 6, so a height of 16 gives rows of 22.
        if (!r || !EsListaSesiones(static_cast<TListaSolucion>(i))) continue;
        r->setFont(f);
        r->horizontalHeader()->setFont(f);
        r->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
        r->AjustaAnchos();
        AnchoDeTitulos(r);
    }
}

// ---- title clicks ----

void ListasMarcoSoluc::DBGridSinColocarTitleButtonClick(TListaSolucion l, const std::string& campo)
{
    if (l == TListaSolucion::Ninguna || !DataMod) return;
    if (l == TListaSolucion::ProfDisp && CampoProfDispSinOrden(campo)) return;
    plat::Tabla* t = TablaDeLista(*DataMod, l);
    if (!t || !t->Activa()) return;
    const std::vector<std::string> tags = t->NombresIndices();
    // A title orders the list only if the table has an index named like its field, ignoring ASCII
    // case. Clicking any other title changes nothing.
    if (std::none_of(tags.begin(), tags.end(), [&](const std::string& n) {
            return plat::MayusculasAscii(n) == plat::MayusculasAscii(campo);
        }))
        return;
    // The index is set before the mark: if it throws, the red title still names the order in
    // force.
    t->FijaIndice(campo);
    FijaOrdenListas(std::string(ComponenteDeLista(l)) + campo);
}

// ---- row commands ----

int ListasMarcoSoluc::SesionDeFila() const
{
    // Gives -1 when the page is not a session list, the table is closed or empty, or no row is
    // current, so the row commands have one value to test.
    const TListaSolucion l = ListaMostrada();
    if (!EsListaSesiones(l) || !DataMod) return -1;
    plat::Tabla* t = TablaDeLista(*DataMod, l);
    if (!t || !t->Activa() || t->NumRegistros() == 0) return -1;
    const plat::Campo* c = t->BuscaCampo("POSICION");
    const int fila = t->FilaVisibleActual();
    if (!c || fila < 0) return -1;
    // The row was written from an earlier state of the solution: its number
    // is trusted only while it still names a session heading its block.
    return SesionDePosicion(std::atoi(t->TextoEnFila(fila, c->Indice()).c_str()));
}

void ListasMarcoSoluc::SesionDeInforme()
{
    // A list row is no teacher, group or room of its own: the panel's
    // summary empties.
    const ServiciosMarcoSoluc& servicios = marco_.Servicios();
    if (servicios.MuestraResumen) servicios.MuestraResumen(QString());
    const int s = SesionDeFila();
    // With no valid session the summary is still emptied, but the panel keeps what it showed.
    if (s >= 0) marco_.MuestraPanelSesion(s, -1);
}

void ListasMarcoSoluc::RepintaListaActual()
{
    if (plat::RejillaTabla* r = RejillaLista(ListaDeNombre(listaActual_))) r->viewport()->update();
}

void ListasMarcoSoluc::MEditar2Click()
{
    const int s = SesionDeFila();
    const ServiciosMarcoSoluc& servicios = marco_.Servicios();
    if (s < 0 || !servicios.EditaSesion) return;
    // A session and a free text are not edited at once: choosing one sets the other to -1. This is
    // done before the editor opens so that it finds the selection in place.
    SeleccionEdicion().SesionEditada = s;
    SeleccionEdicion().TextoLibreEditado = -1;
    servicios.EditaSesion(marco_.Ventana(), marco_.TipoEntidades(), marco_.Entidad(), 0, 0);
    // Reads the row again after the edit, so what is shown is the session the row names now. If it
    // no longer names one, MCopiar1Click returns early, and the repaint below still runs.
    MCopiar1Click();
    RepintaListaActual();
}

void ListasMarcoSoluc::MCopiar1Click()
{
    const int s = SesionDeFila();
    if (s < 0) return;
    SeleccionEdicion().SesionEditada = s;
    SeleccionEdicion().TextoLibreEditado = -1;
    MuestraSesionEditada(s);
    RepintaListaActual();
}

void ListasMarcoSoluc::MPonerGenerarClick()
{
    // The command places an unplaced session, so it does nothing on other pages. The session goes
    // on to the window's editing object, which runs the generation.
    if (paginas_->currentWidget() != tabSinColocar_) return;
    const int s = SesionDeFila();
    if (s < 0) return;
    edicion_.GeneraConEditada(s, TModoGeneracion::PonerEditada);
}

void ListasMarcoSoluc::MAsistentePonerGenerarClick()
{
    const ServiciosMarcoSoluc& servicios = marco_.Servicios();
    if (servicios.AsistenteGenerar) servicios.AsistenteGenerar(2);
}

void ListasMarcoSoluc::MMoverGenerarClick()
{
    edicion_.MMoverGenerarClick();
}

void ListasMarcoSoluc::MAsistenteMoverGenerarClick()
{
    edicion_.MAsistenteMoverGenerarClick();
}

void ListasMarcoSoluc::PopupMenuSinColocarPopup()
{
    // Runs both when the menu is about to open and, through TeclasLista, before one of its keys
    // acts, so mouse and keyboard obey the same enabled state.
    HabilitaMenu(PopupMenuSinColocar);
}

void ListasMarcoSoluc::PopupMenuOtrosInformesPopup()
{
    HabilitaMenu(PopupMenuOtrosInformes);
}
