#include "dataentry/Renumera.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "platform/Tabla.h"

#include <cstdint>
#include <vector>

void Renumera(TDataMod& m, plat::Tabla& t, const std::string& indice, std::vector<int>* ids)
{
    if (!t.Activa()) return;
    // The numbers are ours, not the user's: no change handler runs for them.
    TDataMod::SinEventosAmbito sinEventos(m);
    if (t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
    plat::ControlesRetenidos retenidos(t);
    // An index the table does not know leaves the order it has.
    try {
        t.FijaIndice(indice);
    } catch (const plat::ErrorTabla&) {
    }
    // The rows first, then the numbers: with an index on N the rows would
    // move under the cursor as they are numbered.
    std::vector<int64_t> filas;
    const int n = t.FilasVisibles();
    filas.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        filas.push_back(t.RegistroEnFila(i));
    plat::Campo& cN = t("N");
    plat::Campo* cN2 = t.BuscaCampo("N2");
    plat::Campo* cId = t.BuscaCampo("ID");
    int numero = 0;
    for (int64_t r : filas) {
        if (r < 0 || !t.MarcadorValido(plat::Marcador{r})) continue;
        t.IrAMarcador(plat::Marcador{r});
        ++numero;
        if (ids && cId) ids->push_back(cId->ComoEntero());
        if (cN.ComoEntero() == numero && (!cN2 || cN2->ComoEntero() == numero)) continue;
        t.Edita();
        cN.FijaEntero(numero);
        if (cN2) cN2->FijaEntero(numero);
        t.Publica();
    }
    try {
        t.FijaIndice("N");
    } catch (const plat::ErrorTabla&) {
    }
    t.Primero();
}

bool TDataMod::RenumeraTablaAsig(std::vector<int>& idsEnOrden)
{
    idsEnOrden.clear();
    if (TablaAsigEstruct.Activa()) TablaAsigEstruct.VaciaBuffers();
    if (!TablaAsig.Activa()) return false;
    TablaAsig.VaciaBuffers();
    Renumera(*this, TablaAsig, IndiceAsig, &idsEnOrden);
    return true;
}
