// The data frame's pages: their controls, the show handler of each page, the
// cross table's page, the entity pages' sort and bulk-add buttons, the
// captions from the language file and the layout the data-entry options
// give the frame.
#include "dataentry/ui/PaginasMarco.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Renombrado.h"
#include "dataentry/Renumera.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/BuscarMarco.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/FiltroMarco.h"
#include "dataentry/ui/LadoMarco.h"
#include "dataentry/ui/PanelesMarco.h"
#include "dataentry/ui/RejillasMarco.h"
#include "dataentry/ui/ResumenPrefPagina.h"
#include "dataentry/ui/ServiciosMarcoDatos.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "platform/Ambito.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

using namespace entrada;
using namespace modelo;

using plat::ColumnaRejilla;

namespace {

// A teacher's, group's or room's value the table has written (one it
// refused, as when another program keeps the table, changes nothing).
void MarcaEntidadEscrita()
{
    Escuela().DatosModificados = 1;
    TablasModificadas = 1;
}

constexpr int LongitudComentario = 1190;

std::string T(const char* clave, const char* defecto)
{
    return TraduceTexto(clave, defecto);
}

// The subject-line columns: the subject-line page's grid and the lower grids
// of the entity and connection pages (narrower, with their own titles).
std::vector<ColumnaRejilla> ColumnasAsig(bool deEntidad)
{
    const int a = deEntidad ? 1 : 0;
    const int anchos[2][15] = {{4, 6, 6, 6, 6, 4, 1, 4, 3, 8, 4, 4, 8, 3, 4},
                               {4, 6, 6, 6, 6, 6, 1, 4, 4, 8, 4, 3, 8, 3, 4}};
    const char* const campos[15] = {"N",     "ASIG",     "GRUP",    "PROF",     "AULA",
                                    "ACTIV", "EDIFICIO", "NALUM",   "NHORAS",   "SESI",
                                    "TIPO",  "NCON",     "SESICON", "NCONFLEX", "NIVELCON"};
    const char* const titulos[15] = {"N\xBA",
                                     "Asig.",
                                     "Grupo",
                                     "Prof.",
                                     "Aula",
                                     "Activ.",
                                     "Edif",
                                     "N\xBA~Alum",
                                     "N\xBA~Hor",
                                     "Sesiones",
                                     "Tipo",
                                     "Conex",
                                     "Sesiones~Conexi\xF3n",
                                     "Conex~Flex",
                                     "Nivel~CFlex"};
    std::vector<ColumnaRejilla> c;
    for (int i = 0; i < 15; ++i)
        c.push_back({campos[i], anchos[a][i], titulos[i]});
    return c;
}

std::vector<ColumnaRejilla> ColumnasAsigDeProf()
{
    std::vector<ColumnaRejilla> c{
        {"N", 4, "N\xBA"}, {"ASIG", 7, "Asig."}, {"NIVEL", 7, "Nivel"}, {"CURSO", 5, "Curso"}};
    for (int j = 1; j <= 10; ++j) {
        c.push_back({"PR" + std::to_string(j), 6, std::to_string(j) + "~Prof"});
        c.push_back({"NGR" + std::to_string(j), 3, "~NGr"});
    }
    return c;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

// ---- creation ----

PaginasMarco::PaginasMarco(TDataMod& modulo, LadoPaginasMarco& marco, PanelesMarco& paneles,
                           FiltroMarco& filtro, BuscarMarco& buscar)
    : m_(modulo), marco_(marco), paneles_(paneles), filtro_(filtro), buscar_(buscar)
{
}

PaginasMarco::~PaginasMarco() = default;

void PaginasMarco::Suelta()
{
    m_.TablaNomAsg.Desuscribe(suscripcionNomAsg_);
    for (auto& [t, id] : suscripciones_)
        t->Desuscribe(id);
    // The controls go before the models and tables they show.
    rejillas_.clear();
    edits_.clear();
    navegadores_.clear();
}

void PaginasMarco::CreaPaginas(QTabWidget* paginas, QSplitter* split)
{
    paginas_ = paginas;
    // Every tab is there from the start (its caption, its place, whether the
    // options show it); what a page holds is made when it is first needed.
    auto pagina = [&](const char* nombre, const char* titulo, PaginaMarco p) {
        auto* w = new QWidget(paginas_);
        w->setObjectName(QString::fromLatin1(nombre));
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        paginas_->addTab(w, plat::AQString(titulo));
        paginasPorIndice_.emplace_back(w, p);
        construidas_.push_back(false);
    };
    pagina("TabNomAsg", "Nombres de asig", PaginaMarco::NomAsg);
    pagina("TabProfes", "Profes.", PaginaMarco::Profes);
    pagina("TabGrupos", "Grupos", PaginaMarco::Grupos);
    pagina("TabAulas", "Aulas", PaginaMarco::Aulas);
    pagina("TabPGA", "Pr/Gr/As", PaginaMarco::PrGrAs);
    paginas_->setTabToolTip(paginas_->count() - 1, QStringLiteral("Cuadro de Profesores frente a grupos"));
    pagina("TabAsig", "Asignaturas", PaginaMarco::Asig);
    pagina("TabAsigProf", "Asig. de prof.", PaginaMarco::AsigProf);
    pagina("TabConex", "Conex.", PaginaMarco::Conex);
    pagina("TabResPref", "Resumen de pref.", PaginaMarco::ResumenPref);
    pagina("TabComent", "Coment.", PaginaMarco::Comentarios);
    ConstruyePagina(PaginaMarco::NomAsg);
    // Edits by hand of the tables the grids show mark the data set changed,
    // whether or not their grid has been made yet.
    for (plat::Tabla* t : {&m_.TablaAsigEstruct, &m_.TablaAsig, &m_.TablaAsigProf})
        SuscribeTabla(*t);
    ConstruyePagina(PaginaMarco::Comentarios);

    // The error list under the pages.
    auto* marcoErrores = new QWidget(split);
    auto* l = new QVBoxLayout(marcoErrores);
    l->setContentsMargins(0, 0, 0, 0);
    errores_ = CreaRejilla(marcoErrores, "gridErrores", m_.TablaErrores, {{"TEXTO", 122, "TEXTO"}});
    errores_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click or Enter on an error goes to what it is about.
    QObject::connect(errores_, &QAbstractItemView::activated, marco_.Ventana(),
                     [this] { marco_.SaltaError(); });
    split->addWidget(marcoErrores);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    QObject::connect(split, &QSplitter::splitterMoved, marco_.Ventana(), [this] {
        if (Escuela().HayErrores) marco_.AjustaPanelErrores();
    });

    // The activity guard of the subject names.
    // An edited subject name goes into its slot at once, and a new
    // abbreviation into the lines and teacher-subject rows using it.
    suscripcionNomAsg_ = m_.TablaNomAsg.Suscribe([this](plat::Tabla& t, plat::Campo* c) {
        CambioNomAsg(c);
        if (!c && !m_.SinEventos && !m_.Comprobando && PaginaActiva() == PaginaMarco::NomAsg)
            paneles_.MuestraPanelColor();
        if (c && Escuela().EventosActivos && t.Estado() != plat::EstadoTabla::Navegando && t.Modificado() &&
            RegistroNomAsigEditado(m_)) {
            RecargaModelos(&m_.TablaAsig);
            RecargaModelos(&m_.TablaAsigEstruct);
            RecargaModelos(&m_.TablaAsigProf);
        }
    });
    // Moving to another teacher, group, room or connection shows its lines.
    for (auto [t, p] :
         {std::pair{&m_.TablaProf, PaginaMarco::Profes}, std::pair{&m_.TablaGrup, PaginaMarco::Grupos},
          std::pair{&m_.TablaAula, PaginaMarco::Aulas}, std::pair{&m_.TablaConex, PaginaMarco::Conex}}) {
        const PaginaMarco pagina = p;
        suscripciones_.emplace_back(t, t->Suscribe([this, pagina](plat::Tabla& tabla, plat::Campo* c) {
            // A check walks the tables: it moves nothing the user sees.
            if (c || filtrando_ || marco_.Validando() || m_.SinEventos || m_.Comprobando ||
                PaginaActiva() != pagina || tabla.Estado() != plat::EstadoTabla::Navegando)
                return;
            // Told from wherever the row moved (a destructor's release of
            // the table's views among them), it numbers the lines it shows
            // in their table: a table another program keeps is said here.
            plat::EjecutaOrden([&] {
                if (pagina == PaginaMarco::Conex) {
                    paneles_.MuestraPanelConex();
                    MuestraLineasDeConex();
                    return;
                }
                MuestraLineasDeEntidad(false);
                // The solution window follows, unless it is the one moving us.
                if (m_.Sincronizando == 1) return;
                if (ServiciosDelMarco().SincronizaSolucion) ServiciosDelMarco().SincronizaSolucion();
                AsignaClaves(Escuela());
                CambioRegistroEntidad(pagina);
            });
        }));
    }
}

PaginasMarco::ControlesEntidad& PaginasMarco::Entidad(char tipo)
{
    return entidades_[tipo == 'P' ? 0 : tipo == 'G' ? 1 : 2];
}

void PaginasMarco::EnfocaNumero(char tipo)
{
    if (tipo != 'P' && tipo != 'G' && tipo != 'A') return;
    if (QLineEdit* e = Entidad(tipo).numero) e->setFocus();
}

bool PaginasMarco::PaginaConstruida(PaginaMarco p) const
{
    const int i = IndiceDePagina(p);
    return i >= 0 && construidas_[static_cast<size_t>(i)];
}

void PaginasMarco::ConstruyePaginas()
{
    for (const auto& [w, p] : paginasPorIndice_)
        ConstruyePagina(p);
}

void PaginasMarco::ConstruyePagina(PaginaMarco p)
{
    const int indice = IndiceDePagina(p);
    if (indice < 0 || construidas_[static_cast<size_t>(indice)]) return;
    const auto i = static_cast<size_t>(indice);
    construidas_[i] = true;
    QWidget* w = paginasPorIndice_[i].first;
    const size_t rejillasAntes = rejillas_.size();
    switch (p) {
    case PaginaMarco::NomAsg:
        CreaRejilla(w, "DBGridNomAsg", m_.TablaNomAsg,
                    {{"N", 4, "N\xBA"},
                     {"ABREV", 5, "Abrev"},
                     {"ABREV8", 8, "Abrev.larga"},
                     {"NOMBRE", 39, "Nombre"},
                     {"POND", 5, "Pond."},
                     {"ACTIV", 5, "Activ."}});
        RejillaHecha("DBGridNomAsg")
            ->setItemDelegateForColumn(5, new plat::DelegadoCasilla(QStringLiteral("1"), QStringLiteral("0"),
                                                                    RejillaHecha("DBGridNomAsg")));
        break;
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas:
        CreaPaginaEntidad(w, p == PaginaMarco::Profes ? 'P' : p == PaginaMarco::Grupos ? 'G' : 'A');
        PreparaRejillaLineas(RejillaHecha(p == PaginaMarco::Profes   ? "DBGridAsigProf"
                                          : p == PaginaMarco::Grupos ? "DBGridAsigGrup"
                                                                     : "DBGridAsigAula"));
        break;
    case PaginaMarco::PrGrAs:
        CreaPaginaPGA(w);
        break;
    case PaginaMarco::Asig:
        filtro_.CreaBarraFiltro(w);
        CreaRejilla(w, "DBGridAsig", m_.TablaAsig, ColumnasAsig(false));
        filtro_.CreaBotonFiltro(RejillaHecha("DBGridAsig"));
        PreparaRejillaLineas(RejillaHecha("DBGridAsig"));
        break;
    case PaginaMarco::AsigProf:
        if (plat::RejillaTabla* r =
                CreaRejilla(w, "DBGridAsigDeProf", m_.TablaAsigProf, ColumnasAsigDeProf())) {
            plat::ModeloTabla& m = *r->Modelo();
            r->setItemDelegateForColumn(
                m.ColumnaDeCampo("ASIG"),
                new DelegadoLineaMarco(marco_, m_.TablaNomAsgList, "ASIG", "NOMBRE", r));
            auto* profes = new DelegadoLineaMarco(marco_, m_.TablaProfList, "PR", "NOMBRE", r);
            for (int j = 1; j <= 10; ++j)
                r->setItemDelegateForColumn(m.ColumnaDeCampo("PR" + std::to_string(j)), profes);
        }
        break;
    case PaginaMarco::Conex:
        CreaCabeceraConex(w);
        PreparaRejillaLineas(RejillaHecha("DBGridConex"));
        break;
    case PaginaMarco::ResumenPref:
        CreaPaginaResumen(w);
        break;
    case PaginaMarco::Comentarios: {
        memo_ = new QPlainTextEdit(w);
        memo_->setObjectName(QStringLiteral("MemoComent"));
        w->layout()->addWidget(memo_);
        if (Escuela().ComentarioDatos) memo_->setPlainText(plat::AQString(Escuela().ComentarioDatos));
        QObject::connect(memo_, &QPlainTextEdit::textChanged, marco_.Ventana(), [this] {
            // Typed into the data set's comment: the question before quitting
            // must know, though the text reaches the model when the page is left.
            Escuela().DatosModificados = 1;
            // The data comment has room for so many characters: the rest is cut.
            const QString t = memo_->toPlainText();
            if (t.size() > LongitudComentario) {
                QSignalBlocker b(memo_);
                memo_->setPlainText(t.left(LongitudComentario));
                memo_->moveCursor(QTextCursor::End);
            }
        });
        break;
    }
    default:
        break;
    }
    {
        TDataMod::SinEventosAmbito sinEventos(m_);
        // The titles and columns the frame's texts and options give its grids.
        if (rejillas_.size() != rejillasAntes)
            for (auto& [nombre, r] : rejillas_)
                if (w->isAncestorOf(r)) TextosRejilla(nombre, r);
        OpcionesControles();
    }
    if (p == PaginaMarco::Profes) ListaAsigProf();
    OrdenTabPagina(w);
    // Made while its tab is shown (the tab was clicked): the controls show at
    // once, before anything paints, as they would have been made with the
    // frame.
    if (w->isVisible())
        for (QWidget* h : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!(h->isHidden() && h->testAttribute(Qt::WA_WState_ExplicitShowHide))) h->setVisible(true);
    // Translated by the language file as the rest of the frame was: at once
    // when it shows, else once the pages made meanwhile are all there.
    if (marco_.Traducido()) {
        porTraducir_ = true;
        if (w->isVisible() || !marco_.Calentando()) TraducePendiente();
    }
}

void PaginasMarco::OrdenTabPagina(QWidget* pagina)
{
    // A control made after the window joins its Tab order last, after every
    // other control of the window: a page made late would send Tab from its
    // last control out of the frame, to the main window's first control. Its
    // controls go where the page stands, right after the tabs, so Tab goes on
    // to the frame's next control as from a page made with the frame.
    QWidget* anterior = paginas_->tabBar();
    QWidget* ventana = pagina->window();
    std::vector<QWidget*> controles;
    for (QWidget* x = ventana->nextInFocusChain(); x && x != ventana; x = x->nextInFocusChain())
        if (pagina->isAncestorOf(x) && (x->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !x->focusProxy())
            controles.push_back(x);
    for (QWidget* x : controles) {
        QWidget::setTabOrder(anterior, x);
        anterior = x;
    }
}

void PaginasMarco::TraducePendiente()
{
    if (!porTraducir_) return;
    porTraducir_ = false;
    if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(marco_.Ventana());
}

void PaginasMarco::PreparaRejillaLineas(plat::RejillaTabla* r)
{
    if (!r || !r->Modelo()) return;
    plat::ModeloTabla& m = *r->Modelo();
    struct Busqueda
    {
        const char* campo;
        plat::Tabla* lista;
        const char* descripcion;
    };
    const Busqueda busquedas[] = {{"ASIG", &m_.TablaNomAsgList, "NOMBRE"},
                                  {"GRUP", &m_.TablaGrupList, ""},
                                  {"PROF", &m_.TablaProfList, "NOMBRE"},
                                  {"AULA", &m_.TablaAulaList, "NOMBRE"},
                                  {"ACTIV", &m_.TablaNomAsgList, "NOMBRE"}};
    for (const Busqueda& b : busquedas)
        r->setItemDelegateForColumn(m.ColumnaDeCampo(b.campo),
                                    new DelegadoLineaMarco(marco_, *b.lista, b.campo, b.descripcion, r));
    r->setItemDelegateForColumn(
        m.ColumnaDeCampo("TIPO"),
        new plat::DelegadoCombo({QString(), QStringLiteral("G"), QStringLiteral("B")}, false, r));
    QStringList niveles{QString()};
    for (int i = 1; i <= 9; ++i)
        niveles << QString::number(i);
    r->setItemDelegateForColumn(m.ColumnaDeCampo("NIVELCON"), new plat::DelegadoCombo(niveles, false, r));
}

// The edits of an entity's fields, each with its label.
QWidget* PaginasMarco::CreaDatosEntidad(QWidget* padre, char tipo, plat::Tabla& t)
{
    auto* datos = new QWidget(padre);
    auto* g = new QGridLayout(datos);
    g->setContentsMargins(0, 0, 0, 0);
    struct Def
    {
        const char* campo;
        const char* nombre;
        const char* etiqueta;
        int ancho;
    };
    std::vector<Def> defs;
    if (tipo == 'P')
        defs = {{"ABREV", "wwDBEditAbrevProf", "Abrev.", 6},
                {"N", "wwDBEditNumProf", "N\xFAmero", 6},
                {"NOMBRE", "wwDBEditNombreProf", "Nombre", 40},
                {"MAXHDIA", "wwDBEditMaxHDia",
                 "M\xE1x. horas/d\xED"
                 "a",
                 4},
                {"MINHDIA", "wwDBEditMinHDia",
                 "M\xEDn. horas/d\xED"
                 "a",
                 4},
                {"DEPART", "wwDBLookupDepartProf", "Departamento", 30}};
    else if (tipo == 'G')
        defs = {{"ABREV", "wwDBEditAbrevGrup", "Abrev.", 6},
                {"N", "wwDBEditNumGrup", "N\xFAmero", 6},
                {"TURNO", "wwDBEditTurno", "Turno", 2},
                {"NIVEL", "wwDBEditNivel", "Nivel", 6},
                {"CURSO", "wwDBEditCurso", "Curso", 4},
                {"GRUPO", "wwDBEditGrupo", "Grupo", 2},
                {"MAXALUM", "wwDBEditMaxAlumGrup", "M\xE1x. alumnos", 5}};
    else
        defs = {{"ABREV", "wwDBEditAbrevAula", "Abrev.", 6},
                {"N", "wwDBEditNumAula", "N\xFAmero", 6},
                {"NOMBRE", "wwDBEditNombreAula", "Nombre", 40},
                {"MAXALUM", "wwDBEditMaxAlumAula", "M\xE1x. alumnos", 5},
                {"EDIFICIO", "wwDBEditEdificio", "Edificio", 2}};
    const int letra = marco_.Ventana()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int fila = 0;
    for (const Def& d : defs) {
        QLabel* etiqueta = Etiqueta(datos, (std::string("L") + d.nombre).c_str(), d.etiqueta);
        g->addWidget(etiqueta, fila, 0);
        QWidget* control = nullptr;
        if (std::strcmp(d.campo, "DEPART") == 0) {
            auto* b = new BusquedaCampo(t, d.campo, m_.TablaDepart, "DEP", datos);
            // A department typed once is in the list for the next teachers.
            auto escrito = [this, b] {
                MarcaEntidadEscrita();
                const std::string dep = plat::DeQString(b->currentText());
                plat::Tabla& deps = m_.TablaDepart;
                if (!deps.Activa()) deps.Abre();
                if (!deps.Localiza(plat::Filtro("DEP", dep))) {
                    plat::SinAborto([&] {
                        deps.Anade();
                        deps("DEP").FijaTexto(dep);
                        deps.Publica();
                    });
                }
                EntidadPublicada('P');
            };
            b->FijaEscritura({true, etiqueta, escrito});
            control = b;
        } else {
            auto* e = new EditCampo(t, d.campo, datos);
            // A school typed from nothing starts on empty pages: what is typed
            // there makes the first teacher, group or room.
            auto escrito = [this, tipo] {
                MarcaEntidadEscrita();
                EntidadPublicada(tipo);
            };
            e->FijaEscritura({true, etiqueta, escrito});
            edits_.push_back(e);
            if (std::strcmp(d.campo, "N") == 0) Entidad(tipo).numero = e;
            if (std::strcmp(d.campo, "ABREV") == 0) Entidad(tipo).abrev = e;
            control = e;
        }
        control->setObjectName(QString::fromLatin1(d.nombre));
        control->setFixedWidth(d.ancho * letra + 16);
        g->addWidget(control, fila, 1, Qt::AlignLeft);
        ++fila;
    }
    g->setRowStretch(fila, 1);
    return datos;
}

// Navigator, sort buttons and bulk add.
QWidget* PaginasMarco::CreaColumnaEntidad(QWidget* padre, char tipo, plat::Tabla& t)
{
    const char* suf = tipo == 'P' ? "Prof" : tipo == 'G' ? "Grup" : "Aula";
    auto* columna = new QWidget(padre);
    auto* v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    const char* textoInsertar = tipo == 'P'   ? "Insertar registro nuevo"
                                : tipo == 'G' ? "Insertar nuevo grupo"
                                              : "Insertar nueva aula";
    auto* nav = new NavegadorTabla(t,
                                   tipo == 'P'   ? QStringLiteral("wwDBNavigator1")
                                   : tipo == 'G' ? QStringLiteral("wwDBNavigator2")
                                                 : QStringLiteral("wwDBNavigator3"),
                                   plat::AQString(textoInsertar), true, columna);
    // Every move leaves the focus on the number of the shown entity kind.
    nav->AlPulsar([this, tipo](NavegadorTabla::Boton b) {
        char foco = tipo;
        if (b != NavegadorTabla::Insertar)
            foco = marco_.EntidadesTab() == Escuela().Grupos   ? 'G'
                   : marco_.EntidadesTab() == Escuela().Aulas  ? 'A'
                   : marco_.EntidadesTab() == Escuela().Profes ? 'P'
                                                               : tipo;
        EnfocaNumero(foco);
    });
    nav->AlBuscar([this, tipo] { buscar_.BuscaEnNavegador(tipo); });
    navegadores_.push_back(nav);
    v->addWidget(nav);
    auto* orden = new QGroupBox(QStringLiteral("Ordenar por:"), columna);
    orden->setObjectName(QStringLiteral("GBOrden") + QString::fromLatin1(suf));
    auto* ho = new QHBoxLayout(orden);
    struct Boton
    {
        const char* nombre;
        const char* texto;
    };
    std::vector<Boton> botones;
    if (tipo == 'P')
        botones = {{"BNumProf", "N\xFAmero"},
                   {"BAbrevProf", "Abrev."},
                   {"BNombreProf", "Nombre"},
                   {"BDepartProf", "Depart."}};
    else if (tipo == 'G')
        botones = {{"BNumGrup", "N\xFAmero"}, {"BAbrevGrup", "Abrev."}, {"BGrupGrup", "Grupo"}};
    else
        botones = {{"BNumAula", "N\xFAmero"},
                   {"BNomAula", "Nombre"},
                   {"BAbrevAula", "Abrev."},
                   {"BEdifAula", "Edificio"}};
    int tag = 0;
    for (const Boton& b : botones) {
        auto* boton = new QPushButton(plat::AQString(b.texto), orden);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setProperty("Tag", ++tag);
        QObject::connect(boton, &QPushButton::clicked, marco_.Ventana(),
                         [this, tipo, tag] { plat::EjecutaOrden([&] { OrdenaEntidades(tipo, tag); }); });
        ho->addWidget(boton);
    }
    v->addWidget(orden);
    const char* anadir = tipo == 'P'   ? "A\xF1"
                                         "adir profesores (desde plantilla)"
                         : tipo == 'G' ? "A\xF1"
                                         "adir Grupo (desde plantilla)"
                                       : "A\xF1"
                                         "adir aulas (desde plantilla)";
    auto* bAnadir = new QPushButton(plat::AQString(anadir), columna);
    bAnadir->setObjectName(tipo == 'P'   ? QStringLiteral("BAnadirProfes")
                           : tipo == 'G' ? QStringLiteral("BAnadirGrupo")
                                         : QStringLiteral("BAnadirAulas"));
    QObject::connect(bAnadir, &QPushButton::clicked, marco_.Ventana(),
                     [this, tipo] { plat::EjecutaOrden([&] { AnadeDesdePlantilla(tipo); }); });
    Entidad(tipo).anadir = bAnadir;
    v->addWidget(bAnadir, 0, Qt::AlignLeft);
    v->addStretch(1);
    return columna;
}

QWidget* PaginasMarco::CreaPaginaEntidad(QWidget* pagina, char tipo)
{
    plat::Tabla& t = tipo == 'P' ? m_.TablaProf : tipo == 'G' ? m_.TablaGrup : m_.TablaAula;
    const char* suf = tipo == 'P' ? "Prof" : tipo == 'G' ? "Grup" : "Aula";
    auto* cabecera = new QWidget(pagina);
    cabecera->setObjectName(QStringLiteral("Panel") + QString::fromLatin1(suf));
    auto* h = new QHBoxLayout(cabecera);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(CreaDatosEntidad(cabecera, tipo, t));
    h->addWidget(CreaColumnaEntidad(cabecera, tipo, t));
    if (tipo == 'P') {
        lbAsigProf_ = new QListWidget(cabecera);
        lbAsigProf_->setObjectName(QStringLiteral("LBAsigProf"));
        lbAsigProf_->setMaximumWidth(20 *
                                     marco_.Ventana()->fontMetrics().horizontalAdvance(QLatin1Char('0')));
        h->addWidget(lbAsigProf_);
    }
    h->addStretch(1);
    pagina->layout()->addWidget(cabecera);
    CreaRejilla(pagina,
                tipo == 'P'   ? "DBGridAsigProf"
                : tipo == 'G' ? "DBGridAsigGrup"
                              : "DBGridAsigAula",
                m_.TablaAsigEstruct, ColumnasAsig(true));
    return cabecera;
}

QWidget* PaginasMarco::CreaCabeceraConex(QWidget* pagina)
{
    auto* cabecera = new QWidget(pagina);
    cabecera->setObjectName(QStringLiteral("PanelConex"));
    auto* h = new QHBoxLayout(cabecera);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Etiqueta(cabecera, "LConex", "Conexi\xF3n"));
    auto* e = new EditCampo(m_.TablaConex, "ABREV", cabecera);
    e->setObjectName(QStringLiteral("wwDBEditConex"));
    e->setReadOnly(true);
    e->setFixedWidth(6 * marco_.Ventana()->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 16);
    edits_.push_back(e);
    h->addWidget(e);
    lflex_ = Etiqueta(cabecera, "LFlex", "");
    h->addWidget(lflex_);
    auto* nav =
        new NavegadorTabla(m_.TablaConex, QStringLiteral("wwDBNavigatorConex"), QString(), true, cabecera);
    nav->FijaEdicion(false);
    nav->AlBuscar([this] { buscar_.BuscaEnNavegador('C'); });
    navegadores_.push_back(nav);
    h->addWidget(nav);
    h->addStretch(1);
    pagina->layout()->addWidget(cabecera);
    CreaRejilla(pagina, "DBGridConex", m_.TablaAsigEstruct, ColumnasAsig(true));
    return cabecera;
}

// ---- show handlers ----

void PaginasMarco::MuestraPaginaActual(bool forzar)
{
    switch (PaginaActiva()) {
    case PaginaMarco::NomAsg:
        TabNomAsgShow();
        break;
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas:
        TabEntidadShow(PaginaActiva(), forzar);
        break;
    case PaginaMarco::Asig:
        TabAsigShow();
        break;
    case PaginaMarco::AsigProf:
        TabAsigProfShow();
        break;
    case PaginaMarco::Conex:
        TabConexShow();
        break;
    case PaginaMarco::Comentarios:
        TabComentShow();
        break;
    case PaginaMarco::PrGrAs:
        TabPGAShow();
        break;
    case PaginaMarco::ResumenPref:
        TabResPrefShow();
        break;
    default:
        marco_.DesactivaEdicion();
        break;
    }
}

void PaginasMarco::TabNomAsgShow()
{
    marco_.FijaTablaActual(&m_.TablaNomAsg);
    marco_.FijaTablaMaestra(nullptr);
    marco_.FijaRejillaActual(Rejilla("DBGridNomAsg"));
    marco_.DesactivaEdicion();
    marco_.ActivaComandos({ComandoDatos::Buscar, ComandoDatos::SuprimirLinea}, true);
    Renumera(m_, m_.TablaNomAsg, IndiceNomAsg);
    paneles_.MuestraPanelColor();
    // A data set without subject names starts with one to fill in.
    plat::Tabla& t = m_.TablaNomAsg;
    if (Escuela().NumNomAsig == 0 && t.Activa() && t.NumRegistros() == 0 &&
        t.Estado() == plat::EstadoTabla::Navegando)
        plat::SinAborto([&] { t.Anade(); });
    RecargaModelos(&t);
}

void PaginasMarco::TabEntidadShow(PaginaMarco p, bool forzar)
{
    const char* grid = p == PaginaMarco::Profes   ? "DBGridAsigProf"
                       : p == PaginaMarco::Grupos ? "DBGridAsigGrup"
                                                  : "DBGridAsigAula";
    plat::RejillaTabla* propia = Rejilla(grid);
    if (marco_.RejillaActual() == propia && !forzar) return;
    marco_.DesactivaEdicion();
    if (!m_.TablaAsigEstruct.Activa()) m_.TablaAsigEstruct.Abre();
    marco_.FijaTablaActual(&m_.TablaAsigEstruct);
    marco_.FijaTablaMaestra(p == PaginaMarco::Profes   ? &m_.TablaProf
                            : p == PaginaMarco::Grupos ? &m_.TablaGrup
                                                       : &m_.TablaAula);
    marco_.FijaRejillaActual(propia);
    marco_.FijaEntidadesTab(p == PaginaMarco::Profes   ? Escuela().Profes
                            : p == PaginaMarco::Grupos ? Escuela().Grupos
                                                       : Escuela().Aulas);
    MuestraLineasDeEntidad();
    if (propia && propia->Modelo()) {
        const int edificio = propia->Modelo()->ColumnaDeCampo("EDIFICIO");
        const int fila = std::max(propia->Modelo()->FilaActual(), 0);
        if (edificio >= 0 && propia->Modelo()->rowCount() > 0)
            propia->setCurrentIndex(propia->Modelo()->index(fila, edificio));
    }
    for (EditCampo* e : edits_)
        e->Muestra();
}

void PaginasMarco::MuestraLineasDeEntidad(bool paneles)
{
    const PaginaMarco p = PaginaActiva();
    plat::Tabla* maestra = p == PaginaMarco::Profes   ? &m_.TablaProf
                           : p == PaginaMarco::Grupos ? &m_.TablaGrup
                           : p == PaginaMarco::Aulas  ? &m_.TablaAula
                                                      : nullptr;
    plat::Tabla& lineas = m_.TablaAsigEstruct;
    if (!maestra || !lineas.Activa() || filtrando_) return;
    std::optional<plat::ValorMientras<bool>> filtrando(std::in_place, filtrando_, true);
    const std::string campo = p == PaginaMarco::Profes ? "PROF" : p == PaginaMarco::Grupos ? "GRUP" : "AULA";
    const std::string& indice = p == PaginaMarco::Profes   ? IndiceProf
                                : p == PaginaMarco::Grupos ? IndiceGrup
                                                           : IndiceAula;
    std::string abrev;
    // At the end of the table (the navigator's last-row button) the last row is
    // still the current one.
    if (maestra->Activa() && maestra->NumRegistros() > 0 && maestra->NumRegistro() > 0)
        abrev = maestra->CampoPorNombre("ABREV").ComoTexto();
    PublicaPendiente(lineas);
    // From one entity's lines straight to another's: the whole table is never
    // shown (and ordered) in between. No entity, no lines: "####" is no
    // abbreviation.
    lineas.FijaFiltro(plat::Filtro(campo, abrev.empty() ? std::string("####") : abrev));
    lineas.FijaFiltrada(true);
    Renumera(m_, lineas, indice);
    lineas.Primero();
    filtrando.reset();
    RecargaModelos(&lineas);
    if (paneles) RefrescaPanelesEntidad();
}

void PaginasMarco::RenumeraLineasMostradas()
{
    switch (PaginaActiva()) {
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas:
        // The same record: its side panels stay as they are.
        MuestraLineasDeEntidad(false);
        break;
    case PaginaMarco::Conex:
        MuestraLineasDeConex();
        break;
    default:
        break;
    }
}

void PaginasMarco::RefrescaPanelesEntidad()
{
    if (PaginaActiva() == PaginaMarco::Profes) ListaAsigProf();
    paneles_.ActualizaPanelPref();
}

void PaginasMarco::CambioRegistroEntidad(PaginaMarco pagina)
{
    int* ultimo = pagina == PaginaMarco::Profes   ? &UltimoRegistroProf
                  : pagina == PaginaMarco::Grupos ? &UltimoRegistroGrup
                  : pagina == PaginaMarco::Aulas  ? &UltimoRegistroAula
                                                  : nullptr;
    plat::Tabla* t = pagina == PaginaMarco::Profes   ? &m_.TablaProf
                     : pagina == PaginaMarco::Grupos ? &m_.TablaGrup
                                                     : &m_.TablaAula;
    if (!ultimo) return;
    const int registro = t->Activa() ? static_cast<int>(t->NumRegistro()) : -1;
    if (registro == *ultimo) return;
    *ultimo = registro;
    if (marco_.RejillaActual()) EntraSaleRejilla(marco_.RejillaActual(), false);
    RefrescaPanelesEntidad();
    for (NavegadorTabla* n : navegadores_)
        if (&n->TablaBase() == t) n->update();
}

void PaginasMarco::TabAsigShow()
{
    PublicaPendiente(m_.TablaAsigEstruct);
    marco_.FijaTablaActual(&m_.TablaAsig);
    marco_.FijaTablaMaestra(nullptr);
    marco_.FijaRejillaActual(Rejilla("DBGridAsig"));
    marco_.DesactivaEdicion();
    marco_.ActivaComandos({ComandoDatos::Buscar, ComandoDatos::SuprimirLinea}, true);
    filtro_.RellenaBarraFiltro();
    filtro_.AplicaBarraFiltro();
    Renumera(m_, m_.TablaAsig, IndiceAsig);
    plat::Tabla& t = m_.TablaAsig;
    plat::RejillaTabla* r = marco_.RejillaActual();
    // An empty data set starts with a line to fill in, in edit.
    bool anadida = false;
    if (Escuela().NumLineasAsig == 0 && t.Activa() && t.NumRegistros() == 0 &&
        t.Estado() == plat::EstadoTabla::Navegando)
        anadida = plat::SinAborto([&] { t.Anade(); });
    RecargaModelos(&t);
    if (r && r->Modelo()) {
        const int edificio = r->Modelo()->ColumnaDeCampo("EDIFICIO");
        const int fila = std::max(r->Modelo()->FilaActual(), 0);
        if (edificio >= 0 && r->Modelo()->rowCount() > 0)
            r->setCurrentIndex(r->Modelo()->index(fila, edificio));
    }
    if (anadida && t.Activa() && t.Estado() == plat::EstadoTabla::Navegando && t.NumRegistros() > 0)
        plat::SinAborto([&] { t.Edita(); });
}

void PaginasMarco::TabAsigProfShow()
{
    EscribeAsigProf(m_);
    marco_.FijaTablaActual(&m_.TablaAsigProf);
    marco_.FijaTablaMaestra(nullptr);
    marco_.FijaRejillaActual(Rejilla("DBGridAsigDeProf"));
    marco_.DesactivaEdicion();
    marco_.ActivaComandos({ComandoDatos::Buscar, ComandoDatos::SuprimirLinea}, true);
    // An order the table cannot take is said; the page shows the rows just
    // written, in the order they have.
    plat::EjecutaOrden([&] { m_.TablaAsigProf.FijaIndice(IndiceAsigProf); });
    RecargaModelos(&m_.TablaAsigProf);
}

void PaginasMarco::TabConexShow()
{
    for (int& e : Escuela().EstadoDistribucion)
        e = 0;
    EscribeConex(m_);
    marco_.DesactivaEdicion();
    if (!m_.TablaAsigEstruct.Activa()) m_.TablaAsigEstruct.Abre();
    marco_.FijaTablaActual(&m_.TablaAsigEstruct);
    marco_.FijaTablaMaestra(&m_.TablaConex);
    marco_.FijaRejillaActual(Rejilla("DBGridConex"));
    MuestraLineasDeConex();
}

void PaginasMarco::MuestraLineasDeConex()
{
    plat::Tabla& conex = m_.TablaConex;
    plat::Tabla& lineas = m_.TablaAsigEstruct;
    plat::RejillaTabla* r = Rejilla("DBGridConex");
    if (filtrando_ || !r) return;
    const bool hay = conex.Activa() && conex.NumRegistros() > 0;
    r->setEnabled(hay);
    if (!hay || !lineas.Activa()) {
        if (lflex_) lflex_->clear();
        return;
    }
    std::optional<plat::ValorMientras<bool>> filtrando(std::in_place, filtrando_, true);
    const std::string abrev = conex("ABREV").ComoTexto();
    const int n = std::atoi(abrev.c_str());
    const bool flexible =
        Escuela().Conexiones && n > 0 && n < MaxConexiones && Escuela().Conexiones[n].Reparto != 0;
    if (lflex_) lflex_->setText(flexible ? plat::AQString(TraduceTexto("SFlexible", "Flexible")) : QString());
    PublicaPendiente(lineas);
    // Straight from one connection's lines to another's, as for the entities.
    lineas.FijaFiltro(plat::Filtro(flexible ? "NCONFLEX" : "NCON", abrev));
    lineas.FijaFiltrada(true);
    Renumera(m_, lineas, IndiceConex);
    lineas.Primero();
    filtrando.reset();
    RecargaModelos(&lineas);
    if (r->Modelo()) {
        const int edificio = r->Modelo()->ColumnaDeCampo("EDIFICIO");
        if (edificio >= 0 && r->Modelo()->rowCount() > 0)
            r->setCurrentIndex(r->Modelo()->index(std::max(r->Modelo()->FilaActual(), 0), edificio));
    }
}

void PaginasMarco::TabComentShow()
{
    marco_.DesactivaEdicion();
    marco_.ActivaComandos({ComandoDatos::Imprimir}, false);
    if (InterfazComandosDatos* c = ServiciosDelMarco().Comandos ? ServiciosDelMarco().Comandos() : nullptr)
        c->MuestraFuentes(false);
    QString texto = Escuela().ComentarioDatos ? plat::AQString(Escuela().ComentarioDatos) : QString();
    // A comment ending in a line break shows no empty last line.
    if (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    else if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    memo_->setPlainText(texto);
}

void PaginasMarco::ListaAsigProf()
{
    if (!lbAsigProf_) return;
    lbAsigProf_->clear();
    plat::Tabla& t = m_.TablaProf;
    if (!t.Activa() || t.NumRegistros() == 0 || !Escuela().AsigProf) return;
    const std::string abrev = t("ABREV").ComoTexto();
    for (int i = 0; i < Escuela().NumAsigProf; ++i) {
        const TAsigProf& a = Escuela().AsigProf[i];
        for (int j = 0; j < 10; ++j) {
            if (abrev != a.PR[j]) continue;
            // The subject's hours in that course are counted in half hours.
            const double horas = ObtenHorasAsigCurso(a.ASIG, a.NIVEL, a.CURSO) * 0.5 * a.NGR[j];
            char linea[96];
            std::snprintf(linea, sizeof linea, "%d grups de %s niv %s cur %s (%2.1f h)", a.NGR[j], a.ASIG,
                          a.NIVEL, a.CURSO, horas);
            lbAsigProf_->addItem(plat::AQString(linea));
        }
    }
}

// ---- entity pages' buttons ----

void PaginasMarco::OrdenaEntidades(char tipo, int tag)
{
    static const char* const indices[3][4] = {{"N", "ABREV", "NOMBRE", "DEPART"},
                                              {"N", "ABREV", "TNCG", nullptr},
                                              {"N", "NOMBRE", "ABREV", "EDIFICIO"}};
    const int k = tipo == 'P' ? 0 : tipo == 'G' ? 1 : 2;
    if (tag < 1 || tag > 4 || !indices[k][tag - 1]) return;
    const std::string indice = indices[k][tag - 1];
    plat::Tabla* tablas[3] = {};
    if (tipo == 'P')
        tablas[0] = &m_.TablaProf, tablas[1] = &m_.TablaProfList, tablas[2] = &m_.TablaProfTemp;
    else if (tipo == 'G')
        tablas[0] = &m_.TablaGrup, tablas[1] = &m_.TablaGrupList, tablas[2] = &m_.TablaGrupTemp;
    else
        tablas[0] = &m_.TablaAula, tablas[1] = &m_.TablaAulaList, tablas[2] = &m_.TablaAulaTemp;
    for (plat::Tabla* t : tablas) {
        if (!t->Activa()) continue;
        PublicaPendiente(*t);
        // Every table of the kind has each of these tags (tested): what fails
        // here ends the command, said by its EjecutaOrden.
        t->FijaIndice(indice);
    }
    if (ServiciosDelMarco().OrdenaSolucion) ServiciosDelMarco().OrdenaSolucion(tipo, indice);
    ::VaciarErrores(Escuela());
    if (tipo == 'P')
        LeeProfes(m_);
    else if (tipo == 'G')
        LeeGrupos(m_);
    else
        LeeAulas(m_);
    ServDatos().AjustarPanelSol();
    paneles_.MuestraPanelPref();
    EnfocaNumero(tipo);
    for (EditCampo* e : edits_)
        e->Muestra();
    marco_.AjustaPanelErrores();
}

void PaginasMarco::AnadeDesdePlantilla(char tipo)
{
    const auto& dialogo = ServiciosDelMarco().AnadirDesdePlantilla;
    if (!dialogo || Escuela().ImpedirCambiarNombres) return;
    plat::Tabla& t = tipo == 'P' ? m_.TablaProf : tipo == 'G' ? m_.TablaGrup : m_.TablaAula;
    if (tipo == 'P') LeeProfes(m_);
    {
        plat::ControlesRetenidos retenidos(t);
        dialogo(marco_.Ventana(), tipo);
    }
    Escuela().DatosModificados = 1;
    CambiosPendientes = 1;
    TablasModificadas = 1;
    // Whatever the dialog did, the model is read again from the tables.
    if (tipo == 'P') {
        LeeProfes(m_);
    } else if (tipo == 'A') {
        LeeAulas(m_);
    } else {
        LeeNomAsig(m_);
        // The lines' table has the tag (tested): a row that cannot be posted
        // ends the command, said, as the read below would end it.
        m_.TablaAsig.FijaIndice("N");
        LeeAsig(m_);
        LeeGrupos(m_);
    }
    RecargaModelos();
    for (EditCampo* e : edits_)
        e->Muestra();
}

// ---- the cross table's page ("Pr/Gr/As"): the table docked in its page,
// its cell commands and the calls the line commands and listings make ----

void PaginasMarco::CreaPaginaPGA(QWidget* pagina)
{
    pga_ = new TablaCruzada(m_, pagina);
    pagina->layout()->addWidget(pga_);
    // The cross table's cells have the frame's popup of cell commands.
    QAbstractItemView* tabla = pga_->Vista();
    QMenu* menu = marco_.MenuPGA();
    tabla->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tabla, &QWidget::customContextMenuRequested, menu,
                     [menu, tabla](const QPoint& p) { menu->popup(tabla->viewport()->mapToGlobal(p)); });
    pga_->ComandosCelda([this](bool conLinea) {
        marco_.ActivaComandos({ComandoDatos::Cortar, ComandoDatos::Copiar, ComandoDatos::Borrar}, conLinea);
    });
    pga_->DatosCambiados([] {
        Escuela().DatosModificados = 1;
        TablasModificadas = CambiosPendientes = 1;
    });
    pga_->CeldaCambiada([this] { paneles_.ActualizaPanelPref(); });
}

void PaginasMarco::TabPGAShow()
{
    // The page has no table of its own: the edit commands follow the cells.
    marco_.FijaTablaActual(nullptr);
    marco_.FijaTablaMaestra(nullptr);
    marco_.FijaRejillaActual(nullptr);
    marco_.FijaEntidadesTab(nullptr);
    marco_.DesactivaEdicion();
    pga_->TabPGAShow();
}

TablaCruzada* PaginasMarco::TablaPGA() const
{
    // The cross table keeps the kinds of its rows and columns and the lines
    // of its cells: whoever reads it finds it made.
    if (!pga_) const_cast<PaginasMarco*>(this)->ConstruyePagina(PaginaMarco::PrGrAs);
    return pga_;
}

int PaginasMarco::LeeCeldaPGA(int fila, int columna) const
{
    TablaPGA();
    return pga_ ? pga_->Cuadro().LeeCelda(fila, columna) : VACIO;
}

char PaginasMarco::FilasPGA() const
{
    TablaPGA();
    return pga_ ? pga_->Cuadro().Filas() : 'P';
}

char PaginasMarco::ColumnasPGA() const
{
    TablaPGA();
    return pga_ ? pga_->Cuadro().Columnas() : 'G';
}

void PaginasMarco::CreaPaginaResumen(QWidget* pagina)
{
    resumen_ = new PaginaResumenPref(pagina);
    pagina->layout()->addWidget(resumen_);
}

void PaginasMarco::TabResPrefShow()
{
    marco_.DesactivaEdicion();
    paneles_.OcultaPaneles();
    resumen_->TabResPrefShow(m_.TablaNomAsgList, m_.TablaProfList, m_.TablaGrupList, m_.TablaAulaList);
}

// ---- captions and option layout ----

void PaginasMarco::TraduceTextos()
{
    TDataMod::SinEventosAmbito sinEventos(m_);
    buscar_.TraduceTextos();
    for (auto& [nombre, r] : rejillas_)
        TextosRejilla(nombre, r);
    // Pages by the data-entry options.
    auto muestra = [&](PaginaMarco p, bool si) {
        if (const int i = IndiceDePagina(p); i >= 0) paginas_->setTabVisible(i, si);
    };
    muestra(PaginaMarco::PrGrAs, Escuela().VistaPrGrAs != 0);
    muestra(PaginaMarco::AsigProf, Escuela().ProfIndeterminado != 0);
    OpcionesControles();
}

void PaginasMarco::TextosRejilla(const std::string& nombre, plat::RejillaTabla* r)
{
    if (!r || !r->Modelo()) return;
    const std::string sesiones = T("SSesiones", "Sesiones"), conex = T("SConex", "Conex"),
                      flex = T("SFlex", "Flex"), nivel = T("SNivel", "Nivel");
    // (field, title) for the subject-name grid, then for the subject-line
    // grids and the teacher-subject grid.
    if (nombre == "DBGridNomAsg") {
        const std::pair<const char*, std::string> nomAsg[] = {{"N", T("SNum", "N\xBA")},
                                                              {"ABREV", T("SAbrev", "Abrev")},
                                                              {"ABREV8", T("SAbrevLarga", "Abrev.larga")},
                                                              {"NOMBRE", T("SNombre", "Nombre")},
                                                              {"POND", T("SPond", "Pond.")}};
        for (const auto& [campo, titulo] : nomAsg)
            r->Modelo()->FijaTitulo(campo, titulo);
        r->AjustaAnchos();
    } else if (nombre == "DBGridAsig" || nombre == "DBGridAsigProf" || nombre == "DBGridAsigGrup" ||
               nombre == "DBGridAsigAula" || nombre == "DBGridConex") {
        const std::pair<const char*, std::string> lineas[] = {
            {"N", T("SNum", "N\xBA")},
            {"ASIG", T("SAsig", "Asig.")},
            {"GRUP", T("SGrupo", "Grupo")},
            {"PROF", T("SProf", "Prof.")},
            {"AULA", T("SAula", "Aula")},
            {"NALUM", T("SNalum", "N\xBA~Alum")},
            {"NHORAS", T("SNHor", "N\xBA~Hor")},
            {"SESI", sesiones},
            {"TIPO", T("STipo", "Tipo")},
            {"NCON", conex},
            {"SESICON", sesiones + "~" + T("SConexion", "Conexi\xF3n")},
            {"NCONFLEX", conex + "~" + flex},
            {"NIVELCON", nivel + "~" + T("SCon", "C") + flex},
            {"EDIFICIO", T("SEdif", "Edif")}};
        for (const auto& [campo, titulo] : lineas)
            r->Modelo()->FijaTitulo(campo, titulo);
        // The flexible connections' columns only where they are used.
        r->Modelo()->FijaVisible("NCONFLEX", Escuela().ConexionesFlexibles != 0);
        r->Modelo()->FijaVisible("NIVELCON", Escuela().ConexionesFlexibles != 0);
        r->AjustaAnchos();
    } else if (nombre == "DBGridAsigDeProf") {
        for (const auto& [campo, titulo] : {std::pair<const char*, std::string>{"N", T("SNum", "N\xBA")},
                                            {"ASIG", T("SAsig", "Asig.")},
                                            {"NIVEL", nivel},
                                            {"CURSO", T("SCurso", "Curso")}})
            r->Modelo()->FijaTitulo(campo, titulo);
        r->AjustaAnchos();
    }
}

void PaginasMarco::OpcionesControles()
{
    if (lbAsigProf_) lbAsigProf_->setVisible(Escuela().ProfIndeterminado != 0);
    // Names that may not change: no subject name, teacher, group or room is
    // added or deleted and no abbreviation edited here.
    const bool nombres = Escuela().ImpedirCambiarNombres == 0;
    for (const ControlesEntidad& c : entidades_) {
        if (c.abrev) c.abrev->setReadOnly(!nombres);
        if (c.anadir)
            c.anadir->setEnabled(nombres && static_cast<bool>(ServiciosDelMarco().AnadirDesdePlantilla));
    }
    const std::string borrar = T("SwwBorrarRegistro", "\xBF"
                                                      "Borrar registro actual?");
    for (NavegadorTabla* n : navegadores_) {
        if (&n->TablaBase() != &m_.TablaConex) n->FijaEdicion(nombres);
        n->FijaTextoBorrar(borrar);
    }
    if (plat::RejillaTabla* r = RejillaHecha("DBGridNomAsg")) {
        // The number and the abbreviation become fixed columns: not edited.
        std::vector<ColumnaRejilla> columnas = r->Modelo()->Columnas();
        bool cambia = false;
        for (ColumnaRejilla& c : columnas)
            if ((c.campo == "N" || c.campo == "ABREV") && c.soloLectura == nombres) {
                c.soloLectura = !nombres;
                cambia = true;
            }
        if (cambia) r->Modelo()->FijaColumnas(std::move(columnas));
    }
}

// ---- the frame's grids ----

plat::RejillaTabla* PaginasMarco::CreaRejilla(QWidget* pagina, const char* nombre, plat::Tabla& tabla,
                                              std::vector<plat::ColumnaRejilla> columnas)
{
    auto modelo = std::make_unique<ModeloMarco>(marco_, tabla, std::move(columnas));
    auto* r = new plat::RejillaTabla(pagina);
    r->setObjectName(QString::fromLatin1(nombre));
    r->FijaModelo(modelo.get());
    modelo->FijaRejilla(r);
    modelo->FijaLineas(&tabla == &m_.TablaAsig || &tabla == &m_.TablaAsigEstruct);
    modelo->Orden = [this]() -> std::string {
        const std::string* o = OrdenPagina();
        return o ? *o : std::string();
    };
    r->AjustaAnchos();
    // Enter moves on to the next cell (not in the connection page's grid):
    // after the delegate has written the edit and closed its editor, which
    // a move of our own would close first.
    r->FijaEnterSiguiente(std::strcmp(nombre, "DBGridConex") != 0 && &tabla != &m_.TablaErrores);
    if (&tabla != &m_.TablaErrores) {
        SuscribeTabla(tabla);
        // The data grids' pop-up menu, title clicks and colours.
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(r, &QWidget::customContextMenuRequested, marco_.Ventana(),
                         [this, r](const QPoint& p) {
                             if (r == RejillaHecha("DBGridNomAsg") && Escuela().ImpedirCambiarNombres) return;
                             marco_.MenuRejillas()->popup(r->viewport()->mapToGlobal(p));
                         });
        QObject::connect(r->horizontalHeader(), &QHeaderView::sectionClicked, marco_.Ventana(),
                         [this, r](int columna) { marco_.ClickTitulo(r, columna); });
        r->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }")
                                                 .arg(ColorPlataforma(ColorTituloRejilla).name()));
        QPalette pal = r->palette();
        pal.setColor(QPalette::Base, ColorPlataforma(ColorFondoRejilla));
        r->setPalette(pal);
        r->setWordWrap(true);
    }
    // Leaving a new line's cell gives it a subject to be chosen ("-"), and
    // the subject-line grid tells the new-record rule where it stands.
    QObject::connect(r->selectionModel(), &QItemSelectionModel::currentChanged, marco_.Ventana(),
                     [this, r](const QModelIndex&, const QModelIndex&) { CeldaCambiada(r); });
    modelos_.push_back(std::move(modelo));
    rejillas_[nombre] = r;
    if (pagina->layout()) pagina->layout()->addWidget(r);
    return r;
}

void PaginasMarco::SuscribeTabla(plat::Tabla& tabla)
{
    if (std::find(tablasOidas_.begin(), tablasOidas_.end(), &tabla) != tablasOidas_.end()) return;
    tablasOidas_.push_back(&tabla);
    // A row written by hand changes the data set; the frame's own writes
    // (numbering, copies) run without events.
    suscripciones_.emplace_back(&tabla, tabla.Suscribe([this](plat::Tabla& t, plat::Campo* c) {
        SigueEdicionFila(t, c);
        if (!c) return;
        // A subject line or teacher-subject row goes into the model as it
        // is typed: the checks, the save and the next insert see it.
        if (&t == &m_.TablaAsig || &t == &m_.TablaAsigEstruct || &t == &m_.TablaAsigProf) {
            // The preference panel's counts of an entity page add its lines'
            // hours up: they follow each line typed.
            if (RegistroLineaEditado(m_, t) && &t == &m_.TablaAsigEstruct) paneles_.ActualizaPanelPref();
        } else if (!m_.SinEventos && !m_.Comprobando && Escuela().EventosActivos &&
                   t.Estado() != plat::EstadoTabla::Navegando && t.Modificado()) {
            Escuela().DatosModificados = 1;
            TablasModificadas = 1;
        }
    }));
}

void PaginasMarco::SigueEdicionFila(plat::Tabla& t, plat::Campo* c)
{
    if (c) {
        if (m_.SinEventos || m_.Comprobando || !Escuela().EventosActivos ||
            t.Estado() != plat::EstadoTabla::Editando || !t.Modificado() || edicionesFila_.count(&t) ||
            !t.Archivo())
            return;
        const plat::Campo* id = t.BuscaCampo("ID");
        edicionesFila_[&t] = {t.Archivo()->Version(), id ? id->ComoEntero() : -1, Escuela().DatosModificados,
                              TablasModificadas, CambiosPendientes};
        return;
    }
    if (t.Estado() != plat::EstadoTabla::Navegando) return;
    const auto it = edicionesFila_.find(&t);
    if (it == edicionesFila_.end()) return;
    const EdicionFila e = it->second;
    edicionesFila_.erase(it);
    if (!t.Archivo() || t.Archivo()->Version() != e.version) return;
    // Nothing was written: the row shows the file's values again, and the
    // model takes them back where a field typed had reached it.
    const plat::Campo* id = t.BuscaCampo("ID");
    if (t.NumRegistros() > 0 && id && id->ComoEntero() == e.id)
        plat::EjecutaOrden([&] {
            if (&t == &m_.TablaNomAsg && RegistroNomAsigEditado(m_)) {
                RecargaModelos(&m_.TablaAsig);
                RecargaModelos(&m_.TablaAsigEstruct);
                RecargaModelos(&m_.TablaAsigProf);
            } else if (&t == &m_.TablaAsig || &t == &m_.TablaAsigEstruct) {
                LeeRegistroAsig(t, e.id);
            } else if (&t == &m_.TablaAsigProf) {
                LeeRegistroAsigProf(m_, e.id);
            }
        });
    Escuela().DatosModificados = e.datosModificados;
    TablasModificadas = e.tablasModificadas;
    CambiosPendientes = e.cambiosPendientes;
}

// ---- page order, grid events, the comment ----

PaginaMarco PaginasMarco::PaginaDeIndice(int indice) const
{
    if (indice < 0 || indice >= static_cast<int>(paginasPorIndice_.size())) return PaginaMarco::Ninguna;
    return paginasPorIndice_[static_cast<size_t>(indice)].second;
}

int PaginasMarco::IndiceDePagina(PaginaMarco p) const
{
    for (size_t i = 0; i < paginasPorIndice_.size(); ++i)
        if (paginasPorIndice_[i].second == p) return static_cast<int>(i);
    return -1;
}

PaginaMarco PaginasMarco::PaginaActiva() const
{
    return paginas_ ? PaginaDeIndice(paginas_->currentIndex()) : PaginaMarco::Ninguna;
}

void PaginasMarco::MuestraPagina(PaginaMarco p)
{
    ConstruyePagina(p);
    if (const int i = IndiceDePagina(p); i >= 0) paginas_->setCurrentIndex(i);
}

plat::RejillaTabla* PaginasMarco::RejillaHecha(const char* nombre) const
{
    auto it = rejillas_.find(nombre);
    return it == rejillas_.end() ? nullptr : it->second;
}

plat::RejillaTabla* PaginasMarco::Rejilla(const char* nombre) const
{
    static const std::pair<const char*, PaginaMarco> paginas[] = {
        {"DBGridNomAsg", PaginaMarco::NomAsg},   {"DBGridAsigProf", PaginaMarco::Profes},
        {"DBGridAsigGrup", PaginaMarco::Grupos}, {"DBGridAsigAula", PaginaMarco::Aulas},
        {"DBGridAsig", PaginaMarco::Asig},       {"DBGridAsigDeProf", PaginaMarco::AsigProf},
        {"DBGridConex", PaginaMarco::Conex}};
    // Whoever asks for a grid finds it made: building a page changes what
    // the frame shows nowhere.
    if (!RejillaHecha(nombre))
        for (const auto& [rejilla, pagina] : paginas)
            if (std::strcmp(rejilla, nombre) == 0) const_cast<PaginasMarco*>(this)->ConstruyePagina(pagina);
    return RejillaHecha(nombre);
}

std::string PaginasMarco::TextoLFlex() const
{
    return lflex_ ? plat::DeQString(lflex_->text()) : std::string();
}

void PaginasMarco::RecargaModelos(const plat::Tabla* t)
{
    for (auto& modelo : modelos_)
        if (!t || &modelo->TablaBase() == t) modelo->Recarga();
}

void PaginasMarco::RepintaRejillas()
{
    for (auto& [nombre, r] : rejillas_)
        if (r) r->viewport()->update();
}

std::string* PaginasMarco::OrdenPagina()
{
    switch (PaginaActiva()) {
    case PaginaMarco::NomAsg:
        return &IndiceNomAsg;
    case PaginaMarco::Asig:
        return &IndiceAsig;
    case PaginaMarco::Profes:
        return &IndiceProf;
    case PaginaMarco::Grupos:
        return &IndiceGrup;
    case PaginaMarco::Aulas:
        return &IndiceAula;
    case PaginaMarco::Conex:
        return &IndiceConex;
    case PaginaMarco::AsigProf:
        return &IndiceAsigProf;
    default:
        return nullptr;
    }
}

void PaginasMarco::EntraSaleRejilla(plat::RejillaTabla* r, bool entra)
{
    const bool deEntidad = r == RejillaHecha("DBGridAsigProf") || r == RejillaHecha("DBGridAsigGrup") ||
                           r == RejillaHecha("DBGridAsigAula") || r == RejillaHecha("DBGridConex");
    if (r == RejillaHecha("DBGridAsig")) {
        if (entra)
            filtro_.EstadoFiltro();
        else
            marco_.ActivaComandos({ComandoDatos::Filtro}, false);
        return;
    }
    if (!deEntidad) return;
    if (entra) {
        // The lines of the shown teacher, group, room or connection from 1.
        marco_.DesactivaEdicion();
        const std::string* orden = OrdenPagina();
        if (marco_.TablaActual() == &m_.TablaAsigEstruct && orden) {
            plat::ValorMientras filtrando(filtrando_, true);
            Renumera(m_, m_.TablaAsigEstruct, *orden);
        }
        marco_.ActivaComandos({ComandoDatos::SuprimirLinea}, true);
    } else {
        if (marco_.RejillaActual()) marco_.LimpiaSeleccion(marco_.RejillaActual());
        marco_.ActivaComandos(
            {ComandoDatos::Pegar, ComandoDatos::Cortar, ComandoDatos::Copiar, ComandoDatos::RecuperarLinea},
            false);
    }
}

void PaginasMarco::CeldaCambiada(plat::RejillaTabla* r)
{
    if (r == marco_.RejillaActual()) buscar_.TituloBuscar();
    plat::Tabla* t = marco_.TablaActual();
    if (!t || !r->Modelo() || &r->Modelo()->TablaBase() != t || !t->Activa() || t->NumRegistros() == 0 ||
        m_.SinEventos)
        return;
    if (t != &m_.TablaAsig && t != &m_.TablaAsigEstruct && t != &m_.TablaAsigProf) return;
    if (t == &m_.TablaAsig) paneles_.ActualizaPanelPref();
    // A new line nothing has been typed into yet stays open (the grid comes
    // to it as it opens): leaving it untouched drops it.
    const bool nuevaIntacta = t->Estado() == plat::EstadoTabla::Insertando && !t->Modificado();
    if (!nuevaIntacta && (*t)("ASIG").ComoTexto() == ".") EscribeCampoActual(*t, "ASIG", "-");
    if (t == &m_.TablaAsig) m_.NNuevo = (*t)("N").ComoEntero();
}

void PaginasMarco::CambioNomAsg(plat::Campo* campo)
{
    plat::Tabla& t = m_.TablaNomAsg;
    if (!campo || guardaActividad_ || m_.SinEventos || !Escuela().EventosActivos ||
        campo->Nombre() != "ACTIV" || t.Estado() == plat::EstadoTabla::Navegando || campo->ComoEntero() != 0)
        return;
    const int id = t("ID").ComoEntero();
    bool usada = false;
    for (int i = 0; i < Escuela().NumLineasAsig && !usada; ++i)
        usada = Escuela().LineasAsig[i].ASIG[0] && Escuela().LineasAsig[i].IdActiv == id;
    if (!usada) return;
    guardaActividad_ = true;
    campo->FijaEntero(1);
    guardaActividad_ = false;
    plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                         TraduceTexto("SActivUsada", "Actividad usada, no se puede desactivar"));
}

void PaginasMarco::EntidadPublicada(char tipo)
{
    plat::Tabla& t = tipo == 'P' ? m_.TablaProf : tipo == 'G' ? m_.TablaGrup : m_.TablaAula;
    if (!t.Activa() || t.NumRegistros() == 0) return;
    // The model follows the edited row at once, and the lines its
    // abbreviation; the lower grid shows the lines by the new one.
    RegistroEntidadEditado(m_, tipo == 'P'   ? ClaseEntidad::Profe
                               : tipo == 'G' ? ClaseEntidad::Grupo
                                             : ClaseEntidad::Aula);
    MuestraLineasDeEntidad();
    RecargaModelos();
    // The solution window followed the row as it was posted, before the
    // school knew a new abbreviation: it finds the record by it now.
    if (ServiciosDelMarco().SincronizaSolucion) ServiciosDelMarco().SincronizaSolucion();
    // The solution window shows the record's name and abbreviation too.
    if (ServiciosDelMarco().ActualizaResumen) ServiciosDelMarco().ActualizaResumen();
}

void PaginasMarco::GuardaComentario()
{
    if (!Escuela().ComentarioDatos || !memo_) return;
    const std::string t = plat::DeQString(memo_->toPlainText()).substr(0, LongitudComentario);
    if (std::string(Escuela().ComentarioDatos, strnlen(Escuela().ComentarioDatos, LongitudComentario)) == t)
        return;
    std::memset(Escuela().ComentarioDatos, 0, 1200);
    std::memcpy(Escuela().ComentarioDatos, t.data(), t.size());
    Escuela().DatosModificados = 1;
}

bool PaginasMarco::TextoComentario(std::string& texto) const
{
    if (!memo_) return false;
    texto = plat::DeQString(memo_->toPlainText()).substr(0, LongitudComentario);
    return true;
}
