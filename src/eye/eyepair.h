#pragma once

#include "eye/blinkstate.h"
#include "eye/dozelid.h"
#include "eye/eyeframecomposer.h"
#include "eye/eyelook.h"
#include "eye/outline.h"
#include "eye/teyewindow.h"
#include "eye/eyeside.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

// Both eye windows as one: the shapes pushed to them, the right eye docked to
// the left one, the frames composed for them, and their signals. Either window
// may be missing (not yet created, or already destroyed); every call then skips it.
class EyePair : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes the two windows and forwards their signals.
    void attach(TEyeWindow *left, TEyeWindow *right);

    bool isComplete() const { return m_left && m_right; }
    TEyeWindow *window(EyeSide side) const;

    // Gives the eye its shape; the window keeps its outline for drawing.
    void setShape(EyeSide side, const EyeShape &shape);

    // Hiding saves the eye's place first; a store error is raised and leaves the eye shown.
    void setVisible(EyeSide side, bool visible);
    // Hides the right eye, then the left one; a store error is raised and stops there.
    void hide();
    // Moves the right eye next to the left one's top right corner, exact in
    // device pixels, and draws it at the left one's ratio wherever it lies.
    void dock();
    // Lets the right eye take its own screen's ratio again.
    void undock();
    // Keeps both eyes above ordinary windows; an eye on the monitor of a focused
    // full-screen window steps below it for as long as that lasts.
    void setKeptAbove(bool above);
    // Composes both eyes' frames in their device pixels, looking at `pointer`
    // (device pixels of the screen) with the blink's lid, or the doze's over
    // both eyes while it is down, and shows those that changed. Returns whether
    // a window got a new frame.
    bool showFrames(const EyeLook &look, QPoint pointer, const BlinkState &blink,
                    const DozeLid &doze = {});

signals:
    // A window was moved, resized, shown or given a new outline.
    void placeChanged();
    void doubleClicked();
    void menuRequested(QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restack();

    QPointer<TEyeWindow> m_left;
    QPointer<TEyeWindow> m_right;
    EyeFrameComposer m_composers[2];
    bool m_keptAbove = false;
    FullScreenWatch *m_fullScreen = nullptr; // while kept above
};
