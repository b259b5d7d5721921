#include "organiser/ui/EdiTipos.h"

#include "organiser/Avisos.h"
#include "organiser/Tipos.h"
#include "organiser/ui/Fondo.h"
#include "organiser/ui/TiposForm.h"
#include "organiser/ui/VistaAgrupada.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/TextoQt.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>

namespace {

const QColor kFilas(255, 255, 128);
const QColor kAlternas(255, 255, 193);
const QString kTodos = QStringLiteral("Todos");

// The subject columns of the placed types are there to read: painted silver.
class DelegadoGris : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->backgroundBrush = QColor(192, 192, 192);
    }
};

// A division cell: one letter or digit, or nothing.
QChar SoloEtiqueta(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber() ? c : QChar();
}

// The rows of `t` in table order: the first of each distinct value of `campo`.
QStringList Distintos(plat::Tabla& t, const char* campo)
{
    QStringList v;
    for (int f = 0; f < t.FilasVisibles(); ++f) {
        const QString s = plat::AQString(t.TextoEnFila(f, t(campo).Indice()));
        if (!v.contains(s)) v << s;
    }
    return v;
}

int AltoMarco(const QWidget& w)
{
    return w.frameGeometry().height() - w.height();
}

} // namespace

// ---- the frame -----------------------------------------------------------------

TEdicionCopia::TEdicionCopia(TTiposForm& w, const char* nombre, const char* tabla, const QString& etiqueta)
    : QDialog(&w), w_(w), tabla_(std::make_unique<plat::Tabla>(w.Paso().BaseDatos, tabla))
{
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(QString::fromUtf8("Edici\u00f3n de tipos en grupos"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(33);
    FondoDeColor(*panel, QColor(192, 220, 192));
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(6, 2, 6, 2);
    EtiquetaCombo = EtiquetaAzul(panel, "Label1", etiqueta);
    combo_ = new QComboBox(panel);
    BCerrar = new QPushButton(QString::fromUtf8("&Cerrar edici\u00f3n"), panel);
    BCerrar->setObjectName(QStringLiteral("BCerrar"));
    fila->addWidget(EtiquetaCombo);
    fila->addWidget(combo_);
    fila->addWidget(BCerrar);
    fila->addStretch(1);
    capa->addWidget(panel);
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

TEdicionCopia::~TEdicionCopia()
{
    if (wwDBGridTipGrup) wwDBGridTipGrup->FijaModelo(nullptr);
    modelo_.reset();
    // done() has posted or dropped the row before the dialog could close;
    // one left by any other end is said, not lost in silence.
    plat::CierraTablaDiciendo(*tabla_, organizador::kAtencion);
}

void TEdicionCopia::CreaRejilla(std::vector<plat::ColumnaRejilla> columnas)
{
    modelo_ = std::make_unique<plat::ModeloTabla>(*tabla_, std::move(columnas));
    wwDBGridTipGrup = new plat::RejillaTabla(this);
    wwDBGridTipGrup->setObjectName(QStringLiteral("wwDBGridTipGrup"));
    QPalette p = wwDBGridTipGrup->palette();
    p.setColor(QPalette::Base, kFilas);
    p.setColor(QPalette::AlternateBase, kAlternas);
    wwDBGridTipGrup->setPalette(p);
    wwDBGridTipGrup->setAlternatingRowColors(true);
    wwDBGridTipGrup->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(181, 211, 221); border: 1px solid gray; }"));
    wwDBGridTipGrup->FijaModelo(modelo_.get());
    wwDBGridTipGrup->FijaEnterSiguiente(true);
    wwDBGridTipGrup->FijaBorrarConTecla(true);
    layout()->addWidget(wwDBGridTipGrup);
}

void TEdicionCopia::Prepara(QComboBox* cb, const char* campo, const std::string& actual)
{
    campoFiltro_ = campo;
    tabla_->Abre();
    const QStringList valores = Distintos(*tabla_, campo);
    cb->addItem(kTodos);
    cb->addItems(valores);
    // A value the copy no longer holds shows the first one there is.
    QString elegido = plat::AQString(actual);
    if (!valores.contains(elegido)) elegido = valores.isEmpty() ? kTodos : valores.front();
    cb->setCurrentText(elegido);
    Elige(elegido);
    connect(cb, &QComboBox::textActivated, this,
            [this](const QString& t) { plat::EjecutaOrden([&] { Elige(t); }, organizador::kAtencion); });
}

void TEdicionCopia::Elige(const QString& texto)
{
    wwDBGridTipGrup->TerminaEdicion();
    if (tabla_->Estado() != plat::EstadoTabla::Navegando) tabla_->Publica();
    if (texto == kTodos) {
        tabla_->FijaFiltrada(false);
    } else {
        tabla_->FijaFiltro(plat::Filtro(campoFiltro_, plat::DeQString(texto)));
        tabla_->FijaFiltrada(true);
    }
    tabla_->Primero();
    modelo_->Recarga();
}

void TEdicionCopia::done(int r)
{
    // An edit in progress is kept, as leaving the row would keep it.
    // A row a rule refused (it has said why) is gone: the dialog closes.
    const auto guarda = [this] {
        if (wwDBGridTipGrup) wwDBGridTipGrup->TerminaEdicion();
        if (tabla_->Activa() && tabla_->Estado() != plat::EstadoTabla::Navegando) {
            if (tabla_->Modificado())
                tabla_->Publica();
            else
                tabla_->Cancela();
        }
    };
    if (!plat::EjecutaOrden([&] { plat::SinAborto(guarda); }, organizador::kAtencion))
        return; // the dialog stays so the row can be mended
    QDialog::done(r);
}

void TEdicionCopia::showEvent(QShowEvent* e)
{
    setGeometry(Colocacion());
    QDialog::showEvent(e);
}

// ---- types ---------------------------------------------------------------------

TEdiTiposForm2::TEdiTiposForm2(TTiposForm& w)
    : TEdicionCopia(w, "EdiTiposForm2", "tipos2", QStringLiteral("Mostrar Tipo:")),
      asigcur_(std::make_unique<plat::Tabla>(w.Paso().BaseDatos, "asigcur"))
{
    CBBloques = combo_;
    CBBloques->setObjectName(QStringLiteral("CBBloques"));
    CBBloques->setFixedWidth(483);
    QPalette p = CBBloques->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 164));
    CBBloques->setPalette(p);

    std::vector<plat::ColumnaRejilla> columnas = {
        {"NALUM", 5, "Alum."}, {"OPCION", 2, "Op"}, {"REPITE", 3, "Rep"}};
    for (int i = 1; i <= 20; ++i)
        columnas.push_back({"ASIG" + std::to_string(i), 6, std::to_string(i)});
    CreaRejilla(std::move(columnas));
    wwDBGridTipGrup->FijaTituloComun("ASIG1", "ASIG20", QStringLiteral("ASIGNATURAS"));
    wwDBGridTipGrup->setItemDelegateForColumn(
        2, new plat::DelegadoCasilla(QStringLiteral("T"), QStringLiteral("F"), wwDBGridTipGrup));

    // The subject lookup offers the working course's subjects only.
    organizador::PasoTipos& paso = w.Paso();
    asigcur_->FijaFiltro(plat::Filtro("TNC", paso.Tnc));
    asigcur_->FijaFiltrada(true);
    asigcur_->Abre();
    // Each subject cell is chosen through the lookup dialog, the subject's
    // name beside its code.
    std::map<QString, QString> nombres;
    {
        plat::Tabla t(paso.BaseDatos, "NomAsg");
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente())
            nombres.emplace(plat::AQString(t("ABREV").ComoTexto()), plat::AQString(t("NOMBRE").ComoTexto()));
    }
    auto* busqueda = new plat::DelegadoBusquedaDialogo(
        *asigcur_, "ASIG", QStringLiteral("wwDBLookupComboDlg1"), QStringLiteral("Asignaturas del curso"),
        [nombres = std::move(nombres)](const QString& v) {
            auto it = nombres.find(v);
            return it == nombres.end() ? QString() : it->second;
        },
        wwDBGridTipGrup);
    for (int i = 1; i <= 20; ++i)
        wwDBGridTipGrup->setItemDelegateForColumn(2 + i, busqueda);

    // The block of the row chosen in the types view (else the first row).
    std::string bloque;
    {
        plat::Tabla t(paso.BaseDatos, "tipos2");
        t.FijaIndice("N");
        t.Abre();
        const auto sel = w.SeleccionTipos();
        if ((sel && t.BuscaClave({sel->N})) || (t.Primero(), !t.Eof())) bloque = t("ASIGS").ComoTexto();
    }
    tabla_->AlNuevoRegistro = [this, &paso](plat::Tabla& t) {
        t("TNC").FijaTexto(paso.Tnc);
        t("ASIGS").FijaTexto(bloque_);
        t("N").FijaEntero(++paso.UltimoNTipos);
    };
    Prepara(CBBloques, "ASIGS", bloque);
    auto* insertar = new QShortcut(QKeySequence(Qt::Key_Insert), wwDBGridTipGrup);
    insertar->setContext(Qt::WidgetShortcut);
    connect(insertar, &QShortcut::activated, this, &TEdiTiposForm2::AnadeFila);
}

TEdiTiposForm2::~TEdiTiposForm2()
{
    tabla_->AlNuevoRegistro = nullptr;
    // The lookup's table is only read; closed as every table a window leaves.
    plat::CierraTablaDiciendo(*asigcur_, organizador::kAtencion);
}

void TEdiTiposForm2::Elige(const QString& texto)
{
    TEdicionCopia::Elige(texto);
    // With "Todos" the first row of the table gives the block.
    bloque_ = tabla_->Eof() ? std::string() : (*tabla_)("ASIGS").ComoTexto();
}

void TEdiTiposForm2::AnadeFila()
{
    plat::EjecutaOrden(
        [this] {
            wwDBGridTipGrup->TerminaEdicion();
            tabla_->Anade();
            wwDBGridTipGrup->setCurrentIndex(modelo_->index(modelo_->FilaActual(), 0));
        },
        organizador::kAtencion);
}

QRect TEdiTiposForm2::Colocacion() const
{
    const QRect pantalla = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    const int arriba = w_.frameGeometry().top() + AltoMarco(w_) + w_.AltoVistaTipos();
    const int alto = w_.AltoBarra() + w_.AltoVistaGrupos();
    return {20, arriba, pantalla.width() - 50, std::max(alto, 150)};
}

// ---- placed types --------------------------------------------------------------

TEdiTipGrupForm2::TEdiTipGrupForm2(TTiposForm& w)
    : TEdicionCopia(w, "EdiTipGrupForm2", "tipgrup2", QStringLiteral("Mostrar grupo:"))
{
    CBGrupos = combo_;
    CBGrupos->setObjectName(QStringLiteral("CBGrupos"));
    CBGrupos->setFixedWidth(65);

    std::vector<plat::ColumnaRejilla> columnas = {{"NALUM", 5, "Alum.", true, true},
                                                  {"GRUPO", 4, "Gru", true, true},
                                                  {"OPCION", 2, "Op", true, true},
                                                  {"REPITE", 3, "Rep", true, true}};
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        columnas.push_back({"ASIG" + n, 5, "As" + n, true, true});
        columnas.push_back({"DIV" + n, 2, "d"});
        columnas.push_back({"CON" + n, 2, "c"});
    }
    CreaRejilla(std::move(columnas));
    // Students, group, option and repeater stay in sight beside every subject.
    wwDBGridTipGrup->FijaColumnasFijas(4);
    wwDBGridTipGrup->FijaTituloComun("ASIG1", "CON20",
                                     QString::fromUtf8("ASIGNATURA - DIVISI\u00d3N - CONEXI\u00d3N"));
    auto* gris = new DelegadoGris(wwDBGridTipGrup);
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        wwDBGridTipGrup->setItemDelegateForColumn(modelo_->ColumnaDeCampo("ASIG" + n), gris);
        auto* div = new plat::DelegadoUnCaracter(wwDBGridTipGrup);
        div->FijaFiltroTeclas(SoloEtiqueta);
        wwDBGridTipGrup->setItemDelegateForColumn(modelo_->ColumnaDeCampo("DIV" + n), div);
    }
    // What reaches the table past the keys (a paste) is checked as well: a
    // division reads back only as one letter or digit.
    tabla_->AntesDePublicar = [](plat::Tabla& t) {
        for (int i = 1; i <= 20; ++i) {
            const std::string d = t("DIV" + std::to_string(i)).ComoTexto();
            if (!d.empty() && !organizador::EtiquetaValida(d))
                throw plat::ErrorTabla("La divisi\xF3n debe ser una letra o una cifra");
        }
    };
    // A deleted placement gives its students back to the types: they stay
    // in the course's organisation.
    organizador::PasoTipos& paso = w.Paso();
    tabla_->AntesDeBorrar = [&paso](plat::Tabla& t) {
        const int n = t("NALUM").ComoEntero();
        if (n > 0) paso.DevuelveATipos(t, n);
    };

    // The group chosen in the groups view, as the view names it: the row the
    // view remembers for it may be gone from the copy. Else the first row's.
    std::string grupo;
    if (const std::optional<std::string> elegido = w.GrupoSeleccionado()) {
        grupo = *elegido;
    } else {
        plat::Tabla t(paso.BaseDatos, "tipgrup2");
        t.FijaIndice("N");
        t.Abre();
        t.Primero();
        if (!t.Eof()) grupo = t("GRUPO").ComoTexto();
    }
    Prepara(CBGrupos, "GRUPO", grupo);
}

TEdiTipGrupForm2::~TEdiTipGrupForm2()
{
    tabla_->AntesDeBorrar = nullptr;
    tabla_->AntesDePublicar = nullptr;
}

QRect TEdiTipGrupForm2::Colocacion() const
{
    const QRect pantalla = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    const int alto = AltoMarco(w_) + w_.AltoVistaTipos() + w_.AltoBarra();
    return {20, w_.frameGeometry().top(), pantalla.width() - 50, std::max(alto, 150)};
}

// The step-5 window's edit commands, unless a test installs its own.
EdicionTiposFn& EdicionTipos()
{
    static EdicionTiposFn f = [](TTiposForm& w) {
        TEdiTiposForm2 d(w);
        d.exec();
    };
    return f;
}
EdicionTiposFn& EdicionTipGrup()
{
    static EdicionTiposFn f = [](TTiposForm& w) {
        TEdiTipGrupForm2 d(w);
        d.exec();
    };
    return f;
}
