#pragma once
// What the main window and the program ask of a solution window: the window
// implements it and its factory hands it over with the window's widget
// (shell/ui/MainForm.h), so an operation renamed on either side no longer
// compiles instead of quietly doing nothing. Every method has a harmless
// default, which is what a caller gets while no solution window is open or
// the window is a stand-in without operations.
#include "model/FormatoCelda.h"

#include <string>

namespace solucion {

class InterfazMarcoSoluc
{
  public:
    virtual ~InterfazMarcoSoluc() = default;

    // ---- what the print command and the menus read ----
    // The view shown (1..6), 0 on a list or the comments.
    virtual int Vista() const { return 0; }
    // The abbreviation of the entity the view shows (Windows-1252).
    virtual std::string AbrevActual() const { return {}; }
    // The component names of the page in front and of the page in front
    // among the other lists, as the print rules know them ("" none).
    virtual std::string NombrePagina() const { return {}; }
    virtual std::string NombrePaginaOtros() const { return {}; }
    // The report list last filled ("" none).
    virtual std::string ListaActualNombre() const { return {}; }
    // Whether the page shown is one of the six timetable views (else a list
    // or the comments): the session commands act after it.
    virtual bool PaginaVista() const { return true; }

    // ---- the main window's forwarded operations ----
    // Moves the window's table of a kind to the row of an abbreviation (the
    // data frame's synchronisation); false when no row has it.
    virtual bool PosicionaEn(modelo::TTipoEntidades /*tipo*/, const std::string& /*abrev*/) { return false; }
    virtual void TraduceTextos() {}
    virtual void ActualizaResumen() {}
    virtual void AplicaFuenteListas() {}
    virtual void ConfiguraCelda() {}
    virtual void CopiaPortapapeles() {}
    // What the comments page holds is stored (before a save).
    virtual void GuardaComentarios() {}

    // ---- the session commands of the tool panel and the menus ----
    virtual void MCopiarClick() {}
    virtual void MQuitarClick() {}
    virtual void MPonerClick() {}
    virtual void MEditarClick() {}
    virtual void MFijarClick() {}
    virtual void MFijartodoClick() {}
    virtual void MFijarhorarioClick() {}
    virtual void MMarcarClick() {}
    virtual void MMarcartodoClick() {}
    virtual void MPermutarClick() {}
    virtual void MIntercambiarClick() {}
    virtual void MMoverGenerarClick() {}
    // The same on the current row of a report list.
    virtual void MEditar2Click() {}
    virtual void MCopiar1Click() {}
    virtual void MPonerGenerarClick() {}
};

} // namespace solucion
