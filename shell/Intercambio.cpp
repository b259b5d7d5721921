// What the exchange's units share (TablasIntercambio.h), the checks of the
// exchange folder, and the converters of the import and export wizards.
#include "shell/Intercambio.h"

#include "platform/Archivos.h"
#include "platform/Carpeta.h"
#include "platform/ComparaTexto.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Diario.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/AvisoEscritura.h"
#include "shell/TablasIntercambio.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

using plat::RutaMostrable;

namespace entorno {

namespace intercambio {

// Whether the file `p` of the table `nombre` is there: false when nothing
// stands at its name. A folder, a pipe or a device there is no missing
// table: the import or export stops, naming it, before it changes anything.
bool HayTabla(const fs::path& p, const std::string& nombre)
{
    // A look that fails is no missing table either: said, with its reason.
    const plat::Mirada m = plat::Mira(p);
    if (!m) throw Fallo{plat::TextoNoSeVe(p, m.error)};
    switch (m.presencia) {
    case plat::Presencia::Nada:
        return false;
    case plat::Presencia::Archivo:
        return true;
    case plat::Presencia::NoArchivo:
        break;
    }
    throw Fallo{"La tabla " + nombre + " (" + RutaMostrable(p) + ") " + plat::TextoNoEsArchivo(p) + "."};
}

// What stands at `carpeta` in place of a folder: "" when a folder does or
// nothing does, else what it is instead ("no es una carpeta, sino un
// archivo"). Read from the name's status: a pipe there is never opened.
std::string NoEsCarpeta(const fs::path& carpeta)
{
    struct stat st
    {
    };
    if (const int err = plat::EstadoEn(carpeta, st); err != 0)
        return err == ENOENT || err == ENOTDIR
                   ? ""
                   : "no se puede examinar (" + plat::TextoErrorSistema(err) + ")";
    if (S_ISDIR(st.st_mode)) return "";
    if (S_ISREG(st.st_mode)) return "no es una carpeta, sino un archivo";
    if (S_ISFIFO(st.st_mode))
        return "no es una carpeta, sino una tuber\xED"
               "a";
    if (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode)) return "no es una carpeta, sino un dispositivo";
    if (S_ISSOCK(st.st_mode)) return "no es una carpeta, sino un socket";
    return "no es una carpeta";
}

// The folder `clase` ("de intercambio") at `carpeta` is not there to be read
// or written: it does not exist, or something else stands at its name.
// `donde` follows its name in the text (", donde ...").
std::string SinCarpeta(const std::string& clase, const fs::path& carpeta, const std::string& donde)
{
    const std::string otro = NoEsCarpeta(carpeta);
    if (otro.empty()) return "No existe la carpeta " + clase + " " + RutaMostrable(carpeta) + donde;
    return "La carpeta " + clase + " " + RutaMostrable(carpeta) + donde + (donde.empty() ? " " : ", ") + otro;
}

// The exchange table `nombre` in `carpeta` found without regard to case;
// empty when there is none.
fs::path Buscar(const fs::path& carpeta, const std::string& nombre)
{
    const fs::path p = plat::BuscaEnCarpeta(carpeta, nombre + ".DBF");
    return HayTabla(p, nombre) ? p : fs::path();
}

// A whole number written in a text field ("3", " 12 "); nullopt otherwise.
std::optional<long> EnteroDeTexto(const std::string& t)
{
    std::string s = plat::Recorta(t);
    if (s.empty()) return std::nullopt;
    bool negativo = false;
    if (s[0] == '-' || s[0] == '+') {
        negativo = s[0] == '-';
        s.erase(0, 1);
    }
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long v = std::stol(s);
    return negativo ? -v : v;
}

Carpeta::Carpeta(const fs::path& dir, plat::Apertura apertura) : apertura_(apertura)
{
    static std::atomic<unsigned> contador{0};
    db_.FijaNombre(std::string("TARVEL_INTERCAMBIO_") + std::to_string(contador++));
    db_.FijaCarpeta(dir);
    db_.Abre();
}

std::unique_ptr<plat::Tabla> Carpeta::Tabla(const std::string& nombre) const
{
    auto t = std::make_unique<plat::Tabla>(db_.Nombre(), nombre);
    t->FijaApertura(apertura_);
    try {
        t->Abre();
    } catch (const plat::ErrorTabla& e) {
        // Both folders may hold a table of this name: the message says which.
        const fs::path ruta = t->Ruta();
        plat::LanzaComo(e, "No se puede leer la tabla " + nombre + " (" + RutaMostrable(ruta) + "): " +
                               ConPunto(e.Tabla() == RutaMostrable(ruta.filename()) ? e.Causa() : e.what()));
    }
    return t;
}

std::string TextoSinCarpetaIntercambio(const fs::path& qtemp)
{
    return SinCarpeta("de intercambio", qtemp);
}

std::string CompruebaEscrituraIntercambio(const fs::path& qtemp)
{
    std::string causa;
    if (plat::PuedeEscribirEn(qtemp, &causa)) return "";
    return "No se pueden escribir las tablas de la carpeta de intercambio " + RutaMostrable(qtemp) + ": " +
           causa + ".";
}

// ---- converters ----

namespace {
const char* const Convertidores[] = {
    "TransTarvelDelphos.exe", "TransTarvelValencia.exe", "TarvelIES.exe",
    "TransTarvelSaga.exe",    "TransTarvelSauce.exe",    "TransTarvelSeneca.exe",
    "TransTarvelSice.exe",    "TransTarvelRayuela.exe",  "TransTarvelDAE.exe"};
} // namespace

std::string ConvertidorImportacion(int item)
{
    if (item < 4 || item > 12) return {};
    return Convertidores[item - 4];
}

std::string ConvertidorExportacion(int item)
{
    if (item < 3 || item > 11) return {};
    return Convertidores[item - 3];
}

bool BuscaConvertidor(const fs::path& dirPrograma, const std::string& programa, ComandoConvertidor& cmd,
                      std::string* error)
{
    std::string clave = programa;
    if (clave.size() > 4 && plat::MayusculasAscii(clave.substr(clave.size() - 4)) == ".EXE")
        clave.resize(clave.size() - 4);
    auto falla = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    fs::path rutaIni;
    try {
        rutaIni = plat::BuscaEnCarpeta(dirPrograma, "Velmora.ini");
    } catch (const plat::ErrorTabla& e) {
        return falla(e.what());
    }
    const plat::ArchivoIni ini(rutaIni);
    const std::string valor = ini.LeeCadena("Transformadores", clave, "");
    if (valor.empty())
        return falla(std::string("No est\xE1 configurado el programa de conversi\xF3n ") + clave +
                     " (clave " + clave + " de la secci\xF3n [Transformadores] de Velmora.ini).");
    fs::path p(valor);
    if (p.is_relative()) p = dirPrograma / p;
    if (const plat::Mirada m = plat::Mira(p); !m)
        return falla(plat::TextoNoSeVe(p, m.error));
    else if (m.presencia != plat::Presencia::Archivo)
        return falla(std::string("No se encuentra el programa de conversi\xF3n ") + RutaMostrable(p) + ".");
    cmd.Programa = p;
    const std::string carpeta = ini.LeeCadena("Transformadores", clave + "Carpeta", "");
    fs::path c(carpeta.empty() ? dirPrograma : fs::path(carpeta));
    if (c.is_relative()) c = dirPrograma / c;
    cmd.Carpeta = c;
    return true;
}

} // namespace intercambio

} // namespace entorno
