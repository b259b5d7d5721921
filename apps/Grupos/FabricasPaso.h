#pragma once
// The windows of the wizard's steps, which Grupos gives the wizard's factory
// table (organiser/ui/VentanasPaso.h) at start, before the wizard is made.

// Fills the table with every step's window (the data dialog, the editors, the
// types, the export and the listings).
void InstalaFabricasPaso();
