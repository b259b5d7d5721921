#pragma once
// The owner of Tarvel's windows: it makes the main window, which makes and
// frees the data frame, the solution windows (docked and floating), the
// side panels and the dialogs; while it lives it answers the windows' door
// (shell/ui/VentanasTarvel.h). It frees the main window first, which closes
// its child windows and saves the configuration (the door still names it
// then), and only then gives the door back.
#include "shell/ui/VentanasTarvel.h"

#include <QPointer>

class TDuenoTarvel final : public InterfazVentanasTarvel
{
  public:
    // Installs itself as the door.
    TDuenoTarvel();
    ~TDuenoTarvel() override;
    TDuenoTarvel(const TDuenoTarvel&) = delete;
    TDuenoTarvel& operator=(const TDuenoTarvel&) = delete;

    // The main window, made when missing (at start, or after it was freed).
    TMainForm& AbrePrincipal();
    TMainForm* Principal() override;
    void AbreAyuda() override;

  private:
    QPointer<TMainForm> principal_;
    InterfazVentanasTarvel* anterior_;
};
