/*
 * Changes the placed timetable by hand: it flags rings as fixed or marked, takes them out of
 * cells, and puts an edited session or free text after an analysis of what it would displace. A
 * put runs in a strict order: snapshot the teacher and room choices, analyse, ask the user through
 * the installed interface, remove what is in the way, place, then count teacher uses. Each way out
 * that cancels after the analysis gives the snapshot back. What to put next is shared state in
 * EstadoEditor(), either a session index or a copied free text, and the functions that show the
 * edited item set one and clear the other. Use counters change once per subject line and teacher
 * of a ring, so placing and removing must stay paired.
 */
#include "model/EdicionSesiones.h"

#include "model/Anillos.h"
#include "model/Colocacion.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/PruebaCeldaManual.h"
#include "model/ServiciosDatos.h"
#include "platform/Mensajes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace modelo {

namespace {

InterfazEdicion& PorDefecto()
{
    static InterfazEdicion i;
    return i;
}

// Returns a reference to the pointer itself, so that InstalaInterfazEdicion can swap it in place;
// null means that the default object answers.
InterfazEdicion*& Instalada()
{
    static InterfazEdicion* i = nullptr;
    return i;
}

// Null for an index outside the array and also for a pointer that is not one of the school's three
// arrays, because CapacidadDeEntidades then gives 0. Callers test this one result instead of both
// conditions.
const TEntidad* EntidadUsable(const TEntidad* entidades, int entidad)
{
    if (!IndiceValido(entidad, CapacidadDeEntidades(entidades))) return nullptr;
    return &entidades[entidad];
}

// The session the entity's grid holds at (dia, hueco); -1 none.
int SesionEnCelda(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    const TEntidad* e = EntidadUsable(entidades, entidad);
    const int c = CeldaDeSemana(dia, hueco);
    if (!e || !e->Ocupacion || c < 0) return -1;
    const int32_t v = e->Ocupacion[c];
    // A grid value that names no session record, such as the -1 of an empty cell, counts as an
    // empty cell.
    return SesionReal(v) ? v : -1;
}

// Fixing (bandera MarcaFija) or marking (MarcaMarcada) the ring of s: a ring
// in the other state takes this one, else this state is toggled. The ring
// never ends in both states, even when it came with both set.
void CambiaEstadoAnillo(int s, uint8_t bandera, uint8_t otra)
{
    // The branch is chosen from the flags of s alone and then applied to every member the walk
    // visits. Other bits in Marcas, such as MarcaBusqueda, survive both branches.
    if (Escuela().Sesiones[s].Marcas & otra)
        RecorreAnillo(s, [bandera, otra](int, TSesion& m) {
            m.Marcas = static_cast<uint8_t>((m.Marcas & ~otra) | bandera);
        });
    else
        RecorreAnillo(s, [bandera, otra](int, TSesion& m) {
            m.Marcas = static_cast<uint8_t>((m.Marcas & ~otra) ^ bandera);
        });
    Escuela().SolucionModificada = 1;
}

// Copies one flag from the session at the cell to all rings in the entity's grid; an empty cell
// changes nothing. A ring that fills several cells is visited several times, which is harmless
// because the flag is assigned and not toggled.
void PonEstadoEnHorario(const TEntidad* entidades, int entidad, int dia, int hueco, uint8_t bandera)
{
    const int s = SesionEnCelda(entidades, entidad, dia, hueco);
    if (s < 0) return;
    // Read before the loop, since the loop also rewrites the marks of s.
    const uint8_t estado = Escuela().Sesiones[s].Marcas & bandera;
    const int32_t* cuadro = entidades[entidad].Ocupacion;
    const int celdas = std::min(CeldasSemana(Escuela()), MaxCeldasSemana);
    for (int c = 0; c < celdas; ++c)
        if (SesionReal(cuadro[c]))
            RecorreAnillo(cuadro[c], [estado](int, TSesion& m) {
                m.Marcas = static_cast<uint8_t>((m.Marcas & MarcaBusqueda) | estado);
            });
    Escuela().SolucionModificada = 1;
}

// One use more (delta 1) or less (-1) for the chosen teacher of session s.
// Another placed session of its line with that teacher, outside s's ring,
// holds the use (the ring is counted once).
void CambiaUso(int s, int delta)
{
    if (!SesionReal(s) || !Escuela().AsigProf) return;
    const TSesion& S = Escuela().Sesiones[s];
    // An IdProf below INDETERMINADO is a teacher fixed by the data, and such teachers have no use
    // counter to keep.
    if (S.IdProf < INDETERMINADO) return;
    if (S.IdProfElegido < 0 || S.IdProfElegido >= INDETERMINADO) return;
    // Looks for another holder of the use. With two separate rings of one line and the same chosen
    // teacher, placing the second or removing the first leaves the counter as it is; it moves for
    // the first ring placed and the last one removed.
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        if (i == s) continue;
        const TSesion& x = Escuela().Sesiones[i];
        if (x.Posicion < 0 || x.IdProfElegido != S.IdProfElegido || x.Linea != S.Linea) continue;
        if (MismoAnillo(s, i)) continue;
        return;
    }
    // Without a valid subject-teacher row there is no counter to change. The row is expected to
    // list the chosen teacher, and if it does not, the loop below ends without any change.
    if (S.FilaAsigProf < 0 || S.FilaAsigProf >= MaxAsigProf) return;
    TAsigProf& fila = Escuela().AsigProf[S.FilaAsigProf];
    for (size_t j = 0; j < std::size(fila.IdProfes); ++j) {
        if (fila.IdProfes[j] != S.IdProfElegido) continue;
        // The counter is a byte: it neither wraps below 0 nor above 255.
        if (delta < 0 && fila.Usos[j] > 0) --fila.Usos[j];
        if (delta > 0 && fila.Usos[j] < 255) ++fila.Usos[j];
        return;
    }
}

void CambiaUsosAnillo(int s, int delta)
{
    std::vector<std::pair<int32_t, int32_t>> vistas; // (line, chosen teacher) already counted
    RecorreAnillo(s, [&](int m, const TSesion& x) {
        if (!LineaReal(x)) return;
        const std::pair<int32_t, int32_t> clave{x.Linea, x.IdProfElegido};
        for (const auto& v : vistas)
            if (v == clave) return;
        vistas.push_back(clave);
        CambiaUso(m, delta);
    });
}

// What the analysis may choose before the user decides: the candidate
// teachers (with their uses) and, through that choice, the emptied room
// choices of unplaced sessions. Taken before the analysis, given back when
// nothing is put.
class EleccionesPrevias
{
  public:
    EleccionesPrevias()
    {
        // Zero when there is no session array, and also when UltimaSesion is -1, so both snapshots
        // are then empty and the restore loop does nothing.
        const int n = Escuela().Sesiones ? std::min(Escuela().UltimaSesion + 1, MaxSesiones) : 0;
        for (int i = 0; i < n; ++i) {
            prof_.push_back(Escuela().Sesiones[i].IdProfElegido);
            aula_.push_back(Escuela().Sesiones[i].IdAulaElegida);
        }
    }
    void RestauraUsos() const { usos_.Restaura(); }
    // The rooms the user chose in the room question stay; only the choices
    // the teacher choice emptied come back.
    void RestauraTodo() const
    {
        for (size_t i = 0; i < prof_.size(); ++i) {
            TSesion& s = Escuela().Sesiones[i];
            s.IdProfElegido = prof_[i];
            if (s.IdAulaElegida == VACIO) s.IdAulaElegida = aula_[i];
        }
        RestauraUsos();
    }

  private:
    std::vector<int32_t> prof_, aula_;
    // Filled by its own constructor when the snapshot object is created, so the object must exist
    // before the analysis starts counting uses.
    UsosGuardados usos_;
};

// The analysis reads CopiaTextoLibre: while it runs the text belongs to the
// entity it will be put for (the current view's), and afterwards it is the
// copy the user made again.
class TextoParaEntidad
{
  public:
    TextoParaEntidad(const TEntidad* entidades, int entidad) : guardado_(EstadoEditor().CopiaTextoLibre)
    {
        if (EstadoEditor().CopiaTextoLibre.Posicion == -1) return;
        // All three owners are emptied first, so that the text ends with a single owner, the one
        // whose array matches. With an unusable entity it keeps none, and PonSesionEditada then
        // discards the record.
        EstadoEditor().CopiaTextoLibre.IdProf = EstadoEditor().CopiaTextoLibre.IdGrupo =
            EstadoEditor().CopiaTextoLibre.IdAula = VACIO;
        const TEntidad* e = EntidadUsable(entidades, entidad);
        if (!e) return;
        if (entidades == Escuela().Profes) EstadoEditor().CopiaTextoLibre.IdProf = e->Id;
        if (entidades == Escuela().Grupos) EstadoEditor().CopiaTextoLibre.IdGrupo = e->Id;
        if (entidades == Escuela().Aulas) EstadoEditor().CopiaTextoLibre.IdAula = e->Id;
    }
    // Runs at the end of the analysis block, so whoever needs the adjusted owner must copy it
    // before that.
    ~TextoParaEntidad() { EstadoEditor().CopiaTextoLibre = guardado_; }
    TextoParaEntidad(const TextoParaEntidad&) = delete;
    TextoParaEntidad& operator=(const TextoParaEntidad&) = delete;

  private:
    TTextoLibre guardado_;
};

// A text is empty when each of its lines starts with a zero character; its position and owner do
// not count.
bool TextoVacio(const TTextoLibre& t)
{
    for (const auto& linea : t.Lineas)
        if (linea[0] != 0) return false;
    return true;
}

// Free texts of the given owner (CopiaTextoLibre while it is being analysed)
// at cell C: those the report announces as removed.
std::vector<int> TextosDeLaCelda(const TTextoLibre& dueno, int C)
{
    std::vector<int> r;
    if (!Escuela().TextosLibres) return r;
    // Ids outside 0..INDETERMINADO-1 match nothing, otherwise two texts that both lack a teacher
    // would be taken for texts of the same owner.
    auto igual = [](int32_t a, int32_t b) { return a >= 0 && a < INDETERMINADO && a == b; };
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TTextoLibre& x = Escuela().TextosLibres[i];
        if (x.Posicion == -1 || x.Posicion != C) continue;
        if (igual(x.IdProf, dueno.IdProf) || igual(x.IdGrupo, dueno.IdGrupo) || igual(x.IdAula, dueno.IdAula))
            r.push_back(i);
    }
    return r;
}

// A record can be taken when it has no position or when its text is empty, even if it still
// carries a position.
bool HayRegistroTextoLibre()
{
    if (!Escuela().TextosLibres) return false;
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (Escuela().TextosLibres[i].Posicion == -1 || TextoVacio(Escuela().TextosLibres[i])) return true;
    return false;
}

void AvisoTextosAgotados()
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                         TraduceFormato("SLimTextLib",
                                        "Se ha alcanzado el l\xEDmite de textos libres disponible (%d)",
                                        MaxTextosLibres));
}

// The first unplaced session like `s` (of its connection, else of its line).
int SesionIdenticaSinColocar(int s)
{
    const TSesion& e = Escuela().Sesiones[s];
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        const TSesion& x = Escuela().Sesiones[i];
        // Placed sessions and records without a line are passed over, so a placed s cannot be
        // returned as its own substitute.
        if (x.Posicion >= 0 || x.Linea == VACIO) continue;
        // The connection decides when s has one, even if the lines differ; the line is compared
        // only for a session without a connection.
        if (e.NCON != static_cast<int16_t>(VACIO) ? x.NCON == e.NCON : x.Linea == e.Linea) return i;
    }
    return -1;
}

std::string Reasignacion(const TEntidad* arr, int capacidad, int32_t id)
{
    if (id < 0 || id >= INDETERMINADO) return {};
    return std::string("(") + AbrevDe(arr, capacidad, id) + ")";
}

// Cells are numbered day after day, so with 12 cells a day position 30 gives 30 / 12 + 1 = day 3.
// A negative position, or a week without cells, gives the text for an unplaced session.
std::string DiaHora(int posicion)
{
    const int cd = CeldasDia(Escuela());
    if (posicion < 0 || cd <= 0) return TraduceTexto("SSinColocar", "Sin colocar");
    char dia[32], hora[32];
    std::snprintf(dia, sizeof dia, ": %d, ", posicion / cd + 1);
    std::snprintf(hora, sizeof hora, ": %1.1f", HoraDeCelda(posicion));
    // The literal is split because the letter a is also a hexadecimal digit and would be read as
    // part of the escape before it.
    return TraduceTexto("SDia", "D\xED"
                                "a") +
           dia + TraduceTexto("SHora", "Hora") + hora;
}

} // namespace

// Stays empty when the school has no subject-teacher rows, and Restaura then touches nothing.
UsosGuardados::UsosGuardados()
{
    if (!Escuela().AsigProf) return;
    for (int f = 0; f < MaxAsigProf; ++f) {
        std::array<uint8_t, 10> u{};
        std::memcpy(u.data(), Escuela().AsigProf[f].Usos, u.size());
        usos_.push_back(u);
    }
}

// Entry f belongs to row f, so the table must not be reordered or released between the snapshot
// and this call.
void UsosGuardados::Restaura() const
{
    for (size_t f = 0; f < usos_.size(); ++f)
        std::memcpy(Escuela().AsigProf[f].Usos, usos_[f].data(), usos_[f].size());
}

// The test that guards indexing of Sesiones here: it covers a missing array, negative values such
// as -1, and records beyond the last one in use.
bool SesionReal(int s)
{
    return Escuela().Sesiones && s >= 0 && s <= Escuela().UltimaSesion && s < MaxSesiones;
}

// Recognises an array by its start address, so a pointer to a later element gives 0. Null is
// refused first because it would compare equal to an array pointer that is itself null.
int CapacidadDeEntidades(const TEntidad* entidades)
{
    if (!entidades) return 0;
    if (entidades == Escuela().Grupos) return MaxGrupos;
    if (entidades == Escuela().Profes) return MaxProfes;
    if (entidades == Escuela().Aulas) return MaxAulas;
    return 0;
}

// With 12 cells a day, day 2 and slot 5 give 2 * 12 + 5 = 29. The last test keeps the result
// inside the fixed size of the occupancy grids even if the configured week is larger.
int CeldaDeSemana(int dia, int hueco)
{
    if (dia < 0 || dia >= Escuela().NumDias || hueco < 0 || hueco >= CeldasDia(Escuela())) return -1;
    const int c = dia * CeldasDia(Escuela()) + hueco;
    return c < MaxCeldasSemana ? c : -1;
}

int InterfazEdicion::MuestraInforme(const TInformeColocacion&)
{
    return mrCancel;
}

// The caller keeps ownership and must keep the object alive while it is installed; the returned
// pointer lets it put the previous one back later.
InterfazEdicion* InstalaInterfazEdicion(InterfazEdicion* i)
{
    return std::exchange(Instalada(), i);
}

InterfazEdicion& InterfazEdicionActual()
{
    return Instalada() ? *Instalada() : PorDefecto();
}

// ---- fixed and marked ----

void FijaSesion(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    const int s = SesionEnCelda(entidades, entidad, dia, hueco);
    if (s < 0) return;
    CambiaEstadoAnillo(s, MarcaFija, MarcaMarcada);
}

void MarcaSesion(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    const int s = SesionEnCelda(entidades, entidad, dia, hueco);
    if (s < 0) return;
    CambiaEstadoAnillo(s, MarcaMarcada, MarcaFija);
}

void FijaTodoHorario(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    PonEstadoEnHorario(entidades, entidad, dia, hueco, MarcaFija);
}

void MarcaTodoHorario(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    PonEstadoEnHorario(entidades, entidad, dia, hueco, MarcaMarcada);
}

// Walks the session records directly instead of a grid, so it reaches placed sessions of all
// entities. Unplaced sessions keep their marks, and of the old marks of placed ones only
// MarcaBusqueda stays.
void FijaTodaSolucion(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    const int s = SesionEnCelda(entidades, entidad, dia, hueco);
    if (s < 0) return;
    const uint8_t estado = Escuela().Sesiones[s].Marcas & MarcaFija;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        if (Escuela().Sesiones[i].Posicion >= 0)
            Escuela().Sesiones[i].Marcas =
                static_cast<uint8_t>((Escuela().Sesiones[i].Marcas & MarcaBusqueda) | estado);
    Escuela().SolucionModificada = 1;
}

// ---- removing ----

void QuitaSesionCelda(const TEntidad* entidades, int entidad, int dia, int hueco)
{
    const int s = SesionEnCelda(entidades, entidad, dia, hueco);
    if (s < 0) {
        // The entity and cell are checked again because SesionEnCelda gives the same -1 for an
        // empty cell and for an invalid request, and only the first may go on to the free texts.
        if (!EntidadUsable(entidades, entidad) || CeldaDeSemana(dia, hueco) < 0) return;
        const int t = BuscaTextoLibre(dia, hueco, entidades, entidad);
        if (t >= 0) {
            VaciaTextoLibre(Escuela().TextosLibres[t]);
            Escuela().SolucionModificada = 1;
        }
        return;
    }
    Escuela().SolucionModificada = 1;
    RecorreAnillo(s, [](int, TSesion& m) { m.Marcas = 0; });
    QuitaAnillo(s);
    // CambiaUso skips the sessions of this ring when it looks for another holder, so the count
    // does not depend on the ring being out already.
    DescuentaUsosAnillo(s);
}

// ---- use counters ----

void DescuentaUsosAnillo(int sesion)
{
    CambiaUsosAnillo(sesion, -1);
}

void CuentaUsosAnillo(int sesion)
{
    CambiaUsosAnillo(sesion, 1);
}

// ---- the put ----

int PonSesionEditada(int dia, int hueco, const TEntidad* entidades, int entidad)
{
    if (EstadoEditor().SesionPorPoner == -1 && EstadoEditor().CopiaTextoLibre.Posicion == -1) return mrOk;
    if (!Escuela().Sesiones) return mrCancel;
    // May be -1 for a cell outside the week; the put still goes on to the analysis, so that the
    // user gets a report, and is then forced to be impossible.
    const int C = CeldaDeSemana(dia, hueco);
    // A session that is already placed is not moved: an unplaced one of the same connection or
    // line takes its place as the edited session, and that change stays even if the put is
    // cancelled later.
    if (SesionReal(EstadoEditor().SesionPorPoner) &&
        Escuela().Sesiones[EstadoEditor().SesionPorPoner].Posicion >= 0) {
        const int otra = SesionIdenticaSinColocar(EstadoEditor().SesionPorPoner);
        if (otra < 0) {
            plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                                 TraduceTexto("STodasColoc",
                                              "Todas las sesiones id\xE9nticas a la editada\\n o de la "
                                              "misma conexi\xF3n est\xE1n colocadas"));
            return mrNone;
        }
        EstadoEditor().SesionPorPoner = otra;
    }

    // Entries the analysis leaves at -1 fail SesionReal and are skipped when the displaced rings
    // are removed.
    int lista[2 * MaxListaManual];
    for (int& x : lista)
        x = -1;
    int imposible = 0, avisos = 0, r = mrOk;
    // Must be taken before AnalizarColocacion, which may choose teachers, empty room choices and
    // count uses.
    const EleccionesPrevias previas;
    TTextoLibre texto = EstadoEditor().CopiaTextoLibre;
    std::vector<int> textosQuitados;
    TInformeColocacion informe;
    {
        // The hourglass is down before the report waits for the user.
        const EstadoOcupado ocupado(TraduceTexto("STrabajando", " - Trabajando . . ."));
        for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
            Escuela().Sesiones[i].Marcas &= static_cast<uint8_t>(~MarcaBusqueda);
        // The caller emptied the moves of this edit: a drag has already
        // recorded the cell its ring leaves, which "Ver cambios" shows.
        OlvidaEleccionesAula();
        {
            const TextoParaEntidad paraEntidad(entidades, entidad);
            // Copied while the text belongs to the current entity. The guard puts the user's own
            // copy back at the end of this block, and the owner is needed later for the new
            // record.
            texto = EstadoEditor().CopiaTextoLibre;
            AnalizarColocacion(informe, C < 0 ? -1 : C, &imposible, &avisos, lista);
            if (EstadoEditor().SesionPorPoner == -1)
                textosQuitados = TextosDeLaCelda(EstadoEditor().CopiaTextoLibre, C);
        }
        // A cell outside the week cannot take anything.
        if (C < 0) imposible = 1;
        if (imposible)
            AnadeLineaInforme(
                informe, TraduceTexto("SImposibleColocar", "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!"));
    }
    // With neither a warning nor an impossibility no report is shown and r stays mrOk.
    if (imposible || avisos) r = InterfazEdicionActual().MuestraInforme(informe);
    // An impossible placement is cancelled whatever the report returns.
    if (imposible || r == mrCancel) {
        previas.RestauraTodo();
        return mrCancel;
    }
    const bool esTexto = !SesionReal(EstadoEditor().SesionPorPoner);
    // A free text needs a record; without one nothing is displaced for it.
    if (esTexto && textosQuitados.empty() && !HayRegistroTextoLibre()) {
        previas.RestauraTodo();
        AvisoTextosAgotados();
        return mrCancel;
    }

    // The uses the analysis counted while choosing teachers are counted
    // again below, once, for what is really placed.
    previas.RestauraUsos();
    std::vector<std::pair<int, int>> desplazadas; // (ring, its cell)
    // The cell is noted before QuitaAnillo, since CeldaDelAnillo gives -1 once the ring is out.
    // The AnilloColocado test also lets a ring listed twice be handled once, so its use is not
    // taken off twice.
    for (int i = 0; i < MaxListaManual; ++i)
        if (SesionReal(lista[i]) && AnilloColocado(lista[i])) {
            desplazadas.emplace_back(lista[i], CeldaDelAnillo(lista[i]));
            QuitaAnillo(lista[i]);
            DescuentaUsosAnillo(lista[i]);
        }

    if (!esTexto) {
        const int S = EstadoEditor().SesionPorPoner;
        ColocaAnillo(S, C);
        if (!AnilloColocado(S)) {
            // Refused on the cells of its head: the displaced rings go back
            // where they were, so nothing has changed.
            previas.RestauraTodo();
            for (const auto& [anillo, celda] : desplazadas)
                if (celda >= 0) ColocaAnillo(anillo, celda);
            plat::MuestraMensaje(
                plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                TraduceTexto("SImposibleColocar", "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!"));
            return mrCancel;
        }
        // Counted after the placement is confirmed, so a refused ring adds no use.
        CuentaUsosAnillo(S);
        Escuela().SolucionModificada = 1;
        return r;
    }

    // The replaced texts are emptied before a record is requested, because their records may be
    // the only ones available; the earlier check let the put through on that ground.
    for (int t : textosQuitados)
        VaciaTextoLibre(Escuela().TextosLibres[t]);
    const int nuevo = NuevoTextoLibre();
    if (nuevo < 0) return r; // cannot happen: a record was found above
    TTextoLibre& t = Escuela().TextosLibres[nuevo];
    // Content comes from the user's copy, while position and owner are overwritten below with the
    // target cell and the entity of the view.
    t = EstadoEditor().CopiaTextoLibre;
    t.Posicion = static_cast<int16_t>(C);
    t.IdProf = texto.IdProf;
    t.IdGrupo = texto.IdGrupo;
    t.IdAula = texto.IdAula;
    // A text without owner or content does not keep its record. Putting an empty text therefore
    // just clears the entity's texts at that cell.
    if ((t.IdProf == VACIO && t.IdGrupo == VACIO && t.IdAula == VACIO) || TextoVacio(t)) VaciaTextoLibre(t);
    Escuela().SolucionModificada = 1;
    return r;
}

int PonSesionEditadaYGenera(int dia, int hueco, const TEntidad* entidades, int entidad)
{
    const int r = PonSesionEditada(dia, hueco, entidades, entidad);
    if (r == mrYes) InterfazEdicionActual().GeneraHorario(TModoGeneracion::PonerDesplazadas);
    // Runs after the generation, so that the free texts are judged against the final positions of
    // the sessions.
    if (r != mrCancel) DepuraTextosLibres();
    return r;
}

// ---- what the next put places ----

void MuestraSesionEditada(int sesion)
{
    TTextosSesion& t = EstadoEditor().TextosEditados;
    std::string rg, rp, ra;
    if (!SesionReal(sesion) || !LineaReal(Escuela().Sesiones[sesion])) {
        // Clears the shown texts but leaves SesionPorPoner as it was; the copied free text is
        // emptied in both branches.
        t = TTextosSesion{};
    } else {
        EstadoEditor().SesionPorPoner = sesion;
        const TSesion& s = Escuela().Sesiones[sesion];
        // The length is bounded with strnlen because an abbreviation may fill its field without a
        // closing zero.
        t.Asig = IndiceValido(s.IdNomAsig, MaxNomAsig) && Escuela().NomAsig
                     ? std::string(Escuela().NomAsig[s.IdNomAsig].ABREV,
                                   strnlen(Escuela().NomAsig[s.IdNomAsig].ABREV,
                                           sizeof Escuela().NomAsig[s.IdNomAsig].ABREV))
                     : std::string();
        t.Prof = AbrevDe(Escuela().Profes, MaxProfes, s.IdProf);
        if (t.Prof.empty()) t.Prof = AbrevDe(Escuela().Profes, MaxProfes, s.IdProfElegido);
        t.Grupo = AbrevDe(Escuela().Grupos, MaxGrupos, s.IdGrupo);
        t.Aula = AbrevDe(Escuela().Aulas, MaxAulas, s.IdAula);
        if (t.Aula.empty()) t.Aula = AbrevDe(Escuela().Aulas, MaxAulas, s.IdAulaElegida);
        // Converts pieces to half units. With MediasHoras 1, three pieces are 3 halves and show as
        // 1 followed by the half sign; with MediasHoras 0 they are 6 halves and show as 3.
        const int medias = s.NumPiezas * (2 - Escuela().MediasHoras);
        char num[16];
        std::snprintf(num, sizeof num, "%d", medias / 2);
        t.Sesiones = num;
        if (medias % 2 != 0) t.Sesiones += "\xBD";
        t.Tipo = s.TIPO ? std::string(1, s.TIPO) : std::string();
        t.DiaHora = DiaHora(s.Posicion);
        t.PatronProf = s.IdProf == INDETERMINADO ? "*" : "";
        const TLineaAsig* linea = ObtenLineaAsig(s.Linea);
        t.PatronAula = s.IdAula == INDETERMINADO && linea
                           ? std::string(linea->AULA, strnlen(linea->AULA, sizeof linea->AULA))
                           : std::string();
        t.Posicion = s.Posicion >= 0 ? s.Posicion : -1;
        rg = Reasignacion(Escuela().Grupos, MaxGrupos, s.IdGrupoR);
        rp = Reasignacion(Escuela().Profes, MaxProfes, s.IdProfR);
        ra = Reasignacion(Escuela().Aulas, MaxAulas, s.IdAulaR);
    }
    // With the copied text emptied, the session is what the next put takes.
    VaciaTextoLibre(EstadoEditor().CopiaTextoLibre);
    std::string estado, panel;
    // Without a subject abbreviation both strings stay empty, and the call below then blanks the
    // panels.
    if (!t.Asig.empty()) {
        estado = TraduceTexto("SAsig", "Asig") + ": " + t.Asig + "  " + TraduceTexto("SGrup", "Grup") + ": " +
                 t.Grupo + rg + "  " + TraduceTexto("SProf", "Prof") + ": " + t.Prof + rp + "  " +
                 TraduceTexto("SAula", "Aula") + ": " + t.Aula + ra + "  " + TraduceTexto("SSes", "Ses") +
                 ": " + t.Sesiones + "  " + TraduceTexto("STipo", "Tipo") + ": " + t.Tipo + " (" + t.DiaHora +
                 ")";
        panel = t.Asig + " " + t.Grupo + rg + " " + t.Prof + rp + " " + t.Aula + ra + "  " + t.Sesiones +
                "  " + t.Tipo + "  \n" + t.DiaHora;
    }
    InterfazEdicionActual().MuestraTextosEditados(estado, panel);
}

void MuestraTextoLibreEditado(int texto)
{
    TTextosSesion& t = EstadoEditor().TextosEditados;
    std::string estado, panel;
    if (!Escuela().TextosLibres || texto < 0 || texto >= MaxTextosLibres) {
        // Only the position and its text are reset here, which is enough for the test below to
        // leave both strings empty.
        t.Posicion = -1;
        t.DiaHora.clear();
    } else {
        // PonSesionEditada prefers a session over a free text, so the session has to be cleared
        // for the text to be put.
        EstadoEditor().SesionPorPoner = -1;
        EstadoEditor().CopiaTextoLibre = Escuela().TextosLibres[texto];
        t.Posicion =
            EstadoEditor().CopiaTextoLibre.Posicion >= 0 ? EstadoEditor().CopiaTextoLibre.Posicion : -1;
        t.DiaHora = DiaHora(t.Posicion);
    }
    if (t.Posicion >= 0) {
        const TTextoLibre& x = EstadoEditor().CopiaTextoLibre;
        const std::string g = AbrevDe(Escuela().Grupos, MaxGrupos, x.IdGrupo),
                          p = AbrevDe(Escuela().Profes, MaxProfes, x.IdProf),
                          a = AbrevDe(Escuela().Aulas, MaxAulas, x.IdAula);
        const std::string linea(x.Lineas[0], strnlen(x.Lineas[0], sizeof x.Lineas[0]));
        estado = TraduceTexto("SGrup", "Grup") + ": " + g + "  " + TraduceTexto("SProf", "Prof") + ": " + p +
                 "  " + TraduceTexto("SAula", "Aula") + ": " + a + "  " + TraduceTexto("STexto", "Texto") +
                 ": " + linea + "  (" + t.DiaHora + ")";
        panel = g + " " + p + " " + a + " " + linea + " \n" + t.DiaHora;
    }
    InterfazEdicionActual().MuestraTextosEditados(estado, panel);
}

int CeldaDelAnillo(int s)
{
    if (!SesionReal(s)) return -1;
    const int h = BuscaCabezaAnillo(s);
    if (!SesionReal(h)) return -1;
    const TSesion& x = Escuela().Sesiones[h];
    if (x.Posicion < 0) return -1;
    // Goes back from the head's own cell to the start of the ring. With the head at cell 20, a
    // step of 2, Desplazamiento 1 and Pieza 1, the result is 20 - 2 * 2 = 16. A negative result
    // falls back to the head's cell.
    const int c = x.Posicion - Paso(Escuela()) * (x.Desplazamiento + x.Pieza);
    return c >= 0 ? c : x.Posicion;
}

// The head's position stands for the whole ring; the head is validated before its record is read.
bool AnilloColocado(int s)
{
    return SesionReal(s) && SesionReal(BuscaCabezaAnillo(s)) &&
           Escuela().Sesiones[BuscaCabezaAnillo(s)].Posicion >= 0;
}

int SaltaBloqueConexion(int n)
{
    // A negative index comes back unchanged and one above the records goes down by one, so a
    // downward walk ends or advances.
    if (!SesionReal(n)) return n < 0 ? n : n - 1;
    const TLineaAsig* linea = ObtenLineaAsig(Escuela().Sesiones[n].Linea);
    const int16_t a = linea ? linea->NCON : static_cast<int16_t>(VACIO);
    // Position and connection are taken before n moves, as they define the block. If sessions 7, 8
    // and 9 belong to one connection and stand in cell 15, starting at 9 returns 6.
    const int32_t p = Escuela().Sesiones[n].Posicion;
    --n;
    if (n < 0 || a == static_cast<int16_t>(VACIO)) return n;
    while (n >= 0) {
        const TLineaAsig* l = ObtenLineaAsig(Escuela().Sesiones[n].Linea);
        // The block ends at the first session that differs, so members of the connection further
        // down, beyond a foreign session, are not skipped.
        if (!l || l->NCON != a || Escuela().Sesiones[n].Posicion != p) break;
        --n;
    }
    return n;
}

} // namespace modelo
