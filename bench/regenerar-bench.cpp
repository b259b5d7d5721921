// Regeneration of a school at full capacity: 6000 subject lines, 12000
// session records, 400 groups, teachers and rooms, 100 plain connections.
// Prints the time of a regeneration without data changes and after changing
// the teacher of 1% of the lines, and checks that nothing placed is lost
// when nothing changed.
#include "model/Escuela.h"
#include "model/Numerar.h"
#include "model/Regenerar.h"
#include "model/ServiciosDatos.h"
#include "platform/Mensajes.h"
#include "tests/common/EscuelaLlena.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace modelo;

namespace {

int Colocadas()
{
    int n = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].Linea != VACIO && Escuela().Sesiones[i].Posicion >= 0) ++n;
    return n;
}

double Mide(const char* que)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int r = Regenerar(Escuela());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-40s %9.1f ms  (resultado %d, %d sesiones, %d colocadas)\n", que, ms, r,
                Escuela().UltimaSesion + 1, Colocadas());
    return ms;
}

} // namespace

int main()
{
    plat::Contestador contestador(plat::Respuesta::No);
    tvtest::CreaEscuelaLlena();
    const int antes = Colocadas();
    std::printf("escuela: %d lineas, %d sesiones, %d colocadas\n", Escuela().NumLineasAsig,
                Escuela().UltimaSesion + 1, antes);
    Mide("regenerar sin cambios");
    const bool igual = Colocadas() == antes;
    Mide("regenerar otra vez sin cambios");
    for (int i = 0; i < Escuela().NumLineasAsig; i += 100)
        tvtest::Pon(Escuela().LineasAsig[i].PROF, tvtest::NombreLetra('P', (i + 1) % 400));
    Mide("regenerar con 1% de profesores cambiados");
    std::printf("sin cambios se conserva todo: %s; avisos: %zu\n", igual ? "si" : "NO",
                contestador.Cajas().size());
    LiberaArraysNumerar(Escuela());
    LiberaModelo();
    return igual ? 0 : 1;
}
