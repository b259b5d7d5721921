/*
 * Inserts, deletes and restores lines of a table, with `deposito` carrying a deleted line's fields
 * from SuprimeLinea to RecuperaLinea. Both pair the fields by their position in the list
 * CamposDeLayout gives, so they need the same layout. InsertaLinea and RecuperaLinea read N before
 * calling Inserta, because afterwards the new row is the current one.
 */
#include "organiser/Lineas.h"

#include "platform/tablas/Deposito.h"

namespace organizador {

namespace {

// Gives 0 both for an empty table and for one without an N field.
int NDeFilaActual(plat::Tabla& t)
{
    if (t.Vacia()) return 0;
    plat::Campo* n = t.BuscaCampo("N");
    return n ? n->ComoEntero() : 0;
}

} // namespace

void InsertaLinea(plat::Tabla& activa, int& nActual)
{
    nActual = NDeFilaActual(activa);
    activa.Inserta();
}

bool SuprimeLinea(plat::Tabla& activa, const std::vector<std::string>& campos,
                  std::unique_ptr<plat::Tabla>& deposito)
{
    // A row being typed and not yet written is no line to keep.
    if (activa.Estado() == plat::EstadoTabla::Insertando && !activa.Modificado()) activa.Cancela();
    if (activa.Vacia()) return false;
    if (activa.Estado() != plat::EstadoTabla::Navegando) activa.Publica();
    plat::PreparaDeposito(activa, campos, deposito);
    const std::vector<plat::Campo*> origen = plat::CamposDeLayout(activa, campos);
    plat::ControlesRetenidos retenidos(activa);
    // The copy is posted before the original is deleted, so an error while copying leaves the line
    // in its table.
    deposito->Anade();
    for (size_t i = 0; i < origen.size(); ++i)
        deposito->Campos(static_cast<int>(i)).Asigna(*origen[i]);
    deposito->Publica();
    activa.Borra();
    return true;
}

bool RecuperaLinea(plat::Tabla& activa, const std::vector<std::string>& campos, plat::Tabla* deposito,
                   int& nActual)
{
    if (!deposito || !deposito->Activa() || plat::DepositoDiferente(activa, campos, *deposito)) return false;
    deposito->Primero();
    if (deposito->Eof()) return false;
    nActual = NDeFilaActual(activa);
    activa.Inserta();
    try {
        const std::vector<plat::Campo*> destino = plat::CamposDeLayout(activa, campos);
        for (size_t i = 0; i < destino.size(); ++i)
            destino[i]->Asigna(deposito->Campos(static_cast<int>(i)));
        // Must follow the copying loop, which may have brought the kept line's old N.
        if (plat::Campo* n = activa.BuscaCampo("N")) n->FijaEntero(nActual);
        activa.Publica();
    } catch (...) {
        // Drops the half-filled row if it is still being inserted; the error then goes on to the
        // caller.
        if (activa.Estado() == plat::EstadoTabla::Insertando) activa.Cancela();
        throw;
    }
    return true;
}

} // namespace organizador
