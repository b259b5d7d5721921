#include "common/CarpetaTemporal.h"
#include "common/IdiomaSistema.h"
#include "common/Restaura.h"
#include "common/SoloLectura.h"
#include "platform/Archivos.h"
#include "platform/Carpeta.h"
#include "platform/ErrorSistema.h"
#include "platform/tablas/DbfArchivo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ios>
#include <new>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using tvtest::CarpetaTemporal;

namespace {

void Escribe(const fs::path& p, const std::string& s)
{
    std::ofstream(p, std::ios::binary) << s;
}

} // namespace

// The users read Spanish whatever the machine's language: each error a call
// on a file, a folder, a lock or a converter's start may answer has its
// Spanish text, the same under every LANG; only a number no such call gives
// is said as a number.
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
        {ELOOP, "demasiados enlaces simb\xF3licos encadenados"},
        {EEXIST, "ya existe"},
        {ENOTEMPTY, "la carpeta no est\xE1 vac\xED"
                    "a"},
        {EXDEV, "no se puede mover a otro disco"},
        {EBUSY, "est\xE1 en uso"},
        {ETXTBSY, "es un programa que se est\xE1 ejecutando"},
        {ENOMEM, "no hay memoria suficiente"},
        {ENXIO, "no es un archivo que se pueda abrir (un socket o un dispositivo que no est\xE1)"},
        {ENODEV, "no es un archivo que se pueda abrir (un dispositivo)"},
        {EBADF, "el archivo no est\xE1 abierto para esta operaci\xF3n"},
        {ENOLCK, "el disco no permite bloquear archivos"},
        {EOVERFLOW, "archivo demasiado grande para este sistema"},
        {ESTALE, "el archivo ya no est\xE1 en el servidor de red"},
        {EAGAIN, "no est\xE1 disponible en este momento"},
        {EWOULDBLOCK, "no est\xE1 disponible en este momento"},
        {EINTR, "la operaci\xF3n se ha interrumpido"},
        {EINVAL, "operaci\xF3n no v\xE1lida para este archivo"},
        {EOPNOTSUPP, "el disco no admite esta operaci\xF3n"},
        {ENOTSUP, "el disco no admite esta operaci\xF3n"},
        {ENOSYS, "el sistema no admite esta operaci\xF3n"},
        {ESPIPE, "no se puede situar en este archivo (una tuber\xED"
                 "a)"},
        {EPIPE, "se ha cerrado la tuber\xED"
                "a"},
        {EFAULT, "direcci\xF3n de memoria no v\xE1lida"},
        {ETIMEDOUT, "se ha agotado el tiempo de espera del disco"},
        {ENOTCONN, "la unidad de red no est\xE1 conectada"},
        {EDEADLK, "se ha evitado un bloqueo mutuo"},
        {ECANCELED, "la operaci\xF3n se ha cancelado"},
        {ENOMEDIUM, "no hay ning\xFAn disco en la unidad"},
        {EREMOTEIO, "error de entrada/salida en el disco remoto"},
        {EUCLEAN, "el sistema de archivos del disco est\xE1 da\xF1"
                  "ado"},
        {ENOEXEC, "no es un programa que se pueda ejecutar"},
        {E2BIG, "la lista de argumentos es demasiado larga"},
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

// Any number errno holds on Linux has a Spanish text, however unlikely from a
// file (a damaged block reads EBADMSG, a locked encrypted folder ENOKEY): the
// user never reads a bare number. 41 and 58 are no error's number.
TEST(ErrorSistema, NingunErrorDeLinuxSeDiceConSuNumero)
{
    std::set<std::string> textos;
    for (int err = 1; err <= 133; ++err) {
        if (err == 41 || err == 58) continue;
        SCOPED_TRACE("errno " + std::to_string(err));
        const std::string texto = plat::TextoErrorSistema(err);
        EXPECT_EQ(texto.find("n\xFAmero"), std::string::npos) << texto;
        EXPECT_EQ(texto.find(std::to_string(err)), std::string::npos) << texto;
        textos.insert(texto);
    }
    // Only the shared texts (ENFILE, EMFILE) say the same of two numbers.
    EXPECT_EQ(textos.size(), 131u - 1u);
}

// The table the texts come from names each error once (a second row for a
// number would never be read, and its text would be lost without a word),
// names every number errno holds on Linux and no other, and each row's text
// is what is said of its number.
TEST(ErrorSistema, LaTablaNombraCadaErrorUnaVez)
{
    std::set<int> vistos;
    for (const plat::TextoDeError& t : plat::TextosDeErrores()) {
        SCOPED_TRACE("errno " + std::to_string(t.err));
        EXPECT_TRUE(vistos.insert(t.err).second) << "named twice";
        EXPECT_TRUE(t.err >= 1 && t.err <= 133 && t.err != 41 && t.err != 58) << "no error of Linux";
        EXPECT_NE(std::string(t.texto), "");
        EXPECT_EQ(plat::TextoErrorSistema(t.err), t.texto);
    }
    for (int err = 1; err <= 133; ++err) {
        if (err == 41 || err == 58) continue;
        EXPECT_EQ(vistos.count(err), 1u) << "errno " << err << " has no text";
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
        EXPECT_FALSE(plat::EscribeArchivoAtomico(t / "nuevo.txt", "nuevo", plat::Enlace::Reemplaza, &error));
        EXPECT_EQ(error,
                  "no se puede crear un archivo en la carpeta " + t.Ruta().string() + " (" + causa + ")");
        EXPECT_EQ(tvtest::TextoIngles(error), "");
    }
}

// A socket at a table's name, which the system refuses to open with a
// number of its own: every reader of tables names the table and says why in
// Spanish, never by that number.
TEST(ErrorSistema, UnSocketEnLugarDeLaTablaSeDiceEnCastellano)
{
    CarpetaTemporal t;
    const fs::path tabla = t / "NomAsg.dbf";
    // A socket's address holds about a hundred bytes, less than a long
    // TMPDIR's path: it is bound by its bare name from inside its folder.
    const std::string nombre = tabla.filename().string();
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    std::memcpy(direccion.sun_path, nombre.c_str(), nombre.size());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    {
        const fs::path antes = fs::current_path();
        const tvtest::AlSalir vuelve([&] { fs::current_path(antes); });
        fs::current_path(t.Ruta());
        ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion), 0);
    }
    const struct
    {
        const char* que;
        std::function<void()> lee;
    } lectores[] = {
        {"ajena",
         [&] {
             plat::ArchivoDbf a;
             a.Abre(tabla, plat::Apertura::Ajena);
         }},
        {"de trabajo",
         [&] {
             plat::ArchivoDbf a;
             a.Abre(tabla, plat::Apertura::Trabajo);
         }},
        {"copia", [&] { plat::CopiaDbf(tabla, t / "copia.dbf", plat::Apertura::Trabajo); }},
        {"estructura", [&] { (void)plat::LeeEstructuraDbf(tabla); }},
    };
    for (const auto& l : lectores) {
        SCOPED_TRACE(l.que);
        std::string mensaje;
        try {
            l.lee();
        } catch (const plat::ErrorTabla& e) {
            mensaje = e.what();
        }
        EXPECT_NE(mensaje.find("NomAsg.dbf"), std::string::npos) << mensaje;
        // Seen for what it is before it is opened: a socket does not open.
        EXPECT_NE(mensaje.find("no es un archivo, sino un socket"), std::string::npos) << mensaje;
        EXPECT_EQ(mensaje.find("n\xFAmero"), std::string::npos) << mensaje;
    }
    ::close(s);
}
