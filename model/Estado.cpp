#include "model/Estado.h"

uint8_t HayDatos = 0;
uint8_t HaySolucion = 0;
uint8_t SolucionModificada = 0;
uint8_t DatosModificados = 0;
int32_t HayErrores = 0;
uint8_t EventosActivos = 0;
uint8_t RecalcularClaves = 0;
int32_t SistemaReorganizado = 0;
uint8_t ReorganizacionAutomatica = 1;
uint8_t SincronizarDatos = 1;
uint8_t PreguntarComprobaciones = 1;
std::string MarcaArchivoLeido;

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
