// What Tarvel installs at start for the hand edits of a timetable, met as a
// user meets it: a session whose room is still to be chosen, put where its
// chosen room is busy, asks for a room in the dialog.
#include "apps/Tarvel/Instalacion.h"
#include "common/EdicionManual.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/ResultadoModal.h"
#include "solution/ui/FormSelecAula.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace modelo;

namespace {

// The program's own wiring over the hand-edit fixture; what it installed goes
// before the fixture ends.
class EdicionTarvel : public tvtest::EdicionManual
{
  public:
    void TearDown() override
    {
        instalacion.reset();
        EdicionManual::TearDown();
    }

  protected:
    std::optional<InstalacionTarvel> instalacion;
};

TEST_F(EdicionTarvel, LaSesionSinAulaPideUnaEnElDialogo)
{
    // Its line allows any room "A*"; A1 is its chosen room and is busy where
    // it goes, with another group's session.
    const int s = escuela::Sesion(escuela::Linea(mat, g, t, INDETERMINADO, 3, 0, 20, "A*"), 2);
    Escuela().Sesiones[s].IdAulaElegida = r;
    const int otra = Nueva(len, g2, t2, r);
    ASSERT_TRUE(escuela::Pon(otra, escuela::Celda(1, 2)));

    instalacion.emplace();
    InstalaInterfazEdicion(&ui); // the report stays scripted
    std::string primera, lista;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFormSelecAula*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr) << "the room dialog is up";
        primera = f->LabAulaActual()->text().toStdString();
        lista = f->findChild<QLabel*>(QStringLiteral("labAulasDisp"))->text().toStdString();
        f->EditAula()->setText(QStringLiteral("A2"));
        f->BotonOK()->click();
    });
    EstadoEditor().SesionPorPoner = s;
    EXPECT_EQ(PonEn(1, 2, Escuela().Grupos, g), mrOk);
    EXPECT_EQ(primera, "El aula A1 est\u00E1 ocupada.");
    EXPECT_NE(lista.find("A2"), std::string::npos) << lista;
    EXPECT_EQ(Escuela().Sesiones[s].Posicion, escuela::Celda(1, 2));
    EXPECT_EQ(Escuela().Sesiones[s].IdAulaElegida, r2);
    EXPECT_EQ(Escuela().Sesiones[otra].Posicion, escuela::Celda(1, 2)) << "nothing displaced";
}

} // namespace
