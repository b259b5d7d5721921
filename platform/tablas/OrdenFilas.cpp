#include "platform/tablas/OrdenFilas.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

std::vector<std::string> Divide(std::string_view s, char sep)
{
    std::vector<std::string> r;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(sep, i);
        if (j == std::string_view::npos) j = s.size();
        std::string parte = Recorta(s.substr(i, j - i));
        if (!parte.empty()) r.push_back(parte);
        i = j + 1;
    }
    return r;
}

std::vector<std::string> CamposDeIndice(const DefIndice& d)
{
    std::string_view e = d.expresion.empty() ? std::string_view(d.nombre) : std::string_view(d.expresion);
    return Divide(e, (d.opciones & IxExpresion) ? '+' : ';');
}

std::string ConcatenaExpresion(const ArchivoDbf& dbf, uint32_t r, const std::vector<int>& campos)
{
    std::string k;
    for (int c : campos)
        k.append(dbf.BytesCampo(r, c));
    return k;
}

namespace {

// A text's sort key: the weights ComparaTexto compares first, two bytes
// each, then its bytes. Keys of texts of one length compare as the texts do.
std::string ClaveDeTexto(std::string_view t)
{
    std::string k;
    k.reserve(t.size() * 3);
    for (char ch : t) {
        const uint16_t w = kPesosOrden[static_cast<unsigned char>(ch)] & ~uint16_t(1);
        k.push_back(static_cast<char>(w >> 8));
        k.push_back(static_cast<char>(w & 0xFF));
    }
    k.append(t);
    return k;
}

} // namespace

// Puts `filas`, records of `dbf`, in the order `o` gives, equal keys in the
// records' order, as Tabla::ComparaRegistros compares them; but each row's
// keys are made once (numbers read, an expression's fields joined, a text's
// weights looked up), not at each of the sort's comparisons: some twenty-five
// a row on 6,000 subject lines, where parsing the same numbers over again
// cost more than making the grid that shows them. Rows already in that order
// are left as they are.
void OrdenaFilas(const ArchivoDbf& dbf, const OrdenTabla& o, std::vector<uint32_t>& filas)
{
    const size_t n = filas.size();
    // Per part of the order (each field, or the whole expression): the rows'
    // numbers (numeric and logical fields) or their texts' keys; a text whose
    // length differs from row to row keeps its own text, compared as it is.
    struct Parte
    {
        std::vector<double> numeros;
        std::vector<std::string> claves, textos;
    };
    std::vector<Parte> partes(o.expresion ? 1 : o.campos.size());
    const auto textos = [&](Parte& parte, auto&& texto) {
        parte.textos.reserve(n);
        for (uint32_t r : filas)
            parte.textos.push_back(texto(r));
        const size_t largo = n ? parte.textos[0].size() : 0;
        if (std::any_of(parte.textos.begin(), parte.textos.end(),
                        [&](const std::string& t) { return t.size() != largo; }))
            return;
        parte.claves.reserve(n);
        for (const std::string& t : parte.textos)
            parte.claves.push_back(ClaveDeTexto(t));
        parte.textos.clear();
    };
    if (o.expresion) {
        textos(partes[0], [&](uint32_t r) { return ConcatenaExpresion(dbf, r, o.campos); });
    } else {
        for (size_t k = 0; k < o.campos.size(); ++k) {
            const int f = o.campos[k];
            const CampoDbf& c = dbf.Campos()[static_cast<size_t>(f)];
            if (EsNumerico(c) || c.tipoFisico == 'L') {
                partes[k].numeros.reserve(n);
                for (uint32_t r : filas)
                    partes[k].numeros.push_back(EsNumerico(c) ? NumeroDe(dbf.BytesCampo(r, f))
                                                              : ValorLogico(dbf.BytesCampo(r, f)));
            } else {
                textos(partes[k], [&](uint32_t r) { return std::string(dbf.BytesCampo(r, f)); });
            }
        }
    }
    const auto menor = [&](uint32_t i, uint32_t j) {
        int c = 0;
        for (size_t k = 0; k < partes.size() && c == 0; ++k) {
            const Parte& p = partes[k];
            if (!p.numeros.empty()) {
                c = Signo(p.numeros[i], p.numeros[j]);
            } else if (!p.claves.empty()) {
                const int d = p.claves[i].compare(p.claves[j]);
                c = d < 0 ? -1 : (d > 0 ? 1 : 0);
            } else {
                c = ComparaTexto(p.textos[i], p.textos[j]);
            }
        }
        if (c != 0) return (o.descendente ? -c : c) < 0;
        return filas[i] < filas[j];
    };
    std::vector<uint32_t> orden(n);
    for (size_t i = 0; i < n; ++i)
        orden[i] = static_cast<uint32_t>(i);
    if (std::is_sorted(orden.begin(), orden.end(), menor)) return;
    std::sort(orden.begin(), orden.end(), menor);
    std::vector<uint32_t> ordenadas(n);
    for (size_t i = 0; i < n; ++i)
        ordenadas[i] = filas[orden[i]];
    filas = std::move(ordenadas);
}

bool CoincideConComodin(std::string_view texto, std::string_view patron, char comodin, bool inicio, bool fin)
{
    std::vector<std::string_view> trozos;
    for (size_t p = 0;;) {
        const size_t q = patron.find(comodin, p);
        trozos.push_back(patron.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p));
        if (q == std::string_view::npos) break;
        p = q + 1;
    }
    if (trozos.size() == 1) {
        if (inicio && fin) return texto == patron;
        if (inicio) return texto.substr(0, patron.size()) == patron;
        if (fin) return texto.size() >= patron.size() && texto.substr(texto.size() - patron.size()) == patron;
        return texto.find(patron) != std::string_view::npos;
    }
    size_t desde = 0, hasta = texto.size();
    if (inicio) {
        if (texto.substr(0, trozos.front().size()) != trozos.front()) return false;
        desde = trozos.front().size();
    }
    if (fin) {
        const std::string_view ultimo = trozos.back();
        if (hasta - desde < ultimo.size() || texto.substr(hasta - ultimo.size()) != ultimo) return false;
        hasta -= ultimo.size();
    }
    const size_t primero = inicio ? 1 : 0, ultimo = trozos.size() - (fin ? 1 : 0);
    for (size_t i = primero; i < ultimo; ++i) {
        const size_t p = texto.substr(0, hasta).find(trozos[i], desde);
        if (p == std::string_view::npos) return false;
        desde = p + trozos[i].size();
    }
    return true;
}

} // namespace plat
