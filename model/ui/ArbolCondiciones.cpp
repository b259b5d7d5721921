/*
 * Shows the generation conditions as a tree of exclusive choices and lets the user browse and edit
 * weight presets kept in a table. The tree stores each node's untranslated text and image number
 * in item data, so it can be searched and read back whatever language the captions use. Program
 * changes to the tree raise a busy property that silences the radio handler. The preset editor
 * works on the table's current row: each move, insertion or OK first writes pending changes, and
 * goes on only if that succeeds.
 */
#include "model/ui/ArbolCondiciones.h"

#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

using namespace modelo;

namespace {

// Set on the tree while the program changes check marks, so the radio
// handler does not answer its own changes.
constexpr const char* PropiedadOcupado = "tvMarcandoCondiciones";

// Raises the busy property for its lifetime and then puts back the earlier value instead of false.
// The functions here nest, as when building the tree marks a child and that sets an image, so an
// inner guard must not end the outer one's protection. An item outside any tree gives a null tree,
// and then nothing is done.
struct Ocupa
{
    explicit Ocupa(QTreeWidget* a) : arbol(a), antes(a ? a->property(PropiedadOcupado).toBool() : false)
    {
        if (arbol) arbol->setProperty(PropiedadOcupado, true);
    }
    ~Ocupa()
    {
        if (arbol) arbol->setProperty(PropiedadOcupado, antes);
    }
    QTreeWidget* arbol;
    bool antes;
};

// The caption keys of the nodes (section "Otros"), in the order of the tree.
struct ClaveNodo
{
    const char* texto;
    const char* clave;
};
// Looked up by text, so a node of the data that is absent here simply keeps its own text as
// caption.
const std::array<ClaveNodo, 10> ClavesNodos{{
    {nodo::Ponderacion, "SGenParPonder"},
    {nodo::Alternancia, "SGenParAltern"},
    {nodo::Contiguidad, "SGenParContig"},
    {nodo::Preferencias, "SGenParPrefer"},
    {nodo::Prohibiciones, "SGenParProhib"},
    {nodo::MostrarCambios, "SGenParMostrCamb"},
    {nodo::AsigPondAlta, "SGenParAsigPondeAlta"},
    {nodo::SesionesMitadHora, "SGenParSesionMitadHora"},
    {nodo::EdificioEnCortes, "SGenParCambioEdifCortes"},
    {nodo::MinimoSesiones, "SGenMinSesProf"},
}};

bool EsAsigPondAlta(const QTreeWidgetItem* nodo)
{
    // Compares the stored text, since the visible caption may be translated.
    return nodo && nodo->data(0, RolTextoNodo).toByteArray() == QByteArray(nodo::AsigPondAlta);
}

// The image a child stands for: its position, shifted for the heavy-subject places.
int ImagenDeHijo(const QTreeWidgetItem* nodo, int hijo)
{
    // Ordinary nodes use images 0 to 2 for their three children; this node's four places use 3 to
    // 6, so its child 2 gets image 5.
    return EsAsigPondAlta(nodo) ? 3 + hijo : hijo;
}

// The caption of child `i` of node `texto` whose built-in caption is `propio`.
std::string CaptionHijo(const std::string& texto, int i, const std::string& propio)
{
    if (texto == nodo::Alternancia) return propio; // keeps its own captions
    if (texto == nodo::AsigPondAlta) {
        static const char* const claves[4] = {nullptr, "SPrincipio", "SFinal", "SAlternas"};
        // Child 0 has no key and keeps its own caption; the lower bound also keeps the null entry
        // away from TraduceTexto.
        return i > 0 && i < 4 ? TraduceTexto(claves[i], propio) : propio;
    }
    static const char* const claves[3] = {"SNo", "SSi", "SObl"};
    return i < 3 ? TraduceTexto(claves[i], propio) : propio;
}

} // namespace

QIcon ImagenCondicion(int indice)
{
    // Indexed by image number, in step with the switch below: 0 to 2 are the plain circles, 3 to 6
    // the places in the day.
    static const QColor colores[NumImagenesCondicion] = {
        QColor(200, 40, 40), QColor(230, 190, 30), QColor(30, 150, 60), QColor(140, 140, 140),
        QColor(40, 90, 200), QColor(40, 90, 200),  QColor(40, 90, 200)};
    // Image -1, used for a node with no choice, ends here and gives an empty icon.
    if (indice < 0 || indice >= NumImagenesCondicion) return {};
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::black);
    g.setBrush(colores[indice]);
    switch (indice) {
    case 3: // anywhere
        g.drawRect(2, 2, 11, 11);
        g.drawText(QRect(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case 4: // start of the day
        g.drawRect(2, 2, 5, 11);
        break;
    case 5: // end of the day
        g.drawRect(8, 2, 5, 11);
        break;
    case 6: // alternately
        g.drawRect(2, 2, 4, 5);
        g.drawRect(9, 8, 4, 5);
        break;
    default:
        g.drawEllipse(2, 2, 11, 11);
        break;
    }
    return QIcon(p);
}

void FijaImagenNodo(QTreeWidgetItem* item, int imagen)
{
    if (!item) return;
    // Setting the data and the icon each emits itemChanged, which the radio handler would
    // otherwise take for a user's click.
    Ocupa o(item->treeWidget());
    // The number is stored beside the icon because ImagenNodo needs it back and an icon can't be
    // turned into its index.
    item->setData(0, RolImagenNodo, imagen);
    item->setIcon(0, ImagenCondicion(imagen));
}

int ImagenNodo(QTreeWidgetItem* item)
{
    if (!item) return -1;
    bool ok = false;
    const int v = item->data(0, RolImagenNodo).toInt(&ok);
    // An item without the role, or with data that is no number, also answers -1.
    return ok ? v : -1;
}

void ConstruyeArbolCondiciones(QTreeWidget* arbol, const TArbolCondiciones& base)
{
    Ocupa o(arbol);
    // Deletes the existing items, so item pointers kept from an earlier build are no longer valid.
    arbol->clear();
    arbol->setHeaderHidden(true);
    arbol->setColumnCount(1);
    for (const TNodoCondicion& n : base) {
        std::string caption = n.Texto;
        for (const ClaveNodo& c : ClavesNodos)
            if (n.Texto == c.texto) caption = TraduceTexto(c.clave, n.Texto);
        auto* item = new QTreeWidgetItem(arbol);
        item->setText(0, plat::AQString(caption));
        // Must be set before the children are made, because ImagenDeHijo reads it from the node to
        // choose their images.
        item->setData(0, RolTextoNodo, QByteArray(n.Texto.data(), static_cast<qsizetype>(n.Texto.size())));
        item->setData(0, RolImagenNodo, -1);
        // Nodes can be neither checked nor selected; only their children carry a choice.
        item->setFlags(Qt::ItemIsEnabled);
        for (size_t i = 0; i < n.Hijos.size(); ++i) {
            auto* h = new QTreeWidgetItem(item);
            const int idx = static_cast<int>(i);
            h->setText(0, plat::AQString(CaptionHijo(n.Texto, idx, n.Hijos[i])));
            h->setData(0, RolTextoNodo,
                       QByteArray(n.Hijos[i].data(), static_cast<qsizetype>(n.Hijos[i].size())));
            h->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            h->setCheckState(0, Qt::Unchecked);
            const int img = ImagenDeHijo(item, idx);
            h->setData(0, RolImagenNodo, img);
            h->setIcon(0, ImagenCondicion(img));
        }
        // The choice the tree holds, with its image on the node.
        MarcaHijoCondicion(item, n.Marcado);
    }
    arbol->expandAll();
}

QTreeWidgetItem* BuscaNodoCondicion(QTreeWidget* arbol, const char* texto)
{
    // The text is the untranslated one, matched byte for byte.
    const QByteArray clave(texto);
    for (int i = 0; i < arbol->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = arbol->topLevelItem(i);
        if (n->data(0, RolTextoNodo).toByteArray() == clave) return n;
    }
    return nullptr;
}

int HijoMarcado(QTreeWidgetItem* nodo)
{
    if (!nodo) return -1;
    for (int i = 0; i < nodo->childCount(); ++i)
        if (nodo->child(i)->checkState(0) == Qt::Checked) return i;
    return -1;
}

void MarcaHijoCondicion(QTreeWidgetItem* nodo, int hijo)
{
    if (!nodo) return;
    Ocupa o(nodo->treeWidget());
    // Writes the state of every child, so one call both sets the choice and clears the previous
    // one.
    for (int i = 0; i < nodo->childCount(); ++i)
        nodo->child(i)->setCheckState(0, i == hijo ? Qt::Checked : Qt::Unchecked);
    // The node takes over the chosen child's image. An index outside the children clears all marks
    // but leaves the node's image as it was.
    if (hijo >= 0 && hijo < nodo->childCount()) FijaImagenNodo(nodo, ImagenNodo(nodo->child(hijo)));
}

// The inverse of ConstruyeArbolCondiciones: it reads stored texts, not captions, so a translated
// tree gives back the same data with the current marks. A node without a checked child gets
// Marcado -1.
TArbolCondiciones ArbolDeWidget(QTreeWidget* arbol)
{
    TArbolCondiciones a;
    for (int i = 0; i < arbol->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = arbol->topLevelItem(i);
        TNodoCondicion nc;
        nc.Texto = n->data(0, RolTextoNodo).toByteArray().toStdString();
        for (int k = 0; k < n->childCount(); ++k)
            nc.Hijos.push_back(n->child(k)->data(0, RolTextoNodo).toByteArray().toStdString());
        nc.Marcado = HijoMarcado(n);
        a.push_back(std::move(nc));
    }
    return a;
}

void MarcaArbolEnWidget(QTreeWidget* arbol, const TArbolCondiciones& datos)
{
    for (const TNodoCondicion& n : datos) {
        QTreeWidgetItem* item = BuscaNodoCondicion(arbol, n.Texto.c_str());
        // Nodes the tree does not have, and choices outside their children, leave the tree's
        // current mark alone.
        if (!item || n.Marcado < 0 || n.Marcado >= item->childCount()) continue;
        // Nodes already holding the right choice are not touched, which avoids needless change
        // signals.
        if (HijoMarcado(item) != n.Marcado) MarcaHijoCondicion(item, n.Marcado);
    }
}

void ConectaRadioCondiciones(QTreeWidget* arbol)
{
    // The tree is also the context object, so the connection ends with it and the captured pointer
    // is not used after its destruction.
    QObject::connect(arbol, &QTreeWidget::itemChanged, arbol, [arbol](QTreeWidgetItem* item, int) {
        // itemChanged also fires for text, icon and data; changes made under the busy property are
        // dropped here.
        if (arbol->property(PropiedadOcupado).toBool()) return;
        QTreeWidgetItem* padre = item->parent();
        if (!padre) return;
        const int idx = padre->indexOfChild(item);
        // Checking a child clears its siblings. Unchecking the only checked one leaves HijoMarcado
        // at -1, so the mark is put back: a choice can be moved by the user but not removed.
        if (item->checkState(0) == Qt::Checked) {
            MarcaHijoCondicion(padre, idx);
        } else if (HijoMarcado(padre) < 0) {
            Ocupa o(arbol);
            item->setCheckState(0, Qt::Checked);
        }
    });
}

// ---- presets ----

bool PresetActual(plat::Tabla& t, TPresetPesos& p)
{
    try {
        // A sequence number of 0 means there is no current row, as in an empty table.
        if (!t.Activa() || t.NumSecuencia() == 0) return false;
        p = LeeCamposPreset(t);
        return true;
    } catch (const plat::ErrorTabla&) {
        // A row that can't be read counts as no preset, so callers need no handler of their own; p
        // is then left unchanged.
        return false;
    }
}

void IrAFilaConfGen(plat::Tabla& t, int fila)
{
    if (!t.Activa()) return;
    // The row counts from 0: row 3 is reached by going to the first and moving 3 on. Table errors
    // are not caught here, so callers that may meet them wrap the call.
    t.Primero();
    if (fila > 0) t.MueveDe(fila);
}

std::unique_ptr<plat::Tabla> AbreTablaConfGen(bool crea)
{
    if (crea && !CreaConfGenSiFalta()) return nullptr;
    auto t = std::make_unique<plat::Tabla>(plat::DirPrograma().string(), TablaConfGenNombre);
    // Only nothing at the name is no table: what is there and is no file (a
    // pipe) is opened, and refused with its reason.
    if (!crea && plat::PresenciaEn(t->Ruta()) == plat::Presencia::Nada) return nullptr;
    t->Abre();
    // The preset in force is the row with the current weights, so a run
    // starts where the last one was left.
    const TPresetPesos actuales = PesosActuales();
    for (t->Primero(); !t->Eof(); t->Siguiente()) {
        TPresetPesos p;
        // The first match wins, and returning at once leaves the cursor on that row. The position
        // is part of the result.
        if (PresetActual(*t, p) && MismosPesos(p, actuales)) return t;
    }
    // No row has the current weights, so the cursor, now past the end, is brought back to the
    // first.
    t->Primero();
    return t;
}

TNavegadorPresets::TNavegadorPresets(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    wwDBEditConfGen = new QLineEdit(this);
    wwDBEditConfGen->setObjectName(QStringLiteral("wwDBEditConfGen"));
    wwDBEditConfGen->setReadOnly(true);
    capa->addWidget(wwDBEditConfGen, 1);
    wwDBNavigatorConfGen = new QWidget(this);
    wwDBNavigatorConfGen->setObjectName(QStringLiteral("wwDBNavigatorConfGen"));
    auto* nav = new QHBoxLayout(wwDBNavigatorConfGen);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, wwDBNavigatorConfGen);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setFixedWidth(24);
        // In a dialog, Qt would otherwise let Enter press the focused navigation button.
        b->setAutoDefault(false);
        nav->addWidget(b);
        return b;
    };
    BPrimero = boton("nbFirst", QStringLiteral("|<"));
    BAnterior = boton("nbPrior", QStringLiteral("<"));
    BSiguiente = boton("nbNext", QStringLiteral(">"));
    BUltimo = boton("nbLast", QStringLiteral(">|"));
    capa->addWidget(wwDBNavigatorConfGen);
    connect(BPrimero, &QPushButton::clicked, this, [this] { Mueve([](plat::Tabla& t) { t.Primero(); }); });
    connect(BAnterior, &QPushButton::clicked, this, [this] {
        Mueve([](plat::Tabla& t) {
            t.Anterior();
            // Stepping back from the first row can leave the table with no current row; going to
            // the first restores one to show.
            if (t.Bof() && t.NumSecuencia() == 0) t.Primero();
        });
    });
    connect(BSiguiente, &QPushButton::clicked, this, [this] {
        Mueve([](plat::Tabla& t) {
            t.Siguiente();
            // The same at the other end: one step beyond the last row returns to the last.
            if (t.Eof()) t.Ultimo();
        });
    });
    connect(BUltimo, &QPushButton::clicked, this, [this] { Mueve([](plat::Tabla& t) { t.Ultimo(); }); });
    Refresca();
}

void TNavegadorPresets::FijaTabla(plat::Tabla* t)
{
    // Only the pointer is kept, so the table must stay alive until another one, or null, is set
    // here. Null empties the text and disables the buttons.
    tabla_ = t;
    Refresca();
}

void TNavegadorPresets::Mueve(const std::function<void(plat::Tabla&)>& f)
{
    if (!tabla_ || !tabla_->Activa()) return;
    // A move that fails is said; the row shown is the one the table stays on.
    plat::EjecutaOrden([&] { f(*tabla_); }, IdiomaActual().TituloAtencion);
    Refresca();
    // Emitted after the refresh and also when the move failed, so listeners should read the
    // table's row rather than assume it changed.
    emit Movido();
}

void TNavegadorPresets::Refresca()
{
    TPresetPesos p;
    const bool hay = tabla_ && PresetActual(*tabla_, p);
    wwDBEditConfGen->setText(hay ? plat::AQString(p.Descripcion) : QString());
    for (QPushButton* b : {BPrimero, BAnterior, BSiguiente, BUltimo})
        b->setEnabled(tabla_ && tabla_->Activa());
}

// ---- the preset editor ----

TFormConfGenAv2::TFormConfGenAv2(plat::Tabla& tabla, QWidget* dueno) : QDialog(dueno), tabla_(tabla)
{
    setObjectName(QStringLiteral("FormConfGenAv2"));
    setWindowTitle(QStringLiteral("Configurar generación avanzada"));
    auto* capa = new QVBoxLayout(this);

    NavegadorPresets = new QWidget(this);
    NavegadorPresets->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(NavegadorPresets);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    auto boton = [&](const char* nombre, const QString& texto, void (TFormConfGenAv2::*f)()) {
        auto* b = new QPushButton(texto, NavegadorPresets);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        nav->addWidget(b);
        connect(b, &QPushButton::clicked, this, f);
    };
    boton("nbFirst", QStringLiteral("|<"), &TFormConfGenAv2::Primero);
    boton("nbPrior", QStringLiteral("<"), &TFormConfGenAv2::Anterior);
    boton("nbNext", QStringLiteral(">"), &TFormConfGenAv2::Siguiente);
    boton("nbLast", QStringLiteral(">|"), &TFormConfGenAv2::Ultimo);
    boton("nbInsert", QStringLiteral("+"), &TFormConfGenAv2::Inserta);
    boton("nbDelete", QStringLiteral("-"), &TFormConfGenAv2::Borra);
    nav->addStretch(1);
    capa->addWidget(NavegadorPresets);

    auto* rejilla = new QGridLayout;
    auto etiqueta = [&](const char* nombre, const QString& texto, int fila, int col) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        rejilla->addWidget(l, fila, col);
        return l;
    };
    etiqueta("LDescripcion", QStringLiteral("Descripción:"), 0, 0);
    DBEditDescrip = new QLineEdit(this);
    DBEditDescrip->setObjectName(QStringLiteral("DBEditDescrip"));
    DBEditDescrip->setMaxLength(AnchoDescripConfGen);
    rejilla->addWidget(DBEditDescrip, 0, 1, 1, 3);
    QLabel* nota =
        etiqueta("LNota",
                 QStringLiteral("Peso específico de las horas que incumplen las condiciones Se usa "
                                "para elegir la mejor de las combinaciones encontradas"),
                 1, 0);
    nota->setWordWrap(true);
    // The helper already put the label in one cell; placing it again spreads it over all four
    // columns.
    rejilla->addWidget(nota, 1, 0, 1, 4);
    // Puts the label in column `col` and its spin box in the next one, so callers pass 0 or 2 to
    // form two pairs per row.
    auto giro = [&](const char* nombre, const char* etiq, const QString& texto, int fila, int col) {
        etiqueta(etiq, texto, fila, col);
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(nombre));
        // The spin box clamps what it is given, so a weight outside 0 to 100 shows as the nearest
        // limit.
        s->setRange(0, 100);
        s->setSingleStep(1);
        rejilla->addWidget(s, fila, col + 1);
        return s;
    };
    SEHuecos = giro("SEHuecos", "LHuecos", QStringLiteral("Huecos:"), 2, 0);
    SEProhib = giro("SEProhib", "LProhib", QStringLiteral("Prohibiciones:"), 2, 2);
    SEPrefer = giro("SEPrefer", "LPrefer", QStringLiteral("Preferencias:"), 3, 0);
    SEAlter = giro("SEAlter", "LAlter", QStringLiteral("Alternancia"), 3, 2);
    SEPonder = giro("SEPonder", "LPonder", QStringLiteral("Ponderación"), 4, 0);
    capa->addLayout(rejilla);

    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(BOK);
    capa->addLayout(pie);
    connect(BOK, &QPushButton::clicked, this, &TFormConfGenAv2::BOKClick);
    // At least 460 by 230, or larger if the contents ask for it.
    setFixedSize(sizeHint().expandedTo(QSize(460, 230)));

    // Opens on the preset in force; a table that cannot be walked is said,
    // and the editor shows the row it stays on.
    if (tabla_.Activa())
        plat::EjecutaOrden(
            [this] {
                int fila = 0;
                const TPresetPesos actuales = PesosActuales();
                int encontrada = -1;
                // `fila` advances together with the table, so a match on the third row gives 2.
                for (tabla_.Primero(); !tabla_.Eof(); tabla_.Siguiente(), ++fila) {
                    TPresetPesos p;
                    if (PresetActual(tabla_, p) && MismosPesos(p, actuales)) {
                        encontrada = fila;
                        break;
                    }
                }
                // Without a match the editor opens on the first row.
                IrAFilaConfGen(tabla_, encontrada < 0 ? 0 : encontrada);
            },
            IdiomaActual().TituloAtencion);
    // Runs outside the guarded walk, so the fields are filled even if the table is closed or the
    // walk failed.
    MuestraFila();
}

void TFormConfGenAv2::MuestraFila()
{
    TPresetPesos p;
    // With no readable row the editor shows a default preset. PublicaSiCambia compares against the
    // same default to tell an untouched editor.
    if (!PresetActual(tabla_, p)) p = TPresetPesos{};
    DBEditDescrip->setText(plat::AQString(p.Descripcion));
    SEHuecos->setValue(p.Huecos);
    SEProhib->setValue(p.Prohib);
    SEPrefer->setValue(p.Prefer);
    SEAlter->setValue(p.Alter);
    SEPonder->setValue(p.Ponder);
}

// Writes the editor's contents to the table if they differ from the current row. True means the
// caller may go on, either because there was nothing to write or because it was written; false
// means the write failed and the typed values are still only in the editor.
bool TFormConfGenAv2::PublicaSiCambia()
{
    if (!tabla_.Activa()) return true;
    TPresetPesos c;
    // The edit box limits characters as typed; this limits the bytes of the converted text.
    c.Descripcion = plat::DeQString(DBEditDescrip->text()).substr(0, AnchoDescripConfGen);
    c.Huecos = SEHuecos->value();
    c.Prohib = SEProhib->value();
    c.Prefer = SEPrefer->value();
    c.Alter = SEAlter->value();
    c.Ponder = SEPonder->value();
    return plat::EjecutaOrden(
        [&] {
            TPresetPesos fila;
            // A pending new row ignores the table's current row, so that row is not overwritten
            // and the values are appended.
            const bool hay = !nueva_ && PresetActual(tabla_, fila);
            if (hay && MismosPesos(fila, c) && fila.Descripcion == c.Descripcion) return;
            // An empty table with an untouched editor stays empty. A row asked for with "+" is
            // excluded from this test and is written even when blank.
            if (!hay && !nueva_ && c.Descripcion.empty() && MismosPesos(c, TPresetPesos{})) return;
            try {
                if (hay)
                    tabla_.Edita();
                else
                    tabla_.Anade();
                PonCamposPreset(tabla_, c);
                tabla_.Publica();
            } catch (...) {
                // The table keeps the row it holds; the editor keeps what was
                // typed, to be written again or left.
                if (tabla_.Activa() && tabla_.Estado() != plat::EstadoTabla::Navegando) tabla_.Cancela();
                // Passed on so that EjecutaOrden reports it and this function returns failure.
                throw;
            }
            // Reached only after a successful write, so a failed new row is still treated as new
            // at the next attempt.
            nueva_ = false;
        },
        IdiomaActual().TituloAtencion);
}

void TFormConfGenAv2::BOKClick()
{
    // The dialog stays open when the write fails.
    if (PublicaSiCambia()) accept();
}

namespace {
// A move or delete that fails is said; the editor shows the row the table
// stays on.
template <class F> void Navega(plat::Tabla& t, F&& f)
{
    if (t.Activa()) plat::EjecutaOrden([&] { f(t); }, IdiomaActual().TituloAtencion);
}
} // namespace

void TFormConfGenAv2::Primero()
{
    // Saving comes before moving, because MuestraFila replaces the typed values with those of the
    // row reached.
    if (!PublicaSiCambia()) return;
    Navega(tabla_, [](plat::Tabla& t) { t.Primero(); });
    MuestraFila();
}

void TFormConfGenAv2::Anterior()
{
    if (!PublicaSiCambia()) return;
    Navega(tabla_, [](plat::Tabla& t) {
        t.Anterior();
        // Keeps a current row after stepping back past the first, so the editor does not go blank.
        if (t.NumSecuencia() == 0) t.Primero();
    });
    MuestraFila();
}

void TFormConfGenAv2::Siguiente()
{
    if (!PublicaSiCambia()) return;
    Navega(tabla_, [](plat::Tabla& t) {
        t.Siguiente();
        // Past the end there is no row to show, so the cursor returns to the last.
        if (t.Eof()) t.Ultimo();
    });
    MuestraFila();
}

void TFormConfGenAv2::Ultimo()
{
    if (!PublicaSiCambia()) return;
    Navega(tabla_, [](plat::Tabla& t) { t.Ultimo(); });
    MuestraFila();
}

void TFormConfGenAv2::Inserta()
{
    // Must run before `nueva_` is set; otherwise the changes to the current row would be appended
    // as a new one.
    if (!PublicaSiCambia()) return;
    // The new row is written when the user leaves it or presses "&OK".
    nueva_ = true;
    DBEditDescrip->clear();
    for (QSpinBox* s : {SEHuecos, SEProhib, SEPrefer, SEAlter, SEPonder})
        s->setValue(0);
    DBEditDescrip->setFocus();
}

void TFormConfGenAv2::Borra()
{
    // A row not yet written exists only in the editor, so deleting it just drops the flag and
    // shows the table's current row again.
    if (nueva_) {
        nueva_ = false;
        MuestraFila();
        return;
    }
    // Pending changes are not written first, since the row they belong to is being removed.
    Navega(tabla_, [](plat::Tabla& t) {
        // An empty table has no row to delete.
        if (t.NumSecuencia() > 0) t.Borra();
    });
    MuestraFila();
}
