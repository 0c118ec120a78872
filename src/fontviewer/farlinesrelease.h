#pragma once

#include <QObject>
#include <set>

class QPlainTextEdit;

// Lets a long text view hold only what is near its visible part: as it scrolls,
// blocks laid out more than a few screens away lose their laid-out lines, and
// once enough have gone, the faces only they used are let go too. A block
// scrolled back to is laid out again as the view shows it.
class FarLinesRelease : public QObject
{
    Q_OBJECT

public:
    // Screens kept laid out on either side of the visible one.
    static constexpr int kScreensKept = 3;

    explicit FarLinesRelease(QPlainTextEdit *view);

    // Forgets every block seen: the view has a new document.
    void reset();
    // How many blocks are held laid out now, as far as this knows.
    int heldBlocks() const { return int(m_laidOut.size()); }

private:
    void viewMoved();

    QPlainTextEdit *const m_view;
    std::set<int> m_laidOut; // block numbers shown since they were last released
    int m_releasedSinceFacesWent = 0;
    int m_top = -1; // the first block shown when last looked
    bool m_lookPending = false;
};
