// Start-up of the timetable generator up to an idle main window: data module,
// main window (configuration, history, every work table recreated, language
// file, model at full capacity), shown and its pending events processed.
// Prints one "key: value" line per figure.
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ui/MainForm.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace entrada;

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path base = fs::temp_directory_path() / ("arranque-ui-" + std::to_string(::getpid()));
    fs::create_directories(base / "programa");
    fs::create_directories(base / "QTEMP");
    setenv("QTEMP", (base / "QTEMP").c_str(), 1);
    plat::FijaDirPrograma(base / "programa");
    QApplication app(argc, argv);
    plat::Contestador caja;

    const int vueltas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<double> ms;
    for (int i = 0; i < vueltas; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            TDataMod modulo;
            InstalaReglasModulo(modulo);
            TMainForm ventana;
            ventana.showMaximized();
            QApplication::processEvents();
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        QApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("vueltas: %d\n", vueltas);
    std::printf("arranque_ms_min: %.1f\n", ms.front());
    std::printf("arranque_ms_mediana: %.1f\n", ms[ms.size() / 2]);
    std::printf("arranque_ms_max: %.1f\n", ms.back());
    std::error_code ec;
    fs::remove_all(base, ec);
    return 0;
}
