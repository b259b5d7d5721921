// The search files include one another one way only: a loop among them would
// tie the run, the search and the cell test into one piece again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which model files each model file (.h and .cpp together) includes.
std::map<std::string, std::set<std::string>> IncludesDelModelo()
{
    std::map<std::string, std::set<std::string>> grafo;
    const std::regex include(R"re(^#include "model/(\w+)\.h")re");
    for (const auto& e : fs::directory_iterator(fs::path(TV_SOURCE_DIR) / "model")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string nombre = e.path().stem().string();
        grafo[nombre];
        std::ifstream f(e.path());
        std::string linea;
        std::smatch m;
        while (std::getline(f, linea))
            if (std::regex_search(linea, m, include) && m[1] != nombre) grafo[nombre].insert(m[1]);
    }
    return grafo;
}

// The files reachable from `desde`.
std::set<std::string> Alcanzables(const std::map<std::string, std::set<std::string>>& grafo,
                                  const std::string& desde)
{
    std::set<std::string> vistos;
    std::function<void(const std::string&)> visita = [&](const std::string& n) {
        auto it = grafo.find(n);
        if (it == grafo.end()) return;
        for (const std::string& d : it->second)
            if (vistos.insert(d).second) visita(d);
    };
    visita(desde);
    return vistos;
}

TEST(DependenciasModelo, NoSearchFileReachesItselfThroughItsIncludes)
{
    const auto grafo = IncludesDelModelo();
    const std::vector<std::string> busqueda = {"Generacion", "Busqueda",    "Arbol",       "Combinaciones",
                                               "Colocacion", "PruebaCelda", "Condiciones", "Regenerar"};
    for (const std::string& f : busqueda) {
        ASSERT_TRUE(grafo.count(f)) << f << " is not in model/";
        const auto alcanzables = Alcanzables(grafo, f);
        EXPECT_FALSE(alcanzables.count(f)) << f << " includes, through others, itself";
    }
}

} // namespace
