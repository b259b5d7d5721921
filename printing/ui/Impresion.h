#pragma once
// Printing's side of the print command and of the printed-texts command: the
// program installs these (apps/), the main window calls them through its
// factories. The main window chooses the report (printing/Impresion.h); this
// builds it, asks its paper, shows it and frees it.
#include "printing/Impresion.h"
#include "printing/ui/VentanasImpresion.h"

class QWidget;

// Builds, previews (inf::MuestraInforme) and frees the chosen report. A report
// with nothing to read (no cross table, no such solution list) prints
// nothing and asks nothing.
void ImprimeEleccion(const impresion::EleccionInforme& eleccion, const impresion::InstantaneaImpresion& s);

// The printed-texts dialog (TFormCambioIdioma) created, translated, shown
// modally and freed.
void CambioTextosImpHorarios(QWidget* owner);
