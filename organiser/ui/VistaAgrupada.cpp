/*
 * Shows table rows as a two-level tree, a header per group with its rows beneath, under one of
 * several switchable view definitions. The rows and the definitions are kept, and any change to
 * them goes through Reconstruye, which builds the whole tree again. Each item carries its N, its
 * group key and a header mark in column 0; the selection and search methods read those and not the
 * displayed text.
 */
#include "organiser/ui/VistaAgrupada.h"

#include "platform/ComparaTexto.h"
#include "platform/qt/TextoQt.h"

#include <QFontDatabase>

#include <QHeaderView>
#include <algorithm>

namespace {

constexpr int kRolN = Qt::UserRole;
constexpr int kRolCabecera = Qt::UserRole + 1;
constexpr int kRolGrupo = Qt::UserRole + 2;

// A missing or empty field counts as 0, and so does text that does not start with a number.
int Entero(const FilaVista& f, const std::string& campo)
{
    auto it = f.find(campo);
    return it == f.end() || it->second.empty() ? 0 : std::atoi(it->second.c_str());
}

} // namespace

TVistaAgrupada::TVistaAgrupada(QWidget* parent) : QTreeWidget(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    header()->setStretchLastSection(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(254, 227, 177));
    setPalette(p);
}

// `activa` must be an index into `vistas` unless that is empty, since Reconstruye uses it
// unchecked.
void TVistaAgrupada::FijaVistas(std::vector<DefVista> vistas, int activa)
{
    vistas_ = std::move(vistas);
    activa_ = activa;
    Reconstruye();
}

// An index out of range or already active is ignored, which spares a rebuild and keeps the
// selection.
void TVistaAgrupada::ActivaVista(int i)
{
    if (i < 0 || i >= int(vistas_.size()) || i == activa_) return;
    activa_ = i;
    Reconstruye();
}

void TVistaAgrupada::FijaFilas(std::vector<FilaVista> filas)
{
    filas_ = std::move(filas);
    Reconstruye();
}

void TVistaAgrupada::Reconstruye()
{
    // This deletes the items, so the selection is lost and item pointers obtained earlier must not
    // be used again.
    clear();
    if (vistas_.empty()) return;
    const DefVista& v = vistas_[size_t(activa_)];
    QStringList titulos{v.TituloGrupo};
    for (const ColumnaVista& c : v.Columnas)
        titulos << c.Titulo;
    setColumnCount(int(titulos.size()));
    setHeaderLabels(titulos);
    // Groups in the order of their texts; rows keep their table order.
    std::map<std::string, std::vector<const FilaVista*>, plat::OrdenNombres> grupos;
    for (const FilaVista& f : filas_) {
        auto it = f.find(v.CampoGrupo);
        // Rows without the group field gather under the empty key. The pointers refer into filas_,
        // which must not change while the tree is being built.
        grupos[it == f.end() ? std::string() : it->second].push_back(&f);
    }
    const QBrush fondoGrupo(QColor(255, 255, 193));
    for (const auto& [clave, filas] : grupos) {
        auto* cab = new QTreeWidgetItem(this);
        cab->setText(0, plat::AQString(clave));
        cab->setData(0, kRolCabecera, true);
        // A header takes the N of its first row; there is one, because a group only comes into
        // being with a row.
        cab->setData(0, kRolN, Entero(*filas.front(), "N"));
        cab->setData(0, kRolGrupo, QByteArray::fromStdString(clave));
        for (int c = 0; c < columnCount(); ++c)
            cab->setBackground(c, fondoGrupo);
        for (size_t c = 0; c < v.Columnas.size(); ++c) {
            if (!v.Columnas[c].Total) continue;
            int suma = 0;
            for (const FilaVista* f : filas)
                suma += Entero(*f, v.Columnas[c].Campo);
            // Column 0 belongs to the group, so definition column c is shown at c + 1. Rows
            // holding "3", "" and "4" give the header 7.
            cab->setText(int(c) + 1, QString::number(suma));
        }
        for (const FilaVista* f : filas) {
            auto* it = new QTreeWidgetItem(cab);
            for (size_t c = 0; c < v.Columnas.size(); ++c) {
                auto campo = f->find(v.Columnas[c].Campo);
                if (campo != f->end()) it->setText(int(c) + 1, plat::AQString(campo->second));
            }
            it->setData(0, kRolN, Entero(*f, "N"));
            it->setData(0, kRolCabecera, false);
            it->setData(0, kRolGrupo, QByteArray::fromStdString(clave));
        }
    }
    // Expanding comes first so that the rows count towards the column widths. The last column is
    // left out because it stretches.
    expandAll();
    for (int c = 0; c + 1 < columnCount(); ++c)
        resizeColumnToContents(c);
}

// The current item wins if it is selected, otherwise the first selected one. For a header the
// result is true with the N of its group's first row.
std::optional<organizador::SeleccionVista> TVistaAgrupada::Seleccion() const
{
    const QList<QTreeWidgetItem*> sel = selectedItems();
    QTreeWidgetItem* it =
        sel.contains(currentItem()) ? currentItem() : (sel.isEmpty() ? nullptr : sel.front());
    if (!it) return std::nullopt;
    return organizador::SeleccionVista{it->data(0, kRolCabecera).toBool(), it->data(0, kRolN).toInt()};
}

// Empty both without a selection and for the group with the empty key; Seleccion tells the two
// apart.
std::string TVistaAgrupada::GrupoSeleccionado() const
{
    const QList<QTreeWidgetItem*> sel = selectedItems();
    QTreeWidgetItem* it =
        sel.contains(currentItem()) ? currentItem() : (sel.isEmpty() ? nullptr : sel.front());
    return it ? it->data(0, kRolGrupo).toByteArray().toStdString() : std::string();
}

std::vector<int> TVistaAgrupada::NsSeleccionados() const
{
    std::vector<int> v;
    for (QTreeWidgetItem* it : selectedItems()) {
        if (!it->data(0, kRolCabecera).toBool()) {
            v.push_back(it->data(0, kRolN).toInt());
            continue;
        }
        // A header stands for all its rows. Selecting a header over 4 and 7 together with row 7
        // collects 7 twice, which the sort and unique below reduce to 4, 7.
        for (int i = 0; i < it->childCount(); ++i)
            v.push_back(it->child(i)->data(0, kRolN).toInt());
    }
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

QTreeWidgetItem* TVistaAgrupada::Cabecera(const std::string& grupo) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, kRolGrupo).toByteArray().toStdString() == grupo) return topLevelItem(i);
    return nullptr;
}

// Only rows are searched: a header carries its first row's N too and would be found in its place.
QTreeWidgetItem* TVistaAgrupada::FilaDeN(int n) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        for (int j = 0; j < topLevelItem(i)->childCount(); ++j)
            if (topLevelItem(i)->child(j)->data(0, kRolN).toInt() == n) return topLevelItem(i)->child(j);
    return nullptr;
}
