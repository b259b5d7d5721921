#pragma once
// What the tests of Tarvel's exchange share: a school whose work tables are
// written (the export's fixture), the exchange lists an export appends to,
// a child run with a disk probe, an exchange change killed as a table moves
// in, and what a folder holds once a start has been through it.
#include "common/EnHijo.h"
#include "common/EscuelaPrueba.h"
#include "common/FalloDeLectura.h"
#include "common/ModuloPrueba.h"
#include "common/TablasDbf.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "platform/Archivos.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/Intercambio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tvtest {

// Runs `f` in a child process with the disk probe `sonda` installed;
// whether the child ended by itself.
inline bool EnHijoConSonda(const plat::SondaDisco& sonda, const std::function<void()>& f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        plat::InstalaSondaDisco(sonda);
        f();
        ::_exit(0);
    }
    int estado = 0;
    EsperaHijo(pid, estado);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// A school with its sessions, its work tables written, for the exports.
class ExportacionPrueba : public ConModulo
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        CreaEscuelaPrueba();
        Pon(modelo::Escuela().Grupos[0].TURNO(), "D");
        ASSERT_EQ(ConstruyeSesiones(), 1);
        entrada::EscribeNomAsig(M());
        entrada::EscribeProfes(M());
        entrada::EscribeGrupos(M());
        entrada::EscribeAulas(M());
        entrada::EscribeAsig(M());
    }
    template <size_t N> static void Pon(char (&d)[N], const char* s) { tvtest::Pon(d, s); }
    static void Pon(char* d, const char* s) { d[0] = s[0]; }
    // A master list to append to and an hour row to edit.
    void TablasDeIntercambio()
    {
        const auto C = CampoC;
        EscribeTablaDbf(qtemp / "AsigNomt.dbf", {C("NOMBRE", 40), C("COD", 4), C("CODLARGO", 8)},
                        {{"Mates", "MAT", ""}});
        EscribeTablaDbf(qtemp / "DiasHorast.dbf",
                        {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("HORADESDE", 5),
                         C("HORAHASTA", 5), C("MINUTOS", 5)},
                        {{"1", "1", "11", "", "", "", ""}});
    }
    // An exchange export killed as its second table moves in, then a start
    // that could not open the program folder: the journal stays, and the
    // copies of the old tables it names are the only ones there are. The
    // exchange folder's files as they were before the export.
    std::map<std::string, std::string> ExportacionMatadaYArranqueSinLeer();
    // Every clean-up of killed writers' temporaries the programs run beside
    // the exchange folder's tables `tablas` (by name).
    void LimpiaTemporales(const std::map<std::string, std::string>& tablas)
    {
        entorno::intercambio::BorraTemporalesIntercambio(prog, qtemp);
        for (const auto& [nombre, bytes] : tablas)
            plat::BorraTemporalesHuerfanos(qtemp / nombre, plat::Antiguos::Si);
    }
    // Both exports, by the folder each writes.
    std::vector<std::pair<const char*, std::function<bool(std::string*)>>> Exportaciones()
    {
        using namespace entorno::intercambio;
        return {{"Export", [this](std::string* e) { return ExportaCarpeta(prog, e); }},
                {"QTEMP", [this](std::string* e) { return ExportaIntercambio(prog, qtemp, e); }}};
    }
};

// The plain files of a folder, by name: what a start must leave, wherever
// the folder now is.
inline std::map<std::string, std::string> Contenido(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> f;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) {
            EXPECT_TRUE(plat::LeeArchivo(e.path(), f[e.path().filename().string()]));
        }
    return f;
}

// Runs `opera` in a child killed as the `n`-th table moves in (a rename of
// no temporary and no journal): the set is left half-replaced, its journal
// there.
inline void MataEnElMovimiento(int n, const std::function<void()>& opera)
{
    int movidas = 0;
    EXPECT_FALSE(EnHijoConSonda(
        [&](plat::PasoDisco p, const std::filesystem::path& a) {
            const std::string nombre = a.filename().string();
            if (p == plat::PasoDisco::Renombrado && nombre.find(".velmora-tmp") == std::string::npos &&
                nombre != ".cambio-intercambio" && ++movidas == n)
                ::_exit(9);
            return true;
        },
        opera));
}

inline std::map<std::string, std::string> ExportacionPrueba::ExportacionMatadaYArranqueSinLeer()
{
    TablasDeIntercambio();
    const auto antes = Contenido(qtemp);
    MataEnElMovimiento(2, [&] { entorno::intercambio::ExportaIntercambio(prog, qtemp); });
    EXPECT_TRUE(std::filesystem::exists(prog / ".cambio-intercambio"));
    FalloDeLectura falla(1, EIO);
    EXPECT_NE(entorno::intercambio::RecuperaIntercambio(prog, qtemp), "");
    return antes;
}

// Whether a journal of the program folder is there, or anything set aside
// beside it.
inline bool HayRegistros(const std::filesystem::path& prog)
{
    for (const auto& e : std::filesystem::directory_iterator(prog))
        if (e.path().filename().string().rfind(".cambio-intercambio", 0) == 0) return true;
    return false;
}

} // namespace tvtest
