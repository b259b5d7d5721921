#include "dataentry/ui/MarcoDatos.h"

#include "dataentry/ComprobacionesModulo.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Renumera.h"
#include "dataentry/Transferencia.h"
#include "model/Claves.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using plat::ColumnaRejilla;

namespace {

constexpr int LongitudComentario = 1190;

// The subject-line columns shared by the subject-line page (its own titles)
// and the entity pages' grids of their lines.
std::vector<ColumnaRejilla> ColumnasAsig(bool deEntidad)
{
    if (!deEntidad)
        return {{"N", 4, "N"},
                {"ASIG", 6, "Asig."},
                {"GRUP", 6, "Grupo"},
                {"PROF", 6, "Prof."},
                {"AULA", 6, "Aula"},
                {"ACTIV", 4, "Activ."},
                {"EDIFICIO", 1, "Edif"},
                {"NALUM", 4, "N\xBA~Alum"},
                {"NHORAS", 3, "N\xBA~Hor"},
                {"SESI", 8, "Sesiones"},
                {"TIPO", 4, "Tipo~Hora"},
                {"NCON", 4, "N\xBA~Con"},
                {"SESICON", 8, "Sesiones~Con"},
                {"NCONFLEX", 3, "N\xBA~CFlex"},
                {"NIVELCON", 4, "Nivel~CFlex"}};
    return {{"N", 3, "N\xBA"},
            {"ASIG", 6, "Asig"},
            {"GRUP", 6, "Grupo"},
            {"PROF", 6, "Prof."},
            {"AULA", 6, "Aula"},
            {"ACTIV", 6, "Activ."},
            {"EDIFICIO", 1, "Edif"},
            {"NALUM", 4, "N\xBA~Alum"},
            {"NHORAS", 4, "N\xBA~Hor"},
            {"SESI", 8, "Sesiones"},
            {"TIPO", 4, "Tip"},
            {"NCON", 3, "N\xBA~Conex"},
            {"SESICON", 8, "Sesiones~Conexi\xF3n"},
            {"NCONFLEX", 3, "N\xBA~CFlex"},
            {"NIVELCON", 4, "Nivel~CFlex"}};
}

std::vector<ColumnaRejilla> ColumnasAsigDeProf()
{
    std::vector<ColumnaRejilla> c{
        {"N", 3, "N\xBA"}, {"ASIG", 7, "Asig"}, {"NIVEL", 7, "Nivel"}, {"CURSO", 5, "Cur"}};
    for (int j = 1; j <= 10; ++j) {
        c.push_back({"PR" + std::to_string(j), 6, std::to_string(j) + "~Prof"});
        c.push_back({"NGR" + std::to_string(j), 3, "~NGr"});
    }
    return c;
}

// The hourglass for the length of a scope.
class Espera
{
  public:
    Espera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QGuiApplication::restoreOverrideCursor(); }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
};

// After a check: an error-free one settles the tables' changes; the data set
// is marked changed then, and also when the check found errors but the tables
// had been edited since the last one (a deleted row must not be lost without
// the save question).
void MarcaDatosModificados(bool cambiosAntes)
{
    if (HayErrores == 0) {
        TablasModificadas = 0;
        DatosModificados = 1;
    } else if (cambiosAntes) {
        DatosModificados = 1;
    }
}

} // namespace

TMarcoDatos::TMarcoDatos(TDataMod& modulo, int modo, QWidget* padre) : QWidget(padre), m_(modulo)
{
    setObjectName(QStringLiteral("MarcoDatos"));
    setWindowTitle(QStringLiteral("Datos"));
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName(QStringLiteral("SplitErrores"));
    caja->addWidget(split_);
    paginas_ = new QTabWidget(split_);
    paginas_->setObjectName(QStringLiteral("PageControl"));
    split_->addWidget(paginas_);
    m_.FijaMarco(this);
    FormCreate(modo);
}

TMarcoDatos::~TMarcoDatos()
{
    // The grids go before the models they show.
    rejillas_.clear();
    delete split_;
    split_ = nullptr;
    if (&m_.Marco() == this) m_.FijaMarco(nullptr);
}

plat::RejillaTabla* TMarcoDatos::CreaRejilla(QWidget* pagina, const char* nombre, plat::Tabla& tabla,
                                             std::vector<ColumnaRejilla> columnas)
{
    auto modelo = std::make_unique<plat::ModeloTabla>(tabla, std::move(columnas));
    auto* r = new plat::RejillaTabla(pagina);
    r->setObjectName(QString::fromLatin1(nombre));
    r->FijaModelo(modelo.get());
    r->AjustaAnchos();
    modelos_.push_back(std::move(modelo));
    rejillas_[nombre] = r;
    if (pagina->layout()) pagina->layout()->addWidget(r);
    return r;
}

void TMarcoDatos::CreaPaginas()
{
    auto pagina = [&](const char* nombre, const char* titulo, PaginaMarco p) {
        auto* w = new QWidget(paginas_);
        w->setObjectName(QString::fromLatin1(nombre));
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        paginas_->addTab(w, plat::AQString(titulo));
        paginasPorIndice_.emplace_back(w, p);
        return w;
    };
    CreaRejilla(pagina("TabNomAsg", "Nombres de asig", PaginaMarco::NomAsg), "DBGridNomAsg", m_.TablaNomAsg,
                {{"N", 4, "N\xBA"},
                 {"ABREV", 5, "Abrev."},
                 {"ABREV8", 8, "Abrev. larga"},
                 {"NOMBRE", 39, "Nombre"},
                 {"POND", 5, "Pond."},
                 {"ACTIV", 5, "Activ."}});

    // The entity pages: the entities in a grid above the subject lines.
    QWidget* p = pagina("TabProfes", "Profes.", PaginaMarco::Profes);
    CreaRejilla(p, "DBGridProf", m_.TablaProf,
                {{"N", 4, "N\xBA"},
                 {"ABREV", 6, "Abrev."},
                 {"NOMBRE", 30, "Nombre"},
                 {"MAXHDIA", 4,
                  "M\xE1x.~h/d\xED"
                  "a"},
                 {"MINHDIA", 4,
                  "M\xEDn.~h/d\xED"
                  "a"},
                 {"DEPART", 10, "Depart."}});
    CreaRejilla(p, "DBGridAsigProf", m_.TablaAsigEstruct, ColumnasAsig(true));
    p = pagina("TabGrupos", "Grupos", PaginaMarco::Grupos);
    CreaRejilla(p, "DBGridGrup", m_.TablaGrup,
                {{"N", 4, "N\xBA"},
                 {"ABREV", 6, "Abrev."},
                 {"TURNO", 5, "Turno"},
                 {"NIVEL", 7, "Nivel"},
                 {"CURSO", 5, "Curso"},
                 {"GRUPO", 5, "Grupo"},
                 {"MAXALUM", 5, "M\xE1x.~alum."}});
    CreaRejilla(p, "DBGridAsigGrup", m_.TablaAsigEstruct, ColumnasAsig(true));
    p = pagina("TabAulas", "Aulas", PaginaMarco::Aulas);
    CreaRejilla(p, "DBGridAula", m_.TablaAula,
                {{"N", 4, "N\xBA"},
                 {"ABREV", 6, "Abrev."},
                 {"NOMBRE", 30, "Nombre"},
                 {"MAXALUM", 5, "M\xE1x.~alum."},
                 {"EDIFICIO", 5, "Edificio"}});
    CreaRejilla(p, "DBGridAsigAula", m_.TablaAsigEstruct, ColumnasAsig(true));
    pagina("TabPGA", "Pr/Gr/As", PaginaMarco::PrGrAs);
    CreaRejilla(pagina("TabAsig", "Asignaturas", PaginaMarco::Asig), "DBGridAsig", m_.TablaAsig,
                ColumnasAsig(false));
    CreaRejilla(pagina("TabAsigProf", "Asig. de prof.", PaginaMarco::AsigProf), "DBGridAsigDeProf",
                m_.TablaAsigProf, ColumnasAsigDeProf());
    p = pagina("TabConex", "Conex.", PaginaMarco::Conex);
    CreaRejilla(p, "DBGridConex", m_.TablaAsigEstruct, ColumnasAsig(true));
    pagina("TabResPref", "Resumen de pref.", PaginaMarco::ResumenPref);
    p = pagina("TabComent", "Coment.", PaginaMarco::Comentarios);
    memo_ = new QPlainTextEdit(p);
    memo_->setObjectName(QStringLiteral("MemoComent"));
    p->layout()->addWidget(memo_);
    if (ComentarioDatos) memo_->setPlainText(plat::AQString(ComentarioDatos));
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        // The data comment has room for so many characters: the rest is cut.
        const QString t = memo_->toPlainText();
        if (t.size() > LongitudComentario) {
            QSignalBlocker b(memo_);
            memo_->setPlainText(t.left(LongitudComentario));
            memo_->moveCursor(QTextCursor::End);
        }
    });

    // The error list under the pages.
    auto* marcoErrores = new QWidget(split_);
    auto* l = new QVBoxLayout(marcoErrores);
    l->setContentsMargins(0, 0, 0, 0);
    errores_ = CreaRejilla(marcoErrores, "gridErrores", m_.TablaErrores, {{"TEXTO", 122, "TEXTO"}});
    errores_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(errores_, &QAbstractItemView::doubleClicked, this, [this] { SaltaError(); });
    split_->addWidget(marcoErrores);
    split_->setStretchFactor(0, 4);
    split_->setStretchFactor(1, 1);
    connect(paginas_, &QTabWidget::currentChanged, this, &TMarcoDatos::CambioPagina);
    qApp->installEventFilter(this);
    for (const char* g : {"DBGridNomAsg", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridAsig",
                          "DBGridAsigDeProf", "DBGridConex"}) {
        plat::RejillaTabla* r = Rejilla(g);
        connect(r->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, r](int columna) { ClickTitulo(r, columna); });
    }
    for (const char* g : {"DBGridProf", "DBGridGrup", "DBGridAula"})
        connect(Rejilla(g)->Modelo(), &plat::ModeloTabla::filaActualCambiada, this,
                [this](int) { MuestraLineasDeEntidad(); });
}

void TMarcoDatos::FormCreate(int modo)
{
    m_.SinEventos = 0;
    m_.Comprobando = 0;
    m_.Sincronizando = 0;
    tablaActual_ = nullptr;
    {
        Espera espera;
        ServDatos().TextoEstado(" - Trabajando . . .");
        for (plat::Tabla* t : {&m_.TablaAsigProf, &m_.TablaConex, &m_.TablaDepart})
            if (!t->Activa()) t->Abre();
        TablasModificadas = 1;
        EstructuraModificada = 1;
        if (modo == 0) {
            EscribeNomAsig(m_);
            EscribeProfes(m_);
            EscribeGrupos(m_);
            EscribeAulas(m_);
            EscribeAsig(m_);
            EscribeAsigProf(m_);
        } else {
            for (plat::Tabla* t :
                 {&m_.TablaNomAsg, &m_.TablaNomAsgList, &m_.TablaProf, &m_.TablaProfList, &m_.TablaGrup,
                  &m_.TablaGrupList, &m_.TablaAula, &m_.TablaAulaList, &m_.TablaAsig, &m_.TablaAsigEstruct})
                if (!t->Activa()) t->Abre();
            // The reads' own checks wait for the complete data set.
            EventosActivos = 0;
            LeeNomAsig(m_);
            LeeProfes(m_);
            LeeGrupos(m_);
            LeeAulas(m_);
            LeeAsig(m_);
            AsignaClaves();
            // Again: the subject names' activity marks see the resolved lines.
            LeeNomAsig(m_);
            LeeAsig(m_);
            AsignaClaves();
        }
        // Every page's table is open for its grid.
        for (plat::Tabla* t : {&m_.TablaNomAsg, &m_.TablaProf, &m_.TablaGrup, &m_.TablaAula, &m_.TablaAsig,
                               &m_.TablaAsigEstruct, &m_.TablaAsigProf, &m_.TablaErrores})
            if (!t->Activa()) t->Abre();
        ServDatos().VaciarErrores();
        ServDatos().AjustarPanelSol();
        ServDatos().TextoEstado("");
    }
    CreaPaginas();
    paginas_->setCurrentIndex(0);
    paginaAnterior_ = 0;
    tablaActual_ = &m_.TablaNomAsg;
    EventosActivos = 1;
    TraduceTextos();
}

PaginaMarco TMarcoDatos::PaginaDeIndice(int indice) const
{
    if (indice < 0 || indice >= static_cast<int>(paginasPorIndice_.size())) return PaginaMarco::Ninguna;
    return paginasPorIndice_[static_cast<size_t>(indice)].second;
}

PaginaMarco TMarcoDatos::PaginaActiva() const
{
    return paginas_ ? PaginaDeIndice(paginas_->currentIndex()) : PaginaMarco::Ninguna;
}

void TMarcoDatos::MuestraPagina(PaginaMarco p)
{
    for (size_t i = 0; i < paginasPorIndice_.size(); ++i)
        if (paginasPorIndice_[i].second == p) paginas_->setCurrentIndex(static_cast<int>(i));
}

plat::RejillaTabla* TMarcoDatos::Rejilla(const char* nombre) const
{
    auto it = rejillas_.find(nombre);
    return it == rejillas_.end() ? nullptr : it->second;
}

void TMarcoDatos::MuestraLineasDeEntidad()
{
    const PaginaMarco p = PaginaActiva();
    plat::Tabla* maestra = p == PaginaMarco::Profes   ? &m_.TablaProf
                           : p == PaginaMarco::Grupos ? &m_.TablaGrup
                           : p == PaginaMarco::Aulas  ? &m_.TablaAula
                                                      : nullptr;
    plat::Tabla& lineas = m_.TablaAsigEstruct;
    if (!maestra || !lineas.Activa()) return;
    const std::string campo = p == PaginaMarco::Profes ? "PROF" : p == PaginaMarco::Grupos ? "GRUP" : "AULA";
    const std::string& indice = p == PaginaMarco::Profes   ? IndiceProf
                                : p == PaginaMarco::Grupos ? IndiceGrup
                                                           : IndiceAula;
    std::string abrev;
    if (maestra->Activa() && maestra->NumRegistros() > 0 && !maestra->Eof())
        abrev = maestra->CampoPorNombre("ABREV").ComoTexto();
    if (lineas.Estado() != plat::EstadoTabla::Navegando) lineas.Publica();
    try {
        lineas.FijaIndice(indice);
    } catch (const plat::ErrorTabla&) {
    }
    // No entity, no lines: an empty abbreviation matches none.
    lineas.FijaFiltro(plat::Filtro(campo, abrev.empty() ? std::string("\x01") : abrev));
    lineas.FijaFiltrada(true);
    lineas.Primero();
    for (auto& modelo : modelos_)
        if (&modelo->TablaBase() == &lineas) modelo->Recarga();
}

std::string* TMarcoDatos::OrdenPagina()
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

void TMarcoDatos::ClickTitulo(plat::RejillaTabla* r, int columna)
{
    plat::ModeloTabla* modelo = r ? r->Modelo() : nullptr;
    const plat::ColumnaRejilla* col = modelo ? modelo->Columna(columna) : nullptr;
    std::string* orden = OrdenPagina();
    if (!col || !orden || col->campo == "N") return;
    Espera espera;
    std::string campo = col->campo;
    plat::Tabla& t = modelo->TablaBase();
    const bool lineas = &t == &m_.TablaAsig || &t == &m_.TablaAsigEstruct;
    if (lineas) {
        // Teachers, groups and rooms order by abbreviation, then by number,
        // then by abbreviation again; the title says which.
        static const char* const porNumero[][3] = {
            {"PROF", "PROFN", "Prof."}, {"GRUP", "GRUPN", "Grupo"}, {"AULA", "AULAN", "Aula"}};
        for (const auto& [abr, num, titulo] : porNumero) {
            std::string texto = titulo;
            if (campo == abr) {
                if (*orden == abr) {
                    campo = num;
                    texto += "~(num)";
                } else {
                    texto += "~(abr)";
                }
            }
            modelo->FijaTitulo(abr, texto);
        }
        r->AjustaAnchos();
    }
    Renumera(m_, t, campo);
    *orden = campo;
    ServDatos().VaciarErrores();
    ServDatos().AjustarPanelSol();
    // The model follows the new numbering and is checked again.
    if (lineas) {
        LeeAsig(m_);
        CompruebaAsigDatos(&m_);
    } else if (&t == &m_.TablaNomAsg) {
        LeeNomAsig(m_);
        CompruebaNomAsigDatos(&m_);
    } else if (&t == &m_.TablaAsigProf) {
        LeeAsigProf(m_);
        CompruebaAsigProfDatos(&m_);
    }
    for (auto& m : modelos_)
        m->Recarga();
    SistemaReorganizado = 0;
    ServDatos().AjustarPanelSol();
}

bool TMarcoDatos::eventFilter(QObject* objeto, QEvent* evento)
{
    // In the subject-line grids and their editors a typed '"' is the half
    // sign, which the session texts use for half hours.
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->text() != QStringLiteral("\"")) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    bool enRejillaLineas = false;
    for (const char* g :
         {"DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridAsig", "DBGridConex"}) {
        plat::RejillaTabla* r = Rejilla(g);
        if (r && w && (w == r || r->isAncestorOf(w))) enRejillaLineas = true;
    }
    if (!enRejillaLineas) return false;
    QKeyEvent medio(QEvent::KeyPress, Qt::Key_onehalf, tecla->modifiers(), QString(QChar(0xBD)));
    QCoreApplication::sendEvent(objeto, &medio);
    return true;
}

void TMarcoDatos::SaltaError()
{
    plat::Tabla& e = m_.TablaErrores;
    if (!e.Activa() || e.NumRegistros() == 0) return;
    const std::string tabla = e("TABLA").ComoTexto();
    const int linea = e("LINEA").ComoEntero();
    const int item = e("ITEM").ComoEntero();
    // Where each table's errors are fixed: the page, its grid and the column
    // the error's item names.
    struct Destino
    {
        const char* tabla;
        PaginaMarco pagina;
        const char* rejilla;
        std::map<int, const char*> campos;
        const char* campoFinal;
    };
    static const Destino destinos[] = {
        {"NOMASG", PaginaMarco::NomAsg, "DBGridNomAsg", {{0, "ABREV"}, {2, "POND"}}, nullptr},
        {"ASIG", PaginaMarco::Asig, "DBGridAsig", {}, "EDIFICIO"},
        {"ASIGPROF",
         PaginaMarco::AsigProf,
         "DBGridAsigDeProf",
         {{0, "ASIG"}, {1, "NIVEL"}, {2, "CURSO"}},
         nullptr},
        {"GRUPOS", PaginaMarco::Grupos, "DBGridGrup", {}, nullptr},
        {"PROFES", PaginaMarco::Profes, "DBGridProf", {}, nullptr},
        {"AULAS", PaginaMarco::Aulas, "DBGridAula", {}, nullptr},
    };
    const Destino* d = nullptr;
    for (const Destino& x : destinos)
        if (tabla == x.tabla) d = &x;
    if (!d) return;
    const bool otraPagina = PaginaActiva() != d->pagina;
    for (size_t i = 0; i < paginasPorIndice_.size(); ++i)
        if (paginasPorIndice_[i].second == d->pagina) paginas_->setTabVisible(static_cast<int>(i), true);
    MuestraPagina(d->pagina);
    plat::RejillaTabla* r = Rejilla(d->rejilla);
    if (!r || !r->Modelo()) return;
    if (d->pagina == PaginaMarco::Asig && otraPagina) {
        // The line counts rows in the order of the check: every line, in
        // that order, numbered again.
        m_.TablaAsig.FijaFiltrada(false);
        Renumera(m_, m_.TablaAsig, IndiceAsig);
        r->Modelo()->Recarga();
    }
    plat::ModeloTabla& modelo = *r->Modelo();
    const int filas = modelo.rowCount();
    if (filas == 0) return;
    modelo.MueveAFila(std::clamp(linea, 0, filas - 1));
    const char* campo = d->campoFinal;
    if (auto it = d->campos.find(item); it != d->campos.end()) campo = it->second;
    if (campo) {
        const int columna = modelo.ColumnaDeCampo(campo);
        if (columna >= 0) r->setCurrentIndex(modelo.index(modelo.FilaActual(), columna));
    }
    r->setFocus();
}

void TMarcoDatos::CambioPagina(int indice)
{
    // The page being left is checked while it is still the active one.
    const int nueva = indice;
    {
        QSignalBlocker b(paginas_);
        paginas_->setCurrentIndex(paginaAnterior_);
        ValidaPagina();
        paginas_->setCurrentIndex(nueva);
    }
    paginaAnterior_ = nueva;
    MuestraLineasDeEntidad();
    switch (PaginaActiva()) {
    case PaginaMarco::NomAsg:
        tablaActual_ = &m_.TablaNomAsg;
        break;
    case PaginaMarco::Profes:
        tablaActual_ = &m_.TablaProf;
        break;
    case PaginaMarco::Grupos:
        tablaActual_ = &m_.TablaGrup;
        break;
    case PaginaMarco::Aulas:
        tablaActual_ = &m_.TablaAula;
        break;
    case PaginaMarco::Asig:
        tablaActual_ = &m_.TablaAsig;
        break;
    case PaginaMarco::AsigProf:
        tablaActual_ = &m_.TablaAsigProf;
        break;
    default:
        break;
    }
}

void TMarcoDatos::FormActivate()
{
    MuestraLineasDeEntidad();
}

void TMarcoDatos::FormDeactivate()
{
    ValidaPagina();
}

void TMarcoDatos::ValidaPagina()
{
    // A check's own message boxes move the focus: they never start another.
    if (validando_) return;
    validando_ = true;
    struct Fin
    {
        bool& b;
        ~Fin() { b = false; }
    } fin{validando_};
    Espera espera;
    const int erroresAntes = HayErrores;
    const bool cambiosAntes = TablasModificadas || EstructuraModificada;
    auto publica = [](plat::Tabla& t) {
        if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
    };
    const PaginaMarco pagina = PaginaActiva();
    switch (pagina) {
    case PaginaMarco::NomAsg:
        tablaActual_ = &m_.TablaNomAsg;
        Renumera(m_, m_.TablaNomAsg, IndiceNomAsg);
        AsignaClaves();
        CompruebaNomAsigDatos(&m_);
        break;
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas: {
        publica(m_.TablaAsigEstruct);
        tablaActual_ = &m_.TablaAsig;
        Renumera(m_, m_.TablaAsig,
                 pagina == PaginaMarco::Profes   ? IndiceProf
                 : pagina == PaginaMarco::Grupos ? IndiceGrup
                                                 : IndiceAula);
        AsignaClaves();
        CompruebaEntidadesDatos(&m_,
                                pagina == PaginaMarco::Profes   ? "Prof"
                                : pagina == PaginaMarco::Grupos ? "Grup"
                                                                : "Aula",
                                -1);
        CompruebaAsigDatos(&m_);
        break;
    }
    case PaginaMarco::PrGrAs:
        EscribeAsig(m_);
        tablaActual_ = &m_.TablaAsig;
        Renumera(m_, m_.TablaAsig, IndiceAsig);
        AsignaClaves();
        ::CompletaAsigProf();
        CompruebaAsigDatos(&m_);
        break;
    case PaginaMarco::Asig:
    case PaginaMarco::Conex:
        if (pagina == PaginaMarco::Conex) {
            publica(m_.TablaAsigEstruct);
            tablaActual_ = &m_.TablaAsig;
        }
        if (tablaActual_)
            Renumera(m_, *tablaActual_, pagina == PaginaMarco::Conex ? IndiceConex : IndiceAsig);
        AsignaClaves();
        ::CompletaAsigProf();
        CompruebaAsigDatos(&m_);
        break;
    case PaginaMarco::AsigProf:
        publica(m_.TablaAsigProf);
        tablaActual_ = &m_.TablaAsigProf;
        Renumera(m_, m_.TablaAsigProf, IndiceAsigProf);
        AsignaClaves();
        CompruebaAsigProfDatos(&m_);
        break;
    case PaginaMarco::Comentarios:
        if (ComentarioDatos) {
            std::memset(ComentarioDatos, 0, 1200);
            const std::string t = plat::DeQString(memo_->toPlainText()).substr(0, LongitudComentario);
            std::memcpy(ComentarioDatos, t.data(), t.size());
        }
        break;
    default:
        break;
    }
    MarcaDatosModificados(cambiosAntes);
    if (EstructuraModificada || TablasModificadas) SistemaReorganizado = 0;
    EstructuraModificada = 0;
    for (auto& modelo : modelos_)
        modelo->Recarga();
    if (HayErrores != erroresAntes) ServDatos().AjustarPanelSol();
}

int TMarcoDatos::CompruebaDatos()
{
    Espera espera;
    const bool cambiosAntes = TablasModificadas || EstructuraModificada;
    ServDatos().VaciarErrores();
    int suma = 0;
    CompruebaNomAsigDatos(&m_);
    suma += HayErrores;
    for (const char* tipo : {"Prof", "Grup", "Aula"}) {
        CompruebaEntidadesDatos(&m_, tipo, -1);
        suma += HayErrores;
    }
    CompruebaAsigDatos(&m_);
    suma += HayErrores;
    AsignaClaves();
    ::CompletaAsigProf();
    CompruebaAsigProfDatos(&m_);
    suma += HayErrores;
    if (suma != 0) {
        HayErrores = 1;
        ServDatos().AjustarPanelSol();
    }
    MarcaDatosModificados(cambiosAntes);
    if (errores_ && errores_->Modelo()) errores_->Modelo()->Recarga();
    return HayErrores;
}

void TMarcoDatos::TraduceTextos()
{
    // The data-entry options shape the frame.
    auto muestra = [&](PaginaMarco p, bool si) {
        for (size_t i = 0; i < paginasPorIndice_.size(); ++i)
            if (paginasPorIndice_[i].second == p) paginas_->setTabVisible(static_cast<int>(i), si);
    };
    muestra(PaginaMarco::PrGrAs, VistaPrGrAs != 0);
    muestra(PaginaMarco::AsigProf, ProfIndeterminado != 0);
    for (const char* g :
         {"DBGridAsig", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridConex"}) {
        plat::RejillaTabla* r = Rejilla(g);
        if (!r || !r->Modelo()) continue;
        r->Modelo()->FijaVisible("NCONFLEX", ConexionesFlexibles != 0);
        r->Modelo()->FijaVisible("NIVELCON", ConexionesFlexibles != 0);
        r->AjustaAnchos();
    }
}

void TMarcoDatos::LeeTablas()
{
    ::LeeTablas(m_);
}

bool TMarcoDatos::TextoComentario(std::string& texto) const
{
    if (!memo_) return false;
    texto = plat::DeQString(memo_->toPlainText()).substr(0, LongitudComentario);
    return true;
}

void TMarcoDatos::TablaReescrita(plat::Tabla& t)
{
    for (auto& modelo : modelos_)
        if (&modelo->TablaBase() == &t) modelo->Recarga();
}

QWidget* CreaMarcoDatos(QWidget* panel, int modo)
{
    if (!DataMod) return nullptr;
    return new TMarcoDatos(*DataMod, modo, panel);
}
