// The version check and the download against stand-in servers on 127.0.0.1.
#include "common/ActualizacionPrueba.h"
#include "launcher/Actualizacion.h"
#include "launcher/Descarga.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

using namespace lanzador;
using tvtest::EscenarioActualizacion;
using tvtest::FirmaPublicada;
namespace fs = std::filesystem;

namespace {

bool Contiene(const std::string& texto, const std::string& parte)
{
    return texto.find(parte) != std::string::npos;
}

// Stands in for the window of the download. It keeps what each progress call reported, with the
// bar position it would give, and can ask for a stop once enough bytes have come.
class Registro : public InterfazDescarga
{
  public:
    void Progreso(std::int64_t hechos, std::int64_t tam) override
    {
        ultimoHecho = hechos;
        tams.push_back(tam);
        posiciones.push_back(PosicionBarra(hechos, tam));
        // The comparison is strict, so a limit of 0 stops at the first report with at least one
        // byte. Once set, the request stays set for later calls to Parar.
        if (pararTrasBytes >= 0 && hechos > pararTrasBytes) parar = true;
    }
    bool Parar() override { return parar; }

    std::int64_t ultimoHecho = 0;
    std::vector<std::int64_t> tams;
    std::vector<int> posiciones;
    // A negative value turns the stop off, so the download runs to its own end.
    std::int64_t pararTrasBytes = -1;
    bool parar = false;
};

// The version offered and the installer named after it.
const std::string kVersion = "abcdef";
// The two letters before the final G are the last two of kVersion. If one constant changes, the
// other must follow, or the downloads end in OtroInstalador.
const std::string kInstalador = "VLV8REefG.run";

// A manifest that says `nombre` (empty: the installer's), `version`, `tam`
// bytes (-1: the installer's) and the digest of `contenido` (empty: the installer's).
tvtest::ManifiestoPublicado Dice(const std::string& nombre, const std::string& version, std::int64_t tam = -1,
                                 const std::string& contenido = {})
{
    return {nombre, version, tam, contenido};
}

} // namespace

// The check first sends a body that the server must echo, and only then asks for the version. The
// answer is compared with the local version and turned into the name of the installer.
TEST(ComprobacionServidor, VersionDistintaConLasCuentasDelArchivoDeAjustes)
{
    tvtest::TiemposCortos tiempos;
    EscenarioActualizacion e;
    // The local version is later than the one offered, and the result is still OtraVersion. This
    // step looks only for a difference; it is the download that refuses a version which is not
    // later.
    e.VersionLocal("abcdeg");
    ASSERT_TRUE(e.ArrancaHttp({"--version", "abcdef"}));
    e.EscribeIni();

    Comprobacion c = ComprobarVersion(e.Config(), e.Programa());
    EXPECT_EQ(EstadoComprobacion::OtraVersion, c.estado);
    EXPECT_EQ("abcdeg", c.local);
    EXPECT_EQ("abcdef", c.respuesta);
    EXPECT_EQ(kInstalador, c.instalador);

    // Two POSTs, as the server expects them, each with the account of the settings.
    auto lineas = EscenarioActualizacion::Lineas(e.RegistroHttp());
    // The two lines are indexed below, so a different count has to end the test here.
    ASSERT_EQ(2u, lineas.size());
    for (const std::string& l : lineas) {
        EXPECT_TRUE(Contiene(l, "\"tipo\": \"application/x-www-form-urlencoded\"")) << l;
        EXPECT_TRUE(Contiene(l, "\"agente\": \"Agente\"")) << l;
        EXPECT_TRUE(Contiene(l, std::string("\"usuario\": \"") + EscenarioActualizacion::UsuarioHttp + "\""));
        EXPECT_TRUE(Contiene(l, std::string("\"clave\": \"") + EscenarioActualizacion::ClaveHttp + "\""));
    }
    // The order is part of the exchange: the echo request goes first, with its value in the body,
    // and the version request follows with an empty body.
    EXPECT_TRUE(Contiene(lineas[0], "\"ruta\": \"/clv8/nada.php\"")) << lineas[0];
    EXPECT_TRUE(Contiene(lineas[0], "\"cuerpo\": \"&tocho=")) << lineas[0];
    EXPECT_TRUE(Contiene(lineas[1], "\"ruta\": \"/clv8/version.php\"")) << lineas[1];
    EXPECT_TRUE(Contiene(lineas[1], "\"cuerpo\": \"\"")) << lineas[1];
}

// The state tells why the check ended and the number of requests tells where. One request means it
// stopped at the echo or on reading the local version, and two mean that the server was asked for
// its version.
TEST(ComprobacionServidor, RespuestasDelServidorYDelArchivoDeVersion)
{
    struct Caso
    {
        const char* que;
        std::vector<std::string> servidor;
        const char* versionLocal; // nullptr: no vi.txt
        bool otraClave;
        EstadoComprobacion estado;
        // Without vi.txt the count is 1: the local version is read after the echo and before the
        // second request, so the server is not asked for a version that could not be compared.
        std::size_t peticiones;
    } casos[] = {
        {"misma versión", {"--version", "abcdeg"}, "abcdeg", false, EstadoComprobacion::MismaVersion, 2},
        {"eco con fin de línea", {"--eco", "crlf"}, "abcdeg", false, EstadoComprobacion::ErrorConexion, 1},
        {"eco de otro número", {"--eco", "otro"}, "abcdeg", false, EstadoComprobacion::ErrorConexion, 1},
        {"sin vi.txt", {"--version", "abcdef"}, nullptr, false, EstadoComprobacion::SinVersionLocal, 1},
        {"versión sin nombre posible",
         {"--version", "abcd.."},
         "abcdeg",
         false,
         EstadoComprobacion::NombreNoValido,
         2},
        {"versión larga",
         {"--version", std::string(MaxRespuesta + 1, 'v')},
         "abcdeg",
         false,
         EstadoComprobacion::SinVersion,
         2},
        {"cuenta rechazada", {"--version", "abcdef"}, "abcdeg", true, EstadoComprobacion::ErrorConexion, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // The scenario is built anew for each case, so the log holds only the requests of that
        // case and can be counted.
        tvtest::TiemposCortos tiempos;
        EscenarioActualizacion e;
        if (caso.versionLocal) e.VersionLocal(caso.versionLocal);
        ASSERT_TRUE(e.ArrancaHttp(caso.servidor));
        if (caso.otraClave)
            e.EscribeIni("otraclave0");
        else
            e.EscribeIni();
        Comprobacion c = ComprobarVersion(e.Config(), e.Programa());
        EXPECT_EQ(caso.estado, c.estado);
        // None of these outcomes may offer an installer. With "abcd.." the server did answer, but
        // the last two characters would put dots in the file name, so the name stays empty.
        EXPECT_TRUE(c.instalador.empty());
        EXPECT_EQ(caso.peticiones, EscenarioActualizacion::Lineas(e.RegistroHttp()).size());
    }
}

TEST(ComprobacionServidor, SinServidorNoSePreguntaNada)
{
    EscenarioActualizacion e;
    e.VersionLocal("abcdeg");
    // EscribeIni was not called, so the settings name no server. That must be told apart from a
    // server that does not answer, which gives SinRespuesta.
    EXPECT_EQ(EstadoComprobacion::SinServidor, ComprobarVersion(e.Config(), e.Programa()).estado);
}

TEST(ComprobacionServidor, UnServidorCalladoOAusenteSeDejaATiempo)
{
    // The limits are set to 500 and 800 milliseconds, so the wait for the silent server ends well
    // within the 5 seconds allowed below, even on a slow machine.
    tvtest::TiemposCortos tiempos(std::chrono::milliseconds(500), std::chrono::milliseconds(800));
    EscenarioActualizacion e;
    e.VersionLocal("abcdeg");
    ASSERT_TRUE(e.ArrancaHttp({"--silencio"}));
    e.EscribeIni();
    auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(EstadoComprobacion::SinRespuesta, ComprobarVersion(e.Config(), e.Programa()).estado);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));

    // Nothing listens on port 1 of the loopback: refused at once.
    ConfigActualizacion nadie = e.Config();
    // Only the port of the copy changes, so the server and the account are still configured and
    // the result cannot come from missing settings.
    nadie.puertoHttp = 1;
    EXPECT_EQ(EstadoComprobacion::SinRespuesta, ComprobarVersion(nadie, e.Programa()).estado);
}

// Follows a good download from start to finish: the file replaces the old one, can be run, leaves
// no temporaries and moves the bar only forward. The log then shows the order of the FTP commands,
// and the installer is run from where it was left.
TEST(DescargaServidor, ElInstaladorFirmadoQuedaEnSuSitioYSeEjecuta)
{
    tvtest::TiemposCortos tiempos;
    EscenarioActualizacion e;
    e.VersionLocal("abcdea");
    // The padding gives the transfer some length. The installer is really run at the end, so
    // whatever is appended must not change what it does.
    const std::string contenido = EscenarioActualizacion::InstaladorDePrueba() + std::string(200000, '#');
    e.PublicaInstalador(kInstalador, contenido);
    ASSERT_TRUE(e.ArrancaFtp({}));
    e.EscribeIni();
    // An older file under the same name shows that the download replaces it instead of stopping at
    // it.
    EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");

    Registro ui;
    Descarga d = DescargaInstalador(e.Config(), kInstalador, kVersion, e.Programa(), ui);
    ASSERT_EQ(ResultadoDescarga::Hecha, d.resultado) << TextoResultado(d.resultado);
    EXPECT_EQ(e.Programa() / kInstalador, d.instalador);
    // This is the size the server gave in its SIZE reply, which here is the true one. Other tests
    // show it as -1 or 1000 bytes too high while the download still succeeds.
    EXPECT_EQ(static_cast<std::int64_t>(contenido.size()), d.tam);
    std::string puesto;
    ASSERT_TRUE(plat::LeeArchivo(d.instalador, puesto));
    EXPECT_EQ(contenido, puesto);
    // The permission has to be set by the download, since the installer is started directly from
    // this path.
    EXPECT_NE(fs::perms::none, fs::status(d.instalador).permissions() & fs::perms::owner_exec);
    EXPECT_TRUE(e.Temporales().empty());
    ASSERT_FALSE(ui.posiciones.empty());
    EXPECT_EQ(100, ui.posiciones.back());
    // With the last position at 100, a sorted list means the bar did not go back, for instance by
    // starting over when the installer followed the manifest.
    EXPECT_TRUE(std::is_sorted(ui.posiciones.begin(), ui.posiciones.end()));

    // Into html, then vlv8; the signed manifest before the installer, whose
    // size is asked before its binary transfer.
    auto ftp = EscenarioActualizacion::Lineas(e.RegistroFtp());
    // Gives the place of the first line that matches in full, or the size of the log if there is
    // none. A full match is needed because the RETR of the installer is also the start of the RETR
    // of its manifest and signature.
    auto pos = [&ftp](const std::string& l) { return std::find(ftp.begin(), ftp.end(), l) - ftp.begin(); };
    EXPECT_EQ(std::string("USER ") + EscenarioActualizacion::UsuarioFtp, ftp.at(0));
    EXPECT_LT(pos("CWD html"), pos("CWD vlv8"));
    EXPECT_LT(pos("CWD vlv8"), pos("TYPE I"));
    EXPECT_LT(pos("TYPE I"), pos("RETR " + kInstalador + ".manifiesto"));
    EXPECT_LT(pos("RETR " + kInstalador + ".manifiesto"), pos("RETR " + kInstalador + ".manifiesto.sig"));
    EXPECT_LT(pos("RETR " + kInstalador + ".manifiesto.sig"), pos("SIZE " + kInstalador));
    EXPECT_LT(pos("SIZE " + kInstalador), pos("RETR " + kInstalador));
    // This closes the chain. A missing command would get the size of the log as its place and
    // could pass as "later" in one comparison. Since the last one is inside the log and the others
    // come before it, all of them are there.
    EXPECT_LT(pos("RETR " + kInstalador), static_cast<long>(ftp.size()));

    plat::Proceso p = IniciaInstalador(d.instalador, e.Programa());
    ASSERT_TRUE(p.Valido());
    // The marker is written by the installer, so it can be read only after that process has ended.
    EXPECT_EQ(0, plat::EsperaProceso(p));
    std::string marca;
    ASSERT_TRUE(plat::LeeArchivo(e.Programa() / "instalado.txt", marca));
    // The path is compared in canonical form because a temporary folder may be reached through a
    // symbolic link. The installer has to see the program folder itself.
    EXPECT_EQ(fs::canonical(e.Programa()).string() + "\n", marca);
}

// In each case one thing is wrong, and the download must give its own result, keep the previous
// installer intact and leave neither temporaries nor signature files behind. What the manifest
// alone can refuse is refused before the installer is requested.
TEST(DescargaServidor, LoQueNoSePuedeComprobarSeRechazaYElArchivoAnteriorQueda)
{
    const std::string contenido = EscenarioActualizacion::InstaladorDePrueba();
    struct Caso
    {
        const char* que;
        FirmaPublicada firma;
        // An empty value keeps the manifest that goes with the installer. "instalador alterado"
        // signs the digest of the content plus "x", and "transferencia corta" signs a size 1000
        // bytes too large. Both manifests are validly signed, so the mismatch appears only once
        // the bytes have arrived.
        tvtest::ManifiestoPublicado manifiesto;
        // A null pointer means that vi.txt is not written. The download then refuses with
        // NoPosterior, as it does for an equal or later installed version.
        const char* instalada;
        std::vector<std::string> servidor;
        bool otraClaveFtp;
        bool sinClavePublica;
        ResultadoDescarga resultado;
        bool traeInstalador; // whether the refusal comes only after the installer's bytes
    } casos[] = {
        {"sin manifiesto",
         FirmaPublicada::SinManifiesto,
         {},
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::SinFirma,
         false},
        {"sin firma",
         FirmaPublicada::Ninguna,
         {},
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::SinFirma,
         false},
        {"firmado con otra clave",
         FirmaPublicada::OtraClave,
         {},
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::FirmaNoValida,
         false},
        {"firma de otro manifiesto",
         FirmaPublicada::Alterada,
         {},
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::FirmaNoValida,
         false},
        {"firma que no lo es",
         FirmaPublicada::Basura,
         {},
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::FirmaNoValida,
         false},
        {"instalador alterado",
         FirmaPublicada::Buena,
         Dice("", kVersion, -1, contenido + "x"),
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::FirmaNoValida,
         true},
        {"transferencia corta",
         FirmaPublicada::Buena,
         Dice("", kVersion, static_cast<std::int64_t>(contenido.size()) + 1000),
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::Incompleta,
         true},
        // An older release, validly signed, served under the new name.
        {"instalador anterior renombrado",
         FirmaPublicada::Buena,
         Dice("VLV8REeaG.run", "abcdea"),
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::OtroInstalador,
         false},
        {"otra versión del mismo nombre",
         FirmaPublicada::Buena,
         Dice("", "abbdef"),
         "abcdea",
         {},
         false,
         false,
         ResultadoDescarga::OtroInstalador,
         false},
        {"versión anterior a la instalada",
         FirmaPublicada::Buena,
         {},
         "abcdeg",
         {},
         false,
         false,
         ResultadoDescarga::NoPosterior,
         false},
        {"la misma versión",
         FirmaPublicada::Buena,
         {},
         "abcdef",
         {},
         false,
         false,
         ResultadoDescarga::NoPosterior,
         false},
        {"sin vi.txt",
         FirmaPublicada::Buena,
         {},
         nullptr,
         {},
         false,
         false,
         ResultadoDescarga::NoPosterior,
         false},
        {"acceso rechazado",
         FirmaPublicada::Buena,
         {},
         "abcdea",
         {},
         true,
         false,
         ResultadoDescarga::AccesoDenegado,
         false},
        {"sin clave pública",
         FirmaPublicada::Buena,
         {},
         "abcdea",
         {},
         false,
         true,
         ResultadoDescarga::SinClavePublica,
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        tvtest::TiemposCortos tiempos;
        EscenarioActualizacion e;
        if (caso.instalada) e.VersionLocal(caso.instalada);
        e.PublicaInstalador(kInstalador, contenido, caso.firma, caso.manifiesto);
        ASSERT_TRUE(e.ArrancaFtp(caso.servidor));
        if (caso.otraClaveFtp)
            e.EscribeIni(EscenarioActualizacion::ClaveHttp, "malala");
        else
            e.EscribeIni();
        // The key is removed once the scenario is complete, so the manifest and its signature are
        // good and only the means to check them is lacking.
        if (caso.sinClavePublica) fs::remove(e.Programa() / "Velmora.pub");
        // The old content is a marker: reading "viejo" afterwards proves that the refused download
        // neither replaced nor truncated the file.
        EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");

        Registro ui;
        Descarga d = DescargaInstalador(e.Config(), kInstalador, kVersion, e.Programa(), ui);
        EXPECT_EQ(caso.resultado, d.resultado) << TextoResultado(d.resultado);
        // A refusal has to be explained to the user, so a result without a text is a failure here.
        EXPECT_FALSE(TextoResultado(d.resultado).empty());
        std::string queda;
        EXPECT_TRUE(plat::LeeArchivo(e.Programa() / kInstalador, queda));
        EXPECT_EQ("viejo", queda);
        EXPECT_TRUE(e.Temporales().empty());
        for (const char* sufijo : {".sig", ".manifiesto", ".manifiesto.sig"})
            EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / (kInstalador + sufijo)));
        auto ftp = EscenarioActualizacion::Lineas(e.RegistroFtp());
        // Looks in the log for the exact request of the installer. It is expected in just two
        // cases, the altered installer and the short transfer, where the signed manifest was
        // acceptable.
        EXPECT_EQ(caso.traeInstalador, std::find(ftp.begin(), ftp.end(), "RETR " + kInstalador) != ftp.end());
    }
}

// A SIZE answered with anything but 213 is no size: the bar stays still, the
// download goes on, and the signature decides.
TEST(DescargaServidor, SinTamanoLaBarraNoSeMueveYLaFirmaDecide)
{
    // Two ways of giving no size are crossed with a good and a wrong signature, so the outcome can
    // be seen to follow the signature and not the SIZE reply.
    for (const char* tam : {"ninguno", "rechazo"})
        for (FirmaPublicada firma : {FirmaPublicada::Buena, FirmaPublicada::OtraClave}) {
            SCOPED_TRACE(tam);
            tvtest::TiemposCortos tiempos;
            EscenarioActualizacion e;
            e.VersionLocal("abcdea");
            e.PublicaInstalador(
                kInstalador, EscenarioActualizacion::InstaladorDePrueba() + std::string(100000, '#'), firma);
            ASSERT_TRUE(e.ArrancaFtp({"--tam", tam}));
            e.EscribeIni();

            Registro ui;
            Descarga d = DescargaInstalador(e.Config(), kInstalador, kVersion, e.Programa(), ui);
            if (firma == FirmaPublicada::Buena) {
                EXPECT_EQ(ResultadoDescarga::Hecha, d.resultado) << TextoResultado(d.resultado);
                // Bytes are still counted and reported without a total, so the interface can tell
                // that the download is moving although the bar stays at 0.
                EXPECT_GT(ui.ultimoHecho, 0);
            } else {
                EXPECT_EQ(ResultadoDescarga::FirmaNoValida, d.resultado) << TextoResultado(d.resultado);
            }
            // The unknown size stays -1 even after a complete download. It is not filled in with
            // the signed size or with the bytes received.
            EXPECT_EQ(-1, d.tam);
            for (std::int64_t t : ui.tams)
                EXPECT_EQ(-1, t);
            for (int p : ui.posiciones)
                EXPECT_EQ(0, p);
        }
}

// The server's SIZE is only shown: the signed size decides, and a transfer
// running past it is cut there, not taken whole and refused afterwards.
TEST(DescargaServidor, MasBytesDeLosFirmadosCortanLaDescargaEnElLimite)
{
    tvtest::TiemposCortos tiempos;
    EscenarioActualizacion e;
    e.VersionLocal("abcdea");
    // The signed content is the installer plus 64 KiB, and the server adds another 8 MiB to it.
    // The excess is made large so that a cut at the limit can be told from a complete transfer.
    const std::string firmado = EscenarioActualizacion::InstaladorDePrueba() + std::string(64 * 1024, '#');
    const std::string servido = firmado + std::string(8 * 1024 * 1024, '#');
    // Size and digest describe `firmado` while `servido` is what gets sent. The signature is good
    // and the server's SIZE is the true one, so only the count against the signed size can stop
    // this.
    e.PublicaInstalador(kInstalador, servido, FirmaPublicada::Buena,
                        Dice("", kVersion, static_cast<std::int64_t>(firmado.size()), firmado));
    ASSERT_TRUE(e.ArrancaFtp({}));
    e.EscribeIni();

    Registro ui;
    Descarga d = DescargaInstalador(e.Config(), kInstalador, kVersion, e.Programa(), ui);
    EXPECT_EQ(ResultadoDescarga::Excesiva, d.resultado) << TextoResultado(d.resultado);
    // One MiB of slack allows for data already read when the limit is passed. It is far less than
    // the 8 MiB in excess, so taking the whole file would fail here.
    EXPECT_LT(ui.ultimoHecho, static_cast<std::int64_t>(firmado.size()) + 1024 * 1024);
    // This scenario had no installer before, so the refused one must leave nothing at all under
    // that name.
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / kInstalador));
    EXPECT_TRUE(e.Temporales().empty());

    // A server that overstates the size spoils only the bar.
    EscenarioActualizacion otro;
    otro.VersionLocal("abcdea");
    otro.PublicaInstalador(kInstalador, firmado);
    ASSERT_TRUE(otro.ArrancaFtp({"--tam", "mas"}));
    otro.EscribeIni();
    Registro ui2;
    d = DescargaInstalador(otro.Config(), kInstalador, kVersion, otro.Programa(), ui2);
    EXPECT_EQ(ResultadoDescarga::Hecha, d.resultado) << TextoResultado(d.resultado);
    // The reply was 1000 bytes above the real size, and `tam` repeats it as given. The download is
    // still complete, because it is measured against the signed size.
    EXPECT_EQ(static_cast<std::int64_t>(firmado.size()) + 1000, d.tam);
}

TEST(DescargaServidor, ParadaALaMitadNoDejaNada)
{
    tvtest::TiemposCortos tiempos;
    EscenarioActualizacion e;
    e.VersionLocal("abcdea");
    e.PublicaInstalador(kInstalador, EscenarioActualizacion::InstaladorDePrueba() + std::string(400000, '#'));
    // The server is made slow so that the stop is seen while most of the 400000 bytes are still to
    // come. Sent all at once, the file might be complete before the request counted.
    ASSERT_TRUE(e.ArrancaFtp({"--lento", "100000"}));
    e.EscribeIni();

    Registro ui;
    // The stop is asked for at the first report above zero bytes, so something has already been
    // received and there is a partial file to clear.
    ui.pararTrasBytes = 0;
    Descarga d = DescargaInstalador(e.Config(), kInstalador, kVersion, e.Programa(), ui);
    EXPECT_EQ(ResultadoDescarga::Interrumpida, d.resultado);
    EXPECT_FALSE(plat::ExisteArchivo(e.Programa() / kInstalador));
    EXPECT_TRUE(e.Temporales().empty());
}

// The installer is written as every whole file is: each write, flush and
// rename under the disk probe. A disk that refuses any of them (full, or
// failing) fails the update with the system's reason, leaves no temporary
// and keeps the installer already there; one that does not confirm the
// folder once the new installer is in place fails it too, never started.
TEST(DescargaServidor, UnDiscoQueFallaNoDaPorBuenaLaDescarga)
{
    const std::string contenido = EscenarioActualizacion::InstaladorDePrueba() + std::string(200000, '#');
    struct Caso
    {
        const char* que;
        // This and `carpeta` select the operation that fails: the kind of step, and whether it
        // acts on the program folder or on a file of the installer.
        plat::PasoDisco paso;
        bool carpeta; // the step on the program folder, not on the installer's file
        int error;
        // It is false only for the flush of the folder. That comes after the rename, so the new
        // installer is already in place when the step fails.
        bool quedaElViejo;
    };
    const Caso casos[] = {
        {"escritura sin espacio", plat::PasoDisco::Escritura, false, ENOSPC, true},
        {"escritura con el disco fallando", plat::PasoDisco::Escritura, false, EIO, true},
        {"volcado del instalador", plat::PasoDisco::Sincronizacion, false, EIO, true},
        {"volcado sin espacio", plat::PasoDisco::Sincronizacion, false, ENOSPC, true},
        {"renombrado", plat::PasoDisco::Renombrado, false, EIO, true},
        {"volcado de la carpeta", plat::PasoDisco::Sincronizacion, true, EIO, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        tvtest::TiemposCortos tiempos;
        EscenarioActualizacion e;
        e.VersionLocal("abcdea");
        e.PublicaInstalador(kInstalador, contenido);
        ASSERT_TRUE(e.ArrancaFtp({}));
        e.EscribeIni();
        EscenarioActualizacion::EscribeArchivo(e.Programa() / kInstalador, "viejo");

        // Paths are made absolute on both sides, so the comparison in the probe holds even if the
        // steps are given relative ones.
        const fs::path programa = fs::absolute(e.Programa());
        bool fallado = false;
        // The probe is asked before a disk step: true lets it go on, and false makes it fail with
        // the value left in errno. It uses the local variables by reference, so it must be removed
        // before they go out of scope.
        const plat::SondaDisco previa = plat::InstalaSondaDisco([&](plat::PasoDisco paso, const fs::path& a) {
            const fs::path absoluta = fs::absolute(a);
            const bool enCarpeta = absoluta == programa;
            const bool delInstalador =
                absoluta.parent_path() == programa && absoluta.filename().string().rfind(kInstalador, 0) == 0;
            // Comparing only the start of the name covers both the final file and its temporary,
            // whose name is the installer's with a suffix. Without that, the write and the flush
            // made on the temporary would not be caught.
            if (fallado || paso != caso.paso || (caso.carpeta ? !enCarpeta : !delInstalador)) return true;
            // One failure is enough. Later steps pass, so the clean-up after it works on a healthy
            // disk and the result comes from this failure alone.
            fallado = true;
            // Set as the last thing before returning, so no other call can change errno before the
            // writer reads it.
            errno = caso.error;
            return false;
        });
        Registro ui;
        const Descarga d = DescargaInstalador(e.Config(), kInstalador, kVersion, e.Programa(), ui);
        // The earlier probe is put back before the checks, so reading the files again does not
        // depend on the one under test.
        plat::InstalaSondaDisco(previa);
        // If the step chosen by the case did not take place, nothing would have failed and the
        // case would prove nothing.
        EXPECT_TRUE(fallado);
        EXPECT_EQ(ResultadoDescarga::NoGuardada, d.resultado) << TextoDescarga(d);
        const std::string texto = TextoDescarga(d);
        EXPECT_EQ(texto.rfind("No se ha podido guardar el instalador en la carpeta del programa: ", 0), 0u)
            << texto;
        // The text must name the cause the probe gave. A full disk (ENOSPC) and a failing one
        // (EIO) share the same result, so this is what tells them apart for the user.
        EXPECT_TRUE(Contiene(texto, plat::TextoErrorSistema(caso.error))) << texto;
        std::string queda;
        EXPECT_TRUE(plat::LeeArchivo(e.Programa() / kInstalador, queda));
        // When the folder flush fails, the whole new installer is on disk and the result is still
        // NoGuardada. The caller must go by the result, not by the presence of the file.
        EXPECT_EQ(caso.quedaElViejo ? "viejo" : contenido, queda);
        EXPECT_TRUE(e.Temporales().empty());
    }
}
