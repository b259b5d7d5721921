// Grupos's import of a school year from exchange tables made of the input:
// the seven tables the import reads, each with the fields it expects under
// types and widths of the input's choosing (or none of them, or one missing,
// or raw bytes for a whole file), and rows of raw field bytes. The import
// must either take the new year or refuse it with a message; a refusal must
// leave the data folder byte for byte as it was. Any other exception, a
// memory error or undefined behaviour is a finding.
//
// Input: read as a stream (missing bytes read as 0). Per table: a flags byte
// (1 absent, 2 raw file, 4 drop one field, 8 add a memo field), then either
// a 16-bit length and that many raw bytes, or per field a type byte and a
// width byte, then a row count and each row's bytes (its deletion mark's, then
// its fields'). One last byte: whether the folder is the one in use when the
// import runs.
#include "fuzz/Carpeta.h"
#include "organiser/CambioTablas.h"
#include "organiser/Carpetas.h"
#include "organiser/Esquema.h"
#include "organiser/Importacion.h"
#include "organiser/Intercambio.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxFilas = 40;
constexpr size_t kMaxCrudo = 4096;

class Flujo
{
  public:
    Flujo(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t Byte() { return i_ < n_ ? d_[i_++] : 0; }
    std::string Bytes(size_t n)
    {
        std::string s;
        for (size_t k = 0; k < n; ++k)
            s += static_cast<char>(i_ < n_ ? d_[i_++] : ' ');
        return s;
    }

  private:
    const uint8_t* d_;
    size_t n_, i_ = 0;
};

void Pon16(std::string& s, size_t at, uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Pon32(std::string& s, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        s[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

struct CampoCrudo
{
    std::string nombre;
    char tipo;
    uint8_t ancho, decimales;
};

// A dBase III file laid out field by field, rows of raw bytes.
std::string Dbf(const std::vector<CampoCrudo>& campos, const std::vector<std::string>& filas, bool memo)
{
    size_t largo = 1;
    for (const CampoCrudo& c : campos)
        largo += c.ancho;
    const size_t cabecera = 32 + 32 * campos.size() + 1;
    std::string s(cabecera, '\0');
    s[0] = static_cast<char>(memo ? 0x83 : 0x03);
    s[1] = 124;
    s[2] = 1;
    s[3] = 1;
    Pon32(s, 4, static_cast<uint32_t>(filas.size()));
    Pon16(s, 8, static_cast<uint32_t>(cabecera));
    Pon16(s, 10, static_cast<uint32_t>(largo));
    for (size_t i = 0; i < campos.size(); ++i) {
        const size_t at = 32 + 32 * i;
        for (size_t k = 0; k < campos[i].nombre.size() && k < 10; ++k)
            s[at + k] = campos[i].nombre[k];
        s[at + 11] = campos[i].tipo;
        s[at + 16] = static_cast<char>(campos[i].ancho);
        s[at + 17] = static_cast<char>(campos[i].decimales);
    }
    s[cabecera - 1] = '\x0D';
    for (const std::string& f : filas) {
        std::string r = f;
        r.resize(largo, ' ');
        s += r;
    }
    s += '\x1A';
    return s;
}

// The memo file a memo field points into: one block of text after the header.
std::string Dbt()
{
    std::string s(512, '\0');
    Pon32(s, 0, 2);
    std::string bloque = "texto de memo\x1A\x1A";
    bloque.resize(512, '\0');
    return s + bloque;
}

constexpr char kTipos[] = {'C', 'N', 'F', 'L', 'D', 'M', 'C', 'C'};

void EscribeTabla(Flujo& in, const fs::path& qtemp, const organizador::DefIntercambio& d)
{
    const uint8_t banderas = in.Byte();
    if (banderas & 1) return;
    const fs::path dbf = qtemp / (d.Nombre + ".DBF");
    if (banderas & 2) {
        const size_t n = std::min<size_t>(kMaxCrudo, in.Byte() | (in.Byte() << 8));
        const std::string crudo = in.Bytes(n);
        fuzz::EscribeCrudo(dbf, crudo.data(), crudo.size());
        return;
    }
    std::vector<CampoCrudo> campos;
    const size_t quita = (banderas & 4) ? in.Byte() % (d.Campos.size() + 1) : d.Campos.size();
    for (size_t i = 0; i < d.Campos.size(); ++i) {
        if (i == quita) continue;
        const uint8_t t = in.Byte();
        const char tipo = kTipos[t % sizeof kTipos];
        // Mostly widths a converter would write; now and then any.
        uint8_t ancho = in.Byte();
        if (!(t & 0x80)) ancho = static_cast<uint8_t>(1 + ancho % 24);
        if (tipo == 'M') ancho = 10;
        if (tipo == 'D') ancho = 8;
        campos.push_back({d.Campos[i], tipo, ancho, static_cast<uint8_t>((t >> 4) & 7)});
    }
    const bool memo = (banderas & 8) != 0;
    if (memo) campos.push_back({"NOTA", 'M', 10, 0});
    size_t largo = 0;
    for (const CampoCrudo& c : campos)
        largo += c.ancho;
    std::vector<std::string> filas(in.Byte() % (kMaxFilas + 1));
    // The deletion mark's byte, then the fields': in that order whatever
    // order a compiler gives the operands of a sum.
    for (std::string& f : filas) {
        f.assign(1, in.Byte() & 1 ? '*' : ' ');
        f += in.Bytes(largo);
    }
    const std::string s = Dbf(campos, filas, memo);
    fuzz::EscribeCrudo(dbf, s.data(), s.size());
    if (memo) {
        const std::string m = Dbt();
        fuzz::EscribeCrudo(qtemp / (d.Nombre + ".DBT"), m.data(), m.size());
    }
}

using Foto = std::map<std::string, std::string>;

Foto Fotografia(const fs::path& carpeta)
{
    Foto f;
    for (const fs::directory_entry& d : fs::recursive_directory_iterator(carpeta)) {
        std::string datos = "/";
        if (!d.is_directory() && !plat::LeeArchivo(d.path(), datos)) std::abort();
        f[fs::relative(d.path(), carpeta).generic_string()] = datos;
    }
    return f;
}

void Restaura(const fs::path& carpeta, const Foto& f)
{
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    for (const auto& [rel, datos] : f)
        if (datos == "/")
            fs::create_directories(carpeta / rel);
        else if (!plat::EscribeArchivoAtomico(carpeta / rel, datos, plat::Enlace::Reemplaza))
            std::abort();
}

struct Entorno
{
    fs::path programa = fuzz::Carpeta() / "programa", datos = programa / "Actual", qtemp = programa / "QTEMP";
    Foto antes;
    plat::Contestador cajas;
};

Entorno& E()
{
    static Entorno e;
    return e;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Entorno& e = E();
    fs::create_directories(e.datos);
    organizador::RegistraIndicesGrupos();
    organizador::CreaTablas(e.datos.string());
    {
        plat::Tabla t(e.datos.string(), "alum");
        t.Abre();
        t.Anade();
        t("EXPED").FijaTexto("X1");
        t("TNC").FijaTexto("DESO1");
        t.Publica();
    }
    if (!plat::EscribeArchivoAtomico(e.datos / "notas.txt", "del usuario", plat::Enlace::Reemplaza))
        std::abort();
    e.antes = Fotografia(e.datos);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entorno& en = E();
    Flujo in(data, size);
    std::error_code ec;
    fs::remove_all(en.qtemp, ec);
    fs::create_directories(en.qtemp);
    using namespace organizador;
    for (const DefIntercambio* d :
         {&IntercambioAsigNomt(), &IntercambioCursos(), &IntercambioAsigCur(), &IntercambioGrupt(),
          &IntercambioProf(), &IntercambioAulas(), &IntercambioAlumnosImportados()})
        EscribeTabla(in, en.qtemp, *d);

    EstadoOrganizador e;
    e.CarpetaPrograma = en.programa;
    plat::BaseDatos db;
    if (in.Byte() & 1) ApuntaBaseDatos(db, en.datos);
    std::string error;
    const bool hecha = ImportaDatos(e, db, en.datos, en.qtemp, &error);
    db.Cierra();
    if (!hecha) {
        // A refusal names its cause and changes nothing.
        if (error.empty() || Fotografia(en.datos) != en.antes) std::abort();
        return 0;
    }
    // The new year is whole and readable, and nothing of the work stays.
    if (fs::exists(en.datos / ".importacion") || fs::exists(en.datos / kDiarioCambio) ||
        !fs::exists(en.datos / "notas.txt"))
        std::abort();
    for (const TablaEsquema& t : EsquemaGrupos()) {
        plat::Tabla tabla(en.datos.string(), t.Nombre);
        tabla.Abre();
        for (tabla.Primero(); !tabla.Eof(); tabla.Siguiente())
            for (int i = 0; i < tabla.NumCampos(); ++i)
                (void)tabla.Campos(i).ComoTexto();
    }
    Restaura(en.datos, en.antes);
    return 0;
}
