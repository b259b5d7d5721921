// Runs one generation mode headless on a data file and reports what it
// placed and how fast:
//
//   generar-bench FILE.DAT [--modo PonerTodas] [--potencia N] [--semilla S]
//                 [--limite-sesion SEG] [--quita K] [--marca K] [--guardar OUT.DAT]
//                 [--condiciones P,A,C,F[,M]] [--sin-prohibiciones]
//                 [--pond-alta P|F|A|?] [--avanzada]
//
// The conditions are those of a fresh program (every level "No") unless
// --condiciones gives the start levels of weighting, alternation, contiguity,
// preferences and (optionally) minimum sessions, each relaxed down to 0;
// --sin-prohibiciones sets "Prohibiciones" to No, --pond-alta the placing of
// heavy subjects, --avanzada the advanced search (the best combination is
// applied).
//
// For the modes that work on a timetable, a placed file can be given work:
// --quita K takes every K-th placed ring out before the run (their lines are
// the displaced lines), --marca K marks every K-th of the other placed rings;
// the first ring taken out, else the first marked, is the edited session.
//
// The file is read with the product's reader and prepared as the generation
// prepares it (references, checks, difficulty order, sessions); the run has
// no dialog and no pump. Prints one "key: value" line each for grupos,
// profesores, lineas, sesiones, colocadas, sin_colocar, pruebas_celda,
// pruebas_miembro (ring members whose occupancy the cell tests looked at: a
// test looks at the ring's members until one fails), segundos and pruebas_por_segundo (the whole run: the
// checks before it, the session building and the search), then segundos_busqueda and
// pruebas_por_segundo_busqueda: from the walk's first session (the run shows
// its state) to the end, the checks and the session building left out.
// A file the reader refuses, or data the checks reject, ends with a message
// and exit status 2; a failed save with 3.
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Generacion.h"
#include "model/InterfazGeneracion.h"
#include "model/Modelo.h"
#include "model/ParamGen.h"
#include "model/ServiciosDatos.h"
#include "model/ServiciosSolucion.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Memoria.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"
#include "solution/Seleccion.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace entorno;
using namespace modelo;
using solucion::SeleccionEdicion;

namespace {

struct Opciones
{
    std::string archivo;
    std::string modo = "PonerTodas";
    int potencia = PotenciaInicial;
    bool haySemilla = false;
    uint32_t semilla = 0;
    int limiteSesion = 0;
    int quita = 0;
    int marca = 0;
    std::string guardar;
    int niveles[5] = {0, 0, 0, 0, 0}; // weighting, alternation, contiguity, preferences, minimum
    bool sinProhibiciones = false;
    char pondAlta = '?';
    bool avanzada = false;
};

// "P,A,C,F[,M]": start levels 0..2 (M 0..1).
bool LeeNiveles(const std::string& t, int* niveles)
{
    int n = 0;
    size_t i = 0;
    while (i <= t.size() && n < 5) {
        const size_t coma = t.find(',', i);
        const std::string v = t.substr(i, coma == std::string::npos ? std::string::npos : coma - i);
        if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
        niveles[n++] = std::atoi(v.c_str());
        if (coma == std::string::npos) break;
        i = coma + 1;
    }
    return n >= 4 && niveles[0] <= 2 && niveles[1] <= 2 && niveles[2] <= 2 && niveles[3] <= 2 &&
           niveles[4] <= 1;
}

void Uso()
{
    std::fprintf(stderr, "uso: generar-bench ARCHIVO.DAT [--modo PonerTodas] [--potencia N] [--semilla S] "
                         "[--limite-sesion SEG] [--quita K] [--marca K] [--guardar SALIDA.DAT] "
                         "[--condiciones P,A,C,F[,M]] [--sin-prohibiciones] [--pond-alta P|F|A|?] "
                         "[--avanzada]\n");
}

bool LeeOpciones(int argc, char** argv, Opciones& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool conValor = a == "--modo" || a == "--potencia" || a == "--semilla" ||
                              a == "--limite-sesion" || a == "--quita" || a == "--marca" ||
                              a == "--guardar" || a == "--condiciones" || a == "--pond-alta";
        if (conValor && i + 1 >= argc) return false;
        if (a == "--modo")
            o.modo = argv[++i];
        else if (a == "--potencia")
            o.potencia = std::atoi(argv[++i]);
        else if (a == "--semilla") {
            o.haySemilla = true;
            o.semilla = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--limite-sesion")
            o.limiteSesion = std::atoi(argv[++i]);
        else if (a == "--quita")
            o.quita = std::atoi(argv[++i]);
        else if (a == "--marca")
            o.marca = std::atoi(argv[++i]);
        else if (a == "--guardar")
            o.guardar = argv[++i];
        else if (a == "--condiciones") {
            if (!LeeNiveles(argv[++i], o.niveles)) return false;
        } else if (a == "--sin-prohibiciones")
            o.sinProhibiciones = true;
        else if (a == "--pond-alta") {
            const std::string v = argv[++i];
            if (v.size() != 1 || std::string("PFA?").find(v[0]) == std::string::npos) return false;
            o.pondAlta = v[0];
        } else if (a == "--avanzada")
            o.avanzada = true;
        else if (!a.empty() && a[0] != '-' && o.archivo.empty())
            o.archivo = a;
        else
            return false;
    }
    return !o.archivo.empty() && ModoPorNombre(o.modo) != TModoGeneracion::Ninguno && o.potencia >= 1 &&
           o.potencia <= 6 && o.limiteSesion >= 0 && o.quita >= 0 && o.marca >= 0;
}

// Work for a partial mode on a placed timetable (--quita, --marca).
void PreparaParcial(int quita, int marca)
{
    int anillos = 0, desplazadas = 0;
    SeleccionEdicion().SesionEditada = -1;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        TSesion& s = Escuela().Sesiones[i];
        if (!LineaReal(s) || s.Posicion < 0 || BuscaCabezaAnillo(i) != i) continue;
        ++anillos;
        if (quita > 0 && anillos % quita == 0) {
            if (SeleccionEdicion().SesionEditada < 0) SeleccionEdicion().SesionEditada = i;
            if (desplazadas < MaxAsigDesplazadas) EstadoEditor().AsigDesplazadas[desplazadas++] = s.Linea;
            QuitaAnillo(i);
        } else if (marca > 0 && anillos % marca == 0) {
            if (SeleccionEdicion().SesionEditada < 0) SeleccionEdicion().SesionEditada = i;
            s.Marcas |= MarcaMarcada;
        }
    }
    if (desplazadas < MaxAsigDesplazadas) EstadoEditor().AsigDesplazadas[desplazadas] = -1;
}

// What the preparation reports goes to stderr.
struct ServiciosConsola : ServiciosDatos
{
    int errores = 0;
    void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item) override
    {
        if (linea >= 0) ++errores;
        std::fprintf(stderr, "%s%s%s\n", texto.c_str(), tabla.empty() ? "" : " | ", tabla.c_str());
        (void)item;
    }
};

// The run without a dialog: no pump, conditions as given, no backup file.
struct InterfazConsola : InterfazSinDialogo
{
    int limite = 0;
    bool cerrado = false;
    std::string ultimoTexto;
    int LimiteSesionSegundos() override { return limite; }
    void CierraDialogo() override { cerrado = true; }
    // Failures are reported as they happen (the run then goes on below them).
    void MuestraTexto(const std::string& t) override
    {
        ultimoTexto = t;
        if (t.find("NO PUEDO") == std::string::npos) return;
        std::string linea;
        for (char c : t)
            if (c != '\n' && c != '\r') linea += c;
        std::fprintf(stderr, "%s\n", linea.c_str());
    }
    void LeeCondiciones() override {}
    // The walk shows its state at every ring it takes up: the first time
    // marks the start of the search.
    std::chrono::steady_clock::time_point inicioBusqueda{};
    bool buscando = false;
    void MuestraEstado(const EstadoVisible&) override
    {
        if (buscando) return;
        buscando = true;
        inicioBusqueda = std::chrono::steady_clock::now();
    }
};

// The run's count of member tests; -1 for an engine that does not keep it
// (this driver also builds against older engines, for bench/compara-motores.sh).
template <class R> long long PruebasMiembro(const R& run)
{
    if constexpr (requires { run.PruebasMiembro; })
        return run.PruebasMiembro;
    else
        return -1;
}

} // namespace

int main(int argc, char** argv)
{
    Opciones o;
    if (!LeeOpciones(argc, argv, o)) {
        Uso();
        return 2;
    }
    plat::PreparaMemoria();
    plat::FijaDirPrograma();
    plat::InstalaBomba({});
    // Boxes go to stderr; a question gets its first button, as the
    // platform's default handler answers.
    if (!CreaModelo()) {
        std::fprintf(stderr, "generar-bench: memoria insuficiente\n");
        return 2;
    }
    ReiniciaEstado();
    if (!LeerArchivoDatos(o.archivo)) {
        std::fprintf(stderr, "generar-bench: %s no se puede leer como archivo de datos\n", o.archivo.c_str());
        return 2;
    }

    if (o.quita > 0 || o.marca > 0) PreparaParcial(o.quita, o.marca);

    ServiciosConsola servicios;
    InstalaServiciosDatos(&servicios);
    ReiniciaParamGen();
    Escuela().Potencia = static_cast<uint8_t>(o.potencia);
    TParamGen& pg = Escuela().ParamGen;
    pg.PondDesde = static_cast<int8_t>(o.niveles[0]);
    pg.AlterDesde = static_cast<int8_t>(o.niveles[1]);
    pg.ContigDesde = static_cast<int8_t>(o.niveles[2]);
    pg.PrefDesde = static_cast<int8_t>(o.niveles[3]);
    pg.MinimoSesiones = static_cast<int8_t>(o.niveles[4]);
    pg.Prohib = o.sinProhibiciones ? 0 : 1;
    pg.AsigPondAlta = o.pondAlta;
    pg.Avanzada = o.avanzada ? 1 : 0;
    if (o.haySemilla) FijaSemillaGeneracion(o.semilla);
    Escuela().RecalcularClaves = 1;
    const TModoGeneracion modo = ModoPorNombre(o.modo);
    if (modo == TModoGeneracion::PonerTodas)
        Escuela().SolucionModificada = 0; // nothing to offer for saving here

    InterfazConsola ui;
    ui.limite = o.limiteSesion;
    const auto t0 = std::chrono::steady_clock::now();
    const TResultadoRun run = GeneraHorario(Escuela(), modo, ui);
    const auto t1 = std::chrono::steady_clock::now();
    const double segundos = std::chrono::duration<double>(t1 - t0).count();
    const double segundosBusqueda =
        ui.buscando ? std::chrono::duration<double>(t1 - ui.inicioBusqueda).count() : 0.0;
    InstalaServiciosDatos(nullptr);

    if (Escuela().HayErrores || ui.cerrado || (modo == TModoGeneracion::PonerTodas && !run.RunTerminado)) {
        std::fprintf(stderr, "generar-bench: los datos no pasan las comprobaciones%s\n",
                     servicios.errores ? " (ver arriba)" : "");
        return 2;
    }

    int sesiones = 0, colocadas = 0;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        if (Escuela().Sesiones[i].Linea >= MaxLineasAsig) continue;
        ++sesiones;
        if (Escuela().Sesiones[i].Posicion >= 0) ++colocadas;
    }
    std::printf("grupos: %d\n", Escuela().NumGrupos);
    std::printf("profesores: %d\n", Escuela().NumProfes);
    std::printf("lineas: %d\n", Escuela().NumLineasAsig);
    std::printf("sesiones: %d\n", sesiones);
    std::printf("colocadas: %d\n", colocadas);
    std::printf("sin_colocar: %d\n", sesiones - colocadas);
    std::printf("pruebas_celda: %lld\n", run.PruebasCelda);
    if (const long long miembros = PruebasMiembro(run); miembros >= 0)
        std::printf("pruebas_miembro: %lld\n", miembros);
    std::printf("segundos: %.4f\n", segundos);
    std::printf("pruebas_por_segundo: %.0f\n",
                segundos > 0 ? static_cast<double>(run.PruebasCelda) / segundos : 0.0);
    std::printf("segundos_busqueda: %.4f\n", segundosBusqueda);
    std::printf("pruebas_por_segundo_busqueda: %.0f\n",
                segundosBusqueda > 0 ? static_cast<double>(run.PruebasCelda) / segundosBusqueda : 0.0);

    if (!o.guardar.empty() && !SalvarArchivoDatos(o.guardar, TipoEscritura::Datos)) {
        std::fprintf(stderr, "generar-bench: no se pudo guardar %s\n", o.guardar.c_str());
        return 3;
    }
    // Nothing is freed, by the model or by the destructors of the engine's
    // statics: the system takes the whole address space back at once, where
    // handing back each block (a mapping each) costs more than the search of
    // a small school. The timetable is saved and the counts are out by now.
    std::fflush(stdout);
    std::_Exit(0);
}
