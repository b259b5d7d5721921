/*
 * Shows a row of four buttons, each of which closes the dialog with its own result code, which the
 * caller gets from exec.
 */
#include "solution/ui/FormPermutar.h"

#include "platform/qt/TextoQt.h"

#include <QHBoxLayout>
#include <QPushButton>

TFormPermutar::TFormPermutar(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPermutar"));
    setWindowTitle(QStringLiteral("Permutar"));
    auto* l = new QHBoxLayout(this);
    const struct
    {
        const char* nombre;
        const char* texto;
        int resultado;
    } botones[] = {{"BitBtnMarcar", "&Marcar", 6},
                   {"BitBtnPermutar", "&Permutar", 1},
                   {"BitBtnLimpiar", "&Limpiar", 7},
                   {"BitBtnCerrar", "&Cerrar", 2}};
    for (const auto& b : botones) {
        auto* p = new QPushButton(plat::AQString(b.texto), this);
        p->setObjectName(QString::fromLatin1(b.nombre));
        l->addWidget(p);
        // Copied because the connection outlives the local table: a reference to its row would
        // dangle once the constructor returns.
        const int r = b.resultado;
        connect(p, &QPushButton::clicked, this, [this, r] { done(r); });
    }
}
