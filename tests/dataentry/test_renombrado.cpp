// Editing a subject name, teacher, group or room: the model slot follows the
// edited row, and a changed abbreviation follows into the lines and
// teacher-subject rows that refer to it, in memory and in the tables.
#include "dataentry/Renombrado.h"

#include "common/EscuelaSintetica.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace entrada;
using namespace modelo;

using tvtest::ConModulo;

namespace {

class Renombrar : public ConModulo
{
  protected:
    int mat = 0, gua = 0, p1 = 0, p2 = 0, g1 = 0, a1 = 0;
    int lineaP1 = 0, lineaP2 = 0, lineaComodin = 0, lineaActiv = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        Escuela().ProfIndeterminado = 1;
        mat = escuela::Asignatura("MAT");
        gua = escuela::Asignatura("GUA");
        Escuela().NomAsig[gua].ACTIV = 1;
        g1 = escuela::Grupo("1A");
        p1 = escuela::Profe("P1");
        p2 = escuela::Profe("P2");
        a1 = escuela::Aula("A1");
        lineaP1 = escuela::Linea(mat, g1, p1, a1, 2);
        lineaP2 = escuela::Linea(mat, g1, p2, a1, 2);
        lineaComodin = escuela::Linea(mat, g1, INDETERMINADO, a1, 2);
        std::strcpy(Escuela().LineasAsig[lineaComodin].PROF, "*P1");
        lineaActiv = escuela::Linea(mat, g1, p2, VACIO, 2);
        std::strcpy(Escuela().LineasAsig[lineaActiv].ACTIV, "GUA");
        Escuela().LineasAsig[lineaActiv].IdActiv = gua;
        TAsigProf& ap = Escuela().AsigProf[0];
        ap.ID = 0;
        ap.IdNomAsig = mat;
        std::strcpy(ap.ASIG, "MAT");
        std::strcpy(ap.NIVEL, "ESO");
        std::strcpy(ap.CURSO, "1");
        ap.IdProfes[0] = p2;
        std::strcpy(ap.PR[0], "P2");
        ap.IdProfes[3] = p1;
        std::strcpy(ap.PR[3], "P1");
        ap.NGR[0] = ap.NGR[3] = 1;
        Escuela().NumAsigProf = 1;
        EscribeModelo();
    }

    // Edits one field of the row with that abbreviation, as an edit box does,
    // and runs the change handler.
    bool Edita(plat::Tabla& t, const char* abrev, const char* campo, const char* valor, ClaseEntidad* c)
    {
        if (!t.Activa()) t.Abre();
        EXPECT_TRUE(t.Localiza(plat::Filtro("ABREV", abrev)));
        t.Edita();
        t(campo).FijaTexto(valor);
        const bool corrio = c ? RegistroEntidadEditado(M(), *c) : RegistroNomAsigEditado(M());
        t.Publica();
        return corrio;
    }

    // The column of the subject-line row whose ID is `id`.
    std::string EnTablaAsig(int id, const char* campo)
    {
        plat::Tabla& t = M().TablaAsig;
        EXPECT_TRUE(t.Localiza(plat::Filtro("ID", std::to_string(id))));
        return t(campo).ComoTexto();
    }
};

TEST_F(Renombrar, LaAbreviaturaNuevaLlegaALasLineasQueLaUsan)
{
    struct Caso
    {
        ClaseEntidad clase;
        plat::Tabla TDataMod::*tabla;
        const char* antes;
        const char* despues;
        const char* columna;
        char (TLineaAsig::*texto)[5];
        bool asigProf;
    };
    const Caso casos[] = {
        {ClaseEntidad::Profe, &TDataMod::TablaProf, "P1", "PX", "PROF", &TLineaAsig::PROF, true},
        {ClaseEntidad::Grupo, &TDataMod::TablaGrup, "1A", "1Z", "GRUP", &TLineaAsig::GRUP, false},
        {ClaseEntidad::Aula, &TDataMod::TablaAula, "A1", "AX", "AULA", &TLineaAsig::AULA, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        ClaseEntidad clase = c.clase;
        ASSERT_TRUE(Edita(M().*c.tabla, c.antes, "ABREV", c.despues, &clase));
        EXPECT_STREQ(Escuela().LineasAsig[lineaP1].*c.texto, c.despues);
        EXPECT_EQ(EnTablaAsig(lineaP1, c.columna), c.despues);
        // The teacher-subject row's column of P1 is the teacher's text, and
        // only a teacher's edit changes it.
        M().TablaAsigProf.Primero();
        EXPECT_EQ(M().TablaAsigProf("PR4").ComoTexto(), "PX");
        EXPECT_STREQ(Escuela().AsigProf[0].PR[3], "PX");
        EXPECT_STREQ(Escuela().AsigProf[0].PR[0], "P2");
        if (!c.asigProf) {
            EXPECT_STREQ(Escuela().AsigProf[0].ASIG, "MAT");
        }
    }
    // A pattern is no reference to the teacher.
    EXPECT_STREQ(Escuela().LineasAsig[lineaComodin].PROF, "*P1");
    EXPECT_EQ(EnTablaAsig(lineaComodin, "PROF"), "*P1");
    EXPECT_STREQ(Escuela().LineasAsig[lineaP2].PROF, "P2");
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(TablasModificadas, 1);
}

TEST_F(Renombrar, UnNombreDeAsignaturaCambiaAsigYActividad)
{
    ASSERT_TRUE(Edita(M().TablaNomAsg, "MAT", "ABREV", "MTM", nullptr));
    EXPECT_STREQ(Escuela().LineasAsig[lineaP1].ASIG, "MTM");
    EXPECT_EQ(EnTablaAsig(lineaP2, "ASIG"), "MTM");
    EXPECT_STREQ(Escuela().AsigProf[0].ASIG, "MTM");
    M().TablaAsigProf.Primero();
    EXPECT_EQ(M().TablaAsigProf("ASIG").ComoTexto(), "MTM");
    ASSERT_TRUE(Edita(M().TablaNomAsg, "GUA", "ABREV", "GD", nullptr));
    EXPECT_STREQ(Escuela().LineasAsig[lineaActiv].ACTIV, "GD");
    EXPECT_EQ(EnTablaAsig(lineaActiv, "ACTIV"), "GD");
    EXPECT_STREQ(Escuela().LineasAsig[lineaActiv].ASIG, "MTM");
}

TEST_F(Renombrar, CambiarSoloElNombreNoReescribeNada)
{
    // A row the model does not have: a rewrite from memory would drop it.
    plat::Tabla& t = M().TablaAsig;
    t.Anade();
    t("ASIG").FijaTexto("TEST");
    t("ID").FijaEntero(999);
    t.Publica();
    ClaseEntidad profe = ClaseEntidad::Profe;
    ASSERT_TRUE(Edita(M().TablaProf, "P1", "NOMBRE", "Otro nombre", &profe));
    EXPECT_STREQ(Escuela().Profes[p1].Nombre, "Otro nombre");
    ASSERT_TRUE(Edita(M().TablaNomAsg, "MAT", "NOMBRE", "Matem\xE1ticas", nullptr));
    EXPECT_STREQ(Escuela().NomAsig[mat].NOMBRE, "Matem\xE1ticas");
    EXPECT_TRUE(t.Localiza(plat::Filtro("ASIG", "TEST")));
}

TEST_F(Renombrar, NadaMientrasElProgramaEscribeCompruebaOCreaUnRegistro)
{
    ClaseEntidad profe = ClaseEntidad::Profe;
    for (int caso = 0; caso < 3; ++caso) {
        SCOPED_TRACE(caso);
        TDataMod& m = M();
        std::unique_ptr<TDataMod::SinEventosAmbito> sin;
        if (caso == 0) sin = std::make_unique<TDataMod::SinEventosAmbito>(m);
        m.Comprobando = caso == 1;
        m.IdNuevo = caso == 2 ? 5 : -1;
        EXPECT_FALSE(Edita(m.TablaProf, "P1", "ABREV", "PX", &profe));
        EXPECT_STREQ(Escuela().LineasAsig[lineaP1].PROF, "P1");
        EXPECT_STREQ(Escuela().Profes[p1].ABREV, "P1");
        m.Comprobando = 0;
        m.IdNuevo = -1;
        sin.reset();
        // Back for the next case.
        ASSERT_TRUE(m.TablaProf.Localiza(plat::Filtro("ABREV", "PX")));
        m.TablaProf.Edita();
        m.TablaProf("ABREV").FijaTexto("P1");
        m.TablaProf.Publica();
    }
}

} // namespace
