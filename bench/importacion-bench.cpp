// Tarvel's import from an exchange folder holding one master list far larger
// than the program can hold (a PROFT of about 256 MB, as large as the table
// layer reads): the import refuses it. Prints the seconds the refusal took
// and the peak memory of the process that read it, against the table's size.
//   importacion-bench [--megas N]
#include "platform/tablas/DbfArchivo.h"
#include "shell/Intercambio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs `f` in a child process; its exit code, and its peak memory in `kb`.
template <class F> int EnHijo(F&& f, long& kb)
{
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    int estado = 0;
    struct rusage uso
    {
    };
    if (pid < 0 || ::wait4(pid, &estado, 0, &uso) != pid) return -1;
    kb = uso.ru_maxrss;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    long megas = 256;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--megas") == 0) megas = std::atol(argv[i + 1]);
    const char* tmp = std::getenv("TMPDIR");
    std::string plantilla = std::string(tmp && *tmp ? tmp : "/tmp") + "/importacion-benchXXXXXX";
    if (!::mkdtemp(plantilla.data())) return 1;
    const fs::path dir = plantilla, qtemp = dir / "QTEMP", prog = dir / "programa";
    fs::create_directories(qtemp);
    fs::create_directories(prog);
    const fs::path proft = qtemp / "PROFT.DBF";

    // The table written by a process of its own, so that what it holds to
    // write it counts for nobody.
    long kb = 0;
    const int escrito = EnHijo(
        [&] {
            plat::CreaArchivoDbf(proft, {{"ABREV", plat::TipoCampo::Caracter, 4},
                                         {"NOMBRE", plat::TipoCampo::Caracter, 40},
                                         {"DEPART", plat::TipoCampo::Caracter, 40}});
            plat::ArchivoDbf f;
            f.Abre(proft);
            const std::string vacio = f.RegistroVacio();
            // Just within the largest table the layer reads: its header and end mark fit.
            const long filas = ((megas << 20) - 4096) / static_cast<long>(vacio.size());
            f.EmpiezaLote();
            for (long i = 0; i < filas; ++i) {
                std::string r = vacio;
                const std::string n = "Profesor " + std::to_string(i);
                r.replace(5, n.size(), n);
                f.Anade(r);
            }
            f.TerminaLote(false);
            return 0;
        },
        kb);
    if (escrito != 0) {
        std::fprintf(stderr, "no se pudo escribir %s\n", proft.c_str());
        fs::remove_all(dir);
        return 1;
    }
    const double tamano = static_cast<double>(fs::file_size(proft)) / (1 << 20);

    const int leido = EnHijo(
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            entorno::intercambio::Importacion imp;
            std::string error;
            const bool ok = entorno::intercambio::LeeImportacion(entorno::intercambio::Rutina::Gestion, qtemp,
                                                                 prog, {}, imp, &error);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("importacion: %.2f s, %s\n", s, ok ? "aceptada" : error.c_str());
            std::fflush(stdout);
            return ok ? 2 : 0;
        },
        kb);
    std::printf("tabla: %.0f MB; memoria maxima de la importacion: %.0f MB (%.1f veces la tabla)\n", tamano,
                static_cast<double>(kb) / 1024, static_cast<double>(kb) / 1024 / tamano);
    fs::remove_all(dir);
    return leido == 0 ? 0 : 1;
}
