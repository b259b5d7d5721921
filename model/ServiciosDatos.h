#pragma once
// What the preparation for generation needs of data entry and of the main
// window: the error table, the data checks, the subject table's renumbering,
// the status bar and the memory warning. Data entry installs the real services
// (InstalaServiciosDatos); until then, and in headless runs, the defaults do
// nothing except the memory warning, which shows its box. Tests install fakes.
#include "model/Modelo.h"

#include <string>
#include <vector>

namespace modelo {

// The work tables of groups, teachers and rooms, whose rows the error table names.
enum class TablaEntidades { Grupos, Profes, Aulas };

class ServiciosDatos
{
  public:
    virtual ~ServiciosDatos() = default;

    // ---- the error table ----
    // Appends one row (text, table name, 0-based row or -1 for a heading, item).
    virtual void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item);
    virtual void VaciarErrores() {}
    // Lays the main window's lower panel out against the error list.
    virtual void AjustarPanelSol() {}

    // ---- the data checks (their findings go through AnadeError) ----
    virtual void CompruebaNomAsig() {}
    virtual void CompruebaAsig() {}
    virtual void CompletaAsigProf() {}
    virtual void CompruebaAsigProf() {}
    // kind "Grup", "Prof" or "Aula"; registro -1 = all. Whether it found anything.
    virtual int CompruebaEntidades(const std::string& tipo, int registro);
    // The row (0-based) under which the error table reports model slot `slot`
    // of `tabla`, as the data module last numbered them; -1 never numbered.
    virtual int FilaEntidad(TablaEntidades tabla, int slot);

    // ---- the subject table ----
    // The data module's "checking" mark: while set, its change handlers do nothing.
    virtual void PonComprobando(int valor);
    // Enables or disables the controls (grids) bound to the subject table.
    virtual void ActivaVistasAsig(bool activas);
    // Flushes the subject tables, numbers the rows 1..n into N in the grid's
    // current order and returns the rows' ID in that order. false when the
    // table is not open (nothing to number).
    virtual bool RenumeraTablaAsig(std::vector<int>& idsEnOrden);

    // ---- the main window ----
    // Text of the first panel of the status bar ("" clears it).
    virtual void TextoEstado(const std::string& texto);
    virtual void CursorEspera(bool espera);
    // The progress meter, 0..100.
    virtual void Progreso(int porcentaje);
    // The memory warning: "MEMORIA INSUFICIENTE " followed by where it failed.
    virtual void MensajeMemoria(const std::string& donde);
};

// Installs `s` (not owned) and returns the previous one; nullptr restores the defaults.
ServiciosDatos* InstalaServiciosDatos(ServiciosDatos* s);
ServiciosDatos& ServDatos();

// The engine's calls. A row naming a table row (linea >= 0) sets HayErrores;
// emptying the table clears it, whatever the installed services do.
void AnadeError(TEscuela& esc, const std::string& texto, const std::string& tabla, int linea, int item);
inline void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item)
{
    AnadeError(Escuela(), texto, tabla, linea, item);
}
void VaciarErrores(TEscuela& esc);
void MensajeMemoria(const std::string& donde);

// Status text and hourglass for the length of a step; both are restored on
// every exit, also an early return. Steps nest: when an inner step ends the
// outer step's text comes back.
class EstadoOcupado
{
  public:
    explicit EstadoOcupado(const std::string& texto);
    ~EstadoOcupado();
    void Texto(const std::string& texto);
    EstadoOcupado(const EstadoOcupado&) = delete;
    EstadoOcupado& operator=(const EstadoOcupado&) = delete;
};

} // namespace modelo
