/*
 * Checks a detached Ed25519 signature over a block of bytes with OpenSSL. Both public functions
 * load the key through LeeClave and read its file again on each call, so nothing is cached between
 * them. A key that cannot be loaded is reported apart from a signature that does not hold.
 */
#include "launcher/Firma.h"

#include "platform/Archivos.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>

namespace lanzador {
namespace {

struct BorraOpenSsl
{
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(BIO* b) const { BIO_free(b); }
};
using Clave = std::unique_ptr<EVP_PKEY, BorraOpenSsl>;

constexpr std::size_t LargoFirma = 64;
// A public key file is a few lines; anything much larger is not one.
constexpr std::size_t MaxArchivoClave = 16 * 1024;

// Null stands for every failure alike: unreadable, oversized or empty file, bad PEM, or a key of
// another type.
Clave LeeClave(const std::filesystem::path& ruta)
{
    std::string pem;
    // Only read: a key an installation keeps elsewhere and links to is read there.
    if (plat::LeeArchivoAcotado(ruta, pem, MaxArchivoClave, plat::Enlace::Sigue) != plat::Lectura::Leido ||
        pem.empty())
        return nullptr;
    // The BIO reads `pem` in place without copying it, so the string must stay alive and unchanged
    // until parsing ends.
    std::unique_ptr<BIO, BorraOpenSsl> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    Clave k(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!k || EVP_PKEY_id(k.get()) != EVP_PKEY_ED25519) return nullptr;
    return k;
}

} // namespace

bool HayClavePublica(const std::filesystem::path& clavePublica)
{
    return LeeClave(clavePublica) != nullptr;
}

EstadoFirma CompruebaFirma(std::string_view datos, std::string_view firma,
                           const std::filesystem::path& clavePublica)
{
    Clave k = LeeClave(clavePublica);
    if (!k) return EstadoFirma::SinClave;
    if (firma.size() != LargoFirma) return EstadoFirma::NoValida;
    std::unique_ptr<EVP_MD_CTX, BorraOpenSsl> ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing; naming one makes the
    // set-up fail.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1)
        return EstadoFirma::NoValida;
    int r = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.data()), firma.size(),
                             reinterpret_cast<const unsigned char*>(datos.data()), datos.size());
    // OpenSSL returns 0 for a mismatch and may return a negative value for other errors, so only 1
    // counts.
    return r == 1 ? EstadoFirma::Valida : EstadoFirma::NoValida;
}

} // namespace lanzador
