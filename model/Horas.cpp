/*
 * Turns the school's teaching lines, connections and week grids into loads and counts. A line
 * outside any connection adds its hours text; a line in one adds the sessions it holds outside it,
 * and the connection's cells are then added once, column by column. CuentaHoras does this for one
 * group, teacher or room, and CuentaHorasTodas for a whole table in one pass; both must keep the
 * same rules or their totals will differ. Teachers also get the hours of the subject-teacher rows.
 * The grid functions work on local copies, so the stored grids stay unchanged.
 */
#include "model/Horas.h"

#include "model/Escuela.h"
#include "model/Preferencias.h"
#include "model/Texto.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace modelo {

namespace {

// Sum of the lengths of a session-lengths field (marks are not lengths).
int SumaDuraciones(const char* campo, size_t ancho)
{
    // A field may fill its whole width with no terminating zero, so it is copied with strnlen
    // before being read as a C string.
    const std::string t(campo, strnlen(campo, ancho));
    int suma = 0;
    for (int n = 0; n < static_cast<int>(ancho); ++n) {
        const char e = LeeDuracionSesion(t.c_str(), n);
        if (e == 0) break;
        if (e != '(' && e != ')' && e != '.') suma += e;
    }
    return suma;
}

int HorasTexto(const char* campo, size_t ancho)
{
    const std::string t(campo, strnlen(campo, ancho));
    return LeeHoras(t.c_str());
}

// True only on an exact match of the whole content: a field holding "AB" equals neither "A" nor
// "ABC". An empty field equals an empty text, so callers must rule that case out where it matters.
bool IgualCampo(const char* campo, size_t ancho, const char* texto)
{
    const size_t n = strnlen(campo, ancho);
    return std::strlen(texto) == n && std::memcmp(campo, texto, n) == 0;
}

// Class half-hours of the lines whose reference (selected by `ref`) is `x`.
int CuentaHoras(TEscuela& esc, int x, int32_t TLineaAsig::*ref)
{
    if (!esc.LineasAsig || x < 0) return 0;
    // Marks the connections already added, since several lines of the same x can belong to one
    // connection.
    std::vector<uint8_t> contada(MaxConexiones, 0);
    int total = 0;
    const int n = LineasEnUso(esc);
    for (int i = 0; i < n; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        if (l.*ref != x) continue;
        // NCONFLEX, when set, takes precedence over NCON. CuentaHorasTodas must choose the same
        // way.
        const int con = l.NCONFLEX != VACIO ? l.NCONFLEX : l.NCON;
        if (!ConexionValida(con)) {
            total += HorasTexto(l.NHORAS, sizeof l.NHORAS);
            continue;
        }
        // Time the line has beyond its connection. With SESI lengths 2, 2 and 3 and SESICON
        // lengths 2 and 2, this adds 7 - 4 = 3. It comes before the check on repeated connections
        // because it belongs to each line, not to the connection.
        const int fuera = SumaDuraciones(l.SESI, sizeof l.SESI) - SumaDuraciones(l.SESICON, sizeof l.SESICON);
        if (fuera > 0) total += fuera;
        if (contada[static_cast<size_t>(con)] || !esc.Conexiones) continue;
        contada[static_cast<size_t>(con)] = 1;
        const TConexion& c = esc.Conexiones[con];
        // Cells of x in the same column count as simultaneous, so a column adds only its longest
        // one: lengths 2 and 3 for the same x add 3, not 5.
        for (int col = 0; col < c.Columnas; ++col) {
            int mayor = 0;
            for (int fila = 0; fila < c.Filas; ++fila) {
                const TCeldaConexion* celda = ObtenCeldaConexion(esc, con, fila, col);
                if (!celda || !IndiceValido(celda->Linea, MaxLineasAsig)) continue;
                if (esc.LineasAsig[celda->Linea].*ref == x)
                    mayor = std::max(mayor, static_cast<int>(celda->Duracion));
            }
            total += mayor;
        }
    }
    return total;
}

} // namespace

void CuentaHuecos(TEscuela& esc, const TEntidad* entidades, int indice, int& huecos, int& prohibidas,
                  int& noPreferidas)
{
    // The results are zeroed before the checks, so a bad index or a record without occupancy
    // reports zeros.
    huecos = prohibidas = noPreferidas = 0;
    if (!entidades || !IndiceValido(indice, MaxGrupos)) return;
    const TEntidad& e = entidades[indice];
    if (!e.Ocupacion) return;
    // The codes in PREF are expanded over a copy, so the marks tested below include them while the
    // record keeps its own grid.
    char cuadro[MaxCeldasSemana];
    std::memcpy(cuadro, e.Cuadro, sizeof cuadro);
    ExpandeMacros(esc, cuadro, e.PREF, 1);
    const int cortes[6] = {esc.Corte1, esc.Corte2, esc.Corte3, esc.Corte4, esc.Corte5, esc.Corte6};
    // Cuts are held in units of two cells: a cut of 2 falls before cell 4 of the day.
    auto esCorte = [&](int c) {
        for (int k : cortes)
            if (c == 2 * k) return true;
        return false;
    };
    const int dias = DiasEnUso(esc), celdasDia = CeldasDiaEnUso(esc);
    for (int d = 0; d < dias; ++d) {
        int primera = -1, ultima = -1, ocupadas = 0;
        for (int c = 0; c < celdasDia; ++c) {
            // Each stretch between cuts is measured separately, so free time across a cut is no
            // gap.
            if (c == 0 || esCorte(c)) primera = ultima = -1, ocupadas = 0;
            const int celda = d * celdasDia + c;
            if (e.Ocupacion[celda] >= 0) {
                ++ocupadas;
                if (primera < 0) primera = c;
                ultima = c;
                const char m = cuadro[celda];
                // A cell marked x or z counts in both totals, one marked p only in the second.
                if (m == 'x' || m == 'z') ++prohibidas;
                if (m == 'p' || m == 'x' || m == 'z') ++noPreferidas;
            }
            // At the end of a stretch, gaps are its span minus its occupied cells. With cells 2, 3
            // and 6 occupied the span is 5 and 2 are gaps; with a cut before cell 4 the two
            // stretches give none.
            if ((esCorte(c + 1) || c == celdasDia - 1) && ocupadas > 0)
                huecos += ultima - primera + 1 - ocupadas;
        }
    }
}

int CuentaCeldasPermitidas(TEscuela& esc, const char* cuadro, const char* codigos)
{
    if (!cuadro) return 0;
    const int dias = DiasEnUso(esc), celdasDia = CeldasDiaEnUso(esc), n = dias * celdasDia;
    char copia[MaxCeldasSemana];
    std::memcpy(copia, cuadro, static_cast<size_t>(n));
    if (codigos) FundeMacros(esc, copia, codigos, 0);
    int r = 0;
    // strchr also finds the terminating zero of its list, hence the separate test for an empty
    // cell.
    for (int i = 0; i < n; ++i)
        if (std::strchr(".poad", copia[i]) && copia[i] != '\0') ++r;
    if (!codigos) return r;
    // Codes are four characters each: number of days, mark, first cell and end cell (exclusive).
    // At most 40 characters are read, and an incomplete last code is dropped.
    const int numCodigos = static_cast<int>(strnlen(codigos, 40) / 4);
    for (int k = 0; k < numCodigos; ++k) {
        const char* c = codigos + 4 * k;
        if (c[0] < '1' || c[0] > '9' || !std::strchr(".pxzoad", c[1]) || c[1] == '\0') continue;
        // Codes typed while the day was longer may reach past it: only the
        // cells of the day are reserved, and the walk never strays into the
        // next day.
        const int desde = std::max(static_cast<unsigned char>(c[2]) - '0', 0);
        const int hasta = std::min(static_cast<unsigned char>(c[3]) - '0', celdasDia);
        if (hasta <= desde) continue;
        // Code "2x04" reserves 4 cells on 2 days, 8 in all, when the week and day are that long.
        const int reservadas = (hasta - desde) * std::min(c[0] - '0', dias);
        r -= reservadas;
        // Cells marked x or z were never counted in r, so those inside the code's range are given
        // back, up to the number reserved. If the range holds 3 of them over the week, the 8
        // reserved lower r by only 5.
        int devueltas = 0;
        for (int d = 0; d < dias && devueltas < reservadas; ++d)
            for (int h = desde; h < hasta && devueltas < reservadas; ++h) {
                const char m = copia[d * celdasDia + h];
                if (m == 'x' || m == 'z') ++devueltas;
            }
        r += devueltas;
    }
    return r;
}

int CuentaHorasGrupo(TEscuela& esc, int grupo)
{
    return CuentaHoras(esc, grupo, &TLineaAsig::IdGrupo);
}
int CuentaHorasAula(TEscuela& esc, int aula)
{
    return CuentaHoras(esc, aula, &TLineaAsig::IdAula);
}

namespace {

// CuentaHoras for every x of 0 .. n-1 at once, into `totales`.
void CuentaHorasTodas(TEscuela& esc, int32_t TLineaAsig::*ref, int n, std::vector<int>& totales)
{
    totales.assign(static_cast<size_t>(std::max(n, 0)), 0);
    if (!esc.LineasAsig || n <= 0) return;
    // The connections of each x, each once: their cells add after the lines.
    std::vector<std::pair<int, int>> conexiones; // {connection, x}
    const int lineas = LineasEnUso(esc);
    for (int i = 0; i < lineas; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        const int x = l.*ref;
        if (x < 0 || x >= n) continue;
        const int con = l.NCONFLEX != VACIO ? l.NCONFLEX : l.NCON;
        if (!ConexionValida(con)) {
            totales[static_cast<size_t>(x)] += HorasTexto(l.NHORAS, sizeof l.NHORAS);
            continue;
        }
        const int fuera = SumaDuraciones(l.SESI, sizeof l.SESI) - SumaDuraciones(l.SESICON, sizeof l.SESICON);
        if (fuera > 0) totales[static_cast<size_t>(x)] += fuera;
        conexiones.emplace_back(con, x);
    }
    if (!esc.Conexiones) return;
    // Sorting brings the pairs of one connection together and unique drops repeats, which does the
    // work of the marks in CuentaHoras.
    std::sort(conexiones.begin(), conexiones.end());
    conexiones.erase(std::unique(conexiones.begin(), conexiones.end()), conexiones.end());
    // Per connection: for every column, the longest cell of each x.
    std::vector<int> mayor(static_cast<size_t>(n), 0), suma(static_cast<size_t>(n), 0);
    for (size_t k = 0; k < conexiones.size();) {
        const int con = conexiones[k].first;
        size_t fin = k;
        while (fin < conexiones.size() && conexiones[fin].first == con)
            ++fin;
        const TConexion& c = esc.Conexiones[con];
        for (int col = 0; col < c.Columnas; ++col) {
            // Only the entries of this connection's x values are reset, which avoids clearing n
            // entries per column.
            for (size_t j = k; j < fin; ++j)
                mayor[static_cast<size_t>(conexiones[j].second)] = 0;
            for (int fila = 0; fila < c.Filas; ++fila) {
                const TCeldaConexion* celda = ObtenCeldaConexion(esc, con, fila, col);
                if (!celda || !IndiceValido(celda->Linea, MaxLineasAsig)) continue;
                const int x = esc.LineasAsig[celda->Linea].*ref;
                if (x < 0 || x >= n) continue;
                // The cell may belong to an x with no pair in this connection. Its entry is
                // written but not added, and is reset before any later connection reads it.
                int& m = mayor[static_cast<size_t>(x)];
                m = std::max(m, static_cast<int>(celda->Duracion));
            }
            for (size_t j = k; j < fin; ++j)
                suma[static_cast<size_t>(conexiones[j].second)] +=
                    mayor[static_cast<size_t>(conexiones[j].second)];
        }
        for (size_t j = k; j < fin; ++j) {
            const size_t x = static_cast<size_t>(conexiones[j].second);
            totales[x] += suma[x];
            // Cleared so that the next connection with this x starts from zero.
            suma[x] = 0;
        }
        k = fin;
    }
}

// The hours of the subject-teacher rows that name the teacher.
int HorasAsigProf(TEscuela& esc, int prof)
{
    int total = 0;
    if (!esc.Profes || !esc.AsigProf || !IndiceValido(prof, MaxProfes)) return total;
    const std::string abrev(esc.Profes[prof].ABREV,
                            strnlen(esc.Profes[prof].ABREV, sizeof esc.Profes[prof].ABREV));
    // An empty abbreviation would match every empty teacher slot of the rows.
    if (abrev.empty()) return total;
    const int n = std::clamp(esc.NumAsigProf, 0, MaxAsigProf);
    for (int i = 0; i < n; ++i) {
        const TAsigProf& a = esc.AsigProf[i];
        for (int k = 0; k < 10; ++k) {
            if (!IgualCampo(a.PR[k], sizeof a.PR[k], abrev.c_str())) continue;
            const std::string asig(a.ASIG, strnlen(a.ASIG, sizeof a.ASIG));
            const std::string nivel(a.NIVEL, strnlen(a.NIVEL, sizeof a.NIVEL));
            const std::string curso(a.CURSO, strnlen(a.CURSO, sizeof a.CURSO));
            // Each slot naming the teacher adds the subject's hours times that slot's NGR, cut to
            // a whole number before adding.
            total += static_cast<int>(ObtenHorasAsigCurso(esc, asig.c_str(), nivel.c_str(), curso.c_str()) *
                                      a.NGR[k]);
        }
    }
    return total;
}

} // namespace

int CuentaHorasProf(TEscuela& esc, int prof)
{
    return CuentaHoras(esc, prof, &TLineaAsig::IdProf) + HorasAsigProf(esc, prof);
}

void CuentaHorasClaseTodas(TEscuela& esc, uint8_t tipo, int32_t* horas, int n)
{
    if (!horas || n <= 0) return;
    const TEntidad* e = tipo == 1 ? esc.Grupos : tipo == 2 ? esc.Profes : tipo == 3 ? esc.Aulas : nullptr;
    int32_t TLineaAsig::*ref = tipo == 1   ? &TLineaAsig::IdGrupo
                               : tipo == 2 ? &TLineaAsig::IdProf
                                           : &TLineaAsig::IdAula;
    // An unknown tipo, or a kind whose table is absent, zeroes all n entries, unused records
    // included.
    if (!e) {
        for (int i = 0; i < n; ++i)
            horas[i] = 0;
        return;
    }
    std::vector<int> totales;
    CuentaHorasTodas(esc, ref, n, totales);
    // The table and horas must both hold at least n entries; nothing here checks it.
    for (int i = 0; i < n; ++i)
        if (e[i].Id != VACIO)
            horas[i] = totales[static_cast<size_t>(i)] + (tipo == 2 ? HorasAsigProf(esc, i) : 0);
}

int CuentaHorasClase(TEscuela& esc, uint8_t tipo, int indice)
{
    switch (tipo) {
    case 1:
        return CuentaHorasGrupo(esc, indice);
    case 2:
        return CuentaHorasProf(esc, indice);
    case 3:
        return CuentaHorasAula(esc, indice);
    default:
        return 0;
    }
}

int CuentaHorasPonderadas(TEscuela& esc, int grupo, int n)
{
    if (n <= 0) return 1;
    if (!esc.LineasAsig || !esc.NomAsig) return 1;
    std::vector<uint8_t> contada(MaxConexiones, 0);
    int suma = 0;
    const int num = LineasEnUso(esc);
    for (int i = 0; i < num; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        if (l.IdGrupo != grupo || !IndiceValido(l.IdNomAsig, MaxNomAsig) ||
            esc.NomAsig[l.IdNomAsig].Id == VACIO)
            continue;
        // Here only NCON decides, and a connection counts once, through the NHORAS and POND of the
        // first line of the group that has a valid subject.
        const bool conConexion = ConexionValida(l.NCON);
        if (conConexion && contada[static_cast<size_t>(l.NCON)]) continue;
        suma += esc.NomAsig[l.IdNomAsig].POND * HorasTexto(l.NHORAS, sizeof l.NHORAS);
        if (conConexion) contada[static_cast<size_t>(l.NCON)] = 1;
    }
    // Integer division: a sum of 50 with n = 20 gives 2 + 1 = 3.
    return suma / n + 1;
}

double ObtenHorasAsigCurso(TEscuela& esc, const char* asig, const char* nivel, const char* curso)
{
    if (!esc.Grupos || !esc.LineasAsig || !asig || !nivel || !curso) return 0;
    const int ng = std::clamp(esc.NumGrupos, 0, MaxGrupos), nl = LineasEnUso(esc);
    // A matching group without a starred line for the subject does not end the search; the next
    // group of the same level and course is tried. The first line found decides, even if its hours
    // read as 0.
    for (int g = 0; g < ng; ++g) {
        const TEntidad& gr = esc.Grupos[g];
        if (std::strncmp(gr.NIVEL(), nivel, 5) != 0 || std::strncmp(gr.CURSO(), curso, 4) != 0) continue;
        const std::string abrev(gr.ABREV, strnlen(gr.ABREV, sizeof gr.ABREV));
        for (int i = 0; i < nl; ++i) {
            const TLineaAsig& l = esc.LineasAsig[i];
            if (IgualCampo(l.PROF, sizeof l.PROF, "*") && IgualCampo(l.ASIG, sizeof l.ASIG, asig) &&
                IgualCampo(l.GRUP, sizeof l.GRUP, abrev.c_str()))
                return HorasTexto(l.NHORAS, sizeof l.NHORAS);
        }
    }
    return 0;
}

} // namespace modelo
