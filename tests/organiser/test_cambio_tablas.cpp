// Whole-table replacements in a data folder (the import of a school year, the
// save of an organisation or of a course's types, the rebuilt groups, "save
// as" onto a folder) stopped dead
// after each step that changes the disk, as a kill would stop them, then
// taken up by the next start or the next import: the folder must hold the
// whole old set of files or the whole new one, byte for byte, and nothing of
// the work in between.
#include "organiser/CambioTablas.h"

#include "common/CarpetaGrupos.h"
#include "common/EnHijo.h"
#include "common/FalloDeLectura.h"
#include "common/FotoCarpeta.h"
#include "common/ProcesoQueRetiene.h"
#include "common/RegistroDisco.h"
#include "common/Restaura.h"
#include "common/SincronizacionFallida.h"
#include "common/TablasExternas.h"
#include "common/TemporalesUsuario.h"
#include "organiser/Carpetas.h"
#include "organiser/Importacion.h"
#include "organiser/RehaceGrupos.h"
#include "organiser/Sustitucion.h"
#include "organiser/Tipos.h"
#include "platform/Archivos.h"
#include "platform/CerrojoCarpeta.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace organizador;
using tvtest::TablaExterna;

namespace {

// Every file and folder under `carpeta` with its bytes ("/" for a folder).
using Foto = std::map<std::string, std::string>;

Foto Fotografia(const fs::path& carpeta)
{
    Foto f;
    for (const fs::directory_entry& d : fs::recursive_directory_iterator(carpeta)) {
        const std::string rel = fs::relative(d.path(), carpeta).generic_string();
        std::string datos = "/";
        if (d.is_symlink()) {
            datos = "-> " + fs::read_symlink(d.path()).string();
        } else if (!d.is_directory()) {
            EXPECT_TRUE(plat::LeeArchivo(d.path(), datos)) << rel;
        }
        f[rel] = datos;
    }
    return f;
}

void Restaura(const fs::path& carpeta, const Foto& f)
{
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    for (const auto& [rel, datos] : f) {
        if (datos == "/")
            fs::create_directories(carpeta / rel);
        else
            ASSERT_TRUE(plat::EscribeArchivoAtomico(carpeta / rel, datos, plat::Enlace::Reemplaza));
    }
}

// The files of the folder itself but its journal: the tables in use, once a
// swap is over.
Foto TablasEnUso(const Foto& f)
{
    Foto t;
    for (const auto& [rel, datos] : f)
        if (rel.find('/') == std::string::npos && datos != "/" && rel != kDiarioCambio) t[rel] = datos;
    return t;
}

std::string Nombres(const Foto& f)
{
    std::string s;
    for (const auto& [rel, datos] : f)
        s += rel + " ";
    return s;
}

// Runs `operacion` in a child process that dies (_exit, no clean-up of any
// kind) right after step `corte` of the swap. Returns the steps the child
// went through: fewer than `corte` when the operation ended first.
int CortaEn(int corte, const std::function<void()>& operacion)
{
    int tubo[2];
    if (::pipe(tubo) != 0) return -1;
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        int pasos = 0;
        FijaCorteCambio([&](const std::string&) {
            ++pasos;
            (void)!::write(tubo[1], "x", 1);
            if (pasos == corte) ::_exit(0);
        });
        try {
            operacion();
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    int pasos = 0;
    char c;
    while (tvtest::LeeUnoAcotado(tubo[0], c))
        ++pasos;
    ::close(tubo[0]);
    int estado = 0;
    tvtest::EsperaHijo(hijo, estado);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    return pasos;
}

// Runs `operacion` in a child process that dies (_exit, no clean-up of any
// kind) right after the first step of the swap (or of its recovery) whose
// name begins with `paso`; false when it ended first.
bool CortaEnElPaso(const std::string& paso, const std::function<void()>& operacion)
{
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        FijaCorteCambio([&](const std::string& p) {
            if (p.rfind(paso, 0) == 0) ::_exit(9);
        });
        try {
            operacion();
        } catch (...) {
        }
        ::_exit(0);
    }
    int estado = 0;
    EXPECT_TRUE(tvtest::EsperaHijo(hijo, estado));
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 9;
}

// The messages of a start of Grupos, in one text.
std::string Arranca(const fs::path& programa)
{
    std::string m;
    for (const std::string& s : RecuperaCarpetas(programa))
        m += s;
    return m;
}

// A school as the converter leaves it, `alumnos` students of one course.
std::vector<TablaExterna> Escuela(int alumnos, const std::string& horas = "4")
{
    std::vector<TablaExterna> v;
    v.push_back({"AsigNomt.DBF", tvtest::kExternaAsigNomt, {{"MAT", "Matem\xE1ticas", "MATEMAT", "F"}}});
    v.push_back({"CURSOSt.DBF", tvtest::kExternaCursos, {{"1A", "D", "ESO", "1", "Primero"}}});
    v.push_back({"ASIGCURt.DBF", tvtest::kExternaAsigCur, {{"ESO", "1", "MAT", horas, "F"}}});
    v.push_back({"PROFT.DBF", tvtest::kExternaProf, {{"PGA", "Pilar", "Matem\xE1ticas", ""}}});
    TablaExterna alum{"ALUMNOST.DBF", tvtest::CamposAlumnosExternos(), {}};
    for (int i = 0; i < alumnos; ++i)
        alum.filas.push_back(tvtest::FilaAlumnoExterna(
            {"X" + std::to_string(i), "Alumno " + std::to_string(i), "", "D", "ESO", "1", "B", "F", ""},
            {"MAT"}, {}));
    v.push_back(alum);
    return v;
}

const std::string kCurso = "DESO1";

// How a killed run is taken up.
enum class Siguiente { Arranque, ImportacionFallida };

class CambioTablas : public ::testing::TestWithParam<std::tuple<const char*, Siguiente>>
{
  protected:
    void SetUp() override
    {
        RegistraIndicesGrupos();
        fs::create_directories(intercambio);
        fs::create_directories(malo);
        tvtest::EscribeTablasExternas(intercambio, Escuela(35));
        // Late failure: every check passes, the hours are no number.
        std::vector<TablaExterna> m = Escuela(1);
        m[2].campos = "NIVEL C(8); CURSO C(4); ASIG C(6); HORAS C(6)";
        m[2].filas = {{"ESO", "1", "MAT", "cuatro"}};
        tvtest::EscribeTablasExternas(malo, m);
        e.CarpetaPrograma = programa.Ruta();

        // The old year: tables under the other platform's upper-case names
        // with their old index files, a memo table, a file of the user's.
        tvtest::CreaCarpetaV2(datos);
        fs::remove(datos / "CURSOS.DBF");
        tvtest::CreaCarpetaActual(datos);
        tvtest::AnadeFilas(datos, "cursos", {{{"N", "1"}, {"ABREV", "9Z"}, {"TNC", kCurso}}});
        tvtest::AnadeFilas(datos, "tipos", {{{"N", "1"}, {"TNC", kCurso}, {"NALUM", "7"}}});
        plat::Tabla memos(datos.string(), "memos");
        memos.DefCampos() = {{"N", plat::TipoCampo::EnteroCorto}, {"NOTA", plat::TipoCampo::Memo}};
        memos.CreaTabla();
        tvtest::AnadeFilas(datos, "memos", {{{"N", "1"}, {"NOTA", "una nota larga del curso anterior"}}});
        plat::EscribeArchivoAtomico(datos / "notas.txt", "mias", plat::Enlace::Reemplaza);
        // The course's types in their working copies, one of them new, and a
        // placed type whose group the groups table lacks.
        tvtest::AnadeFilas(
            datos, "tipgrup",
            {{{"N", "2"}, {"TNC", "DESO1"}, {"GRUPO", "A"}, {"TNCG", "DESO1A"}, {"NALUM", "7"}}});
        ApuntaBaseDatos(db, datos);
        PasoTipos(kCurso, "Grupos").CargaCopias();
        tvtest::AnadeFilas(datos, "tipos2", {{{"N", "500"}, {"TNC", kCurso}, {"NALUM", "3"}}});
        db.Cierra();
    }
    void TearDown() override
    {
        FijaCorteCambio(nullptr);
        db.Cierra();
        plat::OlvidaIndicesRegistrados();
    }

    // The operation under test, on the folder `datos`.
    void Opera()
    {
        const std::string cual = std::get<0>(GetParam());
        if (cual == std::string("importacion")) {
            std::string error;
            if (!ImportaDatos(e, db, datos, intercambio, &error)) throw plat::ErrorTabla(error);
            return;
        }
        if (cual == std::string("tipos del curso") || cual == std::string("grupos")) {
            ApuntaBaseDatos(db, datos);
            if (cual == std::string("grupos"))
                RehaceGrupos("Grupos");
            else
                PasoTipos(kCurso, "Grupos").GuardaCopias();
            db.Cierra();
            return;
        }
        if (cual == std::string("salvar como")) {
            const fs::path origen = programa / "Origen";
            if (!fs::exists(origen)) {
                tvtest::CreaCarpetaActual(origen);
                tvtest::AnadeFilas(origen, "alum", {{{"N", "1"}, {"NOMBRE", "Ana"}}});
            }
            ApuntaBaseDatos(db, origen);
            e.CarpetaDatos = origen;
            std::string error;
            if (!SalvaDatosComo(e, db, datos, &error)) throw plat::ErrorTabla(error);
            return;
        }
        // A save of whole tables, as the organisation's results are saved:
        // one with a memo file among them.
        ApuntaBaseDatos(db, datos);
        SustituyeTablas("Grupos", {"tipos", "tipgrup2"},
                        [&](const std::string& raiz, const std::string& nueva) {
                            plat::Tabla t("Grupos", nueva);
                            for (const plat::CampoDbf& c : plat::CamposDeTabla("Grupos", raiz))
                                t.DefCampos().push_back(plat::DefinicionDe(c));
                            t.CreaTabla();
                            t.Abre();
                            for (int i = 0; i < 3; ++i) {
                                t.Anade();
                                t("N").FijaEntero(10 + i);
                                if (raiz == "tipgrup2")
                                    t("ASIGSDCM").FijaTexto("nota nueva " + std::string(200, 'x'));
                                t.Publica();
                            }
                        });
        db.Cierra();
    }

    void TomaElRelevo()
    {
        if (std::get<1>(GetParam()) == Siguiente::Arranque) {
            EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
        } else {
            std::string error;
            EXPECT_FALSE(ImportaDatos(e, db, datos, malo, &error));
            EXPECT_NE(error.find("ASIGCURt"), std::string::npos) << error;
        }
        db.Cierra();
    }

    tvtest::CarpetaTemporal programa;
    fs::path intercambio = programa / "QTEMP", malo = programa / "MALO", datos = programa / "Actual";
    EstadoOrganizador e;
    plat::BaseDatos db;
    plat::Contestador cajas;
};

TEST_P(CambioTablas, UnCorteTrasCadaPasoDejaElConjuntoViejoOElNuevo)
{
    const Foto viejo = Fotografia(datos);
    // The whole run first: how many steps it has and what it leaves.
    const int pasos = CortaEn(1000, [&] { Opera(); });
    ASSERT_GE(pasos, 6);
    const Foto nuevo = Fotografia(datos);
    ASSERT_NE(viejo, nuevo);
    EXPECT_EQ(nuevo.count("notas.txt"), 1u);

    bool vistoNuevo = false;
    for (int corte = 1; corte < pasos; ++corte) {
        SCOPED_TRACE("corte tras el paso " + std::to_string(corte));
        Restaura(datos, viejo);
        ASSERT_EQ(CortaEn(corte, [&] { Opera(); }), corte);
        TomaElRelevo();
        const Foto despues = Fotografia(datos);
        EXPECT_TRUE(despues == viejo || despues == nuevo) << Nombres(despues);
        // Once the new set has been whole, it is never taken back.
        if (vistoNuevo) {
            EXPECT_EQ(despues, nuevo) << Nombres(despues);
        }
        vistoNuevo = vistoNuevo || despues == nuevo;
    }
    EXPECT_TRUE(vistoNuevo);
}

// A cut after any step, and the folder then copied elsewhere (a backup, a
// stick): the copy's files are other files than those whose identities the
// journal recorded, yet its start puts the copy back whole, old or new, with
// no table missing.
TEST_P(CambioTablas, UnCorteYLaCarpetaCopiadaSeRecuperaEnLaCopia)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque) GTEST_SKIP() << "the start is what recovers a copy";
    const Foto viejo = Fotografia(datos);
    const int pasos = CortaEn(1000, [&] { Opera(); });
    ASSERT_GE(pasos, 6);
    const Foto nuevo = Fotografia(datos);
    const fs::path copia = programa / "Copia";
    for (int corte = 1; corte < pasos; ++corte) {
        SCOPED_TRACE("corte tras el paso " + std::to_string(corte));
        Restaura(datos, viejo);
        ASSERT_EQ(CortaEn(corte, [&] { Opera(); }), corte);
        // The journal as written, and as the version before wrote it (the
        // files' identities without its folder's).
        for (const bool anterior : {false, true}) {
            SCOPED_TRACE(anterior ? "registro anterior" : "registro actual");
            fs::remove_all(copia);
            fs::copy(datos, copia, fs::copy_options::recursive);
            if (std::string texto; anterior && plat::LeeArchivo(copia / kDiarioCambio, texto)) {
                std::string sinCarpetas;
                for (size_t i = 0, fin; i < texto.size(); i = fin + 1) {
                    fin = std::min(texto.find('\n', i), texto.size());
                    if (texto.compare(i, 2, "L\t") != 0) sinCarpetas += texto.substr(i, fin - i) + "\n";
                }
                ASSERT_TRUE(
                    plat::EscribeArchivoAtomico(copia / kDiarioCambio, sinCarpetas, plat::Enlace::Reemplaza));
            }
            EXPECT_EQ(RecuperaCarpeta(copia), "");
            const Foto despues = Fotografia(copia);
            EXPECT_TRUE(despues == viejo || despues == nuevo) << Nombres(despues);
        }
        if (HasFailure()) break;
    }
    fs::remove_all(copia);
    Restaura(datos, viejo);
}

// The disk failing each flush of the run in turn: never a plain success.
// Until the new set is whole on disk the run fails with the folder as it was;
// after, the new set stays and a warning says the disk did not confirm the
// end of the change.
TEST_P(CambioTablas, CadaSincronizacionQueFallaSeDice)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque &&
        std::string(std::get<0>(GetParam())) == "importacion")
        GTEST_SKIP() << "the same run as the import's other case";
    const Foto viejo = Fotografia(datos);
    ASSERT_NO_THROW(Opera());
    ASSERT_TRUE(cajas.Cajas().empty());
    const Foto nuevo = Fotografia(datos);
    ASSERT_NE(viejo, nuevo);
    int avisos = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("falla la sincronizaci\xF3n " + std::to_string(k));
        Restaura(datos, viejo);
        cajas.Limpia();
        std::string error;
        bool fallada = false;
        {
            tvtest::SincronizacionFallida falla(k);
            try {
                Opera();
            } catch (const std::exception& ex) {
                error = plat::TextoExcepcion(ex);
            }
            fallada = falla.Fallada();
        }
        const Foto despues = Fotografia(datos);
        if (!fallada) {
            // No flush left to fail: the whole run.
            EXPECT_EQ(error, "");
            EXPECT_TRUE(cajas.Cajas().empty());
            EXPECT_TRUE(despues == nuevo) << Nombres(despues);
            break;
        }
        if (!error.empty()) {
            EXPECT_TRUE(cajas.Cajas().empty());
            EXPECT_TRUE(despues == viejo) << error << "\n" << Nombres(despues);
        } else {
            ++avisos;
            ASSERT_EQ(cajas.Cajas().size(), 1u) << "a plain success";
            EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
            const std::string& texto = cajas.Cajas()[0].texto;
            EXPECT_NE(texto.find(datos.filename().string() +
                                 " est\xE1n en su sitio, pero el disco no ha confirmado"),
                      std::string::npos)
                << texto;
            EXPECT_TRUE(despues == nuevo) << Nombres(despues);
        }
        if (HasFailure()) break;
    }
    EXPECT_EQ(avisos, 1) << "only the journal's removal follows the new set's being whole";
}

// A disk that stops confirming anything once the files begin to move: the
// run fails and puts the old set back, but keeps its journal while the disk
// has not confirmed the old names (a power cut could still undo the moves
// back); whoever next takes the folder, the disk well again, confirms them
// and ends it.
TEST_P(CambioTablas, UnDeshacerQueElDiscoNoConfirmaSeTerminaAlArrancar)
{
    const Foto viejo = Fotografia(datos);
    bool moviendo = false;
    FijaCorteCambio([&](const std::string& paso) {
        moviendo = moviendo || paso.rfind("sale ", 0) == 0 || paso.rfind("entra ", 0) == 0;
    });
    {
        const auto sonda =
            tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path&) {
                return !moviendo || p != plat::PasoDisco::Sincronizacion;
            });
        EXPECT_THROW(Opera(), std::exception);
    }
    FijaCorteCambio(nullptr);
    ASSERT_TRUE(moviendo);
    EXPECT_TRUE(fs::exists(datos / kDiarioCambio));
    TomaElRelevo();
    const Foto despues = Fotografia(datos);
    EXPECT_TRUE(despues == viejo) << Nombres(despues);
}

// A disk that keeps failing once the files begin to move, from each of the
// flushes after the first move on (all of them failing from there): whatever
// the run's end, a journal stays until the disk has confirmed the state it
// names. A failed run leaves its journal (nothing since the first move could
// be confirmed, not even an undo); only the end of a change whose "hecho" the
// disk confirmed may go on without it, and says the disk did not confirm
// that end. Whoever next takes the folder while the disk still fails leaves
// the journal as it is; once the disk is well again, the folder ends old or
// new.
TEST_P(CambioTablas, UnDiscoQueSigueFallandoTrasElPrimerMovimientoGuardaElRegistro)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque &&
        std::string(std::get<0>(GetParam())) == "importacion")
        GTEST_SKIP() << "the same run as the import's other case";
    const Foto viejo = Fotografia(datos);
    ASSERT_NO_THROW(Opera());
    const Foto nuevo = Fotografia(datos);
    ASSERT_NE(viejo, nuevo);
    for (int k = 1;; ++k) {
        SCOPED_TRACE("falla desde la sincronizaci\xF3n " + std::to_string(k) + " tras el primer movimiento");
        Restaura(datos, viejo);
        cajas.Limpia();
        bool moviendo = false, fallada = false;
        int vistas = 0;
        FijaCorteCambio([&](const std::string& paso) {
            moviendo = moviendo || paso.rfind("sale ", 0) == 0 || paso.rfind("entra ", 0) == 0;
        });
        std::string error;
        {
            const auto sonda =
                tvtest::Instalado(plat::InstalaSondaDisco, [&](plat::PasoDisco p, const fs::path&) {
                    if (p != plat::PasoDisco::Sincronizacion || !moviendo || ++vistas < k) return true;
                    fallada = true;
                    return false;
                });
            try {
                Opera();
            } catch (const std::exception& ex) {
                error = plat::TextoExcepcion(ex);
            }
            if (fallada) {
                // Each sentence ends before the next begins.
                if (const size_t at = error.find(" Las tablas de la carpeta"); at != std::string::npos) {
                    EXPECT_EQ(error[at - 1], '.') << error;
                }
                if (!error.empty()) {
                    EXPECT_TRUE(fs::exists(datos / kDiarioCambio)) << error;
                    // One that may say "hecho" stands over the new set: the
                    // old files never move back under it.
                    std::string diario;
                    plat::LeeArchivo(datos / kDiarioCambio, diario);
                    if (diario.rfind("hecho\n", 0) == 0) {
                        const Foto ahora = Fotografia(datos);
                        for (const auto& [rel, bytes] : TablasEnUso(nuevo))
                            EXPECT_TRUE(ahora.count(rel) && ahora.at(rel) == bytes) << rel << ": " << error;
                    }
                } else {
                    ASSERT_EQ(cajas.Cajas().size(), 1u) << "a plain success";
                    EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
                    EXPECT_EQ(Fotografia(datos), nuevo);
                }
                // The disk still failing: the next start leaves the journal
                // as the disk holds it.
                const bool habia = fs::exists(datos / kDiarioCambio);
                RecuperaCarpetas(programa.Ruta());
                EXPECT_EQ(fs::exists(datos / kDiarioCambio), habia);
            }
        }
        FijaCorteCambio(nullptr);
        ASSERT_TRUE(moviendo);
        if (!fallada) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Fotografia(datos), nuevo);
            break;
        }
        TomaElRelevo();
        const Foto despues = Fotografia(datos);
        EXPECT_TRUE(despues == viejo || despues == nuevo) << error << "\n" << Nombres(despues);
        if (HasFailure()) break;
    }
}

// A swap killed as its first new table moved in, then each call through
// which the next start looks at the journal and the folder failing in turn,
// once (a disk error, no descriptor left): that start either puts the old
// set back whole and says nothing, or names the folder and why, keeping the
// journal (never set aside as one not understood, never taken for none); the
// start after puts the old set back whole.
TEST_P(CambioTablas, UnFalloAlLeerUnaVezNoDejaLaCarpetaAMedias)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque) GTEST_SKIP() << "the start is what recovers";
    const Foto viejo = Fotografia(datos);
    ASSERT_TRUE(CortaEnElPaso("entra ", [&] { Opera(); }));
    ASSERT_TRUE(fs::exists(datos / kDiarioCambio));
    ASSERT_NE(TablasEnUso(Fotografia(datos)), TablasEnUso(viejo));
    const tvtest::CarpetaTemporal guarda;
    const tvtest::FotoEnlazada muerto({datos}, guarda / "muerto");
    const Foto trasMuerte = Fotografia(datos);
    const int llamadas = tvtest::LlamadasDeLectura([&] { EXPECT_EQ(Arranca(programa.Ruta()), ""); });
    EXPECT_TRUE(Fotografia(datos) == viejo);
    ASSERT_GT(llamadas, 3);
    std::set<std::string> dichos;
    tvtest::FallaCadaLlamada(
        llamadas, [&] { muerto.Pon(); }, [&] { return Arranca(programa.Ruta()); },
        [&](const std::string& m, const std::string& que, int k, int err) {
            if (m.empty()) {
                EXPECT_TRUE(Fotografia(datos) == viejo) << Nombres(Fotografia(datos));
            } else {
                // The folder named, the data folder or another one the
                // start could not look into.
                EXPECT_NE(m.find(plat::TextoErrorSistema(err)), std::string::npos) << m;
                EXPECT_NE(m.find(que.empty() || que == "lectura" ? datos.string() : que), std::string::npos)
                    << m;
                EXPECT_EQ(m.find("No se entiende"), std::string::npos) << m;
                // The journal not read, or the folder not opened at the
                // first look: nothing was done, the journal and all it
                // names stay.
                if (que == "lectura" || k == 1) {
                    EXPECT_TRUE(Fotografia(datos) == trasMuerte) << Nombres(Fotografia(datos));
                    dichos.insert(que);
                }
            }
            EXPECT_EQ(Arranca(programa.Ruta()), "");
            EXPECT_TRUE(Fotografia(datos) == viejo) << Nombres(Fotografia(datos));
        });
    EXPECT_EQ(dichos, (std::set<std::string>{"lectura", datos.string()}));
}

// A swap killed as its first old table went aside (or its first new one
// came in), the next start cut once the old tables were back but before its
// journal went, and the folder then copied (a backup): the copy's start
// leaves its tables where they are, and the original is never touched.
TEST_P(CambioTablas, UnaCopiaTrasUnArranqueCortadoConservaSusTablas)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque) GTEST_SKIP() << "the start is what recovers a copy";
    const Foto viejo = Fotografia(datos);
    const fs::path copia = programa / "Copia";
    for (const char* paso : {"sale ", "entra "}) {
        SCOPED_TRACE(paso);
        Restaura(datos, viejo);
        ASSERT_TRUE(CortaEnElPaso(paso, [&] { Opera(); }));
        ASSERT_TRUE(CortaEnElPaso("devuelto", [&] { RecuperaCarpeta(datos); }));
        ASSERT_TRUE(fs::exists(datos / kDiarioCambio));
        ASSERT_EQ(TablasEnUso(Fotografia(datos)), TablasEnUso(viejo));
        fs::remove_all(copia);
        fs::copy(datos, copia, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        const Foto original = Fotografia(datos);
        EXPECT_EQ(RecuperaCarpeta(copia), "");
        EXPECT_TRUE(Fotografia(copia) == viejo) << Nombres(Fotografia(copia));
        EXPECT_TRUE(Fotografia(datos) == original);
        EXPECT_EQ(RecuperaCarpeta(datos), "");
        EXPECT_TRUE(Fotografia(datos) == viejo) << Nombres(Fotografia(datos));
    }
    fs::remove_all(copia);
}

// The clean-up of a swap whose new set is whole failing once (a disk error
// as the folder is opened to remove what was set aside): the swap is done
// and says so with the folder and why, and its journal stays, so that the
// next start removes what was set aside (no "ant" table nor work folder left
// until the next import).
TEST_P(CambioTablas, UnFalloAlLimpiarSeDiceYLoTerminaElArranque)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque) GTEST_SKIP() << "the start is what finishes it";
    const Foto viejo = Fotografia(datos);
    ASSERT_NO_THROW(Opera());
    ASSERT_TRUE(cajas.Cajas().empty());
    const Foto nuevo = Fotografia(datos);
    Restaura(datos, viejo);
    bool hecho = false, fallada = false;
    FijaCorteCambio([&](const std::string& paso) { hecho = hecho || paso == "hecho"; });
    {
        const auto abre = tvtest::Instalado(plat::InstalaLlamadaAbreDiario,
                                            [&](int carpeta, const char* nombre, int flags) {
                                                if (hecho && !fallada) {
                                                    fallada = true;
                                                    errno = EIO;
                                                    return -1;
                                                }
                                                return ::openat(carpeta, nombre, flags);
                                            });
        EXPECT_NO_THROW(Opera());
    }
    FijaCorteCambio(nullptr);
    ASSERT_TRUE(fallada);
    ASSERT_EQ(cajas.Cajas().size(), 1u) << "a plain success";
    const std::string& texto = cajas.Cajas()[0].texto;
    EXPECT_EQ(cajas.Cajas()[0].tipo, plat::TipoMensaje::Advertencia);
    EXPECT_NE(texto.find(datos.string()), std::string::npos) << texto;
    EXPECT_NE(texto.find(plat::TextoErrorSistema(EIO)), std::string::npos) << texto;
    EXPECT_TRUE(fs::exists(datos / kDiarioCambio));
    const Foto ahora = Fotografia(datos);
    for (const auto& [rel, bytes] : TablasEnUso(nuevo))
        EXPECT_TRUE(ahora.count(rel) && ahora.at(rel) == bytes) << rel;
    EXPECT_EQ(Arranca(programa.Ruta()), "");
    EXPECT_TRUE(Fotografia(datos) == nuevo) << Nombres(Fotografia(datos));
}

// A swap killed once its journal said the new set was whole, then each call
// through which the next start looks at the folder and removes what the swap
// set aside and built failing in turn, once (a disk error, no descriptor
// left): the new tables are the ones in use whatever happens; that start
// either finishes the swap and says nothing, or names the folder and why,
// and while anything of the swap's work is left its journal stays to remove
// it; the start after leaves the new set and nothing else.
TEST_P(CambioTablas, UnArranqueQueNoTerminaDeLimpiarLoDiceYLoTerminaElSiguiente)
{
    if (std::get<1>(GetParam()) != Siguiente::Arranque) GTEST_SKIP() << "the start is what finishes it";
    const Foto viejo = Fotografia(datos);
    ASSERT_NO_THROW(Opera());
    const Foto nuevo = Fotografia(datos);
    Restaura(datos, viejo);
    ASSERT_TRUE(CortaEnElPaso("hecho", [&] { Opera(); }));
    ASSERT_TRUE(fs::exists(datos / kDiarioCambio));
    const tvtest::CarpetaTemporal guarda;
    const tvtest::FotoEnlazada muerto({datos}, guarda / "muerto");
    const int llamadas = tvtest::LlamadasDeLectura([&] { EXPECT_EQ(Arranca(programa.Ruta()), ""); });
    EXPECT_TRUE(Fotografia(datos) == nuevo) << Nombres(Fotografia(datos));
    ASSERT_GT(llamadas, 3);
    tvtest::FallaCadaLlamada(
        llamadas, [&] { muerto.Pon(); }, [&] { return Arranca(programa.Ruta()); },
        [&](const std::string& m, const std::string& que, int, int err) {
            const Foto ahora = Fotografia(datos);
            for (const auto& [rel, bytes] : TablasEnUso(nuevo))
                EXPECT_TRUE(ahora.count(rel) && ahora.at(rel) == bytes) << rel;
            if (m.empty()) {
                EXPECT_TRUE(ahora == nuevo) << "said nothing, and left " << Nombres(ahora);
            } else {
                EXPECT_NE(m.find(plat::TextoErrorSistema(err)), std::string::npos) << m;
                EXPECT_NE(m.find(que.empty() || que == "lectura" ? datos.string() : que), std::string::npos)
                    << m;
                EXPECT_EQ(m.find("No se entiende"), std::string::npos) << m;
            }
            if (ahora != nuevo) {
                EXPECT_TRUE(ahora.count(kDiarioCambio)) << "left without its journal: " << Nombres(ahora);
            }
            EXPECT_EQ(Arranca(programa.Ruta()), "");
            EXPECT_TRUE(Fotografia(datos) == nuevo) << Nombres(Fotografia(datos));
        });
}

// A course table's name that is a symbolic link, as the import, the groups
// rebuilt and the types saved meet it: to a file elsewhere, the table
// written takes the link's place; to nothing, the same, or, where the work
// needs the old table's rows, a refusal saying it is missing; to a pipe or a
// device, a refusal naming the table and what it is, the pipe never opened.
// What the link points to never changes, and a refusal changes nothing.
TEST_P(CambioTablas, UnEnlaceEnLugarDeUnaTablaSeSustituyeOSeRechaza)
{
    const std::string cual = std::get<0>(GetParam());
    const std::map<std::string, std::string> tablas = {
        {"importacion", "prof.dbf"}, {"tipos del curso", "tipos.dbf"}, {"grupos", "grupos.dbf"}};
    if (!tablas.count(cual) || (cual == "importacion" && std::get<1>(GetParam()) != Siguiente::Arranque))
        GTEST_SKIP() << "one case of each writer of a course table";
    const std::string tabla = tablas.at(cual);
    const fs::path ruta = plat::BuscaEnCarpeta(datos, tabla), fuera = programa / "fuera";
    ASSERT_TRUE(fs::is_regular_file(ruta));
    const Foto viejo = Fotografia(datos);
    enum class Destino { Archivo, Nada, Tuberia, Dispositivo };
    for (const Destino destino : {Destino::Archivo, Destino::Nada, Destino::Tuberia, Destino::Dispositivo}) {
        SCOPED_TRACE("destino " + std::to_string(static_cast<int>(destino)));
        Restaura(datos, viejo);
        fs::remove_all(fuera);
        fs::create_directories(fuera);
        const fs::path objetivo = destino == Destino::Archivo   ? fuera / "tabla.dbf"
                                  : destino == Destino::Nada    ? fuera / "no-existe.dbf"
                                  : destino == Destino::Tuberia ? fuera / "tuberia"
                                                                : fs::path("/dev/null");
        if (destino == Destino::Archivo)
            fs::rename(ruta, objetivo);
        else
            fs::remove(ruta);
        if (destino == Destino::Tuberia) {
            ASSERT_EQ(::mkfifo(objetivo.c_str(), 0600), 0);
        }
        fs::create_symlink(objetivo, ruta);
        const tvtest::FotoCarpeta objetivoAntes = tvtest::Fotografia(fuera);
        const Foto antes = Fotografia(datos);
        cajas.Limpia();
        std::string error;
        try {
            Opera();
        } catch (const std::exception& ex) {
            error = plat::TextoExcepcion(ex);
        }
        EXPECT_TRUE(tvtest::Fotografia(fuera) == objetivoAntes);
        if (destino == Destino::Dispositivo) {
            EXPECT_TRUE(fs::is_character_file(objetivo));
        }
        EXPECT_FALSE(fs::exists(datos / kDiarioCambio));
        if (error.empty()) {
            // Written in the link's place.
            EXPECT_TRUE(destino == Destino::Archivo || destino == Destino::Nada);
            const fs::path escrita = plat::BuscaEnCarpeta(datos, tabla);
            EXPECT_FALSE(fs::is_symlink(escrita));
            EXPECT_TRUE(fs::is_regular_file(escrita));
            for (const auto& e : fs::directory_iterator(datos))
                EXPECT_FALSE(e.is_symlink()) << e.path();
        } else {
            // Refused for what is there, the user's table named; nothing
            // changed.
            EXPECT_NE(destino, Destino::Archivo) << error;
            EXPECT_NE(plat::MinusculasAscii(error).find(tabla), std::string::npos) << error;
            EXPECT_EQ(error.find("copia nueva"), std::string::npos) << error;
            if (destino == Destino::Tuberia) {
                EXPECT_NE(error.find("tuber\xED"
                                     "a"),
                          std::string::npos)
                    << error;
            }
            if (destino == Destino::Dispositivo) {
                EXPECT_NE(error.find("dispositivo"), std::string::npos) << error;
            }
            EXPECT_TRUE(Fotografia(datos) == antes) << Nombres(Fotografia(datos));
        }
        if (HasFailure()) break;
    }
    fs::remove_all(fuera);
}

INSTANTIATE_TEST_SUITE_P(, CambioTablas,
                         ::testing::Values(std::tuple{"importacion", Siguiente::Arranque},
                                           std::tuple{"importacion", Siguiente::ImportacionFallida},
                                           std::tuple{"guardado", Siguiente::Arranque},
                                           std::tuple{"salvar como", Siguiente::Arranque},
                                           std::tuple{"tipos del curso", Siguiente::ImportacionFallida},
                                           std::tuple{"grupos", Siguiente::Arranque}),
                         // Names of their own: a pointer in the name would differ
                         // between the run that lists the tests and the one that runs each.
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param);
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n + "_" + std::to_string(info.index);
                         });

class CarpetaRecuperada : public ::testing::Test
{
  protected:
    // The tables a journal could remove or empty, and a file of the user's.
    Foto Tablas() const
    {
        Foto f;
        for (const char* n : {"alum.dbf", "cursos.dbf", "notas.txt"})
            plat::LeeArchivo(datos / n, f[n]);
        return f;
    }
    void SetUp() override
    {
        tvtest::CreaCarpetaActual(datos);
        plat::EscribeArchivoAtomico(datos / "notas.txt", "mias", plat::Enlace::Reemplaza);
    }
    tvtest::CarpetaTemporal programa;
    fs::path datos = programa / "Actual";
};

// The flushes a swap must make, each where it falls: the new files and every
// folder the moves touch before the journal names them, the journal's folder
// once it is written; after the moves, every such folder again before the
// journal may say "hecho"; that journal confirmed before the clean-up; and
// the folder once the journal is gone.
TEST_F(CarpetaRecuperada, UnCambioAseguraCadaCarpetaEnSuPaso)
{
    const fs::path obra = datos / ".copia", anteriores = obra / "anteriores", diario = datos / kDiarioCambio;
    fs::create_directories(obra);
    for (const char* t : {"alum.dbf", "cursos.dbf"})
        ASSERT_TRUE(plat::EscribeArchivoAtomico(obra / t, "nueva", plat::Enlace::Reemplaza));
    AnotaObra(datos, {{".copia", true}});
    tvtest::RegistroDisco registro;
    FijaCorteCambio([&](const std::string& paso) { registro.Marca(paso); });
    tvtest::AlSalir sinCorte([] { FijaCorteCambio(nullptr); });
    CambiaArchivos(
        datos, {{"alum.dbf", ".copia/anteriores/alum.dbf"}, {"cursos.dbf", ".copia/anteriores/cursos.dbf"}},
        {{".copia/alum.dbf", "alum.dbf"}, {".copia/cursos.dbf", "cursos.dbf"}}, {{".copia", true}});
    using plat::PasoDisco;
    using Rutas = std::set<fs::path>;
    auto n = [](const fs::path& p) { return tvtest::RegistroDisco::Normal(p); };
    auto incluye = [](const Rutas& todas, const Rutas& parte) {
        return std::includes(todas.begin(), todas.end(), parte.begin(), parte.end());
    };
    const Rutas carpetas = {n(datos), n(obra), n(anteriores)};

    const long escrito = registro.PrimerPaso(PasoDisco::Renombrado, diario);
    ASSERT_GE(escrito, 0);
    const long alum = registro.PrimerPaso(PasoDisco::Sincronizacion, obra / "alum.dbf"),
               cursos = registro.PrimerPaso(PasoDisco::Sincronizacion, obra / "cursos.dbf");
    EXPECT_TRUE(alum >= 0 && alum < escrito && cursos >= 0 && cursos < escrito);
    EXPECT_TRUE(incluye(registro.Sincronizados(std::max(alum, cursos), escrito), carpetas));
    EXPECT_TRUE(registro.Sincronizados(escrito, registro.Primera("diario")).count(n(datos)));

    const long ultimoMovimiento = registro.Ultima("entra ", true),
               sincroniza = registro.Primera("sincroniza");
    ASSERT_GT(ultimoMovimiento, escrito);
    EXPECT_EQ(registro.Sincronizados(ultimoMovimiento, sincroniza), carpetas);

    const long hecho = registro.PrimerPaso(PasoDisco::Renombrado, diario, sincroniza);
    ASSERT_GT(hecho, sincroniza);
    const Rutas antes = registro.Sincronizados(sincroniza, hecho);
    EXPECT_TRUE(std::any_of(antes.begin(), antes.end(), [](const fs::path& p) {
        return p.filename().string().rfind(std::string(kDiarioCambio) + ".velmora-tmp", 0) == 0;
    })) << "the journal's new text flushed before it takes the old one's place";
    EXPECT_EQ(registro.Sincronizados(hecho, registro.Primera("hecho")), Rutas{n(datos)});
    EXPECT_EQ(registro.Sincronizados(registro.Primera("limpia"), registro.Primera("fin")), Rutas{n(datos)});
    EXPECT_FALSE(fs::exists(diario));
    EXPECT_FALSE(fs::exists(obra));
}

// A pid no process has: a child that has ended and been reaped.
pid_t PidMuerto()
{
    const pid_t p = ::fork();
    if (p == 0) ::_exit(0);
    ::waitpid(p, nullptr, 0);
    return p;
}

// Temporaries of writers that were killed go at the start; those of a
// running writer, and files merely named alike, stay.
TEST_F(CarpetaRecuperada, AlArrancarSeVanLosTemporalesDeEscritoresMuertos)
{
    const std::string muerto = std::to_string(PidMuerto());
    const std::vector<std::string> deMuertos = {"alum.dbf.tmp" + muerto + "_3",
                                                "notas.txt.velmora-tmp" + muerto + "_0",
                                                ".cambio-tablas.tmp" + muerto + "_12"};
    const std::vector<std::string> quedan = {"alum.dbf.tmp1_4", "alum.dbf.tmpx_1", "copia.tmp" + muerto,
                                             "cursos.dbf", "notas.txt.tmp" + muerto + "_0"};
    for (const auto* lista : {&deMuertos, &quedan})
        for (const std::string& n : *lista)
            if (!fs::exists(datos / n)) {
                ASSERT_TRUE(plat::EscribeArchivoAtomico(datos / n, "x", plat::Enlace::Reemplaza));
            }

    EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
    for (const std::string& n : deMuertos)
        EXPECT_FALSE(fs::exists(datos / n)) << n;
    for (const std::string& n : quedan)
        EXPECT_TRUE(fs::exists(datos / n)) << n;
}

// Grupos started in a folder of the user's: files named as temporaries of
// any version, in that folder, its sub-folders and a data folder, all stay;
// only what the organiser itself left in its data folder goes.
TEST_F(CarpetaRecuperada, AlArrancarLosArchivosDelUsuarioSeQuedan)
{
    const std::vector<fs::path> carpetas = {programa.Ruta(), programa / "Documentos", programa / "Descargas",
                                            datos};
    const std::vector<std::string> usuario = tvtest::NombresComoTemporales();
    for (const fs::path& c : carpetas) {
        fs::create_directories(c);
        for (const std::string& n : usuario)
            std::ofstream(c / n) << "del usuario";
    }
    const std::string muerto = std::to_string(tvtest::PidMuerto());
    const std::vector<std::string> propios = {"alum.dbf.tmp" + muerto + "_26.tmp" + muerto + "_27",
                                              "tipos2.DBT.velmora-tmp" + muerto + "_1"};
    for (const std::string& n : propios)
        std::ofstream(datos / n) << "a medias";

    EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
    for (const fs::path& c : carpetas)
        for (const std::string& n : usuario)
            EXPECT_TRUE(fs::exists(c / n)) << c / n;
    for (const std::string& n : propios)
        EXPECT_FALSE(fs::exists(datos / n)) << n;
}

// A journal that names files outside the folder is not followed: nothing is
// renamed or removed, and the folder is not taken into use the time it is
// named; set aside then, it stops the folder no more.
TEST_F(CarpetaRecuperada, UnRegistroQueSaleDeLaCarpetaNoSeSigue)
{
    plat::EscribeArchivoAtomico(programa / "ajeno.txt", "de otro", plat::Enlace::Reemplaza);
    for (const std::string diario :
         {"cambio\nS\t../ajeno.txt\tnotas.txt\n", "cambio\nE\tnotas.txt\t/tmp/x\n",
          "hecho\nS\tx\t../ajeno.txt\n", "hecho\nC\t..\n", "obra\nC\t.\n", "otra cosa\n"}) {
        SCOPED_TRACE(diario);
        plat::EscribeArchivoAtomico(datos / kDiarioCambio, diario, plat::Enlace::Reemplaza);
        EXPECT_THROW(RecuperaCambio(datos), plat::ErrorTabla);
        EXPECT_FALSE(fs::exists(datos / kDiarioCambio));
        plat::EscribeArchivoAtomico(datos / kDiarioCambio, diario, plat::Enlace::Reemplaza);
        EstadoOrganizador e;
        plat::BaseDatos db;
        plat::Contestador cajas;
        EXPECT_FALSE(SeleccionaCarpeta(e, db, datos));
        ASSERT_EQ(cajas.Cajas().size(), 1u);
        EXPECT_NE(cajas.Cajas()[0].texto.find(datos.string()), std::string::npos) << cajas.Cajas()[0].texto;
        EXPECT_EQ(cajas.Cajas()[0].texto.find(kDiarioCambio), std::string::npos) << cajas.Cajas()[0].texto;
        EXPECT_TRUE(fs::exists(programa / "ajeno.txt"));
        EXPECT_TRUE(fs::exists(datos / "notas.txt"));
        EXPECT_TRUE(fs::exists(datos / "cursos.dbf"));
        db.Cierra();
        EXPECT_TRUE(SeleccionaCarpeta(e, db, datos));
        EXPECT_EQ(cajas.Cajas().size(), 1u);
        db.Cierra();
    }
}

// Journals of shapes the organiser never writes, or reaching through a
// symbolic link, are refused by every way in (the start, the selection of the
// folder, an import): nothing outside the folder changes, and no table of it
// is removed or emptied.
TEST_F(CarpetaRecuperada, UnRegistroAjenoNoTocaNadaFueraDeLoPropio)
{
    const fs::path fuera = programa.Ruta().parent_path() / (programa.Ruta().filename().string() + "-fuera");
    tvtest::AlSalir borraFuera([&] { fs::remove_all(fuera); });
    auto preparaFuera = [&] {
        fs::remove_all(fuera);
        fs::create_directories(fuera / "sub" / "anteriores");
        plat::EscribeArchivoAtomico(fuera / "victima", "de otro", plat::Enlace::Reemplaza);
        plat::EscribeArchivoAtomico(fuera / "sub" / "victima", "de otro", plat::Enlace::Reemplaza);
        plat::EscribeArchivoAtomico(fuera / "sub" / "anteriores" / "tipos.dbf", "de otro",
                                    plat::Enlace::Reemplaza);
        plat::EscribeArchivoAtomico(fuera / "anteriores" / "alum.dbf", "de otro", plat::Enlace::Reemplaza);
    };
    tvtest::AnadeFilas(datos, "alum", {{{"N", "1"}, {"NOMBRE", "Ana"}}, {{"N", "2"}, {"NOMBRE", "Eva"}}});
    struct Caso
    {
        const char* diario;
        const char* enlace; // a link in the folder to `fuera` (or to its "sub")
        const char* destino;
    };
    const Caso casos[] = {
        {"hecho\nS\tx\tlnk/victima\n", "lnk", ""},
        {"obra\nC\tlnk/sub\n", "lnk", ""},
        {"cambio\nS\tlnk/victima\tnotas2.txt\n", "lnk", ""},
        {"hecho\nS\tx\talum.dbf\n", nullptr, ""},
        {"hecho\nF\talum.dbf\n", nullptr, ""},
        {"hecho\nS\talum.dbf\tcursos.dbf\n", nullptr, ""},
        {"cambio\nE\tnotas.txt\talum.dbf\n", nullptr, ""},
        {"hecho\nC\tsub\n", nullptr, ""},
        {"hecho\nS\tnotas.txt\t.importacion/anteriores/notas.txt\n", nullptr, ""},
        // Shapes of ours, reaching out through a link in their way.
        {"hecho\nS\talum.dbf\t.importacion/anteriores/alum.dbf\n", ".importacion", ""},
        {"cambio\nS\ttipos.dbf\t.importacion/anteriores/tipos.dbf\n", ".importacion", "sub"},
        {"obra\nC\t.importacion\n", ".importacion", "sub"},
    };
    enum class Via { Arranque, Seleccion, Importacion };
    for (const Caso& c : casos)
        for (Via via : {Via::Arranque, Via::Seleccion, Via::Importacion}) {
            SCOPED_TRACE(std::string(c.diario) + " via " + std::to_string(static_cast<int>(via)));
            preparaFuera();
            fs::remove_all(datos / ".importacion");
            fs::remove(datos / "lnk");
            if (c.enlace) fs::create_directory_symlink(fuera / c.destino, datos / c.enlace);
            plat::EscribeArchivoAtomico(datos / kDiarioCambio, c.diario, plat::Enlace::Reemplaza);
            const Foto fueraAntes = Fotografia(fuera);
            const Foto tablasAntes = Tablas();
            {
                EstadoOrganizador e;
                plat::BaseDatos db;
                plat::Contestador cajas;
                std::string error;
                switch (via) {
                case Via::Arranque:
                    RecuperaCarpetas(programa.Ruta());
                    break;
                case Via::Seleccion:
                    SeleccionaCarpeta(e, db, datos);
                    break;
                case Via::Importacion:
                    fs::create_directories(programa / "QTEMP");
                    tvtest::EscribeTablasExternas(programa / "QTEMP", Escuela(1));
                    ImportaDatos(e, db, datos, programa / "QTEMP", &error);
                    break;
                }
                db.Cierra();
            }
            EXPECT_EQ(Fotografia(fuera), fueraAntes);
            if (via != Via::Importacion) {
                EXPECT_EQ(Tablas(), tablasAntes);
            } else {
                EXPECT_TRUE(fs::exists(datos / "alum.dbf"));
            }
            fs::remove(datos / kDiarioCambio);
            fs::remove(datos / "lnk");
            fs::remove_all(datos / ".importacion");
            if (HasFailure()) return;
        }
}

// A journal shaped as a fresh import's that names a live table the import
// never made (no journal of a real import names a table that stood before
// it without setting it aside): neither a start nor the folder's selection
// takes the table away, with a journal of this version (identities that do
// not match) or of an earlier one (none), with the work folder there or not.
TEST_F(CarpetaRecuperada, UnaImportacionFingidaNoSeLlevaUnaTablaViva)
{
    std::vector<tvtest::Fila> filas;
    for (int i = 1; i <= 300; ++i)
        filas.push_back(
            {{"N", std::to_string(i)}, {"NOMBRE", "Alumno " + std::to_string(i)}, {"TNC", "DESO1"}});
    tvtest::AnadeFilas(datos, "alum", filas);
    const Foto antes = Tablas();
    enum class Via { Arranque, Seleccion };
    for (const char* diario : {"cambio\nC\t.importacion\nE\t.importacion/alum.dbf\talum.dbf\n",
                               "cambio\nC\t.importacion\nE\t.importacion/alum.dbf\talum.dbf\t1:2\n",
                               "cambio\nE\t.importacion/alum.dbf\talum.dbf\n"})
        for (bool obra : {false, true})
            for (Via via : {Via::Arranque, Via::Seleccion}) {
                SCOPED_TRACE(std::string(diario) + (obra ? " con .importacion" : "") +
                             (via == Via::Arranque ? " al arrancar" : " al seleccionar"));
                if (obra) fs::create_directories(datos / ".importacion");
                ASSERT_TRUE(
                    plat::EscribeArchivoAtomico(datos / kDiarioCambio, diario, plat::Enlace::Reemplaza));
                EstadoOrganizador e;
                plat::BaseDatos db;
                plat::Contestador cajas;
                if (via == Via::Arranque) {
                    EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
                } else {
                    ASSERT_TRUE(SeleccionaCarpeta(e, db, datos));
                    plat::Tabla alum("Grupos", "alum");
                    alum.Abre();
                    EXPECT_EQ(alum.NumRegistros(), 300);
                }
                db.Cierra();
                EXPECT_EQ(Tablas(), antes);
                EXPECT_FALSE(fs::exists(datos / kDiarioCambio));
                fs::remove_all(datos / ".importacion");
                if (HasFailure()) return;
            }
}

// A journal left by an earlier version, which recorded no identities, is
// still followed: a swap killed after the old table went aside and the new
// one came in brings the old one back.
TEST_F(CarpetaRecuperada, UnRegistroDeLaVersionAnteriorSeSigue)
{
    tvtest::AnadeFilas(datos, "cursos", {{{"N", "1"}, {"TNC", "DESO1"}}});
    Foto viejo = Tablas();
    fs::create_directories(datos / ".importacion" / "anteriores");
    fs::rename(datos / "cursos.dbf", datos / ".importacion" / "anteriores" / "cursos.dbf");
    ASSERT_TRUE(plat::EscribeArchivoAtomico(datos / "cursos.dbf", "la nueva", plat::Enlace::Reemplaza));
    ASSERT_TRUE(plat::EscribeArchivoAtomico(
        datos / kDiarioCambio,
        "cambio\nC\t.importacion\nS\tcursos.dbf\t.importacion/anteriores/cursos.dbf\n"
        "E\t.importacion/cursos.dbf\tcursos.dbf\n",
        plat::Enlace::Reemplaza));
    EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
    EXPECT_EQ(Tablas(), viejo);
    EXPECT_FALSE(fs::exists(datos / ".importacion"));
    EXPECT_FALSE(fs::exists(datos / kDiarioCambio));
}

// What another Grupos says, working on `carpeta` (as reached by that path).
std::string TextoOtroGrupos(const fs::path& carpeta)
{
    return "Grupos ya est\xE1 abierto en la carpeta " + carpeta.string() +
           ". Sus tablas de trabajo son de ese Grupos: use el que est\xE1 abierto, o ci\xE9rrelo antes de "
           "abrir Grupos otra vez en esta carpeta.";
}

// Every entry under `carpeta` with its bytes and its inode: a table put in
// another's place with the same bytes is a change too.
Foto ConNodos(const fs::path& carpeta)
{
    Foto f = Fotografia(carpeta);
    for (auto& [rel, datos] : f) {
        struct stat st
        {
        };
        EXPECT_EQ(::lstat((carpeta / rel).c_str(), &st), 0) << rel;
        datos += "#" + std::to_string(st.st_ino);
    }
    return f;
}

// A Grupos in a process of its own that has taken `carpeta` into use.
bool SeleccionaEnEsteProceso(const fs::path& carpeta)
{
    // Never let go: the process ends by a kill, as a program still open.
    new plat::Contestador;
    auto* e = new EstadoOrganizador;
    auto* db = new plat::BaseDatos;
    return SeleccionaCarpeta(*e, *db, carpeta);
}

// A Grupos holds the folder it works on for as long as it is in use: a
// second one there, by whatever path, says so and takes nothing from it,
// and no file under it changes; a killed one blocks nothing.
TEST_F(CarpetaRecuperada, UnSegundoGruposEnLaCarpetaLoDiceYNoTocaNada)
{
    RegistraIndicesGrupos();
    const fs::path enlace = programa / "enlace";
    fs::create_directory_symlink(datos, enlace);
    tvtest::ProcesoQueRetiene primero([&] { return SeleccionaEnEsteProceso(datos); });
    ASSERT_TRUE(primero.Tomado());
    const Foto antes = ConNodos(datos);
    for (const fs::path& ruta : {datos, enlace}) {
        SCOPED_TRACE(ruta.string());
        plat::Contestador cajas;
        EstadoOrganizador e;
        plat::BaseDatos db;
        EXPECT_FALSE(SeleccionaCarpeta(e, db, ruta));
        EXPECT_FALSE(e.HayCarpeta());
        ASSERT_EQ(cajas.Cajas().size(), 1u);
        EXPECT_EQ(cajas.Cajas()[0].texto, TextoOtroGrupos(ruta));
        EXPECT_EQ(ConNodos(datos), antes);
    }
    primero.Mata();
    plat::Contestador cajas;
    EstadoOrganizador e;
    plat::BaseDatos db;
    EXPECT_TRUE(SeleccionaCarpeta(e, db, enlace));
    EXPECT_TRUE(cajas.Cajas().empty());
    // Now this one's, for as long as it is in use.
    EXPECT_EQ(plat::CerrojoCarpeta(datos).Resultado(), plat::CerrojoCarpeta::Estado::EnUso);
    // A folder refused leaves none in use, and lets this one go.
    EXPECT_FALSE(SeleccionaCarpeta(e, db, programa / "Otra"));
    EXPECT_EQ(plat::CerrojoCarpeta(datos).Resultado(), plat::CerrojoCarpeta::Estado::Tomado);
}

// While another Grupos works in the folder, an import into it is refused,
// naming the folder, and a start leaves that Grupos's work alone; once it
// is gone the import goes through, and the importing Grupos's own changes
// go on under its hold.
TEST_F(CarpetaRecuperada, OtroGruposEnLaCarpetaLaDejaIntacta)
{
    RegistraIndicesGrupos();
    tvtest::ProcesoQueRetiene otro([&] { return SeleccionaEnEsteProceso(datos); });
    ASSERT_TRUE(otro.Tomado());
    AnotaObra(datos, {{".importacion", true}});
    fs::create_directories(datos / ".importacion");
    const Foto antes = ConNodos(datos);
    EXPECT_TRUE(RecuperaCarpetas(programa.Ruta()).empty());
    EstadoOrganizador e;
    plat::BaseDatos db;
    std::string error;
    fs::create_directories(programa / "QTEMP");
    tvtest::EscribeTablasExternas(programa / "QTEMP", Escuela(1));
    EXPECT_FALSE(ImportaDatos(e, db, datos, programa / "QTEMP", &error));
    EXPECT_EQ(error, TextoOtroGrupos(datos));
    EXPECT_FALSE(e.HayCarpeta());
    EXPECT_EQ(ConNodos(datos), antes);
    // Nor does a "save as" into it.
    EXPECT_FALSE(SalvaDatosComo(e, db, datos, &error));
    EXPECT_EQ(error, TextoOtroGrupos(datos));
    EXPECT_EQ(ConNodos(datos), antes);
    otro.Mata();
    EXPECT_TRUE(ImportaDatos(e, db, datos, programa / "QTEMP", &error)) << error;
    EXPECT_FALSE(fs::exists(datos / ".importacion"));
    EXPECT_TRUE(ImportaDatos(e, db, datos, programa / "QTEMP", &error)) << error;
    EXPECT_EQ(plat::CerrojoCarpeta(datos).Resultado(), plat::CerrojoCarpeta::Estado::EnUso);
}

// Tarvel holds its program folder for its whole run; Grupos's data folders
// under it are held on their own, so Grupos imports beside a running Tarvel.
TEST_F(CarpetaRecuperada, TarvelEnLaCarpetaDelProgramaNoEstorbaAGrupos)
{
    const plat::CerrojoCarpeta tarvel(programa.Ruta());
    ASSERT_EQ(tarvel.Resultado(), plat::CerrojoCarpeta::Estado::Tomado);
    EstadoOrganizador e;
    plat::BaseDatos db;
    std::string error;
    fs::create_directories(programa / "QTEMP");
    tvtest::EscribeTablasExternas(programa / "QTEMP", Escuela(1));
    EXPECT_TRUE(ImportaDatos(e, db, datos, programa / "QTEMP", &error)) << error;
    EXPECT_EQ(plat::CerrojoCarpeta(programa.Ruta()).Resultado(), plat::CerrojoCarpeta::Estado::EnUso);
}

// A failing import names the user's tables and folder, never the hidden
// folder it builds them in; the folder stays as it was.
TEST_F(CarpetaRecuperada, UnaImportacionFallidaNoNombraSuCarpetaDeObra)
{
    RegistraIndicesGrupos();
    fs::create_directories(programa / "QTEMP");
    tvtest::EscribeTablasExternas(programa / "QTEMP", Escuela(3));
    const Foto antes = Fotografia(datos);
    for (const char* tabla : {"tipos.dbf", "alum.dbf", "cursos.dbf"}) {
        SCOPED_TRACE(tabla);
        const plat::SondaDisco anterior = plat::InstalaSondaDisco([&](plat::PasoDisco p, const fs::path& a) {
            if (p != plat::PasoDisco::Renombrado || a.filename() != tabla ||
                a.parent_path().filename() != ".importacion")
                return true;
            errno = EIO;
            return false;
        });
        EstadoOrganizador e;
        plat::BaseDatos db;
        std::string error;
        const bool hecho = ImportaDatos(e, db, datos, programa / "QTEMP", &error);
        plat::InstalaSondaDisco(anterior);
        EXPECT_FALSE(hecho);
        EXPECT_EQ(error.find(".importacion"), std::string::npos) << error;
        EXPECT_NE(error.find(datos.string()), std::string::npos) << error;
        EXPECT_NE(error.find(plat::TextoErrorSistema(EIO)), std::string::npos) << error;
        EXPECT_EQ(Fotografia(datos), antes);
    }
}

// A folder that cannot be held says why: another program holding it, or
// the reason the system gives for not opening it at all, never the one for
// the other.
TEST_F(CarpetaRecuperada, LaCarpetaQueNoSeTomaDiceElMotivo)
{
    const plat::CerrojoCarpeta otro(datos);
    ASSERT_EQ(otro.Resultado(), plat::CerrojoCarpeta::Estado::Tomado);
    // This process's own hold lets its own changes through.
    EXPECT_EQ(TomaCarpeta(datos), nullptr);
    const fs::path archivo = programa / "no-es-carpeta";
    ASSERT_TRUE(plat::EscribeArchivoAtomico(archivo, "x", plat::Enlace::Reemplaza));
    try {
        TomaCarpeta(archivo);
        ADD_FAILURE() << "taken";
    } catch (const plat::ErrorTabla& ex) {
        EXPECT_EQ(std::string(ex.what()), "No se puede abrir la carpeta " + archivo.string() + " (" +
                                              plat::TextoErrorSistema(ENOTDIR) + ").");
    }
}

} // namespace
