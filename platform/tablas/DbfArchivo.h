#pragma once
// dBase files as other dBase readers expect them: the .dbf (header, field
// descriptors, fixed-length records with a deleted flag, end-of-file mark) and
// the .dbt memo file beside it. This layer knows bytes and layouts only; the
// table objects (Tabla.h) add cursors, indexes, filters and events on top.
//
// Physical mapping of the field types (chosen so every value reads back as it
// was written, and so any dBase III/IV reader opens the file):
//
//   logical type        dBase type  width  decimals  stored as
//   Caracter(n)         C           n      0         blank-padded bytes; n > 254 is
//                                                    stored at 254 (the dBase limit),
//                                                    n = 0 (no width given) at 1
//   EnteroCorto         N           6      0         right-aligned "-32768".."32767"
//   Entero              N           11     0         right-aligned, any 32-bit value
//   Flotante            N           20     4         right-aligned shortest text that
//                                                    reads back as the same double
//                                                    (exact whenever that text fits in
//                                                    20 characters, which covers every
//                                                    value the programs store)
//   Logico              L           1      0         'T' / 'F', blank = false
//   Fecha               D           8      0         "YYYYMMDD", blank = no date
//   Memo                M           10     0         block number in the .dbt
//
// Header: version 0x03 (0x83 when the table has memo fields, whose .dbt uses
// 512-byte blocks and ends each memo with 0x1A 0x1A; a lone 0x1A inside a memo
// is text, dBase IV memos carry their length), language driver 0x57
// (Windows ANSI, code page 1252) at byte 29, no production index (byte 28 = 0).
// Readers accept 0x03, 0x04, 0x83 and 0x8B headers (dBase III/IV memos
// alike); a header that says it has a production index opens without it.
#include "platform/ErrorSistema.h"
#include "platform/tablas/ErrorTabla.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A value a field cannot take: a text that is no number or no date, a number
// beyond what the field holds. Its message names the field by its name, as a
// caller without a window can; a window that shows the field under a title
// of its own (a column's, a label's) says the same with that title.
class ErrorValorCampo : public ErrorTabla
{
  public:
    enum class Motivo { NoNumerico, NumeroNoValido, FechaNoValida, FueraDeRango };
    ErrorValorCampo(Motivo motivo, std::string campo, std::string valor);
    const std::string& Campo() const { return campo_; }
    // The message naming the field as `nombre` ("la columna Pond.").
    std::string Mensaje(const std::string& nombre) const;

  private:
    Motivo motivo_;
    std::string campo_, valor_;
};

enum class TipoCampo { Caracter, EnteroCorto, Entero, Flotante, Logico, Fecha, Memo };

// A field as a schema declares it. `tamano` counts only for Caracter.
struct DefCampo
{
    std::string nombre;
    TipoCampo tipo = TipoCampo::Caracter;
    int tamano = 0;
};

// Index-tag options; a plain tag is ascending on one field.
enum OpcionIndice : unsigned {
    IxNinguna = 0,
    IxDescendente = 1,
    IxExpresion = 2, // `expresion` is "FIELD+FIELD+..." (blank-padded concatenation)
};

// An index tag. `expresion`: the field the tag orders (empty = `nombre`), a
// list "A;B" of fields, or with IxExpresion a "+" expression of fields.
struct DefIndice
{
    std::string nombre;
    std::string expresion;
    unsigned opciones = IxNinguna;
};

// A field as it lies in the file.
struct CampoDbf
{
    std::string nombre;    // upper case as stored, at most 10 characters
    char tipoFisico = 'C'; // C N F L D M
    int longitud = 0;      // bytes in the record
    int decimales = 0;
    int desplazamiento = 0;               // offset in the record (the deleted flag is byte 0)
    TipoCampo tipo = TipoCampo::Caracter; // logical type read back
};

struct EstructuraDbf
{
    uint8_t version = 0x03;
    std::vector<CampoDbf> campos;
    int longitudCabecera = 0;
    int longitudRegistro = 0;
    uint32_t numRegistros = 0; // deleted records included
    bool tieneMemo = false;
    bool indicaMdx = false; // the header claims a production index (ignored)
    uint8_t controlador = 0x57;
};

// The physical field for a declared one (table above). Throws ErrorTabla on an
// invalid name (empty, longer than 10, not letters/digits/underscore).
CampoDbf CampoFisico(const DefCampo& def);
// The logical type of a field read from a file.
TipoCampo TipoLogico(char tipoFisico, int longitud, int decimales);
// The schema type and size that would recreate a file field (for copies).
DefCampo DefinicionDe(const CampoDbf& c);

// Whose a table is, said when it is opened. A batch written in place leaves
// a record of what it overwrites past the file's end until it is whole (see
// EmpiezaLote); only a work table's batches are written so, and only a work
// table's record is ever followed.
enum class Apertura {
    // The program's own table, written row by row or as a whole new file,
    // never in place under a record: whatever follows its rows is not rows.
    // Read under a shared lock, as every table is, so that a row another
    // program is appending is never read half-way.
    Propia,
    // A work table of the program's own, made afresh at every start: small
    // batches are written in place. A batch left half-written (a kill, a
    // failure that lasts) is undone under the file's lock before the rows
    // are read: on disk when the file can be written, else in memory only.
    // A batch and an undo never overlap: the batch holds the lock too.
    Trabajo,
    // A table from outside (exchange tables, imports): opened read-only and
    // read as it stands, whatever follows its rows, under a shared lock
    // waited for as a batch waits, so that another program's write of it is
    // never read half-way.
    Ajena,
};

// Creates an empty table (and its .dbt when it has memo fields), replacing any
// existing file; written through a temporary file so a failure keeps the old one.
// Every whole new file of a table (this one, a copy, a pack, a table emptied,
// a batch written afresh) is written under the lock of the file it replaces,
// waited for as a batch waits: a table another program keeps is refused with
// ErrorTabla saying so (TextoCerrojoOcupado), nothing changed.
void CreaArchivoDbf(const std::filesystem::path& dbf, const std::vector<DefCampo>& campos);

// Reads and checks a header: truncated files, inconsistent header or record
// lengths, absurd record counts or field widths, unknown types and duplicate
// names are refused with a clear ErrorTabla, never read out of bounds.
EstructuraDbf LeeEstructuraDbf(const std::filesystem::path& dbf);

// Rewrites a table without its deleted records (through a temporary file).
void EmpaquetaArchivoDbf(const std::filesystem::path& dbf, Apertura de = Apertura::Propia);
// Writes `dbf` as a copy of the table `origen` without its deleted records
// (through a temporary file): what another program reads, which may not
// look at the deletion mark. `origen` is only read: a work table's batch
// left half-written is undone in the copy, never in the source.
void CopiaEmpaquetadaDbf(const std::filesystem::path& origen, const std::filesystem::path& dbf,
                         Apertura de = Apertura::Propia);
// Writes `dbf` as a copy of the table `origen` with every record, the
// deleted ones too: the table as it stands, for a folder of copies. A work
// table's batch left half-written is undone in the copy, never in the
// source, and one being written is waited for. A table with memos takes its
// memo file along, beside the copy by the name RutaMemo gives it.
void CopiaDbf(const std::filesystem::path& origen, const std::filesystem::path& dbf, Apertura de);

// The memo file beside a table: same name, extension .dbt (.DBT when the
// table's extension is upper case); an existing file is found without regard
// to case. A temporary of the suite's writers ("<table>.velmora-tmp<pid>_<n>")
// has its memos in the temporary of that table's memo file by the same marks.
std::filesystem::path RutaMemo(const std::filesystem::path& dbf);

// Encoding of one value into its bytes of a record, and back. Texts are
// Windows-1252 bytes; numbers as the table above. `Codifica*` throw ErrorTabla
// on a value that does not fit the field (a number out of range, a bad date).
std::string TextoDeCampo(const CampoDbf& c, std::string_view bytes);  // C, N, F, L, D
std::string CodificaTexto(const CampoDbf& c, std::string_view texto); // C (truncates), N/F/L/D parse
std::string CodificaNumero(const CampoDbf& c, double valor);          // N/F
std::string FormateaNumero(double valor);                             // shortest exact text
bool LeeNumero(std::string_view texto, double& valor); // blanks, trailing text, inf, nan = false (0)

class LecturaTrabajo; // LecturaTrabajo.h
class CerrojoTabla;   // CerrojoTabla.h
struct Deshacer;      // LoteEnSitio.h

// One open .dbf kept in memory with its memo file. Writes go to disk at once
// (but for a batch, see EmpiezaLote); a failed write leaves file and memory
// as they were and throws ErrorTabla. Memory follows the disk: once a write
// has put a new file in place, the rows shown are that file's, and a table
// that cannot then be opened again refuses every write (with the error)
// until it can.
class ArchivoDbf
{
  public:
    ArchivoDbf() = default;
    ~ArchivoDbf();
    ArchivoDbf(const ArchivoDbf&) = delete;
    ArchivoDbf& operator=(const ArchivoDbf&) = delete;

    // Loads the whole file; read-only when it cannot be opened for writing
    // (or is `Ajena`). A file that cannot be held in memory is an ErrorTabla.
    void Abre(const std::filesystem::path& dbf, Apertura modo = Apertura::Propia);
    void Cierra();
    bool Abierto() const { return fd_ >= 0; }
    bool SoloLectura() const { return soloLectura_; }
    Apertura Modo() const { return modo_; }
    // From now on the program's own work table (Apertura::Trabajo), as if
    // opened so: a batch left half-written is undone (the rows read again).
    void TomaComoTrabajo();
    const std::filesystem::path& Ruta() const { return ruta_; }
    const EstructuraDbf& Estructura() const { return est_; }
    const std::vector<CampoDbf>& Campos() const { return est_.campos; }
    int IndiceCampo(std::string_view nombre) const; // -1 when absent (case ignored)

    uint32_t NumRegistros() const { return static_cast<uint32_t>(registros_.size()); }
    // Raw record bytes (deleted flag first).
    std::string_view Registro(uint32_t i) const { return registros_[i]; }
    bool Borrado(uint32_t i) const { return !registros_[i].empty() && registros_[i][0] == '*'; }
    std::string_view BytesCampo(uint32_t i, int campo) const;

    // A blank record of this layout.
    std::string RegistroVacio() const;
    // Memo text of memo field `c`'s stored bytes (block number); "" when blank
    // or 0. A block number that is not plain digits or lies past the memo file
    // is an ErrorTabla naming the table and the field.
    std::string LeeMemo(const CampoDbf& c, std::string_view bytesCampo) const;
    // Writes a memo into the .dbt and returns the bytes to store in the field.
    std::string EscribeMemo(const CampoDbf& c, std::string_view texto);

    // Appends a record (returns its number) or overwrites one; the bytes must
    // have the record length.
    uint32_t Anade(const std::string& registro);
    void Reescribe(uint32_t i, const std::string& registro);
    void MarcaBorrado(uint32_t i, bool borrado);
    // Drops every record (the file is replaced through a temporary file,
    // flushed to disk when `duradero`; a symbolic link is replaced, its
    // target left alone, and the file keeps its mode).
    void Vacia(bool duradero = true);
    // Reloads from disk when another program changed the file; true if reloaded.
    bool RecargaSiCambio();
    // For one more reader of this open file: the file as an open of its own
    // would find it, under the shared lock with the bounded wait (an
    // ErrorTablaRetenida when another keeps it), read again when the file at
    // the name is another or has changed since it was read.
    void AlDiaParaOtroLector();
    // Rows appended or rewritten from EmpiezaLote to the matching TerminaLote
    // (a table written afresh or renumbered row by row) reach the disk
    // together at its end. When the write fails the file is as it was before
    // the batch, byte for byte; TerminaLote puts the rewritten rows back in
    // memory too, drops the appended ones and throws ErrorTabla. Closing or
    // reloading writes them first. Emptying within a batch is the batch's
    // too: the table reaches the disk emptied and filled again in one whole
    // write, or, when that fails, stays as it was before the batch.
    //
    // A batch that must reach the disk (`duradero`), that rewrites most of
    // the rows, that would overwrite more than a small batch may, or that is
    // not a work table's (Apertura::Trabajo), goes as a whole new file
    // renamed over the old one. Any other is written over the file, at the
    // cost of the rows it writes, under the file's lock: first a record of
    // the bytes it overwrites, past the end of the file, then the rows, then
    // the record is cut off. A failure puts the old bytes back from it;
    // should even that fail (a failure that lasts), the record stays, the
    // table refuses writes, and the next open as a work table puts the old
    // bytes back before it reads (or reads them so when it cannot write).
    void EmpiezaLote();
    void TerminaLote(bool duradero = true);

    // Counts every change so table objects know when to rebuild their views.
    uint64_t Version() const { return version_; }

  private:
    int EscribeCabecera(); // 0, or the error number
    bool TomaParaEscribir(std::optional<LecturaTrabajo>& lectura, std::optional<CerrojoTabla>& cerrojo);
    uint32_t AnadeLasDeOtros(int fd, std::string_view cabecera, uint64_t tamArchivo, uint32_t desde,
                             const Deshacer* deshacer = nullptr);
    uint32_t AnadeLasDeLaTabla(int fd, uint32_t desde);
    void Carga();
    void CargaDeDisco();
    void ExigeEscribible();
    std::string Sustituida() const; // why the files open here are no longer at their names, or ""

    void VuelcaLote(bool duradero = true, bool enSitio = true);
    void VuelcaAparte();
    bool VuelcaEnSitio(std::map<uint32_t, std::string>& originales, uint32_t& primero);
    void VuelveAntesDelLote(std::map<uint32_t, std::string>& originales, uint32_t primero);
    void SigueAlNuevoArchivo();
    std::filesystem::path ruta_;
    std::filesystem::path rutaMemo_;
    int fd_ = -1;
    int fdMemo_ = -1;
    bool soloLectura_ = false;
    std::string motivoSoloLectura_ = "es de solo lectura";
    // The name is a symbolic link to the file open here (read-only): every
    // write goes as a whole new file in the link's place.
    bool enlace_ = false;
    Apertura modo_ = Apertura::Propia;
    EstructuraDbf est_;
    std::vector<std::string> registros_;
    uint32_t siguienteBloque_ = 1;
    uint64_t version_ = 1;
    int64_t mtime_ = 0;
    int64_t tamano_ = 0;
    int lote_ = 0;                 // EmpiezaLote calls not yet ended
    uint32_t primerPendiente_ = 0; // the first row appended in the batch, not yet on disk
    // The rows before primerPendiente_ rewritten in the batch, as the disk holds them.
    std::map<uint32_t, std::string> originales_;
    // The table emptied within the batch: the rows the disk holds, given back
    // when the batch's one write fails.
    std::optional<std::vector<std::string>> antesDelVaciado_;
    // Why the file is not open for writing while memory still shows it: it
    // could not be opened again after a write replaced it, or a batch could
    // not be undone (`deshacerEnDisco_`: its record is still in the file).
    std::string rota_;
    bool deshacerEnDisco_ = false;
};

} // namespace plat
