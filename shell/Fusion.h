#pragma once
// Combining two data files into one new, unnamed data set: the first file's
// hours start at one hour of the combined day, the second's at another, so a
// morning and an afternoon timetable become one. Subject names, groups,
// teachers and rooms the two files share (same abbreviation) become one
// record; everything else is appended; the second file's connections get new
// numbers where the first file uses theirs; placed sessions and free texts
// keep their day and move by their file's start hour.
//
// Both files are decoded and checked by the data-file reader's own decoding,
// and the whole merged set is built aside before the model is touched: a
// refused file leaves the data set that was open as it was.
#include "shell/ArchivoDatos.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace entorno {

namespace fusion {

// First and last hour (from 1) of the combined day.
struct DiaCombinado
{
    int comienzo = 0;
    int fin = 0;
};
// A second start of 0 or less: only the first file counts.
DiaCombinado CalculaDiaCombinado(int comienzo1, int horas1, int comienzo2, int horas2);

// A start-hour edit: an integer above 0 becomes the start hour; an integer
// of 0 or less gives the previous start back and asks for it to be shown
// again (`reponer`); other text leaves the previous start.
int ComienzoEditado(const std::string& texto, int anterior, bool& reponer);

// The header of a file offered for merging: one of ours, format letter 'I'
// or later, sound day and counts. Its hours per day in `horas`.
datos_detalle::Error CompruebaCabecera(std::string_view datos, int& horas);

// The hours of the combined day beyond which nothing is kept.
inline constexpr int MaxHorasCombinadas = 20;

// The merged data set, built aside from the two file images.
class TFusion
{
  public:
    // Start hours (from 1) of the two files in the combined day.
    TFusion(int comienzo1, int comienzo2);
    ~TFusion();
    TFusion(const TFusion&) = delete;
    TFusion& operator=(const TFusion&) = delete;

    // Decodes and checks both files, then builds the merged set. The failure
    // of each file (Fallo::Ninguno when it passed); the merged set exists
    // only when both passed. The model is not touched.
    std::array<datos_detalle::Error, 2> Prepara(std::string_view datos1, std::string_view datos2);
    bool Preparada() const { return preparada_; }

    // Replaces the model's data set with the merged one: records, connections
    // and their kept arrangements, sessions and free texts; references
    // resolved, connections rebuilt, and every ring placed whose cells are
    // free. Flags as for a new, modified data set. Only after Prepara passed.
    void Coloca();

    // The number the second file's connection `c` received (-1: none).
    int ConexionSegundo(int c) const;

  private:
    struct Archivo;
    struct Destinos;
    datos_detalle::Error Comprueba(std::string_view datos, datos_detalle::Carga& c, int n) const;
    datos_detalle::Error CompruebaCapacidad(const datos_detalle::Carga& c) const;
    void Parametros(const datos_detalle::Carga& c1, const datos_detalle::Carga& c2);
    // Adds file `n` (1 or 2) to the merged set, step by step.
    void Anade(const datos_detalle::Carga& c, int n);
    void AnadeNombresEntidades(const datos_detalle::Carga& c, Destinos& d);
    void AnadeLineasFilas(const datos_detalle::Carga& c, Destinos& d);
    void AnadeSesiones(const datos_detalle::Carga& c, Destinos& d);
    void AnadeConexiones(const datos_detalle::Carga& c, const Destinos& d);
    std::unique_ptr<modelo::TCeldaConexion[]> TrasladaMatriz(const datos_detalle::Carga& c, int j,
                                                             const Destinos& d, int anchoNuevo) const;
    int DecideConexion(int c);
    // A connection number of file 1 is taken as it is; file 2's gets its own.
    void NumeraConexion(int16_t& campo, bool segundo);

    int comienzo_[2];
    bool preparada_ = false;
    datos_detalle::DatosLeidos m_;
    int cortes_[10];
    std::vector<int> ocupada_;  // connection numbers taken (-1 free)
    std::vector<int> segundo_;  // number given to the second file's connection (-1 undecided)
    std::vector<bool> llevada_; // merged connections whose header a file brought
};

// The whole command on two files: read, merged, put in place. 1 on success;
// 0 after the messages of the files refused, with the model as it was.
int FundeArchivos(const std::string& ruta1, int comienzo1, const std::string& ruta2, int comienzo2);

} // namespace fusion

} // namespace entorno
