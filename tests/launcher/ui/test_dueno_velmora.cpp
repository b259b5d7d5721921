// Velmora's owner of its window: made on request, forgotten and freed once
// the user closes it, made again on the next request, freed at the end.
#include "apps/Velmora/DuenoVentanas.h"

#include "common/CarpetaTemporal.h"
#include "common/Restaura.h"
#include "launcher/ui/FormQInter.h"
#include "platform/Archivos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The deferred deletion of a window closed by the user.
void Recoge()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DuenoVelmora, AbreCierraYReabreLaVentana)
{
    // A program folder without an update server: no check, no message.
    tvtest::CarpetaTemporal programa;
    tvtest::AlSalir vuelta([anterior = plat::DirPrograma()] { plat::FijaDirPrograma(anterior); });
    plat::FijaDirPrograma(programa.Ruta());

    auto dueno = std::make_unique<TDuenoVelmora>();
    EXPECT_EQ(nullptr, dueno->Ventana());
    for (int vez = 0; vez < 2; ++vez) { // opened, closed by the user, opened again
        TFormQInter& ventana = dueno->AbreVentana();
        EXPECT_EQ(&ventana, dueno->Ventana());
        EXPECT_EQ(&ventana, &dueno->AbreVentana()); // one window at a time
        ventana.show();
        QPointer<TFormQInter> vista = &ventana;
        ventana.findChild<QPushButton*>(QStringLiteral("BSalir"))->click();
        Recoge();
        EXPECT_TRUE(vista.isNull());
        EXPECT_EQ(nullptr, dueno->Ventana());
    }
    // The owner goes with the window open: the window goes with it.
    QPointer<TFormQInter> abierta = &dueno->AbreVentana();
    abierta->show();
    dueno.reset();
    EXPECT_TRUE(abierta.isNull());
}

} // namespace
