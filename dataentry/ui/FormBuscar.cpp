/*
 * Floating dialog that finds and replaces text in one field of a table named by its owner. Each
 * button asks destino_ for the table and field, gathers the choices with Opciones and hands the
 * work to the search functions inside EjecutaOrden. Afterwards despuesDeMover_ lets the owner
 * refresh its view. No table is kept between two presses, and closing only hides the dialog.
 */
#include "dataentry/ui/FormBuscar.h"

#include "model/Idioma.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace entrada;
using namespace modelo;

TFormBuscar::TFormBuscar(std::function<Destino()> destino, QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      destino_(std::move(destino))
{
    setObjectName(QStringLiteral("FormBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    // The user can move to another row or column while the dialog is open; the next press picks up
    // the new place through destino_.
    setModal(false);
    auto* g = new QGridLayout(this);
    auto etiqueta = [this](const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromLatin1(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    buscar_ = new QLineEdit(this);
    buscar_->setObjectName(QStringLiteral("TextoBuscar"));
    reemplazar_ = new QLineEdit(this);
    reemplazar_->setObjectName(QStringLiteral("TextoReemplazar"));
    g->addWidget(etiqueta("LBuscar", "Buscar:"), 0, 0);
    g->addWidget(buscar_, 0, 1, 1, 2);
    g->addWidget(etiqueta("LReemplazar", "Reemplazar:"), 1, 0);
    g->addWidget(reemplazar_, 1, 1, 1, 2);
    completa_ = new QCheckBox(QStringLiteral("Palabra completa"), this);
    completa_->setObjectName(QStringLiteral("CBPalabraCompleta"));
    mayoMin_ = new QCheckBox(plat::AQString("May\xFAsculas o min\xFAsculas"), this);
    mayoMin_->setObjectName(QStringLiteral("CBMayoMin"));
    mayoMin_->setChecked(true);
    g->addWidget(completa_, 2, 0, 1, 2);
    g->addWidget(mayoMin_, 3, 0, 1, 2);
    auto* direccion = new QGroupBox(plat::AQString("Direcci\xF3n"), this);
    direccion->setObjectName(QStringLiteral("RBDireccion"));
    auto* h = new QHBoxLayout(direccion);
    // Both radio buttons have the group box as parent, so checking one clears the other, and
    // Opciones needs to read only atras_.
    adelante_ = new QRadioButton(direccion);
    adelante_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    adelante_->setChecked(true);
    atras_ = new QRadioButton(direccion);
    atras_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    h->addWidget(adelante_);
    h->addWidget(atras_);
    g->addWidget(direccion, 2, 2, 2, 1);
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromLatin1(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        // In a QDialog push buttons are auto-default, so Enter in a text field would press one of
        // them. Turning this off leaves replacing to a deliberate press.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* bBusca = boton("BBusca", "&Buscar");
    QPushButton* bReemplazar = boton("BReemplazar", "&Reemplazar");
    QPushButton* bTodo = boton("BReemplazaTodo", "Reemplazar &todo");
    g->addWidget(bBusca, 4, 0);
    g->addWidget(bReemplazar, 4, 1);
    g->addWidget(bTodo, 4, 2);
    connect(bBusca, &QPushButton::clicked, this, &TFormBuscar::BBuscaClick);
    connect(bReemplazar, &QPushButton::clicked, this, &TFormBuscar::BReemplazarClick);
    connect(bTodo, &QPushButton::clicked, this, &TFormBuscar::ReemplazaTodo0Click);
}

OpcionesBusqueda TFormBuscar::Opciones() const
{
    OpcionesBusqueda o;
    o.palabraCompleta = completa_->isChecked();
    // A ticked box means that case is ignored. It starts ticked, so a search for "ana" also
    // accepts "ANA" until the user clears it.
    o.sinCaso = mayoMin_->isChecked();
    o.atras = atras_->isChecked();
    return o;
}

int TFormBuscar::Busca()
{
    const Destino d = destino_ ? destino_() : Destino{};
    if (!d.tabla || d.campo.empty()) return 0;
    const bool hallada = BuscaFila(*d.tabla, d.campo, plat::DeQString(buscar_->text()), Opciones());
    // Called after a miss as well, so the owner's grids agree with the table wherever the search
    // left it.
    if (despuesDeMover_) despuesDeMover_();
    return hallada ? 1 : 0;
}

void TFormBuscar::BBuscaClick()
{
    int hallada = 0;
    // Silent in two cases: the search failed to run, or it found a row. The end-of-list message is
    // for a search that ran and found nothing.
    if (!plat::EjecutaOrden([&] { hallada = Busca(); }) || hallada) return;
    plat::MuestraMensaje(plat::TipoMensaje::Informacion, IdiomaActual().TituloAtencion,
                         TraduceTexto("SFinalLista", "Se ha llegado al final de la lista"));
}

void TFormBuscar::BReemplazarClick()
{
    // Asked once per press, so the check and the replacement use the same table and field.
    const Destino d = destino_ ? destino_() : Destino{};
    if (!d.tabla || d.campo.empty()) return;
    plat::EjecutaOrden([&] {
        ReemplazaFila(*d.tabla, d.campo, plat::DeQString(buscar_->text()),
                      plat::DeQString(reemplazar_->text()), Opciones());
    });
    // Runs even when the replacement failed, so the grids show the table as it now stands.
    if (despuesDeMover_) despuesDeMover_();
}

void TFormBuscar::ReemplazaTodo0Click()
{
    const Destino d = destino_ ? destino_() : Destino{};
    if (!d.tabla || d.campo.empty()) return;
    plat::EjecutaOrden([&] {
        ::ReemplazaTodo(*d.tabla, d.campo, plat::DeQString(buscar_->text()),
                        plat::DeQString(reemplazar_->text()), Opciones());
    });
    if (despuesDeMover_) despuesDeMover_();
}

void TFormBuscar::closeEvent(QCloseEvent* e)
{
    // Hidden, not freed: its texts and options stay for the next search.
    hide();
    e->ignore();
}
