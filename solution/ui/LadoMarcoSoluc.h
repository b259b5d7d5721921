#pragma once
// What a solution window's pieces (its editing, EdicionMarcoSoluc; its report
// lists, ListasMarcoSoluc; its comments page, ComentariosMarcoSoluc) reach of
// the window that owns them: its views and grids, the current cell, the
// entity each view shows, the session panel and summary. The window
// implements it; the pieces never see the rest of it.
#include "model/FormatoCelda.h"
#include "solution/ListasSoluc.h"
#include "solution/VistaSoluc.h"

class QWidget;
class TRejillaDibujo;
struct ServiciosMarcoSoluc;
namespace modelo {
struct TEntidad;
}

class LadoMarcoSoluc
{
  public:
    virtual ~LadoMarcoSoluc() = default;
    // The window as a widget: the parent of the popup menu and the dialogs.
    virtual QWidget* Ventana() = 0;
    // 0 for the docked window.
    virtual int Slot() const = 0;
    virtual const ServiciosMarcoSoluc& Servicios() const = 0;
    // The view shown (1..6, 0 on the list and comment pages) and its grid.
    virtual int Vista() const = 0;
    virtual TRejillaDibujo* Rejilla() const = 0;
    virtual TRejillaDibujo* RejillaDeVista(int vista) const = 0;
    // The state the grid of a view draws.
    virtual solucion::TEstadoVista EstadoDe(int vista) const = 0;
    // The kind and the entity of the view shown last (the teachers' first).
    virtual modelo::TTipoEntidades TipoEntidades() const = 0;
    virtual int Entidad() const = 0;
    // The entity a view's kind shows becomes `entidad`.
    virtual void FijaEntidadDeVista(int vista, int entidad) = 0;
    // The cell the commands act on and the entities of the view shown.
    virtual bool CeldaActual(int& dia, int& hueco, int& entidad) const = 0;
    virtual const modelo::TEntidad* Entidades() const = 0;
    // The list page shown and the session of its current row (-1 none).
    virtual solucion::TListaSolucion ListaMostrada() const = 0;
    virtual int SesionDeFila() const = 0;
    // Every solution window's grids show the timetable again.
    virtual void RepintaSoluciones() = 0;
    virtual void ActualizaResumen() = 0;
    virtual void MuestraPanelSesion(int sesion, int texto) = 0;
    virtual void ConfiguraCelda() = 0;
};
