// Layout at display-list level: which bands land on which page, in what
// order and where, and what the elements become.
#include "common/CarpetaTemporal.h"
#include "printing/informe/Maquetacion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace inf;

namespace {

const OpcionesMaquetacion Fijas{"01/02/2026", "10:20:30"};

// A report of `filas` rows fed through need-data, with every kind of band
// but groups and sub-details; `alPedirFila` runs as each row is given.
struct Fixture
{
    Informe inf;
    int fila = 0;
    int filas;
    std::function<void(int, Informe&)> alPedirFila; // row about to be given (from 1)

    explicit Fixture(int n) : filas(n)
    {
        inf.datos = inf.Posee(std::make_unique<FuenteNecesidad>([this] {
            if (fila >= filas) return false;
            ++fila;
            if (alPedirFila) alPedirFila(fila, inf);
            return true;
        }));
        inf.antesDeImprimir = [this](Informe&) { fila = 0; };
        inf.AnadeBanda(TipoBanda::CabeceraPagina, 30).AnadeSistema(DatoSistema::NumeroPagina, "P.: ", 0, 0);
        inf.AnadeBanda(TipoBanda::PiePagina, 20);
        inf.AnadeBanda(TipoBanda::Titulo, 40).AnadeEtiqueta("Titulo", 0, 0);
        Banda& d = inf.AnadeBanda(TipoBanda::Detalle, 20);
        d.AnadeSistema(DatoSistema::NumeroDetalle, "N\xBA ", 0, 0);
        inf.AnadeBanda(TipoBanda::Resumen, 25);
    }
    Banda& Detalle() { return *inf.BuscaBanda(TipoBanda::Detalle); }
};

// The kinds of the bands of each page, as letters: C page header, P footer,
// T title, G group header, D detail, S sub-detail, R summary.
std::vector<std::string> Orden(const Documento& d)
{
    std::vector<std::string> r;
    for (const PaginaMaquetada& p : d.paginas) {
        std::string s;
        for (const BandaImpresa& b : p.bandas)
            s += "CPTGDSR"[static_cast<int>(b.tipo)];
        r.push_back(s);
    }
    return r;
}

std::vector<std::string> Textos(const PaginaMaquetada& p)
{
    std::vector<std::string> r;
    for (const Primitiva& pr : p.primitivas)
        if (pr.tipo == TipoPrimitiva::Texto) r.push_back(pr.texto);
    return r;
}

using V = std::vector<std::string>;

} // namespace

TEST(Maquetacion, PaginasYOrdenDeBandas)
{
    struct Caso
    {
        const char* nombre;
        int filas;
        std::function<void(Fixture&)> prepara;
        V orden;
    } casos[] = {
        {"tres filas", 3, [](Fixture&) {}, {"CTDDDRP"}},
        {"todas las bandas vetadas: solo cabeceras",
         4,
         [](Fixture& f) {
             f.Detalle().antesDeImprimir = [](Banda&) { return false; };
             f.inf.BuscaBanda(TipoBanda::Resumen)->antesDeImprimir = [](Banda&) { return false; };
         },
         {"CTP"}},
        {"página nueva por banda",
         3,
         [](Fixture& f) { f.Detalle().nuevaPagina = true; },
         {"CTDP", "CDP", "CDRP"}},
        {"página nueva pedida al dar datos",
         4,
         [](Fixture& f) {
             f.alPedirFila = [](int n, Informe& i) {
                 if (n == 3) i.NuevaPagina();
             };
         },
         {"CTDDP", "CDDRP"}},
        {"sin filas: cabeceras y resumen", 0, [](Fixture&) {}, {"CTRP"}},
        {"sin filas y sin imprimir si vacío", 0, [](Fixture& f) { f.inf.imprimeSiVacio = false; }, {}},
        {"banda que crece en tiempo de ejecución",
         3,
         [](Fixture& f) {
             f.Detalle().antesDeImprimir = [](Banda& b) {
                 b.alto = 600;
                 return true;
             };
         },
         {"CTDP", "CDP", "CDRP"}},
    };
    for (Caso& c : casos) {
        Fixture f(c.filas);
        c.prepara(f);
        EXPECT_EQ(Orden(Maqueta(f.inf, Fijas)), c.orden) << c.nombre;
    }
}

TEST(Maquetacion, LlenaLaPaginaYSigueEnLaSiguiente)
{
    Fixture f(100);
    Documento d = Maqueta(f.inf, Fijas);
    ASSERT_EQ(d.paginas.size(), 3u);
    // A4 portrait: 1122.5 px high, margins 37.8: room for 1047 px minus
    // header (30) and footer (20); the title (40) only on the first page.
    int enPrimera = 0, total = 0;
    for (const PaginaMaquetada& p : d.paginas)
        for (const BandaImpresa& b : p.bandas) {
            if (b.tipo == TipoBanda::Detalle) ++total;
            if (b.tipo == TipoBanda::Detalle && &p == &d.paginas[0]) ++enPrimera;
            EXPECT_LE(b.rect.Abajo(), p.alto - MmAPixeles(10) + 1e-6);
        }
    EXPECT_EQ(enPrimera, (1047 - 30 - 20 - 40) / 20);
    EXPECT_EQ(total, 100);
    // The footer sits at the bottom of every page; the page number counts up.
    for (size_t i = 0; i < d.paginas.size(); ++i) {
        const BandaImpresa& pie = d.paginas[i].bandas.back();
        EXPECT_EQ(pie.tipo, TipoBanda::PiePagina);
        EXPECT_NEAR(pie.rect.Abajo(), d.paginas[i].alto - MmAPixeles(10), 1e-6);
        EXPECT_EQ(Textos(d.paginas[i])[0], "P.: " + std::to_string(i + 1));
    }
    // The running detail number goes on across pages.
    EXPECT_EQ(Textos(d.paginas[2]).back(), "N\xBA 100");
}

TEST(Maquetacion, TresColumnasLadoALado)
{
    Fixture f(100);          // 47 rows a column
    f.inf.bandas.pop_back(); // no summary
    f.inf.pagina.columnas = 3;
    f.inf.pagina.espacioColumnas = 10;
    Documento d = Maqueta(f.inf, Fijas);
    ASSERT_EQ(d.paginas.size(), 1u);
    std::vector<double> xs;
    double ancho = f.inf.pagina.AnchoColumna();
    for (const BandaImpresa& b : d.paginas[0].bandas)
        if (b.tipo == TipoBanda::Detalle) {
            if (xs.empty() || xs.back() != b.rect.x) xs.push_back(b.rect.x);
            EXPECT_DOUBLE_EQ(b.rect.ancho, ancho);
        }
    double m = MmAPixeles(10);
    EXPECT_EQ(xs, (std::vector<double>{m, m + ancho + 10, m + 2 * (ancho + 10)}));
    // Each column starts under the title.
    EXPECT_DOUBLE_EQ(d.paginas[0].bandas[2].rect.y, m + 30 + 40);
}

TEST(Maquetacion, DosPasadasDanLasMismasPaginas)
{
    Fixture f(70);
    f.Detalle().AnadeRectangulo(100, 2, 50, 10, Pluma::Punteada, Relleno::Cruz, 0xFF0000);
    Documento a = Maqueta(f.inf, Fijas);
    Documento b = Maqueta(f.inf, Fijas);
    ASSERT_EQ(a.paginas.size(), 2u);
    EXPECT_EQ(a.paginas, b.paginas);
}

TEST(Maquetacion, GruposConPaginaNuevaYCabeceraRepetida)
{
    // Students by group: A has 3, B has 60 (runs over a page), C has 1.
    std::vector<std::vector<std::string>> filas;
    for (auto [g, n] : {std::pair{"A", 3}, {"B", 60}, {"C", 1}})
        for (int i = 0; i < n; ++i)
            filas.push_back({g, std::string(g) + std::to_string(i)});
    Informe inf;
    inf.datos = inf.Posee(std::make_unique<FuenteFilas>(V{"GRUPO", "NOMBRE"}, filas));
    inf.AnadeBanda(TipoBanda::Titulo, 60);
    Banda& g = inf.AnadeBanda(TipoBanda::CabeceraGrupo, 50);
    g.expresionGrupo = "GRUPO";
    g.nuevaPagina = true;
    g.AnadeEtiqueta("Grupo:", 0, 0);
    g.AnadeCampo("GRUPO", 50, 0, 20);
    Banda& d = inf.AnadeBanda(TipoBanda::Detalle, 19);
    d.AnadeSistema(DatoSistema::NumeroDetalle, "", 0, 0);
    d.AnadeCampo("NOMBRE", 60, 0, 200);
    Documento doc = Maqueta(inf, Fijas);
    // A follows the title; B starts a page and goes on to the next, with its
    // header again; C starts a page.
    ASSERT_EQ(Orden(doc), (V{"TGDDD", "G" + std::string(52, 'D'), "G" + std::string(8, 'D'), "GD"}));
    EXPECT_EQ(Textos(doc.paginas[2])[1], "B");
    EXPECT_EQ(Textos(doc.paginas[3]), (V{"Grupo:", "C", "64", "C0"}));
}

TEST(Maquetacion, SubdetalleDeSuMaestro)
{
    tvtest::CarpetaTemporal dir;
    const std::string db = dir.Ruta().string();
    {
        plat::Tabla prof(db, "prof");
        prof.DefCampos() = {{"ABREV", plat::TipoCampo::Caracter, 4}};
        prof.CreaTabla();
        plat::Tabla asig(db, "asig");
        asig.DefCampos() = {{"ASIG", plat::TipoCampo::Caracter, 4}, {"PROF", plat::TipoCampo::Caracter, 4}};
        asig.DefIndices() = {{"PROF", "", plat::IxNinguna}};
        asig.CreaTabla();
        prof.Abre();
        for (const char* p : {"P1", "P2", "P3"}) {
            prof.Anade();
            prof("ABREV").FijaTexto(p);
            prof.Publica();
        }
        asig.Abre();
        for (auto [a, p] : {std::pair{"MAT", "P1"}, {"LEN", "P3"}, {"FIS", "P1"}}) {
            asig.Anade();
            asig("ASIG").FijaTexto(a);
            asig("PROF").FijaTexto(p);
            asig.Publica();
        }
    }
    Informe inf;
    auto* maestro = static_cast<FuenteTabla*>(inf.Posee(std::make_unique<FuenteTabla>(db, "prof")));
    auto detalle = std::make_unique<FuenteTabla>(db, "asig");
    detalle->Tabla().Abre();
    detalle->Tabla().FijaIndice("PROF");
    detalle->EnlazaMaestro(maestro, "ABREV");
    inf.datos = maestro;
    Banda& d = inf.AnadeBanda(TipoBanda::Detalle, 20);
    Elemento expr;
    expr.tipo = TipoElemento::Expresion;
    expr.texto = "'Prof. '+[ABREV]";
    d.Anade(expr);
    Banda& s = inf.AnadeBanda(TipoBanda::SubDetalle, 15);
    s.datos = inf.Posee(std::move(detalle));
    s.AnadeCampo("ASIG", 20, 0, 40);
    Documento doc = Maqueta(inf, Fijas);
    ASSERT_EQ(doc.paginas.size(), 1u);
    // P2 has no entries: its sub-detail prints nothing.
    EXPECT_EQ(Orden(doc), V{"DSSDDS"});
    EXPECT_EQ(Textos(doc.paginas[0]), (V{"Prof. P1", "MAT", "FIS", "Prof. P2", "Prof. P3", "LEN"}));
}

TEST(Maquetacion, RectangulosDeLosElementos)
{
    Informe inf;
    inf.pagina.orientacion = Orientacion::Horizontal;
    Banda& b = inf.AnadeBanda(TipoBanda::Detalle, 40);
    b.fuente.puntos = 10;
    b.AnadeEtiqueta("Horario", 10, 5);            // sized by its text
    b.AnadeEtiqueta("Fijo", 100, 5, 30, 12);      // as given
    b.AnadeEtiqueta("Cortado", 1040, 5, 100, 12); // passes the printable width
    b.AnadeEtiqueta("Fuera", 1200, 5, 50, 12);    // wholly beyond it
    b.AnadeRectangulo(300, 2, 80, 30, Pluma::Solida, Relleno::Solido, 0x00FF00);
    b.AnadeLineaHorizontal(0, 38, 500, 2);
    Elemento oculto;
    oculto.texto = "no";
    oculto.imprime = false;
    b.Anade(oculto);
    Documento d = Maqueta(inf, Fijas);
    ASSERT_EQ(d.paginas.size(), 1u);
    const auto& p = d.paginas[0].primitivas;
    ASSERT_EQ(p.size(), 5u);
    const double m = MmAPixeles(10);
    FuenteInforme f10;
    f10.puntos = 10;
    EXPECT_EQ(p[0].rect, (Rect{m + 10, m + 5, AnchoTexto(f10, "Horario") + 1, AltoTexto(f10)}));
    EXPECT_EQ(p[0].recorte, p[0].rect);
    EXPECT_EQ(p[1].rect, (Rect{m + 100, m + 5, 30, 12}));
    // Clipped at the page's printable edge (A4 landscape: 1122.5 - 2 margins).
    EXPECT_EQ(p[2].texto, "Cortado");
    EXPECT_NEAR(p[2].recorte.Derecha(), m + inf.pagina.AnchoImprimible(), 1e-9);
    EXPECT_DOUBLE_EQ(p[2].rect.ancho, 100);
    EXPECT_EQ(p[3].tipo, TipoPrimitiva::Rectangulo);
    EXPECT_EQ(p[3].rect, (Rect{m + 300, m + 2, 80, 30}));
    EXPECT_EQ(p[4].tipo, TipoPrimitiva::Linea);
    EXPECT_EQ(p[4].rect, (Rect{m, m + 38, 500, 2}));
    // Arial is measured with a metric-compatible face: "Horario" at 10 pt is
    // 3278 font units of 1000 (a wider fallback face gives 49 px or more).
    EXPECT_NEAR(AnchoTexto(f10, "Horario"), 3278 * 10 * 96 / 72 / 1000.0, 1.5);
}

TEST(Maquetacion, TreintaMilElementos)
{
    // A timetable-sized band: every element is a value, the layout copies them.
    Fixture f(4);
    Banda& d = f.Detalle();
    d.alto = 200;
    for (int i = 0; i < 30000; ++i)
        d.AnadeEtiqueta("x", (i % 100) * 7, (i / 100) % 190, 6, 8);
    Documento doc = Maqueta(f.inf, Fijas);
    size_t n = 0;
    for (const PaginaMaquetada& p : doc.paginas)
        n += p.primitivas.size();
    EXPECT_GE(n, 4u * 30000u);
}

TEST(Maquetacion, CursorPropioComoElDeLaRejilla)
{
    tvtest::CarpetaTemporal dir;
    const std::string db = dir.Ruta().string();
    plat::Tabla t(db, "prof");
    t.DefCampos() = {{"ABREV", plat::TipoCampo::Caracter, 4}, {"DEPART", plat::TipoCampo::Caracter, 10}};
    t.DefIndices() = {{"ABREV", "", plat::IxNinguna}};
    t.CreaTabla();
    t.Abre();
    for (auto [a, d] : {std::pair{"P4", "MAT"}, {"P1", "MAT"}, {"P3", "LEN"}, {"P2", "MAT"}, {"P5", "MAT"}}) {
        t.Anade();
        t("ABREV").FijaTexto(a);
        t("DEPART").FijaTexto(d);
        t.Publica();
    }
    // The grid: by abbreviation, P2 to P4, only mathematics, on P4.
    t.FijaIndice("ABREV");
    t.FijaRango({"P2"}, {"P4"});
    t.FijaFiltro(plat::Filtro("DEPART", "MAT"));
    t.FijaFiltrada(true);
    t.Ultimo();
    Informe inf;
    inf.datos = inf.Posee(FuenteTabla::Como(t));
    inf.AnadeBanda(TipoBanda::Detalle, 20).AnadeCampo("ABREV", 0, 0, 40);
    Documento d = Maqueta(inf, Fijas);
    EXPECT_EQ(Textos(d.paginas.at(0)), (V{"P2", "P4"}));
    EXPECT_EQ(t("ABREV").ComoTexto(), "P4");
}
