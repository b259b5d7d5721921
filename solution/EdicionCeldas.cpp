/*
 * Turns a clicked grid cell into a day, a half-hour slot and an entity, and carries out the
 * editing commands on it: drag, copy, cut, paste, rotation, day or hour swap, teacher swap and the
 * hours summary. Commands work on the shared school model and leave what they pick up in the
 * editor and selection state, so a later paste or drop depends on what an earlier copy or press
 * stored. The rotation and the swaps follow one path: save marks, choices and uses, take the rings
 * off, analyse them at their destinations, show the report if needed, then keep the new places or
 * put the old ones back. Results are modal codes, with 0 meaning that nothing was attempted.
 */
#include "solution/EdicionCeldas.h"

#include "model/Anillos.h"
#include "model/BuscaSesion.h"
#include "model/Colocacion.h"
#include "model/Combinaciones.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/InformeColocacion.h"
#include "model/PruebaCeldaManual.h"
#include "model/ResultadoModal.h"
#include "model/ServiciosSolucion.h"
#include "model/Texto.h"
#include "model/TextoItem.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "solution/InfoSesion.h"
#include "solution/Seleccion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

using namespace modelo;

namespace solucion {

// Filled by TArrastre::Pulsa and read by SueltaArrastre, so a drop has to follow a press that was
// accepted.
TOrigenArrastre OrigenArrastre;

namespace {

// What a command may change besides the grids, taken before it analyses: the
// marks, the chosen teachers and rooms of every session and the teachers'
// uses. Given back when nothing is done.
class EstadoPrevio
{
  public:
    // Takes the snapshot on construction, so an instance must be created before the first change
    // it is expected to undo.
    EstadoPrevio()
    {
        // With no session array the count is 0 and nothing is saved. UltimaSesion is an index,
        // hence the + 1: a last index of 9 saves 10 sessions, and -1 saves none.
        const int n = Escuela().Sesiones ? std::min(Escuela().UltimaSesion + 1, MaxSesiones) : 0;
        for (int i = 0; i < n; ++i)
            sesiones_.push_back({Escuela().Sesiones[i].Marcas, Escuela().Sesiones[i].IdProfElegido,
                                 Escuela().Sesiones[i].IdAulaElegida});
    }
    // For a change that stands: the new room choices and marks remain and just the uses return to
    // their saved values.
    void RestauraUsos() const { usos_.Restaura(); }
    // For a change that is undone. Sessions are matched by index, so the session array must not be
    // reordered or shortened between the snapshot and this call.
    void RestauraTodo() const
    {
        for (size_t i = 0; i < sesiones_.size(); ++i) {
            TSesion& s = Escuela().Sesiones[i];
            s.Marcas = sesiones_[i].marcas;
            s.IdProfElegido = sesiones_[i].prof;
            s.IdAulaElegida = sesiones_[i].aula;
        }
        RestauraUsos();
    }

  private:
    struct Sesion
    {
        uint8_t marcas;
        int32_t prof, aula;
    };
    std::vector<Sesion> sesiones_;
    UsosGuardados usos_;
};

void QuitaMarcaBusqueda()
{
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        Escuela().Sesiones[i].Marcas &= static_cast<uint8_t>(~MarcaBusqueda);
}

// Appends a move to the combination in progress. When its list is full, or its count is out of
// range, the move is dropped without notice and the command goes on.
void AnadeMovimiento(int sesion, int destino, int origen)
{
    TCombinacion& c = Escuela().Combinaciones[CombinacionEnCurso];
    if (c.NumMovimientos < 0 || c.NumMovimientos >= MaxMovimientos) return;
    c.Movimientos[c.NumMovimientos++] = {sesion, destino, origen};
}

// A ring to move with the cell it leaves and the one it goes to.
struct Traslado
{
    int anillo;
    int origen;
    int destino;
};

// Analyses every ring at its destination (the rings are off the timetable),
// stopping at the first impossible one. The rings the analysis displaces are
// not touched here.
bool AnalizaTraslados(TInformeColocacion& informe, const std::vector<Traslado>& traslados, int& avisos)
{
    // The ring to put and the position are handed to the analysis through the editor state as well
    // as by argument, so both are saved here and given back after the loop, also when it stops
    // early.
    const int posicion = EstadoEditor().TextosEditados.Posicion;
    const int porPoner = EstadoEditor().SesionPorPoner;
    int imposible = 0;
    for (const Traslado& t : traslados) {
        // A fresh list, all -1, for each ring, so that no entry of the previous ring is left in
        // it. Its contents are discarded, because ColocaTraslados works out the clashes again when
        // it really puts the rings.
        int lista[2 * MaxListaManual];
        std::fill(std::begin(lista), std::end(lista), -1);
        EstadoEditor().SesionPorPoner = t.anillo;
        EstadoEditor().TextosEditados.Posicion = t.destino;
        AnalizarColocacion(informe, t.destino, &imposible, &avisos, lista);
        if (imposible) break;
    }
    EstadoEditor().TextosEditados.Posicion = posicion;
    EstadoEditor().SesionPorPoner = porPoner;
    return imposible != 0;
}

// The report after an analysis: shown, as for a put, when the change is
// impossible or has something to warn of (every analysis heads the report
// with what it puts, which alone needs no answer); its result, 1 when it is
// not shown.
int DecideInforme(TInformeColocacion& informe, bool imposible, bool avisos)
{
    if (imposible)
        AnadeLineaInforme(informe,
                          TraduceTexto("SImposibleCambios", "\xA1\xA1\xA1Imposible efectuar cambios!!!."));
    if (imposible || avisos) return InterfazEdicionActual().MuestraInforme(informe);
    return mrOk;
}

// Puts each ring at its destination after taking off the sessions that
// clash with its members there. A ring its destination still refuses goes
// back to where it was.
void ColocaTraslados(const std::vector<Traslado>& traslados)
{
    for (const Traslado& t : traslados) {
        // Each member is tested at the destination in its own right, since members of one ring can
        // clash with different sessions there.
        for (int m : SesionesDelAnillo(t.anillo)) {
            if (!LineaReal(Escuela().Sesiones[m])) continue;
            int lista[2 * MaxListaManual];
            std::fill(std::begin(lista), std::end(lista), -1);
            PruebaCeldaManual(m, t.destino, lista);
            // Entries of the ring being moved are skipped; otherwise the ring could be taken off
            // on account of itself.
            for (int x : lista)
                if (SesionReal(x) && !MismoAnillo(x, t.anillo)) QuitaAnillo(x);
        }
        ColocaAnillo(t.anillo, t.destino);
        // The outcome is read from the ring's state after the attempt, and the way back is tried
        // just when the origin is a real cell.
        if (!AnilloColocado(t.anillo) && t.origen >= 0) ColocaAnillo(t.anillo, t.origen);
    }
}

// Moves the rings of a swap: takes them all off, lets `cambia(true)` change
// what the swap changes in them, analyses each at its destination and, after
// the report, puts them there; refused or impossible, `cambia(false)` and
// every ring, choice and use back as they were (mrCancel). The room choices
// of the analysis stand; the uses are as before.
int Traslada(const std::vector<Traslado>& todos, const std::function<void(bool)>& cambia)
{
    // Must come before the three calls below, which reset displaced sessions, room choices and
    // search marks; otherwise a cancel would bring back the already cleaned values.
    const EstadoPrevio previo;
    LimpiaDesplazadas(1);
    OlvidaEleccionesAula();
    QuitaMarcaBusqueda();
    // All rings come off before the first analysis, so that two rings exchanging cells don't find
    // each other's old place occupied.
    for (const Traslado& t : todos)
        QuitaAnillo(t.anillo);
    // Runs while the rings are off the timetable, so no placed ring has its data changed under it.
    // The undo keeps the same rule: it calls cambia(false) first and puts the rings back
    // afterwards.
    cambia(true);
    TInformeColocacion informe;
    int avisos = 0;
    const bool imposible = AnalizaTraslados(informe, todos, avisos);
    const int r = DecideInforme(informe, imposible, avisos != 0);
    // An impossible change is undone whatever the answer to the report was.
    if (imposible || r == mrCancel) {
        cambia(false);
        for (const Traslado& t : todos)
            ColocaAnillo(t.anillo, t.origen);
        // Comes last, so that whatever putting the rings back has touched in marks, choices or
        // uses is overwritten with the saved values.
        previo.RestauraTodo();
        return mrCancel;
    }
    ColocaTraslados(todos);
    previo.RestauraUsos();
    return r;
}

// Closes a command: the answer mrYes also generates the timetable for the displaced sessions, and
// in either case the free texts are purged afterwards.
void FinComando(int r)
{
    if (r == mrYes) InterfazEdicionActual().GeneraHorario(modelo::TModoGeneracion::PonerDesplazadas);
    DepuraTextosLibres();
}

// Compares by ring and not by session number, so a ring entered through one member is also
// recognised through another.
bool AnilloYaListado(const std::vector<Traslado>& v, int s)
{
    for (const Traslado& t : v)
        if (MismoAnillo(t.anillo, s)) return true;
    return false;
}

// An empty filter accepts everything. Otherwise each usable id has to match the pattern, and a
// session with no usable id passes. With ids {5, 5, -1} entity 5 is tested twice and -1 is
// skipped.
bool Coincide(const std::string& filtro, const TEntidad* arr, int capacidad,
              std::initializer_list<int32_t> ids)
{
    if (filtro.empty()) return true;
    for (int32_t id : ids) {
        if (id < 0 || id >= INDETERMINADO || !IndiceValido(id, capacidad)) continue;
        // ABREV is a fixed-size field that may be filled to its end without a terminator, so its
        // length is bounded by strnlen; trailing padding is cut before comparing.
        const std::string abrev = plat::RecortaDerecha(
            std::string_view(arr[id].ABREV, strnlen(arr[id].ABREV, sizeof arr[id].ABREV)));
        if (!CoincidePatron(filtro.c_str(), abrev.c_str(), true)) return false;
    }
    return true;
}

} // namespace

// ---- the current cell ----

int SesionDeCelda(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    // The entity is checked against the capacity of the array, not the number in use. A bad
    // entity, a missing occupation table, a slot outside the week and a cell without a real
    // session all give -1.
    if (!IndiceValido(entidad, CapacidadDeEntidades(entidades))) return -1;
    const TEntidad& e = entidades[entidad];
    const int c = CeldaDeSemana(dia, hueco);
    if (!e.Ocupacion || c < 0) return -1;
    return SesionReal(e.Ocupacion[c]) ? e.Ocupacion[c] : -1;
}

// Maps a click to the current cell kept in `f`. In the views of all entities it also writes the
// clicked row's entity to `entidad`; in the single views `entidad` is an input and stays as it is.
bool SeleccionaCelda(const TEstadoVista& e, TFormatoCelda& f, int& entidad, int columna, int fila,
                     bool cortada, bool mitadInferior)
{
    if (columna < 0 || fila < 0 || cortada) return false;
    // A click on the title row or column counts as one on the first data row or column.
    columna = std::max(columna, 1);
    fila = std::max(fila, 1);
    const int n = NumEntidades(e.Entidades);
    // PeriodosVista may still be 0, and it is used as a divisor below.
    const int pv = std::max(1, e.PeriodosVista);
    if (e.TodasEntidades()) {
        // Columns run through the periods of one day before the next day starts. With 6 periods
        // and HoraDesde 1, column 8 gives day 7 / 6 = 1 and slot 2 * (7 % 6) = 2, the second hour
        // of the second day.
        f.DiaActual = (columna - 1) / pv;
        f.HuecoActual = 2 * ((columna - 1) % pv + f.HoraDesde - 1);
        // A row beyond the listed ones takes the value n and is then lowered to the last entity.
        // With no entities at all this ends in -1, which the session lookup below turns into no
        // session.
        int x = e.FilasVista && fila <= e.NumFilasVista ? e.FilasVista[fila] : n;
        if (x >= n) x = n - 1;
        f.EntidadActual = entidad = x;
    } else {
        f.DiaActual = columna - 1;
        // Here columns are days and rows are hours. Row 3 with HoraDesde 1 gives 2 * (3 + 1 - 2) =
        // 4, the first half of the third hour.
        f.HuecoActual = 2 * (fila + f.HoraDesde - 2);
        f.EntidadActual = entidad;
    }
    // Day, slot and entity in `f` have already been changed when this returns false; the half and
    // the session keep their previous values.
    if (entidad >= n) return false;
    // HuecoActual stays on the even slot and the half is kept apart, so the cell's real slot is
    // the sum of the two.
    f.MediaActual = mitadInferior ? 1 : 0;
    f.SesionActual = f.EntidadActual < 0 ? -1
                                         : SesionDeCelda(ArrayEntidades(e.Entidades), f.EntidadActual,
                                                         f.DiaActual, f.HuecoActual + f.MediaActual);
    return true;
}

// Stricter than SeleccionaCelda: title cells, rows with no entity and hours outside the view are
// refused instead of being moved to a near cell. On false the output arguments may already be
// partly written, so callers must not use them.
bool CeldaActual(const TEstadoVista& e, int columna, int fila, int media, int& dia, int& hueco, int& entidad)
{
    if (e.Vista < 1 || e.Vista > NumVistas || !e.Formato || columna < 1 || fila < 1) return false;
    const int pv = std::max(1, e.PeriodosVista);
    int hora;
    if (e.TodasEntidades()) {
        dia = (columna - 1) / pv;
        hora = (columna - 1) % pv + e.Formato->HoraDesde - 1;
        entidad = e.FilasVista && fila <= e.NumFilasVista ? e.FilasVista[fila] : -1;
    } else {
        dia = columna - 1;
        hora = fila + e.Formato->HoraDesde - 2;
        entidad = e.Entidad;
    }
    const TEntidad* arr = ArrayEntidades(e.Entidades);
    if (!arr || !IndiceValido(entidad, NumEntidades(e.Entidades)) || arr[entidad].Id == VACIO) return false;
    // `hora` counts from 0 while HoraDesde and HoraHasta count from 1, hence the - 1 on both
    // limits.
    if (hora < e.Formato->HoraDesde - 1 || hora > e.Formato->HoraHasta - 1 || hora >= Escuela().NumHoras)
        return false;
    if (dia < 0 || dia >= Escuela().NumDias) return false;
    // The half is ignored unless the school works with half hours. For hour index 2 and the lower
    // half this gives slot 5 with half hours and 4 without.
    hueco = 2 * hora + (Escuela().MediasHoras ? (media ? 1 : 0) : 0);
    return true;
}

// ---- dragging ----

bool TArrastre::Pulsa(bool seleccionada, bool valida, const TEntidad* entidades, int dia, int hueco,
                      int entidad)
{
    // A state of -1 costs one press: it returns to 0 without starting a drag, and the next press
    // can start one. A press on a cell that is not selected is treated alike.
    if (estado_ == -1 || !seleccionada) {
        estado_ = 0;
        return false;
    }
    if (!valida) return false;
    OrigenArrastre.Dia = dia;
    OrigenArrastre.Hueco = hueco;
    OrigenArrastre.Entidad = entidad;
    // Session and free text are both looked up now, because the drop decides by what was under the
    // press and not by what is there later.
    OrigenArrastre.Sesion = SesionDeCelda(entidades, entidad, dia, hueco);
    OrigenArrastre.TextoLibre = BuscaTextoLibre(dia, hueco, entidades, entidad);
    estado_ = 1;
    return true;
}

int TArrastre::Suelta(bool valida, const TEntidad* entidades, int dia, int hueco, int entidad)
{
    if (estado_ != 1) return 0;
    // Cleared before the drop is carried out, so a press leads to at most one drop even when the
    // release cell is not valid.
    estado_ = 0;
    if (!valida) return 0;
    return SueltaArrastre(entidades, dia, hueco, entidad);
}

// Returns 0 when there is nothing to move, mrCancel when the put was refused and all is back in
// place, and otherwise the result of the put.
int SueltaArrastre(const TEntidad* entidades, int dia, int hueco, int entidad)
{
    TOrigenArrastre& o = OrigenArrastre;
    // Day and slot alone are compared, so a drop on another entity's row at the same time does
    // nothing.
    if (dia == o.Dia && hueco == o.Hueco) return 0;
    const bool esSesion = SesionReal(o.Sesion);
    if (!esSesion && o.TextoLibre < 0) return 0;
    LimpiaDesplazadas(1);
    const EstadoPrevio previo;
    // The pressed cell is the origin for a free text; for a session it is replaced below by the
    // first cell of its ring.
    int celdaOrigen = CeldaDeSemana(o.Dia, o.Hueco);
    int registrada = o.Sesion;
    if (esSesion) {
        // The move names the ring by its lowest real member; the ring leaves
        // from its own first cell, whichever of its hours was pressed.
        RecorreAnillo(o.Sesion, [&](int m, const TSesion& x) {
            if (LineaReal(x) && m < registrada) registrada = m;
        });
        celdaOrigen = CeldaDelAnillo(o.Sesion);
        // Recorded with destination -1 while the ring is still placed, since its first cell has to
        // be read before it is taken off.
        AnadeMovimiento(registrada, -1, celdaOrigen);
    }
    SeleccionEdicion().TextoLibreEditado = SeleccionEdicion().TextoLibreSeleccionado =
        esSesion ? -1 : o.TextoLibre;
    SeleccionEdicion().SesionEditada = SeleccionEdicion().SesionSeleccionada = EstadoEditor().SesionPorPoner =
        esSesion ? o.Sesion : -1;
    // The put names the ring by the member that names the cell it leaves, so
    // the two moves are one ring's and its line is not taken for a displaced
    // one (a later hour may have been pressed).
    if (esSesion) EstadoEditor().SesionPorPoner = registrada;
    // The text is copied before the removal below, which frees its record; the put and the undo
    // both work from this copy.
    if (!esSesion) EstadoEditor().CopiaTextoLibre = Escuela().TextosLibres[o.TextoLibre];
    // The pressed cell holds the pressed session (or the free text).
    QuitaSesionCelda(entidades, o.Entidad, o.Dia, o.Hueco);
    int r = PonSesionEditada(dia, hueco, entidades, entidad);
    // mrNone is treated as a refusal and is returned as mrCancel, so callers have one value to
    // test.
    if (r == mrCancel || r == mrNone) {
        if (esSesion) {
            if (celdaOrigen >= 0) ColocaAnillo(o.Sesion, celdaOrigen);
            EstadoEditor().SesionPorPoner = SeleccionEdicion().SesionEditada = -1;
            MuestraSesionEditada(-1);
        } else {
            // The original record was given up by the removal, so the text comes back in a new
            // record, possibly with another index, and the selection is pointed at it. If no
            // record is available, nothing is restored.
            const int t = NuevoTextoLibre();
            if (t >= 0) {
                Escuela().TextosLibres[t] = EstadoEditor().CopiaTextoLibre;
                Escuela().TextosLibres[t].Posicion = static_cast<int16_t>(celdaOrigen);
                SeleccionEdicion().TextoLibreEditado = t;
                MuestraTextoLibreEditado(t);
            }
        }
        // The ring comes back as it was: fixed or marked, with its uses.
        previo.RestauraTodo();
        r = mrCancel;
    } else if (r == mrYes) {
        InterfazEdicionActual().GeneraHorario(modelo::TModoGeneracion::PonerDesplazadas);
    }
    DepuraTextosLibres();
    // Refreshes the panel after the purge. A cancelled session has its index at -1 and a cancelled
    // text was shown above, so neither is shown a second time.
    if (SesionReal(SeleccionEdicion().SesionEditada))
        MuestraSesionEditada(SeleccionEdicion().SesionEditada);
    else if (SeleccionEdicion().TextoLibreEditado >= 0 && r != mrCancel)
        MuestraTextoLibreEditado(SeleccionEdicion().TextoLibreEditado);
    return r;
}

// ---- cell commands ----

namespace {

// A cut free text leaves its record free, and any refresh of the session
// panel empties the copy the put reads: it is kept here, with the record it
// came from, until that record is edited again or something else is copied.
struct TextoCortado
{
    // Record index the kept text belongs to; -1 means that nothing is kept.
    int Registro = -1;
    TTextoLibre Texto{};
} textoCortado;

} // namespace

// Stores indices, not contents: a paste reads the session or text as it is at that moment. When a
// cell holds both, the session is the one shown and pasted. Copying also forgets a text kept from
// an earlier cut.
void CopiaCelda(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    textoCortado.Registro = -1;
    SeleccionEdicion().SesionEditada = SesionDeCelda(entidades, entidad, dia, hueco);
    SeleccionEdicion().TextoLibreEditado = BuscaTextoLibre(dia, hueco, entidades, entidad);
    if (SeleccionEdicion().SesionEditada >= 0)
        MuestraSesionEditada(SeleccionEdicion().SesionEditada);
    else if (SeleccionEdicion().TextoLibreEditado >= 0)
        MuestraTextoLibreEditado(SeleccionEdicion().TextoLibreEditado);
}

void CortaCelda(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    CopiaCelda(entidades, entidad, dia, hueco);
    // Has to stand between the two calls: CopiaCelda clears the kept text, and QuitaSesionCelda
    // frees the record it is read from.
    if (SeleccionEdicion().SesionEditada < 0 && TextoLibreReal(SeleccionEdicion().TextoLibreEditado))
        textoCortado = {SeleccionEdicion().TextoLibreEditado,
                        Escuela().TextosLibres[SeleccionEdicion().TextoLibreEditado]};
    QuitaSesionCelda(entidades, entidad, dia, hueco);
    if (SeleccionEdicion().SesionEditada >= 0) MuestraSesionEditada(SeleccionEdicion().SesionEditada);
}

int PegaCelda(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    LimpiaDesplazadas(1);
    EstadoEditor().SesionPorPoner = SeleccionEdicion().SesionEditada;
    if (SeleccionEdicion().SesionEditada < 0 && TextoLibreReal(SeleccionEdicion().TextoLibreEditado)) {
        // Position -1 marks a record that was cut, whose content is taken from the kept copy if
        // that copy came from the same record. Otherwise CopiaTextoLibre is left as it was.
        if (Escuela().TextosLibres[SeleccionEdicion().TextoLibreEditado].Posicion != -1)
            EstadoEditor().CopiaTextoLibre = Escuela().TextosLibres[SeleccionEdicion().TextoLibreEditado];
        else if (textoCortado.Registro == SeleccionEdicion().TextoLibreEditado)
            EstadoEditor().CopiaTextoLibre = textoCortado.Texto;
    }
    return PonSesionEditadaYGenera(dia, hueco, entidades, entidad);
}

// The session in the cell has priority. If the cell has none and at least one search text is
// filled in, the session found by those texts is taken; -1 when neither gives one.
int SesionParaPermutar(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    LimpiaDesplazadas(1);
    int s = SesionDeCelda(entidades, entidad, dia, hueco);
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    if (s < 0 && (!t.Asig.empty() || !t.Prof.empty() || !t.Grupo.empty() || !t.Aula.empty())) {
        const int b = BuscaSesion(0);
        if (SesionReal(b)) s = b;
    }
    return s;
}

void LimpiaPermutacion()
{
    for (auto& p : EstadoEditor().ListaPermutacion)
        p = {-1, -1};
}

int SesionesPermutacion()
{
    int n = 0;
    // Entry 0 is not used by the rotation: counting, marking and rotating all start at 1.
    for (int j = 1; j < NumEntradasPermutacion; ++j)
        if (EstadoEditor().ListaPermutacion[j].Sesion >= 0) ++n;
    return n;
}

// Toggles a ring in the rotation list: 1 when added, -1 when removed, 0 when the session is not
// real or the list is full.
int MarcaPermutacion(int s)
{
    if (!SesionReal(s)) return 0;
    for (int j = 1; j < NumEntradasPermutacion; ++j) {
        const int x = EstadoEditor().ListaPermutacion[j].Sesion;
        if (x < 0 || !(x == s || MismoAnillo(x, s))) continue;
        // Closes the gap so that the used entries stay together and in order, which matters
        // because each ring goes to the cell of the next. Taking B out of A, B, C leaves A, C and
        // an empty last entry.
        for (int k = j; k + 1 < NumEntradasPermutacion; ++k)
            EstadoEditor().ListaPermutacion[k] = EstadoEditor().ListaPermutacion[k + 1];
        EstadoEditor().ListaPermutacion[NumEntradasPermutacion - 1] = {-1, -1};
        return -1;
    }
    for (int j = 1; j < NumEntradasPermutacion; ++j)
        if (EstadoEditor().ListaPermutacion[j].Sesion < 0) {
            // The ring's first cell, whichever hour was clicked: the rotation
            // and its undo put the ring exactly there.
            EstadoEditor().ListaPermutacion[j] = {s, CeldaDelAnillo(s)};
            return 1;
        }
    return 0;
}

// Rotates the listed rings, each to the cell of the next and the last to that of the first. With A
// at 10, B at 20 and C at 30, A goes to 20, B to 30 and C to 10. Fewer than two rings give 0.
int Permuta()
{
    Escuela().SolucionModificada = 1;
    std::vector<TEntradaPermutacion> lista;
    for (int j = 1; j < NumEntradasPermutacion; ++j)
        if (SesionReal(EstadoEditor().ListaPermutacion[j].Sesion))
            lista.push_back(EstadoEditor().ListaPermutacion[j]);
    if (lista.size() < 2) return 0;
    const EstadoPrevio previo;
    LimpiaDesplazadas(1);
    OlvidaEleccionesAula();
    QuitaMarcaBusqueda();
    for (const auto& e : lista)
        QuitaAnillo(e.Sesion);
    TInformeColocacion informe;
    std::vector<std::pair<int, int>> desplazadas; // (ring, the cell it left)
    int imposible = 0, avisos = 0;
    const int porPoner = EstadoEditor().SesionPorPoner;
    for (size_t j = 0; j < lista.size(); ++j) {
        const int destino = lista[(j + 1) % lista.size()].Posicion;
        EstadoEditor().SesionPorPoner = lista[j].Sesion;
        // Each step has its own list: what an earlier one displaced is gone.
        int quitar[2 * MaxListaManual];
        std::fill(std::begin(quitar), std::end(quitar), -1);
        AnalizarColocacion(informe, destino, &imposible, &avisos, quitar);
        if (imposible) break;
        // A displaced ring may be listed through several members. Once the first has taken it off,
        // AnilloColocado is false for the others, so it is recorded once. Its cell is read before
        // the removal, while it still has one.
        for (int x : quitar)
            if (SesionReal(x) && AnilloColocado(x)) {
                const int celda = CeldaDelAnillo(x);
                QuitaAnillo(x);
                desplazadas.emplace_back(x, celda);
            }
        // Put at once, unlike in the swaps, so that the analysis of the next ring sees this one in
        // its new place.
        ColocaAnillo(lista[j].Sesion, destino);
        if (!AnilloColocado(lista[j].Sesion)) {
            imposible = 1;
            break;
        }
    }
    EstadoEditor().SesionPorPoner = porPoner;
    const int r = DecideInforme(informe, imposible != 0, avisos != 0);
    if (imposible || r == mrCancel) {
        // The undo takes all rotated rings off first, since one may occupy another's old cell or
        // that of a displaced ring. Then they return to their cells, and the displaced rings
        // follow into the cells thus freed.
        for (const auto& e : lista)
            QuitaAnillo(e.Sesion);
        for (const auto& e : lista)
            ColocaAnillo(e.Sesion, e.Posicion);
        for (const auto& [anillo, celda] : desplazadas)
            if (celda >= 0) ColocaAnillo(anillo, celda);
        previo.RestauraTodo();
    } else {
        // The saved uses still count the displaced rings as placed, so these are discounted after
        // the restore; the other way round the restore would wipe the discount out.
        previo.RestauraUsos();
        for (const auto& d : desplazadas)
            DescuentaUsosAnillo(d.first);
        // Cleared on success alone: after a cancel the list stays and the same rotation can be
        // tried again.
        LimpiaPermutacion();
    }
    // An impossible rotation is passed on as mrCancel, so the answer to its report cannot start a
    // generation.
    FinComando(imposible ? mrCancel : r);
    return imposible ? mrCancel : r;
}

// A negative day or hour means all of them. Days 0 and 2 with negative hours swap two whole days,
// and hours 1 and 3 with negative days swap two hours throughout the week. Returns 0 when the
// request is not usable or no ring is affected.
int IntercambiaDiasHoras(const TIntercambioDiaHora& in, const std::string& filtroProf,
                         const std::string& filtroGrupo, const std::string& filtroAula)
{
    if (!Escuela().Sesiones) return 0;
    TIntercambioDiaHora i = in;
    if (i.Dia1 == i.Dia2 && i.Hora1 == i.Hora2) return 0;
    if (i.Dia1 >= Escuela().NumDias || i.Dia2 >= Escuela().NumDias || i.Hora1 >= Escuela().NumHoras ||
        i.Hora2 >= Escuela().NumHoras)
        return 0;
    // A wildcard must be used on both sides, because one fixed day cannot be exchanged with every
    // day.
    if ((i.Dia1 < 0) != (i.Dia2 < 0) || (i.Hora1 < 0) != (i.Hora2 < 0)) return 0;
    // From hours to half-hour slots; negative wildcards stay untouched.
    if (i.Hora1 >= 0) i.Hora1 *= 2;
    if (i.Hora2 >= 0) i.Hora2 *= 2;
    const int W = CeldasDia(Escuela());
    // Whether a cell belongs to a side. Either half of the hour counts, and a side with both
    // values negative takes in nothing.
    auto lado = [&](int d, int h, int dia, int hora) {
        return !(dia < 0 && hora < 0) && (dia < 0 || d == dia) && (hora < 0 || h == hora || h == hora + 1);
    };
    // A wildcard keeps the ring's own day or slot. With 12 cells a day, swapping days 0 and 2
    // sends cell 5 to 2 * 12 + 5 = 29 and cell 29 to 5.
    auto destino = [&](int d, int h, int dia, int hora) {
        return (dia < 0 ? d : dia) * W + (hora < 0 ? h : hora);
    };
    std::vector<Traslado> lado1, lado2;
    for (int s = std::min(Escuela().UltimaSesion, MaxSesiones - 1); s >= 0;) {
        const TSesion& x = Escuela().Sesiones[s];
        // Unplaced or unreal sessions get -1, which makes `pasa` false, so the day and slot
        // computed from it below are not used.
        const int celda = LineaReal(x) ? CeldaDelAnillo(s) : -1;
        const bool pasa =
            celda >= 0 &&
            Coincide(filtroProf, Escuela().Profes, MaxProfes, {x.IdProfR, x.IdProf, x.IdProfElegido}) &&
            Coincide(filtroGrupo, Escuela().Grupos, MaxGrupos, {x.IdGrupoR, x.IdGrupo}) &&
            Coincide(filtroAula, Escuela().Aulas, MaxAulas, {x.IdAulaR, x.IdAula, x.IdAulaElegida});
        const int d = celda / std::max(W, 1), h = celda % std::max(W, 1);
        const bool en2 = pasa && lado(d, h, i.Dia2, i.Hora2);
        const bool en1 = pasa && !en2 && lado(d, h, i.Dia1, i.Hora1);
        if (!en1 && !en2) {
            --s;
            continue;
        }
        // A ring moves once, from its first cell, whichever member is met.
        if (!AnilloYaListado(lado1, s) && !AnilloYaListado(lado2, s)) {
            if (en2)
                lado2.push_back({s, celda, destino(d, h, i.Dia1, i.Hora1)});
            else
                lado1.push_back({s, celda, destino(d, h, i.Dia2, i.Hora2)});
        }
        // Steps over the session's connected block; the loop goes downwards and relies on this
        // returning a lower index.
        s = SaltaBloqueConexion(s);
    }
    if (lado1.empty() && lado2.empty()) return 0;
    std::vector<Traslado> todos = lado1;
    todos.insert(todos.end(), lado2.begin(), lado2.end());

    // Just the cells change here, so there is nothing to alter in the rings or to undo in them.
    const int r = Traslada(todos, [](bool) {});
    if (r != mrCancel) FinComando(r);
    return r;
}

// `textos` holds subject, group and teacher of the first side and then of the second. Changed
// lines are appended to `cambios`, which is not emptied first.
int IntercambiaProfesores(const std::string textos[6], std::vector<TCambioProfesor>& cambios)
{
    auto error = [](const char* clave, const char* texto) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             TraduceTexto(clave, texto));
        return 0;
    };
    for (int k = 0; k < 6; ++k)
        if (textos[k].empty()) return error("SDatosImcompl", "Datos incompletos");
    if (textos[2] == textos[5]) return error("SMismoProf", "El profesor es el mismo.");
    if (!Escuela().Sesiones) return 0;
    struct Lado
    {
        int asig = VACIO, grupo = VACIO, prof = VACIO;
        std::string texto;
        std::vector<Traslado> anillos;
        std::vector<int> miembros; // every member whose teacher changes, placed or not
    } lados[2];
    // The search reads its texts from the editor state, so the fields are borrowed for each side
    // and given back before the result is tested, on the error path too.
    const TTextosSesion guardados = EstadoEditor().TextosEditados;
    for (int k = 0; k < 2; ++k) {
        EstadoEditor().TextosEditados.Asig = textos[3 * k];
        EstadoEditor().TextosEditados.Grupo = textos[3 * k + 1];
        EstadoEditor().TextosEditados.Prof = textos[3 * k + 2];
        EstadoEditor().TextosEditados.Aula.clear();
        int aula = VACIO;
        const int e = LeeTextosBusqueda(lados[k].asig, lados[k].grupo, lados[k].prof, aula);
        EstadoEditor().TextosEditados = guardados;
        if (e != 0) return 0;
        lados[k].texto = textos[3 * k + 2].substr(0, 4);
    }
    auto deLado = [&](const TSesion& x, int k) {
        return LineaReal(x) && x.IdNomAsig == lados[k].asig && x.IdGrupo == lados[k].grupo &&
               x.IdProf == lados[k].prof;
    };
    // Walks all sessions and gives each to one side at most. Unplaced ones are also collected:
    // their teacher changes although there is no ring to move.
    for (int s = std::min(Escuela().UltimaSesion, MaxSesiones - 1); s >= 0; --s)
        for (int k = 0; k < 2; ++k)
            if (deLado(Escuela().Sesiones[s], k)) {
                lados[k].miembros.push_back(s);
                const int celda = CeldaDelAnillo(s);
                if (celda >= 0 && !AnilloYaListado(lados[0].anillos, s) &&
                    !AnilloYaListado(lados[1].anillos, s))
                    lados[k].anillos.push_back({s, celda, celda});
                break;
            }
    for (int k = 0; k < 2; ++k)
        if (lados[k].miembros.empty()) {
            return error(k == 0 ? "SPrimAsig1" : "SPrimAsig2",
                         "La primera asignatura, no existe o no tiene profesor fijo");
        }
    // Can undo itself without a saved copy, because deLado admitted just sessions whose teacher
    // was that of their own side.
    auto ponProfesores = [&](bool cambiados) {
        for (int k = 0; k < 2; ++k)
            for (int m : lados[k].miembros)
                Escuela().Sesiones[m].IdProf = lados[cambiados ? 1 - k : k].prof;
    };
    std::vector<Traslado> todos = lados[0].anillos;
    todos.insert(todos.end(), lados[1].anillos.begin(), lados[1].anillos.end());

    const int r = Traslada(todos, ponProfesores);
    if (r == mrCancel) return r;
    // Each changed member's own line takes the new teacher, so that the next
    // generation, which reads the lines again, keeps it.
    for (int k = 0; k < 2; ++k)
        for (int m : lados[k].miembros) {
            TLineaAsig* l = ObtenLineaAsig(Escuela().Sesiones[m].Linea);
            if (!l) continue;
            const Lado& otro = lados[1 - k];
            std::memset(l->PROF, 0, sizeof l->PROF);
            // At most one byte less than the field is copied into the cleared field, so it stays
            // terminated.
            std::memcpy(l->PROF, otro.texto.data(), std::min(otro.texto.size(), sizeof l->PROF - 1));
            l->IdProf = otro.prof;
            // Several sessions can come from one line, and the line is reported once.
            bool ya = false;
            for (const auto& c : cambios)
                ya = ya || c.Linea == Escuela().Sesiones[m].Linea;
            if (!ya) cambios.push_back({Escuela().Sesiones[m].Linea, l->ID, otro.texto});
        }
    Escuela().DatosModificados = 1;
    Escuela().SolucionModificada = 1;
    // Comes after the lines are updated, since it may start a generation that reads them.
    FinComando(r);
    return r;
}

// ---- the summary ----

bool CalculaHorasEntidad(const TEntidad* E, int r, int& permanencia, int& huecos, int& sinPoner, int& puestas)
{
    if (!IndiceValido(r, CapacidadDeEntidades(E)) || E[r].Id == VACIO) return false;
    permanencia = huecos = sinPoner = puestas = 0;
    const int W = CeldasDia(Escuela());
    // One element more than the cells of a day, so the vectors are not empty even when W is 0.
    std::vector<bool> inicio(static_cast<size_t>(std::max(W, 0) + 1), false), fin(inicio);
    if (W > 0) {
        inicio[0] = true;
        fin[static_cast<size_t>(W - 1)] = true;
    }
    // A break after hour 3 ends a stretch at cell 5 and starts another at cell 6. With cells 0, 1,
    // 4, 5, 8 and 9 occupied, the stretches give 2 gaps and a span of 6, then 0 and 2; cells 6 and
    // 7 are not a gap.
    for (int corte : {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3, Escuela().Corte4,
                      Escuela().Corte5, Escuela().Corte6})
        if (corte > 0 && 2 * corte < W) {
            inicio[static_cast<size_t>(2 * corte)] = true;
            fin[static_cast<size_t>(2 * corte - 1)] = true;
        }
    const int32_t* o = E[r].Ocupacion;
    for (int d = 0; o && d < Escuela().NumDias; ++d) {
        int primera = W + 1, ultima = -1, cuenta = 0, delDia = 0;
        for (int c = 0; c < W; ++c) {
            if (inicio[static_cast<size_t>(c)]) {
                primera = W + 1;
                ultima = -1;
                cuenta = 0;
            }
            const int celda = d * W + c;
            if (celda < MaxCeldasSemana && o[celda] >= 0) {
                ++cuenta;
                ++delDia;
                primera = std::min(primera, c);
                ultima = std::max(ultima, c);
            }
            // `ultima` is still -1 when the stretch had no session, and then it adds nothing.
            if (fin[static_cast<size_t>(c)] && ultima > -1) {
                huecos += ultima - primera + 1 - cuenta;
                permanencia += ultima - primera + 1;
            }
        }
        puestas += delDia;
    }
    // The kind is told by which of the school's arrays was passed, so `E` must be the start of
    // that array and not a copy.
    const uint8_t tipo = E == Escuela().Grupos ? 1 : E == Escuela().Profes ? 2 : 3;
    // Kept at 0 when more cells are occupied than the class hours ask for.
    sinPoner = std::max(0, CuentaHorasClase(tipo, r) - puestas);
    return true;
}

int CuentaReasignadas(TTipoEntidades tipo, int e)
{
    int n = 0;
    for (int i = 0; Escuela().Sesiones && i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        switch (tipo) {
        case TTipoEntidades::Profes:
            // The condition adds 0 or 1, so a session that names the entity both as fixed and as
            // chosen counts once.
            n += (s.IdProf == e || s.IdProfElegido == e) && s.IdProfR < INDETERMINADO;
            break;
        case TTipoEntidades::Grupos:
            n += s.IdGrupo == e && s.IdGrupoR < INDETERMINADO;
            break;
        case TTipoEntidades::Aulas:
            n += (s.IdAula == e || s.IdAulaElegida == e) && s.IdAulaR < INDETERMINADO;
            break;
        default:
            break;
        }
    }
    return n;
}

std::string TextoResumen(int vista, int entidad)
{
    const TTipoEntidades tipo = EntidadesDeVista(vista);
    const TEntidad* arr = ArrayEntidades(tipo);
    if (!arr || !IndiceValido(entidad, NumEntidades(tipo))) return {};
    int perm = 0, huecos = 0, sinPoner = 0, puestas = 0;
    // The result is not needed: for an empty entity the four figures stay at 0 and the summary is
    // still written.
    CalculaHorasEntidad(arr, entidad, perm, huecos, sinPoner, puestas);
    const int reasig = CuentaReasignadas(tipo, entidad);
    auto num = [](const char* formato, double v) {
        char b[64];
        std::snprintf(b, sizeof b, formato, v);
        return std::string(b);
    };
    const std::string lPuestas = TraduceTexto("SPuestas", "Puestas"),
                      lSinPoner = TraduceTexto("SSinPoner", "Sin poner"),
                      lHuecos = TraduceTexto("SHuecos", "Huecos"),
                      lReasig = TraduceTexto("SReasig", "Reasig"),
                      lPerm = TraduceTexto("SPermanencia", "Permanencia");
    const std::string nombre =
        tipo == TTipoEntidades::Profes
            ? std::string(arr[entidad].Nombre, strnlen(arr[entidad].Nombre, sizeof arr[entidad].Nombre))
            : std::string(arr[entidad].ABREV, strnlen(arr[entidad].ABREV, sizeof arr[entidad].ABREV));
    std::string t;
    if (vista == 1) {
        t = TraduceTexto("SProfesor", "Profesor");
        t += ": " + nombre + "\n";
        t += lPuestas + num(": %.1f ", puestas * 0.5) + "   " + lSinPoner + num(": %.1f ", sinPoner * 0.5) +
             "\n";
        // Reassigned is a number of sessions and is printed as it is, while the other figures are
        // halved from cells to hours: 7 cells print as 3.5.
        t += lHuecos + num(": %.1f ", huecos * 0.5) + "   " + lReasig + num(" : %.1f ", reasig) + "\n";
        t += lPerm + num(": %.1f ", perm * 0.5);
    } else if (vista == 4) {
        t = TraduceTexto("SProfesor", "Profesor");
        t += ": " + nombre + "\n";
        t += lPuestas + num(": %.1f ", puestas * 0.5) + "\n" + lSinPoner + num(" :%.1f ", sinPoner * 0.5) +
             "\n";
        t += lHuecos + num(": %.1f ", huecos * 0.5) + "\n" + lPerm + num(" :%.1f ", perm * 0.5) + "\n";
        t += lReasig + num(" : %.1f ", reasig);
    } else {
        // Groups and rooms get a shorter summary, without gaps or span.
        t = tipo == TTipoEntidades::Grupos ? TraduceTexto("SGrupo", "Grupo") : TraduceTexto("SAula", "Aula");
        t += ": " + nombre + "\n";
        t += lPuestas + num(": %.1f ", puestas * 0.5) + "\n" + lSinPoner + num(": %.1f ", sinPoner * 0.5) +
             "\n";
        t += lReasig + num(": %.1f ", reasig);
    }
    return t;
}

// The highest-numbered window from 9 down to 1 that is both open and active wins. Window 0 is the
// fallback and needs only to be open; -1 when it is not.
int VentanaDelResumen(const bool abiertas[10], const bool activas[10])
{
    for (int s = 9; s >= 1; --s)
        if (abiertas[s] && activas[s]) return s;
    return abiertas[0] ? 0 : -1;
}

} // namespace solucion
