// The subject lists, the connection list, the cross table, the preference
// summary, the solution lists and the teacher reports, reached as the user
// reaches them: the print command's choice for the page in front, the paper
// dialog, the report over the program folder's work tables, to a PDF.
#include "common/CarpetaTemporal.h"
#include "common/HojaPrueba.h"
#include "common/ModuloPrueba.h"
#include "common/PdfPrueba.h"
#include "common/Restaura.h"
#include "dataentry/CuadroPGA.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/ui/Cuadros.h"
#include "printing/ui/FormConfImp.h"
#include "printing/ui/Impresion.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

using namespace inf;
using namespace entrada;
using namespace modelo;
using namespace impresion;

namespace {

const OpcionesMaquetacion Fijas{"01/02/2026", "10:20:30"};
using V = std::vector<std::string>;
using Valores = std::vector<std::pair<const char*, std::string>>;

void Fila(plat::Tabla& t, const Valores& valores)
{
    t.Anade();
    for (const auto& [campo, valor] : valores)
        t(campo).FijaTexto(valor);
    t.Publica();
}

// The texts of each band of a page, the page header first.
std::vector<V> Bandas(const Documento& d, size_t n)
{
    std::vector<V> r;
    const PaginaMaquetada& p = d.paginas.at(n);
    for (const BandaImpresa& b : p.bandas) {
        V textos;
        for (const Primitiva& pr : p.primitivas)
            if (pr.tipo == TipoPrimitiva::Texto && pr.rect.y >= b.rect.y && pr.rect.y < b.rect.Abajo())
                textos.push_back(pr.texto);
        r.push_back(textos);
    }
    return r;
}

bool Tiene(const V& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

class Listados : public tvtest::ConModulo
{
  protected:
    ServiciosVentanasImpresion ventanas = VentanasImpresion();
    EjecutorInforme ejecutor;
    std::optional<Documento> doc;
    std::vector<std::vector<double>> anchosDetalle; // widths of the detail band's elements
    int informes = 0, papeles = 0;
    int orientacion = 0; // what the paper dialog is answered
    std::string captura; // when set: the report also as PDF and PNG of its first page

    void SetUp() override
    {
        tvtest::ConModulo::SetUp();
        VentanasImpresion().Ejecuta = [this](QDialog& d) {
            ++papeles;
            auto* c = qobject_cast<TFormConfImp*>(&d);
            if (!c) return static_cast<int>(QDialog::Rejected);
            c->FijaOrientacion(orientacion);
            return static_cast<int>(QDialog::Accepted);
        };
        ejecutor = InstalaEjecutorInforme([this](Informe& i) {
            ++informes;
            doc = Maqueta(i, Fijas);
            anchosDetalle.clear();
            for (const Banda& b : i.bandas)
                if (b.tipo == TipoBanda::Detalle) {
                    anchosDetalle.emplace_back();
                    for (const Elemento& e : b.elementos)
                        anchosDetalle.back().push_back(e.ancho);
                }
            if (!captura.empty()) {
                std::string error;
                const auto pdf = tvtest::CarpetaCapturas() / (captura + ".pdf");
                EXPECT_TRUE(InformeAPdf(i, pdf, &error, Fijas)) << error;
                EXPECT_EQ(
                    InformeAPng(i, tvtest::CarpetaCapturas() / (captura + ".png"), 96, &error, Fijas).size(),
                    doc->paginas.size());
            }
        });
    }
    void TearDown() override
    {
        InstalaEjecutorInforme(ejecutor);
        VentanasImpresion() = ventanas;
        tvtest::ConModulo::TearDown();
    }

    void ImprimeDatos(const char* pagina, bool conAsignaturas = false)
    {
        InstantaneaImpresion s;
        s.frente = MarcoFrente::Datos;
        s.paginaDatos = pagina;
        s.nombreCentro = "IES Pruebas";
        ImprimeEleccion(EligeInforme(s, [&] { return conAsignaturas; }), s);
    }
    void ImprimeSoluc(const char* pagina, const char* otros = "")
    {
        InstantaneaImpresion s;
        s.frente = MarcoFrente::Soluc;
        s.paginaSoluc = pagina;
        s.paginaOtros = otros;
        s.nombreCentro = "IES Pruebas";
        ImprimeEleccion(EligeInforme(s, {}), s);
    }
    std::string TextoPdf() const { return tvtest::TextoPdf(tvtest::CarpetaCapturas() / (captura + ".pdf")); }

    // A row written into a work table of the program folder, as the data
    // frame leaves them.
    void Escribe(const char* tabla, const Valores& v)
    {
        plat::Tabla t(prog.string(), tabla);
        t.Abre();
        Fila(t, v);
    }
    void Asig(const Valores& v) { Escribe("asig", v); }
};

} // namespace

TEST_F(Listados, AsignaturasDeCadaProfesorEnSuPagina)
{
    // Stored order, not the abbreviations': P2 first.
    Escribe("prof", {{"N", "1"}, {"ABREV", "P2"}, {"NOMBRE", "Luis Sin Clases"}});
    Escribe("prof", {{"N", "2"}, {"ABREV", "P1"}, {"NOMBRE", "Ana P\xE9rez"}});
    Escribe("NomAsg", {{"N", "1"}, {"ABREV", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}});
    Asig({{"N", "12"},
          {"ASIG", "MAT"},
          {"GRUP", "1A"},
          {"PROF", "P1"},
          {"AULA", "A1"},
          {"NALUM", "25"},
          {"NHORAS", "3"},
          {"SESI", "111"},
          {"TIPO", "N"},
          {"NCON", "007"},
          {"SESICON", "11"}});
    Asig({{"N", "13"}, {"ASIG", "ZZZ"}, {"GRUP", "1B"}, {"PROF", "P1"}});
    Asig({{"N", "14"}, {"ASIG", "MAT"}, {"GRUP", "2A"}, {"PROF", "P3"}});
    captura = "lista-asignaturas-profesores";
    ImprimeDatos("TabProfes", true);
    ASSERT_EQ(informes, 1);
    EXPECT_EQ(papeles, 1);
    ASSERT_EQ(doc->paginas.size(), 2u);
    const V titulos = {"N\xBA",    "Asig.", "Grupo", "Prof.",    "Aula",  "NALUM",      "N\xBAH",
                       "Sesiones", "TIPO",  "NCon",  "NConFlex", "Nivel", "SesionesCon"};
    // A teacher without entries: the block and its headings, no lines.
    std::vector<V> p1 = Bandas(*doc, 0);
    ASSERT_EQ(p1.size(), 2u);
    EXPECT_EQ(p1[0], (V{"Lista de profesores", "01/02/2026", "10:20:30", "Velmora V8", "IES Pruebas"}));
    V bloque{"P2", "Luis Sin Clases"};
    bloque.insert(bloque.end(), titulos.begin(), titulos.end());
    EXPECT_EQ(p1[1], bloque);
    std::vector<V> p2 = Bandas(*doc, 1);
    ASSERT_EQ(p2.size(), 4u);
    EXPECT_EQ(V(p2[1].begin(), p2[1].begin() + 2), (V{"P1", "Ana P\xE9rez"}));
    EXPECT_EQ(p2[2],
              (V{"12", "Matem\xE1ticas", "1A", "P1", "A1", "25", "3", "111", "N", "007", "", "", "11"}));
    // An unknown subject prints an empty name (not the teacher's).
    EXPECT_EQ(p2[3][0], "13");
    EXPECT_EQ(p2[3][1], "");
    const std::string texto = TextoPdf();
    for (const char* t :
         {"Lista de profesores", "Ana Pérez", "Matemáticas", "NConFlex", "SesionesCon", "Velmora V8"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_EQ(tvtest::LeeInfoPdf(tvtest::CarpetaCapturas() / (captura + ".pdf")).tamanos.at(0),
              (std::pair{595, 842}));
    // No: the plain teacher list.
    ImprimeDatos("TabProfes", false);
    EXPECT_EQ(Bandas(*doc, 0)[0][0], "Lista de profesores");
    EXPECT_EQ(doc->paginas.size(), 1u);
}

TEST_F(Listados, GruposConTurnoNivelCursoYLetra)
{
    Escribe("grup",
            {{"N", "1"}, {"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
    Asig({{"N", "1"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "P1"}});
    ImprimeDatos("TabGrupos", true);
    ASSERT_EQ(informes, 1);
    std::vector<V> b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0][0], "Lista de grupos");
    EXPECT_EQ(V(b[1].begin(), b[1].begin() + 2), (V{"1A", "M  ESO  1  A"}));
    EXPECT_EQ(b[2][2], "1A");
}

TEST_F(Listados, ConexionesNormalesFlexiblesYDeAmbasClases)
{
    Escuela().Conexiones[7].Reparto = 1;
    Escuela().Conexiones[9].Reparto = 0;
    for (const char* n : {"007", "008", "009", "0x1"})
        Escribe("conex", {{"ABREV", n}});
    Asig({{"N", "1"},
          {"ASIG", "MAT"},
          {"GRUP", "1A"},
          {"PROF", "P1"},
          {"NCONFLEX", "007"},
          {"NIVELCON", "1"}});
    Asig({{"N", "2"}, {"ASIG", "LEN"}, {"GRUP", "1A"}, {"PROF", "P2"}, {"NCON", "009"}});
    Asig({{"N", "3"}, {"ASIG", "FIS"}, {"GRUP", "1B"}, {"PROF", "P3"}, {"NCONFLEX", "009"}});
    Asig({{"N", "4"}, {"ASIG", "ING"}, {"GRUP", "1B"}, {"PROF", "P4"}});
    captura = "lista-conexiones";
    ImprimeDatos("TabConex");
    ASSERT_EQ(informes, 1);
    ASSERT_EQ(doc->paginas.size(), 1u);
    std::vector<V> b = Bandas(*doc, 0);
    V cabeceras;
    for (const V& v : b)
        if (v.size() > 2 && v[0].find("n\xBA:") != std::string::npos) cabeceras.push_back(v[0] + " " + v[1]);
    EXPECT_EQ(cabeceras,
              (V{"Conexi\xF3n flexible n\xBA: 007", "Conexi\xF3n n\xBA: 008", "Conexi\xF3n n\xBA: 009",
                 "Conexi\xF3n flexible n\xBA: 009", "Conexi\xF3n n\xBA: 0x1"}));
    ASSERT_EQ(b.size(), 1u + 2u + 1u + 2u + 2u + 1u);
    EXPECT_EQ(b[0], (V{"Conexi\xF3nes", "01/02/2026", "10:20:30", "Velmora V7", "IES Pruebas"}));
    EXPECT_EQ(V(b[1].begin() + 2, b[1].end()),
              (V{"N\xBA", "Asig", "Grup", "Prof", "Aula", "NALUM", "N\xBAH", "Sesiones", "TIPO", "Con",
                 "ConFlex", "NivCon", "Sesiones"}));
    EXPECT_EQ(V(b[2].begin(), b[2].begin() + 4), (V{"1", "MAT", "1A", "P1"}));
    EXPECT_EQ(b[2][10], "007");
    EXPECT_EQ(b[5][1], "LEN");
    EXPECT_EQ(b[7][1], "FIS");
    const std::string texto = TextoPdf();
    for (const char* t : {"Conexiónes", "Conexión flexible nº:", "Velmora V7", "NivCon"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

TEST_F(Listados, ConexionNoDejaSuCabeceraSolaAlPieDeLaPagina)
{
    // Eight connections of three entries, one of 45 (longer than a page)
    // and one of two: the eighth would start at the foot of the first page.
    const std::vector<std::pair<std::string, int>> conexiones = {
        {"001", 3}, {"002", 3}, {"003", 3}, {"004", 3},  {"005", 3},
        {"006", 3}, {"007", 3}, {"008", 3}, {"009", 45}, {"010", 2}};
    int n = 0;
    for (const auto& [numero, entradas] : conexiones) {
        Escribe("conex", {{"ABREV", numero}});
        for (int i = 0; i < entradas; ++i)
            Asig({{"N", std::to_string(++n)},
                  {"ASIG", "MAT"},
                  {"GRUP", "1A"},
                  {"PROF", "P1"},
                  {"NCON", numero}});
    }
    captura = "lista-conexiones-paginas";
    ImprimeDatos("TabConex");
    ASSERT_EQ(informes, 1);
    ASSERT_EQ(doc->paginas.size(), 3u);
    std::vector<V> encabezados(doc->paginas.size());
    size_t filas = 0;
    for (size_t p = 0; p < doc->paginas.size(); ++p) {
        const std::vector<BandaImpresa>& bandas = doc->paginas[p].bandas;
        const std::vector<V> textos = Bandas(*doc, p);
        ASSERT_GE(bandas.size(), 3u);
        ASSERT_EQ(bandas[0].tipo, TipoBanda::CabeceraPagina);
        // Every page goes on under a connection's heading, and every heading
        // has its first row under it on the same page.
        EXPECT_EQ(bandas[1].tipo, TipoBanda::Detalle) << "page " << p + 1;
        for (size_t i = 1; i < bandas.size(); ++i) {
            if (bandas[i].tipo == TipoBanda::SubDetalle) {
                ++filas;
                continue;
            }
            ASSERT_EQ(bandas[i].tipo, TipoBanda::Detalle);
            encabezados[p].push_back(textos[i][1]);
            EXPECT_TRUE(i + 1 < bandas.size() && bandas[i + 1].tipo == TipoBanda::SubDetalle)
                << "heading " << textos[i][1] << " alone at the foot of page " << p + 1;
        }
    }
    // Connection 9 goes on to page 3 under its heading printed again.
    EXPECT_EQ(encabezados[0], (V{"001", "002", "003", "004", "005", "006", "007"}));
    EXPECT_EQ(encabezados[1], (V{"008", "009"}));
    EXPECT_EQ(encabezados[2], (V{"009", "010"}));
    EXPECT_EQ(filas, 8u * 3u + 45u + 2u);
}

namespace {

struct CuadroFalso : LectorCuadroPGA
{
    char filas = 'P', columnas = 'G';
    std::vector<int> profes, grupos, asig;
    std::map<std::pair<int, int>, int> celdas;
    char FilasPGA() const override { return filas; }
    char ColumnasPGA() const override { return columnas; }
    std::vector<int> ListaPGA(char t) const override { return t == 'P' ? profes : t == 'G' ? grupos : asig; }
    int LeeCeldaPGA(int f, int c) const override
    {
        auto it = celdas.find({f, c});
        return it == celdas.end() ? 29999 : it->second;
    }
};

void Abrev(TEntidad& e, const char* a)
{
    std::snprintf(e.ABREV, sizeof e.ABREV, "%s", a);
}

} // namespace

TEST_F(Listados, CuadroDeProfesoresPorGruposYAsignaturas)
{
    Abrev(Escuela().Profes[0], "ANA");
    Abrev(Escuela().Profes[1], "LUIS");
    Abrev(Escuela().Grupos[0], "1A");
    Abrev(Escuela().Grupos[1], "1B");
    std::snprintf(Escuela().LineasAsig[4].ASIG, 5, "MAT");
    std::snprintf(Escuela().LineasAsig[4].PROF, 5, "*");
    CuadroFalso base;
    base.profes = {1, 0};
    base.grupos = {0, 1};
    base.celdas = {{{2, 1}, 4}};
    VentanasImpresion().LeeCuadroPGA = [&]() -> std::unique_ptr<LectorCuadroPGA> {
        return std::make_unique<CuadroFalso>(base);
    };
    captura = "cuadro-pga";
    ImprimeDatos("TabPGA");
    ASSERT_EQ(informes, 1);
    std::vector<V> b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0][0], "Cuadro de asignaturas por profesor y grupo");
    EXPECT_EQ(V(b[0].end() - 2, b[0].end()), (V{"1A", "1B"}));
    EXPECT_EQ(b[1], (V{"LUIS", "", ""}));
    EXPECT_EQ(b[2], (V{"ANA", "MAT", ""}));
    EXPECT_NE(TextoPdf().find("Cuadro de asignaturas por profesor y grupo"), std::string::npos);
    captura.clear();

    // Groups by subjects: the teacher as the entry holds it.
    base.filas = 'G', base.columnas = 'A';
    base.asig = {3};
    std::snprintf(Escuela().NomAsig[3].ABREV, 5, "MAT");
    base.celdas = {{{1, 1}, 4}};
    ImprimeDatos("TabPGA");
    b = Bandas(*doc, 0);
    EXPECT_EQ(b[0][0], "Cuadro de profesores por grupo y asignatura");
    EXPECT_EQ(b[1], (V{"1A", "*"}));

    // No rows: the header with its column headings.
    base.grupos.clear();
    ImprimeDatos("TabPGA");
    b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].back(), "MAT");

    // Without a data frame to read nothing prints and nothing is asked.
    VentanasImpresion().LeeCuadroPGA = [] { return std::unique_ptr<LectorCuadroPGA>(); };
    const int antes = informes, papelesAntes = papeles;
    ImprimeDatos("TabPGA");
    EXPECT_EQ(informes, antes);
    EXPECT_EQ(papeles, papelesAntes);
}

TEST_F(Listados, ResumenDePreferenciasComoLaRejilla)
{
    // The half-hour columns hidden on screen hold counts of their own.
    QTableWidget rejilla(5, 5);
    const char* textos[5][5] = {{"", "Lunes", "", "Martes", ""},
                                {"Hora", "1\xAA", "2\xAA", "1\xAA", "2\xAA"},
                                {"", ".p/xz", ".p/xz", ".p/xz", ".p/xz"},
                                {"1", "3/1", "23/3", "0/0", "2/0"},
                                {"", "", "", "", ""}};
    for (int f = 0; f < 5; ++f)
        for (int c = 0; c < 5; ++c)
            rejilla.setItem(f, c, new QTableWidgetItem(QString::fromLatin1(textos[f][c])));
    for (int c = 0; c < 5; ++c)
        rejilla.setColumnWidth(c, 60);
    rejilla.setColumnHidden(2, true);
    rejilla.setColumnHidden(4, true);
    VentanasImpresion().LeeResumenPref = [&] { return LectorDeRejilla(rejilla); };
    captura = "resumen-pref";
    ImprimeDatos("TabResPref");
    ASSERT_EQ(informes, 1);
    std::vector<V> b = Bandas(*doc, 0);
    // Rows 1 to 3: row 2's first cell is empty but lies above row 3.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0][0], "Recuento de preferencias");
    // Hidden columns print nothing, not even a sliver beside the next day's
    // count; the shown ones stand side by side.
    EXPECT_EQ(V(b[0].end() - 3, b[0].end()), (V{"", "Lunes", "Martes"}));
    EXPECT_EQ(b[1], (V{"Hora", "1\xAA", "1\xAA"}));
    EXPECT_EQ(b[3], (V{"1", "3/1", "0/0"}));
    EXPECT_EQ(anchosDetalle.at(0), (std::vector<double>{60, 60, 0, 60, 0}));
    std::vector<double> lefts;
    for (const Primitiva& pr : doc->paginas[0].primitivas)
        if (pr.texto == "3/1" || pr.texto == "0/0") lefts.push_back(pr.rect.x);
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_DOUBLE_EQ(lefts[1] - lefts[0], 60);
    // The exports keep every column.
    EXPECT_EQ(doc->titulos, (V{"", "Lunes", "", "Martes", ""}));
    ASSERT_EQ(doc->filas.size(), 3u);
    EXPECT_EQ(doc->filas[2], (V{"1", "3/1", "23/3", "0/0", "2/0"}));
    EXPECT_NE(TextoPdf().find("Recuento de preferencias"), std::string::npos);
    captura.clear();

    // No filled first cell below the captions: the header only.
    for (int f = 1; f < 5; ++f)
        rejilla.item(f, 0)->setText(QString());
    ImprimeDatos("TabResPref");
    EXPECT_EQ(Bandas(*doc, 0).size(), 1u);
}

TEST_F(Listados, ListasDeSesiones)
{
    // The page the print command sees gives the list, and the list its table and title.
    struct Caso
    {
        const char* pagina;
        const char* otros;
        plat::Tabla TDataMod::*tabla;
        const char* titulo;
    };
    const Caso casos[] = {
        {"TabSinColocar", "", &TDataMod::TablaSinColocar, "Sesiones sin colocar"},
        {"TabColocadas", "", &TDataMod::TablaColocadas, "Sesiones colocadas"},
        {"TabOtros", "TabLibres", &TDataMod::TablaReasig, "Sesiones reasignadas"},
        {"TabOtros", "TabReasig", &TDataMod::TablaReasig, "Sesiones reasignadas"},
        {"TabOtros", "TabMarcadas", &TDataMod::TablaMarcadas, "Sesiones marcadas"},
        {"TabOtros", "TabFijas", &TDataMod::TablaFijas, "Sesiones fijadas"},
        {"TabOtros", "TabNoPrefer", &TDataMod::TablaNoPref, "Sesiones que no cumplen preferencias"},
        {"TabOtros", "TabNoProhib", &TDataMod::TablaNoProhib, "Sesiones que no cumplen prohibiciones"},
        {"TabOtros", "TabNoAlter", &TDataMod::TablaNoAlter, "Sesiones que no cumplen alternancia"},
    };
    for (const Caso& c : casos) {
        plat::Tabla& t = M().*c.tabla;
        if (!t.Activa()) t.Abre();
        Fila(t, {{"POSICION", "77"}, {"NUM", "5"}, {"ASIG", c.otros[0] ? c.otros + 3 : "MAT"}});
        ImprimeSoluc(c.pagina, c.otros);
        std::vector<V> b = Bandas(*doc, 0);
        ASSERT_EQ(b.size(), 2u) << c.pagina << c.otros;
        EXPECT_EQ(b[0][0], c.titulo);
        EXPECT_EQ(b[1][0], "5");
        EXPECT_EQ(b[1][1], std::string(c.otros[0] ? c.otros + 3 : "MAT").substr(0, 4));
        EXPECT_FALSE(Tiene(b[1], "77")); // POSICION does not print
        t.VaciaTabla();
    }
    EXPECT_EQ(informes, 9);

    // Fourteen headings, "~" kept; an empty list prints them and no rows.
    captura = "lista-sesiones";
    Escribe("Reasig", {{"NUM", "8"},
                       {"ASIG", "MAT"},
                       {"PROF", "P1"},
                       {"PROFR", "P2"},
                       {"GRUP", "1A"},
                       {"SESION", "2"},
                       {"TIPO", "N"},
                       {"CON", "7"},
                       {"DIAHORA", "Martes (3.5)"}});
    ImprimeSoluc("TabOtros", "TabLibres");
    std::vector<V> b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(V(b[0].end() - 14, b[0].end()),
              (V{"N\xBA", "Asig.", "Prof.", "Prof.~Reasig", "Grup.", "Grup.~Reasig", "Aula", "Aula~Reasig",
                 "Sesiones", "Tipo", "Conexi\xF3n", "ConFlex", "Nivel", "Dia (Hora)"}));
    EXPECT_EQ(b[1], (V{"8", "MAT", "P1", "P2", "1A", "", "", "", "2", "N", "7", "", "", "Martes (3.5)"}));
    const std::string texto = TextoPdf();
    for (const char* t : {"Sesiones reasignadas", "Prof.~Reasig", "a (Hora)", "Martes (3.5)"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_FALSE(M().TablaReasig.ControlesDesactivados());
    captura.clear();
    M().TablaReasig.VaciaTabla();
    ImprimeSoluc("TabOtros", "TabLibres");
    EXPECT_EQ(Bandas(*doc, 0).size(), 1u);
}

TEST_F(Listados, DisponibilidadDeProfesoresEnLaSemanaEnUso)
{
    Escuela().NumDias = 5;
    Escuela().NumHoras = 6;
    orientacion = 1; // landscape: every column on the page
    Valores v{{"NUM", "1"},
              {"PROF", "P1"},
              {"NOMPROF", "Mar\xED"
                          "a de los \xC1ngeles Fern\xE1ndez"},
              {"L1", "D"},
              {"V6", "D"},
              {"S1", "D"},
              {"L7", "D"}};
    Escribe("profdisp", v);
    captura = "disponibilidad-profesores";
    ImprimeSoluc("TabOtros", "TabProfDisp");
    ASSERT_EQ(informes, 1);
    std::vector<V> b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0][0], "Disponibilidad de horas de profesores");
    EXPECT_EQ(V(b[0].begin() + 4, b[0].begin() + 8), (V{"N\xBA", "Prof.", "Nombre", "L1"}));
    EXPECT_EQ(b[0].back(), "V6");
    ASSERT_EQ(anchosDetalle.at(0).size(), 33u);
    const double W = AnchoTexto(FuenteDeInterfaz(PresentacionActual().FuenteInterfaz), "O");
    EXPECT_DOUBLE_EQ(anchosDetalle[0][2], 20 * W); // the name cut at 20 characters
    for (size_t i = 3; i < 33; ++i)
        EXPECT_DOUBLE_EQ(anchosDetalle[0][i], 2 * W) << i;
    EXPECT_EQ(b[1][3], "D");
    EXPECT_EQ(b[1].back(), "D");
    const std::string texto = TextoPdf();
    EXPECT_NE(texto.find("Disponibilidad de horas de profesores"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("S1"), std::string::npos) << texto;

    // The timetable report: figure columns 7 characters wide whatever their titles.
    Escribe("infoprof", {{"NUM", "1"},
                         {"PROF", "P1"},
                         {"NOMPROF", "Ana"},
                         {"PUESTAS", "18"},
                         {"HUECOS", "2"},
                         {"MAXMIN", "Si Si"}});
    captura = "informe-horarios-profesores";
    ImprimeSoluc("TabOtros", "TabInfHorProf");
    b = Bandas(*doc, 0);
    EXPECT_EQ(b[0][0], "Informe de horarios de profesores");
    EXPECT_EQ(V(b[0].begin() + 4, b[0].end()),
              (V{"N\xBA", "Prof.", "Nombre", "Puestas", "Sin poner", "Huecos", "Permanencia",
                 "H.Disp.Exteriores", "Cumple Max/Min.Ses.Prof"}));
    ASSERT_EQ(anchosDetalle.at(0).size(), 9u);
    for (size_t i = 3; i < 9; ++i)
        EXPECT_DOUBLE_EQ(anchosDetalle[0][i], 7 * W) << i;
    EXPECT_NE(TextoPdf().find("Informe de horarios de profesores"), std::string::npos);
}

// The tables of the week's days and hours print every day and hour on the
// sheet chosen, the page drawn shrunk to it: nothing is cut at its edge and
// no mark says that the list goes on beyond the page.
TEST_F(Listados, SemanaEnteraEnLaHojaVertical)
{
    Escuela().NumDias = 7;
    Escuela().NumHoras = 20;
    Escribe("profdisp", {{"NUM", "1"}, {"PROF", "P1"}, {"NOMPROF", "Ana"}, {"L1", "D"}, {"D20", "D"}});
    captura = "disponibilidad-semana";
    ImprimeSoluc("TabOtros", "TabProfDisp");
    ASSERT_EQ(informes, 1);
    std::vector<V> b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 2u);
    const char letras[] = "LMXJVSD";
    for (int d = 0; d < 7; ++d)
        for (int h = 1; h <= 20; ++h)
            EXPECT_TRUE(Tiene(b[0], letras[d] + std::to_string(h))) << letras[d] << h;
    EXPECT_FALSE(Tiene(b[0], "\xBB"));
    EXPECT_EQ(tvtest::CortadasEnLaHoja(*doc), std::vector<std::string>{});
    std::set<std::string> palabras = tvtest::PalabrasPdf(tvtest::CarpetaCapturas() / (captura + ".pdf"));
    // Captions of two digits run into the next column (two characters wide):
    // the last of one digit stands alone.
    for (const char* t : {"L1", "D9", "Velmora"})
        EXPECT_TRUE(palabras.count(t)) << t;
    EXPECT_EQ(tvtest::LeeInfoPdf(tvtest::CarpetaCapturas() / (captura + ".pdf")).tamanos.at(0),
              (std::pair{595, 842}));

    // The preference summary of a week of seven days in half hours: fifteen
    // columns of 60.
    QTableWidget rejilla(4, 15);
    const char* dias[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (int c = 0; c < 15; ++c) {
        rejilla.setColumnWidth(c, 60);
        rejilla.setItem(0, c, new QTableWidgetItem(c % 2 ? QString::fromLatin1(dias[c / 2]) : QString()));
        rejilla.setItem(1, c,
                        new QTableWidgetItem(c ? QStringLiteral("1/%1").arg(c) : QStringLiteral("Hora")));
    }
    VentanasImpresion().LeeResumenPref = [&] { return LectorDeRejilla(rejilla); };
    captura = "resumen-semana";
    ImprimeDatos("TabResPref");
    ASSERT_EQ(informes, 2);
    b = Bandas(*doc, 0);
    ASSERT_EQ(b.size(), 2u);
    for (const char* dia : dias)
        EXPECT_TRUE(Tiene(b[0], dia)) << dia;
    EXPECT_TRUE(Tiene(b[1], "1/14"));
    EXPECT_FALSE(Tiene(b[0], "\xBB"));
    EXPECT_EQ(tvtest::CortadasEnLaHoja(*doc), std::vector<std::string>{});
    palabras = tvtest::PalabrasPdf(tvtest::CarpetaCapturas() / (captura + ".pdf"));
    for (const char* t : {"Domingo", "1/14"})
        EXPECT_TRUE(palabras.count(t)) << t;
}

TEST_F(Listados, ElCuadroDelMarcoDeDatos)
{
    // The reader over the data frame's own cross table: its kinds, lists and
    // cells, 29999 outside.
    Abrev(Escuela().Profes[2], "ANA");
    Abrev(Escuela().Grupos[1], "1A");
    std::snprintf(Escuela().LineasAsig[0].ASIG, 5, "MAT");
    std::snprintf(Escuela().LineasAsig[0].PROF, 5, "ANA");
    std::snprintf(Escuela().LineasAsig[0].GRUP, 5, "1A");
    Escuela().LineasAsig[0].ID = 0;
    Escuela().LineasAsig[0].IdProf = 2;
    Escuela().LineasAsig[0].IdGrupo = 1;
    Escuela().LineasAsig[0].IdNomAsig = 0;
    Escuela().NumLineasAsig = 1;
    CuadroPGA cuadro;
    cuadro.FijaListas({0}, {2}, {1});
    cuadro.FijaEjes('P', 'G');
    auto lector = LectorDeCuadro(cuadro);
    EXPECT_EQ(lector->FilasPGA(), 'P');
    EXPECT_EQ(lector->ColumnasPGA(), 'G');
    EXPECT_EQ(lector->ListaPGA('P'), std::vector<int>{2});
    EXPECT_EQ(lector->LeeCeldaPGA(1, 1), 0);
    for (auto [f, c] : {std::pair{0, 1}, {1, 0}, {2, 1}, {1, 2}, {-5, 400}})
        EXPECT_EQ(lector->LeeCeldaPGA(f, c), 29999) << f << "," << c;
    FilasCuadroPGA filas(std::move(lector));
    EXPECT_EQ(filas.TituloFila(0), "ANA");
    EXPECT_EQ(filas.Celda(0, 0), "MAT");
}

namespace {

// The captions of a laid-out page that lack room: each caption's text,
// measured with its own font, must fit its item and end before the next
// caption's text begins. The captions are the text items level with the first
// one that reads `primero`; the one cut at the printable area's right edge
// and the mark "»" after it say that the list goes on beyond the page.
V TitulosSinSitio(const Documento& d, const std::string& primero)
{
    const PaginaMaquetada& p = d.paginas.at(0);
    const auto fila = std::find_if(p.primitivas.begin(), p.primitivas.end(), [&](const Primitiva& pr) {
        return pr.tipo == TipoPrimitiva::Texto && pr.texto == primero;
    });
    if (fila == p.primitivas.end()) return {"no caption " + primero};
    const double borde = d.pagina.Margen() + d.pagina.AnchoImprimible();
    struct Titulo
    {
        std::string texto;
        double izquierda, derecha, ancho, anchoItem;
    };
    std::vector<Titulo> titulos;
    for (const Primitiva& pr : p.primitivas) {
        if (pr.tipo != TipoPrimitiva::Texto || pr.rect.y != fila->rect.y || pr.rect.Derecha() >= borde - 1e-6)
            continue;
        const double ancho = AnchoTexto(pr.fuente, pr.texto);
        double x = pr.rect.x;
        if (pr.alineacion == Alineacion::Derecha) x = pr.rect.Derecha() - ancho;
        if (pr.alineacion == Alineacion::Centro) x = pr.rect.x + (pr.rect.ancho - ancho) / 2;
        titulos.push_back({pr.texto, x, x + ancho, ancho, pr.rect.ancho});
    }
    std::sort(titulos.begin(), titulos.end(),
              [](const Titulo& a, const Titulo& b) { return a.izquierda < b.izquierda; });
    V r;
    for (size_t i = 0; i < titulos.size(); ++i)
        if (titulos[i].ancho > titulos[i].anchoItem + 1e-6 ||
            (i + 1 < titulos.size() && titulos[i].derecha > titulos[i + 1].izquierda))
            r.push_back(titulos[i].texto);
    return r;
}

} // namespace

// Every list of the data prints each column at least as wide as its caption,
// on A4 portrait and landscape, with the stock words and with longer ones of
// a language file; with the stock words the lists whose own widths fit the
// sheet keep every column on it.
TEST_F(Listados, CadaTituloCabeEnSuColumna)
{
    Escribe("prof", {{"N", "1"}, {"ABREV", "P1"}, {"NOMBRE", "Ana"}});
    Escribe("grup", {{"N", "1"}, {"ABREV", "1A"}, {"NIVEL", "ESO"}});
    Escribe("aula", {{"N", "1"}, {"ABREV", "A1"}, {"NOMBRE", "Laboratorio"}});
    Escribe("conex", {{"ABREV", "001"}});
    Asig({{"N", "1"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "P1"}, {"AULA", "A1"}, {"NCON", "001"}});
    // Abbreviations of four wide capitals as the cross table's captions.
    Abrev(Escuela().Profes[0], "MMMM");
    Abrev(Escuela().Grupos[0], "WWWW");
    Abrev(Escuela().Grupos[1], "MMMM");
    CuadroFalso cuadro;
    cuadro.profes = {0};
    cuadro.grupos = {0, 1};
    VentanasImpresion().LeeCuadroPGA = [&]() -> std::unique_ptr<LectorCuadroPGA> {
        return std::make_unique<CuadroFalso>(cuadro);
    };
    auto datos = [this](const char* pagina, bool conAsignaturas = false, bool focoErrores = false,
                        bool incidencias = false) {
        return [=, this] {
            InstantaneaImpresion s;
            s.frente = MarcoFrente::Datos;
            s.paginaDatos = pagina;
            s.focoErrores = focoErrores;
            s.incidenciasActiva = incidencias;
            if (incidencias) s.incidencias = {{1, "Sin aula"}};
            s.nombreCentro = "IES Pruebas";
            ImprimeEleccion(EligeInforme(s, [&] { return conAsignaturas; }), s);
        };
    };
    struct Caso
    {
        const char* lista;
        std::function<void()> imprime;
        const char* primero;               // the first caption
        bool cabeVertical, cabeHorizontal; // every column on the sheet
    };
    const Caso casos[] = {
        {"subject names", datos("TabNomAsg"), "N\xBA", true, true},
        {"subject lines", datos("TabAsig"), "N\xBA", true, true},
        {"teachers", datos("TabProfes"), "N\xBA", false, false},
        {"groups", datos("TabGrupos"), "N\xBA", true, true},
        {"rooms", datos("TabAulas"), "N\xBA", false, true},
        {"teachers' subjects", datos("TabAsigProf"), "N\xBA", false, true},
        {"errors", datos("TabAsig", false, true), "TEXTO", false, false},
        {"incidences", datos("TabAsig", false, false, true), "Advertencias", false, false},
        {"subjects of each teacher", datos("TabProfes", true), "N\xBA", true, true},
        {"subjects of each group", datos("TabGrupos", true), "N\xBA", true, true},
        {"subjects of each room", datos("TabAulas", true), "N\xBA", true, true},
        {"connections", datos("TabConex"), "N\xBA", true, true},
        {"cross table", datos("TabPGA"), "WWWW", true, true},
    };
    const char* largas =
        "SConex=Connection\r\nSFlex=Flexible\r\nSHoras=Hours a week\r\nSSesiones=Sessions\r\n"
        "SCon=With\r\nSNivel=Level\r\nSNiv=Level\r\nSCurso=Course\r\nSGrup=Group\r\n";
    // Interface fonts of 8 and 9 points: at 9 the subject lines' own widths
    // still fit portrait, and their widened captions must not push a column off.
    for (int puntos : {8, 9})
        for (const char* idioma : {"", largas}) {
            const tvtest::Restaura tamano(PresentacionActual().FuenteInterfaz.Tamano, puntos);
            tvtest::CarpetaTemporal dir;
            ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "L.IDI", std::string("[Otros]\r\n") + idioma,
                                                    plat::Enlace::Reemplaza));
            AbreIdioma(dir / "L.IDI");
            const tvtest::AlSalir cierra([] { CierraIdioma(); });
            for (int o : {0, 1})
                for (const Caso& c : casos) {
                    SCOPED_TRACE(std::string(c.lista) + (o ? ", landscape, " : ", portrait, ") +
                                 std::to_string(puntos) + " points" + (idioma[0] ? ", longer words" : ""));
                    orientacion = o;
                    const int antes = informes;
                    c.imprime();
                    ASSERT_EQ(informes, antes + 1);
                    EXPECT_EQ(TitulosSinSitio(*doc, c.primero), V{});
                    if (!idioma[0] && (o ? c.cabeHorizontal : c.cabeVertical)) {
                        EXPECT_FALSE(Tiene(Bandas(*doc, 0)[0], "\xBB"));
                        EXPECT_EQ(tvtest::CortadasEnLaHoja(*doc), V{});
                    }
                }
        }
}

// The subject-line list as the user reads its PDF: the last captions are
// words of their own, not run into one another.
TEST_F(Listados, TitulosDeAsignaturasSeparadosEnElPdf)
{
    Asig({{"N", "1"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "P1"}, {"NHORAS", "3"}, {"SESI", "111"}});
    for (int o : {0, 1}) {
        SCOPED_TRACE(o ? "landscape" : "portrait");
        orientacion = o;
        captura = o ? "lista-asignaturas-horizontal" : "lista-asignaturas-vertical";
        ImprimeDatos("TabAsig");
        const std::set<std::string> palabras =
            tvtest::PalabrasPdf(tvtest::CarpetaCapturas() / (captura + ".pdf"));
        for (const char* t : {"Horas", "Sesiones", "Conex", "SesionesCon", "ConexFlex", "NivelConFlex"})
            EXPECT_TRUE(palabras.count(t)) << t << "\n" << TextoPdf();
    }
}
