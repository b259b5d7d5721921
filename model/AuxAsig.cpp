#include "model/AuxAsig.h"
#include "model/Escuela.h"

#include "platform/Memoria.h"

#include <cstring>
#include <type_traits>

namespace {

static_assert(std::is_trivial_v<TAuxAsig>);
// Zeros that cost only the pages written; a reset gives those back.
plat::BloquePatron Bloque;

} // namespace

int CreaAuxAsig()
{
    if (!Escuela().AuxAsig) {
        TAuxAsig cero;
        std::memset(static_cast<void*>(&cero), 0, sizeof cero);
        if (!Bloque.Reserva(&cero, sizeof cero, MaxLineasAsig + Reserva)) return 0;
        Escuela().AuxAsig = static_cast<TAuxAsig*>(Bloque.Datos());
        return 1;
    }
    BorraAuxAsig();
    return 1;
}

void LiberaAuxAsig()
{
    Bloque.Libera();
    Escuela().AuxAsig = nullptr;
}

void BorraAuxAsig()
{
    if (Escuela().AuxAsig) Bloque.Restaura();
}

TAuxAsig* ObtenAuxAsig(int i)
{
    return Escuela().AuxAsig && IndiceValido(i, MaxLineasAsig) ? &Escuela().AuxAsig[i] : nullptr;
}
