/*
 * Shows a report in a modal window with page and zoom buttons, and prints it or saves it from
 * there. The constructor lays the report out once into doc_; painting, the page label and every
 * saved format read that result. The report itself is run again in one case only, when the printer
 * dialog comes back with a different sheet or orientation. "Guardar como" goes from the file
 * dialog to GuardaComo, which settles name and format, and then to Guarda, which writes. The
 * window keeps a reference to the report, so the report must outlive it.
 */
#include "printing/informe/VistaPrevia.h"

#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "printing/informe/Render.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace inf {

namespace {

// constinit makes this ready before any dynamic initialisation, so a hook may be installed from
// another file's static objects without an ordering problem.
constinit plat::Reemplazable<PreparaVentana> Preparacion;

QPushButton* Boton(QWidget* padre, QHBoxLayout* fila, const char* nombre, const QString& texto,
                   const QString& pista = {})
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    if (!pista.isEmpty()) b->setToolTip(pista);
    fila->addWidget(b);
    return b;
}

} // namespace

// The hook is looked up each time a preview opens, so a new one affects later previews and not one
// already on screen.
PreparaVentana InstalaPreparaVistaPrevia(PreparaVentana f)
{
    return Preparacion.Instala(std::move(f));
}

// Compares the sheets in millimetres with a tolerance of 1 mm, so 215.9 and 216 count as the same
// width. Paper and orientation are judged apart: an A4 report sent to a landscape A4 printer gets
// a copy of its page in which only the orientation changes.
std::optional<PaginaInforme> PaginaParaImpresora(const PaginaInforme& pagina, const QPageLayout& impresora)
{
    const QPageLayout propia = DisposicionPagina(pagina);
    const QSizeF a = propia.pageSize().size(QPageSize::Millimeter);
    const QSizeF b = impresora.pageSize().size(QPageSize::Millimeter);
    const bool igualPapel = std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
    if (igualPapel && propia.orientation() == impresora.orientation()) return std::nullopt;
    PaginaInforme p = pagina;
    p.orientacion =
        impresora.orientation() == QPageLayout::Landscape ? Orientacion::Horizontal : Orientacion::Vertical;
    if (!igualPapel) {
        if (impresora.pageSize().id() == QPageSize::A4 || impresora.pageSize().id() == QPageSize::A3) {
            p.papel = impresora.pageSize().id() == QPageSize::A4 ? Papel::A4 : Papel::A3;
            // The copy may carry a size in millimetres from the report's page; zeroing it leaves
            // the named paper as the only size given.
            p.anchoPapelMm = p.altoPapelMm = 0;
        } else {
            // Any other sheet is stored with its short side as the width, the turn being held in
            // orientacion alone. A 297 x 210 sheet becomes 210 wide and 297 high.
            p.anchoPapelMm = std::min(b.width(), b.height());
            p.altoPapelMm = std::max(b.width(), b.height());
        }
    }
    return p;
}

TFormVistaPrevia::TFormVistaPrevia(Informe& informe, QWidget* owner)
    : QDialog(owner), informe_(informe), doc_(Maqueta(informe))
{
    setObjectName(QStringLiteral("FormVistaPrevia"));
    setWindowTitle(QStringLiteral("Vista previa"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);

    // The preview widget keeps a plain pointer to this printer and does not own it, so it is
    // created, with its paper set, before the widget.
    impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PreparaImpresora(doc_.pagina, *impresora_);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(2);
    QPushButton* primera =
        Boton(this, barra, "BPrimera", QStringLiteral("|<"), QStringLiteral("Primera página"));
    QPushButton* anterior =
        Boton(this, barra, "BAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    labPagina_ = new QLabel(this);
    labPagina_->setObjectName(QStringLiteral("labPagina"));
    labPagina_->setMinimumWidth(110);
    labPagina_->setAlignment(Qt::AlignCenter);
    barra->addWidget(labPagina_);
    QPushButton* siguiente =
        Boton(this, barra, "BSiguiente", QStringLiteral(">"), QStringLiteral("Página siguiente"));
    QPushButton* ultima =
        Boton(this, barra, "BUltima", QStringLiteral(">|"), QStringLiteral("Última página"));
    barra->addSpacing(12);
    QPushButton* ampliar = Boton(this, barra, "BAmpliar", QStringLiteral("+"), QStringLiteral("Ampliar"));
    QPushButton* reducir = Boton(this, barra, "BReducir", QStringLiteral("-"), QStringLiteral("Reducir"));
    QPushButton* ancho = Boton(this, barra, "BAncho", QStringLiteral("Ancho de página"));
    QPushButton* entera = Boton(this, barra, "BPaginaEntera", QStringLiteral("Página entera"));
    barra->addStretch(1);
    QPushButton* imprimir = Boton(this, barra, "BImprimir", QStringLiteral("Imprimir"));
    QPushButton* guardar = Boton(this, barra, "BGuardar", QStringLiteral("Guardar como"));
    QPushButton* cerrar = Boton(this, barra, "BCerrar", QStringLiteral("Cerrar"));

    vista_ = new QPrintPreviewWidget(impresora_.get(), this);
    vista_->setObjectName(QStringLiteral("Vista"));
    vista_->setViewMode(QPrintPreviewWidget::SinglePageView);
    // updatePreview, at the end of the constructor, emits paintRequested, so this connection must
    // be in place by then or the preview would stay blank.
    connect(vista_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { Pinta(p); });
    connect(vista_, &QPrintPreviewWidget::previewChanged, this, [this] { MuestraPagina(); });

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 4);
    todo->addLayout(barra);
    todo->addWidget(vista_, 1);

    connect(primera, &QPushButton::clicked, this, [this] { BPrimeraClick(); });
    connect(anterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(siguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(ultima, &QPushButton::clicked, this, [this] { BUltimaClick(); });
    // Zooming goes through lambdas because zoomIn and zoomOut take a factor: connected directly,
    // they would receive the clicked signal's bool as that factor.
    connect(ampliar, &QPushButton::clicked, vista_, [this] { vista_->zoomIn(); });
    connect(reducir, &QPushButton::clicked, vista_, [this] { vista_->zoomOut(); });
    connect(ancho, &QPushButton::clicked, vista_, &QPrintPreviewWidget::fitToWidth);
    connect(entera, &QPushButton::clicked, vista_, &QPrintPreviewWidget::fitInView);
    connect(imprimir, &QPushButton::clicked, this, [this] { BImprimirClick(); });
    connect(guardar, &QPushButton::clicked, this, [this] { BGuardarClick(); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);

    // Scrolling moves from page to page too: the label follows.
    for (QScrollBar* barra : vista_->findChildren<QScrollBar*>())
        connect(barra, &QScrollBar::valueChanged, this, [this] { MuestraPagina(); });
    vista_->fitToWidth();
    vista_->updatePreview();
    MuestraPagina();
}

// Defined here, where QPrinter is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TFormVistaPrevia::~TFormVistaPrevia() = default;

void TFormVistaPrevia::Pinta(QPrinter* p)
{
    // The pages already laid out: the preview never runs the report again.
    QPainter pintor;
    if (!pintor.begin(p)) return;
    for (size_t i = 0; i < doc_.paginas.size(); ++i) {
        // Beginning the painter already opens the first sheet, so a new one is asked for only
        // between pages: three pages call newPage twice, and no blank sheet is left at either end.
        if (i > 0) p->newPage();
        PintaPagina(pintor, doc_.paginas[i], p->resolution());
    }
    pintor.end();
}

int TFormVistaPrevia::PaginaActual() const
{
    return vista_->currentPage();
}

void TFormVistaPrevia::MuestraPagina()
{
    // The total comes from the laid-out pages and is held to at least 1, so a report without pages
    // still reads "de 1".
    const int n = std::max(1, static_cast<int>(doc_.paginas.size()));
    labPagina_->setText(QStringLiteral("Página %1 de %2").arg(vista_->currentPage()).arg(n));
}

void TFormVistaPrevia::BPrimeraClick()
{
    vista_->setCurrentPage(1);
    MuestraPagina();
}

void TFormVistaPrevia::BAnteriorClick()
{
    // Pages count from 1, so on the first page max(1, 0) stays at 1.
    vista_->setCurrentPage(std::max(1, vista_->currentPage() - 1));
    MuestraPagina();
}

void TFormVistaPrevia::BSiguienteClick()
{
    // On the last page of three, min(3, 4) stays at 3.
    vista_->setCurrentPage(std::min(vista_->pageCount(), vista_->currentPage() + 1));
    MuestraPagina();
}

void TFormVistaPrevia::BUltimaClick()
{
    vista_->setCurrentPage(vista_->pageCount());
    MuestraPagina();
}

void TFormVistaPrevia::BImprimirClick()
{
    // A printer separate from the preview's own: whatever is chosen in the dialog leaves the pages
    // on screen as they were. It is prepared first so that the dialog starts from the report's
    // paper.
    QPrinter impresora(QPrinter::HighResolution);
    PreparaImpresora(doc_.pagina, impresora);
    QPrintDialog dialogo(&impresora, this);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() != QDialog::Accepted) return;
    // Another sheet or orientation chosen for this printer: the pages are laid
    // out again for it, so nothing is cut or left blank.
    if (std::optional<PaginaInforme> otra = PaginaParaImpresora(doc_.pagina, impresora.pageLayout())) {
        // Maqueta takes the page from the report, so the printer's page is lent to it for this one
        // pass and the report's own is put back. The result goes to a local document; doc_ keeps
        // the original layout for the preview and for saving.
        const PaginaInforme propia = informe_.pagina;
        informe_.pagina = *otra;
        Documento doc = Maqueta(informe_);
        informe_.pagina = propia;
        ImprimeEnImpresora(doc, impresora);
        return;
    }
    ImprimeEnImpresora(doc_, impresora);
}

void TFormVistaPrevia::BGuardarClick()
{
    // Only the formats this report has are offered.
    std::vector<std::pair<QString, FormatoExportacion>> filtros;
    filtros.emplace_back(QStringLiteral("PDF (*.pdf)"), FormatoExportacion::Pdf);
    filtros.emplace_back(QStringLiteral("CSV (*.csv)"), FormatoExportacion::Csv);
    filtros.emplace_back(QStringLiteral("Texto (*.txt)"), FormatoExportacion::Texto);
    filtros.emplace_back(QStringLiteral("HTML (*.html *.htm)"), FormatoExportacion::Html);
    QStringList ofrecidos;
    for (const auto& [filtro, formato] : filtros)
        if (AdmiteFormato(doc_, formato)) ofrecidos << filtro;
    // The list must not be empty here, since front() needs an element. The dialog starts on this
    // filter and writes the user's choice back into the same variable.
    QString elegido = ofrecidos.front();
    const QString ruta = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como"), QString(),
                                                      ofrecidos.join(QStringLiteral(";;")), &elegido);
    if (ruta.isEmpty()) return;
    FormatoExportacion formato = FormatoExportacion::Pdf;
    // The dialog returns the filter as text, so the format is found by comparing it with the same
    // strings that were offered; PDF stands if none matches.
    for (const auto& [filtro, f] : filtros)
        if (filtro == elegido) formato = f;
    GuardaComo(std::filesystem::path(ruta.toStdString()), formato);
}

std::filesystem::path TFormVistaPrevia::GuardaComo(const std::filesystem::path& escrito,
                                                   FormatoExportacion elegido)
{
    // The name and format settled here may differ from what was typed and chosen, and from this
    // point only the settled ones are used.
    const ArchivoExportacion a = ArchivoParaGuardar(doc_, escrito, elegido);
    // The dialog asked about the name typed, not about this one; a name that
    // cannot be looked at is said, never written over unasked.
    if (a.archivo != escrito) {
        const plat::Mirada m = plat::Mira(a.archivo);
        if (!m) {
            plat::MuestraMensaje(plat::TipoMensaje::Error, "Atenci\xF3n",
                                 plat::TextoNoSeVe(a.archivo, m.error));
            return {};
        }
        // Nothing at that name means no question; any answer but yes gives up with an empty path.
        // The text is split after \xBF because D and e are hexadecimal digits and would be read as
        // part of the escape.
        if (m.presencia != plat::Presencia::Nada &&
            plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, "Atenci\xF3n",
                                 plat::RutaMostrable(a.archivo) + " ya existe.\n\xBF"
                                                                  "Desea reemplazarlo?",
                                 plat::Botones::SiNo) != plat::Respuesta::Si)
            return {};
    }
    return Guarda(a.archivo, a.formato) ? a.archivo : std::filesystem::path();
}

// Writes from doc_ without asking about an existing file; that question belongs to GuardaComo or
// to the file dialog. A failure is shown with the path and the reason before returning false.
bool TFormVistaPrevia::Guarda(const std::filesystem::path& archivo, FormatoExportacion formato)
{
    std::string error;
    if (Exporta(doc_, formato, archivo, &error)) return true;
    plat::MuestraMensaje(plat::TipoMensaje::Error, "Atenci\xF3n",
                         plat::RutaMostrable(archivo) + ": " + error);
    return false;
}

void VistaPreviaInforme(Informe& informe)
{
    TFormVistaPrevia vista(informe, QApplication::activeWindow());
    // The hook runs once all the widgets exist and before exec shows them, so it can reach each
    // button and label.
    if (Preparacion) Preparacion(&vista);
    vista.exec();
}

} // namespace inf
