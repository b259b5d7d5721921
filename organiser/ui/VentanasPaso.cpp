/*
 * Keeps the factories of the step windows in one table, filled and read through the reference
 * FabricaDe returns, and checks it against the step definitions to name the windows still lacking
 * one.
 */
#include "organiser/ui/VentanasPaso.h"

#include <algorithm>
#include <map>

using organizador::VentanaPaso;

namespace {

// Built on first use, so a factory can be registered even during static initialisation.
std::map<VentanaPaso, FabricaVentanaPaso>& Tabla()
{
    static std::map<VentanaPaso, FabricaVentanaPaso> t;
    return t;
}

} // namespace

FabricaVentanaPaso& FabricaDe(VentanaPaso v)
{
    // An unknown kind gets an empty entry on the spot. The reference stays good as the table
    // grows, because map nodes do not move.
    return Tabla()[v];
}

const char* NombreVentanaPaso(VentanaPaso v)
{
    switch (v) {
    case VentanaPaso::Introduccion:
        return "";
    case VentanaPaso::Datos:
        return "DatosForm";
    case VentanaPaso::Cursos:
        return "CursosForm";
    case VentanaPaso::Alumnos:
        return "AlumForm";
    case VentanaPaso::AsigCur:
        return "AsigCurForm";
    case VentanaPaso::Tipos:
        return "TiposForm";
    case VentanaPaso::Exportar:
        return "ExportarForm";
    case VentanaPaso::NomAsg:
        return "NomAsgForm";
    case VentanaPaso::Profes:
        return "ProfesForm";
    case VentanaPaso::Grupos:
        return "GrupForm";
    case VentanaPaso::Aulas:
        return "AulasForm";
    case VentanaPaso::Listados:
        return "SelecListadosForm";
    }
    return "";
}

std::vector<std::string> VentanasSinFabrica()
{
    std::vector<std::string> faltan;
    for (const organizador::DefPaso& d : organizador::DefinicionPasos()) {
        // The introduction has no window to create, so its empty entry is not reported.
        if (d.Ventana == VentanaPaso::Introduccion || FabricaDe(d.Ventana)) continue;
        const std::string nombre = NombreVentanaPaso(d.Ventana);
        if (std::find(faltan.begin(), faltan.end(), nombre) == faltan.end()) faltan.push_back(nombre);
    }
    return faltan;
}
