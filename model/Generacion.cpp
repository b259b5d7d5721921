/*
 * Runs the generation of a timetable from start to end. GeneraHorario sets up the run and hands
 * control to the interface's dialog, or to EjecutaSinDialogo; PulsaGenerar then prepares the
 * sessions and starts the walk or the single placing that the mode asks for. RecorreAnillos goes
 * from the highest session down, placing or moving a ring at a time, and reads
 * run.EstadoGeneracion after each search to go on, skip or return. A stopped walk is resumed by
 * another PulsaGenerar in state EstadoParado, which leaves out the preparation and starts from
 * SesionReanudar. Termina closes a run that has come to its end.
 */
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
#include "model/SeleccionEdicion.h"
#include "model/ServiciosSolucion.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"

#include <cstring>

namespace modelo {

// ---- a run without a dialog ----

void InterfazSinDialogo::MuestraDialogo()
{
    // Does the whole run before returning, so GeneraHorario goes on after this call just as it
    // does after a modal dialog closes.
    EjecutaSinDialogo(EscuelaDelRun());
}

// ---- helpers ----

namespace {

bool Valida(TEscuela& esc, int i)
{
    return i >= 0 && i < MaxSesiones && i <= esc.UltimaSesion;
}
plat::Respuesta Aviso(plat::TipoMensaje tipo, const std::string& titulo, const std::string& clave,
                      const std::string& defecto, plat::Botones botones = plat::Botones::Aceptar)
{
    return plat::MuestraMensaje(tipo, titulo, TraduceTexto(clave, defecto), botones);
}

// Takes the ring out, searches a new place and, when there is none, puts it
// back on the cell it held with the teacher and room it had chosen.
void MueveAnillo(TEscuela& esc, int s)
{
    const TSesion& ses = esc.Sesiones[s];
    // The ring's own first cell: the member's start less its offset in cells.
    const int origen = ses.Posicion - Paso(esc) * (ses.Desplazamiento + ses.Pieza);
    RecorreAnillo(esc, s, [](int, TSesion& m) {
        m.IdProfGuardado = m.IdProfElegido;
        m.IdAulaGuardada = m.IdAulaElegida;
    });
    QuitaAnillo(esc, s);
    Interfaz().RefrescaCuadritos();
    ColocaSesion(esc, s, origen);
    const int cabeza = BuscaCabezaAnillo(esc, s);
    if (esc.Sesiones[cabeza].Posicion == -1) {
        RecorreAnillo(esc, s, [](int, TSesion& m) {
            m.IdProfElegido = m.IdProfGuardado;
            m.IdAulaElegida = m.IdAulaGuardada;
        });
        ColocaAnillo(esc, s, origen);
        Interfaz().RefrescaCuadritos();
    }
}

bool EnDesplazadas(TEscuela& esc, int linea)
{
    const TEstadoEditor& editor = EstadoEditor(esc);
    for (int i = 0; i < MaxAsigDesplazadas; ++i)
        if (editor.AsigDesplazadas[i] == linea) return true;
    return false;
}

// A placed ring that breaks no condition where it stands is left alone.
bool CumpleCondiciones(TEscuela& esc, TSesion& s)
{
    const TParamGen& pg = esc.ParamGen;
    // An answer of 2 settles the matter and the other checks are not asked. Otherwise every check
    // below must pass; alternation has to reach its end level, AlterHasta, while weighting and
    // preferences are tested at their start levels.
    if (CompruebaPreferencias(esc, &s, s.Posicion, pg.PrefDesde) == 2) return true;
    return CompruebaPonderacion(esc, &s, s.Posicion, pg.PondDesde) != 0 &&
           EvaluaAlternancia(esc, &s, s.Posicion, static_cast<uint8_t>(pg.AlterHasta)) >= pg.AlterHasta &&
           CompruebaContiguidad(esc, &s, s.Posicion, NivelContiguidadEstricto) != 0 &&
           CompruebaPreferencias(esc, &s, s.Posicion, pg.PrefDesde) != 0 &&
           CompruebaMinimoSesiones(esc, -1, &s, s.Posicion, pg.MinimoSesiones) != 0;
}

// The first three place rings that have no cell, the last two move rings that have one.
// RecorreAnillos derives `poniendo` from this, so a new value must be sorted there too.
enum class Recorrido { Todas, NoColocadas, Desplazadas, NoCondic, Marcadas };

void RecorreAnillos(TEscuela& esc, Recorrido k)
{
    TRunGeneracion& run = RunEnCurso();
    const bool poniendo = k == Recorrido::Todas || k == Recorrido::NoColocadas || k == Recorrido::Desplazadas;
    esc.ParamGen.Poniendo = poniendo ? 1 : 0;
    run.EstadoGeneracion = EstadoEnMarcha;
    // PulsaGenerar chose the start before the rebuild, which may have left fewer sessions. A start
    // of -1 passes through and the loop is not entered.
    if (run.SesionGenerada > esc.UltimaSesion) run.SesionGenerada = esc.UltimaSesion;
    if (run.SesionGenerada >= MaxSesiones) run.SesionGenerada = MaxSesiones - 1;

    while (run.SesionGenerada >= 0) {
        while (run.SesionGenerada >= 0 && esc.Sesiones[run.SesionGenerada].Linea == VACIO)
            --run.SesionGenerada;
        if (run.SesionGenerada < 0) break;
        // Noted before the filters and the search, so that a later PulsaGenerar, or the review
        // pass below, knows which ring was in hand.
        run.SesionReanudar = run.SesionGenerada;

        TSesion& s = esc.Sesiones[run.SesionGenerada];
        if (poniendo) {
            // A placed ring is passed over in all placing walks. Fixed sessions are passed over
            // too, except in Desplazadas, which goes by the editor's list of lines alone.
            bool salta = s.Posicion != -1;
            if (k != Recorrido::Desplazadas && (s.Marcas & MarcaFija)) salta = true;
            if (k == Recorrido::Desplazadas && !EnDesplazadas(esc, s.Linea)) salta = true;
            // When the ring tried last found no cell and this one is equivalent to it, the same
            // search would be repeated for nothing. This also keeps a resumed walk from trying the
            // failed ring again.
            if (!salta && run.UltimaSesionTratada >= 0 && Valida(esc, run.UltimaSesionTratada) &&
                AnillosEquivalentes(esc, run.UltimaSesionTratada, run.SesionGenerada) == 1 &&
                esc.Sesiones[run.UltimaSesionTratada].Posicion == -1)
                salta = true;
            if (salta) {
                run.SesionGenerada = AnilloAnterior(esc, run.SesionGenerada);
                continue;
            }
        } else {
            // A ring that is not placed cannot be moved.
            bool salta = s.Posicion < 0 || !LineaReal(s);
            if (!salta && k == Recorrido::Marcadas) salta = (s.Marcas & MarcaMarcada) == 0;
            if (!salta && k == Recorrido::NoCondic)
                salta = (s.Marcas & MarcaFija) || CumpleCondiciones(esc, s);
            if (salta) {
                // Goes down by one session and not by a whole ring: the mark or the broken
                // condition may belong to another member, which has to be looked at in its turn.
                --run.SesionGenerada;
                continue;
            }
        }

        run.UltimaSesionTratada = run.SesionGenerada;
        MuestraEstadoGeneracion(esc, run.SesionGenerada);

        if (poniendo)
            ColocaSesion(esc, run.SesionGenerada, -1);
        else
            MueveAnillo(esc, run.SesionGenerada);

        // In the review pass a failure does not stop the walk: the state returns to running and
        // the next ring is taken. Parar ends the pass and is used up here, so it does not reach
        // what follows the pass.
        if (esc.ParamGen.Repaso != 0 && k == Recorrido::NoColocadas) {
            if (esc.ParamGen.Parar) {
                esc.ParamGen.Parar = 0;
                break;
            }
            run.SesionGenerada = AnilloAnterior(esc, run.SesionReanudar);
            run.EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        // Returns without Termina, so RunTerminado stays 0 and the run can be resumed.
        if (run.EstadoGeneracion == EstadoParado) {
            MuestraFalloColocacion(esc, run.UltimaSesionTratada);
            run.SesionGenerada = AnilloAnterior(esc, run.UltimaSesionTratada);
            // A moving walk must step past the failed ring itself: MueveAnillo has put it back on
            // its old cell, so the filters would choose it again at each restart. A placing walk
            // relies on the equivalence test above instead.
            if (!poniendo) run.SesionReanudar = run.SesionGenerada;
            return;
        }
        if (run.EstadoGeneracion == EstadoSaltar && run.SesionGenerada > 0) {
            run.SesionGenerada = AnilloAnterior(esc, run.SesionGenerada);
            if (!poniendo) run.SesionReanudar = run.SesionGenerada;
            run.EstadoGeneracion = EstadoEnMarcha;
            continue;
        }
        if (run.EstadoGeneracion == EstadoPararTrasCombinacion) {
            run.SesionGenerada = AnilloAnterior(esc, run.UltimaSesionTratada);
            return;
        }
        run.SesionGenerada = AnilloAnterior(esc, run.SesionGenerada);
    }

    // Reached when no rings are left or the review pass was stopped. Repasa walks with NoColocadas
    // while Repaso is 1, and that inner walk must not call Termina, since the outer Todas walk
    // calls it afterwards.
    switch (k) {
    case Recorrido::Todas:
        Repasa(esc);
        Termina(esc);
        break;
    case Recorrido::NoColocadas:
        if (esc.ParamGen.Repaso == 0) Termina(esc);
        break;
    default:
        Termina(esc);
        break;
    }
}

} // namespace

// ---- the dialog's life ----

void IniciaDialogoGeneracion(TEscuela& esc)
{
    TRunGeneracion& run = RunEnCurso();
    // This state also marks a fresh start: the first PulsaGenerar that finds it prepares the
    // sessions, whereas one that finds EstadoParado goes on with those there are.
    run.EstadoGeneracion = EstadoEnMarcha;
    run.MemoriaNodos = 0;
    esc.ParamGen.Repaso = 0;
    run.SesionGenerada = run.SesionReanudar = esc.UltimaSesion;
    run.SesionEditadaGeneracion = SeleccionActual().Lee().SesionEditada;
    run.RunTerminado = 0;
    run.DialogoAbierto = 1;
    run.InicioTotal = plat::Ahora();
    run.SesionEnMarcha = false;
    Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
}

void CierraDialogoGeneracion(TEscuela& esc)
{
    Interfaz().LeeCondiciones();
    RunEnCurso().SesionEnMarcha = false;
    esc.RecalcularClaves = 1;
    RunEnCurso().DialogoAbierto = 0;
}

void CierraDialogoRun()
{
    // Cleared here and not left to the interface, since this flag is what ends the loop of
    // EjecutaSinDialogo when a preparation fails.
    RunEnCurso().DialogoAbierto = 0;
    Interfaz().CierraDialogo();
}

void EjecutaSinDialogo(TEscuela& esc)
{
    TRunGeneracion& run = RunEnCurso();
    PulsaGenerar(esc);
    // What the dialog's timer does after every failure, without the wait.
    // Every restart goes on below the ring that failed, so this ends.
    for (long vueltas = 0; vueltas < 4L * MaxSesiones; ++vueltas) {
        // A failure time in HoraFallo is what asks for another round; without one, the walk ended
        // or was stopped for another reason. Parar is set when a single placing or moving fails,
        // so that is not repeated.
        if (!run.DialogoAbierto || run.RunTerminado || esc.ParamGen.Parar != 0 || esc.ParamGen.HoraFallo == 0)
            break;
        esc.ParamGen.HoraFallo = 0;
        // Makes PulsaGenerar resume. Left at EstadoEnMarcha, it would prepare the sessions again
        // and start from the last one.
        run.EstadoGeneracion = EstadoParado;
        PulsaGenerar(esc);
    }
}

TResultadoRun GeneraHorario(TEscuela& esc, TModoGeneracion modo, InterfazGeneracion& ui)
{
    // The walks, the preparation and the search work on `esc`, handed down;
    // the dialog's buttons and timer find it in the run.
    TRunGeneracion run;
    run.Interfaz = &ui;
    run.EscuelaRun = &esc;
    UsaRun usa(run);
    plat::Ocupado ocupado;
    // The data stay as they are while the run goes on (its dialog is modal).
    AmbitoCachesBusqueda caches(esc);

    ui.LeeTablas();
    ReiniciaCachesMinimoSesiones(esc);
    SiembraAzar(SemillaDelRun());

    run.ModoGeneracion = modo;
    run.UltimaSesionTratada = -1;
    esc.PreguntarComprobaciones = modo == TModoGeneracion::PonerTodas ? 1 : 0;

    IniciaDialogoGeneracion(esc);
    ui.AplicaAsistente();
    OlvidaIncidencias(esc);
    ui.VaciaIncidencias();
    // Returns when the dialog is over. The mode, the starting state and the emptied incidents must
    // be in place before it, and the run's results are read after it.
    ui.MuestraDialogo();
    CierraDialogoGeneracion(esc);
    ui.DespuesDelDialogo();
    return {run.RunTerminado, run.PruebasCelda, run.PruebasMiembro};
}

// ---- buttons and timer ----

void PulsaGenerar(TEscuela& esc)
{
    TRunGeneracion& run = RunEnCurso();
    plat::Ocupado ocupado;
    // Cleared before the work starts, so that the timer does not take an old failure for a new
    // one, or an old stop for an order.
    esc.ParamGen.HoraFallo = 0;
    esc.ParamGen.Parar = 0;
    Interfaz().MuestraBotones(BotonesGeneracion::EnMarcha);

    run.SesionGenerada = run.SesionReanudar;
    Interfaz().RefrescaCuadritos();
    if (run.EstadoGeneracion == EstadoEnMarcha) run.SesionGenerada = esc.UltimaSesion;

    // Handled apart because IniciaPonerTodas numbers the sessions itself and needs no rebuild. A
    // resumed run goes straight to ColocaTodas and keeps the rings already placed.
    if (run.ModoGeneracion == TModoGeneracion::PonerTodas) {
        if (run.EstadoGeneracion == EstadoEnMarcha)
            IniciaPonerTodas(esc);
        else
            ColocaTodas(esc);
        return;
    }
    if (run.ModoGeneracion == TModoGeneracion::Ninguno) return;

    // Only a fresh start rebuilds: on a resume SesionReanudar and UltimaSesionTratada are session
    // indices, and a new numbering would make them point elsewhere.
    if (run.EstadoGeneracion == EstadoEnMarcha) {
        if (ReorganizaSistema(esc) == 0) {
            CierraDialogoRun();
            return;
        }
        // The rebuild numbered the sessions afresh: the edited one is found
        // under its new index (none when it no longer exists).
        run.SesionEditadaGeneracion = SeleccionActual().Lee().SesionEditada;
    }
    switch (run.ModoGeneracion) {
    case TModoGeneracion::PonerNoColocadas:
        ColocaNoColocadas(esc);
        break;
    case TModoGeneracion::PonerEditada:
        PoneEditada(esc, run.SesionEditadaGeneracion);
        break;
    case TModoGeneracion::PonerDesplazadas:
        PoneDesplazadas(esc);
        break;
    case TModoGeneracion::MoverNoCondic:
        MueveNoCondic(esc);
        break;
    case TModoGeneracion::MoverMarcadas:
        MueveMarcadas(esc);
        break;
    case TModoGeneracion::MoverEditada:
        MueveEditada(esc, run.SesionEditadaGeneracion);
        break;
    case TModoGeneracion::PonerTodas:
    case TModoGeneracion::Ninguno:
        break;
    }
}

void TicTemporizador(TEscuela& esc)
{
    // Seconds that a failure stays on show before the restart: 1 when moving, 10 when placing.
    // HoraFallo is in days, so a failure at 0.001 is at 86.4 s, and a placing run restarts once
    // the total passes 96.4 s.
    const double espera = esc.ParamGen.Poniendo == 0 ? 1.0 : 10.0;
    const int limite = Interfaz().LimiteSesionSegundos();
    // A limit of 0 or less means none.
    if (limite > 0 && RelojSesionEnMarcha() && SegundosSesion() > limite) PulsaSaltar();
    if (esc.ParamGen.Parar == 0 && esc.ParamGen.HoraFallo != 0 &&
        SegundosTotales() - esc.ParamGen.HoraFallo * 86400.0 > espera) {
        esc.ParamGen.HoraFallo = 0;
        RunEnCurso().EstadoGeneracion = EstadoParado;
        PulsaGenerar(esc);
    }
}

// ---- walks ----

void IniciaPonerTodas(TEscuela& esc)
{
    // Asked before BorraSolucion, while the solution can still be saved; Cancelar leaves it and
    // the flags as they are.
    if (esc.SolucionModificada) {
        const plat::Respuesta r =
            Aviso(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia, "SSolucActModif",
                  "Soluci\xF3n actual han sido modificada. \xBFSalvar?", plat::Botones::SiNoCancelar);
        if (r == plat::Respuesta::Cancelar) {
            Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
            return;
        }
        if (r == plat::Respuesta::Si) Interfaz().SalvaDatos();
    }
    esc.ParamGen.Regenerando = 0;
    esc.ParamGen.Repaso = 0;
    esc.HaySolucion = 1;
    Interfaz().ActualizaTitulo();

    esc.RecalcularClaves = 1;
    BorraSolucion(esc, 1);
    // The three steps depend on their order and each may end the start. A failure here keeps the
    // dialog open with its buttons idle; the later two close it, and Numerar's also opens the data
    // frame.
    if (!AsignaClaves(esc)) {
        Interfaz().MuestraBotones(BotonesGeneracion::Inactivos);
        return;
    }
    esc.RecalcularClaves = 0;
    if (!Numerar(esc)) {
        CierraDialogoRun();
        Interfaz().AbreMarcoDatos();
        return;
    }
    if (!Apila(esc)) {
        CierraDialogoRun();
        return;
    }
    // Set once keys, numbering and Apila have all succeeded, so a start broken off above does not
    // pass for a reorganised one.
    esc.SistemaReorganizado = 1;
    RunEnCurso().SesionGenerada = esc.UltimaSesion;
    ColocaTodas(esc);
    esc.RecalcularClaves = 1;
}

void ColocaTodas(TEscuela& esc)
{
    RecorreAnillos(esc, Recorrido::Todas);
}
void ColocaNoColocadas(TEscuela& esc)
{
    RecorreAnillos(esc, Recorrido::NoColocadas);
}
void PoneDesplazadas(TEscuela& esc)
{
    RecorreAnillos(esc, Recorrido::Desplazadas);
}
void MueveNoCondic(TEscuela& esc)
{
    RecorreAnillos(esc, Recorrido::NoCondic);
}
void MueveMarcadas(TEscuela& esc)
{
    RecorreAnillos(esc, Recorrido::Marcadas);
}

void PoneEditada(TEscuela& esc, int sesion)
{
    esc.ParamGen.Poniendo = 1;
    if (sesion < 0 || !Valida(esc, sesion) || !LineaReal(esc.Sesiones[sesion])) {
        Aviso(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, "SNoSesEdit",
              "No hay sesi\xF3n editada");
        PulsaParar();
        return;
    }
    // An edited session that is already placed stands for its line: the lowest unplaced session of
    // that line is placed instead. With session 12 edited and placed, and session 9 of its line at
    // Posicion -1, session 9 is the one tried.
    if (esc.Sesiones[sesion].Posicion != -1) {
        int otra = -1;
        for (int i = 0; i <= esc.UltimaSesion && i < MaxSesiones; ++i) {
            if (esc.Sesiones[i].Linea == esc.Sesiones[sesion].Linea && esc.Sesiones[i].Posicion == -1) {
                otra = i;
                break;
            }
        }
        if (otra < 0) {
            Aviso(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, "SSesEditColoc",
                  "La sesi\xF3n editada ya est\xE1 colocada");
            PulsaParar();
            return;
        }
        sesion = otra;
    }
    MuestraEstadoGeneracion(esc, sesion);
    ColocaSesion(esc, sesion, -1);
    if (RunEnCurso().EstadoGeneracion == EstadoParado) {
        // Keeps the timer and EjecutaSinDialogo from trying again: both restart only while Parar
        // is 0.
        esc.ParamGen.Parar = 1;
        MuestraFalloColocacion(esc, sesion);
    } else {
        Termina(esc);
    }
}

void MueveEditada(TEscuela& esc, int sesion)
{
    esc.ParamGen.Poniendo = 0;
    if (sesion < 0 || !Valida(esc, sesion) || !LineaReal(esc.Sesiones[sesion])) {
        Aviso(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, "SNoSesEdit",
              "No hay sesi\xF3n editada");
        PulsaParar();
        return;
    }
    if (esc.Sesiones[sesion].Posicion < 0) {
        Aviso(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, "SSesEditnoColoc",
              "La sesi\xF3n editada no est\xE1 colocada");
        PulsaParar();
        return;
    }
    MuestraEstadoGeneracion(esc, sesion);
    MueveAnillo(esc, sesion);
    // By now a ring that found no new cell is back on its old one, so stopping here leaves the
    // timetable with it placed.
    if (RunEnCurso().EstadoGeneracion == EstadoParado) {
        esc.ParamGen.Parar = 1;
        MuestraFalloColocacion(esc, sesion);
    } else {
        Termina(esc);
    }
}

void Repasa(TEscuela& esc)
{
    // Integer division: with UltimaSesion at 95 the limit is 9, so 9 unplaced sessions get the
    // review and 10 do not. Below 10 the limit is 0.
    if (CuentaSinColocar(esc, 0) > esc.UltimaSesion / 10) return;
    Interfaz().MuestraBotones(BotonesGeneracion::Repasando);
    RunEnCurso().SesionGenerada = esc.UltimaSesion;
    // The whole pass searches at depth 1 (PotenciaBusqueda).
    esc.ParamGen.Repaso = 1;
    ColocaNoColocadas(esc);
    esc.ParamGen.Repaso = 0;
}

void Termina(TEscuela& esc)
{
    Interfaz().Pitido();
    int sinColocar = 0;
    for (int i = 0; i <= esc.UltimaSesion && i < MaxSesiones; ++i) {
        TSesion& s = esc.Sesiones[i];
        if (!LineaReal(s) || s.Posicion != -1) continue;
        ++sinColocar;
        // An unplaced session whose room or teacher is left open must not keep one picked during
        // the search; a fixed room or teacher is not touched.
        if (s.IdAula == INDETERMINADO) s.IdAulaElegida = VACIO;
        if (s.IdProf == INDETERMINADO) s.IdProfElegido = VACIO;
    }
    Interfaz().MuestraContadores(0, sinColocar);
    Interfaz().MuestraTexto(TextoParaMostrar(" \\n* * *   F I N   * * * "));
    // Otherwise the timer would see a pending failure and start the finished run again.
    esc.ParamGen.HoraFallo = 0;
    esc.HaySolucion = 1;
    esc.SolucionModificada = 1;

    // The end-of-run copy is not the user's save: a freshly generated
    // timetable must still be offered for saving.
    const uint8_t datos = esc.DatosModificados;
    Interfaz().GuardaRespaldo();
    esc.SolucionModificada = 1;
    esc.DatosModificados = datos;

    RunEnCurso().RunTerminado = 1;
    Interfaz().MuestraBotones(BotonesGeneracion::Terminados);
}

int ReorganizaSistema(TEscuela& esc)
{
    // Set before the checks, so it stays at 1 even when one of them refuses. A return of 0 makes
    // PulsaGenerar close the dialog.
    esc.ParamGen.Regenerando = 1;
    if (!esc.HaySolucion) {
        Aviso(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, "SNoHaySoluc",
              "No hay soluci\xF3n en memoria.");
        return 0;
    }
    if (esc.NumLineasAsig < 1) {
        Aviso(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, "SNoHayAsig",
              "No hay asignaturas para colocar.");
        return 0;
    }
    const TModoGeneracion modo = RunEnCurso().ModoGeneracion;
    if (modo == TModoGeneracion::PonerNoColocadas || modo == TModoGeneracion::PonerTodas) {
        bool hay = false;
        // Posicion at -1 marks an empty record, so one used record is enough to ask. Cancelar
        // gives up the run with the texts untouched.
        for (int i = 0; i < MaxTextosLibres && !hay; ++i)
            hay = esc.TextosLibres[i].Posicion != -1;
        if (hay) {
            const plat::Respuesta r =
                Aviso(plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAdvertencia, "SHayTextosLibres",
                      "Esta soluci\xF3n contiene textos libres. \xBF"
                      "Conservarlos?",
                      plat::Botones::SiNoCancelar);
            if (r == plat::Respuesta::Cancelar) return 0;
            if (r == plat::Respuesta::No) {
                for (int i = 0; i < MaxTextosLibres; ++i) {
                    std::memset(static_cast<void*>(&esc.TextosLibres[i]), 0, sizeof(TTextoLibre));
                    // Needed after the zeroing: a Posicion of 0 differs from -1 and would count as
                    // a text in use.
                    esc.TextosLibres[i].Posicion = -1;
                }
            }
        }
    }
    // A run's own rebuild does not remind of the automatic reorganisation.
    return Regenerar(esc, false) ? 1 : 0;
}

} // namespace modelo
