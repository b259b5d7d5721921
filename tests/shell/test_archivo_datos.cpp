// The current data-file format: record offsets, the header, round trips and
// what reading puts in place.
#include "shell/ArchivoDatos.h"

#include "common/CarpetaTemporal.h"
#include "common/EscuelaDeArchivo.h"
#include "common/FalloEnDisco.h"
#include "common/ModeloLimpio.h"
#include "common/Restaura.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "shell/LecturaDatos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

using namespace entorno::imagen;
using namespace entorno;
using namespace modelo;

namespace {

// One expected field of a record image: where it starts and its exact bytes. The length of bytes
// is also the field's width, which CompruebaImagen uses to mark what is covered.
struct Campo
{
    int off;
    std::vector<uint8_t> bytes;
};

// The four bytes PonI32 writes for v, ready to be used as a Campo. LE16 does the same for two-byte
// fields, so choosing one or the other fixes the width being checked.
std::vector<uint8_t> LE32(int32_t v)
{
    std::vector<uint8_t> b(4);
    PonI32(b.data(), 0, v);
    return b;
}
std::vector<uint8_t> LE16(int16_t v)
{
    std::vector<uint8_t> b(2);
    PonI16(b.data(), 0, v);
    return b;
}
// A text field padded with zeros to its full width: Txt("HIS", 5) is H, I, S, 0, 0. The text must
// not be longer than ancho, since the copy takes its length from strlen.
std::vector<uint8_t> Txt(const char* t, int ancho)
{
    std::vector<uint8_t> b(static_cast<size_t>(ancho), 0);
    std::memcpy(b.data(), t, std::strlen(t));
    return b;
}

// Every listed field at its offset; every byte no field covers is zero.
void CompruebaImagen(const uint8_t* img, int tam, const std::vector<Campo>& campos)
{
    // Marks the bytes claimed by some field. The last loop requires zero in the rest, so alignment
    // gaps and words left out of the list are checked as well.
    std::vector<bool> cubierto(static_cast<size_t>(tam), false);
    for (const Campo& c : campos) {
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            // Stops before img is indexed past its end. An ASSERT leaves only this helper; the
            // calling test goes on.
            ASSERT_LT(c.off + i, static_cast<size_t>(tam));
            EXPECT_EQ(img[c.off + i], c.bytes[i]) << "offset " << c.off << "+" << i;
            cubierto[c.off + i] = true;
        }
    }
    for (int i = 0; i < tam; ++i)
        if (!cubierto[i]) {
            EXPECT_EQ(img[i], 0) << "byte suelto en " << i;
        }
}

// The image of `r` holds exactly `campos` and reads back as `r`.
template <int Tam, class R> void CompruebaIdaYVuelta(const R& r, const std::vector<Campo>& campos)
{
    // b is not cleared first, so Escribe itself has to produce the zeros that CompruebaImagen
    // expects in the gaps.
    uint8_t b[Tam];
    Escribe(r, b);
    CompruebaImagen(b, Tam, campos);
    R l{};
    Lee(b, l);
    // Compares the whole structure, including the tails of text fields and members a test left
    // unset. That is why r and l both start from {}.
    EXPECT_EQ(0, std::memcmp(&r, &l, sizeof r));
}

// Base for the tests that work on the global Escuela(). The ImagenRegistros tests use local
// records and need no fixture.
class ArchivoDatos : public tvtest::ConModeloLimpio
{
};

} // namespace

// This record has no gaps: 4 + 41 = 45, 45 + 5 = 50, 50 + 9 = 59, and the single byte POND brings
// COLORFONDO to 60.
TEST(ImagenRegistros, NombreDeAsignatura)
{
    TNombreAsig r{};
    r.Id = 7;
    tvtest::Copia(r.NOMBRE, "Historia", 41);
    tvtest::Copia(r.ABREV, "HIS", 5);
    tvtest::Copia(r.ABREV8, "HISTOR", 9);
    r.POND = 3;
    // Four different bytes, so a wrong byte order or a shifted field would show.
    r.COLORFONDO = 0x01020304;
    r.ESTILOFOND = 5;
    r.COLORFUENT = -2;
    r.ACTIV = 1;
    CompruebaIdaYVuelta<TamImagenNomAsig>(r, {{0, LE32(7)},
                                              {4, Txt("Historia", 41)},
                                              {45, Txt("HIS", 5)},
                                              {50, Txt("HISTOR", 9)},
                                              {59, {3}},
                                              {60, LE32(0x01020304)},
                                              {64, LE32(5)},
                                              {68, LE32(-2)},
                                              {72, LE32(1)}});
}

// Written out by hand instead of using CompruebaIdaYVuelta, because Ocupacion is a pointer: it has
// to be left out of the image and put back before the structures are compared.
TEST(ImagenRegistros, Entidad)
{
    TEntidad r{};
    r.Id = 3;
    r.N = 40;
    tvtest::Copia(r.Nombre, "M1ESO1  A", 41);
    tvtest::Copia(r.ABREV, "1A", 5);
    r.MAXHDIA = 30;
    r.MINHDIA = 2;
    tvtest::Copia(r.Texto2, "Dep", 41);
    tvtest::Copia(r.PREF, "L1..", 41);
    std::memset(r.Cuadro, '.', 280);
    // Cuadro is 280 plain characters with no terminator. A different last one proves that the copy
    // reaches the end, at offset 146 + 279 = 425.
    r.Cuadro[279] = 'x';
    int32_t grid[280];
    // Only the address matters. Bytes 426 to 431 are not listed below, so they must be zero even
    // though the pointer is set.
    r.Ocupacion = grid;
    r.Reservado1 = 0x0A0B0C0D;
    r.Reservado2 = -1;
    uint8_t b[TamImagenEntidad];
    Escribe(r, b);
    std::vector<uint8_t> cuadro(280, '.');
    cuadro[279] = 'x';
    CompruebaImagen(b, TamImagenEntidad,
                    {{0, LE32(3)},
                     {4, LE32(40)},
                     {8, Txt("M1ESO1  A", 41)},
                     {49, Txt("1A", 5)},
                     {56, LE32(30)},
                     {60, LE32(2)},
                     {64, Txt("Dep", 41)},
                     {105, Txt("L1..", 41)},
                     {146, cuadro},
                     {432, LE32(0x0A0B0C0D)},
                     {436, LE32(-1)}});
    TEntidad l{};
    l.Ocupacion = nullptr;
    Lee(b, l);
    EXPECT_EQ(l.Ocupacion, nullptr); // the pointer word is not read back
    // With the same pointer in both, the comparison is left to judge the other members.
    l.Ocupacion = grid;
    EXPECT_EQ(0, std::memcmp(&r, &l, sizeof r));
}

// Single bytes followed by two-byte numbers leave gaps: TIPO at 88 and NCON at 90 leave byte 89,
// TipoConexion at 94 and NIVELCON at 96 leave byte 95. Both must be zero.
TEST(ImagenRegistros, LineaDeAsignatura)
{
    TLineaAsig r{};
    r.ID = 12;
    tvtest::Copia(r.ASIG, "MAT", 5);
    tvtest::Copia(r.GRUP, "1A", 5);
    tvtest::Copia(r.PROF, "M*", 5);
    tvtest::Copia(r.AULA, "A1", 5);
    tvtest::Copia(r.ACTIV, "TUT", 8);
    r.IdNomAsig = 1;
    r.IdGrupo = 2;
    // The special references INDETERMINADO and VACIO are stored as plain numbers, like a real
    // index, and must come back unchanged.
    r.IdProf = INDETERMINADO;
    r.IdAula = 4;
    r.IdActiv = VACIO;
    r.EDIFICIO = 'C';
    // The half sign is one byte here, so "3\xBD" takes two of the four bytes and the rest are
    // zeros.
    tvtest::Copia(r.NHORAS, "3\xBD", 4);
    tvtest::Copia(r.SESI, "2 1\xBD", 29);
    r.NALUM = -300;
    r.TIPO = 'T';
    r.NCON = 5;
    // NCONFLEX has 16 bits, so VACIO is narrowed in the record and in the expected bytes alike.
    r.NCONFLEX = static_cast<int16_t>(VACIO);
    r.TipoConexion = 'F';
    r.NIVELCON = 2;
    tvtest::Copia(r.SESICON, "(1 1)", 29);
    tvtest::Copia(r.PREF, "X1..", 41);
    CompruebaIdaYVuelta<TamImagenLineaAsig>(r, {{0, LE32(12)},
                                                {4, Txt("MAT", 5)},
                                                {9, Txt("1A", 5)},
                                                {14, Txt("M*", 5)},
                                                {19, Txt("A1", 5)},
                                                {24, Txt("TUT", 8)},
                                                {32, LE32(1)},
                                                {36, LE32(2)},
                                                {40, LE32(INDETERMINADO)},
                                                {44, LE32(4)},
                                                {48, LE32(VACIO)},
                                                {52, {'C'}},
                                                {53, Txt("3\xBD", 4)},
                                                {57, Txt("2 1\xBD", 29)},
                                                {86, LE16(-300)},
                                                {88, {'T'}},
                                                {90, LE16(5)},
                                                {92, LE16(static_cast<int16_t>(VACIO))},
                                                {94, {'F'}},
                                                {96, LE16(2)},
                                                {98, Txt("(1 1)", 29)},
                                                {127, Txt("X1..", 41)}});
}

// The ten teacher slots are stored as four arrays one after another, not as ten groups: 24 + 40 =
// 64, 64 + 50 = 114, 114 + 10 = 124. Slot 3 therefore has 103 at offset 36, "P3" at 79, 4 at 117
// and 23 at 127.
TEST(ImagenRegistros, AsignaturaProfesor)
{
    TAsigProf r{};
    r.ID = 4;
    r.IdNomAsig = 9;
    tvtest::Copia(r.ASIG, "FIS", 5);
    tvtest::Copia(r.NIVEL, "2BACH", 6);
    tvtest::Copia(r.CURSO, "2", 4);
    std::vector<Campo> campos = {
        {0, LE32(4)}, {4, LE32(9)}, {8, Txt("FIS", 5)}, {13, Txt("2BACH", 6)}, {19, Txt("2", 4)}};
    for (int i = 0; i < 10; ++i) {
        r.IdProfes[i] = 100 + i;
        // Five bytes, terminator and padding included, so the same array serves for the record and
        // for the expected field.
        char pr[5] = {'P', static_cast<char>('0' + i), 0, 0, 0};
        std::memcpy(r.PR[i], pr, 5);
        r.NGR[i] = static_cast<uint8_t>(i + 1);
        r.Usos[i] = static_cast<uint8_t>(20 + i);
        campos.push_back({24 + 4 * i, LE32(100 + i)});
        campos.push_back({64 + 5 * i, std::vector<uint8_t>(pr, pr + 5)});
        campos.push_back({114 + i, {static_cast<uint8_t>(i + 1)}});
        campos.push_back({124 + i, {static_cast<uint8_t>(20 + i)}});
    }
    CompruebaIdaYVuelta<TamImagenAsigProf>(r, campos);
}

// The record keeps no pointer, only a word at 20 saying whether there is a matrix. The cells are a
// separate record, checked in the second half.
TEST(ImagenRegistros, ConexionYCelda)
{
    TConexion r{};
    r.COLORFONDO = 0x00FF2020;
    r.ESTILOFOND = 5;
    r.COLORFUENT = 7;
    r.Reparto = 2;
    r.Filas = 3;
    r.Columnas = 31;
    uint8_t b[TamImagenConexion];
    Escribe(r, b); // no matrix: the word at 20 is 0
    CompruebaImagen(
        b, TamImagenConexion,
        {{4, LE32(0x00FF2020)}, {8, LE32(5)}, {12, LE32(7)}, {16, LE32(2)}, {24, LE32(3)}, {28, LE32(31)}});
    // One cell is enough for a connection of 3 by 31: what the record has to show is that Celdas
    // is not null.
    TCeldaConexion celdas[1];
    r.Celdas = celdas;
    Escribe(r, b);
    EXPECT_EQ(TomaI32(b, 20), 1);
    uint32_t palabra = 0;
    TConexion l{};
    // The matrix word comes back through palabra while Celdas stays null. Whoever reads the file
    // uses that word to know that cells follow, and has to allocate them.
    Lee(b, l, palabra);
    EXPECT_EQ(palabra, 1u);
    EXPECT_EQ(l.Celdas, nullptr);
    EXPECT_EQ(l.Filas, 3);
    EXPECT_EQ(l.Columnas, 31);
    EXPECT_EQ(l.Reparto, 2);

    TCeldaConexion c{};
    c.Linea = 77;
    // The highest value an unsigned byte holds; a signed reading would turn it into -1. The next
    // field starts at 6, so byte 5 is a gap.
    c.Duracion = 255;
    c.Pieza = -1;
    c.NumPiezas = 3;
    c.Desplazamiento = 2;
    c.Conexion = 999;
    c.IdAnillo = static_cast<int16_t>(VACIO);
    c.Posicion = -1;
    c.Sesion = 11999;
    CompruebaIdaYVuelta<TamImagenCelda>(c, {{0, LE32(77)},
                                            {4, {255}},
                                            {6, LE16(-1)},
                                            {8, LE16(3)},
                                            {10, LE16(2)},
                                            {12, LE16(999)},
                                            {14, LE16(static_cast<int16_t>(VACIO))},
                                            {16, LE32(-1)},
                                            {20, LE32(11999)}});
}

// The record mixes one, two and four-byte members, so most of the risk is in the offsets. Each
// reference gets its own value, and two swapped members would be noticed.
TEST(ImagenRegistros, Sesion)
{
    TSesion r{};
    // Listed in file order, because the loop derives both offset and value from the index: IdProf,
    // at index 3, holds 1003 at offset 12.
    int32_t* refs[14] = {&r.Linea,          &r.IdNomAsig,      &r.IdGrupo, &r.IdProf,
                         &r.IdProfElegido,  &r.IdProfGuardado, &r.IdAula,  &r.IdAulaElegida,
                         &r.IdAulaGuardada, &r.IdGrupoR,       &r.IdProfR, &r.IdAulaR,
                         &r.FilaAsigProf,   &r.Siguiente};
    std::vector<Campo> campos;
    for (int i = 0; i < 14; ++i) {
        *refs[i] = 1000 + i;
        campos.push_back({4 * i, LE32(1000 + i)});
    }
    r.Marcas = 3;
    r.Posicion = 279;
    // Duracion is a signed byte, so -3 is stored as FD. Fila and Columna below are unsigned and
    // reach 254 and 253.
    r.Duracion = -3;
    r.NALUM = 123456;
    r.TIPO = 'P';
    r.Desplazamiento = 4;
    r.Pieza = 5;
    r.NumPiezas = 6;
    r.IdAnillo = 7;
    r.EDIFICIO = 'E';
    r.NCON = 8;
    r.NCONFLEX = 9;
    r.NIVELCON = 10;
    r.Disgregada = 1;
    r.Fila = 254;
    r.Columna = 253;
    r.Emparejada = -5;
    // The bytes between these offsets, such as 57 to 59, 65 to 67 and 93 to 95, are not listed and
    // must be zero.
    for (Campo c : std::vector<Campo>{{56, {3}},
                                      {60, LE32(279)},
                                      {64, {0xFD}},
                                      {68, LE32(123456)},
                                      {72, {'P'}},
                                      {74, LE16(4)},
                                      {76, LE16(5)},
                                      {78, LE16(6)},
                                      {80, LE16(7)},
                                      {82, {'E'}},
                                      {84, LE16(8)},
                                      {86, LE16(9)},
                                      {88, LE16(10)},
                                      {90, {1}},
                                      {91, {254}},
                                      {92, {253}},
                                      {96, LE32(-5)}})
        campos.push_back(c);
    CompruebaIdaYVuelta<TamImagenSesion>(r, campos);
}

// The five lines are 26 bytes each from offset 16, so they start at 16, 42, 68, 94 and 120. The
// two-byte Posicion leaves bytes 2 and 3 as a gap.
TEST(ImagenRegistros, TextoLibreYComentario)
{
    TTextoLibre t{};
    t.Posicion = 57;
    t.IdProf = 1;
    t.IdGrupo = VACIO;
    t.IdAula = 3;
    std::vector<Campo> campos = {{0, LE16(57)}, {4, LE32(1)}, {8, LE32(VACIO)}, {12, LE32(3)}};
    const char* lineas[5] = {"uno", "dos", "", "cuatro", "veinticinco caracteres.."};
    for (int i = 0; i < 5; ++i) {
        tvtest::Copia(t.Lineas[i], lineas[i], 26);
        campos.push_back({16 + 26 * i, Txt(lineas[i], 26)});
    }
    CompruebaIdaYVuelta<TamImagenTextoLibre>(t, campos);

    TComentario c{};
    c.Tipo = 'A';
    c.IdEntidad = 399;
    tvtest::Copia(c.Texto, "Aula de m\xFAsica", 300);
    CompruebaIdaYVuelta<TamImagenComentario>(
        c, {{0, {'A'}}, {4, LE32(399)}, {8, Txt("Aula de m\xFAsica", 300)}});
}

// An image full of Z has no terminator anywhere. Reading must end each text inside its own array,
// so widths of 41, 5 and 9 give lengths of 40, 4 and 8.
TEST(ImagenRegistros, TextoSinTerminadorSeCorta)
{
    uint8_t b[TamImagenNomAsig];
    std::memset(b, 'Z', sizeof b);
    TNombreAsig r{};
    Lee(b, r);
    EXPECT_EQ(std::strlen(r.NOMBRE), 40u);
    EXPECT_EQ(std::strlen(r.ABREV), 4u);
    EXPECT_EQ(std::strlen(r.ABREV8), 8u);
}

// ---- the whole file ----

TEST_F(ArchivoDatos, CabeceraYSecciones)
{
    tvtest::EscuelaCompleta();
    const std::string img = ImagenArchivoDatos();
    // After the 13-character mark come numbers separated by spaces: 5 days, 6 hours, 3 subject
    // names, 2 + 3 + 2 entities, 4 lines, 1 subject-teacher row, 9 as the last session, 2 free
    // texts. The last session is an index, so 10 session records follow (0 to 9).
    const std::string cab = "TARVEL-VK.00E 5 6 3 2 3 2 4 1 9 2 3 0 0 0 0 0 5 1 0 0 1 0 0 0 1 0 0 0 0 0 ";
    ASSERT_EQ(img.substr(0, cab.size()), cab);
    // Connection 1 uses columns 0 and 1: it stores 3 runs of 3 cells.
    const size_t esperado = cab.size() + 3 * TamImagenNomAsig + 7 * TamImagenEntidad +
                            4 * TamImagenLineaAsig + TamImagenAsigProf + 1000 * TamImagenConexion +
                            9 * TamImagenCelda + 1200 + 10 * TamImagenSesion + 1200 +
                            2 * TamImagenTextoLibre + 7 * TamImagenComentario;
    EXPECT_EQ(img.size(), esperado);
    // Offset of connection 1: everything up to the connections, plus the record of connection 0.
    const size_t conex = cab.size() + 3 * TamImagenNomAsig + 7 * TamImagenEntidad + 4 * TamImagenLineaAsig +
                         TamImagenAsigProf + TamImagenConexion;
    const auto* p = reinterpret_cast<const uint8_t*>(img.data()) + conex;
    EXPECT_EQ(TomaI32(p, 20), 1); // matrix word
    EXPECT_EQ(TomaI32(p, 24), 2); // Filas
    EXPECT_EQ(TomaI32(p, 28), 2); // stored Columnas
    // Narrowing to 2 columns happens in the file only. In memory the matrix still has 5 days * 6
    // hours = 30.
    EXPECT_EQ(Escuela().Conexiones[1].Columnas, 30) << "the matrix keeps its own width";
}

// Saves, empties the model, reads and saves again; the two images must agree byte for byte.
// Comparing images avoids listing the members of the model one by one.
TEST_F(ArchivoDatos, IdaYVueltaIdentica)
{
    tvtest::EscuelaCompleta();
    const std::string a = ImagenArchivoDatos();
    // Emptied first, so that nothing left from EscuelaCompleta can make a value look as if it had
    // been read.
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerImagenDatos(a), 1);
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), a), "");

    // Through files as well.
    tvtest::CarpetaTemporal dir;
    const std::string ruta = (dir / "CENTRO.DAT").string();
    ASSERT_EQ(SalvarArchivoDatos(ruta), 1);
    std::string enDisco;
    ASSERT_TRUE(plat::LeeArchivo(ruta, enDisco));
    // The file on disk must be the same bytes ImagenArchivoDatos returns, so tests on the image
    // hold for the file too.
    EXPECT_EQ(tvtest::DiferenciaImagenes(enDisco, a), "");
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerArchivoDatos(ruta), 1);
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), a), "");
}

TEST_F(ArchivoDatos, LecturaReconstruyeEstado)
{
    tvtest::EscuelaCompleta();
    const std::string a = ImagenArchivoDatos();
    tvtest::ModeloVacio();
    // Set beforehand so that the zeros checked below can only come from the reading.
    Escuela().DatosModificados = Escuela().SolucionModificada = 1;
    Escuela().HayErrores = 1;
    ASSERT_EQ(LeerImagenDatos(a), 1);
    EXPECT_EQ(Escuela().HayDatos, 1);
    EXPECT_EQ(Escuela().HaySolucion, 1);
    EXPECT_EQ(Escuela().DatosModificados, 0);
    EXPECT_EQ(Escuela().SolucionModificada, 0);
    EXPECT_EQ(Escuela().HayErrores, 0);
    EXPECT_EQ(Escuela().RecalcularClaves, 1);
    EXPECT_EQ(Escuela().MarcaArchivoLeido, "TARVEL-VK.00E");
    EXPECT_EQ(Escuela().MacrosPref, 1);
    EXPECT_EQ(Escuela().NumBloquesDia, 2);
    EXPECT_EQ(Escuela().LimitesBloquesDia[1], 6);
    // Occupancy from the stored positions.
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[0], 0);
    // A cell holds the index of the session that occupies it, or -1 when free. The grids are not
    // in the file; reading builds them from each session's Posicion.
    EXPECT_EQ(Escuela().Grupos[0].Ocupacion[3], 1);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[15], 2);
    EXPECT_EQ(Escuela().Aulas[1].Ocupacion[24], 6);
    EXPECT_EQ(Escuela().Aulas[0].Ocupacion[25], 7);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[37], 9);
    EXPECT_EQ(Escuela().Grupos[1].Ocupacion[6], -1);
    // A session with no place has Posicion -1 and occupies no cell.
    EXPECT_EQ(Escuela().Sesiones[5].Posicion, -1);
    // The matrix comes back at full width with its spare cell.
    ASSERT_NE(Escuela().Conexiones[1].Celdas, nullptr);
    // The file stored 2 columns, but the matrix is rebuilt with 30, so row 1 starts at cell 30 and
    // cell 61 is row 2, column 1.
    EXPECT_EQ(Escuela().Conexiones[1].Columnas, 30);
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[30].Linea, 3);
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[2].Linea, VACIO);
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[61].Duracion, 2);
    EXPECT_EQ(Escuela().Conexiones[1].Lineas, nullptr);
    EXPECT_STREQ(Escuela().ComentariosEntidades[1].Texto, "Jefa de estudios");
    // Room references are looked up again.
    EXPECT_EQ(Escuela().LineasAsig[2].IdAula, 1);
    EXPECT_EQ(Escuela().LineasAsig[3].IdAula, 0);
}

// What a save followed by a reading does not bring back as it was: gaps between free texts, a
// subject-teacher row whose ID is not its slot, and the search's mark.
TEST_F(ArchivoDatos, CasosDeEscrituraYLectura)
{
    tvtest::EscuelaCompleta();
    // Free texts in slots 0, 2 and 5 come back in 0, 1, 2.
    Escuela().TextosLibres[5] = Escuela().TextosLibres[0];
    Escuela().TextosLibres[5].Posicion = 40;
    // A subject-teacher row in slot 7 claiming ID 9 is dropped.
    Escuela().AsigProf[7] = Escuela().AsigProf[0];
    Escuela().AsigProf[7].ID = 9;
    // The count has to reach slot 7, or the bad row would lie past the end and prove nothing.
    // After reading, only slot 0 counts.
    Escuela().NumAsigProf = 8;
    // Bit 2 of Marcas (a search's own mark) is not saved.
    Escuela().Sesiones[2].Marcas |= MarcaBusqueda;
    const std::string a = ImagenArchivoDatos();

    tvtest::ModeloVacio();
    ASSERT_EQ(LeerImagenDatos(a), 1);
    EXPECT_EQ(Escuela().Sesiones[2].Marcas, MarcaMarcada);
    EXPECT_EQ(Escuela().NumTextosLibres, 3);
    // Slot 0 keeps its place, the text of slot 2 (position 20) moves to 1 and that of slot 5
    // (position 40) to 2. Slot 3 is then free, shown by position -1.
    EXPECT_EQ(Escuela().TextosLibres[1].Posicion, 20);
    EXPECT_EQ(Escuela().TextosLibres[2].Posicion, 40);
    EXPECT_EQ(Escuela().TextosLibres[3].Posicion, -1);
    EXPECT_EQ(Escuela().AsigProf[7].ID, VACIO);
    EXPECT_EQ(Escuela().AsigProf[7].IdProfes[0], VACIO);
    EXPECT_EQ(Escuela().NumAsigProf, 1);
}

// Saving, whatever the kind, leaves the model as it was: a backup taken while
// a generation runs must not clear the search's marks, nor reset a count the
// windows walk by.
TEST_F(ArchivoDatos, GuardarNoCambiaElModelo)
{
    tvtest::EscuelaCompleta();
    Escuela().TextosLibres[5] = Escuela().TextosLibres[0];
    Escuela().TextosLibres[5].Posicion = 40;
    Escuela().NumTextosLibres = 6; // slots 0..5, one of them free: the file holds 3
    Escuela().Sesiones[2].Marcas |= MarcaBusqueda;
    // This session carries the search's mark and nothing else, which covers the case where no
    // saved mark is left.
    Escuela().Sesiones[6].Marcas = MarcaBusqueda;
    // Snapshot of what a save might disturb: the counts, the marks of sessions 0 to UltimaSesion
    // inclusive, and the positions of the first eight text slots. The modified flags are left out
    // because a normal save does clear them.
    auto foto = [] {
        std::vector<int> v = {Escuela().NumTextosLibres, Escuela().NumAsigProf, Escuela().UltimaSesion,
                              Escuela().NumLineasAsig};
        for (int k = 0; k <= Escuela().UltimaSesion; ++k)
            v.push_back(Escuela().Sesiones[k].Marcas);
        for (int i = 0; i < 8; ++i)
            v.push_back(Escuela().TextosLibres[i].Posicion);
        return v;
    };
    const std::vector<int> antes = foto();
    tvtest::CarpetaTemporal dir;
    for (TipoEscritura t : {TipoEscritura::Datos, TipoEscritura::Respaldo, TipoEscritura::Estado,
                            TipoEscritura::FinGeneracion}) {
        ASSERT_EQ(SalvarArchivoDatos((dir / "CENTRO.DAT").string(), t), 1);
        EXPECT_EQ(foto(), antes);
    }
    // Building the image without writing a file must leave the model alone as well.
    ImagenArchivoDatos();
    EXPECT_EQ(foto(), antes);
}

// With days and hours but no data, UltimaSesion is 0, which still means one session record, number
// 0. The file must read back and save again to the same bytes.
TEST_F(ArchivoDatos, SinSesionesGuardaUnRegistro)
{
    Escuela().NumDias = 5;
    Escuela().NumHoras = 6;
    const std::string a = ImagenArchivoDatos();
    EXPECT_NE(a.find(" 0 0 0 0 0 0 0 0 0 0 "), std::string::npos);
    const size_t cab = a.find_first_of("0123456789 ", 13);
    ASSERT_NE(cab, std::string::npos);
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerImagenDatos(a), 1);
    EXPECT_EQ(Escuela().UltimaSesion, 0);
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), a), "");
}

TEST_F(ArchivoDatos, MatrizSinLineasYMatrizLlena)
{
    tvtest::EscuelaCompleta();
    const int W = 30;
    // Connection 2 has a matrix but no member: Columnas 1, runs of 2 cells.
    TConexion& c2 = Escuela().Conexiones[2];
    c2.Filas = 1;
    c2.Columnas = W;
    // Filas + 1 = 2 rows of 30 cells, plus one spare: 61 cells, each set to its initial state
    // before the model is saved.
    c2.Celdas = new TCeldaConexion[2 * W + 1];
    for (int i = 0; i < 2 * W + 1; ++i)
        IniciaCeldaConexion(&c2.Celdas[i]);
    // Connection 1's member uses the last column: Columnas W, runs of W + 1.
    Escuela().Conexiones[1].Celdas[W - 1].Linea = 2;
    const std::string a = ImagenArchivoDatos();
    const size_t cab = a.find(' ', 13);
    (void)cab;
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerImagenDatos(a), 1);
    // With no member the file holds 1 column for this matrix, yet it must come back at the full
    // 30.
    EXPECT_EQ(Escuela().Conexiones[2].Columnas, W);
    ASSERT_NE(Escuela().Conexiones[2].Celdas, nullptr);
    // With the last column in use a run has 31 cells, so run 0 covers cells 0 to 30 and its last
    // one falls on row 1, column 0. Run 1 is placed afterwards from cell 30, which puts the right
    // value there. Reading the runs in another order would lose it.
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[W - 1].Linea, 2);
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[W].Linea, 3) << "row 1 overwrote the spill of run 0";
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), a), "");
}

TEST_F(ArchivoDatos, PosicionesFueraDeLaSemanaYReasignaciones)
{
    tvtest::EscuelaCompleta();
    // Valid cells are 0 to 59 (5 * 6 * 2 = 60), so 60 is the first position outside. Like -7
    // below, it must be read as "not placed".
    Escuela().Sesiones[3].Posicion = 60; // = NumDias x NumHoras x 2
    Escuela().Sesiones[4].Posicion = -7;
    Escuela().Sesiones[2].IdProfR = 5;   // a free teacher slot: the grid of IdProf is used
    Escuela().Sesiones[2].Posicion = 28; // runs to cell 29 (end of the week)
    Escuela().Sesiones[2].Duracion = 5;  // past the week: nothing is written beyond it
    const std::string a = ImagenArchivoDatos();
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerImagenDatos(a), 1);
    EXPECT_EQ(Escuela().Sesiones[3].Posicion, -1);
    EXPECT_EQ(Escuela().Sesiones[4].Posicion, -1);
    // Session 3 lost its position, so its number must not appear in any of the group's 60 cells.
    for (int c = 0; c < 60; ++c)
        EXPECT_NE(Escuela().Grupos[1].Ocupacion[c], 3);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[28], 2);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[29], 2);
    EXPECT_EQ(Escuela().Profes[0].Ocupacion[60], -1);
    // Slot 5 was named by IdProfR but holds no teacher, so its grid stays free.
    EXPECT_EQ(Escuela().Profes[5].Ocupacion[28], -1);
}

// The mark is accepted in lower case and with another letter after the V. A digit there, another
// letter instead of the V, or another name is refused with one message box.
TEST_F(ArchivoDatos, MagiaYLetras)
{
    tvtest::EscuelaCompleta();
    const std::string a = ImagenArchivoDatos();
    struct Caso
    {
        const char* magia;
        int esperado;
    } casos[] = {{"TARVEL-VL.00E", 1}, {"tarvel-vK.00E", 1}, {"TARVEL-XK.00E", 0},
                 {"NADA-VK.00E0X", 0}, {"TARVEL-V1.00E", 0}, {"TARVEL-V", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.magia);
        std::string b = a;
        // Thirteen bytes are taken out whatever the length of the new text. The last case puts in
        // only 8, so the header's numbers move up into the space of the mark.
        b.replace(0, 13, c.magia);
        tvtest::ModeloVacio();
        // Created inside the loop so that Cajas() counts the message boxes of this case alone.
        plat::Contestador resp;
        EXPECT_EQ(LeerImagenDatos(b), c.esperado);
        EXPECT_EQ(resp.Cajas().size(), c.esperado ? 0u : 1u);
        if (!c.esperado && !resp.Cajas().empty()) {
            EXPECT_EQ(resp.Cajas()[0].texto, "Archivo incompatible.");
        }
    }
}

// The general parameters accept cuts 0..20 whatever the hours of the day, so
// a file holding a cut past the last hour is one the program itself wrote.
TEST_F(ArchivoDatos, CortesMasAllaDelDiaSeLeen)
{
    tvtest::EscuelaCompleta();
    Escuela().Corte1 = 8; // the day has 6 hours
    Escuela().Corte2 = 20;
    const std::string actual = ImagenArchivoDatos();
    tvtest::ModeloVacio();
    plat::Contestador resp;
    // If the reading is refused, the failure prints the text of the message box that explains why.
    ASSERT_EQ(LeerImagenDatos(actual), 1) << (resp.Cajas().empty() ? "" : resp.Cajas()[0].texto);
    EXPECT_EQ(Escuela().Corte1, 8);
    EXPECT_EQ(Escuela().Corte2, 20);
    EXPECT_EQ(tvtest::DiferenciaImagenes(ImagenArchivoDatos(), actual), "");
}

// The hours a view shows: every hour of the file's day, unless the file's
// own configuration narrowed that view; a layout kept from the data set open
// before (a longer or a shorter day, or one narrowed for it) does not decide.
TEST_F(ArchivoDatos, LasVistasMuestranLasHorasDelDiaDelArchivo)
{
    // The view formats are shared through PresentacionActual(), so they are copied here and put
    // back when the test ends, also if an ASSERT leaves it early.
    std::array<TFormatoCelda, NumFormatosCelda> antes;
    std::copy(std::begin(PresentacionActual().FormatosCelda), std::end(PresentacionActual().FormatosCelda),
              antes.begin());
    tvtest::AlSalir vuelve(
        [&] { std::copy(antes.begin(), antes.end(), PresentacionActual().FormatosCelda); });
    tvtest::EscuelaCompleta(); // 6 hours a day
    const std::string imagen = ImagenArchivoDatos();
    // Leaves the layout of an earlier data set: too long, too short, narrowed, and for view 4
    // wholly past a 6-hour day. It runs before each reading because the reading changes these
    // values.
    auto anterior = [] {
        tvtest::ModeloVacio();
        PresentacionActual().FormatosCelda[0].HoraDesde = 1;
        PresentacionActual().FormatosCelda[0].HoraHasta = 9;
        PresentacionActual().FormatosCelda[1].HoraDesde = 1;
        PresentacionActual().FormatosCelda[1].HoraHasta = 5; // a shorter day
        PresentacionActual().FormatosCelda[2].HoraDesde = 2; // narrowed for the data set before
        PresentacionActual().FormatosCelda[2].HoraHasta = 4;
        PresentacionActual().FormatosCelda[4].HoraDesde = 8;
        PresentacionActual().FormatosCelda[4].HoraHasta = 9;
    };
    anterior();
    ASSERT_EQ(LeerImagenDatos(imagen), 1);
    ASSERT_EQ(Escuela().NumHoras, 6);
    // No configuration service is installed yet, so nothing narrows a view and all must show hours
    // 1 to 6, including view 2, which was left at 2 to 4.
    for (const TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        EXPECT_EQ(f.HoraDesde, 1);
        EXPECT_EQ(f.HoraHasta, 6);
    }

    // The file's own configuration narrows two views; one of them past the day.
    ServiciosArchivo s;
    // Plays the part of the file's own configuration. View 2 gets the same 2 to 4 that the earlier
    // data set left; now it must be kept, because it comes from the file.
    s.LeerConfiguracion = [](const std::string&) {
        PresentacionActual().FormatosCelda[2].HoraDesde = 2;
        PresentacionActual().FormatosCelda[2].HoraHasta = 4;
        PresentacionActual().FormatosCelda[3].HoraDesde = 3;
        PresentacionActual().FormatosCelda[3].HoraHasta = 11;
    };
    auto servicios = tvtest::Instalado(InstalaServiciosArchivo, s);
    anterior();
    ASSERT_EQ(LeerImagenDatos(imagen), 1);
    // View 3 asked for 3 to 11 and is cut to 3 to 6, the end of the day. Views the configuration
    // does not touch get the whole day.
    const std::array<std::pair<int, int>, NumFormatosCelda> esperadas{
        {{1, 6}, {1, 6}, {2, 4}, {3, 6}, {1, 6}, {1, 6}}};
    for (size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(PresentacionActual().FormatosCelda[i].HoraDesde, esperadas[i].first) << i;
        EXPECT_EQ(PresentacionActual().FormatosCelda[i].HoraHasta, esperadas[i].second) << i;
    }
}

// One line with a half in NHORAS is enough for the reading to switch on half hours. This has to be
// known before the matrices are laid out, as it doubles their width to 5 * 6 * 2 = 60 and moves
// the start of row 1 from cell 30 to cell 60.
TEST_F(ArchivoDatos, MediasHorasPorLasLineas)
{
    tvtest::EscuelaCompleta();
    tvtest::Copia(Escuela().LineasAsig[2].NHORAS, "1\xBD", 4);
    const std::string a = ImagenArchivoDatos();
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerImagenDatos(a), 1);
    EXPECT_EQ(Escuela().MediasHoras, 1);
    EXPECT_EQ(Escuela().Conexiones[1].Columnas, 60) << "matrices laid out with the doubled width";
    EXPECT_EQ(Escuela().Conexiones[1].Celdas[60].Linea, 3);
}

// Only a normal save counts as saving the user's work: it clears the modified flags and calls the
// history and configuration services. Backups, states and the end of a generation write the file
// and do neither.
TEST_F(ArchivoDatos, TiposDeEscritura)
{
    tvtest::EscuelaCompleta();
    tvtest::CarpetaTemporal dir;
    int historia = 0, config = 0;
    ServiciosArchivo s;
    s.ActualizarHistoria = [&](const std::string&) { ++historia; };
    s.SalvarConfiguracion = [&] { ++config; };
    auto servicios = tvtest::Instalado(InstalaServiciosArchivo, s);
    for (TipoEscritura t : {TipoEscritura::Respaldo, TipoEscritura::Estado, TipoEscritura::FinGeneracion}) {
        // Set again in each round, so every kind is tested with changes pending.
        Escuela().DatosModificados = Escuela().SolucionModificada = 1;
        ASSERT_EQ(SalvarArchivoDatos((dir / "COPIA.DAT").string(), t), 1);
        EXPECT_EQ(Escuela().DatosModificados, 1);
        EXPECT_EQ(Escuela().SolucionModificada, 1);
    }
    EXPECT_EQ(historia + config, 0);
    ASSERT_EQ(SalvarArchivoDatos((dir / "CENTRO.DAT").string()), 1);
    EXPECT_EQ(Escuela().DatosModificados, 0);
    EXPECT_EQ(Escuela().SolucionModificada, 0);
    EXPECT_EQ(historia, 1);
    EXPECT_EQ(config, 1);
}

// A normal save under the anonymous name asks first, whatever the case of the letters. Answering
// no returns 0 and creates nothing.
TEST_F(ArchivoDatos, NombreAnonimoPregunta)
{
    tvtest::EscuelaCompleta();
    tvtest::CarpetaTemporal dir;
    plat::Contestador resp;
    // The answer has to be queued before the save, which asks its question during the call.
    resp.Encola(plat::Respuesta::No);
    EXPECT_EQ(SalvarArchivoDatos((dir / "Anonimo.DAT").string()), 0);
    EXPECT_FALSE(plat::ExisteArchivo(dir / "Anonimo.DAT"));
    resp.Encola(plat::Respuesta::Si);
    EXPECT_EQ(SalvarArchivoDatos((dir / "ANONIMO.DAT").string()), 1);
    EXPECT_EQ(resp.Cajas().size(), 2u);
    EXPECT_EQ(SalvarArchivoDatos((dir / "ANONIMO.Q01").string(), TipoEscritura::Estado), 1);
    EXPECT_EQ(resp.Cajas().size(), 2u) << "a saved state is not asked about";
}

// Two ways to fail, at creation and at the final rename. Both return 0 and keep DatosModificados
// set, so the changes still count as unsaved.
TEST_F(ArchivoDatos, FalloAlEscribirConservaElAnterior)
{
    tvtest::EscuelaCompleta();
    tvtest::CarpetaTemporal dir;
    Escuela().DatosModificados = 1;
    plat::Contestador resp;
    // The folder does not exist: nothing can be created.
    EXPECT_EQ(SalvarArchivoDatos((dir / "no" / "CENTRO.DAT").string()), 0);
    ASSERT_EQ(resp.Cajas().size(), 1u);
    EXPECT_EQ(resp.Cajas()[0].texto, "Imposible abrir archivo.");
    EXPECT_EQ(Escuela().DatosModificados, 1);

    // The target is a folder: the rename fails and the folder stays.
    std::filesystem::create_directories(dir / "CENTRO.DAT" / "x");
    EXPECT_EQ(SalvarArchivoDatos((dir / "CENTRO.DAT").string()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "CENTRO.DAT"));
    EXPECT_EQ(Escuela().DatosModificados, 1);
    // No temporary file is left behind.
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Ruta()))
        n += e.is_regular_file();
    EXPECT_EQ(n, 0);
}

TEST_F(ArchivoDatos, ServiciosDeLectura)
{
    tvtest::EscuelaCompleta();
    const std::string a = ImagenArchivoDatos();
    tvtest::ModeloVacio();
    // Declared before servicios, so they outlive the installed callbacks that write to them.
    std::vector<std::string> deps, textos;
    std::string config;
    ServiciosArchivo s;
    s.ListaDepartamentos = [&](const std::vector<std::string>& v) { deps = v; };
    s.ListaTextosCelda = [&](const std::vector<std::string>& v) { textos = v; };
    s.LeerConfiguracion = [&](const std::string& r) {
        config = r;
        Escuela().NumHoras = 9; // the file's own values win
    };
    auto servicios = tvtest::Instalado(InstalaServiciosArchivo, s);
    // The data comes from the string a; the path is what LeerConfiguracion must receive.
    ASSERT_EQ(LeerImagenDatos(a, "/x/CENTRO.DAT"), 1);
    EXPECT_EQ(config, "/x/CENTRO.DAT");
    EXPECT_EQ(Escuela().NumHoras, 6);
    EXPECT_EQ(deps, (std::vector<std::string>{"Ciencias", "Idiomas"}));
    EXPECT_EQ(textos, (std::vector<std::string>{"Recreo", "Patio"}));
}

// A companion comment file that cannot be looked at (its stat or its
// folder's listing fails, EIO) is no file missing: the reading stops before
// the open data set changes, and the message names it and says why. Once
// the disk answers, the file is read.
TEST_F(ArchivoDatos, UnCompaneroQueNoSeVeDetieneLaLecturaSinCambiarNada)
{
    tvtest::EscuelaCompleta();
    tvtest::CarpetaTemporal dir;
    const std::string ruta = (dir / "CENTRO.DAT").string();
    ASSERT_EQ(SalvarArchivoDatos(ruta), 1);
    // The name differs from CENTRO.DAT in case, and the companion must still be found. Fourteen
    // bytes are its header with no records, so it adds no comments of its own.
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(dir / "centro.qom", std::string(14, 'h'), plat::Enlace::Reemplaza));
    const int profes = Escuela().NumProfes;
    // The file must hold teachers, or finding 0 of them after the failed reading would say
    // nothing.
    ASSERT_GT(profes, 0);
    struct Caso
    {
        tvtest::LlamadaDisco llamada;
        std::filesystem::path falla;
    };
    // The failing call is first the query on the companion itself, then the listing of its folder.
    // The message has to name whichever path failed.
    for (const Caso& c : {Caso{tvtest::LlamadaDisco::Estado, dir / "centro.qom"},
                          Caso{tvtest::LlamadaDisco::Listado, dir.Ruta()}}) {
        SCOPED_TRACE(tvtest::NombreLlamada(c.llamada));
        tvtest::ModeloVacio();
        Escuela().NumDias = 5;
        plat::Contestador cajas;
        {
            // The fault lasts as long as this object. Once the block ends the disk answers again,
            // and the second LeerArchivoDatos must succeed.
            const tvtest::FalloEnDisco falla(c.llamada, c.falla);
            EXPECT_EQ(LeerArchivoDatos(ruta), 0);
            // Confirms that the reading really reached the failing call, and that the 0 did not
            // come from something else.
            EXPECT_TRUE(falla.Fallo());
        }
        ASSERT_EQ(cajas.Cajas().size(), 1u);
        EXPECT_NE(cajas.Cajas()[0].texto.find(c.falla.string()), std::string::npos) << cajas.Cajas()[0].texto;
        EXPECT_NE(cajas.Cajas()[0].texto.find(plat::TextoErrorSistema(EIO)), std::string::npos);
        EXPECT_EQ(Escuela().NumProfes, 0);
        EXPECT_EQ(Escuela().NumDias, 5);
        EXPECT_EQ(LeerArchivoDatos(ruta), 1);
        EXPECT_EQ(Escuela().NumProfes, profes);
    }
}

// The companion's comments fill what the data file does not hold. First the file stores a record
// for each of the 7 entities and wins; then it stores none and the companion's comments appear.
TEST_F(ArchivoDatos, ComentariosDelCompanero)
{
    tvtest::EscuelaCompleta();
    tvtest::CarpetaTemporal dir;
    const std::string ruta = (dir / "CENTRO.DAT").string();
    ASSERT_EQ(SalvarArchivoDatos(ruta), 1);
    // <name>.QOM: 14 bytes, then 316-byte records; the third has a foreign kind.
    std::string qom(14, 'h');
    // Builds one 316-byte record: the kind at 0, the abbreviation from 1, the text from 6. The
    // bytes not written stay zero and end both texts.
    auto registro = [](char tipo, const char* abrev, const char* texto) {
        std::string r(316, '\0');
        r[0] = tipo;
        std::memcpy(&r[1], abrev, std::strlen(abrev));
        std::memcpy(&r[6], texto, std::strlen(texto));
        return r;
    };
    qom += registro('P', "EVA", "antiguo uno");
    qom += registro('A', "LAB", "antiguo dos");
    qom += registro('X', "LAB", "no");
    // A valid record after the foreign one: it must not arrive, because reading stops at the
    // third.
    qom += registro('G', "1A", "no llega");
    ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "centro.qom", qom, plat::Enlace::Reemplaza));
    // Seven comment records in the file: 0 and 1 used, the rest empty.
    tvtest::ModeloVacio();
    ASSERT_EQ(LeerArchivoDatos(ruta), 1);
    EXPECT_STREQ(Escuela().ComentariosEntidades[0].Texto, "Grupo biling\xFC"
                                                          "e")
        << "the data file wins";
    // Records 2.. are past what the data file holds for 7 entities? No: 7 records
    // are stored, so the companion is fully overwritten here. Use a smaller set.
    tvtest::ModeloVacio();
    Escuela().NumDias = 5;
    Escuela().NumHoras = 6;
    // Replaces CENTRO.DAT with a file without comment records; centro.qom stays in the folder and
    // is read with it.
    ASSERT_EQ(SalvarArchivoDatos(ruta), 1); // no entities, no comment records
    ASSERT_EQ(LeerArchivoDatos(ruta), 1);
    EXPECT_EQ(Escuela().ComentariosEntidades[0].Tipo, 'P');
    // A comment whose entity is not found keeps its kind, and its reference is VACIO.
    EXPECT_EQ(Escuela().ComentariosEntidades[0].IdEntidad, VACIO) << "no teacher EVA in this data set";
    EXPECT_STREQ(Escuela().ComentariosEntidades[1].Texto, "antiguo dos");
    EXPECT_EQ(Escuela().ComentariosEntidades[2].Tipo, '\0') << "the foreign kind ends the reading";
}
