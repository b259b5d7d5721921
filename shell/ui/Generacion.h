#pragma once
// The main window's generation commands: what a run needs of the window and
// its frames, handed with the mode to the generation dialog through the
// factory the program installs. Owned by the main window, which it reaches as
// LadoPrincipal; GeneraHorario (MainForm.h) comes here too.
class LadoPrincipal;

class ComandosGeneracion
{
  public:
    explicit ComandosGeneracion(LadoPrincipal& lado) : lado_(&lado) {}

    // Runs the mode of that name ("PonerTodas", ..., see GeneraHorario); a
    // name that is none of them runs nothing.
    void Genera(const char* modo) const;
    // The same without a main window (a headless caller): the run does
    // without the window's services.
    static void GeneraSinVentana(const char* modo);

  private:
    static void Genera(LadoPrincipal* lado, const char* modo);
    LadoPrincipal* lado_;
};
