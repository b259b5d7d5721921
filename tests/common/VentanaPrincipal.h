#pragma once
// A fixture for tests of the main window: a program folder and an exchange
// folder of the test's own (the previous ones come back afterwards), the
// program's state as at start, and only the window factories the test
// installs. CreaVentana() makes the data module and the main window; the
// fixture is the windows' owner the door names (shell/ui/VentanasTarvel.h),
// as the program's is.
#include "CarpetaTemporal.h"
#include "EscuelaPrueba.h"
#include "Restaura.h"
#include "VentanasDeArranque.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "model/Estado.h"
#include "model/Numerar.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/VentanasTarvel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tvtest {

using modelo::LiberaArraysNumerar;

// A stand-in frame without operations, for either factory: the main window's
// calls into it get the door's defaults.
struct SinPuerta
{
    QWidget* ventana;
    template <class Puerta> operator MarcoDe<Puerta>() const { return MarcoDe<Puerta>::SinPuerta(ventana); }
};

class ConVentanaPrincipal : public ::testing::Test, public InterfazVentanasTarvel
{
  public:
    TMainForm* Principal() override { return w.get(); }
    void AbreAyuda() override
    {
        if (w) w->HelpContents();
    }

  protected:
    TarvelDeArranque arranque;
    CarpetaTemporal carpeta;
    std::filesystem::path prog = carpeta / "programa";
    std::filesystem::path qtemp = carpeta / "QTEMP";
    std::unique_ptr<plat::Contestador> caja = std::make_unique<plat::Contestador>();
    std::unique_ptr<entrada::TDataMod> modulo;
    std::unique_ptr<TMainForm> w;

    void SetUp() override
    {
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(qtemp);
        setenv("QTEMP", qtemp.c_str(), 1);
        plat::FijaDirPrograma(prog);
        ReiniciaEstado();
        Fabricas() = FabricasVentanas{};
        puertaAnterior_ = InstalaVentanasTarvel(this);
    }
    void TearDown() override
    {
        w.reset();
        modulo.reset();
        InstalaVentanasTarvel(puertaAnterior_);
        Fabricas() = FabricasVentanas{};
        LiberaArraysNumerar(Escuela());
    }
    void CreaVentana()
    {
        modulo = NuevoModulo();
        w = std::make_unique<TMainForm>();
    }
    // The data module on the test's program folder with its tables' rules;
    // a program's fixture makes it as that program does.
    virtual std::unique_ptr<entrada::TDataMod> NuevoModulo()
    {
        auto m = std::make_unique<entrada::TDataMod>(prog);
        entrada::InstalaReglasModulo(*m);
        return m;
    }
    // The test school saved as the data file the open dialog chooses, and the
    // window made and shown large enough for the frames' pages.
    void PreparaEscuelaYVentana(const std::filesystem::path& ruta)
    {
        Fabricas().DialogoAbrir = [ruta](TMainForm&, const std::string&, const std::string&) {
            return ruta.string();
        };
        CreaEscuelaPrueba();
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(ruta.string()));
        CreaVentana();
        w->resize(1300, 900);
        w->show();
    }

  private:
    InterfazVentanasTarvel* puertaAnterior_ = nullptr;
    // What the fixture changes outside itself, put back after TearDown.
    struct Entorno
    {
        std::filesystem::path dir = plat::DirPrograma();
        std::optional<std::string> qtemp =
            std::getenv("QTEMP") ? std::optional<std::string>(std::getenv("QTEMP")) : std::nullopt;
        ~Entorno()
        {
            plat::FijaDirPrograma(dir);
            if (qtemp)
                setenv("QTEMP", qtemp->c_str(), 1);
            else
                unsetenv("QTEMP");
        }
    } entorno_;
};

} // namespace tvtest
