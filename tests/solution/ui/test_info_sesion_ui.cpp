// The session panel docked beside a solution window and the session editor
// over the subject-line table of a small school, offscreen: what they list,
// show and enable, the commands that choose another session, and captures.
#include "common/CarpetaTemporal.h"
#include "common/ControlDeVentana.h"
#include "common/DiscoLleno.h"
#include "common/EdicionManual.h"
#include "common/MatrizConexion.h"
#include "common/ModalPrueba.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/Transferencia.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "solution/InfoSesion.h"
#include "solution/Seleccion.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/FormEditarSesion.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace escuela;
using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

class InfoSesionVentana : public tvtest::EdicionManual
{
  public:
    void SetUp() override
    {
        EdicionManual::SetUp();
        FormatosCeldaPorDefecto();
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(qtemp);
        std::string error;
        ASSERT_EQ(CreaTablasTrabajo(prog, qtemp, &error), 1) << error;
        modulo = std::make_unique<TDataMod>(prog);
        InstalaReglasModulo(*modulo);
        modulo->FijaMarco(&marco);
        // A plain connection of two lines, a lone line with two sessions.
        la = Linea(mat, g, t, r, 1);
        lb = Linea(len, g2, t2, r2, 1);
        conexion = escuela::Conexion({la, lb}, 2, 3);
        lc = Linea(len, g, t, r2, 2);
        std::strcpy(Escuela().LineasAsig[lc].NHORAS, "2");
        sola = Nueva(len, g, t, r2);
        Escuela().Sesiones[sola].Linea = lc;
        sola2 = escuela::Sesion(lc, 2);
        EscribeNomAsig(*modulo);
        EscribeProfes(*modulo);
        EscribeGrupos(*modulo);
        EscribeAulas(*modulo);
        EscribeAsig(*modulo);
        SeleccionEdicion().SesionEditada = SeleccionEdicion().TextoLibreEditado =
            SeleccionEdicion().SesionSeleccionada = SeleccionEdicion().TextoLibreSeleccionado = -1;
        Escuela().HaySolucion = 1;
        Escuela().SistemaReorganizado = 1;
    }
    void TearDown() override
    {
        ventana.reset();
        if (conMatriz_) tvtest::LiberaMatriz(3);
        TFormInfoSesion::DialogoBusqueda() = guardado_;
        modulo.reset();
        SeleccionEdicion().SesionEditada = SeleccionEdicion().TextoLibreEditado =
            SeleccionEdicion().SesionSeleccionada = SeleccionEdicion().TextoLibreSeleccionado = -1;
        Escuela().HaySolucion = 0;
        Escuela().SistemaReorganizado = 0;
        CargandoEditor = 0;
        ConexionSesion = VACIO;
        EdicionManual::TearDown();
    }
    std::unique_ptr<TFormEditarSesion1> Editor(int sesion, int texto = -1)
    {
        SeleccionEdicion().SesionEditada = sesion;
        SeleccionEdicion().TextoLibreEditado = texto;
        auto f = std::make_unique<TFormEditarSesion1>();
        f->FijaEntidades(TTipoEntidades::Grupos);
        f->FijaCelda(g, 0, 4);
        f->show();
        QApplication::processEvents();
        return f;
    }
    static std::vector<int> Ids(TFormEditarSesion1& f)
    {
        std::vector<int> r;
        plat::ModeloTabla& m = *f.Modelo();
        plat::Tabla& t = m.TablaBase();
        const plat::Marcador marca = t.ObtenMarcador();
        for (t.Primero(); !t.Eof(); t.Siguiente())
            r.push_back(t("ID").ComoEntero());
        if (!marca.Vacio()) t.IrAMarcador(marca);
        return r;
    }
    // The docked solution window on its "Grupo" page beside the main
    // window's side panel, where the session panel docks when first asked for.
    TMarcoSoluc* Acoplada()
    {
        ventana = std::make_unique<QWidget>();
        auto* l = new QHBoxLayout(ventana.get());
        auto* info = new QWidget(ventana.get());
        info->setObjectName(QStringLiteral("PanelInfo"));
        (new QVBoxLayout(info))->setContentsMargins(0, 0, 0, 0);
        info->setFixedWidth(330);
        ServiciosMarcoSoluc s;
        s.PanelSesion = [this, info](bool mostrar) -> QWidget* {
            if (!mostrar) {
                if (panel) panel->hide();
                return panel;
            }
            if (!panel) {
                panel = new TFormInfoSesion(info);
                info->layout()->addWidget(panel);
            }
            panel->show();
            return panel;
        };
        s.MuestraResumen = [this](const QString& texto) {
            if (panel) panel->findChild<QLabel*>(QStringLiteral("labHoras"))->setText(texto);
        };
        auto* w = new TMarcoSoluc(ventana.get(), 0, s);
        l->addWidget(w, 1);
        l->addWidget(info);
        ventana->resize(1100, 600);
        ventana->show();
        w->MuestraVista(2);
        QApplication::processEvents();
        return w;
    }
    tvtest::CarpetaTemporal carpeta;
    std::filesystem::path prog = carpeta.Ruta() / "programa";
    std::filesystem::path qtemp = carpeta.Ruta() / "QTEMP";
    tvtest::MarcoFalso marco;
    std::unique_ptr<TDataMod> modulo;
    std::unique_ptr<QWidget> ventana;
    QPointer<QWidget> panel;
    int la = 0, lb = 0, lc = 0, conexion = 0, sola = 0, sola2 = 0;
    bool conMatriz_ = false;

  private:
    std::function<bool(QWidget*)> guardado_ = TFormInfoSesion::DialogoBusqueda();
};

TEST_F(InfoSesionVentana, EditorSinSesionAbreUnTextoLibreNuevo)
{
    auto f = Editor(-1);
    EXPECT_EQ(f->Modelo()->rowCount(), 0) << "no line listed";
    EXPECT_EQ(f->PageControl()->currentWidget()->objectName(), QStringLiteral("TabTextoLibre"));
    EXPECT_GE(SeleccionEdicion().TextoLibreEditado, 0) << "a fresh free text";
    EXPECT_EQ(CargandoEditor, 0);
    auto* primera = &tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgTexto1");
    ASSERT_NE(primera, nullptr);
    QWidget* foco = QApplication::focusWidget();
    EXPECT_TRUE(foco == primera || primera->isAncestorOf(foco) || f->focusWidget() == primera ||
                primera->isAncestorOf(f->focusWidget()));
    EXPECT_EQ(tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgGruposTexto").Texto(),
              QStringLiteral("1A"))
        << "the cell's group is proposed";
    tvtest::Captura(f.get(), "editor_sesion_texto_libre.png");
}

TEST_F(InfoSesionVentana, EditorListaLaConexionYLaLineaSola)
{
    auto f = Editor(conexion + 1);
    EXPECT_EQ(Ids(*f), (std::vector<int>{la, lb}));
    EXPECT_EQ(ConexionSesion, 3);
    EXPECT_EQ(f->Modelo()->TablaBase()("ID").ComoEntero(), lb) << "on the edited line";
    EXPECT_EQ(f->PageControl()->currentWidget()->objectName(), QStringLiteral("TabSesion"));
    EXPECT_TRUE(tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgProfesLib").isEnabled()) << "unplaced";
    EXPECT_EQ(tvtest::Control<QLabel>(*f, "labNomAsg").text(), QStringLiteral("LEN"));
    tvtest::Captura(f.get(), "editor_sesion.png");
    f.reset();

    ASSERT_TRUE(Pon(sola, Celda(0, 0)));
    f = Editor(sola);
    EXPECT_EQ(Ids(*f), (std::vector<int>{lc}));
    EXPECT_EQ(ConexionSesion, VACIO);
    EXPECT_FALSE(tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgProfesLib").isEnabled()) << "placed";
    EXPECT_EQ(f->Distribucion()->Tamano().Columnas, 2) << "one column per hour";
}

TEST_F(InfoSesionVentana, ElegirUnaLineaBuscaSuSesion)
{
    auto f = Editor(conexion);
    ASSERT_EQ(f->Modelo()->rowCount(), 2);
    // The second line of the connection: LEN of 1B.
    const int fila = f->Modelo()->TablaBase()("ID").ComoEntero() == la ? 1 : 0;
    f->Rejilla()->selectRow(fila);
    QApplication::processEvents();
    EXPECT_EQ(EstadoEditor().TextosEditados.Asig, "LEN");
    EXPECT_EQ(EstadoEditor().TextosEditados.Grupo, "1B");
    EXPECT_EQ(SeleccionEdicion().SesionEditada, conexion + 1);
    EXPECT_EQ(f->Estado().SesionMostrada, conexion + 1);
}

TEST_F(InfoSesionVentana, OtraBuscarYCerrar)
{
    auto f = Editor(sola);
    f->BOtraSesionClick();
    EXPECT_EQ(f->Estado().SesionMostrada, sola2) << "the next session of the line";
    EXPECT_EQ(SeleccionEdicion().SesionEditada, sola2);

    // A scripted search dialog describes the connection's MAT of 1A.
    TFormInfoSesion::DialogoBusqueda() = [](QWidget*) {
        EstadoEditor().TextosEditados.Asig = "MAT";
        EstadoEditor().TextosEditados.Grupo = "1A";
        EstadoEditor().TextosEditados.Prof = "P1";
        EstadoEditor().TextosEditados.Aula = "";
        EstadoEditor().TextosEditados.Sesiones = "";
        return true;
    };
    f->BOtraAsigClick();
    EXPECT_EQ(f->Estado().ResultadoBusqueda, conexion);
    EXPECT_EQ(SeleccionEdicion().SesionEditada, Escuela().Sesiones[conexion].Siguiente)
        << "the one after the match in its ring";
    EXPECT_EQ(Ids(*f), (std::vector<int>{la, lb}));

    TFormInfoSesion::DialogoBusqueda() = [](QWidget*) { return false; };
    const int antes = SeleccionEdicion().SesionEditada;
    f->BOtraAsigClick();
    EXPECT_EQ(SeleccionEdicion().SesionEditada, antes) << "a cancelled search changes nothing";

    // The editor shows the lone session again.
    SeleccionEdicion().SesionEditada = sola;
    f->PreparaEditor();
    ASSERT_EQ(f->Estado().SesionMostrada, sola);
    EstadoEditor().TextosEditados.Asig = "LEN";
    EstadoEditor().TextosEditados.Grupo = "1A";
    EstadoEditor().TextosEditados.Prof = "P1";
    EstadoEditor().TextosEditados.Aula = "A2";
    EstadoEditor().SesionPorPoner = -1;
    f->BCerrarClick();
    EXPECT_EQ(EstadoEditor().SesionPorPoner, sola) << "the found session is the one to put";
}

TEST_F(InfoSesionVentana, OkConUnProfesorDesconocidoNoCierra)
{
    auto f = Editor(-1);
    tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgTexto1").setEditText(QStringLiteral("Claustro"));
    tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgProfesTexto").setEditText(QStringLiteral("ZZZ"));
    plat::Contestador caja;
    f->BOKTextosClick();
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(caja.Cajas()[0].texto, "Profesor desconocido");
    EXPECT_TRUE(f->isVisible()) << "the dialog stays open";
    EXPECT_EQ(tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgTexto1").Texto(),
              QStringLiteral("Claustro"));
    tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgProfesTexto").setEditText(QString());
    const int registro = SeleccionEdicion().TextoLibreEditado;
    f->BOKTextosClick();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Escuela().TextosLibres[registro].Posicion, Celda(0, 2));
    EXPECT_EQ(Escuela().TextosLibres[registro].IdGrupo, g);
    EXPECT_EQ(LineaTexto(Escuela().TextosLibres[registro], 0), "Claustro");
}

// A line of a free text typed and left where the disk refuses the free-text
// table (a full disk), in the session panel and in the session editor: the
// box says so, no row is left pending in the table, and closing the windows
// and the data afterwards, the disk still full, says nothing more and goes
// on (an error out of a destructor would end the program).
TEST_F(InfoSesionVentana, UnTextoLibreQueElDiscoRechazaLoDiceYCerrarSigue)
{
    plat::Tabla& textos = modulo->TablaTextosCelda;
    const auto teclea = [&](TComboBusqueda& c, plat::Contestador& caja) {
        c.setEditText(QStringLiteral("Claustro"));
        emit c.lineEdit()->editingFinished();
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_NE(caja.Cajas()[0].texto.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos)
            << caja.Cajas()[0].texto;
        ASSERT_TRUE(textos.Activa());
        EXPECT_EQ(textos.Estado(), plat::EstadoTabla::Navegando);
        EXPECT_FALSE(textos.Localiza(plat::Filtro("TEXTO", "Claustro")));
    };
    {
        SCOPED_TRACE("el panel");
        TMarcoSoluc* w = Acoplada();
        w->Rejilla()->FijaActual(3, 2);
        w->MuestraPanelSesion(-1, -1);
        auto* p = qobject_cast<TFormInfoSesion*>(panel.data());
        ASSERT_NE(p, nullptr);
        p->PageControl()->setCurrentIndex(1);
        plat::Contestador caja;
        tvtest::DiscoLleno lleno(textos.Ruta());
        teclea(tvtest::Control<TComboBusqueda>(*p, "DBLookupComboDlgTexto1"), caja);
        ventana.reset();
        EXPECT_FALSE(textos.Activa()) << "the last solution window closed it";
        EXPECT_EQ(caja.Cajas().size(), 1u);
    }
    {
        SCOPED_TRACE("el editor");
        auto f = Editor(-1);
        plat::Contestador caja;
        tvtest::DiscoLleno lleno(textos.Ruta());
        teclea(tvtest::Control<TComboBusqueda>(*f, "wwDBLookupComboDlgTexto1"), caja);
        f.reset();
        modulo.reset();
        EXPECT_EQ(caja.Cajas().size(), 1u);
    }
}

// A row left in edit in the free-text table when the last solution window
// goes, the disk refusing it: the window's destructor says so and closes the
// table without it, and the program goes on.
TEST_F(InfoSesionVentana, UnaFilaQueNoSePuedeEscribirAlCerrarLaVentanaSeDice)
{
    Acoplada();
    plat::Tabla& textos = modulo->TablaTextosCelda;
    ASSERT_TRUE(textos.Activa());
    plat::Contestador caja;
    tvtest::DiscoLleno lleno(textos.Ruta());
    textos.Anade();
    textos("TEXTO").FijaTexto("Claustro");
    ventana.reset();
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_NE(caja.Cajas()[0].texto.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos)
        << caja.Cajas()[0].texto;
    EXPECT_FALSE(textos.Activa());
}

// The panel docked beside a solution window: hidden on the comments page and
// the two teacher lists, shown again on a timetable page.
TEST_F(InfoSesionVentana, PanelAcopladoSeOcultaEnComentariosYListasDeProfesores)
{
    ASSERT_TRUE(Pon(conexion, Celda(0, 1)));
    // The connection's matrix: its two lines in one column, a block row below.
    tvtest::CreaMatriz(3, 0, 2, 1);
    conMatriz_ = true;
    TConexion& c = Escuela().Conexiones[3];
    for (int f = 0; f < 2; ++f) {
        c.Celdas[f].Linea = f == 0 ? la : lb;
        c.Celdas[f].NumPiezas = 1;
        Escuela().Sesiones[conexion + f].Columna = 0;
    }
    c.Celdas[2].Duracion = 1;
    TMarcoSoluc* w = Acoplada();
    w->MuestraPanelSesion(conexion, -1);
    QApplication::processEvents();
    ASSERT_TRUE(panel);
    auto* p = qobject_cast<TFormInfoSesion*>(panel.data());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(tvtest::Control<QLabel>(*p, "labNomAsg").text(), QStringLiteral("MAT"));
    EXPECT_EQ(tvtest::Control<QLabel>(*p, "labConex").text(), QStringLiteral("3"));
    EXPECT_TRUE(tvtest::Control<QPushButton>(*p, "BQuitar").isEnabled()) << "placed";
    EXPECT_FALSE(tvtest::Control<QPushButton>(*p, "BDisgregar").isEnabled());
    EXPECT_TRUE(p->Rejilla()->isVisible());
    EXPECT_FALSE(tvtest::Control<QLabel>(*p, "labHoras").text().isEmpty()) << "the summary";
    tvtest::Captura(ventana.get(), "panel_sesion_acoplado.png");

    auto* otros = w->findChild<QTabWidget*>(QStringLiteral("PageControlOtros"));
    ASSERT_NE(otros, nullptr);
    for (const char* pagina : {"TabComent", "TabInfHorProf", "TabProfDisp"}) {
        SCOPED_TRACE(pagina);
        if (QWidget* x = otros->findChild<QWidget*>(QString::fromLatin1(pagina))) {
            w->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentWidget(otros->parentWidget());
            otros->setCurrentWidget(x);
        } else {
            w->findChild<QTabWidget*>(QStringLiteral("PageControl"))
                ->setCurrentWidget(w->findChild<QWidget*>(QString::fromLatin1(pagina)));
        }
        QApplication::processEvents();
        EXPECT_FALSE(p->isVisible());
        w->MuestraVista(2);
        QApplication::processEvents();
        EXPECT_TRUE(p->isVisible()) << "back on a timetable page";
    }

    // "&Quitar" takes the selected ring out as a cut does.
    w->MuestraPanelSesion(conexion, -1);
    p->FijaMarco(w);
    p->BQuitarClick();
    EXPECT_EQ(Escuela().Sesiones[conexion].Posicion, -1);
    EXPECT_EQ(SeleccionEdicion().SesionEditada, conexion);
    p->PageControl()->setCurrentIndex(1);
    QApplication::processEvents();
    tvtest::Captura(ventana.get(), "panel_sesion_texto_libre.png");
}

// Counts the paints of a widget: what a change makes it show at once.
class Pintados : public QObject
{
  public:
    explicit Pintados(QWidget* w) { w->installEventFilter(this); }
    int veces = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++veces;
        return false;
    }
};

// A free text put from the panel of the docked window shows at once in a
// floating window on the same timetable, not at its next repaint.
TEST_F(InfoSesionVentana, TextoPuestoDesdeElPanelSeVeEnTodasLasVentanas)
{
    ServiciosMarcoSoluc s;
    auto flotante = std::make_unique<TMarcoSoluc>(nullptr, 1, s);
    flotante->resize(700, 500);
    flotante->show();
    flotante->MuestraVista(2);
    TMarcoSoluc* w = Acoplada();
    w->Rejilla()->FijaActual(3, 2); // Wednesday, the second hour, of 1A
    w->MuestraPanelSesion(-1, -1);
    auto* p = qobject_cast<TFormInfoSesion*>(panel.data());
    ASSERT_NE(p, nullptr);
    p->PageControl()->setCurrentIndex(1);
    tvtest::Control<TComboBusqueda>(*p, "DBLookupComboDlgTexto1").setEditText(QStringLiteral("Claustro"));
    // The main window is the active one: the summary describes the docked window.
    ventana->activateWindow();
    QApplication::processEvents();
    Pintados pintados(flotante->Rejilla()->viewport());
    p->BPonerTextoClick();
    QApplication::processEvents();
    const int texto = BuscaTextoLibre(2, 2, Escuela().Grupos, g);
    ASSERT_GE(texto, 0);
    EXPECT_EQ(LineaTexto(Escuela().TextosLibres[texto], 0), "Claustro");
    EXPECT_GT(pintados.veces, 0) << "the floating window shows the text";

    // Taking it away from the panel shows at once too.
    pintados.veces = 0;
    p->BQuitarTextoClick();
    QApplication::processEvents();
    EXPECT_LT(BuscaTextoLibre(2, 2, Escuela().Grupos, g), 0);
    EXPECT_GT(pintados.veces, 0);
}

// Cut and paste of a free text with the mouse: the click on the target cell
// refreshes the session panel, and the cut text is still the one to put.
TEST_F(InfoSesionVentana, TextoCortadoSePegaTrasElegirOtraCelda)
{
    TMarcoSoluc* w = Acoplada();
    const int x = NuevoTextoLibre();
    ASSERT_GE(x, 0);
    Escuela().TextosLibres[x].Posicion = static_cast<int16_t>(Celda(2, 1));
    Escuela().TextosLibres[x].IdGrupo = g;
    FijaLineaTexto(Escuela().TextosLibres[x], 0, "Claustro");
    TRejillaDibujo& r = *w->Rejilla();
    auto pulsa = [&r](int c, int f) {
        const TRect R = r.Geometria().RectCelda(c, f);
        const QPoint p((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(tipo, p, r.viewport()->mapToGlobal(p), Qt::LeftButton,
                          tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(r.viewport(), &e);
        }
        QApplication::processEvents();
    };
    pulsa(3, 2); // Wednesday, the second hour
    ASSERT_EQ(SeleccionEdicion().TextoLibreSeleccionado, x);
    w->AccionPopup(ItemPopupSol::MQuitar)->trigger();
    EXPECT_LT(BuscaTextoLibre(2, 2, Escuela().Grupos, g), 0) << "cut";
    pulsa(5, 4); // Friday, the fourth hour
    w->AccionPopup(ItemPopupSol::MPoner)->trigger();
    const int puesto = BuscaTextoLibre(4, 6, Escuela().Grupos, g);
    ASSERT_GE(puesto, 0) << "the cut text is put";
    EXPECT_EQ(LineaTexto(Escuela().TextosLibres[puesto], 0), "Claustro");
    EXPECT_LT(BuscaTextoLibre(2, 2, Escuela().Grupos, g), 0);
}

// After a put the panel describes what the current cell now holds, not what
// was selected there before.
TEST_F(InfoSesionVentana, TrasPonerElPanelMuestraLaCelda)
{
    TMarcoSoluc* w = Acoplada();
    w->Rejilla()->FijaActual(2, 3); // Tuesday, the third hour: empty
    w->MuestraPanelSesion(-1, -1);
    auto* p = qobject_cast<TFormInfoSesion*>(panel.data());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(tvtest::Control<QLabel>(*p, "labNomAsg").text().isEmpty());
    SeleccionEdicion().SesionEditada = sola;
    w->AccionPopup(ItemPopupSol::MPoner)->trigger();
    ASSERT_EQ(Escuela().Sesiones[sola].Posicion, Celda(1, 2));
    EXPECT_EQ(SeleccionEdicion().SesionSeleccionada, sola);
    EXPECT_EQ(tvtest::Control<QLabel>(*p, "labNomAsg").text(), QStringLiteral("LEN"));
    EXPECT_TRUE(tvtest::Control<QPushButton>(*p, "BQuitar").isEnabled()) << "placed";

    // Cut away again, the cell is empty in the panel too.
    w->AccionPopup(ItemPopupSol::MQuitar)->trigger();
    EXPECT_EQ(SeleccionEdicion().SesionSeleccionada, -1);
    EXPECT_TRUE(tvtest::Control<QLabel>(*p, "labNomAsg").text().isEmpty());
}

} // namespace
