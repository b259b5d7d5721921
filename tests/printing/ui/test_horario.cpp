// The printed timetables as the user gets them: a small timetable printed
// per teacher and as a whole view, read back from the laid-out pages, from
// the PDF (pdftotext) and from PNG images of the pages.
#include "common/ControlDeVentana.h"
#include "common/HojaPrueba.h"
#include "common/HorarioDibujo.h"
#include "common/ModalPrueba.h"
#include "common/ModuloPrueba.h"
#include "common/PdfPrueba.h"
#include "model/Escuela.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/ui/FormSelecImprimir.h"
#include "printing/ui/Horario.h"
#include "printing/ui/Impresion.h"
#include "printing/ui/VentanasImpresion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using namespace inf;
using namespace modelo;
using namespace impresion;
using tvtest::HorarioDibujo;

namespace {

// A fixed date and time passed to the layout, so that what is printed does not change with the
// clock.
const OpcionesMaquetacion Fijas{"01/02/2026", "10:20:30"};

// Counts matches that do not overlap, going on after the end of the last one. The text looked for
// must not be empty, because the search advances by its length.
size_t Cuenta(const std::string& s, const std::string& que)
{
    size_t n = 0;
    for (size_t i = s.find(que); i != std::string::npos; i = s.find(que, i + que.size()))
        ++n;
    return n;
}

// Puts the printing windows' services and the report runner back.
struct GuardaImpresion
{
    ServiciosVentanasImpresion ventanas = VentanasImpresion();
    // Installing a runner returns the one before it, so this line both saves the old runner and
    // leaves none in place until a test installs its own.
    EjecutorInforme ejecutor = InstalaEjecutorInforme({});
    ~GuardaImpresion()
    {
        VentanasImpresion() = ventanas;
        InstalaEjecutorInforme(ejecutor);
    }
};

// Gives the texts in the order they were laid out, one entry per printed text. A page that does
// not exist throws, since it is looked up with at().
std::vector<std::string> TextosPagina(const Documento& d, size_t n)
{
    std::vector<std::string> r;
    for (const Primitiva& p : d.paginas.at(n).primitivas)
        if (p.tipo == TipoPrimitiva::Texto) r.push_back(p.texto);
    return r;
}

// Compares whole texts, not parts of them. That is why the whole views are searched for " Luis
// Gil" with its leading blank and the single timetables for "Luis Gil" without it.
bool Tiene(const std::vector<std::string>& v, const std::string& t)
{
    return std::find(v.begin(), v.end(), t) != v.end();
}

class Horario : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come first: the entities, lines and sessions below are added to the timetable it
        // sets up.
        h.Prepara();
        p1 = HorarioDibujo::Profe("P1", "Ana Ruiz");
        p2 = HorarioDibujo::Profe("P2", "Luis Gil");
        p3 = HorarioDibujo::Profe("P3", "Eva Sanz");
        // The same department in two spellings, with the accented letter in both cases. P2 is
        // given none. The department test relies on this.
        CopiaCampo(Escuela().Profes[p1].Texto2, "Matem\xE1ticas");
        CopiaCampo(Escuela().Profes[p3].Texto2, "MATEM\xC1TICAS");
        g1a = HorarioDibujo::Grupo("1A", "A");
        g1b = HorarioDibujo::Grupo("1B", "B");
        a1 = HorarioDibujo::Aula("A1");
        // Green background, red letters.
        mat = HorarioDibujo::Asignatura("MAT", 0x0000FF00, 0x000000FF);
        len = HorarioDibujo::Asignatura("LEN");
        lMat = HorarioDibujo::Linea(mat, g1a, p1, a1, 20);
        lLen = HorarioDibujo::Linea(len, g1b, p2, a1, 12);
        const int lHis = HorarioDibujo::Linea(len, g1a, p3, a1, 12);
        HorarioDibujo::Pon(h.Anillo(lMat, 2), 1, 2); // Tuesday, hours 3 and 4
        // Day and hour count from zero: this is Monday's first hour, and 4, 5 below is Friday's
        // sixth.
        HorarioDibujo::Pon(h.Anillo(lLen, 1), 0, 0);
        HorarioDibujo::Pon(h.Anillo(lHis, 1), 4, 5);
        ConfigCeldaPorDefecto(formato);
        // Clears the fields of the default cell, so that just the two set below are printed and
        // their texts can be counted.
        std::memset(formato.Items, 0, sizeof formato.Items);
        CopiaCampo(formato.Items[0], "As4");
        CopiaCampo(formato.Items[1], "Gr");
        // The fields stand side by side on one line and leave the right of the cell free, where
        // the colour test reads the background.
        formato.RectItems[0] = {2, 2, 40, 20};
        formato.RectItems[1] = {44, 2, 80, 20};
        formato.NumLineas = 1;
        formato.AltoLinea = 22;
        formato.HoraDesde = 1;
        formato.HoraHasta = Escuela().NumHoras;
        formato.EnColor = 0;
    }

    // Builds the report, prepares it with the fixture's own formato and lays it out. The report
    // stays in informe because some tests go on to use its QR; a second call replaces it.
    // PreparaInforme may change formato, and the change remains for the rest of the test.
    Documento UnoPorProfesor(TOpcionesHorario op = {})
    {
        informe =
            std::make_unique<TFormHorario>(1, op, "IES Pruebas", RegistrosDelModelo(TTipoEntidades::Profes));
        informe->PreparaInforme(formato);
        return Maqueta(informe->QR, Fijas);
    }

    // The frame of the first session cell (Tuesday, hour 3) on page 0.
    static const Primitiva* Marco(const Documento& d, double xMin = 0)
    {
        // Takes the tallest rectangle without filling. The limit of 40 leaves out a one-hour
        // frame, while the two-hour one is 50 high. With equal heights the first found stays. The
        // result is null if there is none, and it points into d, so d must outlive it.
        const Primitiva* r = nullptr;
        for (const Primitiva& p : d.paginas.at(0).primitivas)
            if (p.tipo == TipoPrimitiva::Rectangulo && p.relleno == Relleno::Ninguno && p.rect.x >= xMin &&
                p.rect.alto > 40 && (!r || p.rect.alto > r->rect.alto))
                r = &p;
        return r;
    }

    HorarioDibujo h;
    TFormatoCelda formato;
    std::unique_ptr<TFormHorario> informe;
    int p1 = 0, p2 = 0, p3 = 0, g1a = 0, g1b = 0, a1 = 0, mat = 0, len = 0, lMat = 0, lLen = 0;
};

TEST_F(Horario, UnProfesorEnPdf)
{
    TOpcionesHorario op;
    op.SoloHorarioActual = true;
    op.AbrevActual = "P1";
    // The returned pages are not needed here: the call prepares informe, whose QR is laid out
    // again for the PDF.
    UnoPorProfesor(op);
    const std::filesystem::path pdf = tvtest::CarpetaCapturas() / "horario-profesor.pdf";
    std::string error;
    ASSERT_TRUE(InformeAPdf(informe->QR, pdf, &error, Fijas)) << error;
    const std::string t = tvtest::TextoPdf(pdf);
    for (const char* s : {"HORARIO - PROFESOR", "IES Pruebas", "Velmora V8", "P.: 1", "Lunes", "Martes",
                          "Miercoles", "Jueves", "Viernes", "Ana Ruiz"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // The text taken from the PDF is UTF-8, so the sign takes two bytes here; in the laid-out
    // pages it is the single byte BA.
    EXPECT_NE(t.find("N\xC2\xBA 1"), std::string::npos) << "the first printed is number 1";
    EXPECT_EQ(Cuenta(t, "MAT"), 1u) << "a two-hour session prints its texts once";
    EXPECT_EQ(Cuenta(t, "Luis Gil"), 0u);
    EXPECT_EQ(tvtest::LeeInfoPdf(pdf).paginas, 1);
}

TEST_F(Horario, UnoPorHojaOVariosJuntos)
{
    formato.UnoPorHoja = 1;
    Documento d = UnoPorProfesor();
    ASSERT_EQ(d.paginas.size(), 3u);
    EXPECT_TRUE(Tiene(TextosPagina(d, 2), "Eva Sanz"));

    // A3 landscape holds two columns of timetables: two fill the first,
    // the third stands beside them.
    formato.UnoPorHoja = 0;
    formato.NumLineas = 2;
    TOpcionesHorario op;
    op.PapelHorario = 1;
    op.OrientacionHorario = 1;
    d = UnoPorProfesor(op);
    ASSERT_EQ(d.paginas.size(), 1u);
    // The left edge of a detail band tells its column. The first two must share it, and the third
    // must lie more than five inches to the right, at 96 pixels to the inch.
    std::vector<double> xs;
    for (const BandaImpresa& b : d.paginas[0].bandas)
        if (b.tipo == TipoBanda::Detalle) xs.push_back(b.rect.x);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[0], xs[1]);
    EXPECT_GT(xs[2], xs[0] + 5 * 96);
}

TEST_F(Horario, DepartamentoYListaDeAsignaturas)
{
    formato.ListaProf = 1;
    formato.UnoPorHoja = 1;
    TOpcionesHorario op;
    // Written in lower case on purpose: it has to match both "Matemáticas" and "MATEMÁTICAS",
    // accented letter included. Luis Gil has no department, so two pages remain of three.
    op.DepartamentoHorario = "matem\xE1ticas";
    const Documento d = UnoPorProfesor(op);
    ASSERT_EQ(d.paginas.size(), 2u);
    EXPECT_TRUE(Tiene(TextosPagina(d, 0), "Ana Ruiz"));
    EXPECT_TRUE(Tiene(TextosPagina(d, 0), "N\xBA 1"));
    EXPECT_TRUE(Tiene(TextosPagina(d, 1), "Eva Sanz"));
    // Eva Sanz is the third teacher but the second one printed, and the number counts those
    // printed.
    EXPECT_TRUE(Tiene(TextosPagina(d, 1), "N\xBA 2"));
    // The subject list under the timetable: abbreviation, group, name.
    EXPECT_EQ(Cuenta(tvtest::TextoPdf([&] {
                         // The same layout is written out and read back, and the count covers both
                         // pages. MAT appears once in Ana Ruiz's cell and twice in her list; Eva
                         // Sanz's page adds none, as her line is LEN.
                         const std::filesystem::path pdf = tvtest::CarpetaCapturas() / "horario-lista.pdf";
                         EXPECT_TRUE(EscribePdf(d, pdf));
                         return pdf;
                     }()),
                     "MAT"),
              3u)
        << "the cell and the list's abbreviation and name";
}

TEST_F(Horario, MarcosColoresYBorradorEnPng)
{
    struct Caso
    {
        const char* nombre;
        bool lineas, borrador, color;
    };
    const Caso casos[] = {
        {"lineas solidas y color", true, false, true},
        {"borrador: punteadas, sin color", true, true, false},
        {"sin lineas", false, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        formato.DibujarLineas = k.lineas;
        formato.Borrador = k.borrador;
        formato.EnColor = k.color;
        TOpcionesHorario op;
        op.SoloHorarioActual = true;
        op.AbrevActual = "P1";
        const Documento d = UnoPorProfesor(op);
        // Six letters keep the colon and the rest of the case's name out of the file name and
        // still give three different files.
        const std::filesystem::path png =
            tvtest::CarpetaCapturas() / ("horario-" + std::string(k.nombre).substr(0, 6) + ".png");
        // At 96 dots to the inch one unit of the layout is one pixel, so the positions in m can be
        // used directly on the image.
        ASSERT_TRUE(EscribePng(d, 0, png, 96));
        const QImage img(QString::fromStdString(png.string()));
        ASSERT_FALSE(img.isNull());
        const Primitiva* m = Marco(d);
        // The rectangle is in the layout even when lines are off, so the three cases can look at
        // the same place.
        ASSERT_NE(m, nullptr);
        // Along the frame's left edge: solid dark, dotted broken, none white.
        int oscuros = 0, n = 0;
        // The edge need not fall exactly on a whole pixel, so the column on either side is read
        // too. Four rows are skipped at each end to keep clear of the horizontal edges.
        const int x = static_cast<int>(std::lround(m->rect.x));
        for (int y = static_cast<int>(m->rect.y) + 4; y < static_cast<int>(m->rect.Abajo()) - 4; ++y, ++n)
            oscuros += (qGray(img.pixel(x - 1, y)) < 170 || qGray(img.pixel(x, y)) < 170 ||
                        qGray(img.pixel(x + 1, y)) < 170)
                           ? 1
                           : 0;
        // The frame is 50 high, so after skipping four rows at each end n is 42. A dotted edge
        // must then have from 9 to 32 dark rows, while a solid one needs the full 42.
        if (!k.lineas)
            EXPECT_EQ(oscuros, 0);
        else if (k.borrador)
            EXPECT_TRUE(oscuros > n / 5 && oscuros < n * 4 / 5) << oscuros << "/" << n;
        else
            EXPECT_EQ(oscuros, n);
        // An hour takes 26 with the line height and line count set in SetUp, so two take 52 and
        // the frame is 2 less. Changing those settings changes this number.
        EXPECT_DOUBLE_EQ(m->rect.alto, 2 * 26 - 2) << "one frame over both hours";
        // The line background inside the cell, right of the texts.
        const QColor fondo =
            img.pixelColor(static_cast<int>(m->rect.x) + 90, static_cast<int>(m->rect.y) + 4);
        // The subject's green is used only with colour on; a draft leaves the cell white.
        if (k.color)
            EXPECT_EQ(fondo, QColor(0, 255, 0));
        else
            EXPECT_EQ(fondo, QColor(Qt::white));
    }
}

TEST_F(Horario, VistaCompletaEnCortes)
{
    // A4 landscape with cells of 120 pixels: the week needs several slices.
    formato.AnchoCelda = 116;
    TOpcionesHorario op;
    op.OrientacionHorario = 1;
    // The teachers are passed in an order different from the one they were created in, and the
    // report must keep it.
    TFormHorarios vista(4, op, "IES Pruebas", {p2, p1, p3});
    vista.PreparaInforme(formato);
    // Read after PreparaInforme, which works out the slices from the cell size and the paper. It
    // is a reference into vista.
    const TCortesVista& c = vista.Cortes();
    ASSERT_GT(c.NumPaginas, 1);
    const Documento d = Maqueta(vista.QR, Fijas);
    ASSERT_EQ(d.paginas.size(), static_cast<size_t>(c.NumPaginas));
    for (size_t p = 0; p < d.paginas.size(); ++p) {
        SCOPED_TRACE(p);
        const std::vector<std::string> t = TextosPagina(d, p);
        EXPECT_TRUE(Tiene(t, "HORARIO x PROFESOR"));
        EXPECT_TRUE(Tiene(t, " Luis Gil")) << "teachers by name";
        EXPECT_TRUE(Tiene(t, " Ana Ruiz"));
        EXPECT_TRUE(Tiene(t, " " + std::string(IdiomaActual().NombresDias[c.Dia(static_cast<int>(p), 0)])))
            << "each slice names the day of its first column";
    }
    // Every entity once per slice, in the window's order.
    const std::string pdf = [&] {
        const std::filesystem::path f = tvtest::CarpetaCapturas() / "horarios-profesores.pdf";
        EXPECT_TRUE(EscribePdf(d, f));
        return tvtest::TextoPdf(f);
    }();
    // A name is repeated on each slice, so that a sheet can be read by itself.
    EXPECT_EQ(Cuenta(pdf, "Luis Gil"), static_cast<size_t>(c.NumPaginas));
    EXPECT_LT(pdf.find("Luis Gil"), pdf.find("Ana Ruiz"));
    // The two-hour session prints twice here, whereas a single timetable joins its hours in one
    // frame and prints it once.
    EXPECT_EQ(Cuenta(pdf, "MAT"), 2u) << "each hour of a session in its own column";
    ASSERT_TRUE(EscribePng(d, 0, tvtest::CarpetaCapturas() / "horarios-profesores.png", 96));

    // A range 2 to 3 on every slice; groups print their abbreviations.
    op.DesdeHorario = 2;
    // The range counts positions in the list passed in, not record numbers: 2 to 3 leaves out p2,
    // which comes first, and prints p1 and p3.
    op.HastaHorario = 3;
    TFormHorarios rango(4, op, "IES Pruebas", {p2, p1, p3});
    rango.PreparaInforme(formato);
    const Documento r = Maqueta(rango.QR, Fijas);
    for (size_t p = 0; p < r.paginas.size(); ++p) {
        const std::vector<std::string> t = TextosPagina(r, p);
        EXPECT_FALSE(Tiene(t, " Luis Gil"));
        EXPECT_TRUE(Tiene(t, " Ana Ruiz"));
        EXPECT_TRUE(Tiene(t, " Eva Sanz"));
    }
    TFormHorarios grupos(5, {}, "IES Pruebas", {g1a, g1b});
    grupos.PreparaInforme(formato);
    const std::vector<std::string> g = TextosPagina(Maqueta(grupos.QR, Fijas), 0);
    EXPECT_TRUE(Tiene(g, " 1A"));
    EXPECT_TRUE(Tiene(g, "HORARIO x GRUPO"));
}

TEST_F(Horario, VistaSinEntidadesSoloCabecera)
{
    // With nobody to print there is still one page, the one that carries the title, and not an
    // empty document.
    TFormHorarios vista(6, {}, "IES Pruebas", {});
    vista.PreparaInforme(formato);
    const Documento d = Maqueta(vista.QR, Fijas);
    ASSERT_EQ(d.paginas.size(), 1u);
    EXPECT_TRUE(Tiene(TextosPagina(d, 0), "HORARIO x AULA"));
}

TEST_F(Horario, HorasHastaSeAjustaAlDia)
{
    // PreparaInforme works on the fixture's formato itself, so the last hour it settles on can be
    // read back from there.
    formato.HoraHasta = 9;
    UnoPorProfesor();
    EXPECT_EQ(formato.HoraHasta, Escuela().NumHoras);
}

// Whatever the paper, every day and hour of the week prints whole and
// nothing is cut at the printable area's edge: a timetable larger than the
// sheet is drawn shrunk to it, a whole view goes on in slices; one that fits
// is not shrunk. A 6 x 12 week is wider than A4 portrait in the rooms'
// stock cells and taller than A4 landscape; 7 x 20 is the largest week.
TEST_F(Horario, CadaDiaYHoraEnLaHoja)
{
    struct Caso
    {
        int vista; // 1..3 one timetable per entity, 4..6 the whole view
        int orientacion;
        int dias, horas;
        // Whether the page has to be shrunk to fit the sheet.
        bool encoge;
        int anchoCelda = 0; // 0: the view's stock cell
    };
    const Caso casos[] = {
        {1, 0, 6, 12, false},
        {1, 0, 7, 20, true},
        {1, 1, 6, 12, true},
        {1, 1, 7, 20, true},
        {2, 0, 6, 12, false},
        {2, 0, 7, 20, true},
        {2, 1, 6, 12, true},
        {2, 1, 7, 20, true},
        {3, 0, 6, 12, true},
        {3, 0, 7, 20, true},
        {3, 1, 6, 12, true},
        {3, 1, 7, 20, true},
        {4, 0, 6, 12, false},
        {4, 0, 7, 20, false},
        {4, 1, 6, 12, false},
        {4, 1, 7, 20, false},
        {5, 0, 6, 12, false},
        {5, 0, 7, 20, false},
        {5, 1, 6, 12, false},
        {5, 1, 7, 20, false},
        {6, 0, 6, 12, false},
        {6, 0, 7, 20, false},
        {6, 1, 6, 12, false},
        {6, 1, 7, 20, false},
        // A whole view whose names and one cell are wider than the sheet.
        {6, 0, 5, 6, true, 760},
    };
    // Indexed by vista, which starts at 1, so the first entry just fills the place of 0.
    const int formatos[7] = {
        0, FormatoProfe, FormatoGrupo, FormatoAula, FormatoProfes, FormatoGrupos, FormatoAulas};
    for (const Caso& c : casos) {
        const std::string nombre = "vista " + std::to_string(c.vista) +
                                   (c.orientacion ? " horizontal " : " vertical ") + std::to_string(c.dias) +
                                   "x" + std::to_string(c.horas);
        SCOPED_TRACE(nombre);
        // Sets up a week of another size, so the teacher, the group and the room are made anew for
        // each case and SetUp's numbers are not used.
        h.Prepara(c.dias, c.horas);
        const int p = HorarioDibujo::Profe("P1", "Ana Ruiz");
        const int g = HorarioDibujo::Grupo("1A", "A");
        const int a = HorarioDibujo::Aula("A1");
        // The week's first and last hours hold a session each.
        HorarioDibujo::Pon(h.Anillo(HorarioDibujo::Linea(HorarioDibujo::Asignatura("PRI"), g, p, a), 1), 0,
                           0);
        // Counted from zero, so a 7 x 20 week places this one at 6, 19. If the two corners print,
        // neither the last day nor the last hour was lost.
        HorarioDibujo::Pon(h.Anillo(HorarioDibujo::Linea(HorarioDibujo::Asignatura("ULT"), g, p, a), 1),
                           c.dias - 1, c.horas - 1);
        std::vector<std::string> buscados{"PRI", "ULT"};
        for (int i = 0; i < c.horas; ++i) {
            buscados.push_back("h" + std::to_string(i + 1));
            // There are two rows of texts per hour, the odd ones for the half hours. Hour 20
            // therefore uses row 38, still within the 40.
            CopiaCampo(PresentacionActual().TextosHoras[2 * i].Texto, buscados.back().c_str());
        }
        for (int d = 0; d < c.dias; ++d)
            buscados.emplace_back(IdiomaActual().NombresDias[d]);
        TFormatoCelda f;
        FormatoVistaPorDefecto(f, formatos[c.vista]);
        // Set after the stock layout is loaded, which would otherwise overwrite it. The cell width
        // below follows for the same reason.
        f.HoraHasta = c.horas;
        if (c.anchoCelda) f.AnchoCelda = c.anchoCelda;
        TOpcionesHorario op;
        op.OrientacionHorario = c.orientacion;
        // Both owners live outside the branches because qr points into whichever one is filled,
        // and the layout below still needs it.
        std::unique_ptr<TFormHorario> uno;
        std::unique_ptr<TFormHorarios> todos;
        Informe* qr = nullptr;
        if (c.vista <= 3) {
            uno = std::make_unique<TFormHorario>(c.vista, op, "IES Pruebas",
                                                 RegistrosDelModelo(c.vista == 1   ? TTipoEntidades::Profes
                                                                    : c.vista == 2 ? TTipoEntidades::Grupos
                                                                                   : TTipoEntidades::Aulas));
            uno->PreparaInforme(f);
            qr = &uno->QR;
        } else {
            todos = std::make_unique<TFormHorarios>(c.vista, op, "IES Pruebas",
                                                    std::vector<int>{c.vista == 4   ? p
                                                                     : c.vista == 5 ? g
                                                                                    : a});
            todos->PreparaInforme(f);
            qr = &todos->QR;
        }
        const Documento d = Maqueta(*qr, Fijas);
        ASSERT_FALSE(d.paginas.empty());
        // A shrunk page is laid out larger than the sheet.
        const double anchoHoja = MmAPixeles(c.orientacion ? 297 : 210);
        EXPECT_EQ(d.paginas[0].ancho > anchoHoja + 1e-6, c.encoge) << d.paginas[0].ancho;
        EXPECT_EQ(tvtest::CortadasEnLaHoja(d), std::vector<std::string>{});
        const std::filesystem::path pdf =
            tvtest::CarpetaCapturas() /
            ("hoja-" + std::to_string(c.vista) + "-" + std::to_string(c.orientacion) + "-" +
             std::to_string(c.dias) + "x" + std::to_string(c.horas) + ".pdf");
        ASSERT_TRUE(EscribePdf(d, pdf));
        // Whole words are looked up, so finding h10 does not count as finding h1.
        const std::set<std::string> palabras = tvtest::PalabrasPdf(pdf);
        for (const std::string& b : buscados)
            EXPECT_TRUE(palabras.count(b)) << b << " is not in the printed text";
        // The sheet chosen, whatever the page was laid out on; the preview
        // and the images draw it the same way.
        const std::pair<int, int> a4 = c.orientacion ? std::pair{842, 595} : std::pair{595, 842};
        const tvtest::InfoPdf info = tvtest::LeeInfoPdf(pdf);
        ASSERT_FALSE(info.tamanos.empty());
        EXPECT_EQ(info.tamanos[0], a4);
        const std::filesystem::path png = tvtest::CarpetaCapturas() / "hoja.png";
        // At 72 dots to the inch a pixel is a point, so the image must measure the same as the
        // PDF's page.
        ASSERT_TRUE(EscribePng(d, 0, png, 72));
        const QImage img(QString::fromStdString(png.string()));
        EXPECT_EQ(std::pair(img.width(), img.height()), a4);
    }
}

// The print command's side: the dialog scripted, the report handed to a
// runner, the colour flag as before afterwards.
TEST_F(Horario, ImprimirDesdeLaVentanaDeSoluciones)
{
    // Comes first so that it is destroyed after the locals below, and it restores the services
    // even if an ASSERT leaves the test early.
    GuardaImpresion guarda;

    bool acepta = true;
    std::string titulo;
    VentanasImpresion().Ejecuta = [&](QDialog& d) {
        auto* s = qobject_cast<TFormSelecImprimir*>(&d);
        // Any dialog other than the selection is cancelled, so an unexpected one cannot leave the
        // test waiting.
        if (!s) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(tvtest::VentanaViva<TFormSelecImprimir>("FormSelecImprimir"), s);
        titulo = s->windowTitle().toStdString();
        EXPECT_TRUE(tvtest::Control<QCheckBox>(*s, "CBColor").isChecked());
        tvtest::Control<QCheckBox>(*s, "CBColor").setChecked(false);
        tvtest::Control<QCheckBox>(*s, "CBBorrador").setChecked(true);
        tvtest::Control<QCheckBox>(*s, "CBLineas").setChecked(false);
        tvtest::Control<QLineEdit>(*s, "EdAbrevHorarios").setText(QStringLiteral("P3,P2"));
        // Cancels after the boxes have been changed, so that the second print can show that the
        // changes reach the layout through OK alone.
        if (!acepta) return static_cast<int>(QDialog::Rejected);
        s->BOKClick();
        return s->result();
    };
    std::vector<std::string> textos;
    int informes = 0;
    // Stands in for the printer or the preview: it lays the report out and keeps the texts of its
    // pages, and the count tells whether anything was printed.
    InstalaEjecutorInforme([&](Informe& i) {
        ++informes;
        const Documento d = Maqueta(i, Fijas);
        for (size_t p = 0; p < d.paginas.size(); ++p)
            for (const std::string& t : TextosPagina(d, p))
                textos.push_back(t);
    });
    // Colour and lines start on and the script turns them off, so the values checked after the
    // print cannot be mere leftovers.
    formato.EnColor = 1;
    formato.DibujarLineas = 1;
    InstantaneaImpresion s;
    s.frente = MarcoFrente::Soluc;
    s.paginaSoluc = "TabProfe";
    s.vista = 1;
    // A pointer to the fixture's layout: what the dialog accepts is written straight into it.
    s.formato = &formato;
    s.abrevActual = "P1";
    s.nombreCentro = "IES Pruebas";
    // The choice of report follows from the window and page in the snapshot, and the same snapshot
    // then supplies the data to print it.
    ImprimeEleccion(EligeInforme(s, {}), s);
    EXPECT_EQ(titulo, "Selecci\xC3\xB3n de profesores");
    ASSERT_EQ(informes, 1);
    EXPECT_TRUE(Tiene(textos, "Eva Sanz"));
    EXPECT_TRUE(Tiene(textos, "Luis Gil"));
    EXPECT_FALSE(Tiene(textos, "Ana Ruiz"));
    EXPECT_EQ(formato.EnColor, 1) << "colour holds for one print only";
    EXPECT_EQ(formato.Borrador, 1) << "the other looks stay in the layout";
    EXPECT_EQ(formato.DibujarLineas, 0);

    acepta = false;
    // The first print left the draft on. It is cleared here so that a cancelled dialog that still
    // wrote its boxes would be noticed.
    formato.Borrador = 0;
    ImprimeEleccion(EligeInforme(s, {}), s);
    EXPECT_EQ(informes, 1) << "cancel prints nothing";
    EXPECT_EQ(formato.Borrador, 0);
}

TEST_F(Horario, DialogoSegunLaPagina)
{
    struct Caso
    {
        int vista;
        const char* titulo;
        bool departamento, actual;
    };
    // Views 1 to 3 print one timetable per entity and offer the current one and the subject list,
    // so one flag serves both boxes. The department goes with the teachers' views, 1 and 4.
    const Caso casos[] = {
        {1, "Selecci\xC3\xB3n de profesores", true, true},
        {3, "Selecci\xC3\xB3n de horarios de aulas", false, true},
        {4, "Selecci\xC3\xB3n de horarios de profesores", true, false},
        {5, "Selecci\xC3\xB3n de horarios de grupos", false, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.titulo);
        TFormSelecImprimir d(k.vista, formato);
        d.TituloVista();
        EXPECT_EQ(d.windowTitle().toStdString(), k.titulo);
        // The dialog is not shown, so isVisible would be false throughout; isVisibleTo tells what
        // would be seen if it were.
        EXPECT_EQ(tvtest::Control<QComboBox>(d, "EdDepart").isVisibleTo(&d), k.departamento);
        EXPECT_EQ(tvtest::Control<QCheckBox>(d, "CBHorActual").isVisibleTo(&d), k.actual);
        EXPECT_EQ(tvtest::Control<QCheckBox>(d, "CBListaProf").isVisibleTo(&d), k.actual);
        EXPECT_TRUE(tvtest::Control<QLineEdit>(d, "EdAbrevHorarios").isVisibleTo(&d));
        tvtest::Control<QLineEdit>(d, "EdDesde").setText(QStringLiteral(" 3"));
        // Has no leading digits, so it reads as 0 and not as an error.
        tvtest::Control<QLineEdit>(d, "EdHasta").setText(QStringLiteral("cinco"));
        tvtest::Control<QLineEdit>(d, "EdAbrevHorarios").setText(QStringLiteral(" 1A,2B  "));
        tvtest::Control<QComboBox>(d, "EdDepart").setEditText(QStringLiteral("Matemáticas "));
        const TOpcionesHorario o = d.Opciones();
        EXPECT_EQ(o.DesdeHorario, 3);
        EXPECT_EQ(o.HastaHorario, 0);
        // The leading blank stays inside the first entry and only the ones at the end are cut.
        EXPECT_EQ(o.ListaAbrevHorarios, ", 1A,2B,");
        EXPECT_EQ(o.DepartamentoHorario, k.departamento ? "Matem\xE1ticas" : "");
    }
    // A draft clears the colour.
    formato.EnColor = 1;
    TFormSelecImprimir d(1, formato);
    // The colour box is left as it was, so the clearing has to come from accepting a draft.
    tvtest::Control<QCheckBox>(d, "CBBorrador").setChecked(true);
    d.BOKClick();
    EXPECT_EQ(formato.EnColor, 0);
    EXPECT_EQ(formato.Borrador, 1);
}

} // namespace

namespace {

// With the data module: the records come from the teachers' work table in
// the order of the data module's index, read through a cursor of the
// report's own.
class HorarioConModulo : public tvtest::ConModulo
{
  protected:
    void SetUp() override
    {
        // The base comes first because it sets up the data module that M() gives access to.
        tvtest::ConModulo::SetUp();
        h.Prepara();
        // The names are not in alphabetical order, so the order by name differs from the order of
        // the rows and a test can tell which one was used.
        const char* profes[][2] = {{"P1", "Luis Gil"}, {"P2", "Ana Ruiz"}, {"P3", "Eva Sanz"}};
        {
            // The rows are added through a separate table object on the same file. It goes out of
            // scope before the module's own table is opened, which then finds them already there.
            plat::Tabla t(M().TablaProf.BaseDatos(), M().TablaProf.NombreTabla());
            t.Abre();
            for (auto& p : profes) {
                // Each teacher goes into the model as well as the table, in the same order: the
                // records come from the table and the timetables from the model.
                HorarioDibujo::Profe(p[0], p[1]);
                t.Anade();
                t("ABREV").FijaTexto(p[0]);
                t("NOMBRE").FijaTexto(p[1]);
                t.Publica();
            }
        }
        M().TablaProf.Abre();
        ConfigCeldaPorDefecto(formato);
        formato.HoraDesde = 1;
        formato.HoraHasta = Escuela().NumHoras;
    }
    HorarioDibujo h;
    TFormatoCelda formato;
};

TEST_F(HorarioConModulo, RegistrosDeLaTablaEnElOrdenDelModulo)
{
    GuardaImpresion guarda;
    VentanasImpresion().Ejecuta = [](QDialog& d) {
        auto* s = qobject_cast<TFormSelecImprimir*>(&d);
        if (!s) return static_cast<int>(QDialog::Rejected);
        tvtest::Control<QLineEdit>(*s, "EdDesde").setText(QStringLiteral("2"));
        tvtest::Control<QLineEdit>(*s, "EdHasta").setText(QStringLiteral("3"));
        s->BOKClick();
        return s->result();
    };
    std::vector<std::string> textos;
    InstalaEjecutorInforme([&](Informe& i) {
        const Documento d = Maqueta(i, Fijas);
        for (size_t p = 0; p < d.paginas.size(); ++p)
            for (const std::string& t : TextosPagina(d, p))
                textos.push_back(t);
    });
    plat::Tabla& t = M().TablaProf;
    // The index gives the printing order, and the cursor is left on the last row so that a print
    // moving this table would be noticed at the end.
    t.FijaIndice("NOMBRE");
    t.Ultimo();
    const int64_t actual = t.NumRegistro();

    InstantaneaImpresion s;
    s.frente = MarcoFrente::Soluc;
    s.paginaSoluc = "TabProfe";
    s.vista = 1;
    s.formato = &formato;
    ImprimeEleccion(EligeInforme(s, {}), s);
    // By name: Ana Ruiz, Eva Sanz, Luis Gil; positions 2 and 3 print.
    EXPECT_FALSE(Tiene(textos, "Ana Ruiz"));
    EXPECT_TRUE(Tiene(textos, "Eva Sanz"));
    EXPECT_TRUE(Tiene(textos, "Luis Gil"));
    // The texts are in printing order, so number 1 has to appear before Eva Sanz's name. The
    // search stops at her name and returns that same position if the number is not found.
    const auto nEva = std::find(textos.begin(), textos.end(), "Eva Sanz");
    EXPECT_TRUE(std::find(textos.begin(), nEva, "N\xBA 1") != nEva) << "Eva Sanz is the first printed";
    EXPECT_EQ(t.NumRegistro(), actual) << "the work table did not move";
}

// What is on screen is written before a print: a row that cannot be is said
// as any command's error, whatever its kind (here the system's), and the
// print does not go on; nothing of it leaves the print command.
TEST_F(HorarioConModulo, UnaFilaQueNoSePuedeEscribirAntesDeImprimirSeDice)
{
    plat::Tabla& t = M().TablaProf;
    t.Primero();
    // Edited but not posted: this is the pending row that PublicaEdicionesPendientes has to write.
    t.Edita();
    t("NOMBRE").FijaTexto("Luisa Gil");
    // The hook runs before the row is written and throws a system error, which is not one of the
    // table's own kind.
    t.AntesDePublicar = [](plat::Tabla&) { throw std::system_error(EIO, std::generic_category()); };
    plat::Contestador caja;
    // Starts as true, so the false checked below can only have come from the call.
    bool publicadas = true;
    EXPECT_NO_THROW(publicadas = PublicaEdicionesPendientes());
    EXPECT_FALSE(publicadas);
    ASSERT_EQ(caja.Cajas().size(), 1u);
    EXPECT_EQ(caja.Cajas()[0].texto, plat::TextoErrorSistema(EIO));
    // The hook goes before the edit is dropped; left in place it would throw again if the row were
    // posted while the test is taken down.
    t.AntesDePublicar = nullptr;
    t.Cancela();
}

} // namespace
