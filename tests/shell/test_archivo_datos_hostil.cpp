// Damaged and hostile data files are refused with a message and leave the data
// set that was open exactly as it was.
#include "shell/ArchivoDatos.h"

#include "common/CarpetaTemporal.h"
#include "common/EscuelaDeArchivo.h"
#include "common/ModeloLimpio.h"
#include "common/Restaura.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Mensajes.h"
#include "shell/LecturaDatos.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace entorno::imagen;
using namespace entorno;
using namespace modelo;

namespace {

// Offsets of the sections of the school's file.
struct Secciones
{
    // Byte offsets from the start of the image, in the order the sections are stored; `fin` is one
    // past the last byte.
    size_t cab, nom, gr, pr, au, lin, ap, con, mat, comD, ses, comS, tex, com, fin;
};

// Walks the layout by adding up section sizes. The record counts are those of the school that
// EscuelaCompleta builds, so a change there needs the same change here.
Secciones Calcula(const std::string& img)
{
    Secciones s{};
    size_t pos = 0;
    // The header is 31 words, one tag and 30 integers, each ended by one space. The image must
    // hold that many spaces: a failed find gives npos, and adding 1 would wrap back to 0.
    for (int i = 0; i < 31; ++i)
        pos = img.find(' ', pos) + 1;
    s.cab = pos;
    s.nom = s.cab;
    s.gr = s.nom + 3 * TamImagenNomAsig;
    s.pr = s.gr + 2 * TamImagenEntidad;
    s.au = s.pr + 3 * TamImagenEntidad;
    s.lin = s.au + 2 * TamImagenEntidad;
    s.ap = s.lin + 4 * TamImagenLineaAsig;
    s.con = s.ap + TamImagenAsigProf;
    // The connection records are a fixed block of 1000, used or not; the matrix cells after them
    // are stored only as far as they exist, 9 here.
    s.mat = s.con + 1000 * TamImagenConexion;
    s.comD = s.mat + 9 * TamImagenCelda;
    s.ses = s.comD + 1200;
    s.comS = s.ses + 10 * TamImagenSesion;
    s.tex = s.comS + 1200;
    s.com = s.tex + 2 * TamImagenTextoLibre;
    s.fin = s.com + 7 * TamImagenComentario;
    return s;
}

// The header with integer `n` (0-based) replaced by `valor`.
std::string ConEntero(const std::string& img, int n, const std::string& valor)
{
    // Splits the header into words, swaps one and joins them again, copying the body unchanged. A
    // value of another length shifts the body, so offsets computed for the original image no
    // longer fit the result.
    const size_t cab = Calcula(img).cab;
    std::istringstream in(img.substr(0, cab));
    std::vector<std::string> t;
    for (std::string w; in >> w;)
        t.push_back(w);
    // Word 0 is the tag, so integer 0 is word 1; `n` must lie in 0..29, as nothing checks it.
    t[1 + n] = valor;
    std::string r;
    for (const std::string& w : t)
        r += w + " ";
    return r + img.substr(cab);
}

// Works on its own copy of the image and keeps its length, so the offsets in `sec_` stay valid and
// calls can be chained.
std::string ConI32(std::string img, size_t off, int32_t v)
{
    PonI32(reinterpret_cast<uint8_t*>(img.data()), static_cast<int>(off), v);
    return img;
}

class ArchivoHostil : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        tvtest::EscuelaCompleta();
        buena_ = ImagenArchivoDatos();
        sec_ = Calcula(buena_);
        // Ties the counts in Calcula to the real image. Without it, a damaged field could land in
        // the wrong record and be refused for another reason.
        ASSERT_EQ(sec_.fin, buena_.size());
        // The open data set, with unsaved changes.
        ASSERT_EQ(LeerImagenDatos(buena_), 1);
        // Set after the load and before the snapshot, so that a refused read that touched the flag
        // would show.
        Escuela().DatosModificados = 1;
        antes_ = ImagenArchivoDatos();
    }

    // Refused with one error box; the open data set is untouched.
    void Rechazado(const std::string& archivo, const std::string& que)
    {
        SCOPED_TRACE(que);
        plat::Contestador resp;
        EXPECT_EQ(LeerImagenDatos(archivo), 0);
        // An assertion, since the next line indexes the first box; it leaves only this helper, and
        // the calling test goes on.
        ASSERT_EQ(resp.Cajas().size(), 1u);
        EXPECT_EQ(resp.Cajas()[0].tipo, plat::TipoMensaje::Error);
        EXPECT_EQ(Escuela().DatosModificados, 1);
        EXPECT_EQ(Escuela().HayDatos, 1);
        EXPECT_EQ(Escuela().HaySolucion, 1);
        EXPECT_EQ(Escuela().Grupos[0].Ocupacion[0], 0) << "occupancy kept";
        EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), antes_), "");
    }

    std::string buena_, antes_;
    Secciones sec_{};
};

} // namespace

TEST_F(ArchivoHostil, TruncadoEnCadaSeccion)
{
    // A cut at an offset loses that whole section, and the ones with an addend end inside one.
    // `cab - 1` loses just the space after the last integer, `fin - 1` just the last byte.
    const size_t cortes[] = {
        0,         5,        sec_.cab - 1, sec_.cab,    sec_.gr,       sec_.pr,   sec_.au,  sec_.lin,
        sec_.ap,   sec_.con, sec_.con + 1, sec_.mat,    sec_.mat + 30, sec_.comD, sec_.ses, sec_.ses + 99,
        sec_.comS, sec_.tex, sec_.com,     sec_.fin - 1};
    for (size_t n : cortes)
        Rechazado(buena_.substr(0, n), "cut at " + std::to_string(n));
}

TEST_F(ArchivoHostil, CabecerasImposibles)
{
    struct Caso
    {
        int entero;
        // Text, so that a case can hold what no 32-bit integer can, such as 99999999999 or x.
        const char* valor;
        const char* texto; // expected start of the message
    } casos[] = {
        {0, "0", "El archivo est"},
        {0, "8", "El archivo est"},
        {1, "0", "El archivo est"},
        {1, "21", "El archivo est"},
        {2, "1201", "Este archivo no cabe"},
        {2, "-1", "El archivo est"},
        {3, "401", "Este archivo no cabe"},
        {4, "99999", "Este archivo no cabe"},
        {5, "-400", "El archivo est"},
        {6, "6001", "Este archivo no cabe"},
        {7, "501", "Este archivo no cabe"},
        {8, "12000", "Este archivo no cabe"},
        {8, "-1", "El archivo est"},
        {9, "3001", "Este archivo no cabe"},
        {9, "2147483647", "Este archivo no cabe"},
        {10, "-2", "El archivo est"},
        {10, "21", "El archivo est"},
        {18, "2", "El archivo est"},
        {3, "99999999999", "El archivo est"},
        {3, "x", "El archivo est"},
    };
    for (const Caso& c : casos) {
        const std::string que = "integer " + std::to_string(c.entero) + " = " + c.valor;
        Rechazado(ConEntero(buena_, c.entero, c.valor), que);
        // Rechazado keeps its boxes to itself, so the image is read a second time to look at the
        // wording.
        plat::Contestador resp;
        LeerImagenDatos(ConEntero(buena_, c.entero, c.valor));
        ASSERT_EQ(resp.Cajas().size(), 1u);
        EXPECT_EQ(resp.Cajas()[0].texto.rfind(c.texto, 0), 0u) << que << ": " << resp.Cajas()[0].texto;
    }
}

TEST_F(ArchivoHostil, MagiasAjenas)
{
    Rechazado("PK\x03\x04 esto no es un archivo de datos", "zip");
    Rechazado(std::string(200, 'T') + " 1 2", "long word");
    Rechazado("", "empty");
    std::string b = buena_;
    // The rest of the image is good, so only this character can cause the refusal.
    b[7] = 'X';
    Rechazado(b, "eighth character");
}

TEST_F(ArchivoHostil, ReferenciasFueraDeRango)
{
    struct Caso
    {
        // Section start, plus record index times record size, plus the field's place in the
        // record: `ses + 2 * TamImagenSesion + 52` is the ring link of the third session. With ten
        // sessions, link 10 is the first out of range, while 0 is in range but breaks the ring.
        size_t off;
        int32_t valor;
        const char* que;
    } casos[] = {
        {sec_.nom + TamImagenNomAsig + 0, 5, "subject name slot 1 claims Id 5"},
        {sec_.gr + 0, 399, "group slot 0 claims Id 399"},
        {sec_.pr + TamImagenEntidad * 2, -1, "teacher Id -1"},
        {sec_.lin + 36, 5000, "line group index"},
        {sec_.lin + 40, -2, "line teacher index"},
        {sec_.lin + TamImagenLineaAsig + 32, MaxNomAsig, "line subject index"},
        {sec_.ap + 24, 400, "subject-teacher teacher index"},
        {sec_.ses + 0, MaxLineasAsig, "session line"},
        {sec_.ses + 36, 30000, "session reassigned group"},
        {sec_.ses + 40, -5, "session reassigned teacher"},
        {sec_.ses + 44, 400, "session reassigned room"},
        {sec_.ses + 52, 10, "ring link past the last session"},
        {sec_.ses + 52, -1, "negative ring link"},
        {sec_.ses + TamImagenSesion * 2 + 52, 0, "ring that does not close"},
        {sec_.tex + 12, 99999, "free-text room"},
        {sec_.com + 4, -3, "comment entity"},
        {sec_.con + TamImagenConexion + 24, 1000, "matrix rows"},
        {sec_.con + TamImagenConexion + 28, 31, "matrix columns beyond the week"},
        {sec_.mat + 0, -7, "matrix cell line"},
        {sec_.mat + 20, MaxSesiones, "matrix cell session"},
    };
    for (const Caso& c : casos)
        Rechazado(ConI32(buena_, c.off, c.valor), c.que);

    // A line's connection number outside 0..999.
    std::string b = buena_;
    // The field is 16 bits wide; ConI32 would also overwrite the two bytes after it.
    PonI16(reinterpret_cast<uint8_t*>(b.data()), static_cast<int>(sec_.lin + 90), 1000);
    Rechazado(b, "connection number");
}

TEST_F(ArchivoHostil, MatrizMayorQueElArchivo)
{
    // Many rows claimed by a file that holds few cells: refused before any
    // allocation of that size.
    std::string b = ConI32(buena_, sec_.con + TamImagenConexion + 24, 99);
    // 99 rows by 30 columns claim 2970 cells, where the file holds 9.
    b = ConI32(b, sec_.con + TamImagenConexion + 28, 30);
    Rechazado(b, "rows beyond the file");
}

TEST_F(ArchivoHostil, ArchivoQueNoExiste)
{
    tvtest::CarpetaTemporal dir;
    plat::Contestador resp;
    EXPECT_EQ(LeerArchivoDatos((dir / "NADA.DAT").string()), 0);
    ASSERT_EQ(resp.Cajas().size(), 1u);
    EXPECT_EQ(resp.Cajas()[0].texto, "Imposible abrir archivo.");
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), antes_), "");
}

TEST_F(ArchivoHostil, ConfiguracionNoSeLeeSiSeRechaza)
{
    int leidas = 0;
    ServiciosArchivo s;
    s.LeerConfiguracion = [&](const std::string&) { ++leidas; };
    auto servicios = tvtest::Instalado(InstalaServiciosArchivo, s);
    // Everything before the sessions is intact, so the read gets well into the file before it
    // fails.
    Rechazado(buena_.substr(0, sec_.ses), "cut");
    EXPECT_EQ(leidas, 0);
}

TEST_F(ArchivoHostil, PosicionesDeTextosFueraDeLaSemana)
{
    // Not refused: like a session outside the week, the text is dropped.
    std::string b = buena_;
    PonI16(reinterpret_cast<uint8_t*>(b.data()), static_cast<int>(sec_.tex), 60);
    plat::Contestador resp;
    ASSERT_EQ(LeerImagenDatos(b), 1);
    EXPECT_EQ(Escuela().TextosLibres[0].Posicion, -1);
    // Only the text with the bad position is dropped; its neighbour keeps its own.
    EXPECT_EQ(Escuela().TextosLibres[1].Posicion, 20);
}
