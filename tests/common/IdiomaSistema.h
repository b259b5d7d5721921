#pragma once
// The machine's language as a test's scope sets it, and the check that a
// message carries no text of the system's. The programs' messages are
// Spanish whatever LANG says; Qt's start sets the C library's locale from
// it, so a test runs its path under each LANG a user may have.
//     for (const char* lang : tvtest::kLangs) {
//         tvtest::ConLang l(lang);
//         ... EXPECT_EQ(tvtest::TextoIngles(mensaje), "") ...
//     }
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

namespace tvtest {

inline constexpr const char* kLangs[] = {"C.UTF-8", "es_ES.UTF-8"};

// LANG set (LC_ALL and LC_MESSAGES out of its way) and the C library's locale
// taken from the environment, as a program starting under it; all back at
// the end of the scope.
class ConLang
{
  public:
    explicit ConLang(const char* lang)
    {
        for (int i = 0; i < 3; ++i)
            if (const char* x = std::getenv(kVariables[i])) antes_[i] = x;
        const char* l = std::setlocale(LC_ALL, nullptr);
        locale_ = l ? l : "C";
        ::setenv("LANG", lang, 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        std::setlocale(LC_ALL, "");
    }
    ~ConLang()
    {
        for (int i = 0; i < 3; ++i) {
            if (antes_[i])
                ::setenv(kVariables[i], antes_[i]->c_str(), 1);
            else
                ::unsetenv(kVariables[i]);
        }
        std::setlocale(LC_ALL, locale_.c_str());
    }
    ConLang(const ConLang&) = delete;
    ConLang& operator=(const ConLang&) = delete;

  private:
    static constexpr const char* kVariables[3] = {"LANG", "LC_ALL", "LC_MESSAGES"};
    std::optional<std::string> antes_[3];
    std::string locale_;
};

// The first text of the system's found in `mensaje` (an errno text in the C
// library's English, or what the standard library's exceptions say); empty
// when there is none.
inline std::string TextoIngles(const std::string& mensaje)
{
    for (const char* s : {"filesystem error", "Unknown error", "No such file", "Read-only", "denied",
                          "not permitted", "Input/output", "std::", "bad_alloc"})
        if (mensaje.find(s) != std::string::npos) return s;
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
    std::string hallado;
    for (int err = 1; err < 134 && hallado.empty(); ++err) {
        const std::string texto = ::strerror_l(err, c);
        if (texto.rfind("Unknown error", 0) != 0 && mensaje.find(texto) != std::string::npos) hallado = texto;
    }
    ::freelocale(c);
    return hallado;
}

} // namespace tvtest
