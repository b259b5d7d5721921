#pragma once
// Organiser data folders for tests: a program folder with data folders in
// it, tables of the current layout (made by the organiser's own CreaTablas)
// or of the old V2 layout, and rows written field by field.
#include "common/CarpetaTemporal.h"
#include "organiser/Esquema.h"
#include "platform/Archivos.h"
#include "platform/tablas/Tabla.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

using Fila = std::vector<std::pair<std::string, std::string>>; // field, value as text

// Appends rows to a table of `carpeta` (any layout); logical values "T"/"F".
inline void AnadeFilas(const std::filesystem::path& carpeta, const std::string& tabla,
                       const std::vector<Fila>& filas)
{
    plat::Tabla t(carpeta.string(), tabla);
    t.Abre();
    for (const Fila& f : filas) {
        t.Anade();
        for (const auto& [campo, valor] : f)
            t(campo).FijaTexto(valor);
        t.Publica();
    }
}

using FilasTexto = std::vector<std::map<std::string, std::string>>;

// Chosen fields of every row of a table of `carpeta` (any layout), as text,
// in file order.
inline FilasTexto LeeFilas(const std::filesystem::path& carpeta, const std::string& tabla,
                           const std::vector<std::string>& campos)
{
    FilasTexto v;
    plat::Tabla t(carpeta.string(), tabla);
    t.Abre();
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        std::map<std::string, std::string> f;
        for (const std::string& c : campos)
            f[c] = t(c).ComoTexto();
        v.push_back(f);
    }
    return v;
}

// The current layout's twelve tables, empty.
inline void CreaCarpetaActual(const std::filesystem::path& carpeta)
{
    std::filesystem::create_directories(carpeta);
    organizador::CreaTablas(carpeta.string());
}

// The old V2 layouts of the three tables the conversion carries over, under
// the upper-case file names of the other platform, with the index files it
// kept beside them.
inline void CreaCarpetaV2(const std::filesystem::path& carpeta)
{
    using plat::TipoCampo;
    std::filesystem::create_directories(carpeta);
    auto crea = [&](const char* nombre, std::vector<plat::DefCampo> campos) {
        plat::CreaArchivoDbf(carpeta / (std::string(nombre) + ".DBF"), campos);
        plat::EscribeArchivoAtomico(carpeta / (std::string(nombre) + ".MDX"), "indice antiguo",
                                    plat::Enlace::Reemplaza);
    };
    crea("CURSOS", {{"N", TipoCampo::EnteroCorto},
                    {"ABREV", TipoCampo::Caracter, 3},
                    {"TURNO", TipoCampo::Caracter, 1},
                    {"NIVEL", TipoCampo::Caracter, 5},
                    {"CURSO", TipoCampo::Caracter, 3},
                    {"TNC", TipoCampo::Caracter, 9}});
    crea("ASIGCUR", {{"N", TipoCampo::EnteroCorto},
                     {"TNC", TipoCampo::Caracter, 9},
                     {"ASIG", TipoCampo::Caracter, 4},
                     {"HORAS", TipoCampo::Flotante},
                     {"CUENTA", TipoCampo::Logico},
                     {"MOSTRAR", TipoCampo::Logico},
                     {"CONTADOR", TipoCampo::EnteroCorto},
                     {"ORDEN", TipoCampo::EnteroCorto}});
    std::vector<plat::DefCampo> alum = {
        {"N", TipoCampo::EnteroCorto},       {"EXPED", TipoCampo::Caracter, 20},
        {"NOMBRE", TipoCampo::Caracter, 50}, {"GRUPO", TipoCampo::Caracter, 2},
        {"TNC", TipoCampo::Caracter, 9},     {"OPCION", TipoCampo::Caracter, 1},
        {"REPITE", TipoCampo::Logico},       {"ANULAR", TipoCampo::Logico}};
    for (int i = 1; i <= 20; ++i)
        alum.push_back({"ASIG" + std::to_string(i), TipoCampo::Caracter, 4});
    for (int i = 1; i <= 20; ++i)
        alum.push_back({"DIV" + std::to_string(i), TipoCampo::Caracter, 1});
    crea("ALUM", alum);
}

} // namespace tvtest
