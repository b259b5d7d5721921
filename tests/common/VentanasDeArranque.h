#pragma once
// The windows' globals as a program that has just started holds them, for the
// scope of a test. What one window leaves for the next (the sort of a page or
// of the solution lists, the recent files, the panel sizes, the selection of
// the solution editor and the rows of its views, the data file's paths)
// outlives the window on purpose; a test that opened windows would hand it to
// the next test run by the same program. What the test found comes back when
// it ends.
#include "EntradaDeArranque.h"
#include "Restaura.h"
#include "dataentry/ui/MarcoPlanti.h"
#include "model/Escuela.h"
#include "model/ServiciosSolucion.h"
#include "shell/Configuracion.h"
#include "shell/Historia.h"
#include "shell/Respaldo.h"
#include "shell/ui/EditorIdioma.h"
#include "shell/ui/RutasDatos.h"
#include "solution/EdicionCeldas.h"
#include "solution/InfoSesion.h"
#include "solution/Seleccion.h"
#include "solution/ui/ListasSoluc.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace tvtest {

// The template frame's.
class PlantillasDeArranque
{
    Restaura<plat::Tabla*> tablaPlantilla_{TablaActualPl, nullptr};
    Restaura<std::string> ordenPlantilla_{CampoOrdenPl, std::string()};
};

// Every window's of Tarvel.
class TarvelDeArranque
{
  public:
    TarvelDeArranque()
    {
        std::memcpy(historia_.data(), entorno::Historia, sizeof entorno::Historia);
        entorno::VaciaHistoria();
        std::memcpy(nombreRespaldo_.data(), entorno::NombreRespaldo, sizeof entorno::NombreRespaldo);
        std::memset(entorno::NombreRespaldo, 0, sizeof entorno::NombreRespaldo);
        std::memcpy(entorno::NombreRespaldo, "RESPALDO", sizeof "RESPALDO");
        FijaOrdenListas({});
        entorno::InstalaEntornoConfiguracion({});
    }
    ~TarvelDeArranque()
    {
        entorno::InstalaEntornoConfiguracion({});
        FijaOrdenListas(ordenListas_);
        std::memcpy(entorno::NombreRespaldo, nombreRespaldo_.data(), sizeof entorno::NombreRespaldo);
        std::memcpy(entorno::Historia, historia_.data(), sizeof entorno::Historia);
        escuela_.Editor = std::move(editor_);
    }
    TarvelDeArranque(const TarvelDeArranque&) = delete;
    TarvelDeArranque& operator=(const TarvelDeArranque&) = delete;

  private:
    EntradaDeArranque entrada_;
    PlantillasDeArranque plantillas_;
    std::array<char, sizeof entorno::Historia> historia_{};
    std::string ordenListas_ = OrdenListas();
    // The solution editor's state (the rows of the views every window shares)
    // is made afresh on first use.
    modelo::TEscuela& escuela_ = modelo::Escuela();
    decltype(modelo::TEscuela::Editor) editor_ = std::move(escuela_.Editor);
    Restaura<solucion::Seleccion> seleccion_{solucion::SeleccionEdicion(), solucion::Seleccion{}};
    Restaura<int> conexionSesion_{solucion::ConexionSesion, modelo::VACIO};
    Restaura<solucion::TOrigenArrastre> origenArrastre_{solucion::OrigenArrastre,
                                                        solucion::TOrigenArrastre{}};
    Restaura<int> anchoPanelInfo_{entorno::AnchoPanelInfo, 0};
    Restaura<int> altoPanelSol_{entorno::AltoPanelSol, 0};
    Restaura<int> altoPanelSolRecordado_{entorno::AltoPanelSolRecordado, 0};
    Restaura<int> reservadoConfig_{entorno::ReservadoConfig, 0};
    Restaura<double> intervaloRespaldo_{entorno::IntervaloRespaldo, 10.0};
    std::array<char, sizeof entorno::NombreRespaldo> nombreRespaldo_{};
    Restaura<std::string> dirPrograma_{DirPrograma, std::string()};
    Restaura<std::string> rutaArchivo_{RutaArchivoDatos, std::string()};
    Restaura<std::string> unidadArchivo_{UnidadArchivoDatos, std::string()};
    Restaura<std::string> carpetaArchivo_{CarpetaArchivoDatos, std::string()};
    Restaura<std::string> nombreArchivo_{NombreArchivoDatos, std::string()};
    Restaura<std::string> extensionArchivo_{ExtensionArchivoDatos, std::string()};
    Restaura<std::string> ultimoDir_{UltimoDirDatos, std::string()};
    Restaura<std::string> nombreCentro_{NombreCentro, std::string()};
    Restaura<std::string> rutaIdioma_{RutaIdioma, std::string()};
    Restaura<std::string> seccionIdioma_{SeccionActual, std::string()};
};

} // namespace tvtest
