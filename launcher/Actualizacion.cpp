/*
 * Reads the update server's settings from the program folder and runs the version check as two
 * POSTs over one curl handle. The settings must pass the host and port checks before anything is
 * sent. The first request proves the server is there by making it echo a number. Only then is the
 * installed version read, and only if that succeeds is the server asked for its own. Both requests
 * draw on a single deadline, and the first step that fails fixes the state returned.
 */
#include "launcher/Actualizacion.h"

#include "launcher/Curl.h"
#include "launcher/Version.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"

namespace lanzador {
namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

bool EsNombreHost(const std::string& s)
{
    // Besides the length, only letters, digits, dots and hyphens pass, so a setting such as
    // "host:81" or "host/x" is refused instead of altering the URL.
    if (s.empty() || s.size() > 253) return false;
    for (char c : s) {
        bool valido = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-';
        if (!valido) return false;
    }
    return s.front() != '-' && s.front() != '.';
}

// An IPv6 address between brackets.
bool EsDireccionV6(const std::string& s)
{
    // The shortest text accepted is "[::]", four characters; the loop below skips both brackets.
    if (s.size() < 4 || s.front() != '[' || s.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        bool valido = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                      c == ':' || c == '.';
        if (!valido) return false;
    }
    return true;
}

bool EsPuerto(int p)
{
    return p > 0 && p < 65536;
}

// With both flags false, nothing usable came back: time ran out, setup failed or the transfer did.
struct Peticion
{
    bool enviada = false; // an answer came, whole and within the cap
    bool desbordada = false;
    std::string cuerpo;
};

// One POST of the version check on `e` (which keeps the connection for the
// next one), bounded by what is left of the check's time.
Peticion Envia(CURL* e, const ConfigActualizacion& c, const char* ruta, const std::string& cuerpo,
               Reloj::time_point limite)
{
    Peticion p;
    auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloj::now());
    // Must return here: curl takes a timeout of 0 as no limit at all.
    if (queda.count() <= 0) return p;
    red::Url url = red::NuevaUrl("http", c.servidor, c.puertoHttp, ruta);
    if (!url) return p;
    red::Cabeceras cab(curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    red::Memoria m;
    curl_easy_setopt(e, CURLOPT_CURLU, url.get());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, cab.get());
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying the text, so the body has to outlive the transfer.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, cuerpo.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(cuerpo.size()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(queda.count()));
    red::GuardaEn(e, m);
    CURLcode r = curl_easy_perform(e);
    // The handle must not keep pointers into what dies here.
    curl_easy_setopt(e, CURLOPT_CURLU, nullptr);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, nullptr);
    p.desbordada = m.desbordada;
    p.enviada = r == CURLE_OK;
    p.cuerpo = std::move(m.datos);
    return p;
}

} // namespace

bool ConfigActualizacion::HayServidor() const
{
    return (EsNombreHost(servidor) || EsDireccionV6(servidor)) && EsPuerto(puertoHttp) && EsPuerto(puertoFtp);
}

ConfigActualizacion LeeConfigActualizacion(const fs::path& dirPrograma)
{
    plat::ArchivoIni ini(plat::BuscaEnCarpeta(dirPrograma, ArchivoIniLanzador));
    const char* s = SeccionActualizacion;
    ConfigActualizacion c;
    // A missing server reads as empty, which HayServidor refuses, so no check is made.
    c.servidor = ini.LeeCadena(s, "Servidor", "");
    c.puertoHttp = ini.LeeEntero(s, "PuertoHttp", 80);
    c.puertoFtp = ini.LeeEntero(s, "PuertoFtp", 21);
    c.usuarioHttp = ini.LeeCadena(s, "UsuarioHttp", "");
    c.claveHttp = ini.LeeCadena(s, "ClaveHttp", "");
    c.usuarioFtp = ini.LeeCadena(s, "UsuarioFtp", "");
    c.claveFtp = ini.LeeCadena(s, "ClaveFtp", "");
    return c;
}

Comprobacion ComprobarVersion(const ConfigActualizacion& config, const fs::path& dirPrograma)
{
    Comprobacion r;
    if (!config.HayServidor()) return r;
    // Set ahead of the work, so that the early returns up to the echo's answer report it.
    r.estado = EstadoComprobacion::SinRespuesta;
    // Shared by both requests: if 5 seconds were allowed and the echo took 4, the version query
    // would get 1.
    const auto limite = Reloj::now() + Tiempos().comprobacion;
    red::Curl e = red::NuevoCurl("http", config.usuarioHttp, config.claveHttp);
    if (!e) return r;
    curl_easy_setopt(e.get(), CURLOPT_USERAGENT, "Agente");
    if (!config.usuarioHttp.empty()) curl_easy_setopt(e.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);

    const int n = NumeroEco();
    Peticion eco = Envia(e.get(), config, "/clv8/nada.php", "&tocho=" + std::to_string(n), limite);
    // An answer too long to be the number is an answer all the same, and a wrong one.
    if (!eco.enviada && !eco.desbordada) return r;
    // For n = 12345 the body sent is "&tocho=12345" and the answer must be exactly "12345".
    if (eco.desbordada || !EsEco(eco.cuerpo, n)) {
        r.estado = EstadoComprobacion::ErrorConexion;
        return r;
    }

    auto local = LeeVersionLocal(plat::BuscaEnCarpeta(dirPrograma, ArchivoVersion));
    if (!local) {
        r.estado = EstadoComprobacion::SinVersionLocal;
        return r;
    }
    r.local = *local;

    Peticion version = Envia(e.get(), config, "/clv8/version.php", "", limite);
    // Unlike the echo, an overlong answer counts here as a failed query.
    if (!version.enviada) {
        r.estado = EstadoComprobacion::SinVersion;
        return r;
    }
    r.respuesta = std::move(version.cuerpo);
    if (!EsOtraVersion(r.local, r.respuesta)) {
        r.estado = EstadoComprobacion::MismaVersion;
        return r;
    }
    r.instalador = NombreInstalador(r.respuesta);
    // An empty name means the answer cannot form an installer name, so nothing is offered although
    // the versions differ.
    r.estado = r.instalador.empty() ? EstadoComprobacion::NombreNoValido : EstadoComprobacion::OtraVersion;
    return r;
}

} // namespace lanzador
