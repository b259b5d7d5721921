/*
 * Keeps numbered snapshots of a data set beside its data file, with the folder listing as the only
 * record of which exist. NumeroEstado decides whether a file name is a state, and EstadosDe
 * applies it to the whole folder; saving looks for a free number in that list, and mass deletion
 * walks it. Restoring and deleting one state start from the path RutaEstado builds and then look
 * for the name in the folder.
 */
#include "shell/Estados.h"

#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/ErrorTabla.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <utility>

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
    // A file whose data cannot be read still counts as a state; it only gets an empty date.
    if (plat::EstadoEn(p, st) != 0) return {};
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
    // With the data set "centro", "CENTRO.q07" gives 7, while "centro.Q7" and "centro.dat" fail
    // here and "otro.Q07" fails on the name below.
    if (ext.size() != 4 || ext[0] != '.' || (ext[1] != 'Q' && ext[1] != 'q')) return -1;
    if (ext[2] < '0' || ext[2] > '9' || ext[3] < '0' || ext[3] > '9') return -1;
    if (!plat::IgualesSinCaso(p.stem().string(), nombreDatos)) return -1;
    return (ext[2] - '0') * 10 + (ext[3] - '0');
}

std::vector<EstadoGuardado> EstadosDe(const std::string& rutaDatos)
{
    std::vector<EstadoGuardado> v;
    const fs::path datos(rutaDatos);
    const fs::path carpeta = datos.parent_path().empty() ? fs::path(".") : datos.parent_path();
    const std::string nombre = datos.stem().string();
    for (const std::string& archivo : plat::NombresEnCarpeta(carpeta)) {
        const int n = NumeroEstado(archivo, nombre);
        if (n >= 0 && plat::ExisteArchivo(carpeta / archivo))
            v.push_back({n, carpeta / archivo, Fecha(carpeta / archivo)});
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
    // Two digits at least, as NumeroEstado demands: 7 gives ".Q07".
    std::snprintf(ext, sizeof ext, ".Q%02d", numero);
    return (datos.parent_path() / (datos.stem().string() + ext)).string();
}

int SalvarEstadoActual(const std::string& rutaDatos)
{
    const fs::path datos(rutaDatos);
    // A folder that cannot be read is said so: a number taken for free there
    // would write over a state that is.
    bool usado[MaxEstados + 1] = {};
    try {
        if (!plat::EsCarpeta(datos.parent_path().empty() ? fs::path(".") : datos.parent_path())) return 0;
        // NumeroEstado returns 0 to 99 for a state, so the number fits the MaxEstados + 1 slots.
        for (const EstadoGuardado& e : EstadosDe(rutaDatos))
            usado[e.numero] = true;
    } catch (const plat::ErrorTabla& e) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, e.what());
        return 0;
    }
    // The search starts at 1, since 0 is the failure value, and takes the lowest gap: with 1, 2
    // and 4 in use the new state is 3.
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
    // The listing accepts a lower-case "q" and another case in the name, so the file is looked up
    // in the folder instead of being opened under the name as built.
    const fs::path ruta = plat::BuscaEnCarpeta(pedido.parent_path(), pedido.filename().string());
    if (!plat::ExisteArchivo(ruta)) return 0;
    // The content comes from the state file, but the data set goes on under the path of its own
    // data file.
    return LeerArchivoDatos(ruta.string(), rutaDatos);
}

void BorraEstados(const std::string& rutaDatos, int numero)
{
    // What stays, with why: said, never taken off the list while its file stays.
    std::vector<std::pair<fs::path, int>> quedan;
    const auto borra = [&](const fs::path& ruta) {
        if (plat::BorraArchivo(ruta)) return true;
        // errno is taken at once, before another call can change it.
        quedan.emplace_back(ruta, errno);
        return false;
    };
    if (numero > 0) {
        const fs::path pedido(RutaEstado(rutaDatos, numero));
        const fs::path ruta = plat::BuscaEnCarpeta(pedido.parent_path(), pedido.filename().string());
        if (plat::ExisteArchivo(ruta)) borra(ruta);
    } else if (numero == -1) {
        // Deleting while listing may skip entries: list again until a pass
        // deletes nothing.
        for (bool borrado = true; borrado;) {
            borrado = false;
            for (const EstadoGuardado& e : EstadosDe(rutaDatos))
                if (std::none_of(quedan.begin(), quedan.end(),
                                 [&](const auto& q) { return q.first == e.ruta; }) &&
                    borra(e.ruta))
                    borrado = true;
        }
    }
    if (quedan.empty()) return;
    if (quedan.size() == 1)
        throw plat::ErrorTabla("No se puede borrar el estado " + plat::RutaMostrable(quedan[0].first) + " (" +
                               plat::TextoErrorSistema(quedan[0].second) + ").");
    std::string m = "No se pueden borrar estos estados:";
    for (const auto& [ruta, err] : quedan)
        m += "\n- " + plat::RutaMostrable(ruta) + " (" + plat::TextoErrorSistema(err) + ")";
    throw plat::ErrorTabla(m);
}

} // namespace entorno
