#pragma once
// The fixture school generated with a fixed seed and written into fresh work
// tables with the data module on them: where the solution windows' tests
// start. A fixture may touch the model (names, say) in AntesDeEscribir,
// between the generation and the writing of the tables.
#include "common/CarpetaTemporal.h"
#include "common/EscuelaPrueba.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Generacion.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/RunGeneracion.h"
#include "platform/Mensajes.h"
#include "solution/VistaSoluc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tvtest {

using modelo::FijaSemillaGeneracion;
using modelo::FormatosCeldaPorDefecto;
using modelo::InterfazSinDialogo;
using modelo::ReiniciaParamGen;
using modelo::TModoGeneracion;

class SolucionGenerada : public ::testing::Test
{
  protected:
    CarpetaTemporal carpeta;
    std::unique_ptr<entrada::TDataMod> modulo;
    plat::Contestador contesta{plat::Respuesta::Si};

    virtual void AntesDeEscribir() {}

    void SetUp() override
    {
        CreaEscuelaPrueba();
        for (int p = 0; p < Escuela().NumProfes; ++p)
            Escuela().Profes[p].MAXHDIA = Escuela().MaxHorasProfDia;
        ReiniciaParamGen();
        FijaSemillaGeneracion(11);
        Escuela().Potencia = 1;
        InterfazSinDialogo ui;
        GeneraHorario(Escuela(), TModoGeneracion::PonerTodas, ui);
        FormatosCeldaPorDefecto();
        AntesDeEscribir();
        const std::filesystem::path prog = carpeta / "programa", qtemp = carpeta / "QTEMP";
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(qtemp);
        std::string error;
        ASSERT_EQ(entrada::CreaTablasTrabajo(prog, qtemp, &error), 1) << error;
        modulo = std::make_unique<entrada::TDataMod>(prog);
        entrada::InstalaReglasModulo(*modulo);
        entrada::EscribeProfes(*modulo);
        entrada::EscribeGrupos(*modulo);
        entrada::EscribeAulas(*modulo);
    }
    void TearDown() override
    {
        modulo.reset();
        FijaSemillaGeneracion(std::nullopt);
        solucion::RellenaFilasVista({}, 0);
        Escuela().HayErrores = 0;
        LiberaModelo();
        CreaModelo();
        ReiniciaEstado();
    }
};

} // namespace tvtest
