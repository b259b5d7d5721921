/*
 * Holds the program's shared path strings and splits a path by text alone, without looking at the
 * disk.
 */
#include "shell/ui/RutasDatos.h"

#include <cctype>

std::string DirPrograma;
std::string RutaArchivoDatos;
std::string UnidadArchivoDatos;
std::string CarpetaArchivoDatos;
std::string NombreArchivoDatos;
std::string ExtensionArchivoDatos;
std::string UltimoDirDatos;
std::string NombreCentro;

// "C:\datos\curso.dat" gives "C:", "\datos\", "curso" and ".dat". `ruta` must not be one of the
// outputs, which are cleared before it is read.
void PartesRuta(const std::string& ruta, std::string& unidad, std::string& carpeta, std::string& nombre,
                std::string& extension)
{
    unidad.clear();
    carpeta.clear();
    nombre.clear();
    extension.clear();
    std::string resto = ruta;
    if (resto.size() >= 2 && resto[1] == ':' && std::isalpha(static_cast<unsigned char>(resto[0]))) {
        unidad = resto.substr(0, 2);
        resto.erase(0, 2);
    }
    const size_t barra = resto.find_last_of("/\\");
    std::string archivo = resto;
    if (barra != std::string::npos) {
        carpeta = resto.substr(0, barra + 1);
        archivo = resto.substr(barra + 1);
    }
    const size_t punto = archivo.find_last_of('.');
    // A point in first place starts the name: ".dat" is all name, with no extension.
    if (punto != std::string::npos && punto > 0) {
        nombre = archivo.substr(0, punto);
        extension = archivo.substr(punto);
    } else {
        nombre = archivo;
    }
}
