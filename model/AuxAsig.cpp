/*
 * Keeps the auxiliary subject records in one block owned by the school, with esc.AuxAsig pointing
 * into it. That pointer being non-null is the sign that the block exists, so creating, clearing
 * and reading test it first and freeing sets it back to null.
 */
#include "model/AuxAsig.h"
#include "model/Escuela.h"

#include "platform/Memoria.h"

#include <cstring>
#include <type_traits>

namespace modelo {

namespace {

static_assert(std::is_trivial_v<TAuxAsig>);

} // namespace

int CreaAuxAsig(TEscuela& esc)
{
    if (!esc.AuxAsig) {
        TAuxAsig cero;
        std::memset(static_cast<void*>(&cero), 0, sizeof cero);
        if (!esc.BloqueAuxAsig.Reserva(&cero, sizeof cero, MaxLineasAsig + Reserva)) return 0;
        esc.AuxAsig = static_cast<TAuxAsig*>(esc.BloqueAuxAsig.Datos());
        return 1;
    }
    // A repeated call keeps the existing block and clears it instead of reserving another.
    BorraAuxAsig(esc);
    return 1;
}

void LiberaAuxAsig(TEscuela& esc)
{
    esc.BloqueAuxAsig.Libera();
    esc.AuxAsig = nullptr;
}

void BorraAuxAsig(TEscuela& esc)
{
    if (esc.AuxAsig) esc.BloqueAuxAsig.Restaura();
}

TAuxAsig* ObtenAuxAsig(TEscuela& esc, int i)
{
    return esc.AuxAsig && IndiceValido(i, MaxLineasAsig) ? &esc.AuxAsig[i] : nullptr;
}

} // namespace modelo
