// The templates window on a temporary plantillas/ tree: which template it
// opens, making one, its splitters, ordering by a column title, the half
// sign typed in the course grid, a refused row kept for correction, and the
// levels and courses with their subjects.
#include "common/ControlDeVentana.h"
#include "dataentry/ui/MarcoPlanti.h"

#include "common/ModalPrueba.h"
#include "common/ModuloPrueba.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "common/Teclas.h"
#include "dataentry/Plantillas.h"
#include "model/FormatoCelda.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

using tvtest::Control;

// The page of the levels and courses, as a click on its tab shows it.
void PaginaCursos(TMarcoPlanti& v)
{
    Control<QTabWidget>(v, "PageControl").setCurrentWidget(&Control<QWidget>(v, "TabCursos"));
}

// "Crear plantilla" with `nombre` typed in its box.
void CreaTecleando(TMarcoPlanti& v, const QString& nombre)
{
    tvtest::AlAparecerModal([nombre](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->setTextValue(nombre);
        d->accept();
    });
    v.BCrearPlantillaClick();
}

class MarcoPlantiPrueba : public tvtest::ConModulo
{
  protected:
    std::string nombreAntes = PresentacionActual().NombrePlantilla;
    tvtest::Restaura<int> split1{PresentacionActual().PosSplitPlantilla1};
    tvtest::Restaura<int> split2{PresentacionActual().PosSplitPlantilla2};
    tvtest::Restaura<std::string> campoOrden{CampoOrdenPl};
    tvtest::Restaura<plat::Tabla*> tablaActual{TablaActualPl};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        std::memset(PresentacionActual().NombrePlantilla, 0, sizeof PresentacionActual().NombrePlantilla);
    }
    void TearDown() override
    {
        std::strncpy(PresentacionActual().NombrePlantilla, nombreAntes.c_str(),
                     sizeof PresentacionActual().NombrePlantilla - 1);
        ConModulo::TearDown();
    }
    void Stock()
    {
        std::ifstream f(fs::path(TV_SOURCE_DIR) / "resources" / "plantillas" / "general.txt",
                        std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        std::string error;
        ASSERT_EQ(EscribePlantillaDeTexto(prog, "general", s.str(), &error), 1) << error;
    }
    static QString Celda(plat::RejillaTabla* r, int fila, const char* campo)
    {
        plat::ModeloTabla* m = r->Modelo();
        return m->data(m->index(fila, m->ColumnaDeCampo(campo))).toString();
    }
};

TEST_F(MarcoPlantiPrueba, SinPlantillasHaceGeneralDesdeLaSemilla)
{
    TMarcoPlanti v(M(), prog, nullptr);
    EXPECT_EQ(v.PlantillaAbierta(), "general");
    EXPECT_TRUE(fs::exists(prog / "plantillas" / "NomAsgpl.dbf"));
    EXPECT_TRUE(fs::exists(prog / "plantillas" / "general" / "AsigCurPl.dbf"));
    EXPECT_EQ(Control<QComboBox>(v, "cbPlantillas").currentText(), QStringLiteral("general"));
}

TEST_F(MarcoPlantiPrueba, AbreLaPlantillaRecordadaYSusDivisores)
{
    Stock();
    ASSERT_EQ(CreaPlantilla(prog, "Adultos"), 1);
    std::strcpy(PresentacionActual().NombrePlantilla, "ADULTOS");
    PresentacionActual().PosSplitPlantilla1 = 150;
    PresentacionActual().PosSplitPlantilla2 = 199;
    {
        TMarcoPlanti v(M(), prog, nullptr);
        v.show();
        EXPECT_EQ(v.PlantillaAbierta(), "Adultos");
        EXPECT_EQ(Control<QComboBox>(v, "cbPlantillas").count(), 2);
        EXPECT_EQ(Control<QSplitter>(v, "SplitNomAsgPl").sizes().value(0), 450);
        // A partial name opens nothing; a listed one, in any case, opens it.
        Control<QComboBox>(v, "cbPlantillas").setEditText(QStringLiteral("gen"));
        EXPECT_EQ(v.PlantillaAbierta(), "Adultos");
        Control<QComboBox>(v, "cbPlantillas").setEditText(QStringLiteral("GENERAL"));
        EXPECT_EQ(v.PlantillaAbierta(), "general");
        EXPECT_STREQ(PresentacionActual().NombrePlantilla, "general");
        EXPECT_GT(Control<plat::RejillaTabla>(v, "DBGridNomAsgPl").Modelo()->rowCount(), 20);
        tvtest::Captura(&v, "MarcoPlanti_nombres.png");
        PaginaCursos(v);
        EXPECT_EQ(Control<QSplitter>(v, "SplitCursosPl").sizes().value(0), 540);
        EXPECT_EQ(Control<QLineEdit>(v, "EditNivel").text(), QStringLiteral("BACH"));
        EXPECT_GT(Control<plat::RejillaTabla>(v, "DBGridAsigCurPl").Modelo()->rowCount(), 5);
        EXPECT_FALSE(Celda(&Control<plat::RejillaTabla>(v, "DBGridAsigCurPl"), 0, "NOMBRE").isEmpty());
        tvtest::Captura(&v, "MarcoPlanti_cursos.png");
        const QList<int> t = Control<QSplitter>(v, "SplitNomAsgPl").sizes();
        Control<QSplitter>(v, "SplitNomAsgPl").setSizes({200, t.value(0) + t.value(1) - 200});
    }
    EXPECT_EQ(PresentacionActual().PosSplitPlantilla1, 200);
    PresentacionActual().PosSplitPlantilla1 = 200;
    TMarcoPlanti v(M(), prog, nullptr);
    v.show();
    EXPECT_EQ(Control<QSplitter>(v, "SplitNomAsgPl").sizes().value(0), 200);
}

TEST_F(MarcoPlantiPrueba, CrearUnaPlantillaCompruebaElNombre)
{
    Stock();
    TMarcoPlanti v(M(), prog, nullptr);
    plat::Contestador cajas;
    for (const char* malo : {"../fuera", "a/b", "..", "\xE2\x82\xAC\xE2\x80\xA0\xE2\x84\xA2 \xE2\x9C\x93"}) {
        cajas.Limpia();
        CreaTecleando(v, QString::fromUtf8(malo));
        EXPECT_EQ(cajas.Cajas().size(), 1u) << malo;
    }
    EXPECT_FALSE(fs::exists(prog / "fuera"));
    CreaTecleando(v, QStringLiteral("Nocturno"));
    EXPECT_EQ(v.PlantillaAbierta(), "Nocturno");
    EXPECT_EQ(Control<QComboBox>(v, "cbPlantillas").count(), 2);
    EXPECT_EQ(Control<plat::RejillaTabla>(v, "DBGridNomAsgPl").Modelo()->rowCount(), 0);
}

// "Crear plantilla" into a folder that cannot be written: the user reads
// where and why, and the list keeps the templates there were.
TEST_F(MarcoPlantiPrueba, CrearUnaPlantillaQueNoSePuedeEscribirLoDice)
{
    Stock();
    TMarcoPlanti v(M(), prog, nullptr);
    const int antes = Control<QComboBox>(v, "cbPlantillas").count();
    const fs::path plantillas = plat::BuscaEnCarpeta(prog, "plantillas");
    tvtest::SoloLectura ro(plantillas);
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    plat::Contestador cajas;
    CreaTecleando(v, QStringLiteral("Nocturno"));
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Error);
    EXPECT_EQ(cajas.Cajas()[0].texto,
              "No se puede crear la plantilla Nocturno: no se puede crear la carpeta " +
                  (plantillas / "Nocturno").string() + " (" + plat::TextoErrorSistema(ro.Error()) + ").");
    EXPECT_EQ(Control<QComboBox>(v, "cbPlantillas").count(), antes);
    EXPECT_FALSE(fs::exists(plantillas / "Nocturno"));
}

TEST_F(MarcoPlantiPrueba, LosTitulosOrdenanLosNombresYSePonenRojos)
{
    Stock();
    TMarcoPlanti v(M(), prog, nullptr);
    plat::RejillaTabla* nombres = &Control<plat::RejillaTabla>(v, "DBGridNomAsgPl");
    plat::ModeloTabla* m = nombres->Modelo();
    const QString primera = Celda(nombres, 0, "ABREV");
    v.DBGridPlTitleButtonClick(nombres, m->ColumnaDeCampo("N"));
    EXPECT_EQ(CampoOrdenPl, "");
    v.DBGridPlTitleButtonClick(nombres, m->ColumnaDeCampo("POND"));
    EXPECT_EQ(CampoOrdenPl, "TablaNomAsgPlPOND");
    EXPECT_EQ(Celda(nombres, 0, "ABREV"), primera);
    EXPECT_EQ(m->headerData(m->ColumnaDeCampo("POND"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    v.DBGridPlTitleButtonClick(nombres, m->ColumnaDeCampo("ABREV"));
    EXPECT_EQ(Celda(nombres, 0, "ABREV"), QStringLiteral("AE"));
    EXPECT_EQ(Celda(nombres, 0, "N"), QStringLiteral("1"));
    EXPECT_EQ(m->headerData(m->ColumnaDeCampo("POND"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
}

// A cell whose write fails with no table error of its own (a full disk) is
// told in a box; nothing leaves the grid.
TEST_F(MarcoPlantiPrueba, UnaCeldaQueNoSeEscribeLoDiceYNoSaleDeLaRejilla)
{
    Stock();
    auto v = std::make_unique<TMarcoPlanti>(M(), prog, nullptr);
    plat::RejillaTabla* nombres = &Control<plat::RejillaTabla>(*v, "DBGridNomAsgPl");
    plat::ModeloTabla* m = nombres->Modelo();
    M().TablaNomAsgPl.AntesDePublicar = [](plat::Tabla&) {
        throw std::system_error(ENOSPC, std::generic_category());
    };
    plat::Contestador caja;
    bool escrito = true;
    EXPECT_NO_THROW(escrito = m->setData(m->index(0, m->ColumnaDeCampo("NOMBRE")), QStringLiteral("Otro")));
    EXPECT_FALSE(escrito);
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_NE(caja.Cajas()[0].texto.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos);
    // The window closed while the row typed still cannot be written says so too.
    caja.Limpia();
    EXPECT_NO_THROW(v.reset());
    for (const plat::CajaMensaje& c : caja.Cajas())
        EXPECT_NE(c.texto.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos);
    // The disk has room again for the module's own close.
    M().TablaNomAsgPl.AntesDePublicar = nullptr;
}

TEST_F(MarcoPlantiPrueba, LasAsignaturasDelCursoTomanElSignoDeMediaYLasFilasRechazadasSeQuedan)
{
    Stock();
    TMarcoPlanti v(M(), prog, nullptr);
    v.show();
    PaginaCursos(v);
    plat::RejillaTabla* r = &Control<plat::RejillaTabla>(v, "DBGridAsigCurPl");
    plat::ModeloTabla* m = r->Modelo();
    const int filas = m->rowCount();

    // A double quote typed in the hours column is stored as the half sign.
    r->setFocus();
    r->setCurrentIndex(m->index(0, m->ColumnaDeCampo("NHORAS")));
    r->edit(r->currentIndex());
    auto* editor = r->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    for (char c : {'3', '"'}) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(editor, &k);
    }
    EXPECT_EQ(editor->text(), plat::AQString("3\xBD"));
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &intro);
    QApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_EQ(Celda(r, 0, "NHORAS"), plat::AQString("3\xBD"));

    // A subject the course already has is refused when the new row is left,
    // and the row stays as typed.
    plat::Contestador cajas;
    v.MInsertarClick();
    const QString repetida = Celda(r, 1, "ABREV");
    EXPECT_TRUE(m->setData(m->index(0, m->ColumnaDeCampo("ABREV")), repetida));
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_FALSE(m->MueveAFila(2));
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].texto, "Esta asignatura ya existe.");
    EXPECT_EQ(M().TablaAsigCurPl.Estado(), plat::EstadoTabla::Insertando);
    EXPECT_EQ(m->rowCount(), filas + 1);
    EXPECT_EQ(Celda(r, 0, "ABREV"), repetida);
    EXPECT_TRUE(m->setData(m->index(0, m->ColumnaDeCampo("ABREV")), QStringLiteral("TUT")));
    EXPECT_TRUE(m->setData(m->index(0, m->ColumnaDeCampo("NHORAS")), QStringLiteral("4")));
    EXPECT_TRUE(m->MueveAFila(2));
    EXPECT_EQ(M().TablaAsigCurPl.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(m->rowCount(), filas + 1);

    // A new level and course, typed into its boxes, is stored when the course
    // grid is entered; the grid then shows its subjects: none yet.
    v.findChild<QToolButton*>(QStringLiteral("NavInsertar"))->click();
    emit Control<QLineEdit>(v, "EditNivel").textEdited(QStringLiteral("FP"));
    Control<QLineEdit>(v, "EditNivel").setText(QStringLiteral("FP"));
    emit Control<QLineEdit>(v, "EditCurso").textEdited(QStringLiteral("1"));
    Control<QLineEdit>(v, "EditCurso").setText(QStringLiteral("1"));
    v.DBGridAsigCurPlEnter();
    EXPECT_EQ(M().TablaNivCurPl.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(M().TablaNivCurPl("NIVCUR").ComoTexto(), "FP1");
    EXPECT_EQ(m->rowCount(), 0);
}

} // namespace

namespace {

void Intro(QWidget* w)
{
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &intro);
    QApplication::processEvents();
}

// Searches the levels and courses with the navigator's dialog: the field
// picked in "Buscar por", the characters typed, then Enter or Esc.
void BuscaConDialogo(TMarcoPlanti& v, int campo, const QString& texto, bool acepta)
{
    tvtest::AlAparecerModal([=](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("wwSearchDialogNivCur"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Curso"));
        auto* por = w->findChild<QComboBox*>(QStringLiteral("cbCampo"));
        auto* buscar = w->findChild<QLineEdit*>(QStringLiteral("EditBuscar"));
        ASSERT_TRUE(por && buscar);
        por->setCurrentIndex(campo);
        tvtest::Escribe(buscar, texto);
        if (acepta) {
            Intro(buscar);
        } else {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(buscar, &esc);
        }
    });
    Control<QToolButton>(v, "NavBuscar").click();
}

} // namespace

// The navigator of the levels and courses: its search dialog takes it to the
// course found, whose subjects the grid then shows and takes typed lines for,
// down to the template's table on disk; its bookmark goes back to a row while
// the row exists.
TEST_F(MarcoPlantiPrueba, BusquedaYMarcaDeNivelesYCursos)
{
    Stock();
    {
        TMarcoPlanti v(M(), prog, nullptr);
        v.show();
        PaginaCursos(v);
        plat::Tabla& nivcur = M().TablaNivCurPl;
        ASSERT_EQ(nivcur("NIVCUR").ComoTexto(), "BACH1");

        struct Caso
        {
            const char* nombre;
            int campo;
            const char* texto;
            bool acepta;
            const char* queda;
        };
        const Caso casos[] = {
            {"by level and course", 0, "ESO2", true, "ESO2"},
            {"what is typed is a start", 0, "BACH", true, "BACH1"},
            {"by course", 2, "4", true, "ESO4"},
            {"cancelled, it stays", 0, "ESO1", false, "ESO4"},
            {"past the last, the last", 0, "Z", true, "ESO4"},
            {"by level and course again", 0, "ESO3", true, "ESO3"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            BuscaConDialogo(v, c.campo, QString::fromLatin1(c.texto), c.acepta);
            EXPECT_EQ(nivcur("NIVCUR").ComoTexto(), c.queda);
        }
        EXPECT_EQ(Control<QLineEdit>(v, "EditNivel").text(), QStringLiteral("ESO"));
        EXPECT_EQ(Control<QLineEdit>(v, "EditCurso").text(), QStringLiteral("3"));
        EXPECT_EQ(M().TablaNivCurPlList.Indice(), "NIVCUR") << "the list is back in its order";
        plat::RejillaTabla* r = &Control<plat::RejillaTabla>(v, "DBGridAsigCurPl");
        plat::ModeloTabla* m = r->Modelo();
        ASSERT_EQ(m->rowCount(), 13);
        EXPECT_EQ(Celda(r, 0, "ABREV"), QStringLiteral("LCL"));

        // A subject typed into the course found.
        v.MInsertarClick();
        const int nueva = M().TablaAsigCurPl.FilaVisibleActual();
        r->setFocus();
        r->setCurrentIndex(m->index(nueva, m->ColumnaDeCampo("ABREV")));
        tvtest::Escribe(r, QStringLiteral("L"));
        auto* combo = r->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        tvtest::Escribe(combo, QStringLiteral("AT"));
        Intro(combo);
        r->setCurrentIndex(m->index(nueva, m->ColumnaDeCampo("NHORAS")));
        tvtest::Escribe(r, QStringLiteral("3"));
        Intro(r->findChild<QLineEdit*>());
        EXPECT_EQ(Celda(r, nueva, "NOMBRE"), QStringLiteral("Lat\u00EDn"));
        r->setCurrentIndex(m->index(nueva == 0 ? 1 : 0, m->ColumnaDeCampo("ABREV")));
        EXPECT_EQ(M().TablaAsigCurPl.Estado(), plat::EstadoTabla::Navegando) << "the typed line was stored";

        // The bookmark: kept on ESO3, gone back to from the first row; once
        // that row is deleted there is nowhere to go back to.
        EXPECT_FALSE(Control<QToolButton>(v, "NavIrMarca").isEnabled());
        Control<QToolButton>(v, "NavMarcar").click();
        EXPECT_TRUE(Control<QToolButton>(v, "NavIrMarca").isEnabled());
        v.findChild<QToolButton*>(QStringLiteral("NavPrimero"))->click();
        EXPECT_EQ(nivcur("NIVCUR").ComoTexto(), "BACH1");
        Control<QToolButton>(v, "NavIrMarca").click();
        EXPECT_EQ(nivcur("NIVCUR").ComoTexto(), "ESO3");
        EXPECT_EQ(Control<QLineEdit>(v, "EditNivel").text(), QStringLiteral("ESO"));
        v.findChild<QToolButton*>(QStringLiteral("NavSiguiente"))->click();
        EXPECT_EQ(nivcur("NIVCUR").ComoTexto(), "ESO4");
        Control<QToolButton>(v, "NavMarcar").click();
        v.findChild<QToolButton*>(QStringLiteral("NavBorrar"))->click();
        EXPECT_FALSE(Control<QToolButton>(v, "NavIrMarca").isEnabled());
        const std::string aqui = nivcur("NIVCUR").ComoTexto();
        Control<QToolButton>(v, "NavIrMarca").click();
        EXPECT_EQ(nivcur("NIVCUR").ComoTexto(), aqui);
    }
    // On disk: the line typed under ESO3, and ESO4 gone.
    plat::BaseDatos disco("PlantillaEnDisco", CarpetaPlantillas(prog) / "general");
    plat::Tabla asig("PlantillaEnDisco", "AsigCurPl");
    asig.Abre();
    int encontradas = 0;
    for (asig.Primero(); !asig.Eof(); asig.Siguiente())
        if (asig("ABREV").ComoTexto() == "LAT" && asig("NIVCUR").ComoTexto() == "ESO3") {
            ++encontradas;
            EXPECT_EQ(asig("NHORAS").ComoTexto(), "3");
            EXPECT_EQ(asig("BLOQUE").ComoTexto(), "");
        }
    EXPECT_EQ(encontradas, 1);
    plat::Tabla niveles("PlantillaEnDisco", "NivCurPl");
    niveles.Abre();
    for (niveles.Primero(); !niveles.Eof(); niveles.Siguiente())
        EXPECT_NE(niveles("NIVCUR").ComoTexto(), "ESO4");
}
