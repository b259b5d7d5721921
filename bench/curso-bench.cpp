// curso-bench OUT_FOLDER [--alumnos N] [--optativas N] [--bloques N] [--semilla S]
//
// Writes a synthetic organiser data folder with one working course, "D1ESO":
// N students (default 300) taking three common subjects and, from each of
// the optional blocks, as many subjects as the block's NASALUM (1 or 2);
// option letters, repeaters, group and division limits. The students are
// written as the step-5 working copy of the types (`tipos2`), each row the
// identical students of one kind, ready for organizar-bench. Fixed seed.
#include "organiser/Esquema.h"
#include "platform/Tabla.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Opciones
{
    fs::path carpeta;
    int alumnos = 300;
    int optativas = 16;
    int bloques = 3;
    unsigned semilla = 1;
};

int Uso()
{
    std::fprintf(stderr,
                 "uso: curso-bench CARPETA [--alumnos N] [--optativas N] [--bloques N] [--semilla S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Opciones o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valor = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : -1; };
        if (a == "--alumnos")
            o.alumnos = valor();
        else if (a == "--optativas")
            o.optativas = valor();
        else if (a == "--bloques")
            o.bloques = valor();
        else if (a == "--semilla")
            o.semilla = unsigned(valor());
        else if (!a.empty() && a[0] != '-' && o.carpeta.empty())
            o.carpeta = a;
        else
            return Uso();
    }
    if (o.carpeta.empty() || o.alumnos < 1 || o.bloques < 1 || o.optativas < 2 * o.bloques) return Uso();

    std::mt19937 azar(o.semilla);
    fs::create_directories(o.carpeta);
    const std::string bd = o.carpeta.string();
    organizador::CreaTablas(bd);
    const std::string tnc = "D1ESO";
    const int grupos = (o.alumnos + 27) / 28;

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
    const std::vector<std::string> comunes = {"LEN", "MAT", "ING"};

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
        t("MAXALUM").FijaEntero(30);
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
            const int ndiv = std::max(1, (x.alumnos + 19) / 20);
            t.Anade();
            t("TNC").FijaTexto(tnc);
            t("ASIG").FijaTexto(x.abrev);
            t("TIPO").FijaEntero(1);
            t("CUENTA").FijaLogico(true);
            t("NDIV").FijaEntero(ndiv);
            t("MAXALUM").FijaEntero(25);
            t("NPROF").FijaEntero(ndiv);
            t("BLOPT").FijaEntero(x.bloque);
            t("NASALUM").FijaEntero(nasalum[size_t(x.bloque)]);
            t.Publica();
        }
    });
    int n = 0;
    fila("tipos2", [&](plat::Tabla& t) {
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
    });
    std::printf("alumnos %d\ngrupos %d\noptativas %d\nbloques %d\ntipos %d\n", o.alumnos, grupos, o.optativas,
                o.bloques, n);
    return 0;
}
