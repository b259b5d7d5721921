// The copies between the work tables and the model at full capacity (1200
// subject names, 400 teachers, groups and rooms, 6000 subject lines, a 6 x 18
// week whose grids fill CUAD2): every write and read of the data module's
// transfers, the subject-line renumbering of the pre-generation checks, and
// LeeAsig on a table ordered by NCON; then the data checks: the subject-line
// check alone and the whole sequence of the feasibility checks, on the same
// school and on two of flexible connections (60 flexible connections of 100
// lines on nine levels, sound; every line in one flexible connection, the
// longest runs of the cross-line tests and two findings on nearly every
// line). Each figure is the best and the median of several runs, in
// milliseconds.
//
//   datos-bench [RUNS]
#include "dataentry/Comprobaciones.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/Transferencia.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "tests/common/EscuelaCompleta.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

using Reloj = std::chrono::steady_clock;

void Mide(const char* que, int veces, const std::function<void()>& antes, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        if (antes) antes();
        const auto t0 = Reloj::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s best %8.2f ms   median %8.2f ms\n", que, ms.front(), ms[ms.size() / 2]);
}

// The checks' rows are counted, not kept.
class Cuenta : public SumideroErrores
{
  public:
    void AnadeError(const char*, const char*, int, int) override { ++filas; }
    long filas = 0;
};

void MideComprobaciones(const char* escuela, int veces)
{
    Cuenta c;
    const std::string asig = std::string("CompruebaAsig, ") + escuela;
    const std::string todas = std::string("all checks, ") + escuela;
    Mide(
        asig.c_str(), veces, [&] { c.filas = 0; }, [&] { CompruebaAsig(c); });
    const long filasAsig = c.filas;
    Mide(
        todas.c_str(), veces, [&] { c.filas = 0; },
        [&] {
            CompruebaNomAsig(c);
            CompruebaAsig(c);
            CompruebaAsigProf(c);
            CompruebaEntidades("Grup", -1, c);
            CompruebaEntidades("Prof", -1, c);
            CompruebaEntidades("Aula", -1, c);
        });
    std::printf("  rows: %ld of the subject-line check, %ld in all\n", filasAsig, c.filas);
}

// Every line in a flexible connection and a plain one. `una`: all of them in
// flexible connection 999, plain connections 1..9 by level; else 60 flexible
// connections of 100 lines, each plain connection one line of each level.
void TodoEnFlexibles(bool una)
{
    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        l.NIVELCON = static_cast<int16_t>(1 + i % 9);
        l.NCONFLEX = static_cast<int16_t>(una ? 999 : 1 + i / 100);
        l.NCON = static_cast<int16_t>(una ? 1 + i % 9 : 100 + (i / 100) * 12 + (i % 100) / 9);
        std::snprintf(l.SESICON, sizeof l.SESICON, "%c", l.SESI[0]);
        if (l.PROF[0] == '*')
            std::snprintf(l.PROF, sizeof l.PROF, "%s", Escuela().Profes[i % Escuela().NumProfes].ABREV);
    }
    for (int n = 1; n < MaxConexiones; ++n)
        Escuela().Conexiones[n].Columnas = 40;
}

} // namespace

int main(int argc, char** argv)
{
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path raiz =
        fs::temp_directory_path() / ("datos-bench-" + std::to_string(std::random_device{}()));
    const fs::path prog = raiz / "programa", qtemp = raiz / "QTEMP";
    fs::create_directories(prog);
    fs::create_directories(qtemp);
    int rc = 0;
    try {
        std::string error;
        if (!CreaTablasTrabajo(prog, qtemp, &error)) throw std::runtime_error(error);
        TDataMod m(prog);
        InstalaReglasModulo(m);
        tvtest::CreaEscuelaCompleta();
        if (!AsignaClaves(Escuela())) throw std::runtime_error("AsignaClaves");
        std::printf("school: %d names, %d teachers, %d groups, %d rooms, %d lines, %d teacher-subject rows\n",
                    Escuela().NumNomAsig, Escuela().NumProfes, Escuela().NumGrupos, Escuela().NumAulas,
                    Escuela().NumLineasAsig, Escuela().NumAsigProf);

        Mide("EscribeNomAsig (1200)", veces, nullptr, [&] { EscribeNomAsig(m); });
        Mide("EscribeProfes (400)", veces, nullptr, [&] { EscribeProfes(m); });
        Mide("EscribeGrupos (400)", veces, nullptr, [&] { EscribeGrupos(m); });
        Mide("EscribeAulas (400)", veces, nullptr, [&] { EscribeAulas(m); });
        Mide("EscribeAsig (6000)", veces, nullptr, [&] { EscribeAsig(m); });
        Mide("EscribeAsigProf", veces, nullptr, [&] { EscribeAsigProf(m); });
        Mide("EscribeConex", veces, nullptr, [&] { EscribeConex(m); });

        Mide("LeeNomAsig (1200)", veces, nullptr, [&] { LeeNomAsig(m); });
        Mide("LeeProfes (400)", veces, nullptr, [&] { LeeProfes(m); });
        Mide("LeeGrupos (400)", veces, nullptr, [&] { LeeGrupos(m); });
        Mide("LeeAulas (400)", veces, nullptr, [&] { LeeAulas(m); });
        Mide("LeeAsig (6000, index ASIG)", veces, nullptr, [&] { LeeAsig(m); });
        Mide("LeeAsigProf", veces, nullptr, [&] { LeeAsigProf(m); });
        Mide("LeeTablas (all)", veces, nullptr, [&] { LeeTablas(m); });

        Mide(
            "  of which AsignaClaves", veces, [] { Escuela().RecalcularClaves = 1; },
            [] { AsignaClaves(Escuela()); });
        Mide("  of which CompletaAsigProf", veces, nullptr, [] { CompletaAsigProf(); });
        std::vector<int> ids;
        Mide("RenumeraTablaAsig (6000)", veces, nullptr, [&] { m.RenumeraTablaAsig(ids); });

        // Every NCON typed with one digit and the table ordered by NCON: the
        // three-digit rewrite moves rows under the walk.
        plat::Tabla& t = m.TablaAsig;
        auto acorta = [&] {
            TDataMod::SinEventosAmbito sin(m);
            t.FijaIndice("ID");
            for (t.Primero(); !t.Eof(); t.Siguiente()) {
                const std::string n = t("NCON").ComoTexto();
                if (n.size() == 3 && n[0] == '0' && n[1] == '0') {
                    t.Edita();
                    t("NCON").FijaTexto(n.substr(2));
                    t.Publica();
                }
            }
            t.FijaIndice("NCON");
        };
        Mide("LeeAsig (index NCON, rewrites)", veces, acorta, [&] { LeeAsig(m); });

        MideComprobaciones("school", veces);
        TodoEnFlexibles(false);
        MideComprobaciones("60 flexible", veces);
        TodoEnFlexibles(true);
        MideComprobaciones("one flexible", veces);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datos-bench: %s\n", e.what());
        rc = 1;
    }
    std::error_code ec;
    fs::remove_all(raiz, ec);
    return rc;
}
