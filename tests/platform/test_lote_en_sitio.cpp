#include "common/CarpetaTemporal.h"
#include "common/DuenoDetenido.h"
#include "common/RegistroFalso.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/LecturaTrabajo.h"
#include "platform/tablas/LeeEscribeEnArchivo.h"
#include "platform/tablas/LoteEnSitio.h"
#include "platform/tablas/TablaEnSuNombre.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace plat;
using tvtest::CarpetaTemporal;

namespace {

// `datos` written to `p`, and the file open for reading and writing.
int ArchivoCon(const std::filesystem::path& p, const std::string& datos)
{
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0 && EscribeEnArchivo(p, fd, datos, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The records are the same: the file's old size and every region's place and bytes.
void EsperaIguales(const std::optional<Deshacer>& leido, const std::optional<Deshacer>& esperado)
{
    ASSERT_EQ(leido.has_value(), esperado.has_value());
    if (!leido) return;
    EXPECT_EQ(leido->tamAnterior, esperado->tamAnterior);
    ASSERT_EQ(leido->regiones.size(), esperado->regiones.size());
    for (size_t i = 0; i < leido->regiones.size(); ++i) {
        SCOPED_TRACE("region " + std::to_string(i));
        EXPECT_EQ(leido->regiones[i].desde, esperado->regiones[i].desde);
        EXPECT_TRUE(leido->regiones[i].bytes == esperado->regiones[i].bytes);
    }
}

} // namespace

// The largest record a batch may write past a file's end is read back whole
// by the open that undoes the batch, and the writer makes none larger: a
// writer that wrote records the reader refuses would leave a batch cut
// short that nothing ever puts back.
TEST(LoteEnSitio, ElRegistroMasGrandeQueSeEscribeEsElQueSeLee)
{
    CarpetaTemporal dir;
    // Previous size, count, one region's offset and length, and the tail.
    const uint64_t sobra = 8 + 8 + 16 + 24;
    for (const uint64_t mas : {uint64_t{0}, uint64_t{1}}) {
        SCOPED_TRACE(mas == 0 ? "en la cota" : "un byte de mas");
        Deshacer d;
        const uint64_t bytes = kMaximoRegistroDeshacer - sobra + mas;
        d.tamAnterior = bytes;
        d.regiones.push_back({0, std::string(static_cast<size_t>(bytes), 'v')});
        const std::optional<std::string> registro = RegistroDeshacer(d);
        if (mas > 0) {
            EXPECT_FALSE(registro);
            continue;
        }
        ASSERT_TRUE(registro);
        EXPECT_EQ(registro->size(), kMaximoRegistroDeshacer);
        const std::string nuevos(static_cast<size_t>(bytes), 'n');
        const int fd = ArchivoCon(dir / "t", nuevos + *registro);
        ASSERT_GE(fd, 0);
        const std::optional<Deshacer> leido = LeeDeshacer(fd, bytes + registro->size());
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->tamAnterior, d.tamAnterior);
        ASSERT_EQ(leido->regiones.size(), 1u);
        EXPECT_TRUE(leido->regiones[0].bytes == d.regiones[0].bytes);
        EXPECT_EQ(AplicaDeshacer(fd, dir / "t", *leido), 0);
        ::close(fd);
        EXPECT_EQ(std::filesystem::file_size(dir / "t"), bytes);
    }
}

// A lock another open file holds (another program's, or this one's through
// a second table object) is waited for a bounded time with the windows
// painted, and is then not taken; one let go during the wait is taken.
TEST(LoteEnSitio, ElCerrojoDeOtroSeEsperaUnTiempoAcotado)
{
    CarpetaTemporal dir;
    const int suyo = ArchivoCon(dir / "t", "datos");
    const int mio = ::open((dir / "t").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(suyo, 0);
    ASSERT_GE(mio, 0);
    const auto espera = FijaEsperaMaximaCerrojo(std::chrono::milliseconds(150));
    const tvtest::AlSalir vuelve([&] { FijaEsperaMaximaCerrojo(espera); });
    int bombeos = 0;
    bool soltar = false;
    auto bomba = tvtest::Instalado(InstalaBombaEspera, FuncionBomba([&] {
                                       ++bombeos;
                                       if (soltar) ::flock(suyo, LOCK_UN);
                                   }));
    struct Caso
    {
        const char* que;
        bool suyoExclusivo, mioExclusivo, ocupado;
    };
    const Caso casos[] = {
        {"lectura contra escritura", true, false, true},
        {"escritura contra lectura", false, true, true},
        {"escritura contra escritura", true, true, true},
        {"lectura contra lectura", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(tvtest::TomaCerrojoAcotado(suyo, c.suyoExclusivo ? LOCK_EX : LOCK_SH));
        // Should the wait not end, the lock goes after a while: a failure, not a hang.
        const tvtest::Vigia vigia = tvtest::VigiaDeCerrojo(suyo);
        bombeos = 0;
        {
            CerrojoTabla cerrojo(mio, c.mioExclusivo);
            EXPECT_EQ(cerrojo.Ocupado(), c.ocupado);
            EXPECT_EQ(bombeos > 0, c.ocupado);
        }
        // Let go while it waits: taken then.
        soltar = true;
        {
            CerrojoTabla cerrojo(mio, c.mioExclusivo);
            EXPECT_FALSE(cerrojo.Ocupado());
        }
        soltar = false;
        ::flock(suyo, LOCK_UN);
    }
    ::close(mio);
    ::close(suyo);
}

// A lock some step of a test never let go of (an unlock that does nothing)
// makes the fixtures that take it fail within their bound, never hang: the
// test's own bounded take, and the stopped holder, which then holds nothing.
TEST(LoteEnSitio, UnCerrojoQueNadieSueltaHaceFallarLaPruebaSinColgarla)
{
    CarpetaTemporal dir;
    const int retenido = ArchivoCon(dir / "t", "datos");
    const int otro = ::open((dir / "t").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(retenido, 0);
    ASSERT_GE(otro, 0);
    ASSERT_EQ(::flock(retenido, LOCK_EX | LOCK_NB), 0);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(tvtest::TomaCerrojoAcotado(otro, LOCK_SH, std::chrono::milliseconds(200)));
    {
        const tvtest::DuenoDetenido dueno(dir / "t", std::chrono::milliseconds(200));
        EXPECT_FALSE(dueno.Detenido());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    // Let go, the same takes go through.
    ::flock(retenido, LOCK_UN);
    EXPECT_TRUE(tvtest::TomaCerrojoAcotado(otro, LOCK_SH, std::chrono::milliseconds(200)));
    ::close(otro);
    {
        const tvtest::DuenoDetenido dueno(dir / "t", std::chrono::milliseconds(200));
        EXPECT_TRUE(dueno.Detenido());
    }
    ::close(retenido);
}

// Where the file system keeps no locks (a share mounted without them), the
// lock is neither taken nor said to be another's, and a reader finding the
// record of a batch leaves it where it is, even when it asked to undo it:
// the batch may be another program's, still being written. With the lock
// held, the same reader undoes it.
TEST(LoteEnSitio, SinCerrojoNadieDeshaceElLoteDeOtro)
{
    CarpetaTemporal dir;
    const std::string viejas(40, 'v'), nuevas(40, 'n');
    Deshacer d;
    d.tamAnterior = viejas.size();
    d.regiones.push_back({0, viejas});
    const std::optional<std::string> registro = RegistroDeshacer(d);
    ASSERT_TRUE(registro);
    for (const bool conCerrojos : {true, false}) {
        SCOPED_TRACE(conCerrojos ? "con cerrojos" : "sin cerrojos");
        const int fd = ArchivoCon(dir / "t", nuevas + *registro);
        ASSERT_GE(fd, 0);
        std::optional<tvtest::SinCerrojos> sin;
        if (!conCerrojos) sin.emplace();
        {
            const CerrojoTabla cerrojo(fd, true);
            EXPECT_EQ(cerrojo.Tomado(), conCerrojos);
            EXPECT_FALSE(cerrojo.Ocupado());
        }
        {
            const LecturaTrabajo lectura(fd, dir / "t", true);
            EXPECT_EQ(lectura.Tomado(), conCerrojos);
            EXPECT_FALSE(lectura.Ocupado());
            EXPECT_EQ(lectura.ErrorDeshacer(), 0);
            // Not undone: the record stays, for the rows to be read through it.
            EXPECT_EQ(lectura.Pendiente() != nullptr, !conCerrojos);
        }
        ::close(fd);
        std::string tras;
        ASSERT_TRUE(LeeArchivo(dir / "t", tras));
        EXPECT_TRUE(tras == (conCerrojos ? viejas : nuevas + *registro));
    }
}

// The tests' forged records (tests/common/RegistroFalso.h) are what the
// program's reader takes them for: those written as a batch writes its own,
// and the one forged by hand, larger than the reader reads, as it is read
// when it claims a size the reader takes. A test that sees a forged record
// refused or ignored sees it for what it means, not for a forgery the reader
// would have refused anyway.
TEST(LoteEnSitio, LosRegistrosFalsosDeLasPruebasSonLosQueLeeElPrograma)
{
    CarpetaTemporal dir;
    const auto ruta = dir / "falsa.dbf";
    const std::string filas(300, 'f');
    const auto lee = [&] {
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        std::optional<Deshacer> d;
        if (fd >= 0) {
            d = LeeDeshacer(fd, std::filesystem::file_size(ruta));
            ::close(fd);
        }
        return d;
    };
    for (const tvtest::RegistroFalso& r : tvtest::RegistrosFalsos()) {
        SCOPED_TRACE(r.nombre);
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, filas, Enlace::Reemplaza));
        ASSERT_TRUE(r.anade(ruta));
        EsperaIguales(lee(), r.dice(filas.size()));
    }
    // The one forged by hand, of a size the reader reads.
    for (const uint64_t ceros : {uint64_t{0}, uint64_t{1}, uint64_t{4096}, uint64_t{100'000}}) {
        SCOPED_TRACE(std::to_string(ceros) + " ceros");
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, filas, Enlace::Reemplaza));
        ASSERT_TRUE(tvtest::registro_falso::Grande(ruta, filas.size(), ceros));
        EsperaIguales(lee(), tvtest::registro_falso::DiceGrande(filas.size(), ceros));
    }
}

// A hold of a table's file that waited for another holder takes, once that
// one lets go, the file at the name then: a whole new file the other put
// there meanwhile is the table, and a hold of the old one, at no name any
// more, would keep no one from the table. Whether it waited to write
// (exclusive) or to read (shared), it holds the new file, and no other open
// file of it takes its lock meanwhile.
TEST(LoteEnSitio, TrasEsperarSeTomaElArchivoQueEstaEnElNombre)
{
    CarpetaTemporal dir;
    const std::filesystem::path tabla = dir / "t.dbf", nueva = dir / "nueva.dbf";
    for (const bool exclusivo : {true, false}) {
        SCOPED_TRACE(exclusivo ? "exclusivo" : "compartido");
        ASSERT_TRUE(EscribeArchivoAtomico(tabla, "vieja", Enlace::Reemplaza));
        ASSERT_TRUE(EscribeArchivoAtomico(nueva, "nueva", Enlace::Reemplaza));
        int otro = ::open(tabla.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(otro, 0);
        ASSERT_EQ(::flock(otro, LOCK_EX | LOCK_NB), 0);
        // The other writer, met by the wait: it puts its new file at the
        // name and lets the old one go.
        const auto llamada = tvtest::Instalado(InstalaLlamadaCerrojo, [&](int fd, int op) {
            const int r = ::flock(fd, op);
            if (r != 0 && errno == EWOULDBLOCK && otro >= 0) {
                std::filesystem::rename(nueva, tabla);
                ::close(std::exchange(otro, -1));
                errno = EWOULDBLOCK;
            }
            return r;
        });
        const TablaEnSuNombre tomada(tabla, exclusivo);
        EXPECT_EQ(otro, -1) << "it waited";
        ASSERT_TRUE(tomada.Tomado());
        struct stat suya
        {
        }, enNombre{};
        ASSERT_EQ(::fstat(tomada.Fd(), &suya), 0);
        ASSERT_EQ(::stat(tabla.c_str(), &enNombre), 0);
        EXPECT_EQ(suya.st_ino, enNombre.st_ino);
        const int ajeno = ::open(tabla.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(ajeno, 0);
        EXPECT_NE(::flock(ajeno, LOCK_EX | LOCK_NB), 0);
        ::close(ajeno);
        if (otro >= 0) ::close(otro);
    }
}
