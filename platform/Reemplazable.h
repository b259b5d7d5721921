#pragma once
// A function (or a set of them) that a lower layer calls and a higher one
// replaces: the windows install theirs at start, a test its stand-in, and
// whoever installs gets the previous one back to put it in place again.
// Declared `constinit` at namespace scope, it is ready before any file's
// start-up code runs, so an installation from there finds it.
#include <optional>
#include <utility>

namespace plat {

// `PorDefecto` (a plain function, optional) stands in whenever none is
// installed; without it, an empty F means "none".
template <class F, auto PorDefecto = nullptr> class Reemplazable
{
  public:
    constexpr Reemplazable() = default;
    Reemplazable(const Reemplazable&) = delete;
    Reemplazable& operator=(const Reemplazable&) = delete;

    // Puts `f` in place; returns the one it replaces.
    F Instala(F f)
    {
        F previa = std::exchange(Actual(), std::move(f));
        if constexpr (PorDefecto != nullptr)
            if (!Actual()) Actual() = F(PorDefecto);
        return previa;
    }

    F& Actual()
    {
        if (!f_) {
            if constexpr (PorDefecto != nullptr)
                f_.emplace(PorDefecto);
            else
                f_.emplace();
        }
        return *f_;
    }

    explicit operator bool() { return static_cast<bool>(Actual()); }

    template <class... A> decltype(auto) operator()(A&&... a) { return Actual()(std::forward<A>(a)...); }

  private:
    std::optional<F> f_;
};

// A door (a class whose every operation has a harmless default) that a lower
// layer declares and a program installs as a pointer: the one installed, or a
// default one while none is.
template <class Puerta> Puerta& PuertaInstalada(Reemplazable<Puerta*>& instalada)
{
    static Puerta ninguna;
    Puerta* p = instalada.Actual();
    return p ? *p : ninguna;
}

} // namespace plat
