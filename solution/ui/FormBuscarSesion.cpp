/*
 * Shows a modal form for describing a session and hands the description to the search through
 * shared editor state. The constructor builds four table lookups, a length box and a type box; the
 * buttons end the dialog with result 1 or 2 and copy nothing. The caller must therefore call
 * CopiaDescripcion itself after OK, while the dialog still exists, since the texts are read from
 * its controls.
 */
#include "solution/ui/FormBuscarSesion.h"

#include "dataentry/Modulo.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "platform/qt/TextoQt.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/ControlesDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace entrada;
using namespace modelo;

namespace {

// The first four characters, without blanks at either end.
std::string Cuatro(const QString& s)
{
    // Trimmed again after the cut, because the cut can end in a blank: "MA  X" is cut to "MA  "
    // and gives "MA".
    return plat::DeQString(s.trimmed().left(4).trimmed());
}

} // namespace

TFormBuscarSesion::TFormBuscarSesion(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormBuscarSesion"));
    setWindowTitle(QStringLiteral("Buscar sesion"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(
        EtiquetaDialogo("LTitulo", "Buscar una sesi\xF3n con las siguientes caracter\xEDsticas:", this));
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);

    asig_ = ComboBusquedaDialogo("wwDBLookupComboAsig", &TDataMod::TablaNomAsgList, {{"NOMBRE", 40}},
                                 "SListaNomAsig", "Lista de nombres de asignaturas", this);
    prof_ = ComboBusquedaDialogo("wwDBLookupComboProf", &TDataMod::TablaProfList, {{"NOMBRE", 40}},
                                 "SListaProf", "Lista de profesores", this);
    grupo_ = ComboBusquedaDialogo("wwDBLookupComboGrupo", &TDataMod::TablaGrupList,
                                  {{"NIVEL", 5}, {"CURSO", 3}, {"GRUPO", 1}}, "SListaGrup", "Lista de grupos",
                                  this);
    aula_ = ComboBusquedaDialogo("wwDBLookupComboAula", &TDataMod::TablaAulaList, {{"NOMBRE", 40}},
                                 "SListaAulas", "Lista de aulas", this);
    sesion_ = new QLineEdit(this);
    sesion_->setObjectName(QStringLiteral("EdSesion"));
    sesion_->setMaxLength(4);
    // A double quote typed here stands for the half sign.
    connect(sesion_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Without a quote the text is not set again, which leaves the line edit's cursor and undo
        // history alone.
        if (!t.contains(QLatin1Char('"'))) return;
        const int cursor = sesion_->cursorPosition();
        QString s = t;
        s.replace(QLatin1Char('"'), QChar(0x00BD));
        // setText does not emit textEdited, so this handler does not call itself. It does put the
        // cursor at the end, hence the position saved above; one character replaces one, so that
        // position still fits.
        sesion_->setText(s);
        sesion_->setCursorPosition(cursor);
    });
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("wwDBComboBoxTipo"));
    tipo_->setEditable(true);
    // The blank first entry is the one shown at the start, so the type stays empty unless the user
    // gives one.
    tipo_->addItems({QString(), QStringLiteral("G"), QStringLiteral("B")});

    rejilla->addWidget(EtiquetaDialogo("LAsig", "Asig:", this), 0, 0);
    rejilla->addWidget(asig_, 0, 1);
    rejilla->addWidget(EtiquetaDialogo("LProf", "Prof:", this), 0, 2);
    rejilla->addWidget(prof_, 0, 3);
    rejilla->addWidget(EtiquetaDialogo("LGrupo", "Grupo:", this), 1, 0);
    rejilla->addWidget(grupo_, 1, 1);
    rejilla->addWidget(EtiquetaDialogo("LAula", "Aula:", this), 1, 2);
    rejilla->addWidget(aula_, 1, 3);
    rejilla->addWidget(EtiquetaDialogo("LSesion", "Sesi\xF3n:", this), 2, 0);
    rejilla->addWidget(sesion_, 2, 1);
    rejilla->addWidget(EtiquetaDialogo("LTipo", "Tipo:", this), 2, 2);
    rejilla->addWidget(tipo_, 2, 3);

    BotonesOKCancelar(this, raiz, ok_, cancelar_);
}

TFormBuscarSesion::~TFormBuscarSesion() = default;

// Const because only the editor's shared state changes. All six fields are overwritten, so nothing
// of an earlier description remains; a control left blank gives an empty string.
void TFormBuscarSesion::CopiaDescripcion() const
{
    TTextosSesion& t = EstadoEditor().TextosEditados;
    t.Asig = Cuatro(asig_->Texto());
    t.Prof = Cuatro(prof_->Texto());
    t.Grupo = Cuatro(grupo_->Texto());
    t.Aula = Cuatro(aula_->Texto());
    t.Sesiones = Cuatro(sesion_->text());
    // The box is editable and may hold more than a letter; only the first character counts. On an
    // empty text substr(0, 1) is valid and stays empty.
    t.Tipo = Cuatro(tipo_->currentText()).substr(0, 1);
}
