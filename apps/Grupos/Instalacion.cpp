// Grupos's wiring, as main() installs it and the window tests run it.
#include "apps/Grupos/Instalacion.h"

#include "organiser/ui/AlumForm.h"
#include "organiser/ui/AsigCurForm.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DatosForm.h"
#include "organiser/ui/Editores.h"
#include "organiser/ui/ExportarForm.h"
#include "organiser/ui/Listados.h"
#include "organiser/ui/TiposForm.h"
#include "printing/informe/VistaPrevia.h"

#include <utility>

using organizador::VentanaPaso;

// The report runner is swapped in the initialiser list, so ejecutor_ holds the one that was there
// before, ready for the destructor.
InstalacionGrupos::InstalacionGrupos() : ejecutor_(inf::InstalaEjecutorInforme(inf::VistaPreviaInforme))
{
    const std::pair<VentanaPaso, FabricaVentanaPaso> ventanas[] = {
        {VentanaPaso::Datos, [](TControlaForm* d) -> QWidget* { return new TDatosForm(d); }},
        {VentanaPaso::Cursos, [](TControlaForm* d) -> QWidget* { return new TCursosForm(d); }},
        {VentanaPaso::Alumnos, [](TControlaForm* d) -> QWidget* { return new TAlumForm(d); }},
        {VentanaPaso::AsigCur, [](TControlaForm* d) -> QWidget* { return new TAsigCurForm(d); }},
        {VentanaPaso::Tipos, [](TControlaForm* d) -> QWidget* { return new TTiposForm(d); }},
        {VentanaPaso::Exportar, [](TControlaForm* d) -> QWidget* { return new TExportarForm(d); }},
        {VentanaPaso::NomAsg, [](TControlaForm* d) -> QWidget* { return new TNomAsgForm(d); }},
        {VentanaPaso::Profes, [](TControlaForm* d) -> QWidget* { return new TProfesForm(d); }},
        {VentanaPaso::Grupos, [](TControlaForm* d) -> QWidget* { return new TGrupForm(d); }},
        {VentanaPaso::Aulas, [](TControlaForm* d) -> QWidget* { return new TAulasForm(d); }},
        {VentanaPaso::Listados, [](TControlaForm* d) -> QWidget* { return new TSelecListadosForm(d); }},
    };
    // std::exchange puts the new maker in the table and yields the old one, which is saved under
    // its step; an entry that was empty is saved as empty. Were a step listed twice, the second
    // emplace would find the key taken and drop its value (the first new maker), so the original
    // would still be the one put back.
    for (const auto& [paso, fabrica] : ventanas)
        fabricas_.emplace(paso, std::exchange(FabricaDe(paso), fabrica));
}

// Two of these alive together must end in reverse order of making: if the older ended first, the
// newer would later put the older's makers back.
InstalacionGrupos::~InstalacionGrupos()
{
    for (auto& [paso, fabrica] : fabricas_)
        FabricaDe(paso) = std::move(fabrica);
    inf::InstalaEjecutorInforme(std::move(ejecutor_));
}
