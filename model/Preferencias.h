#pragma once
// Preferences about days and hours. Each group, teacher, room and subject
// line has an availability grid (one mark per half-hour cell) and up to ten
// 4-character preference codes, which the user types as a short preference
// text such as "Lx(0,2) 3p(1,2½) VB(1) LI(0,2)V(4,6)".
//
// Marks: '.' available, 'o' preferred, 'a' and 'd' available but tried later,
// 'p' not preferred, 'x' forbidden, 'z' forbidden and stronger than 'x'.
// A code is [day][type][from][to]: day 'A'..'G' (Monday..Sunday), '1'..'9' (a
// count of days) or '@' (every day); type a mark, 'B' (block), or 'I' + 'i' (a
// pair); from/to are '0' + a time of day in half-hours (cells from..to-1).
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace modelo {

inline constexpr int NumCodigosPref = 10;
inline constexpr int LongCodigosPref = 41; // ten codes of four and a terminator
inline constexpr int MaxTextoPref = 80;    // what the user may type
// Room for the longest text that ten codes decode to (full entries with CR LF
// between them), terminator included.
inline constexpr int LongTextoPrefDecodificado = 160;

// Text -> codes. Day letters of the text are upper-cased in place.
void CodificaMacros(TEscuela& esc, char* codigos, char* texto);
inline void CodificaMacros(char* codigos, char* texto)
{
    return CodificaMacros(Escuela(), codigos, texto);
}
// Codes -> text, written into `texto` of `capacidad` bytes (never past it).
void DecodificaMacros(const char* codigos, char* texto, int capacidad = LongTextoPrefDecodificado);
std::string DecodificaMacros(const char* codigos);

// Paints the cells named by the mark codes into a 280-cell grid (pass 0 does
// not paint 'a', 'd' and 'o').
void ExpandeMacros(TEscuela& esc, char* cuadro, const char* codigos, int pasada);
inline void ExpandeMacros(char* cuadro, const char* codigos, int pasada)
{
    return ExpandeMacros(Escuela(), cuadro, codigos, pasada);
}
// Merges `fuente` into `cuadro` over the week: pass 0 the stronger of
// '.' < 'p' < 'x' < 'z'; pass 1 the ordering marks 'a', 'd', 'o'.
void FundeCuadro(TEscuela& esc, char* cuadro, const char* fuente, int pasada);
inline void FundeCuadro(char* cuadro, const char* fuente, int pasada)
{
    return FundeCuadro(Escuela(), cuadro, fuente, pasada);
}
// Expands `codigos` into a fresh grid of '.' and merges it into `cuadro`.
void FundeMacros(TEscuela& esc, char* cuadro, const char* codigos, int pasada);
inline void FundeMacros(char* cuadro, const char* codigos, int pasada)
{
    return FundeMacros(Escuela(), cuadro, codigos, pasada);
}
// The subject lines by connection number and by the text of their group,
// teacher and room fields, for callers that work through many lines in a row
// (the checks before a run). Built from the lines as they are; valid while
// their fields and count do not change.
class IndiceLineasAsig
{
  public:
    void Construye(TEscuela& esc);
    int NumLineas() const { return numLineas_; }
    // The lines with this NCON, ascending.
    std::span<const int32_t> Conexion(int16_t ncon) const;
    // The lines whose GRUP (campo 0), PROF (1) or AULA (2) is exactly `texto`,
    // ascending; null for another campo.
    const std::vector<int32_t>* ConCampo(TEscuela& esc, int campo, const char* texto) const;
    // The grid CalculaCuadroResumen merges for the line into a grid of '.',
    // merged once per line or connection.
    const char* CuadroResumen(TEscuela& esc, int linea) const;

  private:
    int numLineas_ = 0;
    std::vector<std::pair<int16_t, int32_t>> porConexion_;
    std::vector<int32_t> lineasConexion_;
    mutable bool conCampos_ = false;
    mutable std::unordered_map<std::string, std::vector<int32_t>> porCampo_[3];
    mutable std::unordered_map<int64_t, std::array<char, MaxCeldasSemana>> cuadrosResumen_;
};

// Merges into `cuadro` the grids and codes of the line's teacher, group and
// room and its own codes (for a connected line, of every line of its
// connection, found in `indice` when given).
void CalculaCuadroAsig(TEscuela& esc, const TLineaAsig* linea, char* cuadro, int pasada,
                       const IndiceLineasAsig* indice = nullptr);
inline void CalculaCuadroAsig(const TLineaAsig* linea, char* cuadro, int pasada,
                              const IndiceLineasAsig* indice = nullptr)
{
    return CalculaCuadroAsig(Escuela(), linea, cuadro, pasada, indice);
}

// The grid the search orders the cells of a line's ring by: a grid of '.'
// into which CalculaCuadroAsig merges pass 0 and then pass 1. Kept while a
// generation run keeps facts (model/CachesBusqueda.h).
void CuadroCandidatas(TEscuela& esc, int linea, char* cuadro);
inline void CuadroCandidatas(int linea, char* cuadro)
{
    return CuadroCandidatas(Escuela(), linea, cuadro);
}

// Combined grid of line `linea` for the summary; marks the lines it counted
// (the school's LineasContadasResumen).
void CalculaCuadroResumen(TEscuela& esc, int linea, const char* patronGrupo, const char* patronProf,
                          const char* patronAula, char* cuadro, const IndiceLineasAsig* indice = nullptr);
// Adds a grid to the per-hour counters (four per hour of the week: permitted
// and forbidden cells of the first half, then of the second half).
void AcumulaResumenPref(TEscuela& esc, const char* cuadro, int* contadores);
inline void AcumulaResumenPref(const char* cuadro, int* contadores)
{
    return AcumulaResumenPref(Escuela(), cuadro, contadores);
}
// The preference summary over lines (tipo 0), groups (1), teachers (2) or rooms
// (3) matching the patterns; `contadores` holds NumDias x NumHoras x 4 ints.
// An index of the lines as they are (optional) saves looking at every line.
void CalculaResumenPref(TEscuela& esc, const char* patronAsig, const char* patronGrupo,
                        const char* patronProf, const char* patronAula, int tipo, int* contadores,
                        const IndiceLineasAsig* indice = nullptr);
inline void CalculaResumenPref(const char* patronAsig, const char* patronGrupo, const char* patronProf,
                               const char* patronAula, int tipo, int* contadores,
                               const IndiceLineasAsig* indice = nullptr)
{
    return CalculaResumenPref(Escuela(), patronAsig, patronGrupo, patronProf, patronAula, tipo, contadores,
                              indice);
}

} // namespace modelo
