#pragma once
// Step 5 of the organiser: the working copies of a course's types
// (`tipos2`) and placed types (`tipgrup2`), the subject lists that classify
// them, the statistics, the connections and the students behind them. Every
// routine works on the tables of the data folder; the window only shows what
// they leave there.
#include "organiser/Esquema.h"

#include <optional>
#include <string>
#include <vector>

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

    // The GRUPO of a placed type (empty when no row has that N).
    std::string GrupoDeTipGrup(int n) const;

    // Marks the given rows of `tipos2` as chosen (SELEC) for the automatic
    // organisation.
    void MarcaSelec(const std::vector<int>& ns);

    // Everything that follows a change of the copies, in order.
    void Recalcula();

  private:
    int SiguienteNCalculo() const;
};

// Hours of a subject as the grids count them: HORAS rounded half to even.
int HorasRedondeadas(double horas);

} // namespace organizador
