// The copy of a file of a table's set (plat::CopiaArchivoDeTabla): what the
// programs' own copies (a folder saved as another, an export's index files,
// a template made from the seed) leave to it. And the removal and rename of
// a table's files, writes of the table under its lock as a copy is.
#include "platform/tablas/CopiaTabla.h"

#include "common/CarpetaTemporal.h"
#include "common/DuenoDetenido.h"
#include "common/Restaura.h"
#include "platform/Archivos.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p)
{
    std::string b;
    return plat::LeeArchivo(p, b) ? b : "<no se lee>";
}

// An index file is written under its destination table's lock too: that
// table kept by another program (stopped while it holds it) stops the copy
// after the bounded wait, named as in use, and the index there keeps its
// bytes and its file. An index without a table beside it has no lock to
// wait for, and is copied.
TEST(CopiaTabla, ElIndiceEsperaALaTablaDeDestinoYSinTablaSeCopia)
{
    const tvtest::CarpetaTemporal dir;
    const fs::path de = dir / "de", a = dir / "a";
    fs::create_directories(de);
    fs::create_directories(a);
    for (const char* n : {"T.dbf", "T.mdx", "S.mdx"})
        ASSERT_TRUE(plat::EscribeArchivoAtomico(de / n, "nuevo", plat::Enlace::Reemplaza));
    for (const char* n : {"T.dbf", "T.mdx"})
        ASSERT_TRUE(plat::EscribeArchivoAtomico(a / n, "viejo", plat::Enlace::Reemplaza));
    struct stat antes
    {
    };
    ASSERT_EQ(::stat((a / "T.mdx").c_str(), &antes), 0);
    {
        const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
        tvtest::DuenoDetenido dueno(a / "T.dbf");
        ASSERT_TRUE(dueno.Detenido());
        try {
            plat::CopiaArchivoDeTabla(de / "T.mdx", a / "T.mdx");
            ADD_FAILURE() << "copied over a held table's index";
        } catch (const plat::ErrorTabla& e) {
            EXPECT_EQ(std::string(e.what()), "Tabla T.dbf: " + plat::TextoCerrojoOcupado());
        }
    }
    struct stat despues
    {
    };
    ASSERT_EQ(::stat((a / "T.mdx").c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(Bytes(a / "T.mdx"), "viejo");

    plat::CopiaArchivoDeTabla(de / "S.mdx", a / "S.mdx");
    EXPECT_EQ(Bytes(a / "S.mdx"), "nuevo");
}

// Every entry of a folder by name, with its inode and bytes (a link's
// target for a link): what a refused removal or rename leaves as it was.
std::map<std::string, std::pair<ino_t, std::string>> Huellas(const fs::path& dir)
{
    std::map<std::string, std::pair<ino_t, std::string>> h;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        struct stat st
        {
        };
        ::lstat(e.path().c_str(), &st);
        h[e.path().filename().string()] = {st.st_ino, e.is_symlink()
                                                          ? "-> " + fs::read_symlink(e.path()).string()
                                                      : e.is_directory() ? std::string("/")
                                                                         : Bytes(e.path())};
    }
    return h;
}

std::map<std::string, std::pair<ino_t, std::string>>
Renombradas(std::map<std::string, std::pair<ino_t, std::string>> h, const std::string& de,
            const std::string& a)
{
    std::map<std::string, std::pair<ino_t, std::string>> r;
    for (auto& [nombre, huella] : h)
        r[nombre.compare(0, de.size(), de) == 0 ? a + nombre.substr(de.size()) : nombre] = std::move(huella);
    return r;
}

// A removal and a rename of a table's files are writes of the table: while
// another program keeps the table (stopped while it holds its lock), each is
// refused after the bounded wait, named as in use, and every file keeps its
// name, inode and bytes; once that program is gone, each goes through: the
// table with its memo file and index (found in any case), or the one file
// named, and a rename keeps every file's inode.
TEST(BorradoTabla, UnaTablaRetenidaNoSeBorraNiRenombraYLuegoSi)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(const fs::path&)> hace;
        // What stays of the folder's entries once done, from what was there.
        std::function<std::map<std::string, std::pair<ino_t, std::string>>(
            std::map<std::string, std::pair<ino_t, std::string>>)>
            queda;
    };
    const Caso casos[] = {
        {"borrada entera", [](const fs::path& d) { plat::BorraArchivosDeTabla(d / "T.dbf"); },
         [](auto h) {
             for (const char* n : {"T.dbf", "T.DBT", "T.MDX"})
                 h.erase(n);
             return h;
         }},
        {"su indice solo",
         [](const fs::path& d) { plat::BorraArchivosDeTabla(d / "T.MDX", plat::JuegoTabla::SoloEste); },
         [](auto h) {
             h.erase("T.MDX");
             return h;
         }},
        {"renombrada",
         [](const fs::path& d) { plat::RenombraArchivosDeTabla(d / "T.dbf", d / "U.dbf", "T"); },
         [](auto h) { return Renombradas(std::move(h), "T.", "U."); }},
        {"borrada por la tabla",
         [](const fs::path& d) {
             const plat::BaseDatos db("Prueba", d);
             plat::Tabla("Prueba", "T").BorraTabla();
         },
         [](auto h) {
             for (const char* n : {"T.dbf", "T.DBT", "T.MDX"})
                 h.erase(n);
             return h;
         }},
        {"renombrada por la tabla",
         [](const fs::path& d) {
             const plat::BaseDatos db("Prueba", d);
             plat::Tabla("Prueba", "T").RenombraTabla("U");
         },
         [](auto h) { return Renombradas(std::move(h), "T.", "U."); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const tvtest::CarpetaTemporal dir;
        plat::CreaArchivoDbf(dir / "T.dbf", {{"A", plat::TipoCampo::Caracter, 4}});
        for (const char* n : {"T.DBT", "T.MDX", "S.mdx"})
            ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / n, n, plat::Enlace::Reemplaza));
        const auto antes = Huellas(dir.Ruta());
        {
            const auto espera =
                tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
            tvtest::DuenoDetenido dueno(dir / "T.dbf");
            ASSERT_TRUE(dueno.Detenido());
            try {
                c.hace(dir.Ruta());
                ADD_FAILURE() << "went through a table another program keeps";
            } catch (const plat::ErrorTabla& e) {
                EXPECT_EQ(std::string(e.what()), "Tabla T.dbf: " + plat::TextoCerrojoOcupado());
            }
            EXPECT_EQ(Huellas(dir.Ruta()), antes);
        }
        ASSERT_NO_THROW(c.hace(dir.Ruta()));
        EXPECT_EQ(Huellas(dir.Ruta()), c.queda(antes));
    }
}

// A table the command holds already (plat::ReservaTablas) is removed under
// that hold, at once: the door does not wait for the command's own lock, and
// no other program takes the table meanwhile.
TEST(BorradoTabla, LoQueLaOrdenRetieneSeBorraSinEsperar)
{
    const tvtest::CarpetaTemporal dir;
    plat::CreaArchivoDbf(dir / "T.dbf", {{"A", plat::TipoCampo::Caracter, 4}});
    ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "T.mdx", "i", plat::Enlace::Reemplaza));
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(5000));
    plat::ReservaTablas reserva;
    reserva.Reserva(dir / "T.dbf");
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_NO_THROW(plat::BorraArchivosDeTabla(dir / "T.dbf"));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
    EXPECT_FALSE(fs::exists(dir / "T.dbf"));
    EXPECT_FALSE(fs::exists(dir / "T.mdx"));
}

// What is no file at a name of the set (a folder) is refused by name before
// anything goes; a link at a name goes as itself, and what it points to
// stays. A rename never writes over a table at the new name.
TEST(BorradoTabla, LoQueNoEsArchivoNoSeBorraYUnEnlaceSeQuitaSinSuDestino)
{
    const tvtest::CarpetaTemporal dir;
    fs::create_directories(dir / "T.dbf" / "dentro");
    ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "T.mdx", "i", plat::Enlace::Reemplaza));
    auto antes = Huellas(dir.Ruta());
    try {
        plat::BorraArchivosDeTabla(dir / "T.dbf");
        ADD_FAILURE() << "a folder was taken for a table's file";
    } catch (const plat::ErrorTabla& e) {
        EXPECT_EQ(std::string(e.what()), "Tabla T.dbf: " + plat::TextoNoEsArchivo(dir / "T.dbf"));
    }
    EXPECT_EQ(Huellas(dir.Ruta()), antes);

    ASSERT_TRUE(plat::EscribeArchivoAtomico(dir / "fuera.dbf", "suyo", plat::Enlace::Reemplaza));
    fs::create_symlink(dir / "fuera.dbf", dir / "E.dbf");
    plat::BorraArchivosDeTabla(dir / "E.dbf");
    EXPECT_FALSE(fs::is_symlink(dir / "E.dbf"));
    EXPECT_EQ(Bytes(dir / "fuera.dbf"), "suyo");

    plat::CreaArchivoDbf(dir / "A.dbf", {{"A", plat::TipoCampo::Caracter, 4}});
    plat::CreaArchivoDbf(dir / "B.dbf", {{"B", plat::TipoCampo::Caracter, 4}});
    antes = Huellas(dir.Ruta());
    try {
        plat::RenombraArchivosDeTabla(dir / "A.dbf", dir / "b.DBF", "A");
        ADD_FAILURE() << "renamed over another table";
    } catch (const plat::ErrorTabla& e) {
        EXPECT_EQ(std::string(e.what()), "Ya existe una tabla b");
    }
    EXPECT_EQ(Huellas(dir.Ruta()), antes);
}

} // namespace
