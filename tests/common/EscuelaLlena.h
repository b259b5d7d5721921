#pragma once
// A school at full capacity for the benchmarks that work on a placed
// timetable: 400 groups, teachers and rooms, 6000 subject lines of two hours
// (12000 session records), 100 plain connections, prepared as a generation
// does and placed wherever a ring fits without a clash.
#include "EscuelaPrueba.h"
#include "model/Escuela.h"
#include "model/Numerar.h"

#include <cstdio>
#include <string>

namespace tvtest {

using modelo::Apila;
using modelo::BorraSolucion;
using modelo::Escuela;
using modelo::MaxAulas;
using modelo::MaxGrupos;
using modelo::MaxProfes;
using modelo::Numerar;
using modelo::ReconstruyeBloquesDia;
using modelo::VACIO;

// A letter and a number ("P17"); appended, not prefixed, to keep GCC 12's
// -Wrestrict false alarm on "literal" + string away.
inline std::string NombreLetra(char letra, int n)
{
    return std::string(1, letra).append(std::to_string(n));
}

inline void CreaEscuelaLlena()
{
    ModeloVacio();
    Escuela().NumHoras = 8;
    ReconstruyeBloquesDia();
    for (int a = 0; a < 15; ++a)
        AnadeNomAsig(NombreLetra('S', a));
    for (int g = 0; g < MaxGrupos; ++g)
        AnadeGrupo(NombreLetra('G', g), "ESO", std::to_string(g % 4));
    for (int p = 0; p < MaxProfes; ++p)
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, NombreLetra('P', p));
    for (int r = 0; r < MaxAulas; ++r)
        AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, NombreLetra('R', r));
    for (int g = 0; g < MaxGrupos; ++g)
        for (int k = 0; k < 15; ++k) {
            const int n = g * 15 + k;
            const std::string prof = NombreLetra('P', n % MaxProfes);
            const std::string aula = NombreLetra('R', (n * 7) % MaxAulas);
            const std::string grupo = NombreLetra('G', g);
            // The first subject of groups 0..399 in fours: 100 plain connections.
            if (k == 0)
                AnadeLinea("S0", grupo, prof, aula, "2", "11", 1 + g / 4, VACIO, VACIO, "1");
            else
                AnadeLinea(NombreLetra('S', k), grupo, prof, aula, "2", k % 3 == 0 ? "2" : "11");
        }
    Escuela().RecalcularClaves = 1;
    Escuela().PreguntarComprobaciones = 0;
    BorraSolucion(0);
    if (!Numerar(Escuela()) || !Apila(Escuela())) std::fprintf(stderr, "no se pudo organizar\n");
    Escuela().PreguntarComprobaciones = 1;
    ColocaTodoSinChoques();
}

} // namespace tvtest
