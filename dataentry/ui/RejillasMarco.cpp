#include "dataentry/ui/RejillasMarco.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Renombrado.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Texto.h"
#include "platform/Win1252.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMenu>

#include <algorithm>
#include <cstring>

using namespace entrada;
using namespace modelo;

QColor ColorPlataforma(int32_t bgr)
{
    const auto v = static_cast<uint32_t>(bgr);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

ModeloMarco::ModeloMarco(TMarcoDatos& marco, plat::Tabla& tabla, std::vector<plat::ColumnaRejilla> columnas)
    : plat::ModeloTabla(tabla, std::move(columnas)), marco_(marco)
{
}

QVariant ModeloMarco::data(const QModelIndex& indice, int rol) const
{
    if (rol != Qt::BackgroundRole && rol != Qt::ForegroundRole) return plat::ModeloTabla::data(indice, rol);
    const plat::ColumnaRejilla* c = Columna(indice.column());
    if (!c || !indice.isValid()) return {};
    const bool fondo = rol == Qt::BackgroundRole;
    // A selected row stands out, but for its number and the cell being edited.
    if (rejilla_ && c->campo != "N" && marco_.FilaSeleccionada(rejilla_, indice.row()) &&
        rejilla_->currentIndex() != indice)
        return QBrush(fondo ? QColor(Qt::blue) : QColor(Qt::white));
    if (c->campo == "ASIG") {
        const std::string abrev =
            plat::DeQString(plat::ModeloTabla::data(indice, Qt::DisplayRole).toString());
        const int i = abrev.empty() ? -1 : BuscaNomAsig(abrev.c_str(), -1);
        if (i >= 0 && i < MaxNomAsig && Escuela().NomAsig)
            return QBrush(
                ColorPlataforma(fondo ? Escuela().NomAsig[i].COLORFONDO : Escuela().NomAsig[i].COLORFUENT));
    } else if (c->campo == "NCON" || c->campo == "NCONFLEX") {
        const QString t = plat::ModeloTabla::data(indice, Qt::DisplayRole).toString().trimmed();
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok && !t.isEmpty() && n >= 0 && n < MaxConexiones && Escuela().Conexiones)
            return QBrush(ColorPlataforma(fondo ? Escuela().Conexiones[n].COLORFONDO
                                                : Escuela().Conexiones[n].COLORFUENT));
    }
    if (!fondo) return {};
    return QBrush(ColorPlataforma(indice.row() % 2 ? ColorFilaAlterna : ColorFondoRejilla));
}

QVariant ModeloMarco::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || (rol != Qt::ForegroundRole && rol != Qt::BackgroundRole))
        return plat::ModeloTabla::headerData(seccion, orientacion, rol);
    if (rol == Qt::BackgroundRole) return QBrush(ColorPlataforma(ColorTituloRejilla));
    const plat::ColumnaRejilla* c = Columna(seccion);
    const std::string orden = Orden ? plat::MayusculasAscii(Orden()) : std::string();
    if (!c || orden.empty()) return QBrush(Qt::black);
    const std::string campo = plat::MayusculasAscii(c->campo);
    bool roja = campo == orden;
    // Teachers, groups and rooms are ordered by abbreviation or by number.
    if (lineas_ && (campo == "PROF" || campo == "GRUP" || campo == "AULA"))
        roja = roja || orden == campo + "N";
    return QBrush(roja ? QColor(Qt::red) : QColor(Qt::black));
}

// ---- lookups ----

DelegadoLineaMarco::DelegadoLineaMarco(TMarcoDatos& marco, plat::Tabla& lista, std::string campoLinea,
                                       std::string campoDescripcion, QObject* padre)
    : plat::DelegadoBusqueda(lista, "ABREV", std::move(campoDescripcion), padre), marco_(marco),
      lista_(lista), campoLinea_(std::move(campoLinea))
{
}

QWidget* DelegadoLineaMarco::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                          const QModelIndex& indice) const
{
    // The subject and activity lookups share one list of names: the activity
    // one offers only the names marked as activities.
    if (campoLinea_ == "ACTIV" || campoLinea_ == "ASIG") {
        if (lista_.Activa()) {
            if (campoLinea_ == "ACTIV") {
                lista_.FijaFiltro(plat::Filtro("ACTIV", "1"));
                lista_.FijaFiltrada(true);
            } else {
                lista_.FijaFiltrada(false);
            }
        }
    }
    return plat::DelegadoBusqueda::createEditor(padre, opcion, indice);
}

void DelegadoLineaMarco::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                      const QModelIndex& indice) const
{
    plat::DelegadoBusqueda::setModelData(editor, modelo, indice);
    if (campoLinea_ == "GRUP" || campoLinea_ == "PROF" || campoLinea_ == "AULA")
        marco_.SalidaBusqueda(campoLinea_);
}

// ---- the frame's grids ----

plat::RejillaTabla* TMarcoDatos::CreaRejilla(QWidget* pagina, const char* nombre, plat::Tabla& tabla,
                                             std::vector<plat::ColumnaRejilla> columnas)
{
    auto modelo = std::make_unique<ModeloMarco>(*this, tabla, std::move(columnas));
    auto* r = new plat::RejillaTabla(pagina);
    r->setObjectName(QString::fromLatin1(nombre));
    r->FijaModelo(modelo.get());
    modelo->FijaRejilla(r);
    modelo->FijaLineas(&tabla == &m_.TablaAsig || &tabla == &m_.TablaAsigEstruct);
    modelo->Orden = [this]() -> std::string {
        const std::string* o = OrdenPagina();
        return o ? *o : std::string();
    };
    r->AjustaAnchos();
    // Enter moves on to the next cell (not in the connection page's grid):
    // after the delegate has written the edit and closed its editor, which
    // a move of our own would close first.
    r->FijaEnterSiguiente(std::strcmp(nombre, "DBGridConex") != 0 && &tabla != &m_.TablaErrores);
    if (&tabla != &m_.TablaErrores) {
        SuscribeTabla(tabla);
        // The data grids' pop-up menu, title clicks and colours.
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(r, &QWidget::customContextMenuRequested, this, [this, r](const QPoint& p) {
            if (r == RejillaHecha("DBGridNomAsg") && Escuela().ImpedirCambiarNombres) return;
            popup_->popup(r->viewport()->mapToGlobal(p));
        });
        connect(r->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, r](int columna) { ClickTitulo(r, columna); });
        r->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }")
                                                 .arg(ColorPlataforma(ColorTituloRejilla).name()));
        QPalette pal = r->palette();
        pal.setColor(QPalette::Base, ColorPlataforma(ColorFondoRejilla));
        r->setPalette(pal);
        r->setWordWrap(true);
    }
    // Leaving a new line's cell gives it a subject to be chosen ("-"), and
    // the subject-line grid tells the new-record rule where it stands.
    connect(r->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, r](const QModelIndex&, const QModelIndex&) { CeldaCambiada(r); });
    modelos_.push_back(std::move(modelo));
    rejillas_[nombre] = r;
    if (pagina->layout()) pagina->layout()->addWidget(r);
    return r;
}

void TMarcoDatos::SuscribeTabla(plat::Tabla& tabla)
{
    if (std::find(tablasOidas_.begin(), tablasOidas_.end(), &tabla) != tablasOidas_.end()) return;
    tablasOidas_.push_back(&tabla);
    // A row written by hand changes the data set; the frame's own writes
    // (numbering, copies) run without events.
    suscripciones_.emplace_back(&tabla, tabla.Suscribe([this](plat::Tabla& t, plat::Campo* c) {
        if (!c) return;
        // A subject line or teacher-subject row goes into the model as it
        // is typed: the checks, the save and the next insert see it.
        if (&t == &m_.TablaAsig || &t == &m_.TablaAsigEstruct || &t == &m_.TablaAsigProf) {
            // The preference panel's counts of an entity page add its lines'
            // hours up: they follow each line typed.
            if (RegistroLineaEditado(m_, t) && &t == &m_.TablaAsigEstruct) ActualizaPanelPref();
        } else if (!m_.SinEventos && !m_.Comprobando && Escuela().EventosActivos &&
                   t.Estado() != plat::EstadoTabla::Navegando && t.Modificado()) {
            Escuela().DatosModificados = 1;
            TablasModificadas = 1;
        }
    }));
}
