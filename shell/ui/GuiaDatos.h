#pragma once
// What the guide changes of the main window that owns it; the main window
// implements it.
class InterfazGuiaDatos
{
  public:
    virtual ~InterfazGuiaDatos() = default;
    // Only the data panel, without menu or tool bar, while the guide leads.
    virtual void SoloPanelDatos() = 0;
    // The data and solution panels, the tool bar and the data menu back.
    virtual void DevuelvePaneles() = 0;
    virtual void ActualizarTitulo() = 0;
};
