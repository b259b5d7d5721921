/*
 * Creates a randomly named directory under the system's temporary path and deletes it with all its
 * contents on destruction. Copying is barred, since two owners would delete the same folder.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <random>
#include <string>

namespace tvtest {

class CarpetaTemporal
{
  public:
    CarpetaTemporal()
    {
        std::random_device rd;
        ruta_ = std::filesystem::temp_directory_path() /
                ("tvtest_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(ruta_);
    }
    ~CarpetaTemporal()
    {
        // With an error code, a failed deletion leaves the folder behind instead of throwing from
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& Ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::string& n) const { return ruta_ / n; }

  private:
    std::filesystem::path ruta_;
};

} // namespace tvtest
