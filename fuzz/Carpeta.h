#pragma once
// A private folder for the files a fuzz target writes, one per process (the
// fuzzer's parallel jobs each get their own): $TMPDIR/tvfuzz_<pid>, removed
// when the process ends. The fuzzer may end a process without running exit
// handlers, so each new process also removes the folders of processes that
// are gone.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

namespace detalle {

// The folder of this process, made on first use and removed by the
// destructor of the object that holds its path, which the program's end runs
// while the path is still whole (a handler registered while the path was
// being made would run after it is gone). A process forked from this one
// leaves its parent's folder alone.
class CarpetaPropia
{
  public:
    CarpetaPropia() : ruta_(Prepara()), duenyo_(::getpid()) {}
    ~CarpetaPropia()
    {
        if (::getpid() != duenyo_) return;
        std::error_code e;
        std::filesystem::remove_all(ruta_, e);
    }
    CarpetaPropia(const CarpetaPropia&) = delete;
    CarpetaPropia& operator=(const CarpetaPropia&) = delete;

    const std::filesystem::path& Ruta() const { return ruta_; }

  private:
    static std::filesystem::path Prepara()
    {
        namespace fs = std::filesystem;
        const char* t = std::getenv("TMPDIR");
        const fs::path base = t && *t ? t : "/tmp";
        std::error_code ec;
        for (fs::directory_iterator it(base, ec), fin; !ec && it != fin; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (n.rfind("tvfuzz_", 0) != 0 || n.size() == 7 ||
                n.find_first_not_of("0123456789", 7) != std::string::npos)
                continue;
            const long pid = std::strtol(n.c_str() + 7, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(it->path(), ec);
        }
        const fs::path propia = base / ("tvfuzz_" + std::to_string(::getpid()));
        fs::remove_all(propia, ec);
        if (::mkdir(propia.c_str(), 0700) != 0) std::abort();
        return propia;
    }

    std::filesystem::path ruta_;
    pid_t duenyo_;
};

} // namespace detalle

inline const std::filesystem::path& Carpeta()
{
    static const detalle::CarpetaPropia carpeta;
    return carpeta.Ruta();
}

// An invariant of a target: a broken one is a crash the fuzzer keeps, with
// the line that says which.
inline void Comprueba(bool ok, int linea = __builtin_LINE())
{
    if (ok) return;
    std::fprintf(stderr, "invariante roto en la linea %d\n", linea);
    std::abort();
}

// Writes `n` bytes as the whole content of `ruta`.
inline void EscribeCrudo(const std::filesystem::path& ruta, const void* datos, std::size_t n)
{
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) std::abort();
    if (n && std::fwrite(datos, 1, n, f) != n) std::abort();
    std::fclose(f);
}

// An input that stands for two files: its first two bytes (low byte first)
// give the first file's length, capped at what follows; the second file is
// the rest. Nothing when the input is too short to say.
struct DosArchivos
{
    const uint8_t* primero;
    std::size_t largo1;
    const uint8_t* segundo;
    std::size_t largo2;
};
inline std::optional<DosArchivos> DivideEnDos(const uint8_t* data, std::size_t size)
{
    if (size < 2) return std::nullopt;
    const std::size_t largo =
        std::min<std::size_t>(static_cast<std::size_t>(data[0] | (data[1] << 8)), size - 2);
    return DosArchivos{data + 2, largo, data + 2 + largo, size - 2 - largo};
}

} // namespace fuzz
