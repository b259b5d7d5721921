/*
 * Gives the data grids their cell and header colours and adapts the lookup editors of the subject
 * lines. For a cell, the model tries the selected row first, then the colours of its subject name
 * or connection, and falls back to striped rows; other roles go to the base model. The lookup
 * delegate prepares the shared list of names before an editor opens and tells the frame after a
 * teacher, group or room was stored.
 */
#include "dataentry/ui/RejillasMarco.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Renombrado.h"
#include "dataentry/ui/LadoMarco.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Texto.h"
#include "platform/Win1252.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMenu>

#include <algorithm>
#include <cstring>

using namespace entrada;
using namespace modelo;

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
// ignored.
QColor ColorPlataforma(int32_t bgr)
{
    const auto v = static_cast<uint32_t>(bgr);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

ModeloMarco::ModeloMarco(LadoRejillasMarco& marco, plat::Tabla& tabla,
                         std::vector<plat::ColumnaRejilla> columnas)
    : plat::ModeloTabla(tabla, std::move(columnas)), marco_(marco)
{
}

QVariant ModeloMarco::data(const QModelIndex& indice, int rol) const
{
    if (rol != Qt::BackgroundRole && rol != Qt::ForegroundRole) return plat::ModeloTabla::data(indice, rol);
    const plat::ColumnaRejilla* c = Columna(indice.column());
    if (!c || !indice.isValid()) return {};
    const bool fondo = rol == Qt::BackgroundRole;
    // A selected row stands out, but for its number and the cell being edited.
    if (rejilla_ && c->campo != "N" && marco_.FilaSeleccionada(rejilla_, indice.row()) &&
        rejilla_->currentIndex() != indice)
        return QBrush(fondo ? QColor(Qt::blue) : QColor(Qt::white));
    if (c->campo == "ASIG") {
        const std::string abrev =
            plat::DeQString(plat::ModeloTabla::data(indice, Qt::DisplayRole).toString());
        // An empty, unknown or out-of-range name falls through to the striped background.
        const int i = abrev.empty() ? -1 : BuscaNomAsig(abrev.c_str(), -1);
        if (i >= 0 && i < MaxNomAsig && Escuela().NomAsig)
            return QBrush(
                ColorPlataforma(fondo ? Escuela().NomAsig[i].COLORFONDO : Escuela().NomAsig[i].COLORFUENT));
    } else if (c->campo == "NCON" || c->campo == "NCONFLEX") {
        // The cell's text has to be a whole number within the table: " 12 " gives connection 12,
        // while an empty cell or other text fails the conversion and gets the stripes.
        const QString t = plat::ModeloTabla::data(indice, Qt::DisplayRole).toString().trimmed();
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok && !t.isEmpty() && n >= 0 && n < MaxConexiones && Escuela().Conexiones)
            return QBrush(ColorPlataforma(fondo ? Escuela().Conexiones[n].COLORFONDO
                                                : Escuela().Conexiones[n].COLORFUENT));
    }
    // An empty value leaves the text in the view's own colour.
    if (!fondo) return {};
    return QBrush(ColorPlataforma(indice.row() % 2 ? ColorFilaAlterna : ColorFondoRejilla));
}

QVariant ModeloMarco::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || (rol != Qt::ForegroundRole && rol != Qt::BackgroundRole))
        return plat::ModeloTabla::headerData(seccion, orientacion, rol);
    if (rol == Qt::BackgroundRole) return QBrush(ColorPlataforma(ColorTituloRejilla));
    const plat::ColumnaRejilla* c = Columna(seccion);
    // Both names are put in upper case, so the comparison ignores ASCII case. Where lineas_ is
    // set, the order "profn" turns the PROF title red just as "prof" does. Without an order the
    // titles stay black.
    const std::string orden = Orden ? plat::MayusculasAscii(Orden()) : std::string();
    if (!c || orden.empty()) return QBrush(Qt::black);
    const std::string campo = plat::MayusculasAscii(c->campo);
    bool roja = campo == orden;
    // Teachers, groups and rooms are ordered by abbreviation or by number.
    if (lineas_ && (campo == "PROF" || campo == "GRUP" || campo == "AULA"))
        roja = roja || orden == campo + "N";
    return QBrush(roja ? QColor(Qt::red) : QColor(Qt::black));
}

// ---- lookups ----

DelegadoLineaMarco::DelegadoLineaMarco(LadoRejillasMarco& marco, plat::Tabla& lista, std::string campoLinea,
                                       std::string campoDescripcion, QObject* padre)
    : plat::DelegadoBusqueda(lista, "ABREV", std::move(campoDescripcion), padre), marco_(marco),
      lista_(lista), campoLinea_(std::move(campoLinea))
{
}

QWidget* DelegadoLineaMarco::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                          const QModelIndex& indice) const
{
    // The subject and activity lookups share one list of names: the activity
    // one offers only the names marked as activities.
    if (campoLinea_ == "ACTIV" || campoLinea_ == "ASIG") {
        // The filter stays on the list after the editor closes, so the subject lookup has to
        // switch it off explicitly; otherwise it would still offer only activities after an
        // activity was edited.
        if (lista_.Activa()) {
            if (campoLinea_ == "ACTIV") {
                lista_.FijaFiltro(plat::Filtro("ACTIV", "1"));
                lista_.FijaFiltrada(true);
            } else {
                lista_.FijaFiltrada(false);
            }
        }
    }
    return plat::DelegadoBusqueda::createEditor(padre, opcion, indice);
}

void DelegadoLineaMarco::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                      const QModelIndex& indice) const
{
    // The base class stores the choice first, so SalidaBusqueda runs after the chosen value was
    // handed to the model. The subject and activity lookups do not call it.
    plat::DelegadoBusqueda::setModelData(editor, modelo, indice);
    if (campoLinea_ == "GRUP" || campoLinea_ == "PROF" || campoLinea_ == "AULA")
        marco_.SalidaBusqueda(campoLinea_);
}
