#include "printing/ui/FormSelecImprimir.h"

#include "dataentry/Modulo.h"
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
#include <exception>

TFormSelecImprimir* FormSelecImprimir = nullptr;

namespace {

// The departments of the departments table, in its order; none without it.
QStringList Departamentos()
{
    QStringList r;
    if (!DataMod) return r;
    try {
        plat::Tabla t(DataMod->TablaDepart.BaseDatos(), DataMod->TablaDepart.NombreTabla());
        if (!t.Existe()) return r;
        t.Abre();
        plat::Campo* dep = t.BuscaCampo("DEP");
        for (t.Primero(); dep && !t.Eof(); t.Siguiente()) {
            const std::string d = SinBlancosFinales(dep->ComoTexto());
            if (!d.empty()) r << plat::AQString(d);
        }
    } catch (const std::exception&) {
        // An unreadable table leaves the choice to typing.
    }
    return r;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* texto)
{
    auto* c = new QCheckBox(plat::AQString(texto), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QLineEdit* Edicion(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

} // namespace

TFormSelecImprimir::TFormSelecImprimir(int vista, TFormatoCelda& formato, QWidget* owner)
    : QDialog(owner), vista_(vista), formato_(formato)
{
    setObjectName(QStringLiteral("FormSelecImprimir"));
    setWindowTitle(QStringLiteral("Selección"));
    Draw3D1 = PanelDegradado(this);

    auto* columna = new QVBoxLayout(Draw3D1);
    CBHorActual = Casilla(Draw3D1, "CBHorActual", "Imprimir solo horario actual");
    columna->addWidget(CBHorActual);
    auto* rango = new QHBoxLayout;
    LDesde = Etiqueta(Draw3D1, "LDesde", "Desde horario n\xBA");
    EdDesde = Edicion(Draw3D1, "EdDesde");
    Lhasta = Etiqueta(Draw3D1, "Lhasta", "hasta horario n\xBA");
    EdHasta = Edicion(Draw3D1, "EdHasta");
    for (QWidget* w : {static_cast<QWidget*>(LDesde), static_cast<QWidget*>(EdDesde),
                       static_cast<QWidget*>(Lhasta), static_cast<QWidget*>(EdHasta)})
        rango->addWidget(w);
    EdDesde->setMaximumWidth(60);
    EdHasta->setMaximumWidth(60);
    rango->addStretch(1);
    columna->addLayout(rango);
    LabAbrev =
        Etiqueta(Draw3D1, "LabAbrev", "Solo los siguientes horarios (abreviaturas separadas por comas)");
    EdAbrevHorarios = Edicion(Draw3D1, "EdAbrevHorarios");
    columna->addWidget(LabAbrev);
    columna->addWidget(EdAbrevHorarios);
    auto* depart = new QHBoxLayout;
    LDepart = Etiqueta(Draw3D1, "LDepart", "Departamento:");
    EdDepart = new QComboBox(Draw3D1);
    EdDepart->setObjectName(QStringLiteral("EdDepart"));
    EdDepart->setEditable(true);
    EdDepart->setInsertPolicy(QComboBox::NoInsert);
    depart->addWidget(LDepart);
    depart->addWidget(EdDepart, 1);
    columna->addLayout(depart);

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
    columna->addLayout(aspecto);

    auto* papel = new QHBoxLayout;
    RGPapel = GrupoRadios(Draw3D1, "RGPapel", QStringLiteral("Tamaño de papel"), papel_, {"A4", "A3"});
    RGOrienta = GrupoRadios(Draw3D1, "RGOrienta", QStringLiteral("Orientación"), orienta_, {"", ""});
    PonHojasOrientacion(RGOrienta, orienta_, "fcImageBtn1", "fcImageBtn2");
    papel->addWidget(RGPapel);
    papel->addWidget(RGOrienta);
    columna->addLayout(papel);

    auto* botones = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("OK"), Draw3D1);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), Draw3D1);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    connect(BOK, &QPushButton::clicked, this, &TFormSelecImprimir::BOKClick);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    columna->addLayout(botones);
    FijaPapel(0);
    FijaOrientacion(0);
    FormCreate();
}

void TFormSelecImprimir::TituloVista()
{
    static const char* const sufijos[7] = {"",
                                           " de profesores",
                                           " de grupos",
                                           " de horarios de aulas",
                                           " de horarios de profesores",
                                           " de horarios de grupos",
                                           " de horarios de aulas"};
    if (vista_ >= 1 && vista_ <= 6) setWindowTitle(windowTitle() + plat::AQString(sufijos[vista_]));
}

void TFormSelecImprimir::FormCreate()
{
    LabAbrev->show();
    EdAbrevHorarios->show();
    const bool completa = vista_ > 3;
    for (QWidget* w : {static_cast<QWidget*>(CBComentarios), static_cast<QWidget*>(CBListaProf),
                       static_cast<QWidget*>(CBHorActual), static_cast<QWidget*>(CBUnoSolo)})
        w->setVisible(!completa);
    const bool profes = vista_ == 1 || vista_ == 4;
    LDepart->setVisible(profes);
    EdDepart->setVisible(profes);
    EdDepart->clear();
    if (profes) {
        EdDepart->addItems(Departamentos());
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
    o.SoloHorarioActual = vista_ <= 3 && CBHorActual->isChecked();
    o.DesdeHorario = EnteroInicial(plat::DeQString(EdDesde->text()));
    o.HastaHorario = EnteroInicial(plat::DeQString(EdHasta->text()));
    o.ListaAbrevHorarios = EnmarcaListaAbrev(plat::DeQString(EdAbrevHorarios->text()));
    if (vista_ == 1 || vista_ == 4)
        o.DepartamentoHorario = SinBlancosFinales(plat::DeQString(EdDepart->currentText()));
    return o;
}

int TFormSelecImprimir::Papel() const
{
    return std::max(0, papel_->checkedId());
}

int TFormSelecImprimir::Orientacion() const
{
    return std::max(0, orienta_->checkedId());
}

void TFormSelecImprimir::FijaPapel(int item)
{
    if (QAbstractButton* b = papel_->button(item)) b->setChecked(true);
}

void TFormSelecImprimir::FijaOrientacion(int item)
{
    if (QAbstractButton* b = orienta_->button(item)) b->setChecked(true);
}
