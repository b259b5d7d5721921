#pragma once
// What the later windows plug into the main window: the factories and
// dialogs the program installs at start (apps/Tarvel/Instalacion.h), and the
// way a frame is handed over with its door.
#include "dataentry/InterfazMarcoDatos.h"
#include "printing/Impresion.h"
#include "solution/InterfazMarcoSoluc.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class QDialog;
class QWidget;
class TMainForm;
namespace modelo {
enum class TModoGeneracion;
struct ServiciosRun;
struct TIncidencia;
} // namespace modelo

// A frame as its factory hands it over: a widget that implements the door
// the main window calls it through (InterfazMarcoDatos, InterfazMarcoSoluc).
// A frame class without its door cannot be handed over by mistake; a
// stand-in widget without operations is handed over as such (SinPuerta), and
// its callers get the door's harmless defaults.
template <class Puerta> class MarcoDe
{
  public:
    MarcoDe() = default;
    MarcoDe(std::nullptr_t) {}
    template <class T> MarcoDe(T* marco) : ventana_(marco)
    {
        static_assert(std::is_base_of_v<Puerta, T>, "a frame is handed over with its door");
    }
    static MarcoDe SinPuerta(QWidget* w)
    {
        MarcoDe m;
        m.ventana_ = w;
        return m;
    }
    QWidget* Ventana() const { return ventana_; }

  private:
    QWidget* ventana_ = nullptr;
};

// What the later windows plug in. A factory creates its window on the panel it
// is given (null for a floating solution window) and returns it; while a
// factory is missing the main window keeps its menus and panels but shows no
// frame.
struct FabricasVentanas
{
    // modo: 0 = the model is written into the work tables, 1 = the tables are read into the model.
    std::function<MarcoDe<entrada::InterfazMarcoDatos>(TMainForm&, QWidget* panel, int modo)> MarcoDatos;
    // panel: the docked one's (slot 0), or the main window itself, whose
    // window a floating one (slots 1..9) becomes.
    std::function<MarcoDe<solucion::InterfazMarcoSoluc>(TMainForm&, QWidget* panel, int slot)> MarcoSoluc;
    // File dialogs: the chosen path, empty when cancelled.
    std::function<std::string(TMainForm&, const std::string& carpeta, const std::string& filtro)>
        DialogoAbrir;
    std::function<std::string(TMainForm&, const std::string& carpeta, const std::string& archivo,
                              const std::string& filtro)>
        DialogoSalvar;
    // The general-parameters dialog: its result (1 OK, 2 cancel, 3 shown again).
    std::function<int(TMainForm&)> ParametrosGenerales;
    // The templates window, modal.
    std::function<void(TMainForm&)> ConfigurarPlantillas;
    // Opens `url` in the desktop's browser; false when none could.
    std::function<bool(const std::string& url)> AbreNavegador;
    // Runs one of the main window's modal dialogs (language editor, backup
    // settings) and returns its result; empty: the dialog's own exec().
    std::function<int(QDialog&)> EjecutaDialogo;
    // Printing: builds, previews and frees the report the print command chose
    // for what the snapshot shows; the printed-texts dialog, modal.
    std::function<void(const impresion::EleccionInforme&, const impresion::InstantaneaImpresion&)> Imprime;
    std::function<void(QWidget* owner)> CambioTextosImpresion;
    // The generation dialog: runs `modo` over the main window `dueno` (null
    // without one) with what the run needs of it; empty: nothing runs.
    std::function<void(modelo::TModoGeneracion modo, QWidget* dueno, const modelo::ServiciosRun& servicios)>
        Generacion;
    // The incidents window's rows when it is the active window, for printing.
    std::function<bool(std::vector<modelo::TIncidencia>& filas)> IncidenciasActivas;
};
FabricasVentanas& Fabricas();
