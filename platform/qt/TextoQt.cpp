/*
 * Converts text unit by unit in both directions, so the result has as many units as the input.
 */
#include "platform/qt/TextoQt.h"

#include "platform/Win1252.h"

namespace plat {

QString AQString(std::string_view cp1252)
{
    QString r;
    r.reserve(static_cast<qsizetype>(cp1252.size()));
    for (unsigned char b : cp1252)
        r.append(QChar(static_cast<char16_t>(Cp1252AUnicode(b))));
    return r;
}

std::string DeQString(const QString& s)
{
    std::string r;
    r.reserve(static_cast<size_t>(s.size()));
    for (QChar c : s) {
        // A negative code means no Windows-1252 equivalent, so it becomes a question mark.
        int b = UnicodeACp1252(c.unicode());
        r += b < 0 ? '?' : static_cast<char>(b);
    }
    return r;
}

} // namespace plat
