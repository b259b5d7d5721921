// Arbitrary bytes as an installer's manifest. One that reads must write back
// to itself; signed with the installation's key, as the publisher would sign
// it, it passes the check exactly when it names the installer its version
// gives and that version is later than the installed one. (Bytes that do not
// read are refused before any signature matters; the signature itself is the
// library's, and checking it on each of them would only slow the search.)
#include "fuzz/Carpeta.h"
#include "launcher/Descarga.h"
#include "launcher/Firma.h"
#include "launcher/Manifiesto.h"
#include "launcher/Version.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

EVP_PKEY* clave = nullptr;

using fuzz::Comprueba;

std::string Firma(std::string_view datos)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string firma(64, '\0');
    std::size_t largo = firma.size();
    Comprueba(ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, clave) == 1 &&
              EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(firma.data()), &largo,
                             reinterpret_cast<const unsigned char*>(datos.data()), datos.size()) == 1);
    EVP_MD_CTX_free(ctx);
    return firma;
}

const std::filesystem::path& ClavePublica()
{
    static const std::filesystem::path p = fuzz::Carpeta() / lanzador::ArchivoClavePublica;
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    clave = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!clave) std::abort();
    BIO* b = BIO_new(BIO_s_mem());
    if (!b || PEM_write_bio_PUBKEY(b, clave) != 1) std::abort();
    char* pem = nullptr;
    const long n = BIO_get_mem_data(b, &pem);
    fuzz::EscribeCrudo(ClavePublica(), pem, static_cast<std::size_t>(n));
    BIO_free(b);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view datos(reinterpret_cast<const char*>(data), size);

    const auto m = lanzador::LeeManifiesto(datos);
    if (!m) return 0;
    Comprueba(m->tam > 0 && !m->nombre.empty() && m->nombre.find('/') == std::string::npos);
    Comprueba(!m->version.empty() && m->version.size() <= lanzador::MaxVersionManifiesto);
    Comprueba(lanzador::LeeManifiesto(lanzador::TextoManifiesto(*m)) == m);

    // Offered what the manifest itself names, over an installation of "1".
    lanzador::Manifiesto leido;
    const auto r = lanzador::CompruebaManifiesto(datos, Firma(datos), ClavePublica(), m->nombre, m->version,
                                                 std::string("1"), leido);
    const bool debe =
        lanzador::NombreInstalador(m->version) == m->nombre && lanzador::EsVersionPosterior(m->version, "1");
    Comprueba((r == lanzador::ResultadoDescarga::Hecha) == debe);
    if (debe) Comprueba(leido == *m);
    // Signed by another hand, the same text never holds.
    std::string otra = Firma(datos);
    otra[0] = static_cast<char>(otra[0] ^ 1);
    Comprueba(lanzador::CompruebaManifiesto(datos, otra, ClavePublica(), m->nombre, m->version,
                                            std::string("1"),
                                            leido) == lanzador::ResultadoDescarga::FirmaNoValida);
    return 0;
}
