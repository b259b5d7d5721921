// The hand edits of step 5 on a fixture course: the move dialog's checks,
// moves through the window's buttons, and the two edit dialogs over the
// working copies, each with a capture.
#include "common/ControlDeVentana.h"
#include "common/CursoTipos.h"
#include "common/ModalPrueba.h"
#include "organiser/ui/EdiTipos.h"
#include "organiser/ui/TiposForm.h"
#include "organiser/ui/TrasladarForm.h"
#include "organiser/ui/VistaAgrupada.h"
#include "platform/Mensajes.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/TextoQt.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using tvtest::Control;
using tvtest::kCursoTipos;
using tvtest::TipoEn;

namespace {

// NALUM of a copy's row (-1 when no row has that N).
int Alumnos(const std::filesystem::path& dir, const char* tabla, int n)
{
    plat::Tabla t(dir.string(), tabla);
    t.FijaIndice("N");
    t.Abre();
    return t.BuscaClave({n}) ? t("NALUM").ComoEntero() : -1;
}

std::string CampoDe(const std::filesystem::path& dir, const char* tabla, int n, const char* campo)
{
    plat::Tabla t(dir.string(), tabla);
    t.FijaIndice("N");
    t.Abre();
    return t.BuscaClave({n}) ? t(campo).ComoTexto() : "?";
}

// Types 1 (ING, 12), 2 (FRA, 4) and 3 (FRA, option A, 6); placed types 4
// (group B, 3, equal to type 1) and 5 (group A, 2, equal to type 2).
class EdicionTipos : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::CreaCursoTipos(dir.Ruta());
        tvtest::AnadeFilas(
            dir.Ruta(), "tipos",
            {TipoEn(kCursoTipos, 0, 12, {{"MAT", "", ""}, {"LEN", "", ""}, {"ING", "", ""}}),
             TipoEn(kCursoTipos, 0, 4, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "", ""}}),
             TipoEn(kCursoTipos, 0, 6, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "", ""}}, "", "A")});
        tvtest::AnadeFilas(
            dir.Ruta(), "tipgrup",
            {TipoEn(kCursoTipos, 0, 3, {{"ING", "a", "x"}, {"MAT", "", ""}, {"LEN", "", ""}}, "B"),
             TipoEn(kCursoTipos, 0, 2, {{"MAT", "", ""}, {"LEN", "", ""}, {"FRA", "b", ""}}, "A")});
        estado.TurnoActual = "D";
        estado.NivelActual = "ESO";
        estado.CursoActual = "1";
        estado.TncActual = kCursoTipos;
        w = std::make_unique<TTiposForm>(nullptr, estado, dir.Ruta().string());
        w->resize(1200, 700);
        w->show();
    }
    void TearDown() override { w.reset(); }
    std::filesystem::path Dir() const { return dir.Ruta(); }
    // The window's views of the types and of the placed types, and its buttons.
    TVistaAgrupada* Tipos() const { return &Control<TVistaAgrupada>(*w, "ODBRVTipos"); }
    TVistaAgrupada* Grupos() const { return &Control<TVistaAgrupada>(*w, "ODBRVTipGrup"); }
    QPushButton* Boton(const char* nombre) const { return &Control<QPushButton>(*w, nombre); }

    tvtest::CarpetaTemporal dir;
    organizador::EstadoOrganizador estado;
    plat::Contestador cajas;
    std::unique_ptr<TTiposForm> w;
};

// Types `texto` into `w` key by key, as the user does.
void Teclea(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
    }
}

// Acts on the modal window named `nombre` once it is up (over another modal).
void AlAparecerModalNombrado(const char* nombre, std::function<void(QWidget*)> accion)
{
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, nombre, accion] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m->objectName() != QLatin1String(nombre)) return;
        t->stop();
        t->deleteLater();
        accion(m);
    });
    t->start();
}

} // namespace

TEST(TrasladarForm, RehusaNumerosFueraDeLoOfrecidoYGruposDeDosCaracteres)
{
    plat::Contestador cajas;
    TTrasladarForm d(nullptr);
    d.Prepara(TTrasladarForm::kAGrupo, {"Trasladar SubTipo a Grupo", "SubTp: Op:  Rep:NO--ING", 5});
    d.show();
    EXPECT_EQ(QStringLiteral("Trasladar SubTipo a Grupo"), d.windowTitle());
    EXPECT_EQ(5, Control<QSpinBox>(d, "SENumero").value());
    EXPECT_TRUE(Control<QLineEdit>(d, "EdGrupo").isVisibleTo(&d));
    Control<QLineEdit>(d, "EdGrupo").setText(QStringLiteral("B"));
    tvtest::Captura(&d, "trasladar.png");

    // 0 and a number above the one offered, every time OK is pressed.
    for (int n : {0, 6, 6, 99}) {
        Control<QSpinBox>(d, "SENumero").setValue(n);
        Control<QPushButton>(d, "BOK").click();
        EXPECT_TRUE(d.isVisible()) << n;
    }
    ASSERT_EQ(4u, cajas.Cajas().size());
    EXPECT_EQ("N\xFAmero de alumnos incorrecto", cajas.Cajas()[3].texto);

    // Two characters, or one that is no letter or digit.
    Control<QSpinBox>(d, "SENumero").setValue(5);
    for (const char* g : {"AB", "-"}) {
        Control<QLineEdit>(d, "EdGrupo").setText(QString::fromLatin1(g));
        Control<QPushButton>(d, "BOK").click();
        EXPECT_TRUE(d.isVisible()) << g;
    }
    ASSERT_EQ(6u, cajas.Cajas().size());
    EXPECT_EQ("El grupo debe ser una letra o una cifra", cajas.Cajas()[5].texto);

    // No group: OK and Cancel; Cancel abandons the move.
    Control<QLineEdit>(d, "EdGrupo").clear();
    cajas.Encola(plat::Respuesta::Cancelar);
    Control<QPushButton>(d, "BOK").click();
    ASSERT_EQ(7u, cajas.Cajas().size());
    EXPECT_EQ("No se ha especificado grupo", cajas.Cajas()[6].texto);
    EXPECT_EQ(plat::Botones::AceptarCancelar, cajas.Cajas()[6].botones);
    EXPECT_EQ(QDialog::Rejected, d.result());
    d.show();
    Control<QPushButton>(d, "BOK").click(); // OK: on with an empty group
    EXPECT_EQ(QDialog::Accepted, d.result());
    d.show();
    Control<QLineEdit>(d, "EdGrupo").setText(QStringLiteral("7"));
    Control<QPushButton>(d, "BOK").click();
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(8u, cajas.Cajas().size());

    // Back to the types: no group asked, any group text ignored.
    TTrasladarForm v(nullptr);
    v.Prepara(TTrasladarForm::kATipos, {"Trasladar Grupo a Tipos", "Grupo: A", 0});
    v.show();
    EXPECT_FALSE(Control<QLineEdit>(v, "EdGrupo").isVisibleTo(&v));
    EXPECT_FALSE(Control<QLabel>(v, "LabGrupo").isVisibleTo(&v));
    Control<QPushButton>(v, "BOK").click(); // a group of 0 offers nothing to move
    EXPECT_TRUE(v.isVisible());
}

TEST_F(EdicionTipos, LosBotonesMuevenAlumnosEntreTiposYGrupos)
{
    EXPECT_EQ(12, Alumnos(Dir(), "tipos2", 1));
    Tipos()->setFocus();
    QApplication::processEvents();
    Tipos()->setCurrentItem(Tipos()->FilaDeN(1));
    tvtest::AlAparecerModal([](QWidget* m) {
        auto* d = qobject_cast<TTrasladarForm*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("Trasladar SubTipo a Grupo"), d->windowTitle());
        EXPECT_EQ(12, Control<QSpinBox>(*d, "SENumero").value());
        Control<QSpinBox>(*d, "SENumero").setValue(5);
        Control<QLineEdit>(*d, "EdGrupo").setText(QStringLiteral("B"));
        Control<QPushButton>(*d, "BOK").click();
    });
    Boton("BTrasladarAbajo")->click();
    EXPECT_EQ(7, Alumnos(Dir(), "tipos2", 1));
    EXPECT_EQ(8, Alumnos(Dir(), "tipgrup2", 4));
    EXPECT_EQ("a", CampoDe(Dir(), "tipgrup2", 4, "DIV1")); // the group's divisions stay

    // The whole of group A back to the types: its row is gone, type 2 grows.
    Grupos()->setFocus();
    QApplication::processEvents();
    Grupos()->setCurrentItem(Grupos()->Cabecera("A"));
    tvtest::AlAparecerModal([](QWidget* m) {
        auto* d = qobject_cast<TTrasladarForm*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("Trasladar Grupo a Tipos"), d->windowTitle());
        EXPECT_EQ(QStringLiteral("Grupo: A"), Control<QLabel>(*d, "LabTipo").text());
        Control<QPushButton>(*d, "BOK").click();
    });
    Boton("BTrasladarArriba")->click();
    EXPECT_EQ(-1, Alumnos(Dir(), "tipgrup2", 5));
    EXPECT_EQ(6, Alumnos(Dir(), "tipos2", 2));
    EXPECT_EQ(nullptr, Grupos()->Cabecera("A"));

    // Cancel changes no row.
    Grupos()->setCurrentItem(Grupos()->Cabecera("B"));
    tvtest::AlAparecerModal([](QWidget* m) { Control<QPushButton>(*m, "BCancelar").click(); });
    Boton("BTrasladarArriba")->click();
    EXPECT_EQ(8, Alumnos(Dir(), "tipgrup2", 4));
}

// The student list shows the selection's students as each move leaves them:
// moved students leave it, and a group that is gone lists nobody.
TEST_F(EdicionTipos, LaListaDeAlumnosSigueALosTraslados)
{
    auto lista = [&] {
        QStringList v;
        for (int i = 0; i < Control<QListWidget>(*w, "ListBoxAlum").count(); ++i)
            v << Control<QListWidget>(*w, "ListBoxAlum").item(i)->text();
        return v;
    };
    auto traslada = [&](QPushButton* boton, int n, const char* grupo) {
        tvtest::AlAparecerModal([n, grupo](QWidget* m) {
            auto* d = qobject_cast<TTrasladarForm*>(m);
            ASSERT_NE(nullptr, d);
            Control<QSpinBox>(*d, "SENumero").setValue(n);
            Control<QLineEdit>(*d, "EdGrupo").setText(QString::fromLatin1(grupo));
            Control<QPushButton>(*d, "BOK").click();
        });
        boton->click();
    };
    const QStringList ambos = {QStringLiteral("1 - Luis"), QStringLiteral("2 - Pablo")};

    // The view that last gets the focus has its move button enabled.
    auto enfoca = [&](QWidget* vista) {
        w->activateWindow();
        vista->setFocus();
        QApplication::processEvents();
    };
    // The students are placed again after any move, a cancelled one too:
    // group A (two places) takes Luis and Pablo.
    enfoca(Grupos());
    Grupos()->setCurrentItem(Grupos()->Cabecera("A"));
    tvtest::AlAparecerModal([](QWidget* m) { Control<QPushButton>(*m, "BCancelar").click(); });
    Boton("BTrasladarArriba")->click();
    EXPECT_EQ(lista(), ambos);
    traslada(Boton("BTrasladarArriba"), 2, "");
    EXPECT_EQ(nullptr, Grupos()->Cabecera("A"));
    EXPECT_EQ(lista(), QStringList());

    // Type 2 now holds them; both go to group C and the type lists nobody,
    // still selected.
    enfoca(Tipos());
    Tipos()->setCurrentItem(Tipos()->FilaDeN(2));
    EXPECT_EQ(lista(), ambos);
    traslada(Boton("BTrasladarAbajo"), 2, "C");
    ASSERT_TRUE(Tipos()->Seleccion());
    EXPECT_EQ(2, Tipos()->Seleccion()->N);
    EXPECT_EQ(lista(), QStringList());

    // One of group C's row back: the group, still selected, lists the other.
    enfoca(Grupos());
    Grupos()->setCurrentItem(Grupos()->Cabecera("C"));
    EXPECT_EQ(lista(), ambos);
    traslada(Boton("BTrasladarArriba"), 1, "");
    EXPECT_EQ(lista().size(), 1);
}

// A types dialog freed with a row it could not write (its window goes
// before the dialog closes) says so as it goes, as every command's error is
// said; the working copy keeps the rows it had.
TEST_F(EdicionTipos, UnDialogoQueSeVaConUnaFilaSinEscribirLoDice)
{
    const auto filas = [&] {
        plat::Tabla t(Dir().string(), "tipos2");
        t.Abre();
        return t.NumRegistros();
    };
    const auto antes = filas();
    {
        TEdiTiposForm2 d(*w);
        d.AnadeFila();
        d.Tabla()("NALUM").FijaEntero(3);
        d.Tabla().AntesDePublicar = [](plat::Tabla&) { throw plat::ErrorTabla("Tabla tipos2: no cabe"); };
        cajas.Limpia();
    }
    ASSERT_EQ(1u, cajas.Cajas().size());
    EXPECT_EQ("Tabla tipos2: no cabe", cajas.Cajas()[0].texto);
    EXPECT_EQ("Atenci\xF3n", cajas.Cajas()[0].titulo);
    EXPECT_EQ(antes, filas());
}

TEST_F(EdicionTipos, LosTiposSeEditanPorBloques)
{
    const int ultimo = w->Paso().UltimoNTipos;
    const std::string bloque = CampoDe(Dir(), "tipos2", 2, "ASIGS");
    Tipos()->setCurrentItem(Tipos()->FilaDeN(2));
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TEdiTiposForm2*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QString::fromUtf8("Edición de tipos en grupos"), d->windowTitle());
        EXPECT_EQ(plat::AQString(bloque), Control<QComboBox>(*d, "CBBloques").currentText());
        EXPECT_EQ(4, Control<QComboBox>(*d, "CBBloques").count()); // "Todos" and three blocks
        EXPECT_EQ(1, d->Tabla().NumRegistros());
        d->Elige(QStringLiteral("Todos"));
        EXPECT_EQ(3, d->Tabla().NumRegistros());
        EXPECT_EQ(CampoDe(Dir(), "tipos2", 1, "ASIGS"), d->Bloque());
        d->Elige(plat::AQString(bloque));
        EXPECT_EQ(bloque, d->Bloque());
        d->AnadeFila();
        auto* modelo = Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").Modelo();
        const int fila = modelo->FilaActual();
        ASSERT_EQ(1, fila);
        EXPECT_TRUE(modelo->setData(modelo->index(fila, 0), QStringLiteral("3")));
        EXPECT_EQ(2, d->Tabla().NumRegistros()); // in sight under the block's filter
        d->resize(1000, 300);
        tvtest::Captura(d, "editipos.png");
        Control<QPushButton>(*d, "BCerrar").click();
    });
    Boton("BEditarTipos")->click();
    EXPECT_EQ(ultimo + 1, w->Paso().UltimoNTipos);
    EXPECT_EQ(3, Alumnos(Dir(), "tipos2", ultimo + 1));
    EXPECT_EQ(kCursoTipos, CampoDe(Dir(), "tipos2", ultimo + 1, "TNC"));

    // A second opening numbers its row after the first's.
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TEdiTiposForm2*>(m);
        ASSERT_NE(nullptr, d);
        d->AnadeFila();
        auto* modelo = Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").Modelo();
        EXPECT_TRUE(modelo->setData(modelo->index(modelo->FilaActual(), 0), QStringLiteral("1")));
        Control<QPushButton>(*d, "BCerrar").click();
    });
    Boton("BEditarTipos")->click();
    EXPECT_EQ(1, Alumnos(Dir(), "tipos2", ultimo + 2));
}

// Each types dialog hands its own block to the rows added in it, whatever
// block another dialog showed meanwhile.
TEST_F(EdicionTipos, CadaDialogoDeTiposDaSuBloqueASusFilas)
{
    const std::string primero = CampoDe(Dir(), "tipos2", 1, "ASIGS");
    const std::string segundo = CampoDe(Dir(), "tipos2", 2, "ASIGS");
    ASSERT_NE(primero, segundo);
    const int ultimo = w->Paso().UltimoNTipos;
    Tipos()->setCurrentItem(Tipos()->FilaDeN(1));
    TEdiTiposForm2 uno(*w);
    EXPECT_EQ(primero, uno.Bloque());
    {
        Tipos()->setCurrentItem(Tipos()->FilaDeN(2));
        TEdiTiposForm2 otro(*w);
        EXPECT_EQ(segundo, otro.Bloque());
        otro.reject();
    }
    uno.AnadeFila();
    auto* modelo = Control<plat::RejillaTabla>(uno, "wwDBGridTipGrup").Modelo();
    EXPECT_TRUE(modelo->setData(modelo->index(modelo->FilaActual(), 0), QStringLiteral("2")));
    uno.accept();
    EXPECT_EQ(2, Alumnos(Dir(), "tipos2", ultimo + 1));
    EXPECT_EQ(primero, CampoDe(Dir(), "tipos2", ultimo + 1, "ASIGS"));
}

TEST_F(EdicionTipos, LosGruposEditanDivisionesYConexiones)
{
    Grupos()->setCurrentItem(Grupos()->Cabecera("B"));
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TEdiTipGrupForm2*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("B"), Control<QComboBox>(*d, "CBGrupos").currentText());
        EXPECT_EQ(3, Control<QComboBox>(*d, "CBGrupos").count());
        EXPECT_EQ(1, d->Tabla().NumRegistros());
        auto* modelo = Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").Modelo();
        for (const char* c : {"NALUM", "GRUPO", "OPCION", "REPITE", "ASIG1"})
            EXPECT_FALSE(modelo->flags(modelo->index(0, modelo->ColumnaDeCampo(c))) & Qt::ItemIsEditable)
                << c;
        for (const char* c : {"DIV1", "CON1", "DIV20", "CON20"})
            EXPECT_TRUE(modelo->flags(modelo->index(0, modelo->ColumnaDeCampo(c))) & Qt::ItemIsEditable) << c;
        // A division is one letter or digit; a label keeps what is typed.
        EXPECT_FALSE(modelo->setData(modelo->index(0, modelo->ColumnaDeCampo("DIV2")), QStringLiteral("-")));
        EXPECT_TRUE(modelo->setData(modelo->index(0, modelo->ColumnaDeCampo("CON2")), QStringLiteral("yz")));
        d->Elige(QStringLiteral("Todos"));
        EXPECT_EQ(2, d->Tabla().NumRegistros());
        d->Elige(QStringLiteral("B"));
        // An edit still open when the dialog closes is kept.
        const QModelIndex div3 = modelo->index(0, modelo->ColumnaDeCampo("DIV3"));
        Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").setCurrentIndex(div3);
        Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").edit(div3);
        auto* editor = Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").viewport()->findChild<QLineEdit*>();
        EXPECT_NE(nullptr, editor);
        if (editor) editor->setText(QStringLiteral("c"));
        d->resize(1000, 300);
        tvtest::Captura(d, "editipgrup.png");
        Control<QPushButton>(*d, "BCerrar").click();
    });
    Boton("BEditarTipGrup")->click();
    EXPECT_EQ("", CampoDe(Dir(), "tipgrup2", 4, "DIV2"));
    EXPECT_EQ("yz", CampoDe(Dir(), "tipgrup2", 4, "CON2"));
    EXPECT_EQ("c", CampoDe(Dir(), "tipgrup2", 4, "DIV3"));

    // A deleted row's students go back to the types.
    Grupos()->setCurrentItem(Grupos()->Cabecera("A"));
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TEdiTipGrupForm2*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("A"), Control<QComboBox>(*d, "CBGrupos").currentText());
        Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").setFocus();
        QKeyEvent borra(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(&Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup"), &borra);
        EXPECT_EQ(0, d->Tabla().NumRegistros());
        Control<QPushButton>(*d, "BCerrar").click();
    });
    Boton("BEditarTipGrup")->click();
    EXPECT_EQ(-1, Alumnos(Dir(), "tipgrup2", 5));
    EXPECT_EQ(6, Alumnos(Dir(), "tipos2", 2));
}

// A subject cell is chosen in the lookup dialog of the course's subjects:
// typing finds it, OK writes it to the copy, Cancel leaves the cell.
TEST_F(EdicionTipos, LaAsignaturaSeEligeEnElDialogoDeBusqueda)
{
    Tipos()->setCurrentItem(Tipos()->FilaDeN(1));
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TEdiTiposForm2*>(m);
        ASSERT_NE(nullptr, d);
        auto* modelo = Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").Modelo();
        const QModelIndex celda = modelo->index(0, modelo->ColumnaDeCampo("ASIG4"));
        auto busca = [&](std::function<void(plat::DialogoBusqueda*)> accion) {
            Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").setCurrentIndex(celda);
            Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").edit(celda);
            auto* editor =
                Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").viewport()->findChild<QLineEdit*>();
            ASSERT_NE(nullptr, editor);
            auto* boton = editor->findChild<QAction*>(QStringLiteral("BotonBusqueda"));
            ASSERT_NE(nullptr, boton);
            AlAparecerModalNombrado("wwDBLookupComboDlg1", [accion](QWidget* b) {
                auto* dlg = qobject_cast<plat::DialogoBusqueda*>(b);
                ASSERT_NE(nullptr, dlg);
                accion(dlg);
            });
            boton->trigger();
        };
        busca([](plat::DialogoBusqueda* dlg) {
            // The working course's subjects only, in the table's order.
            auto* lista = dlg->findChild<QTableWidget*>(QStringLiteral("Lista"));
            auto* buscar = dlg->findChild<QLineEdit*>(QStringLiteral("Buscar"));
            ASSERT_TRUE(lista && buscar);
            QStringList v;
            for (int f = 0; f < lista->rowCount(); ++f)
                v << lista->item(f, 0)->text();
            EXPECT_EQ(v, (QStringList{"MAT", "LEN", "ING", "FRA", "REL"}));
            Teclea(buscar, QStringLiteral("fr"));
            EXPECT_EQ(QStringLiteral("FRA"), dlg->Elegido());
            tvtest::Captura(dlg, "busqueda_asignatura.png");
            dlg->findChild<QPushButton*>(QStringLiteral("BOK"))->click();
        });
        EXPECT_EQ(QStringLiteral("FRA"), modelo->data(celda, Qt::EditRole).toString());
        busca([](plat::DialogoBusqueda* dlg) {
            EXPECT_EQ(QStringLiteral("FRA"), dlg->Elegido()); // the cell's value stands chosen
            auto* buscar = dlg->findChild<QLineEdit*>(QStringLiteral("Buscar"));
            ASSERT_NE(nullptr, buscar);
            Teclea(buscar, QStringLiteral("r"));
            dlg->findChild<QPushButton*>(QStringLiteral("BCancelar"))->click();
        });
        Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").TerminaEdicion();
        EXPECT_EQ(QStringLiteral("FRA"), modelo->data(celda, Qt::EditRole).toString());
        Control<QPushButton>(*d, "BCerrar").click();
    });
    Boton("BEditarTipos")->click();
    EXPECT_EQ("FRA", CampoDe(Dir(), "tipos2", 1, "ASIG4"));
}

// The groups dialog opens on the group chosen in the view, also when the row
// the view remembers for it is no longer in the copy; students, group,
// option and repeater stay fixed while the subjects scroll.
TEST_F(EdicionTipos, ElDialogoDeGruposAbreEnElGrupoElegido)
{
    Grupos()->setCurrentItem(Grupos()->Cabecera("B"));
    {
        // Row 4 (group B) renumbered behind the view: row 5 (group A) comes first.
        plat::Tabla t(Dir().string(), "tipgrup2");
        t.FijaIndice("N");
        t.Abre();
        ASSERT_TRUE(t.BuscaClave({4}));
        t.Edita();
        t("N").FijaEntero(9);
        t.Publica();
    }
    tvtest::AlAparecerModal([&](QWidget* m) {
        auto* d = qobject_cast<TEdiTipGrupForm2*>(m);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("B"), Control<QComboBox>(*d, "CBGrupos").currentText());
        EXPECT_EQ(1, d->Tabla().NumRegistros());
        auto* fija = Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup")
                         .findChild<QTableView*>(QStringLiteral("wwDBGridTipGrupFija"));
        ASSERT_NE(nullptr, fija);
        QStringList fijas;
        for (int c = 0; c < fija->model()->columnCount(); ++c)
            if (!fija->isColumnHidden(c)) fijas << fija->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(fijas, (QStringList{"Alum.", "Gru", "Op", "Rep"}));
        d->resize(900, 300);
        Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup")
            .horizontalScrollBar()
            ->setValue(Control<plat::RejillaTabla>(*d, "wwDBGridTipGrup").horizontalScrollBar()->maximum());
        tvtest::Captura(d, "editipgrup_fijas.png");
        Control<QPushButton>(*d, "BCerrar").click();
    });
    Boton("BEditarTipGrup")->click();
}

// Both dialogs sit over the step-5 window, across the screen from the left:
// the types dialog below the types view, covering the command bar and the
// groups view; the groups dialog over the types view and the command bar.
TEST_F(EdicionTipos, LosDialogosSeColocanSobreLaVentana)
{
    QApplication::processEvents(); // the window laid out as the user sees it
    const QWidget* barra = w->findChild<QWidget*>(QStringLiteral("Panel7"));
    ASSERT_NE(nullptr, barra);
    const int ancho = w->screen()->geometry().width() - 50;
    const int marco = w->frameGeometry().height() - w->height();
    const int arriba = w->frameGeometry().top();
    const std::pair<QPushButton*, QRect> casos[] = {
        {Boton("BEditarTipos"), QRect(20, arriba + marco + Tipos()->height(), ancho,
                                      std::max(barra->height() + Grupos()->height(), 150))},
        {Boton("BEditarTipGrup"),
         QRect(20, arriba, ancho, std::max(marco + Tipos()->height() + barra->height(), 150))},
    };
    for (auto [boton, esperada] : casos) {
        SCOPED_TRACE(boton->objectName().toStdString());
        QRect vista;
        tvtest::AlAparecerModal([&](QWidget* m) {
            vista = m->geometry();
            static_cast<QDialog*>(m)->reject();
        });
        boton->click();
        EXPECT_EQ(esperada, vista);
    }
}
