/*
 * Turns field definitions into DBF columns and back, and values into row bytes and back.
 * CampoFisico fixes the physical letter, width and decimals that the encoders later obey;
 * TipoLogico goes the other way for a column known only by those. CodificaTexto and CodificaNumero
 * return bytes padded to the column's width or throw, while TextoDeCampo gives empty text for a
 * number or logical it cannot read. LeeNumero is the number parser on both paths.
 */
#include "platform/tablas/DbfArchivo.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

// A field's definition and its values: what a field is on disk for what the
// programs ask of it, and the bytes of a value in a row for the text shown.

namespace plat {

namespace {

constexpr int kLongitudMaximaCaracter = 254;

} // namespace

CampoDbf CampoFisico(const DefCampo& def)
{
    CampoDbf c;
    c.nombre = MayusculasCp1252(def.nombre);
    // A DBF field descriptor gives the name 11 bytes including its terminating zero, hence at most
    // ten characters.
    if (c.nombre.empty() || c.nombre.size() > 10)
        throw ErrorTabla("Nombre de campo no v\xE1lido: '" + def.nombre + "'");
    for (char ch : c.nombre) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (!(std::isalnum(u) || ch == '_'))
            throw ErrorTabla("Nombre de campo no v\xE1lido: '" + def.nombre + "'");
    }
    c.tipo = def.tipo;
    switch (def.tipo) {
    case TipoCampo::Caracter:
        c.tipoFisico = 'C';
        // Sizes out of range are adjusted without an error: 0 becomes 1 and 300 becomes 254.
        c.longitud = std::clamp(def.tamano, 1, kLongitudMaximaCaracter);
        break;
    // The integer widths fit the longest value with its sign: "-32768" takes 6 and "-2147483648"
    // takes 11. TipoLogico tells the two types apart by these same widths, so they must change
    // together.
    case TipoCampo::EnteroCorto:
        c.tipoFisico = 'N';
        c.longitud = 6;
        break;
    case TipoCampo::Entero:
        c.tipoFisico = 'N';
        c.longitud = 11;
        break;
    case TipoCampo::Flotante:
        c.tipoFisico = 'N';
        c.longitud = 20;
        c.decimales = 4;
        break;
    case TipoCampo::Logico:
        c.tipoFisico = 'L';
        c.longitud = 1;
        break;
    case TipoCampo::Fecha:
        c.tipoFisico = 'D';
        c.longitud = 8;
        break;
    case TipoCampo::Memo:
        c.tipoFisico = 'M';
        c.longitud = 10;
        break;
    }
    return c;
}

TipoCampo TipoLogico(char tipoFisico, int longitud, int decimales)
{
    switch (tipoFisico) {
    case 'N':
    case 'F':
        // A width of 8 without decimals reads as Entero; a width of 12, or any decimals, gives
        // Flotante.
        if (decimales == 0 && longitud <= 6) return TipoCampo::EnteroCorto;
        if (decimales == 0 && longitud <= 11) return TipoCampo::Entero;
        return TipoCampo::Flotante;
    case 'L':
        return TipoCampo::Logico;
    case 'D':
        return TipoCampo::Fecha;
    case 'M':
        return TipoCampo::Memo;
    default:
        return TipoCampo::Caracter;
    }
}

DefCampo DefinicionDe(const CampoDbf& c)
{
    DefCampo d;
    d.nombre = c.nombre;
    d.tipo = c.tipo;
    d.tamano = c.tipo == TipoCampo::Caracter ? c.longitud : 0;
    return d;
}

bool LeeNumero(std::string_view texto, double& valor)
{
    std::string_view s = SinBlancos(texto, EspaciosYNulos);
    if (s.empty()) return false;
    // from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), valor);
    // "inf", "nan" and numbers beyond a double hold no value: they read as
    // blank; so does a number followed by anything ("0x10", "4,5", "3 h").
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(valor)) {
        valor = 0;
        return false;
    }
    return true;
}

std::string FormateaNumero(double valor)
{
    // Catches negative zero too, which to_chars would print as "-0".
    if (valor == 0) return "0";
    char buf[64];
    // Plain notation where it reads naturally, scientific only for the extremes.
    double a = std::fabs(valor);
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1". The bounds on fixed notation also keep its output well within the
    // buffer.
    std::to_chars_result r;
    if (a >= 1e-5 && a < 1e17)
        r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, valor);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

namespace {

std::string TextoValorCampo(ErrorValorCampo::Motivo motivo, const std::string& valor,
                            const std::string& nombre)
{
    switch (motivo) {
    case ErrorValorCampo::Motivo::NoNumerico:
        return "Valor no num\xE9rico para " + nombre;
    case ErrorValorCampo::Motivo::NumeroNoValido:
        return "'" + valor + "' no es un valor num\xE9rico v\xE1lido para " + nombre;
    case ErrorValorCampo::Motivo::FechaNoValida:
        return "'" + valor + "' no es una fecha AAAAMMDD v\xE1lida para " + nombre;
    case ErrorValorCampo::Motivo::FueraDeRango:
        break;
    }
    return "'" + valor + "' est\xE1 fuera de rango para " + nombre;
}

} // namespace

// The base is initialised before the members, so the message is built before campo and valor are
// moved from. Mensaje can rebuild it later around another name.
ErrorValorCampo::ErrorValorCampo(Motivo motivo, std::string campo, std::string valor)
    : ErrorTabla(TextoValorCampo(motivo, valor, "el campo " + campo)), motivo_(motivo),
      campo_(std::move(campo)), valor_(std::move(valor))
{
}

std::string ErrorValorCampo::Mensaje(const std::string& nombre) const
{
    return TextoValorCampo(motivo_, valor_, nombre);
}

std::string CodificaNumero(const CampoDbf& c, double valor)
{
    if (!std::isfinite(valor)) throw ErrorValorCampo(ErrorValorCampo::Motivo::NoNumerico, c.nombre, "");
    std::string texto;
    const int ancho = c.longitud;
    if (c.decimales == 0) {
        // The range is tested after rounding: 32767.4 fits EnteroCorto as 32767, while 32767.5
        // becomes 32768 and throws.
        double redondo = std::nearbyint(valor);
        double minimo = -2147483648.0, maximo = 2147483647.0;
        if (c.tipo == TipoCampo::EnteroCorto) {
            minimo = -32768;
            maximo = 32767;
        }
        // A column without decimals is Flotante when wider than 11; these loose bounds leave its
        // limit to the width check at the end.
        if (c.tipo == TipoCampo::Flotante) {
            minimo = -1e300;
            maximo = 1e300;
        }
        if (redondo < minimo || redondo > maximo)
            throw ErrorValorCampo(ErrorValorCampo::Motivo::FueraDeRango, c.nombre, FormateaNumero(valor));
        texto = FormateaNumero(redondo);
    } else {
        texto = FormateaNumero(valor);
        // The declared decimals matter only when the shortest text is too long: 1.23456 in width
        // 20 with 4 decimals is stored whole.
        if (static_cast<int>(texto.size()) > ancho) {
            // Keep as many digits as the field holds, plain first.
            char buf[64];
            // Drops one decimal at a time: 1234.56789 in width 8 with 4 decimals tries
            // "1234.5679", still too long, then settles on "1234.568".
            for (int dec = c.decimales; dec >= 0 && static_cast<int>(texto.size()) > ancho; --dec) {
                std::snprintf(buf, sizeof buf, "%.*f", dec, valor);
                texto = buf;
            }
            // Reached with work to do only when zero decimals are still too wide: 123456789012 in
            // width 8 ends as "1.23e+11".
            for (int prec = 16; prec >= 1 && static_cast<int>(texto.size()) > ancho; --prec) {
                auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, prec);
                texto.assign(buf, r.ptr);
            }
        }
    }
    if (static_cast<int>(texto.size()) > ancho)
        throw ErrorValorCampo(ErrorValorCampo::Motivo::FueraDeRango, c.nombre, FormateaNumero(valor));
    // Numbers are right-aligned; the width check just above keeps this unsigned subtraction from
    // wrapping.
    return std::string(static_cast<size_t>(ancho) - texto.size(), ' ') + texto;
}

std::string TextoDeCampo(const CampoDbf& c, std::string_view bytes)
{
    switch (c.tipoFisico) {
    case 'N':
    case 'F': {
        double v;
        if (!LeeNumero(bytes, v)) return "";
        return FormateaNumero(v);
    }
    case 'L': {
        char ch = bytes.empty() ? ' ' : bytes[0];
        // Y and N read as T and F; a blank or a question mark gives empty text.
        if (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') return "T";
        if (ch == 'F' || ch == 'f' || ch == 'N' || ch == 'n') return "F";
        return "";
    }
    case 'D':
        return std::string(SinBlancos(bytes, EspaciosYNulos));
    default:
        return RecortaDerecha(bytes, EspaciosYNulos);
    }
}

std::string CodificaTexto(const CampoDbf& c, std::string_view texto)
{
    switch (c.tipoFisico) {
    case 'N':
    case 'F': {
        // Blank text is stored as blanks, so an empty number stays distinct from 0.
        if (SinBlancos(texto, EspaciosYNulos).empty())
            return std::string(static_cast<size_t>(c.longitud), ' ');
        double v;
        if (!LeeNumero(texto, v))
            throw ErrorValorCampo(ErrorValorCampo::Motivo::NumeroNoValido, c.nombre, std::string(texto));
        return CodificaNumero(c, v);
    }
    case 'L': {
        std::string_view s = SinBlancos(texto, EspaciosYNulos);
        if (s.empty()) return " ";
        char ch = s[0];
        // S and 1 are accepted as true on input but stored as T, the letter TextoDeCampo
        // understands.
        if (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y' || ch == 'S' || ch == 's' || ch == '1')
            return "T";
        return "F";
    }
    case 'D': {
        std::string_view s = SinBlancos(texto, EspaciosYNulos);
        if (s.empty()) return std::string(8, ' ');
        std::string d;
        // Separators are dropped, not interpreted: "2024-01-31" becomes 20240131, while
        // "31/01/2024" becomes 31012024, whose month reads as 20 and is rejected below.
        for (char ch : s)
            if (ch != '-' && ch != '/') d += ch;
        bool ok =
            d.size() == 8 && std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (ok) {
            int mes = std::stoi(d.substr(4, 2)), dia = std::stoi(d.substr(6, 2));
            ok = mes >= 1 && mes <= 12 && dia >= 1 && dia <= 31;
        }
        if (!ok) throw ErrorValorCampo(ErrorValorCampo::Motivo::FechaNoValida, c.nombre, std::string(texto));
        return d;
    }
    default: {
        // Longer text is cut without an error; shorter text is padded with spaces, which
        // TextoDeCampo strips on reading.
        std::string r(texto.substr(0, static_cast<size_t>(c.longitud)));
        r.resize(static_cast<size_t>(c.longitud), ' ');
        return r;
    }
    }
}

} // namespace plat
