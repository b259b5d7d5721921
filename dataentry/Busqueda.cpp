/*
 * Replaces a field's whole value in one row or in all the matches ahead. Both functions refuse
 * protected columns before touching the table, and leave matching and moving between rows to the
 * platform's search.
 */
#include "dataentry/Busqueda.h"

#include "dataentry/ComandosLineas.h"
#include "platform/tablas/Tabla.h"

#include <vector>

namespace entrada {

namespace {

bool Protegido(const std::string& campo)
{
    return campo == "ID" || campo == "N" || campo == "N2";
}

} // namespace

Reemplazo ReemplazaFila(plat::Tabla& t, const std::string& campo, const std::string& texto,
                        const std::string& nuevo, const OpcionesBusqueda& o)
{
    if (Protegido(campo)) return Reemplazo::CampoProtegido;
    if (!t.Activa() || t.NumRegistros() == 0) return Reemplazo::SinFila;
    plat::Campo* c = t.BuscaCampo(campo);
    if (!c) return Reemplazo::SinFila;
    if (!Coincide(c->ComoTexto(), texto, o)) return Reemplazo::NoCoincide;
    // A row already being edited or inserted takes the new value within that edit, and the post
    // below writes its other pending changes too.
    if (t.Estado() == plat::EstadoTabla::Navegando) t.Edita();
    c->FijaTexto(nuevo);
    t.Publica();
    return Reemplazo::Hecho;
}

int ReemplazaTodo(plat::Tabla& t, const std::string& campo, const std::string& texto,
                  const std::string& nuevo, const OpcionesBusqueda& o)
{
    if (Protegido(campo)) return -1;
    if (!t.Activa() || t.NumRegistros() == 0 || !t.BuscaCampo(campo)) return 0;
    // The rows first: the edits may move rows in the order or match again.
    std::vector<plat::Marcador> filas;
    {
        ControlesRetenidos retenidos(t);
        // Each successful search leaves the cursor on the match, which is where the next one
        // starts from.
        while (BuscaFila(t, campo, texto, o))
            filas.push_back(t.ObtenMarcador());
    }
    int hechos = 0;
    for (const plat::Marcador& m : filas) {
        // A bookmark that no longer holds is skipped and left out of the returned count.
        if (!t.MarcadorValido(m)) continue;
        t.IrAMarcador(m);
        t.Edita();
        t(campo).FijaTexto(nuevo);
        t.Publica();
        ++hechos;
    }
    return hechos;
}

} // namespace entrada
