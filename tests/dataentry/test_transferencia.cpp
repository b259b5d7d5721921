// Copying between the work tables and the model on a
// temporary program folder.
#include "common/EscuelaCompleta.h"
#include "common/ModuloPrueba.h"
#include "common/TablaAsig.h"
#include "dataentry/FilasError.h"
#include "dataentry/Transferencia.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/ServiciosDatos.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

using tvtest::ConModulo;

namespace {

// A copy of the model's records in use, to compare after a round trip.
struct Copia
{
    std::vector<TNombreAsig> nombres;
    std::vector<TEntidad> profes, grupos, aulas;
    std::vector<TLineaAsig> lineas;
    std::vector<TAsigProf> asigProf;
    int numNombres, numProfes, numGrupos, numAulas, numLineas, numAsigProf;

    Copia()
        : nombres(Escuela().NomAsig, Escuela().NomAsig + MaxNomAsig),
          profes(Escuela().Profes, Escuela().Profes + MaxProfes),
          grupos(Escuela().Grupos, Escuela().Grupos + MaxGrupos),
          aulas(Escuela().Aulas, Escuela().Aulas + MaxAulas),
          lineas(Escuela().LineasAsig, Escuela().LineasAsig + MaxLineasAsig),
          asigProf(Escuela().AsigProf, Escuela().AsigProf + MaxAsigProf), numNombres(Escuela().NumNomAsig),
          numProfes(Escuela().NumProfes), numGrupos(Escuela().NumGrupos), numAulas(Escuela().NumAulas),
          numLineas(Escuela().NumLineasAsig), numAsigProf(Escuela().NumAsigProf)
    {
    }
};

std::string S(const char* p, size_t n)
{
    return std::string(p, strnlen(p, n));
}
#define TXT(campo) S(campo, sizeof campo)

void ComparaNombres(const Copia& c)
{
    EXPECT_EQ(Escuela().NumNomAsig, c.numNombres);
    for (int i = 0; i < c.numNombres; ++i) {
        const TNombreAsig &a = c.nombres[static_cast<size_t>(i)], &b = Escuela().NomAsig[i];
        SCOPED_TRACE("nombre " + std::to_string(i));
        ASSERT_EQ(b.Id, a.Id);
        if (a.Id == VACIO) continue;
        EXPECT_EQ(TXT(b.ABREV), TXT(a.ABREV));
        EXPECT_EQ(TXT(b.NOMBRE), TXT(a.NOMBRE));
        EXPECT_EQ(TXT(b.ABREV8), TXT(a.ABREV8));
        EXPECT_EQ(b.POND, a.POND);
        EXPECT_EQ(b.COLORFONDO, a.COLORFONDO);
        EXPECT_EQ(b.ESTILOFOND, a.ESTILOFOND);
        EXPECT_EQ(b.COLORFUENT, a.COLORFUENT);
        EXPECT_EQ(b.ACTIV, a.ACTIV);
    }
}

void ComparaEntidades(const std::vector<TEntidad>& copia, int num, const TEntidad* arr, int numAhora,
                      const char* tipo)
{
    EXPECT_EQ(numAhora, num) << tipo;
    for (int i = 0; i < num; ++i) {
        const TEntidad &a = copia[static_cast<size_t>(i)], &b = arr[i];
        SCOPED_TRACE(std::string(tipo) + " " + std::to_string(i));
        ASSERT_EQ(b.Id, a.Id);
        if (a.Id == VACIO) continue;
        EXPECT_EQ(b.N, a.N);
        EXPECT_EQ(TXT(b.ABREV), TXT(a.ABREV));
        EXPECT_EQ(0, std::memcmp(b.Nombre, a.Nombre, sizeof a.Nombre));
        EXPECT_EQ(TXT(b.Texto2), TXT(a.Texto2));
        EXPECT_EQ(b.MAXHDIA, a.MAXHDIA);
        EXPECT_EQ(b.MINHDIA, a.MINHDIA);
        EXPECT_EQ(0, std::memcmp(b.PREF, a.PREF, sizeof a.PREF));
        EXPECT_EQ(S(b.Cuadro, sizeof b.Cuadro), S(a.Cuadro, sizeof a.Cuadro));
        EXPECT_NE(b.Ocupacion, nullptr);
    }
}

void ComparaLineas(const Copia& c)
{
    EXPECT_EQ(Escuela().NumLineasAsig, c.numLineas);
    for (int i = 0; i < c.numLineas; ++i) {
        const TLineaAsig &a = c.lineas[static_cast<size_t>(i)], &b = Escuela().LineasAsig[i];
        SCOPED_TRACE("linea " + std::to_string(i));
        ASSERT_EQ(b.ID, a.ID);
        if (a.ID == VACIO) continue;
        EXPECT_EQ(TXT(b.ASIG), TXT(a.ASIG));
        EXPECT_EQ(TXT(b.GRUP), TXT(a.GRUP));
        EXPECT_EQ(TXT(b.PROF), TXT(a.PROF));
        EXPECT_EQ(TXT(b.AULA), TXT(a.AULA));
        EXPECT_EQ(TXT(b.ACTIV), TXT(a.ACTIV));
        EXPECT_EQ(b.IdNomAsig, a.IdNomAsig);
        EXPECT_EQ(b.IdGrupo, a.IdGrupo);
        EXPECT_EQ(b.IdProf, a.IdProf);
        EXPECT_EQ(b.IdAula, a.IdAula);
        EXPECT_EQ(b.IdActiv, a.IdActiv);
        EXPECT_EQ(b.EDIFICIO, a.EDIFICIO);
        EXPECT_EQ(TXT(b.NHORAS), TXT(a.NHORAS));
        EXPECT_EQ(TXT(b.SESI), TXT(a.SESI));
        EXPECT_EQ(b.NALUM, a.NALUM);
        EXPECT_EQ(b.TIPO, a.TIPO);
        EXPECT_EQ(b.NCON, a.NCON);
        EXPECT_EQ(b.NCONFLEX, a.NCONFLEX);
        EXPECT_EQ(b.NIVELCON, a.NIVELCON);
        EXPECT_EQ(TXT(b.SESICON), TXT(a.SESICON));
        EXPECT_EQ(0, std::memcmp(b.PREF, a.PREF, sizeof a.PREF));
    }
}

void ComparaAsigProf(const Copia& c)
{
    EXPECT_EQ(Escuela().NumAsigProf, c.numAsigProf);
    for (int i = 0; i < c.numAsigProf; ++i) {
        const TAsigProf &a = c.asigProf[static_cast<size_t>(i)], &b = Escuela().AsigProf[i];
        SCOPED_TRACE("asigprof " + std::to_string(i));
        ASSERT_EQ(b.ID, a.ID);
        if (a.ID == VACIO) continue;
        EXPECT_EQ(b.IdNomAsig, a.IdNomAsig);
        EXPECT_EQ(TXT(b.ASIG), TXT(a.ASIG));
        EXPECT_EQ(TXT(b.NIVEL), TXT(a.NIVEL));
        EXPECT_EQ(TXT(b.CURSO), TXT(a.CURSO));
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(b.IdProfes[j], a.IdProfes[j]) << j;
            EXPECT_EQ(TXT(b.PR[j]), TXT(a.PR[j])) << j;
            EXPECT_EQ(b.NGR[j], a.NGR[j]) << j;
        }
    }
}

void EscribeTodo(TDataMod& m)
{
    EscribeNomAsig(m);
    EscribeProfes(m);
    EscribeGrupos(m);
    EscribeAulas(m);
    EscribeAsig(m);
    EscribeAsigProf(m);
}

// The model's records cleared, keeping the week and the options.
void VaciaModelo()
{
    BorraModelo();
}

} // namespace

class Transferencia : public ConModulo
{
  protected:
    void IdaYVuelta()
    {
        EscribeTodo(M());
        const Copia copia;
        VaciaModelo();
        LeeTablas(M());
        ComparaNombres(copia);
        ComparaEntidades(copia.profes, copia.numProfes, Escuela().Profes, Escuela().NumProfes, "profes");
        ComparaEntidades(copia.grupos, copia.numGrupos, Escuela().Grupos, Escuela().NumGrupos, "grupos");
        ComparaEntidades(copia.aulas, copia.numAulas, Escuela().Aulas, Escuela().NumAulas, "aulas");
        ComparaLineas(copia);
        ComparaAsigProf(copia);
    }
};

// Model -> tables -> model is the identity on the fixture school.
TEST_F(Transferencia, IdaYVueltaEnLaEscuelaDePrueba)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    IdaYVuelta();
}

// ... and on a school at full capacity (6 x 18 hours: CUAD2 carries cells).
TEST_F(Transferencia, IdaYVueltaALaCapacidadCompleta)
{
    tvtest::CreaEscuelaCompleta();
    IdaYVuelta();
    EXPECT_EQ(M().TablaAsig.NumRegistros(), MaxLineasAsig);
    EXPECT_EQ(M().SinEventos, 0);
}

// A week of 6 x 18 (216 cells): CUAD1 cells 0..199, CUAD2 200..215; 5 x 20
// (200 cells) leaves CUAD2 empty. Reading back restores every cell.
TEST_F(Transferencia, ElCuadroSeRepartePorDoscientasCeldas)
{
    struct
    {
        int dias, horas;
        size_t largo1, largo2;
    } casos[] = {{6, 18, 200, 16}, {5, 20, 200, 0}, {5, 6, 60, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.dias) + "x" + std::to_string(c.horas));
        tvtest::ModeloVacio();
        Escuela().NumDias = c.dias;
        Escuela().NumHoras = c.horas;
        const int i = tvtest::AnadeEntidad(Escuela().Profes, Escuela().NumProfes, "P1");
        const int celdas = CeldasSemana(Escuela());
        for (int k = 0; k < celdas; ++k)
            Escuela().Profes[i].Cuadro[k] = "x.po"[k % 4];
        Escuela().Profes[i].Cuadro[celdas - 1] = 'z';
        const std::string antes(Escuela().Profes[i].Cuadro, sizeof Escuela().Profes[i].Cuadro);
        EscribeProfes(M());
        plat::Tabla& t = M().TablaProf;
        t.Primero();
        EXPECT_EQ(t("CUAD1").ComoTexto().size(), c.largo1);
        EXPECT_EQ(t("CUAD2").ComoTexto().size(), c.largo2);
        std::memset(Escuela().Profes[i].Cuadro, 0, sizeof Escuela().Profes[i].Cuadro);
        LeeProfes(M());
        std::string despues(Escuela().Profes[i].Cuadro, sizeof Escuela().Profes[i].Cuadro);
        EXPECT_EQ(despues.substr(0, static_cast<size_t>(celdas)),
                  antes.substr(0, static_cast<size_t>(celdas)));
    }
}

// A short CUAD1 or CUAD2 leaves '.' in the cells it does not cover.
TEST_F(Transferencia, UnCuadroCortoDejaPuntos)
{
    Escuela().NumDias = 6;
    Escuela().NumHoras = 18;
    std::string c1(200, '.'), c2;
    UneCuadro(Escuela().Profes[0].Cuadro, 216, "xx", "p");
    EXPECT_EQ(Escuela().Profes[0].Cuadro[0], 'x');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[1], 'x');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[2], '.');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[199], '.');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[200], 'p');
    EXPECT_EQ(Escuela().Profes[0].Cuadro[215], '.');
}

// Background 0xFFFFFF is written as the slot's palette colour and the model
// keeps it; a font colour of 0xFFFFFF is written as 0; a style of 8 as 0.
// The same for connections.
TEST_F(Transferencia, LosColoresSeNormalizanAlEscribir)
{
    const int i = tvtest::AnadeNomAsig("MAT");
    const int j = tvtest::AnadeNomAsig("LEN");
    Escuela().NomAsig[j].COLORFONDO = 0xFFFFFF;
    Escuela().NomAsig[j].COLORFUENT = 0x1000000;
    Escuela().NomAsig[j].ESTILOFOND = 8;
    Escuela().NomAsig[i].COLORFONDO = 0x123456;
    EscribeNomAsig(M());
    EXPECT_EQ(Escuela().NomAsig[j].COLORFONDO, ColorConexion(j));
    EXPECT_EQ(Escuela().NomAsig[j].COLORFUENT, 0);
    EXPECT_EQ(Escuela().NomAsig[j].ESTILOFOND, 0);
    plat::Tabla& t = M().TablaNomAsg;
    ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", "LEN")));
    EXPECT_EQ(t("COLORFONDO").ComoTexto(), std::to_string(ColorConexion(j)));
    EXPECT_EQ(t("COLORFUENT").ComoTexto(), "0");
    EXPECT_EQ(t("ESTILOFOND").ComoEntero(), 0);
    EXPECT_EQ(t("N").ComoEntero(), 2);
    EXPECT_TRUE(t("N2").EsNulo());
    ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", "MAT")));
    EXPECT_EQ(t("COLORFONDO").ComoTexto(), std::to_string(0x123456));
    EXPECT_EQ(FilasDelModulo().NomAsig[j], j + 1);

    static int32_t miembros[] = {0, -1};
    Escuela().Conexiones[5].Lineas = miembros;
    Escuela().Conexiones[5].COLORFONDO = 0xFFFFFF;
    Escuela().Conexiones[5].COLORFUENT = 0xFFFFFF;
    Escuela().Conexiones[5].ESTILOFOND = 9;
    EscribeConex(M());
    Escuela().Conexiones[5].Lineas = nullptr;
    plat::Tabla& c = M().TablaConex;
    ASSERT_EQ(c.NumRegistros(), 1);
    EXPECT_EQ(c("ABREV").ComoTexto(), "005");
    EXPECT_EQ(c("COLORFONDO").ComoTexto(), std::to_string(ColorConexion(5)));
    EXPECT_EQ(c("COLORFUENT").ComoTexto(), "0");
    EXPECT_EQ(c("ESTILOFOND").ComoEntero(), 0);
}

// A colour or style text that is no number reads as 0; a name some line
// uses as its activity is read with ACTIV 1 whatever the row says.
TEST_F(Transferencia, LecturaDeNombres)
{
    tvtest::AnadeNomAsig("MAT");
    tvtest::AnadeNomAsig("TUT");
    EscribeNomAsig(M());
    plat::Tabla& t = M().TablaNomAsg;
    ASSERT_TRUE(t.Localiza(plat::Filtro("ABREV", "MAT")));
    t.Edita();
    t("COLORFONDO").FijaTexto("rojo");
    t("COLORFUENT").FijaTexto("12x");
    t.Publica();
    Escuela().NumLineasAsig = 1;
    Escuela().LineasAsig[0].ID = 0;
    Escuela().LineasAsig[0].IdActiv = 1; // TUT
    LeeNomAsig(M());
    EXPECT_EQ(Escuela().NomAsig[0].COLORFONDO, 0);
    EXPECT_EQ(Escuela().NomAsig[0].COLORFUENT, 0);
    EXPECT_EQ(Escuela().NomAsig[1].ACTIV, 1);
    EXPECT_EQ(Escuela().NomAsig[0].ACTIV, 0);
    EXPECT_EQ(FilasDelModulo().NomAsig[1], 2);
}

// NCON 0 and 1000 are written empty; NIVELCON only 1..9; NALUM 0 empty.
// PROF "*" gives PROFN 29998; a room pattern gives AULAN 29998; a teacher
// pattern not starting with "*" gives PROFN 29999.
TEST_F(Transferencia, EscrituraDeLineas)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    Escuela().LineasAsig[0].NCON = 0;
    Escuela().LineasAsig[1].NCON = 1000;
    Escuela().LineasAsig[2].NCON = 7;
    Escuela().LineasAsig[2].NIVELCON = 12;
    Escuela().LineasAsig[3].NALUM = 0;
    Escuela().LineasAsig[3].NIVELCON = 9;
    std::strcpy(Escuela().LineasAsig[1].AULA, "A*");
    Escuela().LineasAsig[1].IdAula = INDETERMINADO;
    std::strcpy(Escuela().LineasAsig[2].PROF, "P*");
    Escuela().LineasAsig[2].IdProf = INDETERMINADO;
    CreaAuxAsig(Escuela());
    EscribeAsig(M());
    plat::Tabla& t = M().TablaAsig;
    t.FijaIndice("N");
    const auto ncon = tvtest::Columna(t, "NCON");
    EXPECT_EQ(ncon[0], "");
    EXPECT_EQ(ncon[1], "");
    EXPECT_EQ(ncon[2], "007");
    EXPECT_EQ(tvtest::Columna(t, "NIVELCON")[2], "");
    EXPECT_EQ(tvtest::Columna(t, "NIVELCON")[3], "9");
    EXPECT_EQ(tvtest::Columna(t, "NALUM")[3], "");
    EXPECT_EQ(tvtest::Columna(t, "PROFN")[4], "29998"); // "*"
    EXPECT_EQ(tvtest::Columna(t, "PROFN")[2], "29999"); // "P*"
    EXPECT_EQ(tvtest::Columna(t, "PROFN")[0], "1");     // P1 is N 1
    EXPECT_EQ(tvtest::Columna(t, "AULAN")[1], "29998"); // "A*"
    EXPECT_EQ(tvtest::Columna(t, "GRUPN")[9], "3");     // 2A
    EXPECT_EQ(tvtest::Columna(t, "N")[9], "10");
    EXPECT_EQ(Escuela().AuxAsig[9].N, 10);
    EXPECT_EQ(t.Indice(), "N");
    EXPECT_TRUE(M().TablaAsigEstruct.Activa());
    LiberaAuxAsig(Escuela());
}

// Reading lines: a room pattern gives IdAula 29998; NIVELCON 12 reads as
// 29999 and keeps its text; NALUM "" reads 0; a one-digit NCON is read as 7
// and rewritten "007", every row read once also when the table is ordered by
// NCON.
TEST_F(Transferencia, LecturaDeLineasOrdenadasPorNcon)
{
    tvtest::CreaEscuelaPrueba();
    EscribeNomAsig(M());
    EscribeProfes(M());
    EscribeGrupos(M());
    EscribeAulas(M());
    plat::Tabla& t = M().TablaAsig;
    t.Abre();
    t.FijaIndice("NCON");
    {
        TDataMod::SinEventosAmbito sin(M());
        for (int i = 0; i < 30; ++i) {
            t.Anade();
            t("N").FijaEntero(i + 1);
            t("ID").FijaEntero(i);
            t("ASIG").FijaTexto("MAT");
            t("GRUP").FijaTexto("1A");
            t("PROF").FijaTexto("P1");
            t("AULA").FijaTexto(i == 3 ? "A*" : "A1");
            t("NCON").FijaTexto(std::to_string(i % 9 + 1)); // "1".."9": all move past "0.."
            t("NIVELCON").FijaTexto(i == 5 ? "12" : "");
            t.Publica();
        }
    }
    for (int i = 0; i < MaxLineasAsig; ++i)
        Escuela().LineasAsig[i].ID = VACIO;
    LeeAsig(M());
    EXPECT_EQ(Escuela().NumLineasAsig, 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Escuela().LineasAsig[i].ID, i);
        EXPECT_EQ(Escuela().LineasAsig[i].NCON, i % 9 + 1) << i;
        EXPECT_EQ(Escuela().LineasAsig[i].NALUM, 0);
    }
    EXPECT_EQ(Escuela().LineasAsig[3].IdAula, INDETERMINADO);
    EXPECT_EQ(Escuela().LineasAsig[5].NIVELCON, VACIO);
    EXPECT_EQ(t.NumRegistros(), 30);
    t.FijaIndice("N");
    const auto ncon = tvtest::Columna(t, "NCON");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ncon[static_cast<size_t>(i)], "00" + std::to_string(i % 9 + 1));
    EXPECT_EQ(tvtest::Columna(t, "NIVELCON")[5], "12");
    EXPECT_EQ(marco.tablaActual, &t);
    EXPECT_EQ(marco.suspensiones, 1);
    EXPECT_EQ(marco.restauraciones, 1);
    EXPECT_EQ(marco.barras, 1);
}

// The read-record of one line rewrites a short connection number in edit
// state; the next post stores it.
TEST_F(Transferencia, LeeRegistroAsigDejaLaReescrituraEnEdicion)
{
    tvtest::CreaEscuelaPrueba();
    plat::Tabla& t = M().TablaAsig;
    t.Abre();
    {
        TDataMod::SinEventosAmbito sin(M());
        t.Anade();
        t("ID").FijaEntero(4);
        t("ASIG").FijaTexto("LEN");
        t("NCONFLEX").FijaTexto("12");
        t.Publica();
    }
    LeeRegistroAsig(t, 4);
    EXPECT_EQ(Escuela().LineasAsig[4].NCONFLEX, 12);
    EXPECT_EQ(Escuela().LineasAsig[4].IdNomAsig, 1);
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Editando);
    EXPECT_EQ(t("NCONFLEX").ComoTexto(), "012");
    t.Publica();
    t.Primero();
    EXPECT_EQ(t("NCONFLEX").ComoTexto(), "012");
    LeeRegistroAsig(t, MaxLineasAsig); // ignored
    EXPECT_EQ(M().SinEventos, 0) << "the read leaves SinEventos alone";
}

// LeeAsig under a filter reads every line and puts the filter back.
TEST_F(Transferencia, LeeAsigConFiltroLeeTodoYRestauraElFiltro)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeAsig(M());
    plat::Tabla& t = M().TablaAsig;
    t.FijaFiltro(plat::Filtro("ASIG", "MAT"));
    t.FijaFiltrada(true);
    ASSERT_EQ(t.NumRegistros(), 3);
    t.Ultimo();
    const int64_t antes = t.NumRegistro();
    for (int i = 0; i < MaxLineasAsig; ++i)
        Escuela().LineasAsig[i].ID = VACIO;
    LeeAsig(M());
    EXPECT_EQ(Escuela().NumLineasAsig, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Escuela().LineasAsig[i].ID, i);
    EXPECT_TRUE(t.Filtrada());
    EXPECT_EQ(t.NumRegistros(), 3);
    EXPECT_EQ(t.NumRegistro(), antes) << "back on the row it was on";
}

// Empty tables, as decided: the reads mirror the table.
TEST_F(Transferencia, LasLecturasReflejanLaTabla)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeTodo(M());
    // A teacher row deleted: its slot is freed, the occupancy grid stays.
    int32_t* ocupacion = Escuela().Profes[2].Ocupacion;
    plat::Tabla& p = M().TablaProf;
    ASSERT_TRUE(p.Localiza(plat::Filtro("ABREV", "P3")));
    p.Borra();
    LeeProfes(M());
    EXPECT_EQ(Escuela().Profes[2].Id, VACIO);
    EXPECT_EQ(Escuela().Profes[2].Ocupacion, ocupacion);
    EXPECT_EQ(Escuela().NumProfes, 6);
    EXPECT_EQ(Escuela().Profes[5].Id, 5);
    EXPECT_EQ(FilasDelModulo().Prof[5], 5) << "running position among the rows read";

    // Empty group and line tables empty the model's groups and lines.
    for (plat::Tabla* t : {&M().TablaGrup, &M().TablaAsig}) {
        t->Cierra();
        t->VaciaTabla();
    }
    LeeGrupos(M());
    EXPECT_EQ(Escuela().NumGrupos, 0);
    EXPECT_EQ(Escuela().Grupos[0].Id, VACIO);
    LeeAsig(M());
    EXPECT_EQ(Escuela().NumLineasAsig, 0);
    EXPECT_EQ(Escuela().LineasAsig[0].ID, VACIO);

    // An empty subject-name table clears all subject names.
    M().TablaNomAsg.Cierra();
    M().TablaNomAsg.VaciaTabla();
    LeeNomAsig(M());
    EXPECT_EQ(Escuela().NumNomAsig, 0);
    EXPECT_EQ(Escuela().NomAsig[0].Id, VACIO);
}

// A teacher-subject row whose ASIG is ".", "-" or empty is not read.
TEST_F(Transferencia, FilasDeAsignaturaDeProfesorSinAsignatura)
{
    tvtest::CreaEscuelaPrueba();
    plat::Tabla& t = M().TablaAsigProf;
    t.Abre();
    {
        TDataMod::SinEventosAmbito sin(M());
        const char* asigs[] = {".", "-", "", "ING"};
        for (int i = 0; i < 4; ++i) {
            t.Anade();
            t("N").FijaEntero(i + 1);
            t("ID").FijaEntero(i);
            t("ASIG").FijaTexto(asigs[i]);
            t("PR1").FijaTexto("P5");
            t("NGR1").FijaTexto("2");
            t("PR2").FijaTexto("NADIE");
            t("NGR2").FijaTexto("3");
            t.Publica();
        }
    }
    LeeAsigProf(M());
    EXPECT_EQ(Escuela().AsigProf[0].ID, VACIO);
    EXPECT_EQ(Escuela().AsigProf[1].ID, VACIO);
    EXPECT_EQ(Escuela().AsigProf[2].ID, VACIO);
    EXPECT_EQ(Escuela().AsigProf[3].ID, 3);
    EXPECT_EQ(Escuela().AsigProf[3].IdNomAsig, 2);
    EXPECT_EQ(Escuela().AsigProf[3].IdProfes[0], 4);
    EXPECT_EQ(Escuela().AsigProf[3].NGR[0], 2);
    EXPECT_EQ(Escuela().AsigProf[3].IdProfes[1], VACIO);
    EXPECT_EQ(Escuela().AsigProf[3].NGR[1], 0);
    EXPECT_STREQ(Escuela().AsigProf[3].PR[1], "NADI");
    EXPECT_EQ(Escuela().NumAsigProf, 4);
    EXPECT_EQ(FilasDelModulo().AsigProf[3], 4);
}

// Lines with an undetermined teacher get one teacher-subject row per
// subject, level and course; none when it exists; the count ends as the
// highest slot in use + 1.
TEST_F(Transferencia, CompletaAsigProf)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    CompletaAsigProf();
    EXPECT_EQ(Escuela().NumAsigProf, 1) << "ING ESO 1 exists";
    std::strcpy(Escuela().LineasAsig[9].PROF, "*"); // MAT 2A (ESO 2)
    std::strcpy(Escuela().LineasAsig[3].PROF, "*"); // LEN 1B (ESO 1)
    Escuela().AsigProf[0].ID = VACIO;               // a hole at slot 0
    CompletaAsigProf();
    EXPECT_EQ(Escuela().AsigProf[0].ID, 0);
    EXPECT_STREQ(Escuela().AsigProf[0].ASIG, "LEN");
    EXPECT_EQ(Escuela().AsigProf[1].ID, 1);
    EXPECT_STREQ(Escuela().AsigProf[1].ASIG, "ING");
    EXPECT_EQ(Escuela().AsigProf[2].ID, 2);
    EXPECT_STREQ(Escuela().AsigProf[2].ASIG, "MAT");
    EXPECT_STREQ(Escuela().AsigProf[2].NIVEL, "ESO");
    EXPECT_STREQ(Escuela().AsigProf[2].CURSO, "2");
    EXPECT_EQ(Escuela().NumAsigProf, 3);
}

// LeeTablas reads every table and the comment memo (first 1190 characters).
TEST_F(Transferencia, LeeTablasLeeElComentario)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeTodo(M());
    marco.conComentario = true;
    marco.comentario = std::string(1300, 'c');
    LeeTablas(M());
    EXPECT_EQ(strnlen(Escuela().ComentarioDatos, LongComentario), 1190u);
    EXPECT_EQ(Escuela().NumLineasAsig, 10);
    marco.conComentario = false;
    std::strcpy(Escuela().ComentarioDatos, "queda");
    LeeTablas(M());
    EXPECT_STREQ(Escuela().ComentarioDatos, "queda");
}

// The rows the writes keep: teachers' FilaProf = slot + 1; the writes never
// change a count; the list twin is open again after a write when it was.
TEST_F(Transferencia, LasEscriturasDejanLaGemelaComoEstaba)
{
    tvtest::CreaEscuelaPrueba();
    M().TablaProfList.Abre();
    EscribeProfes(M());
    EXPECT_TRUE(M().TablaProfList.Activa());
    EXPECT_EQ(M().TablaProfList.NumRegistros(), 6);
    EXPECT_FALSE(M().TablaGrupList.Activa());
    EscribeGrupos(M());
    EXPECT_FALSE(M().TablaGrupList.Activa());
    EXPECT_EQ(FilasDelModulo().Prof[4], 5);
    EXPECT_EQ(Escuela().NumProfes, 6);
    EXPECT_EQ(M().TablaProf.NumSecuencia(), 1);
}

// A write stopped at a row (a rule refuses it) reaches its caller with its
// error; the row it was making is not written, half made, after it, and the
// table, its controls and its list twin are back as a finished write leaves
// them, with nothing more said.
TEST_F(Transferencia, UnaEscrituraParadaEnUnaFilaNoLaEscribeYDejaLaTablaComoEstaba)
{
    tvtest::CreaEscuelaPrueba();
    M().TablaProfList.Abre();
    plat::Tabla& t = M().TablaProf;
    const std::string tercero = TXT(Escuela().Profes[2].ABREV);
    int intentos = 0;
    t.AntesDePublicar = [&](plat::Tabla& f) {
        if (f("ABREV").ComoTexto() == tercero) {
            ++intentos;
            throw plat::ErrorTabla("Tabla Prof.dbf: no cabe");
        }
    };
    plat::Contestador caja;
    EXPECT_THROW(EscribeProfes(M()), plat::ErrorTabla);
    t.AntesDePublicar = nullptr;
    EXPECT_EQ(intentos, 1) << "the row is not tried again";
    EXPECT_TRUE(caja.Cajas().empty());
    EXPECT_EQ(t.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_FALSE(t.ControlesDesactivados());
    EXPECT_TRUE(M().TablaProfList.Activa());
    for (t.Primero(); !t.Eof(); t.Siguiente())
        EXPECT_NE(t("ABREV").ComoTexto(), tercero);
}

// ---- the data module's side of the data services ----

TEST_F(ConModulo, AnadeErrorEscribeLaFilaYLasMarcas)
{
    M().VaciaErrores();
    Escuela().HayErrores = 0;
    ErroresEnAsig = 0;
    M().AnadeError("EN ASIGNATURAS", "ASIG", -1, -1);
    EXPECT_EQ(Escuela().HayErrores, 0);
    EXPECT_EQ(ErroresEnAsig, 0);
    M().AnadeError(std::string(120, 'e'), "ASIG", 3, 2);
    EXPECT_EQ(Escuela().HayErrores, 1);
    EXPECT_EQ(ErroresEnAsig, 1);
    M().AnadeError("Profesor", "PROFES", 0, -1);
    plat::Tabla& t = M().TablaErrores;
    EXPECT_EQ(t.NumRegistros(), 3) << "the empty row VaciaErrores left is not kept";
    t.Primero();
    EXPECT_EQ(t("TEXTO").ComoTexto(), "EN ASIGNATURAS");
    EXPECT_EQ(t("LINEA").ComoEntero(), -1);
    t.Siguiente();
    EXPECT_EQ(t("TEXTO").ComoTexto().size(), 100u);
    EXPECT_EQ(t("TABLA").ComoTexto(), "ASIG");
    EXPECT_EQ(t("LINEA").ComoEntero(), 3);
    EXPECT_EQ(t("ITEM").ComoEntero(), 2);
}

TEST_F(ConModulo, RenumeraTablaAsigNumeraEnElOrdenDelIndice)
{
    std::vector<int> ids;
    EXPECT_FALSE(M().RenumeraTablaAsig(ids)) << "table closed";
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeAsig(M());
    IndiceAsig = "PROF";
    plat::Tabla& t = M().TablaAsig;
    t.FijaFiltro(plat::Filtro("GRUP", "1A"));
    t.FijaFiltrada(true);
    ASSERT_TRUE(M().RenumeraTablaAsig(ids));
    // 1A's lines by teacher: ING "*", MAT P1, LEN P2, EF P3.
    EXPECT_EQ(ids, (std::vector<int>{4, 0, 2, 5}));
    EXPECT_EQ(t.Indice(), "N");
    EXPECT_EQ(tvtest::Columna(t, "N"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(tvtest::Columna(t, "N2"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(tvtest::Columna(t, "ID"), (std::vector<std::string>{"4", "0", "2", "5"}));
    EXPECT_FALSE(t.ControlesDesactivados());

    // Ordered by N itself: every row still numbered once.
    t.FijaFiltrada(false);
    IndiceAsig = "N";
    {
        TDataMod::SinEventosAmbito sin(M());
        t.Primero();
        t.Edita();
        t("N").FijaEntero(99);
        t.Publica();
    }
    ASSERT_TRUE(M().RenumeraTablaAsig(ids));
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(tvtest::Columna(t, "N"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(ConModulo, ActivaVistasAsigAnida)
{
    M().ActivaVistasAsig(false);
    EXPECT_TRUE(M().TablaAsig.ControlesDesactivados());
    EXPECT_TRUE(M().TablaAsigEstruct.ControlesDesactivados());
    M().ActivaVistasAsig(false);
    M().ActivaVistasAsig(true);
    EXPECT_TRUE(M().TablaAsig.ControlesDesactivados());
    M().ActivaVistasAsig(true);
    EXPECT_FALSE(M().TablaAsig.ControlesDesactivados());
    M().PonComprobando(1);
    EXPECT_EQ(M().Comprobando, 1);
    M().PonComprobando(0);
}

// A write is silent while it appends (the module's events off, the grids
// held) and is heard once at the end, with the events back on.
TEST_F(Transferencia, UnaEscrituraSeOyeUnaVezAlFinal)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    for (plat::Tabla* t : {&M().TablaProf, &M().TablaAsig}) {
        t->Abre();
        std::vector<int> oido;
        const int s = t->Suscribe([&](plat::Tabla&, plat::Campo*) { oido.push_back(M().SinEventos); });
        if (t == &M().TablaProf)
            EscribeProfes(M());
        else
            EscribeAsig(M());
        t->Desuscribe(s);
        EXPECT_EQ(oido, std::vector<int>{0}) << t->NombreTabla();
        EXPECT_FALSE(t->ControlesDesactivados());
        EXPECT_EQ(t->NumSecuencia(), 1);
    }
}
