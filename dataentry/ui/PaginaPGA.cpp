// The frame's side of the "Pr/Gr/As" page: the cross table docked in its page,
// its cell commands and the calls the line commands and listings make.
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Escuela.h"
#include "model/Estado.h"

#include <QLayout>
#include <QTableView>

using namespace entrada;
using namespace modelo;

void TMarcoDatos::CreaPaginaPGA(QWidget* pagina)
{
    pga_ = new TablaCruzada(m_, pagina);
    pagina->layout()->addWidget(pga_);
    CreaMenuPGA(pga_->findChild<QTableView*>(QStringLiteral("OvcTablePGA")));
    pga_->ComandosCelda = [this](bool conLinea) {
        ActivaComandos({ComandoDatos::Cortar, ComandoDatos::Copiar, ComandoDatos::Borrar}, conLinea);
    };
    pga_->DatosCambiados = [] {
        Escuela().DatosModificados = 1;
        TablasModificadas = CambiosPendientes = 1;
    };
    pga_->CeldaCambiada = [this] { ActualizaPanelPref(); };
}

void TMarcoDatos::TabPGAShow()
{
    // The page has no table of its own: the edit commands follow the cells.
    tablaActual_ = tablaMaestra_ = nullptr;
    rejillaActual_ = nullptr;
    entidadesTab_ = nullptr;
    DesactivaEdicion();
    pga_->TabPGAShow();
}

TablaCruzada* TMarcoDatos::TablaPGA() const
{
    // The cross table keeps the kinds of its rows and columns and the lines
    // of its cells: whoever reads it finds it made.
    if (!pga_) const_cast<TMarcoDatos*>(this)->ConstruyePagina(PaginaMarco::PrGrAs);
    return pga_;
}

int TMarcoDatos::LeeCeldaPGA(int fila, int columna) const
{
    TablaPGA();
    return pga_ ? pga_->Cuadro().LeeCelda(fila, columna) : VACIO;
}

char TMarcoDatos::FilasPGA() const
{
    TablaPGA();
    return pga_ ? pga_->Cuadro().Filas() : 'P';
}

char TMarcoDatos::ColumnasPGA() const
{
    TablaPGA();
    return pga_ ? pga_->Cuadro().Columnas() : 'G';
}
