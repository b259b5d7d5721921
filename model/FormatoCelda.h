#pragma once
// Presentation settings the configuration files keep: the layout of a
// timetable cell in each of the six views with its fonts, the interface font,
// the words printed on timetables, the texts of the hour rows, and the few
// other values stored beside them that windows outside the shell read
// (template window, change valuation weights).
//
// Fonts are plain descriptions here; the windows build their own font objects
// from them. Nothing in this file knows how the configuration file lays the
// values out: the reader and writer convert field by field.
#include "model/Escuela.h"
#include <cstdint>
#include <string>

namespace modelo {

struct TEntidad;

// A font as the engine keeps it: colour (0x00BBGGRR), face name, size in points.
struct TFuente
{
    int32_t Color = 0;
    char Nombre[100] = "Arial";
    int32_t Tamano = 8;
};
void FijaFuente(TFuente& f, int32_t color, const char* nombre, int32_t tamano);
bool operator==(const TFuente& a, const TFuente& b);

struct TRectItem
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// Which entity array a layout shows. The layout keeps the kind rather than the
// array's address, so it stays right whatever happens to the model's arrays.
enum class TTipoEntidades : int32_t { Ninguna = 0, Grupos = 1, Profes = 2, Aulas = 3 };
// The model's array of that kind (null for Ninguna or before the model exists).
TEntidad* ArrayEntidades(TTipoEntidades tipo);

inline constexpr int NumItemsCelda = 10;
inline constexpr int LongItemCelda = 5;

struct TFormatoCelda
{
    int32_t NumLineas = 0;
    int32_t AltoLinea = 0;
    int32_t AnchoCelda = 0;
    char Items[NumItemsCelda][LongItemCelda] = {};
    TRectItem RectItems[NumItemsCelda] = {};
    int32_t HoraDesde = 0;
    int32_t HoraHasta = 0;
    uint8_t DibujarLineas = 0;
    uint8_t Borrador = 0;
    uint8_t EnColor = 0;
    uint8_t ListaProf = 0;
    uint8_t Comentarios = 0;
    uint8_t UnoPorHoja = 0;
    uint8_t AcumularGrupos = 0;
    uint8_t EnTodasCeldas = 0;
    int32_t MediaActual = 0;
    uint8_t Reservado1[80] = {}; // kept as read, written back unchanged
    TTipoEntidades Entidades = TTipoEntidades::Ninguna;
    int32_t EntidadActual = 0;
    int32_t DiaActual = 0;
    int32_t HuecoActual = 0;
    int32_t SesionActual = 0;
    TFuente FuentesItems[NumItemsCelda];
    uint8_t Reservado2[4] = {}; // kept as read, written back unchanged
    TFuente FuenteTextos;
};

// The six layouts, in this order.
enum IndiceFormato {
    FormatoGrupo = 0,
    FormatoGrupos,
    FormatoProfe,
    FormatoProfes,
    FormatoAula,
    FormatoAulas
};
inline constexpr int NumFormatosCelda = 6;

// The layout defaults shared by the configuration reader and the cell-layout
// dialog's default button; the fonts are left as they are.
void ConfigCeldaPorDefecto(TFormatoCelda& f);
// The per-view defaults the configuration reader starts from (items, rectangles,
// width and entity kind of each of the six views), over ConfigCeldaPorDefecto.
void FormatosCeldaPorDefecto();
// One view's defaults (record `indice` of FormatosCelda): what the cell-layout
// dialog's default button writes.
void FormatoVistaPorDefecto(TFormatoCelda& f, int indice);

// ---- words printed on timetables: "HORARIO", "PROFESOR", "GRUPO", "AULA" ----
inline constexpr int LongTextoImpresion = 21;
enum IndiceTextoImpresion { TextoHorario = 0, TextoProfesor, TextoGrupo, TextoAula };

// ---- texts of the hour rows: two per hour, record 2h the first half of hour h+1 ----
struct TTextoHora
{
    char Numero[4];
    char Texto[21];
    uint8_t LongInicio;
    char Inicio[10]; // hh:mm, LongInicio characters meaningful
    uint8_t LongMinutos;
    char Minutos[10]; // LongMinutos characters meaningful
};
inline constexpr int NumTextosHoras = 40;
// The start text and minutes text of a row as strings (bounded by their length byte).
std::string InicioTextoHora(const TTextoHora& t);
std::string MinutosTextoHora(const TTextoHora& t);
// Sets the start or minutes text (at most 10 characters) with its length byte.
void FijaInicioTextoHora(TTextoHora& t, const std::string& s);
void FijaMinutosTextoHora(TTextoHora& t, const std::string& s);

// ---- the settings as one object ----
// What the configuration files keep of the presentation. The program's wiring
// owns one for the whole run and puts it in use (PresentacionEnUso); the
// readers below the shell (the engine's messages, solution drawing, printing,
// the data frame's template window) reach the one in use through
// PresentacionActual(), as they reach the school through Escuela().
struct TPresentacion
{
    // Hour rows and print words hold their defaults from the start, so
    // printing works before any configuration is read.
    TPresentacion();

    TFormatoCelda FormatosCelda[NumFormatosCelda];
    TFuente FuenteInterfaz;
    char TextosImpresion[4][LongTextoImpresion] = {};
    TTextoHora TextosHoras[NumTextosHoras] = {};
    // The template window's last template and splitter positions.
    char NombrePlantilla[41] = "";
    int PosSplitPlantilla1 = 450, PosSplitPlantilla2 = 540;
};

// The presentation in use: the one a scope put in use, or, where none did (a
// tool or benchmark that reads a data file without a program around it), one
// of the process's own made on first use.
TPresentacion& PresentacionActual();

// Puts `p` in use for its lifetime; the one in use before comes back at its
// end. Nests.
class PresentacionEnUso
{
  public:
    explicit PresentacionEnUso(TPresentacion& p);
    ~PresentacionEnUso();
    PresentacionEnUso(const PresentacionEnUso&) = delete;
    PresentacionEnUso& operator=(const PresentacionEnUso&) = delete;

  private:
    TPresentacion* anterior_;
};

// Print words, hour rows, interface font and template splitters of `p` back to
// the values a missing configuration gives.
void TextosPresentacionPorDefecto(TPresentacion& p);
// The same on the presentation in use, and the school's change weights too.
void TextosPresentacionPorDefecto();

// Bounded copy into a fixed char field: at most n-1 bytes and a terminator.
void CopiaCampo(char* destino, int n, const char* origen);
template <int N> void CopiaCampo(char (&destino)[N], const char* origen)
{
    CopiaCampo(destino, N, origen);
}

} // namespace modelo
