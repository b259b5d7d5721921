/*
 * Lets the user choose background colour, letter colour and fill style for the current record of a
 * table, with two samples that follow each choice. EditaColoresRegistro reads the record, passes
 * the values to TFormColor, runs it and writes them back only after OK. Inside the dialog valores_
 * holds the whole choice: the handlers change it and repaint the samples from it. The values must
 * be set before the dialog is shown, because FormActivate copies them into the widgets at that
 * moment.
 */
#include "dataentry/ui/FormColor.h"

#include "dataentry/ui/RejillasMarco.h"
#include "dataentry/ui/ServiciosMarcoDatos.h"
#include "model/Idioma.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

using namespace entrada;
using namespace modelo;

namespace {

QString T(const char* clave, const char* defecto)
{
    return plat::AQString(TraduceTexto(clave, defecto));
}

// Packs red into the lowest byte, green into the second and blue into the third; alpha is dropped.
// Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
int32_t ValorPlataforma(const QColor& c)
{
    return static_cast<int32_t>(static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
                                (static_cast<uint32_t>(c.blue()) << 16));
}

// Row i of the list is entry i of ColoresLista, and ElegirFondo and ElegirLetra rely on that. The
// items are built with the list as parent, which adds them in order and makes the list their
// owner.
QListWidget* ListaColores(QWidget* padre, const char* nombre)
{
    auto* l = new QListWidget(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    for (int i = 0; i < NumColoresLista; ++i) {
        QPixmap p(12, 12);
        p.fill(ColorPlataforma(ColoresLista[i]));
        // A width of 11 with a one-pixel pen covers pixels 0 to 11, the very edge of the square.
        // The painter is a temporary, so it has finished before the pixmap goes into the icon.
        QPainter(&p).drawRect(0, 0, 11, 11);
        auto* item = new QListWidgetItem(QIcon(p), QString::fromLatin1(EntradaColorLista(i).c_str()), l);
        item->setSizeHint(QSize(0, 16));
    }
    return l;
}

} // namespace

// The position in the array is the stored style number: 0 is solid, 1 is no fill, 2 is horizontal
// lines. EstiloFondoValido is applied first to keep the index within the array.
Qt::BrushStyle EstiloPincel(int estilo)
{
    static const Qt::BrushStyle estilos[NumEstilosFondo] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return estilos[EstiloFondoValido(estilo)];
}

// ---- the sample ----

MuestraColor::MuestraColor(QWidget* padre) : QWidget(padre)
{
    setMinimumSize(60, 40);
}

void MuestraColor::FijaFondo(int32_t color)
{
    fondo_ = color;
    update();
}

void MuestraColor::FijaEstilo(int estilo)
{
    estilo_ = EstiloFondoValido(estilo);
    update();
}

void MuestraColor::FijaLetra(int32_t color)
{
    letra_ = color;
    update();
}

void MuestraColor::Fija(int32_t fondo, int estilo, int32_t letra)
{
    fondo_ = fondo;
    estilo_ = EstiloFondoValido(estilo);
    letra_ = letra;
    update();
}

void MuestraColor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // An outline drawn with a one-pixel pen reaches one pixel past the width and height given, so
    // the rectangle is shrunk or its right and bottom edges would be cut off.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // The hatched styles paint only their lines and NoBrush paints nothing, so the white shows
    // through the gaps.
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.setBrush(QBrush(ColorPlataforma(fondo_), EstiloPincel(estilo_)));
    p.drawRect(r);
    p.setPen(ColorPlataforma(letra_));
    p.drawText(r, Qt::AlignCenter, T("STexto", "Texto"));
}

// Both samples get the same colours, but only Estilada shows the chosen style; Solida is given
// style 0, a solid fill. Either pointer may be null and is then skipped.
void MuestrasColor::Pinta(const ValoresColor& v)
{
    for (MuestraColor* m : {Estilada, Solida}) {
        if (!m) continue;
        m->FijaFondo(v.ColorFondo);
        m->FijaEstilo(m == Estilada ? v.Estilo : 0);
        m->FijaLetra(v.ColorLetra);
    }
}

// ---- the dialog ----

TFormColor::TFormColor(QWidget* dueno) : QDialog(dueno)
{
    setObjectName(QStringLiteral("FormColor"));
    setWindowTitle(T("SColorAsigHor", "Color de la asignatura en el horario"));
    // The size is fixed because the widgets are placed by coordinates and the gradient below runs
    // over exactly these 338 pixels of height.
    setFixedSize(441, 338);
    QPalette pal = palette();
    QLinearGradient g(0, 0, 0, 338);
    g.setColorAt(0, QColor(154, 192, 188));
    g.setColorAt(1, QColor(117, 181, 167));
    pal.setBrush(QPalette::Window, QBrush(g));
    setPalette(pal);
    setAutoFillBackground(true);

    auto etiqueta = [this](const char* nombre, const char* texto, int x, int y) {
        auto* l = new QLabel(QString::fromLatin1(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    etiqueta("LFondo", "Fondo", 12, 8);
    etiqueta("LLetra", "Letra", 152, 8);
    fondo_ = ListaColores(this, "fcColorListFondo");
    fondo_->setGeometry(12, 26, 130, 300);
    letra_ = ListaColores(this, "fcColorListLetra");
    letra_->setGeometry(152, 26, 130, 300);
    // A single click only moves the selection; the colour is taken on a double click.
    connect(fondo_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { ElegirFondo(fondo_->row(i)); });
    connect(letra_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { ElegirLetra(letra_->row(i)); });

    etiqueta("LEstilo", "Estilo (S\xF3lo al imprimir)", 296, 8);
    estilo_ = new QComboBox(this);
    estilo_->setObjectName(QStringLiteral("ComboBoxEstilo"));
    estilo_->setEditable(false); // a typed text could name no style
    estilo_->setGeometry(296, 26, 134, 24);
    connect(estilo_, &QComboBox::currentIndexChanged, this, &TFormColor::ComboBoxEstiloChange);

    etiqueta("LMuestra", "Muestra", 296, 62);
    muestra_ = new MuestraColor(this);
    muestra_->setObjectName(QStringLiteral("ShapeMuestra"));
    muestra_->setGeometry(296, 80, 64, 48);
    solida_ = new MuestraColor(this);
    solida_->setObjectName(QStringLiteral("ShapeMuestraSolido"));
    solida_->setGeometry(366, 80, 64, 48);

    auto boton = [this](const char* nombre, const char* texto, int y) {
        auto* b = new QPushButton(QString::fromLatin1(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(316, y, 100, 28);
        return b;
    };
    QPushButton* ok = boton("BOK", "OK", 220);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(boton("BCancelar", "Cancelar", 256), &QPushButton::clicked, this, &QDialog::reject);
    connect(boton("BOtrosColores", "Otros Colores", 160), &QPushButton::clicked, this,
            &TFormColor::BOtrosColoresClick);
}

TFormColor::~TFormColor() = default;

// Refreshes the widgets at every show. FormActivate starts from valores_, so choices already made
// are kept.
void TFormColor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFormColor::PintaMuestras()
{
    MuestrasColor{muestra_, solida_}.Pinta(valores_);
}

void TFormColor::FormActivate()
{
    // Refilling the style box signals index changes: the first item added to an empty box makes
    // index 0 current. Without the flag, ComboBoxEstiloChange would store style 0 before the saved
    // style is selected below.
    activando_ = true;
    valores_.Estilo = EstiloFondoValido(valores_.Estilo);
    PintaMuestras();
    fondo_->setCurrentRow(IndiceColorLista(valores_.ColorFondo));
    letra_->setCurrentRow(IndiceColorLista(valores_.ColorLetra));
    estilo_->clear();
    for (const auto& [clave, texto] : EstilosColor)
        estilo_->addItem(T(clave, texto));
    estilo_->setCurrentIndex(valores_.Estilo);
    activando_ = false;
}

void TFormColor::ElegirFondo(int indice)
{
    // The index counts both as the list's row and as the position in ColoresLista, so anything
    // outside the table, such as -1 for no row, is ignored.
    if (indice < 0 || indice >= NumColoresLista) return;
    valores_.ColorFondo = ColoresLista[indice];
    PintaMuestras();
}

void TFormColor::ElegirLetra(int indice)
{
    if (indice < 0 || indice >= NumColoresLista) return;
    valores_.ColorLetra = ColoresLista[indice];
    PintaMuestras();
}

void TFormColor::ComboBoxEstiloChange(int indice)
{
    if (activando_ || indice < 0) return;
    valores_.Estilo = EstiloFondoValido(indice);
    PintaMuestras();
}

// Changes the background only. The colour need not be one of the list, and the row selected there
// stays where it was.
void TFormColor::BOtrosColoresClick()
{
    QColorDialog d(ColorPlataforma(valores_.ColorFondo), this);
    d.setObjectName(QStringLiteral("ColorDialog"));
    d.setOption(QColorDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted) return;
    valores_.ColorFondo = ValorPlataforma(d.selectedColor());
    PintaMuestras();
}

// ---- the protocol ----

bool EditaColoresRegistro(QWidget* dueno, plat::Tabla& t, const char* clave, const char* defecto,
                          const std::function<void(const ValoresColor&)>& pinta)
{
    // Nothing to edit without an open table and a row. The result is true only when new values
    // were written; cancelling, an unreadable colour and a refused write give false too.
    if (!t.Activa() || t.NumRegistros() == 0) return false;
    ValoresColor v;
    std::string malo;
    if (!LeeColoresRegistro(t, v, &malo)) {
        // The row is left as it is: the user mends the text in the grid.
        std::string texto(1, '\'');
        texto += malo;
        texto += "' ";
        texto += TraduceTexto("SNoEsColor", "no es un color v\xE1lido");
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, texto);
        return false;
    }
    TFormColor d(dueno);
    // Translation is optional and runs before the title is set, so the caller's title is the one
    // that stays.
    if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(&d);
    d.setWindowTitle(T(clave, defecto));
    d.FijaValores(v);
    const bool ok = d.exec() == QDialog::Accepted;
    if (!ok) return false;
    ValoresColor nuevo = d.Valores();
    nuevo.Estilo = EstiloFondoValido(nuevo.Estilo);
    // A write the table refuses (another program keeps it) says why and
    // leaves the row, and the samples showing it, as they were.
    const bool escrito = plat::EjecutaOrden([&] { EscribeColoresRegistro(t, nuevo); });
    // A write that stops halfway can leave the row in edit, and cancelling puts the table back to
    // browsing with the old values.
    if (!escrito && t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Cancela();
    if (escrito && pinta) pinta(nuevo);
    return escrito;
}

bool EditaColoresRegistro(QWidget* dueno, plat::Tabla& t, const char* clave, const char* defecto,
                          MuestrasColor muestras)
{
    // The lambda keeps its own copy of the two sample pointers, and is mutable because Pinta is
    // not a const method.
    return EditaColoresRegistro(dueno, t, clave, defecto,
                                [muestras](const ValoresColor& v) mutable { muestras.Pinta(v); });
}
