// Blocks of repeated records: every record reads as the model from the start,
// writes land where they are made, and a restore brings every byte back,
// however many times and whatever the record's size against the page's.
#include "platform/Memoria.h"

#include "common/EnHijo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned char> Modelo(size_t tam)
{
    std::vector<unsigned char> m(tam);
    for (size_t i = 0; i < tam; ++i)
        m[i] = static_cast<unsigned char>(0x30 + (i * 7) % 200);
    return m;
}

// The index of the first record that differs from the model; -1 none.
long PrimeroDistinto(const plat::BloquePatron& b, const std::vector<unsigned char>& m, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(b.Datos());
    for (size_t i = 0; i < n; ++i)
        if (std::memcmp(p + i * m.size(), m.data(), m.size()) != 0) return static_cast<long>(i);
    return -1;
}

TEST(BloquePatron, LosRegistrosSeLeenComoElModeloYVuelvenTrasEscribir)
{
    // Sizes that divide a page, that do not, and a record larger than a page.
    const struct
    {
        size_t tam, n;
    } casos[] = {{1, 10},    {4, 100000}, {76, 1205}, {100, 12005},
                 {448, 400}, {4096, 3},   {5000, 41}, {9000, 19}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tam);
        const std::vector<unsigned char> m = Modelo(c.tam);
        plat::BloquePatron b;
        ASSERT_TRUE(b.Reserva(m.data(), c.tam, c.n));
        EXPECT_EQ(PrimeroDistinto(b, m, c.n), -1);
        auto* p = static_cast<unsigned char*>(b.Datos());
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            // The first record, one in the middle and the last byte of the last.
            p[0] ^= 0xFF;
            p[(c.n / 2) * c.tam + c.tam / 2] ^= 0xFF;
            p[c.n * c.tam - 1] ^= 0xFF;
            EXPECT_EQ(PrimeroDistinto(b, m, c.n), 0);
            b.Restaura();
            EXPECT_EQ(PrimeroDistinto(b, m, c.n), -1) << "vuelta " << vuelta;
        }
        b.Libera();
        EXPECT_EQ(b.Datos(), nullptr);
    }
}

// Records that differ from one another (each names its own index): every one
// reads as made, and comes back after writes.
TEST(BloquePatron, LosRegistrosPropiosVuelvenTrasEscribir)
{
    const struct
    {
        size_t tam, n;
    } casos[] = {{448, 400}, {40, 1002}, {4096, 5}, {5000, 3}, {8, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tam);
        auto registro = [tam = c.tam](size_t i, void* d) {
            auto* r = static_cast<unsigned char*>(d);
            for (size_t k = 0; k < tam; ++k)
                r[k] = static_cast<unsigned char>(i * 31 + k);
        };
        auto distinto = [&](const plat::BloquePatron& b) {
            std::vector<unsigned char> m(c.tam);
            const auto* p = static_cast<const unsigned char*>(b.Datos());
            for (size_t i = 0; i < c.n; ++i) {
                registro(i, m.data());
                if (std::memcmp(p + i * c.tam, m.data(), c.tam) != 0) return static_cast<long>(i);
            }
            return -1L;
        };
        plat::BloquePatron b;
        ASSERT_TRUE(b.Reserva(c.tam, c.n, registro));
        EXPECT_EQ(distinto(b), -1);
        auto* p = static_cast<unsigned char*>(b.Datos());
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            p[0] ^= 0xFF;
            p[c.n * c.tam - 1] ^= 0xFF;
            EXPECT_EQ(distinto(b), 0);
            b.Restaura();
            EXPECT_EQ(distinto(b), -1) << "vuelta " << vuelta;
        }
        // Reserved again as a repeated record, the block holds that one.
        const std::vector<unsigned char> m = Modelo(c.tam);
        ASSERT_TRUE(b.Reserva(m.data(), c.tam, c.n));
        EXPECT_EQ(PrimeroDistinto(b, m, c.n), -1);
    }
}

TEST(BloquePatron, ReservadoDeNuevoTieneElModeloNuevo)
{
    plat::BloquePatron b;
    const std::vector<unsigned char> a = Modelo(24);
    std::vector<unsigned char> z = a;
    z[3] = 0;
    ASSERT_TRUE(b.Reserva(a.data(), a.size(), 5000));
    static_cast<unsigned char*>(b.Datos())[100] = 1;
    ASSERT_TRUE(b.Reserva(z.data(), z.size(), 5000));
    EXPECT_EQ(PrimeroDistinto(b, z, 5000), -1);
    b.Libera();
    b.Libera(); // harmless twice
}

// The records written since a reset are all reported, whatever the kind of
// block; after a reset, one of a template only read is not (where the system
// tells a page read from one written).
TEST(BloquePatron, LosRegistrosEscritosSeRecorren)
{
    const bool mapaVisible = std::ifstream("/proc/self/pagemap").good();
    const std::vector<unsigned char> m = Modelo(136);
    const std::vector<unsigned char> ceros(40, 0);
    struct Caso
    {
        const char* nombre;
        std::function<bool(plat::BloquePatron&)> reserva;
        size_t tam, n;
        bool plantilla; // pages of a template, not of zeros
    } casos[] = {
        {"repetido", [&](plat::BloquePatron& b) { return b.Reserva(m.data(), m.size(), 505); }, 136, 505,
         true},
        {"ceros", [&](plat::BloquePatron& b) { return b.Reserva(ceros.data(), ceros.size(), 3000); }, 40,
         3000, false},
        {"propios",
         [](plat::BloquePatron& b) {
             return b.Reserva(448, 400, [](size_t i, void* d) { std::memset(d, static_cast<int>(i), 448); });
         },
         448, 400, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        plat::BloquePatron b;
        ASSERT_TRUE(c.reserva(b));
        auto* p = static_cast<unsigned char*>(b.Datos());
        auto reportados = [&] {
            std::vector<bool> r(c.n, false);
            b.RecorreEscritos([&](size_t primero, size_t fin) {
                ASSERT_LT(primero, fin);
                ASSERT_LE(fin, c.n);
                for (size_t i = primero; i < fin; ++i)
                    r[i] = true;
            });
            return r;
        };
        const size_t escritos[] = {0, c.n / 2, c.n - 1};
        for (size_t i : escritos)
            p[i * c.tam + c.tam - 1] ^= 0x5A;
        std::vector<bool> r = reportados();
        for (size_t i : escritos)
            EXPECT_TRUE(r[i]) << i;
        b.Restaura();
        volatile unsigned char leido = p[(c.n / 3) * c.tam];
        (void)leido;
        r = reportados();
        if (mapaVisible && c.plantilla) {
            EXPECT_EQ(std::count(r.begin(), r.end(), true), 0);
        }
    }
}

// Memory handed out mapped, or mapped ahead of a write, reads as it should:
// zeros when new, and untouched bytes, neighbours included, when in use.
TEST(Memoria, LasPaginasMapeadasDeAntemanoGuardanSusBytes)
{
    for (size_t bytes : {size_t{1}, size_t{4096}, size_t{40080}}) {
        auto* p = static_cast<unsigned char*>(plat::ReservaEscrita(bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::count(p, p + bytes, 0), static_cast<long>(bytes));
        p[bytes - 1] = 7;
        plat::LiberaCeros(p, bytes);
    }
    std::vector<unsigned char> v = Modelo(3 * 4096 + 100);
    const std::vector<unsigned char> antes = v;
    plat::AnticipaEscritura(v.data() + 10, v.size() - 20);
    plat::AnticipaEscritura(v.data() + 1, 5); // no whole page inside
    EXPECT_EQ(v, antes);
}

} // namespace

namespace {

constexpr const char* VariableSola = "TV_PRUEBA_MEMORIA_SOLA";

} // namespace

// The start-up call, as a program makes it: first thing in a process of its
// own, on a heap no earlier test has shaped (run by the test below).
// Advised where the system has huge pages and the sanitisers are not in the
// way, a no-op otherwise, and once only. Either way allocations of every size
// still work, and blocks made after it still come back to their template and
// report every record written.
TEST(Memoria, PreparadaEnUnProgramaNuevo)
{
    if (!std::getenv(VariableSola)) GTEST_SKIP() << "run by PreparadaElMontonSirveIgualYLosBloquesTambien";
    const bool aconsejado = plat::PreparaMemoria();
    EXPECT_EQ(plat::PreparaMemoria(), aconsejado);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(aconsejado);
#else
    std::string thp;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), thp);
    if (!thp.empty() && thp.find("[never]") == std::string::npos) {
        EXPECT_TRUE(aconsejado);
        // The heap holds a range advised for huge pages ("hg").
        std::ifstream smaps("/proc/self/smaps");
        bool enMonton = false, hg = false;
        for (std::string l; std::getline(smaps, l);) {
            const std::string primero = l.substr(0, l.find(' '));
            if (primero.find('-') != std::string::npos && primero.find(':') == std::string::npos)
                enMonton = l.find("[heap]") != std::string::npos;
            else if (enMonton && l.rfind("VmFlags:", 0) == 0 && l.find(" hg") != std::string::npos)
                hg = true;
        }
        EXPECT_TRUE(hg);
    }
#endif
    for (size_t tam : {size_t{1}, size_t{4096}, size_t{300000}, size_t{3} << 20, size_t{40} << 20}) {
        SCOPED_TRACE(tam);
        auto* p = static_cast<unsigned char*>(std::malloc(tam));
        ASSERT_NE(p, nullptr);
        for (size_t i = 0; i < tam; i += 997)
            p[i] = static_cast<unsigned char>(i);
        for (size_t i = 0; i < tam; i += 997)
            ASSERT_EQ(p[i], static_cast<unsigned char>(i));
        std::free(p);
    }
    const std::vector<unsigned char> m = Modelo(76);
    plat::BloquePatron b;
    ASSERT_TRUE(b.Reserva(m.data(), m.size(), 30000));
    auto* p = static_cast<unsigned char*>(b.Datos());
    const size_t escritos[] = {0, 53, 15000, 29999};
    for (size_t i : escritos)
        p[i * m.size()] ^= 0xFF;
    std::vector<bool> visto(30000, false);
    b.RecorreEscritos([&](size_t primero, size_t fin) {
        for (size_t i = primero; i < fin; ++i)
            visto[i] = true;
    });
    for (size_t i : escritos)
        EXPECT_TRUE(visto[i]) << i;
    b.Restaura();
    EXPECT_EQ(PrimeroDistinto(b, m, 30000), -1);
    // Records of their own (their template written at once when the heap is
    // advised), and small zeroed arrays (from the heap).
    auto registro = [](size_t i, void* d) { std::memset(d, static_cast<int>(i % 251), 448); };
    plat::BloquePatron propios;
    ASSERT_TRUE(propios.Reserva(448, 400, registro));
    auto* q = static_cast<unsigned char*>(propios.Datos());
    q[399 * 448 + 7] = 0xEE;
    propios.Restaura();
    for (size_t i = 0; i < 400; ++i)
        ASSERT_EQ(q[i * 448 + 7], static_cast<unsigned char>(i % 251)) << i;
    for (size_t tam : {size_t{1}, size_t{300}, size_t{40080}, size_t{65536}, size_t{65537}}) {
        auto* z = static_cast<unsigned char*>(plat::ReservaCeros(tam));
        auto* e = static_cast<unsigned char*>(plat::ReservaEscrita(tam));
        ASSERT_TRUE(z && e) << tam;
        EXPECT_EQ(std::count(z, z + tam, 0), static_cast<long>(tam));
        EXPECT_EQ(std::count(e, e + tam, 0), static_cast<long>(tam));
        z[tam - 1] = e[tam - 1] = 1;
        plat::LiberaCeros(z, tam);
        plat::LiberaCeros(e, tam);
    }
}

// The start-up call shapes the heap that is there when it is made: made
// after other tests, its answer would be theirs. It runs in a fresh process,
// this same program with nothing but that test, whose report comes back
// here.
TEST(Memoria, PreparadaElMontonSirveIgualYLosBloquesTambien)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::dup2(tubo[1], STDOUT_FILENO);
        ::dup2(tubo[1], STDERR_FILENO);
        ::close(tubo[0]);
        ::close(tubo[1]);
        ::setenv(VariableSola, "1", 1);
        // Its report comes here, never over the one this run writes.
        ::unsetenv("GTEST_OUTPUT");
        char filtro[] = "--gtest_filter=Memoria.PreparadaEnUnProgramaNuevo";
        char programa[] = "/proc/self/exe";
        char* args[] = {programa, filtro, nullptr};
        ::execv(programa, args);
        ::_exit(127);
    }
    ::close(tubo[1]);
    std::string salida;
    const bool leida = tvtest::LeeHastaElFin(tubo[0], salida);
    ::close(tubo[0]);
    int estado = 0;
    ASSERT_TRUE(tvtest::EsperaHijo(hijo, estado)) << salida;
    ASSERT_TRUE(leida) << salida;
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << salida;
    // Run, not skipped nor filtered out.
    EXPECT_NE(salida.find("[  PASSED  ] 1 test"), std::string::npos) << salida;
}
