// The launcher's decisions that need no network: the installed version as
// read from its file, whether to offer the update, the installer's name, the
// reachability answer, the settings and the signature check.
#include "common/CarpetaTemporal.h"
#include "common/ClavesPrueba.h"
#include "launcher/Actualizacion.h"
#include "launcher/Descarga.h"
#include "launcher/Firma.h"
#include "launcher/Version.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lanzador;
using tvtest::CarpetaTemporal;

// Checks the launcher's decisions that need no server, mostly from tables of inputs and expected
// answers run through the same functions the window relies on. A version goes from raw file bytes
// to at most six characters, is compared with the server's answer, and yields an installer name or
// an empty string. The remaining tests cover the echo number, the settings, the progress
// percentage and the signature. Those that need files use a temporary folder of their own, and
// reads that could block run in a child process.
TEST(VersionLocal, SeisCaracteresComoLosLeeUnArchivoDeTexto)
{
    // Line ends are translated before the cut to six: "abcde\r\nxyz" becomes "abcde\nxyz" and then
    // "abcde\n", where cutting first would leave "abcde\r". In the row of seven CRs, only the last
    // one pairs with the LF, and it lies past the sixth character, so six plain CRs remain.
    struct Caso
    {
        std::string bytes, version;
    } casos[] = {
        {"abcdeg", "abcdeg"},
        {"abcdefgh", "abcdef"}, // longer files count by their first six
        {"abcd\r\n", "abcd\n"}, // a CR LF is one line feed, and it counts
        {"abcde\r\nxyz", "abcde\n"},
        {"ab\r\ncd\r\nef", "ab\ncd\n"},
        {"abcd\n", "abcd\n"},
        {"abc\rd", "abc\rd"}, // a lone CR is a character like any other
        {"abcde\r", "abcde\r"},
        {std::string(7, '\r') + "\n", "\r\r\r\r\r\r"},
        {"\r\n\r\n\r\n\r\n\r\n\r\n\r\n", "\n\n\n\n\n\n"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.version, VersionDeTexto(c.bytes)) << '"' << c.bytes << '"';

    // The same table now goes through a real file. A missing file gives no value, while an empty
    // file gives an empty version; the "<nada>" fallback keeps those two results apart.
    CarpetaTemporal dir;
    EXPECT_FALSE(LeeVersionLocal(dir / "vi.txt").has_value());
    for (const Caso& c : casos) {
        ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "vi.txt", c.bytes, plat::Enlace::Reemplaza));
        EXPECT_EQ(c.version, LeeVersionLocal(dir / "vi.txt").value_or("<nada>")) << '"' << c.bytes << '"';
    }
}

// Runs `f` in a child given ten seconds: a read that waits for a writer, or
// never ends, fails the test instead of hanging it.
template <class F> bool AcabaEnHijo(F f)
{
    // The child can report only through its exit status, so `f` has to return its verdict; an
    // EXPECT inside it would be recorded in the child's copy of the test state and lost. `_exit`
    // skips the exit handlers and buffered output inherited from the parent.
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::alarm(10);
        ::_exit(f() ? 0 : 1);
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    // A child ended by the alarm dies from a signal, so WIFEXITED is false and the time limit
    // counts as a failure.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// A pipe or a link to a device in place of the version or the key file is
// read as no file of ours, at once: never waited on, never read without end.
TEST(VersionLocal, LoQueNoEsUnArchivoNoSeEspera)
{
    CarpetaTemporal dir;
    // Nobody opens the writing end of this pipe, so an ordinary open for reading would block.
    ASSERT_EQ(::mkfifo((dir / "tuberia").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "cero");
    for (const char* n : {"tuberia", "cero"}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(AcabaEnHijo([&] { return !LeeVersionLocal(dir / n).has_value(); }));
        EXPECT_TRUE(AcabaEnHijo([&] { return !HayClavePublica(dir / n); }));
        // 64 bytes is the length of an Ed25519 signature, so the expected answer comes from the
        // key file and not from a signature of the wrong size.
        EXPECT_TRUE(AcabaEnHijo(
            [&] { return CompruebaFirma("datos", std::string(64, 'x'), dir / n) == EstadoFirma::SinClave; }));
    }
}

TEST(VersionLocal, OfertaYNombreDelInstalador)
{
    // The name takes only the fifth and sixth characters of the answer, placed between "VLV8RE"
    // and "G.run": "abcdef" gives "ef", "abcde" gives "e" and "abcd" gives nothing. The literal
    // with \xF1 is split because the "a" after it would otherwise be read as another hexadecimal
    // digit.
    struct Caso
    {
        std::string archivo, respuesta;
        bool oferta;
        std::string instalador;
    } casos[] = {
        {"abcdeg", "abcdef", true, "VLV8REefG.run"},
        {"abcdeg", "abcdeg", false, ""},
        {"abcdeg", "abcdea", true, "VLV8REeaG.run"},     // an older answer is offered too
        {"abcdefgh", "abcdefgh", true, "VLV8REefG.run"}, // six characters never equal eight
        {"abcd\r\n", "abcd", true, "VLV8REG.run"},       // the line end makes them differ
        {"abcd\r\n", "abcd\n", false, ""},
        {"abcdeg", "abcd", true, "VLV8REG.run"}, // four characters: none in the name
        {"abcdeg", "abcde", true, "VLV8REeG.run"},
        {"abcdeg", "", true, "VLV8REG.run"},
        {"abcdeg", "ABCD9Z", true, "VLV8RE9ZG.run"},
        // what cannot be part of a file name is no offer
        {"abcdeg", "abcd/.", false, ""},
        {"abcdeg", "abcd..", false, ""},
        {"abcdeg", "abcd e", false, ""},
        {"abcdeg", "abcde\n", false, ""},
        {"abcdeg",
         "abcd\xF1"
         "a",
         false, ""},
    };
    for (const Caso& c : casos) {
        // Only the local side is cut to six; the answer is compared whole. So "abcdefgh" on both
        // sides becomes "abcdef" against "abcdefgh" and is offered.
        std::string local = VersionDeTexto(c.archivo);
        // An empty name covers both reasons for no offer: the versions are equal, or the answer
        // cannot form a file name.
        std::string nombre = EsOtraVersion(local, c.respuesta) ? NombreInstalador(c.respuesta) : "";
        EXPECT_EQ(c.oferta, !nombre.empty()) << c.archivo << " / " << c.respuesta;
        EXPECT_EQ(c.instalador, nombre) << c.archivo << " / " << c.respuesta;
    }
}

// The accented letters are single Latin-1 bytes, and the line break is LF followed by CR, in that
// order. The window's label is expected to hold only the LF.
TEST(VersionLocal, TextoDeLaOferta)
{
    EXPECT_EQ(
        "Su versi\xF3n actual de Velmora es: abcdeg.\n\rLa \xFAltima versi\xF3n disponible en internet es "
        "abcdef",
        TextoOferta("abcdeg", "abcdef"));
}

// The answer must match the decimal digits exactly, with no trimming and no numeric parsing:
// "0123" and "+123" have the value 123 and are still refused, as is a trailing line end.
TEST(Comprobacion, ElEcoEsElNumeroYNadaMas)
{
    struct Caso
    {
        std::string respuesta;
        int numero;
        bool bueno;
    } casos[] = {
        {"123", 123, true},    {"29999", 29999, true}, {"123\r\n", 123, false},
        {"123\n", 123, false}, {" 123", 123, false},   {"0123", 123, false},
        {"", 123, false},      {"1234", 123, false},   {"+123", 123, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.bueno, EsEco(c.respuesta, c.numero)) << c.respuesta;
    // The number is drawn at random, so many draws are checked against the range 1 to 29999, both
    // ends included.
    for (int i = 0; i < 200; ++i) {
        int n = NumeroEco();
        ASSERT_TRUE(n >= 1 && n <= 29999) << n;
    }
}

TEST(Configuracion, LaSeccionActualizacionDeVelmoraIni)
{
    CarpetaTemporal dir;
    // With no settings file the read still returns a configuration, one that names no server.
    EXPECT_FALSE(LeeConfigActualizacion(dir.Ruta()).HayServidor());

    plat::ArchivoIni ini(dir / "Velmora.ini");
    ini.EscribeCadena("Actualizacion", "Servidor", "actualizaciones.example.org");
    ini.EscribeCadena("Actualizacion", "UsuarioHttp", "u1");
    ini.EscribeCadena("Actualizacion", "ClaveHttp", "c1");
    ini.EscribeCadena("Actualizacion", "UsuarioFtp", "u2");
    ini.EscribeCadena("Actualizacion", "ClaveFtp", "c2");
    ConfigActualizacion c = LeeConfigActualizacion(dir.Ruta());
    EXPECT_TRUE(c.HayServidor());
    EXPECT_EQ("actualizaciones.example.org", c.servidor);
    // Neither port has been written yet, so these are the defaults for HTTP and FTP.
    EXPECT_EQ(80, c.puertoHttp);
    EXPECT_EQ(21, c.puertoFtp);
    EXPECT_EQ("u1", c.usuarioHttp);
    EXPECT_EQ("c1", c.claveHttp);
    EXPECT_EQ("u2", c.usuarioFtp);
    EXPECT_EQ("c2", c.claveFtp);

    ini.EscribeEntero("Actualizacion", "PuertoHttp", 8080);
    ini.EscribeEntero("Actualizacion", "PuertoFtp", 2121);
    // The configuration is a snapshot; new values in the file show up only after reading it again.
    c = LeeConfigActualizacion(dir.Ruta());
    EXPECT_EQ(8080, c.puertoHttp);
    EXPECT_EQ(2121, c.puertoFtp);
}

// The server is a bare host: a path, user, query, fragment or port within it makes the whole
// configuration unusable, since ports have their own keys. An IPv6 address needs both brackets.
// The ports count too: 0 and 65536 fall just outside the valid range.
TEST(Configuracion, ElServidorEsSoloUnNombreODireccion)
{
    struct Caso
    {
        std::string servidor;
        int http, ftp;
        bool vale;
    } casos[] = {
        {"actualizaciones.example.org", 80, 21, true},
        {"127.0.0.1", 80, 21, true},
        {"[::1]", 80, 21, true},
        {"", 80, 21, false},
        {"host/otra/ruta", 80, 21, false},
        {"usuario@host", 80, 21, false},
        {"host:8080", 80, 21, false},
        {"host?x=1", 80, 21, false},
        {"host#x", 80, 21, false},
        {"-host", 80, 21, false},
        {"ho st", 80, 21, false},
        {"[::1", 80, 21, false},
        {"host", 0, 21, false},
        {"host", 80, 65536, false},
    };
    for (const Caso& c : casos) {
        ConfigActualizacion cfg;
        cfg.servidor = c.servidor;
        cfg.puertoHttp = c.http;
        cfg.puertoFtp = c.ftp;
        EXPECT_EQ(c.vale, cfg.HayServidor()) << c.servidor << ' ' << c.http << ' ' << c.ftp;
    }
}

// The percentage is rounded down, so 999 of 1000 shows 99 and 100 appears only when everything has
// arrived. More bytes than announced stay at 100. With 2^61 bytes done, multiplying by 100 first
// would overflow 64 bits, so the calculation must avoid that.
TEST(Descarga, PosicionDeLaBarra)
{
    struct Caso
    {
        std::int64_t hechos, tam;
        int posicion;
    } casos[] = {
        {0, 1000, 0},      {500, 1000, 50},
        {999, 1000, 99},   {1000, 1000, 100},
        {5000, -1, 0},     {5000, 0, 0},                                       // no size: the bar stays at 0
        {1, 3, 33},        {std::int64_t(1) << 61, std::int64_t(1) << 62, 50}, // any file size
        {2000, 1000, 100},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.posicion, PosicionBarra(c.hechos, c.tam)) << c.hechos << '/' << c.tam;
}

TEST(Firma, SoloLaClaveDelEditorYElArchivoExacto)
{
    CarpetaTemporal dir;
    tvtest::ClaveEd25519 editor, otra;
    const std::string datos = "#!/bin/sh\necho instalador\n";
    const auto pub = dir / "Velmora.pub";

    // A missing or unreadable key gives SinClave even though the signature itself is good;
    // NoValida is kept for a usable key that does not match.
    EXPECT_EQ(EstadoFirma::SinClave, CompruebaFirma(datos, editor.Firma(datos), pub));
    ASSERT_TRUE(plat::EscribeArchivoAtomico(pub, "no es una clave", plat::Enlace::Reemplaza));
    EXPECT_FALSE(HayClavePublica(pub));
    EXPECT_EQ(EstadoFirma::SinClave, CompruebaFirma(datos, editor.Firma(datos), pub));

    ASSERT_TRUE(plat::EscribeArchivoAtomico(pub, editor.PemPublica(), plat::Enlace::Reemplaza));
    EXPECT_TRUE(HayClavePublica(pub));
    const std::string buena = editor.Firma(datos);
    EXPECT_EQ(EstadoFirma::Valida, CompruebaFirma(datos, buena, pub));
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos + " ", buena, pub));
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos.substr(1), buena, pub));
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos, otra.Firma(datos), pub));
    // The length must be exact: 63 bytes, 65 bytes and an empty signature are all refused.
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos, buena.substr(0, 63), pub));
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos, buena + "x", pub));
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos, "", pub));
    std::string tocada = buena;
    // Flips a single bit and keeps the length at 64, so only the cryptographic check can refuse
    // it.
    tocada[10] = static_cast<char>(tocada[10] ^ 1);
    EXPECT_EQ(EstadoFirma::NoValida, CompruebaFirma(datos, tocada, pub));
}
