#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

// Prints plain lines of text from the top-left corner of the printable area
// down, a page after another, in the font current when each line ends. A line
// break inside the written text starts a line; a line wider than the page goes
// on at the next line, broken between characters. Errors of the device are
// raised as PrintError.
class LinePrinter
{
public:
    explicit LinePrinter(QPagedPaintDevice *device);
    ~LinePrinter();

    LinePrinter(const LinePrinter &) = delete;
    LinePrinter &operator=(const LinePrinter &) = delete;

    // Begins the job and its first page.
    void open();
    // Face, size in points; the device's resolution turns them into true points.
    void setFont(const QFont &font) { m_font = font; }
    const QFont &font() const { return m_font; }
    void write(const QString &text);
    void endLine();
    // Prints what is still pending without a line end, then ends the page and the job.
    void close();

    int pageCount() const { return m_pages; }

private:
    void printLine(const QString &line);
    void newPage();

    QPagedPaintDevice *const m_device;
    QPainter m_painter;
    QFont m_font;
    QString m_pending;
    qreal m_y = 0;
    int m_pages = 0;
};
