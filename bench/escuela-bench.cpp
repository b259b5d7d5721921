// Writes a data file of a synthetic secondary school of realistic shape, for
// the generation benchmark and for tests: groups with their own rooms and
// some shared special rooms, teachers with a few prohibited hours, subject
// lines of one to four hours split into sessions of one or two hours, plain
// connections joining one hour of lines of different groups, and lines whose
// teacher is still to be chosen from the subject-teacher table. The data are
// written as the user would type them; the sessions are not built (the
// generation prepares them). A fixed seed gives the same file.
//
// Shape: a week of five days of --horas-dia hours (default 6) with a break
// after the third hour; up to 400 groups and 400 teachers (the model's
// capacities), each group with a room of its own while the 400 rooms last
// beside the shared ones (past 265 groups the others have none); every
// group takes the same twelve subjects, cut to
// --horas-grupo hours (default 30, a full 5 x 6 week); a teacher teaches at
// most 18 hours a week and 5 a day, hours still to be chosen included, so a
// teacher always has free cells; teachers with 16 hours or fewer get a few
// prohibited hours; the shared rooms hold about twenty hours each. No
// teacher, group or room is booked beyond its week. A full week leaves the
// groups no free cell, which may need a deeper search than a longer day
// (--horas-dia 7) does.
//
//   escuela-bench OUT.DAT [--grupos N] [--profes N] [--horas-grupo N]
//                 [--horas-dia N] [--partidas F] [--conexiones N]
//                 [--indeterminados N] [--prohibidas F] [--semilla S]
//
// --grande writes a school of the large real shape instead (the shape of the
// exchange files of big schools, where a "group" is a set of students that
// shares its whole week): 150-300 groups made into classes of
// --subgrupos groups (2 to 6, default 4) that take almost every lesson
// together, as one connection whose first line holds the teacher; the
// classes of a year share their physical education and religion as
// connections of the whole year (the first year holds --conexion-max groups,
// default 99: connections of up to 99 lines); one lesson a week splits the
// class, each group with its own teacher; the language takes 9 sessions a
// week in one or two lines (every line of type 'B', so a subject may fall
// twice on a day); --dos-horas of the lessons (default 0.35) are given as
// 2-hour sessions; rooms are fixed on --aulas-fijas of the lines (default a
// third); teachers with room in their week are unavailable on --prohibidas
// of their hours (default 0.08). Defaults there: 275 groups, 100 teachers,
// 5 x 7 weeks, 30 hours a group.
//
//   escuela-bench OUT.DAT --grande [--grupos N] [--profes N] [--horas-dia N]
//                 [--horas-grupo N] [--subgrupos N] [--conexion-max N]
//                 [--dos-horas F] [--aulas-fijas F] [--prohibidas F]
//                 [--semilla S]
#include "tests/common/EscuelaSintetica.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "shell/ArchivoDatos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

struct Opciones
{
    std::string salida;
    bool grande = false;
    // -1 (or below 0): the default of the shape.
    int grupos = -1;
    int profes = -1;
    int horasGrupo = -1;
    int horasDia = -1;
    double partidas = 0.3;  // share of a line's hours given as two-hour sessions
    int conexiones = 8;     // plain connections of two or three groups
    int indeterminados = 6; // lines with teacher "*"
    double prohibidas = -1; // share of each teacher's hours marked 'x'
    uint32_t semilla = 20240611;
    // The large real shape.
    int subgrupos = 4;             // groups of a class
    int conexionMax = 99;          // groups of the first year: lines of its year connections
    double dosHoras = 0.35;        // lessons given as 2-hour sessions
    double aulasFijas = 1.0 / 3.0; // lines with a fixed room

    // The defaults of the shape chosen.
    void Completa()
    {
        if (grupos < 0) grupos = grande ? 275 : 30;
        if (profes < 0) profes = grande ? 100 : 65;
        if (horasDia < 0) horasDia = grande ? 7 : 6;
        if (horasGrupo < 0) horasGrupo = 30;
        if (prohibidas < 0) prohibidas = grande ? 0.08 : 0.04;
    }
};

// Writes the school, without a timetable, to the data file the options name.
bool Guarda(const Opciones& o)
{
    Escuela().HayDatos = 1;
    Escuela().HaySolucion = 0;
    Escuela().UltimaSesion = -1;
    BorraSolucion(1);
    if (SalvarArchivoDatos(o.salida, TipoEscritura::Datos)) return true;
    std::fprintf(stderr, "escuela-bench: no se pudo escribir %s\n", o.salida.c_str());
    return false;
}

void Uso()
{
    std::fprintf(stderr, "uso: escuela-bench SALIDA.DAT [--grupos N] [--profes N] [--horas-grupo N] "
                         "[--horas-dia N] [--partidas F] [--conexiones N] [--indeterminados N] "
                         "[--prohibidas F] [--semilla S]\n"
                         "     escuela-bench SALIDA.DAT --grande [--grupos N] [--profes N] [--horas-dia N] "
                         "[--horas-grupo N] [--subgrupos N] [--conexion-max N] [--dos-horas F] "
                         "[--aulas-fijas F] [--prohibidas F] [--semilla S]\n");
}

// The options that take a number, by the member they set.
const std::pair<const char*, int Opciones::*> OpcionesEnteras[] = {
    {"--grupos", &Opciones::grupos},          {"--profes", &Opciones::profes},
    {"--horas-grupo", &Opciones::horasGrupo}, {"--horas-dia", &Opciones::horasDia},
    {"--conexiones", &Opciones::conexiones},  {"--indeterminados", &Opciones::indeterminados},
    {"--subgrupos", &Opciones::subgrupos},    {"--conexion-max", &Opciones::conexionMax}};
const std::pair<const char*, double Opciones::*> OpcionesReales[] = {
    {"--partidas", &Opciones::partidas},
    {"--prohibidas", &Opciones::prohibidas},
    {"--dos-horas", &Opciones::dosHoras},
    {"--aulas-fijas", &Opciones::aulasFijas}};

// Sets the numeric option `a` from argv[i + 1]; false when `a` is none or its
// value is missing.
bool LeeNumero(const std::string& a, int argc, char** argv, int& i, Opciones& o)
{
    if (i + 1 >= argc) return false;
    const char* v = argv[i + 1];
    bool leida = true;
    if (a == "--semilla")
        o.semilla = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    else if (auto e = std::find_if(std::begin(OpcionesEnteras), std::end(OpcionesEnteras),
                                   [&](const auto& x) { return a == x.first; });
             e != std::end(OpcionesEnteras))
        o.*(e->second) = std::atoi(v);
    else if (auto r = std::find_if(std::begin(OpcionesReales), std::end(OpcionesReales),
                                   [&](const auto& x) { return a == x.first; });
             r != std::end(OpcionesReales))
        o.*(r->second) = std::atof(v);
    else
        leida = false;
    if (leida) ++i;
    return leida;
}

bool LeeOpciones(int argc, char** argv, Opciones& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--grande")
            o.grande = true;
        else if (LeeNumero(a, argc, argv, i, o))
            continue;
        else if (!a.empty() && a[0] != '-' && o.salida.empty())
            o.salida = a;
        else
            return false;
    }
    o.Completa();
    const bool comunes = !o.salida.empty() && o.grupos > 0 && o.grupos <= MaxGrupos && o.profes > 0 &&
                         o.profes <= MaxProfes && o.horasDia >= 4 && o.horasDia <= 10 && o.horasGrupo > 0 &&
                         o.horasGrupo <= 5 * o.horasDia && o.horasGrupo <= 30;
    if (!o.grande) return comunes;
    // The large shape makes its special rooms on demand: 300 groups keep them
    // within the rooms' capacity.
    return comunes && o.grupos <= 300 && o.subgrupos >= 2 && o.subgrupos <= 6 && o.conexionMax >= 2 &&
           o.conexionMax <= MaxMiembrosConexion && o.dosHoras >= 0 && o.dosHoras <= 1 && o.aulasFijas >= 0 &&
           o.aulasFijas <= 1 && o.horasGrupo >= 12;
}

// A line's session lengths as typed: hours as digits, "2" sessions first.
std::string TextoSesiones(int horas, int dosHoras)
{
    std::string s;
    for (int k = 0; k < dosHoras; ++k)
        s += '2';
    for (int k = 0; k < horas - 2 * dosHoras; ++k)
        s += '1';
    return s;
}

struct Materia
{
    const char* abrev;
    int horas;
    int pond;
    bool especial; // taught in a shared room
};

// Groups of one course a candidate of a subject-teacher row takes.
constexpr int GruposPorCandidato = 2;
constexpr int CandidatosPorFila = 3;
// Lines of each subject-teacher row so far.
std::vector<int> LineasDeFila(MaxAsigProf, 0);

// Makes room for one more line of subject `k` for group `g` whose teacher is
// still to be chosen, in the subject-teacher row of that subject and course.
// The generation gives a row's candidates their lines in order, up to their
// group count each, so the line's hours are reserved on the candidate that
// will take it (a candidate is drawn with room for all its groups). false
// when the row is full.
template <class Elige> bool ReservaIndeterminado(int k, int g, const Materia& m, Elige&& eligeProfe)
{
    int fila = -1;
    for (int r = 0; r < Escuela().NumAsigProf; ++r)
        if (Escuela().AsigProf[r].IdNomAsig == k &&
            std::strncmp(Escuela().AsigProf[r].CURSO, Escuela().Grupos[g].CURSO(),
                         sizeof Escuela().AsigProf[r].CURSO) == 0)
            fila = r;
    if (fila < 0) {
        if (Escuela().NumAsigProf >= MaxAsigProf) return false;
        fila = Escuela().NumAsigProf++;
        TAsigProf& ap = Escuela().AsigProf[fila];
        ap.ID = fila;
        ap.IdNomAsig = k;
        std::snprintf(ap.ASIG, sizeof ap.ASIG, "%s", m.abrev);
        std::snprintf(ap.NIVEL, sizeof ap.NIVEL, "ESO");
        std::snprintf(ap.CURSO, sizeof ap.CURSO, "%s", Escuela().Grupos[g].CURSO());
        for (int c = 0; c < 10; ++c)
            ap.IdProfes[c] = VACIO;
    }
    TAsigProf& ap = Escuela().AsigProf[fila];
    const int candidato = LineasDeFila[static_cast<size_t>(fila)] / GruposPorCandidato;
    if (candidato >= CandidatosPorFila) return false;
    if (ap.IdProfes[candidato] == VACIO) {
        const int t = eligeProfe(m.horas * GruposPorCandidato);
        ap.IdProfes[candidato] = t;
        std::snprintf(ap.PR[candidato], sizeof ap.PR[candidato], "%s", Escuela().Profes[t].ABREV);
        ap.NGR[candidato] = GruposPorCandidato;
    }
    ++LineasDeFila[static_cast<size_t>(fila)];
    return true;
}

// ---- the large real shape ----

// A lesson of a class: 'C' the class together (one connection of its groups,
// the teacher on the first line), 'L' the language (9 sessions a week, in one
// line or in two lines with different teachers), 'A' the whole year together
// (one connection of every group of the year, a few teachers), 'P' the class
// split (one connection whose every line has its own teacher). Room kinds:
// 'H' the class's home room, 'L' laboratory, 'G' gym, 'T' workshop, 'S' hall,
// 'D' division room.
struct Leccion
{
    const char* abrev;
    int horas;
    int pond;
    char forma;
    char aula;
};

constexpr Leccion Lecciones[] = {{"LEN", 9, 4, 'L', 'H'}, {"MAT", 5, 5, 'C', 'H'}, {"ING", 3, 4, 'C', 'H'},
                                 {"CIE", 3, 4, 'C', 'L'}, {"EF", 2, 1, 'A', 'G'},  {"OPT", 2, 3, 'P', 'D'},
                                 {"HIS", 2, 3, 'C', 'H'}, {"REL", 1, 1, 'A', 'S'}, {"ART", 2, 2, 'C', 'T'},
                                 {"TUT", 1, 1, 'C', 'H'}};

// One line to write: its group, teacher (VACIO none), room (VACIO none) and
// sessions as typed.
struct LineaPlan
{
    int grupo;
    int prof;
    int aula;
    std::string sesiones;
};

// One lesson to write: its subject, connection number (0 none) and lines.
struct LeccionPlan
{
    int asig;
    int conexion;
    std::vector<LineaPlan> lineas;
};

int HorasDe(const std::string& sesiones)
{
    int h = 0;
    for (char c : sesiones)
        h += c - '0';
    return h;
}

int EscuelaGrande(const Opciones& o)
{
    std::mt19937 rng(o.semilla);
    auto azar = [&](int n) { return n > 0 ? static_cast<int>(rng() % static_cast<uint32_t>(n)) : 0; };
    auto moneda = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const int horasSemana = 5 * o.horasDia;
    char abrev[16];

    std::vector<int> asignaturas;
    for (const Leccion& l : Lecciones)
        asignaturas.push_back(escuela::Asignatura(l.abrev, l.pond));

    // Years: the first holds conexionMax groups, the rest years of about 24.
    std::vector<int> anios;
    {
        const int primero = std::min(o.conexionMax, o.grupos);
        anios.push_back(primero);
        const int resto = o.grupos - primero;
        if (resto > 0) {
            const int n = std::max(1, (resto + 12) / 24);
            for (int k = 0; k < n; ++k)
                anios.push_back(resto / n + (k < resto % n ? 1 : 0));
        }
    }
    // Classes of 2..6 groups (a last single group joins the class before it).
    struct Clase
    {
        int anio;
        std::vector<int> grupos;
        int casa; // home room
    };
    std::vector<Clase> clases;
    std::vector<std::vector<int>> gruposAnio(anios.size());
    const char* digitos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (size_t y = 0; y < anios.size(); ++y) {
        int quedan = anios[y];
        int numClase = 0;
        while (quedan > 0) {
            int n = std::clamp(o.subgrupos - 1 + azar(3), 2, 6);
            if (quedan - n == 1 || n > quedan) n = quedan;
            Clase c;
            c.anio = static_cast<int>(y);
            for (int k = 0; k < n; ++k) {
                std::snprintf(abrev, sizeof abrev, "%c%c%c%c", digitos[(y + 1) % 36],
                              digitos[numClase / 36 % 36], digitos[numClase % 36],
                              static_cast<char>('a' + k));
                const int g = escuela::Grupo(abrev, 30);
                std::snprintf(Escuela().Grupos[g].NIVEL(), 6, "ESO");
                Escuela().Grupos[g].CURSO()[0] = digitos[(y + 1) % 36];
                Escuela().Grupos[g].CURSO()[1] = 0;
                c.grupos.push_back(g);
                gruposAnio[y].push_back(g);
            }
            std::snprintf(abrev, sizeof abrev, "H%d", static_cast<int>(clases.size()));
            c.casa = escuela::Aula(abrev, 30);
            clases.push_back(c);
            quedan -= n;
            ++numClase;
        }
    }

    // Special rooms on demand, each up to four fifths of the week.
    struct Especial
    {
        int aula;
        int carga;
    };
    std::vector<Especial> especiales[128];
    std::vector<int> cargaCasa(static_cast<size_t>(Escuela().NumAulas), 0);
    auto eligeAula = [&](char tipo, int casa, int horas) {
        if (tipo == 'H') return casa;
        std::vector<Especial>& lista = especiales[static_cast<unsigned char>(tipo)];
        const int tope = horasSemana * 4 / 5;
        if (!lista.empty()) {
            const int desde = azar(static_cast<int>(lista.size()));
            for (size_t k = 0; k < lista.size(); ++k) {
                Especial& e = lista[(static_cast<size_t>(desde) + k) % lista.size()];
                if (e.carga + horas <= tope) {
                    e.carga += horas;
                    return e.aula;
                }
            }
        }
        std::snprintf(abrev, sizeof abrev, "%c%d", tipo, static_cast<int>(lista.size()));
        lista.push_back({escuela::Aula(abrev, 30), horas});
        return lista.back().aula;
    };

    // Session texts: a lesson of `horas` hours, in 2-hour sessions as far as
    // they go, or in 1-hour sessions.
    auto sesiones = [&](int horas) {
        std::string s;
        if (moneda(o.dosHoras)) {
            for (int k = 0; k < horas / 2; ++k)
                s += '2';
            if (horas % 2) s += '1';
        } else {
            s.assign(static_cast<size_t>(horas), '1');
        }
        return s;
    };

    // The lessons, teachers still to give (-2 marks a line that takes one).
    constexpr int PorDar = -2;
    std::vector<LeccionPlan> plan;
    int conexion = 0;
    auto leccionConexion = [&](int asig, const std::vector<int>& grupos, const std::string& ses,
                               const std::vector<int>& conProfe, int aula) {
        LeccionPlan lp;
        lp.asig = asig;
        lp.conexion = grupos.size() > 1 ? ++conexion : 0;
        for (size_t k = 0; k < grupos.size(); ++k) {
            const bool profe =
                std::find(conProfe.begin(), conProfe.end(), static_cast<int>(k)) != conProfe.end();
            lp.lineas.push_back({grupos[k], profe ? PorDar : VACIO, aula, ses});
        }
        plan.push_back(lp);
    };
    // Year lessons: one connection of the whole year, a teacher for every 25 groups.
    std::vector<int> horasAnio(anios.size(), 0);
    int horasClase = 0; // hours each group takes, the same for all
    {
        int resto = o.horasGrupo;
        for (size_t k = 0; k < std::size(Lecciones) && resto > 0; ++k) {
            const Leccion& l = Lecciones[k];
            const int horas = std::min(l.horas, resto);
            resto -= horas;
            horasClase += horas;
            if (l.forma == 'A') {
                for (size_t y = 0; y < anios.size(); ++y) {
                    const std::vector<int>& g = gruposAnio[y];
                    const int n = static_cast<int>(g.size());
                    const int profes = 1 + n / 25;
                    std::vector<int> conProfe;
                    for (int j = 0; j < profes; ++j)
                        conProfe.push_back(j * n / profes);
                    const std::string ses = sesiones(horas);
                    if (n == 1) {
                        leccionConexion(asignaturas[k], g, ses, conProfe, VACIO);
                        continue;
                    }
                    // Each teacher's part of the year may have its room.
                    LeccionPlan lp;
                    lp.asig = asignaturas[k];
                    lp.conexion = ++conexion;
                    int aula = VACIO;
                    for (int j = 0; j < n; ++j) {
                        const bool profe = std::find(conProfe.begin(), conProfe.end(), j) != conProfe.end();
                        if (profe) aula = moneda(o.aulasFijas) ? eligeAula(l.aula, VACIO, horas) : VACIO;
                        lp.lineas.push_back({g[static_cast<size_t>(j)], profe ? PorDar : VACIO, aula, ses});
                    }
                    plan.push_back(lp);
                }
                continue;
            }
            for (const Clase& c : clases) {
                const int n = static_cast<int>(c.grupos.size());
                auto aulaLeccion = [&](int h) {
                    return moneda(o.aulasFijas) ? eligeAula(l.aula, c.casa, h) : VACIO;
                };
                if (l.forma == 'C') {
                    leccionConexion(asignaturas[k], c.grupos, sesiones(horas), {0}, aulaLeccion(horas));
                } else if (l.forma == 'L') {
                    // 9 sessions: one line, or two lines with two teachers.
                    if (horas < 6 || moneda(0.5)) {
                        leccionConexion(asignaturas[k], c.grupos,
                                        std::string(static_cast<size_t>(horas), '1'), {0},
                                        aulaLeccion(horas));
                    } else {
                        const int a = horas / 2 + 1, b = horas - a;
                        leccionConexion(asignaturas[k], c.grupos, std::string(static_cast<size_t>(a), '1'),
                                        {0}, aulaLeccion(a));
                        leccionConexion(asignaturas[k], c.grupos, sesiones(b), {0}, aulaLeccion(b));
                    }
                } else { // 'P': every group with its own teacher and maybe its own room
                    LeccionPlan lp;
                    lp.asig = asignaturas[k];
                    lp.conexion = n > 1 ? ++conexion : 0;
                    const std::string ses = sesiones(horas);
                    for (int j = 0; j < n; ++j)
                        lp.lineas.push_back({c.grupos[static_cast<size_t>(j)], PorDar,
                                             moneda(o.aulasFijas) ? eligeAula(l.aula, c.casa, horas) : VACIO,
                                             ses});
                    plan.push_back(lp);
                }
            }
        }
    }
    if (conexion >= MaxConexiones) {
        std::fprintf(stderr, "escuela-bench: %d conexiones, mas de %d (suba --subgrupos)\n", conexion,
                     MaxConexiones - 1);
        return 1;
    }

    // Teachers: a common ceiling a little above the mean load.
    int horasProfes = 0;
    for (const LeccionPlan& lp : plan)
        for (const LineaPlan& lin : lp.lineas)
            if (lin.prof == PorDar) horasProfes += HorasDe(lin.sesiones);
    const int tope = std::min(horasSemana - 3, (horasProfes + o.profes - 1) / o.profes + 3);
    for (int t = 0; t < o.profes; ++t) {
        std::snprintf(abrev, sizeof abrev, "P%d", t);
        // One free hour a day in long days; short days may be taught whole.
        escuela::Profe(abrev, o.horasDia >= 7 ? o.horasDia - 1 : o.horasDia, 0);
    }
    std::vector<int> carga(static_cast<size_t>(o.profes), 0);
    auto eligeProfe = [&](int horas, const std::vector<int>& yaEnLeccion) {
        auto libre = [&](int t) {
            return std::find(yaEnLeccion.begin(), yaEnLeccion.end(), t) == yaEnLeccion.end();
        };
        const int desde = azar(o.profes);
        int mejor = -1;
        for (int k = 0; k < o.profes; ++k) {
            const int t = (desde + k) % o.profes;
            if (!libre(t)) continue;
            if (carga[static_cast<size_t>(t)] + horas <= tope) {
                mejor = t;
                break;
            }
            if (mejor < 0 || carga[static_cast<size_t>(t)] < carga[static_cast<size_t>(mejor)]) mejor = t;
        }
        if (mejor < 0) mejor = desde;
        carga[static_cast<size_t>(mejor)] += horas;
        return mejor;
    };
    for (LeccionPlan& lp : plan) {
        std::vector<int> ya;
        for (LineaPlan& lin : lp.lineas)
            if (lin.prof == PorDar) {
                lin.prof = eligeProfe(HorasDe(lin.sesiones), ya);
                ya.push_back(lin.prof);
            }
    }

    // The lines, lesson by lesson.
    int lineas = 0;
    for (const LeccionPlan& lp : plan) {
        for (const LineaPlan& lin : lp.lineas) {
            if (Escuela().NumLineasAsig >= MaxLineasAsig) {
                std::fprintf(stderr, "escuela-bench: mas de %d lineas\n", MaxLineasAsig);
                return 1;
            }
            const int horas = HorasDe(lin.sesiones);
            const int l = escuela::Linea(lp.asig, lin.grupo, lin.prof, lin.aula,
                                         static_cast<int>(lin.sesiones.size()), 'B');
            TLineaAsig& la = Escuela().LineasAsig[l];
            std::snprintf(la.NHORAS, sizeof la.NHORAS, "%d", horas);
            std::snprintf(la.SESI, sizeof la.SESI, "%s", lin.sesiones.c_str());
            la.NCON = la.NCONFLEX = la.NIVELCON = static_cast<int16_t>(VACIO);
            if (lp.conexion > 0) {
                la.NCON = static_cast<int16_t>(lp.conexion);
                std::snprintf(la.SESICON, sizeof la.SESICON, "%s", lin.sesiones.c_str());
            }
            ++lineas;
        }
    }

    // Unavailable hours where the teacher's load leaves room for them.
    const int prohibidas = static_cast<int>(o.prohibidas * horasSemana + 0.5);
    for (int t = 0; t < Escuela().NumProfes; ++t) {
        if (carga[static_cast<size_t>(t)] + prohibidas + 3 > horasSemana) continue;
        for (int k = 0; k < prohibidas; ++k) {
            const int h = azar(horasSemana);
            Escuela().Profes[t].Cuadro[2 * h] = Escuela().Profes[t].Cuadro[2 * h + 1] = 'x';
        }
    }

    if (!Guarda(o)) return 1;
    int conAula = 0, maxCon = 0;
    for (const LeccionPlan& lp : plan) {
        maxCon = std::max(maxCon, lp.conexion > 0 ? static_cast<int>(lp.lineas.size()) : 0);
        for (const LineaPlan& lin : lp.lineas)
            if (lin.aula != VACIO) ++conAula;
    }
    int maxCarga = 0;
    for (int c : carga)
        maxCarga = std::max(maxCarga, c);
    std::printf("grupos: %d\nclases: %d\nanios: %d\nprofesores: %d\naulas: %d\nlineas: %d\nconexiones: %d\n"
                "lineas_conexion_max: %d\nlineas_con_aula: %d\nhoras_grupo: %d\ncarga_media_profesor: %.1f\n"
                "carga_max_profesor: %d\n",
                Escuela().NumGrupos, static_cast<int>(clases.size()), static_cast<int>(anios.size()),
                Escuela().NumProfes, Escuela().NumAulas, lineas, conexion, maxCon, conAula, horasClase,
                static_cast<double>(horasProfes) / o.profes, maxCarga);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Opciones o;
    if (!LeeOpciones(argc, argv, o)) {
        Uso();
        return 2;
    }
    escuela::Reinicia(5, o.horasDia);
    Escuela().Corte1 = 3; // a break after the third hour
    ReconstruyeBloquesDia();
    if (o.grande) return EscuelaGrande(o);
    Escuela().ProfIndeterminado = 1;
    std::mt19937 rng(o.semilla);
    auto azar = [&](int n) { return n > 0 ? static_cast<int>(rng() % static_cast<uint32_t>(n)) : 0; };
    auto moneda = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    char abrev[16];

    // Subjects and the hours each group gives them (a week of 30 hours).
    const Materia materias[] = {{"LEN", 4, 4, false}, {"MAT", 4, 5, false}, {"ING", 3, 4, false},
                                {"GEH", 3, 3, false}, {"BIO", 3, 4, true},  {"FQ", 3, 4, true},
                                {"EF", 2, 1, true},   {"MUS", 2, 2, false}, {"PLA", 2, 2, false},
                                {"TEC", 2, 3, true},  {"REL", 1, 1, false}, {"TUT", 1, 1, false}};
    for (const Materia& m : materias)
        escuela::Asignatura(m.abrev, m.pond);

    // Enough shared rooms for about twenty hours each; the groups have rooms
    // of their own while the rooms' capacity lasts, the rest take their
    // ordinary lessons in no room of their own.
    const int especiales = 2 + o.grupos / 2;
    const int propias = std::min(o.grupos, MaxAulas - especiales);
    for (int g = 0; g < o.grupos; ++g) {
        std::snprintf(abrev, sizeof abrev, "%d%c", 1 + g / 8, 'A' + g % 8);
        const int i = escuela::Grupo(abrev, 30);
        std::snprintf(Escuela().Grupos[i].NIVEL(), 6, "ESO");
        Escuela().Grupos[i].CURSO()[0] = static_cast<char>('1' + (g / 8) % 9);
        Escuela().Grupos[i].CURSO()[1] = 0;
        if (g < propias) escuela::Aula(abrev, 30); // the group's own room, same abbreviation
    }
    std::vector<int> aulasEspeciales;
    for (int a = 0; a < especiales; ++a) {
        std::snprintf(abrev, sizeof abrev, "E%d", a);
        aulasEspeciales.push_back(escuela::Aula(abrev, 30));
    }
    for (int t = 0; t < o.profes; ++t) {
        std::snprintf(abrev, sizeof abrev, "P%d", t);
        escuela::Profe(abrev, 5, 0);
    }

    // A teacher's load stays at 18 hours or below while teachers remain.
    std::vector<int> carga(static_cast<size_t>(o.profes), 0);
    auto eligeProfe = [&](int horas) {
        for (int intento = 0; intento < 4 * o.profes; ++intento) {
            const int t = azar(o.profes);
            if (carga[static_cast<size_t>(t)] + horas <= 18) {
                carga[static_cast<size_t>(t)] += horas;
                return t;
            }
        }
        // Late in the draw most teachers are full: look at every one.
        const int desde = azar(o.profes);
        for (int k = 0; k < o.profes; ++k) {
            const int t = (desde + k) % o.profes;
            if (carga[static_cast<size_t>(t)] + horas <= 18) {
                carga[static_cast<size_t>(t)] += horas;
                return t;
            }
        }
        int mejor = 0;
        for (int t = 1; t < o.profes; ++t)
            if (carga[static_cast<size_t>(t)] < carga[static_cast<size_t>(mejor)]) mejor = t;
        carga[static_cast<size_t>(mejor)] += horas;
        return mejor;
    };

    int indeterminados = o.indeterminados;
    std::vector<int> candidatasConexion;
    for (int g = 0; g < o.grupos; ++g) {
        int resto = o.horasGrupo;
        for (int k = 0; k < static_cast<int>(std::size(materias)) && resto > 0; ++k) {
            const Materia& m = materias[k];
            const int horas = std::min(m.horas, resto);
            resto -= horas;
            int dos = 0;
            for (int h = 0; h + 1 < horas - 2 * dos; ++h)
                if (moneda(o.partidas)) ++dos;
            const int aula = m.especial    ? aulasEspeciales[static_cast<size_t>((g + k) % especiales)]
                             : g < propias ? g
                                           : VACIO;
            int prof = VACIO;
            if (indeterminados > 0 && k >= 2 && moneda(0.15) && ReservaIndeterminado(k, g, m, eligeProfe)) {
                prof = INDETERMINADO;
                --indeterminados;
            }
            if (prof != INDETERMINADO) prof = eligeProfe(horas);
            const int l = escuela::Linea(k, g, prof, aula, horas - dos);
            TLineaAsig& la = Escuela().LineasAsig[l];
            std::snprintf(la.NHORAS, sizeof la.NHORAS, "%d", horas);
            std::snprintf(la.SESI, sizeof la.SESI, "%s", TextoSesiones(horas, dos).c_str());
            la.NCON = la.NCONFLEX = la.NIVELCON = static_cast<int16_t>(VACIO);
            if (prof != INDETERMINADO && dos < horas && horas - 2 * dos >= 1 && m.horas >= 2) {
                candidatasConexion.push_back(l);
            }
        }
    }

    // Connections: one one-hour session of lines of two or three groups.
    int numero = 1;
    for (int c = 0; c < o.conexiones && !candidatasConexion.empty(); ++c) {
        std::vector<int> miembros;
        const int quiere = 2 + azar(2);
        for (int intento = 0; intento < 40 && static_cast<int>(miembros.size()) < quiere; ++intento) {
            const int l =
                candidatasConexion[static_cast<size_t>(azar(static_cast<int>(candidatasConexion.size())))];
            if (Escuela().LineasAsig[l].NCON != static_cast<int16_t>(VACIO)) continue;
            bool repetido = false;
            for (int x : miembros)
                if (Escuela().LineasAsig[x].IdGrupo == Escuela().LineasAsig[l].IdGrupo ||
                    Escuela().LineasAsig[x].IdProf == Escuela().LineasAsig[l].IdProf)
                    repetido = true;
            if (!repetido) miembros.push_back(l);
        }
        if (miembros.size() < 2) continue;
        for (int l : miembros) {
            Escuela().LineasAsig[l].NCON = static_cast<int16_t>(numero);
            std::snprintf(Escuela().LineasAsig[l].SESICON, sizeof Escuela().LineasAsig[l].SESICON, "1");
        }
        ++numero;
    }

    // Prohibited hours where the teacher's load leaves room for them.
    for (int p = 0; p < Escuela().NumProfes; ++p) {
        Escuela().Profes[p].MAXHDIA = 5;
        if (carga[static_cast<size_t>(p)] > 16) continue;
        for (int h = 0; h < 5 * o.horasDia; ++h)
            if (moneda(o.prohibidas))
                Escuela().Profes[p].Cuadro[2 * h] = Escuela().Profes[p].Cuadro[2 * h + 1] = 'x';
    }
    Escuela().NumAulas = propias + especiales;
    if (!Guarda(o)) return 1;
    std::printf("grupos: %d\nprofesores: %d\naulas: %d\nlineas: %d\nconexiones: %d\n", Escuela().NumGrupos,
                Escuela().NumProfes, Escuela().NumAulas, Escuela().NumLineasAsig, numero - 1);
    return 0;
}
