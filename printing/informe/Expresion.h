#pragma once
// The small expression language of report texts: field references ("[F]",
// "T.F" or a bare field name), quoted literals ('text' or "text"), DATE and
// TIME, joined with "+". Texts are Windows-1252 bytes; "+" adds when both
// sides are numbers and joins texts otherwise.
#include <functional>
#include <string>
#include <string_view>

namespace inf {

struct ValorExpresion
{
    std::string texto;
    bool esNumero = false;
    double numero = 0;
};

struct ContextoExpresion
{
    // The value of a field: `tabla` is the qualifier of "T.F" (empty
    // otherwise). False when no source knows the field.
    std::function<bool(std::string_view tabla, std::string_view campo, ValorExpresion& valor)> campo;
    std::string fecha; // what DATE gives
    std::string hora;  // what TIME gives
};

struct ResultadoExpresion
{
    bool ok = true;
    std::string valor;
    std::string error; // why the expression could not be read (ok false)
};

// An expression that cannot be read, or names a field no source knows,
// gives ok = false, an empty value and the reason; it never throws.
ResultadoExpresion EvaluaExpresion(std::string_view expresion, const ContextoExpresion& contexto);

} // namespace inf
