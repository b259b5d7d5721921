// The preferences panel without its window: grid positions, the typed marks,
// macro cells, a subject line's computed grid, the stored fields, the panel's
// clipboard, the hours it counts and the record a subject-line column shows.
#include "common/EscuelaPrueba.h"
#include "common/Restaura.h"
#include "dataentry/PanelPref.h"
#include "model/Escuela.h"
#include "model/Preferencias.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tvtest;
using namespace entrada;
using namespace modelo;

namespace {

// Exercises the preferences panel's logic on a small test school, with an EstadoPref in the place
// of the window. MuestraPreferencias fills that state from Tipo, Abrev and the text, and has to
// run before EditaCelda, CortaPref, PegaPref or CalculaRecuento is tried on it. CuadroGuardado
// holds the marks to be stored, CuadroMacros those that come from the text, and CuadroMostrado
// what is seen; several tests check that a change reaches the right one.
class PanelPrefPrueba : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CreaEscuelaPrueba();
        // Lines name their subject by abbreviation; this resolves it to an index in NomAsig, or
        // VACIO when no subject matches. It can only run once the school exists.
        for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
            Escuela().LineasAsig[i].IdNomAsig = BuscaNomAsigPrueba(Escuela().LineasAsig[i].ASIG);
        }
    }
    void TearDown() override { LiberaModelo(); }
    static int BuscaNomAsigPrueba(const char* a)
    {
        for (int i = 0; i < Escuela().NumNomAsig; ++i)
            if (std::strcmp(Escuela().NomAsig[i].ABREV, a) == 0) return i;
        return VACIO;
    }
    // The text goes in before MuestraPreferencias, which works out the macro cells from it.
    EstadoPref Profesor(const char* abrev, const std::string& texto = "")
    {
        EstadoPref e;
        e.Tipo = 'p';
        e.Abrev = abrev;
        e.TextoPref = texto;
        MuestraPreferencias(e);
        return e;
    }
};

TEST_F(PanelPrefPrueba, LasPosicionesDeCeldaSiguenElOrdenDeLaSemana)
{
    // Six hours a day: day d, hour h, half m at d*12 + h*2 + m.
    ASSERT_EQ(Escuela().NumHoras, 6);
    EXPECT_EQ(PosicionCelda(0, 0), 0);
    EXPECT_EQ(PosicionCelda(0, 1), 1);
    EXPECT_EQ(PosicionCelda(2, 0), 4);
    EXPECT_EQ(PosicionCelda(0, 2), 12);
    // Columns go two to a day, so column 9 is the second half of day 4: 48 + 10 + 1 = 59, the last
    // cell of the week.
    EXPECT_EQ(PosicionCelda(5, 9), 4 * 12 + 5 * 2 + 1);
}

TEST_F(PanelPrefPrueba, TeclasMarcasYAvance)
{
    EXPECT_EQ(MarcaDeTecla('X'), 'x');
    EXPECT_EQ(MarcaDeTecla('o'), 'o');
    // A letter that is no mark gives the free mark '.', while Enter gives 0, no mark at all.
    EXPECT_EQ(MarcaDeTecla('q'), '.');
    EXPECT_EQ(MarcaDeTecla('\r'), 0);
    // There are seven marks, so seven steps from '.' must come back to '.'.
    std::string ciclo = ".";
    for (int i = 0; i < 7; ++i)
        ciclo += SiguienteMarca(ciclo.back());
    EXPECT_EQ(ciclo, ".pxzado.");
    // Whole hours: one visible column per day, then the next row.
    int f = 1, c = 1;
    // Rows and columns start at 1 here, not at 0 as in PosicionCelda: columns 1 and 2 are Monday's
    // halves, so a whole-hour step goes from 1 to 3.
    ASSERT_TRUE(SiguienteCelda(f, c));
    EXPECT_EQ(c, 3);
    f = 1;
    c = 9; // Friday, the last used column
    ASSERT_TRUE(SiguienteCelda(f, c));
    EXPECT_EQ(f, 2);
    EXPECT_EQ(c, 1);
    // The last hour of the last day: there is no cell to go on to.
    f = 6;
    c = 9;
    EXPECT_FALSE(SiguienteCelda(f, c));
    Restaura medias(Escuela().MediasHoras, 1);
    f = 1;
    c = 1;
    ASSERT_TRUE(SiguienteCelda(f, c));
    EXPECT_EQ(c, 2);
    EXPECT_TRUE(ColumnaVisible(2));
    Escuela().MediasHoras = 0;
    EXPECT_FALSE(ColumnaVisible(2));
    EXPECT_FALSE(ColumnaVisible(11));
}

TEST_F(PanelPrefPrueba, UnaHoraEnteraFijaAmbasMitadesYLasCeldasMacroSeQuedan)
{
    EstadoPref e = Profesor("P1", "Lx(0,2)");
    ASSERT_EQ(e.Editable, 1);
    ASSERT_EQ(e.CuadroMacros[0], 'x') << "the macro covers Monday's first cell";
    // Typing on a macro cell leaves the stored grid alone.
    EXPECT_FALSE(EditaCelda(e, 0, 'p'));
    EXPECT_EQ(e.CuadroGuardado[0], '.');
    EXPECT_EQ(e.CuadroMostrado[0], 'x');
    // Tuesday's first hour: both halves stored.
    const int pos = PosicionCelda(0, 2);
    EXPECT_TRUE(EditaCelda(e, pos, 'z'));
    EXPECT_EQ(e.CuadroGuardado[pos], 'z');
    EXPECT_EQ(e.CuadroGuardado[pos + 1], 'z');
    EXPECT_FALSE(EditaCelda(e, pos, 'z')) << "nothing changed the second time";
    // In half-hour mode only that half.
    Restaura medias(Escuela().MediasHoras, 1);
    // pos + 2 is Tuesday's second hour, cell 14; its other half, cell 15, must stay free.
    EXPECT_TRUE(EditaCelda(e, pos + 2, 'p'));
    EXPECT_EQ(e.CuadroGuardado[pos + 3], '.');
}

TEST_F(PanelPrefPrueba, LosCamposGuardadosSePartenPasadasDoscientasCeldas)
{
    // 6 days of 17 hours make 6 * 17 * 2 = 204 cells, four more than the first field takes. Cell
    // 203 is then the last character of the second field.
    Restaura dias(Escuela().NumDias, 6), horas(Escuela().NumHoras, 17);
    char cuadro[MaxCeldasSemana];
    std::memset(cuadro, '.', sizeof cuadro);
    cuadro[0] = 'x';
    cuadro[203] = 'z';
    std::string c1, c2;
    CamposDeCuadro(cuadro, c1, c2);
    EXPECT_EQ(c1.size(), 200u);
    EXPECT_EQ(c2, "...z");
    char vuelta[MaxCeldasSemana];
    CuadroDeCampos(c1, c2, vuelta);
    // Only the 204 cells of the week are compared, not the rest of the array.
    EXPECT_EQ(std::memcmp(vuelta, cuadro, 204), 0);
    Escuela().NumDias = 5;
    Escuela().NumHoras = 6;
    // Now 5 * 6 * 2 = 60 cells fit in the first field. c2 still holds "...z" from the call before,
    // so it has to be emptied and not just left alone.
    CamposDeCuadro(cuadro, c1, c2);
    EXPECT_EQ(c1.size(), 60u);
    EXPECT_TRUE(c2.empty());
}

TEST_F(PanelPrefPrueba, LaRejillaDeLineasSeCalculaYEsDeSoloLectura)
{
    // P1 may not teach on Monday's first cells: line 0 (MAT 1A P1) shows it.
    Escuela().NumEntidadesBusqueda = &Escuela().NumProfes;
    // The line's grid takes its teacher's marks through IdProf, so PROF is resolved to an index
    // first. A line whose abbreviation matches no teacher keeps VACIO.
    for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
        Escuela().LineasAsig[i].IdProf = VACIO;
        for (int p = 0; p < Escuela().NumProfes; ++p)
            if (std::strcmp(Escuela().Profes[p].ABREV, Escuela().LineasAsig[i].PROF) == 0)
                Escuela().LineasAsig[i].IdProf = p;
    }
    std::memset(Escuela().Profes[0].Cuadro, '.', MaxCeldasSemana);
    // Both halves of the hour are marked, which is why two cells are missing from disp below.
    Escuela().Profes[0].Cuadro[0] = Escuela().Profes[0].Cuadro[1] = 'x';
    EstadoPref e;
    e.Tipo = 's';
    // Points into the model itself, so the state must not be used after the model is freed.
    e.Linea = &Escuela().LineasAsig[0];
    e.Abrev = "MAT";
    MuestraPreferencias(e);
    EXPECT_EQ(e.Editable, 0);
    EXPECT_EQ(e.CuadroMostrado[0], 'x');
    EXPECT_FALSE(EditaCelda(e, 2, 'z'));
    EXPECT_EQ(e.CuadroMostrado[2], '.');
    const RecuentoPref r = CalculaRecuento(e);
    EXPECT_EQ(r.tot, 8);
    EXPECT_EQ(r.real, 8);
    EXPECT_EQ(r.disp, CeldasSemana(Escuela()) - 2) << "the line's own codes count once";
    EXPECT_EQ(r.nombre, "MAT >> MAT");
    // Its text is stored as its codes give it back.
    EXPECT_EQ(NormalizaTextoPref("lx(0,2)"), NormalizaTextoPref("Lx(0,2)"));
    EXPECT_FALSE(NormalizaTextoPref("Lx(0,2)").empty());
}

TEST_F(PanelPrefPrueba, ElPortapapelesLlevaRejillaYTextoAOtroProfesor)
{
    EstadoPref e = Profesor("P1", "Lx(0,2)");
    // Tuesday's second hour, away from the macro on Monday, so the cut has both a typed mark and a
    // text to take.
    EditaCelda(e, PosicionCelda(1, 2), 'p');
    CortaPref(e);
    EXPECT_EQ(e.TextoPref, "");
    EXPECT_EQ(e.CuadroGuardado[PosicionCelda(1, 2)], '.');
    EXPECT_EQ(e.CuadroMostrado[0], '.');
    // Another teacher fed into the same panel state.
    e.Tipo = 'p';
    e.Abrev = "P2";
    // P1's marks and text are wiped by hand, so what shows after PegaPref can only have come from
    // the clipboard.
    std::memset(e.CuadroGuardado, '.', MaxCeldasSemana);
    e.TextoPref.clear();
    MuestraPreferencias(e);
    PegaPref(e);
    EXPECT_EQ(e.TextoPref, "Lx(0,2)");
    EXPECT_EQ(e.CuadroGuardado[PosicionCelda(1, 2)], 'p');
    EXPECT_EQ(e.CuadroMostrado[0], 'x');
    // Without anything cut or copied, paste does nothing.
    EstadoPref vacio = Profesor("P3");
    // This separate state receives nothing, although e cut and pasted just before.
    PegaPref(vacio);
    EXPECT_EQ(vacio.TextoPref, "");
}

TEST_F(PanelPrefPrueba, CuentasDeUnProfesorYDeUnoDesconocido)
{
    EstadoPref e = Profesor("P1");
    RecuentoPref r = CalculaRecuento(e);
    // Hours are counted in half-hour cells: 4 + 4 + 3 hours give 22.
    EXPECT_EQ(r.tot, 2 * (4 + 4 + 3));
    EXPECT_EQ(r.nombre.rfind("P1 >> ", 0), 0u);
    // Only the abbreviation changes and MuestraPreferencias is not called again: the count looks
    // the teacher up by itself, and an unknown one gives zeros and no name.
    e.Abrev = "NADIE";
    r = CalculaRecuento(e);
    EXPECT_EQ(r.real, 0);
    EXPECT_EQ(r.disp, 0);
    EXPECT_TRUE(r.nombre.empty());
}

TEST_F(PanelPrefPrueba, LasColumnasDeLineaEligenElRegistroMostrado)
{
    struct Caso
    {
        int columna;
        const char *grup, *prof, *aula;
        char fuente;
    };
    // Columns 3, 4 and 5 choose the group, teacher or classroom. The line's own record, 's', is
    // the fallback when that field is empty, when it holds an asterisk as in "*" or "A*", and for
    // columns 2 and 6.
    const Caso casos[] = {
        {3, "1A", "P1", "A1", 'g'}, {3, "", "P1", "A1", 's'},   {4, "1A", "P1", "A1", 'p'},
        {4, "1A", "*", "A1", 's'},  {4, "1A", "", "A1", 's'},   {5, "1A", "P1", "A1", 'a'},
        {5, "1A", "P1", "A*", 's'}, {2, "1A", "P1", "A1", 's'}, {6, "1A", "P1", "A1", 's'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        EXPECT_EQ(FuentePrefLinea(c.columna, c.grup, c.prof, c.aula), c.fuente);
    }
}

} // namespace
