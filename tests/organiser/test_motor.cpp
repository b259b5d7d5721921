// The engine's working records: what AsignaClavesOrg derives from the fixed
// memory, the order in which a run meets the students, the sums it keeps, and
// the label letters.
#include "common/CursoOrganizador.h"
#include "organiser/Motor.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

using namespace organizador;
using tvtest::AsigDeAlumno;
using tvtest::AsigDeCurso;
using tvtest::CursoOrganizador;

namespace {

// Gives the position of a subject within the first course's lookup, used below as the index into
// ClavesAsig. It reads CursosOrg[0], so the course must already be loaded.
int Asig(const MotorOrganizador& m, const char* abrev)
{
    return m.BuscaAsigCurso(m.CursosOrg[0].ABREV, abrev);
}

} // namespace

// A label is one character whose index is its place in a 62-character alphabet. The three
// alphabets hold the same letters and digits in different order: index 0 is A, a or 1, and in each
// the digits run from 1 to 9 with 0 last. Index 255 and the empty text stand for each other.
TEST(Etiquetas, IdaYVueltaEnCadaAlfabeto)
{
    struct Caso
    {
        const char* alfabeto;
        uint8_t indice;
        const char* texto;
    };
    const Caso casos[] = {
        {AlfabetoMayus, 0, "A"},  {AlfabetoMayus, 26, "a"}, {AlfabetoMayus, 52, "1"},
        {AlfabetoMayus, 61, "0"}, {AlfabetoMinus, 0, "a"},  {AlfabetoMinus, 26, "A"},
        {AlfabetoMinus, 61, "0"}, {AlfabetoNum, 0, "1"},    {AlfabetoNum, 9, "0"},
        {AlfabetoNum, 10, "a"},   {AlfabetoNum, 36, "A"},   {AlfabetoNum, 61, "Z"},
        {AlfabetoMayus, 255, ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.texto, EscribeEtiqueta(c.alfabeto, c.indice)) << int(c.indice);
        EXPECT_EQ(c.indice, LeeEtiqueta(c.alfabeto, c.texto)) << c.texto;
    }
    // Only the first character counts; one the alphabet lacks is no label.
    EXPECT_EQ(2, LeeEtiqueta(AlfabetoMinus, "c  "));
    for (const char* ajeno : {"-", " ", "\xE9", "*"})
        EXPECT_EQ(kNinguna, LeeEtiqueta(AlfabetoNum, ajeno)) << ajeno;
    // The last valid index is 61, so 62 is the first one past the end and writes nothing instead
    // of reading beyond the alphabet.
    EXPECT_EQ("", EscribeEtiqueta(AlfabetoNum, 62));
}

// Optima are students divided by groups or by divisions, rounded up: 5 students in 3 groups give
// 2. A limit below its optimum is raised to it, since otherwise the students could not all fit,
// and a higher limit is left alone. In the first case 12 / 2 = 6 raises the subject's 3 to 6,
// while the course keeps its 10.
TEST(AsignaClavesOrg, CuentasYOptimosDeAsignaturasYCurso)
{
    struct Caso
    {
        int alumnos, ngrup, maxCurso;
        int ndiv, maxAsig;
        int optimoGrupo, maxCursoFinal, optimoDiv, maxAsigFinal;
    };
    const Caso casos[] = {
        {12, 2, 10, 2, 3, 6, 10, 6, 6},  // the subject's limit is raised to its optimum
        {12, 2, 5, 2, 30, 6, 6, 6, 30},  // the course's too
        {5, 3, 30, 3, 30, 2, 30, 2, 30}, // ceilings
        {7, 1, 1, 7, 1, 7, 7, 1, 1},     // exact
    };
    for (const Caso& c : casos) {
        CursoOrganizador curso(c.ngrup, c.maxCurso);
        curso.Asig({.asig = "MAT", .ndiv = c.ndiv, .maxalum = c.maxAsig});
        // Nobody takes REL. It still counts in the course's NumAsig, but its total and its optimum
        // must both stay at 0.
        curso.Asig({.asig = "REL", .ndiv = 1});
        curso.Alumnos(c.alumnos, {{"MAT"}});
        ASSERT_TRUE(curso.Prepara());
        const MotorOrganizador& m = curso.m;
        EXPECT_EQ(c.alumnos, m.NumClavesAlumno);
        EXPECT_EQ(c.alumnos, m.ClavesCurso[0].Total);
        EXPECT_EQ(2, m.ClavesCurso[0].NumAsig);
        EXPECT_EQ(c.optimoGrupo, m.ClavesCurso[0].OptimoGrupo);
        EXPECT_EQ(c.maxCursoFinal, m.CursosOrg[0].MAXALUM);
        EXPECT_EQ(c.alumnos, m.ClavesAsig[0].Total);
        EXPECT_EQ(c.optimoDiv, m.ClavesAsig[0].OptimoDiv);
        EXPECT_EQ(c.maxAsigFinal, m.AsigCurOrg[0].MAXALUM);
        EXPECT_EQ(0, m.ClavesAsig[1].Total);
        EXPECT_EQ(0, m.ClavesAsig[1].OptimoDiv);
        EXPECT_EQ(c.ndiv, m.ClavesAsig[0].DivUtiles);
        // Rows 0 to NDIV - 1 are the divisions, and the extra row at index NDIV holds the students
        // who have a group but no division. Columns are groups.
        EXPECT_EQ(c.ndiv + 1, m.ClavesAsig[0].Alumnos.Filas());
        EXPECT_EQ(c.ngrup, m.ClavesAsig[0].Alumnos.Columnas());
        // This follows the subjects the students take, one each here, and not the two the course
        // has.
        EXPECT_EQ(1, m.NumAsigsOrg);
        tvtest::CompruebaInvariantes(m);
    }
}

// Packing drops empty slots and subjects that do not count, and moves the rest forward in their
// order. The seven slots here become LEN, XXX, MAT, so NumAsigsOrg is 3. Each packed slot holds
// the subject's index among the course's subjects, with EF included in that numbering, which is
// why MAT is 2 and not 1.
TEST(AsignaClavesOrg, SoloEntranLasAsignaturasQueCuentanEmpaquetadas)
{
    CursoOrganizador curso(2);
    curso.Asig({.asig = "LEN"});
    curso.Asig({.asig = "EF", .cuenta = false});
    curso.Asig({.asig = "MAT"});
    // EF sits in slot 0, a subject without course record in slot 2, MAT in slot 6.
    curso.Alumnos(1, {{"EF"}, {"LEN"}, {"XXX"}, {""}, {""}, {""}, {"MAT"}});
    curso.m.ListaAsigCuenta.push_back("XXX");
    ASSERT_TRUE(curso.Prepara());
    const TClaveAlumno& a = curso.m.ClavesAlumno[0];
    EXPECT_EQ(0, a.Asigs[0].Asig);  // LEN
    // XXX is in the list of counting subjects but has no record in the course, so it takes up a
    // packed slot with index -1. Code that walks the slots must test for -1 before using the value
    // as an index.
    EXPECT_EQ(-1, a.Asigs[1].Asig); // XXX keeps its place
    EXPECT_EQ(2, a.Asigs[2].Asig);  // MAT
    EXPECT_EQ(-1, a.Asigs[3].Asig);
    EXPECT_EQ(3, curso.m.NumAsigsOrg);
    // The student has EF in a slot, yet a subject that does not count adds nobody to its total.
    EXPECT_EQ(0, curso.m.ClavesAsig[1].Total);

    // A course without subjects is still prepared: its students are kept, with no packed slots.
    CursoOrganizador vacio(1);
    vacio.Alumnos(3, {});
    ASSERT_TRUE(vacio.Prepara());
    EXPECT_EQ(0, vacio.m.NumAsigsOrg);
    EXPECT_EQ(3, vacio.m.NumClavesAlumno);
}

// SigBloque links the subjects of one block in a ring: each points to the next one of its block in
// course order, and the last points back to the first. For blocks 1, 2, 1, 2, 3 the rings are
// 0-2-0, 1-3-1 and 4 alone. A subject alone in its block points to itself, so a walk must stop on
// coming back to its start.
TEST(AsignaClavesOrg, AnillosDeBloque)
{
    struct Caso
    {
        std::vector<int> bloques;
        std::vector<int> siguiente;
    };
    const Caso casos[] = {
        {{1}, {0}},
        {{1, 1}, {1, 0}},
        {{1, 1, 1}, {1, 2, 0}},
        {{1, 2, 1, 2, 3}, {2, 3, 0, 1, 4}},
        {{0, 5, 0}, {2, 1, 0}}, // block 0 is a block like any other
    };
    for (const Caso& c : casos) {
        CursoOrganizador curso(1);
        for (size_t i = 0; i < c.bloques.size(); ++i)
            curso.Asig({.asig = "A" + std::to_string(i), .blopt = c.bloques[i]});
        ASSERT_TRUE(curso.Prepara());
        for (size_t i = 0; i < c.siguiente.size(); ++i)
            EXPECT_EQ(c.siguiente[i], curso.m.ClavesAsig[i].SigBloque) << i;
    }
}

// Students who already have a group enter the sums before anything is placed. The tables are
// indexed [division][group], with divisions counted from 0, so ING has rows 0 and 1 plus row 2 for
// those without a division.
TEST(AsignaClavesOrg, ColocadosAntesDeLaCarrera)
{
    CursoOrganizador curso(3);
    curso.Asig({.asig = "ING", .ndiv = 2});
    curso.Asig({.asig = "FRA", .ndiv = 1});
    // Group 0: division 1 with label 4. Group 1: a division above NDIV, read
    // as none. Group 2: no division at all. Group 7 does not exist.
    curso.Alumnos(2, {{"ING", 1, 4}, {"FRA", 0, 2}}, 0, 'B');
    curso.Alumnos(1, {{"ING", 5, 3}}, 1, 'C');
    curso.Alumnos(1, {{"ING"}}, 2);
    curso.Alumnos(1, {{"ING", 0}}, 7, 'B');
    curso.Alumnos(2, {{"ING"}}, kNinguna, 'B');
    ASSERT_TRUE(curso.Prepara());
    const MotorOrganizador& m = curso.m;
    const TClaveAsig& ing = m.ClavesAsig[Asig(m, "ING")];
    EXPECT_EQ(2, ing.Alumnos[1][0]);
    EXPECT_EQ(4, ing.Conexion[1][0]);
    EXPECT_EQ(1, ing.Alumnos[2][1]);
    // Division 5 is turned into the row without division, but the student's label 3 goes with it
    // to that cell.
    EXPECT_EQ(3, ing.Conexion[2][1]);
    EXPECT_EQ(1, ing.Alumnos[2][2]);
    // Each entry adds up one row over the groups: nobody in division 0, two in division 1, and one
    // each from groups 1 and 2 without a division. Students without a group are not in these sums.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 2}), ing.AlumnosDiv);
    // Two groups hold students without a division: two divisions fewer.
    EXPECT_EQ(0, ing.DivUtiles);
    EXPECT_EQ(1, m.ClavesAsig[Asig(m, "FRA")].DivUtiles);
    // The options of those placed before count, so option separation sees them.
    EXPECT_EQ(2, m.ClavesCurso[0].AlumnosOpcion[0]['B' - 'A']);
    EXPECT_EQ(1, m.ClavesCurso[0].AlumnosOpcion[1]['C' - 'A']);
    // Four students are placed. The one sent to group 7 falls outside groups 0 to 2, so it is
    // counted with the two that have no group.
    EXPECT_EQ((std::vector<int32_t>{2, 1, 1}), m.ClavesCurso[0].AlumnosGrupo);
    EXPECT_EQ(3u, m.AlumnosDelGrupo(kNinguna).size()); // the one of group 7 too
    tvtest::CompruebaInvariantes(m);
}

// The array is sorted by ascending type size because a run walks it from the end, so the largest
// types come first. On a tie the higher type number is met first: types 3 and 1 both have three
// students, and 3 precedes 1. Types are numbered from 1.
TEST(AsignaClavesOrg, LaCarreraEncuentraPrimeroLosTiposMayores)
{
    CursoOrganizador curso(2);
    curso.Asig({.asig = "A"});
    curso.Asig({.asig = "B"});
    curso.Asig({.asig = "C"});
    curso.Asig({.asig = "D"});
    curso.Alumnos(3, {{"A"}}); // type 1
    curso.Alumnos(1, {{"B"}}); // type 2
    curso.Alumnos(3, {{"C"}}); // type 3
    curso.Alumnos(2, {{"D"}}); // type 4
    ASSERT_TRUE(curso.Prepara());
    std::vector<int> tipos;
    for (int i = curso.m.NumClavesAlumno - 1; i >= 0; --i)
        tipos.push_back(curso.m.ClavesAlumno[i].Tipo);
    EXPECT_EQ((std::vector<int>{3, 3, 3, 1, 1, 1, 4, 4, 2}), tipos);
    // The range is half open: type 3 fills indices 6, 7 and 8. A type that does not exist gives an
    // upper end of 0, so a loop over it does nothing.
    EXPECT_EQ(6, curso.m.AlumnosDelTipo(3).desde);
    EXPECT_EQ(9, curso.m.AlumnosDelTipo(3).hasta);
    EXPECT_EQ(0, curso.m.AlumnosDelTipo(2).desde);
    EXPECT_EQ(1, curso.m.AlumnosDelTipo(2).hasta);
    EXPECT_EQ(0, curso.m.AlumnosDelTipo(7).hasta);
}

// The steps are called one by one here because the type has to be changed after AgrupaTipos has
// built it and before AsignaClavesOrg matches the students to it.
TEST(AsignaClavesOrg, UnAlumnoSinTipoSeEncuentraElUltimo)
{
    CursoOrganizador curso(1);
    curso.Asig({.asig = "A"});
    curso.Alumnos(2, {{"A"}}, kNinguna, 'X');
    curso.Alumnos(1, {{"A"}});
    // One type per student is the most there can be, so this size is enough for AgrupaTipos. It
    // must come first.
    curso.m.TiposOrg.resize(curso.m.AlumnosOrg.size());
    curso.m.AgrupaTipos();
    curso.m.TiposOrg[0].OPCION = 'Z'; // its students match no type any more
    ASSERT_TRUE(curso.m.AsignaClavesOrg());
    // Students without a type sit at the start of the array, where a walk from the end meets them
    // last. They go there even though there are two of them against one student of type 2.
    EXPECT_EQ(-1, curso.m.ClavesAlumno[0].Tipo);
    EXPECT_EQ(-1, curso.m.ClavesAlumno[1].Tipo);
    EXPECT_EQ(2, curso.m.ClavesAlumno[2].Tipo);
}

// Two subjects are taken together when at least one student has both. The relation is symmetric,
// so either order of the arguments gives the same answer. C shares no student with A or B.
TEST(AsignaClavesOrg, AsignaturasTomadasJuntas)
{
    CursoOrganizador curso(1);
    curso.Asig({.asig = "A"});
    curso.Asig({.asig = "B"});
    curso.Asig({.asig = "C"});
    curso.Alumnos(1, {{"A"}, {"B"}});
    curso.Alumnos(1, {{"C"}});
    ASSERT_TRUE(curso.Prepara());
    EXPECT_TRUE(curso.m.SeTomanJuntas(0, 1));
    EXPECT_TRUE(curso.m.SeTomanJuntas(1, 0));
    EXPECT_FALSE(curso.m.SeTomanJuntas(0, 2));
    EXPECT_FALSE(curso.m.SeTomanJuntas(1, 2));
}

// Placing a student and removing it must be exact opposites for the sums. The student already in
// group 1 is there to show that work on group 0 leaves the other columns alone.
TEST(AsignaClavesOrg, ColocarYQuitarMantienenLasSumas)
{
    CursoOrganizador curso(2);
    curso.Asig({.asig = "ING", .ndiv = 2});
    curso.Asig({.asig = "FRA", .ndiv = 3});
    curso.Alumnos(3, {{"ING"}, {"FRA"}}, kNinguna, 'A');
    curso.Alumnos(1, {{"ING", 0, 1}}, 1, 'A');
    ASSERT_TRUE(curso.Prepara());
    MotorOrganizador& m = curso.m;
    // Both arrays go by the student's packed slots: slot 0 is ING with division 1 and label 5,
    // slot 1 is FRA with division 2 and label 6.
    const uint8_t div[] = {1, 2}, con[] = {5, 6};
    for (int i = 0; i < m.NumClavesAlumno; ++i)
        if (m.ClavesAlumno[i].Grupo == kNinguna) m.ColocaAlumno(i, 0, div, con);
    tvtest::CompruebaInvariantes(m);
    EXPECT_EQ(5, m.ClavesAsig[0].Conexion[1][0]);
    EXPECT_EQ(6, m.ClavesAsig[1].Conexion[2][0]);
    EXPECT_EQ(3, m.ClavesCurso[0].AlumnosOpcion[0][0]);

    const std::vector<int> enCero = m.AlumnosDelGrupo(0);
    m.QuitaAlumno(enCero[0]);
    tvtest::CompruebaInvariantes(m);
    // Two of the three students remain in the cell, so its label must survive the first removal.
    EXPECT_EQ(5, m.ClavesAsig[0].Conexion[1][0]);
    for (int i : m.AlumnosDelGrupo(0))
        m.QuitaAlumno(i);
    tvtest::CompruebaInvariantes(m);
    // A cell left without students has no label.
    EXPECT_EQ(kNinguna, m.ClavesAsig[0].Conexion[1][0]);
    // Group 1 keeps its label 1. The three removed students go back to having no group and can be
    // placed again.
    EXPECT_EQ(1, m.ClavesAsig[0].Conexion[0][1]);
    EXPECT_EQ(3u, m.AlumnosDelGrupo(kNinguna).size());
}

// Each tag makes a different reservation fail. Whichever it is, the user gets one message naming
// the tag, and the records reserved before the failure are released, so no half-built state is
// left for a later step to use.
TEST(AsignaClavesOrg, UnFalloDeMemoriaSeAvisaUnaVezYNoDejaNada)
{
    for (const char* tag : {"EN ASIGNACLAV 1", "EN ASIGNACLAV 2", "EN ASIGNACLAV 3", "EN ASIGNACLAV 5",
                            "EN ASIGNACLAV 11", "EN ASIGNACLAV 15"}) {
        CursoOrganizador curso(2);
        curso.Asig({.asig = "A"});
        curso.Alumnos(2, {{"A"}});
        curso.m.SimulaFalloMemoria = tag;
        // The answerer has to exist before Prepara runs, because it collects the message boxes
        // that the failure shows.
        plat::Contestador cajas;
        EXPECT_FALSE(curso.Prepara()) << tag;
        ASSERT_EQ(1u, cajas.Cajas().size()) << tag;
        EXPECT_EQ(std::string("MEMORIA INSUFICIENTE ") + tag, cajas.Cajas()[0].texto);
        EXPECT_EQ(kActualSinMemoria, curso.m.AlumnoActual);
        EXPECT_TRUE(curso.m.ClavesAsig.empty());
        EXPECT_TRUE(curso.m.ClavesAlumno.empty());
        EXPECT_EQ(0, curso.m.NumClavesAlumno);
    }
}

TEST(MemoFija, ReservaEIniciaOFallaSinDejarNada)
{
    AlfabetosEtiquetas alf;
    MotorOrganizador m(alf);
    ASSERT_TRUE(m.ReservaMemoFija(3, 1, 2, 4));
    // The last argument sizes the types as well. The checks below look at high indices such as 19
    // and 29 to see that initialisation reaches past the first entries.
    EXPECT_EQ(4u, m.TiposOrg.size());
    EXPECT_EQ(-1, m.AlumnosOrg[3].Numero);
    EXPECT_EQ(kNinguna, m.AlumnosOrg[3].GRUPO);
    EXPECT_EQ(kNinguna, m.TiposOrg[0].Asigs[19].CON);
    EXPECT_EQ(kSinLimitePropio, m.CursosOrg[0].NMAXAL[29]);
    EXPECT_EQ(kSinLimitePropio, m.AsigCurOrg[1].NMAXAL[0]);
    // Reserving sets aside records but loads none, so the number of students in use stays at 0
    // while the records already exist.
    EXPECT_EQ(0, m.NumAlumnosOrg);

    // The same engine is used again, so the first failure finds the records of the successful call
    // above and must empty those too.
    for (const char* tag : {"EN MEMOFIJA 1", "EN MEMOFIJA 4", "EN MEMOFIJA 41"}) {
        plat::Contestador cajas;
        m.SimulaFalloMemoria = tag;
        EXPECT_FALSE(m.ReservaMemoFija(3, 1, 2, 4));
        ASSERT_EQ(1u, cajas.Cajas().size());
        EXPECT_EQ(std::string("MEMORIA INSUFICIENTE ") + tag, cajas.Cajas()[0].texto);
        EXPECT_TRUE(m.NomAsgOrg.empty() && m.CursosOrg.empty() && m.AlumnosOrg.empty());
    }
}

TEST(AsignaClavesOrg, RehusaCursosQueLasLetrasNoPuedenEscribir)
{
    struct Caso
    {
        int grupos, divisiones;
        bool vale;
    };
    // 30 groups and 62 divisions are the largest accepted values, and 62 matches the length of the
    // label alphabets. Each rejected case passes only one of the limits, by one, and keeps the
    // other value low, so each limit is tested alone.
    for (const Caso& c : {Caso{30, 62, true}, Caso{31, 2, false}, Caso{2, 63, false}}) {
        CursoOrganizador curso(c.grupos);
        curso.Asig({.asig = "A", .ndiv = c.divisiones});
        // The student goes into the last group, so the accepted case uses the highest group index,
        // 29.
        curso.Alumnos(1, {{"A", 0}}, uint8_t(c.grupos - 1));
        plat::Contestador cajas;
        // A refusal shows no box, unlike a memory failure. The reason is what CompruebaLimites
        // returns, which is empty when the course is accepted.
        EXPECT_EQ(c.vale, curso.Prepara()) << c.grupos << " " << c.divisiones;
        EXPECT_EQ(c.vale, curso.m.CompruebaLimites().empty());
        EXPECT_TRUE(cajas.Cajas().empty());
        if (c.vale) tvtest::CompruebaInvariantes(curso.m);
    }
}
