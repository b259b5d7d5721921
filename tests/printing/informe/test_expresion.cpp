/*
 * Runs EvaluaExpresion over tables of expressions and compares the text, success flag and error it
 * returns. Both tests build their context with Contexto(), whose callback resolves field names
 * while the date and time are fixed strings, so results don't depend on the clock. One test covers
 * expressions that must yield a value, the other those that must fail with an empty value and a
 * reason.
 */
#include "printing/informe/Expresion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace inf;

namespace {

// Fields of two sources: the current row's (no qualifier or "Table2") and a
// numeric one.
ContextoExpresion Contexto()
{
    ContextoExpresion c;
    c.fecha = "14/12/2026";
    c.hora = "17:05:00";
    c.campo = [](std::string_view t, std::string_view f, ValorExpresion& v) {
        // Static, so the map outlives this call: the callback runs after Contexto() has returned.
        static const std::map<std::string, std::string> textos = {
            {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}, {"ABREV", "\xD1U"}};
        // Any other qualifier counts as not found, which is what makes "Otra.N" fail although N
        // exists.
        if (!t.empty() && t != "Table2") return false;
        std::string k(f);
        if (k == "N" || k == "NHORAS") {
            // A number carries its text and its double: N+NHORAS needs 7.0 and 3.0 to give "10",
            // N+'x' needs "7".
            v = {k == "N" ? "7" : "3", true, k == "N" ? 7.0 : 3.0};
            return true;
        }
        auto it = textos.find(k);
        if (it == textos.end()) return false;
        v = {it->second, false, 0};
        return true;
    };
    return c;
}

} // namespace

TEST(Expresion, CasosQueSeLeen)
{
    struct Caso
    {
        const char* expresion;
        const char* valor;
    } casos[] = {
        {"[ABREV]", "\xD1U"},
        {"ABREV", "\xD1U"},
        {"Table2.N", "7"},
        {"[Table2.N]", "7"},
        {"'texto'", "texto"},
        {"\"dobles\"", "dobles"},
        {"''", ""},
        {"TURNO+ ' - '+NIVEL+' - '+CURSO+' - '+GRUPO", "M - ESO - 1 - A"},
        {"TURNO+'  '+NIVEL+'  '+CURSO+'  '+GRUPO", "M  ESO  1  A"},
        {"DATE", "14/12/2026"},
        {"time", "17:05:00"},
        {"N+NHORAS", "10"},      // two numbers add
        {"N+'x'", "7x"},         // a number and a text join
        {"'N'+N+NHORAS", "N73"}, // left to right: text first, so all join
        {"  [GRUPO]  ", "A"},
    };
    ContextoExpresion c = Contexto();
    for (const Caso& k : casos) {
        ResultadoExpresion r = EvaluaExpresion(k.expresion, c);
        EXPECT_TRUE(r.ok) << k.expresion << ": " << r.error;
        EXPECT_EQ(r.valor, k.valor) << k.expresion;
    }
}

TEST(Expresion, LoQueNoSeLeeDaVacioYMotivo)
{
    // In order: nothing, unclosed quote, unclosed bracket, unknown field, unknown qualifier,
    // missing operand, missing operator, stray sign after the plus.
    const char* casos[] = {"",       "'sin cerrar", "[ABREV",      "NOEXISTE",
                           "Otra.N", "ABREV+",      "ABREV GRUPO", "ABREV+-"};
    ContextoExpresion c = Contexto();
    for (const char* e : casos) {
        ResultadoExpresion r = EvaluaExpresion(e, c);
        EXPECT_FALSE(r.ok) << e;
        EXPECT_EQ(r.valor, "") << e;
        EXPECT_FALSE(r.error.empty()) << e;
    }
    // No field source at all: literals still read.
    ContextoExpresion vacio;
    EXPECT_EQ(EvaluaExpresion("'a'+'b'", vacio).valor, "ab");
    EXPECT_FALSE(EvaluaExpresion("[A]", vacio).ok);
}
