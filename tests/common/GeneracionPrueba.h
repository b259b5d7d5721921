#pragma once
// Shared by the search and run tests: a scripted generation interface and a
// checker that every timetable the engine leaves is free of clashes and of
// prohibited cells.
#include "common/EscuelaPrueba.h"
#include "common/EscuelaSintetica.h"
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
struct InterfazPrueba : InterfazGeneracion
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
    std::vector<NivelesVisibles> niveles;
    std::vector<BotonesGeneracion> botones;
    std::vector<std::string> textos;
    std::vector<int> combinacionesVistas;
    // The run as it was when its dialog closed (a run of GeneraHorario).
    TRunGeneracion fin;

    void Latido() override
    {
        ++latidos;
        if (latidos == pararEn) PulsaParar();
        if (latidos == saltarEn) PulsaSaltar();
    }
    int LimiteSesionSegundos() override { return limite; }
    void MuestraNiveles(const NivelesVisibles& n) override { niveles.push_back(n); }
    void MuestraBotones(BotonesGeneracion b) override { botones.push_back(b); }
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
        EscuelaDelRun().SolucionModificada = 0;
        EscuelaDelRun().DatosModificados = 0;
        return 1;
    }
    void CierraDialogo() override { ++cierres; }
    void SalvaDatos() override { ++salvados; }
    void MuestraDialogo() override
    {
        ++dialogos;
        if (ejecutaDialogo) EjecutaSinDialogo();
    }
    void DespuesDelDialogo() override { fin = RunEnCurso(); }
    bool Mostro(BotonesGeneracion b) const
    {
        for (auto x : botones)
            if (x == b) return true;
        return false;
    }
};

// Effective entities of a member as the placement primitives write them.
inline int GrupoDe(const TSesion& s)
{
    if (s.IdGrupoR < INDETERMINADO) return s.IdGrupoR;
    return s.IdGrupo < INDETERMINADO ? s.IdGrupo : -1;
}
inline int ProfeDe(const TSesion& s)
{
    if (s.IdProfR < INDETERMINADO) return s.IdProfR;
    if (s.IdProf < INDETERMINADO) return s.IdProf;
    return s.IdProfElegido < INDETERMINADO ? s.IdProfElegido : -1;
}
inline int AulaDe(const TSesion& s)
{
    if (s.IdAulaR < INDETERMINADO) return s.IdAulaR;
    if (s.IdAula < INDETERMINADO) return s.IdAula;
    return s.IdAulaElegida < INDETERMINADO ? s.IdAulaElegida : -1;
}

inline bool MismoAnilloDe(int a, int b)
{
    if (a == b) return true;
    int m = a;
    for (int k = 0; k < MaxPasosAnillo; ++k) {
        m = Escuela().Sesiones[m].Siguiente;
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
    const int celdas = CeldasSemana();
    const int celdasDia = CeldasDia();
    auto cubre = [&](int s, int c) {
        const TSesion& ses = Escuela().Sesiones[s];
        if (ses.Posicion < 0) return false;
        const int inicio = ses.Posicion;
        for (int k = 0; k < ses.Duracion; ++k) {
            const int x = inicio + k;
            if (x / celdasDia != inicio / celdasDia) break;
            if (x == c) return true;
        }
        return false;
    };
    auto revisa = [&](TEntidad* arr, int num, const char* tipo, int (*de)(const TSesion&)) {
        for (int e = 0; e < num; ++e) {
            if (arr[e].Id == VACIO || !arr[e].Ocupacion) continue;
            for (int c = 0; c < celdas; ++c) {
                const int v = arr[e].Ocupacion[c];
                if (v < 0) continue;
                if (v > Escuela().UltimaSesion || Escuela().Sesiones[v].Linea >= MaxLineasAsig) {
                    err << tipo << e << " cell " << c << " names record " << v << "; ";
                    continue;
                }
                if (!cubre(v, c) || de(Escuela().Sesiones[v]) != e)
                    err << tipo << e << " cell " << c << " holds " << v << " which is not there; ";
            }
        }
    };
    revisa(Escuela().Grupos, Escuela().NumGrupos, "group ", GrupoDe);
    revisa(Escuela().Profes, Escuela().NumProfes, "teacher ", ProfeDe);
    revisa(Escuela().Aulas, Escuela().NumAulas, "room ", AulaDe);

    for (int s = 0; s <= Escuela().UltimaSesion; ++s) {
        const TSesion& ses = Escuela().Sesiones[s];
        if (ses.Linea >= MaxLineasAsig || ses.Posicion < 0) continue;
        const int ent[3] = {GrupoDe(ses), ProfeDe(ses), AulaDe(ses)};
        TEntidad* arr[3] = {Escuela().Grupos, Escuela().Profes, Escuela().Aulas};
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
        const int celdas = CeldasSemana();
        for (TEntidad* arr : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
            for (int e = 0; e < 8; ++e)
                for (int c = 0; c < celdas; ++c) {
                    const int v = arr[e].Ocupacion[c];
                    f.ocupacion.push_back(v < 0 ? -1 : v);
                }
        for (int s = 0; s <= Escuela().UltimaSesion; ++s) {
            f.posiciones.push_back(Escuela().Sesiones[s].Posicion);
            f.profes.push_back(Escuela().Sesiones[s].IdProfElegido);
            f.aulas.push_back(Escuela().Sesiones[s].IdAulaElegida);
            f.marcas.push_back(Escuela().Sesiones[s].Marcas);
        }
        return f;
    }
    bool operator==(const Foto&) const = default;
};

// Nodes from the heap until `quedan` of them were handed out, then one
// failure (and the heap again); -1 never fails.
struct ReservaQueFalla : TReservaNodos
{
    int quedan = -1;
    TNodoColoca* Reserva() override
    {
        if (quedan == 0) {
            quedan = -1;
            return nullptr;
        }
        if (quedan > 0) --quedan;
        return TReservaNodos::Reserva();
    }
};

// A clean state of the run in progress for one test.
inline void IniciaRun(TModoGeneracion modo = TModoGeneracion::PonerTodas)
{
    RunEnCurso() = TRunGeneracion{};
    RunEnCurso().ModoGeneracion = modo;
    IniciaDialogoGeneracion();
    RunEnCurso().UltimaSesionTratada = -1;
    Escuela().ParamGen.Poniendo = 1;
    RunEnCurso().EstadoGeneracion = EstadoEnMarcha;
    FijaSemillaGeneracion(7);
    SiembraAzar(7);
}

// A run of the test's own, in progress while the test lives.
struct ConRun
{
    TRunGeneracion run;
    UsaRun usaRun{run};
};

// A fresh 5 x 6 school with the search arrays reserved and a run set up;
// everything the search allocated is released afterwards.
class ConRunPreparado : public ::testing::Test, protected ConRun
{
  protected:
    void SetUp() override { Prepara(5, 6); }
    // A fresh week of `dias` x `horas` with the search arrays reserved and a
    // run of `modo` set up.
    static void Prepara(int dias, int horas, TModoGeneracion modo = TModoGeneracion::PonerTodas)
    {
        escuela::Reinicia(dias, horas);
        ReservaArraysBusqueda(8, 8);
        IniciaRun(modo);
    }
    void TearDown() override
    {
        escuela::SueltaArraysNumerar();
        LiberaArraysBusqueda();
        LiberaModelo();
        CreaModelo();
    }
};

// The test school as a generation finds it, the conditions as a fresh program
// has them and a fixed seed; the model and the preparation's arrays are
// released afterwards.
class ConGeneracion : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        tvtest::CreaEscuelaGeneracion();
        ReiniciaParamGen();
        FijaSemillaGeneracion(11);
        SesionEditada = -1;
    }
    void TearDown() override
    {
        FijaSemillaGeneracion(std::nullopt);
        LiberaArraysNumerar();
        LiberaModelo();
        CreaModelo();
        ReiniciaEstado();
    }
};

} // namespace gen_prueba
