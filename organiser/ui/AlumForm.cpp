/*
 * Shows the students of the working course in an editable grid with a strip of four buttons and a
 * subject box above it. The constructor takes one table on `alum`, builds the strip, the grid and
 * the note around it, and only then opens the table for the course held in the wizard's state. The
 * button handlers work on that same table through the organiser's routines, run inside Protegido,
 * so the grid and the commands share one set of rows.
 */
#include "organiser/ui/AlumForm.h"

#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/Fondo.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAlumForm::TAlumForm(TControlaForm* a)
    : TFormEditor(a, "AlumForm", QStringLiteral("Alumnos"), QSize(800, 500)), TAlum(NuevaTabla("alum"))
{
    // As wide as the screen: the twenty subjects and their divisions.
    if (QScreen* s = QGuiApplication::primaryScreen()) resize(s->geometry().width(), height());
    setWindowTitle(QStringLiteral("Alumnos de [") +
                   plat::AQString(plat::RutaMostrable(Estado().CarpetaActual)) + QStringLiteral("] ") +
                   plat::AQString(Estado().TncActual));

    Draw3D1 = new PanelDegradado(Izquierda);
    Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
    Draw3D1->setFixedHeight(33);
    auto* botones = new QHBoxLayout(Draw3D1);
    botones->setContentsMargins(4, 3, 4, 3);
    // One entry per button: the address of the member to fill, the object name, the caption and
    // the handler, so a single loop does the whole set-up.
    struct DefBoton
    {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        void (TAlumForm::*accion)();
    };
    const DefBoton defs[] = {
        {&BLimpiarGyD, "BLimpiarGyD", "&Limpiar grupos y divisiones", &TAlumForm::BLimpiarGyDClick},
        {&BLimpiarAnular, "BLimpiarAnular", "L&impiar anular", &TAlumForm::BLimpiarAnularClick},
        {&BInvertirAnular, "BInvertirAnular", "&Invertir anular", &TAlumForm::BInvertirAnularClick},
        {&BAnular, "BAnular", "&Anular alumnos con asignatura ->", &TAlumForm::BAnularClick},
    };
    // Array order is the order on the strip. BAnular has to stay last: its caption ends in an
    // arrow that points at EdAsig, which is added next.
    for (const DefBoton& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.texto), Draw3D1);
        b->setObjectName(QString::fromLatin1(d.nombre));
        connect(b, &QPushButton::clicked, this, d.accion);
        botones->addWidget(b);
        *d.boton = b;
    }
    EdAsig = new QLineEdit(Draw3D1);
    EdAsig->setObjectName(QStringLiteral("EdAsig"));
    EdAsig->setFixedWidth(49);
    EdAsig->setMaxLength(4);
    botones->addWidget(EdAsig);
    botones->addStretch();
    Izquierda->layout()->addWidget(Draw3D1);

    std::vector<plat::ColumnaRejilla> columnas = {
        {"N", 4, "N\xBA", true, true}, {"ANULAR", 5, "Anular"}, {"EXPED", 10, "Exped"},
        {"NOMBRE", 33, "Nombre"},      {"OPCION", 3, "Op"},     {"REPITE", 4, "Rep"},
        {"GRUPO", 2, "Gru"},
    };
    // Subjects and divisions alternate: i = 3 adds ASIG3 titled "As3" and then DIV3 titled "D".
    // With the seven fixed columns that makes 47. The common heading set below runs from ASIG1 to
    // DIV20, so the pairs must stay together and at the end.
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        columnas.push_back({"ASIG" + n, 5, "As" + n});
        columnas.push_back({"DIV" + n, 2, "D"});
    }
    DBGridAlum = CreaRejilla(Izquierda, "DBGridAlum", TAlum, std::move(columnas));
    Casillas(DBGridAlum, {"ANULAR", "REPITE"});
    DBGridAlum->FijaTituloComun("ASIG1", "DIV20", QStringLiteral("Asignaturas y divisiones"));
    Explicacion = NotaInferior(
        Izquierda, "Draw3D2", 73,
        QStringLiteral(
            "Estos son los alumnos del curso con el que estamos trabajando. Justo después de importar "
            "los datos de una Gestión de Centros, sus grupos y divisiones están vacíos.\n"
            "Cuando los alumnos se hayan colocado en grupos, la columna \"Gru\" muestra el grupo de "
            "cada uno y las columnas a la derecha de las asignaturas, las divisiones.\n"
            "Continue pulsando \"Anterior\", \"Siguiente\" o \"Ir a ...\"."));

    // A row typed into the grid would otherwise belong to no course. The state is read when the
    // row is made, not when the window opens.
    TAlum.AlNuevoRegistro = [this](plat::Tabla& t) {
        t("TNC").FijaTexto(Estado().TncActual);
        t("N").FijaEntero(Estado().NActual);
    };
    // The hook above is in place before the table opens. The grid was built earlier still, so its
    // model has to be reloaded afterwards to show the rows.
    Protegido([this] { organizador::AbreAlumnosCurso(TAlum, Estado().TncActual); });
    DBGridAlum->Modelo()->Recarga();
}

void TAlumForm::BLimpiarGyDClick()
{
    Protegido([this] { organizador::LimpiaGruposYDivisiones(TAlum); });
}

void TAlumForm::BLimpiarAnularClick()
{
    Protegido([this] { organizador::LimpiaAnular(TAlum); });
}

void TAlumForm::BInvertirAnularClick()
{
    Protegido([this] { organizador::InvierteAnular(TAlum); });
}

void TAlumForm::BAnularClick()
{
    // The code goes on as typed, at most four characters, with no trimming or change of case here.
    const std::string asig = plat::DeQString(EdAsig->text());
    Protegido([&] { organizador::AnulaConAsignatura(TAlum, asig); });
}
