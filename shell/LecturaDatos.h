#pragma once
// Opening a data file: the header says which reader follows, the current
// format's (shell/ArchivoDatos.h) or an older one's (shell/FormatosAntiguos.h).
#include <string>
#include <string_view>

namespace entorno {

// Reads a data file of any format letter into the model. 1 on success; 0
// after a message, with the model, the flags and the per-file configuration
// as they were. `rutaDatos` names the data file whose configuration and
// history entry go with the data (a saved state belongs to its .DAT); empty
// means `ruta` itself.
int LeerArchivoDatos(const std::string& ruta, const std::string& rutaDatos = {});

// Reads a data file image already in memory (same checks and outcome, no
// companion files). `rutaDatos` as above; it also locates the companion
// comment file (<name>.QOM) when not empty.
int LeerImagenDatos(std::string_view datos, const std::string& rutaDatos = {});

} // namespace entorno
