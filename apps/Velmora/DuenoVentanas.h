#pragma once
// The owner of Velmora's one window: it makes the launcher's window when
// asked, frees it when the window is closed (so a window closed is
// forgotten, and the next request makes a new one with a fresh version
// check) and frees it at the end if it is still there. No window of the
// launcher reaches another, so it needs no door.
#include <QPointer>

class TFormQInter;

class TDuenoVelmora final
{
  public:
    TDuenoVelmora() = default;
    ~TDuenoVelmora();
    TDuenoVelmora(const TDuenoVelmora&) = delete;
    TDuenoVelmora& operator=(const TDuenoVelmora&) = delete;

    // The window, made (its version check included) when missing.
    TFormQInter& AbreVentana();
    // The window while it is open.
    TFormQInter* Ventana() const { return ventana_.data(); }

  private:
    QPointer<TFormQInter> ventana_;
};
