/*
 * Shows a cross table of two kinds of entity and edits the line behind its current cell in a row
 * of editors. CuadroPGA holds the axes and cells, TablaCruzada the current cell in fila_ and
 * columna_, both counted from 1, and ModeloPGA reads both to paint. TabPGAShow loads the lists and
 * must come first; it and each change of axis go through MuestraCuadroPGA, which recalculates and
 * ends in ActiveCellChanged. That method loads the editors, calls the installed callbacks and
 * repaints. Edits go back through DoneEdit, and cargando_ keeps a load from being taken for an
 * edit.
 */
#include "dataentry/ui/TablaCruzada.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/RejillasMarco.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/qt/TextoQt.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using namespace entrada;
using namespace modelo;

// The table as Qt sees it: row r (from 0) is the cross table's row r + 1;
// column 0 is the row heading.
class ModeloPGA : public QAbstractTableModel
{
  public:
    ModeloPGA(TablaCruzada& t, QObject* padre) : QAbstractTableModel(padre), t_(t) {}
    void Reinicia()
    {
        // The model stores nothing itself; the reset makes the view ask again for sizes and texts
        // once CuadroPGA has been recalculated.
        beginResetModel();
        endResetModel();
    }
    // For new texts or colours in a table of unchanged size; unlike a reset, it keeps the view's
    // current cell.
    void Cambia() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }
    int rowCount(const QModelIndex& = {}) const override { return t_.Cuadro().NumFilas(); }
    int columnCount(const QModelIndex& = {}) const override { return t_.Cuadro().NumColumnas() + 1; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        CuadroPGA& c = t_.Cuadro();
        // Only the row needs shifting: the heading in column 0 already makes the view's columns
        // agree with those of CuadroPGA.
        const int f = i.row() + 1, col = i.column();
        if (rol == Qt::DisplayRole) return plat::AQString(c.TextoCelda(f, col));
        if (col == 0) return {};
        if (rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) {
            // The colours depend on the current cell too, so a move of fila_ or columna_ needs a
            // repaint, which Redibuja gives.
            const ColoresPGA k = c.ColoresCelda(f, col, t_.FilaPGA(), t_.ColumnaPGA());
            return ColorPlataforma(rol == Qt::BackgroundRole ? k.fondo : k.texto);
        }
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (rol != Qt::DisplayRole) return {};
        // AbrevEntidad counts from 0, so column 1 shows the abbreviation of entity 0.
        if (o == Qt::Horizontal)
            return s == 0 ? QString()
                          : plat::AQString(t_.Cuadro().AbrevEntidad(t_.Cuadro().Columnas(), s - 1));
        return s + 1;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

  private:
    TablaCruzada& t_;
};

namespace {

// Gives the IDs in the order of the table's visible rows. A closed table or one without an ID
// field gives an empty list, and rows with a blank ID are left out.
std::vector<int> Ids(plat::Tabla& t)
{
    std::vector<int> ids;
    if (!t.Activa()) return ids;
    plat::Campo* id = t.BuscaCampo("ID");
    if (!id) return ids;
    const int n = t.FilasVisibles();
    for (int f = 0; f < n; ++f) {
        const std::string s = t.TextoEnFila(f, id->Indice());
        if (!s.empty()) ids.push_back(std::atoi(s.c_str()));
    }
    return ids;
}

QString Texto(const std::string& s)
{
    return plat::AQString(s);
}

QString Texto(const char* s)
{
    return plat::AQString(s);
}

// Trims, unlike the overloads above, so the " " entry of the type and level combos is read back as
// "".
std::string Texto(const QString& s)
{
    return plat::DeQString(s.trimmed());
}

} // namespace

// modulo is kept by reference and must outlive the page, as TabPGAShow reads its tables at each
// showing.
TablaCruzada::TablaCruzada(TDataMod& modulo, QWidget* padre) : QWidget(padre), m_(modulo)
{
    setObjectName(QStringLiteral("PanelPGA"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    auto* editores = new QGridLayout;
    int col = 0;
    // combo and linea both advance col, so the order of the calls below is the order of the
    // editors from left to right.
    auto combo = [&](const char* nombre, const char* etiqueta, bool editable = true) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setEditable(editable);
        c->setMinimumContentsLength(5);
        editores->addWidget(new QLabel(Texto(etiqueta), this), 0, col);
        editores->addWidget(c, 1, col++);
        return c;
    };
    // ancho limits the length and mascara the characters: "\\d{0,3}" accepts "12" or an empty
    // field, but not "1a".
    auto linea = [&](const char* nombre, const char* etiqueta, int ancho, const char* mascara = nullptr) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(ancho);
        if (mascara)
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(mascara)), e));
        e->setMaximumWidth(ancho > 4 ? 110 : 45);
        editores->addWidget(new QLabel(Texto(etiqueta), this), 0, col);
        editores->addWidget(e, 1, col++);
        // editingFinished also comes when the focus leaves an untouched field, so isModified
        // decides whether the data count as changed. The flag is then cleared, or the next exit
        // would count the same edit again.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (cargando_) return;
            if (e->isModified()) {
                Escuela().DatosModificados = 1;
                TablasModificadas = CambiosPendientes = 1;
                e->setModified(false);
            }
            DoneEdit();
        });
        return e;
    };
    asig_ = combo("wwDBLookupComboDlgAsig2", "Asignatura:");
    prof_ = combo("wwDBLookupComboDlgProf2", "Profesor:");
    grup_ = combo("wwDBLookupComboDlgGrup2", "Grupo:");
    aula_ = combo("wwDBLookupComboDlgAulas2", "Aula:");
    activ_ = combo("wwDBLookupComboDlgNomActiv2", "Actividad");
    // The space after \xBA also ends the hex escape; a hex digit there would be read as part of
    // it.
    nalum_ = linea("EdNAlum", "N\xBA Al.", 3, "\\d{0,3}");
    edificio_ = linea("EdEdificio", "Edif.", 1);
    nhoras_ = linea("EdNHoras", "N\xBA Horas", 3);
    sesi_ = linea("EdSesion", "Sesiones", 14);
    tipo_ = combo("wwDBComboTipoHora2", "Tipo", false);
    // The single space stands for no value: index 0 is where PonEditores falls back when it does
    // not find the text.
    tipo_->addItems({QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")});
    ncon_ = linea("EdNCon", "N. Con.", 3, "\\d{0,3}");
    nconflex_ = linea("EdNConFlex", "N ConFlex", 3, "\\d{0,3}");
    nivelcon_ = combo("wwDBComboBoxNivelCon2", "Nivel Con", false);
    nivelcon_->addItem(QStringLiteral(" "));
    for (int i = 1; i <= 9; ++i)
        nivelcon_->addItem(QString::number(i));
    sesicon_ = linea("EdSesicon", "Sesiones conectadas", 14);
    for (QComboBox* c : {asig_, prof_, grup_, activ_})
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] { SalidaCombo(c); });
    // ComboDe never returns the room combo, so its text is never the third entity's: it is
    // committed by DoneEdit alone, without TextoTercero or a reload of the editors.
    connect(aula_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cargando_) return;
        if (aula_->lineEdit()->isModified()) {
            Escuela().DatosModificados = 1;
            TablasModificadas = CambiosPendientes = 1;
            aula_->lineEdit()->setModified(false);
        }
        DoneEdit();
    });
    // activated comes from the user's choice and not from setCurrentIndex, so loading a cell does
    // not set the change flags here.
    for (QComboBox* c : {tipo_, nivelcon_})
        connect(c, &QComboBox::activated, this, [this] {
            Escuela().DatosModificados = 1;
            TablasModificadas = CambiosPendientes = 1;
            DoneEdit();
        });
    editores->setColumnStretch(col, 1);
    v->addLayout(editores);

    auto* barra = new QHBoxLayout;
    auto boton = [&](const char* nombre, const char* texto, const char* ayuda) {
        auto* b = new QPushButton(Texto(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(Texto(ayuda));
        barra->addWidget(b);
        return b;
    };
    connect(boton("BOtraAsig", "&Otra Asig.", "Editar otra asignatura de la misma celda."),
            &QPushButton::clicked, this, &TablaCruzada::OtraAsig);
    connect(boton("BNuevaAsig", "&Nueva Asig.", "Editar nueva asignatura en la misma celda."),
            &QPushButton::clicked, this, &TablaCruzada::NuevaAsig);
    auto grupo = [&](const char* nombre, const char* titulo, bool filas) {
        auto* caja = new QGroupBox(Texto(titulo), this);
        caja->setObjectName(QString::fromLatin1(nombre));
        auto* h = new QHBoxLayout(caja);
        auto* g = new QButtonGroup(caja);
        const char* textos[] = {"Profes.", "Grupos", "Asig."};
        for (int tag = 1; tag <= 3; ++tag) {
            auto* r = new QRadioButton(Texto(textos[tag - 1]), caja);
            r->setObjectName(QString::fromLatin1(nombre) + QString::number(tag));
            g->addButton(r, tag);
            h->addWidget(r);
        }
        // idClicked is not emitted by setChecked, so MuestraCuadroPGA can set the buttons without
        // coming back into EligeEje.
        connect(g, &QButtonGroup::idClicked, this, [this, filas](int tag) { EligeEje(filas, tag); });
        barra->addWidget(caja);
        return g;
    };
    filas_ = grupo("BFilasPGA", "En Filas", true);
    columnas_ = grupo("BColumPGA", "En Columnas", false);
    barra->addStretch(1);
    v->addLayout(barra);

    tabla_ = new QTableView(this);
    tabla_->setObjectName(QStringLiteral("OvcTablePGA"));
    modelo_ = new ModeloPGA(*this, tabla_);
    tabla_->setModel(modelo_);
    tabla_->verticalHeader()->hide();
    tabla_->verticalHeader()->setDefaultSectionSize(18);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A scroll area's mouse events arrive at its viewport, so the filter for dragging cells has to
    // sit there and not on the table.
    tabla_->viewport()->installEventFilter(this);
    // Must come after setModel, which gives the view a new selection model. Column 0 is the
    // heading and never becomes the current cell.
    connect(tabla_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid() && i.column() > 0) ActiveCellChanged(i.row() + 1, i.column());
            });
    v->addWidget(tabla_, 1);
}

TablaCruzada::~TablaCruzada() = default;

QComboBox* TablaCruzada::ComboDe(char tipo) const
{
    // Any kind other than 'A' or 'P' gets the group combo.
    return tipo == 'A' ? asig_ : tipo == 'P' ? prof_ : grup_;
}

void TablaCruzada::TabPGAShow()
{
    // The cross table takes its entities from the rows of the list tables, while the lookups below
    // are filled from the arrays of Escuela().
    cuadro_.FijaListas(Ids(m_.TablaNomAsg), Ids(m_.TablaProf), Ids(m_.TablaGrup));
    cuadro_.FijaEjes('P', 'G');
    // The lookups offer the names as they stand now.
    // Each list goes in at once: one insertion, where an item at a time
    // costs a view update each on lists of hundreds.
    auto llena = [](QComboBox* c, const TEntidad* e, int n) {
        QStringList l;
        l.reserve(n);
        // Entries whose Id is VACIO are unused places in the array and must not be offered.
        for (int i = 0; i < n; ++i)
            if (e[i].Id != VACIO) l.append(plat::AQString(e[i].ABREV));
        c->clear();
        c->addItems(l);
    };
    QStringList asignaturas, actividades;
    for (int i = 0; i < Escuela().NumNomAsig; ++i) {
        if (Escuela().NomAsig[i].Id == VACIO) continue;
        asignaturas.append(plat::AQString(Escuela().NomAsig[i].ABREV));
        if (Escuela().NomAsig[i].ACTIV) actividades.append(asignaturas.back());
    }
    asig_->clear();
    asig_->addItems(asignaturas);
    activ_->clear();
    activ_->addItems(actividades);
    llena(prof_, Escuela().Profes, Escuela().NumProfes);
    llena(grup_, Escuela().Grupos, Escuela().NumGrupos);
    llena(aula_, Escuela().Aulas, Escuela().NumAulas);
    // Set before the call, which loads this cell into the editors. That load also replaces the
    // first name that addItems puts in the field of an emptied combo.
    fila_ = columna_ = 1;
    MuestraCuadroPGA();
}

void TablaCruzada::MuestraCuadroPGA()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    filas_->button(cuadro_.Filas() == 'P' ? 1 : cuadro_.Filas() == 'G' ? 2 : 3)->setChecked(true);
    columnas_->button(cuadro_.Columnas() == 'P' ? 1 : cuadro_.Columnas() == 'G' ? 2 : 3)->setChecked(true);
    // Just the combo of the third kind can be edited, the same one whose text SalidaCombo hands to
    // TextoTercero.
    for (char t : {'P', 'G', 'A'})
        ComboDe(t)->setEnabled(t == cuadro_.Tercero());
    // Calcula must precede the reset, because the model takes its row and column counts straight
    // from cuadro_.
    cuadro_.Calcula();
    modelo_->Reinicia();
    const int ancho = tabla_->fontMetrics().horizontalAdvance(QStringLiteral("OOOOO")) + 6;
    tabla_->horizontalHeader()->setDefaultSectionSize(ancho);
    // The new axes may be shorter: with fila_ at 40 and 25 rows, it becomes 25. The inner max
    // keeps the upper bound at 1 for an empty table, since std::clamp needs a lower bound no
    // greater than the upper.
    fila_ = std::clamp(fila_, 1, std::max(1, cuadro_.NumFilas()));
    columna_ = std::clamp(columna_, 1, std::max(1, cuadro_.NumColumnas()));
    QApplication::restoreOverrideCursor();
    // The reset dropped the view's current cell; this call sets it again through Redibuja.
    ActiveCellChanged(fila_, columna_);
}

void TablaCruzada::EligeEje(bool filas, int tag)
{
    // The reverse of the button choice in MuestraCuadroPGA; the two mappings must stay the same.
    // That method then sets the buttons of both axes from what cuadro_ now holds.
    const char tipo = tag == 1 ? 'P' : tag == 2 ? 'G' : 'A';
    if (filas)
        cuadro_.EligeFilas(tipo);
    else
        cuadro_.EligeColumnas(tipo);
    MuestraCuadroPGA();
}

void TablaCruzada::PonEditores(const EditoresPGA& e)
{
    // While this is set, DoneEdit and SalidaCombo return at once, so a half-loaded row of editors
    // cannot be committed to the cell.
    cargando_ = true;
    asig_->setEditText(Texto(e.asig));
    prof_->setEditText(Texto(e.prof));
    grup_->setEditText(Texto(e.grup));
    aula_->setEditText(Texto(e.aula));
    activ_->setEditText(Texto(e.activ));
    nalum_->setText(Texto(e.nalum));
    edificio_->setText(Texto(e.edificio));
    nhoras_->setText(Texto(e.nhoras));
    sesi_->setText(Texto(e.sesi));
    // findText gives -1 for a text not in the list, such as "", and max turns that into 0, the
    // blank entry.
    tipo_->setCurrentIndex(std::max(0, tipo_->findText(Texto(e.tipo))));
    ncon_->setText(Texto(e.ncon));
    nconflex_->setText(Texto(e.nconflex));
    nivelcon_->setCurrentIndex(std::max(0, nivelcon_->findText(Texto(e.nivelcon))));
    sesicon_->setText(Texto(e.sesicon));
    // Loaded text is not the user's edit: a modified flag left on would mark the data as changed
    // at the next exit from the field.
    for (QLineEdit* l : {nalum_, edificio_, nhoras_, sesi_, ncon_, nconflex_, sesicon_})
        l->setModified(false);
    for (QComboBox* c : {asig_, prof_, grup_, aula_, activ_})
        c->lineEdit()->setModified(false);
    cargando_ = false;
}

// The counterpart of PonEditores. Confirma gets the whole set each time, so an editor loaded there
// but not read here would reach it without its value.
EditoresPGA TablaCruzada::LeeEditores() const
{
    EditoresPGA e;
    e.asig = Texto(asig_->currentText());
    e.prof = Texto(prof_->currentText());
    e.grup = Texto(grup_->currentText());
    e.aula = Texto(aula_->currentText());
    e.activ = Texto(activ_->currentText());
    e.nalum = Texto(nalum_->text());
    e.edificio = Texto(edificio_->text());
    e.nhoras = Texto(nhoras_->text());
    e.sesi = Texto(sesi_->text());
    e.tipo = Texto(tipo_->currentText());
    e.ncon = Texto(ncon_->text());
    e.nconflex = Texto(nconflex_->text());
    e.nivelcon = Texto(nivelcon_->currentText());
    e.sesicon = Texto(sesicon_->text());
    return e;
}

void TablaCruzada::ActiveCellChanged(int fila, int columna)
{
    // Refuses the heading column and the -1 that eventFilter uses for a point outside the cells.
    if (fila < 1 || columna < 1) return;
    fila_ = fila;
    columna_ = columna;
    PonEditores(cuadro_.CargaEditores(fila, columna));
    // Tells the cell commands whether there is a line to act on. The callbacks are tested first
    // because calling an empty std::function throws.
    if (comandosCelda_) comandosCelda_(cuadro_.LeeCelda(fila, columna) != VACIO);
    if (celdaCambiada_) celdaCambiada_();
    Redibuja();
}

void TablaCruzada::Redibuja()
{
    if (cuadro_.NumFilas() > 0 && cuadro_.NumColumnas() > 0) {
        // Only the row is shifted: fila_ 3 and columna_ 2 are the view's row 2, column 2.
        const QModelIndex i = modelo_->index(fila_ - 1, columna_);
        if (tabla_->currentIndex() != i) {
            // Without the blocker, currentChanged would call ActiveCellChanged again and reload
            // the editors. The view misses the signal too, hence the full repaint below.
            QSignalBlocker b(tabla_->selectionModel());
            tabla_->setCurrentIndex(i);
        }
    }
    modelo_->Cambia();
    tabla_->viewport()->update();
}

void TablaCruzada::DoneEdit()
{
    if (cargando_) return;
    // The change flags come from the editors whose text the user modified.
    cuadro_.Confirma(fila_, columna_, LeeEditores());
    Redibuja();
}

void TablaCruzada::SalidaCombo(QComboBox* combo)
{
    if (cargando_) return;
    if (combo->lineEdit()->isModified()) {
        Escuela().DatosModificados = 1;
        TablasModificadas = CambiosPendientes = 1;
        combo->lineEdit()->setModified(false);
    }
    // The third entity's text goes in first, then DoneEdit commits the whole row of editors, and
    // the reload shows what the cell holds afterwards.
    if (combo == ComboDe(cuadro_.Tercero()))
        cuadro_.TextoTercero(fila_, columna_, Texto(combo->currentText()));
    DoneEdit();
    ActiveCellChanged(fila_, columna_);
}

void TablaCruzada::OtraAsig()
{
    cuadro_.OtraAsigCelda(fila_, columna_);
    ActiveCellChanged(fila_, columna_);
}

void TablaCruzada::NuevaAsig()
{
    // A cell with a line is set to VACIO so that the editors load as for an empty cell; an empty
    // one is just reloaded.
    if (cuadro_.LeeCelda(fila_, columna_) != VACIO) cuadro_.EscribeCelda(VACIO, fila_, columna_);
    ActiveCellChanged(fila_, columna_);
}

void TablaCruzada::Corta()
{
    cuadro_.Corta(fila_, columna_);
    // The callback runs before the reload, so whatever it does to the data is already in place
    // when the editors are filled.
    if (datosCambiados_) datosCambiados_();
    ActiveCellChanged(fila_, columna_);
}

void TablaCruzada::Copia()
{
    // Copying leaves the cell as it is, so nothing is reloaded or reported.
    cuadro_.Copia(fila_, columna_);
}

void TablaCruzada::Pega()
{
    // When Pega returns false, the change flag, the callback and the editors are left alone.
    if (!cuadro_.Pega(fila_, columna_)) return;
    Escuela().DatosModificados = 1;
    if (datosCambiados_) datosCambiados_();
    ActiveCellChanged(fila_, columna_);
}

void TablaCruzada::Borra()
{
    cuadro_.Borra(fila_, columna_);
    Escuela().DatosModificados = 1;
    if (datosCambiados_) datosCambiados_();
    ActiveCellChanged(fila_, columna_);
}

// Adds dragging a line from one cell to another: the press notes the origin, the release hands
// both cells to Arrastra. Both branches return false, so the view still gets the events and does
// its own selection.
bool TablaCruzada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != tabla_->viewport()) return QWidget::eventFilter(objeto, evento);
    auto celda = [this](QEvent* e, int& f, int& c) {
        // The event's position is already relative to the viewport, which is what indexAt expects.
        // A point outside the cells gives -1 for both row and column.
        const QModelIndex i = tabla_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        f = i.isValid() ? i.row() + 1 : -1;
        c = i.isValid() ? i.column() : -1;
    };
    if (evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        int f, c;
        celda(evento, f, c);
        // Forgets a drag whose release never arrived, even when this press falls on a heading or
        // on blank space.
        arrastrando_ = false;
        if (f < 1 || c < 1) return false;
        filaOrigen_ = f;
        columnaOrigen_ = c;
        // Only a cell with a line can start a drag; a press on an empty one just selects it.
        if (cuadro_.LeeCelda(f, c) != VACIO) {
            arrastrando_ = true;
            tabla_->viewport()->setCursor(Qt::DragMoveCursor);
        }
        return false;
    }
    if (evento->type() == QEvent::MouseButtonRelease && arrastrando_) {
        Escuela().DatosModificados = 1;
        TablasModificadas = 1;
        // The drag state and the cursor are reset before the target is checked, so a release
        // outside the table ends the drag as well.
        arrastrando_ = false;
        tabla_->viewport()->unsetCursor();
        int f, c;
        celda(evento, f, c);
        // Press and release in the same cell are a plain click, and a release on a heading or
        // outside moves nothing.
        if (f < 1 || c < 1 || (f == filaOrigen_ && c == columnaOrigen_)) return false;
        if (cuadro_.Arrastra(filaOrigen_, columnaOrigen_, f, c) != VACIO) {
            Escuela().DatosModificados = 1;
            if (datosCambiados_) datosCambiados_();
        }
        // The target becomes the current cell whatever Arrastra returned; only a result other than
        // VACIO is reported as a change of data.
        ActiveCellChanged(f, c);
        return false;
    }
    return QWidget::eventFilter(objeto, evento);
}
