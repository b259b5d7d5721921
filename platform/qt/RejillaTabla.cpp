#include "platform/qt/RejillaTabla.h"

#include "platform/qt/DelegadosTabla.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace plat {

RejillaTabla::RejillaTabla(QWidget* padre) : QTableView(padre)
{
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
        SigueCursor(modelo_->FilaActual());
    });
    AjustaAnchos();
    SigueCursor(modelo->FilaActual());
}

void RejillaTabla::AjustaAnchos()
{
    if (!modelo_) return;
    const QFontMetrics fm(font());
    const int letra = fm.horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const ColumnaRejilla* col = modelo_->Columna(c);
        const int ancho = std::max(col ? col->ancho : 10, 1);
        setColumnWidth(c, ancho * letra + 10);
    }
    const int lineas = modelo_->TitulosDosLineas() ? 2 : 1;
    horizontalHeader()->setFixedHeight(lineas * fm.height() + 8);
}

void RejillaTabla::SigueCursor(int fila)
{
    if (!modelo_ || siguiendo_) return;
    siguiendo_ = true;
    const int columna = std::max(currentIndex().column(), 0);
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
    if (!modelo_ || siguiendo_ || !actual.isValid()) return;
    if (actual.row() == modelo_->FilaActual()) return;
    siguiendo_ = true;
    const bool movido = modelo_->MueveAFila(actual.row());
    siguiendo_ = false;
    // A refused move puts the grid back on the table's row.
    if (!movido) SigueCursor(modelo_->FilaActual());
}

} // namespace plat
