#pragma once
// The connection distribution panel's state and commands, over the matrix of
// the shown connection: which connection is shown, the drag of a block of
// columns, the pair exchange inside one level with the arrangements already
// shown, the fixing of an arrangement and the day and hour of a placed cell.
// The panel's window only draws and forwards the mouse and the buttons.
#include "model/Modelo.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace entrada {

inline constexpr int MaxHistoriaRepartos = 1000;
inline constexpr int FilasDistribucion = 10;

struct EstadoDistriConex
{
    int ConexionMostrada = modelo::VACIO;
    int FilaActualConex = 0;
    int ColumnasUsadas = 0;
    int FilasConexion = 0;
    // Per matrix row: the pair of columns being tried and its order.
    std::array<std::array<int, 2>, FilasDistribucion> ColumnasElegidas{};
    std::array<std::array<int, 2>, FilasDistribucion> OrdenElegido{};
    std::array<unsigned, FilasDistribucion> ContadorOrdenes{}, NumOrdenes{}, ContadorPares{}, NumPares{};
    // The block being dragged: its first cell, column (-1 none) and width.
    int FilaArrastrada = -1, ColumnaArrastrada = -1;
    int ColumnaOrigen = -1;
    int AnchoArrastre = 1;
    // Arrangements of one row already shown (the Linea of each used column),
    // written round from NumHistoria; the set answers "seen before" at once.
    std::vector<std::vector<int32_t>> HistoriaRepartos;
    int NumHistoria = 0;
    int ConexionPreparada = 0;

    bool RepartoYaVisto(const std::vector<int32_t>& r) const;
    void VaciaHistoria()
    {
        HistoriaRepartos.clear();
        vistos_.clear();
        NumHistoria = 0;
    }
    void AnotaReparto(std::vector<int32_t> r);

  private:
    struct Hash
    {
        size_t operator()(const std::vector<int32_t>& v) const;
    };
    std::unordered_multiset<std::vector<int32_t>, Hash> vistos_;
};

// The panel's state (one panel at a time).
extern EstadoDistriConex DistriConex;

// The shown connection's record, null when none is shown or it has no matrix.
modelo::TConexion* ConexionActual();
// Cell (fila, columna) of the shown connection, null outside its matrix.
modelo::TCeldaConexion* CeldaMostrada(int fila, int columna);
inline bool CeldaColocada(const modelo::TCeldaConexion& c)
{
    return c.Posicion >= 0;
}
// One past the last column in which some matrix row holds a line (1 when none).
int CuentaColumnasUsadas(int conexion);

// Makes connection n the shown one and prepares the enumeration, the history
// and the placed-session marks.
void MuestraConexion(int n);
// The marks of the placed sessions of connection n in its matrix.
void MarcaSesionesColocadas(int n);
// Day and hour of the placed session under cell (fila, columna), "" for none.
std::string TextoDiaHora(int fila, int columna);
// The number over grid column c (1..), cut to two characters.
std::string EtiquetaColumna(int c);
// The row the commands work on, from a grid row (grid row - 2, kept inside).
void FijaFilaActual(int filaRejilla);

// Mouse down on matrix column `columna` of row `fila`: which block is taken
// (ColumnaOrigen -1 when none). Mouse up on column `columna`: the drop; true
// when cells moved. Either way the blocks are renumbered afterwards.
void EmpiezaArrastre(int fila, int columna);
bool SueltaArrastre(int columna);

// "Otra combinación": the next automatic arrangement; false when none is left
// (the enumeration then starts over at the next call).
bool OtraCombinacion();
// "Otra combinación por nivel" on matrix row `fila`: true when the row shows a
// new arrangement.
bool OtraCombinacionPorNivel(int fila);
// Whether some matrix cell holds a placed session.
bool HaySesionesColocadas();
// Removes every placed session of the shown matrix from the timetable.
void QuitaSesionesColocadas();
// Lays the shown connection out again from its first arrangement.
void RedistribuyeConexion();
// "Fijar": a flexible connection's arrangement fixed (2) or free (1).
void FijaConexion(bool fija);

} // namespace entrada
