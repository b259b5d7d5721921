#pragma once
// A synthetic school written straight into the model: building blocks for
// tests (groups, teachers, rooms, subjects, subject lines, session rings) and
// a generator of realistic size with a fixed seed for benchmarks. It does not
// run the preparation, but its records are the session builder's own
// (RegistroDeLinea, EnlazaAnillo), laid out as it lays them (own sessions
// split into one record per hour, connections as one ring with one record
// per line).
#include "model/AuxAsig.h"
#include "model/Colocacion.h"
#include "model/Condiciones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "model/ParamGen.h"
#include "model/PruebaCelda.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace escuela {

// ---- building blocks ----

inline void CopiaTexto(char* dst, size_t n, const char* src)
{
    size_t i = 0;
    for (; src && src[i] && i + 1 < n; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

// A fresh model with `dias` days of `horas` hours, no cuts, default conditions.
inline void Reinicia(int dias = 5, int horas = 6)
{
    modelo::LiberaModelo();
    modelo::CreaModelo();
    modelo::ReiniciaEstado();
    modelo::ReiniciaParamGen();
    modelo::CreaAuxAsig(modelo::Escuela());
    modelo::Escuela().NumDias = dias;
    modelo::Escuela().NumHoras = horas;
    modelo::Escuela().MediasHoras = 0;
    modelo::Escuela().Corte1 = modelo::Escuela().Corte2 = modelo::Escuela().Corte3 =
        modelo::Escuela().Corte4 = modelo::Escuela().Corte5 = modelo::Escuela().Corte6 = 0;
    modelo::ReconstruyeBloquesDia();
    modelo::Escuela().NumGrupos = modelo::Escuela().NumProfes = modelo::Escuela().NumAulas =
        modelo::Escuela().NumNomAsig = modelo::Escuela().NumLineasAsig = 0;
    modelo::Escuela().UltimaSesion = -1;
    modelo::ReiniciaCachesMinimoSesiones(modelo::Escuela());
    modelo::InvalidaCacheCondiciones();
}

inline void FijaCortes(int c1, int c2 = 0, int c3 = 0)
{
    modelo::Escuela().Corte1 = c1;
    modelo::Escuela().Corte2 = c2;
    modelo::Escuela().Corte3 = c3;
    modelo::ReconstruyeBloquesDia();
}

// The grid options and conditions are globals: leave them as a fresh program
// has them for the suites that run after a test that changed them.
inline void RestauraGlobales()
{
    modelo::Escuela().MediasHoras = 0;
    FijaCortes(0);
    modelo::ReiniciaParamGen();
}

inline int Entidad(modelo::TEntidad* arr, int& num, const char* abrev, int maxhdia, int minhdia)
{
    const int i = num++;
    modelo::TEntidad& e = arr[i];
    e.Id = i;
    e.N = i + 1;
    CopiaTexto(e.ABREV, sizeof e.ABREV, abrev);
    CopiaTexto(e.Nombre, sizeof e.Nombre, abrev);
    e.MAXHDIA = maxhdia;
    e.MINHDIA = minhdia;
    return i;
}

inline int Grupo(const char* abrev, int maxalum = 30)
{
    return Entidad(modelo::Escuela().Grupos, modelo::Escuela().NumGrupos, abrev, maxalum, 0);
}
inline int Profe(const char* abrev, int maxhdia = 6, int minhdia = 0)
{
    return Entidad(modelo::Escuela().Profes, modelo::Escuela().NumProfes, abrev, maxhdia, minhdia);
}
inline int Aula(const char* abrev, int maxalum = 30, char edificio = 0)
{
    const int i = Entidad(modelo::Escuela().Aulas, modelo::Escuela().NumAulas, abrev, maxalum, 0);
    modelo::Escuela().Aulas[i].Texto2[0] = edificio;
    return i;
}

inline int Asignatura(const char* abrev, int pond = 3)
{
    const int i = modelo::Escuela().NumNomAsig++;
    modelo::Escuela().NomAsig[i].Id = i;
    CopiaTexto(modelo::Escuela().NomAsig[i].ABREV, sizeof modelo::Escuela().NomAsig[i].ABREV, abrev);
    CopiaTexto(modelo::Escuela().NomAsig[i].NOMBRE, sizeof modelo::Escuela().NomAsig[i].NOMBRE, abrev);
    modelo::Escuela().NomAsig[i].POND = static_cast<uint8_t>(pond);
    return i;
}

// A subject line. `prof`/`aula` may be INDETERMINADO (then PROF/AULA is "*",
// or `patronAula` when given) or VACIO.
inline int Linea(int asig, int grupo, int prof, int aula, int sesionesSemana, char tipo = 0, int nalum = 20,
                 const char* patronAula = nullptr)
{
    const int i = modelo::Escuela().NumLineasAsig++;
    modelo::TLineaAsig& l = modelo::Escuela().LineasAsig[i];
    l.ID = i;
    l.IdNomAsig = asig;
    l.IdGrupo = grupo;
    l.IdProf = prof;
    l.IdAula = aula;
    if (asig < modelo::VACIO) CopiaTexto(l.ASIG, sizeof l.ASIG, modelo::Escuela().NomAsig[asig].ABREV);
    if (grupo < modelo::INDETERMINADO)
        CopiaTexto(l.GRUP, sizeof l.GRUP, modelo::Escuela().Grupos[grupo].ABREV);
    CopiaTexto(l.PROF, sizeof l.PROF,
               prof < modelo::INDETERMINADO ? modelo::Escuela().Profes[prof].ABREV
                                            : (prof == modelo::INDETERMINADO ? "*" : ""));
    CopiaTexto(l.AULA, sizeof l.AULA,
               patronAula                     ? patronAula
               : aula < modelo::INDETERMINADO ? modelo::Escuela().Aulas[aula].ABREV
                                              : (aula == modelo::INDETERMINADO ? "*" : ""));
    l.TIPO = tipo;
    l.NALUM = static_cast<int16_t>(nalum);
    if (modelo::TAuxAsig* aux = modelo::ObtenAuxAsig(i)) {
        aux->SesionesSemana = sesionesSemana;
        aux->FilaAsigProf = modelo::VACIO; // no subject-teacher row serves it
    }
    return i;
}

// A record of `linea` as the session builder writes one of a connection:
// the line's record with its connection fields.
inline void LlenaSesion(modelo::TSesion& s, int linea)
{
    modelo::RegistroDeLinea(s, linea);
    const modelo::TLineaAsig& l = modelo::Escuela().LineasAsig[linea];
    s.NCON = l.NCON;
    s.NCONFLEX = l.NCONFLEX;
    s.NIVELCON = l.NIVELCON;
}

// An own session of `longitud` half-hours of a line: one record per hour
// (per half-hour in half-hour mode). Returns its first record.
inline int Sesion(int linea, int longitud)
{
    const int u = 2 - modelo::Escuela().MediasHoras;
    const int piezas = longitud / u > 0 ? longitud / u : 1;
    const int first = modelo::Escuela().UltimaSesion + 1;
    for (int p = 0; p < piezas; ++p) {
        modelo::TSesion& s = modelo::Escuela().Sesiones[first + p];
        modelo::RegistroDeLinea(s, linea);
        s.Duracion = static_cast<int8_t>(u);
        s.Desplazamiento = 0;
        s.Pieza = static_cast<int16_t>(p);
        s.NumPiezas = static_cast<int16_t>(piezas);
        s.Fila = 0;
        s.Columna = static_cast<uint8_t>(p);
        if (longitud > u) s.IdAnillo = 1;
    }
    modelo::Escuela().UltimaSesion = first + piezas - 1;
    modelo::EnlazaAnillo(first, modelo::Escuela().UltimaSesion);
    return first;
}

// A connection ring: one record per line, all `longitud` half-hours long at
// the same cell. Returns its first record.
inline int Conexion(const std::vector<int>& lineas, int longitud, int numero)
{
    const int first = modelo::Escuela().UltimaSesion + 1;
    for (size_t k = 0; k < lineas.size(); ++k) {
        modelo::Escuela().LineasAsig[lineas[k]].NCON = static_cast<int16_t>(numero);
        modelo::TSesion& s = modelo::Escuela().Sesiones[first + static_cast<int>(k)];
        LlenaSesion(s, lineas[k]);
        s.Duracion = static_cast<int8_t>(longitud);
        s.Desplazamiento = 0;
        s.Fila = static_cast<uint8_t>(k);
        s.Columna = 0;
    }
    modelo::Escuela().UltimaSesion = first + static_cast<int>(lineas.size()) - 1;
    modelo::EnlazaAnillo(first, modelo::Escuela().UltimaSesion);
    return first;
}

// Places the ring of `sesion` at `celda`; true when it is placed.
inline bool Pon(int sesion, int celda)
{
    modelo::ColocaAnillo(sesion, celda);
    return modelo::Escuela().Sesiones[sesion].Posicion >= 0;
}

inline int Celda(int dia, int hora, int media = 0)
{
    return dia * modelo::Escuela().NumHoras * 2 + hora * 2 + media;
}

// Points HorasClaseProf and PonderacionGrupo (normally kept by Numerar) at
// the caller's vectors, filled from the sessions: class half-hours per
// teacher, and the groups' mean subject weight plus 1. The caller clears
// them with SueltaArraysNumerar before the vectors go.
inline void PreparaArraysNumerar(std::vector<int32_t>& horas, std::vector<uint8_t>& pond)
{
    horas.assign(modelo::MaxProfes, 0);
    pond.assign(modelo::MaxGrupos, 2);
    std::vector<int> suma(modelo::MaxGrupos, 0), celdas(modelo::MaxGrupos, 0);
    for (int i = 0; i <= modelo::Escuela().UltimaSesion; ++i) {
        const modelo::TSesion& s = modelo::Escuela().Sesiones[i];
        if (s.Linea >= modelo::MaxLineasAsig) continue;
        const int d = s.Duracion; // every piece holds its own hour
        if (s.IdProf < modelo::INDETERMINADO) horas[s.IdProf] += d;
        if (s.IdGrupo < modelo::INDETERMINADO) {
            suma[s.IdGrupo] += d * modelo::Escuela().NomAsig[s.IdNomAsig].POND;
            celdas[s.IdGrupo] += d;
        }
    }
    for (int g = 0; g < modelo::MaxGrupos; ++g)
        if (celdas[g] > 0) pond[g] = static_cast<uint8_t>(suma[g] / celdas[g] + 1);
    modelo::Escuela().HorasClaseProf = horas.data();
    modelo::Escuela().NumHorasClaseProf = modelo::MaxProfes;
    modelo::Escuela().PonderacionGrupo = pond.data();
    modelo::Escuela().NumPonderacionGrupo = modelo::MaxGrupos;
}

inline void SueltaArraysNumerar()
{
    modelo::Escuela().HorasClaseProf = nullptr;
    modelo::Escuela().NumHorasClaseProf = 0;
    modelo::Escuela().PonderacionGrupo = nullptr;
    modelo::Escuela().NumPonderacionGrupo = 0;
}

// ---- the generator ----

struct Parametros
{
    int grupos = 30;
    int profes = 60;
    int aulas = 40;
    int horasGrupo = 25;      // class hours of each group in the week
    double partidas = 0.25;   // share of sessions of two hours
    int conexiones = 10;      // connections joining lines of two or three groups
    int indeterminados = 4;   // lines whose teacher is still to be chosen
    double prohibidas = 0.05; // share of teacher cells marked 'x'
    double colocadas = 0.7;   // share of rings placed at random free cells
    int dias = 5;
    int horas = 6;
    uint32_t semilla = 20240611;
};

struct Resumen
{
    int sesiones = 0; // records
    int anillos = 0;
    int colocados = 0;
    std::vector<int> cabezas; // first record of every ring
};

inline Resumen Genera(const Parametros& p)
{
    Reinicia(p.dias, p.horas);
    std::mt19937 rng(p.semilla);
    auto azar = [&](int n) { return n > 0 ? static_cast<int>(rng() % static_cast<uint32_t>(n)) : 0; };
    auto moneda = [&](double prob) { return std::uniform_real_distribution<double>(0, 1)(rng) < prob; };
    char abrev[8];
    for (int g = 0; g < p.grupos && g < modelo::MaxGrupos; ++g) {
        std::snprintf(abrev, sizeof abrev, "G%d", g);
        Grupo(abrev, 30);
    }
    // Teachers may teach all but one hour of a day, and a prohibited hour
    // covers both of its cells, as the user marks it.
    for (int t = 0; t < p.profes && t < modelo::MaxProfes; ++t) {
        std::snprintf(abrev, sizeof abrev, "P%d", t);
        Profe(abrev, p.horas > 1 ? p.horas - 1 : 1, 0);
        for (int h = 0; h < p.dias * p.horas; ++h)
            if (moneda(p.prohibidas))
                modelo::Escuela().Profes[t].Cuadro[2 * h] = modelo::Escuela().Profes[t].Cuadro[2 * h + 1] =
                    'x';
    }
    // A teacher's week stays within three fifths of the school week while
    // teachers with room remain.
    std::vector<int> carga(static_cast<size_t>(p.profes > 0 ? p.profes : 0), 0);
    const int tope = p.dias * p.horas * 3 / 5;
    auto eligeProfe = [&](int horas) {
        if (p.profes <= 0) return 0;
        const int desde = azar(p.profes);
        int mejor = desde;
        for (int k = 0; k < p.profes; ++k) {
            const int t = (desde + k) % p.profes;
            if (carga[static_cast<size_t>(t)] + horas <= tope) {
                mejor = t;
                break;
            }
            if (carga[static_cast<size_t>(t)] < carga[static_cast<size_t>(mejor)]) mejor = t;
        }
        carga[static_cast<size_t>(mejor)] += horas;
        return mejor;
    };
    for (int a = 0; a < p.aulas && a < modelo::MaxAulas; ++a) {
        std::snprintf(abrev, sizeof abrev, "A%d", a);
        Aula(abrev, 30);
    }
    const int numAsig = 12;
    for (int s = 0; s < numAsig; ++s) {
        std::snprintf(abrev, sizeof abrev, "S%d", s);
        Asignatura(abrev, 1 + s % 5);
    }
    Resumen r;
    // lines: each group's hours in lines of 2..4 hours
    struct Plan
    {
        int linea;
        std::vector<int> longitudes;
        int elegido; // the teacher whose week holds the hours of a "*" line
    };
    std::vector<Plan> planes;
    int indeterminados = p.indeterminados;
    for (int g = 0; g < p.grupos; ++g) {
        int resto = p.horasGrupo, s = azar(numAsig);
        while (resto > 0) {
            int h = 2 + azar(3);
            if (h > resto) h = resto;
            resto -= h;
            int prof = eligeProfe(h);
            const int elegido = prof;
            if (indeterminados > 0 && moneda(0.05)) {
                prof = modelo::INDETERMINADO;
                --indeterminados;
            }
            const int aula = p.aulas > 0 ? g % p.aulas : modelo::VACIO;
            Plan pl;
            pl.elegido = elegido;
            int horas = h;
            while (horas > 0) {
                const int lon = (horas >= 2 && moneda(p.partidas)) ? 2 : 1;
                pl.longitudes.push_back(lon * 2);
                horas -= lon;
            }
            pl.linea = Linea(s % numAsig, g, prof, aula, static_cast<int>(pl.longitudes.size()));
            planes.push_back(pl);
            ++s;
        }
    }
    // connections: take one hour of two or three lines of different groups
    for (int c = 1; c <= p.conexiones && c < modelo::MaxConexiones; ++c) {
        std::vector<int> lineas;
        const int miembros = 2 + azar(2);
        for (int k = 0; k < miembros; ++k) {
            Plan& pl = planes[static_cast<size_t>(azar(static_cast<int>(planes.size())))];
            if (modelo::Escuela().LineasAsig[pl.linea].NCON != static_cast<int16_t>(modelo::VACIO) ||
                pl.longitudes.empty())
                continue;
            bool mismoGrupo = false;
            for (int l : lineas)
                if (modelo::Escuela().LineasAsig[l].IdGrupo == modelo::Escuela().LineasAsig[pl.linea].IdGrupo)
                    mismoGrupo = true;
            if (mismoGrupo) continue;
            if (pl.longitudes.back() != 2) continue;
            pl.longitudes.pop_back();
            lineas.push_back(pl.linea);
        }
        if (lineas.size() < 2) {
            for (int l : lineas)
                for (Plan& pl : planes)
                    if (pl.linea == l) pl.longitudes.push_back(2);
            continue;
        }
        r.cabezas.push_back(Conexion(lineas, 2, c));
    }
    for (const Plan& pl : planes)
        for (int lon : pl.longitudes) {
            if (modelo::Escuela().UltimaSesion + lon + 1 >= modelo::MaxSesiones) break;
            const int first = Sesion(pl.linea, lon);
            if (modelo::Escuela().LineasAsig[pl.linea].IdProf == modelo::INDETERMINADO) {
                for (int i = first; i <= modelo::Escuela().UltimaSesion; ++i)
                    modelo::Escuela().Sesiones[i].IdProfElegido = pl.elegido;
            }
            r.cabezas.push_back(first);
        }
    r.sesiones = modelo::Escuela().UltimaSesion + 1;
    r.anillos = static_cast<int>(r.cabezas.size());
    // place a share of the rings at random free cells
    const int celdas = p.dias * p.horas * 2;
    for (int h : r.cabezas) {
        if (!moneda(p.colocadas)) continue;
        for (int intento = 0; intento < 8; ++intento) {
            const int c = azar(celdas / 2) * 2;
            int lista[modelo::MaxDesplazados];
            modelo::Escuela().ParamGen.Poniendo = 1;
            if (modelo::PruebaCelda(h, c, 0, 0, 0, 0, lista) == 0 && Pon(h, c)) {
                ++r.colocados;
                break;
            }
        }
    }
    return r;
}

} // namespace escuela
