/*
 * Searches a table by moving its own cursor row by row and testing one field's text at each stop,
 * so a hit is reported by where the cursor is left.
 */
#include "platform/tablas/BusquedaTabla.h"

#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

namespace plat {
namespace {

// One step in the search's direction; false past the end (beginning).
bool Paso(Tabla& t, bool atras)
{
    if (atras) {
        t.Anterior();
        return !t.Bof();
    }
    t.Siguiente();
    return !t.Eof();
}

} // namespace

bool Coincide(const std::string& valor, const std::string& texto, const OpcionesBusqueda& o)
{
    const std::string v = o.sinCaso ? MayusculasCp1252(valor) : valor;
    const std::string x = o.sinCaso ? MayusculasCp1252(texto) : texto;
    if (o.palabraCompleta) return v == x;
    return !x.empty() && v.find(x) != std::string::npos;
}

bool BuscaFila(Tabla& t, const std::string& campo, const std::string& texto, const OpcionesBusqueda& o)
{
    if (!t.Activa() || t.NumRegistros() == 0) return false;
    // One lookup serves the whole search: a Campo reads the bytes of whatever row is current, so
    // it follows the cursor.
    Campo* c = t.BuscaCampo(campo);
    if (!c) return false;
    if (t.Estado() != EstadoTabla::Navegando) t.Publica();
    ControlesRetenidos retenidos(t);
    while (Paso(t, o.atras))
        if (Coincide(c->ComoTexto(), texto, o)) return true;
    return false;
}

} // namespace plat
