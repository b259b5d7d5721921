// organizar-bench FOLDER [--modo todos|nocol] [--sin-optimos] [--separar-opciones]
// organizar-bench --comunes [--sin-optimos] [--separar-opciones]
//
// Loads the working course "D1ESO" of an organiser data folder (one written by
// curso-bench) as the organisation dialog does, runs the automatic
// organisation headless, writes the result into the folder's `tipos` and
// `tipgrup`, checks it, and prints: alumnos, colocados, sin_colocar, nodos,
// divisiones_probadas, segundos. Exit status 1 when the checker finds a fault,
// 2 for bad arguments or a course that cannot be loaded or organised, with
// the reason on stderr.
//
// --comunes writes instead the courses of a school's import whose subjects
// every student takes (none counts for the types; option letters A, B, C:
// bench/CursoSintetico.h, CursosComunes) into a temporary data folder and
// organises each in turn (mode todos), printing for each "curso TNC", its
// figures and "por_grupo" (the students of each group).
#include "bench/CursoSintetico.h"
#include "organiser/Motor.h"
#include "organiser/Organizacion.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"
#include "tests/common/VerificaOrganizacion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace organizador;

namespace {

// Why the bench stops (UTF-8; the engine's texts are Windows-1252).
int Para(const std::string& por)
{
    std::fprintf(stderr, "organizar-bench: %s\n", por.c_str());
    return 2;
}

int Uso()
{
    std::fprintf(stderr,
                 "uso: organizar-bench CARPETA [--modo todos|nocol] [--sin-optimos] [--separar-opciones]\n"
                 "     organizar-bench --comunes [--sin-optimos] [--separar-opciones]\n");
    return 2;
}

// The step-5 subject lists: optional subjects are those not every student
// takes; they all count for the types.
void Listas(const std::string& bd, const std::string& tnc, MotorOrganizador& m)
{
    std::vector<std::string> todas;
    std::vector<std::set<std::string>> alumnos;
    for (const char* tabla : {"tipos2", "tipgrup2"}) {
        plat::Tabla t(bd, tabla);
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            if (t("TNC").ComoTexto() != tnc || t("NALUM").ComoEntero() <= 0) continue;
            std::set<std::string> s;
            for (int j = 1; j <= 20; ++j) {
                const std::string a = t("ASIG" + std::to_string(j)).ComoTexto();
                if (a.empty()) continue;
                s.insert(a);
                if (std::find(todas.begin(), todas.end(), a) == todas.end()) todas.push_back(a);
            }
            alumnos.push_back(s);
        }
    }
    for (const std::string& a : todas)
        if (std::any_of(alumnos.begin(), alumnos.end(), [&](const auto& s) { return !s.count(a); })) {
            m.ListaAsigOptativas.push_back(a);
            m.ListaAsigCuenta.push_back(a);
        }
}

struct Ajustes
{
    std::string modo = "todos";
    bool optimos = true, separar = false;
    bool porGrupo = false; // prints the students of each group too
};

// Organises the course `tnc` of the data folder and prints its figures; the
// exit status of the whole bench for it.
int OrganizaCurso(const std::string& carpeta, const std::string& tnc, const Ajustes& a)
{
    AlfabetosEtiquetas alfabetos;
    MotorOrganizador m(alfabetos);
    try {
        Listas(carpeta, tnc, m);
        if (!m.CargaCurso(tnc, carpeta)) return Para("no se pudo cargar el curso " + tnc + " de " + carpeta);
    } catch (const std::exception& e) {
        return Para("no se pudo cargar el curso " + tnc + " de " + carpeta + ": " +
                    plat::Cp1252AUtf8(e.what()));
    }
    m.AgrupaTipos();
    if (m.CuentaTipos() == 0 || m.NumCursosOrg == 0) return Para("el curso " + tnc + " no tiene tipos");
    // The organisation dialog refuses such a course before it runs; the run
    // itself would only answer false.
    if (const std::string limites = m.CompruebaLimites(); !limites.empty())
        return Para(plat::Cp1252AUtf8(limites));

    InterfazOrganizacion nada;
    Organizacion run(m, nada);
    run.Modo = a.modo;
    run.InicioOptimos = a.optimos ? 0 : 1;
    run.SepararOpciones = a.separar;
    run.Regenerando = a.modo == "todos" ? 0 : 1;
    const auto t0 = std::chrono::steady_clock::now();
    const bool corrio = run.Organiza(a.modo == "todos" ? 1 : 2);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!corrio) return Para("la organización no pudo empezar (memoria o profesores insuficientes)");

    int alumnos = 0, colocados = 0;
    for (int i = 0; i < m.NumClavesAlumno; ++i) {
        alumnos += m.ClavesAlumno[size_t(i)].Cuenta;
        if (m.ClavesAlumno[size_t(i)].Grupo != kNinguna) colocados += m.ClavesAlumno[size_t(i)].Cuenta;
    }
    const std::vector<int32_t> porGrupo = m.ClavesCurso[0].AlumnosGrupo;
    std::vector<std::string> fallos = tvtest::VerificaOrganizacion(m);
    if (!m.GuardaResultados(tnc, carpeta)) fallos.push_back("no se pudieron guardar los resultados");
    int escritos = 0;
    {
        plat::Tabla t(carpeta, "tipgrup");
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente())
            if (t("TNC").ComoTexto() == tnc) escritos += t("NALUM").ComoEntero();
    }
    if (escritos != colocados)
        fallos.push_back("tipgrup tiene " + std::to_string(escritos) + " alumnos y se colocaron " +
                         std::to_string(colocados));

    std::printf(
        "alumnos %d\ncolocados %d\nsin_colocar %d\nnodos %lld\ndivisiones_probadas %lld\nsegundos %.3f\n",
        alumnos, colocados, alumnos - colocados, run.Nodos, run.DivisionesProbadas, segundos);
    if (a.porGrupo) {
        std::printf("por_grupo");
        for (const int32_t n : porGrupo)
            std::printf(" %d", int(n));
        std::printf("\n");
    }
    for (const std::string& f : fallos)
        std::printf("fallo: %s\n", f.c_str());
    return fallos.empty() ? 0 : 1;
}

// Every course of CursosComunes, each written beside the others into one
// temporary data folder, removed at the end.
int OrganizaComunes(const Ajustes& a)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path carpeta =
        fs::temp_directory_path(ec) / ("organizar-bench-comunes-" + std::to_string(::getpid()));
    if (ec || !fs::create_directory(carpeta, ec)) return Para("no se pudo crear una carpeta temporal");
    int estado = 0;
    try {
        cursosintetico::EscribeCursosComunes(carpeta.string(), cursosintetico::CursosComunes());
        for (const cursosintetico::CursoComunes& c : cursosintetico::CursosComunes()) {
            std::printf("curso %s\n", c.tnc.c_str());
            std::fflush(stdout);
            estado = std::max(estado, OrganizaCurso(carpeta.string(), c.tnc, a));
        }
    } catch (const std::exception& e) {
        estado = Para(std::string("no se pudieron escribir los cursos: ") + plat::Cp1252AUtf8(e.what()));
    }
    fs::remove_all(carpeta, ec);
    return estado;
}

} // namespace

int main(int argc, char** argv)
{
    std::string carpeta;
    Ajustes a;
    bool comunes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--modo" && i + 1 < argc)
            a.modo = argv[++i];
        else if (arg == "--sin-optimos")
            a.optimos = false;
        else if (arg == "--separar-opciones")
            a.separar = true;
        else if (arg == "--comunes")
            comunes = true;
        else if (!arg.empty() && arg[0] != '-' && carpeta.empty())
            carpeta = arg;
        else
            return Uso();
    }
    if (comunes) {
        if (!carpeta.empty() || a.modo != "todos") return Uso();
        a.porGrupo = true;
        return OrganizaComunes(a);
    }
    if (carpeta.empty() || (a.modo != "todos" && a.modo != "nocol")) return Uso();
    return OrganizaCurso(carpeta, "D1ESO", a);
}
