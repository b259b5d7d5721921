/*
 * Evaluates a report expression in one pass from left to right, reading and computing together
 * with no tree in between. EvaluaExpresion runs a Lector, whose Expresion folds each operand that
 * Termino reads into the value so far; p_ is their shared position and moves only forward. Field
 * values come from the context's callback. The first failure stores its reason in error and ends
 * the reading, and EvaluaExpresion then drops whatever had been gathered.
 */
#include "printing/informe/Expresion.h"

#include "platform/Win1252.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace inf {

namespace {

bool EsLetraNombre(unsigned char c)
{
    // The parameter is unsigned char because isalnum is undefined for most negative values.
    // Accented letters of Windows-1252 lie from 0xC0 up; 0xAA and 0xBA are the ordinal signs.
    return std::isalnum(c) || c == '_' || c >= 0xC0 || c == 0xAA || c == 0xBA;
}

std::string TextoNumero(double n)
{
    char buf[64];
    // Whole sums below 1e15 print without decimals, 2.5+2.5 as "5"; others get six significant
    // digits.
    if (std::fabs(n) < 1e15 && n == std::floor(n))
        std::snprintf(buf, sizeof buf, "%.0f", n);
    else
        std::snprintf(buf, sizeof buf, "%g", n);
    return buf;
}

class Lector
{
  public:
    Lector(std::string_view s, const ContextoExpresion& c) : s_(s), c_(c) {}

    bool Expresion(ValorExpresion& v)
    {
        if (!Termino(v)) return false;
        for (;;) {
            Blancos();
            if (p_ >= s_.size()) return true;
            if (s_[p_] != '+') return Falla("se esperaba '+'");
            ++p_;
            ValorExpresion b;
            if (!Termino(b)) return false;
            // Operands join from the left, so 1+2+'a' gives "3a" but 'a'+1+2 gives "a12": once a
            // text enters, the value stays text.
            if (v.esNumero && b.esNumero) {
                v.numero += b.numero;
                v.texto = TextoNumero(v.numero);
            } else {
                v.texto += b.texto;
                v.esNumero = false;
            }
        }
    }

    std::string error;

  private:
    void Blancos()
    {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t'))
            ++p_;
    }

    bool Falla(std::string motivo)
    {
        error = std::move(motivo);
        return false;
    }

    bool Campo(std::string_view tabla, std::string_view campo, ValorExpresion& v)
    {
        if (campo.empty()) return Falla("campo vac\xEDo");
        // The callback is tested first because calling an empty std::function throws.
        if (!c_.campo || !c_.campo(tabla, campo, v)) return Falla("campo desconocido: " + std::string(campo));
        return true;
    }

    bool Termino(ValorExpresion& v)
    {
        Blancos();
        if (p_ >= s_.size()) return Falla("falta un t\xE9rmino");
        char c = s_[p_];
        if (c == '\'' || c == '"') {
            size_t fin = s_.find(c, p_ + 1);
            if (fin == std::string_view::npos) return Falla("comilla sin cerrar");
            v = {std::string(s_.substr(p_ + 1, fin - p_ - 1)), false, 0};
            p_ = fin + 1;
            return true;
        }
        if (c == '[') {
            size_t fin = s_.find(']', p_ + 1);
            if (fin == std::string_view::npos) return Falla("corchete sin cerrar");
            std::string_view nombre = s_.substr(p_ + 1, fin - p_ - 1);
            p_ = fin + 1;
            // Only the first dot splits: [T.A.B] asks table T for field A.B.
            size_t punto = nombre.find('.');
            if (punto != std::string_view::npos)
                return Campo(nombre.substr(0, punto), nombre.substr(punto + 1), v);
            return Campo({}, nombre, v);
        }
        // Digits come before names since EsLetraNombre accepts them too, so a bare name cannot
        // begin with one; brackets allow it. The text is kept as typed: 1.50 alone gives "1.50".
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t ini = p_;
            while (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.'))
                ++p_;
            std::string t(s_.substr(ini, p_ - ini));
            v = {t, true, std::strtod(t.c_str(), nullptr)};
            return true;
        }
        // The message is split after \xE1 because a hex escape takes in every hex digit that
        // follows, and the c of "cter" is one.
        if (!EsLetraNombre(static_cast<unsigned char>(c)))
            return Falla(std::string("car\xE1"
                                     "cter inesperado: ") +
                         c);
        size_t ini = p_;
        while (p_ < s_.size() && EsLetraNombre(static_cast<unsigned char>(s_[p_])))
            ++p_;
        std::string_view nombre = s_.substr(ini, p_ - ini);
        // The qualifier is checked before the reserved words, so T.DATE is a field.
        if (p_ < s_.size() && s_[p_] == '.') {
            size_t ini2 = ++p_;
            while (p_ < s_.size() && EsLetraNombre(static_cast<unsigned char>(s_[p_])))
                ++p_;
            return Campo(nombre, s_.substr(ini2, p_ - ini2), v);
        }
        if (plat::IgualesSinCaso(nombre, "DATE")) {
            v = {c_.fecha, false, 0};
            return true;
        }
        if (plat::IgualesSinCaso(nombre, "TIME")) {
            v = {c_.hora, false, 0};
            return true;
        }
        return Campo({}, nombre, v);
    }

    std::string_view s_;
    const ContextoExpresion& c_;
    size_t p_ = 0;
};

} // namespace

ResultadoExpresion EvaluaExpresion(std::string_view expresion, const ContextoExpresion& contexto)
{
    Lector l(expresion, contexto);
    ValorExpresion v;
    if (!l.Expresion(v)) return {false, {}, l.error};
    return {true, v.texto, {}};
}

} // namespace inf
