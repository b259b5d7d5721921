/*
 * Turns the search tree's current state into a priced entry in the list of alternatives.
 * RegistraCombinacion drives it: it empties the scratch record, has RecogeMovimientos flatten the
 * tree into it, drops overflowing or repeated lists, then copies the moves to the next slot and
 * prices them. The price is read from the school's live grids and session positions, not from the
 * moves, so the tree's moves must be in place at the time of the call. The comparison and swap
 * callbacks then let the stored entries be sorted by that price.
 */
#include "model/Combinaciones.h"

#include "model/Condiciones.h"
#include "model/Escuela.h"
#include "model/Horas.h"
#include "model/InterfazGeneracion.h"
#include "model/Modelo.h"
#include "model/NodoColoca.h"
#include "model/ParamGen.h"
#include "model/Reglas.h"
#include "platform/OrdenaShell.h"

#include <utility>

namespace modelo {

namespace {

void VaciaRegistro(TCombinacion& c)
{
    for (auto& m : c.Movimientos)
        m = {-1, -1, -1};
    c.NumMovimientos = 0;
    c.Huecos = c.NoPreferidas = c.Prohibidas = c.Macros = 0;
    c.MinimoSesiones = c.Ponderacion = c.Alternancia = c.Valor = 0;
    c.Reservado = 0;
}

// Compares move by move in list order, so the same moves gathered in another order count as
// different. Two empty lists are equal.
bool MismasJugadas(const TCombinacion& a, const TCombinacion& b)
{
    if (a.NumMovimientos != b.NumMovimientos) return false;
    for (int p = 0; p < b.NumMovimientos && p < MaxMovimientos; ++p) {
        const TMovimiento& x = a.Movimientos[p];
        const TMovimiento& y = b.Movimientos[p];
        if (x.Sesion != y.Sesion || x.Origen != y.Origen || x.Destino != y.Destino) return false;
    }
    return true;
}

// Adds to the figures already in `c`, so the record must be emptied first.
void ValoraHorario(TEscuela& esc, TCombinacion& c)
{
    for (int t = 0; t < esc.NumProfes && t < MaxProfes; ++t) {
        if (esc.Profes[t].Id == VACIO) continue;
        int huecos = 0, prohibidas = 0, noPreferidas = 0;
        CuentaHuecos(esc, esc.Profes, t, huecos, prohibidas, noPreferidas);
        // The halving is an integer division made per teacher before adding: two teachers with 3
        // each contribute 1 + 1 = 2, not 3.
        c.Huecos += static_cast<float>(huecos / 2);
        c.Prohibidas += static_cast<float>(prohibidas / 2);
        c.NoPreferidas += static_cast<float>(noPreferidas / 2);
        c.Macros +=
            static_cast<float>(CuentaMacrosIncumplidas(esc, esc.Profes[t].Ocupacion, esc.Profes[t].PREF));
    }
    if (esc.ParamGen.MinimoSesiones != 0) {
        for (int t = 0; t < esc.NumProfes && t < MaxProfes; ++t) {
            if (esc.Profes[t].Id == VACIO) continue;
            // With no session and cell -1, the test judges the teacher's week as it stands,
            // without adding a tentative session.
            if (CompruebaMinimoSesiones(esc, t, nullptr, -1, esc.ParamGen.MinimoSesiones) == 0)
                c.MinimoSesiones += 1;
        }
    }
    if (esc.PesoPonder != 0) {
        for (int s = 0; s <= esc.UltimaSesion && s < MaxSesiones; ++s) {
            TSesion& ses = esc.Sesiones[s];
            if (ses.Posicion == -1 || ses.Linea >= MaxLineasAsig) continue;
            if (CompruebaPonderacion(esc, &ses, ses.Posicion, esc.ParamGen.PondHasta) == 0)
                c.Ponderacion += 1;
        }
    }
    if (esc.PesoAlter != 0) {
        for (int s = 0; s <= esc.UltimaSesion && s < MaxSesiones; ++s) {
            TSesion& ses = esc.Sesiones[s];
            if (ses.Posicion == -1 || ses.Linea >= MaxLineasAsig) continue;
            // A result of 2 costs nothing; a result of 0 adds 2.
            c.Alternancia += static_cast<float>(2 - EvaluaAlternancia(esc, &ses, ses.Posicion, 2));
        }
    }
    // In this order, in single precision, so equal timetables sort alike.
    float v = static_cast<float>(esc.PesoHuecos) * c.Huecos;
    // Macros and MinimoSesiones have fixed weights, the other figures use the school's. With
    // PesoHuecos 2, 3 Huecos and 1 Macros alone give 6 + 100 = 106.
    v += 100.0f * c.Macros;
    v += 1000.0f * c.MinimoSesiones;
    v += static_cast<float>(esc.PesoProhib) * c.Prohibidas;
    v += static_cast<float>(esc.PesoPrefer) * c.NoPreferidas;
    v += static_cast<float>(esc.PesoPonder) * c.Ponderacion;
    v += static_cast<float>(esc.PesoAlter) * c.Alternancia;
    c.Valor = v;
}

} // namespace

void LimpiaDesplazadas(TEscuela& esc, int modo)
{
    if (modo == 1) {
        VaciaRegistro(esc.Combinaciones[CombinacionEnCurso]);
    } else {
        for (int i = 0; i <= CombinacionEnCurso; ++i)
            VaciaRegistro(esc.Combinaciones[i]);
    }
    esc.NumCombinaciones = 0;
}

// An entry's move goes in before those of its child node, giving the order that MismasJugadas
// compares.
void RecogeMovimientos(TEscuela& esc, TNodoColoca* nodo)
{
    if (!nodo) return;
    TCombinacion& lista = esc.Combinaciones[CombinacionEnCurso];
    for (int i = 0; i < EntradasNodo; ++i) {
        const TNodoColoca& e = nodo[i];
        if (e.Sesion >= 0) {
            if (lista.NumMovimientos < MaxMovimientos) {
                lista.Movimientos[lista.NumMovimientos] = {e.Sesion, e.PosicionElegida, e.PosicionPrevia};
                ++lista.NumMovimientos;
            } else {
                esc.MovimientosDesbordados = 1;
            }
        }
        // The child is followed even when the entry itself has no session or the list is already
        // full.
        if (e.Hijo) RecogeMovimientos(esc, e.Hijo);
    }
}

void RegistraCombinacion(TEscuela& esc, TNodoColoca* raiz)
{
    // LimpiaDesplazadas also zeroes the count, which would lose the combinations already recorded,
    // so it is put back afterwards.
    const int32_t guardadas = esc.NumCombinaciones;
    LimpiaDesplazadas(esc, 1);
    esc.NumCombinaciones = guardadas;
    // RecogeMovimientos only ever raises this flag, so it must be lowered before each walk.
    esc.MovimientosDesbordados = 0;
    RecogeMovimientos(esc, raiz);
    // A way with more moves than a combination holds cannot be applied again
    // faithfully: it is not recorded.
    if (esc.MovimientosDesbordados) return;

    const TCombinacion& lista = esc.Combinaciones[CombinacionEnCurso];
    for (int i = 0; i < esc.NumCombinaciones; ++i)
        if (MismasJugadas(esc.Combinaciones[i], lista)) return;

    const int n = esc.NumCombinaciones;
    // Once the list is full, later finds are dropped, even if they would be cheaper than a stored
    // one.
    if (n >= MaxCombinacionesBusqueda) return;
    TCombinacion& c = esc.Combinaciones[n];
    VaciaRegistro(c);
    for (int p = 0; p < MaxMovimientos; ++p)
        c.Movimientos[p] = lista.Movimientos[p];
    c.NumMovimientos = lista.NumMovimientos;
    ValoraHorario(esc, c);
    // Raised only once the record is complete.
    esc.NumCombinaciones = n + 1;
    Interfaz().MuestraCombinacionesEncontradas(esc.NumCombinaciones);
}

int ComparaCombinaciones(TEscuela& esc, int i, int j)
{
    // With Valor 10 at `i` and 30 at `j`, d is 20 and the result -1: `i` goes first.
    const float d = esc.Combinaciones[j].Valor - esc.Combinaciones[i].Valor;
    if (d == 0) return 0;
    return d > 0 ? -1 : 1;
}

void CambiaCombinaciones(TEscuela& esc, int i, int j)
{
    std::swap(esc.Combinaciones[i], esc.Combinaciones[j]);
}

} // namespace modelo
