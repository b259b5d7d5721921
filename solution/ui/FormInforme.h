#pragma once
// The placement report: what putting a session or free text by hand would
// cause, line by line, with the choices "&Poner", "&No poner", "&Ver cambios",
// "Poner desplazadas (&Generar)" and "Salvar &estado actual". The analysis
// (model/InformeColocacion.h) writes the lines; the put, permute and swap
// commands show the window when it holds a warning or an impossibility and
// act on its modal result.
#include "model/InformeColocacion.h"
#include "model/ResultadoModal.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

// What the report reaches of other windows; the program installs them at
// start. A missing entry leaves its button disabled.
struct ServiciosInforme
{
    // Shows the change viewer modally on record 200 (Tag 1: it offers
    // "&Poner", "&No poner" and "Poner desplazadas (&Generar)") and returns
    // its modal result.
    std::function<int(QWidget* dueno)> VerCambios;
    // The main window's "Salvar &estado actual".
    std::function<void()> SalvarEstado;
};
ServiciosInforme& ServiciosFormInforme();

class TFormInforme : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormInforme(QWidget* owner = nullptr);
    ~TFormInforme() override;

    // The lines the report shows (at most 100 of 99 characters), taken
    // before it shows.
    void FijaInforme(const modelo::TInformeColocacion& informe) { informe_ = informe; }
    const modelo::TInformeColocacion& Informe() const { return informe_; }
    int NumLineas() const { return informe_.NumLineas(); }

    void FormActivate();
    void BVerCambiosClick();
    void BSalvarEstadoClick();
    void BPonerDesplazadasClick() {}

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    modelo::TInformeColocacion informe_;
    QListWidget* listBox_ = nullptr;
    QPushButton* bPoner_ = nullptr;
    QPushButton* bNoPoner_ = nullptr;
    QPushButton* bVerCambios_ = nullptr;
    QPushButton* bPonerDesplazadas_ = nullptr;
    QPushButton* bSalvarEstado_ = nullptr;
};

// The report as the hand edits show it: created with `informe`'s lines,
// owned by `dueno`, translated by `traduce`, run modally; its modal result.
int MuestraFormInforme(QWidget* dueno, const modelo::TInformeColocacion& informe,
                       const std::function<void(QWidget*)>& traduce = {});
