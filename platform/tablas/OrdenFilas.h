#pragma once
// The order of a table's rows and the tests a filter makes of them, read
// from the rows' bytes alone: the keys an index compares, the rows sorted in
// its order, a text against a pattern with a wildcard. The table objects
// (Tabla) keep their view of a file in this order; nothing here knows them.
#include "platform/ComparaTexto.h"
#include "platform/tablas/DbfArchivo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct OrdenTabla
{
    std::string nombre;
    std::vector<int> campos;
    bool expresion = false;
    bool descendente = false;
};

inline double NumeroDe(std::string_view bytes)
{
    double v = 0;
    LeeNumero(bytes, v);
    return v;
}

inline int Signo(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

inline bool EsNumerico(const CampoDbf& c)
{
    return c.tipoFisico == 'N' || c.tipoFisico == 'F';
}

inline int ValorLogico(std::string_view bytes)
{
    char ch = bytes.empty() ? ' ' : bytes[0];
    return (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') ? 1 : 0;
}

inline int ComparaCampo(const CampoDbf& c, std::string_view a, std::string_view b)
{
    if (EsNumerico(c)) return Signo(NumeroDe(a), NumeroDe(b));
    if (c.tipoFisico == 'L') return ValorLogico(a) - ValorLogico(b);
    return ComparaTexto(a, b);
}

// The non-blank parts of `s` between separators `sep`, trimmed.
std::vector<std::string> Divide(std::string_view s, char sep);

// The fields an index orders by, as its expression or list names them.
std::vector<std::string> CamposDeIndice(const DefIndice& d);

// Record `r`'s fields `campos` joined, as an expression index keys it.
std::string ConcatenaExpresion(const ArchivoDbf& dbf, uint32_t r, const std::vector<int>& campos);

// Puts `filas`, records of `dbf`, in the order `o` gives (see OrdenFilas.cpp).
void OrdenaFilas(const ArchivoDbf& dbf, const OrdenTabla& o, std::vector<uint32_t>& filas);

// `texto` against `patron`, in which `comodin` stands for any run of
// characters; anchored at the start and/or at the end.
bool CoincideConComodin(std::string_view texto, std::string_view patron, char comodin, bool inicio, bool fin);

// Two rows' keys in an order, each row read through its own field bytes (a
// record's, or the buffer of a row not yet written).
template <class BytesA, class BytesB>
int ComparaClaves(const OrdenTabla& o, const ArchivoDbf& dbf, BytesA a, BytesB b)
{
    int c = 0;
    if (o.expresion) {
        std::string ka, kb;
        for (int f : o.campos) {
            ka.append(a(f));
            kb.append(b(f));
        }
        c = ComparaTexto(ka, kb);
    } else {
        for (int f : o.campos) {
            c = ComparaCampo(dbf.Campos()[static_cast<size_t>(f)], a(f), b(f));
            if (c != 0) break;
        }
    }
    return o.descendente ? -c : c;
}

} // namespace plat
