#pragma once
// Saving a laid-out report as a file: PDF for every report; CSV, plain text
// and HTML for list reports (their captions first, then one row per detail or
// sub-detail band, every column, also those cut at the page's edge). The
// texts are Windows-1252 up to the file: CSV and plain text are written as
// UTF-8 with a byte-order mark, which spreadsheets and editors on Linux read
// without being told; HTML keeps Windows-1252 and says so in its head. A file
// appears only when it is complete (written aside, then renamed), so a failed
// save leaves any earlier file as it was.
#include "printing/informe/Maquetacion.h"

#include <filesystem>
#include <string>

namespace inf {

enum class FormatoExportacion { Pdf, Csv, Texto, Html };

// Whether the document can be saved in that format (the table formats need a
// list report).
bool AdmiteFormato(const Documento& doc, FormatoExportacion formato);

// The contents of the table formats.
std::string TextoCsv(const Documento& doc);   // comma-separated, quoted where needed, CRLF
std::string TextoPlano(const Documento& doc); // columns padded to their widest text
std::string TextoHtml(const Documento& doc);  // a table under the report's title

// The format a file name asks for by its extension (PDF when none matches).
FormatoExportacion FormatoDeArchivo(const std::filesystem::path& archivo);
// The extension a file of that format gets (".pdf", ".csv", ".txt", ".html").
const char* ExtensionDe(FormatoExportacion formato);

// What a save writes where, from the name typed and the format chosen in the
// save dialog: a name whose extension is one of the report's formats says
// what the file holds; any other name (none, another program's, or a format
// the report lacks) gets the extension of what it will hold, the chosen
// format (PDF when the report lacks that one too). So no file ever holds one
// format under another's extension.
struct ArchivoExportacion
{
    std::filesystem::path archivo;
    FormatoExportacion formato = FormatoExportacion::Pdf;
};
ArchivoExportacion ArchivoParaGuardar(const Documento& doc, const std::filesystem::path& escrito,
                                      FormatoExportacion elegido);

// Writes the file; false with `error` set when the format does not suit the
// report or the file cannot be written.
bool Exporta(const Documento& doc, FormatoExportacion formato, const std::filesystem::path& archivo,
             std::string* error = nullptr);

} // namespace inf
