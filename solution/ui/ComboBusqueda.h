#pragma once
// An editable lookup over a list table of the data module: the list shows the
// key field with some descriptive fields beside it, choosing a row puts its
// key in the edit, and the user may also type a text of his own.
#include "platform/tablas/Tabla.h"

#include <QComboBox>

#include <string>
#include <vector>

class TComboBusqueda : public QComboBox
{
    Q_OBJECT

  public:
    // `campo` is the key field (ABREV); `columnas` the fields shown beside it,
    // each with its width in characters.
    TComboBusqueda(plat::Tabla* lista, std::string campo, std::vector<std::pair<std::string, int>> columnas,
                   QWidget* padre = nullptr);

    // Reads the shown rows of the table again (without moving its cursor).
    void Rellena();
    // The caption of the drop-down list.
    void FijaTituloLista(const QString& titulo);
    QString TituloLista() const { return titulo_; }
    // The key as it stands in the edit.
    QString Texto() const { return currentText(); }

  private:
    plat::Tabla* lista_;
    std::string campo_;
    std::vector<std::pair<std::string, int>> columnas_;
    QString titulo_;
};
