/*
 * Checks how a tree of search conditions, each node with one checked child, turns into the
 * generation parameters held in the global Escuela(), and how it is restored from them. Reading
 * the tree writes the parameters and can also correct a node; loading does the reverse and returns
 * one image index per node. Further tests take the tree through its file, with the built-in tree
 * as fallback, and cover the table of weight presets that the assistant adds to. Because the
 * parameters are global, each test starts from a reset and ends with one.
 */
#include "common/CarpetaTemporal.h"
#include "common/FalloEnDisco.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/ParamGen.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace modelo;

namespace fs = std::filesystem;

namespace {

class ParamGenPrueba : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The two half-hour settings sit outside ParamGen and are set by hand, because they decide
        // whether the half-hour node is honoured.
        ReiniciaParamGen();
        Escuela().MediasHoras = 0;
        Escuela().SesionesMitadHora = 0;
        arbol = ArbolCondicionesPorDefecto();
    }
    void TearDown() override { ReiniciaParamGen(); }
    // Checks child number hijo, counted from 0, without testing that it exists. A text that
    // matches no node changes nothing and raises no failure.
    void Elige(const char* nodoTexto, int hijo)
    {
        for (auto& n : arbol) {
            if (n.Texto == nodoTexto) n.Marcado = hijo;
        }
    }
    TArbolCondiciones arbol;
};

} // namespace

TEST_F(ParamGenPrueba, ValoresIniciales)
{
    EXPECT_EQ(Escuela().ParamGen.Prohib, 1);
    EXPECT_EQ(Escuela().ParamGen.EdificioEnCortes, 1);
    EXPECT_EQ(Escuela().ParamGen.AsigPondAlta, '?');
    EXPECT_EQ(Escuela().Potencia, 2);
    EXPECT_EQ(Escuela().PesoHuecos, 50);
    EXPECT_EQ(Escuela().PesoAlter, 50);
}

// One row of the level table. The member pointers name the pair of ParamGen fields a node writes,
// so a single test body serves every node; d and h are the values expected in them.
struct CasoNivel
{
    const char* nodo;
    int hijo;
    const char* modo;
    int8_t TParamGen::*desde;
    int8_t TParamGen::*hasta;
    int d, h;
};

class NivelesDeCadaCondicion : public ParamGenPrueba, public ::testing::WithParamInterface<CasoNivel>
{
};

// Child 0 gives (0, 0), child 1 fills only the first level and child 2 fills both. The level is 1
// for weighting and preferences and 2 for alternation and contiguity. Contiguity also depends on
// the mode: child 1 gives (2, 0) when placing but (2, 1) when moving.
const CasoNivel CasosNivel[] = {
    {nodo::Ponderacion, 0, "PonerTodas", &TParamGen::PondDesde, &TParamGen::PondHasta, 0, 0},
    {nodo::Ponderacion, 1, "PonerTodas", &TParamGen::PondDesde, &TParamGen::PondHasta, 1, 0},
    {nodo::Ponderacion, 2, "PonerTodas", &TParamGen::PondDesde, &TParamGen::PondHasta, 1, 1},
    {nodo::Alternancia, 1, "PonerTodas", &TParamGen::AlterDesde, &TParamGen::AlterHasta, 2, 0},
    {nodo::Alternancia, 2, "PonerTodas", &TParamGen::AlterDesde, &TParamGen::AlterHasta, 2, 2},
    {nodo::Contiguidad, 1, "PonerTodas", &TParamGen::ContigDesde, &TParamGen::ContigHasta, 2, 0},
    {nodo::Contiguidad, 1, "MoverMarcadas", &TParamGen::ContigDesde, &TParamGen::ContigHasta, 2, 1},
    {nodo::Contiguidad, 2, "MoverMarcadas", &TParamGen::ContigDesde, &TParamGen::ContigHasta, 2, 2},
    {nodo::Preferencias, 1, "PonerTodas", &TParamGen::PrefDesde, &TParamGen::PrefHasta, 1, 0},
    {nodo::Preferencias, 2, "PonerTodas", &TParamGen::PrefDesde, &TParamGen::PrefHasta, 1, 1},
};

TEST_P(NivelesDeCadaCondicion, SegunElHijoYElModo)
{
    const CasoNivel& c = GetParam();
    Elige(c.nodo, c.hijo);
    // A result of 1 means the tree was read; a node short of children gives 0 instead.
    EXPECT_EQ(LeeArbolCondiciones(arbol, ModoPorNombre(c.modo)), 1);
    EXPECT_EQ(Escuela().ParamGen.*c.desde, c.d) << c.nodo << " " << c.hijo << " " << c.modo;
    EXPECT_EQ(Escuela().ParamGen.*c.hasta, c.h) << c.nodo << " " << c.hijo << " " << c.modo;
    // loading the tree again checks the same child; a moving run's (2, 1)
    // leaves the node as the tree has it
    for (auto& n : arbol)
        n.Marcado = -1;
    CargaArbolCondiciones(arbol);
    // The marks were just cleared to -1, so a node that the load leaves alone still shows -1. Only
    // the contiguity row in a moving mode, with (2, 1), ends that way.
    const int esperado = c.d == 2 && c.h == 1 ? -1 : c.hijo;
    for (auto& n : arbol) {
        if (n.Texto == c.nodo) {
            EXPECT_EQ(n.Marcado, esperado) << c.nodo << " " << c.modo;
        }
    }
}

// Each row of CasosNivel becomes a test of its own, so a new combination needs only a new row.
INSTANTIATE_TEST_SUITE_P(Casos, NivelesDeCadaCondicion, ::testing::ValuesIn(CasosNivel));

// "Si" read in a moving mode stores (2, 1): loaded again, the contiguity node
// shows what the tree file has (the stock trees mark "No"), as does any pair
// no choice gives, and the node's image stays as loaded; the next run reads
// the node shown.
TEST_F(ParamGenPrueba, ContiguidadTrasMoverSeVeComoLaTieneElArchivo)
{
    // Proves that a moving mode really stores the pair the cases below start from; the ASSERT
    // stops the test if it does not.
    Elige(nodo::Contiguidad, 1);
    LeeArbolCondiciones(arbol, TModoGeneracion::MoverNoCondic);
    ASSERT_EQ(Escuela().ParamGen.ContigHasta, 1);
    struct Caso
    {
        int8_t desde, hasta;
        int enArchivo; // -1: the node as the stock tree file has it
        int marcado;
        int8_t leidoDesde, leidoHasta; // what a placing run reads then
    };
    // The third case takes the node as the stock file has it and expects child 0, so both stock
    // trees are checked for that mark first.
    for (const char* archivo : {ArchivoArbolBasico, ArchivoArbolAvanzado}) {
        TArbolCondiciones deSerie;
        ASSERT_TRUE(LeeArchivoArbol(std::string(TV_SOURCE_DIR) + "/resources/" + archivo, deSerie));
        for (const auto& n : deSerie) {
            if (n.Texto != nodo::Contiguidad) continue;
            EXPECT_EQ(n.Marcado, 0) << archivo << ": the stock trees mark No";
        }
    }
    // The first two rows store (2, 1) over a file with child 2 or child 1 checked: the mark stays,
    // and a placing run then reads (2, 2) or (2, 0). The third keeps the stock "No" and reads (0,
    // 0). The last stores (1, 1), which no contiguity choice produces, and the file's child 2
    // stays as well.
    for (const Caso& c :
         {Caso{2, 1, 2, 2, 2, 2}, Caso{2, 1, 1, 1, 2, 0}, Caso{2, 1, -1, 0, 0, 0}, Caso{1, 1, 2, 2, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.desde) + std::to_string(c.hasta) + " " + std::to_string(c.enArchivo));
        Escuela().ParamGen.ContigDesde = c.desde;
        Escuela().ParamGen.ContigHasta = c.hasta;
        TArbolCondiciones cargado;
        ASSERT_TRUE(
            LeeArchivoArbol(std::string(TV_SOURCE_DIR) + "/resources/" + ArchivoArbolBasico, cargado));
        for (auto& n : cargado)
            if (n.Texto == nodo::Contiguidad && c.enArchivo >= 0) n.Marcado = c.enArchivo;
        // The returned vector runs parallel to the tree; -1 at a position means the load chose no
        // image for that node.
        const std::vector<int> img = CargaArbolCondiciones(cargado);
        for (size_t i = 0; i < cargado.size(); ++i)
            if (cargado[i].Texto == nodo::Contiguidad) {
                EXPECT_EQ(cargado[i].Marcado, c.marcado);
                EXPECT_EQ(img[i], -1) << "the image as loaded";
            }
        // Reading back replaces the stored pair with the one the visible mark stands for, so the
        // leftover (2, 1) does not reach the next run.
        LeeArbolCondiciones(cargado, TModoGeneracion::PonerTodas);
        EXPECT_EQ(Escuela().ParamGen.ContigDesde, c.leidoDesde);
        EXPECT_EQ(Escuela().ParamGen.ContigHasta, c.leidoHasta);
    }
}

TEST_F(ParamGenPrueba, OpcionesDeDosYCuatroHijos)
{
    // The reset leaves both of these at 1, so child 0 has to be written for the checks on 0 to
    // pass.
    Elige(nodo::Prohibiciones, 0);
    Elige(nodo::EdificioEnCortes, 0);
    Elige(nodo::MinimoSesiones, 1);
    Elige(nodo::AsigPondAlta, 3);
    Elige(nodo::SesionesMitadHora, 1);
    Elige(nodo::MostrarCambios, 1);
    EXPECT_EQ(LeeArbolCondiciones(arbol, TModoGeneracion::PonerTodas), 1);
    EXPECT_EQ(Escuela().ParamGen.Prohib, 0);
    EXPECT_EQ(Escuela().ParamGen.EdificioEnCortes, 0);
    EXPECT_EQ(Escuela().ParamGen.MinimoSesiones, 1);
    EXPECT_EQ(Escuela().ParamGen.AsigPondAlta, 'A');
    EXPECT_EQ(Escuela().ParamGen.MostrarCambios, 1);
    EXPECT_EQ(Escuela().ParamGen.Avanzada, 1) << "showing changes forces the advanced search";
    EXPECT_EQ(Escuela().SesionesMitadHora, 0) << "half-hour mode off";
    // Reading also writes to the tree: with MediasHoras at 0 the half-hour choice is refused and
    // its node is moved back to child 0.
    for (auto& n : arbol) {
        if (n.Texto == nodo::SesionesMitadHora) {
            EXPECT_EQ(n.Marcado, 0);
        }
    }
    // The same choice is now kept, because MediasHoras allows it. The node has to be checked again
    // since the previous read unchecked it.
    Escuela().MediasHoras = 1;
    Elige(nodo::SesionesMitadHora, 1);
    LeeArbolCondiciones(arbol, TModoGeneracion::PonerTodas);
    EXPECT_EQ(Escuela().SesionesMitadHora, 1);
    const std::vector<int> img = CargaArbolCondiciones(arbol);
    // AsigPondAlta still holds 'A' from child 3, and for that value the load returns image 6.
    for (size_t i = 0; i < arbol.size(); ++i) {
        if (arbol[i].Texto == nodo::AsigPondAlta) {
            EXPECT_EQ(img[i], 6);
        }
    }
}

TEST_F(ParamGenPrueba, NodoAusenteOIncompleto)
{
    // A value set by hand shows that an absent node leaves its parameter alone, while the nodes
    // that remain are still read and the result is still 1.
    Escuela().ParamGen.PondDesde = 1;
    arbol.erase(arbol.begin()); // no weighting node
    Elige(nodo::Alternancia, 2);
    EXPECT_EQ(LeeArbolCondiciones(arbol, TModoGeneracion::PonerTodas), 1);
    EXPECT_EQ(Escuela().ParamGen.PondDesde, 1);
    EXPECT_EQ(Escuela().ParamGen.AlterDesde, 2);
    for (auto& n : arbol)
        if (n.Texto == nodo::Preferencias) {
            // Child 1 still exists after the cut, so the mark itself is in range. The read must
            // refuse the node for its missing child; whole, it would have set PrefDesde to 1.
            n.Hijos.resize(2);
            n.Marcado = 1;
        }
    EXPECT_EQ(LeeArbolCondiciones(arbol, TModoGeneracion::PonerTodas), 0);
    EXPECT_EQ(Escuela().ParamGen.PrefDesde, 0) << "a node without its children is not read";
}

TEST_F(ParamGenPrueba, ArchivoDeArbol)
{
    tvtest::CarpetaTemporal dir;
    Elige(nodo::Contiguidad, 2);
    Elige(nodo::AsigPondAlta, 1);
    const std::string ruta = (dir / ArchivoArbolBasico).string();
    ASSERT_TRUE(EscribeArchivoArbol(ruta, arbol));
    TArbolCondiciones leido;
    ASSERT_TRUE(LeeArchivoArbol(ruta, leido));
    ASSERT_EQ(leido.size(), arbol.size());
    // Nodes that were not touched above are compared too, so the file must preserve their marks as
    // well as the two chosen ones.
    for (size_t i = 0; i < arbol.size(); ++i) {
        EXPECT_EQ(leido[i].Texto, arbol[i].Texto);
        EXPECT_EQ(leido[i].Hijos, arbol[i].Hijos);
        EXPECT_EQ(leido[i].Marcado, arbol[i].Marcado);
    }
    std::string error;
    EXPECT_FALSE(LeeArchivoArbol((dir / "falta.tvw").string(), leido, &error));
    EXPECT_FALSE(error.empty());
    // A leading tab makes the line a child, and with no node before it to belong to, the whole
    // text is rejected.
    EXPECT_FALSE(AnalizaTextoArbol("\thijo sin nodo\r\n", leido));
}

// A dialog's tree: the file's when it is whole, else the built-in one.
TEST_F(ParamGenPrueba, ArbolDelArchivoOElPropio)
{
    tvtest::CarpetaTemporal dir;
    // This mark tells a tree that came from the file apart from the built-in one, which comes back
    // with nothing checked.
    Elige(nodo::Alternancia, 2);
    TArbolCondiciones corto = arbol;
    for (auto& n : corto)
        if (n.Texto == nodo::Preferencias) n.Hijos.resize(2);
    TArbolCondiciones sinNodo = arbol;
    sinNodo.erase(sinNodo.begin());
    struct Caso
    {
        const char* nombre;
        const char* texto; // written as is; null: the tree below
        const TArbolCondiciones* arbolEscrito;
        bool propio; // the built-in tree comes back
    };
    // A missing node still counts as a whole tree, but a node short of a child, a stray child, an
    // empty file or no file at all bring the built-in tree.
    const Caso casos[] = {
        {"whole", nullptr, &arbol, false},
        {"a node short of a child", nullptr, &corto, true},
        {"a node missing", nullptr, &sinNodo, false},
        {"a child before any node", "\tSi\r\n", nullptr, true},
        {"empty", "", nullptr, true},
        {"missing", nullptr, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = (dir / ArchivoArbolAvanzado).string();
        // Every case uses the same path, so the last file has to go first; otherwise the "missing"
        // case would read what an earlier one wrote.
        fs::remove(ruta);
        if (c.texto) {
            // Binary mode keeps "\r\n" as written, and the temporary stream closes at the end of
            // the statement, before the file is read.
            std::ofstream(ruta, std::ios::binary) << c.texto;
        } else if (c.arbolEscrito) {
            ASSERT_TRUE(EscribeArchivoArbol(ruta, *c.arbolEscrito));
        }
        const TArbolCondiciones leido = ArbolCondicionesDeArchivo(ruta);
        // The cases without a tree all have propio set, so the null arbolEscrito is not
        // dereferenced.
        const TArbolCondiciones& esperado = c.propio ? ArbolCondicionesPorDefecto() : *c.arbolEscrito;
        ASSERT_EQ(leido.size(), esperado.size());
        for (size_t i = 0; i < leido.size(); ++i) {
            EXPECT_EQ(leido[i].Texto, esperado[i].Texto);
            EXPECT_EQ(leido[i].Hijos, esperado[i].Hijos);
            // The short tree was written with alternation at child 2, so -1 on every node also
            // shows that no mark from a rejected file is kept.
            EXPECT_EQ(leido[i].Marcado, c.propio ? -1 : esperado[i].Marcado);
        }
    }
}

// A presets table whose look fails is not missing: the user's table (here
// emptied) is not made again with the stock presets.
TEST_F(ParamGenPrueba, UnaTablaDePresetsQueNoSeVeNoSeRehace)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    // 1 reports that the table was created here; the later call returns 0 because it creates
    // nothing.
    ASSERT_EQ(1, CreaConfGenSiFalta(carpeta));
    {
        plat::Tabla t(carpeta, TablaConfGenNombre);
        t.VaciaTabla();
    }
    {
        // The failure is tied to this table's path and to this block, so the LeePresets call after
        // it looks at the disk normally.
        const tvtest::FalloEnDisco fallo(tvtest::LlamadaDisco::Estado,
                                         plat::RutaTabla(carpeta, TablaConfGenNombre));
        EXPECT_EQ(0, CreaConfGenSiFalta(carpeta));
    }
    std::vector<TPresetPesos> filas;
    ASSERT_TRUE(LeePresets(filas, carpeta));
    EXPECT_TRUE(filas.empty());
}

TEST_F(ParamGenPrueba, PresetsYAsistente)
{
    tvtest::CarpetaTemporal dir;
    const std::string carpeta = dir.Ruta().string();
    std::vector<TPresetPesos> filas;
    ASSERT_TRUE(LeePresets(filas, carpeta)) << "created when missing";
    // A new program folder offers stock presets, each described, none all zero,
    // the program's own weights first.
    ASSERT_GE(filas.size(), 4u);
    ASSERT_LE(filas.size(), 6u);
    // The count is kept rather than fixed, since the recreated table only has to match the first
    // one.
    const size_t deSerie = filas.size();
    for (const TPresetPesos& p : filas) {
        EXPECT_FALSE(p.Descripcion.empty());
        EXPECT_GT(p.Huecos + p.Prohib + p.Prefer + p.Alter + p.Ponder, 0) << p.Descripcion;
    }
    // Once there, the user's table is never rewritten, not even when emptied.
    {
        plat::Tabla t(carpeta, TablaConfGenNombre);
        t.VaciaTabla();
    }
    ASSERT_TRUE(LeePresets(filas, carpeta));
    EXPECT_TRUE(filas.empty());
    fs::remove(plat::RutaTabla(carpeta, TablaConfGenNombre));
    ASSERT_TRUE(LeePresets(filas, carpeta));
    EXPECT_EQ(deSerie, filas.size()) << "a missing table comes back with the stock presets";
    {
        // Emptied once more so that the rows counted at the end are just those the assistant adds.
        plat::Tabla t(carpeta, TablaConfGenNombre);
        t.VaciaTabla();
    }

    EXPECT_EQ(AplicaAsistente(arbol, NivelAsistente::Media2, false, carpeta), 0);
    EXPECT_EQ(Escuela().Potencia, 4);
    EXPECT_EQ(Escuela().ParamGen.Avanzada, 1);
    EXPECT_EQ(Escuela().PesoProhib, 80);
    EXPECT_EQ(AplicaAsistente(arbol, NivelAsistente::Prueba, true, carpeta), 1);
    EXPECT_EQ(Escuela().ParamGen.Avanzada, 0);
    EXPECT_EQ(Escuela().ParamGen.MinutosSesion, 1);
    // The assistant also sets the marks in the tree passed to it, so the dialog's nodes agree with
    // the parameters it stored.
    for (auto& n : arbol) {
        if (n.Texto == nodo::Ponderacion || n.Texto == nodo::Prohibiciones) {
            EXPECT_EQ(n.Marcado, 0);
        }
        if (n.Texto == nodo::MostrarCambios) {
            EXPECT_EQ(n.Marcado, 1);
        }
        if (n.Texto == nodo::MinimoSesiones) {
            EXPECT_EQ(n.Marcado, 1);
        }
    }
    // the same level twice appends one row only
    EXPECT_EQ(AplicaAsistente(arbol, NivelAsistente::Media2, false, carpeta), 0);
    ASSERT_TRUE(LeePresets(filas, carpeta));
    // Three calls leave two rows: the first Media2 adds row 0, Prueba adds row 1, and the repeated
    // Media2 finds its weights already there.
    ASSERT_EQ(filas.size(), 2u);
    // The text is in a single-byte encoding, where \xED is an accented i. The escape ends at the
    // n, which is not a hexadecimal digit.
    EXPECT_EQ(filas[1].Descripcion, "M\xEDnimo de huecos (100,0,0,0,0)");
    EXPECT_EQ(filas[1].Huecos, 100);
    // After the repeated Media2 the current weights are not those of row 1, so the comparison
    // passes only if AplicaPesos copies them.
    AplicaPesos(filas[1]);
    EXPECT_TRUE(MismosPesos(PesosActuales(), filas[1]));
}
