#pragma once
// The main window's data-file commands: new data, open (by the dialog or from
// the recent files), save and save as, the recent-files items they keep, and
// the save question asked before the data set gives way. Owned by the main
// window, which it reaches as LadoPrincipal; the menu items and tool buttons
// run it through the window's commands.
#include <string>

class LadoPrincipal;
class QWidget;

class ComandosArchivo
{
  public:
    explicit ComandosArchivo(LadoPrincipal& lado) : lado_(lado) {}

    // New data; false when the save question stopped it.
    bool Nuevo();
    void Abre();
    // The recent file at `indice` (0..4) of the history.
    void AbreReciente(int indice);
    // "Salvar datos": a data set without a name asks for one.
    void Salva();
    void SalvaComo();
    // Writes the data set to `ruta` (the current data file when empty),
    // with what is typed in the frames; 1 on success.
    int Escribe(const std::string& ruta = {});

    // Before the data set is replaced (new, open, recent file, restore,
    // merge, import): the save question when data or timetable changed
    // (shell/ui/PreguntaSalvar.h). true: go on; false: cancelled, or the save
    // the user asked for failed.
    bool PreguntaAntesDeSustituir();
    // Before the program ends: the question whenever a data file is named.
    bool PreguntaAlCerrar();

    // The current data file goes to the top of the recent files; the items
    // show them.
    void ActualizaHistoria();
    // The recent files' items show their paths (again after a translation).
    void RotulaHistoria();

  private:
    // The data file `ruta` read in place of the data set open: false when it
    // was not, the data set open back in its frames. A work table another
    // program keeps stops it (ErrorTabla) before anything changes.
    bool Lee(const std::string& ruta);
    void AbreTrasLectura();
    LadoPrincipal& lado_;
};

// The save dialog of a data file, when no factory gives one: the chosen path,
// empty when cancelled.
std::string DialogoSalvarDatosQt(QWidget* dueno, const std::string& carpeta, const std::string& archivo,
                                 const std::string& filtro);
