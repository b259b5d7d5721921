// idioma-base SOURCES OUTDIR: writes the stock language file Castellano.IDI
// and its copy Castellano.INI from the programs' built-in texts.
//   build/test/bin/idioma-base . resources
#include "platform/Archivos.h"
#include "tools/IdiomaBase.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Uso: idioma-base CARPETA_FUENTES CARPETA_SALIDA\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string texto = idioma_base::ArchivoIdiomaDeSerie(argv[1]);
    const std::filesystem::path salida = argv[2];
    for (const char* nombre : {"Castellano.IDI", "Castellano.INI"}) {
        std::string error;
        if (!plat::EscribeArchivoAtomico(salida / nombre, texto, plat::Enlace::Reemplaza, &error)) {
            std::fprintf(stderr, "%s: %s\n", nombre, error.c_str());
            return 1;
        }
    }
    return 0;
}
