// Step 5 of the organiser on synthetic courses of 150 and 300 students:
// opening the window (copies, classification, counts, connections, views)
// and the full recomputation that follows every change of the copies
// (classification, students, counts, connections). Prints one
// "key: value" line per figure, with the memo file's growth per
// recomputation, unchanged and with the display texts changing.
//
// "--ver SEG" shows the window on the 300-student course for SEG seconds.
#include "bench/Mediana.h"
#include "organiser/Esquema.h"
#include "organiser/Tipos.h"
#include "organiser/ui/TiposForm.h"
#include "platform/qt/PlataformaQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace organizador;

namespace {

// Builds a synthetic course in a temporary directory, writing its base tables directly and its
// types through the same step object that is later timed. The normal run opens the form and
// repeats the recomputation on that course, once per course size; the viewing run shows the form
// on one course instead. Both take their data from the tables on disk, so a course has to be
// complete before a form or step object is made for it. This key ties subjects, course row,
// students and groups together.
const std::string kCurso = "D1ESO";

// The clock stops only after f returns, so whatever f creates as a local is also destroyed within
// the measured time.
template <class F> double Ms(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A course of `alumnos` students: three common subjects and three blocks of
// options; after the type calculation half the types are placed in five
// groups with divisions and connection labels.
void CreaCurso(const fs::path& dir, int alumnos)
{
    fs::create_directories(dir);
    CreaTablas(dir.string());
    const std::string bd = dir.string();
    const std::vector<std::vector<std::string>> bloques = {
        {"ING", "FRA", "ALE"}, {"REL", "ETI"}, {"TEC", "MUS", "PLA", "INF"}};
    {
        // The braces end this table object's life before the step object further down works on the
        // same directory.
        plat::Tabla t(bd, "asigcur");
        t.Abre();
        auto anade = [&](const std::string& a, double horas, int tipo) {
            t.Anade();
            t("TNC").FijaTexto(kCurso);
            t("ASIG").FijaTexto(a);
            t("HORAS").FijaFlotante(horas);
            t("CUENTA").FijaLogico(true);
            t("TIPO").FijaEntero(tipo);
            // What the automatic organisation asks of an optional subject.
            for (const char* c : {"NDIV", "NPROF", "BLOPT", "NASALUM"})
                t(c).FijaEntero(2);
            t("MAXALUM").FijaEntero(30);
            t.Publica();
        };
        for (const char* a : {"MAT", "LEN", "HIS"})
            anade(a, 4, 2);
        for (const auto& b : bloques)
            for (const std::string& a : b)
                anade(a, 2.5, 1);
    }
    {
        plat::Tabla t(bd, "cursos");
        t.Abre();
        t.Anade();
        t("N").FijaEntero(1);
        t("ABREV").FijaTexto("1A");
        t("TURNO").FijaTexto("D");
        t("NIVEL").FijaTexto("ESO");
        t("CURSO").FijaTexto("1");
        t("TNC").FijaTexto(kCurso);
        t("NGRUP").FijaEntero(5);
        t("MAXALUM").FijaEntero(35);
        t.Publica();
    }
    // A fixed seed gives the same students on every run, so figures can be compared. Each student
    // takes five draws in order (option, repeater, one per block); adding or moving a draw changes
    // all the data that follows.
    std::mt19937 azar(7);
    {
        plat::Tabla t(bd, "alum");
        t.Abre();
        for (int i = 0; i < alumnos; ++i) {
            t.Anade();
            t("N").FijaEntero(i + 1);
            t("NOMBRE").FijaTexto("Alumno " + std::to_string(i + 1));
            t("TNC").FijaTexto(kCurso);
            t("OPCION").FijaTexto(azar() % 2 ? "A" : "B");
            t("REPITE").FijaLogico(azar() % 10 == 0);
            // ASIG1 to ASIG3 get the common subjects and ASIG4 to ASIG6 one subject from each
            // block. The division and connection labels below rely on these positions.
            int campo = 1;
            for (const char* a : {"MAT", "LEN", "HIS"})
                t("ASIG" + std::to_string(campo++)).FijaTexto(a);
            for (const auto& b : bloques)
                t("ASIG" + std::to_string(campo++)).FijaTexto(b[azar() % b.size()]);
            t.Publica();
        }
    }
    PasoTipos paso(kCurso, bd);
    paso.CargaCopias();
    paso.CalculaTipos();
    // Half the types into groups, the copies written back as the window's
    // close would.
    {
        plat::Tabla tipos(bd, "tipos2"), grupos(bd, "tipgrup2");
        tipos.Abre();
        grupos.Abre();
        int k = 0;
        // k counts the types visited, not the rows left. Odd ones stay and the cursor moves on;
        // even ones are copied to the groups and deleted, with no step forward because the loop
        // counts on the deletion leaving the cursor on the next row.
        for (tipos.Primero(); !tipos.Eof(); ++k) {
            if (k % 2) {
                tipos.Siguiente();
                continue;
            }
            // Only even k get here, yet all five letters come up: k = 0, 2, 4, 6, 8 gives A, C, E,
            // B, D, and 10 starts again at A.
            const std::string g(1, char('A' + k % 5));
            grupos.Anade();
            grupos("N").FijaEntero(20000 + k);
            for (const char* c : {"NALUM", "TNC", "OPCION", "REPITE"})
                grupos(c).Asigna(tipos(c));
            grupos("GRUPO").FijaTexto(g);
            grupos("TNCG").FijaTexto(kCurso + g);
            for (int i = 1; i <= 20; ++i) {
                const std::string a = tipos("ASIG" + std::to_string(i)).ComoTexto();
                if (a.empty()) continue;
                grupos("ASIG" + std::to_string(i)).FijaTexto(a);
                // Common subjects get no division. The letter depends on the type: k = 0, 2, 4
                // gives a, c, b.
                if (i > 3) grupos("DIV" + std::to_string(i)).FijaTexto(std::string(1, char('a' + k % 3)));
                // The label depends on the position alone, so field 5 is f and field 6 is g in
                // every group, which gives different groups equal labels.
                if (i > 4) grupos("CON" + std::to_string(i)).FijaTexto(std::string(1, char('a' + i)));
            }
            grupos.Publica();
            tipos.Borra();
        }
    }
    paso.GuardaCopias();
    paso.AsignaAlumnos();
}

// The warm-up and the timed runs share this sequence, so they do the same work. Students are
// reassigned before divisions and groups are counted.
void Recalcula(PasoTipos& paso)
{
    paso.ClasificaTipos();
    paso.AsignaAlumnos();
    paso.CuentaDivisiones();
    paso.CalculaConexiones();
    paso.CuentaGrupos("A");
}

} // namespace

int main(int argc, char** argv)
{
    // Needs the seconds too: "--ver" alone falls through to the measurements.
    const bool ver = argc > 2 && std::strcmp(argv[1], "--ver") == 0;
    // Has to come before QApplication is constructed, which is when Qt picks its platform. A value
    // already in the environment is kept.
    if (!ver && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const fs::path raiz = fs::temp_directory_path() / ("tipos-bench-" + std::to_string(::getpid()));
    // These values must match the row CreaCurso writes in "cursos".
    EstadoOrganizador estado;
    estado.TurnoActual = "D";
    estado.NivelActual = "ESO";
    estado.CursoActual = "1";
    estado.TncActual = kCurso;
    int resultado = 0;

    if (ver) {
        plat::InstalaPlataformaQt();
        CreaCurso(raiz / "300", 300);
        auto* w = new TTiposForm(nullptr, estado, (raiz / "300").string());
        w->show();
        QTimer::singleShot(std::atoi(argv[2]) * 1000, &app, &QApplication::quit);
        resultado = app.exec();
        delete w;
    } else {
        for (int alumnos : {150, 300}) {
            const fs::path dir = raiz / std::to_string(alumnos);
            CreaCurso(dir, alumnos);
            const std::string bd = dir.string();
            std::vector<double> abrir, recalcular;
            for (int i = 0; i < 5; ++i) {
                // The form is a local of the lambda, so each figure covers its destruction as well
                // as its opening.
                abrir.push_back(Ms([&] { TTiposForm w(nullptr, estado, bd); }));
            }
            PasoTipos paso(kCurso, bd);
            paso.CargaCopias();
            // An untimed first pass, so that the memo size read next already includes what a first
            // recomputation writes.
            Recalcula(paso);
            const auto memo0 = fs::file_size(dir / "tipgrup2.dbt");
            for (int i = 0; i < 10; ++i)
                recalcular.push_back(Ms([&] { Recalcula(paso); }));
            const auto memo1 = fs::file_size(dir / "tipgrup2.dbt");
            // Showing the common subjects changes every text once.
            paso.Opciones.MostrarComunes = true;
            // Measured once, not as a median: a second pass would find the new texts already in
            // place.
            const double cambio = Ms([&] { Recalcula(paso); });
            const auto memo2 = fs::file_size(dir / "tipgrup2.dbt");
            std::printf("alumnos: %d\n", alumnos);
            std::printf("  abrir_ms: %.1f\n", Mediana(abrir));
            std::printf("  recalcular_ms: %.1f\n", Mediana(recalcular));
            std::printf("  memo_bytes_por_recalculo_sin_cambios: %.0f\n", double(memo1 - memo0) / 10);
            std::printf("  recalcular_con_textos_nuevos_ms: %.1f\n", cambio);
            std::printf("  memo_bytes_con_textos_nuevos: %llu\n",
                        static_cast<unsigned long long>(memo2 - memo1));
        }
    }
    // With an error code, a failed clean-up neither throws nor changes the exit status.
    std::error_code ec;
    fs::remove_all(raiz, ec);
    return resultado;
}
