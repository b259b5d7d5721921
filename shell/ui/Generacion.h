#pragma once
// The main window's generation commands: what a run needs of the window and
// its frames, handed with the mode to the generation dialog through the
// factory the program installs. Owned by the main window, which it reaches as
// LadoPrincipal; GeneraHorario (MainForm.h) comes here too.
#include "model/ModoGeneracion.h"

class LadoPrincipal;

class ComandosGeneracion
{
  public:
    explicit ComandosGeneracion(LadoPrincipal& lado) : lado_(&lado) {}

    // Runs the mode (see GeneraHorario); Ninguno runs nothing.
    void Genera(modelo::TModoGeneracion modo) const;
    // The same without a main window (a headless caller): the run does
    // without the window's services.
    static void GeneraSinVentana(modelo::TModoGeneracion modo);

  private:
    static void Genera(LadoPrincipal* lado, modelo::TModoGeneracion modo);
    LadoPrincipal* lado_;
};
