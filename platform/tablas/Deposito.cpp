/*
 * Keeps the recovery table's layout in step with the active table's. PreparaDeposito drives the
 * other two routines: CamposDeLayout supplies the fields both for the comparison and for a new
 * file's definitions, so both follow one order.
 */
#include "platform/tablas/Deposito.h"

namespace plat {

std::vector<Campo*> CamposDeLayout(Tabla& activa, const std::vector<std::string>& campos)
{
    std::vector<Campo*> r;
    if (campos.empty()) {
        for (int i = 0; i < activa.NumCampos(); ++i)
            r.push_back(&activa.Campos(i));
        return r;
    }
    for (const std::string& c : campos)
        if (Campo* f = activa.BuscaCampo(c)) r.push_back(f);
    return r;
}

bool DepositoDiferente(Tabla& activa, const std::vector<std::string>& campos, Tabla& deposito)
{
    const std::vector<Campo*> a = CamposDeLayout(activa, campos);
    if (static_cast<int>(a.size()) != deposito.NumCampos()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        // The equal counts checked above keep this position within deposito.
        const Campo& d = deposito.Campos(static_cast<int>(i));
        if (a[i]->Tipo() != d.Tipo() || a[i]->Tamano() != d.Tamano()) return true;
    }
    return false;
}

void PreparaDeposito(Tabla& activa, const std::vector<std::string>& campos, std::unique_ptr<Tabla>& slot)
{
    if (!slot) slot = std::make_unique<Tabla>();
    Tabla& d = *slot;
    // A reused slot may still be open on an earlier call's database.
    d.Cierra();
    d.FijaBaseDatos(activa.BaseDatos());
    d.FijaNombreTabla(kTablaDeposito);
    bool rehacer = !d.Existe();
    if (!rehacer) {
        d.Abre();
        rehacer = DepositoDiferente(activa, campos, d);
        d.Cierra();
    }
    if (rehacer) {
        // Definitions left from an earlier layout would otherwise precede the new ones.
        d.DefCampos().clear();
        d.DefIndices().clear();
        for (Campo* c : CamposDeLayout(activa, campos))
            d.DefCampos().push_back({c->Nombre(), c->Tipo(), c->Tamano()});
        d.CreaTabla();
    }
    d.Abre();
    // A file kept for its matching layout may still hold an earlier line.
    d.VaciaTabla();
}

} // namespace plat
