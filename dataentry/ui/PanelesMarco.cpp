// The side panels the frame docks into the main window's information panel.
#include "dataentry/ui/MarcoDatos.h"

void TMarcoDatos::ActualizaPanelPref()
{
}
