#pragma once
// What Tarvel plugs in at start: the main window's factories (data frame,
// solution windows, side dialogs, printing, generation), the data frame's
// services of other windows, printing's windows and the report preview's
// translation, the solution windows and the hand edits of a timetable, and
// the presentation settings the configuration files fill and the language. The
// program holds one for its whole run; the application tests hold one as the
// program does, so they run its wiring instead of copies of it. Its end puts
// back what was installed before. Its making fails (plat::ErrorPrograma
// naming what is missing) when a factory or service the program needs was left out.
#include "dataentry/ui/MarcoDatos.h"
#include "model/EdicionSesiones.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/PruebaCeldaManual.h"
#include "printing/informe/Render.h"
#include "printing/informe/VistaPrevia.h"
#include "printing/ui/VentanasImpresion.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/FormInforme.h"

#include <filesystem>
#include <functional>
#include <memory>

class QWidget;
namespace entrada {
class TDataMod;
}

class InstalacionTarvel
{
  public:
    InstalacionTarvel();
    ~InstalacionTarvel();
    InstalacionTarvel(const InstalacionTarvel&) = delete;
    InstalacionTarvel& operator=(const InstalacionTarvel&) = delete;

    // The data module the program works with, on `dirPrograma` (the program
    // folder by default), with every rule of its tables installed.
    std::unique_ptr<entrada::TDataMod> NuevoModulo(const std::filesystem::path& dirPrograma = {}) const;
    // Throws plat::ErrorPrograma naming every factory or service of the program
    // that is not installed now.
    static void Comprueba();

  private:
    void Restaura();

    modelo::TPresentacion presentacion_;
    modelo::PresentacionEnUso presentacionEnUso_{presentacion_};
    modelo::TIdioma idioma_;
    modelo::IdiomaEnUso idiomaEnUso_{idioma_};
    FabricasVentanas fabricas_ = Fabricas();
    ServiciosMarcoDatos marco_ = ServiciosDelMarco();
    ServiciosVentanasImpresion impresion_ = VentanasImpresion();
    ServiciosInforme informe_ = ServiciosFormInforme();
    std::function<void(QWidget*)> traductorSesion_;
    inf::PreparaVentana vistaPrevia_;
    inf::EjecutorInforme ejecutor_;
    modelo::InterfazEdicion* edicion_ = nullptr;
    modelo::ElectorAula electorAula_;
};
