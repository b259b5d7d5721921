// The journals of both programs, read by one reader: Tarvel's of its import
// and exports in the program folder, Grupos's of its swaps in a data folder.
// A journal file that is no plain file of a journal's size (a huge one, a
// symbolic link, a pipe, a folder) is refused at each program's start with
// the one message naming the folder and why, without waiting and without
// reading it into memory; it is set aside, so that it blocks nothing after,
// and nothing else under the folders changes.
#include "common/CarpetaGrupos.h"
#include "common/CarpetaTemporal.h"
#include "common/FotoCarpeta.h"
#include "common/Restaura.h"
#include "organiser/CambioTablas.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/tablas/Diario.h"
#include "shell/Intercambio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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
            const fs::path apartado = p.diario.string() + "-apartado";
            const std::string m = p.arranca();
            // The user's folder is named, not the journal's own file.
            EXPECT_EQ(m.rfind("No se entiende el registro de cambios de la carpeta " +
                                  p.diario.parent_path().string() + " (",
                              0),
                      0u)
                << m;
            EXPECT_EQ(m.find(p.diario.filename().string()), std::string::npos) << m;
            EXPECT_NE(m.find("apartado"), std::string::npos) << m;
            // And why, in the system's words.
            const char* causa = forma == Forma::Enorme                                 ? "demasiado grande"
                                : forma == Forma::Enlace || forma == Forma::EnlaceRoto ? "enlace simb\xF3lico"
                                                                                       : "no es un archivo";
            EXPECT_NE(m.find(causa), std::string::npos) << m;
            // Named once, it blocks nothing: the next start finds none.
            EXPECT_EQ(p.arranca(), "");
            // The journal went aside under its own name, with all it held;
            // nothing else moved.
            EXPECT_FALSE(fs::exists(fs::symlink_status(p.diario)));
            ASSERT_TRUE(fs::exists(fs::symlink_status(apartado)));
            fs::rename(apartado, p.diario);
            EXPECT_EQ(tvtest::Fotografia(raiz.Ruta()), antes);
            fs::remove_all(p.diario);
            if (::testing::Test::HasFailure()) return;
        }
}

// A journal refused at a start, whose setting aside fails (the look for a
// free name, or the move): the start says the journal could not be set
// aside, and why, instead of saying it was; the journal stays at its name,
// nothing under the folders changes, and the next start names it again and
// sets it aside.
TEST(Diarios, UnRegistroQueNoSePuedeApartarSigueEnSuSitioYSeDice)
{
    tvtest::CarpetaTemporal raiz;
    const fs::path prog = raiz / "programa", qtemp = raiz / "QTEMP", datos = prog / "Curso";
    fs::create_directories(qtemp);
    tvtest::CreaCarpetaActual(datos);
    struct Programa
    {
        const char* nombre;
        fs::path diario;
        std::function<std::string()> arranca;
    };
    const Programa programas[] = {
        {"Tarvel", prog / ".cambio-intercambio",
         [&] { return entorno::intercambio::RecuperaIntercambio(prog, qtemp); }},
        {"Grupos", datos / organizador::kDiarioCambio,
         [&] {
             std::string m;
             for (const std::string& s : organizador::RecuperaCarpetas(prog))
                 m += s;
             return m;
         }},
    };
    enum class Falla { Nombre, Movimiento };
    for (const Programa& p : programas)
        for (const Falla falla : {Falla::Nombre, Falla::Movimiento}) {
            SCOPED_TRACE(std::string(p.nombre) +
                         (falla == Falla::Nombre ? ", el nombre" : ", el movimiento"));
            ASSERT_NO_FATAL_FAILURE(Planta(Forma::Enorme, p.diario, {}));
            const tvtest::FotoCarpeta antes = tvtest::Fotografia(raiz.Ruta());
            const std::string carpeta = p.diario.parent_path().string();
            // Once the journal has been opened and found too big: the
            // folder's opens that follow (the look at a free name, then the
            // move's two) fail from the chosen one on.
            bool leido = false;
            int despues = 0, fallos = 0;
            std::string m;
            {
                const auto abre = tvtest::Instalado(
                    plat::InstalaLlamadaAbreDiario, [&](int dir, const char* nombre, int flags) {
                        if (dir != AT_FDCWD && nombre == p.diario.filename().string()) leido = true;
                        if (leido && dir == AT_FDCWD && nombre == carpeta &&
                            ++despues > (falla == Falla::Nombre ? 0 : 1)) {
                            ++fallos;
                            errno = EIO;
                            return -1;
                        }
                        return ::openat(dir, nombre, flags);
                    });
                m = p.arranca();
            }
            ASSERT_GT(fallos, 0) << m;
            EXPECT_EQ(m.rfind("No se entiende el registro de cambios de la carpeta " + carpeta + " (", 0), 0u)
                << m;
            EXPECT_NE(m.find("se puede apartar el registro ("), std::string::npos) << m;
            EXPECT_NE(m.find(plat::TextoErrorSistema(EIO)), std::string::npos) << m;
            EXPECT_EQ(m.find("se ha apartado"), std::string::npos) << m;
            EXPECT_TRUE(tvtest::Fotografia(raiz.Ruta()) == antes) << "something moved";
            // Named again, and now set aside.
            const std::string otra = p.arranca();
            EXPECT_NE(otra.find("se ha apartado"), std::string::npos) << otra;
            EXPECT_FALSE(fs::exists(fs::symlink_status(p.diario)));
            fs::remove(p.diario.string() + "-apartado");
            EXPECT_EQ(p.arranca(), "");
            if (::testing::Test::HasFailure()) return;
        }
}

} // namespace
