#pragma once
// The grids of the report lists of a solution window: a read-only view of a
// list's work table in the lists' colours, whose ordered column's title is
// red in every window while that table is the one last ordered by a click.
#include "platform/qt/ModeloTabla.h"
#include "solution/ListasSoluc.h"

#include <string>

class TModeloLista : public plat::ModeloTabla
{
    Q_OBJECT

  public:
    TModeloLista(solucion::TListaSolucion lista, plat::Tabla& tabla,
                 std::vector<plat::ColumnaRejilla> columnas, QObject* padre = nullptr);
    ~TModeloLista() override;
    solucion::TListaSolucion Lista() const { return lista_; }

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  private:
    solucion::TListaSolucion lista_;
};

// The table's component name and field of the last title click, shared by
// every solution window ("" at start).
const std::string& OrdenListas();
void FijaOrdenListas(const std::string& orden);
// The columns of a list's grid (every field but POSICION) with their widths
// in characters.
std::vector<plat::ColumnaRejilla> ColumnasLista(solucion::TListaSolucion lista);
// Hides the side panels of the data frame and of the session (when they
// exist): the teacher lists and the comments page want the room.
void OcultaPanelesLaterales();
