// Hours texts, session lengths, gaps and loads.
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace modelo;

namespace {

TEST(Horas, LeeHoras)
{
    struct Caso
    {
        const char* texto;
        int mediasHoras;
    };
    const Caso casos[] = {
        {"3", 6},
        {" 3 ", 6},
        {"3\xBD", 7},
        {"10\xBD", 21},
        {"1234", 246},
        {"4x", 8},
        {"x4", 0},
        {"", 0},
        {"\xBD", 1},
        {"12\xBD", 25},
        {"1\xBD"
         "2",
         2},
        {"2", 4},
        {"  7", 14},
        {"0", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeeHoras(c.texto), c.mediasHoras) << '"' << c.texto << '"';
    EXPECT_EQ(LeeHoras(nullptr), 0);
}

TEST(Horas, LeeDuracionSesion)
{
    struct Caso
    {
        const char* texto;
        int n;
        int esperado;
    };
    const Caso casos[] = {
        {"2\xBD"
         "1",
         0, 5},
        {"2\xBD"
         "1",
         1, 2},
        {"2\xBD"
         "1",
         2, 0},
        {"(11)2", 0, '('},
        {"(11)2", 2, 2},
        {"(11)2", 3, ')'},
        {"(11)2", 4, 4},
        {"2.2", 1, '.'},
        {"", 0, 0},
        {"3", -1, 0},
        // Nothing but digits, the half sign and the marks gives a length.
        {"2 1", 1, 0},
        {" 2", 0, 0},
        {"2a1", 1, 0},
        {"2a1", 2, 0},
        {"\xBD"
         "2",
         0, 1},
        {"\xBD"
         "2",
         1, 4}, // a half sign on its own is a half hour
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeeDuracionSesion(c.texto, c.n), c.esperado) << '"' << c.texto << "\" " << c.n;
    // No character ever yields a negative or oversized length.
    for (int b = 1; b < 256; ++b) {
        const char t[2] = {static_cast<char>(b), '\0'};
        const int v = LeeDuracionSesion(t, 0);
        EXPECT_TRUE(v == 0 || (v >= 1 && v <= 19) || v == '(' || v == ')' || v == '.') << b;
    }
}

class HorasModelo : public tvtest::ConModeloLimpio
{
  protected:
    static void Pon(TEntidad* e, int& num, int i, const char* abrev)
    {
        e[i].Id = i;
        std::strcpy(e[i].ABREV, abrev);
        if (num < i + 1) num = i + 1;
    }
    static TLineaAsig& Linea(int i, int grupo, int prof, int aula, const char* horas)
    {
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.ID = i;
        l.IdGrupo = grupo;
        l.IdProf = prof;
        l.IdAula = aula;
        std::strcpy(l.NHORAS, horas);
        if (Escuela().NumLineasAsig < i + 1) Escuela().NumLineasAsig = i + 1;
        return l;
    }
    // A connection matrix of `filas` x `columnas` (plus the header row).
    static void Matriz(int con, int filas, int columnas)
    {
        TConexion& c = Escuela().Conexiones[con];
        c.Filas = filas;
        c.Columnas = columnas;
        c.Celdas = new TCeldaConexion[static_cast<size_t>((filas + 1) * columnas)];
        for (int k = 0; k < (filas + 1) * columnas; ++k)
            c.Celdas[k] = {VACIO, 255, -1, -1, 0, VACIO, VACIO, -1, -1};
    }
    static void Celda(int con, int fila, int col, int linea, int duracion)
    {
        TCeldaConexion* c = ObtenCeldaConexion(con, fila, col);
        c->Linea = linea;
        c->Duracion = static_cast<uint8_t>(duracion);
    }
};

TEST_F(HorasModelo, CuentaHuecosCortaEnLosRecreos)
{
    Pon(Escuela().Profes, Escuela().NumProfes, 0, "ANA");
    int32_t* o = Escuela().Profes[0].Ocupacion;
    o[0] = o[1] = o[4] = 3;
    int huecos, prohibidas, noPref;
    CuentaHuecos(Escuela().Profes, 0, huecos, prohibidas, noPref);
    EXPECT_EQ(huecos, 2);
    EXPECT_EQ(prohibidas, 0);
    EXPECT_EQ(noPref, 0);

    Escuela().Corte1 = 1; // break before half-hour 2
    CuentaHuecos(Escuela().Profes, 0, huecos, prohibidas, noPref);
    EXPECT_EQ(huecos, 0);

    // Gaps of several days add up; a teacher's codes mark its cells.
    Escuela().Corte1 = 0;
    o[12 + 2] = o[12 + 11] = 5; // Tuesday: 8 free half-hours between
    Escuela().Profes[0].Cuadro[4] = 'p';
    std::memcpy(Escuela().Profes[0].PREF, "Ax01", 4);
    Escuela().Profes[0].Cuadro[14] = 'z';
    CuentaHuecos(Escuela().Profes, 0, huecos, prohibidas, noPref);
    EXPECT_EQ(huecos, 2 + 8);
    EXPECT_EQ(prohibidas, 2);
    EXPECT_EQ(noPref, 3);

    // Out-of-range indices give zeros, never a read past the array.
    CuentaHuecos(Escuela().Profes, MaxProfes, huecos, prohibidas, noPref);
    EXPECT_EQ(huecos + prohibidas + noPref, 0);
    CuentaHuecos(Escuela().Profes, -1, huecos, prohibidas, noPref);
    EXPECT_EQ(huecos + prohibidas + noPref, 0);
}

TEST_F(HorasModelo, CuentaCeldasPermitidas)
{
    std::string g(MaxCeldasSemana, '.');
    g[2] = 'x';
    g[13] = 'z';
    g[30] = 'p';
    g[31] = 'o';
    EXPECT_EQ(CuentaCeldasPermitidas(g.c_str(), nullptr), 58);

    std::string limpio(MaxCeldasSemana, '.');
    const char cuenta[] = "2x04"; // two days with the first two hours free
    EXPECT_EQ(CuentaCeldasPermitidas(limpio.c_str(), cuenta), 60 - 8);
    // Two of the reserved cells are forbidden already: 58 - 8 + 2.
    std::string dos(MaxCeldasSemana, '.');
    dos[0] = dos[13] = 'x';
    EXPECT_EQ(CuentaCeldasPermitidas(dos.c_str(), cuenta), 52);
    // Mark codes forbid cells before the count.
    EXPECT_EQ(CuentaCeldasPermitidas(limpio.c_str(), "Ax04"), 56);
    // A count larger than the week reserves the whole week's interval only.
    EXPECT_EQ(CuentaCeldasPermitidas(limpio.c_str(), "9x02"), 60 - 10);
}

TEST_F(HorasModelo, LasHorasDeClaseCuentanUnaConexionUnaVez)
{
    Pon(Escuela().Grupos, Escuela().NumGrupos, 0, "1A");
    Pon(Escuela().Grupos, Escuela().NumGrupos, 1, "1B");
    Pon(Escuela().Profes, Escuela().NumProfes, 0, "ANA");
    Pon(Escuela().Profes, Escuela().NumProfes, 1, "LUIS");
    Pon(Escuela().Aulas, Escuela().NumAulas, 0, "A1");
    Linea(0, 0, 0, 0, "3");     // 6
    Linea(1, 0, 1, 0, "2\xBD"); // 5
    TLineaAsig& a = Linea(2, 0, 0, 0, "4");
    TLineaAsig& b = Linea(3, 0, 1, 0, "4");
    TLineaAsig& c = Linea(4, 1, 1, 0, "4");
    for (TLineaAsig* l : {&a, &b, &c}) {
        l->NCON = 7;
        std::strcpy(l->SESI, "22");
        std::strcpy(l->SESICON, "2");
    }
    // Columns: 1A's lines 2 and 3 share them with 1B's line 4.
    Matriz(7, 3, 2);
    Celda(7, 0, 0, 2, 2);
    Celda(7, 1, 0, 3, 2);
    Celda(7, 2, 0, 4, 2);
    Celda(7, 0, 1, 2, 2);
    Celda(7, 2, 1, 4, 2);

    // Group 1A: 6 + 5 + (4 outside the connection) x 2 lines + the connection's 2 columns once.
    EXPECT_EQ(CuentaHorasGrupo(0), 6 + 5 + 4 + 4 + 4);
    EXPECT_EQ(CuentaHorasClase(1, 0), CuentaHorasGrupo(0));
    EXPECT_EQ(CuentaHorasGrupo(1), 4 + 4);
    // Teacher LUIS: line 1, line 3 (4 outside, column 0 of the matrix), line 4 (4 outside, both columns).
    EXPECT_EQ(CuentaHorasProf(1), 5 + 4 + 4 + 4);
    EXPECT_EQ(CuentaHorasClase(2, 1), CuentaHorasProf(1));
    EXPECT_EQ(CuentaHorasAula(0), 6 + 5 + 4 + 4 + 4 + 4);
    EXPECT_EQ(CuentaHorasClase(3, 0), CuentaHorasAula(0));
    EXPECT_EQ(CuentaHorasClase(4, 0), 0);
    EXPECT_EQ(CuentaHorasGrupo(2), 0);

    // A flexible number takes precedence over the plain one.
    c.NCONFLEX = 8;
    EXPECT_EQ(CuentaHorasGrupo(1), 4) << "connection 8 has no matrix";
}

TEST_F(HorasModelo, CuentaHorasProfSumaFilasDeAsignaturaProfesor)
{
    Pon(Escuela().Profes, Escuela().NumProfes, 0, "ANA");
    Pon(Escuela().Grupos, Escuela().NumGrupos, 0, "1A");
    Pon(Escuela().Grupos, Escuela().NumGrupos, 1, "1B");
    for (int g : {0, 1}) {
        std::strcpy(Escuela().Grupos[g].NIVEL(), "ESO");
        std::strcpy(Escuela().Grupos[g].CURSO(), "1");
    }
    TLineaAsig& l = Linea(0, 1, INDETERMINADO, VACIO, "3");
    std::strcpy(l.ASIG, "MAT");
    std::strcpy(l.GRUP, "1B");
    std::strcpy(l.PROF, "*");
    EXPECT_DOUBLE_EQ(ObtenHorasAsigCurso("MAT", "ESO", "1"), 6.0);
    EXPECT_DOUBLE_EQ(ObtenHorasAsigCurso("MAT", "ESO", "2"), 0.0);
    EXPECT_DOUBLE_EQ(ObtenHorasAsigCurso("LEN", "ESO", "1"), 0.0);

    TAsigProf& r = Escuela().AsigProf[0];
    r.ID = 0;
    std::strcpy(r.ASIG, "MAT");
    std::strcpy(r.NIVEL, "ESO");
    std::strcpy(r.CURSO, "1");
    std::strcpy(r.PR[3], "ANA");
    r.NGR[3] = 2;
    Escuela().NumAsigProf = 1;
    EXPECT_EQ(CuentaHorasProf(0), 12);
}

TEST_F(HorasModelo, CuentaHorasPonderadas)
{
    Pon(Escuela().Grupos, Escuela().NumGrupos, 0, "1A");
    Escuela().NomAsig[0].Id = 0;
    Escuela().NomAsig[0].POND = 3;
    Escuela().NomAsig[1].Id = 1;
    Escuela().NomAsig[1].POND = 1;
    Escuela().NumNomAsig = 2;
    Linea(0, 0, VACIO, VACIO, "2").IdNomAsig = 0; // 3 x 4
    Linea(1, 0, VACIO, VACIO, "1").IdNomAsig = 1; // 1 x 2
    TLineaAsig& c1 = Linea(2, 0, VACIO, VACIO, "2");
    TLineaAsig& c2 = Linea(3, 0, VACIO, VACIO, "2");
    c1.IdNomAsig = c2.IdNomAsig = 1;
    c1.NCON = c2.NCON = 5;                        // counted once: 1 x 4
    Linea(4, 0, VACIO, VACIO, "9").IdNomAsig = 7; // a free subject name: not counted
    EXPECT_EQ(CuentaHorasPonderadas(0, 0), 1);
    EXPECT_EQ(CuentaHorasPonderadas(0, -3), 1);
    EXPECT_EQ(CuentaHorasPonderadas(0, 1), 12 + 2 + 4 + 1);
    EXPECT_EQ(CuentaHorasPonderadas(0, 4), 18 / 4 + 1);
}

} // namespace
