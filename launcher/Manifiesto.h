#pragma once
// What the publisher signs for an update: the installer's file name, its
// version, its size and its SHA-256, one "key=value" line each:
//
//     nombre=VLV8RE05G.run
//     version=V80105
//     tam=73400320
//     sha256=<64 hexadecimal digits>
//
// The signature covers this text, not the installer, so a validly signed
// installer cannot be passed off under another name or version, and its size
// is known (and bounds the transfer) before a byte of it is fetched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st; // OpenSSL's EVP_MD_CTX

namespace lanzador {

// Beside the installer on the server: "<installer>.manifiesto", and its
// detached signature "<installer>.manifiesto.sig".
inline constexpr const char* SufijoManifiesto = ".manifiesto";
inline constexpr const char* SufijoFirma = ".sig";
// The four lines take a few hundred bytes; anything much larger is not one.
inline constexpr std::size_t MaxManifiesto = 1024;
// Longer than any version the server can announce usefully, short enough to show.
inline constexpr std::size_t MaxVersionManifiesto = 64;

using Resumen = std::array<unsigned char, 32>;

struct Manifiesto
{
    std::string nombre;
    std::string version;
    std::int64_t tam = 0;
    Resumen sha256{};

    bool operator==(const Manifiesto&) const = default;
};

// The manifest in `texto`; nothing unless each of the four keys appears once
// and nothing else does (empty lines aside; a line may end in CR LF), the
// name is a plain file name, the version printable, the size a positive
// number and the digest 64 hexadecimal digits.
std::optional<Manifiesto> LeeManifiesto(std::string_view texto);
// The text LeeManifiesto reads back as `m` (the publisher's form).
std::string TextoManifiesto(const Manifiesto& m);

// SHA-256 over data given in pieces, so that a file is checked as it arrives.
class Sha256
{
  public:
    Sha256();

    void Anade(const void* datos, std::size_t n);
    // The digest of everything given; false when the library failed.
    bool Termina(Resumen& r);

  private:
    struct Borra
    {
        void operator()(evp_md_ctx_st* c) const;
    };
    std::unique_ptr<evp_md_ctx_st, Borra> ctx_;
    bool ok_;
};

} // namespace lanzador
