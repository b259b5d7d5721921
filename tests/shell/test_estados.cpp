// Saved states beside the data file.
#include "shell/Estados.h"

#include "common/CarpetaTemporal.h"
#include "common/EscuelaDeArchivo.h"
#include "common/ModeloLimpio.h"
#include "common/Restaura.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace entorno;
using namespace modelo;

namespace {

// Fixture with a clean model filled by EscuelaCompleta and the path CENTRO.DAT in a temporary
// folder. SetUp builds the path without creating the file, so a test can assert that saving a
// state leaves it absent.
class Estados : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        tvtest::EscuelaCompleta();
        datos_ = (dir_ / "CENTRO.DAT").string();
    }
    // Writes a one-byte file, enough for tests that look at names alone. A failed ASSERT here
    // returns from this helper, not from the calling test.
    void Toca(const std::string& nombre)
    {
        ASSERT_TRUE(plat::EscribeArchivoAtomico(dir_ / nombre, "x", plat::Enlace::Reemplaza));
    }
    // The set drops the listing order, so tests compare numbers without relying on how EstadosDe
    // sorts them.
    std::set<int> Numeros()
    {
        std::set<int> s;
        for (const auto& e : EstadosDe(datos_))
            s.insert(e.numero);
        return s;
    }

    tvtest::CarpetaTemporal dir_;
    std::string datos_;
};

} // namespace

TEST(NumeroEstado, SoloPuntoQYDosCifras)
{
    struct Caso
    {
        const char* archivo;
        int numero;
    } casos[] = {{"CENTRO.Q01", 1},  {"centro.q99", 99},  {"Centro.Q07", 7},
                 {"CENTRO.QOM", -1}, {"CENTRO.Q123", -1}, {"CENTRO.Q1", -1},
                 {"OTRO.Q01", -1},   {"CENTRO.R01", -1},  {"CENTRO.DAT", -1}};
    // Upper and lower case are equal; one digit, three digits, letters after the Q, another base
    // name or another extension give -1.
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroEstado(c.archivo, "CENTRO"), c.numero) << c.archivo;
}

TEST_F(Estados, GuardaEnElPrimerHuecoSinTocarLasMarcas)
{
    // Numbers 1, 2 and 4 are taken, the 2 by a lower-case name, so the first gap is 3. CENTRO.QOM
    // and CENTRO.Q123 occupy no number.
    Toca("CENTRO.Q01");
    Toca("centro.q02");
    Toca("CENTRO.Q04");
    Toca("CENTRO.QOM");
    Toca("CENTRO.Q123");
    Escuela().DatosModificados = Escuela().SolucionModificada = 1;
    EXPECT_EQ(SalvarEstadoActual(datos_), 3);
    EXPECT_TRUE(plat::ExisteArchivo(dir_ / "CENTRO.Q03"));
    EXPECT_FALSE(plat::ExisteArchivo(datos_)) << "the data file itself is not written";
    // Saving a state is no save of the data file: the user is still asked later.
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
    EXPECT_EQ(Numeros(), (std::set<int>{1, 2, 3, 4}));
    const auto v = EstadosDe(datos_);
    auto it = std::find_if(v.begin(), v.end(), [](const EstadoGuardado& e) { return e.numero == 3; });
    ASSERT_NE(it, v.end());
    const std::string linea = LineaEstado(*it);
    // Five columns hold the number and its padding; the other twenty are ten characters, two
    // blanks at 15 and 16, and eight more.
    EXPECT_EQ(linea.substr(0, 5), "03   ");
    EXPECT_EQ(linea.size(), 5u + 20u);
    EXPECT_EQ(linea.substr(15, 2), "  ");
}

TEST_F(Estados, ConLos99OcupadosAvisa)
{
    // RutaEstado returns a full path and Toca prepends the folder, so the folder and its separator
    // are cut off first.
    for (int n = 1; n <= 99; ++n)
        Toca(RutaEstado(datos_, n).substr(dir_.Ruta().string().size() + 1));
    plat::Contestador resp;
    EXPECT_EQ(SalvarEstadoActual(datos_), 0);
    ASSERT_EQ(resp.Cajas().size(), 1u);
    EXPECT_EQ(resp.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
}

TEST_F(Estados, AnonimoNoPregunta)
{
    plat::Contestador resp(plat::Respuesta::No);
    EXPECT_EQ(SalvarEstadoActual((dir_ / "anonimo.dat").string()), 1);
    EXPECT_TRUE(resp.Cajas().empty());
    EXPECT_TRUE(plat::ExisteArchivo(dir_ / "anonimo.Q01"));
}

TEST_F(Estados, RecuperaComoElArchivoDeDatos)
{
    ASSERT_EQ(SalvarEstadoActual(datos_), 1);
    const std::string img = ImagenArchivoDatos();
    std::string config;
    ServiciosArchivo s;
    s.LeerConfiguracion = [&](const std::string& r) { config = r; };
    auto servicios = tvtest::Instalado(InstalaServiciosArchivo, s);
    // Emptying the model after taking the image makes the comparison below prove that the content
    // came back from the state file.
    tvtest::ModeloVacio();
    EXPECT_EQ(RecuperarEstado(datos_, 1), 1);
    EXPECT_EQ(config, datos_) << "the configuration of the .DAT goes with the state";
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), img), "");
    EXPECT_EQ(Escuela().DatosModificados, 0);
    EXPECT_EQ(RecuperarEstado(datos_, 5), 0) << "a state that is gone";
}

TEST_F(Estados, Borrado)
{
    Toca("CENTRO.Q01");
    Toca("CENTRO.Q02");
    Toca("centro.q03");
    Toca("CENTRO.QOM");
    Toca("CENTRO.Q123");
    Toca("OTRO.Q01");
    // The argument 0 deletes nothing, 3 deletes that state although its file name is in lower
    // case, and -1 deletes the two that remain.
    BorraEstados(datos_, 0);
    EXPECT_EQ(Numeros().size(), 3u);
    BorraEstados(datos_, 3);
    EXPECT_EQ(Numeros(), (std::set<int>{1, 2}));
    BorraEstados(datos_, -1);
    EXPECT_TRUE(Numeros().empty());
    EXPECT_TRUE(plat::ExisteArchivo(dir_ / "CENTRO.QOM"));
    EXPECT_TRUE(plat::ExisteArchivo(dir_ / "CENTRO.Q123"));
    EXPECT_TRUE(plat::ExisteArchivo(dir_ / "OTRO.Q01"));
}
