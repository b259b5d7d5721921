#pragma once
// The solution commands of the data file: asking for and reading the separate
// solution file of an old data file (<name>.R?? with its free texts in
// <name>.T??), and replacing the solution with a new empty one built from the
// data.
//
// The commands reach the main window only through VentanaPrincipal, so they
// run the same with the real window (ServiciosDe, over the door it opens to
// its pieces) and with fakes in tests.
#include <functional>
#include <string>

class QWidget;
class LadoPrincipal;

// What the commands need of the main window. Empty members do nothing
// (DialogoAbrir: cancelled; SalvarArchivoDatos: 0).
struct VentanaPrincipal
{
    // Window that owns the dialogs the commands open (may be null).
    QWidget* Dueno = nullptr;
    // Closes and frees every solution window (the data frame stays).
    std::function<void()> CerrarMarcosSoluc;
    // Closes and frees every child window (data frame, solution and side windows).
    std::function<void()> CerrarVentanasHijas;
    // modo 0: the model is written into the work tables.
    std::function<void(int modo)> AbrirMarcoDatos;
    std::function<void()> AbrirMarcoSoluc;
    std::function<void()> ActualizarTitulo;
    // Saves the current data file; 1 on success.
    std::function<int()> SalvarArchivoDatos;
    // What is typed and not yet left written, then whether the data or the
    // timetable changed since the last save (empty: the change flags alone).
    std::function<bool()> CambiosSinSalvar;
    // The open dialog: the chosen path, empty when cancelled.
    std::function<std::string(const std::string& carpeta, const std::string& filtro)> DialogoAbrir;
};

// The services of the real main window: its frames, title and writer, and
// its open dialog.
VentanaPrincipal ServiciosDe(LadoPrincipal& w);

// The Qt open dialog over a filter "description|pattern", both letter cases
// of the pattern matching: the chosen path, empty when cancelled.
std::string DialogoAbrirFiltroQt(QWidget* dueno, const std::string& carpeta, const std::string& filtro);

namespace comandos {

// The old-solution command: closes the solution windows, asks for
// <NombreArchivoDatos>.R?? in UltimoDirDatos, checks the name and the
// extension and reads the file; a solution window opens on success. 1 when a
// solution was read.
int MAbrirSolClick(const VentanaPrincipal& v);

// The new-solution command: offers to save modified data (a failed save
// stops it), asks before the current solution goes, and builds the sessions
// again from the data. 1 when a new solution was built.
int NuevaSolucClick(const VentanaPrincipal& v);

} // namespace comandos
