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
// after the third hour; every group takes the same twelve subjects, cut to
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
#include "tests/common/EscuelaSintetica.h"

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
#include <vector>

namespace {

struct Opciones
{
    std::string salida;
    int grupos = 30;
    int profes = 65;
    int horasGrupo = 30;
    int horasDia = 6;
    double partidas = 0.3;    // share of a line's hours given as two-hour sessions
    int conexiones = 8;       // plain connections of two or three groups
    int indeterminados = 6;   // lines with teacher "*"
    double prohibidas = 0.04; // share of each teacher's hours marked 'x'
    uint32_t semilla = 20240611;
};

void Uso()
{
    std::fprintf(stderr, "uso: escuela-bench SALIDA.DAT [--grupos N] [--profes N] [--horas-grupo N] "
                         "[--horas-dia N] [--partidas F] [--conexiones N] [--indeterminados N] "
                         "[--prohibidas F] [--semilla S]\n");
}

bool LeeOpciones(int argc, char** argv, Opciones& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valor = [&](const char* nombre) -> const char* {
            if (a != nombre) return nullptr;
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (const char* v = valor("--grupos"))
            o.grupos = std::atoi(v);
        else if (const char* v2 = valor("--profes"))
            o.profes = std::atoi(v2);
        else if (const char* v3 = valor("--horas-grupo"))
            o.horasGrupo = std::atoi(v3);
        else if (const char* vd = valor("--horas-dia"))
            o.horasDia = std::atoi(vd);
        else if (const char* v4 = valor("--partidas"))
            o.partidas = std::atof(v4);
        else if (const char* v5 = valor("--conexiones"))
            o.conexiones = std::atoi(v5);
        else if (const char* v6 = valor("--indeterminados"))
            o.indeterminados = std::atoi(v6);
        else if (const char* v7 = valor("--prohibidas"))
            o.prohibidas = std::atof(v7);
        else if (const char* v8 = valor("--semilla"))
            o.semilla = static_cast<uint32_t>(std::strtoul(v8, nullptr, 10));
        else if (!a.empty() && a[0] != '-' && o.salida.empty())
            o.salida = a;
        else
            return false;
    }
    return !o.salida.empty() && o.grupos > 0 && o.grupos <= 300 && o.profes > 0 && o.profes <= 390 &&
           o.horasDia >= 4 && o.horasDia <= 10 && o.horasGrupo > 0 && o.horasGrupo <= 5 * o.horasDia &&
           o.horasGrupo <= 30;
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
    for (int r = 0; r < NumAsigProf; ++r)
        if (AsigProf[r].IdNomAsig == k &&
            std::strncmp(AsigProf[r].CURSO, Grupos[g].CURSO(), sizeof AsigProf[r].CURSO) == 0)
            fila = r;
    if (fila < 0) {
        if (NumAsigProf >= MaxAsigProf) return false;
        fila = NumAsigProf++;
        TAsigProf& ap = AsigProf[fila];
        ap.ID = fila;
        ap.IdNomAsig = k;
        std::snprintf(ap.ASIG, sizeof ap.ASIG, "%s", m.abrev);
        std::snprintf(ap.NIVEL, sizeof ap.NIVEL, "ESO");
        std::snprintf(ap.CURSO, sizeof ap.CURSO, "%s", Grupos[g].CURSO());
        for (int c = 0; c < 10; ++c)
            ap.IdProfes[c] = VACIO;
    }
    TAsigProf& ap = AsigProf[fila];
    const int candidato = LineasDeFila[static_cast<size_t>(fila)] / GruposPorCandidato;
    if (candidato >= CandidatosPorFila) return false;
    if (ap.IdProfes[candidato] == VACIO) {
        const int t = eligeProfe(m.horas * GruposPorCandidato);
        ap.IdProfes[candidato] = t;
        std::snprintf(ap.PR[candidato], sizeof ap.PR[candidato], "%s", Profes[t].ABREV);
        ap.NGR[candidato] = GruposPorCandidato;
    }
    ++LineasDeFila[static_cast<size_t>(fila)];
    return true;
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
    Corte1 = 3; // a break after the third hour
    ReconstruyeBloquesDia();
    ProfIndeterminado = 1;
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

    for (int g = 0; g < o.grupos; ++g) {
        std::snprintf(abrev, sizeof abrev, "%d%c", 1 + g / 8, 'A' + g % 8);
        const int i = escuela::Grupo(abrev, 30);
        std::snprintf(Grupos[i].NIVEL(), 6, "ESO");
        Grupos[i].CURSO()[0] = static_cast<char>('1' + (g / 8) % 9);
        Grupos[i].CURSO()[1] = 0;
        escuela::Aula(abrev, 30); // the group's own room, same abbreviation
    }
    // Enough shared rooms for about twenty hours each.
    const int especiales = 2 + o.grupos / 2;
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
            const int aula = m.especial ? aulasEspeciales[static_cast<size_t>((g + k) % especiales)] : g;
            int prof = VACIO;
            if (indeterminados > 0 && k >= 2 && moneda(0.15) && ReservaIndeterminado(k, g, m, eligeProfe)) {
                prof = INDETERMINADO;
                --indeterminados;
            }
            if (prof != INDETERMINADO) prof = eligeProfe(horas);
            const int l = escuela::Linea(k, g, prof, aula, horas - dos);
            TLineaAsig& la = LineasAsig[l];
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
            if (LineasAsig[l].NCON != static_cast<int16_t>(VACIO)) continue;
            bool repetido = false;
            for (int x : miembros)
                if (LineasAsig[x].IdGrupo == LineasAsig[l].IdGrupo ||
                    LineasAsig[x].IdProf == LineasAsig[l].IdProf)
                    repetido = true;
            if (!repetido) miembros.push_back(l);
        }
        if (miembros.size() < 2) continue;
        for (int l : miembros) {
            LineasAsig[l].NCON = static_cast<int16_t>(numero);
            std::snprintf(LineasAsig[l].SESICON, sizeof LineasAsig[l].SESICON, "1");
        }
        ++numero;
    }

    // Prohibited hours where the teacher's load leaves room for them.
    for (int p = 0; p < NumProfes; ++p) {
        Profes[p].MAXHDIA = 5;
        if (carga[static_cast<size_t>(p)] > 16) continue;
        for (int h = 0; h < 5 * o.horasDia; ++h)
            if (moneda(o.prohibidas)) Profes[p].Cuadro[2 * h] = Profes[p].Cuadro[2 * h + 1] = 'x';
    }
    NumAulas = o.grupos + especiales;
    HayDatos = 1;
    HaySolucion = 0;
    UltimaSesion = -1;
    BorraSolucion(1);
    if (!SalvarArchivoDatos(o.salida, TipoEscritura::Datos)) {
        std::fprintf(stderr, "escuela-bench: no se pudo escribir %s\n", o.salida.c_str());
        return 1;
    }
    std::printf("grupos: %d\nprofesores: %d\naulas: %d\nlineas: %d\nconexiones: %d\n", NumGrupos, NumProfes,
                NumAulas, NumLineasAsig, numero - 1);
    return 0;
}
