#pragma once
// What the data module's new-record rules and the transfers between the work
// tables and the model need of the data frame: the filter bar, the active
// page, the caption of the connection page's label, the current row of a
// page's master table, the side panel, the frame's current table, the filter
// dialog and the solution windows' own table objects. The frame implements
// it and installs itself with TDataMod::FijaMarco while it is open; tests
// fake it. Every method has the headless default, so the rules and the
// transfers run without windows.
#include <string>
#include <vector>

namespace plat {
class Tabla;
}

namespace entrada {

// The data frame's pages.
enum class PaginaMarco {
    Ninguna,
    NomAsg,      // "Asignaturas" (subject names)
    Asig,        // subject lines
    Profes,      // "Profes."
    Grupos,      // "Grupos"
    Aulas,       // "Aulas"
    PrGrAs,      // "Pr/Gr/As"
    AsigProf,    // "Asig. de prof."
    Conex,       // "Conex."
    ResumenPref, // "Resumen de pref."
    Comentarios, // "Comentarios"
};

// The five boxes of the subject-line filter bar.
enum class CajaFiltro { Asig, Prof, Grup, Aula, Conex };

class InterfazMarco
{
  public:
    virtual ~InterfazMarco() = default;

    // ---- read by the new-record rules ----
    // Text of a filter-bar box (CBAsigFiltro ... CBConexFiltro), untrimmed.
    virtual std::string TextoFiltro(CajaFiltro) const { return {}; }
    virtual PaginaMarco PaginaActiva() const { return PaginaMarco::Ninguna; }
    // Caption of the connection page's label LFlex.
    virtual std::string TextoLFlex() const { return {}; }
    // ABREV of the current row of the page's master table (TablaProf,
    // TablaGrup, TablaAula, TablaConex). Default: the data module's table
    // object; "" when it is closed or empty or the page has none.
    virtual std::string AbrevMaestraActual(PaginaMarco pagina) const;
    // Refreshes the preferences side panel when it is shown.
    virtual void RefrescaPanelPref() {}

    // ---- used by the transfers ----
    // The table of the frame's current grid (TablaActual).
    virtual plat::Tabla* TablaActual() const { return nullptr; }
    virtual void FijaTablaActual(plat::Tabla*) {}
    // The subject-line filter dialog: LeeAsig keeps its criteria (at most
    // 20), clears and applies it, and afterwards gives them back.
    virtual void SuspendeFiltroDialogo() {}
    virtual void RestauraFiltroDialogo() {}
    // Applies the subject-line filter bar to TablaAsig (AplicaBarraFiltro).
    virtual void AplicaBarraFiltro() {}
    // The open solution windows' own table objects of a kind ('P' teachers,
    // 'G' groups, 'A' rooms): the writes close them and open them again.
    virtual std::vector<plat::Tabla*> TablasSolucion(char /*tipo*/) const { return {}; }
    // A write has just rewritten this table (the frame re-binds its lookup
    // boxes, shows the connection grid only when it has rows, ...).
    virtual void TablaReescrita(plat::Tabla&) {}
    // The text of the comment memo for LeeTablas; false without a frame
    // (ComentarioDatos then keeps its text).
    virtual bool TextoComentario(std::string& /*texto*/) const { return false; }
};

} // namespace entrada
