/*
 * Words the notices about files that were written but whose place on disk is not confirmed. Paths
 * are grouped by parent folder, each group is joined into one phrase, and the phrase fills a
 * sentence looked up by its translation key. The functions share no state and work on the paths
 * exactly as given.
 */
#include "shell/AvisoEscritura.h"

#include "model/Idioma.h"
#include "platform/Win1252.h"

#include <utility>

namespace entorno {

namespace fs = std::filesystem;

namespace {

// "a", "a y b", "a, b y c".
std::string Enumera(const std::vector<std::string>& v)
{
    std::string s;
    // The first item is tested before the last, so a single name gets no " y "; an empty vector
    // gives an empty text.
    for (size_t i = 0; i < v.size(); ++i)
        s += (i == 0 ? "" : i + 1 == v.size() ? " y " : ", ") + v[i];
    return s;
}

// The files grouped by folder, in the order they came.
std::vector<std::pair<fs::path, std::vector<std::string>>> PorCarpeta(const std::vector<fs::path>& archivos)
{
    std::vector<std::pair<fs::path, std::vector<std::string>>> grupos;
    for (const fs::path& a : archivos) {
        // Folders are compared as spelled: one folder written in two ways forms two groups.
        const fs::path carpeta = a.parent_path();
        auto g = grupos.begin();
        while (g != grupos.end() && g->first != carpeta)
            ++g;
        // Inserting may move the vector's storage, so g takes the returned iterator; the one from
        // the search would be invalid for the push_back.
        if (g == grupos.end()) g = grupos.insert(grupos.end(), {carpeta, {}});
        g->second.push_back(plat::RutaMostrable(a.filename()));
    }
    return grupos;
}

} // namespace

std::string TextoEscritoSinConfirmar(const std::string& archivo)
{
    return modelo::TraduceFormato(
        "SEscritoSinConfirmar",
        "El archivo %s se ha escrito, pero el disco no ha confirmado que lo conserve. Si se "
        "corta la corriente, puede volver el archivo anterior: guarde de nuevo para asegurarlo.",
        archivo);
}

std::string CarpetasDe(const std::vector<fs::path>& archivos)
{
    std::vector<std::string> carpetas;
    for (const auto& g : PorCarpeta(archivos))
        carpetas.push_back(plat::RutaMostrable(g.first));
    return (carpetas.size() == 1 ? "la carpeta " : "las carpetas ") + Enumera(carpetas);
}

std::string TextoTablasSinConfirmar(const std::vector<fs::path>& archivos, ObraTablas obra)
{
    const auto grupos = PorCarpeta(archivos);
    std::string lista;
    // Two files in X read "a y b de la carpeta X"; with c in Y as well, the text is "a y b
    // (carpeta X) y c (carpeta Y)".
    if (grupos.size() == 1) {
        lista = Enumera(grupos[0].second) + " de la carpeta " + plat::RutaMostrable(grupos[0].first);
    } else {
        std::vector<std::string> partes;
        for (const auto& [carpeta, nombres] : grupos)
            partes.push_back(Enumera(nombres) + " (carpeta " + plat::RutaMostrable(carpeta) + ")");
        lista = Enumera(partes);
    }
    const std::string consejo =
        obra == ObraTablas::Importacion
            ? modelo::TraduceTexto("SImporteDeNuevo", "importe de nuevo para asegurarlo.")
            : modelo::TraduceTexto("SExporteDeNuevo", "exporte de nuevo para asegurarlo.");
    // The count of files decides, not that of folders: two files in one folder still need the
    // plural.
    if (archivos.size() == 1)
        return modelo::TraduceFormato("SArchivoSinConfirmar",
                                      "El archivo %s se ha escrito, pero el disco no ha confirmado que lo "
                                      "conserve. Si se corta la corriente, puede volver el anterior: %s",
                                      lista, consejo);
    return modelo::TraduceFormato("SArchivosSinConfirmar",
                                  "Los archivos %s se han escrito, pero el disco no ha confirmado que los "
                                  "conserve. Si se corta la corriente, pueden volver los anteriores: %s",
                                  lista, consejo);
}

} // namespace entorno
