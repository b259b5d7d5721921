#pragma once
// A fixture for tests of Grupos's windows together: the program's own wiring
// installed as main() installs it (apps/Grupos/Instalacion.h) and the wizard
// made by the program's owner of the windows, so a test meets the step
// windows and the report preview the user meets. A test replaces only what
// it scripts (a step's dialog, the report runner); the whole factory table
// and the runner come back as they were when it ends, after the windows are
// gone, so nothing a test scripted (nor anything the wiring left out) reaches
// the next test.
#include "Restaura.h"
#include "apps/Grupos/DuenoVentanas.h"
#include "apps/Grupos/Instalacion.h"
#include "organiser/Pasos.h"
#include "organiser/ui/AsigCurForm.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/VentanasPaso.h"
#include "printing/informe/Render.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace tvtest {

class ConGrupos : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        using organizador::VentanaPaso;
        for (int v = 0; v <= static_cast<int>(VentanaPaso::Listados); ++v)
            fabricasAntes_.emplace(VentanaPaso(v), FabricaDe(VentanaPaso(v)));
        ejecutorAntes_ = inf::InstalaEjecutorInforme({});
        inf::InstalaEjecutorInforme(ejecutorAntes_);
        instalacion_.emplace();
    }
    void TearDown() override
    {
        dueno.reset();
        instalacion_.reset();
        for (auto& [paso, fabrica] : fabricasAntes_)
            FabricaDe(paso) = std::move(fabrica);
        inf::InstalaEjecutorInforme(std::move(ejecutorAntes_));
    }

    // The wizard, made (and shown) by the program's owner of the windows.
    TControlaForm& AbreAsistente()
    {
        if (!dueno) dueno = std::make_unique<TDuenoGrupos>();
        TControlaForm& w = dueno->AbreAsistente();
        w.show();
        return w;
    }

    std::unique_ptr<TDuenoGrupos> dueno;

  private:
    // The course editor's counts outlive its window, as the program's do.
    Restaura<int> ultimoN_{UltimoN, 0};
    Restaura<int> numGruposCurso_{NumGruposCurso, 0};
    std::optional<InstalacionGrupos> instalacion_;
    std::map<organizador::VentanaPaso, FabricaVentanaPaso> fabricasAntes_;
    inf::EjecutorInforme ejecutorAntes_;
};

} // namespace tvtest
