/*
 * Edits the words, day names and hour rows printed on timetables. The constructor builds four line
 * edits and two grids, then FormCreate fills them, taking words and day names from the language
 * file when there is one. The grids have no copy of their own: ModeloDias and ModeloHoras read and
 * write the current language and presentation directly, cell by cell. BOKClick ends a pending cell
 * edit, stores the four words and writes words and day names to the language file.
 */
#include "printing/ui/FormCambioIdioma.h"

#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/TextoQt.h"
#include "printing/ui/Fondo.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace modelo;

namespace {

// One text of the language file: its key, the text used when the file has none, and its place in
// memory. For the table Dias, indice counts in NombresDias, not in TextosImpresion.
struct Palabra
{
    const char* clave;
    const char* defecto;
    int indice; // of TPresentacion::TextosImpresion
};
// In the dialog's order: timetable, teacher, group, room.
const Palabra Palabras[4] = {{"SHorario", "Horario", TextoHorario},
                             {"SProfe", "Profesor", TextoProfesor},
                             {"SGrupo", "Grupo", TextoGrupo},
                             {"SAula", "Aula", TextoAula}};
const Palabra Dias[7] = {{"SLunes", "Lunes", 0},         {"SMartes", "Martes", 1},
                         {"SMiercoles", "Miercoles", 2}, {"SJueves", "Jueves", 3},
                         {"SViernes", "Viernes", 4},     {"SSabado", "Sabado", 5},
                         {"SDomingo", "Domingo", 6}};

// Most characters a cell of the hour grid takes. The delegate limits the editor to them and
// ModeloHoras::setData cuts to them again, so both must use the same constants.
constexpr int MaxTextoHora = 15;
constexpr int MaxInicio = 5;
constexpr int MaxMinutos = 3;

// A language file to write to: one is open and it exists (writing would
// otherwise create a file nobody chose). One that cannot be looked at is
// kept: its write, which never goes over a file it could not read, says why.
plat::ArchivoIni* IdiomaAbierto()
{
    plat::ArchivoIni* ini = IniIdioma();
    if (!ini) return nullptr;
    const plat::Mirada m = plat::Mira(ini->Ruta());
    return !m || m.presencia != plat::Presencia::Nada ? ini : nullptr;
}

// Blanks go before the cut, so leading ones do not use up the limit: "  Lunes" with a limit of 5
// gives "Lunes", not "  Lun". The limit counts characters of the QString, before the conversion.
std::string Recortado(const QVariant& v, int max)
{
    return plat::DeQString(v.toString().trimmed().left(max));
}

// Cells edit no more characters than their fields take; the minutes digits only.
class Delegado : public QStyledItemDelegate
{
  public:
    // maximos holds one limit per column, counted from column 0; columnaDigitos is the column that
    // takes digits, or -1 for none.
    Delegado(std::vector<int> maximos, int columnaDigitos, QObject* padre)
        : QStyledItemDelegate(padre), maximos_(std::move(maximos)), columnaDigitos_(columnaDigitos)
    {
    }
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (i.column() < static_cast<int>(maximos_.size())) e->setMaxLength(maximos_[i.column()]);
            // Blanks pass here because the pattern allows them; ModeloHoras::setData removes them
            // when the cell is stored. The validator belongs to the editor and is deleted with it.
            if (i.column() == columnaDigitos_)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 ]*"), e));
        }
        return w;
    }
    void setEditorData(QWidget* w, const QModelIndex& i) const override
    {
        QStyledItemDelegate::setEditorData(w, i);
        // The caret goes to the end of the text.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->end(false);
    }

  private:
    std::vector<int> maximos_;
    int columnaDigitos_;
};

// Enter moves to the next cell, as Tab does.
class Rejilla : public QTableView
{
  public:
    using QTableView::QTableView;

  protected:
    // Enter is handled here and not passed on: the base class would ignore the event, and it would
    // reach the dialog and press OK, its default button. While a cell is being edited the key
    // takes the usual path.
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
            QModelIndex i = moveCursor(MoveNext, e->modifiers());
            if (i.isValid()) setCurrentIndex(i);
            return;
        }
        QTableView::keyPressEvent(e);
    }
};

// Sets up what both grids share: fixed rows and columns, single selection and editing by typing.
// The grid becomes the parent of modelo and deletes it, so the caller passes a new model and does
// not keep it.
QTableView* PreparaRejilla(QWidget* padre, const char* nombre, QAbstractTableModel* modelo,
                           const std::vector<int>& anchos, int altoFila)
{
    auto* t = new Rejilla(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    modelo->setParent(t);
    t->setModel(modelo);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum is set as well because the style's own may be taller than the row wanted here.
    t->verticalHeader()->setMinimumSectionSize(altoFila);
    t->verticalHeader()->setDefaultSectionSize(altoFila);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setSectionsClickable(false);
    // Widths can be set only now: without its model the header has no columns to resize.
    for (size_t c = 0; c < anchos.size(); ++c)
        t->setColumnWidth(static_cast<int>(c), anchos[c]);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(true);
    t->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    return plat::Nombrado<QLabel>(nombre, texto, padre);
}

} // namespace

// ---- days ----

QVariant ModeloDias::data(const QModelIndex& i, int rol) const
{
    // Display and edit roles give the same value, so the editor opens with the text the cell
    // shows.
    if (!i.isValid() || i.row() >= 7 || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    if (i.column() == 0) return i.row() + 1;
    // strnlen stops at the end of the field, so a name that fills it without a terminator is not
    // read past its end.
    return plat::AQString(std::string(IdiomaActual().NombresDias[i.row()],
                                      strnlen(IdiomaActual().NombresDias[i.row()], LongNombreDia)));
}

// Changes the day name in the current language at once; BOKClick later writes it from there. The
// cut at LongNombreDia - 1 matches the delegate's limit. An empty name is accepted.
bool ModeloDias::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || i.column() != 1 || i.row() >= 7 || rol != Qt::EditRole) return false;
    CopiaCampo(IdiomaActual().NombresDias[i.row()], Recortado(v, LongNombreDia - 1).c_str());
    emit dataChanged(i, i);
    return true;
}

Qt::ItemFlags ModeloDias::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return i.column() == 1 ? f | Qt::ItemIsEditable : f;
}

QVariant ModeloDias::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    return seccion == 0 ? QStringLiteral("Nº") : QStringLiteral("Texto");
}

// ---- hours ----

int ModeloHoras::rowCount(const QModelIndex&) const
{
    // The model offers every row even when half hours are off; FormCreate hides rows in the view
    // instead, so a row number is always the index in TextosHoras.
    return NumTextosHoras;
}

QVariant ModeloHoras::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= NumTextosHoras || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    const TTextoHora& t = PresentacionActual().TextosHoras[i.row()];
    switch (i.column()) {
    case 0:
        return plat::AQString(std::string(t.Numero, strnlen(t.Numero, sizeof t.Numero)));
    case 1:
        return plat::AQString(std::string(t.Texto, strnlen(t.Texto, sizeof t.Texto)));
    case 2:
        return plat::AQString(InicioTextoHora(t));
    case 3:
        return plat::AQString(MinutosTextoHora(t));
    }
    return {};
}

// Stores columns 1 to 3 in the presentation at once. The number in column 0 cannot be changed: it
// falls to the default case, which returns false without announcing a change.
bool ModeloHoras::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || i.row() >= NumTextosHoras || rol != Qt::EditRole) return false;
    TTextoHora& t = PresentacionActual().TextosHoras[i.row()];
    switch (i.column()) {
    case 1:
        CopiaCampo(t.Texto, Recortado(v, MaxTextoHora).c_str());
        break;
    case 2:
        // The length byte and the terminator stay equal: every reader but the
        // editor takes the zero-terminated characters.
        FijaInicioTextoHora(t, Recortado(v, MaxInicio));
        break;
    case 3: {
        std::string s = Recortado(v, MaxMinutos);
        // Drops what is not a digit after the cut to three characters: "4 5" is stored as "45",
        // and a blank cell as an empty text.
        std::erase_if(s, [](char c) { return c < '0' || c > '9'; });
        FijaMinutosTextoHora(t, s);
        break;
    }
    default:
        return false;
    }
    emit dataChanged(i, i);
    return true;
}

Qt::ItemFlags ModeloHoras::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return i.column() > 0 ? f | Qt::ItemIsEditable : f;
}

QVariant ModeloHoras::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    static const char* const titulos[4] = {"Nº", "Texto", "Hora (hh:mm)", "Duración (mmm)"};
    return seccion >= 0 && seccion < 4 ? QString::fromUtf8(titulos[seccion]) : QVariant();
}

// ---- the dialog ----

TFormCambioIdioma::TFormCambioIdioma(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCambioIdioma"));
    setWindowTitle(QStringLiteral("Cambio de idioma"));

    QWidget* fondo = PanelDegradado(this);

    auto* rejilla = new QGridLayout(fondo);
    auto* palabras = new QGridLayout;
    const char* const nombres[4] = {"EdHorario", "EdProf", "EdGrup", "EdAula"};
    const char* const etiquetas[4] = {"Horario:", "Profesor:", "Grupo:", "Aula:"};
    // Addresses of the members, so that the loop can create each edit and set its field. The order
    // must match nombres, etiquetas and Palabras.
    QLineEdit** edits[4] = {&EdHorario, &EdProf, &EdGrup, &EdAula};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new QLineEdit(fondo);
        (*edits[i])->setObjectName(QString::fromLatin1(nombres[i]));
        QLabel* l =
            Etiqueta(fondo, ("Label" + std::to_string(i + 1)).c_str(), QString::fromLatin1(etiquetas[i]));
        l->setBuddy(*edits[i]);
        palabras->addWidget(l, i, 0);
        palabras->addWidget(*edits[i], i, 1);
    }

    OvcTableDias = PreparaRejilla(fondo, "OvcTableDias", new ModeloDias, {29, 150}, 16);
    // Column 0 is never edited, so its limit of 0 has no effect; -1 means that no column is
    // restricted to digits.
    OvcTableDias->setItemDelegate(new Delegado({0, LongNombreDia - 1}, -1, OvcTableDias));
    OvcTableDias->horizontalHeader()->setFixedHeight(20);
    // Columns, header and seven rows plus 4 pixels for the frame: 183 by 136. The whole week
    // shows, so no scroll bar is needed.
    OvcTableDias->setFixedSize(29 + 150 + 4, 20 + 7 * 16 + 4);
    OvcTableDias->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    OvcTableHoras = PreparaRejilla(fondo, "OvcTableHoras", new ModeloHoras, {29, 132, 50, 50}, 16);
    OvcTableHoras->setItemDelegate(new Delegado({0, MaxTextoHora, MaxInicio, MaxMinutos}, 3, OvcTableHoras));
    OvcTableHoras->horizontalHeader()->setFixedHeight(32);
    // Two short lines fit the narrow time columns.
    QFont pequena = OvcTableHoras->horizontalHeader()->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.8);
    OvcTableHoras->horizontalHeader()->setFont(pequena);
    // The wrap flag is not an alignment flag, hence the conversions. It lets a title such as
    // "Duración (mmm)" break in a column 50 pixels wide.
    OvcTableHoras->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) |
                                                           Qt::Alignment(Qt::TextWordWrap));
    OvcTableHoras->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    BOK = new QPushButton(QStringLiteral("OK"), fondo);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    // Goes through BOKClick and not straight to accept, because the words must be stored before
    // the dialog closes.
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });

    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(palabras);
    izquierda->addSpacing(12);
    izquierda->addWidget(Etiqueta(fondo, "Label5", QStringLiteral("DIAS")));
    izquierda->addWidget(OvcTableDias);
    izquierda->addStretch(1);
    izquierda->addWidget(BOK, 0, Qt::AlignLeft);
    auto* derecha = new QVBoxLayout;
    // The labels stand over their columns.
    auto* titulos = new QWidget(fondo);
    titulos->setFixedSize(29 + 132 + 50 + 50 + 4, 18);
    titulos->setFixedWidth(29 + 132 + 50 + 50 + 24);
    // Each label stands 2 pixels inside its column: 29 + 2 = 31, 29 + 132 + 2 = 163, 29 + 132 + 50
    // + 2 = 213. These offsets must follow the column widths of OvcTableHoras.
    const std::pair<const char*, std::pair<const char*, int>> sobre[3] = {
        {"Label7", {"Texto", 31}}, {"Label8", {"Inicio", 163}}, {"Label9", {"Duración", 213}}};
    for (const auto& [nombre, texto] : sobre)
        Etiqueta(titulos, nombre, QString::fromUtf8(texto.first))->move(texto.second, 0);
    derecha->addWidget(Etiqueta(fondo, "Label6", QStringLiteral("HORAS")));
    derecha->addWidget(titulos);
    derecha->addWidget(OvcTableHoras);
    rejilla->addLayout(izquierda, 0, 0);
    rejilla->addLayout(derecha, 0, 1);

    // Comes last: it fills the edits and fixes the dialog's size from the finished layout.
    FormCreate();
}

// Fills the edits and sizes the hour grid. Texts read from the language file go into the globals
// here, as the dialog opens, so they stay whichever way it closes.
void TFormCambioIdioma::FormCreate()
{
    // With a language file its texts (or the built-in ones for missing or
    // empty keys) replace the words and day names; without one they stay.
    const bool hayIdioma = IdiomaAbierto() != nullptr;
    QLineEdit* edits[4] = {EdHorario, EdProf, EdGrup, EdAula};
    for (int i = 0; i < 4; ++i) {
        char* global = PresentacionActual().TextosImpresion[Palabras[i].indice];
        if (hayIdioma)
            CopiaCampo(global, LongTextoImpresion,
                       TraduceTexto(Palabras[i].clave, Palabras[i].defecto).c_str());
        edits[i]->setText(plat::AQString(std::string(global, strnlen(global, LongTextoImpresion))));
    }
    if (hayIdioma)
        for (const Palabra& d : Dias)
            CopiaCampo(IdiomaActual().NombresDias[d.indice], TraduceTexto(d.clave, d.defecto).c_str());

    // Without half hours each hour is one row: its second half is hidden.
    const int filas = Escuela().MediasHoras ? NumTextosHoras : NumTextosHoras / 2;
    // Rows 1, 3, 5 and so on are the second halves. Hiding them leaves the numbers of the others
    // as they were, so row 2 still edits TextosHoras[2].
    for (int r = 0; r < NumTextosHoras; ++r)
        OvcTableHoras->setRowHidden(r, !Escuela().MediasHoras && r % 2 == 1);
    OvcTableHoras->setFixedSize(29 + 132 + 50 + 50 + 4, 32 + filas * 16 + 4);
    // Must follow the grid's fixed size, from which the dialog's size hint is worked out.
    adjustSize();
    setFixedSize(sizeHint());
}

// Stores and writes the texts, then closes the dialog. Without a language file the words still
// reach the presentation; nothing is written and no error is shown.
void TFormCambioIdioma::BOKClick()
{
    // A cell still being edited ends as its editor loses the focus.
    BOK->setFocus();

    QLineEdit* edits[4] = {EdHorario, EdProf, EdGrup, EdAula};
    plat::ArchivoIni* ini = IdiomaAbierto();
    bool escrito = true;
    for (int i = 0; i < 4; ++i) {
        char* global = PresentacionActual().TextosImpresion[Palabras[i].indice];
        CopiaCampo(global, LongTextoImpresion, plat::DeQString(edits[i]->text()).c_str());
        // The write stands before && so that it is tried even after an earlier one failed; escrito
        // stays false from the first failure on. It writes global, the word as stored, not as
        // typed.
        if (ini) escrito = ini->EscribeCadena("Otros", Palabras[i].clave, global) && escrito;
    }
    // The names come from the globals, where the grid has already put its edits; this is why the
    // focus had to move first.
    if (ini)
        for (const Palabra& d : Dias)
            escrito = ini->EscribeCadena("Otros", d.clave, IdiomaActual().NombresDias[d.indice]) && escrito;
    // escrito turns false only through a write, so ini is not null here.
    if (!escrito)
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             TraduceFormato("SNoEscribeIdioma",
                                            "No se puede escribir el archivo de idioma %s",
                                            plat::RutaMostrable(ini->Ruta())));
    // Closes after a failed write too: the texts already hold in memory.
    accept();
}
