// The solution window over the fixture school once generated: its six views,
// the row order the teacher table gives the all-entity view, the entity of
// the single view, a layout change taking effect at once, and the window's
// end with a row of its own tables the disk refuses.
#include "common/CajasEnHijo.h"
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/DiscoLleno.h"
#include "common/EscuelaPrueba.h"
#include "common/ModuloPrueba.h"
#include "common/Restaura.h"
#include "common/SolucionGenerada.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Generacion.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/RunGeneracion.h"
#include "model/ServiciosSolucion.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Tabla.h"
#include "solution/VistaSoluc.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

std::string Abrev(const TEntidad& e)
{
    return std::string(e.ABREV, strnlen(e.ABREV, sizeof e.ABREV));
}

// The fixture school with names whose order differs from the abbreviations',
// generated, written into fresh work tables with the data module on them.
class MarcoSoluc : public tvtest::SolucionGenerada
{
  protected:
    void AntesDeEscribir() override
    {
        const char* nombres[] = {"Zoe", "Bruno", "Yago", "Ana", "Marta", "Carla"};
        for (int p = 0; p < Escuela().NumProfes; ++p)
            tvtest::CopiaTexto(Escuela().Profes[p].Nombre, sizeof Escuela().Profes[p].Nombre, nombres[p]);
    }
    // Teachers in name order.
    static std::vector<int> PorNombre()
    {
        std::vector<int> v;
        for (int i = 0; i < Escuela().NumProfes; ++i)
            v.push_back(i);
        std::sort(v.begin(), v.end(), [](int a, int b) {
            return std::strcmp(Escuela().Profes[a].Nombre, Escuela().Profes[b].Nombre) < 0;
        });
        return v;
    }
};

TEST_F(MarcoSoluc, SeisVistasSeAbrenSobreElHorarioGenerado)
{
    ASSERT_GT(Escuela().UltimaSesion, 0);
    TMarcoSoluc w(nullptr, 0);
    w.resize(1000, 520);
    w.show();
    const QString capturas = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(capturas);
    const char* nombres[] = {"", "prof", "grupo", "aula", "profes", "grupos", "aulas"};
    for (int v = 1; v <= NumVistas; ++v) {
        w.MuestraVista(v);
        QApplication::processEvents();
        EXPECT_EQ(w.Vista(), v);
        ASSERT_EQ(w.Rejilla(), w.RejillaDeVista(v));
        const TGeometriaRejilla& g = w.Rejilla()->Geometria();
        const int n = v > 3 ? NumEntidades(EntidadesDeVista(v)) : 6;
        EXPECT_EQ(g.NumFilas(), n + 1) << v;
        EXPECT_EQ(g.NumColumnas(), v > 3 ? 5 * 6 + 1 : 6) << v;
        EXPECT_TRUE(w.grab().save(
            capturas + QStringLiteral("/marco-soluc-%1.png").arg(QString::fromLatin1(nombres[v]))));
        // Some session is drawn: a cell holds text besides the titles.
        const TListaDibujo lista = ListaDibujoVista(w.EstadoVista(), g);
        const bool conSesion = std::any_of(lista.begin(), lista.end(), [&](const TOrdenDibujo& o) {
            return o.Tipo == TTipoOrden::Texto && o.Rect.Left >= g.AnchoColumna(0) &&
                   o.Rect.Top >= g.AltoFila(0);
        });
        EXPECT_TRUE(conSesion) << v;
    }
}

TEST_F(MarcoSoluc, LasFilasDeProfesorSiguenElOrdenDeLaTablaYLaVistaSolaSuFilaActual)
{
    modulo->TablaProf.Abre();
    modulo->TablaProf.FijaIndice("NOMBRE");
    TMarcoSoluc w(nullptr, 0);
    w.resize(900, 400);
    w.show();
    w.PageControlEnter(); // takes the data frame's order
    w.MuestraVista(4);
    const std::vector<int> orden = PorNombre();
    ASSERT_EQ(EstadoEditor().NumFilasVista, Escuela().NumProfes);
    const TEstadoVista e = w.EstadoVista();
    TDibujoVista d(e);
    const TGeometriaRejilla& g = w.Rejilla()->Geometria();
    for (int r = 1; r <= Escuela().NumProfes; ++r) {
        EXPECT_EQ(EstadoEditor().FilasVista[r], orden[static_cast<size_t>(r - 1)]) << r;
        TCeldaVista c;
        ASSERT_TRUE(CeldaDeVista(e, 1, r, c));
        EXPECT_EQ(c.Entidad, orden[static_cast<size_t>(r - 1)]);
        // The title of the row names its own teacher.
        TListaDibujo titulo;
        d.DibujaCelda(0, r, g.RectCelda(0, r), titulo);
        const std::string nombre = Escuela().Profes[c.Entidad].Nombre;
        EXPECT_TRUE(std::any_of(titulo.begin(), titulo.end(), [&](const TOrdenDibujo& o) {
            return o.Texto == nombre;
        })) << r;
    }
    // From row 5 of "Profes." to "Prof.": the table's current teacher, still
    // the first row written (the order changed, not the row).
    w.Rejilla()->FijaActual(1, 5);
    w.MuestraVista(1);
    EXPECT_EQ(w.Entidad(), 0);
    // The navigator moves the table, and the view with it.
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorProfPrimero"))->click();
    EXPECT_EQ(w.Entidad(), orden[0]);
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorProfSiguiente"))->click();
    EXPECT_EQ(w.Entidad(), orden[1]);
    w.MuestraVista(4);
    w.MuestraVista(1);
    EXPECT_EQ(w.Entidad(), orden[1]);
    // Sorting the window's own table reorders the all-entity rows.
    w.MuestraVista(4);
    w.OrdenaTabla(TTipoEntidades::Profes, "ABREV");
    for (int r = 1; r <= Escuela().NumProfes; ++r)
        EXPECT_EQ(EstadoEditor().FilasVista[r], r - 1);
    // Positioning on an abbreviation, as the data frame does.
    EXPECT_TRUE(w.PosicionaEn(TTipoEntidades::Profes, "P4"));
    w.MuestraVista(1);
    EXPECT_EQ(Abrev(Escuela().Profes[w.Entidad()]), "P4");
    EXPECT_FALSE(w.PosicionaEn(TTipoEntidades::Profes, "ZZ"));
    EXPECT_EQ(modulo->Sincronizando, 0);
}

TEST_F(MarcoSoluc, LaPaginaMostradaDeUnTipoTomaElFocoAlCambiarSuFila)
{
    TMarcoSoluc w(nullptr, 0);
    w.resize(900, 400);
    w.show();
    QLineEdit fuera(&w); // something else of the window holds the focus
    fuera.show();
    auto desenfoca = [&] {
        fuera.setFocus();
        ASSERT_EQ(w.focusWidget(), &fuera);
    };
    // The single view follows its navigator and takes the focus.
    w.MuestraVista(1);
    desenfoca();
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorProfSiguiente"))->click();
    EXPECT_EQ(w.focusWidget(), w.RejillaDeVista(1));
    // A change of another kind's row leaves the focus where it is.
    desenfoca();
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorAulaSiguiente"))->click();
    EXPECT_EQ(w.focusWidget(), &fuera);
    // The all-entity page of the kind takes it too.
    w.MuestraVista(5);
    desenfoca();
    w.CambioTabla(TTipoEntidades::Grupos);
    EXPECT_EQ(w.focusWidget(), w.RejillaDeVista(5));
    // While the data frame positions the window the focus stays with it.
    w.MuestraVista(1);
    desenfoca();
    EXPECT_TRUE(w.PosicionaEn(TTipoEntidades::Profes, "P3"));
    EXPECT_EQ(Abrev(Escuela().Profes[w.Entidad()]), "P3");
    EXPECT_EQ(w.focusWidget(), &fuera);
}

TEST_F(MarcoSoluc, LaPaginaDeGruposMuestraLasPartesDelGrupo)
{
    TMarcoSoluc w(nullptr, 0);
    w.MuestraVista(2);
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorGrupPrimero"))->click();
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorGrupSiguiente"))->click();
    const TEntidad& g = Escuela().Grupos[w.Entidad()];
    auto texto = [&](const char* nombre) {
        auto* l = w.findChild<QLabel*>(QString::fromLatin1(nombre));
        return l ? l->text().toStdString() : std::string("(no label)");
    };
    EXPECT_EQ(texto("labAbrevGrup"), Abrev(g));
    EXPECT_EQ(texto("labTurnoGrup"), "");
    EXPECT_EQ(texto("labNivelGrup"), "ESO");
    EXPECT_EQ(texto("labCursoGrup"), std::string(g.CURSO()));
    EXPECT_EQ(texto("labGrupoGrup"), std::string(1, Abrev(g).back()));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("labNombreGrup")), nullptr);
    // Teachers keep their name.
    EXPECT_EQ(texto("labNombreProf"), std::string(Escuela().Profes[0].Nombre));
}

TEST_F(MarcoSoluc, SinFilasEnLasTablasDeTrabajoValeElOrdenDelModelo)
{
    modulo.reset(); // no data module: no work tables to read
    TMarcoSoluc w(nullptr, 0);
    w.MuestraVista(6);
    ASSERT_EQ(EstadoEditor().NumFilasVista, Escuela().NumAulas);
    for (int r = 1; r <= Escuela().NumAulas; ++r)
        EXPECT_EQ(EstadoEditor().FilasVista[r], r - 1);
    w.MuestraVista(3);
    EXPECT_EQ(w.Entidad(), 0);
    w.findChild<QToolButton*>(QStringLiteral("DBNavigatorAulaUltimo"))->click();
    EXPECT_EQ(w.Entidad(), Escuela().NumAulas - 1);
    EXPECT_TRUE(w.PosicionaEn(TTipoEntidades::Aulas, "A2"));
    EXPECT_EQ(Abrev(Escuela().Aulas[w.Entidad()]), "A2");
}

TEST_F(MarcoSoluc, UnCambioDeDisposicionRedimensionaLaRejillaEnElActo)
{
    ServiciosMarcoSoluc s;
    int dialogos = 0;
    s.ConfiguraCelda = [&](QWidget*, TFormatoCelda& f, int vista) {
        ++dialogos;
        EXPECT_EQ(vista, 2);
        f.AnchoCelda = 72;
        f.NumLineas = 3;
        f.HoraHasta = 4;
    };
    TMarcoSoluc w(nullptr, 0, s);
    w.show();
    w.MuestraVista(2);
    EXPECT_EQ(w.Rejilla()->Geometria().AnchoColumna(1), 112);
    w.ConfiguraCelda();
    EXPECT_EQ(dialogos, 1);
    const TGeometriaRejilla& g = w.Rejilla()->Geometria();
    EXPECT_EQ(g.AnchoColumna(1), 92);
    EXPECT_EQ(g.AltoFila(1), 3 * 24);
    EXPECT_EQ(g.NumFilas(), 5);
}

// A floating window opens on the whole week of its first view, "Prof.": every
// day and hour fully in sight; a week wider or higher than the screen gets
// the screen's room and scrolls.
TEST_F(MarcoSoluc, UnaVentanaFlotanteSeAbreConLaSemanaEnteraDentroDeLaPantalla)
{
    struct Caso
    {
        const char* nombre;
        int anchoCelda, alto;
        bool cabe, llenaAncho, llenaAlto;
    };
    for (const Caso& c :
         {Caso{"a school week", 92, 24, true, false, false}, Caso{"wide cells", 600, 24, false, true, false},
          Caso{"tall cells", 92, 400, false, false, true}}) {
        SCOPED_TRACE(c.nombre);
        TFormatoCelda& f = PresentacionActual().FormatosCelda[FormatoDeVista(1)];
        tvtest::Restaura ancho(f.AnchoCelda, c.anchoCelda), alto(f.AltoLinea, c.alto);
        TMarcoSoluc w(nullptr, 1);
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(w.Vista(), 1);
        const TGeometriaRejilla& g = w.Rejilla()->Geometria();
        const QSize pantalla = w.screen()->availableGeometry().size();
        EXPECT_LE(w.width(), pantalla.width());
        EXPECT_LE(w.height(), pantalla.height());
        EXPECT_EQ(g.CompletamenteVisible(g.NumColumnas() - 1, g.NumFilas() - 1), c.cabe)
            << w.width() << "x" << w.height();
        // A week larger than the screen takes the screen's room.
        if (c.llenaAncho) {
            EXPECT_GE(w.width(), pantalla.width() - 64);
        }
        if (c.llenaAlto) {
            EXPECT_GE(w.height(), pantalla.height() - 64);
        }
    }
}

TEST_F(MarcoSoluc, LosBotonesSiguenLaPaginaYCerrarLiberaLaRanuraEnElActo)
{
    struct Botones
    {
        bool vista = false, editar = false, imprimir = false;
    } b;
    int cerrado = -1, activado = -1;
    ServiciosMarcoSoluc s;
    s.FijaBotones = [&](bool v, bool e, bool i) { b = {v, e, i}; };
    s.Cerrado = [&](int slot) { cerrado = slot; };
    s.Activado = [&](int slot) { activado = slot; };
    QPointer<TMarcoSoluc> w = new TMarcoSoluc(nullptr, 3, s);
    w->show();
    w->FormActivate();
    EXPECT_EQ(activado, 3);
    EXPECT_TRUE(b.vista && b.editar && b.imprimir);
    w->findChild<QTabWidget*>(QStringLiteral("PageControl"))
        ->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TabComent")));
    EXPECT_FALSE(b.vista || b.editar || b.imprimir);
    w->findChild<QTabWidget*>(QStringLiteral("PageControl"))
        ->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TabOtros")));
    auto* otros = w->findChild<QTabWidget*>(QStringLiteral("PageControlOtros"));
    otros->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TabProfDisp")));
    EXPECT_FALSE(b.vista || b.editar);
    EXPECT_TRUE(b.imprimir);
    otros->setCurrentWidget(w->findChild<QWidget*>(QStringLiteral("TabFijas")));
    EXPECT_TRUE(b.editar);

    // The free-text table stays open while a window is.
    EXPECT_TRUE(modulo->TablaTextosCelda.Activa());
    w->close();
    EXPECT_EQ(cerrado, 3);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(modulo->TablaTextosCelda.Activa());
}

TEST_F(MarcoSoluc, ConErroresEnLaListaEntrarVuelveAlMarcoDeDatos)
{
    int vueltas = 0, activaciones = 0;
    ServiciosMarcoSoluc s;
    s.VuelveADatos = [&] {
        ++vueltas;
        return true;
    };
    s.Activado = [&](int) { ++activaciones; };
    TMarcoSoluc w(nullptr, 0, s);
    Escuela().HayErrores = 1;
    w.PageControlEnter();
    EXPECT_EQ(vueltas, 1);
    EXPECT_EQ(activaciones, 0);
    Escuela().HayErrores = 0;
    w.PageControlEnter();
    EXPECT_EQ(activaciones, 1);
}

// An error inside the activation (here from the main window's side) is said
// there and goes no further, and it does not leave the window believing it is
// still at work: the next activation runs.
TEST_F(MarcoSoluc, UnErrorAlActivarNoCierraLasActivacionesSiguientes)
{
    int activaciones = 0;
    ServiciosMarcoSoluc s;
    s.Activado = [&](int) {
        if (++activaciones == 1) throw plat::ErrorTabla("Tabla Asig.dbf: ocupada");
    };
    TMarcoSoluc w(nullptr, 0, s);
    plat::Contestador caja;
    EXPECT_NO_THROW(w.FormActivate());
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(caja.Cajas()[0].texto, "Tabla Asig.dbf: ocupada");
    w.FormActivate();
    EXPECT_EQ(activaciones, 2);
    EXPECT_EQ(caja.Cajas().size(), 1u);
}

// A row of the window's own teacher, group or room table left in edit when
// the window goes, the disk refusing it: the window's end says so, drops the
// row and closes the table, and the program goes on (an error out of the
// destructor would end it, and whatever was unsaved with it).
TEST_F(MarcoSoluc, UnaFilaDeSuTablaQueElDiscoRechazaAlCerrarSeDiceYElProgramaSigue)
{
    const std::pair<TTipoEntidades, const char*> tipos[] = {{TTipoEntidades::Profes, "prof.dbf"},
                                                            {TTipoEntidades::Grupos, "grup.DBF"},
                                                            {TTipoEntidades::Aulas, "aula.DBF"}};
    for (const auto& [tipo, archivo] : tipos) {
        SCOPED_TRACE(archivo);
        auto w = std::make_unique<TMarcoSoluc>(nullptr, 0);
        w->show();
        QApplication::processEvents();
        plat::Tabla& t = w->TablaDe(tipo);
        ASSERT_TRUE(t.Activa());
        const std::filesystem::path ruta = t.Ruta();
        const std::vector<std::string> antes = tvtest::ColumnaTabla(archivo, "ABREV");
        const tvtest::DichoEnHijo d = tvtest::CajasEnHijo([&] {
            t.Primero();
            t.Edita();
            t("ABREV").FijaTexto("ZZZ");
            tvtest::DiscoLleno lleno(ruta);
            w.reset();
        });
        EXPECT_TRUE(d.acabo) << "the window's end let the error out and ended the program";
        EXPECT_EQ(d.error, "");
        // Said once, with the disk's reason.
        ASSERT_EQ(d.cajas.size(), 1u);
        EXPECT_NE(d.cajas[0].find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << d.cajas[0];
        EXPECT_EQ(tvtest::ColumnaTabla(archivo, "ABREV"), antes) << "the row refused left the file as it was";
    }
}

} // namespace
