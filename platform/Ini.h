#pragma once
// Ini files with the semantics the programs expect of Windows' profile files:
// sections and keys compared without case, first occurrence wins, a missing
// file reads as empty, every write goes straight to disk (creating the file),
// and changes made by another program are seen on the next read.
// Texts are Windows-1252 bytes; LF and CRLF are read, CRLF is written. A file
// saved as UTF-8 by another editor (with a byte-order mark, or well-formed
// UTF-8 holding non-ASCII characters) is read as UTF-8 and converted; files
// the programs make are Windows-1252. A rewrite keeps every line it does not
// change byte for byte and writes the lines it changes in the file's own
// encoding, so no other key reads differently afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// Larger than any ini or language file of the programs: a file beyond it is
// not read (an ini file has no size of its own to check).
inline constexpr std::uintmax_t kMaximoArchivoIni = 4u << 20;

class ArchivoIni
{
  public:
    explicit ArchivoIni(std::filesystem::path ruta);

    const std::filesystem::path& Ruta() const { return ruta_; }
    // Why the file cannot be read or was not written, ready for a message;
    // empty when it reads (or does not exist). An unreadable file reads as
    // empty and is never written over.
    const std::string& Error() const;

    std::string LeeCadena(const std::string& seccion, const std::string& clave,
                          const std::string& defecto) const;
    // Decimal or 0x-hexadecimal; anything else gives the default.
    int LeeEntero(const std::string& seccion, const std::string& clave, int defecto) const;
    bool LeeBooleano(const std::string& seccion, const std::string& clave, bool defecto) const;

    // false when the file could not be written (the previous file stays). A
    // value with blanks at either end, or in quotes, is stored quoted, so it
    // reads back as written. What cannot be read back as written is refused
    // (false, nothing written): a line feed anywhere, a key that is empty,
    // holds '=', starts with '[' or ';' or has blanks at either end, a section
    // name holding ']' or with blanks at either end. Written as it came, such
    // a key would end its section or hide the lines after it.
    bool EscribeCadena(const std::string& seccion, const std::string& clave, const std::string& valor);
    bool EscribeEntero(const std::string& seccion, const std::string& clave, int valor);
    // The text of a line "key=value" that reads back as `valor`.
    static std::string ValorEscrito(const std::string& valor);
    bool BorraSeccion(const std::string& seccion);
    bool BorraClave(const std::string& seccion, const std::string& clave);

    std::vector<std::string> Secciones() const;
    std::vector<std::string> Claves(const std::string& seccion) const;
    // Key/value pairs of a section, in file order.
    std::vector<std::pair<std::string, std::string>> Valores(const std::string& seccion) const;
    bool ExisteSeccion(const std::string& seccion) const;
    bool ExisteClave(const std::string& seccion, const std::string& clave) const;

  private:
    struct Linea
    {
        std::string clave; // empty for comments and blank lines
        std::string valor;
        std::string bruto;      // the line as read (Windows-1252), for comments
        std::string crudo, fin; // its bytes in the file and its line end; a changed line has none
        bool cambiada = false;
    };
    struct Seccion
    {
        std::string nombre;
        std::vector<Linea> lineas;
        std::string crudo, fin; // the heading line's bytes and line end, as in `Linea`
        bool cambiada = false;
    };

    void Refresca() const;
    bool Guarda();
    Seccion* Busca(const std::string& nombre) const;

    std::filesystem::path ruta_;
    mutable std::vector<Seccion> secciones_; // [0] holds lines before any section
    mutable std::int64_t hora_ = 0;          // nanoseconds of its last change
    mutable std::uintmax_t tam_ = static_cast<std::uintmax_t>(-1);
    mutable bool cargado_ = false;
    mutable bool utf8_ = false;     // the file reads as UTF-8
    mutable std::string bom_;       // its byte-order mark, kept
    mutable std::string error_;     // see Error()
    mutable bool ilegible_ = false; // the file is there but was not read: it is not written
};

// The school's name, an installation setting both programs show: key
// "NombreCentro" of section "Centro" in "Velmora.ini" of the program folder
// `dir`, with a neutral default when none is installed.
std::string LeeNombreCentro(const std::string& dir);

} // namespace plat
