#include "organiser/Sustitucion.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/Tabla.h"

namespace organizador {

namespace fs = std::filesystem;

void BorraTablaSiHay(const fs::path& carpeta, const std::string& raiz)
{
    plat::BorraArchivosDeTabla(plat::BuscaEnCarpeta(carpeta, raiz + ".dbf"));
}

void CambiaEnCarpeta(const fs::path& carpeta, const std::vector<Obra>& obra,
                     const std::function<Movimientos()>& construye)
{
    // Another Grupos at work in the folder would have its tables swapped
    // under it.
    const std::unique_ptr<plat::CerrojoCarpeta> cerrojo = TomaCarpeta(carpeta);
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
        // not hide the failure itself. An undo that fails too leaves the
        // folder as its journal says, which the next one to take the folder
        // follows: said so, with the folder.
        try {
            RecuperaCambio(carpeta);
        } catch (const std::exception&) {
        }
        // A journal that cannot be looked at now may be there.
        bool queda = true;
        try {
            queda = plat::HayDiario(DiarioDeCarpeta(carpeta));
        } catch (const plat::ErrorTabla&) {
        }
        if (queda) {
            try {
                throw;
            } catch (const std::exception& ex) {
                std::string texto = plat::TextoExcepcion(ex);
                if (!texto.empty() && texto.back() != '.') texto += '.';
                plat::LanzaComo(ex, texto + " " + TextoCambioAMedias(carpeta));
            }
        }
        throw;
    }
}

std::string TextoCambioAMedias(const fs::path& carpeta)
{
    return "Las tablas de la carpeta " + plat::RutaMostrable(carpeta) +
           " han quedado a medio cambiar: las anteriores se pondr\xE1n otra vez en su sitio la pr\xF3xima "
           "vez que se abra Grupos o se elija esa carpeta.";
}

std::string TextoTablaNoGuardada(const fs::path& carpeta, const std::string& raiz, std::string causa)
{
    // The table layer's "Tabla <name>: " goes (the message names the table
    // already), and any other mention of the name the new table is built
    // under is the new copy of the user's table.
    for (const char* ext : {".dbf", ".dbt", ".mdx"}) {
        const std::string obra = raiz + "b" + ext, tabla = raiz + ext;
        for (const std::string& n : {obra, tabla})
            if (const std::string prefijo = "tabla " + n + ": ";
                plat::MinusculasAscii(causa.substr(0, prefijo.size())) == prefijo)
                causa.erase(0, prefijo.size());
        for (const std::string& n : {plat::RutaMostrable(carpeta / obra), obra}) {
            for (size_t at;
                 (at = plat::MinusculasAscii(causa).find(plat::MinusculasAscii(n))) != std::string::npos;)
                causa.replace(at, n.size(), "la copia nueva de " + tabla);
        }
    }
    return "No se puede guardar la tabla " + raiz + ".dbf de " + plat::RutaMostrable(carpeta) + ": " + causa +
           (causa.empty() || causa.back() == '.' ? "" : ".");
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
            try {
                BorraTablaSiHay(carpeta, raiz + "b");
                construye(raiz, raiz + "b");
            } catch (const plat::ErrorTabla& ex) {
                plat::LanzaComo(ex, TextoTablaNoGuardada(carpeta, raiz, ex.what()));
            }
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
