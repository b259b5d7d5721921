/*
 * Lets the user choose what prints and on which paper, starting from a view's cell layout. The
 * constructor builds the widgets and then FormCreate loads them from the layout, which is held by
 * reference and so must outlive the dialog. BOKClick writes the look flags back and accepts; a
 * cancelled dialog leaves the layout as it was. The range, abbreviations, department and paper
 * stay in the widgets until Opciones reads them, so the caller must do that while the dialog still
 * exists.
 */
#include "printing/ui/FormSelecImprimir.h"

#include "dataentry/Modulo.h"
#include "platform/Win1252.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/TextoQt.h"
#include "printing/NumeroTexto.h"
#include "printing/ui/Fondo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace {

QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* texto)
{
    return plat::Nombrado<QCheckBox>(nombre, plat::AQString(texto), padre);
}

} // namespace

TFormSelecImprimir::TFormSelecImprimir(int vista, TFormatoCelda& formato, QWidget* owner)
    : TDialogoSeleccion("FormSelecImprimir",
                        {"Imprimir solo horario actual", "LDesde", "Lhasta", "LabAbrev", 60}, owner),
      vista_(vista), formato_(formato)
{
    // Text typed here is a free entry and does not join the list of departments.
    EdDepart->setInsertPolicy(QComboBox::NoInsert);
    auto* aspecto = new QGridLayout;
    CBBorrador = Casilla(Draw3D1, "CBBorrador", "Borrador");
    CBColor = Casilla(Draw3D1, "CBColor", "Imprimir en color");
    CBLineas = Casilla(Draw3D1, "CBLineas", "Dibujar l\xEDneas");
    CBComentarios = Casilla(Draw3D1, "CBComentarios",
                            "A\xF1"
                            "adir comentarios");
    CBListaProf = Casilla(Draw3D1, "CBListaProf",
                          "A\xF1"
                          "adir lista de asignaturas");
    CBUnoSolo = Casilla(Draw3D1, "CBUnoSolo", "Un solo horario en cada hoja");
    aspecto->addWidget(CBBorrador, 0, 0);
    aspecto->addWidget(CBColor, 0, 1);
    aspecto->addWidget(CBLineas, 1, 0);
    aspecto->addWidget(CBComentarios, 1, 1);
    aspecto->addWidget(CBListaProf, 2, 0);
    aspecto->addWidget(CBUnoSolo, 2, 1);
    Columna()->addLayout(aspecto);

    auto* papel = new QHBoxLayout;
    RGPapel = GrupoRadios(Draw3D1, "RGPapel", QStringLiteral("Tamaño de papel"), papel_, {"A4", "A3"});
    RGOrienta = GrupoRadios(Draw3D1, "RGOrienta", QStringLiteral("Orientación"), orienta_, {"", ""});
    PonHojasOrientacion(RGOrienta, orienta_, "fcImageBtn1", "fcImageBtn2");
    papel->addWidget(RGPapel);
    papel->addWidget(RGOrienta);
    Columna()->addLayout(papel);

    AnadeBotones();
    connect(BOK, &QPushButton::clicked, this, &TFormSelecImprimir::BOKClick);
    // Ids 0 are A4 and the first orientation; both button groups must exist by now, since the
    // setters dereference them.
    FijaPapel(0);
    FijaOrientacion(0);
    FormCreate();
}

void TFormSelecImprimir::TituloVista()
{
    // Appends to the current caption, so a second call would repeat the suffix.
    setWindowTitle(windowTitle() + SufijoVista(vista_));
}

void TFormSelecImprimir::FormCreate()
{
    LAbrev->show();
    EdAbrevHorarios->show();
    // Views 4 to 6 are whole views, where these four choices are hidden. The hidden look boxes are
    // still loaded below, so BOKClick writes their old values back unchanged.
    const bool completa = vista_ > 3;
    for (QWidget* w : {static_cast<QWidget*>(CBComentarios), static_cast<QWidget*>(CBListaProf),
                       static_cast<QWidget*>(CBHorActual), static_cast<QWidget*>(CBUnoSolo)})
        w->setVisible(!completa);
    const bool profes = vista_ == 1 || vista_ == 4;
    MuestraDepartamento(profes);
    EdDepart->clear();
    if (profes) {
        if (DataMod) {
            const plat::Tabla& t = DataMod->TablaDepart;
            AnadeDepartamentos(t.BaseDatos(), t.NombreTabla(), "");
        }
        // Filling an empty combo box selects its first entry; clearing index and text leaves no
        // department chosen at the start.
        EdDepart->setCurrentIndex(-1);
        EdDepart->setEditText(QString());
    }
    CBLineas->setChecked(formato_.DibujarLineas);
    CBBorrador->setChecked(formato_.Borrador);
    CBColor->setChecked(formato_.EnColor);
    CBComentarios->setChecked(formato_.Comentarios);
    CBListaProf->setChecked(formato_.ListaProf);
    CBUnoSolo->setChecked(formato_.UnoPorHoja);
}

void TFormSelecImprimir::BOKClick()
{
    // The layout is updated before accept(), so it is complete when the modal call returns.
    formato_.DibujarLineas = CBLineas->isChecked();
    formato_.Borrador = CBBorrador->isChecked();
    formato_.EnColor = CBColor->isChecked();
    formato_.Comentarios = CBComentarios->isChecked();
    formato_.ListaProf = CBListaProf->isChecked();
    formato_.UnoPorHoja = CBUnoSolo->isChecked();
    // A draft prints in black and white.
    if (formato_.Borrador) formato_.EnColor = 0;
    accept();
}

TOpcionesHorario TFormSelecImprimir::Opciones() const
{
    TOpcionesHorario o;
    o.OrientacionHorario = Orientacion();
    o.PapelHorario = Papel();
    // The view is tested too, because the box is merely hidden in whole views and its state must
    // not count there.
    o.SoloHorarioActual = vista_ <= 3 && CBHorActual->isChecked();
    o.DesdeHorario = EnteroInicial(plat::DeQString(EdDesde->text()));
    o.HastaHorario = EnteroInicial(plat::DeQString(EdHasta->text()));
    o.ListaAbrevHorarios = EnmarcaListaAbrev(plat::DeQString(EdAbrevHorarios->text()));
    if (vista_ == 1 || vista_ == 4)
        o.DepartamentoHorario =
            plat::RecortaDerecha(plat::DeQString(EdDepart->currentText()), plat::EspaciosYNulos);
    return o;
}

int TFormSelecImprimir::Papel() const
{
    // checkedId() is -1 when no button is checked; that becomes 0, A4.
    return std::max(0, papel_->checkedId());
}

int TFormSelecImprimir::Orientacion() const
{
    return std::max(0, orienta_->checkedId());
}

void TFormSelecImprimir::FijaPapel(int item)
{
    // An id without a button leaves the present choice alone.
    if (QAbstractButton* b = papel_->button(item)) b->setChecked(true);
}

void TFormSelecImprimir::FijaOrientacion(int item)
{
    if (QAbstractButton* b = orienta_->button(item)) b->setChecked(true);
}
