// The layout of the whole tree, read from its sources and CMake files:
// dependencies point down (the platform, the model, the subsystems' plain
// code, their windows, the programs), plain code has no Qt, one subsystem's
// windows reach another's only through what the program installs, every
// plain folder's code stays in its namespace, and no file reaches itself
// through its includes nor, in the build's objects, through the symbols it
// uses. A move that breaks the layout fails here with the file and the
// include or line, or the unit and the symbols, that break it.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cctype>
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
// a line number still points at the file's line.
std::string SoloCodigo(const std::string& t)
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
            saltos(i, fin);
            i = std::min(fin + cierre.size(), t.size());
        } else if (c == '"' ||
                   (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(t[i - 1]))))) {
            // (A quote after a digit separates the digits of a number.)
            size_t j = i + 1;
            while (j < t.size() && t[j] != c && t[j] != '\n')
                j += t[j] == '\\' ? 2 : 1;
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

// ---- Controls found by name ----
//
// A window reaches the controls it works with through members, typed doors
// and the pieces that own them. A look-up by name (findChild given a name, a
// comparison with objectName()) finds nothing, silently, once a component is
// renamed or moved to another piece; the tests and benchmarks, which drive
// the windows from outside, may look controls up so.

// The lines of `codigo` (SoloCodigo's) that find a control by its name.
std::vector<int> BusquedasPorNombre(const std::string& codigo)
{
    static const std::regex busca(R"(\bfindChild(ren)?\s*<)");
    static const std::regex compara(R"(\bobjectName\s*\(\s*\)\s*[!=]=|[!=]=[\w\s.:>-]*\bobjectName\s*\()");
    static const std::regex sinNombre(R"(^(QString\s*(\(\s*\)|\{\s*\})|Qt::.*)?$)");
    std::set<size_t> posiciones;
    for (std::sregex_iterator it(codigo.begin(), codigo.end(), compara), fin; it != fin; ++it)
        posiciones.insert(static_cast<size_t>(it->position()));
    for (std::sregex_iterator it(codigo.begin(), codigo.end(), busca), fin; it != fin; ++it) {
        // Past the template's arguments to the call's first argument.
        size_t i = static_cast<size_t>(it->position() + it->length());
        for (int angulos = 1; i < codigo.size() && angulos > 0; ++i)
            angulos += codigo[i] == '<' ? 1 : codigo[i] == '>' ? -1 : 0;
        i = codigo.find_first_not_of(" \t\n", i);
        if (i == std::string::npos || codigo[i] != '(') continue;
        std::string primero;
        for (int parentesis = 0; ++i < codigo.size();) {
            const char c = codigo[i];
            if (parentesis == 0 && (c == ',' || c == ')')) break;
            parentesis += c == '(' ? 1 : c == ')' ? -1 : 0;
            primero += c;
        }
        primero = std::regex_replace(primero, std::regex(R"(^\s+|\s+$)"), "");
        if (!std::regex_match(primero, sinNombre)) posiciones.insert(static_cast<size_t>(it->position()));
    }
    std::set<int> lineas;
    for (size_t p : posiciones)
        lineas.insert(
            1 + static_cast<int>(std::count(codigo.begin(), codigo.begin() + static_cast<long>(p), '\n')));
    return {lineas.begin(), lineas.end()};
}

TEST(Estructura, LaBusquedaPorNombreSeVe)
{
    struct Caso
    {
        const char* texto;
        std::vector<int> lineas;
    };
    const Caso casos[] = {
        {"auto* a = ventana.findChild<QAction*>(\"ActSalir\");", {1}},
        {"for (auto* w : marco->findChildren<QWidget*>(QString::fromLatin1(n)))", {1}},
        {"auto* b = findChild<QPushButton*>(nombre, Qt::FindDirectChildrenOnly);", {1}},
        {"if (w->objectName() == QLatin1String(\"BHorario1\"))", {1}},
        {"if (QLatin1String(\"BHorario1\") != w->objectName())", {1}},
        {"auto* d = w.findChild<std::map<int, int>*>(\n    \"x\");", {1}},
        // By type, or every child: no name involved.
        {"auto* a = w->findChild<TFormAsistenteGenerar*>();", {}},
        {"for (auto* w : v->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))", {}},
        {"for (auto* h : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))", {}},
        {"w->setObjectName(QStringLiteral(\"labHoras\"));\nif (a == b) Nombre(w->objectName());", {}},
        {"// findChild<QAction*>(\"ActSalir\") in a comment\nint x;", {}},
        // Named only in a block comment or a text.
        {"/* w->objectName() == n,\n   findChild<QToolButton*>(nombre) */ int x;", {}},
        {"const char* t = \"findChild<QAction*>(\\\"x\\\") objectName() == n\";", {}},
        {"const char* t = R\"(w->findChild<QAction*>(\"x\"))\";", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BusquedasPorNombre(SoloCodigo(c.texto)), c.lineas) << c.texto;
}

TEST(Estructura, NingunaVentanaBuscaControlesPorNombre)
{
    const fs::path raiz(TV_SOURCE_DIR);
    for (const std::string& a : LeeArbol().archivos) {
        const std::string carpeta = a.substr(0, a.find('/'));
        if (carpeta == "tests" || carpeta == "bench" || carpeta == "fuzz") continue;
        std::ifstream f(raiz / a);
        const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        for (int linea : BusquedasPorNombre(SoloCodigo(texto)))
            ADD_FAILURE() << a << ":" << linea
                          << " finds a control by its name; reach it through a member or "
                          << "a typed door";
    }
}

} // namespace
