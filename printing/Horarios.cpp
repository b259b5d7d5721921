/*
 * Chooses which timetables print, measures their pages and builds the contents of their cells. The
 * measuring half is plain arithmetic on a cell format and paper sizes: CalculaCortes divides a
 * week into pages of columns, CalculaMedidasHorario places one entity's grid, comment and subject
 * list. TContenidoHorario fills the cells from the global school model: Prepara loads one entity
 * and day into working arrays, and Dia or Columna then writes each half hour through EscribeMitad,
 * as sessions, free text or preference marks. Those arrays are shared state, so the helpers are
 * valid only after Prepara has run for the day wanted.
 */
#include "printing/Horarios.h"

#include "model/Anillos.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/TextoItem.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

using namespace modelo;

namespace impresion {

namespace {

std::string Campo(const char* p, size_t n)
{
    return std::string(p, strnlen(p, n));
}
template <size_t N> std::string Campo(const char (&p)[N])
{
    return Campo(p, N);
}

// Reads the minutes from the text of one half-hour row; a row outside the table counts as 0, so
// sums over rows need no check of their own.
int Minutos(int fila)
{
    if (!IndiceValido(fila, NumTextosHoras)) return 0;
    return std::atoi(MinutosTextoHora(PresentacionActual().TextosHoras[fila]).c_str());
}

// Whether a session is listed under an entity: its own, reassigned or chosen
// teacher, group or room.
bool DeEntidad(const TSesion& s, TTipoEntidades tipo, int e)
{
    switch (tipo) {
    case TTipoEntidades::Profes:
        return s.IdProf == e || s.IdProfElegido == e || s.IdProfR == e;
    case TTipoEntidades::Grupos:
        return s.IdGrupo == e || s.IdGrupoR == e;
    case TTipoEntidades::Aulas:
        return s.IdAula == e || s.IdAulaElegida == e || s.IdAulaR == e;
    default:
        return false;
    }
}

// A session whose line, or whose subject, teacher and group, a listed one has.
bool YaListada(const std::vector<int>& listadas, const TSesion& s)
{
    return std::any_of(listadas.begin(), listadas.end(), [&](int j) {
        const TSesion& o = Escuela().Sesiones[j];
        return o.Linea == s.Linea || (o.IdNomAsig == s.IdNomAsig && ProfDeSesion(o) == ProfDeSesion(s) &&
                                      GrupoDeSesion(o) == GrupoDeSesion(s));
    });
}

const TEntidad* Valida(const TEntidad* arr, int n, int i)
{
    return arr && IndiceValido(i, n) ? &arr[i] : nullptr;
}

} // namespace

// Puts a comma at each end, so "1A,2B" becomes ",1A,2B," and ImprimeRegistro can look for whole
// entries. A blank list stays empty, because "," would count there as a list that matches nothing.
std::string EnmarcaListaAbrev(std::string_view texto)
{
    std::string t = plat::RecortaDerecha(texto, plat::EspaciosYNulos);
    if (t.empty()) return t;
    std::string r;
    r.reserve(t.size() + 2);
    r += ',';
    r += t;
    r += ',';
    return r;
}

// The selections are tried in a fixed order and the first one in force decides alone: current
// timetable, number range, list of abbreviations, department. A record inside the range prints
// even if the list does not name it.
bool ImprimeRegistro(const TOpcionesHorario& o, int contador, std::string_view abrev, std::string_view depart,
                     bool paginaProfes)
{
    if (o.SoloHorarioActual)
        return plat::SinBlancosFinales(abrev, plat::EspaciosYNulos) ==
               plat::SinBlancosFinales(o.AbrevActual, plat::EspaciosYNulos);
    // Both ends must be at least 1 for the range to count; from 2 to 4 then prints counters 2, 3
    // and 4.
    if (o.DesdeHorario >= 1 && o.HastaHorario >= 1)
        return o.DesdeHorario <= contador && contador <= o.HastaHorario;
    // Searching with the commas included keeps "1A" from matching inside ",11A,". The match is
    // exact in case, unlike the department's.
    if (!o.ListaAbrevHorarios.empty()) {
        std::string enmarcada;
        enmarcada += ',';
        enmarcada += plat::SinBlancosFinales(abrev, plat::EspaciosYNulos);
        enmarcada += ',';
        return o.ListaAbrevHorarios.find(enmarcada) != std::string::npos;
    }
    if (paginaProfes && !o.DepartamentoHorario.empty())
        return plat::IgualesSinCaso(plat::SinBlancosFinales(depart, plat::EspaciosYNulos),
                                    plat::SinBlancosFinales(o.DepartamentoHorario, plat::EspaciosYNulos));
    return true;
}

// Trailing blanks and nulls are dropped on both sides before comparing. With duplicate
// abbreviations the lowest index wins; a blank one returns -1 rather than matching an unnamed
// entity.
int EntidadDeAbrev(TTipoEntidades tipo, std::string_view abrev)
{
    const TEntidad* arr = ArrayEntidades(tipo);
    const std::string buscada = plat::RecortaDerecha(abrev, plat::EspaciosYNulos);
    if (!arr || buscada.empty()) return -1;
    const int n = NumEntidades(tipo);
    for (int i = 0; i < n; ++i)
        if (plat::RecortaDerecha(Campo(arr[i].ABREV), plat::EspaciosYNulos) == buscada) return i;
    return -1;
}

// ---- slices ----

int TCortesVista::Dia(int p, int c) const
{
    // Columns run through all pages as one sequence, a day's hours side by side. With 6 rows a day
    // and 10 columns a page, page 1, column 3 is column 13: day 2, hour 1. Without rows the result
    // is NumDias, which NombraDia takes as past the end.
    return NumFilas > 0 ? (p * ColumnasPorPagina + c) / NumFilas : NumDias;
}

int TCortesVista::Hora(int p, int c) const
{
    return NumFilas > 0 ? (p * ColumnasPorPagina + c) % NumFilas : 0;
}

// A day is named at its first hour and again at a page's first column, so a day continued from the
// page before keeps its heading.
bool TCortesVista::NombraDia(int p, int c) const
{
    return Dia(p, c) < NumDias && (c == 0 || Hora(p, c) == 0);
}

// The heading spans what is left of the day or of the page, whichever is less. With 6 rows and 10
// columns a page, page 1, column 9 is hour 1 and spans min(5, 1) = 1.
int TCortesVista::ColumnasDia(int p, int c) const
{
    return std::max(0, std::min(NumFilas - Hora(p, c), ColumnasPorPagina - c));
}

TCortesVista CalculaCortes(double anchoBanda, double anchoNombres, double anchoColumna, int numDias,
                           int numFilas)
{
    TCortesVista r;
    r.NumFilas = std::max(0, numFilas);
    r.NumDias = std::max(0, numDias);
    double cabe = anchoColumna > 0 ? std::floor((anchoBanda - anchoNombres) / anchoColumna) : 1;
    // Written as a negation so that a quotient that is not a number also becomes 1; the page count
    // below divides by this value.
    if (!(cabe >= 1)) cabe = 1;
    r.ColumnasPorPagina = static_cast<int>(std::min<double>(cabe, MaxColumnasCorte));
    const int columnas = r.NumDias * r.NumFilas;
    // Rounds up: 5 days of 6 rows at 8 columns a page make (30 + 7) / 8 = 4 pages.
    r.NumPaginas = (columnas + r.ColumnasPorPagina - 1) / r.ColumnasPorPagina;
    return r;
}

// ---- one entity's grid ----

TMedidasCelda MedidasCelda(const TFormatoCelda& f, bool medias)
{
    TMedidasCelda m;
    // With half hours a row holds two sets of lines: line height 10 and 3 lines give 10 x 3 x 2 +
    // 4 = 64.
    m.AltoFila = f.AltoLinea * f.NumLineas * (medias ? 2 : 1) + 4;
    m.AnchoColumna = f.AnchoCelda + 4;
    // A width of zero or less would upset the divisions that count columns per page.
    if (m.AnchoColumna <= 0) m.AnchoColumna = 100;
    return m;
}

TMedidasHorario CalculaMedidasHorario(const TFormatoCelda& f, bool medias, int dias, int filas,
                                      int filasLista, const TPapelHorario& papel)
{
    TMedidasHorario m;
    m.Dias = dias;
    m.Filas = filas;
    m.Medias = medias;
    m.HoraDesde = f.HoraDesde;
    m.HoraHasta = f.HoraHasta;
    const TMedidasCelda celda = MedidasCelda(f, medias);
    m.AltoFila = celda.AltoFila;
    m.AnchoColumna = celda.AnchoColumna;
    m.AltoLinea = f.AltoLinea;
    m.AltoTexto = papel.AltoTexto;
    m.AnchoHoras = 10 + std::max(10.0, papel.AnchoHoras);
    // Counts how many whole timetables fit side by side, with 20 units between them. Five days of
    // 50 plus 40 for the hours take 310, so a printable width of 700 holds two.
    const int n =
        static_cast<int>(std::floor(papel.AnchoImprimible / (dias * m.AnchoColumna + m.AnchoHoras + 20)));
    m.ColumnasPagina = n > 1 && !f.UnoPorHoja ? n : 1;
    // Below the heading: the grid, then the comment and the subject list
    // when they print.
    m.Rejilla = 1.5 * papel.AltoTexto + 70;
    const double abajo = m.Rejilla + filas * m.AltoFila;
    double alto = abajo + 40;
    m.Comentario = abajo + 20;
    m.Lista = abajo + 20;
    if (f.Comentarios) {
        // The comment takes six text lines, and the list below it must move down by the same
        // amount or the two would overlap.
        alto += 6 * papel.AltoTexto;
        m.Lista += 6 * papel.AltoTexto;
    }
    if (f.ListaProf) alto += filasLista * papel.AltoTexto;
    m.AnchoNecesario = dias * m.AnchoColumna + m.AnchoHoras;
    // The needed height keeps the full, uncut size, while AltoBanda below is limited to the sheet;
    // comparing it with the paper shows whether the timetable fits.
    m.AltoNecesario = alto + AltoCabeceraHorario + MargenBandaHorario;
    // Within a sheet, less the page heading's band and a margin.
    m.AltoBanda =
        std::max(1.0, std::min(alto, papel.AltoImprimible - AltoCabeceraHorario - MargenBandaHorario));
    return m;
}

double TMedidasHorario::XDia(int dia) const
{
    return dia * AnchoColumna + AnchoHoras + 2;
}

double TMedidasHorario::AnchoDia() const
{
    return AnchoColumna - 3;
}

double TMedidasHorario::YDias() const
{
    return 0.2 * AltoTexto + 70;
}

double TMedidasHorario::YHora(int fila) const
{
    return Rejilla + fila * AltoFila + 2;
}

double TMedidasHorario::AnchoNombreHora() const
{
    return AnchoHoras - 4;
}

// Units count halves, 2 x row + half. With half hours and rows 64 high, unit 5 is row 2, second
// half: 128 + 3 + 30 below the top of the grid. Without half hours the second half adds no offset.
double TMedidasHorario::TopeUnidad(int unidad) const
{
    const int r = unidad / 2, k = unidad % 2;
    return Rejilla + r * AltoFila + 3 + (Medias ? k * (AltoFila - 4) / 2 : 0);
}

double TMedidasHorario::AltoUnidad() const
{
    return Medias ? (AltoFila - 2) / 2 : AltoFila - 2;
}

double TMedidasHorario::YLinea(int fila, int linea) const
{
    return Rejilla + fila * AltoFila + 4 + linea * AltoLinea;
}

double TMedidasHorario::XFondoLinea(int dia) const
{
    return XDia(dia) + 3;
}

// Starting 5 units inside the column, this width ends 2 units short of the next one, so the fill
// does not cover the grid line.
double TMedidasHorario::AnchoFondoLinea() const
{
    return AnchoColumna - 7;
}

double TMedidasHorario::XTextoLinea(int dia) const
{
    return XDia(dia) + 5;
}

double TMedidasHorario::AltoFondoLinea() const
{
    return AltoLinea - (Medias ? 2.0 : 1.0);
}

bool TMedidasHorario::CorteVisible(int corte) const
{
    return corte >= HoraDesde && corte <= HoraHasta;
}

// A break lies under its hour, hence the + 1: with the first hour shown at 2, the break after hour
// 3 is two rows below the top of the grid. Call CorteVisible first, since hours outside the range
// give positions off the grid.
double TMedidasHorario::YCorte(int corte) const
{
    return Rejilla + (corte + 1 - HoraDesde) * AltoFila;
}

double TMedidasHorario::XCortes() const
{
    return AnchoHoras + 1;
}

double TMedidasHorario::AnchoCortes() const
{
    return Dias * AnchoColumna - 1;
}

double TMedidasHorario::YLista(int fila) const
{
    return Lista + fila * AltoTexto;
}

// A plain colour uses the low three bytes. Any bit in the top byte, as in -1, means the value is
// no such colour and the default is taken.
uint32_t ColorModelo(int32_t valor, uint32_t defecto)
{
    return (static_cast<uint32_t>(valor) & 0xFF000000u) ? defecto : static_cast<uint32_t>(valor);
}

// ---- cell contents ----

TContenidoHorario::TContenidoHorario(const TFormatoCelda& formato, TTipoEntidades tipo, bool vistaCompleta)
    : f_(formato), tipo_(tipo), completa_(vistaCompleta)
{
    desde_ = std::max(1, f_.HoraDesde);
    const int hasta = std::min(f_.HoraHasta, Escuela().NumHoras);
    // Hours count from 1 and both ends are included: from 3 to 8 in a school day of 6 hours gives
    // 4 rows. The limit of 20 matches the 40 half-hour cells kept per day, and a reversed range
    // gives no rows.
    numFilas_ = std::clamp(hasta - desde_ + 1, 0, 20);
    lineas1_ = std::clamp(f_.NumLineas, 0, 10);
    // The second half's lines follow the first half's in the same vector, so lineas1_ is also the
    // index where the second half begins.
    lineas2_ = Escuela().MediasHoras ? lineas1_ : 0;
    // The free texts of the kind by cell of the week, in record order, so a
    // cell's lookup does not walk every record.
    textos_.resize(MaxCeldasSemana);
    if (!Escuela().TextosLibres) return;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TTextoLibre& t = Escuela().TextosLibres[i];
        if (!IndiceValido(t.Posicion, MaxCeldasSemana)) continue;
        const int id = tipo_ == TTipoEntidades::Profes   ? t.IdProf
                       : tipo_ == TTipoEntidades::Grupos ? t.IdGrupo
                       : tipo_ == TTipoEntidades::Aulas  ? t.IdAula
                                                         : VACIO;
        // Each pair holds the entity and the record index; Prepara later matches on the first and
        // stores the second.
        if (id != VACIO) textos_[static_cast<size_t>(t.Posicion)].emplace_back(id, i);
    }
}

// Loads the day's sessions and free texts by half-hour cell, with -1 for none. An entity out of
// range leaves the day empty instead of failing.
void TContenidoHorario::Prepara(int entidad, int dia)
{
    const TEntidad* arr = ArrayEntidades(tipo_);
    const TEntidad* e = Valida(arr, NumEntidades(tipo_), entidad);
    // The preferences cover the whole week, so they are rebuilt when the entity changes and kept
    // from day to day. The '.' fill also clears the marks of the previous entity when the new one
    // is not valid.
    if (entidad != entidad_) {
        cuadro_.assign(MaxCeldasSemana, '.');
        if (e) CuadroPreferencias(*e, TPrefItem::Fusionada, cuadro_.data());
    }
    entidad_ = entidad;
    dia_ = dia;
    ocupacion_.fill(-1);
    libres_.fill(-1);
    const int celdas = std::min(CeldasDia(Escuela()), 40);
    for (int k = 0; k < celdas; ++k) {
        const int p = dia * CeldasDia(Escuela()) + k;
        if (!IndiceValido(p, MaxCeldasSemana)) continue;
        if (e && e->Ocupacion) ocupacion_[static_cast<size_t>(k)] = e->Ocupacion[p];
        // The pairs are in record order, so when two free texts share a cell and an entity, the
        // first record prints.
        for (const auto& [id, i] : textos_[static_cast<size_t>(p)])
            if (id == entidad) {
                libres_[static_cast<size_t>(k)] = i;
                break;
            }
    }
}

// Whether the half at `celda` of the day continues the session of the half
// at `anterior`: the same session for this entity, and no free text on either.
bool TContenidoHorario::UneConAnterior(int celda, int anterior) const
{
    if (anterior < 0 || celda >= 40) return false;
    const int a = ocupacion_[static_cast<size_t>(celda)], b = ocupacion_[static_cast<size_t>(anterior)];
    if (a < 0 || b < 0) return false;
    if (libres_[static_cast<size_t>(celda)] >= 0 || libres_[static_cast<size_t>(anterior)] >= 0) return false;
    // The ring comparison works on positions in the week, while the arrays above are indexed
    // within the day.
    const int base = dia_ * CeldasDia(Escuela());
    return ComparaAnillosEntidad(a, b, base + celda, base + anterior, ArrayEntidades(tipo_), entidad_) != 0;
}

// Resets the fill and ink of a line to black on white but leaves its texts alone, so it must come
// before the caller's own colours.
TLineaHorario& TContenidoHorario::LineaEnBlanco(TCeldaHorario& c, int linea)
{
    TLineaHorario& l = c.Lineas[static_cast<size_t>(linea)];
    l.Fondo = true;
    l.ColorFondo = 0x00FFFFFF;
    l.EstiloFondo = 0;
    l.Tinta = 0;
    return l;
}

TContextoItem TContenidoHorario::ContextoDe(int celda) const
{
    TContextoItem ctx;
    ctx.Tipo = tipo_;
    ctx.Entidad = entidad_;
    ctx.Dia = dia_;
    ctx.Hueco = celda;
    return ctx;
}

void TContenidoHorario::Marcas(int celda, int linea, TCeldaHorario& c)
{
    TLineaHorario& l = LineaEnBlanco(c, linea);
    // Marks go on the first line of a half: 0 for the first, lineas1_ for the second. Other lines
    // get just the white fill.
    if (linea != 0 && linea != lineas1_) return;
    TContextoItem ctx = ContextoDe(celda);
    ctx.CuadroPref = cuadro_.data();
    for (int q = 0; q < NumItemsCelda; ++q)
        if (strncasecmp(f_.Items[q], "Pref", LongItemCelda) == 0)
            l.Items[static_cast<size_t>(q)] = TextoItem(f_.Items[q], -1, ctx);
}

// Writes session `sesion` into line `linea` of a cell (`base` the half's
// first line): 1 a line was written, -1 the session is not the entity's,
// -2 no further line may be written in this half.
int TContenidoHorario::Escribe(int sesion, int celda, int linea, int base, TCeldaHorario& c, int minutos)
{
    const bool profes = tipo_ == TTipoEntidades::Profes;
    // When a teacher's groups are accumulated, one line stands for them all, so the walk over the
    // ring ends after it.
    if (profes && f_.AcumularGrupos && linea > base) return -2;
    const TSesion* s = ObtenSesion(sesion);
    // A ring can join sessions of other entities; refusing them before the line is touched lets
    // the next session use it.
    if (!s || EntidadDeTipo(*s, tipo_) != entidad_) return -1;
    TLineaHorario& l = LineaEnBlanco(c, linea);
    // Without colour, or in a draft, the line keeps the white fill and black ink set just above.
    if (f_.EnColor && !f_.Borrador && Escuela().NomAsig && IndiceValido(s->IdNomAsig, Escuela().NumNomAsig)) {
        const TNombreAsig& n = Escuela().NomAsig[s->IdNomAsig];
        l.ColorFondo = ColorModelo(n.COLORFONDO, 0x00FFFFFF);
        l.EstiloFondo = std::clamp(n.ESTILOFOND, 0, 7);
        l.Tinta = ColorModelo(n.COLORFUENT, 0);
    }
    TContextoItem ctx = ContextoDe(celda);
    // Counted from the half's first line, so the second half also starts at 0 and shows the items
    // reserved for a first line.
    ctx.Linea = linea - base;
    ctx.AcumularGrupos = f_.AcumularGrupos != 0;
    ctx.CuadroPref = cuadro_.data();
    for (int q = 0; q < NumItemsCelda; ++q) {
        if (strnlen(f_.Items[q], LongItemCelda) < 2) continue;
        std::string& t = l.Items[static_cast<size_t>(q)];
        // Negative minutes, as Dia passes, leave the duration to TextoItem. Otherwise 55 prints as
        // "[55m]", on the half's first line alone.
        if (minutos >= 0 && strncasecmp(f_.Items[q], "Dura", LongItemCelda) == 0) {
            if (ctx.Linea != 0) continue;
            char b[32];
            std::snprintf(b, sizeof b, "[%dm]", minutos);
            t = b;
        } else {
            t = TextoItem(f_.Items[q], sesion, ctx);
        }
    }
    return 1;
}

// A session takes precedence over a free text in the same half; with neither, the half shows
// preference marks. `base` and `lineas` confine the writing to this half's share of the cell's
// lines.
void TContenidoHorario::EscribeMitad(int celda, int base, int lineas, TCeldaHorario& c, int minutos)
{
    const int s = ocupacion_[static_cast<size_t>(celda)];
    const int libre = libres_[static_cast<size_t>(celda)];
    if (s >= 0 || libre < 0) {
        int usadas = 0;
        if (s >= 0) {
            const int posicion = dia_ * CeldasDia(Escuela()) + celda;
            // Returning false ends the walk: when the half's lines are used up or when Escribe
            // reports -2. A refused session does not advance `usadas`, so no blank line is left
            // between those printed.
            RecorreAnillo(s, [&](int i, TSesion& m) {
                if (usadas >= lineas) return false;
                // The ring may also hold sessions placed at other times, which do not belong in
                // this cell.
                if (!LineaReal(m) || m.Posicion != posicion) return true;
                const int r = Escribe(i, celda, base + usadas, base, c, minutos);
                if (r == 1) ++usadas;
                return r != -2;
            });
        }
        // Reached for an empty half, and also when no session of the ring was accepted. A half
        // without lines must be skipped, because `base` could then lie past the end of the vector.
        if (usadas == 0 && lineas > 0) Marcas(celda, base, c);
        return;
    }
    const TTextoLibre* t = ObtenTextoLibre(libre);
    if (!t) return;
    for (int i = 0; i < lineas && i < 5; ++i) {
        TLineaHorario& l = c.Lineas[static_cast<size_t>(base + i)];
        l.Libre = Campo(t->Lineas[i]);
        if (i == 0 && completa_) {
            l.Fondo = true;
            l.ColorFondo = 0x00FFFFFF;
            l.EstiloFondo = 0;
        }
    }
}

// Builds a day's rows from top to bottom. A unit that continues the one above writes nothing and
// lengthens the block that began earlier, so a session over units 2 to 4 is written at unit 2 with
// FinBloque 4.
std::vector<TCeldaHorario> TContenidoHorario::Dia(int entidad, int dia)
{
    Prepara(entidad, dia);
    std::vector<TCeldaHorario> filas(static_cast<size_t>(numFilas_));
    // Without half hours the even cells alone are used, so the previous hour is two cells back.
    const int paso = Escuela().MediasHoras ? 1 : 2;
    // Units are 2 x row + half; the block each one's frame belongs to.
    int inicioBloque = -1;
    for (int r = 0; r < numFilas_; ++r) {
        TCeldaHorario& c = filas[static_cast<size_t>(r)];
        c.Lineas.resize(static_cast<size_t>(lineas1_ + lineas2_));
        // The first cell of the hour, two cells to an hour: starting at hour 3, row 0 is cell 4.
        const int s = 2 * (desde_ - 1 + r);
        for (int k = 0; k < (Escuela().MediasHoras ? 2 : 1); ++k) {
            const int celda = s + k;
            const int unidad = 2 * r + k;
            // The first unit shown always starts a block, so a session
            // running into it from an hour not shown still prints.
            const bool une = !f_.EnTodasCeldas && unidad > 0 && UneConAnterior(celda, celda - paso);
            TMitadHorario& m = c.Mitades[static_cast<size_t>(k)];
            m.FinBloque = unidad;
            if (une && inicioBloque >= 0) {
                TCeldaHorario& inicio = filas[static_cast<size_t>(inicioBloque / 2)];
                // The block may have begun in an earlier row, so its start is found again from the
                // unit: 5 is row 2, second half.
                inicio.Mitades[static_cast<size_t>(inicioBloque % 2)].FinBloque = unidad;
                continue;
            }
            m.Marco = true;
            m.Escrita = true;
            inicioBloque = unidad;
            if (celda < 40) EscribeMitad(celda, k == 0 ? 0 : lineas1_, k == 0 ? lineas1_ : lineas2_, c, -1);
        }
    }
    return filas;
}

// Builds a single hour for the sliced view. Blocks are not joined across hours here; at most the
// two halves of the hour are merged.
TCeldaHorario TContenidoHorario::Columna(int entidad, int dia, int fila)
{
    // Successive hours of the same entity and day reuse the loaded arrays. Changes made to the
    // model in between are not seen.
    if (entidad != entidad_ || dia != dia_) Prepara(entidad, dia);
    TCeldaHorario c;
    c.Lineas.resize(static_cast<size_t>(lineas1_ + lineas2_));
    const int s = 2 * (desde_ - 1 + fila);
    // Both halves must lie within the 40 cells of a day. Otherwise the cell returns with its lines
    // in place but no frame or text.
    if (s < 0 || s + 1 >= 40 || s >= CeldasDia(Escuela())) return c;
    c.Mitades[0] = {true, true, 2 * fila};
    // The second half prints on its own only when another ring or a free
    // text lies there.
    bool segunda = false;
    if (Escuela().MediasHoras) {
        const int base = dia_ * CeldasDia(Escuela());
        const int a = ocupacion_[static_cast<size_t>(s)], b = ocupacion_[static_cast<size_t>(s + 1)];
        segunda = libres_[static_cast<size_t>(s + 1)] >= 0 || !ComparaAnillos(b, a, base + s + 1, base + s);
    }
    // When the halves print as one, their minutes are added, 30 and 25 giving 55; when they print
    // apart, each shows its own.
    const int minutos = Minutos(s) + (Escuela().MediasHoras && !segunda ? Minutos(s + 1) : 0);
    EscribeMitad(s, 0, lineas1_, c, minutos);
    if (segunda) {
        c.Mitades[1] = {true, true, 2 * fila + 1};
        EscribeMitad(s + 1, lineas1_, lineas2_, c, Minutos(s + 1));
    } else {
        c.Mitades[0].FinBloque = 2 * fila + (Escuela().MediasHoras ? 1 : 0);
    }
    return c;
}

// Lists the entity's subjects in session order, each combination once, up to `max` rows.
// `listadas` keeps session indexes rather than texts, because YaListada compares lines and
// entities. The count of FilasListaReservadas follows the same rule, so the two must change
// together.
std::vector<TFilaListaAsig> TContenidoHorario::ListaAsignaturas(int entidad, int max) const
{
    std::vector<TFilaListaAsig> filas;
    if (!Escuela().Sesiones) return filas;
    std::vector<int> listadas;
    const int ultima = std::min(Escuela().UltimaSesion, MaxSesiones - 1);
    for (int i = 0; i <= ultima && static_cast<int>(filas.size()) < max; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        if (!LineaReal(s) || !DeEntidad(s, tipo_, entidad)) continue;
        if (YaListada(listadas, s)) continue;
        listadas.push_back(i);
        TFilaListaAsig f;
        const TNombreAsig* n = Escuela().NomAsig && IndiceValido(s.IdNomAsig, Escuela().NumNomAsig)
                                   ? &Escuela().NomAsig[s.IdNomAsig]
                                   : nullptr;
        if (n) {
            f.Asig = Campo(n->ABREV);
            f.Nombre = Campo(n->NOMBRE);
        }
        // The entity's own kind is left blank, since it would repeat on every row: groups get no
        // group, teachers no teacher.
        if (tipo_ != TTipoEntidades::Grupos)
            if (const TEntidad* g = Valida(Escuela().Grupos, Escuela().NumGrupos, GrupoDeSesion(s)))
                f.Grupo = Campo(g->ABREV);
        if (tipo_ != TTipoEntidades::Profes)
            if (const TEntidad* p = Valida(Escuela().Profes, Escuela().NumProfes, ProfDeSesion(s)))
                f.Profesor = Campo(p->Nombre);
        filas.push_back(std::move(f));
    }
    return filas;
}

// Returns the longest list of any entity plus two rows, capped at MaxFilasListaAsig: a longest
// list of 7 reserves 9. With no entities or sessions it is 2.
int TContenidoHorario::FilasListaReservadas() const
{
    // One walk over the sessions counts every entity's rows by the rule the
    // list itself follows.
    const int n = NumEntidades(tipo_);
    if (n <= 0 || !Escuela().Sesiones) return 2;
    std::vector<std::vector<int>> listadas(static_cast<size_t>(n));
    const int ultima = std::min(Escuela().UltimaSesion, MaxSesiones - 1);
    size_t mayor = 0;
    for (int i = 0; i <= ultima; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        if (!LineaReal(s)) continue;
        int ids[3] = {VACIO, VACIO, VACIO};
        if (tipo_ == TTipoEntidades::Profes) {
            ids[0] = s.IdProf, ids[1] = s.IdProfElegido, ids[2] = s.IdProfR;
        } else if (tipo_ == TTipoEntidades::Grupos) {
            ids[0] = s.IdGrupo, ids[1] = s.IdGrupoR;
        } else {
            ids[0] = s.IdAula, ids[1] = s.IdAulaElegida, ids[2] = s.IdAulaR;
        }
        for (int k = 0; k < 3; ++k) {
            const int e = ids[k];
            // A session can name one entity as its own, chosen and reassigned; repeated ids are
            // passed over so it is handled once for each.
            if (!IndiceValido(e, n) || (k > 0 && e == ids[0]) || (k > 1 && e == ids[1])) continue;
            std::vector<int>& l = listadas[static_cast<size_t>(e)];
            // A full list cannot raise the result further, so its costly duplicate search is
            // skipped.
            if (l.size() >= MaxFilasListaAsig) continue;
            if (!YaListada(l, s)) l.push_back(i);
            mayor = std::max(mayor, l.size());
        }
    }
    return std::min(static_cast<int>(mayor) + 2, MaxFilasListaAsig);
}

// LeeComentario must run first, as the text is then copied from the model's shared comment buffer.
// A missing or blank comment gives one space, so the result is never empty.
std::string TContenidoHorario::Comentario(int entidad) const
{
    TEntidad* arr = ArrayEntidades(tipo_);
    if (!arr || !Escuela().ComentarioEntidad || !IndiceValido(entidad, NumEntidades(tipo_))) return " ";
    LeeComentario(arr, entidad);
    std::string t =
        plat::RecortaDerecha(Campo(Escuela().ComentarioEntidad, LongComentarioEntidad), plat::EspaciosYNulos);
    return t.empty() ? std::string(" ") : t;
}

} // namespace impresion
