#pragma once
// The subject-line filter dialog: a criterion per field of the subject-line
// grid (a value matched exactly, at the start or anywhere, with or without
// regard to case, or a range), the fields listed by number or by name, all
// of them or only those with a criterion. Modal; the frame applies what it
// holds after OK.
#include "dataentry/FiltroDialogo.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QVBoxLayout;

class TFormFiltro : public QDialog
{
    Q_OBJECT

  public:
    // A field offered: its name, its column title, its number in the table.
    struct CampoFiltro
    {
        std::string campo;
        std::string titulo;
        int numero = 0;
    };
    // `criterios`: those set now; `porDefecto`: the field shown first.
    TFormFiltro(std::vector<CampoFiltro> campos, const plat::Filtro& criterios, const std::string& porDefecto,
                QWidget* padre = nullptr);

    // The criteria as the dialog holds them (those not empty).
    plat::Filtro Criterios() const;
    // The field whose criterion the editors show ("" none).
    std::string CampoActual() const;
    void MuestraCampo(const std::string& campo);

  public slots:
    // "Ver resumen": the criteria in a message, or that there are none.
    void VerResumen();
    // "Otra búsqueda": every criterion cleared.
    void OtraBusqueda();

  private:
    // The dialog's parts, built in order by the constructor.
    QVBoxLayout* CreaCampos();
    QGroupBox* CreaCriterio();
    QHBoxLayout* CreaBotones();
    void Conecta();

    void LlenaLista();
    void CargaEditores();
    void GuardaEditores();
    void ActualizaEstado();

    std::vector<CampoFiltro> campos_;
    std::vector<entrada::CriterioFiltro> criterios_; // parallel to campos_
    int actual_ = -1;
    std::string sinCriterios_; // the summary's text without criteria
    bool cargando_ = false;
    QListWidget* lista_ = nullptr;
    QRadioButton *todos_ = nullptr, *buscados_ = nullptr, *alfabetico_ = nullptr, *logico_ = nullptr;
    QRadioButton *porValor_ = nullptr, *porRango_ = nullptr;
    QRadioButton *exacta_ = nullptr, *comienzo_ = nullptr, *cualquiera_ = nullptr;
    QCheckBox* mayusculas_ = nullptr;
    QLineEdit *valor_ = nullptr, *desde_ = nullptr, *hasta_ = nullptr;
    // The buttons that clear each of those edits.
    QPushButton *limpiar_ = nullptr, *vaciarDesde_ = nullptr, *vaciarHasta_ = nullptr;
};
