#pragma once
// The print preview: the report's pages as laid out once, with page and zoom
// buttons, "Imprimir" through the printer dialog and "Guardar como" PDF (and
// CSV, text or HTML for list reports). Paper and orientation come from the
// report (the program's own paper dialogs); the preview offers no page setup.
#include "printing/informe/Exportacion.h"
#include "printing/informe/Informe.h"
#include "printing/informe/Maquetacion.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPageLayout;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace inf {

class TFormVistaPrevia : public QDialog
{
    Q_OBJECT
  public:
    // Lays the report out (one pass) and shows its first page.
    explicit TFormVistaPrevia(Informe& informe, QWidget* owner = nullptr);
    ~TFormVistaPrevia() override;

    const Documento& Doc() const { return doc_; }
    QPrintPreviewWidget* Vista() const { return vista_; }
    int PaginaActual() const;

    void BPrimeraClick();
    void BAnteriorClick();
    void BSiguienteClick();
    void BUltimaClick();
    void BImprimirClick();
    void BGuardarClick();
    // Saves in `formato`; a message names a failure. True when written.
    bool Guarda(const std::filesystem::path& archivo, FormatoExportacion formato);
    // What "Guardar como" does with the name typed and the filter chosen:
    // the file is named after what it holds (ArchivoParaGuardar); a file of
    // that other name that exists already is replaced only when the user
    // says so. The file written, or empty when nothing was.
    std::filesystem::path GuardaComo(const std::filesystem::path& escrito, FormatoExportacion elegido);

  private:
    void Pinta(QPrinter* p);
    void MuestraPagina();

    Informe& informe_;
    Documento doc_;
    std::unique_ptr<QPrinter> impresora_;
    QPrintPreviewWidget* vista_ = nullptr;
    QLabel* labPagina_ = nullptr;
};

// The report page for the printer's page when it differs from the report's
// (paper or orientation chosen in the printer dialog); nothing when equal.
std::optional<PaginaInforme> PaginaParaImpresora(const PaginaInforme& pagina, const QPageLayout& impresora);

// The preview itself, modal: the report runner the programs install
// (InstalaEjecutorInforme, Render.h).
void VistaPreviaInforme(Informe& informe);

// What a program does to a preview before it shows (its translation).
using PreparaVentana = std::function<void(QWidget*)>;
PreparaVentana InstalaPreparaVistaPrevia(PreparaVentana f);

} // namespace inf
