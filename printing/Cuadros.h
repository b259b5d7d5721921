#pragma once
// The rows of the two reports that copy a table of the data frame: the
// cross table of teachers, groups and subjects ("Pr/Gr/As") and the
// preference summary ("Resumen de pref."). The data frame is reached through
// read-only readers that the program installs (printing/ui/Impresion.h);
// tests fake them.
#include <memory>
#include <string>
#include <vector>

namespace impresion {

// What the cross table report reads of the data frame's cross table.
class LectorCuadroPGA
{
  public:
    virtual ~LectorCuadroPGA() = default;
    // The kinds of rows and columns: 'P' teachers, 'G' groups, 'A' subjects.
    virtual char FilasPGA() const = 0;
    virtual char ColumnasPGA() const = 0;
    // A kind's list: the internal numbers in the order of its data table.
    virtual std::vector<int> ListaPGA(char tipo) const = 0;
    // The subject entry at a crossing, both counted from 1; 29999 when empty.
    virtual int LeeCeldaPGA(int fila, int columna) const = 0;
};

// What the preference summary report reads of the summary grid: its texts as
// shown and its columns' widths on screen in pixels (0 for a hidden column).
class LectorRejilla
{
  public:
    virtual ~LectorRejilla() = default;
    virtual int NumFilas() const = 0;
    virtual int NumColumnas() const = 0;
    virtual std::string Texto(int fila, int columna) const = 0; // Windows-1252
    virtual int AnchoColumna(int columna) const = 0;
};

// At most this many columns are laid out (the lists hold at most 400).
inline constexpr int MaxColumnasCuadro = 500;

// The kind that is neither rows nor columns: the one the cells name.
char TerceroPGA(char filas, char columnas);
// The translated title of a row and column choice; "" for a choice that is
// none of the six.
std::string TituloCuadroPGA(char filas, char columnas);
// The abbreviation of a teacher, group or subject name of the model by its
// internal number; "" outside the arrays.
std::string AbrevPGA(char tipo, int numero);

// The printed rows of a cross table: kinds and lists taken when the report
// is laid out, the cells read while it prints.
class FilasCuadroPGA
{
  public:
    explicit FilasCuadroPGA(std::unique_ptr<LectorCuadroPGA> lector);

    char Filas() const { return filas_; }
    char Columnas() const { return columnas_; }
    int NumFilas() const { return static_cast<int>(listaFilas_.size()); }
    int NumColumnas() const { return static_cast<int>(listaColumnas_.size()); }
    std::string Titulo() const { return TituloCuadroPGA(filas_, columnas_); }
    std::string TituloColumna(int i) const; // i from 0
    std::string TituloFila(int r) const;    // r from 0
    // The third kind's abbreviation of the entry at row r and column i (from
    // 0); "" for an empty cell, a cell outside the table or an entry number
    // outside the model's lines.
    std::string Celda(int r, int i) const;

  private:
    std::unique_ptr<LectorCuadroPGA> lector_;
    char filas_ = 'P', columnas_ = 'G';
    std::vector<int> listaFilas_, listaColumnas_;
};

// The last row of the grid whose first cell is not empty; -1 when none.
int UltimaFilaConTexto(const LectorRejilla& rejilla);

} // namespace impresion
