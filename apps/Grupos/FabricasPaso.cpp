/*
 * Fills the wizard's factory table with eleven makers, one for each kind of step window, keyed by
 * VentanaPaso. A maker receives the wizard and returns a new window built with it, so no window
 * exists until its entry is called. The entries are assigned in place, and what they held before
 * is not kept.
 */
#include "apps/Grupos/FabricasPaso.h"

#include "organiser/ui/AlumForm.h"
#include "organiser/ui/AsigCurForm.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DatosForm.h"
#include "organiser/ui/Editores.h"
#include "organiser/ui/ExportarForm.h"
#include "organiser/ui/Listados.h"
#include "organiser/ui/TiposForm.h"
#include "organiser/ui/VentanasPaso.h"

using organizador::VentanaPaso;

void InstalaFabricasPaso()
{
    // The explicit QWidget* return type gives the lambdas one common signature although each makes
    // a different class. The conversion needs the full class definitions, hence the window headers
    // above.
    FabricaDe(VentanaPaso::Datos) = [](TControlaForm* d) -> QWidget* { return new TDatosForm(d); };
    FabricaDe(VentanaPaso::Tipos) = [](TControlaForm* d) -> QWidget* { return new TTiposForm(d); };
    FabricaDe(VentanaPaso::Exportar) = [](TControlaForm* d) -> QWidget* { return new TExportarForm(d); };
    FabricaDe(VentanaPaso::Cursos) = [](TControlaForm* d) -> QWidget* { return new TCursosForm(d); };
    FabricaDe(VentanaPaso::Alumnos) = [](TControlaForm* d) -> QWidget* { return new TAlumForm(d); };
    FabricaDe(VentanaPaso::AsigCur) = [](TControlaForm* d) -> QWidget* { return new TAsigCurForm(d); };
    FabricaDe(VentanaPaso::NomAsg) = [](TControlaForm* d) -> QWidget* { return new TNomAsgForm(d); };
    FabricaDe(VentanaPaso::Profes) = [](TControlaForm* d) -> QWidget* { return new TProfesForm(d); };
    FabricaDe(VentanaPaso::Grupos) = [](TControlaForm* d) -> QWidget* { return new TGrupForm(d); };
    FabricaDe(VentanaPaso::Aulas) = [](TControlaForm* d) -> QWidget* { return new TAulasForm(d); };
    FabricaDe(VentanaPaso::Listados) = [](TControlaForm* d) -> QWidget* { return new TSelecListadosForm(d); };
}
