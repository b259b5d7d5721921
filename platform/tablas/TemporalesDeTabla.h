#pragma once
// A table's new version written aside for a set of tables that moves in
// together (ConfirmaReemplazos, Diario.h): its temporary beside the table,
// and its memo file's beside that when it has one, named here, made afresh
// and held from before a byte is written in them until they move in, so no
// clean-up of killed writers takes them meanwhile. Those that do not move
// in are removed under their hold, before it is let go.
#include "platform/TemporalRetenido.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace plat {

class TemporalesDeTabla
{
  public:
    // Names the temporaries of the table `destino` (and of its memo file,
    // with `conMemo`): nothing is made yet.
    TemporalesDeTabla(const std::filesystem::path& destino, bool conMemo);
    // Those made and not moved in go.
    ~TemporalesDeTabla();
    TemporalesDeTabla(TemporalesDeTabla&& otro) noexcept;
    TemporalesDeTabla& operator=(TemporalesDeTabla&&) = delete;
    TemporalesDeTabla(const TemporalesDeTabla&) = delete;
    TemporalesDeTabla& operator=(const TemporalesDeTabla&) = delete;

    // What failed, and the system's reason.
    struct Fallo
    {
        std::size_t indice; // the file's, as Destino() and Temporal() count
        int error;
    };

    // Makes them, empty, never over a name that exists: on a failure those
    // made go again.
    std::optional<Fallo> Crea();

    // Holds again the files now at the temporaries' names: a writer that
    // wrote one anew through a temporary of its own (a table emptied) left
    // another file there, the one that moves in. On a failure the files
    // held before stay held.
    std::optional<Fallo> Renueva();

    // Moved in (or put back by the journal): nothing of them is removed.
    void Colocados();

    std::size_t Cuantos() const { return destinos_.size(); }
    // The table's own file first, then its memo file's.
    const std::filesystem::path& Destino(std::size_t i) const { return destinos_[i]; }
    const std::filesystem::path& Temporal(std::size_t i) const { return temporales_[i]; }
    int Fd(std::size_t i) const { return retenidos_[i].Fd(); }

  private:
    void Quita();

    std::vector<std::filesystem::path> destinos_, temporales_;
    std::vector<TemporalRetenido> retenidos_;
    std::size_t hechos_ = 0; // made, and theirs to remove
};

} // namespace plat
