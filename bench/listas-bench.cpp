// The report lists of a solution window on a school at full capacity: 400
// groups, teachers and rooms, 6000 subject lines and about 12000 session
// records, mostly placed. Prints the time of filling the work tables of
// "Colocadas", "Info. prof" and "Prof. disp" (rows computed from the model
// and written row by row through the table objects, as the pages do), the
// median of several runs, and exits with 1 when a fill wrote no rows.
#include "bench/Mediana.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "model/Escuela.h"
#include "model/Numerar.h"
#include "platform/Mensajes.h"
#include "solution/ListasSoluc.h"
#include "tests/common/CarpetaTemporal.h"
#include "tests/common/EscuelaLlena.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace solucion;
using namespace entrada;
using namespace modelo;

int main(int argc, char** argv)
{
    const int vueltas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    plat::Contestador contestador(plat::Respuesta::No);
    tvtest::CreaEscuelaLlena();
    int colocadas = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        colocadas += Escuela().Sesiones[i].Linea != VACIO && Escuela().Sesiones[i].Posicion >= 0 ? 1 : 0;
    std::printf("escuela: %d profesores, %d lineas, %d sesiones, %d colocadas\n", Escuela().NumProfes,
                Escuela().NumLineasAsig, Escuela().UltimaSesion + 1, colocadas);

    tvtest::CarpetaTemporal carpeta;
    const auto prog = carpeta / "programa", qtemp = carpeta / "QTEMP";
    std::filesystem::create_directories(prog);
    std::filesystem::create_directories(qtemp);
    std::string error;
    if (CreaTablasTrabajo(prog, qtemp, &error) != 1) {
        std::fprintf(stderr, "tablas de trabajo: %s\n", error.c_str());
        return 2;
    }
    int fallo = 0;
    {
        TDataMod modulo(prog);
        InstalaReglasModulo(modulo);
        const std::pair<TListaSolucion, const char*> listas[] = {
            {TListaSolucion::Colocadas, "Colocadas"},
            {TListaSolucion::InfoProf, "Info. prof"},
            {TListaSolucion::ProfDisp, "Prof. disp"},
            {TListaSolucion::SinColocar, "Sin colocar"},
            {TListaSolucion::NoPref, "No cumplen prefer."}};
        for (const auto& [lista, nombre] : listas) {
            std::vector<double> ms;
            int filas = 0;
            for (int v = 0; v < vueltas; ++v) {
                const auto t0 = std::chrono::steady_clock::now();
                filas = RellenaLista(modulo, lista);
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            std::printf("%-22s %6d filas  mediana %8.1f ms  (min %.1f, max %.1f)\n", nombre, filas,
                        Mediana(ms), *std::min_element(ms.begin(), ms.end()),
                        *std::max_element(ms.begin(), ms.end()));
            if (filas < 0 ||
                (filas == 0 && lista != TListaSolucion::SinColocar && lista != TListaSolucion::NoPref))
                fallo = 1;
        }
    }
    LiberaArraysNumerar(Escuela());
    LiberaModelo();
    return fallo;
}
