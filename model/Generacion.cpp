#include "model/Generacion.h"

#include "model/Arbol.h"
#include "model/Busqueda.h"
#include "model/CachesBusqueda.h"
#include "model/Claves.h"
#include "model/Colocacion.h"
#include "model/Condiciones.h"
#include "model/Escuela.h"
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

#include <cstring>

// ---- the interface's defaults ----

int InterfazGeneracion::LimiteSesionSegundos()
{
    return Escuela().ParamGen.MinutosSesion > 0 ? Escuela().ParamGen.MinutosSesion * 60 : 0;
}

void InterfazGeneracion::MuestraDialogo()
{
    EjecutaSinDialogo();
}

// ---- helpers ----

namespace {

bool Valida(int i)
{
    return i >= 0 && i < MaxSesiones && i <= Escuela().UltimaSesion;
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
    const TSesion& ses = Escuela().Sesiones[s];
    // The ring's own first cell: the member's start less its offset in cells.
    const int origen = ses.Posicion - Paso() * (ses.Desplazamiento + ses.Pieza);
    RecorreAnillo(s, [](int, TSesion& m) {
        m.IdProfGuardado = m.IdProfElegido;
        m.IdAulaGuardada = m.IdAulaElegida;
    });
    QuitaAnillo(s);
    Interfaz().RefrescaCuadritos();
    ColocaSesion(s, origen);
    const int cabeza = BuscaCabezaAnillo(s);
    if (Escuela().Sesiones[cabeza].Posicion == -1) {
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
    for (int i = 0; i < MaxAsigDesplazadas; ++i)
        if (AsigDesplazadas[i] == linea) return true;
    return false;
}

// A placed ring that breaks no condition where it stands is left alone.
bool CumpleCondiciones(TSesion& s)
{
    const TParamGen& pg = Escuela().ParamGen;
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
    TRunGeneracion& run = RunEnCurso();
    const bool poniendo = k == Recorrido::Todas || k == Recorrido::NoColocadas || k == Recorrido::Desplazadas;
    Escuela().ParamGen.Poniendo = poniendo ? 1 : 0;
    run.EstadoGeneracion = EstadoEnMarcha;
    if (run.SesionGenerada > Escuela().UltimaSesion) run.SesionGenerada = Escuela().UltimaSesion;
    if (run.SesionGenerada >= MaxSesiones) run.SesionGenerada = MaxSesiones - 1;

    while (run.SesionGenerada >= 0) {
        while (run.SesionGenerada >= 0 && Escuela().Sesiones[run.SesionGenerada].Linea == VACIO)
            --run.SesionGenerada;
        if (run.SesionGenerada < 0) break;
        run.SesionReanudar = run.SesionGenerada;

        TSesion& s = Escuela().Sesiones[run.SesionGenerada];
        if (poniendo) {
            bool salta = s.Posicion != -1;
            if (k != Recorrido::Desplazadas && (s.Marcas & MarcaFija)) salta = true;
            if (k == Recorrido::Desplazadas && !EnDesplazadas(s.Linea)) salta = true;
            if (!salta && run.UltimaSesionTratada >= 0 && Valida(run.UltimaSesionTratada) &&
                AnillosEquivalentes(run.UltimaSesionTratada, run.SesionGenerada) == 1 &&
                Escuela().Sesiones[run.UltimaSesionTratada].Posicion == -1)
                salta = true;
            if (salta) {
                run.SesionGenerada = AnilloAnterior(run.SesionGenerada);
                continue;
            }
        } else {
            // A ring that is not placed cannot be moved.
            bool salta = s.Posicion < 0 || !LineaReal(s);
            if (!salta && k == Recorrido::Marcadas) salta = (s.Marcas & MarcaMarcada) == 0;
            if (!salta && k == Recorrido::NoCondic) salta = (s.Marcas & MarcaFija) || CumpleCondiciones(s);
            if (salta) {
                --run.SesionGenerada;
                continue;
            }
        }

        run.UltimaSesionTratada = run.SesionGenerada;
        MuestraEstadoGeneracion(run.SesionGenerada);

        if (poniendo)
            ColocaSesion(run.SesionGenerada, -1);
        else
            MueveAnillo(run.SesionGenerada);

        if (Escuela().ParamGen.Repaso != 0 && k == Recorrido::NoColocadas) {
            if (Escuela().ParamGen.Parar) {
                Escuela().ParamGen.Parar = 0;
                break;
            }
            run.SesionGenerada = AnilloAnterior(run.SesionReanudar);
            run.EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        if (run.EstadoGeneracion == EstadoParado) {
            MuestraFalloColocacion(run.UltimaSesionTratada);
            run.SesionGenerada = AnilloAnterior(run.UltimaSesionTratada);
            if (!poniendo) run.SesionReanudar = run.SesionGenerada;
            return;
        }
        if (run.EstadoGeneracion == EstadoSaltar && run.SesionGenerada > 0) {
            run.SesionGenerada = AnilloAnterior(run.SesionGenerada);
            if (!poniendo) run.SesionReanudar = run.SesionGenerada;
            run.EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        if (run.EstadoGeneracion == EstadoPararTrasCombinacion) {
            run.SesionGenerada = AnilloAnterior(run.UltimaSesionTratada);
            return;
        }
        run.SesionGenerada = AnilloAnterior(run.SesionGenerada);
    }

    switch (k) {
    case Recorrido::Todas:
        Repasa();
        Termina();
        break;
    case Recorrido::NoColocadas:
        if (Escuela().ParamGen.Repaso == 0) Termina();
        break;
    default:
        Termina();
        break;
    }
}

} // namespace

// ---- the dialog's life ----

void IniciaDialogoGeneracion()
{
    TRunGeneracion& run = RunEnCurso();
    run.EstadoGeneracion = EstadoEnMarcha;
    run.MemoriaNodos = 0;
    Escuela().ParamGen.Repaso = 0;
    run.SesionGenerada = run.SesionReanudar = Escuela().UltimaSesion;
    run.SesionEditadaGeneracion = SesionEditada;
    run.RunTerminado = 0;
    run.DialogoAbierto = 1;
    run.InicioTotal = plat::Ahora();
    run.SesionEnMarcha = false;
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void CierraDialogoGeneracion()
{
    Interfaz().LeeCondiciones();
    RunEnCurso().SesionEnMarcha = false;
    Escuela().RecalcularClaves = 1;
    RunEnCurso().DialogoAbierto = 0;
}

void CierraDialogoRun()
{
    RunEnCurso().DialogoAbierto = 0;
    Interfaz().CierraDialogo();
}

void EjecutaSinDialogo()
{
    TRunGeneracion& run = RunEnCurso();
    PulsaGenerar();
    // What the dialog's timer does after every failure, without the wait.
    // Every restart goes on below the ring that failed, so this ends.
    for (long vueltas = 0; vueltas < 4L * MaxSesiones; ++vueltas) {
        if (!run.DialogoAbierto || run.RunTerminado || Escuela().ParamGen.Parar != 0 ||
            Escuela().ParamGen.HoraFallo == 0)
            break;
        Escuela().ParamGen.HoraFallo = 0;
        run.EstadoGeneracion = EstadoParado;
        PulsaGenerar();
    }
}

TResultadoRun GeneraHorario(TEscuela& escuela, TModoGeneracion modo, InterfazGeneracion& ui)
{
    // Everything the run and its dialog reach works on this school.
    EscuelaEnUso enUso(escuela);
    TRunGeneracion run;
    run.Interfaz = &ui;
    UsaRun usa(run);
    plat::Ocupado ocupado;
    // The data stay as they are while the run goes on (its dialog is modal).
    AmbitoCachesBusqueda caches;

    ui.LeeTablas();
    ReiniciaCachesMinimoSesiones();
    SiembraAzar(SemillaDelRun());

    run.ModoGeneracion = modo;
    run.UltimaSesionTratada = -1;
    Escuela().PreguntarComprobaciones = modo == TModoGeneracion::PonerTodas ? 1 : 0;

    IniciaDialogoGeneracion();
    ui.AplicaAsistente();
    OlvidaIncidencias();
    ui.VaciaIncidencias();
    ui.MuestraDialogo();
    CierraDialogoGeneracion();
    ui.DespuesDelDialogo();
    return {run.RunTerminado, run.PruebasCelda, run.PruebasMiembro};
}

// ---- buttons and timer ----

void PulsaGenerar()
{
    TRunGeneracion& run = RunEnCurso();
    plat::Ocupado ocupado;
    Escuela().ParamGen.HoraFallo = 0;
    Escuela().ParamGen.Parar = 0;
    Interfaz().MuestraBotones(BotonesGeneracion::EnMarcha);

    run.SesionGenerada = run.SesionReanudar;
    Interfaz().RefrescaCuadritos();
    if (run.EstadoGeneracion == EstadoEnMarcha) run.SesionGenerada = Escuela().UltimaSesion;

    if (run.ModoGeneracion == TModoGeneracion::PonerTodas) {
        if (run.EstadoGeneracion == EstadoEnMarcha)
            IniciaPonerTodas();
        else
            ColocaTodas();
        return;
    }
    if (run.ModoGeneracion == TModoGeneracion::Ninguno) return;

    if (run.EstadoGeneracion == EstadoEnMarcha && ReorganizaSistema() == 0) {
        CierraDialogoRun();
        return;
    }
    switch (run.ModoGeneracion) {
    case TModoGeneracion::PonerNoColocadas:
        ColocaNoColocadas();
        break;
    case TModoGeneracion::PonerEditada:
        PoneEditada(run.SesionEditadaGeneracion);
        break;
    case TModoGeneracion::PonerDesplazadas:
        PoneDesplazadas();
        break;
    case TModoGeneracion::MoverNoCondic:
        MueveNoCondic();
        break;
    case TModoGeneracion::MoverMarcadas:
        MueveMarcadas();
        break;
    case TModoGeneracion::MoverEditada:
        MueveEditada(run.SesionEditadaGeneracion);
        break;
    case TModoGeneracion::PonerTodas:
    case TModoGeneracion::Ninguno:
        break;
    }
}

void TicTemporizador()
{
    const double espera = Escuela().ParamGen.Poniendo == 0 ? 1.0 : 10.0;
    const int limite = Interfaz().LimiteSesionSegundos();
    if (limite > 0 && RelojSesionEnMarcha() && SegundosSesion() > limite) PulsaSaltar();
    if (Escuela().ParamGen.Parar == 0 && Escuela().ParamGen.HoraFallo != 0 &&
        SegundosTotales() - Escuela().ParamGen.HoraFallo * 86400.0 > espera) {
        Escuela().ParamGen.HoraFallo = 0;
        RunEnCurso().EstadoGeneracion = EstadoParado;
        PulsaGenerar();
    }
}

// ---- walks ----

void IniciaPonerTodas()
{
    if (Escuela().SolucionModificada) {
        const plat::Respuesta r =
            Aviso(plat::TipoMensaje::Advertencia, TituloAdvertencia, "SSolucActModif",
                  "Soluci\xF3n actual han sido modificada. \xBFSalvar?", plat::Botones::SiNoCancelar);
        if (r == plat::Respuesta::Cancelar) {
            Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
            return;
        }
        if (r == plat::Respuesta::Si) Interfaz().SalvaDatos();
    }
    Escuela().ParamGen.Regenerando = 0;
    Escuela().ParamGen.Repaso = 0;
    Escuela().HaySolucion = 1;
    Interfaz().ActualizaTitulo();

    Escuela().RecalcularClaves = 1;
    BorraSolucion(1);
    if (!AsignaClaves()) {
        Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
        return;
    }
    Escuela().RecalcularClaves = 0;
    if (!Numerar()) {
        CierraDialogoRun();
        Interfaz().AbreMarcoDatos();
        return;
    }
    if (!Apila()) {
        CierraDialogoRun();
        return;
    }
    Escuela().SistemaReorganizado = 1;
    RunEnCurso().SesionGenerada = Escuela().UltimaSesion;
    ColocaTodas();
    Escuela().RecalcularClaves = 1;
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
    Escuela().ParamGen.Poniendo = 1;
    if (sesion < 0 || !Valida(sesion) || !LineaReal(Escuela().Sesiones[sesion])) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SNoSesEdit", "No hay sesi\xF3n editada");
        PulsaParar();
        return;
    }
    if (Escuela().Sesiones[sesion].Posicion != -1) {
        int otra = -1;
        for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
            if (Escuela().Sesiones[i].Linea == Escuela().Sesiones[sesion].Linea &&
                Escuela().Sesiones[i].Posicion == -1) {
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
    if (RunEnCurso().EstadoGeneracion == EstadoParado) {
        Escuela().ParamGen.Parar = 1;
        MuestraFalloColocacion(sesion);
    } else {
        Termina();
    }
}

void MueveEditada(int sesion)
{
    Escuela().ParamGen.Poniendo = 0;
    if (sesion < 0 || !Valida(sesion) || !LineaReal(Escuela().Sesiones[sesion])) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SNoSesEdit", "No hay sesi\xF3n editada");
        PulsaParar();
        return;
    }
    if (Escuela().Sesiones[sesion].Posicion < 0) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SSesEditnoColoc",
              "La sesi\xF3n editada no est\xE1 colocada");
        PulsaParar();
        return;
    }
    MuestraEstadoGeneracion(sesion);
    MueveAnillo(sesion);
    if (RunEnCurso().EstadoGeneracion == EstadoParado) {
        Escuela().ParamGen.Parar = 1;
        MuestraFalloColocacion(sesion);
    } else {
        Termina();
    }
}

void Repasa()
{
    if (CuentaSinColocar(0) > Escuela().UltimaSesion / 10) return;
    Interfaz().MuestraBotones(BotonesGeneracion::Repasando);
    RunEnCurso().SesionGenerada = Escuela().UltimaSesion;
    // The whole pass searches at depth 1 (PotenciaBusqueda).
    Escuela().ParamGen.Repaso = 1;
    ColocaNoColocadas();
    Escuela().ParamGen.Repaso = 0;
}

void Termina()
{
    Interfaz().Pitido();
    int sinColocar = 0;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        TSesion& s = Escuela().Sesiones[i];
        if (!LineaReal(s) || s.Posicion != -1) continue;
        ++sinColocar;
        if (s.IdAula == INDETERMINADO) s.IdAulaElegida = VACIO;
        if (s.IdProf == INDETERMINADO) s.IdProfElegido = VACIO;
    }
    Interfaz().MuestraContadores(0, sinColocar);
    Interfaz().MuestraTexto(TextoParaMostrar(" \\n* * *   F I N   * * * "));
    Escuela().ParamGen.HoraFallo = 0;
    Escuela().HaySolucion = 1;
    Escuela().SolucionModificada = 1;

    // The end-of-run copy is not the user's save: a freshly generated
    // timetable must still be offered for saving.
    const uint8_t datos = Escuela().DatosModificados;
    Interfaz().GuardaRespaldo();
    Escuela().SolucionModificada = 1;
    Escuela().DatosModificados = datos;

    RunEnCurso().RunTerminado = 1;
    Interfaz().MuestraBotones(BotonesGeneracion::Terminados);
}

int ReorganizaSistema()
{
    Escuela().ParamGen.Regenerando = 1;
    if (!Escuela().HaySolucion) {
        Aviso(plat::TipoMensaje::Advertencia, TituloAtencion, "SNoHaySoluc",
              "No hay soluci\xF3n en memoria.");
        return 0;
    }
    if (Escuela().NumLineasAsig < 1) {
        Aviso(plat::TipoMensaje::Error, TituloAtencion, "SNoHayAsig", "No hay asignaturas para colocar.");
        return 0;
    }
    const TModoGeneracion modo = RunEnCurso().ModoGeneracion;
    if (modo == TModoGeneracion::PonerNoColocadas || modo == TModoGeneracion::PonerTodas) {
        bool hay = false;
        for (int i = 0; i < MaxTextosLibres && !hay; ++i)
            hay = Escuela().TextosLibres[i].Posicion != -1;
        if (hay) {
            const plat::Respuesta r =
                Aviso(plat::TipoMensaje::Confirmacion, TituloAdvertencia, "SHayTextosLibres",
                      "Esta soluci\xF3n contiene textos libres. \xBF"
                      "Conservarlos?",
                      plat::Botones::SiNoCancelar);
            if (r == plat::Respuesta::Cancelar) return 0;
            if (r == plat::Respuesta::No) {
                for (int i = 0; i < MaxTextosLibres; ++i) {
                    std::memset(static_cast<void*>(&Escuela().TextosLibres[i]), 0, sizeof(TTextoLibre));
                    Escuela().TextosLibres[i].Posicion = -1;
                }
            }
        }
    }
    // A run's own rebuild does not remind of the automatic reorganisation.
    return Regenerar(false) ? 1 : 0;
}
