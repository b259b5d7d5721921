/*
 * Holds the logic of the preference grid for a teacher, group, room or subject line.
 * CuadroGuardado has the stored marks, CuadroMacros the cells computed from the preference text,
 * and CuadroMostrado the two merged. MuestraPreferencias rebuilds the last two and must run after
 * the text or the stored marks are replaced, because EditaCelda relies on CuadroMacros to know
 * which cells are locked. Grid sizes follow the school's current days and hours.
 */
#include "dataentry/PanelPref.h"

#include "model/Escuela.h"
#include "model/Horas.h"
#include "model/Preferencias.h"
#include "model/Texto.h"

#include <cstring>

using namespace modelo;

namespace entrada {

namespace {

constexpr const char* Marcas = ".pxzoad";

bool EsMarca(char c)
{
    // strchr also finds the closing zero of the list, so 0 has to be ruled out first.
    return c != 0 && std::strchr(Marcas, c) != nullptr;
}

std::string Campo(const char* p, size_t n)
{
    // The length is bounded because a field may fill its width without a closing zero.
    return std::string(p, strnlen(p, n));
}

int UltimaColumna()
{
    // With 5 days this is 10 when half hours are shown and 9 when only the odd columns are.
    return Escuela().MediasHoras ? 2 * Escuela().NumDias : 2 * Escuela().NumDias - 1;
}

} // namespace

EstadoPref::EstadoPref()
{
    Limpia();
    std::memset(PortapapelesCuadro, '.', sizeof PortapapelesCuadro);
}

// The clipboard is left alone, so what was copied can still be pasted after the panel moves to
// another record.
void EstadoPref::Limpia()
{
    Tipo = 0;
    Abrev.clear();
    Linea = nullptr;
    std::memset(CuadroGuardado, '.', sizeof CuadroGuardado);
    std::memset(CuadroMostrado, '.', sizeof CuadroMostrado);
    std::memset(CuadroMacros, '.', sizeof CuadroMacros);
    TextoPref.clear();
    Editable = 0;
}

int PosicionCelda(int fila, int columna)
{
    // Row and column count from 0 here, unlike the columns of ColumnaVisible and SiguienteCelda.
    // With 6 hours a day, row 2 and column 3 give 12 + 4 + 1 = 17: second day, third hour, second
    // half.
    return (columna / 2) * Escuela().NumHoras * 2 + fila * 2 + (columna % 2);
}

char SiguienteMarca(char m)
{
    static constexpr char ciclo[] = ".pxzado";
    const char* p = std::strchr(ciclo, m);
    // An unknown character starts the cycle at p; after o, the last one, it wraps to the dot.
    if (!p || m == 0) return 'p';
    return p[1] ? p[1] : ciclo[0];
}

char MarcaDeTecla(char tecla)
{
    // Enter yields 0, which is no mark; other keys outside the list yield the dot and so blank the
    // cell.
    if (tecla == '\r' || tecla == '\n') return 0;
    if (std::strchr("PXZADO", tecla) && tecla != 0) tecla = static_cast<char>(tecla - 'A' + 'a');
    return EsMarca(tecla) ? tecla : '.';
}

bool ColumnaVisible(int columna)
{
    return columna >= 1 && columna <= 2 * Escuela().NumDias && (Escuela().MediasHoras || columna % 2 == 1);
}

bool SiguienteCelda(int& fila, int& columna)
{
    // Whole hours step over the even columns: with 5 days, column 9 leads to 11, past the end, so
    // to column 1 of the next row. After the last row the caller's position stays unchanged.
    int c = columna + (Escuela().MediasHoras ? 1 : 2);
    int f = fila;
    if (c > UltimaColumna()) {
        c = 1;
        ++f;
    }
    if (f > Escuela().NumHoras) return false;
    fila = f;
    columna = c;
    return true;
}

void CuadroDeCampos(const std::string& cuad1, const std::string& cuad2, char* cuadro)
{
    // The week is split over two text fields at cell 200: 240 cells put 40 in the second. Cells
    // beyond the end of a short field stay blank, and the buffer must hold MaxCeldasSemana.
    const int n = CeldasSemana(Escuela());
    std::memset(cuadro, '.', MaxCeldasSemana);
    for (int i = 0; i < std::min(n, 200) && i < static_cast<int>(cuad1.size()); ++i)
        cuadro[i] = cuad1[static_cast<size_t>(i)];
    for (int i = 200; i < n && i - 200 < static_cast<int>(cuad2.size()); ++i)
        cuadro[i] = cuad2[static_cast<size_t>(i - 200)];
}

void CamposDeCuadro(const char* cuadro, std::string& cuad1, std::string& cuad2)
{
    const int n = CeldasSemana(Escuela());
    cuad1.assign(cuadro, static_cast<size_t>(std::min(n, 200)));
    cuad2 = n > 200 ? std::string(cuadro + 200, static_cast<size_t>(n - 200)) : std::string();
}

std::string NormalizaTextoPref(const std::string& texto)
{
    // The extra zeroed byte ends the text even when strncpy fills the rest; longer text is cut.
    char copia[MaxTextoPref + 1] = {};
    std::strncpy(copia, texto.c_str(), MaxTextoPref);
    char codigos[LongCodigosPref] = {};
    CodificaMacros(codigos, copia);
    return DecodificaMacros(codigos);
}

void MuestraPreferencias(EstadoPref& e)
{
    std::memset(e.CuadroMostrado, '.', MaxCeldasSemana);
    e.Editable = 0;
    const int n = CeldasSemana(Escuela());
    if (e.Tipo == 'p' || e.Tipo == 'g' || e.Tipo == 'a') {
        std::memset(e.CuadroMacros, '.', MaxCeldasSemana);
        char copia[MaxTextoPref + 1] = {};
        std::strncpy(copia, e.TextoPref.c_str(), MaxTextoPref);
        char codigos[LongCodigosPref] = {};
        CodificaMacros(codigos, copia);
        ExpandeMacros(e.CuadroMacros, codigos, 1);
        // Macro cells win, but the stored mark beneath is kept and shows again once the macro
        // leaves the text.
        std::memcpy(e.CuadroMostrado, e.CuadroMacros, MaxCeldasSemana);
        // Macro cells show over the stored marks.
        for (int i = 0; i < n; ++i)
            if (e.CuadroMostrado[i] == '.') e.CuadroMostrado[i] = e.CuadroGuardado[i];
        e.Editable = 1;
    } else if (e.Tipo == 's' && e.Linea) {
        // A subject line's grid is computed, so it overwrites the stored marks too and Editable
        // stays 0.
        CalculaCuadroAsig(e.Linea, e.CuadroMostrado, 0);
        std::memcpy(e.CuadroGuardado, e.CuadroMostrado, MaxCeldasSemana);
        std::memcpy(e.CuadroMacros, e.CuadroMostrado, MaxCeldasSemana);
    }
}

bool EditaCelda(EstadoPref& e, int pos, char marca)
{
    if (pos < 0 || pos >= CeldasSemana(Escuela())) return false;
    if (!e.Editable || e.CuadroMacros[pos] != '.') {
        // A subject line's grid and the cells of a macro stay as computed.
        e.CuadroMostrado[pos] = e.CuadroMacros[pos];
        return false;
    }
    // Without half hours one mark fills both halves of the hour: position 16 also writes 17. The
    // change is worked out before writing, so setting the same mark again returns false.
    const bool hora = !Escuela().MediasHoras && pos + 1 < CeldasSemana(Escuela());
    const bool cambia = e.CuadroGuardado[pos] != marca || (hora && e.CuadroGuardado[pos + 1] != marca);
    e.CuadroGuardado[pos] = e.CuadroMostrado[pos] = marca;
    if (hora) e.CuadroGuardado[pos + 1] = e.CuadroMostrado[pos + 1] = marca;
    return cambia;
}

void CopiaPref(EstadoPref& e)
{
    // The stored marks are copied, not the shown grid; macros travel as text and are expanded
    // again on pasting.
    std::memcpy(e.PortapapelesCuadro, e.CuadroGuardado, MaxCeldasSemana);
    e.PortapapelesPref = e.TextoPref;
    e.HayPortapapeles = true;
}

void CortaPref(EstadoPref& e)
{
    CopiaPref(e);
    std::memset(e.CuadroGuardado, '.', MaxCeldasSemana);
    e.TextoPref.clear();
    MuestraPreferencias(e);
}

void PegaPref(EstadoPref& e)
{
    if (!e.HayPortapapeles) return;
    std::memcpy(e.CuadroGuardado, e.PortapapelesCuadro, MaxCeldasSemana);
    e.TextoPref = e.PortapapelesPref;
    MuestraPreferencias(e);
}

RecuentoPref CalculaRecuento(const EstadoPref& e)
{
    RecuentoPref r;
    if (e.Tipo == 's') {
        if (!e.Linea) return r;
        // For a subject line the total and the real hours are the same figure, and the free cells
        // come from the shown grid, so MuestraPreferencias must have run.
        r.tot = r.real = LeeHoras(e.Linea->NHORAS);
        r.disp = CuentaCeldasPermitidas(e.CuadroMostrado, nullptr);
        if (IndiceValido(e.Linea->IdNomAsig, MaxNomAsig))
            r.nombre =
                std::string(e.Linea->ASIG) + " >> " + Campo(Escuela().NomAsig[e.Linea->IdNomAsig].NOMBRE, 41);
        return r;
    }
    if (e.Tipo != 'p' && e.Tipo != 'g' && e.Tipo != 'a') return r;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        const char* campo = e.Tipo == 'p' ? l.PROF : e.Tipo == 'g' ? l.GRUP : l.AULA;
        if (e.Abrev == campo) r.tot += LeeHoras(l.NHORAS);
    }
    const TEntidad* ex = EntidadPref(e.Tipo, e.Abrev);
    // Without a matching record the total from the subject lines is still returned.
    if (!ex) return r;
    const TEntidad& x = *ex;
    // The distance from the start of its array is the slot number the counting functions take.
    const int k = static_cast<int>(ex - (e.Tipo == 'p'   ? Escuela().Profes
                                         : e.Tipo == 'g' ? Escuela().Grupos
                                                         : Escuela().Aulas));
    if (e.Tipo == 'p') {
        // Teachers also get hours from teacher-subject rows: 4 hours for 3 groups add 12. The cast
        // drops a fraction at each addition, not once at the end.
        for (int a = 0; a < Escuela().NumAsigProf; ++a) {
            const TAsigProf& ap = Escuela().AsigProf[a];
            if (ap.ID == VACIO) continue;
            for (int j = 0; j < 10; ++j)
                if (e.Abrev == ap.PR[j])
                    r.tot = static_cast<int>(r.tot +
                                             ObtenHorasAsigCurso(ap.ASIG, ap.NIVEL, ap.CURSO) * ap.NGR[j]);
        }
        r.real = CuentaHorasProf(k);
    } else {
        r.real = e.Tipo == 'g' ? CuentaHorasGrupo(k) : CuentaHorasAula(k);
    }
    // Counted from the record in the model, not from the panel's grids, so edits not yet stored
    // there do not show.
    r.disp = CuentaCeldasPermitidas(x.Cuadro, x.PREF);
    if (e.Tipo == 'g')
        r.nombre = std::string(x.ABREV) + " >> " + Campo(x.TURNO(), 2) + " " + Campo(x.NIVEL(), 6) + " " +
                   Campo(x.CURSO(), 4) + " " + Campo(x.GRUPO(), 2);
    else
        r.nombre = std::string(x.ABREV) + " >> " + Campo(x.Nombre, 41);
    return r;
}

TEntidad* EntidadPref(char tipo, const std::string& abrev)
{
    if (tipo != 'p' && tipo != 'g' && tipo != 'a') return nullptr;
    TEntidad* ent = tipo == 'p' ? Escuela().Profes : tipo == 'g' ? Escuela().Grupos : Escuela().Aulas;
    int* num = tipo == 'p' ? &Escuela().NumProfes : tipo == 'g' ? &Escuela().NumGrupos : &Escuela().NumAulas;
    // The search's count pointer is shared state, so it is switched to the chosen array and then
    // put back. The result points into the model's own array, or is null when nothing matches.
    int* const antes = Escuela().NumEntidadesBusqueda;
    Escuela().NumEntidadesBusqueda = num;
    const int k = BuscaEntidad(ent, abrev.c_str(), -1);
    Escuela().NumEntidadesBusqueda = antes;
    return IndiceValido(k, *num) ? &ent[k] : nullptr;
}

char FuentePrefLinea(int columna, const std::string& grup, const std::string& prof, const std::string& aula)
{
    // An empty cell falls back to the subject line itself. A teacher is refused only for a leading
    // asterisk, a room for one anywhere: GAR* in column 4 gives p, LAB*1 in column 5 gives s.
    if (columna == 3 && !grup.empty()) return 'g';
    if (columna == 4 && !prof.empty() && prof[0] != '*') return 'p';
    if (columna == 5 && !aula.empty() && aula.find('*') == std::string::npos) return 'a';
    return 's';
}

} // namespace entrada
