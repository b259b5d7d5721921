#pragma once
// A fixture for tests of Tarvel's windows together: the main window's fixture
// with the program's own wiring installed as main() installs it
// (apps/Tarvel/Instalacion.h), so a test meets the factories and services the
// user meets. A test replaces only what it scripts (the file dialogs, a
// dialog's run); what was installed before comes back when it ends. The data
// module is made by the installation too, with the rules the program gives it.
#include "VentanaPrincipal.h"
#include "apps/Tarvel/Instalacion.h"

#include <optional>

namespace tvtest {

class ConTarvel : public ConVentanaPrincipal
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConVentanaPrincipal::SetUp());
        instalacion_.emplace();
    }
    void TearDown() override
    {
        ConVentanaPrincipal::TearDown();
        instalacion_.reset();
    }
    std::unique_ptr<entrada::TDataMod> NuevoModulo() override { return instalacion_->NuevoModulo(prog); }

  private:
    std::optional<InstalacionTarvel> instalacion_;
};

} // namespace tvtest
