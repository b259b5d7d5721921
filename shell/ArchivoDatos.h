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
#include "shell/ImagenRegistros.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace entorno {

// ---- format ----
inline constexpr char MagiaDatos[] = "TARVEL-VK.00E"; // character 8 is the format letter
inline constexpr char LetraFormatoActual = 'K';
inline constexpr int EnterosCabecera = 30;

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
// The readers of every format letter are in shell/LecturaDatos.h.

// Format letter of a magic word ('\0' when it has none), and whether the
// magic is one of ours ("TARVEL-V" without regard to case, letter '2' or later).
char LetraFormato(std::string_view magia);
bool MagiaValida(std::string_view magia);

// ---- shared with the readers of older formats ----
namespace datos_detalle {
// Shows one of the reader's messages (error icon, title "Atención").
void MensajeError(const std::string& clave, const std::string& defecto);
// A damaged file: what was wrong, for the user.
void MensajeDanado(const std::string& detalle);
// Distinct free-text lines, for the windows' table.
void ListaTextosCelda();
// Parses a text header the way "%s" and n "%d" conversions would, then skips
// the byte after it; false when the text does not hold that much.
bool LeeCabecera(std::string_view d, size_t& pos, std::string& magia, int* enteros, int n);

// The integers of the current header, by name (the model's globals of the
// same names, except the reserved ones, which are written as 0).
struct CabeceraDatos
{
    int NumDias, NumHoras;
    int NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineasAsig, NumAsigProf, UltimaSesion, NumTextosLibres;
    int Corte1, Corte2, Corte3, Corte4, Corte5, Corte6;
    int MaxHorasProfDia, MinHorasProfDia;
    int MediasHoras, SesionesMitadHora, VistaPrGrAs;
    int ProfIndeterminado, AulaIndeterminada, ConexionesFlexibles, MacrosPref, ImpedirCambiarNombres;
    int Reservado1, Reservado2, Reservado3, Reservado4;
};

// Why a reader refuses a file: the kind, and for a damaged one the part the
// message names.
enum class Fallo { Ninguno, Incompatible, NoCabe, Danado, Memoria };
struct Error
{
    Fallo fallo = Fallo::Ninguno;
    std::string detalle;
};
// Shows the message of a refusal (none for Fallo::Ninguno).
void InformaFallo(const Error& e);

// Checks a header's values: days and hours, cuts, the half-hour flag and the
// counts.
Error CompruebaCabecera(const CabeceraDatos& h);

// What a reader of any format letter decoded and checked, in the model's own
// records, ready to be put in place.
struct DatosLeidos
{
    std::string magia;
    CabeceraDatos cab{};
    bool medias = false; // half hours: the header says so or a line uses them
    std::vector<modelo::TNombreAsig> nomAsig;
    std::vector<modelo::TEntidad> entidades[3]; // groups, teachers, rooms
    std::vector<modelo::TLineaAsig> lineas;
    std::vector<modelo::TAsigProf> asigProf;
    std::vector<modelo::TConexion> conexiones; // every slot, or none: the model's own
    std::vector<std::unique_ptr<modelo::TCeldaConexion[]>> matrices;
    std::string comDatos; // empty: none
    // The timetable. Older formats keep it in a file of its own, read later.
    bool conSolucion = true;
    std::vector<modelo::TSesion> sesiones;
    std::string comSolucion;
    std::vector<modelo::TTextoLibre> textos;
    std::vector<modelo::TComentario> comentarios;
};

// Everything a file of the current header (format letter 'H' or later)
// holds, decoded and checked before the model is touched.
struct Carga : DatosLeidos
{
    char letra = 'K';
    int ancho = 0;                                               // W of the matrices
    std::vector<std::array<std::array<char, 5>, 3>> abrevTextos; // letter 'H': teacher, group, room
};
// Decodes and checks a whole file image of the current header into `c`.
Error DecodificaActual(std::string_view datos, Carga& c);
// Puts a decoded file of the current format in place: the room of every line
// and the entities of letter 'H' free texts resolved by their text.
void Coloca(Carga& c, const std::string& rutaDatos);

// Entities read into the model's array `arr` from slot 0, each slot keeping
// its own occupancy grid.
void CopiaEntidades(const std::vector<modelo::TEntidad>& leidas, modelo::TEntidad* arr);
// Distinct teacher departments, for the windows' table.
void ListaDepartamentos();

// How a format fills what its files name by text rather than by reference.
struct PasosColocacion
{
    // Once the subject names and entities are in place, before the rest is:
    // references looked up from the texts of lines, rows and free texts.
    std::function<void()> Resuelve;
    // Once the records are in place, before the companion comment file is
    // read: conversions of older formats.
    std::function<void()> Remata;
};

// Empties the model and puts `d` in place: the per-file configuration of
// `rutaDatos` read, its history entry made, the windows' tables filled and
// the companion comment file read (when `rutaDatos` is not empty). That
// file is read first: one that cannot be looked for or read throws
// plat::ErrorTabla, naming it, before the model changes.
void ColocaDatosLeidos(DatosLeidos& d, const std::string& rutaDatos, const PasosColocacion& pasos);

// Puts session `k` just read in place (UltimaSesion already set): its
// subject-teacher row, the grids of its group, teacher and room at its stored
// cells (unplaced when its position lies outside the week), progress every
// 2 % (`ultimoPct` carries the last one shown between calls).
void PonSesionLeida(int k, const modelo::TSesion& s, int& ultimoPct);
// Session references read from a file: in range or a sentinel; rings closed.
bool SesionesValidas(const modelo::TSesion* s, int n);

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

} // namespace entorno
