#include "model/AuxAsig.h"

#include <cstring>
#include <new>

TAuxAsig* AuxAsig = nullptr;

int CreaAuxAsig()
{
    if (!AuxAsig) AuxAsig = new (std::nothrow) TAuxAsig[MaxLineasAsig + Reserva];
    if (!AuxAsig) return 0;
    BorraAuxAsig();
    return 1;
}

void LiberaAuxAsig()
{
    delete[] AuxAsig;
    AuxAsig = nullptr;
}

void BorraAuxAsig()
{
    if (!AuxAsig) return;
    std::memset(static_cast<void*>(AuxAsig), 0, sizeof(TAuxAsig) * (MaxLineasAsig + Reserva));
}

TAuxAsig* ObtenAuxAsig(int i)
{
    return AuxAsig && IndiceValido(i, MaxLineasAsig) ? &AuxAsig[i] : nullptr;
}
