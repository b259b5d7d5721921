// "Otra combinación por nivel" on a flexible connection of 280 used columns
// and nine levels, every column holding a session of its own line. Prints the
// time of the first click, of 1000 clicks (the history of arrangements full)
// and of the slowest single click among them, and checks that no click loses
// or doubles a cell of the row.
#include "dataentry/DistriConex.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "tests/common/ModeloVacio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace entrada;
using namespace modelo;

int main()
{
    tvtest::ModeloVacio();
    Escuela().NumDias = 5;
    Escuela().NumHoras = 28;
    constexpr int n = 1, filas = 9, columnas = 280;
    TConexion& c = Escuela().Conexiones[n];
    c.Filas = filas;
    c.Columnas = columnas;
    c.Reparto = 1;
    c.Celdas = new TCeldaConexion[static_cast<size_t>((filas + 1) * columnas)];
    for (int i = 0; i < (filas + 1) * columnas; ++i)
        IniciaCeldaConexion(&c.Celdas[i]);
    for (int f = 0; f < filas; ++f)
        for (int col = 0; col < columnas; ++col) {
            const int l = Escuela().NumLineasAsig++;
            TLineaAsig& a = Escuela().LineasAsig[l];
            a.IdNomAsig = l % 20;
            a.IdGrupo = f;
            a.IdProf = l;
            a.IdAula = l;
            a.NCON = VACIO;
            a.NCONFLEX = n;
            TCeldaConexion& x = c.Celdas[f * columnas + col];
            x.Linea = l;
            x.Duracion = 2;
            x.Pieza = 0;
            x.NumPiezas = 1;
            x.Conexion = VACIO;
        }
    CalculaDesplazamientos(n);
    MuestraConexion(n);

    auto fila = [&] {
        std::vector<int> v;
        for (int col = 0; col < columnas; ++col)
            v.push_back(c.Celdas[4 * columnas + col].Linea);
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<int> antes = fila();
    using reloj = std::chrono::steady_clock;
    auto ms = [](reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

    const auto t0 = reloj::now();
    bool hecho = OtraCombinacionPorNivel(4);
    const double primero = ms(reloj::now() - t0);
    double peor = primero;
    int clics = 1;
    const auto t1 = reloj::now();
    for (; clics < 1000 && hecho; ++clics) {
        const auto a = reloj::now();
        hecho = OtraCombinacionPorNivel(4);
        peor = std::max(peor, ms(reloj::now() - a));
    }
    const double todos = ms(reloj::now() - t1);
    const bool intacta = fila() == antes;
    std::printf(
        "por nivel, 280 columnas x 9 niveles: primer clic %.3f ms, %d clics %.1f ms, peor clic %.3f ms, "
        "fila %s\n",
        primero, clics, todos + primero, peor, intacta ? "intacta" : "CORRUPTA");
    LiberaModelo();
    return intacta ? 0 : 1;
}
