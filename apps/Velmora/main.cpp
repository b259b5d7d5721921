// Entry point of Velmora.
#include "apps/VentanaProvisional.h"

int main(int argc, char** argv)
{
    return EjecutaVentanaProvisional(argc, argv, QStringLiteral("Velmora"));
}
