#pragma once
// The subject-name colour panel: the current subject name's sample and the
// "Color" button that edits it. The data frame shows it beside its pages
// while the subject-name page is active.
#include "dataentry/ui/FormColor.h"

#include <QWidget>

#include <functional>

class QPushButton;
namespace plat {
class Tabla;
}

class TFormColorNomAsg : public QWidget
{
    Q_OBJECT

  public:
    TFormColorNomAsg(plat::Tabla& nomAsg, QWidget* padre);
    // The sample from the current subject-name row (empty colours leave it).
    void MuestraRegistro();
    void BColorAsigClick();
    MuestrasColor Muestras() const { return {muestra_, solida_}; }
    // Called after the row's colours were written.
    void TrasColor(std::function<void()> f) { trasColor_ = std::move(f); }

  private:
    plat::Tabla& t_;
    std::function<void()> trasColor_;
    MuestraColor* muestra_ = nullptr;
    MuestraColor* solida_ = nullptr;
};

// The current row's colours into a caller's samples: an empty or unreadable
// colour leaves that colour of the samples as it was.
void PintaMuestrasRegistro(plat::Tabla& t, MuestrasColor m);
