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
    connect(view, &QPlainTextEdit::updateRequest, this, &FarLinesRelease::viewMoved);
}

void FarLinesRelease::reset()
{
    m_laidOut.clear();
    m_releasedSinceFacesWent = 0;
    m_top = -1;
}

void FarLinesRelease::viewMoved()
{
    const QTextDocument *document = m_view->document();
    // Without wrapping, the scroll bar counts lines, and a screen holds pageStep of them.
    const int screen = std::max(1, m_view->verticalScrollBar()->pageStep());
    const QTextBlock top = document->findBlockByLineNumber(m_view->verticalScrollBar()->value());
    if (!top.isValid())
        return;
    const int first = top.blockNumber();
    if (first == m_top)
        return;
    m_top = first;
    int last = first;
    for (QTextBlock block = top; block.isValid() && last < first + screen; block = block.next())
        last = block.blockNumber();
    for (int number = first; number <= last; ++number)
        m_laidOut.insert(number);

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
