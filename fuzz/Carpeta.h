#pragma once
// A private folder for the files a fuzz target writes, one per process (the
// fuzzer's parallel jobs each get their own), removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& Carpeta()
{
    static const std::filesystem::path dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string plantilla = std::string(base && *base ? base : "/tmp") + "/tvfuzz_XXXXXX";
        if (!::mkdtemp(plantilla.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Carpeta(), ec);
        });
        return std::filesystem::path(plantilla);
    }();
    return dir;
}

// Writes `n` bytes as the whole content of `ruta`.
inline void EscribeCrudo(const std::filesystem::path& ruta, const void* datos, std::size_t n)
{
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) std::abort();
    if (n && std::fwrite(datos, 1, n, f) != n) std::abort();
    std::fclose(f);
}

} // namespace fuzz
