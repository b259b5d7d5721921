// Grupos facing a disk that fails one look (a stat, a folder's listing, the
// open of a folder), EIO or too many files open: what it could not see is
// never taken for missing. A course opened keeps every table's rows, or is
// refused with the error; a start names the folder it could not open and
// why; a walk of a folder whose listing fails stops with a message.
#include "common/CarpetaGrupos.h"
#include "common/CarpetaTemporal.h"
#include "common/FalloEnDisco.h"
#include "common/FotoCarpeta.h"
#include "organiser/CambioTablas.h"
#include "organiser/Carpetas.h"
#include "organiser/Esquema.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::FalloEnDisco;
using tvtest::LlamadaDisco;

namespace {

// The course's own tables, each with a row: none may come out of an open
// made again empty.
const char* const kTablasCurso[] = {"alum", "nomasg", "cursos", "prof", "aulas", "asigcur"};

class PuertaDisco : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::CreaCarpetaActual(datos);
        tvtest::AnadeFilas(datos, "alum", {{{"N", "1"}, {"NOMBRE", "Ana"}}, {{"N", "2"}, {"NOMBRE", "Eva"}}});
        tvtest::AnadeFilas(datos, "nomasg", {{{"N", "1"}, {"ABREV", "MAT"}}});
        tvtest::AnadeFilas(datos, "cursos", {{{"N", "1"}, {"TNC", "DESO1"}}});
        tvtest::AnadeFilas(datos, "prof", {{{"N", "1"}, {"ABREV", "PGA"}}});
        tvtest::AnadeFilas(datos, "aulas", {{{"N", "1"}, {"ABREV", "A1"}}});
        tvtest::AnadeFilas(datos, "asigcur", {{{"N", "1"}, {"TNC", "DESO1"}, {"ASIG", "MAT"}}});
        plat::EscribeArchivoAtomico(datos / "notas.txt", "mias", plat::Enlace::Reemplaza);
    }
    // The bytes of each course table.
    std::map<std::string, std::string> Tablas() const
    {
        std::map<std::string, std::string> f;
        for (const char* t : kTablasCurso)
            plat::LeeArchivo(datos / (std::string(t) + ".dbf"), f[t]);
        return f;
    }

    tvtest::CarpetaTemporal programa;
    fs::path datos = programa / "Curso";
};

// Whether `texto` names `ruta` (or a path under it) and the reason `err`.
::testing::AssertionResult NombraYDice(const std::string& texto, const fs::path& ruta, int err)
{
    if (texto.find(ruta.string()) == std::string::npos)
        return ::testing::AssertionFailure() << "does not name " << ruta << ": " << texto;
    if (texto.find(plat::TextoErrorSistema(err)) == std::string::npos)
        return ::testing::AssertionFailure()
               << "does not say " << plat::TextoErrorSistema(err) << ": " << texto;
    return ::testing::AssertionSuccess();
}

} // namespace

// Opening a course with each of its looks failing in turn, once: every
// course table keeps its rows, and the open either goes through or is
// refused with a message naming what could not be looked at and why.
TEST_F(PuertaDisco, UnCursoAbiertoConUnaMiradaFallidaGuardaCadaTabla)
{
    const auto antes = Tablas();
    const auto abre = [&](plat::Contestador& cajas) {
        EstadoOrganizador e;
        plat::BaseDatos db;
        const bool abierta = SeleccionaCarpeta(e, db, datos);
        db.Cierra();
        return abierta && cajas.Cajas().empty();
    };
    int miradas = 0;
    {
        plat::Contestador cajas;
        const FalloEnDisco cuenta(LlamadaDisco::Estado, {}, INT_MAX);
        ASSERT_TRUE(abre(cajas));
        miradas = cuenta.Vistas();
    }
    ASSERT_GT(miradas, 6);
    ASSERT_EQ(Tablas(), antes);
    for (const int err : {EIO, EMFILE})
        for (int k = 1; k <= miradas; ++k) {
            SCOPED_TRACE(plat::TextoErrorSistema(err) + " en la mirada " + std::to_string(k));
            plat::Contestador cajas;
            bool abierta = false;
            {
                const FalloEnDisco falla(LlamadaDisco::Estado, {}, k, err);
                abierta = abre(cajas);
                ASSERT_TRUE(falla.Fallo());
            }
            EXPECT_EQ(Tablas(), antes);
            if (!abierta) {
                ASSERT_EQ(cajas.Cajas().size(), 1u);
                EXPECT_TRUE(NombraYDice(cajas.Cajas()[0].texto, datos, err));
            }
            if (HasFailure()) return;
        }
}

// A start that cannot open a course folder now (the disk, too many files
// open) does not take it for one another Grupos holds: it names the folder
// and the reason, and leaves it as it is for when it can be opened.
TEST_F(PuertaDisco, UnArranqueQueNoPuedeAbrirUnaCarpetaLaNombra)
{
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(datos);
    for (const int err : {EIO, EMFILE}) {
        SCOPED_TRACE(plat::TextoErrorSistema(err));
        std::vector<std::string> mensajes;
        {
            const FalloEnDisco falla(LlamadaDisco::AbreCarpeta, datos, 1, err);
            mensajes = RecuperaCarpetas(programa.Ruta());
            EXPECT_TRUE(falla.Fallo());
        }
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_TRUE(NombraYDice(mensajes[0], datos, err));
        EXPECT_EQ(tvtest::Fotografia(datos), antes);
    }
    EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
}

// Each walk of a folder whose listing fails stops with a message naming the
// folder and the reason, never a walk of an empty folder: the start's
// recovery, the list of courses to choose, the tables of a folder, the copy
// of a course.
TEST_F(PuertaDisco, UnRecorridoCuyoListadoFallaSeDetieneConUnMensaje)
{
    const fs::path copia = programa / "Copia";
    struct Caso
    {
        const char* que;
        fs::path carpeta;
        // What the walk said: its message, or "" when it went on.
        std::function<std::string()> recorre;
    };
    const auto mensaje = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const plat::ErrorTabla& e) {
            return e.what();
        }
        return "";
    };
    const Caso casos[] = {
        {"recuperacion al arrancar", programa.Ruta(),
         [&] {
             const auto m = RecuperaCarpetas(programa.Ruta());
             return m.empty() ? std::string() : m[0];
         }},
        {"lista de cursos", programa.Ruta(),
         [&] { return mensaje([&] { (void)ListaCarpetas(programa.Ruta()); }); }},
        {"tablas de una carpeta", datos,
         [&] { return mensaje([&] {
                   (void)ArchivosDeTablas(datos, {"alum", "cursos"});
               }); }},
        {"copia de un curso", datos,
         [&] {
             std::string error;
             fs::create_directories(copia);
             return CopiaTablasCarpeta(datos, copia, &error) ? std::string() : error;
         }},
    };
    for (const Caso& c : casos)
        for (const int err : {EIO, EMFILE}) {
            SCOPED_TRACE(std::string(c.que) + ", " + plat::TextoErrorSistema(err));
            std::string dicho;
            {
                const FalloEnDisco falla(LlamadaDisco::Listado, c.carpeta, 1, err);
                dicho = c.recorre();
                EXPECT_TRUE(falla.Fallo());
            }
            EXPECT_TRUE(NombraYDice(dicho, c.carpeta, err));
            // Once the disk reads again, the walk goes through.
            EXPECT_EQ(c.recorre(), "");
            fs::remove_all(copia);
        }
}
