/*
 * Keeps the course, student and course-subject tables consistent while the editors open, change
 * and close them. Lists are numbered by walking a sort tag, and bulk edits go through one helper
 * that collects the rows before writing. For courses, hooks on the table recompute the key before
 * a write and, once it is stored, carry a changed key to the dependent tables and the
 * working-course state. Subjects are derived from what the students take and sorted into common,
 * optional and not used. The course hooks must be installed before the course table is opened and
 * renumbered, because that pass refreshes the keys through them.
 */
#include "organiser/Editores.h"

#include "organiser/Avisos.h"
#include "organiser/Esquema.h"

#include <algorithm>
#include <map>

namespace organizador {

namespace {

// Runs `f` on every shown row of `t`, each edited and written; the rows are
// taken first, so a change that moves a row in the current order (or out of
// the filter) skips none. The display waits until the end.
template <class F> void CadaFila(plat::Tabla& t, F&& f)
{
    // A return inside `f` ends only its own row, which is still published. The cursor finishes on
    // the first row, so a caller that needs its old position has to save it, as PropagaBloque
    // does.
    std::vector<plat::Marcador> filas;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        filas.push_back(t.ObtenMarcador());
    plat::ControlesRetenidos retenidos(t);
    for (const plat::Marcador& m : filas) {
        if (!t.MarcadorValido(m)) continue;
        t.IrAMarcador(m);
        t.Edita();
        f(t);
        t.Publica();
    }
    t.Primero();
}

std::string Asig(int i)
{
    return "ASIG" + std::to_string(i);
}

// An empty string counts as blank too, because the search for a non-space finds nothing in it.
bool EnBlanco(const std::string& s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}

bool Contiene(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The non-empty subjects of the current student.
std::vector<std::string> AsignaturasDe(plat::Tabla& alum)
{
    // Slots may have gaps: with only ASIG1 and ASIG3 filled, the list holds two entries in slot
    // order. A subject entered twice appears twice.
    std::vector<std::string> v;
    for (int i = 1; i <= 20; ++i) {
        std::string a = alum(Asig(i)).ComoTexto();
        if (!a.empty()) v.push_back(std::move(a));
    }
    return v;
}

} // namespace

void RenumeraPor(plat::Tabla& t, const char* tag)
{
    // The walk writes N, so `tag` must not be N itself or rows would move under the cursor. Each
    // Publica runs the hooks installed on `t`, and an active filter limits the numbering to the
    // shown rows.
    t.FijaIndice(tag);
    int n = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        t.Edita();
        t("N").FijaEntero(++n);
        t.Publica();
    }
    t.FijaIndice("N");
    t.Primero();
}

// ---- courses -------------------------------------------------------------

std::string TncDe(const std::string& turno, const std::string& nivel, const std::string& curso)
{
    // Different parts can give one key: NIVEL "1" with CURSO "2A" and NIVEL "12" with CURSO "A"
    // both end in "12A". That is why the duplicate check compares the joined key.
    std::string r = turno;
    r += nivel;
    r += curso;
    return r;
}

// The hooks capture `this`, and the destructor takes them off through the table reference, so the
// table must outlive this object.
ReglasCursos::ReglasCursos(plat::Tabla& cursos, EstadoOrganizador& estado) : t_(cursos), estado_(estado)
{
    t_.AlNuevoRegistro = [this](plat::Tabla& t) { t("N").FijaEntero(estado_.NActual); };
    t_.AntesDePublicar = [this](plat::Tabla& t) { AntesDePublicar(t); };
    t_.DespuesDePublicar = [this](plat::Tabla& t) { DespuesDePublicar(t); };
}

ReglasCursos::~ReglasCursos()
{
    t_.AlNuevoRegistro = nullptr;
    t_.AntesDePublicar = nullptr;
    t_.DespuesDePublicar = nullptr;
}

void ReglasCursos::AntesDePublicar(plat::Tabla& t)
{
    // A pair left by a write that never reached DespuesDePublicar must not be applied to this one.
    tncAnterior_.clear();
    tncNuevo_.clear();
    const bool nuevo = t.Estado() == plat::EstadoTabla::Insertando;
    // The old key has to be read before TNC is overwritten below. A new row has none, so it starts
    // no key change.
    const std::string anterior = nuevo ? std::string() : t("TNC").ComoTexto();
    const std::string tnc = TncDe(t("TURNO").ComoTexto(), t("NIVEL").ComoTexto(), t("CURSO").ComoTexto());
    if (comprueba_) {
        const int ngrup = t("NGRUP").ComoEntero();
        if (ngrup < 0 || ngrup > kMaxGruposCurso) {
            Aviso(kMensajeNumGrupos);
            plat::Aborta();
        }
        if (!tnc.empty() && tnc != anterior) {
            // A second table object does the search, so the editor's cursor and its pending edit
            // stay where they are.
            plat::Tabla otros(t.BaseDatos(), t.NombreTabla());
            otros.Abre();
            for (otros.Primero(); !otros.Eof(); otros.Siguiente())
                if (otros.NumRegistro() != (nuevo ? -1 : t.NumRegistro()) &&
                    otros("TNC").ComoTexto() == tnc) {
                    Aviso(kMensajeTncRepetido + tnc);
                    plat::Aborta();
                }
        }
    }
    t("TNC").FijaTexto(tnc);
    // Remembered only after the checks, so a refused write leaves no key change pending.
    if (!anterior.empty() && anterior != tnc) {
        tncAnterior_ = anterior;
        tncNuevo_ = tnc;
    }
}

void ReglasCursos::DespuesDePublicar(plat::Tabla& t)
{
    if (tncAnterior_.empty()) return;
    // Taken into locals and cleared at once, so the early return below leaves nothing pending
    // either.
    const std::string anterior = std::move(tncAnterior_), nuevo = std::move(tncNuevo_);
    tncAnterior_.clear();
    tncNuevo_.clear();
    // Rows of a course whose key another course still has stay with that one.
    {
        // The renamed row is already stored under its new key, so a match on the old one is a
        // different course.
        plat::Tabla otros(t.BaseDatos(), t.NombreTabla());
        otros.Abre();
        for (otros.Primero(); !otros.Eof(); otros.Siguiente())
            if (otros("TNC").ComoTexto() == anterior) return;
    }
    CambiaClaveCurso(t.BaseDatos(), anterior, nuevo);
    // The working course follows only if it is the one renamed; otherwise the state keeps pointing
    // at its own course.
    if (estado_.TncActual == anterior) {
        estado_.TurnoActual = t("TURNO").ComoTexto();
        estado_.NivelActual = t("NIVEL").ComoTexto();
        estado_.CursoActual = t("CURSO").ComoTexto();
        estado_.TncActual = nuevo;
    }
}

void CambiaClaveCurso(const std::string& baseDatos, const std::string& anterior, const std::string& nuevo)
{
    for (const char* nombre :
         {"alum", "asigcur", "tipos", "tipgrup", "grupos", "tipos2", "tipgrup2", "conex"}) {
        plat::Tabla t(baseDatos, nombre);
        if (!t.Existe()) continue;
        t.Abre();
        plat::Campo& tnc = t("TNC");
        // Not every table has the composite keys, hence the null tests. They are rebuilt from the
        // row's own part: new key "MESO2" with GRUPO "A" gives TNCG "MESO2A".
        plat::Campo* tncg = t.BuscaCampo("TNCG");
        plat::Campo* tnccon = t.BuscaCampo("TNCCON");
        // Physical order: writing the key moves no row.
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            if (tnc.ComoTexto() != anterior) continue;
            t.Edita();
            tnc.FijaTexto(nuevo);
            if (tncg) tncg->FijaTexto(nuevo + t("GRUPO").ComoTexto());
            if (tnccon) tnccon->FijaTexto(nuevo + t("CON").ComoTexto());
            t.Publica();
        }
    }
}

void AbreCursos(plat::Tabla& cursos, ReglasCursos& reglas)
{
    // With the checks on, one stored row with a repeated key or an NGRUP out of range would abort
    // the renumbering and the opening with it. The hooks still recompute TNC and pass on any key
    // that changes.
    reglas.FijaComprueba(false);
    cursos.Abre();
    RenumeraPor(cursos, "ABREV");
    reglas.FijaComprueba(true);
}

void EligeCursoActual(plat::Tabla& cursos, EstadoOrganizador& estado)
{
    if (!cursos.Activa() || cursos.Vacia()) {
        estado.OlvidaCurso();
        return;
    }
    estado.TurnoActual = cursos("TURNO").ComoTexto();
    estado.NivelActual = cursos("NIVEL").ComoTexto();
    estado.CursoActual = cursos("CURSO").ComoTexto();
    estado.TncActual = cursos("TNC").ComoTexto();
}

// ---- students ------------------------------------------------------------

void AbreAlumnosCurso(plat::Tabla& alum, const std::string& tnc)
{
    if (!alum.Activa()) alum.Abre();
    // The table may still be open on another course. The new filter has to be on before the
    // renumbering, so that N counts this course's students alone.
    alum.FijaFiltrada(false);
    alum.FijaFiltro(plat::Filtro("TNC", tnc));
    alum.FijaFiltrada(true);
    RenumeraPor(alum, "NOMBRE");
}

void LimpiaGruposYDivisiones(plat::Tabla& alum)
{
    CadaFila(alum, [](plat::Tabla& t) {
        t("GRUPO").FijaTexto("");
        for (int i = 1; i <= 20; ++i)
            t("DIV" + std::to_string(i)).FijaTexto("");
    });
}

void LimpiaAnular(plat::Tabla& alum)
{
    CadaFila(alum, [](plat::Tabla& t) { t("ANULAR").FijaLogico(false); });
}

void InvierteAnular(plat::Tabla& alum)
{
    CadaFila(alum, [](plat::Tabla& t) { t("ANULAR").FijaLogico(!t("ANULAR").ComoLogico()); });
}

void AnulaConAsignatura(plat::Tabla& alum, const std::string& asig)
{
    // An empty code would match the unused slots and cancel nearly everyone.
    if (asig.empty()) return;
    CadaFila(alum, [&](plat::Tabla& t) {
        for (int i = 1; i <= 20; ++i)
            if (t(Asig(i)).ComoTexto() == asig) {
                t("ANULAR").FijaLogico(true);
                return;
            }
    });
}

// ---- subjects of a course ------------------------------------------------

int DerivaAsignaturasCurso(const std::string& baseDatos, const std::string& tnc)
{
    plat::Tabla t(baseDatos, "asigcur");
    t.Abre();
    t.FijaFiltro(plat::Filtro("TNC", tnc));
    t.FijaFiltrada(true);
    t.FijaIndice("N");
    t.Ultimo();
    // Taken before the blank rows are deleted, so a number freed by a deletion is not handed out
    // again here.
    int ultimoN = t.Vacia() ? 0 : t("N").ComoEntero();

    // Blank subjects of any course go.
    t.FijaFiltrada(false);
    // Siguiente is skipped after a deletion because the walk relies on Borra leaving the following
    // row current.
    for (t.Primero(); !t.Eof();)
        if (EnBlanco(t("ASIG").ComoTexto()))
            t.Borra();
        else
            t.Siguiente();
    t.FijaFiltrada(true);

    std::vector<std::string> tomadas, comunes;
    {
        plat::Tabla alum(baseDatos, "alum");
        alum.Abre();
        alum.FijaFiltro(plat::Filtro("TNC", tnc));
        alum.FijaFiltrada(true);
        if (!alum.Vacia()) {
            bool primero = true;
            for (alum.Primero(); !alum.Eof(); alum.Siguiente()) {
                // If all students are cancelled both lists stay empty and the course's rows end as
                // not used. With no students at all, the branch below lists the existing rows
                // instead, and they become optional.
                if (alum("ANULAR").ComoLogico()) continue;
                const std::vector<std::string> suyas = AsignaturasDe(alum);
                for (const std::string& a : suyas)
                    if (!Contiene(tomadas, a)) tomadas.push_back(a);
                // The first student seeds the common list and later ones only shrink it. Students
                // with {A, B, C} and {B, C, D} give B and C as common, A and D as optional. The
                // flag is needed because an empty common list can be a genuine result.
                if (primero) {
                    comunes = suyas;
                    primero = false;
                } else {
                    std::erase_if(comunes, [&](const std::string& a) { return !Contiene(suyas, a); });
                }
            }
        } else {
            for (t.Primero(); !t.Eof(); t.Siguiente())
                tomadas.push_back(t("ASIG").ComoTexto());
        }
    }

    // The classification below numbers optional rows in this order, and writing N does not move a
    // row in it.
    t.FijaIndice("ASIG");
    for (const std::string& a : tomadas) {
        bool hay = false;
        for (t.Primero(); !t.Eof() && !hay; t.Siguiente())
            hay = t("ASIG").ComoTexto() == a;
        if (hay) continue;
        t.Anade();
        t("N").FijaEntero(++ultimoN);
        t("TNC").FijaTexto(tnc);
        t("ASIG").FijaTexto(a);
        t("HORAS").FijaFlotante(0);
        t("CUENTA").FijaLogico(true);
        t("MOSTRAR").FijaLogico(true);
        t("TIPO").FijaEntero(kOptativa);
        t.Publica();
    }

    int contador = 1;
    CadaFila(t, [&](plat::Tabla& f) {
        const std::string a = f("ASIG").ComoTexto();
        if (Contiene(comunes, a)) {
            f("TIPO").FijaEntero(kComun);
        } else if (Contiene(tomadas, a)) {
            f("TIPO").FijaEntero(kOptativa);
            // Only optional rows are renumbered; common and unused ones keep their N, so N may
            // repeat within the course.
            f("N").FijaEntero(contador++);
        } else {
            f("TIPO").FijaEntero(kNoUsada);
        }
    });
    return ultimoN;
}

bool GruposDeCurso(const std::string& baseDatos, const std::string& tnc, int& ngrup)
{
    plat::Tabla t(baseDatos, "cursos");
    t.Abre();
    t.FijaIndice("TNC");
    // `ngrup` is left untouched when the course is not found.
    if (!t.BuscaClave({tnc})) return false;
    ngrup = t("NGRUP").ComoEntero();
    return true;
}

int ColumnasGrupoVisibles(int ngrup)
{
    return std::clamp(ngrup, 0, kMaxGruposCurso);
}

void DefectosAlCerrar(const std::string& baseDatos, const std::string& tnc, int numGrupos)
{
    plat::Tabla t(baseDatos, "asigcur");
    t.Abre();
    t.FijaFiltro(plat::Filtro("TNC", tnc));
    t.FijaFiltrada(true);
    // TIPO is not written here, so the two passes touch separate rows; optional subjects keep the
    // values entered for them.
    for (int tipo : {kComun, kNoUsada})
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            if (t("TIPO").ComoEntero() != tipo) continue;
            t.Edita();
            t("NDIV").FijaEntero(numGrupos);
            t("MAXALUM").FijaEntero(0);
            t("NPROF").FijaEntero(numGrupos);
            t.Publica();
        }
}

void PropagaBloque(plat::Tabla& t, const std::string& campo)
{
    if (t.Vacia()) return;
    const int bloque = t("BLOPT").ComoEntero();
    if (bloque == 0) return;
    // The values and the position are read before the walk, since CadaFila moves the cursor off
    // the changed row. The field's type decides which of the two values is written.
    const bool logico = t(campo).Tipo() == plat::TipoCampo::Logico;
    const bool si = t(campo).ComoLogico();
    const int valor = t(campo).ComoEntero();
    const plat::Marcador aqui = t.ObtenMarcador();
    CadaFila(t, [&](plat::Tabla& f) {
        if (f("BLOPT").ComoEntero() != bloque) return;
        if (logico)
            f(campo).FijaLogico(si);
        else
            f(campo).FijaEntero(valor);
    });
    if (t.MarcadorValido(aqui)) t.IrAMarcador(aqui);
}

} // namespace organizador
