#pragma once
// What the preferences panel shows and edits, without its window: the week
// grid of one teacher, group or room (stored as CUAD1 + CUAD2) with the cells
// its preference text covers, or the merged grid of one subject line; the
// mark cycle, the auto-advance, the counts of hours and the panel's own
// clipboard.
#include "model/Modelo.h"

#include <string>

namespace entrada {

struct EstadoPref
{
    char Tipo = 0; // 'p' teacher, 'g' group, 'a' room, 's' subject line, 0 nothing
    std::string Abrev;
    modelo::TLineaAsig* Linea = nullptr;
    char CuadroGuardado[modelo::MaxCeldasSemana];
    char CuadroMostrado[modelo::MaxCeldasSemana];
    char CuadroMacros[modelo::MaxCeldasSemana];
    std::string TextoPref;
    int Editable = 0;
    char PortapapelesCuadro[modelo::MaxCeldasSemana];
    std::string PortapapelesPref;
    bool HayPortapapeles = false;

    EstadoPref();
    // Nothing shown: no record, an all-'.' grid and no text.
    void Limpia();
};

// Position in a 280-cell grid of a cell of the panel's table (row and column
// from 0, two columns per day).
int PosicionCelda(int fila, int columna);
// The mark after `m` in the cycle . p x z a d o.
char SiguienteMarca(char m);
// A typed key as a mark: capitals lowered, anything else '.'; 0 for a key
// that is not a mark (Enter).
char MarcaDeTecla(char tecla);
// The cell after (fila, columna) in the used week (columns from 1), across
// the visible columns and on to the next row; false past the last.
bool SiguienteCelda(int& fila, int& columna);
// A visible column of the table (from 1)?
bool ColumnaVisible(int columna);

// Grid from its stored fields and back (CUAD2 only past 200 cells).
void CuadroDeCampos(const std::string& cuad1, const std::string& cuad2, char* cuadro);
void CamposDeCuadro(const char* cuadro, std::string& cuad1, std::string& cuad2);
// A preference text in the form its codes give back.
std::string NormalizaTextoPref(const std::string& texto);

// Rebuilds the shown grid from the members.
void MuestraPreferencias(EstadoPref& e);
// A mark typed in a cell at grid position `pos`: stored unless a macro covers
// it (both halves of the hour in whole-hour mode); the shown cell follows.
// Answers whether the stored grid changed.
bool EditaCelda(EstadoPref& e, int pos, char marca);
// The panel's clipboard.
void CortaPref(EstadoPref& e);
void CopiaPref(EstadoPref& e);
void PegaPref(EstadoPref& e);

// The figures under the panel's title, in half-hours, and the record's name.
struct RecuentoPref
{
    int tot = 0, real = 0, disp = 0;
    std::string nombre;
};
RecuentoPref CalculaRecuento(const EstadoPref& e);
// The teacher ('p'), group ('g') or room ('a') of that abbreviation in the
// model; null when there is none.
modelo::TEntidad* EntidadPref(char tipo, const std::string& abrev);

// Which record the panel shows from a subject-line grid, by the column of
// the current cell (3 GRUP, 4 PROF, 5 AULA): 'g', 'p', 'a', or 's' for the
// line's own preferences.
char FuentePrefLinea(int columna, const std::string& grup, const std::string& prof, const std::string& aula);

} // namespace entrada
