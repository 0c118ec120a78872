#pragma once

#include <QFont>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>

class QPagedPaintDevice;

// Prints plain lines of text from the top-left corner of the printable area
// down, a page after another, in the font current when each line ends. A line
// break inside the written text starts a line; a line wider than the page goes
// on at the next line, broken between characters. What the font lacks is
// printed in the fallback face, when one is set. The pages are laid out first
// and sent at the close, in the page range, copies and order the device was set
// up for. Errors of the device are raised as PrintError.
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
    // The face for the characters the font lacks, at the font's size; an empty
    // name prints every character in the font (and whatever it borrows itself).
    void setFallbackFace(const QString &face) { m_fallbackFace = face; }
    void write(const QString &text);
    void endLine();
    // Prints what is still pending without a line end, sends the pages and ends the job.
    void close();

    // Pages laid out so far.
    int pageCount() const { return int(m_pages.size()); }

private:
    // One piece of text in one font at its baseline on its page.
    struct Placed
    {
        QFont font;
        QPointF at;
        QString text;
    };

    void printLine(const QString &line);
    void sendPages();

    QPagedPaintDevice *const m_device;
    QPainter m_painter;
    QFont m_font;
    QString m_fallbackFace;
    QString m_pending;
    qreal m_y = 0;
    QList<QList<Placed>> m_pages;
};
