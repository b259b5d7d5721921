#include "dataentry/Busqueda.h"

#include "dataentry/ComandosLineas.h"
#include "platform/Tabla.h"
#include "platform/Win1252.h"

#include <vector>

namespace {

bool Protegido(const std::string& campo)
{
    return campo == "ID" || campo == "N" || campo == "N2";
}

// One step in the search's direction; false past the end (beginning).
bool Paso(plat::Tabla& t, bool atras)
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
    const std::string v = o.sinCaso ? plat::MayusculasCp1252(valor) : valor;
    const std::string x = o.sinCaso ? plat::MayusculasCp1252(texto) : texto;
    if (o.palabraCompleta) return v == x;
    return !x.empty() && v.find(x) != std::string::npos;
}

bool BuscaFila(plat::Tabla& t, const std::string& campo, const std::string& texto, const OpcionesBusqueda& o)
{
    if (!t.Activa() || t.NumRegistros() == 0) return false;
    plat::Campo* c = t.BuscaCampo(campo);
    if (!c) return false;
    if (t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
    ControlesRetenidos retenidos(t);
    while (Paso(t, o.atras))
        if (Coincide(c->ComoTexto(), texto, o)) return true;
    return false;
}

Reemplazo ReemplazaFila(plat::Tabla& t, const std::string& campo, const std::string& texto,
                        const std::string& nuevo, const OpcionesBusqueda& o)
{
    if (Protegido(campo)) return Reemplazo::CampoProtegido;
    if (!t.Activa() || t.NumRegistros() == 0) return Reemplazo::SinFila;
    plat::Campo* c = t.BuscaCampo(campo);
    if (!c) return Reemplazo::SinFila;
    if (!Coincide(c->ComoTexto(), texto, o)) return Reemplazo::NoCoincide;
    if (t.Estado() == plat::EstadoTabla::Navegando) t.Edita();
    c->FijaTexto(nuevo);
    t.Publica();
    return Reemplazo::Hecho;
}

int ReemplazaTodo(plat::Tabla& t, const std::string& campo, const std::string& texto, const std::string& nuevo,
                  const OpcionesBusqueda& o)
{
    if (Protegido(campo)) return -1;
    if (!t.Activa() || t.NumRegistros() == 0 || !t.BuscaCampo(campo)) return 0;
    // The rows first: the edits may move rows in the order or match again.
    std::vector<plat::Marcador> filas;
    {
        ControlesRetenidos retenidos(t);
        while (BuscaFila(t, campo, texto, o))
            filas.push_back(t.ObtenMarcador());
    }
    int hechos = 0;
    for (const plat::Marcador& m : filas) {
        if (!t.MarcadorValido(m)) continue;
        t.IrAMarcador(m);
        t.Edita();
        t(campo).FijaTexto(nuevo);
        t.Publica();
        ++hechos;
    }
    return hechos;
}
