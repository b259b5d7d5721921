#include "platform/Memoria.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include <sys/mman.h>
#include <unistd.h>

namespace plat {

void* ReservaCeros(size_t bytes)
{
    if (bytes == 0) bytes = 1;
    // An anonymous mapping: the kernel hands out a zeroed page at the first
    // touch, where calloc would clear small blocks itself.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void LiberaCeros(void* p, size_t bytes)
{
    if (p) ::munmap(p, bytes == 0 ? 1 : bytes);
}

namespace {

// The template is at least this large, so that a block needs few mappings.
constexpr size_t PeriodoMinimo = 64 * 1024;

} // namespace

void BloquePatron::Rellena(char* p, size_t bytes) const
{
    for (size_t o = 0; o < bytes; o += tam_)
        std::memcpy(p + o, modelo_, std::min(tam_, bytes - o));
}

bool BloquePatron::EscribePlantilla() const
{
    if (::ftruncate(fd_, static_cast<off_t>(periodo_)) != 0) return false;
    // Whole records from a buffer on the stack (or one record at a time).
    char buffer[8192];
    const size_t porTrozo = tam_ <= sizeof buffer ? sizeof buffer / tam_ * tam_ : tam_;
    const char* trozo = modelo_;
    if (tam_ <= sizeof buffer) {
        Rellena(buffer, porTrozo);
        trozo = buffer;
    }
    for (size_t o = 0; o < periodo_;) {
        const ssize_t w = ::pwrite(fd_, trozo, std::min(porTrozo, periodo_ - o), static_cast<off_t>(o));
        if (w <= 0 || static_cast<size_t>(w) % tam_ != 0) return false;
        o += static_cast<size_t>(w);
    }
    return true;
}

bool BloquePatron::Reserva(const void* modelo, size_t tam, size_t n)
{
    Libera();
    if (tam == 0) return false;
    const long pagina = ::sysconf(_SC_PAGESIZE);
    const size_t pag = pagina > 0 ? static_cast<size_t>(pagina) : 4096;
    const size_t mcm = std::lcm(tam, pag);
    periodo_ = mcm * ((PeriodoMinimo + mcm - 1) / mcm);
    const size_t bytes = tam * (n == 0 ? 1 : n);
    total_ = (bytes + periodo_ - 1) / periodo_ * periodo_;
    tam_ = tam;
    modelo_ = new char[tam];
    std::memcpy(modelo_, modelo, tam);

    // Zeros need no template: the system's own zeroed pages are the pattern.
    ceros_ = std::all_of(modelo_, modelo_ + tam, [](char c) { return c == 0; });
    // The template: one period of the pattern in a memory file.
    fd_ = ceros_ ? -1 : ::memfd_create("tarvel-patron", MFD_CLOEXEC);
    // Written through the file, not through a mapping of it: the system fills
    // its pages without a fault for each.
    if (fd_ >= 0 && !EscribePlantilla()) {
        ::close(fd_);
        fd_ = -1;
    }
    // The address range, then the pattern over it.
    void* b = ::mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (b == MAP_FAILED) {
        Libera();
        return false;
    }
    base_ = static_cast<char*>(b);
    if (!ceros_) Restaura();
    return true;
}

void BloquePatron::Restaura()
{
    if (!base_) return;
    // Written pages of a private anonymous mapping go back to zeros.
    if (ceros_ && ::madvise(base_, total_, MADV_DONTNEED) == 0) return;
    if (fd_ >= 0) {
        bool bien = true;
        for (size_t o = 0; o < total_ && bien; o += periodo_)
            bien = ::mmap(base_ + o, periodo_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd_, 0) !=
                   MAP_FAILED;
        if (bien) return;
        // A mapping refused halfway may have left a hole: the range is mapped
        // again as plain memory and the records are written out.
        ::close(fd_);
        fd_ = -1;
        if (::mmap(base_, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            std::abort(); // the model's memory is gone: nothing sound can go on
    }
    Rellena(base_, total_);
}

void BloquePatron::Libera()
{
    if (base_) ::munmap(base_, total_);
    if (fd_ >= 0) ::close(fd_);
    delete[] modelo_;
    base_ = nullptr;
    modelo_ = nullptr;
    fd_ = -1;
    ceros_ = false;
    tam_ = periodo_ = total_ = 0;
}

} // namespace plat
