// Regeneration of a school at full capacity: 6000 subject lines, 12000
// session records, 400 groups, teachers and rooms, 100 plain connections.
// Prints the time of a regeneration without data changes and after changing
// the teacher of 1% of the lines, and checks that nothing placed is lost
// when nothing changed.
#include "model/Numerar.h"
#include "model/Regenerar.h"
#include "model/ServiciosDatos.h"
#include "platform/Mensajes.h"
#include "tests/common/EscuelaPrueba.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

int Colocadas()
{
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (Sesiones[i].Linea != VACIO && Sesiones[i].Posicion >= 0) ++n;
    return n;
}

// A letter and a number ("P17"); appended, not prefixed, to keep GCC 12's
// -Wrestrict false alarm on "literal" + string away.
std::string Nombre(char letra, int n)
{
    return std::string(1, letra).append(std::to_string(n));
}

void CreaEscuelaCompleta()
{
    using namespace tvtest;
    ModeloVacio();
    NumHoras = 8;
    ReconstruyeBloquesDia();
    for (int a = 0; a < 15; ++a)
        AnadeNomAsig(Nombre('S', a));
    for (int g = 0; g < MaxGrupos; ++g)
        AnadeGrupo(Nombre('G', g), "ESO", std::to_string(g % 4));
    for (int p = 0; p < MaxProfes; ++p)
        AnadeEntidad(Profes, NumProfes, Nombre('P', p));
    for (int r = 0; r < MaxAulas; ++r)
        AnadeEntidad(Aulas, NumAulas, Nombre('R', r));
    for (int g = 0; g < MaxGrupos; ++g)
        for (int k = 0; k < 15; ++k) {
            const int n = g * 15 + k;
            const std::string prof = Nombre('P', n % MaxProfes);
            const std::string aula = Nombre('R', (n * 7) % MaxAulas);
            const std::string grupo = Nombre('G', g);
            // The first subject of groups 0..399 in fours: 100 plain connections.
            if (k == 0)
                AnadeLinea("S0", grupo, prof, aula, "2", "11", 1 + g / 4, VACIO, VACIO, "1");
            else
                AnadeLinea(Nombre('S', k), grupo, prof, aula, "2", k % 3 == 0 ? "2" : "11");
        }
    RecalcularClaves = 1;
    PreguntarComprobaciones = 0;
    BorraSolucion(0);
    if (!Numerar() || !Apila()) std::fprintf(stderr, "no se pudo organizar\n");
    PreguntarComprobaciones = 1;
    ColocaTodoSinChoques();
}

double Mide(const char* que)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int r = Regenerar();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-40s %9.1f ms  (resultado %d, %d sesiones, %d colocadas)\n", que, ms, r, UltimaSesion + 1,
                Colocadas());
    return ms;
}

} // namespace

int main()
{
    plat::Contestador contestador(plat::Respuesta::No);
    CreaEscuelaCompleta();
    const int antes = Colocadas();
    std::printf("escuela: %d lineas, %d sesiones, %d colocadas\n", NumLineasAsig, UltimaSesion + 1, antes);
    Mide("regenerar sin cambios");
    const bool igual = Colocadas() == antes;
    Mide("regenerar otra vez sin cambios");
    for (int i = 0; i < NumLineasAsig; i += 100)
        tvtest::Pon(LineasAsig[i].PROF, Nombre('P', (i + 1) % 400));
    Mide("regenerar con 1% de profesores cambiados");
    std::printf("sin cambios se conserva todo: %s; avisos: %zu\n", igual ? "si" : "NO",
                contestador.Cajas().size());
    LiberaArraysNumerar();
    LiberaModelo();
    return igual ? 0 : 1;
}
