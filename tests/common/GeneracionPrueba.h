#pragma once
// Shared by the search and run tests: a scripted generation interface and a
// checker that every timetable the engine leaves is free of clashes and of
// prohibited cells.
#include "common/EscuelaPrueba.h"
#include "common/EscuelaSintetica.h"
#include "common/SeleccionPrueba.h"
#include "model/Arbol.h"
#include "model/Busqueda.h"
#include "model/Combinaciones.h"
#include "model/Escuela.h"
#include "model/Generacion.h"
#include "model/InterfazGeneracion.h"
#include "model/ParamGen.h"
#include "model/PruebaCelda.h"
#include "model/RunGeneracion.h"
#include "model/ServiciosSolucion.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace gen_prueba {

// Records what the run shows and presses buttons at chosen beats.
struct InterfazPrueba : modelo::InterfazGeneracion
{
    long latidos = 0;
    long pararEn = -1;  // press "&Parar" at this beat
    long saltarEn = -1; // press "S&altar Sesión" at this beat
    int limite = 0;
    int respaldos = 0;
    int cierres = 0;
    int salvados = 0;
    int eleccion = 0;
    int elecciones = 0;
    int dialogos = 0;
    bool ejecutaDialogo = true;
    std::vector<modelo::NivelesVisibles> niveles;
    std::vector<modelo::BotonesGeneracion> botones;
    std::vector<std::string> textos;
    std::vector<int> combinacionesVistas;
    // The run as it was when its dialog closed (a run of GeneraHorario).
    modelo::TRunGeneracion fin;

    void Latido() override
    {
        ++latidos;
        if (latidos == pararEn) modelo::PulsaParar();
        if (latidos == saltarEn) modelo::PulsaSaltar();
    }
    int LimiteSesionSegundos() override { return limite; }
    void MuestraNiveles(const modelo::NivelesVisibles& n) override { niveles.push_back(n); }
    void MuestraBotones(modelo::BotonesGeneracion b) override { botones.push_back(b); }
    void MuestraTexto(const std::string& t) override { textos.push_back(t); }
    void MuestraCombinacionesEncontradas(int n) override { combinacionesVistas.push_back(n); }
    int EligeCombinacion() override
    {
        ++elecciones;
        return eleccion;
    }
    int GuardaRespaldo() override
    {
        ++respaldos;
        // What a writer of the user's save would do; the engine must undo it.
        modelo::EscuelaDelRun().SolucionModificada = 0;
        modelo::EscuelaDelRun().DatosModificados = 0;
        return 1;
    }
    void CierraDialogo() override { ++cierres; }
    void SalvaDatos() override { ++salvados; }
    void MuestraDialogo() override
    {
        ++dialogos;
        if (ejecutaDialogo) modelo::EjecutaSinDialogo();
    }
    void DespuesDelDialogo() override { fin = modelo::RunEnCurso(); }
    bool Mostro(modelo::BotonesGeneracion b) const
    {
        for (auto x : botones)
            if (x == b) return true;
        return false;
    }
};

// Effective entities of a member as the placement primitives write them.
inline int GrupoDe(const modelo::TSesion& s)
{
    if (s.IdGrupoR < modelo::INDETERMINADO) return s.IdGrupoR;
    return s.IdGrupo < modelo::INDETERMINADO ? s.IdGrupo : -1;
}
inline int ProfeDe(const modelo::TSesion& s)
{
    if (s.IdProfR < modelo::INDETERMINADO) return s.IdProfR;
    if (s.IdProf < modelo::INDETERMINADO) return s.IdProf;
    return s.IdProfElegido < modelo::INDETERMINADO ? s.IdProfElegido : -1;
}
inline int AulaDe(const modelo::TSesion& s)
{
    if (s.IdAulaR < modelo::INDETERMINADO) return s.IdAulaR;
    if (s.IdAula < modelo::INDETERMINADO) return s.IdAula;
    return s.IdAulaElegida < modelo::INDETERMINADO ? s.IdAulaElegida : -1;
}

inline bool MismoAnilloDe(int a, int b)
{
    if (a == b) return true;
    int m = a;
    for (int k = 0; k < modelo::MaxPasosAnillo; ++k) {
        m = modelo::Escuela().Sesiones[m].Siguiente;
        if (m == a) return false;
        if (m == b) return true;
    }
    return false;
}

// Empty when the timetable is sound: no group, teacher or room holds two
// rings in one cell, every grid cell that names a session is one of that
// session's own cells, and (with `prohibiciones`) no member stands on a cell
// marked 'x' or 'z' in its group's, teacher's or room's grid ('z' always).
inline std::string CompruebaHorario(bool prohibiciones = true)
{
    std::ostringstream err;
    const int celdas = modelo::CeldasSemana(modelo::Escuela());
    const int celdasDia = modelo::CeldasDia(modelo::Escuela());
    auto cubre = [&](int s, int c) {
        const modelo::TSesion& ses = modelo::Escuela().Sesiones[s];
        if (ses.Posicion < 0) return false;
        const int inicio = ses.Posicion;
        for (int k = 0; k < ses.Duracion; ++k) {
            const int x = inicio + k;
            if (x / celdasDia != inicio / celdasDia) break;
            if (x == c) return true;
        }
        return false;
    };
    auto revisa = [&](modelo::TEntidad* arr, int num, const char* tipo, int (*de)(const modelo::TSesion&)) {
        for (int e = 0; e < num; ++e) {
            if (arr[e].Id == modelo::VACIO || !arr[e].Ocupacion) continue;
            for (int c = 0; c < celdas; ++c) {
                const int v = arr[e].Ocupacion[c];
                if (v < 0) continue;
                if (v > modelo::Escuela().UltimaSesion ||
                    modelo::Escuela().Sesiones[v].Linea >= modelo::MaxLineasAsig) {
                    err << tipo << e << " cell " << c << " names record " << v << "; ";
                    continue;
                }
                if (!cubre(v, c) || de(modelo::Escuela().Sesiones[v]) != e)
                    err << tipo << e << " cell " << c << " holds " << v << " which is not there; ";
            }
        }
    };
    revisa(modelo::Escuela().Grupos, modelo::Escuela().NumGrupos, "group ", GrupoDe);
    revisa(modelo::Escuela().Profes, modelo::Escuela().NumProfes, "teacher ", ProfeDe);
    revisa(modelo::Escuela().Aulas, modelo::Escuela().NumAulas, "room ", AulaDe);

    for (int s = 0; s <= modelo::Escuela().UltimaSesion; ++s) {
        const modelo::TSesion& ses = modelo::Escuela().Sesiones[s];
        if (ses.Linea >= modelo::MaxLineasAsig || ses.Posicion < 0) continue;
        const int ent[3] = {GrupoDe(ses), ProfeDe(ses), AulaDe(ses)};
        modelo::TEntidad* arr[3] = {modelo::Escuela().Grupos, modelo::Escuela().Profes,
                                    modelo::Escuela().Aulas};
        for (int k = 0; k < ses.Duracion; ++k) {
            const int x = ses.Posicion + k;
            if (x / celdasDia != ses.Posicion / celdasDia) break;
            for (int t = 0; t < 3; ++t) {
                if (ent[t] < 0) continue;
                const int v = arr[t][ent[t]].Ocupacion[x];
                if (v < 0 || !MismoAnilloDe(s, v))
                    err << "session " << s << " cell " << x << " clashes with " << v << "; ";
                const char marca = arr[t][ent[t]].Cuadro[x];
                if (marca == 'z' || (prohibiciones && marca == 'x'))
                    err << "session " << s << " on prohibited cell " << x << "; ";
            }
        }
    }
    return err.str();
}

// Everything the run should leave as it found it when a branch fails.
struct Foto
{
    std::vector<int32_t> ocupacion; // free cells read as -1
    std::vector<int32_t> posiciones, profes, aulas;
    std::vector<uint8_t> marcas;

    static Foto Toma()
    {
        Foto f;
        const int celdas = modelo::CeldasSemana(modelo::Escuela());
        for (modelo::TEntidad* arr :
             {modelo::Escuela().Grupos, modelo::Escuela().Profes, modelo::Escuela().Aulas})
            for (int e = 0; e < 8; ++e)
                for (int c = 0; c < celdas; ++c) {
                    const int v = arr[e].Ocupacion[c];
                    f.ocupacion.push_back(v < 0 ? -1 : v);
                }
        for (int s = 0; s <= modelo::Escuela().UltimaSesion; ++s) {
            f.posiciones.push_back(modelo::Escuela().Sesiones[s].Posicion);
            f.profes.push_back(modelo::Escuela().Sesiones[s].IdProfElegido);
            f.aulas.push_back(modelo::Escuela().Sesiones[s].IdAulaElegida);
            f.marcas.push_back(modelo::Escuela().Sesiones[s].Marcas);
        }
        return f;
    }
    bool operator==(const Foto&) const = default;
};

// Nodes from the heap until `quedan` of them were handed out, then one
// failure (and the heap again); -1 never fails.
struct ReservaQueFalla : modelo::TReservaNodos
{
    int quedan = -1;
    modelo::TNodoColoca* Reserva() override
    {
        if (quedan == 0) {
            quedan = -1;
            return nullptr;
        }
        if (quedan > 0) --quedan;
        return modelo::TReservaNodos::Reserva();
    }
};

// A clean state of the run in progress for one test.
inline void IniciaRun(modelo::TModoGeneracion modo = modelo::TModoGeneracion::PonerTodas)
{
    modelo::RunEnCurso() = modelo::TRunGeneracion{};
    modelo::RunEnCurso().ModoGeneracion = modo;
    modelo::IniciaDialogoGeneracion();
    modelo::RunEnCurso().UltimaSesionTratada = -1;
    modelo::Escuela().ParamGen.Poniendo = 1;
    modelo::RunEnCurso().EstadoGeneracion = modelo::EstadoEnMarcha;
    modelo::FijaSemillaGeneracion(7);
    modelo::SiembraAzar(7);
}

// A run of the test's own, in progress while the test lives.
struct ConRun
{
    modelo::TRunGeneracion run;
    modelo::UsaRun usaRun{run};
};

// A fresh 5 x 6 school with the search arrays reserved and a run set up;
// everything the search allocated is released afterwards.
class ConRunPreparado : public ::testing::Test, protected ConRun
{
  protected:
    void SetUp() override { Prepara(5, 6); }
    // A fresh week of `dias` x `horas` with the search arrays reserved and a
    // run of `modo` set up.
    static void Prepara(int dias, int horas,
                        modelo::TModoGeneracion modo = modelo::TModoGeneracion::PonerTodas)
    {
        escuela::Reinicia(dias, horas);
        modelo::ReservaArraysBusqueda(8, 8);
        IniciaRun(modo);
    }
    void TearDown() override
    {
        escuela::SueltaArraysNumerar();
        modelo::LiberaArraysBusqueda(modelo::Escuela());
        modelo::LiberaModelo();
        modelo::CreaModelo();
    }
};

// The test school as a generation finds it, the conditions as a fresh program
// has them and a fixed seed; the model and the preparation's arrays are
// released afterwards.
class ConGeneracion : public ::testing::Test
{
  protected:
    tvtest::SeleccionPrueba seleccion;

    void SetUp() override
    {
        tvtest::CreaEscuelaGeneracion();
        modelo::ReiniciaParamGen();
        modelo::FijaSemillaGeneracion(11);
        seleccion.estado.SesionEditada = -1;
    }
    void TearDown() override
    {
        modelo::FijaSemillaGeneracion(std::nullopt);
        modelo::LiberaArraysNumerar(modelo::Escuela());
        modelo::LiberaModelo();
        modelo::CreaModelo();
        modelo::ReiniciaEstado();
    }
};

} // namespace gen_prueba
