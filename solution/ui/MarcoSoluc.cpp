#include "solution/ui/MarcoSoluc.h"

#include "dataentry/Modulo.h"
#include "model/Combinaciones.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Regenerar.h"
#include "model/ServiciosSolucion.h"
#include "platform/Ambito.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "solution/Seleccion.h"
#include "solution/ui/ControlesSesion.h"
#include "solution/ui/FormConfCelda.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormIntercambiar.h"
#include "solution/ui/FormPermutar.h"
#include "solution/ui/PintaVista.h"
#include "solution/ui/Portapapeles.h"
#include "solution/ui/RejillaDibujo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

int ventanasAbiertas = 0;
bool regenerando = false;
QString ultimoResumen;

const char* const NombresRejilla[NumVistas + 1] = {
    "", "DrawGridProf", "DrawGridGrup", "DrawGridAula", "DrawGridProfes", "DrawGridGrupos", "DrawGridAulas"};
const char* const NombresPagina[NumVistas + 1] = {"",          "TabProfe",  "TabGrupo", "TabAula",
                                                  "TabProfes", "TabGrupos", "TabAulas"};
const char* const TitulosPagina[NumVistas + 1] = {"", "Prof.", "Grupo", "Aula", "Profes.", "Grupos", "Aulas"};
// The pages after the views: component name and caption.
struct PaginaFija
{
    const char* nombre;
    const char* titulo;
};
const PaginaFija PaginaSinColocar{"TabSinColocar", "Sin colocar"};
const PaginaFija PaginaColocadas{"TabColocadas", "Colocadas"};
const PaginaFija PaginaOtros{"TabOtros", "Otros informes"};
const PaginaFija PaginaComent{"TabComent", "Comentarios"};
// The single view of each kind's navigator.
const char* const Sufijos[NumVistas + 1] = {"", "Prof", "Grup", "Aula", "Profes", "Grupos", "Aulas"};

std::string Abrev(const TEntidad& e)
{
    return plat::RecortaDerecha(std::string_view(e.ABREV, strnlen(e.ABREV, sizeof e.ABREV)),
                                plat::EspaciosYNulos);
}

int IndiceTipo(TTipoEntidades t)
{
    return static_cast<int>(t);
}

// The window's table gives the order while it holds the rows; until the data
// frame has written the model into the work tables it is empty, and the
// model's own order stands in.
bool UsaTabla(const plat::Tabla& t)
{
    return t.Activa() && t.NumRegistros() > 0;
}

} // namespace

TMarcoSoluc::TMarcoSoluc(QWidget* padre, int slot, ServiciosMarcoSoluc servicios)
    : QWidget(padre), slot_(slot), servicios_(std::move(servicios))
{
    setObjectName(QStringLiteral("MarcoSoluc"));
    setWindowTitle(QStringLiteral("Soluciones"));
    // Slot 0 lies in its panel; the others are windows of their own, kept by
    // the main window (their parent) so that they float over it and under
    // every dialog the program opens.
    const bool flotante = !padre || slot > 0;
    // Kept by a parent, it is a window the window manager keeps over that
    // one's (a transient of it, as a dialog is), with the title bar and
    // buttons of any window of its own.
    if (padre && flotante)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    else if (flotante)
        setWindowFlag(Qt::Window, true);
    ++ventanasAbiertas;

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    l->addWidget(pageControl_);
    for (int v = 1; v <= NumVistas; ++v)
        pageControl_->addTab(CreaPaginaVista(v), QString::fromLatin1(TitulosPagina[v]));
    auto pagina = [&](QWidget*& w, const PaginaFija& p) {
        w = new QWidget;
        w->setObjectName(QString::fromLatin1(p.nombre));
        pageControl_->addTab(w, QString::fromLatin1(p.titulo));
    };
    pagina(tabSinColocar_, PaginaSinColocar);
    pagina(tabColocadas_, PaginaColocadas);
    pagina(tabOtros_, PaginaOtros);
    pagina(tabComent_, PaginaComent);
    pageControlOtros_ = new QTabWidget(tabOtros_);
    pageControlOtros_->setObjectName(QStringLiteral("PageControlOtros"));
    (new QVBoxLayout(tabOtros_))->addWidget(pageControlOtros_);

    edicion_.CreaPopup();
    // The lists add the inner pages of "Otros informes".
    listas_.Crea(pageControl_, tabSinColocar_, tabColocadas_, tabOtros_, pageControlOtros_);
    // The teacher lists hide the session panel, the other lists show it.
    connect(pageControlOtros_, &QTabWidget::currentChanged, this, [this] {
        FijaBotones();
        MuestraPanelSesion();
    });
    comentarios_.Crea(pageControl_, tabComent_);
    for (int v = 1; v <= NumVistas; ++v)
        edicion_.InstalaRaton(v);
    AbreTablas();
    // The single views get their geometry now; the all-entity ones when shown.
    for (int v : {2, 3, 1}) {
        vista_ = 0;
        ConfiguraRejilla(*vistas_[static_cast<size_t>(v)].rejilla,
                         PresentacionActual().FormatosCelda[FormatoDeVista(v)]);
    }
    vista_ = 1;
    rejilla_ = vistas_[1].rejilla;
    entidades_ = TTipoEntidades::Profes;
    CambioTabla(TTipoEntidades::Profes);
    for (auto& p : EstadoEditor().ListaPermutacion)
        p = {-1, -1};
    EstadoEditor().SesionPorPoner = SeleccionEdicion().SesionSeleccionada = SeleccionEdicion().SesionEditada =
        -1;
    MuestraSesionEditada(-1);
    if (flotante) TamanoParaLaSemana();
    connect(pageControl_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    // Entering the window from elsewhere (the docked one has no activation of its own).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        if (ahora && isAncestorOf(ahora) && !(antes && isAncestorOf(antes))) PageControlEnter();
    });
}

TMarcoSoluc::~TMarcoSoluc()
{
    // The focus moves while the children go: this window hears it no more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // A close posts a row left in edit: what it throws is said, never let out
    // of the destructor, which would end the program.
    const bool ultima = --ventanasAbiertas == 0;
    for (plat::Tabla* t : {&tablaProf_, &tablaGrup_, &tablaAula_})
        CierraTablaDiciendo(*t);
    if (ultima && textosAbiertos_ && DataMod) CierraTablaDiciendo(DataMod->TablaTextosCelda);
}

void TMarcoSoluc::TamanoParaLaSemana()
{
    if (!rejilla_) return;
    const TGeometriaRejilla& g = rejilla_->Geometria();
    QSize semana(2 * rejilla_->frameWidth(), 2 * rejilla_->frameWidth());
    for (int c = 0; c < g.NumColumnas(); ++c)
        semana.rwidth() += g.AnchoColumna(c) + g.GrosorLinea();
    for (int f = 0; f < g.NumFilas(); ++f)
        semana.rheight() += g.AltoFila(f) + g.GrosorLinea();
    // What the window puts around its grid: the page's bar, the tabs, the
    // margins (the grid's own hint is what the layout gave it room for).
    ensurePolished();
    const QSize alrededor = (sizeHint() - rejilla_->sizeHint()).expandedTo(QSize(0, 0));
    QSize tamano = semana + alrededor;
    // The screen's room, less the window manager's frame and title bar.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        tamano = tamano.boundedTo(pantalla->availableGeometry().size() - QSize(16, 48));
    resize(tamano.expandedTo(minimumSizeHint()));
}

QWidget* TMarcoSoluc::CreaPaginaVista(int v)
{
    PaginaEntidad& p = vistas_[static_cast<size_t>(v)];
    p.pagina = new QWidget;
    p.pagina->setObjectName(QString::fromLatin1(NombresPagina[v]));
    auto* l = new QVBoxLayout(p.pagina);
    l->setContentsMargins(2, 2, 2, 2);
    if (v <= 3) {
        // One entity's week: a navigator over the window's table and the row's names.
        auto* barra = new QHBoxLayout;
        const TTipoEntidades tipo = EntidadesDeVista(v);
        const char* botones[][2] = {
            {"Primero", "|<"}, {"Anterior", "<"}, {"Siguiente", ">"}, {"Ultimo", ">|"}};
        for (int b = 0; b < 4; ++b) {
            auto* t = new QToolButton;
            t->setObjectName(QStringLiteral("DBNavigator%1%2")
                                 .arg(QString::fromLatin1(Sufijos[v]), QString::fromLatin1(botones[b][0])));
            t->setText(QString::fromLatin1(botones[b][1]));
            t->setProperty(plat::PropiedadDato, true);
            barra->addWidget(t);
            connect(t, &QToolButton::clicked, this, [this, tipo, b] {
                plat::Tabla& tabla = TablaDe(tipo);
                if (UsaTabla(tabla)) {
                    switch (b) {
                    case 0:
                        tabla.Primero();
                        break;
                    case 1:
                        tabla.Anterior();
                        break;
                    case 2:
                        tabla.Siguiente();
                        break;
                    default:
                        tabla.Ultimo();
                        break;
                    }
                } else {
                    // Without the work tables the model's order stands in.
                    const int n = NumEntidades(tipo);
                    int& e = entidadSinTabla_[static_cast<size_t>(IndiceTipo(tipo))];
                    e = b == 0 ? 0 : b == 1 ? std::max(0, e - 1) : b == 2 ? std::min(n - 1, e + 1) : n - 1;
                    e = std::max(0, e);
                }
                CambioTabla(tipo);
            });
        }
        p.abrev = new QLabel;
        p.abrev->setObjectName(QStringLiteral("labAbrev%1").arg(QString::fromLatin1(Sufijos[v])));
        barra->addSpacing(12);
        barra->addWidget(p.abrev);
        barra->addSpacing(12);
        if (tipo == TTipoEntidades::Grupos) {
            const char* partes[] = {"labTurnoGrup", "labNivelGrup", "labCursoGrup", "labGrupoGrup"};
            for (size_t i = 0; i < p.partesGrupo.size(); ++i) {
                p.partesGrupo[i] = new QLabel;
                p.partesGrupo[i]->setObjectName(QString::fromLatin1(partes[i]));
                barra->addWidget(p.partesGrupo[i]);
                barra->addSpacing(8);
            }
            barra->addStretch(1);
        } else {
            p.nombre = new QLabel;
            p.nombre->setObjectName(QStringLiteral("labNombre%1").arg(QString::fromLatin1(Sufijos[v])));
            barra->addWidget(p.nombre, 1);
        }
        l->addLayout(barra);
    }
    p.rejilla = new TRejillaDibujo;
    p.rejilla->setObjectName(QString::fromLatin1(NombresRejilla[v]));
    InstalaDibujoVista(*p.rejilla, [this, v] { return EstadoDe(v); });
    l->addWidget(p.rejilla, 1);
    return p.pagina;
}

void TMarcoSoluc::AbreTablas()
{
    // The work tables exist once a data set is loaded; without them (or
    // without the data module) the model's own order stands in.
    // One that cannot be looked at or read (another program keeps it) is said, and
    // stands in as missing.
    for (plat::Tabla* t : {&tablaProf_, &tablaGrup_, &tablaAula_}) {
        if (!DataMod) continue;
        if (!plat::EjecutaOrden(
                [t] {
                    if (!t->Existe()) return;
                    t->Abre();
                    t->Primero();
                },
                IdiomaActual().TituloAtencion))
            t->Cierra();
    }
    if (DataMod && !DataMod->TablaTextosCelda.Activa()) {
        bool abiertos = textosAbiertos_;
        textosAbiertos_ = plat::EjecutaOrden(
                              [&abiertos] {
                                  if (!DataMod->TablaTextosCelda.Existe()) return;
                                  DataMod->TablaTextosCelda.Abre();
                                  abiertos = true;
                              },
                              IdiomaActual().TituloAtencion) &&
                          abiertos;
    } else if (DataMod) {
        textosAbiertos_ = true;
    }
}

plat::Tabla& TMarcoSoluc::TablaDe(TTipoEntidades tipo)
{
    switch (tipo) {
    case TTipoEntidades::Grupos:
        return tablaGrup_;
    case TTipoEntidades::Aulas:
        return tablaAula_;
    default:
        return tablaProf_;
    }
}

std::string TMarcoSoluc::AbrevActual() const
{
    const TTipoEntidades tipo = EntidadesDeVista(vista_);
    const TEntidad* arr = ArrayEntidades(tipo);
    const int e = entidadTipo_[static_cast<size_t>(IndiceTipo(tipo))];
    return arr && IndiceValido(e, NumEntidades(tipo)) ? Abrev(arr[e]) : std::string();
}

TRejillaDibujo* TMarcoSoluc::RejillaDeVista(int vista) const
{
    return vista >= 1 && vista <= NumVistas ? vistas_[static_cast<size_t>(vista)].rejilla : nullptr;
}

TEstadoVista TMarcoSoluc::EstadoDe(int v) const
{
    TEstadoVista e;
    e.Vista = v;
    e.Entidades = EntidadesDeVista(v);
    e.Formato = &PresentacionActual().FormatosCelda[FormatoDeVista(v)];
    e.PeriodosVista = e.Formato->HoraHasta - e.Formato->HoraDesde + 1;
    e.Entidad = entidadTipo_[static_cast<size_t>(IndiceTipo(e.Entidades))];
    e.FilasVista = EstadoEditor().FilasVista;
    e.NumFilasVista = EstadoEditor().NumFilasVista;
    return e;
}

void TMarcoSoluc::FijaEntidadDeVista(int v, int entidad)
{
    entidadTipo_[static_cast<size_t>(IndiceTipo(EntidadesDeVista(v)))] = entidad;
    if (v == vista_) entidad_ = entidad;
}

TEstadoVista TMarcoSoluc::EstadoVista() const
{
    return EstadoDe(vista_ ? vista_ : 1);
}

void TMarcoSoluc::CopiaPortapapeles()
{
    if (vista_ < 1) return;
    CopiaVistaPortapapeles(this, servicios_, QString::fromStdString(NombrePagina()), vista_,
                           [this] { return EstadoVista(); });
}

void TMarcoSoluc::ConfiguraRejilla(TRejillaDibujo& rejilla, const TFormatoCelda& formato)
{
    TEstadoVista e = EstadoDe(vista_ ? vista_ : 1);
    e.Vista = vista_ ? vista_ : 1;
    e.Formato = &formato;
    periodosVista_ = formato.HoraHasta - formato.HoraDesde + 1;
    e.PeriodosVista = periodosVista_;
    if (vista_ == 0) e.Vista = 1; // before a view is chosen every grid gets the single-view geometry
    // Every activation lays the grid out again, and a floating window is
    // activated only after the press that picked a cell: the cell and the
    // scroll stay where they were, or a double click would act on the first cell.
    TGeometriaRejilla& g = rejilla.Geometria();
    const int columna = g.Columna(), fila = g.Fila(), primeraColumna = g.PrimeraColumna(),
              primeraFila = g.PrimeraFila();
    ConfiguraRejillaVista(rejilla, e);
    g.MueveActual(columna, fila);
    g.Desplaza(primeraColumna, primeraFila);
    rejilla.Actualiza();
}

void TMarcoSoluc::RellenaFilas(TTipoEntidades tipo)
{
    std::vector<int> ids;
    plat::Tabla& t = TablaDe(tipo);
    const int n = NumEntidades(tipo);
    if (UsaTabla(t)) {
        const plat::Campo* id = t.BuscaCampo("ID");
        const int filas = t.FilasVisibles();
        for (int f = 0; id && f < filas; ++f)
            ids.push_back(std::atoi(t.TextoEnFila(f, id->Indice()).c_str()));
    } else {
        for (int i = 0; i < n; ++i)
            ids.push_back(i);
    }
    RellenaFilasVista(ids, MaxFilasVista);
    int& e = entidadTipo_[static_cast<size_t>(IndiceTipo(tipo))];
    if (e >= n) e = 0;
}

void TMarcoSoluc::MuestraFila(TTipoEntidades tipo)
{
    const int v = tipo == TTipoEntidades::Profes ? 1 : tipo == TTipoEntidades::Grupos ? 2 : 3;
    PaginaEntidad& p = vistas_[static_cast<size_t>(v)];
    const int e = entidadTipo_[static_cast<size_t>(IndiceTipo(tipo))];
    TEntidad* arr = ArrayEntidades(tipo);
    const TEntidad* en = arr && IndiceValido(e, NumEntidades(tipo)) ? &arr[e] : nullptr;
    auto campo = [](const char* c, size_t n) {
        return plat::AQString(plat::RecortaDerecha(std::string_view(c, strnlen(c, n)), plat::EspaciosYNulos));
    };
    p.abrev->setText(en ? plat::AQString(Abrev(*en)) : QString());
    if (p.nombre) p.nombre->setText(en ? campo(en->Nombre, sizeof en->Nombre) : QString());
    if (tipo != TTipoEntidades::Grupos) return;
    // The group's name area holds its four parts one after another.
    const char* partes[] = {en ? en->TURNO() : nullptr, en ? en->NIVEL() : nullptr,
                            en ? en->CURSO() : nullptr, en ? en->GRUPO() : nullptr};
    const size_t anchos[] = {2, 6, 4, 2};
    for (size_t i = 0; i < p.partesGrupo.size(); ++i)
        p.partesGrupo[i]->setText(partes[i] ? campo(partes[i], anchos[i]) : QString());
}

void TMarcoSoluc::CambioTabla(TTipoEntidades tipo)
{
    plat::Tabla& t = TablaDe(tipo);
    TEntidad* arr = ArrayEntidades(tipo);
    const int n = NumEntidades(tipo);
    int entidad = 0;
    if (UsaTabla(t)) {
        const plat::Campo* c = t.BuscaCampo("ABREV");
        const int fila = t.FilaVisibleActual();
        const std::string abrev =
            c && fila >= 0 ? plat::RecortaDerecha(t.TextoEnFila(fila, c->Indice()), plat::EspaciosYNulos)
                           : "";
        for (int i = 0; arr && i < n; ++i)
            if (Abrev(arr[i]) == abrev) {
                entidad = i;
                break;
            }
    } else {
        entidad = entidadSinTabla_[static_cast<size_t>(IndiceTipo(tipo))];
        if (!IndiceValido(entidad, n)) entidad = 0;
    }
    entidadTipo_[static_cast<size_t>(IndiceTipo(tipo))] = entidad;
    if (EntidadesDeVista(vista_) == tipo) {
        entidades_ = tipo;
        entidad_ = entidad;
    }
    MuestraFila(tipo);
    ActualizaResumen();
    // While another window positions this one (the data frame's count and
    // this window's own, one inside the other) the focus stays where it is:
    // the user is typing there.
    if (rejilla_ && !(DataMod && DataMod->Sincronizando > 0)) EnfocaPagina(tipo);
}

void TMarcoSoluc::EnfocaPagina(TTipoEntidades tipo)
{
    const int v = pageControl_->currentIndex() + 1;
    if (v < 1 || v > NumVistas || EntidadesDeVista(v) != tipo) return;
    TRejillaDibujo* r = vistas_[static_cast<size_t>(v)].rejilla;
    r->setFocus();
    r->viewport()->update();
}

void TMarcoSoluc::OrdenaTabla(TTipoEntidades tipo, const std::string& indice)
{
    plat::Tabla& t = TablaDe(tipo);
    if (!t.Activa()) return;
    t.FijaIndice(indice);
    if (vista_ > 3 && EntidadesDeVista(vista_) == tipo) PageControlChange();
}

bool TMarcoSoluc::PosicionaEn(TTipoEntidades tipo, const std::string& abrev)
{
    plat::Tabla& t = TablaDe(tipo);
    const bool guarda = DataMod != nullptr;
    if (guarda) ++DataMod->Sincronizando;
    bool hallado = false;
    if (UsaTabla(t)) {
        const plat::Campo* c = t.BuscaCampo("ABREV");
        for (int f = 0; c && f < t.FilasVisibles(); ++f)
            if (plat::RecortaDerecha(t.TextoEnFila(f, c->Indice()), plat::EspaciosYNulos) ==
                plat::RecortaDerecha(abrev, plat::EspaciosYNulos)) {
                hallado = t.IrAFilaVisible(f);
                break;
            }
    } else {
        TEntidad* arr = ArrayEntidades(tipo);
        for (int i = 0; arr && i < NumEntidades(tipo); ++i)
            if (Abrev(arr[i]) == plat::RecortaDerecha(abrev, plat::EspaciosYNulos)) {
                entidadSinTabla_[static_cast<size_t>(IndiceTipo(tipo))] = i;
                hallado = true;
                break;
            }
    }
    if (hallado) CambioTabla(tipo);
    if (guarda) --DataMod->Sincronizando;
    return hallado;
}

void TMarcoSoluc::MuestraVista(int vista)
{
    if (vista >= 1 && vista <= NumVistas) pageControl_->setCurrentIndex(vista - 1);
}

void TMarcoSoluc::PageControlChange()
{
    plat::CuentaMientras enCurso(enCurso_);
    if (servicios_.OcultarBusqueda) servicios_.OcultarBusqueda();
    if (servicios_.ActualizarTitulo) servicios_.ActualizarTitulo();
    const int v = pageControl_->currentIndex() + 1;
    if (v >= 1 && v <= NumVistas) {
        const TTipoEntidades tipo = EntidadesDeVista(v);
        if (v > 3) RellenaFilas(tipo);
        vista_ = v;
        entidades_ = tipo;
        rejilla_ = vistas_[static_cast<size_t>(v)].rejilla;
        ConfiguraRejilla(*rejilla_, PresentacionActual().FormatosCelda[FormatoDeVista(v)]);
        CambioTabla(tipo);
        rejilla_->viewport()->update();
    }
    MuestraPanelSesion();
    FijaBotones();
}

void TMarcoSoluc::FijaBotones()
{
    if (!servicios_.FijaBotones) return;
    const int i = pageControl_->currentIndex();
    const bool vista = i >= 0 && i < NumVistas;
    const bool comentarios = pageControl_->currentWidget() == tabComent_;
    const bool informeProf = ListaDeProfesores();
    servicios_.FijaBotones(vista, !comentarios && !informeProf, !comentarios);
}

void TMarcoSoluc::FormActivate()
{
    if (enCurso_ || regenerando || QApplication::activeModalWidget()) return;
    plat::CuentaMientras enCurso(enCurso_);
    // Run from the window's own activation, its checks writing the work
    // tables: a command of its own.
    plat::EjecutaOrden(
        [&] {
            if (Escuela().ReorganizacionAutomatica && Escuela().SistemaReorganizado == 0) {
                plat::ValorMientras enRegeneracion(regenerando, true);
                Regenerar(Escuela());
            }
            if (servicios_.Activado) servicios_.Activado(slot_);
            PageControlChange();
        },
        IdiomaActual().TituloAtencion);
}

void TMarcoSoluc::PageControlEnter()
{
    if (enCurso_ || regenerando || QApplication::activeModalWidget()) return;
    if (Escuela().HayErrores && servicios_.VuelveADatos && servicios_.VuelveADatos()) return;
    // The all-entity views follow the order chosen in the data frame.
    if (DataMod) {
        plat::Tabla* suyas[] = {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula};
        plat::Tabla* mias[] = {&tablaProf_, &tablaGrup_, &tablaAula_};
        // A row of the data frame that cannot be written keeps its edit
        // there, and says why.
        for (int i = 0; i < 3; ++i)
            plat::EjecutaOrden(
                [&] {
                    if (suyas[i]->Activa() && suyas[i]->Modificado()) suyas[i]->Publica();
                    if (mias[i]->Activa() && suyas[i]->Activa() && mias[i]->Indice() != suyas[i]->Indice())
                        mias[i]->FijaIndice(suyas[i]->Indice());
                },
                IdiomaActual().TituloAtencion);
    }
    FormActivate();
    if (rejilla_ && pageControl_->currentIndex() < NumVistas) rejilla_->setFocus();
}

void TMarcoSoluc::ConfiguraCelda()
{
    if (vista_ < 1) return;
    TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(vista_)];
    {
        plat::CuentaMientras enCurso(enCurso_);
        if (servicios_.ConfiguraCelda) {
            servicios_.ConfiguraCelda(this, f, vista_);
        } else {
            TFormConfCelda d(f, vista_, this);
            if (servicios_.Traduce) servicios_.Traduce(&d);
            d.exec();
        }
    }
    if (rejilla_) ConfiguraRejilla(*rejilla_, f);
}

void TMarcoSoluc::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The docked window gets no activation of its own: its first showing
    // stands for it, once the shell has finished placing it.
    if (!mostrada_) {
        mostrada_ = true;
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void TMarcoSoluc::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) FormActivate();
}

void TMarcoSoluc::closeEvent(QCloseEvent* e)
{
    e->accept();
    GuardaComentarios();
    SeleccionEdicion().SesionEditada = -1;
    if (servicios_.Cerrado) servicios_.Cerrado(slot_);
    deleteLater();
}

QString TMarcoSoluc::UltimoResumen()
{
    return ultimoResumen;
}

void TMarcoSoluc::ActualizaResumen()
{
    // The last floating window that is the active one, else the docked one.
    // While no solution window is the active one (the main window, a report
    // just closed, a server that activates nothing by itself) the current
    // solution window stands for it: the command ran there.
    TMarcoSoluc* porSlot[10] = {};
    bool abiertas[10], activas[10];
    QWidget* activa = QApplication::activeWindow();
    if (!qobject_cast<TMarcoSoluc*>(activa) && servicios_.VentanaActual) activa = servicios_.VentanaActual();
    for (int i = 0; i < 10; ++i) {
        // This window knows itself even before the main window lists it.
        if (i == slot_)
            porSlot[i] = this;
        else if (servicios_.VentanaDeSlot)
            porSlot[i] = qobject_cast<TMarcoSoluc*>(servicios_.VentanaDeSlot(i));
        abiertas[i] = porSlot[i] != nullptr;
        activas[i] = porSlot[i] && porSlot[i]->isWindow() && activa == porSlot[i];
    }
    // Whatever moved a session may have moved it in another window's view:
    // each window draws the timetable as it is now.
    RepintaVentanas();
    const int slot = VentanaDelResumen(abiertas, activas);
    if (slot < 0) return;
    TMarcoSoluc* w = porSlot[slot];
    const int v = w->pageControl_->currentIndex() + 1;
    if (v < 1 || v > NumVistas) return;
    if (v <= 3 && NumEntidades(EntidadesDeVista(v)) <= 0) return;
    // The teacher, group or room above the week as the data have it now (a
    // name edited in the data frame meanwhile).
    if (v <= 3) w->MuestraFila(EntidadesDeVista(v));
    if (w->rejilla_) w->rejilla_->viewport()->update();
    const int entidad = w->entidadTipo_[static_cast<size_t>(IndiceTipo(EntidadesDeVista(v)))];
    ultimoResumen = plat::AQString(TextoResumen(v, entidad));
    if (w->servicios_.MuestraResumen) w->servicios_.MuestraResumen(ultimoResumen);
}

// ---- the current cell ----

const TEntidad* TMarcoSoluc::Entidades() const
{
    return ArrayEntidades(EntidadesDeVista(vista_ ? vista_ : 1));
}

bool TMarcoSoluc::CeldaActual(int& dia, int& hueco, int& entidad) const
{
    const int i = pageControl_->currentIndex() + 1;
    if (i < 1 || i > NumVistas || !rejilla_) return false;
    const TEstadoVista e = EstadoDe(i);
    return ::CeldaActual(e, rejilla_->Columna(), rejilla_->Fila(),
                         PresentacionActual().FormatosCelda[FormatoDeVista(i)].MediaActual, dia, hueco,
                         entidad);
}

// The names the pages were given when they were made, not read back from
// the controls.
std::string TMarcoSoluc::NombrePagina() const
{
    const QWidget* w = pageControl_->currentWidget();
    if (!w) return {};
    for (int v = 1; v <= NumVistas; ++v)
        if (w == vistas_[static_cast<size_t>(v)].pagina) return NombresPagina[v];
    const std::pair<const QWidget*, const PaginaFija&> fijas[] = {{tabSinColocar_, PaginaSinColocar},
                                                                  {tabColocadas_, PaginaColocadas},
                                                                  {tabOtros_, PaginaOtros},
                                                                  {tabComent_, PaginaComent}};
    for (const auto& [pagina, fija] : fijas)
        if (w == pagina) return fija.nombre;
    return {};
}

std::string TMarcoSoluc::NombrePaginaOtros() const
{
    return listas_.NombrePaginaOtros();
}

bool TMarcoSoluc::ListaDeProfesores() const
{
    const TListaSolucion l = listas_.ListaMostrada();
    return l == TListaSolucion::InfoProf || l == TListaSolucion::ProfDisp;
}

bool TMarcoSoluc::PaginaVista() const
{
    const int i = pageControl_->currentIndex();
    return i >= 0 && i < NumVistas;
}

void TMarcoSoluc::MuestraPanelSesion()
{
    MuestraPanelSesion(SeleccionEdicion().SesionSeleccionada, SeleccionEdicion().TextoLibreSeleccionado);
}

void TMarcoSoluc::MuestraPanelSesion(int sesion, int texto)
{
    const bool oculto = pageControl_->currentWidget() == tabComent_ || ListaDeProfesores();
    QWidget* p = servicios_.PanelSesion ? servicios_.PanelSesion(!oculto) : nullptr;
    SeleccionEdicion().TextoLibreSeleccionado = texto;
    SeleccionEdicion().SesionSeleccionada = sesion;
    if (auto* panel = qobject_cast<TFormInfoSesion*>(p)) {
        panel->FijaMarco(this);
        if (vista_ >= 1 && vista_ <= NumVistas) panel->FijaEntidades(EntidadesDeVista(vista_));
        int dia, hueco, entidad;
        if (CeldaActual(dia, hueco, entidad)) panel->FijaCelda(entidad, dia, hueco);
        panel->MuestraInfo();
    }
    ActualizaResumen();
}

void TMarcoSoluc::RepintaVentanas()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<TMarcoSoluc*>(w)) m->RepintaVistas();
}

void TMarcoSoluc::RepintaVistas()
{
    for (int v = 1; v <= NumVistas; ++v)
        if (TRejillaDibujo* r = RejillaDeVista(v)) r->viewport()->update();
}
