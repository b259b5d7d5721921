#pragma once
// Step 5 of the organiser: the working copies of a course's types
// (`tipos2`) and placed types (`tipgrup2`), the subject lists that classify
// them, the statistics, the connections and the students behind them. Every
// routine works on the tables of the data folder; the window only shows what
// they leave there.
#include "organiser/Esquema.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Tabla;
}

namespace organizador {

// The classification's subject lists (codes, Windows-1252). The automatic
// organisation reads ListaAsigCuenta and ListaAsigOptativas.
struct ListasTipos
{
    std::vector<std::string> ListaAsigCuenta;
    std::vector<std::string> ListaAsigAgrupar;
    std::vector<std::string> ListaAsigVigentes;
    std::vector<std::string> ListaAsigComunes;
    std::vector<std::string> ListaAsigOptativas;
    std::vector<std::string> ListaAsigTodas;
    std::vector<std::string> ListaAsigComunesTodas;
    std::vector<std::string> ListaAsigColumnas;
    std::vector<std::string> ListaConexiones;
};

// The three check boxes of the step's command bar.
struct OpcionesTipos
{
    bool MostrarComunes = false;
    bool Opcion = false;
    bool Repite = false;
};

// One line of a statistics grid: key, students and (groups only) hours.
struct FilaCuenta
{
    std::string Clave;
    int Alumnos = 0;
    int Horas = 0;
    bool operator==(const FilaCuenta&) const = default;
};

// What is selected in a report view: a row (item) or the header of the group
// it heads; N names the row either way.
struct SeleccionVista
{
    bool Cabecera = false;
    int N = 0;
};

// What a move between types and groups offers: the dialog's caption, the
// text naming what moves (Windows-1252) and the most students it can move.
struct OfertaTraslado
{
    std::string Titulo;
    std::string Texto;
    int Maximo = 0;
};

// The user's answer: how many students and, moving into a group, which one.
struct EleccionTraslado
{
    int Numero = 0;
    std::string Grupo;
};

// Asks the user about a move; none = Cancel.
using PreguntaTraslado = std::function<std::optional<EleccionTraslado>(const OfertaTraslado&)>;

// The move dialog's check of what was typed.
enum class ComprobacionTraslado {
    Bien,
    NumeroIncorrecto, // outside 1 to the number offered
    SinGrupo,         // moving into a group with none typed (the user may go on)
    GrupoIncorrecto,  // not one letter or digit
};
ComprobacionTraslado CompruebaTraslado(int numero, int maximo, bool conGrupo, const std::string& grupo);
// A group or division label: one letter or digit (the export keeps one
// character, so a longer one would lose its subjects on the way).
bool EtiquetaValida(const std::string& s);

// The working number rows made by the type calculation start at.
inline constexpr int kPrimerNCalculo = 10000;

class PasoTipos
{
  public:
    explicit PasoTipos(std::string tnc, std::string baseDatos = kBaseDatos);

    const std::string Tnc;
    const std::string BaseDatos;
    OpcionesTipos Opciones;
    ListasTipos Listas;
    // The last numbers in use below the calculation's range (types) and at all
    // (placed types): rows a move or an edit adds take the next one.
    int UltimoNTipos = 0;
    int UltimoNTipGrup = 0;
    // Where the calculation's numbers start: at least 10000 and above every
    // number the permanent tables held when the copies were made, so the
    // write-back tells the rows it must append from the ones it rewrites.
    int MarcaCalculo = kPrimerNCalculo;

    // Renumbers `tipos` and `tipgrup` (all courses) and copies the course's
    // rows into the working copies; empties `conex`.
    void CargaCopias();
    // Writes the copies back: afterwards the course's rows of `tipos` and
    // `tipgrup` are those of the copies; other courses are untouched.
    void GuardaCopias();

    // Builds the subtypes from the students. With rows already there asks
    // "Borrar tipos?": Yes starts afresh, No keeps every row as it is (and
    // counts nobody again), Cancel changes nothing. False when nothing was
    // counted.
    bool CalculaTipos();
    // CONTADOR of `asigcur`, the subject lists and the display texts.
    void ClasificaTipos();
    // Gives every student of the course the group and divisions of its row
    // of `tipgrup2`.
    void AsignaAlumnos();
    // The types' grid: "Total" then a line per subject; none when `tipos2`
    // has no rows (the grid keeps what it shows).
    std::optional<std::vector<FilaCuenta>> CuentaDivisiones() const;
    // The grid of one group (GRUPO text): "Total" then a line per subject and
    // division; empty without a group or without placed types. Reads `conex`,
    // which callers rebuild first.
    std::vector<FilaCuenta> CuentaGrupos(const std::string& grupo) const;
    // Rebuilds `conex` from `tipgrup2`, trimming the connection labels.
    void CalculaConexiones();

    // The student list's lines ("1 - NAME") behind a selection.
    std::vector<std::string> ListaAlumnosGrupo(const SeleccionVista& s) const;
    std::vector<std::string> ListaAlumnosTipo(const SeleccionVista& s) const;

    // Marks the given rows of `tipos2` as chosen (SELEC) for the automatic
    // organisation.
    void MarcaSelec(const std::vector<int>& ns);

    // Moves students of the selected type (or of every type of the selected
    // block) into a group, after asking `pregunta`. False when nothing moved
    // (no such row, Cancel, a number out of range).
    bool TrasladaAGrupo(const SeleccionVista& s, const PreguntaTraslado& pregunta);
    // Moves students of the selected placed type (or of the selected group)
    // back to the types; the placed rows left empty are deleted.
    bool TrasladaATipos(const SeleccionVista& s, const PreguntaTraslado& pregunta);
    // Gives `n` students of the current row of `tipgrup2` back to the types
    // (into an equal row, else a new one); the row itself is not changed.
    void DevuelveATipos(plat::Tabla& tipgrup2, int n);

  private:
    int SiguienteNCalculo() const;
};

// Hours of a subject as the grids count them: HORAS rounded half to even.
int HorasRedondeadas(double horas);

} // namespace organizador
