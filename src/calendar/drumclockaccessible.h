#pragma once

#include <QAccessibleWidget>

class TDrumClock;

// The drum clock as a screen reader meets it: a text named 「時計」 whose
// content is the time on the face, read when the reader asks, so the clock
// announces nothing by itself four times a second.
class DrumClockAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DrumClockAccessible(TDrumClock *clock);

    // Lets the accessibility layer build this interface for every drum clock.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QString shownText() const;
};
