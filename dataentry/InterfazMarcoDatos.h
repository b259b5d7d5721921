#pragma once
// What the main window and the program ask of the data frame: the frame
// implements it and its factory hands it over with the frame's widget
// (shell/ui/MainForm.h), so an operation renamed on either side no longer
// compiles instead of quietly doing nothing. Every method has a harmless
// default, which is what a caller gets while no frame is open or the frame
// is a stand-in without operations.
#include "dataentry/InterfazMarco.h"

namespace entrada {

class InterfazMarcoDatos
{
  public:
    virtual ~InterfazMarcoDatos() = default;

    // The page in front (Ninguna without pages).
    virtual PaginaMarco PaginaActiva() const { return PaginaMarco::Ninguna; }
    // The focus is in the frame's error grid.
    virtual bool FocoEnErrores() const { return false; }
    // A page brought to the front, as a click on its tab brings it; the tab
    // of a page shown or hidden (the data-entry guide leads through them).
    virtual void MuestraPagina(PaginaMarco) {}
    virtual bool PestanaVisible(PaginaMarco) const { return false; }
    virtual void FijaPestanaVisible(PaginaMarco, bool /*visible*/) {}
    // Every data check; the errors found (HayErrores).
    virtual int CompruebaDatos() { return 0; }
    // The focus entered the frame from outside / left it for the main
    // window's other panels.
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    // A solution window hands the focus back while errors are shown.
    virtual void PageControlEnter() {}
    // The frame's own texts after a language change.
    virtual void TraduceTextos() {}
    // Hides the frame's search dialog.
    virtual void OcultaBuscar() {}
    // Every table and the data comment into the model.
    virtual void LeeTablas() {}
    // A generation's first step; without one of its own, the tables are read.
    virtual void PreparaGeneracion() { LeeTablas(); }
    // The subject-line table was numbered again behind the frame: the lines
    // it shows are numbered from 1 again.
    virtual void RenumeraLineasMostradas() {}
    // The preference panel again, after a report hid it.
    virtual void MuestraPanelPref() {}
    // What is typed and not yet left goes into the tables and the model.
    virtual void TerminaEdicion() {}

    // ---- the edit commands of the main menu and the data tool panel ----
    virtual void CortaLineas() {}
    virtual void CopiaLineas() {}
    virtual void PegaLineas() {}
    virtual void BorraLineas() {}
    virtual void InsertaLinea() {}
    virtual void SuprimeLinea() {}
    virtual void RecuperaLinea() {}
    virtual void Filtra() {}
    virtual void Busca() {}
};

} // namespace entrada
