// The fixed memory of one course and the working records of a run.
#include "organiser/MemoriaFija.h"
#include "organiser/Avisos.h"
#include "organiser/Etiquetas.h"
#include "platform/CampoFijo.h"
#include "platform/OrdenaShell.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace organizador {

namespace {

// An allocation that failed, with the tag of its place.
struct FalloMemoria
{
    // The tag given to Reserva, which the catching method passes on to MemInsuf.
    std::string donde;
};

// Runs one allocation; a failure (real or asked for by a test) becomes
// FalloMemoria with the tag, so the caller reports it once.
template <class F> void Reserva(const std::string& simula, const char* etiqueta, F&& f)
{
    // A simulated failure is thrown before `f` runs, so the target of the allocation is still
    // untouched. Of the real errors only bad_alloc is converted; another exception from `f` passes
    // through as it is.
    if (simula == etiqueta) throw FalloMemoria{etiqueta};
    try {
        f();
    } catch (const std::bad_alloc&) {
        throw FalloMemoria{etiqueta};
    }
}

// Division rounded up: 61 students in 3 parts give (61 + 2) / 3 = 21. Zero or negative `partes`
// give 0 instead of a division by zero.
int Techo(int total, int partes)
{
    return partes > 0 ? (total + partes - 1) / partes : 0;
}

} // namespace

// `n` counts characters without the terminator, so `destino` needs room for n + 1 bytes.
void CopiaCampo(char* destino, size_t n, std::string_view texto)
{
    plat::CopiaCampoFijo(destino, n + 1, texto);
}

// Reads at most `n` bytes, so a field filled to its full width needs no terminator.
std::string TextoCampo(const char* campo, size_t n)
{
    return std::string(campo, strnlen(campo, n));
}

// ---------------------------------------------------------------------------
// Fixed memory

bool MemoriaOrganizador::ReservaMemoFija(int nombres, int cursos, int asignaturas, int alumnos)
{
    // Starts from empty vectors, so a second call keeps no records of the previous course. If a
    // later allocation fails, what was already reserved is dropped too, and the caller finds
    // either the whole memory or none.
    LiberaMemoFija();
    try {
        Reserva(SimulaFalloMemoria, "EN MEMOFIJA 1", [&] { NomAsgOrg.resize(size_t(std::max(0, nombres))); });
        Reserva(SimulaFalloMemoria, "EN MEMOFIJA 2", [&] { CursosOrg.resize(size_t(std::max(0, cursos))); });
        Reserva(SimulaFalloMemoria, "EN MEMOFIJA 3",
                [&] { AsigCurOrg.resize(size_t(std::max(0, asignaturas))); });
        // There are never more types than students.
        Reserva(SimulaFalloMemoria, "EN MEMOFIJA 4", [&] { TiposOrg.resize(size_t(std::max(0, alumnos))); });
        Reserva(SimulaFalloMemoria, "EN MEMOFIJA 41",
                [&] { AlumnosOrg.resize(size_t(std::max(0, alumnos))); });
    } catch (const FalloMemoria& f) {
        LiberaMemoFija();
        MemInsuf(f.donde);
        return false;
    }
    IniciaMemoFija();
    return true;
}

// The working records go first because they hold indexes into these arrays, which would point at
// nothing once the arrays are empty.
void MemoriaOrganizador::LiberaMemoFija()
{
    LiberaClaves();
    NomAsgOrg = {};
    CursosOrg = {};
    AsigCurOrg = {};
    TiposOrg = {};
    AlumnosOrg = {};
    NumNomAsgOrg = NumCursosOrg = NumAsigCurOrg = NumTiposOrg = NumAlumnosOrg = 0;
    NumAsigsOrg = TotalAlumnosOrg = 0;
}

// Courses come before types and students because IniciaRegistro copies the code of the first
// course. Here that code is still blank; a later call to IniciaTipoOrg or IniciaAlumnoOrg picks up
// the code loaded by then.
void MemoriaOrganizador::IniciaMemoFija()
{
    for (int i = 0; i < int(NomAsgOrg.size()); ++i)
        IniciaNombreAsigOrg(i);
    for (int i = 0; i < int(CursosOrg.size()); ++i)
        IniciaCursoOrg(i);
    for (int i = 0; i < int(AsigCurOrg.size()); ++i)
        IniciaAsigCursoOrg(i);
    for (int i = 0; i < int(TiposOrg.size()); ++i)
        IniciaTipoOrg(i);
    for (int i = 0; i < int(AlumnosOrg.size()); ++i)
        IniciaAlumnoOrg(i);
    NumNomAsgOrg = NumCursosOrg = NumAsigCurOrg = NumTiposOrg = NumAlumnosOrg = 0;
    NumAsigsOrg = TotalAlumnosOrg = 0;
}

void MemoriaOrganizador::IniciaNombreAsigOrg(int i)
{
    NomAsgOrg[i] = {};
}

void MemoriaOrganizador::IniciaCursoOrg(int i)
{
    CursosOrg[i] = {};
    // Set after the reset, which overwrites the whole record, this array included.
    std::fill(std::begin(CursosOrg[i].NMAXAL), std::end(CursosOrg[i].NMAXAL), kSinLimitePropio);
}

void MemoriaOrganizador::IniciaAsigCursoOrg(int i)
{
    AsigCurOrg[i] = {};
    std::fill(std::begin(AsigCurOrg[i].NMAXAL), std::end(AsigCurOrg[i].NMAXAL), kSinLimitePropio);
}

void MemoriaOrganizador::IniciaRegistro(TTipoOrg& t) const
{
    t = {};
    // -1 is also what EsDelTipo returns for no match, so a type has to be given a number before
    // BuscaTipo can find it.
    t.Numero = -1;
    if (!CursosOrg.empty()) std::memcpy(t.CURSO, CursosOrg[0].ABREV, sizeof t.CURSO);
    // 0 is a real group, division or label here, so "none" needs its own mark, kNinguna, which the
    // reset does not give.
    t.GRUPO = kNinguna;
    for (TAsigTipoOrg& a : t.Asigs) {
        a.DIV = kNinguna;
        a.CON = kNinguna;
    }
}

void MemoriaOrganizador::IniciaTipoOrg(int i)
{
    IniciaRegistro(TiposOrg[i]);
}

void MemoriaOrganizador::IniciaAlumnoOrg(int i)
{
    IniciaRegistro(AlumnosOrg[i]);
}

// Compares four whole bytes, so a shorter code matches only when its remaining bytes are the same
// as well, and `codigo` must point to at least four readable bytes. `salta` leaves one position
// out, which lets a course be searched for other entries with its own code.
int MemoriaOrganizador::BuscaCurso(const char* codigo, int salta) const
{
    for (int i = 0; i < NumCursosOrg; ++i)
        if (i != salta && std::memcmp(CursosOrg[i].ABREV, codigo, 4) == 0) return i;
    return -1;
}

// Course and code together identify a subject: the same code in two courses is two entries with
// different positions.
int MemoriaOrganizador::BuscaAsigCurso(const char* curso, const char* asig, int salta) const
{
    for (int i = 0; i < NumAsigCurOrg; ++i)
        if (i != salta && std::memcmp(AsigCurOrg[i].CURSO, curso, 4) == 0 &&
            std::memcmp(AsigCurOrg[i].ASIG, asig, 4) == 0)
            return i;
    return -1;
}

// Adds the sizes of the types, not the student records, so NumTiposOrg and each NALUM must be up
// to date before the call.
int MemoriaOrganizador::CuentaAlumnosCurso(int curso) const
{
    int n = 0;
    for (int i = 0; i < NumTiposOrg; ++i)
        if (std::memcmp(TiposOrg[i].CURSO, CursosOrg[curso].ABREV, 4) == 0) n += TiposOrg[i].NALUM;
    return n;
}

// Gives the position after the last type with students, not how many there are: sizes 5, 0, 3, 0
// give 3. Gaps stay inside the range, so loops up to NumTiposOrg may meet empty types.
int MemoriaOrganizador::CuentaTipos()
{
    NumTiposOrg = 0;
    for (int i = 0; i < int(TiposOrg.size()); ++i)
        if (TiposOrg[i].NALUM > 0) NumTiposOrg = i + 1;
    return NumTiposOrg;
}

// Works like CuentaTipos, with gaps kept, but a record is in use here when NALUM is anything other
// than 0.
int MemoriaOrganizador::CuentaAlumnos()
{
    NumAlumnosOrg = 0;
    for (int i = 0; i < int(AlumnosOrg.size()); ++i)
        if (AlumnosOrg[i].NALUM != 0) NumAlumnosOrg = i + 1;
    return NumAlumnosOrg;
}

// A blank slot gives -1 without a search, the same answer as a subject that is not in the list of
// those counted.
int MemoriaOrganizador::PosicionCuenta(const char* asig) const
{
    const std::string a = TextoCampo(asig, 4);
    if (a.empty()) return -1;
    for (int i = 0; i < int(ListaAsigCuenta.size()); ++i)
        if (ListaAsigCuenta[i] == a) return i;
    return -1;
}

// Returns the message for the first excess found, courses before subjects, and an empty text when
// the limits hold. AsignaClavesOrg asks this before it reserves anything.
std::string MemoriaOrganizador::CompruebaLimites() const
{
    for (int c = 0; c < NumCursosOrg; ++c)
        if (CursosOrg[c].NGRUP > kMaxGruposCurso)
            return "El curso tiene m\xE1s de " + std::to_string(kMaxGruposCurso) +
                   " grupos. Imposible generar.";
    for (int s = 0; s < NumAsigCurOrg; ++s)
        if (AsigCurOrg[s].NDIV > kNumEtiquetas)
            return "La asignatura " + TextoCampo(AsigCurOrg[s].ASIG, 4) + " tiene m\xE1s de " +
                   std::to_string(kNumEtiquetas) + " divisiones. Imposible generar.";
    return {};
}

// ---------------------------------------------------------------------------
// Working records

void MemoriaOrganizador::IniciaClaveAlumno(TClaveAlumno& a)
{
    a.Tipo = -1;
    a.Cuenta = 0;
    a.Hecho = 0;
    a.Curso = kNinguna;
    a.Grupo = kNinguna;
    a.Opcion = 0;
    a.Repite = 0;
    a.Selec = 0;
    a.Asigs.fill(TAsigClave{});
}

// The fixed memory stays; only what AsignaClavesOrg builds goes. Emptying matters before a new
// run, because ReservaClaves uses resize, which would keep old elements, and later steps add to
// their totals.
void MemoriaOrganizador::LiberaClaves()
{
    ClavesAsig = {};
    ClavesCurso = {};
    ClavesAlumno = {};
    NumClavesAlumno = 0;
    rangosTipo_ = {};
    porGrupo_ = {};
    juntas_ = {};
    clavesListas_ = false;
}

int MemoriaOrganizador::ComparaAlumnos(int i, int j) const
{
    const int ti = ClavesAlumno[i].Tipo, tj = ClavesAlumno[j].Tipo;
    // A student without a type goes first, so the run (which walks from the
    // end) meets it last and never reads a type record before the array.
    const bool si = ti >= 1 && ti <= int(TiposOrg.size());
    const bool sj = tj >= 1 && tj <= int(TiposOrg.size());
    if (!si || !sj) return int(si) - int(sj);
    // Smaller types compare lower: type 2 with 30 students against type 5 with 12 gives 18, so
    // type 5 goes first. Equal sizes are settled by the number, which keeps the students of one
    // type together. A type's number must be its position plus one, since it is used as ti - 1.
    const int d = TiposOrg[ti - 1].NALUM - TiposOrg[tj - 1].NALUM;
    return d != 0 ? d : ti - tj;
}

// Swaps whole records, so positions change. That is why the sort runs before ConstruyeIndice,
// whose ranges and lists hold positions.
void MemoriaOrganizador::CambiaAlumnos(int i, int j)
{
    std::swap(ClavesAlumno[i], ClavesAlumno[j]);
}

// Every step of AsignaClavesOrg below throws FalloMemoria when it cannot
// reserve what it needs.

void MemoriaOrganizador::ReservaClaves()
{
    // 2. Subjects and courses.
    Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 1", [&] { ClavesAsig.resize(size_t(NumAsigCurOrg)); });
    Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 2", [&] { ClavesCurso.resize(size_t(NumCursosOrg)); });

    // 3. Slots in use, students of the types, one working student per record.
    NumAsigsOrg = 0;
    // This is the highest slot in use plus one, not a count: a student with slots 0 and 4 filled
    // gives 5. ClavesDeCursos works it out again once the subjects are packed.
    for (int i = 0; i < NumAlumnosOrg; ++i)
        for (int j = 0; j < kAsigsTipo; ++j)
            if (AlumnosOrg[i].Asigs[j].ASIG[0] != 0) NumAsigsOrg = std::max(NumAsigsOrg, j + 1);
    TotalAlumnosOrg = 0;
    for (int t = 0; t < NumTiposOrg; ++t)
        TotalAlumnosOrg += TiposOrg[t].NALUM;
    // Must count with the same test ClavesDeAlumnos uses to skip records, since that step fills
    // one element for each record it does not skip.
    int registros = 0;
    for (int i = 0; i < NumAlumnosOrg; ++i)
        registros += AlumnosOrg[i].NALUM != 0 ? 1 : 0;
    Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 3", [&] { ClavesAlumno.resize(size_t(registros)); });
    for (TClaveAlumno& a : ClavesAlumno)
        IniciaClaveAlumno(a);
}

void MemoriaOrganizador::ClavesDeAlumnos()
{
    // 4. The course of each subject.
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        // An unknown course is -1 here, while a working student marks it with kNinguna; code that
        // compares the two has to translate.
        ClavesAsig[s].Curso = BuscaCurso(AsigCurOrg[s].CURSO);
        ClavesAsig[s].NumDiv = AsigCurOrg[s].NDIV;
    }

    // 5. The working students, with their counted subjects packed.
    int n = 0;
    for (int i = 0; i < NumAlumnosOrg; ++i) {
        const TTipoOrg& r = AlumnosOrg[i];
        if (r.NALUM == 0) continue;
        TClaveAlumno& a = ClavesAlumno[n++];
        // The link from the working student back to its fixed record, which survives the sort
        // below.
        a.Origen = r.Numero;
        a.Cuenta = 1;
        const int c = BuscaCurso(r.CURSO);
        a.Curso = c < 0 ? kNinguna : uint8_t(c);
        a.Opcion = r.OPCION;
        a.Repite = r.REPITE;
        a.Selec = r.SELEC;
        a.Grupo = r.GRUPO;
        int e = 0;
        for (int j = 0; j < kAsigsTipo; ++j) {
            const TAsigTipoOrg& slot = r.Asigs[j];
            // Uncounted and blank slots take no entry, so slots MAT, an uncounted one and ING
            // become entries 0 and 1. A counted subject that its course does not have still takes
            // an entry, with Asig at -1, and later loops skip it.
            if (slot.ASIG[0] == 0 || PosicionCuenta(slot.ASIG) < 0) continue;
            TAsigClave& entrada = a.Asigs[e++];
            entrada.Asig = BuscaAsigCurso(r.CURSO, slot.ASIG);
            if (entrada.Asig >= 0) {
                ClavesAsig[entrada.Asig].Total += r.NALUM;
                ClavesAsig[entrada.Asig].Curso = c;
            }
            // Division and label mean something only together with a group; without one, both keep
            // the values of a fresh entry.
            if (r.GRUPO != kNinguna) {
                if (slot.DIV != kNinguna) entrada.Div = slot.DIV;
                entrada.Con = slot.CON;
            }
        }
    }
    NumClavesAlumno = n;

    // 6. Types, and the order of the run: largest types at the end.
    for (TClaveAlumno& a : ClavesAlumno)
        a.Tipo = BuscaTipo(a);
    // Needs the types found just above, since the comparison reads them. From here on the
    // positions of the students stay fixed.
    OrdenaShell(
        NumClavesAlumno, [this](int i, int j) { return ComparaAlumnos(i, j); },
        [this](int i, int j) { CambiaAlumnos(i, j); });
}

void MemoriaOrganizador::ClavesDeAsignaturas()
{
    // 7. Optimal counts and the matrices of each subject.
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        TClaveAsig& k = ClavesAsig[s];
        TAsigCursoOrg& asig = AsigCurOrg[s];
        // A subject without divisions gets no matrices, hence the TieneMatrices tests in the steps
        // that count or place students.
        if (asig.NDIV <= 0) continue;
        k.OptimoDiv = Techo(k.Total, asig.NDIV);
        // Raises the limit in the fixed record itself: 61 students in 3 divisions need 21, so a
        // limit of 20 becomes 21. With less, the divisions could not hold everyone.
        if (asig.MAXALUM < k.OptimoDiv) asig.MAXALUM = k.OptimoDiv;
        const int grupos = k.Curso >= 0 ? std::max(0, CursosOrg[k.Curso].NGRUP) : 0;
        // One row more than the divisions: with NDIV at 3, rows 0 to 2 are divisions and row 3
        // counts students who have a group but no division yet.
        const int filas = asig.NDIV + 1;
        Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 5", [&] { k.Alumnos.Crea(filas, grupos, 0); });
        Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 7", [&] { k.Conexion.Crea(filas, grupos, kNinguna); });
        Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 9",
                [&] { k.ConexionPrevia.Crea(filas, grupos, kNinguna); });
        Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 11", [&] {
            k.Marca.Crea(filas, grupos, kNinguna);
            k.EpocaMarca.Crea(filas, grupos, 0);
        });
        Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 12", [&] { k.AlumnosDiv.assign(size_t(filas), 0); });
    }

    // 8. Optional-block rings.
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        // Each subject points to the next one with the same BLOPT, wrapping round at the end, and
        // to itself when it is alone. With blocks A, B, A the links are 0 to 2, 1 to 1 and 2 to 0,
        // so following them visits a whole block and returns to the start.
        if (ClavesAsig[s].SigBloque != -1) continue;
        ClavesAsig[s].SigBloque = s;
        for (int k = 1; k < NumAsigCurOrg; ++k) {
            const int o = (s + k) % NumAsigCurOrg;
            if (AsigCurOrg[o].BLOPT == AsigCurOrg[s].BLOPT) {
                ClavesAsig[s].SigBloque = o;
                break;
            }
        }
    }
}

void MemoriaOrganizador::ClavesDeCursos()
{
    // 9. Courses.
    for (int c = 0; c < NumCursosOrg; ++c) {
        TClaveCurso& k = ClavesCurso[c];
        TCursoOrg& curso = CursosOrg[c];
        k.NumAsig = 0;
        k.NumGrupos = curso.NGRUP;
        // Comes from the types, so it uses NumTiposOrg as it stands: AsignaClavesOrg recounts the
        // students beforehand, but not the types.
        k.Total = CuentaAlumnosCurso(c);
        if (curso.NGRUP > 0) {
            k.OptimoGrupo = Techo(k.Total, curso.NGRUP);
            // Same rule as for divisions: 100 students in 3 groups need 34, so a lower limit is
            // raised to 34 in the fixed record.
            if (curso.MAXALUM < k.OptimoGrupo) curso.MAXALUM = k.OptimoGrupo;
            Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 13",
                    [&] { k.AlumnosGrupo.assign(size_t(curso.NGRUP), 0); });
            Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 15",
                    [&] { k.AlumnosOpcion.Crea(curso.NGRUP, kNumLetrasOpcion, 0); });
        }
    }

    // 10. Slots in use by the working students; subjects per course.
    NumAsigsOrg = 0;
    for (int i = 0; i < NumClavesAlumno; ++i)
        for (int j = 0; j < kAsigsTipo; ++j)
            if (ClavesAlumno[i].Asigs[j].Asig != -1) NumAsigsOrg = std::max(NumAsigsOrg, j + 1);
    for (int s = 0; s < NumAsigCurOrg; ++s)
        if (ClavesAsig[s].Curso >= 0) ++ClavesCurso[ClavesAsig[s].Curso].NumAsig;
}

void MemoriaOrganizador::AnotaAsignaturasJuntas()
{
    // Which subjects some student takes together (asked by the label rules
    // for every candidate label).
    Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 3",
            [&] { juntas_.assign(size_t(NumAsigCurOrg) * size_t(NumAsigCurOrg), 0); });
    // The square table is stored flat, row `s` and column `s2`: with 10 subjects, the pair 2 and 7
    // is at 27. Both loops cover the same entries, so a pair is marked in both directions and a
    // subject is also marked with itself.
    for (int i = 0; i < NumClavesAlumno; ++i) {
        const TClaveAlumno& a = ClavesAlumno[i];
        for (int j = 0; j < NumAsigsOrg; ++j)
            for (int k = 0; k < NumAsigsOrg; ++k) {
                const int s = a.Asigs[j].Asig, s2 = a.Asigs[k].Asig;
                if (s >= 0 && s2 >= 0 && ClavesAsig[s].Curso == (a.Curso == kNinguna ? -1 : a.Curso))
                    juntas_[size_t(s) * NumAsigCurOrg + s2] = 1;
            }
    }
}

void MemoriaOrganizador::CuentaAlumnosPrevios()
{
    // 11. The students placed before the run.
    for (int i = 0; i < NumClavesAlumno; ++i) {
        TClaveAlumno& a = ClavesAlumno[i];
        if (a.Grupo == kNinguna) continue;
        // A group the course does not have is dropped before anything is counted: with NGRUP at 3,
        // groups 0 to 2 are kept and 3 is cleared. AlumnosGrupo has just NGRUP elements, so
        // counting it would write past the end.
        if (a.Curso == kNinguna || a.Grupo >= CursosOrg[a.Curso].NGRUP) {
            a.Grupo = kNinguna;
            continue;
        }
        TClaveCurso& kc = ClavesCurso[a.Curso];
        const int g = a.Grupo;
        kc.AlumnosGrupo[g] += a.Cuenta;
        // Their option letters count too, or option separation would ignore
        // them when the run places others around them.
        if (a.Opcion >= 'A' && a.Opcion <= 'J') kc.AlumnosOpcion[g][a.Opcion - 'A'] += a.Cuenta;
        for (int j = 0; j < kAsigsTipo; ++j) {
            TAsigClave& e = a.Asigs[j];
            if (e.Asig < 0) continue;
            TClaveAsig& k = ClavesAsig[e.Asig];
            if (!k.TieneMatrices()) continue;
            const int ndiv = AsigCurOrg[e.Asig].NDIV;
            // A division above the extra row would fall outside the matrices, so it becomes "none"
            // and is counted in row NDIV by the next line.
            if (e.Div != kNinguna && e.Div > ndiv) e.Div = kNinguna;
            const int d = e.Div == kNinguna ? ndiv : e.Div;
            k.AlumnosDiv[d] += a.Cuenta;
            k.Alumnos[d][g] += a.Cuenta;
            k.Conexion[d][g] = e.Con;
        }
    }

    // 12. Divisions the search may choose.
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        TClaveAsig& k = ClavesAsig[s];
        // Starts at NDIV and loses one for each group that has students without a division: 4
        // divisions and two such groups leave 2. It reads the counts made just above, so it cannot
        // run earlier.
        k.DivUtiles = AsigCurOrg[s].NDIV;
        if (!k.TieneMatrices()) continue;
        for (int g = 0; g < k.Alumnos.Columnas(); ++g)
            if (k.Alumnos[AsigCurOrg[s].NDIV][g] > 0) --k.DivUtiles;
    }
}

// Builds the working records in an order where each step reads what the ones before left: sizes,
// students, matrices, courses, then the counts of students already placed. A limit exceeded
// returns false with AlumnoActual untouched and no call to MemInsuf; a failed allocation empties
// the records, sets kActualSinMemoria and reports the tag.
bool MemoriaOrganizador::AsignaClavesOrg()
{
    LiberaClaves();
    if (!CompruebaLimites().empty()) return false;
    CuentaAlumnos();
    try {
        ReservaClaves();
        ClavesDeAlumnos();
        ClavesDeAsignaturas();
        ClavesDeCursos();
        AnotaAsignaturasJuntas();
        CuentaAlumnosPrevios();
        // After CuentaAlumnosPrevios, which clears groups that do not exist; the index uses the
        // group number as a position.
        Reserva(SimulaFalloMemoria, "EN ASIGNACLAV 3", [&] { ConstruyeIndice(); });
    } catch (const FalloMemoria& f) {
        LiberaClaves();
        AlumnoActual = kActualSinMemoria;
        MemInsuf(f.donde);
        return false;
    }
    // 13.
    CuentaProfesores();
    // Raised at the very end, so an early return leaves it false, as LiberaClaves set it.
    clavesListas_ = true;
    return true;
}

void MemoriaOrganizador::ConstruyeIndice()
{
    int maxTipo = 0;
    for (int i = 0; i < NumClavesAlumno; ++i)
        maxTipo = std::max(maxTipo, ClavesAlumno[i].Tipo);
    rangosTipo_.assign(size_t(maxTipo) + 1, Rango{});
    // The sort keeps each type together: its key (size, number) is its own.
    for (int i = 0; i < NumClavesAlumno;) {
        const int t = ClavesAlumno[i].Tipo;
        int f = i;
        while (f < NumClavesAlumno && ClavesAlumno[f].Tipo == t)
            ++f;
        // A range runs from its first position to the one after its last. Types in the order -1,
        // -1, 3, 3, 1 give type 3 the range 2 to 4 and type 1 the range 4 to 5; students without a
        // type get none.
        if (t >= 0) rangosTipo_[t] = {i, f};
        i = f;
    }
    int grupos = 0;
    for (int c = 0; c < NumCursosOrg; ++c)
        grupos = std::max(grupos, CursosOrg[c].NGRUP);
    // One list per group number, as many as the largest course needs, and a last one for students
    // without a group: courses with 3 and 5 groups give 6 lists. The number alone is the key, so
    // group 0 of different courses shares a list.
    porGrupo_.assign(size_t(grupos) + 1, {});
    for (int i = 0; i < NumClavesAlumno; ++i) {
        const uint8_t g = ClavesAlumno[i].Grupo;
        // Positions are added in rising order, and Inserta and Quita depend on the lists staying
        // sorted.
        porGrupo_[g == kNinguna ? grupos : g].push_back(i);
    }
}

MemoriaOrganizador::Rango MemoriaOrganizador::AlumnosDelTipo(int tipo) const
{
    if (tipo < 0 || tipo >= int(rangosTipo_.size())) return {};
    return rangosTipo_[tipo];
}

// Returns a reference to the live list, which ColocaAlumno and QuitaAlumno change. A loop that
// moves students while walking it needs a copy. A group beyond the largest course gives an empty
// list.
const std::vector<int>& MemoriaOrganizador::AlumnosDelGrupo(uint8_t grupo) const
{
    static const std::vector<int> kVacia;
    if (porGrupo_.empty()) return kVacia;
    const size_t sin = porGrupo_.size() - 1;
    if (grupo == kNinguna) return porGrupo_[sin];
    return grupo < sin ? porGrupo_[grupo] : kVacia;
}

// Positions out of range, or a call before the table is built, answer false instead of reading
// outside it.
bool MemoriaOrganizador::SeTomanJuntas(int s, int s2) const
{
    if (s < 0 || s2 < 0 || s >= NumAsigCurOrg || s2 >= NumAsigCurOrg || juntas_.empty()) return false;
    return juntas_[size_t(s) * NumAsigCurOrg + s2] != 0;
}

namespace {
void Inserta(std::vector<int>& v, int i)
{
    v.insert(std::lower_bound(v.begin(), v.end(), i), i);
}
// Does nothing when `i` is not in the list.
void Quita(std::vector<int>& v, int i)
{
    auto it = std::lower_bound(v.begin(), v.end(), i);
    if (it != v.end() && *it == i) v.erase(it);
}
} // namespace

// Puts a student in a group and adds it to the counts, with `div` and `con` following the packed
// entries, not the original slots. A student without a course, or a group the course lacks,
// changes nothing. Entries beyond the end of `div` are left as they are.
void MemoriaOrganizador::ColocaAlumno(int i, uint8_t grupo, std::span<const uint8_t> div,
                                      std::span<const uint8_t> con)
{
    TClaveAlumno& a = ClavesAlumno[i];
    if (a.Curso == kNinguna || grupo >= ClavesCurso[a.Curso].NumGrupos) return;
    if (a.Grupo != kNinguna) QuitaAlumno(i); // a move: out of the old group first
    TClaveCurso& kc = ClavesCurso[a.Curso];
    // After a move the student has no group again, so it is taken from the last list, where
    // QuitaAlumno has just put it.
    const size_t sin = porGrupo_.size() - 1;
    Quita(porGrupo_[a.Grupo == kNinguna ? sin : a.Grupo], i);
    Inserta(porGrupo_[grupo], i);
    a.Grupo = grupo;
    kc.AlumnosGrupo[grupo] += a.Cuenta;
    for (int j = 0; j < NumAsigsOrg && j < int(div.size()); ++j) {
        TAsigClave& e = a.Asigs[j];
        if (e.Asig < 0) continue;
        TClaveAsig& k = ClavesAsig[e.Asig];
        const uint8_t d = div[j];
        // Only a real division, 0 to NDIV - 1, is written down; any other value leaves this entry
        // uncounted.
        if (!k.TieneMatrices() || d >= AsigCurOrg[e.Asig].NDIV) continue;
        const uint8_t l = j < int(con.size()) ? con[j] : kNinguna;
        k.Alumnos[d][grupo] += a.Cuenta;
        k.Conexion[d][grupo] = l;
        k.AlumnosDiv[d] += a.Cuenta;
        e.Div = d;
        e.Con = l;
    }
    if (a.Opcion >= 'A' && a.Opcion <= 'J') kc.AlumnosOpcion[grupo][a.Opcion - 'A'] += a.Cuenta;
}

// Takes back what ColocaAlumno added, using the division kept in each entry, so those entries must
// not be changed while the student is placed. A student without a group is left alone.
void MemoriaOrganizador::QuitaAlumno(int i)
{
    TClaveAlumno& a = ClavesAlumno[i];
    if (a.Curso == kNinguna || a.Grupo == kNinguna) return;
    TClaveCurso& kc = ClavesCurso[a.Curso];
    const uint8_t g = a.Grupo;
    Quita(porGrupo_[g], i);
    Inserta(porGrupo_[porGrupo_.size() - 1], i);
    kc.AlumnosGrupo[g] -= a.Cuenta;
    for (int j = 0; j < NumAsigsOrg; ++j) {
        TAsigClave& e = a.Asigs[j];
        if (e.Asig < 0) continue;
        TClaveAsig& k = ClavesAsig[e.Asig];
        if (k.TieneMatrices() && e.Div < AsigCurOrg[e.Asig].NDIV) {
            k.Alumnos[e.Div][g] -= a.Cuenta;
            k.AlumnosDiv[e.Div] -= a.Cuenta;
            // The label belongs to the cell, not to the student: with two students there it stays
            // when one leaves, and it goes with the last.
            if (k.Alumnos[e.Div][g] == 0) k.Conexion[e.Div][g] = kNinguna;
        }
        e.Div = kNinguna;
        e.Con = kNinguna;
    }
    if (a.Opcion >= 'A' && a.Opcion <= 'J') kc.AlumnosOpcion[g][a.Opcion - 'A'] -= a.Cuenta;
    a.Grupo = kNinguna;
}

// Returns the type's number when option, repeat mark and subjects agree, else -1. Subjects are
// compared with their division and label but in no particular order. The course counts through the
// subject positions, since codes are looked up within the type's own course.
int MemoriaOrganizador::EsDelTipo(const TTipoOrg& tipo, const TClaveAlumno& alumno) const
{
    if (tipo.OPCION != alumno.Opcion || tipo.REPITE != alumno.Repite) return -1;
    struct Entrada
    {
        int asig;
        uint8_t div, con;
    };
    std::array<Entrada, kAsigsTipo> del{};
    int nt = 0;
    for (const TAsigTipoOrg& s : tipo.Asigs) {
        if (s.ASIG[0] == 0) continue;
        const int a = BuscaAsigCurso(tipo.CURSO, s.ASIG);
        if (a >= 0) del[nt++] = {a, s.DIV, s.CON};
    }
    int na = 0;
    for (const TAsigClave& e : alumno.Asigs) {
        if (e.Asig == -1) continue;
        ++na;
        if (std::none_of(del.begin(), del.begin() + nt, [&](const Entrada& x) {
                return x.asig == e.Asig && x.div == e.Div && x.con == e.Con;
            }))
            return -1;
    }
    // Each of the student's subjects was found in the type, so equal counts rule out a type with
    // further ones: MAT alone does not match MAT and ING.
    return na == nt ? tipo.Numero : -1;
}

// The first match wins. Empty types are skipped because NumTiposOrg may span gaps.
int MemoriaOrganizador::BuscaTipo(const TClaveAlumno& alumno) const
{
    for (int t = 0; t < NumTiposOrg; ++t) {
        if (TiposOrg[t].NALUM <= 0) continue;
        const int n = EsDelTipo(TiposOrg[t], alumno);
        if (n != -1) return n;
    }
    return -1;
}

// Takes the label found in the most rows of the matrix and uses that number of rows, with 1 as the
// least. Label 0 in rows 0 and 2 and label 1 in row 1 give 2. A label repeated along one row
// counts once.
void MemoriaOrganizador::CuentaProfesores()
{
    for (TClaveAsig& k : ClavesAsig) {
        // Rows in which each label occurs, over every label a cell can hold.
        std::array<int, 256> filas{};
        for (int d = 0; d < k.Conexion.Filas(); ++d) {
            std::array<bool, 256> vista{};
            for (int g = 0; g < k.Conexion.Columnas(); ++g)
                vista[k.Conexion[d][g]] = true;
            // Stops before kNinguna, because cells without a label would otherwise be counted as
            // if they shared one.
            for (int l = 0; l < kNinguna; ++l)
                filas[l] += vista[l] ? 1 : 0;
        }
        const int mayor = *std::max_element(filas.begin(), filas.begin() + kNinguna);
        k.Profesores = mayor > 0 ? mayor : 1;
    }
}

} // namespace organizador
