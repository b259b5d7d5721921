#include "common/CarpetaTemporal.h"
#include "common/FalloEnDisco.h"
#include "common/ListadoFallido.h"
#include "common/NoArchivo.h"
#include "common/ProcesoAcabado.h"
#include "common/Restaura.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Constantes.h"
#include "platform/EjecutaOrden.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/OrdenaShell.h"
#include "platform/Procesos.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace plat;
using tvtest::CarpetaTemporal;

namespace {
std::string Lee(const std::filesystem::path& p)
{
    std::string s;
    EXPECT_TRUE(LeeArchivo(p, s));
    return s;
}
void Escribe(const std::filesystem::path& p, const std::string& s)
{
    std::ofstream(p, std::ios::binary) << s;
}
} // namespace

TEST(Win1252, TodosLosBytesIdaYVuelta)
{
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    std::string utf8 = Cp1252AUtf8(todos);
    EXPECT_EQ(Utf8ACp1252(utf8), todos);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeACp1252(Cp1252AUnicode(static_cast<unsigned char>(b))), b);
}

TEST(Win1252, CaracteresConocidos)
{
    EXPECT_EQ(Cp1252AUtf8("\xBD"), "½");
    EXPECT_EQ(Cp1252AUtf8("\x80"), "€");
    EXPECT_EQ(Cp1252AUtf8("Espa\xF1ol"), "Español");
    EXPECT_EQ(Utf8ACp1252("Ñandú ½"), "\xD1"
                                      "and\xFA \xBD");
    EXPECT_EQ(Utf8ACp1252("日"), "?");
    EXPECT_EQ(Utf8ACp1252("\xC3"), "?"); // truncated sequence
}

TEST(Win1252, Oem850)
{
    // 850: 0xA4 ñ, 0xA5 Ñ, 0xAB ½, 0xA0 á, 0xC4 box drawing (no 1252 byte)
    EXPECT_EQ(Oem850ACp1252("\xA4\xA5\xAB\xA0 a"), "\xF1\xD1\xBD\xE1 a");
    EXPECT_EQ(Oem850ACp1252("\xC4"), "?");
}

TEST(Win1252, Mayusculas)
{
    EXPECT_EQ(MayusculasCp1252("ma\xF1"
                               "ana"),
              "MA\xD1"
              "ANA");
    EXPECT_TRUE(IgualesSinCaso("Otros", "OTROS"));
    EXPECT_FALSE(IgualesSinCaso("Otro", "Otros"));
}

// The Windows-1252 folding takes the accented letters, ñ and ü with it; the
// ASCII one leaves every byte past 0x7F as it is.
TEST(Win1252, MayusculasYMinusculasPorVariante)
{
    struct Caso
    {
        std::string minus, mayus;
    };
    const Caso casos[] = {
        {"a\xE1\xE9\xED\xF3\xFA", "A\xC1\xC9\xCD\xD3\xDA"}, // áéíóú
        {"\xF1o\xF1o", "\xD1O\xD1O"},                       // ñoño
        {"ping\xFCino", "PING\xDCINO"},                     // pingüino
        {"\xE0\xE7\xFE", "\xC0\xC7\xDE"},                   // àçþ
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},           // šœžÿ
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(MayusculasCp1252(c.minus), c.mayus) << c.minus;
        EXPECT_EQ(MinusculasCp1252(c.mayus), c.minus) << c.mayus;
        EXPECT_TRUE(IgualesSinCaso(c.minus, c.mayus)) << c.minus;
        std::string ascii = c.minus;
        for (char& x : ascii)
            if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        EXPECT_EQ(MayusculasAscii(c.minus), ascii) << c.minus;
        EXPECT_EQ(MinusculasAscii(ascii), c.minus) << c.minus;
        EXPECT_FALSE(IgualesSinCasoAscii(c.minus, c.mayus)) << c.minus;
        EXPECT_TRUE(IgualesSinCasoAscii(c.minus, ascii)) << c.minus;
    }
    // Signs that share a letter's row are no letters: ÷ and × stay, as do ß and µ.
    EXPECT_EQ(MayusculasCp1252("\xF7\xDF\xB5"), "\xF7\xDF\xB5");
    EXPECT_EQ(MinusculasCp1252("\xD7"), "\xD7");
    EXPECT_EQ(MayusculasAscii("tabla.dbf"), "TABLA.DBF");
    EXPECT_EQ(MinusculasAscii("ASIG.DBF"), "asig.dbf");
    EXPECT_TRUE(IgualesSinCasoAscii("Grup", "GRUP"));
    EXPECT_FALSE(IgualesSinCasoAscii("Grup", "Grupo"));
}

TEST(Win1252, Recorta)
{
    struct Caso
    {
        std::string texto;
        std::string_view blancos;
        std::string ambos, finales, iniciales;
    };
    using namespace std::string_literals;
    const Caso casos[] = {
        {"  A\xF1o  ", Espacios, "A\xF1o", "  A\xF1o", "A\xF1o  "},
        {"   ", Espacios, "", "", ""},
        {"", Espacios, "", "", ""},
        {" a b ", Espacios, "a b", " a b", "a b "},
        {"\t a\r", Espacios, "\t a\r", "\t a\r", "\t a\r"},
        {" \0ABC \0\0"s, Espacios, "\0ABC \0\0"s, " \0ABC \0\0"s, "\0ABC \0\0"s},
        {" \0ABC \0\0"s, EspaciosYNulos, "ABC", " \0ABC"s, "ABC \0\0"s},
        {"\t clave = v \r", BlancosDeLinea, "clave = v", "\t clave = v", "clave = v \r"},
        {"\xA0x\xA0", Espacios, "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"}, // a no-break space is text
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Recorta(c.texto, c.blancos), c.ambos);
        EXPECT_EQ(SinBlancos(c.texto, c.blancos), c.ambos);
        EXPECT_EQ(RecortaDerecha(c.texto, c.blancos), c.finales);
        EXPECT_EQ(SinBlancosFinales(c.texto, c.blancos), c.finales);
        EXPECT_EQ(SinBlancosIniciales(c.texto, c.blancos), c.iniciales);
    }
}

TEST(Archivos, BuscaSinDistinguirMayusculas)
{
    CarpetaTemporal t;
    Escribe(t / "NOMASG.DBF", "x");
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), "Nomasg.dbf"), t / "NOMASG.DBF");
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), "otro.dbf"), t / "otro.dbf");
    std::filesystem::create_directories(t / "Plantillas" / "General");
    Escribe(t / "Plantillas" / "General" / "Asig.DBF", "y");
    EXPECT_EQ(ResuelveRuta("plantillas\\general\\asig.dbf", t.Ruta()),
              t / "Plantillas" / "General" / "Asig.DBF");
}

// A look-up that cannot read the folder's names says so, naming the folder
// and the reason, instead of answering the name as asked (a caller would
// take the table for missing, and make another beside it). A folder that is
// not there holds nothing: that is an answer; and a name that stands as
// asked needs no listing.
TEST(Archivos, UnaCarpetaQueNoSePuedeLeerNoEsUnNombreQueFalta)
{
    CarpetaTemporal t;
    Escribe(t / "NOMASG.DBF", "x");
    Escribe(t / "Prof.dbf", "y");
    const tvtest::ListadoFallido falla(1, t.Ruta());
    try {
        (void)BuscaEnCarpeta(t.Ruta(), "Nomasg.dbf");
        ADD_FAILURE() << "taken for missing";
    } catch (const ErrorTabla& e) {
        EXPECT_EQ(std::string(e.what()), "No se puede leer la carpeta " + t.Ruta().string() +
                                             ": error de entrada/salida en el disco.");
    }
    EXPECT_EQ(falla.Fallida(), t.Ruta());
    // Once the disk reads again.
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), "Nomasg.dbf"), t / "NOMASG.DBF");
    {
        const tvtest::ListadoFallido otra(1);
        EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), "Prof.dbf"), t / "Prof.dbf");
        EXPECT_TRUE(otra.Fallida().empty()) << "a name that stands as asked was looked for";
        EXPECT_THROW((void)BuscaEnCarpeta(t.Ruta(), "otro.dbf"), ErrorTabla);
    }
    EXPECT_EQ(BuscaEnCarpeta(t / "falta", "Prof.dbf"), t / "falta" / "Prof.dbf");
    EXPECT_EQ(BuscaEnCarpeta(t / "Prof.dbf", "x.dbf"), t / "Prof.dbf" / "x.dbf");
}

// Every look through the door has three answers: there, not there, or an
// error naming the path and the reason. A look the disk fails once (EIO,
// too many files open) is never "not there": each question asked while the
// stat or the listing of that very path fails throws, naming it; asked again
// once the disk answers, it gets the true answer.
TEST(Archivos, UnaMiradaQueFallaNoEsAusencia)
{
    using tvtest::FalloEnDisco;
    using tvtest::LlamadaDisco;
    CarpetaTemporal t;
    Escribe(t / "ALUM.DBF", "x");
    std::filesystem::create_directories(t / "sub");
    Escribe(t / "sub" / "a", "y");
    const std::filesystem::path alum = t / "ALUM.DBF";
    struct Caso
    {
        const char* que;
        LlamadaDisco llamada;
        std::filesystem::path falla;           // the path whose call fails
        std::function<std::string()> pregunta; // the answer, as text, when it does not throw
        std::string respuesta;                 // once the disk answers
        std::string error;                     // the path the error names
    };
    const Caso casos[] = {
        {"PresenciaEn", LlamadaDisco::Estado, alum,
         [&] { return std::to_string(static_cast<int>(PresenciaEn(alum))); }, "1", alum.string()},
        {"ExisteArchivo", LlamadaDisco::Estado, alum, [&] { return std::to_string(ExisteArchivo(alum)); },
         "1", alum.string()},
        {"EsCarpeta", LlamadaDisco::Estado, t / "sub", [&] { return std::to_string(EsCarpeta(t / "sub")); },
         "1", (t / "sub").string()},
        {"MismaCarpeta", LlamadaDisco::Estado, t / "sub",
         [&] { return std::to_string(MismaCarpeta(t / "sub", t / "sub" / ".")); }, "1", (t / "sub").string()},
        {"NombresEnCarpeta", LlamadaDisco::Listado, t / "sub",
         [&] { return NombresEnCarpeta(t / "sub").at(0); }, "a", (t / "sub").string()},
        // The entry itself looked at before the folder's names: its failure
        // is no name missing either.
        {"BuscaEnCarpeta (lstat)", LlamadaDisco::Estado, alum,
         [&] { return BuscaEnCarpeta(t.Ruta(), "ALUM.DBF").string(); }, alum.string(), t.Ruta().string()},
        {"BuscaEnCarpeta (listado)", LlamadaDisco::Listado, t.Ruta(),
         [&] { return BuscaEnCarpeta(t.Ruta(), "alum.dbf").string(); }, alum.string(), t.Ruta().string()},
    };
    for (const Caso& c : casos)
        for (const int err : {EIO, EMFILE}) {
            SCOPED_TRACE(std::string(c.que) + ", " + TextoErrorSistema(err));
            {
                const FalloEnDisco falla(c.llamada, c.falla, 1, err);
                try {
                    const std::string r = c.pregunta();
                    ADD_FAILURE() << "answered " << r;
                } catch (const ErrorTabla& e) {
                    const std::string m = e.what();
                    EXPECT_NE(m.find(c.error), std::string::npos) << m;
                    EXPECT_NE(m.find(TextoErrorSistema(err)), std::string::npos) << m;
                }
                EXPECT_TRUE(falla.Fallo());
            }
            EXPECT_EQ(c.pregunta(), c.respuesta);
        }
    // What is not there is an answer, for the throwing forms too.
    EXPECT_EQ(PresenciaEn(t / "falta"), Presencia::Nada);
    EXPECT_FALSE(ExisteArchivo(t / "falta" / "x"));
    EXPECT_FALSE(EsCarpeta(t / "falta"));
    EXPECT_TRUE(NombresEnCarpeta(t / "falta").empty());
    EXPECT_FALSE(MismaCarpeta(t / "sub", t / "falta"));
    // The form that never throws gives the error itself.
    {
        const FalloEnDisco falla(LlamadaDisco::Estado, alum);
        const Mirada m = Mira(alum);
        EXPECT_FALSE(m);
        EXPECT_EQ(m.error, EIO);
    }
    EXPECT_EQ(Mira(alum).presencia, Presencia::Archivo);
}

TEST(Archivos, CarpetaIntercambio)
{
    CarpetaTemporal t;
    const char* previo = std::getenv("QTEMP");
    tvtest::AlSalir restaura([hay = previo != nullptr, guardado = std::string(previo ? previo : "")] {
        if (hay)
            setenv("QTEMP", guardado.c_str(), 1);
        else
            unsetenv("QTEMP");
    });
    setenv("QTEMP", t.Ruta().c_str(), 1);
    EXPECT_EQ(CarpetaIntercambio(), t.Ruta());
    EXPECT_EQ(ResuelveRuta("\\QTEMP\\Alumnos.dbf", "/otra"), t / "Alumnos.dbf");
    EXPECT_EQ(ResuelveRuta("C:\\QTEMP", "/otra"), t.Ruta());
}

TEST(Archivos, LeeArchivoEnteroSeaCualSeaSuTamano)
{
    CarpetaTemporal t;
    for (size_t n : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200000}}) {
        std::string contenido(n, '\0');
        for (size_t i = 0; i < n; ++i)
            contenido[i] = static_cast<char>(i * 13 + i / 256);
        Escribe(t / "a", contenido);
        EXPECT_EQ(Lee(t / "a"), contenido) << n;
    }
    // A file whose size the system does not tell is read to its end all the same.
    const std::string estado = Lee("/proc/self/status");
    EXPECT_NE(estado.find("Name:"), std::string::npos);
    EXPECT_EQ(estado.back(), '\n');
    std::string s = "previo";
    EXPECT_FALSE(LeeArchivo(t.Ruta(), s));
    EXPECT_FALSE(LeeArchivo(t / "no-existe", s));
}

TEST(Archivos, CopiarArchivo)
{
    CarpetaTemporal t;
    struct Caso
    {
        std::string contenido;
        bool destinoPrevio;
    };
    std::string binario;
    for (int i = 0; i < 70000; ++i)
        binario += static_cast<char>(i * 7);
    // Larger than a block of the copy: read and written in several.
    std::string grande;
    for (int i = 0; i < (2 << 20) + 3; ++i)
        grande += static_cast<char>(i * 13 + (i >> 20));
    for (const Caso& c : {Caso{"", false}, Caso{"abc\0def", true}, Caso{binario, true}, Caso{grande, true},
                          Caso{"x", true}}) {
        Escribe(t / "origen", c.contenido);
        if (c.destinoPrevio) Escribe(t / "destino", std::string(100000, 'z'));
        EXPECT_EQ(CopiarArchivo((t / "destino").string(), (t / "origen").string(), Enlace::Reemplaza), 1);
        EXPECT_EQ(Lee(t / "destino"), c.contenido);
    }
    std::filesystem::remove(t / "destino");
    EXPECT_EQ(CopiarArchivo((t / "destino").string(), (t / "no-existe").string(), Enlace::Reemplaza), 0);
    EXPECT_FALSE(std::filesystem::exists(t / "destino"));
    EXPECT_EQ(CopiarArchivo((t / "no" / "carpeta").string(), (t / "origen").string(), Enlace::Reemplaza), 0);
}

// What is no file at the source's name (a pipe, a folder, a device) is no
// file to copy: refused at once, the pipe never waited on for a writer, and
// nothing made at the destination.
TEST(Archivos, CopiarLoQueNoEsUnArchivoSeRechazaSinEsperar)
{
    CarpetaTemporal t;
    for (const tvtest::NoArchivo n : tvtest::NoArchivos()) {
        SCOPED_TRACE(tvtest::NombreNoArchivo(n));
        const auto origen = t / "origen";
        ASSERT_TRUE(tvtest::PonNoArchivo(origen, n));
        tvtest::DesatascaTuberias desatasca({origen});
        errno = 0;
        EXPECT_EQ(CopiarArchivo((t / "destino").string(), origen.string(), Enlace::Reemplaza), 0);
        EXPECT_EQ(errno, n == tvtest::NoArchivo::Carpeta ? EISDIR : EINVAL);
        EXPECT_FALSE(desatasca.Esperado());
        EXPECT_FALSE(std::filesystem::exists(t / "destino"));
        EXPECT_EQ(PresenciaEn(origen), Presencia::NoArchivo);
        EXPECT_EQ(TextoNoEsArchivo(origen),
                  n == tvtest::NoArchivo::Tuberia   ? "no es un archivo, sino una tuber\xED"
                                                      "a"
                  : n == tvtest::NoArchivo::Carpeta ? "no es un archivo, sino una carpeta"
                                                    : "no es un archivo, sino un dispositivo");
    }
    EXPECT_EQ(PresenciaEn(t / "no-existe"), Presencia::Nada);
    std::filesystem::create_symlink(t / "no-existe", t / "colgante");
    EXPECT_EQ(PresenciaEn(t / "colgante"), Presencia::Nada);
}

TEST(Ini, IdaYVueltaSinCaso)
{
    CarpetaTemporal t;
    auto ruta = t / "Velmora";
    {
        ArchivoIni ini(ruta);
        EXPECT_EQ(ini.LeeCadena("Path", "Dir", "def"), "def"); // missing file reads as empty
        EXPECT_TRUE(ini.EscribeCadena("Path", "UltimoDir", "C:\\Datos\\A\xF1o \xBD"));
        EXPECT_TRUE(ini.EscribeEntero("Transformadores", "Transformado", 0));
        EXPECT_TRUE(ini.EscribeCadena("Otros", "SAviso", "L\xEDnea 1\\nL\xEDnea 2"));
    }
    ArchivoIni ini(ruta);
    EXPECT_EQ(ini.LeeCadena("PATH", "ultimodir", ""), "C:\\Datos\\A\xF1o \xBD");
    EXPECT_EQ(ini.LeeEntero("transformadores", "TRANSFORMADO", 9), 0);
    EXPECT_EQ(ini.LeeCadena("otros", "saviso", ""), "L\xEDnea 1\\nL\xEDnea 2");
    EXPECT_EQ(ini.Secciones(), (std::vector<std::string>{"Path", "Transformadores", "Otros"}));
    EXPECT_EQ(ini.Claves("Otros"), std::vector<std::string>{"SAviso"});
    EXPECT_TRUE(ini.EscribeCadena("path", "ULTIMODIR", "otro"));
    EXPECT_EQ(ini.Claves("Path"), std::vector<std::string>{"UltimoDir"});
    EXPECT_TRUE(ini.BorraClave("Otros", "SAviso"));
    EXPECT_FALSE(ini.ExisteClave("Otros", "SAviso"));
    EXPECT_TRUE(ini.BorraSeccion("OTROS"));
    EXPECT_FALSE(ini.ExisteSeccion("Otros"));
    std::string texto = Lee(ruta);
    EXPECT_NE(texto.find("[Path]\r\nUltimoDir=otro\r\n"), std::string::npos);
}

// What would not read back as written is refused and changes nothing: a key
// typed as "[x" in the language editor used to start a new section, moving
// every key after it out of its own.
TEST(Ini, LoQueNoSeLeeriaIgualNoSeEscribe)
{
    CarpetaTemporal t;
    auto ruta = t / "Castellano.IDI";
    ArchivoIni ini(ruta);
    ASSERT_TRUE(ini.EscribeCadena("Otros", "SLunes", "Lunes"));
    const std::string antes = Lee(ruta);
    struct Caso
    {
        const char *seccion, *clave, *valor;
    } casos[] = {
        {"Otros", "[Menu", "x"},         {"Otros", ";SLunes", "x"},
        {"Otros", "SLunes=Martes", "x"}, {"Otros", " SLunes", "x"},
        {"Otros", "SLunes\t", "x"},      {"Otros", "", "x"},
        {"Otros", "A\r\n[Menu]", "x"},   {"Otros", "SLunes", "uno\n[Menu]\nB=2"},
        {"Ot]ros", "SLunes", "x"},       {" Otros", "SLunes", "x"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.seccion) + "/" + c.clave + "/" + c.valor);
        EXPECT_FALSE(ini.EscribeCadena(c.seccion, c.clave, c.valor));
        EXPECT_EQ(Lee(ruta), antes);
    }
    // Brackets, '=' and ';' inside are no trouble, nor a carriage return.
    EXPECT_TRUE(ini.EscribeCadena("Ot\rros", "S\rX", "\rdentro\r"));
    EXPECT_EQ(ArchivoIni(ruta).LeeCadena("Ot\rros", "S\rX", ""), "\rdentro\r");
    EXPECT_TRUE(ini.EscribeCadena("Otros", "S[x]", "a = [b] ; c"));
    EXPECT_EQ(ArchivoIni(ruta).LeeCadena("Otros", "S[x]", ""), "a = [b] ; c");
}

TEST(Ini, LeeLfComentariosYCambiosAjenos)
{
    CarpetaTemporal t;
    auto ruta = t / "es.lng";
    Escribe(ruta, "; comentario\n[Otros]\nSUno = uno \nSNum=0x1F\nSMal=12a\nSUno=segundo\n");
    ArchivoIni ini(ruta);
    EXPECT_EQ(ini.LeeCadena("Otros", "SUno", ""), "uno");
    EXPECT_EQ(ini.LeeEntero("Otros", "SNum", 0), 31);
    EXPECT_EQ(ini.LeeEntero("Otros", "SMal", 5), 5);
    // Every int writes and reads back; anything but one sign and digits is the default.
    for (int v : {INT_MIN, -1, 0, INT_MAX}) {
        EXPECT_TRUE(ini.EscribeEntero("Numeros", "N", v));
        EXPECT_EQ(ini.LeeEntero("Numeros", "N", 5), v);
    }
    const std::pair<const char*, int> textos[] = {
        {"+7", 7},         {"0x1F", 31},      {"-$10", -16},
        {"--5", 5},        {"- 5", 5},        {"0x-5", 5},
        {"2147483648", 5}, {"0x80000000", 5}, {"99999999999999999999", 5}};
    for (const auto& [texto, esperado] : textos) {
        EXPECT_TRUE(ini.EscribeCadena("Numeros", "N", texto));
        EXPECT_EQ(ini.LeeEntero("Numeros", "N", 5), esperado) << texto;
    }
    EXPECT_TRUE(ini.EscribeCadena("Otros", "SDos", "dos"));
    EXPECT_NE(Lee(ruta).find("; comentario"), std::string::npos);
    // Another program rewrites the file: the next read sees it.
    Escribe(ruta, "[Transformadores]\r\nTransformado=1\r\nX=larga linea de otro tamano\r\n");
    EXPECT_EQ(ini.LeeEntero("Transformadores", "Transformado", 0), 1);
}

TEST(Ini, UnArchivoEscritoEnUtf8SeLeeComoWindows1252)
{
    struct Caso
    {
        const char* que;
        std::string contenido;
        std::string leido; // Windows-1252
    } casos[] = {
        {"UTF-8 from a Linux editor",
         "[Centro]\nNombreCentro=Colegio P\xC3\xBA"
         "blico Se\xC3\xB1or\n",
         "Colegio P\xFA"
         "blico Se\xF1or"},
        {"with a byte-order mark",
         "\xEF\xBB\xBF[Centro]\r\nNombreCentro=Ca\xC3\xB1"
         "ada\r\n",
         "Ca\xF1"
         "ada"},
        {"a byte-order mark and plain ASCII", "\xEF\xBB\xBF[Centro]\nNombreCentro=IES Norte\n", "IES Norte"},
        {"Windows-1252 stays as it is",
         "[Centro]\r\nNombreCentro=Colegio P\xFA"
         "blico\r\n",
         "Colegio P\xFA"
         "blico"},
        {"not UTF-8 as a whole: Windows-1252", "[Centro]\nNombreCentro=A\xC3\xB1o \xF1\n", "A\xC3\xB1o \xF1"},
        {"a character Windows-1252 lacks", "[Centro]\nNombreCentro=\xE2\x82\xAC \xE2\x86\x92\n", "\x80 ?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        CarpetaTemporal t;
        const auto ruta = t / "Velmora.ini";
        Escribe(ruta, c.contenido);
        ArchivoIni ini(ruta);
        EXPECT_EQ(c.leido, ini.LeeCadena("Centro", "NombreCentro", ""));
        // A key written goes in the file's own encoding; the rest stays as it was.
        EXPECT_TRUE(ini.EscribeCadena("Centro", "Otro", "\xF1"));
        EXPECT_EQ(c.leido, ini.LeeCadena("Centro", "NombreCentro", ""));
        EXPECT_EQ("\xF1", ini.LeeCadena("Centro", "Otro", ""));
        const bool utf8 = c.contenido.find("\xC3") != std::string::npos || c.contenido[0] == '\xEF' ||
                          c.contenido.find("\xE2") != std::string::npos;
        const bool comoUtf8 = utf8 && c.contenido.find("\xF1\n") == std::string::npos;
        EXPECT_EQ(Lee(ruta), c.contenido + (comoUtf8 ? "Otro=\xC3\xB1\r\n" : "Otro=\xF1\r\n"));
    }
}

// Writing or removing one key leaves every other line byte for byte and every
// other key reading as before, whatever the file's encoding looked like.
TEST(Ini, ReescribirUnaClaveNoTocaLasDemas)
{
    enum class Op { Escribe, Borra, BorraSeccion };
    struct Caso
    {
        const char* que;
        std::string contenido;
        Op op;
        const char *seccion, *clave, *valor;
    } casos[] = {
        {"the only bytes that are no UTF-8 in a heading", "[Otros]\xff\r\nClave=A\xc3\xb1o\r\n", Op::Escribe,
         "Otros", "Nueva", "1"},
        {"the only bytes that are no UTF-8 removed", "[Otros]\r\nMala=\xff\r\nClave=A\xc3\xb1o\r\n",
         Op::Borra, "Otros", "Mala", ""},
        {"the only bytes that are no UTF-8 rewritten", "[Otros]\r\nMala=\xff\r\nClave=A\xc3\xb1o\r\n",
         Op::Escribe, "Otros", "Mala", "x"},
        {"a section of them removed", "[Quita]\r\nX=\xff\r\n[Otros]\r\nClave=A\xc3\xb1o\r\n",
         Op::BorraSeccion, "Quita", "", ""},
        {"a value that happens to be UTF-8", "[Textos]\r\nClave=valor\r\n", Op::Escribe, "Textos", "Pie",
         "\xEF\xBB\xBF \xC3\xB1"},
        {"text after a heading, LF, no last line end", "[A] ; nota\nK=1\n[B]\nJ=\xF1", Op::Escribe, "B", "N",
         "2"},
        {"a UTF-8 file keeps its mark", "\xEF\xBB\xBF[A]\nK=\xC3\xB1\n", Op::Escribe, "A", "N", "\xD1"},
        {"a new section in a UTF-8 file", "[A]\nK=\xC3\xB1\n", Op::Escribe, "\xD1", "N", "\xF1"},
        {"a last heading ending in a lone CR", "[Otro\xFFs]\r", Op::Escribe, "Otro\xFFs", "K", "v"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        CarpetaTemporal t;
        const auto ruta = t / "x.ini";
        Escribe(ruta, c.contenido);
        std::map<std::pair<std::string, std::string>, std::string> antes;
        {
            ArchivoIni ini(ruta);
            for (const std::string& s : ini.Secciones())
                for (const std::string& k : ini.Claves(s))
                    antes.emplace(std::pair(s, k), ini.LeeCadena(s, k, ""));
        }
        ArchivoIni ini(ruta);
        switch (c.op) {
        case Op::Escribe:
            EXPECT_TRUE(ini.EscribeCadena(c.seccion, c.clave, c.valor));
            EXPECT_EQ(ArchivoIni(ruta).LeeCadena(c.seccion, c.clave, "?"), c.valor);
            break;
        case Op::Borra:
            EXPECT_TRUE(ini.BorraClave(c.seccion, c.clave));
            break;
        case Op::BorraSeccion:
            EXPECT_TRUE(ini.BorraSeccion(c.seccion));
            break;
        }
        ArchivoIni despues(ruta);
        for (const auto& [sk, v] : antes)
            if (sk.first != c.seccion || (c.op != Op::BorraSeccion && sk.second != c.clave)) {
                EXPECT_EQ(despues.LeeCadena(sk.first, sk.second, "?"), v) << sk.first << "/" << sk.second;
            }
        // Every other line of the file, in order, as it was.
        const std::string escrito = Lee(ruta);
        size_t pos = 0;
        bool enSeccion = false;
        for (size_t a = 0; a < c.contenido.size();) {
            size_t b = c.contenido.find('\n', a);
            if (b == std::string::npos) b = c.contenido.size();
            const std::string linea = c.contenido.substr(a, b - a);
            a = b + 1;
            if (linea.rfind("[", 0) == 0 || linea.rfind("\xEF\xBB\xBF[", 0) == 0)
                enSeccion = linea.find(std::string("[") + c.seccion + "]") != std::string::npos;
            if (enSeccion && (c.op == Op::BorraSeccion || linea.rfind(std::string(c.clave) + "=", 0) == 0))
                continue;
            pos = escrito.find(linea, pos);
            EXPECT_NE(pos, std::string::npos) << linea;
            if (pos == std::string::npos) break;
            pos += linea.size();
        }
    }
}

TEST(Ini, LosBlancosYLasComillasDeUnValorSobrevivenALaEscritura)
{
    CarpetaTemporal t;
    ArchivoIni ini(t / "x.IDI");
    for (const char* v : {"Idioma actual: ", " - Trabajando", "\"citado\"", "'simple'", "normal", ""}) {
        EXPECT_TRUE(ini.EscribeCadena("S", "K", v));
        EXPECT_EQ(v, ini.LeeCadena("S", "K", "?")) << v;
        EXPECT_EQ(v, ArchivoIni(t / "x.IDI").LeeCadena("S", "K", "?")) << v;
    }
}

// An ini or language file larger than any of the programs' is not read (a
// file of 1 TB would not fit in memory), and is never written over: one key
// written would replace every line it holds. Up to the bound it reads.
TEST(Ini, UnArchivoDemasiadoGrandeNoSeLeeNiSeSobrescribe)
{
    CarpetaTemporal t;
    const std::string inicio = "[S]\r\nK=1\r\n";
    for (const uintmax_t tam : {kMaximoArchivoIni, kMaximoArchivoIni + 1, uintmax_t{1} << 40}) {
        SCOPED_TRACE(tam);
        const auto ruta = t / "Grande.IDI";
        Escribe(ruta, inicio);
        ASSERT_EQ(::truncate(ruta.c_str(), static_cast<off_t>(tam)), 0); // sparse: takes no disk
        ArchivoIni ini(ruta);
        if (tam <= kMaximoArchivoIni) {
            EXPECT_EQ(ini.LeeCadena("S", "K", "?"), "1");
            EXPECT_EQ(ini.Error(), "");
            continue;
        }
        EXPECT_EQ(ini.LeeCadena("S", "K", "?"), "?");
        EXPECT_NE(ini.Error().find("no se puede leer: es demasiado grande"), std::string::npos)
            << ini.Error();
        EXPECT_FALSE(ini.EscribeCadena("S", "K", "2"));
        EXPECT_FALSE(ini.BorraClave("S", "K"));
        EXPECT_EQ(std::filesystem::file_size(ruta), tam);
        std::ifstream f(ruta, std::ios::binary);
        std::string primeros(inicio.size(), '\0');
        f.read(primeros.data(), static_cast<std::streamsize>(primeros.size()));
        EXPECT_EQ(primeros, inicio);
    }
}

// A pipe or a device in place of an ini or language file is a file that
// cannot be read, said as one too large is; only a name with nothing there
// is a file that is missing.
TEST(Ini, LoQueNoEsUnArchivoSeDiceComoIlegible)
{
    CarpetaTemporal t;
    ASSERT_EQ(::mkfifo((t / "tuberia.IDI").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", t / "cero.IDI");
    std::filesystem::create_directory(t / "carpeta.IDI");
    std::filesystem::create_symlink(t / "no-existe", t / "roto.IDI");
    for (const char* n : {"tuberia.IDI", "cero.IDI", "carpeta.IDI"}) {
        SCOPED_TRACE(n);
        ArchivoIni ini(t / n);
        EXPECT_EQ(ini.LeeCadena("S", "K", "?"), "?");
        EXPECT_EQ(ini.Error(), "El archivo " + (t / n).string() + " no se puede leer: no es un archivo.");
        EXPECT_FALSE(ini.EscribeCadena("S", "K", "2"));
    }
    for (const char* n : {"falta.IDI", "roto.IDI"}) {
        ArchivoIni ini(t / n);
        EXPECT_EQ(ini.Error(), "") << n;
    }
}

TEST(Win1252, Utf8BienFormado)
{
    EXPECT_TRUE(EsUtf8Valido("ascii"));
    EXPECT_TRUE(EsUtf8Valido("\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"));
    for (const char* malo :
         {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF1", "\xFF"})
        EXPECT_FALSE(EsUtf8Valido(malo)) << malo;
}

// A name of the file system as a window shows it: each part of the path
// decided on its own, UTF-8 read as UTF-8, any other bytes as the one-byte
// code page they were written in, and nothing that breaks a line.
TEST(Win1252, RutaMostrable)
{
    const struct
    {
        const char* que;
        std::string ruta, mostrada;
    } casos[] = {
        {"ascii", "/home/ana/Horarios/IES.Norte.DAT", "/home/ana/Horarios/IES.Norte.DAT"},
        {"vac\xED"
         "a",
         "", ""},
        {"utf-8",
         "/srv/IES_Monta\xC3\xB1"
         "a.DAT",
         "/srv/IES_Monta\xF1"
         "a.DAT"},
        {"acentos y euro", "/datos/A\xC3\xB1o \xC3\xA1\xC3\x89\xE2\x82\xAC", "/datos/A\xF1o \xE1\xC9\x80"},
        {"sin sitio en 1252", "/datos/\xCE\xA9mega \xF0\x9F\x98\x80.DAT", "/datos/?mega ?.DAT"},
        {"latin-1 de un sistema antiguo",
         "/datos/Monta\xF1"
         "a.DAT",
         "/datos/Monta\xF1"
         "a.DAT"},
        {"cada parte por su cuenta",
         "/A\xC3\xB1o/Monta\xF1"
         "a/\xC3\xB1",
         "/A\xF1o/Monta\xF1"
         "a/\xF1"},
        {"utf-8 cortado", "/datos/Monta\xC3", "/datos/Monta\xC3"},
        {"control en utf-8", "/datos/a\nb\tc\xC2\x85", "/datos/a?b?c?"},
        {"control en 1252", "/datos/\xF1\n\x81\x7F", "/datos/\xF1???"},
        {"windows", "C:\\Datos\\Centro", "C:\\Datos\\Centro"},
        {"relativa", "Export/NomAsg.dbf", "Export/NomAsg.dbf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(RutaMostrable(c.ruta), c.mostrada);
        EXPECT_EQ(RutaMostrable(std::filesystem::path(c.ruta)), c.mostrada);
    }
}

// A name typed in a window (Windows-1252) goes to the disk as UTF-8 and finds
// its file again, as does the name a window shows for a file an older system
// wrote in Latin-1.
TEST(Archivos, UnNombreMostradoEncuentraSuArchivo)
{
    CarpetaTemporal t;
    Escribe(t / "IES_Monta\xC3\xB1"
                "a.DAT",
            "utf-8");
    Escribe(t / "Viejo_A\xF1o.DAT", "latin-1");
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), "IES_MONTA\xD1"
                                       "A.dat"),
              t / "IES_Monta\xC3\xB1"
                  "a.DAT");
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), RutaMostrable("ies_monta\xC3\xB1"
                                                     "a.dat")),
              t / "IES_Monta\xC3\xB1"
                  "a.DAT");
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), RutaMostrable("Viejo_A\xF1o.DAT")), t / "Viejo_A\xF1o.DAT");
    EXPECT_EQ(BuscaEnCarpeta(t.Ruta(), "viejo_a\xD1o.dat"), t / "Viejo_A\xF1o.DAT");
    EXPECT_EQ(Cp1252AUtf8(RutaMostrable(t / "IES_Monta\xC3\xB1"
                                            "a.DAT")),
              (t / "IES_Monta\xC3\xB1"
                   "a.DAT")
                  .string());
}

// A file read with a bound is read whole or not at all: one that grows while
// it is read (a writer appending to it) is refused, never handed over cut at
// the size it had when the read began. The writer appends whole records, so a
// text read whole is a run of them.
TEST(Archivos, UnArchivoQueCambiaMientrasSeLeeNoSeLee)
{
    CarpetaTemporal t;
    const auto ruta = t / "creciente.ini";
    const std::string registro = "[S]\r\nK=12\r\n";
    Escribe(ruta, registro);
    std::atomic<bool> parar{false};
    std::thread escritor([&] {
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        for (size_t escrito = 0; !parar && escrito < (32u << 20); escrito += registro.size())
            ASSERT_EQ(::write(fd, registro.data(), registro.size()), static_cast<ssize_t>(registro.size()));
        ::close(fd);
    });
    int rechazos = 0;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (rechazos < 3 && std::chrono::steady_clock::now() < fin) {
        std::string datos, error;
        const plat::Lectura l =
            plat::LeeArchivoAcotado(ruta, datos, 64u << 20, plat::Enlace::Reemplaza, &error);
        if (l == plat::Lectura::Leido) {
            ASSERT_EQ(datos.size() % registro.size(), 0u) << "a cut text of " << datos.size() << " bytes";
            continue;
        }
        ASSERT_EQ(l, plat::Lectura::Ilegible);
        EXPECT_NE(error.find("cambi\xF3 de tama\xF1o mientras se le\xED"
                             "a"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(datos.empty());
        ++rechazos;
    }
    parar = true;
    escritor.join();
    EXPECT_GT(rechazos, 0) << "the file never grew during a read";
}

// No file that is not a plain file is waited for or read: a pipe is refused
// at once (opening it to read would wait for a writer), and a journal's name
// read without following links refuses a link, dangling or not.
TEST(Archivos, LaLecturaAcotadaNoEsperaNiSigueLoQueNoDebe)
{
    CarpetaTemporal t;
    Escribe(t / "destino", "cambio\n");
    ASSERT_EQ(::mkfifo((t / "tuberia").c_str(), 0600), 0);
    std::filesystem::create_symlink(t / "destino", t / "enlace");
    std::filesystem::create_symlink(t / "no-existe", t / "roto");
    const struct
    {
        const char* nombre;
        plat::Enlace enlace;
        plat::Lectura esperada;
    } casos[] = {{"tuberia", plat::Enlace::Sigue, plat::Lectura::Ilegible},
                 {"enlace", plat::Enlace::Sigue, plat::Lectura::Leido},
                 {"enlace", plat::Enlace::Reemplaza, plat::Lectura::Ilegible},
                 {"roto", plat::Enlace::Sigue, plat::Lectura::NoExiste},
                 {"roto", plat::Enlace::Reemplaza, plat::Lectura::Ilegible}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + (c.enlace == plat::Enlace::Sigue ? ", sigue" : ", no sigue"));
        std::string datos;
        EXPECT_EQ(plat::LeeArchivoAcotado(t / c.nombre, datos, 1024, c.enlace, nullptr), c.esperada);
        EXPECT_EQ(datos, c.esperada == plat::Lectura::Leido ? "cambio\n" : "");
    }
}

TEST(Mensajes, ContestadorGrabaYResponde)
{
    Contestador c(Respuesta::Cancelar);
    c.Encola(Respuesta::Si);
    c.Encola(Respuesta::No);
    EXPECT_EQ(MuestraMensaje(TipoMensaje::Confirmacion, "Advertencia", "\xBFSalvar?", Botones::SiNoCancelar),
              Respuesta::Si);
    EXPECT_EQ(MuestraMensaje(TipoMensaje::Confirmacion, "Advertencia", "otra", Botones::SiNo), Respuesta::No);
    EXPECT_EQ(MuestraMensaje(TipoMensaje::Informacion, "Informaci\xF3n", "fin"), Respuesta::Cancelar);
    ASSERT_EQ(c.Cajas().size(), 3u);
    EXPECT_EQ(c.Cajas()[0].texto, "\xBFSalvar?");
    EXPECT_EQ(c.Cajas()[0].botones, Botones::SiNoCancelar);
    EXPECT_EQ(c.Cajas()[2].titulo, "Informaci\xF3n");
}

namespace {
int Doble(int x)
{
    return 2 * x;
}
} // namespace

TEST(Reemplazable, CadaInstalacionDevuelveLaQueQuitaYLaDeSerieVuelveSinNinguna)
{
    Reemplazable<std::function<int(int)>> f;
    EXPECT_FALSE(f);
    EXPECT_FALSE(f.Instala([](int x) { return x + 1; }));
    EXPECT_EQ(f(1), 2);
    std::function<int(int)> previa = f.Instala([](int x) { return 10 * x; });
    EXPECT_EQ(f(1), 10);
    f.Instala(std::move(previa));
    EXPECT_EQ(f(1), 2);

    Reemplazable<std::function<int(int)>, &Doble> g;
    EXPECT_EQ(g(3), 6);
    g.Instala([](int) { return 0; });
    EXPECT_EQ(g(3), 0);
    g.Instala({});
    EXPECT_EQ(g(3), 6);
}

TEST(Mensajes, SinManejadorContestaElPrimerBoton)
{
    const ManejadorMensajes previo = InstalaManejadorMensajes({});
    tvtest::AlSalir restaura([&] { InstalaManejadorMensajes(previo); });
    EXPECT_EQ(MuestraMensaje(TipoMensaje::Confirmacion, "Advertencia", "\xBFSalvar?", Botones::SiNoCancelar),
              Respuesta::Si);
    EXPECT_EQ(MuestraMensaje(TipoMensaje::Informacion, "Informaci\xF3n", "fin"), Respuesta::Aceptar);
}

TEST(Bombeo, LimitadoPorTiempo)
{
    auto t0 = std::chrono::steady_clock::now();
    auto t = t0;
    InstalaReloj([&] { return t; });
    tvtest::AlSalir reloj([] { InstalaReloj({}); });
    int llamadas = 0;
    auto bomba = tvtest::Instalado(InstalaBomba, [&] { ++llamadas; });
    BombeaYa();
    EXPECT_EQ(llamadas, 1);
    for (int i = 0; i < 1000; ++i)
        Bombea();
    EXPECT_EQ(llamadas, 1);
    t += std::chrono::milliseconds(19);
    Bombea();
    EXPECT_EQ(llamadas, 1);
    t += std::chrono::milliseconds(1);
    Bombea();
    EXPECT_EQ(llamadas, 2);
}

TEST(Bombeo, GuardaOcupado)
{
    EXPECT_FALSE(EstaOcupado());
    {
        Ocupado a;
        {
            Ocupado b;
            EXPECT_TRUE(EstaOcupado());
        }
        EXPECT_TRUE(EstaOcupado());
    }
    EXPECT_FALSE(EstaOcupado());
}

TEST(OrdenaShell, Casos)
{
    std::vector<std::vector<int>> casos = {{}, {7}, {1, 2, 3, 4}, {9, 7, 5, 3, 1, 0}, {3, 1, 3, 2, 1, 3, 0}};
    for (auto v : casos) {
        int comparaciones = 0;
        auto esperado = v;
        std::sort(esperado.begin(), esperado.end());
        OrdenaShell(
            static_cast<int>(v.size()),
            [&](int i, int j) {
                ++comparaciones;
                return v[i] > v[j] ? 1 : (v[i] < v[j] ? -1 : 0);
            },
            [&](int i, int j) { std::swap(v[i], v[j]); });
        EXPECT_EQ(v, esperado);
        if (esperado.size() < 2) {
            EXPECT_EQ(comparaciones, 0);
        }
    }
}

TEST(Procesos, IniciaYEspera)
{
    CarpetaTemporal t;
    Proceso p = IniciaProceso("/bin/sh", {"-c", "pwd > salida; exit 3"}, t.Ruta());
    ASSERT_TRUE(p.Valido());
    EXPECT_EQ(EsperaProceso(p), 3);
    EXPECT_EQ(Lee(t / "salida"), t.Ruta().string() + "\n");
    Proceso largo = IniciaProceso("/bin/sleep", {"30"});
    ASSERT_TRUE(largo.Valido());
    // Whatever the test's outcome, the child does not outlive it.
    const tvtest::AlSalir acaba([&] {
        if (largo.Valido()) TerminaProceso(largo, std::chrono::milliseconds(100));
    });
    EXPECT_TRUE(ProcesoVivo(largo));
    TerminaProceso(largo);
    EXPECT_FALSE(ProcesoVivo(largo));
    Proceso nada = IniciaProceso("/no/existe", {});
    if (nada.Valido()) {
        EXPECT_NE(EsperaProceso(nada), 0);
    }
}

// A converter that ignores the request to end is killed after the grace, and
// reaped: the window that ends it is never held by it.
TEST(Procesos, TerminaElQueIgnoraLaPeticion)
{
    CarpetaTemporal t;
    struct Caso
    {
        const char* guion;
        bool acabaPorSiMismo; // leaves "fin" when asked to end
    };
    const Caso casos[] = {
        {"trap '' TERM; echo > listo; exec sleep 120", false},
        {"trap 'echo > fin; exit 0' TERM; echo > listo; while :; do sleep 0.05; done", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion);
        std::filesystem::remove(t / "listo");
        Proceso p = IniciaProceso("/bin/sh", {"-c", c.guion}, t.Ruta());
        ASSERT_TRUE(p.Valido());
        // Whatever the test's outcome, the child does not outlive it.
        const tvtest::AlSalir acaba([&] {
            if (p.Valido()) TerminaProceso(p, std::chrono::milliseconds(100));
        });
        const pid_t pid = p.pid;
        // Asked only once its trap is set.
        for (int i = 0; i < 2000 && !ExisteArchivo(t / "listo"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(ExisteArchivo(t / "listo"));
        TerminaProceso(p,
                       c.acabaPorSiMismo ? std::chrono::milliseconds(30000) : std::chrono::milliseconds(50));
        EXPECT_FALSE(p.Valido());
        int estado = 0;
        errno = 0;
        EXPECT_EQ(::waitpid(pid, &estado, WNOHANG), -1) << "not reaped";
        EXPECT_EQ(errno, ECHILD);
        EXPECT_EQ(ExisteArchivo(t / "fin"), c.acabaPorSiMismo);
    }
}

// A converter that is a wrapper script: it and what it started (here a
// program that, like the script, ignores the request to end) end together,
// within three seconds.
TEST(Procesos, ElConvertidorAcabaConLoQueArranco)
{
    CarpetaTemporal t;
    Proceso p = IniciaProceso(
        "/bin/sh", {"-c", "trap '' TERM; sleep 300 & echo $! > hijo; echo > listo; wait"}, t.Ruta(), true);
    ASSERT_TRUE(p.Valido());
    // Whatever the test's outcome, the child does not outlive it.
    const tvtest::AlSalir acaba([&] {
        if (p.Valido()) TerminaProceso(p, std::chrono::milliseconds(100));
    });
    const pid_t pid = p.pid;
    for (int i = 0; i < 2000 && !ExisteArchivo(t / "listo"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ExisteArchivo(t / "listo"));
    const pid_t hijo = std::stoi(Lee(t / "hijo"));
    ASSERT_FALSE(tvtest::Acabado(hijo));
    const auto inicio = std::chrono::steady_clock::now();
    TerminaProceso(p, std::chrono::milliseconds(500));
    bool acabados = false;
    while (!acabados && std::chrono::steady_clock::now() - inicio < std::chrono::seconds(3)) {
        acabados = tvtest::Acabado(pid) && tvtest::Acabado(hijo);
        if (!acabados) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(acabados) << "the script or its child still runs";
    if (!tvtest::Acabado(hijo)) ::kill(hijo, SIGKILL);
}

// A converter that ends by itself, leaving a program it started running in
// its group: that program ends too, whether the end is found by a poll or by
// a wait.
TEST(Procesos, LoQueDejaElConvertidorAcabaCuandoAcaba)
{
    CarpetaTemporal t;
    for (bool espera : {false, true}) {
        SCOPED_TRACE(espera ? "EsperaProceso" : "ProcesoVivo");
        std::filesystem::remove(t / "hijo");
        Proceso p = IniciaProceso("/bin/sh", {"-c", "sleep 300 & echo $! > hijo; exit 0"}, t.Ruta(), true);
        ASSERT_TRUE(p.Valido());
        if (espera) {
            EXPECT_EQ(EsperaProceso(p), 0);
        } else {
            for (int i = 0; i < 1000 && ProcesoVivo(p); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE(p.Valido());
        }
        const pid_t hijo = std::stoi(Lee(t / "hijo"));
        bool acabado = tvtest::Acabado(hijo);
        for (int i = 0; i < 300 && !acabado; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            acabado = tvtest::Acabado(hijo);
        }
        EXPECT_TRUE(acabado) << "what it started still runs";
        if (!acabado) ::kill(hijo, SIGKILL);
    }
}

// A program whose body fails shows the error and ends with a status that
// says so; one that ends normally gives its own status. A standard
// exception's own (English) text is never shown.
TEST(Mensajes, UnErrorQueEscapaTerminaConFallo)
{
    Contestador cajas;
    EXPECT_EQ(EjecutaOInforma([]() -> int { throw ErrorPrograma("sin memoria"); }, "Atenci\xF3n"), 1);
    ASSERT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(cajas.Cajas()[0].texto, "sin memoria");
    EXPECT_EQ(cajas.Cajas()[0].tipo, TipoMensaje::Error);
    EXPECT_EQ(EjecutaOInforma([]() -> int { return std::stoi("doce"); }, "Atenci\xF3n"), 1);
    ASSERT_EQ(cajas.Cajas().size(), 2u);
    EXPECT_EQ(cajas.Cajas()[1].texto, "error inesperado del programa");
    EXPECT_EQ(EjecutaOInforma([] { return 0; }, "Atenci\xF3n"), 0);
    EXPECT_EQ(EjecutaOInforma([] { return 4; }, "Atenci\xF3n"), 4);
    EXPECT_EQ(cajas.Cajas().size(), 2u);
}

TEST(Constantes, Rejilla)
{
    EXPECT_EQ(tv::MaxCeldas, 280);
    EXPECT_EQ(tv::Celda(1, 3, 6), 15);
}
