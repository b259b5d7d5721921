/*
 * Removes temporaries named after a target plus ".tmp", a process number, "_" and a counter, once
 * their writer seems gone. The folder-wide function works out which targets have such files and
 * hands each to the per-target one, which does all the deleting. A file goes only when its process
 * number is not that of another live process and its lock can be taken at once. Failures are
 * skipped, so the result counts just the files removed.
 */
#include "platform/TemporalesHuerfanos.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

bool Digitos(std::string_view s)
{
    // The ten-digit limit keeps the later conversion to a number within a 64-bit long; an empty
    // string is refused.
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EmpiezaSinCaso(std::string_view s, std::string_view prefijo)
{
    if (s.size() < prefijo.size()) return false;
    for (size_t i = 0; i < prefijo.size(); ++i) {
        auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(prefijo[i]);
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

} // namespace

int BorraTemporalesHuerfanos(const fs::path& destino)
{
    const std::string prefijo = destino.filename().string() + ".tmp";
    const fs::path dir = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
    std::error_code ec;
    // Names are gathered first and removed afterwards, so the folder does not change while it is
    // being read.
    std::vector<fs::path> candidatos;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (nombre.size() <= prefijo.size() || !EmpiezaSinCaso(nombre, prefijo)) continue;
        // <pid>_<counter>, digits only.
        const std::string_view resto = std::string_view(nombre).substr(prefijo.size());
        // For "a.dbf.tmp123_4" the rest is "123_4": the process number is 123 and the counter 4. A
        // second "_" fails the digit test.
        const size_t guion = resto.find('_');
        if (guion == std::string_view::npos || !Digitos(resto.substr(0, guion)) ||
            !Digitos(resto.substr(guion + 1)))
            continue;
        const long pid = std::strtol(std::string(resto.substr(0, guion)).c_str(), nullptr, 10);
        // A signal of 0 only probes. Any error but ESRCH, such as EPERM for another user's
        // process, counts as alive. This process's own number does not spare a file: there the
        // lock decides.
        const bool vivo = pid != ::getpid() && pid > 0 && pid <= INT32_MAX &&
                          (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
        if (!vivo) candidatos.push_back(it->path());
    }
    int borrados = 0;
    for (const fs::path& c : candidatos) {
        // A writer at work holds its temporary locked (the pid may be reused).
        const int fd = ::open(c.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st
        {
        };
        // The lock is tried last, only on a plain file, and stays held through the unlink until
        // the close.
        const bool libre =
            ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (libre && ::unlink(c.c_str()) == 0) ++borrados;
        ::close(fd);
    }
    return borrados;
}

int BorraTemporalesDeCarpeta(const fs::path& carpeta)
{
    // The targets the temporaries stand beside: <target>.tmp<digits>_<digits>.
    std::set<std::string> destinos;
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        // The last ".tmp" splits the name, so "a.tmp1_2.tmp3_4" gives the target "a.tmp1_2". At
        // position 0 there would be no target.
        const size_t tmp = nombre.rfind(".tmp");
        if (tmp == std::string::npos || tmp == 0) continue;
        const std::string_view resto = std::string_view(nombre).substr(tmp + 4);
        const size_t guion = resto.find('_');
        if (guion != std::string_view::npos && Digitos(resto.substr(0, guion)) &&
            Digitos(resto.substr(guion + 1)))
            destinos.insert(nombre.substr(0, tmp));
    }
    int borrados = 0;
    for (const std::string& d : destinos)
        borrados += BorraTemporalesHuerfanos(carpeta / d);
    return borrados;
}

} // namespace plat
