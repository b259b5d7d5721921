// The data frame's pages: what each page shows and redirects, the entity
// pages' edits, navigator, sort and bulk-add buttons and department list, the
// captions from the language file and the layout the options give the frame.
#include "common/CarpetaTemporal.h"
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaConIdioma.h"
#include "common/Restaura.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/ControlesDatos.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

// The `N` of the lines the entity pages show, in their order.
std::vector<int> NumerosMostrados(TDataMod& m)
{
    std::vector<int> v;
    plat::Tabla& t = m.TablaAsigEstruct;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back(static_cast<int>(t("N").ComoEntero()));
    return v;
}

std::vector<int> DesdeUno(size_t n)
{
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int>(i) + 1;
    return v;
}

std::string Titulo(TMarcoDatos& f, const char* rejilla, const char* campo)
{
    plat::ModeloTabla& m = *f.Rejilla(rejilla)->Modelo();
    const int c = m.ColumnaDeCampo(campo);
    return c < 0 ? std::string("<oculta>") : m.Columna(c)->titulo;
}

// A data set without records: the subject names and the subject lines start
// with one row to fill in, in edit; the teacher-subject page needs subject
// names first, then teachers.
TEST_F(ConMarco, UnConjuntoVacioEmpiezaConUnaFilaEnEdicionYRedirigeAsigDeProf)
{
    Escuela().ProfIndeterminado = 1;
    TMarcoDatos& f = Crea(0);
    plat::Tabla& nombres = M().TablaNomAsg;
    EXPECT_EQ(nombres.Estado(), plat::EstadoTabla::Insertando);
    f.MuestraPagina(PaginaMarco::Asig);
    EXPECT_EQ(M().TablaAsig.Estado(), plat::EstadoTabla::Insertando);
    EXPECT_EQ(FilasRejilla("DBGridAsig"), 1);
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    EXPECT_EQ(r->currentIndex().column(), r->Modelo()->ColumnaDeCampo("EDIFICIO"));

    struct Caso
    {
        int nombres, profes;
        PaginaMarco destino;
    };
    const Caso casos[] = {
        {0, 0, PaginaMarco::NomAsg}, {1, 0, PaginaMarco::Profes}, {1, 1, PaginaMarco::AsigProf}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.nombres << " " << c.profes);
        tvtest::CreaEscuelaPrueba();
        if (!c.nombres) Escuela().NumNomAsig = 0;
        if (!c.profes) Escuela().NumProfes = 0;
        TMarcoDatos& g = Crea(0);
        g.MuestraPagina(PaginaMarco::Comentarios);
        g.MuestraPagina(PaginaMarco::AsigProf);
        EXPECT_EQ(g.PaginaActiva(), c.destino);
    }
}

// The teacher-subject page shows the rows as the model holds them, the rows
// the completion adds included.
TEST_F(ConMarco, AsigDeProfMuestraLasFilasDelModelo)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    AsignaClaves(Escuela());
    CompletaAsigProf();
    const int filas = Escuela().NumAsigProf;
    f.MuestraPagina(PaginaMarco::AsigProf);
    EXPECT_EQ(f.TablaActual(), &M().TablaAsigProf);
    EXPECT_EQ(FilasRejilla("DBGridAsigDeProf"), filas);
}

// The teacher page lists the subjects the current teacher may give, with
// the groups and hours of each.
TEST_F(ConMarco, LaPaginaDeProfesoresListaSusAsignaturasPosibles)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    auto* lista = f.findChild<QListWidget*>(QStringLiteral("LBAsigProf"));
    ASSERT_NE(lista, nullptr);
    struct Caso
    {
        const char* profesor;
        QStringList lineas;
    };
    // ING of the first course: two hours (line 4, "*"), P5 one group.
    const Caso casos[] = {{"P5", {QStringLiteral("1 grups de ING niv ESO cur 1 (2.0 h)")}},
                          {"P6", {QStringLiteral("0 grups de ING niv ESO cur 1 (0.0 h)")}},
                          {"P1", {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.profesor);
        ASSERT_TRUE(M().TablaProf.Localiza(plat::Filtro("ABREV", c.profesor)));
        QStringList lineas;
        for (int i = 0; i < lista->count(); ++i)
            lineas << lista->item(i)->text();
        EXPECT_EQ(lineas, c.lineas);
    }
}

// The connection page shows the lines of the current connection: by NCONFLEX
// for a flexible one (and says so), by NCON for a plain one.
TEST_F(ConMarco, LaPaginaDeConexionesMuestraSusLineasSegunSuClase)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Conex);
    EXPECT_EQ(f.TablaActual(), &M().TablaAsigEstruct);
    EXPECT_EQ(f.TablaMaestra(), &M().TablaConex);
    plat::Tabla& conex = M().TablaConex;
    ASSERT_EQ(conex.NumRegistros(), 2);
    struct Caso
    {
        const char* abrev;
        const char* campo;
        const char* lflex;
    };
    for (const Caso& c : {Caso{"001", "NCON", ""}, Caso{"002", "NCONFLEX", "Flexible"}}) {
        SCOPED_TRACE(c.abrev);
        ASSERT_TRUE(conex.Localiza(plat::Filtro("ABREV", c.abrev)));
        EXPECT_EQ(FilasRejilla("DBGridConex"), 2);
        plat::Tabla& t = M().TablaAsigEstruct;
        int n = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            EXPECT_EQ(t(c.campo).ComoTexto(), c.abrev);
            EXPECT_EQ(t("N").ComoEntero(), ++n);
        }
        EXPECT_EQ(f.TextoLFlex(), c.lflex);
    }
}

// A comment ending in a line break shows without a trailing empty line.
TEST_F(ConMarco, ElComentarioSeMuestraSinLineaVaciaFinal)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    std::strcpy(Escuela().ComentarioDatos, "Primera\r\nSegunda\r\n");
    f.MuestraPagina(PaginaMarco::Comentarios);
    auto* memo = f.findChild<QPlainTextEdit*>(QStringLiteral("MemoComent"));
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("Primera\r\nSegunda").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The entity edits write the current record and the model follows; a
// department typed twice goes into the list once.
TEST_F(ConMarco, LasEdicionesDeEntidadEscribenElRegistroYLosDepartamentosUnaVez)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    plat::Tabla& profes = M().TablaProf;
    ASSERT_TRUE(profes.IrAFilaVisible(1));
    const int id = profes("ID").ComoEntero();
    auto* nombre = f.findChild<QLineEdit*>(QStringLiteral("wwDBEditNombreProf"));
    ASSERT_NE(nombre, nullptr);
    nombre->setText(QStringLiteral("Mar\u00EDa"));
    nombre->setModified(true);
    Escuela().DatosModificados = 0;
    ASSERT_TRUE(static_cast<EditCampo*>(nombre)->Confirma());
    EXPECT_EQ(profes("NOMBRE").ComoTexto(), "Mar\xED"
                                            "a");
    EXPECT_STREQ(Escuela().Profes[id].Nombre, "Mar\xED"
                                              "a");
    EXPECT_EQ(Escuela().DatosModificados, 1);

    auto* depart = f.findChild<BusquedaCampo*>(QStringLiteral("wwDBLookupDepartProf"));
    ASSERT_NE(depart, nullptr);
    plat::Tabla& deps = M().TablaDepart;
    const int antes = deps.NumRegistros();
    for (int fila : {1, 2}) {
        ASSERT_TRUE(profes.IrAFilaVisible(fila));
        depart->setEditText(QStringLiteral("Lengua"));
        depart->Confirma();
        EXPECT_EQ(profes("DEPART").ComoTexto(), "Lengua");
    }
    EXPECT_EQ(deps.NumRegistros(), antes + 1);
}

// The navigator moves through the teachers, inserts one with its rules and
// deletes after the question; with names that may not change it has neither.
TEST_F(ConMarco, ElNavegadorMueveInsertaYBorra)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Profes);
    auto* nav = f.findChild<NavegadorTabla*>(QStringLiteral("wwDBNavigator1"));
    ASSERT_NE(nav, nullptr);
    plat::Tabla& t = M().TablaProf;
    struct Paso
    {
        NavegadorTabla::Boton boton;
        int fila;
    };
    const Paso pasos[] = {{NavegadorTabla::Ultimo, 5},    {NavegadorTabla::Primero, 0},
                          {NavegadorTabla::Siguiente, 1}, {NavegadorTabla::Adelante10, 5},
                          {NavegadorTabla::Anterior, 4},  {NavegadorTabla::Atras10, 0}};
    for (const Paso& p : pasos) {
        nav->Pulsa(p.boton);
        EXPECT_EQ(t.FilaVisibleActual(), p.fila);
    }
    // The lines under the teacher follow the move.
    EXPECT_EQ(FilasRejilla("DBGridAsigProf"), 3);
    const int profes = Escuela().NumProfes;
    nav->Pulsa(NavegadorTabla::Insertar);
    EXPECT_EQ(t.NumRegistros(), 7);
    EXPECT_EQ(Escuela().NumProfes, profes + 1);
    {
        plat::Contestador no(plat::Respuesta::Cancelar);
        nav->Pulsa(NavegadorTabla::Borrar);
        EXPECT_EQ(t.NumRegistros(), 7);
        ASSERT_EQ(no.Cajas().size(), 1u);
        EXPECT_EQ(no.Cajas()[0].texto, "\xBF"
                                       "Borrar registro actual?");
    }
    Escuela().ImpedirCambiarNombres = 1;
    f.TraduceTextos();
    EXPECT_TRUE(nav->BotonDe(NavegadorTabla::Insertar)->isHidden());
    EXPECT_TRUE(nav->BotonDe(NavegadorTabla::Borrar)->isHidden());
    EXPECT_TRUE(f.findChild<QLineEdit*>(QStringLiteral("wwDBEditAbrevProf"))->isReadOnly());
    EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("BAnadirProfes"))->isEnabled());
    // Nor does Ins add a subject name, nor is its abbreviation edited.
    f.MuestraPagina(PaginaMarco::NomAsg);
    plat::RejillaTabla* r = f.Rejilla("DBGridNomAsg");
    plat::ModeloTabla& m = *r->Modelo();
    EXPECT_FALSE(m.flags(m.index(0, m.ColumnaDeCampo("ABREV"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, m.ColumnaDeCampo("NOMBRE"))) & Qt::ItemIsEditable);
    const int nombres = M().TablaNomAsg.NumRegistros();
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(r, &ins);
    EXPECT_EQ(M().TablaNomAsg.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(M().TablaNomAsg.NumRegistros(), nombres);
}

// The pages act on the entity pages' own controls by what they are, not by
// their names (which belong to the language files): with the number and
// abbreviation edits and the bulk-add buttons renamed, a move of the
// navigator, a sort button and the search leave the focus on the number,
// and the option that forbids changing names locks the abbreviation and the
// bulk-add button.
TEST_F(ConMarco, LasPaginasAlcanzanSusControlesSinBuscarlosPorNombre)
{
    struct Caso
    {
        PaginaMarco pagina;
        const char *numero, *abrev, *anadir, *navegador, *orden;
    };
    const Caso casos[] = {
        {PaginaMarco::Profes, "wwDBEditNumProf", "wwDBEditAbrevProf", "BAnadirProfes", "wwDBNavigator1",
         "BDepartProf"},
        {PaginaMarco::Grupos, "wwDBEditNumGrup", "wwDBEditAbrevGrup", "BAnadirGrupo", "wwDBNavigator2",
         "BGrupGrup"},
        {PaginaMarco::Aulas, "wwDBEditNumAula", "wwDBEditAbrevAula", "BAnadirAulas", "wwDBNavigator3",
         "BNomAula"},
    };
    ServiciosDelMarco().AnadirDesdePlantilla = [](QWidget*, char) {};
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    f.ConstruyePaginas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        auto* numero = f.findChild<QLineEdit*>(QString::fromLatin1(c.numero));
        auto* abrev = f.findChild<QLineEdit*>(QString::fromLatin1(c.abrev));
        auto* anadir = f.findChild<QPushButton*>(QString::fromLatin1(c.anadir));
        auto* nav = f.findChild<NavegadorTabla*>(QString::fromLatin1(c.navegador));
        auto* orden = f.findChild<QPushButton*>(QString::fromLatin1(c.orden));
        ASSERT_TRUE(numero && abrev && anadir && nav && orden);
        for (QWidget* w : std::initializer_list<QWidget*>{numero, abrev, anadir})
            w->setObjectName(w->objectName() + QStringLiteral("Renombrado"));
        f.MuestraPagina(c.pagina);
        abrev->setFocus();
        nav->Pulsa(NavegadorTabla::Siguiente);
        EXPECT_EQ(f.focusWidget(), numero) << "after a move";
        abrev->setFocus();
        orden->click();
        EXPECT_EQ(f.focusWidget(), numero) << "after a sort";
        abrev->setFocus();
        tvtest::AlAparecerModal([](QWidget* d) {
            auto* filas = d->findChild<QListWidget*>();
            if (filas && filas->count() > 0) filas->setCurrentRow(filas->count() - 1);
            static_cast<QDialog*>(d)->accept();
        });
        nav->BotonDe(NavegadorTabla::Buscar)->click();
        EXPECT_EQ(f.focusWidget(), numero) << "after a search";
        EXPECT_FALSE(abrev->isReadOnly());
        EXPECT_TRUE(anadir->isEnabled());
        Escuela().ImpedirCambiarNombres = 1;
        f.TraduceTextos();
        EXPECT_TRUE(abrev->isReadOnly());
        EXPECT_FALSE(anadir->isEnabled());
        Escuela().ImpedirCambiarNombres = 0;
        f.TraduceTextos();
    }
}

// The sort buttons order the entity table, its list copy and the solution
// window's table by the button's index and leave the focus on the number.
TEST_F(ConMarco, LosBotonesDeOrdenOrdenanTablasYVentanaDeSolucion)
{
    tvtest::CreaEscuelaPrueba();
    std::vector<std::pair<char, std::string>> ordenadas;
    ServiciosDelMarco().OrdenaSolucion = [&](char tipo, const std::string& indice) {
        ordenadas.emplace_back(tipo, indice);
    };
    TMarcoDatos& f = Crea(0);
    struct Caso
    {
        PaginaMarco pagina;
        const char* boton;
        char tipo;
        plat::Tabla* tabla;
        plat::Tabla* lista;
        plat::Tabla* copia;
        const char* indice;
    };
    // Every button on every table of its kind (the bulk-add dialogs' copy
    // too): each has the tag, so none of them has anything to say.
    const Caso casos[] = {
        {PaginaMarco::Profes, "BNumProf", 'P', &M().TablaProf, &M().TablaProfList, &M().TablaProfTemp, "N"},
        {PaginaMarco::Profes, "BAbrevProf", 'P', &M().TablaProf, &M().TablaProfList, &M().TablaProfTemp,
         "ABREV"},
        {PaginaMarco::Profes, "BNombreProf", 'P', &M().TablaProf, &M().TablaProfList, &M().TablaProfTemp,
         "NOMBRE"},
        {PaginaMarco::Profes, "BDepartProf", 'P', &M().TablaProf, &M().TablaProfList, &M().TablaProfTemp,
         "DEPART"},
        {PaginaMarco::Grupos, "BNumGrup", 'G', &M().TablaGrup, &M().TablaGrupList, &M().TablaGrupTemp, "N"},
        {PaginaMarco::Grupos, "BAbrevGrup", 'G', &M().TablaGrup, &M().TablaGrupList, &M().TablaGrupTemp,
         "ABREV"},
        {PaginaMarco::Grupos, "BGrupGrup", 'G', &M().TablaGrup, &M().TablaGrupList, &M().TablaGrupTemp,
         "TNCG"},
        {PaginaMarco::Aulas, "BNumAula", 'A', &M().TablaAula, &M().TablaAulaList, &M().TablaAulaTemp, "N"},
        {PaginaMarco::Aulas, "BAbrevAula", 'A', &M().TablaAula, &M().TablaAulaList, &M().TablaAulaTemp,
         "ABREV"},
        {PaginaMarco::Aulas, "BEdifAula", 'A', &M().TablaAula, &M().TablaAulaList, &M().TablaAulaTemp,
         "EDIFICIO"},
        {PaginaMarco::Aulas, "BNomAula", 'A', &M().TablaAula, &M().TablaAulaList, &M().TablaAulaTemp,
         "NOMBRE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        f.MuestraPagina(c.pagina);
        for (plat::Tabla* t : {c.lista, c.copia})
            if (!t->Activa()) t->Abre();
        ordenadas.clear();
        plat::Contestador caja;
        f.findChild<QPushButton*>(QString::fromLatin1(c.boton))->click();
        EXPECT_TRUE(caja.Cajas().empty()) << caja.Cajas().front().texto;
        EXPECT_EQ(c.tabla->Indice(), c.indice);
        EXPECT_EQ(c.lista->Indice(), c.indice);
        EXPECT_EQ(c.copia->Indice(), c.indice);
        ASSERT_EQ(ordenadas.size(), 1u);
        EXPECT_EQ(ordenadas[0], std::make_pair(c.tipo, std::string(c.indice)));
    }
    // The groups by shift, level, course and group.
    plat::Tabla& g = M().TablaGrup;
    std::string anterior;
    for (g.Primero(); !g.Eof(); g.Siguiente()) {
        const std::string clave = g("TURNO").ComoTexto() + "|" + g("NIVEL").ComoTexto() + "|" +
                                  g("CURSO").ComoTexto() + "|" + g("GRUPO").ComoTexto();
        EXPECT_LE(anterior, clave);
        anterior = clave;
    }
}

// The bulk-add buttons open their dialog through the hook (disabled without
// one) and read the model again from the tables whatever it did.
TEST_F(ConMarco, LosBotonesDeAnadirUsanElGanchoYReleenLasTablas)
{
    tvtest::CreaEscuelaPrueba();
    {
        TMarcoDatos& f = Crea(0);
        f.ConstruyePaginas();
        EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("BAnadirAulas"))->isEnabled());
    }
    std::vector<char> abiertos;
    ServiciosDelMarco().AnadirDesdePlantilla = [&](QWidget*, char tipo) {
        abiertos.push_back(tipo);
        // The dialog adds a room straight into the table.
        plat::Tabla& t = M().TablaAula;
        TDataMod::SinEventosAmbito sin(M());
        t.Anade();
        t("ID").FijaEntero(Escuela().NumAulas);
        t("N").FijaEntero(Escuela().NumAulas + 1);
        t("ABREV").FijaTexto("LAB");
        t.Publica();
    };
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Aulas);
    const int aulas = Escuela().NumAulas;
    auto* b = f.findChild<QPushButton*>(QStringLiteral("BAnadirAulas"));
    ASSERT_TRUE(b->isEnabled());
    Escuela().DatosModificados = TablasModificadas = CambiosPendientes = 0;
    b->click();
    EXPECT_EQ(abiertos, std::vector<char>{'A'});
    EXPECT_EQ(Escuela().NumAulas, aulas + 1);
    EXPECT_STREQ(Escuela().Aulas[aulas].ABREV, "LAB");
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(TablasModificadas, 1);
    EXPECT_EQ(CambiosPendientes, 1);
}

// Titles from the language file: "SFlex" changes the second line of the
// flexible connection's titles only; "SConex" the plain connection's title
// and the first line of the flexible one. Without a file the defaults.
TEST_F(ConMarco, LosTitulosVienenDelArchivoDeIdioma)
{
    tvtest::CreaEscuelaPrueba();
    struct Caso
    {
        const char* clave;
        const char* texto;
        const char* ncon;
        const char* nconflex;
        const char* nivelcon;
    };
    const Caso casos[] = {{nullptr, nullptr, "Conex", "Conex~Flex", "Nivel~CFlex"},
                          {"SFlex", "Flx", "Conex", "Conex~Flx", "Nivel~CFlx"},
                          {"SConex", "Cnx", "Cnx", "Cnx~Flex", "Nivel~CFlex"}};
    tvtest::CarpetaTemporal dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave ? c.clave : "sin archivo");
        const auto ruta = dir / "Prueba.IDI";
        {
            std::ofstream o(ruta);
            o << "[Otros]\n";
            if (c.clave) o << c.clave << "=" << c.texto << "\n";
        }
        AbreIdioma(ruta);
        TMarcoDatos& f = Crea(0);
        for (const char* g : {"DBGridAsig", "DBGridAsigProf", "DBGridConex"}) {
            EXPECT_EQ(Titulo(f, g, "NCON"), c.ncon);
            EXPECT_EQ(Titulo(f, g, "NCONFLEX"), c.nconflex);
            EXPECT_EQ(Titulo(f, g, "NIVELCON"), c.nivelcon);
            EXPECT_EQ(Titulo(f, g, "NALUM"), "N\xBA~Alum");
            EXPECT_EQ(Titulo(f, g, "SESICON"), "Sesiones~Conexi\xF3n");
        }
        marcoDatos.reset();
        CierraIdioma();
    }
}

// Each navigator's search is titled as the list it searches: "Lista de
// profesores", "Lista de grupos", "Lista de aulas", "Conexiones", from the
// language file's keys of those lists.
TEST_F(ConMarco, LaBusquedaDeCadaNavegadorSeTitulaComoSuLista)
{
    struct Caso
    {
        PaginaMarco pagina;
        const char* boton;
        const char* titulo;
        const char* clave;
    };
    const Caso casos[] = {
        {PaginaMarco::Profes, "wwDBNavigator1Buscar", "Lista de profesores", "SListaProf"},
        {PaginaMarco::Grupos, "wwDBNavigator2Buscar", "Lista de grupos", "SListaGrup"},
        {PaginaMarco::Aulas, "wwDBNavigator3Buscar", "Lista de aulas", "SListaAulas"},
        {PaginaMarco::Conex, "wwDBNavigatorConexBuscar", "Conexiones", "SConexiones"},
    };
    tvtest::CarpetaTemporal dir;
    for (const bool traducido : {false, true}) {
        const auto ruta = dir / "Prueba.IDI";
        {
            std::ofstream o(ruta);
            o << "[Otros]\n";
            for (const Caso& c : casos)
                if (traducido) o << c.clave << "=" << c.clave << " traducida\n";
        }
        AbreIdioma(ruta);
        TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.boton) + (traducido ? ", translated" : ""));
            f.MuestraPagina(c.pagina);
            QString titulo;
            tvtest::AlAparecerModal([&](QWidget* d) {
                titulo = d->windowTitle();
                static_cast<QDialog*>(d)->reject();
            });
            auto* buscar = f.findChild<QToolButton*>(QString::fromLatin1(c.boton));
            ASSERT_NE(buscar, nullptr);
            buscar->click();
            EXPECT_EQ(plat::DeQString(titulo), traducido ? std::string(c.clave) + " traducida" : c.titulo);
        }
        marcoDatos.reset();
        CierraIdioma();
    }
}

// Teachers without lines on the teacher page: with no teacher at all the
// grid is empty.
TEST_F(ConMarco, SinProfesoresLaRejillaDeLineasEstaVacia)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    M().TablaProf.Primero();
    while (M().TablaProf.NumRegistros() > 0) {
        TDataMod::SinEventosAmbito sin(M());
        M().TablaProf.Borra();
    }
    f.MuestraPagina(PaginaMarco::Profes);
    EXPECT_EQ(FilasRejilla("DBGridAsigProf"), 0);
}

// A generation's first step: the model from the tables, the subject lines
// written back and the subject names shown.
TEST_F(ConMarco, LaGeneracionEscribeLasLineasYMuestraLosNombres)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Asig);
    // A line typed in the table reaches the model and is written back.
    plat::Tabla& t = M().TablaAsig;
    t.Primero();
    const int id = t("ID").ComoEntero();
    t.Edita();
    t("NHORAS").FijaTexto("5");
    t.Publica();
    f.PreparaGeneracion();
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::NomAsg);
    EXPECT_STREQ(Escuela().LineasAsig[id].NHORAS, "5");
    EXPECT_EQ(t.NumRegistros(), Escuela().NumLineasAsig);
}

// The lines under a teacher are numbered from 1; a whole-table renumbering
// while the frame is away (a solution window's regeneration) is undone when
// the frame is entered again.
TEST_F(ConMarco, LasLineasDeUnaEntidadSeNumeranDesdeUnoAlVolverAlMarco)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    ASSERT_TRUE(M().TablaProf.Localiza(plat::Filtro("ABREV", "P5")));
    auto numeros = [&] { return NumerosMostrados(M()); };
    const std::vector<int> desdeUno = DesdeUno(numeros().size());
    ASSERT_FALSE(desdeUno.empty());
    EXPECT_EQ(numeros(), desdeUno);
    f.FormDeactivate();
    std::vector<int> ids;
    M().RenumeraTablaAsig(ids);
    EXPECT_NE(numeros(), desdeUno) << "the shared table was numbered whole";
    f.FormActivate();
    EXPECT_EQ(numeros(), desdeUno);
}

// A regeneration can number the whole shared table while the frame stays on
// its page (the program's window coming back to the front hands the focus to
// the solution window): asked afterwards, the frame numbers the lines it shows
// from 1 again, for the same record.
TEST_F(ConMarco, LasLineasMostradasSeNumeranDesdeUnoTrasUnaRenumeracionDeLaTabla)
{
    for (PaginaMarco p : {PaginaMarco::Profes, PaginaMarco::Grupos, PaginaMarco::Aulas}) {
        SCOPED_TRACE(static_cast<int>(p));
        TMarcoDatos& f = CreaEnPagina(p);
        plat::Tabla& maestra = p == PaginaMarco::Profes   ? M().TablaProf
                               : p == PaginaMarco::Grupos ? M().TablaGrup
                                                          : M().TablaAula;
        const std::string abrev = maestra("ABREV").ComoTexto();
        auto numeros = [&] { return NumerosMostrados(M()); };
        const std::vector<int> desdeUno = DesdeUno(numeros().size());
        ASSERT_FALSE(desdeUno.empty());
        std::vector<int> ids;
        ASSERT_TRUE(M().RenumeraTablaAsig(ids));
        ASSERT_NE(numeros(), desdeUno) << "the shared table was numbered whole";
        f.RenumeraLineasMostradas();
        EXPECT_EQ(numeros(), desdeUno);
        EXPECT_EQ(maestra("ABREV").ComoTexto(), abrev);
    }
}

// The lower grids go from one teacher's or connection's lines straight to
// the next one's: each time they show the rows a fresh filter of the file
// gives, in the page's order and numbered from 1, also after a line moved
// to another teacher on the subject-line page, which is numbered again in
// its own order when the teachers' page is left.
// An error while a teacher's lines are filtered (the disk refusing their
// renumbering) is said where the frame hears of the move, and goes no further
// than that (whatever moved the row goes on); it does not leave the frame
// deaf: once the disk answers again the next teacher shows his own lines.
TEST_F(ConMarco, UnErrorAlFiltrarLasLineasNoDejaDeFiltrar)
{
    CreaEnPagina(PaginaMarco::Profes);
    plat::Tabla& profes = M().TablaProf;
    ASSERT_GE(profes.NumRegistros(), 3);
    profes.Primero();
    {
        plat::Contestador caja;
        auto sonda = tvtest::Instalado(
            plat::InstalaSondaDisco,
            plat::SondaDisco([](plat::PasoDisco, const std::filesystem::path&) { return false; }));
        EXPECT_NO_THROW(profes.Siguiente());
        ASSERT_EQ(caja.Cajas().size(), 1u) << "the renumbering wrote nothing";
        EXPECT_NE(caja.Cajas()[0].texto.find("Asig.dbf"), std::string::npos) << caja.Cajas()[0].texto;
    }
    profes.Siguiente();
    const std::string abrev = profes("ABREV").ComoTexto();
    plat::Tabla& lineas = M().TablaAsigEstruct;
    ASSERT_GT(lineas.FilasVisibles(), 0);
    for (int i = 0, n = lineas.FilasVisibles(); i < n; ++i) {
        ASSERT_TRUE(lineas.IrAFilaVisible(i));
        EXPECT_EQ(lineas("PROF").ComoTexto(), abrev);
    }
    EXPECT_EQ(NumerosMostrados(M()), DesdeUno(static_cast<size_t>(lineas.FilasVisibles())));
}

TEST_F(ConMarco, LasLineasDeCadaRegistroSonLasQueDaUnFiltroNuevo)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    auto mostradas = [&] {
        std::vector<int64_t> v;
        plat::Tabla& t = M().TablaAsigEstruct;
        for (int i = 0, n = t.FilasVisibles(); i < n; ++i)
            v.push_back(t.RegistroEnFila(i));
        return v;
    };
    auto deNuevo = [](const char* campo, const std::string& valor, const std::string& indice) {
        plat::Tabla t("Tarvel", "asig.dbf");
        t.Abre();
        t.FijaFiltro(plat::Filtro(campo, valor));
        t.FijaFiltrada(true);
        t.FijaIndice(indice);
        std::vector<int64_t> v;
        for (int i = 0, n = t.FilasVisibles(); i < n; ++i)
            v.push_back(t.RegistroEnFila(i));
        return v;
    };
    // A flexible connection's lines are those of its NCONFLEX.
    auto recorre = [&](plat::Tabla& maestra, const char* campo, const std::string& indice) {
        for (maestra.Primero(); !maestra.Eof(); maestra.Siguiente()) {
            const std::string abrev = maestra("ABREV").ComoTexto();
            SCOPED_TRACE(abrev);
            const char* c = f.TextoLFlex().empty() ? campo : "NCONFLEX";
            EXPECT_EQ(mostradas(), deNuevo(c, abrev, indice));
            EXPECT_EQ(NumerosMostrados(M()), DesdeUno(mostradas().size()));
        }
    };
    recorre(M().TablaProf, "PROF", IndiceProf);
    // A line of the first teacher goes to the second on the lines page.
    M().TablaProf.Primero();
    const std::string primero = M().TablaProf("ABREV").ComoTexto();
    M().TablaProf.Siguiente();
    const std::string segundo = M().TablaProf("ABREV").ComoTexto();
    const size_t antes = deNuevo("PROF", segundo, IndiceProf).size();
    f.MuestraPagina(PaginaMarco::Asig);
    plat::Tabla& lineas = M().TablaAsig;
    ASSERT_TRUE(lineas.Localiza(plat::Filtro("PROF", primero)));
    lineas.Edita();
    lineas("PROF").FijaTexto(segundo);
    lineas.Publica();
    f.MuestraPagina(PaginaMarco::Profes);
    EXPECT_EQ(deNuevo("PROF", segundo, IndiceProf).size(), antes + 1);
    recorre(M().TablaProf, "PROF", IndiceProf);
    f.MuestraPagina(PaginaMarco::Conex);
    recorre(M().TablaConex, "NCON", IndiceConex);
    // Leaving the teachers' page numbered the whole table in its order.
    f.MuestraPagina(PaginaMarco::Profes);
    f.MuestraPagina(PaginaMarco::Comentarios);
    plat::Tabla fresca("Tarvel", "asig.dbf");
    fresca.Abre();
    fresca.FijaIndice(IndiceProf);
    int n = 0;
    for (fresca.Primero(); !fresca.Eof(); fresca.Siguiente())
        EXPECT_EQ(fresca("N").ComoEntero(), ++n);
}

// The groups' bulk-add reads the lines again in their numbers' order: the
// lines' table has that tag, so there is nothing to say.
TEST_F(ConMarco, AnadirGruposRecorreLasLineasPorSuNumeroSinAviso)
{
    tvtest::CreaEscuelaPrueba();
    ServiciosDelMarco().AnadirDesdePlantilla = [](QWidget*, char) {};
    TMarcoDatos& f = Crea(0);
    f.MuestraPagina(PaginaMarco::Grupos);
    M().TablaAsig.FijaIndice("ASIG");
    plat::Contestador caja;
    f.findChild<QPushButton*>(QStringLiteral("BAnadirGrupo"))->click();
    EXPECT_TRUE(caja.Cajas().empty()) << caja.Cajas().front().texto;
    EXPECT_EQ(M().TablaAsig.Indice(), "N");
}

// The teachers' subjects page is written afresh and put in the order the
// user chose last: an order the table cannot take is said, not dropped, and
// the page shows the rows just written.
TEST_F(ConMarco, UnOrdenQueLaTablaNoTieneSeDiceYLaPaginaMuestraSusFilas)
{
    tvtest::CreaEscuelaPrueba();
    TMarcoDatos& f = Crea(0);
    f.show();
    const tvtest::Restaura orden(IndiceAsigProf, std::string("NOHAY"));
    plat::Contestador caja;
    f.MuestraPagina(PaginaMarco::AsigProf);
    QCoreApplication::processEvents();
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_NE(caja.Cajas()[0].texto.find("NOHAY"), std::string::npos) << caja.Cajas()[0].texto;
    EXPECT_EQ(f.PaginaActiva(), PaginaMarco::AsigProf);
    EXPECT_EQ(FilasRejilla("DBGridAsigDeProf"), Escuela().NumAsigProf);
}

} // namespace
