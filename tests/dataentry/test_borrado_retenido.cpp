// A delete that another program's lock stops changes nothing: not the model,
// not the rows the frame shows, not a byte of the program folder (the
// subject lines its rule rewrites and the scratch table included); once the
// holder is gone the same delete goes through. And no table of a delete is
// let go between its rule and the row's own write.
#include "dataentry/Borrado.h"
#include "dataentry/ComandosLineas.h"

#include "common/DuenoDetenido.h"
#include "common/EscuelaSintetica.h"
#include "common/FotoCarpeta.h"
#include "common/ModuloPrueba.h"
#include "common/OtroEnElHueco.h"
#include "common/Restaura.h"
#include "dataentry/EstadoMarco.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "platform/tablas/CerrojoTabla.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

template <class T> std::string Bytes(const T* p, size_t n)
{
    return p ? std::string(reinterpret_cast<const char*>(p), n * sizeof(T)) : std::string();
}

// The part of the model a delete touches, and the frame's change flags.
std::string ImagenModelo()
{
    const TEscuela& e = Escuela();
    return Bytes(e.NomAsig, MaxNomAsig) + Bytes(e.Profes, MaxProfes) + Bytes(e.Grupos, MaxGrupos) +
           Bytes(e.Aulas, MaxAulas) + Bytes(e.LineasAsig, MaxLineasAsig) + Bytes(e.AsigProf, MaxAsigProf) +
           std::to_string(e.NumNomAsig) + "/" + std::to_string(e.NumProfes) + "/" +
           std::to_string(e.NumGrupos) + "/" + std::to_string(e.NumAulas) + "/" +
           std::to_string(e.NumLineasAsig) + "/" + std::to_string(e.NumAsigProf) + "/" +
           std::to_string(e.DatosModificados) + std::to_string(CambiosPendientes) +
           std::to_string(TablasModificadas) + std::to_string(EstructuraModificada);
}

// What the grid shows of a table: its rows' IDs in order and the current one.
std::string Pantalla(plat::Tabla& t)
{
    std::string s = std::to_string(static_cast<int>(t.Estado())) + ":" + t("ID").ComoTexto() + ":";
    const plat::Marcador actual = t.ObtenMarcador();
    for (t.Primero(); !t.Eof(); t.Siguiente())
        s += t("ID").ComoTexto() + ",";
    t.IrAMarcador(actual);
    return s;
}

// How the user deletes the current row: the suppress command, or a grid's
// or navigator's own delete (the table's, under the delete rules).
enum class Via { Suprime, Borra };

struct Caso
{
    const char* nombre;
    plat::Tabla TDataMod::*tabla;
    const char* abrev;
    const char* retenida; // the table another program keeps
    Via via;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

class BorradoRetenido : public tvtest::ConModulo, public ::testing::WithParamInterface<Caso>
{
  protected:
    std::unique_ptr<plat::Tabla> deposito;
    int mat = 0, p1 = 0, g1 = 0, a1 = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        mat = escuela::Asignatura("MAT");
        escuela::Asignatura("LEN");
        g1 = escuela::Grupo("1A");
        escuela::Grupo("1B");
        p1 = escuela::Profe("P1");
        escuela::Profe("P2");
        a1 = escuela::Aula("A1");
        escuela::Aula("A2");
        for (int i = 0; i < 20; ++i)
            escuela::Linea(mat, g1, p1, a1, 2);
        TAsigProf& f = Escuela().AsigProf[0];
        f.ID = 0;
        f.IdNomAsig = mat;
        escuela::CopiaTexto(f.ASIG, sizeof f.ASIG, "MAT");
        f.IdProfes[0] = p1;
        escuela::CopiaTexto(f.PR[0], sizeof f.PR[0], "P1");
        Escuela().NumAsigProf = 1;
        EscribeModelo();
        for (plat::Tabla* t : {&M().TablaProf, &M().TablaGrup, &M().TablaAula})
            if (!t->Activa()) t->Abre();
        // A suppress before keeps its row in the scratch table: the file is there.
        plat::Tabla& n = M().TablaNomAsg;
        ASSERT_TRUE(n.Localiza(plat::Filtro("ABREV", "LEN")));
        plat::Contestador si(plat::Respuesta::Si);
        ASSERT_TRUE(SuprimeFila(M(), n, deposito));
        Escuela().DatosModificados = CambiosPendientes = TablasModificadas = EstructuraModificada = 0;
    }
    void TearDown() override
    {
        deposito.reset();
        ConModulo::TearDown();
    }
    bool Borra(const Caso& c)
    {
        plat::Tabla& t = M().*c.tabla;
        if (c.via == Via::Suprime) return SuprimeFila(M(), t, deposito);
        return plat::SinAborto([&] { t.Borra(); });
    }
};

TEST_P(BorradoRetenido, NoCambiaNadaYLuegoBorra)
{
    const Caso& c = GetParam();
    plat::Tabla& t = M().*c.tabla;
    ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", c.abrev)));
    const int id = t("ID").ComoEntero(), filas = t.NumRegistros();
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    plat::Contestador si(plat::Respuesta::Si);
    const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
    const std::string modelo = ImagenModelo(), pantalla = Pantalla(t);
    {
        tvtest::DuenoDetenido dueno(plat::BuscaEnCarpeta(prog, c.retenida));
        ASSERT_TRUE(dueno.Detenido());
        try {
            Borra(c);
            ADD_FAILURE() << "the delete went through a table another program keeps";
        } catch (const plat::ErrorTabla& e) {
            EXPECT_NE(std::string(e.what()).find(plat::TextoCerrojoOcupado()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(ImagenModelo() == modelo) << "the model changed";
        EXPECT_EQ(Pantalla(t), pantalla);
        EXPECT_TRUE(tvtest::Fotografia(prog) == archivos) << "a file of the program folder changed";
    }
    ASSERT_TRUE(Borra(c));
    EXPECT_EQ(t.NumRegistros(), filas - 1);
    EXPECT_FALSE(t.Localiza(plat::Filtro("ABREV", c.abrev)));
    if (c.tabla == &TDataMod::TablaNomAsg) {
        EXPECT_EQ(Escuela().NomAsig[id].Id, VACIO);
        EXPECT_EQ(tvtest::ColumnaTabla("asig.dbf", "ASIG"), std::vector<std::string>(20, "-"));
    } else {
        EXPECT_EQ(Escuela().LineasAsig[0].ASIG, std::string("MAT"));
        EXPECT_EQ(tvtest::ColumnaTabla("asig.dbf", "ASIG"), std::vector<std::string>(20, "MAT"));
    }
}

// Another program asks for the table right after the delete's rule has
// returned, the subject lines rewritten and the row not yet written (a grid's
// or navigator's delete, the suppress command): it does not get it before the
// delete is whole. Should it get it, the row's write would be refused after
// the lines': a refusal here must leave the model and every file of the
// program folder, bytes and inodes, as they were, and the delete go through
// once the holder is gone.
TEST_P(BorradoRetenido, NingunaTablaSeSueltaEntreLaReglaYLaFila)
{
    const Caso& c = GetParam();
    plat::Tabla& t = M().*c.tabla;
    ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", c.abrev)));
    const int filas = t.NumRegistros();
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    plat::Contestador si(plat::Respuesta::Si);
    const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
    const tvtest::NodosCarpeta nodos = tvtest::NodosDe(prog);
    const std::string modelo = ImagenModelo();
    tvtest::OtroEnElHueco otro(plat::BuscaEnCarpeta(prog, c.retenida));
    const std::function<void(plat::Tabla&)> regla = t.AntesDeBorrar;
    const tvtest::Restaura enElHueco(t.AntesDeBorrar, [&](plat::Tabla& x) {
        regla(x);
        otro.Intenta();
    });
    std::string rehusado;
    try {
        EXPECT_TRUE(Borra(c));
    } catch (const plat::ErrorTabla& e) {
        rehusado = e.what();
    }
    ASSERT_TRUE(otro.Intento()) << "the rule did not run";
    EXPECT_FALSE(otro.LaTomo()) << "another program took " << c.retenida
                                << " between the rule and the row's write";
    if (!rehusado.empty()) {
        EXPECT_TRUE(ImagenModelo() == modelo) << "refused (" << rehusado << "), but the model changed";
        EXPECT_TRUE(tvtest::Fotografia(prog) == archivos)
            << "refused, but a file of the program folder changed";
        EXPECT_TRUE(tvtest::NodosDe(prog) == nodos)
            << "refused, but a file of the program folder was written";
        otro.Suelta();
        ASSERT_TRUE(Borra(c));
    }
    EXPECT_EQ(t.NumRegistros(), filas - 1);
    EXPECT_FALSE(t.Localiza(plat::Filtro("ABREV", c.abrev)));
}

const Caso Casos[] = {
    {"NombreSuprimido", &TDataMod::TablaNomAsg, "MAT", "Nomasg.dbf", Via::Suprime},
    {"NombreBorrado", &TDataMod::TablaNomAsg, "MAT", "Nomasg.dbf", Via::Borra},
    {"NombreConLineasRetenidas", &TDataMod::TablaNomAsg, "MAT", "asig.dbf", Via::Suprime},
    {"NombreConFilasProfesorRetenidas", &TDataMod::TablaNomAsg, "MAT", "AsigProf.DBF", Via::Borra},
    {"NombreConDepositoRetenido", &TDataMod::TablaNomAsg, "MAT", "Deposito.dbf", Via::Suprime},
    {"ProfesorSuprimido", &TDataMod::TablaProf, "P1", "prof.dbf", Via::Suprime},
    {"ProfesorBorrado", &TDataMod::TablaProf, "P1", "prof.dbf", Via::Borra},
    {"GrupoSuprimido", &TDataMod::TablaGrup, "1A", "grup.DBF", Via::Suprime},
    {"GrupoBorrado", &TDataMod::TablaGrup, "1A", "grup.DBF", Via::Borra},
    {"AulaSuprimida", &TDataMod::TablaAula, "A1", "aula.DBF", Via::Suprime},
    {"AulaBorrada", &TDataMod::TablaAula, "A1", "aula.DBF", Via::Borra},
};

INSTANTIATE_TEST_SUITE_P(Tablas, BorradoRetenido, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace
