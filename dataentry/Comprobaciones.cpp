/*
 * Checks the school's data held in memory (subject names, teacher-subject rows, subject lines,
 * teachers, groups and rooms) and sends what it finds as text rows to a SumideroErrores. A check
 * opens an Escritor for its table, writes a heading, rebuilds the shared look-ups it needs and
 * then tests the slots in use. For subject lines, CruceLineas first gathers what ties lines
 * together, so that CompruebaLineaAsig can test one line at a time. The checks also change the
 * model: they trim texts, repair timetable cells and set counts and flags. The look-ups are static
 * and shared, so two checks must not run at once. NumeraFilas and NumeraFilasAsig record the table
 * positions that findings quote, so they belong before a check.
 */
#include "dataentry/Comprobaciones.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/FilasError.h"
#include "model/AuxAsig.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

using namespace modelo;

namespace entrada {

namespace {

// Width of the error table's TEXTO field: longer texts are cut here, so a row
// reads the same in the table and in any other sink.
constexpr size_t AnchoTexto = 100;

// A language key with its built-in text. Escritor hands both to the translation when a row is
// written, not when the constant is made.
struct Mensaje
{
    const char* clave;
    const char* defecto;
};

// ---- fields ----

template <size_t N> size_t Largo(const char (&c)[N])
{
    // strnlen, because a field filled to its last byte has no terminator to stop strlen.
    return strnlen(c, N);
}

// Trailing blanks off a fixed-width field (which may fill it without a terminator).
void Recorta(char* c, size_t ancho)
{
    const size_t n = strnlen(c, ancho);
    // Zeroes only the stretch between the last non-blank and the old end: "MAT  " in five bytes
    // becomes "MAT" and two zeros. A text without trailing blanks gives an empty range and stays
    // as it is.
    std::fill(c + plat::SinBlancosFinales(std::string_view(c, n)).size(), c + n, '\0');
}
template <size_t N> void Recorta(char (&c)[N])
{
    Recorta(c, N);
}

bool Contiene(const char* c, size_t ancho, char x)
{
    // The search stops at the text's end, so bytes left behind the terminator cannot give a false
    // match.
    return std::memchr(c, x, strnlen(c, ancho)) != nullptr;
}
template <size_t N> bool Contiene(const char (&c)[N], char x)
{
    return Contiene(c, N, x);
}

// The two fields may have different widths and may lack a terminator; lengths are compared first,
// so "A" and "AB" differ although one begins the other.
bool IgualTexto(const char* a, size_t na, const char* b, size_t nb)
{
    na = strnlen(a, na);
    nb = strnlen(b, nb);
    return na == nb && std::memcmp(a, b, na) == 0;
}

// VACIO marks a number never filled in. Range tests must ask this first, or the mark itself would
// be reported as out of range.
bool Puesto(int16_t n)
{
    return n != VACIO;
}

// Row (1-based) of a slot as the last numbering left it; a slot never
// numbered (a model no table was read into) counts as its slot + 1.
int FilaDe(const int32_t* filas, int slot)
{
    // With filas[4] at 0, slot 4 is reported as row 5; once numbered as row 2, it is reported as
    // 2.
    return filas[slot] > 0 ? filas[slot] : slot + 1;
}
// Subject lines keep their row number in AuxAsig rather than in a separate array, and fall back to
// slot + 1 in the same way, also when AuxAsig is not there.
int FilaLinea(int i)
{
    const int n = Escuela().AuxAsig ? Escuela().AuxAsig[i].N : 0;
    return n > 0 ? n : i + 1;
}

// ---- writing rows ----

class Escritor
{
  public:
    // Keeps a reference to the sink and the bare pointer to the table name, so both must outlive
    // the writer; the checks pass literals or the static class table.
    Escritor(SumideroErrores& s, const char* tabla) : s_(s), tabla_(tabla) {}

    // Headings go out with line and item -1, which is how a sink tells them from findings. They do
    // not add to Hallazgos.
    void Cabecera(const Mensaje& m, const char* sufijo = "")
    {
        Escribe(TraduceTexto(m.clave, m.defecto) + sufijo, -1, -1);
    }

    // A finding about the row numbered `fila` (1-based).
    template <class... A> void Fila(int fila, int item, const Mensaje& m, A... args)
    {
        Escribe(TraduceFormato(m.clave, m.defecto, args...), fila - 1, item);
        ++hallazgos_;
    }

    int Hallazgos() const { return hallazgos_; }

  private:
    void Escribe(const std::string& texto, int linea, int item)
    {
        char buffer[LongTextoMensaje];
        // The smallest of the three limits wins, and the buffer's one leaves a byte for the
        // terminator written below.
        const size_t n = std::min({texto.size(), sizeof buffer - 1, AnchoTexto});
        std::memcpy(buffer, texto.data(), n);
        buffer[n] = '\0';
        s_.AnadeError(buffer, tabla_, linea, item);
    }

    SumideroErrores& s_;
    const char* tabla_;
    int hallazgos_ = 0;
};

// ---- look-ups built once per check ----

// Exact look-up of abbreviations: the answer of a walk over the slots (the Id
// of the first slot, other than the one skipped, whose ABREV is the text)
// without walking them for every row checked.
class IndiceAbrev
{
  public:
    // Must be run again whenever the abbreviations change, since the keys are copies. Free slots
    // go in as well, with their Id, so a user of ParaCada has to test the Id, as GruposDe does.
    template <class R> void Construye(const R* r, int n)
    {
        v_.clear();
        for (int i = 0; i < n; ++i)
            v_.push_back({Clave(r[i].ABREV, Largo(r[i].ABREV)), i, r[i].Id});
        // Equal texts are ordered by slot so that the first entry of a run is the lowest slot, the
        // same answer a walk from slot 0 would give.
        std::sort(v_.begin(), v_.end(), [](const Entrada& a, const Entrada& b) {
            return a.clave != b.clave ? a.clave < b.clave : a.slot < b.slot;
        });
    }

    // VACIO when no slot holds the text (an empty text is never found).
    int Busca(const char* texto, size_t ancho, int salta) const
    {
        const size_t n = strnlen(texto, ancho);
        // Clave keeps only eight bytes, so a text too long for the field is turned away here
        // rather than compared by its beginning.
        if (n == 0 || n > sizeof(TEntidad::ABREV)) return VACIO;
        const uint64_t k = Clave(texto, n);
        // `salta` lets a row look for its own abbreviation without meeting itself. The default -1
        // skips nothing, as slots start at 0.
        for (auto it = Primero(k); it != v_.end() && it->clave == k; ++it)
            if (it->slot != salta) return it->id;
        return VACIO;
    }
    template <size_t N> int Busca(const char (&c)[N], int salta = -1) const { return Busca(c, N, salta); }

    // Calls f(slot) for every slot whose ABREV is the text (also the empty
    // one), in slot order.
    template <class F> void ParaCada(const char* texto, size_t ancho, F&& f) const
    {
        // Unlike Busca there is no test for an empty text: its key is 0 and finds the slots
        // without an abbreviation.
        const uint64_t k = Clave(texto, strnlen(texto, ancho));
        for (auto it = Primero(k); it != v_.end() && it->clave == k; ++it)
            f(it->slot);
    }

  private:
    struct Entrada
    {
        uint64_t clave;
        int32_t slot;
        int32_t id;
    };
    // Abbreviations hold no zero byte, so the bytes zero-padded tell them apart.
    static uint64_t Clave(const char* t, size_t n)
    {
        uint64_t k = 0;
        // The bytes are packed as they lie in memory, so the numeric order of keys is not
        // alphabetical. Only equality and one consistent order matter to the search.
        std::memcpy(&k, t, std::min(n, sizeof k));
        return k;
    }
    std::vector<Entrada>::const_iterator Primero(uint64_t k) const
    {
        // Compares the key alone, so it lands on the first entry of the run, or on the next larger
        // key when there is none; callers must still compare the key.
        return std::lower_bound(v_.begin(), v_.end(), k,
                                [](const Entrada& e, uint64_t c) { return e.clave < c; });
    }
    std::vector<Entrada> v_;
};

// A teacher, group or room: the exact look-up, then the patterns ("*", "P*")
// as BuscaEntidad answers them.
int BuscaEnEntidades(const IndiceAbrev& indice, TEntidad* e, int& num, const char* texto, size_t ancho)
{
    const int r = indice.Busca(texto, ancho, -1);
    // The exact answer wins, and a text without '*' ends here. Only a pattern reaches the slower
    // BuscaEntidad.
    if (r != VACIO || !Contiene(texto, ancho, '*')) return r;
    char t[sizeof(TEntidad::ABREV) + 4] = {};
    // The field may fill its width without a terminator; the zeroed copy, never filled to its last
    // byte, always has one.
    std::memcpy(t, texto, std::min(strnlen(texto, ancho), sizeof t - 1));
    int* anterior = Escuela().NumEntidadesBusqueda;
    // BuscaEntidad takes the count from this global pointer, so it is aimed at the array being
    // searched and put back afterwards for whoever had set it.
    Escuela().NumEntidadesBusqueda = &num;
    const int p = BuscaEntidad(e, t, -1);
    Escuela().NumEntidadesBusqueda = anterior;
    return p;
}

// Teacher-subject rows by subject, level and course: whether one exists, and
// the first in slot order.
class IndiceAsigCurso
{
  public:
    // Keys are built from the texts as they stand, so a row with trailing blanks gets another key
    // than the trimmed one. CompruebaAsigProf therefore trims its rows before calling this.
    void Construye()
    {
        v_.clear();
        const int n = std::clamp(Escuela().NumAsigProf, 0, MaxAsigProf);
        for (int j = 0; j < n; ++j)
            if (Escuela().AsigProf[j].ID != VACIO)
                v_.push_back({Clave(Escuela().AsigProf[j].ASIG, Escuela().AsigProf[j].NIVEL,
                                    Escuela().AsigProf[j].CURSO),
                              j});
        std::sort(v_.begin(), v_.end());
    }
    // The first row for this subject and this group's level and course, or -1.
    int Busca(const char* asig, const TEntidad& g) const
    {
        const auto k = Clave(asig, g.NIVEL(), g.CURSO());
        // Rows are 0 or more, so pairing the key with -1 sorts before all its entries and the
        // search lands on the lowest slot with that key.
        auto it = std::lower_bound(v_.begin(), v_.end(), std::make_pair(k, -1));
        return it != v_.end() && it->first == k ? it->second : -1;
    }

  private:
    using ClaveAC = std::array<char, 16>;
    // Subject up to 5 bytes, level up to 5, course up to 3, each zero-padded.
    static ClaveAC Clave(const char* asig, const char* nivel, const char* curso)
    {
        // Fixed places (0 to 4, 5 to 9, 10 to 12) keep the parts apart: subject "AB" with level
        // "C" cannot equal subject "A" with level "BC".
        ClaveAC k{};
        std::memcpy(k.data(), asig, strnlen(asig, 5));
        std::memcpy(k.data() + 5, nivel, strnlen(nivel, 5));
        std::memcpy(k.data() + 10, curso, strnlen(curso, 3));
        return k;
    }
    std::vector<std::pair<ClaveAC, int>> v_;
};

struct Indices
{
    IndiceAbrev nombres, grupos, profes, aulas;
    IndiceAsigCurso asigCursos;

    // Builds only the teachers, groups and rooms; `nombres` and `asigCursos` are built separately
    // by the checks that read them.
    void ConstruyeEntidades()
    {
        grupos.Construye(Escuela().Grupos, std::clamp(Escuela().NumGrupos, 0, MaxGrupos));
        profes.Construye(Escuela().Profes, std::clamp(Escuela().NumProfes, 0, MaxProfes));
        aulas.Construye(Escuela().Aulas, std::clamp(Escuela().NumAulas, 0, MaxAulas));
    }
    int Grupo(const char* t, size_t n) const
    {
        // The count goes by reference because a pattern search hands its address on to
        // BuscaEntidad.
        return BuscaEnEntidades(grupos, Escuela().Grupos, Escuela().NumGrupos, t, n);
    }
    int Profe(const char* t, size_t n) const
    {
        return BuscaEnEntidades(profes, Escuela().Profes, Escuela().NumProfes, t, n);
    }
    int Aula(const char* t, size_t n) const
    {
        return BuscaEnEntidades(aulas, Escuela().Aulas, Escuela().NumAulas, t, n);
    }

    // Calls f(group slot) for every group in use whose ABREV is `grup`, in slot order.
    template <class F> void GruposDe(const char* grup, size_t ancho, F&& f) const
    {
        // Several groups may share an abbreviation, and then f is called for each. An empty text
        // reaches the groups in use that have no abbreviation.
        grupos.ParaCada(grup, ancho, [&](int g) {
            if (Escuela().Grupos[g].Id != VACIO) f(g);
        });
    }
};

// The look-ups live as long as the program, so a check allocates nothing once
// they have grown to the data's size.
Indices& IndicesComprobacion()
{
    // The contents also survive from one check to the next, so a check has to rebuild the look-ups
    // it reads before its first search.
    static Indices i;
    return i;
}

// ---- texts ----

const Mensaje MSinNomAsig{"SErrSinNomAsig", "Sin abreviatura en l\xEDnea n\xBA %d"};
// The arguments given to Escritor::Fila must match a text's %d marks in number and order, and a
// translation has to keep them too. The escapes are Windows-1252 bytes; a hex escape swallows
// every hexadecimal digit after it, so a letter a to f right behind one needs a separate literal.
const Mensaje MAbrevRep{"SErrAbrevRep", "Abreviatura repetida en n\xBA %d"};
const Mensaje MPond{"SErrPond", "Ponderaci\xF3n err\xF3nea en l\xEDnea n\xBA %d (entre 1 y 5)"};

const Mensaje MSinAsig{"SErrSinAsig", "Sin asignatura en l\xEDnea n\xBA %d"};
const Mensaje MSinNivel{"SErrSinNivel", "Sin nivel en l\xEDnea n\xBA %d"};
const Mensaje MSinCurso{"SErrSinCurso", "Sin curso en l\xEDnea n\xBA %d"};
const Mensaje MNoExistAsig{"SErrNoExistAsig", "No existe asignatura de l\xEDnea n\xBA %d"};
const Mensaje MNoExistNivCur{"SErrNoExistNivCur", "No existe Nivel/Curso de l\xEDnea n\xBA %d"};
const Mensaje MSinNGrup{"SErrSinNGrup", "No se ha asignado ning\xFAn N\xBA de grupos en l\xEDnea n\xBA %d"};
const Mensaje MSinProf{"SErrSinProf", "No se ha asignado ning\xFAn profesor en l\xEDnea n\xBA %d"};
const Mensaje MSinProfCol{"SErrSinProfCol", "Sin profesor en columna %d, l\xEDnea %d."};
const Mensaje MProfDescCol{"SErrProfDescCol", "Profesor desconocido en columna %d l\xEDnea %d."};
// Takes the row, the sum of the row's group counts and the number of subject lines found for it,
// in that order.
const Mensaje MSumaGrup{"SErrSimGrupIncorr",
                        "Suma de grupos en l\xEDnea %d incorrecto (puestos: %d; en asignaturas:%d)"};

const Mensaje MAsigDesc{"SErrAsigDesc", "Asignatura desconocida en l\xEDnea n\xBA %d"};
const Mensaje MActivDesc{"SErrActivDesc", "Actividad desconocida en l\xEDnea n\xBA %d"};
const Mensaje MGrupDesc{"SErrGrupDesc", "Grupo desconocido en l\xEDnea n\xBA %d"};
const Mensaje MProfDesc{"SErrProfDesc", "Profesor desconocido en l\xEDnea n\xBA %d"};
const Mensaje MProfIndet{"SErrProfIndet",
                         "Profesor indeterminado (prohibido 'P*' p.ej.) en l\xEDnea n\xBA %d"};
const Mensaje MProfIndet2{"SErrProfIndet2", "Profesor indeterminado y sin grupo en l\xEDnea n\xBA %d"};
const Mensaje MGrupIndet{"SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en l\xEDnea n\xBA %d"};
const Mensaje MAulaDesc{"SErrAulaDesc", "Aula desconocida en l\xEDnea n\xBA %d"};
const Mensaje MNHIncorr{"SErrNHIncorr", "N\xBA de horas incorrecto en l\xEDnea n\xBA %d"};
// Has no %d, so it is written without arguments; the row reaches the sink only as its line number.
const Mensaje MAntesDe{"SErrAntesDe", "En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)"};
const Mensaje MTotSes{"SErrTotSes", "Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA %d"};
const Mensaje MDemaSes{"SErrDemaSes", "Demasiadas sesiones (m\xE1s de 14) en l\xEDnea n\xBA %d"};
const Mensaje MTipoIncorr{"SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en l\xEDnea n\xBA %d"};
const Mensaje MNConIncorr{
    "SErrNConIncorr", "N\xBA de conexi\xF3n incorrecto (n\xBA con<1 o n\xBA con>999) en l\xEDnea n\xBA %d"};
const Mensaje MNConFlexIncorr{
    "SErrNConFlexIncorr",
    "N\xBA de conexi\xF3n flexible incorrecto (n\xBA con<1 o n\xBA con>999) en l\xEDnea n\xBA %d"};
const Mensaje MNivConIncorr{"SErrNivConIncorr",
                            "Nivel de conexi\xF3n incorrecto (nivel<1 o nivel>5) en l\xEDnea n\xBA %d"};
const Mensaje MNivSinNconF{"SErrNivSinNconF",
                           "Hay nivel de conexi\xF3n sin n\xBA de conexi\xF3n flexible en l\xEDnea n\xBA %d"};
const Mensaje MConFSinNiv{"SErrConFSinNiv", "N\xBA de conexi\xF3n flexible sin nivel en l\xEDnea n\xBA %d"};
const Mensaje MNoPtosFlex{"SErrNoPtosFlex",
                          "No se puede poner puntos en conexi\xF3n flexible - l\xEDnea n\xBA %d"};
const Mensaje MIgualNivCon{
    "SErrIgualNivCon",
    "Igual nivel en la conexi\xF3n %d dentro de conexi\xF3n flexible %d en l\xEDnea n\xBA %d"};
const Mensaje MDemasHorasNiv{
    "SErrDemasHorasNiv",
    "Demasiadas horas en el nivel %d de la conexi\xF3n flexible %d en l\xEDnea n\xBA %d"};
const Mensaje MProfIndetConF{"SErrProfIndetConF",
                             "Profesor indeterminado usado en conexi\xF3n flexible en l\xEDnea n\xBA %d"};
const Mensaje MNUsaConConF{
    "SErrNUsaConConF",
    "Conexi\xF3n %d usada como conexi\xF3n normal y como conexi\xF3n flexible en l\xEDnea n\xBA %d"};
const Mensaje M2AsigNivelCon{
    "SErr2AsigNivelCon",
    "Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible %d en l\xEDnea n\xBA %d"};
const Mensaje MAsigIgualNSes{
    "SErrAsigIgualNSes",
    "Dos asig. conectadas en conex. flexible deben tener el mismo n\xBA de sesiones. L\xEDnea n\xBA %d"};
const Mensaje MNConFlexNoFlex{
    "SErrNConFlexNoFlex", "Conex. normal %d usada dentro y fuera de conex. flexible %d. L\xEDnea n\xBA %d"};
const Mensaje MConexSinSes{"SErrConexSinSes",
                           "Hay n\xBA de conexi\xF3n y no hay sesiones conectadas en l\xEDnea n\xBA %d"};
const Mensaje MSesSinConex{"SErrSesSinConex",
                           "Hay sesiones conectadas y no hay n\xBA de conexi\xF3n en l\xEDnea n\xBA %d"};
const Mensaje MTotSesDif{
    "SErrTotSesDif",
    "Total de sesiones conectadas diferente de n\xBA de horas (y profesor *). L\xEDnea n\xBA %d"};
const Mensaje MSesConexIncorr{"SErrSesConexIncorr",
                              "Sesiones de conexi\xF3n incorrectas en l\xEDnea n\xBA %d"};
const Mensaje MProfNoDef{"SErrProfNoDef",
                         "Profesor '*' no definido en asig. de profesores en l\xEDnea n\xBA %d"};
const Mensaje MFaltParent{"SErrFaltParent", "Falta cierre de par\xE9ntesis en l\xEDnea n\xBA %d"};
const Mensaje MParentVac{"SErrParentVac", "Par\xE9ntesis vac\xEDo en l\xEDnea n\xBA %d"};

const Mensaje MSinAbrev{"SErrSinAbrev", "N\xBA %d sin abreviatura"};
const Mensaje MGrupSinNivel{"SErrGrupSinNivel", "Grupo n\xBA %d sin nivel"};
const Mensaje MGrupSinCurso{"SErrGrupSinCurso", "Grupo n\xBA %d sin curso"};
const Mensaje MGrupSinGrupo{"SErrGrupSinGrupo", "Grupo n\xBA %d sin grupo"};
const Mensaje MCaracIncorr{"SErrCaracIncorr", "Caracter incorrecto en el cuadro horario N\xBA %d"};

// ---- session texts ----

bool EsDigito(char c)
{
    // Compared by hand because isdigit is undefined for negative values, which characters above
    // 127 have where char is signed.
    return c >= '0' && c <= '9';
}

// The lengths of a session text in half-hours, marks skipped (what
// LeeDuracionSesion reads element by element, in one pass).
int SumaSesiones(const char* t, size_t ancho)
{
    // A digit is worth two half-hours and a '½' one: "32½" gives 6 + 4 + 1 = 11.
    int suma = 0;
    const size_t n = strnlen(t, ancho);
    for (size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (c == ElemAbre || c == ElemCierra || c == ElemPunto) continue;
        if (EsDigito(c)) {
            suma += 2 * (c - '0');
            if (i + 1 < n && t[i + 1] == tv::Medio) {
                ++suma;
                // Steps over the '½' just added, which would otherwise be counted again as a
                // session of its own.
                ++i;
            }
        } else if (c == tv::Medio) {
            suma += 1;
        } else {
            // Any other character ends the sum, trailing blanks included, so CruceLineas may call
            // this before the line's fields are trimmed.
            break;
        }
    }
    return suma;
}

// Each session of SESICON must be one of the line's own, each taken once: a
// half-hour session only by the same half-hour session, a whole one by the
// same digit. Marks and a typed '*' need no partner.
bool SesionesConexionCasan(const TLineaAsig& l)
{
    // Works on copies, because a matched session is overwritten with Hecho so that it cannot be
    // taken twice. The extra byte guarantees the terminator strlen needs.
    char si[sizeof l.SESI + 1] = {};
    char sc[sizeof l.SESICON + 1] = {};
    std::memcpy(si, l.SESI, Largo(l.SESI));
    std::memcpy(sc, l.SESICON, Largo(l.SESICON));
    const size_t ns = std::strlen(si), nc = std::strlen(sc);
    constexpr char Hecho = '*';
    // Half-hour sessions are paired first. With SESI "2½2" and SESICON "22½", the "2½" takes its
    // equal and the single 2 takes the last one; pairing single digits first would use up the 2 in
    // front of the '½'. A '½' at the very start has no digit before it, is never paired and fails
    // the test below.
    for (size_t p = 1; p < nc; ++p) {
        if (sc[p] != tv::Medio) continue;
        for (size_t q = 1; q < ns; ++q)
            if (si[q] == tv::Medio && si[q - 1] == sc[p - 1]) {
                si[q - 1] = si[q] = sc[p - 1] = sc[p] = Hecho;
                break;
            }
    }
    for (size_t p = 0; p < nc; ++p) {
        const char c = sc[p];
        if (c == ElemPunto || c == Hecho || c == tv::Medio || c == ElemAbre || c == ElemCierra) continue;
        for (size_t q = 0; q < ns; ++q)
            if (si[q] == c) {
                si[q] = sc[p] = Hecho;
                break;
            }
    }
    // Whatever is neither paired nor a mark is a session the line does not have. An empty SESICON
    // passes.
    for (size_t p = 0; p < nc; ++p)
        if (sc[p] != Hecho && sc[p] != ElemPunto && sc[p] != ElemAbre && sc[p] != ElemCierra) return false;
    return true;
}

// ---- subject lines ----

// What the cross-line tests need, gathered in one pass over the lines so each
// line's tests are look-ups: per connection number (any 16-bit value) and per
// line. Lives as long as the program; only the entries the current lines use
// are reset, and only they are ever written: the memory it touches follows
// the school, not the 65536 numbers or the model's capacity.
struct PorNumero
{
    uint8_t flexConNcon;      // a line with both numbers has this NCONFLEX
    uint8_t ncon;             // a line has this NCON
    uint8_t nconSinFlex;      // a line without NCONFLEX has this NCON
    uint8_t hayConFlex;       // minSes/maxSes hold something
    int16_t minFlex, maxFlex; // NCONFLEX (29999 none) of the lines with this NCON
    int32_t minSes, maxSes;   // connected half-hours of the lines with both numbers and this NCON
};

// Prepara has to run for the current lines before the accessors are read. The results are a
// snapshot: a later change of connection numbers, levels or connected sessions needs another
// Prepara.
class CruceLineas
{
  public:
    // The entries are left uninitialised on purpose. Numero may therefore be asked only for an
    // NCON or NCONFLEX of a line covered by the last Prepara, which resets exactly those.
    CruceLineas() : numeros_(std::make_unique_for_overwrite<PorNumero[]>(65536)) {}

    void Prepara(int n)
    {
        // The four vectors are always resized together, so the size of one speaks for all; they
        // grow and never shrink.
        if (ses_.size() < static_cast<size_t>(n)) {
            for (auto* v : {&ses_, &cuenta20_, &cuenta24_, &nivel_})
                v->resize(static_cast<size_t>(n));
        }
        for (int i = 0; i < n; ++i) {
            const TLineaAsig& l = Escuela().LineasAsig[i];
            // The reset needs a loop of its own: lines share numbers, and resetting while
            // gathering would wipe what an earlier line had stored. Free lines are reset too,
            // since their numbers may be anything.
            numeros_[Pos(l.NCON)] = PorNumero{};
            numeros_[Pos(l.NCONFLEX)] = PorNumero{};
            ses_[i] = SumaSesiones(l.SESICON, sizeof l.SESICON);
            cuenta20_[i] = cuenta24_[i] = 0;
            nivel_[i] = 0;
        }
        for (int i = 0; i < n; ++i) {
            const TLineaAsig& l = Escuela().LineasAsig[i];
            if (l.ID == VACIO) continue;
            const bool con = Puesto(l.NCON), flex = Puesto(l.NCONFLEX);
            if (con) {
                PorNumero& c = numeros_[Pos(l.NCON)];
                // The first line with this number sets both ends; starting from the reset value,
                // the minimum would stay at 0.
                if (!c.ncon) c.minFlex = c.maxFlex = l.NCONFLEX;
                c.ncon = 1;
                c.minFlex = std::min(c.minFlex, l.NCONFLEX);
                // A line without NCONFLEX enters as 29999: with one line on flexible 7 and one on
                // none, the range becomes 7 to 29999 and so differs from 7.
                c.maxFlex = std::max(c.maxFlex, l.NCONFLEX);
                if (!flex) c.nconSinFlex = 1;
            }
            if (con && flex) {
                // This marks the entry of the flexible number, while the lines below fill the
                // entry of the plain one.
                numeros_[Pos(l.NCONFLEX)].flexConNcon = 1;
                PorNumero& c = numeros_[Pos(l.NCON)];
                if (!c.hayConFlex) c.minSes = c.maxSes = ses_[i];
                c.hayConFlex = 1;
                c.minSes = std::min(c.minSes, ses_[i]);
                c.maxSes = std::max(c.maxSes, ses_[i]);
            }
        }
        // Lines with both numbers by (NCON, NIVELCON): two of a level in one
        // plain connection inside a flexible one.
        Agrupa(
            n, [](const TLineaAsig& l) { return Puesto(l.NCON) && Puesto(l.NCONFLEX); },
            [](const TLineaAsig& l) { return l.NCON; },
            [&](const uint64_t* a, const uint64_t* b) {
                // Each line of the run gets the run's length, itself included, so 2 or more means
                // that another line shares its number and level. Lines left out of the grouping
                // keep 0.
                for (const uint64_t* k = a; k != b; ++k)
                    cuenta24_[Slot(*k)] = static_cast<int32_t>(b - a);
            });
        // The same among the lines whose plain and flexible numbers coincide.
        Agrupa(
            n, [](const TLineaAsig& l) { return Puesto(l.NCONFLEX) && l.NCON == l.NCONFLEX; },
            [](const TLineaAsig& l) { return l.NCON; },
            [&](const uint64_t* a, const uint64_t* b) {
                for (const uint64_t* k = a; k != b; ++k)
                    cuenta20_[Slot(*k)] = static_cast<int32_t>(b - a);
            });
        // Connected half-hours of a level of a flexible connection, summed
        // in slot order up to each line.
        Agrupa(
            n, [](const TLineaAsig& l) { return Puesto(l.NCONFLEX); },
            [](const TLineaAsig& l) { return l.NCONFLEX; },
            [&](const uint64_t* a, const uint64_t* b) {
                // A running sum, so only the lines from the one that passes the limit onwards are
                // reported. Three lines of 4 half-hours get 4, 8 and 12; with room for 10 only the
                // third is too much.
                int32_t suma = 0;
                for (const uint64_t* k = a; k != b; ++k) {
                    suma += ses_[Slot(*k)];
                    nivel_[Slot(*k)] = suma;
                }
            });
    }

    const PorNumero& Numero(int16_t v) const { return numeros_[Pos(v)]; }
    int32_t Sesiones(int i) const { return ses_[i]; }
    int32_t MismoNivelIgual(int i) const { return cuenta20_[i]; }
    int32_t MismoNivel(int i) const { return cuenta24_[i]; }
    int32_t HorasNivel(int i) const { return nivel_[i]; }

  private:
    // Moves the 16-bit range to 0..65535: -32768 becomes 0 and 29999 becomes 62767. Negative
    // numbers typed by mistake thus still have an entry.
    static size_t Pos(int16_t v) { return static_cast<size_t>(static_cast<int32_t>(v) + 32768); }
    // The slot has the low 16 bits of the key, so the model may not have more than 65536 lines.
    static int Slot(uint64_t k) { return static_cast<int>(k & 0xFFFF); }

    // Sorts the lines `entra` accepts by (number `primero`, NIVELCON, slot) and
    // calls `grupo` with each run of one number and level.
    template <class E, class P, class G> void Agrupa(int n, E entra, P primero, G grupo)
    {
        claves_.clear();
        for (int i = 0; i < n; ++i) {
            const TLineaAsig& l = Escuela().LineasAsig[i];
            if (l.ID == VACIO || !entra(l)) continue;
            // Number in bits 32 to 47, level in 16 to 31, slot in 0 to 15: sorting plain integers
            // then orders by number, level and slot at once.
            claves_.push_back(static_cast<uint64_t>(Pos(primero(l))) << 32 |
                              static_cast<uint64_t>(Pos(l.NIVELCON)) << 16 | static_cast<uint64_t>(i));
        }
        std::sort(claves_.begin(), claves_.end());
        const uint64_t* d = claves_.data();
        const uint64_t* fin = d + claves_.size();
        while (d != fin) {
            const uint64_t* h = d;
            // Dropping the 16 slot bits leaves number and level, so the run ends where either of
            // them changes.
            while (h != fin && (*h >> 16) == (*d >> 16))
                ++h;
            // The two pointers lead into claves_, which the next Agrupa refills, so `grupo` may
            // neither keep them nor call Agrupa.
            grupo(d, h);
            d = h;
        }
    }

    std::unique_ptr<PorNumero[]> numeros_; // by number + 32768
    // Indexed by line slot. Entries beyond the count last given to Prepara may be left over from a
    // longer set of lines.
    std::vector<int32_t> ses_, cuenta20_, cuenta24_, nivel_;
    std::vector<uint64_t> claves_;
};

CruceLineas& Cruce()
{
    static CruceLineas c;
    return c;
}

// Tests one line and goes on after a finding, so a line can yield several rows, in the order of
// the tests. The look-ups must be built and `cruce` prepared for a range that includes `i`. It
// trims the line in the model itself.
void CompruebaLineaAsig(int i, const Indices& ind, const CruceLineas& cruce, Escritor& e)
{
    TLineaAsig& l = Escuela().LineasAsig[i];
    if (l.ID == VACIO) return;
    Recorta(l.ASIG);
    Recorta(l.GRUP);
    Recorta(l.PROF);
    Recorta(l.AULA);
    Recorta(l.SESI);
    Recorta(l.SESICON);

    const int r = FilaLinea(i);
    // In half-hours, the unit of the session totals it is compared with below.
    const int H = LeeHoras(l.NHORAS);
    const bool con = Puesto(l.NCON), flex = Puesto(l.NCONFLEX), nivel = Puesto(l.NIVELCON);
    const size_t nGrup = Largo(l.GRUP), nProf = Largo(l.PROF), nSesi = Largo(l.SESI),
                 nSesicon = Largo(l.SESICON);
    // `profSolo` is exactly "*", a teacher still to be chosen; `profIndet` is any text that begins
    // with '*'.
    const bool profSolo = nProf == 1 && l.PROF[0] == '*';
    const bool profIndet = nProf > 0 && l.PROF[0] == '*';

    // An empty subject is reported here as well, since an empty text is never found.
    if (ind.nombres.Busca(l.ASIG) == VACIO) e.Fila(r, 0, MAsigDesc, r);
    if (Largo(l.ACTIV) > 0) {
        const int a = ind.nombres.Busca(l.ACTIV);
        // The Id found is used as the index into NomAsig, so it must pass IndiceValido before the
        // array is read; the || keeps that order.
        if (!IndiceValido(a, MaxNomAsig) || Escuela().NomAsig[a].ACTIV == 0) e.Fila(r, 0, MActivDesc, r);
    }
    if (nGrup > 0 && ind.Grupo(l.GRUP, sizeof l.GRUP) == VACIO) e.Fila(r, 1, MGrupDesc, r);
    if (nProf > 0 && ind.Profe(l.PROF, sizeof l.PROF) == VACIO) e.Fila(r, 2, MProfDesc, r);
    // A '*' on its own is allowed; "P*" or any longer text with a '*' is not.
    if (Contiene(l.PROF, '*') && nProf >= 2) e.Fila(r, 2, MProfIndet, r);
    if (profSolo && nGrup == 0) e.Fila(r, 2, MProfIndet2, r);
    if (Contiene(l.GRUP, '*')) e.Fila(r, 2, MGrupIndet, r);
    if (Largo(l.AULA) > 0 && ind.Aula(l.AULA, sizeof l.AULA) == VACIO) e.Fila(r, 3, MAulaDesc, r);
    // With 5 days of 8 hours a line may have from 1 to 80 half-hours.
    if (H < 1 || H > 2 * Escuela().NumDias * Escuela().NumHoras) e.Fila(r, 4, MNHIncorr, r);

    // A '½' needs a digit before it, so it is loose at the start, as in "½2", or right behind
    // another, as in "2½½".
    bool medioSuelto = nSesi > 0 && l.SESI[0] == tv::Medio;
    int total = 0;
    bool ajeno = false;
    for (size_t k = 0; k < nSesi; ++k) {
        const char c = l.SESI[k];
        if (c == tv::Medio) {
            total += 1;
            if (k > 0 && l.SESI[k - 1] == tv::Medio) medioSuelto = true;
        } else if (EsDigito(c)) {
            total += 2 * (c - '0');
        } else {
            ajeno = true; // a mark or any other character: the total cannot be right
        }
    }
    if (medioSuelto) e.Fila(r, 4, MAntesDe);
    // "32½" totals 11 half-hours and has to equal the line's hours exactly.
    if (ajeno || total != H) e.Fila(r, 5, MTotSes, r);
    char sesi[sizeof l.SESI + 1] = {};
    std::memcpy(sesi, l.SESI, nSesi);
    int sesiones = 0;
    // Counts elements until one has no length, but stops at one over the limit: that is enough to
    // know there are too many.
    while (sesiones <= MaxElementosSesion && LeeDuracionSesion(sesi, sesiones) != 0)
        ++sesiones;
    if (sesiones > MaxElementosSesion) e.Fila(r, 5, MDemaSes, r);
    if (l.TIPO != '\0' && l.TIPO != ' ' && l.TIPO != 'G' && l.TIPO != 'B') e.Fila(r, 6, MTipoIncorr, r);

    // Tested only when a number is set, because the empty mark lies outside 1..999.
    if (con && (l.NCON < 1 || l.NCON > 999)) e.Fila(r, 8, MNConIncorr, r);
    if (flex && (l.NCONFLEX < 1 || l.NCONFLEX > 999)) e.Fila(r, 8, MNConFlexIncorr, r);
    if (nivel && (l.NIVELCON < 1 || l.NIVELCON > 9)) e.Fila(r, 8, MNivConIncorr, r);
    if (nivel && !flex) e.Fila(r, 8, MNivSinNconF, r);
    if (!nivel && flex) e.Fila(r, 8, MConFSinNiv, r);
    if (flex && nivel && Contiene(l.SESICON, '.')) e.Fila(r, 8, MNoPtosFlex, r);
    if (flex) {
        if (l.NCON == l.NCONFLEX && cruce.MismoNivelIgual(i) >= 2)
            e.Fila(r, 8, MIgualNivCon, l.NCON, l.NCONFLEX, r);
        if (ConexionValida(l.NCONFLEX) && Escuela().Conexiones) {
            // The sum is in half-hours and stays so when MediasHoras is set; otherwise it is
            // halved to compare hours with Columnas. 12 half-hours count as 12 or as 6.
            const double horas = cruce.HorasNivel(i) / (Escuela().MediasHoras ? 1.0 : 2.0);
            if (horas > Escuela().Conexiones[l.NCONFLEX].Columnas)
                e.Fila(r, 8, MDemasHorasNiv, l.NIVELCON, l.NCONFLEX, r);
        }
        if (profIndet) e.Fila(r, 8, MProfIndetConF, r);
        // Reports a plain number that a line with both numbers uses as its flexible one. A line
        // whose two numbers coincide meets its own mark.
        if (con && cruce.Numero(l.NCON).flexConNcon) e.Fila(r, 8, MNUsaConConF, l.NCON, r);
        if (con) {
            const PorNumero& c = cruce.Numero(l.NCON);
            if (cruce.MismoNivel(i) >= 2) e.Fila(r, 8, M2AsigNivelCon, l.NCONFLEX, r);
            // When both ends equal this line's own sum, all lines of the connection agree. With
            // sums of 4 and 6 the ends are 4 and 6, so both lines are reported.
            if (c.minSes != cruce.Sesiones(i) || c.maxSes != cruce.Sesiones(i))
                e.Fila(r, 8, MAsigIgualNSes, r);
            // The same test of both ends, here for the flexible number: any line of this plain
            // connection with another one, or with none, moves an end away.
            if (c.minFlex != l.NCONFLEX || c.maxFlex != l.NCONFLEX)
                e.Fila(r, 8, MNConFlexNoFlex, l.NCON, l.NCONFLEX, r);
            if (c.nconSinFlex) e.Fila(r, 8, MNConFlexNoFlex, l.NCON, l.NCONFLEX, r);
        }
        if (cruce.Numero(l.NCONFLEX).ncon) e.Fila(r, 8, MNUsaConConF, l.NCONFLEX, r);
    }
    if (nSesicon == 0 && (con || flex)) e.Fila(r, 8, MConexSinSes, r);
    if (nSesicon > 0 && !con && !flex) e.Fila(r, 8, MSesSinConex, r);
    // For a teacher still to be chosen, the connected sessions must cover all the line's hours;
    // "2½" counts 4 + 1 half-hours, and marks count nothing.
    if (profSolo && nSesicon > 0) {
        int t = 0;
        for (size_t k = 0; k < nSesicon; ++k) {
            const char c = l.SESICON[k];
            if (c == tv::Medio)
                t += 1;
            else if (c != ElemPunto && c != ElemAbre && c != ElemCierra)
                t += 2 * (c - '0');
        }
        if (t != H) e.Fila(r, 5, MTotSesDif, r);
    }
    if (!SesionesConexionCasan(l)) e.Fila(r, 8, MSesConexIncorr, r);
    // Marks need no partner in SesionesConexionCasan, so a text of nothing but dots gets through
    // there and is caught here.
    if (nSesicon > 0 && std::strspn(l.SESICON, ".") >= nSesicon) e.Fila(r, 8, MSesConexIncorr, r);
    // Needs a teacher-subject row for this subject with the level and course of the group. Where
    // several groups share the abbreviation, each one without a row gives a finding.
    if (profIndet)
        ind.GruposDe(l.GRUP, sizeof l.GRUP, [&](int g) {
            if (ind.asigCursos.Busca(l.ASIG, Escuela().Grupos[g]) < 0) e.Fila(r, 8, MProfNoDef, r);
        });
    // Set when a line has half-hours and not cleared again by this check.
    if (LineaConMedio(l)) Escuela().MediasHoras = 1;
    const char* abre = static_cast<const char*>(std::memchr(l.SESICON, ElemAbre, nSesicon));
    if (abre) {
        // The last mark of each kind decides: "(23" has no closing mark at all, and in "()" the
        // closing one stands right behind the opening one.
        const char* ultimaAbre = abre;
        const char* ultimaCierra = nullptr;
        for (size_t k = 0; k < nSesicon; ++k) {
            if (l.SESICON[k] == ElemAbre) ultimaAbre = l.SESICON + k;
            if (l.SESICON[k] == ElemCierra) ultimaCierra = l.SESICON + k;
        }
        if (!ultimaCierra)
            e.Fila(r, 2, MFaltParent, r);
        else if (ultimaCierra == ultimaAbre + 1)
            e.Fila(r, 2, MParentVac, r);
    }
}

// ---- teachers, groups and rooms ----

struct Clase
{
    const char* tipo;
    // The address of the model's pointer, not the pointer: the class table is built once, while
    // the array behind it may be allocated or replaced later. `num` is an address for the same
    // reason.
    TEntidad** arr;
    int* num;
    int capacidad;
    const char* tabla;
    Mensaje cabecera;
    int32_t* filas;
};

const Clase* BuscaClase(const char* tipo)
{
    // Filled on the first call and kept, so it relies on Escuela() and FilasDelModulo() giving the
    // same objects for the whole run.
    static const Clase clases[] = {
        {"Grup",
         &Escuela().Grupos,
         &Escuela().NumGrupos,
         MaxGrupos,
         "GRUPOS",
         {"SErrGrup", "EN GRUPOS:"},
         FilasDelModulo().Grupo},
        {"Prof",
         &Escuela().Profes,
         &Escuela().NumProfes,
         MaxProfes,
         "PROFES",
         {"SErrProf", "EN PROFESORES:"},
         FilasDelModulo().Prof},
        {"Aula",
         &Escuela().Aulas,
         &Escuela().NumAulas,
         MaxAulas,
         "AULAS",
         {"SErrAula", "EN AULAS:"},
         FilasDelModulo().Aula},
    };
    // Case does not matter, so "grup" finds "Grup"; a null or unknown type gives nullptr.
    for (const Clase& c : clases)
        if (tipo && strcasecmp(tipo, c.tipo) == 0) return &c;
    return nullptr;
}

bool CaracterCuadro(char c)
{
    // strchr also finds the terminator of its list, so a zero cell would pass as valid without the
    // first test.
    return c != '\0' && std::strchr(".pxzoad", c) != nullptr;
}

// Passes rows on to the program's global AnadeError, which needs the leading :: because the method
// of the same name would otherwise call itself. Findings on subject lines also raise
// ErroresEnAsig; with any other sink that flag stays down.
class SumideroPrograma : public SumideroErrores
{
  public:
    void AnadeError(const char* texto, const char* tabla, int linea, int item) override
    {
        ::AnadeError(texto, tabla, linea, item);
        // Headings carry line -1 and must not count as errors, so only rows from 0 on raise the
        // flag.
        if (linea >= 0 && std::strcmp(tabla, "ASIG") == 0) ErroresEnAsig = 1;
    }
};

} // namespace

SumideroErrores& SumideroTablaErrores()
{
    static SumideroPrograma s;
    return s;
}

// The heading is written even when there is no data or nothing is wrong. Names are trimmed in a
// pass of their own before the look-up is built, so that "MAT " and "MAT" count as the same
// abbreviation.
void CompruebaNomAsig(SumideroErrores& s)
{
    Escritor e(s, "NOMASG");
    e.Cabecera({"SErrNomAsig", "EN NOMBRES DE ASIGNATURAS"});
    if (!Escuela().NomAsig) return;
    const int n = std::clamp(Escuela().NumNomAsig, 0, MaxNomAsig);
    for (int i = 0; i < n; ++i)
        if (Escuela().NomAsig[i].Id != VACIO) {
            Recorta(Escuela().NomAsig[i].ABREV);
            Recorta(Escuela().NomAsig[i].NOMBRE);
        }
    IndiceAbrev& nombres = IndicesComprobacion().nombres;
    nombres.Construye(Escuela().NomAsig, n);
    for (int i = 0; i < n; ++i) {
        const TNombreAsig& a = Escuela().NomAsig[i];
        if (a.Id == VACIO) continue;
        const int r = FilaDe(FilasDelModulo().NomAsig, i);
        if (Largo(a.ABREV) == 0) e.Fila(r, 0, MSinNomAsig, r);
        // Each row looks for another slot with its text, so both rows of a repeated pair are
        // reported. Two empty abbreviations are not a repetition; they only get the message above.
        if (nombres.Busca(a.ABREV, i) != VACIO) e.Fila(r, 0, MAbrevRep, r);
        if (a.POND < 1 || a.POND > 5) e.Fila(r, 2, MPond, r);
    }
}

// Works in two passes: the first tests each row by itself and trims its key texts, the second
// compares the groups it promises with the subject lines. The second depends on that trimming,
// because asigCursos compares exact bytes.
void CompruebaAsigProf(SumideroErrores& s)
{
    Escritor e(s, "ASIGPROF");
    e.Cabecera({"SErrAsigProf", "EN ASIGNATURAS DE PROFESORES"});
    if (!Escuela().AsigProf) return;
    Indices& ind = IndicesComprobacion();
    ind.nombres.Construye(Escuela().NomAsig, std::clamp(Escuela().NumNomAsig, 0, MaxNomAsig));
    ind.ConstruyeEntidades();
    const int n = std::clamp(Escuela().NumAsigProf, 0, MaxAsigProf);
    const int nGrupos = std::clamp(Escuela().NumGrupos, 0, MaxGrupos);
    bool alguna = false;
    for (int j = 0; j < n; ++j) {
        TAsigProf& a = Escuela().AsigProf[j];
        if (a.ID == VACIO) continue;
        alguna = true;
        Recorta(a.ASIG);
        Recorta(a.NIVEL);
        Recorta(a.CURSO);
        const int r = FilaDe(FilasDelModulo().AsigProf, j);
        if (Largo(a.ASIG) == 0) e.Fila(r, 0, MSinAsig, r);
        if (Largo(a.NIVEL) == 0) e.Fila(r, 1, MSinNivel, r);
        if (Largo(a.CURSO) == 0) e.Fila(r, 2, MSinCurso, r);
        if (Largo(a.ASIG) > 0 && ind.nombres.Busca(a.ASIG) == VACIO) e.Fila(r, 0, MNoExistAsig, r);
        bool nivelCurso = false;
        // One group in use with this level and course is enough, and the loop ends there.
        for (int g = 0; g < nGrupos && !nivelCurso; ++g)
            nivelCurso = Escuela().Grupos[g].Id != VACIO &&
                         IgualTexto(Escuela().Grupos[g].NIVEL(), 5, a.NIVEL, 5) &&
                         IgualTexto(Escuela().Grupos[g].CURSO(), 3, a.CURSO, 3);
        if (!nivelCurso) e.Fila(r, 1, MNoExistNivCur, r);
        int grupos = 0;
        bool profesor = false;
        // Ten columns, each with a number of groups (NGR) and a teacher (PR); the row needs at
        // least one group and one teacher in total.
        for (int c = 0; c < 10; ++c) {
            grupos += a.NGR[c];
            profesor = profesor || Largo(a.PR[c]) > 0;
        }
        if (grupos < 1) e.Fila(r, 0, MSinNGrup, r);
        if (!profesor) e.Fila(r, 0, MSinProf, r);
    }
    if (!alguna) return;

    // The groups each row promises, against the subject lines whose teacher
    // is still to be chosen that fall to it.
    ind.asigCursos.Construye();
    // Indexed by the row's slot, as asigCursos returns it, not by its position in the table.
    std::vector<int32_t> cuenta(static_cast<size_t>(n), 0);
    const int nl = LineasEnUso(Escuela());
    for (int i = 0; i < nl && Escuela().LineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO || l.PROF[0] != '*') continue;
        int fila = -1;
        ind.GruposDe(l.GRUP, sizeof l.GRUP, [&](int g) {
            // Only the first group that leads to a row counts, so a line is added once even when
            // several groups share its abbreviation.
            if (fila < 0) fila = ind.asigCursos.Busca(l.ASIG, Escuela().Grupos[g]);
        });
        if (fila >= 0) ++cuenta[static_cast<size_t>(fila)];
    }
    for (int j = 0; j < n; ++j) {
        TAsigProf& a = Escuela().AsigProf[j];
        if (a.ID == VACIO) continue;
        const int r = FilaDe(FilasDelModulo().AsigProf, j);
        int suma = 0;
        for (int c = 0; c < 10; ++c) {
            suma += a.NGR[c];
            Recorta(a.PR[c]);
            // A column without groups needs no teacher, and one named there is not looked up.
            if (a.NGR[c] == 0) continue;
            if (Largo(a.PR[c]) == 0)
                e.Fila(r, 0, MSinProfCol, c + 1, r);
            else if (ind.Profe(a.PR[c], sizeof a.PR[c]) == VACIO)
                e.Fila(r, 1, MProfDescCol, c + 1, r);
        }
        // Group counts of 2 and 1 promise 3 lines; with only 2 lines found, the message gives 3
        // and 2.
        if (cuenta[static_cast<size_t>(j)] != suma)
            e.Fila(r, 0, MSumaGrup, r, suma, cuenta[static_cast<size_t>(j)]);
    }
}

// The order matters: the line count is worked out first, then the look-ups and the cross-line data
// are built for that count, and only then are the lines tested. ErroresEnAsig starts at 0 and is
// raised by the program's own sink.
void CompruebaAsig(SumideroErrores& s)
{
    ErroresEnAsig = 0;
    Escritor e(s, "ASIG");
    e.Cabecera({"SErrAsig", "EN ASIGNATURAS"});
    if (!Escuela().LineasAsig) return;
    Escuela().NumLineasAsig = 0;
    // Walks from the end to the last slot in use, so gaps before it stay in range: with slots 0, 1
    // and 4 used the count is 5. With none it stays 0.
    for (int i = MaxLineasAsig - 1; i >= 0; --i)
        if (Escuela().LineasAsig[i].ID != VACIO) {
            Escuela().NumLineasAsig = i + 1;
            break;
        }
    Indices& ind = IndicesComprobacion();
    ind.nombres.Construye(Escuela().NomAsig, std::clamp(Escuela().NumNomAsig, 0, MaxNomAsig));
    ind.ConstruyeEntidades();
    ind.asigCursos.Construye();
    CruceLineas& cruce = Cruce();
    cruce.Prepara(Escuela().NumLineasAsig);
    for (int i = 0; i < Escuela().NumLineasAsig; ++i)
        CompruebaLineaAsig(i, ind, cruce, e);
}

// Checks one kind of entity, either all its slots (negative `slot`) or a single one. Returns 1
// when something was found, and 0 when all is well, the type is unknown or no slot is in use; in
// the last two cases not even a heading is written.
int CompruebaEntidades(const char* tipo, int slot, SumideroErrores& s)
{
    const Clase* k = BuscaClase(tipo);
    if (!k || !*k->arr) return 0;
    TEntidad* arr = *k->arr;
    const int n = std::clamp(*k->num, 0, k->capacidad);
    bool alguna = false;
    for (int i = 0; i < n && !alguna; ++i)
        alguna = arr[i].Id != VACIO;
    if (!alguna) return 0;
    // Stays set to this kind's count after the return, unlike the temporary change in
    // BuscaEnEntidades.
    Escuela().NumEntidadesBusqueda = k->num;

    Escritor e(s, k->tabla);
    e.Cabecera(k->cabecera, " ");
    Escuela().HayErrores = 0;
    const int desde = slot < 0 ? 0 : slot;
    // Slot 4 gives the range 4 to 5; a slot at or past the count gives an empty one.
    const int hasta = slot < 0 ? n : std::min(slot + 1, n);
    // All slots are trimmed even when only one is checked, because its abbreviation is compared
    // with all the others.
    for (int i = 0; i < n; ++i)
        if (arr[i].Id != VACIO) Recorta(arr[i].ABREV);
    IndiceAbrev& indice = k->arr == &Escuela().Grupos   ? IndicesComprobacion().grupos
                          : k->arr == &Escuela().Profes ? IndicesComprobacion().profes
                                                        : IndicesComprobacion().aulas;
    indice.Construye(arr, n);
    const bool grupos = k->arr == &Escuela().Grupos;
    // Two cells for each hour: 5 days of 8 hours give 80. The clamp keeps the loop inside Cuadro
    // if the days and hours ask for more.
    const int celdas = std::clamp(2 * Escuela().NumDias * Escuela().NumHoras, 0, MaxCeldasSemana);
    for (int i = desde; i < hasta; ++i) {
        TEntidad& x = arr[i];
        if (x.Id == VACIO) continue;
        const int r = FilaDe(k->filas, i);
        if (Largo(x.ABREV) == 0) e.Fila(r, -1, MSinAbrev, r);
        if (grupos) {
            if (strnlen(x.NIVEL(), 5) == 0) e.Fila(r, -1, MGrupSinNivel, r);
            if (strnlen(x.CURSO(), 3) == 0) e.Fila(r, -1, MGrupSinCurso, r);
            if (x.GRUPO()[0] == '\0') e.Fila(r, -1, MGrupSinGrupo, r);
        }
        if (indice.Busca(x.ABREV, i) < INDETERMINADO) e.Fila(r, -1, MAbrevRep, r);
        for (int c = 0; c < celdas; ++c)
            if (!CaracterCuadro(x.Cuadro[c])) {
                // Repaired in the model as well as reported, one finding for each cell, so a
                // second check no longer finds it.
                x.Cuadro[c] = '.';
                e.Fila(r, -1, MCaracIncorr, r);
            }
    }
    return e.Hallazgos() > 0 ? 1 : 0;
}

// Stores, for each ID, the place of its row in the table's present order, counted from 1. Slots
// without a row keep their old number, as nothing is cleared first.
void NumeraFilas(plat::Tabla& t, int32_t* filas, int capacidad)
{
    if (!t.Activa()) return;
    const plat::Marcador m = t.ObtenMarcador();
    t.DesactivaControles();
    int n = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        ++n;
        const int id = t("ID").ComoEntero();
        // The ID comes from the table and may be anything, 29999 included; without the test it
        // would write outside the array.
        if (id >= 0 && id < capacidad) filas[id] = n;
    }
    // The walk leaves the cursor at the end, so it goes back to its row before the controls are
    // switched on again and show it.
    if (!m.Vacio() && t.MarcadorValido(m)) t.IrAMarcador(m);
    t.ActivaControles();
}

// The same walk for subject lines, whose numbers go into AuxAsig, where FilaLinea reads them.
// Nothing is done while that array is missing.
void NumeraFilasAsig(plat::Tabla& t)
{
    if (!t.Activa() || !Escuela().AuxAsig) return;
    const plat::Marcador m = t.ObtenMarcador();
    t.DesactivaControles();
    int n = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        ++n;
        const int id = t("ID").ComoEntero();
        if (id >= 0 && id < MaxLineasAsig) Escuela().AuxAsig[id].N = n;
    }
    if (!m.Vacio() && t.MarcadorValido(m)) t.IrAMarcador(m);
    t.ActivaControles();
}

} // namespace entrada
