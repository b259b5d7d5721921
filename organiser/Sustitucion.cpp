#include "organiser/Sustitucion.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Tabla.h"
#include "platform/Win1252.h"

namespace organizador {

namespace fs = std::filesystem;

void BorraTablaSiHay(const fs::path& carpeta, const std::string& raiz)
{
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) {
        const fs::path p = plat::BuscaEnCarpeta(carpeta, raiz + ext);
        if (!plat::ExisteArchivo(p)) continue;
        std::error_code ec;
        fs::remove(p, ec);
        if (ec || plat::ExisteArchivo(p))
            throw plat::ErrorTabla("No se puede borrar " + plat::RutaMostrable(p) + ": " +
                                   plat::TextoErrorSistema(ec ? ec.value() : EEXIST) + ".");
    }
}

void CambiaEnCarpeta(const fs::path& carpeta, const std::vector<Obra>& obra,
                     const std::function<Movimientos()>& construye)
{
    // Another Grupos at work in the folder would have its tables swapped
    // under it.
    CerrojoCarpeta cerrojo(carpeta);
    if (!cerrojo.Tomado()) throw plat::ErrorTabla(cerrojo.TextoNoTomado(carpeta));
    // A swap killed midway is finished or undone before this one starts; one
    // that cannot be stops it, its journal kept.
    RecuperaCambio(carpeta);
    try {
        // What a run that died left of its work folders goes: no journal
        // names them any more.
        for (const Obra& o : obra)
            if (o.carpeta) fs::remove_all(carpeta / o.ruta);
        AnotaObra(carpeta, obra);
        for (const Obra& o : obra)
            if (o.carpeta) fs::create_directories(carpeta / o.ruta);
        const Movimientos m = construye();
        CambiaArchivos(carpeta, m.salen, m.entran, obra);
    } catch (...) {
        // What was built goes now, not at the next start; cleaning up must
        // not hide the failure itself.
        try {
            RecuperaCambio(carpeta);
        } catch (const std::exception&) {
        }
        throw;
    }
}

void SustituyeTablas(const std::string& bd, const std::vector<std::string>& raices,
                     const std::function<void(const std::string& raiz, const std::string& nueva)>& construye)
{
    const fs::path carpeta = plat::CarpetaBaseDatos(bd);
    std::vector<Obra> obra;
    for (const std::string& raiz : raices)
        for (const char* ext : {".dbf", ".dbt", ".mdx"})
            obra.push_back({raiz + "b" + ext, false});
    CambiaEnCarpeta(carpeta, obra, [&] {
        for (const std::string& raiz : raices) {
            BorraTablaSiHay(carpeta, raiz + "b");
            construye(raiz, raiz + "b");
        }
        // Each old table goes to its backup name and the new one takes its
        // place: file by file, as the journal records, so that a kill
        // anywhere brings back the whole old set or the whole new one.
        Movimientos m;
        for (const std::string& raiz : raices) {
            BorraTablaSiHay(carpeta, raiz + "ant");
            for (const fs::path& p : ArchivosDeTablas(carpeta, {raiz}))
                m.salen.push_back({p.filename(), raiz + "ant" + p.extension().string()});
            for (const fs::path& p : ArchivosDeTablas(carpeta, {raiz + "b"}))
                m.entran.push_back({p.filename(), raiz + p.extension().string()});
        }
        return m;
    });
}

} // namespace organizador
