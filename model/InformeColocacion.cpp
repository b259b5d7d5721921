/*
 * Explains what placing the editor's pending session or free text at a cell would entail, as
 * report lines, flags and a list of moves that are recorded, not carried out. AnalizarColocacion
 * checks what is pending and hands over to AnalizaSesion or AnalizaTexto, which write through one
 * Analisis object. The cell tests fill the list of sessions in the way, and Desplazadas turns it
 * into warnings and moves. Moves are appended to those the record CombinacionEnCurso already
 * holds. RegistraDesplazadas reads that record, so it belongs after an analysis.
 */
#include "model/InformeColocacion.h"

#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Preferencias.h"
#include "model/PruebaCelda.h"
#include "model/PruebaCeldaManual.h"
#include "model/Reglas.h"
#include "model/ServiciosSolucion.h"
#include "model/SesionesBusqueda.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>

namespace modelo {

// Gives an empty text for an id that names no entity, INDETERMINADO and above included. strnlen is
// used because a full ABREV field may have no terminator.
std::string AbrevDe(const TEntidad* arr, int capacidad, int32_t id)
{
    if (!arr || id < 0 || id >= INDETERMINADO || !IndiceValido(id, capacidad)) return {};
    return std::string(arr[id].ABREV, strnlen(arr[id].ABREV, sizeof arr[id].ABREV));
}

double HoraDeCelda(int celda)
{
    const int cd = CeldasDia(Escuela());
    // The first cell of a day reads 1.0 and each further one adds a half: with 12 cells a day,
    // cell 14 is the third of its day and gives (2 + 2) * 0.5 = 2.0.
    return cd > 0 ? (celda % cd + 2) * 0.5 : 0.0;
}

void AnadeLineaInforme(TInformeColocacion& informe, const std::string& texto)
{
    // Lines past the limit are dropped silently. The flags are set apart from the text, so they
    // still hold when the line that explains them is lost.
    if (informe.NumLineas() >= MaxLineasInforme) return;
    informe.Lineas.push_back(texto.substr(0, LongLineaInforme));
}

namespace {

bool SesionReal(int s)
{
    // Tests the last session in use and the capacity of the array, so that a wrong UltimaSesion
    // cannot lead past its end.
    return Escuela().Sesiones && s >= 0 && s <= Escuela().UltimaSesion && s < MaxSesiones;
}

// Does not check `s`: callers pass an index they have tested or one met on a ring. `largo`
// shortens the description for use inside a sentence.
std::string Describe(int s, size_t largo = std::string::npos)
{
    char buffer[48] = {};
    DescribeSesion(&Escuela().Sesiones[s], buffer);
    return std::string(buffer).substr(0, largo);
}

std::string NombreDia(int celda)
{
    const int cd = CeldasDia(Escuela());
    if (cd <= 0 || celda < 0) return {};
    // With 12 cells a day, cell 26 falls on day 2, the third name in the list.
    const int dia = celda / cd;
    return IndiceValido(dia, 7) ? std::string(IdiomaActual().NombresDias[dia]) : std::string();
}

std::string Hora(int celda)
{
    char num[32];
    std::snprintf(num, sizeof num, "%1.1f", HoraDeCelda(celda));
    return num;
}

// " día(hora)" of a cell, nothing for no cell.
std::string DiaYHora(int celda)
{
    if (celda == -1) return {};
    return NombreDia(celda) + "(" + Hora(celda) + ")";
}

// Two undetermined ids are equal as numbers, so matches between entities ask this first; otherwise
// texts and sessions without a teacher would seem to share one.
bool Fijado(int32_t id)
{
    return id >= 0 && id < INDETERMINADO;
}

// One analysis: the report, the caller's flags and the moves of record 200.
class Analisis
{
  public:
    // The three pointers are borrowed and used without a null test; AnalizarColocacion supplies
    // its own variables for those the caller leaves out.
    Analisis(TInformeColocacion& informe, int* imposible, int* avisos, int* lista)
        : informe_(informe), imposible_(imposible), avisos_(avisos), lista_(lista)
    {
    }

    void Linea(const std::string& texto) { AnadeLineaInforme(informe_, texto); }
    void Aviso(const std::string& texto)
    {
        *avisos_ = 1;
        Linea(texto);
    }
    // Raises the caller's flag, which EsImposible reads back. Nothing here lowers it, so it has to
    // arrive as 0 or the analysis counts as impossible from the start.
    void Imposible(const std::string& texto)
    {
        *imposible_ = 1;
        Linea(texto);
    }
    void MarcaImposible() { *imposible_ = 1; }
    bool EsImposible() const { return *imposible_ != 0; }

    // Appends a move; a plan longer than record 200 cannot be shown nor
    // applied whole, so it makes the placement impossible.
    void Movimiento(int sesion, int destino, int origen)
    {
        TCombinacion& c = Escuela().Combinaciones[CombinacionEnCurso];
        if (c.NumMovimientos < 0) c.NumMovimientos = 0;
        if (c.NumMovimientos >= MaxMovimientos) {
            // The excess is reported once, however many further moves are refused.
            if (!desbordado_) Imposible(TextoExceso());
            desbordado_ = true;
            return;
        }
        // A destination of -1 takes the session off the timetable and an origin of -1 means it was
        // not on it: {s, 20, -1} places s at cell 20, {s, -1, 20} removes it from there.
        c.Movimientos[c.NumMovimientos++] = {sesion, destino, origen};
    }

    static std::string TextoExceso()
    {
        return TraduceTexto("SExcesoSesDespl", "Exceso de sesiones para desplazar.");
    }

    void LineasFijas(const std::vector<int>& fijas)
    {
        for (int u : fijas)
            Linea(TraduceFormato("SDesplazarSesFija", "Es necesario desplazar una sesi\xF3n fija: (%s)",
                                 Describe(u)));
    }

    void TextoEliminado(int indice, const TTextoLibre& t)
    {
        // A text can match several members of a ring; the set lets through only the first, so it
        // is announced once and its removal is recorded once.
        if (!anunciados_.insert(indice).second) return;
        const int cd = CeldasDia(Escuela());
        Aviso(TraduceFormato(
            "SElimTexto", "Se eliminar\xE1 un texto del prof: %s grupo: %s y aula: %s. dia: %d hora: %1.1f",
            AbrevDe(Escuela().Profes, MaxProfes, t.IdProf), AbrevDe(Escuela().Grupos, MaxGrupos, t.IdGrupo),
            AbrevDe(Escuela().Aulas, MaxAulas, t.IdAula), cd > 0 ? t.Posicion / cd + 1 : 0,
            HoraDeCelda(t.Posicion)));
        Movimiento(SesionTextoLibre, -1, t.Posicion);
    }

    // Steps shared by sessions and free texts: the sessions to displace.
    void Desplazadas(bool soloConLinea)
    {
        bool alguna = false;
        // Looks at every slot instead of stopping at the first free one, so the order in which the
        // list was filled does not matter. The heading is written only if some slot is taken.
        for (int i = 0; i < MaxListaManual; ++i)
            if (lista_[i] >= 0) alguna = true;
        if (!alguna) return;
        Linea(TraduceTexto("SNecDespl", "Es necesario desplazar:") + " ");
        for (int i = 0; i < MaxListaManual; ++i) {
            const int e = lista_[i];
            if (!SesionReal(e)) continue;
            // A ring gets a single move, under its lowest-numbered member with a real line and
            // from its earliest cell: members at cells 31 and 30 give origin 30. The 1000 means no
            // placed member was found and becomes -1.
            int menor = e, celda = 1000;
            RecorreAnillo(e, [&](int m, const TSesion& x) {
                if (LineaReal(x) && m < menor) menor = m;
                if (x.Posicion >= 0 && x.Posicion < celda) celda = x.Posicion;
            });
            Movimiento(menor, -1, celda == 1000 ? -1 : celda);
            // A second walk names the members one by one, after the move for the whole ring has
            // been recorded. Members with Pieza above 0 are left out, and those without a line too
            // when `soloConLinea` is set.
            RecorreAnillo(e, [&](int m, const TSesion& x) {
                if (x.Pieza > 0) return;
                if (soloConLinea && x.Linea == VACIO) return;
                Aviso(std::string(" - ") + Describe(m));
            });
        }
    }

  private:
    TInformeColocacion& informe_;
    int* imposible_;
    int* avisos_;
    int* lista_;
    bool desbordado_ = false;
    std::set<int> anunciados_;
};

// The line of a preference finding of member L at C (empty: none).
std::string LineaPreferencia(int p, const TSesion& L)
{
    // Works from the effective group, teacher and room of the session, so the names in the line
    // come from the same ids as the preferences quoted.
    const int32_t g = GrupoEfectivo(L), t = ProfEfectivo(L), a = AulaEfectiva(L);
    const std::string ag = AbrevDe(Escuela().Grupos, MaxGrupos, g),
                      at = AbrevDe(Escuela().Profes, MaxProfes, t),
                      aa = AbrevDe(Escuela().Aulas, MaxAulas, a);
    const std::string asig = IndiceValido(L.IdNomAsig, MaxNomAsig) && Escuela().NomAsig
                                 ? Escuela().NomAsig[L.IdNomAsig].ABREV
                                 : "";
    // Control characters left after decoding become '-', so that a line break cannot split the
    // report line. The cast matters: where char is signed, accented letters are negative and would
    // be replaced as well.
    auto codigos = [](const char* pref) {
        std::string s = DecodificaMacros(pref ? pref : "");
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 0x20) c = '-';
        return s;
    };
    // Yields an empty text when the array is missing or the id is undetermined or out of range, so
    // the entity is not read in those cases.
    auto pref = [](const TEntidad* arr, int cap, int32_t id) -> const char* {
        return arr && Fijado(id) && IndiceValido(id, cap) ? arr[id].PREF : "";
    };
    switch (p) {
    case -1:
        return TraduceTexto("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + ag;
    case -2:
        return TraduceTexto("SCeldaProhibProfe", "Celda prohibida para el profesor") + " " + at;
    case -3:
        return TraduceTexto("SCeldaProhibAula", "Celda prohibida para el aula") + " " + aa;
    case -4:
        return TraduceTexto("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + ag;
    case -5:
        return TraduceTexto("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + at;
    case -6:
        return TraduceTexto("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + aa;
    case -7:
        return TraduceTexto("SCeldaProhibAsig", "Celda prohibida para la asignatura") + " " + asig;
    case -8:
        return TraduceTexto("SCeldaNoDeseAsig", "Celda no deseada para la asignatura") + " " + asig;
    case -10:
        return TraduceFormato("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s",
                              codigos(pref(Escuela().Grupos, MaxGrupos, g)), ag);
    case -11:
        return TraduceFormato("SNoPrefProf", "No se cumplen pref (%s) del profesor %s",
                              codigos(pref(Escuela().Profes, MaxProfes, t)), at);
    case -12:
        return TraduceFormato("SNoPrefAula", "No se cumplen pref (%s) del aula %s",
                              codigos(pref(Escuela().Aulas, MaxAulas, a)), aa);
    case -13: {
        // A subject's preferences are taken from its line, while its short name comes from the
        // table of names.
        const TLineaAsig* linea = ObtenLineaAsig(L.Linea);
        return TraduceFormato("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s",
                              codigos(linea ? linea->PREF : ""), asig);
    }
    default:
        return {};
    }
}

// Goes through the sessions up to the last one in use and stops at the first placed one of this
// line.
bool LineaConColocada(int linea)
{
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        if (Escuela().Sesiones[i].Linea == linea && Escuela().Sesiones[i].Posicion >= 0) return true;
    return false;
}

// Free texts of a ring member's entities in the cells it will cover.
void TextosBajoMiembro(Analisis& a, const TSesion& L, int C)
{
    if (!Escuela().TextosLibres) return;
    // The member's offset is counted in steps, not cells: with C = 20, an offset of 2 and a step
    // of 2 it starts at 24. A length of 2 then covers cells 24 and 25, as `fin` is exclusive.
    const int first = C + L.Desplazamiento * Paso(Escuela());
    const int fin = first + LongitudMiembro(&L);
    const int32_t g = GrupoEfectivo(L), t = ProfEfectivo(L), r = AulaEfectiva(L);
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TTextoLibre& x = Escuela().TextosLibres[i];
        if (x.Posicion == -1 || x.Posicion < first || x.Posicion >= fin) continue;
        // One shared entity is enough for the text to be in the way.
        if ((Fijado(x.IdProf) && x.IdProf == t) || (Fijado(x.IdGrupo) && x.IdGrupo == g) ||
            (Fijado(x.IdAula) && x.IdAula == r))
            a.TextoEliminado(i, x);
    }
}

void AnalizaSesion(Analisis& a, int S, int C, int* lista)
{
    // The session's own move is recorded first, ahead of the removals its placement calls for.
    a.Movimiento(S, C, -1);
    bool termina = false;
    // Returning true goes on to the next member of the ring, false ends the walk; `termina`
    // carries that outcome to the code after it.
    RecorreAnillo(S, [&](int l, TSesion& L) {
        if (L.Pieza > 0) return true;
        const bool conLinea = LineaReal(L);
        // Just the members with Pieza equal to 0 get a heading, but the checks below also run for
        // those with a negative value.
        if (conLinea && L.Pieza == 0) {
            std::string t = TraduceTexto("SParaPoner", "Para poner") + " " + Describe(l);
            if (C != -1) t += std::string(" -> ") + DiaYHora(C);
            a.Linea(t);
        }
        // A member without a real line is not tested against the cell and contributes no flags,
        // though its preferences and the texts under it are still looked at.
        const int R = conLinea ? PruebaCeldaManual(l, C, lista) : 0;
        // The result packs a count in the low byte and the flags above it: 515 is 2 * 256 + 3, so
        // n is 3 and flags is 2.
        const int n = R % 256, flags = R / 256;
        if (n > 9) a.Imposible(Analisis::TextoExceso());
        if (flags & CeldaNoCabe) a.Imposible(TraduceTexto("SParteNoCabe", "Parte de la sesi\xF3n no cabe."));
        // The flag is raised without a line because LineasFijas writes one for each fixed session
        // in the way.
        if (flags & CeldaFijadaEnMedio) {
            a.MarcaImposible();
            a.LineasFijas(InamoviblesEnCamino(l, C));
        }
        // The first impossible member ends the analysis, before any warnings about it and before
        // the list of sessions to displace.
        if (a.EsImposible()) {
            termina = true;
            return false;
        }
        const std::string d10 = Describe(l, 10);
        if (flags & CeldaMismaAsignaturaDia)
            a.Aviso(d10 + TraduceTexto("SYaExiste", ", ya existe en ese d\xED"
                                                    "a."));
        if (flags & CeldaMaximoDiario)
            a.Aviso(TraduceTexto("SMasHosrasProf", "M\xE1s horas de las permitidas por profesor y d\xED"
                                                   "a para ") +
                    " " + AbrevDe(Escuela().Profes, MaxProfes, L.IdProf));
        if (flags & CeldaCorteEvitable)
            a.Aviso(d10 + TraduceTexto("SSobreCorte", ", se colocar\xE1 sobre un corte."));
        if (flags & CeldaEdificioProfesor)
            a.Aviso(d10 + TraduceTexto("SCambioEdifProf", ", cambiar\xE1 de edificio el profesor."));
        if (flags & CeldaEdificioGrupo)
            a.Aviso(d10 + TraduceTexto("SCambioEdifGrup", ", cambiar\xE1 de edificio el grupo."));
        // Alternation is judged only if the line already has a placed session to compare with; the
        // cheaper conditions come first.
        if (conLinea && LineaConColocada(L.Linea) && EvaluaAlternancia(&L, C, 2) < 2)
            a.Aviso(TraduceTexto("SAterNoCumple", "La alternancia no se cumple para") + " " + Describe(l, 9));
        // Without a cell there is nothing under the session to judge.
        if (C < 0) return true;
        const std::string pref = LineaPreferencia(PruebaPreferenciasSesion(l, C), L);
        if (!pref.empty()) a.Aviso(pref);
        TextosBajoMiembro(a, L, C);
        return true;
    });
    // After an impossible member no displacement is recorded, so the moves added by this call are
    // the session's own and any removals of free texts found under earlier members.
    if (termina) return;
    a.Desplazadas(true);
}

// CopiaTextoLibre at C.
void AnalizaTexto(Analisis& a, int C, int* lista)
{
    const TTextoLibre& copia = EstadoEditor().CopiaTextoLibre;
    const int R = PruebaCeldaTexto(C, lista);
    a.Movimiento(SesionTextoLibre, C, -1);
    std::string t = TraduceTexto("SParaPonerTexto", "Para poner texto en");
    if (C != -1) t += std::string(" ") + DiaYHora(C);
    a.Linea(t);
    const int n = R % 256, flags = R / 256;
    // Unlike the session's analysis, this one goes on after an impossible result, so preferences,
    // texts and displacements are still reported.
    if (n > 9) a.Imposible(Analisis::TextoExceso());
    if (flags & CeldaFijadaEnMedio) {
        a.MarcaImposible();
        a.LineasFijas(InamoviblesEnCaminoTexto(C));
    }
    const std::string ag = AbrevDe(Escuela().Grupos, MaxGrupos, copia.IdGrupo),
                      at = AbrevDe(Escuela().Profes, MaxProfes, copia.IdProf),
                      aa = AbrevDe(Escuela().Aulas, MaxAulas, copia.IdAula);
    switch (PruebaPreferenciasTexto(C)) {
    case -1:
        a.Aviso(TraduceTexto("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + ag);
        break;
    case -2:
        a.Aviso(TraduceTexto("SCeldaProhibProfe", "Celda prohibida para el profesor ") + " " + at);
        break;
    case -3:
        a.Aviso(TraduceTexto("SCeldaProhibAula", "Celda prohibida para el aula ") + " " + aa);
        break;
    case -4:
        a.Aviso(TraduceTexto("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + ag);
        break;
    case -5:
        a.Aviso(TraduceTexto("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + at);
        break;
    case -6:
        a.Aviso(TraduceTexto("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + aa);
        break;
    default:
        break;
    }
    // A free text takes one cell, so an existing one is in the way only at exactly C.
    if (Escuela().TextosLibres && C >= 0)
        for (int i = 0; i < MaxTextosLibres; ++i) {
            const TTextoLibre& x = Escuela().TextosLibres[i];
            if (x.Posicion == -1 || x.Posicion != C) continue;
            if ((Fijado(x.IdProf) && x.IdProf == copia.IdProf) ||
                (Fijado(x.IdGrupo) && x.IdGrupo == copia.IdGrupo) ||
                (Fijado(x.IdAula) && x.IdAula == copia.IdAula))
                a.TextoEliminado(i, x);
        }
    // Here sessions without a line are named too.
    a.Desplazadas(false);
}

} // namespace

void AnalizarColocacion(TInformeColocacion& informe, int celda, int* imposible, int* avisos, int* desplazadas)
{
    int imposibleLocal = 0, avisosLocal = 0;
    int listaLocal[MaxListaManual];
    // Outputs the caller does not want go to local variables, since the analysis writes to all
    // three. Free slots in the list are recognised by a negative value, hence the filling with -1.
    // A list passed in is not prepared here, so it must arrive with its free slots negative.
    if (!imposible) imposible = &imposibleLocal;
    if (!avisos) avisos = &avisosLocal;
    if (!desplazadas) {
        for (int& x : listaLocal)
            x = -1;
        desplazadas = listaLocal;
    }
    informe.Imposible = 0;
    Analisis a(informe, imposible, avisos, desplazadas);
    // A pending session takes precedence; the copied text is considered only when there is none.
    // The index is checked before Sesiones[s] is read to see whether it is already placed.
    const int s = EstadoEditor().SesionPorPoner;
    if (s == -1 && EstadoEditor().CopiaTextoLibre.Posicion == -1) {
        a.Imposible(TraduceTexto("SSesDesc", "Sesi\xF3n desconocida."));
    } else if (s != -1 && !SesionReal(s)) {
        // An index that names no session cannot be put either.
        a.Imposible(TraduceTexto("SSesDesc", "Sesi\xF3n desconocida."));
    } else if (s != -1 && Escuela().Sesiones[s].Posicion >= 0) {
        a.Imposible(TraduceTexto("SSesColoc", "Sesi\xF3n ya colocada."));
    } else if (s != -1) {
        AnalizaSesion(a, s, celda, desplazadas);
    } else {
        AnalizaTexto(a, celda, desplazadas);
    }
    informe.Imposible = *imposible ? 1 : 0;
}

void RegistraDesplazadas()
{
    for (int& x : EstadoEditor().AsigDesplazadas)
        x = -1;
    const TCombinacion& c = Escuela().Combinaciones[CombinacionEnCurso];
    // The stored count is held between 0 and the capacity, so the loops below stay inside the
    // array.
    const int num =
        c.NumMovimientos < 0 ? 0 : (c.NumMovimientos > MaxMovimientos ? MaxMovimientos : c.NumMovimientos);
    // The list keeps a -1 after its last line.
    const int cabe = static_cast<int>(std::size(EstadoEditor().AsigDesplazadas)) - 1;
    int n = 0;
    for (int j = 0; j < num && n < cabe; ++j) {
        const TMovimiento& m = c.Movimientos[j];
        // Only removals of sessions matter: free texts and moves to a cell displace no subject
        // line.
        if (m.Sesion < 0 || m.Sesion == SesionTextoLibre || m.Destino != -1 || !SesionReal(m.Sesion))
            continue;
        bool despues = false;
        // Only a session's last move counts. If it is removed and a later move puts it at cell 30,
        // it is not left over; if it is removed twice, the second removal lists it.
        for (int k = j + 1; k < num && !despues; ++k)
            despues = c.Movimientos[k].Sesion == m.Sesion;
        if (despues) continue;
        // Every line of the ring: the walk of "PonerDesplazadas" meets a
        // ring at whichever member comes first from the top, and a
        // connection's ring holds sessions of several lines.
        RecorreAnillo(m.Sesion, [&](int, const TSesion& x) {
            if (n >= cabe || !LineaReal(x)) return;
            // Several sessions can belong to one line, so a line already in the list is not added
            // again.
            if (std::find(EstadoEditor().AsigDesplazadas, EstadoEditor().AsigDesplazadas + n, x.Linea) ==
                EstadoEditor().AsigDesplazadas + n)
                EstadoEditor().AsigDesplazadas[n++] = x.Linea;
        });
    }
    // Leaves the analysed record as the current combination, even when no line was listed.
    Escuela().CombinacionActual = CombinacionEnCurso;
}

} // namespace modelo
