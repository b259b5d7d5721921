#pragma once
// The search dialog of a record navigator: the rows of a list table (a second
// object over the navigated table's file) in the order of the field chosen in
// "Buscar por"; what is typed in "Buscar caracteres" takes the list to the
// first row at or after it in that order, and OK (or a double click) takes the
// navigated table to the chosen row.
#include "platform/tablas/Tabla.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
namespace plat {
class ModeloTabla;
class RejillaTabla;
} // namespace plat

struct CampoBusqueda
{
    std::string campo;
    std::string titulo; // Windows-1252
};

class DialogoBusqueda : public QDialog
{
    Q_OBJECT

  public:
    // The list shows its stored rows; it goes back to its order when the
    // dialog closes.
    DialogoBusqueda(plat::Tabla& lista, std::vector<CampoBusqueda> campos, QWidget* padre = nullptr);
    ~DialogoBusqueda() override;

    // The row chosen, valid in every table object over the list's file; empty
    // when the list has none.
    plat::Marcador Elegida() const;
    // "Buscar por": the list in the order of field `i` of the dialog's fields.
    void FijaCampo(int i);

  private:
    void Busca(const QString& texto);

    QComboBox* cbCampo;
    QLineEdit* EditBuscar;
    plat::RejillaTabla* Rejilla;

    plat::Tabla& lista_;
    std::vector<CampoBusqueda> campos_;
    std::string indiceAntes_;
    std::unique_ptr<plat::ModeloTabla> modelo_;
};

// Searches `tabla` with the dialog over `lista` (caption `titulo`, object name
// `nombre`), shown through `ejecuta` when given; a row still being typed in
// `tabla` is stored first (when a rule refuses it the dialog does not open).
// true when `tabla` moved to the row chosen.
bool BuscaConDialogo(QWidget* padre, const char* nombre, const std::string& titulo, plat::Tabla& tabla,
                     plat::Tabla& lista, std::vector<CampoBusqueda> campos,
                     const std::function<int(QDialog&)>& ejecuta = {});
