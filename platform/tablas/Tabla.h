#pragma once
// Table objects over dBase files: what the programs do with a database
// engine's table, field and database classes, built on DbfArchivo.h.
//
//   engine                          here
//   TDatabase (name, Path=)         BaseDatos: FijaNombre, FijaCarpeta, Abre, Cierra
//   TTable.DatabaseName/TableName   Tabla::FijaBaseDatos / FijaNombreTabla
//   FieldDefs / IndexDefs           Tabla::DefCampos() / DefIndices()
//   CreateTable/DeleteTable/        CreaTabla / BorraTabla / VaciaTabla / RenombraTabla
//     EmptyTable/RenameTable
//   Open/Close/Active               Abre / Cierra / Activa
//   First/Next/Prior/Last/MoveBy    Primero / Siguiente / Anterior / Ultimo / MueveDe
//   Eof/Bof                         Eof / Bof
//   RecordCount / RecNo             NumRegistros (filtered) / NumRegistro (physical);
//                                   NumSecuencia = position in the current order
//   State                           Estado (Inactiva, Navegando, Editando, Insertando)
//   Edit/Insert/Append/Post/        Edita / Inserta / Anade / Publica / Cancela / Borra
//     Cancel/Delete, Modified       Modificado
//   FieldByName(F).AsString etc.    Campo("F").ComoTexto / ComoEntero / ComoFlotante /
//                                   ComoLogico, and Fija* to write; Campos(i) by position
//   IndexName / IndexFieldNames     FijaIndice / FijaCamposIndice
//   FindKey / FindNearest           BuscaClave / BuscaCercano
//   SetRange / CancelRange          FijaRango / CancelaRango
//   Filter + Filtered               FijaFiltro(Filtro) + FijaFiltrada
//   OnFilterRecord                  FijaFiltroFuncion
//   GetBookmark/GotoBookmark/       ObtenMarcador / IrAMarcador / MarcadorValido /
//     BookmarkValid/CompareBookmarks  ComparaMarcadores
//   DisableControls/EnableControls  DesactivaControles / ActivaControles (nested)
//   Refresh / FlushBuffers          Refresca / VaciaBuffers
//   OnNewRecord, BeforePost,        AlNuevoRegistro, AntesDePublicar, DespuesDePublicar,
//     AfterPost, BeforeDelete,        AntesDeBorrar, DespuesDeBorrar, DespuesDeDesplazar,
//     AfterDelete, AfterScroll,       AlCambiarDatos (per field; nullptr = the record)
//     DataSource.OnDataChange
//   Abort (silent)                  Aborta() throws AbortoSilencioso
//
// Errors throw ErrorTabla (the engine's exceptions); a handler's Aborta()
// cancels the insert, post or delete it runs in and then propagates as
// AbortoSilencioso, which callers swallow without a message (SinAborto helps).
//
// Sharing: every object opened on one file in this process shares that file's
// rows; a row posted or deleted through one object is seen by the others at
// once (on their next call), each keeping its own current row, index, range
// and filter. Another program's changes are seen after Refresca() or when the
// file is opened again with no object of this process holding it.
// Changing the index cancels the range (its bounds belong to the old key).
#include "platform/tablas/DbfArchivo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The platform's silent abort: thrown by Aborta(), never shown to the user.
struct AbortoSilencioso
{
};
[[noreturn]] void Aborta();

// Runs `f`; false when it ended in a silent abort.
template <class F> bool SinAborto(F&& f)
{
    try {
        f();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Databases: a name for a folder. Tables name their database by one of these
// names (compared without regard to case) or by a folder path ("\QTEMP",
// "C:\QTEMP\", "Import"), resolved with ResuelveRuta.
class BaseDatos
{
  public:
    BaseDatos() = default;
    BaseDatos(std::string nombre, std::filesystem::path carpeta);
    ~BaseDatos(); // closes its tables and forgets the name
    BaseDatos(const BaseDatos&) = delete;
    BaseDatos& operator=(const BaseDatos&) = delete;

    // Name and folder change only while closed (as the engine requires);
    // changing them on an open database closes it (and its tables) first.
    void FijaNombre(std::string nombre);
    void FijaCarpeta(std::filesystem::path carpeta);
    const std::string& Nombre() const { return nombre_; }
    const std::filesystem::path& Carpeta() const { return carpeta_; }
    // How the tables of its folder open, whatever names the folder (this
    // name or a path), unless a table says otherwise: the program's work
    // tables are read under their lock by every reader, not only by those
    // that know them for what they are.
    void FijaApertura(Apertura a) { apertura_ = a; }
    Apertura ModoApertura() const { return apertura_; }

    // Opening registers the name; a folder that does not exist is an ErrorTabla.
    void Abre();
    // Closes every table object open on this database, then the database.
    void Cierra();
    bool Abierta() const { return abierta_; }

  private:
    std::string nombre_;
    std::filesystem::path carpeta_;
    bool abierta_ = false;
    Apertura apertura_ = Apertura::Propia;
};

// The open database of that name, or nullptr.
BaseDatos* BuscaBaseDatos(std::string_view nombre);
// The folder a database name stands for: an open BaseDatos of that name, else
// the name taken as a path (empty = the program folder). ErrorTabla when the
// folder does not exist.
std::filesystem::path CarpetaBaseDatos(std::string_view nombre);
// The file of table `tabla` in database `baseDatos`: ".dbf" is added when the
// name has no extension, and an existing file is found without regard to case.
std::filesystem::path RutaTabla(std::string_view baseDatos, std::string_view tabla);

// Index tags of tables whose files were made elsewhere (no index file is kept):
// a schema registers the tags of its tables by table name (case ignored) and
// every later open of a table of that name, in any folder, builds them.
// Tables made with CreaTabla in this process remember theirs by file.
void RegistraIndices(std::string_view nombreTabla, std::vector<DefIndice> indices);
void OlvidaIndicesRegistrados();

// Field list of a table file, without opening a table object.
std::vector<CampoDbf> CamposDeTabla(std::string_view baseDatos, std::string_view tabla);

// ---------------------------------------------------------------------------
// Values for seeks and ranges: text for character fields, numbers for numeric.
class ValorClave
{
  public:
    ValorClave(const char* s) : texto_(s ? s : ""), esNumero_(false) {}
    ValorClave(std::string s) : texto_(std::move(s)), esNumero_(false) {}
    ValorClave(std::string_view s) : texto_(s), esNumero_(false) {}
    ValorClave(int n) : numero_(n), esNumero_(true) {}
    ValorClave(long n) : numero_(static_cast<double>(n)), esNumero_(true) {}
    ValorClave(long long n) : numero_(static_cast<double>(n)), esNumero_(true) {}
    ValorClave(unsigned n) : numero_(n), esNumero_(true) {}
    ValorClave(unsigned long n) : numero_(static_cast<double>(n)), esNumero_(true) {}
    ValorClave(unsigned long long n) : numero_(static_cast<double>(n)), esNumero_(true) {}
    ValorClave(double n) : numero_(n), esNumero_(true) {}
    bool EsNumero() const { return esNumero_; }
    const std::string& Texto() const { return texto_; }
    double Numero() const { return numero_; }

  private:
    std::string texto_;
    double numero_ = 0;
    bool esNumero_;
};
using ValoresClave = std::vector<ValorClave>;

// ---------------------------------------------------------------------------
// A filter: conditions (field, value) that all must hold. Values are data,
// never parsed: a quote in a value is just a character to match.
enum class Comparacion {
    Igual, // field text (trailing blanks ignored) equals the value
    Distinto,
    Empieza, // field text starts with the value
    Contiene,
    Rango, // from `valor` to `hasta`, both included; an empty bound is open
};

class Filtro
{
  public:
    Filtro() = default;
    Filtro(std::string campo, std::string valor) { Y(std::move(campo), std::move(valor)); }
    // Adds a condition; `sinCaso` compares without regard to letter case.
    Filtro& Y(std::string campo, std::string valor, Comparacion c = Comparacion::Igual, bool sinCaso = false);
    // Adds a range: numbers compare as numbers, texts byte by byte (with
    // `sinCaso` after folding the case).
    Filtro& YEntre(std::string campo, std::string desde, std::string hasta, bool sinCaso = false);
    bool Vacio() const { return condiciones_.empty(); }
    void Limpia() { condiciones_.clear(); }

    struct Condicion
    {
        std::string campo;
        std::string valor;
        Comparacion comparacion = Comparacion::Igual;
        bool sinCaso = false;
        std::string hasta; // Rango: the upper bound
        // Igual, Empieza, Contiene on texts: this character in the value
        // stands for any run of characters (0: none does).
        char comodin = 0;
    };
    const std::vector<Condicion>& Condiciones() const { return condiciones_; }
    void Anade(Condicion c) { condiciones_.push_back(std::move(c)); }

  private:
    std::vector<Condicion> condiciones_;
};

// ---------------------------------------------------------------------------
class Tabla;
struct ArchivoCompartido; // one open file shared by the objects on it
struct OrdenTabla;        // a resolved index order

// A field of a table object, valid while the object lives (across opens the
// object re-binds its fields by name). Reads give the current row's value:
// character values without trailing blanks, blank numbers 0, blank logicals
// false. Writes need the table in edit or insert state.
class Campo
{
  public:
    const std::string& Nombre() const;
    TipoCampo Tipo() const; // as this table object presents it
    int Tamano() const;     // Caracter: its width; others 0
    int Indice() const { return indice_; }

    std::string ComoTexto() const;
    int ComoEntero() const; // numbers rounded to nearest; text parsed; logical 0/1
    double ComoFlotante() const;
    bool ComoLogico() const;
    bool EsNulo() const; // blank in the file

    void FijaTexto(std::string_view v);
    void FijaEntero(int v);
    void FijaFlotante(double v);
    void FijaLogico(bool v);
    void Limpia(); // blank
    // Copies the value of another field (any table), converting by type.
    void Asigna(const Campo& otro);

  private:
    friend class Tabla;
    Campo(Tabla* t, int i) : tabla_(t), indice_(i) {}
    Tabla* tabla_;
    int indice_;
};

// A position that survives moves, index changes and deletes of other rows.
struct Marcador
{
    int64_t registro = -1; // physical record number, -1 = none
    bool Vacio() const { return registro < 0; }
    bool operator==(const Marcador&) const = default;
};

enum class EstadoTabla { Inactiva, Navegando, Editando, Insertando };

class Tabla
{
  public:
    Tabla();
    Tabla(std::string baseDatos, std::string nombreTabla);
    ~Tabla(); // closes (posting a modified row)
    Tabla(const Tabla&) = delete;
    Tabla& operator=(const Tabla&) = delete;

    // --- what table, what layout
    void FijaBaseDatos(std::string nombre);   // only while closed
    void FijaNombreTabla(std::string nombre); // only while closed
    const std::string& BaseDatos() const { return baseDatos_; }
    const std::string& NombreTabla() const { return nombreTabla_; }
    std::filesystem::path Ruta() const; // the .dbf this object names

    std::vector<DefCampo>& DefCampos() { return defCampos_; }
    std::vector<DefIndice>& DefIndices() { return defIndices_; }
    // With true, numeric fields present themselves as Flotante.
    void FijaNumericosFlotantes(bool si) { numericosFlotantes_ = si; }
    // Whose the table is (see Apertura). A work table (Trabajo), made afresh
    // at every start, is read under its file's lock and batched in place,
    // and emptying it is not flushed to disk, which on a busy disk costs more
    // than the rest of the emptying; on an open table, its file is a work
    // table's from then on. A table from outside (Ajena: an exchange table,
    // one being imported) is opened read-only and read as it stands; set it
    // only while closed. Unless set, a table is as its folder's database
    // says (BaseDatos::FijaApertura), else the program's own.
    void FijaApertura(Apertura a);
    Apertura ModoApertura() const;

    // --- whole-table operations (the object must be closed, except VaciaTabla)
    // Whether the table's file is there; a look that fails throws ErrorTabla
    // naming it: a caller that made a missing table afresh would make it
    // over the user's.
    bool Existe() const;
    void CreaTabla();  // replaces the file; ErrorTabla when another object has it open
    void BorraTabla(); // removes .dbf, .dbt and any .mdx
    void VaciaTabla(); // every open object on the file sees an empty table
    void RenombraTabla(std::string nuevoNombre); // .dbf, .dbt and .mdx together
    // Drops deleted records from the file (closed table, nobody else on it).
    void EmpaquetaTabla();

    // --- open, close
    void Abre();
    void Cierra(); // a modified row is posted, an unmodified insert dropped
    bool Activa() const { return archivo_ != nullptr; }
    EstadoTabla Estado() const { return estado_; }

    // --- fields
    int NumCampos() const;
    Campo& Campos(int i);
    Campo& CampoPorNombre(std::string_view nombre); // ErrorTabla when absent
    Campo& operator()(std::string_view nombre) { return CampoPorNombre(nombre); }
    Campo* BuscaCampo(std::string_view nombre); // nullptr when absent
    const CampoDbf& CampoFisicoDe(int i) const;

    // --- navigation (in the current index order, within range and filter);
    // leaving an edited or inserted row posts it when modified, else cancels it.
    void Primero();
    void Ultimo();
    void Siguiente();
    void Anterior();
    int MueveDe(int n); // returns how far it moved
    bool Eof() const;
    bool Bof() const;
    bool Vacia() const { return NumRegistros() == 0; }
    int NumRegistros() const;    // rows shown
    int64_t NumRegistro() const; // physical record number, 1-based; -1 none
    int NumSecuencia() const;    // 1-based position in the shown rows; 0 none

    // --- rows as a grid shows them, read without moving the cursor: the shown
    // rows in the current order (range and filter), plus the row being
    // inserted at its place while an insert is open. The row in edit or insert
    // state reads its unposted values.
    int FilasVisibles() const;
    int FilaVisibleActual() const;                      // 0-based; -1 none
    int64_t RegistroEnFila(int fila) const;             // physical, 0-based; -1 for the new row or none
    std::string TextoEnFila(int fila, int campo) const; // as Campo::ComoTexto; "" out of range
    int EnteroEnFila(int fila, int campo) const;        // as Campo::ComoEntero; 0 out of range
    // Moves the cursor to a visible row (leaving an edit or insert of another
    // row as any move does); false when the row is gone.
    bool IrAFilaVisible(int fila);
    // Counts the changes of the shown rows (contents, order, range, filter,
    // an insert opened or closed); a grid compares it to know what to redraw.
    uint64_t VersionVista() const;

    // --- editing
    void Edita();   // on an empty table this inserts, as the engine does
    void Inserta(); // new row before the current one
    void Anade();   // new row at the end
    // A new row whose new-record rules are followed by `valores`, defaults
    // of the caller's that count as unchanged as the rules' own do (a row
    // nothing is typed into still goes when left); it shows where writing
    // it puts it in the current order, after the rows of an equal key, so
    // that it stays where the user sees it once written.
    void InsertaEnSuSitio(const std::function<void(Tabla&)>& valores);
    void Publica(); // on disk when it returns
    void Cancela();
    // Leaves the row being edited or inserted as moving off it does: written
    // when something was typed into it, else dropped.
    void SalDeEdicion();
    void Borra(); // the cursor moves to the next row (or the new last)
    bool Modificado() const { return modificado_; }

    // --- indexes
    void FijaIndice(std::string_view nombreTag); // "" = physical order
    const std::string& Indice() const { return nombreIndice_; }
    // By fields: the tag whose first field is the first named ("A" or "A;B"),
    // else an ascending order on those fields.
    void FijaCamposIndice(std::string_view campos);
    const std::string& CamposIndice() const { return camposIndice_; }
    std::vector<std::string> NombresIndices() const; // tags the open table knows
    // The tag whose first field is `campo` ("" when the open table has none).
    std::string TagDeCampo(std::string_view campo) const;
    // The first field of the current order ("" in physical order).
    std::string PrimerCampoOrden() const;

    // Exact match on the leading fields of the current index (trailing blanks
    // of texts ignored); false leaves the cursor where it was.
    bool BuscaClave(const ValoresClave& clave);
    // First row whose key is at or after `clave` (texts match as prefixes).
    void BuscaCercano(const ValoresClave& clave);

    // Range on the current index, bounds included; fewer values than index
    // fields compare only the leading ones. Moves to the first row.
    void FijaRango(const ValoresClave& desde, const ValoresClave& hasta);
    void CancelaRango();
    bool HayRango() const { return hayRango_; }
    const ValoresClave& RangoDesde() const { return rangoDesde_; }
    const ValoresClave& RangoHasta() const { return rangoHasta_; }

    // --- filters
    void FijaFiltro(Filtro f);
    const Filtro& FiltroActual() const { return filtro_; }
    void FijaFiltrada(bool si);
    bool Filtrada() const { return filtrada_; }
    void FijaFiltroFuncion(std::function<bool(Tabla&)> f); // applies while Filtrada
    const std::function<bool(Tabla&)>& FiltroFuncion() const { return filtroFuncion_; }
    // Moves to the first row (current order) meeting `f`; false leaves the cursor.
    bool Localiza(const Filtro& f);

    // --- bookmarks
    Marcador ObtenMarcador() const;
    bool MarcadorValido(const Marcador& m) const; // the row exists and is shown
    void IrAMarcador(const Marcador& m);          // ErrorTabla when not valid
    // <0, 0, >0 by position in the current order (invalid ones last).
    int ComparaMarcadores(const Marcador& a, const Marcador& b) const;

    // --- dependent views
    void DesactivaControles();
    void ActivaControles(); // the last one sends AlCambiarDatos(nullptr)
    bool ControlesDesactivados() const { return controlesDesactivados_ > 0; }

    void Refresca();       // rereads a file another program changed; notifies views
    void VaciaBuffers() {} // posts are already on disk

    // --- events
    std::function<void(Tabla&)> AlNuevoRegistro; // defaults set here are not "modified"
    std::function<void(Tabla&)> AntesDePublicar;
    std::function<void(Tabla&)> DespuesDePublicar;
    std::function<void(Tabla&)> AntesDeBorrar;
    std::function<void(Tabla&)> DespuesDeBorrar;
    std::function<void(Tabla&)> DespuesDeDesplazar;
    std::function<void(Tabla&, Campo*)> AlCambiarDatos; // nullptr = the whole row
    // Further views (grids) listening like AlCambiarDatos; returns an id.
    int Suscribe(std::function<void(Tabla&, Campo*)> f);
    void Desuscribe(int id);

    // --- for Campo
    std::string_view BytesActuales(int campo) const;
    const ArchivoDbf* Archivo() const;

  private:
    friend class Campo;
    friend class BaseDatos;
    friend class LoteTabla;

    void ExigeActiva() const;
    void ExigeCerrada(const char* que) const;
    void Sincroniza() const;
    void ReconstruyeVista() const;
    void Reposiciona(int64_t registro, int posicionPrevia) const;
    void PreparaOrden();
    bool PasaFiltro(uint32_t r) const;
    bool EnRango(uint32_t r) const;
    int ComparaRegistros(uint32_t a, uint32_t b) const;
    int ComparaConClave(uint32_t r, const ValoresClave& clave, bool prefijo) const;
    size_t LimiteInferior(const ValoresClave& clave, bool prefijo) const;
    void EmpiezaNuevo(bool alFinal, const std::function<void(Tabla&)>* valores);
    int SitioDelNuevo() const; // where the row being inserted goes once written
    void ValidaFiltro() const;
    bool Cumple(uint32_t r, const Filtro& f) const;
    // Puts a written record at its place in the view; its position, -1 when
    // it is not shown. `nuevo`: just appended (in no view yet).
    int ActualizaVistaTrasEscribir(int64_t registro, bool enSincronia, bool nuevo);
    void EscribeCampo(int campo, const std::string& bytes);
    void Desplazado();
    void VeAlPrimero();
    void RehaceVista();
    void CambiaOrden(std::string nombreTag, std::string campos);
    void CambioRegistro();
    void CambioCampo(int campo);
    void Notifica(Campo* c);

    std::string baseDatos_;
    std::string nombreTabla_;
    std::vector<DefCampo> defCampos_;
    std::vector<DefIndice> defIndices_;
    bool numericosFlotantes_ = false;
    std::optional<Apertura> apertura_;                            // none: its folder's
    Apertura aperturaAbierta_ = Apertura::Propia;                 // what it was opened as
    Apertura AperturaEn(const std::filesystem::path& ruta) const; // for its file at `ruta`

    std::shared_ptr<ArchivoCompartido> archivo_;
    std::vector<std::unique_ptr<Campo>> campos_;
    EstadoTabla estado_ = EstadoTabla::Inactiva;
    bool modificado_ = false;
    bool enNuevoRegistro_ = false;
    std::string buffer_;           // the row being edited or inserted
    int64_t registroEditado_ = -1; // physical row in edit

    std::vector<DefIndice> tags_; // tags known for the open file
    std::string nombreIndice_;
    std::string camposIndice_;
    std::shared_ptr<OrdenTabla> orden_; // current order; null = physical

    bool hayRango_ = false;
    ValoresClave rangoDesde_, rangoHasta_;
    Filtro filtro_;
    std::function<bool(Tabla&)> filtroFuncion_;
    bool filtrada_ = false;

    // The shown rows in order, rebuilt lazily when the file changed.
    mutable std::vector<uint32_t> vista_;
    mutable uint64_t versionVista_ = 0;
    mutable uint64_t cambiosVista_ = 0; // VersionVista()
    mutable int pos_ = -1;              // index in vista_, -1 = none
    mutable int64_t registroActual_ = -1;
    mutable bool eof_ = true, bof_ = true;
    int posInsercion_ = -1;                // where an insert shows while it is open
    mutable int64_t filtroEvaluando_ = -1; // row a filter function is looking at

    int controlesDesactivados_ = 0;
    bool cambioPendiente_ = false;
    int siguienteSuscripcion_ = 1;
    std::vector<std::pair<int, std::function<void(Tabla&, Campo*)>>> suscriptores_;
};

// Holds a table's dependent views for the length of a scope.
class ControlesRetenidos
{
  public:
    explicit ControlesRetenidos(Tabla& t) : t_(t) { t_.DesactivaControles(); }
    ~ControlesRetenidos() { t_.ActivaControles(); }
    ControlesRetenidos(const ControlesRetenidos&) = delete;
    ControlesRetenidos& operator=(const ControlesRetenidos&) = delete;

  private:
    Tabla& t_;
};

// The rows appended to a table's file while this lives (a table written
// afresh) reach the disk together, at Termina: one write instead of one a
// row. Termina throws ErrorTabla when that write fails; without it (a write
// given up on an error) the rows are written when this goes, if they can be.
class LoteTabla
{
  public:
    explicit LoteTabla(Tabla& t);
    ~LoteTabla();
    LoteTabla(const LoteTabla&) = delete;
    LoteTabla& operator=(const LoteTabla&) = delete;
    void Termina();

  private:
    std::shared_ptr<ArchivoCompartido> archivo_;
    bool duradero_ = true; // a work table made afresh at every start need not reach the disk
};

} // namespace plat
