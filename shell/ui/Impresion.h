#pragma once
// The main window's print commands: the print command, which takes once what
// is in front and prints the report chosen from that, and the printed-texts
// dialog. The reports themselves come through the factories. Owned by the
// main window, which it reaches as LadoPrincipal.
#include "printing/Impresion.h"

class LadoPrincipal;

class ComandosImpresion
{
  public:
    explicit ComandosImpresion(LadoPrincipal& lado) : lado_(lado) {}

    impresion::InstantaneaImpresion TomaInstantanea() const;
    // Nothing when no report belongs to what is in front.
    void Imprime();
    void CambioTextos();

  private:
    LadoPrincipal& lado_;
};
