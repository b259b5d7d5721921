#include "platform/tablas/CopiaTabla.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/IdentidadArchivo.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/TablaEnSuNombre.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

bool EsTabla(const fs::path& p)
{
    return MinusculasAscii(p.extension().string()) == ".dbf";
}

// The table whose set `archivo` belongs to.
fs::path TablaDe(const fs::path& archivo)
{
    if (EsTabla(archivo)) return archivo;
    const fs::path carpeta = archivo.parent_path().empty() ? fs::path(".") : archivo.parent_path();
    return BuscaEnCarpeta(carpeta, archivo.stem().string() + ".dbf");
}

// What stands at a name, a link not followed: a file or a link (which goes
// as itself), nothing, or what is no file.
enum class EnNombre { Nada, Archivo, NoArchivo };

EnNombre MiraNombre(const fs::path& p)
{
    // A name that cannot be looked at now is no missing file.
    const Mirada m = Mira(p, Enlaces::SinSeguir);
    if (!m) NoSeVe(p, m.error);
    if (m.presencia == Presencia::Nada) return EnNombre::Nada;
    return m.presencia == Presencia::Archivo || m.enlace ? EnNombre::Archivo : EnNombre::NoArchivo;
}

void ExigeArchivo(const fs::path& p)
{
    if (MiraNombre(p) == EnNombre::NoArchivo)
        throw ErrorTabla::DeTabla(RutaMostrable(p.filename()), TextoNoEsArchivo(p));
}

// The file of the table `dbf`'s set with extension `ext`, found in any case.
fs::path DelJuego(const fs::path& dbf, const char* ext)
{
    const fs::path carpeta = dbf.parent_path().empty() ? fs::path(".") : dbf.parent_path();
    return BuscaEnCarpeta(carpeta, dbf.stem().string() + ext);
}

} // namespace

void CopiaArchivoDeTabla(const fs::path& origen, const fs::path& destino, FilasCopiadas filas)
{
    const TablaTomada fuente(TablaDe(origen), false);
    if (EsTabla(origen)) {
        if (filas == FilasCopiadas::Todas)
            CopiaDbf(origen, destino, Apertura::Propia);
        else
            CopiaEmpaquetadaDbf(origen, destino, Apertura::Propia);
        return;
    }
    const TablaTomada suya(TablaDe(destino), true);
    errno = 0;
    if (!CopiarArchivo(destino.string(), origen.string(), Enlace::Reemplaza))
        throw ErrorTabla(TextoErrorSistema(errno ? errno : EIO));
}

void BorraArchivosDeTabla(const fs::path& archivo, JuegoTabla juego)
{
    const fs::path dbf = TablaDe(archivo);
    std::vector<fs::path> archivos;
    if (juego == JuegoTabla::SoloEste)
        archivos.push_back(archivo);
    else
        archivos = {DelJuego(dbf, ".dbt"), DelJuego(dbf, ".mdx"), dbf};
    // Every name is looked at before anything goes, and again under the lock.
    for (const fs::path& p : archivos)
        ExigeArchivo(p);
    const TablaTomada tabla(dbf, true);
    for (const fs::path& p : archivos) {
        if (MiraNombre(p) != EnNombre::Archivo) continue;
        if (::unlink(p.c_str()) != 0 && errno != ENOENT)
            throw ErrorTabla("No se puede borrar " + RutaMostrable(p) + ": " + TextoErrorSistema(errno));
    }
}

void RenombraArchivosDeTabla(const fs::path& dbf, const fs::path& destino, const std::string& nombre)
{
    ExigeArchivo(dbf);
    const TablaTomada tabla(dbf, true);
    if (MiraNombre(dbf) == EnNombre::Nada) throw ErrorTabla("La tabla " + nombre + " no existe");
    // The same file under another spelling is no other table.
    const fs::path existente = BuscaEnCarpeta(destino.parent_path(), destino.filename().string());
    // A name that cannot be looked at is no free name.
    struct stat suyo
    {
    }, propio{};
    if (const int err = EstadoEn(existente, suyo); err != 0 && err != ENOENT && err != ENOTDIR)
        NoSeVe(existente, err);
    else if (err == 0) {
        if (const int e = EstadoEn(dbf, propio); e != 0) NoSeVe(dbf, e);
        if (!MismoArchivo(suyo, propio))
            throw ErrorTabla("Ya existe una tabla " + RutaMostrable(destino.stem()));
    }
    // The table, its memo file and its index go under the new name together,
    // each rename as the disk allows it: one that fails puts back those done
    // before it, so that the table stays whole under one name, and says so.
    const auto junto = [&](const fs::path& f) {
        return destino.parent_path() / (destino.stem().string() + f.extension().string());
    };
    const auto renombra = [](const fs::path& de, const fs::path& a) {
        if (!SondaPermite(PasoDisco::Renombrado, a)) return errno ? errno : EIO;
        return ::rename(de.c_str(), a.c_str()) == 0 ? 0 : errno;
    };
    std::vector<std::pair<fs::path, fs::path>> pasos{{dbf, destino}};
    for (const char* ext : {".dbt", ".mdx"})
        if (const fs::path f = DelJuego(dbf, ext); MiraNombre(f) == EnNombre::Archivo)
            pasos.emplace_back(f, junto(f));
    for (size_t i = 0; i < pasos.size(); ++i) {
        const int err = renombra(pasos[i].first, pasos[i].second);
        if (err == 0) continue;
        std::string sinDevolver;
        for (size_t j = i; j-- > 0;)
            if (const int e = renombra(pasos[j].second, pasos[j].first); e != 0)
                sinDevolver += "; " + RutaMostrable(pasos[j].second.filename()) + " no ha podido volver a " +
                               RutaMostrable(pasos[j].first.filename()) + " (" + TextoErrorSistema(e) + ")";
        throw ErrorTabla("No se puede renombrar la tabla " + nombre + ": " +
                         RutaMostrable(pasos[i].first.filename()) + " no se puede renombrar (" +
                         TextoErrorSistema(err) + ")" +
                         (sinDevolver.empty() ? std::string("; la tabla sigue como estaba") : sinDevolver));
    }
}

} // namespace plat
