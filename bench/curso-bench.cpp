// curso-bench OUT_FOLDER [--alumnos N] [--optativas N] [--bloques N] [--comunes N] [--semilla S]
//
// Writes a synthetic organiser data folder with one working course, "D1ESO"
// (bench/CursoSintetico.h): N students (default 300, up to 10000) taking
// the common subjects (3, or up to 10) and, from each of the optional blocks,
// as many subjects as the block's NASALUM (1 or 2); option letters, repeaters,
// group and division limits within what the organiser accepts. The students are
// written as the course's types (`tipos`) and their step-5 working copy
// (`tipos2`): Grupos opens and organises the folder, and organizar-bench
// runs on it. Fixed seed.
#include "bench/CursoSintetico.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int Uso(const std::string& por = {})
{
    if (!por.empty()) std::fprintf(stderr, "curso-bench: %s\n", por.c_str());
    std::fprintf(stderr, "uso: curso-bench CARPETA [--alumnos N] [--optativas N] [--bloques N] [--comunes N] "
                         "[--semilla S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    cursosintetico::Opciones o;
    fs::path carpeta;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valor = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : -1; };
        if (a == "--alumnos")
            o.alumnos = valor();
        else if (a == "--optativas")
            o.optativas = valor();
        else if (a == "--bloques")
            o.bloques = valor();
        else if (a == "--comunes")
            o.comunes = valor();
        else if (a == "--semilla")
            o.semilla = unsigned(valor());
        else if (!a.empty() && a[0] != '-' && carpeta.empty())
            carpeta = a;
        else
            return Uso();
    }
    if (carpeta.empty()) return Uso();
    if (const std::string p = cursosintetico::ProblemaOpciones(o); !p.empty()) return Uso(p);

    fs::create_directories(carpeta);
    const cursosintetico::Resumen r = cursosintetico::EscribeCurso(carpeta.string(), o);
    std::printf("alumnos %d\ngrupos %d\noptativas %d\nbloques %d\ntipos %d\n", r.alumnos, r.grupos,
                r.optativas, r.bloques, r.tipos);
    return 0;
}
