/*
 * Builds labels, the OK and Cancelar row and table lookups the same way for several dialogs,
 * parented to the widget they are given.
 */
#include "solution/ui/ControlesDialogo.h"

#include "dataentry/Modulo.h"
#include "model/Idioma.h"
#include "platform/qt/TextoQt.h"
#include "solution/ui/ComboBusqueda.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace entrada;
using namespace modelo;

QLabel* EtiquetaDialogo(const char* nombre, const char* texto, QWidget* padre)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

void BotonesOKCancelar(QDialog* dialogo, QBoxLayout* raiz, QPushButton*& ok, QPushButton*& cancelar)
{
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), dialogo);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("Cancelar"), dialogo);
    cancelar->setObjectName(QStringLiteral("BCancelar"));
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);
    // 1 equals QDialog::Accepted. The 2 of the other button differs from QDialog::Rejected (0),
    // which Escape gives, so callers should compare with 1 and not test for nonzero.
    QObject::connect(ok, &QPushButton::clicked, dialogo, [dialogo] { dialogo->done(1); });
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, [dialogo] { dialogo->done(2); });
}

TComboBusqueda* ComboBusquedaDialogo(const char* nombre, plat::Tabla TDataMod::*tabla,
                                     std::vector<std::pair<std::string, int>> columnas, const char* clave,
                                     const char* titulo, QWidget* padre)
{
    // `tabla` is a pointer to member, resolved against DataMod only when there is one; otherwise
    // the lookup gets a null table.
    auto* c = new TComboBusqueda(DataMod ? &(DataMod->*tabla) : nullptr, "ABREV", std::move(columnas), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->FijaTituloLista(plat::AQString(TraduceTexto(clave, titulo)));
    c->setMinimumContentsLength(4);
    return c;
}
