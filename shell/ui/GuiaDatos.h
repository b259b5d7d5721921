#pragma once
// What the guide changes of the main window that owns it; the main window
// implements it.
#include "dataentry/InterfazMarcoDatos.h"

class InterfazGuiaDatos
{
  public:
    virtual ~InterfazGuiaDatos() = default;
    // Only the data panel, without menu or tool bar, while the guide leads.
    virtual void SoloPanelDatos() = 0;
    // The data and solution panels, the tool bar and the data menu back.
    virtual void DevuelvePaneles() = 0;
    virtual void ActualizarTitulo() = 0;
    // The door of the data frame the guide leads through.
    virtual entrada::InterfazMarcoDatos& PuertaDatos() const = 0;
};
