#pragma once
// What the version check and the download share of libcurl: one set-up per
// handle, the server's address built part by part, and answers kept in memory
// up to a cap.
#include "launcher/Red.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace lanzador::red {

struct BorraCurl
{
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Curl = std::unique_ptr<CURL, BorraCurl>;
using Url = std::unique_ptr<CURLU, BorraCurl>;
using Cabeceras = std::unique_ptr<curl_slist, BorraCurl>;

// A handle for `protocolo` ("http" or "ftp") only, no redirects, no signals,
// the connection time bounded, and the account given (when there is one).
Curl NuevoCurl(const char* protocolo, const std::string& usuario, const std::string& clave);

// protocolo://servidor:puerto/ruta, each part set on its own.
Url NuevaUrl(const char* protocolo, const std::string& servidor, int puerto, const std::string& ruta);

// An answer kept in memory; past `MaxRespuesta` bytes the transfer is cut.
struct Memoria
{
    std::string datos;
    std::size_t limite = MaxRespuesta;
    bool desbordada = false;
};
// The write callback that fills a Memoria, and the handle's output pointed at one.
std::size_t EscribeMemoria(char* datos, std::size_t tam, std::size_t n, void* memoria);
void GuardaEn(CURL* e, Memoria& m);

} // namespace lanzador::red
