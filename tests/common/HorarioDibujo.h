#pragma once
// A timetable built by hand for the tests of what the grids draw: entities,
// subject lines with their references already resolved, and rings of pieces
// placed straight into the occupancy grids. No preparation runs, so each test
// states exactly the sessions it draws.
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ServiciosSolucion.h"

#include <cstring>
#include <string>

namespace tvtest {

using modelo::BorraSolucion;
using modelo::CeldasDia;
using modelo::ColocaAnillo;
using modelo::CopiaCampo;
using modelo::CreaModelo;
using modelo::Escuela;
using modelo::EstadoEditor;
using modelo::IdiomaActual;
using modelo::LiberaModelo;
using modelo::MaxTextosLibres;
using modelo::Paso;
using modelo::ReconstruyeBloquesDia;
using modelo::RegistroDeLinea;
using modelo::ReiniciaEstado;
using modelo::TEntidad;
using modelo::TextosPresentacionPorDefecto;
using modelo::TLineaAsig;
using modelo::TNombreAsig;
using modelo::TSesion;
using modelo::TTextoLibre;
using modelo::VACIO;

class HorarioDibujo
{
  public:
    // An empty model of `dias` x `horas`, whole hours, no cuts, default hour
    // texts and day names, an empty permutation list.
    void Prepara(int dias = 5, int horas = 6, int medias = 0)
    {
        LiberaModelo();
        CreaModelo();
        ReiniciaEstado();
        BorraSolucion(1);
        Escuela().NumDias = dias;
        Escuela().NumHoras = horas;
        Escuela().MediasHoras = Escuela().SesionesMitadHora = medias;
        Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = Escuela().Corte4 = Escuela().Corte5 =
            Escuela().Corte6 = 0;
        ReconstruyeBloquesDia();
        TextosPresentacionPorDefecto();
        const char* dias7[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
        for (int i = 0; i < 7; ++i)
            CopiaCampo(IdiomaActual().NombresDias[i], dias7[i]);
        for (auto& p : EstadoEditor().ListaPermutacion)
            p = {-1, -1};
        sesiones_ = 0;
    }
    ~HorarioDibujo() { LiberaModelo(); }

    static int Entidad(TEntidad* arr, int& num, const std::string& abrev, const std::string& nombre = "")
    {
        const int i = num++;
        TEntidad& e = arr[i];
        e.Id = i;
        e.N = i + 1;
        Copia(e.ABREV, sizeof e.ABREV, abrev);
        Copia(e.Nombre, sizeof e.Nombre, nombre.empty() ? abrev : nombre);
        std::memset(e.Cuadro, '.', sizeof e.Cuadro);
        return i;
    }
    static int Profe(const std::string& abrev, const std::string& nombre = "")
    {
        return Entidad(Escuela().Profes, Escuela().NumProfes, abrev, nombre);
    }
    static int Aula(const std::string& abrev) { return Entidad(Escuela().Aulas, Escuela().NumAulas, abrev); }
    // A group whose GRUPO letter is `letra`.
    static int Grupo(const std::string& abrev, const std::string& letra = "")
    {
        const int i = Entidad(Escuela().Grupos, Escuela().NumGrupos, abrev);
        std::memset(Escuela().Grupos[i].Nombre, 0, sizeof Escuela().Grupos[i].Nombre);
        Copia(Escuela().Grupos[i].GRUPO(), 2, letra);
        return i;
    }
    static int Asignatura(const std::string& abrev, int32_t fondo = 0x00FFFFFF, int32_t tinta = 0)
    {
        const int i = Escuela().NumNomAsig++;
        TNombreAsig& n = Escuela().NomAsig[i];
        n.Id = i;
        Copia(n.ABREV, sizeof n.ABREV, abrev);
        Copia(n.ABREV8, sizeof n.ABREV8, abrev);
        Copia(n.NOMBRE, sizeof n.NOMBRE, abrev);
        n.COLORFONDO = fondo;
        n.COLORFUENT = tinta;
        return i;
    }
    static int Linea(int asig, int grupo, int prof, int aula, int nalum = 0, int ncon = VACIO)
    {
        const int i = Escuela().NumLineasAsig++;
        TLineaAsig& l = Escuela().LineasAsig[i];
        std::memset(static_cast<void*>(&l), 0, sizeof l);
        l.ID = i;
        l.IdNomAsig = asig;
        l.IdGrupo = grupo;
        l.IdProf = prof;
        l.IdAula = aula;
        l.NALUM = static_cast<int16_t>(nalum);
        l.NCON = static_cast<int16_t>(ncon);
        l.NCONFLEX = static_cast<int16_t>(VACIO);
        return i;
    }

    // A ring of `piezas` pieces of one step each; the pieces of `otras`
    // lines, when given, join the same ring (a session of several lines at
    // once). Returns the ring's first session.
    int Anillo(int linea, int piezas, std::initializer_list<int> otras = {})
    {
        const int primero = sesiones_;
        auto pieza = [&](int l, int k) {
            TSesion& s = Escuela().Sesiones[sesiones_];
            RegistroDeLinea(s, l);
            s.NCON = Escuela().LineasAsig[l].NCON;
            s.NCONFLEX = Escuela().LineasAsig[l].NCONFLEX;
            s.Duracion = static_cast<int8_t>(Paso(Escuela()));
            s.Pieza = static_cast<int16_t>(k);
            s.NumPiezas = static_cast<int16_t>(piezas);
            ++sesiones_;
        };
        for (int k = 0; k < piezas; ++k)
            pieza(linea, k);
        for (int l : otras)
            for (int k = 0; k < piezas; ++k)
                pieza(l, k);
        for (int i = primero; i < sesiones_; ++i)
            Escuela().Sesiones[i].Siguiente = i + 1 < sesiones_ ? i + 1 : primero;
        Escuela().UltimaSesion = sesiones_ - 1;
        return primero;
    }
    // Places a ring at hour `hora` (0-based) of day `dia`, first half-hour.
    static void Pon(int sesion, int dia, int hora, int media = 0)
    {
        ColocaAnillo(sesion, dia * CeldasDia(Escuela()) + 2 * hora + media);
    }
    static int TextoLibre(int dia, int celda, int prof, int grupo, int aula,
                          std::initializer_list<const char*> lineas)
    {
        for (int i = 0; i < MaxTextosLibres; ++i) {
            TTextoLibre& t = Escuela().TextosLibres[i];
            if (t.Posicion != -1) continue;
            t.Posicion = static_cast<int16_t>(dia * CeldasDia(Escuela()) + celda);
            t.IdProf = prof;
            t.IdGrupo = grupo;
            t.IdAula = aula;
            std::memset(t.Lineas, 0, sizeof t.Lineas);
            int k = 0;
            for (const char* l : lineas)
                Copia(t.Lineas[k++], sizeof t.Lineas[0], l);
            return i;
        }
        return -1;
    }

  private:
    static void Copia(char* d, size_t n, const std::string& s)
    {
        std::memset(d, 0, n);
        std::memcpy(d, s.data(), std::min(s.size(), n - 1));
    }
    int sesiones_ = 0;
};

} // namespace tvtest
