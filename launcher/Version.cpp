#include "launcher/Version.h"

#include <chrono>
#include <fstream>
#include <random>

namespace lanzador {

std::string VersionDeTexto(std::string_view bytes)
{
    std::string v;
    for (std::size_t i = 0; i < bytes.size() && v.size() < LargoVersion; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        v += bytes[i];
    }
    return v;
}

std::optional<std::string> LeeVersionLocal(const std::filesystem::path& archivo)
{
    std::ifstream f(archivo, std::ios::binary);
    if (!f) return std::nullopt;
    // Six characters take at most twelve bytes when each is a CR LF, plus one
    // to see whether a last CR is followed by its LF.
    char buf[2 * LargoVersion + 1];
    f.read(buf, sizeof buf);
    if (f.bad()) return std::nullopt;
    return VersionDeTexto(std::string_view(buf, static_cast<std::size_t>(f.gcount())));
}

bool EsOtraVersion(const std::string& local, const std::string& respuesta)
{
    return local != respuesta;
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
