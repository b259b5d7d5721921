#include "common/CarpetaTemporal.h"
#include "common/DuenoDetenido.h"
#include "common/EnHijo.h"
#include "common/NoArchivo.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "common/SoloLectura.h"
#include "common/TablaAsig.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;
using tvtest::CamposAsig;
using tvtest::CarpetaTemporal;

namespace {

using tvtest::Columna;
using V = std::vector<std::string>;

// The inode of the file at `p` (0 when there is none): a write in place keeps it.
ino_t Nodo(const std::filesystem::path& p)
{
    struct stat st
    {
    };
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<DefIndice> TagsSimples(std::initializer_list<const char*> nombres)
{
    std::vector<DefIndice> r;
    for (const char* n : nombres)
        r.push_back({n, "", IxNinguna});
    return r;
}

// While it lives, files this process writes stop at `bytes` (the write
// fails instead of raising SIGXFSZ): a full disk on demand.
class LimiteArchivos
{
  public:
    explicit LimiteArchivos(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &viejo_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = viejo_;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteArchivos()
    {
        setrlimit(RLIMIT_FSIZE, &viejo_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteArchivos(const LimiteArchivos&) = delete;
    LimiteArchivos& operator=(const LimiteArchivos&) = delete;

  private:
    rlimit viejo_{};
    void (*senal_)(int) = SIG_DFL;
};

// From the rename of a whole-file write on, no file can be opened (too
// many open files), until Restaura or the end of the scope.
class SinDescriptoresTrasRenombrar
{
  public:
    SinDescriptoresTrasRenombrar()
    {
        // The sanitizer's first look at an error's type opens a pipe: it
        // looks now, while it can.
        try {
            throw ErrorTabla("");
        } catch (const ErrorTabla& e) {
            (void)e.what();
        }
        getrlimit(RLIMIT_NOFILE, &viejo_);
        anterior_ = InstalaSondaDisco([this](PasoDisco p, const std::filesystem::path&) {
            if (p == PasoDisco::Renombrado && !puesto_) {
                puesto_ = true;
                rlimit ninguno = viejo_;
                ninguno.rlim_cur = 0;
                setrlimit(RLIMIT_NOFILE, &ninguno);
            }
            return true;
        });
    }
    ~SinDescriptoresTrasRenombrar()
    {
        Restaura();
        InstalaSondaDisco(std::move(anterior_));
    }
    SinDescriptoresTrasRenombrar(const SinDescriptoresTrasRenombrar&) = delete;
    SinDescriptoresTrasRenombrar& operator=(const SinDescriptoresTrasRenombrar&) = delete;
    void Restaura() { setrlimit(RLIMIT_NOFILE, &viejo_); }

  private:
    rlimit viejo_{};
    bool puesto_ = false;
    SondaDisco anterior_;
};

class TablaPrueba : public ::testing::Test
{
  protected:
    CarpetaTemporal dir;
    BaseDatos db{"Prueba", dir.Ruta()};

    void Crea(const std::string& nombre, std::vector<DefCampo> campos, std::vector<DefIndice> tags = {})
    {
        Tabla t("Prueba", nombre);
        t.DefCampos() = std::move(campos);
        t.DefIndices() = std::move(tags);
        t.CreaTabla();
    }

    // Field `campo` of every row of a table's file, as another program reads
    // it (or, with `modo`, as the program opens it again).
    V EnDisco(const std::string& archivo, int campo = 0, Apertura modo = Apertura::Propia) const
    {
        ArchivoDbf otro;
        otro.Abre(dir / archivo, modo);
        V r;
        for (uint32_t i = 0; i < otro.NumRegistros(); ++i)
            r.push_back(TextoDeCampo(otro.Campos()[static_cast<size_t>(campo)], otro.BytesCampo(i, campo)));
        return r;
    }

    // Field A of visible row `fila` set to `a` and posted; a new row at the
    // end when `fila` is negative.
    static void Pon(Tabla& t, int fila, const std::string& a)
    {
        if (fila < 0) {
            t.Anade();
        } else {
            if (!t.IrAFilaVisible(fila)) throw ErrorTabla("no hay fila " + std::to_string(fila));
            t.Edita();
        }
        t("A").FijaTexto(a);
        t.Publica();
    }

    // Appends rows of (ASIG, PROF, N) to an open subject-line table.
    static void Filas(Tabla& t, std::initializer_list<std::tuple<const char*, const char*, int>> filas)
    {
        for (auto& [asig, prof, n] : filas) {
            t.Anade();
            t("ASIG").FijaTexto(asig);
            t("PROF").FijaTexto(prof);
            t("N").FijaEntero(n);
            t.Publica();
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Files and layouts

// The table layer's messages read as Spanish is written, accents included,
// each as the user meets it in a message box.
TEST_F(TablaPrueba, LosMensajesDeLaTablaSeEscribenConSusAcentos)
{
    Crea("acentos", {{"A", TipoCampo::Caracter, 10}, {"M", TipoCampo::Memo, 0}});
    {
        std::string cabecera(64, '\0');
        std::ofstream(dir / "roto.dbf", std::ios::binary) << cabecera;
        // One field A C(1), a header whole but for a count of rows no table has.
        std::string absurda(66, '\0');
        absurda[0] = 0x03;
        for (size_t i = 4; i < 8; ++i)
            absurda[i] = '\x7F';
        absurda[8] = 65;
        absurda[10] = 2;
        absurda[32] = 'A';
        absurda[43] = 'C';
        absurda[48] = 1;
        absurda[64] = '\x0D';
        std::ofstream(dir / "absurda.dbf", std::ios::binary) << absurda;
    }
    const auto tabla = [](const char* nombre) { return std::make_unique<Tabla>("Prueba", nombre); };
    const auto abierta = [&](const char* nombre) {
        auto t = tabla(nombre);
        t->Abre();
        return t;
    };
    const struct
    {
        const char* que;
        std::function<void()> falla;
        std::string dice;
    } casos[] = {
        {"versi\xF3n",
         [&] {
             ArchivoDbf a;
             a.Abre(dir / "roto.dbf", Apertura::Ajena);
         },
         "Tabla roto.dbf: no es una tabla dBase (versi\xF3n 00)"},
        {"registros",
         [&] {
             ArchivoDbf a;
             a.Abre(dir / "absurda.dbf", Apertura::Ajena);
         },
         "Tabla absurda.dbf: n\xFAmero de registros absurdo"},
        {"nombre de campo",
         [&] {
             Crea("malos", {{"A-B", TipoCampo::Caracter, 10}});
         },
         "Nombre de campo no v\xE1lido: 'A-B'"},
        {"cerrada", [&] { (*tabla("acentos"))("A").FijaTexto("x"); }, "La tabla acentos no est\xE1 abierta"},
        {"abierta", [&] { abierta("acentos")->BorraTabla(); },
         "No se puede borrar la tabla acentos: est\xE1 abierta"},
        {"en uso",
         [&] {
             const auto otra = abierta("acentos");
             tabla("acentos")->CreaTabla();
         },
         "La tabla acentos est\xE1 en uso"},
        {"\xEDndice sin campos",
         [&] {
             Crea("tags", {{"A", TipoCampo::Caracter, 10}}, {{"T", ";", IxNinguna}});
         },
         "\xCDndice sin campos: T"},
        {"\xEDndice sin su campo",
         [&] {
             Crea("tags", {{"A", TipoCampo::Caracter, 10}}, TagsSimples({"B"}));
         },
         "El \xEDndice B usa un campo que no existe: B"},
        {"\xEDndice de un memo",
         [&] {
             Crea("tags", {{"A", TipoCampo::Caracter, 10}, {"M", TipoCampo::Memo, 0}}, TagsSimples({"M"}));
         },
         "El \xEDndice M no puede usar un memo"},
        {"nombre de tabla", [&] { tabla("acentos")->RenombraTabla("otra/acentos"); },
         "Nombre de tabla no v\xE1lido: otra/acentos"},
        {"campo n\xFAmero", [&] { (void)abierta("acentos")->Campos(9); },
         "La tabla acentos no tiene el campo n\xFAmero 9"},
        {"edici\xF3n", [&] { abierta("acentos")->Campos(0).FijaTexto("x"); },
         "La tabla acentos no est\xE1 en modo de edici\xF3n"},
        {"sin el \xEDndice", [&] { abierta("acentos")->FijaIndice("NINGUNO"); },
         "La tabla acentos no tiene el \xEDndice NINGUNO"},
        {"vac\xED"
         "a",
         [&] { abierta("acentos")->Borra(); },
         "No se puede borrar: la tabla acentos est\xE1 vac\xED"
         "a"},
        {"buscar", [&] { (void)abierta("acentos")->BuscaClave({"x"}); },
         "La tabla acentos no tiene un \xEDndice activo para buscar"},
        {"rango", [&] { abierta("acentos")->FijaRango({"a"}, {"b"}); },
         "La tabla acentos no tiene un \xEDndice activo para el rango"},
        {"marcador", [&] { abierta("acentos")->IrAMarcador(Marcador{7}); },
         "Marcador no v\xE1lido en la tabla acentos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        std::string dicho;
        try {
            c.falla();
        } catch (const ErrorTabla& e) {
            dicho = e.what();
        }
        EXPECT_EQ(dicho, c.dice);
    }
}

TEST_F(TablaPrueba, CreaLaTablaConSusCamposYLaLeeDelArchivo)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "N2", "ID", "ASIG"}));
    auto campos = CamposDeTabla("PRUEBA", "ASIG"); // names without regard to case
    ASSERT_EQ(campos.size(), 21u);
    EXPECT_EQ(campos[0].nombre, "N");
    EXPECT_EQ(campos[0].tipo, TipoCampo::EnteroCorto);
    EXPECT_EQ(campos[17].nombre, "PREF");
    EXPECT_EQ(campos[17].tipo, TipoCampo::Caracter);
    EXPECT_EQ(campos[17].longitud, 80);
    EXPECT_TRUE(ExisteArchivo(dir / "Asig.dbf"));
    EXPECT_FALSE(ExisteArchivo(dir / "Asig.mdx"));

    Tabla t("prueba", "asig");
    t.Abre();
    EXPECT_EQ(t.NumCampos(), 21);
    EXPECT_EQ(t.NumRegistros(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.Campos(3).Nombre(), "ASIG");
    EXPECT_EQ(t.Campos(3).Tamano(), 4);
    EXPECT_EQ(t.NombresIndices(), (V{"N", "N2", "ID", "ASIG"}));
}

TEST_F(TablaPrueba, AnchurasFueraDeLoQueDBaseAdmite)
{
    // 256 is what the organiser declares; a field without width holds one character.
    Crea("tipos2", {{"ASIGS", TipoCampo::Caracter, 256}, {"L1", TipoCampo::Caracter, 0}});
    auto campos = CamposDeTabla("Prueba", "tipos2");
    EXPECT_EQ(campos[0].longitud, 254);
    EXPECT_EQ(campos[1].longitud, 1);
    Tabla t("Prueba", "tipos2");
    t.Abre();
    t.Anade();
    t("ASIGS").FijaTexto(std::string(300, 'A'));
    t("L1").FijaTexto("D");
    t.Publica();
    EXPECT_EQ(t("ASIGS").ComoTexto(), std::string(254, 'A'));
    EXPECT_EQ(t("L1").ComoTexto(), "D");
}

TEST_F(TablaPrueba, DefinicionesInvalidasNoTocanNada)
{
    Tabla t("Prueba", "mala");
    t.DefCampos() = {{"DEMASIADOLARGO", TipoCampo::Caracter, 4}};
    EXPECT_THROW(t.CreaTabla(), ErrorTabla);
    t.DefCampos() = {{"A", TipoCampo::Caracter, 4}, {"a", TipoCampo::Caracter, 4}};
    EXPECT_THROW(t.CreaTabla(), ErrorTabla);
    t.DefCampos() = {{"A", TipoCampo::Caracter, 4}};
    t.DefIndices() = {{"B", "", IxNinguna}};
    EXPECT_THROW(t.CreaTabla(), ErrorTabla);
    EXPECT_FALSE(t.Existe());
}

TEST_F(TablaPrueba, CadaTipoVuelveComoSeEscribio)
{
    Crea("tipos", {{"TEXTO", TipoCampo::Caracter, 20},
                   {"CORTO", TipoCampo::EnteroCorto},
                   {"LARGO", TipoCampo::Entero},
                   {"REAL", TipoCampo::Flotante},
                   {"SI", TipoCampo::Logico},
                   {"DIA", TipoCampo::Fecha},
                   {"NOTAS", TipoCampo::Memo}});
    const std::vector<double> reales = {0.0,       0.1,           2.5,   -0.125, 1.0 / 3.0,
                                        1234.5678, 123456789.123, -1e-4, 6e23};
    {
        Tabla t("Prueba", "tipos");
        t.Abre();
        for (size_t i = 0; i < reales.size(); ++i) {
            t.Anade();
            t("TEXTO").FijaTexto("Mar\xED"
                                 "a \xBD  ");
            t("CORTO").FijaEntero(i % 2 ? -32768 : 32767);
            t("LARGO").FijaEntero(i % 2 ? INT32_MIN : INT32_MAX);
            t("REAL").FijaFlotante(reales[i]);
            t("SI").FijaLogico(i % 2 == 0);
            t("DIA").FijaTexto("20240229");
            t("NOTAS").FijaTexto(std::string(i * 300, 'x') + "fin \xBD\r\n");
            t.Publica();
        }
        // Blank values read as nothing.
        t.Anade();
        t.Publica();
    }
    Tabla t("Prueba", "tipos");
    t.Abre();
    ASSERT_EQ(t.NumRegistros(), static_cast<int>(reales.size()) + 1);
    t.Primero();
    for (size_t i = 0; i < reales.size(); ++i, t.Siguiente()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t("TEXTO").ComoTexto(), "Mar\xED"
                                          "a \xBD");
        EXPECT_EQ(t("CORTO").ComoEntero(), i % 2 ? -32768 : 32767);
        EXPECT_EQ(t("LARGO").ComoEntero(), i % 2 ? INT32_MIN : INT32_MAX);
        EXPECT_EQ(t("REAL").ComoFlotante(), reales[i]); // exact, not approximately
        EXPECT_EQ(t("SI").ComoLogico(), i % 2 == 0);
        EXPECT_EQ(t("DIA").ComoTexto(), "20240229");
        EXPECT_EQ(t("NOTAS").ComoTexto(), std::string(i * 300, 'x') + "fin \xBD\r\n");
    }
    EXPECT_TRUE(t("TEXTO").EsNulo());
    EXPECT_EQ(t("TEXTO").ComoTexto(), "");
    EXPECT_EQ(t("CORTO").ComoEntero(), 0);
    EXPECT_EQ(t("REAL").ComoFlotante(), 0.0);
    EXPECT_FALSE(t("SI").ComoLogico());
    EXPECT_EQ(t("NOTAS").ComoTexto(), "");
}

TEST_F(TablaPrueba, ValoresQueNoCabenSeRechazan)
{
    Crea("t",
         {{"CORTO", TipoCampo::EnteroCorto}, {"DIA", TipoCampo::Fecha}, {"TXT", TipoCampo::Caracter, 3}});
    Tabla t("Prueba", "t");
    t.Abre();
    t.Anade();
    EXPECT_THROW(t("CORTO").FijaEntero(32768), ErrorTabla);
    EXPECT_THROW(t("CORTO").FijaTexto("doce"), ErrorTabla);
    EXPECT_THROW(t("DIA").FijaTexto("2024-13-01"), ErrorTabla);
    t("TXT").FijaTexto("12");
    EXPECT_EQ(t("TXT").ComoEntero(), 12);
    t("TXT").FijaTexto("abc");
    EXPECT_THROW((void)t("TXT").ComoEntero(), ErrorTabla);
    EXPECT_THROW(t.CampoPorNombre("NADA"), ErrorTabla);
    EXPECT_EQ(t.BuscaCampo("nada"), nullptr);
    t.Cancela();
    // Writing outside edit or insert is refused.
    EXPECT_THROW(t("TXT").FijaTexto("x"), ErrorTabla);
}

// A value a field cannot take is said in Spanish, accents and all, naming the
// field; a window that shows the field under a title says the same with it.
TEST_F(TablaPrueba, UnValorRechazadoSeDiceNombrandoElCampo)
{
    Crea("t", {{"CORTO", TipoCampo::EnteroCorto},
               {"DIA", TipoCampo::Fecha},
               {"REAL", TipoCampo::Flotante},
               {"TXT", TipoCampo::Caracter, 3}});
    Tabla t("Prueba", "t");
    t.Abre();
    t.Anade();
    t("TXT").FijaTexto("abc");
    t.Publica();
    t.Edita();
    const struct
    {
        const char* que;
        std::function<void()> escribe;
        const char* campo;
        const char* texto; // with "%" where the field is named
    } casos[] = {
        {"texto en un numero", [&] { t("CORTO").FijaTexto("LEN"); }, "CORTO",
         "'LEN' no es un valor num\xE9rico v\xE1lido para %"},
        {"fecha imposible", [&] { t("DIA").FijaTexto("2024-13-01"); }, "DIA",
         "'2024-13-01' no es una fecha AAAAMMDD v\xE1lida para %"},
        {"fuera de rango", [&] { t("CORTO").FijaEntero(32768); }, "CORTO",
         "'32768' est\xE1 fuera de rango para %"},
        {"sin valor", [&] { t("REAL").FijaFlotante(std::nan("")); }, "REAL", "Valor no num\xE9rico para %"},
        {"texto leido como numero", [&] { (void)t("TXT").ComoEntero(); }, "TXT",
         "'abc' no es un valor num\xE9rico v\xE1lido para %"},
        // Last: read from the row as it stands, out of edit.
        {"texto de una fila leido como numero",
         [&] {
             t.Cancela();
             (void)t.EnteroEnFila(0, 3);
         },
         "TXT", "'abc' no es un valor num\xE9rico v\xE1lido para %"},
    };
    const auto con = [](std::string texto, const std::string& nombre) {
        return texto.replace(texto.find('%'), 1, nombre);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        try {
            c.escribe();
            ADD_FAILURE() << "taken";
        } catch (const ErrorValorCampo& e) {
            EXPECT_EQ(e.Campo(), c.campo);
            EXPECT_EQ(e.what(), con(c.texto, std::string("el campo ") + c.campo));
            EXPECT_EQ(e.Mensaje("la columna Pond."), con(c.texto, "la columna Pond."));
        }
    }
}

TEST_F(TablaPrueba, NumericosComoFlotantes)
{
    Crea("t", {{"N", TipoCampo::EnteroCorto}});
    Tabla t("Prueba", "t");
    t.FijaNumericosFlotantes(true);
    t.Abre();
    EXPECT_EQ(t("N").Tipo(), TipoCampo::Flotante);
    t.Anade();
    t("N").FijaEntero(7);
    t.Publica();
    EXPECT_EQ(t("N").ComoFlotante(), 7.0);
    EXPECT_EQ(t("N").ComoTexto(), "7");
}

// ---------------------------------------------------------------------------
// Malformed files

TEST_F(TablaPrueba, ArchivosMalFormadosSeRechazanConClaridad)
{
    Crea("buena", {{"A", TipoCampo::Caracter, 10}, {"N", TipoCampo::Entero}});
    {
        Tabla t("Prueba", "buena");
        t.Abre();
        for (int i = 0; i < 3; ++i) {
            t.Anade();
            t("A").FijaTexto("fila");
            t.Publica();
        }
    }
    std::string buena;
    ASSERT_TRUE(LeeArchivo(dir / "buena.dbf", buena));
    auto con = [&](size_t at, std::string bytes) {
        std::string s = buena;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Caso
    {
        const char* nombre;
        std::string datos;
    };
    const Caso casos[] = {
        {"vacio", ""},
        {"solo_cabecera_corta", buena.substr(0, 20)},
        {"sin_registros", buena.substr(0, buena.size() - 20)},
        {"no_es_dbase", con(0, "\x42")},
        {"numero_absurdo", con(4, std::string("\xFF\xFF\xFF\x7F", 4))},
        {"cabecera_larga", con(8, std::string("\xFF\x7F", 2))},
        {"cabecera_corta", con(8, std::string("\x21\x00", 2))},
        {"registro_incoherente", con(10, std::string("\x05\x00", 2))},
        {"anchura_cero", con(32 + 16, std::string("\x00", 1))},
        {"numero_ancho", con(64 + 16, std::string("\x63", 1))},
        {"tipo_raro", con(32 + 11, "X")},
        {"sin_terminador", con(32 + 64, "A")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string nombre = std::string(c.nombre) + ".dbf";
        ASSERT_TRUE(EscribeArchivoAtomico(dir / nombre, c.datos, Enlace::Reemplaza));
        Tabla t("Prueba", nombre);
        try {
            t.Abre();
            ADD_FAILURE() << "abierta";
        } catch (const ErrorTabla& e) {
            EXPECT_NE(std::string(e.what()).find(nombre), std::string::npos) << e.what();
        }
        EXPECT_FALSE(t.Activa());
        EXPECT_THROW(CamposDeTabla("Prueba", nombre), ErrorTabla);
    }
}

TEST_F(TablaPrueba, MemoPerdidoOFueraDelArchivo)
{
    Crea("m", {{"NOTAS", TipoCampo::Memo}});
    {
        Tabla t("Prueba", "m");
        t.Abre();
        t.Anade();
        t("NOTAS").FijaTexto("hola");
        t.Publica();
    }
    std::string memo;
    ASSERT_TRUE(LeeArchivo(dir / "m.dbt", memo));
    ASSERT_TRUE(EscribeArchivoAtomico(dir / "m.dbt", memo.substr(0, 512), Enlace::Reemplaza));
    Tabla t("Prueba", "m");
    t.Abre();
    EXPECT_THROW((void)t("NOTAS").ComoTexto(), ErrorTabla);
    t.Cierra();
    BorraArchivo(dir / "m.dbt");
    EXPECT_THROW(t.Abre(), ErrorTabla);
}

// A table whose memo file is read-only beside a .dbf that may be written
// opens read-only, as one whose .dbf is read-only does: an edit or a new row
// is refused at once, saying so, not at its first memo; its memos still
// read, and nothing is written.
TEST_F(TablaPrueba, UnArchivoDeMemosDeSoloLecturaDejaLaTablaDeSoloLectura)
{
    Crea("m", {{"A", TipoCampo::Caracter, 10}, {"NOTAS", TipoCampo::Memo}});
    {
        Tabla t("Prueba", "m");
        t.Abre();
        t.Anade();
        t("A").FijaTexto("uno");
        t("NOTAS").FijaTexto("hola");
        t.Publica();
    }
    std::string dbf, dbt;
    ASSERT_TRUE(LeeArchivo(dir / "m.dbf", dbf));
    ASSERT_TRUE(LeeArchivo(dir / "m.dbt", dbt));
    tvtest::SoloLectura soloLectura(dir / "m.dbt");
    if (soloLectura.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    const std::function<void(Tabla&)> cambios[] = {[](Tabla& t) { t.Edita(); }, [](Tabla& t) { t.Anade(); }};
    for (const Apertura modo : {Apertura::Propia, Apertura::Trabajo})
        for (const auto& cambia : cambios) {
            Tabla t("Prueba", "m");
            t.FijaApertura(modo);
            t.Abre();
            EXPECT_TRUE(t.Archivo()->SoloLectura());
            EXPECT_EQ(t("NOTAS").ComoTexto(), "hola");
            std::string mensaje;
            try {
                cambia(t);
                t("NOTAS").FijaTexto("adios");
                t.Publica();
            } catch (const ErrorTabla& e) {
                mensaje = e.what();
            }
            EXPECT_NE(mensaje.find("es de solo lectura"), std::string::npos) << mensaje;
            EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
        }
    std::string tras;
    ASSERT_TRUE(LeeArchivo(dir / "m.dbf", tras));
    EXPECT_TRUE(tras == dbf);
    ASSERT_TRUE(LeeArchivo(dir / "m.dbt", tras));
    EXPECT_TRUE(tras == dbt);
}

TEST_F(TablaPrueba, CabeceraConIndiceDeProduccionSeAbreSinEl)
{
    Crea("conmdx", {{"A", TipoCampo::Caracter, 4}});
    std::string s;
    ASSERT_TRUE(LeeArchivo(dir / "conmdx.dbf", s));
    s[28] = 1;
    ASSERT_TRUE(EscribeArchivoAtomico(dir / "conmdx.dbf", s, Enlace::Reemplaza));
    Tabla t("Prueba", "conmdx");
    t.Abre();
    t.FijaIndice("A"); // a tag named after a field orders that field
    t.Anade();
    t("A").FijaTexto("x");
    t.Publica();
    t.Cierra();
    // The flag goes once the rows no longer match any index file.
    ASSERT_TRUE(LeeArchivo(dir / "conmdx.dbf", s));
    EXPECT_EQ(s[28], 0);
}

// ---------------------------------------------------------------------------
// Editing semantics

TEST_F(TablaPrueba, InsercionSinModificarSeDescartaAlNavegar)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.AlNuevoRegistro = [](Tabla& x) { x("ASIG").FijaTexto("."); }; // defaults do not count
    t.Abre();
    Filas(t, {{"MAT", "P1", 1}});
    t.Inserta();
    EXPECT_EQ(t.Estado(), EstadoTabla::Insertando);
    EXPECT_FALSE(t.Modificado());
    EXPECT_EQ(t("ASIG").ComoTexto(), ".");
    t.Primero();
    EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 1);

    // A modified one is posted by the same move.
    t.Anade();
    t("PROF").FijaTexto("P2");
    EXPECT_TRUE(t.Modificado());
    t.Primero();
    EXPECT_EQ(t.NumRegistros(), 2);
    EXPECT_EQ(Columna(t, "ASIG"), (V{"MAT", "."}));
}

// A row inserted beside the current one with the caller's own values shows
// where writing it puts it (after the rows of an equal key), stays there once
// written, and, untouched, still goes when left: the caller's values are
// defaults as the rules' are.
TEST_F(TablaPrueba, InsertarEnSuSitioMuestraLaFilaDondeQuedaAlEscribirla)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG"}));
    struct Caso
    {
        const char* indice; // "" for the records' order
        int actual;         // the row the cursor is on
        int fila;           // where the new row shows and stays
        V orden;            // PROF of every row once written
    };
    const Caso casos[] = {
        {"N", 0, 1, {"P1", "NUE", "P2", "P3", "P4"}},
        // Rows of an equal number: after the last of them.
        {"N", 1, 3, {"P1", "P2", "P3", "NUE", "P4"}},
        {"N", 3, 4, {"P1", "P2", "P3", "P4", "NUE"}},
        {"ASIG", 0, 1, {"P1", "NUE", "P2", "P3", "P4"}},
        {"", 0, 4, {"P1", "P2", "P3", "P4", "NUE"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.indice) + " on row " + std::to_string(c.actual));
        Tabla t("Prueba", "Asig");
        t.Abre();
        t.VaciaTabla();
        Filas(t, {{"a", "P1", 1}, {"b", "P2", 2}, {"b2", "P3", 2}, {"c", "P4", 3}});
        t.FijaIndice(c.indice);
        t.AlNuevoRegistro = [](Tabla& x) { x("PROF").FijaTexto("P9"); };
        ASSERT_TRUE(t.IrAFilaVisible(c.actual));
        const std::string n = t("N").ComoTexto(), asig = t("ASIG").ComoTexto();
        const auto valores = [&](Tabla& x) {
            x("N").FijaTexto(n);
            x("ASIG").FijaTexto(asig);
        };
        t.InsertaEnSuSitio(valores);
        EXPECT_FALSE(t.Modificado()) << "the caller's values are defaults";
        EXPECT_EQ(t.FilasVisibles(), 5);
        EXPECT_EQ(t.FilaVisibleActual(), c.fila);
        EXPECT_EQ(t.RegistroEnFila(c.fila), -1);
        EXPECT_EQ(t.TextoEnFila(c.fila, t("PROF").Indice()), "P9") << "the rules ran first";
        // Untouched, it goes when left.
        t.Primero();
        EXPECT_EQ(t.NumRegistros(), 4);
        // Typed into and written, it stays where it showed.
        ASSERT_TRUE(t.IrAFilaVisible(c.actual));
        t.InsertaEnSuSitio(valores);
        t("PROF").FijaTexto("NUE");
        t.Publica();
        EXPECT_EQ(t.FilaVisibleActual(), c.fila);
        EXPECT_EQ(Columna(t, "PROF"), c.orden);
    }
}

TEST_F(TablaPrueba, ManejadorDeNuevoRegistroQueVaAlPrimeroOPublica)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "P1", 1}});
    // "No free slot": the handler moves to the first row, dropping the new one.
    t.AlNuevoRegistro = [](Tabla& x) {
        x("ASIG").FijaTexto("NUE");
        x.Primero();
    };
    t.Inserta();
    EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 1);
    // New teachers are posted by the handler itself.
    t.AlNuevoRegistro = [](Tabla& x) {
        x("ASIG").FijaTexto("PUB");
        x.Publica();
    };
    t.Anade();
    EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 2);
    EXPECT_EQ(t("ASIG").ComoTexto(), "PUB");
}

TEST_F(TablaPrueba, AbortoSilenciosoDejaFilaYTablaIntactas)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "P1", 1}, {"LEN", "P2", 2}});
    std::string antes;
    ASSERT_TRUE(LeeArchivo(dir / "Asig.dbf", antes));

    t.AlNuevoRegistro = [](Tabla&) { Aborta(); };
    EXPECT_THROW(t.Inserta(), AbortoSilencioso);
    EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
    EXPECT_FALSE(SinAborto([&] { t.Anade(); }));
    t.AlNuevoRegistro = nullptr;

    t.AntesDePublicar = [](Tabla&) { Aborta(); };
    t.Primero();
    t.Edita();
    t("ASIG").FijaTexto("XXX");
    EXPECT_THROW(t.Publica(), AbortoSilencioso);
    EXPECT_EQ(t.Estado(), EstadoTabla::Editando); // still editing: nothing written
    t.Cancela();
    EXPECT_EQ(t("ASIG").ComoTexto(), "MAT");
    t.AntesDePublicar = nullptr;

    t.AntesDeBorrar = [](Tabla&) { Aborta(); };
    EXPECT_THROW(t.Borra(), AbortoSilencioso);
    EXPECT_EQ(t.NumRegistros(), 2);

    std::string despues;
    ASSERT_TRUE(LeeArchivo(dir / "Asig.dbf", despues));
    EXPECT_EQ(antes, despues);
}

TEST_F(TablaPrueba, EditarPublicarCancelarYBorrar)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.Abre();
    t.Edita(); // on an empty table: an insert
    EXPECT_EQ(t.Estado(), EstadoTabla::Insertando);
    t.Cancela();
    Filas(t, {{"A", "", 1}, {"B", "", 2}, {"C", "", 3}});
    t.Primero();
    t.Edita();
    t("ASIG").FijaTexto("Z");
    t.Cancela();
    EXPECT_EQ(t("ASIG").ComoTexto(), "A");
    t.Siguiente();
    t.Borra(); // B: the cursor moves to C
    EXPECT_EQ(t("ASIG").ComoTexto(), "C");
    t.Borra(); // the last row: the cursor moves to the new last
    EXPECT_EQ(t("ASIG").ComoTexto(), "A");
    EXPECT_EQ(t.NumRegistros(), 1);
    // Inserting before the current row, then posting.
    t.Inserta();
    EXPECT_EQ(t.NumSecuencia(), 1);
    t("ASIG").FijaTexto("Y");
    t.Publica();
    EXPECT_EQ(Columna(t, "ASIG"), (V{"A", "Y"})); // no index: file order
    // Deleted rows stay in the file, flagged, until the table is packed.
    t.Cierra();
    EXPECT_EQ(LeeEstructuraDbf(dir / "Asig.dbf").numRegistros, 4u);
    t.EmpaquetaTabla();
    EXPECT_EQ(LeeEstructuraDbf(dir / "Asig.dbf").numRegistros, 2u);
}

TEST_F(TablaPrueba, EofYBofComoEnLosRecorridos)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"A", "", 1}, {"B", "", 2}, {"C", "", 3}});
    std::vector<std::string> alReves;
    for (t.Ultimo(); !t.Bof(); t.Anterior())
        alReves.push_back(t("ASIG").ComoTexto());
    EXPECT_EQ(alReves, (V{"C", "B", "A"}));
    t.Primero();
    EXPECT_EQ(t.MueveDe(10), 2);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.MueveDe(-1), -1);
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t("ASIG").ComoTexto(), "B");
    EXPECT_EQ(t.NumSecuencia(), 2);
    EXPECT_EQ(t.NumRegistro(), 2);
}

TEST_F(TablaPrueba, EventosDeDesplazamientoYCambioDeDatos)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    int desplazados = 0;
    std::vector<std::string> cambios;
    t.DespuesDeDesplazar = [&](Tabla&) { ++desplazados; };
    t.AlCambiarDatos = [&](Tabla&, Campo* c) { cambios.push_back(c ? c->Nombre() : "*"); };
    t.Abre();
    Filas(t, {{"A", "", 1}});
    cambios.clear();
    desplazados = 0;
    t.Edita();
    t("PROF").FijaTexto("P");
    t.Publica();
    EXPECT_EQ(cambios, (V{"PROF", "*"}));

    // Disabled dependent views hear nothing until the outermost enable.
    cambios.clear();
    t.DesactivaControles();
    t.DesactivaControles();
    t.Primero();
    t.Ultimo();
    t.ActivaControles();
    EXPECT_TRUE(cambios.empty());
    EXPECT_TRUE(t.ControlesDesactivados());
    t.ActivaControles();
    EXPECT_EQ(cambios, (V{"*"}));
    EXPECT_EQ(desplazados, 2); // scrolling is reported regardless

    int suscripcion = 0;
    int id = t.Suscribe([&](Tabla&, Campo*) { ++suscripcion; });
    t.Primero();
    t.Desuscribe(id);
    t.Primero();
    EXPECT_EQ(suscripcion, 1);
}

// ---------------------------------------------------------------------------
// Sharing a file

TEST_F(TablaPrueba, DosObjetosSobreUnArchivoSeVenAlMomento)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG", "PROF"}));
    Tabla a("Prueba", "Asig"), b("Prueba", "ASIG.DBF");
    a.FijaIndice("ASIG");
    b.FijaIndice("PROF");
    a.Abre();
    b.Abre();
    Filas(a, {{"MAT", "P2", 1}, {"LEN", "P1", 2}});
    EXPECT_EQ(b.NumRegistros(), 2);
    EXPECT_EQ(Columna(b, "ASIG"), (V{"LEN", "MAT"})); // b's own order (PROF)
    EXPECT_EQ(Columna(a, "ASIG"), (V{"LEN", "MAT"}));

    // Each keeps its own row; an edit through one is seen by the other.
    a.Primero();
    b.Ultimo();
    EXPECT_EQ(b("ASIG").ComoTexto(), "MAT");
    a.Edita();
    a("PROF").FijaTexto("P0");
    EXPECT_EQ(b("PROF").ComoTexto(), "P2"); // not posted yet
    a.Publica();
    EXPECT_EQ(a("ASIG").ComoTexto(), "LEN");
    EXPECT_EQ(Columna(b, "PROF"), (V{"P0", "P2"}));

    // A row deleted under the other's cursor moves it to the row that followed.
    b.Primero(); // LEN
    a.FijaIndice("N");
    a.Ultimo(); // LEN
    a.Borra();
    EXPECT_EQ(b.NumRegistros(), 1);
    EXPECT_EQ(b("ASIG").ComoTexto(), "MAT");

    // The file is shared while either is open: it cannot be recreated.
    Tabla c("Prueba", "asig");
    c.DefCampos() = CamposAsig();
    EXPECT_THROW(c.CreaTabla(), ErrorTabla);
    EXPECT_THROW(c.BorraTabla(), ErrorTabla);
}

// One table reached by other paths (through a link to its folder, or
// spelled through another folder) is the same table in this process: what
// one object posts, the others show at once, and while any is open none
// can make it afresh; also once a whole new file has taken its name.
TEST_F(TablaPrueba, UnaTablaPorOtroCaminoEsLaMisma)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG", "PROF"}));
    CarpetaTemporal otra;
    std::filesystem::create_directory_symlink(dir.Ruta(), otra / "enlace");
    std::filesystem::create_directory(dir / "sub");
    BaseDatos porEnlace{"PorEnlace", otra / "enlace"}, porOtra{"PorOtra", dir / "sub" / ".."};
    Tabla a("Prueba", "Asig");
    a.Abre();
    for (const char* base : {"PorEnlace", "PorOtra"}) {
        SCOPED_TRACE(base);
        Tabla b(base, "Asig");
        b.Abre();
        Filas(a, {{"MAT", "P1", 1}});
        EXPECT_EQ(b.NumRegistros(), a.NumRegistros());
        Filas(b, {{"LEN", "P2", 2}});
        EXPECT_EQ(a.NumRegistros(), b.NumRegistros());
        Tabla c(base, "asig");
        c.DefCampos() = CamposAsig();
        EXPECT_THROW(c.CreaTabla(), ErrorTabla);
        // A whole new file at the name: still the one table.
        a.VaciaTabla();
        EXPECT_EQ(b.NumRegistros(), 0);
        Tabla d(base, "Asig");
        d.Abre();
        Filas(d, {{"FIS", "P3", 3}});
        EXPECT_EQ(a.NumRegistros(), 1);
        EXPECT_EQ(b.NumRegistros(), 1);
    }
}

// A table made with its indexes leaves them known to this process for its
// file; once its folder is removed, a folder made later, which the disk may
// well give the freed inode, is another folder: its table of the same name
// opens with no index it was not made with.
TEST_F(TablaPrueba, UnaCarpetaNuevaNoHeredaLosIndicesDeUnaBorrada)
{
    namespace fs = std::filesystem;
    const fs::path vieja = dir / "vieja", suelta = dir / "suelta";
    auto identidad = [](const fs::path& p) {
        struct stat st
        {
        };
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return std::pair(st.st_dev, st.st_ino);
    };
    auto nombre = [](const fs::path& carpeta) { return (carpeta / "Conex.dbf").string(); };
    for (const fs::path& c : {vieja, suelta}) {
        fs::create_directory(c);
        Tabla t("", nombre(c));
        t.DefCampos() = CamposAsig();
        if (c == vieja) t.DefIndices() = TagsSimples({"N", "ASIG"});
        t.CreaTabla();
    }
    const auto antes = identidad(vieja);
    fs::remove_all(vieja);

    // Folders made until one has the removed folder's identity, as a disk
    // that reuses inodes soon gives it (the lowest free one of its group).
    fs::path nueva;
    bool mismaIdentidad = false;
    for (int i = 0; i < 2000 && !mismaIdentidad; ++i) {
        nueva = dir / ("nueva" + std::to_string(i));
        fs::create_directory(nueva);
        mismaIdentidad = identidad(nueva) == antes;
    }
    RecordProperty("identidad_reutilizada", mismaIdentidad ? "si" : "no");
    // Made elsewhere and copied in: nothing registers it here.
    fs::copy_file(nombre(suelta), nombre(nueva));
    Tabla conex("", nombre(nueva));
    conex.Abre();
    EXPECT_TRUE(conex.NombresIndices().empty()) << "the removed folder's table's indexes were taken";
}

TEST_F(TablaPrueba, LoPublicadoEstaEnDiscoAlVolverYOtroProgramaLoVeTrasRefrescar)
{
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "P1", 1}});
    {
        ArchivoDbf otro; // what another program reads
        otro.Abre(dir / "Asig.dbf");
        ASSERT_EQ(otro.NumRegistros(), 1u);
        EXPECT_EQ(TextoDeCampo(otro.Campos()[3], otro.BytesCampo(0, 3)), "MAT");
    }
    // Another program appends a row: seen after a refresh.
    {
        ArchivoDbf otro;
        otro.Abre(dir / "Asig.dbf");
        std::string r = otro.RegistroVacio();
        r.replace(static_cast<size_t>(otro.Campos()[3].desplazamiento), 4, "FIS ");
        otro.Anade(r);
    }
    EXPECT_EQ(t.NumRegistros(), 1);
    t.Refresca();
    EXPECT_EQ(t.NumRegistros(), 2);
    EXPECT_EQ(Columna(t, "ASIG"), (V{"MAT", "FIS"}));
}

// One more object on a table this process has open finds the file as an
// open of its own would: refused while another program keeps the table's
// lock, the first object left as it was; and with what another program has
// written meanwhile, which the first object then shows too.
TEST_F(TablaPrueba, OtroObjetoSobreUnaTablaAbiertaLaEncuentraComoUnaApertura)
{
    auto espera = tvtest::Instalado(FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    Crea("Asig", CamposAsig());
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "P1", 1}});
    {
        const tvtest::DuenoDetenido dueno(dir / "Asig.dbf");
        ASSERT_TRUE(dueno.Detenido());
        Tabla otro("Prueba", "Asig");
        EXPECT_THROW(otro.Abre(), ErrorTablaRetenida);
        EXPECT_FALSE(otro.Activa());
        EXPECT_EQ(Columna(t, "ASIG"), (V{"MAT"}));
    }
    {
        ArchivoDbf otroPrograma;
        otroPrograma.Abre(dir / "Asig.dbf");
        std::string r = otroPrograma.RegistroVacio();
        r.replace(static_cast<size_t>(otroPrograma.Campos()[3].desplazamiento), 4, "FIS ");
        otroPrograma.Anade(r);
    }
    Tabla otro("Prueba", "Asig");
    otro.Abre();
    EXPECT_EQ(Columna(otro, "ASIG"), (V{"MAT", "FIS"}));
    EXPECT_EQ(Columna(t, "ASIG"), (V{"MAT", "FIS"}));
}

TEST_F(TablaPrueba, UnaEscrituraFallidaNoDejaLaTablaAMedias)
{
    Crea("t", {{"A", TipoCampo::Caracter, 200}});
    Tabla t("Prueba", "t");
    t.Abre();
    t.Anade();
    t("A").FijaTexto("uno");
    t.Publica();
    std::string antes;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", antes));

    // A file-size limit makes the next append fail half way.
    bool fallo = false;
    {
        LimiteArchivos limite(antes.size() + 50);
        t.Anade();
        t("A").FijaTexto("dos");
        try {
            t.Publica();
        } catch (const ErrorTabla&) {
            fallo = true;
        }
    }
    ASSERT_TRUE(fallo);
    EXPECT_EQ(t.Estado(), EstadoTabla::Insertando); // the row is still there to retry
    t.Cancela();
    EXPECT_EQ(t.NumRegistros(), 1);
    std::string despues;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", despues));
    EXPECT_EQ(antes, despues);
    t.Anade();
    t("A").FijaTexto("dos");
    t.Publica();
    EXPECT_EQ(t.NumRegistros(), 2);
}

TEST_F(TablaPrueba, UnLoteDeFilasLlegaAlDiscoJuntoOSeQuitaEntero)
{
    Crea("t", {{"A", TipoCampo::Caracter, 200}});
    Tabla t("Prueba", "t");
    t.Abre();
    auto anade = [&t](const char* a) {
        t.Anade();
        t("A").FijaTexto(a);
        t.Publica();
    };
    auto enDisco = [this] {
        ArchivoDbf otro; // what another program reads
        otro.Abre(dir / "t.dbf");
        V r;
        for (uint32_t i = 0; i < otro.NumRegistros(); ++i)
            r.push_back(TextoDeCampo(otro.Campos()[0], otro.BytesCampo(i, 0)));
        return r;
    };
    anade("uno");
    {
        LoteTabla lote(t);
        anade("dos");
        anade("tres");
        // A row of the batch edited before it reaches the disk.
        t.Anterior();
        t.Edita();
        t("A").FijaTexto("dos bis");
        t.Publica();
        EXPECT_EQ(Columna(t, "A"), (V{"uno", "dos bis", "tres"}));
        EXPECT_EQ(enDisco(), (V{"uno"}));
        lote.Termina();
        EXPECT_EQ(enDisco(), (V{"uno", "dos bis", "tres"}));
    }
    std::string antes;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", antes));

    // A file-size limit makes the batch's write fail: neither the file nor
    // the table keeps any row of it.
    {
        LoteTabla lote(t);
        anade("cuatro");
        anade("cinco");
        LimiteArchivos limite(antes.size() + 300);
        EXPECT_THROW(lote.Termina(), ErrorTabla);
    }
    EXPECT_EQ(Columna(t, "A"), (V{"uno", "dos bis", "tres"}));
    std::string despues;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", despues));
    EXPECT_EQ(antes, despues);

    // A batch left without Termina still reaches the disk.
    {
        LoteTabla lote(t);
        anade("seis");
    }
    EXPECT_EQ(enDisco(), (V{"uno", "dos bis", "tres", "seis"}));
}

TEST_F(TablaPrueba, UnLoteDeReescriturasLlegaAlDiscoAlFinalOVuelveComoEstaba)
{
    Crea("t", {{"A", TipoCampo::Caracter, 200}});
    Tabla t("Prueba", "t");
    t.Abre();
    auto pon = [&t](int fila, const char* a) {
        ASSERT_TRUE(t.IrAFilaVisible(fila));
        t.Edita();
        t("A").FijaTexto(a);
        t.Publica();
    };
    auto enDisco = [this] {
        ArchivoDbf otro;
        otro.Abre(dir / "t.dbf");
        V r;
        for (uint32_t i = 0; i < otro.NumRegistros(); ++i)
            r.push_back(TextoDeCampo(otro.Campos()[0], otro.BytesCampo(i, 0)));
        return r;
    };
    for (const char* a : {"uno", "dos", "tres", "cuatro"}) {
        t.Anade();
        t("A").FijaTexto(a);
        t.Publica();
    }
    {
        // Rows apart and side by side, one of them twice.
        LoteTabla lote(t);
        pon(0, "UNO");
        pon(2, "TRES");
        pon(3, "CUATRO");
        pon(0, "Uno");
        EXPECT_EQ(enDisco(), (V{"uno", "dos", "tres", "cuatro"}));
        lote.Termina();
    }
    EXPECT_EQ(enDisco(), (V{"Uno", "dos", "TRES", "CUATRO"}));
    std::string antes;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", antes));

    // A batch that rewrites and appends and cannot be written: the rewritten
    // row comes back in the table and stays as it was on disk.
    {
        LoteTabla lote(t);
        pon(1, "DOS");
        t.Anade();
        t("A").FijaTexto("cinco");
        t.Publica();
        LimiteArchivos limite(antes.size() + 100);
        EXPECT_THROW(lote.Termina(), ErrorTabla);
    }
    EXPECT_EQ(Columna(t, "A"), (V{"Uno", "dos", "TRES", "CUATRO"}));
    std::string despues;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", despues));
    EXPECT_EQ(antes, despues);
}

// A table emptied and filled again within a batch reaches the disk in one
// whole write at the batch's end; a batch that cannot be written leaves the
// file byte for byte as it was and gives the table its rows back.
TEST_F(TablaPrueba, VaciadaDentroDeUnLoteSeEscribeUnaVezOQuedaComoEstaba)
{
    Crea("t", {{"A", TipoCampo::Caracter, 200}});
    Tabla t("Prueba", "t");
    t.Abre();
    for (const char* a : {"uno", "dos", "tres"})
        Pon(t, -1, a);
    int escrituras = 0;
    {
        const SondaDisco anterior = InstalaSondaDisco([&](PasoDisco paso, const std::filesystem::path&) {
            escrituras += paso == PasoDisco::Renombrado ? 1 : 0;
            return true;
        });
        LoteTabla lote(t);
        Pon(t, 0, "UNO");
        t.VaciaTabla();
        EXPECT_EQ(EnDisco("t.dbf"), (V{"uno", "dos", "tres"})) << "emptied before the batch ends";
        Pon(t, -1, "cuatro");
        Pon(t, -1, "cinco");
        lote.Termina();
        InstalaSondaDisco(anterior);
    }
    EXPECT_EQ(escrituras, 1);
    EXPECT_EQ(EnDisco("t.dbf"), (V{"cuatro", "cinco"}));
    EXPECT_EQ(Columna(t, "A"), (V{"cuatro", "cinco"}));

    std::string antes;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", antes));
    {
        LoteTabla lote(t);
        t.VaciaTabla();
        for (int i = 0; i < 8; ++i)
            Pon(t, -1, "seis");
        LimiteArchivos limite(antes.size() + 300);
        EXPECT_THROW(lote.Termina(), ErrorTabla);
    }
    EXPECT_EQ(Columna(t, "A"), (V{"cuatro", "cinco"}));
    std::string despues;
    ASSERT_TRUE(LeeArchivo(dir / "t.dbf", despues));
    EXPECT_EQ(antes, despues);
}

// A write error that lasts from some step on (every write, flush and rename
// refused from there): a batch of rewritten and appended rows, and a single
// append failing in its row's writes, leave the file byte for byte as it was
// and the table's rows too. (A single append whose count cannot be written
// needs one write to put the end mark back.)
TEST_F(TablaPrueba, UnFalloQueDuraDejaElArchivoIntacto)
{
    Crea("t", {{"A", TipoCampo::Caracter, 20}});
    Tabla t("Prueba", "t");
    t.Abre();
    for (const char* a : {"uno", "dos", "tres"}) {
        t.Anade();
        t("A").FijaTexto(a);
        t.Publica();
    }
    enum class Que { Lote, Fila };
    for (Que que : {Que::Lote, Que::Fila})
        for (int desde = 1;; ++desde) {
            SCOPED_TRACE((que == Que::Lote ? "lote, fallo desde el paso " : "fila, fallo desde el paso ") +
                         std::to_string(desde));
            std::string antes;
            ASSERT_TRUE(LeeArchivo(dir / "t.dbf", antes));
            const V filas = Columna(t, "A");
            int paso = 0;
            bool fallo = false;
            std::string mensaje;
            {
                auto sonda = tvtest::Instalado(
                    InstalaSondaDisco,
                    SondaDisco([&](PasoDisco, const std::filesystem::path&) { return ++paso < desde; }));
                try {
                    if (que == Que::Lote) {
                        LoteTabla lote(t);
                        for (int fila : {0, 2}) {
                            ASSERT_TRUE(t.IrAFilaVisible(fila));
                            t.Edita();
                            t("A").FijaTexto("nueva " + std::to_string(desde));
                            t.Publica();
                        }
                        t.Anade();
                        t("A").FijaTexto("anadida");
                        t.Publica();
                        lote.Termina();
                    } else {
                        t.Anade();
                        t("A").FijaTexto("anadida");
                        t.Publica();
                    }
                } catch (const ErrorTabla& e) {
                    fallo = true;
                    mensaje = e.what();
                    if (t.Estado() != EstadoTabla::Navegando) t.Cancela();
                }
            }
            if (!fallo || (que == Que::Fila && desde > 2)) break; // the whole write went through
            std::string despues;
            ASSERT_TRUE(LeeArchivo(dir / "t.dbf", despues));
            if (mensaje.find("asegurar") != std::string::npos) {
                // Only the folder's flush failed, the new file in place: said,
                // and the table holds what the file holds.
                t.Cierra();
                t.Abre();
                EXPECT_NE(antes, despues);
                break;
            }
            EXPECT_EQ(antes, despues) << mensaje;
            EXPECT_EQ(Columna(t, "A"), filas);
            if (HasFailure()) return;
        }
}

// The file a write has put in place cannot be opened again (too many open
// files): the table shows what that file holds, and refuses every write
// until it can open it, instead of writing into the file the rename
// replaced, which nobody reads any more.
TEST_F(TablaPrueba, SinPoderReabrirLaTablaSigueAlDiscoYNoEscribeEnElArchivoSustituido)
{
    enum class Que { Lote, Vaciado };
    for (Que que : {Que::Lote, Que::Vaciado}) {
        SCOPED_TRACE(que == Que::Lote ? "lote" : "vaciado");
        Crea("t", {{"A", TipoCampo::Caracter, 200}});
        Tabla t("Prueba", "t");
        t.FijaApertura(Apertura::Trabajo); // no folder flush: the first open after the rename is the table's
        t.Abre();
        Pon(t, -1, "uno");
        Pon(t, -1, "dos");
        const V esperadas = que == Que::Lote ? V{"UNO", "DOS"} : V{};
        {
            SinDescriptoresTrasRenombrar sinDescriptores;
            std::string mensaje;
            try {
                if (que == Que::Lote) {
                    // Every row rewritten: the batch goes as a whole new file.
                    LoteTabla lote(t);
                    Pon(t, 0, "UNO");
                    Pon(t, 1, "DOS");
                    lote.Termina();
                } else {
                    t.VaciaTabla();
                }
            } catch (const ErrorTabla& e) {
                mensaje = e.what();
            }
            const V enMemoria = Columna(t, "A");
            bool rehusa = false;
            try {
                Pon(t, -1, "tres");
            } catch (const ErrorTabla&) {
                rehusa = true;
            }
            t.Cancela();
            // Descriptors back before any check speaks: a failure's report needs them.
            sinDescriptores.Restaura();
            EXPECT_NE(mensaje.find("no se puede abrir (demasiados archivos abiertos)"), std::string::npos)
                << mensaje;
            EXPECT_EQ(enMemoria, esperadas);
            EXPECT_TRUE(rehusa);
        }
        EXPECT_EQ(EnDisco("t.dbf"), esperadas);
        EXPECT_EQ(Columna(t, "A"), esperadas);
        // It opens again: the next row goes to the file in place.
        Pon(t, -1, "tres");
        V conTres = esperadas;
        conTres.push_back("tres");
        EXPECT_EQ(EnDisco("t.dbf"), conTres);
        EXPECT_EQ(Columna(t, "A"), conTres);
    }
}

// A small batch on a work table is written over the file itself, as a row
// is (a whole new file would cost the whole table for one row): the file
// stays the same file, with nothing left past its end. However it is cut
// short (one step failing, a failure that lasts, a kill), the file is what
// it was before, byte for byte: at once, or, when even putting the old
// bytes back fails, at the next open, the table refusing writes until then.
TEST_F(TablaPrueba, UnLotePequenoSeEscribeEnSuSitioYCortadoVuelveComoEstaba)
{
    Crea("t", {{"A", TipoCampo::Caracter, 20}});
    const auto ruta = dir / "t.dbf";
    auto nodo = [&] { return Nodo(ruta); };
    auto tamano = [&] { return std::filesystem::file_size(ruta); };
    auto abre = [](Tabla& t) {
        t.FijaApertura(Apertura::Trabajo);
        t.Abre();
    };
    Tabla t("Prueba", "t");
    abre(t);
    for (int i = 0; i < 10; ++i)
        Pon(t, -1, "fila" + std::to_string(i));
    const auto mismo = nodo();
    {
        LoteTabla lote(t);
        Pon(t, 0, "cero");
        lote.Termina();
    }
    {
        LoteTabla lote(t);
        Pon(t, 2, "dos");
        Pon(t, 3, "tres");
        Pon(t, -1, "diez");
        lote.Termina();
    }
    EXPECT_EQ(nodo(), mismo);
    EXPECT_EQ(EnDisco("t.dbf"), (V{"cero", "fila1", "dos", "tres", "fila4", "fila5", "fila6", "fila7",
                                   "fila8", "fila9", "diez"}));
    EXPECT_EQ(tamano(), 65u + 11 * 21 + 1);

    // The batch cut short: rows 1 and 5 rewritten and one appended.
    auto lote = [&](Tabla& tabla, int vuelta) {
        LoteTabla l(tabla);
        Pon(tabla, 1, "uno " + std::to_string(vuelta));
        Pon(tabla, 5, "cinco " + std::to_string(vuelta));
        Pon(tabla, -1, "nueva " + std::to_string(vuelta));
        l.Termina();
    };
    enum class Corte { UnPaso, Dura, Muerte };
    for (Corte corte : {Corte::UnPaso, Corte::Dura, Corte::Muerte})
        for (int desde = 1;; ++desde) {
            SCOPED_TRACE((corte == Corte::UnPaso ? "un paso, "
                          : corte == Corte::Dura ? "dura, "
                                                 : "muerte, ") +
                         std::string("paso ") + std::to_string(desde));
            std::string antes;
            ASSERT_TRUE(LeeArchivo(ruta, antes));
            const V filas = Columna(t, "A");
            bool cortado = false;
            if (corte == Corte::Muerte) {
                t.Cierra();
                const pid_t hijo = ::fork();
                ASSERT_GE(hijo, 0);
                if (hijo == 0) {
                    int paso = 0;
                    InstalaSondaDisco([&](PasoDisco, const std::filesystem::path&) {
                        if (++paso == desde) ::_exit(3);
                        return true;
                    });
                    Tabla enHijo("Prueba", "t");
                    abre(enHijo);
                    lote(enHijo, desde);
                    ::_exit(0);
                }
                int estado = 0;
                tvtest::EsperaHijo(hijo, estado);
                ASSERT_TRUE(WIFEXITED(estado));
                cortado = WEXITSTATUS(estado) == 3;
                // Whoever reads the file next finds it whole: a copy for
                // another program too.
                CopiaEmpaquetadaDbf(ruta, dir / "copia.dbf", Apertura::Trabajo);
                if (cortado) {
                    EXPECT_EQ(EnDisco("copia.dbf"), filas);
                }
                abre(t);
            } else {
                int paso = 0;
                std::string mensaje;
                {
                    auto sonda = tvtest::Instalado(
                        InstalaSondaDisco, SondaDisco([&](PasoDisco, const std::filesystem::path&) {
                            ++paso;
                            return corte == Corte::UnPaso ? paso != desde : paso < desde;
                        }));
                    try {
                        lote(t, desde);
                    } catch (const ErrorTabla& e) {
                        cortado = true;
                        mensaje = e.what();
                    }
                    if (cortado && !t.Archivo()->Abierto()) {
                        // The old bytes could not go back: nothing is written over
                        // the file while it stays so.
                        EXPECT_NE(mensaje.find("al abrirla de nuevo"), std::string::npos) << mensaje;
                        EXPECT_THROW(Pon(t, 0, "no"), ErrorTabla);
                        t.Cancela();
                    }
                }
                if (cortado) (void)EnDisco("t.dbf", 0, Apertura::Trabajo); // the next open
            }
            if (!cortado) break; // the whole batch went through
            std::string despues;
            ASSERT_TRUE(LeeArchivo(ruta, despues));
            EXPECT_TRUE(antes == despues);
            EXPECT_EQ(Columna(t, "A"), filas);
            EXPECT_EQ(nodo(), mismo);
            Pon(t, 0, "sigue " + std::to_string(desde)); // writes again
            if (HasFailure()) return;
        }
}

// Whose a table is follows its objects: a file read as another's by one
// object and opened as the program's own by a second is written through
// both; a file opened as the program's own and then as a work table (or
// made one while open) writes its small batches in place.
TEST_F(TablaPrueba, ElModoDeUnArchivoCompartidoEsElDelObjetoQueMasPide)
{
    Crea("t", {{"A", TipoCampo::Caracter, 20}});
    const auto ruta = dir / "t.dbf";
    auto nodo = [&] { return Nodo(ruta); };
    {
        Tabla ajena("Prueba", "t");
        ajena.FijaApertura(Apertura::Ajena);
        ajena.Abre();
        EXPECT_THROW(Pon(ajena, -1, "no"), ErrorTabla);
        ajena.Cancela();
        Tabla propia("Prueba", "t");
        propia.Abre();
        for (int i = 0; i < 10; ++i)
            Pon(propia, -1, "fila" + std::to_string(i));
        ajena.Refresca();
        EXPECT_EQ(Columna(ajena, "A").size(), 10u);
    }
    enum class Como { SegundoObjeto, AlAbrirlo };
    for (Como como : {Como::SegundoObjeto, Como::AlAbrirlo}) {
        SCOPED_TRACE(como == Como::SegundoObjeto ? "segundo objeto" : "hecha de trabajo abierta");
        Tabla propia("Prueba", "t");
        propia.Abre();
        Tabla trabajo("Prueba", "t");
        if (como == Como::SegundoObjeto) {
            trabajo.FijaApertura(Apertura::Trabajo);
            trabajo.Abre();
        } else {
            trabajo.Abre();
            trabajo.FijaApertura(Apertura::Trabajo);
        }
        const auto antes = nodo();
        {
            LoteTabla lote(trabajo);
            Pon(trabajo, 0, "cero");
            lote.Termina();
        }
        EXPECT_EQ(nodo(), antes);
        EXPECT_EQ(EnDisco("t.dbf")[0], "cero");
    }
}

namespace {

// Field A of every row of the file at `p`, read by `lee` in a process of
// its own that runs as a user who may not write the file (as root drops to
// "nobody"; otherwise the file is made read-only for it), one row a line.
V LeidoPorOtroUsuario(const std::filesystem::path& p,
                      const std::function<V(const std::filesystem::path&)>& lee)
{
    int tubo[2];
    if (::pipe(tubo) != 0) return {"(sin tubo)"};
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        if (::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        } else if (::chmod(p.c_str(), 0444) != 0) {
            ::_exit(2);
        }
        std::string salida;
        try {
            for (const std::string& f : lee(p))
                salida += f + "\n";
        } catch (const ErrorTabla& e) {
            salida = std::string("(error) ") + e.what();
        }
        if (::write(tubo[1], salida.data(), salida.size()) != static_cast<ssize_t>(salida.size())) ::_exit(3);
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string leido;
    if (!tvtest::LeeHastaElFin(tubo[0], leido)) ::kill(hijo, SIGKILL);
    ::close(tubo[0]);
    int estado = 0;
    tvtest::EsperaHijo(hijo, estado);
    if (::geteuid() != 0) ::chmod(p.c_str(), 0644);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return {"(el lector acaba mal)"};
    V r;
    for (size_t at = 0, fin; (fin = leido.find('\n', at)) != std::string::npos; at = fin + 1)
        r.push_back(leido.substr(at, fin - at));
    if (r.empty() && !leido.empty()) r.push_back(leido);
    return r;
}

// While it lives, the file cannot be written by anyone, root included (the
// immutable attribute); `Puesto` says whether the file system took it.
class Inmutable
{
  public:
    explicit Inmutable(const std::filesystem::path& p) : fd_(::open(p.c_str(), O_RDONLY | O_CLOEXEC))
    {
        int f = 0;
        puesto_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &f) == 0 && (f |= FS_IMMUTABLE_FL, true) &&
                  ::ioctl(fd_, FS_IOC_SETFLAGS, &f) == 0;
    }
    ~Inmutable()
    {
        int f = 0;
        if (puesto_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &f) == 0) {
            f &= ~FS_IMMUTABLE_FL;
            (void)::ioctl(fd_, FS_IOC_SETFLAGS, &f);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    Inmutable(const Inmutable&) = delete;
    Inmutable& operator=(const Inmutable&) = delete;
    bool Puesto() const { return puesto_; }

  private:
    int fd_;
    bool puesto_ = false;
};

// Field A of every row of a work table's file as `ArchivoDbf` opens it.
V DeTrabajo(const std::filesystem::path& p)
{
    ArchivoDbf a;
    a.Abre(p, Apertura::Trabajo);
    V r;
    for (uint32_t i = 0; i < a.NumRegistros(); ++i)
        r.push_back(TextoDeCampo(a.Campos()[0], a.BytesCampo(i, 0)));
    return r;
}

// A work table of 200 rows, and the batch the next tests cut short: 12 rows
// rewritten, 3 appended.
struct LoteDe200
{
    V viejas, nuevas;
    std::string original;
};

} // namespace

class LoteDeTrabajo : public TablaPrueba
{
  protected:
    std::filesystem::path ruta = dir / "t.dbf";
    LoteDe200 l;

    void SetUp() override
    {
        std::filesystem::permissions(
            dir.Ruta(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                            std::filesystem::perms::others_exec);
        Crea("t", {{"A", TipoCampo::Caracter, 20}});
        Tabla t("Prueba", "t");
        t.FijaApertura(Apertura::Trabajo);
        t.Abre();
        {
            LoteTabla lote(t);
            for (int i = 0; i < 200; ++i)
                Pon(t, -1, "fila" + std::to_string(i));
            lote.Termina();
        }
        l.viejas = Columna(t, "A");
        t.Cierra();
        l.nuevas = l.viejas;
        for (int k = 0; k < 12; ++k)
            l.nuevas[static_cast<size_t>(k * 16 + 3)] = "nueva" + std::to_string(k);
        for (int k = 0; k < 3; ++k)
            l.nuevas.push_back("anadida" + std::to_string(k));
        ASSERT_TRUE(LeeArchivo(ruta, l.original));
    }

    struct Lector
    {
        const char* nombre;
        std::function<V()> lee;
    };
    // What reads the table as another program: its open, by the file and
    // by a table object, and its copies, packed and whole.
    std::vector<Lector> Lectores()
    {
        return {
            {"apertura", [this] { return DeTrabajo(ruta); }},
            {"apertura con la tabla",
             [this] {
                 Tabla t("Prueba", "t");
                 t.FijaApertura(Apertura::Trabajo);
                 t.Abre();
                 return Columna(t, "A");
             }},
            {"copia", [this] { return Copiada(false); }},
            {"copia entera", [this] { return Copiada(true); }},
        };
    }

    // The table copied for another program, packed or whole, and read back.
    V Copiada(bool entera)
    {
        const std::string nombre = entera ? "entera.dbf" : "copia.dbf";
        if (entera)
            CopiaDbf(ruta, dir / nombre, Apertura::Trabajo);
        else
            CopiaEmpaquetadaDbf(ruta, dir / nombre, Apertura::Trabajo);
        return EnDisco(nombre);
    }

    // The batch, as the program writes it on its work table.
    static void Lote(Tabla& t)
    {
        LoteTabla lote(t);
        for (int k = 0; k < 12; ++k)
            Pon(t, k * 16 + 3, "nueva" + std::to_string(k));
        for (int k = 0; k < 3; ++k)
            Pon(t, -1, "anadida" + std::to_string(k));
        lote.Termina();
    }

    // In a child process: the batch on the table, `alPaso` called at every
    // step it takes on the disk (it may end the process there); with
    // `sinCerrojos`, on a file system that keeps no locks. Its exit status:
    // 0 when the batch said it was written, 1 when it said it failed.
    pid_t LoteEnOtroProceso(const std::function<void(int paso)>& alPaso, bool sinCerrojos = false)
    {
        const pid_t hijo = ::fork();
        if (hijo != 0) return hijo;
        std::optional<tvtest::SinCerrojos> sin;
        if (sinCerrojos) sin.emplace();
        int paso = 0;
        InstalaSondaDisco([&](PasoDisco, const std::filesystem::path&) {
            alPaso(++paso);
            return true;
        });
        try {
            Tabla t("Prueba", "t");
            t.FijaApertura(Apertura::Trabajo);
            t.Abre();
            Lote(t);
        } catch (const ErrorTabla&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
};

// A small batch of a work table killed at any step, then read by whoever
// comes next without being able to write the file (another user; a file
// that became read-only, made immutable here since root writes any file
// whatever its mode) or copied for another program: it reads the rows as
// they were before the batch, never a mix, and leaves the file as the kill
// left it, for the work table's own next open to put back byte for byte.
TEST_F(LoteDeTrabajo, CortadoPorUnaMuerteSeLeeEnteroSinPoderEscribir)
{
    struct Lector
    {
        const char* nombre;
        std::function<V()> lee;
    };
    bool sinInmutable = false;
    const std::vector<Lector> lectores = {
        {"otro usuario", [&] { return LeidoPorOtroUsuario(ruta, DeTrabajo); }},
        {"archivo inmutable",
         [&] {
             Inmutable inmutable(ruta);
             if (!inmutable.Puesto()) {
                 sinInmutable = true;
                 return l.viejas;
             }
             V r = DeTrabajo(ruta);
             EXPECT_THROW(
                 {
                     ArchivoDbf a;
                     a.Abre(ruta, Apertura::Trabajo);
                     a.Anade(a.RegistroVacio());
                 },
                 ErrorTabla);
             return r;
         }},
        {"copia", [&] { return Copiada(false); }},
        {"copia de un archivo inmutable",
         [&] {
             Inmutable inmutable(ruta);
             return Copiada(false);
         }},
        {"copia entera", [&] { return Copiada(true); }},
    };
    int muertes = 0;
    for (int desde = 1;; ++desde) {
        SCOPED_TRACE("paso " + std::to_string(desde));
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
        const pid_t hijo = LoteEnOtroProceso([&](int paso) {
            if (paso == desde) ::_exit(3);
        });
        int estado = 0;
        tvtest::EsperaHijo(hijo, estado);
        ASSERT_TRUE(WIFEXITED(estado));
        const bool cortado = WEXITSTATUS(estado) == 3;
        if (!cortado) {
            ASSERT_EQ(WEXITSTATUS(estado), 0);
        }
        std::string tras;
        ASSERT_TRUE(LeeArchivo(ruta, tras));
        for (const Lector& lector : lectores) {
            SCOPED_TRACE(lector.nombre);
            const V leidas = lector.lee();
            EXPECT_EQ(leidas, cortado ? l.viejas : l.nuevas);
            std::string despues;
            ASSERT_TRUE(LeeArchivo(ruta, despues));
            EXPECT_TRUE(despues == tras);
        }
        // The work table itself opens it again and puts the old bytes back.
        EXPECT_EQ(DeTrabajo(ruta), cortado ? l.viejas : l.nuevas);
        if (cortado) {
            std::string despues;
            ASSERT_TRUE(LeeArchivo(ruta, despues));
            EXPECT_TRUE(despues == l.original);
        }
        if (HasFailure() || !cortado) break;
        ++muertes;
    }
    EXPECT_GT(muertes, 10);
    if (sinInmutable) std::cout << "[          ] el sistema de archivos no admite archivos inmutables\n";
}

// Two processes on one work table: one writes a small batch (slowed at its
// first step on the disk, before anything of it is written, or at its
// second, its record and header written but not its rows), the other opens
// the table, or copies it, in the middle of it. The batch and the undo of a
// batch left half-written exclude each other: the reader waits for the
// batch and reads its rows (the file grown by the rows it appends, which a
// size taken before the wait would take for a truncated table), the batch
// says it was written and it was, and nothing is mixed.
TEST_F(LoteDeTrabajo, UnLoteYLaAperturaDeOtroProcesoNoSeMezclan)
{
    std::vector<Lector> lectores = Lectores();
    lectores.push_back({"apertura por la carpeta", [&] {
                            // Named by its folder, as a window that does not know it for a
                            // work table names it: the folder's database says whose it is.
                            db.FijaApertura(Apertura::Trabajo);
                            const tvtest::AlSalir vuelve([&] { db.FijaApertura(Apertura::Propia); });
                            Tabla t(dir.Ruta().string(), "t");
                            t.Abre();
                            return Columna(t, "A");
                        }});
    lectores.push_back({"otro usuario", [&] { return LeidoPorOtroUsuario(ruta, DeTrabajo); }});
    for (const int pausa : {1, 2})
        for (const Lector& lector : lectores) {
            SCOPED_TRACE(lector.nombre + std::string(", pausa en el paso ") + std::to_string(pausa));
            ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
            int tubo[2];
            ASSERT_EQ(::pipe(tubo), 0);
            const pid_t hijo = LoteEnOtroProceso([&](int paso) {
                if (paso != pausa) return;
                (void)::write(tubo[1], "x", 1);
                ::usleep(300'000);
            });
            ::close(tubo[1]);
            char c = 0;
            ASSERT_TRUE(tvtest::LeeUnoAcotado(tubo[0], c));
            ::close(tubo[0]);
            const V leidas = lector.lee();
            int estado = 0;
            tvtest::EsperaHijo(hijo, estado);
            ASSERT_TRUE(WIFEXITED(estado));
            EXPECT_EQ(WEXITSTATUS(estado), 0);
            EXPECT_EQ(leidas, l.nuevas);
            EXPECT_EQ(EnDisco("t.dbf"), l.nuevas);
            EXPECT_EQ(DeTrabajo(ruta), l.nuevas);
        }
}

namespace {

// A step of another process held until the test lets it go on: the child
// says it got there and waits; the parent hears it (or that the child ended
// first) and lets it go. Should either never come, the other goes on after
// a while: a failure, not a hang.
class Pausa
{
  public:
    Pausa() { hecha_ = ::pipe(llega_) == 0 && ::pipe(sigue_) == 0; }
    ~Pausa()
    {
        for (int fd : {llega_[0], llega_[1], sigue_[0], sigue_[1]})
            if (fd >= 0) ::close(fd);
    }
    Pausa(const Pausa&) = delete;
    Pausa& operator=(const Pausa&) = delete;

    // In the child, at the step.
    void Espera()
    {
        (void)::write(llega_[1], "x", 1);
        pollfd p{sigue_[0], POLLIN, 0};
        (void)::poll(&p, 1, 20'000);
    }
    // In the parent: whether the child got there.
    bool Llega()
    {
        ::close(std::exchange(llega_[1], -1));
        pollfd p{llega_[0], POLLIN, 0};
        char c = 0;
        return hecha_ && ::poll(&p, 1, 30'000) == 1 && ::read(llega_[0], &c, 1) == 1;
    }
    void Sigue() { (void)::write(sigue_[1], "x", 1); }

  private:
    int llega_[2] = {-1, -1}, sigue_[2] = {-1, -1};
    bool hecha_ = false;
};

} // namespace

// A file system that keeps no locks (a share mounted without them: both
// processes' locks fail, or only the reader's, or only the writer's):
// another process opens or copies a work table while a batch is written,
// held at each of its steps on the disk. No reader without the lock undoes
// the batch, which may be still being written: it reads the rows through
// its record. No writer without the lock writes over the file, where a
// reader that holds a lock would take its record for one left half-written
// and undo it: it writes a whole new file instead. Every reader finds the
// old rows or the new, never a mix, and changes nothing; the batch says it
// was written, and the table then holds it.
TEST_F(LoteDeTrabajo, SinCerrojosUnLoteYLaLecturaDeOtroProcesoNoSeMezclan)
{
    const std::vector<Lector> lectores = Lectores();
    struct Caso
    {
        const char* nombre;
        bool escritorSin, lectorSin;
    };
    const Caso casos[] = {
        {"sin cerrojos", true, true},
        {"sin cerrojo el lector", false, true},
        {"sin cerrojo el escritor", true, false},
    };
    for (const Caso& caso : casos)
        for (int pausa = 1;; ++pausa) {
            SCOPED_TRACE(caso.nombre + std::string(", pausa en el paso ") + std::to_string(pausa));
            ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
            Pausa enPaso;
            const pid_t hijo = LoteEnOtroProceso(
                [&](int paso) {
                    if (paso == pausa) enPaso.Espera();
                },
                caso.escritorSin);
            const bool llegado = enPaso.Llega();
            if (llegado) {
                std::optional<tvtest::SinCerrojos> sinCerrojos;
                if (caso.lectorSin) sinCerrojos.emplace();
                for (const Lector& lector : lectores) {
                    SCOPED_TRACE(lector.nombre);
                    std::string antes, despues;
                    ASSERT_TRUE(LeeArchivo(ruta, antes));
                    const V leidas = lector.lee();
                    EXPECT_TRUE(leidas == l.viejas || leidas == l.nuevas) << leidas.size() << " filas";
                    ASSERT_TRUE(LeeArchivo(ruta, despues));
                    EXPECT_TRUE(despues == antes);
                }
                enPaso.Sigue();
            }
            int estado = 0;
            tvtest::EsperaHijo(hijo, estado);
            ASSERT_TRUE(WIFEXITED(estado));
            EXPECT_EQ(WEXITSTATUS(estado), 0);
            EXPECT_EQ(EnDisco("t.dbf"), l.nuevas);
            EXPECT_EQ(DeTrabajo(ruta), l.nuevas);
            if (!llegado || HasFailure()) break;
        }
}

// Without locks, a row of the program's own table is written where it goes,
// as where the disk keeps them (no reader takes it half-written: the count
// shows it only once its bytes are there), under the table's lock file,
// gone once the row is written: the row's bytes, not the whole table's.
TEST_F(LoteDeTrabajo, SinCerrojosUnaFilaPropiaSeEscribeEnSuSitio)
{
    ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
    struct stat antes
    {
    }, despues{};
    ASSERT_EQ(::stat(ruta.c_str(), &antes), 0);
    V esperadas = l.viejas;
    {
        const tvtest::SinCerrojos sinCerrojos;
        Tabla t("Prueba", "t");
        t.FijaApertura(Apertura::Propia);
        t.Abre();
        Pon(t, 0, "cambiada");
        esperadas[0] = "cambiada";
        Pon(t, -1, "anadida");
        esperadas.push_back("anadida");
    }
    ASSERT_EQ(::stat(ruta.c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino) << "written as a whole new file";
    EXPECT_FALSE(std::filesystem::exists(ruta.string() + std::string(kMarcaCerrojo)));
    EXPECT_EQ(EnDisco("t.dbf"), esperadas);
}

// Without locks, a row posted on a work table goes as a whole new file too:
// over a batch another process left half-written (killed), the table shows
// the rows as they were before it, and a row written over that file would
// be undone with the batch by the next open that holds the lock. The new
// file holds the old rows with the row, and no record.
TEST_F(LoteDeTrabajo, SinCerrojosUnaFilaVaEnUnArchivoNuevo)
{
    const pid_t hijo = LoteEnOtroProceso([](int paso) {
        if (paso == 3) ::_exit(3);
    });
    int estado = 0;
    tvtest::EsperaHijo(hijo, estado);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 3);
    V esperadas = l.viejas;
    {
        const tvtest::SinCerrojos sinCerrojos;
        Tabla t("Prueba", "t");
        t.FijaApertura(Apertura::Trabajo);
        t.Abre();
        EXPECT_EQ(Columna(t, "A"), l.viejas);
        Pon(t, 0, "cambiada");
        esperadas[0] = "cambiada";
        Pon(t, -1, "anadida");
        esperadas.push_back("anadida");
        EXPECT_EQ(Columna(t, "A"), esperadas);
    }
    // Its rows and end mark, nothing after them.
    EXPECT_EQ(std::filesystem::file_size(ruta), l.original.size() + 21);
    EXPECT_EQ(DeTrabajo(ruta), esperadas);
    EXPECT_EQ(EnDisco("t.dbf"), esperadas);
}

// A row posted, alone or as a batch, by a table opened before another
// process's batch was killed half-way: the post first undoes that batch,
// then writes the row. Written over the batch, the row would be undone with
// it by the next open, and the rows the batch appended would stay.
TEST_F(LoteDeTrabajo, UnaFilaSobreUnLoteCortadoLoDeshacePrimero)
{
    for (const bool enLote : {false, true}) {
        SCOPED_TRACE(enLote ? "en un lote" : "sola");
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
        Tabla t("Prueba", "t");
        t.FijaApertura(Apertura::Trabajo);
        t.Abre();
        const pid_t hijo = LoteEnOtroProceso([](int paso) {
            if (paso == 3) ::_exit(3);
        });
        int estado = 0;
        tvtest::EsperaHijo(hijo, estado);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 3);
        ASSERT_GT(std::filesystem::file_size(ruta), l.original.size());
        V esperadas = l.viejas;
        esperadas[3] = "mia";
        if (enLote) {
            LoteTabla lote(t);
            Pon(t, 3, "mia");
            lote.Termina();
        } else {
            Pon(t, 3, "mia");
        }
        EXPECT_EQ(Columna(t, "A"), esperadas);
        EXPECT_EQ(std::filesystem::file_size(ruta), l.original.size());
        EXPECT_EQ(DeTrabajo(ruta), esperadas);
    }
}

// Two open files of one work table append to it in turn, a row or a small
// batch at a time: two processes, or two table objects of one process that
// do not share the file (two names of it). Each appends after the rows the
// other appended meanwhile, never over them, and shows them too; so does
// each where the file system keeps no locks, and every append is written
// as a whole new file, which keeps the rows the other appended.
TEST_F(LoteDeTrabajo, DosQueAnadenAUnaTablaNoSePisanLasFilas)
{
    const auto anadeSinMas = [](Tabla& t, const std::string& nombre, bool enLote) {
        if (!enLote) {
            Pon(t, -1, nombre);
            return;
        }
        LoteTabla lote(t);
        Pon(t, -1, nombre + "a");
        Pon(t, -1, nombre + "b");
        lote.Termina();
    };
    const auto abre = [](Tabla& t) {
        t.FijaApertura(Apertura::Trabajo);
        t.Abre();
    };
    // Where every write is a whole new file, the other's open file is no
    // longer the one at the name: its write is refused, nothing written, and
    // goes through once the table is opened again, as the message says.
    const auto anade = [&](Tabla& t, const std::string& nombre, bool enLote) {
        try {
            anadeSinMas(t, nombre, enLote);
        } catch (const ErrorTabla& e) {
            if (std::string(e.what()).find("la ha sustituido") == std::string::npos) throw;
            if (t.Estado() != EstadoTabla::Navegando) t.Cancela();
            t.Cierra();
            abre(t);
            anadeSinMas(t, nombre, enLote);
        }
    };
    for (const bool sinCerrojos : {false, true})
        for (const bool dosProcesos : {true, false})
            for (const bool enLote : {false, true}) {
                SCOPED_TRACE(std::string(dosProcesos ? "dos procesos" : "dos archivos abiertos") +
                             (enLote ? ", lotes" : ", filas") + (sinCerrojos ? ", sin cerrojos" : ""));
                // A second name of the file keeps the old file once a whole new
                // one takes the other name: one process's two open files of one
                // name are in DosArchivosAbiertosNoPierdenFilas.
                if (sinCerrojos && !dosProcesos) continue;
                // Before the other process comes: it meets the same file system.
                std::optional<tvtest::SinCerrojos> sin;
                if (sinCerrojos) sin.emplace();
                ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
                std::filesystem::remove(dir / "t2.dbf");
                ASSERT_EQ(::link(ruta.c_str(), (dir / "t2.dbf").c_str()), 0);
                Tabla mia("Prueba", "t");
                V esperadas = l.viejas;
                const auto espera = [&](const std::string& nombre) {
                    for (const char* parte :
                         enLote ? std::vector<const char*>{"a", "b"} : std::vector<const char*>{""})
                        esperadas.push_back(nombre + parte);
                };
                // The other: in this process, a second name of the file; in
                // another, the same name opened there (before this process
                // opens it: a file open here would be shared), its appends asked
                // for through a pipe.
                Tabla suya("Prueba", "t2");
                int orden[2] = {-1, -1}, hecho[2] = {-1, -1};
                pid_t hijo = -1;
                const auto hechoEnHijo = [&] {
                    char c = 0;
                    pollfd p{hecho[0], POLLIN, 0};
                    return ::poll(&p, 1, 30'000) == 1 && ::read(hecho[0], &c, 1) == 1;
                };
                // Told to end, on every way out.
                int estado = -1;
                const auto acabaHijo = [&] {
                    if (hijo <= 0) return;
                    ::close(std::exchange(orden[1], -1));
                    ::close(std::exchange(hecho[0], -1));
                    tvtest::EsperaHijo(std::exchange(hijo, -1), estado);
                };
                const tvtest::AlSalir acaba(acabaHijo);
                if (dosProcesos) {
                    ASSERT_EQ(::pipe(orden), 0);
                    ASSERT_EQ(::pipe(hecho), 0);
                    hijo = ::fork();
                    ASSERT_GE(hijo, 0);
                    if (hijo == 0) {
                        ::close(orden[1]);
                        ::close(hecho[0]);
                        int n = 0;
                        try {
                            Tabla t("Prueba", "t");
                            abre(t);
                            (void)::write(hecho[1], "k", 1);
                            for (char c = 0; ::read(orden[0], &c, 1) == 1 && c == 'a';) {
                                anade(t, "suya" + std::to_string(n++), enLote);
                                (void)::write(hecho[1], "k", 1);
                            }
                        } catch (const ErrorTabla&) {
                            ::_exit(1);
                        }
                        ::_exit(0);
                    }
                    ::close(orden[0]);
                    ::close(hecho[1]);
                    ASSERT_TRUE(hechoEnHijo());
                } else {
                    abre(suya);
                }
                abre(mia);
                const auto otroAnade = [&](int n) {
                    if (!dosProcesos) {
                        anade(suya, "suya" + std::to_string(n), enLote);
                        return;
                    }
                    ASSERT_EQ(::write(orden[1], "a", 1), 1);
                    ASSERT_TRUE(hechoEnHijo());
                };
                for (int n = 0; n < 3; ++n) {
                    anade(mia, "mia" + std::to_string(n), enLote);
                    espera("mia" + std::to_string(n));
                    if (n == 2) break;
                    otroAnade(n);
                    espera("suya" + std::to_string(n));
                }
                if (dosProcesos) {
                    acabaHijo();
                    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
                }
                EXPECT_EQ(EnDisco("t.dbf"), esperadas);
                EXPECT_EQ(Columna(mia, "A"), esperadas);
                if (HasFailure()) return;
            }
}

// Two open files of one table in one process (each its own object, as two
// parts of a program open it) append to it in turn, and neither loses the
// other's rows: where the file system keeps no locks, every row and batch
// goes as a whole new file, as every batch of the program's own tables
// does, and each new file keeps the rows the other appended since it was
// read (written in place, or as a whole new file, opened again since); a
// row of the program's own table written in place goes after them, never
// over them.
TEST_F(LoteDeTrabajo, DosArchivosAbiertosNoPierdenFilas)
{
    struct Caso
    {
        const char* nombre;
        Apertura modo;
        bool sinCerrojos, mioEnLote, suyoEnLote;
    };
    const Caso casos[] = {
        {"de trabajo sin cerrojos", Apertura::Trabajo, true, false, true},
        {"propia, lotes", Apertura::Propia, true, true, true},
        {"propia, filas", Apertura::Propia, false, false, false},
        {"propia, filas en su sitio y lotes aparte", Apertura::Propia, false, false, true},
        {"propia sin cerrojos, filas", Apertura::Propia, true, false, false},
    };
    const auto fila = [](ArchivoDbf& a, const std::string& texto) {
        std::string r = a.RegistroVacio();
        const CampoDbf& c = a.Campos()[0];
        r.replace(static_cast<size_t>(c.desplazamiento), static_cast<size_t>(c.longitud),
                  CodificaTexto(c, texto));
        return r;
    };
    const auto anadeSinMas = [&](ArchivoDbf& a, const std::string& texto, bool enLote) {
        if (enLote) a.EmpiezaLote();
        a.Anade(fila(a, texto));
        a.TerminaLote();
    };
    // A write into a file that a whole new one has replaced at the name is
    // refused, nothing written: it goes through once the table is opened
    // again, as the message says.
    const auto anade = [&](ArchivoDbf& a, const std::string& texto, bool enLote, Apertura modo) {
        try {
            anadeSinMas(a, texto, enLote);
        } catch (const ErrorTabla& e) {
            if (std::string(e.what()).find("la ha sustituido") == std::string::npos) throw;
            a.Abre(ruta, modo);
            anadeSinMas(a, texto, enLote);
        }
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::optional<tvtest::SinCerrojos> sin;
        if (caso.sinCerrojos) sin.emplace();
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
        ArchivoDbf mio, suyo;
        mio.Abre(ruta, caso.modo);
        suyo.Abre(ruta, caso.modo);
        V esperadas = l.viejas;
        for (int n = 0; n < 2; ++n) {
            anade(mio, "mia" + std::to_string(n), caso.mioEnLote, caso.modo);
            esperadas.push_back("mia" + std::to_string(n));
            anade(suyo, "suya" + std::to_string(n), caso.suyoEnLote, caso.modo);
            esperadas.push_back("suya" + std::to_string(n));
        }
        EXPECT_EQ(EnDisco("t.dbf"), esperadas);
        if (HasFailure()) return;
    }
}

// Two processes append rows to one table, one row at a time, where the file
// system keeps no locks: every row each was told was written is in the
// table at the end, once. A work table is opened afresh for every row, as
// the programs' short-lived cursors do; the program's own table stays open,
// and a row refused because the other's whole new file has replaced it
// since it was opened (nothing written) goes through once it is opened
// again, as the message says.
TEST_F(LoteDeTrabajo, SinCerrojosDosQueAnadenNoPierdenFilas)
{
    constexpr int kFilas = 120;
    for (const Apertura modo : {Apertura::Trabajo, Apertura::Propia}) {
        SCOPED_TRACE(modo == Apertura::Trabajo ? "de trabajo" : "propia");
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
        // Installed before the children come: they meet the same file system.
        const tvtest::SinCerrojos sin;
        // Both children wait for one byte each, so that they start together.
        int salida[2] = {-1, -1};
        ASSERT_EQ(::pipe(salida), 0);
        std::vector<pid_t> hijos;
        const tvtest::AlSalir acaba([&] {
            if (salida[1] >= 0) ::close(salida[1]);
            for (const pid_t h : hijos) {
                int estado = 0;
                tvtest::EsperaHijo(h, estado);
            }
        });
        for (const char* quien : {"a", "b"}) {
            const pid_t hijo = ::fork();
            ASSERT_GE(hijo, 0);
            if (hijo == 0) {
                ::close(salida[1]);
                char c = 0;
                if (!tvtest::LeeUnoAcotado(salida[0], c)) ::_exit(2);
                int error = 0;
                try {
                    Tabla t("Prueba", "t");
                    t.FijaApertura(modo);
                    for (int n = 0; n < kFilas; ++n) {
                        const std::string fila = std::string(quien) + std::to_string(n);
                        for (int intento = 0;; ++intento) {
                            try {
                                if (!t.Activa()) t.Abre();
                                Pon(t, -1, fila);
                                break;
                            } catch (const ErrorTabla& e) {
                                if (t.Activa() && t.Estado() != EstadoTabla::Navegando) t.Cancela();
                                t.Cierra();
                                if (std::string(e.what()).find("la ha sustituido") == std::string::npos ||
                                    intento > 1000)
                                    throw;
                            }
                        }
                        if (modo == Apertura::Trabajo) t.Cierra();
                    }
                } catch (const ErrorTabla& e) {
                    std::cerr << e.what() << "\n";
                    error = 1;
                }
                ::_exit(error);
            }
            hijos.push_back(hijo);
        }
        ::close(salida[0]);
        ASSERT_EQ(::write(salida[1], "gg", 2), 2);
        for (const pid_t h : std::exchange(hijos, {})) {
            int estado = 0;
            ASSERT_TRUE(tvtest::EsperaHijo(h, estado));
            EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        }
        const V filas = EnDisco("t.dbf");
        std::map<std::string, int> vistas;
        for (const std::string& f : filas)
            ++vistas[f];
        int perdidas = 0, repetidas = 0;
        for (const char* quien : {"a", "b"})
            for (int n = 0; n < kFilas; ++n) {
                const int veces = vistas[std::string(quien) + std::to_string(n)];
                perdidas += veces == 0;
                repetidas += veces > 1;
            }
        EXPECT_EQ(perdidas, 0) << "de " << 2 * kFilas;
        EXPECT_EQ(repetidas, 0);
        EXPECT_EQ(filas.size(), l.viejas.size() + 2 * kFilas);
        // Nothing left of the writes: no lock file, no temporary.
        for (const auto& e : std::filesystem::directory_iterator(dir.Ruta()))
            EXPECT_EQ(e.path().filename().string().find(".velmora-"), std::string::npos) << e.path();
        if (HasFailure()) return;
    }
}

// The program's own table opened over and over while another process
// appends rows to it, a row at a time, under its lock: every open reads a
// whole table (the rows it had, then some of those appended), never one it
// takes for truncated because the count it read had grown past the size it
// had seen.
TEST_F(LoteDeTrabajo, UnaTablaPropiaSeLeeEnteraMientrasOtroAnade)
{
    int para[2] = {-1, -1};
    ASSERT_EQ(::pipe(para), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::close(para[1]);
        ::fcntl(para[0], F_SETFL, O_NONBLOCK);
        try {
            ArchivoDbf a;
            a.Abre(ruta, Apertura::Propia);
            const CampoDbf& c = a.Campos()[0];
            const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            char b = 0;
            for (int n = 0;
                 n < 30'000 && std::chrono::steady_clock::now() < fin && ::read(para[0], &b, 1) < 0; ++n) {
                std::string r = a.RegistroVacio();
                r.replace(static_cast<size_t>(c.desplazamiento), static_cast<size_t>(c.longitud),
                          CodificaTexto(c, "otra" + std::to_string(n)));
                a.Anade(r);
            }
        } catch (const ErrorTabla&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(para[0]);
    int lecturas = 0;
    std::string error;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < fin && error.empty()) {
        try {
            const V filas = EnDisco("t.dbf");
            ++lecturas;
            if (filas.size() < l.viejas.size() ||
                !std::equal(l.viejas.begin(), l.viejas.end(), filas.begin()))
                error = "filas que no son las de la tabla";
        } catch (const ErrorTabla& e) {
            error = e.what();
        }
    }
    ::close(para[1]);
    int estado = 0;
    ASSERT_TRUE(tvtest::EsperaHijo(hijo, estado));
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_GT(lecturas, 0);
    EXPECT_EQ(error, "") << "tras " << lecturas << " lecturas";
}

// A whole copy of a table with no batch in it is the table byte for byte,
// its deleted rows and its header's marks included: what a folder of copies
// held when the copy was the file's own bytes.
TEST_F(LoteDeTrabajo, LaCopiaEnteraEsLaTablaTalCual)
{
    {
        ArchivoDbf a;
        a.Abre(ruta, Apertura::Trabajo);
        a.MarcaBorrado(7, true);
    }
    std::string fuente, copia;
    ASSERT_TRUE(LeeArchivo(ruta, fuente));
    CopiaDbf(ruta, dir / "entera.dbf", Apertura::Trabajo);
    ASSERT_TRUE(LeeArchivo(dir / "entera.dbf", copia));
    EXPECT_TRUE(copia == fuente);
}

// Another program holds a work table's lock and is stopped (a debugger, a
// program hung): every open, copy and write of the table waits a bounded
// time, the windows kept painted, then says that another program is using
// the table, having changed nothing (its bytes, and its file: the same
// inode); once the holder is gone (a killed process lets go at once) the
// same command goes through. So does every write of a whole new file: a
// batch of every row, a durable batch, the table emptied, made again,
// copied or packed over itself.
TEST_F(LoteDeTrabajo, UnDuenoDetenidoDelCerrojoSeEsperaUnTiempoYLuegoSeDice)
{
    auto espera = tvtest::Instalado(FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    int bombeos = 0;
    auto bomba = tvtest::Instalado(InstalaBombaEspera, FuncionBomba([&] { ++bombeos; }));
    V conLote = l.viejas;
    conLote[0] = "cambiada";
    struct Orden
    {
        const char* nombre;
        std::function<V()> corre;
        V esperadas;
    };
    // Opened before the holder came: the write finds the lock taken.
    Tabla abierta("Prueba", "t");
    ArchivoDbf archivo;
    // What a batch of every row, and a durable batch, write: a whole new file.
    V todas;
    for (int i = 0; i < 200; ++i)
        todas.push_back("todas" + std::to_string(i));
    const auto cambiaPrimera = [&] {
        std::string r = archivo.RegistroVacio();
        const CampoDbf& a = archivo.Campos()[0];
        r.replace(static_cast<size_t>(a.desplazamiento), static_cast<size_t>(a.longitud),
                  CodificaTexto(a, "cambiada"));
        archivo.Reescribe(0, r);
    };
    // Another table of the same rows, copied over this one.
    ASSERT_TRUE(EscribeArchivoAtomico(dir / "otra.dbf", l.original, plat::Enlace::Reemplaza));
    const std::vector<Orden> ordenes = {
        {"apertura", [&] { return DeTrabajo(ruta); }, l.viejas},
        {"apertura con la tabla",
         [&] {
             // Not shared with an object of this process that has the rows.
             abierta.Cierra();
             Tabla t("Prueba", "t");
             t.FijaApertura(Apertura::Trabajo);
             t.Abre();
             return Columna(t, "A");
         },
         l.viejas},
        {"copia", [&] { return Copiada(false); }, l.viejas},
        {"copia entera", [&] { return Copiada(true); }, l.viejas},
        {"lote en su sitio",
         [&] {
             Lote(abierta);
             return EnDisco("t.dbf");
         },
         l.nuevas},
        {"fila en su sitio",
         [&] {
             Pon(abierta, 0, "cambiada");
             return EnDisco("t.dbf");
         },
         conLote},
        {"fila de una tabla propia",
         [&] {
             // The program's own table keeps no batch record, but its row
             // waits all the same.
             abierta.Cierra();
             Tabla t("Prueba", "t");
             t.Abre();
             Pon(t, 0, "cambiada");
             return EnDisco("t.dbf");
         },
         conLote},
        {"lote de todas las filas",
         [&] {
             LoteTabla lote(abierta);
             for (int i = 0; i < 200; ++i)
                 Pon(abierta, i, todas[static_cast<size_t>(i)]);
             lote.Termina();
             return EnDisco("t.dbf");
         },
         todas},
        {"lote duradero",
         [&] {
             archivo.EmpiezaLote();
             cambiaPrimera();
             archivo.TerminaLote(true);
             return EnDisco("t.dbf");
         },
         conLote},
        {"vaciada",
         [&] {
             archivo.Vacia();
             return EnDisco("t.dbf");
         },
         V{}},
        {"creada de nuevo",
         [&] {
             CreaArchivoDbf(ruta, {{"A", TipoCampo::Caracter, 20}});
             return EnDisco("t.dbf");
         },
         V{}},
        {"copia encima",
         [&] {
             CopiaDbf(dir / "otra.dbf", ruta, Apertura::Trabajo);
             return EnDisco("t.dbf");
         },
         l.viejas},
        {"copia empaquetada encima",
         [&] {
             CopiaEmpaquetadaDbf(dir / "otra.dbf", ruta, Apertura::Trabajo);
             return EnDisco("t.dbf");
         },
         l.viejas},
        {"empaquetada",
         [&] {
             EmpaquetaArchivoDbf(ruta, Apertura::Trabajo);
             return EnDisco("t.dbf");
         },
         l.viejas},
    };
    for (const Orden& orden : ordenes) {
        SCOPED_TRACE(orden.nombre);
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
        abierta.Cierra();
        abierta.FijaApertura(Apertura::Trabajo);
        abierta.Abre();
        archivo.Abre(ruta, Apertura::Trabajo);
        const ino_t nodo = Nodo(ruta);
        std::string mensaje;
        {
            tvtest::DuenoDetenido dueno(ruta);
            ASSERT_TRUE(dueno.Detenido());
            bombeos = 0;
            try {
                (void)orden.corre();
            } catch (const ErrorTabla& e) {
                mensaje = e.what();
            }
            if (abierta.Activa() && abierta.Estado() != EstadoTabla::Navegando) abierta.Cancela();
            EXPECT_NE(mensaje.find("la est\xE1 usando otro programa"), std::string::npos) << mensaje;
            EXPECT_NE(mensaje.find("no se ha cambiado nada"), std::string::npos) << mensaje;
            EXPECT_GT(bombeos, 0);
            std::string tras;
            ASSERT_TRUE(LeeArchivo(ruta, tras));
            EXPECT_TRUE(tras == l.original);
            EXPECT_EQ(Nodo(ruta), nodo);
            if (abierta.Activa()) {
                EXPECT_EQ(Columna(abierta, "A"), l.viejas);
            }
            dueno.Mata();
            EXPECT_EQ(orden.corre(), orden.esperadas);
        }
    }
}

// A table from outside (an exchange table) is read under a shared lock:
// while another program keeps it to write it (stopped, holding its lock),
// an open or a copy of it waits the bounded time and says so, having read
// nothing; once the holder is gone it reads the table. A reader that holds
// it too does not stop another.
TEST_F(LoteDeTrabajo, UnaTablaAjenaSeLeeBajoSuCerrojo)
{
    auto espera = tvtest::Instalado(FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    const auto abre = [&] {
        ArchivoDbf a;
        a.Abre(ruta, Apertura::Ajena);
        return a.NumRegistros();
    };
    const auto copia = [&] {
        CopiaDbf(ruta, dir / "copia.dbf", Apertura::Ajena);
        return static_cast<uint32_t>(EnDisco("copia.dbf").size());
    };
    for (const auto& lee : {std::function<uint32_t()>(abre), std::function<uint32_t()>(copia)}) {
        std::string mensaje;
        {
            tvtest::DuenoDetenido dueno(ruta);
            ASSERT_TRUE(dueno.Detenido());
            try {
                (void)lee();
            } catch (const ErrorTabla& e) {
                mensaje = e.what();
            }
            EXPECT_EQ(mensaje, "Tabla t.dbf: " + TextoCerrojoOcupado());
        }
        const int lector = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lector, 0);
        ASSERT_EQ(::flock(lector, LOCK_SH), 0);
        EXPECT_EQ(lee(), 200u);
        ::close(lector);
    }
}

// A reader where the file system keeps no locks, while another program that
// has them writes small batches in place over and over: the reader never
// takes a batch half-way (the record's absence read first, the rows after
// it, a batch written between them), nor a sound table for a truncated one:
// what it reads counts once it reads the same twice.
TEST_F(LoteDeTrabajo, SinCerrojoUnLectorNoTomaNuncaMedioLote)
{
    // The writer: the reads before its first batch find the rows as they were.
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        try {
            Tabla t("Prueba", "t");
            t.FijaApertura(Apertura::Trabajo);
            t.Abre();
            const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
            for (int vuelta = 0; std::chrono::steady_clock::now() < fin; ++vuelta) {
                LoteTabla lote(t);
                for (int k = 0; k < 12; ++k)
                    Pon(t, k * 16 + 3, "vuelta" + std::to_string(vuelta));
                lote.Termina();
            }
        } catch (const ErrorTabla&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int lecturas = 0, medias = 0;
    std::string error;
    {
        const tvtest::SinCerrojos sinCerrojos;
        int estado = 0;
        while (::waitpid(hijo, &estado, WNOHANG) == 0) {
            try {
                const V filas = DeTrabajo(ruta);
                ++lecturas;
                // The rows before the first batch, or those of one batch.
                if (filas == l.viejas) continue;
                for (int k = 1; k < 12; ++k)
                    if (filas.at(static_cast<size_t>(k * 16 + 3)) != filas.at(3)) {
                        ++medias;
                        break;
                    }
            } catch (const ErrorTabla& e) {
                error = e.what();
            } catch (const std::out_of_range&) {
                error = "faltan filas";
            }
        }
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    EXPECT_GT(lecturas, 0);
    EXPECT_EQ(medias, 0) << "de " << lecturas << " lecturas";
    EXPECT_EQ(error, "");
}

// One process meeting its own lock (another open file of the table, as two
// objects that do not share it hold) waits the same bounded time.
TEST_F(LoteDeTrabajo, ElPropioCerrojoEnOtroArchivoAbiertoTambienSeEsperaAcotado)
{
    auto espera = tvtest::Instalado(FijaEsperaMaximaCerrojo, std::chrono::milliseconds(100));
    const int otro = ::open(ruta.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(otro, 0);
    ASSERT_TRUE(tvtest::TomaCerrojoAcotado(otro, LOCK_EX));
    {
        // Should the wait not end, the lock goes after a while: a failure, not a hang.
        const tvtest::Vigia vigia = tvtest::VigiaDeCerrojo(otro);
        EXPECT_THROW(DeTrabajo(ruta), ErrorTabla);
    }
    ::close(otro);
    EXPECT_EQ(DeTrabajo(ruta), l.viejas);
}

// A pipe at a table's name (put there between the callers' check and the
// open) is refused at once by every reader, outside tables, copies and the
// structure read among them, never waited on for a writer that may never
// come; so is a pipe at a memo file's name.
TEST_F(TablaPrueba, UnaTuberiaEnLugarDeLaTablaSeRechazaSinEsperar)
{
    Crea("conmemo", {{"A", TipoCampo::Caracter, 10}, {"M", TipoCampo::Memo, 0}});
    const auto tuberia = dir / "tuberia.dbf";
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0644), 0);
    const auto memo = dir / "conmemo.dbt";
    std::filesystem::remove(memo);
    ASSERT_EQ(::mkfifo(memo.c_str(), 0644), 0);
    struct Lector
    {
        const char* nombre;
        std::function<void()> lee;
    };
    const std::vector<Lector> lectores = {
        {"ajena",
         [&] {
             ArchivoDbf a;
             a.Abre(tuberia, Apertura::Ajena);
         }},
        {"de trabajo",
         [&] {
             ArchivoDbf a;
             a.Abre(tuberia, Apertura::Trabajo);
         }},
        {"copia", [&] { CopiaEmpaquetadaDbf(tuberia, dir / "copia.dbf", Apertura::Propia); }},
        {"copia entera", [&] { CopiaDbf(tuberia, dir / "copia.dbf", Apertura::Trabajo); }},
        {"estructura", [&] { (void)LeeEstructuraDbf(tuberia); }},
        // A table found by its name: there, but no file, never a table missing.
        {"tabla",
         [&] {
             Tabla t("Prueba", "tuberia");
             t.Abre();
         }},
        {"memo de una ajena",
         [&] {
             ArchivoDbf a;
             a.Abre(dir / "conmemo.dbf", Apertura::Ajena);
         }},
    };
    for (const Lector& lector : lectores) {
        SCOPED_TRACE(lector.nombre);
        // Should an open wait for a writer, one comes after a while: the
        // test then fails instead of hanging.
        std::string mensaje;
        {
            tvtest::DesatascaTuberias desatasca({tuberia, memo});
            try {
                lector.lee();
            } catch (const ErrorTabla& e) {
                mensaje = e.what();
            }
            EXPECT_FALSE(desatasca.Esperado());
        }
        EXPECT_NE(mensaje.find("no es un archivo"), std::string::npos) << mensaje;
    }
}

// A batch whose old bytes could not go back (a failure that lasts) leaves
// its record at the end of the file; closing its table, once the disk takes
// writes again, puts them back, so that whoever reads the file next (any
// program, not only this table's next open) finds it as it was.
TEST_F(LoteDeTrabajo, AlCerrarseLaTablaDeshaceElLoteQueNoPudoDeshacer)
{
    Tabla t("Prueba", "t");
    t.FijaApertura(Apertura::Trabajo);
    t.Abre();
    {
        // Every step from the second on fails: the record is written, the
        // rows are not, nor are the old bytes put back.
        int paso = 0;
        auto sonda = tvtest::Instalado(
            InstalaSondaDisco,
            SondaDisco([&](PasoDisco, const std::filesystem::path&) { return ++paso < 2; }));
        EXPECT_THROW(Lote(t), ErrorTabla);
    }
    std::string tras;
    ASSERT_TRUE(LeeArchivo(ruta, tras));
    ASSERT_FALSE(tras == l.original);
    t.Cierra();
    std::string cerrada;
    ASSERT_TRUE(LeeArchivo(ruta, cerrada));
    EXPECT_TRUE(cerrada == l.original);
    EXPECT_EQ(EnDisco("t.dbf"), l.viejas);
}

// A read that comes short of what the header promises (the file cut by
// someone else under a batch) is said as what it is, not as whatever
// error the system last reported for something else.
TEST_F(LoteDeTrabajo, UnaLecturaCortaSeDiceComoTal)
{
    for (const bool enSitio : {true, false}) {
        SCOPED_TRACE(enSitio ? "en su sitio" : "archivo nuevo");
        ASSERT_TRUE(EscribeArchivoAtomico(ruta, l.original, Enlace::Reemplaza));
        Tabla t("Prueba", "t");
        t.FijaApertura(enSitio ? Apertura::Trabajo : Apertura::Propia);
        t.Abre();
        ASSERT_EQ(::truncate(ruta.c_str(), 20), 0);
        std::string mensaje;
        errno = EACCES;
        try {
            Lote(t);
        } catch (const ErrorTabla& e) {
            mensaje = e.what();
        }
        EXPECT_NE(mensaje.find("truncado"), std::string::npos) << mensaje;
        EXPECT_EQ(mensaje.find(TextoErrorSistema(EACCES)), std::string::npos) << mensaje;
        EXPECT_EQ(Columna(t, "A"), l.viejas);
    }
}

// The shown rows a table object keeps in step through edits and order
// changes are those a fresh object on the same file computes.
TEST_F(TablaPrueba, LaVistaQueSeMantieneEsLaQueSeCalculaDeNuevo)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG", "PROF"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    const char* asigs[] = {"MAT", "LEN", "ING", "FIS", "QUI", "HIS"};
    for (int i = 0; i < 60; ++i) {
        t.Anade();
        t("ASIG").FijaTexto(asigs[i % 6]);
        t("PROF").FijaTexto(i % 7 == 0 ? "P9" : "P" + std::to_string(i % 4));
        t("N").FijaEntero((i * 37) % 60);
        t.Publica();
    }
    auto registros = [](Tabla& x) {
        std::vector<int64_t> r;
        for (int i = 0, n = x.FilasVisibles(); i < n; ++i)
            r.push_back(x.RegistroEnFila(i));
        return r;
    };
    auto comprueba = [&](const std::string& paso) {
        Tabla fresca("Prueba", "Asig");
        fresca.Abre();
        if (t.Filtrada()) {
            fresca.FijaFiltro(t.FiltroActual());
            fresca.FijaFiltrada(true);
        }
        fresca.FijaIndice(t.Indice());
        EXPECT_EQ(registros(t), registros(fresca)) << paso;
        if (t.NumRegistro() > 0) {
            EXPECT_EQ(t.RegistroEnFila(t.FilaVisibleActual()) + 1, t.NumRegistro()) << paso;
        }
    };
    // Each step edits one row (its key, another field, or out of the filter)
    // or switches the order, as the pages do.
    struct Paso
    {
        const char* que;
        const char* indice; // switch to this order first; null: keep it
        int fila;
        const char* campo;
        const char* valor;
    };
    const Paso pasos[] = {
        {"un campo fuera del orden", "ASIG", 5, "PROF", "P2"},
        {"la clave sin moverse", nullptr, 10, "ASIG", "FIS"},
        {"la clave al final", nullptr, 0, "ASIG", "ZZZ"},
        {"la clave al principio", nullptr, 30, "ASIG", "AAA"},
        {"numerar en el orden", "N", 7, "N", "7"},
        {"otro orden ya cumplido", "N", 8, "N", "8"},
        {"un numero repetido", nullptr, 20, "N", "3"},
        {"de vuelta al orden por asignatura", "ASIG", 12, "N", "99"},
        {"orden por profesor", "PROF", 40, "PROF", "P0"},
        {"fuera del filtro", "ASIG", 3, "PROF", "P1"},
        {"de nuevo en el filtro", "N", 0, "PROF", "P0"},
        {"orden fisico", "", 2, "ASIG", "BBB"},
    };
    for (const Paso& p : pasos) {
        if (std::string(p.que) == "fuera del filtro") {
            t.FijaFiltro(Filtro("PROF", "P0"));
            t.FijaFiltrada(true);
        }
        if (p.indice) t.FijaIndice(p.indice);
        comprueba(std::string(p.que) + " (orden)");
        ASSERT_TRUE(t.IrAFilaVisible(p.fila)) << p.que;
        t.Edita();
        t(p.campo).FijaTexto(p.valor);
        t.Publica();
        comprueba(p.que);
    }
}

// ---------------------------------------------------------------------------
// Indexes, seeks, ranges

TEST_F(TablaPrueba, OrdenNumericoDeTextoYConEmpatesEnOrdenDeRegistro)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG", "PROF"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"b", "P1", 10},
              {"B", "P2", 9},
              {"\xC1lg", "P3", -1},
              {"Zoo", "P1", 100},
              {"Alto", "P2", 9},
              {"\xD1u", "P1", 9},
              {"Nz", "P1", 9},
              {"Oa", "P1", 9}});
    t.FijaIndice("N");
    EXPECT_EQ(Columna(t, "N"), (V{"-1", "9", "9", "9", "9", "9", "10", "100"}));
    // Ties keep the order in which the rows were written.
    EXPECT_EQ(Columna(t, "ASIG"), (V{"\xC1lg", "B", "Alto", "\xD1u", "Nz", "Oa", "b", "Zoo"}));
    t.FijaIndice("asig"); // tag names without regard to case
    EXPECT_EQ(Columna(t, "ASIG"), (V{"\xC1lg", "Alto", "B", "Nz", "\xD1u", "Oa", "Zoo", "b"}));
    t.FijaCamposIndice("PROF;N"); // no such tag: an order on those fields
    EXPECT_EQ(Columna(t, "ASIG"), (V{"\xD1u", "Nz", "Oa", "b", "Zoo", "B", "Alto", "\xC1lg"}));
    EXPECT_EQ(t.Indice(), "");
    t.FijaCamposIndice("PROF"); // the tag whose first field is PROF
    EXPECT_EQ(Columna(t, "PROF"), (V{"P1", "P1", "P1", "P1", "P1", "P2", "P2", "P3"}));
    EXPECT_THROW(t.FijaIndice("NADA"), ErrorTabla);
    EXPECT_EQ(t.CamposIndice(), "PROF"); // a failed switch keeps the order
    t.FijaIndice("");
    EXPECT_EQ(Columna(t, "N"), (V{"10", "9", "-1", "100", "9", "9", "9", "9"})); // file order
}

TEST_F(TablaPrueba, EtiquetaDeExpresionYDescendentesComoLasDefinenLosEsquemas)
{
    using T = TipoCampo;
    Crea("grup",
         {{"ABREV", T::Caracter, 4},
          {"TURNO", T::Caracter, 1},
          {"NIVEL", T::Caracter, 5},
          {"CURSO", T::Caracter, 3},
          {"GRUPO", T::Caracter, 1}},
         {{"ABREV", "", IxNinguna}, {"TNCG", "TURNO+NIVEL+CURSO+GRUPO", IxExpresion}});
    Tabla g("Prueba", "grup");
    g.Abre();
    auto grupo = [&](const char* ab, const char* t, const char* n, const char* c, const char* gr) {
        g.Anade();
        g("ABREV").FijaTexto(ab);
        g("TURNO").FijaTexto(t);
        g("NIVEL").FijaTexto(n);
        g("CURSO").FijaTexto(c);
        g("GRUPO").FijaTexto(gr);
        g.Publica();
    };
    // Fields are joined blank-padded, as dBase does: "ESO" sorts before "ESOB".
    grupo("G1", "D", "ESOB", "1", "A");
    grupo("G2", "D", "ESO", "2", "A");
    grupo("G3", "D", "ESO", "1", "B");
    grupo("G4", "D", "ESO", "1", "A");
    grupo("G5", "A", "ESO", "1", "A");
    g.FijaIndice("TNCG");
    EXPECT_EQ(Columna(g, "ABREV"), (V{"G5", "G4", "G3", "G2", "G1"}));
    EXPECT_TRUE(g.BuscaClave({"DESO  1  B"}));
    EXPECT_EQ(g("ABREV").ComoTexto(), "G3");

    Crea("infoprof", {{"NUM", T::EnteroCorto}, {"PROF", T::Caracter, 4}, {"PUESTAS", T::Flotante}},
         {{"NUM", "", IxNinguna}, {"PROF", "", IxNinguna}, {"PUESTAS", "", IxDescendente}});
    Tabla i("Prueba", "infoprof");
    i.Abre();
    int num = 0;
    for (auto [prof, puestas] : std::vector<std::pair<const char*, double>>{
             {"A", 2.5}, {"B", 10}, {"C", 2.5}, {"D", 0}, {"E", 10}}) {
        i.Anade();
        i("NUM").FijaEntero(++num);
        i("PROF").FijaTexto(prof);
        i("PUESTAS").FijaFlotante(puestas);
        i.Publica();
    }
    i.FijaIndice("PUESTAS");
    EXPECT_EQ(Columna(i, "PROF"), (V{"B", "E", "A", "C", "D"})); // ties in record order
    EXPECT_TRUE(i.BuscaClave({2.5}));
    EXPECT_EQ(i("PROF").ComoTexto(), "A");
    i.FijaRango({10}, {2.5}); // bounds in the order of the index
    EXPECT_EQ(Columna(i, "PROF"), (V{"B", "E", "A", "C"}));
}

TEST_F(TablaPrueba, BuscarPorClaveYElMasCercano)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "P1", 10}, {"LEN", "P2", 20}, {"MATE", "P3", 30}, {"ING", "P4", 40}});
    EXPECT_THROW(t.BuscaClave({"MAT"}), ErrorTabla); // no index
    t.FijaIndice("ASIG");
    t.Ultimo();
    EXPECT_TRUE(t.BuscaClave({"MAT"})); // trailing blanks of the stored text ignored
    EXPECT_EQ(t("N").ComoEntero(), 10);
    EXPECT_FALSE(t.BuscaClave({"MA"}));
    EXPECT_EQ(t("N").ComoEntero(), 10); // the cursor stays
    EXPECT_FALSE(t.BuscaClave({"ZZZ"}));
    t.BuscaCercano({"MA"});
    EXPECT_EQ(t("ASIG").ComoTexto(), "MAT");
    t.BuscaCercano({"LZ"});
    EXPECT_EQ(t("ASIG").ComoTexto(), "MAT");
    t.FijaIndice("N");
    EXPECT_TRUE(t.BuscaClave({30}));
    EXPECT_EQ(t("ASIG").ComoTexto(), "MATE");
    EXPECT_TRUE(t.BuscaClave({"40"})); // a number given as text
    EXPECT_EQ(t("ASIG").ComoTexto(), "ING");
}

TEST_F(TablaPrueba, RangosYQuePasaAlCambiarDeIndice)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "PROF"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"A", "P1", 1}, {"B", "P2", 2}, {"C", "P2", 3}, {"D", "P3", 4}, {"E", "P2", 5}});
    t.FijaIndice("PROF");
    t.FijaRango({"P2"}, {"P2"});
    EXPECT_TRUE(t.HayRango());
    EXPECT_EQ(t.NumRegistros(), 3);
    EXPECT_EQ(Columna(t, "ASIG"), (V{"B", "C", "E"}));
    // A row edited out of the range leaves it; the cursor takes the next.
    t.Primero();
    t.Edita();
    t("PROF").FijaTexto("P9");
    t.Publica();
    EXPECT_EQ(t.NumRegistros(), 2);
    EXPECT_EQ(t("ASIG").ComoTexto(), "C");
    // Changing the index cancels the range: its bounds belong to the old key.
    t.FijaIndice("N");
    EXPECT_FALSE(t.HayRango());
    EXPECT_EQ(t.NumRegistros(), 5);
    EXPECT_EQ(t("ASIG").ComoTexto(), "C"); // the current row is kept
    t.FijaRango({2}, {4});
    EXPECT_EQ(Columna(t, "N"), (V{"2", "3", "4"}));
    t.CancelaRango();
    EXPECT_EQ(t.NumRegistros(), 5);
}

TEST_F(TablaPrueba, IndicesRegistradosParaTablasHechasFuera)
{
    Crea("tipos", {{"N", TipoCampo::EnteroCorto}, {"NALUM", TipoCampo::EnteroCorto}});
    {
        Tabla t("Prueba", "tipos");
        t.Abre();
        for (int n : {3, 7, 5}) {
            t.Anade();
            t("N").FijaEntero(n);
            t("NALUM").FijaEntero(n * 10);
            t.Publica();
        }
    }
    OlvidaIndicesRegistrados(); // as in a later run of the program
    RegistraIndices("TIPOS", {{"N", "", IxNinguna}, {"NALUM", "", IxDescendente}});
    Tabla t("Prueba", "tipos.dbf");
    t.Abre();
    t.FijaIndice("NALUM");
    EXPECT_EQ(Columna(t, "N"), (V{"7", "5", "3"}));
    OlvidaIndicesRegistrados();
}

// ---------------------------------------------------------------------------
// Filters

TEST_F(TablaPrueba, FiltroDeParesConComillasLiterales)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "O'N", 1}, {"MAT", "X", 2}, {"LEN", "O'N", 3}, {"MAT", "' OR", 4}});
    t.FijaIndice("N");
    t.FijaFiltro(Filtro("ASIG", "MAT").Y("PROF", "O'N"));
    EXPECT_EQ(t.NumRegistros(), 4); // not filtered until switched on
    t.FijaFiltrada(true);
    EXPECT_EQ(Columna(t, "N"), (V{"1"}));
    // What would break out of a pasted-together filter text matches nothing.
    t.FijaFiltro(Filtro("PROF", "X' OR PROF<>'"));
    EXPECT_EQ(t.NumRegistros(), 0);
    EXPECT_TRUE(t.Eof());
    t.FijaFiltro(Filtro("PROF", "' OR "));
    EXPECT_EQ(Columna(t, "N"), (V{"4"}));
    t.FijaFiltro(Filtro().Y("ASIG", "ma", Comparacion::Empieza, true).Y("PROF", "'", Comparacion::Contiene));
    EXPECT_EQ(Columna(t, "N"), (V{"1", "4"}));
    t.FijaFiltro(Filtro("N", "3"));
    EXPECT_EQ(Columna(t, "ASIG"), (V{"LEN"}));
    EXPECT_THROW(t.FijaFiltro(Filtro("NADA", "1")), ErrorTabla);
    t.FijaFiltroFuncion([](Tabla& x) { return x("N").ComoEntero() % 2 == 1; });
    t.FijaFiltro(Filtro());
    EXPECT_EQ(Columna(t, "N"), (V{"1", "3"}));
    t.FijaFiltrada(false);
    EXPECT_EQ(t.NumRegistros(), 4);
    EXPECT_TRUE(t.Localiza(Filtro("PROF", "' OR")));
    EXPECT_EQ(t("N").ComoEntero(), 4);
    EXPECT_FALSE(t.Localiza(Filtro("PROF", "nadie")));
    EXPECT_EQ(t("N").ComoEntero(), 4);
}

// Ranges and a wildcard character: what a filter dialog's criteria need.
TEST_F(TablaPrueba, FiltroConRangosYComodin)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"MAT", "P1", 1}, {"MATA", "P10", 2}, {"LEN", "p2", 3}, {"ma%", "X", 4}, {"", "", 5}});
    t.FijaIndice("N");
    t.FijaFiltrada(true);
    const struct
    {
        Filtro filtro;
        V n;
    } casos[] = {
        {Filtro().YEntre("N", "2", "4"), {"2", "3", "4"}},
        {Filtro().YEntre("N", "", "2"), {"1", "2"}},
        {Filtro().YEntre("N", "4", ""), {"4", "5"}},
        {Filtro().YEntre("N", "", ""), {"1", "2", "3", "4", "5"}},
        {Filtro().YEntre("ASIG", "LEN", "MAT"), {"1", "3"}},
        {Filtro().YEntre("PROF", "P1", "P2"), {"1", "2"}},
        {Filtro().YEntre("PROF", "P1", "P2", true), {"1", "2", "3"}},
        {Filtro().YEntre("ASIG", "", "L"), {"5"}},
    };
    for (const auto& c : casos) {
        t.FijaFiltro(c.filtro);
        EXPECT_EQ(Columna(t, "N"), c.n) << c.filtro.Condiciones()[0].campo;
    }
    auto comodin = [](const char* campo, const char* valor, Comparacion k, bool sinCaso, char com = '%') {
        Filtro f;
        Filtro::Condicion c;
        c.campo = campo;
        c.valor = valor;
        c.comparacion = k;
        c.sinCaso = sinCaso;
        c.comodin = com;
        f.Anade(c);
        return f;
    };
    const struct
    {
        Filtro filtro;
        V n;
    } comodines[] = {
        {comodin("ASIG", "M%A", Comparacion::Igual, false), {"2"}},
        {comodin("ASIG", "M%", Comparacion::Igual, false), {"1", "2"}},
        {comodin("ASIG", "%A%", Comparacion::Igual, true), {"1", "2", "4"}},
        {comodin("PROF", "P%0", Comparacion::Empieza, false), {"2"}},
        {comodin("PROF", "1", Comparacion::Contiene, false), {"1", "2"}},
        {comodin("ASIG", "A%A", Comparacion::Contiene, false), {"2"}},
        // Without a wildcard character '%' is one to match.
        {comodin("ASIG", "ma%", Comparacion::Igual, false, 0), {"4"}},
        {comodin("N", "%", Comparacion::Igual, false), {"1", "2", "3", "4", "5"}},
    };
    for (const auto& c : comodines) {
        t.FijaFiltro(c.filtro);
        EXPECT_EQ(Columna(t, "N"), c.n) << c.filtro.Condiciones()[0].valor;
    }
}

TEST_F(TablaPrueba, FiltroYRenumeracionComoLaDelMarcoDeDatos)
{
    // Walk the shown rows writing N2, order by N2, copy it to N: only the
    // shown rows are renumbered.
    Crea("Asig", CamposAsig(), TagsSimples({"N", "N2", "ASIG"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"C", "P1", 7}, {"A", "P2", 8}, {"B", "P1", 9}, {"D", "P1", 3}});
    t.FijaIndice("ASIG");
    t.FijaFiltro(Filtro("PROF", "P1"));
    t.FijaFiltrada(true);
    t.DesactivaControles();
    tvtest::RenumeraAsig(t);
    t.Primero();
    t.FijaIndice("N");
    t.ActivaControles();
    EXPECT_EQ(Columna(t, "ASIG"), (V{"B", "C", "D"}));
    EXPECT_EQ(Columna(t, "N"), (V{"1", "2", "3"}));
    t.FijaFiltrada(false);
    EXPECT_EQ(Columna(t, "N"), (V{"1", "2", "3", "8"}));
}

// ---------------------------------------------------------------------------
// Bookmarks

TEST_F(TablaPrueba, MarcadoresSobrevivenABorradosYCambiosDeIndice)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N", "ASIG"}));
    Tabla t("Prueba", "Asig");
    t.Abre();
    Filas(t, {{"A", "", 4}, {"B", "", 3}, {"C", "", 2}, {"D", "", 1}});
    t.Primero();
    Marcador a = t.ObtenMarcador();
    t.MueveDe(2);
    Marcador c = t.ObtenMarcador();
    t.Siguiente();
    Marcador d = t.ObtenMarcador();
    EXPECT_LT(t.ComparaMarcadores(a, c), 0);
    t.IrAMarcador(a);
    t.Siguiente();
    t.Borra(); // B
    EXPECT_TRUE(t.MarcadorValido(c));
    t.IrAMarcador(c);
    EXPECT_EQ(t("ASIG").ComoTexto(), "C");
    t.Borra();
    EXPECT_FALSE(t.MarcadorValido(c));
    EXPECT_THROW(t.IrAMarcador(c), ErrorTabla);
    t.FijaIndice("N");
    EXPECT_GT(t.ComparaMarcadores(a, d), 0); // A has N 4, D has N 1
    t.IrAMarcador(a);
    EXPECT_EQ(t("ASIG").ComoTexto(), "A");
    EXPECT_FALSE(t.MarcadorValido(Marcador{}));
}

// ---------------------------------------------------------------------------
// Databases and whole tables

TEST_F(TablaPrueba, BasesDeDatosPorNombreOPorCarpeta)
{
    CarpetaTemporal otra;
    std::filesystem::create_directories(otra / "Import");
    {
        Tabla t(Utf8ACp1252((otra / "import").string()), "Asig"); // a folder path, case ignored
        t.DefCampos() = CamposAsig();
        t.CreaTabla();
    }
    EXPECT_TRUE(ExisteArchivo(otra / "Import" / "Asig.dbf"));
    EXPECT_THROW(CarpetaBaseDatos("NoExiste"), ErrorTabla);

    Crea("prof", {{"ABREV", TipoCampo::Caracter, 4}});
    Tabla t("PRUEBA", "PROF");
    t.Abre();
    EXPECT_EQ(BuscaBaseDatos("prueba"), &db);
    EXPECT_THROW(BaseDatos("prueba", otra.Ruta()), ErrorTabla); // name taken
    db.Cierra();                                                // closes its tables
    EXPECT_FALSE(t.Activa());
    EXPECT_THROW(t.Abre(), ErrorTabla); // the name is unknown now
    db.FijaCarpeta(otra / "Import");
    db.Abre();
    t.FijaNombreTabla("asig");
    t.Abre();
    EXPECT_EQ(t.NumCampos(), 21);
    db.FijaCarpeta(dir.Ruta()); // pointing elsewhere closes its tables
    EXPECT_FALSE(t.Activa());
    EXPECT_TRUE(db.Abierta());
}

TEST_F(TablaPrueba, VaciarBorrarYRenombrar)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N"}));
    Tabla a("Prueba", "Asig"), b("Prueba", "Asig");
    a.Abre();
    b.Abre();
    Filas(a, {{"A", "", 1}, {"B", "", 2}});
    b.VaciaTabla();
    EXPECT_EQ(a.NumRegistros(), 0);
    EXPECT_TRUE(a.Eof());
    Filas(a, {{"C", "", 3}});
    EXPECT_EQ(b.NumRegistros(), 1);
    a.Cierra();
    EXPECT_THROW(a.RenombraTabla("AsigTemp"), ErrorTabla); // b still has it open
    b.Cierra();
    ASSERT_TRUE(EscribeArchivoAtomico(dir / "ASIG.MDX", "viejo", Enlace::Reemplaza));
    a.RenombraTabla("AsigTemp"); // the engine's rename: the files go together
    EXPECT_EQ(a.NombreTabla(), "AsigTemp");
    EXPECT_TRUE(ExisteArchivo(dir / "AsigTemp.dbf"));
    EXPECT_TRUE(ExisteArchivo(dir / "AsigTemp.MDX"));
    EXPECT_FALSE(ExisteArchivo(dir / "Asig.dbf"));
    a.Abre();
    EXPECT_EQ(a.NombresIndices(), (V{"N"})); // its tags went with it
    EXPECT_EQ(Columna(a, "ASIG"), (V{"C"}));
    a.Cierra();
    a.BorraTabla();
    EXPECT_FALSE(ExisteArchivo(dir / "AsigTemp.dbf"));
    EXPECT_FALSE(ExisteArchivo(dir / "AsigTemp.MDX"));
    EXPECT_THROW(a.BorraTabla(), ErrorTabla);
    EXPECT_THROW(a.Abre(), ErrorTabla);
}

// A rename the disk refuses, the table's or its memo file's or index's, is
// said with its reason, and the files already renamed go back: the table
// stays whole under its old name, and nothing has its new one.
TEST_F(TablaPrueba, UnRenombradoQueFallaLoDiceYDejaLaTablaEntera)
{
    Crea("Notas", {{"A", TipoCampo::Caracter, 4}, {"M", TipoCampo::Memo, 0}});
    ASSERT_TRUE(EscribeArchivoAtomico(dir / "Notas.mdx", "indice", Enlace::Reemplaza));
    const auto foto = tvtest::Fotografia(dir.Ruta());
    for (const char* falla : {"Nueva.dbf", "Nueva.dbt", "Nueva.mdx"}) {
        SCOPED_TRACE(falla);
        Tabla t("Prueba", "Notas");
        std::string mensaje;
        {
            auto sonda = tvtest::Instalado(InstalaSondaDisco,
                                           SondaDisco([&](PasoDisco p, const std::filesystem::path& a) {
                                               if (p != PasoDisco::Renombrado || a.filename() != falla)
                                                   return true;
                                               errno = EIO;
                                               return false;
                                           }));
            try {
                t.RenombraTabla("Nueva");
            } catch (const ErrorTabla& e) {
                mensaje = e.what();
            }
        }
        EXPECT_NE(mensaje.find("No se puede renombrar la tabla Notas"), std::string::npos) << mensaje;
        EXPECT_NE(mensaje.find(TextoErrorSistema(EIO)), std::string::npos) << mensaje;
        EXPECT_NE(mensaje.find("la tabla sigue como estaba"), std::string::npos) << mensaje;
        EXPECT_EQ(t.NombreTabla(), "Notas");
        EXPECT_EQ(tvtest::Fotografia(dir.Ruta()), foto);
    }
}

// A work table is emptied without flushing it to disk (it is made again at
// every start); any other table's emptying is flushed, file and rename, as
// every atomic write is. Either way the rows are gone and the file readable.
TEST_F(TablaPrueba, UnaTablaDesechableSeVaciaSinSincronizar)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N"}));
    for (bool desechable : {false, true}) {
        SCOPED_TRACE(desechable);
        Tabla t("Prueba", "Asig");
        t.FijaApertura(desechable ? Apertura::Trabajo : Apertura::Propia);
        t.Abre();
        Filas(t, {{"A", "", 1}});
        int sincronizaciones = 0;
        {
            auto sonda = tvtest::Instalado(InstalaSondaDisco, [&](PasoDisco p, const std::filesystem::path&) {
                sincronizaciones += p == PasoDisco::Sincronizacion;
                return true;
            });
            t.VaciaTabla();
        }
        EXPECT_EQ(sincronizaciones, desechable ? 0 : 2); // the file, then its folder
        EXPECT_EQ(t.NumRegistros(), 0);
        t.Cierra();
        t.Abre();
        EXPECT_EQ(t.NumRegistros(), 0);
    }
}

TEST_F(TablaPrueba, CerrarPublicaLoModificadoYDescartaLoDemas)
{
    Crea("Asig", CamposAsig(), TagsSimples({"N"}));
    {
        Tabla t("Prueba", "Asig");
        t.Abre();
        t.Anade();
        t("ASIG").FijaTexto("A");
        t.Cierra(); // posted
        t.Abre();
        t.Anade(); // nothing typed: dropped
        t.Cierra();
        t.Abre();
        t.Edita();
        t("ASIG").FijaTexto("B");
    } // the destructor closes, posting too
    Tabla t("Prueba", "Asig");
    t.Abre();
    EXPECT_EQ(Columna(t, "ASIG"), (V{"B"}));
    t.FijaIndice("N");
    EXPECT_FALSE(t.BuscaClave({size_t{7}}));
    t.Cierra();
    t.VaciaTabla(); // closed tables can be emptied too
    t.Abre();
    EXPECT_EQ(t.NumRegistros(), 0);
}

// The subject-line handlers fill the new row's defaults and then put the table
// on its number order; the row must still be there for the user to type in,
// neither dropped (its defaults do not make it "modified") nor posted.
TEST_F(TablaPrueba, CambiarDeIndiceEnElManejadorDeNuevoRegistroNoDescartaLaFila)
{
    Crea("asig", CamposAsig(), {{"N", "", IxNinguna}, {"ASIG", "", IxNinguna}});
    Tabla t("Prueba", "asig");
    t.FijaIndice("ASIG");
    t.Abre();
    Filas(t, {{"MAT", "", 2}, {"LEN", "", 1}});
    for (bool alFinal : {false, true}) {
        SCOPED_TRACE(alFinal ? "append" : "insert");
        t.FijaIndice("ASIG");
        t.Primero();
        t.AlNuevoRegistro = [](Tabla& x) {
            x("N").FijaEntero(x.NumRegistros() + 1);
            x("ASIG").FijaTexto(".");
            x.FijaIndice("N");
        };
        alFinal ? t.Anade() : t.Inserta();
        EXPECT_EQ(t.Estado(), EstadoTabla::Insertando);
        EXPECT_FALSE(t.Modificado());
        EXPECT_EQ(t.Indice(), "N");
        EXPECT_EQ(t("ASIG").ComoTexto(), ".");
        EXPECT_EQ(t.NumRegistros(), 2); // not posted by the handler
        t.AlNuevoRegistro = nullptr;
        t("PROF").FijaTexto("P1");
        t.Publica();
        EXPECT_EQ(t("N").ComoEntero(), 3);
        EXPECT_EQ(Columna(t, "ASIG"), (std::vector<std::string>{"LEN", "MAT", "."}));
        // Back to two rows for the next pass.
        t.Ultimo();
        t.Borra();
    }
    // Outside the handler an index change still leaves the row as navigation
    // does: an untouched insert is dropped.
    t.Inserta();
    t.FijaIndice("ASIG");
    EXPECT_EQ(t.Estado(), EstadoTabla::Navegando);
    EXPECT_EQ(t.NumRegistros(), 2);
}
