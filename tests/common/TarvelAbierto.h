#pragma once
// Tarvel as installed at start with the test school opened: the real data
// frame and the real solution window, each met through its own class.
#include "ProgramaTarvel.h"
#include "dataentry/ui/MarcoDatos.h"
#include "solution/ui/MarcoSoluc.h"

#include <filesystem>

namespace tvtest {

class ConTarvelAbierto : public ConTarvel
{
  protected:
    std::filesystem::path ruta = carpeta / "Escuela.DAT";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
        w->Archivo().Abre();
        ASSERT_TRUE(Datos());
        ASSERT_TRUE(Solucion());
    }
    TMarcoDatos* Datos() { return qobject_cast<TMarcoDatos*>(w->VentanaDatos()); }
    TMarcoSoluc* Solucion() { return qobject_cast<TMarcoSoluc*>(w->VentanaSoluc()); }
};

} // namespace tvtest
