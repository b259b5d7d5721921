// Tarvel started, as the program starts, with a journal of its import and
// exports (".cambio-intercambio" in the program folder) that it never wrote:
// a user's file, the data file, an ini file, "..", a relative path, a folder
// outside, a table the exports only edit, a link on the way (a linked Export
// or exchange folder), an identity that does not match, a huge file. Every
// file of the user's stays byte for byte as it was, the program comes up,
// and a journal of a shape it never writes gets the one message, naming the
// folder and why, and is set aside.
#include "common/ProgramaTarvel.h"

#include "platform/Archivos.h"
#include "shell/ui/MainForm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

class DiarioAlArrancar : public tvtest::ConTarvel
{
};

// `texto` with $P (the program folder), $Q (the exchange folder) and $D (a
// folder of the user's) put in.
std::string Sustituye(std::string texto, const std::map<std::string, fs::path>& v)
{
    for (const auto& [clave, ruta] : v)
        for (size_t i = texto.find(clave); i != std::string::npos; i = texto.find(clave, i))
            texto.replace(i, clave.size(), ruta.string());
    return texto;
}

TEST_F(DiarioAlArrancar, UnRegistroAjenoNoTocaNadaDelUsuario)
{
    const fs::path q = prog / "QTEMP", docs = carpeta / "docs", docs2 = carpeta / "docs2";
    // The exchange folder inside the program folder, as in a real install.
    setenv("QTEMP", q.c_str(), 1);
    struct Caso
    {
        const char* diario; // "" for a huge file
        bool exportEnlazado, intercambioEnlazado, ilegible;
    };
    const Caso casos[] = {
        {"cambio\nR\t$Q/notas.txt\t$Q/notas.txt.velmora-tmp1_1\t\n", false, false, true},
        {"cambio\nR\t$P/Escuela.DAT\t$P/Escuela.DAT.velmora-tmp1_1\t\n", false, false, true},
        {"cambio\nR\t$P/Export/mio.txt\t$P/Export/mio.txt.velmora-tmp1_1\t\n", false, false, true},
        {"cambio\nR\t$P/Tarvel.ini\t$P/Tarvel.ini.velmora-tmp1_1\t$P/Tarvel.ini.velmora-tmp1_2\n", false,
         false, true},
        {"cambio\nR\t$Q/../Escuela.DAT\t$Q/../Escuela.DAT.velmora-tmp1_1\t\n", false, false, true},
        {"cambio\nR\tEscuela.DAT\tEscuela.DAT.velmora-tmp1_1\t\n", false, false, true},
        {"cambio\nR\t$D/Prof.dbf\t$D/Prof.dbf.velmora-tmp1_1\t\n", false, false, true},
        // The exports only edit the converter's lists: never one without a copy aside.
        {"cambio\nR\t$Q/AULAT.DBF\t$Q/AULAT.DBF.velmora-tmp1_1\t\n", false, false, true},
        {"cambio\nR\t$P/Export/tesis.odt\t$P/Export/tesis.odt.velmora-tmp1_1\t\n", true, false, true},
        {"cambio\nR\t$Q/tesis.odt\t$Q/tesis.odt.velmora-tmp1_1\t\n", false, true, true},
        {"cambio\nR\t$Q/SOLUC.DBF\t$Q/SOLUC.DBF.velmora-tmp1_1\t\tx\n", false, false, true},
        {"hecho\nR\t$Q/SOLUC.DBF\t$Q/SOLUC.DBF.velmora-tmp1_1\t\n", false, false, true},
        {"", false, false, true},
        // Shapes of its own, which reach nothing of the user's: not through
        // a linked Export, not a file the journal did not record.
        {"cambio\nR\t$P/Export/Prof.dbf\t$P/Export/Prof.dbf.velmora-tmp1_1\t\n", true, false, false},
        {"cambio\nR\t$Q/SOLUC.DBF\t$Q/SOLUC.DBF.velmora-tmp1_1\t\t1:2\t\n", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(*c.diario ? c.diario : "(a tebibyte)");
        for (const fs::path& d : {prog / "Export", q, docs, docs2})
            fs::remove_all(d);
        for (const fs::path& d : {docs, docs2})
            fs::create_directories(d);
        if (c.exportEnlazado)
            fs::create_directory_symlink(docs, prog / "Export");
        else
            fs::create_directories(prog / "Export");
        if (c.intercambioEnlazado)
            fs::create_directory_symlink(docs2, q);
        else
            fs::create_directories(q);
        const std::vector<std::pair<fs::path, std::string>> usuario = {
            {prog / "Escuela.DAT", "datos del centro"},
            {prog / "Tarvel.ini", "[Opciones]\n"},
            {prog / "Tarvel.ini.velmora-tmp1_2", "otro archivo"},
            {prog / "notas.txt", "notas"},
            {docs / "tesis.odt", "tesis"},
            {docs / "Prof.dbf", "profesores del usuario"},
            {docs2 / "tesis.odt", "otra tesis"},
            {c.exportEnlazado ? docs / "mio.txt" : prog / "Export" / "mio.txt", "mio"},
            {c.intercambioEnlazado ? docs2 / "notas.txt" : q / "notas.txt", "notas del intercambio"},
            {c.intercambioEnlazado ? docs2 / "AULAT.DBF" : q / "AULAT.DBF", "aulas del convertidor"},
            {c.intercambioEnlazado ? docs2 / "SOLUC.DBF" : q / "SOLUC.DBF", "horario del convertidor"},
        };
        for (const auto& [ruta, bytes] : usuario)
            ASSERT_TRUE(plat::EscribeArchivoAtomico(ruta, bytes, plat::Enlace::Reemplaza)) << ruta;
        const fs::path diario = prog / ".cambio-intercambio";
        if (*c.diario) {
            ASSERT_TRUE(plat::EscribeArchivoAtomico(
                diario, Sustituye(c.diario, {{"$P", prog}, {"$Q", q}, {"$D", docs}}),
                plat::Enlace::Reemplaza));
        } else {
            ASSERT_TRUE(plat::EscribeArchivoAtomico(diario, "cambio\n", plat::Enlace::Reemplaza));
            fs::resize_file(diario, std::uintmax_t(1) << 40);
        }
        caja->Limpia();

        CreaVentana();
        w->show();
        EXPECT_TRUE(w->isVisible());
        int avisos = 0;
        for (const plat::CajaMensaje& m : caja->Cajas())
            if (m.texto.find("registro de cambios") != std::string::npos) {
                ++avisos;
                EXPECT_EQ(m.texto.rfind("No se entiende el registro de cambios de la carpeta " +
                                            prog.string() + " (",
                                        0),
                          0u)
                    << m.texto;
            }
        EXPECT_EQ(avisos, c.ilegible ? 1 : 0);
        for (const auto& [ruta, bytes] : usuario) {
            std::string ahora;
            EXPECT_TRUE(plat::LeeArchivo(ruta, ahora) && ahora == bytes) << ruta;
        }
        // A refused journal is set aside for whoever looks into it, so that
        // it stops nothing after; one followed goes.
        const fs::path apartado = diario.string() + "-apartado";
        EXPECT_FALSE(fs::exists(fs::symlink_status(diario)));
        EXPECT_EQ(fs::exists(fs::symlink_status(apartado)), c.ilegible);
        w.reset();
        modulo.reset();
        fs::remove(diario);
        fs::remove(apartado);
        if (HasFailure()) return;
    }
}

} // namespace
