#pragma once
// Ring comparison: finding, for an old ring of sessions, the new ring that
// corresponds to it after the sessions were rebuilt, and the ring tests used
// by the engine and the views.
#include "model/Modelo.h"

// Pairs of a matching that callers usually provide room for.
inline constexpr int MaxParejasAnillo = 110;

// Finds the new ring for the `tam` old members in `antiguas`. Fills, for each
// pair i, emparejadas[i] (new session, -1 none) and posiciones[i] (old member);
// never more than `capacidad` pairs: a ring that needs more is not matched.
// Result: 0 none, else the smallest comparison value of its pairs (15 in mode
// 1). Mode 1 asks for members equal in subject, group, teacher and room, mode
// 2 for any of them.
int EmparejaAnillo(const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam, int modo,
                   int capacidad = MaxParejasAnillo);
// The variant for an old ring that the user broke up.
int EmparejaAnilloDisgregado(const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam, int modo,
                             int capacidad = MaxParejasAnillo);
// The variant for data files older than format letter 'E'; sets `tam` to the
// size of the new ring it found.
int EmparejaAnilloAntiguo(const TSesion* antiguas, int* emparejadas, int* posiciones, int& tam, int modo,
                          int capacidad = MaxParejasAnillo);

// Comparison values: bit 1 same subject, 2 same group, 4 same teacher, 8 same room.
int ComparaSesionAnillo(const TSesion& nueva, const TSesion& antigua);
int ComparaSesionSuelta(const TSesion& nueva, const TSesion& antigua);
int ComparaSesionAntigua(const TSesion& nueva, const TSesion& antigua);

// 1 when session b belongs to the ring of session a.
int MismoAnillo(int a, int b);
// 1 when the members of ring a placed at c and of ring b placed at d hold the same subject lines.
int ComparaAnillos(int a, int b, int c, int d);
// The same, only for members that involve record `indice` of `entidades`
// (Grupos, Profes or Aulas), comparing line and effective references.
int ComparaAnillosEntidad(int a, int b, int c, int d, const TEntidad* entidades, int indice);
