#pragma once
// A table's reads and writes at an offset of its open file: whole, retried
// where the system is interrupted, and each write through the disk probe
// (Archivos.h) that tests use to play a failing disk.
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace plat {

// Writes all of `datos` at `offset` of the file open as `fd` (`ruta` names
// it to the disk probe of Archivos.h): 0, or the error number of the failure
// itself (EIO for a write the system takes none of).
int EscribeEnArchivo(const std::filesystem::path& ruta, int fd, std::string_view datos, off_t offset);
// Reads up to `n` bytes at `offset` into `datos`; `leidos` says how many
// (fewer only at the end of the file). 0, or the error number.
int LeeEnArchivo(int fd, char* datos, size_t n, off_t offset, size_t& leidos);

} // namespace plat
