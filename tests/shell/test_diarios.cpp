// The journals of both programs, read by one reader: Tarvel's of its import
// and exports in the program folder, Grupos's of its swaps in a data folder.
// A journal file that is no plain file of a journal's size (a huge one, a
// symbolic link, a pipe, a folder) is refused at each program's start with
// the one message, without waiting and without reading it into memory, and
// nothing under the folders changes.
#include "common/CarpetaGrupos.h"
#include "common/CarpetaTemporal.h"
#include "common/FotoCarpeta.h"
#include "organiser/CambioTablas.h"
#include "platform/Archivos.h"
#include "shell/Intercambio.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

enum class Forma { Enorme, Enlace, EnlaceRoto, Tuberia, Carpeta };

// `ruta` made a journal file of the form `forma`; a link points at `valido`,
// a journal that would change the folder were it followed.
void Planta(Forma forma, const fs::path& ruta, const fs::path& valido)
{
    switch (forma) {
    case Forma::Enorme:
        ASSERT_TRUE(plat::EscribeArchivoAtomico(ruta, "cambio\n", plat::Enlace::Reemplaza));
        fs::resize_file(ruta, std::uintmax_t(1) << 40); // a tebibyte, sparse
        break;
    case Forma::Enlace:
        fs::create_symlink(valido, ruta);
        break;
    case Forma::EnlaceRoto:
        fs::create_symlink(ruta.parent_path() / "no-existe", ruta);
        break;
    case Forma::Tuberia:
        ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
        break;
    case Forma::Carpeta:
        fs::create_directories(ruta / "dentro");
        break;
    }
}

TEST(Diarios, UnArchivoQueNoEsUnRegistroSeRechazaAlArrancarCadaPrograma)
{
    tvtest::CarpetaTemporal raiz;
    const fs::path prog = raiz / "programa", qtemp = raiz / "QTEMP", datos = prog / "Curso",
                   fuera = raiz / "fuera";
    fs::create_directories(qtemp);
    fs::create_directories(fuera);
    tvtest::CreaCarpetaActual(datos);
    tvtest::AnadeFilas(datos, "alum", {{{"N", "1"}, {"NOMBRE", "Ana"}}});
    ASSERT_TRUE(plat::EscribeArchivoAtomico(qtemp / "SOLUC.DBF", "del convertidor", plat::Enlace::Reemplaza));
    ASSERT_TRUE(plat::EscribeArchivoAtomico(datos / "alumb.dbf", "a medio hacer", plat::Enlace::Reemplaza));
    // Journals of the right shape: followed, one removes the exchange
    // folder's solution table, the other a table being built.
    ASSERT_TRUE(plat::EscribeArchivoAtomico(fuera / "intercambio",
                                            "cambio\nR\t" + (qtemp / "SOLUC.DBF").string() + "\t" +
                                                (qtemp / "SOLUC.DBF").string() + ".velmora-tmp1_1\t\n",
                                            plat::Enlace::Reemplaza));
    ASSERT_TRUE(
        plat::EscribeArchivoAtomico(fuera / "tablas", "hecho\nF\talumb.dbf\n", plat::Enlace::Reemplaza));

    struct Programa
    {
        const char* nombre;
        fs::path diario, valido;
        std::function<std::string()> arranca; // the recovery the program's start runs
    };
    const Programa programas[] = {
        {"Tarvel", prog / ".cambio-intercambio", fuera / "intercambio",
         [&] { return entorno::intercambio::RecuperaIntercambio(prog, qtemp); }},
        {"Grupos", datos / organizador::kDiarioCambio, fuera / "tablas",
         [&] {
             std::string m;
             for (const std::string& s : organizador::RecuperaCarpetas(prog))
                 m += s;
             return m;
         }},
    };
    for (const Programa& p : programas)
        for (Forma forma :
             {Forma::Enorme, Forma::Enlace, Forma::EnlaceRoto, Forma::Tuberia, Forma::Carpeta}) {
            SCOPED_TRACE(std::string(p.nombre) + ", forma " + std::to_string(static_cast<int>(forma)));
            ASSERT_NO_FATAL_FAILURE(Planta(forma, p.diario, p.valido));
            const tvtest::FotoCarpeta antes = tvtest::Fotografia(raiz.Ruta());
            const std::string m = p.arranca();
            EXPECT_EQ(m.rfind("No se entiende el registro de cambios " + p.diario.string(), 0), 0u) << m;
            EXPECT_EQ(tvtest::Fotografia(raiz.Ruta()), antes);
            fs::remove_all(p.diario);
            if (::testing::Test::HasFailure()) return;
        }
}

} // namespace
