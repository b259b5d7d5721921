#include "platform/Memoria.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

namespace plat {

namespace {

// Arrays up to this size come from the heap: a mapping of their own costs a
// call and a page each, where the heap holds them among others' pages.
constexpr size_t EnMonton = 64 * 1024;

} // namespace

void* ReservaCeros(size_t bytes)
{
    if (bytes == 0) bytes = 1;
    if (bytes <= EnMonton) return std::calloc(1, bytes);
    // An anonymous mapping: the kernel hands out a zeroed page at the first
    // touch, where calloc would clear small blocks itself.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void* ReservaEscrita(size_t bytes)
{
    if (bytes == 0) bytes = 1;
    if (bytes <= EnMonton) return std::calloc(1, bytes);
    void* p =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void AnticipaEscritura(void* p, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Only whole pages inside the range: the ends may share theirs with
    // other data.
    const auto pag = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t ini = (reinterpret_cast<uintptr_t>(p) + pag - 1) / pag * pag;
    const uintptr_t fin = (reinterpret_cast<uintptr_t>(p) + bytes) / pag * pag;
    if (fin > ini) ::madvise(reinterpret_cast<void*>(ini), fin - ini, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void LiberaCeros(void* p, size_t bytes)
{
    if (bytes == 0) bytes = 1;
    if (bytes <= EnMonton)
        std::free(p);
    else if (p)
        ::munmap(p, bytes);
}

namespace {

// The template is at least this large, so that a block needs few mappings.
constexpr size_t PeriodoMinimo = 64 * 1024;

constexpr size_t PaginaGrande = size_t{2} << 20;

// Set once the heap grows in huge pages: a large working buffer then costs
// no stop at each of its pages.
bool MontonGrande = false;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool ConSanitizador = true;
#else
constexpr bool ConSanitizador = false;
#endif

size_t Pagina()
{
    const long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<size_t>(p) : 4096;
}

// The process's page map, opened once: opening it costs more than reading
// it. A child made by fork opens its own (the file names the process that
// opened it).
int MapaPaginas()
{
    static std::mutex m;
    static int fd = -1;
    static pid_t de = -1;
    const std::lock_guard<std::mutex> l(m);
    if (de != ::getpid()) {
        if (fd >= 0) ::close(fd);
        fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        de = ::getpid();
    }
    return fd;
}

bool AconsejaMonton()
{
    if constexpr (ConSanitizador) return false;
#ifndef MADV_HUGEPAGE
    return false;
#else
    // Huge pages of the heap from the next aligned one on. A huge page is
    // only given at the first write to an advised range that holds no page
    // yet, and the heap's start is not aligned, the start-up's allocations
    // lying there: what is left of its top is taken (kept, its pages never
    // touched), the break is moved to a page before the next huge page, and
    // one allocation spanning the advised range makes the heap's top start
    // there. Its headers lie outside the range: nothing in it is written
    // before the advice.
    constexpr size_t Grandes = 4;
    constexpr size_t Tramo = Grandes * PaginaGrande;
    const size_t pag = Pagina();
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * Tramo));
    ::mallopt(M_TOP_PAD, static_cast<int>(PaginaGrande));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * Tramo));
    const size_t resto = ::mallinfo2().keepcost;
    if (resto > 256) {
        // volatile: the compiler drops an allocation it sees unused.
        [[maybe_unused]] void* volatile tomado = ::malloc(resto - 128);
    }
    void* fin = ::sbrk(0);
    if (fin == reinterpret_cast<void*>(-1)) return false;
    const auto f = reinterpret_cast<uintptr_t>(fin);
    // At least a page past the break: a break moved by nothing leaves the
    // heap's top where it is, below the range, and the allocation there.
    const uintptr_t inicio = (f + 2 * pag + PaginaGrande - 1) / PaginaGrande * PaginaGrande;
    if (::sbrk(static_cast<intptr_t>(inicio - pag - f)) == reinterpret_cast<void*>(-1)) return false;
    void* volatile q = ::malloc(Tramo + pag);
    const auto dir = reinterpret_cast<uintptr_t>(q);
    const auto tope = reinterpret_cast<uintptr_t>(::sbrk(0));
    const bool dondeDebe = dir > inicio - pag && dir < inicio && tope > inicio + Tramo;
    ::free(q);
    // Buffers of up to a few megabytes stay in the heap, and its top is not
    // handed back below the advised range.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * PaginaGrande));
    return dondeDebe && ::madvise(reinterpret_cast<void*>(inicio), Tramo, MADV_HUGEPAGE) == 0;
#endif
}

} // namespace

bool PreparaMemoria()
{
    static const bool aconsejado = MontonGrande = AconsejaMonton();
    return aconsejado;
}

// The records from the block's first on, over `bytes` (the last may be cut).
void BloquePatron::Rellena(char* p, size_t bytes) const
{
    std::vector<char> uno;
    for (size_t o = 0, i = 0; o < bytes; o += tam_, ++i) {
        if (bytes - o >= tam_) {
            (*registro_)(i, p + o);
            continue;
        }
        uno.resize(tam_);
        (*registro_)(i, uno.data());
        std::memcpy(p + o, uno.data(), bytes - o);
    }
}

bool BloquePatron::EscribePlantilla() const
{
    // Whole records from a buffer on the stack (or one record at a time).
    char pila[8192];
    std::vector<char> grande;
    const size_t porTrozo = tam_ <= sizeof pila ? sizeof pila / tam_ * tam_ : tam_;
    char* trozo = pila;
    if (tam_ > sizeof pila) {
        grande.resize(tam_);
        trozo = grande.data();
    }
    if (repetido_) {
        // Every piece of whole records is the same: one buffer, named again
        // by each entry of a gathered write, fills the template in a call or
        // two, where a call per piece costs more than the copy itself.
        for (size_t k = 0; k < porTrozo; k += tam_)
            (*registro_)(k / tam_, trozo + k);
        iovec v[64];
        for (size_t o = 0; o < periodo_;) {
            size_t n = 0, bytes = 0;
            for (; n < std::size(v) && o + bytes < periodo_; ++n) {
                v[n] = {trozo, std::min(porTrozo, periodo_ - o - bytes)};
                bytes += v[n].iov_len;
            }
            if (::pwritev(fd_, v, static_cast<int>(n), static_cast<off_t>(o)) != static_cast<ssize_t>(bytes))
                return false;
            o += bytes;
        }
        return true;
    }
    if (MontonGrande && periodo_ <= 2 * PaginaGrande) {
        // The whole template in one write, where a piece at a time costs a
        // call each.
        std::vector<char> todo((periodo_ + tam_ - 1) / tam_ * tam_);
        for (size_t k = 0; k < todo.size(); k += tam_)
            (*registro_)(k / tam_, todo.data() + k);
        return ::pwrite(fd_, todo.data(), periodo_, 0) == static_cast<ssize_t>(periodo_);
    }
    for (size_t o = 0; o < periodo_;) {
        for (size_t k = 0; k < porTrozo; k += tam_)
            (*registro_)((o + k) / tam_, trozo + k);
        const size_t n = std::min(porTrozo, periodo_ - o);
        if (::pwrite(fd_, trozo, n, static_cast<off_t>(o)) != static_cast<ssize_t>(n)) return false;
        o += n;
    }
    return true;
}

bool BloquePatron::MapeaPlantilla()
{
    for (size_t o = 0; o < total_; o += periodo_)
        if (::mmap(base_ + o, periodo_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd_, 0) ==
            MAP_FAILED)
            return false;
    return true;
}

bool BloquePatron::Prepara(size_t tam, size_t n, size_t periodo, bool ceros)
{
    const size_t bytes = tam * (n == 0 ? 1 : n);
    tam_ = tam;
    n_ = n;
    periodo_ = periodo;
    total_ = (bytes + periodo_ - 1) / periodo_ * periodo_;
    ceros_ = ceros;
    // Zeros need no template: the system's own zeroed pages are the pattern.
    // Otherwise one period of the records in a memory file, written through
    // the file, not through a mapping of it: the system fills its pages
    // without a fault for each.
    fd_ = ceros_ ? -1 : ::memfd_create("tarvel-patron", MFD_CLOEXEC);
    if (fd_ >= 0 && !EscribePlantilla()) {
        ::close(fd_);
        fd_ = -1;
    }
    // The address range, then the template over it.
    void* b = ::mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (b == MAP_FAILED) {
        Libera();
        return false;
    }
    base_ = static_cast<char*>(b);
    if (fd_ >= 0 && MapeaPlantilla()) return true;
    if (fd_ >= 0) {
        // A mapping refused halfway may have left a hole: the range is
        // mapped again as plain memory and the records are written out.
        ::close(fd_);
        fd_ = -1;
        if (::mmap(base_, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED) {
            Libera();
            return false;
        }
    }
    if (!ceros_) Rellena(base_, total_);
    return true;
}

bool BloquePatron::Reserva(const void* modelo, size_t tam, size_t n)
{
    Libera();
    if (tam == 0) return false;
    const auto* m = static_cast<const char*>(modelo);
    std::vector<char> copia(m, m + tam);
    const bool ceros = std::all_of(copia.begin(), copia.end(), [](char c) { return c == 0; });
    registro_ = std::make_unique<Registro>([copia = std::move(copia)](size_t, void* destino) {
        std::memcpy(destino, copia.data(), copia.size());
    });
    repetido_ = true;
    const size_t mcm = std::lcm(tam, Pagina());
    return Prepara(tam, n, mcm * ((PeriodoMinimo + mcm - 1) / mcm), ceros);
}

bool BloquePatron::Reserva(size_t tam, size_t n, Registro registro)
{
    Libera();
    if (tam == 0 || !registro) return false;
    // Past the last record (the rest of its page) the template holds zeros.
    registro_ = std::make_unique<Registro>([n, tam, r = std::move(registro)](size_t i, void* destino) {
        if (i < n)
            r(i, destino);
        else
            std::memset(destino, 0, tam);
    });
    const size_t pag = Pagina();
    return Prepara(tam, n, (tam * (n == 0 ? 1 : n) + pag - 1) / pag * pag, false);
}

void BloquePatron::Restaura()
{
    if (!base_) return;
    // Dropping the written pages of a private mapping brings back what lies
    // under them, the template or the system's zeros, in one call that costs
    // the pages written, not the capacity.
    if ((ceros_ || fd_ >= 0) && ::madvise(base_, total_, MADV_DONTNEED) == 0) return;
    if (fd_ >= 0 && MapeaPlantilla()) return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        if (::mmap(base_, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            std::abort(); // the model's memory is gone: nothing sound can go on
    }
    Rellena(base_, total_);
}

void BloquePatron::RecorreEscritos(const std::function<void(size_t primero, size_t fin)>& f) const
{
    if (!base_ || n_ == 0) return;
    if (fd_ < 0 && !ceros_) {
        f(0, n_); // written out: every page is the block's own
        return;
    }
    // The system's page map says for each page whether it is mapped and
    // whether it is still the template's or one of the block's own, copied at
    // a write. A zero block's page only read maps the shared zero page, which
    // the map shows as the block's own: it is walked for nothing, never
    // skipped.
    const size_t pag = Pagina();
    const size_t paginas = total_ / pag;
    std::vector<uint64_t> mapa(paginas);
    const int fd = MapaPaginas();
    const auto bytes = static_cast<ssize_t>(paginas * sizeof(uint64_t));
    const bool visto =
        fd >= 0 &&
        ::pread(fd, mapa.data(), static_cast<size_t>(bytes),
                static_cast<off_t>(reinterpret_cast<uintptr_t>(base_) / pag * sizeof(uint64_t))) == bytes;
    if (!visto) {
        f(0, n_);
        return;
    }
    constexpr uint64_t Presente = uint64_t{1} << 63, Intercambiada = uint64_t{1} << 62,
                       DeArchivo = uint64_t{1} << 61;
    auto propia = [&](size_t p) {
        return (mapa[p] & Intercambiada) || ((mapa[p] & Presente) && !(mapa[p] & DeArchivo));
    };
    for (size_t p = 0; p < paginas;) {
        if (!propia(p)) {
            ++p;
            continue;
        }
        size_t q = p + 1;
        while (q < paginas && propia(q))
            ++q;
        const size_t primero = p * pag / tam_;
        const size_t fin = std::min(n_, (q * pag + tam_ - 1) / tam_);
        if (primero < fin) f(primero, fin);
        p = q;
    }
}

void BloquePatron::Libera()
{
    if (base_) ::munmap(base_, total_);
    if (fd_ >= 0) ::close(fd_);
    base_ = nullptr;
    registro_.reset();
    fd_ = -1;
    ceros_ = repetido_ = false;
    tam_ = n_ = periodo_ = total_ = 0;
}

} // namespace plat
