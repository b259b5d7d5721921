#pragma once
// A grid over a table object: a QTableView bound to a ModeloTabla that sizes
// its columns from their widths in characters, gives its header two lines
// when a title asks for them, keeps every row one height (so the view never
// measures rows it does not show), follows the table's cursor and moves the
// cursor to the row the user picks. Scrolling alone never moves the cursor.
#include "platform/qt/ModeloTabla.h"

#include <QTableView>

namespace plat {

class RejillaTabla : public QTableView
{
    Q_OBJECT

  public:
    explicit RejillaTabla(QWidget* padre = nullptr);

    // Binds the grid to `modelo` (not owned; it must outlive the grid's use).
    void FijaModelo(ModeloTabla* modelo);
    ModeloTabla* Modelo() const { return modelo_; }
    // Column widths from the characters of each column and the font.
    void AjustaAnchos();

  protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;

  private:
    void SigueCursor(int fila);

    ModeloTabla* modelo_ = nullptr;
    bool siguiendo_ = false;
};

} // namespace plat
