#pragma once
// Scope guards for state a handler raises around work that may throw: the
// state goes back on every way out, an exception's included, so the handlers
// that test it do not stay shut after an error.
#include <utility>

namespace plat {

// `v` holds `nuevo` while the object lives, then what it held before.
template <class T> class ValorMientras
{
  public:
    ValorMientras(T& v, T nuevo) : v_(v), previo_(std::exchange(v, std::move(nuevo))) {}
    ~ValorMientras() { v_ = std::move(previo_); }
    ValorMientras(const ValorMientras&) = delete;
    ValorMientras& operator=(const ValorMientras&) = delete;

  private:
    T& v_;
    T previo_;
};

// `n` one higher while the object lives.
class CuentaMientras
{
  public:
    explicit CuentaMientras(int& n) : n_(n) { ++n_; }
    ~CuentaMientras() { --n_; }
    CuentaMientras(const CuentaMientras&) = delete;
    CuentaMientras& operator=(const CuentaMientras&) = delete;

  private:
    int& n_;
};

} // namespace plat
