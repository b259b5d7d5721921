/*
 * Draws the matrix of one connection as a grid of cells and turns clicks, drags, arrow keys and
 * buttons into calls on the distribution commands. The state they share is the global DistriConex,
 * which the grid reads on each paint, so a command changes that state first and the grid is
 * repainted or resized afterwards. The grid does not drag blocks itself: it reports the mouse's x
 * through callbacks that the panel sets in its constructor. Commands that alter the arrangement
 * mark the school's data as modified, and a rebuild or a colour edit ends with a call back to the
 * panel's owner.
 */
#include "dataentry/ui/PanelConex.h"

#include "dataentry/DibujoConex.h"
#include "dataentry/DistriConex.h"
#include "dataentry/ui/PanelColor.h"
#include "dataentry/ui/RejillasMarco.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "platform/qt/ListaDibujoQt.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace entrada;
using namespace modelo;

namespace {

// Gates the drop of a block and the rearrangement by level. Without a shown connection it is false
// too.
bool Flexible()
{
    const TConexion* c = ConexionActual();
    return c && c->Reparto > 0;
}

} // namespace

// ---- the grid ----

RejillaConex::RejillaConex(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("DGConex"));
    setFocusPolicy(Qt::StrongFocus);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    setFont(f);
}

void RejillaConex::Dimensiona()
{
    const TConexion* c = ConexionActual();
    if (!c) {
        filas_ = columnas_ = 0;
    } else {
        // One column more for the row labels, and another when the connection is flexible: with 4
        // used columns that makes 6, or 6 * 16 = 96 pixels. The 2 extra rows are the column
        // numbers and the block row.
        columnas_ = DistriConex.ColumnasUsadas + 1 + (c->Reparto > 0 ? 1 : 0);
        filas_ = c->Filas + 2;
    }
    // The current cell stays off the label column and the two top rows. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow, when there is
    // no connection and both counts are 0.
    fila_ = std::clamp(fila_, 2, std::max(filas_ - 1, 2));
    columna_ = std::clamp(columna_, 1, std::max(columnas_ - 1, 1));
    const int ancho = columnas_ * (Celda + Linea),
              alto = filas_ > 1 ? Rectangulo(filas_ - 1, 0).bottom() + Linea : 0;
    setFixedSize(std::max(ancho, 1), std::max(alto, 1));
    update();
}

int RejillaConex::Alto(int fila) const
{
    return fila == 1 ? 3 : Celda;
}

// Rows differ in height, so y is summed row by row: row 2 starts at 16 + 5 = 21 and row 3 at 37.
// Columns are all equal and need only a product.
QRect RejillaConex::Rectangulo(int fila, int columna) const
{
    int y = 0;
    for (int r = 0; r < fila; ++r)
        y += Alto(r) + Linea;
    return QRect(columna * (Celda + Linea), y, Celda, Alto(fila));
}

// The line under a row counts as part of that row, and a point below the grid gives the last row.
// With no rows the result is -1, which FijaCelda raises to 2.
int RejillaConex::FilaEn(int y) const
{
    for (int r = 0, arriba = 0; r < filas_; ++r) {
        arriba += Alto(r) + Linea;
        if (y < arriba) return r;
    }
    return filas_ - 1;
}

int RejillaConex::ColumnaEn(int x) const
{
    return std::clamp(x / (Celda + Linea), 0, std::max(columnas_ - 1, 0));
}

int RejillaConex::ColumnaMatriz(int x)
{
    // Matrix column 0 starts at x = 18, after the label cell and two lines, so x = 33 still gives
    // 0 and x = 34 gives 1. The sign is tested before dividing because -5 / 16 would truncate to 0
    // and pass for the first column. There is no upper limit: x past the last column gives a
    // larger number.
    const int resto = x - Celda - 2 * Linea;
    return resto < 0 ? -1 : resto / (Celda + Linea);
}

void RejillaConex::FijaCelda(int fila, int columna)
{
    fila_ = std::clamp(fila, 2, std::max(filas_ - 1, 2));
    columna_ = std::clamp(columna, 1, std::max(columnas_ - 1, 1));
    update();
}

void RejillaConex::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!ConexionActual()) return;
    p.setFont(font());
    const EstadoDistriConex& S = DistriConex;
    OpcionesDibujoConex o;
    o.Conexion = S.ConexionMostrada;
    o.Filas = filas_;
    o.Columnas = columnas_;
    o.FilaActual = fila_;
    o.ColumnaActual = columna_;
    // DistriConex counts matrix rows from 0, while the grid has two rows above them.
    o.FilaRoja = S.FilaActualConex + 2;
    o.ColumnasUsadas = S.ColumnasUsadas;
    o.FilasConexion = S.FilasConexion;
    o.Celda = Celda;
    o.Linea = Linea;
    plat::PintaListaDibujo(p, DibujaMatrizConexion(o));
}

void RejillaConex::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    // The cell is set before the callback because the panel's handler reads the row back through
    // Fila().
    FijaCelda(FilaEn(e->pos().y()), ColumnaEn(e->pos().x()));
    if (alPulsar_) alPulsar_(e->pos().x());
}

void RejillaConex::mouseReleaseEvent(QMouseEvent* e)
{
    if (alSoltar_) alSoltar_(e->pos().x());
}

void RejillaConex::keyPressEvent(QKeyEvent* e)
{
    int f = fila_, c = columna_;
    switch (e->key()) {
    case Qt::Key_Up:
        --f;
        break;
    case Qt::Key_Down:
        ++f;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // FijaCelda limits the move to the matrix, so the row passed on is the limited fila_ and not
    // f, which may lie outside.
    FijaCelda(f, c);
    FijaFilaActual(fila_);
}

void RejillaConex::keyReleaseEvent(QKeyEvent* e)
{
    FijaFilaActual(fila_);
    if (alMoverCelda_) alMoverCelda_();
    update();
    QWidget::keyReleaseEvent(e);
}

// ---- the panel ----

TFormDistriConex::TFormDistriConex(plat::Tabla& conex, QWidget* padre) : QWidget(padre), t_(conex)
{
    setObjectName(QStringLiteral("FormDistriConex"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto* titulo = new QLabel(QStringLiteral("Distribuci\u00f3n de las sesiones "), this);
    titulo->setObjectName(QStringLiteral("LDistribucion"));
    v->addWidget(titulo);

    cabecera_ = new QWidget(this);
    cabecera_->setObjectName(QStringLiteral("Draw3D8"));
    cabecera_->setAutoFillBackground(true);
    QPalette pal = cabecera_->palette();
    QLinearGradient g(0, 0, 0, 120);
    g.setColorAt(0, QColor(154, 192, 188));
    g.setColorAt(1, QColor(117, 181, 167));
    pal.setBrush(QPalette::Window, QBrush(g));
    cabecera_->setPalette(pal);
    auto* cv = new QVBoxLayout(cabecera_);
    // Makes a header button wired to one of the panel's methods and returns it, so that those
    // hidden for a plain connection can be kept in a member.
    auto boton = [this, cv](const char* nombre, const QString& texto, void (TFormDistriConex::*accion)()) {
        auto* b = new QPushButton(texto, cabecera_);
        b->setObjectName(QString::fromLatin1(nombre));
        connect(b, &QPushButton::clicked, this, accion);
        cv->addWidget(b);
        return b;
    };
    boton("BActDistribSes", QStringLiteral("Actualizar/Primera/Quitar"),
          &TFormDistriConex::BActDistribSesClick);
    otra_ = boton("BOtra", QStringLiteral("Otra combinaci\u00f3n"), &TFormDistriConex::BOtraClick);
    otra2_ =
        boton("BOtra2", QStringLiteral("Otra combinaci\u00f3n por nivel"), &TFormDistriConex::BOtra2Click);
    fijar_ = new QCheckBox(QStringLiteral("Fijar"), cabecera_);
    fijar_->setObjectName(QStringLiteral("CBFijarConex"));
    connect(fijar_, &QCheckBox::clicked, this, &TFormDistriConex::CBFijarConexClick);
    cv->addWidget(fijar_);
    v->addWidget(cabecera_);

    auto* h = new QHBoxLayout;
    muestra_ = new MuestraColor(this);
    muestra_->setObjectName(QStringLiteral("ShapeMuestraConex"));
    solida_ = new MuestraColor(this);
    solida_->setObjectName(QStringLiteral("ShapeMuestraSolidoConex"));
    h->addWidget(muestra_);
    h->addWidget(solida_);
    auto* color = new QPushButton(QStringLiteral("Color"), this);
    color->setObjectName(QStringLiteral("BColorConex"));
    connect(color, &QPushButton::clicked, this, &TFormDistriConex::BColorConexClick);
    h->addWidget(color);
    v->addLayout(h);

    diaHora_ = new QLabel(this);
    diaHora_->setObjectName(QStringLiteral("LDiaHora"));
    v->addWidget(diaHora_);

    desliza_ = new QScrollArea(this);
    rejilla_ = new RejillaConex(desliza_);
    desliza_->setWidget(rejilla_);
    desliza_->setWidgetResizable(false);
    v->addWidget(desliza_, 1);
    rejilla_->AlMoverCelda([this] { MuestraDiaHora(); });
    rejilla_->AlPulsar([this](int x) {
        // The row goes into DistriConex first, since the next line starts the drag from
        // FilaActualConex. A ColumnaOrigen of 0 or more afterwards means that a drag is under way.
        FijaFilaActual(rejilla_->Fila());
        EmpiezaArrastre(DistriConex.FilaActualConex, RejillaConex::ColumnaMatriz(x));
        if (DistriConex.ColumnaOrigen >= 0) QApplication::setOverrideCursor(Qt::DragMoveCursor);
        rejilla_->update();
    });
    rejilla_->AlSoltar([this](int x) {
        // Read before the drop, which works on the same state. Qt stacks override cursors, so the
        // one pushed on the press is popped here under the same test.
        const bool arrastrando = DistriConex.ColumnaOrigen >= 0;
        if (arrastrando) QApplication::restoreOverrideCursor();
        MuestraDiaHora();
        if (!arrastrando || !Flexible()) return;
        if (SueltaArrastre(RejillaConex::ColumnaMatriz(x))) Escuela().DatosModificados = 1;
        // The drop may change the number of used columns, so the grid is measured again and not
        // just repainted.
        rejilla_->Dimensiona();
    });
    DistriConex.ConexionMostrada = VACIO;
}

// The leading :: calls the global function of the same name, which has to run before
// ConexionActual is read; without it this method would call itself.
void TFormDistriConex::MuestraConexion(int n)
{
    ::MuestraConexion(n);
    const TConexion* c = ConexionActual();
    const bool hay = c && c->Filas > 0 && c->Columnas > 0;
    cabecera_->setVisible(hay);
    desliza_->setVisible(hay);
    // Reparto 2 is a flexible connection that is fixed. setChecked does not emit clicked, so
    // showing a connection neither runs CBFijarConexClick nor marks the data as modified.
    fijar_->setChecked(c && c->Reparto == 2);
    diaHora_->clear();
    rejilla_->Dimensiona();
}

void TFormDistriConex::MuestraColores()
{
    PintaMuestrasRegistro(t_, {muestra_, solida_});
}

// Shows the header in any case, so MuestraConexion has to come after it to hide the header again
// for a connection without rows or columns.
void TFormDistriConex::MuestraBotones(bool flexible)
{
    otra_->setVisible(flexible);
    otra2_->setVisible(flexible);
    fijar_->setVisible(flexible);
    cabecera_->show();
}

void TFormDistriConex::MuestraDiaHora()
{
    // Grid row 2 and column 1 are matrix row 0 and column 0.
    diaHora_->setText(plat::AQString(TextoDiaHora(rejilla_->Fila() - 2, rejilla_->Columna() - 1)));
}

void TFormDistriConex::BActDistribSesClick()
{
    if (!ConexionActual()) return;
    if (HaySesionesColocadas()) {
        // Any answer but yes leaves everything as it was. The message is split after \xBF because
        // a hex escape takes in every hex digit that follows, and the C of the next word is one.
        if (plat::MuestraMensaje(
                plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia,
                TraduceTexto("SHaySesColocEnConex",
                             "Hay sesiones colocadas en esta conexi\xF3n. Para efectuar esta "
                             "acci\xF3n hay que quitarlas. \xBF"
                             "Continuar?"),
                plat::Botones::SiNo) != plat::Respuesta::Si)
            return;
        QuitaSesionesColocadas();
    }
    RedistribuyeConexion();
    Escuela().DatosModificados = 1;
    rejilla_->Dimensiona();
    // Called last, so that the owner refreshes its windows from the new arrangement.
    if (trasRedistribuir_) trasRedistribuir_();
}

void TFormDistriConex::BOtraClick()
{
    if (OtraCombinacion()) Escuela().DatosModificados = 1;
    rejilla_->update();
}

void TFormDistriConex::BOtra2Click()
{
    if (!Flexible()) return;
    // The grid's current row becomes the row in DistriConex first, because the rearrangement by
    // level is asked for that row.
    FijaFilaActual(rejilla_->Fila());
    if (OtraCombinacionPorNivel(DistriConex.FilaActualConex)) Escuela().DatosModificados = 1;
    rejilla_->update();
}

void TFormDistriConex::CBFijarConexClick()
{
    FijaConexion(fijar_->isChecked());
    Escuela().DatosModificados = 1;
}

void TFormDistriConex::BColorConexClick()
{
    if (!t_.Activa() || t_.NumRegistros() == 0) return;
    if (EditaColoresRegistro(this, t_, "SColorConexHor", "Color de la conexi\xF3n en el horario",
                             {muestra_, solida_}))
        Escuela().DatosModificados = 1;
    // The shown connection's record follows its row (both are the same
    // connection: the frame shows the row's connection).
    const int n = DistriConex.ConexionMostrada;
    const std::string abrev = t_("ABREV").ComoTexto();
    ValoresColor v;
    // The colours are copied only if the row's ABREV, read as a number, is the shown connection:
    // "12" matches 12, while text without a leading number gives 0 and is stopped by n >= 1.
    if (Escuela().Conexiones && n >= 1 && n <= 999 && std::atoi(abrev.c_str()) == n &&
        LeeColoresRegistro(t_, v)) {
        Escuela().Conexiones[n].COLORFONDO = v.ColorFondo;
        Escuela().Conexiones[n].ESTILOFOND = v.Estilo;
        Escuela().Conexiones[n].COLORFUENT = v.ColorLetra;
    }
    if (trasColor_) trasColor_();
}
