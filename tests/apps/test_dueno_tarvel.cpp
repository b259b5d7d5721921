// Tarvel's owner of its windows, as the program makes it: the main window
// made once and named by the door, solution windows and dialogs opened,
// closed and opened again, the main window closed while a dialog is up, and
// everything freed in order when the owner goes (ASan sees any window used
// after it was freed).
#include "apps/Tarvel/DuenoVentanas.h"

#include "apps/Tarvel/VentanasSolucion.h"
#include "common/ModalPrueba.h"
#include "common/VentanaPrincipal.h"
#include "dataentry/ui/MarcoDatos.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/ui/FormInfoSesion.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <gtest/gtest.h>

using namespace entrada;

namespace fs = std::filesystem;

namespace {

class DuenoTarvel : public tvtest::ConVentanaPrincipal
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";
    std::unique_ptr<TDuenoTarvel> dueno;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConVentanaPrincipal::SetUp());
        Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int modo) {
            return CreaMarcoDatos(panel, modo);
        };
        traductor_ = TFormInfoSesion::Traductor();
        InstalaVentanasSolucion();
        Fabricas().DialogoAbrir = [this](TMainForm&, const std::string&, const std::string&) {
            return ruta.string();
        };
        tvtest::CreaEscuelaPrueba();
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(ruta.string()));
        modulo = std::make_unique<TDataMod>(prog);
        dueno = std::make_unique<TDuenoTarvel>();
    }
    void TearDown() override
    {
        dueno.reset();
        ConVentanaPrincipal::TearDown();
        ServiciosDelMarco() = {};
        TFormInfoSesion::Traductor() = traductor_;
    }

    // Runs `abre`, which shows a modal dialog named `nombre`; true when the
    // dialog was up and alive while it ran. `mientras` acts before it closes.
    static bool DialogoVivo(const char* nombre, const std::function<void()>& abre,
                            const std::function<void()>& mientras = {})
    {
        bool visto = false;
        tvtest::AlAparecerModal([&, nombre](QWidget* m) {
            visto = m == tvtest::VentanaViva(nombre);
            if (mientras) mientras();
            static_cast<QDialog*>(m)->reject();
        });
        abre();
        return visto;
    }

  private:
    std::function<void(QWidget*)> traductor_;
};

void Recoge()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DuenoTarvel, AbreCierraYReabreCadaVentanaYLasLiberaEnOrden)
{
    TMainForm& p = dueno->AbrePrincipal();
    EXPECT_EQ(&p, VentanasTarvel().Principal());
    EXPECT_EQ(&p, &dueno->AbrePrincipal()); // one main window
    p.resize(1300, 900);
    p.show();
    p.FileOpen();
    ASSERT_TRUE(p.MarcoDatos);
    ASSERT_TRUE(p.ListaMarcoSoluc[0]);

    // A floating solution window closed and opened again: the summary, which
    // looks at every open window, never reaches the closed one.
    for (int vez = 0; vez < 2; ++vez) {
        p.AbrirMarcoSoluc();
        QPointer<QWidget> flotante = p.ListaMarcoSoluc[1].data();
        ASSERT_FALSE(flotante.isNull());
        EXPECT_TRUE(flotante->isWindow());
        PuertaSoluc(p.ListaMarcoSoluc[0]).ActualizaResumen();
        flotante->close();
        PuertaSoluc(p.ListaMarcoSoluc[0]).ActualizaResumen();
        Recoge();
        EXPECT_TRUE(flotante.isNull());
        EXPECT_FALSE(p.ListaMarcoSoluc[1]);
        EXPECT_EQ(0, p.SlotSolucAbierto[1]);
        PuertaSoluc(p.ListaMarcoSoluc[0]).ActualizaResumen();
    }

    // The data frame closed with the other child windows and opened again.
    QPointer<QWidget> datos = p.MarcoDatos.data();
    p.CerrarVentanasHijas();
    Recoge();
    EXPECT_TRUE(datos.isNull());
    p.AbrirMarcoDatos(1);
    ASSERT_TRUE(p.MarcoDatos);

    // A dialog closed and opened again: alive only while it is up.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(DialogoVivo("FormAcercade", [&] { p.HelpAbout(); }));
        EXPECT_EQ(nullptr, tvtest::VentanaViva("FormAcercade"));
    }

    // The main window closed while a dialog is up: the dialog ends normally.
    EXPECT_TRUE(DialogoVivo(
        "FormAcercade", [&] { p.HelpAbout(); }, [&] { p.close(); }));
    EXPECT_FALSE(p.isVisible());

    // The owner goes: the main window with every window it made, then the door.
    QPointer<TMainForm> principal = &p;
    datos = p.MarcoDatos.data();
    QPointer<QWidget> docked = p.ListaMarcoSoluc[0].data();
    dueno.reset();
    EXPECT_TRUE(principal.isNull());
    EXPECT_TRUE(datos.isNull());
    EXPECT_TRUE(docked.isNull());
    EXPECT_EQ(nullptr, VentanasTarvel().Principal()); // the fixture's door again, without a window
}

} // namespace
