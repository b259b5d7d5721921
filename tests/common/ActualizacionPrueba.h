#pragma once
// The launcher's update, played out on this machine: a program folder with
// its version file, settings and public key, and stand-in update servers
// (tests/data/actualizacion) that listen on 127.0.0.1 only, take a bounded
// number of requests and end by themselves after a few seconds.
#include "common/CarpetaTemporal.h"
#include "common/ClavesPrueba.h"
#include "common/Python.h"
#include "launcher/Actualizacion.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/Procesos.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tvtest {

namespace fs = std::filesystem;

// One stand-in server process; stopped when the object goes (it would stop
// by itself anyway).
class ServidorPrueba
{
  public:
    ServidorPrueba(const fs::path& python, const std::string& script, std::vector<std::string> args,
                   const fs::path& carpeta)
    {
        static int contador = 0;
        fs::path archivoPuerto = carpeta / ("puerto" + std::to_string(++contador));
        std::vector<std::string> todos{(fs::path(TV_TEST_DATA_DIR) / "actualizacion" / script).string(),
                                       "--puerto-en", archivoPuerto.string()};
        todos.insert(todos.end(), args.begin(), args.end());
        proceso_ = plat::IniciaProceso(python, todos);
        for (int i = 0; i < 500 && plat::ProcesoVivo(proceso_); ++i) {
            std::string texto;
            if (plat::LeeArchivo(archivoPuerto, texto) && !texto.empty()) {
                puerto_ = std::atoi(texto.c_str());
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ServidorPrueba() { plat::TerminaProceso(proceso_); }
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;

    int Puerto() const { return puerto_; }

  private:
    plat::Proceso proceso_;
    int puerto_ = 0;
};

// Shortens the network waits for a test and puts them back afterwards.
class TiemposCortos
{
  public:
    explicit TiemposCortos(std::chrono::milliseconds conexion = std::chrono::milliseconds(1000),
                           std::chrono::milliseconds comprobacion = std::chrono::milliseconds(1500),
                           std::chrono::milliseconds sinDatos = std::chrono::milliseconds(3000))
        : anteriores_(lanzador::Tiempos())
    {
        lanzador::Tiempos() = {conexion, comprobacion, sinDatos};
    }
    ~TiemposCortos() { lanzador::Tiempos() = anteriores_; }
    TiemposCortos(const TiemposCortos&) = delete;
    TiemposCortos& operator=(const TiemposCortos&) = delete;

  private:
    lanzador::TiemposRed anteriores_;
};

// How the manifest beside an installer is signed: well, not at all, with
// another key, over other bytes, with bytes that are no signature; or no
// manifest at all.
enum class FirmaPublicada { Buena, Ninguna, OtraClave, Alterada, Basura, SinManifiesto };

// What the published manifest says; by default the truth about the installer
// (its name, its size and digest) and the version "abcdef".
struct ManifiestoPublicado
{
    std::string nombre; // empty: the installer's
    std::string version = "abcdef";
    std::int64_t tam = -1;      // -1: the installer's
    std::string contenido = {}; // the bytes whose digest it gives; empty: the installer's
};

inline std::string Sha256Hex(const std::string& datos)
{
    unsigned char r[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(datos.data(), datos.size(), r, &n, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < n; ++i)
        s += {hex[r[i] >> 4], hex[r[i] & 15]};
    return s;
}

class EscenarioActualizacion
{
  public:
    // The accounts of the stand-in servers: they must reach them from the
    // settings file and appear nowhere else.
    static constexpr const char* UsuarioHttp = "usuhttp7k2m9q4w";
    static constexpr const char* ClaveHttp = "clv8h3x5z1";
    static constexpr const char* UsuarioFtp = "usf7q2";
    static constexpr const char* ClaveFtp = "cf9w4k";

    EscenarioActualizacion()
    {
        fs::create_directories(Programa());
        fs::create_directories(RaizFtp() / "html" / "vlv8");
        EscribeArchivo(Programa() / "Velmora.pub", clave_.PemPublica());
    }

    const fs::path& Programa() const { return programa_; }
    fs::path RaizFtp() const { return carpeta_ / "ftp"; }
    fs::path RegistroHttp() const { return carpeta_ / "http.log"; }
    fs::path RegistroFtp() const { return carpeta_ / "ftp.log"; }

    void VersionLocal(const std::string& bytes) { EscribeArchivo(Programa() / "vi.txt", bytes); }

    void PublicaInstalador(const std::string& nombre, const std::string& contenido,
                           FirmaPublicada firma = FirmaPublicada::Buena, ManifiestoPublicado m = {})
    {
        fs::path dir = RaizFtp() / "html" / "vlv8";
        EscribeArchivo(dir / nombre, contenido);
        if (firma == FirmaPublicada::SinManifiesto) return;
        const std::string& digerido = m.contenido.empty() ? contenido : m.contenido;
        const std::string texto = "nombre=" + (m.nombre.empty() ? nombre : m.nombre) +
                                  "\nversion=" + m.version +
                                  "\ntam=" + std::to_string(m.tam < 0 ? contenido.size() : m.tam) +
                                  "\nsha256=" + Sha256Hex(digerido) + "\n";
        const std::string manifiesto = nombre + ".manifiesto";
        EscribeArchivo(dir / manifiesto, texto);
        std::string sig;
        switch (firma) {
        case FirmaPublicada::Buena:
            sig = clave_.Firma(texto);
            break;
        case FirmaPublicada::Ninguna:
        case FirmaPublicada::SinManifiesto:
            return;
        case FirmaPublicada::OtraClave:
            sig = ClaveEd25519().Firma(texto);
            break;
        case FirmaPublicada::Alterada:
            sig = clave_.Firma(texto + "x");
            break;
        case FirmaPublicada::Basura:
            sig = "esto no es una firma";
            break;
        }
        EscribeArchivo(dir / (manifiesto + ".sig"), sig);
    }

    // An installer that leaves "instalado.txt" in the folder it runs in.
    static std::string InstaladorDePrueba()
    {
        return "#!/bin/sh\npwd > instalado.tmp && mv instalado.tmp instalado.txt\n";
    }

    bool ArrancaHttp(std::vector<std::string> args)
    {
        if (!Python()) return false;
        args.insert(args.end(), {"--registro", RegistroHttp().string(), "--usuario", UsuarioHttp, "--clave",
                                 ClaveHttp, "--segundos", "15"});
        http_ = std::make_unique<ServidorPrueba>(python_, "servidor_http.py", args, carpeta_.Ruta());
        return http_->Puerto() > 0;
    }

    bool ArrancaFtp(std::vector<std::string> args)
    {
        if (!Python()) return false;
        args.insert(args.end(), {"--raiz", RaizFtp().string(), "--registro", RegistroFtp().string(),
                                 "--usuario", UsuarioFtp, "--clave", ClaveFtp, "--segundos", "15"});
        ftp_ = std::make_unique<ServidorPrueba>(python_, "servidor_ftp.py", args, carpeta_.Ruta());
        return ftp_->Puerto() > 0;
    }

    // Velmora.ini naming the servers started here, with their accounts
    // unless others are given.
    void EscribeIni(const std::string& claveHttp = ClaveHttp, const std::string& claveFtp = ClaveFtp)
    {
        plat::ArchivoIni ini(Programa() / "Velmora.ini");
        ini.EscribeCadena("Actualizacion", "Servidor", "127.0.0.1");
        ini.EscribeEntero("Actualizacion", "PuertoHttp", http_ ? http_->Puerto() : 1);
        ini.EscribeEntero("Actualizacion", "PuertoFtp", ftp_ ? ftp_->Puerto() : 1);
        ini.EscribeCadena("Actualizacion", "UsuarioHttp", UsuarioHttp);
        ini.EscribeCadena("Actualizacion", "ClaveHttp", claveHttp);
        ini.EscribeCadena("Actualizacion", "UsuarioFtp", UsuarioFtp);
        ini.EscribeCadena("Actualizacion", "ClaveFtp", claveFtp);
    }

    lanzador::ConfigActualizacion Config() const { return lanzador::LeeConfigActualizacion(Programa()); }

    static std::vector<std::string> Lineas(const fs::path& p)
    {
        std::string texto;
        plat::LeeArchivo(p, texto);
        std::vector<std::string> lineas;
        std::stringstream ss(texto);
        for (std::string l; std::getline(ss, l);)
            lineas.push_back(l);
        return lineas;
    }

    // Names in the program folder other than the ones the test put there.
    std::vector<std::string> Temporales() const
    {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(Programa()))
            if (e.path().filename().string().find("tmp") != std::string::npos)
                r.push_back(e.path().filename().string());
        return r;
    }

    static void EscribeArchivo(const fs::path& p, const std::string& datos)
    {
        ASSERT_TRUE(plat::EscribeArchivoAtomico(p, datos, plat::Enlace::Reemplaza));
    }

  private:
    bool Python()
    {
        if (python_.empty()) python_ = PythonCon("pyftpdlib");
        EXPECT_FALSE(python_.empty()) << "no python3 with pyftpdlib (Debian package python3-pyftpdlib)";
        return !python_.empty();
    }

    CarpetaTemporal carpeta_;
    fs::path programa_ = carpeta_ / "programa";
    ClaveEd25519 clave_;
    fs::path python_;
    std::unique_ptr<ServidorPrueba> http_;
    std::unique_ptr<ServidorPrueba> ftp_;
};

} // namespace tvtest
