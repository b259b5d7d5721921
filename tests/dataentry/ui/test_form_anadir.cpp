// The bulk-add dialogs as a user drives them: a block with a department,
// a row corrected in the grid, "&OK" and "&Cancelar".
#include "dataentry/ui/FormAnadir.h"

#include "common/ModalPrueba.h"
#include "common/ModuloPrueba.h"
#include "model/Escuela.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/tablas/Tabla.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modelo;

namespace {

// Drives the bulk-add dialogs for teachers and rooms through their own controls, then reads the
// tables back to see what was stored. EjecutaAnadirEntidades hands the open dialog to a callback
// that plays the user: it fills the block fields, adds the block and presses a closing button. The
// block's rows are checked in the tables after that call returns, so the checks cover the merge on
// OK as well as the block itself.
class FormAnadir : public tvtest::ConModulo
{
  protected:
    // Opens the table anew for each call and walks it in ABREV order, giving "ABREV|field" strings
    // such as "Le01|0". Expected lists therefore follow the abbreviation, not the order in which
    // rows were added.
    static std::vector<std::string> Filas(const char* tabla, const char* campo)
    {
        plat::Tabla t("Tarvel", tabla);
        t.Abre();
        t.FijaIndice("ABREV");
        std::vector<std::string> v;
        for (t.Primero(); !t.Eof(); t.Siguiente())
            v.push_back(t("ABREV").ComoTexto() + "|" + t(campo).ComoTexto());
        return v;
    }
};

TEST_F(FormAnadir, ProfesoresPorBloqueDeDepartamentoYCorregidosEnLaRejilla)
{
    {
        plat::Tabla t("Tarvel", "prof.dbf");
        t.Abre();
        t.Anade();
        t("N").FijaEntero(10);
        t("ID").FijaEntero(0);
        t("ABREV").FijaTexto("Le01");
        t("NOMBRE").FijaTexto("Ana");
        t.Publica();
        // The model's first teacher gets the same Id 0 as the row just stored. The two block rows
        // are expected to take the next ones, 1 and 2.
        Escuela().Profes[0].Id = 0;
    }
    EjecutaAnadirEntidades(nullptr, 'P', {}, [&](QDialog& d) {
        EXPECT_EQ(tvtest::VentanaViva<TFormAnadirEntidades>("FormAnadirProfes"), &d);
        auto* dep = d.findChild<QComboBox*>(QStringLiteral("wwDBLookupDepartProf"));
        dep->setEditText(QStringLiteral("Lengua"));
        // The block reads the box it made, whatever its name.
        dep->setObjectName(QStringLiteral("OtroNombre"));
        // The department typed above supplies both prefixes: "Lengua" gives "Le" and "Profesor
        // Lengua".
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EdAbrevEmpieza"))->text(), QStringLiteral("Le"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EdNombreEmpieza"))->text(),
                  QStringLiteral("Profesor Lengua"));
        d.findChild<QSpinBox*>(QStringLiteral("EdNumProf"))->setValue(2);
        d.findChild<QPushButton*>(QStringLiteral("BAnadirBloque"))->click();
        auto* rejilla = d.findChild<plat::RejillaTabla*>(QStringLiteral("DBGridProfes"));
        // One stored teacher plus the two of the block.
        EXPECT_EQ(rejilla->model()->rowCount(), 3);
        // The existing teacher corrected in the grid.
        rejilla->model()->setData(rejilla->model()->index(0, 1), QStringLiteral("Ana Mar\u00EDa"));
        d.resize(900, 420);
        tvtest::Captura(&d, "FormAnadirProfes.png");
        d.findChild<QPushButton*>(QStringLiteral("BOK"))->click();
        return 0;
    });
    EXPECT_EQ(tvtest::VentanaViva("FormAnadirProfes"), nullptr);
    // The first literal is split after \xED because a hex escape takes in every hex digit that
    // follows, and the "a" of "María" is one. The numbering goes on from the existing Le01, so the
    // block gives 2 and 3.
    EXPECT_EQ(Filas("prof.dbf", "NOMBRE"),
              (std::vector<std::string>{"Le01|Ana Mar\xED"
                                        "a",
                                        "Le02|Profesor Lengua 2", "Le03|Profesor Lengua 3"}));
    EXPECT_EQ(Filas("prof.dbf", "ID"), (std::vector<std::string>{"Le01|0", "Le02|1", "Le03|2"}));
    EXPECT_EQ(Filas("prof.dbf", "DEPART")[1], "Le02|Lengua");
    // The row stored from the grid brought its (empty) department into the
    // list; block rows do not pass through the grid.
    plat::Tabla depart("Tarvel", "Depart.dbf");
    depart.Abre();
    EXPECT_EQ(depart.NumRegistros(), 1);
}

TEST_F(FormAnadir, AulasPorBloqueYCancelarNoFusiona)
{
    // Cancel has to come first: its pass expects an empty aula.dbf, which the rows stored by the
    // OK pass would break. The second pass then gets Au01 and Au02, showing that the cancelled
    // block used up no abbreviation.
    for (bool ok : {false, true}) {
        EjecutaAnadirEntidades(nullptr, 'A', {}, [&](QDialog& d) {
            auto* edificio = d.findChild<QLineEdit*>(QStringLiteral("EdEdificio"));
            auto* maximo = d.findChild<QSpinBox*>(QStringLiteral("EdMaxAlumAula"));
            edificio->setText(QStringLiteral("B"));
            maximo->setValue(25);
            // The block reads the fields it made, whatever their names.
            edificio->setObjectName(QStringLiteral("OtroEdificio"));
            maximo->setObjectName(QStringLiteral("OtroMaximo"));
            d.findChild<QSpinBox*>(QStringLiteral("EdNumProf"))->setValue(2);
            d.findChild<QPushButton*>(QStringLiteral("BAnadirBloque"))->click();
            if (ok) tvtest::Captura(&d, "FormAnadirAulas.png");
            d.findChild<QPushButton*>(ok ? QStringLiteral("BOK") : QStringLiteral("BCancelar"))->click();
            return 0;
        });
        EXPECT_EQ(Filas("aula.dbf", "MAXALUM"),
                  ok ? (std::vector<std::string>{"Au01|25", "Au02|25"}) : std::vector<std::string>{});
    }
    EXPECT_EQ(Filas("aula.dbf", "EDIFICIO"), (std::vector<std::string>{"Au01|B", "Au02|B"}));
}

} // namespace
