#pragma once
// A small school for the hand edits of a timetable: two groups, two teachers,
// two rooms, subjects, the helpers that build lines whose teacher is still to
// be chosen, a scripted InterfazEdicion (the report's answer, what it showed,
// the generation runs asked for) and a whole picture of what a put may change.
#include "common/EscuelaSintetica.h"
#include "common/Restaura.h"
#include "model/Combinaciones.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/PruebaCeldaManual.h"
#include "model/ServiciosSolucion.h"
#include "platform/Mensajes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tvtest {

using modelo::CeldasSemana;
using modelo::CuentaUsosAnillo;
using modelo::Escuela;
using modelo::EstadoEditor;
using modelo::INDETERMINADO;
using modelo::InstalaElectorAula;
using modelo::InstalaInterfazEdicion;
using modelo::InterfazEdicion;
using modelo::LiberaModelo;
using modelo::LimpiaDesplazadas;
using modelo::MaxAsigProf;
using modelo::MaxTextosLibres;
using modelo::mrOk;
using modelo::NuevoTextoLibre;
using modelo::OlvidaEleccionesAula;
using modelo::PonSesionEditada;
using modelo::RecorreAnillo;
using modelo::TAsigProf;
using modelo::TEntidad;
using modelo::TInformeColocacion;
using modelo::TSesion;
using modelo::TTextoLibre;
using modelo::TTextosSesion;
using modelo::VaciaTextoLibre;

class EdicionGuionada : public InterfazEdicion
{
  public:
    int respuesta = mrOk;
    std::vector<TInformeColocacion> informes;
    std::vector<std::string> modos;
    std::string estado, panel;
    int textos = 0;

    int MuestraInforme(const TInformeColocacion& i) override
    {
        informes.push_back(i);
        return respuesta;
    }
    void MuestraTextosEditados(const std::string& e, const std::string& p) override
    {
        estado = e;
        panel = p;
        ++textos;
    }
    void GeneraHorario(modelo::TModoGeneracion m) override { modos.push_back(modelo::NombreModo(m)); }
};

class EdicionManual : public ::testing::Test
{
  public:
    void SetUp() override
    {
        escuela::Reinicia(5, 6);
        for (int i = 0; i < MaxTextosLibres; ++i)
            VaciaTextoLibre(Escuela().TextosLibres[i]);
        g = escuela::Grupo("1A");
        g2 = escuela::Grupo("1B");
        t = escuela::Profe("P1");
        t2 = escuela::Profe("P2");
        r = escuela::Aula("A1");
        r2 = escuela::Aula("A2");
        mat = escuela::Asignatura("MAT");
        len = escuela::Asignatura("LEN");
        EstadoEditor().SesionPorPoner = -1;
        VaciaTextoLibre(EstadoEditor().CopiaTextoLibre);
        EstadoEditor().TextosEditados = TTextosSesion{};
        LimpiaDesplazadas(0);
        ui = EdicionGuionada{};
        anterior_ = InstalaInterfazEdicion(&ui);
    }
    void TearDown() override
    {
        InstalaInterfazEdicion(anterior_);
        InstalaElectorAula({});
        OlvidaEleccionesAula();
        EstadoEditor().SesionPorPoner = -1;
        VaciaTextoLibre(EstadoEditor().CopiaTextoLibre);
        EstadoEditor().TextosEditados = TTextosSesion{};
        LimpiaDesplazadas(0);
        escuela::RestauraGlobales();
        LiberaModelo();
    }

    // An own session of `horas` hours of a new line.
    int Nueva(int asig, int grupo, int prof, int aula, int horas = 1)
    {
        return escuela::Sesion(escuela::Linea(asig, grupo, prof, aula, 3), 2 * horas);
    }
    // A line whose teacher is chosen from subject-teacher row `fila` (one
    // candidate, `prof`, for up to two groups), and one session of it.
    int Indeterminada(int asig, int grupo, int aula, int fila, int prof, int horas = 1)
    {
        const int linea = escuela::Linea(asig, grupo, INDETERMINADO, aula, 3);
        TAsigProf& a = Escuela().AsigProf[fila];
        a.ID = fila;
        a.IdNomAsig = asig;
        a.IdProfes[0] = prof;
        a.NGR[0] = 2;
        if (fila + 1 > Escuela().NumAsigProf) Escuela().NumAsigProf = fila + 1;
        return SesionDe(linea, fila, horas);
    }
    // Another session of a line made by Indeterminada.
    int SesionDe(int linea, int fila, int horas = 1)
    {
        const int s = escuela::Sesion(linea, 2 * horas);
        for (int i = s; i <= Escuela().UltimaSesion; ++i)
            Escuela().Sesiones[i].FilaAsigProf = fila;
        return s;
    }
    // Places a ring whose teacher was chosen, counting the use as a run would.
    void PonElegida(int s, int prof, int celda)
    {
        RecorreAnillo(s, [&](int, TSesion& m) { m.IdProfElegido = prof; });
        ASSERT_TRUE(escuela::Pon(s, celda));
        CuentaUsosAnillo(s);
    }
    int Usos(int fila) const { return Escuela().AsigProf[fila].Usos[0]; }
    // As the put command does: the moves of the edit start empty.
    int PonEn(int dia, int hora, const TEntidad* entidades, int entidad)
    {
        LimpiaDesplazadas(1);
        return PonSesionEditada(dia, 2 * hora, entidades, entidad);
    }
    // A free text of `entidades`' record at a cell, with a first line.
    int Texto(const TEntidad* entidades, int entidad, int celda, const char* linea)
    {
        const int i = NuevoTextoLibre();
        TTextoLibre& x = Escuela().TextosLibres[i];
        x.Posicion = static_cast<int16_t>(celda);
        if (entidades == Escuela().Profes) x.IdProf = entidad;
        if (entidades == Escuela().Grupos) x.IdGrupo = entidad;
        if (entidades == Escuela().Aulas) x.IdAula = entidad;
        std::strncpy(x.Lineas[0], linea, sizeof x.Lineas[0] - 1);
        return i;
    }

    // Everything a put may change, flattened: sessions (place, marks, chosen
    // teacher and room), every grid in use, the uses of every row and the
    // free texts.
    static std::vector<long long> Estado()
    {
        std::vector<long long> v;
        for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
            const TSesion& s = Escuela().Sesiones[i];
            v.insert(v.end(), {s.Posicion, s.Marcas, s.IdProfElegido, s.IdAulaElegida});
        }
        for (const auto& [arr, n] : {std::pair{Escuela().Grupos, Escuela().NumGrupos},
                                     {Escuela().Profes, Escuela().NumProfes},
                                     {Escuela().Aulas, Escuela().NumAulas}})
            for (int e = 0; e < n; ++e)
                v.insert(v.end(), arr[e].Ocupacion, arr[e].Ocupacion + CeldasSemana(Escuela()));
        for (int f = 0; f < MaxAsigProf; ++f)
            v.insert(v.end(), Escuela().AsigProf[f].Usos, Escuela().AsigProf[f].Usos + 10);
        for (int i = 0; i < MaxTextosLibres; ++i) {
            const TTextoLibre& x = Escuela().TextosLibres[i];
            if (x.Posicion == -1) continue;
            v.insert(v.end(), {i, x.Posicion, x.IdProf, x.IdGrupo, x.IdAula, x.Lineas[0][0]});
        }
        return v;
    }
    static std::vector<std::string> Lineas(const TInformeColocacion& i) { return i.Lineas; }

    EdicionGuionada ui;
    int g = 0, g2 = 0, t = 0, t2 = 0, r = 0, r2 = 0, mat = 0, len = 0;

  private:
    InterfazEdicion* anterior_ = nullptr;
};

} // namespace tvtest
