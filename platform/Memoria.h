#pragma once
// Large blocks of records whose pages cost nothing until written, so a
// fixed-capacity array costs what its used part does, however large its
// capacity.
#include <cstddef>
#include <functional>
#include <memory>

namespace plat {

// `bytes` of zeroed memory, aligned for any record; nullptr when the system
// has none. Free it with LiberaCeros and the same size. Up to 64 KB it comes
// from the heap, larger from a mapping of its own.
void* ReservaCeros(size_t bytes);
void LiberaCeros(void* p, size_t bytes);
// The same for an array written whole at once: its pages are mapped in the
// one call, where a first write to each would stop for it (freed with
// LiberaCeros too).
void* ReservaEscrita(size_t bytes);
// The pages wholly inside [p, p + bytes), about to be written, are mapped in
// one call; the bytes do not change. Without the system's support it does
// nothing.
void AnticipaEscritura(void* p, size_t bytes);

// Called once at the start of a program, before it starts a thread or reads
// its data: the heap from here on grows in huge pages where the system offers
// them (advised ones), so that the first write to each 4 KB of a fresh heap
// does not stop for the system, and working buffers of up to a few megabytes
// come from it rather than from mappings of their own, mapped again at each
// use. Where huge pages are missing, or under the sanitisers (whose
// allocator this would bypass), it does nothing. Returns whether the heap
// was advised; a later call does nothing and returns the first one's answer.
bool PreparaMemoria();

// `n` records of `tam` bytes, each a copy of one model record (the empty
// record of an array). Every page starts shared with a template of the
// pattern and gets its own copy at its first write; Restaura puts every
// record back to the model by handing the written pages back, at a cost that
// follows the pages written since, not the capacity. Where the system cannot
// share pages the records are written out instead (same contents, full cost).
class BloquePatron
{
  public:
    // Writes record `i` of the block at `destino`.
    using Registro = std::function<void(size_t i, void* destino)>;

    BloquePatron() = default;
    ~BloquePatron() { Libera(); }
    BloquePatron(const BloquePatron&) = delete;
    BloquePatron& operator=(const BloquePatron&) = delete;

    // false when there is no memory; the block is then empty.
    bool Reserva(const void* modelo, size_t tam, size_t n);
    // The same for records that differ from one another (each holds its own
    // address of something, say): the template is then the whole block,
    // written once here, and a restore still costs only the pages written.
    bool Reserva(size_t tam, size_t n, Registro registro);
    void Restaura();
    // Calls `f(primero, fin)` for runs of records [primero, fin) that cover
    // every page written since the block was reserved or restored (all of
    // them when the system cannot tell). A page of the template only read is
    // not reported: looking at its records would map it, and a write to a
    // page mapped for reading costs many times one to a page not mapped yet.
    // (A page of zeros read may be, the system giving it a page of its own.)
    void RecorreEscritos(const std::function<void(size_t primero, size_t fin)>& f) const;
    void Libera();
    void* Datos() const { return base_; }

  private:
    bool Prepara(size_t tam, size_t n, size_t periodo, bool ceros);
    void Rellena(char* p, size_t bytes) const;
    bool EscribePlantilla() const;
    bool MapeaPlantilla();

    char* base_ = nullptr;
    // Held through a pointer so that an empty block is made at compile time
    // (a school object holding blocks is a constinit static).
    std::unique_ptr<Registro> registro_;
    size_t tam_ = 0;
    size_t n_ = 0;
    size_t periodo_ = 0;    // bytes of the template: whole records and whole pages
    size_t total_ = 0;      // bytes mapped (whole periods)
    int fd_ = -1;           // the template; -1 when the records are written out
    bool ceros_ = false;    // the model is all zeros: plain zeroed pages are the pattern
    bool repetido_ = false; // one record repeated (not one of its own each)
};

} // namespace plat
