// The dBase table layer on a subject-line table of 6000 rows: fill it, open
// it, seek every key on the numeric and the character tag, edit and post
// every row (each post is on disk when it returns), write small batches
// (the time per batch), and walk it.
//   dbf-bench [FILAS] [--sin-cerrojos]
// --sin-cerrojos: every lock refused as a disk without locks refuses it
// (ENOLCK, a share mounted without them): the tables' lock files instead.
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/Tabla.h"
#include "tests/common/TablaAsig.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace plat;
using tvtest::CamposAsig;
namespace fs = std::filesystem;

namespace {

using Reloj = std::chrono::steady_clock;

double Ms(Reloj::time_point desde)
{
    return std::chrono::duration<double, std::milli>(Reloj::now() - desde).count();
}

void Informa(const char* que, double ms, int operaciones)
{
    std::printf("%-40s %9.1f ms  %8.2f us/op\n", que, ms, ms * 1000.0 / operaciones);
}

std::string Abrev(int i)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    for (int k = 0; k < 4; ++k) {
        s += letras[i % 26];
        i /= 26;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    int filas = 6000;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--sin-cerrojos"))
            InstalaLlamadaCerrojo([](int, int) {
                errno = ENOLCK;
                return -1;
            });
        else
            filas = std::atoi(argv[i]);
    fs::path dir = fs::temp_directory_path() / ("dbf-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    int rc = 0;
    try {
        BaseDatos db("Bench", dir);
        {
            Tabla t("Bench", "Asig");
            t.DefCampos() = CamposAsig();
            t.DefIndices() = {{"N", "", IxNinguna}, {"ASIG", "", IxNinguna}, {"PROF", "", IxNinguna}};
            t.CreaTabla();
        }
        std::vector<int> orden(static_cast<size_t>(filas));
        for (int i = 0; i < filas; ++i)
            orden[static_cast<size_t>(i)] = i;
        std::shuffle(orden.begin(), orden.end(), std::mt19937(42));

        Tabla t("Bench", "Asig");
        t.FijaIndice("N");
        auto inicio = Reloj::now();
        t.Abre();
        for (int i : orden) {
            t.Anade();
            t("N").FijaEntero(i + 1);
            t("ID").FijaEntero(i);
            t("ASIG").FijaTexto(Abrev(i));
            t("GRUP").FijaTexto("1ESA");
            t("PROF").FijaTexto(Abrev(i * 7 % filas));
            t("NHORAS").FijaTexto("3\xBD");
            t("SESI").FijaTexto("1111");
            t.Publica();
        }
        Informa("append + post (index N)", Ms(inicio), filas);
        t.Cierra();

        inicio = Reloj::now();
        t.Abre();
        Informa("open (load + order by N)", Ms(inicio), 1);

        inicio = Reloj::now();
        int encontrados = 0;
        for (int i : orden)
            encontrados += t.BuscaClave({i + 1});
        Informa("seek every N", Ms(inicio), filas);

        t.FijaIndice("ASIG");
        inicio = Reloj::now();
        for (int i : orden)
            encontrados += t.BuscaClave({Abrev(i)});
        Informa("seek every ASIG", Ms(inicio), filas);
        if (encontrados != 2 * filas) {
            std::fprintf(stderr, "seek found %d of %d\n", encontrados, 2 * filas);
            rc = 1;
        }

        t.FijaIndice("N");
        inicio = Reloj::now();
        for (int i : orden) {
            t.BuscaClave({i + 1});
            t.Edita();
            t("PREF").FijaTexto("L1 M2 X3");
            t("N2").FijaEntero(filas - i);
            t.Publica();
        }
        Informa("seek + edit + post every row", Ms(inicio), filas);

        // Renumbering as the data frame does it.
        inicio = Reloj::now();
        t.FijaIndice("ASIG");
        tvtest::RenumeraAsig(t);
        t.FijaIndice("N");
        Informa("renumber (2 walks, edit + post)", Ms(inicio), 2 * filas);

        // Batches as the data frame makes them: one row (a line that moves
        // in a renumbering) and 30 rows apart (a teacher's lines), on a work
        // table, which is not flushed to disk, and on one that is.
        for (const int lote : {1, 30})
            for (const bool desechable : {true, false}) {
                t.FijaApertura(desechable ? Apertura::Trabajo : Apertura::Propia);
                const int vueltas = 200;
                inicio = Reloj::now();
                for (int v = 0; v < vueltas; ++v) {
                    LoteTabla l(t);
                    for (int k = 0; k < lote; ++k) {
                        t.BuscaClave({(v * 7919 + k * 197) % filas + 1});
                        t.Edita();
                        t("N2").FijaEntero(v);
                        t.Publica();
                    }
                    l.Termina();
                }
                const std::string que = "batch of " + std::to_string(lote) + (lote == 1 ? " row" : " rows") +
                                        (desechable ? " (work table)" : " (flushed table)");
                Informa(que.c_str(), Ms(inicio), vueltas);
            }
        t.FijaApertura(Apertura::Propia);

        Tabla otra("Bench", "Asig");
        otra.FijaIndice("PROF");
        otra.Abre();
        inicio = Reloj::now();
        long suma = 0;
        for (otra.Primero(); !otra.Eof(); otra.Siguiente())
            suma += otra("N").ComoEntero();
        Informa("second object: walk by PROF", Ms(inicio), filas);
        if (suma != static_cast<long>(filas) * (filas + 1) / 2) {
            std::fprintf(stderr, "walk sum %ld\n", suma);
            rc = 1;
        }
        std::printf("file: %ju bytes for %d rows\n", static_cast<uintmax_t>(fs::file_size(t.Ruta())), filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        rc = 1;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
