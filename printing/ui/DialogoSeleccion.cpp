/*
 * Builds the common part of a selection dialog: the current-timetable box, a range, a list of
 * abbreviations and a department combo with a notice line under it. Everything goes into one
 * vertical layout in the order it is added, so AnadeBotones has to come after any other rows.
 * AnadeDepartamentos fills the combo from a table through Departamentos, and turns a failed read
 * into the notice text; MuestraDepartamento shows or hides that whole group. SufijoVista is a
 * separate helper that gives the title ending for a view number.
 */
#include "printing/ui/DialogoSeleccion.h"

#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Win1252.h"
#include "platform/qt/ListaNoHecha.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"
#include "printing/Horarios.h"
#include "printing/ui/Fondo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace impresion;

using plat::Nombrado;

namespace {

// The texts hold single-byte characters such as \xBA, so they go through AQString; QString's own
// constructor would take the bytes for UTF-8.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto)
{
    return Nombrado<QLabel>(nombre, plat::AQString(texto), padre);
}

} // namespace

TDialogoSeleccion::TDialogoSeleccion(const char* nombre, const TNombresSeleccion& n, QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(QStringLiteral("Selección"));
    Draw3D1 = PanelDegradado(this);
    // Kept as a member because rows are still appended after the constructor, the buttons among
    // them.
    columna_ = new QVBoxLayout(Draw3D1);

    CBHorActual = Nombrado<QCheckBox>("CBHorActual", plat::AQString(n.TextoHorActual), Draw3D1);
    columna_->addWidget(CBHorActual);
    auto* rango = new QHBoxLayout;
    LDesde = Etiqueta(Draw3D1, n.LabelDesde, "Desde horario n\xBA");
    EdDesde = Nombrado<QLineEdit>("EdDesde", Draw3D1);
    LHasta = Etiqueta(Draw3D1, n.LabelHasta, "hasta horario n\xBA");
    EdHasta = Nombrado<QLineEdit>("EdHasta", Draw3D1);
    for (QLineEdit* e : {EdDesde, EdHasta})
        e->setFixedWidth(n.AnchoRango);
    for (QWidget* w : {static_cast<QWidget*>(LDesde), static_cast<QWidget*>(EdDesde),
                       static_cast<QWidget*>(LHasta), static_cast<QWidget*>(EdHasta)})
        rango->addWidget(w);
    // Takes up the spare width, so the two fixed-width fields stay next to their labels on the
    // left.
    rango->addStretch(1);
    columna_->addLayout(rango);
    LAbrev =
        Etiqueta(Draw3D1, n.LabelAbrev, "Solo los siguientes horarios (abreviaturas separadas por comas)");
    EdAbrevHorarios = Nombrado<QLineEdit>("EdAbrevHorarios", Draw3D1);
    columna_->addWidget(LAbrev);
    columna_->addWidget(EdAbrevHorarios);

    auto* depart = new QHBoxLayout;
    LDepart = Etiqueta(Draw3D1, "LDepart", "Departamento:");
    EdDepart = Nombrado<QComboBox>("EdDepart", Draw3D1);
    // Editable, so a department can be typed even when it is not in the list or the list could not
    // be read.
    EdDepart->setEditable(true);
    depart->addWidget(LDepart);
    depart->addWidget(EdDepart, 1);
    columna_->addLayout(depart);
    avisoDepart_ = plat::CreaAvisoLista(Draw3D1);
    columna_->addWidget(avisoDepart_);
}

// Appends the button row at the end of the layout as it stands at the call. Enter presses OK by
// default, but only Cancelar is connected here; BOK gets no action in this method.
void TDialogoSeleccion::AnadeBotones()
{
    auto* botones = new QHBoxLayout;
    BOK = Nombrado<QPushButton>("BOK", QStringLiteral("OK"), Draw3D1);
    BOK->setDefault(true);
    BCancelar = Nombrado<QPushButton>("BCancelar", QStringLiteral("Cancelar"), Draw3D1);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    columna_->addLayout(botones);
}

void TDialogoSeleccion::MuestraDepartamento(bool visible)
{
    LDepart->setVisible(visible);
    EdDepart->setVisible(visible);
    // The notice takes up room only when it has something to say. Its text is looked at now, so a
    // notice set after this call is not taken into account here.
    avisoDepart_->setVisible(visible && !avisoDepart_->text().isEmpty());
}

void TDialogoSeleccion::AnadeDepartamentos(const std::string& base, const std::string& tabla,
                                           const std::string& indice)
{
    // A notice left by an earlier attempt is removed first, so that it cannot remain beside a list
    // that has now been read.
    avisoDepart_->clear();
    plat::MuestraListaOAviso(nullptr, *avisoDepart_, {});
    // Departamentos returns its complete list before addItems runs, so a read that fails halfway
    // adds no names and only the notice appears. Names are appended to whatever the combo already
    // holds.
    plat::EjecutaOrden([&] { EdDepart->addItems(Departamentos(base, tabla, indice)); },
                       modelo::IdiomaActual().TituloAtencion,
                       [this](const std::string& porQue) {
                           plat::MuestraListaOAviso(nullptr, *avisoDepart_,
                                                    modelo::TextoListaNoHecha(porQue));
                       });
}

QString SufijoVista(int vista)
{
    static const char* const sufijos[7] = {"",
                                           " de profesores",
                                           " de grupos",
                                           " de horarios de aulas",
                                           " de horarios de profesores",
                                           " de horarios de grupos",
                                           " de horarios de aulas"};
    // The range test guards the array index. Entry 0 is a filler that lets the view number index
    // directly: 2 gives " de grupos", with its leading space ready for appending to a title, while
    // 0 and 7 give an empty string.
    return vista >= 1 && vista <= 6 ? QString::fromLatin1(sufijos[vista]) : QString();
}

// Returns the DEP value of each visible row, in row order and with repeats kept. A table that does
// not exist gives an empty list; AnadeDepartamentos makes the call inside EjecutaOrden, which
// reports a failed read.
QStringList Departamentos(const std::string& base, const std::string& tabla, const std::string& indice)
{
    QStringList v;
    plat::Tabla t(base, tabla);
    // Only nothing at the name is no table: what is there and is no file (a
    // pipe) is opened, and refused with its reason.
    if (plat::PresenciaEn(t.Ruta()) == plat::Presencia::Nada) return v;
    t.Abre();
    if (!indice.empty()) t.FijaIndice(indice);
    // A table without a DEP field leaves dep null, and the loop condition then ends at once with
    // an empty list.
    const plat::Campo* dep = t.BuscaCampo("DEP");
    for (int f = 0; dep && f < t.FilasVisibles(); ++f) {
        // Padding on the right is cut, so "MAT" followed by blanks becomes "MAT"; a field of
        // nothing but spaces and nulls ends up empty and is skipped.
        const std::string d = plat::RecortaDerecha(t.TextoEnFila(f, dep->Indice()), plat::EspaciosYNulos);
        if (!d.empty()) v << plat::AQString(d);
    }
    t.Cierra();
    return v;
}
