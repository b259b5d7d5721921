// The import and the export as a user meets them: "Importar datos" in the
// data dialog with its folder-name box and questions, and the export dialog
// of step 7.
#include "apps/Grupos/FabricasPaso.h"
#include "common/CarpetaGrupos.h"
#include "common/ModalPrueba.h"
#include "common/TablasExternas.h"
#include "organiser/Avisos.h"
#include "organiser/Carpetas.h"
#include "organiser/Importacion.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DatosForm.h"
#include "organiser/ui/ExportarForm.h"
#include "organiser/ui/PideCarpeta.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using tvtest::TablaExterna;

using tvtest::AlAparecerModal;
using tvtest::Captura;

namespace {

QPushButton* Boton(QWidget* w, const char* nombre)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

// A small school in the exchange folder.
std::vector<TablaExterna> Escuela()
{
    TablaExterna alumnos{"ALUMNOST.DBF", tvtest::CamposAlumnosExternos(), {}};
    for (const char* e : {"E1", "E2", "E3"})
        alumnos.filas.push_back(
            tvtest::FilaAlumnoExterna({e, e, "", "D", "ESO", "1", "", "F", ""}, {"MAT"}, {}));
    return {{"AsigNomt.DBF", tvtest::kExternaAsigNomt, {{"MAT", "Matem\xE1ticas", "MATEMAT", "F"}}},
            {"CURSOSt.DBF", tvtest::kExternaCursos, {{"1A", "D", "ESO", "1", ""}}},
            {"ASIGCURt.DBF", tvtest::kExternaAsigCur, {{"ESO", "1", "MAT", "4", "F"}}},
            {"PROFT.DBF", tvtest::kExternaProf, {{"PGA", "Pilar", "Matem\xE1ticas", ""}}},
            alumnos};
}

class Intercambio : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dirAnterior_ = plat::DirPrograma();
        plat::FijaDirPrograma(programa.Ruta());
        if (const char* q = std::getenv("QTEMP")) qtempAnterior_ = q;
        setenv("QTEMP", qtemp.c_str(), 1);
        fs::create_directories(qtemp);
        InstalaFabricasPaso();
    }
    void TearDown() override
    {
        w.reset();
        InstalaRespuestaNombreCarpeta({});
        if (qtempAnterior_)
            setenv("QTEMP", qtempAnterior_->c_str(), 1);
        else
            unsetenv("QTEMP");
        plat::FijaDirPrograma(dirAnterior_);
        plat::OlvidaIndicesRegistrados();
    }

    void Crea()
    {
        w = std::make_unique<TControlaForm>();
        w->show();
    }

    // The folder-name box answers `nombre` (or is cancelled); the data
    // dialog's "Importar datos" is pressed.
    void ImportaComo(const char* nombre)
    {
        InstalaRespuestaNombreCarpeta([nombre, this](const QString& porDefecto, QString& texto) {
            porDefecto_ = porDefecto;
            if (!nombre) return false;
            texto = QString::fromUtf8(nombre);
            return true;
        });
        AlAparecerModal([](QWidget* m) { Boton(m, "BImportar")->click(); });
        w->MenuPasoClick(organizador::MenuPasos()[0]); // "1 - Abrir o importar datos"
    }

    std::vector<std::string> Textos() const
    {
        std::vector<std::string> v;
        for (const plat::CajaMensaje& c : cajas.Cajas())
            v.push_back(c.texto);
        return v;
    }

    tvtest::CarpetaTemporal programa;
    fs::path qtemp = programa / "QTEMP";
    plat::Contestador cajas;
    std::unique_ptr<TControlaForm> w;
    QString porDefecto_;

  private:
    fs::path dirAnterior_;
    std::optional<std::string> qtempAnterior_;
};

} // namespace

TEST_F(Intercambio, ImportarDatosCreaLaCarpetaYSigueAlPaso2)
{
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ImportaComo("Curso 2025");
    EXPECT_EQ(porDefecto_, QStringLiteral("Nueva Carpeta"));
    EXPECT_EQ(Textos(), std::vector<std::string>{"Proceso terminado"});
    EXPECT_EQ(w->Estado.CarpetaDatos, programa / "Curso 2025");
    EXPECT_TRUE(w->Database.Abierta());
    EXPECT_EQ(2, w->Estado.Paso);
    EXPECT_EQ(QStringLiteral("CursosForm"), w->VentanaPaso()->objectName());
}

TEST_F(Intercambio, ImportarDatosCanceladoOConNombreInvalidoNoHaceNada)
{
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ImportaComo(nullptr);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_FALSE(fs::exists(programa / "Nueva Carpeta"));
    EXPECT_FALSE(w->Estado.HayCarpeta());
    // Without a folder in use the wizard stays on step 1.
    EXPECT_EQ(1, w->Estado.Paso);

    for (const char* nombre : {"", "../fuera", "a/b"}) {
        SCOPED_TRACE(nombre);
        cajas.Limpia();
        ImportaComo(nombre);
        EXPECT_FALSE(w->Estado.HayCarpeta());
        EXPECT_FALSE(fs::exists(programa.Ruta().parent_path() / "fuera"));
        EXPECT_FALSE(fs::exists(programa / "a"));
        if (*nombre) {
            ASSERT_EQ(1u, cajas.Cajas().size());
            EXPECT_NE(cajas.Cajas()[0].texto.find("no es v\xE1lido"), std::string::npos);
        } else {
            EXPECT_TRUE(cajas.Cajas().empty());
        }
    }
}

TEST_F(Intercambio, ImportarEnUnaCarpetaQueExisteLoPregunta)
{
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path carpeta = programa / "Existente";
    fs::create_directories(carpeta);
    plat::EscribeArchivoAtomico(carpeta / "notas.txt", "mias");
    Crea();

    cajas.Encola(plat::Respuesta::Cancelar);
    ImportaComo("Existente");
    EXPECT_EQ(Textos(), std::vector<std::string>{organizador::kPreguntaCarpetaExiste});
    EXPECT_EQ(cajas.Cajas()[0].botones, plat::Botones::AceptarCancelar);
    EXPECT_FALSE(w->Estado.HayCarpeta());
    EXPECT_FALSE(fs::exists(carpeta / "alum.dbf"));

    cajas.Limpia();
    cajas.Encola(plat::Respuesta::Aceptar);
    ImportaComo("Existente");
    EXPECT_EQ(Textos(), (std::vector<std::string>{organizador::kPreguntaCarpetaExiste, "Proceso terminado"}));
    EXPECT_EQ(w->Estado.CarpetaDatos, carpeta);
    EXPECT_TRUE(fs::exists(carpeta / "alum.dbf"));
    EXPECT_TRUE(fs::exists(carpeta / "notas.txt"));
}

TEST_F(Intercambio, UnaImportacionQueNoPuedeHacerseLoDiceYNoCambiaNada)
{
    Crea(); // the exchange folder is empty
    ImportaComo("Curso 2025");
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ(cajas.Cajas()[0].texto.rfind("Falta la tabla AsigNomt", 0), 0u) << cajas.Cajas()[0].texto;
    EXPECT_FALSE(fs::exists(programa / "Curso 2025"));
    EXPECT_FALSE(w->Estado.HayCarpeta());
}

// Step 7 from the menu: the dialog, a capture of it, Cancel that changes
// nothing, and the export itself.
TEST_F(Intercambio, ElDialogoDeExportar)
{
    const fs::path datos = programa / "Curso";
    tvtest::CreaCarpetaActual(datos);
    tvtest::AnadeFilas(
        datos, "cursos",
        {{{"N", "1"}, {"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}}});
    tvtest::AnadeFilas(datos, "tipgrup",
                       {{{"N", "1"}, {"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"GRUPO", "A"}}});
    tvtest::AnadeFilas(datos, "grupos", {{{"N", "5"}, {"ABREV", "OLD"}}});
    tvtest::EscribeTablasExternas(
        qtemp, {{"GRUPOST.DBF", tvtest::kExternaGrupos, {{"ZZ", "D", "ESO", "9", "Z", ""}}}});
    ASSERT_FALSE(HasFatalFailure());
    Crea();
    ASSERT_TRUE(organizador::SeleccionaCarpeta(w->Estado, w->Database, datos));
    w->Estado.TncActual = w->Estado.CursoActual = "DESO1";
    auto grupos = [&] {
        plat::Tabla t("Grupos", "grupos");
        t.Abre();
        std::vector<std::string> v;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            v.push_back(t("ABREV").ComoTexto());
        return v;
    };
    auto abre = [&](std::function<void(TExportarForm*)> accion) {
        AlAparecerModal([accion](QWidget* m) { accion(qobject_cast<TExportarForm*>(m)); });
        w->MenuPasoClick(organizador::MenuPasos()[5]); // "6 - Exportar"
    };

    abre([this](TExportarForm* f) {
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(QStringLiteral("Exportar"), f->windowTitle());
        EXPECT_EQ(QSize(388, 174), f->size());
        EXPECT_EQ(QStringLiteral("&Exportar"), f->BOK->text());
        EXPECT_EQ(QStringLiteral("&Cancelar"), f->BCancelar->text());
        EXPECT_TRUE(f->Explicacion->toPlainText().startsWith(
            QStringLiteral("Cuando pulse OK, se efectuará una exportación a la carpeta '")));
        EXPECT_TRUE(f->Explicacion->toPlainText().contains(QFile::decodeName(qtemp.c_str())));
        Captura(f, "exportar.png");
        f->BCancelar->click();
    });
    // Cancel: nothing exported, the groups as they were; back to step 6.
    EXPECT_EQ(grupos(), std::vector<std::string>{"OLD"});
    EXPECT_FALSE(fs::exists(qtemp / "TIPGRUP.DBF"));
    EXPECT_EQ(6, w->Estado.Paso);

    // Only GRUPOST is there: which tables a folder holds is the converter's
    // choice, so the export says nothing of the others.
    abre([](TExportarForm* f) { f->BOK->click(); });
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(grupos(), std::vector<std::string>{"1AA"});
    EXPECT_TRUE(fs::exists(qtemp / "TIPGRUP.DBF"));
    EXPECT_EQ(6, w->Estado.Paso);

    // An exchange folder without any table: no table was updated, and the
    // user is told so, each named.
    fs::remove(qtemp / "GRUPOST.DBF");
    abre([](TExportarForm* f) { f->BOK->click(); });
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ(plat::TipoMensaje::Error, cajas.Cajas()[0].tipo);
    EXPECT_EQ(cajas.Cajas()[0].texto.rfind("No se ha actualizado ninguna tabla de intercambio", 0), 0u)
        << cajas.Cajas()[0].texto;
    for (const char* t : {"AsigNomt", "CURSOSt", "ASIGCURt", "GRUPOST", "PROFT", "AULAT", "ALUMNOST"})
        EXPECT_NE(cajas.Cajas()[0].texto.find(std::string("\n- ") + t + " ("), std::string::npos) << t;
    EXPECT_EQ(6, w->Estado.Paso);

    // Every table there: success says nothing.
    cajas.Limpia();
    tvtest::EscribeTablasExternas(qtemp, Escuela());
    tvtest::EscribeTablasExternas(qtemp, {{"AULAT.DBF", tvtest::kExternaAulas, {}}});
    abre([](TExportarForm* f) { f->BOK->click(); });
    EXPECT_TRUE(cajas.Cajas().empty());
    cajas.Limpia();

    // Without the exchange folder the user is told where it was looked for.
    fs::remove_all(qtemp);
    abre([](TExportarForm* f) { f->BOK->click(); });
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ(cajas.Cajas()[0].texto, "No existe la carpeta de intercambio " + qtemp.string() + ".");
    EXPECT_EQ(cajas.Cajas()[0].titulo, organizador::kAtencion);
}
