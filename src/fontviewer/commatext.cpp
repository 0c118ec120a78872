/*
 * Builds one comma-separated text from a list, quoting only the lines that need it.
 */
#include "fontviewer/commatext.h"

namespace {
bool needsQuotes(const QString &line)
{
    // Double-byte characters are above U+007F and never match.
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7f || u == u'"' || u == u',')
            return true;
    }
    return false;
}

QString quoted(QString line)
{
    // Doubling comes before the outer quotes, which would otherwise be doubled too.
    line.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + line + QLatin1Char('"');
}
} // namespace

QString commaText(const QStringList &lines)
{
    if (lines.size() == 1 && lines.front().isEmpty())
        return QStringLiteral("\"\"");
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // Empty lines among others stay bare: a, an empty line and b give a,,b.
        text += needsQuotes(lines[i]) ? quoted(lines[i]) : lines[i];
    }
    return text;
}
