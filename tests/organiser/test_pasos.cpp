// The wizard's transitions: buttons and menu items from every step, with the
// folder and course guards.
#include "organiser/Pasos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace organizador;

namespace {

constexpr int kPasos[] = {0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22, 23, 24};

struct Caso
{
    int desde;
    int siguiente; // with a folder and a course: no guard refuses
    int anterior;
};

const Caso kCasos[] = {
    {0, 1, 5}, {1, 2, 0},  {2, 3, 1},  {3, 4, 2},  {4, 5, 3},  {5, 6, 4},  {6, 7, 5},
    {7, 5, 6}, {20, 5, 5}, {21, 5, 5}, {22, 5, 5}, {23, 5, 5}, {24, 5, 5},
};

const ItemMenuPaso& Item(const std::string& objeto)
{
    const auto& m = MenuPasos();
    auto it = std::find_if(m.begin(), m.end(), [&](const ItemMenuPaso& i) { return i.Objeto == objeto; });
    EXPECT_NE(it, m.end()) << objeto;
    return *it;
}

} // namespace

TEST(Pasos, SiguienteYAnteriorDesdeCadaPasoConCarpetaYCurso)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.desde);
        EXPECT_EQ((Transicion{c.siguiente, Rechazo::Ninguno}), Siguiente(c.desde, true, true));
        EXPECT_EQ((Transicion{c.anterior, Rechazo::Ninguno}), Anterior(c.desde, true, true));
    }
}

TEST(Pasos, LasGuardasDeLosBotones)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.desde);
        for (auto [destino, t] : {std::pair{c.siguiente, Siguiente(c.desde, false, true)},
                                  std::pair{c.anterior, Anterior(c.desde, false, true)}}) {
            // Without a folder every step but 1 turns into the data dialog.
            if (destino == 1)
                EXPECT_EQ((Transicion{1, Rechazo::Ninguno}), t);
            else
                EXPECT_EQ((Transicion{1, Rechazo::FaltaCarpeta}), t);
        }
        for (auto [destino, t] : {std::pair{c.siguiente, Siguiente(c.desde, true, false)},
                                  std::pair{c.anterior, Anterior(c.desde, true, false)}}) {
            // With a folder and no course, beyond step 2 the course editor opens.
            if (destino > 2)
                EXPECT_EQ((Transicion{2, Rechazo::FaltaCurso}), t);
            else
                EXPECT_EQ((Transicion{destino, Rechazo::Ninguno}), t);
        }
        // The folder guard comes first: its message only.
        const Transicion t = Siguiente(c.desde, false, false);
        if (c.siguiente != 1) {
            EXPECT_EQ((Transicion{1, Rechazo::FaltaCarpeta}), t);
        }
    }
}

TEST(Pasos, ElMenuEnElOrdenDelRecorrido)
{
    std::vector<std::string> objetos;
    for (const ItemMenuPaso& i : MenuPasos())
        objetos.push_back(i.Objeto);
    EXPECT_EQ(
        (std::vector<std::string>{"MIDatos", "MISelecCurso", "MIAlumnos", "MIAsiCur", "MITipos", "MIExportar",
                                  "MINomAsg", "MIProfes", "MIGrupos", "MIAulas", "MIListados"}),
        objetos);
    // The five steps of the wizard carry their number as a shortcut.
    for (int paso = 1; paso <= 5; ++paso) {
        const ItemMenuPaso& i = MenuPasos()[static_cast<size_t>(paso - 1)];
        EXPECT_EQ(paso, i.Paso);
        EXPECT_EQ("&" + std::to_string(paso) + " - ", i.Titulo.substr(0, 5)) << i.Titulo;
    }
}

TEST(Pasos, LoQueAbreCadaOpcionDelMenuSegunCarpetaYCurso)
{
    const Transicion sinCarpeta{1, Rechazo::FaltaCarpeta}, sinCurso{2, Rechazo::FaltaCurso};
    auto va = [](int paso) { return Transicion{paso, Rechazo::Ninguno}; };
    struct Caso
    {
        const char* objeto;
        Transicion nada, carpeta, ambos; // no folder; a folder, no course; both
    };
    const Caso casos[] = {
        // The data dialog is where a folder is chosen: nothing stops it.
        {"MIDatos", va(1), va(1), va(1)},
        {"MISelecCurso", sinCarpeta, va(2), va(2)},
        {"MIAlumnos", sinCarpeta, sinCurso, va(3)},
        {"MIAsiCur", sinCarpeta, sinCurso, va(4)},
        {"MITipos", sinCarpeta, sinCurso, va(5)},
        // Numbered 6, it opens step 7, and needs no course from the menu.
        {"MIExportar", sinCarpeta, va(7), va(7)},
        {"MINomAsg", sinCarpeta, va(20), va(20)},
        {"MIProfes", sinCarpeta, va(21), va(21)},
        {"MIGrupos", sinCarpeta, va(22), va(22)},
        {"MIAulas", sinCarpeta, va(23), va(23)},
        {"MIListados", sinCarpeta, va(24), va(24)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.objeto);
        const ItemMenuPaso& item = Item(c.objeto);
        EXPECT_EQ(c.nada, PorMenu(item, false, false));
        EXPECT_EQ(c.nada, PorMenu(item, false, true));
        EXPECT_EQ(c.carpeta, PorMenu(item, true, false));
        EXPECT_EQ(c.ambos, PorMenu(item, true, true));
    }
}

TEST(Pasos, CasosDelRecorrido)
{
    // "Anterior" on the introduction goes to step 5; without a folder, the dialog.
    EXPECT_EQ((Transicion{5, Rechazo::Ninguno}), Anterior(0, true, true));
    EXPECT_EQ((Transicion{1, Rechazo::FaltaCarpeta}), Anterior(0, false, false));
    // Back to the introduction only from step 1 with a folder in use.
    EXPECT_EQ((Transicion{0, Rechazo::Ninguno}), Anterior(1, true, false));
    EXPECT_EQ((Transicion{1, Rechazo::FaltaCarpeta}), Anterior(1, false, false));
    // The export from step 6 needs a course; through the menu only a folder.
    EXPECT_EQ((Transicion{2, Rechazo::FaltaCurso}), Siguiente(6, true, false));
    EXPECT_EQ((Transicion{7, Rechazo::Ninguno}), PorMenu(Item("MIExportar"), true, false));
    // After the export the wizard goes back to the students.
    EXPECT_EQ(TrasModal::Anterior, BuscaPaso(7)->Despues);
    EXPECT_EQ((Transicion{6, Rechazo::Ninguno}), Anterior(7, true, true));
    // After the data dialog it goes on by itself.
    EXPECT_EQ(TrasModal::Siguiente, BuscaPaso(1)->Despues);
    EXPECT_EQ(TrasModal::Nada, BuscaPaso(24)->Despues);
}

TEST(Pasos, CadaPasoTieneSuVentana)
{
    for (int p : kPasos) {
        SCOPED_TRACE(p);
        ASSERT_NE(nullptr, BuscaPaso(p));
        EXPECT_EQ(p, BuscaPaso(p)->Paso);
        EXPECT_EQ(p == 1 || p == 7 || p == 24, BuscaPaso(p)->Modal);
    }
    EXPECT_EQ(nullptr, BuscaPaso(8));
    EXPECT_EQ(BuscaPaso(3)->Ventana, BuscaPaso(6)->Ventana);
    EXPECT_EQ("Asignaturas por curso", BuscaPaso(4)->Titulo);
    EXPECT_EQ("Antes de continuar debe seleccionar un Curso", MensajeRechazo(Rechazo::FaltaCurso));
    EXPECT_EQ("", MensajeRechazo(Rechazo::Ninguno));
}

// The README leads the user to the export by the caption the program shows.
TEST(Pasos, ElLeemeLlamaALaExportacionComoElMenu)
{
    std::ifstream f(TV_SOURCE_DIR "/README.md");
    ASSERT_TRUE(f) << "README.md";
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string leeme = ss.str();
    const ItemMenuPaso& exportar = Item("MIExportar");
    EXPECT_NE(leeme.find('"' + exportar.Titulo + "\" in \"Ir a ...\""), std::string::npos) << exportar.Titulo;
    EXPECT_EQ(leeme.find("step 7 exports"), std::string::npos);
}
