/*
 * Builds a modal box with the program's texts and a school name in one centred column above an OK
 * button. MuestraAcercaDe creates it on the stack, has it translated and blocks in exec() until it
 * closes. The minimum width is computed at the end of the constructor and again on each title or
 * font change, so a title replaced by the translation still fits.
 */
#include "shell/ui/AcercaDe.h"

#include "platform/qt/TextoQt.h"
#include "shell/ui/Traduccion.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With `puntos` at 0 the label keeps its default font size. `padre` owns the label.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int puntos, bool negrita)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    if (puntos > 0) f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}

} // namespace

TFormAcercade::TFormAcercade(QWidget* owner, const std::string& centro) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAcercade"));
    setWindowTitle(QStringLiteral("Acerca de Velmora V-8"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Etiqueta(this, "LabelPrograma", QStringLiteral("Velmora V-8"), 18, true));
    l->addWidget(Etiqueta(this, "LabelEdicion", QStringLiteral("Edición profesional"), 0, false));
    l->addWidget(Etiqueta(this, "LabelGenerador", QStringLiteral("Generador de horarios"), 12, true));
    l->addWidget(Etiqueta(this, "LabelVersion", QStringLiteral("Versión: 8.04"), 0, false));
    // The school's name is put in when the box is created, never from the language file.
    OvcLabelNombre = Etiqueta(this, "OvcLabelNombre", plat::AQString(centro), 11, true);
    // Plain text keeps a name holding characters such as < or & from being read as markup.
    OvcLabelNombre->setTextFormat(Qt::PlainText);
    l->addWidget(OvcLabelNombre);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(BOK, 0, Qt::AlignCenter);
    AjustaAncho();
}

void TFormAcercade::AjustaAncho()
{
    // A title bar shows the title in a bold face beside the window's icon and
    // its three buttons; the box is never narrower than that.
    QFont negrita = font();
    negrita.setBold(true);
    const int paraTitulo = QFontMetrics(negrita).horizontalAdvance(windowTitle()) + 160;
    // setWindowTitle in the constructor already leads here through changeEvent, before there is a
    // layout, hence the null test.
    const int paraTextos = layout() ? layout()->minimumSize().width() : 0;
    // With a title needing 310 pixels and texts needing 250, the minimum becomes 310.
    setMinimumWidth(std::max(paraTitulo, paraTextos));
}

void TFormAcercade::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Setting a minimum width raises neither of these two events, so this does not call itself
    // again.
    if (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::FontChange) AjustaAncho();
}

void MuestraAcercaDe(QWidget* owner, const std::string& centro)
{
    TFormAcercade caja(owner, centro);
    TraduceFormulario(&caja);
    caja.exec();
}
