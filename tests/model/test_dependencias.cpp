// The layout of the whole tree, read from its sources and CMake files:
// dependencies point down (the platform, the model, the subsystems' plain
// code, their windows, the programs), plain code has no Qt, one subsystem's
// windows reach another's only through what the program installs, and no
// file reaches itself through its includes. A move that breaks the layout
// fails here with the file and the include that break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the bottom up: what a layer's files may include is in its own layer or
// below.
enum class Capa { Plataforma, Modelo, Subsistemas, Ventanas, Programas };

const char* NombreCapa(Capa c)
{
    static const char* const nombres[] = {"platform", "model", "subsystems' plain code", "windows",
                                          "programs"};
    return nombres[static_cast<int>(c)];
}

struct Carpeta
{
    const char* ruta;
    Capa capa;
    bool qt; // its files may use Qt
};

// Every folder of the tree that holds C++ files. A file belongs to the longest
// folder its path starts with. The platform's window side and the report
// engine are the two Qt libraries beside the platform: they reach nothing
// above it, so Grupos prints without the timetable generator.
const Carpeta kCarpetas[] = {
    {"platform", Capa::Plataforma, false},
    {"platform/qt", Capa::Plataforma, true},
    {"printing/informe", Capa::Plataforma, true},
    {"model", Capa::Modelo, false},
    {"shell", Capa::Subsistemas, false},
    {"dataentry", Capa::Subsistemas, false},
    {"solution", Capa::Subsistemas, false},
    {"printing", Capa::Subsistemas, false},
    {"organiser", Capa::Subsistemas, false},
    {"launcher", Capa::Subsistemas, false},
    {"model/ui", Capa::Ventanas, true},
    {"shell/ui", Capa::Ventanas, true},
    {"dataentry/ui", Capa::Ventanas, true},
    {"solution/ui", Capa::Ventanas, true},
    {"printing/ui", Capa::Ventanas, true},
    {"organiser/ui", Capa::Ventanas, true},
    {"launcher/ui", Capa::Ventanas, true},
    {"apps", Capa::Programas, true},
    {"tools", Capa::Programas, true},
    {"bench", Capa::Programas, true},
    {"fuzz", Capa::Programas, true},
    {"tests", Capa::Programas, true},
};

const Carpeta* CarpetaDe(const std::string& archivo)
{
    const Carpeta* mejor = nullptr;
    for (const Carpeta& c : kCarpetas) {
        const std::string r = std::string(c.ruta) + "/";
        if (archivo.compare(0, r.size(), r) == 0 && (!mejor || r.size() > std::strlen(mejor->ruta) + 1))
            mejor = &c;
    }
    return mejor;
}

struct Inclusion
{
    std::string archivo; // the including file, from the tree's root
    int linea;
    std::string texto;   // as written
    std::string destino; // the included file, from the root; empty for a system header
};

struct Arbol
{
    std::vector<std::string> archivos;
    std::vector<Inclusion> inclusiones;
};

// The included file as the build finds it: from the root, beside the
// including file, or (for tests) from tests/.
std::string Resuelve(const fs::path& raiz, const std::string& archivo, const std::string& incluido)
{
    const fs::path candidatos[] = {fs::path(incluido), fs::path(archivo).parent_path() / incluido,
                                   fs::path("tests") / incluido};
    for (const fs::path& c : candidatos) {
        const fs::path n = c.lexically_normal();
        if (fs::is_regular_file(raiz / n)) return n.generic_string();
    }
    return {};
}

const Arbol& LeeArbol()
{
    static const Arbol arbol = [] {
        Arbol a;
        const fs::path raiz(TV_SOURCE_DIR);
        const std::regex include(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
        for (const Carpeta& c : kCarpetas) {
            if (std::strchr(c.ruta, '/')) continue; // walked with their parent
            for (const auto& e : fs::recursive_directory_iterator(raiz / c.ruta)) {
                const std::string ext = e.path().extension().string();
                if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
                const std::string archivo = fs::relative(e.path(), raiz).generic_string();
                a.archivos.push_back(archivo);
                std::ifstream f(e.path());
                std::string linea;
                std::smatch m;
                for (int n = 1; std::getline(f, linea); ++n) {
                    if (linea.find("include") == std::string::npos || !std::regex_search(linea, m, include))
                        continue;
                    Inclusion i{archivo, n, m[2], {}};
                    if (m[1] == "\"") {
                        i.destino = Resuelve(raiz, archivo, i.texto);
                        if (i.destino.empty() && i.texto.find(".moc") == std::string::npos)
                            ADD_FAILURE() << archivo << ":" << n << " includes \"" << i.texto
                                          << "\", which is no file of the tree";
                    }
                    a.inclusiones.push_back(i);
                }
            }
        }
        std::sort(a.archivos.begin(), a.archivos.end());
        return a;
    }();
    return arbol;
}

std::string Donde(const Inclusion& i)
{
    return i.archivo + ":" + std::to_string(i.linea) + " includes " + i.texto;
}

TEST(Estructura, CadaArchivoEsDeUnaCarpetaDeLaTablaDeCapas)
{
    for (const std::string& a : LeeArbol().archivos)
        EXPECT_NE(CarpetaDe(a), nullptr) << a << " is in no folder of the layer table";
}

TEST(Estructura, LasCarpetasPlanasNoUsanQt)
{
    const std::regex cabeceraQt(R"(^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*)$)");
    for (const Inclusion& i : LeeArbol().inclusiones) {
        const Carpeta* desde = CarpetaDe(i.archivo);
        if (!desde || desde->qt) continue;
        if (i.destino.empty()) {
            EXPECT_FALSE(std::regex_match(i.texto, cabeceraQt))
                << Donde(i) << ": Qt in " << desde->ruta << "/, a folder of plain C++";
        } else {
            const Carpeta* hacia = CarpetaDe(i.destino);
            EXPECT_FALSE(hacia && hacia->qt)
                << Donde(i) << ": " << desde->ruta << "/ is plain C++, " << hacia->ruta << "/ is Qt";
        }
    }
}

TEST(Estructura, NingunIncludeApuntaAUnaCapaSuperior)
{
    for (const Inclusion& i : LeeArbol().inclusiones) {
        const Carpeta* desde = CarpetaDe(i.archivo);
        const Carpeta* hacia = i.destino.empty() ? nullptr : CarpetaDe(i.destino);
        if (!desde || !hacia) continue;
        EXPECT_LE(hacia->capa, desde->capa)
            << Donde(i) << ": " << desde->ruta << "/ is " << NombreCapa(desde->capa) << ", " << hacia->ruta
            << "/ is " << NombreCapa(hacia->capa);
    }
}

TEST(Estructura, LasVentanasSoloLleganALasDeOtrosSubsistemasPorElPrograma)
{
    for (const Inclusion& i : LeeArbol().inclusiones) {
        const Carpeta* desde = CarpetaDe(i.archivo);
        const Carpeta* hacia = i.destino.empty() ? nullptr : CarpetaDe(i.destino);
        if (!desde || !hacia || desde->capa != Capa::Ventanas || hacia->capa != Capa::Ventanas) continue;
        EXPECT_TRUE(desde == hacia) << Donde(i) << ": windows of another subsystem; the program installs "
                                    << "them through factories and service structs";
    }
}

// A header and its source are one unit (folder/name without extension).
std::string Unidad(const std::string& archivo)
{
    const fs::path p(archivo);
    return (p.parent_path() / p.stem()).generic_string();
}

TEST(Estructura, NingunaUnidadSeAlcanzaASiMismaPorSusIncludes)
{
    // unit -> unit it includes -> the include that makes the edge
    std::map<std::string, std::map<std::string, const Inclusion*>> grafo;
    for (const Inclusion& i : LeeArbol().inclusiones) {
        if (i.destino.empty()) continue;
        const std::string a = Unidad(i.archivo), b = Unidad(i.destino);
        if (a != b) grafo[a].emplace(b, &i);
    }
    // Strongly connected components (Tarjan); one failure for each, naming a loop.
    std::map<std::string, int> indice, bajo;
    std::vector<std::string> pila;
    std::set<std::string> enPila;
    int siguiente = 0;
    std::function<void(const std::string&)> visita = [&](const std::string& v) {
        indice[v] = bajo[v] = siguiente++;
        pila.push_back(v);
        enPila.insert(v);
        for (const auto& [w, inc] : grafo[v]) {
            if (!indice.count(w)) {
                visita(w);
                bajo[v] = std::min(bajo[v], bajo[w]);
            } else if (enPila.count(w)) {
                bajo[v] = std::min(bajo[v], indice[w]);
            }
        }
        if (bajo[v] != indice[v]) return;
        std::set<std::string> componente;
        std::string w;
        do {
            w = pila.back();
            pila.pop_back();
            enPila.erase(w);
            componente.insert(w);
        } while (w != v);
        if (componente.size() < 2) return;
        // A loop through v: the shortest way back to v inside the component.
        std::map<std::string, std::string> previo;
        std::vector<std::string> cola = {v};
        for (size_t k = 0; k < cola.size() && !previo.count(v); ++k)
            for (const auto& [x, inc] : grafo[cola[k]])
                if (componente.count(x) && !previo.count(x)) {
                    previo[x] = cola[k];
                    cola.push_back(x);
                }
        std::vector<std::string> lazo;
        for (std::string x = v;;) {
            const std::string p = previo[x];
            lazo.push_back(Donde(*grafo[p][x]));
            x = p;
            if (x == v) break;
        }
        std::reverse(lazo.begin(), lazo.end());
        std::ostringstream o;
        o << componente.size() << " units include one another in a loop:";
        for (const std::string& u : componente)
            o << " " << u;
        o << "\n  for one:";
        for (const std::string& l : lazo)
            o << "\n    " << l;
        ADD_FAILURE() << o.str();
    };
    for (const auto& [v, _] : grafo)
        if (!indice.count(v)) visita(v);
}

// The libraries of the CMake files: name, folder, the targets they link.
struct Biblioteca
{
    std::string carpeta;
    std::vector<std::string> enlaces;
};

std::map<std::string, Biblioteca> LeeBibliotecas()
{
    std::map<std::string, Biblioteca> r;
    const fs::path raiz(TV_SOURCE_DIR);
    const std::regex tv(R"(tv_library\((\w+)\s+DIR\s+(\S+)([^)]*)\))");
    for (const Carpeta& c : kCarpetas) {
        std::ifstream f(raiz / c.ruta / "CMakeLists.txt");
        const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(texto.begin(), texto.end(), tv), fin; it != fin; ++it) {
            Biblioteca b;
            const std::string dir = (*it)[2];
            b.carpeta = dir == "." ? c.ruta : (fs::path(c.ruta) / dir).generic_string();
            std::istringstream resto((*it)[3].str());
            bool deps = false;
            for (std::string p; resto >> p;) {
                if (p == "DEPS")
                    deps = true;
                else if (deps && p.find("::") == std::string::npos)
                    b.enlaces.push_back(p);
            }
            r[(*it)[1]] = b;
        }
    }
    return r;
}

TEST(Estructura, LasBibliotecasNoEnlazanNadaSuperiorEIncluyenSoloLoQueEnlazan)
{
    const auto bibliotecas = LeeBibliotecas();
    ASSERT_TRUE(bibliotecas.count("model") && bibliotecas.count("shell_ui") && bibliotecas.count("informe"))
        << "the libraries were not found in the CMake files";
    std::map<std::string, std::string> deCarpeta; // folder -> library
    for (const auto& [nombre, b] : bibliotecas) {
        const Carpeta* c = CarpetaDe(b.carpeta + "/x");
        ASSERT_TRUE(c && b.carpeta == c->ruta)
            << nombre << " is made of " << b.carpeta << "/, which is no folder of the layer table";
        deCarpeta[b.carpeta] = nombre;
        for (const std::string& e : b.enlaces) {
            auto it = bibliotecas.find(e);
            if (it == bibliotecas.end()) continue;
            const Carpeta* d = CarpetaDe(it->second.carpeta + "/x");
            EXPECT_LE(d->capa, c->capa) << nombre << " links " << e << ": " << NombreCapa(c->capa)
                                        << " linking " << NombreCapa(d->capa);
            EXPECT_FALSE(c->capa == Capa::Ventanas && d->capa == Capa::Ventanas)
                << nombre << " links " << e << ": windows of another subsystem";
        }
    }
    // What each library reaches through its links.
    std::function<void(const std::string&, std::set<std::string>&)> alcanza = [&](const std::string& n,
                                                                                  std::set<std::string>& s) {
        if (!s.insert(n).second) return;
        auto it = bibliotecas.find(n);
        if (it != bibliotecas.end())
            for (const std::string& e : it->second.enlaces)
                alcanza(e, s);
    };
    for (const Inclusion& i : LeeArbol().inclusiones) {
        if (i.destino.empty()) continue;
        const Carpeta* desde = CarpetaDe(i.archivo);
        const Carpeta* hacia = CarpetaDe(i.destino);
        if (!desde || !hacia || desde == hacia || !deCarpeta.count(desde->ruta)) continue;
        std::set<std::string> enlazadas;
        alcanza(deCarpeta[desde->ruta], enlazadas);
        EXPECT_TRUE(deCarpeta.count(hacia->ruta) && enlazadas.count(deCarpeta[hacia->ruta]))
            << Donde(i) << ": " << deCarpeta[desde->ruta] << " does not link the library of " << hacia->ruta
            << "/";
    }
}

// The namespace each plain folder's files open (its ui/ folder stays global).
// A file of the folder's own level, not of a deeper folder, opens it (or a
// namespace nested in it) at the start of a line.
struct EspacioDeCarpeta
{
    const char* carpeta;
    const char* espacio;
};
const EspacioDeCarpeta kEspacios[] = {
    {"platform", "plat"},         {"platform/qt", "plat"},  {"printing/informe", "inf"},
    {"organiser", "organizador"}, {"launcher", "lanzador"}, {"shell", "entorno"},
    {"dataentry", "entrada"},     {"solution", "solucion"}, {"model", "modelo"},
};
// Files that keep to the global namespace, or to one of their own, on purpose.
const std::set<std::string> kSinEspacio = {
    "platform/Constantes.h",  // the time grid's constants, in namespace tv for every layer
    "platform/OrdenaShell.h", // the shell sort the old tables' order relies on, global
    "platform/OrdenaShell.cpp",
};

TEST(Estructura, CadaCarpetaPlanaAbreSuEspacioDeNombres)
{
    const fs::path raiz(TV_SOURCE_DIR);
    for (const std::string& a : LeeArbol().archivos) {
        const std::string carpeta = fs::path(a).parent_path().generic_string();
        const auto e = std::find_if(std::begin(kEspacios), std::end(kEspacios),
                                    [&](const EspacioDeCarpeta& c) { return carpeta == c.carpeta; });
        if (e == std::end(kEspacios) || kSinEspacio.count(a)) continue;
        const std::regex abre("^namespace " + std::string(e->espacio) + "(::\\w+)* \\{");
        std::ifstream f(raiz / a);
        std::string linea;
        bool abierto = false;
        while (!abierto && std::getline(f, linea))
            abierto = std::regex_search(linea, abre);
        EXPECT_TRUE(abierto) << a << " does not open namespace " << e->espacio;
    }
}

// The search files include one another one way only: a loop among them would
// tie the run, the search and the cell test into one piece again. Their order:
// conditions, change combinations, placement, cell test, tree, search, walks.
TEST(Estructura, LosArchivosDeBusquedaSoloSeIncluyenEnSuOrden)
{
    const std::vector<std::string> orden = {"model/Condiciones", "model/Combinaciones", "model/Colocacion",
                                            "model/PruebaCelda", "model/Arbol",         "model/Busqueda",
                                            "model/Generacion"};
    auto posicion = [&](const std::string& u) {
        return std::find(orden.begin(), orden.end(), u) - orden.begin();
    };
    for (const std::string& u : orden)
        EXPECT_TRUE(std::binary_search(LeeArbol().archivos.begin(), LeeArbol().archivos.end(), u + ".h"))
            << u << ".h is not in the tree";
    for (const Inclusion& i : LeeArbol().inclusiones) {
        if (i.destino.empty()) continue;
        const auto a = posicion(Unidad(i.archivo)), b = posicion(Unidad(i.destino));
        if (a < static_cast<long>(orden.size()) && b < static_cast<long>(orden.size())) {
            EXPECT_LE(b, a) << Donde(i) << ": the search files include only those before them";
        }
    }
}

// The generation run, the preparation it runs and the search take the school
// they work on from GeneraHorario down: none of their files reaches the school
// in use, which may be another one. Their doors for the windows, the file code
// and the tests (which pass the school in use) live in the headers.
TEST(Estructura, ElRunLaPreparacionYLaBusquedaNoLeenLaEscuelaEnUso)
{
    const char* const archivos[] = {
        // the run
        "model/Generacion.cpp", "model/RunGeneracion.cpp",
        // the search
        "model/Busqueda.cpp", "model/Arbol.cpp", "model/PruebaCelda.cpp", "model/Colocacion.cpp",
        "model/Condiciones.cpp", "model/Combinaciones.cpp", "model/Permutaciones.cpp", "model/Anillos.cpp",
        "model/CachesBusqueda.cpp", "model/SesionesBusqueda.cpp",
        // the preparation
        "model/Numerar.cpp", "model/Claves.cpp", "model/Pruebas.cpp", "model/Preferencias.cpp",
        "model/Conexiones.cpp", "model/Cargas.cpp", "model/Regenerar.cpp", "model/AuxAsig.cpp",
        // the counts and rules they read
        "model/Horas.cpp", "model/Reglas.cpp", "model/Texto.cpp"};
    const std::regex llamada(R"re(\bEscuela\s*\(\s*\))re");
    for (const char* archivo : archivos) {
        std::ifstream f(fs::path(TV_SOURCE_DIR) / archivo);
        ASSERT_TRUE(f) << archivo << " is not in the tree";
        std::string linea;
        for (int n = 1; std::getline(f, linea); ++n) {
            const std::string codigo = linea.substr(0, linea.find("//"));
            EXPECT_FALSE(std::regex_search(codigo, llamada))
                << archivo << ":" << n << " reads the school in use: " << linea;
        }
    }
}

} // namespace
