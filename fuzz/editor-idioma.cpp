// Language files as the language editor writes them: arbitrary bytes as the
// file, then the editor's saves of sections from rows typed into its grid.
// After each save every key written reads back, through a fresh reader and
// through the language lookups, as the text typed; every other key reads as
// before; the print words and day names the editor refreshes stay within
// their fields.
//
// Input: the file's bytes, 0x1E, then one row a line: section 0x1F key 0x1F
// text. A row with an empty section saves the rows before it.
#include "fuzz/Carpeta.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Ini.h"
#include "platform/Win1252.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace modelo;

namespace {

// A broken invariant is a finding; the line tells which.
using fuzz::Comprueba;

using Valores = std::map<std::pair<std::string, std::string>, std::string>;

Valores Lee(const plat::ArchivoIni& ini)
{
    Valores r;
    for (const std::string& s : ini.Secciones())
        for (const std::string& k : ini.Claves(s))
            r.emplace(std::make_pair(plat::MayusculasCp1252(s), plat::MayusculasCp1252(k)),
                      ini.LeeCadena(s, k, "\x01"));
    return r;
}

// What a grid cell holds: what one types on a Spanish keyboard, printable
// ASCII and the accented letters. (Bytes such as 0xC3 0xA9, "\xC3\xA9" typed
// as two letters, would make the file read as UTF-8, as the reader is meant
// to for files saved by a UTF-8 editor.)
std::string Tecleado(std::string_view s)
{
    static const std::string letras = "\xE1\xE9\xED\xF3\xFA\xF1\xC1\xC9\xCD\xD3\xDA\xD1\xFC\xDC";
    std::string r;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            r += c;
        else if (b >= 0x80)
            r += letras[b % letras.size()];
    }
    return r.substr(0, 200);
}

struct Fila
{
    std::string clave, texto;
};

// The editor's GuardarSeccion: unchanged rows are skipped, rows without a key
// are not written.
void Guarda(const std::filesystem::path& ruta, const std::string& seccion, const std::vector<Fila>& filas,
            std::set<std::string>& rechazadas)
{
    plat::ArchivoIni ini(ruta);
    for (const Fila& f : filas) {
        if (f.clave.empty()) continue;
        if (ini.ExisteClave(seccion, f.clave) && ini.LeeCadena(seccion, f.clave, "") == f.texto) continue;
        // The file refuses a key or section it could not read back as typed
        // (a key starting with '[', holding '=', ...): the row is not written.
        if (!ini.EscribeCadena(seccion, f.clave, f.texto)) rechazadas.insert(plat::MayusculasCp1252(f.clave));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!CreaModelo()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view todo(reinterpret_cast<const char*>(data), size);
    const size_t corte = todo.find('\x1E');
    const auto ruta = fuzz::Carpeta() / "Castellano.IDI";
    const std::string_view archivo = todo.substr(0, corte);
    fuzz::EscribeCrudo(ruta, archivo.data(), archivo.size());
    const std::string_view filas =
        corte == std::string_view::npos ? std::string_view() : todo.substr(corte + 1);

    std::string seccion;
    std::vector<Fila> grid;
    size_t a = 0;
    int guardados = 0;
    while (a <= filas.size() && guardados < 8) {
        size_t b = filas.find('\n', a);
        if (b == std::string_view::npos) b = filas.size();
        const std::string_view linea = filas.substr(a, b - a);
        a = b + 1;
        const size_t u1 = linea.find('\x1F');
        const size_t u2 = u1 == std::string_view::npos ? u1 : linea.find('\x1F', u1 + 1);
        const std::string sec = Tecleado(linea.substr(0, u1));
        const bool fin = a > filas.size();
        if (!sec.empty() && u2 != std::string_view::npos && grid.size() < 32) {
            if (seccion.empty()) seccion = sec;
            grid.push_back({Tecleado(linea.substr(u1 + 1, u2 - u1 - 1)), Tecleado(linea.substr(u2 + 1))});
        }
        if ((sec.empty() || fin) && !seccion.empty()) {
            const Valores antes = Lee(plat::ArchivoIni(ruta));
            std::set<std::string> rechazadas;
            Guarda(ruta, seccion, grid, rechazadas);
            ++guardados;
            // What each key of the section reads as now: its last row's text.
            std::map<std::string, std::string> escrito;
            for (const Fila& f : grid)
                if (!f.clave.empty() && !rechazadas.count(plat::MayusculasCp1252(f.clave)))
                    escrito[plat::MayusculasCp1252(f.clave)] = f.texto;
            const plat::ArchivoIni ini(ruta);
            Valores despues = Lee(ini);
            const std::string s = plat::MayusculasCp1252(seccion);
            for (const auto& [k, v] : escrito) {
                Comprueba(ini.LeeCadena(seccion, k, "\x01") == v);
                despues.erase({s, k});
            }
            Valores esperado = antes;
            for (const auto& [k, v] : escrito)
                esperado.erase({s, k});
            Comprueba(despues == esperado);

            // The editor then refreshes the global texts from the file.
            AbreIdioma(ruta);
            TraduceTitulosYDias();
            TraduceTextosImpresion();
            for (const auto& palabra : PresentacionActual().TextosImpresion)
                Comprueba(std::memchr(palabra, 0, sizeof palabra) != nullptr);
            for (const auto& dia : IdiomaActual().NombresDias)
                Comprueba(std::memchr(dia, 0, sizeof dia) != nullptr);
            CierraIdioma();
            grid.clear();
            seccion.clear();
        }
    }
    return 0;
}
