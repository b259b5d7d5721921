/*
 * Writes the state flags of whichever school is in use: one function for data just created or
 * read, the other back to the initial values in TEscuela.
 */
#include "model/Estado.h"
#include "model/Escuela.h"

namespace modelo {

void EstadoDatosNuevos(bool conSolucion)
{
    // HayErrores, EventosActivos, the option flags and MarcaArchivoLeido keep their values here.
    Escuela().HayDatos = 1;
    Escuela().HaySolucion = conSolucion ? 1 : 0;
    Escuela().SolucionModificada = 0;
    Escuela().SistemaReorganizado = 0;
    Escuela().DatosModificados = 0;
    Escuela().RecalcularClaves = 1;
}

void ReiniciaEstado()
{
    Escuela().HayDatos = Escuela().HaySolucion = Escuela().SolucionModificada = Escuela().DatosModificados =
        0;
    Escuela().HayErrores = 0;
    Escuela().EventosActivos = 0;
    Escuela().RecalcularClaves = 0;
    Escuela().SistemaReorganizado = 0;
    Escuela().ReorganizacionAutomatica = 1;
    Escuela().SincronizarDatos = 1;
    Escuela().PreguntarComprobaciones = 1;
    Escuela().MarcaArchivoLeido.clear();
}

} // namespace modelo
