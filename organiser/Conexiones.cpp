// Connection labels: which divisions are taught at the same time. Cells
// (subject, division, group) with one label are linked when they are the same
// division in two groups, or lie in one group in subjects of one optional
// block; a connection is the set of cells linked to each other.
#include "organiser/Conexiones.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace organizador {

namespace {
// The mark AsignaConexion gives the cells of the connection it tries. It has to differ from
// kNinguna, which LeeMarca returns for an unmarked cell.
constexpr uint8_t kMarcaAceptacion = 'd';

// Calls f(subject, row, group, label) for every labelled cell of ConexionPrevia
// along the block ring of s, in ring, row and group order; stops when f
// returns false. Returns whether it went to the end.
template <class F> bool RecorreAnillo(std::vector<TClaveAsig>& claves, int s, F&& f)
{
    // The body runs before the test, so a subject with a negative SigBloque is still visited once,
    // as a ring of its own. The bounds come from Conexion while the cells come from
    // ConexionPrevia: both matrices need the same shape.
    int s2 = s;
    do {
        TClaveAsig& k = claves[s2];
        for (int d = 0; d < k.Conexion.Filas(); ++d)
            for (int g = 0; g < k.Conexion.Columnas(); ++g)
                if (k.ConexionPrevia[d][g] != kNinguna && !f(s2, d, g, k.ConexionPrevia[d][g])) return false;
        s2 = k.SigBloque;
    } while (s2 != s && s2 >= 0);
    return true;
}
} // namespace

void ConexionesOrganizador::LimpiaMarcas()
{
    // Raising the epoch makes every mark stale without touching a cell. When the counter wraps to
    // 0, old stamps could equal a coming epoch and bring dead marks back, so all stamps are zeroed
    // and counting resumes at 1; 0 is never a current epoch.
    if (++epoca_ == 0) {
        // After four thousand million clears the epochs start again.
        for (TClaveAsig& k : ClavesAsig)
            k.EpocaMarca.Llena(0);
        epoca_ = 1;
    }
}

uint8_t ConexionesOrganizador::LeeMarca(int s, int d, int g) const
{
    const TClaveAsig& k = ClavesAsig[s];
    // A mark counts only with the stamp of the current epoch; Marca alone may hold a value from an
    // earlier fill.
    return k.EpocaMarca[d][g] == epoca_ ? k.Marca[d][g] : kNinguna;
}

void ConexionesOrganizador::PonMarca(int s, int d, int g, uint8_t valor)
{
    TClaveAsig& k = ClavesAsig[s];
    k.Marca[d][g] = valor;
    k.EpocaMarca[d][g] = epoca_;
}

uint8_t ConexionesOrganizador::PrimeraConexion(int s, int d) const
{
    // Reads ConexionPrevia, so a label on trial in AsignaConexion is seen too. The lowest labelled
    // group decides; d must be a row of the matrix, since only the lack of matrices is checked.
    const TClaveAsig& k = ClavesAsig[s];
    if (!k.TieneMatrices()) return kNinguna;
    for (int g = 0; g < k.ConexionPrevia.Columnas(); ++g)
        if (k.ConexionPrevia[d][g] != kNinguna) return k.ConexionPrevia[d][g];
    return kNinguna;
}

// Flood fill over cells whose ConexionPrevia is l, returning whether it marked any. The start cell
// is not marked at the outset: it gets its mark when a neighbour leads back to it, so a cell
// linked to nothing stays unmarked and gives false. `marca` must not be kNinguna, or visited cells
// would still look unmarked and be pushed without end.
bool ConexionesOrganizador::PropagaConexion(int s0, int d0, int g0, uint8_t l, uint8_t marca)
{
    // The fill reaches the same set of cells in any order; a stack of its own
    // keeps deep connections off the call stack.
    struct Celda
    {
        int s, d, g;
    };
    std::vector<Celda> pendientes{{s0, d0, g0}};
    bool marco = false;
    auto visita = [&](int s, int d, int g) {
        if (ClavesAsig[s].ConexionPrevia[d][g] == l && LeeMarca(s, d, g) == kNinguna) {
            PonMarca(s, d, g, marca);
            pendientes.push_back({s, d, g});
            marco = true;
        }
    };
    while (!pendientes.empty()) {
        const Celda c = pendientes.back();
        pendientes.pop_back();
        const TClaveAsig& k = ClavesAsig[c.s];
        if (!k.TieneMatrices()) continue;
        // Only real divisions link across groups. Row NDIV holds the students without a division,
        // so its cells in two groups are not the same division and get no link here.
        if (c.d < AsigCurOrg[c.s].NDIV)
            for (int g = 0; g < k.Conexion.Columnas(); ++g)
                if (g != c.g) visita(c.s, c.d, g);
        int s2 = c.s;
        do {
            const TClaveAsig& k2 = ClavesAsig[s2];
            // Subjects of a ring may have different numbers of groups, hence the column check.
            // Other rows of the same subject count as neighbours as well; just the cell itself is
            // left out.
            if (k2.TieneMatrices() && c.g < k2.Conexion.Columnas())
                for (int d = 0; d < k2.Conexion.Filas(); ++d)
                    if (s2 != c.s || d != c.d) visita(s2, d, c.g);
            s2 = k2.SigBloque;
        } while (s2 != c.s && s2 >= 0);
    }
    return marco;
}

bool ConexionesOrganizador::ConexionUsadaEnBloque(const TNodoArbol& nodo, std::span<const int> divElegidas,
                                                  std::span<const int> conElegidas, int s, int l) const
{
    // The three lists run in parallel, so the shortest sets the limit. Entries without a subject
    // or with division -1 are not chosen yet and cannot clash.
    const int n = std::min({int(nodo.Asigs.size()), int(divElegidas.size()), int(conElegidas.size())});
    for (int j = 0; j < n; ++j) {
        const int s2 = nodo.Asigs[j].Asig;
        if (s2 < 0 || divElegidas[j] == -1) continue;
        if (AsigCurOrg[s2].BLOPT == AsigCurOrg[s].BLOPT && conElegidas[j] == l) return true;
    }
    return false;
}

int ConexionesOrganizador::AsignaConexion(const TNodoArbol& nodo, std::span<const int> divElegidas,
                                          std::span<const int> conElegidas, int s, int d, int g, int l)
{
    // Tries label l on one cell. Returns 1 when it is accepted and left in ConexionPrevia, -2 when
    // the label itself clashes with the block or the row, and -1 when the cell does not exist or
    // the resulting connection cannot be held.
    if (ConexionUsadaEnBloque(nodo, divElegidas, conElegidas, s, l)) return -2;
    TClaveAsig& k = ClavesAsig[s];
    // d equal to NDIV is allowed: it is the row for students without a division.
    if (!k.TieneMatrices() || d > AsigCurOrg[s].NDIV || g >= k.Conexion.Columnas()) return -1;
    if (d < AsigCurOrg[s].NDIV) {
        // A division has one label across its groups, so a different one is refused. With the same
        // label and students already in the cell nothing would change, and the tests below are
        // skipped.
        const uint8_t primera = PrimeraConexion(s, d);
        if (primera != kNinguna && primera != l) return -2;
        if (primera == l && k.Alumnos[d][g] > 0) return 1;
    }
    k.ConexionPrevia[d][g] = uint8_t(l);
    LimpiaMarcas();
    // Marked by hand because the fill would leave an isolated cell unmarked, and its row would be
    // missing from the teacher count below.
    PonMarca(s, d, g, kMarcaAceptacion);
    PropagaConexion(s, d, g, uint8_t(l), kMarcaAceptacion);

    auto retira = [&] {
        // Conexion still holds the settled label, so copying it back undoes the trial; the marks
        // need no undoing, as the next LimpiaMarcas voids them.
        k.ConexionPrevia[d][g] = k.Conexion[d][g];
        return -1;
    };
    int s2 = s;
    do {
        const TClaveAsig& k2 = ClavesAsig[s2];
        if (k2.TieneMatrices()) {
            bool conMarca = false, sinMarca = false;
            int filas = 0;
            for (int f = 0; f < k2.Conexion.Filas(); ++f) {
                bool marcada = false;
                for (int c = 0; c < k2.Conexion.Columnas() && !marcada; ++c)
                    marcada = LeeMarca(s2, f, c) == kMarcaAceptacion;
                filas += marcada ? 1 : 0;
                (marcada ? conMarca : sinMarca) = true;
            }
            // Marked rows are divisions taught at once, each needing its own teacher. With NPROF 2
            // and marks in rows 0, 1 and 3, filas is 3 and the label is withdrawn.
            if (filas > AsigCurOrg[s2].NPROF) return retira();
            // Every row asks the same question but for its mark.
            if (conMarca && HayConflictoConexion(s, d, s2, g, 1)) return retira();
            if (sinMarca && HayConflictoConexion(s, d, s2, g, 0)) return retira();
        }
        s2 = k2.SigBloque;
    } while (s2 != s && s2 >= 0);
    return 1;
}

namespace {
// The first label of each row, reduced so that of equal labels only the last
// keeps its value. Returns rows with a label (n) and labels kept (distintas).
struct ListaEtiquetas
{
    std::vector<uint8_t> e;
    int n = 0;
    int distintas = 0;
};
} // namespace

// Returns 1 when the labels now in ConexionPrevia put s, alone or together with s2, in conflict. m
// is 1 when asking for a row of s2 inside the marked connection, 0 for one outside it.
int ConexionesOrganizador::HayConflictoConexion(int s, int d, int s2, int g, int m) const
{
    const TClaveAsig& k = ClavesAsig[s];
    const TAsigCursoOrg& a = AsigCurOrg[s];
    if (!k.TieneMatrices() || a.NASALUM == 1 || k.Alumnos[d][g] >= 1) return 0;
    int gruposConEtiqueta = 0;
    for (int c = 0; c < k.ConexionPrevia.Columnas(); ++c)
        gruposConEtiqueta += k.ConexionPrevia[d][c] != kNinguna ? 1 : 0;
    // A row labelled in two or more groups is let through without further tests; the cell on trial
    // already counts as one.
    if (gruposConEtiqueta >= 2) return 0;
    const bool juntas = s2 != s && SeTomanJuntas(s, s2);

    auto lista = [&](int sx) {
        ListaEtiquetas r;
        const int filas = ClavesAsig[sx].TieneMatrices() ? ClavesAsig[sx].ConexionPrevia.Filas() : 0;
        for (int f = 0; f < filas; ++f) {
            r.e.push_back(PrimeraConexion(sx, f));
            r.n += r.e.back() != kNinguna ? 1 : 0;
        }
        // Working in place, each earlier duplicate is erased and the last survives: 3, 5, 3
        // becomes none, 5, 3, with n 3 and distintas 2. Rows without a label match each other too,
        // which changes nothing.
        for (size_t i = 0; i < r.e.size(); ++i)
            for (size_t j = 0; j < r.e.size(); ++j)
                if (i != j && r.e[i] == r.e[j]) r.e[i] = kNinguna;
        for (uint8_t x : r.e)
            r.distintas += x != kNinguna ? 1 : 0;
        return r;
    };
    const ListaEtiquetas A = lista(s);
    // All divisions at one time: with NDIV 2 and labels 4, 4, n is 2 and distintas 1. This is the
    // one test that applies when s2 is s.
    if (a.NDIV > 1 && A.n == a.NDIV && A.distintas == 1) return 1;
    if (s2 == s || !juntas) return 0;
    const ListaEtiquetas B = lista(s2);
    // While either subject still has too few labelled rows, the final pattern is open and nothing
    // is refused.
    if (A.n < a.NDIV || B.n < AsigCurOrg[s2].NDIV) return 0;
    if (m == 1 && A.distintas == 1 && B.distintas == 1) return 1;
    if (A.distintas != 2 || B.distintas != 2 || A.e.size() < 2 || B.e.size() < 2) return 0;
    // Two labels in each subject conflict when they are the same pair in either order: 2, 5
    // against 5, 2 gives 1, while 2, 5 against 5, 7 gives 0.
    auto enB = [&](uint8_t x) { return x == B.e[0] || x == B.e[1]; };
    return enB(A.e[0]) && enB(A.e[1]) ? 1 : 0;
}

void ConexionesOrganizador::RehaceConexiones()
{
    // The old labels move to ConexionPrevia, where the fill reads them, and stay there on return;
    // Conexion is rebuilt from nothing.
    for (TClaveAsig& k : ClavesAsig) {
        k.ConexionPrevia.Datos() = k.Conexion.Datos();
        k.Conexion.Llena(kNinguna);
    }
    LimpiaMarcas();
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        // Numbers restart for each subject because links never leave a ring, so labels are unique
        // within one ring only. A later subject of a ring already walked finds its connections
        // marked and adds no number.
        int contador = 0;
        RecorreAnillo(ClavesAsig, s, [&](int s2, int d, int g, uint8_t l) {
            uint8_t& celda = ClavesAsig[s2].Conexion[d][g];
            if (celda != kNinguna) return true;
            celda = uint8_t(contador);
            // False means that the cell is linked to nothing or that its connection was marked
            // from another cell. Either way no number is spent, and the value just written is
            // taken back.
            if (PropagaConexion(s2, d, g, l, uint8_t(contador)))
                ++contador;
            else
                celda = kNinguna;
            return true;
        });
    }
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        TClaveAsig& k = ClavesAsig[s];
        for (int d = 0; d < k.Conexion.Filas(); ++d)
            for (int g = 0; g < k.Conexion.Columnas(); ++g)
                k.Conexion[d][g] = LeeMarca(s, d, g);
    }
    for (int i = 0; i < NumClavesAlumno; ++i)
        for (TAsigClave& e : ClavesAlumno[i].Asigs)
            e.Con = kNinguna;
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        const TClaveAsig& k = ClavesAsig[s];
        for (int d = 0; d < k.Alumnos.Filas(); ++d)
            for (int g = 0; g < k.Alumnos.Columnas(); ++g) {
                if (k.Alumnos[d][g] == 0) continue;
                // A group number does not tell the course, so each student's course is compared
                // with the subject's before the label is copied.
                for (int i : AlumnosDelGrupo(uint8_t(g))) {
                    TClaveAlumno& a = ClavesAlumno[i];
                    if (a.Curso == kNinguna || a.Curso != k.Curso) continue;
                    for (int j = 0; j < kAsigsTipo; ++j)
                        if (a.Asigs[j].Asig == s && a.Asigs[j].Div == d) a.Asigs[j].Con = k.Conexion[d][g];
                }
            }
    }
}

bool ConexionesOrganizador::NumeraConexiones()
{
    // 1-2. One number per connection of the course, in subject, ring, row
    // and group order; cells linked to nothing get none.
    LimpiaMarcas();
    for (TClaveAsig& k : ClavesAsig)
        k.ConexionPrevia.Datos() = k.Conexion.Datos();
    // Unlike in RehaceConexiones, this counter runs on through all subjects, so a number stands
    // for one connection in the whole course.
    int contador = 0;
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        const bool caben = RecorreAnillo(ClavesAsig, s, [&](int s2, int d, int g, uint8_t l) {
            if (LeeMarca(s2, d, g) != kNinguna) return true;
            // Past the alphabet's last letter a further connection cannot
            // be written: the course is refused.
            const uint8_t numero = uint8_t(std::min(contador, int(kNinguna) - 1));
            PonMarca(s2, d, g, numero);
            // An isolated cell gives its number back. Otherwise exactly kNumEtiquetas connections
            // fit: were that 3, the third would take number 2 and pass, and a fourth would raise
            // contador to 4 and end the walk.
            if (!PropagaConexion(s2, d, g, l, numero))
                PonMarca(s2, d, g, kNinguna);
            else if (++contador > kNumEtiquetas)
                return false;
            return true;
        });
        if (!caben) return false;
    }

    // 3. The labels of the type records come only from the numbering.
    CuentaTipos();
    const int slots = std::min(NumAsigsOrg, kAsigsTipo);
    for (int t = 0; t < NumTiposOrg; ++t)
        for (int j = 0; j < slots; ++j)
            TiposOrg[t].Asigs[j].CON = kNinguna;

    // 4. Each placed type takes the number of its cell.
    int mayor = -1;
    for (int s = 0; s < NumAsigCurOrg; ++s) {
        const TClaveAsig& k = ClavesAsig[s];
        const int ndiv = AsigCurOrg[s].NDIV;
        for (int d = 0; d < k.Alumnos.Filas(); ++d)
            for (int g = 0; g < k.Alumnos.Columnas(); ++g) {
                if (k.Alumnos[d][g] == 0) continue;
                for (int t = 0; t < NumTiposOrg; ++t) {
                    TTipoOrg& tipo = TiposOrg[t];
                    if (tipo.NALUM <= 0 || tipo.GRUPO != g || k.Curso < 0 ||
                        std::memcmp(tipo.CURSO, CursosOrg[k.Curso].ABREV, 4) != 0)
                        continue;
                    for (int j = 0; j < slots; ++j) {
                        TAsigTipoOrg& slot = tipo.Asigs[j];
                        if (slot.ASIG[0] == 0 || BuscaAsigCurso(tipo.CURSO, slot.ASIG) != s) continue;
                        // A slot without a division corresponds to row NDIV: with NDIV 3, rows 0
                        // to 2 are divisions and row 3 is the rest.
                        if (slot.DIV == d || (slot.DIV == kNinguna && d == ndiv)) {
                            slot.CON = LeeMarca(s, d, g);
                            if (slot.CON != kNinguna) mayor = std::max(mayor, int(slot.CON));
                        }
                    }
                }
            }
    }

    // 5. Placed types of one group sharing a subject and division share a
    // label: a pair without one gets a new one.
    for (int p = 0; p < NumTiposOrg; ++p)
        for (int q = p + 1; q < NumTiposOrg; ++q) {
            TTipoOrg& tp = TiposOrg[p];
            TTipoOrg& tq = TiposOrg[q];
            if (tp.NALUM <= 0 || tq.NALUM <= 0 || std::memcmp(tp.CURSO, tq.CURSO, 4) != 0 ||
                tp.GRUPO == kNinguna || tq.GRUPO != tp.GRUPO)
                continue;
            for (int i = 0; i < slots; ++i)
                for (int j = 0; j < slots; ++j) {
                    TAsigTipoOrg& a = tp.Asigs[i];
                    TAsigTipoOrg& b = tq.Asigs[j];
                    // DIV is compared as it stands, so two slots that both lack a division match
                    // as well.
                    if (a.ASIG[0] == 0 || std::memcmp(a.ASIG, b.ASIG, 4) != 0 || a.DIV != b.DIV) continue;
                    if (a.CON != kNinguna && b.CON != kNinguna) continue;
                    if (a.CON == kNinguna) {
                        ++mayor;
                        // The stored label is capped to keep it apart from kNinguna, but mayor
                        // goes on counting, so the check after the loops still sees the overflow.
                        // By then the type records have been changed, and a false return leaves
                        // them so.
                        a.CON = b.CON = uint8_t(std::min(mayor, int(kNinguna) - 1));
                    } else {
                        b.CON = a.CON;
                    }
                }
        }
    if (mayor >= kNumEtiquetas) return false;

    // 6. A division that neither spans groups nor is told apart from another
    // in its group says nothing: it is dropped.
    for (int p = 0; p < NumTiposOrg; ++p) {
        TTipoOrg& tp = TiposOrg[p];
        if (tp.NALUM <= 0 || tp.GRUPO == kNinguna) continue;
        for (int i = 0; i < slots; ++i) {
            TAsigTipoOrg& a = tp.Asigs[i];
            if (a.DIV == kNinguna) continue;
            bool queda = false;
            for (int q = 0; q < NumTiposOrg && !queda; ++q) {
                // Divisions are dropped in place, so later types already see the ones cleared
                // here, and the order of the types can affect the result.
                if (q == p || TiposOrg[q].NALUM <= 0) continue;
                const TTipoOrg& tq = TiposOrg[q];
                for (int j = 0; j < slots && !queda; ++j) {
                    const TAsigTipoOrg& b = tq.Asigs[j];
                    if (std::memcmp(a.ASIG, b.ASIG, 4) != 0) continue;
                    // The division stays if its label is shared with another group or another
                    // division, or if someone in the same group has the subject under a different
                    // label, or under none.
                    const bool compartida = a.CON != kNinguna && b.CON == a.CON && b.DIV != kNinguna &&
                                            (tq.GRUPO != tp.GRUPO || b.DIV != a.DIV);
                    const bool distinguida = b.CON != a.CON && tq.GRUPO == tp.GRUPO;
                    queda = compartida || distinguida;
                }
            }
            if (!queda) a.DIV = kNinguna;
        }
    }

    // 7. The divisions of each subject numbered 0, 1, 2... without gaps.
    for (int n = 0; n < NumNomAsgOrg; ++n) {
        // Uses are collected first and renumbered afterwards, since changing them during one scan
        // would mix old and new numbers. Divisions 0, 2 and 5 become 0, 1 and 2; the map covers
        // all types, so equal divisions stay equal across groups.
        std::array<uint8_t, 256> nuevo;
        nuevo.fill(kNinguna);
        std::array<bool, 256> usada{};
        for (int t = 0; t < NumTiposOrg; ++t)
            for (int j = 0; j < slots; ++j) {
                const TAsigTipoOrg& a = TiposOrg[t].Asigs[j];
                if (TiposOrg[t].NALUM > 0 && a.DIV != kNinguna &&
                    std::memcmp(a.ASIG, NomAsgOrg[n].ABREV, 4) == 0)
                    usada[a.DIV] = true;
            }
        int siguiente = 0;
        for (int d = 0; d < kNinguna; ++d)
            if (usada[d]) nuevo[d] = uint8_t(siguiente++);
        for (int t = 0; t < NumTiposOrg; ++t)
            for (int j = 0; j < slots; ++j) {
                TAsigTipoOrg& a = TiposOrg[t].Asigs[j];
                if (TiposOrg[t].NALUM > 0 && a.DIV != kNinguna &&
                    std::memcmp(a.ASIG, NomAsgOrg[n].ABREV, 4) == 0)
                    a.DIV = nuevo[a.DIV];
            }
    }

    // 8.
    for (int t = 0; t < NumTiposOrg; ++t)
        for (TAsigTipoOrg& a : TiposOrg[t].Asigs)
            if (a.ASIG[0] == 0) {
                // This loop covers the whole slot array and types without students too, so an
                // empty slot keeps no division or label.
                a.DIV = kNinguna;
                a.CON = kNinguna;
            }
    return true;
}

} // namespace organizador
