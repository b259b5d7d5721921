// The line menu on fixture tables: insert at the cursor's number, delete
// keeping the line, recover it at the cursor, and the layouts a kept line
// may go back into.
#include "organiser/Lineas.h"

#include "common/CarpetaGrupos.h"
#include "organiser/Editores.h"
#include "platform/tablas/Deposito.h"

#include <gtest/gtest.h>

using namespace organizador;
using tvtest::AnadeFilas;
using tvtest::Fila;
using tvtest::LeeFilas;

namespace {

class Lineas : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::CreaCarpetaActual(dir.Ruta());
        bd = dir.Ruta().string();
    }
    void TearDown() override { plat::OlvidaIndicesRegistrados(); }

    // A table of the folder in N order, whose new rows take NActual.
    std::unique_ptr<plat::Tabla> Abre(const char* nombre)
    {
        auto t = std::make_unique<plat::Tabla>(bd, nombre);
        t->AlNuevoRegistro = [this](plat::Tabla& x) { x("N").FijaEntero(nActual); };
        t->Abre();
        t->FijaIndice("N");
        t->Primero();
        return t;
    }
    // "N ABREV" of every row, in N order.
    std::vector<std::string> Filas(plat::Tabla& t)
    {
        std::vector<std::string> v;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            v.push_back(t("N").ComoTexto() + " " + t("ABREV").ComoTexto() + " " + t("NOMBRE").ComoTexto());
        return v;
    }

    tvtest::CarpetaTemporal dir;
    std::string bd;
    int nActual = 0;
    std::unique_ptr<plat::Tabla> deposito;
};

} // namespace

TEST_F(Lineas, SuprimirYRecuperarEnLaLineaDelCursor)
{
    std::vector<Fila> profes;
    for (int n = 1; n <= 7; ++n)
        profes.push_back(
            {{"N", std::to_string(n)}, {"ABREV", "P" + std::to_string(n)}, {"NOMBRE", "Nombre"}});
    AnadeFilas(dir.Ruta(), "prof", profes);
    auto t = Abre("prof");

    // Nothing before the first deletion of the run.
    EXPECT_FALSE(RecuperaLinea(*t, {}, deposito.get(), nActual));

    t->Ultimo();
    t->Edita();
    (*t)("NOMBRE").FijaTexto("Septimo");
    t->Publica();
    EXPECT_TRUE(SuprimeLinea(*t, {}, deposito));
    EXPECT_EQ(6, t->NumRegistros());
    ASSERT_TRUE(t->Localiza(plat::Filtro("N", "3")));
    EXPECT_TRUE(RecuperaLinea(*t, {}, deposito.get(), nActual));
    EXPECT_EQ(3, nActual);
    EXPECT_TRUE(RecuperaLinea(*t, {}, deposito.get(), nActual)); // a second copy
    const std::vector<std::string> filas = Filas(*t);
    ASSERT_EQ(8u, filas.size());
    EXPECT_EQ(2, std::count(filas.begin(), filas.end(), "3 P7 Septimo"));
    EXPECT_EQ(1, std::count(filas.begin(), filas.end(), "3 P3 Nombre"));
    EXPECT_EQ("6 P6 Nombre", filas.back());

    // Another deletion replaces the kept line; the recovery table holds one row.
    ASSERT_TRUE(t->Localiza(plat::Filtro("ABREV", "P1")));
    EXPECT_TRUE(SuprimeLinea(*t, {}, deposito));
    EXPECT_EQ(1, deposito->NumRegistros());
    EXPECT_EQ("P1", (*deposito)("ABREV").ComoTexto());
    EXPECT_TRUE(plat::ExisteArchivo(plat::RutaTabla(bd, "deposito.dbf")));
}

TEST_F(Lineas, InsertarYSuprimirEnUnaTablaVacia)
{
    auto t = Abre("aulas");
    nActual = 9;
    InsertaLinea(*t, nActual);
    EXPECT_EQ(0, nActual);
    EXPECT_EQ(plat::EstadoTabla::Insertando, t->Estado());
    (*t)("ABREV").FijaTexto("A1");
    t->Publica();
    EXPECT_EQ((std::vector<std::string>{"0 A1 "}), Filas(*t));

    // Inserting at a row numbers the new one like it.
    AnadeFilas(dir.Ruta(), "aulas", {{{"N", "4"}, {"ABREV", "A4"}}});
    t->Refresca();
    ASSERT_TRUE(t->Localiza(plat::Filtro("N", "4")));
    InsertaLinea(*t, nActual);
    EXPECT_EQ(4, nActual);
    (*t)("ABREV").FijaTexto("NUEV");
    t->Publica();
    EXPECT_EQ((std::vector<std::string>{"0 A1 ", "4 A4 ", "4 NUEV "}), Filas(*t)); // ties in file order

    t->VaciaTabla();
    EXPECT_FALSE(SuprimeLinea(*t, {}, deposito));
    EXPECT_EQ(nullptr, deposito);
}

TEST_F(Lineas, SoloSeRecuperaEnTablasDeLaMismaDisposicion)
{
    AnadeFilas(dir.Ruta(), "aulas", {{{"N", "1"}, {"ABREV", "A1"}, {"NOMBRE", "Aula"}, {"EDIFICIO", "B"}}});
    AnadeFilas(dir.Ruta(), "prof", {{{"N", "1"}, {"ABREV", "P1"}}});
    auto aulas = Abre("aulas");
    auto prof = Abre("prof");
    ASSERT_TRUE(SuprimeLinea(*aulas, {}, deposito));
    // Teachers differ in their last field's size: nothing happens.
    EXPECT_FALSE(RecuperaLinea(*prof, {}, deposito.get(), nActual));
    EXPECT_EQ(1, prof->NumRegistros());
    EXPECT_TRUE(RecuperaLinea(*aulas, {}, deposito.get(), nActual));
    EXPECT_EQ("B", (*aulas)("EDIFICIO").ComoTexto());

    // The subjects of a course: the common and not-used views show the same
    // fields, the optional one thirty more.
    const std::vector<std::string> sinLimites = {"N",       "TNC",      "ASIG", "HORAS",   "CUENTA",
                                                 "MOSTRAR", "CONTADOR", "NDIV", "MAXALUM", "NPROF",
                                                 "BLOPT",   "NASALUM",  "TIPO"};
    AnadeFilas(dir.Ruta(), "asigcur",
               {{{"N", "1"}, {"TNC", "C"}, {"ASIG", "LEN"}, {"TIPO", "2"}, {"HORAS", "4"}, {"NMAXAL1", "30"}},
                {{"N", "2"}, {"TNC", "C"}, {"ASIG", "LAT"}, {"TIPO", "3"}}});
    auto com = Abre("asigcur");
    com->FijaFiltro(plat::Filtro("TIPO", "2"));
    com->FijaFiltrada(true);
    auto nous = Abre("asigcur");
    nous->FijaFiltro(plat::Filtro("TIPO", "3"));
    nous->FijaFiltrada(true);
    auto opt = Abre("asigcur");
    ASSERT_TRUE(SuprimeLinea(*com, sinLimites, deposito));
    EXPECT_EQ(13, deposito->NumCampos());
    EXPECT_TRUE(plat::DepositoDiferente(*opt, {}, *deposito));
    EXPECT_FALSE(RecuperaLinea(*opt, {}, deposito.get(), nActual));
    EXPECT_EQ(1, opt->NumRegistros());
    EXPECT_TRUE(RecuperaLinea(*nous, sinLimites, deposito.get(), nActual));
    opt->Primero();
    const auto filas = LeeFilas(dir.Ruta(), "asigcur", {"N", "ASIG", "HORAS", "TIPO", "NMAXAL1"});
    ASSERT_EQ(2u, filas.size());
    // The kept fields come back with the number of the line at the cursor.
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"N", "2"}, {"ASIG", "LEN"}, {"HORAS", "4"}, {"TIPO", "2"}, {"NMAXAL1", ""}}),
              filas[1]);
}

TEST(Deposito, SeRehaceSoloCuandoCambiaLaDisposicion)
{
    tvtest::CarpetaTemporal dir;
    tvtest::CreaCarpetaActual(dir.Ruta());
    const std::string bd = dir.Ruta().string();
    plat::Tabla aulas(bd, "aulas"), prof(bd, "prof"), alum(bd, "alum");
    for (plat::Tabla* t : {&aulas, &prof, &alum})
        t->Abre();
    std::unique_ptr<plat::Tabla> slot;
    plat::PreparaDeposito(aulas, {}, slot);
    ASSERT_NE(nullptr, slot);
    plat::Tabla* mismo = slot.get();
    EXPECT_EQ(4, slot->NumCampos());
    EXPECT_FALSE(plat::DepositoDiferente(aulas, {}, *slot));
    EXPECT_TRUE(plat::DepositoDiferente(prof, {}, *slot));                                // a size
    EXPECT_TRUE(plat::DepositoDiferente(alum, {}, *slot));                                // the count
    EXPECT_TRUE(plat::DepositoDiferente(alum, {"N", "EXPED", "NOMBRE", "GRUPO"}, *slot)); // sizes by position
    slot->Anade();
    slot->Publica();
    plat::PreparaDeposito(aulas, {}, slot);
    EXPECT_EQ(mismo, slot.get());
    EXPECT_EQ(0, slot->NumRegistros()); // emptied
    plat::PreparaDeposito(alum, {"N", "NOMBRE", "REPITE"}, slot);
    ASSERT_EQ(3, slot->NumCampos());
    EXPECT_EQ(plat::TipoCampo::Logico, slot->Campos(2).Tipo());
    EXPECT_EQ(50, slot->Campos(1).Tamano());
    EXPECT_TRUE(slot->NombresIndices().empty());
    plat::OlvidaIndicesRegistrados();
}
