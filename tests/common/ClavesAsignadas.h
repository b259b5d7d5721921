#pragma once
// Everything an assignment of keys (AsignaClaves) leaves behind, as one list
// of numbers, so that two assignments can be compared whole.
#include "model/AuxAsig.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tvtest {

// Every line's references and working record, every connection's members and
// matrix (rows and header row), and the last ring number given.
inline std::vector<long long> ClavesAsignadas()
{
    using namespace modelo;
    std::vector<long long> v;
    for (int i = 0; i < Escuela().NumLineasAsig && i < MaxLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        const TAuxAsig& a = Escuela().AuxAsig[i];
        v.insert(v.end(), {l.IdNomAsig, l.IdGrupo, l.IdProf, l.IdAula, a.FilaAsigProf, a.NumSesi,
                           a.NumSesicon, a.SesionesSemana});
        v.insert(v.end(), std::begin(a.DuracionesSesi), std::end(a.DuracionesSesi));
        v.insert(v.end(), std::begin(a.DuracionesSesicon), std::end(a.DuracionesSesicon));
    }
    for (int n = 0; n < MaxConexiones; ++n) {
        const TConexion& c = Escuela().Conexiones[n];
        v.insert(v.end(), {n, Escuela().CuentaMiembrosConexion[n], c.Reparto, c.Filas, c.Columnas});
        for (int i = 0; c.Lineas && i <= Escuela().CuentaMiembrosConexion[n]; ++i)
            v.push_back(c.Lineas[i]);
        for (int i = 0; c.Celdas && i < (c.Filas + 1) * c.Columnas; ++i) {
            const TCeldaConexion& x = c.Celdas[i];
            v.insert(v.end(), {x.Linea, x.Duracion, x.Pieza, x.NumPiezas, x.Desplazamiento, x.Conexion,
                               x.IdAnillo, x.Posicion, x.Sesion});
        }
    }
    v.push_back(Escuela().ContadorAnillos);
    return v;
}

// Where two key lists first differ, or "" when they are the same.
inline std::string DondeDifieren(const std::vector<long long>& a, const std::vector<long long>& b)
{
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end()) return "";
    return "first difference at " + std::to_string(x - a.begin()) + " of " + std::to_string(a.size()) + "/" +
           std::to_string(b.size());
}

} // namespace tvtest
