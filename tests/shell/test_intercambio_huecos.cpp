// Tarvel's exchange where its faults hide between two steps: a list of the
// exchange folder changed by another program between the export's read and
// its write, a clean-up of killed writers' temporaries that cannot read the
// journal naming them, a part of a journal that cannot be kept aside.
#include "common/ExportacionPrueba.h"
#include "common/FalloDeLectura.h"
#include "common/FotoCarpeta.h"
#include "common/OtroEnElHueco.h"
#include "common/Restaura.h"
#include "common/TablasDbf.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/tablas/Diario.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/Intercambio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace entorno::intercambio;

namespace fs = std::filesystem;

namespace {

using Exportacion = tvtest::ExportacionPrueba;
using tvtest::Contenido;
using tvtest::HayRegistros;
using tvtest::MataEnElMovimiento;
const auto LeeFilas = tvtest::LeeFilasDbf;

// Another program's append to a table of the exchange folder, in its own
// bytes and under its own lock, as any dBase writer makes it: false, and
// nothing written, when the lock is not to be had at once.
bool OtroAnadeFila(const fs::path& dbf, std::string registro)
{
    const int fd = ::open(dbf.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool hecho = false;
    unsigned char cab[12];
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::pread(fd, cab, sizeof cab, 0) == sizeof cab) {
        uint32_t n = 0;
        std::memcpy(&n, cab + 4, 4);
        const size_t inicio = cab[8] | size_t{cab[9]} << 8, largo = cab[10] | size_t{cab[11]} << 8;
        registro.insert(0, " ");
        registro.resize(largo, ' ');
        registro.push_back('\x1A');
        const auto donde = static_cast<off_t>(inicio + n * largo);
        ++n;
        hecho =
            ::pwrite(fd, registro.data(), registro.size(), donde) == static_cast<ssize_t>(registro.size()) &&
            ::pwrite(fd, &n, 4, 4) == 4;
    }
    ::close(fd);
    return hecho;
}

// Another program appends a row to a list of the exchange folder once the
// export has read the list's rows into its copy, before the copy takes the
// list's place: it cannot (the list is held from before its rows are read),
// or its row is in the list the export leaves. A hold that began only with
// the write would let the row in and then put the copy, without it, over it.
TEST_F(Exportacion, UnaListaSeRetieneDesdeQueSeLeeHastaQueSeEscribe)
{
    struct Caso
    {
        const char* tabla;
        std::string registro; // the other program's row, its fields' bytes
        const char* campo;
        const char* valor; // how the row is known in the list left
    };
    const Caso casos[] = {
        {"AsigNomt.dbf", std::string("Otra") + std::string(36, ' ') + "OTR " + "OTRA    ", "COD", "OTR"},
        {"DiasHorast.dbf", "9 9 99  ", "DIHO", "99"},
    };
    for (const auto& [cual, exporta] : std::vector<std::pair<const char*, std::function<bool(std::string*)>>>{
             {"QTEMP", [this](std::string* e) { return ExportaIntercambio(prog, qtemp, e); }},
             {"Export y QTEMP", [this](std::string* e) { return Exporta(prog, qtemp, e); }}})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(cual) + ", " + c.tabla);
            TablasDeIntercambio();
            const fs::path tabla = qtemp / c.tabla;
            int vistas = 0;
            bool escrita = false;
            {
                // The copy's own writer writes a temporary of the copy: the
                // list's rows are in the copy by then.
                const auto sonda =
                    tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco paso, const fs::path& a) {
                        if (paso != plat::PasoDisco::Escritura || plat::DestinoDeTemporal(a) != tabla)
                            return true;
                        const std::string n = a.filename().string();
                        if (a.parent_path() / n.substr(0, n.rfind(plat::kMarcaTemporal)) == tabla)
                            return true;
                        if (vistas++ == 0) escrita = OtroAnadeFila(tabla, c.registro);
                        return true;
                    });
                std::string error;
                EXPECT_TRUE(exporta(&error)) << error;
            }
            ASSERT_GT(vistas, 0) << "the list was not written";
            EXPECT_FALSE(escrita) << "another program wrote " << c.tabla << " after the export read it";
            std::vector<std::string> valores;
            for (const auto& f : LeeFilas(tabla))
                valores.push_back(f.at(c.campo));
            if (escrita) {
                EXPECT_NE(std::find(valores.begin(), valores.end(), c.valor), valores.end())
                    << "the other program's row was lost";
            }
            if (HasFailure()) return;
        }
}

// An exchange export killed, then a start that could not read its journal:
// until a start reads it, a clean-up of killed writers' temporaries that
// cannot read it either (each read of it failing, each open of it, or each
// open of the program folder) takes none of the copies of the old tables it
// names, which are the only copies there are; the start that reads it puts
// them back.
TEST_F(Exportacion, LaLimpiezaQueNoPuedeLeerElRegistroDejaSusCopias)
{
    const auto antes = ExportacionMatadaYArranqueSinLeer();
    ASSERT_FALSE(HasFailure());
    const tvtest::FotoCarpeta muerto = tvtest::Fotografia(qtemp);
    enum class Falla { Lectura, Registro, Carpeta };
    for (const Falla falla : {Falla::Lectura, Falla::Registro, Falla::Carpeta})
        for (const int err : {EIO, EMFILE}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(falla)) + ": " + plat::TextoErrorSistema(err));
            int fallos = 0;
            {
                const auto lee = tvtest::Instalado(plat::InstalaLlamadaLeeDiario,
                                                   [&](int fd, void* datos, std::size_t n) -> long {
                                                       if (falla != Falla::Lectura)
                                                           return ::read(fd, datos, n);
                                                       ++fallos;
                                                       errno = err;
                                                       return -1;
                                                   });
                const auto abre = tvtest::Instalado(plat::InstalaLlamadaAbreDiario,
                                                    [&](int dir, const char* nombre, int flags) {
                                                        if ((falla == Falla::Registro && dir != AT_FDCWD &&
                                                             std::string(nombre) == ".cambio-intercambio") ||
                                                            (falla == Falla::Carpeta && dir == AT_FDCWD &&
                                                             std::string(nombre) == prog.string())) {
                                                            ++fallos;
                                                            errno = err;
                                                            return -1;
                                                        }
                                                        return ::openat(dir, nombre, flags);
                                                    });
                LimpiaTemporales(antes);
            }
            ASSERT_GT(fallos, 0) << "the journal was never looked at";
            EXPECT_TRUE(tvtest::Fotografia(qtemp) == muerto) << "a copy the journal names was taken";
            if (HasFailure()) return;
        }
    EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
    EXPECT_EQ(Contenido(qtemp), antes);
    EXPECT_FALSE(HayRegistros(prog));
}

// An exchange export killed as its third table moves in, then a start with
// another exchange folder, whose part of the change in the folder it no
// longer has cannot be kept aside (the disk refuses its write, or its name):
// the start says so and follows nothing, the journal and every file of both
// folders as they were, bytes and inodes; once the folder is back, a start
// puts its old tables back.
TEST_F(Exportacion, UnaParteQueNoSePuedeGuardarAparteNoDejaIrElRegistro)
{
    TablasDeIntercambio();
    const fs::path otra = carpeta / "QTEMP-otra";
    fs::create_directories(otra);
    const auto antes = Contenido(qtemp);
    MataEnElMovimiento(3, [&] { ExportaIntercambio(prog, qtemp); });
    ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio"));
    const tvtest::FotoCarpeta fotoProg = tvtest::Fotografia(prog), fotoQ = tvtest::Fotografia(qtemp);
    const tvtest::NodosCarpeta nodosProg = tvtest::NodosDe(prog), nodosQ = tvtest::NodosDe(qtemp);
    for (const plat::PasoDisco falla : {plat::PasoDisco::Escritura, plat::PasoDisco::Renombrado}) {
        SCOPED_TRACE(falla == plat::PasoDisco::Escritura ? "escritura" : "nombre");
        int fallos = 0;
        std::string m;
        {
            const auto sonda =
                tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco paso, const fs::path& a) {
                    if (paso != falla || plat::DestinoDeTemporal(a).filename().string().rfind(
                                             ".cambio-intercambio-pendiente", 0) != 0)
                        return true;
                    ++fallos;
                    errno = ENOSPC;
                    return false;
                });
            m = RecuperaIntercambio(prog, otra);
        }
        ASSERT_GT(fallos, 0) << "no part was kept aside";
        EXPECT_NE(m.find(qtemp.string()), std::string::npos) << m;
        EXPECT_NE(m.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << m;
        EXPECT_TRUE(tvtest::Fotografia(prog) == fotoProg) << "the program folder changed";
        EXPECT_TRUE(tvtest::NodosDe(prog) == nodosProg) << "a file of the program folder was written";
        EXPECT_TRUE(tvtest::Fotografia(qtemp) == fotoQ) << "the exchange folder changed";
        EXPECT_TRUE(tvtest::NodosDe(qtemp) == nodosQ) << "a file of the exchange folder was written";
        EXPECT_TRUE(fs::is_empty(otra));
        if (HasFailure()) return;
    }
    EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
    EXPECT_EQ(Contenido(qtemp), antes);
    EXPECT_FALSE(HayRegistros(prog));
}

} // namespace
