/*
 * Fills an editable combo from a table, one entry per visible row, with the key kept as item data
 * apart from the padded text on show. Choosing an entry writes that key into the edit, and
 * refilling keeps what the edit held.
 */
#include "solution/ui/ComboBusqueda.h"

#include "platform/qt/TextoQt.h"
#include "platform/tablas/DbfArchivo.h"

#include <QAbstractItemView>
#include <QLineEdit>

TComboBusqueda::TComboBusqueda(plat::Tabla* lista, std::string campo,
                               std::vector<std::pair<std::string, int>> columnas, QWidget* padre)
    : QComboBox(padre), lista_(lista), campo_(std::move(campo)), columnas_(std::move(columnas))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The list shows the whole row, the edit only its key.
    connect(this, &QComboBox::activated, this, [this](int i) { setEditText(itemData(i).toString()); });
    Rellena();
}

void TComboBusqueda::Rellena()
{
    // Saved first because clear() also empties the edit.
    const QString escrito = currentText();
    clear();
    if (lista_ && lista_->Activa()) {
        const plat::ArchivoDbf* a = lista_->Archivo();
        const int clave = a ? a->IndiceCampo(campo_) : -1;
        if (clave >= 0) {
            for (int fila = 0; fila < lista_->FilasVisibles(); ++fila) {
                const QString valor = plat::AQString(lista_->TextoEnFila(fila, clave)).trimmed();
                // Padding the key to 5 characters lines up the fields that follow it.
                QString texto = valor.leftJustified(5);
                for (const auto& [nombre, ancho] : columnas_) {
                    const int c = a->IndiceCampo(nombre);
                    if (c >= 0)
                        texto += QLatin1Char(' ') + plat::AQString(lista_->TextoEnFila(fila, c)).left(ancho);
                }
                addItem(texto.trimmed(), valor);
            }
        }
    }
    // Adding to an empty combo selects its first entry, so the selection is dropped before the
    // saved text returns.
    setCurrentIndex(-1);
    setEditText(escrito);
}

void TComboBusqueda::FijaTituloLista(const QString& titulo)
{
    titulo_ = titulo;
    view()->setWindowTitle(titulo);
    setToolTip(titulo);
}
