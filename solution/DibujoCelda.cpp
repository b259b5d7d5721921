/*
 * Turns the visible part of a timetable grid into a list of drawing orders, painting nothing
 * itself. ListaDibujoVista puts the grid lines first and then walks the cells; DibujaCelda works
 * out which day, slot and entity a cell stands for and hands it on as one or two halves. Each half
 * adds its background, then its session lines or free text, then its marks, so the order of the
 * list matters. The sessions of the entity's day and its preference table are kept between cells
 * and renewed by PreparaFila, which has to run before a half is drawn.
 */
#include "solution/DibujoCelda.h"

#include "model/Anillos.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "model/TextoItem.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace modelo;

namespace solucion {

// Any bit in the top byte means no plain colour is stored: -1 gives the default, 0x00FF0000 is
// kept.
uint32_t ColorGuardado(int32_t valor, uint32_t defecto)
{
    return (static_cast<uint32_t>(valor) & 0xFF000000u) ? defecto : static_cast<uint32_t>(valor);
}

namespace {

std::string Campo(const char* p, size_t n)
{
    // The length is bounded because a full field may have no terminator.
    return std::string(p, strnlen(p, n));
}

void Relleno(TListaDibujo& out, const TRect& r, uint32_t color)
{
    if (r.Vacio()) return;
    TOrdenDibujo o;
    o.Tipo = TTipoOrden::Relleno;
    o.Rect = r;
    o.Color = color;
    out.push_back(std::move(o));
}

void Linea(TListaDibujo& out, const TRect& r, uint32_t color)
{
    TOrdenDibujo o;
    o.Tipo = TTipoOrden::Linea;
    o.Rect = r;
    o.Color = color;
    out.push_back(std::move(o));
}

void Texto(TListaDibujo& out, const TRect& clip, int x, int y, std::string t, uint32_t color, int fuente)
{
    if (t.empty() || clip.Vacio()) return;
    TOrdenDibujo o;
    o.Tipo = TTipoOrden::Texto;
    o.Rect = clip;
    o.X = x;
    o.Y = y;
    o.Color = color;
    o.Fuente = fuente;
    o.Texto = std::move(t);
    out.push_back(std::move(o));
}

bool LineaDeSesionReal(int s)
{
    const TSesion* p = s >= 0 ? ObtenSesion(s) : nullptr;
    return p && LineaReal(*p);
}

bool EsCorte(int hueco)
{
    // Breaks count hours from 1 and 0 means none. Break 3 matches slot 4, the first slot of the
    // third hour, so the line goes after that hour.
    for (int c : {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3, Escuela().Corte4, Escuela().Corte5,
                  Escuela().Corte6})
        if (c >= 1 && hueco + 2 == 2 * c) return true;
    return false;
}

} // namespace

// One half-hour of a data cell being drawn.
struct TDibujoVista::Mitad
{
    // When the timetable has no half-hours, one Mitad covers the whole cell.
    TRect R;        // the half's rectangle
    int Lineas = 0; // text lines it holds
    int Dia = 0;
    int Hueco = 0;    // slot within the day
    int Posicion = 0; // cell of the week
    int Entidad = 0;
    int Sesion = -1;
    int TextoLibre = -1;
    uint32_t Fondo = colores::Blanco;
    uint32_t Tinta = colores::Negro;
    bool Estado = false; // fixed, marked or selected: its colours win over the subject's
    bool Segunda = false;
};

// One pass sorts the texts by cell as pairs of entity and text index, so drawing a cell searches
// its own few texts and not the whole table.
TTextosPorCelda TextosLibresPorCelda(TTipoEntidades tipo)
{
    TTextosPorCelda textos(MaxCeldasSemana);
    if (!Escuela().TextosLibres || !ArrayEntidades(tipo)) return textos;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TTextoLibre& t = Escuela().TextosLibres[i];
        if (!IndiceValido(t.Posicion, MaxCeldasSemana)) continue;
        const int id = tipo == TTipoEntidades::Profes   ? t.IdProf
                       : tipo == TTipoEntidades::Grupos ? t.IdGrupo
                                                        : t.IdAula;
        if (id != VACIO) textos[static_cast<size_t>(t.Posicion)].emplace_back(id, i);
    }
    return textos;
}

int TextoLibreEnCelda(const TTextosPorCelda& textos, int posicion, int entidad)
{
    if (!IndiceValido(posicion, static_cast<int>(textos.size()))) return -1;
    // With two texts for the same entity and cell, the one with the lower index wins.
    for (const auto& [id, i] : textos[static_cast<size_t>(posicion)])
        if (id == entidad) return i;
    return -1;
}

// The format is dereferenced here, so `estado.Formato` must not be null; ListaDibujoVista tests it
// first. The free texts are indexed once, so one added later is not found by this object.
TDibujoVista::TDibujoVista(const TEstadoVista& estado)
    : e_(estado), f_(*estado.Formato), arr_(ArrayEntidades(estado.Entidades)),
      num_(NumEntidades(estado.Entidades)), textos_(TextosLibresPorCelda(estado.Entidades))
{
}

int TDibujoVista::TextoLibreEn(int posicion, int entidad) const
{
    return TextoLibreEnCelda(textos_, posicion, entidad);
}

void TDibujoVista::PreparaFila(int entidad, int dia)
{
    // Tested before filaEntidad_ is overwritten below. The preference table belongs to the entity,
    // not to the day, so a change of day alone keeps it.
    if (entidad != filaEntidad_) cuadroListo_ = false;
    if (entidad == filaEntidad_ && dia == filaDia_) return;
    filaEntidad_ = entidad;
    filaDia_ = dia;
    // Slots not filled below stay at -1, no session, also when the entity has no occupation table.
    columnaDia_.fill(-1);
    const TEntidad& en = arr_[entidad];
    if (!en.Ocupacion) return;
    // The limit keeps both slots of an hour below 40, the same bound DibujaCelda puts on the slots
    // it looks up.
    for (int h = 0; h < Escuela().NumHoras && 2 * h + 1 < 40; ++h)
        for (int k = 0; k < 2; ++k) {
            const int p = dia * CeldasDia(Escuela()) + 2 * h + k;
            if (IndiceValido(p, MaxCeldasSemana))
                columnaDia_[static_cast<size_t>(2 * h + k)] = en.Ocupacion[p];
        }
}

void TDibujoVista::Titulo(int c, int r, const TRect& R, TListaDibujo& out) const
{
    Relleno(out, R, colores::Titulo);
    if (c == 0 && r == 0) return;
    std::string t;
    const int pv = std::max(1, e_.PeriodosVista);
    if (r == 0) {
        // Column 0 holds the row titles. With all entities each day takes `pv` columns: for 5
        // periods from hour 1, column 7 is day 1 (6 / 5) and slot 2 (6 % 5 = 1, twice), the second
        // hour.
        const int dia = e_.TodasEntidades() ? (c - 1) / pv : c - 1;
        if (IndiceValido(dia, 7)) t = Campo(IdiomaActual().NombresDias[dia], LongNombreDia);
        if (e_.TodasEntidades()) {
            const int hueco = 2 * ((c - 1) % pv + f_.HoraDesde - 1);
            t += "-";
            if (IndiceValido(hueco, NumTextosHoras))
                t += Campo(PresentacionActual().TextosHoras[hueco].Texto,
                           sizeof PresentacionActual().TextosHoras[0].Texto);
        }
    } else if (!e_.TodasEntidades()) {
        // Row 0 is the title and HoraDesde counts from 1, hence the 2 taken off: from hour 3, row
        // 2 is slot 6, the fourth hour.
        const int hueco = 2 * (f_.HoraDesde + r - 2);
        if (IndiceValido(hueco, NumTextosHoras))
            t = Campo(PresentacionActual().TextosHoras[hueco].Texto,
                      sizeof PresentacionActual().TextosHoras[0].Texto);
    } else {
        // FilasVista is indexed by grid row, so its entries in use start at 1.
        const int ent = e_.FilasVista && r <= e_.NumFilasVista ? e_.FilasVista[r] : -1;
        if (IndiceValido(ent, num_))
            t = e_.Entidades == TTipoEntidades::Profes ? Campo(arr_[ent].Nombre, sizeof arr_[ent].Nombre)
                                                       : Campo(arr_[ent].ABREV, sizeof arr_[ent].ABREV);
    }
    Texto(out, R, R.Left + 5, R.Top, std::move(t), ColorGuardado(f_.FuenteTextos.Color, colores::Negro),
          FuenteRejilla);
}

// Later tests win: the current session's black covers the marked grey, which goes before the fixed
// silver. An ordinary session has to keep colores::Ocupada, because DibujaMitad takes any other
// colour of a session as a state.
uint32_t TDibujoVista::FondoSesion(int s, int posicion, uint32_t& texto) const
{
    texto = colores::Negro;
    if (s < 0) return colores::Blanco;
    const TSesion* p = ObtenSesion(s);
    if (!p) return colores::Blanco;
    uint32_t fondo = colores::Ocupada;
    if (p->Marcas & MarcaMarcada) {
        fondo = colores::Gris;
        texto = colores::Blanco;
    } else if (p->Marcas & MarcaFija) {
        fondo = colores::Plata;
    }
    const int actual = f_.SesionActual;
    if (LineaDeSesionReal(actual)) {
        // HuecoActual is the first slot of the current cell; the half is added only when the
        // timetable has half-hours.
        const int media = Escuela().MediasHoras ? f_.MediaActual : 0;
        const int celdaActual = CeldasDia(Escuela()) * f_.DiaActual + f_.HuecoActual + media;
        if (ComparaAnillosEntidad(s, actual, posicion, celdaActual, arr_, f_.EntidadActual)) {
            fondo = colores::Negro;
            texto = colores::Blanco;
        }
    }
    return fondo;
}

void TDibujoVista::DibujaCelda(int c, int r, const TRect& R, TListaDibujo& out)
{
    if (!arr_ || num_ <= 0 || !e_.Formato) return;
    if (r == 0 || c == 0) {
        Titulo(c, r, R, out);
        return;
    }
    const int pv = std::max(1, e_.PeriodosVista);
    int dia, hueco, entidad;
    if (e_.TodasEntidades()) {
        dia = (c - 1) / pv;
        hueco = 2 * ((c - 1) % pv + f_.HoraDesde - 1);
        entidad = e_.FilasVista && r <= e_.NumFilasVista ? e_.FilasVista[r] : -1;
    } else {
        dia = c - 1;
        hueco = 2 * (f_.HoraDesde + r - 2);
        entidad = e_.Entidad;
    }
    // Both slots of the hour must fit in the day, since the second half reads hueco + 1.
    if (!IndiceValido(entidad, num_) || hueco < 0 || hueco + 1 >= 40 || dia < 0) return;
    PreparaFila(entidad, dia);
    const int posicion = dia * CeldasDia(Escuela()) + hueco;

    const int n = f_.NumLineas * (Escuela().MediasHoras + 1);
    const int primeras = Escuela().MediasHoras ? (n + 1) / 2 : f_.NumLineas;
    const int frontera = R.Top + f_.AltoLinea * primeras;

    Mitad m;
    m.Dia = dia;
    m.Entidad = entidad;
    m.R = Escuela().MediasHoras ? TRect{R.Left, R.Top, R.Right, std::min(frontera, R.Bottom)} : R;
    m.Lineas = primeras;
    m.Hueco = hueco;
    m.Posicion = posicion;
    m.Sesion = columnaDia_[static_cast<size_t>(hueco)];
    m.TextoLibre = TextoLibreEn(posicion, entidad);
    DibujaMitad(m, out);

    if (Escuela().MediasHoras) {
        // Day and entity carry over. The colours are still the defaults, as DibujaMitad fills them
        // in on its own copy.
        Mitad s = m;
        s.R = TRect{R.Left, std::min(frontera, R.Bottom), R.Right, R.Bottom};
        s.Lineas = n / 2;
        s.Hueco = hueco + 1;
        s.Posicion = posicion + 1;
        s.Sesion = columnaDia_[static_cast<size_t>(hueco + 1)];
        s.TextoLibre = TextoLibreEn(posicion + 1, entidad);
        s.Segunda = true;
        DibujaMitad(s, out);
    }

    if (f_.DibujarLineas && EsCorte(hueco)) {
        // Hours run across when all entities are shown, so the break is a vertical line at the
        // right edge; for one entity they run down and it goes under the cell.
        if (e_.TodasEntidades())
            Linea(out, {R.Right, R.Top - 1, R.Right + 1, R.Bottom + 1}, colores::Negro);
        else
            Linea(out, {R.Left - 1, R.Bottom, R.Right + 1, R.Bottom + 1}, colores::Negro);
    }

    // With a single entity, its number is not compared: day and slot are enough.
    const bool actual = f_.DiaActual == dia && f_.HuecoActual == hueco &&
                        (!e_.TodasEntidades() || f_.EntidadActual == entidad);
    if (actual) {
        TRect foco = R;
        if (Escuela().MediasHoras)
            foco = f_.MediaActual ? TRect{R.Left, frontera, R.Right, R.Bottom}
                                  : TRect{R.Left, R.Top, R.Right, frontera};
        TOrdenDibujo o;
        o.Tipo = TTipoOrden::Foco;
        o.Rect = {foco.Left + 2, foco.Top + 2, foco.Right - 2, foco.Bottom - 2};
        out.push_back(std::move(o));
    }
}

void TDibujoVista::DibujaMitad(const Mitad& mitad, TListaDibujo& out)
{
    Mitad m = mitad;
    const int s = m.Sesion;
    m.Fondo = FondoSesion(s, m.Posicion, m.Tinta);
    m.Estado = s >= 0 && m.Fondo != colores::Ocupada;
    Relleno(out, m.R, m.Fondo);
    auto linea = [&](int i) {
        return TRect{m.R.Left, m.R.Top + i * f_.AltoLinea, m.R.Right, m.R.Top + (i + 1) * f_.AltoLinea};
    };

    // A half that continues the session above it shows none of its texts.
    bool unida = false;
    // The slot above is always one less, but without half-hours its position is that of the
    // previous hour's first slot: slot 4 compares the session of slot 3 at position 2, or at
    // position 3 with half-hours. With all entities a first half never joins, because the row
    // above belongs to someone else. A free text also prevents joining.
    if (!f_.EnTodasCeldas && s >= 0 && m.TextoLibre < 0) {
        if (m.Segunda)
            unida = ComparaAnillosEntidad(s, columnaDia_[static_cast<size_t>(m.Hueco - 1)], m.Posicion,
                                          m.Posicion - 1, arr_, m.Entidad);
        else if (!e_.TodasEntidades() && m.Hueco >= 2)
            unida = ComparaAnillosEntidad(s, columnaDia_[static_cast<size_t>(m.Hueco - 1)], m.Posicion,
                                          m.Posicion - 2 + Escuela().MediasHoras, arr_, m.Entidad);
    }
    if (m.Segunda && !unida) Linea(out, {m.R.Left, m.R.Top, m.R.Right, m.R.Top + 1}, colores::Plata);
    if (unida) {
        // Paints the grid line above in the cell's own colour, so both cells look like one. It
        // works because the grid lines come earlier in the list.
        if (!m.Segunda) Linea(out, {m.R.Left, m.R.Top - 1, m.R.Right, m.R.Top}, m.Fondo);
        ItemsVacios(m, linea(0), out);
    } else if (s >= 0 || m.TextoLibre < 0) {
        int escritas = 0;
        if (s >= 0) {
            // The lowest index is found first and the second walk starts there, so the lines keep
            // their order whichever member of the ring occupies the slot.
            int primero = s;
            RecorreAnillo(s, [&](int i, TSesion&) { primero = std::min(primero, i); });
            RecorreAnillo(primero, [&](int i, TSesion& miembro) {
                if (escritas >= m.Lineas) return false;
                if (!LineaReal(miembro) || miembro.Posicion != m.Posicion) return true;
                const int res = DibujaSesion(m, linea(escritas), escritas, i, out);
                if (res == 1) ++escritas;
                return res != -2;
            });
        }
        // Preferences still show when no member of the ring gave a line for this entity.
        if (escritas == 0) ItemsVacios(m, linea(0), out);
    } else if (const TTextoLibre* t = ObtenTextoLibre(m.TextoLibre)) {
        const int x = m.R.Left + (m.Segunda ? 10 : 20);
        for (int i = 0; i < 5 && i < m.Lineas; ++i) {
            std::string l = Campo(t->Lineas[i], sizeof t->Lineas[i]);
            const TRect L = linea(i);
            Texto(out, {m.R.Left, L.Top, m.R.Right, std::min(L.Bottom, m.R.Bottom)}, x, L.Top, std::move(l),
                  colores::Negro, FuenteRejilla);
        }
    }

    if (s >= 0)
        for (int j = 1; j < NumEntradasPermutacion; ++j) {
            const int p = EstadoEditor().ListaPermutacion[j].Sesion;
            if (p < 0 || !(p == s || MismoAnillo(s, p))) continue;
            TOrdenDibujo o;
            o.Tipo = TTipoOrden::Texto;
            o.Rect = m.R;
            o.X = m.R.Left + 1;
            o.Y = m.R.Top;
            o.Color = colores::Blanco;
            o.Opaco = true;
            o.Fondo = colores::Negro;
            o.Texto = std::string(1, static_cast<char>('0' + j));
            out.push_back(std::move(o));
            break;
        }
}

void TDibujoVista::ItemsVacios(const Mitad& m, const TRect& linea, TListaDibujo& out)
{
    DibujaSesion(m, linea, 0, -1, out);
}

// Returns 1 when a line was drawn, -1 when the session is not this entity's and the walk may go
// on, and -2 when the half takes no more lines. A negative `sesion` draws just the "Pref" items.
int TDibujoVista::DibujaSesion(const Mitad& m, const TRect& linea, int numLinea, int sesion,
                               TListaDibujo& out)
{
    const bool profes = e_.Entidades == TTipoEntidades::Profes;
    // With groups accumulated, a teacher's half has a single line, so the walk ends at the second.
    if (profes && f_.AcumularGrupos && numLinea > 0) return -2;
    // Worked out at the first need and reused until PreparaFila meets another entity.
    if (!cuadroListo_) {
        CuadroPreferencias(arr_[m.Entidad], TPrefItem::Fusionada, cuadro_.data());
        cuadroListo_ = true;
    }
    TContextoItem ctx;
    ctx.Tipo = e_.Entidades;
    ctx.Entidad = m.Entidad;
    ctx.Dia = m.Dia;
    ctx.Hueco = m.Hueco;
    ctx.Linea = numLinea;
    ctx.AcumularGrupos = f_.AcumularGrupos != 0;
    ctx.CuadroPref = cuadro_.data();

    auto rectItem = [&](int j) {
        const TRectItem& ri = f_.RectItems[j];
        // The 20 pixels leave room for the two connection strips. An item from 5 to 45 in a line
        // from 100 to 160 starts at 125 and is cut at 158 instead of reaching 165.
        TRect r{linea.Left + ri.Left + 20, linea.Top + ri.Top, 0, 0};
        r.Right = std::min(r.Left + (ri.Right - ri.Left), linea.Right - 2);
        r.Bottom = r.Top + (ri.Bottom - ri.Top);
        return r;
    };

    if (sesion < 0) {
        for (int j = 0; j < NumItemsCelda; ++j) {
            if (strcasecmp(f_.Items[j], "Pref") != 0) continue;
            const TRect r = rectItem(j);
            Texto(out, r, r.Left, r.Top, TextoItem(f_.Items[j], -1, ctx), colores::Negro, j);
        }
        return -2;
    }
    const TSesion* s = ObtenSesion(sesion);
    if (!s || EntidadDeTipo(*s, e_.Entidades) != m.Entidad) return -1;

    if (f_.EnColor) {
        auto franja = [&](int ncon, int desde) {
            if (!ConexionValida(ncon) || !Escuela().Conexiones) return;
            Relleno(
                out,
                {linea.Left + desde, linea.Top, std::min(linea.Left + desde + 10, linea.Right), linea.Bottom},
                ColorGuardado(Escuela().Conexiones[ncon].COLORFONDO, colores::Blanco));
        };
        franja(s->NCONFLEX, 0);
        franja(s->NCON, 10);
    }
    uint32_t fondo = colores::Blanco, tinta = colores::Negro;
    // A fixed, marked or current session keeps its state colour even in colour mode, or the state
    // could not be seen.
    if (m.Estado) {
        fondo = m.Fondo;
        tinta = m.Tinta;
    } else if (f_.EnColor && Escuela().NomAsig && IndiceValido(s->IdNomAsig, MaxNomAsig)) {
        fondo = ColorGuardado(Escuela().NomAsig[s->IdNomAsig].COLORFONDO, colores::Blanco);
        tinta = ColorGuardado(Escuela().NomAsig[s->IdNomAsig].COLORFUENT, colores::Negro);
    }
    for (int j = 0; j < NumItemsCelda; ++j) {
        // An item name of one character or none counts as an unused place.
        if (strnlen(f_.Items[j], LongItemCelda) <= 1) continue;
        const TRect r = rectItem(j);
        if (r.Vacio()) continue;
        Relleno(out, r, fondo);
        // The item's index also selects its font.
        Texto(out, r, r.Left, r.Top, TextoItem(f_.Items[j], sesion, ctx), tinta, j);
    }
    return 1;
}

TListaDibujo ListaDibujoVista(const TEstadoVista& estado, const TGeometriaRejilla& g)
{
    TListaDibujo out;
    for (const TRect& l : g.LineasRejilla())
        Relleno(out, l, colores::LineaRejilla);
    if (!estado.Formato) return out;
    TDibujoVista d(estado);
    const int ultC = g.UltimaColumnaVisible(), ultF = g.UltimaFilaVisible();
    auto fila = [&](int r) {
        // Fixed columns are drawn for each row, however far the grid is scrolled sideways.
        for (int c = 0; c < g.ColumnasFijas(); ++c)
            d.DibujaCelda(c, r, g.RectCelda(c, r), out);
        for (int c = g.PrimeraColumna(); c <= ultC; ++c)
            d.DibujaCelda(c, r, g.RectCelda(c, r), out);
    };
    for (int r = 0; r < g.FilasFijas(); ++r)
        fila(r);
    for (int r = g.PrimeraFila(); r <= ultF; ++r)
        fila(r);
    return out;
}

void GeometriaVista(const TEstadoVista& estado, int altoTitulo, int anchoTitulo, TGeometriaRejilla& g)
{
    const TFormatoCelda& f = *estado.Formato;
    // Zero periods are allowed here and leave only the titles, while drawing uses at least 1
    // because it divides by the number. With 5 days and 6 periods, all entities need 31 columns;
    // one entity needs 6 columns and 7 rows.
    const int pv = std::max(0, estado.PeriodosVista);
    if (estado.TodasEntidades())
        g.FijaDimensiones(pv * Escuela().NumDias + 1, estado.NumFilasVista + 1);
    else
        g.FijaDimensiones(Escuela().NumDias + 1, pv + 1);
    g.FijaFijas(1, 1);
    // The extra 20 matches the margin DibujaSesion leaves before the items.
    const int ancho = f.AnchoCelda + 20;
    g.FijaAnchoDefecto(ancho == 0 ? 100 : ancho);
    // Must agree with the line count in DibujaCelda: 3 lines of 12 make 36, or 72 with half-hours.
    g.FijaAltoDefecto(f.AltoLinea * f.NumLineas * (Escuela().MediasHoras + 1));
    g.FijaAltoFila(0, altoTitulo);
    g.FijaAnchoColumna(0, anchoTitulo);
}

} // namespace solucion
