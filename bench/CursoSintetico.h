#pragma once
// The synthetic organiser course that curso-bench writes, kept apart so the
// tests can write it at every size the bench offers: one working course
// "D1ESO" whose students take the common subjects (three, or up to ten as a
// school's courses have) and, from each optional block, as many subjects as
// the block's NASALUM (1 or 2); option letters, repeaters, group and division
// limits. The students are written as the
// course's types (`tipos`, which the program's types step copies from) and
// as their step-5 working copy (`tipos2`, which the organisation loads), each
// row the identical students of one kind. Fixed seed.
//
// The course stays within what the organiser accepts at any size: at most
// 30 groups (larger groups instead), at most 62 divisions of a subject
// (larger divisions instead), and the limits raised to hold the students.
#include "organiser/Esquema.h"
#include "organiser/Etiquetas.h"
#include "organiser/Motor.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace cursosintetico {

inline const std::string kTnc = "D1ESO";

struct Opciones
{
    int alumnos = 300;
    int optativas = 16;
    int bloques = 3;
    int comunes = 3;
    unsigned semilla = 1;
};

// What the bench offers: fields of 16-bit counts, 4-character subject codes
// ("OP1".."OP99") and 20 subject places of a student.
inline constexpr int kMaxAlumnos = 10000;
inline constexpr int kMaxOptativas = 99;
inline constexpr int kMaxBloques = 8; // 3 common + 8 blocks of up to 2 subjects

// The common subjects, as many as a course takes from the first.
inline const std::vector<std::string> kComunes = {"LEN", "MAT", "ING", "HIS", "BIO",
                                                  "FIS", "QUI", "EFI", "MUS", "TEC"};
inline constexpr int kMaxComunes = 10;
// The subjects a student of the course takes at most: every common one and,
// from each block, its NASALUM (2 in every other block, see EscribeCurso).
inline int AsignaturasPorAlumno(const Opciones& o)
{
    return o.comunes + o.bloques + o.bloques / 2;
}

struct Resumen
{
    int alumnos = 0, grupos = 0, optativas = 0, bloques = 0, tipos = 0;
};

// "" when the options make a course; otherwise why they do not.
inline std::string ProblemaOpciones(const Opciones& o)
{
    if (o.alumnos < 1 || o.alumnos > kMaxAlumnos) return "--alumnos va de 1 a " + std::to_string(kMaxAlumnos);
    if (o.bloques < 1 || o.bloques > kMaxBloques) return "--bloques va de 1 a " + std::to_string(kMaxBloques);
    if (o.optativas < 2 * o.bloques || o.optativas > kMaxOptativas)
        return "--optativas va de 2 por bloque (" + std::to_string(2 * o.bloques) + ") a " +
               std::to_string(kMaxOptativas);
    if (o.comunes < 1 || o.comunes > kMaxComunes) return "--comunes va de 1 a " + std::to_string(kMaxComunes);
    if (AsignaturasPorAlumno(o) > organizador::kAsigsTipo)
        return "--comunes y --bloques pasan de " + std::to_string(organizador::kAsigsTipo) +
               " asignaturas por alumno";
    return {};
}

// `a` / `b` rounded up.
inline int Techo(int a, int b)
{
    return (a + b - 1) / b;
}

// Writes the course into the data folder `bd` (which exists); the options
// must pass ProblemaOpciones.
inline Resumen EscribeCurso(const std::string& bd, const Opciones& o)
{
    std::mt19937 azar(o.semilla);
    organizador::CreaTablas(bd);
    const std::string& tnc = kTnc;
    // Groups of 28, or larger ones once the course reaches its 30 groups.
    const int grupos = std::min(organizador::kMaxGruposCurso, Techo(o.alumnos, 28));
    const int maxGrupo = std::max(30, Techo(o.alumnos, grupos) + 2);

    // Blocks: the optional subjects dealt round the blocks; a block of three
    // or more has its students take two of them every other time.
    struct Optativa
    {
        std::string abrev;
        int bloque;
        double peso;
        int alumnos = 0;
    };
    std::vector<Optativa> optativas;
    for (int k = 0; k < o.optativas; ++k)
        optativas.push_back({"OP" + std::to_string(k + 1), k % o.bloques + 1,
                             std::uniform_real_distribution<double>(0.5, 2.0)(azar)});
    std::vector<int> nasalum(size_t(o.bloques) + 1, 1);
    for (int b = 1; b <= o.bloques; ++b) {
        const auto n = std::count_if(optativas.begin(), optativas.end(),
                                     [&](const Optativa& x) { return x.bloque == b; });
        nasalum[size_t(b)] = n >= 3 && b % 2 == 0 ? 2 : 1;
    }
    const std::vector<std::string> comunes(kComunes.begin(), kComunes.begin() + o.comunes);

    // The students, gathered by kind.
    std::map<std::vector<std::string>, int> tipos;
    for (int i = 0; i < o.alumnos; ++i) {
        std::vector<std::string> clave;
        const int u = std::uniform_int_distribution<int>(0, 99)(azar);
        clave.push_back(u < 20 ? "A" : u < 35 ? "B" : ""); // option letter
        clave.push_back(std::uniform_int_distribution<int>(0, 99)(azar) < 8 ? "R" : "");
        for (const std::string& c : comunes)
            clave.push_back(c);
        for (int b = 1; b <= o.bloques; ++b) {
            std::vector<int> del;
            std::vector<double> pesos;
            for (int k = 0; k < int(optativas.size()); ++k)
                if (optativas[size_t(k)].bloque == b) {
                    del.push_back(k);
                    pesos.push_back(optativas[size_t(k)].peso);
                }
            for (int n = 0; n < nasalum[size_t(b)]; ++n) {
                std::discrete_distribution<int> elige(pesos.begin(), pesos.end());
                const int e = elige(azar);
                ++optativas[size_t(del[size_t(e)])].alumnos;
                clave.push_back(optativas[size_t(del[size_t(e)])].abrev);
                pesos[size_t(e)] = 0; // not the same subject twice
            }
        }
        ++tipos[clave];
    }

    auto fila = [&](const char* tabla, auto&& rellena) {
        plat::Tabla t(bd, tabla);
        t.Abre();
        rellena(t);
    };
    fila("NomAsg", [&](plat::Tabla& t) {
        auto nombre = [&](const std::string& a) {
            t.Anade();
            t("ABREV").FijaTexto(a);
            t("NOMBRE").FijaTexto("Asignatura " + a);
            t.Publica();
        };
        for (const std::string& c : comunes)
            nombre(c);
        for (const Optativa& x : optativas)
            nombre(x.abrev);
    });
    fila("cursos", [&](plat::Tabla& t) {
        t.Anade();
        t("TNC").FijaTexto(tnc);
        t("ABREV").FijaTexto("1A");
        t("TURNO").FijaTexto("D");
        t("NIVEL").FijaTexto("1ESO");
        t("NGRUP").FijaEntero(grupos);
        t("MAXALUM").FijaEntero(maxGrupo);
        t.Publica();
    });
    fila("asigcur", [&](plat::Tabla& t) {
        for (const std::string& c : comunes) {
            t.Anade();
            t("TNC").FijaTexto(tnc);
            t("ASIG").FijaTexto(c);
            t("TIPO").FijaEntero(2);
            t.Publica();
        }
        for (const Optativa& x : optativas) {
            // Divisions of 20, or larger ones once a subject reaches 62.
            const int ndiv = std::clamp(Techo(x.alumnos, 20), 1, organizador::kNumEtiquetas);
            t.Anade();
            t("TNC").FijaTexto(tnc);
            t("ASIG").FijaTexto(x.abrev);
            t("TIPO").FijaEntero(1);
            t("CUENTA").FijaLogico(true);
            t("NDIV").FijaEntero(ndiv);
            t("MAXALUM").FijaEntero(std::max(25, Techo(x.alumnos, ndiv) + 5));
            t("NPROF").FijaEntero(ndiv);
            t("BLOPT").FijaEntero(x.bloque);
            t("NASALUM").FijaEntero(nasalum[size_t(x.bloque)]);
            t.Publica();
        }
    });
    int n = 0;
    auto escribeTipos = [&](plat::Tabla& t) {
        n = 0;
        for (const auto& [clave, alumnos] : tipos) {
            t.Anade();
            t("N").FijaEntero(++n);
            t("TNC").FijaTexto(tnc);
            t("NALUM").FijaEntero(alumnos);
            t("OPCION").FijaTexto(clave[0]);
            t("REPITE").FijaLogico(clave[1] == "R");
            for (size_t j = 2; j < clave.size(); ++j)
                t("ASIG" + std::to_string(j - 1)).FijaTexto(clave[j]);
            t.Publica();
        }
    };
    fila("tipos", escribeTipos);
    fila("tipos2", escribeTipos);
    return {o.alumnos, grupos, o.optativas, o.bloques, n};
}

// Courses as a school's import leaves them: the ten subjects every student
// takes, which the subjects' step makes common, so that none counts for the
// types and the students differ only by their option letters (`letras`: each
// letter and its students); groups of at most 30, as the import sets them.
struct CursoComunes
{
    std::string tnc;
    std::string abrev; // the course's code, up to 3 characters
    int grupos = 2;
    std::vector<std::pair<char, int>> letras;
};

// Writes the courses into the data folder `bd` (which exists), each student
// row a letter's students, as the courses' types and their working copy.
inline void EscribeCursosComunes(const std::string& bd, const std::vector<CursoComunes>& cursos)
{
    constexpr int kPorGrupo = 30;
    organizador::CreaTablas(bd);
    auto fila = [&](const char* tabla, auto&& rellena) {
        plat::Tabla t(bd, tabla);
        t.Abre();
        rellena(t);
    };
    fila("NomAsg", [&](plat::Tabla& t) {
        for (const std::string& a : kComunes) {
            t.Anade();
            t("ABREV").FijaTexto(a);
            t("NOMBRE").FijaTexto("Asignatura " + a);
            t.Publica();
        }
    });
    fila("cursos", [&](plat::Tabla& t) {
        for (const CursoComunes& c : cursos) {
            t.Anade();
            t("TNC").FijaTexto(c.tnc);
            t("ABREV").FijaTexto(c.abrev);
            t("TURNO").FijaTexto("D");
            t("NIVEL").FijaTexto("1ESO");
            t("NGRUP").FijaEntero(c.grupos);
            t("MAXALUM").FijaEntero(kPorGrupo);
            for (int g = 1; g <= c.grupos; ++g)
                t("NMAXAL" + std::to_string(g)).FijaEntero(kPorGrupo);
            t.Publica();
        }
    });
    fila("asigcur", [&](plat::Tabla& t) {
        for (const CursoComunes& c : cursos) {
            int alumnos = 0;
            for (const auto& l : c.letras)
                alumnos += l.second;
            for (const std::string& a : kComunes) {
                const int ndiv = alumnos / kPorGrupo + 1;
                t.Anade();
                t("TNC").FijaTexto(c.tnc);
                t("ASIG").FijaTexto(a);
                t("TIPO").FijaEntero(2);
                t("CONTADOR").FijaEntero(alumnos);
                t("NDIV").FijaEntero(ndiv);
                t("MAXALUM").FijaEntero(kPorGrupo);
                t("NPROF").FijaEntero(ndiv);
                t.Publica();
            }
        }
    });
    auto escribeTipos = [&](plat::Tabla& t) {
        int n = 0;
        for (const CursoComunes& c : cursos)
            for (const auto& [letra, alumnos] : c.letras) {
                t.Anade();
                t("N").FijaEntero(++n);
                t("TNC").FijaTexto(c.tnc);
                t("NALUM").FijaEntero(alumnos);
                t("OPCION").FijaTexto(std::string(1, letra));
                for (size_t j = 0; j < kComunes.size(); ++j)
                    t("ASIG" + std::to_string(j + 1)).FijaTexto(kComunes[j]);
                t.Publica();
            }
    };
    fila("tipos", escribeTipos);
    fila("tipos2", escribeTipos);
}

// The courses of a school's import that an automatic organisation with the
// dialog's defaults once never finished: three letters in two, three, four
// and eleven groups.
inline std::vector<CursoComunes> CursosComunes()
{
    return {
        {"C30G2", "C1", 2, {{'A', 11}, {'B', 9}, {'C', 10}}},
        {"C30G3", "C2", 3, {{'A', 12}, {'B', 9}, {'C', 9}}},
        {"C90G4", "C3", 4, {{'A', 30}, {'B', 30}, {'C', 30}}},
        {"C300G11", "C4", 11, {{'A', 104}, {'B', 95}, {'C', 101}}},
    };
}

} // namespace cursosintetico
