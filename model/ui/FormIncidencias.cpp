/*
 * Shows the warnings of a generation run in a modal-style dialog and hands its rows to the print
 * command. The constructor reads the table once into filas_, and both the grid and
 * IncidenciasActivas use that copy. HayIncidenciasQueMostrar makes a separate read beforehand, so
 * a caller can avoid opening an empty window.
 */
#include "model/ui/FormIncidencias.h"

#include "model/ServiciosImpresion.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace modelo;

// On false the caller's list is left as it was; on true it is overwritten with a copy of the
// window's rows. Either candidate may be null, which qobject_cast turns into no match.
bool IncidenciasActivas(std::vector<TIncidencia>& filas)
{
    // The window the user is in: the modal one while it runs, else the active one.
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (auto* f = qobject_cast<TFormIncidencias*>(w)) {
            filas = f->Filas();
            return true;
        }
    return false;
}

namespace {

// Colours as the program's palette stores them (0x00BBGGRR).
QColor ColorDe(int v)
{
    // The low byte is red, the reverse of the usual RRGGBB order: 16317915 is 0xF8FDDB, which
    // gives red 219, green 253 and blue 248.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

} // namespace

TFormIncidencias::TFormIncidencias(QWidget* owner, const std::string& carpeta) : QDialog(owner)
{
    setObjectName("FormIncidencias");
    setWindowTitle(plat::AQString("Incidencias en la generaci\xF3n"));
    setFixedSize(579, 279);

    cabecera_ =
        new QLabel(plat::AQString("Durante la generaci\xF3n se han producido algunas incidencias"), this);
    cabecera_->setObjectName("Label1");
    imprimir_ = new QPushButton("&Imprimir", this);
    imprimir_->setObjectName("BImprimir");
    cerrar_ = new QPushButton("&Cerrar", this);
    cerrar_->setObjectName("BCerrar");
    connect(imprimir_, &QPushButton::clicked, this, &TFormIncidencias::BImprimirClick);
    // Until printing is installed the button would do nothing.
    imprimir_->setEnabled(HayImpresion());
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::accept);

    // Has to come before the grid is built, because the number of rows is taken from filas_.
    LeeTablaIncidencias(filas_, carpeta);
    rejilla_ = new QTableWidget(static_cast<int>(filas_.size()), 1, this);
    rejilla_->setObjectName("DBGrid1");
    rejilla_->setHorizontalHeaderLabels({"Advertencias"});
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->setWordWrap(true);
    rejilla_->setAlternatingRowColors(true);
    rejilla_->setShowGrid(true);
    rejilla_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    rejilla_->horizontalHeader()->setStretchLastSection(true);
    QPalette pal = rejilla_->palette();
    pal.setColor(QPalette::Base, ColorDe(16317915));
    pal.setColor(QPalette::AlternateBase, ColorDe(8840957));
    rejilla_->setPalette(pal);
    rejilla_->horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; }").arg(ColorDe(14474932).name()));
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i)
        rejilla_->setItem(i, 0, new QTableWidgetItem(plat::AQString(filas_[static_cast<size_t>(i)].TEXTO)));
    // Row heights depend on the wrapped text, so this must follow the loop that fills the items.
    rejilla_->resizeRowsToContents();

    auto* banda = new QHBoxLayout;
    banda->addWidget(cabecera_, 1);
    banda->addWidget(imprimir_);
    banda->addWidget(cerrar_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(banda);
    todo->addWidget(rejilla_, 1);
}

void TFormIncidencias::BImprimirClick()
{
    // The print command prints the list of the active window: this one,
    // whose button was pressed (IncidenciasActivas).
    FilePrint();
}

bool HayIncidenciasQueMostrar(const std::string& carpeta)
{
    // These rows serve the test alone and are dropped; a failed read counts as nothing to show.
    std::vector<TIncidencia> filas;
    return LeeTablaIncidencias(filas, carpeta) && !filas.empty();
}
