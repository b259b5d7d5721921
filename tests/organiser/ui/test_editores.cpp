// The organiser's editors as a user drives them, on a fixture data folder:
// the courses, the students, the subjects of a course, the four plain
// editors, the line menu in their grids and the student listings (to PDF
// through the report runner, and in the preview). Each leaves a capture.
#include "common/CarpetaGrupos.h"
#include "common/ControlDeVentana.h"
#include "common/ModalPrueba.h"
#include "common/PdfPrueba.h"
#include "common/ProgramaGrupos.h"
#include "organiser/Avisos.h"
#include "organiser/Carpetas.h"
#include "organiser/Editores.h"
#include "organiser/ui/AlumForm.h"
#include "organiser/ui/AsigCurForm.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DialogosRejilla.h"
#include "organiser/ui/Editores.h"
#include "organiser/ui/Listados.h"
#include "organiser/ui/VentanasPaso.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/informe/VistaPrevia.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using organizador::VentanaPaso;
using tvtest::AnadeFilas;
using tvtest::Captura;
using tvtest::Control;
using tvtest::Fila;
using tvtest::LeeFilas;

namespace {

// Builds a course row whose TNC repeats the key the program makes from TURNO, NIVEL and CURSO:
// Curso("2A", "2", 2) gives "DESO2". The turn and level are fixed, so two rows with the same curso
// would share a key. No N is given, which lets the tests check the numbering.
Fila Curso(const char* abrev, const char* curso, int ngrup)
{
    return {{"ABREV", abrev},
            {"TURNO", "D"},
            {"NIVEL", "ESO"},
            {"CURSO", curso},
            {"TNC", std::string("DESO") + curso},
            {"NGRUP", std::to_string(ngrup)}};
}

// Builds a student row. The subjects fill ASIG1, ASIG2 and so on in the order given, so {"LEN",
// "MAT", "FRA"} puts FRA in ASIG3; fields past the last subject are not set. EXPED is derived from
// the name, so it differs between students as long as their names do.
Fila Alumno(const std::string& nombre, const char* tnc, const char* grupo, std::vector<const char*> asigs)
{
    Fila f = {{"NOMBRE", nombre}, {"TNC", tnc}, {"GRUPO", grupo}, {"EXPED", "E" + nombre}};
    for (size_t i = 0; i < asigs.size(); ++i)
        f.push_back({"ASIG" + std::to_string(i + 1), asigs[i]});
    return f;
}

// Opens the wizard on a small data folder and leaves it at the courses editor, where each test
// starts. The expected lists in the tests depend on the rows written in SetUp, so a change to one
// of those rows has to be followed through all the tests.
class Editores : public tvtest::ConGrupos
{
  protected:
    // The order matters: the program folder is set first, the tables are filled next, and the
    // factory for the data step is replaced before the wizard moves past that step.
    void SetUp() override
    {
        // A fatal failure inside the base's SetUp returns only from that function; the macro makes
        // this one stop too.
        ASSERT_NO_FATAL_FAILURE(ConGrupos::SetUp());
        dirAnterior_ = plat::DirPrograma();
        plat::FijaDirPrograma(programa.Ruta());
        // This runner only notes the report it is handed and renders nothing. The listings test
        // installs its own over it.
        inf::InstalaEjecutorInforme([this](inf::Informe& i) { informes.push_back(&i); });
        datos = programa / "Curso 2025";
        tvtest::CreaCarpetaActual(datos);
        // 2A is written before 1A on purpose: the editor has to show 1A first, so file order
        // cannot pass for sorted order.
        AnadeFilas(datos, "cursos", {Curso("2A", "2", 2), Curso("1A", "1", 3)});
        // Three students of DESO1, out of name order, and one of DESO2 who must stay out of that
        // course's windows. He is row 3 of the file, counting from 0, and is also in group A,
        // which the filter test relies on.
        AnadeFilas(datos, "alum",
                   {Alumno("Zamora Gil, Ana", "DESO1", "A", {"LEN", "MAT", "FRA"}),
                    Alumno("Abad Ruiz, Luis", "DESO1", "B", {"LEN", "MAT", "ALE"}),
                    Alumno("Moreno Paz, Eva", "DESO1", "A", {"LEN", "MAT", "FRA", "DIB"}),
                    Alumno("Otro Curso, Pepe", "DESO2", "A", {"LEN"})});
        // MAT and DIB are studied in DESO1 but have no row here, and LAT has a row but no student.
        // The subjects test expects the editor to cope with both cases.
        AnadeFilas(datos, "asigcur",
                   {{{"TNC", "DESO1"}, {"ASIG", "LEN"}, {"HORAS", "4"}, {"N", "1"}},
                    {{"TNC", "DESO1"}, {"ASIG", "LAT"}, {"HORAS", "2"}, {"N", "2"}},
                    {{"TNC", "DESO1"}, {"ASIG", "FRA"}, {"BLOPT", "1"}, {"N", "3"}},
                    {{"TNC", "DESO1"}, {"ASIG", "ALE"}, {"BLOPT", "1"}, {"N", "4"}}});
        // The stored numbers 7, 2 and 1 disagree with the order of the abbreviations, so the 1, 2,
        // 3 expected later can only come from renumbering.
        AnadeFilas(datos, "prof",
                   {{{"N", "7"}, {"ABREV", "B"}, {"NOMBRE", "Beatriz"}},
                    {{"N", "2"}, {"ABREV", "A"}, {"NOMBRE", "Alberto"}},
                    {{"N", "1"}, {"ABREV", "C"}, {"NOMBRE", "Carmen"}, {"DEPART", "Lengua"}}});
        AnadeFilas(datos, "aulas",
                   {{{"N", "3"}, {"ABREV", "A2"}, {"NOMBRE", "Laboratorio"}, {"EDIFICIO", "B"}}});
        // The table text is single-byte, so the accented letter is written as its Latin-1 code.
        // The escape ends at the "t", which is not a hexadecimal digit.
        AnadeFilas(datos, "NomAsg", {{{"ABREV", "MAT"}, {"ABREV8", "MATEM"}, {"NOMBRE", "Matem\xE1ticas"}}});
        // Group A is placed twice under the same TNCG; the groups editor must still show it once.
        AnadeFilas(datos, "tipgrup",
                   {{{"TNC", "DESO1"}, {"GRUPO", "B"}, {"TNCG", "DESO1B"}},
                    {{"TNC", "DESO1"}, {"GRUPO", "A"}, {"TNCG", "DESO1A"}},
                    {{"TNC", "DESO1"}, {"GRUPO", "A"}, {"TNCG", "DESO1A"}}});

        // Stands in for the data folder dialog: it selects the fixture folder itself and then
        // accepts. The zero timer delays the accept until an event loop is running, so the dialog
        // can be opened modally first. With d as its context, the timer does nothing if the dialog
        // has already been destroyed.
        FabricaDe(VentanaPaso::Datos) = [this](TControlaForm* c) -> QWidget* {
            auto* d = new QDialog(c);
            organizador::SeleccionaCarpeta(c->Estado(), c->Database(), datos);
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        };
        w = &AbreAsistente();
        w->BSiguienteClick(); // the data folder, then the courses
    }
    // The base goes first, and only then is the earlier program folder put back. That folder and
    // the registered indices are reached through free functions, not through the fixture, so they
    // would otherwise carry over into the next test.
    void TearDown() override
    {
        ConGrupos::TearDown();
        plat::FijaDirPrograma(dirAnterior_);
        plat::OlvidaIndicesRegistrados();
    }

    // Looks the action up by object name in the whole wizard; the result is null if no action has
    // that name.
    QAction* Menu(const char* nombre) { return w->findChild<QAction*>(QString::fromLatin1(nombre)); }
    // Gives null when the current step's window is of another class, which is how the tests notice
    // that the wrong editor opened.
    template <class T> T* Ventana() { return qobject_cast<T*>(w->VentanaPaso()); }
    // Searches inside the current step's window only. That matters because the subject names and
    // the rooms both call their grid DBGridNomAsg.
    plat::RejillaTabla* Rejilla(const char* nombre)
    {
        return w->VentanaPaso()->findChild<plat::RejillaTabla*>(QString::fromLatin1(nombre));
    }
    // The texts of a grid column, top to bottom.
    static QStringList Columna(plat::RejillaTabla* r, const char* campo)
    {
        QStringList v;
        const int c = r->Modelo()->ColumnaDeCampo(campo);
        for (int f = 0; f < r->Modelo()->rowCount(); ++f)
            v << r->Modelo()->index(f, c).data().toString();
        return v;
    }
    // Writes through the model as a cell edit does, so the editor's rules run. False means the
    // value was refused.
    static bool Escribe(plat::RejillaTabla* r, int fila, const char* campo, const char* valor)
    {
        return r->Modelo()->setData(r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo(campo)),
                                    QString::fromLatin1(valor));
    }
    // The colour of a column's title tells the order: red on the field the grid is sorted by,
    // black on the others.
    static QColor ColorTitulo(plat::RejillaTabla* r, const char* campo)
    {
        return r->Modelo()
            ->headerData(r->Modelo()->ColumnaDeCampo(campo), Qt::Horizontal, Qt::ForegroundRole)
            .value<QColor>();
    }

    // The data folder lies inside this one. It is declared first and so destroyed last of these
    // members.
    tvtest::CarpetaTemporal programa;
    fs::path datos;
    // Takes the message boxes in place of a user and keeps their texts and titles, so a test can
    // count them and read why something was refused.
    plat::Contestador cajas;
    // Not owned here: the base's dueno holds the wizard, and a test that resets dueno must set
    // this to null as well.
    TControlaForm* w = nullptr;
    std::vector<inf::Informe*> informes;

  private:
    fs::path dirAnterior_;
};

} // namespace

TEST_F(Editores, CursosEligeElCursoDeTrabajo)
{
    auto* f = Ventana<TCursosForm>();
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(f, w->VentanaPaso());
    plat::RejillaTabla* g = &Control<plat::RejillaTabla>(*f, "DBGridCursos");
    EXPECT_EQ(QStringLiteral("DBGridCursos"), g->objectName());
    EXPECT_EQ(37, g->Modelo()->columnCount());
    EXPECT_EQ(QStringLiteral("Num. de\ngrupos"), g->Modelo()->headerData(5, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("G30"), g->Modelo()->headerData(36, Qt::Horizontal).toString());
    EXPECT_EQ((QStringList{"1A", "2A"}), Columna(g, "ABREV"));
    EXPECT_EQ((QStringList{"1", "2"}), Columna(g, "N"));
    const QString nota = Control<QTextEdit>(*f, "RichEdit1").toPlainText();
    EXPECT_TRUE(nota.startsWith(QStringLiteral("Seleccione el curso")));
    EXPECT_TRUE(nota.endsWith(QStringLiteral("\"Ir a ...\".")));
    // The grid holds the very same action as the menu, so its shortcut works from the grid.
    EXPECT_TRUE(g->actions().contains(Menu("Suprime")));

    // The caption follows the row under the cursor.
    g->Modelo()->MueveAFila(1);
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("] DESO2")));

    // A new key carries the course's students along; refusals say why.
    g->Modelo()->MueveAFila(0);
    // The key is rebuilt from its parts, D + BACH + 1, and the students of DESO1 are rewritten
    // with it in the file at once, before the window closes.
    EXPECT_TRUE(Escribe(g, 0, "NIVEL", "BACH"));
    EXPECT_EQ(QStringLiteral("DBACH1"), QString::fromStdString(g->Modelo()->TablaBase()("TNC").ComoTexto()));
    EXPECT_EQ("DBACH1", LeeFilas(datos, "alum", {"TNC"})[0].at("TNC"));
    EXPECT_FALSE(Escribe(g, 0, "NGRUP", "40"));
    // The two writes go in order. Back to ESO is accepted and restores DESO1; CURSO 2 would then
    // make DESO2, which the other row already has, and is refused. If the first write failed the
    // second would not run, and the count of two boxes below would show it.
    EXPECT_FALSE(Escribe(g, 0, "NIVEL", "ESO") && Escribe(g, 0, "CURSO", "2"));
    ASSERT_EQ(2u, cajas.Cajas().size());
    EXPECT_EQ(organizador::kMensajeNumGrupos, cajas.Cajas()[0].texto);
    EXPECT_EQ(std::string(organizador::kMensajeTncRepetido) + "DESO2", cajas.Cajas()[1].texto);
    // The refused 40 has left no trace: the first course still has 3 groups.
    EXPECT_EQ((QStringList{"3", "2"}), Columna(g, "NGRUP"));
    Captura(f, "grupos-cursos.png");

    // Leaving the step chooses the course under the cursor.
    Menu("MINomAsg")->trigger();
    EXPECT_EQ("DESO1", w->Estado().TncActual);
    EXPECT_EQ("1", w->Estado().CursoActual);
    // The students went to DBACH1 and back with their course.
    int delCurso = 0;
    // Each comparison adds 1 or 0. The DESO2 student is not counted, so 3 means that nobody was
    // lost on the way to DBACH1 and back.
    for (auto& f : LeeFilas(datos, "alum", {"TNC"}))
        delCurso += f["TNC"] == "DESO1";
    EXPECT_EQ(3, delCurso);
}

TEST_F(Editores, AlumnosDelCursoYSusBotones)
{
    w->BSiguienteClick(); // the course under the cursor (1A) to the students
    auto* f = Ventana<TAlumForm>();
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(QStringLiteral("Alumnos de [") + QString::fromStdString(w->Estado().CarpetaActual) +
                  QStringLiteral("] DESO1"),
              f->windowTitle());
    plat::RejillaTabla* g = &Control<plat::RejillaTabla>(*f, "DBGridAlum");
    EXPECT_EQ(47, g->Modelo()->columnCount());
    // The fixture gives the students no number; they come out numbered in name order, with Abad as
    // 1, Moreno as 2 and Zamora as 3.
    EXPECT_EQ((QStringList{"1", "2", "3"}), Columna(g, "N"));
    EXPECT_EQ(QStringLiteral("Abad Ruiz, Luis"), Columna(g, "NOMBRE")[0]);
    EXPECT_EQ(QColor(Qt::red), ColorTitulo(g, "N"));
    EXPECT_EQ(QColor(Qt::black), ColorTitulo(g, "NOMBRE"));

    // A title with an index orders by it; one without changes nothing.
    emit g->horizontalHeader()->sectionClicked(g->Modelo()->ColumnaDeCampo("NOMBRE"));
    EXPECT_EQ(QColor(Qt::red), ColorTitulo(g, "NOMBRE"));
    emit g->horizontalHeader()->sectionClicked(g->Modelo()->ColumnaDeCampo("ASIG1"));
    EXPECT_EQ("NOMBRE", g->Modelo()->TablaBase().PrimerCampoOrden());
    EXPECT_EQ(QColor(Qt::black), ColorTitulo(g, "ASIG1"));
    // Back to the order by number, which the column lists below are written in.
    emit g->horizontalHeader()->sectionClicked(g->Modelo()->ColumnaDeCampo("N"));

    Control<QLineEdit>(*f, "EdAsig").setText(QStringLiteral("FRA"));
    Control<QPushButton>(*f, "BAnular").click();
    // Abad takes ALE instead of FRA and is left alone; Moreno and Zamora are marked. An untouched
    // mark is empty, not "F".
    EXPECT_EQ((QStringList{"", "T", "T"}), Columna(g, "ANULAR"));
    Control<QPushButton>(*f, "BInvertirAnular").click();
    // Inverting treats the empty mark as not set, so it becomes "T", while the two that were "T"
    // become "F".
    EXPECT_EQ((QStringList{"T", "F", "F"}), Columna(g, "ANULAR"));
    Control<QPushButton>(*f, "BLimpiarAnular").click();
    Control<QPushButton>(*f, "BLimpiarGyD").click();
    // Clears the group of the course's three students only; the next line reads the DESO2 student
    // from the file to prove it.
    EXPECT_EQ((QStringList{"", "", ""}), Columna(g, "GRUPO"));
    EXPECT_EQ("A", LeeFilas(datos, "alum", {"GRUPO"})[3].at("GRUPO")); // another course's student
    Control<QPushButton>(*f, "BAnular").setFocus();
    Captura(f, "grupos-alumnos.png");

    // Enter goes to the next cell, the next row's first one after the last.
    g->setCurrentIndex(g->Modelo()->index(0, 3));
    g->SiguienteCelda();
    EXPECT_EQ(4, g->currentIndex().column());
    // With 47 columns the last index is 46. From there the cursor drops to row 1 and lands on
    // column 1, skipping column 0.
    g->setCurrentIndex(g->Modelo()->index(0, 46));
    g->SiguienteCelda();
    EXPECT_EQ(1, g->currentIndex().row());
    EXPECT_EQ(1, g->currentIndex().column());
}

TEST_F(Editores, AsignaturasDelCursoEnTresRejillas)
{
    // Leaving the courses editor sets the working course from its cursor, which here is on 1A and
    // gives the same DESO1.
    w->Estado().TncActual = "DESO1";
    Menu("MIAsiCur")->trigger();
    auto* f = Ventana<TAsigCurForm>();
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("] DESO1")));
    auto* opt = &Control<plat::RejillaTabla>(*f, "DBGridAsigCurOpt");
    auto* com = &Control<plat::RejillaTabla>(*f, "DBGridAsigCurCom");
    auto* noUs = &Control<plat::RejillaTabla>(*f, "DBGridAsigCurNoUs");
    EXPECT_EQ((QStringList{"FRA", "ALE", "DIB"}).size(), Columna(opt, "ASIG").size());
    EXPECT_EQ((QStringList{"1", "2", "3"}), Columna(opt, "N"));
    // The split follows the three students. LEN and MAT are taken by all of them and are common;
    // ALE, DIB and FRA by some and are optional; LAT by none and is unused. The optional ones are
    // renumbered by abbreviation, although the file had FRA as 3 and ALE as 4.
    EXPECT_EQ((QStringList{"ALE", "DIB", "FRA"}), Columna(opt, "ASIG"));
    EXPECT_EQ((QStringList{"LEN", "MAT"}), Columna(com, "ASIG"));
    EXPECT_EQ((QStringList{"LAT"}), Columna(noUs, "ASIG"));
    EXPECT_EQ(2, com->Modelo()->columnCount());
    // Three groups: the limits of groups 4 to 30 are hidden.
    plat::ModeloTabla* m = opt->Modelo();
    // The full grid has 39 columns; hiding one limit for each of groups 4 to 30 removes 27 and
    // leaves 12.
    EXPECT_EQ(12, m->columnCount());
    EXPECT_GE(m->ColumnaDeCampo("NMAXAL3"), 0);
    EXPECT_EQ(-1, m->ColumnaDeCampo("NMAXAL4"));
    // This count is global and outlives the window. It was taken here from the NGRUP of course 1A.
    EXPECT_EQ(3, NumGruposCurso);
    EXPECT_EQ(3, m->LineasTitulos());

    // Ticking CUENTA of a block's subject ticks it on the whole block.
    for (int r = 0; r < 3; ++r)
        Escribe(opt, r, "CUENTA", "F");
    EXPECT_TRUE(Escribe(opt, 2, "CUENTA", "T")); // FRA, block 1
    EXPECT_EQ((QStringList{"T", "F", "T"}), Columna(opt, "CUENTA"));
    // The copy works from any row of the block: written on ALE in row 0, it reaches FRA in row 2.
    // DIB belongs to no block and stays empty.
    EXPECT_TRUE(Escribe(opt, 0, "NASALUM", "1"));
    EXPECT_EQ((QStringList{"1", "", "1"}), Columna(opt, "NASALUM"));
    Captura(f, "grupos-asignaturas-curso.png");

    // Closing: common and unused subjects get the course's group count.
    Menu("MINomAsg")->trigger();
    for (auto& r : LeeFilas(datos, "asigcur", {"ASIG", "NDIV", "NPROF", "MAXALUM"}))
        if (r["ASIG"] == "LEN" || r["ASIG"] == "MAT" || r["ASIG"] == "LAT") {
            EXPECT_EQ("3", r["NDIV"]) << r["ASIG"];
            EXPECT_EQ("3", r["NPROF"]);
            EXPECT_EQ("0", r["MAXALUM"]);
        } else {
            // Optional subjects are not filled in on closing; their NDIV stays as the user left
            // it, here empty.
            EXPECT_EQ("", r["NDIV"]) << r["ASIG"];
        }
}

TEST_F(Editores, SinFilaDelCursoNadaSeOcultaNiSeEscribeAlCerrar)
{
    // The stale 7 must not be used for a course that has no row of its own. If it were, columns
    // would be hidden and NDIV would be written as 7.
    NumGruposCurso = 7;          // a previous course's count
    // Were the courses editor still open, its closing would overwrite the working course set on
    // the next line.
    Menu("MINomAsg")->trigger(); // the course editor is left first
    w->Estado().TncActual = "DESO9";
    AnadeFilas(datos, "asigcur", {{{"TNC", "DESO9"}, {"ASIG", "LEN"}}});
    Menu("MIAsiCur")->trigger();
    auto* f = Ventana<TAsigCurForm>();
    ASSERT_NE(nullptr, f);
    auto* opt = &Control<plat::RejillaTabla>(*f, "DBGridAsigCurOpt");
    // All 39 columns are there: without a group count there is no telling which limits to hide.
    EXPECT_EQ(39, opt->Modelo()->columnCount());
    EXPECT_EQ((QStringList{"LEN"}), Columna(opt, "ASIG"));
    // Edits the row so that the window closes with a change made in it; even then NDIV must not be
    // filled in.
    Escribe(opt, 0, "TIPO", "2");
    Menu("MINomAsg")->trigger();
    for (auto& r : LeeFilas(datos, "asigcur", {"TNC", "NDIV"}))
        if (r["TNC"] == "DESO9") {
            EXPECT_EQ("", r["NDIV"]);
        }
}

TEST_F(Editores, LosCuatroEditoresSencillos)
{
    // What one plain editor must show: the action that opens it, the names of its window and grid,
    // its title, and the abbreviations from top to bottom.
    struct Caso
    {
        const char* menu;
        const char* form;
        const char* rejilla;
        QString titulo;
        QStringList abrevs;
        const char* captura;
    };
    // Three placed types with two different TNCG give two groups. Their abbreviations join the
    // course's and the group's: 1A and A make 1AA.
    const Caso casos[] = {
        {"MINomAsg",
         "NomAsgForm",
         "DBGridNomAsg",
         QStringLiteral("Nombres de asignaturas"),
         {"MAT"},
         "grupos-nombres-asignaturas.png"},
        {"MIProfes",
         "ProfesForm",
         "DBGridProfes",
         QStringLiteral("Profesores"),
         {"A", "B", "C"},
         "grupos-profesores.png"},
        // The groups come from the placed types: one per TNCG, in TNCG order.
        {"MIGrupos",
         "GrupForm",
         "DBGridGrupos",
         QStringLiteral("Grupos"),
         {"1AA", "1AB"},
         "grupos-grupos.png"},
        {"MIAulas", "AulasForm", "DBGridNomAsg", QStringLiteral("Aulas"), {"A2"}, "grupos-aulas.png"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.menu);
        Menu(c.menu)->trigger();
        QWidget* v = w->VentanaPaso();
        ASSERT_NE(nullptr, v);
        EXPECT_EQ(QString::fromLatin1(c.form), v->objectName());
        EXPECT_EQ(c.titulo, v->windowTitle());
        plat::RejillaTabla* g = Rejilla(c.rejilla);
        ASSERT_NE(nullptr, g);
        EXPECT_EQ(c.abrevs, Columna(g, "ABREV"));
        QStringList numeros;
        // The numbers must run from 1 without gaps whatever the file held: the only room was
        // stored as 3 and has to show 1.
        for (int i = 1; i <= c.abrevs.size(); ++i)
            numeros << QString::number(i);
        EXPECT_EQ(numeros, Columna(g, "N"));
        // The groups are derived from the placed types, so their cells cannot be edited; the other
        // three editors allow it.
        const bool editable = std::string(c.menu) != "MIGrupos";
        EXPECT_EQ(editable, bool(g->Modelo()->flags(g->Modelo()->index(0, 1)) & Qt::ItemIsEditable));
        Captura(v, c.captura);
    }
    // Renumbering and reordering must not mix up the fields of a row: Carmen, the third, keeps her
    // department.
    EXPECT_EQ("Lengua", LeeFilas(datos, "prof", {"ABREV", "DEPART"})[2].at("DEPART"));
}

TEST_F(Editores, ElMenuDeLineasEnLasRejillas)
{
    // Recovering as the first action does nothing.
    Menu("MIProfes")->trigger();
    plat::RejillaTabla* g = Rejilla("DBGridProfes");
    // Emitting the signal makes this grid's table the active one, which the line menu works on,
    // without depending on the window system to give focus.
    emit g->recibeFoco();
    EXPECT_EQ(&static_cast<TEditorSimple*>(w->VentanaPaso())->TablaEditor(), w->TablaActiva());
    // The shortcuts act only while the focus is in a widget that holds the action or in one of its
    // children.
    EXPECT_EQ(Qt::WidgetWithChildrenShortcut, Menu("Suprime")->shortcutContext());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_R), Menu("Recupera")->shortcut());
    Menu("Recupera")->trigger();
    EXPECT_EQ(3, g->Modelo()->rowCount());

    // Delete C (N 3), recover it on A (N 1): a copy numbered 1.
    g->Modelo()->MueveAFila(2);
    Menu("Suprime")->trigger();
    EXPECT_EQ((QStringList{"A", "B"}), Columna(g, "ABREV"));
    EXPECT_TRUE(Menu("Recupera")->isEnabled());
    g->Modelo()->MueveAFila(0);
    Menu("Recupera")->trigger();
    EXPECT_EQ(1, w->Estado().NActual);
    // The recovered row takes the number of the row under the cursor, so two rows have N 1. Their
    // order is not fixed, which is why C is counted below instead of looked up by position.
    EXPECT_EQ((QStringList{"1", "1", "2"}), Columna(g, "N"));
    EXPECT_EQ(1, Columna(g, "ABREV").count(QStringLiteral("C")));
    // Insert at B: a new row with B's number.
    g->Modelo()->MueveAFila(2);
    Menu("Inserta")->trigger();
    EXPECT_EQ(4, g->Modelo()->rowCount());
    EXPECT_EQ(2, w->Estado().NActual);

    // A kept teacher does not go into the rooms.
    Menu("MIAulas")->trigger();
    EXPECT_EQ(nullptr, w->TablaActiva()); // gone with its window
    g = Rejilla("DBGridNomAsg");
    emit g->recibeFoco();
    // The deleted teacher is still kept at this point, but it belongs to another table, so the
    // rooms keep their single row.
    Menu("Recupera")->trigger();
    EXPECT_EQ(1, g->Modelo()->rowCount());
    // On an empty table the deletion disables recovery.
    Menu("Suprime")->trigger();
    EXPECT_TRUE(Menu("Recupera")->isEnabled());
    Menu("Suprime")->trigger();
    EXPECT_FALSE(Menu("Recupera")->isEnabled());
    EXPECT_TRUE(cajas.Cajas().empty());
}

TEST_F(Editores, ListadosPorGruposYEnUnaLista)
{
    // 31 students in three groups of 10, 12 and 9.
    std::vector<Fila> alumnos;
    const std::pair<const char*, int> grupos[] = {{"A", 10}, {"B", 12}, {"C", 9}};
    // Numbering the names from 10 keeps two digits in all of them, so text order and numeric order
    // agree. Even places take ALE and odd ones FRA.
    for (auto [g, n] : grupos)
        for (int i = 0; i < n; ++i)
            alumnos.push_back(Alumno(std::string("Alumno ") + g + std::to_string(10 + i), "DESO3", g,
                                     {"LEN", i % 2 ? "FRA" : "ALE"}));
    AnadeFilas(datos, "alum", alumnos);
    Menu("MINomAsg")->trigger(); // the course editor is left first
    w->Estado().TncActual = "DESO3";
    tvtest::CarpetaTemporal salida;
    std::vector<int> paginas;
    // Takes the place of the runner from SetUp. It lays the report out first, because a listing
    // without pages writes no PDF but must still be recorded, as 0. The file number is the count
    // before adding, so the first listing is listado0.pdf.
    inf::InstalaEjecutorInforme([&](inf::Informe& i) {
        const fs::path pdf = salida / ("listado" + std::to_string(paginas.size()) + ".pdf");
        const inf::Documento d = inf::Maqueta(i);
        paginas.push_back(static_cast<int>(d.paginas.size()));
        if (!d.paginas.empty()) {
            EXPECT_TRUE(inf::InformeAPdf(i, pdf));
        }
    });
    // Runs one listing from the menu. The handler has to be set before the trigger, since the
    // modal dialog blocks there until it closes; the options are applied inside the handler, just
    // before the button is pressed.
    auto lista = [&](std::function<void(TSelecListadosForm*)> opciones) {
        tvtest::AlAparecerModal([&](QWidget* m) {
            auto* d = qobject_cast<TSelecListadosForm*>(m);
            ASSERT_NE(nullptr, d);
            EXPECT_EQ(QStringLiteral("Configurar listado"), d->windowTitle());
            EXPECT_TRUE(Control<QCheckBox>(*d, "CBMostrarAsig").isChecked());
            opciones(d);
            Control<QPushButton>(*d, "BitBtn1").click();
        });
        Menu("MIListados")->trigger();
        EXPECT_EQ(24, w->Estado().Paso);
    };

    lista([](TSelecListadosForm* d) { Captura(d, "grupos-configurar-listado.png"); });
    ASSERT_EQ(1u, paginas.size());
    // Groups are separated unless told otherwise, so each of the three starts a page of its own.
    EXPECT_EQ(3, paginas[0]);
    auto* seleccion = qobject_cast<TSelecListadosForm*>(w->VentanaPaso());
    ASSERT_NE(nullptr, seleccion); // the listing's step stays open with its report
    EXPECT_NE(nullptr, qobject_cast<TListadosbForm*>(seleccion->Listado()));
    const fs::path pdf = salida / "listado0.pdf";
    EXPECT_EQ(3, tvtest::LeeInfoPdf(pdf).paginas);
    // The count runs on across the groups: A holds 1 to 10, B 11 to 22 and C 23 to 31. The title
    // is on the first page only.
    const std::string p1 = tvtest::TextoPaginaPdf(pdf, 1), p2 = tvtest::TextoPaginaPdf(pdf, 2),
                      p3 = tvtest::TextoPaginaPdf(pdf, 3);
    EXPECT_NE(std::string::npos, p1.find("Listado de alumnos de DESO3"));
    EXPECT_NE(std::string::npos, p1.find("Grupo:"));
    EXPECT_NE(std::string::npos, p1.find("LEN, ALE"));
    EXPECT_EQ(std::string::npos, p2.find("Listado de alumnos"));
    EXPECT_NE(std::string::npos, p2.find("11 "));
    EXPECT_NE(std::string::npos, p2.find("22 "));
    EXPECT_NE(std::string::npos, p3.find("23 "));
    EXPECT_NE(std::string::npos, p3.find("31 "));
    EXPECT_EQ(std::string::npos, p3.find("32 "));

    // One list, group B only, without subjects: the count runs over the printed rows.
    lista([](TSelecListadosForm* d) {
        Control<QCheckBox>(*d, "CBSepararGrupos").setChecked(false);
        Control<QCheckBox>(*d, "CBMostrarAsig").setChecked(false);
        Control<QLineEdit>(*d, "EditGrup").setText(QStringLiteral("B"));
    });
    ASSERT_EQ(2u, paginas.size());
    EXPECT_EQ(1, paginas[1]);
    seleccion = qobject_cast<TSelecListadosForm*>(w->VentanaPaso()); // a new dialog each time
    ASSERT_NE(nullptr, seleccion);
    EXPECT_NE(nullptr, qobject_cast<TListadosForm*>(seleccion->Listado()));
    const std::string t = tvtest::TextoPdf(salida / "listado1.pdf");
    EXPECT_NE(std::string::npos, t.find("Listado de alumnos de DESO3 del grupo B"));
    // Group B has 12 students, so the count starts again from 1 and ends at 12 instead of running
    // from 11 to 22.
    EXPECT_NE(std::string::npos, t.find("12 "));
    EXPECT_EQ(std::string::npos, t.find("13 "));
    EXPECT_EQ(std::string::npos, t.find("LEN"));
    EXPECT_EQ(std::string::npos, t.find("Alumno A10"));

    // A course without students prints nothing, not even the title.
    w->Estado().TncActual = "DESO8";
    lista([](TSelecListadosForm*) {});
    ASSERT_EQ(3u, paginas.size());
    EXPECT_EQ(0, paginas[2]);

    // A closed dialog lists nothing.
    tvtest::AlAparecerModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
    Menu("MIListados")->trigger();
    // Still three entries: the rejected dialog never reached the runner.
    EXPECT_EQ(3u, paginas.size());
}

TEST_F(Editores, LaVistaPreviaDelListado)
{
    // Built directly, without the wizard's dialog. The preview works on this form's report, so the
    // form is declared first and outlives it.
    TListadosbForm l(nullptr, organizador::OpcionesListado{}, "DESO1", organizador::kBaseDatos);
    inf::TFormVistaPrevia v(l.QR);
    v.resize(900, 700);
    v.show();
    EXPECT_EQ(2u, v.Doc().paginas.size()); // groups A and B
    Captura(&v, "grupos-listado-vista-previa.png");
}

// The grid's search, locate and filter dialogs from the line menu, on the
// grid that last had the focus: the search moves row by row in the current
// column, the locate goes to the first match of a chosen column, the filter
// keeps the rows that match within the window's own (the working course).
TEST_F(Editores, BuscarLocalizarYFiltrarEnLasRejillas)
{
    // Gives a grid real focus. Its window is activated first, and the pending events must be
    // processed before the wizard knows the grid as the active one. The assertion returns only
    // from the lambda, so callers check HasFatalFailure themselves.
    auto enfoca = [&](plat::RejillaTabla* g) {
        w->VentanaPaso()->activateWindow();
        g->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(g, w->RejillaActiva());
    };
    auto actual = [](plat::RejillaTabla* g, const char* campo) {
        return g->Modelo()
            ->index(g->currentIndex().row(), g->Modelo()->ColumnaDeCampo(campo))
            .data()
            .toString();
    };
    const QList<QAction*> lineas = Control<QMenu>(*w, "PopupMenu1").actions();
    for (const char* dialogo : {"Buscar", "Localizar", "Filtrar"})
        EXPECT_TRUE(lineas.contains(Menu(dialogo))) << dialogo;

    // Filter on the students of the working course: the rows of group A of
    // that course, then all of its students again, never another course's.
    w->BSiguienteClick(); // the course under the cursor (1A) to the students
    auto* f = Ventana<TAlumForm>();
    ASSERT_NE(nullptr, f);
    enfoca(&Control<plat::RejillaTabla>(*f, "DBGridAlum"));
    ASSERT_FALSE(HasFatalFailure());
    // Fills in the criterion for the group's column, found by its title, and either applies the
    // filter or removes it. The handler is set before the trigger because the dialog is modal.
    auto filtra = [&](const char* grupo, bool quitar) {
        tvtest::AlAparecerModal([&](QWidget* m) {
            auto* d = qobject_cast<TFiltrarRejilla*>(m);
            ASSERT_NE(nullptr, d);
            auto* criterios = &Control<QTableWidget>(*d, "Criterios");
            for (int i = 0; i < criterios->rowCount(); ++i)
                if (criterios->item(i, 0)->text() == QStringLiteral("Gru"))
                    criterios->item(i, 1)->setText(QString::fromLatin1(grupo));
            Control<QRadioButton>(*d, "RBExacta").setChecked(true);
            Captura(d, "grupos-filtrar.png");
            Control<QPushButton>(*d, quitar ? "BQuitar" : "BOK").click();
        });
        Menu("Filtrar")->trigger();
    };
    // Lower case "a" has to match group "A" even as an exact match. The DESO2 student is in group
    // A too and must not appear.
    filtra("a", false);
    EXPECT_EQ((QStringList{"Moreno Paz, Eva", "Zamora Gil, Ana"}),
              Columna(&Control<plat::RejillaTabla>(*f, "DBGridAlum"), "NOMBRE"));
    filtra("", true);
    // Removing the filter brings back the course's three students, not the four in the file.
    EXPECT_EQ(3, Control<plat::RejillaTabla>(*f, "DBGridAlum").Modelo()->rowCount());

    Menu("MIProfes")->trigger();
    plat::RejillaTabla* g = Rejilla("DBGridProfes");
    ASSERT_NE(nullptr, g);
    enfoca(g);
    ASSERT_FALSE(HasFatalFailure());
    // The search works on the current column and starts from the current row, so it begins at
    // Alberto's name.
    g->setCurrentIndex(g->Modelo()->index(0, g->Modelo()->ColumnaDeCampo("NOMBRE")));

    // Search: the next row whose name holds the text, letter case aside.
    Menu("Buscar")->trigger();
    TBuscarRejilla* b = w->DialogoBuscar();
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(b->isVisible());
    struct Busqueda
    {
        const char* texto;
        bool completa, atras, hallada;
        const char* abrev; // the row it stands on after
    };
    // Each search starts where the last one ended. "RM" goes from A to Carmen; "rm" finds nothing
    // after her and stays on the last row. Backwards, "beatriz" matches a whole name; "beat" does
    // not, and the failed search ends on the first row, A.
    for (const Busqueda& s :
         {Busqueda{"RM", false, false, true, "C"}, Busqueda{"rm", false, false, false, "C"},
          Busqueda{"beatriz", true, true, true, "B"}, Busqueda{"beat", true, true, false, "A"}}) {
        SCOPED_TRACE(s.texto);
        cajas.Limpia();
        Control<QLineEdit>(*b, "EdTexto").setText(QString::fromLatin1(s.texto));
        Control<QCheckBox>(*b, "CBCompleta").setChecked(s.completa);
        Control<QRadioButton>(*b, "RBAtras").setChecked(s.atras);
        EXPECT_EQ(s.hallada, b->BuscaSiguiente());
        EXPECT_EQ(QString::fromLatin1(s.abrev), actual(g, "ABREV"));
        EXPECT_EQ(s.hallada ? 0u : 1u, cajas.Cajas().size());
    }
    // The boxes are cleared on each round, so this one comes from the last, backward search: the
    // text is the same in both directions.
    EXPECT_EQ("Se ha llegado al final de la lista", cajas.Cajas().at(0).texto);
    Captura(b, "grupos-buscar.png");
    b->close();

    // Locate: the first row of the chosen column; one not found says so and
    // the dialog stays until Cancel.
    cajas.Limpia();
    // One dialog serves both attempts: "zz" fails with a box and leaves it open, then "b" in the
    // abbreviations succeeds and closes it. The exact match ignores letter case, so "b" finds B.
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TLocalizarRejilla*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("Nombre"),
                  Control<QComboBox>(*d, "CBCampo").currentText()); // the grid's current column
        Control<QLineEdit>(*d, "EdValor").setText(QStringLiteral("zz"));
        Control<QPushButton>(*d, "BOK").click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(1u, cajas.Cajas().size());
        Control<QComboBox>(*d, "CBCampo")
            .setCurrentIndex(Control<QComboBox>(*d, "CBCampo").findText(QStringLiteral("Abrev.")));
        Control<QLineEdit>(*d, "EdValor").setText(QStringLiteral("b"));
        Control<QRadioButton>(*d, "RBExacta").setChecked(true);
        Captura(d, "grupos-localizar.png");
        Control<QPushButton>(*d, "BOK").click();
    });
    Menu("Localizar")->trigger();
    EXPECT_EQ(QStringLiteral("B"), actual(g, "ABREV"));
}

// A row an editor cannot write (a rule refuses it) is said once as the editor
// closes and dropped there, never tried again in silence as the window is
// freed; a window freed without closing (the wizard's end) says it as it
// goes, and so does the wizard for a row of its data folder still pending.
// The data folder keeps the rows it had.
TEST_F(Editores, UnaFilaQueNoSePuedeEscribirSeDiceUnaVezAlIrseLaVentana)
{
    const auto filas = LeeFilas(datos, "prof", {"ABREV", "NOMBRE"});
    // Leaves the first row edited but not written, with a hook that refuses the write. The hook
    // stays in place, so any later attempt would be refused too.
    const auto pendiente = [&](plat::Tabla& t) {
        t.Primero();
        t.Edita();
        t("NOMBRE").FijaTexto("Nadie");
        t.AntesDePublicar = [](plat::Tabla&) { throw plat::ErrorTabla("Tabla prof: no cabe"); };
    };
    // Checks that exactly this many boxes came up, all with the refusal's own text, and clears
    // them so that the next check counts from zero.
    const auto dice = [&](size_t veces) {
        ASSERT_EQ(veces, cajas.Cajas().size());
        for (const plat::CajaMensaje& c : cajas.Cajas()) {
            EXPECT_EQ("Tabla prof: no cabe", c.texto);
            EXPECT_EQ("Atenci\xF3n", c.titulo);
        }
        cajas.Limpia();
    };
    // The closed window must speak on closing and stay silent when freed; the other one is freed
    // straight away and must speak then.
    for (const bool cerrada : {true, false}) {
        SCOPED_TRACE(cerrada ? "closed" : "freed");
        Menu("MIProfes")->trigger();
        ASSERT_NE(nullptr, Rejilla("DBGridProfes"));
        pendiente(Rejilla("DBGridProfes")->Modelo()->TablaBase());
        cajas.Limpia();
        // Becomes null by itself if closing also destroys the window; the delete below then does
        // nothing.
        QPointer<QWidget> v = w->VentanaPaso();
        if (cerrada) {
            v->close();
            ASSERT_NO_FATAL_FAILURE(dice(1));
        }
        delete v.data();
        ASSERT_NO_FATAL_FAILURE(dice(cerrada ? 0 : 1));
        EXPECT_EQ(filas, LeeFilas(datos, "prof", {"ABREV", "NOMBRE"}));
    }

    // This table is opened by the test on the wizard's data folder and belongs to no editor
    // window, so only the end of the wizard can report its pending row.
    plat::Tabla t(organizador::kBaseDatos, "prof");
    t.Abre();
    pendiente(t);
    cajas.Limpia();
    // Destroys the wizard; the plain pointer to it is cleared at once because it no longer points
    // to anything.
    dueno.reset();
    w = nullptr;
    ASSERT_NO_FATAL_FAILURE(dice(1));
    // Lifts the refusal and drops the edit, so the table goes out of scope with nothing pending
    // and the file can be compared with its first state.
    t.AntesDePublicar = nullptr;
    t.Cancela();
    EXPECT_EQ(filas, LeeFilas(datos, "prof", {"ABREV", "NOMBRE"}));
}
