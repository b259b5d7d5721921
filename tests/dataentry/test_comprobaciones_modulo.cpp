// The data checks run with the data module's tables: rows reported under
// their position in the table's present order, the module's checking mark,
// and nothing while the program's events are off.
#include "dataentry/ComprobacionesModulo.h"

#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Comprobaciones.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/FilasError.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Pruebas.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

using tvtest::AnadeEntidad;
using tvtest::AnadeLinea;
using tvtest::AnadeNomAsig;

// One reported row with the four values a check passes to AnadeError. The defaulted equality lets
// the feasibility test compare two whole lists at once.
struct FilaTabla
{
    std::string texto, tabla;
    int linea, item;
    bool operator==(const FilaTabla&) const = default;
};

// Lets a failed list comparison print its rows as readable text.
std::ostream& operator<<(std::ostream& o, const FilaTabla& f)
{
    return o << "{\"" << f.texto << "\", " << f.tabla << ", " << f.linea << ", " << f.item << "}";
}

// The program's data services as far as data entry goes (the main window's
// forward to the same places): the error table, the checking mark, the
// subject grids and the renumbering on DataMod, the checks of data entry.
// Without DataMod, what a run without windows has. Records every row too.
class ServiciosModulo : public ServiciosDatos
{
  public:
    // Installs itself for its own lifetime and keeps the service it displaced, so the destructor
    // can put that one back. Instances must therefore end in the reverse order of their creation.
    ServiciosModulo() { anterior_ = InstalaServiciosDatos(this); }
    ~ServiciosModulo() override { InstalaServiciosDatos(anterior_); }
    // A copy's destructor would reinstall the old service while this object is still meant to be
    // in place.
    ServiciosModulo(const ServiciosModulo&) = delete;
    ServiciosModulo& operator=(const ServiciosModulo&) = delete;

    void AnadeError(const std::string& t, const std::string& tabla, int linea, int item) override
    {
        // Recorded before forwarding, so a run without DataMod still leaves its rows to inspect.
        filas.push_back({t, tabla, linea, item});
        if (DataMod) DataMod->AnadeError(t, tabla, linea, item);
    }
    void VaciarErrores() override
    {
        filas.clear();
        if (DataMod) DataMod->VaciaErrores();
    }
    void PonComprobando(int v) override
    {
        if (DataMod) DataMod->PonComprobando(v);
    }
    void ActivaVistasAsig(bool a) override
    {
        if (DataMod) DataMod->ActivaVistasAsig(a);
    }
    bool RenumeraTablaAsig(std::vector<int>& ids) override
    {
        // Without DataMod it answers false and leaves ids untouched.
        return DataMod && DataMod->RenumeraTablaAsig(ids);
    }
    // The leading :: picks the free function; without it the method would call itself without end.
    void CompletaAsigProf() override { ::CompletaAsigProf(); }
    void CompruebaNomAsig() override { CompruebaNomAsigDatos(DataMod); }
    void CompruebaAsig() override { CompruebaAsigDatos(DataMod); }
    void CompruebaAsigProf() override { CompruebaAsigProfDatos(DataMod); }
    int CompruebaEntidades(const std::string& tipo, int r) override
    {
        // DataMod is read at each call and may be null; the check then works from the model alone.
        return CompruebaEntidadesDatos(DataMod, tipo, r);
    }

    // Rows in the order they were reported since the last VaciarErrores. They go away with the
    // object, so a test must copy them to keep them longer.
    std::vector<FilaTabla> filas;

  private:
    ServiciosDatos* anterior_ = nullptr;
};

class ComprobacionesModulo : public tvtest::ConModulo
{
  protected:
    // Borrowed from the base fixture's modulo, which owns it; valid from SetUp until the base
    // TearDown.
    TDataMod* m = nullptr;

    void SetUp() override
    {
        // A fatal failure in the base set-up has to stop here too, because m is dereferenced by
        // the tests.
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        m = modulo.get();
        CierraIdioma();
        ASSERT_EQ(CreaAuxAsig(Escuela()), 1);
        // The checks report nothing while this is 0, so each test starts with it on.
        Escuela().EventosActivos = 1;
        // The row numbers of an earlier test's tables.
        for (int32_t* f : {FilasDelModulo().Prof, FilasDelModulo().Grupo, FilasDelModulo().Aula})
            std::fill(f, f + MaxProfes, 0);
        std::fill(std::begin(FilasDelModulo().NomAsig), std::end(FilasDelModulo().NomAsig), 0);
        std::fill(std::begin(FilasDelModulo().AsigProf), std::end(FilasDelModulo().AsigProf), 0);
    }
    void TearDown() override
    {
        Escuela().EventosActivos = 0;
        ConModulo::TearDown();
    }

    // Rows (N, ID) of an open table ordered by N, written as the program
    // writes its tables (no new-record rule).
    void Filas(plat::Tabla& t, std::initializer_list<std::pair<int, int>> filas)
    {
        // The guard lasts to the end of the function, so it covers the opening and each posted
        // row.
        TDataMod::SinEventosAmbito sin(*m);
        t.Abre();
        // Ordering by N makes a row's position depend on its number and not on when it was added:
        // N 30, 10, 20 for slots 0, 1, 2 gives the order 1, 2, 0.
        t.FijaIndice("N");
        for (auto [n, id] : filas) {
            t.Anade();
            t("N").FijaEntero(n);
            t("ID").FijaEntero(id);
            t.Publica();
        }
    }
};

TEST_F(ComprobacionesModulo, LosHallazgosLlevanLaFilaDelOrdenDeLaTabla)
{
    tvtest::DatosFalsos d;
    for (const char* p : {"P1", "", "P3"})
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p);
    // A uniform week grid for the three teachers leaves the blank abbreviation as the finding
    // under test.
    for (TEntidad* e = Escuela().Profes; e < Escuela().Profes + 3; ++e)
        std::memset(e->Cuadro, '.', MaxCeldasSemana);
    // Slot 1 is the first row of the table.
    Filas(m->TablaProf, {{30, 0}, {10, 1}, {20, 2}});
    // Leaves the cursor on N 30, slot 0, which is neither the first row nor the faulty one, so the
    // return to it can be seen below.
    m->TablaProf.Ultimo();
    EXPECT_EQ(CompruebaEntidadesDatos(m, "Prof", -1), 1);
    // A heading row comes first and the finding second.
    ASSERT_EQ(d.filas.size(), 2u);
    EXPECT_EQ(d.filas[1].texto, "N\xBA 1 sin abreviatura");
    EXPECT_EQ(d.filas[1].linea, 0);
    // FilasDelModulo is indexed by slot and holds rows counted from 1. Slot 0 has N 30 and so row
    // 3; slot 2 has N 20 and so row 2.
    EXPECT_EQ(FilasDelModulo().Prof[0], 3);
    EXPECT_EQ(FilasDelModulo().Prof[2], 2);
    EXPECT_EQ(m->TablaProf("ID").ComoEntero(), 0) << "back on the row it was on";
    EXPECT_EQ(m->Comprobando, 0);
}

TEST_F(ComprobacionesModulo, UnaTablaAbiertaYVaciaNoTieneNadaQueComprobar)
{
    tvtest::DatosFalsos d;
    AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, "");
    // Open but without rows: the table outranks the model, so the nameless classroom added above
    // goes unreported.
    m->TablaAula.Abre();
    EXPECT_EQ(CompruebaEntidadesDatos(m, "Aula", -1), 0);
    EXPECT_TRUE(d.filas.empty());
    m->TablaAula.Cierra();
    // Without the table the model decides.
    EXPECT_EQ(CompruebaEntidadesDatos(m, "Aula", -1), 1);
    EXPECT_EQ(CompruebaEntidadesDatos(nullptr, "Aula", -1), 1);
}

TEST_F(ComprobacionesModulo, LasLineasSeNumeranEnElOrdenDeSuTabla)
{
    tvtest::DatosFalsos d;
    AnadeNomAsig("MAT");
    AnadeLinea("XX", "", "", "", "3", "21");
    AnadeLinea("MAT", "", "", "", "3", "21");
    AnadeLinea("YY", "", "", "", "3", "21");
    // Slots 0, 1, 2 (XX, MAT, YY) get rows 3, 2, 1, the reverse of their order in memory.
    Filas(m->TablaAsig, {{1, 2}, {2, 1}, {3, 0}});
    // An edit in progress is posted first.
    m->TablaAsig.Primero();
    m->TablaAsig.Edita();
    // The first row belongs to slot 2, which already has YY, so posting this edit does not change
    // what the check should find.
    m->TablaAsig("ASIG").FijaTexto("YY");
    CompruebaAsigDatos(m);
    EXPECT_EQ(m->TablaAsig.Estado(), plat::EstadoTabla::Navegando);
    EXPECT_EQ(Escuela().AuxAsig[0].N, 3);
    EXPECT_EQ(Escuela().AuxAsig[2].N, 1);
    ASSERT_EQ(d.filas.size(), 3u);
    EXPECT_EQ(d.filas[1].texto, "Asignatura desconocida en l\xEDnea n\xBA 3");
    EXPECT_EQ(d.filas[1].linea, 2);
    EXPECT_EQ(d.filas[2].linea, 0);
    // Two lines have an unknown subject and the value is still 1, so it is a mark and not a count.
    EXPECT_EQ(ErroresEnAsig, 1);
    EXPECT_EQ(m->Comprobando, 0);
}

TEST_F(ComprobacionesModulo, NadaCorreConLosEventosApagados)
{
    ServiciosModulo s;
    AnadeNomAsig("");
    AnadeEntidad(Escuela().Grupos, Escuela().NumGrupos, "");
    // Goes through ServDatos so that the installed service, and not the free functions directly,
    // is what gets tested. Just the entity check returns a result.
    const auto todas = [] {
        ServDatos().CompruebaNomAsig();
        ServDatos().CompruebaAsig();
        ServDatos().CompruebaAsigProf();
        return ServDatos().CompruebaEntidades("Grup", -1);
    };
    Escuela().EventosActivos = 0;
    EXPECT_EQ(todas(), 0);
    EXPECT_TRUE(s.filas.empty());
    Escuela().EventosActivos = 1;
    EXPECT_EQ(todas(), 1);
    EXPECT_EQ(s.filas.size(), 9u);
    // The same nine rows reached both the record and the module's error table.
    EXPECT_EQ(m->TablaErrores.NumRegistros(), 9);
}

// ---- the feasibility checks with and without the tables ----

// The fixture school with findings in every check.
void EscuelaConFallos()
{
    // Builds the school afresh, so a second call gives the same starting point whatever the first
    // run did to the model.
    tvtest::CreaEscuelaPrueba();
    Escuela().NomAsig[1].POND = 0;
    tvtest::Pon(Escuela().LineasAsig[2].PROF, "P9");
    Escuela().LineasAsig[3].TIPO = 'X';
    tvtest::Pon(Escuela().LineasAsig[9].SESI, "2");
    Escuela().AsigProf[0].NGR[0] = 3;
    Escuela().Profes[2].Cuadro[0] = 'q';
    tvtest::Pon(Escuela().Aulas[1].ABREV, "A1");
    for (int g = 0; g < Escuela().NumGrupos; ++g)
        Escuela().Grupos[g].GRUPO()[0] = 'A';
    // Has to follow the loop, which would otherwise fill this group in again; it stays the one
    // group with an empty text.
    Escuela().Grupos[1].GRUPO()[0] = '\0';
    Escuela().EventosActivos = 1;
}

TEST_F(ComprobacionesModulo, LasComprobacionesDeViabilidadDanLasMismasFilasConYSinTablas)
{
    plat::Contestador preguntas(plat::Respuesta::No);
    // Without the data module.
    EscuelaConFallos();
    ASSERT_EQ(CreaAuxAsig(Escuela()), 1);
    std::vector<FilaTabla> sinTablas;
    {
        // With the global null, the services record rows but touch no table. It must be restored
        // before the tables are written below.
        TDataMod* modulo = std::exchange(DataMod, nullptr);
        ServiciosModulo s;
        EXPECT_EQ(Pruebas(Escuela()), 0);
        // Copied while s is alive, since its rows end with the block.
        sinTablas = s.filas;
        DataMod = modulo;
    }
    // With the tables written from the same school, lines listed by number.
    EscuelaConFallos();
    ASSERT_EQ(CreaAuxAsig(Escuela()), 1);
    EscribeNomAsig(*m);
    EscribeProfes(*m);
    EscribeGrupos(*m);
    EscribeAulas(*m);
    EscribeAsig(*m);
    EscribeAsigProf(*m);
    // Puts the lines in number order, so that table positions agree with the slot order used by
    // the run without tables.
    IndiceAsig = "N";
    {
        ServiciosModulo s;
        EXPECT_EQ(Pruebas(Escuela()), 0);
    }
    std::vector<FilaTabla> filas;
    plat::Tabla& t = m->TablaErrores;
    // Reads the rows back from the error table instead of from s.filas, so what the table stored
    // is compared too. Rows with an empty TEXTO are skipped.
    for (t.Primero(); !t.Eof(); t.Siguiente())
        if (!t("TEXTO").ComoTexto().empty())
            filas.push_back({t("TEXTO").ComoTexto(), t("TABLA").ComoTexto(), t("LINEA").ComoEntero(),
                             t("ITEM").ComoEntero()});

    // The TEXTO field keeps no trailing blank (the entity headers end in one).
    for (FilaTabla& f : sinTablas)
        while (!f.texto.empty() && f.texto.back() == ' ')
            f.texto.pop_back();
    EXPECT_EQ(filas, sinTablas);
    // Every check found its fault.
    for (const char* tabla : {"NOMASG", "ASIG", "ASIGPROF", "GRUPOS", "PROFES", "AULAS"}) {
        SCOPED_TRACE(tabla);
        EXPECT_TRUE(std::any_of(sinTablas.begin(), sinTablas.end(),
                                [&](const FilaTabla& f) { return f.tabla == tabla && f.linea >= 0; }));
    }
}

// ---- deleting from the grids ----

TEST_F(ComprobacionesModulo, BorrarUnAulaUsadaPreguntaDentroDelBorradoYReescribeLasLineas)
{
    tvtest::CreaEscuelaPrueba();
    // The lines must hold resolved references before the delete, as it is by IdAula that the loss
    // of the classroom is checked below.
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeAulas(*m);
    EscribeAsig(*m);
    plat::Tabla& aulas = m->TablaAula;
    ASSERT_TRUE(aulas.Activa());
    // BuscaClave searches the current index, so N must be set first; N 3 is slot 2, one less than
    // the number.
    aulas.FijaIndice("N");
    ASSERT_TRUE(aulas.BuscaClave({3})); // A3: lines 6, 7 and 9
    {
        plat::Contestador preguntas(plat::Respuesta::No);
        // SinAborto gives false when the delete is aborted, which is how the answer No shows. Row,
        // slot and pending changes must then be as before.
        EXPECT_FALSE(plat::SinAborto([&] { aulas.Borra(); }));
        EXPECT_EQ(preguntas.Cajas().size(), 1u);
    }
    EXPECT_EQ(aulas.NumRegistros(), 4);
    EXPECT_EQ(Escuela().Aulas[2].Id, 2);
    EXPECT_EQ(CambiosPendientes, 0);
    {
        plat::Contestador preguntas(plat::Respuesta::Si);
        EXPECT_TRUE(plat::SinAborto([&] { aulas.Borra(); }));
        EXPECT_EQ(preguntas.Cajas().size(), 1u);
    }
    EXPECT_EQ(aulas.NumRegistros(), 3);
    // After Yes the slot is freed by emptying its Id, and the lines that used the classroom lose
    // their reference.
    EXPECT_EQ(Escuela().Aulas[2].Id, VACIO);
    EXPECT_EQ(Escuela().LineasAsig[6].IdAula, VACIO);
    EXPECT_EQ(CambiosPendientes, 1);
    EXPECT_EQ(TablasModificadas, 1);
    // asig.dbf was written again from memory.
    plat::Tabla& asig = m->TablaAsig;
    int sinAula = 0;
    for (asig.Primero(); !asig.Eof(); asig.Siguiente())
        if (asig("AULA").ComoTexto().empty()) ++sinAula;
    // The three lines that had A3: 6, 7 and 9.
    EXPECT_EQ(sinAula, 3);
}

TEST_F(ComprobacionesModulo, BorrarUnNombreDeAsignaturaReescribeLineasYAsignaturasDeProfesor)
{
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(AsignaClaves(Escuela()), 1);
    EscribeNomAsig(*m);
    EscribeAsig(*m);
    EscribeAsigProf(*m);
    plat::Tabla& t = m->TablaNomAsg;
    t.FijaIndice("N");
    ASSERT_TRUE(t.BuscaClave({3})); // ING
    // Stays in place to the end of the test, so the last delete cannot be put down to a No.
    plat::Contestador preguntas(plat::Respuesta::Si);
    EXPECT_TRUE(plat::SinAborto([&] { t.Borra(); }));
    EXPECT_EQ(preguntas.Cajas().size(), 1u);
    EXPECT_EQ(Escuela().NomAsig[2].Id, VACIO);
    ASSERT_TRUE(m->TablaAsigProf.Activa());
    m->TablaAsigProf.Primero();
    // A deleted subject leaves "-" in the rows that named it, where a deleted classroom leaves an
    // empty text.
    EXPECT_EQ(m->TablaAsigProf("ASIG").ComoTexto(), "-");
    int guiones = 0;
    for (m->TablaAsig.Primero(); !m->TablaAsig.Eof(); m->TablaAsig.Siguiente())
        if (m->TablaAsig("ASIG").ComoTexto() == "-") ++guiones;
    EXPECT_EQ(guiones, 1);

    // Protected names stay, also in the table.
    Escuela().ImpedirCambiarNombres = 1;
    t.Primero();
    // The delete aborts although questions are answered Yes, so the five names left after ING went
    // are all still there.
    EXPECT_FALSE(plat::SinAborto([&] { t.Borra(); }));
    EXPECT_EQ(t.NumRegistros(), 5);
}

} // namespace
