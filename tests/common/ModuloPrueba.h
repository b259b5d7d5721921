#pragma once
// A fixture for tests of the data module: a fresh program folder with every
// work table made empty, the data module on it, an empty model at full
// capacity and the data-entry flags at their start values. A fake data frame
// (MarcoFalso) answers what the new-record rules and the transfers ask of it.
#include "common/CarpetaTemporal.h"
#include "common/EntradaDeArranque.h"
#include "common/EscuelaPrueba.h"
#include "dataentry/Esquema.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/InterfazMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvtest {

using modelo::Escuela;
using modelo::LiberaModelo;

class MarcoFalso : public entrada::InterfazMarco
{
  public:
    std::map<entrada::CajaFiltro, std::string> filtros;
    entrada::PaginaMarco pagina = entrada::PaginaMarco::Ninguna;
    std::string lflex;
    plat::Tabla* tablaActual = nullptr;
    std::string comentario;
    bool conComentario = false;
    int refrescosPref = 0, suspensiones = 0, restauraciones = 0, barras = 0;

    std::string TextoFiltro(entrada::CajaFiltro c) const override
    {
        auto it = filtros.find(c);
        return it == filtros.end() ? std::string() : it->second;
    }
    entrada::PaginaMarco PaginaActiva() const override { return pagina; }
    std::string TextoLFlex() const override { return lflex; }
    void RefrescaPanelPref() override { ++refrescosPref; }
    plat::Tabla* TablaActual() const override { return tablaActual; }
    void FijaTablaActual(plat::Tabla* t) override { tablaActual = t; }
    void SuspendeFiltroDialogo() override { ++suspensiones; }
    void RestauraFiltroDialogo() override { ++restauraciones; }
    void AplicaBarraFiltro() override { ++barras; }
    bool TextoComentario(std::string& t) const override
    {
        if (conComentario) t = comentario;
        return conComentario;
    }
};

class ConModulo : public ::testing::Test
{
  protected:
    EntradaDeArranque arranque;
    CarpetaTemporal carpeta;
    std::filesystem::path prog = carpeta / "programa";
    std::filesystem::path qtemp = carpeta / "QTEMP";
    std::unique_ptr<entrada::TDataMod> modulo;
    MarcoFalso marco;

    void SetUp() override
    {
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(qtemp);
        ModeloVacio();
        std::string error;
        ASSERT_EQ(entrada::CreaTablasTrabajo(prog, qtemp, &error), 1) << error;
        modulo = std::make_unique<entrada::TDataMod>(prog);
        entrada::InstalaReglasModulo(*modulo);
        modulo->FijaMarco(&marco);
    }
    void TearDown() override
    {
        modulo.reset();
        Escuela().ImpedirCambiarNombres = 0;
        LiberaModelo();
    }
    entrada::TDataMod& M() { return *modulo; }
    // The model as the data frame writes it into the work tables when it
    // opens; the subject-line, subject-name and teacher-subject tables open.
    void EscribeModelo()
    {
        entrada::EscribeNomAsig(M());
        entrada::EscribeProfes(M());
        entrada::EscribeGrupos(M());
        entrada::EscribeAulas(M());
        entrada::EscribeAsig(M());
        entrada::EscribeAsigProf(M());
        for (plat::Tabla* t : {&M().TablaAsig, &M().TablaNomAsg, &M().TablaAsigProf})
            if (!t->Activa()) t->Abre();
    }
};

// One field of every row of a work table, in the order of `indice` ("" the
// physical order), through a cursor of its own.
inline std::vector<std::string> ColumnaTabla(const char* tabla, const char* campo, const char* indice = "")
{
    plat::Tabla t("Tarvel", tabla);
    t.Abre();
    t.FijaIndice(indice);
    std::vector<std::string> v;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back(t(campo).ComoTexto());
    return v;
}

} // namespace tvtest
