#pragma once
// What may stand at a table's name and is no file: a pipe, a folder, a link
// to a device. A reader must name it so and change nothing, never take it as
// a table missing, and never wait on the pipe for a writer that may not come.
#include "common/FotoCarpeta.h"
#include "platform/Archivos.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tvtest {

enum class NoArchivo { Tuberia, Carpeta, EnlaceADispositivo };

inline const std::vector<NoArchivo>& NoArchivos()
{
    static const std::vector<NoArchivo> v{NoArchivo::Tuberia, NoArchivo::Carpeta,
                                          NoArchivo::EnlaceADispositivo};
    return v;
}

inline const char* NombreNoArchivo(NoArchivo n)
{
    switch (n) {
    case NoArchivo::Tuberia:
        return "tuberia";
    case NoArchivo::Carpeta:
        return "carpeta";
    case NoArchivo::EnlaceADispositivo:
        return "enlace a /dev/null";
    }
    return "?";
}

// What stands at `p` goes (a file, a link) and `n` takes its place; false
// when it could not be made.
inline bool PonNoArchivo(const std::filesystem::path& p, NoArchivo n)
{
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
    switch (n) {
    case NoArchivo::Tuberia:
        return ::mkfifo(p.c_str(), 0644) == 0;
    case NoArchivo::Carpeta:
        return std::filesystem::create_directory(p, ec);
    case NoArchivo::EnlaceADispositivo:
        return ::symlink("/dev/null", p.c_str()) == 0;
    }
    return false;
}

// While it lives, a reader that waits on a pipe ends: after a few seconds
// every pipe given is opened for writing, again and again, so the test fails
// (Esperado) instead of hanging.
class DesatascaTuberias
{
  public:
    explicit DesatascaTuberias(std::vector<std::filesystem::path> tuberias)
        : tuberias_(std::move(tuberias)), hilo_([this] {
              for (int i = 0; i < 100 && !fin_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              while (!fin_) {
                  for (const auto& p : tuberias_)
                      if (const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                          esperado_ = true;
                          ::close(fd);
                      }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~DesatascaTuberias() { Para(); }
    DesatascaTuberias(const DesatascaTuberias&) = delete;
    DesatascaTuberias& operator=(const DesatascaTuberias&) = delete;

    // Whether a reader was found waiting on one of them; asked once the
    // readers are done, it stops the watch.
    bool Esperado()
    {
        Para();
        return esperado_;
    }

  private:
    void Para()
    {
        fin_ = true;
        if (hilo_.joinable()) hilo_.join();
    }

    std::vector<std::filesystem::path> tuberias_;
    std::atomic<bool> fin_{false}, esperado_{false};
    std::thread hilo_;
};

// Each thing that is no file in turn at `ruta`, what stood there put back
// after each: `prueba` runs under a watch that ends any wait on the pipe
// (none may wait) and must leave every folder of `intactas` as it was.
template <class F>
void EnCadaNoArchivo(const std::filesystem::path& ruta, const std::vector<std::filesystem::path>& intactas,
                     F&& prueba)
{
    std::string original;
    const bool habia = plat::LeeArchivo(ruta, original);
    for (const NoArchivo n : NoArchivos()) {
        SCOPED_TRACE(NombreNoArchivo(n));
        ASSERT_TRUE(PonNoArchivo(ruta, n));
        std::vector<FotoCarpeta> antes;
        for (const std::filesystem::path& c : intactas)
            antes.push_back(Fotografia(c));
        {
            DesatascaTuberias desatasca({ruta});
            prueba();
            EXPECT_FALSE(desatasca.Esperado());
        }
        for (size_t i = 0; i < intactas.size(); ++i)
            EXPECT_EQ(Fotografia(intactas[i]), antes[i]) << intactas[i];
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
        if (habia) {
            ASSERT_TRUE(plat::EscribeArchivoAtomico(ruta, original, plat::Enlace::Reemplaza));
        }
    }
}

} // namespace tvtest
