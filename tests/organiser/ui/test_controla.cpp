// The step wizard as a user drives it: the introduction and the bar, the
// data dialog and the folder list on a fixture program folder, the guards,
// every step's window, "save as" and help; the program's owner of the
// windows, which makes the wizard and knows every window open under it; the
// program's wiring, without which the wizard does not start.
#include "organiser/ui/ControlaForm.h"

#include "common/CarpetaGrupos.h"
#include "common/ControlDeVentana.h"
#include "common/IdiomaSistema.h"
#include "common/ModalPrueba.h"
#include "common/ProgramaGrupos.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "common/Teclas.h"
#include "organiser/Avisos.h"
#include "organiser/CambioTablas.h"
#include "organiser/Carpetas.h"
#include "organiser/ui/DatosForm.h"
#include "organiser/ui/Listados.h"
#include "organiser/ui/PideCarpeta.h"
#include "organiser/ui/SelecDatosForm.h"
#include "organiser/ui/VentanasGrupos.h"
#include "organiser/ui/VentanasPaso.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "printing/informe/Render.h"
#include "printing/informe/VistaPrevia.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using organizador::VentanaPaso;

using tvtest::AlAparecerModal;
using tvtest::Captura;
using tvtest::Control;

namespace {

// The menu items of the steps with a window of their own, its kind and name.
const struct
{
    const char* item;
    VentanaPaso ventana;
    const char* nombre;
} kPasosConVentana[] = {
    {"MIAlumnos", VentanaPaso::Alumnos, "AlumForm"}, {"MIAsiCur", VentanaPaso::AsigCur, "AsigCurForm"},
    {"MITipos", VentanaPaso::Tipos, "TiposForm"},    {"MINomAsg", VentanaPaso::NomAsg, "NomAsgForm"},
    {"MIProfes", VentanaPaso::Profes, "ProfesForm"}, {"MIGrupos", VentanaPaso::Grupos, "GrupForm"},
    {"MIAulas", VentanaPaso::Aulas, "AulasForm"},    {"MISelecCurso", VentanaPaso::Cursos, "CursosForm"},
};

QAction* Accion(TControlaForm& w, const char* nombre)
{
    return Control<QMenu>(w, "PopupMenuControla").findChild<QAction*>(QString::fromLatin1(nombre));
}

// A left click in the middle of `w`, pressed and released.
void Clic(QWidget* w)
{
    const QPointF centro = QRectF(w->rect()).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, centro, w->mapToGlobal(centro), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

class Asistente : public tvtest::ConGrupos
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConGrupos::SetUp());
        dirAnterior_ = plat::DirPrograma();
        plat::FijaDirPrograma(programa.Ruta());
        fabricaDatos_ = FabricaDe(VentanaPaso::Datos);
    }
    void TearDown() override
    {
        ConGrupos::TearDown();
        InstalaRespuestaNombreCarpeta({});
        plat::FijaDirPrograma(dirAnterior_);
        plat::OlvidaIndicesRegistrados();
    }

    // A folder of the current layout with one course.
    fs::path Carpeta(const char* nombre)
    {
        const fs::path d = programa / nombre;
        tvtest::CreaCarpetaActual(d);
        tvtest::AnadeFilas(
            d, "cursos", {{{"N", "1"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"TNC", "DESO1"}}});
        return d;
    }

    // The data dialog replaced by one that takes `carpeta` into use (or none)
    // and closes at once.
    void DatosQueEligen(fs::path carpeta)
    {
        FabricaDe(VentanaPaso::Datos) = [carpeta](TControlaForm* c) -> QWidget* {
            auto* d = new QDialog(c);
            if (!carpeta.empty()) organizador::SeleccionaCarpeta(c->Estado(), c->Database(), carpeta);
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        };
    }

    // The wizard, made by the program's owner of the windows.
    void Crea() { w = &AbreAsistente(); }

    tvtest::CarpetaTemporal programa;
    plat::Contestador cajas;
    TControlaForm* w = nullptr;
    FabricaVentanaPaso fabricaDatos_; // the program's own data dialog

  private:
    fs::path dirAnterior_;
};

} // namespace

TEST_F(Asistente, EmpiezaConLaIntroduccionYPasaALaBarra)
{
    Crea();
    EXPECT_EQ(w, VentanasGrupos().Asistente());
    EXPECT_EQ(QStringLiteral("Organizador de grupos"), w->windowTitle());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(QSize(480, 230), w->size());
    EXPECT_EQ(QPoint(0, 0), w->pos());
    EXPECT_EQ(0, w->Estado().Paso);
    EXPECT_EQ(programa.Ruta(), w->Estado().CarpetaPrograma);
    EXPECT_TRUE(Control<QLabel>(*w, "LabVelmora").isVisible());
    EXPECT_EQ(QStringLiteral("Organizador de Grupos Versión 8.01 "),
              Control<QLabel>(*w, "LabVersion").text());
    EXPECT_TRUE(
        Control<QTextEdit>(*w, "RichEdit1").toPlainText().endsWith(QStringLiteral("pulse \"Siguiente\"")));
    const std::pair<QPushButton*, int> botones[] = {{&Control<QPushButton>(*w, "BAnterior"), 9},
                                                    {&Control<QPushButton>(*w, "BSiguiente"), 102},
                                                    {&Control<QPushButton>(*w, "BIrA"), 195},
                                                    {&Control<QPushButton>(*w, "BAyuda"), 288},
                                                    {&Control<QPushButton>(*w, "BSalir"), 382}};
    for (auto [b, x] : botones) {
        EXPECT_EQ(QRect(x, 170, 85, 24), b->geometry()) << b->objectName().toStdString();
        EXPECT_TRUE(b->font().bold());
    }
    EXPECT_EQ(QStringLiteral("&Ir a ..."), Control<QPushButton>(*w, "BIrA").text());
    Captura(w, "grupos-asistente-introduccion.png");

    // The first step with a folder chosen goes on to the courses, under the bar.
    DatosQueEligen(Carpeta("Curso 2025"));
    w->BSiguienteClick();
    EXPECT_EQ(2, w->Estado().Paso);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(QSize(480, 61), w->size());
    EXPECT_FALSE(Control<QLabel>(*w, "LabVelmora").isVisible());
    EXPECT_FALSE(Control<QTextEdit>(*w, "RichEdit1").isVisible());
    for (auto [b, x] : botones)
        EXPECT_EQ(QRect(x, 2, 85, 24), b->geometry());
    QWidget* cursos = w->VentanaPaso();
    ASSERT_NE(nullptr, cursos);
    EXPECT_EQ(QStringLiteral("CursosForm"), cursos->objectName());
    EXPECT_EQ(QStringLiteral("Cursos [") + QString::fromStdString(w->Estado().CarpetaActual) +
                  QStringLiteral("] "),
              cursos->windowTitle());
    EXPECT_TRUE(cursos->isVisible());
    EXPECT_EQ(w, cursos->parentWidget());
    // The bar stays on top of every window: the step window's frame, title
    // bar included, starts below the bar's and reaches down to 25 pixels
    // above the screen's foot, nothing of it under the bar.
    const int alto = cursos->screen()->geometry().height();
    const int arriba = w->frameGeometry().bottom() + 1;
    EXPECT_EQ(QRect(0, arriba, cursos->frameGeometry().width(), alto - 25 - arriba), cursos->frameGeometry());
    EXPECT_FALSE(cursos->frameGeometry().intersects(w->frameGeometry()));
    Captura(w, "grupos-asistente-barra.png");

    // "Anterior" twice: the data dialog, which goes on again by itself.
    w->BAnteriorClick();
    EXPECT_EQ(2, w->Estado().Paso);
    // Back to the introduction from step 1 needs the folder in use: it is.
    FabricaDe(VentanaPaso::Datos) = [](TControlaForm* c) -> QWidget* {
        auto* d = new QDialog(c);
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    };
    w->MenuPasoClick(organizador::MenuPasos()[0]);
    EXPECT_EQ(2, w->Estado().Paso);
}

TEST_F(Asistente, ElDialogoDeDatosYLaListaDeCarpetas)
{
    Carpeta("Curso 2025");
    Carpeta("Curso 2024");
    fs::create_directories(programa / ".oculta");
    Crea();
    bool vistoDatos = false, vistaLista = false;
    AlAparecerModal([&](QWidget* m) {
        auto* datos = qobject_cast<TDatosForm*>(m);
        ASSERT_NE(nullptr, datos);
        vistoDatos = true;
        EXPECT_EQ(VentanasGrupos().Ventana(VentanaPaso::Datos), datos);
        EXPECT_EQ(QStringLiteral("Datos [] "), datos->windowTitle());
        EXPECT_EQ(QSize(315, 183), datos->size());
        EXPECT_EQ(QPoint(50, 100), datos->pos());
        EXPECT_TRUE(Control<QPushButton>(*datos, "BSelec").isDefault());
        EXPECT_EQ(QStringLiteral("&Cancelar"), Control<QPushButton>(*datos, "BSalir").text());
        Captura(datos, "grupos-datos.png");
        AlAparecerModal([&](QWidget* m2) {
            auto* lista = qobject_cast<TSelecDatosForm*>(m2);
            ASSERT_NE(nullptr, lista);
            vistaLista = true;
            EXPECT_EQ(datos, lista->parentWidget()); // it goes with the data dialog
            EXPECT_EQ(QStringLiteral("Seleccionar datos"), lista->windowTitle());
            EXPECT_EQ(QSize(402, 263), lista->size());
            auto* cursos = &Control<QListWidget>(*lista, "ListBox1");
            ASSERT_EQ(2, cursos->count());
            EXPECT_EQ(QStringLiteral("Curso 2024"), cursos->item(0)->text());
            EXPECT_EQ(QStringLiteral("Curso 2025"), cursos->item(1)->text());
            // OK waits for a line.
            EXPECT_FALSE(Control<QPushButton>(*lista, "BOK").isEnabled());
            cursos->item(1)->setSelected(true);
            EXPECT_TRUE(Control<QPushButton>(*lista, "BOK").isEnabled());
            Captura(lista, "grupos-seleccionar-datos.png");
            Control<QPushButton>(*lista, "BOK").click();
        });
        Control<QPushButton>(*datos, "BSelec").click();
    });
    w->BSiguienteClick();
    EXPECT_TRUE(vistoDatos);
    EXPECT_TRUE(vistaLista);
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(programa / "Curso 2025", w->Estado().CarpetaDatos);
    EXPECT_EQ((programa / "Curso 2025").string() + "/", w->Estado().CarpetaActual);
    EXPECT_TRUE(w->Database().Abierta());
    EXPECT_EQ(nullptr, VentanasGrupos().Ventana(VentanaPaso::Datos)); // freed when the step was left
    EXPECT_EQ(nullptr, w->findChild<TSelecDatosForm*>());
    EXPECT_EQ(2, w->Estado().Paso);
    // Step 1 left the student table with its six tags.
    plat::Tabla alum(organizador::kBaseDatos, "alum");
    alum.Abre();
    EXPECT_EQ(6u, alum.NombresIndices().size());
}

// An import killed while it swapped the tables of "Curso" (the old course
// table set aside, the new one not yet in) is undone when the program starts,
// before any folder is offered; a journal that cannot be followed is named.
TEST_F(Asistente, AlArrancarSeDeshaceUnaImportacionInterrumpida)
{
    const fs::path d = Carpeta("Curso");
    std::string viejo;
    ASSERT_TRUE(plat::LeeArchivo(d / "cursos.dbf", viejo));
    fs::create_directories(d / ".importacion" / "anteriores");
    fs::rename(d / "cursos.dbf", d / ".importacion" / "anteriores" / "cursos.dbf");
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(d / ".importacion" / "cursos.dbf", "nueva", plat::Enlace::Reemplaza));
    ASSERT_TRUE(plat::EscribeArchivoAtomico(d / organizador::kDiarioCambio,
                                            "cambio\nC\t.importacion\n"
                                            "S\tcursos.dbf\t.importacion/anteriores/cursos.dbf\n"
                                            "E\t.importacion/cursos.dbf\tcursos.dbf\n",
                                            plat::Enlace::Reemplaza));
    Carpeta("Otra");
    ASSERT_TRUE(plat::EscribeArchivoAtomico(programa / "Otra" / organizador::kDiarioCambio, "roto\n",
                                            plat::Enlace::Reemplaza));
    Crea();
    std::string ahora;
    EXPECT_TRUE(plat::LeeArchivo(d / "cursos.dbf", ahora) && ahora == viejo);
    EXPECT_FALSE(fs::exists(d / ".importacion"));
    EXPECT_FALSE(fs::exists(d / organizador::kDiarioCambio));
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find("Otra")) << cajas.Cajas()[0].texto;
}

TEST_F(Asistente, SinCarpetaElPaso1SeQuedaYLasGuardasAvisan)
{
    Crea();
    DatosQueEligen({});
    w->BSiguienteClick();
    // The dialog was cancelled at first use: step 1, no window, no box.
    EXPECT_EQ(1, w->Estado().Paso);
    EXPECT_EQ(nullptr, w->VentanaPaso());
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(QSize(480, 61), w->size());

    // Any step that needs a folder turns into the dialog, with the message.
    Accion(*w, "MIProfes")->trigger();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Antes de continuar debe importar o seleccionar una carpeta de datos", cajas.Cajas()[0].texto);
    EXPECT_EQ("Atenci\xF3n", cajas.Cajas()[0].titulo);
    EXPECT_EQ(plat::TipoMensaje::Simple, cajas.Cajas()[0].tipo);
    EXPECT_EQ(1, w->Estado().Paso);

    // With a folder and no course (leaving an empty course list chooses
    // none), the students turn into the course editor.
    cajas.Limpia();
    tvtest::CreaCarpetaActual(programa / "Sin cursos");
    DatosQueEligen(programa / "Sin cursos");
    Accion(*w, "MIDatos")->trigger();
    EXPECT_EQ(2, w->Estado().Paso);
    Accion(*w, "MIAlumnos")->trigger();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Antes de continuar debe seleccionar un Curso", cajas.Cajas()[0].texto);
    EXPECT_EQ(2, w->Estado().Paso);
    EXPECT_EQ(QStringLiteral("CursosForm"), w->VentanaPaso()->objectName());
}

TEST_F(Asistente, CadaPasoAbreSuVentanaYLaLibera)
{
    Crea();
    DatosQueEligen(Carpeta("Curso 2025"));
    w->BSiguienteClick();
    w->Estado().TncActual = w->Estado().CursoActual = "DESO1";

    for (const auto& paso : kPasosConVentana) {
        SCOPED_TRACE(paso.item);
        QPointer<QWidget> anterior = w->VentanaPaso();
        Accion(*w, paso.item)->trigger();
        EXPECT_TRUE(anterior.isNull()); // the window of the step left is freed
        ASSERT_NE(nullptr, w->VentanaPaso());
        EXPECT_EQ(QString::fromLatin1(paso.nombre), w->VentanaPaso()->objectName());
        EXPECT_TRUE(w->VentanaPaso()->isVisible());
    }
    EXPECT_TRUE(cajas.Cajas().empty());

    // From the students again (step 6) "Siguiente" opens the export, and its
    // end brings the students back.
    w->Estado().Paso = 5;
    w->BSiguienteClick();
    EXPECT_EQ(6, w->Estado().Paso);
    bool exportacion = false;
    AlAparecerModal([&](QWidget* m) {
        exportacion = true;
        EXPECT_EQ(QStringLiteral("ExportarForm"), m->objectName());
        EXPECT_EQ(QStringLiteral("Exportar"), m->windowTitle());
        m->findChild<QPushButton*>(QStringLiteral("BCancelar"))->click();
    });
    w->BSiguienteClick();
    EXPECT_TRUE(exportacion);
    EXPECT_EQ(6, w->Estado().Paso);
    EXPECT_EQ(QStringLiteral("AlumForm"), w->VentanaPaso()->objectName());

    // A window freed from elsewhere, and a step left twice: nothing freed twice.
    delete w->VentanaPaso();
    w->CierraPaso();
    w->CierraPaso();
    EXPECT_EQ(nullptr, w->VentanaPaso());

    // The listings stay on their step once their dialog closes.
    AlAparecerModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
    Accion(*w, "MIListados")->trigger();
    EXPECT_EQ(24, w->Estado().Paso);
    w->BSiguienteClick();
    EXPECT_EQ(5, w->Estado().Paso);
}

TEST_F(Asistente, ElDuenoConoceCadaVentanaAbiertaYOlvidaLasCerradas)
{
    EXPECT_EQ(nullptr, VentanasGrupos().Asistente()); // no owner: no window
    EXPECT_EQ(nullptr, VentanasGrupos().Ventana(VentanaPaso::Cursos));
    Crea();
    EXPECT_EQ(w, VentanasGrupos().Asistente());
    DatosQueEligen(Carpeta("Curso 2025"));
    w->BSiguienteClick();
    w->Estado().TncActual = w->Estado().CursoActual = "DESO1";

    for (const auto& paso : kPasosConVentana) {
        SCOPED_TRACE(paso.item);
        for (int vez = 0; vez < 2; ++vez) { // opened, closed, opened again
            Accion(*w, paso.item)->trigger();
            QPointer<QWidget> abierta = VentanasGrupos().Ventana(paso.ventana);
            ASSERT_NE(nullptr, abierta.data());
            EXPECT_EQ(w->VentanaPaso(), abierta.data());
            EXPECT_EQ(QString::fromLatin1(paso.nombre), abierta->objectName());
            w->CierraPaso();
            EXPECT_TRUE(abierta.isNull());
            EXPECT_EQ(nullptr, VentanasGrupos().Ventana(paso.ventana));
        }
    }
    // The modal steps: known while they run, forgotten once they close.
    const std::pair<const char*, VentanaPaso> dialogos[] = {{"MIListados", VentanaPaso::Listados},
                                                            {"MIDatos", VentanaPaso::Datos}};
    for (auto [item, ventana] : dialogos) {
        SCOPED_TRACE(item);
        for (int vez = 0; vez < 2; ++vez) {
            bool visto = false;
            AlAparecerModal([&, ventana = ventana](QWidget* m) {
                visto = true;
                EXPECT_EQ(m, VentanasGrupos().Ventana(ventana));
                static_cast<QDialog*>(m)->reject();
            });
            if (std::string(item) == "MIDatos") FabricaDe(VentanaPaso::Datos) = fabricaDatos_;
            Accion(*w, item)->trigger();
            EXPECT_TRUE(visto);
            w->CierraPaso();
            EXPECT_EQ(nullptr, VentanasGrupos().Ventana(ventana));
        }
    }

    // The wizard freed from elsewhere: the owner forgets it and makes another.
    Accion(*w, "MIAlumnos")->trigger();
    QPointer<QWidget> paso = w->VentanaPaso();
    delete w;
    EXPECT_TRUE(paso.isNull());
    EXPECT_EQ(nullptr, VentanasGrupos().Asistente());
    EXPECT_EQ(nullptr, VentanasGrupos().Ventana(VentanaPaso::Alumnos));
    w = &dueno->AbreAsistente();
    EXPECT_EQ(w, VentanasGrupos().Asistente());

    // The owner goes with a step's window open: the window goes with the
    // wizard, and the door answers "none" again.
    w->Estado().Paso = 2;
    w->AbrePaso();
    paso = w->VentanaPaso();
    ASSERT_FALSE(paso.isNull());
    dueno.reset();
    w = nullptr;
    EXPECT_TRUE(paso.isNull());
    EXPECT_EQ(nullptr, VentanasGrupos().Asistente());
}

TEST_F(Asistente, LaTablaActivaSeOlvidaConSuVentana)
{
    Crea();
    plat::Tabla tabla;
    auto* duenio = new QWidget;
    w->FijaTablaActiva(&tabla, duenio);
    EXPECT_EQ(&tabla, w->TablaActiva());
    delete duenio;
    EXPECT_EQ(nullptr, w->TablaActiva());
}

// Settings that cannot be read (too large to be ours, a pipe in their place)
// are said at start, as Tarvel says them, and left as they are.
TEST_F(Asistente, AlArrancarUnaConfiguracionQueNoSeLeeSeDice)
{
    const fs::path ini = programa / "Velmora.ini";
    for (const bool tuberia : {false, true}) {
        SCOPED_TRACE(tuberia ? "tuberia" : "enorme");
        fs::remove(ini);
        if (tuberia) {
            ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(plat::EscribeArchivoAtomico(ini, "[Centro]\r\nNombreCentro=Mi centro\r\n",
                                                    plat::Enlace::Reemplaza));
            ASSERT_EQ(::truncate(ini.c_str(), off_t{1} << 40), 0); // sparse: takes no disk
        }
        cajas.Limpia();
        dueno.reset();
        Crea();
        ASSERT_EQ(1u, cajas.Cajas().size());
        EXPECT_EQ(plat::TipoMensaje::Error, cajas.Cajas()[0].tipo);
        EXPECT_EQ(0u, cajas.Cajas()[0].texto.rfind("El archivo " + ini.string() + " no se puede leer: "))
            << cajas.Cajas()[0].texto;
        EXPECT_EQ(tuberia ? fs::file_type::fifo : fs::file_type::regular, fs::status(ini).type());
    }
}

TEST_F(Asistente, SalvarDatosComo)
{
    const fs::path origen = Carpeta("Curso 2025");
    Crea();
    DatosQueEligen(origen);
    w->BSiguienteClick();
    w->Estado().CursoActual = "1";
    tvtest::AnadeFilas(origen, "tipgrup2", {{{"N", "1"}, {"ASIGSDCM", "MAT.1"}}});

    // Cancel, a bad name, an empty one, the folder in use: nothing changes.
    QString respuesta;
    bool acepta = false;
    InstalaRespuestaNombreCarpeta([&](const QString& porDefecto, QString& nombre) {
        EXPECT_EQ(QStringLiteral("Nuevos datos"), porDefecto);
        nombre = respuesta;
        return acepta;
    });
    Control<QAction>(*w, "Salvardatoscomo1").trigger();
    acepta = true;
    for (const char* malo : {"../fuera", "", "Curso 2025"}) {
        respuesta = QString::fromUtf8(malo);
        Control<QAction>(*w, "Salvardatoscomo1").trigger();
    }
    ASSERT_EQ(2u, cajas.Cajas().size());
    EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find("no es v\xE1lido"));
    EXPECT_EQ("Debe escribir un nombre para la carpeta.", cajas.Cajas()[1].texto);
    EXPECT_EQ(origen, w->Estado().CarpetaDatos);
    EXPECT_FALSE(fs::exists(programa.Ruta().parent_path() / "fuera"));

    // A new name: copied, in use, the step opened again on it.
    cajas.Limpia();
    QPointer<QWidget> antes = w->VentanaPaso();
    respuesta = QStringLiteral("Año 2026");
    Control<QAction>(*w, "Salvardatoscomo1").trigger();
    const fs::path nueva = programa / "A\xC3\xB1o 2026";
    EXPECT_TRUE(cajas.Cajas().empty());
    EXPECT_EQ(nueva, w->Estado().CarpetaDatos);
    EXPECT_TRUE(fs::exists(plat::BuscaEnCarpeta(nueva, "tipgrup2.dbt")));
    EXPECT_EQ(QStringLiteral("Datos [") + QString::fromStdString(nueva.string()) + QStringLiteral("/] 1"),
              w->windowTitle());
    EXPECT_TRUE(antes.isNull());
    ASSERT_NE(nullptr, w->VentanaPaso());
    EXPECT_EQ(QStringLiteral("CursosForm"), w->VentanaPaso()->objectName());

    // An existing folder asks first; Cancel keeps everything.
    fs::create_directories(programa / "Otra");
    respuesta = QStringLiteral("Otra");
    cajas.Encola(plat::Respuesta::Cancelar);
    Control<QAction>(*w, "Salvardatoscomo1").trigger();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Esta carpeta ya existe \xBF"
              "Continuar?",
              cajas.Cajas()[0].texto);
    EXPECT_EQ(nueva, w->Estado().CarpetaDatos);
}

// "Salvar datos como" where the new folder cannot be made (the program folder
// read-only): the message names the folder and the system's reason, in
// Spanish whatever the machine's language; the folder in use stays.
TEST_F(Asistente, SalvarDatosComoSinPoderCrearLaCarpetaDiceElMotivo)
{
    // The data in use on another disk, which stays writable.
    tvtest::CarpetaTemporal otroDisco;
    const fs::path origen = otroDisco / "Curso 2025";
    tvtest::CreaCarpetaActual(origen);
    Crea();
    DatosQueEligen(origen);
    w->BSiguienteClick();
    InstalaRespuestaNombreCarpeta([](const QString&, QString& nombre) {
        nombre = QStringLiteral("Copia");
        return true;
    });
    tvtest::SoloLectura ro(programa.Ruta());
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        cajas.Limpia();
        Control<QAction>(*w, "Salvardatoscomo1").trigger();
        ASSERT_EQ(1u, cajas.Cajas().size()) << cajas.Cajas().back().texto;
        EXPECT_EQ(plat::TipoMensaje::Error, cajas.Cajas()[0].tipo);
        EXPECT_EQ("No se puede crear la carpeta " + (programa / "Copia").string() + " (" +
                      plat::TextoErrorSistema(ro.Error()) + ")",
                  cajas.Cajas()[0].texto);
        EXPECT_EQ(tvtest::TextoIngles(cajas.Cajas()[0].texto), "");
        EXPECT_EQ(origen, w->Estado().CarpetaDatos);
        EXPECT_FALSE(fs::exists(programa / "Copia"));
    }
}

TEST_F(Asistente, AyudaYMemoria)
{
    Crea();
    std::vector<std::string> urls;
    w->FijaNavegador([&](const std::string& u) {
        urls.push_back(u);
        return true;
    });
    Control<QPushButton>(*w, "BAyuda").click();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("No hay ayuda instalada.", cajas.Cajas()[0].texto);
    fs::create_directories(programa / "ayuda");
    std::ofstream(programa / "ayuda" / "index.html") << "<html></html>";
    Control<QPushButton>(*w, "BAyuda").click();
    ASSERT_EQ(1u, urls.size());
    EXPECT_NE(std::string::npos, urls[0].find("ayuda/index.html"));

    cajas.Limpia();
    w->MemInsuf("EN MEMOFIJA 1");
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("MEMORIA INSUFICIENTE EN MEMOFIJA 1", cajas.Cajas()[0].texto);
    EXPECT_EQ(plat::TipoMensaje::Advertencia, cajas.Cajas()[0].tipo);
}

TEST_F(Asistente, IrAMuestraElMenuDePasosYSalirCierra)
{
    Crea();
    const QStringList esperados = {QStringLiteral("&1 - Abrir o importar datos"),
                                   QStringLiteral("&2 - Seleccionar curso"),
                                   QStringLiteral("&3 - Alumnos"),
                                   QStringLiteral("&4 - Asignaturas del curso"),
                                   QStringLiteral("&5 - Organizar los grupos"),
                                   QStringLiteral("6 - Exportar"),
                                   QStringLiteral("Nombres de las &asignaturas"),
                                   QStringLiteral("&Profesores"),
                                   QStringLiteral("&Grupos"),
                                   QStringLiteral("&Aulas"),
                                   QStringLiteral("Listados de alumnos"),
                                   QString(),
                                   QStringLiteral("Salvar datos &como"),
                                   QStringLiteral("&Salir")};
    QStringList textos;
    QMenu* pasos = &Control<QMenu>(*w, "PopupMenuControla");
    for (QAction* a : pasos->actions())
        textos << a->text();
    EXPECT_EQ(esperados, textos);
    Control<QPushButton>(*w, "BIrA").click();
    EXPECT_TRUE(pasos->isVisible());
    EXPECT_EQ(QPoint(100, 100), pasos->pos());
    pasos->hide();

    DatosQueEligen(Carpeta("Curso 2025"));
    w->BSiguienteClick();
    QPointer<QWidget> paso = w->VentanaPaso();
    Control<QPushButton>(*w, "BSalir").click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(paso.isNull());
}

// Everything Grupos installs is needed: without any one of them the program
// does not start, and the message names what is missing (no window opens
// with a blank stand-in for a step).
TEST_F(Asistente, SinAlgoDeLoQueInstalaGruposNoEmpiezaYLoNombra)
{
    const auto arranca = [] {
        return plat::EjecutaOInforma(
            [] {
                TDuenoGrupos ventanas;
                ventanas.AbreAsistente().show();
                return 0;
            },
            organizador::kAtencion);
    };
    const auto fallaNombrando = [&](const char* nombre) {
        cajas.Limpia();
        EXPECT_EQ(1, arranca());
        ASSERT_EQ(1u, cajas.Cajas().size());
        EXPECT_EQ(plat::TipoMensaje::Error, cajas.Cajas()[0].tipo);
        EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find(nombre)) << cajas.Cajas()[0].texto;
        EXPECT_EQ(0u, cajas.Cajas()[0].texto.find("Grupos no puede empezar")) << cajas.Cajas()[0].texto;
        EXPECT_EQ(nullptr, VentanasGrupos().Asistente());
    };
    const std::pair<VentanaPaso, const char*> ventanas[] = {
        {VentanaPaso::Datos, "DatosForm"},
        {VentanaPaso::Cursos, "CursosForm"},
        {VentanaPaso::Alumnos, "AlumForm"},
        {VentanaPaso::AsigCur, "AsigCurForm"},
        {VentanaPaso::Tipos, "TiposForm"},
        {VentanaPaso::Exportar, "ExportarForm"},
        {VentanaPaso::NomAsg, "NomAsgForm"},
        {VentanaPaso::Profes, "ProfesForm"},
        {VentanaPaso::Grupos, "GrupForm"},
        {VentanaPaso::Aulas, "AulasForm"},
        {VentanaPaso::Listados, "SelecListadosForm"},
    };
    for (auto [ventana, nombre] : ventanas) {
        SCOPED_TRACE(nombre);
        tvtest::Restaura sinFabrica(FabricaDe(ventana), FabricaVentanaPaso{});
        fallaNombrando(nombre);
    }
    {
        SCOPED_TRACE("report runner");
        auto sinVista = tvtest::Instalado(inf::InstalaEjecutorInforme, inf::EjecutorInforme{});
        fallaNombrando("la vista previa de los listados");
    }

    // Everything in place: the wizard starts, and shows no box.
    cajas.Limpia();
    EXPECT_EQ(0, arranca());
    EXPECT_TRUE(cajas.Cajas().empty());

    // A step's window emptied after the start: a message names it, and no
    // window opens in its place.
    Crea();
    DatosQueEligen(Carpeta("Curso 2025"));
    w->BSiguienteClick();
    cajas.Limpia();
    tvtest::Restaura sinProfes(FabricaDe(VentanaPaso::Profes), FabricaVentanaPaso{});
    Accion(*w, "MIProfes")->trigger();
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_NE(std::string::npos, cajas.Cajas()[0].texto.find("ProfesForm"));
    EXPECT_EQ(nullptr, w->VentanaPaso());
}

// The listing of a course's students, from the wizard to the program's own
// preview; its page buttons answer the mouse and the keys.
TEST_F(Asistente, UnListadoSeVeEnLaVistaPrevia)
{
    const fs::path d = Carpeta("Curso 2025");
    tvtest::AnadeFilas(d, "alum",
                       {{{"NOMBRE", "Zamora Gil, Ana"}, {"TNC", "DESO1"}, {"GRUPO", "A"}, {"EXPED", "1"}},
                        {{"NOMBRE", "Abad Ruiz, Luis"}, {"TNC", "DESO1"}, {"GRUPO", "B"}, {"EXPED", "2"}}});
    Crea();
    DatosQueEligen(d);
    w->BSiguienteClick();
    w->Estado().TncActual = w->Estado().CursoActual = "DESO1";

    bool vista = false;
    AlAparecerModal([&](QWidget* m) {
        auto* opciones = qobject_cast<TSelecListadosForm*>(m);
        ASSERT_NE(nullptr, opciones);
        AlAparecerModal([&](QWidget* m2) {
            auto* v = qobject_cast<inf::TFormVistaPrevia*>(m2);
            ASSERT_NE(nullptr, v);
            vista = true;
            EXPECT_EQ(2u, v->Doc().paginas.size()); // groups A and B
            auto* pagina = v->findChild<QLabel*>(QStringLiteral("labPagina"));
            ASSERT_NE(nullptr, pagina);
            auto boton = [v](const char* nombre) {
                return v->findChild<QPushButton*>(QString::fromLatin1(nombre));
            };
            const std::tuple<const char*, bool, int> pasos[] = {{"BUltima", true, 2},
                                                                {"BAnterior", false, 1},
                                                                {"BSiguiente", true, 2},
                                                                {"BPrimera", false, 1}};
            for (auto [nombre, raton, esperada] : pasos) {
                SCOPED_TRACE(nombre);
                if (raton)
                    Clic(boton(nombre));
                else
                    tvtest::Pulsa(boton(nombre), Qt::Key_Space, QStringLiteral(" "));
                EXPECT_EQ(esperada, v->PaginaActual());
                EXPECT_EQ(QStringLiteral("Página %1 de 2").arg(esperada), pagina->text());
            }
            boton("BCerrar")->click();
        });
        Control<QPushButton>(*opciones, "BitBtn1").click();
    });
    Accion(*w, "MIListados")->trigger();
    EXPECT_TRUE(vista);
    EXPECT_EQ(24, w->Estado().Paso);
    EXPECT_TRUE(cajas.Cajas().empty());
}
