/*
 * Shows one record's preferences as a week grid of marks, a line of text and hour counts, and
 * writes each edit to the work table and then to the model. The state e_ is shared by the grid's
 * model, the key handling and the save methods, so it must be filled, and the master table set,
 * before MuestraPreferencias. Grid keys go through eventFilter to Tecla; typed text goes through
 * EditPrefExit. Both, like cut and paste, save inside Guarda, which reloads e_ from what is still
 * stored when the write fails.
 */
#include "dataentry/ui/FormPref.h"

#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Preferencias.h"
#include "model/Texto.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cstring>

using namespace entrada;
using namespace modelo;

namespace {

// Background and text of a mark.
std::pair<QColor, QColor> ColoresMarca(char m)
{
    // A space, the '.' that data() passes for cells outside the week, and marks with no case of
    // their own all end in the default grey.
    const QColor blanco(Qt::white), negro(Qt::black);
    switch (m) {
    case 'a':
        return {QColor(0xFF, 0xFF, 0x00), negro};
    case 'd':
        return {QColor(0x00, 0xFF, 0xFF), negro};
    case 'o':
        return {QColor(0x00, 0x00, 0x80), blanco};
    case 'p':
        return {QColor(0x80, 0x80, 0x80), blanco};
    case 'x':
        return {QColor(0xFF, 0x00, 0x00), blanco};
    case 'z':
        return {QColor(0x80, 0x00, 0x80), blanco};
    default:
        return {QColor(0xC0, 0xC0, 0xC0), negro};
    }
}

} // namespace

// The week as the grid shows it: rows are hours, columns 0..13 the two
// halves of the seven days.
class ModeloCuadroPref : public QAbstractTableModel
{
  public:
    ModeloCuadroPref(EstadoPref& e, QObject* padre) : QAbstractTableModel(padre), e_(e) {}
    // The model stores no cells, so nothing happens between the two calls: they make the view ask
    // for the row count again. A reset also clears the current cell.
    void Reinicia()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return Escuela().NumHoras; }
    int columnCount(const QModelIndex& = {}) const override { return 14; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        // Two columns make a day, so with five days columns 0 to 9 are used and 10 to 13 stay
        // blank. This test has to come before CuadroMostrado is indexed.
        const bool usada = i.column() < 2 * Escuela().NumDias && i.row() < Escuela().NumHoras;
        const char m = usada ? e_.CuadroMostrado[PosicionCelda(i.row(), i.column())] : ' ';
        switch (rol) {
        case Qt::DisplayRole:
            return usada ? QString(QLatin1Char(m)) : QString();
        case Qt::BackgroundRole:
            return ColoresMarca(usada ? m : '.').first;
        case Qt::ForegroundRole:
            return ColoresMarca(usada ? m : '.').second;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (rol != Qt::DisplayRole) return {};
        if (o == Qt::Vertical) return s + 1;
        // Each day's name is split over its two half columns: sections 4 and 5 read "M" and "i",
        // the third day.
        static const char* const letras[] = {"L", "u", "M", "a", "M", "i", "J",
                                             "u", "V", "i", "S", "a", "D", "o"};
        return s >= 0 && s < 14 ? QString::fromLatin1(letras[s]) : QString();
    }

  private:
    // A reference to the panel's own state, not a copy: after an edit a repaint is enough to show
    // the new marks.
    EstadoPref& e_;
};

TFormPref::TFormPref(TDataMod& modulo, QWidget* padre) : QWidget(padre), m_(modulo)
{
    setObjectName(QStringLiteral("FormPref"));
    setWindowTitle(QStringLiteral("Preferencias"));
    setProperty("HelpContext", 1036);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto* arriba = new QHBoxLayout;
    // Buttons are laid out from left to right in the order of these calls.
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromLatin1(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        arriba->addWidget(b);
        return b;
    };
    cortar_ = boton("BCortar", "Cortar");
    copiar_ = boton("BCopiar", "Copiar");
    pegar_ = boton("BPegar", "Pegar");
    // Nothing has been cut or copied in this panel yet. The first cut or copy enables the button,
    // and it stays enabled.
    pegar_->setEnabled(false);
    connect(cortar_, &QPushButton::clicked, this, &TFormPref::BCortarClick);
    connect(copiar_, &QPushButton::clicked, this, &TFormPref::BCopiarClick);
    connect(pegar_, &QPushButton::clicked, this, &TFormPref::BPegarClick);
    arriba->addStretch(1);
    v->addLayout(arriba);
    auto etiqueta = [&](const char* nombre, const QColor& color) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        v->addWidget(l);
        return l;
    };
    nombre_ = etiqueta("stNombre", QColor(0x80, 0, 0));
    recuento_ = etiqueta("stRecuento", QColor(0, 0, 0x80));

    // The text box sits in a widget of its own, which is what gets shown or hidden with the
    // MacrosPref setting.
    macro_ = new QWidget(this);
    macro_->setObjectName(QStringLiteral("Draw3DMacroPref"));
    auto* lm = new QVBoxLayout(macro_);
    lm->setContentsMargins(0, 0, 0, 0);
    editPref_ = new QLineEdit(macro_);
    editPref_->setObjectName(QStringLiteral("EditPref"));
    // The same limit sizes the buffer GuardaTexto copies the text into.
    editPref_->setMaxLength(MaxTextoPref);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    editPref_->setFont(mono);
    lm->addWidget(editPref_);
    v->addWidget(macro_);
    // A typed double quote is the half sign.
    connect(editPref_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited comes from the user's typing and not from setText, so the replacement below
        // does not call this handler again.
        if (!t.contains(QLatin1Char('"'))) return;
        const int c = editPref_->cursorPosition();
        QString s = t;
        s.replace(QLatin1Char('"'), QChar(0xBD));
        editPref_->setText(s);
        // setText leaves the cursor at the end. One character replaces one character, so the old
        // position still fits: after 2" is typed it is 2, and it stays 2 behind the half sign.
        editPref_->setCursorPosition(c);
    });
    // Qt sends this on Return as well as on loss of focus, so EditPrefExit can run with nothing
    // changed.
    connect(editPref_, &QLineEdit::editingFinished, this, &TFormPref::EditPrefExit);

    rejilla_ = new QTableView(this);
    rejilla_->setObjectName(QStringLiteral("gridPref"));
    modelo_ = new ModeloCuadroPref(e_, rejilla_);
    rejilla_->setModel(modelo_);
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla_->horizontalHeader()->setDefaultSectionSize(22);
    rejilla_->horizontalHeader()->setMinimumSectionSize(10);
    rejilla_->verticalHeader()->setDefaultSectionSize(20);
    // The filter sees the keys before the table does; otherwise a typed letter would start the
    // view's own keyboard search.
    rejilla_->installEventFilter(this);
    v->addWidget(rejilla_, 1);

    AjustaRejilla();
}

TFormPref::~TFormPref() = default;

void TFormPref::AjustaRejilla()
{
    modelo_->Reinicia();
    // ColumnaVisible counts columns from 1. Hiding must come before the width is worked out,
    // because the header's length leaves out hidden columns: ten visible ones at the default 22
    // pixels give 220.
    for (int c = 0; c < 14; ++c)
        rejilla_->setColumnHidden(c, !ColumnaVisible(c + 1));
    // The whole week in view: the panel asks the room for it where it is docked.
    rejilla_->setMinimumWidth(rejilla_->verticalHeader()->sizeHint().width() +
                              rejilla_->horizontalHeader()->length() + 2 * rejilla_->frameWidth() + 5);
}

// The setting is read again at each showing, so a change made while the panel was hidden takes
// effect without loading a record.
void TFormPref::showEvent(QShowEvent* e)
{
    // The text area only when preference macros are in use.
    macro_->setVisible(Escuela().MacrosPref != 0);
    QWidget::showEvent(e);
}

void TFormPref::MuestraPreferencias()
{
    ::MuestraPreferencias(e_);
    // The caption as translated when the panel was docked.
    if (titulo_.isEmpty()) titulo_ = windowTitle();
    // Built from the stored caption and not from the current title; otherwise each record shown
    // would add its abbreviation behind the previous one.
    QString titulo = titulo_ + QStringLiteral(": ");
    if (e_.Tipo) titulo += plat::AQString(e_.Abrev);
    setWindowTitle(titulo);
    {
        QSignalBlocker b(editPref_);
        // setText also clears the box's modified flag, so TerminaEdicion does not take a freshly
        // loaded text for typing.
        editPref_->setText(plat::AQString(e_.TextoPref));
    }
    macro_->setVisible(Escuela().MacrosPref != 0);
    // This resets the model, so the grid has no current cell afterwards until one is chosen or
    // IrACelda is called.
    AjustaRejilla();
    MuestraRecuento();
    rejilla_->viewport()->update();
}

void TFormPref::MuestraRecuento()
{
    const RecuentoPref r = CalculaRecuento(e_);
    nombre_->setText(plat::AQString(r.nombre));
    // A Tipo of zero means no record is shown: the counts are emptied instead of showing zeros.
    if (!e_.Tipo) {
        recuento_->clear();
        return;
    }
    char texto[160];
    // The counts are in half hours, hence the 0.5: a total of 5 is shown as 2.5. A translation too
    // long for the buffer is cut off, not written past its end.
    std::snprintf(texto, sizeof texto, "%s:%3.1f %s:%3.1f %s:%3.1f ", TraduceTexto("STot", "Tot").c_str(),
                  r.tot * 0.5, TraduceTexto("SReal", "Real").c_str(), r.real * 0.5,
                  TraduceTexto("SDisp", "Disp").c_str(), r.disp * 0.5);
    recuento_->setText(plat::AQString(texto));
}

void TFormPref::IrACelda(int fila, int columna)
{
    // Row 1, column 3 becomes model index (0, 2), the first half of the second day.
    rejilla_->setCurrentIndex(modelo_->index(fila - 1, columna - 1));
}

void TFormPref::Tecla(int tecla, const QString& texto)
{
    const QModelIndex i = rejilla_->currentIndex();
    if (!i.isValid() || !e_.Tipo) return;
    // Taken as plain numbers before any save: a refused save resets the model, and the advance at
    // the end must not depend on the old index.
    int fila = i.row() + 1, columna = i.column() + 1;
    if (columna > 2 * Escuela().NumDias) return;
    const int pos = PosicionCelda(fila - 1, columna - 1);
    avanceAutomatico_ = true;
    char marca;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Zero stands for no mark: the cell is not written, but the cursor still moves on.
        marca = 0;
    } else if (tecla == Qt::Key_Space) {
        // The space bar steps the mark through the cycle and stays.
        marca = SiguienteMarca(e_.CuadroMostrado[pos]);
        avanceAutomatico_ = false;
    } else {
        // Keys such as Shift pressed alone carry no text and leave both cell and cursor as they
        // are.
        if (texto.isEmpty()) return;
        const QChar c = texto.at(0);
        // Characters outside ASCII are passed as '?', because a plain cast could turn them into a
        // valid letter: U+0141 cut to one byte is 0x41, 'A'.
        marca = MarcaDeTecla(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
    }
    if (marca) {
        // The table is written only when EditaCelda reports a change.
        if (EditaCelda(e_, pos, marca)) Guarda([this] { GuardaCuadro(); });
        MuestraRecuento();
    }
    if (avanceAutomatico_ && SiguienteCelda(fila, columna)) IrACelda(fila, columna);
    rejilla_->viewport()->update();
}

bool TFormPref::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == rejilla_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const int t = k->key();
        if (t == Qt::Key_Left || t == Qt::Key_Right || t == Qt::Key_Up || t == Qt::Key_Down ||
            t == Qt::Key_Tab || t == Qt::Key_Backtab || t == Qt::Key_Home || t == Qt::Key_End ||
            t == Qt::Key_PageUp || t == Qt::Key_PageDown)
            return false;
        // Ctrl and Alt combinations are left to shortcuts. Shift is not tested, so capital letters
        // reach Tecla.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        Tecla(t, k->text());
        // Every other key is consumed, even when Tecla does nothing with it, so the table never
        // acts on it.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFormPref::GuardaCuadro()
{
    if (!maestra_ || !maestra_->Activa() || maestra_->NumRegistros() == 0) return;
    // A subject line's grid is computed and has no row here, so for 's' this method writes
    // nothing.
    if (e_.Tipo != 'p' && e_.Tipo != 'g' && e_.Tipo != 'a') return;
    TDataMod::SinEventosAmbito sin(m_);
    std::string c1, c2;
    CamposDeCuadro(e_.CuadroGuardado, c1, c2);
    plat::Tabla& t = *maestra_;
    // Compared before the fields are overwritten. The row is written either way, but only a real
    // difference marks the data set changed.
    const bool cambia = t("CUAD1").ComoTexto() != c1 || t("CUAD2").ComoTexto() != c2;
    t.Edita();
    t("CUAD1").FijaTexto(c1);
    t("CUAD2").FijaTexto(c2);
    t.Publica();
    // A change once it is written.
    if (cambia) Escuela().DatosModificados = 1;
    // The model comes last: if the write above throws, it keeps its old grid, in step with the
    // row. Only the cells of the current week are copied.
    if (TEntidad* x = EntidadPref(e_.Tipo, e_.Abrev))
        std::memcpy(x->Cuadro, e_.CuadroGuardado, static_cast<size_t>(CeldasSemana(Escuela())));
}

void TFormPref::GuardaTexto()
{
    // The table keeps the text itself, the model its encoded form. Both buffers start zeroed, and
    // strncpy stops one short of the end, so copia is always terminated.
    char codigos[LongCodigosPref] = {};
    char copia[MaxTextoPref + 1] = {};
    std::strncpy(copia, e_.TextoPref.c_str(), MaxTextoPref);
    CodificaMacros(codigos, copia);
    TDataMod::SinEventosAmbito sin(m_);
    if (e_.Tipo == 's') {
        if (!e_.Linea) return;
        // The line's own row, found by its ID: never another line with the same texts.
        plat::Tabla& t = m_.TablaAsig;
        if (t.Activa()) {
            const plat::Marcador antes = t.ObtenMarcador();
            // The current row is tried first, which spares the walk through the table when the
            // cursor is already on the line.
            bool hallada = !t.Eof() && t("ID").ComoEntero() == e_.Linea->ID;
            if (!hallada)
                for (t.Primero(); !t.Eof(); t.Siguiente())
                    if (t("ID").ComoEntero() == e_.Linea->ID) {
                        hallada = true;
                        break;
                    }
            if (hallada && t("PREF").ComoTexto() != e_.TextoPref) {
                t.Edita();
                t("PREF").FijaTexto(e_.TextoPref);
                t.Publica();
                Escuela().DatosModificados = 1;
            }
            // The cursor goes back only when the search failed; a row that was found stays
            // current.
            if (!hallada && !antes.Vacio() && t.MarcadorValido(antes)) t.IrAMarcador(antes);
        }
        // The model's line takes the codes even when the table is closed or has no row with that
        // ID.
        std::memcpy(e_.Linea->PREF, codigos, sizeof codigos);
        return;
    }
    if (e_.Tipo != 'p' && e_.Tipo != 'g' && e_.Tipo != 'a') return;
    if (!maestra_ || !maestra_->Activa() || maestra_->NumRegistros() == 0) return;
    plat::Tabla& t = *maestra_;
    // Unlike the grid, an unchanged text does not touch the row at all.
    if (t("PREF").ComoTexto() != e_.TextoPref) {
        t.Edita();
        t("PREF").FijaTexto(e_.TextoPref);
        t.Publica();
        Escuela().DatosModificados = 1;
    }
    if (TEntidad* x = EntidadPref(e_.Tipo, e_.Abrev)) std::memcpy(x->PREF, codigos, sizeof codigos);
}

void TFormPref::EditPrefExit()
{
    const std::string texto = NormalizaTextoPref(plat::DeQString(editPref_->text()));
    if (texto == e_.TextoPref && !editPref_->isModified()) return;
    // The flag and e_.TextoPref are both settled before saving, so if the box loses the focus
    // again during the save, the test above ends that second call.
    editPref_->setModified(false);
    e_.TextoPref = texto;
    Guarda([this] { GuardaTexto(); });
    // Puts the normalised text in the box in place of what was typed.
    MuestraPreferencias();
}

void TFormPref::Guarda(const std::function<void()>& guarda)
{
    if (plat::EjecutaOrden(guarda)) return;
    // A table left in the middle of an edit by the failed write is returned to browsing before its
    // fields are read below.
    for (plat::Tabla* t : {maestra_, &m_.TablaAsig})
        if (t && t->Activa() && t->Estado() != plat::EstadoTabla::Navegando) t->Cancela();
    // What the row holds, which the model holds too: the write reaches the
    // model only once the table has taken it.
    if (e_.Tipo == 's') {
        // A subject line is restored from the model's codes, not from its table row, which need
        // not be the current one.
        if (e_.Linea) e_.TextoPref = DecodificaMacros(e_.Linea->PREF);
    } else if (maestra_ && maestra_->Activa() && maestra_->NumRegistros() > 0) {
        plat::Tabla& t = *maestra_;
        CuadroDeCampos(t("CUAD1").ComoTexto(), t("CUAD2").ComoTexto(), e_.CuadroGuardado);
        e_.TextoPref = t("PREF").ComoTexto();
    }
    MuestraPreferencias();
}

void TFormPref::TerminaEdicion()
{
    if (editPref_ && editPref_->isModified()) EditPrefExit();
}

void TFormPref::BCortarClick()
{
    CortaPref(e_);
    pegar_->setEnabled(true);
    // Grid and text are one command: if the grid's write fails, the text's is not tried, and
    // Guarda reloads both. For a subject line only the text is saved.
    Guarda([this] {
        GuardaCuadro();
        GuardaTexto();
    });
    MuestraPreferencias();
}

void TFormPref::BCopiarClick()
{
    // Copying changes neither the record nor the panel, so nothing is saved or redrawn.
    CopiaPref(e_);
    pegar_->setEnabled(true);
}

void TFormPref::BPegarClick()
{
    PegaPref(e_);
    Guarda([this] {
        GuardaCuadro();
        GuardaTexto();
    });
    MuestraPreferencias();
}
