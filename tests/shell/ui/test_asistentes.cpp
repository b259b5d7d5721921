// The three wizards: data entry (steps, pages of the frame, the main window
// put back, dragging), generation (choices and their counts, the mode run)
// and the merge of two files (pages, start hours, the opener's outcome).
#include "shell/ui/AsistenteEntrarDatos.h"
#include "shell/ui/AsistenteFundir.h"
#include "shell/ui/AsistenteGenerar.h"
#include "shell/ui/Asistentes.h"
#include "shell/ui/MainForm.h"

#include "common/CarpetaTemporal.h"
#include "common/ControlDeVentana.h"
#include "common/EscuelaPrueba.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "common/VentanaPrincipal.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosRun.h"
#include "model/ServiciosSolucion.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "solution/Seleccion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <fstream>

using namespace entorno;
using namespace modelo;
using entrada::InterfazMarcoDatos;
using entrada::PaginaMarco;
using solucion::SeleccionEdicion;

namespace fs = std::filesystem;

namespace {

// The data-entry guide, while the main window holds one.
TFormAsistenteEntrarDatos* Guia(TMainForm& w)
{
    // Null when the window holds no guide. A guide that is closed but not yet deleted is still
    // found, so a caller that means an open one must ask isVisible too.
    return w.findChild<TFormAsistenteEntrarDatos*>();
}

// The guide's text of the step.
QLabel& Texto(const TFormAsistenteEntrarDatos& f)
{
    return tvtest::Control<QLabel>(f, "LTexto");
}

// The object names of the frame's tabs, in tab order. They run parallel to MarcoConPaginas::Orden:
// entry 5 here, TabPGA, is the page PrGrAs there, so an entry added or moved in one must be added
// or moved in the other.
constexpr const char* Paginas[] = {"TabNomAsg", "TabAsigProf", "TabProfes", "TabGrupos",  "TabAulas",
                                   "TabPGA",    "TabAsig",     "TabConex",  "TabResPref", "TabComent"};

// A data frame as the factory hands it over: its pages in a tab widget,
// named as the real ones, which its door shows and hides.
class MarcoConPaginas : public QWidget, public InterfazMarcoDatos
{
  public:
    explicit MarcoConPaginas(QWidget* panel) : QWidget(panel)
    {
        // The tabs are added in the order of Paginas, which makes a tab's index the same as its
        // place in Orden. The methods below rely on that to turn a page into a tab and back.
        auto* l = new QVBoxLayout(this);
        paginas_ = new QTabWidget(this);
        for (const char* p : Paginas) {
            auto* w = new QWidget;
            w->setObjectName(QString::fromLatin1(p));
            paginas_->addTab(w, QString::fromLatin1(p));
        }
        l->addWidget(paginas_);
    }
    QTabWidget* Pestanas() const { return paginas_; }
    PaginaMarco PaginaActiva() const override { return Orden[paginas_->currentIndex()]; }
    void MuestraPagina(PaginaMarco p) override { paginas_->setCurrentIndex(Indice(p)); }
    bool PestanaVisible(PaginaMarco p) const override { return paginas_->isTabVisible(Indice(p)); }
    void FijaPestanaVisible(PaginaMarco p, bool visible) override
    {
        paginas_->setTabVisible(Indice(p), visible);
    }

  private:
    // The page at each tab index. PaginaActiva reads it by index and Indice searches it the other
    // way round.
    static constexpr PaginaMarco Orden[] = {
        PaginaMarco::NomAsg,      PaginaMarco::AsigProf,   PaginaMarco::Profes, PaginaMarco::Grupos,
        PaginaMarco::Aulas,       PaginaMarco::PrGrAs,     PaginaMarco::Asig,   PaginaMarco::Conex,
        PaginaMarco::ResumenPref, PaginaMarco::Comentarios};
    // The tab index of a page by a linear search of Orden, or -1 for a page that is not in it. The
    // loop's bound is the length of Orden and has to change with it.
    static int Indice(PaginaMarco p)
    {
        for (int i = 0; i < 10; ++i)
            if (Orden[i] == p) return i;
        return -1;
    }
    QTabWidget* paginas_;
};

// Fixture of the wizard tests over a real main window whose data and solution frames are replaced
// by light ones. The data frame keeps real tabs, since the guide shows and hides them; the
// solution frame is an empty widget, and only the number of times one is opened matters.
class Asistentes : public tvtest::ConVentanaPrincipal
{
  protected:
    void SetUp() override
    {
        ConVentanaPrincipal::SetUp();
        // The factories are replaced after the base SetUp and before Arranca makes the window, so
        // the frames the window opens in these tests are the ones made here.
        Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int) -> MarcoDe<InterfazMarcoDatos> {
            return new MarcoConPaginas(panel);
        };
        Fabricas().MarcoSoluc = [this](TMainForm&, QWidget* panel, int) {
            ++solucionesAbiertas;
            auto* s = new QWidget(panel);
            s->setObjectName(QStringLiteral("MarcoSoluc"));
            return tvtest::SinPuerta{s};
        };
    }
    // Kept apart from SetUp so that a test can prepare files before the window starts. The window
    // is shown because the tests ask about visible widgets and splitter sizes.
    void Arranca()
    {
        CreaVentana();
        w->resize(1200, 800);
        w->show();
    }
    // The cast holds only because the factory set in SetUp makes the data frames. There must be an
    // open data frame: the result is used at once, with no check for null.
    QTabWidget* Pestanas() { return static_cast<MarcoConPaginas*>(w->VentanaDatos())->Pestanas(); }
    // The object names of the tabs on show, in tab order, so a test can compare the whole set at
    // once and notice a page too many as well as one missing.
    std::vector<std::string> Visibles()
    {
        std::vector<std::string> v;
        QTabWidget* t = Pestanas();
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) v.push_back(t->widget(i)->objectName().toStdString());
        return v;
    }
    int solucionesAbiertas = 0;
};

} // namespace

// ---- data entry ----

TEST(AsistenteDatos, ArrastreQuedaEnLaPantalla)
{
    // A guide of 507 by 58 on a screen of 1280 by 800 can have its corner at 773, 742 at most.
    // Each axis is limited by itself: 900, 300 becomes 773, 300, while 2000, 2000 is cut on both.
    const QSize tam(507, 58), pantalla(1280, 800);
    struct
    {
        QPoint destino, esperado;
    } casos[] = {
        {{100, 100}, {100, 100}},        {{-30, 50}, {0, 50}},        {{40, -9}, {40, 0}},
        {{900, 300}, {1280 - 507, 300}}, {{10, 790}, {10, 800 - 58}}, {{2000, 2000}, {1280 - 507, 800 - 58}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AjustaAPantalla(c.destino, tam, pantalla), c.esperado)
            << c.destino.x() << "," << c.destino.y();
}

TEST_F(Asistentes, EntradaDeDatosPasoAPaso)
{
    Arranca();
    w->Archivo().Nuevo();
    ASSERT_TRUE(w->VentanaDatos());
    // A page the frame keeps hidden for this data set.
    Pestanas()->setTabVisible(5, false);
    w->AbrirAsistenteEntrarDatos();
    TFormAsistenteEntrarDatos* f = Guia(*w);
    ASSERT_TRUE(f);
    QApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->Controles().SpeedBarInicio->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Controles().ContenedorMenus->isVisibleTo(w.get()));
    EXPECT_EQ(w->findChild<QSplitter*>(QStringLiteral("SplitHor"))->sizes().at(1), 0)
        << "only the data panel";
    tvtest::Captura(f, "asistente-datos-1.png");

    // The page alone on show at each step, step n at entry n - 1. Steps 7 to 9 come back to the
    // teachers, groups and rooms pages of steps 2 to 4, so a page does not tell which step it
    // belongs to; only the step number and the text do.
    const char* esperadas[9] = {"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabAsig",
                                "TabConex",  "TabProfes", "TabGrupos", "TabAulas"};
    std::vector<QString> textos;
    EXPECT_EQ(f->Paso(), 1);
    // Going back from the first step stays there. The handler is called directly, so the limit is
    // tested whatever the state of the button.
    f->BAnteriorClick();
    EXPECT_EQ(f->Paso(), 1);
    for (int paso = 1; paso <= 9; ++paso) {
        EXPECT_EQ(f->Paso(), paso);
        EXPECT_EQ(Visibles(), std::vector<std::string>{esperadas[paso - 1]}) << paso;
        EXPECT_EQ(Pestanas()->currentWidget()->objectName().toStdString(), esperadas[paso - 1]);
        EXPECT_EQ(Texto(*f).text(), plat::AQString(TFormAsistenteEntrarDatos::Pasos[paso - 1].texto));
        textos.push_back(Texto(*f).text());
        // No click on the last step, so the loop leaves the guide at 9 and the call after it tests
        // the upper limit.
        if (paso < 9) tvtest::Control<QPushButton>(*f, "BSiguiente").click();
    }
    f->BSiguienteClick();
    EXPECT_EQ(f->Paso(), 9);
    // Steps 2 and 7 share a page, as do 3 and 8, and 4 and 9. Their texts must differ, or the
    // second visit would tell the user nothing new.
    EXPECT_NE(textos[1], textos[6]);
    EXPECT_NE(textos[2], textos[7]);
    EXPECT_NE(textos[3], textos[8]);

    tvtest::Control<QPushButton>(*f, "BCerrar").click();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    // Nine and not ten: the guide has to give back the visibility each tab had when it opened, and
    // tab 5 was already hidden. Showing all the tabs on closing would bring up a page the frame
    // had hidden.
    EXPECT_EQ(Visibles().size(), 9u);
    EXPECT_FALSE(Pestanas()->isTabVisible(5)) << "hidden by the frame before the guide";
    EXPECT_TRUE(w->Controles().SpeedBarInicio->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Controles().ContenedorMenus->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Controles().MenuDatos->isVisibleTo(w.get()));
    EXPECT_GT(w->findChild<QSplitter*>(QStringLiteral("SplitHor"))->sizes().at(1), 0) << "data and solution";
}

TEST_F(Asistentes, ElMarcoQueSeVaDevuelveLaVentana)
{
    Arranca();
    w->Archivo().Nuevo();
    w->AbrirAsistenteEntrarDatos();
    ASSERT_TRUE(Guia(*w));
    // The data frame goes away while the guide is still leading it. The guide must then leave too
    // and put the window's bars back, without touching the tabs of a frame that no longer exists.
    w->CerrarVentanasHijas();
    QApplication::processEvents();
    // The guide may be gone or may linger as a hidden widget until it is deleted; both are
    // accepted, a visible one is not.
    EXPECT_FALSE(Guia(*w) && Guia(*w)->isVisible());
    EXPECT_TRUE(w->Controles().SpeedBarInicio->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Controles().ContenedorMenus->isVisibleTo(w.get()));
    // And the guide's own end puts things back too.
    w->AbrirMarcoDatos(0);
    w->AbrirAsistenteEntrarDatos();
    // Deleted without BCerrar, so putting back the bars and tabs must also happen on destruction.
    // The new frame had hidden no page, hence ten tabs this time.
    delete Guia(*w);
    EXPECT_TRUE(w->Controles().SpeedBarInicio->isVisibleTo(w.get()));
    EXPECT_EQ(Visibles().size(), 10u);
}

TEST_F(Asistentes, TextosDeLosPasosDelIdioma)
{
    // The language file gives a text for step 7 only. That step must show it, while step 6, which
    // has no entry in the file, must fall back on the built-in text in Pasos.
    const fs::path idi = carpeta / "Prueba.IDI";
    std::ofstream(idi, std::ios::binary) << "[AsistenteEntrarDatos]\r\nLTextoProfes2=Cuente las horas.\r\n";
    Arranca();
    // After the window's start, which opens the program's own language.
    AbreIdioma(idi);
    w->Archivo().Nuevo();
    w->AbrirAsistenteEntrarDatos();
    TFormAsistenteEntrarDatos* f = Guia(*w);
    f->IrAPaso(7);
    EXPECT_EQ(Texto(*f).text(), QStringLiteral("Cuente las horas."));
    f->BAnteriorClick();
    EXPECT_EQ(Texto(*f).text(), plat::AQString(TFormAsistenteEntrarDatos::Pasos[5].texto));
}

TEST_F(Asistentes, ArrastrarLaGuia)
{
    Arranca();
    w->Archivo().Nuevo();
    w->AbrirAsistenteEntrarDatos();
    TFormAsistenteEntrarDatos* f = Guia(*w);
    const QSize pantalla = f->screen()->geometry().size();
    f->move(100, 100);
    // Sends a press and a release with no move event between them. The local position is 1, 1 in
    // both, so the guide can only learn the distance from the global positions.
    auto arrastra = [&](QWidget* sobre, QPoint desde, QPoint hasta) {
        QMouseEvent p(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), QPointF(desde), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sobre, &p);
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), QPointF(hasta),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sobre, &r);
    };
    arrastra(&Texto(*f), {300, 300}, {340, 290});
    // From 100, 100 the drag adds 40 and takes away 10, which gives 140, 90.
    EXPECT_EQ(f->pos(), QPoint(140, 90));
    arrastra(&tvtest::Control<QWidget>(*f, "Draw3D1"), {10, 10},
             {10 + pantalla.width(), 10 + pantalla.height()});
    // A drag of a whole screen to the right and down would leave the guide outside, so it stops
    // with its far corner on the screen's. The next drag, 5000 back on both axes, stops at 0, 0.
    EXPECT_EQ(f->pos(), QPoint(pantalla.width() - f->width(), pantalla.height() - f->height()));
    arrastra(&tvtest::Control<QLabel>(*f, "LTitulo"), {5000, 5000}, {0, 0});
    EXPECT_EQ(f->pos(), QPoint(0, 0));
}

// ---- generation ----

namespace {

// `colocadas` placed sessions then `sinColocar` unplaced ones, one line each
// kind; `marcadas` of the placed ones marked.
void PonSesiones(int colocadas, int sinColocar, int marcadas = 0)
{
    // Starts from an empty model, so the subject, group, teacher and line added here all have
    // index 0, which is what the sessions refer to. Sessions 0 to colocadas - 1 are placed and the
    // rest are not, and tests choose sessions by those indices. The marks go to the first
    // sessions, so marcadas must not exceed colocadas.
    tvtest::ModeloVacio();
    tvtest::AnadeNomAsig("MAT");
    tvtest::AnadeGrupo("1A", "ESO", "1");
    tvtest::AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
    tvtest::AnadeLinea("MAT", "1A", "P1", "", "1", "1");
    const int n = colocadas + sinColocar;
    for (int i = 0; i < n; ++i) {
        TSesion& s = Escuela().Sesiones[i];
        s.Linea = 0;
        s.IdNomAsig = 0;
        s.IdGrupo = 0;
        s.IdProf = 0;
        s.Duracion = 2;
        s.Siguiente = i;
        // Each session lasts 2 units, so placed ones start at 0, 2, 4 and do not overlap; -1
        // stands for unplaced.
        s.Posicion = i < colocadas ? 2 * i : -1;
        if (i < marcadas) s.Marcas = MarcaMarcada;
    }
    // This is the index of the last session, not a count, and it stays at 0 when there are no
    // sessions.
    Escuela().UltimaSesion = std::max(0, n - 1);
    Escuela().HaySolucion = 1;
}

// Fixture of the generation wizard. Its callback only writes down the name of the mode asked for,
// so a test can press through to the end without a timetable being generated; an empty modos means
// that nothing was run.
struct Generacion : Asistentes
{
    std::vector<std::string> modos;
    // The tag says where the wizard was opened from and decides the choice it starts with: 2
    // starts on placing the current session and 3 on moving it, if that can be done. Tag and
    // callback are set before the wizard is shown.
    std::unique_ptr<TFormAsistenteGenerar> Abre(int tag = 1)
    {
        auto f = std::make_unique<TFormAsistenteGenerar>(w.get());
        f->FijaEtiqueta(tag);
        f->AlGenerar([this](TModoGeneracion m) { modos.push_back(NombreModo(m)); });
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The wizard's controls, by their component names.
    static QRadioButton& Opcion(const TFormAsistenteGenerar& f, const char* nombre)
    {
        return tvtest::Control<QRadioButton>(f, nombre);
    }
    static QWidget& Pagina(const TFormAsistenteGenerar& f, const char* nombre)
    {
        return tvtest::Control<QWidget>(f, nombre);
    }
    static void Pulsa(const TFormAsistenteGenerar& f, const char* boton)
    {
        tvtest::Control<QPushButton>(f, boton).click();
    }
};

} // namespace

TEST_F(Generacion, SinNadaColocadoEmpiezaEnLaPagina2)
{
    Arranca();
    PonSesiones(0, 5);
    auto f = Abre();
    // With no placed session there is nothing to move or keep, so page 1 is skipped and building
    // from the start is already chosen. One press of the next button is then enough to run.
    EXPECT_EQ(f->Paso(), 2);
    EXPECT_TRUE(Opcion(*f, "RBPonerTodas").isChecked());
    EXPECT_TRUE(Pagina(*f, "Draw3D2").isVisible());
    EXPECT_FALSE(Pagina(*f, "Draw3D1").isVisible());
    EXPECT_TRUE(Opcion(*f, "RBPrueba").isEnabled());
    tvtest::Captura(f.get(), "asistente-generar-2.png");
    Opcion(*f, "RBPrueba").setChecked(true);
    EXPECT_EQ(f->Opciones().Nivel, NivelAsistente::Prueba);
    Pulsa(*f, "BSiguiente");
    EXPECT_EQ(modos, std::vector<std::string>{"PonerTodas"});
}

TEST_F(Generacion, CuentasEnLasOpciones)
{
    Arranca();
    // Sessions 0 to 2 are placed, 3 to 14 are not, and 0 and 1 are marked, which gives the 12 and
    // the 2 in the texts. Placing needs an unplaced session and moving a placed one, so 5 and 1
    // each enable one choice and disable its opposite.
    PonSesiones(3, 12, 2);
    SeleccionEdicion().SesionSeleccionada = 5; // unplaced
    SeleccionEdicion().SesionEditada = 1;      // placed
    auto f = Abre();
    EXPECT_EQ(f->Paso(), 1);
    EXPECT_TRUE(Pagina(*f, "Draw3D1").isVisible());
    EXPECT_EQ(Opcion(*f, "RBPonerNoColocadas").text(),
              QStringLiteral("Poner las sesiones no colocadas. (12)"));
    EXPECT_TRUE(Opcion(*f, "RBPonerNoColocadas").isChecked());
    EXPECT_EQ(Opcion(*f, "RBMoverMarcadas").text(), QStringLiteral("Mover las sesiones marcadas. (2)"));
    EXPECT_TRUE(Opcion(*f, "RBPonerActual").isEnabled());
    EXPECT_TRUE(Opcion(*f, "RBPonerActual")
                    .text()
                    .startsWith(plat::AQString("Poner sesi\xF3n actual (de lista de no colocadas) (")));
    EXPECT_FALSE(Opcion(*f, "RBPonerEditada").isEnabled()) << "the edited session is placed";
    EXPECT_TRUE(Opcion(*f, "RBMoverEditada").isEnabled());
    EXPECT_FALSE(Opcion(*f, "RBMoverActual").isEnabled()) << "the current session is not placed";
    tvtest::Captura(f.get(), "asistente-generar-1.png");
    f->BAnteriorClick();
    EXPECT_EQ(f->Paso(), 1);
    // Any choice but building from the start: no quick test.
    Pulsa(*f, "BSiguiente");
    EXPECT_FALSE(Opcion(*f, "RBPrueba").isEnabled());
    Pulsa(*f, "BAnterior");
    Opcion(*f, "RBPonerTodas").setChecked(true);
    Pulsa(*f, "BSiguiente");
    EXPECT_TRUE(Opcion(*f, "RBPrueba").isEnabled());
}

TEST_F(Generacion, CadaOpcionSuModo)
{
    Arranca();
    struct
    {
        const char* opcion;
        const char* modo;
    } casos[] = {
        {"RBPonerTodas", "PonerTodas"},       {"RBPonerNoColocadas", "PonerNoColocadas"},
        {"RBPonerEditada", "PonerEditada"},   {"RBPonerActual", "PonerEditada"},
        {"RBMoverNoCondic", "MoverNoCondic"}, {"RBMoverMarcadas", "MoverMarcadas"},
        {"RBMoverEditada", "MoverEditada"},   {"RBMoverActual", "MoverEditada"},
    };
    for (const auto& c : casos) {
        // Made afresh for each choice, as a run may change the selection. Sessions 0 to 2 are
        // placed and 3 to 5 are not: a placing choice gets 4 as current and 3 as edited, a moving
        // one gets 1 and 0. The edited session is -1 unless the choice is about it.
        PonSesiones(3, 3, 1);
        const bool poner = std::string(c.opcion).find("Poner") != std::string::npos;
        SeleccionEdicion().SesionSeleccionada = poner ? 4 : 1;
        SeleccionEdicion().SesionEditada =
            std::string(c.opcion).find("Editada") != std::string::npos ? (poner ? 3 : 0) : -1;
        modos.clear();
        auto f = Abre();
        auto* rb = f->findChild<QRadioButton*>(QString::fromLatin1(c.opcion));
        ASSERT_TRUE(rb->isEnabled()) << c.opcion;
        rb->setChecked(true);
        // The first press goes from page 1 to page 2 and the second runs the chosen mode.
        Pulsa(*f, "BSiguiente");
        Pulsa(*f, "BSiguiente");
        EXPECT_EQ(modos, std::vector<std::string>{c.modo}) << c.opcion;
        // The choices for the current session have no mode of their own: the wizard makes the
        // current session the edited one and then runs the edited mode. Without that step the run
        // would work on session -1.
        if (std::string(c.opcion).find("Actual") != std::string::npos) {
            EXPECT_EQ(SeleccionEdicion().SesionEditada, SeleccionEdicion().SesionSeleccionada);
        }
    }
}

TEST_F(Generacion, DesdeLaVentanaDeSolucionYSinOpcionesImposibles)
{
    Arranca();
    PonSesiones(2, 2);
    SeleccionEdicion().SesionSeleccionada = 3;
    SeleccionEdicion().SesionEditada = -1;
    auto f = Abre(2);
    EXPECT_TRUE(Opcion(*f, "RBPonerActual").isChecked());
    Pulsa(*f, "BSiguiente");
    Pulsa(*f, "BSiguiente");
    EXPECT_EQ(modos, std::vector<std::string>{"PonerEditada"});
    EXPECT_EQ(SeleccionEdicion().SesionEditada, 3);

    // Moving the current session when there is none: the first choice that
    // can run is taken instead, and a disabled one never runs.
    SeleccionEdicion().SesionSeleccionada = -1;
    // The run above left session 3 as the edited one. It is cleared here, or RBPonerEditada would
    // be enabled and the check on a disabled choice would prove nothing.
    SeleccionEdicion().SesionEditada = -1;
    modos.clear();
    f = Abre(3);
    EXPECT_FALSE(Opcion(*f, "RBMoverActual").isChecked());
    EXPECT_TRUE(Opcion(*f, "RBPonerTodas").isChecked());
    // setChecked works on a disabled button, so this gets to a state that a user's click cannot.
    // The wizard must check again on the next button, and on a direct jump to step 3, which is the
    // step that runs.
    Opcion(*f, "RBPonerEditada").setChecked(true); // disabled: no session edited
    Pulsa(*f, "BSiguiente");
    EXPECT_EQ(f->Paso(), 1);
    f->IrAPaso(3);
    EXPECT_TRUE(modos.empty());
}

TEST_F(Generacion, ElDialogoDeGeneracionLeeLaSegundaPagina)
{
    Arranca();
    PonSesiones(2, 2);
    bool asistente = false;
    OpcionesAsistente leidas;
    std::unique_ptr<TFormAsistenteGenerar> f;
    // The run the wizard starts reads page 2 through the main window, which
    // holds the wizard while it leads.
    Fabricas().Generacion = [&](TModoGeneracion, QWidget*, const ServiciosRun& servicios) {
        // Stands in for the generation dialog: it only asks for the wizard's options through the
        // service the main window passes. The flag stays false if that service is empty or says no
        // wizard is leading.
        asistente = servicios.Asistente && servicios.Asistente(leidas);
    };
    // Stands in for the modal loop and presses the wizard's buttons as a user would. The second
    // press starts the run inside this call, while the wizard is still alive, which is when its
    // page 2 can be read.
    Fabricas().EjecutaDialogo = [&](QDialog& d) {
        auto* a = qobject_cast<TFormAsistenteGenerar*>(&d);
        if (!a) return 0;
        a->show();
        QApplication::processEvents();
        Pulsa(*a, "BSiguiente");
        Opcion(*a, "RBAlta").setChecked(true);
        tvtest::Control<QCheckBox>(*a, "CBMostrarCambios").setChecked(true);
        Pulsa(*a, "BSiguiente");
        return 1;
    };
    w->MAsistenteGenerarClick(1);
    EXPECT_TRUE(asistente);
    EXPECT_EQ(leidas.Nivel, NivelAsistente::Alta);
    EXPECT_TRUE(leidas.MostrarCambios);
    EXPECT_EQ(w->findChild<TFormAsistenteGenerar*>(), nullptr);
}

// ---- merge ----

namespace {

// A school of one group, teacher and room with one placed session, as a
// data file in `carpeta`.
std::string Archivo(const fs::path& ruta, const std::string& grupo, int horas)
{
    // Builds the school in the global model and writes its image, so whatever data set was loaded
    // is lost. Callers that need an empty model must clear it again afterwards. Subject MAT and
    // room A1 are the same in each file, while group and teacher differ.
    tvtest::ModeloVacio();
    Escuela().NumHoras = horas;
    ReconstruyeBloquesDia();
    tvtest::AnadeNomAsig("MAT");
    tvtest::AnadeGrupo(grupo, "ESO", "1");
    tvtest::AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P" + grupo);
    tvtest::AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "A1");
    tvtest::AnadeLinea("MAT", grupo, "P" + grupo, "A1", "1", "1");
    TSesion& s = Escuela().Sesiones[0];
    s.Linea = s.IdNomAsig = s.IdGrupo = s.IdProf = s.IdAula = 0;
    s.Duracion = 2;
    s.Posicion = 2;
    s.Siguiente = 0;
    Escuela().UltimaSesion = 0;
    std::ofstream(ruta, std::ios::binary) << ImagenArchivoDatos();
    return ruta.string();
}

// The user picks `r1` and `r2` with the merge wizard's two file buttons.
void EligeArchivos(TFormAsistenteFundirHorarios& f, const std::string& r1, const std::string& r2)
{
    // The first request gets r1 and later ones r2. The paths are captured by value because the
    // wizard keeps the callback after this function has returned.
    f.AlElegirArchivo([r1, r2, n = 0](const std::string&) mutable { return n++ == 0 ? r1 : r2; });
    tvtest::Control<QPushButton>(f, "BHorario1").click();
    tvtest::Control<QPushButton>(f, "BHorario2").click();
}

} // namespace

TEST_F(Asistentes, CombinarPaginaAPagina)
{
    Arranca();
    const std::string r1 = Archivo(carpeta / "manana.dat", "1A", 6);
    const std::string r2 = Archivo(carpeta / "tarde.dat", "2A", 5);
    tvtest::ModeloVacio();
    TFormAsistenteFundirHorarios f(w.get());
    // Holds one path for each of the two buttons, taken from the front in turn; a third request
    // would read an empty vector.
    std::vector<std::string> elegir{r1, r2};
    f.AlElegirArchivo([&](const std::string&) {
        std::string r = elegir.front();
        elegir.erase(elegir.begin());
        return r;
    });
    f.show();
    auto boton = [&](const char* nombre) -> QPushButton& { return tvtest::Control<QPushButton>(f, nombre); };
    auto texto = [&](const char* nombre) { return tvtest::Control<QLabel>(f, nombre).text(); };
    auto pagina = [&](const char* nombre) -> QWidget& { return tvtest::Control<QWidget>(f, nombre); };
    QLineEdit& com1 = tvtest::Control<QLineEdit>(f, "EdCom1");
    QLineEdit& com2 = tvtest::Control<QLineEdit>(f, "EdCom2");
    EXPECT_FALSE(boton("BSiguiente").isEnabled()) << "both files first";
    boton("BHorario1").click();
    EXPECT_EQ(texto("LHorario11").toStdString(), r1);
    EXPECT_FALSE(boton("BSiguiente").isEnabled());
    boton("BHorario2").click();
    EXPECT_EQ(texto("LHorario12").toStdString(), r2);
    tvtest::Captura(&f, "asistente-combinar-1.png");
    boton("BSiguiente").click();
    ASSERT_EQ(f.Pagina(), 2);
    EXPECT_TRUE(pagina("Draw3D2").isVisible());
    EXPECT_EQ(texto("LHorario21"), QStringLiteral("manana.dat"));
    EXPECT_EQ(texto("LnHoras1"), QStringLiteral("6"));
    EXPECT_EQ(texto("LnHoras2"), QStringLiteral("5"));
    // The second timetable starts by default right after the first: 6 hours from hour 1 end at 6,
    // so it starts at 7, and its 5 hours end at 7 + 5 - 1 = 11.
    EXPECT_EQ(com1.text(), QStringLiteral("1"));
    EXPECT_EQ(com2.text(), QStringLiteral("7"));
    EXPECT_EQ(texto("LComHor"), QStringLiteral("1"));
    EXPECT_EQ(texto("LFinHor"), QStringLiteral("11"));
    // Edits: 0 puts the previous start back, letters change nothing.
    com2.setText(QStringLiteral("0"));
    f.EdComChange();
    EXPECT_EQ(com2.text(), QStringLiteral("7"));
    com2.setText(QStringLiteral("xy"));
    f.EdComChange();
    EXPECT_EQ(texto("LFinHor"), QStringLiteral("11")) << "the second start is still 7";
    com2.setText(QStringLiteral("9"));
    f.EdComChange();
    // With the second start at 9 its 5 hours end at 9 + 5 - 1 = 13. Hours 7 and 8 are left as a
    // gap between the two timetables.
    EXPECT_EQ(texto("LFinHor"), QStringLiteral("13"));
    tvtest::Captura(&f, "asistente-combinar-2.png");
    // Page 3 shows only while the merge runs: its look, without running it.
    pagina("Draw3D2").hide();
    pagina("Draw3D3").show();
    tvtest::Captura(&f, "asistente-combinar-3.png");
    pagina("Draw3D3").hide();
    pagina("Draw3D2").show();
    boton("BSiguiente").click();
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Escuela().NumHoras, 13);
    EXPECT_EQ(Escuela().NumGrupos, 2);
    // Positions count two units to an hour. Starting at hour 9 moves the second file's session 8
    // hours on, 16 units, from 2 to 18; the session of the first file keeps its place at index 0.
    EXPECT_EQ(Escuela().Sesiones[1].Posicion, 2 + 16);
    EXPECT_TRUE(caja->Cajas().empty());
}

TEST_F(Asistentes, CombinarConUnArchivoMaloCierraEnLaPagina2)
{
    Arranca();
    const std::string r1 = Archivo(carpeta / "uno.dat", "1A", 6);
    const std::string malo = (carpeta / "malo.dat").string();
    std::ofstream(malo) << "no es un horario";
    TFormAsistenteFundirHorarios f(w.get());
    EligeArchivos(f, r1, malo);
    f.show();
    // A single press ends the dialog: the file that cannot be read gives result 0, a rejected
    // dialog and just one message box.
    f.BSiguienteClick();
    EXPECT_EQ(f.Resultado(), 0);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto, "Archivo incompatible.");
}

TEST_F(Asistentes, CombinarDesdeElMenuDeInicioYDesdeElDeDatos)
{
    Arranca();
    const std::string r1 = Archivo(carpeta / "uno.dat", "1A", 6);
    const std::string r2 = Archivo(carpeta / "dos.dat", "2A", 6);
    tvtest::ModeloVacio();
    bool cancelar = false;
    Fabricas().EjecutaDialogo = [&](QDialog& d) {
        auto* f = qobject_cast<TFormAsistenteFundirHorarios*>(&d);
        if (!f) return 0;
        if (cancelar) {
            tvtest::Control<QPushButton>(*f, "BCerrar").click();
            return 0;
        }
        EligeArchivos(*f, r1, r2);
        f->BSiguienteClick();
        f->BSiguienteClick();
        return 1;
    };
    // From the start menu: no question, a new modified data set "anonimo".
    w->Item(ItemMenu::MAsistenteCombinarHorarios1).trigger();
    EXPECT_TRUE(caja->Cajas().empty());
    EXPECT_EQ(Escuela().NumGrupos, 2);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(Escuela().HayDatos, 1);
    EXPECT_EQ(NombreArchivoDatos, "anonimo");
    EXPECT_TRUE(w->VentanaDatos());
    EXPECT_EQ(solucionesAbiertas, 1);
    EXPECT_TRUE(w->Controles().MenuDatos->isVisibleTo(w.get()));
    for (const TFormatoCelda& c : PresentacionActual().FormatosCelda) {
        EXPECT_EQ(c.HoraDesde, 1);
        // Two files of 6 hours, the second starting at 7, end at hour 12, and the cell formats
        // must cover that whole day.
        EXPECT_EQ(c.HoraHasta, 12);
        EXPECT_EQ(c.NumLineas, 1);
    }

    // From the data menu, cancelled after the question: the data set stays
    // and its frames come back.
    const std::string antes = ImagenArchivoDatos();
    cancelar = true;
    // The merged data set is still marked as modified, so the menu asks about saving first. The
    // answer is queued before the trigger because the box comes up inside that call.
    caja->Encola(plat::Respuesta::No);
    w->Item(ItemMenu::MAsistenteCombinarHorarios2).trigger();
    ASSERT_EQ(caja->Cajas().size(), 1u) << "the save question";
    EXPECT_EQ(ImagenArchivoDatos(), antes);
    EXPECT_TRUE(w->VentanaDatos());
    // The count goes from 1 to 2 because the frames were closed for the wizard and opened again
    // after the cancel.
    EXPECT_EQ(solucionesAbiertas, 2);
    EXPECT_TRUE(w->Controles().MenuDatos->isVisibleTo(w.get()));
}

TEST_F(Asistentes, CombinarCanceladoDesdeElMenuDeInicio)
{
    Arranca();
    Fabricas().EjecutaDialogo = [](QDialog& d) {
        if (auto* f = qobject_cast<TFormAsistenteFundirHorarios*>(&d))
            tvtest::Control<QPushButton>(*f, "BCerrar").click();
        return 0;
    };
    // With no data set before the wizard there is nothing to bring back: cancelling must leave the
    // start menu, with no frame opened and no empty data set made.
    w->Item(ItemMenu::MAsistenteCombinarHorarios1).trigger();
    EXPECT_FALSE(w->VentanaDatos());
    EXPECT_EQ(solucionesAbiertas, 0);
    EXPECT_TRUE(w->Controles().MenuInicio->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Controles().PanelSBGuardar->isVisibleTo(w.get()));
    EXPECT_EQ(Escuela().HayDatos, 0);
}
