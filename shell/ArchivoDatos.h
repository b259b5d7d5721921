#pragma once
// The data file (.DAT): one school's data set and its timetable.
//
// A text header (the magic and 30 integers) followed by the binary images of
// the model's arrays, every field at a fixed offset, little-endian. The writer
// streams into a temporary file beside the target and renames it over the old
// one only when every byte reached the disk, so a failed save keeps the old
// file. The reader decodes and checks the whole file before it touches the
// model: a refused file leaves the data set that was open as it was.
//
// Plain C++: headless tools (benchmarks, fuzzers) read and write data files
// too. What the windows add (status bar, department and free-text tables,
// per-file configuration, history) comes through ServiciosArchivo.
#include "model/Modelo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- format ----
inline constexpr char MagiaDatos[] = "TARVEL-VK.00E"; // character 8 is the format letter
inline constexpr char LetraFormatoActual = 'K';
inline constexpr int EnterosCabecera = 30;

// Record image sizes of the current format.
inline constexpr int TamImagenNomAsig = 76;
inline constexpr int TamImagenEntidad = 440;
inline constexpr int TamImagenLineaAsig = 168;
inline constexpr int TamImagenAsigProf = 136;
inline constexpr int TamImagenConexion = 32;
inline constexpr int TamImagenCelda = 24;
inline constexpr int TamImagenSesion = 100;
inline constexpr int TamImagenTextoLibre = 148;
inline constexpr int TamImagenComentario = 308;

// ---- what the rest of the program plugs in ----
// Every member may stay empty (headless use, tests).
struct ServiciosArchivo
{
    // Reads the per-file configuration of the data file `rutaDatos` (before the
    // data are put in place, so the file's own days, hours and breaks win).
    std::function<void(const std::string& rutaDatos)> LeerConfiguracion;
    // Writes the per-file configuration of the current data file.
    std::function<void()> SalvarConfiguracion;
    // Puts `rutaDatos` at the head of the history (empty: the current data file).
    std::function<void(const std::string& rutaDatos)> ActualizarHistoria;
    // Fill the department table and the free-text table with the texts a
    // data file brought (each distinct text once, in the order met).
    std::function<void(const std::vector<std::string>& departamentos)> ListaDepartamentos;
    std::function<void(const std::vector<std::string>& lineas)> ListaTextosCelda;
};
ServiciosArchivo& ServArchivo();
// Installs `s` and returns the previous services.
ServiciosArchivo InstalaServiciosArchivo(ServiciosArchivo s);

// ---- writing ----
// The kind of write: only saving the data file itself counts as "saved" (the
// modified flags are cleared, the history and the per-file configuration
// updated). A timed backup, a saved state or the copy at the end of a
// generation run must leave them alone, or the user's unsaved work would
// never be offered for saving.
enum class TipoEscritura { Datos, Respaldo, Estado, FinGeneracion };

// Writes the model to `ruta`. 1 on success; 0 when the user declined the
// question about the name ANONIMO or the file could not be written (after a
// message; the previous file at `ruta` is kept).
int SalvarArchivoDatos(const std::string& ruta, TipoEscritura tipo = TipoEscritura::Datos);

// The same into memory (no question, no flags, no services): the exact bytes
// the file would hold. Used by tests and tools.
std::string ImagenArchivoDatos();

// ---- reading ----
// Reads a data file of any format letter into the model. 1 on success; 0
// after a message, with the model, the flags and the per-file configuration
// as they were. `rutaDatos` names the data file whose configuration and
// history entry go with the data (a saved state belongs to its .DAT); empty
// means `ruta` itself.
int LeerArchivoDatos(const std::string& ruta, const std::string& rutaDatos = {});

// Reads a data file image already in memory (same checks and outcome, no
// companion files). `rutaDatos` as above; it also locates the companion
// comment file (<name>.QOM) when not empty.
int LeerImagenDatos(std::string_view datos, const std::string& rutaDatos = {});

// Format letter of a magic word ('\0' when it has none), and whether the
// magic is one of ours ("TARVEL-V" without regard to case, letter '2' or later).
char LetraFormato(std::string_view magia);
bool MagiaValida(std::string_view magia);

// ---- record images (field by field, little-endian; padding and pointer
// words are written as 0, except the matrix word of a connection) ----
namespace imagen {
void Escribe(const TNombreAsig& r, uint8_t* p);
void Escribe(const TEntidad& r, uint8_t* p);
void Escribe(const TLineaAsig& r, uint8_t* p);
void Escribe(const TAsigProf& r, uint8_t* p);
void Escribe(const TConexion& r, uint8_t* p); // matrix word = 1 when Celdas is set
void Escribe(const TCeldaConexion& r, uint8_t* p);
void Escribe(const TSesion& r, uint8_t* p);
void Escribe(const TTextoLibre& r, uint8_t* p);
void Escribe(const TComentario& r, uint8_t* p);

// Readers leave pointer members untouched (the caller owns them) and end every
// text field with a terminator.
void Lee(const uint8_t* p, TNombreAsig& r);
void Lee(const uint8_t* p, TEntidad& r);
void Lee(const uint8_t* p, TLineaAsig& r);
void Lee(const uint8_t* p, TAsigProf& r);
void Lee(const uint8_t* p, TConexion& r, uint32_t& palabraMatriz);
void Lee(const uint8_t* p, TCeldaConexion& r);
void Lee(const uint8_t* p, TSesion& r);
void Lee(const uint8_t* p, TTextoLibre& r);
void Lee(const uint8_t* p, TComentario& r);

// Little-endian field access.
inline void PonU8(uint8_t* p, int off, uint8_t v)
{
    p[off] = v;
}
inline void PonI16(uint8_t* p, int off, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    p[off] = static_cast<uint8_t>(u);
    p[off + 1] = static_cast<uint8_t>(u >> 8);
}
inline void PonI32(uint8_t* p, int off, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[off + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int16_t TomaI16(const uint8_t* p, int off)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[off] | (p[off + 1] << 8)));
}
inline int32_t TomaI32(const uint8_t* p, int off)
{
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | p[off + i];
    return static_cast<int32_t>(u);
}
// Copies a fixed-width text field; the last byte of the destination is
// always a terminator.
void PonTexto(uint8_t* p, int off, const char* t, int ancho);
void TomaTexto(const uint8_t* p, int off, char* t, int ancho);
} // namespace imagen

// ---- shared with the readers of older formats ----
namespace datos_detalle {
// Shows one of the reader's messages (error icon, title "Atención").
void MensajeError(const std::string& clave, const std::string& defecto);
// A damaged file: what was wrong, for the user.
void MensajeDanado(const std::string& detalle);
// The companion comment file <folder>/<name>.QOM of `rutaDatos`, read into the
// comment records from record 0 when it exists (lookups against the model's
// entities as they stand). Silently ignored when absent or unreadable.
void LeeComentariosAntiguos(const std::string& rutaDatos);
// Distinct teacher departments and free-text lines, for the windows' tables.
void ListaDepartamentos();
void ListaTextosCelda();
// Parses a text header the way "%s" and n "%d" conversions would, then skips
// the byte after it; false when the text does not hold that much.
bool LeeCabecera(std::string_view d, size_t& pos, std::string& magia, int* enteros, int n);
// The model emptied before a data file is put in place, the per-file
// configuration of `rutaDatos` read and its history entry made.
void VaciaModeloParaLeer(const std::string& rutaDatos);
// Entities read into the model's array `arr`, each slot keeping its own
// occupancy grid.
void CopiaEntidades(const std::vector<TEntidad>& leidas, TEntidad* arr);
// What a subject line put in place says of the whole data set: an
// undetermined teacher or room, flexible connections.
void AnotaLineaLeida(const TLineaAsig& l);
// Puts session `k` just read in place (UltimaSesion already set): its
// subject-teacher row, the grids of its group, teacher and room at its stored
// cells (unplaced when its position lies outside the week), progress every
// 2 % (`ultimoPct` carries the last one shown between calls).
void PonSesionLeida(int k, const TSesion& s, int& ultimoPct);
// Session references read from a file: in range or a sentinel; rings closed.
bool SesionesValidas(const TSesion* s, int n);

// A cursor over a file image: the next `n` bytes, or null when fewer remain.
class Lector
{
  public:
    explicit Lector(std::string_view d, size_t pos = 0) : d_(d), pos_(pos) {}
    const uint8_t* Toma(size_t n)
    {
        if (pos_ > d_.size() || d_.size() - pos_ < n) return nullptr;
        const auto* p = reinterpret_cast<const uint8_t*>(d_.data() + pos_);
        pos_ += n;
        return p;
    }
    size_t Quedan() const { return pos_ < d_.size() ? d_.size() - pos_ : 0; }

  private:
    std::string_view d_;
    size_t pos_;
};
} // namespace datos_detalle
