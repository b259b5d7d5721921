#pragma once
// The teacher / group / subject cross table over the in-memory subject lines:
// one kind of entity along the rows, another along the columns, and in each
// cell the line that joins them (the highest slot when several do). The
// window is a view over this; the printed cross table reads it too.
//
// Kinds: 'P' teachers, 'G' groups, 'A' subject names. Rows and columns count
// from 1; row 0 and column 0 are the headings.
#include "model/Modelo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace entrada {

// What the row of editors above the table shows and writes, as texts.
struct EditoresPGA
{
    std::string asig, prof, grup, aula, activ, nalum, edificio, nhoras, sesi, tipo, ncon, nconflex, nivelcon,
        sesicon;
};

// Colours as the data files hold them (0x00BBGGRR).
struct ColoresPGA
{
    int32_t fondo;
    int32_t texto;
};

class CuadroPGA
{
  public:
    static constexpr int32_t Blanco = 0xFFFFFF, Negro = 0, Amarillo = 0x00FFFF, Gris = 0x808080;

    // The entity lists in the order their work tables show them; slots outside
    // a kind's capacity are left out.
    void FijaListas(std::vector<int> asig, std::vector<int> prof, std::vector<int> grup);
    const std::vector<int>& Lista(char tipo) const;
    int NumEntidades(char tipo) const { return static_cast<int>(Lista(tipo).size()); }

    char Filas() const { return filas_; }
    char Columnas() const { return columnas_; }
    // The third kind: the one neither axis shows.
    char Tercero() const;
    // An axis takes a kind only when the other axis does not show it; either
    // way the matrix is rebuilt. Answers whether the kind was taken.
    bool EligeFilas(char tipo);
    bool EligeColumnas(char tipo);
    void FijaEjes(char filas, char columnas);
    int NumFilas() const { return NumEntidades(filas_); }
    int NumColumnas() const { return NumEntidades(columnas_); }

    // Fills the matrix from the lines; clears TextoCeldaPGA.
    void Calcula();
    // The slot held by a cell, 29999 when empty or outside the table.
    int LeeCelda(int fila, int columna) const;
    // Stores a slot or 29999; cells outside the table are not stored.
    void EscribeCelda(int valor, int fila, int columna);

    // Abbreviation of the entity at a list position (from 0) of a kind, empty
    // past the list.
    std::string AbrevEntidad(char tipo, int posicion) const;
    // The text a cell shows (column 0: the row's entity).
    std::string TextoCelda(int fila, int columna) const;
    // Lines whose two axis abbreviations are the cell's entities.
    int LineasDeCelda(int fila, int columna) const;
    // Colours of a data cell; `activa` is the table's active cell.
    ColoresPGA ColoresCelda(int fila, int columna, int filaActiva, int columnaActiva) const;

    // The next line of the cell after the one it holds, wrapping once; then none.
    void OtraAsigCelda(int fila, int columna);
    // The editors for a cell.
    EditoresPGA CargaEditores(int fila, int columna) const;
    // Writes the editors into the cell's line; an empty cell with
    // TextoCeldaPGA set gets a new line in the first free slot. Answers the
    // line written, or 29999.
    int Confirma(int fila, int columna, const EditoresPGA& e);
    // The third kind's abbreviation typed in the editors, for the current cell.
    void TextoTercero(int fila, int columna, const std::string& texto);
    // Moves the origin's line to the destination cell; the origin gets the
    // next line of its cell. Answers the new slot, or 29999 when nothing moved.
    int Arrastra(int filaOrigen, int columnaOrigen, int filaDestino, int columnaDestino);

    // The cell commands with the one-line clipboard. Paste answers false only
    // when no slot was free.
    void Corta(int fila, int columna);
    void Copia(int fila, int columna);
    bool Pega(int fila, int columna);
    void Borra(int fila, int columna);
    bool HayCopia() const { return LineaCopiada.ASIG[0] != 0; }

    // Text standing for an empty cell until its line is made.
    std::string TextoCeldaPGA;
    modelo::TLineaAsig LineaCopiada{};
    modelo::TLineaAsig LineaArrastrada{};

  private:
    int Posicion(char tipo, int32_t id) const;
    int PosicionLinea(const modelo::TLineaAsig& l, char tipo) const;
    bool MismaCelda(const modelo::TLineaAsig& l, const char* clave1, const char* clave2) const;
    void ClavesCelda(int fila, int columna, std::string& c1, std::string& c2) const;
    int EntidadDe(char tipo, int posicion) const;
    void PonEntidades(modelo::TLineaAsig& l, int fila, int columna) const;
    bool Dentro(int fila, int columna) const;

    std::vector<int> asig_, prof_, grup_;
    std::vector<int> posAsig_, posProf_, posGrup_;
    char filas_ = 'P', columnas_ = 'G';
    int nFilas_ = 0, nColumnas_ = 0;
    std::vector<int32_t> celdas_;
};

// The field of a line that holds the abbreviation of a kind.
char* CampoPGA(modelo::TLineaAsig& l, char tipo);
const char* CampoPGA(const modelo::TLineaAsig& l, char tipo);
// A line slot back to its released form.
void LiberaLineaPGA(modelo::TLineaAsig& l);
// First free line slot (ID 29999), 29999 when none; the line count grows to
// include it.
int ReservaLineaPGA();
// Resolves the subject, group, teacher and room references of a line from its
// abbreviations.
void ResuelveLineaPGA(modelo::TLineaAsig& l);

} // namespace entrada
