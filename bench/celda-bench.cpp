// Nanoseconds per cell test on a synthetic school of realistic size: every
// candidate cell of the week for every ring, under strict levels. The
// "sin caches" figure drops the painted preference grids and the index of
// sessions by line before every test, which is what recomputing them per
// cell would cost; "en un run" keeps every fact a generation run keeps
// (model/CachesBusqueda.h).
#include "tests/common/EscuelaSintetica.h"

#include "model/Busqueda.h"
#include "model/CachesBusqueda.h"
#include "model/Escuela.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace modelo;

namespace {

struct Medida
{
    double ns = 0;
    long pruebas = 0;
    long libres = 0;
};

Medida Mide(const escuela::Resumen& r, bool sinCaches, int rondas)
{
    int lista[MaxDesplazados];
    const int celdas = Escuela().NumDias * Escuela().NumHoras * 2;
    Medida m;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < rondas; ++k)
        for (int h : r.cabezas)
            for (int c = 0; c < celdas; c += 2) {
                if (sinCaches) {
                    InvalidaCacheCondiciones();
                    InvalidaIndiceSesionesLinea();
                }
                if (PruebaCelda(h, c, 1, 2, 2, 1, lista) == 0) ++m.libres;
                ++m.pruebas;
            }
    const auto t1 = std::chrono::steady_clock::now();
    m.ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(m.pruebas);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    escuela::Parametros p;
    p.grupos = 30;
    p.profes = 60;
    p.aulas = 40;
    p.horas = 7;
    p.horasGrupo = 30;
    const int rondas = argc > 1 ? std::atoi(argv[1]) : 3;
    const escuela::Resumen r = escuela::Genera(p);
    std::vector<int32_t> horas;
    std::vector<uint8_t> pond;
    escuela::PreparaArraysNumerar(horas, pond);
    Escuela().ParamGen.Poniendo = 1;
    Escuela().ParamGen.AsigPondAlta = 'A';
    TRunGeneracion run;
    UsaRun usaRun(run);
    run.NivelMinimoSesiones = 1;
    for (int i = 0; i < Escuela().NumProfes; ++i)
        Escuela().Profes[i].MINHDIA = 1;
    std::printf("escuela: %d grupos, %d profesores, %d aulas, %d sesiones, %d anillos, %d colocados\n",
                Escuela().NumGrupos, Escuela().NumProfes, Escuela().NumAulas, r.sesiones, r.anillos,
                r.colocados);
    Mide(r, false, 1); // warm up
    const Medida sin = Mide(r, true, rondas);
    const Medida con = Mide(r, false, rondas);
    Medida enRun;
    {
        AmbitoCachesBusqueda caches(Escuela());
        Mide(r, false, 1); // the facts are made
        enRun = Mide(r, false, rondas);
    }
    std::printf("sin caches: %.0f ns por prueba (%ld pruebas, %ld libres)\n", sin.ns, sin.pruebas,
                sin.libres);
    std::printf("con caches: %.0f ns por prueba (%ld pruebas, %ld libres)\n", con.ns, con.pruebas,
                con.libres);
    std::printf("en un run:  %.0f ns por prueba (%ld pruebas, %ld libres)\n", enRun.ns, enRun.pruebas,
                enRun.libres);
    escuela::SueltaArraysNumerar();
    LiberaArraysBusqueda(Escuela());
    LiberaModelo();
    return 0;
}
