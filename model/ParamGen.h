#pragma once
// Generation conditions: the levels the placement search starts from and
// relaxes down to, the search depth, the time limit per session, the choice
// between the basic and the advanced search, the five weights with which the
// advanced search ranks change combinations, and the table of weight presets.
//
// Plain C++: the generation dialog reads its tree of conditions into these
// values through LeeArbolCondiciones/CargaArbolCondiciones, which work on a
// Qt-free description of the tree (TNodoCondicion).
#include "model/Escuela.h"
#include "model/ModoGeneracion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Tabla;
}

namespace modelo {

// Back to the values of program start (ParamGen, Potencia and the weights).
void ReiniciaParamGen();

// ---- the conditions tree ----

// One condition node of the tree: its text (the key by which it is found,
// e.g. "Ponderación" in Windows-1252), the captions of its children in order,
// and which child is checked (-1 none).
struct TNodoCondicion
{
    std::string Texto;
    std::vector<std::string> Hijos;
    int Marcado = -1;
};
using TArbolCondiciones = std::vector<TNodoCondicion>;

// Node texts as the tree files hold them (Windows-1252).
namespace nodo {
inline constexpr const char* Ponderacion = "Ponderaci\xF3n";
inline constexpr const char* Alternancia = "Alternancia";
inline constexpr const char* Contiguidad = "Contig\xFCidad";
inline constexpr const char* Preferencias = "Preferencias";
inline constexpr const char* Prohibiciones = "Prohibiciones";
inline constexpr const char* MostrarCambios = "Mostrar Cambios";
inline constexpr const char* AsigPondAlta = "Asig. con ponderaci\xF3n alta";
inline constexpr const char* SesionesMitadHora = "Sesiones en mitad de una hora";
inline constexpr const char* EdificioEnCortes = "Cambio de edificio solo en cortes";
inline constexpr const char* MinimoSesiones = "M\xEDnimo de sesiones por profesor";
} // namespace nodo

// The ten nodes with their children in the documented order, nothing checked.
TArbolCondiciones ArbolCondicionesPorDefecto();

// Reads the checked children into ParamGen (and SesionesMitadHora). A node
// that is missing leaves its fields alone; the first checked child wins; a
// node without a checked child leaves its fields alone. The moving modes
// relax contiguity only down to 1.
// With the half-hour mode off, "Sesiones en mitad de una hora" reads as "No"
// and its "No" child is checked in the tree. A node with fewer children than
// documented is refused: returns 0 and changes nothing for that node.
// "Mostrar Cambios" = "Si" also sets ParamGen.Avanzada (the dialog checks its
// advanced box from it).
int LeeArbolCondiciones(TArbolCondiciones& arbol, TModoGeneracion modo);

// Checks in the tree the child that matches ParamGen; returns per node the
// image index the dialog shows (-1 = leave the node's image as loaded).
// Contiguity (2, 1), "Si" read in a moving mode, checks "Si".
std::vector<int> CargaArbolCondiciones(TArbolCondiciones& arbol);

// Tree files "nodos1.tvw" (basic search) and "nodos2.tvw" (advanced search):
// one node per line, its children on the following lines indented by a tab,
// a checked child prefixed with "*". Windows-1252 text.
inline constexpr const char* ArchivoArbolBasico = "nodos1.tvw";
inline constexpr const char* ArchivoArbolAvanzado = "nodos2.tvw";
bool LeeArchivoArbol(const std::string& ruta, TArbolCondiciones& arbol, std::string* error = nullptr);
// False for a tree without nodes or with a known node that has fewer
// children than documented (the readers would pick a child it lacks).
bool ArbolCompleto(const TArbolCondiciones& arbol);
// The tree a dialog shows: the file's, or the built-in one when the file is
// missing, unreadable or malformed. Nodes the file lacks are skipped by the
// readers; children checked in the file stay checked until the parameters
// check another.
TArbolCondiciones ArbolCondicionesDeArchivo(const std::string& ruta);
bool EscribeArchivoArbol(const std::string& ruta, const TArbolCondiciones& arbol,
                         std::string* error = nullptr);
std::string TextoArbol(const TArbolCondiciones& arbol);
bool AnalizaTextoArbol(const std::string& texto, TArbolCondiciones& arbol);

// ---- weight presets: table "confgen.DBF" in the program folder ----

// Fields: DESCRIP character(200); HUECOS, PROHIB, PREFER, ALTER, PONDER short integers.
inline constexpr const char* TablaConfGenNombre = "confgen.DBF";
inline constexpr int AnchoDescripConfGen = 200;

struct TPresetPesos
{
    std::string Descripcion; // Windows-1252
    int32_t Huecos = 0, Prohib = 0, Prefer = 0, Alter = 0, Ponder = 0;
};

// The fields of the current row of an open presets table (between its
// Anade/Edita and Publica).
void PonCamposPreset(plat::Tabla& t, const TPresetPesos& p);
// The preset the current row of an open presets table holds.
TPresetPesos LeeCamposPreset(plat::Tabla& t);

// The five current weights as a preset (description empty).
TPresetPesos PesosActuales();
// Copies a preset's weights into the globals.
void AplicaPesos(const TPresetPesos& p);
bool MismosPesos(const TPresetPesos& a, const TPresetPesos& b);

// Creates the table with its fields and the stock presets when it does not
// exist; an existing table is left as it is. 1 ok, 0 failure.
int CreaConfGenSiFalta(const std::string& carpeta = {});
// All rows in table order. Missing table: created with the stock presets first.
bool LeePresets(std::vector<TPresetPesos>& filas, const std::string& carpeta = {});
// The first row whose five weights equal `p`'s; else appends `p` as a new row.
// Returns the row number (0-based) or -1 on failure.
int BuscaOAnadePreset(const TPresetPesos& p, const std::string& carpeta = {});

// ---- the generation wizard's levels ----
enum class NivelAsistente { Prueba, Media1, Media2, Alta };
struct TAjusteAsistente
{
    bool CondicionesNo; // "No" for weighting, alternation, contiguity, preferences, prohibitions
    int32_t Minutos;
    uint8_t Potencia;
    bool Avanzada;
    TPresetPesos Pesos; // with its description
};
TAjusteAsistente AjusteAsistente(NivelAsistente n);
// Applies a wizard choice to a conditions tree (the node choices of the
// wizard, "Mostrar Cambios" from `mostrarCambios`) and to the presets table;
// sets Potencia, MinutosSesion, Avanzada and the weights. Returns the preset
// row made current, -1 when the table could not be written.
int AplicaAsistente(TArbolCondiciones& arbol, NivelAsistente n, bool mostrarCambios,
                    const std::string& carpeta = {});
// The choices of the generation wizard when it started the run.
struct OpcionesAsistente
{
    NivelAsistente Nivel = NivelAsistente::Media1;
    bool MostrarCambios = false;
};

} // namespace modelo
