#pragma once
// The owner of Grupos's windows: it makes the wizard, which makes the step
// windows and their dialogs; while it lives it answers the windows' door
// (organiser/ui/VentanasGrupos.h), and it frees them in order when it goes:
// the door first (so nothing reaches a window being freed), then the
// wizard, which frees the step's window and its dialogs before itself.
#include "organiser/ui/VentanasGrupos.h"

#include <QPointer>

class TDuenoGrupos final : public InterfazVentanasGrupos
{
  public:
    // Installs itself as the door.
    TDuenoGrupos();
    ~TDuenoGrupos() override;
    TDuenoGrupos(const TDuenoGrupos&) = delete;
    TDuenoGrupos& operator=(const TDuenoGrupos&) = delete;

    // The wizard, made when missing (at start, or after it was freed).
    TControlaForm& AbreAsistente();
    TControlaForm* Asistente() override { return asistente_.data(); }

  private:
    QPointer<TControlaForm> asistente_;
    InterfazVentanasGrupos* anterior_;
};
