#pragma once
// The search and replace dialog of the data frame: finds rows of the frame's
// current table by the current column of its current grid, and replaces the
// value there. Stays on top, not modal; the frame creates it on first use,
// hides it when a page is left and frees it with itself.
#include "dataentry/Busqueda.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;
namespace plat {
class Tabla;
}

class TFormBuscar : public QDialog
{
    Q_OBJECT

  public:
    // Where to search, read anew at every button press: the table and the
    // field of the current column (nullptr / "" when there is none).
    struct Destino
    {
        plat::Tabla* tabla = nullptr;
        std::string campo;
    };
    explicit TFormBuscar(std::function<Destino()> destino, QWidget* padre = nullptr);

    plat::OpcionesBusqueda Opciones() const;
    // 1 found, 0 not.
    int Busca();

  public slots:
    void BBuscaClick();
    void BReemplazarClick();
    void ReemplazaTodo0Click();

  public:
    // After a move or an edit: the frame's grids show the table again.
    void DespuesDeMover(std::function<void()> f) { despuesDeMover_ = std::move(f); }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    std::function<Destino()> destino_;
    std::function<void()> despuesDeMover_;
    QLineEdit* buscar_ = nullptr;
    QLineEdit* reemplazar_ = nullptr;
    QCheckBox* completa_ = nullptr;
    QCheckBox* mayoMin_ = nullptr;
    QRadioButton* adelante_ = nullptr;
    QRadioButton* atras_ = nullptr;
};
