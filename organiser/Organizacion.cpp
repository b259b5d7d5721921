// The driver of a run: the students from the largest type down, cut into
// chunks of identical students, each tried in up to sixteen passes from the
// strictest rules to the most relaxed.
#include "organiser/Organizacion.h"
#include "organiser/Avisos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace organizador {

namespace {

// A negative Asig marks an empty slot, and filled slots may follow it. Each name gets a space
// after it, the last one too.
std::string AsignaturasDe(const MotorOrganizador& m, const TClaveAlumno& a)
{
    std::string s;
    for (int j = 0; j < m.NumAsigsOrg; ++j)
        if (a.Asigs[j].Asig >= 0) s += TextoCampo(m.AsigCurOrg[size_t(a.Asigs[j].Asig)].ASIG, 3) + " ";
    return s;
}

// The format must take exactly one int. A result longer than 95 characters is cut short by
// snprintf, not written past the buffer.
std::string Formato(const char* formato, int n)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, formato, n);
    return buf;
}

} // namespace

void Organizacion::BorraColocacion(const char* codigoCurso)
{
    // Every student of the course starts without a place: the type records
    // and the student records the working students are built from.
    auto borra = [&](std::vector<TTipoOrg>& registros, int usados) {
        for (int i = 0; i < usados && i < int(registros.size()); ++i) {
            TTipoOrg& r = registros[size_t(i)];
            // Exactly four bytes are compared, so the code needs no terminator but must have four
            // readable bytes.
            if (std::memcmp(r.CURSO, codigoCurso, 4) != 0) continue;
            r.GRUPO = kNinguna;
            for (TAsigTipoOrg& s : r.Asigs)
                s.DIV = s.CON = kNinguna;
        }
    };
    borra(m.TiposOrg, m.NumTiposOrg);
    borra(m.AlumnosOrg, m.NumAlumnosOrg);
}

bool Organizacion::PreparaRegenerar(const char* codigoCurso)
{
    if (m.BuscaCurso(codigoCurso) < 0) return false;
    m.RehaceConexiones();
    m.CuentaProfesores();
    for (int s = 0; s < m.NumAsigCurOrg; ++s)
        if (m.ClavesAsig[size_t(s)].Profesores > m.AsigCurOrg[size_t(s)].NPROF) {
            plat::MuestraMensaje(
                plat::TipoMensaje::Advertencia, kAtencion,
                "Imposible generar. Se necesitan demasiados profesores en alguna asignatura");
            return false;
        }
    // Students who already have a group are marked Hecho, which makes ColocaAlumnos step over
    // them; only those without a group are placed in this run.
    for (int i = 0; i < m.NumClavesAlumno; ++i)
        if (m.ClavesAlumno[size_t(i)].Grupo != kNinguna) m.ClavesAlumno[size_t(i)].Hecho = 1;
    return true;
}

bool Organizacion::Organiza(int modo)
{
    if (m.NumCursosOrg < 1) return false;
    char codigo[4];
    // The four bytes are copied without a terminator, so this code must be compared by length and
    // not used as a C string.
    std::memcpy(codigo, m.CursosOrg[0].ABREV, 4);
    // Mode 1 must clear the places before AsignaClavesOrg, or the working students would be built
    // with their old groups. Any other mode keeps the places and lets PreparaRegenerar mark them
    // as done.
    if (modo == 1) {
        BorraColocacion(codigo);
        if (!m.AsignaClavesOrg()) return false;
    } else if (!m.AsignaClavesOrg() || !PreparaRegenerar(codigo)) {
        return false;
    }
    ColocaAlumnos(codigo);
    return true;
}

int Organizacion::SinColocar() const
{
    // Adds up Cuenta, so the result is a number of students and not of entries in ClavesAlumno.
    int n = 0;
    for (int i = 0; i < m.NumClavesAlumno; ++i)
        if (m.ClavesAlumno[size_t(i)].Grupo == kNinguna) n += m.ClavesAlumno[size_t(i)].Cuenta;
    return n;
}

std::string Organizacion::TextoColocando(int actual, int trozo) const
{
    std::string t =
        Regenerando ? "* *   R E G E N E R A N D O   * *\n" : "* *     G E N E R A N D O     * *\n";
    t += "* \n";
    t += Formato(" Colocando %d alumnos del tipo:\n", trozo);
    t += "* " + AsignaturasDe(m, m.ClavesAlumno[size_t(actual)]) + " *";
    return t;
}

std::string Organizacion::TextoNoPuedoColocar(int inicio) const
{
    return Formato("\nNO PUEDO COLOCAR: %d alumnos del tipo: \n", Trozo) + "* " +
           AsignaturasDe(m, m.ClavesAlumno[size_t(inicio)]) + " *";
}

// The chunk is the smallest of three numbers: the entries of this type in a row ending at
// `actual`, the group limit and the subject limit. With InicioOptimos at 1, 35 equal entries, a
// course MAXALUM of 30 and one subject's MAXALUM of 25 give a chunk of 25; the next call finds 10
// entries left and gives 10. Equal types must stand next to each other, since the count stops at
// the first different one.
int Organizacion::CuantosColocar(int actual, int previo) const
{
    const TClaveAlumno& a = m.ClavesAlumno[size_t(actual)];
    int i = actual - 1;
    while (i >= 0 && m.ClavesAlumno[size_t(i)].Tipo == a.Tipo)
        --i;
    const int seguidos = actual - i;
    const bool optimos = InicioOptimos == 0;
    int limiteGrupo = seguidos;
    if (a.Curso != kNinguna && a.Curso < m.NumCursosOrg)
        limiteGrupo = optimos ? m.ClavesCurso[a.Curso].OptimoGrupo : m.CursosOrg[a.Curso].MAXALUM;
    int limiteAsig = 1000;
    for (int j = 0; j < m.NumAsigsOrg; ++j) {
        const int s = a.Asigs[j].Asig;
        if (s < 0) continue;
        if (m.AsigCurOrg[size_t(s)].MAXALUM < limiteAsig)
            limiteAsig = optimos ? m.ClavesAsig[size_t(s)].OptimoDiv : m.AsigCurOrg[size_t(s)].MAXALUM;
    }
    int trozo = std::min({seguidos, limiteGrupo, limiteAsig});
    // If the entry above has the same type, this type is already partly placed, and its later
    // chunks may not be larger than the previous one. A new type ignores `previo`.
    if (actual + 1 < m.NumClavesAlumno && m.ClavesAlumno[size_t(actual + 1)].Tipo == a.Tipo)
        trozo = std::min(trozo, previo);
    // A limit of 0 (from zero or negative table values) would never advance.
    return std::max(trozo, 1);
}

void Organizacion::ColocaAlumnos(const char* codigoCurso)
{
    NoPudo = false;
    const int curso = m.BuscaCurso(codigoCurso);
    if (curso < 0) return;
    PasosProfundidad = 2;
    Trozo = 1000;
    m.AlumnoActual = m.NumClavesAlumno - 1;
    Parada = 0;
    while (m.AlumnoActual >= 0) {
        if (Parada == 1) {
            MuestraMemoria();
            return;
        }
        // A copy is needed because PulsaParar can set m.AlumnoActual to -1 from inside the pump,
        // in MuestraMemoria or during the search. `al` and the final text must still refer to a
        // valid entry then.
        const int actual = m.AlumnoActual;
        const TClaveAlumno& al = m.ClavesAlumno[size_t(actual)];
        if (al.Hecho || al.Curso != curso || (Modo == "uno" && al.Selec == 0)) {
            --m.AlumnoActual;
            continue;
        }
        MuestraMemoria();
        Trozo = CuantosColocar(actual, Trozo);
        ui.MuestraColocando(TextoColocando(actual, Trozo), actual + 1, SinColocar());
        const int inicio = actual;
        bool colocado = false;
        // The innermost value changes first: d, then c, b and a, so a is relaxed last. With
        // InicioOptimos at 0 and two depth steps this makes 2 x 2 x 2 x 2 = 16 passes;
        // InicioOptimos at 1 leaves out c = 0 and halves them to 8. Only Parada 2 ends the loops
        // early, because 1 is also what an ordinary failed pass leaves behind.
        for (int a = 0; a <= 1 && !colocado && Parada != 2; ++a)
            for (int b = 0; b <= 1 && !colocado && Parada != 2; ++b)
                for (int c = InicioOptimos; c <= 1 && !colocado && Parada != 2; ++c)
                    for (int d = 0; d < PasosProfundidad && !colocado && Parada != 2; ++d) {
                        ListaNodos* lista = CreaArbol(2);
                        // This break leaves only the innermost loop; the stop state 2 set by
                        // CreaArbol ends the three outer ones.
                        if (!lista) break;
                        TNodoArbol& nodo = lista[0];
                        nodo.Tipo = al.Tipo;
                        nodo.Cuenta = Trozo;
                        nodo.Curso = al.Curso;
                        nodo.Opcion = al.Opcion;
                        nodo.Repite = al.Repite;
                        for (int j = 0; j < m.NumAsigsOrg; ++j)
                            nodo.Asigs[size_t(j)].Asig = al.Asigs[size_t(j)].Asig;
                        // Clears the 1 left by a failed pass before, so that each search starts in
                        // the running state.
                        Parada = 0;
                        const int r = BuscaArbol(lista, a, b, c, d);
                        LiberaArbol(lista);
                        if (r == 1) {
                            // Moves below the whole chunk: from entry 34 with a chunk of 25, the
                            // walk goes on at entry 9. After PulsaParar the index is already -1
                            // and only drops further, which ends the run.
                            m.AlumnoActual -= Trozo;
                            colocado = true;
                        } else if (Parada != 2) {
                            Parada = 1;
                        }
                    }
        if (!colocado) {
            // Every pass failed, the user stopped the run, or the memory ran
            // out: the run ends with what was placed so far.
            NoPudo = true;
            TextoFinal = TextoNoPuedoColocar(inicio);
            ui.MuestraNoPuedoColocar(TextoFinal);
            if (m.AlumnoActual >= 0) m.AlumnoActual = -1;
            return;
        }
    }
}

} // namespace organizador
