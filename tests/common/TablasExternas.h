#pragma once
// dBase tables as another program writes and reads them (Debian's
// python3-dbf, through tests/data/intercambio/tablas.py and
// tests/data/interop/dbf_interop.py): exchange tables with their own widths
// and further fields, and a second reader for what the programs write.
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
    std::string campos;                          // python-dbf field list: "COD C(6); HORAS N(6,2); SI L"
    std::vector<std::vector<std::string>> filas; // Windows-1252 texts, in field order
};

// Layouts of the exchange tables as a converter may write them: widths of
// its own and fields the organiser does not know.
inline const char* const kExternaAsigNomt = "COD C(6); NOMBRE C(60); CODLARGO C(12); ESTAREA L";
inline const char* const kExternaCursos = "ABREV C(6); TURNO C(2); NIVEL C(8); CURSO C(4); DESCRIP C(30)";
inline const char* const kExternaAsigCur = "NIVEL C(8); CURSO C(4); ASIG C(6); HORAS N(6,2); OPTATIVA L";
inline const char* const kExternaGrupos =
    "ABREV C(6); TURNO C(2); NIVEL C(8); CURSO C(4); GRUPO C(2); TUTOR C(20)";
inline const char* const kExternaProf = "ABREV C(6); NOMBRE C(50); DEPART C(50); EMAIL C(40)";
inline const char* const kExternaAulas = "ABREV C(6); NOMBRE C(50); EDIFICIO C(2); PLAZAS N(4,0)";

// ALUMNOST: EXPED, NOMBRE, GRUPO, TURNO, NIVEL, CURSO, OPCION, REPITE, FNAC,
// ASIG1..ASIG20, DIV1..DIV20; `sin` leaves one of them out.
inline std::string CamposAlumnosExternos(const std::string& sin = "")
{
    std::vector<std::string> campos = {"EXPED C(12)", "NOMBRE C(60)", "GRUPO C(3)",
                                       "TURNO C(2)",  "NIVEL C(8)",   "CURSO C(4)",
                                       "OPCION C(2)", "REPITE L",     "FNAC C(8)"};
    for (const char* raiz : {"ASIG", "DIV"})
        for (int i = 1; i <= 20; ++i)
            campos.push_back(raiz + std::to_string(i) + (raiz[0] == 'A' ? " C(6)" : " C(2)"));
    std::string s;
    for (const std::string& c : campos)
        if (sin.empty() || c.rfind(sin + " ", 0) != 0) s += (s.empty() ? "" : "; ") + c;
    return s;
}

// A row of that layout: the first nine fields, then the subjects and divisions.
inline std::vector<std::string> FilaAlumnoExterna(std::vector<std::string> primeros,
                                                  const std::vector<std::string>& asigs,
                                                  const std::vector<std::string>& divs)
{
    primeros.resize(9);
    for (const auto* v : {&asigs, &divs})
        for (size_t i = 0; i < 20; ++i)
            primeros.push_back(i < v->size() ? (*v)[i] : "");
    return primeros;
}

inline const std::filesystem::path& PythonDbf()
{
    static const std::filesystem::path p = PythonCon("dbf");
    return p;
}

// Runs a helper script of tests/data with the interpreter that has dbf.
inline int EjecutaPythonDbf(const char* script, const std::vector<std::string>& args)
{
    std::vector<std::string> todos{(std::filesystem::path(TV_TEST_DATA_DIR) / script).string()};
    todos.insert(todos.end(), args.begin(), args.end());
    plat::Proceso p = plat::IniciaProceso(PythonDbf(), todos);
    return p.Valido() ? EsperaProcesoAcotado(p) : -1;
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
    ASSERT_TRUE(plat::EscribeArchivoAtomico(desc, d, plat::Enlace::Reemplaza));
    ASSERT_EQ(EjecutaPythonDbf("intercambio/tablas.py", {"crear", desc.string()}), 0);
    std::filesystem::remove(desc);
}

// A table as the other reader sees it: one map (field -> value as text) per
// record, deleted ones included and marked with the field "*".
using VolcadoExterno = std::vector<std::map<std::string, std::string>>;

inline VolcadoExterno VuelcaConPython(const std::filesystem::path& dbf)
{
    VolcadoExterno v;
    const std::filesystem::path salida = dbf.parent_path() / "volcado-externo.txt";
    EXPECT_EQ(EjecutaPythonDbf("interop/dbf_interop.py", {"volcar", dbf.string(), salida.string()}), 0);
    std::string datos;
    if (!plat::LeeArchivo(salida, datos)) return v;
    std::filesystem::remove(salida);
    std::stringstream ss(datos);
    std::string linea;
    std::map<std::string, std::string> fila;
    // Lines "field<TAB>type<TAB>value", the value with \\, \r, \n and \t escaped.
    while (std::getline(ss, linea)) {
        if (linea == "--" || linea == "*--") {
            if (linea[0] == '*') fila["*"] = "T";
            v.push_back(std::move(fila));
            fila.clear();
            continue;
        }
        const size_t t1 = linea.find('\t'), t2 = linea.find('\t', t1 + 1);
        std::string valor;
        for (size_t i = t2 + 1; i < linea.size(); ++i) {
            char c = linea[i];
            if (c == '\\' && i + 1 < linea.size()) {
                c = linea[++i];
                c = c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            valor += c;
        }
        fila[linea.substr(0, t1)] = valor;
    }
    return v;
}

} // namespace tvtest
