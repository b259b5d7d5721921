/*
 * Asks which timetables go to the clipboard and with what marks and headings. The base class
 * supplies the selection block and the buttons; the constructor adds four check boxes and a note,
 * fitted to the page the solution window shows. SeleccionaClip runs the dialog, and Opciones
 * gathers the controls into the fields from which OpcionesClip makes the result.
 */
#include "printing/ui/FormSelecClip.h"

#include "platform/qt/Nombrado.h"
#include "platform/qt/TextoQt.h"
#include "printing/ui/Fondo.h"
#include "printing/ui/VentanasImpresion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace impresion;

namespace {

// The solution window's pages in the order of its views (1 Prof. .. 6 Aulas).
int VistaDePagina(const QString& pagina)
{
    // The place in the list fixes the view number: "TabProfes" is the fourth, so view 4. A name
    // not listed gives 0, which adds no suffix to the title and hides the department row.
    static const char* const paginas[] = {"TabProfe",  "TabGrupo",  "TabAula",
                                          "TabProfes", "TabGrupos", "TabAulas"};
    for (int v = 1; v <= 6; ++v)
        if (pagina == QLatin1String(paginas[v - 1])) return v;
    return 0;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* texto, bool marcada)
{
    auto* c = plat::Nombrado<QCheckBox>(nombre, plat::AQString(texto), padre);
    c->setChecked(marcada);
    return c;
}

} // namespace

TFormSelecClip::TFormSelecClip(const QString& pagina, QWidget* owner)
    : TDialogoSeleccion("FormSelecClip", {"Solo horario actual", "Label1", "Label2", "Label3", 50}, owner)
{
    const int vista = VistaDePagina(pagina);
    setWindowTitle(windowTitle() + SufijoVista(vista));
    setFixedSize(470, 390);
    // The empty entry goes in before the departments so that index 0, chosen below, means no
    // department.
    EdDepart->addItem(QString());
    AnadeDepartamentos("Tarvel", "Depart.dbf", "DEP");
    EdDepart->setCurrentIndex(0);
    // Views 1 and 4 are the two pages of teachers' timetables.
    MuestraDepartamento(vista == 1 || vista == 4);

    // The caption is split after \xF1 because the letters "ad" that follow are hexadecimal digits
    // and would be read as part of the escape. The same holds for \xED in CBDias.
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
        Columna()->addWidget(c);
    connect(CBMarcas, &QCheckBox::toggled, this, &TFormSelecClip::CBMarcasClick);

    LTexto = plat::Nombrado<QLabel>(
        "LTexto",
        plat::AQString("Se copiar\xE1n los horarios en el portapapeles de Windows. Para convertir en "
                       "tabla, pegar en un documento.        Las celdas se separan mediante "
                       "tabuladores."),
        Draw3D1);
    LTexto->setWordWrap(true);
    Columna()->addWidget(LTexto);
    Columna()->addStretch(1);

    AnadeBotones();
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Works one way: ticking CBMarcas clears the other three, but ticking one of those afterwards
// leaves CBMarcas as it is, so both can be on together.
void TFormSelecClip::CBMarcasClick(bool activa)
{
    if (!activa) return;
    for (QCheckBox* c : {CBIdent, CBDias, CBHoras})
        c->setChecked(false);
}

// The boxes keep their ticks, CBMarcas being ticked from the start; Opciones leaves them out
// because they are hidden.
void TFormSelecClip::OcultaMarcas()
{
    CBMarcas->hide();
    CBIdent->hide();
}

TOpcionesClip TFormSelecClip::Opciones() const
{
    const std::string desde = plat::DeQString(EdDesde->text()), hasta = plat::DeQString(EdHasta->text()),
                      lista = plat::DeQString(EdAbrevHorarios->text());
    // isHidden tells a box hidden on purpose. isVisible would not do: it is false for every
    // control once the dialog has closed, which is when this is called.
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
    TraduceVentanaImpresion(&d);
    if (vistaEntera) d.OcultaMarcas();
    const bool ok = EjecutaDialogoImpresion(d) == QDialog::Accepted;
    // Filled after Cancel too, so the caller must check the result before using it.
    opciones = d.Opciones();
    return ok;
}
