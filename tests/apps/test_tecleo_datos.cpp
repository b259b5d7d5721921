// A school's data typed into the real data frame inside the real main window,
// saved with "Salvar datos" WITHOUT generating, opened again from the file:
// every value typed is there. Keys go through the grids' and edits' own
// event handling, as a user's typing does.
#include "common/EscuelaPrueba.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaTarvel.h"
#include "common/Restaura.h"
#include "common/TeclasAlFoco.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/PanelPref.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Preferencias.h"
#include "model/ServiciosSolucion.h"
#include "model/Texto.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/ui/MainForm.h"
#include "solution/Seleccion.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormInforme.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace entrada;
using namespace entorno;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

std::string Texto(const char* c)
{
    return std::string(c);
}

// The subject lines of the model as "ASIG GRUP PROF AULA NHORAS SESI NALUM".
std::vector<std::string> Lineas()
{
    std::vector<std::string> v;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        v.push_back(Texto(l.ASIG) + " " + l.GRUP + " " + l.PROF + " " + l.AULA + " " + l.NHORAS + " " +
                    l.SESI + " " + std::to_string(l.NALUM));
    }
    return v;
}

bool HayLinea(const std::string& l)
{
    const std::vector<std::string> v = Lineas();
    return std::find(v.begin(), v.end(), l) != v.end();
}

int Entidad(const TEntidad* e, int n, const char* abrev)
{
    for (int i = 0; i < n; ++i)
        if (e[i].Id != VACIO && std::strcmp(e[i].ABREV, abrev) == 0) return i;
    return -1;
}

class TecleoDatos : public tvtest::ConTarvel
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        Abre();
    }
    void Abre()
    {
        w->Archivo().Abre();
        ASSERT_EQ(ruta.string(), RutaArchivoDatos);
        ASSERT_NE(Marco(), nullptr);
    }
    // "Salvar datos", then the file opened again: the model is the file's.
    void GuardaYReabre()
    {
        w->Archivo().Salva();
        EXPECT_EQ(Escuela().DatosModificados, 0) << "saving clears the change";
        caja->Limpia();
        Abre();
        for (const plat::CajaMensaje& c : caja->Cajas())
            ADD_FAILURE() << "reopening right after a save asked: " << c.texto;
    }
    TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(w->VentanaDatos()); }
    // "Datos nuevos", its general-parameters dialog closed with Cancelar:
    // the new data set keeps the parameters it starts with.
    void DatosNuevos()
    {
        tvtest::AlAparecerModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
        w->Archivo().Nuevo();
        // Back to the main window, as the user comes back after a dialog.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void Pagina(PaginaMarco p)
    {
        Marco()->MuestraPagina(p);
        QApplication::processEvents();
    }
    // Keys as the user types them: to whatever has the focus.
    void Teclas(const QString& texto) { tvtest::TecleaAlFoco(texto); }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { tvtest::TeclaAlFoco(k, m); }
    plat::RejillaTabla* Rejilla(const char* nombre)
    {
        plat::RejillaTabla* r = Marco()->Rejilla(nombre);
        EXPECT_NE(r, nullptr) << nombre;
        return r;
    }
    // The grid's row whose field holds that text.
    int Fila(plat::RejillaTabla* r, const char* campo, const std::string& valor)
    {
        plat::ModeloTabla& m = *r->Modelo();
        const int c = m.ColumnaDeCampo(campo);
        for (int f = 0; f < m.rowCount(); ++f)
            if (plat::DeQString(m.data(m.index(f, c)).toString()) == valor) return f;
        ADD_FAILURE() << "no row with " << campo << " " << valor;
        return -1;
    }
    // A cell typed over and left with Enter.
    void Celda(plat::RejillaTabla* r, int fila, const char* campo, const QString& texto)
    {
        ASSERT_GE(fila, 0);
        r->setFocus();
        r->setCurrentIndex(r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo(campo)));
        QApplication::processEvents();
        Teclas(texto);
        Tecla(Qt::Key_Return);
    }
    // An edit box of a teacher, group or room page typed over and left with Tab.
    void Edit(const char* nombre, const QString& texto)
    {
        auto* e = Marco()->findChild<QLineEdit*>(QString::fromLatin1(nombre));
        ASSERT_NE(e, nullptr) << nombre;
        e->setFocus();
        e->selectAll();
        Teclas(texto);
        Tecla(Qt::Key_Tab);
    }
    // The cross table's cell of a teacher (row) and group (column) clicked,
    // one of its line's editors typed over and left with Tab.
    void CeldaCruzada(int fila, int columna, const char* editor, const QString& texto)
    {
        TablaCruzada* pga = Marco()->TablaPGA();
        ASSERT_NE(pga, nullptr);
        auto* tabla = pga->findChild<QTableView*>(QStringLiteral("OvcTablePGA"));
        ASSERT_NE(tabla, nullptr);
        const QModelIndex i = tabla->model()->index(fila - 1, columna);
        tabla->scrollTo(i);
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(i).center());
        QApplication::processEvents();
        auto* e = pga->findChild<QLineEdit*>(QString::fromLatin1(editor));
        ASSERT_NE(e, nullptr) << editor;
        e->setFocus();
        e->selectAll();
        Teclas(texto);
        Tecla(Qt::Key_Tab);
    }
    void MuestraTablaCruzada()
    {
        Escuela().VistaPrGrAs = 1;
        Marco()->TraduceTextos();
        Pagina(PaginaMarco::PrGrAs);
        ASSERT_EQ(Marco()->PaginaActiva(), PaginaMarco::PrGrAs);
    }
    // The error list holds the subject-line check's finding on sessions
    // that do not fit the hours.
    bool HayErrorDeSesiones()
    {
        plat::Tabla& e = DataMod->TablaErrores;
        for (e.Primero(); !e.Eof(); e.Siguiente())
            if (e("TABLA").ComoTexto() == "ASIG" &&
                e("TEXTO").ComoTexto().find("Total de sesiones") != std::string::npos)
                return true;
        return false;
    }
    // The current record of a page's master table.
    void VeA(plat::Tabla& t, const char* abrev)
    {
        ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", abrev))) << abrev;
        QApplication::processEvents();
    }
};

TEST_F(TecleoDatos, CadaValorTecleadoLlegaAlArchivoSinGenerar)
{
    struct Caso
    {
        const char* que;
        std::function<void()> teclea;
        std::function<void()> comprueba;
    };
    const Caso casos[] = {
        {"nombre de asignatura",
         [&] {
             Pagina(PaginaMarco::NomAsg);
             plat::RejillaTabla* r = Rejilla("DBGridNomAsg");
             Celda(r, Fila(r, "ABREV", "ING"), "NOMBRE", QStringLiteral("Ingles"));
         },
         [] {
             const int i = BuscaNomAsig("ING", -1);
             ASSERT_GE(i, 0);
             EXPECT_STREQ(Escuela().NomAsig[i].NOMBRE, "Ingles");
         }},
        {"profesor",
         [&] {
             Pagina(PaginaMarco::Profes);
             VeA(DataMod->TablaProf, "P2");
             Edit("wwDBEditNombreProf", QStringLiteral("Ana Garcia"));
             Edit("wwDBEditMaxHDia", QStringLiteral("5"));
         },
         [] {
             const int p = Entidad(Escuela().Profes, Escuela().NumProfes, "P2");
             ASSERT_GE(p, 0);
             EXPECT_STREQ(Escuela().Profes[p].Nombre, "Ana Garcia");
             EXPECT_EQ(Escuela().Profes[p].MAXHDIA, 5);
         }},
        {"grupo",
         [&] {
             Pagina(PaginaMarco::Grupos);
             VeA(DataMod->TablaGrup, "1B");
             Edit("wwDBEditMaxAlumGrup", QStringLiteral("31"));
         },
         [] {
             const int g = Entidad(Escuela().Grupos, Escuela().NumGrupos, "1B");
             ASSERT_GE(g, 0);
             EXPECT_EQ(Escuela().Grupos[g].MAXALUM(), 31);
         }},
        {"aula",
         [&] {
             Pagina(PaginaMarco::Aulas);
             VeA(DataMod->TablaAula, "A2");
             Edit("wwDBEditNombreAula", QStringLiteral("Laboratorio"));
         },
         [] {
             const int a = Entidad(Escuela().Aulas, Escuela().NumAulas, "A2");
             ASSERT_GE(a, 0);
             EXPECT_STREQ(Escuela().Aulas[a].Nombre, "Laboratorio");
         }},
        {"linea en Asignaturas",
         [&] {
             Pagina(PaginaMarco::Asig);
             plat::RejillaTabla* r = Rejilla("DBGridAsig");
             const int f = Fila(r, "SESI", "111");
             Celda(r, f, "SESI", QStringLiteral("21"));
             Celda(r, f, "NALUM", QStringLiteral("987"));
         },
         [] { EXPECT_TRUE(HayLinea("LEN 1B P2 A2 3 21 987")) << ::testing::PrintToString(Lineas()); }},
        {"linea bajo un profesor",
         [&] {
             Pagina(PaginaMarco::Profes);
             VeA(DataMod->TablaProf, "P3");
             Celda(Rejilla("DBGridAsigProf"), 0, "NALUM", QStringLiteral("25"));
         },
         [] { EXPECT_TRUE(HayLinea("EF 1A P3 GIM 2 11 25")) << ::testing::PrintToString(Lineas()); }},
        {"linea bajo un grupo",
         [&] {
             Pagina(PaginaMarco::Grupos);
             VeA(DataMod->TablaGrup, "2A");
             plat::RejillaTabla* r = Rejilla("DBGridAsigGrup");
             Celda(r, Fila(r, "SESI", "21"), "SESI", QStringLiteral("111"));
         },
         [] { EXPECT_TRUE(HayLinea("MAT 2A P1 A3 3 111 0")) << ::testing::PrintToString(Lineas()); }},
        {"linea bajo un aula",
         [&] {
             Pagina(PaginaMarco::Aulas);
             VeA(DataMod->TablaAula, "GIM");
             Celda(Rejilla("DBGridAsigAula"), 0, "NALUM", QStringLiteral("40"));
         },
         [] { EXPECT_TRUE(HayLinea("EF 1A P3 GIM 2 11 40")) << ::testing::PrintToString(Lineas()); }},
        {"fila de asignaturas de profesores",
         [&] {
             Pagina(PaginaMarco::AsigProf);
             plat::RejillaTabla* r = Rejilla("DBGridAsigDeProf");
             Celda(r, Fila(r, "ASIG", "ING"), "NGR2", QStringLiteral("1"));
         },
         [] {
             bool visto = false;
             for (int i = 0; i < Escuela().NumAsigProf; ++i)
                 if (Escuela().AsigProf[i].ID != VACIO &&
                     std::strcmp(Escuela().AsigProf[i].ASIG, "ING") == 0) {
                     visto = true;
                     EXPECT_EQ(Escuela().AsigProf[i].NGR[1], 1);
                 }
             EXPECT_TRUE(visto);
         }},
        {"celda de la tabla cruzada, dejada la pagina",
         [&] {
             MuestraTablaCruzada();
             // P1 / 1A: MAT of 1A.
             CeldaCruzada(1, 1, "EdNAlum", QStringLiteral("33"));
             Pagina(PaginaMarco::Asig);
         },
         [] { EXPECT_TRUE(HayLinea("MAT 1A P1 A1 4 1111 33")) << ::testing::PrintToString(Lineas()); }},
        {"comentario",
         [&] {
             Pagina(PaginaMarco::Comentarios);
             auto* memo = Marco()->findChild<QPlainTextEdit*>();
             ASSERT_NE(memo, nullptr);
             memo->setFocus();
             Teclas(QStringLiteral("Horario 2027"));
         },
         [] { EXPECT_EQ(std::string(Escuela().ComentarioDatos).substr(0, 12), "Horario 2027"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.teclea();
        EXPECT_EQ(Escuela().DatosModificados, 1) << "typing changes the data set";
        GuardaYReabre();
        c.comprueba();
    }
}

// A value a field cannot take is refused with a message that names the
// column or the box it was typed in as the user reads them, never the field's
// name; the saved file keeps what it had, and the data set is not marked
// changed: the next command asks no save question.
TEST_F(TecleoDatos, UnValorRechazadoSeNombraComoLoVeElUsuario)
{
    const int asig = BuscaNomAsig("ING", -1);
    ASSERT_GE(asig, 0);
    const int pond = Escuela().NomAsig[asig].POND;
    const int grupo = Entidad(Escuela().Grupos, Escuela().NumGrupos, "1B");
    ASSERT_GE(grupo, 0);
    const int maxAlum = Escuela().Grupos[grupo].MAXALUM();
    Escuela().DatosModificados = 0;
    caja->Limpia();

    Pagina(PaginaMarco::NomAsg);
    plat::RejillaTabla* r = Rejilla("DBGridNomAsg");
    Celda(r, Fila(r, "ABREV", "ING"), "POND", QStringLiteral("LEN"));
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto, "'LEN' no es un valor num\xE9rico v\xE1lido para la columna Pond.");
    EXPECT_EQ(caja->Cajas()[0].tipo, plat::TipoMensaje::Error);

    caja->Limpia();
    Pagina(PaginaMarco::Grupos);
    VeA(DataMod->TablaGrup, "1B");
    Edit("wwDBEditMaxAlumGrup", QStringLiteral("abc"));
    ASSERT_EQ(caja->Cajas().size(), 1u);
    EXPECT_EQ(caja->Cajas()[0].texto, "'abc' no es un valor num\xE9rico v\xE1lido para M\xE1x. alumnos");
    EXPECT_EQ(Escuela().DatosModificados, 0) << "a refused value marks nothing";
    caja->Limpia();
    EXPECT_TRUE(w->Archivo().PreguntaAntesDeSustituir());
    for (const plat::CajaMensaje& c : caja->Cajas())
        ADD_FAILURE() << "the next command asked: " << c.texto;

    GuardaYReabre();
    EXPECT_EQ(Escuela().NomAsig[BuscaNomAsig("ING", -1)].POND, pond);
    const int g = Entidad(Escuela().Grupos, Escuela().NumGrupos, "1B");
    ASSERT_GE(g, 0);
    EXPECT_EQ(Escuela().Grupos[g].MAXALUM(), maxAlum);
}

TEST_F(TecleoDatos, LineasInsertadasSeguidasConservanCadaUnaSuHueco)
{
    Pagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    for (const char* grupo : {"1A", "1B", "2A"}) {
        r->setFocus();
        Marco()->InsertaLinea();
        QApplication::processEvents();
        // The new line takes its place in the order once its first cell is
        // written: the cursor goes with it.
        Celda(r, r->Modelo()->FilaActual(), "NHORAS", QStringLiteral("1"));
        Celda(r, r->Modelo()->FilaActual(), "SESI", QStringLiteral("1"));
        Celda(r, r->Modelo()->FilaActual(), "GRUP", QString::fromLatin1(grupo));
        // Enter in a lookup cell moves on, as in any other cell.
        EXPECT_EQ(r->currentIndex().column(), r->Modelo()->ColumnaDeCampo("PROF"));
    }
    GuardaYReabre();
    // The subject is still to be chosen ("-"): the typed group, hours and sessions are kept.
    for (const char* l : {"- 1A   1 1 0", "- 1B   1 1 0", "- 2A   1 1 0"})
        EXPECT_TRUE(HayLinea(l)) << l << " in " << ::testing::PrintToString(Lineas());
    EXPECT_EQ(Lineas().size(), 13u);
}

namespace {

// The rows of a grid as it shows them, every visible field but the number.
std::vector<std::string> FilasSinNumero(plat::RejillaTabla* r)
{
    plat::ModeloTabla& m = *r->Modelo();
    std::vector<std::string> v;
    for (int f = 0; f < m.rowCount(); ++f) {
        std::string fila;
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.Columna(c)->campo != "N") fila += plat::DeQString(m.data(m.index(f, c)).toString()) + "|";
        v.push_back(fila);
    }
    return v;
}

std::string ValorEnFila(plat::RejillaTabla* r, int fila, const char* campo)
{
    plat::ModeloTabla& m = *r->Modelo();
    return plat::DeQString(m.data(m.index(fila, m.ColumnaDeCampo(campo))).toString());
}

int NumeroEnFila(plat::RejillaTabla* r, int fila)
{
    return std::atoi(ValorEnFila(r, fila, "N").c_str());
}

} // namespace

// Editar > "Inserta línea" (the main window's item, or Ins in the grid) opens
// the new row right below the row the user is on, numbered as it, with the
// cursor on it (on a subject line, in its building's column). Typed into, it
// stays there; the page, left, numbers it between its neighbours; "Salvar
// datos" keeps it and every other record as it was. The row once opened with
// the next free number and went to the end of the table once typed into.
TEST_F(TecleoDatos, InsertarLineaLaAbreDebajoDeLaActual)
{
    // The pages number their rows in the order they show when left.
    tvtest::Restaura nombres(IndiceNomAsg, std::string("N")), lineas(IndiceAsig, std::string("N")),
        profes(IndiceProf, std::string("N")), asigProf(IndiceAsigProf, std::string("N"));
    struct Caso
    {
        const char* que;
        PaginaMarco pagina;
        const char* rejilla;
        bool porMenu; // else Ins in the grid
        int fila;     // the row the user is on; -1 the last
        const char* campo;
        const char* valor;
    };
    const Caso casos[] = {
        {"subject names, menu, first row", PaginaMarco::NomAsg, "DBGridNomAsg", true, 0, "ABREV", "QUI"},
        {"subject names, Ins, last row", PaginaMarco::NomAsg, "DBGridNomAsg", false, -1, "ABREV", "FIS"},
        {"subject lines, menu, a middle row", PaginaMarco::Asig, "DBGridAsig", true, 4, "NALUM", "33"},
        {"subject lines, Ins, last row", PaginaMarco::Asig, "DBGridAsig", false, -1, "NALUM", "34"},
        {"a teacher's lines, Ins", PaginaMarco::Profes, "DBGridAsigProf", false, 0, "NALUM", "35"},
        {"teachers' subjects, menu", PaginaMarco::AsigProf, "DBGridAsigDeProf", true, 0, "ASIG", "REL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Pagina(c.pagina);
        plat::RejillaTabla* r = Rejilla(c.rejilla);
        plat::ModeloTabla& m = *r->Modelo();
        const std::vector<std::string> antes = FilasSinNumero(r);
        ASSERT_FALSE(antes.empty());
        const int fila = c.fila < 0 ? static_cast<int>(antes.size()) - 1 : c.fila;
        r->setFocus();
        r->setCurrentIndex(m.index(fila, m.ColumnaDeCampo(c.campo)));
        QApplication::processEvents();
        const int n = NumeroEnFila(r, fila);
        if (c.porMenu) {
            auto* insertar = w->findChild<QAction*>(QStringLiteral("MInsertar"));
            ASSERT_NE(insertar, nullptr);
            insertar->trigger();
            QApplication::processEvents();
        } else {
            Tecla(Qt::Key_Insert);
        }
        ASSERT_EQ(m.rowCount(), static_cast<int>(antes.size()) + 1);
        EXPECT_EQ(m.FilaActual(), fila + 1) << "right below the row the user was on";
        EXPECT_EQ(r->currentIndex().row(), fila + 1);
        EXPECT_EQ(NumeroEnFila(r, fila + 1), n) << "numbered as the row it was opened from";
        if (m.ColumnaDeCampo("EDIFICIO") >= 0) {
            EXPECT_EQ(r->currentIndex().column(), m.ColumnaDeCampo("EDIFICIO"));
        }
        Celda(r, fila + 1, c.campo, QString::fromLatin1(c.valor));
        EXPECT_EQ(ValorEnFila(r, fila + 1, c.campo), c.valor) << "typed into, it stays where it opened";

        // Left, the page numbers it between its neighbours.
        Pagina(PaginaMarco::Comentarios);
        Pagina(c.pagina);
        std::vector<std::string> despues = FilasSinNumero(r);
        ASSERT_EQ(despues.size(), antes.size() + 1);
        EXPECT_EQ(despues[static_cast<size_t>(fila)], antes[static_cast<size_t>(fila)]);
        EXPECT_EQ(ValorEnFila(r, fila + 1, c.campo), c.valor);
        for (int f = 1; f < m.rowCount(); ++f)
            EXPECT_GT(NumeroEnFila(r, f), NumeroEnFila(r, f - 1)) << "row " << f;
        despues.erase(despues.begin() + fila + 1);
        EXPECT_EQ(despues, antes) << "no other row changed";

        // Saved and opened again: the new row with what was typed, every
        // other one as it was.
        GuardaYReabre();
        Pagina(c.pagina);
        plat::RejillaTabla* leida = Rejilla(c.rejilla);
        std::vector<std::string> leidas = FilasSinNumero(leida), esperadas = antes;
        int nuevas = 0;
        for (int f = leida->Modelo()->rowCount() - 1; f >= 0; --f) {
            if (ValorEnFila(leida, f, c.campo) != c.valor) continue;
            ++nuevas;
            leidas.erase(leidas.begin() + f);
        }
        EXPECT_EQ(nuevas, 1);
        std::sort(leidas.begin(), leidas.end());
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(leidas, esperadas);
    }
}

// "+", an abbreviation, a name typed and "+" again at once: the name belongs
// to the teacher it was typed for, and the focus stays in the data frame.
TEST_F(TecleoDatos, LoTecleadoEnUnProfesorNuevoQuedaEnElSuyo)
{
    Pagina(PaginaMarco::Profes);
    auto* insertar = Marco()->findChild<QToolButton*>(QStringLiteral("wwDBNavigator1Insertar"));
    ASSERT_NE(insertar, nullptr);
    QTest::mouseClick(insertar, Qt::LeftButton);
    QApplication::processEvents();
    Edit("wwDBEditAbrevProf", QStringLiteral("AGA"));
    auto* nombre = Marco()->findChild<QLineEdit*>(QStringLiteral("wwDBEditNombreProf"));
    ASSERT_NE(nombre, nullptr);
    nombre->setFocus();
    nombre->selectAll();
    Teclas(QStringLiteral("Ana Garcia"));
    EXPECT_TRUE(Marco()->isAncestorOf(QApplication::focusWidget())) << "the focus stays where the user types";
    QTest::mouseClick(insertar, Qt::LeftButton);
    QApplication::processEvents();
    GuardaYReabre();
    const int p = Entidad(Escuela().Profes, Escuela().NumProfes, "AGA");
    ASSERT_GE(p, 0);
    EXPECT_STREQ(Escuela().Profes[p].Nombre, "Ana Garcia");
}

TEST_F(TecleoDatos, LaComprobacionDePaginaVeLoTecleado)
{
    Pagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    // EF of 1A: two hours; nine sessions cannot fit them.
    Celda(r, Fila(r, "AULA", "GIM"), "SESI", QStringLiteral("9"));
    Pagina(PaginaMarco::NomAsg);
    EXPECT_EQ(Escuela().HayErrores, 1);
    EXPECT_TRUE(HayErrorDeSesiones()) << "the check reports the typed sessions";
}

// The cross table's leave writes the lines and checks them only when they
// changed since the page showed: what is typed there is checked.
TEST_F(TecleoDatos, LaComprobacionDeLaTablaCruzadaVeLoTecleado)
{
    MuestraTablaCruzada();
    Pagina(PaginaMarco::Comentarios);
    EXPECT_EQ(Escuela().HayErrores, 0);
    MuestraTablaCruzada();
    // P3 / 1A: EF of 1A, two hours; nine sessions cannot fit them.
    CeldaCruzada(3, 1, "EdSesion", QStringLiteral("9"));
    Pagina(PaginaMarco::NomAsg);
    EXPECT_EQ(Escuela().HayErrores, 1);
    EXPECT_TRUE(HayErrorDeSesiones()) << "the check reports the typed sessions";
}

// A save writes more than the data and the timetable (the data file's own
// settings, the hour rows' texts): with a data file named, quitting always
// asks, after only looking and right after a save too; Cancel keeps the
// program running.
TEST_F(TecleoDatos, SalirConUnArchivoAbiertoSiemprePregunta)
{
    const std::string pregunta = "Archivo actual (Escuela) ha sido modificado. \xBFSalvar?";
    for (const bool salvado : {false, true}) {
        SCOPED_TRACE(salvado ? "right after a save" : "after only looking");
        for (PaginaMarco p : {PaginaMarco::Profes, PaginaMarco::Grupos, PaginaMarco::Aulas, PaginaMarco::Asig,
                              PaginaMarco::AsigProf, PaginaMarco::Conex, PaginaMarco::NomAsg})
            Pagina(p);
        EXPECT_EQ(Escuela().DatosModificados, 0) << "looking changes nothing";
        if (salvado) w->Archivo().Salva();
        caja->Limpia();
        caja->Encola(plat::Respuesta::Cancelar);
        EXPECT_FALSE(w->close());
        ASSERT_EQ(caja->Cajas().size(), 1u);
        EXPECT_EQ(caja->Cajas()[0].texto, pregunta);
        EXPECT_TRUE(w->isVisible()) << "Cancel: the program goes on";
    }
}

// A school typed from nothing: the teacher, group and room pages start empty,
// and what is typed there makes their first record, which the saved file keeps.
TEST_F(TecleoDatos, LoTecleadoEnPaginasVaciasHaceSuPrimerRegistro)
{
    DatosNuevos();
    ASSERT_NE(Marco(), nullptr);
    ASSERT_EQ(Escuela().NumProfes, 0);
    ASSERT_EQ(Escuela().NumGrupos, 0);
    ASSERT_EQ(Escuela().NumAulas, 0);
    Pagina(PaginaMarco::Profes);
    Edit("wwDBEditAbrevProf", QStringLiteral("JPG"));
    Edit("wwDBEditNombreProf", QStringLiteral("Juan Perez"));
    Pagina(PaginaMarco::Grupos);
    Edit("wwDBEditAbrevGrup", QStringLiteral("1A"));
    Pagina(PaginaMarco::Aulas);
    // The room's name first: the room takes the number's abbreviation.
    Edit("wwDBEditNombreAula", QStringLiteral("Gimnasio"));
    Pagina(PaginaMarco::NomAsg);
    EXPECT_EQ(Escuela().DatosModificados, 1);

    const fs::path nueva = carpeta / "Nueva.DAT";
    Fabricas().DialogoSalvar = [nueva](TMainForm&, const std::string&, const std::string&,
                                       const std::string&) { return nueva.string(); };
    w->Archivo().Salva();
    ASSERT_TRUE(fs::exists(nueva));
    ruta = nueva;
    Fabricas().DialogoAbrir = [nueva](TMainForm&, const std::string&, const std::string&) {
        return nueva.string();
    };
    caja->Limpia();
    Abre();

    const int p = Entidad(Escuela().Profes, Escuela().NumProfes, "JPG");
    ASSERT_GE(p, 0) << "the teacher typed on the empty page";
    EXPECT_STREQ(Escuela().Profes[p].Nombre, "Juan Perez");
    EXPECT_EQ(Escuela().Profes[p].MAXHDIA, Escuela().MaxHorasProfDia) << "the new-row defaults";
    EXPECT_GE(Entidad(Escuela().Grupos, Escuela().NumGrupos, "1A"), 0) << "the group typed on the empty page";
    ASSERT_EQ(Escuela().NumAulas, 1) << "the room typed on the empty page";
    EXPECT_STREQ(Escuela().Aulas[0].Nombre, "Gimnasio");
}

// Names that may not change: typing on an empty page adds nothing.
TEST_F(TecleoDatos, ConNombresFijosLoTecleadoEnUnaPaginaVaciaNoAnade)
{
    DatosNuevos();
    ASSERT_NE(Marco(), nullptr);
    Escuela().ImpedirCambiarNombres = 1;
    Marco()->TraduceTextos();
    Pagina(PaginaMarco::Profes);
    Edit("wwDBEditNombreProf", QStringLiteral("Juan Perez"));
    EXPECT_EQ(Escuela().NumProfes, 0);
    EXPECT_EQ(DataMod->TablaProf.NumRegistros(), 0);
}

} // namespace

// The pages not shown are made after the frame has painted, in idle turns,
// or at once when their tab is clicked first: either way, what is typed on
// such a page is saved.
TEST_F(TecleoDatos, LoTecleadoEnUnaPaginaHechaDespuesLlegaAlArchivo)
{
    for (const bool calentada : {false, true}) {
        SCOPED_TRACE(calentada ? "made in idle turns" : "made at the click");
        if (calentada) {
            for (int i = 0;
                 i < 1000 && (Marco()->Calentando() || !Marco()->PaginaConstruida(PaginaMarco::Grupos)); ++i)
                QApplication::processEvents();
            ASSERT_FALSE(Marco()->Calentando());
        } else {
            ASSERT_FALSE(Marco()->PaginaConstruida(PaginaMarco::Grupos));
        }
        EXPECT_TRUE(Marco()->PaginaConstruida(PaginaMarco::Grupos) == calentada);
        const QString alumnos = calentada ? QStringLiteral("33") : QStringLiteral("34");
        Pagina(PaginaMarco::Grupos);
        VeA(DataMod->TablaGrup, "1B");
        Edit("wwDBEditMaxAlumGrup", alumnos);
        Pagina(PaginaMarco::NomAsg);
        GuardaYReabre();
        const int g = Entidad(Escuela().Grupos, Escuela().NumGrupos, "1B");
        ASSERT_GE(g, 0);
        EXPECT_EQ(Escuela().Grupos[g].MAXALUM(), alumnos.toInt());
    }
}

// Return and Tab in the line grid of a teacher, group or room go on from the
// cell typed in, on the same line: the next value lands on that line too.
TEST_F(TecleoDatos, EnterYTabSiguenEnLaLineaTecleada)
{
    struct Caso
    {
        PaginaMarco pagina;
        plat::Tabla* maestra;
        const char *entidad, *rejilla, *campo, *valor;
    };
    const Caso casos[] = {{PaginaMarco::Profes, &DataMod->TablaProf, "P1", "DBGridAsigProf", "GRUP", "2A"},
                          {PaginaMarco::Grupos, &DataMod->TablaGrup, "1A", "DBGridAsigGrup", "ASIG", "LEN"},
                          {PaginaMarco::Aulas, &DataMod->TablaAula, "A2", "DBGridAsigAula", "ASIG", "MAT"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rejilla);
        Pagina(c.pagina);
        VeA(*c.maestra, c.entidad);
        plat::RejillaTabla* r = Rejilla(c.rejilla);
        ASSERT_GE(r->Modelo()->rowCount(), 2);
        const int fila = Fila(r, c.campo, c.valor);
        ASSERT_GT(fila, 0) << "a line below the first one";
        plat::Tabla& t = r->Modelo()->TablaBase();
        const std::string id = t.TextoEnFila(fila, t("ID").Indice());
        r->setFocus();
        r->setCurrentIndex(r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo("NALUM")));
        QApplication::processEvents();
        Teclas(QStringLiteral("44"));
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(r->currentIndex().row(), r->Modelo()->FilaActual());
        EXPECT_EQ(r->currentIndex().column(), r->Modelo()->ColumnaDeCampo("NHORAS"));
        EXPECT_EQ(t("ID").ComoTexto(), id) << "Tab stays on the line typed in";
        Teclas(QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(t("ID").ComoTexto(), id) << "Return stays on the line typed in";
        EXPECT_EQ(r->currentIndex().column(), r->Modelo()->ColumnaDeCampo("SESI"));
        Teclas(QStringLiteral("11111"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(t("ID").ComoTexto(), id);
        const TLineaAsig& l = Escuela().LineasAsig[std::stoi(id)];
        EXPECT_EQ(l.NALUM, 44);
        EXPECT_STREQ(l.NHORAS, "5");
        EXPECT_STREQ(l.SESI, "11111");
    }
}
namespace {

// The data frame with the program's solution windows and side panels.
class TecleoConSolucion : public TecleoDatos
{
  protected:
    TMarcoSoluc* Solucion() { return qobject_cast<TMarcoSoluc*>(w->VentanaSoluc()); }
    // A control of the preference panel, shown for a record of a page.
    template <class Control>
    Control* EnPanelPref(PaginaMarco p, plat::Tabla& t, const char* abrev, const char* nombre)
    {
        Pagina(p);
        VeA(t, abrev);
        Marco()->MuestraPanelPref();
        const QPointer<QWidget>& pref = w->PanelLateral(entrada::PanelAcoplado::Pref);
        Control* c = pref ? pref->findChild<Control*>(QString::fromLatin1(nombre)) : nullptr;
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    // A click on a cell of the docked solution window's teacher timetable:
    // the focus leaves the data frame.
    void ClicEnElHorario()
    {
        TMarcoSoluc* s = Solucion();
        ASSERT_NE(s, nullptr);
        s->MuestraVista(1);
        QApplication::processEvents();
        TRejillaDibujo* r = s->RejillaDeVista(1);
        ASSERT_NE(r, nullptr);
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->viewport()->rect().center());
        QApplication::processEvents();
        ASSERT_FALSE(Marco()->isAncestorOf(QApplication::focusWidget()));
    }
    // A click on a row of a grid, in its abbreviation column.
    void ClicEnFila(plat::RejillaTabla* r, int fila)
    {
        const QModelIndex i = r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo("ASIG"));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
        QApplication::processEvents();
    }
    // The line the grid shows current, as Lineas() writes it.
    std::string LineaActual(plat::RejillaTabla* r)
    {
        plat::Tabla& t = r->Modelo()->TablaBase();
        const int id = t("ID").ComoEntero();
        EXPECT_TRUE(id >= 0 && id < Escuela().NumLineasAsig);
        if (id < 0 || id >= Escuela().NumLineasAsig) return {};
        const TLineaAsig& l = Escuela().LineasAsig[id];
        return Texto(l.ASIG) + " " + l.GRUP + " " + l.PROF + " " + l.AULA + " " + l.NHORAS + " " + l.SESI +
               " " + std::to_string(l.NALUM);
    }
    // "Suprimir línea" by its key, then "Salvar datos" and the file opened
    // again: it lost exactly the line that was current, nothing else.
    void SuprimeYComprueba(const std::string& suprimida)
    {
        ASSERT_FALSE(suprimida.empty());
        std::vector<std::string> esperadas = Lineas();
        const auto it = std::find(esperadas.begin(), esperadas.end(), suprimida);
        ASSERT_NE(it, esperadas.end());
        esperadas.erase(it);
        QAction* suprimir = &w->Item(ItemMenu::MSuprimirLinea);
        ASSERT_NE(suprimir, nullptr);
        EXPECT_TRUE(suprimir->isEnabled()) << "the focus is in a grid of lines";
        Tecla(Qt::Key_S, Qt::ControlModifier);
        GuardaYReabre();
        std::vector<std::string> ahora = Lineas();
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(ahora.begin(), ahora.end());
        EXPECT_EQ(ahora, esperadas);
    }
};

// After a visit to the timetable the teacher's grid is still what the user
// acts on: Ctrl+S suppresses the row clicked there, not the first line of
// the whole subject-line table.
TEST_F(TecleoConSolucion, SuprimirTrasVisitarElHorarioQuitaLaLineaElegida)
{
    const struct
    {
        PaginaMarco pagina;
        plat::Tabla TDataMod::*maestra;
        const char* registro;
        const char* rejilla;
        const char* segunda; // the grid's second line, in subject order
    } casos[] = {{PaginaMarco::Profes, &TDataMod::TablaProf, "P1", "DBGridAsigProf", "MAT 1B "},
                 {PaginaMarco::Conex, &TDataMod::TablaConex, "001", "DBGridConex", "EF 1B "}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rejilla);
        Pagina(c.pagina);
        VeA(DataMod->*(c.maestra), c.registro);
        plat::RejillaTabla* r = Rejilla(c.rejilla);
        ClicEnFila(r, 0);
        ASSERT_NO_FATAL_FAILURE(ClicEnElHorario());
        ClicEnFila(r, 1);
        ASSERT_TRUE(r->hasFocus());
        const std::string elegida = LineaActual(r);
        EXPECT_EQ(elegida.substr(0, std::strlen(c.segunda)), c.segunda);
        SuprimeYComprueba(elegida);
    }
}

// The menu bar taken by the keyboard (Alt, or Escape out of a menu) leaves
// the frame too: Ctrl+S there still suppresses the row the grid shows.
TEST_F(TecleoConSolucion, SuprimirDesdeLaBarraDeMenusQuitaLaLineaElegida)
{
    Pagina(PaginaMarco::Profes);
    VeA(DataMod->TablaProf, "P1");
    plat::RejillaTabla* r = Rejilla("DBGridAsigProf");
    ClicEnFila(r, 1);
    const std::string elegida = LineaActual(r);
    ASSERT_EQ(elegida.substr(0, 7), "MAT 1B ");
    w->Controles().MenuDatos->setFocus(Qt::MenuBarFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(Marco()->isAncestorOf(QApplication::focusWidget()));
    SuprimeYComprueba(elegida);
}

// The page control hands the focus from one page's grid of lines straight
// to the next page's: the grid was entered, "Suprimir línea" is on and its
// key works.
TEST_F(TecleoConSolucion, SuprimirConElFocoLlegadoDelCambioDePagina)
{
    Pagina(PaginaMarco::Grupos);
    VeA(DataMod->TablaGrup, "1B");
    Rejilla("DBGridAsigGrup")->setFocus();
    QApplication::processEvents();
    Pagina(PaginaMarco::Profes);
    Rejilla("DBGridAsigProf")->setFocus();
    QApplication::processEvents();
    Pagina(PaginaMarco::Grupos);
    plat::RejillaTabla* r = Rejilla("DBGridAsigGrup");
    ASSERT_TRUE(r->hasFocus()) << "the focus went from one page's grid to the other's";
    SuprimeYComprueba(LineaActual(r));
}

// The preference text typed and not left: the tool button takes no focus,
// and the save writes it all the same.
TEST_F(TecleoConSolucion, SalvarEscribeElTextoDePreferenciasPendiente)
{
    Escuela().MacrosPref = 1;
    auto* texto = EnPanelPref<QLineEdit>(PaginaMarco::Profes, DataMod->TablaProf, "P2", "EditPref");
    ASSERT_NE(texto, nullptr);
    ASSERT_TRUE(texto->isVisible());
    texto->setFocus();
    texto->selectAll();
    Teclas(QStringLiteral("Lx(1,3)"));
    ASSERT_TRUE(texto->hasFocus());
    w->Archivo().Salva();
    caja->Limpia();
    Abre();
    const int p = Entidad(Escuela().Profes, Escuela().NumProfes, "P2");
    ASSERT_GE(p, 0);
    const std::string guardado = DecodificaMacros(Escuela().Profes[p].PREF);
    EXPECT_FALSE(guardado.empty()) << "the text reached the file";
    EXPECT_EQ(guardado, NormalizaTextoPref("Lx(1,3)"));
}

// Every command that replaces the data set asks first when the timetable
// changed (a generation, a hand edit), as the quit does; Cancel keeps
// everything.
TEST_F(TecleoConSolucion, SustituirLosDatosPreguntaSiCambioElHorario)
{
    const struct
    {
        const char* que;
        std::function<void(TMainForm&)> orden;
    } ordenes[] = {
        {"Datos nuevos", [](TMainForm& v) { v.Archivo().Nuevo(); }},
        {"Abrir datos", [](TMainForm& v) { v.Archivo().Abre(); }},
        {"archivo reciente", [](TMainForm& v) { v.Archivo().AbreReciente(0); }},
        {"Combinar horarios", [](TMainForm& v) { v.MAsistenteCombinarHorarios2Click(); }},
        {"Importar datos", [](TMainForm& v) { v.Item(ItemMenu::MImportarDatos).trigger(); }},
    };
    for (const auto& o : ordenes) {
        SCOPED_TRACE(o.que);
        ASSERT_NE(Marco(), nullptr);
        Escuela().DatosModificados = 0;
        Escuela().SolucionModificada = 1;
        caja->Limpia();
        caja->Encola(plat::Respuesta::Cancelar);
        o.orden(*w);
        ASSERT_EQ(caja->Cajas().size(), 1u) << "the save question, and nothing after its Cancel";
        EXPECT_EQ(caja->Cajas()[0].texto, "Archivo actual (Escuela) ha sido modificado. \xBFSalvar?");
        EXPECT_NE(Marco(), nullptr) << "the frames stay";
        EXPECT_NE(Solucion(), nullptr);
        EXPECT_EQ(Escuela().SolucionModificada, 1);
    }
}

// The sessions that stand in the timetable, as "line cell", in order.
std::vector<std::string> Colocadas()
{
    std::vector<std::string> v;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        if (s.Linea >= 0 && s.Linea < MaxLineasAsig && s.Posicion >= 0)
            v.push_back(std::to_string(s.Linea) + " " + std::to_string(s.Posicion));
    }
    std::sort(v.begin(), v.end());
    return v;
}

// A session taken out of the timetable is stored: the session panel shows it
// "Sin colocar" and "Poner" puts it back. Each way of taking it out (the
// panel's "Quitar" clicked, the window's "Cortar (Quitar)" by its key, the
// tool bar's button clicked) stores it. A visit to the data grid that
// changes nothing marks nothing and rebuilds nothing; one that changes a
// line rebuilds the sessions, and the stored one is still there, the same
// session under its new index. Put back, saved without generating and
// opened again, the timetable is the one it was, with the line typed.
TEST_F(TecleoConSolucion, LaSesionAlmacenadaSigueTrasVisitarLosDatos)
{
    ASSERT_EQ(tvtest::ConstruyeSesiones(), 1);
    ASSERT_EQ(tvtest::ColocaTodoSinChoques(), 0);
    GuardaYReabre();
    const std::vector<std::string> horario = Colocadas();
    ASSERT_FALSE(horario.empty());
    // Of the lines without connections, the one whose sessions come first is
    // typed into; the stored session is of the one whose come last.
    std::vector<std::pair<int, int>> primeras; // (first session, line)
    for (int l = 0; l < Escuela().NumLineasAsig; ++l) {
        const TLineaAsig& x = Escuela().LineasAsig[l];
        const std::vector<int> suyas = tvtest::SesionesDeLinea(l);
        if (x.ID != VACIO && x.NCON == VACIO && x.NCONFLEX == VACIO && !suyas.empty())
            primeras.emplace_back(suyas[0], l);
    }
    std::sort(primeras.begin(), primeras.end());
    ASSERT_GE(primeras.size(), 2u);
    const int tecleada = primeras.front().second, linea = primeras.back().second;
    const int prof = Escuela().LineasAsig[linea].IdProf;
    const int sesion = tvtest::SesionesDeLinea(linea)[0];
    const int celda = Escuela().Sesiones[sesion].Posicion;
    ASSERT_GE(celda, 0);
    const int dia = celda / CeldasDia(Escuela()), hueco = celda % CeldasDia(Escuela());

    ASSERT_NO_FATAL_FAILURE(ClicEnElHorario());
    TMarcoSoluc* s = Solucion();
    ASSERT_TRUE(s->PosicionaEn(TTipoEntidades::Profes, Escuela().Profes[prof].ABREV));
    s->MuestraVista(1);
    QApplication::processEvents();
    TRejillaDibujo* r = s->RejillaDeVista(1);
    const solucion::TRect R = r->Geometria().RectCelda(dia + 1, hueco / 2 + 1);
    const QPoint enCelda((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    auto clicEnLaCelda = [&] {
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, enCelda);
        QApplication::processEvents();
    };
    auto* panel = w->findChild<TFormInfoSesion*>();
    ASSERT_NE(panel, nullptr);
    auto* poner = panel->findChild<QPushButton*>(QStringLiteral("BPoner"));
    auto* almacenada = panel->findChild<QLabel*>(QStringLiteral("LSesEditada"));
    ASSERT_NE(poner, nullptr);
    ASSERT_NE(almacenada, nullptr);
    auto* datos = Rejilla("DBGridNomAsg");
    auto visitaLosDatos = [&] {
        const QModelIndex i = datos->Modelo()->index(1, datos->Modelo()->ColumnaDeCampo("NOMBRE"));
        QTest::mouseClick(datos->viewport(), Qt::LeftButton, {}, datos->visualRect(i).center());
        QApplication::processEvents();
        ASSERT_TRUE(Marco()->isAncestorOf(QApplication::focusWidget()));
    };
    // The stored session: of that line, unplaced, shown so and ready to put.
    auto guardadaEnElPanel = [&] {
        const int g = solucion::SeleccionEdicion().SesionEditada;
        ASSERT_GE(g, 0);
        EXPECT_EQ(Escuela().Sesiones[g].Linea, linea);
        EXPECT_EQ(Escuela().Sesiones[g].Posicion, -1);
        EXPECT_NE(almacenada->text().indexOf(QStringLiteral("Sin colocar")), -1)
            << almacenada->text().toStdString();
        EXPECT_NE(almacenada->text().indexOf(plat::AQString(Escuela().LineasAsig[linea].ASIG)), -1);
        EXPECT_TRUE(poner->isEnabled());
    };

    // "Poner" clicked in the panel. The report it shows (this timetable was
    // placed without the rules) is answered with its own "Poner", and the
    // user comes back to the main window.
    auto Pon = [&] {
        QTimer informe;
        informe.setInterval(5);
        QObject::connect(&informe, &QTimer::timeout, [&informe] {
            auto* f = qobject_cast<TFormInforme*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible()) return;
            informe.stop();
            f->findChild<QPushButton*>(QStringLiteral("BPoner"))->click();
        });
        informe.start();
        QTest::mouseClick(poner, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    };
    const struct
    {
        const char* como;
        std::function<void()> quita;
    } quitar[] = {
        {"Quitar del panel",
         [&] {
             QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("BQuitar")), Qt::LeftButton);
         }},
        {"Cortar (Quitar) por su tecla", [&] { QTest::keyClick(r, Qt::Key_X, Qt::ControlModifier); }},
        {"boton de la barra",
         [&] {
             QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("SpeedButtonQuitar")),
                               Qt::LeftButton);
         }},
    };
    for (const auto& q : quitar) {
        SCOPED_TRACE(q.como);
        clicEnLaCelda();
        q.quita();
        QApplication::processEvents();
        ASSERT_LT(Escuela().Profes[prof].Ocupacion[celda], 0) << "taken out";
        ASSERT_NO_FATAL_FAILURE(guardadaEnElPanel());
        const int guardada = solucion::SeleccionEdicion().SesionEditada;
        ASSERT_NO_FATAL_FAILURE(visitaLosDatos());
        // The frame left for the menu bar first: nothing was put out of step.
        w->Controles().MenuDatos->setFocus(Qt::MenuBarFocusReason);
        QApplication::processEvents();
        ASSERT_FALSE(Marco()->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(Escuela().SistemaReorganizado, 1) << "nothing changed: nothing to rebuild";
        clicEnLaCelda();
        EXPECT_EQ(Escuela().DatosModificados, 0) << "nothing changed: nothing to save";
        EXPECT_EQ(solucion::SeleccionEdicion().SesionEditada, guardada);
        ASSERT_NO_FATAL_FAILURE(guardadaEnElPanel());
        ASSERT_NO_FATAL_FAILURE(Pon());
        EXPECT_EQ(Colocadas(), horario) << "put back where it stood";
    }

    // Taken out again; in the data grid a session more is typed into the
    // line first built, which moves every later session to another index.
    clicEnLaCelda();
    QTest::keyClick(r, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    const int guardada = solucion::SeleccionEdicion().SesionEditada;
    ASSERT_GE(guardada, 0);
    // Every line as it should read in the file: only the one typed into changes.
    std::vector<std::string> lineas = Lineas();
    const TLineaAsig& l = Escuela().LineasAsig[tecleada];
    const std::string horas = std::to_string(std::stoi(l.NHORAS) + 1), sesiones = Texto(l.SESI) + "1";
    const std::string comun = Texto(l.ASIG) + " " + l.GRUP + " " + l.PROF + " " + l.AULA + " ";
    std::replace(lineas.begin(), lineas.end(),
                 comun + l.NHORAS + " " + l.SESI + " " + std::to_string(l.NALUM),
                 comun + horas + " " + sesiones + " " + std::to_string(l.NALUM));
    Pagina(PaginaMarco::Asig);
    plat::RejillaTabla* g = Rejilla("DBGridAsig");
    // Its row: its subject and group (one line each in this school).
    int fila = -1;
    const plat::ModeloTabla& m = *g->Modelo();
    for (int f = 0; f < m.rowCount() && fila < 0; ++f)
        if (plat::DeQString(m.data(m.index(f, m.ColumnaDeCampo("ASIG"))).toString()) == Texto(l.ASIG) &&
            plat::DeQString(m.data(m.index(f, m.ColumnaDeCampo("GRUP"))).toString()) == Texto(l.GRUP))
            fila = f;
    Celda(g, fila, "NHORAS", QString::fromStdString(horas));
    Celda(g, fila, "SESI", QString::fromStdString(sesiones));
    clicEnLaCelda();
    EXPECT_EQ(Escuela().SistemaReorganizado, 1);
    EXPECT_EQ(tvtest::SesionesDeLinea(tecleada).size(), sesiones.size()) << "the sessions were rebuilt";
    const TSesion& vieja = Escuela().Sesiones[guardada];
    EXPECT_FALSE(vieja.Linea == linea && vieja.Posicion == -1) << "the old index names another session now";
    ASSERT_NO_FATAL_FAILURE(guardadaEnElPanel());
    ASSERT_NO_FATAL_FAILURE(Pon());
    EXPECT_EQ(Colocadas(), horario);

    GuardaYReabre();
    EXPECT_EQ(Colocadas(), horario) << "the file holds the timetable put back";
    EXPECT_EQ(Lineas(), lineas);
}

// A line broken while the filter bar shows a few: the check lifts the filter,
// and the error list names the line as the whole table numbers it; a double
// click on the error goes to that line.
TEST_F(TecleoDatos, ElErrorDeUnaLineaFiltradaNombraYLlevaASuLinea)
{
    Pagina(PaginaMarco::Asig);
    auto* prof = Marco()->findChild<QComboBox*>(QStringLiteral("CBProfFiltro"));
    ASSERT_NE(prof, nullptr);
    prof->setFocus();
    Teclas(QStringLiteral("P3"));
    Tecla(Qt::Key_Return);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    ASSERT_EQ(r->Modelo()->rowCount(), 1) << "the bar shows P3's one line";
    // EF of 1A: two hours; nine sessions cannot fit them.
    Celda(r, Fila(r, "AULA", "GIM"), "SESI", QStringLiteral("9"));
    Pagina(PaginaMarco::NomAsg);
    ASSERT_EQ(ErroresEnAsig, 1);

    plat::Tabla& e = DataMod->TablaErrores;
    int fila = -1, linea = -1, n = 0, cabeceras = 0;
    for (e.Primero(); !e.Eof(); e.Siguiente(), ++n) {
        if (e("TABLA").ComoTexto() == "ASIG" && e("LINEA").ComoEntero() < 0) ++cabeceras;
        if (e("TABLA").ComoTexto() == "ASIG" &&
            e("TEXTO").ComoTexto().find("Total de sesiones") != std::string::npos) {
            EXPECT_EQ(fila, -1) << "the finding is listed once";
            fila = n;
            linea = e("LINEA").ComoEntero();
        }
    }
    ASSERT_GE(fila, 0) << "the check's finding is listed";
    EXPECT_EQ(cabeceras, 1) << "under one heading";
    auto* errores = Marco()->findChild<plat::RejillaTabla*>(QStringLiteral("gridErrores"));
    ASSERT_NE(errores, nullptr);
    const QRect celda = errores->visualRect(errores->Modelo()->index(fila, 0));
    QTest::mouseClick(errores->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(errores->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    ASSERT_EQ(Marco()->PaginaActiva(), PaginaMarco::Asig);
    ASSERT_GT(r->Modelo()->rowCount(), 1) << "the whole table shows";
    plat::Tabla& t = DataMod->TablaAsig;
    EXPECT_EQ(t("AULA").ComoTexto(), "GIM") << "the jump lands on the broken line";
    // The list counts rows from 0; the grid numbers them from 1.
    EXPECT_EQ(t("N").ComoEntero(), linea + 1) << "the list names the line as the whole table has it";
    EXPECT_GT(linea, 0) << "not the first line of the whole table";
}

// A data set whose subject lines had errors, then another one opened: its
// subject-line page shows the filter bar.
TEST_F(TecleoDatos, AbrirOtrosDatosOlvidaLosErroresDeLineasDeLosAnteriores)
{
    Pagina(PaginaMarco::Asig);
    plat::RejillaTabla* r = Rejilla("DBGridAsig");
    // EF of 1A: two hours; nine sessions cannot fit them.
    Celda(r, Fila(r, "AULA", "GIM"), "SESI", QStringLiteral("9"));
    Pagina(PaginaMarco::NomAsg);
    ASSERT_EQ(ErroresEnAsig, 1);
    caja->Encola(plat::Respuesta::No);
    Abre();
    EXPECT_EQ(ErroresEnAsig, 0);
    Pagina(PaginaMarco::Asig);
    QWidget* barra = Marco()->findChild<QWidget*>(QStringLiteral("Draw3D8"));
    ASSERT_NE(barra, nullptr);
    EXPECT_TRUE(barra->isVisible()) << "no finding of this data set hides the filter bar";
}

// What the side panel and the solution window show follows the edits.
TEST_F(TecleoConSolucion, LosPanelesSiguenLoTecleado)
{
    // A group's total hours follow its lines as they are typed.
    auto* recuento = EnPanelPref<QLabel>(PaginaMarco::Grupos, DataMod->TablaGrup, "2A", "stRecuento");
    ASSERT_NE(recuento, nullptr);
    EXPECT_TRUE(recuento->text().startsWith(QStringLiteral("Tot:5.0"))) << recuento->text().toStdString();
    plat::RejillaTabla* r = Rejilla("DBGridAsigGrup");
    Celda(r, Fila(r, "ASIG", "MAT"), "NHORAS", QStringLiteral("4"));
    EXPECT_TRUE(recuento->text().startsWith(QStringLiteral("Tot:6.0"))) << recuento->text().toStdString();
    // And a line suppressed leaves them (REL, one hour).
    r->setFocus();
    r->setCurrentIndex(r->Modelo()->index(Fila(r, "ASIG", "REL"), r->Modelo()->ColumnaDeCampo("ASIG")));
    QApplication::processEvents();
    ASSERT_EQ(LineaActual(r).substr(0, 7), "REL 2A ");
    Marco()->SuprimeLinea();
    EXPECT_TRUE(recuento->text().startsWith(QStringLiteral("Tot:5.0"))) << recuento->text().toStdString();

    // A teacher renamed: the solution window's teacher page says so at once.
    TMarcoSoluc* s = Solucion();
    ASSERT_NE(s, nullptr);
    s->MuestraVista(1);
    QApplication::processEvents();
    auto* nombre = s->findChild<QLabel*>(QStringLiteral("labNombreProf"));
    ASSERT_NE(nombre, nullptr);
    Pagina(PaginaMarco::Profes);
    ASSERT_TRUE(s->PosicionaEn(TTipoEntidades::Profes, "P1"));
    VeA(DataMod->TablaProf, "P1");
    Edit("wwDBEditNombreProf", QStringLiteral("Ana Garcia"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Ana Garcia"));
}

} // namespace
