#pragma once
// The data frame's grids: the model that paints the grid colours, the
// subject and connection colours and the selected rows, and names the ordered
// column in red; the lookup boxes of the subject-line columns.
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <string>

class LadoRejillasMarco;
namespace plat {
class RejillaTabla;
}

// The grids' own colours, as the platform stores colours (0x00BBGGRR).
inline constexpr int32_t ColorFondoRejilla = 16317915;
inline constexpr int32_t ColorTituloRejilla = 14474932;
inline constexpr int32_t ColorFilaAlterna = 12972798;
QColor ColorPlataforma(int32_t bgr);

class ModeloMarco : public plat::ModeloTabla
{
    Q_OBJECT

  public:
    ModeloMarco(LadoRejillasMarco& marco, plat::Tabla& tabla, std::vector<plat::ColumnaRejilla> columnas);
    void FijaRejilla(plat::RejillaTabla* r) { rejilla_ = r; }
    // A view of the subject lines (teacher, group and room columns are
    // ordered by abbreviation or by number).
    void FijaLineas(bool si) { lineas_ = si; }
    // The field the grid's page is ordered by ("" = none).
    std::function<std::string()> Orden;

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  private:
    LadoRejillasMarco& marco_;
    plat::RejillaTabla* rejilla_ = nullptr;
    bool lineas_ = false;
};

// A lookup over a list table for the subject-line columns. Leaving a group,
// teacher or room lookup writes that entity's number beside it; the activity
// lookup lists only the names marked as activities.
class DelegadoLineaMarco : public plat::DelegadoBusqueda
{
    Q_OBJECT

  public:
    DelegadoLineaMarco(LadoRejillasMarco& marco, plat::Tabla& lista, std::string campoLinea,
                       std::string campoDescripcion, QObject* padre);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

  private:
    LadoRejillasMarco& marco_;
    plat::Tabla& lista_;
    std::string campoLinea_;
};
