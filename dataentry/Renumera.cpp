#include "dataentry/Renumera.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "platform/tablas/Tabla.h"

#include <cstdint>
#include <vector>

namespace entrada {

void Renumera(TDataMod& m, plat::Tabla& t, const std::string& indice, std::vector<int>* ids)
{
    if (!t.Activa()) return;
    // The numbers are ours, not the user's: no change handler runs for them.
    TDataMod::SinEventosAmbito sinEventos(m);
    // A row being typed is written; a new row nothing was typed into goes,
    // as it does when the cursor leaves it (written, it would be a line the
    // model never reads, with no subject and maybe no group).
    t.SalDeEdicion();
    plat::ControlesRetenidos retenidos(t);
    // An index the table does not know leaves the order it has.
    try {
        t.FijaIndice(indice);
    } catch (const plat::ErrorTabla&) {
    }
    // The rows first, then the numbers: with an index on N the rows would
    // move under the cursor as they are numbered. Only the rows whose number
    // changes are written, together at the end.
    plat::Campo& cN = t("N");
    plat::Campo* cN2 = t.BuscaCampo("N2");
    plat::Campo* cId = t.BuscaCampo("ID");
    struct Fila
    {
        int64_t registro;
        bool cambia;
    };
    std::vector<Fila> filas;
    const int n = t.FilasVisibles();
    filas.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int64_t r = t.RegistroEnFila(i);
        if (r < 0) continue;
        const int numero = static_cast<int>(filas.size()) + 1;
        if (ids && cId) ids->push_back(t.EnteroEnFila(i, cId->Indice()));
        filas.push_back({r, t.EnteroEnFila(i, cN.Indice()) != numero ||
                                (cN2 && t.EnteroEnFila(i, cN2->Indice()) != numero)});
    }
    plat::LoteTabla lote(t);
    for (size_t i = 0; i < filas.size(); ++i) {
        if (!filas[i].cambia) continue;
        // The row is where it was unless an earlier number moved it.
        const int fila = static_cast<int>(i);
        if (t.RegistroEnFila(fila) == filas[i].registro)
            t.IrAFilaVisible(fila);
        else if (t.MarcadorValido(plat::Marcador{filas[i].registro}))
            t.IrAMarcador(plat::Marcador{filas[i].registro});
        else
            continue;
        const int numero = fila + 1;
        t.Edita();
        cN.FijaEntero(numero);
        if (cN2) cN2->FijaEntero(numero);
        t.Publica();
    }
    lote.Termina();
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

} // namespace entrada
