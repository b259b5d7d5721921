#pragma once
// Helpers around the model shared by the preparation, the search, the data
// files and the windows: connection colour and size, the difficulty term of a
// subject line, the reset of the occupancy grids, the subject-teacher row of an
// undetermined teacher, entity comments, and the re-arrangement of a flexible
// connection's matrix.
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/Permutaciones.h"

#include <cstdint>

namespace modelo {

// The school's EstadoDistribucion counts each level of the re-arrangement
// between calls (entries 1..9; callers set all ten to 0 before they start on a
// connection); its ColumnaMovil marks each matrix column 1 when the column may
// move in a re-arrangement.

int32_t ColorConexion(TEscuela& esc, int conexion);
inline int32_t ColorConexion(int conexion)
{
    return ColorConexion(Escuela(), conexion);
}
// Members of the connection's list up to its -1, at most 100; 0 without a list.
float CuentaLineasConexion(TEscuela& esc, int conexion);
inline float CuentaLineasConexion(int conexion)
{
    return CuentaLineasConexion(Escuela(), conexion);
}
// Difficulty term of a subject line, from its session lengths.
float PesoLinea(TEscuela& esc, int linea);
inline float PesoLinea(int linea)
{
    return PesoLinea(Escuela(), linea);
}
// Every week cell of every used occupancy grid back to -1.
void BorraOcupacion(TEscuela& esc);
// Records in a placed session with an undetermined teacher the subject-teacher
// row that supplies the chosen one, and counts the use.
void RegistraAsigProf(TEscuela& esc, int sesion);
inline void RegistraAsigProf(int sesion)
{
    return RegistraAsigProf(Escuela(), sesion);
}

// A matrix cell takes what session record `indice` holds: its line, shape,
// place and index.
void CeldaDeSesion(TCeldaConexion& c, const TSesion& s, int indice);

// Comment of a group, teacher or room through the ComentarioEntidad buffer.
int LeeComentario(TEscuela& esc, TEntidad* entidades, int indice);
inline int LeeComentario(TEntidad* entidades, int indice)
{
    return LeeComentario(Escuela(), entidades, indice);
}
void GuardaComentario(TEscuela& esc, TEntidad* entidades, int indice);
inline void GuardaComentario(TEntidad* entidades, int indice)
{
    return GuardaComentario(Escuela(), entidades, indice);
}

// Moves the rows of a flexible connection's matrix to the next acceptable
// arrangement, going on where the last call stopped; 1 when it moved something.
int DistribuyeConexion(TEscuela& esc, int conexion);
inline int DistribuyeConexion(int conexion)
{
    return DistribuyeConexion(Escuela(), conexion);
}
// Rotates one row (with the rows tied to it) to its next acceptable position;
// the number of one-column steps made.
int MueveEnConexion(TEscuela& esc, int conexion, int fila);

} // namespace modelo
