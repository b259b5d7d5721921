// Paint time of the all-teachers timetable view at full size: 400 teacher
// rows, a week of 7 days x 20 hours in half-hour mode (280 half-hour cells a
// row), every cell occupied, ten items a line and a selected ring, drawn in a
// 1920 x 1080 viewport offscreen. Prints one "key: value" line per figure:
// a full repaint, and a scroll step of one row and of one column (the
// step's own repaint included).
//
// The model holds at most 12000 sessions, so the 40 teachers of the first
// rows have a session of their own in every half-hour (two per hour, one ring
// each hour, with their own group and room); the other 360 rows repeat those
// grids, so their cells are occupied by sessions that are not theirs and
// draw no texts. The figures at the top are the full-text case.
#include "bench/Mediana.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "solution/ui/PintaVista.h"
#include "solution/ui/RejillaDibujo.h"
#include "tests/common/HorarioDibujo.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace solucion;
using namespace modelo;

namespace {

template <class F> std::vector<double> Mide(int vueltas, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < vueltas; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f(i);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // "--ver SEG" shows the view in a window for SEG seconds instead of
    // measuring; a click or an arrow key makes a cell the current one.
    const bool ver = argc > 2 && std::strcmp(argv[1], "--ver") == 0;
    const int vueltas = !ver && argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    constexpr int Filas = 400, Completos = 40;
    tvtest::HorarioDibujo h;
    h.Prepara(7, 20, 1);
    Escuela().Corte1 = 3;
    Escuela().Corte2 = 5;
    const int asig = tvtest::HorarioDibujo::Asignatura("MAT", 0x00CCEEFF, 0x00000080);
    std::vector<int> filas(Filas + 1, -1);
    for (int i = 0; i < Filas; ++i) {
        char a[8];
        std::snprintf(a, sizeof a, "P%d", i);
        tvtest::HorarioDibujo::Profe(a, std::string("Profesor ") + a);
        std::snprintf(a, sizeof a, "G%d", i);
        tvtest::HorarioDibujo::Grupo(a, "A");
        std::snprintf(a, sizeof a, "A%d", i);
        tvtest::HorarioDibujo::Aula(a);
        filas[static_cast<size_t>(i + 1)] = i;
    }
    int sesiones = 0;
    for (int p = 0; p < Completos; ++p) {
        const int l = tvtest::HorarioDibujo::Linea(asig, p, p, p, 25, 1 + p % 5);
        for (int d = 0; d < 7; ++d)
            for (int hora = 0; hora < 20; ++hora) {
                tvtest::HorarioDibujo::Pon(h.Anillo(l, 2), d, hora);
                sesiones += 2;
            }
    }
    for (int p = Completos; p < Filas; ++p)
        std::memcpy(Escuela().Profes[p].Ocupacion, Escuela().Profes[p % Completos].Ocupacion,
                    sizeof(int32_t) * MaxCeldasSemana);
    for (int c = 1; c <= 5; ++c)
        Escuela().Conexiones[c].COLORFONDO = 0x0000A0FF;

    TFormatoCelda f;
    ConfigCeldaPorDefecto(f);
    f.HoraDesde = 1;
    f.HoraHasta = 20;
    f.EnColor = 1;
    f.DibujarLineas = 1;
    const char* items[NumItemsCelda] = {"As4",  "Pr4",  "Gr",  "Au4", "Hora",
                                        "Dura", "Pref", "Gru", "NAI", "Con"};
    for (int j = 0; j < NumItemsCelda; ++j) {
        CopiaCampo(f.Items[j], items[j]);
        f.RectItems[j] = {j * 9, 2, j * 9 + 9, 20};
    }
    // Selected: a ring of the first teacher, equal to every ring of that row.
    f.EntidadActual = 0;
    f.DiaActual = 0;
    f.HuecoActual = 2;
    f.MediaActual = 0;
    f.SesionActual = Escuela().Profes[0].Ocupacion[2];
    EstadoEditor().ListaPermutacion[1] = {Escuela().Profes[1].Ocupacion[4], -1};

    TEstadoVista e;
    e.Vista = 4;
    e.Entidades = TTipoEntidades::Profes;
    e.PeriodosVista = 20;
    e.Formato = &f;
    e.FilasVista = filas.data();
    e.NumFilasVista = Filas;

    TRejillaDibujo r;
    InstalaDibujoVista(r, [&] { return e; });
    r.resize(1920, 1080);
    ConfiguraRejillaVista(r, e);
    r.show();
    QApplication::processEvents();
    const int margenAncho = r.width() - r.viewport()->width(),
              margenAlto = r.height() - r.viewport()->height();
    r.resize(1920 + margenAncho, 1080 + margenAlto);
    QApplication::processEvents();

    if (ver) {
        auto sigue = [&](int c, int fila) {
            f.DiaActual = (c - 1) / e.PeriodosVista;
            f.HuecoActual = 2 * ((c - 1) % e.PeriodosVista + f.HoraDesde - 1);
            f.EntidadActual = filas[static_cast<size_t>(fila)];
            f.SesionActual = Escuela()
                                 .Profes[f.EntidadActual]
                                 .Ocupacion[f.DiaActual * CeldasDia(Escuela()) + f.HuecoActual];
            return true;
        };
        r.AlSeleccionarCelda(sigue);
        QTimer::singleShot(std::atoi(argv[2]) * 1000, &app, &QApplication::quit);
        return app.exec();
    }
    const TGeometriaRejilla& g = r.Geometria();
    std::printf("viewport: %dx%d\n", r.viewport()->width(), r.viewport()->height());
    std::printf("rejilla: %d columnas x %d filas, celdas visibles %d x %d\n", g.NumColumnas(), g.NumFilas(),
                g.UltimaColumnaVisible() - g.PrimeraColumna() + 1,
                g.UltimaFilaVisible() - g.PrimeraFila() + 1);
    std::printf("sesiones: %d\n", sesiones);
    std::printf("vueltas: %d\n", vueltas);

    auto pinta = [&](int) { r.viewport()->repaint(); };
    QScrollBar* v = r.verticalScrollBar();
    QScrollBar* hz = r.horizontalScrollBar();
    const auto completo = Mide(vueltas, pinta);
    std::printf("repintado_ms_mediana: %.2f\n", Mediana(completo));
    std::printf("repintado_ms_max: %.2f\n", *std::max_element(completo.begin(), completo.end()));

    // One row down at a time through the fully occupied rows, then back.
    const auto filaPaso = Mide(vueltas, [&](int i) {
        v->setValue(1 + (i % 20 < 10 ? i % 10 : 10 - i % 10));
        r.viewport()->repaint();
    });
    std::printf("paso_fila_ms_mediana: %.2f\n", Mediana(filaPaso));
    std::printf("paso_fila_ms_max: %.2f\n", *std::max_element(filaPaso.begin(), filaPaso.end()));
    v->setValue(1);
    const auto columnaPaso = Mide(vueltas, [&](int i) {
        hz->setValue(1 + i % 40);
        r.viewport()->repaint();
    });
    std::printf("paso_columna_ms_mediana: %.2f\n", Mediana(columnaPaso));
    std::printf("paso_columna_ms_max: %.2f\n", *std::max_element(columnaPaso.begin(), columnaPaso.end()));

    v->setValue(v->maximum());
    const auto fondo = Mide(vueltas, pinta);
    std::printf("repintado_ultimas_filas_ms_mediana: %.2f\n", Mediana(fondo));
    return 0;
}
