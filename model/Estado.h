#pragma once
// Program-wide state flags of the timetable generator. Every part of the
// program reads and sets them; ReiniciaEstado() gives tests a clean start.
#include <cstdint>
#include <string>

extern uint8_t HayDatos;
extern uint8_t HaySolucion;
extern uint8_t SolucionModificada;
extern uint8_t DatosModificados;
extern int32_t HayErrores;
extern uint8_t EventosActivos;
extern uint8_t RecalcularClaves;
extern int32_t SistemaReorganizado;
extern uint8_t ReorganizacionAutomatica;
extern uint8_t SincronizarDatos;
extern uint8_t PreguntarComprobaciones;

// Magic word of the last data file read; character 8 is its format letter.
extern std::string MarcaArchivoLeido;

// A data set has just been created or read: nothing of it is modified yet,
// its sessions are not in step with the data and its references must be
// resolved again.
void EstadoDatosNuevos(bool conSolucion);

// Back to the values the program starts with.
void ReiniciaEstado();
