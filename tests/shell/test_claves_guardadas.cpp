// Resolving the keys again over data the last resolution saw gives back the
// flexible connections' arrangements it found instead of searching again:
// whatever is kept, the keys, matrices and ring numbers must be those a fresh
// search gives, on the real-shaped schools and after every kind of edit.
#include "common/ClavesAsignadas.h"
#include "common/DatosFalsos.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tvtest;
using namespace entorno;
using namespace modelo;

namespace {

namespace fs = std::filesystem;

int Resuelve()
{
    Escuela().RecalcularClaves = 1;
    return AsignaClaves(Escuela());
}

// The keys of two resolutions from the school `prepara` makes, the second
// after `cambia`: with the arrangements the first one keeps, and as a fresh
// search gives them each time.
struct DosPasadas
{
    std::vector<long long> primera, segunda;
};
DosPasadas Pasadas(const std::function<void()>& prepara, const std::function<void()>& cambia, bool guardadas)
{
    DosPasadas r;
    prepara();
    OlvidaArreglosFlexibles(Escuela());
    EXPECT_EQ(Resuelve(), 1);
    r.primera = ClavesAsignadas();
    cambia();
    if (!guardadas) OlvidaArreglosFlexibles(Escuela());
    EXPECT_EQ(Resuelve(), 1);
    r.segunda = ClavesAsignadas();
    return r;
}

void CompruebaComoNuevas(const std::function<void()>& prepara, const std::function<void()>& cambia)
{
    const DosPasadas nuevas = Pasadas(prepara, cambia, false);
    const DosPasadas guardadas = Pasadas(prepara, cambia, true);
    EXPECT_EQ(DondeDifieren(guardadas.primera, nuevas.primera), "");
    EXPECT_EQ(DondeDifieren(guardadas.segunda, nuevas.segunda), "");
}

// Flexible connections whose order search throws tries away: two-hour
// sessions and bracketed runs (each try numbers their rings), members that
// share a teacher or a room across levels, levels of several members.
void EscuelaFlexible()
{
    CreaEscuelaPrueba();
    for (const char* p : {"P7", "P8"})
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p);
    AnadeLinea("MAT", "1A", "P3", "A3", "4", "22", VACIO, 5, 1, "22");
    AnadeLinea("LEN", "1B", "P3", "A2", "3", "3", VACIO, 5, 1, "(11)1");
    AnadeLinea("ING", "2A", "P7", "A1", "2", "2", VACIO, 5, 2, "2");
    AnadeLinea("REL", "1A", "P3", "A1", "2", "11", VACIO, 5, 2, "11");
    AnadeLinea("ALT", "1B", "P8", "A3", "3", "21", VACIO, 5, 3, "21");
    AnadeLinea("EF", "2A", "P7", "GIM", "2", "2", VACIO, 5, 3, "2");
    AnadeLinea("MAT", "2A", "P8", "A2", "2", "2", 6, 7, 1, "2");
    AnadeLinea("LEN", "2A", "P8", "A1", "2", "2", 6, VACIO, VACIO, "2");
    AnadeLinea("ING", "1A", "P1", "A3", "2", "(11)", VACIO, 7, 2, "(11)");
    AnadeLinea("EF", "1B", "P8", "GIM", "2", "11", VACIO, 7, 2, "11");
}

} // namespace

class ClavesGuardadas : public ConModeloLimpio
{
  protected:
    DatosFalsos datos;
};

TEST_F(ClavesGuardadas, LosAnillosDeIntentosTiradosSeCuentanIgual)
{
    // The fixture is only worth its cases if the search numbers rings it
    // throws away: ring numbers from 0 to the last one given, not all kept.
    EscuelaFlexible();
    ASSERT_EQ(Resuelve(), 1);
    OlvidaArreglosFlexibles(Escuela());
    ASSERT_EQ(ConstruyeConexion(5), 1);
    const int ultimo = Escuela().ContadorAnillos;
    const std::vector<long long> nuevas = ClavesAsignadas();
    std::set<int> usados;
    const TConexion& c = Escuela().Conexiones[5];
    for (int i = 0; i < c.Filas * c.Columnas; ++i)
        if (c.Celdas[i].IdAnillo != VACIO) usados.insert(c.Celdas[i].IdAnillo);
    EXPECT_FALSE(usados.empty());
    EXPECT_LT(static_cast<int>(usados.size()), ultimo + 1);
    // The kept arrangement gives the same last number, and the same rows.
    ASSERT_EQ(ConstruyeConexion(5), 1);
    EXPECT_EQ(Escuela().ContadorAnillos, ultimo);
    EXPECT_EQ(DondeDifieren(ClavesAsignadas(), nuevas), "");
}

TEST_F(ClavesGuardadas, ComoUnaBusquedaNuevaTrasCadaCambio)
{
    const struct
    {
        const char* nombre;
        std::function<void()> cambia;
    } casos[] = {
        {"nothing (a page change)", [] {}},
        {"an unrelated line", [] { Pon(Escuela().LineasAsig[0].NHORAS, "5"); }},
        {"a member's teacher", [] { Pon(Escuela().LineasAsig[10].PROF, "P7"); }},
        {"a member's room", [] { Pon(Escuela().LineasAsig[13].AULA, "A3"); }},
        {"a member's level", [] { Escuela().LineasAsig[12].NIVELCON = 3; }},
        {"a member's lengths", [] { Pon(Escuela().LineasAsig[11].SESICON, "111"); }},
        {"a member leaves", [] { Escuela().LineasAsig[15].NCONFLEX = static_cast<int16_t>(VACIO); }},
        {"a member joins",
         [] {
             Escuela().LineasAsig[9].NCONFLEX = 5;
             Escuela().LineasAsig[9].NIVELCON = 1;
             Pon(Escuela().LineasAsig[9].SESICON, "21");
         }},
        {"the plain number of a member", [] { Escuela().LineasAsig[16].NCON = 6; }},
        {"the week", [] { Escuela().NumHoras = 5; }},
        {"half hours", [] { Escuela().MediasHoras = 1; }},
        {"a line renumbered before the members",
         [] { std::swap(Escuela().LineasAsig[10], Escuela().LineasAsig[11]); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CompruebaComoNuevas(EscuelaFlexible, caso.cambia);
    }
}

// The real-shaped schools beside the repository, when they are there.
TEST_F(ClavesGuardadas, EscuelasReales)
{
    fs::path carpeta;
    for (const char* d : {"../shared/schools", "../../shared/schools"})
        if (fs::is_directory(fs::path(TV_SOURCE_DIR) / d)) carpeta = fs::path(TV_SOURCE_DIR) / d;
    if (carpeta.empty()) GTEST_SKIP() << "no shared schools beside the repository";
    std::vector<fs::path> escuelas;
    for (const auto& e : fs::directory_iterator(carpeta))
        if (e.path().extension() == ".DAT") escuelas.push_back(e.path());
    ASSERT_FALSE(escuelas.empty());
    for (const fs::path& escuela : escuelas) {
        SCOPED_TRACE(escuela.filename().string());
        const auto abre = [&escuela] {
            ModeloVacio();
            ASSERT_EQ(LeerArchivoDatos(escuela.string()), 1);
        };
        CompruebaComoNuevas(abre, [] {});
        CompruebaComoNuevas(abre, [] {
            // A teacher moved onto the first connected line.
            for (int i = 0; i < Escuela().NumLineasAsig; ++i)
                if (ConexionValida(Escuela().LineasAsig[i].NCON) ||
                    ConexionValida(Escuela().LineasAsig[i].NCONFLEX)) {
                    std::memcpy(Escuela().LineasAsig[i].PROF, Escuela().Profes[0].ABREV,
                                sizeof Escuela().LineasAsig[i].PROF);
                    break;
                }
        });
    }
}
