/*
 * Turns a laid-out document into a file in one of four formats. ArchivoParaGuardar settles name
 * and format together; Exporta refuses a format the document cannot hold and writes the others:
 * PDF through EscribePdf, the rest as one string built in memory and handed to
 * EscribeArchivoAtomico. The three text builders share CadaFila, which gives them the captions and
 * then the rows, so they agree on content and order. Text stays in Windows-1252 while it is built,
 * one byte to a character, and is converted only at the end for CSV and plain text.
 */
#include "printing/informe/Exportacion.h"

#include "platform/Archivos.h"
#include "platform/Win1252.h"
#include "printing/informe/Render.h"

#include <algorithm>
#include <optional>

namespace inf {

namespace {

std::string CampoCsv(const std::string& v)
{
    // Quotes are needed for a separator, a quote or a line break, and also for a blank at either
    // end, which some readers would drop. An empty value stays bare; testing empty() first keeps
    // front() and back() off an empty string.
    if (v.find_first_of(",\"\r\n") == std::string::npos &&
        (v.empty() || (v.front() != ' ' && v.back() != ' ')))
        return v;
    std::string r = "\"";
    for (char c : v) {
        // A quote inside is doubled: a "b" is written as "a ""b""".
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string Html(const std::string& v)
{
    std::string r;
    for (char c : v) {
        // One pass over the source, so the & of an entity just written is not escaped again.
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        case '\n':
            r += "<br>";
            break;
        default:
            r += c;
        }
    }
    return r;
}

// A cell on one line: line breaks of memos become blanks.
std::string UnaLinea(std::string v)
{
    std::replace(v.begin(), v.end(), '\n', ' ');
    std::replace(v.begin(), v.end(), '\r', ' ');
    return v;
}

template <class F> void CadaFila(const Documento& doc, F f)
{
    // The flag tells captions from rows; only the HTML builder uses it, to choose th or td.
    if (!doc.titulos.empty()) f(doc.titulos, true);
    for (const auto& fila : doc.filas)
        f(fila, false);
}

// CSV and plain text for the editors and spreadsheets of the desktop.
std::string Utf8ConMarca(const std::string& cp1252)
{
    return "\xEF\xBB\xBF" + plat::Cp1252AUtf8(cp1252);
}

} // namespace

bool AdmiteFormato(const Documento& doc, FormatoExportacion formato)
{
    return formato == FormatoExportacion::Pdf || doc.tabular;
}

std::string TextoCsv(const Documento& doc)
{
    std::string r;
    CadaFila(doc, [&](const std::vector<std::string>& fila, bool) {
        for (size_t i = 0; i < fila.size(); ++i) {
            if (i) r += ',';
            r += CampoCsv(fila[i]);
        }
        r += "\r\n";
    });
    return r;
}

std::string TextoPlano(const Documento& doc)
{
    // The first pass measures, the second writes. Rows may differ in length, so anchos grows to
    // the longest one. Widths are taken from UnaLinea's result, the same text that is padded
    // below.
    std::vector<size_t> anchos;
    CadaFila(doc, [&](const std::vector<std::string>& fila, bool) {
        if (anchos.size() < fila.size()) anchos.resize(fila.size(), 0);
        for (size_t i = 0; i < fila.size(); ++i)
            anchos[i] = std::max(anchos[i], UnaLinea(fila[i]).size());
    });
    std::string r;
    if (!doc.titulo.empty()) r += UnaLinea(doc.titulo) + "\n\n";
    CadaFila(doc, [&](const std::vector<std::string>& fila, bool) {
        std::string linea;
        for (size_t i = 0; i < fila.size(); ++i) {
            std::string v = UnaLinea(fila[i]);
            // One blank more than the widest text separates the columns: in a column of width 3,
            // "ab" is padded to four. The last cell needs no padding.
            if (i + 1 < fila.size()) v.resize(anchos[i] + 1, ' ');
            linea += v;
        }
        // Empty cells at the end of a row leave only padding behind, which is cut here.
        linea.resize(plat::SinBlancosFinales(linea).size());
        r += linea + "\n";
    });
    return r;
}

std::string TextoHtml(const Documento& doc)
{
    std::string r = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>" +
                    Html(doc.titulo) + "</title>\n</head>\n<body>\n";
    if (!doc.titulo.empty()) r += "<h1>" + Html(doc.titulo) + "</h1>\n";
    r += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
    CadaFila(doc, [&](const std::vector<std::string>& fila, bool cabecera) {
        const char* celda = cabecera ? "th" : "td";
        r += "<tr>";
        for (const std::string& v : fila)
            r += std::string("<") + celda + ">" + Html(v) + "</" + celda + ">";
        r += "</tr>\n";
    });
    r += "</table>\n</body>\n</html>\n";
    return r;
}

namespace {

// The format an extension names; nothing for any other extension.
std::optional<FormatoExportacion> FormatoDeExtension(const std::filesystem::path& archivo)
{
    const std::string ext = archivo.extension().string();
    if (plat::IgualesSinCaso(ext, ".pdf")) return FormatoExportacion::Pdf;
    if (plat::IgualesSinCaso(ext, ".csv")) return FormatoExportacion::Csv;
    if (plat::IgualesSinCaso(ext, ".txt")) return FormatoExportacion::Texto;
    if (plat::IgualesSinCaso(ext, ".html") || plat::IgualesSinCaso(ext, ".htm"))
        return FormatoExportacion::Html;
    return std::nullopt;
}

} // namespace

FormatoExportacion FormatoDeArchivo(const std::filesystem::path& archivo)
{
    return FormatoDeExtension(archivo).value_or(FormatoExportacion::Pdf);
}

const char* ExtensionDe(FormatoExportacion formato)
{
    switch (formato) {
    case FormatoExportacion::Pdf:
        break;
    case FormatoExportacion::Csv:
        return ".csv";
    case FormatoExportacion::Texto:
        return ".txt";
    case FormatoExportacion::Html:
        return ".html";
    }
    return ".pdf";
}

ArchivoExportacion ArchivoParaGuardar(const Documento& doc, const std::filesystem::path& escrito,
                                      FormatoExportacion elegido)
{
    const std::optional<FormatoExportacion> nombrado = FormatoDeExtension(escrito);
    // A usable extension in the typed name wins over the format chosen: for a list report
    // "lista.csv" is saved as CSV even with PDF chosen.
    if (nombrado && AdmiteFormato(doc, *nombrado)) return {escrito, *nombrado};
    const FormatoExportacion formato = AdmiteFormato(doc, elegido) ? elegido : FormatoExportacion::Pdf;
    // With PDF as the result, "lista.csv" and "lista." both become "lista.pdf", while "curso.1"
    // becomes "curso.1.pdf".
    std::filesystem::path archivo = escrito;
    // A format's extension the report cannot hold is replaced; any other is
    // part of the name and stays.
    if (nombrado || archivo.extension() == ".")
        archivo.replace_extension(ExtensionDe(formato));
    else
        archivo += ExtensionDe(formato);
    return {archivo, formato};
}

bool Exporta(const Documento& doc, FormatoExportacion formato, const std::filesystem::path& archivo,
             std::string* error)
{
    if (!AdmiteFormato(doc, formato)) {
        if (error) *error = "Este informe solo se puede guardar como PDF";
        return false;
    }
    switch (formato) {
    case FormatoExportacion::Pdf:
        return EscribePdf(doc, archivo, error);
    case FormatoExportacion::Csv:
        // Saved where the user chose: a link there is written where it points.
        return plat::EscribeArchivoAtomico(archivo, Utf8ConMarca(TextoCsv(doc)), plat::Enlace::Sigue, error);
    case FormatoExportacion::Texto:
        return plat::EscribeArchivoAtomico(archivo, Utf8ConMarca(TextoPlano(doc)), plat::Enlace::Sigue,
                                           error);
    case FormatoExportacion::Html:
        // No conversion here: the page declares windows-1252, so its bytes must stay in it.
        return plat::EscribeArchivoAtomico(archivo, TextoHtml(doc), plat::Enlace::Sigue, error);
    }
    return false;
}

} // namespace inf
