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

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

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
            if (c.texto.find(plat::TextoCerrojoOcupado()) != std::string::npos) return true;
        return false;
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

} // namespace
