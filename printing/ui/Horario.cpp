/*
 * Prints timetables in two shapes: one per entity, and a whole view with entities down the side
 * and the week's hours across, cut into page slices. ImprimeHorarios drives both: it shows the
 * selection dialog, builds the report, calls PreparaInforme and hands the result to the runner.
 * PreparaInforme creates a fixed set of band elements and remembers their indices; while the
 * report runs, the before-print callbacks refill those same elements for the record at hand. It
 * must therefore run before printing, and whatever clears a band's elements must rebuild the
 * indices with them. ContadorHorarios counts records for the position range of the selection.
 */
#include "printing/ui/Horario.h"

#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"
#include "model/TextoItem.h"
#include "platform/EjecutaOrden.h"
#include "platform/Win1252.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/ui/FormSelecImprimir.h"
#include "printing/ui/MarcoListado.h"
#include "printing/ui/VentanasImpresion.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace {

constexpr const char* ProductoImpreso = "Velmora V8";

// Model texts are fixed-size arrays that may be full with no terminating null, so the length is
// bounded by the field size.
std::string Campo(const char* p, size_t n)
{
    return std::string(p, strnlen(p, n));
}

// Model colours are 0x00BBGGRR, the report's 0xRRGGBB.
uint32_t Rgb(uint32_t bgr)
{
    // Swaps the outer bytes and keeps green: 0x00112233 becomes 0x332211.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

inf::Relleno Estilo(int estilo)
{
    // Clamped so that a stored style outside 0 to 7 still casts to a value in that range.
    return static_cast<inf::Relleno>(std::clamp(estilo, 0, 7));
}

// The kind of entity a solution view (1..6) shows.
TTipoEntidades TipoDeVista(int vista)
{
    // Slot 0 is a filler so that the view number is the index; views 4 to 6 repeat the kinds of 1
    // to 3.
    static const TTipoEntidades tipos[7] = {
        TTipoEntidades::Ninguna, TTipoEntidades::Profes, TTipoEntidades::Grupos, TTipoEntidades::Aulas,
        TTipoEntidades::Profes,  TTipoEntidades::Grupos, TTipoEntidades::Aulas};
    return vista >= 1 && vista <= 6 ? tipos[vista] : TTipoEntidades::Ninguna;
}

// "HORARIO" + separator + "PROFESOR" / "GRUPO" / "AULA".
std::string TituloHorario(TTipoEntidades tipo, const char* separador)
{
    // A kind other than teachers or groups takes the classroom word.
    const int palabra = tipo == TTipoEntidades::Profes   ? TextoProfesor
                        : tipo == TTipoEntidades::Grupos ? TextoGrupo
                                                         : TextoAula;
    std::string t = Campo(PresentacionActual().TextosImpresion[TextoHorario], LongTextoImpresion);
    t += separador;
    t += Campo(PresentacionActual().TextosImpresion[palabra], LongTextoImpresion);
    return t;
}

// The grid's titles start one blank in.
std::string TrasBlanco(const std::string& t)
{
    std::string r(1, ' ');
    r += t;
    return r;
}

std::string TextoFila(int fila)
{
    // The table holds two entries per hour, so callers pass twice the zero-based hour. An index
    // out of range gives an empty text.
    if (!IndiceValido(fila, NumTextosHoras)) return {};
    return Campo(PresentacionActual().TextosHoras[fila].Texto,
                 sizeof PresentacionActual().TextosHoras[0].Texto);
}

std::string NombreDia(int dia)
{
    return IndiceValido(dia, 7) ? Campo(IdiomaActual().NombresDias[dia], LongNombreDia) : std::string();
}

using inf::Arial;

// The report font: the layout's text font, black unless printing in colour.
inf::FuenteInforme FuenteDelInforme(const TFormatoCelda& f)
{
    inf::FuenteInforme r = FuenteDeInterfaz(f.FuenteTextos);
    // A draft goes black even when the colour flag is set.
    if (!f.EnColor || f.Borrador) r.color = inf::Negro;
    return r;
}

// A label of the grid: left-aligned, not sized by its text, empty.
size_t Etiqueta(inf::Banda& b, double x, double y, double ancho, double alto, const inf::FuenteInforme& f,
                bool opaca = false, uint32_t fondo = inf::Blanco)
{
    // Starts hidden, to be switched on when a text is put in it. The result is an index and not a
    // pointer, because the band's element list goes on growing while the layout is built.
    inf::Elemento e;
    e.x = x;
    e.y = y;
    e.ancho = std::max(1.0, ancho);
    e.alto = std::max(1.0, alto);
    e.fuente = f;
    e.transparente = !opaca;
    e.fondo = fondo;
    e.imprime = false;
    return b.Anade(std::move(e));
}

size_t Forma(inf::Banda& b, double x, double y, double ancho, double alto, inf::Pluma pluma,
             inf::Relleno relleno)
{
    // Hidden at first like the labels; the callbacks decide per record whether it prints.
    const size_t i = b.AnadeRectangulo(x, y, std::max(1.0, ancho), std::max(1.0, alto), pluma, relleno);
    b.elementos[i].imprime = false;
    return i;
}

// The elements of one text line: background first, then the item labels
// (from `xItems`, `yItems`, each `recorteItem` narrower than its rectangle),
// then the line-wide label.
TElementosLinea CreaLinea(inf::Banda& b, const TFormatoCelda& f, double xItems, double yItems,
                          const inf::Rect& fondo, const inf::Rect& libre, double recorteItem,
                          const inf::FuenteInforme& fuente)
{
    // Elements are added back to front, and the indices returned are what VaciaLinea and PonLinea
    // use later.
    TElementosLinea l;
    l.fondo = Forma(b, fondo.x, fondo.y, fondo.ancho, fondo.alto, inf::Pluma::Ninguna, inf::Relleno::Solido);
    for (int q = 0; q < NumItemsCelda; ++q) {
        l.items[static_cast<size_t>(q)] = -1;
        // An item whose layout string has fewer than two characters gets no label; its index stays
        // -1, and the functions below skip it.
        if (strnlen(f.Items[q], LongItemCelda) < 2) continue;
        const TRectItem& r = f.RectItems[q];
        l.items[static_cast<size_t>(q)] =
            static_cast<long>(Etiqueta(b, xItems + r.Left, yItems + r.Top, r.Right - r.Left - recorteItem,
                                       r.Bottom - r.Top, FuenteDeInterfaz(f.FuentesItems[q])));
    }
    // The line-wide label stays black even in colour prints; PonLinea applies the cell's ink to
    // the item labels alone.
    inf::FuenteInforme negra = fuente;
    negra.color = inf::Negro;
    l.libre = Etiqueta(b, libre.x, libre.y, libre.ancho, libre.alto, negra);
    return l;
}

// Returns a line to its blank state. The elements are shared by successive records, so without
// this a shorter cell would show text left by the previous one.
void VaciaLinea(inf::Banda& b, const TElementosLinea& l)
{
    inf::Elemento& f = b.elementos[l.fondo];
    f.imprime = false;
    f.colorRelleno = inf::Blanco;
    f.relleno = inf::Relleno::Solido;
    for (long q : l.items)
        if (q >= 0) {
            b.elementos[static_cast<size_t>(q)].texto.clear();
            b.elementos[static_cast<size_t>(q)].imprime = false;
        }
    b.elementos[l.libre].texto.clear();
    b.elementos[l.libre].imprime = false;
}

// Copies one computed line into its elements. Empty texts keep their labels hidden, and the
// background shows just when the line asks for one.
void PonLinea(inf::Banda& b, const TElementosLinea& l, const TLineaHorario& c)
{
    inf::Elemento& f = b.elementos[l.fondo];
    f.imprime = c.Fondo;
    f.colorRelleno = Rgb(c.ColorFondo);
    f.relleno = Estilo(c.EstiloFondo);
    for (int q = 0; q < NumItemsCelda; ++q) {
        const long i = l.items[static_cast<size_t>(q)];
        // The layout made no label for this item, so its text is dropped.
        if (i < 0) continue;
        inf::Elemento& e = b.elementos[static_cast<size_t>(i)];
        e.texto = c.Items[static_cast<size_t>(q)];
        e.imprime = !e.texto.empty();
        e.fuente.color = Rgb(c.Tinta);
    }
    inf::Elemento& libre = b.elementos[l.libre];
    libre.texto = c.Libre;
    libre.imprime = !libre.texto.empty();
}

struct CursorEspera
{
    // Tied to a scope, so the cursor comes back on an early return or an exception as well.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

std::string Texto(const inf::FuenteDatos* f, const char* campo)
{
    // A null source gives an empty text; whether the field is numeric is of no interest here.
    std::string t;
    bool numero = false;
    if (f) f->Valor(campo, t, numero);
    return t;
}

} // namespace

// Builds report rows straight from the model, in model order. The seven values of a row follow the
// column names given at the end, so both lists must change together.
std::unique_ptr<inf::FuenteDatos> RegistrosDelModelo(TTipoEntidades tipo)
{
    std::vector<std::vector<std::string>> filas;
    const TEntidad* arr = ArrayEntidades(tipo);
    // A kind without an array gives a source with column names and no rows.
    for (int i = 0; arr && i < NumEntidades(tipo); ++i) {
        const TEntidad& e = arr[i];
        std::vector<std::string> f{plat::RecortaDerecha(Campo(e.ABREV, sizeof e.ABREV), plat::EspaciosYNulos),
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   ""};
        // Groups fill the four fields of their key and leave name and department empty; the other
        // kinds fill the name, and teachers the department too. Unused columns stay as empty
        // strings so that each row has its seven values.
        if (tipo == TTipoEntidades::Grupos) {
            f[3] = plat::RecortaDerecha(Campo(e.TURNO(), 2), plat::EspaciosYNulos);
            f[4] = plat::RecortaDerecha(Campo(e.NIVEL(), 6), plat::EspaciosYNulos);
            f[5] = plat::RecortaDerecha(Campo(e.CURSO(), 4), plat::EspaciosYNulos);
            f[6] = plat::RecortaDerecha(Campo(e.GRUPO(), 2), plat::EspaciosYNulos);
        } else {
            f[1] = plat::RecortaDerecha(Campo(e.Nombre, sizeof e.Nombre), plat::EspaciosYNulos);
            if (tipo == TTipoEntidades::Profes)
                f[2] = plat::RecortaDerecha(Campo(e.Texto2, sizeof e.Texto2), plat::EspaciosYNulos);
        }
        filas.push_back(std::move(f));
    }
    return std::make_unique<inf::FuenteFilas>(
        std::vector<std::string>{"ABREV", "NOMBRE", "DEPART", "TURNO", "NIVEL", "CURSO", "GRUPO"},
        std::move(filas));
}

// ---- one timetable per entity ----

TFormHorario::TFormHorario(int vista, const TOpcionesHorario& opciones, std::string nombreCentro,
                           std::unique_ptr<inf::FuenteDatos> registros)
    : vista_(vista), tipo_(TipoDeVista(vista)), op_(opciones), centro_(std::move(nombreCentro))
{
    // What does not depend on the cell layout is set here; the contents of the detail band wait
    // for PreparaInforme.
    QR.titulo = "Horario";
    QR.fuente = Arial(10);
    QR.imprimeSiVacio = false;
    QR.pagina.orientacion =
        op_.OrientacionHorario == 1 ? inf::Orientacion::Horizontal : inf::Orientacion::Vertical;
    QR.pagina.papel = op_.PapelHorario == 1 ? inf::Papel::A3 : inf::Papel::A4;
    // The report takes ownership; registros_ is a plain pointer kept for reading the current
    // record in the detail callback, valid as long as QR lives.
    registros_ = QR.Posee(std::move(registros));
    QR.datos = registros_;
    // The position range is compared with this counter, so a new run has to start again from 0.
    QR.antesDeImprimir = [this](inf::Informe&) { ContadorHorarios = 0; };

    inf::Banda& cabecera = QR.AnadeBanda(inf::TipoBanda::CabeceraPagina, AltoCabeceraHorario);
    const size_t velmora = cabecera.AnadeEtiqueta(ProductoImpreso, 2, 1);
    cabecera.elementos[velmora].fuente = Arial(8);
    cabecera.elementos[velmora].ajustaAlTexto = true;
    const size_t pagina = cabecera.AnadeSistema(inf::DatoSistema::NumeroPagina, "P.: ", 248, 1);
    cabecera.elementos[pagina].fuente = Arial(8);

    detalle_ = &QR.AnadeBanda(inf::TipoBanda::Detalle, 100);
    detalle_->antesDeImprimir = [this](inf::Banda& b) { return DetailBandBeforePrint(b); };
    QR.AnadeBanda(inf::TipoBanda::Resumen, 0);
}

// Measures the page and builds the detail band for one timetable. It keeps a pointer to the
// layout, which must stay alive until the report has run, and it writes the clamped hours into
// that layout.
void TFormHorario::PreparaInforme(TFormatoCelda& f)
{
    formato_ = &f;
    // The layout keeps the hours clamped to the day.
    f.HoraHasta = std::min(f.HoraHasta, Escuela().NumHoras);
    f.HoraDesde = std::max(f.HoraDesde, 1);
    // Created after the clamp so that its row count comes from valid hours; that count then sizes
    // the element lists and the loops that fill them.
    contenido_ = std::make_unique<TContenidoHorario>(f, tipo_, false);
    numFilas_ = contenido_->NumFilas();
    lineas_ = contenido_->LineasPrimeraMitad() + contenido_->LineasSegundaMitad();
    const int dias = std::clamp(Escuela().NumDias, 0, 7);

    const inf::FuenteInforme fuente = FuenteDelInforme(f);
    QR.fuente = fuente;
    TPapelHorario papel;
    papel.AltoTexto = inf::AltoTexto(fuente) + 2;
    // The hour column is as wide as the widest hour name of the day, including hours outside the
    // printed range. Entry 2 * h is the whole hour: hour 3 reads entry 6.
    for (int h = 0; h < Escuela().NumHoras; ++h)
        papel.AnchoHoras = std::max(papel.AnchoHoras, inf::AnchoTexto(fuente, TextoFila(2 * h)));
    // Counting the list's rows walks every session: only when it prints.
    const int filasLista = f.ListaProf ? contenido_->FilasListaReservadas() : 0;
    const bool medias = Escuela().MediasHoras != 0;
    // Measured on the sheet first; a timetable larger than the sheet's
    // printable area is laid out on a page that holds it whole, drawn shrunk.
    QR.pagina.anchoNecesario = QR.pagina.altoNecesario = 0;
    papel.AnchoImprimible = QR.pagina.AnchoImprimible();
    papel.AltoImprimible = QR.pagina.AltoImprimible();
    medidas_ = CalculaMedidasHorario(f, medias, dias, numFilas_, filasLista, papel);
    QR.pagina.anchoNecesario = medidas_.AnchoNecesario;
    QR.pagina.altoNecesario = medidas_.AltoNecesario;
    // The page now reports a larger area that will be drawn shrunk, so the measures are taken
    // again to use that area and not the sheet's.
    if (QR.pagina.Escala() < 1) {
        papel.AnchoImprimible = QR.pagina.AnchoImprimible();
        papel.AltoImprimible = QR.pagina.AltoImprimible();
        medidas_ = CalculaMedidasHorario(f, medias, dias, numFilas_, filasLista, papel);
    }
    const TMedidasHorario& m = medidas_;
    const double anchoLetra = inf::AnchoTexto(fuente, "O");
    QR.pagina.columnas = m.ColumnasPagina;
    inf::Banda& b = *detalle_;
    b.nuevaPagina = f.UnoPorHoja != 0;
    // memo_, lista_, marcos_ and lineasEl_ are positions in this list, so they are renewed below
    // along with it.
    b.elementos.clear();
    b.fuente = fuente;

    // Heading.
    size_t i = b.AnadeEtiqueta(TituloHorario(tipo_, " - "), 0, 0);
    b.elementos[i].fuente = Arial(12, true);
    b.elementos[i].ajustaAlTexto = true;
    i = b.AnadeEtiqueta(centro_, 0, 21);
    b.elementos[i].fuente = Arial(10, true);
    b.elementos[i].ajustaAlTexto = true;
    i = b.AnadeSistema(inf::DatoSistema::NumeroDetalle, "N\xBA ", 1, 46);
    b.elementos[i].fuente = fuente;
    // Adds one field of the record's heading line, either a plain data field or an expression the
    // report evaluates.
    auto campo = [&](const char* nombre, double x, bool expresion) {
        inf::Elemento e;
        e.tipo = expresion ? inf::TipoElemento::Expresion : inf::TipoElemento::TextoDato;
        e.texto = nombre;
        e.x = x;
        e.y = 46;
        e.fuente = fuente;
        e.ajustaAlTexto = true;
        b.Anade(std::move(e));
    };
    campo("ABREV", 53, false);
    if (tipo_ != TTipoEntidades::Grupos) campo("NOMBRE", 101, false);
    // Groups have no name in the records, so their four key fields are joined in its place.
    if (tipo_ == TTipoEntidades::Grupos) campo("TURNO+ ' - '+NIVEL+' - '+CURSO+' - '+GRUPO", 165, true);

    inf::Elemento memo;
    memo.tipo = inf::TipoElemento::Memo;
    memo.x = 0;
    memo.y = m.Comentario;
    memo.ancho = QR.pagina.AnchoColumna();
    // Room for six text lines.
    memo.alto = 6 * m.AltoTexto;
    memo.fuente = fuente;
    memo.imprime = f.Comentarios != 0;
    memo_ = b.Anade(std::move(memo));
    // Emptied even when the list is off, so that no indices from an earlier layout remain.
    lista_.clear();
    if (f.ListaProf)
        for (int r = 0; r < std::min(filasLista, MaxFilasListaAsig); ++r) {
            // One list row has four labels; their positions and widths are in units of the letter
            // O, so the columns follow the font size.
            std::array<size_t, 4> fila{};
            for (int c = 0; c < 4; ++c)
                fila[static_cast<size_t>(c)] =
                    Etiqueta(b, ColumnasListaAsig[c][0] * anchoLetra, m.YLista(r),
                             ColumnasListaAsig[c][1] * anchoLetra, m.AltoTexto, fuente);
            lista_.push_back(fila);
        }
    b.alto = m.AltoBanda;

    // The grid: frames behind everything, then the line backgrounds and labels.
    const inf::Pluma pluma = !f.DibujarLineas ? inf::Pluma::Ninguna
                             : f.Borrador     ? inf::Pluma::Punteada
                                              : inf::Pluma::Solida;
    // Two frames per cell, stored by day, row and half. The callback finds them at (d * numFilas_
    // + r) * 2 + k: with 6 rows, day 2, row 1, second half is (12 + 1) * 2 + 1 = 27.
    marcos_.clear();
    for (int d = 0; d < dias; ++d)
        for (int r = 0; r < numFilas_; ++r)
            for (int k = 0; k < 2; ++k)
                marcos_.push_back(Forma(b, m.XDia(d), m.TopeUnidad(2 * r + k), m.AnchoDia(), m.AltoUnidad(),
                                        pluma, inf::Relleno::Ninguno));
    // Drafts leave the titles on white.
    const uint32_t gris = f.Borrador ? inf::Blanco : inf::GrisClaro;
    for (int d = 0; d < dias; ++d) {
        std::string t = TrasBlanco(NombreDia(d));
        // Cuts the day name from the end until it fits its column; a very narrow column ends with
        // an empty title and the loop stops there.
        while (!t.empty() && inf::AnchoTexto(fuente, t) > m.AnchoDia())
            t.pop_back();
        i = Etiqueta(b, m.XDia(d), m.YDias(), m.AnchoDia(), m.AltoTexto, fuente, true, gris);
        b.elementos[i].texto = t;
        b.elementos[i].imprime = true;
    }
    for (int r = 0; r < numFilas_; ++r) {
        i = Etiqueta(b, 2, m.YHora(r), m.AnchoNombreHora(), m.AltoTexto, fuente, true, gris);
        // Row 0 is hour HoraDesde: with HoraDesde 3 it reads entry 2 * (3 - 1) = 4.
        b.elementos[i].texto = TrasBlanco(TextoFila(2 * (f.HoraDesde - 1 + r)));
        b.elementos[i].imprime = true;
    }
    // The break lines belong to the grid lines and go with them; breaks that CorteVisible rejects
    // are left out.
    if (f.DibujarLineas)
        for (int corte : {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3, Escuela().Corte4,
                          Escuela().Corte5, Escuela().Corte6})
            if (m.CorteVisible(corte))
                b.AnadeLineaHorizontal(m.XCortes(), m.YCorte(corte), m.AnchoCortes(), 2);
    // Stored by day, row and line, the order the callback relies on in (d * numFilas_ + r) *
    // lineas_ + l. These come after the frames so that a line's background does not lie beneath
    // them in the list.
    lineasEl_.clear();
    for (int d = 0; d < dias; ++d)
        for (int r = 0; r < numFilas_; ++r)
            for (int l = 0; l < lineas_; ++l) {
                const double t = m.YLinea(r, l);
                const inf::Rect linea{m.XFondoLinea(d), t, m.AnchoFondoLinea(), m.AltoFondoLinea()};
                lineasEl_.push_back(CreaLinea(b, f, m.XTextoLinea(d), t, linea, linea, 0, fuente));
            }
}

// Decides whether the current record prints and, if so, loads its timetable into the elements made
// by PreparaInforme. Returning false leaves the record out.
bool TFormHorario::DetailBandBeforePrint(inf::Banda& b)
{
    // Counted before the filters, so a range of positions refers to places in the record order and
    // not to timetables already printed.
    ++ContadorHorarios;
    const std::string abrev = Texto(registros_, "ABREV");
    if (!ImprimeRegistro(op_, ContadorHorarios, abrev, Texto(registros_, "DEPART"), vista_ == 1))
        return false;
    // A record that names no entity in use (or a pattern) has no timetable.
    const int entidad = EntidadDeAbrev(tipo_, abrev);
    // The check on contenido_ covers a report run without PreparaInforme.
    if (entidad < 0 || !contenido_) return false;
    const int dias = std::clamp(Escuela().NumDias, 0, 7);
    for (int d = 0; d < dias; ++d) {
        const std::vector<TCeldaHorario> filas = contenido_->Dia(entidad, d);
        for (int r = 0; r < numFilas_; ++r) {
            const TCeldaHorario& c = filas[static_cast<size_t>(r)];
            for (int k = 0; k < 2; ++k) {
                inf::Elemento& m = b.elementos[marcos_[static_cast<size_t>((d * numFilas_ + r) * 2 + k)]];
                const TMitadHorario& mitad = c.Mitades[static_cast<size_t>(k)];
                m.imprime = mitad.Marco;
                // A frame reaches from its own half to the end of its block. Row 1, first half, is
                // unit 2; with FinBloque 5 it covers units 2 to 5. Position and height are set
                // anew per record because blocks differ between entities.
                m.y = medidas_.TopeUnidad(2 * r + k);
                m.alto = medidas_.TopeUnidad(mitad.FinBloque) + medidas_.AltoUnidad() - m.y;
            }
            for (int l = 0; l < lineas_; ++l) {
                const TElementosLinea& el = lineasEl_[static_cast<size_t>((d * numFilas_ + r) * lineas_ + l)];
                // Cleared first, since a cell may have fewer lines than the layout reserves.
                VaciaLinea(b, el);
                if (static_cast<size_t>(l) < c.Lineas.size())
                    PonLinea(b, el, c.Lineas[static_cast<size_t>(l)]);
            }
        }
    }
    RellenaComentarioYLista(b, entidad);
    return true;
}

// Fills what lies outside the grid for one entity. Both parts depend on layout flags, and the list
// rows exist just when ListaProf was set as PreparaInforme ran.
void TFormHorario::RellenaComentarioYLista(inf::Banda& b, int entidad)
{
    if (formato_->Comentarios) b.elementos[memo_].texto = contenido_->Comentario(entidad);
    if (!formato_->ListaProf) return;
    // The list length varies by entity, so rows left from the previous one are blanked before
    // filling.
    for (const auto& fila : lista_)
        for (size_t e : fila) {
            b.elementos[e].texto.clear();
            b.elementos[e].imprime = false;
        }
    // The number of rows reserved is passed as the limit, and the loop below checks it again
    // before using the labels.
    const std::vector<TFilaListaAsig> filas =
        contenido_->ListaAsignaturas(entidad, static_cast<int>(lista_.size()));
    for (size_t r = 0; r < filas.size() && r < lista_.size(); ++r) {
        const TFilaListaAsig& f = filas[r];
        // Same order as the four columns laid out in PreparaInforme.
        const std::string* textos[4] = {&f.Asig, &f.Grupo, &f.Nombre, &f.Profesor};
        for (size_t c = 0; c < 4; ++c) {
            inf::Elemento& e = b.elementos[lista_[r][c]];
            e.texto = *textos[c];
            e.imprime = !e.texto.empty();
        }
    }
}

// ---- the whole view ----

TFormHorarios::TFormHorarios(int vista, const TOpcionesHorario& opciones, std::string nombreCentro,
                             std::vector<int> filas)
    : vista_(vista), tipo_(TipoDeVista(vista)), op_(opciones), centro_(std::move(nombreCentro)),
      filas_(std::move(filas))
{
    // A whole view prints many entities, so a restriction to the current one is dropped whatever
    // the caller passed.
    op_.SoloHorarioActual = false;
    QR.titulo = "Horarios";
    QR.fuente = Arial(10);
    QR.pagina.orientacion =
        op_.OrientacionHorario == 1 ? inf::Orientacion::Horizontal : inf::Orientacion::Vertical;
    QR.pagina.papel = op_.PapelHorario == 1 ? inf::Papel::A3 : inf::Papel::A4;
    // There is no table behind this report: QRNeedData is asked for rows and moves Posicion and
    // Pagina itself.
    QR.datos = QR.Posee(std::make_unique<inf::FuenteNecesidad>([this] { return QRNeedData(); }));
    QR.antesDeImprimir = [this](inf::Informe&) {
        // One before the first row, because QRNeedData advances before it tests.
        Posicion = -1;
        Pagina = 0;
        ContadorHorarios = 0;
    };
    // These heights are provisional; PreparaInforme sets the real ones and fills both bands, while
    // the callbacks attached here stay.
    inf::Banda& cabecera = QR.AnadeBanda(inf::TipoBanda::CabeceraPagina, 60);
    cabecera.antesDeImprimir = [this](inf::Banda& b) { return HeaderBandBeforePrint(b); };
    inf::Banda& detalle = QR.AnadeBanda(inf::TipoBanda::Detalle, 20);
    detalle.antesDeImprimir = [this](inf::Banda& b) { return DetailBandBeforePrint(b); };
}

// Measures one page slice and builds its columns once; the callbacks then relabel and refill them
// for the slice in Pagina. The layout must outlive the report, as its pointer is kept.
void TFormHorarios::PreparaInforme(TFormatoCelda& f)
{
    formato_ = &f;
    const inf::FuenteInforme fuente = FuenteDelInforme(f);
    QR.fuente = fuente;
    altoTexto_ = inf::AltoTexto(fuente) + 2;
    const TMedidasCelda celda = MedidasCelda(f, Escuela().MediasHoras != 0);
    altoFila_ = celda.AltoFila;
    anchoColumna_ = celda.AnchoColumna;
    const TEntidad* arr = ArrayEntidades(tipo_);
    double nombres = 10;
    // Measured over the whole kind, not just the rows to print, and with the text the detail band
    // will show: full name for teachers, abbreviation for the rest.
    for (int i = 0; arr && i < NumEntidades(tipo_); ++i)
        nombres = std::max(nombres, inf::AnchoTexto(fuente, tipo_ == TTipoEntidades::Profes
                                                                ? Campo(arr[i].Nombre, sizeof arr[i].Nombre)
                                                                : Campo(arr[i].ABREV, sizeof arr[i].ABREV)));
    anchoNombres_ = 10 + nombres;
    // The layout keeps the hours clamped to the day.
    f.HoraHasta = std::min(f.HoraHasta, Escuela().NumHoras);
    f.HoraDesde = std::max(f.HoraDesde, 1);
    contenido_ = std::make_unique<TContenidoHorario>(f, tipo_, true);
    lineas_ = contenido_->LineasPrimeraMitad() + contenido_->LineasSegundaMitad();
    // Two text lines, for days and hours, under 60 units of heading.
    altoCabecera_ = 2 * altoTexto_ + 60;
    // The week goes on in further slices; a sheet without room for the names,
    // one column and the heading over one row draws the page shrunk to fit.
    QR.pagina.anchoNecesario = anchoNombres_ + anchoColumna_;
    QR.pagina.altoNecesario = altoCabecera_ + altoFila_ + 3;
    // Splits the week's columns into pages. It needs the printable width after the needs above are
    // set, since they may enlarge the page.
    cortes_ = CalculaCortes(QR.pagina.AnchoImprimible(), anchoNombres_, anchoColumna_,
                            std::clamp(Escuela().NumDias, 0, 7), contenido_->NumFilas());
    const int columnas = cortes_.ColumnasPorPagina;
    const uint32_t gris = f.Borrador ? inf::Blanco : inf::GrisClaro;

    inf::Banda& cab = *QR.BuscaBanda(inf::TipoBanda::CabeceraPagina);
    inf::Banda& b = *QR.BuscaBanda(inf::TipoBanda::Detalle);
    cab.elementos.clear();
    b.elementos.clear();
    cab.alto = altoCabecera_;
    b.alto = altoFila_ + 3;

    size_t i = cab.AnadeEtiqueta(ProductoImpreso, 1, 1);
    cab.elementos[i].fuente = Arial(8);
    cab.elementos[i].ajustaAlTexto = true;
    i = cab.AnadeSistema(inf::DatoSistema::NumeroPagina, "P.: ", 264, 0);
    cab.elementos[i].fuente = Arial(8);
    i = cab.AnadeEtiqueta(TituloHorario(tipo_, " x "), 0, 18);
    cab.elementos[i].fuente = Arial(12, true);
    cab.elementos[i].ajustaAlTexto = true;
    i = cab.AnadeEtiqueta(centro_, 0, 37);
    cab.elementos[i].fuente = Arial(10, true);
    cab.elementos[i].ajustaAlTexto = true;

    nombre_ = Etiqueta(b, 0, 2, anchoNombres_ - 4, altoTexto_, fuente, true, gris);
    const bool medias = Escuela().MediasHoras != 0;
    const inf::Pluma pluma = !f.DibujarLineas ? inf::Pluma::Ninguna
                             : f.Borrador     ? inf::Pluma::Punteada
                                              : inf::Pluma::Solida;
    dias_.clear();
    horas_.clear();
    marcos_.clear();
    lineasEl_.clear();
    for (int c = 0; c < columnas; ++c) {
        const double x = c * anchoColumna_ + anchoNombres_ + 2;
        // The day title sits above the hour title. With altoTexto_ 16 the header is 92 high: the
        // day starts at 56 and the hour at 74, both 12 high.
        dias_.push_back(Etiqueta(cab, x, altoCabecera_ - 2 * altoTexto_ - 4, anchoColumna_ - 4,
                                 altoTexto_ - 4, fuente, true, gris));
        horas_.push_back(Etiqueta(cab, x, altoCabecera_ - altoTexto_ - 2, anchoColumna_ - 4, altoTexto_ - 4,
                                  fuente, true, gris));
        // Two frames per column in any case, so that column c has indices 2 * c and 2 * c + 1;
        // without half hours the second stays hidden.
        for (int k = 0; k < 2; ++k)
            marcos_.push_back(Forma(b, x, 2 + k * (altoFila_ - 2) / 2, anchoColumna_ - 4,
                                    medias ? (altoFila_ - 2) / 2 : altoFila_ - 2, pluma,
                                    inf::Relleno::Ninguno));
    }
    // A separate loop, so that the frames of all columns come before the first line background.
    // Line l of column c is at c * lineas_ + l.
    for (int c = 0; c < columnas; ++c) {
        const double x = c * anchoColumna_ + anchoNombres_ + 2;
        for (int l = 0; l < lineas_; ++l)
            lineasEl_.push_back(
                CreaLinea(b, f, x + 5, l * f.AltoLinea + 4,
                          {x + 1, 3.0 + l * f.AltoLinea, anchoColumna_ - 5, 1.0 * f.AltoLinea},
                          {x + 3, 5.0 + l * f.AltoLinea, anchoColumna_ - 7, 1.0 * f.AltoLinea}, 1, fuente));
    }
}

// Supplies rows slice by slice: the whole list for the first slice, then again for the next. With
// 3 rows and 2 slices it gives rows 0, 1, 2 on slice 0, rows 0, 1, 2 on slice 1, and then false.
bool TFormHorarios::QRNeedData()
{
    // An empty list has no rows: the report prints its header only.
    const int n = static_cast<int>(filas_.size());
    if (n == 0 || cortes_.NumPaginas <= 0) return false;
    ++Posicion;
    if (Posicion < n) return true;
    if (Pagina >= cortes_.NumPaginas - 1) return false;
    // Pagina moves on before the page break, because the header callback reads it to name the days
    // and hours of the new slice.
    ++Pagina;
    Posicion = 0;
    // Restarted so that a range of positions selects the same rows in each slice.
    ContadorHorarios = 0;
    QR.NuevaPagina();
    return true;
}

bool TFormHorarios::HeaderBandBeforePrint(inf::Banda& b)
{
    // Without PreparaInforme there are no column labels to fill.
    if (!formato_) return true;
    for (int c = 0; c < cortes_.ColumnasPorPagina && static_cast<size_t>(c) < dias_.size(); ++c) {
        inf::Elemento& dia = b.elementos[dias_[static_cast<size_t>(c)]];
        inf::Elemento& hora = b.elementos[horas_[static_cast<size_t>(c)]];
        dia.texto = "         ";
        dia.imprime = false;
        hora.texto = "  ";
        hora.imprime = false;
        const int d = cortes_.Dia(Pagina, c);
        // The last slice may have more columns than hours left; those keep their titles hidden.
        if (d >= cortes_.NumDias) continue;
        const int h = cortes_.Hora(Pagina, c);
        if (cortes_.NombraDia(Pagina, c)) {
            dia.texto = TrasBlanco(NombreDia(d));
            dia.imprime = true;
            // A day's title stretches over its columns on this page: 3 columns of 60 give 3 * 60 -
            // 4 = 176. It is set again per page since the next slice may hold another share of the
            // day.
            dia.ancho = std::max(1.0, cortes_.ColumnasDia(Pagina, c) * anchoColumna_ - 4);
        }
        hora.texto = TrasBlanco(TextoFila(2 * (formato_->HoraDesde - 1 + h)));
        hora.imprime = true;
    }
    return true;
}

// Fills one entity's row for the current slice. Posicion selects the entry in filas_, whose value
// is the entity's index in the model.
bool TFormHorarios::DetailBandBeforePrint(inf::Banda& b)
{
    // Counted before the checks, so skipped rows still take up a position in the range.
    ++ContadorHorarios;
    if (!contenido_ || !IndiceValido(Posicion, static_cast<int>(filas_.size()))) return false;
    const int entidad = filas_[static_cast<size_t>(Posicion)];
    const TEntidad* arr = ArrayEntidades(tipo_);
    // A row that does not point to an entity of the model is left out.
    if (!arr || !IndiceValido(entidad, NumEntidades(tipo_))) return false;
    const TEntidad& e = arr[entidad];
    const std::string abrev = plat::RecortaDerecha(Campo(e.ABREV, sizeof e.ABREV), plat::EspaciosYNulos);
    const std::string depart = tipo_ == TTipoEntidades::Profes ? Campo(e.Texto2, sizeof e.Texto2) : "";
    if (!ImprimeRegistro(op_, ContadorHorarios, abrev, depart, vista_ == 4)) return false;

    inf::Elemento& nombre = b.elementos[nombre_];
    nombre.texto =
        TrasBlanco(tipo_ == TTipoEntidades::Profes
                       ? plat::RecortaDerecha(Campo(e.Nombre, sizeof e.Nombre), plat::EspaciosYNulos)
                       : abrev);
    nombre.imprime = true;
    const bool medias = Escuela().MediasHoras != 0;
    for (int c = 0; c < cortes_.ColumnasPorPagina; ++c) {
        inf::Elemento& m1 = b.elementos[marcos_[static_cast<size_t>(2 * c)]];
        inf::Elemento& m2 = b.elementos[marcos_[static_cast<size_t>(2 * c + 1)]];
        // Done before the day test below, so columns past the end of the week print empty and not
        // with the previous slice's contents.
        m1.imprime = m2.imprime = false;
        for (int l = 0; l < lineas_; ++l)
            VaciaLinea(b, lineasEl_[static_cast<size_t>(c * lineas_ + l)]);
        const int d = cortes_.Dia(Pagina, c);
        if (d >= cortes_.NumDias) continue;
        const TCeldaHorario celda = contenido_->Columna(entidad, d, cortes_.Hora(Pagina, c));
        m1.imprime = celda.Mitades[0].Marco;
        m1.y = 2;
        // The first frame takes half the row just when the second half has its own frame. With
        // altoFila_ 42 both are 20 high, the second starting at 22; otherwise the first covers 40.
        m1.alto = medias && celda.Mitades[1].Marco ? (altoFila_ - 2) / 2 : altoFila_ - 2;
        m2.imprime = medias && celda.Mitades[1].Marco;
        m2.y = (altoFila_ - 2) / 2 + 2;
        m2.alto = (altoFila_ - 2) / 2;
        for (int l = 0; l < lineas_ && static_cast<size_t>(l) < celda.Lineas.size(); ++l)
            PonLinea(b, lineasEl_[static_cast<size_t>(c * lineas_ + l)],
                     celda.Lineas[static_cast<size_t>(l)]);
    }
    return true;
}

// ---- the drivers ----

namespace {

// The view's colour flag holds for one print only.
struct RestauraColor
{
    TFormatoCelda* formato;
    uint8_t color;
    // Runs on each way out, cancelling included. The other look flags that the dialog wrote stay
    // in the layout for the next print.
    ~RestauraColor()
    {
        if (formato) formato->EnColor = color;
    }
};

// Shows the dialog for the view and collects its choices. op is left untouched when the dialog is
// not accepted.
bool Selecciona(const InstantaneaImpresion& s, TOpcionesHorario& op)
{
    TFormSelecImprimir dialogo(s.vista, *s.formato, QApplication::activeWindow());
    TraduceVentanaImpresion(&dialogo);
    // After the translation, because it appends to the caption that is shown by then.
    dialogo.TituloVista();
    dialogo.FijaOrientacion(0);
    dialogo.FijaPapel(0);
    const bool ok = EjecutaDialogoImpresion(dialogo) == QDialog::Accepted;
    if (!ok) return false;
    op = dialogo.Opciones();
    // The dialog does not know the current entity, so it comes from the snapshot.
    op.AbrevActual = s.abrevActual;
    return true;
}

// The work table of the kind in the data module's order (a cursor of the
// report's own); the model's order when the table is not there.
std::unique_ptr<inf::FuenteDatos> RegistrosDeVista(int vista)
{
    const TTipoEntidades tipo = TipoDeVista(vista);
    if (DataMod) {
        // Used for views 1 to 3 alone, so whatever is neither 1 nor 2 is classrooms.
        plat::Tabla& modelo = vista == 1   ? DataMod->TablaProf
                              : vista == 2 ? DataMod->TablaGrup
                                           : DataMod->TablaAula;
        const char* nombre = vista == 1 ? "PROF.DBF" : vista == 2 ? "GRUP.DBF" : "AULA.DBF";
        auto f = std::make_unique<inf::FuenteTabla>(modelo.BaseDatos(), nombre);
        if (f->Tabla().Existe()) {
            f->Tabla().Abre();
            // Takes over the index in use, if there is one, so that the sheets follow the module's
            // order.
            if (!modelo.Indice().empty()) f->Tabla().FijaIndice(modelo.Indice());
            // An empty table is accepted just when the model has no entities either; otherwise the
            // model's own records are printed.
            if (f->Tabla().NumRegistros() > 0 || NumEntidades(tipo) == 0) return f;
        }
    }
    return RegistrosDelModelo(tipo);
}

} // namespace

namespace {

// The selection dialog, then the report of `vista` built by `crea`, laid out
// for the view's layout and handed to the runner.
template <class Crea> void ImprimeHorarios(const InstantaneaImpresion& s, int primeraVista, Crea&& crea)
{
    // The two callers pass 1 or 4, and each accepts the three views from there; a snapshot of the
    // other group prints nothing.
    if (!s.formato || s.vista < primeraVista || s.vista > primeraVista + 2) return;
    // Taken before the dialog, whose OK may overwrite the flag.
    RestauraColor guarda{s.formato, s.formato->EnColor};
    TOpcionesHorario op;
    if (!Selecciona(s, op)) return;
    // Lets pending events, such as the repaint after the dialog closes, run before the layout work
    // starts.
    QCoreApplication::processEvents();
    plat::EjecutaOrden(
        [&] {
            auto informe = crea(op);
            // A null report means the builder gave up, and nothing is shown.
            if (!informe) return;
            {
                // The inner scope ends the wait cursor before the report is shown.
                CursorEspera espera;
                informe->PreparaInforme(*s.formato);
            }
            // The report's callbacks point back into informe, which therefore has to stay alive
            // until this call returns.
            inf::MuestraInforme(informe->QR);
        },
        IdiomaActual().TituloAtencion);
}

} // namespace

// Prints one timetable per entity for views 1 to 3.
void ImprimeHorarioEntidad(const InstantaneaImpresion& s)
{
    ImprimeHorarios(s, 1, [&](const TOpcionesHorario& op) -> std::unique_ptr<TFormHorario> {
        // Pending edits are published before the records are opened; if that fails the print is
        // dropped.
        if (!PublicaEdicionesPendientes()) return nullptr;
        return std::make_unique<TFormHorario>(s.vista, op, s.nombreCentro, RegistrosDeVista(s.vista));
    });
}

void ImprimeHorariosVista(const InstantaneaImpresion& s)
{
    ImprimeHorarios(s, 4, [&](const TOpcionesHorario& op) {
        // Row Posicion of the view is entry Posicion + 1 of FilasVista.
        std::vector<int> filas;
        // Entries 1 to NumFilasVista are copied, at most MaxFilasVista, so the report works on its
        // own list: with 3 rows, entries 1 to 3 become positions 0 to 2.
        for (int r = 1; r <= std::min(EstadoEditor().NumFilasVista, MaxFilasVista); ++r)
            filas.push_back(EstadoEditor().FilasVista[r]);
        return std::make_unique<TFormHorarios>(s.vista, op, s.nombreCentro, std::move(filas));
    });
}
