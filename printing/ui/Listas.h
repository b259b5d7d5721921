#pragma once
// TFormListas: the list of what the data frame shows (subject names, subject
// entries, teachers, groups, rooms, subject-teacher rows), of the error table
// under it, or of the incidences of the last generation. A report object, not
// a window: the print command builds it with the page chosen in the print
// setup, hands its report QR to the runner (inf::MuestraInforme) when the
// setup was confirmed, and destroys it.
//
// The report reads the list table through a cursor of its own (same file,
// index, range and filter), so the grid over the table never moves; while it
// exists the table's linked controls are off, and destroying it brings the
// table back to the row that was current.
#include "model/ServiciosImpresion.h"
#include "printing/ColumnasListado.h"
#include "printing/informe/Informe.h"
#include "printing/ui/MarcoListado.h"

#include <functional>
#include <string>
#include <vector>

struct TOpcionesListado
{
    inf::PaginaInforme pagina; // the print setup's paper and orientation
    std::string nombreCentro;  // NombreCentro
    inf::FuenteInforme fuente = FuenteDeInterfaz(modelo::PresentacionActual().FuenteInterfaz);
};

class TFormListas
{
  public:
    // The list of `tabla` (one of the data module's tables, or the incidences
    // table); `vista` gives its fields' display titles and widths (the data
    // frame's grid columns). A table file that cannot be opened is an
    // ErrorTabla, shown by the caller like any error of the table layer.
    TFormListas(impresion::ListaDatos lista, plat::Tabla& tabla, const impresion::CamposListado& vista,
                const TOpcionesListado& opciones);
    // A list handed over as rows (the incidences window's), with its columns.
    TFormListas(impresion::ListaDatos lista, const modelo::TListaImpresion& filas,
                const impresion::CamposListado& vista, const TOpcionesListado& opciones);
    ~TFormListas(); // FormDestroy
    TFormListas(const TFormListas&) = delete;
    TFormListas& operator=(const TFormListas&) = delete;

    inf::Informe QR;
    int Tag = 1; // 1: the print setup was confirmed

    const MarcoListado& Marco() const { return marco_; }
    const impresion::ColocacionColumnas& Columnas() const { return columnas_; }

  protected:
    // The columns a list makes of its table's fields (file order).
    using PlanDeCampos =
        std::function<std::vector<impresion::ColumnaPlan>(const std::vector<plat::CampoDbf>& campos)>;
    // A list of `tabla` under its own title with its own column rules.
    TFormListas(plat::Tabla& tabla, const std::string& titulo, const PlanDeCampos& plan,
                const TOpcionesListado& opciones, ColumnasFuera fuera = ColumnasFuera::Cortadas,
                TitulosLargos titulos = TitulosLargos::Ensanchan);

  private:
    void Construye(const std::string& titulo, const std::vector<impresion::ColumnaPlan>& plan,
                   const TOpcionesListado& opciones, ColumnasFuera fuera, TitulosLargos titulos);

    plat::Tabla* tabla_ = nullptr;
    plat::Marcador marcador_;
    MarcoListado marco_;
    impresion::ColocacionColumnas columnas_;
};
