/*
 * Builds a notice label and switches between it and a list, by whether there is a text to tell.
 */
#include "platform/qt/ListaNoHecha.h"

#include "platform/qt/TextoQt.h"

namespace plat {

QLabel* CreaAvisoLista(QWidget* padre)
{
    auto* aviso = new QLabel(padre);
    aviso->setObjectName(QStringLiteral("labListaNoHecha"));
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    aviso->setMargin(8);
    aviso->hide();
    return aviso;
}

void MuestraListaOAviso(QWidget* lista, QLabel& aviso, const std::string& texto)
{
    // An empty text leaves the old words in the label, which is then hidden.
    if (!texto.empty()) aviso.setText(AQString(texto));
    aviso.setVisible(!texto.empty());
    if (lista) lista->setVisible(texto.empty());
}

} // namespace plat
