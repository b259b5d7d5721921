#pragma once
// What the session panel (TFormInfoSesion) reaches of the solution window
// whose cell its commands work on. The window implements it; the panel
// never sees the rest of it, and finds the window's door on the widget it
// was given.
namespace modelo {
struct TEntidad;
}

class LadoPanelSesion
{
  public:
    virtual ~LadoPanelSesion() = default;
    // Whether the page shown is one of the timetable views (else a list or
    // the comments).
    virtual bool PaginaVista() const = 0;
    // The cell the commands act on and the entities of the view shown.
    virtual bool CeldaActual(int& dia, int& hueco, int& entidad) const = 0;
    virtual const modelo::TEntidad* Entidades() const = 0;
    virtual void ActualizaResumen() = 0;
    // "Poner" on the window's current cell.
    virtual void MPonerClick() = 0;
    // This window's timetable grids draw the timetable again.
    virtual void RepintaVistas() = 0;
};
