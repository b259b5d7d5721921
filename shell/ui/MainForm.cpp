#include "shell/ui/MainForm.h"

#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Generacion.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "model/ServiciosSolucion.h"
#include "platform/Ambito.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/EjecutaOrden.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/Configuracion.h"
#include "shell/DatosNuevos.h"
#include "shell/FormatosAntiguos.h"
#include "shell/Intercambio.h"
#include "shell/Respaldo.h"
#include "shell/ui/AcercaDe.h"
#include "shell/ui/AsistenteEntrarDatos.h"
#include "shell/ui/AsistenteFundir.h"
#include "shell/ui/AsistenteGenerar.h"
#include "shell/ui/AsistentesIntercambio.h"
#include "shell/ui/ComandosArchivo.h"
#include "shell/ui/ComandosSolucion.h"
#include "shell/ui/EditorIdioma.h"
#include "shell/ui/FormEstados.h"
#include "shell/ui/FormRespaldo.h"
#include "shell/ui/Generacion.h"
#include "shell/ui/Impresion.h"
#include "shell/ui/ServiciosVentana.h"
#include "shell/ui/Traduccion.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/Seleccion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <string_view>

using namespace solucion;
using namespace entrada;
using namespace entorno;
using namespace modelo;

namespace {

// The generation commands that work on a timetable.
const ItemMenu ItemsConHorario[] = {ItemMenu::MMover,
                                    ItemMenu::MPonerNoColocadas,
                                    ItemMenu::MPonerEditada,
                                    ItemMenu::MMoverNoCondic,
                                    ItemMenu::MMoverMarcadas,
                                    ItemMenu::MMoverEditada,
                                    ItemMenu::MReorganizarSistema,
                                    ItemMenu::MPonerActual};

} // namespace

InterfazMarcoDatos& PuertaDatos()
{
    static InterfazMarcoDatos sinMarco;
    TMainForm* w = VentanasTarvel().Principal();
    return w ? w->PuertaDatos() : sinMarco;
}

InterfazMarcoSoluc& PuertaSoluc()
{
    TMainForm* w = VentanasTarvel().Principal();
    return PuertaSoluc(w ? w->VentanaSoluc() : nullptr);
}

QWidget* VentanaDeLaPrincipal(QWidget* (TMainForm::*ventana)() const)
{
    TMainForm* w = VentanasTarvel().Principal();
    return w ? (w->*ventana)() : nullptr;
}

QPointer<QWidget>& TMainForm::PanelLateral(PanelAcoplado panel)
{
    switch (panel) {
    case PanelAcoplado::Pref:
        return FormPref;
    case PanelAcoplado::ColorNomAsg:
        return FormColorNomAsg;
    case PanelAcoplado::DistriConex:
        return FormDistriConex;
    case PanelAcoplado::InfoSesion:
        break;
    }
    return FormInfoSesion;
}

QWidget* TMainForm::PanelDeInformacion() const
{
    return PanelInfo;
}

QWidget* TMainForm::VentanaSolucDeSlot(int slot) const
{
    return slot >= 0 && slot < 10 ? ListaMarcoSoluc[slot].data() : nullptr;
}

bool TMainForm::SlotSolucAbierto(int slot) const
{
    return slot >= 0 && slot < 10 && SlotAbierto[slot] != 0;
}

void TMainForm::SolucCerrada(int slot)
{
    if (slot >= 0 && slot < 10) SlotAbierto[slot] = 0;
}

ComandosArchivo& TMainForm::Archivo() const
{
    return *archivo_;
}

InterfazMarcoDatos& TMainForm::PuertaDatos() const
{
    static InterfazMarcoDatos sinMarco;
    auto* p = dynamic_cast<InterfazMarcoDatos*>(MarcoDatos.data());
    return p ? *p : sinMarco;
}

InterfazMarcoSoluc& TMainForm::PuertaSoluc() const
{
    return PuertaSoluc(MarcoSoluc);
}

InterfazMarcoSoluc& TMainForm::PuertaSoluc(QWidget* marco)
{
    return ::PuertaSoluc(marco);
}

InterfazMarcoSoluc& PuertaSoluc(QWidget* marco)
{
    static InterfazMarcoSoluc sinMarco;
    auto* p = dynamic_cast<InterfazMarcoSoluc*>(marco);
    return p ? *p : sinMarco;
}

// ---------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Velmora"));
    LadoPrincipal& lado = *this;
    archivo_ = std::make_unique<ComandosArchivo>(lado);
    impresion_ = std::make_unique<ComandosImpresion>(lado);
    generacion_ = std::make_unique<ComandosGeneracion>(lado);
    CreaMenus();
    CreaPaneles();
    FormCreate();

    MarcoDatos = nullptr;
    for (int i = 0; i < 10; ++i) {
        ListaMarcoSoluc[i] = nullptr;
        SlotAbierto[i] = 0;
    }
    MarcoSoluc = nullptr;
    FormPref = nullptr;
    FormColorNomAsg = nullptr;
    FormDistriConex = nullptr;
    FormInfoSesion = nullptr;
    if (!CreaModelo()) return;
    modeloCreado_ = true;
    Escuela().SolucionModificada = 0;
    Escuela().DatosModificados = 0;
    Escuela().EventosActivos = 1;
    Escuela().RecalcularClaves = 1;
    SeleccionEdicion().SesionSeleccionada = -1;
}

TMainForm::~TMainForm()
{
    // The focus moves while the window goes: nothing of it may answer then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    FormDestroy();
}

void TMainForm::CreaMenus()
{
    LadoPrincipal& lado = *this;
    menus_ = std::make_unique<MenusPrincipal>(*this, lado, static_cast<ControlesMenus&>(*this));
    menus_->CreaMenus();
    menus_->CreaBarra();
    // The general parameters need their dialog; the data menu re-checks it.
    Item(ItemMenu::MParametrosGenerales).setEnabled(static_cast<bool>(Fabricas().ParametrosGenerales));
    for (ItemMenu i : {ItemMenu::MConfigurarplantillas0, ItemMenu::MConfigurarPlantillas})
        Item(i).setEnabled(static_cast<bool>(Fabricas().ConfigurarPlantillas));
}

QAction& TMainForm::Item(ItemMenu item) const
{
    return menus_->Item(item);
}

QToolButton& TMainForm::Boton(BotonBarra boton) const
{
    return menus_->Boton(boton);
}

void TMainForm::ActivaComando(ComandoDatos comando, ControlComando controles, bool activo)
{
    menus_->ActivaComando(comando, controles, activo);
}

void TMainForm::MuestraFuentes(bool visibles)
{
    if (OvcFontComboBox) OvcFontComboBox->setVisible(visibles);
    if (OvcComboSizeFontBox) OvcComboSizeFontBox->setVisible(visibles);
}

void TMainForm::MuestraMenu(QMenuBar* menu)
{
    menus_->MuestraMenu(menu);
}

void TMainForm::CreaPaneles()
{
    PanelCentral = new QWidget(this);
    PanelCentral->setObjectName(QStringLiteral("Panel1"));
    auto* l = new QVBoxLayout(PanelCentral);
    l->setContentsMargins(0, 0, 0, 0);
    SplitVert = new QSplitter(Qt::Horizontal, PanelCentral);
    SplitVert->setObjectName(QStringLiteral("SplitVert"));
    SplitHor = new QSplitter(Qt::Vertical, SplitVert);
    SplitHor->setObjectName(QStringLiteral("SplitHor"));
    PanelDat = new QWidget(SplitHor);
    PanelDat->setObjectName(QStringLiteral("PanelDat"));
    PanelSol = new QWidget(SplitHor);
    PanelSol->setObjectName(QStringLiteral("PanelSol"));
    PanelInfo = new QWidget(SplitVert);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->installEventFilter(this);
    for (QWidget* p : {PanelDat, PanelSol, PanelInfo}) {
        auto* lp = new QVBoxLayout(p);
        lp->setContentsMargins(0, 0, 0, 0);
    }
    SplitHor->addWidget(PanelDat);
    SplitHor->addWidget(PanelSol);
    SplitHor->setStretchFactor(0, 1);
    SplitHor->setStretchFactor(1, 0);
    SplitHor->setChildrenCollapsible(true);
    SplitVert->addWidget(SplitHor);
    SplitVert->addWidget(PanelInfo);
    SplitVert->setStretchFactor(0, 1);
    SplitVert->setStretchFactor(1, 0);
    l->addWidget(SplitVert);
    setCentralWidget(PanelCentral);
    connect(SplitHor, &QSplitter::splitterMoved, this, [this] {
        AltoPanelSol = PanelSol->height();
        if (Escuela().HayErrores == 0) AltoPanelSolRecordado = AltoPanelSol;
    });
    connect(SplitVert, &QSplitter::splitterMoved, this, [this] { AnchoPanelInfo = PanelInfo->width(); });
    // Moving into the docked solution window checks the data just edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // The checks run here write the tables: a command of their own.
        plat::EjecutaOrden([&] { CambiaFoco(antes, ahora); }, IdiomaActual().TituloAtencion);
    });

    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    const int anchos[3] = {250, 100, 50};
    for (int i = 0; i < 3; ++i) {
        PanelEstado[i] = new QLabel(StatusLine);
        PanelEstado[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        PanelEstado[i]->setMinimumWidth(anchos[i]);
        StatusLine->addWidget(PanelEstado[i], i == 0 ? 1 : 0);
    }
    PanelEstado[2]->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    OvcMeter1 = new QProgressBar(PanelEstado[1]);
    OvcMeter1->setObjectName(QStringLiteral("OvcMeter1"));
    OvcMeter1->setTextVisible(false);
    OvcMeter1->setGeometry(0, 2, anchos[1], 14);
    OvcMeter1->setValue(0);
    setStatusBar(StatusLine);
}

void TMainForm::CambiaFoco(QWidget* antes, QWidget* ahora)
{
    const auto dentro = [this](QWidget* x) { return x && (x == PanelSol || PanelSol->isAncestorOf(x)); };
    // Entering the docked solution window from elsewhere in the program's
    // windows checks the data. The focus coming back from a dialog or a
    // message box (or from another program) enters nothing: a command
    // refused with "nothing has changed" would otherwise rewrite the check's
    // list as its box closes.
    const auto propia = [this](QWidget* x) {
        if (!x) return false;
        QWidget* v = x->window();
        if (v == this) return true;
        for (int i = 1; i < 10; ++i)
            if (ListaMarcoSoluc[i] && v == ListaMarcoSoluc[i]) return true;
        return false;
    };
    if (dentro(ahora) && !dentro(antes) && propia(antes)) PuertaDatos().CompruebaDatos();
    // The data frame is active while the focus is in it; the frame's own
    // dialogs and message boxes (other windows) neither activate nor
    // deactivate it, and neither do its side panels in the information
    // panel: a click there acts on the frame's current record, which a
    // page check would move to the first row.
    const auto enMarco = [this](QWidget* x) {
        return x && MarcoDatos && (x == MarcoDatos || MarcoDatos->isAncestorOf(x));
    };
    const auto lateral = [this](QWidget* x) { return x && PanelInfo->isAncestorOf(x); };
    if (enMarco(ahora) && !enMarco(antes) && !marcoDatosActivo_) {
        marcoDatosActivo_ = true;
        ActivaMarcoDatos();
    } else if (marcoDatosActivo_ && ahora && !enMarco(ahora) && !lateral(ahora) && ahora->window() == this) {
        marcoDatosActivo_ = false;
        PuertaDatos().FormDeactivate();
    }
}

void TMainForm::AplicaTamanosPaneles()
{
    // The configuration is read while the window is being made, before it
    // has its size: its width check saw a window that was not yet this one.
    if (!(AnchoPanelInfo >= 1 && AnchoPanelInfo < width())) AnchoPanelInfo = std::max(0, width() - 700);
    AplicaTamanos(AltoPanelSol, AnchoPanelInfo);
}

int TMainForm::AnchoPanelesLaterales() const
{
    int necesario = 0;
    for (QWidget* p : PanelInfo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (p->isVisibleTo(PanelInfo))
            necesario =
                std::max(necesario, p->minimumWidth() > 0 ? p->minimumWidth() : p->minimumSizeHint().width());
    return necesario;
}

void TMainForm::AplicaTamanos(int altoSol, int anchoInfo)
{
    const int alto = std::max(0, SplitHor->height() > 0 ? SplitHor->height() : height());
    const int sol = std::clamp(altoSol, 0, std::max(alto, altoSol));
    SplitHor->setSizes({std::max(0, alto - sol), sol});
    const int ancho = std::max(0, SplitVert->width() > 0 ? SplitVert->width() : width());
    // A side panel on show keeps the width it needs, whatever the layout says.
    const int info = std::min(ancho, std::max({0, anchoInfo, AnchoPanelesLaterales()}));
    SplitVert->setSizes({std::max(0, ancho - info), info});
}

void TMainForm::EnsanchaPanelInfo()
{
    const QList<int> tamanos = SplitVert->sizes();
    if (tamanos.size() != 2) return;
    const int necesario = AnchoPanelesLaterales();
    if (tamanos.at(1) >= necesario) return;
    const int ancho = tamanos.at(0) + tamanos.at(1);
    const int info = std::min(ancho, necesario);
    SplitVert->setSizes({ancho - info, info});
    AnchoPanelInfo = info;
}

bool TMainForm::eventFilter(QObject* objeto, QEvent* e)
{
    // The side panels dock themselves into the information panel: each one
    // is watched from its arrival, and its showing opens the panel wide
    // enough for it (a panel of no width would show nothing).
    if (objeto == PanelInfo && e->type() == QEvent::ChildAdded) {
        QObject* hijo = static_cast<QChildEvent*>(e)->child();
        if (hijo->isWidgetType()) hijo->installEventFilter(this);
    } else if (e->type() == QEvent::Show && objeto->parent() == PanelInfo) {
        EnsanchaPanelInfo();
    }
    return QMainWindow::eventFilter(objeto, e);
}

void TMainForm::AplicaFuenteCombos()
{
    const QSignalBlocker b1(OvcFontComboBox);
    const QSignalBlocker b2(OvcComboSizeFontBox);
    OvcFontComboBox->setCurrentFont(QFont(plat::AQString(PresentacionActual().FuenteInterfaz.Nombre)));
    OvcComboSizeFontBox->setCurrentText(QString::number(PresentacionActual().FuenteInterfaz.Tamano));
}

void TMainForm::MuestraSincro()
{
    Item(ItemMenu::MSincro).setChecked(Escuela().SincronizarDatos != 0);
    const QSignalBlocker b(CBSincro);
    CBSincro->setChecked(Escuela().SincronizarDatos != 0);
}

// ---- construction, activation, exit ----

void TMainForm::FormCreate()
{
    // Hints reach status panel 0 through the status-tip events (see event()).
    DirPrograma = plat::DirPrograma().string();
    // Guarded: the configuration may be saved after this window is gone.
    InstalaEntornoConfiguracion([w = QPointer<TMainForm>(this)] {
        TEntornoConfiguracion e;
        e.DirPrograma = DirPrograma;
        e.RutaArchivoDatos = RutaArchivoDatos;
        e.UltimoDirDatos = UltimoDirDatos;
        if (w) {
            e.AnchoVentana = w->width();
            e.AltoVentana = w->height();
        }
        if (QScreen* s = QGuiApplication::primaryScreen()) e.AltoPantalla = s->availableGeometry().height();
        return e;
    });
    InstalaServicios();
    LadoPrincipal& lado = *this;
    servicios_ = std::make_unique<TServiciosVentana>(lado);
    serviciosAnteriores_ = InstalaServiciosDatos(servicios_.get());
    LeerConfiguracion(ModoGlobal);
    archivo_->ActualizaHistoria();
    // No data yet: the panels shrink to a sliver, while the sizes just read
    // stay as the configuration holds them (they are written back at the end).
    AplicaTamanos(5, 5);
    Item(ItemMenu::MReorganizarAutomat).setChecked(Escuela().ReorganizacionAutomatica != 0);
    MuestraSincro();
    AplicaFuenteCombos();
    // What imports and exports killed midway left beside their tables.
    if (const std::string m =
            intercambio::RecuperaIntercambio(plat::DirPrograma(), plat::CarpetaIntercambio());
        !m.empty())
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, m);
    CreaTablasTrabajo();
    IniciarReloj(RelojIdle);
    relojIdle_ = new QTimer(this);
    relojIdle_->setObjectName(QStringLiteral("RelojIdle"));
    // Qt has no idle notification: a one-second beat gives the backup its granularity.
    relojIdle_->setInterval(1000);
    connect(relojIdle_, &QTimer::timeout, this, [this] { EnInactividad(); });
    relojIdle_->start();
    AbreIdioma();
    // The language editor translates every open window; what translation by
    // component names cannot reach is refreshed here.
    ganchoAnterior_ = InstalaGanchoRetraduccion([this] { Retraduce(); });
    // The incidents window's print button reaches the print command through this.
    impresionAnterior_ = InstalaImpresion([this] { FilePrint(); });
    NombreCentro = plat::LeeNombreCentro(DirPrograma);
    // Settings that cannot be read are neither taken nor written over: said once.
    if (const plat::ArchivoIni ini(plat::BuscaEnCarpeta(DirPrograma, "Velmora.ini")); !ini.Error().empty())
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, ini.Error());
}

void TMainForm::Retraduce()
{
    ActualizarTitulo();
    archivo_->RotulaHistoria();
    PuertaDatos().TraduceTextos();
    if (Escuela().HaySolucion) PuertaSoluc().TraduceTextos();
    if (ganchoAnterior_) ganchoAnterior_();
}

void TMainForm::EnInactividad()
{
    // Never inside a long operation: it pumps events, and the backup would see
    // a half-built model.
    if (plat::EstaOcupado()) return;
    plat::EjecutaOrden([this] { RespaldoTemporizado(RelojIdle); }, IdiomaActual().TituloAtencion);
}

void TMainForm::FormActivate()
{
    TraduceFormulario(this);
    TraduceTitulosYDias();
    ActualizarTitulo();
    archivo_->RotulaHistoria();
}

bool TMainForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    if (e->type() == QEvent::StatusTip) {
        PanelEstado[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TMainForm::DatosSinSalvar()
{
    PuertaDatos().TerminaEdicion();
    return Escuela().DatosModificados != 0;
}

bool TMainForm::CambiosSinSalvar()
{
    // A generated or hand-edited timetable is lost with the data set as
    // surely as typed data.
    return DatosSinSalvar() || Escuela().SolucionModificada != 0;
}

bool TMainForm::PreguntaAntesDeSustituir()
{
    return archivo_->PreguntaAntesDeSustituir();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // A save question that fails on its way keeps the window, and the data
    // set, open.
    bool sigue = false;
    if (!plat::EjecutaOrden([&] { sigue = archivo_->PreguntaAlCerrar(); }, IdiomaActual().TituloAtencion) ||
        !sigue) {
        e->ignore();
        return;
    }
    e->accept();
    // The floating solution windows have no parent: left open they would
    // keep the program running, its main window gone.
    Escuela().EventosActivos = 0;
    for (int i = 1; i < 10; ++i)
        CierraMarcoSoluc(i);
    Escuela().EventosActivos = 1;
}

void TMainForm::FormDestroy()
{
    if (destruido_) return;
    destruido_ = true;
    // The data-entry guide puts this window back as it goes: while it still can.
    CierraAsistenteEntrarDatos();
    if (relojIdle_) relojIdle_->stop();
    // The frames read the model: they go before it is freed.
    Escuela().EventosActivos = 0;
    CerrarVentanasHijas();
    Escuela().EventosActivos = 1;
    SalvarConfiguracion(ModoGlobal);
    if (modeloCreado_) LiberaModelo();
    if (&ServDatos() == servicios_.get()) InstalaServiciosDatos(serviciosAnteriores_);
    InstalaServiciosArchivo(std::move(serviciosArchivoAnteriores_));
    servicios_.reset();
    InstalaGanchoRetraduccion(std::move(ganchoAnterior_));
    InstalaImpresion(std::move(impresionAnterior_));
    CierraIdioma();
}

// ---- services ----

void TMainForm::ActualizarTitulo()
{
    PartesRuta(RutaArchivoDatos, UnidadArchivoDatos, CarpetaArchivoDatos, NombreArchivoDatos,
               ExtensionArchivoDatos);
    // The path as it is on disk: letter case tells files apart here.
    const std::string t =
        "Velmora  " + plat::RutaMostrable(UnidadArchivoDatos + CarpetaArchivoDatos + NombreArchivoDatos);
    setWindowTitle(plat::AQString(t));
}

void TMainForm::CreaTablasTrabajo()
{
    if (DataMod) DataMod->CierraTablas();
    std::string error;
    if (!::CreaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio(), &error))
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, error);
}

void TMainForm::VaciarErrores()
{
    if (DataMod) plat::EjecutaOrden([] { DataMod->VaciaErrores(); }, IdiomaActual().TituloAtencion);
    Escuela().HayErrores = 0;
}

void TMainForm::OcultarBusqueda()
{
    // The search dialog belongs to the data frame, which hides it itself.
    PuertaDatos().OcultaBuscar();
}

void TMainForm::AbrirMarcoDatos(int modo)
{
    if (MarcoDatos) {
        MarcoDatos->showNormal();
        AjustarPanelSol();
        MarcoDatos->raise();
        return;
    }
    marcoDatosAbierto_ = true;
    PanelSBGuardar->setVisible(true);
    MuestraMenu(MenuDatos);
    Item(ItemMenu::MParametrosGenerales).setEnabled(static_cast<bool>(Fabricas().ParametrosGenerales));
    const int errores = Escuela().HayErrores;
    // The frame writes the lines with their resolved references.
    if (modo == 0) AsignaClaves(Escuela());
    setProperty("Tag", modo);
    if (Fabricas().MarcoDatos) {
        MarcoDatos = Fabricas().MarcoDatos(*this, PanelDat, modo).Ventana();
        if (MarcoDatos) PanelDat->layout()->addWidget(MarcoDatos);
    }
    Escuela().HayErrores = errores;
    AjustarPanelSol();
    if (MarcoDatos) MarcoDatos->show();
}

void TMainForm::ActivaMarcoDatos()
{
    PanelSBGuardar->setVisible(true);
    PanelSBDatos->setVisible(true);
    PanelSBSoluc->setVisible(false);
    MuestraMenu(MenuDatos);
    Item(ItemMenu::MEditar).setVisible(true);
    // The generation commands that work on a timetable need one.
    for (ItemMenu i : ItemsConHorario)
        Item(i).setEnabled(Escuela().HaySolucion != 0);
    PuertaDatos().FormActivate();
    AjustarPanelSol();
}

void TMainForm::AbrirMarcoSoluc()
{
    // Only when the data's place is not open yet: without a data frame to raise,
    // opening it again would resolve the data once more and show its faults twice.
    if (!marcoDatosAbierto_) AbrirMarcoDatos(0);
    for (ItemMenu i : {ItemMenu::MSoluciones, ItemMenu::MMarcoSoluciones, ItemMenu::MExportar}) {
        // Export comes with its own window later; it stays off until then.
        if (i == ItemMenu::MExportar && !Item(ItemMenu::MExportar).property("Cableado").toBool()) continue;
        Item(i).setEnabled(true);
    }
    int slot = -1;
    for (int i = 0; i < 10; ++i)
        if (!SlotAbierto[i]) {
            slot = i;
            break;
        }
    if (slot < 0 || !Fabricas().MarcoSoluc) return;
    QWidget* w = Fabricas().MarcoSoluc(*this, slot == 0 ? PanelSol : this, slot).Ventana();
    if (!w) return;
    if (slot == 0) PanelSol->layout()->addWidget(w);
    ListaMarcoSoluc[slot] = w;
    TraduceFormulario(w);
    w->setProperty("Tag", slot);
    SlotAbierto[slot] = 1;
    MarcoSoluc = w;
    PuertaSoluc(w).ActualizaResumen();
    // Its own close handler frees the slot.
    connect(w, &QObject::destroyed, this, [this, slot] { SlotAbierto[slot] = 0; });
    if (slot > 0) ColocaFlotante(*w, slot);
    w->show();
}

void TMainForm::ColocaFlotante(QWidget& w, int slot)
{
    // In this window's working area, below its menus and tool bar, each one a
    // title bar's height down and right of the last, so that none hides
    // another wholly; the first place no open one holds, again from the
    // corner when the steps reach the area's edge.
    constexpr int Paso = 28;
    // The window manager's frame and title bar round the window's own size.
    const QSize marco(8, 32);
    const QRect area(PanelCentral->mapToGlobal(QPoint(0, 0)), PanelCentral->size());
    // Small enough for three places at least, the room of the steps.
    w.resize(
        w.size().boundedTo(area.size() - marco - QSize(2 * Paso, 2 * Paso)).expandedTo(w.minimumSizeHint()));
    const QSize holgura = area.size() - marco - w.size();
    const int pasos = std::max(1, std::min(holgura.width(), holgura.height()) / Paso + 1);
    int paso = 0;
    for (; paso < pasos; ++paso) {
        bool ocupado = false;
        for (int i = 1; i < 10; ++i)
            ocupado = ocupado || (i != slot && SlotAbierto[i] && PasoFlotante[i] == paso);
        if (!ocupado) break;
    }
    if (paso == pasos) paso = (PasoFlotante[UltimaFlotante] + 1) % pasos;
    PasoFlotante[slot] = paso;
    UltimaFlotante = slot;
    w.move(area.topLeft() + QPoint(paso * Paso, paso * Paso));
}

void TMainForm::CierraMarcoSoluc(int slot)
{
    if (SlotAbierto[slot] && ListaMarcoSoluc[slot]) {
        ListaMarcoSoluc[slot]->close();
        delete ListaMarcoSoluc[slot].data();
    }
    ListaMarcoSoluc[slot] = nullptr;
    SlotAbierto[slot] = 0;
}

void TMainForm::CerrarVentanasHijas()
{
    for (QPointer<QWidget>* p :
         {&FormPref, &FormInfoSesion, &FormColorNomAsg, &FormDistriConex, &MarcoDatos}) {
        if (*p) {
            (*p)->close();
            delete p->data();
        }
        *p = nullptr;
    }
    for (int i = 0; i < 10; ++i)
        CierraMarcoSoluc(i);
    MarcoSoluc = nullptr;
    marcoDatosAbierto_ = false;
    marcoDatosActivo_ = false;
}

void TMainForm::AjustarPanelSol()
{
    if (!MarcoDatos) return;
    if (Escuela().HayErrores) {
        AltoPanelSol = 0;
    } else {
        AltoPanelSol = AltoPanelSolRecordado;
    }
    AplicaTamanosPaneles();
}

void TMainForm::AplicarFuente()
{
    // The data frame's grids follow the interface font; a solution window
    // gives it only to its list grids (its timetable grids keep the font of
    // their cell layout).
    QFont f(plat::AQString(PresentacionActual().FuenteInterfaz.Nombre),
            PresentacionActual().FuenteInterfaz.Tamano);
    if (MarcoDatos) MarcoDatos->setFont(f);
    for (int i = 0; i < 10; ++i)
        if (SlotAbierto[i]) PuertaSoluc(ListaMarcoSoluc[i]).AplicaFuenteListas();
}

void TMainForm::MarcoSolucActivado(int slot)
{
    if (slot < 0 || slot >= 10 || !ListaMarcoSoluc[slot]) return;
    // A floating window takes the front without the focus leaving the data
    // frame inside this window: the frame is left here, as it is when the
    // focus moves to the docked one, so that coming back into it activates
    // it again (its menu, keys, side panel and print).
    if (marcoDatosActivo_) {
        marcoDatosActivo_ = false;
        plat::EjecutaOrden([this] { PuertaDatos().FormDeactivate(); }, IdiomaActual().TituloAtencion);
    }
    MarcoSoluc = ListaMarcoSoluc[slot];
    PanelSBGuardar->setVisible(true);
    PanelSBSoluc->setVisible(true);
    PanelSBDatos->setVisible(false);
    MuestraMenu(MenuDatos);
    Item(ItemMenu::MEditar).setVisible(false);
    for (ItemMenu i : ItemsConHorario)
        Item(i).setEnabled(true);
    OcultarBusqueda();
}

void TMainForm::BotonesSoluc(bool botonesVista, bool editarCopiar, bool imprimir)
{
    using B = BotonBarra;
    for (B b :
         {B::SpeedButtonQuitar, B::SpeedButtonPoner, B::SpeedButtonFijar, B::SpeedButtonfijartodo,
          B::SpeedButtonFijarhorario, B::SpeedButtonMarcar, B::SpeedButtonMarcartodo, B::SpeedButtonPermutar,
          B::SpeedButtonIntercambiar, B::SpeedButtonConfCelda, B::SpeedButtonCopiaClip})
        Boton(b).setVisible(botonesVista);
    for (B b : {B::SpeedButtonEditar, B::SpeedButtonCopiar})
        Boton(b).setVisible(editarCopiar);
    Boton(B::SpeedButton9).setEnabled(imprimir);
    Item(ItemMenu::MImprimir).setEnabled(imprimir);
}

void TMainForm::ConfigurarceldaClick()
{
    if (!SolucActualAbierta()) return;
    PuertaSoluc().ConfiguraCelda();
    AplicarFuente();
    // The layouts live in the data file's configuration.
    SalvarConfiguracion(ModoArchivo);
}

void TMainForm::SpeedButtonCopiaClipClick()
{
    if (SolucActualAbierta()) PuertaSoluc().CopiaPortapapeles();
}

bool TMainForm::SolucActualAbierta() const
{
    for (int i = 0; i < 10; ++i)
        if (SlotAbierto[i] && MarcoSoluc && ListaMarcoSoluc[i] == MarcoSoluc) return true;
    return false;
}

void TMainForm::SincronizarDatosSoluc()
{
    // Positioning needs both frames; until they exist there is nothing to align.
    if (!Escuela().SincronizarDatos || !MarcoDatos || !MarcoSoluc || !DataMod) return;
    // A data page and the solution window's single view of the same kind.
    const struct
    {
        PaginaMarco datos;
        int vista;
        TTipoEntidades tipo;
        plat::Tabla TDataMod::*tabla;
    } pares[] = {{PaginaMarco::Profes, 1, TTipoEntidades::Profes, &TDataMod::TablaProf},
                 {PaginaMarco::Grupos, 2, TTipoEntidades::Grupos, &TDataMod::TablaGrup},
                 {PaginaMarco::Aulas, 3, TTipoEntidades::Aulas, &TDataMod::TablaAula}};
    const PaginaMarco datos = PuertaDatos().PaginaActiva();
    const InterfazMarcoSoluc& solucion = PuertaSoluc();
    for (const auto& p : pares) {
        if (datos != p.datos || !solucion.PaginaVista() || solucion.Vista() != p.vista) continue;
        plat::Tabla& t = DataMod->*(p.tabla);
        if (!t.Activa() || t.NumRegistros() == 0) return;
        const std::string abrev = t("ABREV").ComoTexto();
        const plat::CuentaMientras sincronizando(DataMod->Sincronizando);
        PuertaSoluc().PosicionaEn(p.tipo, abrev);
        return;
    }
}

// ---- commands ----

void TMainForm::VaciaParaDatosNuevos()
{
    Escuela().MarcaArchivoLeido = MagiaDatos;
    Escuela().EventosActivos = 0;
    CerrarVentanasHijas();
    Escuela().EventosActivos = 1;
    CreaTablasTrabajo();
    plat::ArchivoIni ini(plat::BuscaEnCarpeta(DirPrograma, "Velmora.ini"));
    UltimoDirDatos = CarpetaDatosNuevos(ini.LeeCadena("Path", "Path", DirPrograma));
    RutaArchivoDatos = RutaAnonima(UltimoDirDatos);
    Escuela().HayErrores = 0;
    BorraModelo();
    BorraSolucion(1);
}

void TMainForm::VuelveDatosAbiertos(bool habiaDatos)
{
    if (!habiaDatos) {
        MuestraInicio();
        return;
    }
    // The lookup lists of the tables made afresh, then the frames written
    // from the model.
    datos_detalle::ListaDepartamentos();
    datos_detalle::ListaTextosCelda();
    AbrirMarcoDatos(0);
    AbrirMarcoSoluc();
    ActualizarTitulo();
}

void TMainForm::MAsistenteEntrarDatos1Click()
{
    // The guide fills the new data set: when the old one stays, it has none.
    if (archivo_->Nuevo()) AbrirAsistenteEntrarDatos();
}

void TMainForm::MParametrosGeneralesClick()
{
    if (!Fabricas().ParametrosGenerales) return;
    // The frames are rebuilt from the model: what is typed goes there first.
    PuertaDatos().TerminaEdicion();
    // A work table another program keeps stops it before the dialog changes
    // the model; held until the tables are made afresh, so that none is
    // taken while the dialog is open.
    const plat::ReservaTablas trabajo =
        entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
    int r = 0;
    do
        r = Fabricas().ParametrosGenerales(*this);
    while (r == 3);
    if (r != 1) return;
    // New parameters reshape every table and grid: all is rebuilt from the model.
    Escuela().EventosActivos = 0;
    CerrarVentanasHijas();
    Escuela().EventosActivos = 1;
    CreaTablasTrabajo();
    AbrirMarcoSoluc();
}

void TMainForm::MConfigurarplantillas0Click()
{
    if (Fabricas().ConfigurarPlantillas) Fabricas().ConfigurarPlantillas(*this);
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::MFuenteClick()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok,
                                         QFont(plat::AQString(PresentacionActual().FuenteInterfaz.Nombre),
                                               PresentacionActual().FuenteInterfaz.Tamano),
                                         this);
    if (ok)
        FijaFuente(PresentacionActual().FuenteInterfaz, PresentacionActual().FuenteInterfaz.Color,
                   plat::DeQString(f.family()).c_str(), f.pointSize());
    AplicaFuenteCombos();
    AplicarFuente();
}

void TMainForm::OvcFontComboBoxChange()
{
    FijaFuente(PresentacionActual().FuenteInterfaz, PresentacionActual().FuenteInterfaz.Color,
               plat::DeQString(OvcFontComboBox->currentFont().family()).c_str(),
               PresentacionActual().FuenteInterfaz.Tamano);
    AplicarFuente();
}

void TMainForm::OvcComboSizeFontBoxChange()
{
    bool ok = false;
    const int t = OvcComboSizeFontBox->currentText().trimmed().toInt(&ok);
    if (ok && t > 0) PresentacionActual().FuenteInterfaz.Tamano = t;
    AplicarFuente();
}

void TMainForm::MCopiaSeguridadClick()
{
    MCopiaSeguridad(this, Fabricas().EjecutaDialogo);
}

void TMainForm::MCambioIdiomaClick()
{
    MCambioIdioma(this, Fabricas().EjecutaDialogo);
    // The main window's own texts follow on its next activation; the caption now.
    ActualizarTitulo();
}

void TMainForm::AbreAyuda()
{
    if (!plat::AbreAyudaHtml(DirPrograma, Fabricas().AbreNavegador))
        plat::MuestraMensaje(plat::TipoMensaje::Informacion, IdiomaActual().TituloInformacion,
                             TraduceTexto("SSinAyuda", "No hay ayuda instalada."));
}

void TMainForm::HelpContents()
{
    AbreAyuda();
}

void TMainForm::LayoutClick(const QString& boton)
{
    const int alto = height() - PanelSBAbrir->height();
    AnchoPanelInfo = std::max(0, width() - 700);
    if (boton == QLatin1String("SBLayout1")) {
        AltoPanelSol = AltoPanelSolRecordado = static_cast<int>(alto * 0.5);
    } else if (boton == QLatin1String("SBLayout2")) {
        AltoPanelSol = AltoPanelSolRecordado = 0;
    } else if (boton == QLatin1String("SBLayout3")) {
        if (Escuela().HayErrores == 0) AltoPanelSol = AltoPanelSolRecordado = std::max(0, alto - 80);
    }
    AplicaTamanosPaneles();
}

void TMainForm::MReorganizarSistemaClick()
{
    Escuela().SistemaReorganizado = 0;
    ReorganizaSistema();
    AbrirMarcoDatos(0);
}

void TMainForm::MReorganizarAutomatClick()
{
    // The action toggled its own mark already when it was triggered.
    Escuela().ReorganizacionAutomatica = Item(ItemMenu::MReorganizarAutomat).isChecked() ? 1 : 0;
}

void TMainForm::MSincroClick()
{
    Escuela().SincronizarDatos = Escuela().SincronizarDatos ? 0 : 1;
    MuestraSincro();
    SincronizarDatosSoluc();
}

void TMainForm::GeneraModo(TModoGeneracion modo)
{
    generacion_->Genera(modo);
}

void GeneraHorario(TModoGeneracion modo)
{
    if (TMainForm* w = VentanasTarvel().Principal())
        w->GeneraModo(modo);
    else
        ComandosGeneracion::GeneraSinVentana(modo);
}

// ---- printing ----

impresion::InstantaneaImpresion TMainForm::TomaInstantaneaImpresion() const
{
    return impresion_->TomaInstantanea();
}

void TMainForm::FilePrint()
{
    impresion_->Imprime();
}

// ---- data-file commands ----

int TMainForm::SalvarArchivoDatos(const std::string& ruta)
{
    return archivo_->Escribe(ruta);
}

void TMainForm::MSalvarDatosClick()
{
    archivo_->Salva();
}

void TMainForm::TerminaEdiciones()
{
    PuertaDatos().TerminaEdicion();
    // A comment typed on a solution window's page is stored when the focus
    // leaves it; a tool button takes no focus, so the save asks for it.
    for (int i = 0; i < 10; ++i)
        if (SlotAbierto[i]) PuertaSoluc(ListaMarcoSoluc[i]).GuardaComentarios();
}

namespace {

// Appends each text once to a lookup table of the data module.
void LlenaLista(plat::Tabla& t, const char* campo, const std::vector<std::string>& textos)
{
    try {
        t.Abre();
        t.FijaIndice(campo);
        // One write for the whole list.
        plat::LoteTabla lote(t);
        for (const std::string& x : textos) {
            if (t.BuscaClave({x})) continue;
            t.Anade();
            t(campo).FijaTexto(x);
            t.Publica();
        }
        lote.Termina();
        t.Cierra();
    } catch (const plat::ErrorTabla& e) {
        // The row the write refused is dropped: a close would post it again,
        // and throw out of this catch.
        if (t.Activa()) t.Cancela();
        t.Cierra();
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             plat::TextoExcepcion(e));
    }
}

} // namespace

void TMainForm::InstalaServicios()
{
    ServiciosArchivo s;
    s.LeerConfiguracion = [this](const std::string& rutaDatos) {
        TEntornoConfiguracion e = EntornoConfiguracion();
        e.RutaArchivoDatos = rutaDatos;
        LeerConfiguracion(ModoArchivo, e);
        // The data file's own settings may turn synchronisation on or off.
        MuestraSincro();
    };
    s.SalvarConfiguracion = [] { SalvarConfiguracion(ModoArchivo); };
    s.ActualizarHistoria = [this](const std::string& rutaDatos) {
        if (!rutaDatos.empty()) RutaArchivoDatos = rutaDatos;
        archivo_->ActualizaHistoria();
    };
    s.ListaDepartamentos = [](const std::vector<std::string>& v) {
        if (DataMod) LlenaLista(DataMod->TablaDepart, "DEP", v);
    };
    s.ListaTextosCelda = [](const std::vector<std::string>& v) {
        if (DataMod) LlenaLista(DataMod->TablaTextosCelda, "TEXTO", v);
    };
    // They reach this window: its end puts back what was there before.
    serviciosArchivoAnteriores_ = InstalaServiciosArchivo(s);
    InstalaEscritorRespaldo(
        [](const std::string& ruta) { return ::SalvarArchivoDatos(ruta, TipoEscritura::Respaldo); });
}

// ---- wizards and the about box ----

void TMainForm::HelpAbout()
{
    MuestraAcercaDe(this, NombreCentro);
}

void TMainForm::MAsistenteGenerarClick(int etiqueta)
{
    EjecutaAsistenteGenerar(
        this, etiqueta, [](TModoGeneracion modo) { GeneraHorario(modo); }, asistenteGenerar_,
        Fabricas().EjecutaDialogo);
}

void TMainForm::AbrirAsistenteEntrarDatos()
{
    // One guide at a time, a child of this window, which frees it.
    CierraAsistenteEntrarDatos();
    auto* f = new TFormAsistenteEntrarDatos(this, MarcoDatos, *this);
    TraduceFormulario(f);
    f->show();
}

void TMainForm::CierraAsistenteEntrarDatos()
{
    delete findChild<TFormAsistenteEntrarDatos*>(QString(), Qt::FindDirectChildrenOnly);
}

void TMainForm::SoloPanelDatos()
{
    LayoutClick(QStringLiteral("SBLayout2"));
    SpeedBarInicio->hide();
    ContenedorMenus->hide();
}

void TMainForm::DevuelvePaneles()
{
    LayoutClick(QStringLiteral("SBLayout1"));
    SpeedBarInicio->show();
    ContenedorMenus->show();
    MuestraMenu(MenuDatos);
}

void TMainForm::AbrirAsistenteFundir()
{
    const bool habiaDatos = Escuela().HayDatos != 0;
    CreaTablasTrabajo();
    const int tag = EjecutaAsistenteFundir(this, UltimoDirDatos, Fabricas().EjecutaDialogo);
    if (tag == 0) {
        // Nothing was merged.
        VuelveDatosAbiertos(habiaDatos);
        return;
    }
    // The merge left the flags of a new, modified data set; every cell
    // layout shows the combined day.
    for (TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        f.HoraDesde = 1;
        f.HoraHasta = Escuela().NumHoras;
        f.NumLineas = 1;
    }
    AbrirMarcoSoluc();
    UltimoDirDatos = CarpetaDatosNuevos(UltimoDirDatos);
    RutaArchivoDatos = RutaAnonima(UltimoDirDatos);
    ActualizarTitulo();
    if (MarcoDatos) MarcoDatos->setFocus();
    Item(ItemMenu::MReorganizarAutomat).setChecked(Escuela().ReorganizacionAutomatica != 0);
}

void TMainForm::MAsistenteCombinarHorarios2Click()
{
    if (!PreguntaAntesDeSustituir()) return;
    // A work table another program keeps stops it before anything changes;
    // held until they are made afresh for the merge.
    const plat::ReservaTablas trabajo =
        entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
    // What the frame holds and the model has not seen yet must come back
    // should the merge not happen.
    PuertaDatos().LeeTablas();
    Escuela().EventosActivos = 0;
    CerrarVentanasHijas();
    Escuela().EventosActivos = 1;
    AbrirAsistenteFundir();
}

// ---- what the pieces reach of this window ----

QWidget& TMainForm::Ventana()
{
    return *this;
}

QWidget* TMainForm::VentanaDatos() const
{
    return MarcoDatos.data();
}

QWidget* TMainForm::VentanaSoluc() const
{
    return MarcoSoluc.data();
}

bool TMainForm::HayMarcoSoluc() const
{
    return std::any_of(std::begin(SlotAbierto), std::end(SlotAbierto), [](int s) { return s != 0; });
}

bool TMainForm::DatosAlFrente() const
{
    return MarcoDatos && PanelSBDatos && PanelSBDatos->isVisibleTo(this);
}

bool TMainForm::SolucAlFrente() const
{
    return MarcoSoluc && PanelSBSoluc && PanelSBSoluc->isVisibleTo(this);
}

void TMainForm::CerrarMarcosSoluc()
{
    for (int i = 0; i < 10; ++i) {
        if (QWidget* m = ListaMarcoSoluc[i].data()) {
            m->close();
            delete m;
        }
        ListaMarcoSoluc[i] = nullptr;
        SlotAbierto[i] = 0;
    }
    MarcoSoluc = nullptr;
}

void TMainForm::PideParametrosGenerales()
{
    if (Fabricas().ParametrosGenerales)
        while (Fabricas().ParametrosGenerales(*this) == 3) {
        }
}

std::string TMainForm::DialogoAbrir(const std::string& carpeta, const std::string& filtro)
{
    return Fabricas().DialogoAbrir ? Fabricas().DialogoAbrir(*this, carpeta, filtro)
                                   : DialogoAbrirFiltroQt(this, carpeta, filtro);
}

std::string TMainForm::DialogoSalvar(const std::string& carpeta, const std::string& archivo,
                                     const std::string& filtro)
{
    return Fabricas().DialogoSalvar ? Fabricas().DialogoSalvar(*this, carpeta, archivo, filtro)
                                    : DialogoSalvarDatosQt(this, carpeta, archivo, filtro);
}

void TMainForm::MuestraInicio()
{
    for (QWidget* p : {PanelSBGuardar, PanelSBDatos, PanelSBSoluc})
        if (p) p->setVisible(false);
    MuestraMenu(MenuInicio);
}

QLabel* TMainForm::PanelDeEstado(int i) const
{
    return i >= 0 && i < 3 ? PanelEstado[i] : nullptr;
}

QProgressBar* TMainForm::Medidor() const
{
    return OvcMeter1;
}

TFormAsistenteGenerar* TMainForm::AsistenteGenerar() const
{
    return asistenteGenerar_;
}

VentanaPrincipal ServiciosDe(TMainForm& w)
{
    return ServiciosDe(static_cast<LadoPrincipal&>(w));
}

void TMainForm::Ejecuta(OrdenPrincipal orden)
{
    using O = OrdenPrincipal;
    switch (orden) {
    case O::DatosNuevos:
        archivo_->Nuevo();
        return;
    case O::AbrirDatos:
        return archivo_->Abre();
    case O::Historia1:
    case O::Historia2:
    case O::Historia3:
    case O::Historia4:
    case O::Historia5:
        return archivo_->AbreReciente(static_cast<int>(orden) - static_cast<int>(O::Historia1));
    case O::SalvarDatos:
        return archivo_->Salva();
    case O::SalvarDatosComo:
        return archivo_->SalvaComo();
    case O::Salir:
        return FileExit();
    case O::AsistenteEntrarDatosNuevos:
        return MAsistenteEntrarDatos1Click();
    case O::AsistenteEntrarDatos:
        return AbrirAsistenteEntrarDatos();
    case O::AsistenteFundir: {
        // Held until they are made afresh for the merge.
        const plat::ReservaTablas trabajo =
            entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
        return AbrirAsistenteFundir();
    }
    case O::AsistenteCombinarHorarios:
        return MAsistenteCombinarHorarios2Click();
    case O::Imprimir:
        return FilePrint();
    case O::CambioTextosImpresion:
        return impresion_->CambioTextos();
    case O::ImportarDatos:
        return comandos::MImportardatosClick(*this);
    case O::Exportar:
        return comandos::MExportarClick(*this);
    case O::NuevaSolucion:
        comandos::NuevaSolucClick(ServiciosDe(*this));
        return;
    case O::SalvarEstado:
        comandos::MSalvarestadoactualClick();
        return;
    case O::RecuperarEstados: {
        // This window's own way of running its dialogs, when it has one (tests).
        comandos::EjecutaEstados ejecuta;
        if (Fabricas().EjecutaDialogo) ejecuta = [](TFormEstados& f) { return Fabricas().EjecutaDialogo(f); };
        return comandos::MRecuperarEstadosAnterioresClick(ServiciosDe(*this), ejecuta);
    }
    case O::Fuente:
        return MFuenteClick();
    case O::CopiaSeguridad:
        return MCopiaSeguridadClick();
    case O::CambioIdioma:
        return MCambioIdiomaClick();
    case O::ConfigurarPlantillas:
        return MConfigurarplantillas0Click();
    case O::Contenidos:
        return HelpContents();
    case O::ComoUsarAyuda:
        return AbreAyuda();
    case O::AcercaDe:
        return HelpAbout();
    case O::ParametrosGenerales:
        return MParametrosGeneralesClick();
    case O::MarcoDatos:
        // A data set read whose frames could not be made (a work table
        // another program took meanwhile) gets them here once they can be.
        if (!MarcoDatos && !HayMarcoSoluc() && Escuela().HayDatos) VuelveDatosAbiertos(true);
        return LayoutClick(QStringLiteral("SBLayout2"));
    case O::AsistenteGenerar:
        return MAsistenteGenerarClick(1);
    case O::PonerTodas:
        return GeneraModo(TModoGeneracion::PonerTodas);
    case O::PonerNoColocadas:
        return GeneraModo(TModoGeneracion::PonerNoColocadas);
    case O::PonerEditada:
        return GeneraModo(TModoGeneracion::PonerEditada);
    case O::MoverNoCondic:
        return GeneraModo(TModoGeneracion::MoverNoCondic);
    case O::MoverMarcadas:
        return GeneraModo(TModoGeneracion::MoverMarcadas);
    case O::MoverEditada:
        return GeneraModo(TModoGeneracion::MoverEditada);
    case O::ReorganizarSistema:
        return MReorganizarSistemaClick();
    case O::ReorganizarAutomat:
        return MReorganizarAutomatClick();
    case O::MarcoSoluciones:
        return AbrirMarcoSoluc();
    case O::Sincro:
        return MSincroClick();
    case O::VerDatosYSolucion:
        return LayoutClick(QStringLiteral("SBLayout1"));
    case O::VerSoloDatos:
        return LayoutClick(QStringLiteral("SBLayout2"));
    case O::VerSoloSolucion:
        return LayoutClick(QStringLiteral("SBLayout3"));
    case O::ConfigurarCelda:
        return ConfigurarceldaClick();
    case O::CopiaPortapapeles:
        return SpeedButtonCopiaClipClick();
    case O::CasillaSincro:
        return MSincroClick();
    case O::FuenteElegida:
        return OvcFontComboBoxChange();
    case O::TamanoElegido:
        return OvcComboSizeFontBoxChange();
    }
}
