// A command stopped by a table another program keeps (it holds the table's
// lock and is stopped) changes nothing before it stops: the data set in
// memory, what the data frame shows and every byte of the program folder
// stay as they were, a box says why, and once that program is gone the same
// command works. The delete of a subject name still in use and "Poner" (which
// writes the subject lines back and makes the presets' table) go through the
// program's own wiring.
#include "common/DuenoDetenido.h"
#include "common/FotoCarpeta.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "common/TarvelActivo.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/ParamGen.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/CerrojoTabla.h"
#include "shell/ArchivoDatos.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/RejillaDibujo.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

class OrdenRehusada : public tvtest::ConTarvelActivo
{
  protected:
    // What the user has: the data set in memory, the window's title, the data
    // frame and its page, and the rows the subject names' and the lines'
    // grids show with the current one.
    std::string Estado()
    {
        std::string s = entorno::ImagenArchivoDatos() + "|" + w->windowTitle().toStdString() + "|" +
                        std::to_string(reinterpret_cast<uintptr_t>(w->VentanaDatos())) + "|" +
                        std::to_string(static_cast<int>(Datos()->PaginaActiva()));
        for (const char* nombre : {"DBGridNomAsg", "DBGridAsig"}) {
            plat::RejillaTabla* r = Datos()->Rejilla(nombre);
            if (!r || !r->Modelo()) continue;
            const plat::ModeloTabla& m = *r->Modelo();
            s += "|" + std::to_string(r->currentIndex().row()) + ":";
            for (int f = 0; f < m.rowCount(); ++f)
                for (int c = 0; c < m.columnCount(); ++c)
                    s += plat::DeQString(m.data(m.index(f, c)).toString()) + ",";
        }
        return s;
    }
    bool DiceEnUso() const
    {
        for (const plat::CajaMensaje& c : caja->Cajas())
            if (c.texto.find(plat::TextoCerrojoOcupado()) != std::string::npos) {
                // One sentence closed by one full stop.
                EXPECT_NE(c.texto.find("cuando ese programa acabe."), std::string::npos) << c.texto;
                EXPECT_EQ(c.texto.find(".."), std::string::npos) << c.texto;
                return true;
            }
        return false;
    }

    static ino_t Nodo(const fs::path& p)
    {
        struct stat st
        {
        };
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }

  private:
    decltype(tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds())) espera_ =
        tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
};

TEST_F(OrdenRehusada, BorrarUnNombreUsadoConSuTablaRetenidaNoCambiaNada)
{
    Datos()->MuestraPagina(PaginaMarco::NomAsg);
    QApplication::processEvents();
    plat::RejillaTabla* r = Datos()->Rejilla("DBGridNomAsg");
    ASSERT_NE(r, nullptr);
    const auto elige = [&] {
        plat::ModeloTabla& m = *r->Modelo();
        int fila = -1;
        for (int f = 0; f < m.rowCount() && fila < 0; ++f)
            if (plat::DeQString(m.data(m.index(f, m.ColumnaDeCampo("ABREV"))).toString()) == "LEN") fila = f;
        ASSERT_GE(fila, 0);
        r->setFocus();
        r->setCurrentIndex(m.index(fila, m.ColumnaDeCampo("ABREV")));
        QApplication::processEvents();
    };
    const auto suprime = [&] {
        w->Item(ItemMenu::MSuprimirLinea).trigger();
        QApplication::processEvents();
    };
    ASSERT_TRUE(r->Modelo());
    ASSERT_NO_FATAL_FAILURE(elige());
    const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
    const std::string antes = Estado();
    caja->Encola(plat::Respuesta::Si);
    {
        const tvtest::DuenoDetenido dueno(plat::BuscaEnCarpeta(prog, "NomAsg.dbf"));
        ASSERT_TRUE(dueno.Detenido());
        ASSERT_NO_FATAL_FAILURE(suprime());
        EXPECT_TRUE(DiceEnUso()) << "no box says another program is using the table";
        EXPECT_TRUE(Estado() == antes) << "the data set or what the frame shows changed";
        EXPECT_TRUE(tvtest::Fotografia(prog) == archivos) << "a file of the program folder changed";
        EXPECT_EQ(Escuela().DatosModificados, 0);
    }
    caja->Limpia();
    caja->Encola(plat::Respuesta::Si);
    ASSERT_NO_FATAL_FAILURE(elige());
    ASSERT_NO_FATAL_FAILURE(suprime());
    EXPECT_FALSE(DiceEnUso());
    for (int i = 0; i < Escuela().NumNomAsig; ++i)
        EXPECT_NE(std::string(Escuela().NomAsig[i].ABREV), "LEN");
    EXPECT_NE(tvtest::Fotografia(prog), archivos);
}

TEST_F(OrdenRehusada, PonerConLasLineasRetenidasNoHaceNiLasConfiguraciones)
{
    const fs::path confgen = plat::BuscaEnCarpeta(prog, TablaConfGenNombre);
    fs::remove(confgen);
    int dialogos = 0;
    const auto poner = [&] {
        tvtest::AlAparecerModal([&dialogos](QWidget* m) {
            ++dialogos;
            if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BSalir"))) b->click();
        });
        w->Item(ItemMenu::MPonerTodas).trigger();
        QApplication::processEvents();
    };
    const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
    const std::string antes = Estado();
    {
        const tvtest::DuenoDetenido dueno(plat::BuscaEnCarpeta(prog, "asig.dbf"));
        ASSERT_TRUE(dueno.Detenido());
        ASSERT_NO_FATAL_FAILURE(poner());
        EXPECT_TRUE(DiceEnUso()) << "no box says another program is using the table";
        EXPECT_EQ(dialogos, 0);
        EXPECT_TRUE(Estado() == antes) << "the data set or what the frame shows changed";
        EXPECT_TRUE(tvtest::Fotografia(prog) == archivos) << "a file of the program folder changed";
        EXPECT_FALSE(fs::exists(confgen));
    }
    caja->Limpia();
    ASSERT_NO_FATAL_FAILURE(poner());
    EXPECT_FALSE(DiceEnUso());
    EXPECT_EQ(dialogos, 1) << "the generation dialog";
    EXPECT_TRUE(fs::exists(confgen));
}

// "Parámetros generales" and "Exportar" stopped by a table another program
// keeps, run from the docked solution window, leave the data check's list
// (Errores.dbf) as it was too: the box says that nothing has changed, and
// nothing under the program folder or the exchange folder has, not even a
// file made again with the same bytes, once the box has closed and the
// focus is back where it was.
TEST_F(OrdenRehusada, ParametrosYExportarRehusadosNoReescribenLaListaDeErrores)
{
    int parametros = 0;
    Fabricas().ParametrosGenerales = [&parametros](TMainForm&) {
        ++parametros;
        return 1;
    };
    const auto usa = [&](ItemMenu item) {
        // The export's wizard, when the export went through, is closed.
        tvtest::AlAparecerModal([](QWidget* m) {
            if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BCerrar"))) b->click();
        });
        ASSERT_TRUE(w->Item(item).isEnabled());
        w->Item(item).trigger();
        QApplication::processEvents();
    };
    // A first export makes the Export folder's tables.
    ASSERT_NO_FATAL_FAILURE(usa(ItemMenu::MExportar));
    ASSERT_FALSE(DiceEnUso());
    // Each box as the user meets it: a window of its own that takes the
    // focus while it is up and gives it back when it closes.
    plat::ManejadorMensajes contestador;
    contestador = plat::InstalaManejadorMensajes([&contestador](const plat::CajaMensaje& c) {
        const plat::Respuesta r = contestador(c);
        const QPointer<QWidget> foco = QApplication::focusWidget();
        {
            QDialog caja;
            auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &caja);
            caja.show();
            QApplication::setActiveWindow(&caja);
            aceptar->setFocus();
            QApplication::processEvents();
        }
        if (foco) {
            QApplication::setActiveWindow(foco->window());
            foco->setFocus();
        }
        QApplication::processEvents();
        return r;
    });
    const struct Devuelve
    {
        plat::ManejadorMensajes& m;
        ~Devuelve() { plat::InstalaManejadorMensajes(m); }
    } devuelve{contestador};
    // The user works in the docked solution window.
    ASSERT_TRUE(Solucion() && Solucion()->Rejilla());
    QApplication::setActiveWindow(w.get());
    Solucion()->Rejilla()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Solucion()->Rejilla()));
    const struct
    {
        ItemMenu orden;
        fs::path retenida;
    } casos[] = {
        {ItemMenu::MParametrosGenerales, plat::BuscaEnCarpeta(prog, "Asig.dbf")},
        {ItemMenu::MExportar, plat::BuscaEnCarpeta(prog, "SOLUC.DBF")},
        {ItemMenu::MExportar, plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF")},
        {ItemMenu::MExportar, plat::BuscaEnCarpeta(plat::BuscaEnCarpeta(prog, "Export"), "Prof.dbf")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.retenida.string());
        ASSERT_TRUE(fs::exists(c.retenida));
        caja->Limpia();
        parametros = 0;
        const std::string antes = Estado();
        const tvtest::FotoCarpeta programa = tvtest::Fotografia(prog),
                                  intercambio = tvtest::Fotografia(qtemp);
        const auto errores = Nodo(plat::BuscaEnCarpeta(prog, "Errores.dbf"));
        {
            const tvtest::DuenoDetenido dueno(c.retenida);
            ASSERT_TRUE(dueno.Detenido());
            ASSERT_NO_FATAL_FAILURE(usa(c.orden));
            EXPECT_TRUE(DiceEnUso()) << "no box says another program is using the table";
        }
        EXPECT_EQ(parametros, 0);
        EXPECT_TRUE(Estado() == antes) << "the data set or what the frame shows changed";
        EXPECT_EQ(Nodo(plat::BuscaEnCarpeta(prog, "Errores.dbf")), errores)
            << "the check's list was made again";
        EXPECT_TRUE(tvtest::Fotografia(prog) == programa) << "a file of the program folder changed";
        EXPECT_TRUE(tvtest::Fotografia(qtemp) == intercambio) << "a file of the exchange folder changed";
    }
}

} // namespace
