#pragma once
// Installs the solution windows' factory in the main window's factories.
struct ServiciosMarcoSoluc;
class TMainForm;

ServiciosMarcoSoluc ServiciosSolucionDe(TMainForm& w);
void InstalaVentanasSolucion();
