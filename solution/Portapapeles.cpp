/*
 * Turns timetables into tab-separated text, either as one block per entity with a column per day
 * or as one table with a group of rows per entity. Both builders check the layout and the current
 * entity before making a Copia, whose Seleccionados calls back with the index of each entity that
 * passes the filters. They then loop over periods, days, halves and lines while Celda appends to
 * one growing string. Celda looks up the session in the slot and hands it to
 * TextoCeldaPortapapeles, or falls back to a free text. Columns stay aligned because every Celda
 * call ends in a tab.
 */
#include "solution/Portapapeles.h"

#include "model/Anillos.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "model/TextoItem.h"
#include "platform/Win1252.h"

#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

using namespace modelo;
using namespace impresion;

namespace solucion {

namespace {

// Reads a fixed-size field that may fill its whole array without a terminator: it stops at the
// first NUL or after n characters.
std::string Campo(const char* p, size_t n)
{
    return std::string(p, strnlen(p, n));
}

std::string Abrev(const TEntidad& e)
{
    return plat::RecortaDerecha(Campo(e.ABREV, sizeof e.ABREV));
}

// Lines of a cell per half-hour: in half-hour mode the first half takes the
// larger share of NumLineas, otherwise the first takes them all.
int LineasMitad(const TFormatoCelda& f, int mitad)
{
    // With NumLineas 5, half-hour mode gives 3 lines and then 2. Otherwise the halves get 5 and 0,
    // so the callers' loops over the second half do nothing.
    const int n = f.NumLineas;
    if (Escuela().MediasHoras) return mitad == 0 ? (n + 1) / 2 : n / 2;
    return mitad == 0 ? n : 0;
}

// Width of an item code in the copy; 0 for codes the copy does not know.
int AnchoItem(const char* codigo, bool acumula)
{
    // Codes match without regard to case. Only "Gru" depends on the mode: 2 characters for one
    // group, 10 when the cell accumulates a teacher's groups.
    static const std::pair<const char*, int> anchos[] = {
        {"Pref", 1},  {"Hora", 5},  {"Dura", 5}, {"As4", 4}, {"As8", 8}, {"As40", 40}, {"Pr4", 4},
        {"Pr40", 40}, {"Dep", 40},  {"Gr", 4},   {"Tur", 1}, {"Niv", 5}, {"Cur", 3},   {"Gru", 2},
        {"Au4", 4},   {"Au40", 40}, {"Edif", 2}, {"Con", 3}, {"NAI", 3}};
    for (const auto& [c, a] : anchos)
        if (strcasecmp(codigo, c) == 0) return acumula && strcasecmp(c, "Gru") == 0 ? 10 : a;
    // The caller skips an item of width 0, so a new code needs an entry here as well as a case in
    // ItemPresente.
    return 0;
}

// Whether an item has what it shows: its subject, teacher, group, room or
// line; the preference, start and length only on the cell's first line.
bool ItemPresente(const char* codigo, const TSesion& s, int linea)
{
    auto es = [&](const char* c) { return strcasecmp(codigo, c) == 0; };
    auto valida = [](int i, int n) { return IndiceValido(i, n); };
    if (es("Pref") || es("Hora") || es("Dura")) return linea == 0;
    if (es("As4") || es("As8") || es("As40"))
        return Escuela().NomAsig && valida(s.IdNomAsig, Escuela().NumNomAsig);
    // The department hangs on the session's teacher, so it needs the same valid index as the
    // teacher's own items.
    if (es("Pr4") || es("Pr40") || es("Dep"))
        return Escuela().Profes && valida(ProfDeSesion(s), Escuela().NumProfes);
    if (es("Gr") || es("Tur") || es("Niv") || es("Cur") || es("Gru"))
        return Escuela().Grupos && valida(GrupoDeSesion(s), Escuela().NumGrupos);
    if (es("Au4") || es("Au40")) return Escuela().Aulas && valida(AulaDeSesion(s), Escuela().NumAulas);
    // Unlike the room items, this one also counts as present on a real line whose session has no
    // valid room.
    if (es("Edif")) return LineaReal(s) || (Escuela().Aulas && valida(AulaDeSesion(s), Escuela().NumAulas));
    if (es("Con") || es("NAI")) return LineaReal(s) && ObtenLineaAsig(s.Linea);
    return false;
}

// What a copy reads once: the view, its entities and the free texts of the kind.
class Copia
{
  public:
    // Formato must not be null here: the initializer of f_ dereferences it, so both builders test
    // it before construction. The view and the options are kept by reference and must outlive the
    // object.
    Copia(const TEstadoVista& e, const TOpcionesClip& o)
        : e_(e), o_(o), f_(*e.Formato), arr_(ArrayEntidades(e.Entidades)), num_(NumEntidades(e.Entidades)),
          textos_(TextosLibresPorCelda(e.Entidades))
    {
    }

    // Must hold before Seleccionados or Celda is called, as both index arr_ without testing the
    // pointer.
    bool Valida() const { return arr_ && num_ > 0 && e_.Formato && e_.Entidad >= 0; }

    // Walks the timetables that pass the selection, with their number.
    template <class F> void Seleccionados(F&& f) const
    {
        // All-entity views number the empty records too, single views only those in use. With
        // records used, empty, used, the third is number 3 in the former and 2 in the latter,
        // which decides what Desde and Hasta select.
        const bool contarVacios = e_.TodasEntidades();
        const std::string actual = IndiceValido(e_.Entidad, num_) ? Abrev(arr_[e_.Entidad]) : std::string();
        int n = 0;
        for (int i = 0; i < num_; ++i) {
            const bool vacio = arr_[i].Id == VACIO;
            if (contarVacios || !vacio) ++n;
            // The number has already advanced at this point, so neither this skip nor the filters
            // below shift the numbers of later entities.
            if (vacio) continue;
            const std::string abrev = Abrev(arr_[i]);
            if (o_.ConRango() && (n < o_.Desde || n > o_.Hasta)) continue;
            if (!o_.Lista.empty() && !EnListaAbreviaturas(o_.Lista, abrev)) continue;
            // The current entity is matched by abbreviation and not by index, so another record
            // with the same abbreviation passes too.
            if (o_.SoloActual && abrev != actual) continue;
            // The department is compared with Texto2, and only for teachers; for groups and rooms
            // the option has no effect.
            if (!o_.Depart.empty() && e_.Entidades == TTipoEntidades::Profes &&
                !plat::IgualesSinCaso(plat::RecortaDerecha(Campo(arr_[i].Texto2, sizeof arr_[i].Texto2)),
                                      o_.Depart))
                continue;
            f(i);
        }
    }

    // Appends line `linea` of the half-hour `mitad` of period p (1-based) of
    // day `dia` for entity `entidad`, ending in a tab.
    void Celda(std::string& out, int entidad, int dia, int p, int mitad, int linea) const
    {
        // Two slots per period, from 0: the second half of period 3 is slot 5. If a day had 12
        // slots, day 2 would put it at position 29 of the week.
        const int hueco = 2 * (p - 1) + mitad;
        const int pos = dia * CeldasDia(Escuela()) + hueco;
        const TEntidad& en = arr_[entidad];
        // The test on hueco keeps a slot past the end of the day from reading the start of the
        // next day. A failed test counts as an empty cell.
        const int s = en.Ocupacion && IndiceValido(pos, MaxCeldasSemana) && hueco < CeldasDia(Escuela())
                          ? en.Ocupacion[pos]
                          : -1;
        // A cell without a session shows its free text, which has five lines (0 to 4). Further
        // lines, or no text, still yield the tab that holds the column.
        if (s < 0) {
            const int t = TextoLibreEnCelda(textos_, pos, entidad);
            if (t >= 0 && linea < 5)
                out += Campo(Escuela().TextosLibres[t].Lineas[linea],
                             sizeof Escuela().TextosLibres[t].Lineas[linea]);
            out += '\t';
            return;
        }
        // On success the text already ends in the tab passed as `fin`. On any other result nothing
        // was appended, so the tab is added here.
        if (TextoCeldaPortapapeles(e_, entidad, s, out, '\t', ' ', linea, hueco, dia) != CeldaEscrita)
            out += '\t';
    }

    // Swaps the last cell's tab for the line end, so that the line gains no extra empty column.
    static void FinDeLinea(std::string& out)
    {
        if (!out.empty() && out.back() == '\t')
            out.back() = '\n';
        else
            out += '\n';
    }

    const TEstadoVista& e_;
    const TOpcionesClip& o_;
    const TFormatoCelda& f_;
    TEntidad* arr_;
    int num_;

  private:
    TTextosPorCelda textos_;
};

std::string TextoHora(int p)
{
    // The hour texts are indexed by half-hour, and a period takes that of its first half: period 3
    // reads entry 4.
    const int i = 2 * (p - 1);
    return IndiceValido(i, NumTextosHoras) ? Campo(PresentacionActual().TextosHoras[i].Texto,
                                                   sizeof PresentacionActual().TextosHoras[i].Texto)
                                           : std::string();
}

std::string NombreDia(int d)
{
    return IndiceValido(d, 7) ? Campo(IdiomaActual().NombresDias[d], LongNombreDia) : std::string();
}

// A count below zero gives no tabs, as when NumDias is 0 and the caller asks for NumDias - 1.
std::string Tabs(int n)
{
    return std::string(static_cast<size_t>(n > 0 ? n : 0), '\t');
}

} // namespace

// Picks the ring member that belongs on this line, then joins its items in layout order. Every
// early return comes before `texto` is touched, which lets callers append their own filler on
// failure.
int TextoCeldaPortapapeles(const TEstadoVista& e, int entidad, int sesion, std::string& texto, char fin,
                           char separador, int linea, int hueco, int dia)
{
    if (!e.Formato || sesion < 0) return CeldaSinTexto;
    const TFormatoCelda& f = *e.Formato;
    const bool acumula = e.Entidades == TTipoEntidades::Profes && f.AcumularGrupos;
    // Accumulated groups share the first line, so the later ones have nothing to show.
    if (acumula && linea >= 1) return CeldaSinTexto;
    TEntidad* arr = ArrayEntidades(e.Entidades);
    if (!arr || !IndiceValido(entidad, NumEntidades(e.Entidades))) return SinMiembroParaLinea;

    // The member of the entity this line shows: the (linea + 1)-th of the ring.
    int miembro = -1, vistos = 0;
    RecorreAnillo(sesion, [&](int i, TSesion& m) {
        if (EntidadDeTipo(m, e.Entidades) != entidad) return true;
        if (vistos++ == linea) {
            miembro = i;
            return false;
        }
        return true;
    });
    if (miembro < 0) return SinMiembroParaLinea;
    const TSesion& s = Escuela().Sesiones[miembro];

    TContextoItem ctx;
    ctx.Tipo = e.Entidades;
    ctx.Entidad = entidad;
    ctx.Dia = dia;
    ctx.Hueco = hueco;
    ctx.Linea = linea;
    ctx.AcumularGrupos = f.AcumularGrupos != 0;
    ctx.Pref = TPrefItem::Disponibilidad;
    ctx.Hora = THoraItem::FilaPropia;
    ctx.Dura = TDuraItem::Fila;

    std::string t;
    for (int j = 0; j < NumItemsCelda; ++j) {
        const char* codigo = f.Items[j];
        // A code of one character or none marks an unused item position.
        if (strnlen(codigo, LongItemCelda) <= 1) continue;
        const std::string c = Campo(codigo, LongItemCelda);
        const int ancho = AnchoItem(c.c_str(), acumula);
        if (ancho == 0 || !ItemPresente(c.c_str(), s, linea)) continue;
        std::string v = TextoItem(c.c_str(), miembro, ctx);
        // The length keeps its brackets whole; every other item is cut to its width.
        if (strcasecmp(c.c_str(), "Dura") != 0 && static_cast<int>(v.size()) > ancho)
            v.resize(static_cast<size_t>(ancho));
        // Padding keeps the items of successive lines under each other: at width 4, "MAT" gains
        // one space and "MATES" has been cut to "MATE".
        if (static_cast<int>(v.size()) < ancho) v.append(static_cast<size_t>(ancho) - v.size(), ' ');
        t += v;
        t += separador;
    }
    // Each item left a separator behind it, and the last one becomes `fin`. Without items the cell
    // is just `fin` and still counts as written, so the caller must not add another tab.
    if (t.empty())
        t = fin;
    else
        t.back() = fin;
    texto += t;
    return CeldaEscrita;
}

std::string TextoHorariosPortapapeles(const TEstadoVista& e, const TOpcionesClip& o)
{
    std::string out;
    if (!e.Formato || e.Entidad < 0) return out;
    Copia c(e, o);
    const TFormatoCelda& f = *e.Formato;
    // One tab fewer than there are days makes a line of NumDias columns: 5 days take 4 tabs.
    const std::string cierre = Tabs(Escuela().NumDias - 1) + '\n';
    if (c.Valida())
        c.Seleccionados([&](int i) {
            if (o.Marcas) out += "QINICIO" + cierre;
            if (o.Ident) out += Abrev(c.arr_[i]) + cierre;
            if (o.Dias) {
                for (int d = 0; d < Escuela().NumDias; ++d) {
                    out += '\t';
                    out += NombreDia(d);
                }
                out += '\n';
            }
            // Each pass of the innermost loop is one text line across all days. Periods 1 to 6
            // with NumLineas 2 give 12 lines per timetable, in half-hour mode or not.
            for (int p = f.HoraDesde; p <= f.HoraHasta; ++p)
                for (int mitad = 0; mitad < 2; ++mitad)
                    for (int l = 0; l < LineasMitad(f, mitad); ++l) {
                        if (o.Horas) {
                            // Later lines leave the hour column blank but keep its tab, so the
                            // days stay in place.
                            if (l == 0) out += TextoHora(p);
                            out += '\t';
                        }
                        for (int d = 0; d < Escuela().NumDias; ++d)
                            c.Celda(out, i, d, p, mitad, l);
                        Copia::FinDeLinea(out);
                    }
            if (o.Marcas) out += "QFIN" + cierre;
        });
    // Added even when no timetable was selected, so past the first check the result is not empty.
    out += cierre;
    return out;
}

std::string TextoCuadroPortapapeles(const TEstadoVista& e, const TOpcionesClip& o)
{
    std::string out;
    if (!e.Formato || e.Entidad < 0) return out;
    const TFormatoCelda& f = *e.Formato;
    // The headings need only the layout, so they are written even if Valida then fails and no rows
    // follow.
    if (o.Dias) {
        out += '\t';
        // A day's name is followed by as many tabs as it has periods: with periods 1 to 6, the
        // next name lands 6 columns further on.
        for (int d = 0; d < Escuela().NumDias; ++d)
            out += NombreDia(d) + Tabs(f.HoraHasta - f.HoraDesde + 1);
        Copia::FinDeLinea(out);
    }
    if (o.Horas) {
        out += '\t';
        for (int d = 0; d < Escuela().NumDias; ++d)
            for (int p = f.HoraDesde; p <= f.HoraHasta; ++p) {
                out += TextoHora(p);
                out += '\t';
            }
        Copia::FinDeLinea(out);
    }
    Copia c(e, o);
    if (!c.Valida()) return out;
    c.Seleccionados([&](int i) {
        const TEntidad& en = c.arr_[i];
        // The name stands on the entity's first line only; its further lines start with the tab
        // below and leave that column blank.
        out += e.Entidades == TTipoEntidades::Profes ? Campo(en.Nombre, sizeof en.Nombre) : Abrev(en);
        for (int mitad = 0; mitad < 2; ++mitad)
            for (int l = 0; l < LineasMitad(f, mitad); ++l) {
                out += '\t';
                for (int d = 0; d < Escuela().NumDias; ++d)
                    for (int p = f.HoraDesde; p <= f.HoraHasta; ++p)
                        c.Celda(out, i, d, p, mitad, l);
                out += '\n';
            }
    });
    return out;
}

std::string TextoPortapapeles(const TEstadoVista& e, const TOpcionesClip& o)
{
    return e.TodasEntidades() ? TextoCuadroPortapapeles(e, o) : TextoHorariosPortapapeles(e, o);
}

} // namespace solucion
