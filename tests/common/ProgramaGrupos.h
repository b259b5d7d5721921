#pragma once
// A fixture for tests of Grupos's windows together: the program's own wiring
// installed as main() installs it (apps/Grupos/Instalacion.h) and the wizard
// made by the program's owner of the windows, so a test meets the step
// windows and the report preview the user meets. A test replaces only what
// it scripts (a step's dialog, the report runner); what was installed before
// comes back when it ends, after the windows are gone.
#include "apps/Grupos/DuenoVentanas.h"
#include "apps/Grupos/Instalacion.h"
#include "organiser/ui/ControlaForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tvtest {

class ConGrupos : public ::testing::Test
{
  protected:
    void SetUp() override { instalacion_.emplace(); }
    void TearDown() override
    {
        dueno.reset();
        instalacion_.reset();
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
    std::optional<InstalacionGrupos> instalacion_;
};

} // namespace tvtest
