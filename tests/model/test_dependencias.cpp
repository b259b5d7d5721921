// The layout of the whole tree, read from its sources and CMake files:
// dependencies point down (the platform, the model, the subsystems' plain
// code, their windows, the programs), plain code has no Qt, one subsystem's
// windows reach another's only through what the program installs, every
// plain folder's code stays in its namespace, no file reaches itself
// through its includes nor, in the build's objects, through the symbols it
// uses, every folder of C++ files is a row of the layer table, no window
// finds a control by its name or calls a method by its name as text, only
// the platform opens a table's file, the engine keeps no state in a mutable
// global, no window has a public data member, and a job done in one place
// (the order of names, a lock, a link's handling, a window's error, finding
// a window) is done nowhere else. A move that breaks the layout fails here
// with the file and the include or line, or the unit and the symbols, that
// break it.
#include "common/CarpetaTemporal.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <span>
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

// The C and C++ files of a tree, by their endings.
bool EsFuente(const fs::path& p)
{
    static const std::set<std::string> extensiones = {".h",   ".hh",  ".hpp", ".hxx", ".c",  ".cc",
                                                      ".cpp", ".cxx", ".inl", ".ipp", ".tpp"};
    return extensiones.count(p.extension().string()) > 0;
}

// Whatever is not the tree's own: git's folder, the folders the root's
// .gitignore names, at the root only (the build, the program folder the
// scripts make; a folder of the same name deeper holds sources like any
// other), and any CMake build tree wherever it lies, whose generated sources
// are the build's.
// Everything else is walked: a folder of C++ files outside the layer table is
// reported, so an include or a use of Qt routed through it cannot pass unseen.
struct Omitidas
{
    std::set<std::string> rutas; // a folder at that path from the root

    explicit Omitidas(const fs::path& raiz)
    {
        std::ifstream f(raiz / ".gitignore");
        for (std::string l; std::getline(f, l);) {
            l = std::regex_replace(l, std::regex(R"(^\s+|\s+$)"), "");
            if (l.size() < 2 || l.back() != '/' || l.find_first_of("*?[!#\\") != std::string::npos) continue;
            l.pop_back();
            rutas.insert(l.front() == '/' ? l.substr(1) : l);
        }
    }

    bool Omite(const fs::path& carpeta, const std::string& relativa) const
    {
        const std::string nombre = carpeta.filename().string();
        return nombre == ".git" || rutas.count(relativa) || fs::exists(carpeta / "CMakeCache.txt") ||
               fs::is_directory(carpeta / "CMakeFiles");
    }
};

// The tree's C and C++ files, from its root, sorted.
std::vector<std::string> ArchivosFuente(const fs::path& raiz)
{
    const Omitidas omitidas(raiz);
    std::vector<std::string> archivos;
    for (auto it = fs::recursive_directory_iterator(raiz, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string relativa = fs::relative(it->path(), raiz).generic_string();
        if (it->is_directory() && !it->is_symlink()) {
            if (omitidas.Omite(it->path(), relativa)) it.disable_recursion_pending();
        } else if (it->is_regular_file() && EsFuente(it->path())) {
            archivos.push_back(relativa);
        }
    }
    std::sort(archivos.begin(), archivos.end());
    return archivos;
}

Arbol LeeArbolDe(const fs::path& raiz)
{
    Arbol a;
    const std::regex include(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
    a.archivos = ArchivosFuente(raiz);
    for (const std::string& archivo : a.archivos) {
        std::ifstream f(raiz / archivo);
        std::string linea;
        std::smatch m;
        for (int n = 1; std::getline(f, linea); ++n) {
            if (linea.find("include") == std::string::npos || !std::regex_search(linea, m, include)) continue;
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
    return a;
}

const Arbol& LeeArbol()
{
    static const Arbol arbol = LeeArbolDe(TV_SOURCE_DIR);
    return arbol;
}

std::string Donde(const Inclusion& i)
{
    return i.archivo + ":" + std::to_string(i.linea) + " includes " + i.texto;
}

// The folders of C++ files in no row of the layer table, each with its files:
// the first folder of the file's path ("" for the root), since every folder
// below a row's belongs to that row.
std::map<std::string, std::vector<std::string>>
CarpetasFueraDeLaTabla(const std::vector<std::string>& archivos)
{
    std::map<std::string, std::vector<std::string>> r;
    for (const std::string& a : archivos)
        if (!CarpetaDe(a)) {
            const size_t barra = a.find('/');
            r[barra == std::string::npos ? "" : a.substr(0, barra)].push_back(a);
        }
    return r;
}

std::string NombreCarpeta(const std::string& carpeta)
{
    return carpeta.empty() ? std::string("the tree's root") : carpeta + "/";
}

// The includes that reach a file of the tree outside the layer table, which
// no other check would look at.
std::vector<const Inclusion*> IncluyenFueraDeLaTabla(const Arbol& arbol)
{
    std::vector<const Inclusion*> r;
    for (const Inclusion& i : arbol.inclusiones)
        if (!i.destino.empty() && !CarpetaDe(i.destino)) r.push_back(&i);
    return r;
}

TEST(Estructura, CadaArchivoEsDeUnaCarpetaDeLaTablaDeCapas)
{
    for (const auto& [carpeta, archivos] : CarpetasFueraDeLaTabla(LeeArbol().archivos)) {
        std::string lista;
        for (size_t k = 0; k < archivos.size() && k < 3; ++k)
            lista += (k ? ", " : "") + archivos[k];
        if (archivos.size() > 3) lista += ", ... (" + std::to_string(archivos.size()) + " files)";
        ADD_FAILURE() << NombreCarpeta(carpeta) << " holds C++ files (" << lista
                      << ") and is in no row of the layer table: give it its row and layer, or move them";
    }
}

TEST(Estructura, NingunIncludeLlegaAUnaCarpetaFueraDeLaTabla)
{
    for (const Inclusion* i : IncluyenFueraDeLaTabla(LeeArbol()))
        ADD_FAILURE() << Donde(*i) << ": " << i->destino << " is in no folder of the layer table";
}

// What the walk takes for the tree's sources, on a small tree of each kind of
// folder: a new one of C++ files is reported with its includes, whatever it is
// named; build trees, git's folder and folders without C++ files are not.
TEST(Estructura, UnaCarpetaNuevaSeVe)
{
    const tvtest::CarpetaTemporal raiz;
    const std::pair<const char*, const char*> archivos[] = {
        {".gitignore", "build/\nprograma/\n*.user\n"},
        {".git", "gitdir: /otra/parte\n"},
        {"model/Modelo.h", "#pragma once\n#include \"comun/Comun.h\"\n"},
        {"dataentry/ComandosDatos.h", "#pragma once\n"},
        {"comun/Comun.h", "#pragma once\n#include \"dataentry/ComandosDatos.h\"\n#include <QWidget>\n"},
        {".oculta/Suelto.h", "#pragma once\n"},
        {"Suelto.cpp", "int x;\n"},
        {"tests/data/interop/cursos.dbf", "x"},
        {"resources/Castellano.IDI", "[Menu]\n"},
        {"scripts/deps.sh", "#!/bin/sh\n"},
        {"cmake/TvTargets.cmake", "function(tv_library)\nendfunction()\n"},
        {".ci/run", "./test.sh\n"},
        // Build trees: named by .gitignore, with a cache, with a cache gone.
        {"build/test/CMakeCache.txt", ""},
        {"build/test/shell/shell_ui_autogen/moc_Menus.cpp", "int m;\n"},
        {"programa/Generado.h", "#pragma once\n"},
        {"salida/CMakeCache.txt", ""},
        {"salida/gen/Version.h", "#pragma once\n"},
        {"viejo/CMakeFiles/x.txt", ""},
        {"viejo/moc_Viejo.cpp", "int v;\n"},
        // Folders named as the root's build and program folders, deeper: sources.
        {"shell/build/Oculto.h", "#pragma once\n"},
        {"dataentry/programa/Otro.cpp", "int o;\n"},
    };
    for (const auto& [ruta, texto] : archivos) {
        fs::create_directories((raiz / ruta).parent_path());
        std::ofstream(raiz / ruta) << texto;
    }
    const Arbol arbol = LeeArbolDe(raiz.Ruta());
    EXPECT_EQ(arbol.archivos,
              (std::vector<std::string>{".oculta/Suelto.h", "Suelto.cpp", "comun/Comun.h",
                                        "dataentry/ComandosDatos.h", "dataentry/programa/Otro.cpp",
                                        "model/Modelo.h", "shell/build/Oculto.h"}));
    using Fuera = std::map<std::string, std::vector<std::string>>;
    EXPECT_EQ(CarpetasFueraDeLaTabla(arbol.archivos),
              (Fuera{{"", {"Suelto.cpp"}}, {".oculta", {".oculta/Suelto.h"}}, {"comun", {"comun/Comun.h"}}}));
    EXPECT_EQ(NombreCarpeta("comun"), "comun/");
    const auto fuera = IncluyenFueraDeLaTabla(arbol);
    ASSERT_EQ(fuera.size(), 1u);
    EXPECT_EQ(Donde(*fuera[0]), "model/Modelo.h:2 includes comun/Comun.h");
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

// The namespace each plain folder's files, and those of any folder below it
// but its ui/ folder, keep their code in (the ui/ folders stay global). At file
// level a file holds only the preprocessor's lines, blocks of namespaces,
// using-declarations and declarations of classes it only names: anything
// else, before the namespace opens or after it closes, is in the global
// namespace.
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
// Declarations that only the global namespace may hold, with their file.
const std::set<std::pair<std::string, std::string>> kGlobalesDelSistema = {
    {"platform/Procesos.cpp", "extern char** environ;"}, // the C library's environment
};

// The namespace the files of `archivo`'s folder keep their code in; empty for
// a folder without one (windows, programs, tests).
std::string EspacioDe(const std::string& archivo)
{
    const Carpeta* c = CarpetaDe(archivo);
    if (!c) return {};
    for (const EspacioDeCarpeta& e : kEspacios)
        if (std::strcmp(e.carpeta, c->ruta) == 0) return e.espacio;
    return {};
}

// A C++ file's text as the compiler reads it: comments gone and every string
// or character literal emptied, line breaks kept, so what is left is code and
// a line number still points at the file's line. `textos`, when given,
// receives the string literals' contents in order: the k-th "" of the code.
std::string SoloCodigo(const std::string& t, std::vector<std::string>* textos = nullptr)
{
    std::string r;
    r.reserve(t.size());
    auto saltos = [&](size_t desde, size_t hasta) {
        r.append(static_cast<size_t>(std::count(t.begin() + desde, t.begin() + hasta, '\n')), '\n');
    };
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        const bool tras = i > 0 && (std::isalnum(static_cast<unsigned char>(t[i - 1])) || t[i - 1] == '_');
        if (t.compare(i, 2, "//") == 0) {
            i = std::min(t.find('\n', i), t.size());
        } else if (t.compare(i, 2, "/*") == 0) {
            const size_t fin = std::min(t.find("*/", i + 2), t.size() - 2) + 2;
            saltos(i, fin);
            i = fin;
        } else if (t.compare(i, 2, "R\"") == 0 && !tras) {
            const size_t abre = t.find('(', i + 2);
            const std::string cierre = ")" + t.substr(i + 2, abre - i - 2) + "\"";
            const size_t fin =
                abre == std::string::npos ? t.size() : std::min(t.find(cierre, abre), t.size());
            r += "\"\"";
            if (textos)
                textos->push_back(abre == std::string::npos ? "" : t.substr(abre + 1, fin - abre - 1));
            saltos(i, fin);
            i = std::min(fin + cierre.size(), t.size());
        } else if (c == '"' ||
                   (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(t[i - 1]))))) {
            // (A quote after a digit separates the digits of a number.)
            size_t j = i + 1;
            while (j < t.size() && t[j] != c && t[j] != '\n')
                j += t[j] == '\\' ? 2 : 1;
            if (textos && c == '"') textos->push_back(t.substr(i + 1, std::min(j, t.size()) - i - 1));
            r.append(2, c);
            i = std::min(j + 1, t.size());
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

struct RevisionEspacio
{
    bool abierto = false; // the folder's namespace (or one nested in it) opens at file level
    std::vector<std::pair<int, std::string>> fuera; // line and statement of what lies outside it
};

// Walks `codigo` (SoloCodigo's) at file level; what `espacio`'s blocks, and
// other namespaces' blocks, hold is not looked into.
RevisionEspacio RevisaEspacio(const std::string& codigo, const std::string& espacio)
{
    static const std::regex abreEspacio(R"(^namespace(\s+(\w+)(::\w+)*)?\s*$)");
    // using-directives and using-declarations, namespace aliases, declarations of classes
    static const std::regex permitida(R"(^(using namespace [\w:]+|using [\w:]*::\w+|namespace \w+ = [\w:]+|)"
                                      R"((class|struct|union|enum( class| struct)?) \w+( ?: ?[\w:]+)?) ?;$)");
    RevisionEspacio r;
    std::string sentencia;
    int linea = 1, inicio = 0, profundidad = 0;
    bool codigoSuelto = false; // the block being skipped is code at file level, already reported
    auto normal = [](const std::string& s) {
        return std::regex_replace(std::regex_replace(s, std::regex(R"(\s+)"), " "), std::regex(R"(^ | $)"),
                                  "");
    };
    auto reporta = [&](const std::string& s) {
        const std::string n = normal(s);
        r.fuera.emplace_back(inicio, n.size() > 80 ? n.substr(0, 77) + "..." : n);
    };
    bool alPrincipio = true; // only blanks so far on this line
    for (size_t i = 0; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (c == '\n') {
            ++linea;
            alPrincipio = true;
            if (!sentencia.empty()) sentencia += ' ';
            continue;
        }
        if (c == '#' && alPrincipio) { // a preprocessor line, with its continuations
            for (; i + 1 < codigo.size() && (codigo[i + 1] != '\n' || codigo[i] == '\\'); ++i)
                if (codigo[i + 1] == '\n') ++linea;
            continue;
        }
        alPrincipio = alPrincipio && (c == ' ' || c == '\t');
        if (profundidad > 0) {
            if (c == '{') ++profundidad;
            if (c == '}' && --profundidad == 0) sentencia.clear();
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) && sentencia.empty()) continue;
        if (sentencia.empty()) inicio = linea;
        if (c == '{') {
            std::smatch m;
            const std::string s = normal(sentencia);
            codigoSuelto = !(std::regex_match(s, m, abreEspacio) && m[2].matched);
            if (codigoSuelto)
                reporta(sentencia + "{");
            else if (m[2] == espacio)
                r.abierto = true;
            profundidad = 1;
            continue;
        }
        sentencia += c;
        if (c != ';') continue;
        const std::string s = normal(sentencia);
        sentencia.clear();
        // The end of a class or an array already reported.
        if (!(s == ";" && codigoSuelto) && !std::regex_match(s, permitida)) reporta(s);
        codigoSuelto = false;
    }
    return r;
}

TEST(Estructura, CadaCarpetaPlanaGuardaSuCodigoEnSuEspacioDeNombres)
{
    const fs::path raiz(TV_SOURCE_DIR);
    for (const std::string& a : LeeArbol().archivos) {
        const std::string espacio = EspacioDe(a);
        if (espacio.empty() || kSinEspacio.count(a)) continue;
        std::ifstream f(raiz / a);
        const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const RevisionEspacio r = RevisaEspacio(SoloCodigo(texto), espacio);
        EXPECT_TRUE(r.abierto) << a << " does not open namespace " << espacio;
        for (const auto& [linea, sentencia] : r.fuera)
            EXPECT_TRUE(kGlobalesDelSistema.count({a, sentencia}))
                << a << ":" << linea << ": \"" << sentencia << "\" is outside namespace " << espacio
                << ", in the global one";
    }
}

// What the walk above sees in a file: a few files of each shape.
TEST(Estructura, LaRevisionDelEspacioVeLoQueQuedaFuera)
{
    struct Caso
    {
        const char* archivo;
        const char* texto;
        bool abierto;
        std::vector<int> fuera; // the lines reported
    };
    const Caso casos[] = {
        {"printing/Listas.cpp",
         "#include \"printing/Listas.h\"\n"
         "using namespace modelo;\n"
         "namespace plat { class Tabla; }\n"
         "class QPainter;\n"
         "namespace impresion {\n"
         "namespace {\n"
         "int Ancho() { return '}'; } // }\n"
         "}\n"
         "} // namespace impresion\n"
         "/* } */\n",
         true,
         {}},
        {"printing/Listas.cpp",
         "namespace impresion {\n"
         "void Lista();\n"
         "} // namespace impresion\n"
         "\n"
         "void Suelta()\n"
         "{\n"
         "    Lista();\n"
         "}\n"
         "int contador = 0;\n"
         "struct Fuera\n"
         "{\n"
         "};\n",
         true,
         {5, 9, 10}},
        {"printing/Listas.cpp",
         "namespace {\nint Ancho() { return 1; }\n}\nnamespace impresion {\n}\n",
         true,
         {1}},
        {"printing/nuevo/Suelto.h", "#pragma once\nint Suelto();\n", false, {2}},
        {"model/ParamGen.cpp", "namespace modelo::detalle {\nint x;\n}\n", true, {}},
        {"model/Raw.cpp", "namespace modelo {\nconst char* t = R\"x(}\n)x\";\n}\nint y;\n", true, {5}},
        {"platform/Numeros.cpp",
         "#define LARGO \\\n  int z;\nnamespace plat {\nint n = 1'000; }\nint fuera;\nusing Alias = int;\n",
         true,
         {5, 6}},
    };
    for (const Caso& c : casos) {
        const std::string espacio = EspacioDe(c.archivo);
        ASSERT_FALSE(espacio.empty()) << c.archivo;
        const RevisionEspacio r = RevisaEspacio(SoloCodigo(c.texto), espacio);
        std::vector<int> lineas;
        for (const auto& [linea, _] : r.fuera)
            lineas.push_back(linea);
        EXPECT_EQ(r.abierto, c.abierto) << c.texto;
        EXPECT_EQ(lineas, c.fuera) << c.texto;
    }
    EXPECT_EQ(EspacioDe("printing/nuevo/Suelto.h"), "impresion");
    EXPECT_EQ(EspacioDe("printing/informe/Render.h"), "inf");
    EXPECT_EQ(EspacioDe("printing/ui/Horario.h"), "");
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

// unit -> unit whose symbols it uses -> those symbols (as written in the objects)
using Usos = std::map<std::string, std::map<std::string, std::set<std::string>>>;

struct Enlaces
{
    std::set<std::string> unidades;
    Usos usa;
    std::string error; // why the objects could not be read
};

// A global symbol of an object of the build, as nm lists it.
struct SimboloObjeto
{
    std::string destino; // the library or program the object is part of
    std::string unidad;
    std::string simbolo;
    char tipo; // nm's letter
};

// The unit each use reaches, as the linker resolves it. A strong definition
// wins over weak ones. A symbol only weakly defined is still defined where it
// is: a class's vtable and typeinfo are emitted (weak) by the unit of its
// first virtual function defined out of line, so a unit that makes or calls
// the class without a copy of its own uses that unit; a unit that keeps its
// own copy of an inline function lists no use of it. A use reaches a
// definition of its own target, else one of a library; a library's use that
// only a program defines reaches that program, which is what resolves it.
Usos UsosEntreUnidades(const std::vector<SimboloObjeto>& simbolos, const std::set<std::string>& bibliotecas)
{
    // symbol -> (target, unit) of its strong [0] and weak [1] definitions
    std::map<std::string, std::array<std::vector<std::pair<std::string, std::string>>, 2>> definidos;
    for (const SimboloObjeto& s : simbolos) {
        if (std::strchr("TDBRGSCi", s.tipo))
            definidos[s.simbolo][0].emplace_back(s.destino, s.unidad);
        else if (std::strchr("WVu", s.tipo))
            definidos[s.simbolo][1].emplace_back(s.destino, s.unidad);
    }
    Usos usa;
    for (const SimboloObjeto& s : simbolos) {
        if (!std::strchr("Uwv", s.tipo)) continue; // w, v: weak references
        auto d = definidos.find(s.simbolo);
        if (d == definidos.end()) continue;
        const auto& candidatos = d->second[0].empty() ? d->second[1] : d->second[0];
        auto hay = [&](auto&& cumple) { return std::any_of(candidatos.begin(), candidatos.end(), cumple); };
        const bool propio = hay([&](const auto& c) { return c.first == s.destino; });
        const bool deBiblioteca = hay([&](const auto& c) { return bibliotecas.count(c.first) > 0; });
        const bool desdeBiblioteca = bibliotecas.count(s.destino) > 0;
        for (const auto& [t, u] : candidatos) {
            const bool llega = propio         ? t == s.destino
                               : deBiblioteca ? bibliotecas.count(t) > 0
                                              : desdeBiblioteca;
            if (llega && u != s.unidad) usa[s.unidad][u].insert(s.simbolo);
        }
    }
    return usa;
}

// What the resolution above makes of the symbols' shapes the build holds.
TEST(Estructura, LosUsosLleganADefinicionesDebilesYDeProgramas)
{
    const std::set<std::string> bibliotecas = {"model", "shell"};
    struct Caso
    {
        const char* que;
        std::vector<SimboloObjeto> simbolos;
        Usos esperados;
    };
    const Caso casos[] = {
        {"a vtable emitted by the unit of the class's first virtual function",
         {{"model", "model/Run", "_ZTV1I", 'U'}, {"model", "model/Walk", "_ZTV1I", 'V'}},
         {{"model/Run", {{"model/Walk", {"_ZTV1I"}}}}}},
        {"a library calling a function only a program defines",
         {{"model", "model/Hook", "_Z1hv", 'U'}, {"Tarvel", "apps/Tarvel/Hook", "_Z1hv", 'T'}},
         {{"model/Hook", {{"apps/Tarvel/Hook", {"_Z1hv"}}}}}},
        {"a weak reference to it",
         {{"model", "model/Hook", "_Z1hv", 'w'}, {"Tarvel", "apps/Tarvel/Hook", "_Z1hv", 'T'}},
         {{"model/Hook", {{"apps/Tarvel/Hook", {"_Z1hv"}}}}}},
        {"a strong definition over the weak copies",
         {{"model", "model/A", "_Z1fv", 'U'},
          {"model", "model/B", "_Z1fv", 'W'},
          {"model", "model/C", "_Z1fv", 'T'}},
         {{"model/A", {{"model/C", {"_Z1fv"}}}}}},
        {"the program's own definition over a library's",
         {{"Tarvel", "apps/Tarvel/main", "_Z1fv", 'U'},
          {"Tarvel", "apps/Tarvel/Otro", "_Z1fv", 'T'},
          {"shell", "shell/Uno", "_Z1fv", 'T'}},
         {{"apps/Tarvel/main", {{"apps/Tarvel/Otro", {"_Z1fv"}}}}}},
        {"a library's definition over a program's",
         {{"model", "model/A", "_Z1fv", 'U'},
          {"Tarvel", "apps/Tarvel/Otro", "_Z1fv", 'T'},
          {"shell", "shell/Uno", "_Z1fv", 'T'}},
         {{"model/A", {{"shell/Uno", {"_Z1fv"}}}}}},
        {"a program's use of another program's symbol, which it cannot link",
         {{"Grupos", "apps/Grupos/main", "_Z1fv", 'U'}, {"Tarvel", "apps/Tarvel/Otro", "_Z1fv", 'T'}},
         {}},
        {"every unit's own copy of an inline function",
         {{"model", "model/A", "_Z1fv", 'W'}, {"model", "model/B", "_Z1fv", 'W'}},
         {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(UsosEntreUnidades(c.simbolos, bibliotecas), c.esperados) << c.que;
}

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
        std::vector<SimboloObjeto> simbolos;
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
            simbolos.push_back({o.destino, unidad, simbolo, tipo[0]});
        }
        e.usa = UsosEntreUnidades(simbolos, bibliotecas);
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
    for (const char* u :
         {"platform/tablas/Tabla", "model/Modelo", "shell/ui/MainForm", "printing/informe/Render",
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

// ---- Controls found by name, methods called by name ----
//
// A window reaches the controls it works with through members, typed doors
// and the pieces that own them, and calls other windows through typed
// operations. A control's name read in code (findChild given a name, any read
// of objectName(), compared at once or kept first) finds nothing, silently,
// once a component is renamed or moved to another piece; a method called by
// its name as text (QMetaObject::invokeMethod given a name, the SIGNAL and
// SLOT macros, slots connected or looked up by name, a table of handlers
// keyed by text) does nothing, silently, once the method is renamed. The
// tests and benchmarks, which drive the windows from outside, may do both.

enum class Forma {
    Busca,     // findChild or findChildren given a name
    LeeNombre, // a read of objectName()
    Llama,     // a method reached by its name as text
    Tabla,     // handlers kept under texts
};

const char* Explica(Forma f)
{
    switch (f) {
    case Forma::Busca:
        return "finds a control by its name; reach it through a member or a typed door";
    case Forma::LeeNombre:
        return "reads a control's name (objectName), which names it for the language file and the tests and "
               "does not tell code which control it is; reach it through a member or a typed door";
    case Forma::Llama:
        return "calls a method by its name as text, which does nothing once the method is renamed; call it "
               "through a typed door, a member function pointer or a lambda";
    case Forma::Tabla:
        return "keeps handlers under texts, a call by name in a table; key them by a typed value (an enum) "
               "or call them through a typed door";
    }
    return "";
}

struct Hallazgo
{
    int linea;
    Forma forma;
    auto operator<=>(const Hallazgo&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Hallazgo& h)
{
    return o << "{" << h.linea << ", " << static_cast<int>(h.forma) << "}";
}

std::string Recorta(const std::string& s)
{
    const size_t desde = s.find_first_not_of(" \t\n");
    return desde == std::string::npos ? std::string()
                                      : s.substr(desde, s.find_last_not_of(" \t\n") - desde + 1);
}

bool DePalabra(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where `palabra` starts a word of `codigo`; `entera`: and ends it too.
std::vector<size_t> Palabras(const std::string& codigo, const std::string& palabra, bool entera = true)
{
    std::vector<size_t> r;
    for (size_t p = codigo.find(palabra); p != std::string::npos; p = codigo.find(palabra, p + 1)) {
        const size_t fin = p + palabra.size();
        if ((p == 0 || !DePalabra(codigo[p - 1])) &&
            (!entera || fin == codigo.size() || !DePalabra(codigo[fin])))
            r.push_back(p);
    }
    return r;
}

// The character after the word at `p` and the blanks that follow it.
char Siguiente(const std::string& codigo, size_t p, const std::string& palabra, size_t* donde = nullptr)
{
    const size_t i = codigo.find_first_not_of(" \t\n", p + palabra.size());
    if (donde) *donde = i;
    return i == std::string::npos ? '\0' : codigo[i];
}

// The arguments of the call whose parenthesis opens at `abre`, each as
// written, split at the commas outside brackets.
std::vector<std::string> Argumentos(const std::string& codigo, size_t abre)
{
    std::vector<std::string> r(1);
    int hondo = 0;
    for (size_t i = abre + 1; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (hondo == 0 && c == ')') break;
        if (hondo == 0 && c == ',') {
            r.emplace_back();
            continue;
        }
        hondo += (c == '(' || c == '[' || c == '{') ? 1 : (c == ')' || c == ']' || c == '}') ? -1 : 0;
        r.back() += c;
    }
    for (std::string& a : r)
        a = Recorta(a);
    return r;
}

// The arguments of the template whose angle bracket opens at `abre`, with
// their blanks taken out; `fin`, where it closes.
std::vector<std::string> ArgumentosPlantilla(const std::string& codigo, size_t abre, size_t* fin = nullptr)
{
    std::vector<std::string> r(1);
    int angulos = 0, parentesis = 0;
    size_t i = abre + 1;
    for (; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (c == '>' && angulos == 0 && parentesis == 0) break;
        if (c == ',' && angulos == 0 && parentesis == 0) {
            r.emplace_back();
            continue;
        }
        angulos += c == '<' ? 1 : c == '>' ? -1 : 0;
        parentesis += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (!std::isspace(static_cast<unsigned char>(c))) r.back() += c;
    }
    if (fin) *fin = i;
    return r;
}

// The findings of `codigo` (SoloCodigo's), by line. Words are found by
// plain search and only the short texts around them are matched: the whole
// tree is read on every run.
std::vector<Hallazgo> BusquedasPorNombre(const std::string& codigo)
{
    static const std::regex sinNombre(R"(^(QString\s*(\(\s*\)|\{\s*\})|Qt::.*)?$)");
    static const std::regex texto(R"(^(const)?((std::)?(w|u8|u16|u32)?string(_view)?|)"
                                  R"(Q(String|ByteArray|Latin1String|StringView|AnyStringView)|)"
                                  R"((char|wchar_t)(const)?\*(const)?)$)");
    static const std::regex invocable(R"(function(_ref)?<|\((\w+::)*\*\w*\)\()");
    // Types named for a callable in the same file: `using X = ...;`,
    // `typedef ... X;`, `typedef R (*X)(...);`.
    static const std::regex usingAlias(R"(^using\s+(\w+)\s*=([^;]*)$)");
    static const std::regex typedefAlias(R"(^typedef\b([^;]*?)(\w+)\s*$)");
    static const std::regex typedefPuntero(R"(^typedef\b[^;]*\(\s*(\w+\s*::\s*)*\*\s*(\w+)\s*\)\s*\()");

    std::set<std::pair<size_t, Forma>> posiciones;
    // Any name starting so: the read, its member pointer, its change signal.
    for (size_t p : Palabras(codigo, "objectName", false))
        posiciones.emplace(p, Forma::LeeNombre);
    for (const char* m : {"SIGNAL", "SLOT", "METHOD", "indexOfMethod", "indexOfSlot", "indexOfSignal"})
        for (size_t p : Palabras(codigo, m))
            if (Siguiente(codigo, p, m) == '(') posiciones.emplace(p, Forma::Llama);
    for (size_t p : Palabras(codigo, "connectSlotsByName"))
        posiciones.emplace(p, Forma::Llama);
    for (const char* f : {"findChild", "findChildren"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            if (Siguiente(codigo, p, f, &i) != '<') continue;
            // Past the template's arguments to the call's first argument.
            ArgumentosPlantilla(codigo, i, &i);
            i = codigo.find_first_not_of(" \t\n", i + 1);
            if (i == std::string::npos || codigo[i] != '(') continue;
            if (!std::regex_match(Argumentos(codigo, i)[0], sinNombre)) posiciones.emplace(p, Forma::Busca);
        }
    // The method given as a member function pointer or a lambda is typed;
    // anything else (a text, a name kept in a variable) is a name.
    for (size_t p : Palabras(codigo, "invokeMethod")) {
        size_t i;
        char c = Siguiente(codigo, p, "invokeMethod", &i);
        if (c == '<') {
            ArgumentosPlantilla(codigo, i, &i);
            i = codigo.find_first_not_of(" \t\n", i + 1);
            c = i == std::string::npos ? '\0' : codigo[i];
        }
        if (c != '(') continue;
        const auto args = Argumentos(codigo, i);
        if (args.size() >= 2 && args[1][0] != '&' && args[1][0] != '[') posiciones.emplace(p, Forma::Llama);
    }
    auto junta = [](const std::string& s) {
        std::string r;
        std::remove_copy_if(s.begin(), s.end(), std::back_inserter(r),
                            [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        return r;
    };
    auto sentencia = [&](size_t p) { return Recorta(codigo.substr(p, codigo.find(';', p) - p)); };
    std::set<std::string> invocables;
    std::smatch m;
    for (size_t p : Palabras(codigo, "using")) {
        const std::string s = sentencia(p);
        if (std::regex_match(s, m, usingAlias) && std::regex_search(junta(m[2]), invocable))
            invocables.insert(m[1]);
    }
    for (size_t p : Palabras(codigo, "typedef")) {
        const std::string s = sentencia(p);
        if (std::regex_search(s, m, typedefPuntero))
            invocables.insert(m[2]);
        else if (std::regex_match(s, m, typedefAlias) && std::regex_search(junta(m[1]), invocable))
            invocables.insert(m[2]);
    }
    for (const char* t : {"map", "unordered_map", "multimap", "unordered_multimap", "flat_map", "QMap",
                          "QHash", "QMultiMap", "QMultiHash", "pair"})
        for (size_t p : Palabras(codigo, t)) {
            size_t i;
            if (Siguiente(codigo, p, t, &i) != '<') continue;
            const auto args = ArgumentosPlantilla(codigo, i);
            if (args.size() < 2 || !std::regex_match(args[0], texto)) continue;
            bool manejadores = false;
            for (size_t k = 1; k < args.size() && !manejadores; ++k) {
                manejadores = std::regex_search(args[k], invocable);
                for (const std::string& a : invocables)
                    manejadores = manejadores || !Palabras(args[k], a).empty();
            }
            if (manejadores) posiciones.emplace(p, Forma::Tabla);
        }
    std::set<Hallazgo> r;
    for (const auto& [p, f] : posiciones)
        r.insert(
            {1 + static_cast<int>(std::count(codigo.begin(), codigo.begin() + static_cast<long>(p), '\n')),
             f});
    return {r.begin(), r.end()};
}

// The reads of a control's name that look nothing up, with why. A file
// listed without its code is a walk over every control of a window, which
// has nothing to reach them by but their names: the language's unit and the
// tool that writes the stock language file. Any other read, anywhere else or
// in any other line, is reported.
struct NombreLeido
{
    const char* archivo;
    const char* codigo; // the line, trimmed; null: the whole file
    const char* porque;
};
const NombreLeido kNombresLeidos[] = {
    {"shell/ui/Traduccion.cpp", nullptr,
     "the language unit (the language editor and every window's translation go through it): each "
     "caption is translated under its control's component name, the language file's key, and data "
     "labels and nested windows are told apart by their names' prefixes (lab..., Ovc..., Form..., Marco...)"},
    {"tools/IdiomaBase.cpp", nullptr,
     "writes the stock language file: lists every component name of every window"},
    {"platform/qt/RejillaTabla.cpp", "fija_->setObjectName(objectName() + QStringLiteral(\"Fija\"));",
     "names the view of the grid's frozen columns after the grid, so that each grid's has a name of its own"},
};

// The allowance that covers a read of the name in `linea` (SoloCodigo's) of
// `archivo`, else null.
const NombreLeido* Permitido(const std::string& archivo, const std::string& linea)
{
    const std::string recortada = Recorta(linea);
    for (const NombreLeido& n : kNombresLeidos)
        if (archivo == n.archivo && (!n.codigo || SoloCodigo(n.codigo) == recortada)) return &n;
    return nullptr;
}

TEST(Estructura, LaBusquedaPorNombreSeVe)
{
    using F = Forma;
    struct Caso
    {
        const char* texto;
        std::vector<Hallazgo> hallazgos;
    };
    const Caso casos[] = {
        {"auto* a = ventana.findChild<QAction*>(\"ActSalir\");", {{1, F::Busca}}},
        {"for (auto* w : marco->findChildren<QWidget*>(QString::fromLatin1(n)))", {{1, F::Busca}}},
        {"auto* b = findChild<QPushButton*>(nombre, Qt::FindDirectChildrenOnly);", {{1, F::Busca}}},
        {"if (w->objectName() == QLatin1String(\"BHorario1\"))", {{1, F::LeeNombre}}},
        {"if (QLatin1String(\"BHorario1\") != w->objectName())", {{1, F::LeeNombre}}},
        {"auto* d = w.findChild<std::map<int, int>*>(\n    \"x\");", {{1, F::Busca}}},
        // Every read of the name, however the text is compared, and wherever.
        {"if (w->objectName().compare(QLatin1String(\"BHorario1\")) == 0)", {{1, F::LeeNombre}}},
        {"const QString n = w->objectName();\nif (n == QLatin1String(\"BHorario1\"))", {{1, F::LeeNombre}}},
        {"if (w->objectName().toStdString() == \"BHorario1\")", {{1, F::LeeNombre}}},
        {"if (w->objectName().startsWith(QLatin1String(\"BHor\")))", {{1, F::LeeNombre}}},
        {"w->setObjectName(QStringLiteral(\"labHoras\"));\nif (a == b) Nombre(w->objectName());",
         {{2, F::LeeNombre}}},
        {"auto nombre = std::mem_fn(&QObject::objectName);", {{1, F::LeeNombre}}},
        {"connect(w, &QObject::objectNameChanged, this, [this] { Pinta(); });", {{1, F::LeeNombre}}},
        // Methods by their names.
        {"QMetaObject::invokeMethod(marco, \"RenumeraLineasMostradas\");", {{1, F::Llama}}},
        {"QMetaObject::invokeMethod(marco, \"Muestra\",\n    Qt::QueuedConnection, Q_ARG(int, 2));",
         {{1, F::Llama}}},
        {"QMetaObject::invokeMethod(marco, nombre.constData(), Qt::QueuedConnection);", {{1, F::Llama}}},
        {"connect(b, SIGNAL(clicked()),\n        this, SLOT(Pulsa()));", {{1, F::Llama}, {2, F::Llama}}},
        {"QMetaObject::connectSlotsByName(this);", {{1, F::Llama}}},
        {"const int i = metaObject()->indexOfMethod(\"Pulsa()\");", {{1, F::Llama}}},
        {"static const std::map<std::string, std::function<void(TMainForm&)>> ordenes = {", {{1, F::Tabla}}},
        {"std::unordered_map<QString, void (TMarcoDatos::*)(int, int)> ordenes;", {{1, F::Tabla}}},
        {"QHash<const char *, void (*)(int)> t;", {{1, F::Tabla}}},
        {"using Orden = std::function<void()>;\nstd::map<std::string, Orden> ordenes;", {{2, F::Tabla}}},
        {"typedef void (TMainForm::*Orden)();\nconst std::map<std::string_view, Orden> o;", {{2, F::Tabla}}},
        {"const std::pair<const char*, std::function<void()>> pasos[] = {", {{1, F::Tabla}}},
        // Typed calls, typed keys, and texts that are data.
        {"QMetaObject::invokeMethod(\n    marco, [marco] { marco->show(); }, Qt::QueuedConnection);", {}},
        {"QMetaObject::invokeMethod(marco, &TMarcoDatos::Muestra, Qt::QueuedConnection);", {}},
        {"connect(b, &QPushButton::clicked, this, &TFormAcerca::Pulsa);", {}},
        {"std::map<std::string, int> cuenta;", {}},
        {"static const std::map<std::string, std::pair<TipoInforme, const char*>> internas = {", {}},
        {"std::map<int, std::function<void()>> porNumero;", {}},
        {"static const std::pair<const char*, plat::Tabla TDataMod::*> tablas[] = {", {}},
        // By type, or every child: no name involved.
        {"auto* a = w->findChild<TFormAsistenteGenerar*>();", {}},
        {"for (auto* w : v->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))", {}},
        {"for (auto* h : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))", {}},
        {"w->setObjectName(QStringLiteral(\"labHoras\"));", {}},
        {"// findChild<QAction*>(\"ActSalir\") in a comment\nint x;", {}},
        // Named only in a block comment or a text.
        {"/* w->objectName() == n,\n   findChild<QToolButton*>(nombre) */ int x;", {}},
        {"const char* t = \"findChild<QAction*>(\\\"x\\\") objectName() == n\";", {}},
        {"const char* t = R\"(w->findChild<QAction*>(\"x\"))\";", {}},
        {"// QMetaObject::invokeMethod(w, \"Muestra\"); SLOT(Pulsa())\nint x;", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BusquedasPorNombre(SoloCodigo(c.texto)), c.hallazgos) << c.texto;
    // The allowances cover their own line or file, nothing else.
    EXPECT_TRUE(Permitido("shell/ui/Traduccion.cpp", "    const QString n = o->objectName();"));
    EXPECT_TRUE(Permitido("platform/qt/RejillaTabla.cpp",
                          SoloCodigo("    fija_->setObjectName(objectName() + QStringLiteral(\"Fija\"));")));
    EXPECT_FALSE(Permitido("platform/qt/RejillaTabla.cpp", "if (objectName() == QString()) return;"));
    EXPECT_FALSE(Permitido("shell/ui/EditorIdioma.cpp", "const QString n = o->objectName();"));
}

TEST(Estructura, NingunaVentanaBuscaControlesPorNombre)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const NombreLeido*> usados;
    for (const std::string& a : LeeArbol().archivos) {
        const std::string carpeta = a.substr(0, a.find('/'));
        if (carpeta == "tests" || carpeta == "bench" || carpeta == "fuzz") continue;
        std::ifstream f(raiz / a);
        const std::string codigo =
            SoloCodigo(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
        std::vector<std::string> lineas(1);
        for (char c : codigo) {
            if (c == '\n')
                lineas.emplace_back();
            else
                lineas.back() += c;
        }
        for (const Hallazgo& h : BusquedasPorNombre(codigo)) {
            const NombreLeido* permitido = h.forma == Forma::LeeNombre
                                               ? Permitido(a, lineas[static_cast<size_t>(h.linea - 1)])
                                               : nullptr;
            if (permitido)
                usados.insert(permitido);
            else
                ADD_FAILURE() << a << ":" << h.linea << " " << Explica(h.forma);
        }
    }
    // An allowance whose read is gone would cover the next one unseen.
    for (const NombreLeido& n : kNombresLeidos)
        EXPECT_TRUE(usados.count(&n)) << n.archivo << (n.codigo ? std::string(": ") + n.codigo : "")
                                      << " is allowed to read a control's name but no longer does";
}

// ---- Table files, the engine's globals, the windows' members ----
//
// What the code declares and calls, read as the compiler reads it
// (SoloCodigo): a table's file is opened by the platform only, which holds
// its lock, follows the record of a batch written in place and bounds the
// read; the engine keeps its working state in the objects that own the work
// (the run, the school, the organiser's state), never in a global that a
// second school, run or test would share; a window keeps its controls and
// state to itself and hands out what others need through typed operations.
// Each rule names the file and line that breaks it; its allowances are
// listed with why, and one that covers nothing any more fails too.

// A finding of these rules: the line, and what is found there.
struct Encontrado
{
    int linea;
    std::string que;
    auto operator<=>(const Encontrado&) const = default;
};

// A piece of code planted for a rule, and the lines the rule must name in it.
struct Plantado
{
    const char* texto;
    std::vector<int> lineas;
};

// What `halla` names in each planted piece (the lines of its findings), against what it must.
template <size_t N, class Halla> void CompruebaPlantados(const Plantado (&casos)[N], Halla&& halla)
{
    for (const Plantado& c : casos) {
        std::vector<int> lineas;
        for (const auto& h : halla(c.texto))
            lineas.push_back(h.linea);
        EXPECT_EQ(lineas, c.lineas) << c.texto;
    }
}

// `halla` given a planted piece as SoloCodigo reads it: its code and its
// string literals.
template <class Halla> auto ConTextos(Halla halla)
{
    return [halla](const char* texto) {
        std::vector<std::string> textos;
        const std::string codigo = SoloCodigo(texto, &textos);
        return halla(codigo, textos);
    };
}

int LineaDe(const std::string& codigo, size_t p)
{
    return 1 + static_cast<int>(std::count(codigo.begin(), codigo.begin() + static_cast<long>(p), '\n'));
}

// The lines of `codigo`, the first at [0].
std::vector<std::string> Lineas(const std::string& codigo)
{
    std::vector<std::string> r(1);
    for (char c : codigo) {
        if (c == '\n')
            r.emplace_back();
        else
            r.back() += c;
    }
    return r;
}

std::string TextoDe(const fs::path& archivo)
{
    std::ifstream f(archivo);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The program's own code: every folder but the harnesses that drive and
// inspect it from outside (tests, benchmarks, fuzz targets).
bool DelProducto(const std::string& archivo)
{
    const std::string carpeta = archivo.substr(0, archivo.find('/'));
    return CarpetaDe(archivo) && carpeta != "tests" && carpeta != "bench" && carpeta != "fuzz";
}

// An allowance: a file and what in it (a line's code, trimmed, or a
// declaration as DeclaracionesDe gives it; null: the whole file), with why.
struct Permiso
{
    const char* archivo;
    const char* que;
    const char* porque;
};

// The allowance among `permisos` that covers `que` in `archivo`, else null.
template <size_t N>
const Permiso* Cubre(const Permiso (&permisos)[N], const std::string& archivo, const std::string& que)
{
    for (const Permiso& p : permisos)
        if (archivo == p.archivo && (!p.que || que == p.que)) return &p;
    return nullptr;
}

// The allowance among `permisos` that covers `que` in `archivo` and is not
// used yet, now used (`usados`), else null: an allowance of a line covers
// that one line, so a second copy of it anywhere in the file is found as
// any other would be (one allowed twice is listed twice, each with why); one
// of a whole file covers all of it.
const Permiso* Toma(std::span<const Permiso> permisos, const std::string& archivo, const std::string& que,
                    std::set<const Permiso*>& usados)
{
    for (const Permiso& p : permisos)
        if (archivo == p.archivo && (!p.que || (que == p.que && !usados.count(&p)))) {
            usados.insert(&p);
            return &p;
        }
    return nullptr;
}

template <size_t N>
void SinPermisosSobrantes(const Permiso (&permisos)[N], const std::set<const Permiso*>& usados,
                          const char* regla)
{
    for (const Permiso& p : permisos)
        EXPECT_TRUE(usados.count(&p)) << p.archivo << (p.que ? std::string(": ") + p.que : "")
                                      << " is allowed " << regla << " but no longer does";
}

// -- Table files --
//
// A table's file read outside the table layer escapes its lock (a batch
// being written is read half-done, or undone), the record of a batch
// written in place and the bounded read. Nothing in a call tells a table's
// name from another's, so outside the platform every open of a file's bytes
// by the system, the standard library or Qt counts as one: `open`,
// `openat`, `creat`, `fopen`, `freopen`, the file streams and buffers, a
// `QFile`, `QSaveFile` or `QTemporaryFile`, and the byte copies
// (`std::filesystem::copy_file` and `copy`, `QFile::copy`). Two opens reach
// no table and do not count: a folder's (`O_DIRECTORY`, which fails on
// anything else) and a new file's (`O_CREAT` with `O_EXCL`, which fails on
// any file already there). The platform's own plain reads and byte copy
// (`LeeArchivo`, `LeeArchivoAcotado`) count when a table's name is written
// in the call (a text ending in .dbf, .dbt or .mdx), the byte copy
// (`CopiarArchivo`) always, since the product copies no other file: a
// table is read and copied through the table layer (plat::Tabla, CopiaDbf,
// CopiaEmpaquetadaDbf). A folder's or a new file's open, a path's name
// converted (QFile::decodeName) and a buffer in memory (QBuffer::open) are
// no table's.

// The character before `p` that is not blank, or '\0'.
char Anterior(const std::string& codigo, size_t p, size_t* donde = nullptr)
{
    const size_t i = p == 0 ? std::string::npos : codigo.find_last_not_of(" \t\n", p - 1);
    if (donde) *donde = i;
    return i == std::string::npos ? '\0' : codigo[i];
}

// The aliases of std::filesystem among `codigos`, on top of `nombres`: every
// `namespace x = std::filesystem;`, and every alias of one already known
// (`namespace y = x;`, `namespace z = plat::fs;`), to the last.
std::set<std::string> AliasDeFilesystem(const std::vector<std::string>& codigos,
                                        std::set<std::string> nombres)
{
    static const std::regex alias(R"(^namespace\s+(\w+)\s*=\s*((::\s*)?\w+\s*::\s*)*(\w+)\s*;)");
    // Each alias's statement, matched alone: the whole tree is read.
    std::vector<std::pair<std::string, std::string>> pares; // alias, the last name it stands for
    for (const std::string& codigo : codigos)
        for (size_t p : Palabras(codigo, "namespace")) {
            const size_t fin = codigo.find_first_of(";{", p);
            std::smatch m;
            const std::string s = codigo.substr(p, fin == std::string::npos ? fin : fin - p + 1);
            if (s.find('=') != std::string::npos && std::regex_match(s, m, alias))
                pares.emplace_back(m[1], m[4]);
        }
    for (size_t antes = 0; antes != nombres.size();) {
        antes = nombres.size();
        for (const auto& [nuevo, de] : pares)
            if (nombres.count(de)) nombres.insert(nuevo);
    }
    return nombres;
}

// The aliases the tree's files declare: one declared in a header reaches
// every file that includes it, however far.
const std::set<std::string>& AliasDelArbol()
{
    static const std::set<std::string> alias = [] {
        std::vector<std::string> codigos;
        for (const std::string& a : LeeArbol().archivos)
            codigos.push_back(SoloCodigo(TextoDe(fs::path(TV_SOURCE_DIR) / a)));
        return AliasDeFilesystem(codigos, {"filesystem", "fs"});
    }();
    return alias;
}

// The names `codigo` gives std::filesystem: its own, the tree's aliases and
// every alias it declares (`namespace stdfs = std::filesystem;`).
std::set<std::string> NombresDeFilesystem(const std::string& codigo)
{
    return AliasDeFilesystem({codigo}, AliasDelArbol());
}

// What qualifies the name at `p`: "." for a member's (`x.open`, `x->open`),
// the namespace or class before `::` (`QIODevice::open`, `std::copy`), "::"
// for the global one, "" for none. A keyword before `::` (`return ::open`)
// qualifies nothing: the name is the global one.
std::string Calificador(const std::string& codigo, size_t p)
{
    size_t i;
    const char c = Anterior(codigo, p, &i);
    if (c == '.' || (c == '>' && i > 0 && codigo[i - 1] == '-')) return ".";
    if (c != ':' || i == 0 || codigo[i - 1] != ':') return "";
    size_t fin;
    Anterior(codigo, i - 1, &fin);
    if (fin == std::string::npos || !DePalabra(codigo[fin])) return "::";
    size_t ini = fin;
    while (ini > 0 && DePalabra(codigo[ini - 1]))
        --ini;
    const std::string calificador = codigo.substr(ini, fin - ini + 1);
    static const std::set<std::string> claves{"return", "co_return", "co_yield", "throw", "else",  "do",
                                              "case",   "new",       "delete",   "and",   "or",    "not",
                                              "sizeof", "co_await",  "typeid",   "auto",  "const", "static"};
    return claves.count(calificador) ? "::" : calificador;
}

// Whether the name at `p` is a member's or another class's or namespace's
// than the global one, std's or std::filesystem's (any of `sistema`'s names).
bool NombreAjeno(const std::string& codigo, size_t p,
                 const std::set<std::string>& sistema = {"filesystem", "fs"})
{
    const std::string c = Calificador(codigo, p);
    return c == "." || (!c.empty() && c != "::" && c != "std" && !sistema.count(c));
}

// For a member call at `p` (`x.rename(`, `QDir(d).remove(`), the Qt class
// of files or folders its object is ("QDir", "QFile", ...), else "": a
// temporary made there (`QDir(d)`, `QFile{n}`, `QDir::current()`) or a
// variable `codigo` declares of that class.
std::string ObjetoDeArchivoQt(const std::string& codigo, size_t p)
{
    static const std::set<std::string> clases{"QDir", "QFile", "QSaveFile", "QTemporaryFile"};
    size_t i;
    const char c = Anterior(codigo, p, &i);
    if (c == '>' && i > 0 && codigo[i - 1] == '-')
        --i;
    else if (c != '.')
        return "";
    size_t fin;
    char x = Anterior(codigo, i, &fin);
    if (x == ')' || x == '}') {
        const char abre = x == ')' ? '(' : '{';
        int hondo = 0;
        for (; fin != std::string::npos; --fin) {
            hondo += codigo[fin] == x ? 1 : codigo[fin] == abre ? -1 : 0;
            if (hondo == 0) break;
            if (fin == 0) return "";
        }
        x = Anterior(codigo, fin, &fin);
    }
    if (fin == std::string::npos || !DePalabra(x)) return "";
    size_t ini = fin;
    while (ini > 0 && DePalabra(codigo[ini - 1]))
        --ini;
    const std::string palabra = codigo.substr(ini, fin - ini + 1);
    if (clases.count(palabra)) return palabra;
    const std::string c2 = Calificador(codigo, ini);
    static const std::set<std::string> hechas{"current", "home", "root", "temp"};
    if (clases.count(c2) && hechas.count(palabra)) return c2; // QDir::current()
    for (const std::string& k : clases)
        if (std::regex_search(codigo, std::regex("\\b" + k + "\\s*[*&]?\\s*" + palabra + "\\b"))) return k;
    return "";
}

// Whether the line holding `p` is the preprocessor's (`#include <QFile>`).
bool EnLineaDelPreprocesador(const std::string& codigo, size_t p)
{
    const size_t inicio = p == 0 ? 0 : codigo.rfind('\n', p - 1) + 1;
    const size_t i = codigo.find_first_not_of(" \t", inicio);
    return i != std::string::npos && codigo[i] == '#';
}

// Whether the statement from `p` on (to its ';', or to the bracket that
// closes around it) writes out a table's name: a text ending in .dbf, .dbt
// or .mdx, the k-th "" of `codigo` being textos[k].
bool EsNombreTabla(const std::string& texto)
{
    static const std::regex tabla(R"(\.(dbf|dbt|mdx)$)", std::regex::icase);
    return std::regex_search(texto, tabla);
}

bool NombraTabla(const std::string& codigo, const std::vector<std::string>& textos, size_t p)
{
    size_t comillas =
        static_cast<size_t>(std::count(codigo.begin(), codigo.begin() + static_cast<long>(p), '"'));
    int hondo = 0;
    for (size_t j = p; j < codigo.size(); ++j) {
        const char c = codigo[j];
        if (c == '(' || c == '[' || c == '{') {
            ++hondo;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--hondo < 0) break;
        } else if (c == ';' && hondo == 0) {
            break;
        } else if (c == '"') {
            if (comillas % 2 == 0 && comillas / 2 < textos.size() && EsNombreTabla(textos[comillas / 2]))
                return true;
            ++comillas;
        }
    }
    return false;
}

// The opens of a file's bytes in `codigo` (SoloCodigo's, whose string
// literals are `textos`); `soloTablas`: only those whose statement writes out
// a table's name (the harnesses', which open every other file freely).
std::vector<Encontrado> AperturasDeArchivo(const std::string& codigo, const std::vector<std::string>& textos,
                                           bool soloTablas = false)
{
    std::set<Encontrado> r;
    const std::set<std::string> sistema = NombresDeFilesystem(codigo);
    auto anota = [&](size_t p, const std::string& que) {
        if (!EnLineaDelPreprocesador(codigo, p) && (!soloTablas || NombraTabla(codigo, textos, p)))
            r.insert({LineaDe(codigo, p), que});
    };
    for (const char* f : {"open", "open64", "openat", "openat64", "creat", "creat64", "fopen", "fopen64",
                          "freopen", "freopen64"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            if (Siguiente(codigo, p, f, &i) != '(' || NombreAjeno(codigo, p, sistema)) continue;
            std::string argumentos;
            for (const std::string& a : Argumentos(codigo, i))
                argumentos += a + ",";
            const auto tiene = [&](const char* o) { return !Palabras(argumentos, o).empty(); };
            if (tiene("O_DIRECTORY") || (tiene("O_CREAT") && tiene("O_EXCL"))) continue;
            anota(p, std::string("opens a file with ") + f + "()");
        }
    for (const char* s :
         {"ifstream", "ofstream", "fstream", "wifstream", "wofstream", "wfstream", "basic_ifstream",
          "basic_ofstream", "basic_fstream", "filebuf", "wfilebuf", "basic_filebuf"})
        for (size_t p : Palabras(codigo, s))
            if (!NombreAjeno(codigo, p)) anota(p, std::string("opens a file with std::") + s);
    for (size_t p : Palabras(codigo, "copy_file"))
        if (Siguiente(codigo, p, "copy_file") == '(' && !NombreAjeno(codigo, p, sistema))
            anota(p, "copies a file with std::filesystem::copy_file");
    for (size_t p : Palabras(codigo, "copy")) {
        if (Siguiente(codigo, p, "copy") != '(') continue;
        // std::filesystem's under any of its names, or unqualified (found by
        // its arguments, paths, or by a using-directive); std::copy and
        // std::ranges::copy are no file's.
        const std::string c = Calificador(codigo, p);
        if (c.empty() || sistema.count(c)) anota(p, "copies a file with std::filesystem::copy");
    }
    for (const char* q : {"QFile", "QSaveFile", "QTemporaryFile"})
        for (size_t p : Palabras(codigo, q)) {
            size_t i;
            if (NombreAjeno(codigo, p)) continue;
            if (Siguiente(codigo, p, q, &i) == ':' && codigo.compare(i, 2, "::") == 0) {
                // Its static functions name or test a path; its copy reads one.
                const size_t n = codigo.find_first_not_of(" \t\n", i + 2);
                if (n != std::string::npos && codigo.compare(n, 4, "copy") == 0 &&
                    (n + 4 == codigo.size() || !DePalabra(codigo[n + 4])))
                    anota(p, std::string("copies a file with ") + q + "::copy");
                continue;
            }
            anota(p, std::string("opens a file with ") + q);
        }
    // The platform's plain reads given a table's name: the texts between the
    // call's parentheses, the k-th "" of the code being textos[k].
    for (const char* f : {"LeeArchivo", "LeeArchivoAcotado", "CopiarArchivo"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            size_t antes;
            const char a = Anterior(codigo, p, &antes);
            if (Siguiente(codigo, p, f, &i) != '(' || a == '.' || (a == '>' && codigo[antes - 1] == '-'))
                continue;
            // The product copies no file but a table's (templates, a course's
            // tables, the exchange folder's): whatever the name, held in a
            // variable or not, its byte copy is a table's.
            if (!soloTablas && std::string_view(f) == "CopiarArchivo") {
                anota(p, "copies a file's bytes with CopiarArchivo");
                continue;
            }
            size_t comillas =
                static_cast<size_t>(std::count(codigo.begin(), codigo.begin() + static_cast<long>(i), '"'));
            int hondo = 0;
            for (size_t j = i; j < codigo.size(); ++j) {
                const char c = codigo[j];
                hondo += c == '(' ? 1 : c == ')' ? -1 : 0;
                if (hondo == 0) break;
                if (c != '"') continue;
                if (comillas % 2 == 0 && comillas / 2 < textos.size() && EsNombreTabla(textos[comillas / 2]))
                    anota(p, std::string("reads a table's file as a plain file with ") + f);
                ++comillas;
            }
        }
    return {r.begin(), r.end()};
}

// The opens of a file outside the platform that stay, with why.
const Permiso kArchivosAbiertos[] = {
    {"tools/IdiomaBase.cpp", "std::ifstream f(a, std::ios::binary);",
     "the tool that writes the stock language file reads the tree's own sources for their texts, no table"},
    {"tools/plantillas-base.cpp", "std::ifstream f(t, std::ios::binary);",
     "the tool that writes the stock templates reads their texts (resources/plantillas/*.txt); it writes the "
     "tables through the table layer"},
};

TEST(Estructura, LaAperturaDeArchivosSeVe)
{
    const Plantado casos[] = {
        {"const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);", {1}},
        {"int fd = open(p, O_RDWR);\nstd::FILE* f = std::fopen(p, \"rb\");", {1, 2}},
        {"int fd = ::openat(dir,\n    n.c_str(), O_RDONLY | O_NOFOLLOW);", {1}},
        {"if (std::ifstream f{ruta / \"NomAsg.dbf\"}; f)", {1}},
        {"std::ofstream(raiz / archivo) << texto;", {1}},
        {"std::unique_ptr<std::fstream> f;\nstd::basic_filebuf<char> b;", {1, 2}},
        {"using std::ifstream;\nifstream f(ruta);", {1, 2}},
        {"QFile f(QString::fromStdString(ruta));\nf.open(QIODevice::ReadOnly);", {1}},
        {"auto* f = new QSaveFile(nombre, this);", {1}},
        {"QFile::copy(origen, destino);", {1}},
        {"fs::copy_file(origen, destino, ec);\nstd::filesystem::copy(a, b);\nfs::copy(a, b, ec);", {1, 2, 3}},
        {"plat::LeeArchivo(carpeta / \"PROF.DBF\", datos);", {1}},
        {"if (!plat::CopiarArchivo(destino.string(),\n      (dir / \"asig.dbt\").string()))", {1}},
        {"plat::LeeArchivoAcotado(dir / R\"(tipos.mdx)\", d, 100);", {1}},
        // A byte copy whatever the name, held in a variable or not.
        {"plat::CopiarArchivo(d, o);\nconst char* t = \"NomAsg.dbf\";", {1}},
        // The global open after a keyword.
        {"int Abre(const char* p)\n{\n    return ::open(p, O_RDONLY);\n}", {3}},
        {"return ::fopen(p, \"rb\");\nthrow ::open(x, 0);", {1, 2}},
        // std::filesystem under another name, or its copy found by its arguments.
        {"namespace stdfs = std::filesystem;\nstdfs::copy(a, b);\nstdfs::copy_file(a, b);", {2, 3}},
        {"using namespace std::filesystem;\ncopy(origen, destino);\ncopy_file(a, b);", {2, 3}},
        // Opens that reach no table.
        {"fd_ = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);", {}},
        {"fd = ::open(r.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);", {}},
        // Not a file's open at all.
        {"QBuffer b(&bytes);\nb.open(QIODevice::WriteOnly);", {}},
        {"if (!dialogo->open()) return;\nbool TDialogo::open() { return true; }", {}},
        {"const QString n = QFile::decodeName(bytes);\nQFile::encodeName(t);", {}},
        {"#include <QFile>\n#include <fstream>\nint x;", {}},
        {"std::copy(a.begin(), a.end(), b);\nstd::ranges::copy(v, w);", {}},
        {"plat::LeeArchivo(ruta, datos);\nplat::LeeArchivo(carpeta / \"VELMORA.CFG\", d);", {}},
        {"namespace stdfs = std::filesystem;\nstdfs::exists(p);\nobj.copy(x);\nQString::copy(y);", {}},
        {"// std::ifstream f(\"x.dbf\");\nconst char* t = \"::open(x)\";", {}},
        {"Abre(ruta); Reopen(x); fopenx(y);", {}},
    };
    CompruebaPlantados(casos,
                       ConTextos([](const std::string& codigo, const std::vector<std::string>& textos) {
                           return AperturasDeArchivo(codigo, textos);
                       }));
    // The allowances cover their own line, nothing else.
    EXPECT_TRUE(Cubre(kArchivosAbiertos, "tools/IdiomaBase.cpp", "std::ifstream f(a, std::ios::binary);"));
    EXPECT_FALSE(Cubre(kArchivosAbiertos, "tools/IdiomaBase.cpp", "std::ifstream g(a);"));
    EXPECT_FALSE(Cubre(kArchivosAbiertos, "shell/Fusion.cpp", "std::ifstream f(a, std::ios::binary);"));
    // Each once: a second copy of the line is found as any other.
    std::set<const Permiso*> usados;
    EXPECT_TRUE(
        Toma(kArchivosAbiertos, "tools/IdiomaBase.cpp", "std::ifstream f(a, std::ios::binary);", usados));
    EXPECT_FALSE(
        Toma(kArchivosAbiertos, "tools/IdiomaBase.cpp", "std::ifstream f(a, std::ios::binary);", usados));
    const Permiso dos[] = {
        {"a.cpp", "x();", "one"}, {"a.cpp", "x();", "the other"}, {"b.cpp", nullptr, "all"}};
    usados.clear();
    EXPECT_TRUE(Toma(dos, "a.cpp", "x();", usados));
    EXPECT_TRUE(Toma(dos, "a.cpp", "x();", usados));
    EXPECT_FALSE(Toma(dos, "a.cpp", "x();", usados));
    EXPECT_TRUE(Toma(dos, "b.cpp", "x();", usados));
    EXPECT_TRUE(Toma(dos, "b.cpp", "x();", usados));
}

TEST(Estructura, SoloLaPlataformaAbreLosArchivosDeLasTablas)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const Permiso*> usados;
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a) || a.compare(0, 9, "platform/") == 0) continue;
        ++leidos;
        std::vector<std::string> textos;
        const std::string codigo = SoloCodigo(TextoDe(raiz / a), &textos);
        const std::vector<std::string> lineas = Lineas(codigo);
        for (const Encontrado& e : AperturasDeArchivo(codigo, textos)) {
            const std::string linea = Recorta(lineas[static_cast<size_t>(e.linea - 1)]);
            if (!Toma(kArchivosAbiertos, a, linea, usados))
                ADD_FAILURE() << a << ":" << e.linea << " " << e.que
                              << ", outside the platform: a table's file is opened through the table layer "
                                 "(plat::Tabla, CopiaDbf), any other file through platform/Archivos.h";
        }
    }
    EXPECT_GT(leidos, 100u) << "the product's files were not read";
    SinPermisosSobrantes(kArchivosAbiertos, usados, "to open a file");
}

// -- Table writes --
//
// Every write of a table goes through one door of the table layer
// (the folder platform/tablas), which holds the table's lock for
// the write and follows no link: a row, a batch, a whole new file renamed
// over the old, a copy. Outside the platform the opens and copies above are
// already refused; a rename is no open, and moves a file over whatever is at
// the name, a table among them: the product renames nothing outside the
// platform (the table layer renames tables, platform/Archivos.h other files
// through its atomic write). The platform's plain writes (`EscribeArchivo`,
// `EscribeArchivoAtomico`, `EscribeEnArchivo`) given a table's name written
// out are a table's write outside its lock, anywhere but the table layer, and
// so are Qt's writers given one (an image's or a painter's `save`,
// QSettings, QImageWriter, QPdfWriter, QTextDocumentWriter); so is, in the
// platform's other files, an open given one, and every rename or link there
// is listed with what it moves.

bool DeLaCapaDeTablas(const std::string& archivo)
{
    static const std::regex capa(R"(^platform/tablas/[^/]+\.(h|cpp)$)");
    return std::regex_match(archivo, capa);
}

// The renames and the platform's plain writes in `codigo` (SoloCodigo's, whose
// string literals are `textos`); `soloTablas`: renames too only when their
// statement writes out a table's name.
std::vector<Encontrado> EscriturasDeArchivo(const std::string& codigo, const std::vector<std::string>& textos,
                                            bool soloTablas = false)
{
    std::set<Encontrado> r;
    const std::set<std::string> sistema = NombresDeFilesystem(codigo);
    // A hard link puts a file at a name as a rename does (after an unlink,
    // over a table).
    for (const char* f : {"rename", "renameat", "renameat2", "link", "linkat"})
        for (size_t p : Palabras(codigo, f)) {
            const std::string c = Calificador(codigo, p);
            if (Siguiente(codigo, p, f) != '(' || EnLineaDelPreprocesador(codigo, p)) continue;
            // A member's rename is a file's when its object is a QDir or a QFile.
            const std::string objeto = c == "." ? ObjetoDeArchivoQt(codigo, p) : "";
            if (c == "." && objeto.empty()) continue;
            if (c != "." && !c.empty() && c != "::" && c != "std" && c != "QFile" && c != "QDir" &&
                !sistema.count(c))
                continue;
            const std::string quien = !objeto.empty() ? objeto + "::" : c.size() > 2 ? c + "::" : "";
            if (!soloTablas || NombraTabla(codigo, textos, p))
                r.insert({LineaDe(codigo, p), std::string("renames a file with ") + quien + f + "()"});
        }
    for (const char* q :
         {"save", "QSettings", "QImageWriter", "QPdfWriter", "QTextDocumentWriter", "setOutputFileName"})
        for (size_t p : Palabras(codigo, q))
            if (!EnLineaDelPreprocesador(codigo, p) && NombraTabla(codigo, textos, p))
                r.insert({LineaDe(codigo, p), std::string("writes a table's file with Qt's ") + q});
    for (const char* f : {"EscribeArchivo", "EscribeArchivoAtomico", "EscribeEnArchivo"})
        for (size_t p : Palabras(codigo, f)) {
            const std::string c = Calificador(codigo, p);
            if (Siguiente(codigo, p, f) != '(' || (c != "" && c != "::" && c != "plat")) continue;
            if (NombraTabla(codigo, textos, p))
                r.insert(
                    {LineaDe(codigo, p), std::string("writes a table's file as a plain file with ") + f});
        }
    return {r.begin(), r.end()};
}

TEST(Estructura, LaEscrituraDeTablasSeVe)
{
    const Plantado producto[] = {
        {"fs::rename(temporal, destino, ec);", {1}},
        {"if (::rename(a.c_str(), b.c_str()) != 0)\n    return false;", {1}},
        {"::renameat(fd, n.c_str(), fd, m.c_str());\nstd::filesystem::rename(a, b);", {1, 2}},
        {"namespace stdfs = std::filesystem;\nstdfs::rename(a, b);\nQFile::rename(x, y);", {2, 3}},
        {"plat::EscribeArchivoAtomico(dir / \"Asig.dbf\", bytes);", {1}},
        // A folder's or a file's object renames too, made there or declared.
        {"QDir(d).rename(a, b);\nQDir{d}.rename(a, b);\nQDir::current().rename(a, b);", {1, 2, 3}},
        {"QDir carpeta(d);\nQFile f(n);\ncarpeta.rename(a, b);\nf.rename(b);\nQFile* g = &f;\ng->rename(c);",
         {3, 4, 6}},
        // std::filesystem under an alias of an alias; the hard links that put a file at a name.
        {"namespace a = std::filesystem;\nnamespace b = a;\nb::rename(x, y);", {3}},
        {"::unlink(t.c_str());\n::link(n.c_str(), t.c_str());\n::linkat(d, n, d, t, 0);", {2, 3}},
        // Qt's writers aimed at a table's name.
        {"imagen.save(carpeta + QStringLiteral(\"/PROF.DBF\"), \"PNG\");\n"
         "QSettings s(dir + QLatin1String(\"/asig.dbt\"), QSettings::IniFormat);",
         {1, 2}},
        {"QImageWriter w(QString::fromStdString((d / \"x.dbf\").string()));\nQPdfWriter p(n + "
         "\"/Aula.DBF\");",
         {1, 2}},
        {"if (!EscribeArchivo(\n        carpeta / \"TIPOS.DBT\", d))", {1}},
        {"EscribeEnArchivo(ruta / \"x.mdx\", fd, datos, 0);", {1}},
        // Not a table's write, or no rename.
        {"plat::EscribeArchivoAtomico(dir / \"VELMORA.CFG\", t);\nplat::EscribeArchivoAtomico(p, d);", {}},
        {"f.rename(x);\nt.RenombraTabla(\"AsigTemp\");\nstd::string rename;", {}},
        {"QString n(d);\nn.rename(x);\nQDir::cleanPath(a).rename(b);\nQDirIterator it(d);\nit.rename(z);",
         {}},
        {"QDir(d).exists(n);\nenlace.link(x);\nnamespace c = std::chrono;\nc::rename(x);", {}},
        {"img.save(&b, \"PNG\");\np.save();\nQSettings s(QStringLiteral(\"x.ini\"), QSettings::IniFormat);",
         {}},
        {"// fs::rename(a, b);\nconst char* t = \"::rename(x.dbf)\";", {}},
    };
    CompruebaPlantados(producto,
                       ConTextos([](const std::string& codigo, const std::vector<std::string>& textos) {
                           return EscriturasDeArchivo(codigo, textos);
                       }));
    // In the platform, outside the table layer: a table's name written out.
    const Plantado plataforma[] = {
        {"fs::rename(dir / \"Asig.dbf\", destino);", {1}},
        {"::renameat(fd, n.c_str(), fd, m.c_str());\nfs::rename(a, b, ec);", {}},
        {"img.save(QStringLiteral(\"/d/Prof.dbf\"));", {1}},
    };
    CompruebaPlantados(plataforma,
                       ConTextos([](const std::string& codigo, const std::vector<std::string>& textos) {
                           return EscriturasDeArchivo(codigo, textos, true);
                       }));
    // An alias declared in one file (a header) names std::filesystem in every
    // other, and so does an alias of it.
    const std::set<std::string> alias = AliasDeFilesystem(
        {"namespace rfs = std::filesystem;", "namespace otro = ::plat::rfs;\nnamespace q = Qt;"},
        {"filesystem", "fs"});
    EXPECT_EQ(alias, (std::set<std::string>{"filesystem", "fs", "otro", "rfs"}));
    EXPECT_TRUE(NombresDeFilesystem("int x;").count("fs"));
    EXPECT_TRUE(DeLaCapaDeTablas("platform/tablas/DbfArchivo.cpp"));
    EXPECT_TRUE(DeLaCapaDeTablas("platform/tablas/LoteEnSitio.h"));
    EXPECT_FALSE(DeLaCapaDeTablas("platform/Archivos.cpp"));
    EXPECT_FALSE(DeLaCapaDeTablas("platform/tablas/sub/Tabla.cpp"));
    EXPECT_FALSE(DeLaCapaDeTablas("shell/Tabla.cpp"));
}

// The renames and links in the platform outside the table layer, each with
// what it moves: a name held in a variable may be a table's as well.
const Permiso kRenombradosPermitidos[] = {
    {"platform/Archivos.cpp", "if (err == 0 && ::rename(temporal_.c_str(), real_.c_str()) != 0) err = errno;",
     "the write aside's last step: a plain file written whole, renamed over its name"},
};

TEST(Estructura, SoloLaCapaDeTablasEscribeLasTablas)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const Permiso*> usados;
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a) || DeLaCapaDeTablas(a)) continue;
        ++leidos;
        const bool plataforma = a.compare(0, 9, "platform/") == 0;
        std::vector<std::string> textos;
        const std::string codigo = SoloCodigo(TextoDe(raiz / a), &textos);
        std::vector<Encontrado> halladas = EscriturasDeArchivo(codigo, textos);
        // The platform's opens are its own, but for a table's.
        if (plataforma)
            for (const Encontrado& e : AperturasDeArchivo(codigo, textos, true))
                halladas.push_back(e);
        const std::vector<std::string> lineas = Lineas(codigo);
        for (const Encontrado& e : halladas) {
            if (!Toma(kRenombradosPermitidos, a, Recorta(lineas[static_cast<size_t>(e.linea - 1)]), usados))
                ADD_FAILURE() << a << ":" << e.linea << " " << e.que
                              << ": a table is written through the one door of the table layer (plat::Tabla, "
                                 "ArchivoDbf, CopiaDbf), any other file through platform/Archivos.h";
        }
    }
    EXPECT_GT(leidos, 100u) << "the product's files were not read";
    SinPermisosSobrantes(kRenombradosPermitidos, usados, "to rename a file");
}

// -- Table removals --
//
// A removal of a table's file is a write of the table, as a rename is: it
// goes through the table layer's door (plat::BorraArchivosDeTabla,
// platform/tablas/CopiaTabla.h) under the table's lock, which a table another
// program keeps stops, never under it. Nothing in a call tells a table's
// name from another's, so outside the platform every removal by the system,
// the standard library or Qt counts: `remove`, `unlink`, `unlinkat`,
// `std::filesystem::remove` and `remove_all`, `QFile::remove`, `QDir::remove`
// and `removeRecursively` (`std::remove` given a range is the algorithm, no
// file's); so does the platform's plain removal (`BorraArchivo`) given a
// table's name written out. In the platform's other files outside the table
// layer every removal is listed below with what it removes, since a name
// held in a variable may be a table's as well. A folder removed only while
// empty (plat::BorraCarpetaVacia) holds no table.

std::vector<Encontrado> BorradosDeArchivo(const std::string& codigo, const std::vector<std::string>& textos,
                                          bool soloTablas = false)
{
    std::set<Encontrado> r;
    const std::set<std::string> sistema = NombresDeFilesystem(codigo);
    const auto anota = [&](size_t p, const std::string& que) {
        if (!EnLineaDelPreprocesador(codigo, p) && (!soloTablas || NombraTabla(codigo, textos, p)))
            r.insert({LineaDe(codigo, p), que});
    };
    for (const char* f : {"remove", "remove_all", "unlink", "unlinkat", "removeRecursively"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            const std::string c = Calificador(codigo, p);
            if (Siguiente(codigo, p, f, &i) != '(') continue;
            // Only a folder's object removes what it holds by that name.
            const bool deCarpeta = std::string_view(f) == "removeRecursively";
            // A member's removal is a file's when its object is a QDir or a QFile.
            const std::string objeto = c == "." && !deCarpeta ? ObjetoDeArchivoQt(codigo, p) : "";
            if (!deCarpeta && objeto.empty() &&
                (c == "." ||
                 (!c.empty() && c != "::" && c != "std" && c != "QFile" && c != "QDir" && !sistema.count(c))))
                continue;
            if (std::string_view(f) == "remove" && objeto.empty() && c != "QFile" && c != "QDir" &&
                Argumentos(codigo, i).size() > 2)
                continue;
            const std::string quien = !objeto.empty()          ? objeto + "::"
                                      : c.empty() || c == "::" ? ""
                                                               : c + "::";
            anota(p, std::string("removes a file with ") + quien + f + "()");
        }
    for (size_t p : Palabras(codigo, "BorraArchivo")) {
        const std::string c = Calificador(codigo, p);
        if (Siguiente(codigo, p, "BorraArchivo") != '(' || (c != "" && c != "::" && c != "plat")) continue;
        if (NombraTabla(codigo, textos, p))
            r.insert({LineaDe(codigo, p), "removes a table's file as a plain file with BorraArchivo"});
    }
    return {r.begin(), r.end()};
}

// The removals outside the table layer that stay, with why.
const Permiso kBorradosPermitidos[] = {
    {"organiser/Sustitucion.cpp", "if (o.carpeta) fs::remove_all(carpeta / o.ruta);",
     "the work folders a swap that died left in the data folder, once its journal is followed and nothing "
     "names them any more, under the folder's hold: the swap's own scratch, never a table of the user's"},
    {"tools/IdiomaBase.cpp", "fs::remove_all(dir_);",
     "the tool that writes the stock language file runs the windows on a program folder of its own in the "
     "system's temporary folder, made afresh here"},
    {"tools/IdiomaBase.cpp", "fs::remove_all(dir_, ec);", "and removes that folder of its own at its end"},
    // The platform's own files, outside the table layer.
    {"platform/Archivos.cpp", "fs::remove(p, ec);",
     "BorraArchivo, the plain files' removal (a table's name given to it is refused above)"},
    {"platform/Archivos.cpp", "fs::remove(temporal_, ec);", "a write aside's own temporary, never placed"},
    {"platform/Carpeta.cpp", "(void)::unlink(prueba.c_str());",
     "the folder write check's own probe file, made new (O_EXCL) just before"},
};

TEST(Estructura, ElBorradoDeTablasSeVe)
{
    const Plantado producto[] = {
        {"fs::remove(p, ec);\nstd::filesystem::remove_all(carpeta);", {1, 2}},
        {"if (::unlink(p.c_str()) != 0)\n    return;\n::unlinkat(fd, n.c_str(), 0);", {1, 3}},
        {"std::remove(ruta.c_str());\nremove(x);\nQFile::remove(nombre);", {1, 2, 3}},
        {"namespace stdfs = std::filesystem;\nstdfs::remove(a);\nQDir(d).removeRecursively();", {2, 3}},
        {"plat::BorraArchivo(dir / \"Prof.dbf\");\nBorraArchivo(\n    c / \"x.MDX\");", {1, 2}},
        // A folder's or a file's object removes too; std::filesystem under an alias of an alias.
        {"QDir(d).remove(n);\nQFile f(n);\nf.remove();\nQDir* c = &d;\nc->remove(n);", {1, 3, 5}},
        {"namespace a = std::filesystem;\nnamespace b = a;\nb::remove(x);\nb::remove_all(y);", {3, 4}},
        // No file's removal, or no table's.
        {"v.erase(std::remove(v.begin(), v.end(), x), v.end());\nlista.remove(3);", {}},
        {"plat::BorraArchivo(ruta);\nplat::BorraArchivo(dir / \"Estado1.DAT\");", {}},
        {"plat::BorraArchivosDeTabla(dbf);\nplat::BorraCarpetaVacia(d);\nt.BorraTabla();", {}},
        {"QStringList l;\nl.remove(0);\nQDir::cleanPath(a).remove(1);\nfilas.remove(2);", {}},
        {"#include <cstdio>\n// fs::remove(a);\nconst char* t = \"::unlink(x.dbf)\";", {}},
    };
    CompruebaPlantados(producto,
                       ConTextos([](const std::string& codigo, const std::vector<std::string>& textos) {
                           return BorradosDeArchivo(codigo, textos);
                       }));
    const Plantado plataforma[] = {
        {"fs::remove(dir / \"Asig.dbf\");", {1}},
        {"::unlinkat(fd, n.c_str(), 0);\nfs::remove_all(a, ec);", {}},
    };
    CompruebaPlantados(plataforma,
                       ConTextos([](const std::string& codigo, const std::vector<std::string>& textos) {
                           return BorradosDeArchivo(codigo, textos, true);
                       }));
    EXPECT_TRUE(Cubre(kBorradosPermitidos, "tools/IdiomaBase.cpp", "fs::remove_all(dir_);"));
    EXPECT_FALSE(Cubre(kBorradosPermitidos, "tools/IdiomaBase.cpp", "fs::remove_all(otra);"));
}

TEST(Estructura, SoloLaCapaDeTablasBorraLasTablas)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const Permiso*> usados;
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a) || DeLaCapaDeTablas(a)) continue;
        ++leidos;
        std::vector<std::string> textos;
        const std::string codigo = SoloCodigo(TextoDe(raiz / a), &textos);
        const std::vector<std::string> lineas = Lineas(codigo);
        for (const Encontrado& e : BorradosDeArchivo(codigo, textos)) {
            if (!Toma(kBorradosPermitidos, a, Recorta(lineas[static_cast<size_t>(e.linea - 1)]), usados))
                ADD_FAILURE()
                    << a << ":" << e.linea << " " << e.que
                    << ": a table's file is removed through the table layer, under its lock "
                       "(plat::BorraArchivosDeTabla, Tabla::BorraTabla), and renamed through it too "
                       "(Tabla::RenombraTabla); an empty folder goes with plat::BorraCarpetaVacia";
        }
    }
    EXPECT_GT(leidos, 100u) << "the product's files were not read";
    SinPermisosSobrantes(kBorradosPermitidos, usados, "to remove a file");
}

// The harnesses (tests, benchmarks, fuzz targets) open files freely, but a
// table's file they read or write as plain bytes passes by the table layer as
// the program's code would: they go through it too, but for the files that
// check or forge a table's bytes on purpose, listed with why. (A name held in
// a variable is not followed: the rule sees a table's name written out in the
// statement that opens it.)
const Permiso kTablasDeLosArneses[] = {
    {"tests/dataentry/test_esquema.cpp", nullptr,
     "a leftover temporary at a table's name, forged as plain bytes, is found unchanged after the rebuild"},
    {"tests/dataentry/test_plantillas.cpp", nullptr,
     "an index file forged as plain bytes is copied with the template unchanged"},
    {"tests/organiser/test_carpetas.cpp", nullptr,
     "files at a table's name that are no tables (a plain file, an index) are forged as plain bytes"},
    {"tests/organiser/test_exportacion.cpp", nullptr,
     "the exported table is the data folder's, byte for byte"},
    {"tests/organiser/test_puerta_disco.cpp", nullptr,
     "a course opened while a look fails keeps each table byte for byte"},
    {"tests/organiser/ui/test_controla.cpp", nullptr,
     "an interrupted import's undo puts the old table back byte for byte"},
    {"tests/platform/test_dbf_hostil.cpp", nullptr,
     "the table layer's own tests: hostile tables forged and copied as plain bytes"},
    {"tests/platform/test_tabla.cpp", nullptr, "the table layer's own tests: the bytes it writes"},
    {"tests/shell/test_intercambio.cpp", nullptr,
     "a user's file at an exchange table's name, forged as plain bytes, is left unchanged by a failed "
     "export"},
};

TEST(Estructura, LasTablasDeLosArnesesSeVen)
{
    const Plantado casos[] = {
        {"std::ifstream f(dir / \"Prof.dbf\", std::ios::binary);", {1}},
        {"if (std::ifstream f{ruta / \"NomAsg.DBF\"}; f)\n    return 1;", {1}},
        {"const int fd = ::open((c / \"asig.dbt\").c_str(),\n    O_RDWR);", {1}},
        {"QFile f(QString::fromStdString((d / \"tipos.mdx\").string()));", {1}},
        {"plat::LeeArchivo(carpeta / \"PROF.DBF\", datos);", {1}},
        // A name held elsewhere, a file that is no table, a table opened as one.
        {"std::ifstream f(ruta, std::ios::binary);\nconst auto t = dir / \"Prof.dbf\";", {}},
        {"std::ofstream(dir / \"VELMORA.CFG\") << texto;", {}},
        {"plat::Tabla t(dir, \"Prof.dbf\");\nplat::CopiaDbf(a / \"x.dbf\", b / \"x.dbf\");", {}},
        {"std::string Bytes(std::ifstream& f);\nconst char* n = \"Prof.dbf\";", {}},
        {"fd = ::open((d / \"Prof.dbf\").c_str(), O_RDONLY | O_DIRECTORY);", {}},
    };
    CompruebaPlantados(casos,
                       ConTextos([](const std::string& codigo, const std::vector<std::string>& textos) {
                           return AperturasDeArchivo(codigo, textos, true);
                       }));
}

TEST(Estructura, LosArnesesLeenLasTablasPorLaPlataforma)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const Permiso*> usados;
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!CarpetaDe(a) || DelProducto(a)) continue;
        ++leidos;
        std::vector<std::string> textos;
        const std::string codigo = SoloCodigo(TextoDe(raiz / a), &textos);
        for (const Encontrado& e : AperturasDeArchivo(codigo, textos, true)) {
            if (const Permiso* p = Cubre(kTablasDeLosArneses, a, ""))
                usados.insert(p);
            else
                ADD_FAILURE() << a << ":" << e.linea << " " << e.que
                              << " on a table's file: a harness reads and writes tables through the table "
                                 "layer (plat::Tabla), unless it checks or forges their bytes on purpose "
                                 "(then list the file in kTablasDeLosArneses, with why)";
        }
    }
    EXPECT_GT(leidos, 100u) << "the harnesses' files were not read";
    SinPermisosSobrantes(kTablasDeLosArneses, usados, "to open a table's file as plain bytes");
}

// -- Declarations --
//
// The statements of a file as a reader of its declarations needs them: at
// namespace scope, in a class (with its access), and in a function only those
// that declare something static. A lambda's body is a function's; a local
// class's is a class's.

enum class Ambito { Espacio, Clase, Funcion };

struct Declaracion
{
    int linea;
    std::string texto; // blanks as one, every block inside it as {}
    Ambito ambito;
    bool publica = false; // in a class: under public access
    int clase = -1;       // in a class: its index in Declaraciones::clases
    std::string crudo;    // as written, its blocks whole
};

struct ClaseLeida
{
    std::string nombre; // without its namespace
    int linea;
    // Each base without namespace or template arguments, and whether it is public.
    std::vector<std::pair<std::string, bool>> bases;
};

struct Declaraciones
{
    std::vector<Declaracion> declaraciones;
    std::vector<ClaseLeida> clases;
};

std::string Normal(const std::string& s)
{
    std::string r;
    for (char c : s) {
        const bool blanco = std::isspace(static_cast<unsigned char>(c));
        if (blanco && (r.empty() || r.back() == ' ')) continue;
        r += blanco ? ' ' : c;
    }
    if (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// The first `c` of `s` outside brackets, from `desde`.
size_t Fuera(const std::string& s, char c, size_t desde = 0)
{
    int hondo = 0;
    for (size_t i = desde; i < s.size(); ++i) {
        const char x = s[i];
        if (hondo == 0 && x == c) return i;
        hondo += (x == '(' || x == '[' || x == '{') ? 1 : (x == ')' || x == ']' || x == '}') ? -1 : 0;
    }
    return std::string::npos;
}

// The first `=` of `s` outside brackets that assigns (no comparison, no
// `operator=`).
size_t Asignacion(const std::string& s)
{
    for (size_t i = Fuera(s, '='); i != std::string::npos; i = Fuera(s, '=', i + 1)) {
        if (i + 1 < s.size() && s[i + 1] == '=') { // ==
            ++i;
            continue;
        }
        // <=, >=, !=, a compound assignment, operator=
        if (i > 0 && std::strchr("!<>+-*/%&|^", s[i - 1])) continue;
        const size_t k = i == 0 ? std::string::npos : s.find_last_not_of(' ', i - 1);
        if (k != std::string::npos && k >= 7 && s.compare(k - 7, 8, "operator") == 0) continue;
        return i;
    }
    return std::string::npos;
}

// `s` without template argument lists, `[[...]]` attributes and the
// parentheses of alignas, decltype and __attribute__ (left as a bare word).
std::string SinAdornos(const std::string& s)
{
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '[' && i + 1 < s.size() && s[i + 1] == '[') {
            const size_t fin = s.find("]]", i);
            if (fin == std::string::npos) break;
            i = fin + 1;
            continue;
        }
        const size_t k = r.find_last_not_of(' ');
        const bool plantilla = c == '<' && i + 1 < s.size() && s[i + 1] != '<' && s[i + 1] != '=' &&
                               k != std::string::npos && DePalabra(r[k]) &&
                               !(k >= 7 && r.compare(k - 7, 8, "operator") == 0);
        if (plantilla) {
            int hondo = 0;
            size_t j = i;
            for (; j < s.size(); ++j) {
                hondo += s[j] == '<' ? 1 : s[j] == '>' ? -1 : 0;
                if (hondo == 0 || s[j] == ';' || s[j] == '{') break;
            }
            if (j < s.size() && hondo == 0) {
                i = j;
                continue;
            }
        }
        if (c == '(') {
            size_t k = r.size();
            while (k > 0 && r[k - 1] == ' ')
                --k;
            size_t ini = k;
            while (ini > 0 && DePalabra(r[ini - 1]))
                --ini;
            const std::string palabra = r.substr(ini, k - ini);
            if (palabra == "alignas" || palabra == "decltype" || palabra == "__attribute__") {
                int hondo = 0;
                size_t j = i;
                for (; j < s.size(); ++j) {
                    hondo += s[j] == '(' ? 1 : s[j] == ')' ? -1 : 0;
                    if (hondo == 0) break;
                }
                i = j;
                continue;
            }
        }
        r += c;
    }
    return Normal(r);
}

// `s` without what leads it and declares nothing: a template's head.
std::string SinCabeceraPlantilla(std::string s)
{
    while (s.compare(0, 8, "template") == 0 && (s.size() == 8 || !DePalabra(s[8]))) {
        const size_t abre = s.find('<');
        if (abre == std::string::npos) break;
        int hondo = 0;
        size_t j = abre;
        for (; j < s.size(); ++j) {
            hondo += s[j] == '<' ? 1 : s[j] == '>' ? -1 : 0;
            if (hondo == 0) break;
        }
        s = Normal(s.substr(std::min(j + 1, s.size())));
    }
    return s;
}

bool EsCabeceraClase(const std::string& s)
{
    static const std::regex clase(R"(^(class|struct|union)\b[^=]*$)");
    const std::string t = SinAdornos(SinCabeceraPlantilla(s));
    return std::regex_match(t, clase) && Fuera(t, '(') == std::string::npos;
}

// What follows a function's parameters up to its body.
bool EsCabeceraFuncion(const std::string& s)
{
    int hondo = 0;
    size_t ultimo = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        hondo += s[i] == '(' ? 1 : s[i] == ')' ? -1 : 0;
        if (s[i] == ')' && hondo == 0) ultimo = i;
    }
    if (ultimo == std::string::npos) return false;
    static const std::regex calificadores(
        R"(^(\s*(const|volatile|noexcept|override|final|mutable|try|&&?|noexcept\s*\(.*\)|->\s*[\w:<>,\*& ]+|requires\b.*))*\s*$)");
    static const std::regex iniciadores(R"(\)\s*(noexcept\s*)?:[^:].*[\)\}]\s*$)");
    return std::regex_match(s.substr(ultimo + 1), calificadores) || std::regex_search(s, iniciadores);
}

// A lambda's head, as a statement's text ends before its body.
bool EsCabeceraLambda(const std::string& s)
{
    static const std::regex lambda(
        R"((^|[^\w\]\)])\s*\[[^\[\]]*\]\s*(\(.*\))?\s*(mutable\s*)?(constexpr\s*)?(noexcept\s*)?(->[^{}=;]*)?$)");
    return s.find('[') != std::string::npos && std::regex_search(s, lambda);
}

// The labels that lead a statement in a function (`case X:`, `default:`).
std::string SinEtiquetas(const std::string& s)
{
    static const std::regex etiquetas(R"(^((case [^;]*?|default|\w+) ?:(?!:) ?)+)");
    return s.find(':') == std::string::npos ? s : std::regex_replace(s, etiquetas, "");
}

// Whether the statement declares something static: `static` or
// `thread_local` among the specifiers before its declarator, in any order
// and after any attribute (`[[maybe_unused]] static`, `constinit static`,
// `const static`), the type's name included (`int static x`,
// `std::vector<int> static v`).
bool EmpiezaEstatica(const std::string& s)
{
    const std::string t = Normal(SinAdornos(SinEtiquetas(Normal(s))));
    static const std::regex estatica(R"(^([\w:\*&]+ )*(static|thread_local) )");
    return std::regex_search(t, estatica);
}

ClaseLeida LeeCabeceraClase(const std::string& s, int linea)
{
    const std::string t = SinAdornos(SinCabeceraPlantilla(Normal(s)));
    static const std::regex cabecera(R"(^(class|struct|union) ?((\w+::)*(\w+))? ?(final)? ?(:(.*))?$)");
    ClaseLeida c{"", linea, {}};
    std::smatch m;
    if (!std::regex_match(t, m, cabecera)) return c;
    c.nombre = m[4];
    const bool porDefectoPublica = m[1] != "class";
    std::string bases = m[7];
    for (size_t i = 0; i <= bases.size();) {
        size_t coma = Fuera(bases, ',', i);
        if (coma == std::string::npos) coma = bases.size();
        const std::string b = Normal(bases.substr(i, coma - i));
        i = coma + 1;
        if (b.empty()) continue;
        bool publica = porDefectoPublica;
        std::string nombre;
        std::istringstream palabras(b);
        for (std::string w; palabras >> w;) {
            if (w == "public")
                publica = true;
            else if (w == "private" || w == "protected")
                publica = false;
            else if (w != "virtual")
                nombre = w;
        }
        const size_t dos = nombre.rfind("::");
        c.bases.emplace_back(dos == std::string::npos ? nombre : nombre.substr(dos + 2), publica);
    }
    return c;
}

class LectorDeclaraciones
{
  public:
    explicit LectorDeclaraciones(const std::string& codigo) : c_(codigo) {}

    Declaraciones Lee()
    {
        Bloque(Ambito::Espacio, -1, true);
        return std::move(r_);
    }

  private:
    const std::string& c_;
    size_t i_ = 0;
    int linea_ = 1;
    Declaraciones r_;

    // From the `{` at i_ to past its `}`.
    void Salta()
    {
        int hondo = 0;
        for (; i_ < c_.size(); ++i_) {
            const char x = c_[i_];
            if (x == '\n') ++linea_;
            hondo += x == '{' ? 1 : x == '}' ? -1 : 0;
            if (hondo == 0) break;
        }
    }

    void Emite(Ambito a, int clase, bool publica, const std::string& s, int inicio, size_t desde)
    {
        std::string t = Normal(s);
        if (!t.empty() && t.back() == ';') t = Normal(t.substr(0, t.size() - 1));
        if (t.empty()) return;
        if (a == Ambito::Funcion) {
            if (!EmpiezaEstatica(t)) return;
            t = SinEtiquetas(t);
        }
        r_.declaraciones.push_back({inicio, t, a, publica, clase, Normal(c_.substr(desde, i_ + 1 - desde))});
    }

    // The statements of a block from i_ (past its `{`, or the file's start)
    // to past its `}`.
    void Bloque(Ambito a, int clase, bool publica)
    {
        std::string s;
        int inicio = linea_, parentesis = 0;
        size_t desde = i_;
        bool alPrincipio = true;
        static const std::regex macroQt(R"(^Q_[A-Z_]+( ?\(.*\))?$)");
        static const std::regex acceso(
            R"(^(public|protected|private|signals|Q_SIGNALS)( (slots|Q_SLOTS))?$)");
        for (; i_ < c_.size(); ++i_) {
            const char x = c_[i_];
            if (x == '\n') {
                ++linea_;
                alPrincipio = true;
                if (a != Ambito::Funcion && parentesis == 0 && s.find("Q_") != std::string::npos &&
                    std::regex_match(Normal(s), macroQt))
                    s.clear();
                if (!s.empty()) s += ' ';
                continue;
            }
            if (x == '#' && alPrincipio) {
                for (; i_ + 1 < c_.size() && (c_[i_ + 1] != '\n' || c_[i_] == '\\'); ++i_)
                    if (c_[i_ + 1] == '\n') ++linea_;
                continue;
            }
            const bool blanco = x == ' ' || x == '\t' || x == '\r';
            alPrincipio = alPrincipio && blanco;
            if (blanco && s.empty()) continue;
            if (x == '}') {
                ++i_;
                return;
            }
            if (s.empty()) {
                inicio = linea_;
                desde = i_;
            }
            if (x == '{') {
                Llave(a, s, inicio, parentesis);
                continue;
            }
            if (a == Ambito::Clase && x == ':' && parentesis == 0 &&
                (i_ + 1 >= c_.size() || c_[i_ + 1] != ':') && (i_ == 0 || c_[i_ - 1] != ':')) {
                const std::string t = Normal(s);
                if (std::regex_match(t, acceso)) {
                    publica = t.compare(0, 6, "public") == 0;
                    s.clear();
                    continue;
                }
            }
            parentesis += (x == '(' || x == '[') ? 1 : (x == ')' || x == ']') ? -1 : 0;
            s += x;
            if (x == ';' && parentesis <= 0) {
                Emite(a, clase, publica, s, inicio, desde);
                s.clear();
                parentesis = 0;
            }
        }
    }

    // The `{` at i_: what block it opens, read or skipped; i_ is left on the
    // block's last character.
    void Llave(Ambito a, std::string& s, int inicio, int parentesis)
    {
        const std::string t = Normal(s);
        auto dentro = [&](Ambito b, int indice, bool publicaDentro) {
            ++i_;
            Bloque(b, indice, publicaDentro);
            --i_;
        };
        if (EsCabeceraClase(t) && parentesis == 0) {
            r_.clases.push_back(LeeCabeceraClase(t, inicio));
            // A class's members are private until said otherwise, a struct's or a union's public.
            dentro(Ambito::Clase, static_cast<int>(r_.clases.size() - 1),
                   SinCabeceraPlantilla(t).compare(0, 5, "class") != 0);
            s += "{}";
            return;
        }
        if (a == Ambito::Funcion) {
            dentro(Ambito::Funcion, -1, false);
            if (EmpiezaEstatica(t))
                s += "{}";
            else
                s.clear();
            return;
        }
        if (EsCabeceraLambda(t)) {
            dentro(Ambito::Funcion, -1, false);
            s += "{}";
            return;
        }
        if (parentesis > 0) {
            Salta();
            s += "{}";
            return;
        }
        static const std::regex espacio(R"(^((inline )?namespace\b.*|extern "")$)");
        if (a == Ambito::Espacio && std::regex_match(t, espacio)) {
            dentro(Ambito::Espacio, -1, true);
            s.clear();
            return;
        }
        if (t.compare(0, 4, "enum") != 0 && Asignacion(t) == std::string::npos && EsCabeceraFuncion(t)) {
            dentro(Ambito::Funcion, -1, false);
            s.clear();
            return;
        }
        Salta();
        s += "{}";
    }
};

Declaraciones DeclaracionesDe(const std::string& codigo)
{
    return LectorDeclaraciones(codigo).Lee();
}

// Whether the declaration `s` (Declaraciones' text) declares a variable (or
// a data member) rather than a function, a type, an alias or a template.
bool EsVariable(const std::string& s)
{
    const std::string t = SinCabeceraPlantilla(s);
    static const std::regex noVariable(
        R"(^(using|typedef|static_assert|namespace|friend|template|concept|extern ""|Q_[A-Z_]+)\b)");
    if (std::regex_search(t, noVariable)) return false;
    static const std::regex tipo(
        R"(^((inline|static|constexpr|const|thread_local|mutable|extern|volatile) )*(class|struct|union|enum)\b)");
    if (std::regex_search(t, tipo)) {
        // A type declared or defined; a variable only when a declarator follows its body
        // (the first block: a brace initialiser may follow the declarator).
        const size_t p = t.find("{}");
        static const std::regex declarador(R"(^ ?[\*& ]*\w)");
        return p != std::string::npos && std::regex_search(t.substr(p + 2), declarador);
    }
    const std::string u = SinAdornos(t);
    if (!Palabras(u, "operator").empty()) return false;
    static const std::regex dosNombres(R"(\w[\s\*&]+\w)");
    const size_t par = Fuera(u, '(');
    if (par == std::string::npos) return std::regex_search(u, dosNombres);
    const size_t igual = Asignacion(u), llave = u.find("{}");
    if ((igual != std::string::npos && igual < par) || (llave != std::string::npos && llave < par))
        return true;
    // No parameter holds a new-expression: `T* const p(new T)` is a variable.
    if (!Palabras(u.substr(par), "new").empty()) return true;
    static const std::regex puntero(R"(^\s*(\w+\s*::\s*)*[\*&\^])");
    return std::regex_search(u.substr(par + 1), puntero);
}

// The part of a variable's declaration before its initialiser.
std::string SinIniciador(const std::string& s)
{
    const std::string u = SinAdornos(SinCabeceraPlantilla(s));
    size_t corte = std::min(Asignacion(u), u.find("{}"));
    static const std::regex puntero(R"(^\s*(\w+\s*::\s*)*[\*&\^])");
    // The first parenthesis outside brackets that opens no pointer's declarator.
    int hondo = 0;
    for (size_t p = 0; p < std::min(corte, u.size()); ++p) {
        const char c = u[p];
        if (c == '(' && hondo == 0 && !std::regex_search(u.substr(p + 1), puntero)) {
            corte = p;
            break;
        }
        hondo += (c == '(' || c == '[' || c == '{') ? 1 : (c == ')' || c == ']' || c == '}') ? -1 : 0;
    }
    return Normal(u.substr(0, corte));
}

// Whether the variable `s` declares (`crudo`: as written, its blocks whole)
// can never change: constexpr, or const itself (a pointer const past its
// last `*`, a reference to const). A const pointer to an object of its own
// it made (`T* const p = new T`, `{new T}`, `(new T)`) changes as that
// object does, and so does what a const smart pointer owns (`const
// std::unique_ptr<T>`) and a const object's mutable member (of a class
// among `conMutable`, or of one defined in the declaration): no constant.
bool EsConstante(const std::string& s, const std::string& crudo = "",
                 const std::set<std::string>& conMutable = {})
{
    const std::string t = SinIniciador(s);
    if (!Palabras(t, "constexpr").empty()) return true;
    if (!Palabras(crudo, "mutable").empty()) return false;
    for (const std::string& c : conMutable)
        if (!Palabras(t, c).empty()) return false;
    const size_t p = t.find_last_of("*&");
    if (p == std::string::npos) {
        for (const char* inteligente : {"unique_ptr", "shared_ptr"}) {
            const std::string u = SinCabeceraPlantilla(s);
            for (size_t k : Palabras(u, inteligente)) {
                size_t i;
                if (Siguiente(u, k, inteligente, &i) != '<') continue;
                const std::string objeto = ArgumentosPlantilla(u, i)[0];
                if (objeto.compare(0, 5, "const") != 0 &&
                    (objeto.size() < 5 || objeto.compare(objeto.size() - 5, 5, "const") != 0))
                    return false;
            }
        }
        return !Palabras(t, "const").empty();
    }
    if (t[p] == '*') {
        if (Palabras(t.substr(p + 1), "const").empty()) return false;
        const std::string u = SinAdornos(SinCabeceraPlantilla(s));
        const size_t igual = Asignacion(u);
        const size_t tras = std::min(igual, u.find_first_of("({", t.size() > 0 ? t.size() - 1 : 0));
        const bool hecho = (tras != std::string::npos && !Palabras(u.substr(tras), "new").empty()) ||
                           !Palabras(crudo, "new").empty();
        return !hecho || !Palabras(t.substr(0, p), "const").empty();
    }
    return !Palabras(t.substr(0, p), "const").empty();
}

// The classes `d` defines with a mutable data member.
std::set<std::string> ClasesConMutable(const Declaraciones& d)
{
    std::set<std::string> r;
    for (const Declaracion& x : d.declaraciones)
        if (x.ambito == Ambito::Clase && x.clase >= 0 && !Palabras(x.texto, "mutable").empty() &&
            EsVariable(x.texto) && !d.clases[static_cast<size_t>(x.clase)].nombre.empty())
            r.insert(d.clases[static_cast<size_t>(x.clase)].nombre);
    return r;
}

// -- The engine's mutable globals --
//
// The engine (model/ and every subsystem's plain code) keeps no state in a
// variable of static storage that can change: none at namespace scope (an
// unnamed namespace's included), no function-static and no static data
// member. A scratch buffer belongs to the object that owns the work (the run,
// model/RunGeneracion.h; the school's working data, TEscuela; the organiser's
// state), so that two schools, two runs or two tests never share it. What
// stays is a designed seam: what is "in use" for the whole program (the
// school, the run, the language, the presentation, the windows' doors the
// program installs), each listed with why; and the program's state some
// subsystems have kept in globals since they were first written, held where
// it is (a new one fails).

bool DelMotor(const std::string& archivo)
{
    const Carpeta* c = CarpetaDe(archivo);
    return c && !c->qt && (c->capa == Capa::Modelo || c->capa == Capa::Subsistemas);
}

// The mutable globals `codigo` (SoloCodigo's) declares; `conMutable`: the
// classes of other files with a mutable data member.
std::vector<Encontrado> GlobalesMutables(const std::string& codigo, std::set<std::string> conMutable = {})
{
    std::vector<Encontrado> r;
    const Declaraciones todas = DeclaracionesDe(codigo);
    conMutable.merge(ClasesConMutable(todas));
    for (const Declaracion& d : todas.declaraciones) {
        const bool variable = d.ambito == Ambito::Funcion || EsVariable(d.texto);
        if (!variable || EsConstante(d.texto, d.crudo, conMutable)) continue;
        const std::string especificadores = SinIniciador(d.texto);
        const auto tiene = [&](const char* p) { return !Palabras(especificadores, p).empty(); };
        // An extern declaration's variable is where it is defined; a class's
        // static data member is defined where it has its value: in the class
        // (inline), else at namespace scope.
        if ((d.ambito == Ambito::Espacio && !tiene("extern")) || d.ambito == Ambito::Funcion ||
            (d.ambito == Ambito::Clase && (tiene("static") || tiene("thread_local")) && tiene("inline")))
            r.push_back({d.linea, d.texto});
    }
    return r;
}

// The seams, each with why: what is in use for the whole program, and the
// doors and replaceable functions the program installs. (Two lines of
// Escuela.cpp are one variable, made as each compiler can.)
const Permiso kGlobalesDelMotor[] = {
    {"model/Escuela.cpp", "[[gnu::init_priority(101)]] TEscuela EscuelaPrograma",
     "the program's school, made at start: the one in use while no scope puts another in use"},
    {"model/Escuela.cpp", "constinit TEscuela EscuelaPrograma", "the same, as GCC makes it at compile time"},
    {"model/Escuela.cpp", "TEscuela* escuela_detalle::EnUso = &EscuelaPrograma",
     "the school in use (Escuela(), EscuelaEnUso)"},
    {"model/RunGeneracion.cpp", "TRunGeneracion RunInactivo",
     "the idle run, which nothing drives: the run in progress while no generation runs"},
    {"model/RunGeneracion.cpp", "TRunGeneracion* run_detalle::Actual = &RunInactivo",
     "the run in progress (RunEnCurso(), UsaRun)"},
    {"model/RunGeneracion.cpp", "static InterfazInactiva nula",
     "the interface of no run: an object without state whose every operation does nothing"},
    {"model/RunGeneracion.cpp", "std::optional<uint32_t> SemillaFija",
     "the seed the drivers (tests, benchmarks) fix for the runs to come, whatever school they run on"},
    {"model/FormatoCelda.cpp", "static TPresentacion* p = nullptr",
     "the presentation in use, which the program's wiring installs (PresentacionEnUso)"},
    {"model/FormatoCelda.cpp", "static TPresentacion propia",
     "the presentation of a program that installs none (the tools)"},
    {"model/Idioma.cpp", "static TIdioma* i = nullptr",
     "the language in use, which the program's wiring installs (IdiomaEnUso)"},
    {"model/Idioma.cpp", "static TIdioma propio", "the language of a program that installs none (the tools)"},
    {"model/SeleccionEdicion.cpp", "static InterfazSeleccion* s = nullptr",
     "the solution editor's selection, a door the solution windows install"},
    {"model/SeleccionEdicion.cpp", "static InterfazSeleccion ninguna",
     "the selection while none is installed: an object without state whose every operation does nothing"},
    {"model/EdicionSesiones.cpp", "static InterfazEdicion* i = nullptr",
     "what a hand edit needs of the windows, a door the program installs"},
    {"model/EdicionSesiones.cpp", "static InterfazEdicion i",
     "that door while none is installed: an object without state whose every operation does nothing"},
    {"model/ServiciosDatos.cpp", "ServiciosDatos* Instalados = &PorDefecto",
     "what the engine's data work shows through the windows, a door the main window installs"},
    {"model/ServiciosDatos.cpp", "ServiciosDatos PorDefecto",
     "that door while none is installed: an object without state whose every operation does nothing"},
    {"model/ServiciosDatos.cpp", "std::vector<std::string> PilaEstado",
     "the texts of the steps under way shown on the status line through that door: one status line for the "
     "program, whatever school a step works on"},
    {"model/ServiciosImpresion.cpp", "constinit plat::Reemplazable<FuncionImprimir> impresion",
     "the print command, a function the program installs"},
    {"model/PruebaCeldaManual.cpp", "constinit plat::Reemplazable<ElectorAula> Elector",
     "the room chooser of a hand put, a function the program installs"},
    // The program's state some subsystems have kept in globals since they
    // were first written, held where it is.
    {"dataentry/Borrado.cpp", "int Confirmados = 0",
     "the deletions the user confirmed in the command under way, one command at a time for the program"},
    {"dataentry/Comprobaciones.cpp", "static Indices i",
     "the checks' indexes, grown to the data's size once for the program (held as it was first written)"},
    {"dataentry/Comprobaciones.cpp", "static CruceLineas c",
     "the checks' crossing of lines, grown once for the program (held as it was first written)"},
    {"dataentry/Comprobaciones.cpp", "static SumideroPrograma s",
     "where the checks' errors go while no window installs its own: the program's errors table"},
    {"dataentry/DistriConex.cpp", "EstadoDistriConex DistriConex",
     "the distribution of a connection being edited, one for the program (held as it was first written)"},
    {"dataentry/DistriConex.cpp", "EstadoDistriConex& S = DistriConex", "the same, by its short name"},
    {"dataentry/EstadoMarco.cpp", "int TablasModificadas = 0",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "int EstructuraModificada = 0",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "int CambiosPendientes = 0",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "int ErroresEnAsig = 0",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp",
     "int UltimoRegistroProf = -1, UltimoRegistroGrup = -1, UltimoRegistroAula = -1",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceNomAsg = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceAsigProf = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceAsig = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceProf = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceGrup = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceAula = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/EstadoMarco.cpp", "std::string IndiceConex = \"\"",
     "the data frame's state, the program's since the frame was first written: what changed, the last record "
     "of each page, the index of each table (dataentry/EstadoMarco.h)"},
    {"dataentry/FilasError.cpp", "static FilasError filas",
     "the rows of the errors table the data module shows, the program's one module's"},
    {"dataentry/Modulo.cpp", "TDataMod* DataMod = nullptr",
     "the program's data module, which the program's wiring makes (NuevoModulo)"},
    {"dataentry/Modulo.cpp", "InterfazMarco MarcoSinVentanas",
     "the frame while no window installs one: an object without state whose every operation does nothing"},
    {"dataentry/Transferencia.cpp", "static std::vector<std::vector<int32_t>> extra",
     "grids for records of a model built elsewhere, kept for the program's life as the records point at "
     "them"},
    {"launcher/Curl.cpp", "static std::once_flag iniciado",
     "the network library's start, once for the process as the library asks"},
    {"launcher/Red.cpp", "static TiemposRed t", "the network waits, which the tests shorten for the process"},
    {"shell/ArchivoDatos.cpp", "constinit plat::Reemplazable<ServiciosArchivo> Servicios",
     "what the data file's commands need of the windows, a door the program installs"},
    {"shell/Configuracion.cpp", "int AnchoPanelInfo = 0, AltoPanelSol = 0, AltoPanelSolRecordado = 0",
     "the panels' sizes in the program's configuration file, the program's since it was first written"},
    {"shell/Configuracion.cpp", "int ReservadoConfig = 0",
     "a field of the program's configuration file, kept to be written back as read"},
    {"shell/Configuracion.cpp", "constinit plat::Reemplazable<ProveedorEntorno> Proveedor",
     "where the configuration finds the program's folders, a function the program installs"},
    {"shell/Historia.cpp", "char Historia[NumSlotsHistoria][LongSlotHistoria] = {}",
     "the recent files of the program's configuration file, the program's since it was first written"},
    {"shell/Intercambio.cpp", "static std::atomic<unsigned> contador{}",
     "a name of its own for each exchange folder open at once (to go with that code's move into the "
     "platform)"},
    {"shell/Respaldo.cpp", "char NombreRespaldo[256] = \"\"",
     "the backup's file name, from the program's configuration"},
    {"shell/Respaldo.cpp", "double IntervaloRespaldo = 10.0",
     "the backup's interval, from the program's configuration"},
    {"shell/Respaldo.cpp", "constinit plat::Reemplazable<EscritorRespaldo> Escritor",
     "the backup's writer, a function the program installs"},
    {"solution/EdicionCeldas.cpp", "TOrigenArrastre OrigenArrastre",
     "where the drag under way started: one drag at a time for the program"},
    {"solution/EdicionCeldas.cpp", "struct TextoCortado {} textoCortado",
     "the free text cut, the program's clipboard for one"},
    {"solution/InfoSesion.cpp", "int ConexionSesion = VACIO",
     "the connection the session panel shows, one panel for the program"},
    {"solution/InfoSesion.cpp", "int CargandoEditor = 0",
     "set while that panel loads, one panel for the program"},
    {"solution/Seleccion.cpp", "static Seleccion propia",
     "the solution editor's selection, which it installs as the door the engine reads"},
    {"solution/Seleccion.cpp", "static Seleccion& s = []() -> Seleccion& {}()",
     "that selection, installed once"},
};

TEST(Estructura, LosGlobalesMutablesSeVen)
{
    const Plantado casos[] = {
        // At namespace scope, named or not.
        {"namespace modelo {\nint contador = 0;\nstd::vector<int> pila;\n}", {2, 3}},
        {"namespace modelo {\nnamespace {\nTEscuela* enUso = nullptr;\n}\n}", {3}},
        {"namespace modelo {\nconst char* nombres[] = {\"a\", \"b\"};\n}", {2}},
        {"namespace modelo {\nstd::map<std::string, int> cache{{\"a\", 1}};\n}", {2}},
        {"namespace modelo {\nconstinit plat::Reemplazable<Elector> Elector;\n}", {2}},
        {"namespace modelo {\nvoid (*anterior)(int) = nullptr;\nint (*const fija)(const char*) = f;\n}", {2}},
        {"namespace modelo {\nstruct\n{\n    int a;\n} estado;\n}", {2}},
        {"namespace modelo {\ninline thread_local int profundidad;\n}", {2}},
        {"namespace modelo {\nauto siguiente = [] { return 1; };\n}", {2}},
        {"namespace modelo {\n[[maybe_unused]] static int usos = 0;\nconstinit static int n = 0;\n"
         "const static T* ultimo = nullptr;\nstatic T* const unico = new T;\n}",
         {2, 3, 4, 5}},
        // Function-statics, in any block, lambda or member.
        {"namespace modelo {\nRastro& R()\n{\n    static Rastro r;\n    return r;\n}\n}", {4}},
        {"namespace modelo {\nvoid f(int x)\n{\n    if (x) {\n        static\n   std::atomic<unsigned> "
         "n{0};\n"
         "    }\n}\n}",
         {5}},
        {"namespace modelo {\nint T::f() const\n{\n    switch (x) {\n    case A::B: static int c = 0;\n    "
         "}\n"
         "    return 0;\n}\n}",
         {5}},
        {"namespace modelo {\nconst auto f = [] {\n    static std::map<int, int> m;\n    return "
         "m.size();\n};\n}",
         {3}},
        {"namespace modelo {\nstruct T\n{\n    T() : a_{1}, b_(2) { static int k; }\n    int a_, b_;\n};\n}",
         {4}},
        {"namespace modelo {\nvoid f()\n{\n    g([&] {\n        static int n;\n    });\n}\n}", {5}},
        {"namespace modelo {\nvoid f()\n{\n    [[maybe_unused]] static int a = 0;\n    constinit static int "
         "b = 0;\n"
         "    const static T* c = nullptr;\n    static T* const d = new T;\n    static const T* const e = "
         "new T;\n"
         "    static T* const g = &h;\n}\n}",
         {4, 5, 6, 7}},
        // Static data members, where they are defined.
        {"namespace modelo {\nstruct T\n{\n    static int cuenta;\n    static inline std::string t;\n};\n"
         "int T::cuenta = 0;\nnamespace detalle {\nextern T* Actual;\n}\nT* detalle::Actual = nullptr;\n}",
         {5, 7, 11}},
        // The type's name before `static`.
        {"namespace modelo {\nvoid f()\n{\n    int static x;\n    std::vector<int> static v;\n"
         "    unsigned const static n = 0;\n    int* p = static_cast<int*>(q);\n}\n}",
         {4, 5}},
        // What a const pointer or a const smart pointer owns, made there: it changes.
        {"namespace modelo {\nstatic T* const p{new T};\nstatic T* const q(new T);\nT* const r{&h};\n"
         "void f()\n{\n    static T* const a{new T};\n    static T* const b(new T);\n"
         "    static T* const c{&h};\n    static const T* const d{new T};\n}\n}",
         {2, 3, 7, 8}},
        {"namespace modelo {\nconst std::unique_ptr<T> p = std::make_unique<T>();\n"
         "const std::shared_ptr<const T> q;\nstd::unique_ptr<T> const r;\nconst std::unique_ptr<const T> s;\n"
         "std::shared_ptr<T const> const t;\n}",
         {2, 4}},
        // A const object with a mutable member, of a class of its file, of another's, or defined there.
        {"namespace modelo {\nstruct Cache\n{\n    mutable std::map<int, int> m;\n};\nconst Cache cache;\n"
         "const struct\n{\n    mutable int n;\n} cuenta{};\nconst Otra otra;\nconst Ajena ajena;\n}",
         {6, 7, 12}},
        // What never changes, or is no variable.
        {"namespace modelo {\nconstexpr int N = 3;\nconst std::string t = \"x\";\n"
         "const char* const nombres[] = {\"a\"};\nstatic const std::regex r(\"x\");\n}",
         {}},
        {"namespace modelo {\nextern const int Maximo;\nextern int externo;\nint f(int x);\n"
         "std::string Nombre(const TEscuela& e);\nTEscuela& Escuela();\n}",
         {}},
        {"namespace modelo {\nusing Lista = std::vector<int>;\ntypedef int (*Funcion)(int);\n"
         "struct T;\nenum class E { A, B };\nclass C\n{\n  public:\n    int x = 0;\n    void f();\n"
         "    static T& Una();\n    static constexpr int N = 4;\n    std::function<void()> g;\n};\n}",
         {}},
        {"namespace modelo {\nint f()\n{\n    int a = 0;\n    const auto& r = Escuela();\n"
         "    static const char* const t = \"x\";\n    static constexpr int n = 2;\n"
         "    static_assert(sizeof(int) == 4);\n    return static_cast<int>(a);\n}\n}",
         {}},
        {"namespace modelo {\ntemplate <class T> T Maximo(T a, T b)\n{\n    return a < b ? b : a;\n}\n"
         "bool operator==(const A& a, const A& b) = default;\n}",
         {}},
        {"namespace modelo {\nX::X() : a_(0)\n{\n}\nvoid Y::f() noexcept\n{\n    int z{0};\n}\n}", {}},
    };
    CompruebaPlantados(casos,
                       [](const char* texto) { return GlobalesMutables(SoloCodigo(texto), {"Ajena"}); });
    EXPECT_EQ(ClasesConMutable(DeclaracionesDe("struct A\n{\n    mutable int n;\n    int m;\n};\nclass B\n{\n"
                                               "    int k;\n    void f() const;\n};")),
              (std::set<std::string>{"A"}));
}

// The mutable globals of `archivo` (its code `codigo`) no allowance covers:
// each allowance covers one variable, so a second one with the same text in
// the file is not covered. `usados` receives the allowances used.
std::vector<Encontrado> GlobalesSinPermiso(const std::string& archivo, const std::string& codigo,
                                           std::set<const Permiso*>& usados,
                                           const std::set<std::string>& conMutable = {})
{
    std::vector<Encontrado> r;
    std::set<const Permiso*> enEste;
    for (const Encontrado& e : GlobalesMutables(codigo, conMutable)) {
        const Permiso* p = Cubre(kGlobalesDelMotor, archivo, e.que);
        if (p && enEste.insert(p).second)
            usados.insert(p);
        else
            r.push_back(e);
    }
    return r;
}

TEST(Estructura, UnGlobalPermitidoNoCubreAOtroIgual)
{
    std::set<const Permiso*> usados;
    const std::string uno = "namespace solucion {\nint ConexionSesion = VACIO;\n}\n";
    EXPECT_TRUE(GlobalesSinPermiso("solution/InfoSesion.cpp", uno, usados).empty());
    EXPECT_EQ(usados.size(), 1u);
    const std::string dos = "namespace solucion {\nint ConexionSesion = VACIO;\nnamespace otro {\n"
                            "int ConexionSesion = VACIO;\n}\n}\n";
    EXPECT_EQ(GlobalesSinPermiso("solution/InfoSesion.cpp", dos, usados),
              (std::vector<Encontrado>{{4, "int ConexionSesion = VACIO"}}));
    EXPECT_EQ(GlobalesSinPermiso("solution/Otra.cpp", uno, usados).size(), 1u);
}

TEST(Estructura, ElMotorNoGuardaEstadoEnGlobales)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const Permiso*> usados;
    size_t leidos = 0;
    // The classes with a mutable member the engine's code can reach.
    std::set<std::string> conMutable;
    for (const std::string& a : LeeArbol().archivos)
        if (DelMotor(a) || a.compare(0, 9, "platform/") == 0)
            conMutable.merge(ClasesConMutable(DeclaracionesDe(SoloCodigo(TextoDe(raiz / a)))));
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelMotor(a)) continue;
        ++leidos;
        for (const Encontrado& e : GlobalesSinPermiso(a, SoloCodigo(TextoDe(raiz / a)), usados, conMutable))
            ADD_FAILURE() << a << ":" << e.linea << " \"" << e.que
                          << "\" is a mutable global of the engine: keep it in the object that owns the work "
                             "(the run, the school, the organiser's state)";
    }
    EXPECT_GT(leidos, 50u) << "the engine's files were not read";
    SinPermisosSobrantes(kGlobalesDelMotor, usados, "a mutable global");
}

// -- The windows' members --
//
// A window class (a class of the product's Qt folders whose bases reach a Qt
// widget) keeps its controls and state private: no data member under public
// access, neither its own nor one a public base brings. Others reach what
// they need through typed operations (PuertaDatos(), Item(ItemMenu)), so
// the window decides what they may do with it and none can point its
// members elsewhere. A plain struct of values that is no window is no
// concern of this rule.

bool EsWidgetQt(const std::string& clase)
{
    static const std::regex widget(
        R"(^Q(Widget|Dialog|MainWindow|Frame|AbstractScrollArea|AbstractItemView|TableView|TreeView|ListView|)"
        R"(HeaderView|TableWidget|TreeWidget|ListWidget|ComboBox|FontComboBox|LineEdit|TextEdit|PlainTextEdit|)"
        R"(TextBrowser|Label|AbstractButton|PushButton|ToolButton|CheckBox|RadioButton|GroupBox|TabWidget|TabBar|)"
        R"(StackedWidget|Splitter|ScrollArea|MenuBar|Menu|ToolBar|StatusBar|ProgressBar|AbstractSpinBox|SpinBox|)"
        R"(DoubleSpinBox|AbstractSlider|Slider|ScrollBar|Dial|DockWidget|Wizard|WizardPage|MessageBox|)"
        R"(FileDialog|ColorDialog|FontDialog|InputDialog|ProgressDialog|PrintDialog|PrintPreviewDialog|)"
        R"(PrintPreviewWidget|CalendarWidget|DateTimeEdit|DateEdit|TimeEdit|GraphicsView|OpenGLWidget|)"
        R"(SplashScreen|MdiArea|MdiSubWindow|ToolBox|LCDNumber|KeySequenceEdit|DialogButtonBox|)"
        R"(CommandLinkButton|ColumnView|UndoView|RubberBand|SizeGrip|FocusFrame)$)");
    return std::regex_match(clase, widget);
}

// The names a data member's declaration declares: `QSpinBox *a, *b = nullptr` gives a and b.
std::vector<std::string> NombresDeclarados(const std::string& s)
{
    const std::string u = SinAdornos(SinCabeceraPlantilla(s));
    static const std::regex nombre(R"((\w+)\W*$)");
    std::vector<std::string> r;
    for (size_t i = 0; i <= u.size();) {
        size_t coma = Fuera(u, ',', i);
        if (coma == std::string::npos) coma = u.size();
        std::string d = SinIniciador(u.substr(i, coma - i));
        i = coma + 1;
        // Past its array bounds and a bit-field's width.
        d = d.substr(0, std::min(d.find('['), d.size()));
        const size_t dos = Fuera(d, ':');
        if (dos != std::string::npos && (dos + 1 >= d.size() || d[dos + 1] != ':') &&
            (dos == 0 || d[dos - 1] != ':'))
            d = d.substr(0, dos);
        std::smatch m;
        if (std::regex_search(d, m, nombre)) r.push_back(m[1]);
    }
    return r;
}

// A public data member of a class, named.
struct MiembroPublico
{
    int linea;
    std::string nombre;
    std::string declaracion;
};

// A class as the rule sees it: where it is, its public data members (a
// class's constant, static and never changing, is no data member of its
// objects).
struct ClaseDelArbol
{
    std::string archivo;
    ClaseLeida clase;
    std::vector<MiembroPublico> publicos;
};

std::vector<ClaseDelArbol> ClasesDe(const std::string& archivo, const std::string& codigo)
{
    const Declaraciones d = DeclaracionesDe(codigo);
    std::vector<ClaseDelArbol> r;
    for (const ClaseLeida& c : d.clases)
        r.push_back({archivo, c, {}});
    for (const Declaracion& x : d.declaraciones) {
        if (x.ambito != Ambito::Clase || !x.publica || !EsVariable(x.texto)) continue;
        if (!Palabras(SinIniciador(x.texto), "static").empty() && EsConstante(x.texto)) continue;
        for (const std::string& n : NombresDeclarados(x.texto))
            r[static_cast<size_t>(x.clase)].publicos.push_back({x.linea, n, x.texto});
    }
    return r;
}

// What breaks the rule: a public data member of a window class, its own or
// one a public base that is no window brings it (the member's class, `de`).
struct MiembroDeVentana
{
    std::string archivo; // the window's
    int linea;           // the member's, or the window's head for an inherited one
    std::string ventana;
    std::string miembro;
    std::string que; // what the message says
};

// The window classes among `clases` that break the rule.
// `ventanas`, when given, receives the window classes' names.
std::vector<MiembroDeVentana> MiembrosPublicosDeVentanas(const std::vector<ClaseDelArbol>& clases,
                                                         const std::set<std::string>& carpetasVentana,
                                                         std::set<std::string>* ventanas = nullptr)
{
    std::multimap<std::string, const ClaseDelArbol*> porNombre;
    for (const ClaseDelArbol& c : clases)
        if (!c.clase.nombre.empty()) porNombre.emplace(c.clase.nombre, &c);
    // Whether a class reaches a Qt widget through its bases.
    std::map<std::string, bool> esVentana;
    std::function<bool(const std::string&, int)> ventana = [&](const std::string& n, int hondo) {
        if (EsWidgetQt(n)) return true;
        if (hondo > 20) return false;
        auto [it, nuevo] = esVentana.emplace(n, false);
        if (!nuevo) return it->second;
        bool si = false;
        auto [a, b] = porNombre.equal_range(n);
        for (auto k = a; k != b && !si; ++k)
            for (const auto& [base, _] : k->second->clase.bases)
                si = si || ventana(base, hondo + 1);
        return esVentana[n] = si;
    };
    std::vector<MiembroDeVentana> r;
    for (const ClaseDelArbol& c : clases) {
        const Carpeta* carpeta = CarpetaDe(c.archivo);
        if (!carpeta || !carpetasVentana.count(carpeta->ruta) || c.clase.nombre.empty() ||
            !ventana(c.clase.nombre, 0))
            continue;
        if (ventanas) ventanas->insert(c.clase.nombre);
        for (const MiembroPublico& m : c.publicos)
            r.push_back(
                {c.archivo, m.linea, c.clase.nombre, m.nombre,
                 c.clase.nombre + "::" + m.nombre + " (\"" + m.declaracion + "\") is a public data member"});
        // The public data members its public bases that are no windows bring.
        std::set<std::string> vistas;
        std::function<void(const std::string&)> bases = [&](const std::string& n) {
            auto [a, b] = porNombre.equal_range(n);
            for (auto k = a; k != b; ++k)
                for (const auto& [base, publica] : k->second->clase.bases) {
                    if (!publica || EsWidgetQt(base) || ventana(base, 0) || !vistas.insert(base).second)
                        continue;
                    auto [x, y] = porNombre.equal_range(base);
                    for (auto j = x; j != y; ++j)
                        for (const MiembroPublico& m : j->second->publicos)
                            r.push_back({c.archivo, c.clase.linea, c.clase.nombre, m.nombre,
                                         c.clase.nombre + " inherits " + base + " publicly, whose " +
                                             m.nombre + " (" + j->second->archivo + ":" +
                                             std::to_string(m.linea) + ") is then its public data member"});
                    bases(base);
                }
        };
        bases(c.clase.nombre);
    }
    return r;
}

std::set<std::string> CarpetasDeVentanas()
{
    std::set<std::string> r;
    for (const Carpeta& c : kCarpetas)
        if (c.qt && DelProducto(std::string(c.ruta) + "/x")) r.insert(c.ruta);
    return r;
}

TEST(Estructura, LosMiembrosPublicosDeLasVentanasSeVen)
{
    const std::set<std::string> carpetas = {"shell/ui", "platform/qt"};
    const Plantado casos[] = {
        {"class TForm : public QDialog\n{\n    Q_OBJECT\n  public:\n    explicit TForm(QWidget* p);\n"
         "    QPushButton* BAceptar = nullptr;\n    int Modo;\n  private:\n    QLabel* etiqueta_;\n};",
         {6, 7}},
        {"struct TPanel : QWidget\n{\n    QLabel* Titulo;\n};", {3}},
        {"class TBase : public QWidget\n{\n  public:\n    QPointer<QWidget> Marco;\n};\n"
         "class THija : public TBase\n{\n  public slots:\n    void Pulsa();\n  public:\n    int Cuenta = "
         "0;\n};",
         {4, 11}},
        {"class TVista : public QTableView\n{\n  signals:\n    void Cambia(int);\n  public:\n"
         "    static int Ultima;\n    std::function<void()> AlCambiar;\n};",
         {6, 7}},
        // A public base that is no window brings its members.
        {"struct Controles\n{\n    QMenuBar* Menu = nullptr;\n    QToolBar* Barra = nullptr;\n};\n"
         "class TMain : public QMainWindow, public Interfaz, public Controles\n{\n    Q_OBJECT\n};",
         {6, 6}},
        {"struct Controles\n{\n    QMenuBar* Menu = nullptr;\n};\n"
         "class TMain : public QMainWindow, private Controles\n{\n  public:\n    QMenuBar& Menu() const;\n};",
         {}},
        // No window, or nothing public.
        {"struct Opciones\n{\n    int ancho = 0;\n    QString titulo;\n};\n"
         "class TForm : public QDialog\n{\n  public:\n    struct Fila\n    {\n        int n;\n    };\n"
         "    void Fija(const Opciones& o);\n    static TForm* Crea(QWidget* p);\n"
         "    QPushButton& Boton() const { return *boton_; }\n    enum class Modo { A, B };\n"
         "    using Lista = std::vector<Fila>;\n    TForm(QWidget* p) : QDialog(p), boton_{nullptr} {}\n"
         "  protected:\n    QLabel* etiqueta_ = nullptr;\n  private:\n    QPushButton* boton_;\n"
         "    Opciones o_;\n};",
         {}},
        {"class TModelo : public QAbstractTableModel\n{\n  public:\n    int filas = 0;\n};", {}},
    };
    CompruebaPlantados(casos, [&](const char* texto) {
        return MiembrosPublicosDeVentanas(ClasesDe("shell/ui/X.h", SoloCodigo(texto)), carpetas);
    });
    EXPECT_EQ(NombresDeclarados("QSpinBox *EdDia1, *EdHora1 = nullptr"),
              (std::vector<std::string>{"EdDia1", "EdHora1"}));
    EXPECT_EQ(NombresDeclarados("std::map<int, QLabel*> Etiquetas{}, Otras"),
              (std::vector<std::string>{"Etiquetas", "Otras"}));
    EXPECT_EQ(NombresDeclarados("TComboBusqueda* Textos[9]"), (std::vector<std::string>{"Textos"}));
    EXPECT_EQ(NombresDeclarados("void (*AlCambiar)(int) = nullptr"), (std::vector<std::string>{"AlCambiar"}));
    EXPECT_EQ(NombresDeclarados("int a = f(1, 2), b : 3"), (std::vector<std::string>{"a", "b"}));
    // Only the windows' folders: a plain folder's class is no window.
    EXPECT_TRUE(MiembrosPublicosDeVentanas(
                    ClasesDe("shell/X.h", SoloCodigo("struct T : QWidget\n{\n    int n;\n};")), carpetas)
                    .empty());
    EXPECT_EQ(CarpetasDeVentanas().count("shell/ui"), 1u);
    EXPECT_EQ(CarpetasDeVentanas().count("platform/qt"), 1u);
    EXPECT_EQ(CarpetasDeVentanas().count("apps"), 1u);
    EXPECT_EQ(CarpetasDeVentanas().count("tests"), 0u);
}

TEST(Estructura, LasVentanasNoTienenMiembrosPublicos)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::vector<ClaseDelArbol> clases;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a)) continue;
        const auto de = ClasesDe(a, SoloCodigo(TextoDe(raiz / a)));
        clases.insert(clases.end(), de.begin(), de.end());
    }
    std::set<std::string> ventanas;
    for (const MiembroDeVentana& m : MiembrosPublicosDeVentanas(clases, CarpetasDeVentanas(), &ventanas))
        ADD_FAILURE() << m.archivo << ":" << m.linea << " " << m.que
                      << ": a window keeps its controls and state private and hands out what others need "
                         "through typed operations";
    // The rule sees the windows: a walk that found none would pass unseen.
    for (const char* v :
         {"TMainForm", "TMarcoDatos", "TFormGenerar", "TControlaForm", "TFormQInter", "RejillaTabla"})
        EXPECT_TRUE(ventanas.count(v)) << v << " was not taken for a window";
    EXPECT_GT(ventanas.size(), 60u);
}

// ---- One door for each job ----
//
// A job the project does in one place is done there only: names are ordered
// by plat::ComparaTexto (platform/ComparaTexto.h), a folder is locked by
// plat::CerrojoCarpeta and a file by the table layer's lock, every
// whole-file writer says whether it follows a link, a window shows what a
// table operation met (plat::EjecutaOrden), a destructor lets no error out,
// and a window reaches another through what the program installs, never by
// its class's name or its title. A second way of any of them, found in the
// product's code, fails here with its file and line.

// What a finder of these rules sees at `p`: the code, not a preprocessor line.
struct Anotador
{
    const std::string& codigo;
    std::set<Encontrado> r;
    void operator()(size_t p, const std::string& que)
    {
        if (!EnLineaDelPreprocesador(codigo, p)) r.insert({LineaDe(codigo, p), que});
    }
    std::vector<Encontrado> Lista() const { return {r.begin(), r.end()}; }
};

// Where the bracket opening at `abre` closes, or npos.
size_t Cierra(const std::string& codigo, size_t abre)
{
    const char a = codigo[abre], c = a == '(' ? ')' : a == '[' ? ']' : '}';
    int hondo = 0;
    for (size_t i = abre; i < codigo.size(); ++i) {
        hondo += codigo[i] == a ? 1 : codigo[i] == c ? -1 : 0;
        if (hondo == 0) return i;
    }
    return std::string::npos;
}

// Every finding of `halla` (given a file's text as written) in the
// product's files that `entra` admits, but those an allowance among
// `permisos` covers (its line's code, trimmed); `regla` says what to do
// instead. An allowance that covers nothing any more fails too.
template <class Entra, class Halla>
void RevisaProducto(Entra entra, Halla halla, std::span<const Permiso> permisos, const std::string& regla,
                    size_t minimo = 100)
{
    const fs::path raiz(TV_SOURCE_DIR);
    std::set<const Permiso*> usados;
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a) || !entra(a)) continue;
        ++leidos;
        const std::string texto = TextoDe(raiz / a);
        const std::vector<std::string> lineas = Lineas(SoloCodigo(texto));
        for (const Encontrado& e : halla(texto)) {
            const std::string linea = Recorta(lineas[static_cast<size_t>(e.linea - 1)]);
            if (!Toma(permisos, a, linea, usados))
                ADD_FAILURE() << a << ":" << e.linea << " " << e.que << ": " << regla;
        }
    }
    EXPECT_GT(leidos, minimo) << "the product's files were not read";
    for (const Permiso& p : permisos)
        EXPECT_TRUE(usados.count(&p)) << p.archivo << ": " << (p.que ? p.que : "") << " is allowed ("
                                      << p.porque << ") but no longer found";
}

// A finder of code (SoloCodigo's) given a file's text as written.
template <auto Halla> std::vector<Encontrado> EnCodigo(const std::string& texto)
{
    return Halla(SoloCodigo(texto));
}

// A finder of code and its string literals (SoloCodigo's) given a file's text as written.
template <auto Halla> std::vector<Encontrado> EnCodigoYTextos(const std::string& texto)
{
    std::vector<std::string> textos;
    const std::string codigo = SoloCodigo(texto, &textos);
    return Halla(codigo, textos);
}

bool Todos(const std::string&)
{
    return true;
}

// -- The order of names --
//
// A list of names reads in the order the tables' indexes keep (letters
// first, accents aside, Ñ after N): plat::ComparaTexto, ComparaTextoSinCaso
// and the orders OrdenNombres and OrdenNombresSinCaso, in
// platform/ComparaTexto.h. Any other order of texts is a second one: the
// locale's (localeAwareCompare, QCollator, strcoll, std::collate), a
// comparison whose sign is read (`strcmp(a, b) < 0`, `a.compare(b)` kept or
// ordered) or that folds case on its own (`compare(a, b,
// Qt::CaseInsensitive)`, strcasecmp), a sort whose comparator orders texts
// with `<` or whose range is a list of names sorted by std::string's `<`,
// and a list of texts sorted by Qt. A comparison read only for equality
// (`== 0`, `!= 0`, `!strcmp`) orders nothing.

bool NombreDeTexto(const std::string& nombre)
{
    static const std::regex texto(R"(nombre|texto|titulo|name|abrev|etiqueta|palabra)", std::regex::icase);
    return std::regex_search(nombre, texto);
}

// Whether a comparator (its head: parameters; its body) orders texts by a
// `<` or a comparison of its own rather than by plat::ComparaTexto: its
// parameters are texts and it compares them, or it compares a member or
// call named for a text (`a.nombre < b.nombre`, `a.Titulo() > b.Titulo()`).
bool ComparaTextosASuManera(const std::string& cabeza, const std::string& cuerpo)
{
    if (cuerpo.find("ComparaTexto") != std::string::npos || cuerpo.find("OrdenNombres") != std::string::npos)
        return false;
    static const std::regex textoTipo(R"(\b(string|QString|string_view|wstring|char)\b)");
    static const std::regex ordena(R"([^<>\-=]\s*(<=>|<|>|<=|>=)\s*[^<>=])");
    static const std::regex miembroTexto(
        R"((\w*(nombre|texto|titulo|name|abrev|etiqueta|palabra)\w*)\s*(\(\s*\))?\s*(<|>)[^<>])",
        std::regex::icase);
    const bool compara = std::regex_search(cuerpo, ordena) || cuerpo.find("compare") != std::string::npos ||
                         cuerpo.find("strcmp") != std::string::npos;
    return (std::regex_search(cabeza, textoTipo) && compara) || std::regex_search(cuerpo, miembroTexto);
}

// A lambda's head (capture and parameters) and body, split at its brace.
std::pair<std::string, std::string> PartesDeLambda(const std::string& a)
{
    const size_t llave = std::min(a.find('{'), a.size());
    return {a.substr(0, llave), a.substr(llave)};
}

// The sorts of `codigo` that order texts by an order of their own.
void OrdenacionesDeTextos(const std::string& codigo, Anotador& anota)
{
    for (const char* f : {"sort", "stable_sort", "partial_sort", "partial_sort_copy", "nth_element"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            if (Siguiente(codigo, p, f, &i) != '(') continue;
            const std::vector<std::string> args = Argumentos(codigo, i);
            const std::string c = Calificador(codigo, p);
            if (!c.empty() && c != "." && c != "std" && c != "ranges" && c != "::") continue;
            // The comparators given: a lambda, or one named for an order.
            bool comparador = false;
            for (size_t k = c == "." ? 0 : 1; k < args.size(); ++k) {
                const std::string& a = args[k];
                if (a.empty() || a[0] != '[') {
                    comparador = comparador || a.find("Orden") != std::string::npos ||
                                 a.find("ComparaTexto") != std::string::npos ||
                                 a.find("less") != std::string::npos ||
                                 a.find("greater") != std::string::npos;
                    continue;
                }
                comparador = true;
                const auto [cabeza, cuerpo] = PartesDeLambda(a);
                if (ComparaTextosASuManera(cabeza, cuerpo))
                    anota(p, "sorts texts with a comparator of its own");
            }
            if (comparador) continue;
            // A list sorting itself (QStringList, std::list) by Qt's order or by `<`,
            // or a range of names sorted by std::string's `<`.
            std::string lista;
            if (c == ".") {
                if (args[0].find("Qt::Case") != std::string::npos) {
                    anota(p, "sorts a list of texts by Qt's order");
                    continue;
                }
                size_t fin;
                const char x = Anterior(codigo, p, &fin);
                size_t ini = x == '>' ? fin - 1 : fin;
                const size_t finObjeto = ini;
                while (ini > 0 && DePalabra(codigo[ini - 1]))
                    --ini;
                if (args[0].empty()) lista = codigo.substr(ini, finObjeto - ini);
            } else {
                static const std::regex rango(R"(^(\w+)\s*(\.|->)\s*(c?begin)\s*\(\s*\)$|^(\w+)$)");
                std::smatch m;
                if (!args.empty() && std::regex_match(args[0], m, rango)) lista = m[1].matched ? m[1] : m[4];
            }
            if (NombreDeTexto(lista)) anota(p, "sorts a list of names by std::string's <");
        }
}

std::vector<Encontrado> OrdenesDeNombres(const std::string& codigo)
{
    Anotador anota{codigo, {}};
    for (const char* f : {"localeAwareCompare", "QCollator", "QCollatorSortKey", "strcoll", "wcscoll",
                          "strxfrm", "wcsxfrm", "collate"})
        for (size_t p : Palabras(codigo, f))
            anota(p, std::string("orders texts by the locale with ") + f);
    for (const char* f : {"compare", "strcmp", "strncmp", "strcasecmp", "strncasecmp", "stricmp", "wcscmp",
                          "_stricmp", "qstrcmp"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            if (Siguiente(codigo, p, f, &i) != '(') continue;
            const size_t fin = Cierra(codigo, i);
            if (fin == std::string::npos) continue;
            std::string argumentos;
            for (const std::string& a : Argumentos(codigo, i))
                argumentos += a + ",";
            if (argumentos.find("Qt::Case") != std::string::npos) {
                anota(p, std::string("compares texts minding or folding case on its own with ") + f);
                continue;
            }
            // Read only for equality: `== 0`, `!= 0`, `0 ==`, `!strcmp(`.
            const size_t tras = codigo.find_first_not_of(" \t\n", fin + 1);
            // Where the expression that calls it starts: past its object (`a.`,
            // `c[i].t->`, `f(x).`) and qualifiers (`QString::`).
            size_t inicio = p;
            for (;;) {
                size_t k;
                const char x = Anterior(codigo, inicio, &k);
                if (x == '.' || (x == ':' && k > 0 && codigo[k - 1] == ':') ||
                    (x == '>' && k > 0 && codigo[k - 1] == '-')) {
                    size_t j;
                    char y = Anterior(codigo, x == '.' ? k : k - 1, &j);
                    while (y == ')' || y == ']') {
                        size_t abre = j;
                        for (int hondo = 0; abre != std::string::npos; --abre) {
                            hondo += codigo[abre] == y ? 1 : codigo[abre] == (y == ')' ? '(' : '[') ? -1 : 0;
                            if (hondo == 0 || abre == 0) break;
                        }
                        y = Anterior(codigo, abre, &j);
                    }
                    if (j == std::string::npos || !DePalabra(y)) break;
                    while (j > 0 && DePalabra(codigo[j - 1]))
                        --j;
                    inicio = j;
                    continue;
                }
                break;
            }
            size_t antes;
            const char a = Anterior(codigo, inicio, &antes);
            const bool igualdad =
                (tras != std::string::npos &&
                 (codigo.compare(tras, 2, "==") == 0 || codigo.compare(tras, 2, "!=") == 0)) ||
                (antes != std::string::npos && antes > 0 &&
                 (codigo.compare(antes - 1, 2, "==") == 0 || codigo.compare(antes - 1, 2, "!=") == 0)) ||
                a == '!';
            if (!igualdad) anota(p, std::string("orders texts by the sign of ") + f);
        }
    OrdenacionesDeTextos(codigo, anota);
    // An order of its own for a type: `operator<` or `<=>` that orders texts.
    for (size_t p : Palabras(codigo, "operator")) {
        const size_t o = codigo.find_first_not_of(" \t\n", p + 8);
        if (o == std::string::npos || (codigo[o] != '<' && codigo[o] != '>') ||
            codigo.compare(o, 2, "<<") == 0 || codigo.compare(o, 2, ">>") == 0)
            continue;
        const size_t abre = codigo.find('(', o);
        const size_t cierra = abre == std::string::npos ? abre : Cierra(codigo, abre);
        const size_t llave = cierra == std::string::npos ? cierra : codigo.find_first_of("{;", cierra);
        if (llave == std::string::npos || codigo[llave] != '{') continue;
        const size_t fin = Cierra(codigo, llave);
        if (fin != std::string::npos &&
            ComparaTextosASuManera(codigo.substr(abre, llave - abre), codigo.substr(llave, fin - llave + 1)))
            anota(p, "orders texts in an operator of its own");
    }
    return anota.Lista();
}

// The orders of texts outside platform/ComparaTexto that stay, with why.
const Permiso kOrdenesDeTextos[] = {
    {"platform/tablas/OrdenFilas.cpp", "const int d = p.claves[i].compare(p.claves[j]);",
     "the index's own order: two sort keys made of ComparaTexto's weights, compared byte for byte"},
    {"launcher/Version.cpp", "if (int c = na.compare(nb)) return c < 0 ? -1 : 1;",
     "two versions compared number by number (digits of the same length), no names"},
    {"launcher/Version.cpp", "if (int c = a.compare(b)) return c < 0 ? -1 : 1;",
     "the same versions' last tie, byte for byte"},
    {"tools/plantillas-base.cpp", "std::sort(textos.begin(), textos.end());",
     "the tool that writes the stock templates reads their text files in a fixed order: paths, no names "
     "shown"},
    {"platform/tablas/RecuperacionDiario.cpp",
     "std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {",
     "the journal's numbered parts (name-1, name-2, ..., name-10) in the order they were kept: by their "
     "numbers' length, then bytes, no name shown to the user"},
};

bool DeLaOrdenDeNombres(const std::string& archivo)
{
    static const std::regex unidad(R"(^platform/ComparaTexto\.(h|cpp)$)");
    return std::regex_match(archivo, unidad);
}

TEST(Estructura, UnaSegundaOrdenDeNombresSeVe)
{
    const Plantado casos[] = {
        {"if (a.localeAwareCompare(b) < 0)\n    return true;\nQCollator c;", {1, 3}},
        {"return QString::compare(a, b, Qt::CaseInsensitive) < 0;\nif (x.compare(y, Qt::CaseInsensitive) == "
         "0) {}",
         {1, 2}},
        {"return std::strcmp(a.Nombre, b.Nombre) < 0;\nconst int d = a.compare(b);\nif (strcoll(a, b) > 0) "
         "{}",
         {1, 2, 3}},
        {"if (strcasecmp(a, b) < 0) {}\nreturn strncasecmp(x, y, 3) > 0;", {1, 2}},
        {"std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return a < b; });",
         {1}},
        {"std::stable_sort(l.begin(), l.end(),\n    [](const QString& a, const QString& b) {\n        return "
         "a.toLower() < b.toLower();\n    });",
         {1}},
        {"std::sort(v.begin(), v.end(), [](const Fila& a, const Fila& b) { return a.nombre < b.nombre; });\n"
         "std::ranges::sort(v, [](const Fila& a, const Fila& b) { return a.Titulo() > b.Titulo(); });",
         {1, 2}},
        {"std::sort(nombres.begin(), nombres.end());\nstd::ranges::sort(titulos);", {1, 2}},
        {"lista.sort(Qt::CaseInsensitive);\nnombres.sort();", {1, 2}},
        {"bool operator<(const Fila& a, const Fila& b)\n{\n    return a.nombre < b.nombre;\n}\n"
         "auto operator<=>(const std::string& a, const T& b) { return a <=> b.t; }",
         {1, 5}},
        {"nombres.sort([](const QString& a, const QString& b) { return a < b; });", {1}},
        // The one order, equality, and orders of what is no text.
        {"std::sort(v.begin(), v.end(), plat::OrdenNombres());\nstd::set<std::string, plat::OrdenNombres> s;",
         {}},
        {"std::stable_sort(o.begin(), o.end(), [this](int a, int b) {\n    return "
         "plat::ComparaTextoSinCaso(c[a].t, "
         "c[b].t) < 0;\n});",
         {}},
        {"if (std::strcmp(a, \"x\") == 0 || !strcmp(b, c) || 0 != a.compare(b)) {}\n"
         "if (n.compare(0, base.size(), base) != 0) {}",
         {}},
        {"std::sort(v.begin(), v.end());\nstd::sort(sel.begin(), sel.end(), [&t](const Marcador& a, const "
         "Marcador& b) {\n    return t.ComparaMarcadores(a, b) < 0;\n});",
         {}},
        {"std::sort(v.begin(), v.end(), [](const E& a, const E& b) { return a.slot < b.slot; });\n"
         "std::sort(v.begin(), v.end(), std::greater<int>());",
         {}},
        {"if (t.startsWith(x, Qt::CaseInsensitive)) {}\nconst auto c = std::compare_three_way();", {}},
        {"if (strcasecmp(tipo.c_str(), \"Grup\") == 0) {}\nstd::sort(claves_.begin(), claves_.end());", {}},
        {"bool operator<(const Celda& a, const Celda& b) { return a.hora < b.hora; }\n"
         "friend auto operator<=>(const Id&, const Id&) = default;\nstd::cout << nombre;",
         {}},
    };
    CompruebaPlantados(casos, EnCodigo<OrdenesDeNombres>);
    EXPECT_TRUE(DeLaOrdenDeNombres("platform/ComparaTexto.h"));
    EXPECT_FALSE(DeLaOrdenDeNombres("platform/EjecutaOrden.h"));
}

TEST(Estructura, LosNombresSeOrdenanDeUnaSolaManera)
{
    RevisaProducto(
        [](const std::string& a) { return !DeLaOrdenDeNombres(a); }, EnCodigo<OrdenesDeNombres>,
        kOrdenesDeTextos,
        "names are ordered and compared by plat::ComparaTexto, ComparaTextoSinCaso or OrdenNombres "
        "(platform/ComparaTexto.h), the order the tables' indexes keep");
}

// -- Locks --
//
// A folder is locked by plat::CerrojoCarpeta (platform/CerrojoCarpeta.h),
// which holds it for the program's life and names who holds it; a table's
// file by the table layer's lock with its bounded wait (platform/tablas/
// CerrojoTabla.h, and CerrojoEnArchivo.h where a disk keeps no locks). A lock taken anywhere else
// (`flock`, `lockf`, an fcntl record lock, a QLockFile) is a second lock,
// which the first neither sees nor waits for.

std::vector<Encontrado> Cerrojos(const std::string& codigo)
{
    Anotador anota{codigo, {}};
    for (const char* f : {"flock", "lockf", "lockf64"})
        for (size_t p : Palabras(codigo, f))
            if (Siguiente(codigo, p, f) == '(' && !NombreAjeno(codigo, p))
                anota(p, std::string("locks a file or folder with ") + f + "()");
    for (size_t p : Palabras(codigo, "fcntl")) {
        size_t i;
        if (Siguiente(codigo, p, "fcntl", &i) != '(' || NombreAjeno(codigo, p)) continue;
        const auto args = Argumentos(codigo, i);
        if (args.size() >= 2 && std::regex_search(args[1], std::regex(R"(\bF_(OFD_)?SETLKW?(64)?\b)")))
            anota(p, "locks a file or folder with an fcntl record lock");
    }
    for (size_t p : Palabras(codigo, "QLockFile"))
        if (!NombreAjeno(codigo, p)) anota(p, "locks a file or folder with a QLockFile");
    return anota.Lista();
}

// The one unit that locks a folder and the one that locks a table's file
// (the table layer's, wherever the layer keeps it).
bool DeLosCerrojos(const std::string& archivo)
{
    static const std::regex unidades(R"(^platform/CerrojoCarpeta\.(h|cpp)$)");
    return std::regex_match(archivo, unidades) || DeLaCapaDeTablas(archivo);
}

TEST(Estructura, UnSegundoCerrojoSeVe)
{
    const Plantado casos[] = {
        {"if (::flock(fd, LOCK_EX | LOCK_NB) != 0)\n    return;\nflock(d, LOCK_UN);", {1, 3}},
        {"lockf(fd, F_TLOCK, 0);\n::fcntl(fd, F_SETLK, &l);\nfcntl(fd,\n    F_OFD_SETLKW, &l);", {1, 2, 3}},
        {"QLockFile cerrojo(carpeta + QStringLiteral(\"/.cerrojo\"));", {1}},
        // What takes no lock.
        {"::fcntl(fd, F_GETFL);\nfcntl(fd, F_SETFD, FD_CLOEXEC);\n::fcntl(fd, F_GETLK, &l);", {}},
        {"plat::CerrojoCarpeta c(dir);\nCerrojoTabla t(fd);\nobj.flock(x);\n// ::flock(fd, LOCK_EX);", {}},
        {"#include <sys/file.h>\nconst char* t = \"flock(fd)\";", {}},
    };
    CompruebaPlantados(casos, EnCodigo<Cerrojos>);
    EXPECT_TRUE(DeLosCerrojos("platform/CerrojoCarpeta.cpp"));
    EXPECT_TRUE(DeLosCerrojos("platform/tablas/CerrojoEnArchivo.h"));
    EXPECT_FALSE(DeLosCerrojos("platform/Archivos.cpp"));
    EXPECT_FALSE(DeLosCerrojos("shell/CerrojoCarpeta.cpp"));
}

TEST(Estructura, SoloSusUnidadesCierranCarpetasYArchivos)
{
    RevisaProducto([](const std::string& a) { return !DeLosCerrojos(a); }, EnCodigo<Cerrojos>, {},
                   "a folder is locked by plat::CerrojoCarpeta, a table's file by the table layer's lock "
                   "(platform/tablas/CerrojoEnArchivo.h)");
}

// -- Links --
//
// Every whole-file writer and reader (platform/Archivos.h: EscrituraAparte,
// EscribeArchivo, EscribeArchivoAtomico, LeeArchivoAcotado, CopiarArchivo)
// is told by each caller whether it follows a link at the name (plat::Enlace):
// a table's is replaced, a user's file followed. A default (an argument's,
// `Enlace enlace = Enlace::Sigue`, or a member's, `Enlace enlace{}`) lets a
// new caller follow a link without saying so.

// The other names `codigos` give plat::Enlace, on top of `nombres`: every
// `using x = Enlace;` and `typedef Enlace x;`, and every alias of one already
// known, to the last.
std::set<std::string> AliasDeEnlace(const std::vector<std::string>& codigos, std::set<std::string> nombres)
{
    static const std::regex usa(
        R"(\busing\s+(\w+)\s*=\s*(?:typename\s+)?(?:(?:::)?\s*\w+\s*::\s*)*(\w+)\s*;)");
    static const std::regex tipo(R"(\btypedef\s+(?:(?:::)?\s*\w+\s*::\s*)*(\w+)\s+(\w+)\s*;)");
    for (size_t antes = 0; antes != nombres.size();) {
        antes = nombres.size();
        for (const std::string& c : codigos) {
            for (auto it = std::sregex_iterator(c.begin(), c.end(), usa); it != std::sregex_iterator(); ++it)
                if (nombres.count((*it)[2].str())) nombres.insert((*it)[1].str());
            for (auto it = std::sregex_iterator(c.begin(), c.end(), tipo); it != std::sregex_iterator(); ++it)
                if (nombres.count((*it)[1].str())) nombres.insert((*it)[2].str());
        }
    }
    return nombres;
}

// The aliases of plat::Enlace each of the tree's files declares, on top of
// those it reaches through its includes, however far: an alias declared in
// a header names the type in every file that includes it, and nowhere else.
std::set<std::string> AliasDeEnlaceAlcanzados(const std::string& archivo)
{
    static const auto porArchivo = [] {
        std::map<std::string, std::vector<std::string>> incluye;
        for (const Inclusion& i : LeeArbol().inclusiones)
            if (!i.destino.empty()) incluye[i.archivo].push_back(i.destino);
        // Only a file that names the type can declare an alias of it.
        std::map<std::string, std::string> codigos;
        for (const std::string& a : LeeArbol().archivos)
            if (std::string t = TextoDe(fs::path(TV_SOURCE_DIR) / a); t.find("Enlace") != std::string::npos)
                codigos[a] = SoloCodigo(t);
        return std::make_pair(incluye, codigos);
    }();
    const auto& [incluye, codigos] = porArchivo;
    std::vector<std::string> vistos, pendientes{archivo};
    while (!pendientes.empty()) {
        const std::string a = pendientes.back();
        pendientes.pop_back();
        if (std::find(vistos.begin(), vistos.end(), a) != vistos.end()) continue;
        vistos.push_back(a);
        if (auto i = incluye.find(a); i != incluye.end())
            pendientes.insert(pendientes.end(), i->second.begin(), i->second.end());
    }
    std::vector<std::string> suyos;
    for (const std::string& a : vistos)
        if (auto c = codigos.find(a); c != codigos.end()) suyos.push_back(c->second);
    return AliasDeEnlace(suyos, {"Enlace"});
}

// The defaults of `codigo` (SoloCodigo's) for plat::Enlace, the type named
// as itself or as any of `alias`.
std::vector<Encontrado> EnlacesPorDefecto(const std::string& codigo, const std::set<std::string>& alias = {})
{
    Anotador anota{codigo, {}};
    std::set<std::string> nombres = AliasDeEnlace({codigo}, {"Enlace"});
    nombres.insert(alias.begin(), alias.end());
    for (const std::string& n : nombres) {
        if (codigo.find(n) == std::string::npos) continue;
        // A parameter's default, a function's or a template's.
        const std::regex argumento(R"([(,<]\s*(const\s+)?((::)?\s*\w+\s*::\s*)*)" + n +
                                   R"(\s*&?\s*(\w+\s*)?=[^=])");
        for (auto it = std::sregex_iterator(codigo.begin(), codigo.end(), argumento);
             it != std::sregex_iterator(); ++it) {
            const std::string m = it->str(0);
            anota(static_cast<size_t>(it->position(0)) + m.rfind(n, m.find('=')),
                  "gives a link's handling (plat::Enlace) a default argument");
        }
        // A member's default needs the type named as such (`Enlace e`), not only its values
        // (`Enlace::Sigue`).
        bool comoTipo = false;
        for (size_t p : Palabras(codigo, n))
            comoTipo = comoTipo || Siguiente(codigo, p, n.c_str()) != ':';
        if (!comoTipo) continue;
        const std::regex miembro(R"(^((mutable|const|static|inline|constexpr) )*((\w+ ?:: ?)*))" + n +
                                 R"( \w+ ?(=|\{\}))");
        for (const Declaracion& d : DeclaracionesDe(codigo).declaraciones)
            if (d.ambito == Ambito::Clase && std::regex_search(d.texto, miembro))
                anota.r.insert({d.linea, "gives a link's handling (plat::Enlace) a default member value"});
    }
    return anota.Lista();
}

TEST(Estructura, UnEnlacePorDefectoSeVe)
{
    const Plantado casos[] = {
        {"int CopiarArchivo(const std::string& d, const std::string& o, Enlace enlace = Enlace::Sigue);",
         {1}},
        {"bool EscribeArchivoAtomico(const fs::path& d, std::string_view t,\n    plat::Enlace = "
         "plat::Enlace::Reemplaza);",
         {2}},
        {"void f(int a, const Enlace e = Enlace::Sigue)\n{\n}", {1}},
        {"struct Opciones\n{\n    Enlace enlace = Enlace::Sigue;\n    plat::Enlace otro{Enlace::Reemplaza};\n"
         "    Enlace tercero{};\n};",
         {3, 4, 5}},
        // Every caller says it; a local variable or a member without default.
        {"int CopiarArchivo(const std::string& d, const std::string& o, Enlace enlace);\n"
         "struct Opciones\n{\n    Enlace enlace;\n};",
         {}},
        {"void f()\n{\n    Enlace e = sigue ? Enlace::Sigue : Enlace::Reemplaza;\n    g(x, e == "
         "Enlace::Sigue);\n}",
         {}},
        {"EscribeArchivo(d, t, Enlace::Reemplaza);\nif (enlace == Enlace::Sigue) {}", {}},
        // The type under another name, or a template's parameter.
        {"using Modo = plat::Enlace;\nint CopiarArchivo(const std::string& d, const std::string& o,\n"
         "    Modo m = Modo::Sigue);",
         {3}},
        {"typedef Enlace E;\nusing F = E;\nvoid f(F f = F::Sigue);\nstruct S\n{\n    E e{};\n};", {3, 6}},
        {"template <Enlace E = Enlace::Sigue>\nbool EscribeArchivo(const fs::path& d, std::string_view t);",
         {1}},
        {"using Modo = plat::Enlace;\nvoid f(Modo m);\nusing Otro = int;\nvoid g(Otro o = 0);", {}},
    };
    CompruebaPlantados(casos, [](const char* texto) { return EnlacesPorDefecto(SoloCodigo(texto)); });
    // An alias declared in a header names the type in the files that include it.
    EXPECT_EQ(AliasDeEnlace({"using M = plat::Enlace;", "typedef M N;\nusing O = int;"}, {"Enlace"}),
              (std::set<std::string>{"Enlace", "M", "N"}));
    EXPECT_EQ(EnlacesPorDefecto("void f(M m = M::Sigue);", {"M"}).size(), 1u);
    EXPECT_TRUE(EnlacesPorDefecto("void f(M m = M::Sigue);").empty());
}

TEST(Estructura, NingunEnlaceTienePorDefecto)
{
    const fs::path raiz(TV_SOURCE_DIR);
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a)) continue;
        ++leidos;
        const std::set<std::string> alias = AliasDeEnlaceAlcanzados(a);
        // Only a file that names the type, as itself or by an alias, can give it a default.
        const std::string texto = TextoDe(raiz / a);
        if (std::none_of(alias.begin(), alias.end(),
                         [&](const std::string& n) { return texto.find(n) != std::string::npos; }))
            continue;
        for (const Encontrado& e : EnlacesPorDefecto(SoloCodigo(texto), alias))
            ADD_FAILURE() << a << ":" << e.linea << " " << e.que
                          << ": every caller says whether a link at the name is followed";
    }
    EXPECT_GT(leidos, 100u) << "the product's files were not read";
}

// -- Errors in windows and destructors --
//
// A window shows what a table operation met (plat::EjecutaOrden): an empty
// catch drops it, and a list that could not be read shows as if whole. A
// catch left empty on purpose says why in a comment inside it. A destructor
// lets no error out (it would end the program): one that closes a table
// says what the table could not write (plat::CierraTablaDiciendo, or the
// close run through plat::EjecutaOrden); none throws, calls a table's
// throwing operation outside a try, or is `noexcept(false)`.

// The empty catches of `texto` (the file as written), none with a comment inside.
std::vector<Encontrado> CapturasVacias(const std::string& texto)
{
    const std::string codigo = SoloCodigo(texto);
    const std::vector<std::string> crudas = Lineas(texto);
    Anotador anota{codigo, {}};
    for (size_t p : Palabras(codigo, "catch")) {
        size_t i;
        if (Siguiente(codigo, p, "catch", &i) != '(') continue;
        const size_t cierra = Cierra(codigo, i);
        if (cierra == std::string::npos) continue;
        const size_t llave = codigo.find_first_not_of(" \t\n", cierra + 1);
        if (llave == std::string::npos || codigo[llave] != '{') continue;
        const size_t fin = Cierra(codigo, llave);
        if (fin == std::string::npos || codigo.find_first_not_of(" \t\n", llave + 1) != fin) continue;
        // What a table operation throws: anything, a standard exception, an error.
        const std::string tipo = Recorta(codigo.substr(i + 1, cierra - i - 1));
        if (tipo != "..." && tipo.find("exception") == std::string::npos &&
            tipo.find("Error") == std::string::npos)
            continue;
        bool porque = false;
        for (int l = LineaDe(codigo, llave); l <= LineaDe(codigo, fin); ++l) {
            const std::string& c = crudas[static_cast<size_t>(l - 1)];
            porque = porque || c.find("//") != std::string::npos || c.find("/*") != std::string::npos;
        }
        if (!porque) anota(p, "drops what it catches (" + tipo + ")");
    }
    return anota.Lista();
}

// A table's operations that can throw (plat::Tabla, plat::BaseDatos).
const std::set<std::string> kOperacionesQueLanzan = {
    "Abre",           "Cierra", "Publica", "CreaTabla", "BorraTabla", "VaciaTabla", "RenombraTabla",
    "EmpaquetaTabla", "Anade",  "Edita",   "Borra",     "Inserta",    "Refresca",
};

// A destructor's body with what a try, a catch or a lambda's body holds
// blanked out (line breaks kept, so that a place in it is the body's).
std::string FueraDeTry(const std::string& cuerpo)
{
    std::string r = cuerpo;
    const auto blanquea = [&](size_t desde, size_t hasta) {
        for (size_t k = desde; k <= hasta && k < r.size(); ++k)
            if (r[k] != '\n') r[k] = ' ';
    };
    for (size_t i = 0; i < cuerpo.size(); ++i) {
        size_t llave = std::string::npos;
        for (const char* k : {"try", "catch"}) {
            const size_t n = std::strlen(k);
            if ((i == 0 || !DePalabra(cuerpo[i - 1])) && cuerpo.compare(i, n, k) == 0 &&
                (i + n == cuerpo.size() || !DePalabra(cuerpo[i + n])))
                llave = cuerpo.find('{', i);
        }
        if (cuerpo[i] == '[') {
            // A lambda: past its capture and its parameters to its body.
            const size_t fin = Cierra(cuerpo, i);
            const size_t j = fin == std::string::npos ? fin : cuerpo.find_first_not_of(" \t\n", fin + 1);
            if (j != std::string::npos && cuerpo[j] == '{') llave = j;
            if (j != std::string::npos && cuerpo[j] == '(') {
                const size_t k = Cierra(cuerpo, j);
                const size_t l = k == std::string::npos ? k : cuerpo.find('{', k);
                const size_t m = k == std::string::npos ? k : cuerpo.find_first_of(";)", k + 1);
                if (l != std::string::npos && (m == std::string::npos || l < m)) llave = l;
            }
        }
        const size_t fin = llave == std::string::npos ? llave : Cierra(cuerpo, llave);
        if (fin == std::string::npos) continue;
        blanquea(i, fin);
        i = fin;
    }
    return r;
}

std::vector<Encontrado> DestructoresQueLanzan(const std::string& codigo)
{
    Anotador anota{codigo, {}};
    for (size_t p = codigo.find('~'); p != std::string::npos; p = codigo.find('~', p + 1)) {
        const size_t n = codigo.find_first_not_of(" \t\n", p + 1);
        if (n == std::string::npos ||
            !(std::isalpha(static_cast<unsigned char>(codigo[n])) || codigo[n] == '_'))
            continue;
        size_t fn = n;
        while (fn < codigo.size() && DePalabra(codigo[fn]))
            ++fn;
        const size_t abre = codigo.find_first_not_of(" \t\n", fn);
        if (abre == std::string::npos || codigo[abre] != '(') continue;
        // A destructor declared or defined (after `X::`, a statement's end, a
        // block's brace or `virtual`), with no parameters: no `~` of a value.
        size_t antes;
        const char a = Anterior(codigo, p, &antes);
        const bool virtual_ =
            antes != std::string::npos && antes >= 6 && codigo.compare(antes - 6, 7, "virtual") == 0;
        if (!(a == '\0' || a == ';' || a == '{' || a == '}' || a == ':' || virtual_)) continue;
        const size_t cierra = Cierra(codigo, abre);
        if (cierra == std::string::npos) continue;
        const std::string parametros = Recorta(codigo.substr(abre + 1, cierra - abre - 1));
        if (!parametros.empty() && parametros != "void") continue;
        const size_t fin = codigo.find_first_of("{;=", cierra);
        if (fin == std::string::npos) continue;
        std::string calificadores = codigo.substr(cierra + 1, fin - cierra - 1);
        calificadores.erase(
            std::remove_if(calificadores.begin(), calificadores.end(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
            calificadores.end());
        if (calificadores.find("noexcept(false)") != std::string::npos)
            anota(p, "declares a destructor that lets errors out (noexcept(false))");
        if (codigo[fin] != '{') continue;
        const size_t finCuerpo = Cierra(codigo, fin);
        if (finCuerpo == std::string::npos) continue;
        const std::string cuerpo = FueraDeTry(codigo.substr(fin, finCuerpo - fin + 1));
        const size_t base = fin;
        for (size_t q : Palabras(cuerpo, "throw"))
            anota(base + q, "throws from a destructor");
        for (const std::string& op : kOperacionesQueLanzan)
            for (size_t q : Palabras(cuerpo, op))
                if (Siguiente(cuerpo, q, op) == '(')
                    anota(base + q, "calls a table's " + op + "() from a destructor outside a try");
    }
    return anota.Lista();
}

TEST(Estructura, UnErrorDejadoCaerEnUnaVentanaSeVe)
{
    const Plantado casos[] = {
        {"try {\n    t.FijaIndice(i);\n} catch (...) {\n}", {3}},
        {"try {\n    t.Abre();\n} catch (const plat::ErrorTabla&) {}\ncatch (const std::exception& e) { }",
         {3, 4}},
        {"try { Lee(t); }\ncatch (const plat::ErrorTabla&)\n{\n\n}", {2}},
        // One that reports or says why it has nothing to lose; a rethrow.
        {"try {\n    t.FijaIndice(i);\n} catch (const plat::ErrorTabla& e) {\n    Informa(e);\n}", {}},
        {"try {\n    t.Cierra();\n} catch (...) {\n    // nothing is pending: the table is only read\n}", {}},
        {"try { f(); } catch (...) { /* the probe's answer is the failure itself */ }", {}},
        {"try {\n    Edita();\n} catch (const AbortoSilencioso&) {\n}", {}},
        {"try { f(); } catch (...) {\n    t.Cancela();\n    throw;\n}\nconst char* c = \"catch (...) {}\";",
         {}},
    };
    CompruebaPlantados(casos, [](const char* texto) { return CapturasVacias(texto); });
}

TEST(Estructura, NingunaVentanaDejaCaerUnError)
{
    const std::set<std::string> ventanas = CarpetasDeVentanas();
    RevisaProducto(
        [&](const std::string& a) {
            const Carpeta* c = CarpetaDe(a);
            return c && ventanas.count(c->ruta) > 0;
        },
        CapturasVacias, {},
        "a window shows what a table operation met (plat::EjecutaOrden); a catch left empty on purpose says "
        "why "
        "inside it",
        50);
}

TEST(Estructura, UnDestructorQueDejaSalirUnErrorSeVe)
{
    const Plantado casos[] = {
        {"TForm::~TForm()\n{\n    tabla_.Cierra();\n}", {3}},
        {"struct E\n{\n    ~E() noexcept(false) {}\n    virtual ~F() noexcept (false);\n};", {3, 4}},
        {"Escritura::~Escritura()\n{\n    if (pendiente_)\n        throw plat::ErrorTabla(\"x\");\n}", {4}},
        {"TEd::~TEd()\n{\n    if (t_->Activa()) {\n        t_->Publica();\n    }\n}", {4}},
        // What lets nothing out: said, caught, run through the command runner.
        {"TForm::~TForm()\n{\n    plat::CierraTablaDiciendo(*tabla_, kAtencion);\n}", {}},
        {"TC::~TC()\n{\n    plat::EjecutaOrden([this] { database_.Cierra(); }, kAtencion);\n}", {}},
        {"E::~E()\n{\n    try {\n        t.Cierra();\n    } catch (...) {\n        Dice();\n    }\n}", {}},
        {"TForm::~TForm() = default;\nvirtual ~T();\nint m = ~mascara(x);\np->~T();\nx = ~(a | b);", {}},
        {"void f()\n{\n    t.Cierra();\n}", {}},
    };
    CompruebaPlantados(casos, EnCodigo<DestructoresQueLanzan>);
}

// The destructors' calls that stay, with why.
const Permiso kDestructoresPermitidos[] = {
    {"platform/tablas/DbfArchivo.cpp", "Cierra();",
     "ArchivoDbf's own close, which ends a pending batch under a catch of its own and only closes its files"},
    {"dataentry/AnadirGrupo.cpp", "TablaGrup2.Cierra();",
     "the row is dropped (Cancela) just before, so the close has nothing to post and cannot fail"},
};

TEST(Estructura, NingunDestructorDejaSalirUnError)
{
    RevisaProducto(Todos, EnCodigo<DestructoresQueLanzan>, kDestructoresPermitidos,
                   "an error in a destructor ends the program; say it (plat::CierraTablaDiciendo, "
                   "plat::EjecutaOrden) or catch it there");
}

// -- Windows found by name --
//
// A window reaches another through what the program installs at start (the
// services structs and factories each subsystem's windows are given) or
// through a typed pointer (qobject_cast of a widget it holds). Finding one
// by its class's name (`inherits("...")`, `metaObject()->className()`,
// `typeid(...).name()`) or by its title (`windowTitle()` compared, as in a
// scan of QApplication::topLevelWidgets) finds nothing, silently, once the
// class is renamed or the title translated.

std::vector<Encontrado> VentanasPorNombre(const std::string& codigo)
{
    Anotador anota{codigo, {}};
    for (const char* f : {"inherits", "className"})
        for (size_t p : Palabras(codigo, f))
            if (Siguiente(codigo, p, f) == '(')
                anota(p, std::string("tells a window by its class's name (") + f + ")");
    for (size_t p : Palabras(codigo, "typeid")) {
        size_t i;
        if (Siguiente(codigo, p, "typeid", &i) != '(') continue;
        const size_t fin = Cierra(codigo, i);
        const size_t j = fin == std::string::npos ? fin : codigo.find_first_not_of(" \t\n", fin + 1);
        if (j != std::string::npos && codigo[j] == '.' &&
            codigo.compare(codigo.find_first_not_of(" \t\n", j + 1), 4, "name") == 0)
            anota(p, "tells a window by its class's name (typeid(...).name())");
    }
    static const std::regex comparado(
        R"(^\s*(==|!=|\.\s*(compare|startsWith|endsWith|contains|indexOf|toStdString|toUtf8|toLatin1)\b))");
    for (const char* f : {"windowTitle", "windowIconText", "windowFilePath"})
        for (size_t p : Palabras(codigo, f)) {
            size_t i;
            if (Siguiente(codigo, p, f, &i) != '(') continue;
            const size_t fin = Cierra(codigo, i);
            if (fin == std::string::npos) continue;
            size_t antes;
            size_t inicio = p;
            // Past the object (`w->`, `ventana.`) to what comes before it.
            for (char x = Anterior(codigo, inicio, &antes); x == '.' || x == '>';
                 x = Anterior(codigo, inicio, &antes)) {
                size_t k = x == '>' ? antes - 1 : antes;
                Anterior(codigo, k, &k);
                if (k == std::string::npos || !DePalabra(codigo[k])) break;
                while (k > 0 && DePalabra(codigo[k - 1]))
                    --k;
                inicio = k;
            }
            Anterior(codigo, inicio, &antes);
            const bool antesCompara =
                antes != std::string::npos && antes > 0 &&
                (codigo.compare(antes - 1, 2, "==") == 0 || codigo.compare(antes - 1, 2, "!=") == 0);
            if (antesCompara || std::regex_search(codigo.substr(fin + 1, 40), comparado))
                anota(p, std::string("tells a window by its title (") + f + ")");
        }
    return anota.Lista();
}

TEST(Estructura, UnaVentanaBuscadaPorSuNombreSeVe)
{
    const Plantado casos[] = {
        {"for (QWidget* w : QApplication::topLevelWidgets())\n    if (w->windowTitle() == titulo) return w;",
         {2}},
        {"if (w->inherits(\"TMarcoSoluc\"))\n    return;\nif (QLatin1String(\"TForm\") == "
         "w->metaObject()->className()) {}",
         {1, 3}},
        {"if (std::strcmp(o->metaObject()->className(), \"TMainForm\") == 0) {}", {1}},
        {"if (typeid(*w).name() == std::string(\"TForm\")) {}\nif (v.windowTitle().startsWith(t)) {}",
         {1, 2}},
        {"auto* f = qobject_cast<TForm*>(w);\nif (titulo != ventana->windowTitle()) {}", {2}},
        // What reads a title to show it, or reaches a window by its type.
        {"setWindowTitle(windowTitle() + SufijoVista(v));\nif (titulo_.isEmpty()) titulo_ = windowTitle();",
         {}},
        {"const int a = QFontMetrics(f).horizontalAdvance(windowTitle()) + 160;\n"
         "if (auto* m = qobject_cast<TMarcoSoluc*>(w)) m->RepintaVistas();",
         {}},
        {"servicios_.VentanaDeSlot(i);\n// w->inherits(\"X\")\nconst char* t = \"className()\";", {}},
    };
    CompruebaPlantados(casos, EnCodigo<VentanasPorNombre>);
}

TEST(Estructura, NingunaVentanaSeBuscaPorSuNombre)
{
    RevisaProducto(Todos, EnCodigo<VentanasPorNombre>, {},
                   "a window reaches another through what the program installs, or a typed pointer");
}

// -- A held table's message --
//
// A table another program keeps is told one way (ErrorTablaRetenida,
// platform/tablas/ErrorTabla.h): its words are written there only, and
// whoever tells the situation apart does so by that type (its title, a
// wait's end, a retry). A message built by hand from those words (a literal
// of them, TextoCerrojoOcupado() put into another error or text) reads the
// same but is told under another title and slips past every check of the
// type.

std::vector<Encontrado> MensajesDeTablaRetenida(const std::string& codigo,
                                                const std::vector<std::string>& textos)
{
    Anotador anota{codigo, {}};
    for (size_t p : Palabras(codigo, "TextoCerrojoOcupado"))
        if (Calificador(codigo, p) != ".")
            anota(p, "builds a held table's message with TextoCerrojoOcupado()");
    // A caught error's words put into a new table error: a held table's
    // would stop being one (plat::LanzaComo keeps it).
    for (size_t p : Palabras(codigo, "ErrorTabla")) {
        size_t abre;
        const char c = Siguiente(codigo, p, "ErrorTabla", &abre);
        if (c == ':' && codigo.compare(abre, 9, "::DeTabla") == 0)
            abre = codigo.find_first_not_of(" \t\n", abre + 9);
        else if (c != '(' && c != '{')
            continue;
        if (abre >= codigo.size() || (codigo[abre] != '(' && codigo[abre] != '{')) continue;
        const size_t cierra = Cierra(codigo, abre);
        if (cierra != std::string::npos &&
            codigo.substr(abre, cierra - abre).find("what()") != std::string::npos)
            anota(
                p,
                "puts a caught error's words into a new ErrorTabla (plat::LanzaComo keeps a held table one)");
    }
    // Literals side by side are one text: their words are looked for in
    // the whole.
    size_t k = 0;
    for (size_t p = codigo.find('"'); p != std::string::npos && k < textos.size();) {
        const size_t inicio = p;
        std::string texto;
        for (;;) {
            texto += textos[k++];
            const size_t q = codigo.find_first_not_of(" \t\n", p + 2);
            if (q == std::string::npos || codigo[q] != '"' || k >= textos.size()) {
                p = codigo.find('"', p + 2);
                break;
            }
            p = q;
        }
        for (const char* palabras : {"usando otro programa", "no la deja libre"})
            if (texto.find(palabras) != std::string::npos) {
                anota(inicio, "writes out a held table's words");
                break;
            }
    }
    return anota.Lista();
}

TEST(Estructura, UnMensajeDeTablaRetenidaHechoAManoSeVe)
{
    const Plantado casos[] = {
        {"throw plat::ErrorTabla(\"Tabla \" + n + \": la est\\xE1 usando otro programa, que no la deja "
         "libre\");",
         {1}},
        {"throw plat::ErrorTabla::DeTabla(n, plat::TextoCerrojoOcupado());", {1}},
        {"const std::string m = \"Tabla \" + n + \": \" +\n    TextoCerrojoOcupado();", {2}},
        {"int x;\nconst char* t = \"la est\\xE1 usando otro \"\n    \"programa\";", {2}},
        {"QMessageBox::warning(this, t, QStringLiteral(\"Tabla %1: la est\u00e1 usando otro programa\"));",
         {1}},
        // The type itself, and what is no message of it.
        {"throw plat::ErrorTablaRetenida::De(n);\nthrow ErrorTablaRetenida::Dicha(\"Al abrir: \" + texto);",
         {}},
        {"// la est\\xE1 usando otro programa\nconst char* a = \"otro programa la ha borrado\";", {}},
        {"const char* a = \"usando otro\";\nconst char* b = \"programa\";", {}},
        // A caught error retold as a plain table error, whatever it was.
        {"} catch (const plat::ErrorTabla& e) {\n    throw plat::ErrorTabla(std::string(e.what()) + \" "
         "m\u00e1s\");",
         {2}},
        {"throw ErrorTabla::DeTabla(n,\n    e.what());\nthrow ErrorTabla{e.what()};", {1, 3}},
        {"plat::LanzaComo(e, std::string(e.what()) + \" x\");\nthrow ErrorTabla(\"No se puede \" + causa);\n"
         "throw ErrorTablaRetenida::Dicha(e.what());",
         {}},
    };
    CompruebaPlantados(casos, ConTextos(MensajesDeTablaRetenida));
}

// The uses of a held table's words outside its error, with why.
const Permiso kMensajesDeTablaRetenida[] = {
    {"platform/tablas/ErrorTabla.h", nullptr, "where the words are declared"},
    {"platform/tablas/ErrorTabla.cpp", nullptr,
     "where they are written, and ErrorTablaRetenida made of them"},
    {"platform/tablas/EscrituraEntera.cpp",
     "return ResultadoEscritura{FinEscritura::NoEscrito, TextoCerrojoOcupado(), EWOULDBLOCK};",
     "a whole-file write whose lock file was taken from it midway: the result carries the words, and "
     "TablaRetenida::Falla throws them as ErrorTablaRetenida::Dicha"},
    {"dataentry/Esquema.cpp", "\"\" + (una ? \"\" : \"\") + \"\" +",
     "the start's notice of the work tables another program keeps: no refusal, but what the start did "
     "with them and with the rest, for one table or several"},
};

TEST(Estructura, UnaTablaRetenidaSeDiceSoloConSuError)
{
    RevisaProducto(
        Todos, EnCodigoYTextos<MensajesDeTablaRetenida>, kMensajesDeTablaRetenida,
        "a table another program keeps is told with plat::ErrorTablaRetenida (De, Dicha; LanzaComo to put "
        "words round it), never with its words by hand");
}

// -- Sizes --
//
// A product file stays within 1,500 lines and a function within 150, so that
// each can be read whole; scripts/funciones-largas.sh measures functions
// (with universal-ctags: from the line of the name to the closing brace, a
// lambda with the function that holds it).

constexpr int kLineasArchivo = 1500, kLineasFuncion = 150;

// What the script says of `archivos` (the tree's, when none), and its exit status.
std::pair<int, std::string> FuncionesLargas(const std::vector<fs::path>& archivos = {})
{
    std::string orden = "'" + (fs::path(TV_SOURCE_DIR) / "scripts" / "funciones-largas.sh").string() + "' " +
                        std::to_string(kLineasFuncion);
    for (const fs::path& a : archivos)
        orden += " '" + a.string() + "'";
    std::string salida;
    FILE* f = popen((orden + " 2>&1").c_str(), "r");
    if (!f) return {-1, "the script could not be run"};
    for (char b[4096]; fgets(b, sizeof b, f);)
        salida += b;
    const int estado = pclose(f);
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, salida};
}

TEST(Estructura, UnaFuncionLargaSeVe)
{
    const tvtest::CarpetaTemporal dir;
    // A function of `n` lines, from its name to its closing brace, with a lambda in it.
    const auto funcion = [](const std::string& nombre, int n) {
        std::string t =
            "int " + nombre + "(int x)\n{\n    auto f = [&](int y) {\n        return y;\n    };\n";
        for (int i = 5; i < n - 2; ++i)
            t += "    x += f(" + std::to_string(i) + ");\n";
        return t + "    return x;\n}\n";
    };
    const fs::path larga = dir.Ruta() / "larga.cpp", justa = dir.Ruta() / "justa.h";
    std::ofstream(larga) << "namespace n {\n"
                         << funcion("Corta", 10) << funcion("Larga", kLineasFuncion + 1) << "}\n";
    std::ofstream(justa) << "struct S\n{\n" << funcion("Justa", kLineasFuncion) << "};\n";
    const auto [estado, salida] = FuncionesLargas({larga, justa});
    EXPECT_EQ(estado, 1) << salida;
    EXPECT_NE(salida.find(std::to_string(kLineasFuncion + 1) + " " + larga.string() + ":"), std::string::npos)
        << salida;
    EXPECT_EQ(salida.find("Justa"), std::string::npos) << salida;
    EXPECT_EQ(salida.find("Corta"), std::string::npos) << salida;
    EXPECT_EQ(FuncionesLargas({justa}).first, 0);
}

TEST(Estructura, NingunaFuncionPasaDeSuLimite)
{
    const auto [estado, salida] = FuncionesLargas();
    EXPECT_EQ(estado, 0) << "functions of the product over " << kLineasFuncion
                         << " lines (split them by job), or the script failed:\n"
                         << salida;
}

TEST(Estructura, NingunArchivoPasaDeSuLimite)
{
    const fs::path raiz(TV_SOURCE_DIR);
    size_t leidos = 0;
    for (const std::string& a : LeeArbol().archivos) {
        if (!DelProducto(a)) continue;
        ++leidos;
        const std::string texto = TextoDe(raiz / a);
        const long lineas =
            std::count(texto.begin(), texto.end(), '\n') + (texto.empty() || texto.back() == '\n' ? 0 : 1);
        EXPECT_LE(lineas, kLineasArchivo) << a << " has " << lineas << " lines: split it by job";
    }
    EXPECT_GT(leidos, 100u) << "the product's files were not read";
}

// -- Temporaries' names --
//
// A temporary of the suite's writers is named and taken apart in one place
// (platform/NombreTemporal.h: NombreTemporalJunto, AnalizaNombreTemporal):
// a second reading of the name (its mark looked for by hand) disagrees with
// the first on the names a clean-up takes.

std::vector<Encontrado> NombresTemporalesAMano(const std::string& codigo,
                                               const std::vector<std::string>& textos)
{
    Anotador anota{codigo, {}};
    for (size_t p : Palabras(codigo, "kMarcaTemporal"))
        anota(p, "reads a temporary's name by its mark (kMarcaTemporal)");
    size_t k = 0;
    for (size_t p = codigo.find("\"\""); p != std::string::npos && k < textos.size();
         p = codigo.find("\"\"", p + 2), ++k)
        if (textos[k].find("velmora-tmp") != std::string::npos || textos[k] == ".tmp")
            anota(p, "writes out a temporary's mark");
    return anota.Lista();
}

TEST(Estructura, UnNombreTemporalLeidoAManoSeVe)
{
    const Plantado casos[] = {
        {"std::size_t t = n.find(plat::kMarcaTemporal);\nif (t == npos) t = n.rfind(\".tmp\");", {1, 2}},
        {"int x;\nconst bool tmp = n.find(\".velmora-tmp\") != npos;", {2}},
        {"const auto t = plat::AnalizaNombreTemporal(n, true);\nconst char* e = \".tmpx\";\n// "
         "kMarcaTemporal",
         {}},
    };
    CompruebaPlantados(casos, ConTextos(NombresTemporalesAMano));
}

const Permiso kNombresTemporales[] = {
    {"platform/NombreTemporal.h", nullptr, "where the mark is"},
    {"platform/NombreTemporal.cpp", nullptr, "where names are made and taken apart"},
    {"platform/tablas/RecuperacionDiario.cpp", "\"\";",
     "a message that tells the user what the kept files' names hold"},
};

TEST(Estructura, UnSoloAnalizadorDeNombresTemporales)
{
    RevisaProducto(Todos, EnCodigoYTextos<NombresTemporalesAMano>, kNombresTemporales,
                   "a temporary's name is made by plat::NombreTemporalJunto and taken apart by "
                   "plat::AnalizaNombreTemporal "
                   "(platform/NombreTemporal.h)");
}

} // namespace
