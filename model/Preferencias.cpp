/*
 * Turns the typed time preferences of teachers, groups, rooms and assignment lines into week grids
 * of half-hour cells, and counts what those grids allow. CodificaMacros packs text into four-byte
 * codes, ExpandeMacros draws the codes, and FundeCuadro merges grids cell by cell, in pass 0 for
 * '.', 'p', 'x', 'z' and then in pass 1 for 'a', 'd', 'o'. CuadroCandidatas runs both passes over
 * a line's whole connection and keeps the result for the search epoch; the merged summaries use
 * pass 0 alone. IndiceLineasAsig shortens both and must be rebuilt when the lines change, since it
 * stores line numbers.
 */
#include "model/Preferencias.h"

#include "model/CachesBusqueda.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/LecturaHoras.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace modelo {

namespace {

// The position of a letter is its day: 'L' is 0 and becomes code 'A', 'D' is 6 and becomes 'G'.
// The day 'X' and the mark 'x' are told apart by their place in the entry.
constexpr char kLetrasDia[] = "LMXJVSD";

bool EsMarca(char c)
{
    // strchr also finds the terminator, so without the first test a zero byte would pass as a
    // mark.
    return c != '\0' && std::strchr(".pxzoad", c) != nullptr;
}

// Codes in use: a stored field may lack its terminator, a caller's text may be
// shorter than ten codes; a zero byte ends the codes either way.
int NumCodigos(const char* codigos)
{
    // The division drops an incomplete code at the end.
    if (!codigos) return 0;
    return static_cast<int>(strnlen(codigos, NumCodigosPref * 4) / 4);
}

// Undoes '0' + value. Values above 9 run on through the character table, so 24 half hours are
// stored as 'H' (48 + 24 = 72).
int Valor(char c)
{
    return static_cast<unsigned char>(c) - '0';
}

// 'A'..'G' for a day letter of the text, else 0.
char CodigoDia(char letra)
{
    const char* p = letra ? std::strchr(kLetrasDia, letra) : nullptr;
    return p ? static_cast<char>('A' + (p - kLetrasDia)) : 0;
}

// From and to of a mark or count entry whose '(' is at `abre`: hours as read
// by LeeHoras, limited to the day, in order.
void LeeLimites(TEscuela& esc, const char* texto, size_t abre, char& desde, char& hasta)
{
    const int maxima = CeldasDiaEnUso(esc);
    int d = LeeHoras(texto + abre + 1);
    int h = 0;
    const char* coma = std::strchr(texto + abre + 1, ',');
    const char* siguiente = std::strchr(texto + abre + 1, '(');
    // The comma counts only when it comes before the next '('. In "x(2)p(1,3)" the first comma
    // belongs to the second entry, so the first has no upper limit of its own.
    if (coma && (!siguiente || coma < siguiente)) h = LeeHoras(coma + 1);
    d = std::clamp(d, 0, maxima);
    h = std::clamp(h, 0, maxima);
    // Puts the limits in order. It also serves an entry with one number: `h` is still 0, so after
    // the swap the range runs from the start of the day to that number.
    if (h < d) std::swap(d, h);
    desde = static_cast<char>('0' + d);
    hasta = static_cast<char>('0' + h);
}

// Writes a count of half hours as hours: 1 gives "½" without a leading zero, 3 gives "1½" and 4
// gives "2".
std::string HorasTexto(int v)
{
    char b[16];
    if (v == 1) return "\xBD";
    if (v % 2 != 0)
        std::snprintf(b, sizeof b, "%d\xBD", v / 2);
    else
        std::snprintf(b, sizeof b, "%d", v / 2);
    return b;
}

// A reference counts when its table is loaded and the index lies within the capacity; anything
// else is treated as no record and adds nothing to the grid.
bool EnUso(const TEntidad* e, int i, int capacidad)
{
    return e && IndiceValido(i, capacidad);
}

void FundeEntidad(TEscuela& esc, char* cuadro, const TEntidad* e, int i, int capacidad, int pasada)
{
    if (!EnUso(e, i, capacidad)) return;
    FundeCuadro(esc, cuadro, e[i].Cuadro, pasada);
    FundeMacros(esc, cuadro, e[i].PREF, pasada);
}

// In pass 1 the order matters, because 'a' and 'd' replace each other: the line's own preferences
// come last and so decide between the two over teacher, group and room.
void FundeLinea(TEscuela& esc, char* cuadro, const TLineaAsig& l, int pasada)
{
    FundeEntidad(esc, cuadro, esc.Profes, l.IdProf, MaxProfes, pasada);
    FundeEntidad(esc, cuadro, esc.Grupos, l.IdGrupo, MaxGrupos, pasada);
    FundeEntidad(esc, cuadro, esc.Aulas, l.IdAula, MaxAulas, pasada);
    FundeMacros(esc, cuadro, l.PREF, pasada);
}

// Unlike FundeLinea, this takes just the drawn grids of the three records, not their PREF codes,
// and stays in pass 0. The line's own PREF does go in.
void FundeCuadroResumen(TEscuela& esc, char* cuadro, const TLineaAsig& l)
{
    if (esc.Profes && IndiceValido(l.IdProf, MaxProfes))
        FundeCuadro(esc, cuadro, esc.Profes[l.IdProf].Cuadro, 0);
    if (esc.Grupos && IndiceValido(l.IdGrupo, MaxGrupos))
        FundeCuadro(esc, cuadro, esc.Grupos[l.IdGrupo].Cuadro, 0);
    if (esc.Aulas && IndiceValido(l.IdAula, MaxAulas))
        FundeCuadro(esc, cuadro, esc.Aulas[l.IdAula].Cuadro, 0);
    FundeMacros(esc, cuadro, l.PREF, 0);
}

// Patterns are compared as CoincidePatron takes them: at most this many characters.
constexpr size_t LargoPatron = 127;

// CoincidePatron(patron, the first `ancho` characters of `texto`, false),
// without building a string for the two cases a summary meets most: "*" and
// a pattern without '*' (which asks for the same text).
bool CoincideTexto(const char* patron, const char* texto, size_t ancho)
{
    // A null pattern asks for nothing and matches like "*". An empty pattern is different: it
    // matches an empty text alone.
    const char* p = patron ? patron : "*";
    if (p[0] == '*' && p[1] == 0) return true;
    const size_t np = strnlen(p, LargoPatron);
    if (!std::memchr(p, '*', np)) {
        // A field may fill its whole width without a terminator, so its length is taken within
        // `ancho`.
        const size_t nt = strnlen(texto, std::min(ancho, LargoPatron));
        return np == nt && std::memcmp(p, texto, np) == 0;
    }
    std::string t(texto, strnlen(texto, ancho));
    return CoincidePatron(p, t.c_str(), false) != 0;
}

// Whether the abbreviation of reference `id` matches `patron`; a reference
// that names no record matches.
bool CoincideRef(const TEntidad* e, int id, int capacidad, const char* patron)
{
    if (!e || !IndiceValido(id, capacidad)) return true;
    return CoincideTexto(patron, e[id].ABREV, sizeof e[id].ABREV);
}

bool CoincideCampo(const char* campo, size_t ancho, const char* patron)
{
    return CoincideTexto(patron, campo, ancho);
}

// The lines of the connection `ncon` in index order, from the index when
// given, else by looking at every line.
template <class F> void PorLineaDeConexion(TEscuela& esc, int16_t ncon, const IndiceLineasAsig* indice, F&& f)
{
    // Not for VACIO: the index leaves unconnected lines out, while the scan below would take them
    // all as one connection. Callers deal with that case first.
    if (indice) {
        for (int32_t i : indice->Conexion(ncon))
            f(i);
        return;
    }
    const int n = LineasEnUso(esc);
    for (int i = 0; i < n; ++i)
        if (esc.LineasAsig[i].NCON == ncon) f(i);
}

} // namespace

// Searches for each '(' and reads backwards from it: the mark stands right before it and the day
// letter, if there is one, before the mark. The text is changed as well, since day letters are put
// in upper case in place. Coding stops at the first entry it cannot read; the codes made up to
// there are kept.
void CodificaMacros(TEscuela& esc, char* codigos, char* texto)
{
    if (!codigos) return;
    // Unused codes stay zero, and the first zero byte is where NumCodigos stops.
    std::memset(codigos, 0, LongCodigosPref - 1);
    if (!texto) return;
    const size_t largo = std::strlen(texto);
    auto buscaAbre = [&](size_t desde) -> size_t {
        for (size_t i = desde; i < largo && i < static_cast<size_t>(MaxTextoPref); ++i)
            if (texto[i] == '(') return i;
        return std::string::npos;
    };
    int n = 0;
    size_t pos = 0;
    while (n < NumCodigosPref) {
        const size_t abre = buscaAbre(pos);
        // A '(' at the very start has no mark before it and ends the coding.
        if (abre == std::string::npos || abre == 0) break;
        // '@' in the day place means every day, and it stays when no valid day is found before the
        // mark.
        char codigo[4] = {'@', '@', '@', '@'};
        if (abre >= 2) {
            char& dia = texto[abre - 2];
            dia = plat::MayusculaCp1252(dia);
            if (dia >= '1' && dia <= '0' + DiasEnUso(esc))
                codigo[0] = dia;
            else if (const char c = CodigoDia(dia))
                codigo[0] = c;
        }
        char tipo = plat::MinusculaCp1252(texto[abre - 1]);
        if (tipo == 'b') tipo = 'B';
        if (tipo == 'i') tipo = 'I';
        // An unknown mark ends the loop, so later entries are not coded even if they are well
        // formed.
        if (!EsMarca(tipo) && tipo != 'B' && tipo != 'I') break;
        codigo[1] = tipo;
        if (tipo == 'B') {
            // One digit from 1 to 7. Any other character is moved to the nearer end, so "B(" with
            // nothing after it becomes 1.
            codigo[2] = std::clamp(texto[abre + 1], '1', '7');
            codigo[3] = '@';
        } else {
            LeeLimites(esc, texto, abre, codigo[2], codigo[3]);
        }
        size_t ultimo = abre;
        char segundo[4] = {};
        if (tipo == 'I') {
            // An 'I' entry has two parts, as in "LI(1,2)M(3,4)", and takes two codes: one marked
            // 'I' and one marked 'i'. Without the second '(' the entry is dropped and coding ends.
            const size_t abre2 = buscaAbre(abre + 1);
            if (abre2 == std::string::npos) break;
            char& dia2 = texto[abre2 - 1];
            dia2 = plat::MayusculaCp1252(dia2);
            const char c = CodigoDia(dia2);
            segundo[0] = c ? c : '@';
            segundo[1] = 'i';
            LeeLimites(esc, texto, abre2, segundo[2], segundo[3]);
            // The two days hold together or not at all: if one is missing, both halves become '@'.
            if (codigo[0] == '@' || segundo[0] == '@') codigo[0] = segundo[0] = '@';
            ultimo = abre2;
        }
        std::memcpy(codigos + 4 * n++, codigo, 4);
        if (tipo == 'I' && n < NumCodigosPref) std::memcpy(codigos + 4 * n++, segundo, 4);
        pos = ultimo + 1;
    }
}

// The way back from codes to text, one entry per line. Code 'A','x','2','6' becomes "Lx(1,3)",
// since the limits are half hours; '@' as the day prints no letter.
std::string DecodificaMacros(const char* codigos)
{
    std::string r;
    bool primero = true;
    const int n = NumCodigos(codigos);
    for (int k = 0; k < n; ++k) {
        const char* c = codigos + 4 * k;
        const char dia = c[0], tipo = c[1];
        std::string nombre;
        if (dia >= '1' && dia <= '9') {
            nombre = {dia, tipo};
        } else if (dia >= 'A' && dia <= 'G') {
            nombre += kLetrasDia[dia - 'A'];
            if (tipo != 'i') nombre += tipo;
        } else if (dia == '@') {
            if (tipo != 'i') nombre += tipo;
        } else {
            // A code with any other day byte is left out of the text, and the ones after it are
            // still read.
            continue;
        }
        // The 'i' half continues the line of its 'I' half, so the pair reads as one entry again
        // and CodificaMacros can take it back.
        if (!primero && tipo != 'i') r += "\r\n";
        primero = false;
        r += nombre;
        // No day letter is a 'B', so finding one means a count entry with a single number.
        if (nombre.find('B') != std::string::npos)
            r.append("(").append(std::to_string(Valor(c[2]))).append(")");
        else
            r.append("(")
                .append(HorasTexto(Valor(c[2])))
                .append(",")
                .append(HorasTexto(Valor(c[3])))
                .append(")");
    }
    return r;
}

void DecodificaMacros(const char* codigos, char* texto, int capacidad)
{
    if (!texto || capacidad <= 0) return;
    const std::string r = DecodificaMacros(codigos);
    // Longer text is cut so that one zero byte remains at the end; the rest of the buffer is
    // zeroed too.
    const size_t n = std::min(r.size(), static_cast<size_t>(capacidad - 1));
    std::memset(texto, 0, static_cast<size_t>(capacidad));
    std::memcpy(texto, r.data(), n);
}

// Draws the codes over `cuadro` without comparing with what is there, so a later code covers an
// earlier one. With 'A','x','2','6' cells 2 to 5 of the first day become 'x': the upper limit is
// not included.
void ExpandeMacros(TEscuela& esc, char* cuadro, const char* codigos, int pasada)
{
    if (!cuadro) return;
    const int dias = DiasEnUso(esc), celdasDia = CeldasDiaEnUso(esc);
    const int n = NumCodigos(codigos);
    for (int k = 0; k < n; ++k) {
        const char* c = codigos + 4 * k;
        const char dia = c[0], marca = c[1];
        // The 'B', 'I' and 'i' codes are conditions without a mark to draw; codes whose day is a
        // digit are skipped just below.
        if (!EsMarca(marca)) continue;
        if (dia != '@' && !(dia >= 'A' && dia <= 'G')) continue;
        // These marks wait for pass 1. Drawn now, they could cover a 'p', 'x' or 'z' of the same
        // field, and pass 0 would then lose it.
        if (pasada == 0 && (marca == 'a' || marca == 'd' || marca == 'o')) continue;
        const int desde = std::max(Valor(c[2]), 0);
        const int hasta = std::min(Valor(c[3]), celdasDia);
        const int d0 = dia == '@' ? 0 : dia - 'A';
        const int d1 = dia == '@' ? dias - 1 : d0;
        // The test against `dias` drops codes for days outside the week in use: 'F' is day 5 and
        // draws nothing in a week of five days.
        for (int d = d0; d <= d1 && d < dias; ++d)
            for (int h = desde; h < hasta; ++h)
                cuadro[d * celdasDia + h] = marca;
    }
}

namespace {

// Pass 0 keeps the larger byte of the grid and the source where the source
// holds '.', 'p', 'x' or 'z': the source's byte, or 0 for the other marks,
// whose merge then changes nothing.
struct MarcasPasada0
{
    unsigned char valor[256] = {};
    constexpr MarcasPasada0()
    {
        for (unsigned char c : {'.', 'p', 'x', 'z'})
            valor[c] = c;
    }
};
constexpr MarcasPasada0 Pasada0;

} // namespace

void FundeCuadro(TEscuela& esc, char* cuadro, const char* fuente, int pasada)
{
    if (!cuadro || !fuente) return;
    const int n = DiasEnUso(esc) * CeldasDiaEnUso(esc);
    // The larger byte wins, which ranks the marks '.' < 'p' < 'x' < 'z'. A 'p' cell that meets an
    // 'x' becomes 'x', and a source 'a' counts as 0 and changes nothing. Taking the maximum also
    // makes the order of the sources irrelevant in this pass.
    if (pasada == 0) {
        for (int i = 0; i < n; ++i) {
            const unsigned char f = Pasada0.valor[static_cast<unsigned char>(fuente[i])];
            const unsigned char g = static_cast<unsigned char>(cuadro[i]);
            cuadro[i] = static_cast<char>(f > g ? f : g);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const char f = fuente[i];
        char& g = cuadro[i];
        // Pass 1 works on the outcome of pass 0. An 'x' or 'z' cell stays as it is, and a 'p'
        // gives way to 'o' alone.
        if (pasada == 1) {
            if (f == 'a' && (g == '.' || g == 'd'))
                g = 'a';
            else if (f == 'd' && g == 'a')
                g = 'd';
            else if (f == 'o' && (g == '.' || g == 'p' || g == 'a' || g == 'd'))
                g = 'o';
        }
    }
}

// Draws the codes on a blank grid first, so they are merged by the same rules as a stored grid
// instead of overwriting `cuadro`. The '.' cells around them have the lowest rank in pass 0 and do
// nothing in pass 1.
void FundeMacros(TEscuela& esc, char* cuadro, const char* codigos, int pasada)
{
    char fresco[MaxCeldasSemana];
    std::memset(fresco, '.', sizeof fresco);
    ExpandeMacros(esc, fresco, codigos, pasada);
    FundeCuadro(esc, cuadro, fresco, pasada);
}

// Adds to `cuadro` and does not clear it. The caller fills it with '.' and runs pass 0 before pass
// 1, as FundeCandidatas does. With a connection, all its lines are merged, so each of them gets
// the same grid.
void CalculaCuadroAsig(TEscuela& esc, const TLineaAsig* linea, char* cuadro, int pasada,
                       const IndiceLineasAsig* indice)
{
    if (!linea || !cuadro) return;
    if (linea->NCON == VACIO || !esc.LineasAsig) {
        FundeLinea(esc, cuadro, *linea, pasada);
        return;
    }
    PorLineaDeConexion(esc, linea->NCON, indice,
                       [&](int i) { FundeLinea(esc, cuadro, esc.LineasAsig[i], pasada); });
}

// Sorting pairs of connection and line number brings the lines of a connection together in index
// order. The flat copy in lineasConexion_ lets Conexion return a span without copying. Spans and
// pointers obtained before this call are no longer valid after it.
void IndiceLineasAsig::Construye(TEscuela& esc)
{
    const int n = esc.LineasAsig ? LineasEnUso(esc) : 0;
    numLineas_ = n;
    porConexion_.clear();
    for (int i = 0; i < n; ++i)
        if (esc.LineasAsig[i].NCON != VACIO) porConexion_.push_back({esc.LineasAsig[i].NCON, i});
    std::sort(porConexion_.begin(), porConexion_.end());
    lineasConexion_.resize(porConexion_.size());
    for (size_t k = 0; k < porConexion_.size(); ++k)
        lineasConexion_[k] = porConexion_[k].second;
    for (auto& m : porCampo_)
        m.clear();
    // The text maps are left empty here and filled by the first ConCampo, so a run that uses the
    // connections alone does not pay for them.
    conCampos_ = false;
    cuadrosResumen_.clear();
}

std::span<const int32_t> IndiceLineasAsig::Conexion(int16_t ncon) const
{
    const std::pair<int16_t, int32_t> desde{ncon, INT32_MIN}, hasta{ncon, INT32_MAX};
    const auto a = std::lower_bound(porConexion_.begin(), porConexion_.end(), desde);
    const auto b = std::upper_bound(porConexion_.begin(), porConexion_.end(), hasta);
    return {lineasConexion_.data() + (a - porConexion_.begin()), static_cast<size_t>(b - a)};
}

// `campo` is 0 for group, 1 for teacher, 2 for room. Null means the question cannot be answered by
// the index; a pointer to an empty list means that no line holds the text. The first call reads
// the lines again, so they must still be those Construye saw.
const std::vector<int32_t>* IndiceLineasAsig::ConCampo(TEscuela& esc, int campo, const char* texto) const
{
    static const std::vector<int32_t> ninguna;
    if (campo < 0 || campo > 2 || !texto) return nullptr;
    if (!conCampos_) { // made the first time they are asked for
        for (int i = 0; i < numLineas_; ++i) {
            const TLineaAsig& l = esc.LineasAsig[i];
            porCampo_[0][std::string(l.GRUP, strnlen(l.GRUP, sizeof l.GRUP))].push_back(i);
            porCampo_[1][std::string(l.PROF, strnlen(l.PROF, sizeof l.PROF))].push_back(i);
            porCampo_[2][std::string(l.AULA, strnlen(l.AULA, sizeof l.AULA))].push_back(i);
        }
        conCampos_ = true;
    }
    const auto it = porCampo_[campo].find(std::string(texto, strnlen(texto, LargoPatron)));
    return it == porCampo_[campo].end() ? &ninguna : &it->second;
}

// The candidate grids kept during a run: one per line not connected, one per
// connection number (every line of a connection merges the same lines).
struct TTrabajoPreferencias
{
    uint32_t epoca = 0;
    // Grid i starts at i * MaxCeldasSemana, whatever the number of days in use.
    TablaSinIniciar<char> cuadros;    // one grid per line
    std::vector<uint32_t> epocaLinea; // per line: its grid is valid
    // Per NCON value (any 16-bit value a file holds): a line holds its grid,
    // and that line (read only where the epoch says so). Both come from the
    // system untouched, so only the pages of the numbers in use cost anything.
    std::unique_ptr<uint32_t[], void (*)(void*)> epocaConexion{nullptr, std::free};
    TablaSinIniciar<int32_t> lineaConexion;
    IndiceLineasAsig indice; // the lines of each connection in the epoch
    // The epoch `indice` was built for. Like the other epoch marks it starts at 0, so an active
    // epoch must not be 0 or untouched entries would pass as valid.
    uint32_t epocaIndice = 0;
};

namespace {

using CuadrosCandidatas = TTrabajoPreferencias;

CuadrosCandidatas& CC(TEscuela& esc)
{
    return TrabajoDe(esc.TrabajoPreferencias);
}

// Pass 0 has to finish for the whole connection before pass 1 begins. Done line by line, a 'p'
// from a later line would cover an 'o' already set, because its byte is larger; in this order the
// 'o' stays.
void FundeCandidatas(TEscuela& esc, const TLineaAsig* linea, char* cuadro,
                     const IndiceLineasAsig* indice = nullptr)
{
    std::memset(cuadro, '.', MaxCeldasSemana);
    CalculaCuadroAsig(esc, linea, cuadro, 0, indice);
    CalculaCuadroAsig(esc, linea, cuadro, 1, indice);
}

} // namespace

// Outside a search the grid is worked out anew at each call. During one it is kept per line, and
// `cuadro` receives a copy of MaxCeldasSemana bytes, so it needs that much room.
void CuadroCandidatas(TEscuela& esc, int linea, char* cuadro)
{
    if (!cuadro || !esc.LineasAsig || !IndiceValido(linea, MaxLineasAsig)) return;
    const TLineaAsig* l = &esc.LineasAsig[linea];
    if (!CachesBusquedaActivas(esc)) {
        FundeCandidatas(esc, l, cuadro);
        return;
    }
    CuadrosCandidatas& c = CC(esc);
    // A kept grid is valid when its stored epoch equals this one. A new epoch thus voids all of
    // them without any clearing.
    const uint32_t epoca = esc.EpocaCachesBusquedaActiva;
    if (!c.epocaConexion) {
        // One entry for each 16-bit number, zeroed. If memory is refused, the grid is calculated
        // directly, and the next call tries again.
        c.epocaConexion.reset(static_cast<uint32_t*>(std::calloc(65536, sizeof(uint32_t))));
        if (!c.epocaConexion) {
            FundeCandidatas(esc, l, cuadro);
            return;
        }
        c.lineaConexion.Crece(65536);
    }
    if (static_cast<size_t>(linea) >= c.epocaLinea.size()) {
        // Room for the lines of the data set (the grids stay where they are
        // while a caller copies one: it is copied at once).
        const size_t n = static_cast<size_t>(std::max(linea + 1, LineasEnUso(esc)));
        c.cuadros.Crece(n * MaxCeldasSemana);
        // New entries get epoch 0, which marks their grids as not yet calculated.
        c.epocaLinea.resize(n, 0);
    }
    auto grid = [&](int i) { return c.cuadros.data() + static_cast<size_t>(i) * MaxCeldasSemana; };
    if (c.epocaLinea[static_cast<size_t>(linea)] != epoca) {
        // The unsigned cast turns a negative number into a valid position: -5 goes to 65531.
        const size_t k = static_cast<uint16_t>(l->NCON);
        // Another line of this connection already has its grid in this epoch, and it would come
        // out the same, so a copy replaces both passes.
        if (l->NCON != VACIO && c.epocaConexion[k] == epoca) {
            std::memcpy(grid(linea), grid(c.lineaConexion[k]), MaxCeldasSemana);
        } else {
            // One index serves the whole epoch. An unconnected line does not need it:
            // CalculaCuadroAsig returns before looking at it, so it may be out of date in that
            // case.
            if (l->NCON != VACIO && c.epocaIndice != epoca) {
                c.indice.Construye(esc);
                c.epocaIndice = epoca;
            }
            FundeCandidatas(esc, l, grid(linea), &c.indice);
        }
        if (l->NCON != VACIO) {
            c.epocaConexion[k] = epoca;
            c.lineaConexion[k] = linea;
        }
        c.epocaLinea[static_cast<size_t>(linea)] = epoca;
    }
    std::memcpy(cuadro, grid(linea), MaxCeldasSemana);
}

namespace {

// The merging half of CalculaCuadroResumen.
void FundeResumen(TEscuela& esc, int linea, char* cuadro, const IndiceLineasAsig* indice)
{
    std::memset(cuadro, '.', static_cast<size_t>(DiasEnUso(esc) * CeldasDiaEnUso(esc)));
    const TLineaAsig& l = esc.LineasAsig[linea];
    if (l.NCON == VACIO) {
        FundeCuadroResumen(esc, cuadro, l);
        return;
    }
    PorLineaDeConexion(esc, l.NCON, indice,
                       [&](int i) { FundeCuadroResumen(esc, cuadro, esc.LineasAsig[i]); });
}

// The counting half of CalculaCuadroResumen.
void MarcaResumen(TEscuela& esc, int linea, const char* patronGrupo, const char* patronProf,
                  const char* patronAula, const IndiceLineasAsig* indice)
{
    const TLineaAsig& l = esc.LineasAsig[linea];
    if (l.NCON == VACIO) {
        esc.LineasContadasResumen[linea] = 1;
        return;
    }
    PorLineaDeConexion(esc, l.NCON, indice, [&](int i) {
        const TLineaAsig& o = esc.LineasAsig[i];
        if (CoincideRef(esc.Profes, o.IdProf, MaxProfes, patronProf) &&
            CoincideRef(esc.Grupos, o.IdGrupo, MaxGrupos, patronGrupo) &&
            CoincideRef(esc.Aulas, o.IdAula, MaxAulas, patronAula))
            esc.LineasContadasResumen[i] = 1;
    });
}

} // namespace

// Merges on the first request and returns the kept grid afterwards. The pointer holds no longer
// than until Construye empties the map, and changes to lines or records made in between do not
// show.
const char* IndiceLineasAsig::CuadroResumen(TEscuela& esc, int linea) const
{
    const TLineaAsig& l = esc.LineasAsig[linea];
    const int64_t clave = l.NCON != VACIO ? l.NCON : int64_t{1} << 32 | static_cast<uint32_t>(linea);
    auto [it, nuevo] = cuadrosResumen_.try_emplace(clave);
    if (nuevo) {
        std::memset(it->second.data(), '.', MaxCeldasSemana);
        FundeResumen(esc, linea, it->second.data(), this);
    }
    return it->second.data();
}

// Merge and marking in one walk, for summaries without a usable index; the result is that of
// FundeResumen and MarcaResumen together. The marks go to LineasContadasResumen, which the caller
// clears beforehand.
void CalculaCuadroResumen(TEscuela& esc, int linea, const char* patronGrupo, const char* patronProf,
                          const char* patronAula, char* cuadro, const IndiceLineasAsig* indice)
{
    if (!cuadro || !esc.LineasAsig || !IndiceValido(linea, MaxLineasAsig)) return;
    std::memset(cuadro, '.', static_cast<size_t>(DiasEnUso(esc) * CeldasDiaEnUso(esc)));
    const TLineaAsig& l = esc.LineasAsig[linea];
    if (l.NCON == VACIO) {
        FundeCuadroResumen(esc, cuadro, l);
        esc.LineasContadasResumen[linea] = 1;
        return;
    }
    PorLineaDeConexion(esc, l.NCON, indice, [&](int i) {
        const TLineaAsig& o = esc.LineasAsig[i];
        FundeCuadroResumen(esc, cuadro, o);
        if (CoincideRef(esc.Profes, o.IdProf, MaxProfes, patronProf) &&
            CoincideRef(esc.Grupos, o.IdGrupo, MaxGrupos, patronGrupo) &&
            CoincideRef(esc.Aulas, o.IdAula, MaxAulas, patronAula))
            esc.LineasContadasResumen[i] = 1;
    });
}

// Adds to four counters per hour: allowed and forbidden in the first half, then the same for the
// second. With 24 cells a day, day 1 and hour 2 use counters 56 to 59 and read cells 28 and 29.
// The caller sets the counters to zero.
void AcumulaResumenPref(TEscuela& esc, const char* cuadro, int* contadores)
{
    if (!cuadro || !contadores) return;
    const int dias = DiasEnUso(esc), horas = CeldasDiaEnUso(esc) / 2;
    // 'a', 'd' and 'o' cannot come from a merged summary grid, which is made in pass 0, but the
    // record grids counted for the other summary types may hold them.
    auto permitida = [](char c) { return c == '.' || c == 'a' || c == 'd' || c == 'o' || c == 'p'; };
    auto prohibida = [](char c) { return c == 'x' || c == 'z'; };
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < horas; ++h) {
            int* k = contadores + 4 * (d * horas + h);
            const char* c = cuadro + d * 2 * horas + 2 * h;
            for (int mitad = 0; mitad < 2; ++mitad) {
                if (permitida(c[mitad])) ++k[2 * mitad];
                if (prohibida(c[mitad])) ++k[2 * mitad + 1];
            }
        }
}

// `tipo` 0 counts assignment lines, 1 groups, 2 teachers, 3 rooms; any other value leaves all
// counters at zero. For lines, a connection is merged into one grid and counted once.
void CalculaResumenPref(TEscuela& esc, const char* patronAsig, const char* patronGrupo,
                        const char* patronProf, const char* patronAula, int tipo, int* contadores,
                        const IndiceLineasAsig* indice)
{
    if (!contadores) return;
    EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . ."));
    std::fill(contadores, contadores + 4 * DiasEnUso(esc) * (CeldasDiaEnUso(esc) / 2), 0);
    if (tipo == 0) {
        if (!esc.LineasAsig) return;
        // The marks of an earlier summary would hide lines from this one.
        std::memset(esc.LineasContadasResumen, 0, sizeof esc.LineasContadasResumen);
        const int n = LineasEnUso(esc);
        // With an index and one pattern that asks for an exact group, teacher
        // or room, only the lines holding that text can match.
        const std::vector<int32_t>* candidatas = nullptr;
        auto todo = [](const char* p) { return !p || (p[0] == '*' && p[1] == 0); };
        auto exacto = [](const char* p) { return p && !std::memchr(p, '*', strnlen(p, LargoPatron)); };
        // The index is used when it was built for the same number of lines; otherwise its line
        // numbers might not fit the data.
        if (indice && indice->NumLineas() == n && todo(patronAsig)) {
            if (todo(patronProf) && todo(patronAula) && exacto(patronGrupo))
                candidatas = indice->ConCampo(esc, 0, patronGrupo);
            else if (todo(patronGrupo) && todo(patronAula) && exacto(patronProf))
                candidatas = indice->ConCampo(esc, 1, patronProf);
            else if (todo(patronGrupo) && todo(patronProf) && exacto(patronAula))
                candidatas = indice->ConCampo(esc, 2, patronAula);
        }
        // A candidate list just shortens the walk: its lines still go through the four pattern
        // tests below. An empty list means zero rounds, whereas null means all lines.
        const int cuantas = candidatas ? static_cast<int>(candidatas->size()) : n;
        char cuadro[MaxCeldasSemana];
        for (int k = 0; k < cuantas; ++k) {
            const int i = candidatas ? (*candidatas)[static_cast<size_t>(k)] : k;
            const TLineaAsig& l = esc.LineasAsig[i];
            // Passes over lines already counted with their connection and lines whose ID is VACIO.
            if (esc.LineasContadasResumen[i] || l.ID == VACIO) continue;
            if (!CoincideCampo(l.ASIG, sizeof l.ASIG, patronAsig) ||
                !CoincideCampo(l.PROF, sizeof l.PROF, patronProf) ||
                !CoincideCampo(l.GRUP, sizeof l.GRUP, patronGrupo) ||
                !CoincideCampo(l.AULA, sizeof l.AULA, patronAula))
                continue;
            if (indice && indice->NumLineas() == n) {
                // The merged grid of a line or connection is the same for every summary.
                AcumulaResumenPref(esc, indice->CuadroResumen(esc, i), contadores);
                MarcaResumen(esc, i, patronGrupo, patronProf, patronAula, indice);
                continue;
            }
            std::memset(cuadro, '.', sizeof cuadro);
            CalculaCuadroResumen(esc, i, patronGrupo, patronProf, patronAula, cuadro);
            AcumulaResumenPref(esc, cuadro, contadores);
        }
        return;
    }
    // Records are counted from their own stored grid, with no merging and without their PREF
    // codes. An unknown `tipo` gives null here and returns below, so the room values chosen for it
    // in the next two lines are not used.
    const TEntidad* e = tipo == 1 ? esc.Grupos : tipo == 2 ? esc.Profes : tipo == 3 ? esc.Aulas : nullptr;
    const int num = tipo == 1 ? esc.NumGrupos : tipo == 2 ? esc.NumProfes : esc.NumAulas;
    const char* patron = tipo == 1 ? patronGrupo : tipo == 2 ? patronProf : patronAula;
    if (!e) return;
    const int n = std::clamp(num, 0, MaxGrupos);
    for (int i = 0; i < n; ++i)
        if (e[i].Id != VACIO && CoincideCampo(e[i].ABREV, sizeof e[i].ABREV, patron))
            AcumulaResumenPref(esc, e[i].Cuadro, contadores);
}

} // namespace modelo
