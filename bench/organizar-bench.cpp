// organizar-bench FOLDER [--modo todos|nocol] [--sin-optimos] [--separar-opciones]
//
// Loads the working course "D1ESO" of an organiser data folder (one written by
// curso-bench) as the organisation dialog does, runs the automatic
// organisation headless, writes the result into the folder's `tipos` and
// `tipgrup`, checks it, and prints: alumnos, colocados, sin_colocar, nodos,
// divisiones_probadas, segundos. Exit status 1 when the checker finds a fault,
// 2 for bad arguments or a course that cannot be loaded or organised, with
// the reason on stderr.
#include "organiser/Motor.h"
#include "organiser/Organizacion.h"
#include "platform/Mensajes.h"
#include "platform/Tabla.h"
#include "platform/Win1252.h"
#include "tests/common/VerificaOrganizacion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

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
                 "uso: organizar-bench CARPETA [--modo todos|nocol] [--sin-optimos] [--separar-opciones]\n");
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

} // namespace

int main(int argc, char** argv)
{
    std::string carpeta, modo = "todos";
    bool optimos = true, separar = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--modo" && i + 1 < argc)
            modo = argv[++i];
        else if (a == "--sin-optimos")
            optimos = false;
        else if (a == "--separar-opciones")
            separar = true;
        else if (!a.empty() && a[0] != '-' && carpeta.empty())
            carpeta = a;
        else
            return Uso();
    }
    if (carpeta.empty() || (modo != "todos" && modo != "nocol")) return Uso();

    const std::string tnc = "D1ESO";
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
    run.Modo = modo;
    run.InicioOptimos = optimos ? 0 : 1;
    run.SepararOpciones = separar;
    run.Regenerando = modo == "todos" ? 0 : 1;
    const auto t0 = std::chrono::steady_clock::now();
    const bool corrio = run.Organiza(modo == "todos" ? 1 : 2);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!corrio) return Para("la organización no pudo empezar (memoria o profesores insuficientes)");

    int alumnos = 0, colocados = 0;
    for (int i = 0; i < m.NumClavesAlumno; ++i) {
        alumnos += m.ClavesAlumno[size_t(i)].Cuenta;
        if (m.ClavesAlumno[size_t(i)].Grupo != kNinguna) colocados += m.ClavesAlumno[size_t(i)].Cuenta;
    }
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
    for (const std::string& f : fallos)
        std::printf("fallo: %s\n", f.c_str());
    return fallos.empty() ? 0 : 1;
}
