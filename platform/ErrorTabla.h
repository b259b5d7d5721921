#pragma once
// The error of the table layer, apart from the layer itself: what finds a
// table's file in its folder (Archivos.h) fails with it too, and the layer
// reaches that finding, not the other way round.
#include "platform/ErrorSistema.h"

namespace plat {

// Errors of the table layer: files that cannot be read or written, malformed
// files, unknown fields, operations in the wrong state, a folder a table
// cannot be looked for in. The message is Spanish, Windows-1252, ready for a
// message box.
class ErrorTabla : public ErrorPrograma
{
  public:
    using ErrorPrograma::ErrorPrograma;
};

} // namespace plat
