#pragma once
// A fixture for tests of the data frame: the data module's fixture with a
// frame created on it (offscreen), the frame's services emptied and the
// data-entry options put back when the test ends.
#include "common/ModuloPrueba.h"
#include "common/VentanasDeArranque.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace tvtest {

class ConMarco : public ConModulo
{
  protected:
    PlantillasDeArranque plantillas;
    std::unique_ptr<TMarcoDatos> marcoDatos;
    // The main window's information panel and the pointers through which it
    // owns the side panels, once InstalaPanelInfo() put them in place.
    std::unique_ptr<QWidget> panelInfo;
    QPointer<QWidget> formPref, formColorNomAsg, formDistriConex, formInfoSesion;

    void TearDown() override
    {
        marcoDatos.reset();
        // As the main window does: the side panels go with it.
        for (QPointer<QWidget>* p : {&formPref, &formColorNomAsg, &formDistriConex, &formInfoSesion})
            delete p->data();
        panelInfo.reset();
        ServiciosDelMarco() = {};
        Escuela().EventosActivos = 1;
        Escuela().VistaPrGrAs = 0;
        Escuela().ConexionesFlexibles = 0;
        Escuela().ProfIndeterminado = 0;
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
    TMarcoDatos& CreaEnPagina(entrada::PaginaMarco pagina)
    {
        CreaEscuelaPrueba();
        TMarcoDatos& f = Crea(0);
        f.show();
        f.MuestraPagina(pagina);
        return f;
    }
    // The frame docks its side panels into an information panel, as in the program.
    void InstalaPanelInfo()
    {
        panelInfo = std::make_unique<QWidget>();
        new QVBoxLayout(panelInfo.get());
        panelInfo->resize(320, 500);
        panelInfo->show();
        ServiciosDelMarco().PanelInfo = [this] { return panelInfo.get(); };
        ServiciosDelMarco().PanelLateral = [this](entrada::PanelAcoplado p) -> QPointer<QWidget>* {
            using entrada::PanelAcoplado;
            return p == PanelAcoplado::Pref          ? &formPref
                   : p == PanelAcoplado::ColorNomAsg ? &formColorNomAsg
                   : p == PanelAcoplado::DistriConex ? &formDistriConex
                                                     : &formInfoSesion;
        };
    }
    int FilasRejilla(const char* nombre)
    {
        plat::RejillaTabla* r = marcoDatos->Rejilla(nombre);
        return r && r->Modelo() ? r->Modelo()->rowCount() : -1;
    }
};

} // namespace tvtest
