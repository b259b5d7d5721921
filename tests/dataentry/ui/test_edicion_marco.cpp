// Editing through the data frame: a teacher's new abbreviation reaches its
// lines, the row commands and the commands they leave enabled, and the
// subject-line filter bar.
#include "common/Compilacion.h"
#include "common/DuenoDetenido.h"
#include "common/MarcoPrueba.h"
#include "common/Restaura.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/CerrojoTabla.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

class EdicionMarco : public ConMarco
{
  protected:
    bool Activa(const char* nombre)
    {
        QAction* a = marcoDatos->findChild<QAction*>(QString::fromLatin1(nombre));
        return a && a->isEnabled();
    }
    // The frame's grid of a page with the focus, as the user leaves it.
    plat::RejillaTabla* Rejilla(const char* nombre) { return marcoDatos->Rejilla(nombre); }
    void FijaCaja(const char* nombre, const char* texto)
    {
        auto* cb = marcoDatos->findChild<QComboBox*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(cb);
        cb->setEditText(QString::fromLatin1(texto));
    }
};

TEST_F(EdicionMarco, LaAbreviaturaNuevaDeUnProfesorLlegaASusLineas)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    ASSERT_TRUE(M().TablaProf.Localiza(plat::Filtro("ABREV", "P1")));
    const int p1 = M().TablaProf("ID").ComoEntero();
    auto* abrev = f.findChild<EditCampo*>(QStringLiteral("wwDBEditAbrevProf"));
    ASSERT_TRUE(abrev);
    abrev->setText(QStringLiteral("PX"));
    abrev->setModified(true); // as typed
    ASSERT_TRUE(abrev->Confirma());
    EXPECT_STREQ(Escuela().Profes[p1].ABREV, "PX");
    int lineas = 0;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i)
        if (Escuela().LineasAsig[i].IdProf == p1) {
            EXPECT_STREQ(Escuela().LineasAsig[i].PROF, "PX");
            ++lineas;
        }
    EXPECT_EQ(lineas, 3);
    // The lower grid keeps showing the teacher's lines, by the new text.
    EXPECT_EQ(FilasRejilla("DBGridAsigProf"), 3);
    plat::Tabla& t = M().TablaAsig;
    int enTabla = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        enTabla += t("PROF").ComoTexto() == "PX";
    EXPECT_EQ(enTabla, 3);
}

TEST_F(EdicionMarco, CortarYPegarLineasDejaLosComandosQueTocan)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    ASSERT_TRUE(r);
    const int filas = FilasRejilla("DBGridAsig");
    ASSERT_EQ(filas, 10);
    // Delete without a selection does nothing.
    f.BorraLineas();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), filas);
    f.PulsaFila(r, 0, Qt::ControlModifier);
    f.PulsaFila(r, 1, Qt::ControlModifier);
    EXPECT_EQ(f.NumSeleccionadas(r), 2);
    EXPECT_TRUE(Activa("MCortar"));
    EXPECT_TRUE(Activa("MCopiar"));
    f.CortaLineas();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), filas - 2);
    EXPECT_TRUE(Activa("MPegar"));
    EXPECT_FALSE(Activa("MCortar"));
    EXPECT_FALSE(Activa("MRecuperarLinea"));
    f.PegaLineas();
    f.PegaLineas();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), filas + 2);
    EXPECT_TRUE(Activa("MPegar"));
    f.SuprimeLinea();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), filas + 1);
    EXPECT_TRUE(Activa("MRecuperarLinea"));
    f.RecuperaLinea();
    f.RecuperaLinea();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), filas + 3);
    // The page check finds the model and the table in step.
    f.ValidaPagina();
    EXPECT_EQ(Escuela().NumLineasAsig, filas + 3);
    EXPECT_EQ(M().TablaAsig.NumRegistros(), filas + 3);
}

// The same commands as a user gives them, from the grid's pop-up menu: copy,
// paste, cut and delete each act on the selected rows and leave the items
// that follow enabled.
TEST_F(EdicionMarco, LosComandosDeFilasDesdeElMenuDeLaRejilla)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    ASSERT_TRUE(r);
    auto item = [&](const char* n) {
        QAction* a = f.findChild<QAction*>(QString::fromLatin1(n));
        EXPECT_NE(a, nullptr) << n;
        return a;
    };
    const int filas = FilasRejilla("DBGridAsig");
    struct Paso
    {
        const char* item;
        std::vector<int> seleccion;
        int filas;
        bool pegar;
    };
    // Delete leaves nothing to paste: the rows it takes are not kept.
    const Paso pasos[] = {{"MCopiar", {0}, filas, true},
                          {"MPegar", {}, filas + 1, true},
                          {"MCortar", {0, 1}, filas - 1, true},
                          {"MPegar", {}, filas + 1, true},
                          {"MBorrar", {2, 3}, filas - 1, false}};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.item);
        f.LimpiaSeleccion(r);
        for (int fila : p.seleccion)
            f.PulsaFila(r, fila, Qt::ControlModifier);
        QAction* a = item(p.item);
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
        EXPECT_EQ(FilasRejilla("DBGridAsig"), p.filas);
        EXPECT_EQ(Activa("MPegar"), p.pegar);
        // What was cut is no longer there to cut again.
        if (std::strcmp(p.item, "MCortar") == 0) {
            EXPECT_FALSE(Activa("MCortar"));
        }
    }
    f.ValidaPagina();
    EXPECT_EQ(M().TablaAsig.NumRegistros(), filas - 1);
}

TEST_F(EdicionMarco, LaBarraFiltraLasLineasYLasNumeraDesdeUno)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    ASSERT_EQ(ErroresEnAsig, 0);
    FijaCaja("CBProfFiltro", "P1");
    f.CBFiltroChange();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 3);
    plat::Tabla& t = M().TablaAsig;
    int n = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        EXPECT_EQ(t("PROF").ComoTexto(), "P1");
        EXPECT_EQ(t("N").ComoEntero(), ++n);
    }
    EXPECT_FALSE(Activa("MFiltro")) << "the bar and the filter dialog exclude each other";
    {
        // For review: the page filtered by the bar.
        const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(carpeta + QStringLiteral("/asignaturas_filtradas.png")));
    }
    FijaCaja("CBAsigFiltro", "LEN");
    f.CBFiltroChange();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 0);
    // A connection that is no number: a message, the filter stays.
    {
        plat::Contestador c;
        FijaCaja("CBConexFiltro", "x");
        f.CBFiltroChange();
        EXPECT_EQ(c.Cajas().size(), 1u);
    }
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 0);
    for (const char* caja : {"CBProfFiltro", "CBAsigFiltro", "CBConexFiltro"})
        FijaCaja(caja, "  ");
    f.CBFiltroChange();
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 10);
    EXPECT_FALSE(t.Filtrada());
    // Lines with errors: the bar goes, empty, and the whole table is shown.
    FijaCaja("CBProfFiltro", "P2");
    f.CBFiltroChange();
    ASSERT_EQ(FilasRejilla("DBGridAsig"), 2);
    ErroresEnAsig = 1;
    f.EstadoFiltro();
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("Draw3D8"))->isVisibleTo(&f));
    EXPECT_EQ(f.TextoFiltro(CajaFiltro::Prof), "");
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 10);
    ErroresEnAsig = 0;
}

} // namespace

#include "dataentry/ui/FormBuscar.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

TEST_F(EdicionMarco, LaBusquedaSigueLaColumnaActualYAvisaAlFinal)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    plat::ModeloTabla& m = *r->Modelo();
    r->setCurrentIndex(m.index(0, m.ColumnaDeCampo("PROF")));
    f.Busca();
    QPointer<TFormBuscar> dialogo;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<TFormBuscar*>(w)) dialogo = x;
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Buscar Prof."));
    r->setCurrentIndex(m.index(0, m.ColumnaDeCampo("AULA")));
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Buscar Aula"));
    r->setCurrentIndex(m.index(0, m.ColumnaDeCampo("PROF")));
    dialogo->findChild<QLineEdit*>(QStringLiteral("TextoBuscar"))->setText(QStringLiteral("p2"));
    plat::Contestador caja;
    dialogo->BBuscaClick();
    EXPECT_EQ(M().TablaAsig("PROF").ComoTexto(), "P2");
    dialogo->BBuscaClick();
    dialogo->BBuscaClick();
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(caja.Cajas()[0].texto, "Se ha llegado al final de la lista");
    {
        const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        EXPECT_TRUE(dialogo->grab().save(carpeta + QStringLiteral("/dialogo_buscar.png")));
    }
    f.OcultaBuscar();
    EXPECT_FALSE(dialogo->isVisible());
    marcoDatos.reset();
    EXPECT_FALSE(dialogo) << "freed with the frame";
}

// A value typed whose write fails with no table error of its own (a full
// disk) is told in a box, whoever asks for the write: the edit left, or a
// navigator's button while the edit has the focus. Nothing leaves the
// control, and the row, the model and the edit keep what the file holds.
TEST_F(EdicionMarco, UnValorTecleadoQueNoSeEscribeLoDiceYNoSaleDelControl)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    ASSERT_TRUE(M().TablaProf.Localiza(plat::Filtro("ABREV", "P1")));
    const int p1 = M().TablaProf("ID").ComoEntero();
    auto* abrev = f.findChild<EditCampo*>(QStringLiteral("wwDBEditAbrevProf"));
    ASSERT_TRUE(abrev);
    M().TablaProf.AntesDePublicar = [](plat::Tabla&) {
        throw std::system_error(ENOSPC, std::generic_category());
    };
    const std::string lleno = plat::TextoErrorSistema(ENOSPC);
    const std::vector<std::function<void()>> formas = {
        [abrev] { abrev->Confirma(); },
        [&f] {
            auto* nav = f.findChild<NavegadorTabla*>();
            ASSERT_TRUE(nav);
            nav->Pulsa(NavegadorTabla::Siguiente);
        },
    };
    QApplication::setActiveWindow(f.window());
    for (const auto& forma : formas) {
        abrev->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), abrev);
        abrev->setText(QStringLiteral("PX"));
        abrev->setModified(true); // as typed
        plat::Contestador caja;
        EXPECT_NO_THROW(forma());
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_NE(caja.Cajas()[0].texto.find(lleno), std::string::npos) << caja.Cajas()[0].texto;
        EXPECT_STREQ(Escuela().Profes[p1].ABREV, "P1");
        EXPECT_EQ(M().TablaProf.Estado(), plat::EstadoTabla::Navegando);
        ASSERT_TRUE(M().TablaProf.Localiza(plat::Filtro("ID", std::to_string(p1))));
        EXPECT_EQ(M().TablaProf("ABREV").ComoTexto(), "P1");
        EXPECT_EQ(abrev->text(), QStringLiteral("P1"));
    }
}

// A grid's cell whose write fails with no table error of its own (a full
// disk) is told in a box; nothing leaves the grid, and the row shows what
// the file holds.
TEST_F(EdicionMarco, UnaCeldaQueNoSeEscribeLoDiceYNoSaleDeLaRejilla)
{
    CreaEnPagina(PaginaMarco::NomAsg);
    plat::RejillaTabla* r = Rejilla("DBGridNomAsg");
    ASSERT_TRUE(r && r->Modelo());
    plat::ModeloTabla& m = *r->Modelo();
    const QModelIndex celda = m.index(0, m.ColumnaDeCampo("NOMBRE"));
    const QVariant antes = m.data(celda);
    M().TablaNomAsg.AntesDePublicar = [](plat::Tabla&) {
        throw std::system_error(ENOSPC, std::generic_category());
    };
    plat::Contestador caja;
    bool escrito = true;
    EXPECT_NO_THROW(escrito = m.setData(celda, QStringLiteral("Otro"), Qt::EditRole));
    EXPECT_FALSE(escrito);
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_NE(caja.Cajas()[0].texto.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos);
    EXPECT_EQ(M().TablaNomAsg.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(m.data(celda), antes);
}

// A table another program keeps is one situation wherever the user meets
// it: a grid's edit, a value typed in an edit box, a row command of the
// frame. Each box says it under the title the menus' commands give it.
TEST_F(EdicionMarco, UnaTablaRetenidaSeDiceConElMismoTituloDesdeCadaControl)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::NomAsg);
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    const std::vector<std::pair<const char*, std::function<void()>>> formas = {
        {"grid",
         [&] {
             plat::RejillaTabla* r = Rejilla("DBGridNomAsg");
             ASSERT_TRUE(r && r->Modelo());
             plat::ModeloTabla& m = *r->Modelo();
             m.setData(m.index(0, m.ColumnaDeCampo("NOMBRE")), QStringLiteral("Otro"), Qt::EditRole);
         }},
        {"row command", [&] { f.SuprimeLinea(); }},
        {"edit",
         [&] {
             f.MuestraPagina(PaginaMarco::Profes);
             auto* abrev = f.findChild<EditCampo*>(QStringLiteral("wwDBEditAbrevProf"));
             ASSERT_TRUE(abrev);
             abrev->setText(QStringLiteral("PX"));
             abrev->setModified(true); // as typed
             abrev->Confirma();
         }},
    };
    const tvtest::DuenoDetenido nombres(M().TablaNomAsg.Ruta()), profes(M().TablaProf.Ruta());
    ASSERT_TRUE(nombres.Detenido() && profes.Detenido());
    for (const auto& [que, forma] : formas) {
        SCOPED_TRACE(que);
        plat::Contestador caja(plat::Respuesta::Si);
        EXPECT_NO_THROW(forma());
        int dichas = 0;
        for (const plat::CajaMensaje& c : caja.Cajas())
            if (c.texto.find(plat::TextoCerrojoOcupado()) != std::string::npos) {
                ++dichas;
                EXPECT_EQ(c.titulo, IdiomaActual().TituloAtencion) << c.texto;
            }
        EXPECT_GT(dichas, 0);
    }
}

} // namespace

// Rows chosen in a grid are records of its table's file. A page shown again
// may show that table rewritten from memory (a subject renamed rewrites every
// line), where those records may hold other lines: the rows chosen before the
// page was left are no choice any more, as the commands on them are off. Once
// they stayed chosen, and the delete of the one line picked afterwards took
// them along.
TEST_F(EdicionMarco, LasFilasElegidasNoSobrevivenALaTablaReescrita)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    ASSERT_TRUE(r);
    // The grid row showing the line in slot `id`.
    auto fila = [&](int id) {
        for (int i = 0; i < FilasRejilla("DBGridAsig"); ++i)
            if (r->Modelo()->MueveAFila(i) && M().TablaAsig("ID").ComoEntero() == id) return i;
        return -1;
    };
    auto borra = [&](std::vector<int> ids) {
        f.LimpiaSeleccion(r);
        for (int id : ids)
            f.PulsaFila(r, fila(id), Qt::ControlModifier);
        QAction* a = f.findChild<QAction*>(QStringLiteral("MBorrar"));
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
    };
    // The first line goes: the file's records no longer match the slots.
    ASSERT_NO_FATAL_FAILURE(borra({0}));
    // Two lines chosen, then the page left and a subject renamed.
    f.PulsaFila(r, fila(5), Qt::ControlModifier);
    f.PulsaFila(r, fila(7), Qt::ControlModifier);
    ASSERT_EQ(f.NumSeleccionadas(r), 2);
    f.MuestraPagina(PaginaMarco::NomAsg);
    plat::Tabla& n = M().TablaNomAsg;
    ASSERT_TRUE(n.Localiza(plat::Filtro("ABREV", "LEN")));
    n.Edita();
    n("ABREV").FijaTexto("LNX");
    n.Publica();
    f.MuestraPagina(PaginaMarco::Asig);
    EXPECT_EQ(f.NumSeleccionadas(r), 0);
    for (int i = 0; i < FilasRejilla("DBGridAsig"); ++i)
        EXPECT_FALSE(f.FilaSeleccionada(r, i)) << "row " << i << " shown as chosen";
    // The line chosen now is the only one deleted.
    f.PulsaFila(r, fila(4), Qt::ControlModifier);
    f.findChild<QAction*>(QStringLiteral("MBorrar"))->trigger();
    std::vector<int> quedan;
    for (int i = 0; i < MaxLineasAsig; ++i)
        if (Escuela().LineasAsig[i].ID != VACIO) quedan.push_back(i);
    EXPECT_EQ(quedan, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 8);
}
