// The cross table and the preference summary at full capacity (400 teachers
// and groups, 1200 subject names, 6000 subject lines, a 6 x 18 week): the
// rebuild of the teachers x groups table and of the subjects x teachers one,
// and the summary of every subject line and of every teacher. Each figure is
// the best and the median of several runs, in milliseconds.
//
//   cuadro-pga-bench [RUNS]
#include "dataentry/CuadroPGA.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/Preferencias.h"
#include "tests/common/EscuelaCompleta.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

using Reloj = std::chrono::steady_clock;

void Mide(const char* que, int veces, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        const auto t0 = Reloj::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s best %8.2f ms   median %8.2f ms\n", que, ms.front(), ms[ms.size() / 2]);
}

std::vector<int> Todos(int n)
{
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    tvtest::CreaEscuelaCompleta();
    std::printf("%d teachers, %d groups, %d subject names, %d lines, %d x %d week\n", Escuela().NumProfes,
                Escuela().NumGrupos, Escuela().NumNomAsig, Escuela().NumLineasAsig, Escuela().NumDias,
                Escuela().NumHoras);
    CuadroPGA c;
    Mide("cross table 400 x 400 (lists + rebuild)", veces, [&] {
        c.FijaListas(Todos(Escuela().NumNomAsig), Todos(Escuela().NumProfes), Todos(Escuela().NumGrupos));
        c.FijaEjes('P', 'G');
    });
    int llenas = 0;
    for (int f = 1; f <= c.NumFilas(); ++f)
        for (int k = 1; k <= c.NumColumnas(); ++k)
            llenas += c.LeeCelda(f, k) != VACIO;
    std::printf("  %d cells hold a line\n", llenas);
    Mide("cross table 1200 x 400 subjects/teachers", veces, [&] { c.FijaEjes('A', 'P'); });
    std::vector<int> contadores(static_cast<size_t>(Escuela().NumDias * Escuela().NumHoras * 4));
    Mide("summary of every line (with index)", veces, [&] {
        IndiceLineasAsig indice;
        indice.Construye(Escuela());
        CalculaResumenPref("*", "*", "*", "*", 0, contadores.data(), &indice);
    });
    Mide("summary of every teacher", veces,
         [&] { CalculaResumenPref("*", "*", "*", "*", 2, contadores.data(), nullptr); });
    LiberaModelo();
    return 0;
}
