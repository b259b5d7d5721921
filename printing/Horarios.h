#pragma once
// What the printed timetables show, as plain data computed from the model:
// which records print, how a whole view is cut into slices of columns, and
// the content of every cell (the texts of each line, colours, frames and
// blocks) for the timetable of one entity and for one row of a whole view.
// The report windows (printing/ui/Horario.h) only copy these into the
// elements they laid out once.
#include "model/FormatoCelda.h"
#include "model/TextoItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace impresion {

// ---- the selection -------------------------------------------------------

// The abbreviation list as typed: trailing blanks removed, then framed by
// commas (",1A,2B,"); empty stays empty.
std::string EnmarcaListaAbrev(std::string_view texto);

// The choices of the selection dialog, kept for one print.
struct TOpcionesHorario
{
    int OrientacionHorario = 0; // 0 portrait, 1 landscape
    int PapelHorario = 0;       // 0 A4, 1 A3
    bool SoloHorarioActual = false;
    int DesdeHorario = 0, HastaHorario = 0;
    std::string ListaAbrevHorarios;  // framed by commas, or empty
    std::string DepartamentoHorario; // teacher pages only
    std::string AbrevActual;         // the entity the solution window shows
};

// Whether the record met as number `contador` (from 1) prints: the current
// timetable only, else a range (both ends at least 1), else the list
// (abbreviations whole, between commas, blanks and case counting), else the
// department (teacher pages, letter case ignored), else every one.
bool ImprimeRegistro(const TOpcionesHorario& o, int contador, std::string_view abrev, std::string_view depart,
                     bool paginaProfes);

// The entity in use of a kind whose abbreviation is `abrev` (trailing blanks
// ignored on both sides), or -1: a pattern or an unknown abbreviation names
// none.
int EntidadDeAbrev(modelo::TTipoEntidades tipo, std::string_view abrev);

// ---- slices of a whole view ----------------------------------------------

inline constexpr int MaxColumnasCorte = 140;

struct TCortesVista
{
    int NumFilas = 0;          // hours shown per day
    int ColumnasPorPagina = 1; // cell columns of a slice, 1..MaxColumnasCorte
    int NumPaginas = 0;        // slices for every column of the week
    int NumDias = 0;
    // Column c of slice p: the day (NumDias and on: beyond the week) and the
    // hour counted from the first hour shown.
    int Dia(int p, int c) const;
    int Hora(int p, int c) const;
    // Whether column c of slice p names its day: the slice's first column
    // and the first hour of each day within the week.
    bool NombraDia(int p, int c) const;
    // Columns the day label of column c of slice p spans: the rest of the
    // day within the slice.
    int ColumnasDia(int p, int c) const;
};
// When not even one column fits beside the names, each slice holds one
// column, cut at the page's edge.
TCortesVista CalculaCortes(double anchoBanda, double anchoNombres, double anchoColumna, int numDias,
                           int numFilas);

// ---- the grid of one entity's timetable -----------------------------------

// A printed cell from its layout: a row holds the layout's lines (twice over
// with half hours) and a margin; a column the cell's width and a margin, 100
// when the layout gives no width.
struct TMedidasCelda
{
    double AltoFila = 0, AnchoColumna = 0;
};
TMedidasCelda MedidasCelda(const modelo::TFormatoCelda& f, bool medias);

// What the report measures with its font and paper.
struct TPapelHorario
{
    double AltoTexto = 0;  // a text line with its margin
    double AnchoHoras = 0; // the widest hour name
    double AnchoImprimible = 0, AltoImprimible = 0;
};

// The subject list under a timetable: left edge and width of its four
// columns (subject, group, name, teacher), in widths of a letter "O".
inline constexpr double ColumnasListaAsig[4][2] = {{0, 5}, {6, 5}, {12, 20}, {32, 30}};

// Where the parts of one entity's timetable sit in its band: the heading,
// the grid of days by rows (hour names on the left, each row two halves),
// the comment and the subject list below it.
struct TMedidasHorario
{
    int Dias = 0, Filas = 0;
    bool Medias = false;
    int HoraDesde = 1, HoraHasta = 0;
    double AltoFila = 0, AnchoColumna = 0, AltoLinea = 0, AltoTexto = 0;
    double AnchoHoras = 0;  // the column of hour names
    int ColumnasPagina = 1; // timetables side by side on a sheet
    double Rejilla = 0;     // top of the grid
    double Comentario = 0;  // top of the comment, 6 text lines high
    double Lista = 0;       // top of the subject list
    double AltoBanda = 0;
    // The printable area the timetable needs whole: its grid across, and
    // down its band as wanted under the page heading. A sheet that gives
    // less prints it shrunk to fit (inf::PaginaInforme::anchoNecesario).
    double AnchoNecesario = 0, AltoNecesario = 0;

    double XDia(int dia) const; // left of a day's column
    double AnchoDia() const;    // width of a day's frames and name
    double YDias() const;       // top of the day names
    double YHora(int fila) const;
    double AnchoNombreHora() const;
    // Half `unidad` (row * 2 + half) of the grid: its top, and the height of
    // one (a whole row less its margin when the day has no half hours).
    double TopeUnidad(int unidad) const;
    double AltoUnidad() const;
    // Text line `linea` of a row: its top, its background's left edge,
    // width and height, and where its text starts.
    double YLinea(int fila, int linea) const;
    double XFondoLinea(int dia) const;
    double AnchoFondoLinea() const;
    double AltoFondoLinea() const;
    double XTextoLinea(int dia) const;
    // A break after hour `corte` of the day, drawn only within the hours
    // shown: whether it is, and its height in the grid.
    bool CorteVisible(int corte) const;
    double YCorte(int corte) const;
    // A break's line runs across the days.
    double XCortes() const;
    double AnchoCortes() const;
    double YLista(int fila) const;
};

// The page heading over one entity's timetables, and what is kept free
// under a timetable's band on its sheet.
inline constexpr double AltoCabeceraHorario = 24;
inline constexpr double MargenBandaHorario = 30;

// `f` gives the cell layout and which parts print (comment, subject list,
// one timetable a sheet); `filas` the rows shown, `filasLista` the rows kept
// for the subject list. Timetables go side by side when the sheet has room
// for more than one and each need not have a sheet of its own; a band is
// never taller than the sheet has room for.
TMedidasHorario CalculaMedidasHorario(const modelo::TFormatoCelda& f, bool medias, int dias, int filas,
                                      int filasLista, const TPapelHorario& papel);

// ---- the content of a cell -------------------------------------------------

// One text line of a cell. Colours are the model's (0x00BBGGRR).
struct TLineaHorario
{
    bool Fondo = false; // the line's background prints
    uint32_t ColorFondo = 0x00FFFFFF;
    int EstiloFondo = 0; // 0 solid, 1 clear, 2.. hatchings
    uint32_t Tinta = 0;
    std::array<std::string, modelo::NumItemsCelda> Items; // empty: not printed
    std::string Libre;                                    // the line-wide label (free texts), black
};

// One half-hour of an hour row (the second only in half-hour mode).
struct TMitadHorario
{
    bool Marco = false;   // its frame prints
    bool Escrita = false; // it starts a block: its texts were written
    // The last half of the block whose frame this one's stretches to, as a
    // unit 2 x row + half (itself when alone).
    int FinBloque = 0;
};

struct TCeldaHorario
{
    std::vector<TLineaHorario> Lineas; // NumLineas, twice that in half-hour mode
    std::array<TMitadHorario, 2> Mitades;
};

// A row of the subject list under a timetable.
struct TFilaListaAsig
{
    std::string Asig, Grupo, Nombre, Profesor;
    bool operator==(const TFilaListaAsig&) const = default;
};
inline constexpr int MaxFilasListaAsig = 50;

// The contents of the timetables of one kind drawn after one cell layout.
// `vistaCompleta` gives the whole-view variant: each column stands alone (no
// blocks across hours), "Dura" counts the column's own rows only, and a
// second half-hour is written only when it differs from the first.
class TContenidoHorario
{
  public:
    TContenidoHorario(const modelo::TFormatoCelda& formato, modelo::TTipoEntidades tipo, bool vistaCompleta);

    // Hours shown, after the layout's clamp to the day.
    int NumFilas() const { return numFilas_; }
    int LineasPrimeraMitad() const { return lineas1_; }
    int LineasSegundaMitad() const { return lineas2_; }

    // The rows shown of day `dia` of `entidad`, first to last.
    std::vector<TCeldaHorario> Dia(int entidad, int dia);
    // Hour row `fila` (from the first shown) of day `dia` in a whole view.
    TCeldaHorario Columna(int entidad, int dia, int fila);

    // The subject list of an entity, in session order, at most `max` rows.
    std::vector<TFilaListaAsig> ListaAsignaturas(int entidad, int max = MaxFilasListaAsig) const;
    // Rows to reserve for the list: two more than the longest list of the
    // kind, at most MaxFilasListaAsig.
    int FilasListaReservadas() const;
    // The entity's comment without trailing blanks; a single blank when empty.
    std::string Comentario(int entidad) const;

  private:
    struct Contexto;
    void Prepara(int entidad, int dia);
    // `minutos` >= 0: what "Dura" prints (the whole view's own rows).
    int Escribe(int sesion, int celda, int linea, int base, TCeldaHorario& c, int minutos);
    void Marcas(int celda, int linea, TCeldaHorario& c);
    // Line `linea` of a cell on a plain white ground, in black.
    static TLineaHorario& LineaEnBlanco(TCeldaHorario& c, int linea);
    // What an item of cell `celda` of the entity and day being written reads.
    modelo::TContextoItem ContextoDe(int celda) const;
    void EscribeMitad(int celda, int base, int lineas, TCeldaHorario& c, int minutos);
    bool UneConAnterior(int celda, int anterior) const;

    const modelo::TFormatoCelda& f_;
    modelo::TTipoEntidades tipo_;
    bool completa_;
    int desde_ = 1, numFilas_ = 0, lineas1_ = 0, lineas2_ = 0;
    // Free texts of the kind by cell of the week: (entity, record), in record order.
    std::vector<std::vector<std::pair<int, int>>> textos_;
    // The entity and day being written.
    int entidad_ = -1, dia_ = -1;
    std::array<int, 40> ocupacion_{};
    std::array<int, 40> libres_{};
    std::vector<char> cuadro_;
};

// Model colours (0x00BBGGRR) with the top byte set were system colours of
// older files: they give `defecto`.
uint32_t ColorModelo(int32_t valor, uint32_t defecto);

} // namespace impresion
