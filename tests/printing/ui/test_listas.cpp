// The data lists on small tables, printed as the user gets them.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/PdfPrueba.h"
#include "common/TablaAsig.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/ui/Listas.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace inf;
using namespace modelo;
using namespace impresion;

namespace {

// Fixed date and time handed to each layout here, so the printed header is predictable: the PDF
// must hold "01/02/2026 10:20:30", the two joined by a space.
const OpcionesMaquetacion Fijas{"01/02/2026", "10:20:30"};

using V = std::vector<std::string>;
using T = plat::TipoCampo;

// GoogleTest builds a new fixture for each test, so tables made in one test and changes to op do
// not reach the next.
struct Listas : ::testing::Test
{
    // Must stay above db: members are initialised in declaration order, and db takes its value
    // from dir.Ruta().
    tvtest::CarpetaTemporal dir;
    std::string db = dir.Ruta().string();
    TOpcionesListado op{PaginaInforme{}, "IES Pruebas", FuenteInforme{}};

    // Creates the table through a local Tabla that ends with the call; the test then opens its own
    // Tabla on the same db and name.
    void Crea(const std::string& nombre, std::vector<plat::DefCampo> campos,
              std::vector<plat::DefIndice> tags = {})
    {
        plat::Tabla t(db, nombre);
        t.DefCampos() = std::move(campos);
        t.DefIndices() = std::move(tags);
        t.CreaTabla();
    }

    // The texts of the page header and of each detail band of page `n`.
    static std::vector<V> Bandas(const Documento& d, size_t n = 0)
    {
        std::vector<V> r;
        const PaginaMaquetada& p = d.paginas.at(n);
        // k is shared by the bands and only moves forward, so the primitives must come in band
        // order, top to bottom. A primitive starting exactly at a band's lower edge falls to the
        // next band.
        size_t k = 0;
        for (const BandaImpresa& b : p.bandas) {
            V textos;
            for (; k < p.primitivas.size() && p.primitivas[k].rect.y < b.rect.Abajo(); ++k)
                if (p.primitivas[k].tipo == TipoPrimitiva::Texto) textos.push_back(p.primitivas[k].texto);
            // A band without text still adds an empty entry, so the result's size is the number of
            // bands and tests can count rows with it.
            r.push_back(textos);
        }
        return r;
    }
};

// Adds and posts one row. ACTIV, NALUM and the other fields not set here must print as empty
// cells.
void FilaAsig(plat::Tabla& t, int n, const char* asig, const char* grup, const char* prof)
{
    t.Anade();
    t("N").FijaEntero(n);
    t("ASIG").FijaTexto(asig);
    t("GRUP").FijaTexto(grup);
    t("PROF").FijaTexto(prof);
    t("AULA").FijaTexto("A1");
    t("EDIFICIO").FijaTexto("B");
    t("NHORAS").FijaTexto("3");
    t("SESI").FijaTexto("111");
    t("NCON").FijaTexto("007");
    t("PREF").FijaTexto("no se imprime");
    t.Publica();
}

} // namespace

// Two checks of one list: the PDF is searched for texts, then a layout in memory is compared cell
// by cell for order and columns.
TEST_F(Listas, AsignaturasEnPdf)
{
    Crea("asig", tvtest::CamposAsig(), {{"N", "", plat::IxNinguna}, {"ASIG", "", plat::IxNinguna}});
    plat::Tabla t(db, "asig");
    t.Abre();
    FilaAsig(t, 1, "MAT", "1A", "PEPE");
    FilaAsig(t, 2, "LEN", "1B", "ANA");
    FilaAsig(t, 3, "FIS", "2A", "LUIS");
    // Rows go in as MAT, LEN, FIS; by ASIG they print as FIS, LEN, MAT, so the first band carries
    // N = 3.
    t.FijaIndice("ASIG"); // what the grid shows: by subject
    op.pagina.orientacion = Orientacion::Horizontal;
    TFormListas l(ListaDatos::Asig, t, CamposTablaAsig(), op);
    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    std::filesystem::path pdf = (carpeta + "/lista-asignaturas.pdf").toStdString();
    std::string error;
    ASSERT_TRUE(InformeAPdf(l.QR, pdf, &error, Fijas)) << error;
    InformeAPng(l.QR, pdf.parent_path() / "lista-asignaturas.png", 96, &error, Fijas);

    tvtest::InfoPdf info = tvtest::LeeInfoPdf(pdf);
    EXPECT_EQ(info.paginas, 1);
    // A4 landscape in points: 297 mm / 25.4 * 72 is about 842, and 210 mm gives 595.
    EXPECT_EQ(info.tamanos.at(0), (std::pair{842, 595}));
    std::string texto = tvtest::TextoPdf(pdf);
    for (const char* s : {"Lista de asignaturas", "IES Pruebas", "Velmora V8", "01/02/2026 10:20:30"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("no se imprime"), std::string::npos);
    // Text taken from the PDF is UTF-8, so the mark is two bytes here; in the laid-out texts it is
    // the single byte BB.
    EXPECT_EQ(texto.find("\xC2\xBB"), std::string::npos); // everything fits: no mark
    // Rows in the grid's order, one band each.
    Documento d = Maqueta(l.QR, Fijas);
    std::vector<V> b = Bandas(d);
    ASSERT_EQ(b.size(), 4u);
    // The first four texts are title, school, date with time, and product; the captions follow in
    // the same band.
    EXPECT_EQ(V(b[0].begin() + 4, b[0].end()),
              (V{"N\xBA", "Asig.", "Grupo", "Prof.", "Aula", "Activ", "Edif", "Alum", "Horas", "Sesiones",
                 "Tipo", "Conex", "SesionesCon", "ConexFlex", "NivelConFlex"}));
    // Empty cells keep their place, so position i in a row matches caption i.
    EXPECT_EQ(b[1], (V{"3", "FIS", "2A", "LUIS", "A1", "", "B", "", "3", "111", "", "007", "", "", ""}));
    EXPECT_EQ(b[2][1], "LEN");
    EXPECT_EQ(b[3][1], "MAT");
}

// A table without rows must still give one page, not an empty document.
TEST_F(Listas, TablaVaciaImprimeCabeceraYTitulos)
{
    Crea("asig", tvtest::CamposAsig());
    plat::Tabla t(db, "asig");
    t.Abre();
    TFormListas l(ListaDatos::Asig, t, CamposTablaAsig(), op);
    Documento d = Maqueta(l.QR, Fijas);
    ASSERT_EQ(d.paginas.size(), 1u);
    std::vector<V> b = Bandas(d);
    ASSERT_EQ(b.size(), 1u);          // the header only
    EXPECT_EQ(b[0].size(), 4u + 15u); // title, school, date and time, product, captions
    EXPECT_EQ(b[0].back(), "NivelConFlex");
}

TEST_F(Listas, IncidenciasSinNumeroDeLinea)
{
    Crea("Inciden", {{"NASIG", T::Entero}, {"TEXTO", T::Caracter, 200}});
    plat::Tabla t(db, "Inciden");
    t.Abre();
    // Only the first element names its type; the initializer list takes pair<int, const char*>
    // from it and the other element converts.
    for (auto [n, texto] : {std::pair{4711, "La asignatura no cabe"}, {815, "Sin aula"}}) {
        t.Anade();
        t("NASIG").FijaEntero(n);
        t("TEXTO").FijaTexto(texto);
        t.Publica();
    }
    TFormListas l(ListaDatos::Incidencias, t, CamposIncidencias(), op);
    Documento d = Maqueta(l.QR, Fijas);
    std::vector<V> b = Bandas(d);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0][0], "Lista de incidencias");
    // 200 characters pass the page: the column is cut and the header says so.
    EXPECT_EQ(V(b[0].begin() + 4, b[0].end()), (V{"Advertencias", "\xBB"}));
    // One text per row: NASIG is stored in the table but gets no cell.
    EXPECT_EQ(b[1], V{"La asignatura no cabe"});
    EXPECT_EQ(b[2], V{"Sin aula"});

    // The same list handed over by the incidences window.
    TFormListas l2(ListaDatos::Incidencias,
                   ListaIncidenciasParaImprimir({{4711, "La asignatura no cabe"}, {815, "Sin aula"}}),
                   CamposIncidencias(), op);
    Documento d2 = Maqueta(l2.QR, Fijas);
    // The headers can be compared too, because Fijas gives both layouts the same date and time.
    EXPECT_EQ(Bandas(d2), b);
}

TEST_F(Listas, ProfesoresAnchosSeCortanEnElBordeConMarca)
{
    Crea("Prof", {{"N", T::EnteroCorto},
                  {"ID", T::EnteroCorto},
                  {"NOMBRE", T::Caracter, 40},
                  {"ABREV", T::Caracter, 4},
                  {"MAXHDIA", T::EnteroCorto},
                  {"MINHDIA", T::EnteroCorto},
                  {"DEPART", T::Caracter, 40},
                  {"PREF", T::Caracter, 80},
                  {"CUAD1", T::Caracter, 200},
                  {"CUAD2", T::Caracter, 200}});
    plat::Tabla t(db, "Prof");
    t.Abre();
    t.Anade();
    t("N").FijaEntero(1);
    // The literal is split because "a" is a hexadecimal digit: written together, \xED would
    // swallow it and no longer mean one byte.
    t("NOMBRE").FijaTexto("Mar\xED"
                          "a Garc\xED"
                          "a");
    t("ABREV").FijaTexto("MGA");
    t("DEPART").FijaTexto("Matem\xE1ticas");
    t("PREF").FijaTexto("L1p M2x");
    t("CUAD1").FijaTexto("....");
    t.Publica();
    // The widths noted below add up to 140 characters, which leaves about 5 pixels for each across
    // 718.
    TFormListas l(ListaDatos::Prof, t, {}, op);
    // N 6 + NOMBRE 40 + ABREV 4 + 10 + 10 + DEPART 40 + PREF 30 characters
    // pass the 718 pixels of A4 portrait at Arial 8.
    EXPECT_TRUE(l.Columnas().faltan);
    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    std::filesystem::path pdf = (carpeta + "/lista-profesores.pdf").toStdString();
    std::string error;
    QDir().mkpath(carpeta);
    ASSERT_TRUE(InformeAPdf(l.QR, pdf, &error, Fijas)) << error;
    std::string texto = tvtest::TextoPdf(pdf);
    // The field holds single-byte accents and this literal is UTF-8, so a match also proves the
    // conversion.
    EXPECT_NE(texto.find("María García"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Matemáticas"), std::string::npos);
    EXPECT_NE(texto.find("\xC2\xBB"), std::string::npos) << texto; // the mark
    EXPECT_EQ(texto.find("...."), std::string::npos);              // CUAD1 is not listed
}

// Printing walks the same Tabla a grid is showing; row, order, filter and listeners must come out
// undisturbed.
TEST_F(Listas, LaTablaYSuRejillaNoSeMueven)
{
    Crea("Aula", {{"N", T::EnteroCorto}, {"ABREV", T::Caracter, 4}, {"NOMBRE", T::Caracter, 40}},
         {{"NOMBRE", "", plat::IxNinguna}});
    plat::Tabla t(db, "Aula");
    t.Abre();
    for (auto [n, a, nombre] :
         {std::tuple{1, "A1", "Zoo"}, {2, "A2", "Lab"}, {3, "A3", "Gim"}, {4, "A4", "Aula"}}) {
        t.Anade();
        t("N").FijaEntero(n);
        t("ABREV").FijaTexto(a);
        t("NOMBRE").FijaTexto(nombre);
        t.Publica();
    }
    // The grid: ordered by name, filtered to leave out A4, on its second row.
    t.FijaIndice("NOMBRE");
    // Leaves Gim (A3), Lab (A2), Zoo (A1) by name, so the second row is A2. Without the filter,
    // Aula (A4) would come first.
    t.FijaFiltro(plat::Filtro().Y("ABREV", "A4", plat::Comparacion::Distinto));
    t.FijaFiltrada(true);
    t.Primero();
    t.Siguiente();
    ASSERT_EQ(t("ABREV").ComoTexto(), "A2");
    int avisos = 0, desplazamientos = 0;
    // Counting starts after the table is positioned, so the moves above are not included.
    int id = t.Suscribe([&](plat::Tabla&, plat::Campo*) { ++avisos; });
    t.DespuesDeDesplazar = [&](plat::Tabla&) { ++desplazamientos; };
    std::vector<V> b;
    {
        // The block bounds the form's life: the table's controls are off while it exists and back
        // on once it is destroyed.
        TFormListas l(ListaDatos::Aulas, t, {}, op);
        Documento d = Maqueta(l.QR, Fijas);
        Maqueta(l.QR, Fijas); // the preview prints more than once
        b = Bandas(d);
        EXPECT_TRUE(t.ControlesDesactivados());
    }
    EXPECT_FALSE(t.ControlesDesactivados());
    EXPECT_EQ(t("ABREV").ComoTexto(), "A2");
    EXPECT_EQ(desplazamientos, 0);
    EXPECT_LE(avisos, 1); // at most the refresh when the controls come back
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[1], (V{"3", "A3", "Gim"}));
    EXPECT_EQ(b[2], (V{"2", "A2", "Lab"}));
    EXPECT_EQ(b[3], (V{"1", "A1", "Zoo"}));
    // The listener refers to avisos, which is destroyed before t, so it is removed here.
    t.Desuscribe(id);
}

TEST_F(Listas, PasaPorElEjecutorInstalado)
{
    Crea("Errores", {{"TEXTO", T::Caracter, 100},
                     {"TABLA", T::Caracter, 20},
                     {"LINEA", T::EnteroCorto},
                     {"ITEM", T::EnteroCorto}});
    plat::Tabla t(db, "Errores");
    t.Abre();
    TFormListas l(ListaDatos::Errores, t, {}, op);
    // -1 tells an executor that did not run from one that laid out zero pages.
    int paginas = -1;
    // Installing returns the previous executor. It is put back below because the lambda refers to
    // the local paginas.
    EjecutorInforme previo =
        InstalaEjecutorInforme([&](Informe& i) { paginas = Maqueta(i, Fijas).paginas.size(); });
    MuestraInforme(l.QR);
    InstalaEjecutorInforme(previo);
    EXPECT_EQ(paginas, 1);
}
