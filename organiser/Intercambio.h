#pragma once
// The exchange folder the organiser shares with the timetable generator and
// with the school-management system's converters: the tables it reads and
// writes there, the fields it relies on, and the update by key its export
// applies to them. The tables belong to others: their widths, further fields
// and rows stay as they are; only the named fields are read or written.
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace organizador {

// An exchange table as the organiser sees it: its name (the file is the name
// plus ".DBF", found without regard to case) and the fields it reads or writes.
struct DefIntercambio
{
    std::string Nombre;
    std::vector<std::string> Campos;
};

const DefIntercambio& IntercambioAsigNomt();
const DefIntercambio& IntercambioCursos();
const DefIntercambio& IntercambioAsigCur();
const DefIntercambio& IntercambioGrupt();
const DefIntercambio& IntercambioGrupos();
const DefIntercambio& IntercambioProf();
const DefIntercambio& IntercambioAulas();
const DefIntercambio& IntercambioAlumnos();
// ALUMNOST as the import reads it: without the group and the divisions.
const DefIntercambio& IntercambioAlumnosImportados();

// "ASIG1".."ASIG20" and the like.
std::vector<std::string> CamposNumerados(const char* raiz, int desde, int hasta);

// The table's .dbf in `carpeta`, whatever the case of its name; empty when
// nothing stands at that name (a folder or a pipe there is no file, but no
// missing table either: ProblemaTablaIntercambio refuses it).
std::filesystem::path ArchivoIntercambio(const std::filesystem::path& carpeta, const DefIntercambio& d);

// Opens the table and looks for its fields: "" when it can be used, else the
// message (Windows-1252) naming the table and what is wrong with it (no file
// at all, among others).
std::string ProblemaTablaIntercambio(const std::filesystem::path& archivo, const DefIntercambio& d);

// "" unless a folder, a pipe or a device stands at `archivo`, the exchange
// table `nombre`: then the message naming it, as no file.
std::string NoEsArchivoIntercambio(const std::filesystem::path& archivo, const std::string& nombre);

// The message for an exchange folder that does not exist.
std::string MensajeSinCarpetaIntercambio(const std::filesystem::path& carpeta);

// A path in a message box: the programs' one way of showing a name of the
// file system.
using plat::RutaMostrable;

// For the time an import or export runs, a database of its own that names a
// folder (the exchange folder, a folder being built), so tables are opened
// there by file name without reading the folder's path as a path of the other
// platform. Its tables close when it goes.
class BaseCarpeta
{
  public:
    // Throws plat::ErrorTabla when the folder does not exist.
    explicit BaseCarpeta(const std::filesystem::path& carpeta);
    const std::string& Nombre() const { return db_.Nombre(); }

  private:
    plat::BaseDatos db_;
};

// Update by key: the first row of the exchange table whose key fields hold
// the same texts (exact, case included) is edited, else a row is appended.
// The rows are looked up in a map from key to first row, built once when the
// object is made and extended with every row it appends.
class ActualizaPorClave
{
  public:
    // `tabla` is open; `campos` are the key fields in order.
    ActualizaPorClave(plat::Tabla& tabla, std::vector<std::string> campos);
    // Leaves the table editing the first row with that key (true) or
    // inserting a new row at the end (false).
    bool Prepara(const std::vector<std::string>& clave);
    // Posts the row Prepara left; an appended row's key joins the map.
    void Publica();

  private:
    static std::string Une(const std::vector<std::string>& clave);
    std::string ClaveActual() const;
    plat::Tabla& tabla_;
    std::vector<plat::Campo*> campos_;
    std::unordered_map<std::string, plat::Marcador> filas_;
    bool anadiendo_ = false;
};

} // namespace organizador
