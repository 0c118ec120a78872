#include "fontviewer/documentprint.h"

#include "fontviewer/pagesequence.h"
#include "fontviewer/printerror.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <memory>

void printDocument(const QTextDocument &document, QPagedPaintDevice &device)
{
    // Laid out on the device itself, so point sizes are true points on paper.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    const QSizeF page(device.width(), device.height());
    copy->setPageSize(page);

    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(kCannotStartPrinting);
    const QList<int> pages = pageSequence(copy->pageCount(), printRunOf(device));
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const int i = pages[n];
        if (n > 0 && !device.newPage()) {
            painter.end();
            throw PrintError(kCannotStartPage);
        }
        painter.save();
        const QRectF area(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        copy->drawContents(&painter, area);
        painter.restore();
    }
    if (!painter.end())
        throw PrintError(kCannotEndPrinting);
}
