#include "shell/Estados.h"

#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

using namespace modelo;

namespace entorno {

namespace fs = std::filesystem;

namespace {

std::string Fecha(const fs::path& p)
{
    // The state is never rewritten once saved, so its modification time is
    // when it was saved.
    struct stat st
    {
    };
    if (::stat(p.c_str(), &st) != 0) return {};
    const std::time_t tt = st.st_mtime;
    std::tm tm{};
    localtime_r(&tt, &tm);
    char b[32];
    std::strftime(b, sizeof b, "%Y-%m-%d  %H:%M:%S", &tm);
    return b;
}

} // namespace

int NumeroEstado(const std::string& archivo, const std::string& nombreDatos)
{
    const fs::path p(archivo);
    const std::string ext = p.extension().string();
    if (ext.size() != 4 || ext[0] != '.' || (ext[1] != 'Q' && ext[1] != 'q')) return -1;
    if (ext[2] < '0' || ext[2] > '9' || ext[3] < '0' || ext[3] > '9') return -1;
    if (!plat::IgualesSinCaso(p.stem().string(), nombreDatos)) return -1;
    return (ext[2] - '0') * 10 + (ext[3] - '0');
}

std::vector<EstadoGuardado> EstadosDe(const std::string& rutaDatos)
{
    std::vector<EstadoGuardado> v;
    const fs::path datos(rutaDatos);
    const std::string nombre = datos.stem().string();
    std::error_code ec;
    for (fs::directory_iterator it(datos.parent_path().empty() ? "." : datos.parent_path(), ec), fin;
         !ec && it != fin; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const int n = NumeroEstado(it->path().filename().string(), nombre);
        if (n >= 0) v.push_back({n, it->path(), Fecha(it->path())});
    }
    return v;
}

std::string LineaEstado(const EstadoGuardado& e)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d", e.numero);
    return std::string(b) + "   " + e.fecha;
}

std::string RutaEstado(const std::string& rutaDatos, int numero)
{
    const fs::path datos(rutaDatos);
    char ext[8];
    std::snprintf(ext, sizeof ext, ".Q%02d", numero);
    return (datos.parent_path() / (datos.stem().string() + ext)).string();
}

int SalvarEstadoActual(const std::string& rutaDatos)
{
    const fs::path datos(rutaDatos);
    std::error_code ec;
    fs::directory_iterator prueba(datos.parent_path().empty() ? "." : datos.parent_path(), ec);
    if (ec) return 0;
    bool usado[MaxEstados + 1] = {};
    for (const EstadoGuardado& e : EstadosDe(rutaDatos))
        usado[e.numero] = true;
    int libre = 0;
    for (int n = 1; n <= MaxEstados && !libre; ++n)
        if (!usado[n]) libre = n;
    if (!libre) {
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                             TraduceTexto("SLimiteEstados",
                                          "Se ha alcanzado el limite de estados \\nDeben ser "
                                          "borrados algunos de los existentes"));
        return 0;
    }
    return SalvarArchivoDatos(RutaEstado(rutaDatos, libre), TipoEscritura::Estado) ? libre : 0;
}

int RecuperarEstado(const std::string& rutaDatos, int numero)
{
    const fs::path pedido(RutaEstado(rutaDatos, numero));
    const fs::path ruta = plat::BuscaEnCarpeta(pedido.parent_path(), pedido.filename().string());
    if (!plat::ExisteArchivo(ruta)) return 0;
    return LeerArchivoDatos(ruta.string(), rutaDatos);
}

void BorraEstados(const std::string& rutaDatos, int numero)
{
    if (numero > 0) {
        const fs::path pedido(RutaEstado(rutaDatos, numero));
        const fs::path ruta = plat::BuscaEnCarpeta(pedido.parent_path(), pedido.filename().string());
        if (plat::ExisteArchivo(ruta)) plat::BorraArchivo(ruta);
        return;
    }
    if (numero != -1) return;
    // Deleting while listing may skip entries: list again until a pass deletes nothing.
    for (bool borrado = true; borrado;) {
        borrado = false;
        for (const EstadoGuardado& e : EstadosDe(rutaDatos))
            if (plat::BorraArchivo(e.ruta)) borrado = true;
    }
}

} // namespace entorno
