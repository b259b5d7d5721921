// Entry point of Grupos.
#include "apps/VentanaProvisional.h"

int main(int argc, char** argv)
{
    return EjecutaVentanaProvisional(argc, argv, QStringLiteral("Grupos"));
}
