#include "model/Busqueda.h"

#include "model/Anillos.h"
#include "model/Arbol.h"
#include "model/CachesBusqueda.h"
#include "model/Colocacion.h"
#include "model/Combinaciones.h"
#include "model/Conexiones.h"
#include "model/Generacion.h"
#include "model/Idioma.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/PruebaCelda.h"
#include "model/ServiciosDatos.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

TNodoColoca* RaizBusqueda = nullptr;
int8_t ProfundidadActual = 0;
int8_t NivelMinimoSesiones = 0;
int FallaReservaTras = -1;
bool FalloMemoriaBusqueda = false;

namespace {

bool SesionValida(int i)
{
    return i >= 0 && i < MaxSesiones;
}

// Copies a text into the buffer at a column, without its terminator.
void EscribeEn(char* buffer, int columna, const char* texto, int ancho)
{
    for (int i = 0; i < ancho && texto[i]; ++i)
        buffer[columna + i] = texto[i];
}

const char* AbrevEntidad(const TEntidad* e, int capacidad, int id)
{
    if (!e || id < 0 || id >= capacidad || id >= INDETERMINADO) return nullptr;
    return e[id].ABREV;
}

} // namespace

int AnillosEquivalentes(int a, int b)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    if (!SesionValida(a) || !SesionValida(b)) return 0;
    if (const int r = AnillosEquivalentesGuardado(a, b); r >= 0) return r;
    int x = a;
    for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
        const TSesion& sx = Sesiones[x];
        bool pareja = false;
        int y = b;
        for (int p2 = 0; p2 < MaxPasosAnillo; ++p2) {
            const TSesion& sy = Sesiones[y];
            if (sy.Linea == sx.Linea && sy.Duracion == sx.Duracion) {
                pareja = true;
                break;
            }
            y = sy.Siguiente;
            if (y == b || !SesionValida(y)) break;
        }
        if (!pareja) return 0;
        x = sx.Siguiente;
        if (x == a || !SesionValida(x)) break;
    }
    return 1;
}

int AnilloAnterior(int n)
{
    if (n < 0) return n;
    if (n >= MaxSesiones) n = MaxSesiones - 1;
    while (n > 0 && Sesiones[n].Siguiente < n)
        --n;
    return n - 1;
}

int AnilloSiguiente(int n)
{
    if (n < 0) return n;
    while (n < MaxSesiones - 1 && Sesiones[n].Siguiente == n - 1)
        ++n;
    return n + 1;
}

char* DescribeSesion(const TSesion* s, char* buffer)
{
    buffer[0] = 0;
    if (!s || s->Linea == VACIO) return buffer;
    std::memset(buffer, ' ', 40);
    for (int i = 31; i <= 35; ++i)
        buffer[i] = 0;

    if (s->IdNomAsig >= 0 && s->IdNomAsig < MaxNomAsig) EscribeEn(buffer, 0, NomAsig[s->IdNomAsig].ABREV, 4);

    const char* g = AbrevEntidad(Grupos, MaxGrupos, s->IdGrupoR);
    if (!g) g = AbrevEntidad(Grupos, MaxGrupos, s->IdGrupo);
    if (g) EscribeEn(buffer, 5, g, 4);

    const char* p = AbrevEntidad(Profes, MaxProfes, s->IdProfR);
    if (!p) p = AbrevEntidad(Profes, MaxProfes, s->IdProf);
    if (!p) p = AbrevEntidad(Profes, MaxProfes, s->IdProfElegido);
    if (p) EscribeEn(buffer, 10, p, 4);

    const char* a = AbrevEntidad(Aulas, MaxAulas, s->IdAulaR);
    if (!a) a = AbrevEntidad(Aulas, MaxAulas, s->IdAula);
    if (!a) a = AbrevEntidad(Aulas, MaxAulas, s->IdAulaElegida);
    if (a) EscribeEn(buffer, 15, a, 4);

    const int u = 2 - MediasHoras;
    const int longitud = s->Duracion > u ? s->Duracion : (s->NumPiezas - s->Pieza) * u;
    if (longitud > 0) {
        char num[32];
        std::snprintf(num, sizeof num, "%1.1f", static_cast<double>(longitud) / u);
        EscribeEn(buffer, 20, num, 5);
    }
    if (s->TIPO) buffer[25] = s->TIPO;
    const int con = s->NCONFLEX != VACIO ? s->NCONFLEX : s->NCON;
    if (con != VACIO) {
        char num[16];
        std::snprintf(num, sizeof num, "%d", static_cast<int>(con));
        EscribeEn(buffer, 28, num, 3);
    }
    return buffer;
}

namespace {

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
void DevuelveUsos(int a)
{
    RecorreAnillo(a, [](int, TSesion& m) {
        if (!MiembroReal(&m) || m.IdProf != INDETERMINADO) return;
        if (m.FilaAsigProf < 0 || m.FilaAsigProf >= MaxAsigProf) return;
        TAsigProf& fila = AsigProf[m.FilaAsigProf];
        for (int k = 0; k < 10; ++k) {
            if (fila.IdProfes[k] == VACIO) continue;
            if (fila.IdProfes[k] == m.IdProfElegido && fila.Usos[k] > 0) {
                --fila.Usos[k];
                break;
            }
        }
    });
}

bool ProfesorSinElegir(int a)
{
    bool hay = false;
    RecorreAnillo(a, [&](int, TSesion& m) {
        if (MiembroReal(&m) && m.IdProfR >= INDETERMINADO && m.IdProf == INDETERMINADO &&
            m.IdProfElegido == VACIO)
            hay = true;
    });
    return hay;
}

bool AnilloTieneLinea(int a, int linea)
{
    bool hay = false;
    RecorreAnillo(a, [&](int, TSesion& m) {
        if (MiembroReal(&m) && m.Linea == linea) hay = true;
    });
    return hay;
}

} // namespace

void LimpiaMarcasBusqueda()
{
    if (LimpiaRastroBusqueda()) return; // only what the search touched since the last time
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
        Sesiones[i].Marcas &= MarcaFija | MarcaMarcada;
    const int celdas = CeldasSemana();
    for (int r = 0; r < NumAulas && r < MaxAulas; ++r) {
        if (Aulas[r].Id == VACIO || !Aulas[r].Ocupacion) continue;
        int32_t* o = Aulas[r].Ocupacion;
        for (int c = 0; c < celdas; ++c)
            if (o[c] < 0) o[c] = -1;
    }
    RastroBusquedaLimpio();
}

TNodoColoca* AbreRaizBusqueda(int& anillo, int origen, int profundidad)
{
    LimpiaMarcasBusqueda();
    TNodoColoca* raiz = NuevoNodo();
    if (!raiz) {
        MensajeMemoria("EN COLOCA 2");
        EstadoGeneracion = EstadoParado;
        SesionGenerada = SesionInterrumpida;
        return nullptr;
    }
    RaizBusqueda = raiz;
    anillo = BuscaCabezaAnillo(anillo);
    raiz[0] = {anillo, origen, -1, nullptr, nullptr};
    ProfundidadActual = static_cast<int8_t>(profundidad);
    return raiz;
}

int ColocaBasica(int a, int b)
{
    FalloMemoriaBusqueda = false;
    const TParamGen& pg = ParamGen;
    for (int p = pg.PondDesde; p >= pg.PondHasta; --p) {
        for (int t = pg.AlterDesde; t >= pg.AlterHasta; --t) {
            for (int c = pg.ContigDesde; c >= pg.ContigHasta; --c) {
                for (int f = pg.PrefDesde; f >= pg.PrefHasta; --f) {
                    for (int m = pg.MinimoSesiones; m >= 0; --m) {
                        NivelMinimoSesiones = static_cast<int8_t>(m);
                        for (int d = 0; d < Potencia; ++d) {
                            NivelesVisibles niveles{SN(p), SN(t),         SN(c),
                                                    SN(f), SN(pg.Prohib), std::to_string(d + 1)};
                            Interfaz().MuestraNiveles(niveles);
                            TNodoColoca* raiz = AbreRaizBusqueda(a, b, d);
                            if (!raiz) return 0;
                            const int r = Recurre(raiz, static_cast<int8_t>(d), static_cast<int8_t>(p),
                                                  static_cast<int8_t>(t), static_cast<int8_t>(c),
                                                  static_cast<int8_t>(f));
                            LiberaArbol(raiz);
                            RaizBusqueda = nullptr;
                            if (FalloMemoriaBusqueda) {
                                // Out of memory is a failure of this ring, never a placement.
                                EstadoGeneracion = EstadoParado;
                                return 0;
                            }
                            if (r == 1) return 1;
                        }
                    }
                }
            }
        }
    }
    return SesionGenerada <= SesionInterrumpida ? 1 : 0;
}

int ColocaConBusqueda(int a, int b)
{
    return ParamGen.Avanzada != 0 ? ColocaAvanzada(a, b) : ColocaBasica(a, b);
}

int ColocaSesion(int a, int b)
{
    if (!SesionValida(a)) {
        EstadoGeneracion = EstadoParado;
        return 0;
    }
    ArrancaRelojSesion();
    Interfaz().RelojSesion(true);
    Interfaz().LeeCondiciones();
    int r = 1;

    RecorreAnillo(a, [](int, TSesion& m) {
        if (MiembroReal(&m)) m.IdAulaElegida = VACIO;
    });
    if (ParamGen.Poniendo == 1) {
        RecorreAnillo(a, [](int, TSesion& m) {
            if (MiembroReal(&m)) m.IdProfElegido = VACIO;
        });
    }

    if (ParamGen.Poniendo == 0) {
        r = ColocaConBusqueda(a, b);
        if (r == 0) EstadoGeneracion = EstadoParado;
        TerminaIntento();
        return r;
    }

    for (int i = 0; i < 10; ++i)
        EstadoDistribucion[i] = 0;
    for (;;) { // start
        Interfaz().MuestraBotones(BotonesGeneracion::EnMarcha);
        if (!ProfesorSinElegir(a)) {
            r = ColocaConBusqueda(a, b);
            if (r == 0) {
                if (ReordenaConexionFlexible(a) == 1) continue;
                EstadoGeneracion = EstadoParado;
            }
            TerminaIntento();
            return r;
        }

        // Undetermined teacher. A placed ring of the same shape already has
        // one: every unplaced session of its line takes the same.
        int igual = -1;
        for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
            if (Sesiones[i].Posicion >= 0 && AnillosEquivalentes(a, i) == 1) {
                igual = i;
                break;
            }
        }
        if (igual >= 0) {
            RecorreAnillo(igual, [](int mi, TSesion& m) {
                if (!MiembroReal(&m) || m.IdProf != INDETERMINADO || m.IdProfElegido >= INDETERMINADO) return;
                for (int j = 0; j <= UltimaSesion && j < MaxSesiones; ++j) {
                    if (j == mi) continue;
                    TSesion& sj = Sesiones[j];
                    if (sj.Linea == m.Linea && sj.Posicion < 0) sj.IdProfElegido = m.IdProfElegido;
                }
            });
            r = ColocaConBusqueda(a, b);
            if (r == 0) {
                if (ReordenaConexionFlexible(a) == 1) continue;
                EstadoGeneracion = EstadoParado;
            }
            TerminaIntento();
            return r;
        }

        // At most two attempts with freshly assigned teachers. The rings an
        // attempt places are remembered so a failed first attempt can take
        // them out again; the list grows as needed.
        const int cabeza = a;
        const int linea = Sesiones[a].Linea;
        bool final = false;
        bool reiniciar = false;
        std::vector<std::pair<int, int>> intento;
        for (;;) { // try
            intento.clear();
            a = cabeza;
            AsignaIndeterminados(a, 0);
            bool completo = false;
            for (;;) { // next ring
                MuestraEstadoGeneracion(a);
                r = ColocaConBusqueda(a, b);
                if (r == 0) {
                    if (!final) {
                        DevuelveUsos(a);
                        for (auto it = intento.rbegin(); it != intento.rend(); ++it)
                            if (it->first >= 0) QuitaAnillo(it->first);
                        Interfaz().RefrescaCuadritos();
                        final = true;
                        break; // try again
                    }
                    if (ReordenaConexionFlexible(a) == 1) {
                        reiniciar = true;
                        break;
                    }
                    EstadoGeneracion = EstadoParado;
                    SesionGenerada = a;
                    TerminaIntento();
                    return 0;
                }
                intento.emplace_back(a, Sesiones[a].Posicion);
                a = AnilloAnterior(a);
                bool sigue = false;
                // A ring already placed ends the attempt: placing it again
                // would leave its old cells behind in the grids.
                if (a >= 0 && Sesiones[a].Posicion < 0) {
                    if (Sesiones[a].NCONFLEX == VACIO)
                        sigue = a > 0 && AnilloTieneLinea(a, linea);
                    else
                        sigue = AnillosEquivalentes(a, cabeza) == 1;
                }
                if (!sigue) {
                    completo = true;
                    break;
                }
            }
            if (completo) {
                SesionGenerada = AnilloSiguiente(a);
                TerminaIntento();
                return 1;
            }
            if (reiniciar) break;
        }
        // The retry goes on with the ring that failed: the rings above it
        // stay placed from the final attempt.
    }
}

void MuestraFalloColocacion(int s)
{
    if (s < 0) return;
    if (ParamGen.Repaso != 0) return;
    ParamGen.HoraFallo = HoraDelFallo();
    std::string texto = ParamGen.Poniendo ? TraduceTexto("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ")
                                          : TraduceTexto("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ");
    texto += " ";
    char desc[40];
    if (SesionValida(s)) texto += DescribeSesion(&Sesiones[s], desc);
    texto += " *\n*";
    std::snprintf(TextoMensaje, sizeof TextoMensaje, "%s", texto.c_str());
    Interfaz().MuestraTexto(texto);
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

int AsignaIndeterminados(int a, int cuenta)
{
    if (!SesionValida(a) || !MiembroReal(&Sesiones[a])) return cuenta == 0 ? 1 : 0;
    const int lineaA = Sesiones[a].Linea;
    const int16_t ncon = LineasAsig[lineaA].NCON;
    const int ultima = UltimaSesion < MaxSesiones ? UltimaSesion : MaxSesiones - 1;
    auto afectada = [&](const TSesion& s) {
        if (s.Linea == VACIO) return false;
        return ncon != VACIO ? s.NCON == ncon : s.Linea == lineaA;
    };

    if (cuenta == 0) {
        for (int j = 0; j <= ultima; ++j) {
            TSesion& s = Sesiones[j];
            if (!afectada(s) || s.Posicion >= 0) continue;
            if (s.NCONFLEX != VACIO && AnillosEquivalentes(j, a) != 1) continue;
            if (s.IdAula == INDETERMINADO) s.IdAulaElegida = VACIO;
            if (s.IdProf == INDETERMINADO) s.IdProfElegido = VACIO;
        }
    }
    if (cuenta > 0) return 0;

    for (int j = 0; j <= ultima; ++j) {
        TSesion& s = Sesiones[j];
        if (!afectada(s)) continue;
        if (s.IdProf < INDETERMINADO) continue;
        if (s.IdProf == INDETERMINADO && s.IdProfElegido < INDETERMINADO) continue;
        // Every row of the subject-teacher table can supply a teacher.
        if (s.FilaAsigProf < 0 || s.FilaAsigProf >= MaxAsigProf) continue;
        TAsigProf& fila = AsigProf[s.FilaAsigProf];
        int elegido = -1;
        for (int k = 0; k < 10 && elegido < 0; ++k) {
            const int cand = fila.IdProfes[k];
            if (cand == VACIO || cand < 0 || cand >= MaxProfes) continue;
            bool libre = true;
            int m = s.Siguiente;
            for (int pasos = 0; pasos < MaxPasosAnillo && m != j && SesionValida(m); ++pasos) {
                const TSesion& sm = Sesiones[m];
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
            if (Sesiones[i].Linea == s.Linea) Sesiones[i].IdProfElegido = prof;
    }
    return 1;
}

int ReordenaConexionFlexible(int a)
{
    SuspendeCachesBusqueda sinCaches;
    if (ModoGeneracion != "PonerTodas") return 0;
    if (!SesionValida(a)) return 0;
    const int n = Sesiones[a].NCONFLEX;
    if (n == VACIO || n <= 0 || n >= MaxConexiones) return 0;
    TConexion& con = Conexiones[n];
    if (con.Reparto == 2 || !con.Celdas || con.Filas <= 0) return 0;

    // The connection's sessions: consecutive records first..first+count-1,
    // each with its own matrix cell, none a piece of a split session.
    const int ultima = UltimaSesion < MaxSesiones ? UltimaSesion : MaxSesiones - 1;
    int primera = -1, cuenta = 0;
    for (int j = 0; j <= ultima; ++j) {
        const TSesion& s = Sesiones[j];
        if (s.NCONFLEX != n) continue;
        if (s.IdAnillo != VACIO) return 0;
        if (!ObtenCeldaConexion(n, s.Fila, s.Columna) || s.Fila >= con.Filas) return 0;
        if (primera < 0) primera = j;
        ++cuenta;
    }
    if (primera < 0 || a < primera || a >= primera + cuenta) return 0;
    for (int j = primera; j < primera + cuenta; ++j)
        if (Sesiones[j].NCONFLEX != n) return 0;

    for (int j = primera; j < primera + cuenta; ++j) {
        const TSesion& s = Sesiones[j];
        TCeldaConexion* c = ObtenCeldaConexion(n, s.Fila, s.Columna);
        c->Linea = s.Linea;
        c->Duracion = static_cast<uint8_t>(s.Duracion);
        c->Pieza = s.Pieza;
        c->NumPiezas = s.NumPiezas;
        c->Desplazamiento = s.Desplazamiento;
        c->IdAnillo = s.IdAnillo;
        c->Posicion = s.Posicion;
        c->Sesion = j;
    }

    // Every arrangement is built from the records as they were, and written
    // only when it changes the ring at `a`: nothing is left half-written.
    const std::vector<TSesion> copia(Sesiones + primera, Sesiones + primera + cuenta);
    std::vector<TSesion> nuevas;
    std::vector<char> usada;
    for (int intento = 0; intento < 6 && DistribuyeConexion(n); ++intento) {
        int columnas = 0;
        for (int f = 0; f < con.Filas; ++f)
            for (int col = 0; col < con.Columnas; ++col) {
                const TCeldaConexion* c = ObtenCeldaConexion(n, f, col);
                if (c && c->Linea >= 0 && c->Linea < MaxLineasAsig && col + 1 > columnas) columnas = col + 1;
            }
        if (columnas * con.Filas != cuenta) continue;
        nuevas.clear();
        usada.assign(static_cast<size_t>(cuenta), 0);
        bool valida = true;
        for (int col = 0; col < columnas && valida; ++col) {
            for (int f = 0; f < con.Filas; ++f) {
                const TCeldaConexion* c = ObtenCeldaConexion(n, f, col);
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
            Sesiones[primera + k] = nuevas[k];
        return 1;
    }
    return 0;
}
