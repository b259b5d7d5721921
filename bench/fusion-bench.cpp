// Combining two data files as the merge wizard does: both files decoded and
// checked, the merged set built aside, then put in place (references
// resolved, connections rebuilt, placed rings into the occupancy grids).
//
//   fusion-bench A.DAT B.DAT [--comienzo2 N] [--vueltas N]
//
// The first file starts at hour 1, the second at --comienzo2 (default: right
// after the first file's day). Prints the merged counts and the median
// seconds of each step over --vueltas runs (default 5). Exit status 2 when a
// file is refused.
#include "bench/Mediana.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/Fusion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace entorno;
using namespace modelo;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: fusion-bench A.DAT B.DAT [--comienzo2 N] [--vueltas N]\n");
        return 2;
    }
    int comienzo2 = 0, vueltas = 5;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string o = argv[i];
        if (o == "--comienzo2") comienzo2 = std::atoi(argv[i + 1]);
        if (o == "--vueltas") vueltas = std::max(1, std::atoi(argv[i + 1]));
    }
    std::string d1, d2;
    if (!plat::LeeArchivo(argv[1], d1) || !plat::LeeArchivo(argv[2], d2)) {
        std::fprintf(stderr, "no se pueden leer los archivos\n");
        return 2;
    }
    plat::Contestador cajas; // nothing waits for an answer
    if (!CreaModelo()) return 2;
    if (comienzo2 <= 0) {
        int horas = 0;
        if (fusion::CompruebaCabecera(d1, horas).fallo != datos_detalle::Fallo::Ninguno) return 2;
        comienzo2 = horas + 1;
    }
    using Reloj = std::chrono::steady_clock;
    std::vector<double> prepara, coloca;
    for (int v = 0; v < vueltas; ++v) {
        BorraModelo();
        BorraSolucion(1);
        fusion::TFusion f(1, comienzo2);
        const auto t0 = Reloj::now();
        const auto e = f.Prepara(d1, d2);
        const auto t1 = Reloj::now();
        if (!f.Preparada()) {
            for (const auto& x : e)
                if (x.fallo != datos_detalle::Fallo::Ninguno)
                    std::fprintf(stderr, "archivo rechazado (%d) %s\n", static_cast<int>(x.fallo),
                                 x.detalle.c_str());
            return 2;
        }
        f.Coloca();
        const auto t2 = Reloj::now();
        prepara.push_back(std::chrono::duration<double>(t1 - t0).count());
        coloca.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    int colocadas = 0, sinColocar = 0;
    for (int s = 0; s <= Escuela().UltimaSesion; ++s) {
        if (!LineaReal(Escuela().Sesiones[s])) continue;
        if (Escuela().Sesiones[s].Posicion >= 0)
            ++colocadas;
        else
            ++sinColocar;
    }
    std::printf("horas: %d\n", Escuela().NumHoras);
    std::printf("grupos: %d\nprofesores: %d\naulas: %d\nlineas: %d\nsesiones: %d\n", Escuela().NumGrupos,
                Escuela().NumProfes, Escuela().NumAulas, Escuela().NumLineasAsig, Escuela().UltimaSesion + 1);
    std::printf("colocadas: %d\nsin_colocar: %d\n", colocadas, sinColocar);
    std::printf("segundos_preparar: %.4f\nsegundos_colocar: %.4f\nsegundos: %.4f\n", Mediana(prepara),
                Mediana(coloca), Mediana(prepara) + Mediana(coloca));
    LiberaModelo();
    return 0;
}
