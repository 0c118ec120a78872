#include "lineprinter.h"

#include "linebreak.h"
#include "printerror.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QRegularExpression>

LinePrinter::LinePrinter(QPagedPaintDevice *device) : m_device(device)
{
}

LinePrinter::~LinePrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

void LinePrinter::open()
{
    if (!m_painter.begin(m_device))
        throw PrintError(kCannotStartPrinting);
    m_y = 0;
    m_pages = 1;
    m_pending.clear();
}

void LinePrinter::write(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList parts = text.split(lineBreak);
    m_pending += parts.front();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        endLine();
        m_pending = parts[i];
    }
}

void LinePrinter::endLine()
{
    const QString line = m_pending;
    m_pending.clear();
    printLine(line);
}

void LinePrinter::close()
{
    if (!m_pending.isEmpty())
        endLine();
    if (!m_painter.end())
        throw PrintError(kCannotEndPrinting);
}

void LinePrinter::printLine(const QString &line)
{
    if (!m_painter.isActive())
        throw PrintError("プリンタが印刷中ではありません。");
    const QFont font(m_font, m_device);
    const QFontMetricsF metrics(font, m_device);
    const qreal pageWidth = m_device->width();
    const qreal pageHeight = m_device->height();
    const qreal height = metrics.lineSpacing();
    m_painter.setFont(font);
    const auto width = [&metrics](QStringView piece) {
        return metrics.horizontalAdvance(piece.toString());
    };
    qsizetype start = 0;
    for (const qsizetype length : breakToWidth(line, pageWidth, width)) {
        if (m_y > 0 && m_y + height > pageHeight)
            newPage();
        m_painter.drawText(QPointF(0, m_y + metrics.ascent()), line.mid(start, length));
        start += length;
        m_y += height;
    }
}

void LinePrinter::newPage()
{
    if (!m_device->newPage())
        throw PrintError(kCannotStartPage);
    m_y = 0;
    ++m_pages;
}
