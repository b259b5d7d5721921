// Editing a subject name, teacher, group or room: the model slot follows the
// edited row, and a changed abbreviation follows into the lines and
// teacher-subject rows that refer to it, in memory and in the tables; a
// table of the edit another program keeps stops it before anything is
// written.
#include "dataentry/Renombrado.h"

#include "common/EscuelaSintetica.h"
#include "common/FotoCarpeta.h"
#include "common/ModuloPrueba.h"
#include "common/OtroEnElHueco.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Win1252.h"
#include "platform/tablas/CerrojoTabla.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

using namespace entrada;
using namespace modelo;

using tvtest::ConModulo;

namespace {

// A new abbreviation typed for a row, and a table of the edit another
// program keeps: the row's own, or one its carry rewrites.
struct CasoRetenida
{
    const char* que;
    plat::Tabla TDataMod::*tabla;
    std::optional<ClaseEntidad> clase; // none: a subject name
    const char *antes, *despues, *retenida;
    char (TLineaAsig::*texto)[5];
    const char* columna;
};
const CasoRetenida kRetenidas[] = {
    {"nombre, su tabla", &TDataMod::TablaNomAsg, std::nullopt, "MAT", "MTM", "Nomasg.dbf", &TLineaAsig::ASIG,
     "ASIG"},
    {"nombre, las lineas", &TDataMod::TablaNomAsg, std::nullopt, "MAT", "MTM", "asig.dbf", &TLineaAsig::ASIG,
     "ASIG"},
    {"nombre, filas de profesor", &TDataMod::TablaNomAsg, std::nullopt, "MAT", "MTM", "AsigProf.DBF",
     &TLineaAsig::ASIG, "ASIG"},
    {"profesor, su tabla", &TDataMod::TablaProf, ClaseEntidad::Profe, "P1", "PX", "prof.dbf",
     &TLineaAsig::PROF, "PROF"},
    {"profesor, las lineas", &TDataMod::TablaProf, ClaseEntidad::Profe, "P1", "PX", "asig.dbf",
     &TLineaAsig::PROF, "PROF"},
    {"profesor, filas de profesor", &TDataMod::TablaProf, ClaseEntidad::Profe, "P1", "PX", "AsigProf.DBF",
     &TLineaAsig::PROF, "PROF"},
    {"grupo, su tabla", &TDataMod::TablaGrup, ClaseEntidad::Grupo, "1A", "1Z", "grup.DBF", &TLineaAsig::GRUP,
     "GRUP"},
    {"grupo, las lineas", &TDataMod::TablaGrup, ClaseEntidad::Grupo, "1A", "1Z", "asig.dbf",
     &TLineaAsig::GRUP, "GRUP"},
    {"aula, su tabla", &TDataMod::TablaAula, ClaseEntidad::Aula, "A1", "AX", "aula.DBF", &TLineaAsig::AULA,
     "AULA"},
    {"aula, las lineas", &TDataMod::TablaAula, ClaseEntidad::Aula, "A1", "AX", "asig.dbf", &TLineaAsig::AULA,
     "AULA"},
};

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

    // Types `nuevo` over the abbreviation `abrev` as the user does: a
    // subject name into its grid (the field's handler, then the row's
    // write), a teacher's, group's or room's into its edit box (the row
    // written, then carried by the frame). "" when it went through; else
    // the refusal, which names a held table, the row then taken back as
    // the frame does.
    std::string Teclea(const CasoRetenida& c, const char* abrev, const char* nuevo)
    {
        plat::Tabla& t = M().*c.tabla;
        if (!t.Activa()) t.Abre();
        EXPECT_TRUE(t.Localiza(plat::Filtro("ABREV", abrev)));
        t.Edita();
        t("ABREV").FijaTexto(nuevo);
        try {
            if (!c.clase) RegistroNomAsigEditado(M());
            t.Publica();
            if (c.clase) RegistroEntidadEditado(M(), *c.clase);
            return "";
        } catch (const plat::ErrorTabla& e) {
            EXPECT_NE(std::string(e.what()).find(plat::TextoCerrojoOcupado()), std::string::npos) << e.what();
            t.Cancela();
            if (!c.clase) RegistroNomAsigEditado(M());
            return e.what();
        }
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

// Where the disk keeps no locks, every write of a table is the whole
// table: a renamed subject's abbreviation reaches its twenty lines in one
// write of the lines' table, not one a line; nor is any other table
// written once a line. Where it keeps them, the same.
TEST_F(Renombrar, LasLineasDeUnRenombradoSeEscribenDeUnaVez)
{
    for (int i = 0; i < 16; ++i)
        escuela::Linea(mat, g1, p1, a1, 2);
    EscribeModelo();
    for (const bool sinCerrojos : {true, false}) {
        SCOPED_TRACE(sinCerrojos ? "sin cerrojos" : "con cerrojos");
        std::optional<tvtest::SinCerrojos> sin;
        if (sinCerrojos) sin.emplace();
        std::map<std::string, int> escrituras;
        {
            auto sonda =
                tvtest::Instalado(plat::InstalaSondaDisco,
                                  plat::SondaDisco([&](plat::PasoDisco paso, const std::filesystem::path& a) {
                                      if (paso == plat::PasoDisco::Renombrado)
                                          ++escrituras[a.filename().string()];
                                      return true;
                                  }));
            ASSERT_TRUE(Edita(M().TablaNomAsg, sinCerrojos ? "MAT" : "MTM", "ABREV",
                              sinCerrojos ? "MTM" : "MAT", nullptr));
        }
        // The teacher-subject rows are written afresh, emptied and filled in
        // one write.
        for (const auto& [tabla, veces] : escrituras)
            EXPECT_LE(veces, 1) << tabla;
        if (sinCerrojos) {
            EXPECT_EQ(escrituras["Asig.dbf"], 1);
        }
        for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
            if (Escuela().LineasAsig[i].IdNomAsig != mat) continue;
            EXPECT_EQ(EnTablaAsig(i, "ASIG"), sinCerrojos ? "MTM" : "MAT") << i;
        }
    }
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

// A new abbreviation while another program keeps the edited row's table, or
// one its carry rewrites (the subject lines, the teacher-subject rows): the
// row is refused before anything is written, so no file of the program
// folder changes, not even its time (the subject lines are never written
// with the new name and then back), and the model goes back with the row as
// the frame takes it back. Once that program is gone the same edit reaches
// the lines. A subject name is typed into its grid (the field's handler,
// then the row's write); a teacher's, group's or room's into its edit box,
// which writes the row and then has the frame carry it.
TEST_F(Renombrar, ConUnaTablaRetenidaNadaSeEscribeYLuegoLlegaALasLineas)
{
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    const auto teclea = [&](const CasoRetenida& c, const char* abrev, const char* nuevo) {
        return Teclea(c, abrev, nuevo).empty();
    };
    for (const CasoRetenida& c : kRetenidas) {
        SCOPED_TRACE(c.que);
        const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
        const tvtest::NodosCarpeta nodos = tvtest::NodosDe(prog);
        {
            const tvtest::DuenoDetenido dueno(plat::BuscaEnCarpeta(prog, c.retenida));
            ASSERT_TRUE(dueno.Detenido());
            EXPECT_FALSE(teclea(c, c.antes, c.despues)) << "written through a table another program keeps";
        }
        EXPECT_TRUE(tvtest::NodosDe(prog) == nodos) << "a file of the program folder was written";
        EXPECT_TRUE(tvtest::Fotografia(prog) == archivos) << "a file of the program folder changed";
        EXPECT_STREQ(Escuela().LineasAsig[lineaP1].*c.texto, c.antes);
        EXPECT_EQ(EnTablaAsig(lineaP1, c.columna), c.antes);

        ASSERT_TRUE(teclea(c, c.antes, c.despues));
        EXPECT_STREQ(Escuela().LineasAsig[lineaP1].*c.texto, c.despues);
        EXPECT_EQ(EnTablaAsig(lineaP1, c.columna), c.despues);
        // Back for the next case.
        ASSERT_TRUE(teclea(c, c.despues, c.antes));
        if (HasFailure()) break;
    }
}

// Another program asks for a table of a new abbreviation's edit at one moment
// of the row's write: right after the rule that holds the row's table and the
// tables its carry rewrites has returned, or once the row is written and
// before the carry reaches the lines and teacher-subject rows. It does not get
// it before the carry is written: should it, the row would go in and the
// lines be refused after it. A refusal here must leave the model's lines and
// every file of the program folder, bytes and inodes, as they were, and the
// same edit go through once the holder is gone.
TEST_F(Renombrar, NingunaTablaSeSueltaAntesDelUltimoArrastre)
{
    enum class Momento { TrasLaRegla, AntesDelArrastre };
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    for (const Momento momento : {Momento::TrasLaRegla, Momento::AntesDelArrastre})
        for (const CasoRetenida& c : kRetenidas) {
            SCOPED_TRACE(std::string(c.que) +
                         (momento == Momento::TrasLaRegla ? ", tras la regla" : ", antes del arrastre"));
            plat::Tabla& t = M().*c.tabla;
            if (!t.Activa()) t.Abre();
            const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
            const tvtest::NodosCarpeta nodos = tvtest::NodosDe(prog);
            tvtest::OtroEnElHueco otro(plat::BuscaEnCarpeta(prog, c.retenida));
            std::string rehusado;
            {
                const std::function<void(plat::Tabla&)> antes = t.AntesDePublicar,
                                                        despues = t.DespuesDePublicar;
                const tvtest::Restaura regla(t.AntesDePublicar, [&](plat::Tabla& x) {
                    if (antes) antes(x);
                    if (momento == Momento::TrasLaRegla) otro.Intenta();
                });
                const tvtest::Restaura arrastre(t.DespuesDePublicar, [&](plat::Tabla& x) {
                    if (momento == Momento::AntesDelArrastre) otro.Intenta();
                    if (despues) despues(x);
                });
                rehusado = Teclea(c, c.antes, c.despues);
            }
            ASSERT_TRUE(otro.Intento()) << "the row was not written";
            EXPECT_FALSE(otro.LaTomo())
                << "another program took " << c.retenida << " before the edit's last write";
            if (!rehusado.empty()) {
                EXPECT_STREQ(Escuela().LineasAsig[lineaP1].*c.texto, c.antes)
                    << "refused (" << rehusado << ")";
                EXPECT_TRUE(tvtest::Fotografia(prog) == archivos)
                    << "refused (" << rehusado << "), but a file of the program folder changed";
                EXPECT_TRUE(tvtest::NodosDe(prog) == nodos)
                    << "refused, but a file of the program folder was written";
                otro.Suelta();
                ASSERT_EQ(Teclea(c, c.antes, c.despues), "");
            }
            otro.Suelta();
            EXPECT_STREQ(Escuela().LineasAsig[lineaP1].*c.texto, c.despues);
            EXPECT_EQ(EnTablaAsig(lineaP1, c.columna), c.despues);
            // Back for the next case.
            ASSERT_EQ(Teclea(c, c.despues, c.antes), "");
            if (HasFailure()) return;
        }
}

} // namespace
