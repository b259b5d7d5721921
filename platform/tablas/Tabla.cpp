/*
 * Keeps the process's view of DBF tables: a registry of open databases, table objects and shared
 * files, and the table objects that browse and edit rows through it. Abre turns a database and
 * table name into a path, finds or opens the one file shared by the objects on that path, picks
 * tags and an order, and builds vista_, the sorted record numbers that pass range and filter.
 * Navigation moves pos_ within vista_, while edits stay in buffer_ until Publica writes them.
 * Objects on one file learn of each other's writes by comparing its version with the one their
 * view was built at, so methods call Sincroniza before they trust vista_ or pos_.
 */
#include "platform/tablas/Tabla.h"

#include "platform/Archivos.h"
#include "platform/ComparaTexto.h"
#include "platform/ErrorSistema.h"
#include "platform/IdentidadArchivo.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/OrdenFilas.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/TablaInterna.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace fs = std::filesystem;

namespace {

// A folder held open (O_PATH) while the registry trusts its identity: one
// removed meanwhile keeps its inode until then, so no folder made later can
// be given that identity and taken for it. An open table needs none: its
// open file keeps its folder's inode in use.
struct CarpetaFijada
{
    // -1 means nothing is held. Otherwise this object owns the descriptor, which is why it cannot
    // be copied: two copies would close the same number twice.
    int fd = -1;
    CarpetaFijada() = default;
    CarpetaFijada(const CarpetaFijada&) = delete;
    CarpetaFijada& operator=(const CarpetaFijada&) = delete;
    ~CarpetaFijada()
    {
        if (fd >= 0) ::close(fd);
    }
    // Whether the folder is still in the tree (not removed since).
    bool SigueAhi() const
    {
        struct stat st
        {
        };
        // A removed folder can still be queried through its descriptor, so a successful fstat
        // proves nothing by itself; its link count falling to zero is what tells.
        return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0;
    }
};

// The index definitions a file was created with in this process, kept with
// its folder held so that a later folder cannot inherit them.
struct IndicesDeArchivo
{
    std::vector<DefIndice> defs;
    // Shared by the tables created in the same folder, so one descriptor serves them all. Null
    // when the folder could not be opened and the key is a plain path.
    std::shared_ptr<CarpetaFijada> carpeta;
};

struct Registro
{
    // Weak on purpose: tables and batches own the file, and the registry merely finds it, so the
    // file goes with its last owner. Keyed by ClaveArchivo.
    std::map<std::string, std::weak_ptr<ArchivoCompartido>> abiertos;
    std::map<std::string, std::weak_ptr<CarpetaFijada>> carpetas;
    std::vector<Tabla*> tablas;
    // Holds open databases: BaseDatos::Abre adds itself and Cierra takes itself out.
    std::vector<BaseDatos*> bases;
    // Tags by exact file (ClaveArchivo), filled by CreaTabla. The map below goes by bare
    // upper-case name (ClaveNombre) and so serves a table of that name in whatever folder.
    std::map<std::string, IndicesDeArchivo> porArchivo;
    std::map<std::string, std::vector<DefIndice>> porNombre;
};

Registro& R()
{
    // Built at first use, so a global table or database object can register itself whatever the
    // order of start-up; having been built within that object's constructor, it also outlives it.
    static Registro r;
    return r;
}

// A table's file (or a folder) as this process's registry knows it: the
// identity of the folder it is in (device and inode, so that another
// spelling of the folder, or a path through a link to it, is the same
// folder) and its name, which a whole new file put at the name keeps; the
// path, resolved, only while that folder is not there. With `fijada`, the
// folder is held (CarpetaFijada) and the identity taken from the held folder
// itself.
std::string ClaveArchivo(const fs::path& p, std::shared_ptr<CarpetaFijada>* fijada = nullptr)
{
    std::error_code ec;
    // Links and ".." are resolved for the part that exists and a missing tail is accepted, so a
    // file about to be created gets a key too.
    fs::path c = fs::weakly_canonical(p, ec);
    if (ec) c = p;
    // A bare file name has no parent path; the current folder stands in for it.
    const fs::path carpeta = c.parent_path().empty() ? fs::path(".") : c.parent_path();
    // O_PATH asks for no read permission on the folder, and O_CLOEXEC keeps the descriptor out of
    // programs this process starts.
    const int fd = fijada ? ::open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    struct stat st
    {
    };
    // When holding, the state is read through the descriptor, so the identity and the hold concern
    // the same folder even if the path is replaced in between. On failure the resolved path is the
    // key and *fijada is left as it was.
    if (fijada ? fd < 0 || ::fstat(fd, &st) != 0 : ::stat(carpeta.c_str(), &st) != 0) {
        if (fd >= 0) ::close(fd);
        return c.string();
    }
    const IdentidadArchivo id = IdentidadDeEstado(st);
    // No path begins with a NUL: the two kinds of key never meet.
    std::string clave = std::string(1, '\0') + std::to_string(id.dispositivo) + ":" +
                        std::to_string(id.nodo) + "/" + c.filename().string();
    if (fijada) {
        // The folder's part of the key: after the NUL, "2049:131/CLI.dbf" is cut to "2049:131". A
        // file name holds no slash, so the last one is the separator.
        const std::string deCarpeta = clave.substr(0, clave.rfind('/'));
        auto& carpetas = R().carpetas;
        // Held already: the same folder, whose identity no other could take.
        if (auto it = carpetas.find(deCarpeta); it != carpetas.end())
            if (auto ya = it->second.lock()) {
                ::close(fd);
                *fijada = std::move(ya);
                return clave;
            }
        // Entries whose last holder has gone are swept here, before a new one is added, so the map
        // does not grow with folders no longer held.
        std::erase_if(carpetas, [](const auto& e) { return e.second.expired(); });
        auto nueva = std::make_shared<CarpetaFijada>();
        // From here the holder closes the descriptor.
        nueva->fd = fd;
        carpetas[deCarpeta] = nueva;
        *fijada = std::move(nueva);
    }
    return clave;
}

// Reduces a table name to the key of porNombre: backslashes count as slashes, the folder and a
// ".dbf" in any case are dropped, and the rest goes to upper case. "datos\Clientes.DBF" gives
// "CLIENTES". A name that is nothing but ".dbf" is kept whole.
std::string ClaveNombre(std::string_view nombreTabla)
{
    std::string n(nombreTabla);
    for (char& c : n)
        if (c == '\\') c = '/';
    size_t barra = n.rfind('/');
    if (barra != std::string::npos) n.erase(0, barra + 1);
    if (n.size() > 4 && IgualesSinCaso(std::string_view(n).substr(n.size() - 4), ".dbf"))
        n.resize(n.size() - 4);
    return MayusculasCp1252(n);
}

// Null both when the key was never registered and when its entry remains but the last owner of the
// file has gone.
std::shared_ptr<ArchivoCompartido> Compartido(const std::string& clave)
{
    auto it = R().abiertos.find(clave);
    return it == R().abiertos.end() ? nullptr : it->second.lock();
}

std::shared_ptr<ArchivoCompartido> Compartido(const fs::path& p)
{
    return Compartido(ClaveArchivo(p));
}

// How a table of database `baseDatos` in `carpeta` opens when it does not
// say: as its database says, or as the database of its folder does, however
// the table names that folder.
Apertura AperturaDeCarpeta(std::string_view baseDatos, const fs::path& carpeta)
{
    std::string clave;
    for (BaseDatos* b : R().bases) {
        // Propia is also the answer when nothing matches, so a database in that mode has nothing
        // to add and must not hide a later one on the same folder.
        if (b->ModoApertura() == Apertura::Propia) continue;
        if (IgualesSinCaso(b->Nombre(), baseDatos)) return b->ModoApertura();
        // Computed at most once, and only if a name did not settle it first, since it goes to the
        // disk.
        if (clave.empty()) clave = ClaveArchivo(carpeta);
        if (ClaveArchivo(b->Carpeta()) == clave) return b->ModoApertura();
    }
    return Apertura::Propia;
}

std::string NombreVisible(const fs::path& p)
{
    return RutaMostrable(p.filename());
}

std::string TextoDeClave(const ValorClave& v)
{
    return v.EsNumero() ? FormateaNumero(v.Numero()) : v.Texto();
}

} // namespace

// Leaves by exception. Thrown from AntesDePublicar or AntesDeBorrar it stops the write before the
// file is touched, and in Publica the edit stays open with its buffer.
void Aborta()
{
    throw AbortoSilencioso{};
}

// ---------------------------------------------------------------------------
// Databases

BaseDatos::BaseDatos(std::string nombre, fs::path carpeta)
    : nombre_(std::move(nombre)), carpeta_(std::move(carpeta))
{
    // A refused open throws before the registry receives this pointer, so a failed construction
    // leaves nothing behind in it.
    Abre();
}

BaseDatos::~BaseDatos()
{
    try {
        Cierra();
    } catch (...) {
    }
}

// Closes and reopens because Cierra finds the database's tables by its name: they must be closed
// under the old one. The tables are not opened again, and if Abre refuses the new name the
// database stays closed with it.
void BaseDatos::FijaNombre(std::string nombre)
{
    bool estaba = abierta_;
    if (estaba) Cierra();
    nombre_ = std::move(nombre);
    if (estaba) Abre();
}

void BaseDatos::FijaCarpeta(fs::path carpeta)
{
    bool estaba = abierta_;
    if (estaba) Cierra();
    carpeta_ = std::move(carpeta);
    if (estaba) Abre();
}

void BaseDatos::Abre()
{
    if (abierta_) return;
    // A folder that cannot be looked at says why (EsCarpeta throws), never "no existe".
    if (!EsCarpeta(carpeta_))
        throw ErrorTabla("La carpeta de la base de datos " + nombre_ +
                         " no existe: " + RutaMostrable(carpeta_));
    // Names must be unique regardless of case, because BuscaBaseDatos answers with the first
    // match.
    for (BaseDatos* b : R().bases)
        if (b != this && IgualesSinCaso(b->nombre_, nombre_))
            throw ErrorTabla("Ya hay abierta una base de datos llamada " + nombre_);
    R().bases.push_back(this);
    abierta_ = true;
}

void BaseDatos::Cierra()
{
    if (!abierta_) return;
    std::exception_ptr primero;
    // Closing a table can post its pending edit and run rules that construct other tables, which
    // would grow the registry's list during the loop; hence the copy.
    std::vector<Tabla*> copia = R().tablas;
    for (Tabla* t : copia) {
        // Matched by database name: a table that reached the same folder by giving its path as the
        // database stays open.
        if (!t->Activa() || !IgualesSinCaso(t->baseDatos_, nombre_)) continue;
        try {
            t->Cierra();
        } catch (...) {
            // One table that fails to close does not keep the rest open. The first error is kept
            // and thrown at the end, once the database has left the registry.
            if (!primero) primero = std::current_exception();
        }
    }
    auto& v = R().bases;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    abierta_ = false;
    if (primero) std::rethrow_exception(primero);
}

BaseDatos* BuscaBaseDatos(std::string_view nombre)
{
    for (BaseDatos* b : R().bases)
        if (IgualesSinCaso(b->Nombre(), nombre)) return b;
    return nullptr;
}

// Tries, in this order, a blank name as the program's folder, an open database of that name, and
// the text as a path to a folder. An open database therefore hides a folder of the same name.
fs::path CarpetaBaseDatos(std::string_view nombre)
{
    std::string n = Recorta(nombre);
    if (n.empty()) return DirPrograma();
    if (BaseDatos* b = BuscaBaseDatos(n)) return b->Carpeta();
    fs::path p = ResuelveRuta(n);
    if (!EsCarpeta(p)) throw ErrorTabla("Base de datos desconocida: " + n);
    return p;
}

fs::path RutaTabla(std::string_view baseDatos, std::string_view tabla)
{
    fs::path carpeta = CarpetaBaseDatos(baseDatos);
    std::string n = Recorta(tabla);
    if (n.empty()) throw ErrorTabla("Falta el nombre de la tabla");
    std::string nombreArchivo = n;
    size_t barra = n.find_last_of("/\\");
    // The extension is looked for in the last part alone, so a dot in a folder does not count:
    // "v1.2/CLI" becomes "v1.2/CLI.dbf", while "CLI.old" keeps its own.
    std::string ultimo = barra == std::string::npos ? n : n.substr(barra + 1);
    if (ultimo.find('.') == std::string::npos) nombreArchivo += ".dbf";
    // A name with a folder in it is resolved against the database's folder; a bare one is looked
    // up inside it.
    if (barra != std::string::npos) return ResuelveRuta(nombreArchivo, carpeta);
    return BuscaEnCarpeta(carpeta, nombreArchivo);
}

void RegistraIndices(std::string_view nombreTabla, std::vector<DefIndice> indices)
{
    // Replaces what was registered for the name before. Tags are gathered in Tabla::Abre, so a
    // table already open keeps those it has.
    R().porNombre[ClaveNombre(nombreTabla)] = std::move(indices);
}

void OlvidaIndicesRegistrados()
{
    R().porNombre.clear();
    // This also lets go the folders held for these entries.
    R().porArchivo.clear();
}

std::vector<CampoDbf> CamposDeTabla(std::string_view baseDatos, std::string_view tabla)
{
    return LeeEstructuraDbf(RutaTabla(baseDatos, tabla)).campos;
}

// Adds a condition to those already there; Cumple asks a row to meet them all. Returns the filter
// itself so that calls can be chained.
Filtro& Filtro::Y(std::string campo, std::string valor, Comparacion c, bool sinCaso)
{
    Condicion x;
    x.campo = std::move(campo);
    x.valor = std::move(valor);
    x.comparacion = c;
    x.sinCaso = sinCaso;
    condiciones_.push_back(std::move(x));
    return *this;
}

Filtro& Filtro::YEntre(std::string campo, std::string desde, std::string hasta, bool sinCaso)
{
    Y(std::move(campo), std::move(desde), Comparacion::Rango, sinCaso);
    // Y has just appended the condition with its lower bound, so the last one is the one to
    // complete.
    condiciones_.back().hasta = std::move(hasta);
    return *this;
}

// ---------------------------------------------------------------------------
// Table objects

Tabla::Tabla()
{
    R().tablas.push_back(this);
}

Tabla::Tabla(std::string baseDatos, std::string nombreTabla)
    : baseDatos_(std::move(baseDatos)), nombreTabla_(std::move(nombreTabla))
{
    R().tablas.push_back(this);
}

Tabla::~Tabla()
{
    try {
        Cierra();
    } catch (...) {
        // A row that cannot be posted while the object dies is lost either way;
        // release the file regardless.
        estado_ = EstadoTabla::Navegando;
        // In Navegando, SalDeEdicion neither posts nor cancels, so this second attempt goes past
        // the step that may have thrown and reaches the release of the file.
        try {
            Cierra();
        } catch (...) {
        }
    }
    auto& v = R().tablas;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Tabla::ExigeActiva() const
{
    if (!archivo_) throw ErrorTabla("La tabla " + nombreTabla_ + " no est\xE1 abierta");
}

// `que` is the verb phrase put into the message: "renombrar" gives "No se puede renombrar la tabla
// CLI: está abierta".
void Tabla::ExigeCerrada(const char* que) const
{
    if (archivo_)
        throw ErrorTabla(std::string("No se puede ") + que + " la tabla " + nombreTabla_ +
                         ": est\xE1 abierta");
}

void Tabla::FijaBaseDatos(std::string nombre)
{
    ExigeCerrada("cambiar la base de datos de");
    baseDatos_ = std::move(nombre);
}

void Tabla::FijaNombreTabla(std::string nombre)
{
    ExigeCerrada("cambiar el nombre de");
    nombreTabla_ = std::move(nombre);
}

fs::path Tabla::Ruta() const
{
    return RutaTabla(baseDatos_, nombreTabla_);
}

bool Tabla::Existe() const
{
    return ExisteArchivo(Ruta());
}

namespace {

// Looks at this process's registry: it refuses when a table object or a batch here holds the file
// open. It takes no lock against other programs.
void ExigeLibre(const fs::path& p, const std::string& nombre)
{
    if (Compartido(p)) throw ErrorTabla("La tabla " + nombre + " est\xE1 en uso");
}

// Finds the file that goes with a table, following the case of its extension: "CLI.DBF" leads to
// "CLI.MDX", while "cli.dbf" and "Cli.Dbf" take the lower-case one, as does a table without
// extension.
fs::path Companero(const fs::path& dbf, const char* extMinus, const char* extMayus)
{
    std::string ext = dbf.extension().string();
    bool mayus = ext.size() > 1 && std::none_of(ext.begin() + 1, ext.end(), [](char c) {
                     return std::islower(static_cast<unsigned char>(c));
                 });
    return BuscaEnCarpeta(dbf.parent_path(), dbf.stem().string() + (mayus ? extMayus : extMinus));
}

} // namespace

void Tabla::CreaTabla()
{
    ExigeCerrada("crear");
    fs::path p = Ruta();
    ExigeLibre(p, nombreTabla_);
    // Check the tags against the fields before anything is touched.
    for (const DefIndice& d : defIndices_) {
        auto campos = CamposDeIndice(d);
        if (campos.empty()) throw ErrorTabla("\xCDndice sin campos: " + d.nombre);
        for (const std::string& c : campos) {
            auto it = std::find_if(defCampos_.begin(), defCampos_.end(),
                                   [&](const DefCampo& f) { return IgualesSinCaso(f.nombre, c); });
            if (it == defCampos_.end())
                throw ErrorTabla("El \xEDndice " + d.nombre + " usa un campo que no existe: " + c);
            if (it->tipo == TipoCampo::Memo)
                throw ErrorTabla("El \xEDndice " + d.nombre + " no puede usar un memo");
        }
    }
    CreaArchivoDbf(p, defCampos_);
    // An index file left by another engine no longer matches the new table.
    BorraArchivosDeTabla(Companero(p, ".mdx", ".MDX"), JuegoTabla::SoloEste);
    // What folders removed since left behind goes first: their holds end.
    auto& pa = R().porArchivo;
    std::erase_if(pa, [](const auto& e) { return e.second.carpeta && !e.second.carpeta->SigueAhi(); });
    std::shared_ptr<CarpetaFijada> carpeta;
    const std::string clave = ClaveArchivo(p, &carpeta);
    // Abre finds the definitions under this same key. They replace those of an earlier file of
    // that name, even when the new list is empty.
    pa[clave] = IndicesDeArchivo{defIndices_, std::move(carpeta)};
}

void Tabla::BorraTabla()
{
    ExigeCerrada("borrar");
    fs::path p = Ruta();
    ExigeLibre(p, nombreTabla_);
    if (!ExisteArchivo(p)) throw ErrorTabla("La tabla " + nombreTabla_ + " no existe");
    // Taken while the file is still there: if the name is a link it resolves to its target now,
    // but to itself once the link is gone. The tags are forgotten only after the deletion has
    // succeeded.
    const std::string clave = ClaveArchivo(p);
    BorraArchivosDeTabla(p);
    R().porArchivo.erase(clave);
}

// Empties the table in whichever state it is: open in this object, open in others, or closed. The
// flag passed to Vacia is false for a Trabajo table alone, the same condition LoteTabla keeps as
// duradero_.
void Tabla::VaciaTabla()
{
    if (archivo_) {
        // The pending edit is dropped, not posted, since its row goes with the rest.
        if (estado_ != EstadoTabla::Navegando) Cancela();
        archivo_->dbf.Vacia(ModoApertura() != Apertura::Trabajo);
        Sincroniza();
        CambioRegistro();
        return;
    }
    fs::path p = Ruta();
    const Apertura modo = AperturaEn(p);
    // Goes through the file the other objects already share instead of opening it a second time
    // beside them.
    if (auto c = Compartido(p)) {
        c->dbf.Vacia(modo != Apertura::Trabajo);
        return;
    }
    ArchivoDbf a;
    a.Abre(p, modo);
    a.Vacia(modo != Apertura::Trabajo);
}

void Tabla::RenombraTabla(std::string nuevoNombre)
{
    ExigeCerrada("renombrar");
    fs::path p = Ruta();
    ExigeLibre(p, nombreTabla_);
    if (!ExisteArchivo(p)) throw ErrorTabla("La tabla " + nombreTabla_ + " no existe");
    std::string nuevo = Recorta(nuevoNombre);
    // The rename stays within the table's folder, so a name that carries a folder is refused.
    if (nuevo.empty() || nuevo.find_first_of("/\\") != std::string::npos)
        throw ErrorTabla("Nombre de tabla no v\xE1lido: " + nuevoNombre);
    // A name without a dot takes the old extension, case included: "Ventas" for "cli.DBF" becomes
    // "Ventas.DBF".
    std::string conExt = nuevo.find('.') == std::string::npos ? nuevo + p.extension().string() : nuevo;
    fs::path destino = p.parent_path() / conExt;
    RenombraArchivosDeTabla(p, destino, nombreTabla_);
    auto& pa = R().porArchivo;
    // The old key can still be computed after the rename, because it comes from the folder and the
    // name, not from the file.
    auto it = pa.find(ClaveArchivo(p));
    if (it != pa.end()) {
        // Moved out before the erase destroys the entry. The hold on the folder travels with the
        // tags and stays right, as the folder is the same.
        auto tags = std::move(it->second);
        pa.erase(it);
        pa[ClaveArchivo(destino)] = std::move(tags);
    }
    nombreTabla_ = nuevo;
}

// Views keep record numbers, so packing is refused while an object of this process has the file
// open.
void Tabla::EmpaquetaTabla()
{
    ExigeCerrada("empaquetar");
    fs::path p = Ruta();
    ExigeLibre(p, nombreTabla_);
    EmpaquetaArchivoDbf(p, ModoApertura());
}

void Tabla::FijaApertura(Apertura a)
{
    apertura_ = a;
    // On an open table Trabajo takes effect at once; another mode reaches the file the next time
    // it is opened.
    if (archivo_ && a == Apertura::Trabajo) archivo_->dbf.TomaComoTrabajo();
}

Apertura Tabla::ModoApertura() const
{
    // The file's path only when nothing else says: finding it reads the folder.
    if (apertura_) return *apertura_;
    // The mode settled at opening holds until the table is closed, even if its database changes
    // its own meanwhile.
    if (archivo_) return aperturaAbierta_;
    return AperturaEn(Ruta());
}

Apertura Tabla::AperturaEn(const fs::path& ruta) const
{
    return apertura_ ? *apertura_ : AperturaDeCarpeta(baseDatos_, ruta.parent_path());
}

// --- open, close

void Tabla::Abre()
{
    if (archivo_) return;
    fs::path p = Ruta();
    // A folder, a pipe or a device at the name is there, but no file: the
    // file's open names it so, never as a table missing.
    if (PresenciaEn(p) == Presencia::Nada) throw ErrorTabla("No se encuentra la tabla " + NombreVisible(p));
    std::string clave = ClaveArchivo(p);
    std::shared_ptr<ArchivoCompartido> comp = Compartido(clave);
    const Apertura modo = AperturaEn(p);
    if (!comp) {
        comp = std::make_shared<ArchivoCompartido>();
        // Kept with the file so that Cierra can find the registry entry without resolving the path
        // again.
        comp->clave = clave;
        comp->dbf.Abre(p, modo);
    } else if (comp->dbf.Modo() == Apertura::Ajena && modo != Apertura::Ajena) {
        // Read so far as another's table, and now written as the program's
        // own: opened again for writing (the objects on it follow its rows).
        comp->dbf.Abre(p, modo);
    } else {
        if (modo == Apertura::Trabajo) comp->dbf.TomaComoTrabajo();
        // Open already for other objects: this one still finds the file as
        // its own open would, and waits for or is refused by another
        // program's lock as that open is.
        comp->dbf.AlDiaParaOtroLector();
    }
    const ArchivoDbf& dbf = comp->dbf;

    // Tags: this object's definitions, those its file was created with in this
    // process, those registered for its name; the first of a name wins.
    std::vector<DefIndice> tags;
    // `estricto` separates the definitions given to this object, where a field that is missing or
    // a memo is an error, from the remembered ones: those may have been registered for another
    // table of the same name, so the ones that do not fit are passed over.
    auto anade = [&](const std::vector<DefIndice>& defs, bool estricto) {
        for (const DefIndice& d : defs) {
            if (std::any_of(tags.begin(), tags.end(),
                            [&](const DefIndice& t) { return IgualesSinCaso(t.nombre, d.nombre); }))
                continue;
            auto campos = CamposDeIndice(d);
            bool valido =
                !campos.empty() && std::all_of(campos.begin(), campos.end(), [&](const std::string& c) {
                    int i = dbf.IndiceCampo(c);
                    return i >= 0 && dbf.Campos()[static_cast<size_t>(i)].tipoFisico != 'M';
                });
            if (!valido) {
                if (estricto)
                    throw ErrorTabla("El \xEDndice " + d.nombre + " no corresponde a la tabla " +
                                     nombreTabla_);
                continue;
            }
            tags.push_back(d);
        }
    };
    anade(defIndices_, true);
    if (auto it = R().porArchivo.find(clave); it != R().porArchivo.end()) anade(it->second.defs, false);
    if (auto it = R().porNombre.find(ClaveNombre(p.filename().string())); it != R().porNombre.end())
        anade(it->second, false);

    // The list grows and is never cut, so pointers to Campo objects survive a close and a reopen.
    // Each stands for a position: after opening a table of another structure, the same object
    // reads whatever field is there now.
    while (campos_.size() < dbf.Campos().size())
        campos_.push_back(std::unique_ptr<Campo>(new Campo(this, static_cast<int>(campos_.size()))));

    std::shared_ptr<ArchivoCompartido> anterior = archivo_;
    // Set before the order and the filter are checked, because both read the fields through it. If
    // either is refused it is let go again, and the registry has not yet heard of this object.
    archivo_ = comp;
    aperturaAbierta_ = modo;
    tags_ = std::move(tags);
    try {
        PreparaOrden();
        if (filtrada_) ValidaFiltro();
    } catch (...) {
        archivo_.reset();
        throw;
    }
    R().abiertos[clave] = comp;
    comp->objetos.push_back(this);
    estado_ = EstadoTabla::Navegando;
    modificado_ = false;
    hayRango_ = false;
    versionVista_ = 0;
    registroActual_ = -1;
    pos_ = -1;
    ReconstruyeVista();
    VeAlPrimero();
}

void Tabla::Cierra()
{
    if (!archivo_) return;
    // Comes first because posting needs the file. If the post throws, the table stays open with
    // its edit.
    SalDeEdicion();
    auto& objs = archivo_->objetos;
    objs.erase(std::remove(objs.begin(), objs.end(), this), objs.end());
    std::string clave = archivo_->clave;
    archivo_.reset();
    auto it = R().abiertos.find(clave);
    // Other tables or a batch may still own the file; the entry must then stay, or the next Abre
    // would open the file a second time. The test works because this object's share was released
    // just above.
    if (it != R().abiertos.end() && it->second.expired()) R().abiertos.erase(it);
    estado_ = EstadoTabla::Inactiva;
    vista_.clear();
    ++cambiosVista_;
    orden_.reset();
    tags_.clear();
    hayRango_ = false;
    pos_ = -1;
    registroActual_ = -1;
    eof_ = bof_ = true;
}

const ArchivoDbf* Tabla::Archivo() const
{
    return archivo_ ? &archivo_->dbf : nullptr;
}

// Shares ownership of the file, so closing the table does not end the batch. For a closed table
// there is no file and the batch does nothing.
LoteTabla::LoteTabla(Tabla& t) : archivo_(t.archivo_), duradero_(t.ModoApertura() != Apertura::Trabajo)
{
    if (archivo_) archivo_->dbf.EmpiezaLote();
}

// An ErrorTabla from ending the batch is swallowed here; a caller who needs to know of it calls
// Termina before the object goes.
LoteTabla::~LoteTabla()
{
    try {
        Termina();
    } catch (const ErrorTabla&) {
    }
}

// The pointer is emptied before the batch is ended, so a second call, or the destructor after it,
// does nothing, even when the first call threw.
void LoteTabla::Termina()
{
    // The file stays open while this holds it, whatever the table does.
    if (auto a = std::exchange(archivo_, nullptr)) a->dbf.TerminaLote(duradero_);
}

// --- fields

int Tabla::NumCampos() const
{
    ExigeActiva();
    return static_cast<int>(archivo_->dbf.Campos().size());
}

Campo& Tabla::Campos(int i)
{
    // Checked against the open file's fields and not against campos_, which may be longer after an
    // earlier table with more of them.
    if (i < 0 || i >= NumCampos())
        throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene el campo n\xFAmero " + std::to_string(i));
    return *campos_[static_cast<size_t>(i)];
}

Campo* Tabla::BuscaCampo(std::string_view nombre)
{
    ExigeActiva();
    int i = archivo_->dbf.IndiceCampo(nombre);
    return i < 0 ? nullptr : campos_[static_cast<size_t>(i)].get();
}

Campo& Tabla::CampoPorNombre(std::string_view nombre)
{
    Campo* c = BuscaCampo(nombre);
    if (!c) throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene el campo " + std::string(nombre));
    return *c;
}

const CampoDbf& Tabla::CampoFisicoDe(int i) const
{
    ExigeActiva();
    return archivo_->dbf.Campos()[static_cast<size_t>(i)];
}

// Gives a field's raw bytes from one of three places: the row a filter is testing, the edit
// buffer, or the current row of the file. Empty when there is no current row. The result points
// into that storage, so it must not be kept across a write.
std::string_view Tabla::BytesActuales(int campo) const
{
    ExigeActiva();
    const ArchivoDbf& dbf = archivo_->dbf;
    // Comes before Sincroniza on purpose: the filter runs while the view is being built, and
    // synchronizing from here would start building it again.
    if (filtroEvaluando_ >= 0) return dbf.BytesCampo(static_cast<uint32_t>(filtroEvaluando_), campo);
    if (estado_ == EstadoTabla::Editando || estado_ == EstadoTabla::Insertando) {
        const CampoDbf& c = dbf.Campos()[static_cast<size_t>(campo)];
        return std::string_view(buffer_).substr(static_cast<size_t>(c.desplazamiento),
                                                static_cast<size_t>(c.longitud));
    }
    Sincroniza();
    if (registroActual_ < 0) return {};
    return dbf.BytesCampo(static_cast<uint32_t>(registroActual_), campo);
}

void Tabla::EscribeCampo(int campo, const std::string& bytes)
{
    ExigeActiva();
    if (estado_ != EstadoTabla::Editando && estado_ != EstadoTabla::Insertando)
        throw ErrorTabla("La tabla " + nombreTabla_ + " no est\xE1 en modo de edici\xF3n");
    const CampoDbf& c = archivo_->dbf.Campos()[static_cast<size_t>(campo)];
    // `bytes` must be exactly the field's length: a shorter or longer text would shift the fields
    // that follow it in the record.
    buffer_.replace(static_cast<size_t>(c.desplazamiento), static_cast<size_t>(c.longitud), bytes);
    // Values written by the rules of a new row do not count as the user's changes, so a new row
    // left untouched is dropped by SalDeEdicion.
    if (!enNuevoRegistro_) modificado_ = true;
    CambioCampo(campo);
}

// --- the view

bool Tabla::PasaFiltro(uint32_t r) const
{
    // A row must pass the conditions and the function, when there are both. The function comes
    // second and sees only rows that met the conditions.
    if (!filtrada_) return true;
    if (!filtro_.Vacio() && !Cumple(r, filtro_)) return false;
    if (filtroFuncion_) {
        // Makes BytesActuales read row r, so the function can use the table's fields as if it
        // stood there while pos_ does not move.
        filtroEvaluando_ = r;
        bool ok = false;
        try {
            ok = filtroFuncion_(const_cast<Tabla&>(*this));
        } catch (...) {
            // Without this, the table's fields would go on reading the tested row after the error.
            filtroEvaluando_ = -1;
            throw;
        }
        filtroEvaluando_ = -1;
        return ok;
    }
    return true;
}

bool Tabla::Cumple(uint32_t r, const Filtro& f) const
{
    const ArchivoDbf& dbf = archivo_->dbf;
    for (const Filtro::Condicion& cond : f.Condiciones()) {
        int i = dbf.IndiceCampo(cond.campo);
        // A condition on an unknown field lets no row through. ValidaFiltro turns that case into
        // an error when a filtered table is opened.
        if (i < 0) return false;
        const CampoDbf& c = dbf.Campos()[static_cast<size_t>(i)];
        std::string_view bytes = dbf.BytesCampo(r, i);
        // The wildcard applies when the condition names a character and its value contains it.
        // Ranges compare their bounds literally.
        const bool conComodin = cond.comodin && cond.valor.find(cond.comodin) != std::string::npos &&
                                cond.comparacion != Comparacion::Rango;
        bool cumple;
        if (EsNumerico(c) && cond.comparacion == Comparacion::Rango) {
            // An empty bound is open; a blank field is within only an open range.
            double campo = 0, desde = 0, hasta = 0;
            const bool hayCampo = LeeNumero(bytes, campo);
            // With "10" and an empty upper bound, 250 passes and 9 does not. A bound that has text
            // but is no number lets no row through.
            const bool hayDesde = LeeNumero(cond.valor, desde), hayHasta = LeeNumero(cond.hasta, hasta);
            const bool abierto = Recorta(cond.valor).empty() && Recorta(cond.hasta).empty();
            if (!hayCampo)
                cumple = abierto;
            else
                cumple = (hayDesde ? campo >= desde : Recorta(cond.valor).empty()) &&
                         (hayHasta ? campo <= hasta : Recorta(cond.hasta).empty());
        } else if (EsNumerico(c) && !conComodin &&
                   (cond.comparacion == Comparacion::Igual || cond.comparacion == Comparacion::Distinto)) {
            double valor, campo;
            // Compared as numbers, so "5" equals a stored "5.00". A blank value matches a blank
            // field, and a blank field never equals 5; Distinto turns each of these answers round.
            bool hayValor = LeeNumero(cond.valor, valor), hayCampo = LeeNumero(bytes, campo);
            if (hayValor && hayCampo)
                cumple = valor == campo;
            else
                cumple = !hayValor && !hayCampo && Recorta(cond.valor).empty();
            if (cond.comparacion == Comparacion::Distinto) cumple = !cumple;
        } else {
            std::string texto = c.tipoFisico == 'M' ? dbf.LeeMemo(c, bytes) : TextoDeCampo(c, bytes);
            std::string valor = cond.valor, hasta = cond.hasta;
            if (cond.sinCaso) {
                // Both bounds are folded along with the text; otherwise a range would compare
                // upper case with lower.
                texto = MayusculasCp1252(texto);
                valor = MayusculasCp1252(valor);
                hasta = MayusculasCp1252(hasta);
            }
            switch (cond.comparacion) {
            case Comparacion::Igual:
                cumple = conComodin ? CoincideConComodin(RecortaDerecha(texto), RecortaDerecha(valor),
                                                         cond.comodin, true, true)
                                    : RecortaDerecha(texto) == RecortaDerecha(valor);
                break;
            case Comparacion::Distinto:
                cumple = RecortaDerecha(texto) != RecortaDerecha(valor);
                break;
            case Comparacion::Empieza:
                // A text shorter than the value does not match, and an empty value matches every
                // text.
                cumple = conComodin ? CoincideConComodin(texto, valor, cond.comodin, true, false)
                                    : texto.compare(0, valor.size(), valor) == 0;
                break;
            case Comparacion::Rango: {
                const std::string t = RecortaDerecha(texto);
                // The upper bound is the whole text, not a prefix: from "B" to "C" takes in
                // "Barco" and "C" but not "Cobo", which sorts after "C".
                cumple = (valor.empty() || t >= RecortaDerecha(valor)) &&
                         (hasta.empty() || t <= RecortaDerecha(hasta));
                break;
            }
            case Comparacion::Contiene:
            default:
                cumple = conComodin ? CoincideConComodin(texto, valor, cond.comodin, false, false)
                                    : texto.find(valor) != std::string::npos;
                break;
            }
        }
        if (!cumple) return false;
    }
    return true;
}

void Tabla::ValidaFiltro() const
{
    if (!archivo_) return;
    for (const Filtro::Condicion& c : filtro_.Condiciones())
        if (archivo_->dbf.IndiceCampo(c.campo) < 0)
            throw ErrorTabla("Filtro: la tabla " + nombreTabla_ + " no tiene el campo " + c.campo);
}

// Compares two records in view order and gives 0 for a record with itself alone. This strict order
// lets the binary searches over vista_ land on one exact place.
int Tabla::ComparaRegistros(uint32_t a, uint32_t b) const
{
    if (a == b) return 0;
    if (orden_) {
        const ArchivoDbf& dbf = archivo_->dbf;
        const int c = ComparaClaves(
            *orden_, dbf, [&](int f) { return dbf.BytesCampo(a, f); },
            [&](int f) { return dbf.BytesCampo(b, f); });
        if (c != 0) return c;
    }
    // Equal keys keep the order of the records.
    return a < b ? -1 : 1;
}

// Finds where the row in buffer_ will stand once written, so it can be shown there while it is
// still being filled in.
int Tabla::SitioDelNuevo() const
{
    Sincroniza();
    // Written, the row is appended: after every row of an equal key, and
    // last of all in the records' order.
    if (!orden_) return static_cast<int>(vista_.size());
    const ArchivoDbf& dbf = archivo_->dbf;
    const auto delNuevo = [&](int f) {
        const CampoDbf& c = dbf.Campos()[static_cast<size_t>(f)];
        return std::string_view(buffer_).substr(static_cast<size_t>(c.desplazamiento),
                                                static_cast<size_t>(c.longitud));
    };
    // Rows with a key equal to the new one count as before it: among keys 10, 20, 20, 30, a new 20
    // goes to place 3. The search relies on vista_ being in order.
    const auto antes = std::partition_point(vista_.begin(), vista_.end(), [&](uint32_t r) {
        return ComparaClaves(
                   *orden_, dbf, [&](int f) { return dbf.BytesCampo(r, f); }, delNuevo) <= 0;
    });
    return static_cast<int>(antes - vista_.begin());
}

// The sign tells whether record r falls before, at or after the key in view order. With no order
// or an empty key the answer is 0, so everything matches. A key may give fewer values than the
// order has fields, and then just those are compared.
int Tabla::ComparaConClave(uint32_t r, const ValoresClave& clave, bool prefijo) const
{
    if (!orden_ || clave.empty()) return 0;
    const ArchivoDbf& dbf = archivo_->dbf;
    int c = 0;
    if (orden_->expresion) {
        // An expression order compares its fields joined into one text, so only the first key
        // value is used.
        std::string k = ConcatenaExpresion(dbf, r, orden_->campos);
        std::string v = TextoDeClave(clave[0]);
        if (prefijo) {
            // For a prefix the row's text is cut to the length asked for: "AB" finds "ABC".
            // Otherwise the value is padded with spaces, or cut, to the full length of the row's
            // key.
            c = ComparaTexto(std::string_view(k).substr(0, std::min(k.size(), v.size())), v);
        } else {
            v.resize(k.size(), ' ');
            c = ComparaTexto(k, v);
        }
    } else {
        const size_t n = std::min(clave.size(), orden_->campos.size());
        for (size_t i = 0; i < n && c == 0; ++i) {
            int f = orden_->campos[i];
            const CampoDbf& campo = dbf.Campos()[static_cast<size_t>(f)];
            std::string_view bytes = dbf.BytesCampo(r, f);
            const ValorClave& v = clave[i];
            if (EsNumerico(campo)) {
                // A key given as text is converted, so numeric fields compare by value and not
                // digit by digit.
                double x = v.EsNumero() ? v.Numero() : NumeroDe(v.Texto());
                c = Signo(NumeroDe(bytes), x);
            } else if (campo.tipoFisico == 'L') {
                int x = v.EsNumero() ? (v.Numero() != 0) : ValorLogico(Recorta(v.Texto()));
                c = ValorLogico(bytes) - x;
            } else {
                std::string t = TextoDeClave(v);
                // A field cannot hold more than its width, so the excess is dropped: in a field of
                // 5, "GARCIA" is sought as "GARCI".
                if (t.size() > bytes.size()) t.resize(bytes.size());
                if (prefijo) {
                    c = ComparaTexto(bytes.substr(0, t.size()), t);
                } else {
                    t.resize(bytes.size(), ' ');
                    c = ComparaTexto(bytes, t);
                }
            }
        }
    }
    // Turning the sign here lets LimiteInferior and EnRango work alike in both directions. In a
    // descending order the range's first bound is therefore the higher value.
    return orden_->descendente ? -c : c;
}

// Place of the first row at or after the key, or vista_.size() when there is none. The 0 given to
// the search is a placeholder; the key comes through the lambda.
size_t Tabla::LimiteInferior(const ValoresClave& clave, bool prefijo) const
{
    auto it = std::lower_bound(vista_.begin(), vista_.end(), 0,
                               [&](uint32_t r, int) { return ComparaConClave(r, clave, prefijo) < 0; });
    return static_cast<size_t>(it - vista_.begin());
}

// Both bounds are inclusive, and an empty one is open because ComparaConClave answers 0 for it.
bool Tabla::EnRango(uint32_t r) const
{
    if (!hayRango_) return true;
    return ComparaConClave(r, rangoDesde_, false) >= 0 && ComparaConClave(r, rangoHasta_, false) <= 0;
}

void Tabla::ReconstruyeVista() const
{
    const ArchivoDbf& dbf = archivo_->dbf;
    vista_.clear();
    const uint32_t n = dbf.NumRegistros();
    vista_.reserve(n);
    // The filter comes last, so its function is not run for rows that are deleted or out of range.
    // Records are taken in rising number, which is itself the view's order when no index is set.
    for (uint32_t r = 0; r < n; ++r)
        if (!dbf.Borrado(r) && EnRango(r) && PasaFiltro(r)) vista_.push_back(r);
    if (orden_) OrdenaFilas(dbf, *orden_, vista_);
    versionVista_ = dbf.Version();
    ++cambiosVista_;
}

// Puts the cursor on `registro` if the view has it, else on the row that follows where it stood,
// else at the previous position. Callers pass -1 to go straight to the position. An empty view
// leaves no current row and both end flags raised.
void Tabla::Reposiciona(int64_t registro, int posicionPrevia) const
{
    if (vista_.empty()) {
        pos_ = -1;
        registroActual_ = -1;
        eof_ = bof_ = true;
        return;
    }
    const int n = static_cast<int>(vista_.size());
    int nueva = -1;
    if (registro >= 0) {
        auto it = std::find(vista_.begin(), vista_.end(), static_cast<uint32_t>(registro));
        if (it != vista_.end()) {
            nueva = static_cast<int>(it - vista_.begin());
        } else if (registro < static_cast<int64_t>(archivo_->dbf.NumRegistros())) {
            // Gone from the view: stand on the row that followed it.
            const uint32_t r = static_cast<uint32_t>(registro);
            // A deleted or filtered-out record is still in the file, so its key can still be
            // compared to find its old place. If it was the last, the new last row is taken.
            auto lb = std::lower_bound(vista_.begin(), vista_.end(), r,
                                       [&](uint32_t x, uint32_t y) { return ComparaRegistros(x, y) < 0; });
            nueva = std::min(static_cast<int>(lb - vista_.begin()), n - 1);
        }
    }
    // Reached for -1 or a record beyond the end of the file. With 5 rows, a previous position of 7
    // becomes 4, and -1 becomes 0.
    if (nueva < 0) nueva = std::clamp(posicionPrevia, 0, n - 1);
    pos_ = nueva;
    registroActual_ = vista_[static_cast<size_t>(pos_)];
}

void Tabla::Sincroniza() const
{
    // Equal versions mean the view still matches the file, so the frequent calls from getters cost
    // one comparison.
    if (!archivo_ || versionVista_ == archivo_->dbf.Version()) return;
    ReconstruyeVista();
    Reposiciona(registroActual_, pos_);
}

// Brings the view up to date after one row was written and returns the row's place, or -1 if it is
// no longer shown. With `enSincronia` false, more than that row may have changed and the whole
// view is rebuilt.
int Tabla::ActualizaVistaTrasEscribir(int64_t registro, bool enSincronia, bool nuevo)
{
    const ArchivoDbf& dbf = archivo_->dbf;
    const uint32_t r = static_cast<uint32_t>(registro);
    if (!enSincronia) {
        ReconstruyeVista();
        auto it = std::find(vista_.begin(), vista_.end(), r);
        return it == vista_.end() ? -1 : static_cast<int>(it - vista_.begin());
    }
    // A rewritten record that stays where it was (its key unchanged or still
    // between its neighbours) keeps its place: the view stays as it is.
    if (!nuevo && pos_ >= 0 && pos_ < static_cast<int>(vista_.size()) &&
        vista_[static_cast<size_t>(pos_)] == r && !dbf.Borrado(r) && EnRango(r) && PasaFiltro(r)) {
        const size_t p = static_cast<size_t>(pos_);
        // Among keys 10, 20, 30, changing the 20 to 25 keeps its place; changing it to 35 fails
        // the second test and the row is moved below.
        const bool enOrden = (p == 0 || ComparaRegistros(vista_[p - 1], r) < 0) &&
                             (p + 1 == vista_.size() || ComparaRegistros(r, vista_[p + 1]) < 0);
        if (enOrden) {
            // The new version is recorded here; otherwise the next Sincroniza would rebuild the
            // view for a change it already shows.
            versionVista_ = dbf.Version();
            ++cambiosVista_;
            return pos_;
        }
    }
    // A record just appended is in no view yet: no need to look for it.
    if (!nuevo) {
        auto it = std::find(vista_.begin(), vista_.end(), r);
        // Taken out before its new place is sought: left where it was with its new key, the list
        // would be out of order and the binary search could go wrong.
        if (it != vista_.end()) vista_.erase(it);
    }
    int posicion = -1;
    if (!dbf.Borrado(r) && EnRango(r) && PasaFiltro(r)) {
        auto lb = orden_
                      ? std::lower_bound(vista_.begin(), vista_.end(), r,
                                         [&](uint32_t x, uint32_t y) { return ComparaRegistros(x, y) < 0; })
                      : std::lower_bound(vista_.begin(), vista_.end(), r);
        // Computed before the insertion, which may move the list and make `lb` invalid.
        posicion = static_cast<int>(lb - vista_.begin());
        vista_.insert(lb, r);
    }
    versionVista_ = dbf.Version();
    ++cambiosVista_;
    return posicion;
}

// Chooses the order: the named index first, then the list of fields, then none, which leaves the
// records' own order. orden_ is assigned once a definition has been resolved, so an unknown field
// or a memo throws with the former order still in place.
void Tabla::PreparaOrden()
{
    if (!archivo_) return;
    const ArchivoDbf& dbf = archivo_->dbf;
    auto resuelve = [&](const DefIndice& d) {
        auto o = std::make_shared<OrdenTabla>();
        o->nombre = d.nombre;
        o->expresion = (d.opciones & IxExpresion) != 0;
        o->descendente = (d.opciones & IxDescendente) != 0;
        for (const std::string& c : CamposDeIndice(d)) {
            int i = dbf.IndiceCampo(c);
            if (i < 0) throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene el campo " + c);
            if (dbf.Campos()[static_cast<size_t>(i)].tipoFisico == 'M')
                throw ErrorTabla("No se puede ordenar por el memo " + c);
            o->campos.push_back(i);
        }
        return o;
    };
    if (!nombreIndice_.empty()) {
        for (const DefIndice& d : tags_)
            if (IgualesSinCaso(d.nombre, nombreIndice_)) {
                orden_ = resuelve(d);
                return;
            }
        // A table made elsewhere: a tag named after a field orders that field.
        if (dbf.IndiceCampo(nombreIndice_) >= 0) {
            orden_ = resuelve(DefIndice{nombreIndice_, nombreIndice_, IxNinguna});
            return;
        }
        throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene el \xEDndice " + nombreIndice_);
    }
    if (!camposIndice_.empty()) {
        std::vector<std::string> pedidos = Divide(camposIndice_, ';');
        if (pedidos.empty()) {
            orden_.reset();
            return;
        }
        for (const DefIndice& d : tags_) {
            // An expression tag compares joined text, not field by field, so it does not stand in
            // for a list of fields.
            if (d.opciones & IxExpresion) continue;
            auto campos = CamposDeIndice(d);
            // A single field is served by a tag that merely begins with it: "PAIS" accepts a tag
            // on PAIS and CIUDAD. Several fields need a tag with the same ones in the same
            // sequence. The matching tag brings its descending option along.
            bool coincide = pedidos.size() == 1
                                ? IgualesSinCaso(campos[0], pedidos[0])
                                : campos.size() == pedidos.size() &&
                                      std::equal(campos.begin(), campos.end(), pedidos.begin(),
                                                 [](const std::string& a, const std::string& b) {
                                                     return IgualesSinCaso(a, b);
                                                 });
            if (coincide) {
                orden_ = resuelve(d);
                return;
            }
        }
        orden_ = resuelve(DefIndice{"", camposIndice_, IxNinguna});
        return;
    }
    orden_.reset();
}

// --- navigation

void Tabla::Desplazado()
{
    // The table's own hook runs before the subscribers are told, so they see what it has set.
    if (DespuesDeDesplazar) DespuesDeDesplazar(*this);
    CambioRegistro();
}

void Tabla::VeAlPrimero()
{
    pos_ = vista_.empty() ? -1 : 0;
    registroActual_ = vista_.empty() ? -1 : vista_[0];
    bof_ = true;
    eof_ = vista_.empty();
    Desplazado();
}

// The shown rows changed (range or filter): stay on the same row if it is
// still shown.
void Tabla::RehaceVista()
{
    // Rebuilt outright: a new range or filter does not change the file's version, so Sincroniza
    // would see nothing to do.
    ReconstruyeVista();
    Reposiciona(registroActual_, pos_);
    eof_ = bof_ = vista_.empty();
    CambioRegistro();
}

void Tabla::Primero()
{
    ExigeActiva();
    // The pending edit is settled before the view is synchronized, since posting it may move rows.
    // If the post throws, the cursor is not moved.
    SalDeEdicion();
    Sincroniza();
    VeAlPrimero();
}

void Tabla::Ultimo()
{
    ExigeActiva();
    SalDeEdicion();
    Sincroniza();
    pos_ = static_cast<int>(vista_.size()) - 1;
    registroActual_ = vista_.empty() ? -1 : vista_.back();
    eof_ = true;
    bof_ = vista_.empty();
    Desplazado();
}

// Moves n rows, backwards if negative, stops at the ends and returns the distance really covered.
// With 10 rows and pos_ at 8, a move of 5 aims at 13, stops at 9, raises eof_ and returns 1.
int Tabla::MueveDe(int n)
{
    ExigeActiva();
    SalDeEdicion();
    Sincroniza();
    if (vista_.empty()) {
        eof_ = bof_ = true;
        Desplazado();
        return 0;
    }
    const int total = static_cast<int>(vista_.size());
    const int desde = std::max(pos_, 0);
    long destino = static_cast<long>(desde) + n;
    // Reaching the last row does not raise eof_; trying to go past it does. A loop of Siguiente
    // until Eof therefore visits the last row too.
    eof_ = bof_ = false;
    if (destino >= total) {
        destino = total - 1;
        if (n > 0) eof_ = true;
    }
    if (destino < 0) {
        destino = 0;
        if (n < 0) bof_ = true;
    }
    pos_ = static_cast<int>(destino);
    registroActual_ = vista_[static_cast<size_t>(pos_)];
    Desplazado();
    return pos_ - desde;
}

void Tabla::Siguiente()
{
    MueveDe(1);
}
void Tabla::Anterior()
{
    MueveDe(-1);
}

bool Tabla::Eof() const
{
    ExigeActiva();
    // A row being inserted counts as a current row, even in an empty table.
    if (estado_ == EstadoTabla::Insertando) return false;
    Sincroniza();
    return eof_ || vista_.empty();
}

bool Tabla::Bof() const
{
    ExigeActiva();
    if (estado_ == EstadoTabla::Insertando) return false;
    Sincroniza();
    return bof_ || vista_.empty();
}

int Tabla::NumRegistros() const
{
    ExigeActiva();
    Sincroniza();
    return static_cast<int>(vista_.size());
}

int64_t Tabla::NumRegistro() const
{
    ExigeActiva();
    if (estado_ == EstadoTabla::Insertando) return -1;
    Sincroniza();
    // Record numbers are shown from 1 and kept from 0. A row not yet written has none, hence -1.
    return registroActual_ < 0 ? -1 : registroActual_ + 1;
}

int Tabla::NumSecuencia() const
{
    ExigeActiva();
    // The row being inserted is not in vista_, so its number comes from the place it is shown at.
    if (estado_ == EstadoTabla::Insertando) return posInsercion_ + 1;
    Sincroniza();
    return pos_ + 1;
}

// --- editing

void Tabla::SalDeEdicion()
{
    if (estado_ == EstadoTabla::Editando || estado_ == EstadoTabla::Insertando) {
        if (modificado_)
            Publica();
        else
            Cancela();
    }
}

void Tabla::Edita()
{
    ExigeActiva();
    if (estado_ == EstadoTabla::Editando || estado_ == EstadoTabla::Insertando) return;
    Sincroniza();
    // With no row to edit, a new one is started instead.
    if (vista_.empty() || registroActual_ < 0) {
        Inserta();
        return;
    }
    if (archivo_->dbf.SoloLectura()) throw ErrorTabla("La tabla " + nombreTabla_ + " es de solo lectura");
    // Remembered apart from registroActual_, which a Sincroniza during the edit may move to
    // another row.
    registroEditado_ = registroActual_;
    // The whole record is copied, and the file is not touched until Publica.
    buffer_ = std::string(archivo_->dbf.Registro(static_cast<uint32_t>(registroActual_)));
    estado_ = EstadoTabla::Editando;
    modificado_ = false;
}

// Common path of the three ways to add a row. `alFinal` shows it after the last one, otherwise at
// the cursor; `valores`, when given, fills it and has it shown where its key belongs. The place is
// for display: dbf.Anade appends the record, and the view then sorts it by its key.
void Tabla::EmpiezaNuevo(bool alFinal, const std::function<void(Tabla&)>* valores)
{
    ExigeActiva();
    SalDeEdicion();
    Sincroniza();
    if (archivo_->dbf.SoloLectura()) throw ErrorTabla("La tabla " + nombreTabla_ + " es de solo lectura");
    buffer_ = archivo_->dbf.RegistroVacio();
    estado_ = EstadoTabla::Insertando;
    modificado_ = false;
    registroEditado_ = -1;
    posInsercion_ = alFinal ? static_cast<int>(vista_.size()) : std::max(pos_, 0);
    eof_ = bof_ = false;
    ++cambiosVista_;
    if (AlNuevoRegistro || valores) {
        // While set, EscribeCampo leaves modificado_ alone. It is lowered on both ways out, or
        // later typing would not count as a change.
        enNuevoRegistro_ = true;
        try {
            if (AlNuevoRegistro) AlNuevoRegistro(*this);
            // A rule may have dropped the row.
            if (valores && *valores && estado_ == EstadoTabla::Insertando) (*valores)(*this);
        } catch (...) {
            enNuevoRegistro_ = false;
            // A rule that failed may already have cancelled or posted the row, so it is dropped
            // only if still being inserted.
            if (estado_ == EstadoTabla::Insertando) Cancela();
            throw;
        }
        enNuevoRegistro_ = false;
    }
    if (estado_ == EstadoTabla::Insertando) {
        modificado_ = false;
        // The views heard of the row at its first place while the rules
        // wrote it: they hear of the move.
        if (const int sitio = valores ? SitioDelNuevo() : posInsercion_; sitio != posInsercion_) {
            posInsercion_ = sitio;
            ++cambiosVista_;
        }
    }
    CambioRegistro();
}

void Tabla::Inserta()
{
    EmpiezaNuevo(false, nullptr);
}
void Tabla::Anade()
{
    EmpiezaNuevo(true, nullptr);
}
void Tabla::InsertaEnSuSitio(const std::function<void(Tabla&)>& valores)
{
    EmpiezaNuevo(false, &valores);
}

void Tabla::Publica()
{
    ExigeActiva();
    if (estado_ != EstadoTabla::Editando && estado_ != EstadoTabla::Insertando) return;
    // The write is one command: what its rules hold before it (the tables
    // the row's change goes on to) stays held until they have written them.
    const OrdenReservada orden;
    if (AntesDePublicar) AntesDePublicar(*this);
    // The rule may have cancelled or posted the edit itself, and then nothing is left to write. If
    // it throws, the edit stays open.
    if (estado_ != EstadoTabla::Editando && estado_ != EstadoTabla::Insertando) return;
    ArchivoDbf& dbf = archivo_->dbf;
    // Read after the rule, which may have written to this same table. If the view and the file
    // stood at 7 before the write and the file is at 8 after it, just this row changed; at 9
    // something else did too.
    const uint64_t versionAntes = dbf.Version();
    const bool insertando = estado_ == EstadoTabla::Insertando;
    const int posAntes = pos_;
    const int64_t actualAntes = registroActual_;
    int64_t reg;
    if (insertando) {
        // The first byte of a DBF record is its deletion mark; a space makes the row a live one.
        buffer_[0] = ' ';
        reg = dbf.Anade(buffer_);
    } else {
        reg = registroEditado_;
        // Another object on the file may have deleted the row or emptied the table since Edita;
        // rewriting it by number would then touch the wrong row or none.
        if (reg < 0 || reg >= static_cast<int64_t>(dbf.NumRegistros()) ||
            dbf.Borrado(static_cast<uint32_t>(reg)))
            throw ErrorTabla("El registro que se editaba en " + nombreTabla_ + " ya no existe");
        dbf.Reescribe(static_cast<uint32_t>(reg), buffer_);
    }
    // The write changed one row, unless it also read what the disk held
    // (rows another open file appended meanwhile): the view is made again.
    const bool enSincronia = versionVista_ == versionAntes && dbf.Version() == versionAntes + 1;
    // The edit is closed before the hook and the listeners run, so they find the table browsing
    // and read the row as written.
    estado_ = EstadoTabla::Navegando;
    modificado_ = false;
    buffer_.clear();
    posInsercion_ = -1;
    registroEditado_ = -1;
    const int posicion = ActualizaVistaTrasEscribir(reg, enSincronia, insertando);
    if (posicion >= 0) {
        pos_ = posicion;
        registroActual_ = reg;
    } else if (insertando) {
        // Filtered out or outside the range: back where the insert started.
        Reposiciona(actualAntes, posAntes);
    } else {
        // The row left the view: stand on the row that followed it there, so
        // a loop that edits rows out of a filter or range visits every row.
        Reposiciona(-1, posAntes);
    }
    eof_ = bof_ = vista_.empty();
    if (DespuesDePublicar) DespuesDePublicar(*this);
    CambioRegistro();
}

void Tabla::Cancela()
{
    ExigeActiva();
    if (estado_ != EstadoTabla::Editando && estado_ != EstadoTabla::Insertando) return;
    const bool insertando = estado_ == EstadoTabla::Insertando;
    estado_ = EstadoTabla::Navegando;
    modificado_ = false;
    buffer_.clear();
    posInsercion_ = -1;
    registroEditado_ = -1;
    // The file may have changed during the edit, and the current row is read from the view again
    // from here on.
    Sincroniza();
    if (insertando) {
        eof_ = bof_ = vista_.empty();
        // The row shown at posInsercion_ disappears, which changes the rows on display though the
        // file did not change.
        ++cambiosVista_;
    }
    CambioRegistro();
}

void Tabla::Borra()
{
    ExigeActiva();
    if (estado_ == EstadoTabla::Insertando) {
        // A new row is not in the file yet, so deleting it is the same as dropping it.
        Cancela();
        return;
    }
    Sincroniza();
    if (vista_.empty() || registroActual_ < 0)
        throw ErrorTabla("No se puede borrar: la tabla " + nombreTabla_ +
                         " est\xE1 vac\xED"
                         "a");
    // The delete is one command: what its rule holds (the row's table and
    // the tables it rewrites first) stays held until the row is written.
    const OrdenReservada orden;
    if (AntesDeBorrar) AntesDeBorrar(*this);
    // An edit of the row about to go is dropped, not posted.
    if (estado_ == EstadoTabla::Editando) {
        estado_ = EstadoTabla::Navegando;
        modificado_ = false;
        buffer_.clear();
        registroEditado_ = -1;
    }
    // The rule may have written to this table, so the view and the current row are brought up to
    // date; if no row is left, there is nothing to delete.
    Sincroniza();
    if (registroActual_ < 0) return;
    if (archivo_->dbf.SoloLectura()) throw ErrorTabla("La tabla " + nombreTabla_ + " es de solo lectura");
    const int64_t reg = registroActual_;
    const bool enSincronia = versionVista_ == archivo_->dbf.Version();
    // This marks the record and leaves its bytes in the file, which is what lets Reposiciona
    // compare its key and stand on the row that followed.
    archivo_->dbf.MarcaBorrado(static_cast<uint32_t>(reg), true);
    ActualizaVistaTrasEscribir(reg, enSincronia, false);
    Reposiciona(reg, pos_);
    eof_ = bof_ = vista_.empty();
    if (DespuesDeBorrar) DespuesDeBorrar(*this);
    Desplazado();
}

// --- dependent views

void Tabla::DesactivaControles()
{
    // Calls nest: notifications resume when ActivaControles has been called as many times as this.
    ++controlesDesactivados_;
}

void Tabla::ActivaControles()
{
    // A call without its counterpart is ignored, so the count never goes below zero.
    if (controlesDesactivados_ == 0) return;
    if (--controlesDesactivados_ == 0) {
        cambioPendiente_ = false;
        // One notice for the whole row stands for all those withheld, whichever fields they were
        // about.
        Notifica(nullptr);
    }
}

void Tabla::Refresca()
{
    ExigeActiva();
    // The edit is settled first, so that rereading the file finds no row half written in this
    // object.
    SalDeEdicion();
    archivo_->dbf.RecargaSiCambio();
    Sincroniza();
    if (vista_.empty()) eof_ = bof_ = true;
    CambioRegistro();
}

int Tabla::Suscribe(std::function<void(Tabla&, Campo*)> f)
{
    // Ids count upwards and are not positions, so removing one subscriber does not change what the
    // others' ids mean.
    int id = siguienteSuscripcion_++;
    suscriptores_.emplace_back(id, std::move(f));
    return id;
}

void Tabla::Desuscribe(int id)
{
    suscriptores_.erase(std::remove_if(suscriptores_.begin(), suscriptores_.end(),
                                       [&](const auto& s) { return s.first == id; }),
                        suscriptores_.end());
}

void Tabla::CambioRegistro()
{
    Notifica(nullptr);
}

void Tabla::CambioCampo(int campo)
{
    Notifica(campos_[static_cast<size_t>(campo)].get());
}

// Tells of a change: a null field means the row or the whole view, otherwise that field alone
// changed. The table's own hook comes first, then the subscribers in the order they joined.
void Tabla::Notifica(Campo* c)
{
    if (controlesDesactivados_ > 0) {
        cambioPendiente_ = true;
        return;
    }
    if (AlCambiarDatos) AlCambiarDatos(*this, c);
    // A listener may unsubscribe while being told.
    auto copia = suscriptores_;
    // Walking the copy, a subscriber removed during the round is still called this once, and one
    // added waits for the next.
    for (auto& s : copia)
        if (s.second) s.second(*this, c);
}

} // namespace plat
