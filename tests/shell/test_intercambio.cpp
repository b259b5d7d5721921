// Import from and export to the exchange tables, on small tables written by
// the table layer; the imported work tables are read into the model as the
// data frame does.
#include "common/DuenoDetenido.h"
#include "common/EnHijo.h"
#include "common/EscuelaPrueba.h"
#include "common/ExportacionPrueba.h"
#include "common/FalloDeLectura.h"
#include "common/FalloEnDisco.h"
#include "common/FotoCarpeta.h"
#include "common/IdiomaSistema.h"
#include "common/ListadoFallido.h"
#include "common/ModuloPrueba.h"
#include "common/NoArchivo.h"
#include "common/NodosRetenidos.h"
#include "common/OtroEnElHueco.h"
#include "common/ProcesoQueRetiene.h"
#include "common/RegistroDisco.h"
#include "common/RegistroFalso.h"
#include "common/Restaura.h"
#include "common/SinCerrojos.h"
#include "common/SincronizacionFallida.h"
#include "common/SoloLectura.h"
#include "common/TablasDbf.h"
#include "common/TablasExternas.h"
#include "common/TemporalesUsuario.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "organiser/Esquema.h"
#include "organiser/Estado.h"
#include "organiser/Exportacion.h"
#include "organiser/Importacion.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/CerrojoTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/Intercambio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace entrada;
using namespace entorno;
using namespace modelo;

namespace fs = std::filesystem;
using namespace intercambio;

namespace {

using Filas = tvtest::FilasDbf;
const auto C = tvtest::CampoC;
const auto N = tvtest::CampoN;
const auto L = tvtest::CampoL;
const auto EscribeTabla = tvtest::EscribeTablaDbf;
const auto LeeFilas = tvtest::LeeFilasDbf;
using tvtest::Contenido;
using tvtest::EnHijoConSonda;
using tvtest::HayRegistros;
using tvtest::MataEnElMovimiento;

// Runs `cambio` (an import's or an export's write, under the journal `diario`)
// with the disk failing the first flush once the journal is gone; checks the
// change is said done but not confirmed, its files named with their folders
// (each of `dice` is part of the text) and the remedy that fits the work.
void CompruebaCambioSinConfirmar(const std::function<bool(std::string*)>& cambio, const fs::path& diario,
                                 const std::vector<std::string>& dice)
{
    bool escrito = false, quitado = false;
    const plat::SondaDisco previa = plat::InstalaSondaDisco([&](plat::PasoDisco paso, const fs::path& a) {
        if (paso == plat::PasoDisco::Renombrado && a.filename() == diario.filename()) escrito = true;
        if (paso != plat::PasoDisco::Sincronizacion || !escrito || quitado || fs::exists(diario)) return true;
        quitado = true;
        return false;
    });
    tvtest::AlSalir quitaSonda([&] { plat::InstalaSondaDisco(previa); });
    plat::Contestador caja;
    std::string error;
    EXPECT_TRUE(cambio(&error)) << error;
    EXPECT_TRUE(quitado);
    ASSERT_EQ(caja.Cajas().size(), 1u) << "a plain success";
    const std::string& texto = caja.Cajas()[0].texto;
    EXPECT_EQ(caja.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
    for (const std::string& d : dice)
        EXPECT_NE(texto.find(d), std::string::npos) << d << "\n" << texto;
}

std::string Dias(int d)
{
    return IdiomaActual().NombresDias[d];
}

class Intercambio : public tvtest::ConModulo
{
  protected:
    Semana semana{5, 6, false};

    void Listas()
    {
        EscribeTabla(qtemp / "ASIGNOMT.DBF", {C("NOMBRE", 40), C("COD", 4), C("CODLARGO", 8), L("ESTAREA")},
                     {{"Matem\xE1ticas", "MAT", "MATEM", "F"}, {"Guardia", "GU", "GUARDIA", "T"}});
        EscribeTabla(qtemp / "gruposT.dbf",
                     {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
                     {{"1A", "D", "ESO", "1", "A"}, {"1B", "D", "ESO", "1", "B"}});
        EscribeTabla(qtemp / "PROFT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)},
                     {{"P1", "Ana", "Ciencias"}, {"P2", "Luis", "Letras"}});
        EscribeTabla(qtemp / "AULAT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("EDIFICIO", 1)},
                     {{"A1", "Aula 1", "1"}});
    }
    bool Importa(Rutina r, std::string* error = nullptr)
    {
        Importacion imp;
        std::string e;
        if (!LeeImportacion(r, qtemp, prog, semana, imp, &e)) {
            if (error) *error = e;
            return false;
        }
        if (!AplicaImportacion(imp, prog, &e)) {
            ADD_FAILURE() << e;
            return false;
        }
        LeeTablas(M());
        return true;
    }
};

TEST_F(Intercambio, GestionLeeListasLineasYTextos)
{
    Listas();
    EscribeTabla(qtemp / "ASIGT.DBF",
                 {C("CASIG", 4), C("CPROF", 4), C("CGRUP", 4), C("CAULA", 4), N("HORAS"), C("SESIONES", 20),
                  C("CTAREA", 4)},
                 {{"MAT", "P1", "1A", "A1", "0", "1", "T1"},
                  {"MAT", "P2", "1B", "A1", "0.5", "11", ""},
                  {"MAT", "P1", "1B", "A1", "3.7", "12345678901234567890", ""}});
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    char dias[7][LongNombreDia];
    std::memcpy(dias, IdiomaActual().NombresDias, sizeof dias);
    tvtest::AlSalir nombres([&] { std::memcpy(IdiomaActual().NombresDias, dias, sizeof dias); });
    EscribeTabla(qtemp / "DIASHORAST.DBF",
                 {C("DIA", 2), C("TEXTODIA", 40), C("HORA", 2), C("TEXTOHOR", 40), C("HORADESDE", 20),
                  C("MINUTOS", 20)},
                 {{"3", "Mi\xE9rcoles de una semana muy larga", "2", "Segunda", "9:25", "55"},
                  // a day that is no number: the whole row is left out
                  {"x", "Nada", "1", "Mal", "7:00", "60"},
                  {"", "", "3", "", "10:20", "123456789012345"}});
    ASSERT_TRUE(Importa(Rutina::Gestion));

    ASSERT_EQ(Escuela().NumNomAsig, 2);
    EXPECT_STREQ(Escuela().NomAsig[0].NOMBRE, "Matem\xE1ticas");
    EXPECT_STREQ(Escuela().NomAsig[1].ABREV8, "GUARDIA");
    EXPECT_EQ(Escuela().NomAsig[0].ACTIV, 0);
    EXPECT_EQ(Escuela().NomAsig[1].ACTIV, 1);
    EXPECT_EQ(Escuela().NumGrupos, 2);
    EXPECT_STREQ(Escuela().Grupos[1].ABREV, "1B");
    EXPECT_EQ(std::string(Escuela().Grupos[0].Cuadro, 200), std::string(200, '.'));
    EXPECT_EQ(Escuela().NumProfes, 2);
    EXPECT_STREQ(Escuela().Profes[1].DEPART(), "Letras");
    EXPECT_EQ(Escuela().Profes[0].MAXHDIA, 5);
    EXPECT_EQ(Escuela().NumAulas, 1);

    ASSERT_EQ(Escuela().NumLineasAsig, 3);
    EXPECT_STREQ(Escuela().LineasAsig[0].NHORAS, "1");
    EXPECT_STREQ(Escuela().LineasAsig[1].NHORAS, "1");
    EXPECT_STREQ(Escuela().LineasAsig[2].NHORAS, "3");
    EXPECT_STREQ(Escuela().LineasAsig[2].SESI, "12345678901234");
    EXPECT_STREQ(Escuela().LineasAsig[0].ACTIV, "T1");

    EXPECT_EQ(Dias(2), "Mi\xE9rcoles de una sem"); // cut at 20
    EXPECT_STREQ(PresentacionActual().TextosHoras[2].Texto, "Segunda");
    EXPECT_EQ(InicioTextoHora(PresentacionActual().TextosHoras[2]), "9:25");
    EXPECT_EQ(MinutosTextoHora(PresentacionActual().TextosHoras[2]), "55");
    EXPECT_STRNE(PresentacionActual().TextosHoras[0].Texto, "Mal");
    EXPECT_NE(InicioTextoHora(PresentacionActual().TextosHoras[0]), "7:00");
    EXPECT_EQ(MinutosTextoHora(PresentacionActual().TextosHoras[4]), "1234567890"); // cut at 10
}

// An exchange table is another program's: a record of a batch written in
// place forged onto it is never followed. The import reads the rows its
// header states and the file stays byte for byte as it was.
TEST_F(Intercambio, UnRegistroDeDeshacerFalsoNoCambiaLaTablaNiLoImportado)
{
    for (const char* tabla : {"PROFT.DBF", "AULAT.DBF"})
        for (const tvtest::RegistroFalso& r : tvtest::RegistrosFalsos()) {
            SCOPED_TRACE(std::string(tabla) + ", " + r.nombre);
            fs::remove_all(qtemp);
            fs::create_directories(qtemp);
            Listas();
            const fs::path archivo = qtemp / tabla;
            ASSERT_TRUE(r.anade(archivo));
            const std::string antes = tvtest::HuellaArchivo(archivo);
            std::string error;
            EXPECT_TRUE(Importa(Rutina::Gestion, &error)) << error;
            EXPECT_EQ(Escuela().NumProfes, 2);
            EXPECT_EQ(Escuela().NumAulas, 1);
            EXPECT_EQ(tvtest::HuellaArchivo(archivo), antes);
        }
}

TEST_F(Intercambio, ConMediasHorasLaHoraCuentaMedias)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    semana.MediasHoras = true;
    EscribeTabla(qtemp / "DIASHORAST.DBF",
                 {C("DIA", 2), C("TEXTODIA", 40), C("HORA", 2), C("HORADESDE", 20), C("MINUTOS", 20)},
                 {{"", "", "2", "8:30", "30"}, {"", "", "13", "14:00", "30"}});
    ASSERT_TRUE(Importa(Rutina::Gestion));
    EXPECT_EQ(InicioTextoHora(PresentacionActual().TextosHoras[1]), "8:30");
    EXPECT_NE(InicioTextoHora(PresentacionActual().TextosHoras[12]), "14:00"); // beyond 2 x 6 rows: not taken
    EXPECT_EQ(Escuela().NumLineasAsig, 0);
}

TEST_F(Intercambio, SinAsigNomtLasLineasLleganIgual)
{
    EscribeTabla(qtemp / "ASIGT.DBF",
                 {C("CASIG", 4), C("CPROF", 4), C("CGRUP", 4), C("CAULA", 4), N("HORAS"), C("SESIONES", 20)},
                 {{"MAT", "P1", "1A", "A1", "2", "11"}});
    ASSERT_TRUE(Importa(Rutina::Gestion));
    EXPECT_EQ(Escuela().NumNomAsig, 0);
    EXPECT_EQ(Escuela().NumLineasAsig, 1);
}

// A master list with more rows than the program holds is refused as soon as
// it is read, naming it, the rows and the room, before its rows are decoded
// (each decoded row costs many times its bytes): its rows past the room are
// never dropped without a word. One row fewer goes in whole.
TEST_F(Intercambio, UnaListaMayorQueLaCabidaSeRechazaAlLeerla)
{
    Listas();
    const fs::path proft = qtemp / "PROFT.DBF";
    Filas filas;
    for (int i = 0; i < MaxProfes; ++i)
        filas.push_back({"P" + std::to_string(i), "Profesor " + std::to_string(i), ""});
    EscribeTabla(proft, {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)}, filas);
    Importacion imp;
    std::string error;
    ASSERT_TRUE(LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error)) << error;
    filas.push_back({"PX", "Uno de m\xE1s", ""});
    EscribeTabla(proft, {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)}, filas);
    EXPECT_FALSE(LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error));
    EXPECT_EQ(error, "La tabla proft (" + proft.string() + ") tiene " + std::to_string(MaxProfes + 1) +
                         " filas: Tarvel admite como mucho " + std::to_string(MaxProfes) + " profesores.");
    EXPECT_TRUE(imp.Tablas.empty());
}

// The day and hour texts of DIASHORAST come to one entry a day and one an
// hour row, whatever the rows: a table of many rows is not kept whole in
// what the import holds. Each text is the last row's that brings one, as
// applying every row in order would leave it.
TEST_F(Intercambio, LosDiasYHorasSeGuardanUnaVezCadaUno)
{
    Filas filas;
    for (int i = 0; i < 300; ++i)
        filas.push_back({"1", "Lunes " + std::to_string(i), "2", i == 100 ? "Segunda" : "",
                         "9:" + std::to_string(10 + i % 50), ""});
    EscribeTabla(qtemp / "DIASHORAST.DBF",
                 {C("DIA", 2), C("TEXTODIA", 40), C("HORA", 2), C("TEXTOHOR", 40), C("HORADESDE", 20),
                  C("MINUTOS", 20)},
                 filas);
    Importacion imp;
    std::string error;
    ASSERT_TRUE(LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error)) << error;
    ASSERT_EQ(imp.Dias.size(), 1u);
    EXPECT_EQ(imp.Dias[0], (std::pair<int, std::string>{0, "Lunes 299"}));
    ASSERT_EQ(imp.Horas.size(), 1u);
    EXPECT_EQ(imp.Horas[0].Fila, 2);
    EXPECT_TRUE(imp.Horas[0].ConTexto);
    EXPECT_EQ(imp.Horas[0].Texto, "Segunda");
    EXPECT_EQ(imp.Horas[0].Inicio, "9:" + std::to_string(10 + 299 % 50));
    EXPECT_FALSE(imp.Horas[0].ConMinutos);
}

// An exchange table another program holds (its lock taken, the program
// stopped) is waited for, as a work table is, and then named as in use: the
// import and the exchange's export read nothing of it half-written and
// change nothing; once the holder is gone both go through.
TEST_F(Intercambio, UnaTablaDeIntercambioRetenidaSeEsperaYNoCambiaNada)
{
    Listas();
    const fs::path proft = qtemp / "PROFT.DBF";
    {
        tvtest::DuenoDetenido dueno(proft);
        ASSERT_TRUE(dueno.Detenido());
        const tvtest::FotoCarpeta antesProg = tvtest::Fotografia(prog),
                                  antesQtemp = tvtest::Fotografia(qtemp);
        Importacion imp;
        std::string error;
        EXPECT_FALSE(LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error));
        EXPECT_NE(error.find(proft.string()), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
        EXPECT_TRUE(imp.Tablas.empty());
        EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
        EXPECT_NE(error.find(proft.string()), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
        EXPECT_TRUE(tvtest::Fotografia(prog) == antesProg);
        EXPECT_TRUE(tvtest::Fotografia(qtemp) == antesQtemp);
    }
    std::string error;
    EXPECT_TRUE(Importa(Rutina::Gestion, &error)) << error;
    EXPECT_EQ(Escuela().NumProfes, 2);
}

// A disk that keeps no locks: the import ends as where it keeps them,
// without waiting on the lock files it makes itself, and reads every list;
// a work table whose lock file another program at work holds stops it with
// the held table's message, nothing changed.
TEST_F(Intercambio, SinCerrojosLaImportacionAcabaYUnaTablaRetenidaSeDice)
{
    Listas();
    const tvtest::SinCerrojos sin;
    auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(300));
    std::string error;
    ASSERT_TRUE(Importa(Rutina::Gestion, &error)) << error;
    EXPECT_EQ(Escuela().NumProfes, 2);
    EXPECT_EQ(Escuela().NumGrupos, 2);
    const fs::path nomAsg = plat::BuscaEnCarpeta(prog, "NomAsg.dbf");
    tvtest::ProcesoQueRetiene otro(
        [&] { return (new plat::CerrojoEnArchivo(nomAsg, std::chrono::milliseconds(0)))->Tomado(); });
    ASSERT_TRUE(otro.Tomado());
    const tvtest::FotoCarpeta antes = tvtest::Fotografia(prog);
    Importacion imp;
    const bool leida = LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error);
    EXPECT_FALSE(leida && AplicaImportacion(imp, prog, &error));
    EXPECT_NE(error.find("NomAsg.dbf"), std::string::npos) << error;
    EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
    EXPECT_TRUE(tvtest::Fotografia(prog) == antes);
    otro.Mata();
    EXPECT_TRUE(Importa(Rutina::Gestion, &error)) << error;
}

// A folder whose names cannot be read when a table is looked for there is no
// answer that the table is missing: whichever listing of the import fails
// (once, with EIO), the import stops naming that folder and the reason, and
// every file of the program and exchange folders keeps its bytes and inode;
// once the disk reads again it imports every list.
TEST_F(Intercambio, UnaCarpetaQueNoSePuedeLeerNoEsUnaTablaQueFalta)
{
    Listas();
    int fallidas = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("listado " + std::to_string(n));
        const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
        tvtest::ListadoFallido listado(n);
        Importacion imp;
        std::string error;
        const bool hecho = LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error) &&
                           AplicaImportacion(imp, prog, &error);
        if (listado.Fallida().empty()) {
            ASSERT_TRUE(hecho) << error;
            break;
        }
        ++fallidas;
        EXPECT_FALSE(hecho);
        EXPECT_EQ(error, "No se puede leer la carpeta " + listado.Fallida().string() +
                             ": error de entrada/salida en el disco.");
        EXPECT_TRUE(tvtest::HuellaCarpetas({prog, qtemp}) == antes);
        if (HasFailure()) return;
    }
    EXPECT_GT(fallidas, 4) << "every exchange table was looked for by its name in any case";
    LeeTablas(M());
    EXPECT_EQ(Escuela().NumProfes, 2);
    EXPECT_EQ(Escuela().NumGrupos, 2);
    EXPECT_EQ(Escuela().NumAulas, 1);
    EXPECT_EQ(Escuela().NumNomAsig, 2);
}

TEST_F(Intercambio, UnaTablaMalaNoTocaNada)
{
    // What the work tables hold before stays when the import is refused.
    {
        plat::Tabla t(prog.string(), "Prof");
        t.Abre();
        t.Anade();
        t("ABREV").FijaTexto("OLD");
        t.Publica();
    }
    struct Caso
    {
        const char* nombre;
        std::function<void(const fs::path&)> escribe;
        std::vector<std::string> enMensaje;
    };
    const std::vector<Caso> casos = {
        {"n\xFAmero ilegible",
         [](const fs::path& q) {
             EscribeTabla(q / "ASIGT.DBF",
                          {C("CASIG", 4), C("CPROF", 4), C("CGRUP", 4), C("CAULA", 4), C("HORAS", 5),
                           C("SESIONES", 20)},
                          {{"MAT", "P1", "1A", "A1", "2", "11"}, {"MAT", "P1", "1A", "A1", "dos", "11"}});
         },
         {"ASIGT", "fila 2", "HORAS"}},
        {"campo que falta",
         [](const fs::path& q) {
             EscribeTabla(q / "AULAT.DBF", {C("ABREV", 4), C("NOMBRE", 40)}, {{"A1", "x"}});
         },
         {"AULAT", "EDIFICIO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Listas();
        c.escribe(qtemp);
        std::string error;
        Importacion imp;
        EXPECT_FALSE(LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error));
        for (const std::string& s : c.enMensaje)
            EXPECT_NE(error.find(s), std::string::npos) << error;
        EXPECT_TRUE(imp.Tablas.empty());
        const auto filas = LeeFilas(plat::BuscaEnCarpeta(prog, "Prof.dbf"));
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].at("ABREV"), "OLD");
        fs::remove_all(qtemp);
        fs::create_directories(qtemp);
    }
}

// A folder, a pipe or a link to a device at an exchange table's name, or at
// a work table's, is no table missing: the import names it as no file and
// changes nothing, and never waits on the pipe.
TEST_F(Intercambio, LoQueNoEsUnArchivoEnLugarDeUnaTablaSeNombraYNoCambiaNada)
{
    {
        plat::Tabla t(prog.string(), "Prof");
        t.Abre();
        t.Anade();
        t("ABREV").FijaTexto("OLD");
        t.Publica();
    }
    Listas();
    struct Lugar
    {
        const char* que;
        fs::path ruta;
        bool seLee; // the read passes: the exchange tables are fine, the write refuses
    };
    const Lugar lugares[] = {
        {"tabla de intercambio", qtemp / "PROFT.DBF", false},
        {"tabla de trabajo", plat::BuscaEnCarpeta(prog, "Prof.dbf"), true},
    };
    for (const Lugar& lugar : lugares) {
        SCOPED_TRACE(lugar.que);
        ASSERT_TRUE(plat::ExisteArchivo(lugar.ruta));
        tvtest::EnCadaNoArchivo(lugar.ruta, {prog, qtemp}, [&] {
            std::string error;
            Importacion imp;
            const bool leida = LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error);
            EXPECT_EQ(leida, lugar.seLee) << error;
            if (leida) {
                EXPECT_FALSE(AplicaImportacion(imp, prog, &error));
            }
            EXPECT_NE(error.find(lugar.ruta.string()), std::string::npos) << error;
            EXPECT_NE(error.find("no es un archivo"), std::string::npos) << error;
        });
    }
    const auto filas = LeeFilas(plat::BuscaEnCarpeta(prog, "Prof.dbf"));
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].at("ABREV"), "OLD");
}

TEST(TextosDeHoras, HorasYSesionesDeCurso)
{
    struct Caso
    {
        double horas;
        std::string nhoras, sesi;
    } casos[] = {{4, "4", "1111"},     {7, "7", "2221"},      {6, "6", "222"},   {5, "5", "11111"},
                 {2.5, "2\xBD", "11"}, {3.7, "3\xBD", "111"}, {0.5, "\xBD", ""}, {0, "0", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.horas);
        EXPECT_EQ(TextoHoras(c.horas), c.nhoras);
        EXPECT_EQ(SesionesCurso(c.horas, 5), c.sesi);
    }
    EXPECT_EQ(SesionesCurso(40, 5).size(), 14u);
    // Past any week: kept within bounds, never overflowing.
    for (double h : {1e300, -1e300, std::nan("")}) {
        SCOPED_TRACE(h);
        EXPECT_LE(TextoHoras(h).size(), 8u);
        EXPECT_LE(SesionesCurso(h, 5).size(), 15u);
    }
}

class IntercambioGrupos : public Intercambio
{
  protected:
    // The organiser's lists of two courses, read as an import of them.
    bool PreparaImportacion(Importacion& imp)
    {
        Listas();
        Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}});
        std::string error;
        const bool ok = LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    void Organizador(const Filas& conex)
    {
        std::vector<plat::DefCampo> campos = {C("TNCG", 11), C("TNC", 9)};
        for (int n = 1; n <= 20; ++n) {
            campos.push_back(C(std::string("ASIG") + std::to_string(n), 4));
            campos.push_back(C(std::string("DIV") + std::to_string(n), 1));
            campos.push_back(C(std::string("CON") + std::to_string(n), 3));
        }
        // Two types of 1A: MAT in division A both times (one line), ING in A
        // and in B (two lines); LEN of 4, 7 and 6 hours in three groups.
        auto tipo = [](std::string tncg, std::string tnc, std::vector<std::string> asig) {
            std::vector<std::string> f = {tncg, tnc};
            f.insert(f.end(), asig.begin(), asig.end());
            return f;
        };
        EscribeTabla(qtemp / "TIPGRUP.DBF", campos,
                     {tipo("DESO1A", "DESO1", {"MAT", "A", "", "ING", "A", "C1"}),
                      tipo("DESO1A", "DESO1", {"MAT", "A", "", "ING", "B", "C2"}),
                      tipo("DESO2B", "DESO2", {"LEN", "A", ""}),
                      tipo("DBAC1C", "DBAC1", {"LEN", "A", "", "FIS", "A", ""})});
        EscribeTabla(qtemp / "CONEX.DBF", {C("TNCCON", 12), N("NCON")}, conex);
        EscribeTabla(
            qtemp / "GRUPOST.DBF",
            {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
            {{"1A", "D", "ESO", "1", "A"}, {"2B", "D", "ESO", "2", "B"}, {"B1C", "D", "BAC", "1", "C"}});
        EscribeTabla(qtemp / "ASIGCURT.DBF", {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 4), N("HORAS")},
                     {{"ESO", "1", "MAT", "4"},
                      {"ESO", "1", "ING", "3"},
                      {"ESO", "2", "LEN", "7"},
                      {"BAC", "1", "LEN", "6"}});
    }
    // The master lists, the organiser's types and a management system's
    // line: what either routine imports.
    void ParaAmbasRutinas()
    {
        Listas();
        Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}});
        EscribeTabla(
            qtemp / "ASIGT.DBF",
            {C("CASIG", 4), C("CPROF", 4), C("CGRUP", 4), C("CAULA", 4), N("HORAS"), C("SESIONES", 20)},
            {{"MAT", "P1", "1A", "A1", "2", "11"}});
    }
};

// A number past what its field may hold is refused like one that is no
// number, naming the table, the row, the field and the value (1e300 hours
// used to overflow the conversion to a whole number).
TEST_F(IntercambioGrupos, NumeroFueraDeRangoOConTextoSeRechaza)
{
    const fs::path antiguas = prog / "Import";
    struct Caso
    {
        Rutina rutina;
        fs::path tabla;
        std::vector<plat::DefCampo> campos;
        Filas filas;
        std::vector<std::string> enMensaje; // empty: accepted
    };
    const std::vector<plat::DefCampo> asigt = {C("CASIG", 4), C("CPROF", 4), C("CGRUP", 4),
                                               C("CAULA", 4), C("HORAS", 8), C("SESIONES", 20)};
    const std::vector<plat::DefCampo> asigcurt = {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 4), C("HORAS", 8)};
    const std::vector<plat::DefCampo> grup = {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5),
                                              C("CURSO", 3), C("GRUPO", 1), C("MAXALUM", 8),
                                              C("PREF", 8),  C("CUAD1", 8), C("CUAD2", 8)};
    const std::vector<plat::DefCampo> prof = {C("ABREV", 4),   C("NOMBRE", 8),  C("DEPART", 8),
                                              C("MAXHDIA", 8), C("MINHDIA", 8), C("PREF", 8),
                                              C("CUAD1", 8),   C("CUAD2", 8)};
    const std::vector<Caso> casos = {
        {Rutina::Gestion,
         qtemp / "ASIGT.DBF",
         asigt,
         {{"MAT", "P1", "1A", "A1", "2", "11"}, {"MAT", "P1", "1A", "A1", "1e300", "11"}},
         {"ASIGT", "fila 2", "HORAS", "'1e300'", "fuera de rango"}},
        {Rutina::Gestion, qtemp / "ASIGT.DBF", asigt, {{"MAT", "P1", "1A", "A1", "1000", "11"}}, {"'1000'"}},
        {Rutina::Gestion, qtemp / "ASIGT.DBF", asigt, {{"MAT", "P1", "1A", "A1", "-3", "11"}}, {}},
        {Rutina::Grupos,
         qtemp / "ASIGCURT.DBF",
         asigcurt,
         {{"ESO", "1", "MAT", "1e300"}},
         {"ASIGCURT", "fila 1", "HORAS", "'1e300'", "fuera de rango"}},
        {Rutina::Grupos, qtemp / "ASIGCURT.DBF", asigcurt, {{"ESO", "1", "MAT", "-1e300"}}, {"'-1e300'"}},
        {Rutina::Grupos, qtemp / "ASIGCURT.DBF", asigcurt, {{"ESO", "1", "MAT", "-2"}}, {"'-2'"}},
        {Rutina::Grupos, qtemp / "ASIGCURT.DBF", asigcurt, {{"ESO", "1", "MAT", "999"}}, {}},
        {Rutina::GestionV10,
         antiguas / "GRUP.DBF",
         grup,
         {{"1A", "D", "ESO", "1", "A", "40000", "", "", ""}},
         {"GRUP", "MAXALUM", "'40000'"}},
        {Rutina::GestionV10,
         antiguas / "PROF.DBF",
         prof,
         {{"P1", "Ana", "", "5", "-1", "", "", ""}},
         {"PROF", "MINHDIA", "'-1'"}},
        {Rutina::GestionV10,
         antiguas / "PROF.DBF",
         prof,
         {{"P1", "Ana", "", "1e10", "2", "", "", ""}},
         {"PROF", "MAXHDIA", "'1e10'"}},
        // A number with text after it is no number.
        {Rutina::Gestion,
         qtemp / "ASIGT.DBF",
         asigt,
         {{"MAT", "P1", "1A", "A1", "2", "11"}, {"MAT", "P1", "1A", "A1", "0x10", "11"}},
         {"ASIGT", "fila 2", "HORAS", "'0x10'", "no es un n\xFAmero"}},
        {Rutina::Gestion, qtemp / "ASIGT.DBF", asigt, {{"MAT", "P1", "1A", "A1", "4,5", "11"}}, {"'4,5'"}},
        {Rutina::Grupos,
         qtemp / "ASIGCURT.DBF",
         asigcurt,
         {{"ESO", "1", "MAT", "3 h"}},
         {"ASIGCURT", "fila 1", "HORAS", "'3 h'", "no es un n\xFAmero"}},
        {Rutina::GestionV10,
         antiguas / "PROF.DBF",
         prof,
         {{"P1", "Ana", "", "5x", "2", "", "", ""}},
         {"PROF", "MAXHDIA", "'5x'"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla.filename().string() + " caso " + std::to_string(&c - casos.data()));
        for (const fs::path& d : {qtemp, antiguas}) {
            fs::remove_all(d);
            fs::create_directories(d);
        }
        Listas();
        Organizador({{"DESO1C1", "0"}});
        EscribeTabla(c.tabla, c.campos, c.filas);
        Importacion imp;
        std::string error;
        const bool leido = LeeImportacion(c.rutina, qtemp, prog, semana, imp, &error);
        EXPECT_EQ(leido, c.enMensaje.empty()) << error;
        for (const std::string& t : c.enMensaje)
            EXPECT_NE(error.find(t), std::string::npos) << error;
        if (!leido) {
            EXPECT_TRUE(imp.Tablas.empty());
        }
    }
}

TEST_F(IntercambioGrupos, LineasPorGrupoAsignaturaYDivision)
{
    Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}, {"DESO1C1", "0"}, {"ZZZ", "0"}, {"ZZZ", "0"}});
    ASSERT_TRUE(Importa(Rutina::Grupos));
    ASSERT_EQ(Escuela().NumLineasAsig, 6);
    auto linea = [](int i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        return std::string(l.ASIG) + "/" + l.GRUP + "/" + l.NHORAS + "/" + l.SESI + "/" +
               (l.NCON == VACIO ? std::string("-") : std::to_string(l.NCON)) + "/" + l.SESICON;
    };
    EXPECT_EQ(linea(0), "MAT/1A/4/1111/-/");
    EXPECT_EQ(linea(1), "ING/1A/3/111/1/111");
    EXPECT_EQ(linea(2), "ING/1A/3/111/2/111");
    EXPECT_EQ(linea(3), "LEN/2B/7/2221/-/");
    EXPECT_EQ(linea(4), "LEN/B1C/6/222/-/");
    // A subject the course does not list: a line without hours.
    EXPECT_EQ(linea(5), "FIS/B1C///-/");
    const auto conex = LeeFilas(qtemp / "CONEX.DBF");
    std::vector<std::string> ncon;
    for (const auto& f : conex)
        ncon.push_back(f.at("NCON"));
    EXPECT_EQ(ncon, (std::vector<std::string>{"2", "1", "1", "3", "3"}));
}

TEST_F(IntercambioGrupos, ConexNumeraHasta999)
{
    Filas conex;
    for (int i = 0; i < 1001; ++i) {
        char b[8];
        std::snprintf(b, sizeof b, "K%04d", i);
        conex.push_back({b, "7"});
    }
    Organizador(conex);
    Importacion imp;
    std::string error;
    ASSERT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
    ASSERT_TRUE(AplicaImportacion(imp, prog, &error)) << error;
    const auto filas = LeeFilas(qtemp / "CONEX.DBF");
    EXPECT_EQ(filas[0].at("NCON"), "1");
    EXPECT_EQ(filas[998].at("NCON"), "999");
    EXPECT_EQ(filas[999].at("NCON"), "7");
    EXPECT_EQ(filas[1000].at("NCON"), "7");
}

TEST_F(IntercambioGrupos, FaltaConexSeDice)
{
    Organizador({});
    fs::remove(qtemp / "CONEX.DBF");
    Importacion imp;
    std::string error;
    EXPECT_FALSE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error));
    EXPECT_NE(error.find("CONEX"), std::string::npos) << error;
}

// A folder that would import nothing, for each routine: the exchange folder
// (Import for the older layout) missing, holding none of the tables the
// routine reads on their own (tables it reads only beside another, a file of
// the user's), or holding them without a row, as the program's start leaves
// Import. Each is said naming the folder (a name out of plain letters as the
// windows show it) and the tables looked for or found; nothing is read or
// written.
TEST_F(Intercambio, CarpetaSinNadaQueImportarSeDice)
{
    const fs::path import = plat::BuscaEnCarpeta(prog, "Import");
    const fs::path importInicial = carpeta / "import-inicial";
    fs::copy(import, importInicial, fs::copy_options::recursive);
    const std::vector<plat::DefCampo> listas[] = {
        {C("NOMBRE", 40), C("COD", 4), C("CODLARGO", 8)},
        {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
        {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)},
        {C("ABREV", 4), C("NOMBRE", 40), C("EDIFICIO", 1)}};
    std::vector<plat::DefCampo> tipos = {C("TNCG", 11), C("TNC", 9)};
    for (const char* raiz : {"ASIG", "DIV", "CON"})
        for (int n = 1; n <= 20; ++n)
            tipos.push_back(C(raiz + std::to_string(n), 4));
    const std::vector<plat::DefCampo> conex = {C("TNCCON", 12), N("NCON")},
                                      asigcurt = {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 4), N("HORAS")};
    // Tables only read beside TIPGRUP, and a file of the user's.
    auto sinTablas = [&](const fs::path& q) {
        EscribeTabla(q / "CONEX.DBF", conex, {{"DESO1C1", "1"}});
        EscribeTabla(q / "ASIGCURT.DBF", asigcurt, {{"ESO", "1", "MAT", "4"}});
        plat::EscribeArchivoAtomico(q / "notas.txt", "del usuario", plat::Enlace::Reemplaza);
    };
    auto vacias = [&](Rutina r, const fs::path& q) {
        const char* nombres[] = {"ASIGNOMT.DBF", "GRUPOST.DBF", "PROFT.DBF", "AULAT.DBF"};
        for (size_t i = 0; i < std::size(nombres); ++i)
            EscribeTabla(q / nombres[i], listas[i], {});
        if (r == Rutina::Gestion) {
            EscribeTabla(
                q / "ASIGT.DBF",
                {C("CASIG", 4), C("CPROF", 4), C("CGRUP", 4), C("CAULA", 4), N("HORAS"), C("SESIONES", 20)},
                {});
            EscribeTabla(q / "DIASHORAST.DBF",
                         {C("DIA", 2), C("TEXTODIA", 40), C("HORA", 2), C("HORADESDE", 20), C("MINUTOS", 20)},
                         {});
        } else {
            EscribeTabla(q / "TIPGRUP.DBF", tipos, {});
            EscribeTabla(q / "CONEX.DBF", conex, {});
            EscribeTabla(q / "ASIGCURT.DBF", asigcurt, {});
        }
    };

    enum class Estado { Falta, SinTablas, Vacias };
    struct Caso
    {
        Rutina rutina;
        Estado estado;
        std::string mensaje; // "@" stands for the folder
    };
    const std::string gestion = "AsigNomt, GRUPOST, proft, AULAT, ASIGT, DIASHORAST",
                      grupos = "AsigNomt, GRUPOST, proft, AULAT, TIPGRUP",
                      antiguas = "ASIG, NOMASG, GRUP, PROF, aula";
    const std::string ninguna = " no contiene ninguna de las tablas que se importan (",
                      vaciasTexto = ") est\xE1n vac\xED"
                                    "as: no hay nada que importar.",
                      buscadas = ", donde se buscan las tablas que se importan (";
    const std::vector<Caso> casos = {
        {Rutina::Gestion, Estado::Falta, "No existe la carpeta de intercambio @" + buscadas + gestion + ")."},
        {Rutina::Gestion, Estado::SinTablas, "La carpeta de intercambio @" + ninguna + gestion + ")."},
        {Rutina::Gestion, Estado::Vacias,
         "Las tablas que se importan de la carpeta de intercambio @ (" + gestion + vaciasTexto},
        {Rutina::Grupos, Estado::Falta, "No existe la carpeta de intercambio @" + buscadas + grupos + ")."},
        {Rutina::Grupos, Estado::SinTablas, "La carpeta de intercambio @" + ninguna + grupos + ")."},
        {Rutina::Grupos, Estado::Vacias,
         "Las tablas que se importan de la carpeta de intercambio @ (" + grupos + vaciasTexto},
        {Rutina::GestionV10, Estado::Falta,
         "No existe la carpeta de importaci\xF3n @" + buscadas + antiguas + ")."},
        {Rutina::GestionV10, Estado::SinTablas, "La carpeta de importaci\xF3n @" + ninguna + antiguas + ")."},
        {Rutina::GestionV10, Estado::Vacias,
         "Las tablas que se importan de la carpeta de importaci\xF3n @ (" + antiguas + vaciasTexto},
    };
    // The exchange folder as the fixture names it, and one whose name is
    // written in UTF-8 on the disk.
    const std::pair<fs::path, std::string> intercambios[] = {
        {qtemp, qtemp.string()},
        {carpeta / "Intercambio a\xC3\xB1o", (carpeta / "Intercambio a").string() + "\xF1o"}};
    for (const auto& [q, visible] : intercambios)
        for (const Caso& c : casos) {
            const bool antigua = c.rutina == Rutina::GestionV10;
            if (antigua && q != qtemp) continue;
            SCOPED_TRACE(q.string() + ", caso " + std::to_string(&c - casos.data()));
            const fs::path lugar = antigua ? import : q;
            fs::remove_all(lugar);
            if (c.estado == Estado::SinTablas) {
                fs::create_directories(lugar);
                if (antigua)
                    plat::EscribeArchivoAtomico(lugar / "notas.txt", "del usuario", plat::Enlace::Reemplaza);
                else
                    sinTablas(lugar);
            } else if (c.estado == Estado::Vacias) {
                if (antigua) {
                    fs::copy(importInicial, import, fs::copy_options::recursive);
                } else {
                    fs::create_directories(lugar);
                    vacias(c.rutina, lugar);
                }
            }
            std::string mensaje = c.mensaje;
            mensaje.replace(mensaje.find('@'), 1, antigua ? import.string() : visible);

            const tvtest::FotoCarpeta antes = tvtest::Fotografia(carpeta.Ruta());
            Importacion imp;
            std::string error;
            EXPECT_FALSE(LeeImportacion(c.rutina, q, prog, semana, imp, &error));
            EXPECT_EQ(error, mensaje);
            EXPECT_TRUE(imp.Tablas.empty() && imp.Dias.empty() && imp.Horas.empty() && imp.NconConex.empty());
            EXPECT_EQ(tvtest::Fotografia(carpeta.Ruta()), antes);
        }
}

// One table of those a routine reads on its own, with a row, is enough: the
// others stay optional.
TEST_F(IntercambioGrupos, UnaTablaConFilasBasta)
{
    fs::remove_all(plat::BuscaEnCarpeta(prog, "Import"));
    fs::create_directories(prog / "Import");
    EscribeTabla(prog / "Import" / "NOMASG.DBF", {C("NOMBRE", 40), C("ABREV", 4), C("ABREV8", 8)},
                 {{"Matem\xE1ticas", "MAT", "MATEM"}});
    EscribeTabla(qtemp / "AULAT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("EDIFICIO", 1)},
                 {{"A1", "Aula 1", "1"}});
    for (Rutina r : {Rutina::Gestion, Rutina::Grupos, Rutina::GestionV10}) {
        Importacion imp;
        std::string error;
        EXPECT_TRUE(LeeImportacion(r, qtemp, prog, semana, imp, &error)) << error;
        ASSERT_EQ(imp.Tablas.size(), 1u);
        EXPECT_EQ(imp.Tablas[0].Filas.size(), 1u);
    }
    // TIPGRUP's rows count too, though none of its groups is listed.
    fs::remove(qtemp / "AULAT.DBF");
    Organizador({{"DESO1C1", "0"}});
    EscribeTabla(qtemp / "GRUPOST.DBF",
                 {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)}, {});
    Importacion imp;
    std::string error;
    EXPECT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
}

// ---- faults and kills while tables are written ----

// The files of `dirs` (not their sub-folders) and their bytes, by folder/name.
using Foto = std::map<std::string, std::string>;
Foto Fotografia(const std::vector<fs::path>& dirs)
{
    Foto f;
    for (const fs::path& d : dirs)
        for (const auto& e : fs::directory_iterator(d)) {
            if (!e.is_regular_file()) continue;
            std::string b;
            EXPECT_TRUE(plat::LeeArchivo(e.path(), b));
            f[d.filename().string() + "/" + e.path().filename().string()] = b;
        }
    return f;
}

// Puts the files of a Fotografia back, and only them.
void Restaura(const std::vector<fs::path>& dirs, const Foto& foto)
{
    for (const fs::path& d : dirs)
        for (const auto& e : fs::directory_iterator(d))
            if (e.is_regular_file()) fs::remove(e.path());
    for (const fs::path& d : dirs)
        for (const auto& [nombre, bytes] : foto)
            if (nombre.rfind(d.filename().string() + "/", 0) == 0)
                std::ofstream(d.parent_path() / nombre, std::ios::binary) << bytes;
}

// The disk steps of `f` (from 1) after which the files can stand apart:
// every flush and rename, and the first and last write into each file (the
// writes between them leave the same half-written temporary).
std::vector<int> PasosQueCuentan(const fs::path& registro, const std::function<void()>& f)
{
    fs::remove(registro);
    EXPECT_TRUE(EnHijoConSonda(
        [&](plat::PasoDisco p, const fs::path& a) {
            std::ofstream(registro, std::ios::app) << static_cast<int>(p) << ' ' << a.string() << '\n';
            return true;
        },
        f));
    std::vector<std::pair<int, std::string>> pasos;
    std::ifstream in(registro);
    for (std::string l; std::getline(in, l);)
        pasos.push_back({l[0] - '0', l.substr(2)});
    std::vector<int> k;
    for (size_t i = 0; i < pasos.size(); ++i) {
        const bool escritura = pasos[i].first == static_cast<int>(plat::PasoDisco::Escritura);
        const bool borde = i == 0 || i + 1 == pasos.size() || pasos[i - 1].second != pasos[i].second ||
                           pasos[i + 1].second != pasos[i].second;
        if (!escritura || borde) k.push_back(static_cast<int>(i) + 1);
    }
    k.push_back(static_cast<int>(pasos.size()) + 1); // none: the whole operation
    return k;
}

// After a kill at any step and the program's next start, each file holds
// what it held before or what the whole operation writes, and no temporary
// is left; the files of each of `conjuntos` (folders whose tables one step of
// the operation writes together) are all old or all new, never mixed. `dirs`
// start as `prepara` leaves them; `opera` runs the operation.
void CompruebaMuertes(const std::vector<fs::path>& dirs, const fs::path& prog, const fs::path& qtemp,
                      const std::function<void()>& prepara, const std::function<void()>& opera,
                      const std::vector<std::vector<fs::path>>& conjuntos)
{
    prepara();
    const Foto antes = Fotografia(dirs);
    ASSERT_TRUE(EnHijoConSonda({}, opera));
    const Foto despues = Fotografia(dirs);
    ASSERT_NE(antes, despues);
    Restaura(dirs, antes);
    const std::vector<int> pasos = PasosQueCuentan(prog.parent_path() / "pasos.txt", opera);
    ASSERT_GT(pasos.size(), 5u);
    for (int k : pasos) {
        SCOPED_TRACE("muerto antes del paso " + std::to_string(k));
        Restaura(dirs, antes);
        int paso = 0;
        const bool acabo = EnHijoConSonda(
            [&](plat::PasoDisco, const fs::path&) {
                if (++paso == k) ::_exit(9);
                return true;
            },
            opera);
        EXPECT_EQ(RecuperaIntercambio(prog, qtemp), ""); // the next start
        const Foto ahora = Fotografia(dirs);
        for (const auto& [nombre, bytes] : ahora) {
            EXPECT_EQ(nombre.find("tmp"), std::string::npos) << nombre;
            const auto a = antes.find(nombre), d = despues.find(nombre);
            EXPECT_TRUE((a != antes.end() && a->second == bytes) ||
                        (d != despues.end() && d->second == bytes))
                << nombre << " is neither the old file nor the new one";
        }
        for (const auto& [nombre, bytes] : antes)
            EXPECT_TRUE(ahora.count(nombre)) << nombre << " went missing";
        for (const std::vector<fs::path>& conjunto : conjuntos) {
            std::string viejos, nuevos;
            auto delConjunto = [&](const std::string& nombre) {
                return std::any_of(conjunto.begin(), conjunto.end(), [&](const fs::path& c) {
                    return nombre.rfind(c.filename().string() + "/", 0) == 0;
                });
            };
            for (const auto& [nombre, bytes] : ahora) {
                const auto va = antes.find(nombre), vd = despues.find(nombre);
                if (!delConjunto(nombre) ||
                    (va != antes.end() && vd != despues.end() && va->second == vd->second))
                    continue;
                if (va != antes.end() && va->second == bytes) viejos += nombre + " ";
                if (vd != despues.end() && vd->second == bytes) nuevos += nombre + " ";
            }
            for (const auto& [nombre, bytes] : despues)
                if (delConjunto(nombre) && !antes.count(nombre) && !ahora.count(nombre))
                    viejos += nombre + " ";
            EXPECT_TRUE(viejos.empty() || nuevos.empty()) << "old: " << viejos << "new: " << nuevos;
        }
        EXPECT_EQ(acabo, k == pasos.back());
        if (acabo) {
            EXPECT_EQ(ahora, despues);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// An import whose tables cannot all be written (a full disk at any write,
// flush or rename) changes no file and no text, and says which table failed.
TEST_F(IntercambioGrupos, UnFalloAlEscribirNoCambiaNada)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    for (Rutina rutina : {Rutina::Gestion, Rutina::Grupos}) {
        SCOPED_TRACE(rutina == Rutina::Gestion ? "Gestion" : "Grupos");
        auto prepara = [&] {
            fs::remove_all(qtemp);
            fs::create_directories(qtemp);
            ParaAmbasRutinas();
            EscribeTabla(qtemp / "DIASHORAST.DBF",
                         {C("DIA", 2), C("TEXTODIA", 40), C("HORA", 2), C("HORADESDE", 20), C("MINUTOS", 20)},
                         {{"2", "Martes nuevo", "1", "8:00", "50"}});
        };
        prepara();
        Importacion imp;
        ASSERT_TRUE(LeeImportacion(rutina, qtemp, prog, semana, imp));
        const std::vector<int> pasos =
            PasosQueCuentan(carpeta / "pasos.txt", [&] { AplicaImportacion(imp, prog); });
        ASSERT_GT(pasos.size(), 10u) << "every table, CONEX and each rename is a step";
        // The last step flushes the journal's removal: the import is done by
        // then, and a failure there is said as such (ElDiscoQueNoConfirma...).
        const int confirmacion = pasos[pasos.size() - 2];
        for (int k : pasos) {
            if (k == confirmacion) continue;
            prepara();
            std::string error;
            ASSERT_TRUE(LeeImportacion(rutina, qtemp, prog, semana, imp, &error)) << error;
            const Foto antes = Fotografia({prog, qtemp});
            const std::string dias(&IdiomaActual().NombresDias[0][0], sizeof IdiomaActual().NombresDias);
            const std::string horas(reinterpret_cast<const char*>(PresentacionActual().TextosHoras),
                                    sizeof PresentacionActual().TextosHoras);
            int paso = 0;
            const plat::SondaDisco previa =
                plat::InstalaSondaDisco([&](plat::PasoDisco, const fs::path&) { return ++paso != k; });
            const bool ok = AplicaImportacion(imp, prog, &error);
            plat::InstalaSondaDisco(previa);
            EXPECT_EQ(ok, k == pasos.back());
            if (ok) break;
            SCOPED_TRACE("fallo en el paso " + std::to_string(k));
            EXPECT_NE(error.find("tabla"), std::string::npos) << error;
            EXPECT_EQ(Fotografia({prog, qtemp}), antes) << error;
            EXPECT_EQ(std::string(&IdiomaActual().NombresDias[0][0], sizeof IdiomaActual().NombresDias),
                      dias);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(PresentacionActual().TextosHoras),
                                  sizeof PresentacionActual().TextosHoras),
                      horas);
            if (HasFailure()) break;
        }
    }
}

// An exchange folder that cannot be written (a read-only disk): the import
// that renumbers CONEX there and the export say so before they write
// anything; the import of a management system's tables, which writes nothing
// there, goes on.
TEST_F(IntercambioGrupos, CarpetaDeIntercambioDeSoloLecturaSeDiceAntes)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    ParaAmbasRutinas();
    std::vector<fs::path> pasos;
    const plat::SondaDisco previa = plat::InstalaSondaDisco([&](plat::PasoDisco, const fs::path& a) {
        pasos.push_back(a);
        return a.parent_path() != qtemp;
    });
    tvtest::AlSalir quitaSonda([&] { plat::InstalaSondaDisco(previa); });
    const std::string aviso =
        "No se pueden escribir las tablas de la carpeta de intercambio " + qtemp.string();
    std::string error;
    Importacion imp;
    ASSERT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
    EXPECT_EQ(CompruebaEscrituraImportacion(imp).rfind(aviso, 0), 0u);
    pasos.clear();
    EXPECT_FALSE(AplicaImportacion(imp, prog, &error));
    EXPECT_EQ(error.rfind(aviso, 0), 0u) << error;
    EXPECT_EQ(pasos.size(), 1u) << "written before the folder was found read-only";
    pasos.clear();
    EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
    EXPECT_EQ(error.rfind(aviso, 0), 0u) << error;
    EXPECT_EQ(pasos.size(), 1u);
    ASSERT_TRUE(LeeImportacion(Rutina::Gestion, qtemp, prog, semana, imp, &error)) << error;
    EXPECT_EQ(CompruebaEscrituraImportacion(imp), "");
    EXPECT_TRUE(AplicaImportacion(imp, prog, &error)) << error;
}

// The same on a folder the system itself refuses to write (a read-only disk,
// or what stops root here): the reason is the system's, said in Spanish
// whatever the machine's language.
TEST_F(IntercambioGrupos, CarpetaDeIntercambioDeSoloLecturaSeDiceEnCastellano)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    Listas();
    Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}});
    tvtest::SoloLectura ro(qtemp);
    if (ro.Error() == 0) GTEST_SKIP() << "nothing here stops a write";
    const std::string aviso = "No se pueden escribir las tablas de la carpeta de intercambio " +
                              qtemp.string() + ": " + plat::TextoErrorSistema(ro.Error()) + ".";
    for (const char* lang : tvtest::kLangs) {
        tvtest::ConLang l(lang);
        SCOPED_TRACE(lang);
        std::string error;
        Importacion imp;
        ASSERT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
        EXPECT_EQ(CompruebaEscrituraImportacion(imp), aviso);
        EXPECT_FALSE(AplicaImportacion(imp, prog, &error));
        EXPECT_EQ(error, aviso);
        EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
        EXPECT_EQ(error, aviso);
        EXPECT_EQ(tvtest::TextoIngles(error), "");
    }
}

// The new tables in place and the journal removed, but the disk does not
// confirm the removal: the import is done, and says what the data file's save
// says in the same case, never a plain success.
TEST_F(IntercambioGrupos, ElDiscoQueNoConfirmaLaImportacionSeDice)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    Listas();
    Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}});
    Importacion imp;
    ASSERT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp));
    ASSERT_FALSE(imp.Conex.empty());
    CompruebaCambioSinConfirmar(
        [&](std::string* error) { return AplicaImportacion(imp, prog, error); }, prog / ".cambio-intercambio",
        {"Los archivos ", " (carpeta " + prog.string() + ") y " + imp.Conex.filename().string() +
                              " (carpeta " + qtemp.string() +
                              ") se han escrito, pero el disco no ha confirmado que los conserve. Si se "
                              "corta la corriente, pueden volver los anteriores: importe de nuevo para "
                              "asegurarlo."});
    EXPECT_EQ(LeeFilas(plat::BuscaEnCarpeta(prog, "Grup.dbf")).size(), 3u);
    EXPECT_FALSE(fs::exists(prog / ".cambio-intercambio"));
}

// `opera` (an import's or an export's write over the files of `dirs`) run
// once with the disk failing each flush it makes in turn: never a plain
// success. Every flush before the journal is gone fails the whole write, the
// files as they were and nothing shown; the journal's removal, the last one,
// leaves the new tables in place and says the disk did not confirm them.
void CompruebaCadaSincronizacion(const std::vector<fs::path>& dirs,
                                 const std::function<bool(std::string*)>& opera)
{
    const Foto antes = Fotografia(dirs);
    {
        plat::Contestador caja;
        std::string error;
        ASSERT_TRUE(opera(&error)) << error;
        EXPECT_TRUE(caja.Cajas().empty());
    }
    const Foto despues = Fotografia(dirs);
    ASSERT_NE(antes, despues);
    int avisos = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("falla la sincronizaci\xF3n " + std::to_string(k));
        Restaura(dirs, antes);
        plat::Contestador caja;
        std::string error;
        bool ok = false, fallada = false;
        {
            tvtest::SincronizacionFallida falla(k);
            ok = opera(&error);
            fallada = falla.Fallada();
        }
        if (!fallada) {
            // No flush left to fail: the whole write.
            EXPECT_TRUE(ok) << error;
            EXPECT_TRUE(caja.Cajas().empty());
            EXPECT_TRUE(Fotografia(dirs) == despues);
            break;
        }
        if (!ok) {
            EXPECT_NE(error.find("tabla"), std::string::npos) << error;
            // Named by the user's files or folders, never by a temporary.
            EXPECT_TRUE(std::any_of(dirs.begin(), dirs.end(), [&](const fs::path& d) {
                return error.find(d.string()) != std::string::npos;
            })) << error;
            EXPECT_EQ(error.find(plat::kMarcaTemporal), std::string::npos) << error;
            EXPECT_TRUE(caja.Cajas().empty());
            EXPECT_TRUE(Fotografia(dirs) == antes) << error;
        } else {
            ++avisos;
            ASSERT_EQ(caja.Cajas().size(), 1u) << "a plain success";
            EXPECT_EQ(caja.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
            EXPECT_NE(caja.Cajas()[0].texto.find("el disco no ha confirmado"), std::string::npos)
                << caja.Cajas()[0].texto;
            // The old tables kept aside go at the next start.
            EXPECT_EQ(RecuperaIntercambio(dirs[0], dirs.back()), "");
            EXPECT_TRUE(Fotografia(dirs) == despues);
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(avisos, 1) << "only the journal's removal follows the new tables' moving in";
    Restaura(dirs, antes);
}

// `opera` (an import's or an export's write over the files of `dirs`, the
// program folder first, under the journal there) with a disk that keeps
// failing once the tables begin to move in: every flush from the k-th after
// the first move on fails, for each k in turn. A failed write keeps its
// journal (nothing since the first move could be confirmed, not even the old
// tables' coming back); only the last flush, once the journal is gone, may
// fail with the new tables in place, and says so. A start while the disk still
// fails leaves the journal, and the copies aside of the old tables it may
// need, as they are; once the disk is well again each set is old or new.
void CompruebaDiscoQueSigueFallando(const std::vector<fs::path>& dirs, const fs::path& qtemp,
                                    const std::function<bool(std::string*)>& opera)
{
    const fs::path prog = dirs[0], diario = prog / ".cambio-intercambio";
    const Foto antes = Fotografia(dirs);
    {
        plat::Contestador caja;
        std::string error;
        ASSERT_TRUE(opera(&error)) << error;
    }
    const Foto despues = Fotografia(dirs);
    ASSERT_NE(antes, despues);
    auto temporales = [&] {
        int n = 0;
        for (const fs::path& d : dirs)
            for (const auto& e : fs::directory_iterator(d))
                n += e.path().filename().string().find(".velmora-tmp") != std::string::npos;
        return n;
    };
    for (int k = 1;; ++k) {
        SCOPED_TRACE("falla desde la sincronizaci\xF3n " + std::to_string(k) + " tras el primer movimiento");
        Restaura(dirs, antes);
        plat::Contestador caja;
        std::string error;
        bool moviendo = false, fallada = false, ok = false;
        int vistas = 0;
        {
            const auto sonda =
                tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                    const std::string n = a.filename().string();
                    moviendo =
                        moviendo || (p == plat::PasoDisco::Renombrado &&
                                     n.find(".velmora-tmp") == std::string::npos && n != diario.filename());
                    if (p != plat::PasoDisco::Sincronizacion || !moviendo || ++vistas < k) return true;
                    fallada = true;
                    return false;
                });
            ok = opera(&error);
            if (fallada) {
                if (!ok) {
                    EXPECT_TRUE(fs::exists(diario)) << error;
                } else {
                    ASSERT_EQ(caja.Cajas().size(), 1u) << "a plain success";
                    EXPECT_EQ(caja.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
                }
                const bool habia = fs::exists(diario);
                const int aparte = temporales();
                const std::string aviso = RecuperaIntercambio(prog, qtemp);
                EXPECT_EQ(fs::exists(diario), habia);
                // The user's folder and the system's reason, not the
                // journal's name.
                if (habia) {
                    EXPECT_NE(aviso.find(prog.string()), std::string::npos) << aviso;
                    EXPECT_NE(aviso.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << aviso;
                    EXPECT_EQ(aviso.find(diario.filename().string()), std::string::npos) << aviso;
                }
                EXPECT_EQ(temporales(), aparte)
                    << "copies aside gone before the disk confirmed the journal gone";
            }
        }
        EXPECT_TRUE(moviendo);
        if (!fallada) {
            EXPECT_TRUE(ok) << error;
            EXPECT_TRUE(Fotografia(dirs) == despues);
            break;
        }
        EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
        const Foto ahora = Fotografia(dirs);
        EXPECT_TRUE(ahora == antes || ahora == despues) << error;
        if (::testing::Test::HasFailure()) break;
    }
    Restaura(dirs, antes);
}

// `opera` with the disk's steps looked at: every table of `dirs` the write
// puts in place is the very file the last flush of its temporary (a name
// "<table>.velmora-tmp<pid>_<n>") reached, and each temporary waiting for its
// rename is held locked, so that no clean-up of killed writers takes it, from
// the journal's writing on. The table layer writes a table emptied or packed
// anew through a temporary of its own: the file the writer first opened and
// locked is then another one, gone from every name.
void CompruebaQueEntraLoAsegurado(const std::vector<fs::path>& dirs,
                                  const std::function<bool(std::string*)>& opera)
{
    using Id = std::pair<dev_t, ino_t>;
    auto id = [](const fs::path& p, Id& v) {
        struct stat st;
        if (::stat(p.c_str(), &st) != 0) return false;
        v = {st.st_dev, st.st_ino};
        return true;
    };
    auto ids = [&] {
        std::map<std::string, Id> v;
        for (const fs::path& d : dirs)
            for (const auto& e : fs::directory_iterator(d))
                if (Id i; e.is_regular_file() && id(e.path(), i)) v[e.path().string()] = i;
        return v;
    };
    const std::string marca = ".velmora-tmp";
    // The table a temporary is for ("" for any other name).
    auto tablaDe = [&](const fs::path& a) {
        const std::string n = a.filename().string();
        const size_t m = n.find(marca);
        if (m == std::string::npos || n.find(marca, m + 1) != std::string::npos) return std::string();
        return (a.parent_path() / n.substr(0, m)).string();
    };
    auto retenido = [](const fs::path& a) {
        const int fd = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
        const bool si = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        return si;
    };
    const auto antes = ids();
    std::map<std::string, Id> asegurados; // each table's temporary at its last flush
    std::set<std::string> sueltos;        // temporaries left unheld while the journal named them
    int diario = 0;
    {
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                if (Id i; p == plat::PasoDisco::Sincronizacion && !tablaDe(a).empty() && id(a, i)) {
                    asegurados[tablaDe(a)] = i;
                    if (!retenido(a)) sueltos.insert(a.string());
                }
                // The journal written (its removal comes after the renames).
                if (p == plat::PasoDisco::Renombrado && a.filename() == ".cambio-intercambio" && !diario++)
                    for (const fs::path& d : dirs)
                        for (const auto& e : fs::directory_iterator(d)) {
                            Id t, aparte;
                            // An old table's copy aside is the old file itself.
                            if (!tablaDe(e.path()).empty() && id(e.path(), t) &&
                                !(id(tablaDe(e.path()), aparte) && aparte == t) && !retenido(e.path()))
                                sueltos.insert(e.path().string());
                        }
                return true;
            });
        std::string error;
        ASSERT_TRUE(opera(&error)) << error;
    }
    for (const std::string& t : sueltos)
        ADD_FAILURE() << t << " waited for its rename unheld";
    int nuevas = 0;
    for (const auto& [ruta, i] : ids()) {
        const auto a = antes.find(ruta);
        if (a != antes.end() && a->second == i) continue;
        ++nuevas;
        const auto it = asegurados.find(ruta);
        EXPECT_TRUE(it != asegurados.end() && it->second == i)
            << ruta << ": the file that moved in is not the one last flushed";
    }
    EXPECT_GT(nuevas, 0);
}

// A failed flush of the import's new tables, whichever it is, is never a
// plain success: the tables are rewritten aside by the table layer, and it
// is their final file that must reach the disk before the journal names it.
TEST_F(IntercambioGrupos, CadaSincronizacionQueFallaDeLaImportacionSeDice)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    ParaAmbasRutinas();
    for (Rutina rutina : {Rutina::Gestion, Rutina::Grupos}) {
        SCOPED_TRACE(rutina == Rutina::Gestion ? "Gestion" : "Grupos");
        Importacion imp;
        std::string error;
        ASSERT_TRUE(LeeImportacion(rutina, qtemp, prog, semana, imp, &error)) << error;
        CompruebaCadaSincronizacion({prog, qtemp},
                                    [&](std::string* e) { return AplicaImportacion(imp, prog, e); });
        if (HasFailure()) return;
    }
}

// A disk that stops confirming anything once the tables begin to move in: the
// import fails and puts the old tables back, but keeps its journal while the
// disk has not confirmed their names (a power cut could still undo the moves
// back); the next start, the disk well again, confirms them and ends it.
TEST_F(IntercambioGrupos, UnDeshacerQueElDiscoNoConfirmaSeTerminaAlArrancar)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    ParaAmbasRutinas();
    Importacion imp;
    std::string error;
    ASSERT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
    const Foto antes = Fotografia({prog, qtemp});
    bool moviendo = false;
    {
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                const std::string n = a.filename().string();
                moviendo =
                    moviendo || (p == plat::PasoDisco::Renombrado &&
                                 n.find(".velmora-tmp") == std::string::npos && n != ".cambio-intercambio");
                return !moviendo || p != plat::PasoDisco::Sincronizacion;
            });
        EXPECT_FALSE(AplicaImportacion(imp, prog, &error));
    }
    ASSERT_TRUE(moviendo);
    EXPECT_TRUE(fs::exists(prog / ".cambio-intercambio"));
    EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
    EXPECT_TRUE(Fotografia({prog, qtemp}) == antes);
}

TEST_F(IntercambioGrupos, LaTablaImportadaQueEntraEsLaQueSeAseguraYSeRetiene)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    Listas();
    Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}});
    Importacion imp;
    std::string error;
    ASSERT_TRUE(LeeImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
    CompruebaQueEntraLoAsegurado({prog, qtemp},
                                 [&](std::string* e) { return AplicaImportacion(imp, prog, e); });
}

// The import reads CONEX's rows to number its connections and writes the
// numbers back by row: another program that asks for CONEX once the rows are
// read (when the first work table is written) does not get it, and the
// numbers land on the rows they were read from.
TEST_F(IntercambioGrupos, ConexSeRetieneDesdeQueSeLeeHastaQueSeEscribe)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    Importacion imp;
    ASSERT_TRUE(PreparaImportacion(imp));
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    tvtest::OtroEnElHueco otro(qtemp / "CONEX.DBF");
    const std::string trabajo = fs::canonical(prog).string() + "/";
    const auto cerrojo = tvtest::Instalado(plat::InstalaLlamadaCerrojo, [&](int fd, int op) {
        char ruta[PATH_MAX] = {};
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), ruta, sizeof ruta - 1);
        if ((op & LOCK_EX) && n > 0 && std::string(ruta, static_cast<size_t>(n)).rfind(trabajo, 0) == 0)
            otro.Intenta();
        return ::flock(fd, op);
    });
    std::string error;
    EXPECT_TRUE(ReleeYAplicaImportacion(Rutina::Grupos, qtemp, prog, semana, imp, &error)) << error;
    ASSERT_TRUE(otro.Intento());
    EXPECT_FALSE(otro.LaTomo());
    otro.Suelta();
    std::vector<std::string> ncon;
    for (const auto& f : LeeFilas(qtemp / "CONEX.DBF"))
        ncon.push_back(f.at("NCON"));
    EXPECT_EQ(ncon, (std::vector<std::string>{"2", "1"}));
}

// The exchange folder as the environment may give it, with a trailing "/"
// too: the journal names its tables by the folder as the writers build it.
std::vector<fs::path> FormasDe(const fs::path& qtemp)
{
    return {qtemp, qtemp / ""};
}

TEST_F(IntercambioGrupos, MatadoEnCualquierPasoDejaLoViejoOLoNuevo)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    for (const fs::path& q : FormasDe(qtemp)) {
        SCOPED_TRACE("QTEMP=" + q.string());
        Importacion imp;
        CompruebaMuertes(
            {prog, qtemp}, prog, q,
            [&] {
                M().CierraTablas();
                std::string error;
                ASSERT_EQ(CreaTablasTrabajo(prog, q, &error), 1) << error;
                for (const auto& e : fs::directory_iterator(qtemp))
                    fs::remove_all(e.path());
                Listas();
                Organizador({{"DESO1C2", "0"}, {"DESO1C1", "0"}});
                ASSERT_TRUE(LeeImportacion(Rutina::Grupos, q, prog, semana, imp, &error)) << error;
            },
            [&] { AplicaImportacion(imp, prog); }, {{prog, qtemp}});
        if (HasFailure()) return;
    }
}

// Tarvel's start in a program folder that holds the user's files, named as
// temporaries of any version, there, in its sub-folders, in Export and in the
// exchange folder: they all stay; only what the program's own writers left
// beside the tables they write goes, nested leftovers of a killed export too.
TEST_F(Intercambio, AlArrancarLosArchivosDelUsuarioSeQuedan)
{
    const std::vector<fs::path> carpetas = {prog, prog / "Documentos", prog / "Export", qtemp};
    const std::vector<std::string> usuario = tvtest::NombresComoTemporales();
    for (const fs::path& c : carpetas) {
        fs::create_directories(c);
        for (const std::string& n : usuario)
            std::ofstream(c / n) << "del usuario";
    }
    const std::string m = std::to_string(tvtest::PidMuerto());
    const std::vector<fs::path> propios = {
        prog / ("Asig.dbf.tmp" + m + "_26.tmp" + m + "_27"), prog / ("NomAsg.dbf.velmora-tmp" + m + "_1"),
        prog / "Export" / ("Soluc.dbf.tmp" + m + "_3"), qtemp / ("CONEX.DBF.tmp" + m + "_2"),
        qtemp / ("otra.txt.velmora-tmp" + m + "_4")};
    for (const fs::path& p : propios)
        std::ofstream(p) << "a medias";

    EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
    for (const fs::path& c : carpetas)
        for (const std::string& n : usuario)
            EXPECT_TRUE(fs::exists(c / n)) << c / n;
    for (const fs::path& p : propios)
        EXPECT_FALSE(fs::exists(p)) << p;
}

TEST_F(Intercambio, ImportacionAntiguaConDisponibilidadLibre)
{
    const fs::path imp = plat::BuscaEnCarpeta(prog, "Import");
    fs::create_directories(imp);
    // The program's start left empty tables of these names there.
    EscribeTabla(plat::BuscaEnCarpeta(imp, "GRUP.DBF"),
                 {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), N("MAXALUM"),
                  C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
                 {{"1A", "D", "ESO", "1", "A", "30", "", "", std::string(200, 'x')}});
    EscribeTabla(plat::BuscaEnCarpeta(imp, "prof.dbf"),
                 {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40), N("MAXHDIA"), N("MINHDIA"), C("PREF", 80),
                  C("CUAD1", 200), C("CUAD2", 200)},
                 {{"P1", "Ana", "", "0", "0", "", "", ""}, {"P2", "Eva", "", "6", "1", "", "", ""}});
    ASSERT_TRUE(Importa(Rutina::GestionV10));
    ASSERT_EQ(Escuela().NumGrupos, 1);
    EXPECT_EQ(Escuela().Grupos[0].MAXALUM(), 30);
    EXPECT_EQ(std::string(Escuela().Grupos[0].Cuadro, 200), std::string(200, '.'));
    ASSERT_EQ(Escuela().NumProfes, 2);
    EXPECT_EQ(Escuela().Profes[0].MAXHDIA, 5);
    EXPECT_EQ(Escuela().Profes[0].MINHDIA, 2);
    EXPECT_EQ(Escuela().Profes[1].MAXHDIA, 6);
}

// ---- export ----

using Exportacion = tvtest::ExportacionPrueba;

TEST_F(Exportacion, SesionesComoFilasDeSolucion)
{
    // The first ring placed at cell 13 of a 6-hour day: day 2, hour 1.5.
    const std::vector<int> mat = tvtest::SesionesDeLinea(0);
    ASSERT_FALSE(mat.empty());
    Escuela().Sesiones[mat[0]].Posicion = 13;
    std::string error;
    ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error;
    for (const char* t : {"NomAsg.dbf", "Prof.dbf", "Grup.dbf", "Aula.dbf", "Asig.dbf", "Soluc.dbf"})
        EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(prog / "Export", t))) << t;
    const auto filas = LeeFilas(plat::BuscaEnCarpeta(prog / "Export", "Soluc.dbf"));
    int enLinea = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].Linea != VACIO) ++enLinea;
    ASSERT_EQ(static_cast<int>(filas.size()), enLinea);
    bool visto = false;
    for (const auto& f : filas) {
        if (f.at("DIA") == "2") {
            EXPECT_EQ(f.at("HORA"), "1.5");
            EXPECT_EQ(f.at("ASIG"), "MAT");
            EXPECT_EQ(f.at("PROF"), "P1");
            EXPECT_EQ(f.at("CODGRUPO"), "1A");
            EXPECT_EQ(f.at("TURNO"), "D");
            EXPECT_EQ(f.at("NIVEL"), "ESO");
            EXPECT_EQ(f.at("AULA"), "A1");
            EXPECT_EQ(f.at("SESIONES"), "1");
            visto = true;
        } else {
            EXPECT_EQ(f.at("DIA"), "0");
            EXPECT_EQ(f.at("HORA"), "0");
        }
    }
    EXPECT_TRUE(visto);
    EXPECT_TRUE(LeeFilas(plat::BuscaEnCarpeta(prog, "Soluc.dbf")).empty()) << "the work table stays empty";
}

TEST_F(Exportacion, ProfesorReasignadoElegidoOIndeterminado)
{
    // The first row of the table is the first session in use.
    int primera = 0;
    while (Escuela().Sesiones[primera].Linea == VACIO)
        ++primera;
    TSesion& s = Escuela().Sesiones[primera];
    struct Caso
    {
        int32_t r, p, elegido;
        const char* prof;
    } casos[] = {
        {3, 0, VACIO, "P4"}, {INDETERMINADO, INDETERMINADO, 2, "P3"}, {VACIO, INDETERMINADO, VACIO, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prof);
        s.IdProfR = c.r;
        s.IdProf = c.p;
        s.IdProfElegido = c.elegido;
        s.Duracion = 3;
        std::string error;
        ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error;
        EXPECT_EQ(LeeFilas(prog / "Export" / "Soluc.dbf")[0].at("PROF"), c.prof);
        EXPECT_EQ(LeeFilas(prog / "Export" / "Soluc.dbf")[0].at("SESIONES"), "1.5");
    }
}

TEST_F(Exportacion, ListasDiasYHorasEnIntercambio)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    tvtest::Restaura horas(Escuela().NumHoras, 12);
    EscribeTabla(qtemp / "AsigNomt.dbf", {C("NOMBRE", 40), C("COD", 4), C("CODLARGO", 8)},
                 {{"Mates", "MAT", ""}});
    EscribeTabla(qtemp / "PROFT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)}, {});
    EscribeTabla(qtemp / "DiasHorast.dbf",
                 {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("TEXTOHOR", 20),
                  C("HORADESDE", 5), C("HORAHASTA", 5), C("MINUTOS", 5)},
                 {{"1", "1", "11", "", "", "", "", ""}});
    FijaInicioTextoHora(PresentacionActual().TextosHoras[0], "8:30");
    FijaMinutosTextoHora(PresentacionActual().TextosHoras[0], "55");
    CopiaCampo(PresentacionActual().TextosHoras[0].Texto, "Primera");
    FijaInicioTextoHora(PresentacionActual().TextosHoras[22], "8:30");
    FijaMinutosTextoHora(PresentacionActual().TextosHoras[22], "55");
    std::string error;
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    const auto asig = LeeFilas(qtemp / "AsigNomt.dbf");
    ASSERT_EQ(asig.size(), 6u); // MAT was there; five more
    EXPECT_EQ(asig[0].at("NOMBRE"), "Mates");
    EXPECT_EQ(LeeFilas(qtemp / "PROFT.DBF").size(), 6u);
    EXPECT_FALSE(LeeFilas(plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF")).empty());

    auto dh = LeeFilas(qtemp / "DiasHorast.dbf");
    ASSERT_EQ(dh.size(), static_cast<size_t>(5 * 12));
    EXPECT_EQ(dh[0].at("HORADESDE"), "08:30");
    EXPECT_EQ(dh[0].at("HORAHASTA"), "09:25");
    EXPECT_EQ(dh[0].at("TEXTOHOR"), "Primera");
    EXPECT_EQ(dh[0].at("TEXTODIA"), Dias(0));
    auto fila112 = [&] {
        for (const auto& f : dh)
            if (f.at("DIHO") == "112") return f;
        ADD_FAILURE() << "no row 112";
        return std::map<std::string, std::string>{};
    };
    // An appended row: the start as it is, no hour text.
    EXPECT_EQ(fila112()["HORADESDE"], "8:30");
    EXPECT_EQ(fila112()["HORAHASTA"], "9:25");
    EXPECT_EQ(fila112()["TEXTOHOR"], "");

    // Another dBase reader opens what the export wrote.
    const fs::path soluc = plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF");
    const tvtest::VolcadoExterno externa = tvtest::VuelcaConPython(soluc);
    ASSERT_EQ(externa.size(), LeeFilas(soluc).size());
    EXPECT_EQ(externa[0].count("SESIONES"), 1u);
    EXPECT_EQ(tvtest::VuelcaConPython(qtemp / "DiasHorast.dbf").size(), dh.size());
    EXPECT_EQ(tvtest::VuelcaConPython(qtemp / "AsigNomt.dbf").size(), 6u);

    // A second export appends nothing and edits the rows the first appended.
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    EXPECT_EQ(LeeFilas(qtemp / "AsigNomt.dbf").size(), 6u);
    dh = LeeFilas(qtemp / "DiasHorast.dbf");
    ASSERT_EQ(dh.size(), static_cast<size_t>(5 * 12));
    EXPECT_EQ(fila112()["HORADESDE"], "08:30");
}

TEST_F(Exportacion, SinCarpetaDeIntercambioSeDice)
{
    fs::remove_all(qtemp);
    std::string error;
    EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
    EXPECT_NE(error.find("intercambio"), std::string::npos);
    EXPECT_TRUE(ExportaCarpeta(prog, &error)) << error;
}

// Something other than a folder at the exchange folder's name, or at
// Export's: the message says what stands there, never that the folder is
// missing nor a bare "cannot be made"; nothing is written anywhere.
TEST_F(Exportacion, LoQueNoEsCarpetaEnLugarDeLaCarpetaSeNombra)
{
    const fs::path exportada = prog / "Export";
    struct Caso
    {
        const char* que;
        std::function<bool(const fs::path&)> pon;
        const char* es;
    };
    const Caso casos[] = {
        {"archivo",
         [](const fs::path& p) { return plat::EscribeArchivoAtomico(p, "x", plat::Enlace::Reemplaza); },
         "un archivo"},
        {"tuberia", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         "una tuber\xED"
         "a"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        fs::remove_all(qtemp);
        ASSERT_TRUE(c.pon(qtemp));
        std::string error;
        EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
        EXPECT_EQ(error,
                  "La carpeta de intercambio " + qtemp.string() + " no es una carpeta, sino " + c.es + ".");
        EXPECT_EQ(TextoSinCarpetaIntercambio(qtemp),
                  "La carpeta de intercambio " + qtemp.string() + " no es una carpeta, sino " + c.es);
        Importacion imp;
        EXPECT_FALSE(LeeImportacion(Rutina::Gestion, qtemp, prog, {}, imp, &error));
        EXPECT_EQ(error, "La carpeta de intercambio " + qtemp.string() +
                             ", donde se buscan las tablas que se importan (AsigNomt, GRUPOST, proft, AULAT, "
                             "ASIGT, DIASHORAST), no es una carpeta, sino " +
                             c.es + ".");

        fs::remove_all(exportada);
        ASSERT_TRUE(c.pon(exportada));
        const tvtest::FotoCarpeta antes = tvtest::Fotografia(prog);
        EXPECT_FALSE(ExportaCarpeta(prog, &error));
        EXPECT_EQ(error, "No se puede crear la carpeta " + exportada.string() + " (no es una carpeta, sino " +
                             c.es + ").");
        EXPECT_EQ(tvtest::Fotografia(prog), antes);
        fs::remove_all(exportada);
    }
    fs::remove_all(qtemp);
    std::string error;
    EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
    EXPECT_EQ(error, "No existe la carpeta de intercambio " + qtemp.string() + ".");
}

// Export that cannot be looked at, when it is looked for or once made: the
// export stops naming it (or the folder it is looked for in) and the reason,
// and nothing is written.
TEST_F(Exportacion, UnaCarpetaExportQueNoSeVeDetieneLaExportacion)
{
    const fs::path exportada = prog / "Export";
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        const tvtest::FotoCarpeta antes = tvtest::Fotografia(prog);
        std::string error;
        {
            const tvtest::FalloEnDisco fallo(tvtest::LlamadaDisco::Estado, exportada, n);
            EXPECT_FALSE(ExportaCarpeta(prog, &error));
        }
        // The look at Export, or the listing it was found in.
        EXPECT_NE(error.find(n == 1 ? prog.string() : exportada.string()), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoErrorSistema(EIO)), std::string::npos) << error;
        EXPECT_EQ(tvtest::Fotografia(prog), antes);
    }
}

// Export a symbolic link to a folder of the user's: the export goes nowhere
// through it (its journal could not be followed there after a kill), says
// so, and leaves the user's folder as it was.
TEST_F(Exportacion, UnaCarpetaExportQueEsUnEnlaceNoSeSigue)
{
    const fs::path usuario = carpeta / "documentos";
    fs::create_directories(usuario);
    ASSERT_TRUE(plat::EscribeArchivoAtomico(usuario / "Prof.dbf", "del usuario", plat::Enlace::Reemplaza));
    fs::remove_all(prog / "Export");
    fs::create_directory_symlink(usuario, prog / "Export");
    std::string error;
    EXPECT_FALSE(ExportaCarpeta(prog, &error));
    EXPECT_NE(error.find("Export"), std::string::npos) << error;
    std::vector<std::string> hay;
    for (const auto& e : fs::directory_iterator(usuario))
        hay.push_back(e.path().filename().string());
    EXPECT_EQ(hay, std::vector<std::string>{"Prof.dbf"});
    std::string bytes;
    EXPECT_TRUE(plat::LeeArchivo(usuario / "Prof.dbf", bytes));
    EXPECT_EQ(bytes, "del usuario");
    EXPECT_FALSE(fs::exists(prog / ".cambio-intercambio"));
}

// A folder, a pipe or a link to a device at the name of a table the export
// writes (in the exchange folder or in Export) or copies (a work table) is
// no table missing: the export, as its command runs it, names it as no file
// and changes nothing in either folder, never waiting on the pipe.
TEST_F(Exportacion, LoQueNoEsUnArchivoEnLugarDeUnaTablaSeNombraYNoCambiaNada)
{
    TablasDeIntercambio();
    EscribeTabla(qtemp / "PROFT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)},
                 {{"P9", "Otro", ""}});
    // The work tables as a fresh open finds them: no object holds one open.
    modulo.reset();
    std::string error;
    ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error;
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    struct Lugar
    {
        const char* que;
        fs::path ruta;
        bool deIntercambio; // the exchange's own export reads or writes it
    };
    const Lugar lugares[] = {
        {"tabla de intercambio", qtemp / "PROFT.DBF", true},
        {"soluciones de intercambio", plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF"), true},
        {"tabla de Export", plat::BuscaEnCarpeta(prog / "Export", "Prof.dbf"), false},
        {"tabla de trabajo", plat::BuscaEnCarpeta(prog, "Prof.dbf"), true},
    };
    for (const Lugar& lugar : lugares) {
        SCOPED_TRACE(lugar.que);
        ASSERT_TRUE(plat::ExisteArchivo(lugar.ruta));
        tvtest::EnCadaNoArchivo(lugar.ruta, {prog, qtemp}, [&] {
            // As the command runs them: the exchange folder asked first.
            error = CompruebaExportacionIntercambio(qtemp);
            EXPECT_FALSE(error.empty() && ExportaCarpeta(prog, &error) &&
                         ExportaIntercambio(prog, qtemp, &error));
            EXPECT_NE(error.find(lugar.ruta.string()), std::string::npos) << error;
            EXPECT_NE(error.find("no es un archivo"), std::string::npos) << error;
            if (lugar.deIntercambio) {
                std::string sola;
                EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &sola));
                EXPECT_NE(sola.find("no es un archivo"), std::string::npos) << sola;
                EXPECT_EQ(sola.find("No se encuentra"), std::string::npos) << sola;
            }
        });
    }
}

// "Exportar" writes Export and the exchange folder as one set: with any
// table of either folder kept by another program, it names that table as
// in use and leaves every file of both folders with its bytes and inode
// (Export's copies are not put in place before the exchange tables meet the
// held one); once the holder is gone both folders are written.
TEST_F(Exportacion, UnaTablaRetenidaDeCualquierCarpetaNoDejaCambiarNinguna)
{
    TablasDeIntercambio();
    std::string error;
    ASSERT_TRUE(Exporta(prog, qtemp, &error)) << error;
    // The work tables as a fresh open finds them: no object holds one open.
    modulo.reset();
    std::vector<fs::path> tablas = {qtemp / "AsigNomt.dbf", qtemp / "DiasHorast.dbf", qtemp / "SOLUC.DBF"};
    for (const auto& e : fs::directory_iterator(prog / "Export"))
        if (plat::IgualesSinCasoAscii(e.path().extension().string(), ".dbf")) tablas.push_back(e.path());
    ASSERT_EQ(tablas.size(), 3u + 6u);
    auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(200));
    for (const fs::path& tabla : tablas) {
        SCOPED_TRACE(tabla.string());
        tvtest::DuenoDetenido dueno(tabla);
        ASSERT_TRUE(dueno.Detenido());
        const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
        EXPECT_FALSE(Exporta(prog, qtemp, &error));
        EXPECT_NE(error.find("(" + tabla.string() + "): "), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
        EXPECT_TRUE(tvtest::HuellaCarpetas({prog, qtemp}) == antes);
    }
    const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
    const tvtest::NodosRetenidos viejas(tablas);
    ASSERT_TRUE(Exporta(prog, qtemp, &error)) << error;
    const auto despues = tvtest::HuellaCarpetas({prog, qtemp});
    for (const fs::path& tabla : tablas)
        EXPECT_NE(despues.at(tabla.string()).first, antes.at(tabla.string()).first) << tabla;
}

// A disk that keeps no locks: each export ends as where it keeps them,
// without waiting on the lock files they make themselves (the tables they
// hold for the command, the copies they write aside), and write every
// table; a table whose lock file another program at work holds stops each
// export with the held table's message, and nothing changes.
TEST_F(Exportacion, SinCerrojosCadaExportacionAcabaYUnaTablaRetenidaSeDice)
{
    TablasDeIntercambio();
    const tvtest::SinCerrojos sin;
    auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(300));
    std::string error;
    auto exportaciones = Exportaciones();
    // Both folders at once, as "Soluciones › Exportar" writes them.
    exportaciones.push_back({"ambas", [this](std::string* e) { return Exporta(prog, qtemp, e); }});
    for (const auto& [que, exporta] : exportaciones) {
        SCOPED_TRACE(que);
        const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
        ASSERT_TRUE(exporta(&error)) << error;
        const fs::path tabla = std::string(que) == "Export"
                                   ? plat::BuscaEnCarpeta(prog / "Export", "Prof.dbf")
                                   : plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF");
        EXPECT_NE(tvtest::HuellaCarpetas({prog, qtemp}), antes);
        ASSERT_TRUE(plat::ExisteArchivo(tabla));
        for (const auto& e : fs::directory_iterator(tabla.parent_path()))
            EXPECT_EQ(e.path().string().find(plat::kMarcaCerrojo), std::string::npos) << e.path();
        tvtest::ProcesoQueRetiene otro(
            [&] { return (new plat::CerrojoEnArchivo(tabla, std::chrono::milliseconds(0)))->Tomado(); });
        ASSERT_TRUE(otro.Tomado());
        const auto retenida = tvtest::HuellaCarpetas({prog, qtemp});
        EXPECT_FALSE(exporta(&error));
        EXPECT_NE(error.find("(" + tabla.string() + "): "), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoCerrojoOcupado()), std::string::npos) << error;
        EXPECT_TRUE(tvtest::HuellaCarpetas({prog, qtemp}) == retenida);
        otro.Mata();
        ASSERT_TRUE(exporta(&error)) << error;
    }
}

// A folder whose names cannot be read when a table is looked for there is no
// answer that the table is missing: whichever listing of an export fails
// (once, with EIO), the export stops naming that folder and the reason, and
// nothing of the program folder, Export or the exchange folder changes;
// once the disk reads again the table is found in its own case, never
// written anew beside it.
TEST_F(Exportacion, UnaCarpetaQueNoSePuedeLeerNoEsUnaTablaQueFalta)
{
    TablasDeIntercambio();
    std::string error;
    ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error;
    // Found only by reading Export's names.
    fs::rename(prog / "Export" / "Prof.dbf", prog / "Export" / "PROF.DBF");
    auto exportaciones = Exportaciones();
    exportaciones.push_back({"Export y QTEMP", [this](std::string* e) { return Exporta(prog, qtemp, e); }});
    std::set<std::string> carpetas; // those whose listing failed
    for (const auto& [cual, exporta] : exportaciones) {
        SCOPED_TRACE(cual);
        for (int n = 1;; ++n) {
            SCOPED_TRACE("listado " + std::to_string(n));
            const auto antes = tvtest::HuellaCarpetas({prog, qtemp});
            tvtest::ListadoFallido listado(n);
            const bool hecho = exporta(&error);
            if (listado.Fallida().empty()) {
                ASSERT_TRUE(hecho) << error;
                break;
            }
            carpetas.insert(listado.Fallida().filename().string());
            EXPECT_FALSE(hecho);
            EXPECT_NE(error.find("No se puede leer la carpeta " + listado.Fallida().string() +
                                 ": error de entrada/salida en el disco."),
                      std::string::npos)
                << error;
            EXPECT_EQ(error.find(".."), std::string::npos) << error;
            EXPECT_TRUE(tvtest::HuellaCarpetas({prog, qtemp}) == antes);
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(carpetas, (std::set<std::string>{"programa", "Export", "QTEMP"}));
    EXPECT_FALSE(fs::exists(prog / "Export" / "Prof.dbf"));
    EXPECT_FALSE(LeeFilas(prog / "Export" / "PROF.DBF").empty());
}

// An exchange table with a memo field (a converter's notes on a teacher):
// the export appends to it as to any other and keeps every note, its memo
// file put in place with it under its own name; nothing of the copies made
// aside stays behind.
TEST_F(Exportacion, UnaTablaDeIntercambioConMemosSeExportaConSusMemos)
{
    const fs::path proft = qtemp / "PROFT.DBF";
    plat::CreaArchivoDbf(
        proft, {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40), {"NOTAS", plat::TipoCampo::Memo, 0}});
    const std::string nota = "Tutor de 2º B; guardias los martes.";
    {
        plat::ArchivoDbf f;
        f.Abre(proft);
        std::string r = f.RegistroVacio();
        for (const auto& [campo, texto] : {std::pair<int, std::string>{0, "P9"}, {1, "Otro"}}) {
            const plat::CampoDbf& c = f.Campos()[static_cast<size_t>(campo)];
            r.replace(static_cast<size_t>(c.desplazamiento), static_cast<size_t>(c.longitud),
                      plat::CodificaTexto(c, texto));
        }
        const plat::CampoDbf& notas = f.Campos()[3];
        const std::string bloque = f.EscribeMemo(notas, nota);
        r.replace(static_cast<size_t>(notas.desplazamiento), bloque.size(), bloque);
        f.Anade(r);
    }
    auto nombres = [&] {
        std::set<std::string> hay;
        for (const auto& e : fs::directory_iterator(qtemp))
            hay.insert(e.path().filename().string());
        return hay;
    };
    std::set<std::string> esperados = nombres();
    esperados.insert("SOLUC.DBF");
    std::string error;
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    plat::ArchivoDbf f;
    f.Abre(proft, plat::Apertura::Ajena);
    ASSERT_GT(f.NumRegistros(), 1u); // the school's teachers appended
    EXPECT_EQ(plat::TextoDeCampo(f.Campos()[0], f.BytesCampo(0, 0)), "P9");
    EXPECT_EQ(f.LeeMemo(f.Campos()[3], f.BytesCampo(0, 3)), nota);
    EXPECT_EQ(f.LeeMemo(f.Campos()[3], f.BytesCampo(1, 3)), "");
    EXPECT_EQ(nombres(), esperados);
    // A second export edits the tables the first wrote.
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    f.Abre(proft, plat::Apertura::Ajena);
    EXPECT_EQ(f.LeeMemo(f.Campos()[3], f.BytesCampo(0, 3)), nota);
}

// The copy of a table made aside is made under its lock before a byte is
// written in it, and held until it is put in place: no clean-up of killed
// writers can take it at any moment. Looked at where the copy's contents are
// written, for each export's copied tables.
TEST_F(Exportacion, LaCopiaApartadaSeRetieneAntesDeEscribirla)
{
    TablasDeIntercambio();
    EscribeTabla(qtemp / "PROFT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)},
                 {{"P9", "Otro", ""}});
    const fs::path exportada = prog / "Export";
    fs::create_directories(exportada);
    for (const auto& [cual, exporta, tabla] :
         {std::tuple<const char*, std::function<bool(std::string*)>, fs::path>{
              "Export", [this](std::string* e) { return ExportaCarpeta(prog, e); }, exportada / "Prof.dbf"},
          {"QTEMP", [this](std::string* e) { return ExportaIntercambio(prog, qtemp, e); },
           qtemp / "PROFT.DBF"}}) {
        SCOPED_TRACE(cual);
        int vistas = 0, sueltas = 0;
        const plat::SondaDisco previa = plat::InstalaSondaDisco([&](plat::PasoDisco paso, const fs::path& a) {
            if (paso != plat::PasoDisco::Escritura || plat::DestinoDeTemporal(a) != tabla) return true;
            // The copy's own writer writes a temporary of the copy: the copy
            // is the name without its last mark.
            const std::string n = a.filename().string();
            const size_t marca = n.rfind(plat::kMarcaTemporal);
            const fs::path copia = a.parent_path() / n.substr(0, marca);
            if (copia == tabla) return true; // some other write of the table itself
            ++vistas;
            const int fd = ::open(copia.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0) ++sueltas;
            if (fd >= 0) ::close(fd);
            return true;
        });
        tvtest::AlSalir quitaSonda([&] { plat::InstalaSondaDisco(previa); });
        std::string error;
        EXPECT_TRUE(exporta(&error)) << error;
        EXPECT_GT(vistas, 0);
        EXPECT_EQ(sueltas, 0) << "of " << vistas;
    }
}

TEST_F(Exportacion, ElDiscoQueNoConfirmaLaExportacionSeDice)
{
    CompruebaCambioSinConfirmar(
        [&](std::string* error) { return ExportaIntercambio(prog, qtemp, error); },
        prog / ".cambio-intercambio",
        {"El archivo SOLUC.DBF de la carpeta " + qtemp.string() +
         " se ha escrito, pero el disco no ha confirmado que lo conserve. Si se corta la "
         "corriente, puede volver el anterior: exporte de nuevo para asegurarlo."});
    EXPECT_FALSE(LeeFilas(plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF")).empty());
}

// The same for both exports: each flush that fails is said, and the tables
// put in place are the files flushed and held.
TEST_F(Exportacion, CadaSincronizacionQueFallaDeLaExportacionSeDice)
{
    const fs::path exportada = prog / "Export";
    fs::create_directories(exportada);
    TablasDeIntercambio();
    for (const auto& [cual, exporta] : Exportaciones()) {
        SCOPED_TRACE(cual);
        CompruebaCadaSincronizacion({prog, exportada, qtemp}, exporta);
        CompruebaQueEntraLoAsegurado({prog, exportada, qtemp}, exporta);
        if (HasFailure()) return;
    }
}

TEST_F(Exportacion, UnDiscoQueSigueFallandoTrasElPrimerMovimientoGuardaElRegistro)
{
    const fs::path exportada = prog / "Export";
    fs::create_directories(exportada);
    TablasDeIntercambio();
    for (const auto& [cual, exporta] : Exportaciones()) {
        SCOPED_TRACE(cual);
        CompruebaDiscoQueSigueFallando({prog, exportada, qtemp}, qtemp, exporta);
        if (HasFailure()) return;
    }
}

// A journal kept because the disk did not confirm its tables' coming back is
// never written over: the next import or export, while the disk still fails
// to confirm them, changes nothing and keeps it; once the disk confirms them,
// it ends that journal first and goes on.
TEST_F(Exportacion, UnRegistroSinConfirmarNoSeEscribeEncima)
{
    const fs::path exportada = prog / "Export", diario = prog / ".cambio-intercambio";
    fs::create_directories(exportada);
    TablasDeIntercambio();
    ASSERT_TRUE(ExportaCarpeta(prog));
    const Foto export0 = Fotografia({exportada}), qtemp0 = Fotografia({qtemp});
    Escuela().Sesiones[tvtest::SesionesDeLinea(0)[0]].Posicion = 13; // new rows for both exports
    std::string error;
    {
        // The disk stops confirming the Export folder once its tables move.
        bool moviendo = false;
        const fs::path enExport = tvtest::RegistroDisco::Normal(exportada);
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                const fs::path r = tvtest::RegistroDisco::Normal(a);
                const bool deExport = r == enExport || r.parent_path() == enExport;
                moviendo = moviendo || (p == plat::PasoDisco::Renombrado && deExport &&
                                        a.filename().string().find(".velmora-tmp") == std::string::npos);
                return p != plat::PasoDisco::Sincronizacion || !moviendo || !deExport;
            });
        EXPECT_FALSE(ExportaCarpeta(prog, &error));
        ASSERT_TRUE(fs::exists(diario)) << error;
        EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
        EXPECT_NE(error.find(plat::TextoErrorSistema(ENOSPC)), std::string::npos) << error;
        EXPECT_TRUE(fs::exists(diario));
        EXPECT_TRUE(Fotografia({qtemp}) == qtemp0);
    }
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    EXPECT_FALSE(fs::exists(diario));
    EXPECT_TRUE(Fotografia({exportada}) == export0);
    EXPECT_FALSE(Fotografia({qtemp}) == qtemp0);
}

// The flushes a replaced set must make, each where it falls: every temporary
// that moves in, then its folder, before the journal names them; the journal
// confirmed before any table moves; after the moves, every folder that
// received one, before the journal goes; and the journal's removal.
TEST_F(Exportacion, UnReemplazoAseguraCadaCarpetaEnSuPaso)
{
    TablasDeIntercambio();
    const fs::path diario = prog / ".cambio-intercambio";
    auto n = [](const fs::path& p) { return tvtest::RegistroDisco::Normal(p); };
    tvtest::RegistroDisco registro;
    std::string error;
    ASSERT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
    using plat::PasoDisco;
    const auto& pasos = registro.Pasos();
    const long escrito = registro.PrimerPaso(PasoDisco::Renombrado, diario);
    ASSERT_GE(escrito, 0);
    const long quitado = registro.PrimerPaso(PasoDisco::Renombrado, diario, static_cast<size_t>(escrito) + 1);
    ASSERT_GT(quitado, escrito);
    // The tables moved in, between the journal's writing and its removal.
    long primero = -1, ultimo = -1;
    std::set<std::string> movidas;
    for (long i = escrito + 1; i < quitado; ++i)
        if (!pasos[i].marca && pasos[i].disco == PasoDisco::Renombrado &&
            pasos[i].ruta.parent_path() == n(qtemp) &&
            pasos[i].ruta.filename().string().find(".velmora-tmp") == std::string::npos) {
            if (primero < 0) primero = i;
            ultimo = i;
            movidas.insert(pasos[i].ruta.filename().string());
        }
    ASSERT_GE(primero, 0);
    long temporales = -1;
    for (const std::string& t : movidas) {
        long visto = -1;
        for (long i = 0; i < escrito; ++i)
            if (!pasos[i].marca && pasos[i].disco == PasoDisco::Sincronizacion &&
                pasos[i].ruta.filename().string().rfind(t + ".velmora-tmp", 0) == 0)
                visto = i;
        EXPECT_GE(visto, 0) << t << ": its temporary was not flushed before the journal named it";
        temporales = std::max(temporales, visto);
    }
    EXPECT_TRUE(registro.Sincronizados(temporales, escrito).count(n(qtemp)));
    EXPECT_TRUE(registro.Sincronizados(escrito, primero).count(n(prog)));
    EXPECT_TRUE(registro.Sincronizados(ultimo, quitado).count(n(qtemp)));
    EXPECT_TRUE(registro.Sincronizados(quitado, static_cast<long>(pasos.size())).count(n(prog)));
}

TEST(HoraHasta, SinLocale)
{
    std::string h;
    EXPECT_TRUE(HoraHasta("8:30", "55", h));
    EXPECT_EQ(h, "9:25");
    EXPECT_TRUE(HoraHasta("23:30", "45", h));
    EXPECT_EQ(h, "0:15");
    EXPECT_TRUE(HoraHasta("0:00", "x", h)); // midnight: no end, minutes unread
    EXPECT_EQ(h, "");
    EXPECT_TRUE(HoraHasta("", "", h));
    EXPECT_FALSE(HoraHasta("9:00", "cinco", h));
}

// Exported tables brought back through the older Import layout keep the
// names, groups, teachers, rooms and lines.
TEST_F(Exportacion, ExportarEImportarConservaLosDatos)
{
    std::string error;
    ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error;
    const fs::path imp = prog / "Import";
    fs::create_directories(imp);
    for (const auto& e : fs::directory_iterator(prog / "Export"))
        fs::copy_file(e.path(), imp / e.path().filename(), fs::copy_options::overwrite_existing);
    const int lineas = Escuela().NumLineasAsig, grupos = Escuela().NumGrupos, profes = Escuela().NumProfes,
              aulas = Escuela().NumAulas, nombres = Escuela().NumNomAsig;
    std::vector<std::string> antes;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i)
        antes.push_back(std::string(Escuela().LineasAsig[i].ASIG) + Escuela().LineasAsig[i].GRUP +
                        Escuela().LineasAsig[i].PROF + Escuela().LineasAsig[i].SESI);
    BorraModelo();
    Importacion im;
    ASSERT_TRUE(LeeImportacion(Rutina::GestionV10, qtemp, prog, {}, im, &error)) << error;
    ASSERT_TRUE(AplicaImportacion(im, prog, &error)) << error;
    LeeTablas(M());
    EXPECT_EQ(Escuela().NumLineasAsig, lineas);
    EXPECT_EQ(Escuela().NumGrupos, grupos);
    EXPECT_EQ(Escuela().NumProfes, profes);
    EXPECT_EQ(Escuela().NumAulas, aulas);
    EXPECT_EQ(Escuela().NumNomAsig, nombres);
    std::vector<std::string> despues;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i)
        despues.push_back(std::string(Escuela().LineasAsig[i].ASIG) + Escuela().LineasAsig[i].GRUP +
                          Escuela().LineasAsig[i].PROF + Escuela().LineasAsig[i].SESI);
    EXPECT_EQ(despues, antes);
}

// A kill at any step of an export leaves each table of Export and of the
// exchange folder whole, old or new, and nothing beside them after the next
// start.
TEST_F(Exportacion, MatadaEnCualquierPasoDejaLoViejoOLoNuevo)
{
    const fs::path exportada = prog / "Export";
    for (const fs::path& q : FormasDe(qtemp)) {
        SCOPED_TRACE("QTEMP=" + q.string());
        CompruebaMuertes(
            {exportada, qtemp}, prog, q,
            [&] {
                fs::remove_all(exportada);
                fs::create_directories(exportada);
                ASSERT_TRUE(plat::EscribeArchivoAtomico(exportada / "Soluc.dbf", "anterior",
                                                        plat::Enlace::Reemplaza));
                for (const auto& e : fs::directory_iterator(qtemp))
                    fs::remove_all(e.path());
                TablasDeIntercambio();
            },
            [&] {
                ExportaCarpeta(prog);
                ExportaIntercambio(prog, q);
            },
            {{exportada}, {qtemp}});
        if (HasFailure()) return;
    }
}

// Another program (a second Tarvel on the same program folder) writes a
// small batch to the teachers' work table while the export reads it for the
// exchange lists: the export waits for the batch and lists the old rows or
// the new ones, never a mix of both (a row half-written, a blank one).
TEST_F(Exportacion, ConUnLoteDeOtroProgramaLasListasSonLasViejasOLasNuevas)
{
    // The frame's tables closed, as another window may leave them: the export
    // reads the file itself.
    M().CierraTablas();
    const fs::path prof = plat::BuscaEnCarpeta(prog, "Prof.dbf");
    std::string original;
    ASSERT_TRUE(plat::LeeArchivo(prof, original));
    // The batch: a teacher renamed and one appended, written in place as the
    // data frame writes its small batches.
    auto lote = [&] {
        plat::BaseDatos db("OtroPrograma", prog);
        plat::Tabla t("OtroPrograma", "Prof");
        t.FijaApertura(plat::Apertura::Trabajo);
        t.Abre();
        plat::LoteTabla l(t);
        t.Ultimo();
        t.Edita();
        t("NOMBRE").FijaTexto("NOMBRE NUEVO");
        t.Publica();
        t.Anade();
        t("ABREV").FijaTexto("PN");
        t("NOMBRE").FijaTexto("Profesora nueva");
        t.Publica();
        l.Termina();
    };
    auto exporta = [&] {
        for (const auto& e : fs::directory_iterator(qtemp))
            fs::remove_all(e.path());
        EscribeTabla(qtemp / "PROFT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)},
                     {{"P1", "Ana", "Ciencias"}});
        std::string error;
        EXPECT_TRUE(ExportaIntercambio(prog, qtemp, &error)) << error;
        std::vector<std::string> filas;
        for (const auto& f : LeeFilas(qtemp / "PROFT.DBF"))
            filas.push_back(f.at("ABREV") + "|" + f.at("NOMBRE"));
        return filas;
    };
    const auto viejas = exporta();
    lote();
    const auto nuevas = exporta();
    ASSERT_NE(viejas, nuevas);
    for (int pausa = 1; pausa <= 4; ++pausa) {
        SCOPED_TRACE("pausa en el paso " + std::to_string(pausa));
        ASSERT_TRUE(plat::EscribeArchivoAtomico(prof, original, plat::Enlace::Reemplaza));
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            ::close(tubo[0]);
            int paso = 0;
            plat::InstalaSondaDisco([&](plat::PasoDisco, const fs::path&) {
                if (++paso == pausa) {
                    (void)::write(tubo[1], "x", 1);
                    ::usleep(300'000);
                }
                return true;
            });
            try {
                lote();
            } catch (const plat::ErrorTabla&) {
                ::_exit(1);
            }
            ::_exit(paso >= pausa ? 0 : 2);
        }
        ::close(tubo[1]);
        char c = 0;
        const bool enMedio = tvtest::LeeUnoAcotado(tubo[0], c);
        ::close(tubo[0]);
        const auto leidas = exporta();
        int estado = 0;
        tvtest::EsperaHijo(hijo, estado);
        ASSERT_TRUE(WIFEXITED(estado));
        ASSERT_EQ(WEXITSTATUS(estado), 0);
        ASSERT_TRUE(enMedio);
        EXPECT_TRUE(leidas == viejas || leidas == nuevas) << ::testing::PrintToString(leidas);
    }
}

TEST(Convertidores, ProgramaDesdeLaConfiguracion)
{
    tvtest::CarpetaTemporal c;
    EXPECT_EQ(ConvertidorImportacion(4), "TransTarvelDelphos.exe");
    EXPECT_EQ(ConvertidorImportacion(6), "TarvelIES.exe");
    EXPECT_EQ(ConvertidorExportacion(5), "TarvelIES.exe");
    EXPECT_EQ(ConvertidorImportacion(2), "");
    ComandoConvertidor cmd;
    std::string error;
    EXPECT_FALSE(BuscaConvertidor(c.Ruta(), "TransTarvelSaga.exe", cmd, &error));
    EXPECT_NE(error.find("TransTarvelSaga"), std::string::npos);
    plat::ArchivoIni ini(c / "Velmora.ini");
    ini.EscribeCadena("Transformadores", "TransTarvelSaga", "bin/saga");
    EXPECT_FALSE(BuscaConvertidor(c.Ruta(), "TransTarvelSaga.exe", cmd, &error)) << "no such file";
    fs::create_directories(c / "bin");
    plat::EscribeArchivoAtomico(c / "bin" / "saga", "#!/bin/sh\n", plat::Enlace::Reemplaza);
    ini.EscribeCadena("Transformadores", "TransTarvelSagaCarpeta", "/tmp");
    ASSERT_TRUE(BuscaConvertidor(c.Ruta(), "TransTarvelSaga.exe", cmd, &error)) << error;
    EXPECT_EQ(cmd.Programa, c / "bin" / "saga");
    EXPECT_EQ(cmd.Carpeta, fs::path("/tmp"));
}

// An exchange export killed as its third table moves in, and the exchange
// folder then found elsewhere: moved (the setting follows it), its tables are
// put back there; given anew as another folder, the old one gone (a stick
// mounted elsewhere), the start names the old folder and its tables, and
// neither that nor anything else stops the exports after.
TEST_F(Exportacion, MatadaYConLaCarpetaDeIntercambioEnOtroSitioSeRecuperaOSeDice)
{
    TablasDeIntercambio();
    const auto antes = Contenido(qtemp);
    const fs::path movida = carpeta / "QTEMP-movida", nueva = carpeta / "QTEMP-nueva",
                   fuera = carpeta / "QTEMP-fuera";
    {
        SCOPED_TRACE("movida");
        MataEnElMovimiento(3, [&] { ExportaIntercambio(prog, qtemp); });
        ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio"));
        ASSERT_NE(Contenido(qtemp), antes);
        fs::rename(qtemp, movida);
        EXPECT_EQ(RecuperaIntercambio(prog, movida), "");
        EXPECT_EQ(Contenido(movida), antes);
        EXPECT_FALSE(fs::exists(prog / ".cambio-intercambio"));
        std::string error;
        EXPECT_TRUE(ExportaIntercambio(prog, movida, &error)) << error;
        fs::rename(movida, qtemp);
    }
    // A fresh exchange folder, the export killed in it, and the folder gone
    // from its place (a stick taken out).
    auto mataYSeLleva = [&] {
        fs::remove_all(qtemp);
        fs::create_directories(qtemp);
        TablasDeIntercambio();
        MataEnElMovimiento(3, [&] { ExportaIntercambio(prog, qtemp); });
        EXPECT_TRUE(fs::exists(prog / ".cambio-intercambio"));
        fs::remove_all(fuera);
        fs::rename(qtemp, fuera);
    };
    {
        SCOPED_TRACE("dada de nuevo");
        mataYSeLleva();
        fs::create_directories(nueva);
        const std::string m = RecuperaIntercambio(prog, nueva);
        // The folder the change was in, its tables and what to do; not the
        // journal's own name.
        EXPECT_NE(m.find(qtemp.string()), std::string::npos) << m;
        EXPECT_NE(m.find("AsigNomt.dbf"), std::string::npos) << m;
        EXPECT_NE(m.find("repita"), std::string::npos) << m;
        EXPECT_EQ(m.find(".cambio-intercambio"), std::string::npos) << m;
        EXPECT_TRUE(fs::is_empty(nueva));
        EXPECT_EQ(RecuperaIntercambio(prog, nueva), "") << "named once, it blocks nothing";
        std::string error;
        EXPECT_TRUE(ExportaCarpeta(prog, &error)) << error;
        fs::copy(fuera / "AsigNomt.dbf", nueva / "AsigNomt.dbf");
        fs::copy(fuera / "DiasHorast.dbf", nueva / "DiasHorast.dbf");
        EXPECT_TRUE(ExportaIntercambio(prog, nueva, &error)) << error;
    }
    {
        SCOPED_TRACE("sin arrancar antes");
        // The same journal met first by an export to Export (whose place
        // knows no exchange folder): named, set aside, and the export done.
        mataYSeLleva();
        plat::Contestador caja;
        std::string error;
        EXPECT_TRUE(ExportaCarpeta(prog, &error)) << error;
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_NE(caja.Cajas()[0].texto.find(qtemp.string()), std::string::npos) << caja.Cajas()[0].texto;
        EXPECT_FALSE(fs::exists(prog / ".cambio-intercambio"));
        fs::rename(fuera, qtemp);
    }
}

// An import killed as its third work table moves in, and the program folder
// then moved, or copied elsewhere (the copy's files are other files, its
// journal's identities no longer theirs): each start there puts the old work
// tables back and leaves no temporary, and the import then goes through.
TEST_F(IntercambioGrupos, MatadoYConLaCarpetaDelProgramaMovidaOCopiadaSeRecupera)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    M().CierraTablas();
    Importacion imp;
    ASSERT_TRUE(PreparaImportacion(imp));
    std::string error;
    const auto antes = Contenido(prog);
    MataEnElMovimiento(3, [&] { AplicaImportacion(imp, prog); });
    ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio"));
    ASSERT_NE(Contenido(prog), antes);
    const fs::path movida = carpeta / "programa-movido", copia = carpeta / "programa-copiado";
    fs::copy(prog, copia, fs::copy_options::recursive);
    fs::rename(prog, movida);
    for (const fs::path& p : {movida, copia}) {
        SCOPED_TRACE(p.filename().string());
        EXPECT_EQ(RecuperaIntercambio(p, qtemp), "");
        EXPECT_EQ(Contenido(p), antes);
    }
    fs::rename(movida, prog);
    EXPECT_TRUE(AplicaImportacion(imp, prog, &error)) << error;
    EXPECT_FALSE(fs::exists(prog / ".cambio-intercambio"));
}

// A change killed by `mata` as its second table moved in, then each call
// through which the next start looks at the journal and its folders failing
// in turn, once (a disk error, no descriptor left): that start either puts
// the old tables back whole and says nothing, or names the folder it could
// not read and why, never taking the journal for none or for garbage nor
// cleaning up the copies of the old tables; the start after puts them back
// whole. `tablas` is the folder whose tables the change writes.
void CompruebaUnFalloAlArrancar(const fs::path& carpeta, const fs::path& prog, const fs::path& qtemp,
                                const fs::path& tablas, const std::function<void()>& mata)
{
    const auto antes = Contenido(tablas);
    mata();
    ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio"));
    ASSERT_NE(Contenido(tablas), antes);
    const tvtest::FotoEnlazada muerto({prog, qtemp}, carpeta / "muerto");
    const tvtest::FotoCarpeta trasProg = tvtest::Fotografia(prog), trasQtemp = tvtest::Fotografia(qtemp);
    const int llamadas = tvtest::LlamadasDeLectura([&] { EXPECT_EQ(RecuperaIntercambio(prog, qtemp), ""); });
    EXPECT_EQ(Contenido(tablas), antes);
    ASSERT_GT(llamadas, 3);
    std::set<std::string> dichos;
    tvtest::FallaCadaLlamada(
        llamadas, [&] { muerto.Pon(); }, [&] { return RecuperaIntercambio(prog, qtemp); },
        [&](const std::string& m, const std::string& que, int k, int err) {
            if (m.empty()) {
                EXPECT_EQ(Contenido(tablas), antes);
                EXPECT_FALSE(HayRegistros(prog));
            } else {
                EXPECT_NE(m.find(plat::TextoErrorSistema(err)), std::string::npos) << m;
                // The folder that could not be opened, or the journal that
                // could not be read, named: never "no se entiende".
                EXPECT_EQ(m.find("No se entiende"), std::string::npos) << m;
                const std::string nombrada =
                    que == "lectura" ? "registro de cambios de la carpeta " + prog.string() : que;
                if (!que.empty()) {
                    EXPECT_NE(m.find(nombrada), std::string::npos) << m;
                    dichos.insert(que == "lectura" ? que : fs::path(que).filename().string());
                }
            }
            // The very first look, at the program folder: nothing moves,
            // nothing goes.
            if (k == 1) {
                EXPECT_EQ(que, prog.string());
                EXPECT_TRUE(tvtest::Fotografia(prog) == trasProg);
                EXPECT_TRUE(tvtest::Fotografia(qtemp) == trasQtemp);
            }
            EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
            EXPECT_EQ(Contenido(tablas), antes);
            EXPECT_FALSE(HayRegistros(prog));
        });
    const std::set<std::string> todos = {prog.filename().string(), qtemp.filename().string(), "lectura"};
    EXPECT_EQ(dichos, todos);
}

TEST_F(IntercambioGrupos, UnaImportacionMatadaYUnFalloAlLeerSeRecuperaAlArrancarDespues)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    M().CierraTablas();
    Importacion imp;
    ASSERT_TRUE(PreparaImportacion(imp));
    CompruebaUnFalloAlArrancar(carpeta.Ruta(), prog, qtemp, prog,
                               [&] { MataEnElMovimiento(2, [&] { AplicaImportacion(imp, prog); }); });
}

// With every rename failing from the second on, the failed import and export
// cannot put their old tables back: the message says which folder was left
// part-changed and that the next start puts the old tables back, which it
// does.
TEST_F(IntercambioGrupos, UnaTablaQueNoVuelveDiceQueLaCarpetaQuedaAMedias)
{
    tvtest::AlSalir textos([] { TextosPresentacionPorDefecto(); });
    Importacion imp;
    ASSERT_TRUE(PreparaImportacion(imp));
    std::string error;
    const fs::path exportada = prog / "Export";
    const std::vector<std::pair<fs::path, std::function<bool(std::string*)>>> casos = {
        {prog, [&](std::string* e) { return AplicaImportacion(imp, prog, e); }},
        {exportada, [&](std::string* e) { return ExportaCarpeta(prog, e); }},
    };
    ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error; // an old Export to put back
    for (const auto& [carpetaTablas, opera] : casos) {
        SCOPED_TRACE(carpetaTablas.string());
        const auto antes = Contenido(carpetaTablas);
        bool ok = true;
        {
            int renombrados = 0;
            const auto sonda =
                tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                    const std::string n = a.filename().string();
                    if (p != plat::PasoDisco::Renombrado || n.find(".velmora-tmp") != std::string::npos ||
                        n == ".cambio-intercambio" || ++renombrados < 2)
                        return true;
                    errno = EIO;
                    return false;
                });
            ok = opera(&error);
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(plat::TextoErrorSistema(EIO)), std::string::npos) << error;
        EXPECT_NE(error.find(carpetaTablas.string()), std::string::npos) << error;
        EXPECT_NE(error.find("a medias"), std::string::npos) << error;
        EXPECT_NE(error.find("se pondr\xE1n de nuevo las anteriores"), std::string::npos) << error;
        EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
        EXPECT_EQ(Contenido(carpetaTablas), antes);
        if (HasFailure()) return;
    }
    // An exchange export left so, then an export to Export in the same run:
    // the program's exchange folder is put back first, not set aside as gone.
    setenv("QTEMP", qtemp.c_str(), 1);
    tvtest::AlSalir sinQtemp([] { unsetenv("QTEMP"); });
    const auto antes = Contenido(qtemp);
    {
        int renombrados = 0;
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                const std::string n = a.filename().string();
                return p != plat::PasoDisco::Renombrado || n.find(".velmora-tmp") != std::string::npos ||
                       n == ".cambio-intercambio" || ++renombrados < 2;
            });
        EXPECT_FALSE(ExportaIntercambio(prog, qtemp, &error));
    }
    ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio")) << error;
    plat::Contestador caja;
    EXPECT_TRUE(ExportaCarpeta(prog, &error)) << error;
    EXPECT_TRUE(caja.Cajas().empty());
    EXPECT_EQ(Contenido(qtemp), antes);
}

// The old tables kept aside stay while the disk has not confirmed that the
// journal naming them is gone: a power cut could bring it back, and it would
// need them.
TEST_F(Exportacion, LasCopiasDeLasTablasAnterioresSeQuedanSiElDiscoNoConfirmaElFinal)
{
    const fs::path exportada = prog / "Export";
    std::string error;
    ASSERT_TRUE(ExportaCarpeta(prog, &error)) << error;
    bool escrito = false, quitado = false;
    {
        // The first flush once the journal, written, is gone again.
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path& a) {
                escrito =
                    escrito || (p == plat::PasoDisco::Renombrado && a.filename() == ".cambio-intercambio");
                if (p != plat::PasoDisco::Sincronizacion || !escrito || quitado ||
                    fs::exists(prog / ".cambio-intercambio"))
                    return true;
                quitado = true;
                return false;
            });
        plat::Contestador caja;
        EXPECT_TRUE(ExportaCarpeta(prog, &error)) << error;
    }
    ASSERT_TRUE(quitado);
    int aparte = 0;
    for (const auto& e : fs::directory_iterator(exportada))
        aparte += e.path().filename().string().find(".velmora-tmp") != std::string::npos;
    EXPECT_GT(aparte, 0) << "the copies aside went before the disk confirmed the journal gone";
    EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
}

TEST_F(Exportacion, UnaExportacionMatadaYUnFalloAlLeerSeRecuperaAlArrancarDespues)
{
    TablasDeIntercambio();
    CompruebaUnFalloAlArrancar(carpeta.Ruta(), prog, qtemp, qtemp,
                               [&] { MataEnElMovimiento(2, [&] { ExportaIntercambio(prog, qtemp); }); });
}

// An exchange export killed, then a start that could not open the program
// folder (the journal kept): until a start follows the journal, no clean-up
// of killed writers' temporaries, the exchange's own nor a table writer's,
// takes the copies of the old tables it names; the next start puts them
// back.
TEST_F(Exportacion, LaLimpiezaDeTemporalesDejaLasCopiasQueNombraUnRegistro)
{
    const auto antes = ExportacionMatadaYArranqueSinLeer();
    ASSERT_FALSE(HasFailure());
    const tvtest::FotoCarpeta muerto = tvtest::Fotografia(qtemp);
    LimpiaTemporales(antes);
    EXPECT_TRUE(tvtest::Fotografia(qtemp) == muerto);
    EXPECT_EQ(RecuperaIntercambio(prog, qtemp), "");
    EXPECT_EQ(Contenido(qtemp), antes);
}

// An exchange export killed as its fourth table moves in, then a start with
// another exchange folder, or with none where it was (a stick taken out):
// each names the folder and its tables and keeps that part of the change,
// its copies of the old tables with it, one part never over another. Once a
// start finds the folder again, its old tables are back, whole.
TEST_F(Exportacion, UnaParteApartadaSeRecuperaCuandoVuelveSuCarpeta)
{
    TablasDeIntercambio();
    const fs::path q2 = carpeta / "QTEMP-2", otra = carpeta / "QTEMP-otra", fuera = carpeta / "fuera";
    fs::create_directories(otra);
    fs::copy(qtemp, q2, fs::copy_options::recursive);
    const auto antes = Contenido(qtemp);
    ASSERT_EQ(Contenido(q2), antes);
    for (const fs::path& q : {qtemp, q2}) {
        SCOPED_TRACE(q.filename().string());
        MataEnElMovimiento(3, [&] { ExportaIntercambio(prog, q); });
        ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio"));
        ASSERT_NE(Contenido(q), antes);
        // The first with another folder; the second with its own gone.
        if (q == q2) fs::rename(q2, fuera);
        const std::string m = RecuperaIntercambio(prog, q == q2 ? q2 : otra);
        EXPECT_NE(m.find(q.string()), std::string::npos) << m;
        EXPECT_NE(m.find("velmora-tmp"), std::string::npos) << m;
        EXPECT_FALSE(fs::exists(prog / ".cambio-intercambio"));
    }
    // Kept, they stop nothing and are said once.
    EXPECT_EQ(RecuperaIntercambio(prog, otra), "");
    EXPECT_TRUE(fs::is_empty(otra));
    fs::rename(fuera, q2);
    for (const fs::path& q : {qtemp, q2}) {
        SCOPED_TRACE(q.filename().string());
        EXPECT_EQ(RecuperaIntercambio(prog, q), "");
        EXPECT_EQ(Contenido(q), antes);
    }
    EXPECT_FALSE(HayRegistros(prog));
}

// An exchange export killed, its next start cut once the old tables were
// back but before its journal went, then the program and exchange folders
// copied elsewhere: the copy's start finds nothing to put back and says
// nothing (the copy's journal names the original exchange folder, which is
// whole), and no file of the originals changes.
TEST_F(Exportacion, UnaCopiaTrasUnArranqueCortadoNoAvisaDeTablasAMedias)
{
    TablasDeIntercambio();
    const auto antes = Contenido(qtemp);
    MataEnElMovimiento(2, [&] { ExportaIntercambio(prog, qtemp); });
    EXPECT_FALSE(EnHijoConSonda({}, [&] {
        plat::FijaCorteDiario([](const std::string& paso) {
            if (paso == "devuelto") ::_exit(9);
        });
        (void)RecuperaIntercambio(prog, qtemp);
    }));
    ASSERT_TRUE(fs::exists(prog / ".cambio-intercambio"));
    ASSERT_EQ(Contenido(qtemp), antes);
    const fs::path copiaProg = carpeta / "copia" / "programa", copiaQ = carpeta / "copia" / "QTEMP";
    fs::create_directories(copiaProg.parent_path());
    fs::copy(prog, copiaProg, fs::copy_options::recursive);
    fs::copy(qtemp, copiaQ, fs::copy_options::recursive);
    const tvtest::FotoCarpeta origProg = tvtest::Fotografia(prog), origQ = tvtest::Fotografia(qtemp);
    EXPECT_EQ(RecuperaIntercambio(copiaProg, copiaQ), "");
    EXPECT_FALSE(HayRegistros(copiaProg));
    EXPECT_EQ(Contenido(copiaQ), antes);
    EXPECT_TRUE(tvtest::Fotografia(prog) == origProg);
    EXPECT_TRUE(tvtest::Fotografia(qtemp) == origQ);
}

} // namespace

// What Grupos's export leaves in the exchange folder is what the import of
// the organiser's data reads: a school year imported by the organiser, its
// types placed in two groups with a connection, exported, then imported here.
TEST_F(Intercambio, LoQueExportaGruposSeImporta)
{
    std::vector<plat::DefCampo> alumnos = {C("EXPED", 12), C("NOMBRE", 60), C("TURNO", 1), C("NIVEL", 5),
                                           C("CURSO", 3),  C("OPCION", 1),  L("REPITE")};
    for (int i = 1; i <= 20; ++i)
        alumnos.push_back(C(std::string("ASIG") + std::to_string(i), 4));
    // The export writes the students' groups and divisions back.
    alumnos.push_back(C("GRUPO", 2));
    for (int i = 1; i <= 20; ++i)
        alumnos.push_back(C(std::string("DIV") + std::to_string(i), 1));
    EscribeTabla(qtemp / "AsigNomt.DBF", {C("COD", 4), C("NOMBRE", 40), C("CODLARGO", 8)},
                 {{"MAT", "Matem\xE1ticas", "MATEM"}, {"ING", "Ingl\xE9s", "INGLES"}});
    EscribeTabla(qtemp / "CURSOSt.DBF", {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3)},
                 {{"1E", "D", "ESO", "1"}});
    EscribeTabla(qtemp / "ASIGCURt.DBF", {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 4), N("HORAS")},
                 {{"ESO", "1", "MAT", "4"}, {"ESO", "1", "ING", "3"}});
    EscribeTabla(qtemp / "PROFT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("DEPART", 40)}, {{"P1", "Ana", ""}});
    EscribeTabla(qtemp / "AULAT.DBF", {C("ABREV", 4), C("NOMBRE", 40), C("EDIFICIO", 1)},
                 {{"A1", "Aula", ""}});
    EscribeTabla(qtemp / "GRUPOST.DBF",
                 {C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)}, {});
    EscribeTabla(qtemp / "ALUMNOST.DBF", alumnos,
                 {{"1", "Uno", "D", "ESO", "1", "A", "F", "MAT", "ING"},
                  {"2", "Dos", "D", "ESO", "1", "A", "F", "MAT", "ING"}});

    organizador::RegistraIndicesGrupos();
    std::string error;
    {
        organizador::EstadoOrganizador e;
        e.CarpetaPrograma = carpeta.Ruta();
        plat::BaseDatos db;
        ASSERT_TRUE(organizador::ImportaDatos(e, db, carpeta / "Curso", qtemp, &error)) << error;
        {
            plat::Tabla t(db.Nombre(), "tipgrup");
            t.Abre();
            for (const char* g : {"A", "B"}) {
                t.Anade();
                t("TNC").FijaTexto("DESO1");
                t("TNCG").FijaTexto(std::string("DESO1") + g);
                t("GRUPO").FijaTexto(g);
                t("ASIG1").FijaTexto("MAT");
                t("DIV1").FijaTexto("A");
                t("ASIG2").FijaTexto("ING");
                t("DIV2").FijaTexto("A");
                t("CON2").FijaTexto("C1");
                t.Publica();
            }
            // The export makes the connections from the placed types.
        }
        ASSERT_TRUE(organizador::ExportaDatos(db.Nombre(), e.CarpetaDatos, qtemp, &error)) << error;
        db.Cierra();
    }
    ASSERT_TRUE(Importa(Rutina::Grupos, &error)) << error;
    EXPECT_EQ(Escuela().NumNomAsig, 2);
    EXPECT_EQ(Escuela().NumProfes, 1);
    ASSERT_EQ(Escuela().NumGrupos, 2);
    EXPECT_STREQ(Escuela().Grupos[0].ABREV, "1EA");
    ASSERT_EQ(Escuela().NumLineasAsig, 4);
    std::vector<std::string> lineas;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        lineas.push_back(std::string(l.ASIG) + "/" + l.GRUP + "/" + l.SESI + "/" +
                         (l.NCON == VACIO ? std::string("-") : std::to_string(l.NCON)));
    }
    // MAT's divisions without a label are a row of the course alone
    // (TNCCON "DESO1"), which comes first and takes number 1.
    EXPECT_EQ(lineas, (std::vector<std::string>{"MAT/1EA/1111/-", "ING/1EA/111/2", "MAT/1EB/1111/-",
                                                "ING/1EB/111/2"}));
}
