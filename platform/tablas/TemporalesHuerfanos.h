#pragma once
// Temporaries that writers killed midway left beside their targets.
//
// The suite's writers name their temporaries "<target>.velmora-tmp<pid>_<n>"
// (NombreTemporalJunto, taken apart by AnalizaNombreTemporal), a name no user's file has; only those, and the
// ones that earlier versions named "<target>.tmp<pid>_<n>" beside files the program itself writes, are ever
// removed, and never one that a journal not yet followed names or, unread, could name (TemporalNecesario).
#include "platform/NombreTemporal.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The file a temporary of the suite's writers stands for: "<target>" of
// "<target>.velmora-tmp<pid>_<n>" (nested ones too); any other path as it is.
// A message about a file being written names the user's file, not the
// temporary the work went through.
std::filesystem::path DestinoDeTemporal(const std::filesystem::path& p);

// Whether a temporary of a writer no longer running must stay all the same:
// a journal not yet followed may need it (the copy aside of an old table is
// then the only one). The journals' unit (plat::DiarioLoNecesita) installs it
// as soon as a journal's place is made; none is installed before.
using TemporalNecesario = std::function<bool(const std::filesystem::path& temporal)>;
// Installs `f` (empty: none) and returns the one it replaces.
TemporalNecesario InstalaTemporalNecesario(TemporalNecesario f);

// Whether to take the older names "<target>.tmp<pid>_<n>" too: only where the
// caller owns the folder and writes the target itself.
enum class Antiguos { No, Si };

// Removes the temporaries of `destino` (nested ones, a temporary's own
// temporary, included) of writers no longer running, or of this process, that
// no writer holds locked; a target name that only differs in letter case
// counts, as the programs find files that way. Where the disk keeps no
// locks, the writer holds its temporary's lock file instead
// (CerrojoEnArchivo.h), which names it: one naming no writer at work is
// taken as the lock would be, and goes with the temporary, or alone once the
// temporary is gone. Returns how many temporaries went.
int BorraTemporalesHuerfanos(const std::filesystem::path& destino, Antiguos antiguos = Antiguos::No);

// The same for every target of a folder the program owns (not its
// sub-folders); temporaries of the older names only for the targets named in
// `propios` (file names, letter case ignored); and every lock file there
// whose holder is no longer at work. Returns how many temporaries went.
int BorraTemporalesDeCarpeta(const std::filesystem::path& carpeta,
                             const std::vector<std::string>& propios = {});

} // namespace plat
