// Data files of earlier format letters, their old solution files and the OEM
// conversion: one small synthetic file per letter, laid out here byte by byte.
#include "shell/FormatosAntiguos.h"

#include "common/CarpetaTemporal.h"
#include "common/EscuelaDeArchivo.h"
#include "common/ModeloLimpio.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

// Builds one fixed-size binary record as a string of zero bytes. The setters write a value at a
// byte offset and return the record itself, so a layout reads as one chain ending in S(). Bytes
// that no setter touches stay zero, which also terminates short texts. Offsets are not checked:
// offset plus field width must stay within the size given to the constructor.
class Registro
{
  public:
    explicit Registro(int tam) : b_(static_cast<size_t>(tam), '\0') {}
    // Copies the characters without a terminator; the zero after a text is there because the
    // record started out zeroed.
    Registro& T(int off, const std::string& t)
    {
        std::memcpy(&b_[off], t.data(), t.size());
        return *this;
    }
    // Low byte first: 2 * 256 + 4 = 516 is stored as 04 02.
    Registro& I16(int off, int v)
    {
        b_[off] = static_cast<char>(v & 0xFF);
        b_[off + 1] = static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    // Also low byte first: 0x123456 becomes 56 34 12 00.
    Registro& I32(int off, int v)
    {
        for (int i = 0; i < 4; ++i)
            b_[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Registro& U8(int off, int v)
    {
        b_[off] = static_cast<char>(v);
        return *this;
    }
    // The reference is valid while the record lives; on a temporary record it must be used or
    // copied within the same expression.
    const std::string& S() const { return b_; }

  private:
    std::string b_;
};

// One subject name "Ma\xA4ana"/"MAT" (0xA4 is n-tilde in OEM 850) and "LEN", a
// group "1AB", a teacher "ANA" whose hour 1 of day 0 is prohibited, a room
// "A1", one line MAT/1AB/ANA/A1 in connection 12 (kind 'F' where the letter
// has one), one subject-teacher row LEN/ANA, the data comment.
std::string ArchivoAntiguo(char L, char decima = '1')
{
    const int dias = 5, horas = 6;
    // The prefix has eight characters, so the format letter sits at index 8 and the digit after
    // the point at index 10. Tests patch and check those positions.
    std::string magia = "TARVEL-V";
    magia += L;
    magia += ".";
    magia += decima;
    magia += "0E";
    // NumDias NumHoras Corte1 Corte2 MaxH MinH NomAsig Grupos Profes Aulas Lineas Corte3 Corte4 Medias
    // AsigProf
    std::string f = magia + " 5 6 45 0 5 1 2 1 1 1 1 0 0 0 1 ";

    // Subject names.
    for (int i = 0; i < 2; ++i) {
        // The literal is split after \xA4 because a hex escape takes every hex digit that follows,
        // and the next letter, 'a', is one.
        const std::string nombre = i == 0 ? "Ma\xA4"
                                            "ana"
                                          : "Lengua";
        const std::string abrev = i == 0 ? "MAT" : "LEN";
        // Letters are compared as characters, where '2' to '9' sort before 'A'. Up to '4' a name
        // record has no byte for the weight, which the test then expects to be 1.
        if (L <= '4') {
            f += Registro(26).T(0, nombre).T(21, abrev).S();
        } else if (L <= 'B') {
            // From '5' to 'B' the digit in the magic decides the name width: '0' means 27-byte
            // records with the abbreviation at 21, otherwise 47 bytes with it at 41. Both end in
            // the weight byte 3.
            if (decima == '0')
                f += Registro(27).T(0, nombre).T(21, abrev).U8(26, 3).S();
            else
                f += Registro(47).T(0, nombre).T(41, abrev).U8(46, 3).S();
        } else if (L == 'C') {
            f += Registro(56).T(0, nombre).T(41, abrev).T(46, abrev + "8").U8(55, 3).S();
        } else {
            f += Registro(68)
                     .T(0, nombre)
                     .T(41, abrev)
                     .T(46, abrev + "8")
                     .U8(55, 3)
                     .I32(56, 0x123456)
                     .I32(60, 2)
                     .I32(64, 9)
                     .S();
        }
    }
    // Entities, then their grids.
    auto entidad = [&](const std::string& abrev, const std::string& nombre, int limites,
                       const std::string& texto2, const std::string& pref) {
        // The lambda returns by value, so the bytes are copied before the temporary record is
        // destroyed. The limits go into one 16-bit field: the teacher's 516 holds the maximum 4 in
        // its low byte and the minimum 2 in its high byte.
        if (L <= '9') return Registro(37).T(0, nombre).T(21, abrev).I16(26, limites).S();
        if (L <= 'B')
            return Registro(L == 'A' ? 98 : 100).T(0, nombre).T(41, abrev).I16(46, limites).T(49, pref).S();
        return Registro(144)
            .I16(0, 77)
            .T(2, nombre)
            .T(43, abrev)
            .I16(48, limites)
            .T(50, texto2)
            .T(92, pref)
            .S();
    };
    // Grids have one cell per hour before '9', 5 * 6 = 30, and one per half-hour from '9' on, 60.
    const int celdas = L < '9' ? dias * horas : dias * horas * 2;
    std::string libre(static_cast<size_t>(celdas), '.');
    std::string prohibida = libre;
    // Index 1 is hour 1 of day 0 in an hour grid. In a half-hour grid that hour covers cells 2 and
    // 3, and just cell 3 is marked here.
    prohibida[L < '9' ? 1 : 3] = 'x';
    f += entidad("1AB", "", 30, "", "") + libre;
    f += entidad("ANA", "Ana", 2 * 256 + 4, "Ciencias", "") + prohibida;
    f += entidad("A1", "Aula 1", 25, "B", "") + libre;

    // The line.
    Registro l(L <= '8' ? 42 : L <= 'A' ? 100 : L <= 'C' ? 102 : L == 'D' ? 106 : 136);
    // The four abbreviations keep their 5-byte slots in all letters; the fields after byte 20 move
    // from one layout to the next.
    l.T(0, "MAT").T(5, "1AB").T(10, "ANA").T(15, "A1");
    // Connection 12 is written at offset 32, then 42, then 44 for 'B' to 'D', and 58 from 'E' on.
    // A reader using a neighbour's layout would therefore miss it. The 'D' branch alone adds the
    // kind 'F' at 46.
    if (L <= '8')
        l.U8(20, 3).T(21, "1 1 1").I16(29, 25).U8(31, 'N').I16(32, 12).T(34, "3");
    else if (L <= 'A')
        l.T(20, "3").T(24, "1 1 1").I16(39, 25).U8(41, 'N').I16(42, 12).T(44, "3").T(59, "1..3");
    else if (L == 'B')
        l.T(20, "3").T(24, "1 1 1").I16(40, 25).U8(42, 'N').I16(44, 12).T(46, "3");
    else if (L == 'C')
        l.T(21, "3").T(25, "1 1 1").I16(40, 25).U8(42, 'N').I16(44, 12).T(46, "3");
    else if (L == 'D')
        l.T(21, "3").T(25, "1 1 1").I16(40, 25).U8(42, 'N').I16(44, 12).U8(46, 'F').I16(48, 2).T(50, "3");
    else
        l.T(21, "3").T(25, "1 1 1").I16(54, 25).U8(56, 'N').I16(58, 12).I16(60, 29999).I16(64, 2).T(66, "3");
    f += l.S();

    // The header announces one subject-teacher row for every letter, but the row itself is written
    // from 'A' on, so the reader must not look for it in earlier files.
    if (L >= 'A') f += Registro(85).T(0, "LEN").T(5, "1").T(11, "A").T(15, "ANA").U8(65, 2).U8(75, 1).S();
    if (L >= '4') f += Registro(1200).T(0, "Comentario \xA4").S();
    // Record 12 alone gets the colour 0xABCDEF, so a reader that is off by one record picks up the
    // colour 1 instead.
    if (L >= 'D')
        for (int j = 0; j < 1000; ++j)
            f += Registro(16).I32(4, j == 12 ? 0xABCDEF : 1).I32(8, 3).I32(12, 4).S();
    return f;
}

class FormatosAntiguos : public tvtest::ConModeloLimpio
{
};

} // namespace

TEST_F(FormatosAntiguos, UnArchivoPorLetra)
{
    const char letras[] = "23456789ABCDEFG";
    for (const char* p = letras; *p; ++p) {
        const char L = *p;
        SCOPED_TRACE(std::string("letter ") + L);
        // Emptied for each letter, so that no checked value can be left over from the previous
        // file.
        tvtest::ModeloVacio();
        // Declared inside the loop, so the boxes counted at the end belong to this letter.
        plat::Contestador resp;
        // The message shows the reader's own box text when there is one; the empty() test keeps
        // the index 0 from being used on an empty list.
        ASSERT_EQ(LeerImagenDatos(ArchivoAntiguo(L)), 1)
            << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        EXPECT_EQ(Escuela().HayDatos, 1);
        EXPECT_EQ(Escuela().HaySolucion, 0);
        EXPECT_EQ(Escuela().MarcaArchivoLeido[8], L);
        EXPECT_EQ(Escuela().NumDias, 5);
        EXPECT_EQ(Escuela().NumHoras, 6);
        // The header value packs two breaks as first + 21 * second: 45 % 21 = 3 goes to Corte1 and
        // 45 / 21 = 2 to Corte5.
        EXPECT_EQ(Escuela().Corte1, 3) << "45 carries two breaks";
        EXPECT_EQ(Escuela().Corte5, 2);
        EXPECT_EQ(Escuela().NumNomAsig, 2);
        EXPECT_STREQ(Escuela().NomAsig[0].ABREV, "MAT");
        EXPECT_EQ(Escuela().NomAsig[1].Id, 1);
        EXPECT_EQ(Escuela().NomAsig[0].POND, L <= '4' ? 1 : 3);
        // OEM text before 'B' only.
        EXPECT_EQ(static_cast<unsigned char>(Escuela().NomAsig[0].NOMBRE[2]), L < 'B' ? 0xF1 : 0xA4);
        if (L < 'D') {
            EXPECT_EQ(Escuela().NomAsig[1].ESTILOFOND, 4);
        } else {
            EXPECT_EQ(Escuela().NomAsig[1].COLORFONDO, 0x123456);
        }
        // Group parts from its abbreviation.
        EXPECT_STREQ(Escuela().Grupos[0].ABREV, "1AB");
        // The last character is the group, the one before it the course, and the rest the level:
        // "1AB" gives 1, A and B.
        EXPECT_STREQ(Escuela().Grupos[0].NIVEL(), "1");
        EXPECT_STREQ(Escuela().Grupos[0].CURSO(), "A");
        EXPECT_STREQ(Escuela().Grupos[0].GRUPO(), "B");
        // Teacher limits and grid.
        EXPECT_EQ(Escuela().Profes[0].MAXHDIA, L == '2' ? 5 : 4);
        EXPECT_EQ(Escuela().Profes[0].MINHDIA, L == '2' ? 1 : 2);
        EXPECT_EQ(Escuela().Profes[0].Cuadro[3], 'x');
        // Before '9' the single mark on hour 1 spreads over cells 2 and 3. From '9' on the file
        // marks cell 3 alone, so cell 2 stays free.
        EXPECT_EQ(Escuela().Profes[0].Cuadro[2], L < '9' ? 'x' : '.') << "an hour becomes two half-hours";
        // The value 77 is stored in entity records from 'C' on; for earlier letters 10 is
        // expected.
        EXPECT_EQ(Escuela().Profes[0].N, L < 'C' ? 10 : 77);
        if (L >= 'C') {
            EXPECT_STREQ(Escuela().Profes[0].DEPART(), "Ciencias");
        }
        // The line, resolved.
        const TLineaAsig& lin = Escuela().LineasAsig[0];
        EXPECT_EQ(lin.ID, 0);
        EXPECT_EQ(lin.IdNomAsig, 0);
        EXPECT_EQ(lin.IdGrupo, 0);
        EXPECT_EQ(lin.IdProf, 0);
        EXPECT_EQ(lin.IdAula, 0);
        EXPECT_EQ(lin.IdActiv, VACIO);
        EXPECT_STREQ(lin.NHORAS, "3");
        EXPECT_STREQ(lin.SESI, "1 1 1");
        EXPECT_EQ(lin.NALUM, 25);
        // The 'F' in the 'D' record sends connection 12 to NCONFLEX and leaves NCON empty. The
        // other letters put it in NCON.
        if (L == 'D') {
            EXPECT_EQ(lin.NCONFLEX, 12);
            EXPECT_EQ(lin.NCON, VACIO);
            EXPECT_EQ(Escuela().ConexionesFlexibles, 1);
        } else {
            EXPECT_EQ(lin.NCON, 12);
        }
        // In the expected text the leading 1 of "1..3" becomes A, while the dots and the final 3
        // stay as they were.
        if (L == '9') {
            EXPECT_STREQ(lin.PREF, "A..3") << "digit codes of letter 9 become letters";
        }
        // Subject-teacher rows from 'A', the data comment from '4', connections from 'D'.
        if (L >= 'A') {
            EXPECT_EQ(Escuela().AsigProf[0].IdNomAsig, 1);
            EXPECT_EQ(Escuela().AsigProf[0].IdProfes[0], 0);
            EXPECT_EQ(Escuela().AsigProf[0].NGR[0], 2);
        } else {
            EXPECT_EQ(Escuela().AsigProf[0].ID, VACIO);
        }
        // Ten characters stop just before the blank and the OEM byte, so the comparison is the
        // same whether or not the letter is converted.
        EXPECT_EQ(std::string(Escuela().ComentarioDatos).substr(0, 10), L >= '4' ? "Comentario" : "");
        // Files without connection records must end up with the colour ColorConexion gives for
        // that number.
        EXPECT_EQ(Escuela().Conexiones[12].COLORFONDO, L >= 'D' ? 0xABCDEF : ColorConexion(12));
        EXPECT_EQ(Escuela().Conexiones[12].Filas, 0);
        EXPECT_TRUE(resp.Cajas().empty());
    }
}

TEST_F(FormatosAntiguos, LeerGuardarLeerEsEstable)
{
    // Letters before 'A' count subject-teacher rows in the header but hold
    // none: the count read must be the one a save keeps.
    const char letras[] = "23456789ABCDEFG";
    for (const char* p = letras; *p; ++p) {
        SCOPED_TRACE(std::string("letter ") + *p);
        tvtest::ModeloVacio();
        plat::Contestador resp;
        ASSERT_EQ(LeerImagenDatos(ArchivoAntiguo(*p)), 1);
        EXPECT_EQ(Escuela().NumAsigProf, *p >= 'A' ? 1 : 0);
        const int filas = Escuela().NumAsigProf;
        // The image is in the current format, so from here on the old file no longer matters:
        // reading the image and building it again must give the same bytes.
        const std::string guardado = ImagenArchivoDatos();
        tvtest::ModeloVacio();
        ASSERT_EQ(LeerImagenDatos(guardado), 1);
        EXPECT_EQ(Escuela().NumAsigProf, filas);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary images.
        EXPECT_TRUE(ImagenArchivoDatos() == guardado) << "a second save changes the file";
    }
}

TEST_F(FormatosAntiguos, NombresDeLaLetra5SegunLaMagia)
{
    // The fixture writes the name width that goes with each digit, so finding LEN in the second
    // record proves that the first was skipped with the right size.
    for (char decima : {'0', '1'}) {
        tvtest::ModeloVacio();
        ASSERT_EQ(LeerImagenDatos(ArchivoAntiguo('5', decima)), 1) << decima;
        EXPECT_STREQ(Escuela().NomAsig[1].ABREV, "LEN");
        EXPECT_EQ(Escuela().NomAsig[1].POND, 3);
    }
    // The wrong size for the magic's promise leaves the file short: refused.
    tvtest::ModeloVacio();
    // Two names of 27 bytes are announced as 47 bytes each, so the reader needs 2 * 20 = 40 bytes
    // more than the file has.
    std::string f = ArchivoAntiguo('5', '0');
    f[10] = '1';
    plat::Contestador resp;
    EXPECT_EQ(LeerImagenDatos(f), 0);
    EXPECT_EQ(resp.Cajas().size(), 1u);
}

TEST_F(FormatosAntiguos, GrupoDeCuatroLetras)
{
    std::string f = ArchivoAntiguo('3');
    // The first match is the group's own record, since the entities come before the line.
    // Replacing four bytes also overwrites the zero after "1AB", so the file keeps its length and
    // later records do not shift.
    const size_t p = f.find("1AB");
    f.replace(p, 4, std::string("12CD"));
    ASSERT_EQ(LeerImagenDatos(f), 1);
    EXPECT_STREQ(Escuela().Grupos[0].NIVEL(), "12");
    EXPECT_STREQ(Escuela().Grupos[0].CURSO(), "C");
    EXPECT_STREQ(Escuela().Grupos[0].GRUPO(), "D");
}

TEST_F(FormatosAntiguos, TruncadosYCuentasImposibles)
{
    tvtest::EscuelaCompleta();
    const std::string antes = ImagenArchivoDatos();
    for (char L : {'2', '9', 'C', 'G'}) {
        const std::string f = ArchivoAntiguo(L);
        // The cuts lose the last byte, half the file, or part of the header itself, which is 45
        // bytes long: 13 of magic and 32 of numbers.
        for (size_t n : {f.size() - 1, f.size() / 2, static_cast<size_t>(40)}) {
            plat::Contestador resp;
            EXPECT_EQ(LeerImagenDatos(f.substr(0, n)), 0) << L << " cut at " << n;
            EXPECT_EQ(resp.Cajas().size(), 1u);
        }
    }
    std::string f = ArchivoAntiguo('E');
    // The five counts are subjects, groups, teachers, rooms and lines; the third, teachers,
    // becomes 99999.
    f.replace(f.find(" 2 1 1 1 1 "), 11, " 2 1 99999 1 1 ");
    plat::Contestador resp;
    EXPECT_EQ(LeerImagenDatos(f), 0);
    ASSERT_EQ(resp.Cajas().size(), 1u);
    EXPECT_EQ(resp.Cajas()[0].texto, "Este archivo no cabe en la memoria.");
    // After twelve truncated files and the impossible count, the model must still give the image
    // taken before the first of them: a refused read changes nothing.
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), antes), "");
}

TEST_F(FormatosAntiguos, LetrasHaJ)
{
    // Letter 'J': subject names of 72 bytes, entities of 432, lines of 156; the
    // rest as the current format. Build it from a current file of an empty-ish model.
    tvtest::EscuelaCompleta();
    // Reading the model's own image first puts it in the state the reader leaves, and the file k
    // is built from that state.
    ASSERT_EQ(LeerImagenDatos(ImagenArchivoDatos()), 1);
    const std::string k = ImagenArchivoDatos();
    size_t pos = 0;
    // The text header ends at its 31st blank; pos then points at the first binary record.
    for (int i = 0; i < 31; ++i)
        pos = k.find(' ', pos) + 1;
    std::string j = k.substr(0, pos);
    j[8] = 'J';
    // q walks through the current image by full record sizes while j receives the shorter old
    // records. The counts 3, 7 and 4 must match the model of EscuelaCompleta, or q would leave the
    // record boundaries.
    size_t q = pos;
    for (int i = 0; i < 3; ++i, q += TamImagenNomAsig)
        j += k.substr(q, 72);
    for (int i = 0; i < 7; ++i, q += TamImagenEntidad)
        j += k.substr(q, 432);
    for (int i = 0; i < 4; ++i, q += TamImagenLineaAsig) {
        const std::string r = k.substr(q, TamImagenLineaAsig);
        // 0..23 texts, 24..39 old indices, then EDIFICIO.. as the current record from 52 on, no
        // ACTIV/IdActiv.
        std::string o = r.substr(0, 24) + r.substr(32, 16) + r.substr(52, 168 - 52);
        // 24 + 16 + 116 = 156: bytes 24 to 31 and 48 to 51 of the current record are left out.
        ASSERT_EQ(o.size(), 156u);
        j += o;
    }
    // Subject-teacher rows and the 1000 headers as they are; no matrices before 'K'.
    j += k.substr(q, TamImagenAsigProf);
    q += TamImagenAsigProf;
    std::string cabeceras = k.substr(q, 1000 * TamImagenConexion);
    // Byte 20 of the header of connection 1 is cleared because its nine cells are skipped below; a
    // header that still announced them would make the reader take the following data for cells.
    cabeceras[TamImagenConexion + 20] = 0; // no matrix word
    j += cabeceras;
    q += 1000 * TamImagenConexion + 9 * TamImagenCelda;
    j += k.substr(q);
    tvtest::ModeloVacio();
    plat::Contestador resp;
    ASSERT_EQ(LeerImagenDatos(j), 1) << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
    EXPECT_EQ(Escuela().MarcaArchivoLeido[8], 'J');
    EXPECT_EQ(Escuela().NomAsig[2].ACTIV, 0);
    EXPECT_STREQ(Escuela().Profes[1].ABREV, "LUIS");
    EXPECT_EQ(Escuela().Profes[1].Reservado1, 0);
    EXPECT_STREQ(Escuela().LineasAsig[2].SESICON, "1 1");
    EXPECT_EQ(Escuela().LineasAsig[2].NCON, 1);
    EXPECT_EQ(Escuela().LineasAsig[2].IdActiv, VACIO);
    EXPECT_EQ(Escuela().Conexiones[1].Celdas, nullptr);
    // The sessions come after the skipped cells, so a correct position shows that the later parts
    // of the file still line up.
    EXPECT_EQ(Escuela().Sesiones[6].Posicion, 24);
}

// ---- old solution files ----

namespace {

// Builds a solution file with one session and a comment. The number in the header is the index of
// the last session, so 0 means one. The position is in the unit of the letter: whole hours up to
// '8', half-hours in the other layout, where the length 2 likewise becomes 4.
std::string SolucionAntigua(char L, int posicionHoras)
{
    std::string magia = "TARVEL-V";
    magia += L;
    magia += ".10E";
    std::string f = magia + " 0 ";
    if (L <= '8') {
        f += Registro(33)
                 .T(0, "MAT")
                 .T(5, "1AB")
                 .T(10, "ANA")
                 .T(15, "A1")
                 .I16(25, 0)
                 .U8(27, 1)
                 .U8(28, posicionHoras)
                 .U8(29, 2)
                 .I16(30, 25)
                 .U8(32, 'N')
                 .S();
    } else {
        f += Registro(78)
                 .T(0, "MAT")
                 .T(5, "1AB")
                 .T(10, "ANA")
                 .T(20, "A1")
                 .I16(46, 0)
                 .U8(48, 1)
                 .I16(50, posicionHoras)
                 .U8(52, 4)
                 .I16(54, 25)
                 .U8(56, 'N')
                 .I16(58, 12)
                 .I16(64, 1)
                 .S();
    }
    f += Registro(1200).T(0, "Sol").S();
    return f;
}

} // namespace

TEST_F(FormatosAntiguos, SolucionAntiguaYSusTextos)
{
    tvtest::CarpetaTemporal dir;
    // The data must be read first, because the solution names its subject, group, teacher and room
    // by abbreviation and these are resolved against the model.
    ASSERT_EQ(LeerImagenDatos(ArchivoAntiguo('5')), 1);
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(dir / "CENTRO.R03", SolucionAntigua('5', 5), plat::Enlace::Reemplaza));
    // Free texts of letter '5': position byte (hours), three abbreviations, five lines.
    std::string t = "TARVEL-V5.10E 2 ";
    // A record is 1 position byte, three 5-byte abbreviations and five lines of 26 bytes: 1 + 15 +
    // 130 = 146. The teacher is in the first slot and the group in the second. Position 255 is
    // expected to read back as -1.
    t += Registro(146).U8(0, 2).T(1, "ANA").T(16, "Reuni\xA2n").S();
    t += Registro(146).U8(0, 255).T(6, "1AB").T(16, "nada").S();
    ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "CENTRO.T03", t, plat::Enlace::Reemplaza));

    // The extension letter changes from R to T or from S to L; folder, base name and number stay.
    EXPECT_EQ(RutaTextosAntiguos((dir / "CENTRO.R03").string()), (dir / "CENTRO.T03").string());
    EXPECT_EQ(RutaTextosAntiguos("X.S01"), "X.L01");
    plat::Contestador resp;
    ASSERT_EQ(LeerSolucionAntigua((dir / "CENTRO.R03").string()), 1)
        << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
    EXPECT_EQ(Escuela().HaySolucion, 1);
    EXPECT_EQ(Escuela().UltimaSesion, 0);
    const TSesion& s = Escuela().Sesiones[0];
    // Position and length are doubled: hour 5 and two hours become cell 10 and four half-hours, so
    // cells 10 to 13 hold session index 0.
    EXPECT_EQ(s.Posicion, 10) << "hour 5 is cell 10";
    EXPECT_EQ(s.Duracion, 4);
    EXPECT_EQ(s.Linea, 0);
    EXPECT_EQ(s.IdGrupo, 0);
    EXPECT_EQ(s.IdProf, 0);
    EXPECT_EQ(s.NCON, 12) << "before 'B' the line's connection";
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[10], 0);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[13], 0);
    EXPECT_EQ(Escuela().NumTextosLibres, 2);
    EXPECT_EQ(Escuela().TextosLibres[0].Posicion, 4) << "free-text hours are doubled like the sessions'";
    EXPECT_EQ(Escuela().TextosLibres[0].IdProf, 0);
    // Index 5 follows the five letters "Reuni", where the OEM byte 0xA2 must have become 0xF3.
    EXPECT_EQ(static_cast<unsigned char>(Escuela().TextosLibres[0].Lineas[0][5]), 0xF3) << "OEM before 'B'";
    EXPECT_EQ(Escuela().TextosLibres[1].Posicion, -1);
    EXPECT_EQ(Escuela().TextosLibres[1].IdGrupo, 0);
    EXPECT_STREQ(Escuela().ComentarioSolucion, "Sol");
}

TEST_F(FormatosAntiguos, SolucionAntiguaSinTextosYRechazos)
{
    tvtest::CarpetaTemporal dir;
    ASSERT_EQ(LeerImagenDatos(ArchivoAntiguo('E')), 1);
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(dir / "CENTRO.R01", SolucionAntigua('E', 7), plat::Enlace::Reemplaza));
    // There is no CENTRO.T01 in the folder; the solution is accepted all the same and has no free
    // texts.
    ASSERT_EQ(LeerSolucionAntigua((dir / "CENTRO.R01").string()), 1);
    EXPECT_EQ(Escuela().Sesiones[0].Posicion, 7);
    EXPECT_EQ(Escuela().NumTextosLibres, 0);
    EXPECT_EQ(Escuela().Sesiones[0].NCON, 12);

    // A placed solution survives refused files.
    struct Caso
    {
        std::string contenido;
        // A null text means that one box is expected but its wording is not compared.
        const char* texto;
    } casos[] = {
        {"TARVEL-V3.00E 0 " + std::string(40, '\0'), "Archivo incompatible."},
        {"NADA 0 ", "Archivo incompatible."},
        {"TARVEL-VE.00E 12000 ", "Este archivo no cabe en la memoria."},
        {SolucionAntigua('E', 7).substr(0, 60), nullptr},
        {"TARVEL-VE.00E 1 " + SolucionAntigua('E', 7).substr(16, 78) + SolucionAntigua('E', 7).substr(16),
         nullptr},
    };
    // The fourth file stops inside its 78-byte record. The fifth repeats that record: substr(16)
    // skips the 16-byte header, and the new header's 1 announces two sessions. Both want cells 7
    // to 10 of the same group, teacher and room.
    for (const Caso& c : casos) {
        ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "CENTRO.R02", c.contenido, plat::Enlace::Reemplaza));
        plat::Contestador resp;
        EXPECT_EQ(LeerSolucionAntigua((dir / "CENTRO.R02").string()), 0);
        ASSERT_EQ(resp.Cajas().size(), 1u);
        if (c.texto) {
            EXPECT_EQ(resp.Cajas()[0].texto, c.texto);
        }
        // Position 7 and its occupied cell come from CENTRO.R01, so a rejected file must leave
        // both the sessions and the grids as they were.
        EXPECT_EQ(Escuela().Sesiones[0].Posicion, 7);
        EXPECT_EQ(Escuela().Grupos[0].Ocupacion[7], 0);
    }
}

TEST_F(FormatosAntiguos, ConversionOem)
{
    tvtest::Copia(Escuela().NomAsig[0].NOMBRE, "Espa\xA4ol", 41);
    tvtest::Copia(Escuela().LineasAsig[0].ASIG, "\xA5", 5);
    tvtest::Copia(Escuela().Grupos[0].CURSO(), "\x82", 4);
    std::strcpy(Escuela().ComentarioDatos, "\x87");
    // One call converts the whole model in place; a subject, a line, a part of a group and the
    // data comment stand for the different places that hold text.
    ConvertirOemAnsi();
    EXPECT_STREQ(Escuela().NomAsig[0].NOMBRE, "Espa\xF1ol");
    EXPECT_STREQ(Escuela().LineasAsig[0].ASIG, "\xD1");
    EXPECT_STREQ(Escuela().Grupos[0].CURSO(), "\xE9");
    EXPECT_STREQ(Escuela().ComentarioDatos, "\xE7");
}

TEST(SolucionAntiguaAceptable, NombreYExtension)
{
    struct Caso
    {
        const char* ruta;
        const char* texto; // nullptr: accepted
    } casos[] = {
        {"/d/CENTRO.R01", nullptr},
        {"/d/centro.r07", nullptr},
        {"/d/OTRO.R01", "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'."},
        {"/d/CENTRO.T01", "La primera letra de la extensi\xF3n debe ser 'R'"}};
    for (const Caso& c : casos) {
        plat::Contestador resp;
        // The folder is ignored and the base name is compared without regard to case. OTRO.R01
        // fails on the name and CENTRO.T01 on the extension letter, each with its own box.
        EXPECT_EQ(SolucionAntiguaAceptable(c.ruta, "CENTRO"), c.texto == nullptr) << c.ruta;
        if (c.texto) {
            ASSERT_EQ(resp.Cajas().size(), 1u);
            EXPECT_EQ(resp.Cajas()[0].texto, c.texto);
        }
    }
}

// ---- cuts past the day ----

namespace {

// A letter-'E' data file of 5 days x 6 hours with one group, teacher and room
// and no subject names or lines; `c1`..`c4` are the header's Corte1, Corte2
// (each carrying a second cut / 21), Corte3 and Corte4.
std::string ArchivoE(int c1, int c2, int c3, int c4)
{
    // The counts after the limits 5 and 1 are no subjects, one group, one teacher, one room and no
    // lines; the last two zeros stand for no averages and no subject-teacher rows.
    std::string f = "TARVEL-VE.10E 5 6 " + std::to_string(c1) + " " + std::to_string(c2) + " 5 1 0 1 1 1 0 " +
                    std::to_string(c3) + " " + std::to_string(c4) + " 0 0 ";
    // Each entity record is followed at once by its own grid of 5 * 6 * 2 = 60 free cells.
    for (const char* a : {"1A", "ANA", "A1"})
        f += Registro(144).T(43, a).S() + std::string(60, '.');
    f += std::string(1200, '\0');                           // data comment
    f += std::string(static_cast<size_t>(1000 * 16), '\0'); // connection records
    return f;
}

} // namespace

// Cuts up to the longest day are read whatever the hours, as in the current
// format; only a cut no day can have is refused.
TEST_F(FormatosAntiguos, CortesMasAllaDelDiaSeLeen)
{
    struct Caso
    {
        // c1 is written as first + 21 * second, so 3 + 21 * 5 = 108 must read back as 3 and 5.
        // With 21 as the factor, 20 is the largest first cut that fits; c3 holds a single cut and
        // is refused at 21.
        int c1, c2, c3, c4;
        bool leido;
        // Expected values, compared just for files that are read; the refused cases fill them with
        // zeros.
        int corte1, corte5, corte3;
    } casos[] = {
        {3 + 21 * 5, 0, 4, 0, true, 3, 5, 4},         // all inside the day
        {8 + 21 * 12, 0, 9, 0, true, 8, 12, 9},       // past the 6th hour
        {20 + 21 * 20, 20, 20, 20, true, 20, 20, 20}, // the longest day
        {3 + 21 * 21, 0, 0, 0, false, 0, 0, 0},       // a second cut no day has
        {3, 0, 21, 0, false, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c3));
        tvtest::ModeloVacio();
        plat::Contestador resp;
        EXPECT_EQ(LeerImagenDatos(ArchivoE(c.c1, c.c2, c.c3, c.c4)), c.leido ? 1 : 0)
            << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        // A refusal raises exactly one box, and cuts beyond the sixth hour that are accepted raise
        // none.
        EXPECT_EQ(resp.Cajas().size(), c.leido ? 0u : 1u);
        if (c.leido) {
            EXPECT_EQ(Escuela().Corte1, c.corte1);
            EXPECT_EQ(Escuela().Corte5, c.corte5);
            EXPECT_EQ(Escuela().Corte3, c.corte3);
            EXPECT_STREQ(Escuela().Profes[0].ABREV, "ANA");
        }
    }
}

// Letters before 'B' fill a group's name area with the whole old name; its
// level, course and group lie inside it. Every byte is converted once and the
// name keeps its length.
TEST_F(FormatosAntiguos, ConversionOemDelAreaDeNombreDeGrupo)
{
    struct Caso
    {
        const char* oem;
        const char* ansi;
    } casos[] = {
        // 0xA7 is the masculine ordinal, 0x82 e-acute, 0xA5 capital N-tilde in OEM 850.
        {"1\xA7 BACHILLERATO \x82", "1\xBA BACHILLERATO \xE9"},
        {"\xA5", "\xD1"},
        {"\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82",
         "\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ansi);
        tvtest::ModeloVacio();
        // Filling the whole area runs the text across the level, course and group inside it.
        // Converting the area and then its parts would treat some bytes twice, and 0xE9, the
        // result for 0x82, would be taken for an OEM byte again.
        tvtest::Copia(Escuela().Grupos[0].Nombre, c.oem, sizeof Escuela().Grupos[0].Nombre);
        ConvertirOemAnsi();
        EXPECT_STREQ(Escuela().Grupos[0].Nombre, c.ansi);
    }
    // The parts of a group written as parts are converted each.
    tvtest::ModeloVacio();
    // Each part ends in its own zero, so a conversion that stopped at the first zero could miss
    // the parts behind it. The last argument is the size of each part's field.
    tvtest::Copia(Escuela().Grupos[1].TURNO(), "\xA5", 2);
    tvtest::Copia(Escuela().Grupos[1].NIVEL(), "1\xA7", 6);
    tvtest::Copia(Escuela().Grupos[1].CURSO(), "\x82", 4);
    tvtest::Copia(Escuela().Grupos[1].GRUPO(), "\xA5", 2);
    ConvertirOemAnsi();
    EXPECT_STREQ(Escuela().Grupos[1].TURNO(), "\xD1");
    EXPECT_STREQ(Escuela().Grupos[1].NIVEL(), "1\xBA");
    EXPECT_STREQ(Escuela().Grupos[1].CURSO(), "\xE9");
    EXPECT_STREQ(Escuela().Grupos[1].GRUPO(), "\xD1");
}

// ---- the fields of old session records ----

namespace {

// A data file reduced to what a session needs: the subject MAT, group 1A,
// teacher ANA, room A1 and one line of them in connection 12 (flexible in
// letter 'D').
std::string DatosParaSesion(char L)
{
    std::string f = std::string("TARVEL-V") + L + ".10E 5 6 0 0 5 1 1 1 1 1 1 0 0 0 0 ";
    // These sizes and offsets repeat the layouts of ArchivoAntiguo and must agree with them. The
    // magic here has the digit 1, so '5' to 'B' use the 47-byte names.
    const int tamNom = L <= '4' ? 26 : L <= 'B' ? 47 : L == 'C' ? 56 : 68;
    f += Registro(tamNom).T(0, "Matematicas").T(tamNom == 26 ? 21 : 41, "MAT").S();
    const int tamEnt = L <= '9' ? 37 : L == 'A' ? 98 : L == 'B' ? 100 : 144;
    const int offAbrev = L <= '9' ? 21 : L <= 'B' ? 41 : 43;
    const size_t celdas = L < '9' ? 30 : 60;
    for (const char* a : {"1A", "ANA", "A1"})
        f += Registro(tamEnt).T(offAbrev, a).S() + std::string(celdas, '.');
    const int tamLin = L <= '8' ? 42 : L <= 'A' ? 100 : L <= 'C' ? 102 : L == 'D' ? 106 : 136;
    Registro l(tamLin);
    l.T(0, "MAT").T(5, "1A").T(10, "ANA").T(15, "A1");
    // The line carries connection 12 in every letter; sessions of '9' and 'A' store none, so
    // theirs has to come from here.
    l.I16(L <= '8' ? 32 : L <= 'A' ? 42 : L <= 'D' ? 44 : 58, 12);
    if (L == 'D') l.U8(46, 'F');
    if (L >= 'E') l.I16(60, 29999);
    f += l.S();
    if (L >= '4') f += std::string(1200, '\0');
    if (L >= 'D') f += std::string(static_cast<size_t>(1000 * 16), '\0');
    return f;
}

// One session at cell 7, two half-hours long, 25 students, type 'N', fixed,
// with ANA as chosen teacher where the letter stores one and connection 12
// where it stores one.
std::string SolucionDeUnaSesion(char L)
{
    std::string s = std::string("TARVEL-V") + L + ".10E 0 ";
    // The return type is spelled out because a deduced one would be a copy: the chained setters
    // would then fill that copy and leave r without its numbers.
    auto abrevs = [](Registro& r, std::initializer_list<const char*> v) -> Registro& {
        // Each abbreviation takes a 5-byte slot in order; an empty string uses up its slot and
        // leaves it zero.
        int off = 0;
        for (const char* a : v)
            r.T((off++) * 5, a);
        return r;
    };
    // Five slots end at byte 25. Later fields are packed without alignment: the 16-bit student
    // count starts at the odd offset 31.
    if (L == '9') {
        Registro r(34);
        abrevs(r, {"MAT", "1A", "ANA", "A1", ""}).U8(27, 1).I16(28, 7).U8(30, 2).I16(31, 25).U8(33, 'N');
        s += r.S();
    } else if (L == 'A') {
        // A sixth slot makes room for the chosen teacher, so ANA appears twice and the fields
        // behind move up by five bytes.
        Registro r(39);
        abrevs(r, {"MAT", "1A", "ANA", "ANA", "A1", ""})
            .U8(32, 1)
            .I16(33, 7)
            .U8(35, 2)
            .I16(36, 25)
            .U8(38, 'N');
        s += r.S();
    } else if (L == 'B' || L == 'C') {
        // From 'B' on the session stores its own connection, here at offset 40.
        Registro r(48);
        abrevs(r, {"MAT", "1A", "ANA", "ANA", "A1", ""})
            .U8(33, 1)
            .I16(34, 7)
            .U8(36, 2)
            .I16(37, 25)
            .U8(39, 'N')
            .I16(40, 12)
            .I16(42, 0)
            .I16(44, 29999);
        s += r.S();
    } else { // 'D'
        // Nine slots push the marks to byte 49. The kind 'F' at 65 makes connection 12 flexible,
        // and the 3 at 66 is its level.
        Registro r(68);
        abrevs(r, {"MAT", "1A", "ANA", "ANA", "A1", "", "", "", ""})
            .U8(49, 1)
            .I16(50, 7)
            .U8(52, 2)
            .I16(53, 25)
            .U8(56, 'N')
            .I16(58, 12)
            .I16(62, 29999)
            .U8(65, 'F')
            .I16(66, 3);
        s += r.S();
    }
    return s + std::string(1200, '\0');
}

} // namespace

TEST_F(FormatosAntiguos, SesionesAntiguasPorLetra)
{
    for (char L : {'9', 'A', 'B', 'C', 'D'}) {
        SCOPED_TRACE(std::string("letter ") + L);
        tvtest::ModeloVacio();
        // A new folder for each letter keeps CENTRO.R01 from meeting a file of the previous round.
        tvtest::CarpetaTemporal dir;
        plat::Contestador resp;
        ASSERT_EQ(LeerImagenDatos(DatosParaSesion(L)), 1)
            << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        const std::string ruta = (dir / "CENTRO.R01").string();
        ASSERT_TRUE(plat::EscribeArchivoAtomico(ruta, SolucionDeUnaSesion(L), plat::Enlace::Reemplaza));
        ASSERT_EQ(LeerSolucionAntigua(ruta), 1) << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
        const TSesion& s = Escuela().Sesiones[0];
        EXPECT_EQ(s.Linea, 0);
        EXPECT_EQ(s.IdNomAsig, 0);
        EXPECT_EQ(s.IdGrupo, 0);
        EXPECT_EQ(s.IdProf, 0);
        EXPECT_EQ(s.IdAula, 0);
        // Only '9' lacks the slot for the chosen teacher; from 'A' on it resolves to teacher 0,
        // and the stored copy must agree.
        EXPECT_EQ(s.IdProfElegido, L >= 'A' ? 0 : VACIO);
        EXPECT_EQ(s.IdProfGuardado, L >= 'A' ? 0 : VACIO);
        EXPECT_EQ(s.IdAulaElegida, VACIO);
        EXPECT_EQ(s.Marcas, 1);
        EXPECT_EQ(s.Posicion, 7);
        EXPECT_EQ(s.Duracion, 2);
        EXPECT_EQ(s.NALUM, 25);
        EXPECT_EQ(s.TIPO, 'N');
        // For '9' and 'A' the 12 comes from the line, for 'B' and 'C' the session has it too, and
        // for 'D' it belongs in NCONFLEX.
        EXPECT_EQ(s.NCON, L == 'D' ? VACIO : 12);
        EXPECT_EQ(s.NCONFLEX, L == 'D' ? 12 : VACIO);
        EXPECT_EQ(s.NIVELCON, L == 'D' ? 3 : VACIO);
        EXPECT_EQ(s.IdAnillo, VACIO);
        EXPECT_EQ(s.Pieza, 0);
        EXPECT_EQ(s.NumPiezas, 1);
        // Letters before 'E' store no matrix row or column: they stay 0.
        EXPECT_EQ(s.Fila, 0);
        EXPECT_EQ(s.Columna, 0);
        // Two half-hours from cell 7 occupy cells 7 and 8 with session index 0; cell 9 still holds
        // -1, which marks it free.
        EXPECT_EQ(Escuela().Grupos[0].Ocupacion[7], 0);
        EXPECT_EQ(Escuela().Grupos[0].Ocupacion[8], 0);
        EXPECT_EQ(Escuela().Profes[0].Ocupacion[9], -1);
    }
}
