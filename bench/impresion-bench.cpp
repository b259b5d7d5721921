// Time to print timetables: the teachers' timetables of a school of 60
// teachers and of one at full capacity (400 teachers, groups and rooms,
// 12,000 sessions: every teacher busy in every hour of a 5 x 6 week), and the
// all-teachers view of the latter, each built, laid out and written to a PDF
// as the print command's preview would. Prints one line per case: its name,
// `segundos` and `paginas`.
//
//     impresion-bench [FOLDER]     (the PDFs go there; default: the temp folder)
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/ui/Horario.h"
#include "tests/common/HorarioDibujo.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace modelo;

namespace {

using tvtest::HorarioDibujo;

// `n` teachers, groups and rooms; each teacher teaches 15 lines of two
// sessions, one in each of the 30 hours of the week, a different group and
// room in every hour.
void LlenaEscuela(HorarioDibujo& h, int n)
{
    h.Prepara(5, 6, 0);
    std::vector<int> asig;
    for (int a = 0; a < 15; ++a) {
        char t[8];
        std::snprintf(t, sizeof t, "AS%d", a);
        asig.push_back(HorarioDibujo::Asignatura(t, 0x00E0F0FF - a * 0x000810, 0));
    }
    for (int i = 0; i < n; ++i) {
        char t[16];
        std::snprintf(t, sizeof t, "P%d", i);
        HorarioDibujo::Profe(t, std::string("Profesor n\xFAmero ") + std::to_string(i));
        std::snprintf(t, sizeof t, "G%d", i);
        HorarioDibujo::Grupo(t, "A");
        std::snprintf(t, sizeof t, "A%d", i);
        HorarioDibujo::Aula(t);
    }
    for (int p = 0; p < n; ++p)
        for (int j = 0; j < 15; ++j) {
            const int g = (p + j) % n;
            const int l = HorarioDibujo::Linea(asig[static_cast<size_t>(j)], g, p, g, 25);
            for (int k : {j, j + 15}) {
                const int s = h.Anillo(l, 1);
                HorarioDibujo::Pon(s, k / 6, k % 6);
            }
        }
}

// A view's stock layout over the whole day, in colour.
TFormatoCelda Formato(int indice)
{
    TFormatoCelda f;
    ConfigCeldaPorDefecto(f);
    FormatoVistaPorDefecto(f, indice);
    f.HoraDesde = 1;
    f.HoraHasta = Escuela().NumHoras;
    f.EnColor = 1;
    return f;
}

struct Cifras
{
    double segundos = 0;
    size_t paginas = 0;
};

template <class F> Cifras Mide(F&& informe, const std::filesystem::path& pdf)
{
    const auto t0 = std::chrono::steady_clock::now();
    inf::Documento d = informe();
    std::string error;
    if (!inf::EscribePdf(d, pdf, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    Cifras c;
    c.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    c.paginas = d.paginas.size();
    return c;
}

void Informa(const char* caso, const Cifras& c)
{
    std::printf("%s segundos: %.2f paginas: %zu\n", caso, c.segundos, c.paginas);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::filesystem::path carpeta =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();

    HorarioDibujo h;
    for (int n : {60, 400}) {
        LlenaEscuela(h, n);
        TFormatoCelda f = Formato(FormatoProfe);
        f.ListaProf = 1;
        const std::string nombre = "horarios-" + std::to_string(n) + "-profesores";
        Informa(nombre.c_str(), Mide(
                                    [&] {
                                        TFormHorario r(1, {}, "IES de prueba",
                                                       RegistrosDelModelo(TTipoEntidades::Profes));
                                        r.PreparaInforme(f);
                                        return inf::Maqueta(r.QR);
                                    },
                                    carpeta / (nombre + ".pdf")));
        if (n != 400) continue;
        TFormatoCelda v = Formato(FormatoProfes);
        std::vector<int> filas;
        for (int i = 0; i < n; ++i)
            filas.push_back(i);
        Informa("vista-400-profesores", Mide(
                                            [&] {
                                                TFormHorarios r(4, {}, "IES de prueba", filas);
                                                r.PreparaInforme(v);
                                                return inf::Maqueta(r.QR);
                                            },
                                            carpeta / "vista-400-profesores.pdf"));
    }
    return 0;
}
