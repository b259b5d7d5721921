#include "model/Estado.h"

void EstadoDatosNuevos(bool conSolucion)
{
    HayDatos = 1;
    HaySolucion = conSolucion ? 1 : 0;
    SolucionModificada = 0;
    SistemaReorganizado = 0;
    DatosModificados = 0;
    RecalcularClaves = 1;
}

void ReiniciaEstado()
{
    HayDatos = HaySolucion = SolucionModificada = DatosModificados = 0;
    HayErrores = 0;
    EventosActivos = 0;
    RecalcularClaves = 0;
    SistemaReorganizado = 0;
    ReorganizacionAutomatica = 1;
    SincronizarDatos = 1;
    PreguntarComprobaciones = 1;
    MarcaArchivoLeido.clear();
}
