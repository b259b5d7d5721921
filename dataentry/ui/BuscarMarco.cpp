// The frame's side of the search dialog: where it searches (the current
// table, the field of the current grid's current column) and its caption;
// and the navigators' search of a teacher, group, room or connection.
#include "dataentry/ui/BuscarMarco.h"

#include "dataentry/Modulo.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/FormBuscar.h"
#include "dataentry/ui/LadoMarco.h"
#include "dataentry/ui/ServiciosMarcoDatos.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

using namespace entrada;
using namespace modelo;

namespace {

std::string T(const char* clave, const char* defecto)
{
    return TraduceTexto(clave, defecto);
}

} // namespace

// Only keeps references, so the module and the frame must outlive this object. The search dialog
// is not built here but on the first call to Busca.
BuscarMarco::BuscarMarco(TDataMod& modulo, LadoBuscarMarco& marco) : m_(modulo), marco_(marco) {}

BuscarMarco::~BuscarMarco()
{
    // The search dialog belongs to the main window but lives with the frame.
    delete formBuscar_;
}

// Stores the captions and messages that BuscaEnNavegador shows, so it has to run before the first
// navigator search and again after a language change. The other texts are looked up at each use
// and need no refresh.
void BuscarMarco::TraduceTextos()
{
    tituloListaProf_ = plat::AQString(T("SListaProf", "Lista de profesores"));
    tituloListaGrup_ = plat::AQString(T("SListaGrup", "Lista de grupos"));
    tituloListaAulas_ = plat::AQString(T("SListaAulas", "Lista de aulas"));
    tituloConexiones_ = plat::AQString(T("SConexiones", "Conexiones"));
    textoNoCoinciden_ = T("SwwNoCoinciden", "No se han encontrado coincidencias");
    // The escape ends at the 's' because that is no hex digit; a letter from a to f right after it
    // would be read as part of the character code.
    textoNoMasCoinciden_ = T("SwwNoMasCoinciden", "No se han encontrado m\xE1s coincidencias");
}

// Builds the dialog once and reuses it afterwards. Both callbacks ask the frame for its current
// grid and table each time they run, so one dialog follows the user from grid to grid.
void BuscarMarco::Busca()
{
    if (!formBuscar_) {
        formBuscar_ = new TFormBuscar(
            [this] {
                TFormBuscar::Destino d;
                plat::RejillaTabla* r = marco_.RejillaActual();
                plat::Tabla* tablaActual = marco_.TablaActual();
                const plat::ColumnaRejilla* c =
                    r && r->Modelo() ? r->Modelo()->Columna(r->currentIndex().column()) : nullptr;
                // The column counts only when its grid shows the very table the frame holds as
                // current, compared by address. Otherwise the destination goes back as
                // constructed, with neither table nor field set here.
                if (c && tablaActual && tablaActual->Activa() && &r->Modelo()->TablaBase() == tablaActual) {
                    d.tabla = tablaActual;
                    d.campo = c->campo;
                }
                return d;
            },
            marco_.Ventana()->window());
        // The models are reloaded before the current row is read from them. The grid then goes to
        // that row in the column it was on; an invalid index has column -1, which the max turns
        // into 0.
        formBuscar_->DespuesDeMover([this] {
            marco_.RecargaModelos(marco_.TablaActual());
            plat::RejillaTabla* r = marco_.RejillaActual();
            if (r && r->Modelo() && r->Modelo()->FilaActual() >= 0)
                r->setCurrentIndex(
                    r->Modelo()->index(r->Modelo()->FilaActual(), std::max(r->currentIndex().column(), 0)));
        });
        if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(formBuscar_);
    }
    formBuscar_->show();
    formBuscar_->raise();
    // Has to follow show(), because TituloBuscar returns at once while the dialog is hidden.
    TituloBuscar();
}

// Sets the caption from the current column's title, or its field name if the title is empty.
// Skipping a hidden dialog leaves no stale caption, as Busca sets it again on showing.
void BuscarMarco::TituloBuscar()
{
    if (!formBuscar_ || !formBuscar_->isVisible()) return;
    std::string titulo;
    plat::RejillaTabla* r = marco_.RejillaActual();
    if (r && r->Modelo())
        if (const plat::ColumnaRejilla* c = r->Modelo()->Columna(r->currentIndex().column()))
            titulo = c->titulo.empty() ? c->campo : c->titulo;
    // Works on a copy, so the grid's own title keeps its '~': "Nombre~corto" gives the caption
    // "Buscar Nombre corto".
    for (char& ch : titulo)
        if (ch == '~') ch = ' ';
    std::string texto = TraduceTexto("SBuscar", "Buscar");
    texto += ' ';
    texto += titulo;
    formBuscar_->setWindowTitle(plat::AQString(texto));
}

void BuscarMarco::OcultaBuscar()
{
    if (formBuscar_) formBuscar_->hide();
}

// Runs a modal search over the list table, then moves the navigator's table to the chosen
// abbreviation. Any `tipo` other than 'P', 'G' or 'A' means connections, where both references
// name the same table.
void BuscarMarco::BuscaEnNavegador(char tipo)
{
    // Each navigator's table, the list it searches and the number edit the
    // chosen record leaves the focus on.
    plat::Tabla& tabla = tipo == 'P'   ? m_.TablaProf
                         : tipo == 'G' ? m_.TablaGrup
                         : tipo == 'A' ? m_.TablaAula
                                       : m_.TablaConex;
    plat::Tabla& lista = tipo == 'P'   ? m_.TablaProfList
                         : tipo == 'G' ? m_.TablaGrupList
                         : tipo == 'A' ? m_.TablaAulaList
                                       : m_.TablaConex;
    if (!lista.Activa() || !lista.Archivo()) return;
    QDialog d(marco_.Ventana());
    d.setObjectName(QStringLiteral("wwSearchDialog") + QString::fromLatin1(tipo == 'P'   ? "Prof"
                                                                           : tipo == 'G' ? "Grup"
                                                                           : tipo == 'A' ? "Aula"
                                                                                         : "Conex"));
    d.setWindowTitle(tipo == 'P'   ? tituloListaProf_
                     : tipo == 'G' ? tituloListaGrup_
                     : tipo == 'A' ? tituloListaAulas_
                                   : tituloConexiones_);
    auto* v = new QVBoxLayout(&d);
    auto* etiqueta = new QLabel(plat::AQString(T("SwwBuscarCar", "&Buscar caracteres")), &d);
    auto* texto = new QLineEdit(&d);
    etiqueta->setBuddy(texto);
    auto* filas = new QListWidget(&d);
    v->addWidget(etiqueta);
    v->addWidget(texto);
    v->addWidget(filas);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    v->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    const int fAbrev = lista.Archivo()->IndiceCampo("ABREV"),
              fNombre = lista.Archivo()->IndiceCampo("NOMBRE");
    for (int i = 0, n = lista.FilasVisibles(); i < n; ++i) {
        // Inside this loop `texto` is the row's text and hides the line edit of the same name.
        QString texto = plat::AQString(lista.TextoEnFila(i, fAbrev));
        if (fNombre >= 0) texto += QStringLiteral("  ") + plat::AQString(lista.TextoEnFila(i, fNombre));
        auto* item = new QListWidgetItem(texto);
        // The bare abbreviation is kept apart because the visible text may join it to the name: a
        // row shown as "MAT  Lengua" stores "MAT", the key used after the dialog closes.
        item->setData(Qt::UserRole, plat::AQString(lista.TextoEnFila(i, fAbrev)));
        filas->addItem(item);
    }
    // The first record whose abbreviation or name holds what is typed.
    QObject::connect(texto, &QLineEdit::textChanged, &d, [filas](const QString& s) {
        // Each change of the text searches again from the top. An emptied box matches the first
        // row, and a text found nowhere leaves no row current.
        for (int i = 0; i < filas->count(); ++i)
            if (filas->item(i)->text().contains(s, Qt::CaseInsensitive)) {
                filas->setCurrentRow(i);
                return;
            }
        filas->setCurrentRow(-1);
    });
    // F3 goes on to the next record that holds what is typed.
    auto* siguiente = new QShortcut(QKeySequence(Qt::Key_F3), &d);
    QObject::connect(siguiente, &QShortcut::activated, &d, [this, filas, texto] {
        // Starts below the current row, or at row 0 when none is current (-1 + 1), and does not
        // wrap. With matches in rows 2 and 5, typing selects 2, F3 goes to 5, and another F3 shows
        // the message and stays on 5.
        for (int i = filas->currentRow() + 1; i < filas->count(); ++i)
            if (filas->item(i)->text().contains(texto->text(), Qt::CaseInsensitive)) {
                filas->setCurrentRow(i);
                return;
            }
        plat::MuestraMensaje(plat::TipoMensaje::Informacion, IdiomaActual().TituloAtencion,
                             textoNoMasCoinciden_);
    });
    QObject::connect(filas, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    if (d.exec() != QDialog::Accepted) return;
    // Reached by accepting with no row current, for instance after typing a text that matches
    // nothing. The dialog has already closed, so the message ends the search and the table is not
    // moved.
    if (!filas->currentItem()) {
        plat::MuestraMensaje(plat::TipoMensaje::Informacion, IdiomaActual().TituloAtencion,
                             textoNoCoinciden_);
        return;
    }
    const std::string abrev = plat::DeQString(filas->currentItem()->data(Qt::UserRole).toString());
    // Called while `tabla` is still on its old record, before Localiza can move it. The lookup
    // goes by abbreviation, not row number, since list and navigator are usually separate table
    // objects.
    PublicaPendiente(tabla);
    tabla.Localiza(plat::Filtro("ABREV", abrev));
    marco_.EnfocaNumeroEntidad(tipo);
}
