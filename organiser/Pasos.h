#pragma once
// The wizard's steps as a pure state machine: a button or menu item and the
// current step in, the next step (and the guard that refused the one asked
// for) out. The window layer shows the refusal's message, closes the step it
// leaves and opens the window the next step names.
#include <string>
#include <vector>

namespace organizador {

// The window a step opens.
enum class VentanaPaso {
    Introduccion, // step 0: no window, the wizard's introduction layout
    Datos,        // 1: the data-folder dialog (modal)
    Cursos,       // 2
    Alumnos,      // 3 and 6
    AsigCur,      // 4
    Tipos,        // 5
    Exportar,     // 7 (modal)
    NomAsg,       // 20
    Profes,       // 21
    Grupos,       // 22
    Aulas,        // 23
    Listados,     // 24 (modal)
};

// What the wizard does by itself once a step's modal window has closed.
enum class TrasModal { Nada, Siguiente, Anterior };

struct DefPaso
{
    int Paso;
    VentanaPaso Ventana;
    std::string Titulo; // the window's caption (Windows-1252)
    bool Modal;
    TrasModal Despues;
};

// Every step, in step order; null for a number that is no step.
const std::vector<DefPaso>& DefinicionPasos();
const DefPaso* BuscaPaso(int paso);

// The step menu of "Ir a ...", in menu order: the item's component name,
// its caption, the step it opens and the guards it applies.
struct ItemMenuPaso
{
    std::string Objeto;
    std::string Titulo;
    int Paso;
    bool GuardaCarpeta;
    bool GuardaCurso;
};
const std::vector<ItemMenuPaso>& MenuPasos();

// Which guard refused the step asked for (the wizard shows its message).
enum class Rechazo { Ninguno, FaltaCarpeta, FaltaCurso };

struct Transicion
{
    int Paso = 0;
    Rechazo Motivo = Rechazo::Ninguno;
    bool operator==(const Transicion&) const = default;
};

// What the guards let through. `hayCarpeta`: a data folder is in use;
// `hayCurso`: a working course is set.
Transicion Siguiente(int paso, bool hayCarpeta, bool hayCurso);
Transicion Anterior(int paso, bool hayCarpeta, bool hayCurso);
Transicion PorMenu(const ItemMenuPaso& item, bool hayCarpeta, bool hayCurso);

// The message of a refusal (empty for none).
std::string MensajeRechazo(Rechazo r);

} // namespace organizador
