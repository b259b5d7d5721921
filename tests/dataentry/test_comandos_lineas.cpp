// The data frame's row commands on the work tables: what reaches the scratch
// table, which slots pasted and recovered rows get, and that the model and
// the tables agree afterwards.
#include "dataentry/ComandosLineas.h"

#include "common/EscuelaSintetica.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Renumera.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Deposito.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

using tvtest::ConModulo;

namespace {

// The scratch table pointer starts out null. Cut, copy and delete-with-undo take it by reference
// and fill it, while paste and recover get the bare pointer and leave its rows in place for
// another use.
class ComandosLineas : public ConModulo
{
  protected:
    std::unique_ptr<plat::Tabla> deposito;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        const int mat = escuela::Asignatura("MAT"), len = escuela::Asignatura("LEN");
        escuela::Asignatura("GUA");
        const int g = escuela::Grupo("1A");
        const int p1 = escuela::Profe("P1"), p2 = escuela::Profe("P2");
        const int a = escuela::Aula("A1");
        // Slots 0 to 5 alternate MAT and LEN. The first three lines belong to P1 and the rest to
        // P2.
        for (int i = 0; i < 6; ++i)
            escuela::Linea(i % 2 ? len : mat, g, i < 3 ? p1 : p2, a, 2);
        // The tables must be filled from the model before they can be numbered. Afterwards N is
        // the slot plus 1, so the tests' N = 4 means slot 3.
        EscribeModelo();
        Renumera(M(), M().TablaAsig, "N");
    }
    void TearDown() override
    {
        // Members live until the fixture object is destroyed, which is after TearDown. The
        // explicit reset releases the scratch table before the base class tears its part down.
        deposito.reset();
        ConModulo::TearDown();
    }

    plat::Tabla& Asig() { return M().TablaAsig; }

    // The rows in N order, as (N, ID).
    std::vector<std::pair<int, int>> Filas(plat::Tabla& t)
    {
        std::vector<std::pair<int, int>> r;
        // The walk moves the table's cursor and leaves it at the end, so a caller that needs a
        // current row has to locate it again afterwards.
        for (t.Primero(); !t.Eof(); t.Siguiente())
            r.emplace_back(t("N").ComoEntero(), t("ID").ComoEntero());
        return r;
    }
    // Returns one bookmark for each requested N, in the order given. Localiza moves the cursor, so
    // the row of the last N stays current.
    std::vector<plat::Marcador> FilasConN(plat::Tabla& t, std::vector<int> ns)
    {
        std::vector<plat::Marcador> r;
        for (int n : ns) {
            EXPECT_TRUE(t.Localiza(plat::Filtro("N", std::to_string(n))));
            r.push_back(t.ObtenMarcador());
        }
        return r;
    }
    // Every row of the subject-line table has its own slot, holding its
    // subject, and every line in use has a row.
    void ModeloIgualATablas()
    {
        plat::Tabla& t = Asig();
        std::map<int, std::string> filas;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const int id = t("ID").ComoEntero();
            // emplace refuses a key that is already there, so a false result means that two rows
            // carry the same ID.
            EXPECT_TRUE(filas.emplace(id, t("ASIG").ComoTexto()).second) << "two rows on slot " << id;
        }
        int enUso = 0;
        for (int i = 0; i < MaxLineasAsig; ++i) {
            if (Escuela().LineasAsig[i].ID == VACIO) continue;
            ++enUso;
            auto it = filas.find(i);
            ASSERT_NE(it, filas.end()) << "line " << i << " without a row";
            EXPECT_EQ(it->second, Escuela().LineasAsig[i].ASIG);
        }
        // The loop proved that a line in use has its row. Equal counts prove the reverse: a row
        // left on a free slot would make the map larger than enUso.
        EXPECT_EQ(enUso, static_cast<int>(filas.size()));
    }
};

TEST_F(ComandosLineas, TresFilasCortadasSePeganJuntoALaFilaActualEnRanurasNuevas)
{
    std::vector<plat::Marcador> sel = FilasConN(Asig(), {1, 2, 3});
    ASSERT_TRUE(CortaFilas(M(), Asig(), sel, deposito));
    EXPECT_TRUE(sel.empty());
    EXPECT_EQ(deposito->NumRegistros(), 3);
    EXPECT_EQ(Asig().NumRegistros(), 3);
    for (int i : {0, 1, 2})
        EXPECT_EQ(Escuela().LineasAsig[i].ID, VACIO) << "the cut lines' slots are freed";

    // Paste works at the cursor, so the row with N = 5 is made current first. With the three
    // pasted rows sharing its N, four rows carry 5.
    ASSERT_TRUE(Asig().Localiza(plat::Filtro("N", "5")));
    EXPECT_EQ(PegaFilas(M(), Asig(), deposito.get()), 3);
    EXPECT_EQ(Asig().NumRegistros(), 6);
    int conN5 = 0;
    for (auto [n, id] : Filas(Asig()))
        conN5 += n == 5;
    EXPECT_EQ(conN5, 4) << "the pasted rows share the current row's N";
    // The freed slots are the first free ones again.
    for (int i : {0, 1, 2})
        EXPECT_EQ(Escuela().LineasAsig[i].ID, i);
    ModeloIgualATablas();
    // After the page check's reading nothing changes: no phantom line.
    Renumera(M(), Asig(), "N");
    // LeeAsig reads the lines back from the table. Three remaining plus three pasted rows must
    // give 6, with the same slots as before.
    LeeAsig(M());
    EXPECT_EQ(Escuela().NumLineasAsig, 6);
    ModeloIgualATablas();
}

TEST_F(ComandosLineas, UnaCopiaSePegaDosVecesYLaSeleccionQueda)
{
    std::vector<plat::Marcador> sel = FilasConN(Asig(), {2});
    ASSERT_TRUE(CopiaFilas(M(), Asig(), sel, deposito));
    EXPECT_EQ(sel.size(), 1u);
    EXPECT_EQ(PegaFilas(M(), Asig(), deposito.get()), 1);
    // The second paste uses the same scratch table, so pasting does not consume it: 6 rows plus 2
    // make 8.
    EXPECT_EQ(PegaFilas(M(), Asig(), deposito.get()), 1);
    EXPECT_EQ(Asig().NumRegistros(), 8);
    EXPECT_EQ(Escuela().NumLineasAsig, 8);
    ModeloIgualATablas();
}

TEST_F(ComandosLineas, NoSePegaEnOtraTablaNiSinRanuraLibre)
{
    std::vector<plat::Marcador> sel = FilasConN(Asig(), {1});
    ASSERT_TRUE(CopiaFilas(M(), Asig(), sel, deposito));
    // Subject lines are no teacher-subject rows.
    EXPECT_EQ(PegaFilas(M(), M().TablaAsigProf, deposito.get()), 0);
    EXPECT_EQ(M().TablaAsigProf.NumRegistros(), 0);
    // Every slot in use: the row is refused, no two rows share an ID.
    for (int i = 0; i < MaxLineasAsig; ++i)
        if (Escuela().LineasAsig[i].ID == VACIO) Escuela().LineasAsig[i].ID = i;
    EXPECT_EQ(PegaFilas(M(), Asig(), deposito.get()), 0);
    EXPECT_FALSE(RecuperaFila(M(), Asig(), deposito.get()));
    EXPECT_EQ(Asig().NumRegistros(), 6);
}

TEST_F(ComandosLineas, BorrarSinSeleccionNoHaceNadaYConSeleccionLibraLasRanuras)
{
    std::vector<plat::Marcador> sel;
    EXPECT_FALSE(BorraFilas(M(), Asig(), sel));
    EXPECT_EQ(Asig().NumRegistros(), 6);
    // N = 4 and N = 6 are slots 3 and 5, so the freed slots are not adjacent.
    sel = FilasConN(Asig(), {4, 6});
    ASSERT_TRUE(BorraFilas(M(), Asig(), sel));
    EXPECT_EQ(Asig().NumRegistros(), 4);
    EXPECT_EQ(Escuela().LineasAsig[3].ID, VACIO);
    EXPECT_FALSE(deposito) << "delete keeps nothing";
    ModeloIgualATablas();
}

TEST_F(ComandosLineas, SuprimirUnNombreUsadoPreguntaYRecuperarLoDevuelveDosVeces)
{
    plat::Tabla& n = M().TablaNomAsg;
    ASSERT_TRUE(n.Localiza(plat::Filtro("ABREV", "MAT")));
    {
        // The Contestador answers the message boxes shown while it is in scope and records them.
        // The inner block ends its life before the one that answers Si is created.
        plat::Contestador no(plat::Respuesta::No);
        EXPECT_FALSE(SuprimeFila(M(), n, deposito));
        ASSERT_EQ(no.Cajas().size(), 1u);
        EXPECT_EQ(no.Cajas()[0].titulo, "Atenci\xF3n");
    }
    EXPECT_EQ(n.NumRegistros(), 3);
    EXPECT_EQ(Escuela().NomAsig[0].Id, 0);
    {
        plat::Contestador si(plat::Respuesta::Si);
        // The row is located again so that the second attempt does not depend on where the refused
        // one left the cursor.
        ASSERT_TRUE(n.Localiza(plat::Filtro("ABREV", "MAT")));
        ASSERT_TRUE(SuprimeFila(M(), n, deposito));
        EXPECT_EQ(si.Cajas().size(), 1u) << "asked once, not again by the delete rule";
    }
    EXPECT_EQ(n.NumRegistros(), 2);
    EXPECT_EQ(Escuela().NomAsig[0].Id, VACIO);
    EXPECT_EQ(deposito->NumRegistros(), 1);
    // Recovered before the current row, with its N, in a new slot each time.
    ASSERT_TRUE(n.Localiza(plat::Filtro("ABREV", "GUA")));
    const int nGua = n("N").ComoEntero();
    // MAT, LEN and GUA held slots 0, 1 and 2. The first recovery takes the freed slot 0. The
    // second finds 0 to 2 in use and gets slot 3.
    ASSERT_TRUE(RecuperaFila(M(), n, deposito.get()));
    EXPECT_EQ(n("ABREV").ComoTexto(), "MAT");
    EXPECT_EQ(n("N").ComoEntero(), nGua);
    EXPECT_EQ(n("ID").ComoEntero(), 0);
    ASSERT_TRUE(RecuperaFila(M(), n, deposito.get()));
    EXPECT_EQ(n("ID").ComoEntero(), 3);
    EXPECT_EQ(Escuela().NomAsig[3].Id, 3);
    EXPECT_STREQ(Escuela().NomAsig[3].ABREV, "MAT");
    EXPECT_EQ(n.NumRegistros(), 4);
}

TEST_F(ComandosLineas, ElDepositoSeRehaceParaOtraTabla)
{
    std::vector<plat::Marcador> sel = FilasConN(Asig(), {1});
    ASSERT_TRUE(CopiaFilas(M(), Asig(), sel, deposito));
    const int camposLineas = deposito->NumCampos();
    plat::Tabla& n = M().TablaNomAsg;
    n.Primero();
    std::vector<plat::Marcador> selNombre{n.ObtenMarcador()};
    // Copying from a table with other fields replaces the scratch table's structure, where rows of
    // the same table would have reused it. The differing field counts show the rebuild.
    ASSERT_TRUE(CopiaFilas(M(), n, selNombre, deposito));
    EXPECT_EQ(deposito->NumCampos(), n.NumCampos());
    EXPECT_NE(deposito->NumCampos(), camposLineas);
    EXPECT_FALSE(plat::DepositoDiferente(n, {}, *deposito));
    EXPECT_EQ(PegaFilas(M(), Asig(), deposito.get()), 0) << "names are no lines";
}

} // namespace
