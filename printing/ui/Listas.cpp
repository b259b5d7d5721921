#include "printing/ui/Listas.h"

TFormListas::TFormListas(ListaDatos lista, plat::Tabla& tabla, const CamposListado& vista,
                         const TOpcionesListado& opciones)
    : tabla_(&tabla)
{
    auto fuente = inf::FuenteTabla::Como(tabla);
    std::vector<plat::CampoDbf> campos;
    for (int i = 0; i < fuente->Tabla().NumCampos(); ++i)
        campos.push_back(fuente->Tabla().CampoFisicoDe(i));
    QR.datos = QR.Posee(std::move(fuente));
    Construye(lista, campos, vista, opciones);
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
    Construye(lista, campos, vista, opciones);
    if (!filas.Titulo.empty()) {
        marco_.cabecera->elementos[marco_.labelTitulo].texto = filas.Titulo;
        QR.titulo = filas.Titulo;
    }
}

void TFormListas::Construye(ListaDatos lista, const std::vector<plat::CampoDbf>& campos,
                            const CamposListado& vista, const TOpcionesListado& opciones)
{
    QR.pagina = opciones.pagina;
    QR.titulo = TituloListaDatos(lista);
    marco_ = PreparaMarcoListado(QR, QR.titulo, opciones.nombreCentro, opciones.fuente);
    columnas_ = ColumnasEnMarco(QR, marco_, PlanColumnas(lista, campos, vista));
}

TFormListas::~TFormListas()
{
    if (!tabla_) return;
    if (tabla_->Activa() && tabla_->ObtenMarcador() != marcador_ && tabla_->MarcadorValido(marcador_))
        tabla_->IrAMarcador(marcador_);
    tabla_->ActivaControles();
}
