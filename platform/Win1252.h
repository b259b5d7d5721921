#pragma once
// Windows-1252 is the text encoding of every file, table and engine string.
// Only windows convert, at their boundary, through these functions.
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// Unicode code point of a Windows-1252 byte. The five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the
// same value, as Windows does, so every byte round-trips.
char32_t Cp1252AUnicode(unsigned char b);
// The Windows-1252 byte of a code point, or -1 when it has none.
int UnicodeACp1252(char32_t c);

std::string Cp1252AUtf8(std::string_view cp1252);
// Characters without a Windows-1252 byte become `sustituto`.
std::string Utf8ACp1252(std::string_view utf8, char sustituto = '?');
// Whether `s` is well-formed UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF). Plain ASCII is well-formed too.
bool EsUtf8Valido(std::string_view s);
// A text file of the user's (ini, language file) in the encoding the programs
// use: UTF-8 when it starts with a byte-order mark or is well-formed UTF-8
// holding non-ASCII bytes, converted to Windows-1252; anything else is taken
// as Windows-1252 already.
std::string TextoArchivoACp1252(std::string_view contenido);

// The text a window shows for a name of the file system: a path, or a file
// or folder name (the data file's, a table's, a folder's), in every title,
// menu entry, question and message. Names on this system are bytes, UTF-8 by
// convention, and windows speak Windows-1252, so each part of the path
// between separators is taken on its own:
// - well-formed UTF-8 (plain ASCII too) is shown as its characters, each one
//   Windows-1252 lacks as '?';
// - any other bytes (a name an older system wrote in a one-byte code page,
//   Latin-1 or Windows-1252) are shown as the Windows-1252 text they spell;
// - a control character, or a byte Windows-1252 leaves undefined, is shown
//   as '?' in both: it would break a line or vanish.
// A name typed or chosen in a window goes back to the file system as UTF-8
// (Cp1252AUtf8, or the dialog's own name), so a name shown this way finds
// its file again (BuscaEnCarpeta folds both sides through this function).
std::string RutaMostrable(const std::filesystem::path& ruta);

// The OEM code page 850 of the oldest data files, to Windows-1252. Characters
// that 850 has and 1252 lacks (box drawing and the like) become `sustituto`.
std::string Oem850ACp1252(std::string_view oem, char sustituto = '?');

// Case folding of Windows-1252 text the way the programs compare keys and
// abbreviations: ASCII and the Latin-1 letters (á/Á, ñ/Ñ, ...).
char MayusculaCp1252(char c);
char MinusculaCp1252(char c);
std::string MayusculasCp1252(std::string_view s);
std::string MinusculasCp1252(std::string_view s);
bool IgualesSinCaso(std::string_view a, std::string_view b);

// ASCII-only folding, for what has always folded only A..Z whatever the code
// page: names of files and tables on disk, field names, the keywords of the
// formats and the keys of the exchange tables. Accented letters stay as they
// are, so "M\xDAsica" and "m\xFAsica" differ here.
char MayusculaAscii(char c);
std::string MayusculasAscii(std::string_view s);
std::string MinusculasAscii(std::string_view s);
bool IgualesSinCasoAscii(std::string_view a, std::string_view b);

// Trimming. The fields of dBase tables and fixed-width records are padded with
// spaces, the oldest ones with NULs too; lines of text files carry tabs and
// carriage returns. Each caller names the blanks its text may carry.
inline constexpr std::string_view Espacios = " ";
inline constexpr std::string_view EspaciosYNulos{" \0", 2};
inline constexpr std::string_view BlancosDeLinea = " \t\r";
// Views into `s`: keep `s` alive while they are used.
std::string_view SinBlancos(std::string_view s, std::string_view blancos = Espacios);
std::string_view SinBlancosFinales(std::string_view s, std::string_view blancos = Espacios);
std::string_view SinBlancosIniciales(std::string_view s, std::string_view blancos = Espacios);
std::string Recorta(std::string_view s, std::string_view blancos = Espacios);
std::string RecortaDerecha(std::string_view s, std::string_view blancos = Espacios);

} // namespace plat
