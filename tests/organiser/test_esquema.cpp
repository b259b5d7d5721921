// The tables of a data folder as CreaTablas makes and keeps them.
#include "organiser/Esquema.h"

#include "common/CarpetaGrupos.h"
#include "platform/Archivos.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;
using organizador::CreaTablas;

namespace {

// The layouts written out by hand: "S" small integer, "F" floating point,
// "L" logical, "M" memo, "Cn" character(n) as stored (256 is kept at 254).
// Tags in order, '-' marking a descending one.
std::string Repite(const char* patron, int desde, int hasta)
{
    // Each repetition starts with a space, so the result is appended straight to a list: "ASIG#:C4
    // DIV#:C1" from 1 to 2 gives " ASIG1:C4 DIV1:C1 ASIG2:C4 DIV2:C1".
    std::string s;
    for (int i = desde; i <= hasta; ++i) {
        std::string p = patron;
        // A pattern may hold several '#', and all take the same number. The loop ends because the
        // digits put in contain no '#'.
        for (size_t at; (at = p.find('#')) != std::string::npos;)
            p.replace(at, 1, std::to_string(i));
        s += " " + p;
    }
    return s;
}

// One table's layout as text, in the same notation that CamposDe and TagsDe build from the files,
// so that a mismatch shows as two readable lines.
struct Esperada
{
    std::string tabla;
    std::string campos;
    std::string tags;
};

// The order matters: the test pairs these entries by position with EsquemaGrupos().
std::vector<Esperada> Esperadas()
{
    // tipgrup and tipgrup2 share their start and their 20 triples; the second only puts four memo
    // fields between them.
    const std::string tipgrup = "N:S NALUM:S TNC:C9 TNCG:C11 GRUPO:C2 OPCION:C1 REPITE:L";
    const std::string triples = Repite("ASIG#:C4 DIV#:C1 CON#:C3", 1, 20);
    return {
        {"NomAsg", "N:S ABREV:C4 ABREV8:C8 NOMBRE:C40", "N ABREV"},
        {"cursos",
         "N:S ABREV:C3 TURNO:C1 NIVEL:C5 CURSO:C3 TNC:C9 NGRUP:S MAXALUM:S" + Repite("NMAXAL#:S", 1, 30),
         "N TNC ABREV"},
        {"grupos", "N:S ABREV:C4 TURNO:C1 NIVEL:C5 CURSO:C3 GRUPO:C1 TNC:C9 TNCG:C11", "N TNC TNCG"},
        {"prof", "N:S ABREV:C4 NOMBRE:C40 DEPART:C40", "N ABREV"},
        {"aulas", "N:S ABREV:C4 NOMBRE:C40 EDIFICIO:C1", "N ABREV"},
        {"asigcur",
         "N:S TNC:C9 ASIG:C4 HORAS:F CUENTA:L MOSTRAR:L CONTADOR:S NDIV:S MAXALUM:S NPROF:S BLOPT:S "
         "NASALUM:S "
         "TIPO:S" +
             Repite("NMAXAL#:S", 1, 30),
         "N TNC ASIG -CONTADOR"},
        {"alum",
         "N:S EXPED:C20 NOMBRE:C50 GRUPO:C2 TNC:C9 OPCION:C1 REPITE:L ANULAR:L" +
             Repite("ASIG#:C4 DIV#:C1", 1, 20),
         "N EXPED NOMBRE TNC"},
        {"tipos", "N:S NALUM:S TNC:C9 OPCION:C1 REPITE:L" + Repite("ASIG#:C4", 1, 20), "N TNC -NALUM"},
        {"tipos2",
         "N:S NALUM:S TNC:C9 OPCION:C1 REPITE:L ASIGS:C254 ASIGSCOL:C254 ASIGSCU:C254 ASIGSCUCOL:C254 "
         "SELEC:L" +
             Repite("ASIG#:C4", 1, 20),
         "N TNC -NALUM"},
        {"tipgrup", tipgrup + triples, "N TNC TNCG -NALUM"},
        {"tipgrup2", tipgrup + " ASIGSDCM:M ASIGSDCM1:M ASIGSDCM2:M ASIGSDCM3:M" + triples,
         "N TNC TNCG -NALUM"},
        {"conex", "TNC:C9 TNCCON:C12 CON:C3 GRUPO:C2 ASIGDIV:C6 NALUM1:S NALUM2:S NCON:S", "TNC TNCCON"},
    };
}

std::string Codigo(const plat::CampoDbf& c)
{
    // Characters, logicals and memos are told by the type stored in the file. The other types need
    // the table layer's own type as well, to tell a small integer from a floating point.
    switch (c.tipoFisico) {
    case 'C':
        return c.nombre + ":C" + std::to_string(c.longitud);
    case 'L':
        return c.nombre + ":L";
    case 'M':
        return c.nombre + ":M";
    default:
        return c.nombre + (c.tipo == plat::TipoCampo::EnteroCorto ? ":S" : ":F");
    }
}

std::string CamposDe(const fs::path& dir, const std::string& tabla)
{
    std::string s;
    for (const plat::CampoDbf& c : plat::CamposDeTabla(dir.string(), tabla))
        s += (s.empty() ? "" : " ") + Codigo(c);
    return s;
}

// The tags an open table knows, with '-' on those that order downwards
// (seen by the order of two rows whose values rise in the file).
std::string TagsDe(const fs::path& dir, const std::string& tabla)
{
    // The names are taken and this table closed before the loop opens the file again to write in
    // it.
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    const auto nombres = t.NombresIndices();
    t.Cierra();
    std::string s;
    // Works because each tag is named after the field it orders. With rows 1 and 2 added in that
    // order, an ascending tag puts "1" first and a descending one "2". The table must be empty on
    // entry, since older rows could come first and would be deleted below.
    for (const std::string& n : nombres) {
        plat::Tabla p(dir.string(), tabla);
        p.Abre();
        for (int v : {1, 2}) {
            p.Anade();
            p(n).FijaTexto(std::to_string(v));
            p.Publica();
        }
        p.FijaIndice(n);
        p.Primero();
        const bool desc = p(n).ComoTexto() == "2";
        // Empties the table again, so the next tag is tried on its own two rows and the caller
        // finds no rows left behind.
        while (!p.Vacia()) {
            p.Primero();
            p.Borra();
        }
        s += (s.empty() ? "" : " ") + std::string(desc ? "-" : "") + n;
    }
    return s;
}

int Filas(const fs::path& dir, const std::string& tabla)
{
    plat::Tabla t(dir.string(), tabla);
    t.Abre();
    return t.NumRegistros();
}

// The data folder has a space in its name and sits inside the temporary one. `carpeta` must stay
// declared before `datos`, whose initial value is built from it.
class TablasGrupos : public ::testing::Test
{
  protected:
    void TearDown() override { plat::OlvidaIndicesRegistrados(); }
    tvtest::CarpetaTemporal carpeta;
    fs::path datos = carpeta / "Datos 2025";
    void SetUp() override { fs::create_directories(datos); }
};

} // namespace

TEST_F(TablasGrupos, UnaCarpetaVaciaRecibeLasDoceTablas)
{
    CreaTablas(datos.string());
    const auto esperadas = Esperadas();
    // Stops the test on a difference in length, because the loop uses the same index in both
    // lists.
    ASSERT_EQ(esperadas.size(), organizador::EsquemaGrupos().size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const Esperada& e = esperadas[i];
        SCOPED_TRACE(e.tabla);
        EXPECT_TRUE(plat::IgualesSinCaso(e.tabla, organizador::EsquemaGrupos()[i].Nombre)); // creation order
        // Files carry the lower-case name.
        EXPECT_TRUE(fs::exists(datos / (organizador::RaizArchivo(organizador::EsquemaGrupos()[i]) + ".dbf")));
        EXPECT_EQ(e.campos, CamposDe(datos, e.tabla));
        EXPECT_EQ(e.tags, TagsDe(datos, e.tabla));
        EXPECT_EQ(0, Filas(datos, e.tabla));
    }
    // Fixed fields plus repeated ones: cursos 8 + 30, asigcur 13 + 30, alum 8 + 2 x 20, tipgrup 7
    // + 3 x 20, and tipgrup2 four memos more.
    EXPECT_EQ(38u, plat::CamposDeTabla(datos.string(), "cursos").size());
    EXPECT_EQ(43u, plat::CamposDeTabla(datos.string(), "asigcur").size());
    EXPECT_EQ(48u, plat::CamposDeTabla(datos.string(), "alum").size());
    EXPECT_EQ(67u, plat::CamposDeTabla(datos.string(), "tipgrup").size());
    EXPECT_EQ(71u, plat::CamposDeTabla(datos.string(), "tipgrup2").size());
    for (const auto& f : fs::directory_iterator(datos))
        EXPECT_NE(".mdx", f.path().extension().string()) << f.path();
}

TEST_F(TablasGrupos, UnaCarpetaLlenaGuardaSusFilasYVaciaLasDePaso5)
{
    CreaTablas(datos.string());
    // Two rows in each table, filling only its first field; "7" and "8" are valid there whether it
    // is a number or, as in conex, text.
    for (const organizador::TablaEsquema& t : organizador::EsquemaGrupos())
        tvtest::AnadeFilas(datos, t.Nombre, {{{t.Campos[0].nombre, "7"}}, {{t.Campos[0].nombre, "8"}}});
    // Tables written by another program keep their upper-case names.
    fs::rename(datos / "prof.dbf", datos / "PROF.DBF");
    plat::OlvidaIndicesRegistrados(); // a later run of the program

    CreaTablas(datos.string());
    for (const organizador::TablaEsquema& t : organizador::EsquemaGrupos()) {
        SCOPED_TRACE(t.Nombre);
        // Creating over existing tables empties the working ones and keeps both rows in the rest.
        EXPECT_EQ(t.DeTrabajo ? 0 : 2, Filas(datos, t.Nombre));
    }
    EXPECT_TRUE(fs::exists(datos / "PROF.DBF"));
    // The upper-case file must be recognised as the same table; otherwise an empty prof.dbf would
    // appear beside it and hide its rows.
    EXPECT_FALSE(fs::exists(datos / "prof.dbf"));
    EXPECT_EQ("N TNC TNCG -NALUM", TagsDe(datos, "tipgrup"));
}

TEST_F(TablasGrupos, SinIndiceLaTablaSigueYSinTablaSeCrea)
{
    CreaTablas(datos.string());
    tvtest::AnadeFilas(datos, "alum", {{{"N", "1"}, {"NOMBRE", "Ana"}}});
    tvtest::AnadeFilas(datos, "cursos", {{{"N", "1"}, {"TNC", "DESO1"}}});
    // alum without an index file (we never write one), cursos with only its
    // index file left, and a memo file of tipgrup2 that a working table leaves.
    ASSERT_FALSE(fs::exists(datos / "alum.mdx"));
    // The content is not a real index. With its table gone the file is a leftover, and creating
    // cursos again has to remove it.
    plat::EscribeArchivoAtomico(datos / "cursos.mdx", "x", plat::Enlace::Reemplaza);
    fs::remove(datos / "cursos.dbf");
    tvtest::AnadeFilas(datos, "tipgrup2", {{{"N", "1"}, {"ASIGSDCM", std::string(2000, 'x')}}});

    CreaTablas(datos.string());
    EXPECT_EQ(1, Filas(datos, "alum"));
    EXPECT_EQ(0, Filas(datos, "cursos"));
    EXPECT_FALSE(fs::exists(datos / "cursos.mdx"));
    // The memo text alone took 2000 bytes, so a smaller file shows that emptying the table also
    // discarded its memos and not just its rows.
    EXPECT_LT(fs::file_size(plat::BuscaEnCarpeta(datos, "tipgrup2.dbt")), 2000u);
}

TEST_F(TablasGrupos, LosTagsDelAlumnadoEnUsoSonSeisYSoloEnMemoria)
{
    CreaTablas(datos.string());
    EXPECT_EQ("N EXPED NOMBRE TNC", TagsDe(datos, "alum"));
    // Taken after TagsDe, which writes and deletes rows in alum.dbf and would change the time by
    // itself.
    const auto antes = fs::last_write_time(datos / "alum.dbf");
    organizador::RegistraTagsAlumEnUso();
    EXPECT_EQ(antes, fs::last_write_time(datos / "alum.dbf"));
    // The registration adds GRUPO and OPCION to the four tags of the schema without touching the
    // table's file.
    EXPECT_EQ("N EXPED NOMBRE TNC GRUPO OPCION", TagsDe(datos, "alum"));
    EXPECT_FALSE(fs::exists(datos / "alum.mdx"));
}

TEST_F(TablasGrupos, SinCarpetaNiBaseDatosLaCreacionFallaConMensaje)
{
    // The parent folder exists but this one does not: CreaTablas reports the error and does not
    // create the folder.
    EXPECT_THROW(CreaTablas((carpeta / "no existe").string()), plat::ErrorTabla);
    EXPECT_THROW(CreaTablas(), plat::ErrorTabla); // no database "Grupos" open
}
