#include "model/Busqueda.h"

#include "model/Arbol.h"
#include "model/CachesBusqueda.h"
#include "model/Colocacion.h"
#include "model/Combinaciones.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/PruebaCelda.h"
#include "model/ServiciosDatos.h"
#include "platform/OrdenaShell.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace modelo {

namespace {

bool SesionValida(int i)
{
    return i >= 0 && i < MaxSesiones;
}

void TerminaIntento()
{
    ParaRelojSesion();
    Interfaz().RelojSesion(false);
}

std::string SN(int nivel)
{
    return nivel != 0 ? "S" : "N";
}

// Gives back the teacher this ring took from its subject-teacher row.
void DevuelveUsos(TEscuela& esc, int a)
{
    RecorreAnillo(esc, a, [&](int, TSesion& m) {
        if (!MiembroReal(&m) || m.IdProf != INDETERMINADO) return;
        if (m.FilaAsigProf < 0 || m.FilaAsigProf >= MaxAsigProf) return;
        TAsigProf& fila = esc.AsigProf[m.FilaAsigProf];
        for (int k = 0; k < static_cast<int>(std::size(fila.IdProfes)); ++k) {
            if (fila.IdProfes[k] == VACIO) continue;
            if (fila.IdProfes[k] == m.IdProfElegido && fila.Usos[k] > 0) {
                --fila.Usos[k];
                break;
            }
        }
    });
}

bool ProfesorSinElegir(TEscuela& esc, int a)
{
    bool hay = false;
    RecorreAnillo(esc, a, [&](int, TSesion& m) {
        if (MiembroReal(&m) && m.IdProfR >= INDETERMINADO && m.IdProf == INDETERMINADO &&
            m.IdProfElegido == VACIO)
            hay = true;
    });
    return hay;
}

bool AnilloTieneLinea(TEscuela& esc, int a, int linea)
{
    bool hay = false;
    RecorreAnillo(esc, a, [&](int, TSesion& m) {
        if (MiembroReal(&m) && m.Linea == linea) hay = true;
    });
    return hay;
}

} // namespace

int PotenciaBusqueda(TEscuela& esc)
{
    return esc.ParamGen.Repaso != 0 ? 1 : esc.Potencia;
}

int ColocaBasica(TEscuela& esc, int a, int b)
{
    TRunGeneracion& run = RunEnCurso();
    run.FalloMemoriaBusqueda = false;
    const TParamGen& pg = esc.ParamGen;
    for (int p = pg.PondDesde; p >= pg.PondHasta; --p) {
        for (int t = pg.AlterDesde; t >= pg.AlterHasta; --t) {
            for (int c = pg.ContigDesde; c >= pg.ContigHasta; --c) {
                for (int f = pg.PrefDesde; f >= pg.PrefHasta; --f) {
                    for (int m = pg.MinimoSesiones; m >= 0; --m) {
                        run.NivelMinimoSesiones = static_cast<int8_t>(m);
                        for (int d = 0; d < PotenciaBusqueda(esc); ++d) {
                            NivelesVisibles niveles{SN(p), SN(t),         SN(c),
                                                    SN(f), SN(pg.Prohib), std::to_string(d + 1)};
                            Interfaz().MuestraNiveles(niveles);
                            TNodoColoca* raiz = AbreRaizBusqueda(esc, a, b, d);
                            if (!raiz) return 0;
                            const int r = Recurre(esc, raiz, static_cast<int8_t>(d), static_cast<int8_t>(p),
                                                  static_cast<int8_t>(t), static_cast<int8_t>(c),
                                                  static_cast<int8_t>(f));
                            LiberaArbol(raiz);
                            run.RaizBusqueda = nullptr;
                            if (run.FalloMemoriaBusqueda) {
                                // Out of memory is a failure of this ring, never a placement.
                                run.EstadoGeneracion = EstadoParado;
                                return 0;
                            }
                            if (r == 1) return 1;
                        }
                    }
                }
            }
        }
    }
    return run.SesionGenerada <= SesionInterrumpida ? 1 : 0;
}

int ColocaAvanzada(TEscuela& esc, int sesion, int origen)
{
    TRunGeneracion& run = RunEnCurso();
    LimpiaDesplazadas(esc, 0);
    run.RaizBusqueda = nullptr;
    run.FalloMemoriaBusqueda = false;

    esc.ParamGen.AlterDesde = 0;
    esc.ParamGen.AlterHasta = 0;
    run.NivelMinimoSesiones = 0;
    NivelesVisibles niveles;
    Interfaz().MuestraNiveles(niveles);

    const bool flexible = sesion >= 0 && sesion < MaxSesiones && esc.Sesiones[sesion].NCONFLEX != VACIO;
    int a = sesion;
    for (int d = 0; d < PotenciaBusqueda(esc); ++d) {
        niveles.pot = std::to_string(d + 1);
        Interfaz().MuestraNiveles(niveles);
        TNodoColoca* raiz = AbreRaizBusqueda(esc, a, origen, d);
        if (!raiz) return 0;
        Recurre(esc, raiz, static_cast<int8_t>(d), 0, 0, 0, 0);
        LiberaArbol(raiz);
        run.RaizBusqueda = nullptr;
        if (run.FalloMemoriaBusqueda) {
            // Part of the ways could not be explored: the ring counts as not
            // placed rather than being placed on an incomplete comparison.
            run.EstadoGeneracion = EstadoParado;
            return 0;
        }
    }

    if (esc.NumCombinaciones == 0) {
        if (!flexible) Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
        return 0;
    }
    OrdenaShell(
        esc.NumCombinaciones, [&](int a, int b) { return ComparaCombinaciones(esc, a, b); },
        [&](int a, int b) { CambiaCombinaciones(esc, a, b); });

    if (esc.ParamGen.MostrarCambios) {
        const int e = Interfaz().EligeCombinacion();
        if (e == -2) {
            PulsaParar();
            return 0;
        }
        // Only a combination this search recorded can be applied.
        if (e < 0 || e >= esc.NumCombinaciones) return 0;
        AplicaCombinacion(esc, e);
        if (run.EstadoGeneracion == EstadoParado) run.EstadoGeneracion = EstadoPararTrasCombinacion;
    } else {
        AplicaCombinacion(esc, 0);
    }
    if (!flexible) Interfaz().MuestraBotones(BotonesGeneracion::EnMarcha);
    return 1;
}

int ColocaConBusqueda(TEscuela& esc, int a, int b)
{
    return esc.ParamGen.Avanzada != 0 ? ColocaAvanzada(esc, a, b) : ColocaBasica(esc, a, b);
}

namespace {

// Chosen rooms (and, when placing, chosen teachers) are chosen afresh on
// every attempt at a ring.
void OlvidaElecciones(TEscuela& esc, int a)
{
    RecorreAnillo(esc, a, [](int, TSesion& m) {
        if (MiembroReal(&m)) m.IdAulaElegida = VACIO;
    });
    if (esc.ParamGen.Poniendo == 1) {
        RecorreAnillo(esc, a, [](int, TSesion& m) {
            if (MiembroReal(&m)) m.IdProfElegido = VACIO;
        });
    }
}

// A placed ring of the same shape as `a` already has its undetermined
// teachers chosen: every unplaced session of their lines takes the same.
// False when there is none.
bool CopiaElegidosDeAnilloIgual(TEscuela& esc, int a)
{
    int igual = -1;
    for (int i = 0; i <= esc.UltimaSesion && i < MaxSesiones; ++i) {
        if (esc.Sesiones[i].Posicion >= 0 && AnillosEquivalentes(esc, a, i) == 1) {
            igual = i;
            break;
        }
    }
    if (igual < 0) return false;
    RecorreAnillo(esc, igual, [&](int mi, TSesion& m) {
        if (!MiembroReal(&m) || m.IdProf != INDETERMINADO || m.IdProfElegido >= INDETERMINADO) return;
        for (int j = 0; j <= esc.UltimaSesion && j < MaxSesiones; ++j) {
            if (j == mi) continue;
            TSesion& sj = esc.Sesiones[j];
            if (sj.Linea == m.Linea && sj.Posicion < 0) sj.IdProfElegido = m.IdProfElegido;
        }
    });
    return true;
}

// How a placement of `a` ended: settled (placed, or stopped), or a flexible
// connection re-arranged so that the ring is tried again from the start.
enum class Final { Resuelto, OtraVez };

// The search for `a`; a failure re-arranges a flexible connection when it
// can, else stops the run.
Final ColocaOReordena(TEscuela& esc, int a, int b, int& r)
{
    r = ColocaConBusqueda(esc, a, b);
    if (r != 0) return Final::Resuelto;
    if (ReordenaConexionFlexible(esc, a) == 1) return Final::OtraVez;
    RunEnCurso().EstadoGeneracion = EstadoParado;
    return Final::Resuelto;
}

// A ring after `a` in the list that goes on the attempt at `cabeza`: unplaced
// (placing a placed ring again would leave its old cells behind in the
// grids), of the same line, or of the same shape in a flexible connection.
bool SigueElIntento(TEscuela& esc, int a, int cabeza, int linea)
{
    if (a < 0 || esc.Sesiones[a].Posicion >= 0) return false;
    if (esc.Sesiones[a].NCONFLEX == VACIO) return a > 0 && AnilloTieneLinea(esc, a, linea);
    return AnillosEquivalentes(esc, a, cabeza) == 1;
}

// One attempt with freshly assigned teachers: the rings from `cabeza` down
// the list while they go on the attempt. The rings it places are noted in
// `intento` so that a failed first attempt can take them out again; `a` ends
// at the ring that failed, or at the one after the last placed. False when
// a ring fails.
bool IntentaConAsignados(TEscuela& esc, int& a, int b, int cabeza, int linea,
                         std::vector<std::pair<int, int>>& intento)
{
    intento.clear();
    a = cabeza;
    AsignaIndeterminados(esc, a, 0);
    for (;;) {
        MuestraEstadoGeneracion(esc, a);
        if (ColocaConBusqueda(esc, a, b) == 0) return false;
        intento.emplace_back(a, esc.Sesiones[a].Posicion);
        a = AnilloAnterior(esc, a);
        if (!SigueElIntento(esc, a, cabeza, linea)) return true;
    }
}

// Undetermined teachers and no ring to copy them from: at most two attempts
// with freshly assigned teachers. After a failed first one its teachers go
// back and its rings come out. When a flexible connection is re-arranged the
// placement starts again with the ring that failed (`a`): the rings above it
// stay placed from the final attempt.
Final ColocaConAsignados(TEscuela& esc, int& a, int b, int& r)
{
    const int cabeza = a;
    const int linea = esc.Sesiones[a].Linea;
    std::vector<std::pair<int, int>> intento;
    if (!IntentaConAsignados(esc, a, b, cabeza, linea, intento)) {
        DevuelveUsos(esc, a);
        for (auto it = intento.rbegin(); it != intento.rend(); ++it)
            if (it->first >= 0) QuitaAnillo(esc, it->first);
        Interfaz().RefrescaCuadritos();
        if (!IntentaConAsignados(esc, a, b, cabeza, linea, intento)) {
            r = 0;
            if (ReordenaConexionFlexible(esc, a) == 1) return Final::OtraVez;
            RunEnCurso().EstadoGeneracion = EstadoParado;
            RunEnCurso().SesionGenerada = a;
            return Final::Resuelto;
        }
    }
    r = 1;
    RunEnCurso().SesionGenerada = AnilloSiguiente(esc, a);
    return Final::Resuelto;
}

} // namespace

int ColocaSesion(TEscuela& esc, int a, int b)
{
    if (!SesionValida(a)) {
        RunEnCurso().EstadoGeneracion = EstadoParado;
        return 0;
    }
    ArrancaRelojSesion();
    Interfaz().RelojSesion(true);
    Interfaz().LeeCondiciones();
    OlvidaElecciones(esc, a);

    int r = 1;
    if (esc.ParamGen.Poniendo == 0) {
        r = ColocaConBusqueda(esc, a, b);
        if (r == 0) RunEnCurso().EstadoGeneracion = EstadoParado;
        TerminaIntento();
        return r;
    }

    for (int& e : esc.EstadoDistribucion)
        e = 0;
    for (;;) {
        Interfaz().MuestraBotones(BotonesGeneracion::EnMarcha);
        const Final fin = !ProfesorSinElegir(esc, a) || CopiaElegidosDeAnilloIgual(esc, a)
                              ? ColocaOReordena(esc, a, b, r)
                              : ColocaConAsignados(esc, a, b, r);
        if (fin == Final::Resuelto) break;
    }
    TerminaIntento();
    return r;
}

void MuestraEstadoGeneracion(TEscuela& esc, int sesion)
{
    const int s = sesion == SesionInterrumpida ? 0 : sesion;
    EstadoVisible e;
    // The number of sessions (not the last index) and the sessions really
    // unplaced now, in every mode: counting the sessions below the current
    // one as unplaced holds only on the first walk of a full run, and not
    // for the current one itself, nor after a failure, nor in the review pass.
    e.total = esc.UltimaSesion + 1;
    e.actual = s + 1;
    e.sinColocar = CuentaSinColocar(esc, 0);
    if (esc.ParamGen.Repaso == 1)
        e.texto = TraduceTexto("SRepasando1", "*\\n * *   R E P A S A N D O   1  * *\\n");
    else if (esc.ParamGen.Regenerando)
        e.texto = TraduceTexto("SRegenerando", "*\\n * *   R E G E N E R A N D O   * *\\n");
    else
        e.texto = TraduceTexto("Sgenerando", "*\\n * *     G E N E R A N D O     * *\\n");
    char desc[40] = {};
    e.texto += "* ";
    if (s >= 0 && s < MaxSesiones) e.texto += DescribeSesion(esc, &esc.Sesiones[s], desc);
    e.texto += TextoParaMostrar("  *\\n*");
    Interfaz().MuestraCombinacionesEncontradas(0);
    Interfaz().MuestraEstado(e);
}

void MuestraFalloColocacion(TEscuela& esc, int s)
{
    if (s < 0) return;
    if (esc.ParamGen.Repaso != 0) return;
    esc.ParamGen.HoraFallo = HoraDelFallo();
    std::string texto = esc.ParamGen.Poniendo ? TraduceTexto("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ")
                                              : TraduceTexto("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ");
    texto += " ";
    char desc[40];
    if (SesionValida(s)) texto += DescribeSesion(esc, &esc.Sesiones[s], desc);
    texto += " *\n*";
    std::snprintf(IdiomaActual().TextoMensaje, sizeof IdiomaActual().TextoMensaje, "%s", texto.c_str());
    Interfaz().MuestraTexto(texto);
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

int AsignaIndeterminados(TEscuela& esc, int a, int cuenta)
{
    if (!SesionValida(a) || !MiembroReal(&esc.Sesiones[a])) return cuenta == 0 ? 1 : 0;
    const int lineaA = esc.Sesiones[a].Linea;
    const int16_t ncon = esc.LineasAsig[lineaA].NCON;
    const int ultima = esc.UltimaSesion < MaxSesiones ? esc.UltimaSesion : MaxSesiones - 1;
    auto afectada = [&](const TSesion& s) {
        if (s.Linea == VACIO) return false;
        return ncon != VACIO ? s.NCON == ncon : s.Linea == lineaA;
    };

    if (cuenta == 0) {
        for (int j = 0; j <= ultima; ++j) {
            TSesion& s = esc.Sesiones[j];
            if (!afectada(s) || s.Posicion >= 0) continue;
            if (s.NCONFLEX != VACIO && AnillosEquivalentes(esc, j, a) != 1) continue;
            if (s.IdAula == INDETERMINADO) s.IdAulaElegida = VACIO;
            if (s.IdProf == INDETERMINADO) s.IdProfElegido = VACIO;
        }
    }
    if (cuenta > 0) return 0;

    for (int j = 0; j <= ultima; ++j) {
        TSesion& s = esc.Sesiones[j];
        if (!afectada(s)) continue;
        if (s.IdProf < INDETERMINADO) continue;
        if (s.IdProf == INDETERMINADO && s.IdProfElegido < INDETERMINADO) continue;
        // Every row of the subject-teacher table can supply a teacher.
        if (s.FilaAsigProf < 0 || s.FilaAsigProf >= MaxAsigProf) continue;
        TAsigProf& fila = esc.AsigProf[s.FilaAsigProf];
        int elegido = -1;
        for (int k = 0; k < static_cast<int>(std::size(fila.IdProfes)) && elegido < 0; ++k) {
            const int cand = fila.IdProfes[k];
            if (cand == VACIO || cand < 0 || cand >= MaxProfes) continue;
            bool libre = true;
            int m = s.Siguiente;
            for (int pasos = 0; pasos < MaxPasosAnillo && m != j && SesionValida(m); ++pasos) {
                const TSesion& sm = esc.Sesiones[m];
                if (sm.IdAula < INDETERMINADO && sm.IdAula == s.IdAula) break;
                if ((sm.IdProf < INDETERMINADO && sm.IdProf == cand) ||
                    (sm.IdProfR < INDETERMINADO && sm.IdProfR == cand) ||
                    (sm.IdProfElegido < INDETERMINADO && sm.IdProfElegido == cand)) {
                    libre = false;
                    break;
                }
                m = sm.Siguiente;
            }
            if (libre && fila.Usos[k] < fila.NGR[k]) elegido = k;
        }
        if (elegido < 0) continue;
        const int prof = fila.IdProfes[elegido];
        s.IdProfElegido = prof;
        ++fila.Usos[elegido];
        for (int i = 0; i <= ultima; ++i)
            if (esc.Sesiones[i].Linea == s.Linea) esc.Sesiones[i].IdProfElegido = prof;
    }
    return 1;
}

int ReordenaConexionFlexible(TEscuela& esc, int a)
{
    SuspendeCachesBusqueda sinCaches(esc);
    if (RunEnCurso().ModoGeneracion != TModoGeneracion::PonerTodas) return 0;
    if (!SesionValida(a)) return 0;
    const int n = esc.Sesiones[a].NCONFLEX;
    if (n == VACIO || n <= 0 || n >= MaxConexiones) return 0;
    TConexion& con = esc.Conexiones[n];
    if (con.Reparto == 2 || !con.Celdas || con.Filas <= 0) return 0;

    // The connection's sessions: consecutive records first..first+count-1,
    // each with its own matrix cell, none a piece of a split session.
    const int ultima = esc.UltimaSesion < MaxSesiones ? esc.UltimaSesion : MaxSesiones - 1;
    int primera = -1, cuenta = 0;
    for (int j = 0; j <= ultima; ++j) {
        const TSesion& s = esc.Sesiones[j];
        if (s.NCONFLEX != n) continue;
        if (s.IdAnillo != VACIO) return 0;
        if (!ObtenCeldaConexion(esc, n, s.Fila, s.Columna) || s.Fila >= con.Filas) return 0;
        if (primera < 0) primera = j;
        ++cuenta;
    }
    if (primera < 0 || a < primera || a >= primera + cuenta) return 0;
    for (int j = primera; j < primera + cuenta; ++j)
        if (esc.Sesiones[j].NCONFLEX != n) return 0;

    for (int j = primera; j < primera + cuenta; ++j) {
        const TSesion& s = esc.Sesiones[j];
        CeldaDeSesion(*ObtenCeldaConexion(esc, n, s.Fila, s.Columna), s, j);
    }

    // Every arrangement is built from the records as they were, and written
    // only when it changes the ring at `a`: nothing is left half-written.
    const std::vector<TSesion> copia(esc.Sesiones + primera, esc.Sesiones + primera + cuenta);
    std::vector<TSesion> nuevas;
    std::vector<char> usada;
    for (int intento = 0; intento < 6 && DistribuyeConexion(esc, n); ++intento) {
        int columnas = 0;
        for (int f = 0; f < con.Filas; ++f)
            for (int col = 0; col < con.Columnas; ++col) {
                const TCeldaConexion* c = ObtenCeldaConexion(esc, n, f, col);
                if (c && c->Linea >= 0 && c->Linea < MaxLineasAsig && col + 1 > columnas) columnas = col + 1;
            }
        if (columnas * con.Filas != cuenta) continue;
        nuevas.clear();
        usada.assign(static_cast<size_t>(cuenta), 0);
        bool valida = true;
        for (int col = 0; col < columnas && valida; ++col) {
            for (int f = 0; f < con.Filas; ++f) {
                const TCeldaConexion* c = ObtenCeldaConexion(esc, n, f, col);
                const int origen = c ? c->Sesion : -1;
                const int idx = primera + static_cast<int>(nuevas.size());
                if (origen < primera || origen >= primera + cuenta || usada[origen - primera]) {
                    valida = false;
                    break;
                }
                usada[origen - primera] = 1;
                TSesion r = copia[origen - primera];
                // A placed record keeps its index: the grids hold it.
                if (r.Posicion >= 0 && origen != idx) {
                    valida = false;
                    break;
                }
                r.Fila = static_cast<uint8_t>(f);
                r.Columna = static_cast<uint8_t>(col);
                r.Siguiente = f == 0 ? idx + con.Filas - 1 : idx - 1;
                nuevas.push_back(r);
            }
        }
        if (!valida || static_cast<int>(nuevas.size()) != cuenta) continue;
        bool cambia = false;
        for (int k = 0; k < con.Filas; ++k) {
            const int idx = a - k;
            if (idx < primera) break;
            const TSesion& x = nuevas[idx - primera];
            const TSesion& y = copia[idx - primera];
            if (x.Linea != y.Linea || x.Pieza != y.Pieza) {
                cambia = true;
                break;
            }
        }
        if (!cambia) continue;
        for (int k = 0; k < cuenta; ++k)
            esc.Sesiones[primera + k] = nuevas[k];
        return 1;
    }
    return 0;
}

} // namespace modelo
