// A table's new version written aside for a set that moves in together:
// its temporaries (the table's, and its memo file's beside it) named beside
// the table, made new and held against the clean-ups of killed writers, and
// removed under that hold when they do not move in.
#include "common/CarpetaTemporal.h"
#include "common/OtroBloquea.h"
#include "platform/Archivos.h"
#include "platform/NombreTemporal.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/TemporalesDeTabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace plat;
using tvtest::CarpetaTemporal;
using tvtest::OtroPuedeBloquear;
namespace fs = std::filesystem;

namespace {

bool Esta(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

} // namespace

// Made beside the table (the memo's by the name the table layer gives it
// beside the table's), held while they stand, and gone with the set unless
// they moved in; a clean-up of killed writers meanwhile leaves them.
TEST(TemporalesDeTabla, SeHacenJuntoALaTablaSeRetienenYSeVanSiNoSeColocan)
{
    const CarpetaTemporal dir;
    const fs::path tabla = dir / "Asig.dbf";
    fs::path t, memo;
    {
        TemporalesDeTabla temporales(tabla, true);
        ASSERT_EQ(temporales.Cuantos(), 2u);
        EXPECT_EQ(temporales.Destino(0), tabla);
        EXPECT_EQ(temporales.Destino(1), RutaMemo(tabla));
        t = temporales.Temporal(0);
        memo = temporales.Temporal(1);
        EXPECT_EQ(memo, RutaMemo(t));
        const auto nombre = AnalizaNombreTemporal(t.filename().string());
        ASSERT_TRUE(nombre);
        EXPECT_EQ(nombre->destino, "Asig.dbf");
        EXPECT_EQ(t.parent_path(), dir.Ruta());
        EXPECT_FALSE(Esta(t)) << "nothing is made before Crea";

        ASSERT_FALSE(temporales.Crea());
        for (const fs::path& p : {t, memo}) {
            EXPECT_TRUE(Esta(p)) << p;
            EXPECT_EQ(OtroPuedeBloquear(p), 0) << p << " is not held";
        }
        BorraTemporalesHuerfanos(tabla, Antiguos::Si);
        BorraTemporalesHuerfanos(RutaMemo(tabla), Antiguos::Si);
        EXPECT_TRUE(Esta(t) && Esta(memo)) << "a clean-up took a temporary whose writer is at work";

        // Written anew through a temporary of the writer's own: the file
        // now at the name is the one held.
        ASSERT_TRUE(EscribeArchivoAtomico(t, "nuevo", Enlace::Reemplaza));
        EXPECT_EQ(OtroPuedeBloquear(t), 1);
        ASSERT_FALSE(temporales.Renueva());
        EXPECT_EQ(OtroPuedeBloquear(t), 0);
    }
    EXPECT_FALSE(Esta(t));
    EXPECT_FALSE(Esta(memo));
    EXPECT_FALSE(Esta(tabla)) << "the table itself is no temporary";
}

// Once they moved in, nothing of them is removed: what stands at their
// names afterwards is no longer theirs.
TEST(TemporalesDeTabla, LosColocadosNoSeBorran)
{
    const CarpetaTemporal dir;
    const fs::path tabla = dir / "Prof.dbf";
    fs::path t;
    {
        TemporalesDeTabla temporales(tabla, false);
        ASSERT_EQ(temporales.Cuantos(), 1u);
        ASSERT_FALSE(temporales.Crea());
        t = temporales.Temporal(0);
        ASSERT_EQ(::rename(t.c_str(), tabla.c_str()), 0);
        temporales.Colocados();
        EXPECT_EQ(OtroPuedeBloquear(tabla), 1) << "the hold goes with the set put in place";
        // A file at the temporary's old name after the move is no longer the set's.
        ASSERT_TRUE(EscribeArchivoAtomico(t, "otro", Enlace::Reemplaza));
    }
    EXPECT_TRUE(Esta(tabla));
    EXPECT_TRUE(Esta(t));
}

// A temporary that cannot be made says which and why, and leaves none of
// those made before it; a set moved elsewhere removes its own once, at its
// new owner's end.
TEST(TemporalesDeTabla, UnFalloDiceCualYNoDejaNada)
{
    const CarpetaTemporal dir;
    {
        TemporalesDeTabla temporales(dir / "falta" / "Aula.dbf", true);
        const auto f = temporales.Crea();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->indice, 0u);
        EXPECT_EQ(f->error, ENOENT);
    }
    // The memo's cannot be made: a folder stands at its name.
    const fs::path tabla = dir / "Grup.dbf";
    std::vector<TemporalesDeTabla> sets;
    sets.emplace_back(tabla, true);
    fs::create_directory(sets[0].Temporal(1));
    const auto f = sets[0].Crea();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->indice, 1u);
    EXPECT_EQ(f->error, EEXIST);
    EXPECT_FALSE(Esta(sets[0].Temporal(0))) << "the table's temporary made before stayed";
    fs::remove(sets[0].Temporal(1));
    ASSERT_FALSE(sets[0].Crea());
    const fs::path t = sets[0].Temporal(0);
    TemporalesDeTabla movido(std::move(sets[0]));
    sets.clear();
    EXPECT_TRUE(Esta(t)) << "the set moved away removed what its new owner holds";
    EXPECT_EQ(OtroPuedeBloquear(t), 0);
}
