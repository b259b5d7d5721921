#include "printing/ui/FormSelecClip.h"

#include "platform/Tabla.h"
#include "platform/qt/TextoQt.h"
#include "printing/ui/Fondo.h"
#include "printing/ui/VentanasImpresion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecClip* FormSelecClip = nullptr;

namespace {

QString Sufijo(const QString& pagina)
{
    static const char* const sufijos[][2] = {
        {"TabProfe", " de profesores"},          {"TabGrupo", " de grupos"},
        {"TabAula", " de horarios de aulas"},    {"TabProfes", " de horarios de profesores"},
        {"TabGrupos", " de horarios de grupos"}, {"TabAulas", " de horarios de aulas"}};
    for (const auto& s : sufijos)
        if (pagina == QLatin1String(s[0])) return QString::fromLatin1(s[1]);
    return {};
}

// The departments of the department table, in its order; none when the work
// tables are not there.
QStringList Departamentos()
{
    QStringList v;
    try {
        plat::Tabla t("Tarvel", "Depart.dbf");
        if (!t.Existe()) return v;
        t.Abre();
        t.FijaIndice("DEP");
        const plat::Campo* c = t.BuscaCampo("DEP");
        for (int f = 0; c && f < t.FilasVisibles(); ++f) {
            std::string d = t.TextoEnFila(f, c->Indice());
            while (!d.empty() && d.back() == ' ')
                d.pop_back();
            if (!d.empty()) v << plat::AQString(d);
        }
        t.Cierra();
    } catch (const std::exception&) {
    }
    return v;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* texto, bool marcada)
{
    auto* c = new QCheckBox(plat::AQString(texto), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setChecked(marcada);
    return c;
}

QLineEdit* Edicion(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

TFormSelecClip::TFormSelecClip(const QString& pagina, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelecClip"));
    setWindowTitle(plat::AQString("Selecci\xF3n") + Sufijo(pagina));
    setFixedSize(470, 390);
    Draw3D1 = PanelDegradado(this);
    auto* col = new QVBoxLayout(Draw3D1);

    CBHorActual = Casilla(Draw3D1, "CBHorActual", "Solo horario actual", false);
    col->addWidget(CBHorActual);
    auto* rango = new QHBoxLayout;
    EdDesde = Edicion(Draw3D1, "EdDesde");
    EdHasta = Edicion(Draw3D1, "EdHasta");
    for (QLineEdit* e : {EdDesde, EdHasta})
        e->setFixedWidth(50);
    rango->addWidget(Etiqueta(Draw3D1, "Label1", "Desde horario n\xBA"));
    rango->addWidget(EdDesde);
    rango->addWidget(Etiqueta(Draw3D1, "Label2", "hasta horario n\xBA"));
    rango->addWidget(EdHasta);
    rango->addStretch(1);
    col->addLayout(rango);
    col->addWidget(
        Etiqueta(Draw3D1, "Label3", "Solo los siguientes horarios (abreviaturas separadas por comas)"));
    EdAbrevHorarios = Edicion(Draw3D1, "EdAbrevHorarios");
    col->addWidget(EdAbrevHorarios);

    auto* depart = new QHBoxLayout;
    LDepart = Etiqueta(Draw3D1, "LDepart", "Departamento:");
    EdDepart = new QComboBox(Draw3D1);
    EdDepart->setObjectName(QStringLiteral("EdDepart"));
    EdDepart->setEditable(true);
    EdDepart->addItem(QString());
    EdDepart->addItems(Departamentos());
    EdDepart->setCurrentIndex(0);
    depart->addWidget(LDepart);
    depart->addWidget(EdDepart, 1);
    col->addLayout(depart);
    const bool profes = pagina == QLatin1String("TabProfe") || pagina == QLatin1String("TabProfes");
    LDepart->setVisible(profes);
    EdDepart->setVisible(profes);

    CBMarcas = Casilla(Draw3D1, "CBMarcas",
                       "A\xF1"
                       "adir marcas de principio y fin de horario (para macro AutoDoc)",
                       true);
    CBIdent = Casilla(Draw3D1, "CBIdent", "Incluir identificador de cada horario", false);
    CBDias = Casilla(Draw3D1, "CBDias",
                     "Poner encabezamiento de d\xED"
                     "as",
                     false);
    CBHoras = Casilla(Draw3D1, "CBHoras", "Poner encabezamiento de horas", false);
    for (QCheckBox* c : {CBMarcas, CBIdent, CBDias, CBHoras})
        col->addWidget(c);
    connect(CBMarcas, &QCheckBox::toggled, this, &TFormSelecClip::CBMarcasClick);

    LTexto = Etiqueta(Draw3D1, "LTexto",
                      "Se copiar\xE1n los horarios en el portapapeles de Windows. Para convertir en tabla, "
                      "pegar en un documento.        Las celdas se separan mediante tabuladores.");
    LTexto->setWordWrap(true);
    col->addWidget(LTexto);
    col->addStretch(1);

    auto* botones = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("OK"), Draw3D1);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), Draw3D1);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    col->addLayout(botones);
}

void TFormSelecClip::CBMarcasClick(bool activa)
{
    if (!activa) return;
    for (QCheckBox* c : {CBIdent, CBDias, CBHoras})
        c->setChecked(false);
}

void TFormSelecClip::OcultaMarcas()
{
    CBMarcas->hide();
    CBIdent->hide();
}

TOpcionesClip TFormSelecClip::Opciones() const
{
    const std::string desde = plat::DeQString(EdDesde->text()), hasta = plat::DeQString(EdHasta->text()),
                      lista = plat::DeQString(EdAbrevHorarios->text());
    const std::string depart = EdDepart->isHidden() ? "" : plat::DeQString(EdDepart->currentText());
    TCamposSeleccionClip c;
    c.SoloActual = CBHorActual->isChecked();
    c.Desde = desde;
    c.Hasta = hasta;
    c.Lista = lista;
    c.Depart = depart;
    // Hidden boxes frame nothing, whatever they hold.
    c.Marcas = CBMarcas->isChecked() && !CBMarcas->isHidden();
    c.Ident = CBIdent->isChecked() && !CBIdent->isHidden();
    c.Dias = CBDias->isChecked();
    c.Horas = CBHoras->isChecked();
    return OpcionesClip(c);
}

bool SeleccionaClip(QWidget* owner, const QString& pagina, bool vistaEntera, TOpcionesClip& opciones)
{
    TFormSelecClip d(pagina, owner);
    FormSelecClip = &d;
    TraduceVentanaImpresion(&d);
    if (vistaEntera) d.OcultaMarcas();
    const bool ok = EjecutaDialogoImpresion(d) == QDialog::Accepted;
    opciones = d.Opciones();
    FormSelecClip = nullptr;
    return ok;
}
