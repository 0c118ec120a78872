#include "fontviewer/farlinesrelease.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

FarLinesRelease::FarLinesRelease(QPlainTextEdit *view) : QObject(view), m_view(view)
{
    // The view scrolls without its scroll bar's signal; it asks for every update itself.
    // Looked at once the event that moved it is done: moving the caret lays out lines too.
    connect(view, &QPlainTextEdit::updateRequest, this, [this] {
        if (!m_lookPending) {
            m_lookPending = true;
            QMetaObject::invokeMethod(this, &FarLinesRelease::viewMoved, Qt::QueuedConnection);
        }
    });
}

void FarLinesRelease::reset()
{
    m_laidOut.clear();
    m_releasedSinceFacesWent = 0;
    m_top = -1;
}

void FarLinesRelease::viewMoved()
{
    m_lookPending = false;
    const QTextDocument *document = m_view->document();
    // Without wrapping, the scroll bar counts lines, and a screen holds pageStep of them.
    const int screen = std::max(1, m_view->verticalScrollBar()->pageStep());
    const QTextBlock top = document->findBlockByLineNumber(m_view->verticalScrollBar()->value());
    if (!top.isValid())
        return;
    const int first = top.blockNumber();
    if (first == m_top)
        return;
    int last = first;
    for (QTextBlock block = top; block.isValid() && last < first + screen; block = block.next())
        last = block.blockNumber();
    // The view also lays out lines next to those it shows, on the way to them and away
    // from where it was.
    const auto noteLaidOut = [&](int from, int to) {
        QTextBlock block = document->findBlockByNumber(std::max(0, from));
        for (; block.isValid() && block.blockNumber() <= to; block = block.next()) {
            if (block.layout()->lineCount() > 0)
                m_laidOut.insert(block.blockNumber());
        }
    };
    if (m_top >= 0)
        noteLaidOut(m_top - 2 * screen, m_top + 3 * screen);
    noteLaidOut(first - 2 * screen, last + 2 * screen);
    m_top = first;

    const int keepFrom = first - kScreensKept * screen;
    const int keepTo = last + kScreensKept * screen;
    int released = 0;
    for (auto it = m_laidOut.begin(); it != m_laidOut.end();) {
        if (*it >= keepFrom && *it <= keepTo) {
            ++it;
            continue;
        }
        if (QTextBlock block = document->findBlockByNumber(*it); block.isValid()) {
            block.layout()->clearLayout();
            // The layout's hold on its last face goes with its formats.
            block.layout()->clearFormats();
        }
        it = m_laidOut.erase(it);
        ++released;
    }
    // Letting faces go makes the shown ones load again: only once a few screens of them went.
    m_releasedSinceFacesWent += released;
    if (m_releasedSinceFacesWent >= 2 * kScreensKept * screen) {
        m_releasedSinceFacesWent = 0;
        // The font cache lets a face go once no layout or font holds it; the shown
        // lines' faces are found again as they are drawn.
        QFont::cleanup();
    }
}
