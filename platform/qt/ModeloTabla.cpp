/*
 * Serves a table's shown rows to Qt views and writes edited cells back. The constructor takes a
 * snapshot of the record behind each row and subscribes to the table. From then on Notificado
 * compares the table's version and row count with those last seen, and SigueRegistros turns the
 * difference between the old and new record lists into the removals, insertions and moves that Qt
 * expects. Cell texts are not kept here: data reads them from the table on request. The flags
 * reordenando_ and escribiendo_ keep a notice or a write from nesting inside another.
 */
#include "platform/qt/ModeloTabla.h"

#include "platform/Ambito.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"

#include <QColor>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace plat {

namespace {

bool EsNumerico(TipoCampo t)
{
    return t == TipoCampo::EnteroCorto || t == TipoCampo::Entero || t == TipoCampo::Flotante;
}

} // namespace

ModeloTabla::ModeloTabla(Tabla& tabla, std::vector<ColumnaRejilla> columnas, QObject* padre)
    : QAbstractTableModel(padre), tabla_(tabla), columnas_(std::move(columnas))
{
    RehaceVisibles();
    registros_ = RegistrosMostrados();
    filas_ = static_cast<int>(registros_.size());
    version_ = tabla_.Activa() ? tabla_.VersionVista() : 0;
    filaActual_ = tabla_.FilaVisibleActual();
    // Subscribed last, so that a notice finds the snapshot above already filled.
    suscripcion_ = tabla_.Suscribe([this](Tabla&, Campo* c) { Notificado(c); });
}

ModeloTabla::~ModeloTabla()
{
    // The callback captures this, so it is withdrawn before the model goes; tabla_ is a reference
    // and must outlive the model.
    tabla_.Desuscribe(suscripcion_);
}

void ModeloTabla::RehaceVisibles()
{
    // fisicos_ is indexed by position in columnas_, which may have just been replaced. Emptied
    // here, it is filled with -1 again by IndiceFisico.
    fisicos_.clear();
    visibles_.clear();
    // With the second of three columns hidden, visibles_ is {0, 2}, so model column 1 is
    // columnas_[2].
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].visible) visibles_.push_back(static_cast<int>(i));
}

void ModeloTabla::FijaColumnas(std::vector<ColumnaRejilla> columnas)
{
    beginResetModel();
    columnas_ = std::move(columnas);
    RehaceVisibles();
    endResetModel();
}

bool ModeloTabla::FijaVisible(const std::string& campo, bool visible)
{
    for (ColumnaRejilla& c : columnas_)
        if (IgualesSinCasoAscii(c.campo, campo)) {
            // Nothing changes, so the reset is avoided: it would cost the view its current cell
            // and selection.
            if (c.visible == visible) return true;
            beginResetModel();
            c.visible = visible;
            RehaceVisibles();
            endResetModel();
            return true;
        }
    return false;
}

bool ModeloTabla::FijaTitulo(const std::string& campo, const std::string& titulo)
{
    for (ColumnaRejilla& c : columnas_)
        if (IgualesSinCasoAscii(c.campo, campo)) {
            c.titulo = titulo;
            // Without visible columns the last section would be -1, which is no valid range. A
            // hidden column's title is still stored and counts as found.
            if (!visibles_.empty())
                emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(visibles_.size()) - 1);
            return true;
        }
    return false;
}

int ModeloTabla::ColumnaDeCampo(const std::string& campo) const
{
    for (size_t k = 0; k < visibles_.size(); ++k)
        if (IgualesSinCasoAscii(columnas_[static_cast<size_t>(visibles_[k])].campo, campo))
            return static_cast<int>(k);
    return -1;
}

const ColumnaRejilla* ModeloTabla::Columna(int columnaModelo) const
{
    if (columnaModelo < 0 || columnaModelo >= static_cast<int>(visibles_.size())) return nullptr;
    // The pointer leads into columnas_, so it is good only until FijaColumnas replaces that
    // vector.
    return &columnas_[static_cast<size_t>(visibles_[static_cast<size_t>(columnaModelo)])];
}

int ModeloTabla::LineasTitulos() const
{
    int lineas = 1;
    for (int k : visibles_) {
        const std::string& t = columnas_[static_cast<size_t>(k)].titulo;
        // Each "~" adds a line: "Hora~inicio" counts 1 + 1 = 2. The result is at least 1, even
        // with no visible column.
        lineas = std::max(lineas, 1 + static_cast<int>(std::count(t.begin(), t.end(), '~')));
    }
    return lineas;
}

void ModeloTabla::FijaTituloOrdenRojo(bool si)
{
    tituloOrdenRojo_ = si;
    // headerData compares with this stored name and does not ask the table, so it must be current
    // before the titles are announced.
    campoOrden_ = tabla_.PrimerCampoOrden();
    if (!visibles_.empty()) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(visibles_.size()) - 1);
}

std::string ModeloTabla::TextoError(const ErrorTabla& e) const
{
    const auto* valor = dynamic_cast<const ErrorValorCampo*>(&e);
    if (!valor) return e.what();
    // A rule run by the post may have refused another field than the one
    // typed: its own column names it, and a field no column shows keeps its
    // name.
    for (int k : visibles_) {
        const ColumnaRejilla& c = columnas_[static_cast<size_t>(k)];
        if (!IgualesSinCasoAscii(c.campo, valor->Campo())) continue;
        std::string titulo = c.titulo.empty() ? c.campo : c.titulo;
        // The line break of the header becomes a space in the message: "Hora~inicio" is told as
        // "la columna Hora inicio".
        std::replace(titulo.begin(), titulo.end(), '~', ' ');
        return valor->Mensaje("la columna " + titulo);
    }
    return e.what();
}

int ModeloTabla::IndiceFisico(const ColumnaRejilla& c) const
{
    const ArchivoDbf* a = tabla_.Archivo();
    if (!a) return -1;
    // A view asks for every cell it paints, in several roles: the index
    // found last time is checked against the field's name (one comparison)
    // before the fields are searched by name again.
    if (fisicos_.size() != columnas_.size()) fisicos_.assign(columnas_.size(), -1);
    // The position comes from the column's address, so c must be an element of columnas_ itself,
    // as what Columna returns is, and not a copy.
    const size_t k = static_cast<size_t>(&c - columnas_.data());
    if (k >= fisicos_.size()) return a->IndiceCampo(c.campo);
    const int i = fisicos_[k];
    const auto& campos = a->Campos();
    // A stored -1 fails this test, so a field that was missing is searched for again at each call
    // and is found once the table has it.
    if (i >= 0 && static_cast<size_t>(i) < campos.size() &&
        IgualesSinCasoAscii(campos[static_cast<size_t>(i)].nombre, c.campo))
        return i;
    return fisicos_[k] = a->IndiceCampo(c.campo);
}

// ---- rows and cursor ----

int ModeloTabla::FilaActual() const
{
    return tabla_.FilaVisibleActual();
}

bool ModeloTabla::MueveAFila(int fila)
{
    if (!tabla_.Activa()) return false;
    if (fila == tabla_.FilaVisibleActual()) return true;
    try {
        return tabla_.IrAFilaVisible(fila);
    } catch (const AbortoSilencioso&) {
        // A silent abort gives no message; the caller only learns that the cursor did not move.
        return false;
    } catch (const ErrorTabla& e) {
        MuestraMensaje(TipoMensaje::Error, TituloDeError(e, "Error"), TextoError(e));
        return false;
    }
}

void ModeloTabla::Recarga()
{
    // The rows come first: this brings filas_ up to date, and the ranges announced below are built
    // from it.
    SigueRegistros();
    version_ = tabla_.Activa() ? tabla_.VersionVista() : 0;
    if (filas_ > 0 && !visibles_.empty())
        emit dataChanged(index(0, 0), index(filas_ - 1, static_cast<int>(visibles_.size()) - 1));
    // The titles change only with the order, when its field's title is red:
    // told otherwise, the view would measure every title again.
    std::string orden = tabla_.PrimerCampoOrden();
    if (tituloOrdenRojo_ && orden != campoOrden_ && !visibles_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(visibles_.size()) - 1);
    campoOrden_ = std::move(orden);
    filaActual_ = tabla_.FilaVisibleActual();
    // Emitted even when the number is the same, since another record may now stand at that row.
    emit filaActualCambiada(filaActual_);
}

std::vector<int64_t> ModeloTabla::RegistrosMostrados() const
{
    std::vector<int64_t> r;
    if (!tabla_.Activa()) return r;
    const int n = tabla_.FilasVisibles();
    r.reserve(static_cast<size_t>(n));
    // Asks for the record of every shown row, so each call costs time in proportion to the rows,
    // unlike the cell texts, which are read on request.
    for (int i = 0; i < n; ++i)
        r.push_back(tabla_.RegistroEnFila(i));
    return r;
}

void ModeloTabla::SigueRegistros()
{
    // A view told of rows going or coming may make the table speak again
    // (reading a row brings it up to date): once it is told, it hears that
    // too.
    do {
        // Cleared before the pass, not after it, so that a notice arriving during the pass is kept
        // and brings another one. The loop ends with a pass in which the table said nothing.
        oidoAlReordenar_ = false;
        UnaPasada();
    } while (oidoAlReordenar_);
}

void ModeloTabla::UnaPasada()
{
    const std::vector<int64_t> nuevos = RegistrosMostrados();
    if (nuevos == registros_) return;
    // Makes Notificado just leave a note: a nested pass would open a new pair of begin and end
    // signals inside one still open.
    ValorMientras reordenando(reordenando_, true);
    std::unordered_map<int64_t, int> dondeNuevo;
    for (size_t i = 0; i < nuevos.size(); ++i)
        dondeNuevo.emplace(nuevos[i], static_cast<int>(i));
    // The rows as the view knows them at each step. It changes together with the signals below,
    // while registros_ keeps the old list until the end.
    std::vector<int64_t> actual = registros_;
    // The row being inserted, once written, is the record that took its
    // place: the one the table stands on when it is new here, else the
    // first new one.
    if (!dondeNuevo.count(-1)) {
        // Example: the view has {10, -1, 20}, the table now shows {10, 31, 20} and stands on row
        // 1. The -1 becomes 31, both lists match, and no row goes or comes, so an editor open on
        // that row survives.
        auto ins = std::find(actual.begin(), actual.end(), int64_t{-1});
        if (ins != actual.end()) {
            std::unordered_set<int64_t> antes(actual.begin(), actual.end());
            const int f = tabla_.FilaVisibleActual();
            int64_t escrito =
                f >= 0 && f < static_cast<int>(nuevos.size()) ? nuevos[static_cast<size_t>(f)] : -1;
            // The table's row is no use when there is none or when its record was already shown,
            // as after the cursor went elsewhere; then the first record not shown before is taken.
            if (escrito < 0 || antes.count(escrito)) {
                escrito = -1;
                for (int64_t r : nuevos)
                    if (!antes.count(r)) {
                        escrito = r;
                        break;
                    }
            }
            // With no new record, as when the insertion was cancelled, the -1 stays and the loop
            // below removes its row.
            if (escrito >= 0) *ins = escrito;
        }
    }
    // Rows whose record is no longer shown go, from the last run up.
    for (int i = static_cast<int>(actual.size()) - 1; i >= 0;) {
        if (dondeNuevo.count(actual[static_cast<size_t>(i)])) {
            --i;
            continue;
        }
        // Widens the run downwards so that one signal covers it. From {5, 6, 7, 8} to {5, 8}: i is
        // 2, j ends at 1, rows 1 to 2 go, and the search continues at row 0. Working from the end
        // leaves the numbers of the rows still to be tested unchanged.
        int j = i;
        while (j > 0 && !dondeNuevo.count(actual[static_cast<size_t>(j - 1)]))
            --j;
        beginRemoveRows(QModelIndex(), j, i);
        actual.erase(actual.begin() + j, actual.begin() + i + 1);
        // Must change before endRemoveRows, as views ask rowCount when they hear it.
        filas_ = static_cast<int>(actual.size());
        endRemoveRows();
        i = j - 1;
    }
    // Records newly shown come at the end, then every row goes to its place.
    std::unordered_set<int64_t> quedan(actual.begin(), actual.end());
    std::vector<int64_t> llegan;
    for (int64_t r : nuevos)
        if (!quedan.count(r)) llegan.push_back(r);
    if (!llegan.empty()) {
        // From {5, 8} to {5, 7, 8}, record 7 is first added as row 2, giving {5, 8, 7}; the layout
        // change below then puts it in row 1.
        const int desde = static_cast<int>(actual.size());
        beginInsertRows(QModelIndex(), desde, desde + static_cast<int>(llegan.size()) - 1);
        actual.insert(actual.end(), llegan.begin(), llegan.end());
        filas_ = static_cast<int>(actual.size());
        endInsertRows();
    }
    if (actual != nuevos) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Read after the signal above, because views may create persistent indexes when they hear
        // it, and those must be moved too.
        const QModelIndexList de = persistentIndexList();
        QModelIndexList a;
        a.reserve(de.size());
        for (const QModelIndex& i : de) {
            // actual still has the order before the move, so it gives the record of the old row,
            // and dondeNuevo its new row. In {5, 8, 7} an index on row 1 is record 8 and goes to
            // row 2.
            const auto it = i.row() < static_cast<int>(actual.size())
                                ? dondeNuevo.find(actual[static_cast<size_t>(i.row())])
                                : dondeNuevo.end();
            a.push_back(it == dondeNuevo.end() ? QModelIndex() : index(it->second, i.column()));
        }
        changePersistentIndexList(de, a);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    registros_ = nuevos;
    filas_ = static_cast<int>(nuevos.size());
}

void ModeloTabla::Notificado(Campo* campo)
{
    // Comes from inside a pass, so it is only noted; SigueRegistros runs another pass for it.
    if (reordenando_) {
        oidoAlReordenar_ = true;
        return;
    }
    const uint64_t version = tabla_.Activa() ? tabla_.VersionVista() : 0;
    // Either difference means that rows may have gone, come or moved. Otherwise a notice with a
    // field touches just the current row, and that row alone is repainted.
    if (version != version_ || tabla_.FilasVisibles() != filas_) {
        SigueRegistros();
        // Read again after the passes, since telling the view may have made the table change once
        // more.
        version_ = tabla_.Activa() ? tabla_.VersionVista() : 0;
        if (filas_ > 0 && !visibles_.empty())
            emit dataChanged(index(0, 0), index(filas_ - 1, static_cast<int>(visibles_.size()) - 1));
    } else if (campo) {
        const int f = tabla_.FilaVisibleActual();
        if (f >= 0 && f < filas_ && !visibles_.empty())
            emit dataChanged(index(f, 0), index(f, static_cast<int>(visibles_.size()) - 1));
    }
    // The order is checked on notices without a field; a change of one field's value skips it.
    if (tituloOrdenRojo_ && !campo) {
        std::string orden = tabla_.PrimerCampoOrden();
        if (orden != campoOrden_) {
            campoOrden_ = std::move(orden);
            if (!visibles_.empty())
                emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(visibles_.size()) - 1);
        }
    }
    const int actual = tabla_.FilaVisibleActual();
    if (actual != filaActual_ || !campo) {
        const int anterior = filaActual_;
        filaActual_ = actual;
        // Both rows are announced, so the mark is erased from the old one and drawn on the new
        // one. The old number may lie past the end after rows went, hence the range test.
        for (int f : {anterior, actual})
            if (f >= 0 && f < filas_) emit headerDataChanged(Qt::Vertical, f, f);
        emit filaActualCambiada(actual);
    }
}

// ---- QAbstractTableModel ----

int ModeloTabla::rowCount(const QModelIndex& padre) const
{
    // A cell has no children: Qt expects 0 rows under a valid parent in a flat table.
    return padre.isValid() ? 0 : filas_;
}

int ModeloTabla::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(visibles_.size());
}

QVariant ModeloTabla::data(const QModelIndex& indice, int rol) const
{
    const ColumnaRejilla* c = Columna(indice.column());
    if (!c || !indice.isValid()) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Rows the view still shows after a change it has not heard of yet
        // (controls held) read as empty.
        if (!tabla_.Activa() || indice.row() >= tabla_.FilasVisibles()) return QString();
        const int f = IndiceFisico(*c);
        if (f < 0) return QString();
        // Counts the texts asked of the table, for display and for editing alike; requests
        // answered as empty before this point are left out.
        ++lecturas_;
        return AQString(tabla_.TextoEnFila(indice.row(), f));
    }
    case Qt::TextAlignmentRole: {
        const int f = IndiceFisico(*c);
        if (f >= 0 && EsNumerico(tabla_.CampoFisicoDe(f).tipo))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    case RolAncho:
        return c->ancho;
    case RolCampo:
        return QString::fromStdString(c->campo);
    case RolLongitud: {
        const int f = IndiceFisico(*c);
        if (f < 0) return 0;
        const CampoDbf& cf = tabla_.CampoFisicoDe(f);
        // A field that is not text gives 0, which the text editor takes as no limit.
        return cf.tipo == TipoCampo::Caracter ? cf.longitud : 0;
    }
    default:
        return {};
    }
}

bool ModeloTabla::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    const ColumnaRejilla* c = Columna(indice.column());
    // A second write arriving while one is running is refused: both would use the same cursor and
    // the same edit state of the table.
    if (!c || rol != Qt::EditRole || !tabla_.Activa() || escribiendo_) return false;
    // Copied because c points into columnas_, and the table events fired during the write could
    // lead to other columns being set.
    const std::string campo = c->campo;
    const std::string texto = DeQString(valor.toString());
    ValorMientras escribiendo(escribiendo_, true);
    bool hecho = false;
    // A cell typed and left is a command of its own: whatever its write
    // throws (a disk that fails) is told and never leaves the grid, and the
    // row keeps what the file holds.
    EjecutaOrden([&] {
        try {
            if (!tabla_.IrAFilaVisible(indice.row())) return;
            Campo& f = tabla_.CampoPorNombre(campo);
            // An unchanged text opens no edit, so leaving a cell untouched fires no write events.
            // If the row is already being edited or inserted, the text is written and posted all
            // the same.
            if (f.ComoTexto() == texto && tabla_.Estado() == EstadoTabla::Navegando) {
                hecho = true;
                return;
            }
            tabla_.Edita();
            // Blank text, such as "" or "   ", empties a numeric field instead of being passed on
            // as a number.
            if (EsNumerico(f.Tipo()) && texto.find_first_not_of(' ') == std::string::npos)
                f.Limpia();
            else
                f.FijaTexto(texto);
            tabla_.Publica();
            hecho = true;
        } catch (const AbortoSilencioso&) {
            // Drops the half-made edit without a message; hecho stays false, so the view learns
            // that the value was not taken.
            if (tabla_.Activa()) tabla_.Cancela();
        } catch (const ErrorTabla& e) {
            if (tabla_.Activa()) tabla_.Cancela();
            // A refused value is named by its column's title.
            MuestraMensaje(TipoMensaje::Error, TituloDeError(e, "Error"), TextoError(e));
        } catch (...) {
            // Other failures also cancel the edit first, then go on to EjecutaOrden.
            if (tabla_.Activa()) tabla_.Cancela();
            throw;
        }
    });
    return hecho;
}

QVariant ModeloTabla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Vertical) {
        // The mark follows filaActual_, the row last announced, so it agrees with the header
        // signals sent by Notificado.
        if (rol == Qt::DisplayRole) return seccion == filaActual_ ? QStringLiteral("\u25B6") : QString();
        return {};
    }
    const ColumnaRejilla* c = Columna(seccion);
    if (!c) return {};
    if (rol == Qt::DisplayRole) {
        QString t = AQString(c->titulo.empty() ? c->campo : c->titulo);
        t.replace(QLatin1Char('~'), QLatin1Char('\n'));
        return t;
    }
    if (rol == RolAncho) return c->ancho;
    // With the red title on, the other titles are set to black explicitly; with it off, no colour
    // is given and the view uses its own.
    if (rol == Qt::ForegroundRole && tituloOrdenRojo_)
        return QColor(IgualesSinCasoAscii(c->campo, campoOrden_) ? Qt::red : Qt::black);
    return {};
}

Qt::ItemFlags ModeloTabla::flags(const QModelIndex& indice) const
{
    const ColumnaRejilla* c = Columna(indice.column());
    if (!c) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only on either the grid or the column is enough to keep a cell from being edited.
    if (!soloLectura_ && !c->soloLectura) f |= Qt::ItemIsEditable;
    return f;
}

} // namespace plat
