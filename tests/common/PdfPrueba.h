#pragma once
// Reading what a report wrote, as a user's tools see it: the text of a PDF
// through poppler's pdftotext -layout, its page sizes through pdfinfo, and
// pixels of a PNG. Tests compare contents and sizes, never whole images.
#include "Compilacion.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

inline std::string EjecutaHerramienta(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000)) return "<" + programa.toStdString() + " no responde>";
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

// The text of the PDF (UTF-8), pages separated by form feeds.
inline std::string TextoPdf(const std::filesystem::path& pdf)
{
    return EjecutaHerramienta("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
}

// The text of one page (from 1).
inline std::string TextoPaginaPdf(const std::filesystem::path& pdf, int pagina)
{
    QString n = QString::number(pagina);
    return EjecutaHerramienta("pdftotext",
                              {"-layout", "-f", n, "-l", n, QString::fromStdString(pdf.string()), "-"});
}

// The words of the PDF's text, as separated by blanks.
inline std::set<std::string> PalabrasPdf(const std::filesystem::path& pdf)
{
    std::set<std::string> r;
    std::istringstream texto(TextoPdf(pdf));
    for (std::string w; texto >> w;)
        r.insert(w);
    return r;
}

struct InfoPdf
{
    int paginas = 0;
    std::vector<std::pair<int, int>> tamanos; // per page, in points rounded
};

inline InfoPdf LeeInfoPdf(const std::filesystem::path& pdf)
{
    InfoPdf r;
    QString s = QString::fromStdString(
        EjecutaHerramienta("pdfinfo", {"-f", "1", "-l", "9999", QString::fromStdString(pdf.string())}));
    for (const QString& linea : s.split('\n')) {
        if (linea.startsWith("Pages:")) r.paginas = linea.mid(6).trimmed().toInt();
        // "Page    1 size: 595.276 x 841.89 pts (A4)"
        if (linea.startsWith("Page") && linea.contains(" size:")) {
            QStringList p = linea.section("size:", 1).trimmed().split(' ', Qt::SkipEmptyParts);
            if (p.size() >= 3)
                r.tamanos.push_back({static_cast<int>(std::lround(p[0].toDouble())),
                                     static_cast<int>(std::lround(p[2].toDouble()))});
        }
    }
    return r;
}

// Whether a pixel is dark (a line or a letter) on a white page.
inline bool Oscuro(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

} // namespace tvtest
