#include "common/CarpetaTemporal.h"
#include "common/IdiomaSistema.h"
#include "common/SoloLectura.h"
#include "platform/Archivos.h"
#include "platform/Carpeta.h"
#include "platform/DbfArchivo.h"
#include "platform/ErrorSistema.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ios>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;
using tvtest::CarpetaTemporal;

namespace {

void Escribe(const fs::path& p, const std::string& s)
{
    std::ofstream(p, std::ios::binary) << s;
}

} // namespace

// The users read Spanish whatever the machine's language: each system error
// the programs meet has its Spanish text, the same under every LANG.
TEST(ErrorSistema, CadaErrorTieneSuTextoEnCastellano)
{
    const struct
    {
        int err;
        const char* texto;
    } casos[] = {
        {EROFS, "el disco es de solo lectura"},
        {EACCES, "permiso denegado"},
        {ENOENT, "no existe el archivo o la carpeta"},
        {ENOSPC, "no queda espacio en el disco"},
        {EDQUOT, "se ha superado la cuota de disco"},
        {EIO, "error de entrada/salida en el disco"},
        {EISDIR, "es una carpeta"},
        {ENOTDIR, "no es una carpeta"},
        {EMFILE, "demasiados archivos abiertos"},
        {ENFILE, "demasiados archivos abiertos"},
        {ENAMETOOLONG, "nombre demasiado largo"},
        {EMLINK, "demasiados enlaces"},
        {EFBIG, "archivo demasiado grande"},
        {EPERM, "operaci\xF3n no permitida"},
        {9999, "error del sistema n\xFAmero 9999"},
    };
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(lang) + ", errno " + std::to_string(c.err));
            EXPECT_EQ(plat::TextoErrorSistema(c.err), c.texto);
            EXPECT_EQ(plat::TextoErrorSistema(std::error_code(c.err, std::generic_category())), c.texto);
            EXPECT_EQ(plat::TextoErrorSistema(std::error_code(c.err, std::system_category())), c.texto);
        }
    }
}

// An exception of the standard library's never shows its own (English) text:
// a file system error says its cause in Spanish and names the file; the
// programs' own exceptions keep their texts.
TEST(ErrorSistema, LaExcepcionDelSistemaSeDiceEnCastellano)
{
    CarpetaTemporal t;
    fs::create_directories(t / "llena" / "dentro");
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        try {
            fs::remove(t / "llena"); // not empty
            ADD_FAILURE() << "removed";
        } catch (const std::exception& e) {
            const std::string texto = plat::TextoExcepcion(e);
            EXPECT_EQ(texto, "la carpeta no est\xE1 vac\xED"
                             "a (" +
                                 (t / "llena").string() + ")");
            EXPECT_EQ(tvtest::TextoIngles(texto), "");
        }
        EXPECT_EQ(
            plat::TextoExcepcion(std::system_error(std::make_error_code(std::errc::read_only_file_system))),
            "el disco es de solo lectura");
        EXPECT_EQ(plat::TextoExcepcion(std::bad_alloc()), "no hay memoria suficiente");
        EXPECT_EQ(plat::TextoExcepcion(plat::ErrorPrograma("Falta la ventana TiposForm")),
                  "Falta la ventana TiposForm");
        EXPECT_EQ(plat::TextoExcepcion(plat::ErrorTabla("La tabla no cabe.")), "La tabla no cabe.");
    }
}

// Whatever else the standard library throws or names carries an English text
// of its own: a message says the error in Spanish, never that text.
TEST(ErrorSistema, LoQueNoEsDelSistemaNiDelProgramaSeDiceEnCastellano)
{
    const auto lanzado = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return plat::TextoExcepcion(e);
        }
        return std::string("nada");
    };
    const struct
    {
        const char* que;
        std::string texto;
    } casos[] = {
        {"std::stoi", lanzado([] { (void)std::stoi("doce"); })},
        {"at", lanzado([] { (void)std::string("ab").at(5); })},
        {"runtime_error", lanzado([] { throw std::runtime_error("locale::facet::_S_create_c_locale"); })},
        {"logic_error", lanzado([] { throw std::logic_error("the main window's menus lack MIAbrir"); })},
        {"future_error", lanzado([] {
             std::promise<int> p;
             (void)p.get_future();
             (void)p.get_future();
         })},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(c.texto, "error inesperado del programa");
        EXPECT_EQ(tvtest::TextoIngles(c.texto), "") << c.texto;
    }
    // A code of a category neither the system's nor the library's generic one
    // says its number, without the category's English name.
    const std::error_code otros[] = {std::make_error_code(std::io_errc::stream),
                                     std::make_error_code(std::future_errc::no_state)};
    for (const std::error_code& ec : otros) {
        SCOPED_TRACE(ec.category().name());
        const std::string texto = plat::TextoErrorSistema(ec);
        EXPECT_EQ(texto, "error n\xFAmero " + std::to_string(ec.value()));
        EXPECT_EQ(plat::TextoExcepcion(std::system_error(ec)), texto);
    }
}

// A folder that cannot be written, as the system refuses it (a read-only
// disk where the process may mount one): the check before a write and the
// write itself say why in Spanish.
TEST(ErrorSistema, UnaCarpetaDeSoloLecturaSeDiceEnCastellano)
{
    CarpetaTemporal t;
    Escribe(t / "viejo.txt", "viejo");
    tvtest::SoloLectura ro(t.Ruta());
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    const std::string causa = plat::TextoErrorSistema(ro.Error());
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        std::string texto;
        EXPECT_FALSE(plat::PuedeEscribirEn(t.Ruta(), &texto));
        EXPECT_EQ(texto, causa);
        std::string error;
        EXPECT_FALSE(plat::EscribeArchivoAtomico(t / "nuevo.txt", "nuevo", &error));
        EXPECT_EQ(error,
                  "no se puede crear un archivo en la carpeta " + t.Ruta().string() + " (" + causa + ")");
        EXPECT_EQ(tvtest::TextoIngles(error), "");
    }
}
