#pragma once
// The data entry's globals as a program that has just started holds them,
// for the scope of a test: the pages' sort indexes, the last records moved
// to, the change flags and the connection panel's state outlive the frame
// that set them (a sort chosen on a page stays for the next frame, as the
// user expects), so a test that made a frame would hand them to the next
// test run by the same program. What the test found comes back when it ends.
#include "Restaura.h"
#include "dataentry/DistriConex.h"
#include "dataentry/EstadoMarco.h"

#include <string>

namespace tvtest {

class EntradaDeArranque
{
  public:
    EntradaDeArranque() { entrada::ReiniciaEstadoMarco(); }

  private:
    Restaura<int> tablasModificadas_{entrada::TablasModificadas};
    Restaura<int> estructuraModificada_{entrada::EstructuraModificada};
    Restaura<int> cambiosPendientes_{entrada::CambiosPendientes};
    Restaura<int> erroresEnAsig_{entrada::ErroresEnAsig};
    Restaura<int> ultimoProf_{entrada::UltimoRegistroProf};
    Restaura<int> ultimoGrup_{entrada::UltimoRegistroGrup};
    Restaura<int> ultimoAula_{entrada::UltimoRegistroAula};
    Restaura<std::string> indiceNomAsg_{entrada::IndiceNomAsg};
    Restaura<std::string> indiceAsigProf_{entrada::IndiceAsigProf};
    Restaura<std::string> indiceAsig_{entrada::IndiceAsig};
    Restaura<std::string> indiceProf_{entrada::IndiceProf};
    Restaura<std::string> indiceGrup_{entrada::IndiceGrup};
    Restaura<std::string> indiceAula_{entrada::IndiceAula};
    Restaura<std::string> indiceConex_{entrada::IndiceConex};
    Restaura<entrada::EstadoDistriConex> distriConex_{entrada::DistriConex, entrada::EstadoDistriConex{}};
};

} // namespace tvtest
