/*
 * Judges whether a cell of the weekly timetable suits a session, either by the spacing of a
 * subject over the days or by the user's coded wishes. A grid is one week of half-hour-slot cells
 * in day order, holding session indices, with negative values for empty cells. CuadroSesion picks
 * the grid for a session, and the evaluators then test day ranges or blocks of it. Codes come as
 * ten slots of four characters: day or count, type, first cell and end cell as offsets from '0'.
 * The caller passes the candidate cell separately, and nothing here writes to the grids or the
 * sessions.
 */
#include "model/Reglas.h"

#include "model/Anillos.h"
#include "model/AuxAsig.h"
#include "model/CachesBusqueda.h"
#include "model/Escuela.h"
#include "model/ParamGen.h"
#include "model/SesionesBusqueda.h"

namespace modelo {

namespace {

// Each hour takes two cells, so cell c lies on day c / CeldasDelDia and a day starts at day *
// CeldasDelDia.
int CeldasDelDia(TEscuela& esc)
{
    return 2 * esc.NumHoras;
}

// Day 0..6 of a code's day letter, -1 for anything else.
int DiaCodigo(char d)
{
    return d >= 'A' && d <= 'G' ? d - 'A' : -1;
}

// Null stands for "no grid here", which lets CuadroSesion try one candidate after another. Values
// from INDETERMINADO upwards are refused before the index check.
const int32_t* Ocupacion(const TEntidad* arr, int idx, int cap)
{
    if (!arr || idx >= INDETERMINADO || !IndiceValido(idx, cap)) return nullptr;
    return arr[idx].Ocupacion;
}

// Cell bounds of a code, limited to the day so a code written under other
// day lengths never reaches into the next day or past the grid.
void LimitesCodigo(TEscuela& esc, const char* cod, int& desde, int& hasta)
{
    // Read as unsigned because offsets above '0' can pass 127, where a signed char would turn
    // negative. If the end is not above the start the range is empty, and an empty range counts as
    // free.
    desde = static_cast<unsigned char>(cod[2]) - '0';
    hasta = static_cast<unsigned char>(cod[3]) - '0';
    const int cd = CeldasDelDia(esc);
    if (desde < 0) desde = 0;
    if (hasta > cd) hasta = cd;
}

// These are the letters that RangoMarca ranks; the two lists must stay in step, since a letter
// without a rank gets -1 and would fall below every known minimum.
bool EsMarca(char t)
{
    return t == '.' || t == 'p' || t == 'x' || t == 'z' || t == 'o' || t == 'a' || t == 'd';
}

// Block j of a day covers LimitesBloquesDia[j] .. LimitesBloquesDia[j+1] - 1.
// A day without breaks keeps -1 after the first entry of the table; read
// literally its only block would be empty and always free, so a code such as
// "keep Friday free" would be met whatever is placed and the user's wish
// silently ignored. A missing end therefore means the end of the day: the
// single block is the whole day.
int FinBloque(TEscuela& esc, int j)
{
    const int cd = CeldasDelDia(esc);
    if (j + 1 >= 10) return cd;
    const int f = esc.LimitesBloquesDia[j + 1];
    return f < 0 ? cd : (f > cd ? cd : f);
}

// A negative entry means the start of the day, the counterpart of FinBloque's missing end.
int InicioBloque(TEscuela& esc, int j)
{
    if (j < 0 || j >= 10) return 0;
    const int i = esc.LimitesBloquesDia[j];
    return i < 0 ? 0 : i;
}

// Kept within 1 to 9 so that the end of the last block, entry j + 1, still falls inside the
// ten-entry limits table.
int BloquesDia(TEscuela& esc)
{
    return esc.NumBloquesDia < 1 ? 1 : (esc.NumBloquesDia > 9 ? 9 : esc.NumBloquesDia);
}

// Count, block and pair codes against a grid, given what "occupied" means.
template <class Ocupada>
int EvaluaMacros(TEscuela& esc, const int32_t* cuadro, const char* codigos, int c, uint8_t tipoMinimo,
                 Ocupada ocupada)
{
    // Slots are tested in order and the first unmet one decides the result: the number of free
    // days or blocks it lacks, or 2 for a pair. Zero means that no code objects, which is also the
    // answer when there is no grid or no codes.
    if (!codigos || !cuadro) return 0;
    const int cd = CeldasDelDia(esc);
    if (cd <= 0) return 0;
    const int e = c / cd;
    // An unknown minimum ranks -1 and so filters nothing. The filter touches count codes only;
    // pair and block codes are tested whatever the minimum.
    const int rangoMin = RangoMarca(static_cast<char>(tipoMinimo));
    // free: no cell occupied and the candidate does not lie inside
    auto libre = [&](int dia, int desde, int hasta) {
        // A day outside the week is never free, so a pair code naming such a day depends entirely
        // on its other half.
        if (dia < 0 || dia >= esc.NumDias) return false;
        const int base = dia * cd;
        // The candidate is treated as already placed. With 12 cells a day, c = 25 is cell 1 of day
        // 2, so the range 0 to 4 of that day is taken even if the grid is empty there.
        if (c >= base + desde && c < base + hasta) return false;
        for (int x = base + desde; x < base + hasta; ++x)
            if (x >= 0 && x < MaxCeldasSemana && ocupada(cuadro[x])) return false;
        return true;
    };
    for (int k = 0; k < 10; ++k) {
        const char* cod = codigos + 4 * k;
        const char dia = cod[0];
        const char tipo = cod[1];
        if (dia == 0) continue;
        if (dia >= '1' && dia <= '9' && EsMarca(tipo)) {
            if (RangoMarca(tipo) < rangoMin) continue;
            int desde, hasta;
            LimitesCodigo(esc, cod, desde, hasta);
            // Count code: at least n days must have the range free. With n = 3 in a five-day week
            // and two days taken, a candidate on a third day leaves 2 free and the result is 1.
            const int n = dia - '0';
            int libres = 0;
            for (int y = 0; y < esc.NumDias; ++y)
                if (libre(y, desde, hasta)) ++libres;
            if (libres < n) return n - libres;
        } else if (tipo == 'I') {
            // A pair code spans two slots, 'I' followed by 'i', so one in the last slot has no
            // partner. The 'i' slot matches no branch when the loop reaches it by itself.
            if (k + 1 >= 10) continue;
            const char* cod2 = cod + 4;
            if (cod2[1] != 'i') continue;
            int d1, h1, d2, h2;
            LimitesCodigo(esc, cod, d1, h1);
            LimitesCodigo(esc, cod2, d2, h2);
            int dia1, dia2;
            if (dia == '@' && cod2[0] == '@') {
                dia1 = dia2 = e;
            } else {
                dia1 = dia == '@' ? e : DiaCodigo(dia);
                dia2 = cod2[0] == '@' ? e : DiaCodigo(cod2[0]);
                // A pair on other days cannot be affected by this candidate. '@' stands for the
                // candidate's own day, so a pair using it always passes this test.
                if (e != dia1 && e != dia2) continue;
            }
            // One free half is enough to meet the pair.
            if (!libre(dia1, d1, h1) && !libre(dia2, d2, h2)) return 2;
        } else if (tipo == 'B') {
            if (dia != '@' && DiaCodigo(dia) != e) continue;
            int b = static_cast<unsigned char>(cod[2]) - '0';
            const int nb = BloquesDia(esc);
            // Asking for more blocks than the day has becomes "all but one": with 2 blocks, a 3
            // turns into 1. Asking for exactly nb is kept.
            if (b > nb) b = nb - 1;
            int libres = 0;
            for (int j = 0; j < nb; ++j)
                if (libre(e, InicioBloque(esc, j), FinBloque(esc, j))) ++libres;
            if (libres < b) return b - libres;
        }
    }
    return 0;
}

bool Tiene(TEscuela& esc, const int32_t* cuadro, int dia, int desde, int hasta)
{
    const int base = dia * CeldasDelDia(esc);
    for (int x = base + desde; x < base + hasta; ++x)
        if (x >= 0 && x < MaxCeldasSemana && cuadro[x] >= 0) return true;
    return false;
}

// Does day `dia` of the grid hold a ring with a member of the same subject
// name and group as `s`?
bool DiaTieneAsignatura(TEscuela& esc, const int32_t* cuadro, int dia, const TSesion* s)
{
    // Days outside the week hold nothing, which lets EvaluaAlternancia ask about d - 2 or d + 2
    // without checking the edges.
    if (dia < 0 || dia >= esc.NumDias) return false;
    const int cd = CeldasDelDia(esc);
    int ultimo = -1;
    for (int x = dia * cd; x < (dia + 1) * cd && x < MaxCeldasSemana; ++x) {
        const int v = cuadro[x];
        if (v < 0 || v == ultimo || !IndiceValido(v, MaxSesiones)) continue;
        ultimo = v; // consecutive cells of one session need one look
        // The ring's summary can only rule a ring out. Without a summary, or when it says the
        // subject may be there, the walk below decides.
        if (const FichaAnillo* f = FichaDeAnillo(esc, v);
            f && !AnilloPuedeTener(esc, *f, s->IdNomAsig, s->IdGrupo))
            continue;
        int k = v;
        // The walk ends on returning to the starting session, on an invalid link, or at the step
        // limit, so a ring that never closes cannot hang it.
        for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
            const TSesion& r = esc.Sesiones[k];
            if (r.Linea >= 0 && r.Linea < MaxLineasAsig && r.IdNomAsig == s->IdNomAsig &&
                r.IdGrupo == s->IdGrupo)
                return true;
            k = r.Siguiente;
            if (k == v || !IndiceValido(k, MaxSesiones)) break;
        }
    }
    return false;
}

} // namespace

// Gives the marks an order so that a minimum can be compared: with a minimum of 'o' (3), count
// codes marked '.', 'a' or 'd' are skipped.
int RangoMarca(char marca)
{
    switch (marca) {
    case '.':
        return 0;
    case 'a':
        return 1;
    case 'd':
        return 2;
    case 'o':
        return 3;
    case 'p':
        return 4;
    case 'x':
        return 5;
    case 'z':
        return 6;
    default:
        return -1;
    }
}

const int32_t* CuadroSesion(TEscuela& esc, const TSesion* s, bool paraMacros)
{
    // The first grid found wins: groups come before teachers and teachers before rooms, and within
    // each the R field comes before the plain one. The chosen teacher or room is the last resort
    // of its kind.
    if (!s) return nullptr;
    if (const int32_t* g = Ocupacion(esc.Grupos, s->IdGrupoR, MaxGrupos)) return g;
    if (const int32_t* g = Ocupacion(esc.Grupos, s->IdGrupo, MaxGrupos)) return g;
    if (const int32_t* g = Ocupacion(esc.Profes, s->IdProfR, MaxProfes)) return g;
    if (const int32_t* g = Ocupacion(esc.Profes, s->IdProf, MaxProfes)) return g;
    // For codes, the chosen teacher counts only if the session leaves its teacher undetermined;
    // the chosen room below follows the same rule.
    if (!paraMacros || s->IdProf == INDETERMINADO)
        if (const int32_t* g = Ocupacion(esc.Profes, s->IdProfElegido, MaxProfes)) return g;
    if (const int32_t* g = Ocupacion(esc.Aulas, s->IdAulaR, MaxAulas)) return g;
    if (const int32_t* g = Ocupacion(esc.Aulas, s->IdAula, MaxAulas)) return g;
    if (!paraMacros || s->IdAula == INDETERMINADO)
        if (const int32_t* g = Ocupacion(esc.Aulas, s->IdAulaElegida, MaxAulas)) return g;
    return nullptr;
}

uint8_t EvaluaAlternancia(TEscuela& esc, TSesion* s, int c, uint8_t nivel)
{
    // Results run from 0, rejected, through 1, tolerated, to 2, no objection. A session without
    // any grid gets the middle value.
    const int32_t* cuadro = CuadroSesion(esc, s, false);
    if (!cuadro) return 1;
    if (s->TIPO == 'G') return 2;
    if (nivel == 0) return 2;
    const int cd = CeldasDelDia(esc);
    if (cd <= 0 || c < 0) return 2;
    const int d = c / cd;
    int n = 0;
    if (const TAuxAsig* aux = ObtenAuxAsig(esc, s->Linea)) n = aux->SesionesSemana;
    // Spacing is judged only where the week leaves room for it: two sessions in a three-day week,
    // or at least two days more than sessions in a longer one. In five days that means 2 or 3
    // sessions; with 4 the answer is 2 at once. A line without auxiliary data keeps n = 0 and also
    // leaves here.
    if (n <= 1 || esc.NumDias <= 2) return 2;
    if (esc.NumDias == 3 && n != 2) return 2;
    if (esc.NumDias > 3 && esc.NumDias - n < 2) return 2;
    const bool avanzada = esc.ParamGen.Avanzada != 0;
    // With two spare days the pattern may have to start on the first day: three sessions in five
    // days avoid neighbours only on days 0, 2 and 4. A later day is therefore refused while the
    // line has no session placed, or exactly one in advanced mode.
    if (n == esc.NumDias - 2 && (avanzada || nivel == 2)) {
        int colocadas = 0;
        int k = 0;
        // During a run the sessions of each line are indexed.
        const int32_t* deLinea = CachesBusquedaActivas(esc) ? SesionesDeLinea(esc, s->Linea, k) : nullptr;
        if (deLinea) {
            for (int j = 0; j < k; ++j)
                if (esc.Sesiones[deLinea[j]].Posicion >= 0) ++colocadas;
        } else {
            for (int i = 0; i <= esc.UltimaSesion && i < MaxSesiones; ++i)
                if (esc.Sesiones[i].Linea == s->Linea && esc.Sesiones[i].Posicion >= 0) ++colocadas;
        }
        if (!avanzada && colocadas == 0 && d > 0) return 0;
        if (avanzada && colocadas == 1 && d > 0) return 0;
    }
    // Without a valid line all four neighbour tests stay false, so the day counts as having no
    // neighbours.
    const bool real = s->Linea >= 0 && s->Linea < MaxLineasAsig;
    const bool a1 = real && DiaTieneAsignatura(esc, cuadro, d - 1, s);
    const bool a2 = real && DiaTieneAsignatura(esc, cuadro, d - 2, s);
    const bool b1 = real && DiaTieneAsignatura(esc, cuadro, d + 1, s);
    const bool b2 = real && DiaTieneAsignatura(esc, cuadro, d + 2, s);
    // True when placing here would put the subject on three days running, with d as the last, the
    // first or the middle one.
    const bool fuerte = (a1 && a2) || (b1 && b2) || (a1 && b1);
    // Advanced mode ignores the level from here on: three days running are rejected and a single
    // neighbour is tolerated. Otherwise level 2 rejects any neighbour, while level 1 rejects only
    // three in a row and never answers better than 1.
    if (avanzada) return fuerte ? 0 : ((a1 || b1) ? 1 : 2);
    if (nivel == 2) return (a1 || b1) ? 0 : 2;
    if (nivel == 1) return fuerte ? 0 : 1;
    return 2;
}

// A quick test for whether any slot has a form EvaluaMacros acts on. It does not look for the 'i'
// partner of a pair, so true does not promise that a code will be applied.
bool CodigosEvaluables(const char* codigos)
{
    if (!codigos) return false;
    for (int k = 0; k < 10; ++k) {
        const char* cod = codigos + 4 * k;
        if (cod[0] == 0) continue;
        if ((cod[0] >= '1' && cod[0] <= '9' && EsMarca(cod[1])) || cod[1] == 'I' || cod[1] == 'B')
            return true;
    }
    return false;
}

// Here any session in a cell makes it occupied, whichever line it belongs to.
int EvaluaMacrosCuadro(TEscuela& esc, const int32_t* ocupacion, const char* codigos, int celda,
                       uint8_t tipoMinimo)
{
    return EvaluaMacros(esc, ocupacion, codigos, celda, tipoMinimo, [](int32_t v) { return v >= 0; });
}

// Only cells whose session belongs to the same line count as occupied, so the codes limit the
// spread of that line and other lines in the grid do not matter.
int EvaluaMacrosSesion(TEscuela& esc, TSesion* s, const char* codigos, int celda, uint8_t tipoMinimo)
{
    if (!s) return 0;
    const int32_t* cuadro = CuadroSesion(esc, s, true);
    if (!cuadro) return 0;
    const int32_t linea = s->Linea;
    return EvaluaMacros(esc, cuadro, codigos, celda, tipoMinimo, [&esc, linea](int32_t v) {
        return v >= 0 && v < MaxSesiones && esc.Sesiones[v].Linea == linea;
    });
}

// Works on the grid as it stands, without a candidate cell or a minimum mark, and adds up over the
// slots instead of stopping at the first.
int CuentaMacrosIncumplidas(TEscuela& esc, const int32_t* ocupacion, const char* codigos)
{
    if (!ocupacion || !codigos) return 0;
    const int cd = CeldasDelDia(esc);
    if (cd <= 0) return 0;
    int total = 0;
    for (int k = 0; k < 10; ++k) {
        const char* cod = codigos + 4 * k;
        const char dia = cod[0];
        const char tipo = cod[1];
        if (dia == 0) continue;
        if (dia >= '1' && dia <= '9' && EsMarca(tipo)) {
            int desde, hasta;
            LimitesCodigo(esc, cod, desde, hasta);
            int libres = 0;
            for (int y = 0; y < esc.NumDias; ++y)
                if (!Tiene(esc, ocupacion, y, desde, hasta)) ++libres;
            total += (dia - '0') - libres;
        } else if (tipo == 'I') {
            if (k + 1 >= 10 || cod[5] != 'i') continue;
            const char* cod2 = cod + 4;
            int d1, h1, d2, h2;
            LimitesCodigo(esc, cod, d1, h1);
            LimitesCodigo(esc, cod2, d2, h2);
            if (dia == '@') {
                for (int y = 0; y < esc.NumDias; ++y) {
                    if (Tiene(esc, ocupacion, y, d1, h1)) ++total;
                    if (Tiene(esc, ocupacion, y, d2, h2)) ++total;
                }
            } else {
                const int dia1 = DiaCodigo(dia), dia2 = DiaCodigo(cod2[0]);
                // A day letter outside the current week adds nothing, unlike in EvaluaMacros,
                // where such a day is never free.
                if (dia1 >= 0 && dia1 < esc.NumDias && Tiene(esc, ocupacion, dia1, d1, h1)) ++total;
                if (dia2 >= 0 && dia2 < esc.NumDias && Tiene(esc, ocupacion, dia2, d2, h2)) ++total;
            }
        } else if (tipo == 'B') {
            const int nb = BloquesDia(esc);
            int b = static_cast<unsigned char>(cod[2]) - '0';
            // Same adjustment as in EvaluaMacros, so both read a block code alike.
            if (b > nb) b = nb - 1;
            int libres[7];
            for (int y = 0; y < 7; ++y)
                libres[y] = nb;
            for (int y = 0; y < esc.NumDias && y < 7; ++y) {
                if (dia != '@' && DiaCodigo(dia) != y) continue;
                for (int j = 0; j < nb; ++j)
                    if (Tiene(esc, ocupacion, y, InicioBloque(esc, j), FinBloque(esc, j))) --libres[y];
            }
            for (int y = 0; y < 7; ++y)
                total += b - libres[y];
        }
    }
    return total < 0 ? 0 : total;
}

} // namespace modelo
