#pragma once
// Shared by the generation-dialog tests: the fixture school in a program
// folder of its own, scripted message boxes and a clock the test moves.
#include "common/CarpetaTemporal.h"
#include "common/EscuelaPrueba.h"
#include "common/GeneracionPrueba.h"
#include "model/Busqueda.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Generacion.h"
#include "model/InterfazGeneracion.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ParamGen.h"
#include "model/RunGeneracion.h"
#include "model/ServiciosSolucion.h"
#include "model/ui/FormIncidencias.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace form_prueba {

// A steady clock that moves only when the test says so.
struct RelojPrueba
{
    std::chrono::steady_clock::time_point base = std::chrono::steady_clock::now();
    std::chrono::milliseconds avance{0};
    // The pump remembers when it last ran: both ends put that on the clock
    // that follows, so no test inherits another's time.
    RelojPrueba()
    {
        plat::InstalaReloj([this] { return base + avance; });
        plat::BombeaYa();
    }
    ~RelojPrueba()
    {
        plat::InstalaReloj({});
        plat::BombeaYa();
    }
    void Avanza(double segundos)
    {
        avance += std::chrono::milliseconds(static_cast<long long>(segundos * 1000));
    }
};

// Closes the incidents window a run may show after its dialog, so a test of
// the whole command never waits on it; counts how often it did.
struct CierraIncidencias
{
    QTimer reloj;
    int cerradas = 0;
    CierraIncidencias()
    {
        reloj.setInterval(20);
        QObject::connect(&reloj, &QTimer::timeout, [this] {
            if (auto* w = qobject_cast<TFormIncidencias*>(QApplication::activeModalWidget())) {
                ++cerradas;
                w->reject();
            }
        });
        reloj.start();
    }
};

// The head of the ring of the `cual`-th session of `linea` that is piece 0.
inline int RingDeLinea(int linea, int cual = 0)
{
    for (int i = 0; i <= modelo::Escuela().UltimaSesion; ++i)
        if (modelo::Escuela().Sesiones[i].Linea == linea && modelo::Escuela().Sesiones[i].Pieza == 0 &&
            cual-- == 0)
            return modelo::BuscaCabezaAnillo(i);
    return -1;
}

// Distinct colours, so a rendering tells the subjects apart.
inline void ColoreaAsignaturas()
{
    const int32_t colores[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    for (int i = 0; i < modelo::Escuela().NumNomAsig && i < 6; ++i)
        modelo::Escuela().NomAsig[i].COLORFONDO = colores[i];
}

inline void CreaEscuela()
{
    tvtest::CreaEscuelaGeneracion();
    ColoreaAsignaturas();
}

class FormularioGeneracion : public gen_prueba::ConGeneracion
{
  protected:
    void SetUp() override
    {
        dirAnterior_ = plat::DirPrograma();
        plat::FijaDirPrograma(carpeta_.Ruta());
        ConGeneracion::SetUp();
        ColoreaAsignaturas();
        modelo::Escuela().Potencia = 1;
        modelo::SiembraAzar(11);
        modelo::RunEnCurso() = modelo::TRunGeneracion{};
    }
    void TearDown() override
    {
        ConGeneracion::TearDown();
        modelo::ReiniciaParamGen();
        plat::FijaDirPrograma(dirAnterior_);
    }

    // What GeneraHorario does before it shows the dialog.
    static void PreparaRun(modelo::TModoGeneracion modo)
    {
        modelo::RunEnCurso().ModoGeneracion = modo;
        modelo::RunEnCurso().UltimaSesionTratada = -1;
        modelo::Escuela().PreguntarComprobaciones = modo == modelo::TModoGeneracion::PonerTodas ? 1 : 0;
        modelo::IniciaDialogoGeneracion();
    }

    // A whole timetable placed without any window.
    static void GeneraSinVentana()
    {
        modelo::InterfazSinDialogo ui;
        modelo::GeneraHorario(modelo::Escuela(), modelo::TModoGeneracion::PonerTodas, ui);
        ASSERT_EQ(tvtest::SesionesSinColocar(), 0);
    }

    // The run the dialog tests drive without GeneraHorario.
    modelo::TRunGeneracion run_;
    modelo::UsaRun usaRun_{run_};
    tvtest::CarpetaTemporal carpeta_;
    std::filesystem::path dirAnterior_;
    plat::Contestador contesta_{plat::Respuesta::Si};
};

} // namespace form_prueba
