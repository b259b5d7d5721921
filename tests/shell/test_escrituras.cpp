// Every write that replaces a whole file, as the programs make it: tables
// emptied, packed, written in a batch or made again, copies for another
// program, ini and language files, data and configuration files. Through a
// symbolic link the link stays one and its target gets the new contents;
// over a file of a shared folder (mode 0660, another owner and group) the
// file keeps its mode, owner and group.
#include "common/CarpetaTemporal.h"
#include "common/EscuelaDeArchivo.h"
#include "common/ModeloLimpio.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"
#include "shell/ArchivoDatos.h"
#include "shell/Configuracion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace entorno;
namespace fs = std::filesystem;

namespace {

std::string Contenido(const fs::path& p)
{
    std::string d;
    return plat::LeeArchivo(p, d) ? d : "(no se puede leer)";
}

// Field A of every row of the table at `p`, as another program reads it.
std::vector<std::string> Filas(const fs::path& p)
{
    plat::ArchivoDbf t;
    t.Abre(p);
    std::vector<std::string> r;
    for (uint32_t i = 0; i < t.NumRegistros(); ++i)
        if (!t.Borrado(i)) r.push_back(plat::TextoDeCampo(t.Campos()[0], t.BytesCampo(i, 0)));
    return r;
}

// A table T.dbf of `filas` rows in `carpeta`, the last one deleted when `borrada`.
void TablaDe(const fs::path& carpeta, int filas, bool borrada = false)
{
    plat::BaseDatos db("Escrituras", carpeta);
    {
        plat::Tabla t("Escrituras", "T");
        t.DefCampos() = {{"A", plat::TipoCampo::Caracter, 10}};
        t.CreaTabla();
    }
    plat::Tabla t("Escrituras", "T");
    t.Abre();
    for (int i = 0; i < filas; ++i) {
        t.Anade();
        t("A").FijaTexto("fila" + std::to_string(i));
        t.Publica();
    }
    if (borrada) t.Borra();
}

// The table T.dbf of `carpeta`, open as the programs open a table (a work
// table made afresh at every start when `desechable`), for `f`.
void ConTabla(const fs::path& carpeta, bool desechable, const std::function<void(plat::Tabla&)>& f)
{
    plat::BaseDatos db("Escrituras", carpeta);
    plat::Tabla t("Escrituras", "T");
    t.FijaApertura(desechable ? plat::Apertura::Trabajo : plat::Apertura::Propia);
    t.Abre();
    f(t);
}

void Reescribe(plat::Tabla& t, int fila, const std::string& a)
{
    ASSERT_TRUE(t.IrAFilaVisible(fila));
    t.Edita();
    t("A").FijaTexto(a);
    t.Publica();
}

struct Escritura
{
    const char* que;
    const char* archivo;
    std::function<void(const fs::path& carpeta)> prepara; // the file as it stands before
    std::function<void(const fs::path& carpeta)> escribe; // the write, by the file's name in `carpeta`
    std::function<bool(const fs::path& archivo)> hecho;   // the new contents are in the file
};

class Escrituras : public tvtest::ConModeloLimpio
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
        tvtest::EscuelaCompleta();
        imagen_ = ImagenArchivoDatos();
        fs::create_directories(dir / "fuente");
        TablaDe(dir / "fuente", 3, true);
        ASSERT_TRUE(
            plat::EscribeArchivoAtomico(dir / "fuente" / "copia.txt", "copiado", plat::Enlace::Reemplaza));
    }

    std::vector<Escritura> Casos() const
    {
        using T = plat::Tabla;
        const fs::path fuente = dir / "fuente";
        const auto tabla = [](int filas, bool borrada = false) {
            return [=](const fs::path& archivo) { TablaDe(archivo.parent_path(), filas, borrada); };
        };
        const auto filas = [](std::vector<std::string> v) {
            return [v](const fs::path& p) { return Filas(p) == v; };
        };
        const auto texto = [](const std::string& t) {
            return [t](const fs::path& c) {
                ASSERT_TRUE(plat::EscribeArchivoAtomico(c, t, plat::Enlace::Reemplaza));
            };
        };
        const auto valor = [](const char* seccion, const char* esperado) {
            return [=](const fs::path& p) {
                return plat::ArchivoIni(p).LeeCadena(seccion, "K", "") == esperado;
            };
        };
        return {
            {"vaciar", "T.dbf", tabla(2),
             [](const fs::path& c) { ConTabla(c, false, [](T& t) { t.VaciaTabla(); }); }, filas({})},
            {"vaciar una tabla de trabajo", "T.dbf", tabla(2),
             [](const fs::path& c) { ConTabla(c, true, [](T& t) { t.VaciaTabla(); }); }, filas({})},
            {"lote de toda la tabla", "T.dbf", tabla(2),
             [](const fs::path& c) {
                 ConTabla(c, false, [](T& t) {
                     plat::LoteTabla lote(t);
                     Reescribe(t, 0, "uno");
                     Reescribe(t, 1, "dos");
                     lote.Termina();
                 });
             },
             filas({"uno", "dos"})},
            {"lote pequeno de una tabla de trabajo", "T.dbf", tabla(6),
             [](const fs::path& c) {
                 ConTabla(c, true, [](T& t) {
                     plat::LoteTabla lote(t);
                     Reescribe(t, 0, "uno");
                     t.Anade();
                     t("A").FijaTexto("seis");
                     t.Publica();
                     lote.Termina();
                 });
             },
             filas({"uno", "fila1", "fila2", "fila3", "fila4", "fila5", "seis"})},
            {"empaquetar", "T.dbf", tabla(3, true),
             [](const fs::path& c) {
                 plat::BaseDatos db("Escrituras", c);
                 T("Escrituras", "T").EmpaquetaTabla();
             },
             [](const fs::path& p) {
                 plat::ArchivoDbf t;
                 t.Abre(p);
                 return t.NumRegistros() == 2;
             }},
            {"crear de nuevo", "T.dbf", tabla(2),
             [](const fs::path& c) {
                 plat::BaseDatos db("Escrituras", c);
                 T t("Escrituras", "T");
                 t.DefCampos() = {{"B", plat::TipoCampo::Caracter, 4}};
                 t.CreaTabla();
             },
             [](const fs::path& p) { return plat::LeeEstructuraDbf(p).campos.at(0).nombre == "B"; }},
            {"copia para otro programa", "T.dbf", tabla(1),
             [fuente](const fs::path& c) { plat::CopiaEmpaquetadaDbf(fuente / "T.dbf", c / "T.dbf"); },
             filas({"fila0", "fila1"})},
            {"copia de un archivo", "copia.txt", texto("viejo"),
             [fuente](const fs::path& c) {
                 ASSERT_EQ(plat::CopiarArchivo((c / "copia.txt").string(), (fuente / "copia.txt").string(),
                                               plat::Enlace::Sigue),
                           1);
             },
             [](const fs::path& p) { return Contenido(p) == "copiado"; }},
            {"ini", "Velmora.ini", texto("[S]\r\nK=1\r\n"),
             [](const fs::path& c) {
                 ASSERT_TRUE(plat::ArchivoIni(c / "Velmora.ini").EscribeCadena("S", "K", "2"));
             },
             valor("S", "2")},
            {"idioma", "Otro.IDI", texto("[Otros]\r\nK=1\r\n"),
             [](const fs::path& c) {
                 modelo::AbreIdioma(c / "Otro.IDI");
                 ASSERT_TRUE(modelo::IniIdioma()->EscribeCadena("Otros", "K", "2"));
                 modelo::CierraIdioma();
             },
             valor("Otros", "2")},
            {"datos", "CENTRO.DAT", texto("viejo"),
             [](const fs::path& c) {
                 ASSERT_EQ(SalvarArchivoDatos((c / "CENTRO.DAT").string(), TipoEscritura::Respaldo), 1);
             },
             [this](const fs::path& p) { return Contenido(p) == imagen_; }},
            {"configuracion", "CENTRO.CFG", texto("viejo"),
             [](const fs::path& c) {
                 TEntornoConfiguracion e;
                 e.RutaArchivoDatos = (c / "CENTRO.DAT").string();
                 ASSERT_EQ(SalvarConfiguracion(ModoArchivo, e), 1);
             },
             [](const fs::path& p) { return fs::file_size(p) == static_cast<uintmax_t>(TamConfigArchivo); }},
            {"escritura de un archivo entero", "a.txt", texto("viejo"),
             [](const fs::path& c) {
                 ASSERT_TRUE(plat::EscribeArchivoAtomico(c / "a.txt", "nuevo", plat::Enlace::Sigue));
             },
             [](const fs::path& p) { return Contenido(p) == "nuevo"; }},
        };
    }

    tvtest::CarpetaTemporal dir;
    std::string imagen_;
};

struct Propiedades
{
    unsigned modo = 0;
    uid_t dueno = 0;
    gid_t grupo = 0;
    bool operator==(const Propiedades&) const = default;
};

Propiedades De(const fs::path& p)
{
    struct stat st
    {
    };
    if (::stat(p.c_str(), &st) != 0) return {};
    return {static_cast<unsigned>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

std::vector<std::string> Nombres(const fs::path& carpeta)
{
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta))
        r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

TEST_F(Escrituras, EnUnaCarpetaCompartidaElArchivoConservaModoDuenoYGrupo)
{
    // Another user's file, writable by the group: only root may keep the
    // owner; any process keeps the mode.
    const bool root = ::geteuid() == 0;
    const Propiedades compartido{0660, root ? uid_t{1234} : ::geteuid(), root ? gid_t{5678} : ::getegid()};
    for (const Escritura& e : Casos()) {
        SCOPED_TRACE(e.que);
        const fs::path carpeta = dir / e.que;
        fs::create_directories(carpeta);
        ASSERT_NO_FATAL_FAILURE(e.prepara(carpeta / e.archivo));
        const fs::path archivo = carpeta / e.archivo;
        ASSERT_EQ(::chown(archivo.c_str(), compartido.dueno, compartido.grupo), 0);
        ASSERT_EQ(::chmod(archivo.c_str(), compartido.modo), 0);
        ASSERT_NO_FATAL_FAILURE(e.escribe(carpeta));
        EXPECT_TRUE(e.hecho(archivo));
        EXPECT_EQ(De(archivo), compartido);
    }
}

// A file of the user's own (settings, data, a file written where the user
// asked) is written where its link points, and the link stays; a table's
// writers never reach outside the table's folder: the table takes the
// link's place, and the file it pointed to stays as it was.
TEST_F(Escrituras, ATravesDeUnEnlaceSeEscribeElArchivoDelUsuarioYNuncaElDestinoDeUnaTabla)
{
    for (const Escritura& e : Casos()) {
        SCOPED_TRACE(e.que);
        const bool tabla = std::string_view(e.archivo).ends_with(".dbf");
        const fs::path carpeta = dir / e.que, real = dir / (std::string(e.que) + " real");
        fs::create_directories(carpeta);
        fs::create_directories(real);
        ASSERT_NO_FATAL_FAILURE(e.prepara(real / e.archivo));
        // Relative, as users make them.
        fs::create_symlink(fs::path("..") / real.filename() / e.archivo, carpeta / e.archivo);
        const std::string antes = Contenido(real / e.archivo);
        ASSERT_NO_FATAL_FAILURE(e.escribe(carpeta));
        EXPECT_EQ(fs::is_symlink(carpeta / e.archivo), !tabla);
        EXPECT_TRUE(e.hecho(tabla ? carpeta / e.archivo : real / e.archivo));
        if (tabla) {
            EXPECT_EQ(Contenido(real / e.archivo), antes);
        }
        // Nothing beside the link (or the table in its place): no temporary.
        EXPECT_EQ(Nombres(carpeta), std::vector<std::string>{e.archivo});
    }
}
