// The frame's row commands (cut, copy, paste, delete, suppress, recover) on
// the grid with the focus. The work on the tables and the model is in
// dataentry/ComandosLineas; here the grid, its selection and which commands
// stay enabled afterwards.
#include "dataentry/ComandosLineas.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/RejillasMarco.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Claves.h"
#include "platform/Mensajes.h"
#include "platform/qt/RejillaTabla.h"

using namespace entrada;
using namespace modelo;

namespace {

// Errors of the table layer stop the command with their message.
template <class F> void Protegido(F&& f)
{
    try {
        plat::SinAborto(f);
    } catch (const plat::ErrorTabla& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, "Error", e.what());
    }
}

} // namespace

bool TMarcoDatos::EnTablaCruzada() const
{
    // The cross table has single-line commands of its own, on its cells.
    return PaginaActiva() == PaginaMarco::PrGrAs;
}

void TMarcoDatos::FinComandoLineas(int pegar, int cortarCopiar, int recuperar)
{
    RecargaModelos();
    if (rejillaActual_) ComandosSeleccion(rejillaActual_);
    if (pegar >= 0) ActivaComandos({ComandoDatos::Pegar}, pegar > 0);
    if (cortarCopiar >= 0) ActivaComandos({ComandoDatos::Cortar, ComandoDatos::Copiar}, cortarCopiar > 0);
    if (recuperar >= 0) ActivaComandos({ComandoDatos::RecuperarLinea}, recuperar > 0);
    if (tablaActual_ == &m_.TablaAsigEstruct && PaginaActiva() == PaginaMarco::Conex) AsignaClaves(Escuela());
    // An entity's counts in the preference panel add its lines up.
    if (tablaActual_ == &m_.TablaAsigEstruct) ActualizaPanelPref();
    if (rejillaActual_) {
        rejillaActual_->viewport()->update();
        rejillaActual_->setFocus();
    }
}

void TMarcoDatos::CortaLineas()
{
    if (EnTablaCruzada()) {
        if (pga_) pga_->Corta();
        return;
    }
    if (!VuelveATablaMostrada()) return;
    if (!tablaActual_->Activa() || tablaActual_->NumRegistros() == 0) {
        DesactivaEdicion();
        return;
    }
    Protegido([&] { CortaFilas(m_, *tablaActual_, seleccion_[rejillaActual_], tablaDeposito_); });
    FinComandoLineas(1, 0, 0);
}

void TMarcoDatos::CopiaLineas()
{
    if (EnTablaCruzada()) {
        if (pga_) pga_->Copia();
        return;
    }
    if (!VuelveATablaMostrada()) return;
    Protegido([&] { CopiaFilas(m_, *tablaActual_, seleccion_[rejillaActual_], tablaDeposito_); });
    FinComandoLineas(1, -1, 0);
}

void TMarcoDatos::PegaLineas()
{
    if (EnTablaCruzada()) {
        if (pga_) pga_->Pega();
        return;
    }
    if (!VuelveATablaMostrada()) return;
    Protegido([&] { PegaFilas(m_, *tablaActual_, tablaDeposito_.get()); });
    FinComandoLineas(1, -1, -1);
}

void TMarcoDatos::BorraLineas()
{
    if (EnTablaCruzada()) {
        if (pga_) pga_->Borra();
        return;
    }
    if (!VuelveATablaMostrada()) return;
    if (!tablaActual_->Activa() || tablaActual_->NumRegistros() == 0) {
        DesactivaEdicion();
        return;
    }
    Protegido([&] { BorraFilas(m_, *tablaActual_, seleccion_[rejillaActual_]); });
    FinComandoLineas(0, 0, 0);
    if (tablaActual_->NumRegistros() == 0) DesactivaEdicion();
}

void TMarcoDatos::SuprimeLinea()
{
    if (!VuelveATablaMostrada()) return;
    if (!tablaActual_->Activa() || tablaActual_->NumRegistros() == 0) {
        DesactivaEdicion();
        ActivaComandos({ComandoDatos::RecuperarLinea}, false);
        return;
    }
    bool hecho = false;
    Protegido([&] { hecho = SuprimeFila(m_, *tablaActual_, tablaDeposito_); });
    LimpiaSeleccion(rejillaActual_);
    if (rejillaActual_ == RejillaHecha("DBGridConex")) MuestraPanelConex();
    FinComandoLineas(-1, 0, hecho ? 1 : -1);
}

void TMarcoDatos::RecuperaLinea()
{
    if (!VuelveATablaMostrada()) return;
    Protegido([&] { RecuperaFila(m_, *tablaActual_, tablaDeposito_.get()); });
    if (rejillaActual_ == RejillaHecha("DBGridConex")) MuestraPanelConex();
    FinComandoLineas(-1, -1, 1);
}
