// Combining two data files: the combined day, the records shared and
// appended, connection numbers, sessions and free texts moved into the
// combined day, and refusals that leave the open data set as it was.
#include "shell/Fusion.h"

#include "common/CarpetaTemporal.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace tvtest;
using namespace entorno;
using namespace modelo;
using datos_detalle::Fallo;

namespace {

// A small school described in a few lines; each line brings one session of
// one hour (half an hour with `medias`) at the cell given (-1: unplaced).
struct Mini
{
    int dias = 5, horas = 6;
    std::vector<int> cortes;
    std::vector<std::string> asigs{"MAT"};
    std::vector<std::string> grupos{"1A"};
    std::vector<std::string> profes{"P1"};
    std::vector<std::string> aulas{"A1"};
    struct Linea
    {
        std::string asig, grup, prof, aula;
        int celda = -1;
        int ncon = VACIO;
        int nconflex = VACIO;
    };
    std::vector<Linea> lineas;
    bool medias = false;
    std::string comentario;
    // Last touches on the model before it is written.
    std::function<void()> ajuste;
};

int Busca(TEntidad* arr, int n, const std::string& abrev)
{
    for (int i = 0; i < n; ++i)
        if (abrev == arr[i].ABREV) return i;
    return VACIO;
}

int BuscaAsig(const std::string& abrev)
{
    for (int i = 0; i < Escuela().NumNomAsig; ++i)
        if (abrev == Escuela().NomAsig[i].ABREV) return i;
    return VACIO;
}

// The data file of `m`, as the program writes it.
std::string Imagen(const Mini& m)
{
    ModeloVacio();
    Escuela().NumDias = m.dias;
    Escuela().NumHoras = m.horas;
    Escuela().MediasHoras = m.medias ? 1 : 0;
    int* cortes[6] = {&Escuela().Corte1, &Escuela().Corte2, &Escuela().Corte3,
                      &Escuela().Corte4, &Escuela().Corte5, &Escuela().Corte6};
    for (size_t i = 0; i < m.cortes.size() && i < 6; ++i)
        *cortes[i] = m.cortes[i];
    ReconstruyeBloquesDia();
    for (const auto& a : m.asigs)
        AnadeNomAsig(a);
    for (const auto& g : m.grupos)
        AnadeGrupo(g, "ESO", "1");
    for (const auto& p : m.profes)
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p);
    for (const auto& a : m.aulas)
        AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, a);
    for (size_t i = 0; i < m.lineas.size(); ++i) {
        const Mini::Linea& l = m.lineas[i];
        const int li = AnadeLinea(l.asig, l.grup, l.prof, l.aula, "1", m.medias ? "\xBD" : "1", l.ncon,
                                  l.nconflex, l.nconflex == VACIO ? VACIO : 1);
        TSesion& s = Escuela().Sesiones[i];
        s.Linea = li;
        s.IdNomAsig = BuscaAsig(l.asig);
        s.IdGrupo = Busca(Escuela().Grupos, Escuela().NumGrupos, l.grup);
        s.IdProf = Busca(Escuela().Profes, Escuela().NumProfes, l.prof);
        s.IdAula = Busca(Escuela().Aulas, Escuela().NumAulas, l.aula);
        s.Posicion = l.celda;
        s.Duracion = static_cast<int8_t>(m.medias ? 1 : 2);
        s.Siguiente = static_cast<int>(i);
        s.NCON = static_cast<int16_t>(l.ncon);
        s.NCONFLEX = static_cast<int16_t>(l.nconflex);
    }
    Escuela().UltimaSesion = m.lineas.empty() ? 0 : static_cast<int>(m.lineas.size()) - 1;
    std::strncpy(Escuela().ComentarioDatos, m.comentario.c_str(), LongComentario - 1);
    if (m.ajuste) m.ajuste();
    return ImagenArchivoDatos();
}

// One line of subject MAT for group `g`, teacher `p`, room `a` at `celda`.
Mini::Linea L(const std::string& g, const std::string& p, const std::string& a, int celda, int ncon = VACIO)
{
    return {"MAT", g, p, a, celda, ncon};
}

class Fusion : public ConModeloLimpio
{
  protected:
    plat::Contestador cajas;

    // Merges the two schools into the model; the files' failures.
    std::array<datos_detalle::Error, 2> Funde(const Mini& a, const Mini& b, int c1, int c2)
    {
        const std::string i1 = Imagen(a), i2 = Imagen(b);
        ModeloVacio();
        fusion::TFusion f(c1, c2);
        auto e = f.Prepara(i1, i2);
        if (f.Preparada()) f.Coloca();
        return e;
    }
    void FundeBien(const Mini& a, const Mini& b, int c1, int c2)
    {
        auto e = Funde(a, b, c1, c2);
        ASSERT_EQ(e[0].fallo, Fallo::Ninguno);
        ASSERT_EQ(e[1].fallo, Fallo::Ninguno);
    }
    // The session of subject line `linea` of the merged set.
    const TSesion& DeLinea(int linea)
    {
        for (int i = 0; i <= Escuela().UltimaSesion; ++i)
            if (Escuela().Sesiones[i].Linea == linea) return Escuela().Sesiones[i];
        static TSesion nada{};
        ADD_FAILURE() << "no session of line " << linea;
        return nada;
    }
};

// No group, teacher or room holds a cell its holder does not cover, nor
// does a placed session miss a cell of its own.
void OcupacionCoherente()
{
    const int semana = CeldasSemana(Escuela());
    struct
    {
        TEntidad* arr;
        int n;
    } tipos[] = {{Escuela().Grupos, Escuela().NumGrupos},
                 {Escuela().Profes, Escuela().NumProfes},
                 {Escuela().Aulas, Escuela().NumAulas}};
    for (const auto& t : tipos)
        for (int e = 0; e < t.n; ++e)
            for (int c = 0; c < semana; ++c) {
                const int v = t.arr[e].Ocupacion[c];
                if (v < 0) continue;
                ASSERT_LE(v, Escuela().UltimaSesion);
                const TSesion& s = Escuela().Sesiones[v];
                EXPECT_TRUE(s.Posicion >= 0 && c >= s.Posicion && c < s.Posicion + s.Duracion)
                    << "cell " << c << " of " << t.arr[e].ABREV << " holds session " << v;
            }
    for (int k = 0; k <= Escuela().UltimaSesion; ++k) {
        const TSesion& s = Escuela().Sesiones[k];
        if (!LineaReal(s) || s.Posicion < 0) continue;
        for (int c = s.Posicion; c < s.Posicion + s.Duracion; ++c) {
            if (IndiceValido(s.IdGrupo, MaxGrupos)) {
                EXPECT_EQ(Escuela().Grupos[s.IdGrupo].Ocupacion[c], k);
            }
            if (IndiceValido(s.IdProf, MaxProfes)) {
                EXPECT_EQ(Escuela().Profes[s.IdProf].Ocupacion[c], k);
            }
            if (IndiceValido(s.IdAula, MaxAulas)) {
                EXPECT_EQ(Escuela().Aulas[s.IdAula].Ocupacion[c], k);
            }
        }
    }
}

} // namespace

TEST(FusionDia, DiaCombinadoYEdicionDeComienzos)
{
    struct
    {
        int c1, h1, c2, h2, comienzo, fin;
    } dias[] = {
        {1, 6, 7, 6, 1, 12},                      // side by side
        {1, 6, 17, 6, 1, 22},                     // past the twenty hours: shown, then capped by the merge
        {1, 6, 15, 6, 1, 20}, {3, 5, 1, 4, 1, 7}, // the second file first
        {1, 6, 0, 0, 1, 6},                       // the second not known yet
        {2, 6, 1, 8, 1, 8},
    };
    for (const auto& d : dias) {
        const fusion::DiaCombinado r = fusion::CalculaDiaCombinado(d.c1, d.h1, d.c2, d.h2);
        EXPECT_EQ(r.comienzo, d.comienzo) << d.c1 << "/" << d.c2;
        EXPECT_EQ(r.fin, d.fin) << d.c1 << "/" << d.c2;
    }
    struct
    {
        const char* texto;
        int resultado;
        bool reponer;
    } ediciones[] = {
        {"9", 9, false},   {"12", 12, false},
        {" 4 ", 4, false}, {"0", 7, true},
        {"-3", 7, true},   {"abc", 7, false},
        {"", 7, false},    {"3x", 7, false},
        {"-", 7, false},   {"99999999999", 1000000, false},
    };
    for (const auto& e : ediciones) {
        bool reponer = true;
        EXPECT_EQ(fusion::ComienzoEditado(e.texto, 7, reponer), e.resultado) << e.texto;
        EXPECT_EQ(reponer, e.reponer) << e.texto;
    }
}

TEST_F(Fusion, CabeceraDePagina2)
{
    Mini m;
    m.horas = 8;
    const std::string bien = Imagen(m);
    int horas = 0;
    EXPECT_EQ(fusion::CompruebaCabecera(bien, horas).fallo, Fallo::Ninguno);
    EXPECT_EQ(horas, 8);
    std::string h = bien;
    h[8] = 'H'; // older than the merge takes
    EXPECT_EQ(fusion::CompruebaCabecera(h, horas).fallo, Fallo::Incompatible);
    EXPECT_EQ(fusion::CompruebaCabecera("hola mundo", horas).fallo, Fallo::Incompatible);
    EXPECT_EQ(fusion::CompruebaCabecera(bien.substr(0, 20), horas).fallo, Fallo::Danado);
    std::string l = bien;
    l[8] = 'j'; // any letter from 'I' on, whatever its case
    EXPECT_EQ(fusion::CompruebaCabecera(l, horas).fallo, Fallo::Ninguno);
}

TEST_F(Fusion, SesionesSeMuevenAlDiaCombinado)
{
    // Two 6-hour half-hour files side by side: day 2, cell 3 of the second
    // lands at day 2, cell 15 of the 24 of the combined day.
    Mini a, b;
    a.medias = b.medias = true;
    a.lineas = {L("1A", "P1", "A1", 0)};
    b.grupos = {"2A"};
    b.profes = {"Q1"};
    b.aulas = {"B1"};
    b.lineas = {L("2A", "Q1", "B1", 12 + 3)};
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(Escuela().NumHoras, 12);
    EXPECT_EQ(Escuela().MediasHoras, 1);
    EXPECT_EQ(DeLinea(0).Posicion, 0);
    EXPECT_EQ(DeLinea(1).Posicion, 24 + 15);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[24 + 15], 1);
    EXPECT_EQ(Escuela().HayDatos, 1);
    EXPECT_EQ(Escuela().DatosModificados, 1);
    EXPECT_EQ(Escuela().SolucionModificada, 1);
}

TEST_F(Fusion, HorasPasadasDeVeinteSePierden)
{
    // Starts 1 and 17 of 6 hours: the combined day ends at 20, so the second
    // file's hours 5 and 6 (combined 21 and 22) are lost.
    Mini a, b;
    a.lineas = {L("1A", "P1", "A1", 0)};
    b.grupos = {"2A"};
    b.profes = {"Q1"};
    b.aulas = {"B1"};
    b.lineas = {L("2A", "Q1", "B1", 2 * 4), L("2A", "Q1", "B1", 12 + 2 * 1)};
    b.ajuste = [] {
        std::memset(Escuela().Profes[0].Cuadro, '.', sizeof Escuela().Profes[0].Cuadro);
        Escuela().Profes[0].Cuadro[2] = 'x';  // hour 2 of day 1: combined hour 18
        Escuela().Profes[0].Cuadro[10] = 'x'; // hour 6: combined hour 22, dropped
    };
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 17));
    EXPECT_EQ(Escuela().NumHoras, 20);
    EXPECT_EQ(DeLinea(1).Posicion, -1) << "hour 5 becomes 21";
    EXPECT_EQ(DeLinea(2).Posicion, 40 + 32 + 2);
    const int q1 = Busca(Escuela().Profes, Escuela().NumProfes, "Q1");
    EXPECT_EQ(Escuela().Profes[q1].Cuadro[32 + 2], 'x');
    EXPECT_EQ(std::count(Escuela().Profes[q1].Cuadro, Escuela().Profes[q1].Cuadro + MaxCeldasSemana, 'x'), 1);
    OcupacionCoherente();

    // With starts 1 and 15 nothing is lost.
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 15));
    EXPECT_EQ(Escuela().NumHoras, 20);
    EXPECT_EQ(DeLinea(1).Posicion, 28 + 8);
}

TEST_F(Fusion, CodigosDePreferenciaSeMueven)
{
    // The second file's hours start at 7: its codes' bounds move by 12 half
    // hours, kept inside the 12-hour day; a block code keeps its count.
    Mini a, b;
    a.lineas = {L("1A", "P1", "A1", 0)};
    b.grupos = {"2A"};
    b.profes = {"Q1"};
    b.aulas = {"B1"};
    b.ajuste = [] {
        const char codigos[] = {'A', 'x', '0', '4', '@', 'B', '2', '@', '3', 'p', '8', '<', 0};
        std::memcpy(Escuela().Profes[0].PREF, codigos, sizeof codigos);
        std::memcpy(Escuela().Grupos[0].PREF, codigos, 4);
    };
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    const int q1 = Busca(Escuela().Profes, Escuela().NumProfes, "Q1");
    EXPECT_EQ(std::string(Escuela().Profes[q1].PREF, 12),
              std::string({'A', 'x', '0' + 12, '0' + 16, '@', 'B', '2', '@', '3', 'p', '0' + 20, '0' + 24}));
    EXPECT_EQ(std::string(Escuela().Grupos[1].PREF, 4), std::string({'A', 'x', '0' + 12, '0' + 16}));
    EXPECT_EQ(Escuela().MacrosPref, 1);
}

TEST_F(Fusion, ProfesorCompartidoEsUno)
{
    Mini a, b;
    a.profes = {"P1", "P2"};
    a.lineas = {L("1A", "P1", "A1", 0)};
    a.ajuste = [] { Escuela().Profes[0].Cuadro[4] = 'z'; };
    b.grupos = {"2A"};
    b.profes = {"P9", "P1"};
    b.aulas = {"B1"};
    b.lineas = {L("2A", "P1", "B1", 2), L("2A", "P9", "B1", 4)};
    b.ajuste = [] { Escuela().Profes[1].Cuadro[6] = 'z'; };
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(Escuela().NumProfes, 3);
    EXPECT_STREQ(Escuela().Profes[2].ABREV, "P9");
    EXPECT_EQ(DeLinea(1).IdProf, 0) << "the second file's P1 is the first's";
    EXPECT_EQ(DeLinea(2).IdProf, 2);
    EXPECT_EQ(Escuela().Profes[0].Cuadro[4], 'z');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[12 + 6], '.') << "the second file's availability of P1 is not taken";
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[2 + 12], 1);
    EXPECT_EQ(Escuela().LineasAsig[1].IdProf, 0);
    EXPECT_EQ(Escuela().NumNomAsig, 1) << "MAT of both files is one subject";
    OcupacionCoherente();
}

TEST_F(Fusion, NumerosDeConexion)
{
    struct Caso
    {
        std::vector<int> primero, segundo; // connection of each line, in line order
        std::vector<std::pair<int, int>> esperado;
    } casos[] = {
        {{3}, {3, 4}, {{3, 1}, {4, 4}}},
        {{1, 3}, {4, 3}, {{4, 4}, {3, 2}}},
        {{1}, {2, 1}, {{2, 2}, {1, 3}}},
        {{5}, {6}, {{6, 6}}},
    };
    for (const Caso& c : casos) {
        Mini a, b;
        for (int n : c.primero)
            a.lineas.push_back(L("1A", "P1", "A1", -1, n));
        b.grupos = {"2A"};
        for (int n : c.segundo)
            b.lineas.push_back(L("2A", "P1", "A1", -1, n));
        const std::string i1 = Imagen(a), i2 = Imagen(b);
        ModeloVacio();
        fusion::TFusion f(1, 7);
        const auto e = f.Prepara(i1, i2);
        ASSERT_TRUE(f.Preparada());
        for (const auto& [antes, despues] : c.esperado)
            EXPECT_EQ(f.ConexionSegundo(antes), despues) << antes;
        f.Coloca();
        const size_t n1 = c.primero.size();
        for (size_t i = 0; i < c.segundo.size(); ++i) {
            int esperado = -1;
            for (const auto& [antes, despues] : c.esperado)
                if (antes == c.segundo[i]) esperado = despues;
            EXPECT_EQ(Escuela().LineasAsig[n1 + i].NCON, esperado);
            EXPECT_EQ(DeLinea(static_cast<int>(n1 + i)).NCON, esperado);
        }
        for (size_t i = 0; i < n1; ++i)
            EXPECT_EQ(Escuela().LineasAsig[i].NCON, c.primero[i]);
    }
}

TEST_F(Fusion, NumeroQueSoloUsanSesiones)
{
    // The second file's session names connection 1, which no line of its
    // own uses: it is decided as a line's number would be.
    Mini a, b;
    a.lineas = {L("1A", "P1", "A1", -1, 1)};
    b.grupos = {"2A"};
    b.lineas = {L("2A", "P1", "A1", -1)};
    b.ajuste = [] { Escuela().Sesiones[0].NCON = 1; };
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(DeLinea(1).NCON, 2);
}

TEST_F(Fusion, AbreviaturasVaciasNoSeToman)
{
    Mini a, b;
    a.lineas = {L("1A", "P1", "A1", 0)};
    b.asigs = {"MAT", ""};
    b.grupos = {"2A", ""};
    b.profes = {"Q1"};
    b.aulas = {"B1", ""};
    b.lineas = {L("2A", "Q1", "B1", 2), {"", "2A", "Q1", "B1", 4}, L("2A", "Q1", "B1", 6)};
    b.ajuste = [] {
        // Line 2's session names the group and room without abbreviation.
        Escuela().Sesiones[2].IdGrupo = 1;
        Escuela().Sesiones[2].IdAula = 1;
        TAsigProf& r0 = Escuela().AsigProf[Escuela().NumAsigProf];
        r0.ID = Escuela().NumAsigProf++;
        Pon(r0.ASIG, "MAT");
        Pon(r0.PR[0], "Q1");
        TAsigProf& r1 = Escuela().AsigProf[Escuela().NumAsigProf];
        r1.ID = Escuela().NumAsigProf++; // no subject: not taken
        Pon(r1.PR[0], "Q1");
        TTextoLibre& t = Escuela().TextosLibres[0];
        t.Posicion = 2;
        t.IdGrupo = 1; // the group without abbreviation
        t.IdProf = 0;
        t.IdAula = VACIO;
        Pon(t.Lineas[0], "texto");
        Escuela().NumTextosLibres = 1;
    };
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(Escuela().NumNomAsig, 1);
    EXPECT_EQ(Escuela().NumGrupos, 2);
    EXPECT_EQ(Escuela().NumAulas, 2);
    EXPECT_EQ(Escuela().NumLineasAsig, 3) << "the line without subject is not taken";
    EXPECT_EQ(Escuela().NumAsigProf, 1);
    EXPECT_EQ(Escuela().AsigProf[0].IdProfes[0], 1);
    EXPECT_EQ(Escuela().AsigProf[0].IdNomAsig, 0);
    // The skipped line's session and the one naming skipped records.
    const TSesion& s1 = Escuela().Sesiones[2];
    EXPECT_EQ(s1.Linea, VACIO);
    EXPECT_EQ(s1.Posicion, -1);
    const TSesion& s2 = Escuela().Sesiones[3];
    EXPECT_EQ(s2.Linea, 2);
    EXPECT_EQ(s2.IdGrupo, VACIO);
    EXPECT_EQ(s2.IdAula, VACIO);
    EXPECT_EQ(s2.Posicion, -1);
    EXPECT_EQ(DeLinea(1).Posicion, 12 + 2);
    ASSERT_EQ(Escuela().NumTextosLibres, 1);
    EXPECT_EQ(Escuela().TextosLibres[0].IdGrupo, VACIO);
    EXPECT_EQ(Escuela().TextosLibres[0].IdProf, 1);
    EXPECT_EQ(Escuela().TextosLibres[0].Posicion, 14);
    OcupacionCoherente();
}

TEST_F(Fusion, CortesComentariosYParametros)
{
    Mini a, b;
    a.cortes = {3, 6};
    a.comentario = "primero.";
    a.lineas = {L("1A", "P1", "A1", 0)};
    a.ajuste = [] {
        Escuela().MaxHorasProfDia = 4;
        Escuela().MinHorasProfDia = 2;
        Escuela().VistaPrGrAs = 1;
    };
    b.dias = 6;
    b.cortes = {3};
    b.comentario = "segundo";
    b.grupos = {"2A"};
    b.ajuste = [] {
        Escuela().MaxHorasProfDia = 6;
        Escuela().MinHorasProfDia = 1;
        Escuela().ImpedirCambiarNombres = 1;
    };
    // What the data set open before had must not leak into the merged one.
    const std::string i1 = Imagen(a), i2 = Imagen(b);
    ModeloVacio();
    Escuela().NumDias = 7;
    Escuela().MaxHorasProfDia = 9;
    Escuela().MinHorasProfDia = 0;
    Escuela().Corte4 = 11;
    fusion::TFusion f(1, 7);
    f.Prepara(i1, i2);
    ASSERT_TRUE(f.Preparada());
    f.Coloca();
    EXPECT_EQ(Escuela().NumDias, 6);
    EXPECT_EQ(Escuela().NumHoras, 12);
    EXPECT_EQ(Escuela().MaxHorasProfDia, 6);
    EXPECT_EQ(Escuela().MinHorasProfDia, 1);
    EXPECT_EQ(Escuela().VistaPrGrAs, 1);
    EXPECT_EQ(Escuela().ImpedirCambiarNombres, 0) << "not taken from the files";
    const int cortes[6] = {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3,
                           Escuela().Corte4, Escuela().Corte5, Escuela().Corte6};
    EXPECT_EQ(std::vector<int>(cortes, cortes + 6), (std::vector<int>{3, 6, 9, 0, 0, 0}));
    EXPECT_EQ(Escuela().NumBloquesDia, 4);
    EXPECT_STREQ(Escuela().ComentarioDatos, "primero.segundo");
}

TEST_F(Fusion, PrimerArchivoSinSesiones)
{
    Mini a, b;
    b.grupos = {"2A"};
    b.lineas = {L("2A", "P1", "A1", 0)};
    // A first file without any session in use is no timetable.
    auto e = Funde(a, b, 1, 7);
    EXPECT_EQ(e[0].fallo, Fallo::Incompatible);
    // Placeholders only: still none in use, whatever the header says.
    a.lineas = {L("1A", "P1", "A1", 0), L("1A", "P1", "A1", 2)};
    a.ajuste = [] { Escuela().Sesiones[0].Linea = Escuela().Sesiones[1].Linea = VACIO; };
    e = Funde(a, b, 1, 7);
    EXPECT_EQ(e[0].fallo, Fallo::Incompatible);
    // A second file without sessions is taken.
    a.ajuste = nullptr;
    Mini vacio;
    vacio.grupos = {"2A"};
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, vacio, 1, 7));
    EXPECT_EQ(Escuela().UltimaSesion, 2) << "the second file's empty session record is appended too";
}

TEST_F(Fusion, LaCapacidadCuentaSesionesYTextos)
{
    // Each file alone fits; together their session records, or their free
    // texts, do not: the second file is refused before anything is built.
    auto muchas = [](int sesiones, int textos) {
        return [sesiones, textos] {
            for (int k = 1; k < sesiones; ++k)
                Escuela().Sesiones[k].Siguiente = k;
            Escuela().UltimaSesion = sesiones - 1;
            for (int t = 0; t < textos; ++t) {
                Escuela().TextosLibres[t].Posicion = 2;
                Pon(Escuela().TextosLibres[t].Lineas[0], "t");
            }
            Escuela().NumTextosLibres = textos;
        };
    };
    struct
    {
        int sesiones, textos;
    } casos[] = {{MaxSesiones / 2 + 1, 0}, {1, MaxTextosLibres / 2 + 1}};
    for (const auto& c : casos) {
        Mini a, b;
        a.lineas = {L("1A", "P1", "A1", 0)};
        a.ajuste = muchas(c.sesiones, c.textos);
        b.grupos = {"2A"};
        b.lineas = {L("2A", "P1", "A1", 0)};
        b.ajuste = muchas(c.sesiones, c.textos);
        const auto e = Funde(a, b, 1, 7);
        EXPECT_EQ(e[0].fallo, Fallo::Ninguno);
        EXPECT_EQ(e[1].fallo, Fallo::NoCabe) << c.sesiones << " " << c.textos;
    }
}

TEST_F(Fusion, FilaAsigProfSeMueveConSuArchivo)
{
    Mini a, b;
    auto filas = [](int n) {
        return [n] {
            for (int i = 0; i < n; ++i) {
                TAsigProf& r = Escuela().AsigProf[Escuela().NumAsigProf];
                r.ID = Escuela().NumAsigProf++;
                Pon(r.ASIG, "MAT");
                Pon(r.PR[0], "P1");
            }
            Escuela().Sesiones[0].FilaAsigProf = n - 1;
        };
    };
    a.lineas = {L("1A", "P1", "A1", 0)};
    a.ajuste = filas(2);
    b.grupos = {"2A"};
    b.lineas = {L("2A", "P1", "A1", 2)};
    b.ajuste = filas(3);
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(Escuela().NumAsigProf, 5);
    EXPECT_EQ(DeLinea(0).FilaAsigProf, 1);
    EXPECT_EQ(DeLinea(1).FilaAsigProf, 2 + 2);
}

TEST_F(Fusion, SinDosSesionesEnUnaCelda)
{
    // Both files use P1 and room A1 at the first hour of Monday, and start
    // at the same hour: the second's ring stays unplaced.
    Mini a, b;
    a.lineas = {L("1A", "P1", "A1", 0), L("1A", "P1", "A1", 2)};
    b.grupos = {"2A"};
    b.lineas = {L("2A", "P1", "A1", 0), L("2A", "P1", "A1", 4)};
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 1));
    EXPECT_EQ(Escuela().NumHoras, 6);
    // The rings go into the grids from the last session down: the second
    // file's takes the cell, the first file's stays out.
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[0], 2);
    EXPECT_EQ(DeLinea(0).Posicion, -1);
    EXPECT_EQ(DeLinea(1).Posicion, 2);
    EXPECT_EQ(DeLinea(2).Posicion, 0);
    EXPECT_EQ(DeLinea(3).Posicion, 4);
    OcupacionCoherente();
}

TEST_F(Fusion, MatricesALosNumerosNuevos)
{
    // A plain connection 1 in each file: the second's becomes 2, with its
    // matrix's lines translated; the merged set saves and reads back.
    Mini a, b;
    a.lineas = {L("1A", "P1", "A1", -1, 1), L("1A", "P2", "A1", -1, 1)};
    a.profes = {"P1", "P2"};
    b.grupos = {"2A"};
    b.profes = {"Q1", "Q2"};
    b.lineas = {L("2A", "Q1", "A1", -1, 1), L("2A", "Q2", "A1", -1, 1)};
    auto conMatriz = [] {
        for (int i = 0; i < Escuela().NumLineasAsig; ++i)
            Pon(Escuela().LineasAsig[i].SESICON, "1");
        Escuela().RecalcularClaves = 1;
        ASSERT_EQ(AsignaClaves(Escuela()), 1);
    };
    a.ajuste = conMatriz;
    b.ajuste = conMatriz;
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    ASSERT_NE(Escuela().Conexiones[2].Celdas, nullptr);
    EXPECT_EQ(Escuela().Conexiones[2].Filas, 2);
    EXPECT_EQ(Escuela().Conexiones[2].Columnas, CeldasSemana(Escuela()) / 2);
    EXPECT_EQ(Escuela().Conexiones[2].Celdas[0].Linea, 2);
    EXPECT_EQ(Escuela().Conexiones[2].Celdas[Escuela().Conexiones[2].Columnas].Linea, 3);
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[0].Linea, 0);
    const std::string imagen = ImagenArchivoDatos();
    ModeloVacio();
    EXPECT_EQ(LeerImagenDatos(imagen), 1);
    EXPECT_EQ(Escuela().NumLineasAsig, 4);
    EXPECT_EQ(Escuela().LineasAsig[3].NCON, 2);
}

TEST_F(Fusion, ArregloFijadoQueNoPasaSeRehace)
{
    // A flexible connection arranged by hand in a whole-hour file cannot keep
    // its columns when the other file brings half hours.
    Mini a, b;
    a.lineas = {{"MAT", "1A", "P1", "A1", -1, VACIO, 4}, {"MAT", "1A", "P1", "A1", 0}};
    a.ajuste = [] {
        for (int i = 0; i < Escuela().NumLineasAsig; ++i)
            Pon(Escuela().LineasAsig[i].SESICON, "1");
        Escuela().RecalcularClaves = 1;
        ASSERT_EQ(AsignaClaves(Escuela()), 1);
        ASSERT_NE(Escuela().Conexiones[4].Celdas, nullptr);
        Escuela().Conexiones[4].Reparto = 2;
    };
    b.grupos = {"2A"};
    b.medias = true;
    b.lineas = {L("2A", "P1", "A1", -1)};
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(Escuela().MediasHoras, 1);
    EXPECT_EQ(Escuela().Conexiones[4].Reparto, 1);
    // The same with two whole-hour files keeps the arrangement.
    b.medias = false;
    ASSERT_NO_FATAL_FAILURE(FundeBien(a, b, 1, 7));
    EXPECT_EQ(Escuela().Conexiones[4].Reparto, 2);
}

TEST_F(Fusion, FallosDejanLosDatosAbiertos)
{
    CarpetaTemporal carpeta;
    Mini a, b, grande;
    a.lineas = {L("1A", "P1", "A1", 0)};
    b.grupos = {"2A"};
    b.lineas = {L("2A", "P1", "A1", 2)};
    grande.lineas = {L("G0", "P1", "A1", 0)};
    grande.ajuste = [] {
        while (Escuela().NumGrupos < 300)
            AnadeGrupo("G" + std::to_string(Escuela().NumGrupos), "ESO", "1");
    };
    auto escribe = [&](const std::string& nombre, const std::string& datos) {
        const std::string ruta = (carpeta / nombre).string();
        std::ofstream(ruta, std::ios::binary) << datos;
        return ruta;
    };
    const std::string bien1 = escribe("a.dat", Imagen(a));
    const std::string bien2 = escribe("b.dat", Imagen(b));
    const std::string enorme = escribe("g.dat", Imagen(grande));
    std::string corto = Imagen(b);
    corto.resize(corto.size() / 2);
    const std::string danado = escribe("d.dat", corto);
    const std::string ajeno = escribe("x.dat", "no es un horario");

    CreaEscuelaPrueba();
    const std::string antes = ImagenArchivoDatos();
    const int hayDatos = Escuela().HayDatos;
    struct
    {
        std::string r1, r2;
        const char* mensaje;
    } casos[] = {
        {bien1, (carpeta / "no-existe.dat").string(), "Imposible abrir archivo. ("},
        {ajeno, bien2, "Archivo incompatible."},
        {bien1, danado,
         "da\xF1"
         "ado"},
        {enorme, enorme, "Este archivo no cabe en la memoria."},
    };
    for (const auto& c : casos) {
        cajas.Limpia();
        EXPECT_EQ(fusion::FundeArchivos(c.r1, 1, c.r2, 7), 0) << c.mensaje;
        EXPECT_EQ(ImagenArchivoDatos(), antes) << c.mensaje;
        EXPECT_EQ(Escuela().HayDatos, hayDatos);
        ASSERT_FALSE(cajas.Cajas().empty());
        EXPECT_NE(cajas.Cajas().front().texto.find(c.mensaje), std::string::npos)
            << cajas.Cajas().front().texto;
    }
    EXPECT_EQ(fusion::FundeArchivos(bien1, 1, bien2, 7), 1);
    EXPECT_EQ(Escuela().NumGrupos, 2);
}
