// The organiser's exchange with the school-management system on a school of
// realistic size: import a year (10 courses, 3,000 students) from exchange
// tables, place types in groups, then export against an ALUMNOST of 3,000
// rows (every student found by key) and the other exchange tables.
//   intercambio-bench [--cursos N] [--alumnos N] [--sin-cerrojos]
// Prints the seconds of the import and of the export. --sin-cerrojos: every
// lock refused as a disk without locks refuses it (ENOLCK, a share mounted
// without them): the tables' lock files instead.
//   intercambio-bench --tablas CARPETA [--cursos N] [--alumnos N]
// Only writes that school's exchange tables into CARPETA (an existing folder
// holding none of them), for trying Grupos without a converter.
#include "organiser/Esquema.h"
#include "organiser/Estado.h"
#include "organiser/Exportacion.h"
#include "organiser/Importacion.h"
#include "platform/Archivos.h"
#include "platform/tablas/CerrojoEnArchivo.h"
#include "platform/tablas/Tabla.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using plat::DefCampo;
using plat::TipoCampo;

namespace {

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde)
{
    return std::chrono::duration<double>(Reloj::now() - desde).count();
}

// A code such as "A12" (built by appending: GCC 12 warns wrongly about
// a one-letter literal plus a number's text).
std::string Cod(const char* raiz, int n)
{
    std::string s(raiz);
    s += std::to_string(n);
    return s;
}

DefCampo C(const char* n, int ancho)
{
    return {n, TipoCampo::Caracter, ancho};
}

// An exchange table with widths of its own and one field the organiser does not know.
plat::Tabla& Crea(std::vector<std::unique_ptr<plat::Tabla>>& abiertas, const fs::path& q, const char* nombre,
                  std::vector<DefCampo> campos)
{
    campos.push_back(C("OTRO", 10));
    plat::CreaArchivoDbf(q / (std::string(nombre) + ".DBF"), campos);
    abiertas.push_back(std::make_unique<plat::Tabla>(q.string(), std::string(nombre) + ".DBF"));
    abiertas.back()->Abre();
    return *abiertas.back();
}

void Fila(plat::Tabla& t, const std::vector<std::pair<std::string, std::string>>& valores)
{
    t.Anade();
    for (const auto& [c, v] : valores)
        t(c).FijaTexto(v);
    t.Publica();
}

void Intercambio(const fs::path& q, int cursos, int alumnos)
{
    std::vector<std::unique_ptr<plat::Tabla>> abiertas;
    const int asignaturas = 24;
    auto& nom = Crea(abiertas, q, "AsigNomt", {C("COD", 6), C("NOMBRE", 60), C("CODLARGO", 10)});
    for (int a = 0; a < asignaturas; ++a)
        Fila(nom, {{"COD", Cod("A", a)}, {"NOMBRE", Cod("Asignatura ", a)}});
    auto& cur = Crea(abiertas, q, "CURSOSt", {C("ABREV", 5), C("TURNO", 2), C("NIVEL", 8), C("CURSO", 4)});
    auto& asc = Crea(abiertas, q, "ASIGCURt",
                     {C("NIVEL", 8), C("CURSO", 4), C("ASIG", 6), {"HORAS", TipoCampo::Flotante, 0}});
    for (int c = 0; c < cursos; ++c) {
        Fila(cur, {{"ABREV", Cod("C", c)}, {"TURNO", "D"}, {"NIVEL", Cod("N", c)}, {"CURSO", "1"}});
        for (int a = 0; a < 12; ++a)
            Fila(asc, {{"NIVEL", Cod("N", c)},
                       {"CURSO", "1"},
                       {"ASIG", Cod("A", (c + a) % asignaturas)},
                       {"HORAS", "3"}});
    }
    auto& prof = Crea(abiertas, q, "PROFT", {C("ABREV", 6), C("NOMBRE", 50), C("DEPART", 50)});
    for (int p = 0; p < 120; ++p)
        Fila(prof, {{"ABREV", Cod("P", p)}, {"NOMBRE", Cod("Profesor ", p)}});
    auto& aula = Crea(abiertas, q, "AULAT", {C("ABREV", 6), C("NOMBRE", 50), C("EDIFICIO", 2)});
    for (int a = 0; a < 60; ++a)
        Fila(aula, {{"ABREV", Cod("R", a)}});
    Crea(abiertas, q, "GRUPOST", {C("ABREV", 6), C("TURNO", 2), C("NIVEL", 8), C("CURSO", 4), C("GRUPO", 2)});
    std::vector<DefCampo> campos = {
        C("EXPED", 12), C("NOMBRE", 60), C("GRUPO", 3),  C("TURNO", 2),
        C("NIVEL", 8),  C("CURSO", 4),   C("OPCION", 2), {"REPITE", TipoCampo::Logico, 0}};
    for (int i = 1; i <= 20; ++i) {
        campos.push_back({Cod("ASIG", i), TipoCampo::Caracter, 6});
        campos.push_back({Cod("DIV", i), TipoCampo::Caracter, 2});
    }
    auto& alum = Crea(abiertas, q, "ALUMNOST", campos);
    std::mt19937 azar(7);
    for (int i = 0; i < alumnos; ++i) {
        const int c = i % cursos;
        std::vector<std::pair<std::string, std::string>> v = {
            {"EXPED", Cod("E", 100000 + i)},
            {"NOMBRE", Cod("Alumno ", i)},
            {"TURNO", "D"},
            {"NIVEL", Cod("N", c)},
            {"CURSO", "1"},
            {"OPCION", std::string(1, char('A' + azar() % 3))}};
        for (int a = 0; a < 10; ++a)
            v.push_back({Cod("ASIG", a + 1), Cod("A", (c + a) % asignaturas)});
        Fila(alum, v);
    }
}

// Types placed in four groups per course, as step 5 would leave them.
void Tipos(const std::string& bd, int cursos)
{
    plat::Tabla t(bd, "tipgrup");
    t.Abre();
    int n = 0;
    for (int c = 0; c < cursos; ++c)
        for (char g : std::string("ABCD"))
            for (int k = 0; k < 3; ++k) {
                t.Anade();
                t("N").FijaEntero(++n);
                const std::string tnc = Cod("DN", c) + "1";
                t("TNC").FijaTexto(tnc);
                t("TNCG").FijaTexto(tnc + g);
                t("GRUPO").FijaTexto(std::string(1, g));
                t.Publica();
            }
}

// The tables Intercambio writes, as it names them.
const char* const kTablasIntercambio[] = {"AsigNomt", "CURSOSt", "ASIGCURt", "PROFT",
                                          "AULAT",    "GRUPOST", "ALUMNOST"};

// Writes the exchange tables into `carpeta`, never over a table of the
// user's: any name of them already there, whatever its case, stops it.
int SoloTablas(const fs::path& carpeta, int cursos, int alumnos)
{
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) {
        std::fprintf(stderr, "intercambio-bench: %s no es una carpeta\n", carpeta.c_str());
        return 1;
    }
    for (const char* t : kTablasIntercambio)
        for (const char* ext : {".dbf", ".dbt"}) {
            const fs::path hay = plat::BuscaEnCarpeta(carpeta, std::string(t) + ext);
            if (fs::exists(fs::symlink_status(hay, ec))) {
                std::fprintf(stderr, "intercambio-bench: %s ya existe; no se escribe nada\n", hay.c_str());
                return 1;
            }
        }
    try {
        Intercambio(carpeta, cursos, alumnos);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "intercambio-bench: %s\n", ex.what());
        return 1;
    }
    std::printf("tablas de intercambio escritas en %s\n", carpeta.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int cursos = 10, alumnos = 3000;
    const char* tablas = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sin-cerrojos"))
            plat::InstalaLlamadaCerrojo([](int, int) {
                errno = ENOLCK;
                return -1;
            });
        else if (i + 1 < argc && !std::strcmp(argv[i], "--cursos"))
            cursos = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--alumnos"))
            alumnos = std::atoi(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--tablas"))
            tablas = argv[++i];
    }
    if (tablas) return SoloTablas(tablas, cursos, alumnos);
    const fs::path dir =
        fs::temp_directory_path() / ("intercambio-bench-" + std::to_string(std::random_device{}()));
    const fs::path q = dir / "QTEMP";
    fs::create_directories(q);
    int rc = 0;
    try {
        Intercambio(q, cursos, alumnos);
        organizador::RegistraIndicesGrupos();
        organizador::EstadoOrganizador e;
        e.CarpetaPrograma = dir;
        plat::BaseDatos db;
        std::string error;
        auto t0 = Reloj::now();
        if (!organizador::ImportaDatos(e, db, dir / "Curso", q, &error)) throw plat::ErrorTabla(error);
        const double importacion = Segundos(t0);
        Tipos(db.Nombre(), cursos);
        t0 = Reloj::now();
        if (!organizador::ExportaDatos(db.Nombre(), e.CarpetaDatos, q, &error)) throw plat::ErrorTabla(error);
        const double exportacion = Segundos(t0);
        std::printf("cursos %d alumnos %d\nimportacion_segundos %.3f\nexportacion_segundos %.3f\n", cursos,
                    alumnos, importacion, exportacion);
        db.Cierra();
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "intercambio-bench: %s\n", ex.what());
        rc = 1;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
