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

using namespace entrada;
using namespace modelo;

namespace {

class FormParaGenPrueba : public tvtest::ConModeloLimpio
{
  protected:
    void TearDown() override
    {
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
        Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = 0;
        Escuela().MaxHorasProfDia = Escuela().MinHorasProfDia = 0;
        Escuela().ConexionesFlexibles = 0;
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
    plat::Contestador cajas;
    const int r = EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        auto& f = static_cast<TFormParaGen&>(d);
        EXPECT_EQ(f.EdHoras->value(), 7);
        EXPECT_EQ(f.EdCortes[0]->value(), 3);
        EXPECT_EQ(f.EdMaxHoras->value(), 5);
        EXPECT_TRUE(f.CBConexFlex->isChecked());
        EXPECT_EQ(f.EdDias->maximum(), 7);
        EXPECT_EQ(f.EdHoras->maximum(), 20);
        tvtest::Captura(&f, "FormParaGen.png");
        f.EdHoras->setValue(8);
        f.EdCortes[1]->setValue(5);
        f.CBConexFlex->setChecked(false);
        f.BOK->click();
        return f.result();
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
        auto& f = static_cast<TFormParaGen&>(d);
        f.EdCortes[0]->setValue(3);
        f.EdCortes[2]->setValue(5);
        f.EdDias->setValue(6);
        f.BOK->click();
        return f.result();
    });
    EXPECT_EQ(r, ParaGenRepetir);
    EXPECT_EQ(cajas.Cajas().size(), 1u);
    EXPECT_EQ(Escuela().Corte1, 0);
    EXPECT_EQ(Escuela().NumDias, 5);
    r = EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        auto& f = static_cast<TFormParaGen&>(d);
        EXPECT_EQ(f.EdCortes[0]->value(), 3);
        EXPECT_EQ(f.EdCortes[2]->value(), 5);
        EXPECT_EQ(f.EdDias->value(), 6);
        f.BCancelar->click();
        return f.result();
    });
    EXPECT_EQ(r, ParaGenCancelado);
    EXPECT_EQ(Escuela().Corte1, 0);
    EXPECT_EQ(Escuela().NumDias, 5);
    // After a cancel the dialog starts again from the model.
    EjecutaParametrosGenerales(nullptr, {}, [](QDialog& d) {
        EXPECT_EQ(static_cast<TFormParaGen&>(d).EdCortes[0]->value(), 0);
        return 2;
    });
}

} // namespace
