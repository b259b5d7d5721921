// The report list pages and the comments page of a solution window over the
// fixture school once generated: the fill when a page shows, the grids'
// columns, title-click order and red title, the row commands with a scripted
// editor and generation, and the comments stored before a save or a close.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/DiscoLleno.h"
#include "common/EdicionManual.h"
#include "common/EscuelaPrueba.h"
#include "common/Restaura.h"
#include "common/SolucionGenerada.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Colocacion.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Generacion.h"
#include "model/Idioma.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/RunGeneracion.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "solution/ComentariosSoluc.h"
#include "solution/Seleccion.h"
#include "solution/ui/ListasSoluc.h"
#include "solution/ui/MarcoSoluc.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

// A key with Ctrl as the grid gets it: the shortcut question first, then
// the press when it kept the key.
void Control(QWidget* w, Qt::Key tecla)
{
    QKeyEvent pregunta(QEvent::ShortcutOverride, tecla, Qt::ControlModifier);
    QApplication::sendEvent(w, &pregunta);
    ASSERT_TRUE(pregunta.isAccepted());
    QKeyEvent baja(QEvent::KeyPress, tecla, Qt::ControlModifier);
    QApplication::sendEvent(w, &baja);
}

class ListasMarco : public tvtest::SolucionGenerada
{
  protected:
    tvtest::EdicionGuionada ui;
    InterfazEdicion* anterior_ = nullptr;

    void SetUp() override
    {
        tvtest::SolucionGenerada::SetUp();
        Escuela().HaySolucion = 1;
        anterior_ = InstalaInterfazEdicion(&ui);
        FijaOrdenListas({});
    }
    void TearDown() override
    {
        InstalaInterfazEdicion(anterior_);
        FijaOrdenListas({});
        Escuela().HaySolucion = 0;
        SeleccionEdicion().SesionEditada = -1;
        tvtest::SolucionGenerada::TearDown();
    }

    // Shows a list's page and returns its grid.
    static plat::RejillaTabla* Muestra(TMarcoSoluc& w, TListaSolucion l)
    {
        const char* otras[] = {"TabFijas",  "TabMarcadas", "TabReasig",     "TabNoProhib",
                               "TabNoPref", "TabNoAlter",  "TabInfHorProf", "TabProfDisp"};
        if (l == TListaSolucion::SinColocar || l == TListaSolucion::Colocadas) {
            w.findChild<QTabWidget*>(QStringLiteral("PageControl"))
                ->setCurrentWidget(w.findChild<QWidget*>(l == TListaSolucion::SinColocar
                                                             ? QStringLiteral("TabSinColocar")
                                                             : QStringLiteral("TabColocadas")));
        } else {
            auto* otros = w.findChild<QTabWidget*>(QStringLiteral("PageControlOtros"));
            const char* nombre = otras[static_cast<int>(l) - 2];
            w.findChild<QTabWidget*>(QStringLiteral("PageControl"))
                ->setCurrentWidget(w.findChild<QWidget*>(QStringLiteral("TabOtros")));
            otros->setCurrentWidget(otros->findChild<QWidget*>(QString::fromLatin1(nombre)));
        }
        QApplication::processEvents();
        return w.Listas().RejillaLista(l);
    }
    static int Columna(plat::RejillaTabla* r, const char* campo)
    {
        return r->Modelo()->ColumnaDeCampo(campo);
    }
    static QString Texto(plat::RejillaTabla* r, int fila, const char* campo)
    {
        return r->Modelo()->index(fila, Columna(r, campo)).data().toString();
    }
    static bool Roja(plat::RejillaTabla* r, const char* campo)
    {
        return r->Modelo()
                   ->headerData(Columna(r, campo), Qt::Horizontal, Qt::ForegroundRole)
                   .value<QBrush>()
                   .color() == QColor(Qt::red);
    }
    static void Captura(QWidget& w, const char* nombre)
    {
        const QString capturas = QString::fromStdString(tvtest::CarpetaCapturas().string());
        QDir().mkpath(capturas);
        EXPECT_TRUE(w.grab().save(capturas + QLatin1Char('/') + QString::fromLatin1(nombre)));
    }
    // Unplaced block heads, as "Sin colocar" lists them.
    static int SinColocar()
    {
        int n = 0;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            n += CabezaDeBloque(i) && Escuela().Sesiones[i].Posicion == -1 ? 1 : 0;
        return n;
    }
    // Placed block heads, as "Colocadas" lists them.
    static int Colocadas()
    {
        int n = 0;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            n += CabezaDeBloque(i) && Escuela().Sesiones[i].Posicion != -1 ? 1 : 0;
        return n;
    }
};

TEST_F(ListasMarco, LasPaginasLlenanSusListasAlMostrarse)
{
    ASSERT_GT(Colocadas(), 3);
    TMarcoSoluc w(nullptr, 0);
    w.resize(1100, 520);
    w.show();
    plat::RejillaTabla* r = Muestra(w, TListaSolucion::Colocadas);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->objectName(), QStringLiteral("DBGridColocadas"));
    EXPECT_EQ(w.ListaActualNombre(), "colocadas");
    ASSERT_EQ(r->Modelo()->rowCount(), Colocadas());
    EXPECT_EQ(Texto(r, 0, "NUM"), QStringLiteral("1"));
    EXPECT_EQ(Columna(r, "POSICION"), -1);
    // Two-line titles from the captions.
    EXPECT_EQ(r->Modelo()->headerData(Columna(r, "PROFR"), Qt::Horizontal).toString(),
              QStringLiteral("Prof.\nReasig"));
    EXPECT_EQ(r->Modelo()->headerData(Columna(r, "DIAHORA"), Qt::Horizontal).toString(),
              QStringLiteral("Dia (Hora)"));
    Captura(w, "listas-colocadas.png");

    // Editing the timetable leaves the list as it is until its page shows again.
    const int primera = std::atoi(plat::DeQString(Texto(r, 0, "NUM")).c_str());
    EXPECT_EQ(primera, 1);
    QuitaAnillo(modulo->TablaColocadas("POSICION").ComoEntero());
    EXPECT_EQ(r->Modelo()->rowCount(), Colocadas() + 1);
    Muestra(w, TListaSolucion::SinColocar);
    r = Muestra(w, TListaSolucion::Colocadas);
    EXPECT_EQ(r->Modelo()->rowCount(), Colocadas());

    // The teacher lists: one row per teacher; the week's hours as columns.
    plat::RejillaTabla* info = Muestra(w, TListaSolucion::InfoProf);
    EXPECT_EQ(w.ListaActualNombre(), "infoprof");
    ASSERT_EQ(info->Modelo()->rowCount(), Escuela().NumProfes);
    EXPECT_EQ(Texto(info, 0, "PROF"), QStringLiteral("P1"));
    Captura(w, "listas-infoprof.png");
    plat::RejillaTabla* disp = Muestra(w, TListaSolucion::ProfDisp);
    EXPECT_EQ(disp->Modelo()->columnCount(), 3 + 5 * 6);
    EXPECT_GE(Columna(disp, "V6"), 0);
    EXPECT_EQ(Columna(disp, "V7"), -1);
    EXPECT_EQ(Columna(disp, "S1"), -1);
}

// A list whose table cannot be written (the disk full under it) is not shown,
// neither empty nor as the table last held it: its page says it could not be
// made and why, the box says so too, and once the disk takes it again the
// page shows the list.
TEST_F(ListasMarco, UnaListaQueNoSePuedeHacerLoDiceEnSuPagina)
{
    ASSERT_GT(Colocadas(), 3);
    TMarcoSoluc w(nullptr, 0);
    w.resize(1100, 520);
    w.show();
    for (TListaSolucion l : {TListaSolucion::Colocadas, TListaSolucion::SinColocar, TListaSolucion::InfoProf,
                             TListaSolucion::ProfDisp}) {
        SCOPED_TRACE(NombreLista(l));
        Muestra(w, TListaSolucion::Fijas);
        plat::Tabla* t = TablaDeLista(*modulo, l);
        ASSERT_TRUE(t);
        const std::filesystem::path archivo = t->Ruta();
        plat::RejillaTabla* r = nullptr;
        QLabel* aviso = nullptr;
        {
            tvtest::DiscoLleno lleno(archivo);
            contesta.Limpia();
            r = Muestra(w, l);
            ASSERT_TRUE(r);
            aviso = r->parentWidget()->findChild<QLabel*>(QStringLiteral("labListaNoHecha"));
            ASSERT_TRUE(aviso);
            ASSERT_EQ(contesta.Cajas().size(), 1u);
            const std::string porQue = contesta.Cajas()[0].texto;
            EXPECT_NE(porQue.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << porQue;
            EXPECT_FALSE(r->isVisible()) << "no list is shown as the whole one";
            EXPECT_TRUE(aviso->isVisible());
            EXPECT_TRUE(aviso->text().startsWith(QStringLiteral("No se ha podido hacer la lista.")));
            EXPECT_TRUE(aviso->text().contains(plat::AQString(porQue))) << aviso->text().toStdString();
            if (l == TListaSolucion::Colocadas) Captura(w, "listas-no-hecha.png");
        }
        contesta.Limpia();
        Muestra(w, TListaSolucion::Fijas);
        r = Muestra(w, l);
        EXPECT_TRUE(contesta.Cajas().empty());
        EXPECT_TRUE(r->isVisible());
        EXPECT_FALSE(aviso->isVisible());
        const int filas = l == TListaSolucion::Colocadas    ? Colocadas()
                          : l == TListaSolucion::SinColocar ? SinColocar()
                                                            : Escuela().NumProfes;
        EXPECT_EQ(r->Modelo()->rowCount(), filas);
    }
}

TEST_F(ListasMarco, LosClicsEnTitulosOrdenanLaListaYPonenRojoSuTitulo)
{
    // Every placed head fixed, so "Fijas" has rows to order.
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (CabezaDeBloque(i) && Escuela().Sesiones[i].Posicion >= 0)
            Escuela().Sesiones[i].Marcas = MarcaFija;
    TMarcoSoluc w(nullptr, 0), otra(nullptr, 1);
    w.resize(1100, 520);
    w.show();
    plat::RejillaTabla* r = Muestra(w, TListaSolucion::Fijas);
    Muestra(otra, TListaSolucion::Fijas);
    ASSERT_GT(r->Modelo()->rowCount(), 1);
    EXPECT_FALSE(Roja(r, "NUM"));
    emit r->horizontalHeader()->sectionClicked(Columna(r, "SESION"));
    EXPECT_EQ(modulo->TablaFijas.Indice(), "SESION");
    EXPECT_EQ(OrdenListas(), "TablaFijasSESION");
    EXPECT_TRUE(Roja(r, "SESION"));
    EXPECT_FALSE(Roja(r, "NUM"));
    // The shared table: the other window's grid shows the same order and title.
    EXPECT_TRUE(Roja(otra.Listas().RejillaLista(TListaSolucion::Fijas), "SESION"));
    for (int f = 1; f < r->Modelo()->rowCount(); ++f)
        EXPECT_LE(Texto(r, f - 1, "SESION"), Texto(r, f, "SESION"));
    emit r->horizontalHeader()->sectionClicked(Columna(r, "NUM"));
    EXPECT_TRUE(Roja(r, "NUM"));
    EXPECT_FALSE(Roja(r, "SESION"));
    for (int f = 0; f < r->Modelo()->rowCount(); ++f)
        EXPECT_EQ(Texto(r, f, "NUM").toInt(), f + 1);
    // A refill puts the order of the numbers back and no title is red.
    emit r->horizontalHeader()->sectionClicked(Columna(r, "ASIG"));
    Muestra(w, TListaSolucion::Marcadas);
    r = Muestra(w, TListaSolucion::Fijas);
    EXPECT_EQ(modulo->TablaFijas.Indice(), "NUM");
    EXPECT_FALSE(Roja(r, "ASIG"));
    EXPECT_EQ(OrdenListas(), "");

    // "Prof. disp": Saturday and the ninth hour do not order; L3 puts the
    // teachers free then first.
    plat::RejillaTabla* disp = Muestra(w, TListaSolucion::ProfDisp);
    for (const char* campo : {"S3", "L9"}) {
        w.Listas().DBGridSinColocarTitleButtonClick(TListaSolucion::ProfDisp, campo);
        EXPECT_EQ(modulo->TablaProfDisp.Indice(), "NUM") << campo;
    }
    emit disp->horizontalHeader()->sectionClicked(Columna(disp, "L3"));
    EXPECT_EQ(modulo->TablaProfDisp.Indice(), "L3");
    int libres = 0;
    for (int p = 0; p < Escuela().NumProfes; ++p) {
        const int c = 2 * (0 * Escuela().NumHoras + 2);
        libres += Escuela().Profes[p].Ocupacion[c] < 0 && Escuela().Profes[p].Ocupacion[c + 1] < 0 ? 1 : 0;
    }
    ASSERT_GT(libres, 0);
    ASSERT_LT(libres, Escuela().NumProfes);
    for (int f = 0; f < Escuela().NumProfes; ++f)
        EXPECT_EQ(Texto(disp, f, "L3"), f < libres ? QStringLiteral("D") : QString()) << f;

    // "Info. prof": the most gap hours first.
    plat::RejillaTabla* info = Muestra(w, TListaSolucion::InfoProf);
    emit info->horizontalHeader()->sectionClicked(Columna(info, "HUECOS"));
    for (int f = 1; f < info->Modelo()->rowCount(); ++f)
        EXPECT_GE(Texto(info, f - 1, "HUECOS").toDouble(), Texto(info, f, "HUECOS").toDouble());
    EXPECT_TRUE(Roja(info, "HUECOS"));
}

TEST_F(ListasMarco, TitulosYColumnasSiguenElIdiomaYLosParametros)
{
    TMarcoSoluc w(nullptr, 0);
    w.show();
    plat::RejillaTabla* r = Muestra(w, TListaSolucion::Colocadas);
    EXPECT_GE(Columna(r, "CONFLEX"), 0);
    tvtest::Restaura flex(Escuela().ConexionesFlexibles, 0);
    ASSERT_TRUE(plat::EscribeArchivoAtomico(carpeta / "L.IDI", "[Otros]\r\nSReasig=Otro\r\n",
                                            plat::Enlace::Reemplaza));
    AbreIdioma(carpeta / "L.IDI");
    const tvtest::AlSalir cierra([] { CierraIdioma(); });
    w.TraduceTextos();
    for (const char* campo : {"PROFR", "GRUPR", "AULAR"})
        EXPECT_TRUE(r->Modelo()
                        ->headerData(Columna(r, campo), Qt::Horizontal)
                        .toString()
                        .endsWith(QStringLiteral("\nOtro")))
            << campo;
    for (TListaSolucion l : {TListaSolucion::SinColocar, TListaSolucion::NoAlter}) {
        EXPECT_EQ(Columna(w.Listas().RejillaLista(l), "CONFLEX"), -1);
        EXPECT_EQ(Columna(w.Listas().RejillaLista(l), "NIVELCON"), -1);
    }
    // Switched on again, the columns come back.
    Escuela().ConexionesFlexibles = 1;
    w.TraduceTextos();
    EXPECT_GE(Columna(r, "NIVELCON"), 0);
}

// Every title of every list reads whole: no column is narrower than a line
// of its title, also after a refill and with flexible connections shown.
// On screen a list's column is as wide as its title, every line of it, and
// as its widest cell: no text is cut.
TEST_F(ListasMarco, CadaColumnaEsTanAnchaComoSuTituloYSuCeldaMasAncha)
{
    tvtest::Restaura flex(Escuela().ConexionesFlexibles, 1);
    // Day names as long as the configuration takes them: "(day) (hour)" cells
    // wider than the column's characters.
    char dias[7][LongNombreDia];
    std::memcpy(dias, IdiomaActual().NombresDias, sizeof dias);
    tvtest::AlSalir vuelveDias([&] { std::memcpy(IdiomaActual().NombresDias, dias, sizeof dias); });
    for (auto& d : IdiomaActual().NombresDias)
        CopiaCampo(d, "MIERCOLES MIERCOLES");
    TMarcoSoluc w(nullptr, 0);
    w.resize(1100, 520);
    w.show();
    const TListaSolucion listas[] = {TListaSolucion::SinColocar, TListaSolucion::Colocadas,
                                     TListaSolucion::Fijas,      TListaSolucion::Marcadas,
                                     TListaSolucion::Libres,     TListaSolucion::NoProhib,
                                     TListaSolucion::NoPref,     TListaSolucion::NoAlter,
                                     TListaSolucion::InfoProf,   TListaSolucion::ProfDisp};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (TListaSolucion l : listas) {
            plat::RejillaTabla* r = Muestra(w, l);
            ASSERT_TRUE(r);
            QHeaderView* h = r->horizontalHeader();
            const QFontMetrics fm(h->font());
            const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < r->Modelo()->columnCount(); ++c) {
                if (h->isSectionHidden(c)) continue;
                const QString titulo = r->Modelo()->headerData(c, Qt::Horizontal).toString();
                for (const QString& linea : titulo.split(QLatin1Char('\n')))
                    EXPECT_GE(r->columnWidth(c), fm.horizontalAdvance(linea) + margen)
                        << static_cast<int>(l) << " " << linea.toStdString();
                const QFontMetrics celdas(r->font());
                const int margenCelda =
                    2 * (r->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, r) + 1);
                for (int f = 0; f < r->Modelo()->rowCount(); ++f) {
                    const QString t = r->Modelo()->index(f, c).data().toString();
                    EXPECT_GE(r->columnWidth(c), celdas.horizontalAdvance(t) + margenCelda)
                        << static_cast<int>(l) << " " << t.toStdString();
                }
            }
        }
}

TEST_F(ListasMarco, LasOrdenesDeFilaActuanSobreLaSesionDeLaFilaActual)
{
    int editadas = 0, editada = -1;
    ServiciosMarcoSoluc s;
    s.EditaSesion = [&](QWidget*, TTipoEntidades, int, int dia, int hueco) {
        ++editadas;
        editada = SeleccionEdicion().SesionEditada;
        EXPECT_EQ(dia, 0);
        EXPECT_EQ(hueco, 0);
    };
    TMarcoSoluc w(nullptr, 2, s);
    w.show();

    // An empty list: nothing happens.
    SeleccionEdicion().SesionEditada = -1;
    plat::RejillaTabla* fijas = Muestra(w, TListaSolucion::Fijas);
    ASSERT_EQ(fijas->Modelo()->rowCount(), 0);
    w.MEditar2Click();
    w.MCopiar1Click();
    w.MMoverGenerarClick();
    EXPECT_EQ(editadas, 0);
    EXPECT_EQ(SeleccionEdicion().SesionEditada, -1);
    EXPECT_TRUE(ui.modos.empty());

    // "Editar" on a row of "Colocadas": the editor on that row's session.
    plat::RejillaTabla* r = Muestra(w, TListaSolucion::Colocadas);
    r->setCurrentIndex(r->Modelo()->index(2, 0));
    const int fila = modulo->TablaColocadas("POSICION").ComoEntero();
    EXPECT_EQ(w.SesionDeFila(), fila);
    w.MEditar2Click();
    EXPECT_EQ(editadas, 1);
    EXPECT_EQ(editada, fila);
    EXPECT_EQ(SeleccionEdicion().SesionEditada, fila);
    // The double click is "Editar" too.
    emit r->doubleClicked(r->Modelo()->index(2, 1));
    EXPECT_EQ(editadas, 2);
    w.MMoverGenerarClick();
    EXPECT_EQ(ui.modos, std::vector<std::string>{"MoverEditada"});
    // "Poner (Generar)" acts only on "Sin colocar".
    w.MPonerGenerarClick();
    EXPECT_EQ(ui.modos.size(), 1u);

    // A row whose session is gone since the fill names nothing.
    const int ultima = Escuela().UltimaSesion;
    Escuela().UltimaSesion = fila - 1;
    EXPECT_EQ(w.SesionDeFila(), -1);
    w.MCopiar1Click();
    Escuela().UltimaSesion = ultima;

    QuitaAnillo(fila);
    r = Muestra(w, TListaSolucion::SinColocar);
    ASSERT_GE(r->Modelo()->rowCount(), 1);
    r->setFocus();
    for (int k = 0; k < r->Modelo()->rowCount(); ++k) {
        r->setCurrentIndex(r->Modelo()->index(k, 0));
        if (w.SesionDeFila() == fila) break;
    }
    ASSERT_EQ(w.SesionDeFila(), fila);
    // The menu's key on the grid.
    Control(r, Qt::Key_G);
    EXPECT_EQ(ui.modos.back(), "PonerEditada");
    EXPECT_EQ(SeleccionEdicion().SesionEditada, fila);

    // With errors listed, editing and generating are off; copying stays.
    Escuela().HayErrores = 1;
    w.Listas().PopupMenuSinColocarPopup();
    auto accion = [&](const char* n) {
        return w.Listas().PopupMenuSinColocar->findChild<QAction*>(QString::fromLatin1(n));
    };
    EXPECT_FALSE(accion("MEditar2")->isEnabled());
    EXPECT_FALSE(accion("MPonerGenerar")->isEnabled());
    EXPECT_TRUE(accion("MCopiar1")->isEnabled());
    EXPECT_TRUE(accion("MAsistentePonerGenerar")->isEnabled());
    Control(r, Qt::Key_E);
    Control(r, Qt::Key_G);
    EXPECT_EQ(editadas, 2);
    EXPECT_EQ(ui.modos.size(), 2u);
    w.Listas().PopupMenuOtrosInformesPopup();
    EXPECT_FALSE(w.Listas()
                     .PopupMenuOtrosInformes->findChild<QAction*>(QStringLiteral("MMoverGenerar3"))
                     ->isEnabled());
    Escuela().HayErrores = 0;
    SeleccionEdicion().SesionEditada = -1;
    Control(r, Qt::Key_C);
    EXPECT_EQ(SeleccionEdicion().SesionEditada, fila);
}

TEST_F(ListasMarco, LosComentariosSeMuestranYSeGuardanAntesDeSalvarOCerrar)
{
    std::memset(Escuela().ComentarioSolucion, 0, LongComentario);
    std::strcpy(Escuela().ComentarioSolucion, "Primera\r\nSegunda\r\n");
    {
        TMarcoSoluc w(nullptr, 0);
        w.resize(900, 500);
        w.show();
        w.MuestraVista(1);
        w.findChild<QTabWidget*>(QStringLiteral("PageControl"))
            ->setCurrentWidget(w.findChild<QWidget*>(QStringLiteral("TabComent")));
        QApplication::processEvents();
        EXPECT_EQ(w.Comentarios().MemoComent->toPlainText(), QStringLiteral("Primera\nSegunda"));
        EXPECT_EQ(w.Comentarios().EdAplicar->text(), plat::AQString(Escuela().Profes[w.Entidad()].ABREV));
        EXPECT_EQ(w.Comentarios().MemoComentIndiv->toPlainText(), QString());
        Captura(w, "listas-comentarios.png");

        // Typed while the memo keeps the focus: a save stores it.
        w.Comentarios().MemoComentIndiv->setFocus();
        w.Comentarios().MemoComentIndiv->setPlainText(QStringLiteral("Tutor"));
        w.Comentarios().MemoComent->setPlainText(QStringLiteral("Nueva"));
        EXPECT_EQ(ComentarioDeSolucion(), "Primera\r\nSegunda\r\n");
        static_cast<InterfazMarcoSoluc&>(w).GuardaComentarios();
        EXPECT_EQ(ComentarioDeSolucion(), "Nueva");
        EXPECT_EQ(ComentarioDeEntidad(TTipoEntidades::Profes, w.Entidad()), "Tutor");

        // Every teacher, and the text typed last kept by the close.
        w.Comentarios().EdAplicar->setText(QStringLiteral("*"));
        w.Comentarios().MemoComentIndiv->setPlainText(QStringLiteral("Todos"));
        w.close();
    }
    for (int p = 0; p < Escuela().NumProfes; ++p)
        EXPECT_EQ(ComentarioDeEntidad(TTipoEntidades::Profes, p), "Todos");
    EXPECT_EQ(ComentarioDeEntidad(TTipoEntidades::Grupos, 0), "");
}

} // namespace
