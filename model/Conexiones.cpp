/*
 * Rearranges the rows of a connection's grid of session pieces until they line up, and keeps small
 * tables about teachers, groups and rooms. DistribuyeConexion marks which columns may move, then
 * runs a recursive odometer over the rows. Each odometer step calls MueveEnConexion, which rotates
 * one row and the rows tied to it until the pieces fit. Progress lives in the school's
 * EstadoDistribucion and ColumnaMovil, so a later call resumes where the last one stopped. The
 * other functions weigh lines, clear occupation, count teacher assignments and pass entity
 * comments through the shared ComentarioEntidad buffer.
 */
#include "model/Conexiones.h"

#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"

#include <cstring>

namespace modelo {

namespace {

TConexion* Conexion(TEscuela& esc, int n)
{
    return esc.Conexiones && IndiceValido(n, MaxConexiones) ? &esc.Conexiones[n] : nullptr;
}

// Cells lie row after row, with no bounds check. Row Filas, one past the last session row, is also
// addressed through here by DistribuyeConexion, so Celdas needs room for it.
TCeldaConexion& Celda(TConexion& c, int fila, int columna)
{
    return c.Celdas[fila * c.Columnas + columna];
}

// 1 + the highest column holding a member in any row; 0 when none does.
int ColumnasOcupadas(const TConexion& c)
{
    int n = 0;
    // MueveEnConexion sizes its column list by MaxCeldasSemana, so the width is capped here for
    // it.
    const int columnas = c.Columnas < MaxCeldasSemana ? c.Columnas : MaxCeldasSemana;
    for (int f = 0; f < c.Filas; ++f)
        for (int col = 0; col < columnas; ++col)
            if (LineaReal(c.Celdas[f * c.Columnas + col].Linea) && col + 1 > n) n = col + 1;
    return n;
}

// The kind is told by comparing addresses, so callers must pass the start of the school's own
// array; a pointer to an element inside it gives 0 unless it is the first.
char TipoEntidad(TEscuela& esc, const TEntidad* e)
{
    if (e == esc.Profes) return 'P';
    if (e == esc.Grupos) return 'G';
    if (e == esc.Aulas) return 'A';
    return 0;
}

int RegistrosComentario(TEscuela& esc)
{
    int n = esc.NumProfes + esc.NumGrupos + esc.NumAulas;
    return n < MaxComentarios ? n : MaxComentarios;
}

} // namespace

int32_t ColorConexion(TEscuela& esc, int conexion)
{
    int i = conexion % 23;
    // The remainder keeps the sign in C++, so -1 would index before the palette; it becomes 22.
    if (i < 0) i += 23;
    return esc.PaletaColores[i];
}

float CuentaLineasConexion(TEscuela& esc, int conexion)
{
    TConexion* c = Conexion(esc, conexion);
    if (!c || !c->Lineas) return 0;
    int n = 0;
    while (n < 100 && c->Lineas[n] != -1)
        ++n;
    return static_cast<float>(n);
}

float PesoLinea(TEscuela& esc, int linea)
{
    TAuxAsig* a = ObtenAuxAsig(esc, linea);
    if (!a || esc.NumDias <= 0) return 0;
    const char* s = a->DuracionesSesi;
    const int elementos = static_cast<int>(strnlen(s, MaxElementosSesion));
    // Worked case: 5 days and durations 2, 2, 1 give 3/5 + 2*5*2 = 20.6, and the odd duration then
    // raises it to 206.
    float w = static_cast<float>(elementos) / static_cast<float>(esc.NumDias);

    int mayor = 0;
    for (int i = 0; i < 7 && i < MaxElementosSesion; ++i) {
        // Where plain char is unsigned, bytes above 127 would pass for very long durations; the
        // cast makes them negative, so they never win.
        const int v = static_cast<signed char>(s[i]);
        if (v > mayor) mayor = v;
    }
    w += static_cast<float>(2 * esc.NumDias * mayor);

    for (int i = 0; i < MaxElementosSesion; ++i)
        if (s[i] % 2 != 0) {
            w *= 10;
            break;
        }

    int contador = 0;
    const char* sc = a->DuracionesSesicon;
    // The whole list is scanned, its empty tail included, up to the first ")":
    // a stray ")" ends the term, an unclosed "(" weighs with the rest of the list.
    for (int i = 0; i < MaxElementosSesion; ++i) {
        // The opening element counts twice, once here and once on the next line. An opening, two
        // elements and a closing give 2, 3, 4, 5, so the weight is multiplied by 50.
        if (sc[i] == ElemAbre) ++contador;
        if (contador > 0) ++contador;
        if (sc[i] == ElemCierra) break;
    }
    if (contador != 0) w *= static_cast<float>(contador * 10);
    return w;
}

void BorraOcupacion(TEscuela& esc)
{
    const int celdas = CeldasSemana(esc) < MaxCeldasSemana ? CeldasSemana(esc) : MaxCeldasSemana;
    auto borra = [celdas](TEntidad* e, int n, int max) {
        if (!e) return;
        for (int i = 0; i < n && i < max; ++i)
            if (e[i].Id < max && e[i].Ocupacion)
                for (int c = 0; c < celdas; ++c)
                    e[i].Ocupacion[c] = -1;
    };
    borra(esc.Profes, esc.NumProfes, MaxProfes);
    borra(esc.Grupos, esc.NumGrupos, MaxGrupos);
    borra(esc.Aulas, esc.NumAulas, MaxAulas);
}

// Sessions should be registered in ascending order, because a session takes over the row found for
// an earlier one with the same teacher and line.
void RegistraAsigProf(TEscuela& esc, int sesion)
{
    TSesion* s = ObtenSesion(esc, sesion);
    if (!s || s->Posicion == -1 || !LineaReal(s->Linea) || s->IdProfR < INDETERMINADO ||
        s->IdProf < INDETERMINADO)
        return;
    for (int i = 0; i < sesion; ++i) {
        const TSesion& o = esc.Sesiones[i];
        if (o.IdProfElegido == s->IdProfElegido && o.Linea == s->Linea) {
            // Copying the row without touching Usos keeps a teacher's use of a line from being
            // counted again for each of its sessions.
            s->FilaAsigProf = o.FilaAsigProf;
            return;
        }
    }
    const TLineaAsig& l = esc.LineasAsig[s->Linea];
    if (l.PROF[0] != '*' || !IndiceValido(l.IdGrupo, MaxGrupos)) return;
    const TEntidad& g = esc.Grupos[l.IdGrupo];
    const int limite = esc.NumAsigProf < MaxAsigProf ? esc.NumAsigProf : MaxAsigProf;
    for (int r = 0; r < limite; ++r) {
        TAsigProf& a = esc.AsigProf[r];
        if (a.IdNomAsig != l.IdNomAsig || std::strncmp(a.NIVEL, g.NIVEL(), 5) != 0 ||
            std::strncmp(a.CURSO, g.CURSO(), 3) != 0)
            continue;
        // The first row matching subject, level and course is final: the search stops there even
        // if the teacher is not among its ten, and then no use is counted.
        s->FilaAsigProf = r;
        for (int k = 0; k < 10; ++k)
            if (a.IdProfes[k] < MaxProfes && a.IdProfes[k] == s->IdProfElegido) {
                ++a.Usos[k];
                break;
            }
        return;
    }
}

int LeeComentario(TEscuela& esc, TEntidad* entidades, int indice)
{
    // Cleared before any test, so a failed lookup leaves an empty text rather than the previous
    // entity's comment.
    std::memset(esc.ComentarioEntidad, 0, LongComentarioEntidad);
    const char tipo = TipoEntidad(esc, entidades);
    if (!tipo || !esc.ComentariosEntidades || indice < 0) return 0;
    const int32_t id = entidades[indice].Id;
    const int n = RegistrosComentario(esc);
    for (int i = 0; i < n; ++i) {
        const TComentario& c = esc.ComentariosEntidades[i];
        if (c.IdEntidad != VACIO && c.Tipo == tipo && c.IdEntidad == id) {
            std::memcpy(esc.ComentarioEntidad, c.Texto, LongComentarioEntidad);
            esc.ComentarioEntidad[LongComentarioEntidad - 1] = 0;
            return 1;
        }
    }
    return 0;
}

void GuardaComentario(TEscuela& esc, TEntidad* entidades, int indice)
{
    const char tipo = TipoEntidad(esc, entidades);
    // An empty buffer is ignored, so saving it does not erase a comment already stored.
    if (!tipo || !esc.ComentariosEntidades || indice < 0 || esc.ComentarioEntidad[0] == 0) return;
    const int32_t id = entidades[indice].Id;
    const int n = RegistrosComentario(esc);
    TComentario* destino = nullptr;
    for (int i = 0; i < n && !destino; ++i) {
        TComentario& c = esc.ComentariosEntidades[i];
        if (c.IdEntidad != VACIO && c.Tipo == tipo && c.IdEntidad == id) destino = &c;
    }
    // Free records are considered only after the whole table was searched for the entity; taking
    // the first gap at once could leave it with two records. With no gap left the text is dropped
    // silently.
    for (int i = 0; i < n && !destino; ++i)
        if (esc.ComentariosEntidades[i].IdEntidad == VACIO) destino = &esc.ComentariosEntidades[i];
    if (!destino) return;
    destino->IdEntidad = id;
    destino->Tipo = tipo;
    std::memcpy(destino->Texto, esc.ComentarioEntidad, LongComentarioEntidad);
    destino->Texto[LongComentarioEntidad - 1] = 0;
}

// Returns the number of rotations made when an arrangement fits, N when none did or the row is
// moved by a lower one, and 0 for an unusable connection or row.
int MueveEnConexion(TEscuela& esc, int conexion, int fila)
{
    TConexion* c = Conexion(esc, conexion);
    if (!c || !c->Celdas || fila < 0 || fila >= c->Filas) return 0;
    const int N = ColumnasOcupadas(*c);
    const int filas = c->Filas < 10 ? c->Filas : 10;
    if (fila >= filas) return 0;

    // Rows sharing an NCON with this row in the same movable column are tied: they must rotate
    // together or the shared column would come apart.
    bool atada[10] = {};
    bool alguna = false;
    for (int col = 0; col < N; ++col) {
        if (!esc.ColumnaMovil[col]) continue;
        const TCeldaConexion& cf = Celda(*c, fila, col);
        if (!LineaReal(cf.Linea)) continue;
        const int16_t ncon = esc.LineasAsig[cf.Linea].NCON;
        if (ncon == static_cast<int16_t>(VACIO)) continue;
        for (int r = 0; r < filas; ++r) {
            if (r == fila) continue;
            const TCeldaConexion& cr = Celda(*c, r, col);
            if (LineaReal(cr.Linea) && esc.LineasAsig[cr.Linea].NCON == ncon) {
                atada[r] = true;
                alguna = true;
            }
        }
    }
    if (alguna) {
        atada[fila] = true;
        // A tied group is moved only through its lowest row. The others report N without touching
        // the grid, so the group is not rotated twice.
        for (int r = 0; r < fila; ++r)
            if (atada[r]) return N;
    } else {
        atada[fila] = true;
    }

    int moviles[MaxCeldasSemana];
    int numMoviles = 0;
    for (int col = 0; col < N; ++col)
        if (esc.ColumnaMovil[col]) moviles[numMoviles++] = col;

    int pasos = 0;
    for (;;) {
        if (numMoviles > 1)
            for (int r = 0; r < filas; ++r) {
                if (!atada[r]) continue;
                // One turn to the left through the movable columns only: with columns 0, 1 and 3
                // holding A, B, C they become B, C, A, and column 2 stays put.
                const TCeldaConexion aparte = Celda(*c, r, moviles[0]);
                for (int k = 0; k + 1 < numMoviles; ++k)
                    Celda(*c, r, moviles[k]) = Celda(*c, r, moviles[k + 1]);
                Celda(*c, r, moviles[numMoviles - 1]) = aparte;
            }
        ++pasos;
        // Tested after the rotation: with all N columns movable, the Nth turn has brought the rows
        // back to their starting order.
        if (pasos >= N) return N;

        bool falla = false;
        for (int col = 0; col + 1 < N && !falla; ++col) {
            if (!LineaReal(Celda(*c, fila, col).Linea)) continue;
            for (int r = 0; r < filas && !falla; ++r) {
                if (!atada[r]) continue;
                const TCeldaConexion& iz = Celda(*c, r, col);
                const TCeldaConexion& de = Celda(*c, r, col + 1);
                if (!LineaReal(iz.Linea) || !LineaReal(de.Linea)) continue;
                if (iz.NumPiezas == 1 && de.NumPiezas == 1) continue;
                // A split session may not be cut by the grid's edges: the first column cannot hold
                // a later piece, nor the last occupied column an unfinished one.
                if (iz.Pieza > 0 && col == 0)
                    falla = true;
                else if (de.Pieza < de.NumPiezas - 1 && col == N - 2)
                    falla = true;
                else if (iz.IdAnillo != static_cast<int16_t>(VACIO)) {
                    // Inside a ring the next cell must carry the following piece, and another ring
                    // may start only after the last piece. With three pieces, 0, 1, 2 passes while
                    // 0, 2 fails.
                    if (de.IdAnillo == iz.IdAnillo && de.Pieza != iz.Pieza + 1)
                        falla = true;
                    else if (de.IdAnillo != iz.IdAnillo && iz.Pieza < iz.NumPiezas - 1)
                        falla = true;
                    else if (iz.Posicion >= 0)
                        falla = true;
                }
            }
        }
        for (int r = 0; r < filas && !falla; ++r) {
            if (!atada[r]) continue;
            for (int col = 0; col < N && !falla; ++col) {
                const TCeldaConexion& x = Celda(*c, r, col);
                // A nonzero answer from CabeEnConexion counts as a refusal here.
                if (LineaReal(x.Linea) && CabeEnConexion(esc, conexion, x.Linea, col)) falla = true;
            }
        }
        if (!falla) return pasos;
    }
}

namespace {

// Nested counters, one per row from 1 up; row 0 is never rotated and serves as the reference for
// the others.
struct Odometro
{
    int conexion;
    int niveles; // levels 1..niveles exist
    int cuenta;
    int contador[11]; // levels 1..9, one spare for the deeper-level test
    int a = 0;
    bool hallado = false;

    void Corre(TEscuela& esc, int j)
    {
        while (contador[j] < cuenta) {
            if (j + 1 <= niveles) {
                // Deeper rows are tried first, so this row turns only once they have run out for
                // its present position.
                Corre(esc, j + 1);
                if (hallado) return;
            }
            a = MueveEnConexion(esc, conexion, j);
            if (j + 1 <= niveles && contador[j + 1] == cuenta)
                for (int k = j + 1; k <= niveles; ++k)
                    contador[k] = 0;
            contador[j] += a;
            // Only a turn count below cuenta is a new arrangement; a full turn of the movable
            // columns just repeats the old one. With cuenta 4, a result of 1 stops the search with
            // the counter at 1, ready to resume.
            if (a > 0 && a < cuenta) {
                hallado = true;
                return;
            }
            contador[j] += 1;
        }
    }
};

} // namespace

int DistribuyeConexion(TEscuela& esc, int conexion)
{
    TConexion* c = Conexion(esc, conexion);
    if (!c || c->Reparto == 0 || !c->Celdas || c->Columnas <= 0) return 0;
    for (int& m : esc.ColumnaMovil)
        m = 1;
    const int N = ColumnasOcupadas(*c);
    const int columnas = c->Columnas < MaxCeldasSemana ? c->Columnas : MaxCeldasSemana;

    // Never reset between columns: the first column with a placed cell fixes itself and all
    // occupied columns after it. With N = 5 and a placed cell in column 2, cuenta is 2.
    bool fija = false;
    for (int col = 0; col < N && col < columnas; ++col) {
        for (int f = 0; f < c->Filas && !fija; ++f)
            if (Celda(*c, f, col).Posicion >= 0) fija = true;
        if (fija) esc.ColumnaMovil[col] = 0;
    }
    int fijas = 0;
    for (int col = 0; col < columnas; ++col)
        if (!esc.ColumnaMovil[col]) ++fijas;
    const int cuenta = N - fijas;

    int a = 0;
    if (c->Filas >= 2) {
        Odometro o{};
        o.conexion = conexion;
        o.niveles = c->Filas - 1 < 9 ? c->Filas - 1 : 9;
        o.cuenta = cuenta;
        for (int j = 1; j <= o.niveles; ++j)
            o.contador[j] = esc.EstadoDistribucion[j];
        o.Corre(esc, 1);
        a = o.a;
        // Saved so that the next call continues from this arrangement; the caller must clear these
        // counters to start a fresh search.
        for (int j = 1; j <= o.niveles; ++j)
            esc.EstadoDistribucion[j] = o.contador[j];
    }

    int r = 1;
    for (int col = 0; col < c->Columnas; ++col) {
        // The extra row numbers blocks of columns: the number rises only after a column where no
        // session continues. A two-piece session in columns 0 and 1 of four gives 1, 1, 2, 3.
        Celda(*c, c->Filas, col).Duracion = static_cast<uint8_t>(r);
        bool partida = false;
        for (int f = 0; f < c->Filas && !partida; ++f) {
            const TCeldaConexion& x = Celda(*c, f, col);
            if (LineaReal(x.Linea) && x.Pieza < x.NumPiezas - 1) partida = true;
        }
        if (!partida) ++r;
    }
    return a != 0 ? 1 : 0;
}

// Copies into the cell what the fit tests read, plus the session's index, which travels with the
// cell when rows rotate and so still leads back to the session.
void CeldaDeSesion(TCeldaConexion& c, const TSesion& s, int indice)
{
    c.Linea = s.Linea;
    c.Duracion = static_cast<uint8_t>(s.Duracion);
    c.Pieza = s.Pieza;
    c.NumPiezas = s.NumPiezas;
    c.Desplazamiento = s.Desplazamiento;
    c.IdAnillo = s.IdAnillo;
    c.Posicion = s.Posicion;
    c.Sesion = indice;
}

} // namespace modelo
