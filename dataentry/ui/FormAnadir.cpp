/*
 * Runs the dialog that adds teachers or rooms in bulk, working on a temporary table rather than on
 * the work table itself. The shared base class prepares that copy, shows it in a grid and appends
 * numbered blocks to it; its two subclasses supply the input fields and block data of their kind.
 * Rows typed in the grid and rows made by a block meet in the same copy, and only OK calls the
 * merge. The copy belongs to the data module, so what the dialog attaches to it must be detached
 * before the dialog goes. EjecutaAnadirEntidades picks the class by a letter and shows it modally.
 */
#include "dataentry/ui/FormAnadir.h"

#include "dataentry/AnadirEntidades.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/FormAnadirGrupo.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace entrada;
using namespace modelo;

namespace {

// Any kind other than Aula gets the teachers' copy. The reference is to a member of the module, so
// the dialog never frees it.
plat::Tabla& Copia(TDataMod& m, ClaseEntidad c)
{
    return c == ClaseEntidad::Aula ? m.TablaAulaTemp : m.TablaProfTemp;
}

// The department column of the teachers' grid: a lookup over the
// department table that also takes a department not listed yet.
class BusquedaDepartamento : public plat::DelegadoBusqueda
{
  public:
    using plat::DelegadoBusqueda::DelegadoBusqueda;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override
    {
        // The base lookup builds the whole editor; only the object name is added, so that the
        // widget can be found by it.
        QWidget* w = plat::DelegadoBusqueda::createEditor(padre, opcion, indice);
        w->setObjectName(QStringLiteral("wwDBLookupDepartProf2"));
        return w;
    }
};

} // namespace

TFormAnadirEntidades::TFormAnadirEntidades(TDataMod& modulo, ClaseEntidad clase, QWidget* owner)
    : QDialog(owner), m_(modulo), clase_(clase)
{
    const bool profes = clase == ClaseEntidad::Profe;
    setObjectName(profes ? QStringLiteral("FormAnadirProfes") : QStringLiteral("FormAnadirAulas"));
    // The literal is cut after \xF1 because a hex escape takes every hex digit that follows: in
    // one piece, the "ad" of "adir" would be read as part of the character code.
    setWindowTitle(plat::AQString(profes ? "A\xF1"
                                           "adir profesores"
                                         : "A\xF1"
                                           "adir aulas"));
    resize(820, 520);

    // The copy has to be prepared before it is opened, positioned and given to the grid's model
    // below.
    OperacionTabla([&] { PreparaCopiaAnadir(m_, clase_); });
    plat::Tabla& copia = Copia(m_, clase_);
    OperacionTabla([&] {
        if (!copia.Activa()) copia.Abre();
        copia.FijaIndice("ABREV");
        copia.Primero();
    });

    auto* todo = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    todo->addLayout(izquierda);
    auto* esquema = new QFormLayout;
    izquierda->addLayout(esquema);
    EdNumProf = new QSpinBox(this);
    EdNumProf->setObjectName(QStringLiteral("EdNumProf"));
    EdNumProf->setRange(1, 99);
    EdNumProf->setValue(5);
    esquema->addRow(plat::AQString(profes ? "N\xFAmero de profesores:" : "N\xFAmero de aulas:"), EdNumProf);
    // Left empty here, as a virtual call from this constructor would not reach the subclass. Each
    // subclass constructor sets its own form layout on it, which places those fields between the
    // count and the prefixes.
    bloque_ = new QWidget(this);
    esquema->addRow(bloque_);
    EdAbrevEmpieza = new QLineEdit(this);
    EdAbrevEmpieza->setObjectName(QStringLiteral("EdAbrevEmpieza"));
    EdAbrevEmpieza->setMaxLength(2);
    EdAbrevEmpieza->setText(profes ? QStringLiteral("Pr") : QStringLiteral("Au"));
    esquema->addRow(QStringLiteral("Abreviatura empieza con:"), EdAbrevEmpieza);
    EdNombreEmpieza = new QLineEdit(this);
    EdNombreEmpieza->setObjectName(QStringLiteral("EdNombreEmpieza"));
    EdNombreEmpieza->setMaxLength(15);
    EdNombreEmpieza->setText(
        plat::AQString(profes ? TraduceTexto("SProfe", "Profesor") : TraduceTexto("SAula", "Aula")));
    esquema->addRow(QStringLiteral("Nombre empieza con:"), EdNombreEmpieza);
    BAnadirBloque = new QPushButton(plat::AQString("A\xF1"
                                                   "adir este bloque"),
                                    this);
    BAnadirBloque->setObjectName(QStringLiteral("BAnadirBloque"));
    izquierda->addWidget(BAnadirBloque);
    LExplicacion = new QLabel(
        plat::AQString(profes ? "Se pueden a\xF1"
                                "adir bloques de profesores utilizando el esquema de la izquierda o "
                                "escribir los profesores uno a uno."
                              : "Se pueden a\xF1"
                                "adir bloques de aulas utilizando el esquema de la izquierda o "
                                "escribir las aulas una a una."),
        this);
    LExplicacion->setObjectName(QStringLiteral("LExplicacion"));
    LExplicacion->setWordWrap(true);
    LExplicacion->setMaximumWidth(260);
    izquierda->addWidget(LExplicacion);
    izquierda->addStretch();
    auto* botones = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    izquierda->addLayout(botones);

    auto* derecha = new QVBoxLayout;
    todo->addLayout(derecha, 1);
    std::vector<plat::ColumnaRejilla> columnas;
    if (profes)
        columnas = {{"ABREV", 5, "Abrev."},
                    {"NOMBRE", 24, "Nombre"},
                    {"DEPART", 16, "Departamento"},
                    {"MAXHDIA", 6,
                     "Max~Horas D\xED"
                     "a"},
                    {"MINHDIA", 6,
                     "Min~Horas D\xED"
                     "a"}};
    else
        columnas = {{"ABREV", 5, "Abrev"},
                    {"NOMBRE", 24, "Nombre"},
                    {"MAXALUM", 6, "N\xBA~Alum"},
                    {"EDIFICIO", 4, "Edif"}};
    // The model is owned by the unique_ptr and not by the grid, which only points to it; the
    // destructor relies on this when it separates the two.
    modelo_ = std::make_unique<plat::ModeloTabla>(copia, std::move(columnas));
    Rejilla = new plat::RejillaTabla(this);
    Rejilla->setObjectName(profes ? QStringLiteral("DBGridProfes") : QStringLiteral("DBGridAulas"));
    Rejilla->FijaModelo(modelo_.get());
    Rejilla->AjustaAnchos();
    Navegador = new NavegadorTabla(copia, QStringLiteral("wwDBNavigator1"),
                                   plat::AQString("Insertar registro nuevo"), false, this);
    // These buttons are of no use for a short list edited in place, so they are hidden where the
    // navigator has them.
    for (auto b : {NavegadorTabla::Atras10, NavegadorTabla::Adelante10, NavegadorTabla::Buscar})
        if (auto* w = Navegador->BotonDe(b)) w->hide();
    derecha->addWidget(Navegador);
    derecha->addWidget(Rejilla, 1);

    connect(BAnadirBloque, &QPushButton::clicked, this, [this] { BAnadirBloqueClick(); });
    connect(BOK, &QPushButton::clicked, this, [this] {
        BOKClick();
        accept();
    });
    // Cancelling closes the pending row in the copy but skips FusionaCopia, so the copied rows are
    // not merged.
    connect(BCancelar, &QPushButton::clicked, this, [this] {
        TerminaEdicion();
        reject();
    });
}

TFormAnadirEntidades::~TFormAnadirEntidades()
{
    // The grid is a child widget, destroyed later by the QWidget base, after the members. It must
    // let go of the model first or it would keep a pointer to a freed one.
    Rejilla->FijaModelo(nullptr);
    modelo_.reset();
    plat::Tabla& copia = Copia(m_, clase_);
    // Closing with Escape or the window button does not go through TerminaEdicion, so a row may
    // still be open here. It is dropped, not stored.
    OperacionTabla([&] {
        if (copia.Estado() == plat::EstadoTabla::Editando || copia.Estado() == plat::EstadoTabla::Insertando)
            copia.Cancela();
    });
}

void TFormAnadirEntidades::TerminaEdicion()
{
    // The grid ends its cell edit before the table's state is looked at, so that the last typed
    // value can go into the row being published. In any state other than editing or inserting
    // there is nothing to store.
    Rejilla->TerminaEdicion();
    plat::Tabla& copia = Copia(m_, clase_);
    OperacionTabla([&] {
        if (copia.Estado() == plat::EstadoTabla::Editando || copia.Estado() == plat::EstadoTabla::Insertando)
            copia.Publica();
    });
}

void TFormAnadirEntidades::BAnadirBloqueClick()
{
    // A half-typed row is stored first, so the block is not appended in the middle of an edit.
    TerminaEdicion();
    BloqueAnadir b;
    b.numero = EdNumProf->value();
    b.abrevEmpieza = plat::DeQString(EdAbrevEmpieza->text());
    b.nombreEmpieza = plat::DeQString(EdNombreEmpieza->text());
    // Virtual: teachers add the department, rooms the building and the capacity.
    CompletaBloque(b);
    std::string noCabe;
    OperacionTabla([&] { AnadeBloque(m_, clase_, b, &noCabe); });
    // The rows were added directly to the table, so the model has to read it again. This comes
    // before the warning, so the grid behind the message already shows them.
    modelo_->Recarga();
    if (!noCabe.empty())
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                             TraduceTexto("SAbrevNoCabe", "La abreviatura no cabe en 4 caracteres:") + " " +
                                 noCabe);
}

void TFormAnadirEntidades::BOKClick()
{
    // Without this, a row still being typed would not be in the copy when it is merged.
    TerminaEdicion();
    OperacionTabla([&] { FusionaCopia(m_, clase_); });
}

// ---- teachers

TFormAnadirProfes::TFormAnadirProfes(TDataMod& modulo, QWidget* owner)
    : TFormAnadirEntidades(modulo, ClaseEntidad::Profe, owner)
{
    auto* f = new QFormLayout(bloque_);
    f->setContentsMargins(0, 0, 0, 0);
    wwDBLookupDepartProf = new QComboBox(bloque_);
    wwDBLookupDepartProf->setObjectName(QStringLiteral("wwDBLookupDepartProf"));
    wwDBLookupDepartProf->setEditable(true);
    OperacionTabla([&] {
        plat::Tabla& d = m_.TablaDepart;
        if (!d.Activa()) d.Abre();
        // The index gives the list its order. The loop moves the table's current row and leaves it
        // at the end.
        d.FijaIndice("DEP");
        for (d.Primero(); !d.Eof(); d.Siguiente())
            if (!d("DEP").ComoTexto().empty())
                wwDBLookupDepartProf->addItem(plat::AQString(d("DEP").ComoTexto()));
    });
    // An empty combo box selects the first item added to it, so the selection and text are
    // cleared. This is done before the change signal is connected; otherwise the handler would
    // replace the default "Pr" prefix with an empty one.
    wwDBLookupDepartProf->setCurrentIndex(-1);
    wwDBLookupDepartProf->setEditText(QString());
    f->addRow(QStringLiteral("Departamento:"), wwDBLookupDepartProf);
    // A view does not own its delegates; the grid is passed as parent so that it frees this one.
    Rejilla->setItemDelegateForColumn(
        modelo_->ColumnaDeCampo("DEPART"),
        new BusquedaDepartamento(m_.TablaDepart, "DEP", std::string(), Rejilla));
    connect(wwDBLookupDepartProf, &QComboBox::currentTextChanged, this,
            [this] { wwDBLookupDepartProfChange(); });
    // Every stored row brings its department into the department list.
    plat::Tabla& copia = m_.TablaProfTemp;
    // The handler already on the table is kept, called first by the new one, and put back by the
    // destructor.
    antesDePublicar_ = copia.AntesDePublicar;
    copia.AntesDePublicar = [this](plat::Tabla& t) {
        if (antesDePublicar_) antesDePublicar_(t);
        AnadeDepartamento(m_, t("DEPART").ComoTexto());
    };
}

TFormAnadirProfes::~TFormAnadirProfes()
{
    // The installed lambda holds this dialog's pointer, so it must not outlive it. This runs
    // before the base destructor, whose Cancela therefore finds the earlier handler in place.
    m_.TablaProfTemp.AntesDePublicar = antesDePublicar_;
}

void TFormAnadirProfes::CompletaBloque(BloqueAnadir& b) const
{
    // Takes the text and not the selected item, so a department missing from the list is accepted
    // too.
    b.depart = plat::DeQString(wwDBLookupDepartProf->currentText());
}

void TFormAnadirProfes::wwDBLookupDepartProfChange()
{
    // Runs on every change of the text and overwrites prefixes typed by hand. With the default
    // word, "Historia" gives "Hi" and "Profesor Historia", which the 15-character limit of the
    // field cuts to "Profesor Histor".
    const std::string dep = plat::DeQString(wwDBLookupDepartProf->currentText());
    EdAbrevEmpieza->setText(plat::AQString(dep.substr(0, 2)));
    EdNombreEmpieza->setText(plat::AQString(TraduceTexto("SProfe", "Profesor") + " " + dep));
}

// ---- rooms

TFormAnadirAulas::TFormAnadirAulas(TDataMod& modulo, QWidget* owner)
    : TFormAnadirEntidades(modulo, ClaseEntidad::Aula, owner)
{
    auto* f = new QFormLayout(bloque_);
    f->setContentsMargins(0, 0, 0, 0);
    EdEdificio = new QLineEdit(bloque_);
    EdEdificio->setObjectName(QStringLiteral("EdEdificio"));
    EdEdificio->setMaxLength(2);
    f->addRow(QStringLiteral("Edificio:"), EdEdificio);
    EdMaxAlumAula = new QSpinBox(bloque_);
    EdMaxAlumAula->setObjectName(QStringLiteral("EdMaxAlumAula"));
    EdMaxAlumAula->setRange(0, 500);
    EdMaxAlumAula->setValue(40);
    f->addRow(QStringLiteral("M\u00E1ximo de alumnos por aula: "), EdMaxAlumAula);
    TraduceTextos();
}

void TFormAnadirAulas::CompletaBloque(BloqueAnadir& b) const
{
    b.edificio = plat::DeQString(EdEdificio->text());
    b.maxAlum = EdMaxAlumAula->value();
}

void TFormAnadirAulas::TraduceTextos()
{
    // Titles are set by field name, so they do not depend on the order of the columns.
    modelo_->FijaTitulo("ABREV", TraduceTexto("SAbrev", "Abrev"));
    modelo_->FijaTitulo("NOMBRE", TraduceTexto("SNombre", "Nombre"));
    modelo_->FijaTitulo("MAXALUM", TraduceTexto("SNalum", "N\xBA~Alum"));
    modelo_->FijaTitulo("EDIFICIO", TraduceTexto("SEdif", "Edif"));
}

void EjecutaAnadirEntidades(QWidget* owner, char tipo, const std::function<void(QWidget*)>& traduce,
                            const std::function<int(QDialog&)>& ejecuta)
{
    // Handled before the DataMod check because the group dialog is run by its own function, which
    // is not passed the module.
    if (tipo == 'G') {
        EjecutaAnadirGrupo(owner, traduce, ejecuta);
        return;
    }
    if (!DataMod || (tipo != 'P' && tipo != 'A')) return;
    std::unique_ptr<TFormAnadirEntidades> d;
    if (tipo == 'P')
        d = std::make_unique<TFormAnadirProfes>(*DataMod, owner);
    else
        d = std::make_unique<TFormAnadirAulas>(*DataMod, owner);
    if (traduce) traduce(d.get());
    // The column titles live in the model, so they are set again once `traduce` has gone over the
    // dialog. The cast holds because 'A' always makes a TFormAnadirAulas.
    if (tipo == 'A') static_cast<TFormAnadirAulas*>(d.get())->TraduceTextos();
    // The result is ignored: the OK button has already merged the copy by the time the dialog
    // returns.
    if (ejecuta)
        ejecuta(*d);
    else
        d->exec();
}
