/*
 * Holds the column tables of the two fixed reports and works out what a table can't: how far
 * headings shift, the settings of each entity list and the blocks of a connection. The connection
 * functions form a chain: NumeroDeConexion yields the number BloquesConexion takes, and each
 * ClaseConexion that returns leads to a heading and an index. Texts are Windows-1252 bytes written
 * as hex escapes, so a letter from A to F or a digit right after one would be read as part of it.
 */
#include "printing/ListadosFijos.h"

#include "model/Idioma.h"

#include <algorithm>
#include <cctype>

using namespace modelo;

namespace impresion {

std::string UneTraducidas(const std::vector<PalabraListado>& palabras)
{
    std::string r;
    // A null key must skip the lookup. The words "Sesiones" and "Con" come out as "SesionesCon".
    for (const PalabraListado& p : palabras)
        r += p.clave ? TraduceTexto(p.clave, p.defecto) : std::string(p.defecto);
    return r;
}

// Columns must stay in rising xTitulo, since DesplazamientosFijos takes the room of a heading from
// the next one's position. The second column has no field name and so prints the subject's name,
// in 7 points to fit more of it.
const std::vector<ColumnaFija>& ColumnasEstructPr()
{
    static const std::vector<ColumnaFija> c = {
        {3, 27, {{"SNum", "N\xBA"}}, 1, 29, "N", true},
        {35, 29, {{"SAsig", "Asig."}}, 34, 191, "", false, 7},
        {229, 29, {{"SGrupo", "Grupo"}}, 229, 35, "GRUP"},
        {265, 29, {{"SProf", "Prof."}}, 265, 34, "PROF"},
        {301, 29, {{"SAula", "Aula"}}, 301, 34, "AULA"},
        {335, 21, {{nullptr, "NALUM"}}, 334, 21, "NALUM"},
        {357, 22, {{nullptr, "N\xBAH"}}, 357, 20, "NHORAS"},
        {382, 99, {{"SSesiones", "Sesiones"}}, 379, 97, "SESI"},
        {482, 8, {{nullptr, "TIPO"}}, 480, 13, "TIPO"},
        {495, 28, {{nullptr, "NCon"}}, 495, 31, "NCON"},
        {527, 41, {{nullptr, "NConFlex"}}, 528, 31, "NCONFLEX"},
        {572, 41, {{"SNivel", "Nivel"}}, 573, 31, "NIVELCON"},
        {617, 99, {{"SSesiones", "Sesiones"}, {"SCon", "Con"}}, 618, 97, "SESICON"},
    };
    return c;
}

const std::vector<ColumnaFija>& ColumnasConexPrint()
{
    static const std::vector<ColumnaFija> c = {
        {3, 46, {{"SNum", "N\xBA"}}, 1, 48, "N", true},
        {54, 29, {{"SAsig", "Asig"}}, 52, 35, "ASIG"},
        {93, 29, {{"SGrup", "Grup"}}, 91, 37, "GRUP"},
        {132, 29, {{"SProf", "Prof"}}, 130, 36, "PROF"},
        {171, 29, {{"SAula", "Aula"}}, 169, 36, "AULA"},
        {210, 29, {{nullptr, "NALUM"}}, 208, 29, "NALUM"},
        {249, 22, {{nullptr, "N\xBAH"}}, 247, 22, "NHORAS"},
        {281, 99, {{"SSesiones", "Sesiones"}}, 279, 99, "SESI"},
        {390, 8, {{nullptr, "TIPO"}}, 388, 14, "TIPO"},
        {408, 28, {{"SCon", "Con"}}, 409, 33, "NCON"},
        {448, 41, {{"SCon", "Con"}, {"SFlex", "Flex"}}, 449, 33, "NCONFLEX"},
        {496, 41, {{"SNiv", "Niv"}, {"SCon", "Con"}}, 497, 33, "NIVELCON"},
        {556, 99, {{"SSesiones", "Sesiones"}}, 555, 99, "SESICON"},
    };
    return c;
}

std::vector<double> DesplazamientosFijos(const std::vector<ColumnaFija>& columnas,
                                         const std::vector<double>& anchos, double hueco)
{
    std::vector<double> r(columnas.size(), 0.0);
    // Writing i + 1 < size keeps an empty table from wrapping below zero. The last heading has no
    // neighbour, so its width is not read; a shorter `anchos` makes at() throw.
    for (size_t i = 0; i + 1 < columnas.size(); ++i) {
        const double sitio = columnas[i + 1].xTitulo - columnas[i].xTitulo;
        // Shifts add up and spare room never gives any back. With headings at 3, 35 and 229, a
        // first width of 40 and a gap of 4, the lack is 40 + 4 - 32 = 12; if the second fits, the
        // third still moves by 12.
        r[i + 1] = r[i] + std::max(0.0, anchos.at(i) + hueco - sitio);
    }
    return r;
}

bool AjustesDeEstructPr(ListaDatos lista, AjustesEstructPr& a)
{
    switch (lista) {
    case ListaDatos::Prof:
        a = {"Prof.dbf", "PROF", "NOMBRE", TraduceTexto("SListaProf", "Lista de profesores")};
        return true;
    case ListaDatos::Grup:
        // The name here is an expression joining four fields with two blanks, not a single field.
        a = {"Grup.dbf", "GRUP", "TURNO+'  '+NIVEL+'  '+CURSO+'  '+GRUPO",
             TraduceTexto("SListaGrup", "Lista de grupos")};
        return true;
    case ListaDatos::Aulas:
        a = {"Aula.dbf", "AULA", "NOMBRE", TraduceTexto("SListaAulas", "Lista de aulas")};
        return true;
    default:
        return false;
    }
}

int NumeroDeConexion(const std::string& abrev)
{
    size_t i = 0, f = abrev.size();
    while (i < f && abrev[i] == ' ')
        ++i;
    while (f > i && abrev[f - 1] == ' ')
        --f;
    // Four characters at most keep the sum small. "0012" gives 12, "1000" passes here but fails
    // the range below, and a blank between digits gives 0.
    if (i == f || f - i > 4) return 0;
    int n = 0;
    for (size_t k = i; k < f; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(abrev[k]))) return 0;
        n = n * 10 + (abrev[k] - '0');
    }
    return n >= 1 && n <= 999 ? n : 0;
}

// The result is never empty. The model's kind comes first even when no entry carries the number
// that way, and only the other kind depends on its flag: reparto 0 with flexible entries gives
// Normal, Flexible.
std::vector<ClaseConexion> BloquesConexion(int numero, int reparto, bool conNormales, bool conFlexibles)
{
    if (numero < 1 || numero > 999) return {ClaseConexion::Normal};
    if (reparto != 0) {
        if (conNormales) return {ClaseConexion::Flexible, ClaseConexion::Normal};
        return {ClaseConexion::Flexible};
    }
    if (conFlexibles) return {ClaseConexion::Normal, ClaseConexion::Flexible};
    return {ClaseConexion::Normal};
}

std::string EncabezadoConexion(ClaseConexion c)
{
    if (c == ClaseConexion::Flexible)
        return TraduceTexto("SConexionFlex", "Conexi\xF3n flexible") + " n\xBA:";
    return TraduceTexto("SConexion", "Conexi\xF3n") + " n\xBA:";
}

const char* IndiceConexion(ClaseConexion c)
{
    return c == ClaseConexion::Flexible ? "NCONFLEX" : "NCON";
}

} // namespace impresion
