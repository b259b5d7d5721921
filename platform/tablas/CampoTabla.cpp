/*
 * Gives typed access to one column of a table's current row. A Campo keeps its table and a column
 * index, and asks the table for the bytes on each read. Reads decode those bytes, going through
 * text when the physical type has no direct conversion; writes encode the value and hand the bytes
 * back to the table. Text writes need the table to be editing or inserting, and the numeric and
 * logical setters fall back on them for other column types.
 */
#include "platform/tablas/Tabla.h"

#include "platform/Win1252.h"
#include "platform/tablas/OrdenFilas.h"
#include "platform/tablas/TablaInterna.h"

#include <cmath>
#include <string>
#include <string_view>

namespace plat {

// ---------------------------------------------------------------------------
// Fields

const std::string& Campo::Nombre() const
{
    return tabla_->CampoFisicoDe(indice_).nombre;
}

TipoCampo Campo::Tipo() const
{
    TipoCampo t = tabla_->CampoFisicoDe(indice_).tipo;
    // Only the reported type changes: values are still encoded by the column's own definition,
    // integer range included.
    if (tabla_->numericosFlotantes_ && (t == TipoCampo::EnteroCorto || t == TipoCampo::Entero))
        return TipoCampo::Flotante;
    return t;
}

int Campo::Tamano() const
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    return c.tipo == TipoCampo::Caracter ? c.longitud : 0;
}

std::string Campo::ComoTexto() const
{
    std::string_view b = tabla_->BytesActuales(indice_);
    if (b.empty()) return "";
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    if (c.tipoFisico == 'M') return tabla_->archivo_->dbf.LeeMemo(c, b);
    return TextoDeCampo(c, b);
}

bool Campo::EsNulo() const
{
    std::string_view b = tabla_->BytesActuales(indice_);
    // A question mark is null only in a logical column; elsewhere it is data. Below, zero bytes
    // count as blank like spaces, and so does an empty slice.
    if (b.size() == 1 && b[0] == '?') return tabla_->CampoFisicoDe(indice_).tipoFisico == 'L'; // unknown
    return std::all_of(b.begin(), b.end(), [](char ch) { return ch == ' ' || ch == '\0'; });
}

double Campo::ComoFlotante() const
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    std::string_view b = tabla_->BytesActuales(indice_);
    if (EsNumerico(c)) return NumeroDe(b);
    if (c.tipoFisico == 'L') return ValorLogico(b);
    std::string t = ComoTexto();
    // Blank text counts as 0, but other text that is not a number throws instead of passing for 0.
    if (Recorta(t).empty()) return 0;
    double v;
    if (!LeeNumero(t, v)) throw ErrorValorCampo(ErrorValorCampo::Motivo::NumeroNoValido, c.nombre, t);
    return v;
}

int Campo::ComoEntero() const
{
    double v = ComoFlotante();
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // The clamping must precede the cast, which is undefined beyond the range of int.
    v = std::nearbyint(v);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool Campo::ComoLogico() const
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    std::string_view b = tabla_->BytesActuales(indice_);
    if (c.tipoFisico == 'L') return ValorLogico(b) != 0;
    if (EsNumerico(c)) return NumeroDe(b) != 0;
    std::string t = Recorta(ComoTexto());
    if (t.empty()) return false;
    char ch = t[0];
    return ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y' || ch == 'S' || ch == 's' || ch == '1';
}

void Campo::FijaTexto(std::string_view v)
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    tabla_->ExigeActiva();
    if (tabla_->estado_ != EstadoTabla::Editando && tabla_->estado_ != EstadoTabla::Insertando)
        throw ErrorTabla("La tabla " + tabla_->nombreTabla_ + " no est\xE1 en modo de edici\xF3n");
    if (c.tipoFisico == 'M') {
        // The memo's text is written first; the row takes only what EscribeMemo returns.
        tabla_->EscribeCampo(indice_, tabla_->archivo_->dbf.EscribeMemo(c, v));
        return;
    }
    tabla_->EscribeCampo(indice_, CodificaTexto(c, v));
}

void Campo::FijaFlotante(double v)
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    if (EsNumerico(c)) {
        tabla_->EscribeCampo(indice_, CodificaNumero(c, v));
        return;
    }
    if (c.tipoFisico == 'L') {
        tabla_->EscribeCampo(indice_, v != 0 ? "T" : "F");
        return;
    }
    FijaTexto(FormateaNumero(v));
}

void Campo::FijaEntero(int v)
{
    FijaFlotante(static_cast<double>(v));
}

void Campo::FijaLogico(bool v)
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    if (EsNumerico(c)) {
        FijaFlotante(v ? 1 : 0);
        return;
    }
    if (c.tipoFisico == 'L') {
        tabla_->EscribeCampo(indice_, v ? "T" : "F");
        return;
    }
    FijaTexto(v ? "T" : "F");
}

void Campo::Limpia()
{
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    tabla_->EscribeCampo(indice_, std::string(static_cast<size_t>(c.longitud), ' '));
}

void Campo::Asigna(const Campo& otro)
{
    // Blank is copied as blank, because the typed setters below would write a number or T/F in its
    // place.
    if (otro.EsNulo()) {
        Limpia();
        return;
    }
    const CampoDbf& c = tabla_->CampoFisicoDe(indice_);
    const CampoDbf& o = otro.tabla_->CampoFisicoDe(otro.indice_);
    // Numbers pass as doubles and take the target's rounding and range check. A character value
    // such as "4,5" sent to a numeric column goes as text instead, and throws.
    if (EsNumerico(c) && (EsNumerico(o) || o.tipoFisico == 'L'))
        FijaFlotante(otro.ComoFlotante());
    else if (c.tipoFisico == 'L')
        FijaLogico(otro.ComoLogico());
    else
        FijaTexto(otro.ComoTexto());
}

} // namespace plat
