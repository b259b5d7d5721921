// The frame's side of the search dialog: where it searches (the current
// table, the field of the current grid's current column) and its caption.
#include "dataentry/ui/FormBuscar.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/RejillasMarco.h"
#include "model/Idioma.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <algorithm>

using namespace modelo;

void TMarcoDatos::Busca()
{
    if (!formBuscar_) {
        formBuscar_ = new TFormBuscar(
            [this] {
                TFormBuscar::Destino d;
                plat::RejillaTabla* r = rejillaActual_;
                const plat::ColumnaRejilla* c =
                    r && r->Modelo() ? r->Modelo()->Columna(r->currentIndex().column()) : nullptr;
                if (c && tablaActual_ && tablaActual_->Activa() &&
                    &r->Modelo()->TablaBase() == tablaActual_) {
                    d.tabla = tablaActual_;
                    d.campo = c->campo;
                }
                return d;
            },
            window());
        formBuscar_->DespuesDeMover = [this] {
            RecargaModelos(tablaActual_);
            if (rejillaActual_ && rejillaActual_->Modelo() && rejillaActual_->Modelo()->FilaActual() >= 0)
                rejillaActual_->setCurrentIndex(
                    rejillaActual_->Modelo()->index(rejillaActual_->Modelo()->FilaActual(),
                                                    std::max(rejillaActual_->currentIndex().column(), 0)));
        };
        if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(formBuscar_);
    }
    formBuscar_->show();
    formBuscar_->raise();
    TituloBuscar();
}

void TMarcoDatos::TituloBuscar()
{
    if (!formBuscar_ || !formBuscar_->isVisible()) return;
    std::string titulo;
    plat::RejillaTabla* r = rejillaActual_;
    if (r && r->Modelo())
        if (const plat::ColumnaRejilla* c = r->Modelo()->Columna(r->currentIndex().column()))
            titulo = c->titulo.empty() ? c->campo : c->titulo;
    for (char& ch : titulo)
        if (ch == '~') ch = ' ';
    std::string texto = TraduceTexto("SBuscar", "Buscar");
    texto += ' ';
    texto += titulo;
    formBuscar_->setWindowTitle(plat::AQString(texto));
}

void TMarcoDatos::OcultaBuscar()
{
    if (formBuscar_) formBuscar_->hide();
}
