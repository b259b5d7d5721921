#include "platform/qt/RejillaTabla.h"

#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/DelegadosTabla.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace plat {

// A grid's header measures each text its sections show once: the view asks
// for the header's size after every change of rows and of the current row,
// and the header then measures up to 200 sections, laying out their texts
// again (the same titles, the same row mark) each time.
class RejillaTabla::Cabecera : public QHeaderView
{
  public:
    Cabecera(Qt::Orientation orientacion, QWidget* padre) : QHeaderView(orientacion, padre)
    {
        // As the view's own headers.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

  protected:
    QSize sectionSizeFromContents(int seccion) const override
    {
        const QAbstractItemModel* m = model();
        // What else sizes a section (a size, font or icon of its own, the
        // sort mark) is measured every time.
        if (!m || isSortIndicatorShown()) return QHeaderView::sectionSizeFromContents(seccion);
        for (int rol : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole})
            if (m->headerData(seccion, orientation(), rol).isValid())
                return QHeaderView::sectionSizeFromContents(seccion);
        const QString texto = m->headerData(seccion, orientation(), Qt::DisplayRole).toString();
        const auto medida = medidas_.constFind(texto);
        if (medida != medidas_.cend()) return *medida;
        return *medidas_.insert(texto, QHeaderView::sectionSizeFromContents(seccion));
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) medidas_.clear();
        QHeaderView::changeEvent(e);
    }

  private:
    mutable QHash<QString, QSize> medidas_;
};

// A header with common titles: the sections under one get their own title in
// the lines below it, and the common title is painted across them.
class RejillaTabla::CabeceraComun : public Cabecera
{
  public:
    struct Titulo
    {
        std::string desde, hasta;
        QString texto;
    };
    CabeceraComun(RejillaTabla* rejilla) : Cabecera(Qt::Horizontal, rejilla), rejilla_(rejilla) {}
    // One more common title, over the sections of fields `desde` to `hasta`.
    void AnadeTitulo(Titulo t) { titulos_.push_back(std::move(t)); }

    int AltoLinea() const { return fontMetrics().height() + 4; }

  protected:
    void paintSection(QPainter* p, const QRect& r, int seccion) const override
    {
        QHeaderView::paintSection(p, Rango(seccion) ? r.adjusted(0, AltoLinea(), 0, 0) : r, seccion);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QHeaderView::paintEvent(e);
        QPainter p(viewport());
        for (const Titulo& t : titulos_) {
            int x0 = -1, x1 = -1;
            for (int s = 0; s < count(); ++s)
                if (!isSectionHidden(s) && Dentro(s, t)) {
                    const int x = sectionViewportPosition(s);
                    if (x0 < 0) x0 = x;
                    x1 = x + sectionSize(s);
                }
            if (x0 < 0) continue;
            const QRect r(x0, 0, x1 - x0, AltoLinea());
            p.fillRect(r, QColor(181, 211, 221));
            p.setPen(Qt::gray);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            // Centred over the part in sight; from its left edge when longer.
            const QRect visible = r.intersected(viewport()->rect()).adjusted(3, 0, -3, 0);
            const bool cabe = fontMetrics().horizontalAdvance(t.texto) <= visible.width();
            p.drawText(visible, (cabe ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, t.texto);
        }
    }

  private:
    bool Dentro(int seccion, const Titulo& t) const
    {
        ModeloTabla* m = rejilla_->Modelo();
        if (!m) return false;
        const int a = m->ColumnaDeCampo(t.desde), b = m->ColumnaDeCampo(t.hasta);
        const int desde = a >= 0 ? a : 0, hasta = b >= 0 ? b : m->columnCount() - 1;
        return a >= 0 || b >= 0 ? seccion >= desde && seccion <= hasta : false;
    }
    bool Rango(int seccion) const
    {
        for (const Titulo& t : titulos_)
            if (Dentro(seccion, t)) return true;
        return false;
    }
    RejillaTabla* rejilla_;
    std::vector<Titulo> titulos_;
};

// Hears the presses of the mouse anywhere in the program for its grid, from
// the moment a cell opens its editor until the editor closes.
class RejillaTabla::VigiaClics : public QObject
{
  public:
    explicit VigiaClics(RejillaTabla* rejilla) : QObject(rejilla), rejilla_(rejilla) {}

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress && objeto->isWidgetType())
            rejilla_->PulsacionDuranteEdicion(static_cast<QWidget*>(objeto));
        return false;
    }

  private:
    RejillaTabla* rejilla_;
};

RejillaTabla::RejillaTabla(QWidget* padre) : QTableView(padre), vigia_(new VigiaClics(this))
{
    setVerticalHeader(new Cabecera(Qt::Vertical, this));
    setHorizontalHeader(new Cabecera(Qt::Horizontal, this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Text cells hold no more than their field; columns may get other editors.
    setItemDelegate(new DelegadoTexto(this));
}

void RejillaTabla::FijaModelo(ModeloTabla* modelo)
{
    if (modelo_) disconnect(modelo_, nullptr, this, nullptr);
    modelo_ = modelo;
    setModel(modelo);
    if (!modelo) return;
    connect(modelo, &ModeloTabla::filaActualCambiada, this, &RejillaTabla::SigueCursor);
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
        AjustaAnchos();
        PreparaFija();
        SigueCursor(modelo_->FilaActual());
    });
    modelo->FijaTituloOrdenRojo(ordenPorTitulo_);
    PreparaFija();
    AjustaAnchos();
    SigueCursor(modelo->FilaActual());
}

void RejillaTabla::AjustaAnchos()
{
    if (!modelo_) return;
    const QFontMetrics fm(font());
    const int letra = fm.horizontalAdvance(QLatin1Char('0'));
    const QFontMetrics fmTitulo(horizontalHeader()->font());
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const ColumnaRejilla* col = modelo_->Columna(c);
        const int ancho = std::max(col ? col->ancho : 10, 1);
        // A title is never cut: the column is as wide as its widest line.
        int titulo = 0;
        for (const QString& linea :
             modelo_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n')))
            titulo = std::max(titulo, fmTitulo.horizontalAdvance(linea));
        setColumnWidth(c, std::max(ancho * letra + 10, titulo + 14));
    }
    const int lineas = modelo_->LineasTitulos();
    horizontalHeader()->setFixedHeight(lineas * fm.height() + 8 + (cabecera_ ? cabecera_->AltoLinea() : 0));
    if (fija_) {
        fija_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        ColocaFija();
    }
}

void RejillaTabla::FijaOrdenPorTitulo(bool si)
{
    if (si == ordenPorTitulo_) return;
    ordenPorTitulo_ = si;
    if (modelo_) modelo_->FijaTituloOrdenRojo(si);
    if (si)
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RejillaTabla::ClickTitulo);
    else
        disconnect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RejillaTabla::ClickTitulo);
}

void RejillaTabla::ClickTitulo(int columna)
{
    const ColumnaRejilla* c = modelo_ ? modelo_->Columna(columna) : nullptr;
    Tabla* t = modelo_ ? &modelo_->TablaBase() : nullptr;
    if (!c || !t || !t->Activa()) return;
    const std::string tag = t->TagDeCampo(c->campo);
    if (tag.empty()) return;
    try {
        t->FijaIndice(tag);
    } catch (const AbortoSilencioso&) {
    } catch (const ErrorTabla& e) {
        MuestraMensaje(TipoMensaje::Error, TituloDeError(e, "Error"), modelo_->TextoError(e));
    }
}

void RejillaTabla::FijaColumnasFijas(int n)
{
    n = std::max(n, 0);
    if (n == nFijas_) return;
    nFijas_ = n;
    if (n == 0) {
        delete fija_;
        fija_ = nullptr;
        return;
    }
    if (fija_) {
        PreparaFija();
        return;
    }
    setHorizontalScrollMode(ScrollPerPixel);
    fija_ = new QTableView(this);
    fija_->setObjectName(objectName() + QStringLiteral("Fija"));
    fija_->setFocusPolicy(Qt::NoFocus);
    fija_->verticalHeader()->hide();
    fija_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fija_->horizontalHeader()->setHighlightSections(false);
    fija_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fija_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fija_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fija_->setSelectionMode(QAbstractItemView::NoSelection);
    fija_->setWordWrap(false);
    fija_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fija_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    fija_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    viewport()->stackUnder(fija_);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fija_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &RejillaTabla::SeccionRedimensionada);
    if (ordenPorTitulo_)
        connect(fija_->horizontalHeader(), &QHeaderView::sectionClicked, this, &RejillaTabla::ClickTitulo);
    PreparaFija();
    fija_->show();
}

void RejillaTabla::SeccionRedimensionada(int seccion, int, int ancho)
{
    if (fija_ && seccion < nFijas_) {
        fija_->setColumnWidth(seccion, ancho);
        ColocaFija();
    }
}

void RejillaTabla::PreparaFija()
{
    if (!fija_ || !modelo_) return;
    if (fija_->model() != modelo_) {
        fija_->setModel(modelo_);
        fija_->setSelectionModel(selectionModel());
    }
    for (int c = 0; c < modelo_->columnCount(); ++c)
        fija_->setColumnHidden(c, c >= nFijas_);
    fija_->setPalette(palette());
    ColocaFija();
}

int RejillaTabla::AnchoFijas() const
{
    int ancho = 0;
    for (int c = 0; modelo_ && c < std::min(nFijas_, modelo_->columnCount()); ++c)
        ancho += columnWidth(c);
    return ancho;
}

void RejillaTabla::ColocaFija()
{
    if (!fija_) return;
    for (int c = 0; modelo_ && c < std::min(nFijas_, modelo_->columnCount()); ++c)
        fija_->setColumnWidth(c, columnWidth(c));
    fija_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), AnchoFijas(),
                       viewport()->height() + horizontalHeader()->height());
    fija_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void RejillaTabla::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    ColocaFija();
}

void RejillaTabla::updateGeometries()
{
    QTableView::updateGeometries();
    ColocaFija();
}

void RejillaTabla::scrollTo(const QModelIndex& indice, ScrollHint pista)
{
    if (!fija_ || !indice.isValid()) {
        QTableView::scrollTo(indice, pista);
        return;
    }
    // The rows as the grid scrolls them; the columns so that the cell stands
    // clear of the fixed column (which is always in sight).
    QScrollBar* h = horizontalScrollBar();
    const int antes = h->value();
    QTableView::scrollTo(indice, pista);
    h->setValue(antes);
    if (indice.column() < nFijas_) return;
    const int x = visualRect(indice).x(), ancho = columnWidth(indice.column());
    const int fija = AnchoFijas(), visible = viewport()->width();
    if (x < fija)
        h->setValue(h->value() + x - fija);
    else if (x + ancho > visible && ancho <= visible - fija)
        h->setValue(h->value() + x + ancho - visible);
}

void RejillaTabla::FijaMenu(QMenu* menu)
{
    if (menu_)
        for (QAction* a : menu_->actions())
            removeAction(a);
    menu_ = menu;
    if (!menu) {
        setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &RejillaTabla::MuestraMenu,
            Qt::UniqueConnection);
    for (QAction* a : menu->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
}

void RejillaTabla::MuestraMenu(const QPoint& p)
{
    if (menu_) menu_->popup(viewport()->mapToGlobal(p));
}

void RejillaTabla::TerminaEdicion()
{
    if (state() != EditingState) return;
    // The view's own editor (of whichever cell is edited), never another
    // child of the viewport, which the view would refuse as not its editor.
    for (QWidget* w : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && indexWidget(indexAt(w->geometry().center())) == w) {
            commitData(w);
            closeEditor(w, QAbstractItemDelegate::NoHint);
            return;
        }
}

bool RejillaTabla::edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento)
{
    const bool editando = QTableView::edit(indice, disparo, evento);
    if (editando && state() == EditingState) qApp->installEventFilter(vigia_);
    return editando;
}

void RejillaTabla::PulsacionDuranteEdicion(QWidget* donde)
{
    if (state() != EditingState) {
        qApp->removeEventFilter(vigia_);
        return;
    }
    // Other windows (a dialog, the list of the cell's own lookup box) take
    // the focus, or belong to the editor.
    if (donde->window() != window()) return;
    // A cell (the editor is one of the cells' children) or a scroll bar of
    // this grid: the grid's own business, which writes the cell it leaves.
    for (QWidget* w = donde; w && w != this; w = w->parentWidget())
        if (w == viewport() || (qobject_cast<QScrollBar*>(w) && isAncestorOf(w))) return;
    TerminaEdicion();
}

bool RejillaTabla::EnBorde(bool adelante) const
{
    const QModelIndex i = currentIndex();
    if (!modelo_ || !i.isValid() || modelo_->rowCount() == 0) return false;
    const int ultima = modelo_->columnCount() - 1;
    int columna = adelante ? ultima : 0;
    while (columna >= 0 && columna <= ultima && isColumnHidden(columna))
        columna += adelante ? -1 : 1;
    return i.column() == columna && i.row() == (adelante ? modelo_->rowCount() - 1 : 0);
}

QModelIndex RejillaTabla::moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas)
{
    // Tab past the last cell of the last row (Shift+Tab before the first of
    // the first) goes nowhere, as Enter there: the view would go round to
    // the other end, and what is typed next would land on another row.
    if ((accion == MoveNext || accion == MovePrevious) && EnBorde(accion == MoveNext)) return {};
    return QTableView::moveCursor(accion, teclas);
}

void RejillaTabla::FijaTituloComun(const std::string& desde, const std::string& hasta, const QString& texto)
{
    if (!cabecera_) {
        const QString estilo = horizontalHeader()->styleSheet();
        cabecera_ = new CabeceraComun(this);
        cabecera_->setSectionResizeMode(QHeaderView::Interactive);
        cabecera_->setHighlightSections(false);
        cabecera_->setSectionsClickable(true);
        cabecera_->setStyleSheet(estilo);
        setHorizontalHeader(cabecera_);
        if (ordenPorTitulo_)
            connect(cabecera_, &QHeaderView::sectionClicked, this, &RejillaTabla::ClickTitulo);
        if (fija_) {
            connect(cabecera_, &QHeaderView::sectionResized, this, &RejillaTabla::SeccionRedimensionada);
            fija_->raise(); // over the new header too
        }
    }
    cabecera_->AnadeTitulo({desde, hasta, texto});
    AjustaAnchos();
}

void RejillaTabla::SiguienteCelda()
{
    if (!modelo_ || modelo_->columnCount() == 0) return;
    QModelIndex i = currentIndex();
    if (!i.isValid()) return;
    int fila = i.row(), columna = i.column() + 1;
    while (columna < modelo_->columnCount() && isColumnHidden(columna))
        ++columna;
    if (columna >= modelo_->columnCount()) {
        if (fila + 1 >= modelo_->rowCount()) return;
        ++fila;
        columna = fija_ && modelo_->columnCount() > nFijas_ ? nFijas_ : 0;
    }
    setCurrentIndex(modelo_->index(fila, columna));
}

void RejillaTabla::keyPressEvent(QKeyEvent* e)
{
    // Tab at the grid's edge stays there, the keyboard too.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && tabKeyNavigation() &&
        state() != EditingState &&
        EnBorde(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier))) {
        e->accept();
        return;
    }
    // Enter in an editor reaches the grid as well (the editor lets it go on):
    // the edit it ends goes on to the next cell.
    if (enterSiguiente_ && state() == EditingState &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        enterPendiente_ = true;
    if (enterSiguiente_ && state() != EditingState && e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        SiguienteCelda();
        return;
    }
    if (borrarConTecla_ && modelo_ && state() != EditingState && e->key() == Qt::Key_Delete &&
        e->modifiers() == Qt::ControlModifier) {
        Tabla& t = modelo_->TablaBase();
        if (t.Activa() && !t.Vacia() &&
            // The grid's own question, worded as it always was: no opening question mark.
            MuestraMensaje(TipoMensaje::Confirmacion, "Confirmar", "Borrar registro?",
                           Botones::AceptarCancelar) == Respuesta::Aceptar) {
            try {
                t.Borra();
            } catch (const AbortoSilencioso&) {
            } catch (const ErrorTabla& ex) {
                MuestraMensaje(TipoMensaje::Error, TituloDeError(ex, "Error"), modelo_->TextoError(ex));
            }
        }
        return;
    }
    QTableView::keyPressEvent(e);
}

bool RejillaTabla::Liberado(QWidget* editor) const
{
    return editor && std::find(liberados_.begin(), liberados_.end(), editor) != liberados_.end();
}

void RejillaTabla::rowsAboutToBeRemoved(const QModelIndex& padre, int desde, int hasta)
{
    std::vector<QPointer<QWidget>> abiertos;
    for (QWidget* w : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible()) abiertos.emplace_back(w);
    QTableView::rowsAboutToBeRemoved(padre, desde, hasta);
    liberados_.erase(std::remove(liberados_.begin(), liberados_.end(), nullptr), liberados_.end());
    for (const QPointer<QWidget>& w : abiertos)
        if (w && w->isHidden()) liberados_.push_back(w);
}

void RejillaTabla::commitData(QWidget* editor)
{
    if (Liberado(editor)) return;
    QTableView::commitData(editor);
}

void RejillaTabla::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    CierraEditor(editor, hint);
    if (state() != EditingState) qApp->removeEventFilter(vigia_);
}

void RejillaTabla::CierraEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (Liberado(editor)) return;
    // The first close after Enter: the one of the delegate, or the one of a
    // row that moved when the edit was written. Later ones close nothing.
    if (editor && editor == cerrado_) return; // already closed for its Enter
    if (enterPendiente_) {
        enterPendiente_ = false;
        cerrado_ = editor;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        SiguienteCelda();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void RejillaTabla::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    emit recibeFoco();
}

void RejillaTabla::SigueCursor(int fila)
{
    if (!modelo_ || siguiendo_) return;
    siguiendo_ = true;
    // Rows added or taken away reset the view: the cursor keeps its column,
    // out of the fixed one.
    int columna = currentIndex().isValid() ? currentIndex().column() : columna_;
    if (fija_ && columna < nFijas_ && modelo_->columnCount() > nFijas_) columna = nFijas_;
    if (fila >= 0 && fila < modelo_->rowCount() && modelo_->columnCount() > 0) {
        const QModelIndex i = modelo_->index(fila, std::min(columna, modelo_->columnCount() - 1));
        if (i != currentIndex()) {
            selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
            scrollTo(i);
        }
    }
    siguiendo_ = false;
}

void RejillaTabla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior)
{
    QTableView::currentChanged(actual, anterior);
    if (actual.isValid()) columna_ = actual.column();
    if (!modelo_ || siguiendo_ || !actual.isValid() || modelo_->Reordenando()) return;
    if (actual.row() == modelo_->FilaActual()) return;
    siguiendo_ = true;
    const bool movido = modelo_->MueveAFila(actual.row());
    siguiendo_ = false;
    // A refused move puts the grid back on the table's row.
    if (!movido) SigueCursor(modelo_->FilaActual());
}

} // namespace plat
