// What leaving each page of the data frame runs.
#include "dataentry/PasosPagina.h"

#include "dataentry/EstadoMarco.h"

#include <gtest/gtest.h>

#include <string>

using namespace entrada;

namespace {

using T = TablaPaso;

// Checks which steps PasosAlDejarPagina returns for the page being left: the table to publish, the
// table and index to renumber by, and the checks that follow. The steps come back as plain data,
// so the tests open no table and only compare fields. The first test covers the pages that have
// work to do, the second those that leave the tables alone.
TEST(PasosPagina, CadaPaginaSusPasos)
{
    const struct
    {
        PaginaMarco pagina;
        T publica;
        bool escribeAsig;
        T tabla;
        // Compared as a pointer: the step must refer to the named index variable itself, not to
        // another string with equal text.
        const std::string* indice;
        bool completaAsigProf;
        const char* entidades;
        bool nomAsig, asig, asigProf;
    } casos[] = {
        {PaginaMarco::NomAsg, T::Ninguna, false, T::NomAsg, &IndiceNomAsg, false, nullptr, true, false,
         false},
        {PaginaMarco::Profes, T::AsigEstruct, false, T::Asig, &IndiceProf, false, "Prof", false, true, false},
        {PaginaMarco::Grupos, T::AsigEstruct, false, T::Asig, &IndiceGrup, false, "Grup", false, true, false},
        {PaginaMarco::Aulas, T::AsigEstruct, false, T::Asig, &IndiceAula, false, "Aula", false, true, false},
        // The cross table writes its lines before they are numbered.
        {PaginaMarco::PrGrAs, T::Ninguna, true, T::Asig, &IndiceAsig, true, nullptr, false, true, false},
        // The lines page numbers whichever lines table it showed.
        {PaginaMarco::Asig, T::Ninguna, false, T::Actual, &IndiceAsig, true, nullptr, false, true, false},
        {PaginaMarco::Conex, T::AsigEstruct, false, T::Asig, &IndiceConex, true, nullptr, false, true, false},
        {PaginaMarco::AsigProf, T::AsigProf, false, T::AsigProf, &IndiceAsigProf, false, nullptr, false,
         false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.pagina));
        const PasosPagina p = PasosAlDejarPagina(c.pagina);
        EXPECT_EQ(p.publica, c.publica);
        EXPECT_EQ(p.escribeAsig, c.escribeAsig);
        EXPECT_EQ(p.tabla, c.tabla);
        EXPECT_EQ(p.indice, c.indice);
        // Every renumbered table gets its keys again.
        EXPECT_TRUE(p.asignaClaves);
        EXPECT_EQ(p.completaAsigProf, c.completaAsigProf);
        // EXPECT_STREQ compares the text and takes two null pointers as equal, which the pages
        // without entities need.
        EXPECT_STREQ(p.entidades, c.entidades);
        EXPECT_EQ(p.compruebaNomAsig, c.nomAsig);
        EXPECT_EQ(p.compruebaAsig, c.asig);
        EXPECT_EQ(p.compruebaAsigProf, c.asigProf);
        EXPECT_FALSE(p.guardaComentario);
    }
}

TEST(PasosPagina, PaginasSinTablaNoTocanNada)
{
    // The comments keep what was typed; the summary and no page run nothing.
    for (PaginaMarco pagina : {PaginaMarco::Comentarios, PaginaMarco::ResumenPref, PaginaMarco::Ninguna}) {
        SCOPED_TRACE(static_cast<int>(pagina));
        const PasosPagina p = PasosAlDejarPagina(pagina);
        EXPECT_EQ(p.publica, T::Ninguna);
        // Actual by itself asks for no work: here it comes with a null index and no keys to
        // assign.
        EXPECT_EQ(p.tabla, T::Actual);
        EXPECT_EQ(p.indice, nullptr);
        EXPECT_FALSE(p.escribeAsig || p.asignaClaves || p.completaAsigProf || p.compruebaNomAsig ||
                     p.entidades || p.compruebaAsig || p.compruebaAsigProf);
        // True for the comments page and false for the other two.
        EXPECT_EQ(p.guardaComentario, pagina == PaginaMarco::Comentarios);
    }
}

} // namespace
