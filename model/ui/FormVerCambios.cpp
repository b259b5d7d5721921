/*
 * Draws the timetables touched by one combination of moves, colouring the cells that sessions
 * leave and enter, and lets the user browse combinations and answer with a result code. The shared
 * state is Escuela().CombinacionActual: the navigation buttons change it through Navega, Actualiza
 * rebuilds one grid per touched teacher, group or room, and FormResize then places them. The grids
 * keep just their type and entity and look the moves up again at each paint, so changing the
 * current combination without calling Actualiza would leave grids chosen for the old one while
 * their cells show the new one.
 */
#include "model/ui/FormVerCambios.h"

#include "model/Anillos.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"
#include "platform/qt/TextoQt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>
#include <cstring>

using namespace modelo;

namespace {

// Stands in a move's Sesion to mark it as skipped; unlike -1, it does not end the list.
constexpr int SesionSaltada = 20000;

const QColor ColorDestino(0, 255, 255);   // aqua
const QColor ColorOrigen(0, 255, 0);      // lime
const QColor ColorAmbos(255, 255, 0);     // yellow
const QColor ColorRejilla(255, 255, 255); // the grids' own colour

bool SesionValida(int s)
{
    // Also false while the session array is not allocated, so a true result allows indexing
    // Sesiones directly.
    return s >= 0 && s < MaxSesiones && Escuela().Sesiones;
}

const TCombinacion* CombinacionMostrada()
{
    // The limit is NumRegistrosCombinacion, not the count of combinations found. An index outside
    // it gives null, which RecorreMovimientos treats as a list without moves.
    if (Escuela().CombinacionActual < 0 || Escuela().CombinacionActual >= NumRegistrosCombinacion)
        return nullptr;
    return &Escuela().Combinaciones[Escuela().CombinacionActual];
}

// Every move of the shown combination: skipped moves left out, -1 ends the list.
template <class F> void RecorreMovimientos(F&& f)
{
    const TCombinacion* c = CombinacionMostrada();
    if (!c) return;
    // The -1 test must come first: SesionValida rejects -1 as well, but that would merely skip the
    // entry and go on into what follows the end mark. With sessions 12, 20000, 7, -1, 9, and 12
    // and 7 valid, f gets the moves of 12 and 7. The callback cannot stop the walk, so a caller
    // that has its answer must ignore the later calls itself.
    for (int i = 0; i < MaxMovimientos; ++i) {
        const TMovimiento& m = c->Movimientos[i];
        if (m.Sesion == -1) break;
        if (m.Sesion == SesionSaltada || !SesionValida(m.Sesion)) continue;
        f(m);
    }
}

// The member as the occupancy of the entity names it (what BuscaCambioEnCelda tests).
bool DeLaEntidad(const TSesion& s, int tipo, int e)
{
    // Looks at the assigned and the chosen id but not at the reassigned one, which EntidadEfectiva
    // puts first. The two can therefore disagree about the same member.
    switch (tipo) {
    case CambioProfesor:
        return s.IdProf == e || s.IdProfElegido == e;
    case CambioGrupo:
        return s.IdGrupo == e;
    default:
        return s.IdAula == e || s.IdAulaElegida == e;
    }
}

// The entity a member uses after reassignments (the touched lists).
int EntidadEfectiva(const TSesion& s, int tipo)
{
    // The first id below INDETERMINADO wins, in the order reassigned, assigned, chosen; groups
    // have no chosen id. With IdProfR undetermined and IdProf 5 the result is 5; with no id
    // determined it is -1, so callers must check the range before indexing.
    switch (tipo) {
    case CambioProfesor:
        if (s.IdProfR < INDETERMINADO) return s.IdProfR;
        if (s.IdProf < INDETERMINADO) return s.IdProf;
        return s.IdProfElegido < INDETERMINADO ? s.IdProfElegido : -1;
    case CambioGrupo:
        if (s.IdGrupoR < INDETERMINADO) return s.IdGrupoR;
        return s.IdGrupo < INDETERMINADO ? s.IdGrupo : -1;
    default:
        if (s.IdAulaR < INDETERMINADO) return s.IdAulaR;
        if (s.IdAula < INDETERMINADO) return s.IdAula;
        return s.IdAulaElegida < INDETERMINADO ? s.IdAulaElegida : -1;
    }
}

TEntidad* Entidades(int tipo)
{
    // Any type other than teacher or group means rooms, here and in MaxEntidades; the two must
    // agree, since one gives the array and the other its limit.
    return tipo == CambioProfesor ? Escuela().Profes
           : tipo == CambioGrupo  ? Escuela().Grupos
                                  : Escuela().Aulas;
}

int MaxEntidades(int tipo)
{
    return tipo == CambioProfesor ? MaxProfes : tipo == CambioGrupo ? MaxGrupos : MaxAulas;
}

bool EnIntervalo(int celda, int base, const TSesion& s)
{
    // Desplazamiento and Pieza count in steps of Paso cells, and both ends belong to the interval.
    // With a step of 1, base 10, Desplazamiento 2 and Pieza 1, cells 12 and 13 match; with Pieza
    // 0, cell 12 alone.
    const int u = Paso(Escuela());
    return celda >= base + u * s.Desplazamiento && celda <= base + u * (s.Desplazamiento + s.Pieza);
}

// The subject abbreviation of the member of the ring of `v` that belongs to the entity.
std::string AbrevDeMiembro(int v, int tipo, int e)
{
    // A ring can join members of several entities, so the one belonging to this grid supplies the
    // subject; v remains the fallback when no member matches.
    int elegido = v;
    RecorreAnillo(v, [&](int m, TSesion& s) {
        if (elegido != v) return;
        if (s.Linea != VACIO && (DeLaEntidad(s, tipo, e) || EntidadEfectiva(s, tipo) == e)) elegido = m;
    });
    const int asig = Escuela().Sesiones[elegido].IdNomAsig;
    if (asig < 0 || asig >= MaxNomAsig || !Escuela().NomAsig) return {};
    // The stored text may fill its whole array without a closing zero, so strnlen bounds the
    // length; the other fixed-size texts here are read the same way.
    return std::string(Escuela().NomAsig[asig].ABREV,
                       strnlen(Escuela().NomAsig[asig].ABREV, sizeof Escuela().NomAsig[asig].ABREV));
}

std::string PrimeraLineaTexto(int t)
{
    // An index out of range, or no text array, gives an empty string, which the grid does not
    // draw.
    if (t < 0 || t >= MaxTextosLibres || !Escuela().TextosLibres) return {};
    const char* l = Escuela().TextosLibres[t].Lineas[0];
    return std::string(l, strnlen(l, sizeof Escuela().TextosLibres[t].Lineas[0]));
}

bool SesionReal(int v)
{
    // Stricter than SesionValida: the session must also carry a subject line in range. The grid
    // asks this before it draws a subject or the line between two halves.
    return SesionValida(v) && Escuela().Sesiones[v].Linea >= 0 && Escuela().Sesiones[v].Linea < MaxLineasAsig;
}

} // namespace

// Returns the session whose ring enters the cell, -2 when the cell is only vacated and -1 when no
// move touches it. An entry beats a departure whatever their order: if one move leaves cell 10 and
// another brings session 7 there, the result is 7. Among several entries the first in the list
// wins.
int BuscaCambioEnCelda(int tipo, int entidad, int celda)
{
    int respuesta = -1;
    bool encontrada = false;
    RecorreMovimientos([&](const TMovimiento& mv) {
        if (encontrada) return;
        RecorreAnillo(mv.Sesion, [&](int, TSesion& s) {
            // Neither walk can be broken off, so encontrada keeps later members from replacing the
            // entry already found.
            if (encontrada || s.Linea == VACIO || !DeLaEntidad(s, tipo, entidad)) return;
            if (mv.Origen >= 0 && EnIntervalo(celda, mv.Origen, s)) respuesta = -2;
            if (mv.Destino >= 0 && EnIntervalo(celda, mv.Destino, s)) {
                respuesta = mv.Sesion;
                encontrada = true;
            }
        });
    });
    return respuesta;
}

// Unlike BuscaCambioEnCelda, this keeps departure and arrival apart and walks the whole list,
// because a cell with both has a colour of its own.
CambioEnCelda CambiosEnCelda(int tipo, int entidad, int celda)
{
    CambioEnCelda r;
    RecorreMovimientos([&](const TMovimiento& mv) {
        RecorreAnillo(mv.Sesion, [&](int, TSesion& s) {
            if (s.Linea == VACIO || !DeLaEntidad(s, tipo, entidad)) return;
            if (mv.Origen >= 0 && EnIntervalo(celda, mv.Origen, s)) r.origen = true;
            if (mv.Destino >= 0 && EnIntervalo(celda, mv.Destino, s)) r.destino = true;
        });
    });
    return r;
}

// ---- the grids ----

TRejillaCambios::TRejillaCambios(int tipo, int entidad, QWidget* padre)
    : QWidget(padre), tipo_(tipo), entidad_(entidad)
{
    // Tells Qt not to erase the background first, which obliges paintEvent to cover the whole
    // widget; its opening fillRect does so.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TRejillaCambios::AltoFila()
{
    // With half hours a row is two halves of 12 pixels; AltoRejilla and RectCelda depend on this
    // same height.
    return Escuela().MediasHoras ? 24 : 12;
}
int TRejillaCambios::AnchoRejilla()
{
    // Five days give 188 pixels, with the last vertical line at x = 183. Columns are drawn 33
    // pixels apart but add 32 here, so the spare margin shrinks by one pixel per day.
    return Escuela().NumDias * 32 + 28;
}
int TRejillaCambios::AltoRejilla()
{
    // Each hour adds 13 pixels, or 25 with half hours, which is AltoFila plus its grid line. Six
    // hours give 99 or 171.
    return 13 * Escuela().NumHoras + 21 + (Escuela().MediasHoras ? Escuela().NumHoras * 12 : 0);
}

QRect TRejillaCambios::RectCelda(int dia, int hora)
{
    // The offsets leave room for the headings and the first grid lines. Day 2, hour 3 without half
    // hours starts at x = 85, y = 56, just inside the vertical line at 84.
    return QRect(19 + dia * 33, 17 + hora * (AltoFila() + 1), 32, AltoFila());
}

void TRejillaCambios::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), palette().color(QPalette::Window));
    QFont f(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the text in proportion to the fixed cells at any screen
    // resolution.
    f.setPixelSize(9);
    g.setFont(f);
    TEntidad* ents = Entidades(tipo_);
    // Leaves after the background is filled, so a missing array or an entity out of range shows an
    // empty area.
    if (!ents || entidad_ < 0 || entidad_ >= MaxEntidades(tipo_)) return;
    const TEntidad& ent = ents[entidad_];
    const int alto = AltoFila();

    // Grid lines, headings.
    g.setPen(Qt::gray);
    const int derecha = 19 + Escuela().NumDias * 33 - 1;
    const int abajo = 17 + Escuela().NumHoras * (alto + 1) - 1;
    g.fillRect(QRect(0, 0, derecha + 1, 16), QColor(212, 208, 200));
    g.fillRect(QRect(0, 0, 18, abajo + 1), QColor(212, 208, 200));
    for (int d = 0; d <= Escuela().NumDias; ++d)
        g.drawLine(18 + d * 33, 0, 18 + d * 33, abajo);
    for (int h = 0; h <= Escuela().NumHoras; ++h)
        g.drawLine(0, 16 + h * (alto + 1), derecha, 16 + h * (alto + 1));
    g.setPen(Qt::black);
    for (int d = 0; d < Escuela().NumDias && d < 7; ++d) {
        const std::string nombre(IdiomaActual().NombresDias[d], strnlen(IdiomaActual().NombresDias[d], 4));
        g.drawText(QRect(19 + d * 33, 0, 32, 16), Qt::AlignCenter, plat::AQString(nombre));
    }
    for (int h = 0; h < Escuela().NumHoras && 2 * h < NumTextosHoras; ++h) {
        // The hour texts are indexed by half hours, so a full hour h uses entry 2 * h.
        const TTextoHora& t = PresentacionActual().TextosHoras[2 * h];
        g.drawText(QRect(0, 17 + h * (alto + 1), 18, alto), Qt::AlignCenter,
                   plat::AQString(std::string(t.Texto, strnlen(t.Texto, sizeof t.Texto))));
    }

    const int celdasDia = CeldasDia(Escuela());
    for (int d = 0; d < Escuela().NumDias; ++d) {
        for (int h = 0; h < Escuela().NumHoras; ++h) {
            const QRect r = RectCelda(d, h);
            // A day takes celdasDia consecutive cells, two per hour. If a day had 40 cells, day 1
            // and hour 3 would use cells 46 and 47.
            const int c[2] = {d * celdasDia + 2 * h, d * celdasDia + 2 * h + 1};
            int v[2];
            int texto[2];
            bool entra[2] = {false, false};
            for (int k = 0; k < 2; ++k) {
                v[k] = ent.Ocupacion ? ent.Ocupacion[c[k]] : -1;
                // Lays the moves over the stored occupancy, so the grid shows the timetable as it
                // would be after them: a vacated cell is emptied, an entered one takes the
                // incoming session, and an untouched one keeps its own. entra remembers which
                // sessions come from a move, for the comparison of the halves below.
                const int cambio = BuscaCambioEnCelda(tipo_, entidad_, c[k]);
                if (cambio == -2) {
                    v[k] = -1;
                } else if (cambio >= 0) {
                    v[k] = cambio;
                    entra[k] = true;
                }
                texto[k] = BuscaTextoLibre(d, 2 * h + k, ents, entidad_);
            }
            // Without half hours only the first cell of the pair is drawn, over the full height of
            // the row.
            const int mitades = Escuela().MediasHoras ? 2 : 1;
            for (int k = 0; k < mitades; ++k) {
                const QRect parte =
                    Escuela().MediasHoras ? QRect(r.x(), r.y() + k * (alto / 2), r.width(), alto / 2) : r;
                // Colours come from the moves, not from v, so a cell that is left and then
                // refilled shows as both origin and destination.
                const CambioEnCelda cc = CambiosEnCelda(tipo_, entidad_, c[k]);
                QColor color = ColorRejilla;
                if (cc.origen && cc.destino)
                    color = ColorAmbos;
                else if (cc.origen)
                    color = ColorOrigen;
                else if (cc.destino)
                    color = ColorDestino;
                g.fillRect(parte, color);
                g.setPen(Qt::black);
                // Both halves read the code of the hour's first cell. It takes the left 6 pixels,
                // which is why the subject text starts 7 pixels in.
                const char codigo = ent.Cuadro[c[0]];
                if (codigo && codigo != ' ')
                    g.drawText(QRect(parte.x(), parte.y(), 6, parte.height()), Qt::AlignCenter,
                               plat::AQString(std::string(1, codigo)));
                std::string que;
                if (k == 1) {
                    // The lower half repeats nothing when both halves hold the same
                    // subject lines (one ring, or two of the same lines back to back).
                    // Rings that only enter here are not at these cells yet: for them
                    // the comparison would see two empty lists, so the ring decides.
                    bool mismo = false;
                    if (SesionValida(v[0]) && SesionValida(v[1]))
                        mismo =
                            entra[0] && entra[1] ? v[0] == v[1] : ComparaAnillos(v[0], v[1], c[0], c[1]) == 1;
                    // The half's colour and code are already painted; what is left out is the
                    // dividing line and the subject. A ring entering both halves thus shows its
                    // abbreviation once, in the upper one. A free text in the lower half prevents
                    // the skip.
                    if (mismo && texto[1] < 0) continue;
                    if (SesionReal(v[1])) g.drawLine(parte.left(), parte.top(), parte.right(), parte.top());
                }
                // A session takes precedence over a free text in the same cell.
                if (SesionReal(v[k]))
                    que = AbrevDeMiembro(v[k], tipo_, entidad_);
                else if (texto[k] >= 0)
                    que = PrimeraLineaTexto(texto[k]);
                if (!que.empty())
                    g.drawText(QRect(parte.x() + 7, parte.y(), parte.width() - 7, parte.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, plat::AQString(que));
            }
        }
    }
}

// ---- the window ----

TFormVerCambios::TFormVerCambios(QWidget* dueno) : QDialog(dueno)
{
    setObjectName(QStringLiteral("FormVerCambios"));
    setWindowTitle(QStringLiteral("Cambios"));
    setWindowState(Qt::WindowMaximized);
    // The window is still hidden, so Qt holds the resize event back until it is shown; otherwise
    // FormResize would run before the panel and the tabs exist.
    resize(900, 600);

    PanelCabecera = new QWidget(this);
    PanelCabecera->setObjectName(QStringLiteral("Panel1"));
    PanelCabecera->setGeometry(0, 0, width(), 30);
    auto* cabecera = new QHBoxLayout(PanelCabecera);
    cabecera->setContentsMargins(4, 2, 4, 2);
    cabecera->setSpacing(4);
    auto muestra = [&](const char* nombre, const QColor& color, const char* etiqueta, const QString& texto) {
        auto* s = new QLabel(PanelCabecera);
        s->setObjectName(QString::fromLatin1(nombre));
        s->setFixedSize(16, 16);
        // A label does not paint its palette's Window colour unless this is set, and the sample
        // would take the panel's colour.
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, color);
        s->setPalette(p);
        s->setFrameShape(QFrame::Box);
        cabecera->addWidget(s);
        auto* l = new QLabel(texto, PanelCabecera);
        l->setObjectName(QString::fromLatin1(etiqueta));
        cabecera->addWidget(l);
    };
    muestra("ShapeDestino", ColorDestino, "LDestino", QStringLiteral("Destino"));
    muestra("ShapeOrigen", ColorOrigen, "LOrigen", QStringLiteral("Origen"));
    muestra("ShapeAmbos", ColorAmbos, "LOrigenDestino", QStringLiteral("Origen y destino"));
    cabecera->addSpacing(12);
    auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, PanelCabecera);
        b->setObjectName(QString::fromLatin1(nombre));
        // Push buttons in a dialog are auto-default in Qt, so Enter could otherwise press one and
        // answer by accident.
        b->setAutoDefault(false);
        cabecera->addWidget(b);
        return b;
    };
    BPoner = boton("BPoner", QStringLiteral("&Poner"));
    BNoPoner = boton("BNoPoner", QStringLiteral("&No poner"));
    BAlto = boton("BAlto", QStringLiteral("&Alto"));
    BPonerDesplazadas = boton("BPonerDesplazadas", QStringLiteral("Poner desplazadas (&Generar)"));
    cabecera->addSpacing(12);
    BAnterior = boton("BAnterior", QStringLiteral("&Anterior"));
    BSiguiente = boton("BSiguiente", QStringLiteral("&Siguiente"));
    BPrimera = boton("BPrimera", QStringLiteral("&Primera"));
    BUltima = boton("BUltima", QStringLiteral("&Última"));
    auto etiqueta = [&](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, PanelCabecera);
        l->setObjectName(QString::fromLatin1(nombre));
        cabecera->addWidget(l);
        return l;
    };
    LCombinaciones = etiqueta("LCombinaciones", QStringLiteral("Combinaciones: "));
    LNCombinaciones = etiqueta("LNCombinaciones", {});
    LActual = etiqueta("LActual", QStringLiteral("Actual: "));
    LNActual = etiqueta("LNActual", {});
    // Counters, not captions: no language file replaces them.
    LNCombinaciones->setProperty(plat::PropiedadDato, true);
    LNActual->setProperty(plat::PropiedadDato, true);
    cabecera->addStretch(1);

    // The answer reaches the caller as the dialog's result code: mrOk, mrCancel, mrAbort or, after
    // BPonerDesplazadasClick has run, mrYes.
    connect(BPoner, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BNoPoner, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BAlto, &QPushButton::clicked, this, [this] { done(mrAbort); });
    connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] {
        BPonerDesplazadasClick();
        done(mrYes);
    });
    connect(BAnterior, &QPushButton::clicked, this, &TFormVerCambios::BAnteriorClick);
    connect(BSiguiente, &QPushButton::clicked, this, &TFormVerCambios::BSiguienteClick);
    connect(BPrimera, &QPushButton::clicked, this, &TFormVerCambios::BPrimeraClick);
    connect(BUltima, &QPushButton::clicked, this, &TFormVerCambios::BUltimaClick);

    PestanasCambios = new QTabWidget(this);
    PestanasCambios->setObjectName(QStringLiteral("PageControl1"));
    static const char* const pestanas[3][2] = {
        {"TabProfesores", "Profesores"}, {"TabGrupos", "Grupos"}, {"TabAulas", "Aulas"}};
    static const char* const cajas[3] = {"ScrollBoxProfesores", "ScrollBoxGrupos", "ScrollBoxAulas"};
    // The tab index doubles as the entity type in Actualiza, so the order of the tabs must match
    // the values of the type constants.
    for (int t = 0; t < 3; ++t) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QString::fromLatin1(pestanas[t][0]));
        auto* capa = new QHBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        ScrollBox[t] = new QScrollArea(pagina);
        ScrollBox[t]->setObjectName(QString::fromLatin1(cajas[t]));
        // The content keeps the size FormResize gives it, and the scroll bars follow from that
        // size.
        ScrollBox[t]->setWidgetResizable(false);
        auto* contenido = new QWidget;
        contenido->setObjectName(QString::fromLatin1(cajas[t]) + QStringLiteral("Contenido"));
        ScrollBox[t]->setWidget(contenido);
        capa->addWidget(ScrollBox[t]);
        PestanasCambios->addTab(pagina, QString::fromLatin1(pestanas[t][1]));
    }
    DrawGrid1 = new QWidget(this);
    DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
    DrawGrid1->hide();

    // FormCreate
    LNCombinaciones->setText(QString::number(Escuela().NumCombinaciones));
    LNActual->setText(QStringLiteral("1"));
    // The order matters here as in Navega: FormResize can only place grids that Actualiza has
    // created.
    Actualiza();
    FormResize();
}

void TFormVerCambios::PreparaRejilla(TRejillaCambios* rejilla, QLabel* caption)
{
    // Sets sizes but no positions; FormResize computes its spacing from these same two functions.
    rejilla->resize(TRejillaCambios::AnchoRejilla(), TRejillaCambios::AltoRejilla());
    caption->resize(TRejillaCambios::AnchoRejilla(), 16);
    QFont f(QStringLiteral("Arial"), 8);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: blue"));
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Sunken);
}

void TFormVerCambios::Actualiza()
{
    // Deleting a child widget also detaches it from its parent, so Qt will not free it again. The
    // lists are cleared at once, as they would otherwise hold dangling pointers for FormResize.
    // The calls come from the constructor and the header buttons, never from an event of a grid
    // being deleted.
    for (int t = 0; t < 3; ++t) {
        ScrollBox[t]->hide();
        for (TRejillaCambios* r : rejillas_[t])
            delete r;
        for (QLabel* l : captions_[t])
            delete l;
        rejillas_[t].clear();
        captions_[t].clear();
        listas_[t].clear();
    }

    // The touched teachers, groups and rooms.
    std::vector<char> marcadas[3] = {std::vector<char>(MaxProfes, 0), std::vector<char>(MaxGrupos, 0),
                                     std::vector<char>(MaxAulas, 0)};
    // One flag per entity removes duplicates: a teacher touched by five moves gets a single grid.
    // The range test drops the -1 of members without a determined entity.
    RecorreMovimientos([&](const TMovimiento& mv) {
        RecorreAnillo(mv.Sesion, [&](int, TSesion& s) {
            for (int t = 0; t < 3; ++t) {
                const int e = EntidadEfectiva(s, t);
                if (e >= 0 && e < MaxEntidades(t)) marcadas[t][e] = 1;
            }
        });
    });
    // Scanning the flags lists the entities in index order, whatever the order of the moves. Each
    // type stops at MaxPorTipo, and touched entities beyond that get no grid.
    for (int t = 0; t < 3; ++t)
        for (int e = 0; e < MaxEntidades(t) && static_cast<int>(listas_[t].size()) < MaxPorTipo; ++e)
            if (marcadas[t][e]) listas_[t].push_back(e);

    for (int t = 0; t < 3; ++t) {
        QWidget* contenido = ScrollBox[t]->widget();
        TEntidad* ents = Entidades(t);
        for (int e : listas_[t]) {
            auto* caption = new QLabel(contenido);
            auto* rejilla = new TRejillaCambios(t, e, contenido);
            PreparaRejilla(rejilla, caption);
            const TEntidad& ent = ents[e];
            const std::string abrev(ent.ABREV, strnlen(ent.ABREV, sizeof ent.ABREV));
            std::string texto;
            if (t == CambioProfesor)
                texto = " (" + abrev + ")-" + std::string(ent.Nombre, strnlen(ent.Nombre, sizeof ent.Nombre));
            else
                texto = " " + abrev;
            caption->setText(plat::AQString(texto));
            // Widgets added to a parent that has already been shown stay hidden until shown
            // explicitly, which is the case after each navigation.
            caption->show();
            rejilla->show();
            rejillas_[t].push_back(rejilla);
            captions_[t].push_back(caption);
        }
    }
    LNCombinaciones->setText(QString::number(Escuela().NumCombinaciones));
    // The index starts at 0 and the user counts from 1.
    LNActual->setText(QString::number(Escuela().CombinacionActual + 1));
    for (int t = 0; t < 3; ++t)
        ScrollBox[t]->show();
}

void TFormVerCambios::FormActivate()
{
    // origen_ must be set before the window is shown, since showEvent calls this. A report offers
    // no stop or navigation buttons but does offer BPonerDesplazadas; BPoner and BNoPoner stay in
    // both cases.
    const bool informe = origen_ == OrigenVerCambios::Informe;
    for (QWidget* w :
         {static_cast<QWidget*>(BAlto), static_cast<QWidget*>(BAnterior), static_cast<QWidget*>(BSiguiente),
          static_cast<QWidget*>(BPrimera), static_cast<QWidget*>(BUltima)})
        w->setVisible(!informe);
    BPonerDesplazadas->setVisible(informe);
    for (QLabel* l : {LCombinaciones, LActual})
        l->setVisible(!informe);
}

void TFormVerCambios::FormResize()
{
    PanelCabecera->setGeometry(0, 0, width(), 30);
    PestanasCambios->setGeometry(0, 30, width(), std::max(0, height() - 30));
    const int ancho = TRejillaCambios::AnchoRejilla();
    const int alto = TRejillaCambios::AltoRejilla();
    // Grids per row, at least one so that a narrow window never divides by zero below. A tab area
    // 900 wide with grids of 188 gives 880 / 198, so 4.
    const int n = std::max(1, (PestanasCambios->width() - 20) / (ancho + 10));
    for (int t = 0; t < 3; ++t) {
        int derecha = 0, abajo = 0;
        for (size_t i = 0; i < rejillas_[t].size(); ++i) {
            // Fills row by row: with 4 per row, grid 5 goes to row 1, column 1, at x = 198. Each
            // row reserves 20 pixels above the grid, where the 16-pixel caption sits 2 pixels
            // down.
            const int fila = static_cast<int>(i) / n;
            const int col = static_cast<int>(i) % n;
            const int izquierda = col * (ancho + 5) + 5;
            rejillas_[t][i]->move(izquierda, fila * (alto + 20) + 20);
            captions_[t][i]->move(izquierda, fila * (alto + 20) + 2);
            derecha = std::max(derecha, izquierda + ancho + 5);
            abajo = std::max(abajo, fila * (alto + 20) + 20 + alto + 5);
        }
        // The content must reach the furthest grid, or the scroll area could not bring it into
        // view; a tab without grids keeps a size of 1 × 1.
        ScrollBox[t]->widget()->resize(std::max(derecha, 1), std::max(abajo, 1));
    }
}

void TFormVerCambios::showEvent(QShowEvent* e)
{
    // The buttons are set and the grids placed again at each show, as the window may by then have
    // its maximized size.
    QDialog::showEvent(e);
    FormActivate();
    FormResize();
}

void TFormVerCambios::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    FormResize();
}

void TFormVerCambios::reject()
{
    // Escape and the window's close box end up here, so both give the same answer as BNoPoner.
    done(mrCancel);
}

void TFormVerCambios::Navega(int combinacion)
{
    // Does no range check, so callers must pass a valid index. The rebuilt grids would all lie in
    // the corner of their tab without the final FormResize.
    Escuela().CombinacionActual = combinacion;
    Actualiza();
    FormResize();
}

void TFormVerCambios::BAnteriorClick()
{
    // Stops at the first combination instead of wrapping round to the last.
    if (Escuela().CombinacionActual > 0) Navega(Escuela().CombinacionActual - 1);
}

void TFormVerCambios::BSiguienteClick()
{
    // With 3 combinations the last index is 2, where the button does nothing.
    if (Escuela().CombinacionActual < Escuela().NumCombinaciones - 1) Navega(Escuela().CombinacionActual + 1);
}

void TFormVerCambios::BPrimeraClick()
{
    Navega(0);
}

void TFormVerCambios::BUltimaClick()
{
    // With no combinations the index becomes 0, not -1.
    Navega(std::max(0, Escuela().NumCombinaciones - 1));
}
