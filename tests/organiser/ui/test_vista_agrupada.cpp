// The grouped views of the organiser list their groups as the indexes list
// names: "Álgebra" with the A, not after "Zoología".
#include "organiser/ui/VistaAgrupada.h"

#include "platform/qt/TextoQt.h"

#include <gtest/gtest.h>

TEST(VistaAgrupada, LosGruposVanEnOrdenCastellano)
{
    TVistaAgrupada v;
    v.FijaVistas({{QStringLiteral("simple"), QStringLiteral("Simple"), "GRUPO", QStringLiteral("Grupo"), {}}},
                 0);
    std::vector<FilaVista> filas;
    int n = 0;
    // Windows-1252: Á C1, Ó D3, í ED.
    for (const char* g : {"Zoolog\xEDo", "\xD3ptica", "Biolog\xEDo", "\xC1lgebra", "Nuevo"})
        filas.push_back({{"N", std::to_string(++n)}, {"GRUPO", g}});
    v.FijaFilas(filas);
    QStringList cabeceras;
    for (int i = 0; i < v.topLevelItemCount(); ++i)
        cabeceras << v.topLevelItem(i)->text(0);
    QStringList esperadas;
    for (const char* g : {"\xC1lgebra", "Biolog\xEDo", "Nuevo", "\xD3ptica", "Zoolog\xEDo"})
        esperadas << plat::AQString(g);
    EXPECT_EQ(esperadas, cabeceras);
}
