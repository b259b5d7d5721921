#pragma once
// A fixture for tests of the data frame: the data module's fixture with a
// frame created on it (offscreen), the frame's services emptied and the
// data-entry options put back when the test ends.
#include "common/ModuloPrueba.h"
#include "dataentry/ui/MarcoDatos.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"

#include <memory>

namespace tvtest {

class ConMarco : public ConModulo
{
  protected:
    std::unique_ptr<TMarcoDatos> marcoDatos;

    void TearDown() override
    {
        marcoDatos.reset();
        ServiciosDelMarco() = {};
        EventosActivos = 1;
        VistaPrGrAs = 0;
        ConexionesFlexibles = 0;
        ProfIndeterminado = 0;
        ConModulo::TearDown();
    }
    TMarcoDatos& Crea(int modo)
    {
        marcoDatos.reset();
        marcoDatos = std::make_unique<TMarcoDatos>(M(), modo);
        marcoDatos->resize(900, 600);
        return *marcoDatos;
    }
    // The test school in a shown frame, on a page.
    TMarcoDatos& CreaEnPagina(PaginaMarco pagina)
    {
        CreaEscuelaPrueba();
        TMarcoDatos& f = Crea(0);
        f.show();
        f.MuestraPagina(pagina);
        return f;
    }
    int FilasRejilla(const char* nombre)
    {
        plat::RejillaTabla* r = marcoDatos->Rejilla(nombre);
        return r && r->Modelo() ? r->Modelo()->rowCount() : -1;
    }
};

} // namespace tvtest
