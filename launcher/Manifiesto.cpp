/*
 * Reads and writes the manifest, a text of key=value lines, and wraps OpenSSL's SHA-256 for data
 * that arrives in pieces. LeeManifiesto is strict: four keys in any order, each exactly once, and
 * one bad line rejects the whole text. A Sha256 is fed through Anade and closed once with Termina,
 * and a failure at any step shows up only there.
 */
#include "launcher/Manifiesto.h"

#include <openssl/evp.h>

#include <charconv>
#include <utility>

namespace lanzador {
namespace {

int ValorHex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool LeeResumen(std::string_view s, Resumen& r)
{
    if (s.size() != 2 * r.size()) return false;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const int alto = ValorHex(s[2 * i]), bajo = ValorHex(s[2 * i + 1]);
        if (alto < 0 || bajo < 0) return false;
        // Two digits make a byte, high half first: "a7" gives 10 * 16 + 7 = 167.
        r[i] = static_cast<unsigned char>(alto * 16 + bajo);
    }
    return true;
}

// Printable ASCII and the Windows-1252 letters above it; no controls.
bool EsImprimible(std::string_view s)
{
    for (char c : s) {
        // Where char is signed, a letter such as 0xF3 would be negative and fail the test below as
        // a control.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool EsNombreArchivo(std::string_view s)
{
    return !s.empty() && s.size() <= 255 && s != "." && s != ".." && s.find('/') == std::string_view::npos &&
           EsImprimible(s);
}

// A decimal count of bytes: digits only, no sign, above zero, and short
// enough that no file size overflows it.
bool LeeTam(std::string_view s, std::int64_t& tam)
{
    // Fifteen digits reach at most 999999999999999, well inside 64 bits.
    if (s.empty() || s.size() > 15) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), tam);
    return ec == std::errc() && fin == s.data() + s.size() && tam > 0;
}

} // namespace

std::optional<Manifiesto> LeeManifiesto(std::string_view texto)
{
    if (texto.size() > MaxManifiesto) return std::nullopt;
    Manifiesto m;
    bool nombre = false, version = false, tam = false, sha = false;
    while (!texto.empty()) {
        const std::size_t fin = texto.find('\n');
        std::string_view linea = texto.substr(0, fin);
        // A last line without a newline leaves the rest empty, which ends the loop.
        texto = fin == std::string_view::npos ? std::string_view() : texto.substr(fin + 1);
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
        if (linea.empty()) continue;
        // Splits at the first '=', so a value may itself contain more of them.
        const std::size_t igual = linea.find('=');
        if (igual == std::string_view::npos) return std::nullopt;
        const std::string_view clave = linea.substr(0, igual), valor = linea.substr(igual + 1);
        // True only the first time a key is seen: the flag is set and its old value returned, so a
        // repeated key rejects the manifest.
        auto una = [](bool& vista) { return !std::exchange(vista, true); };
        if (clave == "nombre") {
            if (!una(nombre) || !EsNombreArchivo(valor)) return std::nullopt;
            m.nombre = valor;
        } else if (clave == "version") {
            if (!una(version) || valor.empty() || valor.size() > MaxVersionManifiesto || !EsImprimible(valor))
                return std::nullopt;
            m.version = valor;
        } else if (clave == "tam") {
            if (!una(tam) || !LeeTam(valor, m.tam)) return std::nullopt;
        } else if (clave == "sha256") {
            if (!una(sha) || !LeeResumen(valor, m.sha256)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!nombre || !version || !tam || !sha) return std::nullopt;
    return m;
}

// Writes the fields unchecked; LeeManifiesto reads the result back only if they meet its rules.
std::string TextoManifiesto(const Manifiesto& m)
{
    static const char digitos[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : m.sha256) {
        hex += digitos[b >> 4];
        hex += digitos[b & 15];
    }
    return "nombre=" + m.nombre + "\nversion=" + m.version + "\ntam=" + std::to_string(m.tam) +
           "\nsha256=" + hex + "\n";
}

void Sha256::Borra::operator()(evp_md_ctx_st* c) const
{
    EVP_MD_CTX_free(c);
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new())
{
    ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
}

void Sha256::Anade(const void* datos, std::size_t n)
{
    // After one failure `ok_` stays false and later pieces are skipped, so callers need not check
    // each call.
    if (ok_ && n > 0) ok_ = EVP_DigestUpdate(ctx_.get(), datos, n) == 1;
}

bool Sha256::Termina(Resumen& r)
{
    unsigned int largo = 0;
    ok_ = ok_ && EVP_DigestFinal_ex(ctx_.get(), r.data(), &largo) == 1 && largo == r.size();
    // Clears `ok_` whatever the outcome: a second Termina returns false and a later Anade does
    // nothing.
    return std::exchange(ok_, false);
}

} // namespace lanzador
