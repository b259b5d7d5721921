/*
 * Offers the given data folders in a list and tells the caller which one was accepted. A line
 * shows a readable form of the folder name but carries its original bytes, and Seleccion returns
 * those bytes. The Ok button and a double click meet in BOKClick, which closes the dialog when a
 * line is selected.
 */
#include "organiser/ui/SelecDatosForm.h"

#include "organiser/ui/Fondo.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

TSelecDatosForm::TSelecDatosForm(QWidget* owner, const std::vector<std::string>& carpetas) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelecDatosForm"));
    setWindowTitle(QStringLiteral("Seleccionar datos"));
    setFixedSize(402, 263);

    Explicacion =
        TextoExplicativo(this, QRect(8, 8, 386, 62),
                         QStringLiteral("Seleccione la carpeta correspondiente al curso académico con el que "
                                        "quiere trabajar y pulse \"Ok\".\nSi no aparece ninguna, debe "
                                        "salir de esta pantalla e importar datos."));

    ListaCursos = new QListWidget(this);
    ListaCursos->setObjectName(QStringLiteral("ListBox1"));
    ListaCursos->setGeometry(8, 76, 386, 140);
    for (const std::string& n : carpetas) {
        const QByteArray bytes = QByteArray::fromStdString(n);
        // Naming the list as parent adds the line to it and gives it the ownership.
        auto* linea = new QListWidgetItem(plat::AQString(plat::RutaMostrable(n)), ListaCursos);
        // The shown text may differ from the name on disk, so the bytes travel with the line and
        // are not rebuilt from the text.
        linea->setData(Qt::UserRole, bytes);
    }

    BOK = new QPushButton(QStringLiteral("Ok"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setGeometry(104, 226, 90, 28);
    BOK->setDefault(true);
    // Nothing is selected yet; the selection signal below switches the button on and off.
    BOK->setEnabled(false);
    BotonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BitBtn1"));
    BotonCancelar->setGeometry(208, 226, 90, 28);

    connect(ListaCursos, &QListWidget::itemSelectionChanged, this,
            [this] { BOK->setEnabled(!ListaCursos->selectedItems().isEmpty()); });
    connect(ListaCursos, &QListWidget::itemDoubleClicked, this, [this] { BOKClick(); });
    connect(BOK, &QPushButton::clicked, this, &TSelecDatosForm::BOKClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelecDatosForm::BOKClick()
{
    // An empty name counts as no selection, so the dialog stays open.
    if (!Seleccion().empty()) accept();
}

std::string TSelecDatosForm::Seleccion() const
{
    const QList<QListWidgetItem*> elegidas = ListaCursos->selectedItems();
    if (elegidas.isEmpty()) return {};
    // The list keeps Qt's default of one selected line, so the first is the one chosen.
    return elegidas.front()->data(Qt::UserRole).toByteArray().toStdString();
}
