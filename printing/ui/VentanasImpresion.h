#pragma once
// What every printing window asks of the program, installed by it (apps/):
// translation, the way modal dialogs run, and the readers of the data frame's
// grids; with the posting of the rows being edited before a report reads them.
#include "printing/Cuadros.h"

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
    std::function<std::unique_ptr<impresion::LectorCuadroPGA>()> LeeCuadroPGA;
    std::function<std::unique_ptr<impresion::LectorRejilla>()> LeeResumenPref;
};
ServiciosVentanasImpresion& VentanasImpresion();
void TraduceVentanaImpresion(QWidget* w);
int EjecutaDialogoImpresion(QDialog& d);

// Posts the rows being edited in the data module's tables, so a report shows
// what is on screen. False, after a message, when one cannot be posted.
bool PublicaEdicionesPendientes();
