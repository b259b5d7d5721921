// plantillas-base FUENTE CARPETA: writes the seed tables of the templates and
// every stock template FUENTE/NAME.txt as the template NAME into the program
// folder CARPETA. Templates that already hold tables are left alone, so the
// user's own changes survive a new installation.
#include "dataentry/Plantillas.h"
#include "model/Modelo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    std::vector<fs::path> textos;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fuente, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".txt") textos.push_back(e.path());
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
