/*
 * Shows the stored combinations one at a time in a modal window and turns the way it closes into
 * an answer for the caller. The index CombinacionActual in Escuela() is the shared state: the
 * navigation buttons and the change viewer may move it, MuestraCombinacion redraws everything from
 * it, and EligeCombinacionVentana reads it back after closing. The window must be translated
 * first, then PreparaTextos called, then the first combination shown, because the label captions
 * serve as prefixes for the numbers. The buttons end the dialog with a result code, which
 * EligeCombinacionVentana maps to an index or a negative value.
 */
#include "model/ui/FormCombinaciones.h"

#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "model/ui/FormVerCambios.h"
#include "platform/qt/TextoQt.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace modelo;

namespace {

// Sizes the grid, the width table and the heading table alike, so a new column needs an entry in
// both tables and its own cell in MuestraCombinacion.
constexpr int Columnas = 10;
// Includes the heading in row 0, so 19 rows are left for data before the grid has to grow.
constexpr int FilasIniciales = 20;

// Reads at most n bytes, so a fixed-size field filled to its last byte, with no terminating zero,
// is still read correctly.
std::string Abrev(const char* a, size_t n)
{
    return std::string(a, strnlen(a, n));
}

// A missing table or an index outside 0..max-1 gives an empty text, which leaves the grid cell
// blank.
std::string AbrevEntidad(const TEntidad* ents, int max, int i)
{
    if (!ents || i < 0 || i >= max) return {};
    return Abrev(ents[i].ABREV, sizeof ents[i].ABREV);
}

// The format must hold exactly one floating-point conversion, as v is the only argument. The
// result is cut at 63 characters.
std::string Formato(const char* f, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// "Lunes(1.5)": the day and the hour of a cell (cell 0 reads as hour 1.0).
std::string TextoCelda(int celda)
{
    // Cells are half hours numbered day after day, hence two per hour. With NumHoras = 6 a day has
    // 12 cells, so cell 13 is day 1, remainder 1, and reads as (1 + 2) * 0.5 = 1.5.
    const int porDia = 2 * Escuela().NumHoras;
    if (celda < 0 || porDia <= 0) return {};
    const int dia = celda / porDia;
    // The name table is read only for days 0 to 6; a later day keeps its hour but gets no name.
    std::string s = dia < 7 ? Abrev(IdiomaActual().NombresDias[dia], sizeof IdiomaActual().NombresDias[dia])
                            : std::string();
    return s + "(" + Formato("%1.1f", (celda % porDia + 2) * 0.5) + ")";
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int w, int h)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(x, y, w, h);
    return l;
}

QLabel* Cifra(QWidget* padre, const char* nombre, int x, int y, int w, int puntos)
{
    // The height follows the font size: 22 points give a label 32 pixels high.
    QLabel* l = Etiqueta(padre, nombre, {}, x, y, w, puntos + 10);
    QFont f(QStringLiteral("Arial"), puntos, QFont::Bold);
    l->setFont(f);
    // The label's own style sheet wins over the one of the panel, which would otherwise paint
    // these figures white like the captions.
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

} // namespace

TFormCambios::TFormCambios(QWidget* dueno, ServiciosGeneracion servicios)
    : QDialog(dueno), servicios_(std::move(servicios))
{
    setObjectName(QStringLiteral("FormCambios"));
    setWindowTitle(QStringLiteral("Cambios"));
    // The fixed size lets the parts be placed by absolute coordinates: 539 + 150 = 689 across, and
    // 96 + 383 = 479 down for header and grid.
    setFixedSize(689, 479);

    PanelCabecera = new QWidget(this);
    PanelCabecera->setObjectName(QStringLiteral("PanelCabecera"));
    PanelCabecera->setGeometry(0, 0, 539, 96);
    PanelCabecera->setStyleSheet(QStringLiteral("#PanelCabecera { background: qlineargradient(x1:0, y1:0, "
                                                "x2:1, y2:0, stop:0 #1d3f8c, stop:1 #a8c4f0); }"
                                                "#PanelCabecera QLabel { color: white; }"));
    LValoracion = Etiqueta(PanelCabecera, "LValoracion", QStringLiteral("Valoración "), 8, 6, 90, 20);
    labValor = Cifra(PanelCabecera, "labValor", 8, 28, 120, 22);
    LHuecos = Etiqueta(PanelCabecera, "LHuecos", QStringLiteral("Huecos en Profesores"), 140, 6, 150, 18);
    LTotal = Etiqueta(PanelCabecera, "LTotal", QStringLiteral("Total"), 140, 28, 50, 18);
    labHuecosp = Cifra(PanelCabecera, "labHuecosp", 190, 26, 80, 11);
    LMedia = Etiqueta(PanelCabecera, "LMedia", QStringLiteral("Media"), 140, 54, 50, 18);
    labHuecospm = Cifra(PanelCabecera, "labHuecospm", 190, 52, 80, 11);
    LOtras =
        Etiqueta(PanelCabecera, "LOtras", QStringLiteral("Otras condiciones no respetadas"), 290, 6, 240, 18);
    label4 = Etiqueta(PanelCabecera, "label4", QStringLiteral("'x'"), 290, 28, 24, 18);
    labxp = Cifra(PanelCabecera, "labxp", 314, 26, 70, 11);
    label5 = Etiqueta(PanelCabecera, "label5", QStringLiteral("'p'"), 390, 28, 24, 18);
    labpp = Cifra(PanelCabecera, "labpp", 414, 26, 70, 11);
    LAlternas = Etiqueta(PanelCabecera, "LAlternas", QStringLiteral("Alternas:"), 290, 54, 70, 18);
    labAlter = Cifra(PanelCabecera, "labAlter", 360, 52, 60, 11);
    LPonderacion = Etiqueta(PanelCabecera, "LPonderacion", QStringLiteral("Ponderación:"), 420, 54, 80, 18);
    labPonder = Cifra(PanelCabecera, "labPonder", 500, 52, 38, 11);

    PanelDerecho = new QWidget(this);
    PanelDerecho->setObjectName(QStringLiteral("PanelDerecho"));
    PanelDerecho->setGeometry(539, 0, 150, 479);
    PanelDerecho->setStyleSheet(QStringLiteral("#PanelDerecho { background: qlineargradient(x1:0, y1:0, "
                                               "x2:0, y2:1, stop:0 #1d3f8c, stop:1 #a8c4f0); }"
                                               "#PanelDerecho QLabel { color: white; }"));
    LCombinaciones =
        Etiqueta(PanelDerecho, "LCombinaciones", QStringLiteral("Combinaciones: "), 8, 8, 140, 18);
    LActual = Etiqueta(PanelDerecho, "LActual", QStringLiteral("Actual: "), 8, 28, 140, 18);
    auto boton = [this](const char* nombre, const QString& texto, int y) {
        auto* b = new QPushButton(texto, PanelDerecho);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(10, y, 130, 28);
        // Keeps a button from becoming the default one when it gets the focus, so Enter pressed
        // elsewhere in the dialog does not trigger a decision.
        b->setAutoDefault(false);
        return b;
    };
    BPrimera = boton("BPrimera", QStringLiteral("&Primera"), 56);
    BAnterior = boton("BAnterior", QStringLiteral("&Anterior"), 88);
    BSiguiente = boton("BSiguiente", QStringLiteral("&Siguiente"), 120);
    BUltima = boton("BUltima", QStringLiteral("&Última"), 152);
    BVerCambios = boton("BVerCambios", QStringLiteral("&Ver cambios"), 200);
    BPoner = boton("BPoner", QStringLiteral("&Poner"), 260);
    BNoPoner = boton("BNoPoner", QStringLiteral("&No Poner"), 292);
    BAlto = boton("BAlto", QStringLiteral("&Parar"), 324);
    BSalvarEstado = boton("BSalvarEstado", QStringLiteral("Salvar &estado actual"), 420);

    StringGridCambios = new QTableWidget(FilasIniciales, Columnas, this);
    StringGridCambios->setObjectName(QStringLiteral("StringGridCambios"));
    StringGridCambios->setGeometry(0, 96, 539, 383);
    StringGridCambios->horizontalHeader()->hide();
    StringGridCambios->verticalHeader()->hide();
    StringGridCambios->verticalHeader()->setDefaultSectionSize(18);
    StringGridCambios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridCambios->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGridCambios->setFont(QFont(QStringLiteral("Arial"), 8));
    StringGridCambios->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(240, 251, 255); }"));
    static const int anchos[Columnas] = {30, 38, 39, 40, 39, 29, 26, 31, 92, 87};
    for (int c = 0; c < Columnas; ++c)
        StringGridCambios->setColumnWidth(c, anchos[c]);

    connect(BAnterior, &QPushButton::clicked, this, &TFormCambios::BAnteriorClick);
    connect(BSiguiente, &QPushButton::clicked, this, &TFormCambios::BSiguienteClick);
    connect(BPrimera, &QPushButton::clicked, this, &TFormCambios::BPrimeraClick);
    connect(BUltima, &QPushButton::clicked, this, &TFormCambios::BUltimaClick);
    connect(BVerCambios, &QPushButton::clicked, this, &TFormCambios::BVerCambiosClick);
    connect(BSalvarEstado, &QPushButton::clicked, this, &TFormCambios::BSalvarEstadoClick);
    // The three decisions differ only in their result code; the chosen combination itself stays in
    // CombinacionActual.
    connect(BPoner, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BNoPoner, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(BAlto, &QPushButton::clicked, this, [this] { done(mrAbort); });

    Encabezados();
    // Gives both prefixes a value from the untranslated captions, so MuestraCombinacion has a text
    // to put before its number even if PreparaTextos has not run.
    TextoCombinaciones = plat::DeQString(LCombinaciones->text());
    TextoActual = plat::DeQString(LActual->text());
}

TFormCambios::~TFormCambios() = default;

// Takes the captions again once they are translated and adds the total. It must run once, before
// MuestraCombinacion: both labels are later overwritten with prefix plus number, and reading them
// back then would make the old number part of the prefix.
void TFormCambios::PreparaTextos()
{
    TextoCombinaciones = plat::DeQString(LCombinaciones->text());
    TextoActual = plat::DeQString(LActual->text());
    LCombinaciones->setText(plat::AQString(TextoCombinaciones + std::to_string(Escuela().NumCombinaciones)));
}

// Row 0 of the grid acts as the heading, since the real header is hidden. Each caption is looked
// up by key, with the second text as its default; the byte BA in the first one is the ordinal sign
// in Windows-1252.
void TFormCambios::Encabezados()
{
    static const char* const claves[Columnas][2] = {
        {"SNum", "N\xBA"},     {"SAsig", "Asig"},      {"SGrup", "Grup"}, {"SProf", "Prof"},
        {"SAula", "Aula"},     {"SSes", "Ses"},        {"STip", "Tip"},   {"SConex", "Conex"},
        {"SOrigen", "Origen"}, {"SDestino", "Destino"}};
    for (int c = 0; c < Columnas; ++c) {
        auto* item = new QTableWidgetItem(plat::AQString(TraduceTexto(claves[c][0], claves[c][1])));
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        item->setBackground(QColor(212, 208, 200));
        StringGridCambios->setItem(0, c, item);
    }
}

// A cell that was never filled has no item and reads as an empty text.
std::string TFormCambios::Celda(int fila, int columna) const
{
    const QTableWidgetItem* i = StringGridCambios->item(fila, columna);
    return i ? plat::DeQString(i->text()) : std::string();
}

// Escape and the close box arrive here in Qt, so both end with mrCancel instead of QDialog's own
// rejected code.
void TFormCambios::reject()
{
    done(mrCancel);
}

// Redraws the whole window from CombinacionActual and changes nothing in the school data, so it
// can be called after every move, even one that stayed in place.
void TFormCambios::MuestraCombinacion()
{
    QTableWidget* g = StringGridCambios;
    // Starts at 1 to keep the headings. takeItem hands over ownership, so the item has to be
    // deleted here; deleting the null of an empty cell does nothing.
    for (int r = 1; r < g->rowCount(); ++r)
        for (int c = 0; c < Columnas; ++c)
            delete g->takeItem(r, c);
    // Drops the extra rows left by a longer combination.
    g->setRowCount(FilasIniciales);

    const int c = Escuela().CombinacionActual;
    // The index is 0-based and the label counts from 1, so index 0 shows as 1.
    LActual->setText(plat::AQString(TextoActual + std::to_string(c + 1)));
    // With an index outside the table the grid stays empty and the figures keep their previous
    // values.
    if (c < 0 || c >= NumRegistrosCombinacion) return;
    const TCombinacion& comb = Escuela().Combinaciones[c];
    labHuecosp->setText(plat::AQString(Formato("%.1f", comb.Huecos)));
    // Without teachers there is no mean to show.
    labHuecospm->setText(
        plat::AQString(Formato("%.2f", Escuela().NumProfes > 0 ? comb.Huecos / Escuela().NumProfes : 0.0)));
    labxp->setText(plat::AQString(Formato("%.1f", comb.Prohibidas)));
    labpp->setText(plat::AQString(Formato("%.1f", comb.NoPreferidas)));
    labPonder->setText(plat::AQString(Formato("%.1f", comb.Ponderacion)));
    labAlter->setText(plat::AQString(Formato("%.1f", comb.Alternancia)));
    labValor->setText(plat::AQString(Formato("%.1f", comb.Valor)));

    const int u = Paso(Escuela());
    // Adds rows on demand, so a list beyond the initial 20 rows still fits. The grid takes
    // ownership of each new item.
    auto pon = [g](int fila, int col, const std::string& texto) {
        if (fila >= g->rowCount()) g->setRowCount(fila + 1);
        g->setItem(fila, col, new QTableWidgetItem(plat::AQString(texto)));
    };
    // Row 0 is the heading. Fila runs on across all moves and ends one past the last row written.
    Fila = 1;
    // Bounds the stored count by the array size before it is used as a loop limit.
    const int movs = std::clamp<int>(comb.NumMovimientos, 0, MaxMovimientos);
    for (int i = 0; i < movs; ++i) {
        const TMovimiento& mv = comb.Movimientos[i];
        if (mv.Sesion < 0 || mv.Sesion >= MaxSesiones || !Escuela().Sesiones) continue;
        int m = mv.Sesion;
        // Sessions are linked in a ring through Siguiente, and one move lists the whole ring. The
        // walk ends on returning to its start or on an index out of range; the step limit stops a
        // ring that never comes back to the start.
        for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
            const TSesion& s = Escuela().Sesiones[m];
            // Only piece 0 gets a row, so a session split into several pieces is listed once. The
            // walk still advances over the entries it skips.
            if (s.Linea != VACIO && s.Pieza == 0) {
                const int f = Fila;
                char num[16];
                std::snprintf(num, sizeof num, "%3d", f);
                pon(f, 0, num);
                if (s.IdNomAsig >= 0 && s.IdNomAsig < MaxNomAsig)
                    pon(f, 1,
                        Abrev(Escuela().NomAsig[s.IdNomAsig].ABREV,
                              sizeof Escuela().NomAsig[s.IdNomAsig].ABREV));
                // The R value is preferred and the plain one is the fallback; if neither is below
                // INDETERMINADO the cell stays blank.
                const int grupo = s.IdGrupoR < INDETERMINADO ? s.IdGrupoR : s.IdGrupo;
                if (grupo < INDETERMINADO) pon(f, 2, AbrevEntidad(Escuela().Grupos, MaxGrupos, grupo));
                // Teacher and room have a third fallback, the Elegido value, used when both others
                // are undetermined.
                const int prof = s.IdProfR < INDETERMINADO  ? s.IdProfR
                                 : s.IdProf < INDETERMINADO ? s.IdProf
                                                            : s.IdProfElegido;
                if (prof < INDETERMINADO) pon(f, 3, AbrevEntidad(Escuela().Profes, MaxProfes, prof));
                const int aula = s.IdAulaR < INDETERMINADO  ? s.IdAulaR
                                 : s.IdAula < INDETERMINADO ? s.IdAula
                                                            : s.IdAulaElegida;
                if (aula < INDETERMINADO) pon(f, 4, AbrevEntidad(Escuela().Aulas, MaxAulas, aula));
                // A Duracion above one step is taken as the full length; otherwise the length is
                // the number of pieces times the step. With u = 1, Duracion = 1 and NumPiezas = 3
                // it is 3 half hours, shown as 1.5.
                const int len = s.Duracion > u ? s.Duracion : (s.NumPiezas - s.Pieza) * u;
                if (len > 0) pon(f, 5, Formato("%1.1f", len * 0.5));
                if (s.TIPO != 0) pon(f, 6, std::string(1, s.TIPO));
                if (s.Linea >= 0 && s.Linea < MaxLineasAsig && Escuela().LineasAsig[s.Linea].NCON != VACIO)
                    pon(f, 7, std::to_string(Escuela().LineasAsig[s.Linea].NCON));
                // Every row of a ring shows the origin and destination of its move. A negative
                // origin leaves the cell blank.
                if (mv.Origen >= 0) pon(f, 8, TextoCelda(mv.Origen));
                pon(f, 9, TextoCelda(mv.Destino));
                ++Fila;
            }
            m = s.Siguiente;
            if (m == mv.Sesion || m < 0 || m >= MaxSesiones) break;
        }
    }
    g->viewport()->update();
}

void TFormCambios::BAnteriorClick()
{
    // On the first combination the index stays put and the window is just redrawn.
    if (Escuela().CombinacionActual > 0) --Escuela().CombinacionActual;
    MuestraCombinacion();
}

void TFormCambios::BSiguienteClick()
{
    if (Escuela().CombinacionActual < Escuela().NumCombinaciones - 1) ++Escuela().CombinacionActual;
    MuestraCombinacion();
}

void TFormCambios::BPrimeraClick()
{
    Escuela().CombinacionActual = 0;
    MuestraCombinacion();
}

void TFormCambios::BUltimaClick()
{
    // With no combinations the index becomes 0 rather than -1.
    Escuela().CombinacionActual = std::max(0, Escuela().NumCombinaciones - 1);
    MuestraCombinacion();
}

// Opens the change viewer on top of this window. A decision taken there closes this window too,
// with the same code, so the caller cannot tell which of the two it came from.
void TFormCambios::BVerCambiosClick()
{
    int r;
    {
        TFormVerCambios visor(this);
        if (servicios_.Traduce) servicios_.Traduce(&visor);
        visor.FijaOrigen(OrigenVerCambios::Navegador);
        r = visor.exec();
    }
    if (r == mrCancel || r == mrNone) {
        // The viewer may have moved to another combination: show that one.
        MuestraCombinacion();
        return;
    }
    done(r);
}

void TFormCambios::BSalvarEstadoClick()
{
    // Saving a state is not a decision on the ring: the browser stays open.
    if (servicios_.SalvaEstado) servicios_.SalvaEstado();
}

// Runs the window and returns the 0-based index of the accepted combination, -1 when none is
// accepted, or -2 to stop. Browsing always starts at the first combination.
int EligeCombinacionVentana(QWidget* dueno, const ServiciosGeneracion& servicios)
{
    Escuela().CombinacionActual = 0;
    const std::string trabajando = TraduceTexto("STrabajando", " - Trabajando . . .");
    // The text goes through "%s" so that a percent sign in a translation is not read as a
    // conversion, and it is cut to the size of the field.
    std::snprintf(IdiomaActual().TextoMensaje, sizeof IdiomaActual().TextoMensaje, "%s", trabajando.c_str());
    ServDatos().TextoEstado(trabajando);
    ServDatos().CursorEspera(true);
    int r;
    {
        TFormCambios w(dueno, servicios);
        // The order matters: the captions are translated, then taken as prefixes, then completed
        // with numbers by the first drawing.
        if (servicios.Traduce) servicios.Traduce(&w);
        w.PreparaTextos();
        w.MuestraCombinacion();
        r = w.exec();
    }
    ServDatos().TextoEstado({});
    ServDatos().CursorEspera(false);
    switch (r) {
    case mrOk:
        // Accepting counts only if the index names an existing combination. With NumCombinaciones
        // = 0 the index 0 fails the test and the answer is -1.
        return Escuela().CombinacionActual >= 0 && Escuela().CombinacionActual < Escuela().NumCombinaciones
                   ? Escuela().CombinacionActual
                   : -1;
    case mrAbort:
        return -2;
    default:
        return -1; // No, the close box, or any closing that is not a choice
    }
}
