/*
 * Defines the shared marks, row numbers and index names with their start values, and one routine
 * that sets them back. The start values stand twice, here and in ReiniciaEstadoMarco, so a change
 * to one belongs in both.
 */
#include "dataentry/EstadoMarco.h"

namespace entrada {

int TablasModificadas = 0;
int EstructuraModificada = 0;
int CambiosPendientes = 0;
int ErroresEnAsig = 0;
int UltimoRegistroProf = -1, UltimoRegistroGrup = -1, UltimoRegistroAula = -1;

std::string IndiceNomAsg = "ABREV";
std::string IndiceAsigProf = "ASIG";
std::string IndiceAsig = "ASIG";
std::string IndiceProf = "ASIG";
std::string IndiceGrup = "ASIG";
std::string IndiceAula = "ASIG";
std::string IndiceConex = "ASIG";

void ReiniciaEstadoMarco()
{
    TablasModificadas = EstructuraModificada = CambiosPendientes = ErroresEnAsig = 0;
    UltimoRegistroProf = UltimoRegistroGrup = UltimoRegistroAula = -1;
    IndiceNomAsg = "ABREV";
    IndiceAsigProf = IndiceAsig = IndiceProf = IndiceGrup = IndiceAula = IndiceConex = "ASIG";
}

} // namespace entrada
