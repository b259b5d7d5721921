// The data frame at full capacity: its creation from the model (every table
// written), each page change (showing the page, and leaving it: the page left
// is renumbered and checked), the renumbering of every subject line, a move
// through 50 teachers and a new abbreviation for a teacher with 30 lines.
// Prints one "key: value" line per figure (median milliseconds).
//
//   marco-bench [VUELTAS] [ARCHIVO.DAT] [PAGINA...]
//
// With a data file it measures that school instead of the full one. With
// page names (profes, grupos, ..., resumen) it measures only the frame's
// creation and those pages, for a profile. Before the rounds, a walk over
// the tabs from left to right as a user first clicks them (`paso_NAME_ms`:
// from the previous tab to that one) shows what the rounds' medians hide:
// a page's first showing and a renumbering in another order. The frame
// makes the pages not shown in idle turns once it has painted: the time that
// takes (`calentamiento_ms`), the walk right after the frame painted with no
// idle turn between the clicks (`paso_NAME_ms`: every page made when its tab
// is clicked) and the walk after a user's pause of 300 ms
// (`paso_pausa_NAME_ms`).
//
// The frame is shown in a window of 1280 x 900 and every figure of the
// frame's creation and of a page change lasts until the window has painted
// what changed, every grid and text area in sight on the page shown among
// it, and (on a real display) until the display server has taken it: run it with QT_QPA_PLATFORM=xcb under an
// X server to see what a user waits for; offscreen (the default) it paints into memory.
//
// On a loaded machine the milliseconds say little: under callgrind
// (`valgrind --tool=callgrind --callgrind-out-file=cg.%p marco-bench 1`) each
// figure of a frame's creation and of a page change is written as a dump of
// its own, named by the figure, whose instruction count compares two builds
// whatever else the machine runs; the wait for painting is then long enough
// for the slower run.
#include "bench/Mediana.h"
#include "dataentry/Esquema.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/Renombrado.h"
#include "dataentry/Renumera.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Memoria.h"
#include "platform/Win1252.h"
#include "shell/LecturaDatos.h"
#include "tests/common/EscuelaCompleta.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TV_CALLGRIND 1
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace entrada;
using namespace entorno;
using namespace modelo;

namespace {

template <class F> double Mide(int vueltas, F&& f)
{
    return Mide(
        vueltas, [](int) {}, std::forward<F>(f));
}

// `antes` runs untimed before each round.
template <class P, class F> double Mide(int vueltas, P&& antes, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < vueltas; ++i) {
        antes(i);
        const auto t0 = std::chrono::steady_clock::now();
        f(i);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return Mediana(ms);
}

// Counts the paint events of the widgets under one window and remembers
// which widgets painted since the last change.
class Pinturas : public QObject
{
  public:
    explicit Pinturas(QWidget* ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
    ~Pinturas() override { qApp->removeEventFilter(this); }
    long long cuenta = 0;
    std::set<const QObject*> pintados;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && ventana_ &&
            (o == ventana_ || ventana_->isAncestorOf(static_cast<QWidget*>(o)))) {
            ++cuenta;
            pintados.insert(o);
        }
        return false;
    }

  private:
    QPointer<QWidget> ventana_;
};

// The page a user looks at: its grids, tables and text areas that are in
// sight must have painted before a change counts as done.
QWidget* PaginaVisible(QWidget* ventana)
{
    auto* paginas = ventana->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    return paginas ? paginas->currentWidget() : nullptr;
}

bool PaginaPintada(const Pinturas& p, QWidget* ventana)
{
    QWidget* pagina = PaginaVisible(ventana);
    if (!pagina) return true;
    for (QAbstractScrollArea* a : pagina->findChildren<QAbstractScrollArea*>()) {
        QWidget* v = a->viewport();
        if (!v->isVisible() || v->visibleRegion().isEmpty()) continue;
        if (!p.pintados.count(v)) return false;
    }
    return true;
}

long long tiemposAgotados = 0;

// How many times longer a wait may last: under valgrind the program runs
// some fifty times slower.
int Lentitud()
{
#ifdef TV_CALLGRIND
    if (RUNNING_ON_VALGRIND) return 100;
#endif
    return 1;
}

int EsperaMaxima()
{
    return 2000 * Lentitud();
}

// Runs the events the last change posted (layouts, updates) until the window
// has painted, every grid in sight on the shown page among what painted, and
// nothing more is pending; then waits for the display server to have taken
// the painting.
void EsperaPintura(Pinturas& p, long long antes, QWidget* ventana)
{
    QElapsedTimer t;
    t.start();
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        // The frame's work in idle turns (the pages not shown, made ahead)
        // is no part of a change: it runs on timers, timed apart.
        const bool hubo = d->processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        if (p.cuenta > antes && !hubo && PaginaPintada(p, ventana)) break;
        if (t.elapsed() > EsperaMaxima()) {
            ++tiemposAgotados;
            break;
        }
    }
    QGuiApplication::sync();
}

// Milliseconds of the event loop, timers included, until the frame has made
// every page ahead (at most `limite` ms; 0 when there was nothing to make).
double Calienta(const TMarcoDatos& marco, double limite = 5000)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto ms = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    while (marco.Calentando() && ms() < limite)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return ms();
}

// A user's pause: the event loop, timers included, for `ms` milliseconds.
// Natively the frame makes every page ahead well within it; under valgrind
// the same milliseconds let it make only some, and how many follows the
// machine's load, so the walk after it would count a different share of
// pages made on click in each run: there the pause lasts until the frame has
// made them all, as it has natively.
void Pausa(const TMarcoDatos& marco, double ms)
{
    if (Lentitud() > 1) {
        Calienta(marco, ms * Lentitud());
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Milliseconds from a change to its painting; under callgrind, its
// instructions are dumped apart under `figura` when one is given.
template <class F>
double MidePintado(Pinturas& p, QWidget* ventana, F&& cambio, const std::string& figura = {})
{
    const long long antes = p.cuenta;
    p.pintados.clear();
#ifdef TV_CALLGRIND
    if (!figura.empty()) CALLGRIND_ZERO_STATS;
#endif
    const auto t0 = std::chrono::steady_clock::now();
    cambio();
    EsperaPintura(p, antes, ventana);
    const auto t1 = std::chrono::steady_clock::now();
#ifdef TV_CALLGRIND
    if (!figura.empty()) CALLGRIND_DUMP_STATS_AT(figura.c_str());
#endif
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    plat::PreparaMemoria();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int vueltas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Page names after the rounds: only those pages, for a profile.
    std::vector<std::string_view> solo(argv + std::min(argc, 2), argv + argc);
    std::string archivo;
    if (!solo.empty() && solo.front().size() > 4 &&
        plat::IgualesSinCaso(solo.front().substr(solo.front().size() - 4), ".dat")) {
        archivo = std::string(solo.front());
        solo.erase(solo.begin());
    }

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("marco-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "QTEMP");
    std::string error;
    if (CreaTablasTrabajo(dir, dir / "QTEMP", &error) != 1) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    {
        TDataMod modulo(dir);
        InstalaReglasModulo(modulo);
        const int profe = 1;
        int lineasProfe = 0;
        if (!archivo.empty()) {
            if (!CreaModelo() || (ReiniciaEstado(), LeerArchivoDatos(fs::absolute(archivo).string())) != 1) {
                std::fprintf(stderr, "no se puede leer %s\n", archivo.c_str());
                return 1;
            }
            for (int i = 0; i < Escuela().NumLineasAsig; ++i)
                lineasProfe += Escuela().LineasAsig[i].IdProf == profe;
        } else {
            tvtest::CreaEscuelaCompleta();
            // The teacher renamed below teaches 30 lines: those of the next
            // teacher become its own.
            for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
                TLineaAsig& l = Escuela().LineasAsig[i];
                if (l.IdProf == profe + 1 && lineasProfe < 30) {
                    l.IdProf = profe;
                    std::memcpy(l.PROF, Escuela().Profes[profe].ABREV, sizeof l.PROF);
                }
                lineasProfe += l.IdProf == profe;
            }
        }
        AsignaClaves(Escuela());
        std::printf("lineas: %d\n", Escuela().NumLineasAsig);
        // The preference panel docked as in the main window, so that a move
        // to another teacher refreshes it.
        QWidget info;
        new QVBoxLayout(&info);
        QPointer<QWidget> formPref;
        ServiciosDelMarco().PanelInfo = [&info] { return &info; };
        ServiciosDelMarco().PanelLateral = [&formPref](entrada::PanelAcoplado p) -> QPointer<QWidget>* {
            return p == entrada::PanelAcoplado::Pref ? &formPref : nullptr;
        };

        // The window the frame shows in, as the main window holds it.
        QWidget ventana;
        ventana.resize(1280, 900);
        new QVBoxLayout(&ventana);
        ventana.show();
        Pinturas pinturas(&ventana);
        EsperaPintura(pinturas, pinturas.cuenta - 1, &ventana);
        std::printf("plataforma: %s\n", qPrintable(QGuiApplication::platformName()));
        std::unique_ptr<TMarcoDatos> marco;
        // The first frame of the process, as a user opens it, apart: it
        // pays for the fonts and styles the others find ready.
        // Once painted, the frame makes its other pages in idle turns: how
        // long until all are made, the event loop having nothing else to do.
        std::vector<double> creacion, calentamiento;
        for (int i = 0; i < vueltas; ++i) {
            marco.reset();
            creacion.push_back(MidePintado(
                pinturas, &ventana,
                [&] {
                    marco = std::make_unique<TMarcoDatos>(modulo, 0);
                    ventana.layout()->addWidget(marco.get());
                },
                i == 0 ? "creacion_primera" : "creacion"));
            calentamiento.push_back(Calienta(*marco));
        }
        std::printf("creacion_primera_ms: %.1f\n", creacion.front());
        std::printf("creacion_ms: %.1f\n", Mediana(creacion));
        std::printf("calentamiento_primero_ms: %.1f\n", calentamiento.front());
        std::printf("calentamiento_ms: %.1f\n", Mediana(calentamiento));
        const std::pair<PaginaMarco, const char*> paginas[] = {
            {PaginaMarco::Profes, "profes"},      {PaginaMarco::Grupos, "grupos"},
            {PaginaMarco::Aulas, "aulas"},        {PaginaMarco::Asig, "asig"},
            {PaginaMarco::AsigProf, "asigprof"},  {PaginaMarco::Conex, "conex"},
            {PaginaMarco::NomAsg, "nomasg"},      {PaginaMarco::PrGrAs, "cruzada"},
            {PaginaMarco::ResumenPref, "resumen"}};
        // The walk, on a frame of its own as the user gets it.
        marco.reset();
        marco = std::make_unique<TMarcoDatos>(modulo, 0);
        ventana.layout()->addWidget(marco.get());
        EsperaPintura(pinturas, pinturas.cuenta - 1, &ventana);
        const std::pair<PaginaMarco, const char*> pestanas[] = {
            {PaginaMarco::Profes, "profes"},      {PaginaMarco::Grupos, "grupos"},
            {PaginaMarco::Aulas, "aulas"},        {PaginaMarco::PrGrAs, "cruzada"},
            {PaginaMarco::Asig, "asig"},          {PaginaMarco::AsigProf, "asigprof"},
            {PaginaMarco::Conex, "conex"},        {PaginaMarco::ResumenPref, "resumen"},
            {PaginaMarco::Comentarios, "coment"}, {PaginaMarco::NomAsg, "nomasg"}};
        // Right after the frame painted: no idle turn comes between the
        // clicks, every page is made when its tab is clicked.
        auto recorre = [&](const char* prefijo) {
            for (const auto& [pagina, nombre] : pestanas)
                if (solo.empty() || std::find(solo.begin(), solo.end(), nombre) != solo.end())
                    std::printf("%s%s_ms: %.1f\n", prefijo, nombre,
                                MidePintado(
                                    pinturas, &ventana, [&, p = pagina] { marco->MuestraPagina(p); },
                                    std::string(prefijo) + nombre));
        };
        recorre("paso_");
        // The same walk on another frame after a user's pause of 300 ms.
        marco.reset();
        marco = std::make_unique<TMarcoDatos>(modulo, 0);
        ventana.layout()->addWidget(marco.get());
        EsperaPintura(pinturas, pinturas.cuenta - 1, &ventana);
        Pausa(*marco, 300);
        std::printf("calentado_en_pausa: %s\n", marco->Calentando() ? "no" : "si");
        recorre("paso_pausa_");
        if (marco->PaginaActiva() != PaginaMarco::Comentarios)
            MidePintado(pinturas, &ventana, [&] { marco->MuestraPagina(PaginaMarco::Comentarios); });
        for (const auto& [pagina, nombre] : paginas) {
            if (!solo.empty() && std::find(solo.begin(), solo.end(), nombre) == solo.end()) continue;
            // A change by hand costs leaving one page (its check) and showing
            // the next: each is measured against the comments page, which
            // has no check of its own and little to show.
            std::vector<double> entra, sale;
            for (int i = 0; i < vueltas; ++i) {
                entra.push_back(MidePintado(
                    pinturas, &ventana, [&, p = pagina] { marco->MuestraPagina(p); },
                    std::string("pagina_") + nombre));
                sale.push_back(MidePintado(
                    pinturas, &ventana, [&] { marco->MuestraPagina(PaginaMarco::Comentarios); },
                    std::string("sale_") + nombre));
            }
            std::printf("pagina_%s_ms: %.1f\n", nombre, Mediana(entra));
            std::printf("sale_%s_ms: %.1f\n", nombre, Mediana(sale));
        }
        auto cierra = [&] {
            // A change whose page never painted within two seconds: its
            // figure is the timeout, not the painting.
            if (tiemposAgotados) std::printf("pinturas_sin_terminar: %lld\n", tiemposAgotados);
            marco.reset();
            delete formPref.data();
            ventana.hide();
            ServiciosDelMarco() = {};
        };
        if (!solo.empty()) {
            cierra();
            fs::remove_all(dir);
            return 0;
        }
        // The subject-line page's own check: renumber, resolve, complete and check.
        marco->MuestraPagina(PaginaMarco::Asig);
        std::printf("valida_asig_ms: %.1f\n", Mide(vueltas, [&](int) { marco->ValidaPagina(); }));
        std::printf("renumera_lineas_ms: %.1f\n", Mide(vueltas, [&](int i) {
                        Renumera(modulo, modulo.TablaAsig, i % 2 ? IndiceAsig : std::string("PROF"));
                    }));
        // Moving through 50 teachers: each step filters and numbers the
        // teacher's lines (only rows whose N changes are written), resolves
        // the keys and refreshes the preference panel.
        marco->MuestraPagina(PaginaMarco::Profes);
        // Of each step: resolving every line's keys again.
        std::printf("asigna_claves_ms: %.2f\n", Mide(vueltas, [](int) { AsignaClaves(Escuela()); }));
        const int profes = std::min(50, modulo.TablaProf.NumRegistros());
        std::printf("desplaza_profesor_ms: %.2f\n",
                    Mide(profes, [&](int i) { modulo.TablaProf.IrAFilaVisible(i); }));
        std::printf("panel_pref: %s\n", formPref && !formPref->isHidden() ? "si" : "no");
        // A new abbreviation for the teacher with 30 lines: the model, its
        // lines' rows in asig.dbf and the teacher-subject rows.
        std::printf("lineas_profesor_renombrado: %d\n", lineasProfe);
        modulo.TablaProf.Localiza(plat::Filtro("ID", std::to_string(profe)));
        std::printf("renombra_profesor_ms: %.1f\n", Mide(vueltas, [&](int i) {
                        modulo.TablaProf.Edita();
                        modulo.TablaProf("ABREV").FijaTexto(i % 2 ? "ZZ1" : "ZZ2");
                        RegistroEntidadEditado(modulo, ClaseEntidad::Profe);
                        modulo.TablaProf.Publica();
                    }));
        // What the last rename left in asig.dbf.
        const std::string ultimo = vueltas % 2 ? "ZZ2" : "ZZ1";
        plat::Tabla asig("Tarvel", "asig.dbf");
        asig.Abre();
        int filas = 0;
        for (asig.Primero(); !asig.Eof(); asig.Siguiente())
            filas += asig("PROF").ComoTexto() == ultimo;
        std::printf("filas_asig_renombradas: %d\n", filas);
        cierra();
    }
    fs::remove_all(dir);
    return 0;
}
