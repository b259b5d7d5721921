// Arbitrary bytes as what the update server says to the launcher: the
// version answer (and the version file), the installer name made from it,
// the reachability answer and the FTP server's reply lines; and, cut at NUL
// bytes, as versions to put in order. Every answer must be taken or refused
// without touching memory it does not own, a name made from it must stay a
// plain installer name, and the order of versions must be an order.
#include "fuzz/Carpeta.h"
#include "launcher/Descarga.h"
#include "launcher/Version.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Comprueba;

bool EsAlfanumerico(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int Signo(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string datos(reinterpret_cast<const char*>(data), size);

    const std::string local = lanzador::VersionDeTexto(datos);
    Comprueba(local.size() <= lanzador::LargoVersion);
    Comprueba(!lanzador::EsOtraVersion(datos, datos));
    (void)lanzador::TextoOferta(local, datos);
    Comprueba(lanzador::EsEco(datos, 12345) == (datos == "12345"));

    // Anything offered names a file in the program folder: it must be one.
    const std::string nombre = lanzador::NombreInstalador(datos);
    if (!nombre.empty()) {
        Comprueba(nombre.size() >= 11 && nombre.size() <= 13 && nombre.starts_with("VLV8RE") &&
                  nombre.ends_with("G.run"));
        for (std::size_t i = 6; i + 5 < nombre.size(); ++i)
            Comprueba(EsAlfanumerico(nombre[i]));
    }

    const auto linea = lanzador::LeeLineaFtp(datos);
    const std::int64_t tam = lanzador::TamDeRespuestaSize(datos);
    Comprueba(tam >= -1);
    if (tam >= 0) Comprueba(linea && linea->final && linea->codigo == 213 && datos.starts_with("213 "));
    if (linea) Comprueba(linea->codigo >= 0 && linea->codigo <= 999);

    std::vector<std::string_view> v;
    std::string_view resto(datos);
    while (v.size() < 3) {
        const std::size_t cero = resto.find('\0');
        v.push_back(resto.substr(0, cero));
        if (cero == std::string_view::npos) break;
        resto.remove_prefix(cero + 1);
    }
    for (std::string_view a : v) {
        Comprueba(lanzador::ComparaVersiones(a, a) == 0);
        for (std::string_view b : v) {
            const int ab = Signo(lanzador::ComparaVersiones(a, b));
            Comprueba(ab == -Signo(lanzador::ComparaVersiones(b, a)));
            Comprueba((ab == 0) == (a == b));
            Comprueba(lanzador::EsVersionPosterior(a, b) == (ab > 0));
            for (std::string_view c : v)
                if (ab < 0 && lanzador::ComparaVersiones(b, c) < 0)
                    Comprueba(lanzador::ComparaVersiones(a, c) < 0);
        }
    }
    return 0;
}
