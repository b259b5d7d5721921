#pragma once
// Paints a plat::ListaDibujo with a painter whose font the caller chose.
#include "platform/ListaDibujo.h"

class QPainter;

namespace plat {

void PintaListaDibujo(QPainter& p, const ListaDibujo& lista);

} // namespace plat
