/*
 * Holds the print command that FilePrint() runs and HayImpresion() tests, and turns incidents into
 * a one-column list.
 */
#include "model/ServiciosImpresion.h"

#include "model/Idioma.h"
#include "platform/Reemplazable.h"

namespace modelo {

namespace {
constinit plat::Reemplazable<FuncionImprimir> impresion;
}

FuncionImprimir InstalaImpresion(FuncionImprimir f)
{
    return impresion.Instala(std::move(f));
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
    // Each row gets one cell to match the single entry in Columnas; with no incidents the title
    // and column remain.
    for (const TIncidencia& i : filas)
        l.Filas.push_back({i.TEXTO});
    return l;
}

} // namespace modelo
