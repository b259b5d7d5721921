// The placement search: direct placement of a node of identical students,
// and the repairs that take other students out of a group to make room and
// then place them again one level less deep.
#include "organiser/Avisos.h"
#include "organiser/Organizacion.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <new>

namespace organizador {

namespace {

// Values of Tipo that are not student types: kFinLista closes a node list and must survive every
// clearing of it, kNodoLibre marks a node not yet filled.
constexpr int kFinLista = -2;
constexpr int kNodoLibre = -1;
constexpr int kEntradas = kAsigsTipo + 1;

// Any other character counts as no option. The range also guards the index letra - 'A' used by
// CompruebaOpcion, which runs from 0 to 9.
bool EsLetraOpcion(char letra)
{
    return letra >= 'A' && letra <= 'J';
}

// A list ends at its sentinel or earlier, at the first node that stands for no student, so used
// nodes must be contiguous from the front.
bool FinDeLista(const TNodoArbol& n)
{
    return n.Tipo == kFinLista || n.Cuenta == 0;
}

} // namespace

// Gives 1 for n of 0 or 1. The result fits 64 bits up to n = 20 and wraps beyond that.
uint64_t Factorial(int n)
{
    uint64_t f = 1;
    for (int i = 2; i <= n; ++i)
        f *= uint64_t(i);
    return f;
}

// Decodes an index from 0 to n! - 1 into an order of 0..n-1 by its factorial digits, filling the
// places from the last to the first. For n = 3 and index 3: 3 / 2! = 1 picks the second of
// {1,2,3}, so place 3 gets 2; the remainder 1 puts 3 in place 2 and 1 in place 1, giving {0,2,1}.
// Index 0 gives {2,1,0}.
void Permutacion(int n, uint64_t indice, int* resultado)
{
    if (n <= 0) return;
    int quedan[kEntradas];
    int restantes = n;
    for (int i = 0; i < n; ++i)
        quedan[i] = i + 1;
    int lugar[kEntradas + 1];
    for (int q = n; q >= 3; --q) {
        const uint64_t f = Factorial(q - 1);
        // An index past the last permutation is held to the last number remaining, so the read
        // stays inside quedan.
        const int p = int(std::min<uint64_t>(indice / f, uint64_t(restantes - 1)));
        indice %= f;
        lugar[q] = quedan[p];
        std::copy(quedan + p + 1, quedan + restantes, quedan + p);
        --restantes;
    }
    // Two numbers remain and the index is down to 0 or 1: 0 puts the smaller one in place 2, 1 the
    // larger.
    if (n >= 2) {
        const int menor = std::min(quedan[0], quedan[1]), mayor = std::max(quedan[0], quedan[1]);
        lugar[2] = indice == 0 ? menor : mayor;
        lugar[1] = indice == 0 ? mayor : menor;
    } else {
        lugar[1] = quedan[0];
    }
    for (int i = 0; i < n; ++i)
        resultado[i] = lugar[i + 1] - 1;
}

Organizacion::~Organizacion() = default;

void Organizacion::MuestraMemoria()
{
    ui.MuestraMemoria(Presupuesto);
}

// ---------------------------------------------------------------------------
// Lists

ListaNodos* Organizacion::CreaArbol(int n)
{
    // The upper bound matches LiberaArbol, which walks no more than kNodosLista nodes.
    n = std::clamp(n, 1, kNodosLista);
    ++listasHechas_;
    // A countdown that forces a failure: set to 3, the third list asked for from then on is
    // treated as not allocated; 0 leaves it off.
    const bool simula = SimulaFalloLista > 0 && --SimulaFalloLista == 0;
    ListaNodos* lista = simula ? nullptr : new (std::nothrow) TNodoArbol[size_t(n)];
    const char* donde = "EN CREA ARBOL 1";
    if (lista) {
        try {
            for (int i = 0; i < n; ++i) {
                IniciaNodo(lista[i]);
                // This can run out of memory as well, after the array itself was obtained; the
                // handler then frees the array and reports a different place.
                lista[i].Asigs.assign(size_t(m.NumAsigsOrg) + 1, TAsigNodo{});
            }
            // The last node is the sentinel, so a list of n offers n - 1 usable nodes. Callers
            // that need r nodes must ask for r + 1.
            lista[n - 1].Tipo = kFinLista;
            return lista;
        } catch (const std::bad_alloc&) {
            delete[] lista;
            donde = "EN CREA ARBOL 2";
        }
    }
    MemInsuf(donde);
    // Both marks are needed: Parada ends the loops in progress, and the special AlumnoActual keeps
    // BuscaArbol from taking its negative value for an ordinary stop and overwriting state 2 with
    // 1.
    Parada = 2;
    m.AlumnoActual = kActualSinMemoria;
    return nullptr;
}

// Frees a list with all the lists hanging from it. It walks to the sentinel rather than to the
// first empty node, so children are found wherever they hang; losing the sentinel would make it
// read past a short list.
void Organizacion::LiberaArbol(ListaNodos* lista)
{
    if (!lista) return;
    for (int i = 0; i < kNodosLista; ++i) {
        if (lista[i].Hijos) LiberaArbol(lista[i].Hijos);
        lista[i].Hijos = nullptr;
        if (lista[i].Tipo == kFinLista) break;
    }
    delete[] lista;
}

void Organizacion::IniciaNodo(TNodoArbol& nodo) const
{
    nodo.Tipo = kNodoLibre;
    nodo.Cuenta = 0;
    nodo.Curso = kNinguna;
    nodo.Opcion = 0;
    nodo.Repite = 0;
    nodo.GrupoPrevio = kNinguna;
    nodo.GrupoElegido = kNinguna;
    std::fill(nodo.Asigs.begin(), nodo.Asigs.end(), TAsigNodo{});
    nodo.Hijos = nullptr;
}

// Hijos is copied as a bare pointer, so two nodes would own the same list if the source had
// children. The nodes copied in this search come from `sacados`, which never has any.
void Organizacion::CopiaNodo(TNodoArbol& destino, const TNodoArbol& origen) const
{
    destino.Tipo = origen.Tipo;
    destino.Cuenta = origen.Cuenta;
    destino.Curso = origen.Curso;
    destino.Opcion = origen.Opcion;
    destino.Repite = origen.Repite;
    destino.GrupoPrevio = origen.GrupoPrevio;
    destino.GrupoElegido = origen.GrupoElegido;
    const size_t n = std::min({size_t(m.NumAsigsOrg), destino.Asigs.size(), origen.Asigs.size()});
    std::copy(origen.Asigs.begin(), origen.Asigs.begin() + long(n), destino.Asigs.begin());
    destino.Hijos = origen.Hijos;
}

// ---------------------------------------------------------------------------
// Node primitives

namespace {

// The node entry of subject s; -1 when the node lacks it.
int EntradaDe(const TNodoArbol& nodo, int entradas, int s)
{
    for (int k = 0; k < entradas; ++k)
        if (nodo.Asigs[size_t(k)].Asig == s) return k;
    return -1;
}

// The divisions and labels of the node (chosen or previous) for each entry of
// student `a`. Students of one type take the same subjects but not always in
// the same entry order, so the entries are matched by subject.
void DivisionesDe(const MotorOrganizador& m, const TNodoArbol& nodo, const TClaveAlumno& a, bool previa,
                  uint8_t* div, uint8_t* con)
{
    const int entradas = std::min(m.NumAsigsOrg, int(nodo.Asigs.size()));
    // Entries without a counterpart in the node stay at kNinguna, including the student's empty
    // entries.
    std::fill(div, div + kEntradas, kNinguna);
    std::fill(con, con + kEntradas, kNinguna);
    for (int j = 0; j < m.NumAsigsOrg; ++j) {
        const int s = a.Asigs[size_t(j)].Asig;
        const int k = s < 0 ? -1 : EntradaDe(nodo, entradas, s);
        if (k < 0) continue;
        const TAsigNodo& e = nodo.Asigs[size_t(k)];
        div[j] = previa ? e.DivPrevia : e.DivElegida;
        con[j] = previa ? e.ConPrevia : e.ConElegida;
    }
}

// Whether student `a` takes exactly the node's subjects, each in the
// division the node names (chosen or previous).
bool MismasDivisiones(const MotorOrganizador& m, const TNodoArbol& nodo, const TClaveAlumno& a, bool previa)
{
    const int entradas = std::min(m.NumAsigsOrg, int(nodo.Asigs.size()));
    int delNodo = 0, delAlumno = 0;
    for (int k = 0; k < entradas; ++k)
        delNodo += nodo.Asigs[size_t(k)].Asig >= 0 ? 1 : 0;
    for (int j = 0; j < m.NumAsigsOrg; ++j) {
        const int s = a.Asigs[size_t(j)].Asig;
        if (s < 0) continue;
        ++delAlumno;
        const int k = EntradaDe(nodo, entradas, s);
        if (k < 0) return false;
        const TAsigNodo& e = nodo.Asigs[size_t(k)];
        if (a.Asigs[size_t(j)].Div != (previa ? e.DivPrevia : e.DivElegida)) return false;
    }
    // The loop only proves that the node has each subject of the student. The counts catch the
    // reverse: a student with two of the node's three subjects passes every test above, but 3 is
    // not 2.
    return delNodo == delAlumno;
}

} // namespace

// Places the student in the chosen group. The divisions are first rearranged into the student's
// own entry order, which may differ from the node's.
void Organizacion::ColocaAlumnoNodo(const TNodoArbol& nodo, int alumno)
{
    uint8_t div[kEntradas], con[kEntradas];
    DivisionesDe(m, nodo, m.ClavesAlumno[size_t(alumno)], false, div, con);
    m.ColocaAlumno(alumno, nodo.GrupoElegido, div, con);
}

void Organizacion::QuitaAlumnoNodo(int alumno)
{
    m.QuitaAlumno(alumno);
}

// Finds the first student without a group who fits the node, or -1. Students marked Hecho are
// passed over here and in the other searches, so the repairs never move them.
int Organizacion::BuscaSinColocar(const TNodoArbol& nodo) const
{
    const MotorOrganizador::Rango r = m.AlumnosDelTipo(nodo.Tipo);
    for (int i = r.desde; i < r.hasta; ++i) {
        const TClaveAlumno& a = m.ClavesAlumno[size_t(i)];
        if (!a.Hecho && a.Curso == nodo.Curso && a.Grupo == kNinguna && a.Opcion == nodo.Opcion &&
            a.Repite == nodo.Repite && a.Tipo == nodo.Tipo)
            return i;
    }
    return -1;
}

// Finds a student who sits where the node chose to place its own, or -1 if the node has chosen no
// group. Students are interchangeable here: the one found need not be the very one AplicaNodo
// placed, only equal in course, option, repeat mark, subjects and divisions.
int Organizacion::BuscaColocadoNodo(const TNodoArbol& nodo) const
{
    if (nodo.GrupoElegido == kNinguna) return -1;
    for (int i : m.AlumnosDelGrupo(nodo.GrupoElegido)) {
        const TClaveAlumno& a = m.ClavesAlumno[size_t(i)];
        if (!a.Hecho && a.Curso == nodo.Curso && a.Opcion == nodo.Opcion && a.Repite == nodo.Repite &&
            MismasDivisiones(m, nodo, a, false))
            return i;
    }
    return -1;
}

// The counterpart of BuscaColocadoNodo for the place the students had before they were taken out.
int Organizacion::BuscaColocadoAntes(const TNodoArbol& nodo) const
{
    if (nodo.GrupoPrevio == kNinguna) return -1;
    for (int i : m.AlumnosDelGrupo(nodo.GrupoPrevio)) {
        const TClaveAlumno& a = m.ClavesAlumno[size_t(i)];
        if (!a.Hecho && a.Curso == nodo.Curso && a.Opcion == nodo.Opcion && a.Repite == nodo.Repite &&
            MismasDivisiones(m, nodo, a, true))
            return i;
    }
    return -1;
}

// Places up to Cuenta students at the chosen place, searching again for each one since only
// students without a group qualify. It stops quietly if there are fewer. DeshaceNodo is its
// inverse.
void Organizacion::AplicaNodo(const TNodoArbol& nodo)
{
    for (int k = 0; k < nodo.Cuenta; ++k) {
        const int i = BuscaSinColocar(nodo);
        if (i < 0) break;
        ColocaAlumnoNodo(nodo, i);
    }
}

void Organizacion::DeshaceNodo(const TNodoArbol& nodo)
{
    for (int k = 0; k < nodo.Cuenta; ++k) {
        const int i = BuscaColocadoNodo(nodo);
        if (i < 0) break;
        QuitaAlumnoNodo(i);
    }
}

// Takes up to Cuenta students out of the previous place. SacaNodo and RestauraNodo are a pair that
// works on the Previa fields, as AplicaNodo and DeshaceNodo do on the Elegida ones; mixing the
// pairs would move the wrong students.
void Organizacion::SacaNodo(const TNodoArbol& nodo)
{
    for (int k = 0; k < nodo.Cuenta; ++k) {
        const int i = BuscaColocadoAntes(nodo);
        if (i < 0) break;
        QuitaAlumnoNodo(i);
    }
}

// Puts students back in the previous group with their previous divisions and labels. Only students
// with no group are found, so whatever placed them since must be undone first.
void Organizacion::RestauraNodo(const TNodoArbol& nodo)
{
    uint8_t div[kEntradas], con[kEntradas];
    for (int k = 0; k < nodo.Cuenta; ++k) {
        const int i = BuscaSinColocar(nodo);
        if (i < 0) break;
        DivisionesDe(m, nodo, m.ClavesAlumno[size_t(i)], true, div, con);
        m.ColocaAlumno(i, nodo.GrupoPrevio, div, con);
    }
}

// Removes the placements chosen in a list and in all the lists below it, without putting anyone
// back.
void Organizacion::DeshaceArbol(ListaNodos* lista)
{
    if (!lista) return;
    for (int i = 0; i < kNodosSacados && !FinDeLista(lista[i]); ++i) {
        if (lista[i].GrupoElegido != kNinguna) DeshaceNodo(lista[i]);
        DeshaceArbol(lista[i].Hijos);
    }
}

void Organizacion::RestauraArbol(ListaNodos* lista)
{
    if (!lista) return;
    for (int i = 0; i < kNodosSacados && !FinDeLista(lista[i]); ++i) {
        if (lista[i].GrupoPrevio != kNinguna) RestauraNodo(lista[i]);
        RestauraArbol(lista[i].Hijos);
    }
}

// The whole tree is undone before anything is restored: RestauraNodo finds only students without a
// group, and one still in its new place would be missed.
void Organizacion::DeshaceHijos(ListaNodos* lista)
{
    DeshaceArbol(lista);
    RestauraArbol(lista);
}

// Only records the student in the list; nobody leaves a group until SacaNodo runs on it. Equal
// students share a node until it counts three, so with `cuenta` at 1 five equal students make
// nodes of 3 and 2. Returns the number of nodes in use.
int Organizacion::SacaAlumno(int alumno, ListaNodos* lista, int cuenta)
{
    const TClaveAlumno& a = m.ClavesAlumno[size_t(alumno)];
    int i = 0;
    for (; i < kNodosSacados && lista[i].Tipo != kFinLista && lista[i].Cuenta > 0; ++i) {
        TNodoArbol& n = lista[i];
        if (n.Cuenta > 2 || n.Curso != a.Curso || n.GrupoPrevio != a.Grupo || n.Opcion != a.Opcion ||
            n.Repite != a.Repite)
            continue;
        bool igual = true;
        // Compared entry by entry, so students with the same subjects in another order get
        // separate nodes.
        for (int j = 0; j < m.NumAsigsOrg && igual; ++j)
            igual = n.Asigs[j].Asig == a.Asigs[j].Asig && n.Asigs[j].DivPrevia == a.Asigs[j].Div;
        if (igual) {
            n.Cuenta += cuenta;
            // The match may be in an early node, so the rest are counted too: the result is the
            // length of the list, not the position of the match.
            int usados = i + 1;
            while (usados < kNodosSacados && lista[usados].Tipo != kFinLista && lista[usados].Cuenta > 0)
                ++usados;
            return usados;
        }
    }
    // With the list full the student is not recorded and so stays in the group; the length is
    // returned as it was.
    if (i >= kNodosSacados || lista[i].Tipo == kFinLista) return i;
    TNodoArbol& n = lista[i];
    n.Tipo = a.Tipo;
    n.Cuenta = cuenta;
    n.Curso = a.Curso;
    n.GrupoPrevio = a.Grupo;
    n.GrupoElegido = kNinguna;
    n.Opcion = a.Opcion;
    n.Repite = a.Repite;
    for (int j = 0; j < m.NumAsigsOrg; ++j) {
        TAsigNodo& e = n.Asigs[j];
        e.Asig = a.Asigs[j].Asig;
        e.DivPrevia = a.Asigs[j].Div;
        e.ConPrevia = a.Asigs[j].Con;
        e.DivElegida = e.ConElegida = kNinguna;
    }
    return i + 1;
}

// ---------------------------------------------------------------------------
// Checks

bool Organizacion::CabeEnGrupo(int curso, int g, int c, int n) const
{
    const TCursoOrg& r = m.CursosOrg[size_t(curso)];
    const TClaveCurso& k = m.ClavesCurso[size_t(curso)];
    int limite = r.MAXALUM;
    if (g < kMaxGruposCurso && r.NMAXAL[g] > 0 && r.NMAXAL[g] < r.MAXALUM) limite = r.NMAXAL[g];
    const int total = k.AlumnosGrupo[size_t(g)] + n;
    return total <= limite && (c != 0 || total <= k.OptimoGrupo);
}

// The same rule for a division. The limit may be lowered by the group, but the count is that of
// the whole division, with the students of every group in it.
bool Organizacion::CabeEnDivision(int s, int d, int g, int c, int n) const
{
    const TAsigCursoOrg& r = m.AsigCurOrg[size_t(s)];
    const TClaveAsig& k = m.ClavesAsig[size_t(s)];
    int limite = r.MAXALUM;
    if (g < kMaxGruposCurso && r.NMAXAL[g] > 0 && r.NMAXAL[g] < r.MAXALUM) limite = r.NMAXAL[g];
    const int total = k.AlumnosDiv[size_t(d)] + n;
    return total <= limite && (c != 0 || total <= k.OptimoDiv);
}

// With a = 0 a division is not shared between groups: it must be empty or already hold students of
// g. With a = 1 the rule is waived.
bool Organizacion::CompruebaDivisionGrupo(int s, int d, int g, int a) const
{
    if (a == 1) return true;
    const TClaveAsig& k = m.ClavesAsig[size_t(s)];
    return k.AlumnosDiv[size_t(d)] <= 0 || k.Alumnos[d][g] >= 1;
}

// With b = 0 a group that already has students in some division of the subject may use only the
// divisions it is already in; a group with none may start in any.
bool Organizacion::CompruebaUnaDivision(int s, int d, int g, int b) const
{
    if (b == 1) return true;
    const TClaveAsig& k = m.ClavesAsig[size_t(s)];
    bool hay = false;
    for (int f = 0; f < k.Alumnos.Filas() && !hay; ++f)
        hay = k.Alumnos[f][g] > 0;
    return !hay || k.Alumnos[d][g] > 0;
}

// Keeps option letters apart: a lettered student enters a group that already has the letter or has
// no lettered students. A group with only 'A' refuses 'B'. `separar` keeps the rule in force even
// when c = 1.
bool Organizacion::CompruebaOpcion(int curso, int g, char letra, bool separar, int c) const
{
    if ((!separar && c == 1) || !EsLetraOpcion(letra)) return true;
    const TClaveCurso& k = m.ClavesCurso[size_t(curso)];
    if (k.AlumnosOpcion[g][letra - 'A'] > 0) return true;
    for (int l = 0; l < kNumLetrasOpcion; ++l)
        if (k.AlumnosOpcion[g][l] > 0) return false;
    return true;
}

// Follows the circular chain of SigBloque from s and counts the subjects in which the group
// already has students. From two on, the group may not open a division it is not yet in. The walk
// ends on coming back to s or at a negative link.
bool Organizacion::CompruebaBloque(int s, int d, int g, int a, int b, int c) const
{
    if (a == 1 && b == 1 && c == 1) return true;
    int conAlumnos = 0;
    int s2 = s;
    do {
        const TClaveAsig& k = m.ClavesAsig[size_t(s2)];
        if (k.TieneMatrices() && g < k.Alumnos.Columnas()) {
            bool hay = false;
            for (int f = 0; f < k.Alumnos.Filas() && !hay; ++f)
                hay = k.Alumnos[f][g] > 0;
            conAlumnos += hay ? 1 : 0;
        }
        s2 = k.SigBloque;
    } while (s2 != s && s2 >= 0);
    return !(conAlumnos >= 2 && m.ClavesAsig[size_t(s)].Alumnos[d][g] == 0);
}

// Makes labels spread out over the groups as they fill. The distinct labels of the groups before
// g, plus l, must number min(NASALUM, NDIV, g + 1). With NASALUM 4, NDIV 3 and g = 2 that is 3: if
// groups 0 and 1 use labels 0 and 1, l must be 2 or 3. A division where the group already has
// students is exempt.
bool Organizacion::CompruebaConexiones(int s, int d, int g, int l, int a, int b, int c) const
{
    const TClaveAsig& k = m.ClavesAsig[size_t(s)];
    if ((a == 1 && b == 1 && c == 1) || k.Alumnos[d][g] >= 1) return true;
    std::bitset<256> vistas;
    for (int f = 0; f < k.Conexion.Filas(); ++f)
        for (int h = 0; h < g; ++h)
            if (k.Conexion[f][h] != kNinguna) vistas.set(k.Conexion[f][h]);
    vistas.set(size_t(l));
    const TAsigCursoOrg& r = m.AsigCurOrg[size_t(s)];
    return int(vistas.count()) == std::min({r.NASALUM, r.NDIV, g + 1});
}

// ---------------------------------------------------------------------------
// Choosing divisions and labels in one group

bool Organizacion::EligeEnGrupo(TNodoArbol& nodo, int g, int a, int b, int c, bool directo,
                                const int* reanudaDiv, uint64_t reanudaPermInicio, int* divElegidas,
                                int* conElegidas, int& ultimaDiv, uint64_t& ultimaPerm)
{
    const int entradas = std::min(m.NumAsigsOrg, int(nodo.Asigs.size()));
    // Views over the caller's arrays, not copies, so AsignaConexion is given the choices made so
    // far at every step.
    const std::span<const int> divs(divElegidas, size_t(kEntradas)), cons(conElegidas, size_t(kEntradas));
    int bloque[kEntradas], orden[kEntradas];
    for (int j = 0; j < entradas; ++j) {
        const int s = nodo.Asigs[j].Asig;
        // Skips empty entries and those already settled with an earlier entry of their block.
        if (s < 0 || divElegidas[j] != -1) continue;
        int nb = 0;
        for (int k = 0; k < entradas; ++k) {
            const int s2 = nodo.Asigs[k].Asig;
            if (s2 >= 0 && m.AsigCurOrg[size_t(s2)].BLOPT == m.AsigCurOrg[size_t(s)].BLOPT) bloque[nb++] = k;
        }
        const int etiquetas = m.AsigCurOrg[size_t(s)].NASALUM;
        const uint64_t permutaciones = Factorial(nb);
        bool hecho = false;
        // A direct search starts at the first order; a repair starts at the order where its last
        // try stopped.
        for (uint64_t p = directo ? 0 : reanudaPermInicio; p < permutaciones && !hecho; ++p) {
            ultimaPerm = p;
            Permutacion(nb, p, orden);
            for (int k = 0; k < nb; ++k) {
                // Every order starts clean: the choices of the block are withdrawn and
                // ConexionPrevia is taken again from the labels in force, so nothing left by a
                // failed order affects the next.
                divElegidas[bloque[k]] = conElegidas[bloque[k]] = -1;
                TClaveAsig& clave = m.ClavesAsig[size_t(nodo.Asigs[bloque[k]].Asig)];
                clave.ConexionPrevia.Datos() = clave.Conexion.Datos();
            }
            bool todas = true;
            for (int q = 0; q < nb && todas; ++q) {
                const int jj = bloque[orden[q]];
                const int s2 = nodo.Asigs[jj].Asig;
                const int utiles = m.ClavesAsig[size_t(s2)].DivUtiles;
                bool gano = false;
                // A direct search climbs from the strict rules to the allowed ones: with a = b = 1
                // it tries (0,0), (0,1), (1,0) and (1,1), so a rule is broken only when needed. A
                // repair tests just the given pair.
                for (int a2 = directo ? 0 : a; a2 <= a && !gano; ++a2)
                    for (int b2 = directo ? 0 : b; b2 <= b && !gano; ++b2)
                        for (int d = directo ? 0 : reanudaDiv[jj] + 1; d < utiles && !gano; ++d) {
                            // Noted before the checks, so it names the last candidate looked at
                            // even if it was refused; a resumed try begins at the division after
                            // it.
                            ultimaDiv = d;
                            ++DivisionesProbadas;
                            MuestraMemoria();
                            // "&Parar" is seen at the next candidate.
                            if (Parada != 0) return false;
                            if (!CompruebaDivisionGrupo(s2, d, g, a2) ||
                                !CompruebaUnaDivision(s2, d, g, b2) ||
                                !CabeEnDivision(s2, d, g, c, nodo.Cuenta) ||
                                !CompruebaBloque(s2, d, g, a2, b2, c))
                                continue;
                            for (int l = 0; l < etiquetas; ++l)
                                if (CompruebaConexiones(s2, d, g, l, a2, b2, c) &&
                                    m.AsignaConexion(nodo, divs, cons, s2, d, g, l) > 0) {
                                    divElegidas[jj] = d;
                                    conElegidas[jj] = l;
                                    gano = true;
                                    break;
                                }
                        }
                todas = gano;
            }
            hecho = todas;
        }
        // One block without a valid order rules out the group.
        if (!hecho) return false;
    }
    return true;
}

namespace {
// Turns the -1 of the search into kNinguna, the mark for no choice in the node's byte fields.
void AnotaElegidos(TNodoArbol& nodo, int grupo, const int* div, const int* con, int entradas)
{
    nodo.GrupoElegido = uint8_t(grupo);
    for (int j = 0; j < entradas; ++j) {
        nodo.Asigs[j].DivElegida = div[j] < 0 ? kNinguna : uint8_t(div[j]);
        nodo.Asigs[j].ConElegida = con[j] < 0 ? kNinguna : uint8_t(con[j]);
    }
}
} // namespace

// Takes the first group, in index order, that admits the node with nobody removed. It only writes
// the choice in the node and returns 0; the caller applies it. Returns -1 when no group serves or
// the search was stopped.
int Organizacion::ColocaDirecto(TNodoArbol& nodo, int a, int b, int c)
{
    if (nodo.Curso == kNinguna || nodo.Curso >= m.NumCursosOrg) return -1;
    const int curso = nodo.Curso;
    for (int s = 0; s < m.NumAsigCurOrg; ++s) {
        TClaveAsig& k = m.ClavesAsig[size_t(s)];
        // Refreshes every subject of the course, not just the node's, before any candidate is
        // tried.
        if (k.Curso == curso) k.ConexionPrevia.Datos() = k.Conexion.Datos();
    }
    const int entradas = std::min(m.NumAsigsOrg, int(nodo.Asigs.size()));
    int div[kEntradas], con[kEntradas];
    for (int g = 0; g < m.ClavesCurso[size_t(curso)].NumGrupos; ++g) {
        if (!CabeEnGrupo(curso, g, c, nodo.Cuenta) ||
            !CompruebaOpcion(curso, g, nodo.Opcion, SepararOpciones, c))
            continue;
        std::fill(std::begin(div), std::end(div), -1);
        std::fill(std::begin(con), std::end(con), -1);
        int ultimaDiv = -1;
        uint64_t ultimaPerm = 0;
        if (EligeEnGrupo(nodo, g, a, b, c, true, nullptr, 0, div, con, ultimaDiv, ultimaPerm)) {
            AnotaElegidos(nodo, g, div, con, entradas);
            return 0;
        }
        // A false result may also mean a stop; without this test the remaining groups would still
        // be searched.
        if (Parada != 0) return -1;
    }
    return -1;
}

// Tries the node in one group as if the recorded students had left. They are taken out, the search
// runs, and they are put back whatever the outcome, even a stop, so the tables end with everyone
// in an equivalent place. BuscaArbol takes them out again if it accepts the choice.
int Organizacion::ColocaEnGrupo(TNodoArbol& nodo, ListaNodos* sacados, int grupo, int* reanudaDiv,
                                uint64_t* reanudaPerm, int* divElegidas, int* conElegidas, int a, int b,
                                int c)
{
    for (int i = 0; i < kNodosSacados && !FinDeLista(sacados[i]); ++i)
        SacaNodo(sacados[i]);
    std::fill(divElegidas, divElegidas + kEntradas, -1);
    std::fill(conElegidas, conElegidas + kEntradas, -1);
    bool colocado = false;
    if (CabeEnGrupo(nodo.Curso, grupo, c, nodo.Cuenta) &&
        CompruebaOpcion(nodo.Curso, grupo, nodo.Opcion, SepararOpciones, c)) {
        int ultimaDiv = -1;
        uint64_t ultimaPerm = reanudaPerm[0];
        colocado = EligeEnGrupo(nodo, grupo, a, b, c, false, reanudaDiv, reanudaPerm[0], divElegidas,
                                conElegidas, ultimaDiv, ultimaPerm);
        // One division and one permutation are kept for all the entries; of the permutations, only
        // the first element is read back.
        std::fill(reanudaDiv, reanudaDiv + kEntradas, ultimaDiv);
        std::fill(reanudaPerm, reanudaPerm + kEntradas, ultimaPerm);
    }
    for (int i = 0; i < kNodosSacados && !FinDeLista(sacados[i]); ++i)
        RestauraNodo(sacados[i]);
    return colocado ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Repairs

void Organizacion::ReiniciaReanuda(int nivel)
{
    reanudaDiv_[size_t(nivel)].fill(-1);
    reanudaPerm_[size_t(nivel)].fill(0);
}

// Each kind of repair has its own row of resume positions, chosen by `nivel`. A failure resets
// that row, so the next group, type or subject starts from its first division.
bool Organizacion::ReparaEnGrupo(TNodoArbol& nodo, ListaNodos* sacados, int grupo, int nivel, int a, int b,
                                 int c, bool reanudado)
{
    int div[kEntradas], con[kEntradas];
    const size_t n = size_t(nivel);
    // A resumed try goes on from the division and permutation where the
    // last one stopped. A node that counts no subject searches no block, so
    // its try has nowhere to go on from: it would give the same group again,
    // whose students fail again below, for ever. It has given all it has.
    const int entradas = std::min(m.NumAsigsOrg, int(nodo.Asigs.size()));
    if (reanudado && std::none_of(nodo.Asigs.begin(), nodo.Asigs.begin() + entradas,
                                  [](const TAsigNodo& e) { return e.Asig >= 0; })) {
        ReiniciaReanuda(nivel);
        return false;
    }
    if (ColocaEnGrupo(nodo, sacados, grupo, reanudaDiv_[n].data(), reanudaPerm_[n].data(), div, con, a, b,
                      c)) {
        AnotaElegidos(nodo, grupo, div, con, entradas);
        return true;
    }
    ReiniciaReanuda(nivel);
    return false;
}

namespace {
void VaciaLista(ListaNodos* lista, const Organizacion& o)
{
    for (int i = 0; i < kNodosSacados && lista[i].Tipo != kFinLista; ++i) {
        // Nodes are filled from the front, so the first untouched one means the rest are clear.
        // The sentinel is not initialised, which keeps the list bounded.
        if (lista[i].Cuenta == 0 && lista[i].Tipo == kNodoLibre) break;
        o.IniciaNodo(lista[i]);
    }
}
} // namespace

// For each group and each other type of the same course, records that type's students in the group
// and tests whether the node fits without them. Returns the number of nodes recorded, or -1. With
// `fresco` at 0 it goes on from the group and type of its last success.
int Organizacion::SacaTipoDeGrupo(TNodoArbol& nodo, int a, int b, int c, ListaNodos* sacados, int fresco)
{
    if (fresco) {
        grupoReanuda_ = 0;
        tipoReanuda_ = 0;
        ReiniciaReanuda(1);
    }
    const int curso = nodo.Curso;
    if (curso == kNinguna || curso >= m.NumCursosOrg) return -1;
    const int grupos = m.ClavesCurso[size_t(curso)].NumGrupos;
    for (int g = grupoReanuda_; g < grupos; ++g) {
        // Only the resumed group starts at the saved type; the groups after it start at type 0.
        for (int t = g == grupoReanuda_ ? tipoReanuda_ : 0; t < m.NumTiposOrg; ++t) {
            const bool reanudado = !fresco && g == grupoReanuda_ && t == tipoReanuda_;
            const TTipoOrg& tipo = m.TiposOrg[size_t(t)];
            // Leaves out types without students, of another course, or equal to the node's:
            // removing students of its own type would only swap like for like.
            if (tipo.NALUM <= 0 || std::memcmp(tipo.CURSO, m.CursosOrg[size_t(curso)].ABREV, 4) != 0 ||
                tipo.Numero == nodo.Tipo)
                continue;
            VaciaLista(sacados, *this);
            int n = 0;
            const MotorOrganizador::Rango r = m.AlumnosDelTipo(tipo.Numero);
            for (int i = r.desde; i < r.hasta; ++i) {
                const TClaveAlumno& al = m.ClavesAlumno[size_t(i)];
                if (!al.Hecho && al.Tipo == tipo.Numero && al.Grupo == g) n = SacaAlumno(i, sacados, 1);
            }
            if (n <= 0) continue;
            if (ReparaEnGrupo(nodo, sacados, g, 1, a, b, c, reanudado)) {
                // The same pair is kept, not the next: it may still offer another division or
                // permutation.
                grupoReanuda_ = g;
                tipoReanuda_ = t;
                return n;
            }
            if (Parada != 0) return -1;
        }
    }
    // Past the last group, so a further resumed call finds nothing instead of starting over.
    grupoReanuda_ = grupos;
    return -1;
}

// The stronger repair: records all the group's movable students of the course, whatever their
// type, as far as the list has room, and tests the node in what is left.
int Organizacion::VaciaGrupo(TNodoArbol& nodo, int a, int b, int c, ListaNodos* sacados, int fresco)
{
    if (fresco) {
        grupoReanuda_ = 0;
        ReiniciaReanuda(2);
    }
    const int curso = nodo.Curso;
    if (curso == kNinguna || curso >= m.NumCursosOrg) return -1;
    const int grupos = m.ClavesCurso[size_t(curso)].NumGrupos;
    for (int g = grupoReanuda_; g < grupos; ++g) {
        VaciaLista(sacados, *this);
        int n = 0;
        for (int i : m.AlumnosDelGrupo(uint8_t(g))) {
            const TClaveAlumno& al = m.ClavesAlumno[size_t(i)];
            if (!al.Hecho && al.Curso == curso) n = SacaAlumno(i, sacados, 1);
        }
        if (n <= 0) continue;
        if (ReparaEnGrupo(nodo, sacados, g, 2, a, b, c, !fresco && g == grupoReanuda_)) {
            grupoReanuda_ = g;
            return n;
        }
        if (Parada != 0) return -1;
    }
    grupoReanuda_ = grupos;
    return -1;
}

// The widest repair: for one subject of the course, records the placed students who take it, from
// whichever group they are in.
int Organizacion::SacaAsignatura(TNodoArbol& nodo, int a, int b, int c, ListaNodos* sacados, int fresco)
{
    if (fresco) {
        asigReanuda_ = 0;
        ReiniciaReanuda(3);
    }
    const int curso = nodo.Curso;
    if (curso == kNinguna || curso >= m.NumCursosOrg) return -1;
    for (int s = asigReanuda_; s < m.NumAsigCurOrg; ++s) {
        if (m.ClavesAsig[size_t(s)].Curso != curso) continue;
        VaciaLista(sacados, *this);
        int n = 0;
        int grupo = -1;
        for (int i = 0; i < m.NumClavesAlumno; ++i) {
            const TClaveAlumno& al = m.ClavesAlumno[size_t(i)];
            if (al.Curso != curso || al.Grupo == kNinguna || al.Hecho) continue;
            grupo = al.Grupo;
            for (int j = 0; j < m.NumAsigsOrg; ++j)
                if (al.Asigs[j].Asig == s) {
                    n = SacaAlumno(i, sacados, 1);
                    break;
                }
        }
        if (n <= 0 || grupo < 0) continue;
        if (ReparaEnGrupo(nodo, sacados, grupo, 3, a, b, c, !fresco && s == asigReanuda_)) {
            asigReanuda_ = s;
            return n;
        }
        if (Parada != 0) return -1;
    }
    asigReanuda_ = m.NumAsigCurOrg;
    return -1;
}

// Gives the next way to place the node: 0 for a direct placement, a positive count of nodes that
// must be taken out and placed again, or -1 when nothing is left. Depth 0 allows only the direct
// way; greater depths use only repairs. nivel_ and nivelFresco_ remember the repair in use between
// calls.
int Organizacion::BuscaColocacion(TNodoArbol& nodo, int a, int b, int c, int profundidad, ListaNodos* sacados,
                                  int fresco)
{
    if (profundidad == 0) return ColocaDirecto(nodo, a, b, c);
    if (fresco) {
        nivel_ = 1;
        nivelFresco_ = 1;
    }
    // Runs a repair only while it is its turn. A success keeps the turn, so the next call resumes
    // it; running dry passes the turn to the next repair, which starts afresh.
    auto prueba = [&](int nivel, auto reparacion) {
        if (nivel_ != nivel) return -1;
        const int r = (this->*reparacion)(nodo, a, b, c, sacados, nivelFresco_);
        if (r > 0) {
            nivelFresco_ = 0;
            return r;
        }
        nivel_ = nivel + 1;
        nivelFresco_ = 1;
        return -1;
    };
    int r = prueba(1, &Organizacion::SacaTipoDeGrupo);
    if (r > 0) return r;
    // The stronger repairs only when every rule is relaxed.
    if (!(a == 1 && b == 1 && c == 1)) return -1;
    if ((r = prueba(2, &Organizacion::VaciaGrupo)) > 0) return r;
    if ((r = prueba(3, &Organizacion::SacaAsignatura)) > 0) return r;
    nivel_ = 4;
    return -1;
}

// Places the nodes of a list in order and returns 1 only if all of them found a place. Each
// proposal that takes students out is applied, and those students become a child list searched
// with one level less; if that fails it is undone and the next proposal is asked for. After a
// failure, the nodes already placed stay placed, so the caller must undo them, as the recursive
// call here does with DeshaceHijos.
int Organizacion::BuscaArbol(ListaNodos* lista, int a, int b, int c, int profundidad)
{
    if (m.AlumnoActual < 0 && m.AlumnoActual != kActualSinMemoria) {
        Parada = 1;
        return 0;
    }
    MuestraMemoria();
    ListaNodos* sacados = CreaArbol(kNodosLista);
    // Without it nothing can be searched: the pass fails (stop state 2).
    if (!sacados) return 0;
    // What this level is reckoned to use while it runs: 23316 for 10 subjects. It is taken from
    // the budget only after the list exists and returned at the end, so both early exits leave the
    // budget balanced.
    const int coste = 1608 * m.NumAsigsOrg + 7236;
    Presupuesto -= coste;

    bool colocados[kNodosSacados];
    // Starts true so that the unused positions do not spoil the final test.
    std::fill(std::begin(colocados), std::end(colocados), true);
    for (int i = 0; i < kNodosSacados && !FinDeLista(lista[i]); ++i) {
        // One failure fails the list, so the later nodes are marked failed in turn without being
        // searched.
        if (i > 0 && !colocados[i - 1]) {
            colocados[i] = false;
            continue;
        }
        TNodoArbol& nodo = lista[i];
        ++Nodos;
        if (i > 0) MuestraMemoria();
        bool colocado = false;
        int fresco = 1;
        for (;;) {
            // Read at the top of each round, when the previous proposal has already been undone,
            // so a stop never leaves one half applied.
            if (Parada != 0) break;
            const int r = BuscaColocacion(nodo, a, b, c, profundidad, sacados, fresco);
            fresco = 0;
            if (r == -1) break;
            if (r == 0) {
                AplicaNodo(nodo);
                colocado = true;
                break;
            }
            if (profundidad == 0) break;
            // One node more than recorded, for the sentinel: r = 3 asks for 4. It is created
            // before anyone is moved, so a failure here leaves the groups untouched.
            ListaNodos* hijos = CreaArbol(r + 1);
            if (!hijos) break;
            for (int k = 0; k < r; ++k)
                CopiaNodo(hijos[k], sacados[k]);
            nodo.Hijos = hijos;
            // The recorded students leave first, since the choice for the node was tested with
            // them gone; only then is it applied and the search sent to place them elsewhere.
            for (int k = 0; k < r; ++k)
                SacaNodo(hijos[k]);
            AplicaNodo(nodo);
            if (BuscaArbol(hijos, a, b, c, profundidad - 1)) {
                // The children stay attached to the node, which keeps the record needed to undo
                // them and is what frees them later.
                colocado = true;
                break;
            }
            // The node's students leave before the others return, so the group does not hold both
            // at once. DeshaceHijos needs the child list, so it is freed last.
            DeshaceNodo(nodo);
            DeshaceHijos(hijos);
            LiberaArbol(hijos);
            nodo.Hijos = nullptr;
        }
        if (!colocado) {
            colocados[i] = false;
            // A node that failed holds no placement for the undo walks to take back.
            nodo.GrupoElegido = kNinguna;
        }
    }
    LiberaArbol(sacados);
    Presupuesto += coste;
    return std::all_of(std::begin(colocados), std::end(colocados), [](bool x) { return x; }) ? 1 : 0;
}

} // namespace organizador
