#pragma once
// A journal's recovery facing a disk that fails once: the n-th of the calls
// through which the journals and the folders they name are opened and read
// (plat::InstalaLlamadaAbreDiario, InstalaLlamadaLeeDiario) fails with the
// error given; and folders put back as a killed run left them, every file
// the very file it was (its inode), as the journal recorded it.
#include "platform/ErrorSistema.h"
#include "platform/tablas/Diario.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tvtest {

class FalloDeLectura
{
  public:
    // The `n`-th call (from 1) fails with `err`; 0 fails none, and only counts.
    FalloDeLectura(int n, int err) : n_(n), err_(err)
    {
        abre_ = plat::InstalaLlamadaAbreDiario([this](int carpeta, const char* nombre, int flags) {
            if (Falla()) {
                que_ = carpeta == AT_FDCWD ? std::string(nombre) : "";
                return -1;
            }
            return ::openat(carpeta, nombre, flags);
        });
        lee_ = plat::InstalaLlamadaLeeDiario([this](int fd, void* datos, std::size_t n) -> long {
            if (Falla()) {
                que_ = "lectura";
                return -1;
            }
            return ::read(fd, datos, n);
        });
    }
    ~FalloDeLectura()
    {
        plat::InstalaLlamadaAbreDiario(std::move(abre_));
        plat::InstalaLlamadaLeeDiario(std::move(lee_));
    }
    FalloDeLectura(const FalloDeLectura&) = delete;
    FalloDeLectura& operator=(const FalloDeLectura&) = delete;

    int Llamadas() const { return llamadas_; }
    bool Fallo() const { return fallo_; }
    // What failed: the folder opened whole (its path), "lectura" for the
    // journal's read, "" for a folder or file opened below another.
    const std::string& Que() const { return que_; }

  private:
    bool Falla()
    {
        if (++llamadas_ != n_) return false;
        fallo_ = true;
        errno = err_;
        return true;
    }

    int n_, err_, llamadas_ = 0;
    bool fallo_ = false;
    std::string que_;
    plat::LlamadaAbreDiario abre_;
    plat::LlamadaLeeDiario lee_;
};

// The entries under some folders kept by hard links beside them, to be put
// back as they were: the same files (inodes), the folders themselves never
// replaced, so that a journal's recorded identities hold after each put back.
class FotoEnlazada
{
  public:
    FotoEnlazada(std::vector<std::filesystem::path> carpetas, const std::filesystem::path& guarda)
        : carpetas_(std::move(carpetas)), guarda_(guarda)
    {
        namespace fs = std::filesystem;
        fs::remove_all(guarda_);
        for (size_t i = 0; i < carpetas_.size(); ++i)
            Copia(carpetas_[i], guarda_ / std::to_string(i));
    }
    ~FotoEnlazada()
    {
        std::error_code ec;
        std::filesystem::remove_all(guarda_, ec);
    }
    FotoEnlazada(const FotoEnlazada&) = delete;
    FotoEnlazada& operator=(const FotoEnlazada&) = delete;

    void Pon() const
    {
        namespace fs = std::filesystem;
        for (size_t i = 0; i < carpetas_.size(); ++i) {
            fs::create_directories(carpetas_[i]);
            for (const fs::directory_entry& e : fs::directory_iterator(carpetas_[i]))
                fs::remove_all(e.path());
            Copia(guarda_ / std::to_string(i), carpetas_[i]);
        }
    }

  private:
    // Every entry of `de` into `a`: files by a hard link, links as links.
    static void Copia(const std::filesystem::path& de, const std::filesystem::path& a)
    {
        namespace fs = std::filesystem;
        fs::create_directories(a);
        for (const fs::directory_entry& e : fs::directory_iterator(de)) {
            const fs::path destino = a / e.path().filename();
            if (e.is_symlink())
                fs::copy_symlink(e.path(), destino);
            else if (e.is_directory())
                Copia(e.path(), destino);
            else
                fs::create_hard_link(e.path(), destino);
        }
    }

    std::vector<std::filesystem::path> carpetas_;
    std::filesystem::path guarda_;
};

// How many of those calls `f` makes.
inline int LlamadasDeLectura(const std::function<void()>& f)
{
    FalloDeLectura cuenta(0, EIO);
    f();
    return cuenta.Llamadas();
}

// Each of the first `llamadas` calls made to fail in turn, once, with a disk
// error and with no descriptor left: `pon` puts the folders back as a killed
// run left them, `arranca` runs a start with that call failing, and
// `comprueba` gets what the start said, what failed (FalloDeLectura::Que),
// the call and the error. Ends at the first failure of the test.
inline void FallaCadaLlamada(int llamadas, const std::function<void()>& pon,
                             const std::function<std::string()>& arranca,
                             const std::function<void(const std::string& dicho, const std::string& que,
                                                      int llamada, int err)>& comprueba)
{
    for (const int err : {EIO, EMFILE})
        for (int k = 1; k <= llamadas; ++k) {
            SCOPED_TRACE(plat::TextoErrorSistema(err) + " en la llamada " + std::to_string(k));
            pon();
            std::string m, que;
            {
                FalloDeLectura falla(k, err);
                m = arranca();
                ASSERT_TRUE(falla.Fallo());
                que = falla.Que();
            }
            comprueba(m, que, k, err);
            if (::testing::Test::HasFailure()) return;
        }
}

} // namespace tvtest
