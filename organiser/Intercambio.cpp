/*
 * Keeps one shared description per exchange table, built on first use, and checks with it that a
 * table's file opens and has its fields. ProblemaTablaIntercambio takes a path such as
 * ArchivoIntercambio yields, opens it through a BaseCarpeta of its own and turns a table error
 * into a message. ActualizaPorClave works in pairs of calls: Prepara chooses between edit and
 * append, the caller fills the fields, and Publica posts the row and records a new key.
 */
#include "organiser/Intercambio.h"

#include "platform/Archivos.h"
#include "platform/Win1252.h"

#include <atomic>

namespace organizador {

namespace fs = std::filesystem;

namespace {

// The first list comes by value, so the caller's own list is unchanged and calls can be nested to
// join several runs of fields.
std::vector<std::string> Mas(std::vector<std::string> v, const std::vector<std::string>& otros)
{
    v.insert(v.end(), otros.begin(), otros.end());
    return v;
}

} // namespace

// Both ends are included: ("ASIG", 1, 20) gives twenty names, and a `desde` above `hasta` gives an
// empty list.
std::vector<std::string> CamposNumerados(const char* raiz, int desde, int hasta)
{
    std::vector<std::string> v;
    for (int i = desde; i <= hasta; ++i)
        v.push_back(raiz + std::to_string(i));
    return v;
}

const DefIntercambio& IntercambioAsigNomt()
{
    static const DefIntercambio d{"AsigNomt", {"COD", "NOMBRE", "CODLARGO"}};
    return d;
}

const DefIntercambio& IntercambioCursos()
{
    static const DefIntercambio d{"CURSOSt", {"ABREV", "TURNO", "NIVEL", "CURSO"}};
    return d;
}

const DefIntercambio& IntercambioAsigCur()
{
    static const DefIntercambio d{"ASIGCURt", {"NIVEL", "CURSO", "ASIG", "HORAS"}};
    return d;
}

const DefIntercambio& IntercambioGrupt()
{
    static const DefIntercambio d{"GRUPT", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}};
    return d;
}

const DefIntercambio& IntercambioGrupos()
{
    static const DefIntercambio d{"GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}};
    return d;
}

const DefIntercambio& IntercambioProf()
{
    static const DefIntercambio d{"PROFT", {"ABREV", "NOMBRE", "DEPART"}};
    return d;
}

const DefIntercambio& IntercambioAulas()
{
    static const DefIntercambio d{"AULAT", {"ABREV", "NOMBRE", "EDIFICIO"}};
    return d;
}

const DefIntercambio& IntercambioAlumnos()
{
    // Eight named fields, then ASIG1 to ASIG20, then DIV1 to DIV20: 48 in all, which is also the
    // order in which a missing one is reported.
    static const DefIntercambio d{
        "ALUMNOST", Mas(Mas({"EXPED", "NOMBRE", "GRUPO", "TURNO", "NIVEL", "CURSO", "OPCION", "REPITE"},
                            CamposNumerados("ASIG", 1, 20)),
                        CamposNumerados("DIV", 1, 20))};
    return d;
}

const DefIntercambio& IntercambioAlumnosImportados()
{
    static const DefIntercambio d{"ALUMNOST",
                                  Mas({"EXPED", "NOMBRE", "TURNO", "NIVEL", "CURSO", "OPCION", "REPITE"},
                                      CamposNumerados("ASIG", 1, 20))};
    return d;
}

fs::path ArchivoIntercambio(const fs::path& carpeta, const DefIntercambio& d)
{
    const fs::path p = plat::BuscaEnCarpeta(carpeta, d.Nombre + ".DBF");
    return plat::ExisteArchivo(p) ? p : fs::path();
}

std::string MensajeSinCarpetaIntercambio(const fs::path& carpeta)
{
    return "No existe la carpeta de intercambio " + RutaMostrable(carpeta) + ".";
}

std::string ProblemaTablaIntercambio(const fs::path& archivo, const DefIntercambio& d)
{
    try {
        // Declared before the table so that it is destroyed after it: the table refers to this
        // database by name and must be gone first.
        BaseCarpeta base(archivo.parent_path());
        plat::Tabla t(base.Nombre(), archivo.filename().string());
        t.FijaApertura(plat::Apertura::Ajena);
        t.Abre();
        // The check stops at the first missing field, so the message names one field even when
        // several are absent.
        for (const std::string& campo : d.Campos)
            if (!t.BuscaCampo(campo))
                return "La tabla " + d.Nombre + " de la carpeta de intercambio no tiene el campo " + campo +
                       ".";
    } catch (const plat::ErrorTabla& e) {
        return "La tabla " + d.Nombre + " de la carpeta de intercambio no se puede leer: " + e.what();
    }
    return "";
}

BaseCarpeta::BaseCarpeta(const fs::path& carpeta)
{
    // A name of its own per object: two of them may be open at once.
    static std::atomic<unsigned> contador{0};
    // The counter is read and raised in one atomic step, so two threads cannot get the same name;
    // the first object is GRUPOS_CARPETA_0.
    db_.FijaNombre("GRUPOS_CARPETA_" + std::to_string(contador++));
    db_.FijaCarpeta(carpeta);
    db_.Abre();
}

// Holds a reference to the table and pointers to its key fields, so the table must outlive this
// object. Building the map walks the table to its end, which moves the caller's cursor.
ActualizaPorClave::ActualizaPorClave(plat::Tabla& tabla, std::vector<std::string> campos) : tabla_(tabla)
{
    for (const std::string& c : campos)
        campos_.push_back(&tabla_(c));
    for (tabla_.Primero(); !tabla_.Eof(); tabla_.Siguiente())
        filas_.emplace(ClaveActual(), tabla_.ObtenMarcador()); // the first row of a key stays
}

std::string ActualizaPorClave::Une(const std::vector<std::string>& clave)
{
    // Texts never hold a NUL byte: it keeps ("AB","C") apart from ("A","BC").
    std::string s;
    for (const std::string& c : clave) {
        s += c;
        s += '\0';
    }
    return s;
}

std::string ActualizaPorClave::ClaveActual() const
{
    std::vector<std::string> clave;
    for (const plat::Campo* c : campos_)
        clave.push_back(c->ComoTexto());
    return Une(clave);
}

bool ActualizaPorClave::Prepara(const std::vector<std::string>& clave)
{
    auto it = filas_.find(Une(clave));
    // Remembered for Publica, which must know whether the posted row is new.
    anadiendo_ = it == filas_.end();
    if (anadiendo_) {
        tabla_.Anade();
        return false;
    }
    tabla_.IrAMarcador(it->second);
    tabla_.Edita();
    return true;
}

// An edited row adds nothing to the map, since Prepara found it through a key already there.
void ActualizaPorClave::Publica()
{
    tabla_.Publica();
    // The key as it was stored (cut to the fields' widths), which is what a
    // later row is compared with; the cursor stands on the posted row.
    if (anadiendo_) filas_.emplace(ClaveActual(), tabla_.ObtenMarcador());
    anadiendo_ = false;
}

} // namespace organizador
