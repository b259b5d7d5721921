#pragma once
// Downloaded installers run only when the publisher signed them: a detached
// Ed25519 signature (the 64 bytes of it, nothing else) checked against the
// public key the installation ships in its program folder.
#include <filesystem>
#include <string_view>

namespace lanzador {

// The publisher's public key, PEM ("-----BEGIN PUBLIC KEY-----"), in the program folder.
inline constexpr const char* ArchivoClavePublica = "Velmora.pub";

enum class EstadoFirma { Valida, NoValida, SinClave };

// Whether the key file holds an Ed25519 public key.
bool HayClavePublica(const std::filesystem::path& clavePublica);

// Whether `firma` signs exactly `datos` under the key in `clavePublica`;
// SinClave when that file is missing or holds no Ed25519 public key.
EstadoFirma CompruebaFirma(std::string_view datos, std::string_view firma,
                           const std::filesystem::path& clavePublica);

} // namespace lanzador
