#include "model/Generacion.h"

#include "model/Arbol.h"
#include "model/Busqueda.h"
#include "model/CachesBusqueda.h"
#include "model/Claves.h"
#include "model/Colocacion.h"
#include "model/Condiciones.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Incidencias.h"
#include "model/InterfazGeneracion.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ParamGen.h"
#include "model/PruebaCelda.h"
#include "model/Regenerar.h"
#include "model/Reglas.h"
#include "model/ServiciosSolucion.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"

#include <chrono>
#include <cstring>
#include <random>

std::string ModoGeneracion;
int EstadoGeneracion = EstadoEnMarcha;
int SesionGenerada = 0;
int SesionReanudar = 0;
int UltimaSesionTratada = -1;
long MemoriaNodos = 0;
int SesionEditadaGeneracion = -1;
int RunTerminado = 0;
int DialogoAbierto = 0;

// ---- the interface ----

namespace {

InterfazGeneracion& InterfazNula()
{
    static InterfazGeneracion nula;
    return nula;
}
InterfazGeneracion* InterfazActual = nullptr;

} // namespace

InterfazGeneracion& Interfaz()
{
    return InterfazActual ? *InterfazActual : InterfazNula();
}

UsaInterfaz::UsaInterfaz(InterfazGeneracion& i) : anterior_(InterfazActual)
{
    InterfazActual = &i;
}
UsaInterfaz::~UsaInterfaz()
{
    InterfazActual = anterior_;
}

int InterfazGeneracion::LimiteSesionSegundos()
{
    return ParamGen.MinutosSesion > 0 ? ParamGen.MinutosSesion * 60 : 0;
}

void InterfazGeneracion::MuestraDialogo()
{
    EjecutaSinDialogo();
}

// ---- pseudo-random numbers ----

namespace {

std::mt19937& Generador()
{
    static std::mt19937 g(1);
    return g;
}
std::optional<uint32_t> SemillaFija;

} // namespace

int Azar(int n)
{
    if (n <= 0) return 0;
    return static_cast<int>(Generador()() % static_cast<uint32_t>(n));
}

void SiembraAzar(uint32_t semilla)
{
    Generador().seed(semilla);
}

void FijaSemillaGeneracion(std::optional<uint32_t> semilla)
{
    SemillaFija = semilla;
}

// ---- clocks ----

namespace {

using Instante = std::chrono::steady_clock::time_point;
Instante InicioTotal{};
Instante InicioSesion{};
bool SesionEnMarcha = false;

double Segundos(Instante desde)
{
    return std::chrono::duration<double>(plat::Ahora() - desde).count();
}

} // namespace

double SegundosTotales()
{
    return Segundos(InicioTotal);
}
double SegundosSesion()
{
    return SesionEnMarcha ? Segundos(InicioSesion) : 0.0;
}
bool RelojSesionEnMarcha()
{
    return SesionEnMarcha;
}

void ArrancaRelojSesion()
{
    InicioSesion = plat::Ahora();
    SesionEnMarcha = true;
}

void ParaRelojSesion()
{
    SesionEnMarcha = false;
}

double HoraDelFallo()
{
    // 0 means "no failure": a failure in the first instant still counts.
    const double dias = SegundosTotales() / 86400.0;
    return dias > 0 ? dias : 1e-9;
}

// ---- helpers ----

namespace {

bool Valida(int i)
{
    return i >= 0 && i < MaxSesiones && i <= UltimaSesion;
}
bool Real(const TSesion& s)
{
    return s.Linea >= 0 && s.Linea < MaxLineasAsig;
}

int CuentaSinColocar(int desde)
{
    if (const int k = SinColocarDesde(desde); k >= 0) return k; // kept during a run
    int n = 0;
    for (int i = desde < 0 ? 0 : desde; i <= UltimaSesion && i < MaxSesiones; ++i)
        if (Real(Sesiones[i]) && Sesiones[i].Posicion == -1) ++n;
    return n;
}

plat::Respuesta Aviso(plat::TipoMensaje tipo, const std::string& titulo, const std::string& clave,
                      const std::string& defecto, plat::Botones botones = plat::Botones::Aceptar)
{
    return plat::MuestraMensaje(tipo, titulo, TraduceTexto(clave, defecto), botones);
}

// Takes the ring out, searches a new place and, when there is none, puts it
// back on the cell it held with the teacher and room it had chosen.
void MueveAnillo(int s)
{
    const TSesion& ses = Sesiones[s];
    // The ring's own first cell: the member's start less its offset in cells.
    const int origen = ses.Posicion - (2 - MediasHoras) * (ses.Desplazamiento + ses.Pieza);
    RecorreAnillo(s, [](int, TSesion& m) {
        m.IdProfGuardado = m.IdProfElegido;
        m.IdAulaGuardada = m.IdAulaElegida;
    });
    QuitaAnillo(s);
    Interfaz().RefrescaCuadritos();
    ColocaSesion(s, origen);
    const int cabeza = BuscaCabezaAnillo(s);
    if (Sesiones[cabeza].Posicion == -1) {
        RecorreAnillo(s, [](int, TSesion& m) {
            m.IdProfElegido = m.IdProfGuardado;
            m.IdAulaElegida = m.IdAulaGuardada;
        });
        ColocaAnillo(s, origen);
        Interfaz().RefrescaCuadritos();
    }
}

bool EnDesplazadas(int linea)
{
    for (int i = 0; i < 200; ++i)
        if (AsigDesplazadas[i] == linea) return true;
    return false;
}

// A placed ring that breaks no condition where it stands is left alone.
bool CumpleCondiciones(TSesion& s)
{
    const TParamGen& pg = ParamGen;
    if (CompruebaPreferencias(&s, s.Posicion, pg.PrefDesde) == 2) return true;
    return CompruebaPonderacion(&s, s.Posicion, pg.PondDesde) != 0 &&
           EvaluaAlternancia(&s, s.Posicion, static_cast<uint8_t>(pg.AlterHasta)) >= pg.AlterHasta &&
           CompruebaContiguidad(&s, s.Posicion, NivelContiguidadEstricto) != 0 &&
           CompruebaPreferencias(&s, s.Posicion, pg.PrefDesde) != 0 &&
           CompruebaMinimoSesiones(-1, &s, s.Posicion, pg.MinimoSesiones) != 0;
}

enum class Recorrido { Todas, NoColocadas, Desplazadas, NoCondic, Marcadas };

void RecorreAnillos(Recorrido k)
{
    const bool poniendo = k == Recorrido::Todas || k == Recorrido::NoColocadas || k == Recorrido::Desplazadas;
    ParamGen.Poniendo = poniendo ? 1 : 0;
    EstadoGeneracion = EstadoEnMarcha;
    if (SesionGenerada > UltimaSesion) SesionGenerada = UltimaSesion;
    if (SesionGenerada >= MaxSesiones) SesionGenerada = MaxSesiones - 1;

    while (SesionGenerada >= 0) {
        while (SesionGenerada >= 0 && Sesiones[SesionGenerada].Linea == VACIO)
            --SesionGenerada;
        if (SesionGenerada < 0) break;
        SesionReanudar = SesionGenerada;

        TSesion& s = Sesiones[SesionGenerada];
        if (poniendo) {
            bool salta = s.Posicion != -1;
            if (k != Recorrido::Desplazadas && (s.Marcas & MarcaFija)) salta = true;
            if (k == Recorrido::Desplazadas && !EnDesplazadas(s.Linea)) salta = true;
            if (!salta && UltimaSesionTratada >= 0 && Valida(UltimaSesionTratada) &&
                AnillosEquivalentes(UltimaSesionTratada, SesionGenerada) == 1 &&
                Sesiones[UltimaSesionTratada].Posicion == -1)
                salta = true;
            if (salta) {
                SesionGenerada = AnilloAnterior(SesionGenerada);
                continue;
            }
        } else {
            // A ring that is not placed cannot be moved.
            bool salta = s.Posicion < 0 || !Real(s);
            if (!salta && k == Recorrido::Marcadas) salta = (s.Marcas & MarcaMarcada) == 0;
            if (!salta && k == Recorrido::NoCondic) salta = (s.Marcas & MarcaFija) || CumpleCondiciones(s);
            if (salta) {
                --SesionGenerada;
                continue;
            }
        }

        UltimaSesionTratada = SesionGenerada;
        MuestraEstadoGeneracion(SesionGenerada);

        if (poniendo)
            ColocaSesion(SesionGenerada, -1);
        else
            MueveAnillo(SesionGenerada);

        if (ParamGen.Repaso != 0 && k == Recorrido::NoColocadas) {
            if (ParamGen.Parar) {
                ParamGen.Parar = 0;
                break;
            }
            SesionGenerada = AnilloAnterior(SesionReanudar);
            EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        if (EstadoGeneracion == EstadoParado) {
            MuestraFalloColocacion(UltimaSesionTratada);
            SesionGenerada = AnilloAnterior(UltimaSesionTratada);
            if (!poniendo) SesionReanudar = SesionGenerada;
            return;
        }
        if (EstadoGeneracion == EstadoSaltar && SesionGenerada > 0) {
            SesionGenerada = AnilloAnterior(SesionGenerada);
            if (!poniendo) SesionReanudar = SesionGenerada;
            EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        if (EstadoGeneracion == EstadoPararTrasCombinacion) {
            SesionGenerada = AnilloAnterior(UltimaSesionTratada);
            return;
        }
        SesionGenerada = AnilloAnterior(SesionGenerada);
    }

    switch (k) {
    case Recorrido::Todas:
        Repasa();
        Termina();
        break;
    case Recorrido::NoColocadas:
        if (ParamGen.Repaso == 0) Termina();
        break;
    default:
        Termina();
        break;
    }
}

} // namespace

// ---- status ----

void MuestraEstadoGeneracion(int sesion)
{
    const int s = sesion == SesionInterrumpida ? 0 : sesion;
    EstadoVisible e;
    e.total = UltimaSesion;
    e.actual = s + 1;
    e.sinColocar = ModoGeneracion == "PonerTodas" ? s + CuentaSinColocar(s + 1) : CuentaSinColocar(0);
    if (ParamGen.Repaso == 1)
        e.texto = TraduceTexto("SRepasando1", "*\\n * *   R E P A S A N D O   1  * *\\n");
    else if (ParamGen.Regenerando)
        e.texto = TraduceTexto("SRegenerando", "*\\n * *   R E G E N E R A N D O   * *\\n");
    else
        e.texto = TraduceTexto("Sgenerando", "*\\n * *     G E N E R A N D O     * *\\n");
    char desc[40] = {};
    e.texto += "* ";
    if (s >= 0 && s < MaxSesiones) e.texto += DescribeSesion(&Sesiones[s], desc);
    e.texto += TextoParaMostrar("  *\\n*");
    Interfaz().MuestraCombinacionesEncontradas(0);
    Interfaz().MuestraEstado(e);
}

void LatidoBusqueda()
{
    Interfaz().Latido();
    plat::Bombea();
    if (EstadoGeneracion == EstadoEnMarcha && SesionEnMarcha) {
        const int limite = Interfaz().LimiteSesionSegundos();
        if (limite > 0 && SegundosSesion() > limite) PulsaSaltar();
    }
}

// ---- the dialog's life ----

void IniciaDialogoGeneracion()
{
    EstadoGeneracion = EstadoEnMarcha;
    MemoriaNodos = 0;
    ParamGen.Repaso = 0;
    SesionGenerada = SesionReanudar = UltimaSesion;
    SesionEditadaGeneracion = SesionEditada;
    RunTerminado = 0;
    DialogoAbierto = 1;
    InicioTotal = plat::Ahora();
    SesionEnMarcha = false;
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void CierraDialogoGeneracion()
{
    Interfaz().LeeCondiciones();
    SesionEnMarcha = false;
    RecalcularClaves = 1;
    DialogoAbierto = 0;
}

void CierraDialogoRun()
{
    DialogoAbierto = 0;
    Interfaz().CierraDialogo();
}

void EjecutaSinDialogo()
{
    PulsaGenerar();
    // What the dialog's timer does after every failure, without the wait.
    // Every restart goes on below the ring that failed, so this ends.
    for (long vueltas = 0; vueltas < 4L * MaxSesiones; ++vueltas) {
        if (!DialogoAbierto || RunTerminado || ParamGen.Parar != 0 || ParamGen.HoraFallo == 0) break;
        ParamGen.HoraFallo = 0;
        EstadoGeneracion = EstadoParado;
        PulsaGenerar();
    }
}

void GeneraHorario(const std::string& modo, InterfazGeneracion& ui)
{
    UsaInterfaz usa(ui);
    plat::Ocupado ocupado;
    // The data stay as they are while the run goes on (its dialog is modal).
    AmbitoCachesBusqueda caches;

    ui.LeeTablas();
    ReiniciaCachesMinimoSesiones();
    if (SemillaFija)
        SiembraAzar(*SemillaFija);
    else
        SiembraAzar(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));

    ModoGeneracion = modo;
    UltimaSesionTratada = -1;
    PreguntarComprobaciones = modo == "PonerTodas" ? 1 : 0;

    IniciaDialogoGeneracion();
    ui.AplicaAsistente();
    OlvidaIncidencias();
    ui.VaciaIncidencias();
    ui.MuestraDialogo();
    CierraDialogoGeneracion();
    ui.DespuesDelDialogo();
}

// ---- buttons and timer ----

void PulsaGenerar()
{
    plat::Ocupado ocupado;
    ParamGen.HoraFallo = 0;
    ParamGen.Parar = 0;
    Interfaz().MuestraBotones(BotonesGeneracion::EnMarcha);

    SesionGenerada = SesionReanudar;
    Interfaz().RefrescaCuadritos();
    if (EstadoGeneracion == EstadoEnMarcha) SesionGenerada = UltimaSesion;

    if (ModoGeneracion == "PonerTodas") {
        if (EstadoGeneracion == EstadoEnMarcha)
            IniciaPonerTodas();
        else
            ColocaTodas();
        return;
    }
    static const char* const modos[] = {"PonerNoColocadas", "PonerEditada",  "PonerDesplazadas",
                                        "MoverNoCondic",    "MoverMarcadas", "MoverEditada"};
    bool conocido = false;
    for (const char* m : modos)
        conocido = conocido || ModoGeneracion == m;
    if (!conocido) return;

    if (EstadoGeneracion == EstadoEnMarcha && ReorganizaSistema() == 0) {
        CierraDialogoRun();
        return;
    }
    if (ModoGeneracion == "PonerNoColocadas")
        ColocaNoColocadas();
    else if (ModoGeneracion == "PonerEditada")
        PoneEditada(SesionEditadaGeneracion);
    else if (ModoGeneracion == "PonerDesplazadas")
        PoneDesplazadas();
    else if (ModoGeneracion == "MoverNoCondic")
        MueveNoCondic();
    else if (ModoGeneracion == "MoverMarcadas")
        MueveMarcadas();
    else if (ModoGeneracion == "MoverEditada")
        MueveEditada(SesionEditadaGeneracion);
}

void PulsaParar()
{
    ParamGen.HoraFallo = 0;
    ParamGen.Parar = 1;
    EstadoGeneracion = EstadoParado;
    ParaRelojSesion();
    Interfaz().RelojSesion(false);
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void PulsaSaltar()
{
    EstadoGeneracion = EstadoSaltar;
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void TicTemporizador()
{
    const double espera = ParamGen.Poniendo == 0 ? 1.0 : 10.0;
    const int limite = Interfaz().LimiteSesionSegundos();
    if (limite > 0 && SesionEnMarcha && SegundosSesion() > limite) PulsaSaltar();
    if (ParamGen.Parar == 0 && ParamGen.HoraFallo != 0 &&
        SegundosTotales() - ParamGen.HoraFallo * 86400.0 > espera) {
        ParamGen.HoraFallo = 0;
        EstadoGeneracion = EstadoParado;
        PulsaGenerar();
    }
}

// ---- walks ----

void IniciaPonerTodas()
{
    if (SolucionModificada) {
        const plat::Respuesta r =
            Aviso(plat::TipoMensaje::Advertencia, TituloAdvertencia, "SSolucActModif",
                  "Soluci\xF3n actual han sido modificada. \xBFSalvar?", plat::Botones::SiNoCancelar);
        if (r == plat::Respuesta::Cancelar) {
            Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
            return;
        }
        if (r == plat::Respuesta::Si) Interfaz().SalvaDatos();
    }
    ParamGen.Regenerando = 0;
    ParamGen.Repaso = 0;
    HaySolucion = 1;
    Interfaz().ActualizaTitulo();

    RecalcularClaves = 1;
    BorraSolucion(1);
    if (!AsignaClaves()) {
        Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
        return;
    }
    RecalcularClaves = 0;
    if (!Numerar()) {
        CierraDialogoRun();
        Interfaz().AbreMarcoDatos();
        return;
    }
    if (!Apila()) {
        CierraDialogoRun();
        return;
    }
    SistemaReorganizado = 1;
    SesionGenerada = UltimaSesion;
    ColocaTodas();
    RecalcularClaves = 1;
}

void ColocaTodas()
{
    RecorreAnillos(Recorrido::Todas);
}
void ColocaNoColocadas()
{
    RecorreAnillos(Recorrido::NoColocadas);
}
void PoneDesplazadas()
{
    RecorreAnillos(Recorrido::Desplazadas);
}
void MueveNoCondic()
{
    RecorreAnillos(Recorrido::NoCondic);
}
void MueveMarcadas()
{
    RecorreAnillos(Recorrido::Marcadas);
}

void PoneEditada(int sesion)
{
    ParamGen.Poniendo = 1;
    if (sesion < 0 || !Valida(sesion) || !Real(Sesiones[sesion])) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SNoSesEdit", "No hay sesi\xF3n editada");
        PulsaParar();
        return;
    }
    if (Sesiones[sesion].Posicion != -1) {
        int otra = -1;
        for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
            if (Sesiones[i].Linea == Sesiones[sesion].Linea && Sesiones[i].Posicion == -1) {
                otra = i;
                break;
            }
        }
        if (otra < 0) {
            Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SSesEditColoc",
                  "La sesi\xF3n editada ya est\xE1 colocada");
            PulsaParar();
            return;
        }
        sesion = otra;
    }
    MuestraEstadoGeneracion(sesion);
    ColocaSesion(sesion, -1);
    if (EstadoGeneracion == EstadoParado) {
        ParamGen.Parar = 1;
        MuestraFalloColocacion(sesion);
    } else {
        Termina();
    }
}

void MueveEditada(int sesion)
{
    ParamGen.Poniendo = 0;
    if (sesion < 0 || !Valida(sesion) || !Real(Sesiones[sesion])) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SNoSesEdit", "No hay sesi\xF3n editada");
        PulsaParar();
        return;
    }
    if (Sesiones[sesion].Posicion < 0) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SSesEditnoColoc",
              "La sesi\xF3n editada no est\xE1 colocada");
        PulsaParar();
        return;
    }
    MuestraEstadoGeneracion(sesion);
    MueveAnillo(sesion);
    if (EstadoGeneracion == EstadoParado) {
        ParamGen.Parar = 1;
        MuestraFalloColocacion(sesion);
    } else {
        Termina();
    }
}

void Repasa()
{
    if (CuentaSinColocar(0) > UltimaSesion / 10) return;
    Interfaz().MuestraBotones(BotonesGeneracion::Repasando);
    SesionGenerada = UltimaSesion;
    ParamGen.Repaso = 1;
    const uint8_t potencia = Potencia;
    Potencia = 1;
    ColocaNoColocadas();
    ParamGen.Repaso = 0;
    // What the dialog's slider gives back when the conditions are next read.
    Potencia = potencia;
}

void Termina()
{
    Interfaz().Pitido();
    int sinColocar = 0;
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
        TSesion& s = Sesiones[i];
        if (!Real(s) || s.Posicion != -1) continue;
        ++sinColocar;
        if (s.IdAula == INDETERMINADO) s.IdAulaElegida = VACIO;
        if (s.IdProf == INDETERMINADO) s.IdProfElegido = VACIO;
    }
    Interfaz().MuestraContadores(0, sinColocar);
    Interfaz().MuestraTexto(TextoParaMostrar(" \\n* * *   F I N   * * * "));
    ParamGen.HoraFallo = 0;
    HaySolucion = 1;
    SolucionModificada = 1;

    // The end-of-run copy is not the user's save: a freshly generated
    // timetable must still be offered for saving.
    const uint8_t datos = DatosModificados;
    Interfaz().GuardaRespaldo();
    SolucionModificada = 1;
    DatosModificados = datos;

    RunTerminado = 1;
    Interfaz().MuestraBotones(BotonesGeneracion::Terminados);
}

int ReorganizaSistema()
{
    ParamGen.Regenerando = 1;
    if (!HaySolucion) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SNoHaySoluc",
              "No hay soluci\xF3n en memoria.");
        return 0;
    }
    if (NumLineasAsig < 1) {
        Aviso(plat::TipoMensaje::Error, TituloAtencion, "SNoHayAsig", "No hay asignaturas para colocar.");
        return 0;
    }
    if (ModoGeneracion == "PonerNoColocadas" || ModoGeneracion == "PonerTodas") {
        bool hay = false;
        for (int i = 0; i < MaxTextosLibres && !hay; ++i)
            hay = TextosLibres[i].Posicion != -1;
        if (hay) {
            const plat::Respuesta r =
                Aviso(plat::TipoMensaje::Confirmacion, TituloAdvertencia, "SHayTextosLibres",
                      "Esta soluci\xF3n contiene textos libres. \xBF"
                      "Conservarlos?",
                      plat::Botones::SiNoCancelar);
            if (r == plat::Respuesta::Cancelar) return 0;
            if (r == plat::Respuesta::No) {
                for (int i = 0; i < MaxTextosLibres; ++i) {
                    std::memset(static_cast<void*>(&TextosLibres[i]), 0, sizeof(TTextoLibre));
                    TextosLibres[i].Posicion = -1;
                }
            }
        }
    }
    const uint8_t automatica = ReorganizacionAutomatica;
    ReorganizacionAutomatica = 0;
    const int r = Regenerar();
    ReorganizacionAutomatica = automatica;
    return r ? 1 : 0;
}
