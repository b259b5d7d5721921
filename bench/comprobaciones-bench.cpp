// The data checks on a school at full capacity (1200 subject names, 400
// teachers, groups and rooms, 500 teacher-subject rows, 6000 subject lines):
// the subject-line check alone and the whole sequence the preparation for
// generation runs, in milliseconds (best and median of the repetitions).
// Run from a Release build:
//   comprobaciones-bench [repetitions]
//
// Schools:
//   normal      plain connections in pairs, a tenth of the lines with an
//               undetermined teacher
//   flexibles   every line in a flexible connection and a plain one: 60
//               flexible connections of 100 lines on nine levels, sound
//   una-flex    every line in one flexible connection and nine plain ones,
//               the largest runs of the cross-line tests; nearly every line
//               is faulty twice (levels over the matrix, one level twice in
//               a plain connection)
#include "dataentry/Comprobaciones.h"
#include "model/AuxAsig.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Cuenta : public SumideroErrores
{
  public:
    void AnadeError(const char*, const char*, int, int) override { ++filas; }
    long filas = 0;
};

template <size_t N> void Texto(char (&c)[N], const char* fmt, int n)
{
    std::snprintf(c, N, fmt, n);
}

enum class Escuela { Normal, Flexibles, UnaFlex };

void Llena(Escuela tipo)
{
    LiberaModelo();
    CreaModelo();
    ReiniciaEstado();
    CreaAuxAsig();
    NumDias = 5;
    NumHoras = 8;
    MediasHoras = 0;
    for (int i = 0; i < MaxNomAsig; ++i) {
        NomAsig[i].Id = i;
        Texto(NomAsig[i].ABREV, "%04d", i);
        Texto(NomAsig[i].NOMBRE, "Asignatura %d", i);
        NomAsig[i].POND = 1;
        FilaNomAsig[i] = i + 1;
    }
    NumNomAsig = MaxNomAsig;
    struct
    {
        TEntidad* e;
        int32_t* filas;
        const char* fmt;
    } clases[] = {{Grupos, FilaGrupo, "G%03d"}, {Profes, FilaProf, "P%03d"}, {Aulas, FilaAula, "A%03d"}};
    for (const auto& k : clases)
        for (int i = 0; i < MaxGrupos; ++i) {
            TEntidad& e = k.e[i];
            e.Id = i;
            e.N = i + 1;
            Texto(e.ABREV, k.fmt, i);
            std::memset(e.Cuadro, '.', sizeof e.Cuadro);
            k.filas[i] = i + 1;
            if (k.e == Grupos) {
                std::snprintf(e.NIVEL(), 6, "N%d", i / 40);
                std::snprintf(e.CURSO(), 4, "%d", i % 40 / 10);
                e.GRUPO()[0] = static_cast<char>('A' + i % 10);
            }
        }
    NumGrupos = MaxGrupos;
    NumProfes = MaxProfes;
    NumAulas = MaxAulas;
    // One teacher-subject row per subject of a level and course (500 rows).
    for (int j = 0; j < MaxAsigProf; ++j) {
        TAsigProf& a = AsigProf[j];
        a.ID = j;
        a.IdNomAsig = j % 50;
        Texto(a.ASIG, "%04d", j % 50);
        std::snprintf(a.NIVEL, sizeof a.NIVEL, "N%d", j / 50);
        std::snprintf(a.CURSO, sizeof a.CURSO, "%d", j % 4);
        for (int c = 0; c < 10; ++c)
            Texto(a.PR[c], "P%03d", (j + c) % MaxProfes);
        a.NGR[0] = 1;
        FilaAsigProf[j] = j + 1;
    }
    NumAsigProf = MaxAsigProf;
    for (int n = 1; n < MaxConexiones; ++n)
        Conexiones[n].Columnas = 40;
    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = LineasAsig[i];
        l.ID = i;
        const int g = i % MaxGrupos;
        Texto(l.ASIG, "%04d", i % 50);
        Texto(l.GRUP, "G%03d", g);
        Texto(l.PROF, "P%03d", i % MaxProfes);
        Texto(l.AULA, "A%03d", i % MaxAulas);
        std::strcpy(l.NHORAS, "3");
        std::strcpy(l.SESI, "21");
        l.NCON = l.NCONFLEX = l.NIVELCON = static_cast<int16_t>(VACIO);
        switch (tipo) {
        case Escuela::Normal:
            if (i % 10 == 0) std::strcpy(l.PROF, "*");
            if (i < 1998) {
                l.NCON = static_cast<int16_t>(1 + i / 2);
                std::strcpy(l.SESICON, "2");
            }
            break;
        case Escuela::Flexibles:
            // 60 flexible connections of 100 lines on 9 levels; each plain
            // connection joins nine lines, one of each level.
            l.NCONFLEX = static_cast<int16_t>(1 + i / 100);
            l.NIVELCON = static_cast<int16_t>(1 + i % 9);
            l.NCON = static_cast<int16_t>(100 + (i / 100) * 12 + (i % 100) / 9);
            std::strcpy(l.SESICON, "1");
            break;
        case Escuela::UnaFlex:
            l.NCONFLEX = 999;
            l.NIVELCON = static_cast<int16_t>(1 + i % 9);
            l.NCON = static_cast<int16_t>(1 + i % 9);
            std::strcpy(l.SESICON, "1");
            break;
        }
        AuxAsig[i].N = i + 1;
    }
    NumLineasAsig = MaxLineasAsig;
}

struct Medida
{
    double mejor, mediana;
};

template <class F> Medida Mide(int repeticiones, F&& f)
{
    std::vector<double> t;
    for (int r = 0; r < repeticiones; ++r) {
        const auto a = std::chrono::steady_clock::now();
        f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    const int repeticiones = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const struct
    {
        const char* nombre;
        Escuela tipo;
    } escuelas[] = {
        {"normal", Escuela::Normal}, {"flexibles", Escuela::Flexibles}, {"una-flex", Escuela::UnaFlex}};
    std::printf("%-10s %-22s %10s %10s %8s\n", "escuela", "paso", "mejor_ms", "mediana_ms", "filas");
    for (const auto& e : escuelas) {
        Llena(e.tipo);
        Cuenta c;
        const Medida asig = Mide(repeticiones, [&] {
            c.filas = 0;
            CompruebaAsig(c);
        });
        const long filasAsig = c.filas;
        const Medida todo = Mide(repeticiones, [&] {
            c.filas = 0;
            CompruebaNomAsig(c);
            CompruebaAsig(c);
            CompruebaAsigProf(c);
            CompruebaEntidades("Grup", -1, c);
            CompruebaEntidades("Prof", -1, c);
            CompruebaEntidades("Aula", -1, c);
        });
        std::printf("%-10s %-22s %10.2f %10.2f %8ld\n", e.nombre, "CompruebaAsig", asig.mejor, asig.mediana,
                    filasAsig);
        std::printf("%-10s %-22s %10.2f %10.2f %8ld\n", e.nombre, "secuencia completa", todo.mejor,
                    todo.mediana, c.filas);
    }
    LiberaModelo();
    return 0;
}
