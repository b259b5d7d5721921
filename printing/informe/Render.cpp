/*
 * Paints laid-out pages with Qt on a printer, a PDF or an image. PintaPagina is the shared step:
 * it scales the painter from report pixels to the device and draws the primitives in their stored
 * order, so later ones cover earlier ones. PDF and printer go through PintaTodas with the layout
 * from Disposicion, while a PNG holds one page. PDF and PNG are built in memory and then saved
 * atomically. MuestraInforme paints nothing itself but passes the report to the installed
 * Ejecutor.
 */
#include "printing/informe/Render.h"

#include "platform/Archivos.h"
#include "platform/Reemplazable.h"
#include "platform/qt/TextoQt.h"
#include "printing/informe/Fuentes.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace inf {

namespace {

QColor Color(uint32_t c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QRectF QR(const Rect& r)
{
    return QRectF(r.x, r.y, r.ancho, r.alto);
}

Qt::BrushStyle Estilo(Relleno r)
{
    switch (r) {
    case Relleno::Solido:
        return Qt::SolidPattern;
    case Relleno::Ninguno:
        return Qt::NoBrush;
    case Relleno::Horizontal:
        return Qt::HorPattern;
    case Relleno::Vertical:
        return Qt::VerPattern;
    case Relleno::DiagonalDescendente:
        return Qt::FDiagPattern;
    case Relleno::DiagonalAscendente:
        return Qt::BDiagPattern;
    case Relleno::Cruz:
        return Qt::CrossPattern;
    case Relleno::CruzDiagonal:
        return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

// `puntosMinimos`: the pen's width in report pixels below which it is drawn
// one device pixel wide (0: as measured).
QPen Lapiz(const Primitiva& pr, double puntosMinimos)
{
    if (pr.pluma == Pluma::Ninguna) return Qt::NoPen;
    QPen p(Color(pr.colorPluma));
    p.setWidthF(std::max(pr.grosor, 1.0));
    // At a total scale of 0.5 puntosMinimos is 2: a pen of 1 would cover half a device pixel, so
    // it becomes cosmetic, which Qt draws 1 device pixel wide whatever the painter's scale.
    if (p.widthF() < puntosMinimos) {
        p.setCosmetic(true);
        p.setWidthF(1);
    }
    p.setStyle(pr.pluma == Pluma::Punteada ? Qt::DotLine : Qt::SolidLine);
    // Flat caps end a line exactly at its rectangle instead of half a pen beyond it.
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

QPageLayout Disposicion(const PaginaInforme& pag)
{
    // A sheet given in millimetres replaces the named paper if both measures are positive. The
    // size is upright and the orientation turns it. Margins are 0 because the primitives'
    // coordinates already include them.
    QPageSize tam(pag.papel == Papel::A4 ? QPageSize::A4 : QPageSize::A3);
    if (pag.anchoPapelMm > 0 && pag.altoPapelMm > 0)
        tam = QPageSize(QSizeF(pag.anchoPapelMm, pag.altoPapelMm), QPageSize::Millimeter);
    return QPageLayout(
        tam, pag.orientacion == Orientacion::Vertical ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0));
}

void PintaTodas(const Documento& doc, QPainter& p, QPagedPaintDevice& dispositivo, double dpi)
{
    for (size_t i = 0; i < doc.paginas.size(); ++i) {
        // Starting the painter has already opened the first page, so a new one is asked for from
        // the second on.
        if (i > 0) dispositivo.newPage();
        PintaPagina(p, doc.paginas[i], dpi);
    }
}

constinit plat::Reemplazable<EjecutorInforme> Ejecutor;

} // namespace

void PintaPagina(QPainter& p, const PaginaMaquetada& pagina, double dpi)
{
    p.save();
    // At 1200 dpi and a page scale of 1, a report pixel becomes 1200 / 96 = 12.5 device pixels.
    const double escala = dpi / PixelesPorPulgada * pagina.escala;
    p.scale(escala, escala);
    // A page drawn shrunk keeps its lines at least one device pixel wide, so
    // no frame vanishes from an image or the screen.
    const double puntosMinimos = pagina.escala < 1 ? 1 / escala : 0;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Primitiva& pr : pagina.primitivas) {
        // Saved for each primitive, so its clip, pen, brush and font do not carry over to the
        // next.
        p.save();
        p.setClipRect(QR(pr.recorte));
        switch (pr.tipo) {
        case TipoPrimitiva::Texto: {
            QRectF r = QR(pr.rect);
            if (!pr.transparente) p.fillRect(r, Color(pr.fondo));
            p.setFont(QFontDe(pr.fuente, dpi));
            p.setPen(Color(pr.fuente.color));
            int al = Qt::AlignTop;
            al |= pr.alineacion == Alineacion::Derecha  ? Qt::AlignRight
                  : pr.alineacion == Alineacion::Centro ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            al |= pr.multilinea ? Qt::TextWordWrap : Qt::TextSingleLine;
            p.drawText(r, al, plat::AQString(pr.texto));
            break;
        }
        case TipoPrimitiva::Rectangulo: {
            QRectF r = QR(pr.rect);
            // Filled before the frame is drawn, so the fill does not cover the pen.
            if (pr.relleno != Relleno::Ninguno)
                p.fillRect(r, QBrush(Color(pr.colorRelleno), Estilo(pr.relleno)));
            if (pr.pluma != Pluma::Ninguna) {
                // The pen lies inside the shape, as the report's frames are measured.
                double g = std::max(pr.grosor, 1.0);
                p.setPen(Lapiz(pr, puntosMinimos));
                p.setBrush(Qt::NoBrush);
                // Qt centres the pen on the outline, so it is moved in by half its width: a pen of
                // 2 on a rectangle 100 wide runs from 1 to 99 and its outer edge meets the
                // rectangle. On the edge itself the clip would cut off the outer half.
                p.drawRect(r.adjusted(g / 2, g / 2, -g / 2, -g / 2));
            }
            break;
        }
        case TipoPrimitiva::Linea: {
            double g = std::max(pr.grosor, 1.0);
            QPen l = Lapiz(pr, puntosMinimos);
            // Leaves the switch, not the function, so the restore below still matches the save.
            if (pr.pluma == Pluma::Ninguna) break;
            p.setPen(l);
            // The middle of the thickness: a line of 3 at y 10 is drawn at 11.5 and covers 10 to
            // 13, the height Emite gave it.
            double y = pr.rect.y + g / 2;
            p.drawLine(QPointF(pr.rect.x, y), QPointF(pr.rect.Derecha(), y));
            break;
        }
        }
        p.restore();
    }
    p.restore();
}

bool EscribePdf(const Documento& doc, const std::filesystem::path& archivo, std::string* error)
{
    // Drawn in memory, then written as every whole file is: the file keeps
    // its links, mode and owner, and a failure leaves the old one.
    QByteArray pdf;
    {
        // The inner scope ends painter, writer and buffer before pdf is read, so the bytes are
        // complete. Resolution and layout are set before begin, which opens the first page with
        // them.
        QBuffer b(&pdf);
        b.open(QIODevice::WriteOnly);
        QPdfWriter w(&b);
        w.setResolution(1200);
        w.setPageLayout(Disposicion(doc.pagina));
        w.setCreator("Velmora V8");
        QPainter p;
        if (!p.begin(&w)) {
            if (error) *error = "No se puede escribir el PDF";
            return false;
        }
        PintaTodas(doc, p, w, w.resolution());
        p.end();
    }
    // Saved where the user chose: a link there is written where it points.
    return plat::EscribeArchivoAtomico(archivo,
                                       std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())),
                                       plat::Enlace::Sigue, error);
}

bool EscribePng(const Documento& doc, size_t n, const std::filesystem::path& archivo, double dpi,
                std::string* error)
{
    if (n >= doc.paginas.size()) {
        if (error) *error = "No existe esa p\xE1gina";
        return false;
    }
    const PaginaMaquetada& pag = doc.paginas[n];
    // Times escala the laid-out page is back to the sheet's size. The 0.5 rounds to the nearest
    // pixel: 793.7 gives 794. At least 1 each way, since Qt cannot paint on an empty image.
    QImage img(std::max(1, static_cast<int>(pag.ancho * pag.escala * dpi / PixelesPorPulgada + 0.5)),
               std::max(1, static_cast<int>(pag.alto * pag.escala * dpi / PixelesPorPulgada + 0.5)),
               QImage::Format_RGB32);
    // PNG stores dots per metre: 96 dpi gives 3780.
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage has undefined pixels, so the paper must be painted first.
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PintaPagina(p, pag, dpi);
    }
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        if (!img.save(&b, "PNG")) {
            if (error) *error = "No se puede escribir la imagen";
            return false;
        }
    }
    // Saved where the user chose, as the PDF.
    return plat::EscribeArchivoAtomico(archivo,
                                       std::string_view(png.constData(), static_cast<size_t>(png.size())),
                                       plat::Enlace::Sigue, error);
}

void PreparaImpresora(const PaginaInforme& pagina, QPrinter& impresora)
{
    // Full page puts the origin at the sheet's corner, from which the primitives are measured, not
    // at the printer's own margin.
    impresora.setFullPage(true);
    impresora.setPageLayout(Disposicion(pagina));
}

void ImprimeEnImpresora(const Documento& doc, QPrinter& impresora)
{
    PreparaImpresora(doc.pagina, impresora);
    QPainter p;
    // If the printer cannot be started nothing is printed, and the caller is not told.
    if (!p.begin(&impresora)) return;
    PintaTodas(doc, p, impresora, impresora.resolution());
    p.end();
}

bool InformeAPdf(Informe& informe, const std::filesystem::path& archivo, std::string* error,
                 const OpcionesMaquetacion& opciones)
{
    return EscribePdf(Maqueta(informe, opciones), archivo, error);
}

std::vector<std::filesystem::path> InformeAPng(Informe& informe, const std::filesystem::path& archivo,
                                               double dpi, std::string* error,
                                               const OpcionesMaquetacion& opciones)
{
    Documento doc = Maqueta(informe, opciones);
    std::vector<std::filesystem::path> hechos;
    for (size_t i = 0; i < doc.paginas.size(); ++i) {
        std::filesystem::path ruta = archivo;
        // The page number, from 1, goes after the stem and the extension becomes .png: "lista.bmp"
        // gives "lista-1.png", "lista-2.png". On a failure the loop stops; the pages already
        // written stay and are the ones returned.
        ruta.replace_filename(archivo.stem().string() + "-" + std::to_string(i + 1) + ".png");
        if (!EscribePng(doc, i, ruta, dpi, error)) break;
        hechos.push_back(ruta);
    }
    return hechos;
}

QPageLayout DisposicionPagina(const PaginaInforme& pagina)
{
    return Disposicion(pagina);
}

EjecutorInforme InstalaEjecutorInforme(EjecutorInforme e)
{
    return Ejecutor.Instala(std::move(e));
}

void MuestraInforme(Informe& informe)
{
    // Without an installed Ejecutor the call does nothing.
    if (Ejecutor) Ejecutor(informe);
}

} // namespace inf
