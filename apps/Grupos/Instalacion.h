#pragma once
// What Grupos plugs in at start: the window of every step of the wizard (the
// wizard's factory table, organiser/ui/VentanasPaso.h) and the report runner,
// the modal preview from which the student listings are printed. The program
// holds one for its whole run; the organiser's window tests hold one as the
// program does, so they run its wiring instead of copies of it. The wizard
// refuses to start without any of it. Its end puts back what was installed
// before.
#include "organiser/Pasos.h"
#include "organiser/ui/VentanasPaso.h"
#include "printing/informe/Render.h"

#include <map>

class InstalacionGrupos
{
  public:
    InstalacionGrupos();
    ~InstalacionGrupos();
    InstalacionGrupos(const InstalacionGrupos&) = delete;
    InstalacionGrupos& operator=(const InstalacionGrupos&) = delete;

  private:
    std::map<organizador::VentanaPaso, FabricaVentanaPaso> fabricas_;
    inf::EjecutorInforme ejecutor_;
};
