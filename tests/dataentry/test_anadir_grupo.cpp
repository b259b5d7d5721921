// Groups made from a template over a fresh program folder: the lists a new or
// an existing group brings, moving subjects between them, the creation with
// its slots and new subject names, and deleting a created group.
#include "dataentry/AnadirGrupo.h"

#include "common/CerrojosContados.h"
#include "common/DuenoDetenido.h"
#include "common/EscuelaPrueba.h"
#include "common/FotoCarpeta.h"
#include "common/ModuloPrueba.h"
#include "common/OtroEnElHueco.h"
#include "common/Restaura.h"
#include "dataentry/Plantillas.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

// ESO 1: two common subjects and three optional ones, ZZ without a name in
// the template; BACH 1: one common subject.
const char* const TextoPlantilla = "[Asignaturas]\n"
                                   "LCL|LENGUA|Lengua Castellana|3\n"
                                   "MAT|MATEMAT|Matem\xC3\xA1ticas|3\n"
                                   "FR|FRANCES|Franc\xC3\xA9s|2\n"
                                   "REL|RELIGION|Religi\xC3\xB3n|1\n"
                                   "FIL|FILOSOF|Filosof\xC3\xAD"
                                   "a|2\n"
                                   "[Curso ESO|1]\n"
                                   "LCL|C|4|1111\n"
                                   "MAT|C|4|1111\n"
                                   "FR|O|2|11\n"
                                   "REL|O|1|1\n"
                                   "ZZ|O|1|1\n"
                                   "[Curso BACH|1]\n"
                                   "FIL|C|2|11\n";

class AnadirGrupoPrueba : public tvtest::ConModulo
{
  protected:
    std::unique_ptr<AnadirGrupo> ag;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        std::string error;
        ASSERT_EQ(EscribePlantillaDeTexto(prog, "prueba", TextoPlantilla, &error), 1) << error;
    }
    void TearDown() override
    {
        ag.reset();
        CierraPlantilla(M());
        ConModulo::TearDown();
    }
    // The dialog's engine opened on the template with level ESO 1 chosen.
    void Abre()
    {
        ag = std::make_unique<AnadirGrupo>(M());
        ag->Prepara();
        ag->AbrePlantilla(prog, "prueba");
        const std::vector<NivelCurso> nc = ag->NivelesCursos();
        ASSERT_EQ(nc.size(), 2u);
        EXPECT_EQ(nc[0].nivcur, "BACH1");
        ag->FijaNivelCurso(nc[1]);
    }
    static DatosGrupo Grupo(const std::string& abrev, const std::string& letra = "A")
    {
        return {abrev, "", "ESO", "1", letra};
    }
    // One field of every row of a table in the order of `indice`, "|" + a second field when given.
    static std::vector<std::string> Columna(const char* tabla, const char* campo, const char* indice = "",
                                            const char* otro = nullptr)
    {
        plat::Tabla t("Tarvel", tabla);
        t.Abre();
        t.FijaIndice(indice);
        std::vector<std::string> v;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            v.push_back(t(campo).ComoTexto() + (otro ? "|" + t(otro).ComoTexto() : std::string()));
        return v;
    }
    std::vector<std::string> Lista() const { return Columna("asigtemp.dbf", "ASIG", "N"); }
    std::vector<std::string> Optativas() const
    {
        std::vector<std::string> v;
        for (const FilaOptativa& f : ag->Optativas())
            if (!f.abrev.empty()) v.push_back(f.abrev + "|" + f.nombre);
        return v;
    }
    // An existing group E1A of ESO 1 with two lines (one of a subject the
    // template does not know) and a session, written as the frame writes it.
    void EscuelaConE1A()
    {
        tvtest::AnadeNomAsig("MAT", "Matem\xE1ticas");
        tvtest::AnadeNomAsig("XX", "Taller");
        const int g = tvtest::AnadeGrupo("E1A", "ESO", "1");
        const int l = tvtest::AnadeLinea("MAT", "E1A", "", "", "4", "1111");
        tvtest::Pon(Escuela().LineasAsig[l].ACTIV, "XX");
        tvtest::AnadeLinea("XX", "E1A", "", "", "2", "11");
        Escuela().UltimaSesion = 0;
        Escuela().Sesiones[0].Linea = l;
        Escuela().Sesiones[0].IdGrupo = g;
        EscribeModelo();
    }
};

TEST(AbrevGrupo, PrimerosCaracteresDeTurnoNivelCursoYLetra)
{
    const struct
    {
        const char *turno, *nivel, *curso, *grupo, *abrev;
    } casos[] = {{"", "ESO", "1", "A", "E1A"},
                 {"M", "ESO", "1", "A", "ME1A"},
                 {"", "ESO", "1", "", "E1"},
                 {"T", "BACH", "2", "B", "TB2B"},
                 {"", "", "", "", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(AbrevGrupo(c.turno, c.nivel, c.curso, c.grupo), c.abrev) << c.abrev;
}

TEST_F(AnadirGrupoPrueba, UnGrupoNuevoRecibeLasComunesYSeLeOfrecenLasOptativas)
{
    Abre();
    ag->CargaListas("E1A");
    EXPECT_EQ(ag->AbrevGrupoActual(), "E1A");
    EXPECT_EQ(ag->NivCurActual(), "ESO1");
    EXPECT_EQ(Columna("asigtemp.dbf", "ASIG", "N", "GRUP"), (std::vector<std::string>{"LCL|E1A", "MAT|E1A"}));
    EXPECT_EQ(Columna("asigtemp.dbf", "NHORAS", "N", "SESI"), (std::vector<std::string>{"4|1111", "4|1111"}));
    EXPECT_EQ(Optativas(), (std::vector<std::string>{"FR|Franc\xE9s", "REL|Religi\xF3n", "ZZ|"}));

    // Moved into the group: hours and sessions from the template, no group.
    ag->MueveAGrupo(1);
    EXPECT_EQ(Columna("asigtemp.dbf", "ASIG", "N", "NHORAS"),
              (std::vector<std::string>{"LCL|4", "MAT|4", "REL|1"}));
    EXPECT_EQ(Columna("asigtemp.dbf", "GRUP")[2], "");
    EXPECT_EQ(Optativas(), (std::vector<std::string>{"FR|Franc\xE9s", "ZZ|"}));
    EXPECT_EQ(ag->Optativas()[2], FilaOptativa{});
    // A free row moves nothing.
    ag->MueveAGrupo(2);
    EXPECT_EQ(Lista().size(), 3u);

    // Another abbreviation composes again from scratch.
    ag->CargaListas("E1B");
    EXPECT_EQ(Lista(), (std::vector<std::string>{"LCL", "MAT"}));
    EXPECT_EQ(Optativas().size(), 3u);
    // An empty one leaves both lists empty.
    ag->CargaListas("");
    EXPECT_TRUE(Lista().empty());
    EXPECT_TRUE(Optativas().empty());
}

TEST_F(AnadirGrupoPrueba, VolverAtrasTomaElNombreDeLaPlantillaODeLaEscuelaYSaltaFilasSinAsignatura)
{
    EscuelaConE1A();
    Abre();
    ag->CargaListas("E1A");
    EXPECT_EQ(Lista(), (std::vector<std::string>{"MAT", "XX"}));
    // Every subject of the course it lacks, common or optional.
    EXPECT_EQ(Optativas(),
              (std::vector<std::string>{"LCL|Lengua Castellana", "FR|Franc\xE9s", "REL|Religi\xF3n", "ZZ|"}));
    // A row typed without a subject stays where it is.
    plat::Tabla& t = M().TablaAsigTemp;
    t.Anade();
    t("PROF").FijaTexto("P1");
    t.Publica();
    ag->DevuelveTodo();
    EXPECT_EQ(Lista(), (std::vector<std::string>{""}));
    EXPECT_EQ(Optativas(),
              (std::vector<std::string>{"LCL|Lengua Castellana", "FR|Franc\xE9s", "REL|Religi\xF3n", "ZZ|",
                                        "MAT|Matem\xE1ticas", "XX|Taller"}));
    // XX is no subject of the course: it cannot go into the group again.
    ag->MueveAGrupo(5);
    EXPECT_EQ(Lista().size(), 1u);
    EXPECT_EQ(Optativas().size(), 6u);
}

TEST_F(AnadirGrupoPrueba, UnGrupoNuevoSeEscribeConRanurasLibresNombresNuevosYRenumerados)
{
    // Slots 0 of groups and lines are taken; MAT is already a school name.
    tvtest::AnadeNomAsig("MAT", "Matem\xE1ticas");
    tvtest::AnadeNomAsig("ZOO", "Zoolog\xED"
                                "a");
    tvtest::AnadeGrupo("B1A", "BACH", "1");
    tvtest::AnadeLinea("MAT", "B1A", "", "", "3", "111");
    EscribeModelo();
    Escuela().ImpedirCambiarNombres = 1; // the dialog writes through its own cursors
    Abre();
    ag->CargaListas("E1A");
    ag->MueveAGrupo(1); // REL
    ag->MueveAGrupo(1); // ZZ, which no one names
    const ResultadoCreacion r = ag->CreaGrupo(Grupo("E1A"));
    EXPECT_FALSE(r.existia);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(r.lineas, 4);
    EXPECT_EQ(r.nombres, 2);

    EXPECT_EQ(Columna("grup.DBF", "ABREV", "N", "ID"), (std::vector<std::string>{"B1A|0", "E1A|1"}));
    plat::Tabla g("Tarvel", "grup.DBF");
    g.Abre();
    g.FijaIndice("ABREV");
    ASSERT_TRUE(g.BuscaClave({"E1A"}));
    EXPECT_EQ(g("N").ComoEntero(), 20);
    EXPECT_EQ(g("NIVEL").ComoTexto() + g("CURSO").ComoTexto() + g("GRUPO").ComoTexto(), "ESO1A");
    EXPECT_EQ(g("CUAD2").ComoTexto(), std::string(200, '.'));

    EXPECT_EQ(Columna("asig.dbf", "ASIG", "N", "ID"),
              (std::vector<std::string>{"MAT|0", "LCL|1", "MAT|2", "REL|3", "ZZ|4"}));
    EXPECT_EQ(Columna("asig.dbf", "GRUP", "N"),
              (std::vector<std::string>{"B1A", "E1A", "E1A", "E1A", "E1A"}));
    EXPECT_EQ(Columna("asig.dbf", "N", "N").back(), "5");
    // The names the school lacked come from the template with their slot's
    // palette colour; every name is numbered again in abbreviation order.
    EXPECT_EQ(Columna("Nomasg.dbf", "ABREV", "N", "ID"),
              (std::vector<std::string>{"LCL|2", "MAT|0", "REL|3", "ZOO|1"}));
    plat::Tabla n("Tarvel", "Nomasg.dbf");
    n.Abre();
    n.FijaIndice("ABREV");
    ASSERT_TRUE(n.BuscaClave({"REL"}));
    EXPECT_EQ(n("ABREV8").ComoTexto(), "RELIGION");
    EXPECT_EQ(n("NOMBRE").ComoTexto(), "Religi\xF3n");
    EXPECT_EQ(n("POND").ComoEntero(), 1);
    EXPECT_EQ(n("COLORFONDO").ComoTexto(), std::to_string(Escuela().PaletaColores[3]));
    EXPECT_EQ(n("ESTILOFOND").ComoEntero(), 4);
    EXPECT_EQ(n("COLORFUENT").ComoTexto(), "0");

    // The frame's read after the dialog: every line, group and name reaches the model.
    M().TablaAsig.FijaIndice("N");
    LeeNomAsig(M());
    LeeAsig(M());
    LeeGrupos(M());
    EXPECT_EQ(Escuela().NumLineasAsig, 5);
    EXPECT_STREQ(Escuela().Grupos[1].ABREV, "E1A");
    EXPECT_STREQ(Escuela().NomAsig[3].ABREV, "REL");
}

// The lists a group brings and the optional subjects all moved into it are
// each written to the list's work table as one batch: its lock is taken as
// often for one row as for several, not once more a row.
TEST_F(AnadirGrupoPrueba, LasListasSeEscribenBajoUnSoloCerrojo)
{
    EscuelaConE1A();
    Abre();
    tvtest::CerrojosContados escrituras;
    const auto carga = [&](const std::string& abrev) {
        (void)escrituras.Toma();
        ag->CargaListas(abrev);
        return escrituras.Toma();
    };
    ag->FijaNivelCurso(ag->NivelesCursos().at(0));
    const int conUna = carga("B1A");
    EXPECT_EQ(Lista(), (std::vector<std::string>{"FIL"}));
    ag->FijaNivelCurso(ag->NivelesCursos().at(1));
    EXPECT_EQ(carga("E1B"), conUna); // from the template
    EXPECT_EQ(Lista(), (std::vector<std::string>{"LCL", "MAT"}));
    EXPECT_EQ(carga("E1A"), conUna); // an existing group's lines
    EXPECT_EQ(Lista(), (std::vector<std::string>{"MAT", "XX"}));

    const auto mueveTodo = [&] {
        (void)escrituras.Toma();
        ag->MueveTodoAGrupo();
        return escrituras.Toma();
    };
    (void)carga("E1B");
    ag->MueveAGrupo(0);
    ag->MueveAGrupo(0);
    const int unaMovida = mueveTodo();
    EXPECT_EQ(Lista().size(), 5u);
    (void)carga("E1B");
    EXPECT_EQ(mueveTodo(), unaMovida);
    EXPECT_EQ(Lista().size(), 5u);
    EXPECT_TRUE(Optativas().empty());
}

// A group created is written as one batch of lines and one of subject
// names: one line and one new name take the tables' locks as often as three
// of each.
TEST_F(AnadirGrupoPrueba, UnGrupoCreadoSeEscribeBajoUnCerrojoPorTabla)
{
    Abre();
    tvtest::CerrojosContados escrituras;
    const auto crea = [&](const DatosGrupo& d, int lineas) {
        (void)escrituras.Toma();
        const ResultadoCreacion r = ag->CreaGrupo(d);
        const int tomados = escrituras.Toma();
        EXPECT_TRUE(r.completa) << d.abrev;
        EXPECT_EQ(r.lineas, lineas) << d.abrev;
        EXPECT_EQ(r.nombres, lineas) << d.abrev;
        return tomados;
    };
    ag->FijaNivelCurso(ag->NivelesCursos().at(0));
    ag->CargaListas("B1A");
    const int conUna = crea({"B1A", "", "BACH", "1", "A"}, 1);
    ag->FijaNivelCurso(ag->NivelesCursos().at(1));
    ag->CargaListas("E1A");
    ag->MueveAGrupo(0); // FR
    EXPECT_EQ(crea(Grupo("E1A"), 3), conUna);
    EXPECT_EQ(Columna("asig.dbf", "ASIG", "N", "GRUP"),
              (std::vector<std::string>{"FIL|B1A", "LCL|E1A", "MAT|E1A", "FR|E1A"}));
    EXPECT_EQ(Columna("Nomasg.dbf", "ABREV", "ABREV", "N"),
              (std::vector<std::string>{"FIL|1", "FR|2", "LCL|3", "MAT|4"}));
}

TEST_F(AnadirGrupoPrueba, CrearUnGrupoExistenteSustituyeSusLineasConservandoSusCampos)
{
    EscuelaConE1A();
    Abre();
    ag->CargaListas("E1A");
    ag->MueveAGrupo(0); // LCL
    const ResultadoCreacion r = ag->CreaGrupo(Grupo("E1A"));
    EXPECT_TRUE(r.existia);
    EXPECT_EQ(r.lineas, 3);
    // In the list's order (a subject moved in has no number yet): the old
    // lines' slots were freed and given again; the activity stays.
    EXPECT_EQ(Columna("asig.dbf", "ASIG", "N", "ID"), (std::vector<std::string>{"LCL|0", "MAT|1", "XX|2"}));
    EXPECT_EQ(Columna("asig.dbf", "ACTIV", "N"), (std::vector<std::string>{"", "XX", ""}));
    EXPECT_EQ(Columna("asig.dbf", "SESI", "N"), (std::vector<std::string>{"1111", "1111", "11"}));
    EXPECT_EQ(Escuela().NumLineasAsig, 0);
    // The group's row is left as it was.
    EXPECT_EQ(Columna("grup.DBF", "ABREV", "", "N"), (std::vector<std::string>{"E1A|1"}));
}

TEST_F(AnadirGrupoPrueba, BorrarUnGrupoCreadoQuitaSusLineasYElGrupoDelModelo)
{
    EscuelaConE1A();
    Abre();
    ag->CargaListas("E1B");
    ASSERT_TRUE(ag->CreaGrupo(Grupo("E1B", "B")).completa);
    EXPECT_EQ(Columna("grup.DBF", "ABREV", "N", "ID"), (std::vector<std::string>{"E1A|0", "E1B|1"}));

    // The group that existed before the dialog.
    plat::Tabla& g2 = ag->TablaGrup2;
    g2.Primero();
    ASSERT_EQ(g2("ABREV").ComoTexto(), "E1A");
    g2.Borra();
    EXPECT_EQ(Columna("asig.dbf", "GRUP", "N"), (std::vector<std::string>{"E1B", "E1B"}));
    EXPECT_EQ(Escuela().Grupos[0].Id, VACIO);
    EXPECT_EQ(Escuela().Sesiones[0].IdGrupo, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[0].ID, VACIO);

    // The group created here gives its slot back.
    g2.Primero();
    ASSERT_EQ(g2("ABREV").ComoTexto(), "E1B");
    g2.Borra();
    EXPECT_TRUE(Columna("asig.dbf", "GRUP").empty());
    ag->CargaListas("E1C");
    ag->CreaGrupo(Grupo("E1C", "C"));
    EXPECT_EQ(Columna("grup.DBF", "ABREV", "N", "ID"), (std::vector<std::string>{"E1C|0"}));

    // After the frame's read nothing names the deleted groups.
    M().TablaAsig.FijaIndice("N");
    LeeAsig(M());
    LeeGrupos(M());
    EXPECT_STREQ(Escuela().Grupos[0].ABREV, "E1C");
    EXPECT_EQ(Escuela().Grupos[1].Id, VACIO);
    EXPECT_EQ(Escuela().Sesiones[0].IdGrupo, VACIO);
}

// Deleting a group here rewrites its lines and the model first: with its
// own table or the lines' held by another program it is refused with every
// file and the model as they were, and goes through once that program is gone.
TEST_F(AnadirGrupoPrueba, BorrarUnGrupoConUnaTablaRetenidaNoCambiaNada)
{
    EscuelaConE1A();
    Abre();
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    plat::Tabla& g2 = ag->TablaGrup2;
    for (const char* retenida : {"grup.DBF", "asig.dbf"}) {
        SCOPED_TRACE(retenida);
        g2.Primero();
        ASSERT_EQ(g2("ABREV").ComoTexto(), "E1A");
        const tvtest::FotoCarpeta archivos = tvtest::Fotografia(prog);
        const int idLinea = Escuela().LineasAsig[0].ID, idGrupo = Escuela().Grupos[0].Id;
        const tvtest::DuenoDetenido dueno(plat::BuscaEnCarpeta(prog, retenida));
        ASSERT_TRUE(dueno.Detenido());
        EXPECT_THROW(g2.Borra(), plat::ErrorTabla);
        EXPECT_TRUE(tvtest::Fotografia(prog) == archivos) << "a file of the program folder changed";
        EXPECT_EQ(Escuela().LineasAsig[0].ID, idLinea);
        EXPECT_EQ(Escuela().Grupos[0].Id, idGrupo);
        EXPECT_EQ(g2.NumRegistros(), 1);
    }
    g2.Primero();
    g2.Borra();
    EXPECT_EQ(g2.NumRegistros(), 0);
    EXPECT_EQ(Escuela().Grupos[0].Id, VACIO);
    EXPECT_TRUE(Columna("asig.dbf", "GRUP").empty());
}

// The group's own table and its lines' are held from before its rule
// rewrites the lines until its row is written: another program that asks for
// either right after the rule has returned does not get it, and the delete is
// whole.
TEST_F(AnadirGrupoPrueba, BorrarUnGrupoNoSueltaSusTablasAntesDeSuFila)
{
    EscuelaConE1A();
    Abre();
    ag->CargaListas("E1B");
    ASSERT_TRUE(ag->CreaGrupo(Grupo("E1B", "B")).completa);
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    plat::Tabla& g2 = ag->TablaGrup2;
    for (const char* retenida : {"grup.DBF", "asig.dbf"}) {
        SCOPED_TRACE(retenida);
        g2.Primero();
        const int filas = g2.NumRegistros();
        const std::string abrev = g2("ABREV").ComoTexto();
        tvtest::OtroEnElHueco otro(plat::BuscaEnCarpeta(prog, retenida));
        const std::function<void(plat::Tabla&)> regla = g2.AntesDeBorrar;
        {
            const tvtest::Restaura enElHueco(g2.AntesDeBorrar, [&](plat::Tabla& t) {
                regla(t);
                otro.Intenta();
            });
            EXPECT_NO_THROW(g2.Borra());
        }
        ASSERT_TRUE(otro.Intento());
        EXPECT_FALSE(otro.LaTomo()) << "another program took " << retenida << " between the rule and the row";
        otro.Suelta();
        EXPECT_EQ(g2.NumRegistros(), filas - 1);
        for (const std::string& g : Columna("asig.dbf", "GRUP"))
            EXPECT_NE(g, abrev);
    }
    EXPECT_TRUE(Columna("asig.dbf", "GRUP").empty());
}

TEST_F(AnadirGrupoPrueba, ElGrupoProvisionalSeVaAlAbrirElDialogo)
{
    for (const char* abrev : {"10", "E1A"}) {
        tvtest::ModeloVacio();
        EscribeModelo();
        tvtest::AnadeGrupo(abrev, "", "");
        EscribeGrupos(M());
        Abre();
        EXPECT_EQ(Columna("grup.DBF", "ABREV"),
                  std::string(abrev) == "10" ? std::vector<std::string>{} : std::vector<std::string>{abrev});
        EXPECT_EQ(Escuela().Grupos[0].Id, std::string(abrev) == "10" ? VACIO : 0) << abrev;
        ag.reset();
    }
}

TEST_F(AnadirGrupoPrueba, UnaListaDeOptativasLlenaMantieneSusFilasJuntas)
{
    std::string texto = "[Curso ESO|1]\n";
    for (int i = 0; i < FilasOptativas; ++i)
        texto += "O" + std::to_string(100 + i) + "|O|1|1\n";
    texto += "LCL|C|4|1111\n";
    CierraPlantilla(M());
    std::filesystem::remove_all(prog / "plantillas" / "prueba");
    std::string error;
    ASSERT_EQ(EscribePlantillaDeTexto(prog, "prueba", texto, &error), 1) << error;
    ag = std::make_unique<AnadirGrupo>(M());
    ag->Prepara();
    ag->AbrePlantilla(prog, "prueba");
    ag->FijaNivelCurso(ag->NivelesCursos().at(0));
    ag->CargaListas("E1A");
    EXPECT_EQ(Optativas().size(), 100u);
    // LCL cannot go back while every row is taken.
    M().TablaAsigTemp.Primero();
    EXPECT_FALSE(ag->DevuelveAOptativas());
    EXPECT_EQ(Lista(), (std::vector<std::string>{"LCL"}));

    ag->MueveAGrupo(0);
    EXPECT_EQ(Optativas().size(), 99u);
    EXPECT_EQ(ag->Optativas()[0].abrev, "O101");
    EXPECT_TRUE(ag->Optativas()[99].abrev.empty());
    ag->MueveTodoAGrupo();
    EXPECT_TRUE(Optativas().empty());
    EXPECT_EQ(Lista().size(), 101u);
}

TEST_F(AnadirGrupoPrueba, SinRanuraOSinAbreviaturaNoSeEscribeGrupo)
{
    Abre();
    ag->CargaListas("");
    EXPECT_FALSE(ag->CreaGrupo(Grupo("")).completa);
    EXPECT_TRUE(Columna("grup.DBF", "ABREV").empty());

    for (int i = 0; i < MaxGrupos; ++i)
        Escuela().Grupos[i].Id = i;
    ag->CargaListas("E1A");
    const ResultadoCreacion r = ag->CreaGrupo(Grupo("E1A"));
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(Columna("grup.DBF", "ABREV").empty());
    EXPECT_TRUE(Columna("asig.dbf", "ASIG").empty());
}

} // namespace
