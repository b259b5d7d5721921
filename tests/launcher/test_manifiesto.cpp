// What vouches for an installer before a byte of it is fetched: the signed
// manifest, the order of versions, the FTP server's SIZE reply; and the
// clean-up of downloads killed midway.
#include "common/CarpetaTemporal.h"
#include "common/ClavesPrueba.h"
#include "common/DuenoDetenido.h"
#include "launcher/Descarga.h"
#include "launcher/Manifiesto.h"
#include "launcher/Version.h"
#include "platform/Archivos.h"
#include "platform/Procesos.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace lanzador;
using tvtest::CarpetaTemporal;
namespace fs = std::filesystem;

namespace {

// The digest is 62 zeros and "ff", so 64 hex digits or 32 bytes. The tail that is not zero lets a
// test see that the last pair was decoded and landed in the last byte.
const std::string kSha = std::string(62, '0') + "ff";

// The size is passed as text so that a case can put "+5" or "12 34" where a number belongs. The
// order of the keys and the final line break matter: the first test expects TextoManifiesto to
// write back exactly this layout.
std::string Texto(const std::string& nombre, const std::string& version, const std::string& tam,
                  const std::string& sha = kSha)
{
    return "nombre=" + nombre + "\nversion=" + version + "\ntam=" + tam + "\nsha256=" + sha + "\n";
}

} // namespace

// Reading is lenient in form and strict in content. Key order, blank lines, CR LF, a missing last
// line break and the case of the hex digits may vary, but a key that is absent, repeated, unknown
// or in capitals refuses the whole text.
TEST(Manifiesto, CuatroClavesUnaVezCadaUnaYNadaMas)
{
    const std::string bueno = Texto("VLV8REefG.run", "abcdef", "1234");
    // Several refusals sit just past a limit. The size of all nines still fits in 64 bits, so a
    // ceiling must refuse it, not an overflow. The long version has one byte more than
    // MaxVersionManifiesto. The overlong text only adds blank lines, which are accepted elsewhere,
    // so its length alone condemns it.
    struct Caso
    {
        const char* que;
        std::string texto;
        bool vale;
    } casos[] = {
        {"el del editor", bueno, true},
        {"en otro orden", "sha256=" + kSha + "\ntam=1234\nversion=abcdef\nnombre=VLV8REefG.run", true},
        {"con CR LF y líneas vacías",
         "\r\nnombre=VLV8REefG.run\r\nversion=abcdef\r\n\r\ntam=1234\r\nsha256=" + kSha, true},
        {"resumen en mayúsculas", Texto("VLV8REefG.run", "abcdef", "1234", std::string(62, '0') + "FF"),
         true},
        {"vacío", "", false},
        {"sin tamaño", "nombre=VLV8REefG.run\nversion=abcdef\nsha256=" + kSha + "\n", false},
        {"clave repetida", bueno + "version=abcdeg\n", false},
        {"clave de más", bueno + "firma=x\n", false},
        {"línea sin igual", bueno + "nada\n", false},
        {"clave en mayúsculas", "NOMBRE=VLV8REefG.run\nversion=abcdef\ntam=1234\nsha256=" + kSha, false},
        {"tamaño cero", Texto("VLV8REefG.run", "abcdef", "0"), false},
        {"tamaño negativo", Texto("VLV8REefG.run", "abcdef", "-5"), false},
        {"tamaño con signo", Texto("VLV8REefG.run", "abcdef", "+5"), false},
        {"tamaño enorme", Texto("VLV8REefG.run", "abcdef", "9999999999999999"), false},
        {"tamaño con espacio", Texto("VLV8REefG.run", "abcdef", "12 34"), false},
        {"resumen corto", Texto("VLV8REefG.run", "abcdef", "1", kSha.substr(1)), false},
        {"resumen no hexadecimal", Texto("VLV8REefG.run", "abcdef", "1", std::string(63, '0') + "g"), false},
        {"nombre con carpeta", Texto("../VLV8REefG.run", "abcdef", "1"), false},
        {"nombre vacío", Texto("", "abcdef", "1"), false},
        {"nombre con control", Texto("VLV8RE\x01G.run", "abcdef", "1"), false},
        {"versión vacía", Texto("VLV8REefG.run", "", "1"), false},
        {"versión larga", Texto("VLV8REefG.run", std::string(MaxVersionManifiesto + 1, 'v'), "1"), false},
        {"demasiado largo", bueno + std::string(MaxManifiesto, '\n'), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto m = LeeManifiesto(c.texto);
        // A mismatch ends the test here, so the lines below run only with a manifest that was
        // expected and read.
        ASSERT_EQ(c.vale, m.has_value());
        if (!m) continue;
        // The values are fixed, not taken from the case, so an accepted row added to the table
        // must describe this same installer with size 1234 and a digest ending in ff.
        EXPECT_EQ("VLV8REefG.run", m->nombre);
        EXPECT_EQ("abcdef", m->version);
        EXPECT_EQ(1234, m->tam);
        EXPECT_EQ(0xFF, m->sha256.back());
        // Whatever form was read, the text written back is the same one: the digest given as "FF"
        // returns as "ff", and the reordered keys return in the order of Texto.
        EXPECT_EQ(bueno, TextoManifiesto(*m));
    }
}

// The expected digest goes through LeeManifiesto, so this also checks that the hex text is decoded
// in the same byte order that Sha256 delivers. Name, version and size are just values the reader
// accepts.
TEST(Manifiesto, ElResumenSeCalculaPorPartes)
{
    // SHA-256 of "abc", a standard test vector, as a manifest gives it.
    auto m = LeeManifiesto(
        Texto("x", "1", "1", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    ASSERT_TRUE(m.has_value());
    Sha256 h;
    h.Anade("a", 1);
    // An empty part must leave the running digest as it was: "a", nothing and "bc" have to give
    // the digest of "abc".
    h.Anade("", 0);
    h.Anade("bc", 2);
    Resumen r{};
    ASSERT_TRUE(h.Termina(r));
    EXPECT_EQ(m->sha256, r);
}

// A manifest passes only if its signature, its form, its name, its version and its order against
// the installed version all hold. The refusal cases each spoil one of these, and the result tells
// which kind of check refused it.
TEST(Manifiesto, SoloElInstaladorOfrecidoYPosteriorAlInstalado)
{
    CarpetaTemporal dir;
    // Only the public half of `editor` is written to the key file, so whatever `otra` signs is
    // well formed but must fail the check.
    tvtest::ClaveEd25519 editor, otra;
    const auto pub = dir / "Velmora.pub";
    ASSERT_TRUE(plat::EscribeArchivoAtomico(pub, editor.PemPublica(), plat::Enlace::Reemplaza));
    // The name carries just the last two characters of the version: "abcdef" gives "ef" in
    // VLV8REefG.run, and so does "zzzzef". Equal names therefore don't prove equal versions, which
    // is why the version is compared as well.
    const std::string nombre = "VLV8REefG.run", version = "abcdef";
    struct Caso
    {
        const char* que;
        std::string texto;
        bool otraClave;
        // With no value the installed version is unknown. Nothing can then be shown to be later
        // than it, so the result is NoPosterior, not acceptance.
        std::optional<std::string> instalada;
        ResultadoDescarga r;
    } casos[] = {
        {"el ofrecido", Texto(nombre, version, "10"), false, "abcdea", ResultadoDescarga::Hecha},
        {"de otra clave", Texto(nombre, version, "10"), true, "abcdea", ResultadoDescarga::FirmaNoValida},
        {"firmado pero no manifiesto", "instalador", false, "abcdea", ResultadoDescarga::FirmaNoValida},
        {"otro nombre", Texto("VLV8REeaG.run", version, "10"), false, "abcdea",
         ResultadoDescarga::OtroInstalador},
        {"otra versión del mismo nombre", Texto(nombre, "zzzzef", "10"), false, "abcdea",
         ResultadoDescarga::OtroInstalador},
        {"anterior al instalado", Texto(nombre, version, "10"), false, "abcdeg",
         ResultadoDescarga::NoPosterior},
        {"el instalado", Texto(nombre, version, "10"), false, "abcdef", ResultadoDescarga::NoPosterior},
        {"instalado desconocido", Texto(nombre, version, "10"), false, std::nullopt,
         ResultadoDescarga::NoPosterior},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The signature covers the exact text of the case, even when that text is no manifest.
        // That case ends in FirmaNoValida because of its form, although its signature is good.
        const std::string firma = (c.otraClave ? otra : editor).Firma(c.texto);
        Manifiesto m;
        EXPECT_EQ(c.r, CompruebaManifiesto(c.texto, firma, pub, nombre, version, c.instalada, m));
        if (c.r == ResultadoDescarga::Hecha) {
            EXPECT_EQ(10, m.tam);
        }
    }
    // The name must be the one the version gives, whatever the manifest says.
    const std::string raro = Texto("otro.run", "abcdef", "10");
    // Here the manifest and the name asked for agree, the signature is good and the version is
    // later than the installed one. The one thing left to refuse is that "abcdef" does not give
    // "otro.run".
    Manifiesto m;
    EXPECT_EQ(ResultadoDescarga::OtroInstalador,
              CompruebaManifiesto(raro, editor.Firma(raro), pub, "otro.run", version, "abcdea", m));
}

// Runs of digits compare by value, so "8.9" comes before "8.10" and "0009" before "10". When the
// values are equal, the one with leading zeros goes first, as "05" before "5". A prefix precedes
// the longer text, and a final line break counts as part of the version.
TEST(Version, OrdenDeVersiones)
{
    struct Caso
    {
        std::string antes, despues;
    } casos[] = {
        {"abcdea", "abcdef"}, {"V80105", "V80106"}, {"V80199", "V80200"},   {"8.9", "8.10"}, {"9", "10"},
        {"05", "5"},          {"abcd", "abcd\n"},   {"abcd", "abcde"},      {"", "a"},       {"a9", "aa"},
        {"1.0", "1.0.1"},     {"0009", "10"},       {"abc\xE1", "abc\xF1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes + " < " + c.despues);
        // Both directions are checked, so an order that answered "less" for either arrangement
        // would fail. EsVersionPosterior takes the candidate first, and an equal version is not
        // later.
        EXPECT_LT(ComparaVersiones(c.antes, c.despues), 0);
        EXPECT_GT(ComparaVersiones(c.despues, c.antes), 0);
        EXPECT_TRUE(EsVersionPosterior(c.despues, c.antes));
        EXPECT_FALSE(EsVersionPosterior(c.antes, c.despues));
        EXPECT_EQ(0, ComparaVersiones(c.antes, c.antes));
        EXPECT_FALSE(EsVersionPosterior(c.antes, c.antes));
    }
    // A run of digits longer than any integer is still compared by value.
    EXPECT_LT(ComparaVersiones(std::string(40, '9'), "1" + std::string(40, '0')), 0);
}

// A size needs the code 213, a space and digits up to the end, with trailing blanks allowed. A
// size of 0 is a real answer, so the lack of one is told by -1.
TEST(RespuestaFtp, SoloUn213DaElTamano)
{
    // Eighteen nines fit in a signed 64-bit integer and nineteen do not, as its maximum is about
    // 9.22e18. The longer one must give -1, not a wrapped value.
    struct Caso
    {
        std::string linea;
        std::int64_t tam;
    } casos[] = {
        {"213 1234\r\n", 1234},
        {"213 1234", 1234},
        {"213 0\r\n", 0},
        {"213 1234  \r\n", 1234},
        {"213 999999999999999999\r\n", 999999999999999999},
        {"213 9999999999999999999\r\n", -1}, // no file is that large
        {"550 SIZE not allowed in ASCII mode.\r\n", -1},
        {"550 /html/vlv8/VLV8REefG.run: No such file\r\n", -1},
        {"502 SIZE not implemented.\r\n", -1},
        {"213-1234\r\n", -1},
        {"213 \r\n", -1},
        {"213 12a4\r\n", -1},
        {"213 -5\r\n", -1},
        {"2131234\r\n", -1},
        {"21", -1},
        {"", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.tam, TamDeRespuestaSize(c.linea)) << c.linea;

    // A reply line is three digits followed by a space, a hyphen or the end of the text. The
    // hyphen means that more lines follow, so `final` is false for "211-Features:". In "2130" the
    // fourth character is a digit, so it is no reply line.
    struct Linea
    {
        std::string texto;
        bool hay;
        int codigo;
        bool final;
    } lineas[] = {
        {"213 1234\r\n", true, 213, true}, {"211-Features:\r\n", true, 211, false},
        {"211 End\r\n", true, 211, true},  {" SIZE\r\n", false, 0, false},
        {"550", true, 550, true},          {"55", false, 0, false},
        {"5x0 no\r\n", false, 0, false},   {"2130\r\n", false, 0, false},
    };
    for (const Linea& l : lineas) {
        auto r = LeeLineaFtp(l.texto);
        // The check comes before `r` is read, and a line that is no reply has no code to compare.
        ASSERT_EQ(l.hay, r.has_value()) << l.texto;
        if (!r) continue;
        EXPECT_EQ(l.codigo, r->codigo) << l.texto;
        EXPECT_EQ(l.final, r->final) << l.texto;
    }
}

// The name of a temporary carries the process id of its writer. The clean-up removes it if that
// process is gone, or if the id is its own and no lock is held on the file. Names outside the
// pattern of the installers stay, whatever id they carry.
TEST(DescargasAbandonadas, SeBorranLasDeEscritoresMuertos)
{
    CarpetaTemporal dir;
    // A process id that no running process holds: one that ended and was collected.
    plat::Proceso p = plat::IniciaProceso("/bin/true", {});
    ASSERT_TRUE(p.Valido());
    const std::string muerto = std::to_string(p.pid);
    plat::EsperaProceso(p);
    // The parent of the test is a process other than this one and is running, so its id stands for
    // another launcher at work.
    const std::string vivo = std::to_string(::getppid());
    const std::string propio = std::to_string(::getpid());

    const std::vector<std::string> van = {
        "VLV8REefG.run.tmp" + muerto + "_0", "VLV8REefG.run.tmp" + muerto + "_7",
        "VLV8REG.run.tmp" + muerto + "_1",
        "VLV8RE9ZG.run.tmp" + propio + "_2", // this process's, and nobody writes it
    };
    // The order matters: the file locked below is taken as element 2 of this list.
    const std::vector<std::string> quedan = {
        "VLV8REefG.run",                     // the installer itself
        "VLV8REefG.run.tmp" + vivo + "_0",   // a download at work in another launcher
        "VLV8REefG.run.tmp" + propio + "_3", // one this process is writing (locked)
        "VLV8REefG.run.tmp",
        "VLV8REefG.run.tmpx_1",
        "VLV8REe.G.run.tmp" + muerto + "_0", // not a name the offer gives
        "Tarvel",
    };
    // The files that stay first: writing the installer itself already clears
    // the abandoned temporaries beside it, as every atomic write does.
    for (const auto& n : quedan)
        ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / n, "x", plat::Enlace::Reemplaza));
    for (const auto& n : van)
        ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / n, "x", plat::Enlace::Reemplaza));
    // The lock belongs to this open descriptor, so it has to stay open until the clean-up has run.
    // Closing it earlier would free the file and make it look abandoned.
    const int bloqueado = ::open((dir / quedan[2]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(bloqueado, 0);
    ASSERT_TRUE(tvtest::TomaCerrojoAcotado(bloqueado, LOCK_EX));

    // The value returned is the number of files removed, here 4. The checks below then tell which
    // files they were, since a right count could still hide a wrong choice.
    EXPECT_EQ(static_cast<int>(van.size()), BorraDescargasAbandonadas(dir.Ruta()));
    ::close(bloqueado);
    for (const auto& n : van)
        EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const auto& n : quedan)
        EXPECT_TRUE(fs::exists(dir / n)) << n;
}
