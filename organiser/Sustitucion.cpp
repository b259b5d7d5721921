#include "organiser/Sustitucion.h"

#include "platform/Archivos.h"
#include "platform/Tabla.h"
#include "platform/Win1252.h"

namespace organizador {

namespace fs = std::filesystem;

namespace {

void Renombra(const std::string& bd, const std::string& de, const std::string& a)
{
    plat::Tabla t(bd, de);
    t.RenombraTabla(a);
}

// Cleaning up after a failure must not hide the failure itself.
template <class F> void SinFallar(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

void BorraTablaSiHay(const fs::path& carpeta, const std::string& raiz)
{
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) {
        const fs::path p = plat::BuscaEnCarpeta(carpeta, raiz + ext);
        if (plat::ExisteArchivo(p) && !plat::BorraArchivo(p))
            throw plat::ErrorTabla("No se puede borrar " + plat::Utf8ACp1252(p.string()));
    }
}

void SustituyeTablas(const std::string& bd, const std::vector<std::string>& raices,
                     const std::function<void(const std::string& raiz, const std::string& nueva)>& construye)
{
    const fs::path carpeta = plat::CarpetaBaseDatos(bd);
    try {
        for (const std::string& raiz : raices) {
            BorraTablaSiHay(carpeta, raiz + "b");
            construye(raiz, raiz + "b");
        }
    } catch (...) {
        for (const std::string& raiz : raices)
            SinFallar([&] { BorraTablaSiHay(carpeta, raiz + "b"); });
        throw;
    }

    std::vector<std::function<void()>> deshacer;
    try {
        for (const std::string& raiz : raices) {
            BorraTablaSiHay(carpeta, raiz + "ant");
            Renombra(bd, raiz, raiz + "ant");
            deshacer.push_back([bd, raiz] { Renombra(bd, raiz + "ant", raiz); });
            Renombra(bd, raiz + "b", raiz);
            deshacer.push_back([bd, raiz] { Renombra(bd, raiz, raiz + "b"); });
        }
    } catch (...) {
        for (auto it = deshacer.rbegin(); it != deshacer.rend(); ++it)
            SinFallar(*it);
        for (const std::string& raiz : raices)
            SinFallar([&] { BorraTablaSiHay(carpeta, raiz + "b"); });
        throw;
    }
    // A backup left behind costs only disk space.
    for (const std::string& raiz : raices)
        SinFallar([&] { BorraTablaSiHay(carpeta, raiz + "ant"); });
}

} // namespace organizador
