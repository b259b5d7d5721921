/*
 * Offers a list of fields beside editors for the criterion of the selected one, and hands the
 * result back as a plat::Filtro. The state lives in criterios_, which runs parallel to campos_; a
 * list row carries the index into both as its user data, and actual_ holds the index of the
 * selected field or -1. Selecting a row loads the criterion into the editors, and a change in an
 * editor is written straight back, so there is no separate step to commit a field. Loading sets
 * cargando_ to keep those two directions from feeding each other. The widgets must be built first,
 * then connected, then filled, as the constructor does.
 */
#include "dataentry/ui/FormFiltro.h"

#include "model/Idioma.h"
#include "platform/ComparaTexto.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace entrada;
using namespace modelo;

namespace {

// The built-in texts hold single-byte accents such as \xFA, which QString's own const char*
// constructor would take for malformed UTF-8, so the conversion goes through AQString.
QString T(const char* clave, const char* defecto)
{
    return plat::AQString(TraduceTexto(clave, defecto));
}

// Qt makes radio buttons with the same parent exclusive among themselves, unless they belong to a
// button group. Callers that put two sets on one parent must therefore group them.
QRadioButton* Radio(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* r = new QRadioButton(texto, padre);
    r->setObjectName(QString::fromLatin1(nombre));
    return r;
}

// A button that Enter in an edit never presses.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and could then take
    // Enter away from the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormFiltro::TFormFiltro(std::vector<CampoFiltro> campos, const plat::Filtro& criterios,
                         const std::string& porDefecto, QWidget* padre)
    : QDialog(padre), campos_(std::move(campos))
{
    setObjectName(QStringLiteral("wwFilterDialogAsig"));
    setWindowTitle(T("SFiltrarAsig", "Filtrar asignaturas"));
    sinCriterios_ = TraduceTexto("SwwNoCriterio", "No ha seleccionado ning\xFAn criterio de b\xFAsqueda");
    // One empty criterion per field, in the same order, so that an index into campos_ is valid for
    // criterios_ too. Neither vector changes size afterwards.
    for (const CampoFiltro& c : campos_) {
        CriterioFiltro x;
        x.campo = c.campo;
        criterios_.push_back(x);
    }
    // A condition replaces the whole criterion of its field. If two conditions name the same field
    // the last one wins, and one whose field is not offered is dropped.
    for (const plat::Filtro::Condicion& c : criterios.Condiciones())
        for (CriterioFiltro& x : criterios_)
            if (x.campo == c.campo) x = CriterioDeCondicion(c);

    auto* arriba = new QHBoxLayout;
    arriba->addLayout(CreaCampos(), 1);
    arriba->addWidget(CreaCriterio(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba, 1);
    v->addLayout(CreaBotones());
    // Connected after the initial radio choices, so those did not trigger a fill, and before
    // MuestraCampo, which relies on the row signal to load the editors.
    Conecta();

    // With actual_ still at -1 this selects the first row. MuestraCampo then moves the selection,
    // or leaves it on that row when the field is not in the list.
    LlenaLista();
    // The first field with a criterion, else the default one.
    std::string primero = porDefecto;
    if (!criterios.Vacio()) primero = criterios.Condiciones().front().campo;
    MuestraCampo(primero);
    resize(560, 420);
}

// Left: the fields, which of them are listed and in what order.
QVBoxLayout* TFormFiltro::CreaCampos()
{
    auto* izquierda = new QVBoxLayout;
    auto* etiquetaCampos = new QLabel(T("SwwBuscarCar", "&Buscar caracteres"), this);
    etiquetaCampos->setObjectName(QStringLiteral("FieldsLabel"));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("ListaCampos"));
    // The ampersand in the label's text makes a shortcut, which gives the focus to the buddy.
    etiquetaCampos->setBuddy(lista_);
    izquierda->addWidget(etiquetaCampos);
    izquierda->addWidget(lista_, 1);
    auto* mostrar = new QHBoxLayout;
    todos_ = Radio(this, "AllFieldsLabel", T("SwwTodos", "&Todos"));
    buscados_ = Radio(this, "SearchedFieldsLabel", T("SwwBuscados", "&Buscados"));
    todos_->setChecked(true);
    auto* grupoMostrar = new QButtonGroup(this);
    grupoMostrar->addButton(todos_);
    grupoMostrar->addButton(buscados_);
    mostrar->addWidget(todos_);
    mostrar->addWidget(buscados_);
    izquierda->addLayout(mostrar);
    auto* orden = new QGroupBox(T("SwwOrdenCampos", "Orden de los campos"), this);
    orden->setObjectName(QStringLiteral("FieldOrderLabel"));
    auto* ho = new QHBoxLayout(orden);
    alfabetico_ = Radio(orden, "AlphabeticLabel", T("SwwAlfebetico", "&Alfab\xE9tico"));
    logico_ = Radio(orden, "LogicalLabel", T("SwwLogico", "&L\xF3gico"));
    logico_->setChecked(true); // by field number
    ho->addWidget(alfabetico_);
    ho->addWidget(logico_);
    izquierda->addWidget(orden);
    return izquierda;
}

// Right: the criterion of the field, by value or by range.
QGroupBox* TFormFiltro::CreaCriterio()
{
    auto* tipo = new QGroupBox(T("SwwTipoBusqueda", "Tipo de B\xFAsqueda"), this);
    tipo->setObjectName(QStringLiteral("SearchTypeLabel"));
    auto* g = new QGridLayout(tipo);
    porValor_ = Radio(tipo, "ByValueLabel", T("SwwPorValor", "por &Valor"));
    porRango_ = Radio(tipo, "ByRangeLabel", T("SwwPorRango", "por &Rango"));
    // All five radio buttons of this box share one parent. Without a group for each set, choosing
    // a kind of match would uncheck the choice between value and range.
    auto* grupoTipo = new QButtonGroup(this);
    grupoTipo->addButton(porValor_);
    grupoTipo->addButton(porRango_);
    g->addWidget(porValor_, 0, 0);
    g->addWidget(porRango_, 0, 1);
    auto* etiquetaValor = new QLabel(T("SwwValorCampo", "&Valor del campo"), tipo);
    etiquetaValor->setObjectName(QStringLiteral("FieldValueLabel"));
    valor_ = new QLineEdit(tipo);
    valor_->setObjectName(QStringLiteral("EditValor"));
    etiquetaValor->setBuddy(valor_);
    limpiar_ = Boton(this, "BtnClearFilterValue", T("SwwLimpiar", "Limpiar"));
    limpiar_->setToolTip(limpiar_->text());
    g->addWidget(etiquetaValor, 1, 0, 1, 2);
    g->addWidget(valor_, 2, 0);
    g->addWidget(limpiar_, 2, 1);
    // None of the match buttons is checked here; CargaEditores sets the choice when the list is
    // first filled.
    exacta_ = Radio(tipo, "MatchExactLabel", T("SwwCoincExacta", "coincidencia &Exacta"));
    comienzo_ = Radio(tipo, "MatchStartLabel", T("SwwParcialComienzo", "&Parcial al comienzo"));
    cualquiera_ = Radio(tipo, "MatchAnyLabel", T("SwwParcial", "Parcial &cualquier lugar"));
    auto* grupoCoincide = new QButtonGroup(this);
    for (QRadioButton* r : {exacta_, comienzo_, cualquiera_})
        grupoCoincide->addButton(r);
    g->addWidget(exacta_, 3, 0, 1, 2);
    g->addWidget(comienzo_, 4, 0, 1, 2);
    g->addWidget(cualquiera_, 5, 0, 1, 2);
    mayusculas_ = new QCheckBox(T("SwwSensiMayusc", "Sensible may\xFAsculas"), tipo);
    mayusculas_->setObjectName(QStringLiteral("CaseSensitiveLabel"));
    g->addWidget(mayusculas_, 6, 0, 1, 2);
    auto* etiquetaDesde = new QLabel(T("SwwComienzoInterv", "&Comienzo del intervalo"), tipo);
    etiquetaDesde->setObjectName(QStringLiteral("StartingRangeLabel"));
    desde_ = new QLineEdit(tipo);
    desde_->setObjectName(QStringLiteral("EditDesde"));
    etiquetaDesde->setBuddy(desde_);
    vaciarDesde_ = Boton(this, "BtnClearMin", T("SwwVaciar", "Vaciar"));
    auto* etiquetaHasta = new QLabel(T("SwwFinalInterv", "&Final del intervalo"), tipo);
    etiquetaHasta->setObjectName(QStringLiteral("EndingRangeLabel"));
    hasta_ = new QLineEdit(tipo);
    hasta_->setObjectName(QStringLiteral("EditHasta"));
    etiquetaHasta->setBuddy(hasta_);
    vaciarHasta_ = Boton(this, "BtnClearMax", T("SwwVaciar", "Vaciar"));
    g->addWidget(etiquetaDesde, 7, 0, 1, 2);
    g->addWidget(desde_, 8, 0);
    g->addWidget(vaciarDesde_, 8, 1);
    g->addWidget(etiquetaHasta, 9, 0, 1, 2);
    g->addWidget(hasta_, 10, 0);
    g->addWidget(vaciarHasta_, 10, 1);

    // Clearing an edit that had text emits textChanged, so the stored criterion is emptied through
    // GuardaEditores as if the user had deleted the text.
    connect(limpiar_, &QPushButton::clicked, valor_, &QLineEdit::clear);
    connect(vaciarDesde_, &QPushButton::clicked, desde_, &QLineEdit::clear);
    connect(vaciarHasta_, &QPushButton::clicked, hasta_, &QLineEdit::clear);
    return tipo;
}

// Below: the summary, a new search, OK and Cancel.
QHBoxLayout* TFormFiltro::CreaBotones()
{
    auto* abajo = new QHBoxLayout;
    QPushButton* resumen = Boton(this, "BtnViewSummary", T("SwwVerResumen", "Ver resumen"));
    resumen->setToolTip(resumen->text());
    QPushButton* otra = Boton(this, "BtnNewSearch", T("SwwOtraBusqueda", "Otra b\xFAsqueda"));
    otra->setToolTip(otra->text());
    abajo->addWidget(resumen);
    abajo->addWidget(otra);
    abajo->addStretch(1);
    QPushButton* ok = Boton(this, "BOK", QStringLiteral("&OK"));
    // The one default button: Enter in an edit accepts the dialog.
    ok->setDefault(true);
    QPushButton* cancelar = Boton(this, "BCancelar", QStringLiteral("&Cancelar"));
    abajo->addWidget(ok);
    abajo->addWidget(cancelar);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The summary and the new search leave the dialog open; just OK and Cancel end it.
    connect(resumen, &QPushButton::clicked, this, &TFormFiltro::VerResumen);
    connect(otra, &QPushButton::clicked, this, &TFormFiltro::OtraBusqueda);
    return abajo;
}

// The listing choices fill the list again; every editor of the criterion
// keeps what it shows; another field shows its criterion.
void TFormFiltro::Conecta()
{
    // Switching between two radio buttons emits toggled for both of them. Acting on the one that
    // goes on fills the list once.
    for (QRadioButton* r : {todos_, buscados_, alfabetico_, logico_})
        connect(r, &QRadioButton::toggled, this, [this](bool si) {
            if (si) LlenaLista();
        });
    // Here both signals of a switch are let through. GuardaEditores copies the full state of the
    // editors each time, so the last call leaves the right values.
    for (QRadioButton* r : {porValor_, porRango_, exacta_, comienzo_, cualquiera_})
        connect(r, &QRadioButton::toggled, this, [this] { GuardaEditores(); });
    connect(mayusculas_, &QCheckBox::toggled, this, [this] { GuardaEditores(); });
    for (QLineEdit* e : {valor_, desde_, hasta_})
        connect(e, &QLineEdit::textChanged, this, [this] { GuardaEditores(); });
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int fila) {
        // The row cannot serve as the index, because the list may be sorted or filtered. The row
        // is -1 when nothing is selected.
        actual_ = fila >= 0 ? lista_->item(fila)->data(Qt::UserRole).toInt() : -1;
        CargaEditores();
    });
}

// Rebuilds the list from the filter and order buttons and keeps the selected field if it is still
// listed, otherwise takes the first row. For example, fields numbered 5, 2 and 9 are listed as
// indices 1, 0, 2; if actual_ was 0, its field is now found at row 1.
void TFormFiltro::LlenaLista()
{
    const int anterior = actual_;
    std::vector<int> orden;
    // The criteria are tested at the time of the fill. A field whose criterion is emptied later
    // loses its bold type but stays listed until the next fill.
    for (int i = 0; i < static_cast<int>(campos_.size()); ++i)
        if (!buscados_->isChecked() || !CriterioVacio(criterios_[static_cast<size_t>(i)])) orden.push_back(i);
    if (alfabetico_->isChecked())
        std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
            return plat::ComparaTextoSinCaso(campos_[static_cast<size_t>(a)].titulo,
                                             campos_[static_cast<size_t>(b)].titulo) < 0;
        });
    else
        std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
            return campos_[static_cast<size_t>(a)].numero < campos_[static_cast<size_t>(b)].numero;
        });
    // Clearing and refilling would announce passing rows, changing actual_ and reloading the
    // editors midway. The block lasts to the end of the method, so it also silences setCurrentRow,
    // and actual_ and the editors are updated by hand below.
    QSignalBlocker b(lista_);
    lista_->clear();
    int fila = -1;
    for (int i : orden) {
        // Giving the list as parent appends the item, so its row is count() - 1.
        auto* item = new QListWidgetItem(plat::AQString(campos_[static_cast<size_t>(i)].titulo), lista_);
        item->setData(Qt::UserRole, i);
        if (i == anterior) fila = lista_->count() - 1;
    }
    if (fila < 0 && lista_->count() > 0) fila = 0;
    lista_->setCurrentRow(fila);
    actual_ = fila >= 0 ? lista_->item(fila)->data(Qt::UserRole).toInt() : -1;
    ActualizaEstado();
    CargaEditores();
}

// Selects the field's row, and the row signal loads its editors. A field that is unknown, or
// hidden because only those with a criterion are listed, leaves the selection as it is.
void TFormFiltro::MuestraCampo(const std::string& campo)
{
    for (int f = 0; f < lista_->count(); ++f)
        if (campos_[static_cast<size_t>(lista_->item(f)->data(Qt::UserRole).toInt())].campo == campo) {
            lista_->setCurrentRow(f);
            return;
        }
}

std::string TFormFiltro::CampoActual() const
{
    return actual_ >= 0 ? campos_[static_cast<size_t>(actual_)].campo : std::string();
}

void TFormFiltro::CargaEditores()
{
    // Each setter below may emit a signal that leads to GuardaEditores. Without this flag the
    // first one would store the previous field's remaining texts in the new field's criterion,
    // which c refers to directly.
    cargando_ = true;
    const bool hay = actual_ >= 0;
    // Shown when no field is selected, so the editors do not keep the texts of the last one.
    CriterioFiltro vacio;
    const CriterioFiltro& c = hay ? criterios_[static_cast<size_t>(actual_)] : vacio;
    (c.porRango ? porRango_ : porValor_)->setChecked(true);
    (c.coincidencia == CoincidenciaFiltro::Exacta     ? exacta_
     : c.coincidencia == CoincidenciaFiltro::Comienzo ? comienzo_
                                                      : cualquiera_)
        ->setChecked(true);
    mayusculas_->setChecked(c.mayusculas);
    valor_->setText(plat::AQString(c.valor));
    desde_->setText(plat::AQString(c.desde));
    hasta_->setText(plat::AQString(c.hasta));
    cargando_ = false;
    // Called explicitly because two fields with equal criteria make the setters emit nothing.
    ActualizaEstado();
}

void TFormFiltro::GuardaEditores()
{
    // Nothing is stored while loading or without a field, but the enabled state must still follow
    // the buttons.
    if (cargando_ || actual_ < 0) {
        ActualizaEstado();
        return;
    }
    CriterioFiltro& c = criterios_[static_cast<size_t>(actual_)];
    c.porRango = porRango_->isChecked();
    c.coincidencia = exacta_->isChecked()     ? CoincidenciaFiltro::Exacta
                     : comienzo_->isChecked() ? CoincidenciaFiltro::Comienzo
                                              : CoincidenciaFiltro::Cualquiera;
    c.mayusculas = mayusculas_->isChecked();
    // The value and both ends of the range are kept whichever mode is chosen, so switching back
    // brings the earlier text into use again.
    c.valor = plat::DeQString(valor_->text());
    c.desde = plat::DeQString(desde_->text());
    c.hasta = plat::DeQString(hasta_->text());
    ActualizaEstado();
}

void TFormFiltro::ActualizaEstado()
{
    // A field with a criterion stands out in the list.
    for (int f = 0; f < lista_->count(); ++f) {
        QListWidgetItem* item = lista_->item(f);
        QFont fuente = item->font();
        fuente.setBold(!CriterioVacio(criterios_[static_cast<size_t>(item->data(Qt::UserRole).toInt())]));
        item->setFont(fuente);
    }
    // With a field selected and range chosen, the two ends are enabled and the value and match
    // buttons are not; by value it is the reverse. The case box stays enabled in both modes.
    // Without a field all of them are disabled.
    const bool hay = actual_ >= 0, rango = porRango_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{porValor_, porRango_, mayusculas_})
        w->setEnabled(hay);
    for (QWidget* w : std::initializer_list<QWidget*>{valor_, exacta_, comienzo_, cualquiera_})
        w->setEnabled(hay && !rango);
    for (QWidget* w : std::initializer_list<QWidget*>{desde_, hasta_})
        w->setEnabled(hay && rango);
    // Each clear button goes with its edit.
    for (const auto& [boton, edit] :
         {std::pair{limpiar_, valor_}, std::pair{vaciarDesde_, desde_}, std::pair{vaciarHasta_, hasta_}})
        boton->setEnabled(edit->isEnabled());
}

// Converts the whole of criterios_, including fields that the list is not showing at the moment.
plat::Filtro TFormFiltro::Criterios() const
{
    return FiltroDeCriterios(criterios_);
}

void TFormFiltro::VerResumen()
{
    std::string texto;
    // Goes through the fields in the order they were given, not the order of the list; the shared
    // index pairs each criterion with its title.
    for (size_t i = 0; i < criterios_.size(); ++i) {
        if (CriterioVacio(criterios_[i])) continue;
        // The line break goes between entries, so the text has none at its start or end.
        if (!texto.empty()) texto += '\n';
        texto += ResumenCriterio(criterios_[i], campos_[i].titulo);
    }
    if (texto.empty()) texto = sinCriterios_;
    plat::MuestraMensaje(plat::TipoMensaje::Informacion, TraduceTexto("SwwVerResumen", "Ver resumen"), texto);
}

void TFormFiltro::OtraBusqueda()
{
    for (CriterioFiltro& c : criterios_) {
        // The name ties the criterion to its field and has to survive the reset to default values.
        const std::string campo = c.campo;
        c = CriterioFiltro{};
        c.campo = campo;
    }
    // If only fields with a criterion are being listed, this leaves the list empty, actual_ at -1
    // and the editors blank and disabled.
    LlenaLista();
}
