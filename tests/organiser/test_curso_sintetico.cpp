// The bench's synthetic course at every size the bench offers: the organiser
// loads it and accepts it for a run (groups and divisions within its limits,
// every student in the types), and the options it does not offer are named.
#include "bench/CursoSintetico.h"

#include "common/CarpetaTemporal.h"
#include "common/VerificaOrganizacion.h"
#include "organiser/Carpetas.h"
#include "organiser/Estado.h"
#include "organiser/Motor.h"
#include "organiser/Organizacion.h"
#include "organiser/Tipos.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace cursosintetico;

TEST(CursoSintetico, CadaTamanoEsUnCursoQueElOrganizadorAcepta)
{
    struct Caso
    {
        int alumnos, bloques, optativas, comunes = 3;
    };
    for (const Caso& c :
         {Caso{1, 1, 2}, Caso{300, 3, 16}, Caso{1000, 3, 16}, Caso{3000, 2, 4}, Caso{kMaxAlumnos, 1, 2},
          Caso{kMaxAlumnos, kMaxBloques, kMaxOptativas}, Caso{170, 3, 9, kMaxComunes}}) {
        SCOPED_TRACE(std::to_string(c.alumnos) + " alumnos, " + std::to_string(c.bloques) + " bloques, " +
                     std::to_string(c.comunes) + " comunes");
        tvtest::CarpetaTemporal dir;
        Opciones o;
        o.alumnos = c.alumnos;
        o.bloques = c.bloques;
        o.optativas = c.optativas;
        o.comunes = c.comunes;
        ASSERT_EQ(ProblemaOpciones(o), "");
        const Resumen r = EscribeCurso(dir.Ruta().string(), o);
        EXPECT_LE(r.grupos, organizador::kMaxGruposCurso);

        // Loaded as the organisation dialog loads it, the course passes the
        // checks that refuse a run, and its limits hold its students.
        organizador::AlfabetosEtiquetas alfabetos;
        organizador::MotorOrganizador m(alfabetos);
        ASSERT_TRUE(m.CargaCurso(kTnc, dir.Ruta().string()));
        EXPECT_EQ(m.CompruebaLimites(), "");
        EXPECT_EQ(m.NumAlumnosOrg, c.alumnos);
        ASSERT_EQ(m.NumCursosOrg, 1);
        EXPECT_GE(m.CursosOrg[0].NGRUP * m.CursosOrg[0].MAXALUM, c.alumnos);
        std::map<std::string, int> porAsig;
        for (int i = 0; i < m.NumAlumnosOrg; ++i)
            for (const organizador::TAsigTipoOrg& a : m.AlumnosOrg[size_t(i)].Asigs)
                ++porAsig[std::string(a.ASIG, strnlen(a.ASIG, 4))];
        for (int s = 0; s < m.NumAsigCurOrg; ++s) {
            const organizador::TAsigCursoOrg& a = m.AsigCurOrg[size_t(s)];
            if (a.NDIV == 0) continue;
            EXPECT_GE(a.NDIV * a.MAXALUM, porAsig[std::string(a.ASIG, strnlen(a.ASIG, 4))]) << s;
        }
    }
}

TEST(CursoSintetico, LoQueNoOfreceLoDice)
{
    struct Caso
    {
        int alumnos, bloques, optativas;
        const char* problema;
        int comunes = 3;
    };
    for (const Caso& c :
         {Caso{0, 3, 16, "--alumnos va de 1 a 10000"}, Caso{10001, 3, 16, "--alumnos"},
          Caso{300, 0, 16, "--bloques va de 1 a 8"}, Caso{300, 9, 18, "--bloques"},
          Caso{300, 3, 5, "--optativas va de 2 por bloque (6) a 99"}, Caso{300, 3, 100, "--optativas"},
          Caso{300, 3, 16, "--comunes va de 1 a 10", 0}, Caso{300, 3, 16, "--comunes", 11},
          Caso{300, 8, 16, "--comunes y --bloques pasan de 20 asignaturas por alumno", 10}}) {
        Opciones o;
        o.alumnos = c.alumnos;
        o.bloques = c.bloques;
        o.optativas = c.optativas;
        o.comunes = c.comunes;
        EXPECT_EQ(ProblemaOpciones(o).rfind(c.problema, 0), 0u) << ProblemaOpciones(o);
    }
}

// The bench's folder opened as the program opens it: chosen through the
// step's folder selection, its course's types copied to their working copy
// as the types step does, and loaded for the organisation with every student.
TEST(CursoSintetico, LaCarpetaSeAbreYSeOrganizaEnElPrograma)
{
    tvtest::CarpetaTemporal dir;
    Opciones o;
    o.alumnos = 300;
    const Resumen r = EscribeCurso(dir.Ruta().string(), o);
    plat::Contestador cajas;
    organizador::EstadoOrganizador estado;
    plat::BaseDatos db;
    ASSERT_TRUE(organizador::SeleccionaCarpeta(estado, db, dir.Ruta()));
    EXPECT_TRUE(cajas.Cajas().empty());
    organizador::PasoTipos paso(kTnc, "Grupos");
    paso.CargaCopias();
    EXPECT_EQ(paso.UltimoNTipos, r.tipos);
    organizador::AlfabetosEtiquetas alfabetos;
    organizador::MotorOrganizador m(alfabetos);
    ASSERT_TRUE(m.CargaCurso(kTnc, "Grupos"));
    EXPECT_EQ(m.NumAlumnosOrg, o.alumnos);
    EXPECT_EQ(m.CompruebaLimites(), "");
    db.Cierra();
}

namespace {

// Presses "&Parar" once a run has pumped `limite` times: a run that would
// not end fails its test instead.
struct InterfazAcotada : organizador::InterfazOrganizacion
{
    organizador::Organizacion* run = nullptr;
    long long pulsos = 0, limite = 10000;
    void MuestraMemoria(int) override
    {
        if (++pulsos == limite) run->PulsaParar();
    }
};

} // namespace

// The courses of a school's import whose subjects every student takes, read
// from their tables as the organisation dialog reads them (no subject counts
// for the types): each is organised whole, within a bound of work.
TEST(CursoSintetico, LosCursosDeComunesSeOrganizanEnteros)
{
    tvtest::CarpetaTemporal dir;
    EscribeCursosComunes(dir.Ruta().string(), CursosComunes());
    for (const CursoComunes& c : CursosComunes()) {
        SCOPED_TRACE(c.tnc);
        organizador::AlfabetosEtiquetas alfabetos;
        organizador::MotorOrganizador m(alfabetos);
        ASSERT_TRUE(m.CargaCurso(c.tnc, dir.Ruta().string()));
        m.AgrupaTipos();
        ASSERT_EQ(int(c.letras.size()), m.CuentaTipos());
        EXPECT_EQ(m.CompruebaLimites(), "");
        InterfazAcotada ui;
        organizador::Organizacion run(m, ui);
        ui.run = &run;
        run.Modo = "todos";
        ASSERT_TRUE(run.Organiza(1));
        EXPECT_LT(ui.pulsos, ui.limite);
        EXPECT_FALSE(run.NoPudo);
        int alumnos = 0, colocados = 0;
        for (const auto& l : c.letras)
            alumnos += l.second;
        for (int i = 0; i < m.NumClavesAlumno; ++i)
            if (m.ClavesAlumno[size_t(i)].Grupo != organizador::kNinguna)
                colocados += m.ClavesAlumno[size_t(i)].Cuenta;
        EXPECT_EQ(alumnos, colocados);
        EXPECT_EQ(std::vector<std::string>{}, tvtest::VerificaOrganizacion(m));
    }
}
