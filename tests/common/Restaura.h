#pragma once
// Scope guards for tests that change the program's global state: however the
// test leaves its body (a failed ASSERT returns early), the state goes back.
//     tvtest::Restaura medias(MediasHoras, 1);               // a global, for the scope
//     auto s = tvtest::Instalado(InstalaServiciosArchivo, x); // an installable seam
//     tvtest::AlSalir fin([] { VaciaHistoria(); });          // anything else
#include <type_traits>
#include <utility>

namespace tvtest {

// Runs `f` when the scope ends.
template <class F> class AlSalir
{
  public:
    explicit AlSalir(F f) : f_(std::move(f)) {}
    ~AlSalir() { f_(); }
    AlSalir(const AlSalir&) = delete;
    AlSalir& operator=(const AlSalir&) = delete;

  private:
    F f_;
};

// A global given back its value when the scope ends; optionally set to
// `nuevo` for the scope.
template <class T> class Restaura
{
  public:
    explicit Restaura(T& v) : v_(v), antes_(v) {}
    Restaura(T& v, std::type_identity_t<T> nuevo) : Restaura(v) { v_ = std::move(nuevo); }
    ~Restaura() { v_ = std::move(antes_); }
    Restaura(const Restaura&) = delete;
    Restaura& operator=(const Restaura&) = delete;

  private:
    T& v_;
    T antes_;
};

// Installs `valor` through `instala` (a function that installs a value and
// returns the one it replaces) and puts the previous one back when the scope
// ends.
template <class Instala, class V> [[nodiscard]] auto Instalado(Instala instala, V valor)
{
    auto previo = instala(std::move(valor));
    return AlSalir([instala, previo = std::move(previo)]() mutable { instala(std::move(previo)); });
}

} // namespace tvtest
