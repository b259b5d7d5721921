// The layout of the whole tree, read from its sources and CMake files:
// dependencies point down (the platform, the model, the subsystems' plain
// code, their windows, the programs), plain code has no Qt, one subsystem's
// windows reach another's only through what the program installs, and no
// file reaches itself through its includes nor, in the build's objects,
// through the symbols it uses. A move that breaks the layout fails here with
// the file and the include, or the unit and the symbols, that break it.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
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
// including file (quotes only), or (for tests) from tests/.
std::string Resuelve(const fs::path& raiz, const std::string& archivo, const std::string& incluido,
                     bool comillas)
{
    std::vector<fs::path> candidatos = {fs::path(incluido)};
    if (comillas) candidatos.push_back(fs::path(archivo).parent_path() / incluido);
    candidatos.push_back(fs::path("tests") / incluido);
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
                    const bool comillas = m[1] == "\"";
                    // A header of the tree written in angle brackets is still one of
                    // the tree's: every check below sees it.
                    i.destino = Resuelve(raiz, archivo, i.texto, comillas);
                    if (comillas && i.destino.empty() && i.texto.find(".moc") == std::string::npos)
                        ADD_FAILURE() << archivo << ":" << n << " includes \"" << i.texto
                                      << "\", which is no file of the tree";
                    if (!comillas && !i.destino.empty())
                        ADD_FAILURE() << archivo << ":" << n << " includes <" << i.texto
                                      << ">, a header of the tree: the tree's headers are written in quotes";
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

// The units that reach one another in a loop (a strongly connected component
// of more than one unit, Tarjan), each with one loop through it: the shortest
// way from one of its units back to itself, as the edges it takes.
struct Ciclo
{
    std::set<std::string> unidades;
    std::vector<std::pair<std::string, std::string>> lazo;
};

template <class Arista>
std::vector<Ciclo> Ciclos(const std::map<std::string, std::map<std::string, Arista>>& grafo)
{
    static const std::map<std::string, Arista> ninguna;
    auto salidas = [&](const std::string& v) -> const std::map<std::string, Arista>& {
        auto it = grafo.find(v);
        return it == grafo.end() ? ninguna : it->second;
    };
    std::vector<Ciclo> ciclos;
    std::map<std::string, int> indice, bajo;
    std::vector<std::string> pila;
    std::set<std::string> enPila;
    int siguiente = 0;
    std::function<void(const std::string&)> visita = [&](const std::string& v) {
        indice[v] = bajo[v] = siguiente++;
        pila.push_back(v);
        enPila.insert(v);
        for (const auto& [w, _] : salidas(v)) {
            if (!indice.count(w)) {
                visita(w);
                bajo[v] = std::min(bajo[v], bajo[w]);
            } else if (enPila.count(w)) {
                bajo[v] = std::min(bajo[v], indice[w]);
            }
        }
        if (bajo[v] != indice[v]) return;
        Ciclo c;
        std::string w;
        do {
            w = pila.back();
            pila.pop_back();
            enPila.erase(w);
            c.unidades.insert(w);
        } while (w != v);
        if (c.unidades.size() < 2) return;
        std::map<std::string, std::string> previo;
        std::vector<std::string> cola = {v};
        for (size_t k = 0; k < cola.size() && !previo.count(v); ++k)
            for (const auto& [x, _] : salidas(cola[k]))
                if (c.unidades.count(x) && !previo.count(x)) {
                    previo[x] = cola[k];
                    cola.push_back(x);
                }
        for (std::string x = v;;) {
            const std::string p = previo[x];
            c.lazo.emplace_back(p, x);
            x = p;
            if (x == v) break;
        }
        std::reverse(c.lazo.begin(), c.lazo.end());
        ciclos.push_back(std::move(c));
    };
    for (const auto& [v, _] : grafo)
        if (!indice.count(v)) visita(v);
    return ciclos;
}

std::string ListaUnidades(const std::set<std::string>& unidades)
{
    std::string r;
    for (const std::string& u : unidades)
        r += " " + u;
    return r;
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
    for (const Ciclo& c : Ciclos(grafo)) {
        std::ostringstream o;
        o << c.unidades.size() << " units include one another in a loop:" << ListaUnidades(c.unidades)
          << "\n  for one:";
        for (const auto& [a, b] : c.lazo)
            o << "\n    " << Donde(*grafo[a][b]);
        ADD_FAILURE() << o.str();
    }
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
    {"printing", "impresion"},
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

// ---- What the build links ----
//
// An include can be dodged (a function declared where it is called), a link
// cannot: the build's objects name every symbol a unit defines and every one
// it uses. The libraries' and programs' objects are read with nm, each mapped
// back to its unit, and the unit graph they make is held to the rules of the
// includes: nothing used from a higher layer or from another subsystem's
// windows, no Qt-side symbol in plain code, no loop.

// A symbol's readable name.
std::string Legible(const std::string& simbolo)
{
    int estado = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(simbolo.c_str(), nullptr, nullptr, &estado),
                                             std::free);
    return estado == 0 && d ? std::string(d.get()) : simbolo;
}

struct Enlaces
{
    std::set<std::string> unidades;
    // unit -> unit whose symbols it uses -> those symbols (as written in the objects)
    std::map<std::string, std::map<std::string, std::set<std::string>>> usa;
    std::string error; // why the objects could not be read
};

// An object of a library or a program: `<bin>/<folder>/CMakeFiles/<target>.dir/<source>.o`.
struct Objeto
{
    fs::path ruta;
    std::string destino;
    std::string unidad; // empty for the meta-object code of a Qt target (mocs_compilation)
};

// The classes whose meta-object code a Qt target's mocs_compilation holds,
// each with the unit of the header that declares it.
std::vector<std::pair<std::string, std::string>> ClasesMoc(const fs::path& mocs, const fs::path& raiz)
{
    std::vector<std::pair<std::string, std::string>> r;
    const std::regex incluye(R"re(^#include "(.+)")re");
    const std::regex clase(R"(const QMetaObject (\S+)::staticMetaObject = )");
    std::ifstream f(mocs);
    std::smatch m;
    for (std::string linea; std::getline(f, linea);) {
        if (!std::regex_search(linea, m, incluye)) continue;
        const fs::path moc = mocs.parent_path() / m[1].str();
        std::ifstream g(moc);
        std::string cabecera;
        for (std::string l; std::getline(g, l);) {
            if (cabecera.empty() && std::regex_search(l, m, incluye))
                cabecera =
                    fs::relative(fs::weakly_canonical(moc.parent_path() / m[1].str()), raiz).generic_string();
            else if (std::regex_search(l, m, clase))
                r.emplace_back(m[1].str() + "::", Unidad(cabecera));
        }
    }
    return r;
}

const Enlaces& LeeEnlaces()
{
    static const Enlaces enlaces = [] {
        Enlaces e;
        const fs::path raiz = fs::canonical(TV_SOURCE_DIR), bin(TV_BINARY_DIR);
        std::vector<Objeto> objetos;
        std::set<std::string> bibliotecas;
        std::vector<std::pair<std::string, std::string>> clasesMoc; // class prefix, unit
        for (const Carpeta& c : kCarpetas) {
            const std::string ruta = c.ruta;
            if (ruta.find('/') != std::string::npos || ruta == "tests" || ruta == "bench" || ruta == "fuzz")
                continue;
            const fs::path cmake = bin / ruta / "CMakeFiles";
            if (!fs::is_directory(cmake)) continue;
            for (const auto& d : fs::directory_iterator(cmake)) {
                if (d.path().extension() != ".dir") continue;
                const std::string destino = d.path().stem().string();
                if (fs::exists(bin / ruta / ("lib" + destino + ".a"))) bibliotecas.insert(destino);
                const fs::path mocs = bin / ruta / (destino + "_autogen") / "mocs_compilation.cpp";
                for (const auto& o : fs::recursive_directory_iterator(d.path())) {
                    const std::string nombre = o.path().filename().string();
                    if (!o.is_regular_file() || nombre.size() < 6 ||
                        nombre.substr(nombre.size() - 6) != ".cpp.o")
                        continue;
                    const fs::path fuente = fs::relative(o.path(), d.path());
                    if (fuente.begin()->string() == destino + "_autogen") {
                        if (nombre != "mocs_compilation.cpp.o") continue;
                        const auto clases = ClasesMoc(mocs, raiz);
                        clasesMoc.insert(clasesMoc.end(), clases.begin(), clases.end());
                        objetos.push_back({o.path(), destino, {}});
                        continue;
                    }
                    // An object whose source is gone is a leftover of an earlier build.
                    const fs::path archivo = (fs::path(ruta) / fuente).replace_extension().lexically_normal();
                    if (!fs::is_regular_file(raiz / archivo)) continue;
                    objetos.push_back({o.path(), destino, Unidad(archivo.generic_string())});
                    e.unidades.insert(objetos.back().unidad);
                }
            }
        }
        if (objetos.empty()) {
            e.error = "no object of the build under " + bin.string();
            return e;
        }
        std::string orden = "nm -A -P -g";
        std::map<std::string, const Objeto*> deRuta;
        for (const Objeto& o : objetos) {
            orden += " '" + o.ruta.string() + "'";
            deRuta[o.ruta.string()] = &o;
        }
        std::unique_ptr<FILE, int (*)(FILE*)> nm(popen((orden + " 2>&1").c_str(), "r"), pclose);
        if (!nm) {
            e.error = "nm could not be run";
            return e;
        }
        // symbol -> (target, unit) of each strong definition; (target, unit, symbol) of each use
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> definidos;
        std::vector<std::array<std::string, 3>> usados;
        std::string linea;
        for (char b[4096]; fgets(b, sizeof b, nm.get());) {
            linea += b;
            if (linea.back() != '\n') continue;
            const size_t dos = linea.find(": ");
            std::istringstream resto(dos == std::string::npos ? "" : linea.substr(dos + 2));
            auto it = deRuta.find(linea.substr(0, dos));
            linea.clear();
            std::string simbolo, tipo;
            if (it == deRuta.end() || !(resto >> simbolo >> tipo) || tipo.size() != 1) continue;
            const Objeto& o = *it->second;
            std::string unidad = o.unidad;
            if (unidad.empty()) { // meta-object code: the unit of the class it is about
                const std::string legible = Legible(simbolo);
                size_t largo = 0;
                for (const auto& [prefijo, u] : clasesMoc)
                    if (prefijo.size() > largo && legible.compare(0, prefijo.size(), prefijo) == 0) {
                        unidad = u;
                        largo = prefijo.size();
                    }
                if (unidad.empty()) continue;
            }
            if (tipo == "U")
                usados.push_back({o.destino, unidad, simbolo});
            else if (std::strchr("TDBRGSC", tipo[0])) // weak definitions are every user's own copy
                definidos[simbolo].emplace_back(o.destino, unidad);
        }
        // A use links to a definition of its own target, or else of a library
        // (a program's symbols are its own).
        for (const auto& [destino, unidad, simbolo] : usados) {
            auto d = definidos.find(simbolo);
            if (d == definidos.end()) continue;
            const bool propio = std::any_of(d->second.begin(), d->second.end(),
                                            [&](const auto& def) { return def.first == destino; });
            for (const auto& [t, u] : d->second)
                if ((propio ? t == destino : bibliotecas.count(t) > 0) && u != unidad)
                    e.usa[unidad][u].insert(simbolo);
        }
        return e;
    }();
    return enlaces;
}

// What an edge's symbols are, for a message: the first few, readable.
std::string Simbolos(const std::set<std::string>& simbolos)
{
    std::string r;
    int n = 0;
    for (auto it = simbolos.begin(); it != simbolos.end() && n < 3; ++it, ++n)
        r += (n ? ", " : "") + Legible(*it);
    if (simbolos.size() > 3) r += ", ... (" + std::to_string(simbolos.size()) + " symbols)";
    return r;
}

TEST(Estructura, LosObjetosDelBuildSeLeen)
{
    const Enlaces& e = LeeEnlaces();
    ASSERT_TRUE(e.error.empty()) << e.error;
    // Every library's and program's unit is there: a unit missing would
    // pass every check below unseen.
    for (const char* u : {"platform/Tabla", "model/Modelo", "shell/ui/MainForm", "printing/informe/Render",
                          "organiser/ui/ControlaForm", "apps/Tarvel/main", "apps/Grupos/main"})
        EXPECT_TRUE(e.unidades.count(u)) << u << " has no object in the build";
    EXPECT_GT(e.usa.size(), e.unidades.size() / 2) << "the objects' symbols were not read";
}

TEST(Estructura, NingunaUnidadUsaSimbolosDeUnaCapaSuperiorNiDeVentanasAjenas)
{
    for (const auto& [a, hacia] : LeeEnlaces().usa) {
        const Carpeta* desde = CarpetaDe(a);
        for (const auto& [b, simbolos] : hacia) {
            const Carpeta* de = CarpetaDe(b);
            if (!desde || !de) continue;
            const std::string donde = a + " uses " + Simbolos(simbolos) + ", defined in " + b;
            EXPECT_LE(de->capa, desde->capa)
                << donde << ": " << desde->ruta << "/ is " << NombreCapa(desde->capa) << ", " << de->ruta
                << "/ is " << NombreCapa(de->capa);
            EXPECT_FALSE(desde->capa == Capa::Ventanas && de->capa == Capa::Ventanas && desde != de)
                << donde << ": windows of another subsystem; the program installs them through factories and "
                << "service structs";
            EXPECT_FALSE(!desde->qt && de->qt)
                << donde << ": " << desde->ruta << "/ is plain C++, " << de->ruta << "/ is Qt";
        }
    }
}

TEST(Estructura, NingunaUnidadSeAlcanzaASiMismaPorLoQueEnlaza)
{
    const auto& usa = LeeEnlaces().usa;
    for (const Ciclo& c : Ciclos(usa)) {
        std::ostringstream o;
        o << c.unidades.size() << " units use one another's symbols in a loop:" << ListaUnidades(c.unidades)
          << "\n  for one:";
        for (const auto& [a, b] : c.lazo)
            o << "\n    " << a << " uses " << Simbolos(usa.at(a).at(b)) << ", defined in " << b;
        ADD_FAILURE() << o.str();
    }
}

} // namespace
