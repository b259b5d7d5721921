// The data checks over the model: each finding's text, table, row and item,
// in order, and the repairs and flags they leave behind.
#include "dataentry/Comprobaciones.h"
#include "dataentry/EstadoMarco.h"

#include "common/CarpetaTemporal.h"
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "dataentry/FilasError.h"
#include "model/AuxAsig.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/ServiciosDatos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

using tvtest::AnadeEntidad;
using tvtest::AnadeGrupo;
using tvtest::AnadeLinea;
using tvtest::AnadeNomAsig;
using tvtest::Pon;

// One recorded finding. The defaulted comparison covers the four members, so comparing two vectors
// of Fila checks texts, tables, rows, items and order at once.
struct Fila
{
    std::string texto, tabla;
    int linea, item;
    bool operator==(const Fila&) const = default;
};

// GoogleTest finds this operator through the argument's type and prints failed comparisons in the
// form of a readable initializer instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Fila& f)
{
    return o << "{\"" << f.texto << "\", " << f.tabla << ", " << f.linea << ", " << f.item << "}";
}

// A sink that keeps the findings in memory in the order they arrive. It converts the texts to
// std::string, so a check may reuse its buffer after the call.
class Registro : public SumideroErrores
{
  public:
    void AnadeError(const char* texto, const char* tabla, int linea, int item) override
    {
        filas.push_back({texto, tabla, linea, item});
    }
    std::vector<Fila> filas;
};

// A finding as a case expects it: text, 0-based row and item (the table is the check's).
struct Esperada
{
    std::string texto;
    int linea, item;
};

// Adds the table name to the expected rows, which lets the case lists leave it out. An empty list
// gives an empty vector, meaning that nothing may follow the header.
std::vector<Fila> ConTabla(const std::vector<Esperada>& e, const char* tabla)
{
    std::vector<Fila> v;
    for (const Esperada& x : e)
        v.push_back({x.texto, tabla, x.linea, x.item});
    return v;
}

// "... en línea nº <r>"
std::string EnLinea(const std::string& inicio, int r)
{
    // The escapes are the Latin-1 codes of í and º. The number r is the one shown to the user and
    // starts at 1, while the expected row starts at 0: EnLinea(x, 7) goes with row 6.
    return inicio + " en l\xEDnea n\xBA " + std::to_string(r);
}

// A teacher-subject row; returns its slot.
int AsigProfFila(const char* asig, const char* nivel, const char* curso,
                 std::vector<std::pair<int, const char*>> columnas)
{
    // Takes the next slot at the end of the array and sets its ID to the slot's own index, which
    // marks it as in use. Each pair fills one column, with the number of groups first and the
    // teacher second. The list may not be longer than the columns of NGR and PR.
    const int j = Escuela().NumAsigProf++;
    TAsigProf& a = Escuela().AsigProf[j];
    a.ID = j;
    Pon(a.ASIG, asig);
    Pon(a.NIVEL, nivel);
    Pon(a.CURSO, curso);
    for (size_t c = 0; c < columnas.size(); ++c) {
        a.NGR[c] = static_cast<uint8_t>(columnas[c].first);
        Pon(a.PR[c], columnas[c].second);
    }
    return j;
}

// Base for the tests of the checks: a clean model with the auxiliary line data created, a fixed
// week and row numbers at zero. It also serves as a reset, since the table-driven tests call SetUp
// again between cases.
class Comprobaciones : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        // With no language file open the checks use their built-in texts, which the expected
        // strings repeat letter by letter.
        CierraIdioma();
        ASSERT_EQ(CreaAuxAsig(Escuela()), 1);
        // Five days of six hours make a week of 30 hours. That is the limit behind the case with
        // 31 hours, which is reported.
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
        Escuela().MediasHoras = 0;
        Escuela().UltimaSesion = -1;
        // A row number of 0 means that the slot was never numbered, and findings then show the
        // slot plus 1. Without this reset, numbers assigned by one case would change the texts of
        // the next.
        std::fill(std::begin(FilasDelModulo().NomAsig), std::end(FilasDelModulo().NomAsig), 0);
        std::fill(std::begin(FilasDelModulo().AsigProf), std::end(FilasDelModulo().AsigProf), 0);
        std::fill(std::begin(FilasDelModulo().Prof), std::end(FilasDelModulo().Prof), 0);
        std::fill(std::begin(FilasDelModulo().Grupo), std::end(FilasDelModulo().Grupo), 0);
        std::fill(std::begin(FilasDelModulo().Aula), std::end(FilasDelModulo().Aula), 0);
    }
    void TearDown() override
    {
        // The auxiliary data belongs to the school, so it is released before the base class tears
        // the model down.
        LiberaAuxAsig(Escuela());
        ConModeloLimpio::TearDown();
    }

    // Subject names MAT, LEN, EF and the activity GUA; groups 1A and 1B of
    // ESO 1 (letters A and B) and 2A of ESO 2; teachers P1, P2; rooms A1, GIM.
    // Flexible connection 7 has a matrix of 4 columns.
    void LlenaEscuela()
    {
        for (const char* a : {"MAT", "LEN", "EF"})
            AnadeNomAsig(a);
        // Subject names get slots 0 to 3 in the order added. GUA is the one with ACTIV set, so LEN
        // used as an activity is reported and GUA is not.
        Escuela().NomAsig[AnadeNomAsig("GUA")].ACTIV = 1;
        for (const char* g : {"1A", "1B", "2A"}) {
            // The first character of the abbreviation chooses the course and the second becomes
            // the group letter: "1B" gives level ESO, course 1, letter B.
            const int i = AnadeGrupo(g, "ESO", g[0] == '1' ? "1" : "2");
            Escuela().Grupos[i].GRUPO()[0] = g[1];
            // The dot is an accepted grid character. Filling the grids with it keeps the entity
            // check from adding grid findings to cases that are about something else.
            std::memset(Escuela().Grupos[i].Cuadro, '.', sizeof Escuela().Grupos[i].Cuadro);
        }
        for (const char* p : {"P1", "P2"})
            std::memset(Escuela().Profes[AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p)].Cuadro, '.',
                        MaxCeldasSemana);
        for (const char* a : {"A1", "GIM"})
            std::memset(Escuela().Aulas[AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, a)].Cuadro, '.',
                        MaxCeldasSemana);
        // The columns limit the connected hours of a level: 4 hours, or 2 when the week has half
        // hours. Lines that use another flexible connection must give it columns themselves.
        Escuela().Conexiones[7].Columnas = 4;
    }

    // The rows after the check's header, which must be the first row.
    std::vector<Fila> Tras(const Registro& r, const Fila& cabecera)
    {
        // EXPECT does not stop the function, so the empty case needs its own return before front()
        // is used. A wrong header is reported and the remaining rows are still compared.
        EXPECT_FALSE(r.filas.empty());
        if (r.filas.empty()) return {};
        EXPECT_EQ(r.filas.front(), cabecera);
        return {r.filas.begin() + 1, r.filas.end()};
    }
    std::vector<Fila> Asig()
    {
        // A new recorder for each call keeps findings of an earlier run out of the result, which
        // matters where a test checks the same lines twice.
        Registro r;
        CompruebaAsig(r);
        return Tras(r, {"EN ASIGNATURAS", "ASIG", -1, -1});
    }
};

// ---- subject lines ----

struct CasoLinea
{
    // The preparation is stored as a function because it has to run later, on the freshly filled
    // school. Running it while the list is built would put the lines of all cases together.
    const char* nombre;
    std::function<void()> prepara; // lines added to the school
    std::vector<Esperada> filas;
};

const std::string Desconocida = "Asignatura desconocida";
// Ends where the row number goes, so the cases append it as text. EnLinea cannot build this
// message, since its wording before the number is different.
const std::string Total = "Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA ";
const std::string Incorrectas = "Sesiones de conexi\xF3n incorrectas";

std::vector<CasoLinea> CasosLinea()
{
    // The arguments of AnadeLinea are subject, group, teacher, room, hours, sessions, plain
    // connection, flexible connection, level, connected sessions and type. V stands for a number
    // that is not set.
    const int V = VACIO;
    return {
        {"sound line", [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21"); }, {}},
        {"trailing blanks are trimmed", [] { AnadeLinea("MAT ", "1A ", "P1 ", "A1  ", "3", "21 "); }, {}},
        {"unknown subject",
         [] { AnadeLinea("XX", "1A", "P1", "A1", "3", "21"); },
         {{EnLinea(Desconocida, 1), 0, 0}}},
        {"empty subject",
         [] { AnadeLinea("", "1A", "P1", "A1", "3", "21"); },
         {{EnLinea(Desconocida, 1), 0, 0}}},
        {"activity that is a subject but no activity",
         [] { Pon(Escuela().LineasAsig[AnadeLinea("MAT", "1A", "P1", "A1", "3", "21")].ACTIV, "LEN"); },
         {{EnLinea("Actividad desconocida", 1), 0, 0}}},
        {"activity",
         [] { Pon(Escuela().LineasAsig[AnadeLinea("MAT", "1A", "P1", "A1", "3", "21")].ACTIV, "GUA"); },
         {}},
        {"empty group, teacher and room are allowed", [] { AnadeLinea("MAT", "", "", "", "3", "21"); }, {}},
        {"unknown group, teacher and room",
         [] { AnadeLinea("MAT", "9Z", "P9", "B7", "3", "21"); },
         {{EnLinea("Grupo desconocido", 1), 0, 1},
          {EnLinea("Profesor desconocido", 1), 0, 2},
          {EnLinea("Aula desconocida", 1), 0, 3}}},
        {"teacher pattern matching a teacher",
         [] { AnadeLinea("MAT", "1A", "P*", "A1", "3", "21"); },
         {{EnLinea("Profesor indeterminado (prohibido 'P*' p.ej.)", 1), 0, 2}}},
        {"teacher pattern matching none",
         [] { AnadeLinea("MAT", "1A", "X*", "A1", "3", "21"); },
         {{EnLinea("Profesor desconocido", 1), 0, 2},
          {EnLinea("Profesor indeterminado (prohibido 'P*' p.ej.)", 1), 0, 2}}},
        {"undetermined teacher without group",
         [] { AnadeLinea("MAT", "", "*", "A1", "3", "21"); },
         {{EnLinea("Profesor indeterminado y sin grupo", 1), 0, 2}}},
        {"group pattern",
         [] { AnadeLinea("MAT", "1*", "P1", "A1", "3", "21"); },
         {{EnLinea("Grupo indeterminado (prohibido 'G*' p.ej.)", 1), 0, 2}}},
        {"no hours",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "0", ""); },
         {{EnLinea("N\xBA de horas incorrecto", 1), 0, 4}}},
        {"more hours than the week",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "31", "21"); },
         {{EnLinea("N\xBA de horas incorrecto", 1), 0, 4}, {Total + "1", 0, 5}}},
        {"sessions short of the hours",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "2"); },
         {{Total + "1", 0, 5}}},
        {"half sessions",
         [] {
             // The literal is split because a hex escape takes in the hex digits that follow it:
             // "\xBD1" would be read as one escape. The sessions add up to 1½ + 1½ = 3 hours,
             // which matches.
             AnadeLinea("MAT", "1A", "P1", "A1", "3",
                        "1\xBD"
                        "1\xBD");
         },
         {}},
        {"sessions starting with the half sign",
         [] {
             // The half sign has no number before it, which is reported under item 4. The sum is
             // then compared as well and differs from the 3 hours, so the same line also gets the
             // total finding under item 5.
             AnadeLinea("MAT", "1A", "P1", "A1", "3",
                        "\xBD"
                        "21");
         },
         {{"En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)", 0, 4}, {Total + "1", 0, 5}}},
        {"two half signs in a row, reported once",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "1\xBD\xBD\xBD\xBD"); },
         {{"En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)", 0, 4}}},
        // 2 x ('(' - '0') would make "9(" add up to one hour.
        {"a character that is no length",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "1", "9("); },
         {{Total + "1", 0, 5}}},
        {"fourteen sessions", [] { AnadeLinea("MAT", "1A", "P1", "A1", "14", "11111111111111"); }, {}},
        {"fifteen sessions",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "15", "111111111111111"); },
         {{EnLinea("Demasiadas sesiones (m\xE1s de 14)", 1), 0, 5}}},
        {"types",
         [] {
             // Four lines, one per accepted type. They are otherwise identical, which also shows
             // that repeating a line is no finding here.
             for (char t : {'\0', ' ', 'G', 'B'})
                 AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, V, V, "", t);
         },
         {}},
        {"wrong type",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, V, V, "", 'X'); },
         {{EnLinea("Tipo incorrecto (' ' o 'G' o 'B')", 1), 0, 6}}},
        {"connection numbers out of range",
         [] {
             // 0 and 1000 are the nearest values outside the range 1 to 999. The connected
             // sessions are filled in so that a missing "2" does not add a finding of its own.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 0, V, V, "2");
             AnadeLinea("MAT", "1B", "P1", "A1", "3", "21", 1000, V, V, "2");
         },
         {{EnLinea("N\xBA de conexi\xF3n incorrecto (n\xBA con<1 o n\xBA con>999)", 1), 0, 8},
          {EnLinea("N\xBA de conexi\xF3n incorrecto (n\xBA con<1 o n\xBA con>999)", 2), 1, 8}}},
        {"flexible number out of range",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 1000, 1, "2"); },
         {{EnLinea("N\xBA de conexi\xF3n flexible incorrecto (n\xBA con<1 o n\xBA con>999)", 1), 0, 8}}},
        {"levels 1 to 9",
         [] {
             // The two ends of the accepted range, on separate lines. Hours are summed per level,
             // so each level holds 1 hour and stays within the 4 columns of connection 7.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, 1, "1");
             AnadeLinea("LEN", "1A", "P2", "A1", "3", "21", V, 7, 9, "1");
         },
         {}},
        {"levels 0 and 10",
         [] {
             // One step outside the range on either side. The findings carry the numbers of their
             // own lines, 1 and 2.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, 0, "1");
             AnadeLinea("LEN", "1A", "P2", "A1", "3", "21", V, 7, 10, "1");
         },
         {{EnLinea("Nivel de conexi\xF3n incorrecto (nivel<1 o nivel>5)", 1), 0, 8},
          {EnLinea("Nivel de conexi\xF3n incorrecto (nivel<1 o nivel>5)", 2), 1, 8}}},
        {"level without flexible connection",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, V, 1); },
         {{EnLinea("Hay nivel de conexi\xF3n sin n\xBA de conexi\xF3n flexible", 1), 0, 8}}},
        {"flexible connection without level",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, V, "2"); },
         {{EnLinea("N\xBA de conexi\xF3n flexible sin nivel", 1), 0, 8}}},
        {"dots in a flexible connection",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, 1, "2."); },
         {{"No se puede poner puntos en conexi\xF3n flexible - l\xEDnea n\xBA 1", 0, 8}}},
        {"undetermined teacher in a flexible connection",
         [] { AnadeLinea("LEN", "1A", "*", "A1", "3", "21", V, 7, 1, "21"); },
         {{EnLinea("Profesor indeterminado usado en conexi\xF3n flexible", 1), 0, 8}}},
        {"two levels of a flexible connection",
         [] {
             // Both lines use 2 hours of connection 7, on levels 1 and 2. Different levels do not
             // compete for columns, and neither line has a plain connection that could clash.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, 1, "2");
             AnadeLinea("LEN", "1A", "P2", "A1", "3", "21", V, 7, 2, "2");
         },
         {}},
        {"flexible connection used as plain one",
         [] {
             // Number 7 is flexible in the first line and plain in the second. The clash is
             // expected once, on the line that uses it as flexible.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 7, V, V, "2");
         },
         {{EnLinea("Conexi\xF3n 7 usada como conexi\xF3n normal y como conexi\xF3n flexible", 1), 0, 8}}},
        {"plain number that is another line's flexible one",
         [] {
             // Only connection 7 has columns after LlenaEscuela, so 5 gets its own for the second
             // line's 2 hours. Number 5 is plain in the first line and flexible in the second.
             // Both lines are reported here, because both have a flexible connection.
             Escuela().Conexiones[5].Columnas = 4;
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 2, 5, 1, "2");
         },
         {{EnLinea("Conexi\xF3n 5 usada como conexi\xF3n normal y como conexi\xF3n flexible", 1), 0, 8},
          {EnLinea("Conexi\xF3n 5 usada como conexi\xF3n normal y como conexi\xF3n flexible", 2), 1, 8}}},
        {"two lines of one level in one plain connection",
         [] {
             // The lines share plain connection 3, flexible connection 7 and level 1, so each is
             // reported against the other. Their hours, 2 + 2 = 4, just fill the columns and add
             // no finding.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 3, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 3, 7, 1, "2");
         },
         {{EnLinea("Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible 7", 1), 0, 8},
          {EnLinea("Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible 7", 2), 1, 8}}},
        {"different connected sessions in one plain connection",
         [] {
             // The levels differ, so the previous finding does not apply. What is left is the
             // length of the connected sessions, "2" against "1", reported on both lines.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 3, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 3, 7, 2, "1");
         },
         {{"Dos asig. conectadas en conex. flexible deben tener el mismo n\xBA de sesiones. L\xEDnea n\xBA 1",
           0, 8},
          {"Dos asig. conectadas en conex. flexible deben tener el mismo n\xBA de sesiones. L\xEDnea n\xBA 2",
           1, 8}}},
        {"plain connection inside and outside a flexible one",
         [] {
             // Plain connection 3 lies inside flexible connection 7 for the first line and outside
             // any for the second. The first line is expected twice with the same text, and the
             // repetition is part of what is compared.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 3, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 3, V, V, "2");
         },
         {{"Conex. normal 3 usada dentro y fuera de conex. flexible 7. L\xEDnea n\xBA 1", 0, 8},
          {"Conex. normal 3 usada dentro y fuera de conex. flexible 7. L\xEDnea n\xBA 1", 0, 8}}},
        {"plain connection in two flexible ones",
         [] {
             // Connection 8 needs columns for the second line's 2 hours. The plain connection is
             // shared while the flexible ones differ, so each finding names the flexible
             // connection of its own line.
             Escuela().Conexiones[8].Columnas = 4;
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 3, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 3, 8, 2, "2");
         },
         {{"Conex. normal 3 usada dentro y fuera de conex. flexible 7. L\xEDnea n\xBA 1", 0, 8},
          {"Conex. normal 3 usada dentro y fuera de conex. flexible 8. L\xEDnea n\xBA 2", 1, 8}}},
        {"plain and flexible number alike, two lines of a level",
         [] {
             // The number 7 is plain and flexible in both lines. The findings come line by line,
             // four for the first and then four for the second, with the mixed-use text twice in
             // each group. The level holds 1 + 1 = 2 hours, so its limit stays out of it.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 7, 7, 1, "1");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", 7, 7, 1, "1");
         },
         {{EnLinea("Igual nivel en la conexi\xF3n 7 dentro de conexi\xF3n flexible 7", 1), 0, 8},
          {EnLinea("Conexi\xF3n 7 usada como conexi\xF3n normal y como conexi\xF3n flexible", 1), 0, 8},
          {EnLinea("Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible 7", 1), 0, 8},
          {EnLinea("Conexi\xF3n 7 usada como conexi\xF3n normal y como conexi\xF3n flexible", 1), 0, 8},
          {EnLinea("Igual nivel en la conexi\xF3n 7 dentro de conexi\xF3n flexible 7", 2), 1, 8},
          {EnLinea("Conexi\xF3n 7 usada como conexi\xF3n normal y como conexi\xF3n flexible", 2), 1, 8},
          {EnLinea("Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible 7", 2), 1, 8},
          {EnLinea("Conexi\xF3n 7 usada como conexi\xF3n normal y como conexi\xF3n flexible", 2), 1, 8}}},
        {"level hours add up in slot order",
         [] {
             // Level 1 of connection 7 grows with slots 0, 2 and 3: 2, 4, then 6 hours against 4
             // columns. The line that passes the limit is reported, which is the fourth. Slot 1 is
             // on level 2 and does not count towards it.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, 7, 1, "2");
             AnadeLinea("LEN", "1B", "P2", "A1", "3", "21", V, 7, 2, "2");
             AnadeLinea("EF", "2A", "P1", "A1", "3", "21", V, 7, 1, "2");
             AnadeLinea("EF", "1A", "P2", "A1", "3", "21", V, 7, 1, "2");
         },
         {{EnLinea("Demasiadas horas en el nivel 1 de la conexi\xF3n flexible 7", 4), 3, 8}}},
        {"connection without connected sessions",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5); },
         {{EnLinea("Hay n\xBA de conexi\xF3n y no hay sesiones conectadas", 1), 0, 8}}},
        {"connected sessions without connection",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", V, V, V, "2"); },
         {{EnLinea("Hay sesiones conectadas y no hay n\xBA de conexi\xF3n", 1), 0, 8}}},
        {"connected sessions of the line's own",
         [] {
             // Four accepted spellings of connected sessions: a dot as filler, parentheses, a
             // half-hour length and an asterisk. The connection numbers differ so that the lines
             // are not compared with each other.
             AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, V, V, "2.");
             AnadeLinea("LEN", "1A", "P1", "A1", "3", "21", 6, V, V, "(21)");
             // The sessions are 1½ and 1, together the 2½ hours of the line. The literal is split
             // so that the 1 is not read as part of the hex escape.
             AnadeLinea("EF", "1A", "P1", "A1", "2\xBD",
                        "1\xBD"
                        "1",
                        8, V, V, "1\xBD");
             AnadeLinea("EF", "1B", "P1", "A1", "3", "21", 9, V, V, "*1");
         },
         {}},
        {"connected session that is not the line's",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, V, V, "3"); },
         {{EnLinea(Incorrectas, 1), 0, 8}}},
        {"a session connected twice",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, V, V, "22"); },
         {{EnLinea(Incorrectas, 1), 0, 8}}},
        {"whole sessions for a half-hour one",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "2", "11", 5, V, V, "1\xBD"); },
         {{EnLinea(Incorrectas, 1), 0, 8}}},
        {"only dots",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, V, V, "...."); },
         {{EnLinea(Incorrectas, 1), 0, 8}}},
        {"unclosed parenthesis",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, V, V, "(2"); },
         {{EnLinea("Falta cierre de par\xE9ntesis", 1), 0, 2}}},
        {"empty parentheses",
         [] { AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", 5, V, V, "2()"); },
         {{EnLinea("Par\xE9ntesis vac\xEDo", 1), 0, 2}}},
        {"undetermined teacher served by a teacher-subject row",
         [] { AnadeLinea("LEN", "1A", "*", "A1", "3", "21"); },
         {}},
        {"undetermined teacher of a level and course without a row",
         [] { AnadeLinea("LEN", "2A", "*", "A1", "3", "21"); },
         {{EnLinea("Profesor '*' no definido en asig. de profesores", 1), 0, 8}}},
        {"connected hours of an undetermined teacher",
         [] { AnadeLinea("LEN", "1A", "*", "A1", "3", "21", 5, V, V, "2"); },
         {{"Total de sesiones conectadas diferente de n\xBA de horas (y profesor *). L\xEDnea n\xBA 1", 0,
           5}}},
        {"several findings of one line in order",
         [] { AnadeLinea("XX", "9Z", "P1", "A1", "3", "21", V, V, V, "", 'X'); },
         {{EnLinea(Desconocida, 1), 0, 0},
          {EnLinea("Grupo desconocido", 1), 0, 1},
          {EnLinea("Tipo incorrecto (' ' o 'G' o 'B')", 1), 0, 6}}},
    };
}

TEST_F(Comprobaciones, CadaCasoDeLineaDeAsignaturaDaSusFilasEnOrden)
{
    for (const CasoLinea& c : CasosLinea()) {
        SCOPED_TRACE(c.nombre);
        // The cases share one fixture object, so the model has to be emptied again for each.
        // Otherwise lines of an earlier case would stay in the school and shift the expected row
        // numbers.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        LlenaEscuela();
        // Serves LEN for the groups of ESO 1. An undetermined teacher is therefore accepted for 1A
        // and reported for 2A, which is in ESO 2.
        AsigProfFila("LEN", "ESO", "1", {{2, "P1"}});
        c.prepara();
        EXPECT_EQ(Asig(), ConTabla(c.filas, "ASIG"));
    }
}

TEST_F(Comprobaciones, LaComprobacionDeLineasRecortaYNotaLasMediasHoras)
{
    LlenaEscuela();
    // The blanks stand at the end of subject, group and sessions. The check trims the texts in the
    // model itself, and that is what the comparisons below look at.
    AnadeLinea("MAT ", "1A  ", "P1", "A1", "3",
               "1\xBD"
               "1\xBD  ",
               VACIO, VACIO, VACIO, "");
    Asig();
    EXPECT_STREQ(Escuela().LineasAsig[0].ASIG, "MAT");
    EXPECT_STREQ(Escuela().LineasAsig[0].GRUP, "1A");
    EXPECT_STREQ(Escuela().LineasAsig[0].SESI, "1\xBD"
                                               "1\xBD");
    // A half sign in the sessions is enough to set the flag, although SetUp left it at 0.
    EXPECT_EQ(Escuela().MediasHoras, 1);
    // Never cleared by the check.
    Pon(Escuela().LineasAsig[0].SESI, "21");
    Asig();
    EXPECT_EQ(Escuela().MediasHoras, 1);
}

TEST_F(Comprobaciones, LasHorasDeNivelCuentanMediasHorasCuandoLaSemanaLasTiene)
{
    // With half hours the matrix columns are half hours: 2 hours of
    // connected sessions fill 4 columns.
    LlenaEscuela();
    Escuela().MediasHoras = 1;
    // These 2 hours fill the 4 half-hour columns. The next line needs 2 more, making 6, and is
    // reported. Counted in whole hours the two would be 2 + 1 = 3 and would fit, so the case
    // depends on MediasHoras.
    AnadeLinea("MAT", "1A", "P1", "A1", "3", "21", VACIO, 7, 1, "2");
    AnadeLinea("LEN", "1A", "P2", "A1", "3", "21", VACIO, 7, 1, "1");
    const std::vector<Fila> f = Asig();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].texto, EnLinea("Demasiadas horas en el nivel 1 de la conexi\xF3n flexible 7", 2));
}

TEST_F(Comprobaciones, LasLineasSeAvisanBajoSuNumeroDeFila)
{
    LlenaEscuela();
    AnadeLinea("MAT", "1A", "P1", "A1", "3", "21");
    AnadeLinea("XX", "1A", "P1", "A1", "3", "21");
    AnadeLinea("YY", "1A", "P1", "A1", "3", "21");
    // Freeing slot 0 leaves slots 1 and 2 in use. The count still comes back as 3, because it
    // reaches to the last used slot and does not count the lines in use.
    Escuela().LineasAsig[0].ID = VACIO; // a free slot in between never counts
    Escuela().AuxAsig[1].N = 7;         // numbered by the table
    Escuela().AuxAsig[2].N = 0;         // never numbered: its slot + 1
    Escuela().NumLineasAsig = 1;        // recounted by the check
    const std::vector<Fila> f = Asig();
    EXPECT_EQ(Escuela().NumLineasAsig, 3);
    // The order is that of the slots, not of the row numbers: the line numbered 7 comes before the
    // one shown as 3. The row is the shown number minus 1, hence 6 and 2.
    EXPECT_EQ(f, ConTabla({{EnLinea(Desconocida, 7), 6, 0}, {EnLinea(Desconocida, 3), 2, 0}}, "ASIG"));
}

TEST_F(Comprobaciones, ElProfesorIndeterminadoSeCompruebaEnCadaGrupoDeSuAbreviatura)
{
    LlenaEscuela();
    // A second group 2A (level ESO 2) and a free slot that still reads 2A.
    const int g = AnadeGrupo("2A", "ESO", "3");
    // Three groups now read 2A. The one freed below keeps its abbreviation, so comparing texts
    // alone would find it too and give a third finding.
    const int libre = AnadeGrupo("2A", "ESO", "4");
    Escuela().Grupos[libre].Id = VACIO;
    (void)g;
    AnadeLinea("LEN", "2A", "*", "A1", "3", "21");
    // No teacher-subject row exists here, so both groups in use lack one. The finding is repeated
    // for each, with the same text and line.
    EXPECT_EQ(Asig(), ConTabla({{EnLinea("Profesor '*' no definido en asig. de profesores", 1), 0, 8},
                                {EnLinea("Profesor '*' no definido en asig. de profesores", 1), 0, 8}},
                               "ASIG"));
}

TEST_F(Comprobaciones, ErroresEnAsigSigueLasFilasSobreLineasDeAsignatura)
{
    // Receives the rows that SumideroTablaErrores writes, so the real sink with its flags can be
    // used without a database. It has to exist before the first check runs.
    tvtest::DatosFalsos d;
    LlenaEscuela();
    const int l = AnadeLinea("MAT", "1A", "P1", "A1", "3", "21");
    // Set beforehand so that the 0 expected after a run without findings can only come from the
    // check clearing it.
    ErroresEnAsig = 1;
    Escuela().HayErrores = 0;
    CompruebaAsig(SumideroTablaErrores());
    EXPECT_EQ(ErroresEnAsig, 0) << "cleared at the start; the header sets nothing";
    EXPECT_EQ(Escuela().HayErrores, 0);
    ASSERT_EQ(d.filas.size(), 1u);
    EXPECT_EQ(d.filas[0].tabla, "ASIG");

    // An unknown subject turns the same line into a finding. Now both the flag for subject lines
    // and the general one are set.
    Pon(Escuela().LineasAsig[l].ASIG, "XX");
    CompruebaAsig(SumideroTablaErrores());
    EXPECT_EQ(ErroresEnAsig, 1);
    EXPECT_EQ(Escuela().HayErrores, 1);

    // A finding about another table leaves it alone.
    ErroresEnAsig = 0;
    // A weighting of 0 is a finding about NOMASG. It passes through the same sink and must not
    // touch the flag for subject lines.
    Escuela().NomAsig[0].POND = 0;
    CompruebaNomAsig(SumideroTablaErrores());
    EXPECT_EQ(ErroresEnAsig, 0);
}

TEST_F(Comprobaciones, LaCabeceraYLosTextosTraducidosSeUsanYSeCortan)
{
    tvtest::CarpetaTemporal dir;
    const auto ruta = dir.Ruta() / "Prueba.IDI";
    {
        // Binary mode writes the line ends exactly as given. The block closes the file at its end,
        // so its content is on disk before AbreIdioma reads it.
        std::ofstream f(ruta, std::ios::binary);
        // The first description is made longer than the limit on purpose. The second has %s where
        // the check supplies a number, so it cannot be used for formatting.
        f << "[Otros]\nSErrAsig=IN SUBJECTS\nSErrAsigDesc=Unknown subject in line %d "
          << std::string(120, 'x') << "\nSErrGrupDesc=Bad format %s\n";
    }
    AbreIdioma(ruta);
    LlenaEscuela();
    AnadeLinea("XX", "9Z", "P1", "A1", "3", "21");
    Registro r;
    CompruebaAsig(r);
    // Closed before the assertions, because a failing ASSERT leaves the test at once and the
    // translated texts would stay active.
    CierraIdioma();
    ASSERT_EQ(r.filas.size(), 3u);
    EXPECT_EQ(r.filas[0], (Fila{"IN SUBJECTS", "ASIG", -1, -1}));
    // The text is cut at 100 characters after the number has been put in. The first 27 characters,
    // up to the first x, show that %d became 1.
    EXPECT_EQ(r.filas[1].texto.size(), 100u);
    EXPECT_EQ(r.filas[1].texto.substr(0, 27), "Unknown subject in line 1 x");
    // A translation whose placeholders do not fit falls back to the built-in text.
    EXPECT_EQ(r.filas[2].texto, EnLinea("Grupo desconocido", 1));
}

// ---- subject names ----

TEST_F(Comprobaciones, LaTablaDeNombresDeAsignaturaVaciaTieneSuCabecera)
{
    tvtest::DatosFalsos d;
    // Started at 1 here and at 0 below. A run that writes just the header must leave either value
    // as it found it.
    Escuela().HayErrores = 1;
    CompruebaNomAsig(SumideroTablaErrores());
    ASSERT_EQ(d.filas.size(), 1u);
    EXPECT_EQ(d.filas[0].texto, "EN NOMBRES DE ASIGNATURAS");
    EXPECT_EQ(d.filas[0].tabla, "NOMASG");
    // A header row belongs to no row or item of the table, which -1 marks in both fields.
    EXPECT_EQ(d.filas[0].linea, -1);
    EXPECT_EQ(d.filas[0].item, -1);
    EXPECT_EQ(Escuela().HayErrores, 1) << "a header row sets nothing and clears nothing";
    Escuela().HayErrores = 0;
    CompruebaNomAsig(SumideroTablaErrores());
    EXPECT_EQ(Escuela().HayErrores, 0);
}

struct CasoNombres
{
    const char* nombre;
    std::function<void()> prepara;
    std::vector<Esperada> filas;
};

TEST_F(Comprobaciones, CadaCasoDeNombreDeAsignaturaDaSusFilasEnOrden)
{
    const std::vector<CasoNombres> casos = {
        {"sound names",
         [] {
             for (const char* a : {"MAT", "LEN", "EF"})
                 AnadeNomAsig(a);
         },
         {}},
        {"repeated abbreviation in rows 3 and 7",
         [] {
             // MAT stands in slots 2 and 6. Both occurrences are reported, not just the later one,
             // and each text carries its own row number.
             for (const char* a : {"A", "B", "MAT", "C", "D", "E", "MAT"})
                 AnadeNomAsig(a);
             for (int i = 0; i < 7; ++i)
                 FilasDelModulo().NomAsig[i] = i + 1;
         },
         {{"Abreviatura repetida en n\xBA 3", 2, 0}, {"Abreviatura repetida en n\xBA 7", 6, 0}}},
        {"repeated once trimmed",
         [] {
             // The names are equal only after trimming, so the trailing blank has to be removed
             // before the comparison.
             AnadeNomAsig("MAT ");
             AnadeNomAsig("MAT");
         },
         {{"Abreviatura repetida en n\xBA 1", 0, 0}, {"Abreviatura repetida en n\xBA 2", 1, 0}}},
        {"no abbreviation and weighting 0, two empty names are not repeated",
         [] {
             // A blank text is trimmed to an empty one. Both names are then reported as missing,
             // but two missing names do not count as a repetition. The weighting of 0 adds its
             // finding between them, so findings stay grouped by row.
             Escuela().NomAsig[AnadeNomAsig("")].POND = 0;
             AnadeNomAsig(" ");
         },
         {{EnLinea("Sin abreviatura", 1), 0, 0},
          {EnLinea("Ponderaci\xF3n err\xF3nea", 1) + " (entre 1 y 5)", 0, 2},
          {EnLinea("Sin abreviatura", 2), 1, 0}}},
        {"weightings 1 to 5 and 6, rows in table order",
         [] {
             // Slot p - 1 gets weighting p and a one-letter name from B to G, so no abbreviation
             // repeats.
             for (int p = 1; p <= 6; ++p)
                 Escuela().NomAsig[AnadeNomAsig(std::string(1, static_cast<char>('A' + p)))].POND =
                     static_cast<uint8_t>(p);
             // The table's order is the reverse of the slots. The wrong weighting 6 is in slot 5,
             // which has row number 1, so the finding names row 1 and not 6.
             const int orden[] = {6, 5, 4, 3, 2, 1};
             for (int i = 0; i < 6; ++i)
                 FilasDelModulo().NomAsig[i] = orden[i];
         },
         {{EnLinea("Ponderaci\xF3n err\xF3nea", 1) + " (entre 1 y 5)", 0, 2}}},
        {"free slots are skipped",
         [] {
             AnadeNomAsig("MAT");
             // The second MAT would be a repetition. Marking its slot as free takes it out of the
             // comparison, and the first one is then not reported either.
             const int i = AnadeNomAsig("MAT");
             Escuela().NomAsig[i].Id = VACIO;
         },
         {}},
    };
    for (const CasoNombres& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Empties the model between cases. LlenaEscuela is left out here because its names would
        // take part in the check.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        c.prepara();
        Registro r;
        CompruebaNomAsig(r);
        EXPECT_EQ(Tras(r, {"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1}), ConTabla(c.filas, "NOMASG"));
    }
    // Left over from the last case, whose only name in use is in slot 0.
    EXPECT_STREQ(Escuela().NomAsig[0].ABREV, "MAT");
}

// ---- teacher subjects ----

struct CasoAsigProf
{
    // Unlike the lines, a case here sets up both sides of a comparison: teacher-subject rows with
    // their group counts, and the subject lines that should match them.
    const char* nombre;
    std::function<void()> prepara;
    std::vector<Esperada> filas;
};

TEST_F(Comprobaciones, CadaCasoDeAsignaturaProfesorDaSusFilasEnOrden)
{
    const std::string SinProf1 = "Sin profesor en columna 1, l\xEDnea 1.";
    const std::vector<CasoAsigProf> casos = {
        {"row served by exactly its undetermined lines",
         [] {
             // The columns assign 1 + 1 = 2 groups, and two lines ask for an undetermined teacher
             // in ESO 1. The third line names P1 and is not counted, so the sums agree.
             AsigProfFila("LEN", "ESO", "1", {{1, "P1"}, {1, "P2"}});
             AnadeLinea("LEN", "1A", "*", "A1", "3", "21");
             AnadeLinea("LEN", "1B", "*", "A1", "3", "21");
             AnadeLinea("LEN", "1B", "P1", "A1", "3", "21");
         },
         {}},
        {"two groups without teacher and two lines",
         [] {
             // The number of groups, 2, matches the two lines, so no sum is reported. What remains
             // is the missing teacher, once for the row and once for the column.
             AsigProfFila("LEN", "ESO", "1", {{2, ""}});
             AnadeLinea("LEN", "1A", "*", "A1", "3", "21");
             AnadeLinea("LEN", "1B", "*", "A1", "3", "21");
         },
         {{EnLinea("No se ha asignado ning\xFAn profesor", 1), 0, 0}, {SinProf1, 0, 0}}},
        {"unknown teacher and no line",
         [] {
             // P1 has no groups and the unknown PX has 1. The item of the first finding is the
             // column counted from 0, so column 2 gives 1. With no lines the sums are 1 against 0.
             AsigProfFila("LEN", "ESO", "1", {{0, "P1"}, {1, "PX"}});
         },
         {{"Profesor desconocido en columna 2 l\xEDnea 1.", 0, 1},
          {"Suma de grupos en l\xEDnea 1 incorrecto (puestos: 1; en asignaturas:0)", 0, 0}}},
        {"teacher pattern is accepted, a column without groups is not looked at",
         [] {
             // The pattern P* is allowed in this table, although a subject line may not use it. ZZ
             // is no teacher, but its column has 0 groups and is passed over.
             AsigProfFila("LEN", "ESO", "1", {{1, "P*"}, {0, "ZZ"}});
             AnadeLinea("LEN", "1A", "*", "A1", "3", "21");
         },
         {}},
        {"empty row",
         [] { AsigProfFila("", "", "", {}); },
         {{EnLinea("Sin asignatura", 1), 0, 0},
          {EnLinea("Sin nivel", 1), 0, 1},
          {EnLinea("Sin curso", 1), 0, 2},
          {"No existe Nivel/Curso de l\xEDnea n\xBA 1", 0, 1},
          {EnLinea("No se ha asignado ning\xFAn N\xBA de grupos", 1), 0, 0},
          {EnLinea("No se ha asignado ning\xFAn profesor", 1), 0, 0}}},
        {"unknown subject, level and course of no group in use",
         [] {
             // The level and course have to belong to a group in use. With 2A freed, ESO 2 no
             // longer exists for the check, even though its texts are still in the slot.
             Escuela().Grupos[2].Id = VACIO; // 2A, the only group of ESO 2, is free
             AsigProfFila("XX ", "ESO", "2", {{1, "P1"}});
         },
         {{"No existe asignatura de l\xEDnea n\xBA 1", 0, 0},
          {"No existe Nivel/Curso de l\xEDnea n\xBA 1", 0, 1},
          {"Suma de grupos en l\xEDnea 1 incorrecto (puestos: 1; en asignaturas:0)", 0, 0}}},
        {"a line counts for the first row of its first group that has one",
         [] {
             // Both rows would suit the line. It goes to the first slot, which is numbered 2, so
             // the row numbered 1 is left with 1 group against 0 lines. First here means slot
             // order, not row number.
             AsigProfFila("LEN", "ESO", "1", {{1, "P1"}});
             AsigProfFila("LEN", "ESO", "1", {{1, "P2"}});
             FilasDelModulo().AsigProf[0] = 2;
             FilasDelModulo().AsigProf[1] = 1;
             AnadeLinea("LEN", "1A", "*", "A1", "3", "21");
         },
         {{"Suma de grupos en l\xEDnea 1 incorrecto (puestos: 1; en asignaturas:0)", 0, 0}}},
        {"lines of a known teacher, free lines and free rows count nowhere",
         [] {
             // One group is assigned and no line may count for it: the first names its teacher,
             // the second is free and the third is in ESO 2. The extra row is free and gives no
             // finding for its missing teacher.
             AsigProfFila("LEN", "ESO", "1", {{1, "P1"}});
             const int libre = AsigProfFila("LEN", "ESO", "1", {{0, ""}});
             Escuela().AsigProf[libre].ID = VACIO;
             AnadeLinea("LEN", "1A", "P1", "A1", "3", "21");
             Escuela().LineasAsig[AnadeLinea("LEN", "1A", "*", "A1", "3", "21")].ID = VACIO;
             AnadeLinea("LEN", "2A", "*", "A1", "3", "21");
         },
         {{"Suma de grupos en l\xEDnea 1 incorrecto (puestos: 1; en asignaturas:0)", 0, 0}}},
    };
    for (const CasoAsigProf& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        LlenaEscuela();
        c.prepara();
        Registro r;
        CompruebaAsigProf(r);
        EXPECT_EQ(Tras(r, {"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1}),
                  ConTabla(c.filas, "ASIGPROF"));
    }
}

TEST_F(Comprobaciones, LaComprobacionDeAsignaturaProfesorRecortaSusTextos)
{
    LlenaEscuela();
    // Trailing blanks in subject, level, course and teacher. The comparisons read the model after
    // the check, so the trimming has to happen in place and not on copies.
    AsigProfFila("LEN ", "ESO ", "1 ", {{1, "P1  "}});
    Registro r;
    CompruebaAsigProf(r);
    EXPECT_STREQ(Escuela().AsigProf[0].ASIG, "LEN");
    EXPECT_STREQ(Escuela().AsigProf[0].NIVEL, "ESO");
    EXPECT_STREQ(Escuela().AsigProf[0].CURSO, "1");
    EXPECT_STREQ(Escuela().AsigProf[0].PR[0], "P1");
}

// ---- teachers, groups and rooms ----

struct CasoEntidad
{
    // The type picks the entity table by its first letter. The cases write it in different ways,
    // such as Grup, grup and PROF, to show that upper and lower case are alike.
    const char* nombre;
    const char* tipo;
    std::function<void()> prepara;
    std::vector<Esperada> filas;
};

TEST_F(Comprobaciones, CadaCasoDeEntidadDaSusFilasYResultado)
{
    const std::vector<CasoEntidad> casos = {
        {"sound groups", "Grup", [] {}, {}},
        {"group without letter",
         "Grup",
         [] { Escuela().Grupos[1].GRUPO()[0] = '\0'; },
         {{"Grupo n\xBA 2 sin grupo", 1, -1}}},
        {"new group",
         "grup",
         [] {
             // The new group has an empty abbreviation, level, course and letter, one finding for
             // each. It takes slot 3, shown as row 4. The dots in its grid keep that part of the
             // check silent.
             const int g = AnadeEntidad(Escuela().Grupos, Escuela().NumGrupos, "");
             std::memset(Escuela().Grupos[g].Cuadro, '.', MaxCeldasSemana);
         },
         {{"N\xBA 4 sin abreviatura", 3, -1},
          {"Grupo n\xBA 4 sin nivel", 3, -1},
          {"Grupo n\xBA 4 sin curso", 3, -1},
          {"Grupo n\xBA 4 sin grupo", 3, -1}}},
        {"repeated teacher abbreviation, once trimmed",
         "PROF",
         [] {
             // The two teachers agree once the blank is trimmed. Their row numbers are swapped,
             // and the findings still follow the slots: slot 0 with number 2 first, then slot 1
             // with number 1.
             Pon(Escuela().Profes[1].ABREV, "P1 ");
             FilasDelModulo().Prof[0] = 2;
             FilasDelModulo().Prof[1] = 1;
         },
         {{"Abreviatura repetida en n\xBA 2", 1, -1}, {"Abreviatura repetida en n\xBA 1", 0, -1}}},
        {"free slots are skipped and never repeat",
         "Aula",
         [] {
             // Repeats A1 and has a wrong grid character, so the free slot would give findings of
             // both kinds if it were looked at.
             const int a = AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "A1");
             Escuela().Aulas[a].Id = VACIO;
             Escuela().Aulas[a].Cuadro[0] = 'q';
         },
         {}},
        {"bad grid characters inside the week",
         "Prof",
         [] {
             // Cells 0 and 50 count as inside the week and cell 60 as outside. Each wrong cell
             // inside gives its own finding, which is why the same text is expected twice.
             Escuela().Profes[0].Cuadro[0] = 'q';
             Escuela().Profes[0].Cuadro[50] = 'X';
             Escuela().Profes[0].Cuadro[60] = 'q';
             // Puts the seven accepted characters into cells 1 to 7 of the second teacher, without
             // a finding. The lower-case x is among them, while the capital X above is refused.
             for (int c = 1; c < 8; ++c)
                 Escuela().Profes[1].Cuadro[c] = ".pxzoad"[c - 1];
         },
         {{"Caracter incorrecto en el cuadro horario N\xBA 1", 0, -1},
          {"Caracter incorrecto en el cuadro horario N\xBA 1", 0, -1}}},
    };
    const struct
    {
        const char* tabla;
        const char* cabecera;
    } clases[] = {{"GRUPOS", "EN GRUPOS: "}, {"PROFES", "EN PROFESORES: "}, {"AULAS", "EN AULAS: "}};
    for (const CasoEntidad& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        LlenaEscuela();
        c.prepara();
        // Index into clases: 0 for groups, 1 for teachers and 2 for rooms. It must follow the
        // order of that list.
        const int k = c.tipo[0] == 'G' || c.tipo[0] == 'g' ? 0 : c.tipo[0] == 'P' ? 1 : 2;
        Registro r;
        // The -1 asks for all slots. The result is 1 as soon as there is a finding, and the header
        // alone leaves it at 0.
        EXPECT_EQ(CompruebaEntidades(c.tipo, -1, r), c.filas.empty() ? 0 : 1);
        EXPECT_EQ(Tras(r, {clases[k].cabecera, clases[k].tabla, -1, -1}), ConTabla(c.filas, clases[k].tabla));
    }
    // The last case's repairs stay in the model, outside the week nothing is touched.
    EXPECT_EQ(Escuela().Profes[0].Cuadro[0], '.');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[50], '.');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[60], 'q');
}

TEST_F(Comprobaciones, UnTipoDeEntidadSinRegistrosNoEscribeNada)
{
    LlenaEscuela();
    // The count of rooms stays as it was and just the slots are freed. Not even a header is
    // expected then, whereas the check of subject names writes its header for an empty table.
    for (int a = 0; a < Escuela().NumAulas; ++a)
        Escuela().Aulas[a].Id = VACIO;
    Registro r;
    EXPECT_EQ(CompruebaEntidades("Aula", -1, r), 0);
    EXPECT_TRUE(r.filas.empty());
    Escuela().NumAulas = 0;
    EXPECT_EQ(CompruebaEntidades("Aula", -1, r), 0);
    // An unknown type gives 0 and writes nothing, the same outcome as a known type without
    // records.
    EXPECT_EQ(CompruebaEntidades("Otra", -1, r), 0);
    EXPECT_TRUE(r.filas.empty());
}

TEST_F(Comprobaciones, LaComprobacionDeEntidadesReiniciaHayErrores)
{
    tvtest::DatosFalsos d;
    LlenaEscuela();
    Escuela().NomAsig[0].POND = 0;
    CompruebaNomAsig(SumideroTablaErrores());
    EXPECT_EQ(Escuela().HayErrores, 1);
    // The teachers have no findings, so the check returns 0, and it also clears the flag that the
    // subject names had just set.
    EXPECT_EQ(CompruebaEntidades("Prof", -1, SumideroTablaErrores()), 0);
    EXPECT_EQ(Escuela().HayErrores, 0) << "the caller keeps the earlier result itself";
    Pon(Escuela().Profes[1].ABREV, "");
    EXPECT_EQ(CompruebaEntidades("Prof", -1, SumideroTablaErrores()), 1);
    EXPECT_EQ(Escuela().HayErrores, 1);
    // One slot alone.
    d.filas.clear();
    // The empty abbreviation is in slot 1. Asking for slot 0 alone does not look at it, so the
    // result is 0 and the header is the one row written.
    EXPECT_EQ(CompruebaEntidades("Prof", 0, SumideroTablaErrores()), 0);
    EXPECT_EQ(d.filas.size(), 1u);
}

} // namespace
