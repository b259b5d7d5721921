/*
 * Carries out the row commands on the current grid and then brings its rows, the side panels and
 * the enabled commands into line. Cut, copy, paste and delete share one path: Ejecuta sends each
 * to the cross table's cell or to the table's rows, and FinComandoLineas closes the latter case.
 * Suppress and recover take their own way to that same end. The scratch table links the commands:
 * cut, copy and suppress are handed its owning pointer, paste and recover the bare one, which is
 * null until the table has been made.
 */
#include "dataentry/ui/ComandosMarco.h"

#include "dataentry/ComandosLineas.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/LadoMarco.h"
#include "dataentry/ui/PanelesMarco.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/RejillaTabla.h"

using namespace entrada;
using namespace modelo;

ComandosMarco::ComandosMarco(TDataMod& modulo, LadoComandosMarco& marco, PanelesMarco& paneles)
    : m_(modulo), marco_(marco), paneles_(paneles)
{
}

ComandosMarco::~ComandosMarco() = default;

bool ComandosMarco::EnTablaCruzada() const
{
    // The cross table has single-line commands of its own, on its cells.
    return marco_.PaginaActiva() == PaginaMarco::PrGrAs;
}

void ComandosMarco::FinComandoLineas(int pegar, int cortarCopiar, int recuperar)
{
    marco_.RecargaModelos(nullptr);
    // Comes before the explicit states below, so a command's 0 or 1 has the last word and -1
    // leaves the state as it stands here. Cut passes 1, 0, 0: paste on, cut and copy off, recover
    // off.
    if (plat::RejillaTabla* r = marco_.RejillaActual()) marco_.ComandosSeleccion(r);
    if (pegar >= 0) marco_.ActivaComandos({ComandoDatos::Pegar}, pegar > 0);
    if (cortarCopiar >= 0)
        marco_.ActivaComandos({ComandoDatos::Cortar, ComandoDatos::Copiar}, cortarCopiar > 0);
    if (recuperar >= 0) marco_.ActivaComandos({ComandoDatos::RecuperarLinea}, recuperar > 0);
    const bool lineas = marco_.TablaActual() == &m_.TablaAsigEstruct;
    if (lineas && marco_.PaginaActiva() == PaginaMarco::Conex) AsignaClaves(Escuela());
    // An entity's counts in the preference panel add its lines up.
    if (lineas) paneles_.ActualizaPanelPref();
    if (plat::RejillaTabla* rejilla = marco_.RejillaActual()) {
        rejilla->viewport()->update();
        rejilla->setFocus();
    }
}

bool ComandosMarco::Ejecuta(const ComandoFilas& c)
{
    if (EnTablaCruzada()) {
        // The cell command does the whole job here; returning false tells BorraLineas that no rows
        // were touched, so it skips its check for an emptied table.
        if (TablaCruzada* pga = marco_.CuadroPGA()) (pga->*c.celda)();
        return false;
    }
    if (!marco_.VuelveATablaMostrada()) return false;
    plat::Tabla& t = *marco_.TablaActual();
    if (c.exigeFilas && (!t.Activa() || t.NumRegistros() == 0)) {
        marco_.DesactivaEdicion();
        return false;
    }
    plat::EjecutaOrden([&] { c.filas(t); });
    FinComandoLineas(c.pegar, c.cortarCopiar, c.recuperar);
    return true;
}

void ComandosMarco::CortaLineas()
{
    Ejecuta({&TablaCruzada::Corta, true,
             [this](plat::Tabla& t) {
                 // The selection is read when the callback runs, after VuelveATablaMostrada has
                 // succeeded, not when the command is put together.
                 CortaFilas(m_, t, marco_.SeleccionDe(marco_.RejillaActual()), tablaDeposito_);
             },
             1, 0, 0});
}

void ComandosMarco::CopiaLineas()
{
    Ejecuta({&TablaCruzada::Copia, false,
             [this](plat::Tabla& t) {
                 CopiaFilas(m_, t, marco_.SeleccionDe(marco_.RejillaActual()), tablaDeposito_);
             },
             1, -1, 0});
}

void ComandosMarco::PegaLineas()
{
    Ejecuta({&TablaCruzada::Pega, false, [this](plat::Tabla& t) { PegaFilas(m_, t, tablaDeposito_.get()); },
             1, -1, -1});
}

void ComandosMarco::BorraLineas()
{
    // The row count is looked at after the common end, so turning editing off for an emptied table
    // is the last step.
    if (Ejecuta({&TablaCruzada::Borra, true,
                 [this](plat::Tabla& t) { BorraFilas(m_, t, marco_.SeleccionDe(marco_.RejillaActual())); }, 0,
                 0, 0}) &&
        marco_.TablaActual()->NumRegistros() == 0)
        marco_.DesactivaEdicion();
}

void ComandosMarco::SuprimeLinea()
{
    if (!marco_.VuelveATablaMostrada()) return;
    plat::Tabla& t = *marco_.TablaActual();
    if (!t.Activa() || t.NumRegistros() == 0) {
        marco_.DesactivaEdicion();
        marco_.ActivaComandos({ComandoDatos::RecuperarLinea}, false);
        return;
    }
    bool hecho = false;
    plat::EjecutaOrden([&] { hecho = SuprimeFila(m_, t, tablaDeposito_); });
    plat::RejillaTabla* r = marco_.RejillaActual();
    marco_.LimpiaSeleccion(r);
    if (r == marco_.RejillaHecha("DBGridConex")) paneles_.MuestraPanelConex();
    // If SuprimeFila throws or returns false, hecho is false and the -1 leaves the recover command
    // as it was.
    FinComandoLineas(-1, 0, hecho ? 1 : -1);
}

void ComandosMarco::RecuperaLinea()
{
    if (!marco_.VuelveATablaMostrada()) return;
    plat::Tabla& t = *marco_.TablaActual();
    plat::EjecutaOrden([&] { RecuperaFila(m_, t, tablaDeposito_.get()); });
    if (marco_.RejillaActual() == marco_.RejillaHecha("DBGridConex")) paneles_.MuestraPanelConex();
    FinComandoLineas(-1, -1, 1);
}
