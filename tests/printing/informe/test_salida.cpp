// What the runner writes, read back as a user's tools read it: the PDF's
// text and page sizes through poppler, pixels of the PNG pages.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/HojaPrueba.h"
#include "common/PdfPrueba.h"
#include "printing/informe/Render.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace inf;

namespace {

const OpcionesMaquetacion Fijas{"01/02/2026", "10:20:30"};

// Two pages: a header with the page number, a title, 60 rows and a footer.
struct DosPaginas
{
    Informe inf;
    int fila = 0;
    DosPaginas(Papel papel, Orientacion o)
    {
        inf.pagina.papel = papel;
        inf.pagina.orientacion = o;
        inf.datos = inf.Posee(std::make_unique<FuenteNecesidad>([this] { return ++fila <= 60; }));
        inf.antesDeImprimir = [this](Informe&) { fila = 0; };
        Banda& c = inf.AnadeBanda(TipoBanda::CabeceraPagina, 30);
        c.AnadeEtiqueta("Velmora V8", 0, 0);
        c.AnadeSistema(DatoSistema::NumeroPagina, "P.: ", 300, 0);
        c.lineaAbajo = true;
        Banda& t = inf.AnadeBanda(TipoBanda::Titulo, 40);
        t.fuente.negrita = true;
        t.fuente.puntos = 12;
        t.AnadeEtiqueta("Lista de a\xF1os y d\xED"
                        "as",
                        0, 5);
        Banda& d = inf.AnadeBanda(TipoBanda::Detalle, 30);
        d.AnadeSistema(DatoSistema::NumeroDetalle, "N\xBA ", 0, 0);
        d.AnadeSistema(DatoSistema::Fecha, "", 100, 0);
        inf.AnadeBanda(TipoBanda::PiePagina, 20).AnadeEtiqueta("Pie", 0, 0);
    }
};

} // namespace

TEST(Salida, PdfDeDosPaginasEnCadaPapel)
{
    tvtest::CarpetaTemporal dir;
    struct Caso
    {
        Papel papel;
        Orientacion o;
        std::pair<int, int> tamano; // points
    } casos[] = {
        {Papel::A4, Orientacion::Vertical, {595, 842}},
        {Papel::A4, Orientacion::Horizontal, {842, 595}},
        {Papel::A3, Orientacion::Vertical, {842, 1191}},
        {Papel::A3, Orientacion::Horizontal, {1191, 842}},
    };
    for (const Caso& c : casos) {
        DosPaginas r(c.papel, c.o);
        // A3 portrait holds the 60 rows on one page: fewer rows fit the others.
        // The rows' height keeps them to two pages on every sheet.
        r.inf.BuscaBanda(TipoBanda::Detalle)->alto = c.papel == Papel::A4
                                                         ? (c.o == Orientacion::Vertical ? 30 : 20)
                                                         : (c.o == Orientacion::Vertical ? 45 : 30);
        std::filesystem::path pdf = dir / "informe.pdf";
        std::string error;
        ASSERT_TRUE(InformeAPdf(r.inf, pdf, &error, Fijas)) << error;
        tvtest::InfoPdf info = tvtest::LeeInfoPdf(pdf);
        ASSERT_EQ(info.paginas, 2);
        for (auto t : info.tamanos)
            EXPECT_EQ(t, c.tamano);
        std::string p1 = tvtest::TextoPaginaPdf(pdf, 1), p2 = tvtest::TextoPaginaPdf(pdf, 2);
        EXPECT_NE(p1.find("Lista de años y días"), std::string::npos) << p1;
        EXPECT_NE(p1.find("P.: 1"), std::string::npos);
        EXPECT_NE(p1.find("Nº 1 "), std::string::npos);
        EXPECT_NE(p1.find("01/02/2026"), std::string::npos);
        EXPECT_NE(p1.find("Pie"), std::string::npos);
        EXPECT_NE(p2.find("P.: 2"), std::string::npos);
        EXPECT_NE(p2.find("Nº 60"), std::string::npos);
        EXPECT_EQ(p2.find("Lista de"), std::string::npos); // the title only on the first page
        EXPECT_NE(p2.find("Pie"), std::string::npos);
    }
}

TEST(Salida, PdfQueNoSePuedeEscribir)
{
    tvtest::CarpetaTemporal dir;
    DosPaginas r(Papel::A4, Orientacion::Vertical);
    std::string error;
    EXPECT_FALSE(InformeAPdf(r.inf, dir / "no" / "existe" / "x.pdf", &error, Fijas));
    EXPECT_FALSE(error.empty());
    // An existing file is replaced whole, never left half written.
    std::filesystem::path pdf = dir / "x.pdf";
    ASSERT_TRUE(InformeAPdf(r.inf, pdf, &error, Fijas));
    EXPECT_EQ(tvtest::LeeInfoPdf(pdf).paginas, 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Ruta()), {}), 1);
}

TEST(Salida, PngMarcosYRellenos)
{
    tvtest::CarpetaTemporal dir;
    Informe inf;
    Banda& b = inf.AnadeBanda(TipoBanda::Detalle, 200);
    b.AnadeRectangulo(0, 0, 200, 100, Pluma::Solida, Relleno::Ninguno);     // solid frame
    b.AnadeRectangulo(300, 0, 200, 100, Pluma::Punteada, Relleno::Ninguno); // dotted frame
    b.AnadeRectangulo(0, 120, 100, 50, Pluma::Ninguna, Relleno::Solido, 0x3366CC);
    b.AnadeRectangulo(200, 120, 100, 50, Pluma::Ninguna, Relleno::Cruz, 0xCC0000);
    std::vector<std::filesystem::path> png = InformeAPng(inf, dir / "marcos.png", 96, nullptr, Fijas);
    ASSERT_EQ(png.size(), 1u);
    EXPECT_EQ(png[0].filename(), "marcos-1.png");
    QImage img(QString::fromStdString(png[0].string()));
    ASSERT_EQ(img.width(), 794); // A4 at 96 dpi
    ASSERT_EQ(img.height(), 1123);
    const int m = 38; // 10 mm
    // Along the top edge of each frame: all dark (solid), dark and light (dotted).
    int solida = 0, punteada = 0;
    for (int x = 10; x < 190; ++x) {
        solida += tvtest::Oscuro(img, m + x, m);
        punteada += tvtest::Oscuro(img, m + 300 + x, m);
    }
    EXPECT_EQ(solida, 180);
    EXPECT_GT(punteada, 30);
    EXPECT_LT(punteada, 150);
    // Inside the frames nothing is painted.
    EXPECT_EQ(img.pixel(m + 100, m + 50), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(m + 50, m + 145), qRgb(0x33, 0x66, 0xCC));
    // A hatched fill paints its lines in its colour over the white page.
    int rojos = 0, blancos = 0;
    for (int x = 210; x < 290; ++x) {
        QRgb p = img.pixel(m + x, m + 145);
        rojos += p == qRgb(0xCC, 0, 0);
        blancos += p == qRgb(255, 255, 255);
    }
    EXPECT_GT(rojos, 5);
    EXPECT_GT(blancos, 40);
}

TEST(Salida, CapturaDeUnaPagina)
{
    DosPaginas r(Papel::A4, Orientacion::Vertical);
    Banda& d = *r.inf.BuscaBanda(TipoBanda::Detalle);
    d.AnadeRectangulo(250, 2, 120, 24, Pluma::Punteada, Relleno::Solido, 0xFFFF99);
    Elemento largo;
    largo.texto = "Un texto que no cabe en su rect\xE1ngulo se corta en su borde";
    largo.x = 255, largo.y = 6, largo.ancho = 110, largo.alto = 14;
    d.Anade(largo);
    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    std::string error;
    auto png = InformeAPng(r.inf, (carpeta + "/informe.png").toStdString(), 96, &error, Fijas);
    ASSERT_EQ(png.size(), 2u) << error;
    QImage img(QString::fromStdString(png[0].string()));
    // The clipped text leaves nothing between its rectangle and the frame's edge.
    const int m = 38;
    for (int y = m + 72; y < m + 70 + 24; ++y)
        for (int x = m + 366; x < m + 368; ++x)
            ASSERT_FALSE(tvtest::Oscuro(img, x, y)) << x << "," << y;
}

TEST(Salida, MemoPartidoEnLineasYRecortadoASuAlto)
{
    tvtest::CarpetaTemporal dir;
    Informe inf;
    Banda& b = inf.AnadeBanda(TipoBanda::Detalle, 100);
    Elemento memo;
    memo.tipo = TipoElemento::Memo;
    memo.texto = "primera segunda tercera cuarta quinta sexta";
    memo.x = 0, memo.y = 0, memo.ancho = 60, memo.alto = 3 * AltoTexto(memo.fuente);
    b.Anade(memo);
    std::filesystem::path pdf = dir / "memo.pdf";
    ASSERT_TRUE(InformeAPdf(inf, pdf, nullptr, Fijas));
    std::string t = tvtest::TextoPdf(pdf);
    // One word a line, three lines high: the rest is cut at its rectangle.
    EXPECT_LT(t.find("primera"), t.find("segunda"));
    EXPECT_NE(t.find("primera\n"), std::string::npos) << t;
    EXPECT_NE(t.find("tercera"), std::string::npos);
    Documento d = Maqueta(inf, Fijas);
    EXPECT_TRUE(d.paginas[0].primitivas[0].multilinea);
    EXPECT_DOUBLE_EQ(d.paginas[0].primitivas[0].recorte.alto, memo.alto);
}

// A table that needs more than the sheet's printable area is laid out on a
// page that holds it and drawn shrunk to the sheet, margins kept: the PDF and
// the images keep the sheet's size and show the table's far edge; a sheet
// that holds the table draws it as it is.
TEST(Salida, TablaMayorQueLaHojaSeDibujaEncogida)
{
    tvtest::CarpetaTemporal dir;
    struct Caso
    {
        const char* nombre;
        Papel papel;
        Orientacion o;
        double anchoNecesario, altoNecesario;
        double escala;
        std::pair<int, int> png; // at 96 dpi
    } casos[] = {
        {"twice as wide as A4 portrait", Papel::A4, Orientacion::Vertical, 1436.2, 0, 0.5, {794, 1123}},
        {"taller than A4 landscape", Papel::A4, Orientacion::Horizontal, 0, 1436.2, 0.5, {1123, 794}},
        {"both: the larger shrink wins", Papel::A4, Orientacion::Vertical, 1436.2, 4188.8, 0.25, {794, 1123}},
        {"A3 landscape holds it", Papel::A3, Orientacion::Horizontal, 1436.2, 0, 1, {1587, 1123}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Informe inf;
        inf.pagina.papel = c.papel;
        inf.pagina.orientacion = c.o;
        inf.pagina.anchoNecesario = c.anchoNecesario;
        inf.pagina.altoNecesario = c.altoNecesario;
        EXPECT_NEAR(inf.pagina.Escala(), c.escala, 1e-3);
        const double ancho = c.anchoNecesario > 0 ? c.anchoNecesario : 400;
        const double alto = c.altoNecesario > 0 ? c.altoNecesario : 100;
        EXPECT_GE(inf.pagina.AnchoImprimible(), ancho);
        EXPECT_GE(inf.pagina.AltoImprimible(), alto);
        // A frame around the whole table and a word at its far corner.
        Banda& b = inf.AnadeBanda(TipoBanda::Detalle, alto);
        b.AnadeRectangulo(0, 0, ancho, alto, Pluma::Solida, Relleno::Ninguno);
        b.AnadeEtiqueta("FIN", ancho - 40, alto - 30, 36, 24);
        const Documento d = Maqueta(inf, Fijas);
        ASSERT_EQ(d.paginas.size(), 1u);
        EXPECT_NEAR(d.paginas[0].escala, c.escala, 1e-3);
        EXPECT_EQ(tvtest::CortadasEnLaHoja(d), std::vector<std::string>{});
        const std::filesystem::path pdf = dir / "tabla.pdf";
        ASSERT_TRUE(EscribePdf(d, pdf));
        EXPECT_NE(tvtest::TextoPdf(pdf).find("FIN"), std::string::npos);
        const std::filesystem::path png = dir / "tabla.png";
        ASSERT_TRUE(EscribePng(d, 0, png, 96));
        const QImage img(QString::fromStdString(png.string()));
        ASSERT_EQ(std::pair(img.width(), img.height()), c.png);
        // The frame's right and bottom edges, drawn shrunk within the
        // sheet's 10 mm margins.
        const int m = 38;
        const int derecha = m + static_cast<int>(ancho * c.escala) - 1;
        const int abajo = m + static_cast<int>(alto * c.escala) - 1;
        int oscuros = 0;
        for (int dx = -1; dx <= 1; ++dx)
            oscuros += tvtest::Oscuro(img, derecha + dx, (m + abajo) / 2);
        EXPECT_GT(oscuros, 0) << "right edge near " << derecha;
        oscuros = 0;
        for (int dy = -1; dy <= 1; ++dy)
            oscuros += tvtest::Oscuro(img, (m + derecha) / 2, abajo + dy);
        EXPECT_GT(oscuros, 0) << "bottom edge near " << abajo;
    }
}
