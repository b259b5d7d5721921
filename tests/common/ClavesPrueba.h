/*
 * Generates a key on construction and owns it until destruction; signatures from one object verify
 * only against that same object's PEM.
 */
#pragma once
// An Ed25519 key pair made for one test: the public half as the program
// folder holds it (PEM), and signatures made with the private half.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace tvtest {

class ClaveEd25519
{
  public:
    ClaveEd25519() : k_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
    {
        if (!k_) throw std::runtime_error("no se pudo crear la clave");
    }
    ~ClaveEd25519() { EVP_PKEY_free(k_); }
    ClaveEd25519(const ClaveEd25519&) = delete;
    ClaveEd25519& operator=(const ClaveEd25519&) = delete;

    std::string PemPublica() const
    {
        // The memory BIO owns the bytes that datos points to, so they are copied into the string
        // before BIO_free.
        BIO* b = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(b, k_);
        char* datos = nullptr;
        long n = BIO_get_mem_data(b, &datos);
        std::string pem(datos, static_cast<std::size_t>(n));
        BIO_free(b);
        return pem;
    }

    std::string Firma(std::string_view datos) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // An Ed25519 signature takes 64 bytes; largo goes in as the buffer's capacity and comes
        // back as the length written.
        std::string firma(64, '\0');
        std::size_t largo = firma.size();
        // The digest stays null because Ed25519 does its own hashing and signs the whole message
        // in one call.
        bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, k_) == 1 &&
                  EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(firma.data()), &largo,
                                 reinterpret_cast<const unsigned char*>(datos.data()), datos.size()) == 1;
        // Freed before the check so that the throw cannot leak it.
        EVP_MD_CTX_free(ctx);
        if (!ok) throw std::runtime_error("no se pudo firmar");
        firma.resize(largo);
        return firma;
    }

  private:
    EVP_PKEY* k_;
};

} // namespace tvtest
