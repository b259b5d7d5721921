/*
 * Builds libcurl handles and URLs held to one protocol, and gathers an answer in memory up to a
 * cap. The caller creates a handle, gives it a URL and points its output at a Memoria; libcurl
 * then hands the body to EscribeMemoria block by block while the transfer runs.
 */
#include "launcher/Curl.h"

#include <mutex>

namespace lanzador::red {
std::size_t EscribeMemoria(char* datos, std::size_t tam, std::size_t n, void* usuario)
{
    auto* m = static_cast<Memoria*>(usuario);
    std::size_t bytes = tam * n;
    // The limit itself is allowed: with 1000 bytes held and a limit of 1024, a block of 24 fits,
    // while one of 25 is refused whole.
    if (m->datos.size() + bytes > m->limite) {
        m->desbordada = true;
        return 0; // cuts the transfer
    }
    m->datos.append(datos, bytes);
    return bytes;
}

Curl NuevoCurl(const char* protocolo, const std::string& usuario, const std::string& clave)
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Curl e(curl_easy_init());
    if (!e) return e;
    CURL* c = e.get();
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocolo);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Tiempos().conexion.count()));
    if (!usuario.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.c_str());
    }
    return e;
}

Url NuevaUrl(const char* protocolo, const std::string& servidor, int puerto, const std::string& ruta)
{
    Url u(curl_url());
    if (!u) return u;
    std::string p = std::to_string(puerto);
    if (curl_url_set(u.get(), CURLUPART_SCHEME, protocolo, 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_HOST, servidor.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_PORT, p.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_PATH, ruta.c_str(), 0) != CURLUE_OK)
        u.reset();
    return u;
}

void GuardaEn(CURL* e, Memoria& m)
{
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, EscribeMemoria);
    // libcurl keeps only the address, so `m` must outlive the transfer.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &m);
}

} // namespace lanzador::red
