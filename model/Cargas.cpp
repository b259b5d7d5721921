#include "model/Cargas.h"

namespace modelo {
} // namespace modelo
