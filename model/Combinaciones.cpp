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

void ValoraHorario(TCombinacion& c)
{
    for (int t = 0; t < Escuela().NumProfes && t < MaxProfes; ++t) {
        if (Escuela().Profes[t].Id == VACIO) continue;
        int huecos = 0, prohibidas = 0, noPreferidas = 0;
        CuentaHuecos(Escuela().Profes, t, huecos, prohibidas, noPreferidas);
        c.Huecos += static_cast<float>(huecos / 2);
        c.Prohibidas += static_cast<float>(prohibidas / 2);
        c.NoPreferidas += static_cast<float>(noPreferidas / 2);
        c.Macros += static_cast<float>(
            CuentaMacrosIncumplidas(Escuela().Profes[t].Ocupacion, Escuela().Profes[t].PREF));
    }
    if (Escuela().ParamGen.MinimoSesiones != 0) {
        for (int t = 0; t < Escuela().NumProfes && t < MaxProfes; ++t) {
            if (Escuela().Profes[t].Id == VACIO) continue;
            if (CompruebaMinimoSesiones(t, nullptr, -1, Escuela().ParamGen.MinimoSesiones) == 0)
                c.MinimoSesiones += 1;
        }
    }
    if (Escuela().PesoPonder != 0) {
        for (int s = 0; s <= Escuela().UltimaSesion && s < MaxSesiones; ++s) {
            TSesion& ses = Escuela().Sesiones[s];
            if (ses.Posicion == -1 || ses.Linea >= MaxLineasAsig) continue;
            if (CompruebaPonderacion(&ses, ses.Posicion, Escuela().ParamGen.PondHasta) == 0)
                c.Ponderacion += 1;
        }
    }
    if (Escuela().PesoAlter != 0) {
        for (int s = 0; s <= Escuela().UltimaSesion && s < MaxSesiones; ++s) {
            TSesion& ses = Escuela().Sesiones[s];
            if (ses.Posicion == -1 || ses.Linea >= MaxLineasAsig) continue;
            c.Alternancia += static_cast<float>(2 - EvaluaAlternancia(&ses, ses.Posicion, 2));
        }
    }
    // In this order, in single precision, so equal timetables sort alike.
    float v = static_cast<float>(Escuela().PesoHuecos) * c.Huecos;
    v += 100.0f * c.Macros;
    v += 1000.0f * c.MinimoSesiones;
    v += static_cast<float>(Escuela().PesoProhib) * c.Prohibidas;
    v += static_cast<float>(Escuela().PesoPrefer) * c.NoPreferidas;
    v += static_cast<float>(Escuela().PesoPonder) * c.Ponderacion;
    v += static_cast<float>(Escuela().PesoAlter) * c.Alternancia;
    c.Valor = v;
}

} // namespace

void LimpiaDesplazadas(int modo)
{
    if (modo == 1) {
        VaciaRegistro(Escuela().Combinaciones[CombinacionEnCurso]);
    } else {
        for (int i = 0; i <= CombinacionEnCurso; ++i)
            VaciaRegistro(Escuela().Combinaciones[i]);
    }
    Escuela().NumCombinaciones = 0;
}

void RecogeMovimientos(TNodoColoca* nodo)
{
    if (!nodo) return;
    TCombinacion& lista = Escuela().Combinaciones[CombinacionEnCurso];
    for (int i = 0; i < EntradasNodo; ++i) {
        const TNodoColoca& e = nodo[i];
        if (e.Sesion >= 0) {
            if (lista.NumMovimientos < MaxMovimientos) {
                lista.Movimientos[lista.NumMovimientos] = {e.Sesion, e.PosicionElegida, e.PosicionPrevia};
                ++lista.NumMovimientos;
            } else {
                Escuela().MovimientosDesbordados = 1;
            }
        }
        if (e.Hijo) RecogeMovimientos(e.Hijo);
    }
}

void RegistraCombinacion(TNodoColoca* raiz)
{
    const int32_t guardadas = Escuela().NumCombinaciones;
    LimpiaDesplazadas(1);
    Escuela().NumCombinaciones = guardadas;
    Escuela().MovimientosDesbordados = 0;
    RecogeMovimientos(raiz);
    // A way with more moves than a combination holds cannot be applied again
    // faithfully: it is not recorded.
    if (Escuela().MovimientosDesbordados) return;

    const TCombinacion& lista = Escuela().Combinaciones[CombinacionEnCurso];
    for (int i = 0; i < Escuela().NumCombinaciones; ++i)
        if (MismasJugadas(Escuela().Combinaciones[i], lista)) return;

    const int n = Escuela().NumCombinaciones;
    if (n >= MaxCombinacionesBusqueda) return;
    TCombinacion& c = Escuela().Combinaciones[n];
    VaciaRegistro(c);
    for (int p = 0; p < MaxMovimientos; ++p)
        c.Movimientos[p] = lista.Movimientos[p];
    c.NumMovimientos = lista.NumMovimientos;
    ValoraHorario(c);
    Escuela().NumCombinaciones = n + 1;
    Interfaz().MuestraCombinacionesEncontradas(Escuela().NumCombinaciones);
}

int ComparaCombinaciones(int i, int j)
{
    const float d = Escuela().Combinaciones[j].Valor - Escuela().Combinaciones[i].Valor;
    if (d == 0) return 0;
    return d > 0 ? -1 : 1;
}

void CambiaCombinaciones(int i, int j)
{
    std::swap(Escuela().Combinaciones[i], Escuela().Combinaciones[j]);
}
