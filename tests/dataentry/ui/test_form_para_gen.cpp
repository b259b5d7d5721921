// The general-parameters dialog: it shows the model's values, its OK answers
// with the result of the checks, and a refused dialog comes back with what
// was typed in it.
#include "dataentry/ParametrosGenerales.h"
#include "dataentry/ui/FormParaGen.h"

#include "common/ModalPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>

using namespace entrada;
using namespace modelo;

namespace {

// The dialog's controls, found by name as the language file knows them.
QSpinBox* Giro(QDialog& d, const char* nombre)
{
    return d.findChild<QSpinBox*>(QString::fromLatin1(nombre));
}

// The index counts from 0 but the control names count from 1, so i = 0 finds "EdCorte1" and i = 2
// finds "EdCorte3".
QSpinBox* Corte(QDialog& d, int i)
{
    return Giro(d, ("EdCorte" + std::to_string(i + 1)).c_str());
}

QCheckBox* Casilla(QDialog& d, const char* nombre)
{
    return d.findChild<QCheckBox*>(QString::fromLatin1(nombre));
}

// click() runs directly connected handlers before it returns, so a caller can read d.result() on
// the next line.
void Pulsa(QDialog& d, const char* boton)
{
    d.findChild<QPushButton*>(QString::fromLatin1(boton))->click();
}

class FormParaGenPrueba : public tvtest::ConModeloLimpio
{
  protected:
    // The school is shared by the tests, so the fields they set or may change through the dialog
    // go back to fixed values here, before the base class does its own cleanup.
    void TearDown() override
    {
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
        Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = 0;
        Escuela().MaxHorasProfDia = Escuela().MinHorasProfDia = 0;
        Escuela().ConexionesFlexibles = 0;
        // Comes after the assignments so that it runs with the restored days, hours and cuts.
        ReconstruyeBloquesDia();
        ConModeloLimpio::TearDown();
    }
};

TEST_F(FormParaGenPrueba, MuestraElModeloYAplicaAlAceptar)
{
    Escuela().NumHoras = 7;
    Escuela().Corte1 = 3;
    Escuela().MaxHorasProfDia = 5;
    Escuela().ConexionesFlexibles = 1;
    // Declared before the dialog runs so that it collects the message boxes raised by OK; the test
    // ends by checking there were none.
    plat::Contestador cajas;
    const int r = EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        EXPECT_NE(dynamic_cast<TFormParaGen*>(&d), nullptr);
        EXPECT_EQ(Giro(d, "EdHoras")->value(), 7);
        EXPECT_EQ(Corte(d, 0)->value(), 3);
        EXPECT_EQ(Giro(d, "EdMaxHoras")->value(), 5);
        EXPECT_TRUE(Casilla(d, "CBConexFlex")->isChecked());
        EXPECT_EQ(Giro(d, "EdDias")->maximum(), 7);
        EXPECT_EQ(Giro(d, "EdHoras")->maximum(), 20);
        tvtest::Captura(&d, "FormParaGen.png");
        // Each new value differs from the one the model holds (hours 7 to 8, second cut 0 to 5,
        // flexible connections 1 to 0), so the checks below can only pass if OK wrote them back.
        Giro(d, "EdHoras")->setValue(8);
        Corte(d, 1)->setValue(5);
        Casilla(d, "CBConexFlex")->setChecked(false);
        Pulsa(d, "BOK");
        return d.result();
    });
    EXPECT_EQ(r, ParaGenAceptado);
    EXPECT_EQ(Escuela().NumHoras, 8);
    EXPECT_EQ(Escuela().Corte2, 5);
    EXPECT_EQ(Escuela().ConexionesFlexibles, 0);
    EXPECT_TRUE(cajas.Cajas().empty());
}

TEST_F(FormParaGenPrueba, UnDialogoRechazadoVuelveComoSeTecleo)
{
    plat::Contestador cajas;
    int r = EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        // The second cut stays at 0, giving 3, 0, 5, which is refused with one message; the test
        // above has 3, 5, 0 accepted.
        Corte(d, 0)->setValue(3);
        Corte(d, 2)->setValue(5);
        Giro(d, "EdDias")->setValue(6);
        Pulsa(d, "BOK");
        return d.result();
    });
    EXPECT_EQ(r, ParaGenRepetir);
    EXPECT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(Escuela().Corte1, 0);
    EXPECT_EQ(Escuela().NumDias, 5);
    // The model still holds 0 and 5 days, so the 3 and 6 expected here can only come from the
    // refused dialog's kept entries.
    r = EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        EXPECT_EQ(Corte(d, 0)->value(), 3);
        EXPECT_EQ(Corte(d, 2)->value(), 5);
        EXPECT_EQ(Giro(d, "EdDias")->value(), 6);
        Pulsa(d, "BCancelar");
        return d.result();
    });
    EXPECT_EQ(r, ParaGenCancelado);
    EXPECT_EQ(Escuela().Corte1, 0);
    EXPECT_EQ(Escuela().NumDias, 5);
    // After a cancel the dialog starts again from the model.
    EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        // A 3 here would mean the refused entries had outlived the cancel.
        EXPECT_EQ(Corte(d, 0)->value(), 0);
        return 2;
    });
}

} // namespace
