/*
 * Searches for a place for a ring of sessions by trying the cells of the week and, where other
 * rings stand in the way, taking them out and placing each of them elsewhere, one level deeper.
 * The tree of nodes records this: a node has one entry per ring to place, and an entry's child
 * node holds the rings that its chosen cell displaced. AbreRaizBusqueda must run before Recurre,
 * because it clears old marks and sets the root and the depth that Recurre compares against.
 * Recurre gets its cells from OrdenaCeldasCandidatas, and when a branch fails it undoes it with
 * DeshaceArbol before LiberaArbol gives the nodes back. The run object from RunEnCurso carries the
 * shared state: the stop state, the EnArbol flag, the root and the memory count.
 */
#include "model/Arbol.h"

#include "model/Anillos.h"
#include "model/AuxAsig.h"
#include "model/Colocacion.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/Preferencias.h"
#include "model/PruebaCelda.h"
#include "model/RunGeneracion.h"
#include "model/ServiciosDatos.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace modelo {

namespace {

bool SesionValida(int i)
{
    return i >= 0 && i < MaxSesiones;
}

// Memory the search counts per candidate list: two bytes per cell of the week
// as the memory figure shown to the user counts it (4 x days x hours).
long MemoriaLista(TEscuela& esc)
{
    return 4L * esc.NumDias * esc.NumHoras;
}

// Each member has a single saved pair, so a second save overwrites the first. Placeholders are
// skipped here and in RecuperaEleccion alike.
void GuardaEleccion(TEscuela& esc, int s)
{
    RecorreAnillo(esc, s, [](int, TSesion& m) {
        if (!MiembroReal(&m)) return;
        m.IdProfGuardado = m.IdProfElegido;
        m.IdAulaGuardada = m.IdAulaElegida;
    });
}

// RestauraArbol calls this before it places the ring again, so that the members already carry
// their earlier teacher and room when they go back.
void RecuperaEleccion(TEscuela& esc, int s)
{
    RecorreAnillo(esc, s, [](int, TSesion& m) {
        if (!MiembroReal(&m)) return;
        m.IdAulaElegida = m.IdAulaGuardada;
        m.IdProfElegido = m.IdProfGuardado;
    });
}

// The cell at which the ring of head `h` stands when the head's first cell is
// `posicion` (the head may sit one or more columns into its ring).
int CeldaDeAnillo(TEscuela& esc, int h, int posicion)
{
    // A negative position means that the ring was not placed. It passes through unchanged, so
    // PosicionPrevia stays -1 and RestauraArbol leaves that ring out.
    if (posicion < 0 || !SesionValida(h)) return posicion;
    const TSesion& s = esc.Sesiones[h];
    // With a step of 2, a head with Desplazamiento 1 and Pieza 0 whose first cell is 10 belongs to
    // a ring that stands at cell 8. If the subtraction falls below 0, the head's own cell is used
    // instead.
    const int celda = posicion - Paso(esc) * (s.Desplazamiento + s.Pieza);
    return celda >= 0 ? celda : posicion;
}

void Refresca()
{
    Interfaz().RefrescaCuadritos();
}

// The heap, with the nodes LiberaArbol gives back kept for the next
// NuevoNodo: the search allocates only while its tree grows beyond what it
// has held before. They go back to the system with the run.
class ReservaConLibres : public TReservaNodos
{
  public:
    ~ReservaConLibres() override
    {
        // The qualified call really deletes the node. A plain Libera would push it back onto the
        // list that this loop is walking.
        for (TNodoColoca* n : libres_)
            TReservaNodos::Libera(n);
    }
    TNodoColoca* Reserva() override
    {
        // A recycled node still holds its old entries, which is why NuevoNodo resets every entry
        // whatever the source. With no node kept, the heap is asked, and that may give null.
        if (libres_.empty()) return TReservaNodos::Reserva();
        TNodoColoca* n = libres_.back();
        libres_.pop_back();
        return n;
    }
    void Libera(TNodoColoca* nodo) override
    {
        // The push may have to grow the vector. If that fails, the node goes straight to the heap,
        // so it is not lost and no exception reaches the search.
        try {
            libres_.push_back(nodo);
        } catch (const std::bad_alloc&) {
            TReservaNodos::Libera(nodo);
        }
    }

  private:
    std::vector<TNodoColoca*> libres_;
};

TReservaNodos& Reservas()
{
    TRunGeneracion& run = RunEnCurso();
    // A pool supplied by the run takes precedence. Otherwise one is made at the first request and
    // kept by the run, so later requests and returns meet the same list of free nodes.
    if (run.ReservaNodos) return *run.ReservaNodos;
    if (!run.ReservaPropia) run.ReservaPropia = std::make_shared<ReservaConLibres>();
    return *run.ReservaPropia;
}

} // namespace

TNodoColoca* TReservaNodos::Reserva()
{
    // Running out of memory shows as null instead of an exception, and the callers test for it.
    // The node is an array, so Libera has to use delete[].
    return new (std::nothrow) TNodoColoca[EntradasNodo];
}

void TReservaNodos::Libera(TNodoColoca* nodo)
{
    delete[] nodo;
}

TNodoColoca* NuevoNodo()
{
    TNodoColoca* n = Reservas().Reserva();
    if (!n) return nullptr;
    for (int i = 0; i < EntradasNodo; ++i)
        n[i] = {-1, -1, -1, nullptr, nullptr};
    // Counted only once the node exists. LiberaArbol subtracts the same amount per node, which
    // keeps the total balanced.
    RunEnCurso().MemoriaNodos += MemoriaPorNodo;
    return n;
}

// Frees the children before the node itself. It does not touch the timetable, so a branch that
// must be undone goes through DeshaceArbol first, while its entries can still be read. The caller
// has to clear its own pointer to the node.
void LiberaArbol(TNodoColoca* nodo)
{
    if (!nodo) return;
    for (int i = 0; i < EntradasNodo; ++i) {
        if (nodo[i].Hijo) {
            LiberaArbol(nodo[i].Hijo);
            nodo[i].Hijo = nullptr;
        }
    }
    Reservas().Libera(nodo);
    RunEnCurso().MemoriaNodos -= MemoriaPorNodo;
}

void LimpiaMarcasBusqueda(TEscuela& esc)
{
    if (LimpiaRastroBusqueda(esc)) return; // only what the search touched since the last time
    // The full sweep, for when the trail cannot do the job. Fixed and user marks survive and every
    // other mark is dropped.
    for (int i = 0; i <= esc.UltimaSesion && i < MaxSesiones; ++i)
        esc.Sesiones[i].Marcas &= MarcaFija | MarcaMarcada;
    const int celdas = CeldasSemana(esc);
    for (int r = 0; r < esc.NumAulas && r < MaxAulas; ++r) {
        if (esc.Aulas[r].Id == VACIO || !esc.Aulas[r].Ocupacion) continue;
        int32_t* o = esc.Aulas[r].Ocupacion;
        // Any negative value becomes plain -1, while cells holding 0 or more keep their content.
        for (int c = 0; c < celdas; ++c)
            if (o[c] < 0) o[c] = -1;
    }
    RastroBusquedaLimpio(esc);
}

// On success `anillo` is changed for the caller to the head of its ring. When no node can be had,
// the run is stopped, null is returned and `anillo` keeps its value.
TNodoColoca* AbreRaizBusqueda(TEscuela& esc, int& anillo, int origen, int profundidad)
{
    LimpiaMarcasBusqueda(esc);
    TNodoColoca* raiz = NuevoNodo();
    if (!raiz) {
        MensajeMemoria("EN COLOCA 2");
        RunEnCurso().EstadoGeneracion = EstadoParado;
        RunEnCurso().SesionGenerada = SesionInterrumpida;
        return nullptr;
    }
    RunEnCurso().RaizBusqueda = raiz;
    anillo = BuscaCabezaAnillo(esc, anillo);
    raiz[0] = {anillo, origen, -1, nullptr, nullptr};
    // Recurre takes a node for the root when its depth equals this value, so the search must be
    // started with the same depth.
    RunEnCurso().ProfundidadActual = static_cast<int8_t>(profundidad);
    return raiz;
}

void MarcaEnArbol(TEscuela& esc, int sesion)
{
    MarcaAnilloEnArbol(esc, sesion);
}

void DesmarcaEnArbol(TEscuela& esc, int sesion)
{
    DesmarcaAnilloEnArbol(esc, sesion);
}

// Only ever sets EnArbol and never clears it, so the caller must zero it before asking. Once it is
// set, the loops at every level end.
void BuscaEnArbol(TEscuela& esc, TNodoColoca* nodo, int sesion)
{
    if (!nodo) return;
    int& enArbol = RunEnCurso().EnArbol;
    const FichaAnillo* f = FichaDeAnillo(esc, sesion);
    for (int i = 0; i < EntradasNodo && sesion != -1 && !enArbol; ++i) {
        // With the ring of `sesion` kept and consecutive, an entry of another
        // ring that is itself a cycle cannot reach it.
        const int e = nodo[i].Sesion;
        // An empty entry never matches. For a ring with id 40 and tam 3, entries 40 to 42 match by
        // range alone; an entry outside the range is ruled out only if it has kept facts of its
        // own, and otherwise the ring is walked.
        const bool mismo = e < 0 ? false
                           : f && f->consecutivo && (f->Abarca(e) || FichaDeAnillo(esc, e))
                               ? f->Abarca(e)
                               : MismoAnillo(esc, e, sesion) != 0;
        if (mismo) {
            enArbol = 1;
            return;
        }
        if (nodo[i].Hijo) BuscaEnArbol(esc, nodo[i].Hijo, sesion);
    }
}

namespace {

// Whether the tree below `nodo` has an entry of one of the rings `f` (kept,
// consecutive); -1 when an entry of another ring is no cycle (then only a
// walk settles it).
int TieneAnillos(TEscuela& esc, const TNodoColoca* nodo, const FichaAnillo* const* f, int n)
{
    for (int i = 0; i < EntradasNodo; ++i) {
        const int e = nodo[i].Sesion;
        if (e >= 0) {
            for (int k = 0; k < n; ++k)
                if (f[k]->Abarca(e)) return 1;
            // Gives up at once, even if a later entry would match, because the caller then repeats
            // the whole question with walks.
            if (!FichaDeAnillo(esc, e)) return -1;
        }
        if (nodo[i].Hijo)
            if (const int r = TieneAnillos(esc, nodo[i].Hijo, f, n); r != 0) return r;
    }
    return 0;
}

} // namespace

// `lista` must have room for MaxDesplazadosUtiles values, with -1 for an unused place. Like
// BuscaEnArbol, it sets EnArbol and leaves the clearing to the caller.
void BuscaAnillosEnArbol(TEscuela& esc, TNodoColoca* raiz, const int* lista)
{
    if (!raiz) return;
    TRunGeneracion& run = RunEnCurso();
    // One look at the tree for all the rings when their facts are kept.
    const FichaAnillo* f[MaxDesplazadosUtiles];
    int n = 0;
    bool guardadas = true;
    for (int i = 0; i < MaxDesplazadosUtiles && guardadas; ++i) {
        if (lista[i] == -1) continue;
        f[n] = FichaDeAnillo(esc, lista[i]);
        // One ring without facts, or with members that are not consecutive, ends the gathering.
        // The last pointer may then be null, but `f` is not used in that case.
        guardadas = f[n] && f[n]->consecutivo;
        ++n;
    }
    if (guardadas) {
        const int r = n > 0 ? TieneAnillos(esc, raiz, f, n) : 0;
        // Both 0 and 1 are final answers. Only -1 goes on to the ring by ring search below.
        if (r >= 0) {
            if (r == 1) run.EnArbol = 1;
            return;
        }
    }
    for (int i = 0; i < MaxDesplazadosUtiles && !run.EnArbol; ++i)
        if (lista[i] != -1) BuscaEnArbol(esc, raiz, lista[i]);
}

// Takes out the placements of the whole branch and leaves the entries as they are, since
// RestauraArbol still needs to read them.
void QuitaArbol(TEscuela& esc, TNodoColoca* nodo)
{
    if (!nodo) return;
    for (int i = 0; i < EntradasNodo; ++i) {
        if (nodo[i].Sesion >= 0 && nodo[i].PosicionElegida != -1) {
            QuitaAnillo(esc, nodo[i].Sesion);
            Refresca();
        }
        if (nodo[i].Hijo) QuitaArbol(esc, nodo[i].Hijo);
    }
}

void RestauraArbol(TEscuela& esc, TNodoColoca* nodo)
{
    if (!nodo) return;
    for (int i = 0; i < EntradasNodo; ++i) {
        // Entries that had no earlier cell are left out. For the others, the choice comes back
        // first, then the ring is placed, and last the mark is cleared so that the ring can be
        // displaced again.
        if (nodo[i].Sesion >= 0 && nodo[i].PosicionPrevia != -1) {
            RecuperaEleccion(esc, nodo[i].Sesion);
            ColocaAnillo(esc, nodo[i].Sesion, nodo[i].PosicionPrevia);
            DesmarcaEnArbol(esc, nodo[i].Sesion);
            Refresca();
        }
        if (nodo[i].Hijo) RestauraArbol(esc, nodo[i].Hijo);
    }
}

void DeshaceArbol(TEscuela& esc, TNodoColoca* nodo)
{
    // Everything the branch placed goes out before anything it displaced comes
    // back, so the restoring never meets the branch's own placements.
    QuitaArbol(esc, nodo);
    RestauraArbol(esc, nodo);
}

// The day plays no part in the answer. With 6 hours a day (12 cells) and a step of 2, a ring
// member with NumPiezas 2 and Desplazamiento 1 needs 6 cells, so it fits from cell 6 but not from
// cell 7. A session without a ring is measured by its Duracion alone.
int CabeEnDia(TEscuela& esc, int sesion, int /*dia*/, int celda)
{
    if (!SesionValida(sesion)) return 0;
    const TSesion& m = esc.Sesiones[sesion];
    const int u = Paso(esc);
    if (m.IdAnillo == VACIO) return m.Duracion + celda <= 2 * esc.NumHoras ? 1 : 0;
    return (m.NumPiezas + m.Desplazamiento) * u + celda <= 2 * esc.NumHoras ? 1 : 0;
}

int DiaMenosCargado(TEscuela& esc, const TSesion* s)
{
    // The draw keeps the generator's sequence as a full run uses it; ties go
    // to the lowest day.
    (void)Azar(esc.NumDias);
    if (!s) return 0;
    int prof = VACIO;
    // The first of the three references below INDETERMINADO decides whose week is counted. Without
    // a usable teacher the answer is day 0.
    if (s->IdProfR < INDETERMINADO)
        prof = s->IdProfR;
    else if (s->IdProf < INDETERMINADO)
        prof = s->IdProf;
    else if (s->IdProfElegido < INDETERMINADO)
        prof = s->IdProfElegido;
    if (prof < 0 || prof >= MaxProfes || !esc.Profes[prof].Ocupacion) return 0;
    const int32_t* ocup = esc.Profes[prof].Ocupacion;
    const int celdasDia = 2 * esc.NumHoras;
    // Starting from a full day means that a day with every cell taken is never picked. Counts of
    // 4, 2 and 2 give day 1, and if all days are full the result is 0.
    int menor = celdasDia;
    int dia = 0;
    for (int d = 0; d < esc.NumDias; ++d) {
        int n = 0;
        for (int h = 0; h < celdasDia; ++h)
            if (ocup[d * celdasDia + h] >= 0) ++n;
        if (n < menor) {
            menor = n;
            dia = d;
        }
    }
    return dia;
}

void AnadeCeldaCandidata(TEscuela& esc, int sesion, int dia, int celda, char* mascara, char marca, int* lista,
                         int* cuenta)
{
    // With 6 hours a day, cell 3 of day 2 has index 2 * 12 + 3 = 27.
    const int idx = dia * 2 * esc.NumHoras + celda;
    if (idx < 0 || idx >= MaxCeldasSemana || mascara[idx] != marca) return;
    bool cabe = true;
    if (const FichaAnillo* f = FichaDeAnillo(esc, sesion))
        cabe = CabeAnilloEnDia(esc, *f, celda);
    else
        RecorreAnillo(esc, sesion, [&](int m, TSesion& ms) {
            if (cabe && MiembroReal(&ms) && !CabeEnDia(esc, m, dia, celda)) cabe = false;
        });
    if (cabe) lista[(*cuenta)++] = idx;
    // Cleared even when the ring does not fit, so a cell is considered only once. This also keeps
    // the list within MaxCeldasSemana entries.
    mascara[idx] = 0;
}

// Leaves in `lista` the cells to try, best first, and -1 in the rest. For an invalid session or a
// placeholder the whole list is -1, and Recurre then finds nothing to try.
void OrdenaCeldasCandidatas(TEscuela& esc, int sesion, int* lista)
{
    for (int i = 0; i < MaxCeldasSemana; ++i)
        lista[i] = -1;
    if (!SesionValida(sesion)) return;
    const TSesion& s = esc.Sesiones[sesion];
    if (!MiembroReal(&s)) return;

    // The grids CalculaCuadroAsig merges are as long as the week's cells.
    static_assert(sizeof(TEntidad::Cuadro) == MaxCeldasSemana);
    char mascara[MaxCeldasSemana];
    CuadroCandidatas(esc, s.Linea, mascara);

    // Called even when the rule below overrides the day, so the random sequence advances the same
    // way in both cases.
    int inicio = DiaMenosCargado(esc, &s);
    const TAuxAsig* aux = ObtenAuxAsig(esc, s.Linea);
    const int n = aux ? aux->SesionesSemana : 0;
    // A subject that can fall on every second day starts on the first day.
    if ((esc.NumDias == 3 && n == 2) || (esc.NumDias == 5 && n == 3) || (esc.NumDias == 7 && n == 4))
        inicio = 0;

    int cuenta = 0;
    const int u = Paso(esc);
    // A Duracion longer than one step is the length itself. Otherwise the pieces from this one to
    // the last count: NumPiezas 3 and Pieza 1 with a step of 1 give 2.
    const int longitud = s.Duracion > u ? s.Duracion : (s.NumPiezas - s.Pieza) * u;
    // An hour is two cells, so 2 tries whole hours only. With half hours in use, every cell is
    // tried if some sessions call for it or if the length is odd.
    int paso = 2;
    if (esc.MediasHoras) paso = esc.SesionesMitadHora ? 1 : (longitud % 2 ? 1 : 2);
    const int celdasDia = 2 * esc.NumHoras;

    auto barrido = [&](int desde) {
        // Visits every second day, wrapping round the week: 5 days from day 1 give 1, 3, 0, 2, 4.
        // Within a day the letters of the mask set the order, and a cell with any other letter is
        // not offered.
        for (int m = desde; m < 2 * esc.NumDias + desde; m += 2) {
            const int dia = m % esc.NumDias;
            for (int h = 0; h < celdasDia; h += paso)
                AnadeCeldaCandidata(esc, sesion, dia, h, mascara, 'o', lista, &cuenta);
            // The draw is rounded down to an even cell so that the round starts on a whole hour.
            // The modulo below wraps past the end of the day, so the start varies but the cells
            // covered do not.
            int r = Azar(celdasDia);
            if (r % 2) r -= 1;
            for (int k = r; k < r + celdasDia; k += paso)
                AnadeCeldaCandidata(esc, sesion, dia, k % celdasDia, mascara, '.', lista, &cuenta);
            for (int h = 0; h < celdasDia; h += paso)
                AnadeCeldaCandidata(esc, sesion, dia, h, mascara, 'a', lista, &cuenta);
            // These cells are taken from the end of the day backwards: 12 cells and a step of 2
            // give 10, 8 and so on down to 0.
            for (int h = celdasDia - u; h >= 0; h -= paso)
                AnadeCeldaCandidata(esc, sesion, dia, h, mascara, 'd', lista, &cuenta);
            for (int h = 0; h < celdasDia; h += paso)
                AnadeCeldaCandidata(esc, sesion, dia, h, mascara, 'p', lista, &cuenta);
            for (int h = 0; h < celdasDia; h += paso)
                AnadeCeldaCandidata(esc, sesion, dia, h, mascara, 'x', lista, &cuenta);
        }
    };
    barrido(inicio);
    // With an even number of days, steps of two never change parity: 4 days from day 0 give only 0
    // and 2. A second sweep is needed for the other days.
    if (esc.NumDias % 2 == 0) barrido(inicio + 1);
}

// Returns 1 when every used entry of the node has found a cell. On 0, entries placed before the
// failing one are still in the timetable, and the caller must undo them through the node. A stop
// of the run also returns 0, so each level above undoes its own branch on the way out.
int Recurre(TEscuela& esc, TNodoColoca* nodo, int8_t profundidad, int8_t pond, int8_t alter, int8_t contig,
            int8_t pref)
{
    if (!nodo) return 0;
    TRunGeneracion& run = RunEnCurso();
    if (run.EstadoGeneracion == EstadoParado && run.SesionGenerada != SesionInterrumpida)
        run.SesionGenerada = SesionInterrumpida;

    int ok[EntradasNodo];
    // Unused entries keep this 1, so they do not count as failures at the end.
    for (int& o : ok)
        o = 1;
    int lista[MaxCeldasSemana];
    int desplazados[MaxDesplazados];
    run.MemoriaNodos += MemoriaLista(esc);
    const int celdasSemana = CeldasSemana(esc);
    const bool avanzada = esc.ParamGen.Avanzada != 0;
    const bool enRaiz = profundidad == run.ProfundidadActual;

    for (int j = 0; j < EntradasNodo; ++j) {
        TNodoColoca& e = nodo[j];
        if (e.Sesion == -1) continue;
        // All the rings of a node must be placed, so after a failure there is no point in trying
        // the next one.
        if (j > 0 && ok[j - 1] == 0) {
            ok[j] = 0;
            continue;
        }
        OrdenaCeldasCandidatas(esc, e.Sesion, lista);
        // A displaced ring may not return to the cell it was taken from, where it would meet the
        // ring that displaced it.
        if (e.PosicionPrevia != -1)
            for (int q = 0; q < MaxCeldasSemana; ++q)
                if (lista[q] == e.PosicionPrevia) lista[q] = -1;

        bool colocada = false;
        for (int q = 0;;) {
            // Runs before the state is read, so a stop requested meanwhile takes effect before
            // another cell is tested.
            LatidoBusqueda();
            if (run.EstadoGeneracion != EstadoEnMarcha) break;
            if (q >= celdasSemana) break;
            const int celda = lista[q++];
            if (celda < 0) continue;

            ++run.PruebasCelda;
            // The last level takes only free cells: a cell that displaces is
            // passed over without looking for its rings in the tree.
            int r = profundidad == 0
                        ? PruebaCeldaLibre(esc, e.Sesion, celda, pond, alter, contig, pref, desplazados)
                        : PruebaCelda(esc, e.Sesion, celda, pond, alter, contig, pref, desplazados);
            if (r > 0 && profundidad == 0) continue;
            if (r >= 1 && r <= MaxDesplazadosUtiles) {
                // The search through the tree only sets the flag, so a value left by the previous
                // cell would rule this one out. Rings already in the tree may not be displaced
                // again, or the search could move the same rings in circles.
                run.EnArbol = 0;
                BuscaAnillosEnArbol(esc, run.RaizBusqueda, desplazados);
                if (run.EnArbol) r = CeldaImposible;
            }
            if (r > MaxDesplazadosUtiles) continue;
            if (avanzada && esc.NumCombinaciones >= MaxCombinacionesBusqueda) continue;

            if (r == 0) {
                e.PosicionElegida = celda;
                if (avanzada && enRaiz) {
                    // The root of the advanced search keeps trying every cell.
                    ColocaAnillo(esc, e.Sesion, celda);
                    // Recorded while the ring stands in its cell, then taken out again. `colocada`
                    // stays false, so the root of an advanced search reports 0 even when it has
                    // found combinations.
                    RegistraCombinacion(esc, nodo);
                    QuitaAnillo(esc, e.Sesion);
                    continue;
                }
                ColocaAnillo(esc, e.Sesion, celda);
                Refresca();
                MarcaEnArbol(esc, e.Sesion);
                // An earlier cell of this same entry may have failed and left 0 here.
                ok[j] = 1;
                colocada = true;
                break;
            }

            TNodoColoca* hijo = NuevoNodo();
            if (!hijo) {
                MensajeMemoria("EN RECURRE 2");
                // The state is no longer EstadoEnMarcha, so the next turn of the loop ends the
                // search for this entry.
                run.EstadoGeneracion = EstadoSaltar;
                run.SesionGenerada = SesionInterrumpida;
                run.FalloMemoriaBusqueda = true;
                continue;
            }
            e.Hijo = hijo;
            // Every ring a usable cell displaces has an entry of its own.
            static_assert(MaxDesplazadosUtiles <= EntradasNodo);
            for (int i = 0; i < EntradasNodo; ++i) {
                hijo[i] = {i < MaxDesplazados ? desplazados[i] : -1, -1, -1, nullptr, nodo};
            }
            // All displaced rings must be out before the new one goes in. Their cells and their
            // choice of teacher and room are noted here, as RestauraArbol has no other source for
            // them.
            for (int i = 0; i < EntradasNodo; ++i) {
                if (hijo[i].Sesion < 0) continue;
                hijo[i].PosicionPrevia = CeldaDeAnillo(esc, hijo[i].Sesion, QuitaAnillo(esc, hijo[i].Sesion));
                Refresca();
                GuardaEleccion(esc, hijo[i].Sesion);
            }
            ColocaAnillo(esc, e.Sesion, celda);
            Refresca();
            MarcaEnArbol(esc, e.Sesion);
            e.PosicionElegida = celda;
            // At depth 0 displacing cells are passed over, and that is what bounds the recursion.
            int res = Recurre(esc, hijo, static_cast<int8_t>(profundidad - 1), pond, alter, contig, pref);
            // The complete branch is recorded while it is still placed. Treating it as a failure
            // then makes the code below undo it and go on to the next cell.
            if (avanzada && enRaiz && res == 1) {
                RegistraCombinacion(esc, nodo);
                res = 0;
            }
            if (res == 1) {
                ok[j] = 1;
                colocada = true;
                break;
            }
            ok[j] = 0;
            // The ring goes out first to free the cells for those it displaced. The child may
            // already hold placed entries with branches of their own, which DeshaceArbol removes
            // before the nodes are freed. Clearing Hijo keeps later tree searches from following a
            // freed node.
            QuitaAnillo(esc, e.Sesion);
            DesmarcaEnArbol(esc, e.Sesion);
            Refresca();
            DeshaceArbol(esc, hijo);
            LiberaArbol(hijo);
            e.Hijo = nullptr;
            e.PosicionElegida = -1;
        }
        if (!colocada) ok[j] = 0;
    }

    run.MemoriaNodos -= MemoriaLista(esc);
    for (int o : ok)
        if (!o) return 0;
    return 1;
}

} // namespace modelo
