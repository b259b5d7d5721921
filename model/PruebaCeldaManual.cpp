/*
 * Tests a placement made by hand: which rings stand in the way at a cell, which objections the
 * place raises, and whether preferences allow it. The tests walk the occupancy grids of group,
 * teacher and room, add the rings to move to a list the caller has filled with -1, and return a
 * count, packed flags or a preference code. For an undetermined room they ask the installed
 * chooser once per session and first cell, and reuse the reply until the replies are cleared.
 * Testing is not read-only: it stores chosen rooms in the sessions and calls AsignaIndeterminados
 * for members without a chosen teacher.
 */
#include "model/PruebaCeldaManual.h"

#include "model/Anillos.h"
#include "model/Busqueda.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Preferencias.h"
#include "model/PruebaCelda.h"
#include "model/Reglas.h"
#include "model/Texto.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"

#include <cstring>
#include <map>
#include <utility>

namespace modelo {

// The rooms chosen in the hand edit under way, by member and first cell.
struct TTrabajoEdicionManual
{
    // An entry holding no string means the question was settled without a room; a missing entry
    // means it has not been put yet.
    std::map<std::pair<int, int>, std::optional<std::string>> respuestas;
};

namespace {

// Constant initialisation makes this usable before any dynamic initialiser runs. It may be empty,
// so it is tested before each call.
constinit plat::Reemplazable<ElectorAula> Elector;

// Answers given in the current command, by member and first cell.
std::map<std::pair<int, int>, std::optional<std::string>>& Respuestas()
{
    return TrabajoDe(Escuela().TrabajoEdicionManual).respuestas;
}

// True for an id that can index its array: INDETERMINADO and anything above it are refused even
// where the capacity would admit them.
bool Real(int32_t id, int capacidad)
{
    return id < INDETERMINADO && IndiceValido(id, capacidad);
}

TEntidad* Entidad(TEntidad* arr, int capacidad, int32_t id)
{
    return arr && Real(id, capacidad) ? &arr[id] : nullptr;
}

// Null both for an id that names no entity and for an entity without a grid, so callers can try
// one grid after another and hand the result straight to SesionEn.
int32_t* Cuadro(TEntidad* arr, int capacidad, int32_t id)
{
    TEntidad* e = Entidad(arr, capacidad, id);
    return e ? e->Ocupacion : nullptr;
}

// The session at a cell of a grid, -1 when free or out of the week.
int SesionEn(const int32_t* cuadro, int p)
{
    if (!cuadro || !IndiceValido(p, MaxCeldasSemana)) return -1;
    const int32_t x = cuadro[p];
    return IndiceValido(x, MaxSesiones) ? x : -1;
}

// Indexes Sesiones unchecked: pass only what SesionEn returned, after ruling out -1. Either mark
// alone is enough to hold the session in place.
bool Inamovible(int x)
{
    return (Escuela().Sesiones[x].Marcas & (MarcaFija | MarcaBusqueda)) != 0;
}

// A null grid counts as free, but a cell outside the week does not, so a span running past the
// week's end fails even without a grid.
bool Libre(const int32_t* cuadro, int inicio, int longitud)
{
    for (int p = inicio; p < inicio + longitud; ++p)
        if (!IndiceValido(p, MaxCeldasSemana) || (cuadro && cuadro[p] >= 0)) return false;
    return true;
}

// Whether a cut cell falls strictly inside [q, q + span) of a day while some
// block of the day could hold the span whole.
bool CruzaCorteEvitable(int q, int span)
{
    // The cuts are doubled below to compare them with cell offsets in the day, and 0 marks an
    // unused one. Used cuts must come first and in ascending order for the block lengths to come
    // out right.
    const int cortes[6] = {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3,
                           Escuela().Corte4, Escuela().Corte5, Escuela().Corte6};
    int usados = 0;
    bool hueco = false;
    for (int c : cortes) {
        if (c == 0) {
            hueco = true;
            continue;
        }
        if (hueco) return false; // a used cut after an unused one: no block counts
        ++usados;
    }
    // Finds the longest block between cuts, the day's end closing the last one. With a single cut
    // at 5 and 16 cells a day the blocks are 10 and 6: a span of 12 fits neither, so crossing is
    // unavoidable and the answer is false; a span of 4 at q = 8 has the cut at 10 inside it and
    // gives true.
    int anterior = 0, mayor = 0;
    for (int i = 0; i < usados; ++i) {
        mayor = std::max(mayor, 2 * cortes[i] - anterior);
        anterior = 2 * cortes[i];
    }
    mayor = std::max(mayor, CeldasDia(Escuela()) - anterior);
    if (mayor < span) return false;
    for (int i = 0; i < usados; ++i)
        if (q < 2 * cortes[i] && 2 * cortes[i] < q + span) return true;
    return false;
}

// A class in another building right before `first` or right after the span
// in the grid of `id`.
bool CambiaEdificio(const int32_t* cuadro, char edificio, int first, int q, int span)
{
    if (!cuadro) return false;
    auto otro = [&](int p) {
        const int x = SesionEn(cuadro, p);
        return x >= 0 && Escuela().Sesiones[x].EDIFICIO != 0 && Escuela().Sesiones[x].EDIFICIO != edificio;
    };
    // The two conditions on q keep the look at the neighbouring cells within the day: the cell
    // before the first one, or after the last one, belongs to another day and does not count.
    if (q > 0 && otro(first - 1)) return true;
    return q + span < CeldasDia(Escuela()) && otro(first + span);
}

// The room choice for member `s` (room undetermined) over [first, first + span).
void EligeAulaManual(int s, int first, int span, int& flags)
{
    TSesion& S = Escuela().Sesiones[s];
    const TLineaAsig* linea = ObtenLineaAsig(S.Linea);
    if (!linea || !Escuela().Aulas) return;
    std::string texto;
    TEntidad* elegida = Entidad(Escuela().Aulas, MaxAulas, S.IdAulaElegida);
    if (elegida) {
        texto = elegida->ABREV;
        // A room chosen earlier that is still free over the whole span is kept without asking.
        if (Libre(elegida->Ocupacion, first, span)) return;
    }
    PeticionAula peticion;
    peticion.PrimeraLinea =
        elegida ? TraduceFormato("SAulaXOcup", "El aula %s est\xE1 ocupada.", elegida->ABREV)
                : TraduceFormato("SAsigXSinAula", "La asignatura %s no tiene aula:\\n", linea->ASIG);
    std::string lista;
    for (int r = 0; r < Escuela().NumAulas && r < MaxAulas; ++r) {
        const TEntidad& aula = Escuela().Aulas[r];
        // Rooms are offered only if they match the line's room pattern, no other member of the
        // ring has them as IdAula, and they are free over the whole span.
        if (aula.Id == VACIO || !CoincidePatron(linea->AULA, aula.ABREV, false)) continue;
        bool deOtro = false;
        RecorreAnillo(s, [&](int m, const TSesion& q) {
            if (m != s && q.IdAula == r) deOtro = true;
            return !deOtro;
        });
        if (deOtro || !Libre(aula.Ocupacion, first, span)) continue;
        lista += aula.ABREV;
        lista += ", ";
    }
    peticion.HayAulas = !lista.empty();
    peticion.Lista =
        peticion.HayAulas
            ? TraduceFormato("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\\n",
                             linea->ASIG) +
                  lista
            : TraduceFormato("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s",
                             linea->ASIG);
    peticion.Propuesta = texto;

    const auto clave = std::make_pair(s, first);
    auto it = Respuestas().find(clave);
    // The reply is stored even when it is empty or no chooser is installed, so testing the same
    // session at the same first cell again does not repeat the question.
    if (it == Respuestas().end()) {
        std::optional<std::string> r;
        if (Elector) r = Elector(peticion);
        it = Respuestas().emplace(clave, std::move(r)).first;
    }
    if (it->second)
        texto = *it->second;
    else
        flags |= CeldaNoCabe;
    texto.resize(plat::SinBlancosFinales(texto).size());
    if (texto.empty() || !CoincidePatron(linea->AULA, texto.c_str(), false)) return;
    // BuscaEntidad is given the array but no count; the count pointer is switched to the rooms
    // just before the call, so keep these two lines in this order.
    Escuela().NumEntidadesBusqueda = &Escuela().NumAulas;
    const int aula = BuscaEntidad(Escuela().Aulas, texto.c_str(), -1);
    if (!Real(aula, MaxAulas)) return;
    const int32_t prof = S.IdProf == INDETERMINADO ? S.IdProfElegido : S.IdProf;
    // The room goes to every ring member with a real line and the same teacher, whether fixed or
    // chosen, not just to s.
    RecorreAnillo(s, [&](int, TSesion& m) {
        if (LineaReal(m) && (m.IdProf == prof || m.IdProfElegido == prof)) m.IdAulaElegida = aula;
    });
    // The reply need not come from the list offered, so the room's occupancy is checked again.
    if (!Libre(Escuela().Aulas[aula].Ocupacion, first, span)) flags |= CeldaNoCabe;
}

// Availability grid of an entity with its preference codes written in; null
// when the entity is not set.
bool CuadroPreferencias(TEntidad* arr, int capacidad, int32_t id, char* cuadro)
{
    TEntidad* e = Entidad(arr, capacidad, id);
    if (!e) return false;
    // Cells beyond the school's week keep '.', and the copy is capped at the buffer size. The
    // macros come last so that their codes overwrite the availability copied before.
    std::memset(cuadro, '.', MaxCeldasSemana);
    const int n = std::min(CeldasSemana(Escuela()), MaxCeldasSemana);
    if (n > 0) std::memcpy(cuadro, e->Cuadro, static_cast<size_t>(n));
    ExpandeMacros(cuadro, e->PREF, 1);
    return true;
}

// The comparison is unsigned because a plain char may be signed, and codes above 127 would then
// fall below 'x'. The mark 'p' is lower than 'x' and does not forbid.
bool Prohibe(char marca)
{
    return static_cast<unsigned char>(marca) >= static_cast<unsigned char>('x');
}

} // namespace

ElectorAula InstalaElectorAula(ElectorAula elector)
{
    return Elector.Instala(std::move(elector));
}

// Replies outlive a single test, so call this between commands; otherwise an old reply answers a
// new question with the same session and first cell.
void OlvidaEleccionesAula()
{
    Respuestas().clear();
}

// Returns 1 when added, 0 when the ring is already listed or the input is invalid, and -1 when the
// list is full. Any member stands for its whole ring, so a second member of a listed ring gives 0.
int AnadeListaManual(int* lista, int sesion)
{
    if (!lista || !IndiceValido(sesion, MaxSesiones)) return 0;
    for (int i = 0; i < MaxListaManual; ++i)
        if (lista[i] >= 0 && MismoAnillo(lista[i], sesion)) return 0;
    for (int i = 0; i < MaxListaManual; ++i)
        if (lista[i] == -1) {
            lista[i] = sesion;
            return 1;
        }
    return -1;
}

// Stops at the first -1, which works because AnadeListaManual fills the first free slot and leaves
// no gaps.
int CuentaListaManual(const int* lista)
{
    int n = 0;
    while (lista && n < MaxListaManual && lista[n] != -1)
        ++n;
    return n;
}

// Returns the flags times 256 plus the number of rings to move: two rings with no objection give
// 2. Unpacking relies on the count staying below 256. Invalid input also gives 0, the same answer
// as a free cell, so callers must check the session and cell themselves.
int PruebaCeldaManual(int s, int C, int* lista)
{
    const int H2 = CeldasDia(Escuela());
    if (!Escuela().Sesiones || !IndiceValido(s, MaxSesiones) || !lista || H2 <= 0 || C < 0) return 0;
    const TSesion& S = Escuela().Sesiones[s];
    const int c = Paso(Escuela());
    const int d0 = C / H2;
    const int first = C + S.Desplazamiento * c;
    const int dia = first / H2;
    const int q = first % H2;
    const int span = LongitudMiembro(&S);
    int flags = 0;

    if (S.TIPO != 'G') {
        // The day is searched in the first grid that exists, in the order group, teacher, room. A
        // session with none of them answers 0 at once.
        int32_t* cuadro = Cuadro(Escuela().Grupos, MaxGrupos, GrupoEfectivo(S));
        if (!cuadro) cuadro = Cuadro(Escuela().Profes, MaxProfes, ProfEfectivo(S));
        if (!cuadro) cuadro = Cuadro(Escuela().Aulas, MaxAulas, AulaEfectiva(S));
        if (!cuadro) return 0;
        for (int p = d0 * H2; p < (d0 + 1) * H2 && !(flags & CeldaMismaAsignaturaDia); ++p) {
            const int x = SesionEn(cuadro, p);
            if (x < 0) continue;
            RecorreAnillo(x, [&](int, const TSesion& m) {
                // Two sessions of type 'B' may share a day; any other pair with the same subject
                // and group raises the flag.
                if (m.IdNomAsig == S.IdNomAsig && m.IdGrupo == S.IdGrupo && !(m.TIPO == 'B' && S.TIPO == 'B'))
                    flags |= CeldaMismaAsignaturaDia;
                return !(flags & CeldaMismaAsignaturaDia);
            });
        }
    }

    // The second condition catches an offset that already lands on the next day. With 20 cells a
    // day, C = 18 and an offset of 2 cells, first is 20 and q is 0, so the length test alone would
    // see nothing wrong.
    if (q + span > H2 || d0 < dia) flags |= CeldaNoCabe;
    if (CruzaCorteEvitable(q, span)) flags |= CeldaCorteEvitable;

    if (S.EDIFICIO != 0) {
        const int32_t prof = S.IdProfR < INDETERMINADO         ? S.IdProfR
                             : S.IdProfElegido < INDETERMINADO ? S.IdProfElegido
                                                               : S.IdProf;
        if (CambiaEdificio(Cuadro(Escuela().Profes, MaxProfes, prof), S.EDIFICIO, first, q, span))
            flags |= CeldaEdificioProfesor;
        if (CambiaEdificio(Cuadro(Escuela().Grupos, MaxGrupos, GrupoEfectivo(S)), S.EDIFICIO, first, q, span))
            flags |= CeldaEdificioGrupo;
    }

    int saliente = 0; // teacher's half-hours that leave the day with the displaced
    for (int p = first; p < first + span && p / H2 <= d0 && p < MaxCeldasSemana; ++p) {
        int x = SesionEn(Cuadro(Escuela().Grupos, MaxGrupos, GrupoEfectivo(S)), p);
        if (x >= 0) {
            // A ring that cannot move ends the test: the low byte is 0, although the list may
            // already hold rings found at earlier cells.
            if (Inamovible(x)) return (flags | CeldaFijadaEnMedio) * 256;
            AnadeListaManual(lista, x);
        }
        bool yaListada = false;
        x = SesionEn(Cuadro(Escuela().Profes, MaxProfes, ProfEfectivo(S)), p);
        if (x >= 0) {
            if (Inamovible(x)) return (flags | CeldaFijadaEnMedio) * 256;
            const int r = AnadeListaManual(lista, x);
            if (r == 1 && Escuela().Sesiones[x].TIPO != 'G') saliente += Escuela().Sesiones[x].Duracion;
            yaListada = r == 0;
        }
        if (!yaListada)
            RecorreAnillo(s, [&](int m, const TSesion& M) {
                if (LineaReal(M) && M.IdProf == INDETERMINADO && M.IdProfElegido >= INDETERMINADO &&
                    M.IdProfR >= INDETERMINADO)
                    AsignaIndeterminados(m, 0);
            });
        x = SesionEn(Cuadro(Escuela().Aulas, MaxAulas, S.IdAulaR < INDETERMINADO ? S.IdAulaR : S.IdAula), p);
        if (x >= 0) {
            if (Inamovible(x)) return (flags | CeldaFijadaEnMedio) * 256;
            if (AnadeListaManual(lista, x) == 0) continue;
        }
        // The room is asked for only at the last cell, once no immovable ring was met on the way,
        // so the user is not questioned about a place already refused. A span that leaves the day
        // or the week never gets here.
        if (p == first + span - 1 && S.IdAulaR >= INDETERMINADO && S.IdAula == INDETERMINADO)
            EligeAulaManual(s, first, span, flags);
    }

    if (Real(S.IdProf, MaxProfes) && S.TIPO != 'G') {
        const int32_t t = S.IdProfR < INDETERMINADO ? S.IdProfR : S.IdProf;
        if (TEntidad* prof = Entidad(Escuela().Profes, MaxProfes, t); prof && prof->Ocupacion) {
            int n = 0;
            for (int p = d0 * H2; p < (d0 + 1) * H2; ++p) {
                const int x = SesionEn(prof->Ocupacion, p);
                if (x >= 0 && Escuela().Sesiones[x].TIPO != 'G') ++n;
            }
            // Cells are half-hours and MAXHDIA is in hours, hence the factor 2. With 10 cells
            // taken, a span of 4 and a maximum of 6, the total of 14 exceeds 12; if 2 cells leave,
            // it is exactly 12 and is accepted.
            if (n + span - saliente > 2 * prof->MAXHDIA) flags |= CeldaMaximoDiario;
        }
    }
    return flags * 256 + CuentaListaManual(lista);
}

// A free text takes one cell, so each grid is looked at once. The answer is either
// TextoFijadaEnMedio or a plain count, without packed flags.
int PruebaCeldaTexto(int C, int* lista)
{
    if (!Escuela().Sesiones || !lista) return 0;
    const TTextoLibre& t = EstadoEditor().CopiaTextoLibre;
    const int32_t* cuadros[3] = {Cuadro(Escuela().Grupos, MaxGrupos, t.IdGrupo),
                                 Cuadro(Escuela().Profes, MaxProfes, t.IdProf),
                                 Cuadro(Escuela().Aulas, MaxAulas, t.IdAula)};
    for (const int32_t* cuadro : cuadros) {
        const int x = SesionEn(cuadro, C);
        if (x < 0) continue;
        if (Inamovible(x)) return TextoFijadaEnMedio;
        AnadeListaManual(lista, x);
    }
    return CuentaListaManual(lista);
}

namespace {

// Duplicates are dropped by session, not by ring, so two members of one ring can both be noted.
void AnotaInamovible(const int32_t* cuadro, int p, std::vector<int>& fijas)
{
    const int x = SesionEn(cuadro, p);
    if (x < 0 || !Inamovible(x)) return;
    for (int f : fijas)
        if (f == x) return;
    fijas.push_back(x);
}

} // namespace

std::vector<int> InamoviblesEnCamino(int s, int C)
{
    std::vector<int> fijas;
    const int H2 = CeldasDia(Escuela());
    if (!Escuela().Sesiones || !IndiceValido(s, MaxSesiones) || H2 <= 0 || C < 0) return fijas;
    const TSesion& S = Escuela().Sesiones[s];
    const int d0 = C / H2;
    const int first = C + S.Desplazamiento * Paso(Escuela());
    const int32_t* cuadros[3] = {
        Cuadro(Escuela().Grupos, MaxGrupos, GrupoEfectivo(S)),
        Cuadro(Escuela().Profes, MaxProfes, ProfEfectivo(S)),
        Cuadro(Escuela().Aulas, MaxAulas, S.IdAulaR < INDETERMINADO ? S.IdAulaR : S.IdAula)};
    // Uses the same cells and grids as the displacement loop of PruebaCeldaManual, but goes on
    // after the first hit to collect them all. Keep the bounds of both loops in step.
    for (int p = first; p < first + LongitudMiembro(&S) && p / H2 <= d0 && p < MaxCeldasSemana; ++p)
        for (const int32_t* cuadro : cuadros)
            AnotaInamovible(cuadro, p, fijas);
    return fijas;
}

std::vector<int> InamoviblesEnCaminoTexto(int C)
{
    std::vector<int> fijas;
    if (!Escuela().Sesiones) return fijas;
    const TTextoLibre& t = EstadoEditor().CopiaTextoLibre;
    for (const int32_t* cuadro :
         {Cuadro(Escuela().Grupos, MaxGrupos, t.IdGrupo), Cuadro(Escuela().Profes, MaxProfes, t.IdProf),
          Cuadro(Escuela().Aulas, MaxAulas, t.IdAula)})
        AnotaInamovible(cuadro, C, fijas);
    return fijas;
}

// Returns 1 when nothing objects or the session has no real line, otherwise a negative code
// telling which entity or line objects and how.
int PruebaPreferenciasSesion(int s, int C)
{
    if (!Escuela().Sesiones || !IndiceValido(s, MaxSesiones)) return 1;
    TSesion& S = Escuela().Sesiones[s];
    const TLineaAsig* linea = ObtenLineaAsig(S.Linea);
    if (!LineaReal(S) || !linea) return 1;
    char cLinea[MaxCeldasSemana], cGrupo[MaxCeldasSemana], cProf[MaxCeldasSemana], cAula[MaxCeldasSemana];
    std::memset(cLinea, '.', sizeof cLinea);
    FundeMacros(cLinea, linea->PREF, 0);
    const int32_t g = GrupoEfectivo(S), t = ProfEfectivo(S), a = AulaEfectiva(S);
    // These flags also guard the later indexing: a buffer is filled, and its id valid, only when
    // its flag is true.
    const bool hayG = CuadroPreferencias(Escuela().Grupos, MaxGrupos, g, cGrupo);
    const bool hayT = CuadroPreferencias(Escuela().Profes, MaxProfes, t, cProf);
    const bool hayA = CuadroPreferencias(Escuela().Aulas, MaxAulas, a, cAula);

    const int first = C + S.Desplazamiento * Paso(Escuela());
    const int fin = std::min(first + LongitudMiembro(&S), MaxCeldasSemana);
    const int inicio = std::max(first, 0);
    // Three separate passes put severity before position: forbidden cells anywhere in the span win
    // over macro results, and those over plain 'p' marks. A group 'p' in the first cell and a
    // teacher 'x' in the second give -2, not -4.
    for (int p = inicio; p < fin; ++p) {
        if (hayG && Prohibe(cGrupo[p])) return -1;
        if (hayT && Prohibe(cProf[p])) return -2;
        if (hayA && Prohibe(cAula[p])) return -3;
        if (Prohibe(cLinea[p])) return -7;
    }
    for (int p = inicio; p < fin; ++p) {
        if (hayG && EvaluaMacrosCuadro(Escuela().Grupos[g].Ocupacion, Escuela().Grupos[g].PREF, p, 'p') > 0)
            return -10;
        if (hayT && EvaluaMacrosCuadro(Escuela().Profes[t].Ocupacion, Escuela().Profes[t].PREF, p, 'p') > 0)
            return -11;
        if (hayA && EvaluaMacrosCuadro(Escuela().Aulas[a].Ocupacion, Escuela().Aulas[a].PREF, p, 'p') > 0)
            return -12;
        if (EvaluaMacrosSesion(&S, linea->PREF, first, 'p') > 0) return -13;
    }
    for (int p = inicio; p < fin; ++p) {
        if (hayG && cGrupo[p] == 'p') return -4;
        if (hayT && cProf[p] == 'p') return -5;
        if (hayA && cAula[p] == 'p') return -6;
        if (cLinea[p] == 'p') return -8;
    }
    return 1;
}

int PruebaPreferenciasTexto(int C)
{
    if (!IndiceValido(C, MaxCeldasSemana)) return 1;
    const TTextoLibre& t = EstadoEditor().CopiaTextoLibre;
    char cuadros[3][MaxCeldasSemana];
    const bool hay[3] = {CuadroPreferencias(Escuela().Grupos, MaxGrupos, t.IdGrupo, cuadros[0]),
                         CuadroPreferencias(Escuela().Profes, MaxProfes, t.IdProf, cuadros[1]),
                         CuadroPreferencias(Escuela().Aulas, MaxAulas, t.IdAula, cuadros[2])};
    // The codes match those of PruebaPreferenciasSesion: for the teacher, k = 1, a forbidden cell
    // gives -2 and a 'p' gives -5. All three grids are checked for a ban before any 'p' is
    // reported.
    for (int k = 0; k < 3; ++k)
        if (hay[k] && Prohibe(cuadros[k][C])) return -1 - k;
    for (int k = 0; k < 3; ++k)
        if (hay[k] && cuadros[k][C] == 'p') return -4 - k;
    return 1;
}

} // namespace modelo
