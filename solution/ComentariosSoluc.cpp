/*
 * Reads and writes comments held in the school's fixed-size buffers, cutting texts to fit and
 * reporting only real changes. Individual comments pass through one shared buffer,
 * ComentarioEntidad: a read fills it, a save takes the text from it, so each call overwrites what
 * the last one left there.
 */
#include "solution/ComentariosSoluc.h"

#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/Texto.h"
#include "model/TextoItem.h"

#include <algorithm>
#include <cstring>

using namespace modelo;

namespace solucion {

namespace {

char LetraTipo(TTipoEntidades t)
{
    switch (t) {
    case TTipoEntidades::Profes:
        return 'P';
    case TTipoEntidades::Grupos:
        return 'G';
    case TTipoEntidades::Aulas:
        return 'A';
    default:
        return 0;
    }
}

// Frees the comment record of an entity; true when it had one.
bool BorraComentario(TTipoEntidades tipo, int32_t id)
{
    bool borrado = false;
    // The loop does not stop at the first match, so duplicate records of the same entity are freed
    // too.
    for (int i = 0; Escuela().ComentariosEntidades && i < MaxComentarios; ++i) {
        TComentario& c = Escuela().ComentariosEntidades[i];
        if (c.IdEntidad == VACIO || c.Tipo != LetraTipo(tipo) || c.IdEntidad != id) continue;
        c.IdEntidad = VACIO;
        std::memset(c.Texto, 0, sizeof c.Texto);
        borrado = true;
    }
    return borrado;
}

} // namespace

std::string SinLineaFinalVacia(std::string texto)
{
    // The two-byte break is tested first, or its "\r" would stay behind. One break goes at most:
    // "a\r\n\r\n" becomes "a\r\n".
    if (texto.size() >= 2 && texto.compare(texto.size() - 2, 2, "\r\n") == 0)
        texto.resize(texto.size() - 2);
    else if (!texto.empty() && texto.back() == '\n')
        texto.pop_back();
    return texto;
}

std::string ComentarioDeSolucion()
{
    return Escuela().ComentarioSolucion ? std::string(Escuela().ComentarioSolucion,
                                                      strnlen(Escuela().ComentarioSolucion, LongComentario))
                                        : std::string();
}

bool GuardaComentarioSolucion(const std::string& texto)
{
    if (!Escuela().ComentarioSolucion) return false;
    const std::string nuevo = texto.substr(0, MaxComentarioSolucion);
    // Compared after cutting, so storing the same overlong text again is no change.
    if (nuevo == ComentarioDeSolucion()) return false;
    // Clearing the whole buffer also supplies the terminator, since the copy never fills it.
    std::memset(Escuela().ComentarioSolucion, 0, LongComentario);
    std::memcpy(Escuela().ComentarioSolucion, nuevo.data(), nuevo.size());
    return true;
}

std::string ComentarioDeEntidad(TTipoEntidades tipo, int entidad)
{
    TEntidad* arr = ArrayEntidades(tipo);
    if (!arr || !Escuela().ComentarioEntidad || !IndiceValido(entidad, NumEntidades(tipo))) return {};
    LeeComentario(arr, entidad);
    return std::string(Escuela().ComentarioEntidad,
                       strnlen(Escuela().ComentarioEntidad, LongComentarioEntidad));
}

int GuardaComentarioIndividual(TTipoEntidades tipo, const std::string& patron, const std::string& texto)
{
    TEntidad* arr = ArrayEntidades(tipo);
    if (!arr || !Escuela().ComentarioEntidad) return 0;
    // "ABCDE" works as "ABCD"; an empty pattern reaches no entity.
    const std::string p = patron.substr(0, 4);
    const std::string nuevo = texto.substr(0, MaxComentarioIndividual);
    int cambios = 0;
    for (int e = 0; e < NumEntidades(tipo); ++e) {
        if (arr[e].Id == VACIO) continue;
        const std::string abrev(arr[e].ABREV, strnlen(arr[e].ABREV, sizeof arr[e].ABREV));
        if (p.empty() || !CoincidePatron(p.c_str(), abrev.c_str(), false)) continue;
        // This read overwrites the shared buffer, so the new text is copied into it only
        // afterwards.
        if (ComentarioDeEntidad(tipo, e) == nuevo) continue;
        if (nuevo.empty()) {
            cambios += BorraComentario(tipo, arr[e].Id) ? 1 : 0;
            continue;
        }
        std::memset(Escuela().ComentarioEntidad, 0, LongComentarioEntidad);
        std::memcpy(Escuela().ComentarioEntidad, nuevo.data(), nuevo.size());
        GuardaComentario(arr, e);
        // Without a free comment record nothing was stored.
        if (ComentarioDeEntidad(tipo, e) == nuevo) ++cambios;
    }
    return cambios;
}

} // namespace solucion
