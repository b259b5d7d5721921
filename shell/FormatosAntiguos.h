#pragma once
// Data files of earlier versions: format letters '2' to 'G' (shorter header,
// their own record layouts, the solution kept apart in <name>.R?? with its free
// texts in <name>.T??), the oldest ones in the OEM code page. The program only
// reads them; saving always writes the current format.
#include "shell/ArchivoDatos.h"

#include <string>
#include <string_view>

namespace entorno {

// Decodes a data file of a letter before 'H' (the caller has checked the
// magic) and puts it in place; a refused file leaves the model as it was and
// shows no message (the caller reports the refusal). Leaves no solution
// (HaySolucion 0): the old solution file follows.
datos_detalle::Error LeeFormatoAntiguo(std::string_view datos, const std::string& rutaDatos);

// The texts an old data file fills, from OEM code page 850 to Windows-1252.
void ConvertirOemAnsi();

// The free-text file that goes with an old solution file: the extension's
// second character 'S' becomes 'L', any other 'T' (<name>.R01 -> <name>.T01).
std::string RutaTextosAntiguos(const std::string& rutaSolucion);

// Reads an old solution file (and its free-text file when it exists) over the
// current data. 1 on success; 0 after a message (the solution is then as it
// was before).
int LeerSolucionAntigua(const std::string& ruta);

// Whether `rutaSolucion`, chosen as the old solution of the data set named
// `nombreDatos`, may be read: the same name (without regard to case) and an
// extension starting with 'R'. Otherwise false after the message.
bool SolucionAntiguaAceptable(const std::string& rutaSolucion, const std::string& nombreDatos);

} // namespace entorno
