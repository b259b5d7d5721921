#pragma once
// "Añadir profesores" and "Añadir aulas": a copy of the teachers (rooms) in a
// grid, numbered blocks appended to it, rows typed one by one, and "&OK"
// merging the copy back into the work table by abbreviation. The data frame
// re-reads the table into the model when the dialog closes.
#include "dataentry/Borrado.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace entrada {
class TDataMod;
struct BloqueAnadir;
} // namespace entrada
class NavegadorTabla;
namespace plat {
class ModeloTabla;
class RejillaTabla;
class Tabla;
} // namespace plat

class TFormAnadirEntidades : public QDialog
{
    Q_OBJECT
  public:
    ~TFormAnadirEntidades() override;

    void BAnadirBloqueClick();
    void BOKClick();

  protected:
    TFormAnadirEntidades(entrada::TDataMod& modulo, entrada::ClaseEntidad clase, QWidget* owner);
    // The block's fields of the kind's own (department, building, capacity).
    virtual void CompletaBloque(entrada::BloqueAnadir&) const {}
    // The prefixes follow the teachers' department; the grid takes its lookup.
    QLineEdit* EdAbrevEmpieza;
    QLineEdit* EdNombreEmpieza;
    plat::RejillaTabla* Rejilla; // DBGridProfes / DBGridAulas
    // The block's own fields, between the count and the prefixes.
    QWidget* bloque_;
    entrada::TDataMod& m_;
    entrada::ClaseEntidad clase_;
    std::unique_ptr<plat::ModeloTabla> modelo_;

  private:
    void TerminaEdicion();

    QSpinBox* EdNumProf;
    QPushButton* BAnadirBloque;
    QLabel* LExplicacion;
    QPushButton* BOK;
    QPushButton* BCancelar;
    NavegadorTabla* Navegador;
};

class TFormAnadirProfes : public TFormAnadirEntidades
{
    Q_OBJECT
  public:
    TFormAnadirProfes(entrada::TDataMod& modulo, QWidget* owner);
    ~TFormAnadirProfes() override;
    void wwDBLookupDepartProfChange();

  protected:
    void CompletaBloque(entrada::BloqueAnadir& b) const override;

  private:
    QComboBox* wwDBLookupDepartProf;
    std::function<void(plat::Tabla&)> antesDePublicar_;
};

class TFormAnadirAulas : public TFormAnadirEntidades
{
    Q_OBJECT
  public:
    TFormAnadirAulas(entrada::TDataMod& modulo, QWidget* owner);
    void TraduceTextos();

  protected:
    void CompletaBloque(entrada::BloqueAnadir& b) const override;

  private:
    QLineEdit* EdEdificio;
    QSpinBox* EdMaxAlumAula;
};

// The data frame's bulk-add buttons: 'P' teachers, 'A' rooms, 'G' a group
// from a template. The dialog is made, translated by `traduce`, shown modally
// (through `ejecuta` when given) and freed. Other kinds do nothing.
void EjecutaAnadirEntidades(QWidget* owner, char tipo, const std::function<void(QWidget*)>& traduce = {},
                            const std::function<int(QDialog&)>& ejecuta = {});
