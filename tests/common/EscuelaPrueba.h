#pragma once
// A small school for tests of the preparation, the placement and the
// generation: three groups, six teachers, four rooms, one plain connection
// (EF of 1A and 1B), one flexible connection (REL / ALT of 2A on two levels),
// one line with an undetermined teacher served by a subject-teacher row, and a
// break before the fourth hour. Five days of six hours, whole hours.
//
//   line  subject group teacher room  hours sessions   connection
//   0     MAT     1A    P1      A1    4     1111
//   1     MAT     1B    P1      A2    4     22
//   2     LEN     1A    P2      A1    3     3
//   3     LEN     1B    P2      A2    3     111
//   4     ING     1A    *       A1    2     11
//   5     EF      1A    P3      GIM   2     11         NCON 1, SESICON 11
//   6     EF      1B    P4      A3    2     11         NCON 1, SESICON 11
//   7     REL     2A    P5      A3    1     1          NCONFLEX 2 level 1
//   8     ALT     2A    P6      A2    1     1          NCONFLEX 2 level 2
//   9     MAT     2A    P1      A3    3     21
#include "ModeloVacio.h"
#include "Restaura.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Numerar.h"

#include <cstring>
#include <string>
#include <vector>

namespace tvtest {

using modelo::Apila;
using modelo::BorraSolucion;
using modelo::BuscaCabezaAnillo;
using modelo::CeldasDia;
using modelo::CeldasSemana;
using modelo::ColocaAnillo;
using modelo::Escuela;
using modelo::INDETERMINADO;
using modelo::MaxLineasAsig;
using modelo::Numerar;
using modelo::ReconstruyeBloquesDia;
using modelo::TAsigProf;
using modelo::TEntidad;
using modelo::TLineaAsig;
using modelo::TNombreAsig;
using modelo::TSesion;
using modelo::VACIO;

inline void CopiaTexto(char* destino, size_t tam, const std::string& texto)
{
    std::memset(destino, 0, tam);
    std::memcpy(destino, texto.data(), texto.size() < tam - 1 ? texto.size() : tam - 1);
}

template <size_t N> inline void Pon(char (&destino)[N], const std::string& texto)
{
    CopiaTexto(destino, N, texto);
}

inline int AnadeNomAsig(const std::string& abrev, const std::string& nombre = "")
{
    const int i = Escuela().NumNomAsig++;
    TNombreAsig& n = Escuela().NomAsig[i];
    n.Id = i;
    Pon(n.ABREV, abrev);
    Pon(n.NOMBRE, nombre.empty() ? abrev : nombre);
    n.POND = 1;
    return i;
}

// A teacher, group or room in the next free slot of its array; its row in the
// work table is its slot + 1.
inline int AnadeEntidad(TEntidad* e, int& num, const std::string& abrev)
{
    const int i = num++;
    e[i].Id = i;
    e[i].N = i + 1;
    Pon(e[i].ABREV, abrev);
    return i;
}

// A group of a level and course; its letter is the abbreviation's last character.
inline int AnadeGrupo(const std::string& abrev, const std::string& nivel, const std::string& curso)
{
    const int i = AnadeEntidad(Escuela().Grupos, Escuela().NumGrupos, abrev);
    CopiaTexto(Escuela().Grupos[i].NIVEL(), 6, nivel);
    CopiaTexto(Escuela().Grupos[i].CURSO(), 4, curso);
    if (!abrev.empty()) Escuela().Grupos[i].GRUPO()[0] = abrev.back();
    return i;
}

// A subject line in the next slot; returns its index.
inline int AnadeLinea(const std::string& asig, const std::string& grup, const std::string& prof,
                      const std::string& aula, const std::string& horas, const std::string& sesi,
                      int ncon = VACIO, int nconflex = VACIO, int nivel = VACIO,
                      const std::string& sesicon = "", char tipo = 0)
{
    const int i = Escuela().NumLineasAsig++;
    TLineaAsig& l = Escuela().LineasAsig[i];
    l.ID = i;
    Pon(l.ASIG, asig);
    Pon(l.GRUP, grup);
    Pon(l.PROF, prof);
    Pon(l.AULA, aula);
    Pon(l.NHORAS, horas);
    Pon(l.SESI, sesi);
    Pon(l.SESICON, sesicon);
    l.NCON = static_cast<int16_t>(ncon);
    l.NCONFLEX = static_cast<int16_t>(nconflex);
    l.NIVELCON = static_cast<int16_t>(nivel);
    l.TIPO = tipo;
    return i;
}

inline void CreaEscuelaPrueba()
{
    ModeloVacio();
    Escuela().ProfIndeterminado = 1;
    Escuela().ConexionesFlexibles = 1;
    Escuela().Corte1 = 3;
    ReconstruyeBloquesDia();

    for (const char* a : {"MAT", "LEN", "ING", "EF", "REL", "ALT"})
        AnadeNomAsig(a);
    AnadeGrupo("1A", "ESO", "1");
    AnadeGrupo("1B", "ESO", "1");
    AnadeGrupo("2A", "ESO", "2");
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6"})
        AnadeEntidad(Escuela().Profes, Escuela().NumProfes, p);
    for (const char* a : {"A1", "A2", "A3", "GIM"})
        AnadeEntidad(Escuela().Aulas, Escuela().NumAulas, a);

    // English of the first course: P5 teaches its one group, P6 none.
    TAsigProf& ap = Escuela().AsigProf[Escuela().NumAsigProf];
    ap.ID = Escuela().NumAsigProf++;
    ap.IdNomAsig = 2;
    Pon(ap.ASIG, "ING");
    Pon(ap.NIVEL, "ESO");
    Pon(ap.CURSO, "1");
    Pon(ap.PR[0], "P5");
    Pon(ap.PR[1], "P6");
    ap.IdProfes[0] = 4;
    ap.IdProfes[1] = 5;
    ap.NGR[0] = 1;

    AnadeLinea("MAT", "1A", "P1", "A1", "4", "1111");
    AnadeLinea("MAT", "1B", "P1", "A2", "4", "22");
    AnadeLinea("LEN", "1A", "P2", "A1", "3", "3");
    AnadeLinea("LEN", "1B", "P2", "A2", "3", "111");
    AnadeLinea("ING", "1A", "*", "A1", "2", "11");
    AnadeLinea("EF", "1A", "P3", "GIM", "2", "11", 1, VACIO, VACIO, "11");
    AnadeLinea("EF", "1B", "P4", "A3", "2", "11", 1, VACIO, VACIO, "11");
    AnadeLinea("REL", "2A", "P5", "A3", "1", "1", VACIO, 2, 1, "1");
    AnadeLinea("ALT", "2A", "P6", "A2", "1", "1", VACIO, 2, 2, "1");
    AnadeLinea("MAT", "2A", "P1", "A3", "3", "21");
    Escuela().HayDatos = 1;
    Escuela().RecalcularClaves = 1;
}

// The test school with the daily maximum a teacher gets from data entry, as
// a generation finds it.
inline void CreaEscuelaGeneracion()
{
    CreaEscuelaPrueba();
    for (int p = 0; p < Escuela().NumProfes; ++p)
        Escuela().Profes[p].MAXHDIA = Escuela().MaxHorasProfDia;
}

// Builds the sessions as a generation does before it places any (keys,
// difficulty order, rings), without asking about the checks. 1 on success.
inline int ConstruyeSesiones()
{
    Escuela().RecalcularClaves = 1;
    Restaura sinPreguntar(Escuela().PreguntarComprobaciones, 0);
    BorraSolucion(0);
    if (!Numerar(Escuela())) return 0;
    return Apila(Escuela());
}

// The sessions of subject line `linea`, in record order.
inline std::vector<int> SesionesDeLinea(int linea)
{
    std::vector<int> r;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].Linea == linea) r.push_back(i);
    return r;
}

// Sessions of real lines left unplaced, and placed.
inline int SesionesSinColocar()
{
    int n = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].Linea < MaxLineasAsig && Escuela().Sesiones[i].Posicion == -1) ++n;
    return n;
}
inline int SesionesColocadas()
{
    int n = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i)
        if (Escuela().Sesiones[i].Linea < MaxLineasAsig && Escuela().Sesiones[i].Posicion >= 0) ++n;
    return n;
}

// Whether ring `s` (built by Apila: its records are consecutive, the first
// links to the last) fits at ring cell `c` without touching an occupied cell.
inline bool CabeAnillo(int s, int c)
{
    const int u = 2 - Escuela().MediasHoras;
    const int dia = c / CeldasDia(Escuela());
    int i = s;
    do {
        const TSesion& m = Escuela().Sesiones[i];
        if (m.Linea >= 0 && m.Linea < MaxLineasAsig) {
            const int inicio = c + u * (m.Desplazamiento + m.Pieza);
            for (int j = inicio; j < inicio + m.Duracion; ++j) {
                if (j >= CeldasSemana(Escuela()) || j / CeldasDia(Escuela()) != dia) return false;
                if (m.IdGrupo < INDETERMINADO && Escuela().Grupos[m.IdGrupo].Ocupacion[j] != -1) return false;
                if (m.IdProf < INDETERMINADO && Escuela().Profes[m.IdProf].Ocupacion[j] >= 0) return false;
                if (m.IdAula < INDETERMINADO && Escuela().Aulas[m.IdAula].Ocupacion[j] >= 0) return false;
            }
        }
        i = m.Siguiente;
    } while (i != s);
    return true;
}

// Places every ring at the first whole-hour cell where it fits, first ring
// first; returns how many rings found no cell.
inline int ColocaTodoSinChoques()
{
    int sinSitio = 0;
    for (int s = 0; s <= Escuela().UltimaSesion; ++s) {
        if (Escuela().Sesiones[s].Siguiente < s) continue; // not the first record of its ring
        bool puesto = false;
        for (int c = 0; c < CeldasSemana(Escuela()) && !puesto; c += 2)
            if (CabeAnillo(s, c)) {
                ColocaAnillo(s, c);
                puesto = Escuela().Sesiones[BuscaCabezaAnillo(s)].Posicion != -1;
            }
        if (!puesto) ++sinSitio;
    }
    return sinSitio;
}

} // namespace tvtest
