// The data checks run with the data module's tables: rows reported under
// their position in the table's present order, the module's checking mark,
// and nothing while the program's events are off.
#include "dataentry/ComprobacionesModulo.h"

#include "common/CarpetaTemporal.h"
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "dataentry/Comprobaciones.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "model/AuxAsig.h"
#include "model/Estado.h"
#include "model/Idioma.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using tvtest::AnadeEntidad;
using tvtest::AnadeLinea;
using tvtest::AnadeNomAsig;

class ComprobacionesModulo : public tvtest::ConModeloLimpio
{
  protected:
    tvtest::CarpetaTemporal carpeta;
    std::unique_ptr<TDataMod> m;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        CierraIdioma();
        ASSERT_EQ(CreaAuxAsig(), 1);
        const fs::path prog = carpeta / "prog";
        fs::create_directories(prog);
        fs::create_directories(carpeta / "QTEMP");
        std::string error;
        ASSERT_EQ(1, CreaTablasTrabajo(prog, carpeta / "QTEMP", &error)) << error;
        m = std::make_unique<TDataMod>(prog);
        EventosActivos = 1;
    }
    void TearDown() override
    {
        m.reset();
        ConModeloLimpio::TearDown();
    }

    // Rows (N, ID) of an open table ordered by N.
    static void Filas(plat::Tabla& t, std::initializer_list<std::pair<int, int>> filas)
    {
        t.Abre();
        t.FijaIndice("N");
        for (auto [n, id] : filas) {
            t.Anade();
            t("N").FijaEntero(n);
            t("ID").FijaEntero(id);
            t.Publica();
        }
    }
};

TEST_F(ComprobacionesModulo, FindingsCarryTheRowOfTheTableOrder)
{
    tvtest::DatosFalsos d;
    for (const char* p : {"P1", "", "P3"})
        AnadeEntidad(Profes, NumProfes, p);
    for (TEntidad* e = Profes; e < Profes + 3; ++e)
        std::memset(e->Cuadro, '.', MaxCeldasSemana);
    // Slot 1 is the first row of the table.
    Filas(m->TablaProf, {{30, 0}, {10, 1}, {20, 2}});
    m->TablaProf.Ultimo();
    EXPECT_EQ(CompruebaEntidadesDatos(m.get(), "Prof", -1), 1);
    ASSERT_EQ(d.filas.size(), 2u);
    EXPECT_EQ(d.filas[1].texto, "N\xBA 1 sin abreviatura");
    EXPECT_EQ(d.filas[1].linea, 0);
    EXPECT_EQ(FilaProf[0], 3);
    EXPECT_EQ(FilaProf[2], 2);
    EXPECT_EQ(m->TablaProf("ID").ComoEntero(), 0) << "back on the row it was on";
    EXPECT_EQ(m->Comprobando, 0);
}

TEST_F(ComprobacionesModulo, OpenEmptyTableMeansNothingToCheck)
{
    tvtest::DatosFalsos d;
    AnadeEntidad(Aulas, NumAulas, "");
    m->TablaAula.Abre();
    EXPECT_EQ(CompruebaEntidadesDatos(m.get(), "Aula", -1), 0);
    EXPECT_TRUE(d.filas.empty());
    m->TablaAula.Cierra();
    // Without the table the model decides.
    EXPECT_EQ(CompruebaEntidadesDatos(m.get(), "Aula", -1), 1);
    EXPECT_EQ(CompruebaEntidadesDatos(nullptr, "Aula", -1), 1);
}

TEST_F(ComprobacionesModulo, SubjectLinesAreNumberedInTheOrderOfTheirTable)
{
    tvtest::DatosFalsos d;
    AnadeNomAsig("MAT");
    AnadeLinea("XX", "", "", "", "3", "21");
    AnadeLinea("MAT", "", "", "", "3", "21");
    AnadeLinea("YY", "", "", "", "3", "21");
    Filas(m->TablaAsig, {{1, 2}, {2, 1}, {3, 0}});
    // An edit in progress is posted first.
    m->TablaAsig.Primero();
    m->TablaAsig.Edita();
    m->TablaAsig("ASIG").FijaTexto("YY");
    CompruebaAsigDatos(m.get());
    EXPECT_EQ(m->TablaAsig.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(AuxAsig[0].N, 3);
    EXPECT_EQ(AuxAsig[2].N, 1);
    ASSERT_EQ(d.filas.size(), 3u);
    EXPECT_EQ(d.filas[1].texto, "Asignatura desconocida en l\xEDnea n\xBA 3");
    EXPECT_EQ(d.filas[1].linea, 2);
    EXPECT_EQ(d.filas[2].linea, 0);
    EXPECT_EQ(ErroresEnAsig, 1);
    EXPECT_EQ(m->Comprobando, 0);
}

// The program's services with the checks of data entry, recording the rows.
class Servicios : public ServiciosComprobacion
{
  public:
    Servicios() { anterior_ = InstalaServiciosDatos(this); }
    ~Servicios() override { InstalaServiciosDatos(anterior_); }
    void AnadeError(const std::string& texto, const std::string&, int, int) override
    {
        filas.push_back(texto);
    }
    std::vector<std::string> filas;

  private:
    ServiciosDatos* anterior_;
};

TEST_F(ComprobacionesModulo, NothingRunsWhileEventsAreOff)
{
    Servicios s;
    AnadeNomAsig("");
    AnadeEntidad(Grupos, NumGrupos, "");
    const auto todas = [] {
        ServDatos().CompruebaNomAsig();
        ServDatos().CompruebaAsig();
        ServDatos().CompruebaAsigProf();
        return ServDatos().CompruebaEntidades("Grup", -1);
    };
    EventosActivos = 0;
    EXPECT_EQ(todas(), 0);
    EXPECT_TRUE(s.filas.empty());
    EventosActivos = 1;
    EXPECT_EQ(todas(), 1);
    EXPECT_EQ(s.filas.size(), 9u);
}

} // namespace
