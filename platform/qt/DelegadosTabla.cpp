/*
 * Edits and paints table cells through Qt delegates: filtered text, combo boxes, lookups in a list
 * table and check boxes. For an editor the view calls createEditor, then setEditorData, possibly
 * again while it is open, and setModelData to store the result; event filters step in between to
 * change what certain keys do. The editors write to the model only when the text differs from the
 * cell's. The lookups read their list table at the moment the editor or dialog opens, while check
 * boxes skip editors and write straight from the event.
 */
#include "platform/qt/DelegadosTabla.h"

#include "platform/qt/ModeloTabla.h"
#include "platform/qt/TextoQt.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plat {

// Returns a different character only for the double quote, which becomes one half (U+00BD).
// DelegadoTexto's key filter inserts such a changed character in place of the typed one.
QChar ComillaAMedio(QChar c)
{
    return c == QLatin1Char('"') ? QChar(0x00BD) : c;
}

// ---- text ----

DelegadoTexto::DelegadoTexto(QObject* padre) : QStyledItemDelegate(padre) {}

QWidget* DelegadoTexto::createEditor(QWidget* padre, const QStyleOptionViewItem&,
                                     const QModelIndex& indice) const
{
    auto* e = new QLineEdit(padre);
    e->setFrame(false);
    int n = longitud_;
    // Zero means that the delegate has no length of its own, so the model's applies. When that is
    // zero or absent too, the editor keeps Qt's default limit.
    if (n == 0) n = indice.data(ModeloTabla::RolLongitud).toInt();
    if (n > 0) e->setMaxLength(n);
    // Set after the maximum length because a mask brings its own length, which then rules.
    if (!mascara_.isEmpty()) e->setInputMask(mascara_);
    return e;
}

// Works because setText clears the line edit's modified flag and typing sets it: the first call
// fills the editor, and later ones refresh it only until the user changes something.
void DelegadoTexto::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    // The view hands an open editor its cell's value again whenever rows
    // change around it: what the user has typed there stays.
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && !e->isModified())
        e->setText(indice.data(Qt::EditRole).toString());
}

void DelegadoTexto::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    QString t = e->text();
    if (!mascara_.isEmpty()) {
        // Blanks a mask leaves at the end are no value.
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
    }
    // Opening a cell and leaving it unchanged must not count as an edit, so an equal text is not
    // written.
    if (t != indice.data(Qt::EditRole).toString()) modelo->setData(indice, t, Qt::EditRole);
}

bool DelegadoTexto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && filtro_) {
        auto* k = static_cast<QKeyEvent*>(evento);
        auto* e = qobject_cast<QLineEdit*>(objeto);
        // Only keys that give one printable character are filtered. Return, Tab, Escape, Backspace
        // and the arrows go on to the base class, which commits or closes the editor on some of
        // them.
        if (e && k->text().size() == 1 && k->text()[0].isPrint()) {
            QChar c = k->text()[0];
            const QChar m = filtro_(c);
            // A null character from the filter refuses the key; returning true keeps it from
            // reaching the line edit.
            if (m.isNull()) return true;
            if (m != c) {
                // The event still carries the original character, so the replacement is inserted
                // by hand, over any selection, and the event stops here.
                e->insert(QString(m));
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

// ---- fixed items ----

DelegadoCombo::DelegadoCombo(QStringList elementos, bool editable, QObject* padre)
    : QStyledItemDelegate(padre), elementos_(std::move(elementos)), editable_(editable)
{
}

QWidget* DelegadoCombo::createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* c = new QComboBox(padre);
    c->setEditable(editable_);
    // Asks for the items at each opening instead of using a stored list, so DelegadoBusqueda can
    // supply the current rows of its table.
    c->addItems(ElementosActuales());
    return c;
}

void DelegadoCombo::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    auto* c = qobject_cast<QComboBox*>(editor);
    // Text the user has already typed is kept when the view sends the cell's value again. A combo
    // that is not editable has no line edit and is always refreshed.
    if (!c || (c->lineEdit() && c->lineEdit()->isModified())) return;
    const QString v = indice.data(Qt::EditRole).toString();
    // Items with a description keep their bare value as data, so that is searched first; plain
    // items carry no data and are found by their text. A value that is not in the list leaves the
    // selection alone.
    int i = c->findData(v);
    if (i < 0) i = c->findText(v);
    if (i >= 0) c->setCurrentIndex(i);
    // An item may show a description after its value; only the value is
    // edited, so that text added at its end lands on the value.
    if (c->isEditable()) c->setEditText(v);
    // The view selects the text of a plain line edit, not that of a combo's:
    // without this a key typed, or a value typed after Tab or Return opened
    // the cell, would be added to the end. F2 and a double click edit the
    // text instead.
    if (!editarTexto_ && c->lineEdit()) c->lineEdit()->selectAll();
    // The flag serves one opening only; otherwise the next editor opened by typing would not
    // select its text.
    editarTexto_ = false;
}

// Notes whether F2 or a double click is about to open the editor, for setEditorData to read. Other
// events clear the flag, so an old F2 does not affect a later opening.
bool DelegadoCombo::editorEvent(QEvent* evento, QAbstractItemModel* modelo,
                                const QStyleOptionViewItem& opcion, const QModelIndex& indice)
{
    // The view shows the delegate the event that may open an editor just before it does.
    editarTexto_ =
        evento->type() == QEvent::MouseButtonDblClick ||
        (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2);
    return QStyledItemDelegate::editorEvent(evento, modelo, opcion, indice);
}

bool DelegadoCombo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Up and Down in a grid go to the row above or below, as in any other
    // cell, writing what was typed: a closed combo would otherwise put the
    // item next to it in place of what the user typed. Alt+Down still opens
    // the list, and the arrows move within it while it is open.
    auto* c = qobject_cast<QComboBox*>(objeto);
    if (c && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // An editor's parent is the view's viewport, and the viewport's parent is the view, hence
        // the two steps up. Used outside an item view, the combo fails the cast below and keeps
        // its normal arrows.
        QWidget* vista = c->parentWidget() ? c->parentWidget()->parentWidget() : nullptr;
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !(k->modifiers() & Qt::AltModifier) &&
            !c->view()->isVisible() && qobject_cast<QAbstractItemView*>(vista)) {
            // The view gets its own copy of the key and moves the current cell. Returning true
            // afterwards keeps the combo from also changing its item.
            QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(vista, &copia);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

void DelegadoCombo::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    auto* c = qobject_cast<QComboBox*>(editor);
    if (!c) return;
    const QString v = c->currentText();
    // The text is stored as shown, whether it was picked or typed; an editable combo may therefore
    // store a value outside its list.
    if (v != indice.data(Qt::EditRole).toString()) modelo->setData(indice, v, Qt::EditRole);
}

// ---- lookup over a list table ----

DelegadoBusqueda::DelegadoBusqueda(Tabla& lista, std::string campo, std::string campoDescripcion,
                                   QObject* padre)
    : DelegadoCombo({}, true, padre), lista_(lista), campo_(std::move(campo)),
      descripcion_(std::move(campoDescripcion))
{
}

// Gives one item per visible row, repeated and empty values included, so that item i is row i.
// createEditor relies on this to put each description beside its value; dropping duplicates here
// would shift them. A closed table or an unknown field gives an empty list.
QStringList DelegadoBusqueda::ElementosActuales() const
{
    QStringList r;
    if (!lista_.Activa()) return r;
    const ArchivoDbf* a = lista_.Archivo();
    const int f = a ? a->IndiceCampo(campo_) : -1;
    if (f < 0) return r;
    const int n = lista_.FilasVisibles();
    for (int i = 0; i < n; ++i)
        r << AQString(lista_.TextoEnFila(i, f));
    return r;
}

QWidget* DelegadoBusqueda::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                        const QModelIndex& indice) const
{
    // The cast holds because the base method creates a QComboBox in every case.
    auto* c = static_cast<QComboBox*>(DelegadoCombo::createEditor(padre, opcion, indice));
    const ArchivoDbf* a = lista_.Activa() ? lista_.Archivo() : nullptr;
    const int d = a && !descripcion_.empty() ? a->IndiceCampo(descripcion_) : -1;
    if (d >= 0) {
        // The value stays the item's data; the list shows the description beside it.
        for (int i = 0; i < c->count() && i < lista_.FilasVisibles(); ++i) {
            // The value must be read before the label replaces it. With value "12" and description
            // "Norte" the item keeps "12" as its data and shows "12  Norte".
            const QString valor = c->itemText(i);
            c->setItemData(i, valor, Qt::UserRole);
            c->setItemText(i, valor + QStringLiteral("  ") + AQString(lista_.TextoEnFila(i, d)));
        }
    }
    return c;
}

void DelegadoBusqueda::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                    const QModelIndex& indice) const
{
    auto* c = qobject_cast<QComboBox*>(editor);
    if (!c) return;
    QString v = c->currentText();
    const int i = c->findText(v);
    // Picking an item may leave its whole label in the edit line, so "12  Norte" is turned back
    // into "12". Typed text that matches no label is stored as it is, and without descriptions the
    // items have no data, so the text is already the value.
    if (i >= 0 && c->itemData(i, Qt::UserRole).isValid()) v = c->itemData(i, Qt::UserRole).toString();
    if (v != indice.data(Qt::EditRole).toString()) modelo->setData(indice, v, Qt::EditRole);
}

// ---- lookup through a dialog ----

DialogoBusqueda::DialogoBusqueda(const std::vector<std::pair<QString, QString>>& valores,
                                 const QString& actual, QWidget* padre)
    : QDialog(padre)
{
    // Column 0 holds the values, which are searched and returned; column 1 only shows the
    // descriptions. The list cannot be edited and allows one selected row, so Elegido has at most
    // one answer.
    auto* capa = new QVBoxLayout(this);
    buscar_ = new QLineEdit(this);
    buscar_->setObjectName(QStringLiteral("Buscar"));
    capa->addWidget(buscar_);
    lista_ = new QTableWidget(int(valores.size()), 2, this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->horizontalHeader()->hide();
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setShowGrid(false);
    for (int f = 0; f < int(valores.size()); ++f) {
        lista_->setItem(f, 0, new QTableWidgetItem(valores[size_t(f)].first));
        lista_->setItem(f, 1, new QTableWidgetItem(valores[size_t(f)].second));
    }
    lista_->resizeColumnToContents(0);
    capa->addWidget(lista_);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    bok_ = new QPushButton(QStringLiteral("OK"), this);
    bok_->setObjectName(QStringLiteral("BOK"));
    // As the default button it answers Return, so the user can type in the search line and accept
    // without leaving it.
    bok_->setDefault(true);
    bcancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    bcancelar_->setObjectName(QStringLiteral("BCancelar"));
    botones->addWidget(bok_);
    botones->addWidget(bcancelar_);
    capa->addLayout(botones);
    connect(bok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bcancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(lista_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // textEdited fires only for what the user types, not for text set by the program.
    connect(buscar_, &QLineEdit::textEdited, this, &DialogoBusqueda::Localiza);
    resize(360, 320);
    // The cell's value stands chosen when the list has it.
    for (int f = 0; f < lista_->rowCount(); ++f)
        if (lista_->item(f, 0)->text() == actual) lista_->selectRow(f);
    buscar_->setFocus();
}

// A row can be current without being selected, so both are checked. An empty result means that
// nothing was chosen, and Abre then leaves the cell as it was.
QString DialogoBusqueda::Elegido() const
{
    const int f = lista_->currentRow();
    return f >= 0 && lista_->item(f, 0) && lista_->item(f, 0)->isSelected() ? lista_->item(f, 0)->text()
                                                                            : QString();
}

// Jumps to the first row whose value starts with the text, whatever its case: "no" finds "Norte".
// An empty text, or one without a match, leaves the earlier selection in place.
void DialogoBusqueda::Localiza(const QString& texto)
{
    if (texto.isEmpty()) return;
    for (int f = 0; f < lista_->rowCount(); ++f)
        if (lista_->item(f, 0)->text().startsWith(texto, Qt::CaseInsensitive)) {
            lista_->selectRow(f);
            lista_->scrollToItem(lista_->item(f, 0));
            return;
        }
}

DelegadoBusquedaDialogo::DelegadoBusquedaDialogo(Tabla& lista, std::string campo, QString nombreDialogo,
                                                 QString titulo, Descripcion descripcion, QObject* padre)
    : DelegadoTexto(padre), lista_(lista), campo_(std::move(campo)), nombreDialogo_(std::move(nombreDialogo)),
      titulo_(std::move(titulo)), descripcion_(std::move(descripcion))
{
}

QWidget* DelegadoBusquedaDialogo::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                               const QModelIndex& indice) const
{
    auto* e = static_cast<QLineEdit*>(DelegadoTexto::createEditor(padre, opcion, indice));
    QAction* boton = e->addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                  QLineEdit::TrailingPosition);
    boton->setObjectName(QStringLiteral("BotonBusqueda"));
    boton->setToolTip(titulo_);
    // The editor is the connection's context, so the connection ends with it and the lambda never
    // receives a deleted editor.
    connect(boton, &QAction::triggered, e, [this, e] { Abre(e); });
    return e;
}

bool DelegadoBusquedaDialogo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        auto* e = qobject_cast<QLineEdit*>(objeto);
        // F4 and Alt+Down do the same as the button. They are taken before the text delegate sees
        // them; other keys still pass through its character filter.
        if (e &&
            (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)))) {
            Abre(e);
            return true;
        }
    }
    return DelegadoTexto::eventFilter(objeto, evento);
}

// Runs the dialog over the list's visible rows and, if a value is accepted, stores it and closes
// the editor as if the user had typed it. It blocks until the dialog closes.
void DelegadoBusquedaDialogo::Abre(QLineEdit* editor) const
{
    std::vector<std::pair<QString, QString>> valores;
    const ArchivoDbf* a = lista_.Activa() ? lista_.Archivo() : nullptr;
    const int c = a ? a->IndiceCampo(campo_) : -1;
    // An inactive table or an unknown field leaves `c` at -1, so the loop does not run and the
    // dialog opens empty.
    for (int f = 0; c >= 0 && f < lista_.FilasVisibles(); ++f) {
        // Padding is removed here and from the editor's text below, so that the dialog's exact
        // comparison can find the current value.
        const QString v = AQString(lista_.TextoEnFila(f, c)).trimmed();
        valores.push_back({v, descripcion_ ? descripcion_(v) : QString()});
    }
    // Owned by the editor, so the editor keeps its edit while the dialog
    // has the focus.
    DialogoBusqueda d(valores, editor->text().trimmed(), editor);
    d.setObjectName(nombreDialogo_);
    d.setWindowTitle(titulo_);
    // Cancelling, or accepting with no row selected, keeps the editor open with its text
    // untouched.
    if (d.exec() != QDialog::Accepted || d.Elegido().isEmpty()) return;
    editor->setText(d.Elegido());
    // The delegate's signals are not const, while this method is, because the const createEditor
    // calls it from its lambda.
    auto* yo = const_cast<DelegadoBusquedaDialogo*>(this);
    // The commit must come first: the view answers it by calling setModelData with the editor, and
    // closeEditor then lets the view discard that editor.
    emit yo->commitData(editor);
    emit yo->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// ---- check box ----

DelegadoCasilla::DelegadoCasilla(QString si, QString no, QObject* padre)
    : QStyledItemDelegate(padre), si_(std::move(si)), no_(std::move(no))
{
}

bool DelegadoCasilla::Marcada(const QModelIndex& indice) const
{
    // Anything other than the "yes" text counts as unmarked, an empty cell included. The cell is
    // trimmed for the comparison but `si_` is not.
    return indice.data(Qt::EditRole).toString().trimmed() == si_;
}

void DelegadoCasilla::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                            const QModelIndex& indice) const
{
    QStyleOptionViewItem o = opcion;
    initStyleOption(&o, indice);
    // With the text removed, the style draws only the cell's background, selection and focus, and
    // the stored value does not show behind the box.
    o.text.clear();
    QStyle* estilo = o.widget ? o.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, o.widget);
    QStyleOptionButton b;
    b.state = QStyle::State_Enabled | (Marcada(indice) ? QStyle::State_On : QStyle::State_Off);
    const QRect r = estilo->subElementRect(QStyle::SE_CheckBoxIndicator, &b, o.widget);
    // Centres the indicator in the cell: a box 16 wide in a cell 60 wide starts (60 - 16) / 2 = 22
    // from the left edge.
    b.rect = QRect(opcion.rect.x() + (opcion.rect.width() - r.width()) / 2,
                   opcion.rect.y() + (opcion.rect.height() - r.height()) / 2, r.width(), r.height());
    estilo->drawControl(QStyle::CE_CheckBox, &b, pintor, o.widget);
}

bool DelegadoCasilla::editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem&,
                                  const QModelIndex& indice)
{
    // A read-only cell still paints its box, but clicks and keys do not change it.
    if (!(indice.flags() & Qt::ItemIsEditable)) return false;
    bool cambia = false;
    if (evento->type() == QEvent::MouseButtonRelease) {
        // Toggles when the button is released, not when pressed, so one click makes one change.
        // The whole cell reacts, not just the box.
        cambia = static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
    } else if (evento->type() == QEvent::KeyPress) {
        cambia = static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space;
    } else if (evento->type() == QEvent::MouseButtonDblClick) {
        // Reporting the double click as handled keeps the view from opening a text editor over the
        // box.
        return true; // no editor
    }
    if (!cambia) return false;
    // Writes the opposite of the state shown, so a cell with neither text becomes "yes" at the
    // first toggle. The model's answer is passed on, and a refused write counts as an event not
    // handled.
    return modelo->setData(indice, Marcada(indice) ? no_ : si_, Qt::EditRole);
}

} // namespace plat
