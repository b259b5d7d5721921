// The copy of a file of a table's set (plat::CopiaArchivoDeTabla): what the
// programs' own copies (a folder saved as another, an export's index files,
// a template made from the seed) leave to it.
#include "platform/CopiaTabla.h"

#include "common/CarpetaTemporal.h"
#include "common/DuenoDetenido.h"
#include "common/Restaura.h"
#include "platform/Archivos.h"
#include "platform/DbfArchivo.h"
#include "platform/LoteEnSitio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>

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

} // namespace
