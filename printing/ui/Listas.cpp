/*
 * Builds a list report from a live table or from rows already in memory. Both ways meet in
 * Construye, which sets the page, prepares the frame and lays out the planned columns. Only the
 * table way sets tabla_, which tells the destructor whether there is a row and controls to
 * restore.
 */
#include "printing/ui/Listas.h"

using namespace modelo;
using namespace impresion;

TFormListas::TFormListas(ListaDatos lista, plat::Tabla& tabla, const CamposListado& vista,
                         const TOpcionesListado& opciones)
    : TFormListas(
          tabla, TituloListaDatos(lista),
          [&](const std::vector<plat::CampoDbf>& campos) { return PlanColumnas(lista, campos, vista); },
          opciones)
{
}

TFormListas::TFormListas(plat::Tabla& tabla, const std::string& titulo, const PlanDeCampos& plan,
                         const TOpcionesListado& opciones, ColumnasFuera fuera, TitulosLargos titulos)
    : tabla_(&tabla)
{
    auto fuente = inf::FuenteTabla::Como(tabla);
    std::vector<plat::CampoDbf> campos;
    for (int i = 0; i < fuente->Tabla().NumCampos(); ++i)
        campos.push_back(fuente->Tabla().CampoFisicoDe(i));
    // The fields are copied out first, because the move leaves `fuente` null.
    QR.datos = QR.Posee(std::move(fuente));
    Construye(titulo, plan(campos), opciones, fuera, titulos);
    // Comes after the plan and the layout: if those throw, no destructor runs to switch the
    // controls back on.
    tabla.DesactivaControles();
    marcador_ = tabla.ObtenMarcador();
}

TFormListas::TFormListas(ListaDatos lista, const TListaImpresion& filas, const CamposListado& vista,
                         const TOpcionesListado& opciones)
{
    std::vector<plat::CampoDbf> campos;
    for (const std::string& c : filas.Columnas) {
        plat::CampoDbf f;
        f.nombre = c;
        f.longitud = 10;
        campos.push_back(f);
    }
    QR.datos = QR.Posee(std::make_unique<inf::FuenteFilas>(filas.Columnas, filas.Filas));
    Construye(TituloListaDatos(lista), PlanColumnas(lista, campos, vista), opciones, ColumnasFuera::Cortadas,
              TitulosLargos::Ensanchan);
    // Construye has already written the default title, so a title of the rows' own must replace it
    // in both the header label and the report.
    if (!filas.Titulo.empty()) {
        marco_.cabecera->elementos[marco_.labelTitulo].texto = filas.Titulo;
        QR.titulo = filas.Titulo;
    }
}

void TFormListas::Construye(const std::string& titulo, const std::vector<ColumnaPlan>& plan,
                            const TOpcionesListado& opciones, ColumnasFuera fuera, TitulosLargos titulos)
{
    QR.pagina = opciones.pagina;
    QR.titulo = titulo;
    marco_ = PreparaMarcoListado(QR, QR.titulo, opciones.nombreCentro, opciones.fuente);
    columnas_ = ColumnasEnMarco(QR, marco_, plan, 0, 5, fuera, titulos);
}

TFormListas::~TFormListas()
{
    if (!tabla_) return;
    // Moves back before the controls return, and only if the row changed and its bookmark still
    // holds; otherwise the table stays where it is.
    if (tabla_->Activa() && tabla_->ObtenMarcador() != marcador_ && tabla_->MarcadorValido(marcador_))
        tabla_->IrAMarcador(marcador_);
    tabla_->ActivaControles();
}
