/*
 * Edits the format of a timetable cell: which elements it shows, where, how large and in which
 * font, plus line, hour and print options. The format's slots become labels on a blue band, and a
 * hidden label means a free slot. A button prepares a free label (BotonItem) and the next press on
 * the band places it (PanelCeldaMouseDown). From then on TControlTamano moves and resizes it, and
 * reports the chosen one to Objetivo, which sets up the font controls. BOKClick collects labels
 * and options into the format, which is held by reference and must outlive the dialog.
 */
#include "solution/ui/FormConfCelda.h"

#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/qt/TextoQt.h"
#include "solution/VistaSoluc.h"
#include "solution/ui/ControlTamano.h"
#include "solution/ui/PintaVista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

using namespace solucion;
using namespace modelo;

// The row of tag n must stand at index n - 1: the dialog looks rows up as ItemsCelda[tag - 1]. The
// code in the second column is what the format stores, so changing one makes formats already
// stored lose that element.
const TItemCelda ItemsCelda[NumTiposItem] = {
    {1, "Pref", "BPreferencias", "Preferencias", "PREF"},
    {2, "As4", "BAbrevAsig", "Asignatura (Abrev)", "ASIG"},
    {3, "As8", "BAbrevLargaAsig", "Asignatura (Abrev. larga)", "ASIGNAT"},
    {4, "As40", "BNombreAsig", "Asignatura (nombre)", "ASIGNATURA"},
    {5, "Pr4", "BAbrevProf", "Profesor (Abrev)", "PROF"},
    {6, "Pr40", "BNombreProf", "Profesor (Nombre)", "NOMBRE PROFESOR"},
    {7, "Dep", "BDepartamento", "Departamento", "DEPARTAMENTO"},
    {8, "Gr", "BGrupoInterno", "Grupo (Nombre interno)", "GRUPO"},
    {9, "Tur", "BTurno", "Turno", "TUR"},
    {10, "Niv", "BNivel", "Nivel", "NIV"},
    {11, "Cur", "BCurso", "Curso", "CUR"},
    {12, "Gru", "BGrupo", "Grupo", "GRU"},
    {13, "Au4", "BAbrevAula", "Aula (Abrev)", "AULA"},
    {14, "Au40", "BNombreAula", "Aula (Nombre)", "NOMBRE AULA"},
    {15, "Edif", "BEdificio", "Edificio", "EDIFICIO"},
    {16, "Con", "BConexion", "Conexi\xF3n", "CONEXION"},
    {17, "Hora", "BHoraInicio", "Hora de inicio", "HORA DE INICIO"},
    {18, "Dura", "BDuracion", "Duraci\xF3n de la sesi\xF3n", "DURACION DE LA SESION"},
    {19, "NAI", "BNumAlum", "N\xFAmero de alumnos", "NUMERO DE ALUMNOS"},
};

// Reads at most LongItemCelda characters, so a code that fills its field without a final null is
// handled. Codes of one character or none, such as the "." of a free slot, give 0, and so do
// unknown ones; "Pr4" gives 5.
int TagDeCodigo(const char* codigo)
{
    const std::string c(codigo, strnlen(codigo, LongItemCelda));
    if (c.size() <= 1) return 0;
    for (const TItemCelda& i : ItemsCelda)
        if (c == i.Codigo) return i.Tag;
    return 0;
}

// Takes only family and size from the Qt font; the other fields come from `base`. A font sized in
// pixels has a pointSize() of -1 and keeps the size of `base`.
TFuente DeQFont(const QFont& q, const TFuente& base)
{
    TFuente f = base;
    CopiaCampo(f.Nombre, plat::DeQString(q.family()).c_str());
    f.Tamano = q.pointSize() > 0 ? q.pointSize() : base.Tamano;
    return f;
}

namespace {

const char* const Explicacion =
    "Pulsar en los botones para seleccionar un elemento.\nA continuaci\xF3n hacer click en la banda azul "
    "para "
    "situar el elemento.\nLos elementos se pueden cambiar de posici\xF3n y redimensionar.\nSe pueden usar un "
    "m\xE1ximo de 10.\nLa banda azul indica el tama\xF1o de cada l\xEDnea de una celda.\nTambi\xE9n se puede "
    "redimensionar.";

QString Q(const char* s)
{
    return plat::AQString(s);
}

} // namespace

TFormConfCelda::TFormConfCelda(TFormatoCelda& f, int vista, QWidget* dueno)
    : QDialog(dueno), f_(f), vista_(vista)
{
    setObjectName(QStringLiteral("FormConfCelda"));
    setWindowTitle(Q("Configuraci\xF3n de celda de"));
    // Held in a member, so that both font buttons share it. It changes `q` only when the font
    // dialog is accepted and returns whether it was.
    eligeFuente_ = [this](QFont& q) {
        bool ok = false;
        const QFont r = QFontDialog::getFont(&ok, q, this);
        if (ok) q = r;
        return ok;
    };

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    // The order matters: CreaAreaCelda makes sizeControl_, which the handlers of CreaFuentes use,
    // and Inicia needs the widgets of all the steps before it.
    CreaAreaCelda(arriba);
    CreaFuentes(arriba);
    CreaOpciones(raiz);
    CreaPie(raiz);
    Inicia();
}

// Left: the cell with its elements, to place and size them, and a button
// for each kind of element.
void TFormConfCelda::CreaAreaCelda(QHBoxLayout* arriba)
{
    auto* izquierda = new QVBoxLayout;
    arriba->addLayout(izquierda, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setMinimumSize(420, 110);
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("AreaCelda"));
    area->setMinimumSize(600, 200);
    area->installEventFilter(this);
    scroll->setWidget(area);
    izquierda->addWidget(scroll);
    panelCelda_ = new QFrame(area);
    panelCelda_->setObjectName(QStringLiteral("PanelCelda"));
    panelCelda_->setAutoFillBackground(true);
    QPalette pal = panelCelda_->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    panelCelda_->setPalette(pal);
    // Tag 1 lets the band be chosen and resized; it drops to 0 while an element waits to be
    // placed.
    panelCelda_->setProperty("Tag", 1);
    sizeControl_ = new TControlTamano(area);
    // Only the band's right and bottom edges react: dragging its inside would move the band
    // itself.
    sizeControl_->Vigila(panelCelda_, true);
    // Must come after Vigila: Qt calls the filter installed last first, so the dialog sees a press
    // on the band before the size control does and can use it to place an element.
    panelCelda_->installEventFilter(this);
    connect(sizeControl_, &TControlTamano::ObjetivoCambiado, this, [this](QWidget* w) { Objetivo(w); });

    auto* grupo = new QGridLayout;
    izquierda->addLayout(grupo);
    // Runs one step past the table: the last button, "- - - -", is not checkable and only cancels
    // a pending placement. With 19 kinds it is i = 19, at row 4, column 3.
    for (int i = 0; i <= NumTiposItem; ++i) {
        auto* b = new QPushButton(i < NumTiposItem ? Q(ItemsCelda[i].Titulo) : QStringLiteral("- - - -"));
        b->setObjectName(i < NumTiposItem ? QString::fromLatin1(ItemsCelda[i].Boton)
                                          : QStringLiteral("BNada"));
        b->setCheckable(i < NumTiposItem);
        botones_[static_cast<size_t>(i)] = b;
        grupo->addWidget(b, i / 4, i % 4);
        if (i < NumTiposItem)
            connect(b, &QPushButton::clicked, this, [this, i] { BotonItem(ItemsCelda[i].Tag); });
        else
            connect(b, &QPushButton::clicked, this, [this] { FormClick(); });
    }
}

// Right: the font of the chosen element, deleting it, the defaults.
void TFormConfCelda::CreaFuentes(QHBoxLayout* arriba)
{
    auto* derecha = new QVBoxLayout;
    arriba->addLayout(derecha);
    bFuente_ = new QPushButton(QStringLiteral("&Fuente"));
    bFuente_->setObjectName(QStringLiteral("BFuente"));
    fontCombo_ = new QFontComboBox;
    fontCombo_->setObjectName(QStringLiteral("FontCombo"));
    fontSizeCombo_ = new QComboBox;
    fontSizeCombo_->setObjectName(QStringLiteral("FontSizeCombo"));
    fontSizeCombo_->setEditable(true);
    for (const char* t :
         {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        fontSizeCombo_->addItem(QString::fromLatin1(t));
    bBorrar_ = new QPushButton(QStringLiteral("&Borrar elemento"));
    bBorrar_->setObjectName(QStringLiteral("BBorrar"));
    auto* bDefecto = new QPushButton(QStringLiteral("&Volver a valores por defecto"));
    bDefecto->setObjectName(QStringLiteral("BDefecto"));
    auto* explicacion = explicacion_ = new QLabel(Q(Explicacion));
    explicacion->setObjectName(QStringLiteral("LExplicacion"));
    explicacion->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{bFuente_, fontCombo_, fontSizeCombo_, bBorrar_,
                                                      bDefecto, explicacion})
        derecha->addWidget(w);
    derecha->addStretch();
    connect(bFuente_, &QPushButton::clicked, this, [this] {
        auto* l = qobject_cast<QLabel*>(sizeControl_->Objetivo());
        // The band is a QFrame and not a QLabel, so the cast gives null for it as it does for no
        // target; the font controls act on elements only.
        if (!l || l == panelCelda_) return;
        QFont q = l->font();
        if (eligeFuente_ && eligeFuente_(q)) AplicaFuente(q);
    });
    connect(fontCombo_, &QFontComboBox::currentFontChanged, this, [this](const QFont& q) {
        auto* l = qobject_cast<QLabel*>(sizeControl_->Objetivo());
        // Nothing to do when the family is already the element's.
        if (!l || l->font().family() == q.family()) return;
        QFont n = l->font();
        n.setFamily(q.family());
        AplicaFuente(n);
    });
    connect(fontSizeCombo_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        auto* l = qobject_cast<QLabel*>(sizeControl_->Objetivo());
        // The box is editable, so the text can be empty or no number; toInt then gives 0 and the
        // element keeps its font.
        const int tam = t.trimmed().toInt();
        if (!l || tam <= 0 || l->font().pointSize() == tam) return;
        QFont n = l->font();
        n.setPointSize(tam);
        AplicaFuente(n);
    });
    connect(bBorrar_, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(bDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
}

// Below: the lines of a cell, the hours shown and the print options.
void TFormConfCelda::CreaOpciones(QVBoxLayout* raiz)
{
    auto* opciones = new QWidget;
    opciones->setObjectName(QStringLiteral("PanelOpciones"));
    // Presses that reach the panel's background arrive in eventFilter and cancel a pending
    // placement.
    opciones->installEventFilter(this);
    auto* lo = new QGridLayout(opciones);
    auto spin = [&](QSpinBox*& s, const char* nombre, const char* etiqueta, const char* nombreEtiqueta,
                    int fila) {
        auto* l = new QLabel(Q(etiqueta));
        l->setObjectName(QString::fromLatin1(nombreEtiqueta));
        s = new QSpinBox;
        s->setObjectName(QString::fromLatin1(nombre));
        lo->addWidget(l, fila, 0);
        lo->addWidget(s, fila, 1);
    };
    spin(spinNLin_, "SpinNLin", "N\xFAmero de l\xEDneas:", "LNLin", 0);
    spin(spinDesde_, "SpinDesde", "Mostrar desde hora:", "LDesde", 1);
    spin(spinHasta_, "SpinHasta", "hasta hora:", "LHasta", 2);
    // Several boxes share a grid cell in column 2. They do not cover each other because at most
    // one per row is shown: CBColor in row 0, CBAcumularGrupos in row 1.
    auto check = [&](QCheckBox*& c, const char* nombre, const char* texto, int fila) {
        c = new QCheckBox(Q(texto));
        c->setObjectName(QString::fromLatin1(nombre));
        lo->addWidget(c, fila, 2);
    };
    check(cbLineas_, "CBLineas", "Dibujar l\xEDneas", 0);
    check(cbBorrador_, "CBBorrador", "Borrador", 0);
    check(cbColor_, "CBColor", "Ver en color", 0);
    check(cbComentarios_, "CBComentarios",
          "A\xF1"
          "adir comentarios",
          1);
    check(cbListaProf_, "CBListaProf",
          "A\xF1"
          "adir lista de profesores",
          1);
    check(cbUnoSolo_, "CBUnoSolo", "Un solo horario en cada hoja", 1);
    check(cbAcumularGrupos_, "CBAcumularGrupos", "Acumular grupos en una sola l\xEDnea", 1);
    check(cbRepEnCadaCelda_, "CBRepEnCadaCelda", "Escribir en todas las celdas (en sesiones m\xFAltiples)",
          2);
    // These carry their values through; the dialog does not offer them.
    for (QCheckBox* c : {cbLineas_, cbBorrador_, cbComentarios_, cbListaProf_, cbUnoSolo_})
        c->setVisible(false);
    bFuenteTextos_ = new QPushButton(QStringLiteral("&Fuente de los dem\u00e1s textos"));
    bFuenteTextos_->setObjectName(QStringLiteral("BFuenteTextos"));
    lo->addWidget(bFuenteTextos_, 3, 2);
    connect(bFuenteTextos_, &QPushButton::clicked, this, [this] {
        // Works on a copy, so cancelling the font dialog leaves fuenteTextos_ as it was. The
        // accepted font reaches the format in BOKClick.
        QFont q = fuenteTextos_;
        if (eligeFuente_ && eligeFuente_(q)) {
            fuenteTextos_ = q;
            bFuenteTextos_->setFont(q);
        }
    });
    raiz->addWidget(opciones);
}

void TFormConfCelda::CreaPie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("BOK"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cancelar->setObjectName(QStringLiteral("BCancelar"));
    pie->addWidget(ok);
    pie->addWidget(cancelar);
    raiz->addLayout(pie);
    connect(ok, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The format's values shown.
void TFormConfCelda::Inicia()
{
    CargaElementos(true);
    // At least 1, so the spin ranges and the clamps below stay valid for a school without hours.
    const int horas = std::max(1, static_cast<int>(Escuela().NumHoras));
    spinNLin_->setRange(1, NumItemsCelda);
    spinNLin_->setValue(f_.NumLineas);
    // The first hour shown never passes the last: the spins bound each other.
    spinDesde_->setRange(1, horas);
    spinHasta_->setRange(1, horas);
    // Values from the format are forced into range before the spins bound each other. With 6
    // hours, a stored 0 to 9 shows as 1 to 6, and a stored 4 to 2 shows as 4 to 4.
    spinDesde_->setValue(std::clamp(static_cast<int>(f_.HoraDesde), 1, horas));
    spinHasta_->setValue(std::clamp(static_cast<int>(f_.HoraHasta), spinDesde_->value(), horas));
    spinHasta_->setMinimum(spinDesde_->value());
    spinDesde_->setMaximum(spinHasta_->value());
    connect(spinDesde_, &QSpinBox::valueChanged, this, [this](int v) { spinHasta_->setMinimum(v); });
    connect(spinHasta_, &QSpinBox::valueChanged, this, [this](int v) { spinDesde_->setMaximum(v); });
    MuestraOpciones();
    // Views 1 and 4 are the teacher views, as the rows in TituloVista show.
    cbAcumularGrupos_->setVisible(vista_ == 1 || vista_ == 4);
    // Needed to disable the font controls at the start: QuitaObjetivo emits nothing when there was
    // no target, so CargaElementos has not done it.
    Objetivo(nullptr);
}

void TFormConfCelda::MuestraOpciones()
{
    cbLineas_->setChecked(f_.DibujarLineas);
    cbBorrador_->setChecked(f_.Borrador);
    cbColor_->setChecked(f_.EnColor);
    cbComentarios_->setChecked(f_.Comentarios);
    cbListaProf_->setChecked(f_.ListaProf);
    cbUnoSolo_->setChecked(f_.UnoPorHoja);
    cbAcumularGrupos_->setChecked(f_.AcumularGrupos);
    cbRepEnCadaCelda_->setChecked(f_.EnTodasCeldas);
}

// Fills the band and its labels from the format. With `crea` the labels are made and watched;
// without it the existing ones are reused, as BDefectoClick does after the format has changed
// under them.
void TFormConfCelda::CargaElementos(bool crea)
{
    panelCelda_->move(2, 2);
    // A width or height under 10 counts as not set and is replaced by 150 or 25, which leaves a
    // band large enough to grab.
    panelCelda_->resize(f_.AnchoCelda < 10 ? 150 : f_.AnchoCelda, f_.AltoLinea < 10 ? 25 : f_.AltoLinea);
    fuenteTextos_ = AQFont(f_.FuenteTextos);
    bFuenteTextos_->setFont(fuenteTextos_);
    for (int i = 0; i < NumItemsCelda; ++i) {
        QLabel*& l = elementos_[static_cast<size_t>(i)];
        if (crea || !l) {
            l = new QLabel(panelCelda_);
            l->setObjectName(QStringLiteral("labElemento%1").arg(i));
            l->setAutoFillBackground(true);
            sizeControl_->Vigila(l);
        }
        // Each label starts as a free slot, with tag 0 and hidden, and becomes an element only if
        // its code is known. A reused label would otherwise keep its old element.
        l->setProperty("Tag", 0);
        l->hide();
        l->setFont(fuenteTextos_);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->clear();
        const int tag = TagDeCodigo(f_.Items[i]);
        if (tag > 0) {
            l->setProperty("Tag", tag);
            l->setText(Q(ItemsCelda[tag - 1].Etiqueta));
            l->setToolTip(Q(ItemsCelda[tag - 1].Titulo));
        }
        // Font and geometry are set for free slots too, so an element placed there later starts
        // with the slot's own.
        l->setFont(AQFont(f_.FuentesItems[i]));
        const TRectItem& r = f_.RectItems[i];
        // Right and Bottom lie one past the last pixel: Left 10 and Right 40 give a width of 30.
        // BOKClick writes them back by the same rule.
        l->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        if (tag > 0) l->show();
    }
    // The former target may be hidden now, and its frame and font values no longer apply.
    sizeControl_->QuitaObjetivo();
    panelCelda_->update();
}

void TFormConfCelda::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The language file keeps the explanation's line breaks as the pair
    // backslash-n, which captions take as written.
    explicacion_->setText(plat::AQString(TextoParaMostrar(plat::DeQString(explicacion_->text()))));
    TituloVista();
    cbAcumularGrupos_->setVisible(vista_ == 1 || vista_ == 4);
}

void TFormConfCelda::TituloVista()
{
    // The caption as translated, before the view's noun was added to it.
    if (!property("TituloBase").isValid()) setProperty("TituloBase", windowTitle());
    static const char* const claves[][3] = {
        {"SProfe", "Profesor", "Configuraci\xF3n de celda de profesor"},
        {"SGrupo", "Grupo", "Configuraci\xF3n de celda de grupo"},
        {"SAula", "Aula", "Configuraci\xF3n de celda de aula"},
        {"SProfes", "Profesores", "Configuraci\xF3n de celda de profesores"},
        {"SGrupos", "Grupos", "Configuraci\xF3n de celda de grupos"},
        {"SAulas", "Aulas", "Configuraci\xF3n de celda de aulas"}};
    // The rows of `claves` follow the view numbers from 1; a number outside them keeps the plain
    // caption.
    if (vista_ < 1 || vista_ > NumVistas) return;
    const auto& c = claves[vista_ - 1];
    const std::string nombre = TraduceTexto(c[0], c[1]);
    // An empty translation selects the complete fixed caption of the third column.
    if (nombre.empty())
        setWindowTitle(Q(c[2]));
    else
        setWindowTitle(property("TituloBase").toString() + QStringLiteral(" ") + plat::AQString(nombre));
}

// Returns to the idle state, from whatever point of choosing or placing: no element waits, the
// band can be chosen again, cursors are normal and no button is down. A label prepared but not
// placed stays hidden, so its slot is still free.
void TFormConfCelda::FormClick()
{
    elementoPendiente_ = -1;
    tagSeleccionado_ = 0;
    panelCelda_->setProperty("Tag", 1);
    unsetCursor();
    panelCelda_->unsetCursor();
    for (QPushButton* b : botones_)
        if (b->isCheckable()) b->setChecked(false);
}

void TFormConfCelda::BotonItem(int tag)
{
    int libre = -1;
    // Tests isHidden, the label's own flag, and not isVisible, which would also be false for
    // placed labels while the dialog is not on screen.
    for (int i = 0; i < NumItemsCelda; ++i)
        if (elementos_[static_cast<size_t>(i)]->isHidden()) {
            libre = i;
            break;
        }
    // With no free slot the request is dropped; FormClick also releases the button, which the
    // click itself has just checked.
    if (libre < 0 || tag < 1 || tag > NumTiposItem) {
        FormClick();
        return;
    }
    QLabel* l = elementos_[static_cast<size_t>(libre)];
    // The label gets its content now but stays hidden until it is placed. Another button pressed
    // meanwhile finds the same slot and overwrites it.
    l->setProperty("Tag", tag);
    l->setText(Q(ItemsCelda[tag - 1].Etiqueta));
    l->setToolTip(Q(ItemsCelda[tag - 1].Titulo));
    elementoPendiente_ = libre;
    // With tag 0 the band cannot become the target while the element waits.
    panelCelda_->setProperty("Tag", 0);
    sizeControl_->QuitaObjetivo();
    panelCelda_->setCursor(Qt::DragMoveCursor);
    // The buttons belong to no exclusive group, so the others are released here.
    for (int i = 0; i < NumTiposItem; ++i)
        botones_[static_cast<size_t>(i)]->setChecked(ItemsCelda[i].Tag == tag);
}

// `p` is in the band's coordinates, which are also those of its child labels, so the element's top
// left corner lands where the user pressed.
void TFormConfCelda::PanelCeldaMouseDown(QPoint p)
{
    if (elementoPendiente_ < 0 || elementoPendiente_ >= NumItemsCelda) return;
    QLabel* l = elementos_[static_cast<size_t>(elementoPendiente_)];
    l->move(p);
    // A slot too small to grab takes the size of its text; one with a usable size keeps it.
    if (l->width() < TControlTamano::Minimo || l->height() < TControlTamano::Minimo) l->adjustSize();
    l->show();
    FormClick();
    // Set after FormClick, which resets it to 0.
    tagSeleccionado_ = l->property("Tag").toInt();
    panelCelda_->setFocus();
}

// Runs whenever the size control's target changes. For the band or for no target it only disables
// the font controls and the delete button; for an element it also shows that element's font in
// them.
void TFormConfCelda::Objetivo(QWidget* w)
{
    auto* l = qobject_cast<QLabel*>(w);
    const bool item = l && w != panelCelda_;
    for (QWidget* c : std::initializer_list<QWidget*>{bFuente_, fontCombo_, fontSizeCombo_, bBorrar_})
        c->setEnabled(item);
    if (!item) return;
    tagSeleccionado_ = l->property("Tag").toInt();
    // Filling the boxes emits the same signals as a choice by the user, and their handlers could
    // then change the font of the element just chosen.
    const QSignalBlocker b1(fontCombo_), b2(fontSizeCombo_);
    fontCombo_->setCurrentFont(l->font());
    fontSizeCombo_->setCurrentText(QString::number(l->font().pointSize()));
}

void TFormConfCelda::AplicaFuente(const QFont& f)
{
    auto* l = qobject_cast<QLabel*>(sizeControl_->Objetivo());
    if (!l) return;
    l->setFont(f);
    // The font changes outside the size control, so the frame is raised and redrawn here.
    sizeControl_->Sigue();
}

void TFormConfCelda::BBorrarClick()
{
    auto* l = qobject_cast<QLabel*>(sizeControl_->Objetivo());
    if (!l || l == panelCelda_) return;
    for (int i = 0; i < NumItemsCelda; ++i)
        if (elementos_[static_cast<size_t>(i)] == l) {
            // Hiding is what frees the slot: BotonItem can take it again and BOKClick passes over
            // it.
            l->hide();
            CopiaCampo(f_.Items[i], ".");
        }
    sizeControl_->QuitaObjetivo();
}

void TFormConfCelda::BOKClick()
{
    f_.NumLineas = spinNLin_->value();
    f_.AltoLinea = panelCelda_->height();
    f_.AnchoCelda = panelCelda_->width();
    f_.HoraDesde = spinDesde_->value();
    // Keeps the range in order: the last hour is never written below the first.
    f_.HoraHasta = std::max(spinDesde_->value(), spinHasta_->value());
    f_.DibujarLineas = cbLineas_->isChecked();
    f_.Borrador = cbBorrador_->isChecked();
    f_.EnColor = cbColor_->isChecked();
    f_.Comentarios = cbComentarios_->isChecked();
    f_.ListaProf = cbListaProf_->isChecked();
    f_.UnoPorHoja = cbUnoSolo_->isChecked();
    f_.AcumularGrupos = cbAcumularGrupos_->isChecked();
    f_.EnTodasCeldas = cbRepEnCadaCelda_->isChecked();
    // Must precede the slot loop below, which gives this font to the free slots.
    f_.FuenteTextos = DeQFont(fuenteTextos_, f_.FuenteTextos);
    // Read every label before writing: a label stored into an earlier slot
    // must not be read again from the slot it came from.
    struct Leido
    {
        int Tag;
        QRect R;
        TFuente Fuente;
    };
    std::vector<Leido> visibles;
    for (int i = 0; i < NumItemsCelda; ++i) {
        const QLabel* l = elementos_[static_cast<size_t>(i)];
        const int tag = l->property("Tag").toInt();
        if (l->isHidden() || tag < 1 || tag > NumTiposItem) continue;
        // The slot's own font is the base, so the fields the dialog does not edit travel with the
        // element when it changes slot.
        visibles.push_back({tag, l->geometry(), DeQFont(l->font(), f_.FuentesItems[i])});
    }
    for (int k = 0; k < NumItemsCelda; ++k) {
        // Elements are packed to the front in slot order: labels in slots 0, 2 and 5 go to 0, 1
        // and 2, and the remaining slots become ".".
        if (k < static_cast<int>(visibles.size())) {
            const Leido& v = visibles[static_cast<size_t>(k)];
            CopiaCampo(f_.Items[k], ItemsCelda[v.Tag - 1].Codigo);
            // Adds the width to the left edge because QRect::right() is one less: left 10 and
            // width 30 store 40, where right() would give 39.
            f_.RectItems[k] =
                TRectItem{v.R.left(), v.R.top(), v.R.left() + v.R.width(), v.R.top() + v.R.height()};
            f_.FuentesItems[k] = v.Fuente;
        } else {
            CopiaCampo(f_.Items[k], ".");
            f_.FuentesItems[k] = f_.FuenteTextos;
        }
    }
    accept();
}

void TFormConfCelda::BDefectoClick()
{
    // Writes the defaults of the view into the format itself; the controls are then loaded from it
    // again, reusing their labels.
    FormatoVistaPorDefecto(f_, FormatoDeVista(vista_));
    CargaElementos(false);
    // The option panel shows the defaults too: OK would otherwise write the
    // old values back over them.
    spinNLin_->setValue(f_.NumLineas);
    // Both limits are opened before the values are set, because a spin cuts a value to its current
    // range: with an upper limit of 4 left from before, a default first hour of 5 would become 4.
    spinDesde_->setMaximum(std::max(1, static_cast<int>(Escuela().NumHoras)));
    spinHasta_->setMinimum(1);
    spinDesde_->setValue(std::max(1, static_cast<int>(f_.HoraDesde)));
    spinHasta_->setValue(std::max(spinDesde_->value(), static_cast<int>(f_.HoraHasta)));
    MuestraOpciones();
}

// A press on the dialog's free background cancels a pending placement too.
void TFormConfCelda::mousePressEvent(QMouseEvent* e)
{
    FormClick();
    QDialog::mousePressEvent(e);
}

bool TFormConfCelda::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (o == panelCelda_ && elementoPendiente_ >= 0) {
            // The press is used up here, so it does not also reach the size control as the start
            // of a drag. With nothing pending, a press on the band goes on to it.
            PanelCeldaMouseDown(m->position().toPoint());
            return true;
        }
        if (o != panelCelda_) FormClick(); // the option panel and the area around the band
    }
    return QDialog::eventFilter(o, e);
}
