/*
 * Reads the installed version, compares it with the server's answer and builds the installer's
 * name and the offer text. LeeVersionLocal trims the file through VersionDeTexto, and
 * EsVersionPosterior rests on the order ComparaVersiones gives. Nothing is kept between calls.
 */
#include "launcher/Version.h"

#include "platform/Archivos.h"

#include <chrono>
#include <random>

namespace lanzador {

std::string VersionDeTexto(std::string_view bytes)
{
    std::string v;
    for (std::size_t i = 0; i < bytes.size() && v.size() < LargoVersion; ++i) {
        // Dropping the CR leaves the LF for the next turn, so "V801\r\n" gives five characters. A
        // CR without an LF is kept and counts towards the six.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        v += bytes[i];
    }
    return v;
}

std::optional<std::string> LeeVersionLocal(const std::filesystem::path& archivo)
{
    // A version file is a few bytes: one far larger is none of ours. Only
    // read, so a link an installation made to it is followed.
    std::string texto;
    if (plat::LeeArchivoAcotado(archivo, texto, 64 * 1024, plat::Enlace::Sigue) != plat::Lectura::Leido)
        return std::nullopt;
    return VersionDeTexto(texto);
}

bool EsOtraVersion(const std::string& local, const std::string& respuesta)
{
    return local != respuesta;
}

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits that starts at `i`, without its zeros in front.
std::string_view Numero(std::string_view s, std::size_t& i)
{
    const std::size_t inicio = i;
    while (i < s.size() && EsDigito(s[i]))
        ++i;
    std::string_view n = s.substr(inicio, i - inicio);
    // One digit stays, so "000" becomes "0"; `i` already stands past the whole run.
    while (n.size() > 1 && n.front() == '0')
        n.remove_prefix(1);
    return n;
}

} // namespace

int ComparaVersiones(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (EsDigito(a[i]) && EsDigito(b[j])) {
            const std::string_view na = Numero(a, i), nb = Numero(b, j);
            // With no zeros in front the longer run is the larger number: 9 is below 10 by length.
            // Nothing is converted, so long runs cannot overflow.
            if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
            if (int c = na.compare(nb)) return c < 0 ? -1 : 1;
            continue;
        }
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Here only leading zeros differ: "V05" comes before "V5", since '0' is below '5'.
    if (int c = a.compare(b)) return c < 0 ? -1 : 1;
    return 0;
}

bool EsVersionPosterior(std::string_view nueva, std::string_view instalada)
{
    return ComparaVersiones(nueva, instalada) > 0;
}

bool EsEco(const std::string& respuesta, int numero)
{
    return respuesta == std::to_string(numero);
}

int NumeroEco()
{
    std::mt19937 azar(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int>(1, 29999)(azar);
}

std::string NombreInstalador(const std::string& respuesta)
{
    // "V80105" gives "05" and so "VLV8RE05G.run"; an answer of four characters or fewer gives
    // "VLV8REG.run".
    std::string medio = respuesta.size() > 4 ? respuesta.substr(4, 2) : std::string();
    for (char c : medio) {
        bool valido = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!valido) return {};
    }
    return "VLV8RE" + medio + "G.run";
}

std::string TextoOferta(const std::string& local, const std::string& respuesta)
{
    return "Su versi\xF3n actual de Velmora es: " + local + ".\n\r" +
           "La \xFAltima versi\xF3n disponible en internet es " + respuesta;
}

} // namespace lanzador
