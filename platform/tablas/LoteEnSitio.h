#pragma once
// A small batch of a work table is written over the file itself, under the
// file's lock (LecturaTrabajo.h) and under a record of the bytes it
// overwrites kept past the file's end until the batch is whole. This unit is
// that record: what writes it, what reads it back, what puts the old bytes
// back and what reads the rows as they were, so that the writer's format
// and bound are the reader's.
//
//   previous size (8) | regions (8) | for each: offset (8), length (8), bytes
//   then: length of all that (8) | its FNV-1a sum (8) | mark (8)
//
// A record is followed only on a work table's file (Apertura::Trabajo in
// DbfArchivo.h): a copy of the file, or the same bytes written by anyone
// else, is no batch of that table's.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct RegionDeshacer
{
    uint64_t desde = 0;
    std::string bytes;
};

// The file as it was before a batch: its size, and the old bytes of every
// region the batch overwrites.
struct Deshacer
{
    uint64_t tamAnterior = 0;
    std::vector<RegionDeshacer> regiones;
};

// The most a record may hold, its tail included: a batch that would need a
// larger one is written as a whole new file, and a record that claims more
// is none of ours, refused before anything of it is read.
inline constexpr uint64_t kMaximoRegistroDeshacer = (16ull << 20) + 65535;

// The bytes of the record of `d`, to be written past the file's end; none
// when they would exceed kMaximoRegistroDeshacer.
std::optional<std::string> RegistroDeshacer(const Deshacer& d);

// The record the file open as `fd` (of `tam` bytes) ends in; none when it
// ends in none, or in one that does not check out.
std::optional<Deshacer> LeeDeshacer(int fd, uint64_t tam);

// `datos`, the bytes of a file from `desde` on, with the old bytes of `d`
// over them: the file as it was before the batch.
void Parchea(char* datos, size_t n, uint64_t desde, const Deshacer& d);

// Puts the old bytes of `d` back into the file open as `fd` and cuts the
// record off: 0, or the error number of the step that failed, the record
// then still whole at the end.
int AplicaDeshacer(int fd, const std::filesystem::path& ruta, const Deshacer& d);

} // namespace plat
