#include "organiser/Sustitucion.h"

#include "organiser/CambioTablas.h"
#include "platform/Archivos.h"
#include "platform/Tabla.h"
#include "platform/Win1252.h"

namespace organizador {

namespace fs = std::filesystem;

namespace {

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
            throw plat::ErrorTabla("No se puede borrar " + plat::RutaMostrable(p));
    }
}

void SustituyeTablas(const std::string& bd, const std::vector<std::string>& raices,
                     const std::function<void(const std::string& raiz, const std::string& nueva)>& construye)
{
    const fs::path carpeta = plat::CarpetaBaseDatos(bd);
    CerrojoCarpeta cerrojo(carpeta);
    if (!cerrojo.Tomado()) throw plat::ErrorTabla(cerrojo.TextoNoTomado(carpeta));
    // A save killed midway is finished or undone before this one starts.
    RecuperaCambio(carpeta);
    std::vector<Obra> obra;
    for (const std::string& raiz : raices)
        for (const char* ext : {".dbf", ".dbt", ".mdx"})
            obra.push_back({raiz + "b" + ext, false});
    try {
        AnotaObra(carpeta, obra);
        for (const std::string& raiz : raices) {
            BorraTablaSiHay(carpeta, raiz + "b");
            construye(raiz, raiz + "b");
        }
    } catch (...) {
        SinFallar([&] { RecuperaCambio(carpeta); });
        throw;
    }

    // Each old table goes to its backup name and the new one takes its
    // place: file by file, as the journal records, so that a kill anywhere
    // brings back the whole old set or the whole new one.
    std::vector<Traslado> salen, entran;
    try {
        for (const std::string& raiz : raices) {
            BorraTablaSiHay(carpeta, raiz + "ant");
            for (const fs::path& p : ArchivosDeTablas(carpeta, {raiz}))
                salen.push_back({p.filename(), raiz + "ant" + p.extension().string()});
            for (const fs::path& p : ArchivosDeTablas(carpeta, {raiz + "b"}))
                entran.push_back({p.filename(), raiz + p.extension().string()});
        }
        // A failure before anything moved leaves the new tables under the
        // journal of the work: they go now, not at the next start.
        CambiaArchivos(carpeta, salen, entran, obra);
    } catch (...) {
        SinFallar([&] { RecuperaCambio(carpeta); });
        throw;
    }
}

} // namespace organizador
