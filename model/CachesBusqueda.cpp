#include "model/CachesBusqueda.h"

uint32_t EpocaCachesBusquedaActiva = 0;

namespace {

int Abiertos = 0;
int Suspendidos = 0;
// Starts at 1: a fact stamped 0 (never computed) is never taken as valid.
uint32_t Epoca = 1;

void Actualiza()
{
    EpocaCachesBusquedaActiva = Abiertos > 0 && Suspendidos == 0 ? Epoca : 0;
}

} // namespace

uint32_t EpocaCachesBusqueda()
{
    return Epoca;
}

void InvalidaCachesBusqueda()
{
    if (++Epoca == 0) Epoca = 1;
    Actualiza();
}

AmbitoCachesBusqueda::AmbitoCachesBusqueda()
{
    ++Abiertos;
    InvalidaCachesBusqueda();
}

AmbitoCachesBusqueda::~AmbitoCachesBusqueda()
{
    --Abiertos;
    InvalidaCachesBusqueda();
}

SuspendeCachesBusqueda::SuspendeCachesBusqueda()
{
    ++Suspendidos;
    InvalidaCachesBusqueda();
}

SuspendeCachesBusqueda::~SuspendeCachesBusqueda()
{
    --Suspendidos;
    InvalidaCachesBusqueda();
}
