// Find and replace in a column of a work table.
#include "dataentry/Busqueda.h"

#include "common/ModuloPrueba.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace entrada;

using tvtest::ConModulo;

namespace {

// Checks text matching on its own, then searching and replacing over real table rows. Coincide
// decides whether a value matches under the given options; the later tests run BuscaFila,
// ReemplazaFila and ReemplazaTodo on five subject names loaded by the fixture. Their results
// depend on the table's current row and index, so each test places the cursor before it calls.
TEST(Coincide, MayusculasPalabraCompletaYAcentos)
{
    struct Caso
    {
        const char* valor;
        const char* texto;
        bool completa, sinCaso, esperado;
    };
    // An accent still counts when case is ignored: \xC1 matches \xE1, but a plain A does not.
    // Empty text finds nothing as a part, yet as a whole it equals an empty value.
    const Caso casos[] = {
        {"MATEM", "mat", false, true, true},
        {"MATEM", "mat", false, false, false},
        {"matem", "mat", false, false, true},
        {"MATEM", "MAT", true, true, false},
        {"MAT", "mat", true, true, true},
        {"MAT", "mat", true, false, false},
        {"ESPA\xD1OL", "a\xF1o", false, true, true}, // ñ and Ñ are one letter
        {"ESPA\xD1OL", "a\xF1o", false, false, false},
        {"M\xC1S", "m\xE1s", true, true, true},
        {"MAS", "m\xE1s", true, true, false},
        {"MAT", "", false, true, false},
        {"", "", true, true, true},
    };
    for (const Caso& c : casos) {
        OpcionesBusqueda o;
        o.palabraCompleta = c.completa;
        o.sinCaso = c.sinCaso;
        EXPECT_EQ(Coincide(c.valor, c.texto, o), c.esperado) << c.valor << " / " << c.texto;
    }
}

class Busqueda : public ConModulo
{
  protected:
    plat::Tabla& T() { return M().TablaNomAsg; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        T().Abre();
        TDataMod::SinEventosAmbito sinEventos(M());
        int n = 0;
        for (const char* a : {"MAT", "LEN", "MATB", "ING", "MAT2"}) {
            T().Anade();
            T()("ABREV").FijaTexto(a);
            // N runs from 1 to 5 and ID from 0 to 4, so the index on N set below keeps the rows in
            // loading order.
            T()("N").FijaEntero(++n);
            T()("ID").FijaEntero(n - 1);
            T().Publica();
        }
        T().FijaIndice("N");
    }
    // Lists the names in the order of the current index and leaves the table at its end, so the
    // cursor must be placed again afterwards.
    std::vector<std::string> Abrevs()
    {
        std::vector<std::string> r;
        for (T().Primero(); !T().Eof(); T().Siguiente())
            r.push_back(T()("ABREV").ComoTexto());
        return r;
    }
};

TEST_F(Busqueda, EnAmbasDireccionesSinProbarLaFilaActual)
{
    OpcionesBusqueda o;
    T().Primero();
    ASSERT_TRUE(BuscaFila(T(), "ABREV", "mat", o));
    EXPECT_EQ(T()("ABREV").ComoTexto(), "MATB") << "the current row is not tested";
    ASSERT_TRUE(BuscaFila(T(), "ABREV", "mat", o));
    EXPECT_EQ(T()("ABREV").ComoTexto(), "MAT2");
    EXPECT_FALSE(BuscaFila(T(), "ABREV", "mat", o));
    // After a failed search the cursor may be at the end or still on the last match; the test
    // accepts both.
    EXPECT_TRUE(T().Eof() || T()("ABREV").ComoTexto() == "MAT2");
    o.atras = true;
    // MAT2 is now the current row and is skipped, so going back finds MATB first and then MAT.
    T().Ultimo();
    ASSERT_TRUE(BuscaFila(T(), "ABREV", "mat", o));
    EXPECT_EQ(T()("ABREV").ComoTexto(), "MATB");
    ASSERT_TRUE(BuscaFila(T(), "ABREV", "mat", o));
    EXPECT_EQ(T()("ABREV").ComoTexto(), "MAT");
    EXPECT_FALSE(BuscaFila(T(), "ABREV", "mat", o));
}

TEST_F(Busqueda, ReemplazarSoloEnUnaFilaQueCoincideYNuncaLaIdentidad)
{
    OpcionesBusqueda o;
    T().Primero();
    T().Siguiente(); // LEN
    EXPECT_EQ(ReemplazaFila(T(), "ABREV", "mat", "X", o), Reemplazo::NoCoincide);
    EXPECT_EQ(T()("ABREV").ComoTexto(), "LEN");
    T().Primero();
    EXPECT_EQ(ReemplazaFila(T(), "ABREV", "mat", "MTM", o), Reemplazo::Hecho);
    EXPECT_EQ(T()("ABREV").ComoTexto(), "MTM") << "the whole value is replaced";
    for (const char* campo : {"ID", "N", "N2"})
        EXPECT_EQ(ReemplazaFila(T(), campo, "1", "9", o), Reemplazo::CampoProtegido);
    // -1 marks a protected field, which keeps it apart from a count of 0 replacements.
    EXPECT_EQ(ReemplazaTodo(T(), "N", "1", "9", o), -1);
}

TEST_F(Busqueda, ReemplazarTodoEditaCadaFilaUnaVezYNoLaActual)
{
    OpcionesBusqueda o;
    T().Primero();
    // The replacement matches again: each row is still edited once.
    EXPECT_EQ(ReemplazaTodo(T(), "ABREV", "mat", "MATX", o), 2);
    // MATB and MAT2 changed, which makes the 2; MAT was the current row and stays.
    EXPECT_EQ(Abrevs(), (std::vector<std::string>{"MAT", "LEN", "MATX", "ING", "MATX"}));
    // On the index field: the rows move as they change, and it still ends.
    T().FijaIndice("ABREV");
    T().Primero();
    // By name the rows are ING, LEN, MAT, MATX, MATX, and the last three contain an a. Each
    // becomes "A", which matches again and sorts ahead of ING, so counting 3 shows that no moved
    // row is edited twice or missed.
    EXPECT_EQ(ReemplazaTodo(T(), "ABREV", "a", "A", o), 3);
}

} // namespace
