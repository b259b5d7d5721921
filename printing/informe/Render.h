#pragma once
// Painting laid-out pages on a device, and the runners that print a report
// to a PDF file, to PNG images or to a printer without any dialog.
#include "printing/informe/Maquetacion.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPageLayout;
class QPainter;
class QPrinter;

namespace inf {

// Paints one page on a painter whose device has `dpi` dots per inch; the
// painter's transformation is kept as found. Each text is clipped to its
// element's rectangle.
void PintaPagina(QPainter& p, const PaginaMaquetada& pagina, double dpi);

// Writes the pages as one PDF of the report's paper and orientation. The file
// appears only when it is complete (written aside, then renamed); false with
// `error` set when it cannot be written.
bool EscribePdf(const Documento& doc, const std::filesystem::path& archivo, std::string* error = nullptr);
// Writes page `n` (from 0) as a PNG at `dpi`, white background.
bool EscribePng(const Documento& doc, size_t n, const std::filesystem::path& archivo, double dpi = 96,
                std::string* error = nullptr);
// Paints every page on the printer (its paper and orientation set from the report).
void ImprimeEnImpresora(const Documento& doc, QPrinter& impresora);
// The sheet, orientation and (empty) margins of a report page.
QPageLayout DisposicionPagina(const PaginaInforme& pagina);
// Sets the printer's paper, orientation and full-page mode from the report page.
void PreparaImpresora(const PaginaInforme& pagina, QPrinter& impresora);

// One pass and its output in a single call.
bool InformeAPdf(Informe& informe, const std::filesystem::path& archivo, std::string* error = nullptr,
                 const OpcionesMaquetacion& opciones = {});
// Every page as "<stem>-<n>.png" beside `archivo` (n from 1); the files written.
std::vector<std::filesystem::path> InformeAPng(Informe& informe, const std::filesystem::path& archivo,
                                               double dpi = 96, std::string* error = nullptr,
                                               const OpcionesMaquetacion& opciones = {});

// How a finished report reaches the user: the runner the program installs at
// start, the modal print preview (VistaPreviaInforme, VistaPrevia.h), from
// which it is printed; tests install a runner of their own (to a file, or
// just recording) so that no preview opens.
using EjecutorInforme = std::function<void(Informe&)>;
// Installs `e` (empty = none); returns the previous one.
EjecutorInforme InstalaEjecutorInforme(EjecutorInforme e);
// Hands the report to the installed runner (none installed, nothing shows).
void MuestraInforme(Informe& informe);

} // namespace inf
