#pragma once
// A grid over a table object: a QTableView bound to a ModeloTabla that sizes
// its columns from their widths in characters, gives its header two lines
// when a title asks for them, keeps every row one height (so the view never
// measures rows it does not show), follows the table's cursor and moves the
// cursor to the row the user picks. Scrolling alone never moves the cursor.
#include "platform/qt/ModeloTabla.h"

#include <QPointer>
#include <QTableView>

#include <vector>

class QMenu;

namespace plat {

class RejillaTabla : public QTableView
{
    Q_OBJECT

  public:
    explicit RejillaTabla(QWidget* padre = nullptr);

    // The view's own edit of a cell (the override below is another overload).
    using QTableView::edit;

    // Binds the grid to `modelo` (not owned; it must outlive the grid's use).
    void FijaModelo(ModeloTabla* modelo);
    ModeloTabla* Modelo() const { return modelo_; }
    // Column widths from the characters of each column and the font.
    void AjustaAnchos();

    // A click on a column title orders the table by the tag whose first field
    // is the column's (no tag: the order stays); the title of the field the
    // table is ordered by is red.
    void FijaOrdenPorTitulo(bool si);
    // The first column stays in place while the others scroll.
    void FijaPrimeraColumnaFija(bool si) { FijaColumnasFijas(si ? 1 : 0); }
    // The first `n` columns stay in place while the others scroll (0: none).
    void FijaColumnasFijas(int n);
    int ColumnasFijas() const { return nFijas_; }
    // Enter moves to the next cell (the next row's first at the end of a row).
    void FijaEnterSiguiente(bool si) { enterSiguiente_ = si; }
    // An Enter the cell's editor keeps for itself (a lookup box) still moves
    // on once the editor closes: the owner of such editors says so.
    void SiguienteAlCerrar()
    {
        if (enterSiguiente_ && state() == EditingState) enterPendiente_ = true;
    }
    // Ctrl+Del deletes the current row once the user confirms "Borrar registro?".
    void FijaBorrarConTecla(bool si) { borrarConTecla_ = si; }
    // The pop-up menu of the grid; its actions' shortcuts act while the grid
    // has the focus.
    void FijaMenu(QMenu* menu);
    // Moves the current cell to the next one.
    void SiguienteCelda();
    // Writes and closes the cell being edited, if any (before a command acts
    // on the table under it). A press of the mouse on another control of the
    // grid's window does it too before that control acts, whether or not the
    // control takes the focus: a navigator's button moves the record, and
    // with it the rows, under the cell.
    void TerminaEdicion();
    // A common title over the columns of the fields `desde` to `hasta` (a line
    // of its own above their titles).
    void FijaTituloComun(const std::string& desde, const std::string& hasta, const QString& texto);

  signals:
    // The grid got the keyboard focus.
    void recibeFoco();

  protected:
    bool edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    void rowsAboutToBeRemoved(const QModelIndex& padre, int desde, int hasta) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollTo(const QModelIndex& indice, ScrollHint pista = EnsureVisible) override;
    void updateGeometries() override;

  private:
    class VigiaClics;
    // A press of the mouse somewhere in the program while a cell is edited.
    void PulsacionDuranteEdicion(QWidget* donde);
    // The current cell is the last (first) the grid shows: Tab (Shift+Tab)
    // has no cell to go on to.
    bool EnBorde(bool adelante) const;
    void SigueCursor(int fila);
    void ClickTitulo(int columna);
    void MuestraMenu(const QPoint& p);
    void ColocaFija();
    void SeccionRedimensionada(int seccion, int anterior, int ancho);
    void PreparaFija();
    int AnchoFijas() const;

    ModeloTabla* modelo_ = nullptr;
    bool siguiendo_ = false;
    bool ordenPorTitulo_ = false;
    bool enterSiguiente_ = false;
    bool borrarConTecla_ = false;
    bool enterPendiente_ = false; // Enter ended an edit whose editor is not closed yet
    QPointer<QWidget> cerrado_;
    // Editors the view let go of when their row went (a value written that
    // takes the row out of the grid): their delegate may still ask to write
    // and close them, which is no longer the view's business.
    std::vector<QPointer<QWidget>> liberados_;
    bool Liberado(QWidget* editor) const;
    void CierraEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    class Cabecera;
    class CabeceraComun;
    CabeceraComun* cabecera_ = nullptr; // the editor closed for it (its delegate closes it once more)
    int columna_ = 0;                   // the cursor's column, kept across resets of the view
    QTableView* fija_ = nullptr;        // the fixed first columns, over the grid's own
    int nFijas_ = 0;
    QMenu* menu_ = nullptr;
    VigiaClics* vigia_ = nullptr; // heard by the program while a cell is edited
};

} // namespace plat
