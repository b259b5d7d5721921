#pragma once
// dBase tables as another program writes and reads them (Debian's
// python3-dbf, through tests/data/intercambio/tablas.py): exchange tables with
// their own widths and further fields, and a second reader for what the
// programs write.
#include "common/Python.h"
#include "platform/Archivos.h"
#include "platform/Procesos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tvtest {

struct TablaExterna
{
    std::string archivo;                         // file name in the folder, as the other program spells it
    std::string campos;                          // python-dbf field spec: "COD C(6); HORAS N(6,2); SI L"
    std::vector<std::vector<std::string>> filas; // Windows-1252 texts, in field order
};

inline const std::filesystem::path& PythonDbf()
{
    static const std::filesystem::path p = PythonCon("dbf");
    return p;
}

inline int EjecutaTablasPy(const std::vector<std::string>& args)
{
    std::vector<std::string> todos{
        (std::filesystem::path(TV_TEST_DATA_DIR) / "intercambio" / "tablas.py").string()};
    todos.insert(todos.end(), args.begin(), args.end());
    plat::Proceso p = plat::IniciaProceso(PythonDbf(), todos);
    return p.Valido() ? plat::EsperaProceso(p) : -1;
}

// Writes the tables into `carpeta` in one run of the other reader.
inline void EscribeTablasExternas(const std::filesystem::path& carpeta,
                                  const std::vector<TablaExterna>& tablas)
{
    ASSERT_FALSE(PythonDbf().empty()) << "no python3 with the dbf module (Debian package python3-dbf)";
    std::string d;
    for (const TablaExterna& t : tablas) {
        d += "TABLA " + (carpeta / t.archivo).string() + "\n";
        d += "CAMPOS " + t.campos + "\n";
        for (const auto& fila : t.filas) {
            d += "FILA ";
            for (size_t i = 0; i < fila.size(); ++i)
                d += (i ? "\t" : "") + fila[i];
            d += "\n";
        }
    }
    const std::filesystem::path desc = carpeta / "descripcion.txt";
    ASSERT_TRUE(plat::EscribeArchivoAtomico(desc, d));
    ASSERT_EQ(EjecutaTablasPy({"crear", desc.string()}), 0);
    std::filesystem::remove(desc);
}

// A table as the other reader sees it: one map (field -> value as text) per
// record, deleted ones included and marked with the field "*".
using VolcadoExterno = std::vector<std::map<std::string, std::string>>;

inline VolcadoExterno VuelcaConPython(const std::filesystem::path& dbf)
{
    VolcadoExterno v;
    const std::filesystem::path salida = dbf.parent_path() / "volcado-externo.txt";
    EXPECT_EQ(EjecutaTablasPy({"volcar", dbf.string(), salida.string()}), 0);
    std::string datos;
    if (!plat::LeeArchivo(salida, datos)) return v;
    std::filesystem::remove(salida);
    std::stringstream ss(datos);
    std::string linea;
    std::map<std::string, std::string> fila;
    while (std::getline(ss, linea)) {
        if (linea == "--" || linea == "*--") {
            if (linea[0] == '*') fila["*"] = "T";
            v.push_back(std::move(fila));
            fila.clear();
            continue;
        }
        const size_t t = linea.find('\t');
        fila[linea.substr(0, t)] = t == std::string::npos ? "" : linea.substr(t + 1);
    }
    return v;
}

} // namespace tvtest
