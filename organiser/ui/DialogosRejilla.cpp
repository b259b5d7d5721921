/*
 * Provides search, locate and filter for whichever editing grid is active. TDialogosRejilla keeps
 * that grid, opens the dialogs on it and stores one filter memory per grid; the search window is
 * reused, while the other two are built for each call and run modally. Each operation first
 * settles pending edits, then works on the table beneath the grid, and finally reloads the model
 * and moves the view to the table's current row. Filtering adds conditions behind those the table
 * already has, so they can be taken off again without losing the others.
 */
#include "organiser/ui/DialogosRejilla.h"

#include "organiser/Avisos.h"
#include "platform/EjecutaOrden.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/BusquedaTabla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kFinLista = "Se ha llegado al final de la lista";
// The escape stops after FA because n is not a hexadecimal digit; a following letter from a to f
// would be swallowed into it. The byte is the accented u of Windows-1252, not UTF-8.
constexpr const char* kNoHallado = "No se ha encontrado ning\xFAn registro";

// A grid column offered by the dialogs: its field and its title as shown.
struct CampoRejilla
{
    std::string campo;
    QString titulo;
};

// Lists the visible columns in model order, which is also the row order of the filter dialog. An
// empty title falls back to the field name, and each '~' becomes a space: "Fecha~alta" is shown as
// "Fecha alta".
std::vector<CampoRejilla> Campos(const plat::RejillaTabla& r)
{
    std::vector<CampoRejilla> v;
    for (const plat::ColumnaRejilla& c : r.Modelo()->Columnas()) {
        if (!c.visible) continue;
        std::string t = c.titulo.empty() ? c.campo : c.titulo;
        std::replace(t.begin(), t.end(), '~', ' ');
        v.push_back({c.campo, plat::AQString(t)});
    }
    return v;
}

// The grid shows its table's current row, in the column it was in.
void SigueTabla(plat::RejillaTabla& r, int columna)
{
    plat::ModeloTabla* m = r.Modelo();
    m->Recarga();
    // With no current row (a negative FilaActual) the selection is not set. A column of -1, which
    // Qt gives for an invalid index, is raised to 0 so that the row can still be shown.
    if (m->FilaActual() >= 0) r.setCurrentIndex(m->index(m->FilaActual(), std::max(columna, 0)));
}

// The table with no edit pending, so the dialogs move over posted rows.
plat::Tabla& TablaQuieta(plat::RejillaTabla& r)
{
    // Editing in the grid ends before the table's state is tested, so the test sees what that
    // leaves behind. Callers run this inside Protegido, because posting a row can raise a table
    // error.
    r.TerminaEdicion();
    plat::Tabla& t = r.Modelo()->TablaBase();
    if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
    return t;
}

plat::Comparacion Comparacion(Coincidencia c)
{
    // There is no default, so a compiler that checks switches can point out an enumerator added
    // later. Cualquiera leaves the switch and takes the final return.
    switch (c) {
    case Coincidencia::Exacta:
        return plat::Comparacion::Igual;
    case Coincidencia::Comienzo:
        return plat::Comparacion::Empieza;
    case Coincidencia::Cualquiera:
        break;
    }
    return plat::Comparacion::Contiene;
}

// Runs a dialog's step: a table error is shown, a silent abort is not.
template <class F> void Protegido(F&& f)
{
    plat::EjecutaOrden(std::forward<F>(f), organizador::kAtencion);
}

// Every field listed here must agree: a condition that differs only in case sensitivity is not
// recognised as one this dialog added. A field added to Condicion that affects matching belongs
// here too.
bool MismaCondicion(const plat::Filtro::Condicion& a, const plat::Filtro::Condicion& b)
{
    return a.campo == b.campo && a.valor == b.valor && a.comparacion == b.comparacion &&
           a.sinCaso == b.sinCaso && a.hasta == b.hasta && a.comodin == b.comodin;
}

// The table's filter becomes its own plus `nuevas`.
void CambiaFiltro(plat::RejillaTabla& r, FiltroRejilla& e, std::vector<plat::Filtro::Condicion> nuevas)
{
    // Replaces the dialog's share of the filter and keeps the rest. If the table holds A, B and
    // the memory holds B, B is cut off the end; with new conditions C and D the table gets A, C,
    // D. With no new ones it is left with A.
    plat::Tabla& t = TablaQuieta(r);
    std::vector<plat::Filtro::Condicion> propias = t.FiltroActual().Condiciones();
    // The remembered conditions count as present only as an unbroken run at the very end. The size
    // test comes before the iterator subtraction, which would otherwise step before the beginning
    // of a shorter list.
    const bool nuestras = !e.condiciones.empty() && propias.size() >= e.condiciones.size() &&
                          std::equal(e.condiciones.begin(), e.condiciones.end(),
                                     propias.end() - long(e.condiciones.size()), MismaCondicion);
    // On a first use, after a removal or when the ending differs, everything in the table is taken
    // as the window's own, and so is its filtered flag. While our conditions are on, the flag is
    // not read again, since it would then be true because of us.
    if (nuestras)
        propias.resize(propias.size() - e.condiciones.size());
    else
        e.filtradaPropia = t.Filtrada(); // the window set its filter since
    plat::Filtro f;
    for (plat::Filtro::Condicion& c : propias)
        f.Anade(std::move(c));
    for (const plat::Filtro::Condicion& c : nuevas)
        f.Anade(c);
    t.FijaFiltro(f);
    // New conditions switch filtering on. Without them the flag returns to what the window had: a
    // table that was unfiltered before the dialog is unfiltered again after "Quitar filtro".
    t.FijaFiltrada(e.filtradaPropia || !nuevas.empty());
    // Remembered only after the table has taken the filter, so that an error thrown above leaves
    // the old list for the next comparison. The vector is moved away here, hence the copies in the
    // loop above.
    e.condiciones = std::move(nuevas);
    // The row that was current may not pass the new filter, so the table starts again at its first
    // row before the grid follows it.
    if (t.Activa()) t.Primero();
    SigueTabla(r, r.currentIndex().column());
}

QPushButton* Boton(const char* nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

// ---- how a value matches ------------------------------------------------------

TCoincidencia::TCoincidencia(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    Exacta = new QRadioButton(QStringLiteral("E&xacta"), this);
    Exacta->setObjectName(QStringLiteral("RBExacta"));
    Comienzo = new QRadioButton(QStringLiteral("Al co&mienzo"), this);
    Comienzo->setObjectName(QStringLiteral("RBComienzo"));
    Cualquiera = new QRadioButton(QStringLiteral("En cual&quier parte"), this);
    Cualquiera->setObjectName(QStringLiteral("RBCualquiera"));
    CBSinCaso = new QCheckBox(QString::fromUtf8("Sin distinguir may\u00fasculas"), this);
    CBSinCaso->setObjectName(QStringLiteral("CBSinCaso"));
    CBSinCaso->setChecked(true);
    Comienzo->setChecked(true);
    // The casts give the braced list a single element type; four pointers to different widget
    // classes would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(Exacta), static_cast<QWidget*>(Comienzo),
                       static_cast<QWidget*>(Cualquiera), static_cast<QWidget*>(CBSinCaso)})
        capa->addWidget(w);
}

// The three buttons share a parent and so exclude one another; if neither of the first two is
// checked, the answer is Cualquiera. FijaValor relies on the same exclusion and only checks the
// chosen one.
Coincidencia TCoincidencia::Valor() const
{
    return Exacta->isChecked()     ? Coincidencia::Exacta
           : Comienzo->isChecked() ? Coincidencia::Comienzo
                                   : Coincidencia::Cualquiera;
}

void TCoincidencia::FijaValor(Coincidencia c)
{
    (c == Coincidencia::Exacta     ? Exacta
     : c == Coincidencia::Comienzo ? Comienzo
                                   : Cualquiera)
        ->setChecked(true);
}

bool TCoincidencia::SinCaso() const
{
    return CBSinCaso->isChecked();
}

void TCoincidencia::FijaSinCaso(bool sinCaso)
{
    CBSinCaso->setChecked(sinCaso);
}

// ---- search --------------------------------------------------------------------

TBuscarRejilla::TBuscarRejilla(std::function<plat::RejillaTabla*()> rejilla, QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      rejilla_(std::move(rejilla))
{
    setObjectName(QStringLiteral("BuscarRejilla"));
    setWindowTitle(QStringLiteral("Buscar"));
    // The window does not block the grids, so the focus can move to another one while it is open.
    // That is why it holds a function and asks for the grid at each search.
    setModal(false);
    auto* capa = new QFormLayout(this);
    EdTexto = new QLineEdit(this);
    EdTexto->setObjectName(QStringLiteral("EdTexto"));
    capa->addRow(QStringLiteral("&Texto:"), EdTexto);
    CBCompleta = new QCheckBox(QStringLiteral("Valor &completo"), this);
    CBCompleta->setObjectName(QStringLiteral("CBCompleta"));
    CBSinCaso = new QCheckBox(QString::fromUtf8("Sin distinguir may\u00fasculas"), this);
    CBSinCaso->setObjectName(QStringLiteral("CBSinCaso"));
    CBSinCaso->setChecked(true);
    capa->addRow(CBCompleta);
    capa->addRow(CBSinCaso);
    auto* direccion = new QWidget(this);
    auto* h = new QHBoxLayout(direccion);
    h->setContentsMargins(0, 0, 0, 0);
    // Only the upward button is kept as a member: when it is not checked, the search goes down.
    auto* adelante = new QRadioButton(QStringLiteral("Hacia a&bajo"), direccion);
    adelante->setChecked(true);
    RBAtras = new QRadioButton(QStringLiteral("Hacia a&rriba"), direccion);
    RBAtras->setObjectName(QStringLiteral("RBAtras"));
    h->addWidget(adelante);
    h->addWidget(RBAtras);
    capa->addRow(direccion);
    BBuscar = Boton("BBuscar", QStringLiteral("&Buscar siguiente"), this);
    BBuscar->setDefault(true);
    capa->addRow(BBuscar);
    connect(BBuscar, &QPushButton::clicked, this, &TBuscarRejilla::BuscaSiguiente);
}

void TBuscarRejilla::Muestra()
{
    // Showing a window that is already visible changes nothing, so a repeated command still has to
    // raise it and put the cursor back in the text.
    show();
    raise();
    EdTexto->setFocus();
}

bool TBuscarRejilla::BuscaSiguiente()
{
    plat::RejillaTabla* r = rejilla_ ? rejilla_() : nullptr;
    const plat::ColumnaRejilla* c =
        r && r->Modelo() ? r->Modelo()->Columna(r->currentIndex().column()) : nullptr;
    // Without a grid, a model or a current column there is nothing to search, and the result is
    // false with no message.
    if (!c) return false;
    bool hallada = false;
    Protegido([&] {
        plat::Tabla& t = TablaQuieta(*r);
        plat::OpcionesBusqueda o;
        o.palabraCompleta = CBCompleta->isChecked();
        o.sinCaso = CBSinCaso->isChecked();
        o.atras = RBAtras->isChecked();
        // The column is noted before SigueTabla reloads the model, and is handed over so that the
        // cell found is shown in the column that was searched.
        const int columna = r->currentIndex().column();
        hallada = plat::BuscaFila(t, c->campo, plat::DeQString(EdTexto->text()), o);
        SigueTabla(*r, columna);
    });
    if (!hallada) plat::MuestraMensaje(plat::TipoMensaje::Informacion, organizador::kAtencion, kFinLista);
    return hallada;
}

// ---- locate --------------------------------------------------------------------

TLocalizarRejilla::TLocalizarRejilla(plat::RejillaTabla& r) : QDialog(r.window()), r_(r)
{
    setObjectName(QStringLiteral("LocalizarRejilla"));
    setWindowTitle(QStringLiteral("Localizar"));
    auto* capa = new QFormLayout(this);
    CBCampo = new QComboBox(this);
    CBCampo->setObjectName(QStringLiteral("CBCampo"));
    for (const CampoRejilla& c : Campos(r))
        CBCampo->addItem(c.titulo, QString::fromStdString(c.campo));
    // The grid's current column is offered first.
    if (const plat::ColumnaRejilla* c = r.Modelo()->Columna(r.currentIndex().column()))
        CBCampo->setCurrentIndex(std::max(CBCampo->findData(QString::fromStdString(c->campo)), 0));
    capa->addRow(QStringLiteral("&Columna:"), CBCampo);
    EdValor = new QLineEdit(this);
    EdValor->setObjectName(QStringLiteral("EdValor"));
    capa->addRow(QStringLiteral("&Valor:"), EdValor);
    Modo = new TCoincidencia(this);
    capa->addRow(Modo);
    auto* botones = new QHBoxLayout;
    BOK = Boton("BOK", QStringLiteral("&Localizar"), this);
    BOK->setDefault(true);
    BCancelar = Boton("BCancelar", QStringLiteral("&Cancelar"), this);
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    capa->addRow(botones);
    // A value that is not found leaves the dialog open to mend it.
    connect(BOK, &QPushButton::clicked, this, [this] {
        if (Localiza()) accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TLocalizarRejilla::Localiza()
{
    bool hallada = false;
    Protegido([&] {
        plat::Tabla& t = TablaQuieta(r_);
        const std::string campo = CBCampo->currentData().toString().toStdString();
        // Leaves only the lambda. A grid with no visible columns has an empty list and so an empty
        // field name; hallada stays false and the message below appears.
        if (campo.empty()) return;
        // This filter serves only as the criterion handed to the table's Localiza; it is not set
        // on the table, so the rows on view stay the same.
        plat::Filtro f;
        f.Y(campo, plat::DeQString(EdValor->text()), Comparacion(Modo->Valor()), Modo->SinCaso());
        const int columna = r_.Modelo()->ColumnaDeCampo(campo);
        hallada = t.Localiza(f);
        SigueTabla(r_, columna);
    });
    if (!hallada) plat::MuestraMensaje(plat::TipoMensaje::Informacion, organizador::kAtencion, kNoHallado);
    return hallada;
}

// ---- filter --------------------------------------------------------------------

TFiltrarRejilla::TFiltrarRejilla(plat::RejillaTabla& r, FiltroRejilla& filtro)
    : QDialog(r.window()), r_(r), filtro_(filtro)
{
    setObjectName(QStringLiteral("FiltrarRejilla"));
    setWindowTitle(QStringLiteral("Filtrar"));
    auto* capa = new QVBoxLayout(this);
    const std::vector<CampoRejilla> campos = Campos(r);
    const FiltroRejilla& e = filtro_;
    Criterios = new QTableWidget(int(campos.size()), 2, this);
    Criterios->setObjectName(QStringLiteral("Criterios"));
    Criterios->setHorizontalHeaderLabels({QStringLiteral("Columna"), QStringLiteral("Valor")});
    Criterios->verticalHeader()->hide();
    Criterios->horizontalHeader()->setStretchLastSection(true);
    for (int f = 0; f < int(campos.size()); ++f) {
        auto* titulo = new QTableWidgetItem(campos[size_t(f)].titulo);
        // Enabled alone means the title can be neither edited nor selected. The field name travels
        // in UserRole because the visible title may be a different text.
        titulo->setFlags(Qt::ItemIsEnabled);
        titulo->setData(Qt::UserRole, QString::fromStdString(campos[size_t(f)].campo));
        Criterios->setItem(f, 0, titulo);
        // Earlier values come back by position, not by field: with {"", "Ana"} remembered and
        // three columns, row 1 shows Ana and rows 0 and 2 are empty.
        Criterios->setItem(
            f, 1, new QTableWidgetItem(size_t(f) < e.valores.size() ? e.valores[size_t(f)] : QString()));
    }
    capa->addWidget(Criterios);
    Modo = new TCoincidencia(this);
    Modo->FijaValor(e.modo);
    Modo->FijaSinCaso(e.sinCaso);
    capa->addWidget(Modo);
    auto* botones = new QHBoxLayout;
    BOK = Boton("BOK", QStringLiteral("&Filtrar"), this);
    BOK->setDefault(true);
    BQuitar = Boton("BQuitar", QStringLiteral("&Quitar filtro"), this);
    BCancelar = Boton("BCancelar", QStringLiteral("&Cancelar"), this);
    botones->addStretch(1);
    for (QPushButton* b : {BOK, BQuitar, BCancelar})
        botones->addWidget(b);
    capa->addLayout(botones);
    connect(BOK, &QPushButton::clicked, this, [this] {
        Aplica();
        accept();
    });
    connect(BQuitar, &QPushButton::clicked, this, [this] {
        Quita();
        accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
}

void TFiltrarRejilla::Aplica()
{
    Criterios->setCurrentItem(nullptr); // a value being typed is taken
    FiltroRejilla& e = filtro_;
    std::vector<plat::Filtro::Condicion> nuevas;
    e.valores.clear();
    for (int f = 0; f < Criterios->rowCount(); ++f) {
        const QString valor = Criterios->item(f, 1) ? Criterios->item(f, 1)->text() : QString();
        // Empty values are stored too, so that position f in the list stays row f of the table.
        // Only the filled ones become conditions: "", "Ana", "" gives three values and one
        // condition.
        e.valores.push_back(valor);
        if (valor.isEmpty()) continue;
        plat::Filtro::Condicion c;
        c.campo = Criterios->item(f, 0)->data(Qt::UserRole).toString().toStdString();
        c.valor = plat::DeQString(valor);
        c.comparacion = Comparacion(Modo->Valor());
        c.sinCaso = Modo->SinCaso();
        nuevas.push_back(std::move(c));
    }
    // The choices are remembered before the table is touched, so they are offered again even if
    // applying the filter fails. If all values are empty, the call below removes the dialog's
    // conditions just as Quita does.
    e.modo = Modo->Valor();
    e.sinCaso = Modo->SinCaso();
    Protegido([&] { CambiaFiltro(r_, filtro_, std::move(nuevas)); });
}

void TFiltrarRejilla::Quita()
{
    // Only the values are forgotten; the matching mode and the case option remain for the next
    // time the dialog opens.
    filtro_.valores.clear();
    Protegido([&] { CambiaFiltro(r_, filtro_, {}); });
}

// ---- the wizard's side ---------------------------------------------------------------

TDialogosRejilla::TDialogosRejilla(QWidget* dueno) : QObject(dueno), dueno_(dueno) {}

void TDialogosRejilla::FijaRejilla(plat::RejillaTabla* r)
{
    // An open search window follows this change, since it reads rejilla_ at each search. With
    // null, the three commands do nothing.
    rejilla_ = r;
}

void TDialogosRejilla::Buscar()
{
    if (!rejilla_) return;
    // Created on first use and owned by dueno_. Closing it only hides it, so the text and options
    // typed are still there when it is shown again.
    if (!buscar_) buscar_ = new TBuscarRejilla([this] { return rejilla_.data(); }, dueno_);
    buscar_->Muestra();
}

void TDialogosRejilla::Localizar()
{
    if (!rejilla_ || !rejilla_->Modelo()) return;
    TLocalizarRejilla d(*rejilla_);
    d.exec();
}

void TDialogosRejilla::Filtrar()
{
    if (!rejilla_ || !rejilla_->Modelo()) return;
    // The dialog keeps a reference to the grid's stored filter and writes its choices straight
    // into it, which is how they outlast this local object.
    TFiltrarRejilla d(*rejilla_, FiltroDe(*rejilla_));
    d.exec();
}

FiltroRejilla& TDialogosRejilla::FiltroDe(plat::RejillaTabla& r)
{
    // Only a new entry makes the connection, so each grid has one however often its filter is
    // opened. The lambda copies the pointer and uses it purely as a key, because by the time
    // destroyed is emitted the grid part of the object is already gone.
    auto [it, nuevo] = filtros_.try_emplace(&r);
    // A grid goes with its step's window; another may later take its address.
    if (nuevo) connect(&r, &QObject::destroyed, this, [this, p = &r] { filtros_.erase(p); });
    return it->second;
}
