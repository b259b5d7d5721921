#include "solution/ui/FormInfoSesion.h"

#include "dataentry/Modulo.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "platform/qt/ListaDibujoQt.h"
#include "platform/qt/TextoQt.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/ControlesDialogo.h"
#include "solution/ui/ControlesSesion.h"
#include "solution/ui/FormBuscarSesion.h"
#include "solution/ui/MarcoSoluc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s)
{
    return plat::AQString(s);
}

std::string S(const QString& s)
{
    return plat::DeQString(s);
}

} // namespace

// ---- the distribution grid ----

TMiniRejillaConex::TMiniRejillaConex(bool editor, QWidget* padre) : QWidget(padre), editor_(editor)
{
    setObjectName(QStringLiteral("DGConex"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    setFont(f);
}

void TMiniRejillaConex::Muestra(int mostrada)
{
    mostrada_ = mostrada;
    tamano_ = PreparaMiniRejilla(mostrada, editor_);
    const int celda = editor_ ? 9 : 14;
    const int ancho = std::max(tamano_.Columnas, 1) * (celda + 2);
    int alto = 0;
    for (int f = 0; f < std::max(tamano_.Filas, 1); ++f)
        alto += AltoFilaMiniRejilla(mostrada_, f, editor_) + 2;
    setFixedSize(ancho, alto);
    setVisible(tamano_.Visible);
    update();
}

void TMiniRejillaConex::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    plat::PintaListaDibujo(p, DibujaMiniRejilla(mostrada_, tamano_, editor_));
}

void TMiniRejillaConex::mousePressEvent(QMouseEvent* e)
{
    const int celda = editor_ ? 9 : 14;
    const int columna = e->pos().x() / (celda + 2);
    int fila = 0;
    for (int y = 0; fila < tamano_.Filas; ++fila) {
        y += AltoFilaMiniRejilla(mostrada_, fila, editor_) + 2;
        if (e->pos().y() < y) break;
    }
    if (AlSeleccionar) AlSeleccionar(fila, columna);
}

void TMiniRejillaConex::mouseDoubleClickEvent(QMouseEvent*)
{
    if (AlDobleClic) AlDobleClic();
}

// ---- the panel ----

std::function<void(QWidget*)>& TFormInfoSesion::Traductor()
{
    static std::function<void(QWidget*)> t;
    return t;
}

std::function<bool(QWidget*)>& TFormInfoSesion::DialogoBusqueda()
{
    static std::function<bool(QWidget*)> d = [](QWidget* dueno) {
        TFormBuscarSesion f(dueno);
        if (Traductor()) Traductor()(&f);
        if (f.exec() != QDialog::Accepted) return false;
        f.CopiaDescripcion();
        return true;
    };
    return d;
}

TFormInfoSesion::TFormInfoSesion(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FormInfoSesion"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 2);
    labHoras_ = ValorSesion("labHoras", this);
    labHoras_->setWordWrap(true);
    labHoras_->setMinimumHeight(60);
    raiz->addWidget(labHoras_);
    pagina_ = new QTabWidget(this);
    pagina_->setObjectName(QStringLiteral("PageControl"));
    raiz->addWidget(pagina_, 1);

    // Tab "Sesión".
    tabSesion_ = new QWidget;
    tabSesion_->setObjectName(QStringLiteral("TabSesion"));
    pagina_->addTab(tabSesion_, plat::AQString("Sesi\xF3n"));
    auto* ls = new QVBoxLayout(tabSesion_);
    auto* datos = new QGridLayout;
    ls->addLayout(datos);
    labNomAsg_ = ValorSesion("labNomAsg", tabSesion_);
    labProf_ = ValorSesion("labProf", tabSesion_);
    labProfVar_ = ValorSesion("labProfVar", tabSesion_);
    labGrup_ = ValorSesion("labGrup", tabSesion_);
    labAula_ = ValorSesion("labAula", tabSesion_);
    labAulaVar_ = ValorSesion("labAulaVar", tabSesion_);
    labConex_ = ValorSesion("labConex", tabSesion_);
    labConexFlex_ = ValorSesion("labConexFlex", tabSesion_);
    datos->addWidget(EtiquetaDialogo("LAsig", "Asig:", tabSesion_), 0, 0);
    datos->addWidget(labNomAsg_, 0, 1);
    datos->addWidget(EtiquetaDialogo("LProf", "Prof:", tabSesion_), 1, 0);
    datos->addWidget(labProf_, 1, 1);
    datos->addWidget(labProfVar_, 1, 2);
    datos->addWidget(EtiquetaDialogo("LGrupo", "Grupo:", tabSesion_), 2, 0);
    datos->addWidget(labGrup_, 2, 1);
    datos->addWidget(EtiquetaDialogo("LAula", "Aula:", tabSesion_), 3, 0);
    datos->addWidget(labAula_, 3, 1);
    datos->addWidget(labAulaVar_, 3, 2);
    datos->addWidget(EtiquetaDialogo("LConex", "Conex:", tabSesion_), 4, 0);
    datos->addWidget(labConex_, 4, 1);
    datos->addWidget(EtiquetaDialogo("LConFlex", "Conex. flex:", tabSesion_), 5, 0);
    datos->addWidget(labConexFlex_, 5, 1);
    // The lookups stand beside the values they replace; the panel is narrow.
    datos->addWidget(EtiquetaDialogo("LReasignar", "Reasignar a:", tabSesion_), 0, 2, 1, 2);
    datos->setColumnStretch(1, 1);
    datos->setHorizontalSpacing(4);
    reasignar_ = CreaCombosEntidades(
        {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib", "wwDBLookupComboDlgAulasLib"},
        tabSesion_);
    for (int k = 0; k < 3; ++k) {
        datos->addWidget(reasignar_[static_cast<size_t>(k)], k + 1, 3);
        connect(reasignar_[static_cast<size_t>(k)], &QComboBox::editTextChanged, this,
                [] { SesionEditada = SesionSeleccionada; });
    }
    labses_ = ValorSesion("labses", tabSesion_);
    labdh_ = ValorSesion("labdh", tabSesion_);
    labses_->setWordWrap(true);
    ls->addWidget(labses_);
    ls->addWidget(labdh_);
    auto* botones = new QGridLayout;
    ls->addLayout(botones);
    bLimpiar_ = BotonSesion("BLimpiar", "&Limpiar", "Limpiar  sesiones actual y editada", tabSesion_);
    bBuscar_ = BotonSesion("BBuscaSesion", "&Buscar", "Buscar sesi\xF3n", tabSesion_);
    bDisgregar_ = BotonSesion("BDisgregar", "&Disgregar", "Disgregar sesi\xF3n  m\xFAltiple", tabSesion_);
    bCopiar_ = BotonSesion("BCopiar", "&Copiar", "Copiar sesi\xF3n", tabSesion_);
    bQuitar_ = BotonSesion("BQuitar", "&Quitar", "Quitar/Cortar sesi\xF3n actual", tabSesion_);
    bPoner_ = BotonSesion("BPoner", "&Poner", "Poner/Pegar sesi\xF3n actual", tabSesion_);
    const std::array<QPushButton*, 6> bs{bLimpiar_, bBuscar_, bDisgregar_, bCopiar_, bQuitar_, bPoner_};
    for (size_t i = 0; i < bs.size(); ++i)
        botones->addWidget(bs[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    connect(bLimpiar_, &QPushButton::clicked, this, &TFormInfoSesion::BLimpiarClick);
    connect(bBuscar_, &QPushButton::clicked, this, &TFormInfoSesion::BBuscaSesionClick);
    connect(bDisgregar_, &QPushButton::clicked, this, &TFormInfoSesion::BDisgregarClick);
    connect(bCopiar_, &QPushButton::clicked, this, &TFormInfoSesion::BCopiarClick);
    connect(bQuitar_, &QPushButton::clicked, this, &TFormInfoSesion::BQuitarClick);
    connect(bPoner_, &QPushButton::clicked, this, &TFormInfoSesion::BPonerClick);
    ls->addWidget(EtiquetaDialogo("LDistribucion", "Distribuci\xF3n de las sesiones", tabSesion_));
    auto* desliza = new QScrollArea(tabSesion_);
    desliza->setFrameShape(QFrame::NoFrame);
    rejilla_ = new TMiniRejillaConex(false, desliza);
    rejilla_->AlSeleccionar = [this](int f, int c) { DGConexSelectCell(f, c); };
    rejilla_->AlDobleClic = [this] { BCopiarClick(); };
    desliza->setWidget(rejilla_);
    ls->addWidget(desliza, 1);

    // Tab "Texto libre".
    tabTexto_ = new QWidget;
    tabTexto_->setObjectName(QStringLiteral("TabTextoLibre"));
    pagina_->addTab(tabTexto_, QStringLiteral("Texto libre"));
    auto* lt = new QGridLayout(tabTexto_);
    cajas_ = CreaCajasTexto("DBLookupComboDlgTexto", tabTexto_);
    const std::array<QLabel*, 5> numeros = CreaNumerosTexto(tabTexto_);
    for (int i = 0; i < 5; ++i) {
        TCajaTextoLibre* c = cajas_[static_cast<size_t>(i)];
        lt->addWidget(numeros[static_cast<size_t>(i)], i, 0);
        lt->addWidget(c, i, 1, 1, 2);
        // Opening a box's list starts from the selected free text again.
        c->AlAbrir = [this] {
            TextoLibreEditado = -1;
            MuestraTextoActual();
            GuardaTextos(TextosDe(cajas_), DataMod ? &DataMod->TablaTextosCelda : nullptr);
        };
        // Leaving a box keeps its text in the table and in the selected free text.
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, i, c] {
            const std::string t = S(c->currentText());
            if (DataMod) AnadeTextoCelda(DataMod->TablaTextosCelda, t);
            if (TextoLibreReal(TextoLibreSeleccionado))
                FijaLineaTexto(Escuela().TextosLibres[TextoLibreSeleccionado], i, t);
        });
    }
    lt->addWidget(EtiquetaDialogo("LPonerestos", "Poner estos textos en:", tabTexto_), 5, 0, 1, 3);
    textoEnt_ = CreaCombosEntidades(
        {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto", "wwDBLookupComboDlgAulasTexto"},
        tabTexto_);
    const std::array<QLabel*, 3> rotulos = CreaRotulosTexto(tabTexto_);
    for (size_t k = 0; k < 3; ++k) {
        lt->addWidget(rotulos[k], 6 + static_cast<int>(k), 0);
        lt->addWidget(textoEnt_[k], 6 + static_cast<int>(k), 1, 1, 2);
    }
    bCopiarTexto_ = BotonSesion("BCopiarTexto", "&Copiar", "Copiar sesi\xF3n", tabTexto_);
    bQuitarTexto_ = BotonSesion("BQuitarTexto", "&Quitar", "Quitar texto actual", tabTexto_);
    bPonerTexto_ = BotonSesion("BPonerTexto", "&Poner", "Poner/Pegar texto", tabTexto_);
    bLimpiarTexto_ = BotonSesion("BLimpiarTexto", "&Limpiar", "Limpiar textos actual y editado", tabTexto_);
    auto* bt = new QGridLayout;
    const std::array<QPushButton*, 4> bts{bCopiarTexto_, bQuitarTexto_, bPonerTexto_, bLimpiarTexto_};
    for (size_t i = 0; i < bts.size(); ++i)
        bt->addWidget(bts[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    lt->addLayout(bt, 9, 0, 1, 3);
    lt->setRowStretch(10, 1);
    connect(bCopiarTexto_, &QPushButton::clicked, this, &TFormInfoSesion::BCopiarTextoClick);
    connect(bQuitarTexto_, &QPushButton::clicked, this, &TFormInfoSesion::BQuitarTextoClick);
    connect(bPonerTexto_, &QPushButton::clicked, this, &TFormInfoSesion::BPonerTextoClick);
    connect(bLimpiarTexto_, &QPushButton::clicked, this, &TFormInfoSesion::BLimpiarTextoClick);
    // The panel is as narrow as the main window's side panel: the lookups
    // take the width of a few characters, not of their longest row.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(pagina_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            MuestraSesionActual();
        else
            MuestraTextoActual();
    });

    raiz->addWidget(EtiquetaDialogo("LTitSesEditada", "Sesi\xF3n almacenada", this));
    auto* editada = new QHBoxLayout;
    raiz->addLayout(editada);
    auto* lse = ValorSesion("LSesEditada", this);
    lse->setText(QStringLiteral("Asig  Prof Grupo Aula Conex D\u00EDa Hora"));
    lse->setWordWrap(true);
    editada->addWidget(lse, 1);
    bEditar_ = BotonSesion("BEditar", "&Editar", "Copiar a sesi\xF3n editada", this);
    editada->addWidget(bEditar_);
    connect(bEditar_, &QPushButton::clicked, this, &TFormInfoSesion::BEditarClick);
}

TFormInfoSesion::~TFormInfoSesion()
{
    // The boxes lose the focus while the panel goes: their handlers must not run then.
    for (TComboBusqueda* c : cajas_)
        c->lineEdit()->disconnect(this);
}

void TFormInfoSesion::TraduceListas()
{
    TraduceListasSesion(reasignar_, textoEnt_, cajas_);
}

bool TFormInfoSesion::PaginaHorario() const
{
    if (!Marco || !Marco->PageControl) return true;
    const int i = Marco->PageControl->currentIndex();
    return i >= 0 && i < NumVistas;
}

std::array<std::string, 3> TFormInfoSesion::TextosPropios() const
{
    return {S(labProf_->text()), S(labGrup_->text()), S(labAula_->text())};
}

void TFormInfoSesion::MuestraInfo()
{
    AbreListasSesion(false,
                     {reasignar_[0], reasignar_[1], reasignar_[2], textoEnt_[0], textoEnt_[1], textoEnt_[2]});
    SesionMostrada = SesionReal(SesionSeleccionada)                            ? SesionSeleccionada
                     : SesionReal(SesionEditada) && TextoLibreSeleccionado < 0 ? SesionEditada
                                                                               : -1;
    const QSignalBlocker bloqueo(pagina_);
    if (SesionMostrada >= 0 || (TextoLibreSeleccionado < 0 && TextoLibreEditado < 0)) {
        TextosEditados.Asig.clear();
        TextosEditados.Grupo.clear();
        TextosEditados.Prof.clear();
        TextosEditados.Aula.clear();
        TextosEditados.Sesiones.clear();
        TextosEditados.Tipo.clear();
        TextosEditados.DiaHora.clear();
        TextosEditados.Posicion = -1; // no cell
        pagina_->setCurrentWidget(tabSesion_);
        MuestraSesionActual();
    } else {
        pagina_->setCurrentWidget(tabTexto_);
        MuestraTextoActual();
    }
    if (!SesionReal(SesionSeleccionada)) {
        rejilla_->hide();
        return;
    }
    rejilla_->Muestra(SesionSeleccionada);
}

void TFormInfoSesion::MuestraSesionActual()
{
    MuestraSesionEditada(SesionReal(SesionEditada) ? SesionEditada : -1);
    for (QLabel* l : {labNomAsg_, labProf_, labGrup_, labAula_, labConex_, labConexFlex_, labses_, labdh_,
                      labProfVar_, labAulaVar_})
        l->clear();
    for (TComboBusqueda* c : reasignar_) {
        const QSignalBlocker b(c);
        c->setEditText(QString());
    }
    const int s = SesionSeleccionada;
    if (SesionReal(s)) {
        const TextosSesionPanel t = TextosDeSesion(s);
        labNomAsg_->setText(Q(t.NomAsg));
        labProf_->setText(Q(t.Prof));
        labGrup_->setText(Q(t.Grupo));
        labAula_->setText(Q(t.Aula));
        labConex_->setText(Q(t.Conex));
        labConexFlex_->setText(Q(t.ConexFlex));
        labdh_->setText(Q(t.DiaHora));
        labses_->setText(Q(t.Ses));
        labProfVar_->setText(Q(t.ProfVar));
        labAulaVar_->setText(Q(t.AulaVar));
        for (size_t k = 0; k < 3; ++k) {
            const QSignalBlocker b(reasignar_[k]);
            reasignar_[k]->setEditText(Q(t.Reasignados[k]));
        }
    }
    const BotonesSesion b = BotonesDeSesion(s, SesionEditada, PaginaHorario());
    bLimpiar_->setEnabled(b.Limpiar);
    bDisgregar_->setEnabled(b.Disgregar);
    bCopiar_->setEnabled(b.Copiar);
    bQuitar_->setEnabled(b.Quitar);
    bPoner_->setEnabled(b.Poner);
    bEditar_->setEnabled(b.Editar);
    tabTexto_->setEnabled(b.TabTexto);
    // A placed ring is never reassigned where it stands.
    for (TComboBusqueda* c : reasignar_)
        c->setEnabled(ReasignacionPosible(s) || (SesionReal(s) && b.Poner));
}

void TFormInfoSesion::MuestraTextoActual()
{
    MuestraTextoLibreEditado(TextoLibreReal(TextoLibreEditado) ? TextoLibreEditado : -1);
    for (TComboBusqueda* c : cajas_)
        c->setEditText(QString());
    for (TComboBusqueda* c : textoEnt_)
        c->setEditText(QString());
    for (QPushButton* b : {bLimpiarTexto_, bCopiarTexto_, bPonerTexto_, bQuitarTexto_})
        b->setEnabled(false);
    ProponEntidad(textoEnt_, Entidades, EntidadActual);
    if (!TextoLibreReal(TextoLibreSeleccionado) && !TextoLibreReal(TextoLibreEditado))
        TextoLibreSeleccionado = NuevoTextoLibre();
    if (TextoLibreSeleccionado < 0 && TextoLibreEditado < 0) {
        AvisaLimiteTextos();
        return;
    }
    if (TextoLibreReal(TextoLibreSeleccionado)) {
        MuestraTextoLibre(cajas_, textoEnt_, Escuela().TextosLibres[TextoLibreSeleccionado]);
        ProponEntidad(textoEnt_, Entidades, EntidadActual);
    }
    const BotonesTexto b = BotonesDeTexto(TextoLibreSeleccionado, TextoLibreEditado);
    bLimpiarTexto_->setEnabled(b.Limpiar);
    bCopiarTexto_->setEnabled(b.Copiar);
    bPonerTexto_->setEnabled(b.Poner);
    bQuitarTexto_->setEnabled(b.Quitar);
    if (b.Editar) bEditar_->setEnabled(true);
    update();
}

void TFormInfoSesion::Refresca()
{
    MuestraInfo();
    // The summary repaints the window it describes only; the change shows
    // in every window that holds the timetable.
    TMarcoSoluc::RepintaVentanas();
    if (Marco) Marco->ActualizaResumen();
}

// ---- session commands ----

void TFormInfoSesion::BLimpiarClick()
{
    SesionPorPoner = SesionMostrada = SesionEditada = SesionSeleccionada = -1;
    for (std::string* t : {&TextosEditados.Asig, &TextosEditados.Prof, &TextosEditados.Grupo,
                           &TextosEditados.Aula, &TextosEditados.PatronProf, &TextosEditados.PatronAula})
        t->clear();
    MuestraSesionActual();
    rejilla_->hide();
}

void TFormInfoSesion::BBuscaSesionClick()
{
    if (!DialogoBusqueda() || !DialogoBusqueda()(this)) return;
    AplicaReasignacion(SesionMostrada, TextosDe(reasignar_), TextosPropios());
    const int antes = SesionMostrada;
    SesionMostrada = BuscaSesionDescrita(SesionMostrada, ResultadoBusqueda);
    if (SesionMostrada == antes && TextosEditados.Asig.empty() && TextosEditados.Grupo.empty() &&
        TextosEditados.Prof.empty() && TextosEditados.Aula.empty())
        return;
    SesionSeleccionada = SesionEditada = SesionMostrada;
    MuestraInfo();
}

void TFormInfoSesion::BDisgregarClick()
{
    SesionMostrada = SesionSeleccionada;
    if (!Disgrega(SesionMostrada)) return;
    Refresca();
}

void TFormInfoSesion::BCopiarClick()
{
    SesionEditada = SesionMostrada = SesionSeleccionada;
    AplicaReasignacion(SesionMostrada, TextosDe(reasignar_), TextosPropios());
    MuestraInfo();
}

void TFormInfoSesion::QuitaEnCelda(bool texto)
{
    int dia, hueco, entidad;
    if (!Marco || !Marco->CeldaActual(dia, hueco, entidad)) return;
    const TEntidad* arr = Marco->Entidades();
    SesionEditada = SesionDeCelda(arr, entidad, dia, hueco);
    TextoLibreEditado = BuscaTextoLibre(dia, hueco, arr, entidad);
    if (texto) {
        if (TextoLibreEditado >= 0) QuitaSesionCelda(arr, entidad, dia, hueco);
    } else if (SesionReal(SesionSeleccionada)) {
        SesionEditada = SesionSeleccionada;
        QuitaSesion(SesionSeleccionada);
    } else if (SesionEditada >= 0) {
        QuitaSesionCelda(arr, entidad, dia, hueco);
    }
    if (SesionReal(SesionEditada))
        MuestraSesionEditada(SesionEditada);
    else if (TextoLibreReal(TextoLibreEditado))
        MuestraTextoLibreEditado(TextoLibreEditado);
    Refresca();
}

void TFormInfoSesion::BQuitarClick()
{
    QuitaEnCelda(false);
}

void TFormInfoSesion::BPonerClick()
{
    if (!SesionReal(SesionSeleccionada) && SesionReal(SesionEditada)) {
        SesionSeleccionada = SesionEditada;
        MuestraInfo();
    }
    if (!SesionReal(SesionSeleccionada)) return;
    SesionMostrada = SesionEditada;
    QPointer<TMarcoSoluc> marco = Marco;
    PonSesionReasignada(SesionSeleccionada, TextosDe(reasignar_), TextosPropios(), [marco] {
        if (marco) marco->MPonerClick();
    });
    Refresca();
}

void TFormInfoSesion::BEditarClick()
{
    SesionSeleccionada = SesionEditada;
    TextoLibreSeleccionado = TextoLibreEditado;
    MuestraInfo();
}

void TFormInfoSesion::DGConexSelectCell(int fila, int columna)
{
    const int s = SesionDeMiniRejilla(SesionMostrada, fila, columna);
    if (!SesionConLinea(SesionMostrada)) return;
    if (s >= 0) SesionSeleccionada = s;
    if (SesionReal(SesionSeleccionada)) SesionEditada = SesionSeleccionada;
    MuestraInfo();
}

// ---- free-text commands ----

void TFormInfoSesion::BCopiarTextoClick()
{
    GuardaTextos(TextosDe(cajas_), DataMod ? &DataMod->TablaTextosCelda : nullptr);
    TextoLibreEditado = TextoLibreSeleccionado;
    MuestraInfo();
}

void TFormInfoSesion::BQuitarTextoClick()
{
    QuitaEnCelda(true);
}

void TFormInfoSesion::BPonerTextoClick()
{
    GuardaTextos(TextosDe(cajas_), DataMod ? &DataMod->TablaTextosCelda : nullptr);
    if (TextoLibreSeleccionado == -1 && TextoLibreReal(TextoLibreEditado)) {
        TextoLibreSeleccionado = TextoLibreEditado;
        MuestraInfo();
    }
    const int celda = CeldaDeSemana(DiaActual, HuecoActual);
    if (!TextoLibreReal(TextoLibreSeleccionado) ||
        Escuela().TextosLibres[TextoLibreSeleccionado].Posicion != celda) {
        TextoLibreSeleccionado = NuevoTextoLibre();
        if (TextoLibreSeleccionado < 0) {
            AvisaLimiteTextos();
            return;
        }
    }
    TextoLibreEditado = TextoLibreSeleccionado;
    if (PonTextoLibre(TextoLibreSeleccionado, DiaActual, HuecoActual, TextosDe(cajas_),
                      TextosDe(textoEnt_)) != 0)
        return;
    MuestraTextoActual();
    TMarcoSoluc::RepintaVentanas();
    if (Marco) Marco->ActualizaResumen();
}

void TFormInfoSesion::BLimpiarTextoClick()
{
    for (TComboBusqueda* c : cajas_)
        c->setEditText(QString());
    TextoLibreEditado = TextoLibreSeleccionado = -1;
    MuestraTextoActual();
}
