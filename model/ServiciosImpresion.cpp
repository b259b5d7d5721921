#include "model/ServiciosImpresion.h"

#include "model/Idioma.h"

namespace {
FuncionImprimir impresion;
}

FuncionImprimir InstalaImpresion(FuncionImprimir f)
{
    FuncionImprimir anterior = std::move(impresion);
    impresion = std::move(f);
    return anterior;
}

void FilePrint()
{
    if (impresion) impresion();
}

bool HayImpresion()
{
    return static_cast<bool>(impresion);
}

TListaImpresion ListaIncidenciasParaImprimir(const std::vector<TIncidencia>& filas)
{
    TListaImpresion l;
    l.Titulo = TraduceTexto("SListaInciden", "Lista de incidencias");
    l.Columnas = {"TEXTO"};
    for (const TIncidencia& i : filas)
        l.Filas.push_back({i.TEXTO});
    return l;
}
