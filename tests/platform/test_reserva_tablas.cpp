#include "common/CarpetaTemporal.h"
#include "common/DuenoDetenido.h"
#include "common/EnHijo.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "platform/Archivos.h"
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Diario.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace plat;
using tvtest::CarpetaTemporal;

namespace {

using V = std::vector<std::string>;

// Whether another process takes the lock of the file at `p` at once, as
// another program's open, copy or write of the table would; where the disk
// keeps no locks (`sinCerrojos`), as another program's write would: the
// table's lock file.
bool OtroLaToma(const std::filesystem::path& p, bool sinCerrojos = false)
{
    return tvtest::EnHijo([&](int) {
               if (sinCerrojos) return CerrojoEnArchivo(p, std::chrono::milliseconds(0)).Tomado() ? 0 : 1;
               const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
               if (fd < 0) return 2;
               return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
           }).estado == 0;
}

// The inode and bytes of the file at `p`.
struct Huella
{
    ino_t nodo = 0;
    std::string bytes;
    bool operator==(const Huella&) const = default;
};

Huella HuellaDe(const std::filesystem::path& p)
{
    Huella h;
    struct stat st
    {
    };
    if (::stat(p.c_str(), &st) == 0) h.nodo = st.st_ino;
    (void)LeeArchivo(p, h.bytes);
    return h;
}

class Reserva : public ::testing::Test
{
  protected:
    CarpetaTemporal dir;
    BaseDatos db{"Prueba", dir.Ruta()};
    // A write that waited for the reservation's own lock would give up soon.
    decltype(tvtest::Instalado(FijaEsperaMaximaCerrojo, std::chrono::milliseconds(0))) espera =
        tvtest::Instalado(FijaEsperaMaximaCerrojo, std::chrono::milliseconds(300));

    std::filesystem::path Crea(const std::string& nombre, const V& filas)
    {
        {
            Tabla t("Prueba", nombre);
            t.DefCampos() = {{"A", TipoCampo::Caracter, 10}};
            t.CreaTabla();
        }
        Tabla t("Prueba", nombre);
        t.Abre();
        for (const std::string& f : filas) {
            t.Anade();
            t("A").FijaTexto(f);
            t.Publica();
        }
        return t.Ruta();
    }

    // A batch appending "tres" to the table t opened as `modo`: written in
    // place on a work table, as a whole new file on the program's own.
    static void AnadeEnLote(Apertura modo)
    {
        Tabla t("Prueba", "t");
        t.FijaApertura(modo);
        t.Abre();
        LoteTabla lote(t);
        t.Anade();
        t("A").FijaTexto("tres");
        t.Publica();
        lote.Termina();
    }

    V Filas(const std::string& nombre)
    {
        Tabla t("Prueba", nombre);
        t.Abre();
        V r;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            r.push_back(t("A").ComoTexto());
        return r;
    }
};

} // namespace

// A table held for a command: no other program takes its lock while the
// command runs, whatever the command writes of it meanwhile (a whole new
// file put at its name included), and every such write of this process
// goes through at once. Once the reservation goes, the table is free
// again. Where the disk keeps no locks, the same holds of the table's lock
// file, which every writer of it takes there.
TEST_F(Reserva, LoReservadoLoEscribeElProgramaYNingunOtroLoToma)
{
    struct Orden
    {
        const char* nombre;
        std::function<void(const std::filesystem::path&)> escribe;
        V esperadas;
    };
    const Orden ordenes[] = {
        {"fila",
         [&](const std::filesystem::path&) {
             Tabla t("Prueba", "t");
             t.Abre();
             t.Anade();
             t("A").FijaTexto("nueva");
             t.Publica();
         },
         {"uno", "dos", "nueva"}},
        {"fila de una tabla de trabajo",
         [&](const std::filesystem::path&) {
             Tabla t("Prueba", "t");
             t.FijaApertura(Apertura::Trabajo);
             t.Abre();
             t.Primero();
             t.Edita();
             t("A").FijaTexto("cambiada");
             t.Publica();
         },
         {"cambiada", "dos"}},
        {"lote de una tabla de trabajo",
         [&](const std::filesystem::path&) { AnadeEnLote(Apertura::Trabajo); },
         {"uno", "dos", "tres"}},
        // A whole new file at the name: the hold takes it before it is there.
        {"lote duradero",
         [&](const std::filesystem::path&) { AnadeEnLote(Apertura::Propia); },
         {"uno", "dos", "tres"}},
        {"creada de nuevo",
         [&](const std::filesystem::path& ruta) {
             CreaArchivoDbf(ruta, {{"A", TipoCampo::Caracter, 10}});
         },
         {}},
        {"copia encima",
         [&](const std::filesystem::path& ruta) {
             CopiaDbf(Crea("otra", {"otra"}), ruta, Apertura::Trabajo);
         },
         {"otra"}},
    };
    for (const bool sinCerrojos : {false, true})
        for (const Orden& orden : ordenes) {
            SCOPED_TRACE(std::string(orden.nombre) + (sinCerrojos ? ", sin cerrojos" : ""));
            std::optional<tvtest::SinCerrojos> sin;
            if (sinCerrojos) sin.emplace();
            const std::filesystem::path ruta = Crea("t", {"uno", "dos"});
            ASSERT_TRUE(OtroLaToma(ruta, sinCerrojos));
            {
                ReservaTablas reserva;
                reserva.Reserva(ruta);
                EXPECT_FALSE(OtroLaToma(ruta, sinCerrojos));
                EXPECT_NO_THROW(orden.escribe(ruta));
                EXPECT_FALSE(OtroLaToma(ruta, sinCerrojos));
                EXPECT_EQ(Filas("t"), orden.esperadas);
                // A second hold of the same file in this process adds nothing,
                // and takes nothing away when it goes.
                {
                    ReservaTablas otra;
                    otra.Reserva(ruta);
                }
                EXPECT_FALSE(OtroLaToma(ruta, sinCerrojos));
            }
            EXPECT_TRUE(OtroLaToma(ruta, sinCerrojos));
            if (HasFailure()) return;
        }
}

// A command whose steps hold their tables one after another (a delete's
// rule, then its row) keeps what each step held while it lives: nested,
// the outer one keeps what the inner one held, and all goes with it.
// Without one, a step's hold goes with the step.
TEST_F(Reserva, LaOrdenGuardaLoQueSusPasosReservan)
{
    const std::filesystem::path a = Crea("a", {"uno"}), b = Crea("b", {"dos"});
    {
        const OrdenReservada orden;
        {
            ReservaTablas paso;
            paso.Reserva(a);
        }
        EXPECT_FALSE(OtroLaToma(a)) << "let go before the command's end";
        {
            const OrdenReservada dentro;
            ReservaTablas paso;
            paso.Reserva(b);
        }
        EXPECT_FALSE(OtroLaToma(b)) << "the inner command's hold did not pass to the outer one";
    }
    EXPECT_TRUE(OtroLaToma(a));
    EXPECT_TRUE(OtroLaToma(b));
    {
        ReservaTablas paso;
        paso.Reserva(a);
    }
    EXPECT_TRUE(OtroLaToma(a));
}

// A table another program keeps (stopped while it holds the lock) stops the
// reservation after the bounded wait, with the message of a held table,
// before anything has changed; the tables it held already stay held until
// it goes. A missing table has nothing to hold; what is no file at a
// table's name is refused by name.
TEST_F(Reserva, UnaTablaQueOtroRetieneLaDetieneSinCambiarNada)
{
    const std::filesystem::path a = Crea("a", {"uno"}), b = Crea("b", {"dos"});
    const Huella antesA = HuellaDe(a), antesB = HuellaDe(b);
    tvtest::DuenoDetenido dueno(b);
    ASSERT_TRUE(dueno.Detenido());
    {
        ReservaTablas reserva;
        reserva.Reserva(a);
        reserva.Reserva(dir / "falta.dbf");
        std::string mensaje;
        try {
            reserva.Reserva(b);
        } catch (const ErrorTabla& e) {
            mensaje = e.what();
        }
        EXPECT_EQ(mensaje, "Tabla b.dbf: " + TextoCerrojoOcupado());
        EXPECT_FALSE(OtroLaToma(a));
        EXPECT_FALSE(std::filesystem::exists(dir / "falta.dbf"));
    }
    EXPECT_TRUE(HuellaDe(a) == antesA);
    EXPECT_TRUE(HuellaDe(b) == antesB);
    EXPECT_TRUE(OtroLaToma(a));
    dueno.Mata();

    ASSERT_EQ(::mkfifo((dir / "tuberia.dbf").c_str(), 0644), 0);
    ReservaTablas reserva;
    std::string mensaje;
    try {
        reserva.Reserva(dir / "tuberia.dbf");
    } catch (const ErrorTabla& e) {
        mensaje = e.what();
    }
    EXPECT_NE(mensaje.find("tuberia.dbf: no es un archivo"), std::string::npos) << mensaje;
}

// A set of tables swapped by renames (Grupos's import and its rebuilds)
// while a table that goes aside is held by another program (stopped): the
// change stops with the message of a held table, every file where and as
// it was, no journal left; once the holder is gone it goes through.
TEST_F(Reserva, UnCambioDeTablasSeDetieneAnteUnaQueOtroRetiene)
{
    const std::filesystem::path b = Crea("b", {"dos"}), nueva = Crea("bnueva", {"tres"});
    const Huella antesB = HuellaDe(b), antesNueva = HuellaDe(nueva);
    const LugarDiario lugar(
        dir.Ruta(), ".cambio-prueba", [](const Diario&, const LugarDiario&) { return true; },
        "las tablas de la carpeta");
    const std::vector<Traslado> salen{{"b.dbf", "bant.dbf"}}, entran{{"bnueva.dbf", "b.dbf"}};
    {
        tvtest::DuenoDetenido dueno(b);
        ASSERT_TRUE(dueno.Detenido());
        std::string mensaje;
        try {
            (void)CambiaArchivos(lugar, salen, entran, {});
        } catch (const ErrorTabla& e) {
            mensaje = e.what();
        }
        EXPECT_EQ(mensaje, "Tabla b.dbf: " + TextoCerrojoOcupado());
        EXPECT_TRUE(HuellaDe(b) == antesB);
        EXPECT_TRUE(HuellaDe(nueva) == antesNueva);
        EXPECT_FALSE(std::filesystem::exists(dir / "bant.dbf"));
        EXPECT_FALSE(std::filesystem::exists(lugar.Ruta()));
    }
    EXPECT_NO_THROW((void)CambiaArchivos(lugar, salen, entran, {}));
    EXPECT_EQ(Filas("b"), V{"tres"});
}

// A set of tables replaced by their temporaries (Tarvel's import and
// export) while one of them is held by another program (stopped): the set
// is refused with the reason of a held table, naming that table, and every
// table and temporary stays as it was; once the holder is gone it goes
// through.
TEST_F(Reserva, UnReemplazoDeTablasSeDetieneAnteUnaQueOtroRetiene)
{
    const std::filesystem::path a = Crea("a", {"uno"}), b = Crea("b", {"dos"});
    const std::filesystem::path ta = Crea("ta", {"nueva a"}), tb = Crea("tb", {"nueva b"});
    const Huella antes[] = {HuellaDe(a), HuellaDe(b), HuellaDe(ta), HuellaDe(tb)};
    const LugarDiario lugar(
        dir.Ruta(), ".cambio-prueba", [](const Diario&, const LugarDiario&) { return true; },
        "las tablas de la carpeta");
    const std::vector<PendienteReemplazo> pendientes{{a, ta, -1}, {b, tb, -1}};
    {
        tvtest::DuenoDetenido dueno(b);
        ASSERT_TRUE(dueno.Detenido());
        const std::optional<FalloReemplazo> fallo = ConfirmaReemplazos(lugar, pendientes);
        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->indice, 1u);
        EXPECT_EQ(fallo->causa, TextoCerrojoOcupado());
        EXPECT_FALSE(fallo->enSuSitio);
        const Huella tras[] = {HuellaDe(a), HuellaDe(b), HuellaDe(ta), HuellaDe(tb)};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(tras[i] == antes[i]) << i;
        EXPECT_FALSE(std::filesystem::exists(lugar.Ruta()));
    }
    EXPECT_FALSE(ConfirmaReemplazos(lugar, pendientes));
    EXPECT_EQ(Filas("a"), V{"nueva a"});
    EXPECT_EQ(Filas("b"), V{"nueva b"});
}
