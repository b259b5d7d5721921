#pragma once
// The two reports with a fixed layout: the subject lists of teachers, groups
// and rooms, and the connection list. Their positions (report pixels) and
// headings are tables here; the report windows (printing/ui/EstructPr.h,
// printing/ui/ConexPrint.h) lay them on their bands.
#include "printing/ColumnasListado.h"

#include <string>
#include <vector>

namespace impresion {

// A word of a heading: looked up under its key (the built-in text when the
// key is missing or empty); a word without key prints as designed.
struct PalabraListado
{
    const char* clave;
    const char* defecto;
};

// The words joined without blanks.
std::string UneTraducidas(const std::vector<PalabraListado>& palabras);

// One column of a fixed layout: its heading on the master's band and its
// value on the line of each subject entry.
struct ColumnaFija
{
    double xTitulo, anchoTitulo;
    std::vector<PalabraListado> titulo;
    double xValor, anchoValor;
    const char* campo; // of the subject entry; "" = the subject's name
    bool derecha = false;
    double puntos = 8;
};

const std::vector<ColumnaFija>& ColumnasEstructPr();
const std::vector<ColumnaFija>& ColumnasConexPrint();

// How far each column moves right so that every heading has room for its
// text (`anchos`, measured) and `hueco` after it: a heading wider than the
// space up to the next one pushes that one and all after it by what it lacks.
// Headings that fit keep their places.
std::vector<double> DesplazamientosFijos(const std::vector<ColumnaFija>& columnas,
                                         const std::vector<double>& anchos, double hueco);

// What the subject lists take from the data frame's page: the master table,
// the index of the subject entries, the expression of the entity's name and
// the title. False for a list that is not a teacher, group or room list.
struct AjustesEstructPr
{
    std::string tabla, indice, nombre, titulo;
};
bool AjustesDeEstructPr(ListaDatos lista, AjustesEstructPr& ajustes);

// ---- connections ----

// The connection number of a row of the connection table: its ABREV as a
// whole number from 1 to 999, else 0.
int NumeroDeConexion(const std::string& abrev);

enum class ClaseConexion { Normal, Flexible };

// The blocks one connection prints, each a heading with its own entries:
// first the kind the model gives it (flexible when its record's Reparto is
// not 0; a number that is none reads no record and is plain), then the other
// kind when subject entries carry the number that way too, so that none of
// its entries is left out.
std::vector<ClaseConexion> BloquesConexion(int numero, int reparto, bool conNormales, bool conFlexibles);

// "Conexión nº:" or "Conexión flexible nº:", translated.
std::string EncabezadoConexion(ClaseConexion c);
// The index of the subject entries that carry the number that way.
const char* IndiceConexion(ClaseConexion c);

} // namespace impresion
