// The fixed cost of a generation run, step by step: what comes before the
// search must follow the size of the school, not the model's capacity.
//
//   pasos-bench [--vueltas N] [ARCHIVO.DAT...]
//
// Without files it writes synthetic schools of the default shape of
// escuela-bench (found beside this program) with 10, 100 and 400 groups (the
// model's capacity) and measures those. For every school it prints one line per step with the median
// milliseconds of N rounds (default 7), each round from a fresh model as a
// run of the program has it: creating the model, opening the file, clearing
// the solution, resolving the keys, the checks, the difficulty order (which
// resolves and checks again, as a run does) and building the sessions.
#include "bench/Mediana.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ParamGen.h"
#include "model/Pruebas.h"
#include "model/ServiciosDatos.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Memoria.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

namespace fs = std::filesystem;

// The preparation's findings are not the bench's business.
struct ServiciosMudos : ServiciosDatos
{
    void AnadeError(const std::string&, const std::string&, int, int) override {}
};

struct PasoPreparacion
{
    const char* nombre;
    bool (*hace)(const std::string& archivo);
};

const PasoPreparacion Pasos[] = {
    {"crea_modelo", [](const std::string&) { return CreaModelo() != 0; }},
    {"abrir", [](const std::string& a) { return LeerArchivoDatos(a) != 0; }},
    {"vacia_solucion",
     [](const std::string&) {
         BorraSolucion(1);
         return true;
     }},
    {"claves", [](const std::string&) { return AsignaClaves(Escuela()) != 0; }},
    {"comprobaciones", [](const std::string&) { return Pruebas(Escuela()) != 0; }},
    {"orden", [](const std::string&) { return Numerar(Escuela()) != 0; }},
    {"sesiones", [](const std::string&) { return Apila(Escuela()) != 0; }},
};

// Medians of every step on one school; empty when a step fails.
std::vector<double> MideEscuela(const std::string& archivo, int vueltas)
{
    constexpr size_t n = std::size(Pasos);
    std::vector<std::vector<double>> ms(n);
    for (int v = 0; v < vueltas; ++v) {
        LiberaModelo();
        ReiniciaEstado();
        ReiniciaParamGen();
        for (size_t k = 0; k < n; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool bien = Pasos[k].hace(archivo);
            ms[k].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!bien) {
                std::fprintf(stderr, "pasos-bench: %s falla en %s\n", archivo.c_str(), Pasos[k].nombre);
                return {};
            }
        }
    }
    std::vector<double> r;
    for (auto& v : ms)
        r.push_back(Mediana(v));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    int vueltas = 7;
    std::vector<std::string> archivos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--vueltas" && i + 1 < argc)
            vueltas = std::max(1, std::atoi(argv[++i]));
        else if (!a.empty() && a[0] != '-')
            archivos.push_back(a);
        else {
            std::fprintf(stderr, "uso: pasos-bench [--vueltas N] [ARCHIVO.DAT...]\n");
            return 2;
        }
    }
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    plat::InstalaBomba({});
    fs::path temporal;
    if (archivos.empty()) {
        // escuela-bench beside this program writes the schools.
        const fs::path escuela = fs::canonical("/proc/self/exe").parent_path() / "escuela-bench";
        temporal = fs::temp_directory_path() / ("pasos-bench-" + std::to_string(::getpid()));
        fs::create_directories(temporal);
        for (const auto& [grupos, profes] : {std::pair{10, 0}, std::pair{100, 200}, std::pair{400, 400}}) {
            const fs::path f = temporal / ("g" + std::to_string(grupos) + ".DAT");
            std::string orden = escuela.string() + " " + f.string() + " --grupos " + std::to_string(grupos);
            if (profes > 0) orden += " --profes " + std::to_string(profes);
            orden += " >/dev/null";
            if (std::system(orden.c_str()) != 0) {
                std::fprintf(stderr, "pasos-bench: %s no escribe la escuela de %d grupos\n", escuela.c_str(),
                             grupos);
                return 2;
            }
            archivos.push_back(f.string());
        }
    }
    ServiciosMudos servicios;
    InstalaServiciosDatos(&servicios);
    // Both answers of "HACER COMPROBACIONES ?" go the same way headless.
    Escuela().PreguntarComprobaciones = 0;
    std::printf("| escuela | grupos | lineas |");
    for (const PasoPreparacion& p : Pasos)
        std::printf(" %s |", p.nombre);
    std::printf(" total |\n|---|---|---|");
    for (size_t k = 0; k <= std::size(Pasos); ++k)
        std::printf("---|");
    std::printf("\n");
    int estado = 0;
    for (const std::string& a : archivos) {
        const std::vector<double> ms = MideEscuela(a, vueltas);
        if (ms.empty()) {
            estado = 1;
            continue;
        }
        double total = 0;
        std::printf("| %s | %d | %d |", fs::path(a).stem().c_str(), Escuela().NumGrupos,
                    Escuela().NumLineasAsig);
        for (double m : ms) {
            std::printf(" %.2f |", m);
            total += m;
        }
        std::printf(" %.2f |\n", total);
    }
    InstalaServiciosDatos(nullptr);
    LiberaModelo();
    if (!temporal.empty()) fs::remove_all(temporal);
    return estado;
}
