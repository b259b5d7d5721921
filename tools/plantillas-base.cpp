// plantillas-base FUENTE CARPETA: writes the seed tables of the templates and
// every stock template FUENTE/NAME.txt as the template NAME into the program
// folder CARPETA. Templates that already hold tables are left alone, so the
// user's own changes survive a new installation.
#include "dataentry/Plantillas.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Uso: plantillas-base FUENTE CARPETA_PROGRAMA\n");
        return 2;
    }
    const fs::path fuente = argv[1], carpeta = argv[2];
    // New subject names take their colours from the model's palette.
    if (!CreaModelo()) return 1;
    std::string error;
    int estado = 0;
    if (!CreaSemillaPlantillas(carpeta, &error)) {
        std::fprintf(stderr, "plantillas-base: %s\n", error.c_str());
        estado = 1;
    }
    // A source folder that cannot be read fails the build, never makes it
    // without its templates.
    std::vector<fs::path> textos;
    std::vector<std::string> nombres;
    if (const int err = plat::LeeCarpeta(fuente, nombres); err != 0) {
        std::fprintf(stderr, "plantillas-base: %s\n", plat::TextoNoSeLeeCarpeta(fuente, err).c_str());
        return 1;
    }
    for (const std::string& n : nombres) {
        if (fs::path(n).extension() != ".txt") continue;
        if (const plat::Mirada m = plat::Mira(fuente / n); !m) {
            std::fprintf(stderr, "plantillas-base: %s\n", plat::TextoNoSeVe(fuente / n, m.error).c_str());
            return 1;
        } else if (m.presencia == plat::Presencia::Archivo) {
            textos.push_back(fuente / n);
        }
    }
    std::sort(textos.begin(), textos.end());
    for (const fs::path& t : textos) {
        std::ifstream f(t, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        if (!EscribePlantillaDeTexto(carpeta, t.stem().string(), s.str(), &error)) {
            std::fprintf(stderr, "plantillas-base: %s: %s\n", t.string().c_str(), error.c_str());
            estado = 1;
        }
    }
    LiberaModelo();
    return estado;
}
