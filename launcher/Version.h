#pragma once
// The installed version, the update server's answers and what follows from
// them: whether to offer the update and the installer's file name.
// Texts are Windows-1252 bytes.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lanzador {

// The version file of the program folder and how much of it counts.
inline constexpr const char* ArchivoVersion = "vi.txt";
inline constexpr std::size_t LargoVersion = 6;

// At most the first six characters of the version file's bytes as a text
// file reads them: a CR LF pair is one line feed, and a line end within
// those characters is part of the version.
std::string VersionDeTexto(std::string_view bytes);
// The installed version; nothing when the file cannot be read.
std::optional<std::string> LeeVersionLocal(const std::filesystem::path& archivo);

// Any difference offers the update, an older answer too.
bool EsOtraVersion(const std::string& local, const std::string& respuesta);

// Versions in order: runs of digits by their value (so 9 comes before 10,
// whatever the zeros in front), any other byte by its code, and a version
// before every longer one it begins. Versions equal by that measure (05 and
// 5) are told apart by their bytes, so only a version equals itself.
// Negative, zero or positive, as a is before, the same as or after b.
int ComparaVersiones(std::string_view a, std::string_view b);
// Only a later version is installed over the one in place: an older or the
// same one, even validly signed, is not.
bool EsVersionPosterior(std::string_view nueva, std::string_view instalada);

// The reachability answer must be the number sent, in decimal, and nothing else.
bool EsEco(const std::string& respuesta, int numero);
// A number from 1 to 29 999 for the reachability test.
int NumeroEco();

// "VLV8RE" + the answer's 5th and 6th characters (as many as it has) + "G.run".
// Those characters become part of a file name, so anything but ASCII letters
// and digits there gives an empty name: no offer.
std::string NombreInstalador(const std::string& respuesta);

// The offer shown under the buttons.
std::string TextoOferta(const std::string& local, const std::string& respuesta);

} // namespace lanzador
