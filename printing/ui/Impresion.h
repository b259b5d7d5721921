#pragma once
// Printing's side of the print command and of the printed-texts command: the
// program installs these (apps/), the main window calls them through its
// factories. The main window chooses the report (printing/Impresion.h); this
// builds it, asks its paper, shows it and frees it.
#include "printing/Impresion.h"

#include <functional>

class QDialog;
class QWidget;

// What printing's windows need of the program: their translation and the way
// modal dialogs run (tests script them; empty: exec()).
struct ServiciosVentanasImpresion
{
    std::function<void(QWidget*)> Traduce;
    std::function<int(QDialog&)> Ejecuta;
};
ServiciosVentanasImpresion& VentanasImpresion();
void TraduceVentanaImpresion(QWidget* w);
int EjecutaDialogoImpresion(QDialog& d);

// Posts the rows being edited in the data module's tables, so a report shows
// what is on screen. False, after a message, when one cannot be posted.
bool PublicaEdicionesPendientes();

// Builds, previews (inf::MuestraInforme) and frees the chosen report. Reports
// whose windows are not part of the program yet print nothing.
void ImprimeEleccion(const EleccionInforme& eleccion, const InstantaneaImpresion& s);

// The printed-texts dialog (TFormCambioIdioma) created, translated, shown
// modally and freed.
void CambioTextosImpHorarios(QWidget* owner);
