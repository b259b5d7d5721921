// A table's writers stay in the table's folder: a symbolic link at a table's
// name is replaced by the table, its target left as it was; what is no file
// at the name is seen for what it is before anything opens it for writing;
// and a table another program has put another file in the place of since it
// was opened takes no write, which would go where no one reads it.
#include "common/CarpetaTemporal.h"
#include "common/FotoCarpeta.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "common/TablasDbf.h"
#include "platform/Archivos.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace plat;
using tvtest::CarpetaTemporal;
namespace fs = std::filesystem;

namespace {

const std::vector<DefCampo> kCampos{{"A", TipoCampo::Caracter, 8}};

// A table of `filas` rows "fila0".. at `p`.
void TablaDe(const fs::path& p, int filas)
{
    tvtest::FilasDbf f;
    for (int i = 0; i < filas; ++i)
        f.push_back({"fila" + std::to_string(i)});
    tvtest::EscribeTablaDbf(p, kCampos, f);
}

// The row `texto` in the layout of `a`.
std::string Fila(const ArchivoDbf& a, const std::string& texto)
{
    std::string r = a.RegistroVacio();
    const std::string b = CodificaTexto(a.Campos()[0], texto);
    r.replace(static_cast<size_t>(a.Campos()[0].desplazamiento), b.size(), b);
    return r;
}

std::vector<std::string> Filas(const fs::path& p)
{
    std::vector<std::string> v;
    for (const auto& f : tvtest::LeeFilasDbf(p))
        v.push_back(f.at("A"));
    return v;
}

bool EsEnlace(const fs::path& p)
{
    struct stat st
    {
    };
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

struct Escritor
{
    const char* que;
    std::function<void(const fs::path& tabla, const fs::path& otra)> escribe;
    std::vector<std::string> filas; // what the table's name holds afterwards
    bool abre;                      // it opens the table first: a dangling link is no table to open
};

std::vector<Escritor> Escritores()
{
    const auto abierta = [](Apertura de, std::function<void(ArchivoDbf&)> f) {
        return [=](const fs::path& tabla, const fs::path&) {
            ArchivoDbf a;
            a.Abre(tabla, de);
            f(a);
        };
    };
    const std::vector<std::string> tres{"fila0", "fila1", "fila2"},
        conNueva{"fila0", "fila1", "fila2", "nueva"};
    return {
        {"crear", [](const fs::path& t, const fs::path&) { CreaArchivoDbf(t, kCampos); }, {}, false},
        {"copia empaquetada", [](const fs::path& t, const fs::path& o) { CopiaEmpaquetadaDbf(o, t); }, tres,
         false},
        {"copia", [](const fs::path& t, const fs::path& o) { CopiaDbf(o, t, Apertura::Propia); }, tres,
         false},
        {"empaquetar",
         [](const fs::path& t, const fs::path&) { EmpaquetaArchivoDbf(t); },
         {"fila0", "fila1"},
         true},
        {"vaciar", abierta(Apertura::Propia, [](ArchivoDbf& a) { a.Vacia(); }), {}, true},
        {"una fila",
         abierta(Apertura::Propia, [](ArchivoDbf& a) { a.Anade(Fila(a, "nueva")); }),
         {"fila0", "fila1", "nueva"},
         true},
        {"una fila de una tabla de trabajo",
         abierta(Apertura::Trabajo, [](ArchivoDbf& a) { a.Reescribe(0, Fila(a, "nueva")); }),
         {"nueva", "fila1"},
         true},
        {"un lote duradero",
         abierta(Apertura::Propia,
                 [](ArchivoDbf& a) {
                     a.EmpiezaLote();
                     a.Reescribe(1, Fila(a, "nueva"));
                     a.TerminaLote(true);
                 }),
         {"fila0", "nueva"},
         true},
        {"un lote pequeno de una tabla de trabajo",
         abierta(Apertura::Trabajo,
                 [](ArchivoDbf& a) {
                     a.EmpiezaLote();
                     a.Anade(Fila(a, "nueva"));
                     a.TerminaLote(false);
                 }),
         {"fila0", "fila1", "nueva"},
         true},
    };
}

} // namespace

// Whatever writes a table at a name that is a symbolic link to a table
// elsewhere writes a table in the link's place, and leaves the file it
// pointed to byte for byte; a dangling link is replaced too, and nothing is
// made where it pointed.
TEST(EnlacesDeTabla, UnEscritorSustituyeElEnlaceYDejaSuDestino)
{
    // Each case apart: a failed assertion ends its case only.
    const auto caso = [](const Escritor& e) {
        CarpetaTemporal t;
        const fs::path carpeta = t / "datos", fuera = t / "fuera", origen = t / "origen.dbf";
        fs::create_directories(carpeta);
        fs::create_directories(fuera);
        TablaDe(origen, 3);
        TablaDe(fuera / "T.dbf", 2);
        // A deleted row, for the packing to drop.
        {
            ArchivoDbf a;
            a.Abre(fuera / "T.dbf");
            a.Anade(Fila(a, "borrada"));
            a.MarcaBorrado(2, true);
        }
        const tvtest::FotoCarpeta antes = tvtest::Fotografia(fuera);
        // Relative, as users make them.
        fs::create_symlink(fs::path("..") / "fuera" / "T.dbf", carpeta / "T.dbf");
        ASSERT_NO_THROW(e.escribe(carpeta / "T.dbf", origen));
        EXPECT_FALSE(EsEnlace(carpeta / "T.dbf"));
        EXPECT_EQ(Filas(carpeta / "T.dbf"), e.filas);
        EXPECT_EQ(tvtest::Fotografia(fuera), antes);
        // Nothing but the table beside it: no temporary left.
        EXPECT_EQ(tvtest::Fotografia(carpeta).size(), 1u);

        if (e.abre) return;
        SCOPED_TRACE("enlace colgante");
        fs::remove(carpeta / "T.dbf");
        fs::create_symlink(t / "no-existe" / "T.dbf", carpeta / "T.dbf");
        ASSERT_NO_THROW(e.escribe(carpeta / "T.dbf", origen));
        EXPECT_FALSE(EsEnlace(carpeta / "T.dbf"));
        EXPECT_EQ(Filas(carpeta / "T.dbf"), e.filas);
        EXPECT_FALSE(fs::exists(t / "no-existe"));
    };
    for (const Escritor& e : Escritores()) {
        SCOPED_TRACE(e.que);
        caso(e);
    }
}

// A link at a work table's name to what is no file (a pipe standing in for a
// device: both answer an open) is refused, named for what it is, before
// anything opens it, let alone for writing; and a whole-file write does not
// replace it either.
TEST(EnlacesDeTabla, LoQueNoEsArchivoTrasUnEnlaceNoSeAbreNiSeSustituye)
{
    CarpetaTemporal t;
    const fs::path tuberia = t / "tuberia", tabla = t / "T.dbf";
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0644), 0);
    fs::create_symlink(tuberia, tabla);
    const int vigia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(::inotify_add_watch(vigia, tuberia.c_str(), IN_OPEN), 0);
    for (const Apertura de : {Apertura::Trabajo, Apertura::Propia}) {
        ArchivoDbf a;
        try {
            a.Abre(tabla, de);
            ADD_FAILURE() << "opened";
        } catch (const ErrorTabla& e) {
            EXPECT_NE(std::string(e.what()).find("T.dbf: no es un archivo, sino una tuber\xED"
                                                 "a"),
                      std::string::npos)
                << e.what();
        }
    }
    for (const auto& escribe : std::vector<std::function<void()>>{
             [&] { CreaArchivoDbf(tabla, kCampos); },
             [&] { EmpaquetaArchivoDbf(tabla, Apertura::Trabajo); },
         })
        EXPECT_THROW(escribe(), ErrorTabla);
    char eventos[4096];
    EXPECT_LT(::read(vigia, eventos, sizeof eventos), 0) << "the pipe was opened";
    ::close(vigia);
    EXPECT_TRUE(EsEnlace(tabla));

    // A link to a device is named so, whoever asks.
    fs::remove(tabla);
    fs::create_symlink("/dev/null", tabla);
    ArchivoDbf a;
    try {
        a.Abre(tabla, Apertura::Trabajo);
        ADD_FAILURE() << "opened";
    } catch (const ErrorTabla& e) {
        EXPECT_NE(std::string(e.what()).find("sino un dispositivo"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CreaArchivoDbf(tabla, kCampos), ErrorTabla);
    EXPECT_TRUE(EsEnlace(tabla));
}

// A table open here that another program has since replaced (a new file
// renamed over its name) or removed takes no write: not a row, not a batch,
// in place or as a whole new file, nor a memo. The message says what
// happened and what to do; neither the file now at the name (nor, removed,
// a new one there) nor the one open here changes.
TEST(EnlacesDeTabla, UnaTablaSustituidaDesdeQueSeAbrioNoSeEscribe)
{
    struct Caso
    {
        const char* que;
        Apertura de;
        std::function<void(ArchivoDbf&)> escribe;
    };
    const Caso casos[] = {
        {"una fila nueva", Apertura::Propia, [](ArchivoDbf& a) { a.Anade(Fila(a, "nueva")); }},
        {"una fila cambiada", Apertura::Propia, [](ArchivoDbf& a) { a.Reescribe(0, Fila(a, "nueva")); }},
        {"una fila de una tabla de trabajo", Apertura::Trabajo,
         [](ArchivoDbf& a) { a.Reescribe(0, Fila(a, "nueva")); }},
        {"una fila nueva de una tabla de trabajo", Apertura::Trabajo,
         [](ArchivoDbf& a) { a.Anade(Fila(a, "nueva")); }},
        {"un lote en su sitio", Apertura::Trabajo,
         [](ArchivoDbf& a) {
             a.EmpiezaLote();
             a.Reescribe(1, Fila(a, "nueva"));
             a.TerminaLote(false);
         }},
        {"un lote aparte", Apertura::Propia,
         [](ArchivoDbf& a) {
             a.EmpiezaLote();
             a.Reescribe(0, Fila(a, "nueva"));
             a.Anade(Fila(a, "otra"));
             a.TerminaLote(true);
         }},
        {"vaciar", Apertura::Propia, [](ArchivoDbf& a) { a.Vacia(); }},
    };
    for (const bool borrada : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.que) + (borrada ? ", borrada" : ", sustituida"));
            CarpetaTemporal t;
            const fs::path tabla = t / "T.dbf", guardada = t / "abierta", nueva = t / "nueva.dbf";
            TablaDe(tabla, 4);
            ArchivoDbf a;
            a.Abre(tabla, c.de);
            // The file open here stays reachable for the check.
            fs::create_hard_link(tabla, guardada);
            if (borrada) {
                fs::remove(tabla);
            } else {
                TablaDe(nueva, 2);
                fs::rename(nueva, tabla);
            }
            const tvtest::FotoCarpeta antes = tvtest::Fotografia(t.Ruta());
            try {
                c.escribe(a);
                ADD_FAILURE() << "written";
            } catch (const ErrorTabla& e) {
                EXPECT_NE(std::string(e.what()).find(
                              std::string("Tabla T.dbf: otro programa la ha ") +
                              (borrada ? "borrado" : "sustituido") +
                              " desde que se abri\xF3; hay que abrirla de nuevo. No se ha escrito nada"),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(tvtest::Fotografia(t.Ruta()), antes);
            // Memory is as it was too: the rows the table showed.
            EXPECT_EQ(a.NumRegistros(), 4u);
        }

    // A memo, which goes to the disk at once, and a row: the table replaced
    // with its memo file, or its memo file alone (the rows' memos are in it).
    const std::vector<DefCampo> conMemo{{"A", TipoCampo::Caracter, 8}, {"N", TipoCampo::Memo, 0}};
    for (const bool soloMemo : {false, true}) {
        SCOPED_TRACE(soloMemo ? "solo el archivo de memos" : "la tabla y sus memos");
        const std::vector<std::function<void(ArchivoDbf&)>> escrituras = {
            [](ArchivoDbf& a) { (void)a.EscribeMemo(a.Campos()[1], "texto"); },
            [](ArchivoDbf& a) { a.Anade(Fila(a, "nueva")); },
        };
        for (const auto& escribe : escrituras) {
            CarpetaTemporal t;
            const fs::path tabla = t / "M.dbf";
            CreaArchivoDbf(tabla, conMemo);
            ArchivoDbf a;
            a.Abre(tabla);
            fs::create_hard_link(tabla, t / "abierta");
            fs::create_hard_link(t / "M.dbt", t / "memo abierto");
            CreaArchivoDbf(t / "otra.dbf", conMemo);
            if (soloMemo)
                fs::remove(t / "otra.dbf");
            else
                fs::rename(t / "otra.dbf", tabla);
            fs::rename(t / "otra.dbt", t / "M.dbt");
            const tvtest::FotoCarpeta antes = tvtest::Fotografia(t.Ruta());
            try {
                escribe(a);
                ADD_FAILURE() << "written";
            } catch (const ErrorTabla& e) {
                EXPECT_NE(std::string(e.what()).find("otro programa la ha sustituido"), std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(tvtest::Fotografia(t.Ruta()), antes);
        }
    }
}

// A table replaced by another of this program's own open files of it (one
// opened by another name of it, or a batch, which writes the program's own
// table as a whole new file, with locks or without) is refused as one
// another program replaced, but the message says it was this program: no
// other program is there to look for.
TEST(EnlacesDeTabla, UnaTablaSustituidaPorEsteProgramaLoDice)
{
    for (const bool sinCerrojos : {false, true}) {
        SCOPED_TRACE(sinCerrojos ? "sin cerrojos" : "con cerrojos");
        std::optional<tvtest::SinCerrojos> sin;
        if (sinCerrojos) sin.emplace();
        CarpetaTemporal t;
        const fs::path tabla = t / "T.dbf";
        TablaDe(tabla, 2);
        ArchivoDbf mio, suyo;
        mio.Abre(tabla, Apertura::Propia);
        suyo.Abre(tabla, Apertura::Propia);
        // A batch of the program's own table is a whole new file.
        mio.EmpiezaLote();
        mio.Anade(Fila(mio, "mia"));
        mio.TerminaLote();
        try {
            suyo.Anade(Fila(suyo, "suya"));
            ADD_FAILURE() << "written";
        } catch (const ErrorTabla& e) {
            EXPECT_NE(std::string(e.what()).find("Tabla T.dbf: otra parte de este programa la ha sustituido "
                                                 "desde que se abri\xF3; hay que abrirla de nuevo. No se ha "
                                                 "escrito nada"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(Filas(tabla), (std::vector<std::string>{"fila0", "fila1", "mia"}));
    }
}

// The same through a table object, as a grid's edit and a command's batch
// reach it: the edit is refused with the message, and the table shows the
// rows it showed.
TEST(EnlacesDeTabla, UnaEdicionEnUnaTablaSustituidaSeRechaza)
{
    CarpetaTemporal t;
    BaseDatos db("Sustituida", t.Ruta());
    TablaDe(t / "T.dbf", 2);
    for (const bool lote : {false, true}) {
        SCOPED_TRACE(lote ? "lote" : "fila");
        plat::Tabla tabla("Sustituida", "T");
        tabla.Abre();
        TablaDe(t / "nueva.dbf", 3);
        fs::rename(t / "nueva.dbf", t / "T.dbf");
        const tvtest::FotoCarpeta antes = tvtest::Fotografia(t.Ruta());
        std::string mensaje;
        try {
            std::optional<LoteTabla> l;
            if (lote) l.emplace(tabla);
            tabla.Edita();
            tabla("A").FijaTexto("cambiada");
            tabla.Publica();
            if (l) l->Termina();
        } catch (const ErrorTabla& e) {
            mensaje = e.what();
        }
        EXPECT_NE(mensaje.find("otro programa la ha sustituido desde que se abri\xF3"), std::string::npos)
            << mensaje;
        EXPECT_EQ(tvtest::Fotografia(t.Ruta()), antes);
        // The edit refused is the user's to drop.
        if (tabla.Estado() != EstadoTabla::Navegando) tabla.Cancela();
        EXPECT_EQ(tabla("A").ComoTexto(), "fila0");
        tabla.Cierra();
    }
}
