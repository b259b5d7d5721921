/*
 * Checks the list of recently opened files, five global slots with the oldest first and the newest
 * in slot 4. The list tests load the slots with Pon, make a call that reorders or reads them, then
 * compare the result. Because the slots are shared, those tests overwrite them all first and do
 * not depend on test order. One test follows an entry into the configuration file, and the last
 * covers cutting a path to its folder.
 */
#include "common/CarpetaTemporal.h"
#include "common/Restaura.h"
#include "model/FormatoCelda.h"
#include "platform/Archivos.h"
#include "shell/Configuracion.h"
#include "shell/Historia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

using Lista = std::vector<std::string>;

// Slots 0..4, oldest first, empty strings for empty slots.
void Pon(const Lista& l)
{
    // Needed because a list shorter than five sets only its first slots; Pon({}) relies on this
    // alone to empty them.
    VaciaHistoria();
    for (std::size_t i = 0; i < l.size(); ++i)
        CopiaCampo(Historia[i], l[i].c_str());
}
Lista Slots()
{
    Lista r;
    for (int i = 0; i < 5; ++i)
        r.push_back(Historia[i]);
    return r;
}

TEST(Historia, Reordenacion)
{
    struct Caso
    {
        const char* que;
        Lista antes;
        std::string abierto;
        Lista despues;
    } casos[] = {
        {"opening c moves it to the head", {"a", "b", "c", "d", "e"}, "c", {"a", "b", "d", "e", "c"}},
        {"a sixth file drops the oldest", {"a", "b", "c", "d", "e"}, "f", {"b", "c", "d", "e", "f"}},
        {"a third file keeps both others", {"", "", "", "a", "b"}, "c", {"", "", "a", "b", "c"}},
        {"the newest again changes nothing", {"", "", "a", "b", "c"}, "c", {"", "", "a", "b", "c"}},
        {"paths differing in case are two files",
         {"", "", "/d/x.dat", "/d/y.dat", "/d/z.dat"},
         "/D/X.DAT",
         {"", "/d/x.dat", "/d/y.dat", "/d/z.dat", "/D/X.DAT"}},
        {"the same path in its own case moves up",
         {"", "", "/D/X.DAT", "/d/y.dat", "/d/z.dat"},
         "/D/X.DAT",
         {"", "", "/d/y.dat", "/d/z.dat", "/D/X.DAT"}},
        {"stored as on disk", {}, "/Datos/Centro.DAT", {"", "", "", "", "/Datos/Centro.DAT"}},
        {"gaps and duplicates close up", {"a", "", "a", "b", ""}, "c", {"", "", "a", "b", "c"}},
        {"an empty path changes nothing", {"", "", "", "a", "b"}, "", {"", "", "", "a", "b"}},
    };
    for (const auto& c : casos) {
        Pon(c.antes);
        MueveAHistoria(c.abierto);
        EXPECT_EQ(Slots(), c.despues) << c.que;
        // The element after the five slots must stay empty, so a shift running one place too far
        // shows here.
        EXPECT_EQ(Historia[5][0], '\0') << c.que;
    }
}

TEST(Historia, LosBytesNoAsciiConservanSuValor)
{
    Pon({});
    MueveAHistoria("/Datos/A\xC3\x91O.DAT"); // UTF-8 "AÑO"
    EXPECT_STREQ(Historia[4], "/Datos/A\xC3\x91O.DAT");
}

TEST(Historia, EntradasDelMenuLaMasNuevaPrimero)
{
    Pon({"", "", "a", "b", "c"});
    EXPECT_EQ(EntradasHistoria(), (Lista{"c", "b", "a"}));
}

TEST(Historia, ActualizarEscribeLaConfiguracionGlobalYDaLaCarpeta)
{
    tvtest::CarpetaTemporal dir;
    // Declared after dir, so it runs before dir is destroyed, even when an ASSERT returns early:
    // the installed callback holds dir by reference.
    tvtest::AlSalir fin([] {
        InstalaEntornoConfiguracion(nullptr);
        VaciaHistoria();
    });
    InstalaEntornoConfiguracion([&] {
        TEntornoConfiguracion e;
        e.DirPrograma = dir.Ruta();
        return e;
    });
    Pon({});
    EXPECT_EQ(ActualizarHistoria("/Datos/Centro.DAT"), "/Datos");
    EXPECT_EQ(ActualizarHistoria(""), "");
    std::string g;
    ASSERT_TRUE(plat::LeeArchivo(dir / "VELMORA.CFG", g));
    ASSERT_EQ(g.size(), static_cast<std::size_t>(TamConfigGlobal));
    // Slot 4 is read at 12458 + 4 * 260 = 13498; finding the path there also shows that the empty
    // call did not displace it.
    EXPECT_EQ(std::string(g.c_str() + 12458 + 4 * 260), "/Datos/Centro.DAT");
}

TEST(Historia, CarpetaDeUnaRuta)
{
    EXPECT_EQ(CarpetaDeRuta("/datos/centro.dat"), "/datos");
    EXPECT_EQ(CarpetaDeRuta("C:\\Datos\\Centro.DAT"), "C:\\Datos");
    // The root keeps its slash, since an empty result means the path names no folder.
    EXPECT_EQ(CarpetaDeRuta("/centro.dat"), "/");
    EXPECT_EQ(CarpetaDeRuta("centro.dat"), "");
}

} // namespace
