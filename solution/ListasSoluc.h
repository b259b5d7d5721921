#pragma once
// The report lists of a solution window as plain code: which sessions each
// of the eight session lists holds and what its row says, the teacher
// figures of "Info. prof" and the free hours of "Prof. disp", the captions
// and visible columns of the lists, and the fill of their work tables.
// The windows only show the tables (solution/ui/ListasSoluc.cpp); the
// benchmark fills them headless.
#include "model/Modelo.h"

#include <array>
#include <string>
#include <vector>

namespace plat {
class Tabla;
}

namespace entrada {
class TDataMod;
}

namespace solucion {

enum class TListaSolucion {
    SinColocar,
    Colocadas,
    Fijas,
    Marcadas,
    Libres, // "Reasignadas"
    NoProhib,
    NoPref,
    NoAlter,
    InfoProf,
    ProfDisp,
    Ninguna,
};
inline constexpr int NumListasSolucion = 10;

// The list name the window keeps while a list is the last one filled
// ("sincolocar", "colocadas", ...); "" for Ninguna.
const char* NombreLista(TListaSolucion l);
TListaSolucion ListaDeNombre(const std::string& nombre);
// The eight lists of sessions (all but the two teacher lists).
bool EsListaSesiones(TListaSolucion l);
// The data module's table of a list (nullptr for Ninguna).
plat::Tabla* TablaDeLista(entrada::TDataMod& m, TListaSolucion l);
// The component name of that table ("TablaSinColocar", ...).
const char* ComponenteDeLista(TListaSolucion l);

// ---- the session lists ----

// A session record that heads its block (a subject line, piece 0 or less).
bool CabezaDeBloque(int sesion);
// Whether block head `sesion` stands in list `l` (false for the teacher lists).
bool EnLista(TListaSolucion l, int sesion);

// One row of a session list, in the tables' field order.
struct TFilaSesion
{
    int POSICION = -1;
    int NUM = 0;
    std::string ASIG, PROF, PROFR, GRUP, GRUPR, AULA, AULAR, SESION, TIPO, CON, CONFLEX, NIVELCON, DIAHORA;
};
// The row of session `sesion` numbered `num`.
TFilaSesion FilaSesion(int sesion, int num);
// The rows of a session list, in ascending session index, numbered from 1.
std::vector<TFilaSesion> FilasLista(TListaSolucion l);
// "Lunes (1.0)": the day name and the hour of a placed cell, counted from 1
// with .5 for a start at the half hour; "......." for -1.
std::string DiaHoraDeCelda(int posicion);

// ---- the teacher lists ----

struct TFilaInfoProf
{
    int NUM = 0;
    std::string PROF, NOMPROF;
    double PUESTAS = 0, SINPONER = 0, HUECOS = 0, PERMANEN = 0, HDISPEXT = 0;
    std::string MAXMIN;
};
std::vector<TFilaInfoProf> FilasInfoProf();
// "Si / No": whether the teacher's fullest day keeps within the daily
// maximum and the emptiest reaches the daily minimum.
std::string MaxMinProfesor(int prof);

inline constexpr int DiasProfDisp = 7;
inline constexpr int HorasProfDisp = 20;
struct TFilaProfDisp
{
    int NUM = 0;
    std::string PROF, NOMPROF;
    // Free during the whole hour, by day * HorasProfDisp + hour (from 0).
    std::array<bool, DiasProfDisp * HorasProfDisp> Libre{};
};
std::vector<TFilaProfDisp> FilasProfDisp();
// "L1" .. "D20": the field of a day (0 Monday) and hour (0 first).
std::string CampoDiaHora(int dia, int hora);
// A day-hour field of "Prof. disp" that does not order the list by a title
// click (Saturday, Sunday, or an hour above 8); false for other fields.
bool CampoProfDispSinOrden(const std::string& campo);

// ---- captions and columns ----

// The caption of a list field in the current language ("~" breaks the title
// into two lines); empty for a field without one.
std::string TituloCampoLista(const std::string& campo);
// Whether the current parameters show a field's column: CONFLEX and NIVELCON
// only with flexible connections, the day-hour fields of "Prof. disp" only
// within the week.
bool CampoListaVisible(TListaSolucion l, const std::string& campo);

// ---- filling the tables ----

// Empties the list's table and writes its rows (session lists: ascending
// session index; teacher lists: ascending slot), ordered by NUM. The
// table's controls are held meanwhile, so the grids refresh once at the end.
// Returns the rows written; -1 when the list has no table. A table that
// cannot be written (another program keeps it, a disk that fails) throws,
// its edit cancelled: the rows it holds then are no list.
int RellenaLista(entrada::TDataMod& m, TListaSolucion l);
// The session index a row's POSICION names, checked against the sessions in
// use (a block head); -1 otherwise.
int SesionDePosicion(int posicion);

} // namespace solucion
