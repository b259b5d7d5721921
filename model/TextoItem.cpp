/*
 * Turns an item code and a session into the text shown in a timetable cell. The session's teacher,
 * group and room are first reduced to one effective id each, then checked against the counts in
 * use and read from their records. Preference, hour and duration items depend on the row and slot
 * in the context; the others depend on the session and, for two accumulating items, on the members
 * of its ring. A missing record gives an empty string rather than an error.
 */
#include "model/TextoItem.h"

#include "model/Anillos.h"
#include "model/Escuela.h"
#include "model/Preferencias.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace modelo {

namespace {

// A fixed field as a string, never past its area.
std::string Campo(const char* p, size_t n)
{
    // strnlen bounds the read, so a field filled to its last byte without a terminator is still
    // read correctly.
    return std::string(p, strnlen(p, n));
}
template <size_t N> std::string Campo(const char (&p)[N])
{
    return Campo(p, N);
}

// Picks the first id below INDETERMINADO, in the order a, b, c. With the flag set, c counts only
// when b is INDETERMINADO: b = INDETERMINADO and c = 7 give 7, while b = VACIO and c = 7 give
// VACIO, since nothing was left to choose.
int Primera(int a, int b, int c, bool elegidoSoloIndeterminado)
{
    if (a < INDETERMINADO) return a;
    if (b < INDETERMINADO) return b;
    if (elegidoSoloIndeterminado && b != INDETERMINADO) return VACIO;
    return c < INDETERMINADO ? c : VACIO;
}

const TEntidad* EntidadValida(const TEntidad* arr, int n, int i)
{
    return arr && IndiceValido(i, n) ? &arr[i] : nullptr;
}

bool Igual(const char* codigo, const char* nombre)
{
    return strcasecmp(codigo, nombre) == 0;
}

std::string Numero(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%d", v);
    return b;
}

int Minutos(int fila)
{
    if (!IndiceValido(fila, NumTextosHoras)) return 0;
    // The minutes are parsed from the row's hour text; atoi gives 0 when that part has no leading
    // number.
    return std::atoi(MinutosTextoHora(PresentacionActual().TextosHoras[fila]).c_str());
}

int Ocupante(const TEntidad& e, int celda)
{
    // -1 stands for no occupant, both for an entity without an occupation grid and for a cell
    // outside the week.
    return e.Ocupacion && IndiceValido(celda, MaxCeldasSemana) ? e.Ocupacion[celda] : -1;
}

// Minutes of the consecutive cells of the day that hold the same ring for
// the row's entity, from the ring's first cell at or just after `hueco`.
int MinutosTotales(int sesion, const TEntidad& e, const TEntidad* arr, const TContextoItem& c)
{
    const int base = c.Dia * CeldasDia(Escuela());
    // The ring may begin in the second half of the hour being written, so when this slot holds
    // another session the count starts one slot later.
    int inicio = Ocupante(e, base + c.Hueco) == sesion ? c.Hueco : c.Hueco + 1;
    // Without half hours the walk advances two slots at a time: from slot 4 it adds the minutes of
    // rows 4, 6 and so on until the ring changes or the day ends.
    const int paso = Escuela().MediasHoras ? 1 : 2;
    int total = 0;
    for (int l = inicio; l < CeldasDia(Escuela()); l += paso) {
        if (!ComparaAnillosEntidad(sesion, Ocupante(e, base + l), base + inicio, base + l, arr, c.Entidad))
            break;
        total += Minutos(l);
    }
    return total;
}

// The ring members of `s` given by its own teacher (a real one).
template <class F> void MiembrosDelProfesor(int s, F&& f)
{
    const int prof = Escuela().Sesiones[s].IdProf;
    // With no teacher, or one still to be chosen, f is not called at all, so the accumulated items
    // come out empty.
    if (prof >= INDETERMINADO) return;
    RecorreAnillo(s, [&](int, TSesion& m) {
        if (m.IdProf == prof) f(m);
    });
}

} // namespace

int ProfDeSesion(const TSesion& s)
{
    return Primera(s.IdProfR, s.IdProf, s.IdProfElegido, true);
}

int GrupoDeSesion(const TSesion& s)
{
    // Groups have no chosen id, so the third candidate is VACIO and the flag has no effect.
    return Primera(s.IdGrupoR, s.IdGrupo, VACIO, false);
}

int AulaDeSesion(const TSesion& s)
{
    return Primera(s.IdAulaR, s.IdAula, s.IdAulaElegida, true);
}

int EntidadDeTipo(const TSesion& s, TTipoEntidades tipo)
{
    switch (tipo) {
    case TTipoEntidades::Profes:
        return ProfDeSesion(s);
    case TTipoEntidades::Grupos:
        return GrupoDeSesion(s);
    case TTipoEntidades::Aulas:
        return AulaDeSesion(s);
    default:
        return VACIO;
    }
}

int NumEntidades(TTipoEntidades tipo)
{
    switch (tipo) {
    case TTipoEntidades::Profes:
        return Escuela().NumProfes;
    case TTipoEntidades::Grupos:
        return Escuela().NumGrupos;
    case TTipoEntidades::Aulas:
        return Escuela().NumAulas;
    default:
        return 0;
    }
}

// Fills exactly MaxCeldasSemana characters and adds no terminator, so the result must be indexed
// by cell and not used as a C string.
void CuadroPreferencias(const TEntidad& e, TPrefItem variante, char* cuadro)
{
    if (variante == TPrefItem::Disponibilidad) {
        std::memcpy(cuadro, e.Cuadro, MaxCeldasSemana);
        return;
    }
    // The dot marks cells not yet written. After the codes in PREF are expanded, cells still
    // holding a dot take the availability mark, so a preference wins over availability where both
    // exist.
    std::memset(cuadro, '.', MaxCeldasSemana);
    ExpandeMacros(cuadro, e.PREF, 1);
    for (int i = 0; i < MaxCeldasSemana; ++i)
        if (cuadro[i] == '.') cuadro[i] = e.Cuadro[i];
}

std::string TextoItem(const char* codigo, int sesion, const TContextoItem& c)
{
    if (!codigo) return {};
    TEntidad* arr = ArrayEntidades(c.Tipo);
    const TEntidad* fila = EntidadValida(arr, NumEntidades(c.Tipo), c.Entidad);
    const bool lineaCero = c.Linea == 0;

    // Handled before the session is looked up, because an empty cell has no session and still
    // shows its preference.
    if (Igual(codigo, "Pref")) {
        if (!lineaCero || !fila) return {};
        const int celda = c.Dia * CeldasDia(Escuela()) + c.Hueco;
        if (!IndiceValido(celda, MaxCeldasSemana)) return {};
        // A grid kept by the caller saves expanding the preference codes again for each cell of
        // the row.
        if (c.CuadroPref) return std::string(1, c.CuadroPref[celda]);
        char cuadro[MaxCeldasSemana];
        CuadroPreferencias(*fila, c.Pref, cuadro);
        return std::string(1, cuadro[celda]);
    }
    const TSesion* s = sesion >= 0 ? ObtenSesion(sesion) : nullptr;
    if (!s) return {};

    if (Igual(codigo, "Hora")) {
        if (!lineaCero) return {};
        int f = c.Hueco;
        // Odd slots are second half-hours: slot 5 takes the text of row 6, slot 4 keeps its own.
        // The range check below covers the step past the last row.
        if (c.Hora == THoraItem::FilaSiguiente && (c.Hueco & 1)) ++f;
        return IndiceValido(f, NumTextosHoras) ? InicioTextoHora(PresentacionActual().TextosHoras[f])
                                               : std::string();
    }
    if (Igual(codigo, "Dura")) {
        if (!lineaCero || !fila) return {};
        const int m = c.Dura == TDuraItem::Total ? MinutosTotales(sesion, *fila, arr, c) : Minutos(c.Hueco);
        char b[32];
        std::snprintf(b, sizeof b, "[%dm]", m);
        std::string t = b;
        // "[55m]" has 5 characters, so a width of 8 puts 3 blanks before it; a text already as
        // wide is not cut.
        if (static_cast<int>(t.size()) < c.AnchoDura)
            t.insert(0, static_cast<size_t>(c.AnchoDura) - t.size(), ' ');
        return t;
    }

    // Accumulating applies only to teacher rows, where one cell can stand for several groups
    // taught together.
    const bool acumula = c.AcumularGrupos && c.Tipo == TTipoEntidades::Profes;
    const TNombreAsig* asig = Escuela().NomAsig && IndiceValido(s->IdNomAsig, Escuela().NumNomAsig)
                                  ? &Escuela().NomAsig[s->IdNomAsig]
                                  : nullptr;
    // These come from the session, not from the row, so a group's row can show the teacher and a
    // room's row the group.
    const TEntidad* prof = EntidadValida(Escuela().Profes, Escuela().NumProfes, ProfDeSesion(*s));
    const TEntidad* grupo = EntidadValida(Escuela().Grupos, Escuela().NumGrupos, GrupoDeSesion(*s));
    const TEntidad* aula = EntidadValida(Escuela().Aulas, Escuela().NumAulas, AulaDeSesion(*s));
    const TLineaAsig* linea = LineaReal(*s) ? ObtenLineaAsig(s->Linea) : nullptr;

    if (Igual(codigo, "As4")) return asig ? Campo(asig->ABREV) : std::string();
    if (Igual(codigo, "As8")) return asig ? Campo(asig->ABREV8) : std::string();
    if (Igual(codigo, "As40")) return asig ? Campo(asig->NOMBRE) : std::string();
    if (Igual(codigo, "Pr4")) return prof ? Campo(prof->ABREV) : std::string();
    if (Igual(codigo, "Pr40")) return prof ? Campo(prof->Nombre) : std::string();
    if (Igual(codigo, "Dep")) return prof ? Campo(prof->Texto2) : std::string();
    if (Igual(codigo, "Gr")) return grupo ? Campo(grupo->ABREV) : std::string();
    if (Igual(codigo, "Tur")) return grupo ? Campo(grupo->TURNO(), 2) : std::string();
    if (Igual(codigo, "Niv")) return grupo ? Campo(grupo->NIVEL(), 6) : std::string();
    if (Igual(codigo, "Cur")) return grupo ? Campo(grupo->CURSO(), 4) : std::string();
    if (Igual(codigo, "Gru")) {
        if (!acumula) return grupo ? Campo(grupo->GRUPO(), 2) : std::string();
        std::string t;
        // Groups are joined in ring order, as in "A,B". A member without a valid group adds
        // neither text nor comma, and a repeated group appears again.
        MiembrosDelProfesor(sesion, [&](const TSesion& m) {
            const TEntidad* g = EntidadValida(Escuela().Grupos, Escuela().NumGrupos, GrupoDeSesion(m));
            if (!g) return;
            if (!t.empty()) t += ',';
            t += Campo(g->GRUPO(), 2);
        });
        return t;
    }
    if (Igual(codigo, "Au4")) return aula ? Campo(aula->ABREV) : std::string();
    if (Igual(codigo, "Au40")) return aula ? Campo(aula->Nombre) : std::string();
    if (Igual(codigo, "Edif")) {
        // The line's own building takes precedence; the room's is used only when the line has
        // none.
        if (linea && linea->EDIFICIO) return std::string(1, linea->EDIFICIO);
        return aula ? Campo(aula->Texto2, 2) : std::string();
    }
    if (Igual(codigo, "Con")) return linea && linea->NCON != VACIO ? Numero(linea->NCON) : std::string();
    if (Igual(codigo, "NAI")) {
        if (!acumula) return linea && linea->NALUM ? Numero(linea->NALUM) : std::string();
        // Adds NALUM over the ring members with the same teacher: 12 and 15 give "27". A total of
        // 0 writes nothing, like a single line whose NALUM is 0.
        int suma = 0;
        MiembrosDelProfesor(sesion, [&](const TSesion& m) {
            if (const TLineaAsig* l = LineaReal(m) ? ObtenLineaAsig(m.Linea) : nullptr) suma += l->NALUM;
        });
        return suma ? Numero(suma) : std::string();
    }
    // An unknown code writes nothing.
    return {};
}

} // namespace modelo
