#pragma once
// Printing's side of the print command and of the printed-texts command: the
// program installs these (apps/), the main window calls them through its
// factories. The main window chooses the report (printing/Impresion.h); this
// builds it, asks its paper, shows it and frees it.
#include "printing/Cuadros.h"
#include "printing/Impresion.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;

// What printing's windows need of the program: their translation, the way
// modal dialogs run (tests script them; empty: exec()), and readers of the
// data frame's cross table and preference summary grid (null while no data
// frame shows them).
struct ServiciosVentanasImpresion
{
    std::function<void(QWidget*)> Traduce;
    std::function<int(QDialog&)> Ejecuta;
    std::function<std::unique_ptr<LectorCuadroPGA>()> LeeCuadroPGA;
    std::function<std::unique_ptr<LectorRejilla>()> LeeResumenPref;
};
ServiciosVentanasImpresion& VentanasImpresion();
void TraduceVentanaImpresion(QWidget* w);
int EjecutaDialogoImpresion(QDialog& d);

// Posts the rows being edited in the data module's tables, so a report shows
// what is on screen. False, after a message, when one cannot be posted.
bool PublicaEdicionesPendientes();

// Builds, previews (inf::MuestraInforme) and frees the chosen report. A report
// with nothing to read (no cross table, no such solution list) prints
// nothing and asks nothing.
void ImprimeEleccion(const EleccionInforme& eleccion, const InstantaneaImpresion& s);

// The printed-texts dialog (TFormCambioIdioma) created, translated, shown
// modally and freed.
void CambioTextosImpHorarios(QWidget* owner);
