// Bulk addition of teachers and rooms over a fresh program folder: the copy
// made at opening, numbered blocks, departments and the merge by abbreviation.
#include "dataentry/AnadirEntidades.h"

#include "common/CerrojosContados.h"
#include "common/ModuloPrueba.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

// Runs the bulk-add sequence on real tables: rows go into the main table, PreparaCopiaAnadir
// copies them to the work table, AnadeBloque appends numbered rows to that copy and FusionaCopia
// writes it back, matching by abbreviation. The order matters, since a block extends whatever the
// last copy holds and the merge reads the result. Free slots are judged from the school model in
// memory, so the fixture fills both the table and the model. Results are read back through newly
// opened cursors, which checks what was published and not just what one cursor holds.
class AnadirEntidades : public tvtest::ConModulo
{
  protected:
    // A work-table row written directly, its slot marked used in the model.
    void Fila(const char* tabla, int n, int id, const std::string& abrev, const std::string& nombre)
    {
        plat::Tabla t("Tarvel", tabla);
        t.Abre();
        t.Anade();
        t("N").FijaEntero(n);
        t("ID").FijaEntero(id);
        t("ABREV").FijaTexto(abrev);
        t("NOMBRE").FijaTexto(nombre);
        t.Publica();
        // Any table name other than "prof.dbf" marks a room slot. The id doubles as the array
        // index, so it has to lie within that array.
        TEntidad* modelo = std::string(tabla) == "prof.dbf" ? Escuela().Profes : Escuela().Aulas;
        modelo[id].Id = id;
    }

    // Field `campo` of every row of a table, in the order of `indice`.
    static std::vector<std::string> Columna(const char* tabla, const char* campo, const char* indice = "")
    {
        return tvtest::ColumnaTabla(tabla, campo, indice);
    }

    // The row of `abrev` in a table: field -> text.
    static std::string Valor(const char* tabla, const std::string& abrev, const char* campo)
    {
        plat::Tabla t("Tarvel", tabla);
        t.Abre();
        t.FijaIndice("ABREV");
        // The search runs on the index set just above. The marker for a missing row differs from
        // "", so a test expecting an empty field can't pass because the row is absent.
        if (!t.BuscaClave({abrev})) return "<ninguna>";
        return t(campo).ComoTexto();
    }

    // Department, building and capacity stay at their defaults; a test that needs them sets them
    // on the returned block.
    static BloqueAnadir Profes3()
    {
        BloqueAnadir b;
        b.numero = 3;
        b.abrevEmpieza = "Pr";
        b.nombreEmpieza = "Profesor";
        return b;
    }
};

// The copy made at opening and a block of new rows are each written to the
// work table as one batch: its lock is taken as often for three rows as for
// one, not once more a row.
TEST_F(AnadirEntidades, LaCopiaYUnBloqueSeEscribenBajoUnSoloCerrojo)
{
    tvtest::CerrojosContados escrituras;
    // The first Toma is discarded to drop the locks counted so far, such as those Fila took,
    // leaving just the copy's own.
    const auto copia = [&] {
        (void)escrituras.Toma();
        PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
        return escrituras.Toma();
    };
    Fila("prof.dbf", 10, 0, "Pr01", "Ana");
    const int copiaDeUna = copia();
    Fila("prof.dbf", 20, 1, "Pr02", "Luis");
    Fila("prof.dbf", 30, 2, "Pr03", "Eva");
    // The second copy replaces the first: Pr01 was already in the work table and still appears
    // once below.
    EXPECT_EQ(copia(), copiaDeUna);
    EXPECT_EQ(Columna("proftemp.dbf", "ABREV", "ABREV"), (std::vector<std::string>{"Pr01", "Pr02", "Pr03"}));

    const auto bloque = [&](int numero) {
        BloqueAnadir b = Profes3();
        b.numero = numero;
        (void)escrituras.Toma();
        EXPECT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, b), numero);
        return escrituras.Toma();
    };
    // One row gives Pr04 and the next block gives Pr05 to Pr07, so both calls really write and
    // their lock counts can be compared.
    const int bloqueDeUna = bloque(1);
    EXPECT_EQ(bloque(3), bloqueDeUna);
    EXPECT_EQ(Columna("proftemp.dbf", "ABREV", "ABREV"),
              (std::vector<std::string>{"Pr01", "Pr02", "Pr03", "Pr04", "Pr05", "Pr06", "Pr07"}));
}

TEST_F(AnadirEntidades, BloqueLlenaHuecosDeLaNumeracionYSeGuardaConSusHuecosYSlots)
{
    Fila("prof.dbf", 10, 0, "Pr01", "Ana");
    // Pr02 and slot 1 are both left free, so number gaps and slot gaps are tested together. A
    // block of three then takes 2, skips the existing 3, and goes on with 4 and 5.
    Fila("prof.dbf", 20, 2, "Pr03", "Luis");
    // New rows take their MAXHDIA from this school-wide value, which is why Pr04 is expected to
    // hold 6.
    Escuela().MaxHorasProfDia = 6;
    Escuela().MinHorasProfDia = 1;
    PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
    BloqueAnadir b = Profes3();
    // The accented letter is one byte, and the hex escape ends there because "t" is not a hex
    // digit.
    b.depart = "Matem\xE1ticas";
    EXPECT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, b), 3);

    EXPECT_EQ(Columna("proftemp.dbf", "ABREV", "ABREV"),
              (std::vector<std::string>{"Pr01", "Pr02", "Pr03", "Pr04", "Pr05"}));
    EXPECT_EQ(Valor("proftemp.dbf", "Pr02", "NOMBRE"), "Profesor 2");
    EXPECT_EQ(Valor("proftemp.dbf", "Pr05", "NOMBRE"), "Profesor 5");
    EXPECT_EQ(Valor("proftemp.dbf", "Pr04", "DEPART"), "Matem\xE1ticas");
    EXPECT_EQ(Valor("proftemp.dbf", "Pr04", "MAXHDIA"), "6");
    EXPECT_EQ(Valor("proftemp.dbf", "Pr04", "CUAD1"), std::string(200, '.'));
    EXPECT_EQ(Valor("proftemp.dbf", "Pr04", "ID"), ""); // the copy never carries slots

    // An existing teacher corrected in the copy keeps its N and ID.
    {
        plat::Tabla t("Tarvel", "proftemp.dbf");
        t.Abre();
        t.FijaIndice("ABREV");
        ASSERT_TRUE(t.BuscaClave({"Pr03"}));
        t.Edita();
        t("NOMBRE").FijaTexto("Luisa");
        t.Publica();
    }
    const ResultadoFusion r = FusionaCopia(M(), ClaseEntidad::Profe);
    // Pr01 counts as updated too, although only Pr03 was edited: the figure covers matched rows,
    // not changed ones.
    EXPECT_EQ(r.actualizados, 2);
    EXPECT_EQ(r.anadidos, 3);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(Valor("prof.dbf", "Pr03", "NOMBRE"), "Luisa");
    EXPECT_EQ(Valor("prof.dbf", "Pr03", "N"), "20");
    EXPECT_EQ(Valor("prof.dbf", "Pr03", "ID"), "2");
    // New rows: the free slots 1, 3, 4 in copy order, N from the row count.
    EXPECT_EQ(Valor("prof.dbf", "Pr02", "ID"), "1");
    EXPECT_EQ(Valor("prof.dbf", "Pr04", "ID"), "3");
    EXPECT_EQ(Valor("prof.dbf", "Pr05", "ID"), "4");
    // Two rows exist before the merge, so the first new one gets (2 + 1) * 10 = 30 and the third
    // gets 50.
    EXPECT_EQ(Valor("prof.dbf", "Pr02", "N"), "30");
    EXPECT_EQ(Valor("prof.dbf", "Pr05", "N"), "50");
    EXPECT_EQ(Valor("prof.dbf", "Pr05", "DEPART"), "Matem\xE1ticas");
}

TEST_F(AnadirEntidades, BloqueVacioNoHaceNada)
{
    PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
    BloqueAnadir b = Profes3();
    b.numero = 0;
    EXPECT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, b), 0);
    EXPECT_TRUE(Columna("proftemp.dbf", "ABREV").empty());
}

TEST_F(AnadirEntidades, NumeroQueNoCabeEnLaAbreviaturaDetieneElBloque)
{
    // Fills Pr01 to Pr98 in slots 0 to 97, leaving 99 as the last number that fits after "Pr".
    for (int h = 1; h <= 98; ++h)
        Fila("prof.dbf", 10 * h, h - 1, AbrevBloque("Pr", h), "P");
    PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
    std::string noCabe;
    // Of the three requested, Pr99 is written and Pr100 stops the block; the return value counts
    // rows written, and the rejected abbreviation comes back through the pointer.
    EXPECT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, Profes3(), &noCabe), 1);
    EXPECT_EQ(noCabe, "Pr100");
    EXPECT_EQ(Columna("proftemp.dbf", "ABREV").size(), 99u);
    // "&OK" therefore cannot overwrite Pr10 with a cut-down "Pr100".
    FusionaCopia(M(), ClaseEntidad::Profe);
    EXPECT_EQ(Valor("prof.dbf", "Pr10", "NOMBRE"), "P");
    EXPECT_EQ(Valor("prof.dbf", "Pr99", "NOMBRE"), "Profesor 99");
}

TEST_F(AnadirEntidades, ElProfesorProvisionalSinNombreSeBorraAlAbrir)
{
    struct Caso
    {
        const char* nombre;
        bool queda;
    };
    for (const Caso& c : {Caso{"", false}, Caso{"Ana", true}}) {
        SCOPED_TRACE(c.nombre);
        // Each round starts from an empty table; otherwise the second case could find a row left
        // by the first.
        plat::Tabla("Tarvel", "prof.dbf").VaciaTabla();
        Fila("prof.dbf", 10, 0, "1", c.nombre);
        PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
        EXPECT_EQ(Columna("prof.dbf", "ABREV").size(), c.queda ? 1u : 0u);
        EXPECT_EQ(Columna("proftemp.dbf", "ABREV").size(), c.queda ? 1u : 0u);
        // Compares two truths: slot 0 must be free exactly when the row was removed, so table and
        // model stay in step.
        EXPECT_EQ(Escuela().Profes[0].Id == VACIO, !c.queda);
    }
}

TEST_F(AnadirEntidades, UnaFusionDaSlotsDistintosAMasDeCienFilasNuevas)
{
    Fila("prof.dbf", 10, 5, "Pr01", "Ana");
    PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
    BloqueAnadir b = Profes3();
    // A one-letter prefix leaves room for three digits, so 150 numbers fit where "Pr" would stop
    // at 99.
    b.abrevEmpieza = "P";
    b.numero = 150;
    ASSERT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, b), 150);
    const ResultadoFusion r = FusionaCopia(M(), ClaseEntidad::Profe);
    EXPECT_EQ(r.anadidos, 150);
    EXPECT_TRUE(r.completa);
    const std::vector<std::string> ids = Columna("prof.dbf", "ID");
    ASSERT_EQ(ids.size(), 151u);
    // A set drops repeats, so 151 distinct values mean no slot was given twice, including slot 5,
    // which Ana already holds.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 151u);
}

TEST_F(AnadirEntidades, LaFusionSeDetieneSinSlotLibre)
{
    // Occupies every slot but 0 in the model alone, with no table rows behind them, so the merge
    // has to consult the model to see them as taken.
    for (int i = 1; i < MaxProfes; ++i)
        Escuela().Profes[i].Id = i;
    PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
    BloqueAnadir b = Profes3();
    ASSERT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, b), 3);
    const ResultadoFusion r = FusionaCopia(M(), ClaseEntidad::Profe);
    // The first new row takes slot 0 and the second finds none. What was already added stays in
    // the table, and completa reports the early stop.
    EXPECT_EQ(r.anadidos, 1);
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(Columna("prof.dbf", "ID"), (std::vector<std::string>{"0"}));
}

TEST_F(AnadirEntidades, UnDepartamentoEscritoDosVecesSeAnadeUnaVez)
{
    AnadeDepartamento(M(), "Lengua");
    AnadeDepartamento(M(), "Lengua");
    AnadeDepartamento(M(), "");
    AnadeDepartamento(M(), "");
    // The empty name is stored like any other, once, and sorts first.
    EXPECT_EQ(Columna("Depart.dbf", "DEP", "DEP"), (std::vector<std::string>{"", "Lengua"}));
}

TEST_F(AnadirEntidades, NombresFijosNoImpidenAnadir)
{
    // With the school's names locked against changes, both the block and the merge must still add
    // their rows.
    Escuela().ImpedirCambiarNombres = 1;
    PreparaCopiaAnadir(M(), ClaseEntidad::Profe);
    ASSERT_EQ(AnadeBloque(M(), ClaseEntidad::Profe, Profes3()), 3);
    EXPECT_EQ(FusionaCopia(M(), ClaseEntidad::Profe).anadidos, 3);
    EXPECT_EQ(Columna("prof.dbf", "ABREV").size(), 3u);
}

TEST_F(AnadirEntidades, AulasConEdificioYAlumnos)
{
    Fila("aula.dbf", 10, 0, "", "");
    PreparaCopiaAnadir(M(), ClaseEntidad::Aula); // the placeholder room goes
    EXPECT_TRUE(Columna("aula.dbf", "ABREV").empty());
    // Uses slot 1, so slot 0, given up by the placeholder, is free for the first new room.
    Fila("aula.dbf", 10, 1, "Au01", "Laboratorio");
    PreparaCopiaAnadir(M(), ClaseEntidad::Aula);
    BloqueAnadir b;
    b.numero = 2;
    b.abrevEmpieza = "Au";
    b.nombreEmpieza = "Aula";
    // Two characters are given but the table keeps one, so "B" is expected after the merge.
    b.edificio = "BC";
    b.maxAlum = 30;
    ASSERT_EQ(AnadeBloque(M(), ClaseEntidad::Aula, b), 2);
    const ResultadoFusion r = FusionaCopia(M(), ClaseEntidad::Aula);
    EXPECT_EQ(r.anadidos, 2);
    EXPECT_EQ(Valor("aula.dbf", "Au02", "NOMBRE"), "Aula 2");
    EXPECT_EQ(Valor("aula.dbf", "Au03", "EDIFICIO"), "B");
    EXPECT_EQ(Valor("aula.dbf", "Au03", "MAXALUM"), "30");
    // Au01 holds slot 1, so the new rooms get 0 and 2 in copy order.
    EXPECT_EQ(Valor("aula.dbf", "Au02", "ID"), "0");
    EXPECT_EQ(Valor("aula.dbf", "Au03", "ID"), "2");
    EXPECT_EQ(Valor("aula.dbf", "Au01", "NOMBRE"), "Laboratorio");
}

} // namespace
