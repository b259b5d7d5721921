#pragma once
// The subject-line page's filters, owned by the data frame: the bar of five
// boxes whose texts narrow TablaAsig, the filter dialog's criteria and its
// indicator in the grid's corner, and the state of the filter commands.
#include "dataentry/ComandosDatos.h"
#include "dataentry/InterfazMarco.h"
#include "platform/tablas/Tabla.h"

#include <QObject>

#include <array>
#include <string>

class LadoFiltroMarco;
class QComboBox;
class QToolButton;
class QWidget;
namespace entrada {
class TDataMod;
}
namespace plat {
class RejillaTabla;
}

class FiltroMarco : public QObject
{
  public:
    FiltroMarco(entrada::TDataMod& modulo, LadoFiltroMarco& marco);

    // The bar, at the foot of the subject-line page.
    void CreaBarraFiltro(QWidget* pagina);
    // The filter indicator in the subject-line grid's corner.
    void CreaBotonFiltro(plat::RejillaTabla* rejilla);
    std::string TextoFiltro(entrada::CajaFiltro caja) const;
    // The bar's lists: the abbreviations and connection numbers in use.
    void RellenaBarraFiltro();
    // The bar's texts into TablaAsig's filter (an empty bar: the dialog's).
    void AplicaBarraFiltro();
    // A box of the bar changed: the page is checked, then filtered by the bar.
    void CBFiltroChange();
    // The bar and the filter commands after the subject-line errors and the
    // filter in force, which errors lift.
    void EstadoFiltro();
    // The dialog's criteria into TablaAsig's filter / cleared, and the
    // indicator's hint and state after them.
    void AplicaFiltroDialogo();
    void LimpiaFiltroDialogo();
    // The dialog's criteria put aside while every line is read, and back.
    void SuspendeFiltroDialogo();
    void RestauraFiltroDialogo();
    // The filter dialog's criteria (empty: it filters nothing).
    const plat::Filtro& CriteriosFiltro() const { return filtroDialogo_; }
    // As the dialog's OK leaves them: the criteria set and applied.
    void FijaCriteriosFiltro(plat::Filtro criterios);
    // The filter dialog on the subject-line grid.
    void Filtra();

  private:
    void EstadoBotonFiltro();
    // The bar's boxes emptied (no change event).
    void VaciaBarraFiltro();
    // What the moved code asks of the frame, by the frame's own names.
    entrada::PaginaMarco PaginaActiva() const;
    void ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos);
    void RecargaModelos(const plat::Tabla* t);

    entrada::TDataMod& m_;
    LadoFiltroMarco& marco_;
    QWidget* barraFiltro_ = nullptr;
    std::array<QComboBox*, 5> cajasFiltro_{}; // in the order of CajaFiltro
    QToolButton* botonFiltro_ = nullptr;      // DBGridAsigIButton
    // The filter dialog's criteria, and those kept while every line is read.
    plat::Filtro filtroDialogo_, filtroGuardado_;
};
