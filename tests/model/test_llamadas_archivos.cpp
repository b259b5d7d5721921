// What the product does to files, read from the build's objects rather than
// from its spelling: a removal, a rename or a link, a truncation, an open
// (which may create a file, exclusive or not), a lock, and a question of
// whether a file is there or what a folder holds, each reached by the
// symbol it calls. However the call is written (a QDir held by `auto`,
// returned by a call or behind a pointer; a using-declaration or a function
// reference in a header; a macro standing for the function; a command in a
// variable), the object names the function it reaches, and each call site
// is one relocation against it. Every unit that makes such calls is listed
// below with how many of each it makes: a new call, a second one in a unit
// allowed one, or a unit not listed fails here, naming the unit and the call.
//
// What the objects cannot tell: an open's flags (O_CREAT|O_EXCL), fcntl's
// command and a name's text are arguments, so every open and every fcntl
// counts, whatever it does; a call through a virtual function (QFile's
// resize reached through a QFileDevice*) names no symbol; and counts are
// the unoptimised build's, where each call site in the source is one call
// in the object (the tests' build: Debug, with the sanitizers); an
// optimised build inlines and merges them, so this test stands aside there.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The calls watched, by their readable names (the function's, without its
// parameters, is what a unit is counted by), each with what it does.
struct Vigilada
{
    const char* patron;
    const char* que;
};

const Vigilada kVigiladas[] = {
    {R"(^(unlink|unlinkat|remove|rmdir)$)", "removes a file"},
    {R"(^std::filesystem::(remove|remove_all)\()", "removes a file"},
    {R"(^QFile::(remove|moveToTrash)\()", "removes a file"},
    {R"(^QDir::(remove|removeRecursively|rmdir|rmpath)\()", "removes a file"},
    {R"(^(rename|renameat|renameat2|link|linkat|symlink|symlinkat)$)", "puts a file at a name"},
    {R"(^std::filesystem::(rename|create_hard_link|create_symlink|create_directory_symlink|copy_symlink)\()",
     "puts a file at a name"},
    {R"(^(QFile::rename|QFile::link|QDir::rename)\()", "puts a file at a name"},
    {R"(^(truncate|ftruncate)(64)?$)", "truncates a file"},
    {R"(^std::filesystem::resize_file\()", "truncates a file"},
    {R"(^(QFile|QFileDevice)::resize\()", "truncates a file"},
    {R"(^(open|openat|creat|__open_2|__openat_2|fopen|freopen|mkstemp|mkostemp|mkstemps|tmpfile)(64)?$)",
     "opens or creates a file"},
    {R"(^std::filesystem::(copy|copy_file)\()", "copies a file"},
    {R"(^(QFile::copy|QFile::QFile|QSaveFile::QSaveFile|QTemporaryFile::QTemporaryFile)\()",
     "opens, copies or creates a file"},
    {R"(^std::basic_(i|o)?fstream<char, std::char_traits<char> >::(basic_(i|o)?fstream|open)(<.*>)?\()",
     "opens or creates a file"},
    {R"(^std::basic_filebuf<char, std::char_traits<char> >::open(<.*>)?\()", "opens or creates a file"},
    {R"(^(flock|lockf|lockf64|fcntl|fcntl64)$)", "locks a file (or does what fcntl's command says)"},
    {R"(^QLockFile::QLockFile\()", "locks a file"},
    {R"(^(stat|lstat|fstatat|statx|access|faccessat|euidaccess|opendir|fdopendir|readdir|scandir|readlink|)"
     R"(readlinkat|realpath)(64)?$)",
     "asks whether a file is there, or lists a folder"},
    {R"(^std::filesystem::(exists|status|symlink_status|is_regular_file|is_directory|is_symlink|is_empty|)"
     R"(is_other|is_fifo|is_socket|is_block_file|is_character_file|file_size|equivalent)\()"
     R"(std::filesystem::__cxx11::path const&)",
     "asks whether a file is there"},
    {R"(^std::filesystem::__cxx11::(recursive_)?directory_iterator::(recursive_)?directory_iterator\()"
     R"(std::filesystem::__cxx11::path const&)",
     "lists a folder"},
    {R"(^std::filesystem::__cxx11::directory_entry::(exists|status|symlink_status|is_regular_file|)"
     R"(is_directory|is_symlink|is_other|file_size|refresh)\()",
     "asks whether a file is there"},
    {R"(^plat::NombreTemporalJunto\()", "names a writer's temporary"},
    {R"(^plat::TemporalRetenido::(Crea|Abre|AbreEn)\()", "makes or holds a writer's temporary"},
    {R"(^(QFileInfo::exists|QFile::exists|QDir::exists|QDirIterator::QDirIterator|QDir::entryList|)"
     R"(QDir::entryInfoList)\()",
     "asks whether a file is there, or lists a folder"},
};

// What names the classes watched in a symbol as the objects write it.
const char* const kClasesVigiladas[] = {"10filesystem",   "QFile",     "QDir",    "QSaveFile",
                                        "QTemporaryFile", "QLockFile", "fstream", "filebuf"};

// What each watched call reached so far does, by its readable name.
std::map<std::string, std::string>& QueHacen()
{
    static std::map<std::string, std::string> que;
    return que;
}

// The C functions watched, by name: the objects name them as the source does.
const std::set<std::string, std::less<>> kFuncionesC = {
    "unlink",      "unlinkat",   "remove",     "rmdir",        "rename",     "renameat",   "renameat2",
    "link",        "linkat",     "symlink",    "symlinkat",    "truncate",   "truncate64", "ftruncate",
    "ftruncate64", "open",       "open64",     "openat",       "openat64",   "creat",      "creat64",
    "__open_2",    "__open64_2", "__openat_2", "__openat64_2", "fopen",      "fopen64",    "freopen",
    "freopen64",   "mkstemp",    "mkstemp64",  "mkostemp",     "mkostemp64", "mkstemps",   "mkstemps64",
    "tmpfile",     "tmpfile64",  "flock",      "lockf",        "lockf64",    "fcntl",      "fcntl64",
    "stat",        "stat64",     "lstat",      "lstat64",      "fstatat",    "fstatat64",  "statx",
    "access",      "faccessat",  "euidaccess", "opendir",      "fdopendir",  "readdir",    "readdir64",
    "scandir",     "scandir64",  "readlink",   "readlinkat",   "realpath"};

// Whether `simbolo` (as the object writes it) may be a watched call: a
// quick look, before the symbol is read.
bool PuedeSerVigilado(std::string_view simbolo)
{
    if (simbolo.rfind("_Z", 0) != 0) return kFuncionesC.count(simbolo) > 0;
    if (simbolo.rfind("_ZN4plat", 0) == 0)
        return simbolo.find("NombreTemporalJunto") != std::string_view::npos ||
               simbolo.find("TemporalRetenido") != std::string_view::npos;
    return std::any_of(std::begin(kClasesVigiladas), std::end(kClasesVigiladas),
                       [&](const char* c) { return simbolo.find(c) != std::string_view::npos; });
}

// The watched call `simbolo` (as the object writes it) reaches, by its
// readable name without parameters, else "".
std::string Vigilado(const std::string& simbolo)
{
    static std::map<std::string, std::string, std::less<>> vistos;
    static const std::vector<std::regex> patrones = [] {
        std::vector<std::regex> r;
        for (const Vigilada& v : kVigiladas)
            r.emplace_back(v.patron);
        return r;
    }();
    auto it = vistos.find(simbolo);
    if (it != vistos.end()) return it->second;
    std::string legible = PuedeSerVigilado(simbolo) ? simbolo : "";
    if (legible.rfind("_Z", 0) == 0) {
        int estado = 0;
        std::unique_ptr<char, void (*)(void*)> d(
            abi::__cxa_demangle(simbolo.c_str(), nullptr, nullptr, &estado), std::free);
        // A path's own operations are many, and none is watched.
        const bool deRuta =
            estado == 0 && d && std::strncmp(d.get(), "std::filesystem::__cxx11::path", 30) == 0;
        legible = estado == 0 && d && !deRuta ? d.get() : "";
    }
    std::string r;
    for (size_t i = 0; i < patrones.size() && r.empty() && !legible.empty(); ++i)
        if (std::regex_search(legible, patrones[i])) {
            r = legible.substr(0, legible.find('('));
            QueHacen()[r] = kVigiladas[i].que;
        }
    return vistos[simbolo] = r;
}

// A section holding the standard library's or Qt's own code (an inline
// function of theirs the unit emitted, `.text._ZNSt...`): what it calls is
// theirs, reached through the call of the unit's that the section is for.
bool SeccionAjena(const std::string& seccion)
{
    static const std::regex ajena(R"(^\.text\._ZN?K?(St|S[abiosd]|9__gnu_cxx|\d+Q[A-Z]))");
    return std::regex_search(seccion, ajena);
}

// A section whose relocations are no calls: debugging information and the
// tables of unwinding.
bool SeccionSinLlamadas(const std::string& seccion)
{
    return seccion.rfind(".debug", 0) == 0 || seccion.rfind(".eh_frame", 0) == 0 ||
           seccion.rfind(".gcc_except_table", 0) == 0;
}

// unit -> watched call -> times
using Cuentas = std::map<std::string, std::map<std::string, int>>;

std::string Legible(std::string_view simbolo);

// How a call is counted: under its object's unit, or under the function
// (or variable) whose section holds it, for objects built with a section
// for each.
enum class Por { Unidad, Seccion };

// The watched calls of objdump -r's listing `texto` (of one or more
// objects), each object's counted under `unidadDe[its path]`.
void CuentaReubicaciones(const std::string& texto, const std::map<std::string, std::string>& unidadDe,
                         Cuentas& cuentas, Por por = Por::Unidad)
{
    std::string unidad, seccion;
    bool cuenta = false;
    for (size_t i = 0, fin; i < texto.size(); i = fin + 1) {
        fin = std::min(texto.find('\n', i), texto.size());
        const std::string_view linea(texto.data() + i, fin - i);
        if (const size_t formato = linea.find(":     file format "); formato != std::string_view::npos) {
            auto u = unidadDe.find(std::string(linea.substr(0, formato)));
            unidad = u == unidadDe.end() ? "" : u->second;
            continue;
        }
        if (linea.rfind("RELOCATION RECORDS FOR [", 0) == 0) {
            seccion = std::string(linea.substr(24, linea.rfind(']') - 24));
            cuenta = !unidad.empty() && !SeccionSinLlamadas(seccion) && !SeccionAjena(seccion);
            continue;
        }
        // "<offset> <type> <symbol>[-+]0x<addend>": the addend is no part of the name.
        if (!cuenta) continue;
        const size_t tipo = linea.find(" R_");
        if (tipo == std::string_view::npos) continue;
        const size_t valor = linea.find_first_not_of(' ', linea.find(' ', tipo + 1));
        if (valor == std::string_view::npos) continue;
        std::string_view simbolo = linea.substr(valor);
        if (const size_t suma = simbolo.find_first_of("+-", 1);
            suma != std::string_view::npos && simbolo.substr(suma + 1, 2) == "0x")
            simbolo = simbolo.substr(0, suma);
        if (!PuedeSerVigilado(simbolo)) continue;
        if (const std::string v = Vigilado(std::string(simbolo)); v.empty())
            continue;
        else if (por == Por::Unidad)
            ++cuentas[unidad][v];
        else // ".text._Z...", ".data.rel.ro._Z...": the function's or variable's readable name
            ++cuentas[Legible(seccion.substr(std::min(seccion.find("._Z"), seccion.size() - 1) + 1))][v];
    }
}

std::pair<int, std::string> Ejecuta(const std::string& orden)
{
    std::string salida;
    FILE* f = popen((orden + " 2>/dev/null").c_str(), "r");
    if (!f) return {-1, ""};
    for (char b[65536]; size_t n = fread(b, 1, sizeof b, f);)
        salida.append(b, n);
    return {pclose(f), salida};
}

std::string Legible(std::string_view simbolo)
{
    int estado = 0;
    const std::string s(simbolo);
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(s.c_str(), nullptr, nullptr, &estado),
                                             std::free);
    return estado == 0 && d ? std::string(d.get()) : s;
}

// The whole-file writers and readers (platform/Archivos.h), each told by
// its caller whether it follows a link at the name (plat::Enlace): a
// version of one without that parameter (an overload that fills it in, a
// template given it as an argument) is a default under another form.
const char* const kEscritoresEnteros[] = {"EscrituraAparte", "EscribeArchivo", "EscribeArchivoAtomico",
                                          "LeeArchivoAcotado", "CopiarArchivo"};

bool EsEscritorEntero(std::string_view simbolo)
{
    if (simbolo.rfind("_ZN4plat", 0) != 0) return false;
    for (const char* e : kEscritoresEnteros)
        if (simbolo.find(std::to_string(std::strlen(e)) + e) != std::string_view::npos) return true;
    return false;
}

// Whether the function `legible` names (a readable symbol) is a whole-file
// writer or reader whose parameters leave the link's handling out.
bool EscritorSinEnlace(const std::string& legible)
{
    // "plat::NAME(...)" or "plat::EscrituraAparte::EscrituraAparte(...)", a
    // template's arguments and return type around it.
    static const std::regex nombre(
        R"((^|\s)plat::(EscrituraAparte::EscrituraAparte|EscribeArchivo|)"
        R"(EscribeArchivoAtomico|LeeArchivoAcotado|CopiarArchivo)(<.*?>)?\((.*)\)$)");
    std::smatch m;
    if (!std::regex_search(legible, m, nombre)) return false;
    return m[4].str().find("plat::Enlace") == std::string::npos;
}

// The product's libraries and programs, by folder: the harnesses (tests,
// benchmarks, fuzz targets) and the tools that write the stock files are
// left out.
const char* const kCarpetasProducto[] = {"platform", "model",     "shell",    "dataentry", "solution",
                                         "printing", "organiser", "launcher", "apps"};

struct Lectura
{
    Cuentas cuentas;
    std::set<std::string> escritores; // the whole-file writers and readers defined, readable
    std::set<std::string> unidades;
    std::string error;
};

// The watched calls of every object of the product in the build: nm names
// the objects that reach any (an undefined or weak symbol of one), objdump
// counts each of those objects' call sites.
const Lectura& LeeLlamadas()
{
    static const Lectura lectura = [] {
        Lectura l;
        const fs::path raiz = fs::canonical(TV_SOURCE_DIR), bin(TV_BINARY_DIR);
        std::map<std::string, std::string> unidadDe;
        for (const char* carpeta : kCarpetasProducto) {
            const fs::path cmake = bin / carpeta / "CMakeFiles";
            std::error_code ec;
            for (fs::recursive_directory_iterator it(cmake, ec), fin; !ec && it != fin; it.increment(ec)) {
                const fs::path o = it->path();
                const std::string n = o.filename().string();
                if (n.size() < 6 || n.compare(n.size() - 6, 6, ".cpp.o") != 0) continue;
                const fs::path relativa = fs::relative(o, cmake);
                const std::string destino = relativa.begin()->string(); // "<target>.dir"
                if (destino.find("_autogen") != std::string::npos) continue;
                fs::path fuente = fs::path(carpeta);
                for (auto p = std::next(relativa.begin()); p != relativa.end(); ++p)
                    fuente /= *p;
                fuente.replace_extension(); // .o
                // An object whose source is gone is a leftover of an earlier build.
                if (!fs::is_regular_file(raiz / fuente)) continue;
                unidadDe[o.string()] = fuente.replace_extension().generic_string();
                l.unidades.insert(unidadDe[o.string()]);
            }
        }
        if (unidadDe.empty()) {
            l.error = "no object of the product under " + bin.string();
            return l;
        }
        std::string orden = "nm -A -g";
        for (const auto& [o, u] : unidadDe)
            orden += " '" + o + "'";
        const auto [estado, simbolos] = Ejecuta(orden);
        if (estado != 0 || simbolos.empty()) {
            l.error = "nm failed on the product's objects";
            return l;
        }
        std::set<std::string> conLlamadas;
        for (size_t i = 0, fin; i < simbolos.size(); i = fin + 1) {
            fin = std::min(simbolos.find('\n', i), simbolos.size());
            // "<object>:<address> <type> <symbol>", the address blank for an undefined one.
            const std::string_view linea(simbolos.data() + i, fin - i);
            const size_t o = linea.find(".o:"), dos = o == std::string_view::npos ? o : o + 2,
                         blanco = linea.rfind(' ');
            if (dos == std::string_view::npos || blanco == std::string_view::npos || blanco < 2 ||
                linea[blanco - 2] != ' ')
                continue;
            const std::string_view simbolo = linea.substr(blanco + 1);
            if (std::strchr("TW", linea[blanco - 1]) && EsEscritorEntero(simbolo))
                l.escritores.insert(Legible(simbolo));
            if (!std::strchr("UWVwv", linea[blanco - 1])) continue;
            if (PuedeSerVigilado(simbolo) && !Vigilado(std::string(simbolo)).empty())
                conLlamadas.insert(std::string(linea.substr(0, dos)));
        }
        if (conLlamadas.empty()) return l;
        orden = "objdump -r";
        for (const std::string& o : conLlamadas)
            orden += " '" + o + "'";
        const auto [estadoObjdump, reubicaciones] = Ejecuta(orden);
        if (estadoObjdump != 0) {
            l.error = "objdump failed on the product's objects";
            return l;
        }
        CuentaReubicaciones(reubicaciones, unidadDe, l.cuentas);
        return l;
    }();
    return lectura;
}

// A unit allowed its calls, with why: each call the times it makes it.
struct Permitidas
{
    const char* unidad;
    std::vector<std::pair<const char*, int>> llamadas;
    const char* porque;
};

// The units that make the calls watched, each with the times it makes each
// one: every other unit makes none. Where a job moves from one unit to
// another, its count moves here with it.
//
// The table layer (platform/tablas) removes, renames, truncates, creates and
// locks tables' files; platform/ does the same to plain files (the write
// aside, the folder's lock, the temporaries' hold). Only they name and hold
// a writer's temporaries. What asks whether a file
// is there or lists a folder outside them is listed as it stands, each call
// counted, so that none is added unseen.
const Permitidas kPermitidas[] = {
    // The platform, outside the table layer.
    {"platform/Archivos",
     {{"access", 1},
      {"lstat", 2},
      {"open", 5},
      {"plat::NombreTemporalJunto", 1},
      {"plat::TemporalRetenido::Crea", 1},
      {"rename", 1},
      {"rmdir", 1},
      {"stat", 2},
      {"std::filesystem::__cxx11::directory_iterator::directory_iterator", 1},
      {"std::filesystem::is_symlink", 1},
      {"std::filesystem::remove", 2}},
     "the plain files' door: what is at a name, a folder's listing and its write check, the write aside "
     "renamed over its name, BorraArchivo and an empty folder's removal, the bounded reads and the copy"},
    {"platform/Carpeta",
     {{"plat::NombreTemporalJunto", 1}, {"plat::TemporalRetenido::Crea", 1}, {"unlink", 1}},
     "the folder write check's own probe file, made new (O_EXCL) just before"},
    {"platform/CerrojoCarpeta",
     {{"flock", 1}, {"stat", 2}},
     "the folder's lock for the program's life: its lock file opened, locked and told from another"},
    {"platform/Memoria", {{"open", 1}}, "the process's own page map, read to measure its memory"},
    {"platform/TemporalRetenido",
     {{"fstatat", 1},
      {"open", 2},
      {"openat", 1},
      {"plat::TemporalRetenido::Abre", 1},
      {"plat::TemporalRetenido::AbreEn", 1}},
     "a writer's temporary made new (O_EXCL) or held, and told from a link"},
    // The table layer.
    {"platform/tablas/ArchivosReservados", {{"fcntl", 1}}, "a held table's descriptor kept from exec"},
    {"platform/tablas/CerrojoEnArchivo",
     {{"fcntl", 1},
      {"flock", 1},
      {"fstatat", 4},
      {"open", 1},
      {"openat", 2},
      {"readlink", 1},
      {"stat", 1},
      {"unlinkat", 5}},
     "a table's lock, and its lock file where a disk keeps no locks: made new, read, told stale and removed"},
    {"platform/tablas/CopiaTabla",
     {{"rename", 1}, {"unlink", 1}},
     "a table's files copied, removed and renamed under its lock"},
    {"platform/tablas/DbfArchivo",
     {{"ftruncate", 3}, {"stat", 3}},
     "a table's file cut to its rows, and told from another at its name"},
    {"platform/tablas/Diario",
     {{"fstatat", 1}, {"linkat", 1}, {"plat::NombreTemporalJunto", 1}},
     "the journal's set of tables: the old file kept by a link before the new takes its name"},
    {"platform/tablas/LoteEnSitio",
     {{"ftruncate", 1}},
     "a batch written in place cut back when it is undone"},
    {"platform/tablas/RecuperacionDiario",
     {{"fdopendir", 2},
      {"fstatat", 3},
      {"openat", 2},
      {"plat::TemporalRetenido::AbreEn", 1},
      {"readdir", 2},
      {"renameat", 1},
      {"unlinkat", 3}},
     "the journal's recovery: its folders listed, the old files put back and the new ones removed"},
    {"platform/tablas/Tabla",
     {{"open", 1}, {"stat", 1}},
     "a folder of tables told to be one, a table's file told from another, and the folder of a table's "
     "remembered indexes held while they are kept"},
    {"platform/tablas/TablaEnSuNombre",
     {{"open", 1}, {"stat", 2}},
     "a table opened at its name, never through a link"},
    {"platform/tablas/TemporalesDeTabla",
     {{"plat::NombreTemporalJunto", 1}, {"plat::TemporalRetenido::Crea", 1}, {"unlink", 1}},
     "a table's new version written aside for a set that moves in together: named, made and held, and "
     "removed "
     "under its hold when it does not move in"},
    {"platform/tablas/TemporalesHuerfanos",
     {{"open", 1},
      {"std::filesystem::__cxx11::directory_iterator::directory_iterator", 2},
      {"std::filesystem::symlink_status", 1},
      {"unlink", 1}},
     "the clean-up of killed writers' temporaries: found, locked and removed"},
    // Beyond the platform: folders and files looked at where they are used.
    {"organiser/Sustitucion",
     {{"std::filesystem::remove_all", 1}},
     "the work folders a swap that died left, once its journal is followed, under the folder's hold"},
};

TEST(LlamadasArchivos, LasReubicacionesSeCuentan)
{
    // objdump -r's listing of two objects: a call of the unit's own, one in
    // an inline function of its header, one made by the standard library's
    // own inline code, a name in the debugging information.
    const std::string texto =
        "\n/b/x/CMakeFiles/t.dir/A.cpp.o:     file format elf64-x86-64\n\n"
        "RELOCATION RECORDS FOR [.text]:\n"
        "OFFSET           TYPE              VALUE\n"
        "0000000000000011 R_X86_64_PLT32    unlink-0x0000000000000004\n"
        "0000000000000031 R_X86_64_PLT32    unlink-0x0000000000000004\n"
        "0000000000000041 R_X86_64_PLT32    _ZNSt10filesystem6removeERKNS_7__cxx114pathE-"
        "0x0000000000000004\n"
        "0000000000000051 R_X86_64_PLT32    strlen-0x0000000000000004\n"
        "\nRELOCATION RECORDS FOR [.text._ZN4plat5BorraEv]:\n"
        "OFFSET           TYPE              VALUE\n"
        "0000000000000011 R_X86_64_PLT32    _ZN4QDir6removeERK7QString-0x0000000000000004\n"
        "\nRELOCATION RECORDS FOR [.text._ZNSt10filesystem6existsERKNS_7__cxx114pathE]:\n"
        "OFFSET           TYPE              VALUE\n"
        "0000000000000011 R_X86_64_PLT32    _ZNSt10filesystem6statusERKNS_7__cxx114pathE-"
        "0x0000000000000004\n"
        "\nRELOCATION RECORDS FOR [.debug_info]:\n"
        "OFFSET           TYPE              VALUE\n"
        "0000000000000011 R_X86_64_64       rename\n"
        "\n/b/x/CMakeFiles/t.dir/B.cpp.o:     file format elf64-x86-64\n\n"
        "RELOCATION RECORDS FOR [.data.rel.ro.local]:\n"
        "OFFSET           TYPE              VALUE\n"
        "0000000000000000 R_X86_64_64       flock\n";
    Cuentas c;
    CuentaReubicaciones(
        texto, {{"/b/x/CMakeFiles/t.dir/A.cpp.o", "x/A"}, {"/b/x/CMakeFiles/t.dir/B.cpp.o", "x/B"}}, c);
    EXPECT_EQ(c, (Cuentas{{"x/A", {{"unlink", 2}, {"std::filesystem::remove", 1}, {"QDir::remove", 1}}},
                          {"x/B", {{"flock", 1}}}}));
    // What is watched, and what is not.
    EXPECT_EQ(Vigilado("_ZNSt10filesystem16create_hard_linkERKNS_7__cxx114pathES3_"),
              "std::filesystem::create_hard_link");
    EXPECT_EQ(Vigilado("_ZNSt10filesystem12is_directoryERKNS_7__cxx114pathE"),
              "std::filesystem::is_directory");
    EXPECT_EQ(Vigilado("_ZNSt10filesystem12is_directoryENS_11file_statusE"), "");
    EXPECT_EQ(Vigilado("_ZN5QFile11moveToTrashEv"), "QFile::moveToTrash");
    EXPECT_EQ(Vigilado("_ZNSt10filesystem11resize_fileERKNS_7__cxx114pathEm"),
              "std::filesystem::resize_file");
    EXPECT_EQ(Vigilado("fcntl"), "fcntl");
    EXPECT_EQ(Vigilado("_ZN4plat11BorraArchivoERKNSt10filesystem7__cxx114pathE"), "");
    EXPECT_EQ(Vigilado("memcpy"), "");
    EXPECT_EQ(Vigilado("_ZN4QDir17removeRecursivelyEv"), "QDir::removeRecursively");
}

// Each way of writing a call the rules watch, as a function of its own, and
// the calls each must be counted for (its readable name: those of its
// parameters and what it calls).
struct Planta
{
    const char* funcion;
    std::map<std::string, int> llamadas;
};

const char* const kPlantasSinQt = R"(
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>
namespace fs = std::filesystem;
namespace cabecera {
using std::filesystem::remove;
inline bool (*const kBorra)(const fs::path&) = &fs::remove;
inline bool BorraEnCabecera(const fs::path& p) { return fs::remove(p); }
}
#define BLOQUEA ::flock
void Trunca(const char* p) { (void)::truncate(p, 0); }
void Redimensiona(const fs::path& p) { fs::resize_file(p, 0); }
void Enlaza(const fs::path& a, const fs::path& b) { fs::create_hard_link(a, b); fs::create_symlink(a, b); }
int Exclusivo(const char* p) { return ::open(p, O_WRONLY | O_CREAT | O_EXCL, 0600); }
void PorUsing(const fs::path& p) { cabecera::remove(p); }
bool PorReferencia(const fs::path& p) { return cabecera::kBorra(p) && cabecera::BorraEnCabecera(p); }
void PorMacro(int fd) { BLOQUEA(fd, LOCK_EX); }
void OrdenEnVariable(int fd, int orden) { struct flock l{}; (void)::fcntl(fd, orden, &l); }
void DosVeces(const char* p) { (void)::unlink(p); (void)::unlink(p); }
bool Existe(const fs::path& p) { return fs::exists(p) && fs::is_regular_file(fs::status(p)); }
void Lista(const fs::path& p) { for (const auto& e : fs::directory_iterator(p)) (void)e.is_regular_file(); }
)";

const Planta kPlantadasSinQt[] = {
    {"Trunca(char const*)", {{"truncate", 1}}},
    {"Redimensiona(std::filesystem::__cxx11::path const&)", {{"std::filesystem::resize_file", 1}}},
    {"Enlaza(std::filesystem::__cxx11::path const&, std::filesystem::__cxx11::path const&)",
     {{"std::filesystem::create_hard_link", 1}, {"std::filesystem::create_symlink", 1}}},
    {"Exclusivo(char const*)", {{"open", 1}}},
    {"PorUsing(std::filesystem::__cxx11::path const&)", {{"std::filesystem::remove", 1}}},
    // A function's address kept in a header's constant reaches its user as
    // the function itself; a header's inline function counts in each unit
    // that uses it.
    {"PorReferencia(std::filesystem::__cxx11::path const&)", {{"std::filesystem::remove", 1}}},
    {"cabecera::BorraEnCabecera(std::filesystem::__cxx11::path const&)", {{"std::filesystem::remove", 1}}},
    {"PorMacro(int)", {{"flock", 1}}},
    {"OrdenEnVariable(int, int)", {{"fcntl", 1}}},
    {"DosVeces(char const*)", {{"unlink", 2}}},
    // The library's own calls inside (exists' of status) are not the unit's.
    {"Existe(std::filesystem::__cxx11::path const&)",
     {{"std::filesystem::exists", 1}, {"std::filesystem::status", 1}}},
    {"Lista(std::filesystem::__cxx11::path const&)",
     {{"std::filesystem::__cxx11::directory_iterator::directory_iterator", 1},
      {"std::filesystem::__cxx11::directory_entry::is_regular_file", 1}}},
};

const char* const kPlantasQt = R"(
#include <QDir>
#include <QFile>
QDir Carpeta();
void PorAuto(const QString& n) { auto d = QDir(n); d.remove(n); }
void Devuelta(const QString& n) { Carpeta().rename(n, n); }
void PorPuntero(QFile* f) { f->remove(); }
void ALaPapelera(const QString& n) { QFile::moveToTrash(n); }
void Recursivo(QDir* d) { d->removeRecursively(); }
)";

const Planta kPlantadasQt[] = {
    {"PorAuto(QString const&)", {{"QDir::remove", 1}}},
    {"Devuelta(QString const&)", {{"QDir::rename", 1}}},
    {"PorPuntero(QFile*)", {{"QFile::remove", 1}}},
    {"ALaPapelera(QString const&)", {{"QFile::moveToTrash", 1}}},
    {"Recursivo(QDir*)", {{"QDir::removeRecursively", 1}}},
};

// `fuente` compiled as the tests' build compiles (unoptimised), with a
// section for each function and variable, and its watched calls counted by
// function; "" and the compiler's words when it does not compile.
std::pair<Cuentas, std::string> CuentaPlantas(const char* fuente, const std::string& opciones)
{
    const fs::path dir = fs::temp_directory_path() / ("tv-plantas-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path c = dir / "plantas.cpp", o = dir / "plantas.o";
    if (FILE* f = std::fopen(c.c_str(), "w")) {
        std::fputs(fuente, f);
        std::fclose(f);
    }
    const auto [estado, salida] =
        Ejecuta(std::string(TV_CXX) + " -std=c++20 -O0 -fPIC -ffunction-sections -fdata-sections " +
                opciones + " -c '" + c.string() + "' -o '" + o.string() + "' 2>&1");
    std::pair<Cuentas, std::string> r;
    if (estado != 0) {
        r.second = salida.empty() ? "the compiler could not be run" : salida;
    } else {
        const auto [estadoObjdump, reubicaciones] = Ejecuta("objdump -r '" + o.string() + "'");
        if (estadoObjdump != 0) r.second = "objdump failed";
        CuentaReubicaciones(reubicaciones, {{o.string(), "plantas"}}, r.first, Por::Seccion);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

template <size_t N> void CompruebaPlantas(const Cuentas& cuentas, const Planta (&plantas)[N])
{
    for (const Planta& p : plantas) {
        const auto c = cuentas.find(p.funcion);
        const std::map<std::string, int> hechas =
            c == cuentas.end() ? std::map<std::string, int>{} : c->second;
        EXPECT_EQ(hechas, p.llamadas) << p.funcion;
    }
}

// Every way of writing a watched call that the spelling cannot see is
// counted where it is written, compiled.
TEST(LlamadasArchivos, CadaFormaDeLlamarSeCuenta)
{
    const auto [sinQt, error] = CuentaPlantas(kPlantasSinQt, "");
    ASSERT_TRUE(error.empty()) << error;
    CompruebaPlantas(sinQt, kPlantadasSinQt);
    const auto [qt, errorQt] = CuentaPlantas(kPlantasQt, "@" TV_QT_OPCIONES);
    ASSERT_TRUE(errorQt.empty()) << errorQt;
    CompruebaPlantas(qt, kPlantadasQt);
}

TEST(LlamadasArchivos, UnEscritorSinEnlaceSeVe)
{
    EXPECT_TRUE(EscritorSinEnlace("plat::EscribeArchivo(std::filesystem::__cxx11::path const&, "
                                  "std::basic_string_view<char, std::char_traits<char> >)"));
    EXPECT_TRUE(
        EscritorSinEnlace("bool plat::EscribeArchivoAtomico<(plat::Enlace)0>(std::filesystem::__cxx11::path "
                          "const&, std::basic_string_view<char, std::char_traits<char> >)"));
    EXPECT_TRUE(
        EscritorSinEnlace("plat::EscrituraAparte::EscrituraAparte(std::filesystem::__cxx11::path const&)"));
    EXPECT_FALSE(
        EscritorSinEnlace("plat::EscribeArchivo(std::filesystem::__cxx11::path const&, "
                          "std::basic_string_view<char, std::char_traits<char> >, plat::Enlace, bool)"));
    EXPECT_FALSE(EscritorSinEnlace("plat::EscrituraAparte::Escribe(std::basic_string_view<char, "
                                   "std::char_traits<char> >)"));
    EXPECT_FALSE(EscritorSinEnlace("plat::EscribeArchivoDeTabla(std::filesystem::__cxx11::path const&)"));
    EXPECT_TRUE(
        EsEscritorEntero("_ZN4plat14EscribeArchivoERKNSt10filesystem7__cxx114pathESt17basic_string_viewIcSt11"
                         "char_traitsIcEE"));
    EXPECT_FALSE(EsEscritorEntero("_ZN4plat12BorraArchivoERKNSt10filesystem7__cxx114pathE"));
}

TEST(LlamadasArchivos, CadaEscritorEnteroPideElEnlace)
{
#ifdef __OPTIMIZE__
    GTEST_SKIP() << "an optimised build may leave out what it inlines";
#endif
    const Lectura& l = LeeLlamadas();
    ASSERT_TRUE(l.error.empty()) << l.error;
    EXPECT_GE(l.escritores.size(), 5u) << "the whole-file writers were not found in the objects";
    for (const std::string& e : l.escritores)
        EXPECT_FALSE(EscritorSinEnlace(e))
            << e << ": every caller says whether a link at the name is followed "
            << "(plat::Enlace), in this function's own parameters";
}

TEST(LlamadasArchivos, SoloLasUnidadesPermitidasLasHacen)
{
#ifdef __OPTIMIZE__
    GTEST_SKIP() << "the counts are those of an unoptimised build, where each call in the source is one in "
                    "the object";
#endif
    const Lectura& l = LeeLlamadas();
    ASSERT_TRUE(l.error.empty()) << l.error;
    // Every library's and program's units are there: a unit missing would
    // pass unseen.
    for (const char* u : {"platform/tablas/Tabla", "platform/Archivos", "shell/ReemplazosIntercambio",
                          "organiser/Carpetas", "shell/ui/MainForm", "apps/Tarvel/main"})
        EXPECT_TRUE(l.unidades.count(u)) << u << " has no object in the build";
    ASSERT_GT(l.cuentas.size(), 10u) << "the objects' calls were not read";
    // What the build makes, written as the table: TV_LLAMADAS_HECHAS=1 prints it.
    if (std::getenv("TV_LLAMADAS_HECHAS"))
        for (const auto& [unidad, llamadas] : l.cuentas) {
            std::printf("    {\"%s\", {", unidad.c_str());
            const char* coma = "";
            for (const auto& [llamada, veces] : llamadas) {
                std::printf("%s{\"%s\", %d}", coma, llamada.c_str(), veces);
                coma = ", ";
            }
            std::printf("}, \"\"},\n");
        }
    Cuentas permitidas;
    for (const Permitidas& p : kPermitidas) {
        EXPECT_FALSE(permitidas.count(p.unidad)) << p.unidad << " is listed twice";
        for (const auto& [llamada, veces] : p.llamadas)
            permitidas[p.unidad][llamada] += veces;
    }
    for (const auto& [unidad, llamadas] : l.cuentas)
        for (const auto& [llamada, veces] : llamadas) {
            const auto u = permitidas.find(unidad);
            const int permitidasAqui =
                u == permitidas.end() || !u->second.count(llamada) ? 0 : u->second.at(llamada);
            if (veces > permitidasAqui)
                ADD_FAILURE()
                    << unidad << " calls " << llamada << " " << veces << " time(s), "
                    << (permitidasAqui ? "allowed " + std::to_string(permitidasAqui)
                                       : std::string("allowed none"))
                    << ": it " << QueHacen()[llamada]
                    << ". A table's file is removed, renamed, truncated, created and locked through "
                       "the table layer (platform/tablas), any other file through platform/Archivos.h; "
                       "a new call that belongs where it is goes in kPermitidas "
                       "(tests/model/test_llamadas_archivos.cpp), "
                       "counted, with why";
        }
    // An allowance that covers more than is made would cover the next call unseen.
    for (const auto& [unidad, llamadas] : permitidas)
        for (const auto& [llamada, veces] : llamadas) {
            const auto u = l.cuentas.find(unidad);
            const int hechas = u == l.cuentas.end() || !u->second.count(llamada) ? 0 : u->second.at(llamada);
            if (hechas < veces)
                ADD_FAILURE() << unidad << " is allowed " << veces << " call(s) of " << llamada
                              << " but makes " << hechas << ": kPermitidas says what each unit makes";
        }
}

} // namespace
