/*
 * Turns the enumerators of the main window's menu items and tool-bar buttons into text names. Two
 * constant tables hold the names, and NombreItem and NombreBoton use the enumerator's value
 * directly as the index, without any search. The tables therefore have to follow the enums
 * position by position. The compile-time checks after each table compare lengths, so an entry
 * added on one side alone stops the build, while two swapped entries go unnoticed and give each
 * item the other's name.
 */
#include "shell/ui/ItemsPrincipal.h"

#include <cstddef>
#include <iterator>

namespace {

// In the order of ItemMenu and BotonBarra.
const char* const NombresItems[] = {"MSincro",
                                    "MReorganizarAutomat",
                                    "MParametrosGenerales",
                                    "MEditar",
                                    "MMover",
                                    "MPonerNoColocadas",
                                    "MPonerEditada",
                                    "MMoverNoCondic",
                                    "MMoverMarcadas",
                                    "MMoverEditada",
                                    "MReorganizarSistema",
                                    "MPonerActual",
                                    "MSoluciones",
                                    "MMarcoSoluciones",
                                    "MExportar",
                                    "MImprimir0",
                                    "MImprimir",
                                    "MSalvarestadoactual",
                                    "MConfigurarplantillas0",
                                    "MConfigurarPlantillas",
                                    "MHist01",
                                    "MHist02",
                                    "MHist03",
                                    "MHist04",
                                    "MHist05",
                                    "MHist1",
                                    "MHist2",
                                    "MHist3",
                                    "MHist4",
                                    "MHist5",
                                    "MCortar",
                                    "MCopiar",
                                    "MPegar",
                                    "MBorrar",
                                    "MSuprimirLinea",
                                    "MRecuperarLinea",
                                    "MFiltro",
                                    "MBuscar",
                                    "MArchivo",
                                    "MNuevosDatos",
                                    "MAbrirDatos0",
                                    "MSalvarDatos",
                                    "MSalvarDatosComo",
                                    "MAsistenteCombinarHorarios1",
                                    "MAsistenteCombinarHorarios2",
                                    "MRecuperarEstadosAnteriores",
                                    "MImportarDatos0",
                                    "MImportarDatos",
                                    "MSalir",
                                    "MInsertar",
                                    "MMarcoDatos",
                                    "MPonerTodas",
                                    "MMoverActual",
                                    "MCopiaSeguridad0",
                                    "MCopiaSeguridad",
                                    "MCambioIdioma",
                                    "MCambioTextosImpHorarios0",
                                    "MCambioTextosImpHorarios",
                                    "MContenidos0",
                                    "MComoUsarAyuda0",
                                    "MAcercaDe0"};
// The array has no declared size, so its length comes from the names listed, 61 here, and must
// equal Cuantos. With a declared size, a forgotten name would compile and leave a null pointer at
// the end. The check also catches a lost comma: C++ joins neighbouring literals, so "MSincro" and
// "MReorganizarAutomat" would merge into one name and the length would drop to 60.
static_assert(std::size(NombresItems) == static_cast<std::size_t>(ItemMenu::Cuantos));
// The digits in these names say nothing about position: SpeedButton9 is at index 0 and SBLayout3
// at index 1, while SBLayout1 and SBLayout2 close the table at 24 and 25. Sorting or grouping them
// would break the match with BotonBarra.
const char* const NombresBotones[] = {"SpeedButton9",
                                      "SBLayout3",
                                      "SpeedButtonCorta",
                                      "SpeedButtonCopia",
                                      "SpeedButtonPega",
                                      "SpeedButtonBusca",
                                      "SpeedButtonFiltro",
                                      "SpeedButtonQuitar",
                                      "SpeedButtonPoner",
                                      "SpeedButtonFijar",
                                      "SpeedButtonfijartodo",
                                      "SpeedButtonFijarhorario",
                                      "SpeedButtonMarcar",
                                      "SpeedButtonMarcartodo",
                                      "SpeedButtonPermutar",
                                      "SpeedButtonIntercambiar",
                                      "SpeedButtonConfCelda",
                                      "SpeedButtonCopiaClip",
                                      "SpeedButtonEditar",
                                      "SpeedButtonCopiar",
                                      "SpeedButton4",
                                      "SpeedButton8",
                                      "SpeedButton3",
                                      "SpeedButton5",
                                      "SBLayout1",
                                      "SBLayout2"};
// Same length check for the buttons, 26 names. A new button needs its name at the same position as
// its enumerator, not just anywhere in the table.
static_assert(std::size(NombresBotones) == static_cast<std::size_t>(BotonBarra::Cuantos));

} // namespace

// The value is not range-checked, so it must be a real item: 0 gives "MSincro", 17 gives
// "MSalvarestadoactual", and 60 is the last. Cuantos is a count, one past the end, and must not be
// passed. The text returned is a literal that lasts for the whole program, so callers may keep the
// pointer and must not free it.
const char* NombreItem(ItemMenu i)
{
    return NombresItems[static_cast<int>(i)];
}

// Works as NombreItem does, over the button table: valid values run from 0 to 25, and 2 gives
// "SpeedButtonCorta".
const char* NombreBoton(BotonBarra b)
{
    return NombresBotones[static_cast<int>(b)];
}
