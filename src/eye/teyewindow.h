#pragma once

#include "eye/eyedrag.h"
#include "eye/eyeside.h"
#include "eye/outline.h"
#include "platform/frameoutput.h"
#include "platform/nativewindow.h"
#include "platform/windowstacking.h"
#include "settings/eyeplacesettings.h"
#include "settings/seenvalues.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <optional>

// One eye: a borderless window cut to the eye's outline, showing the frames
// composed for it. TLeftEye and TRightEye differ only in their Traits.
class TEyeWindow : public QWidget
{
    Q_OBJECT

public:
    struct Traits
    {
        EyeSide side;
        EyeSection section; // where the place is stored
        const char *caption;
        QPoint designedPlace;
        QSize designedSize;
    };

    // Restores the stored place and size. Store errors propagate.
    void FormCreate();
    // Builds the outline of `shape` (logical pixels) at the window's device pixel
    // ratio and gives the window its size and mask.
    void setShape(const EyeShape &shape);
    // Builds the outline at `ratio` rather than at the ratio of the window's own screen,
    // with the window's device size as on a screen of that ratio; none goes back to its
    // own. Where the native window cannot be reached, the window keeps to its own.
    void followRatio(std::optional<qreal> ratio);
    // The outline of the latest shape, in the window's device pixels.
    const EyeOutline &outline() const { return m_outline; }
    // The device pixel ratio the outline was built for.
    qreal ratio() const { return m_ratio; }
    // The window's place and size on the screen in device pixels.
    QRect deviceGeometry() const;
    // The window's top-left corner on the screen in logical pixels, asked of the X server
    // while it is shown: a window manager taking the window over can leave the toolkit
    // reporting another place (openbox and Qt 6.4 report 0,0 when the program is idle then).
    QPoint place() const;
    // The same as last heard from the X server, without asking it again.
    QPoint knownPlace() const;
    // What the store held of this eye's place when the window last read or wrote it.
    const SeenValues &seenValues() const { return m_seen; }
    // Puts the window's top-left corner at `place`, in device pixels.
    void moveToDevicePlace(const QPoint &place);
    // The size, in device pixels, of the frames this window shows when it
    // composes its own: its outline's, or the window's own before the first shape.
    QSize frameSize() const;
    // Shows a frame composed in device pixels at (0, 0); a frame equal to the
    // one shown costs nothing. Returns whether the frame differed.
    bool showFrame(const QImage &frame);
    // Shows a frame that differs from the one shown only in `changed` (device pixels),
    // putting just that part on the screen; a frame of another size is shown whole.
    void showFrame(const QImage &frame, const QRegion &changed);
    // Hides a shown window after saving its place; a store error is raised to the caller and
    // leaves the window shown.
    void hideSavingPlace();
    // Hidden by the toolkit (a close from the window manager) the same way, the error
    // reported here.
    void setVisible(bool visible) override;

    // Above ordinary windows, or among them (below the window `under`, if any),
    // changed while the window stays shown.
    void setKeptAbove(bool above, WId under = 0) { m_stacking.setKeptAbove(above, under); }
    bool isKeptAbove() const { return m_stacking.isKeptAbove(); }

    EyeSide side() const { return m_traits.side; }

signals:
    // The outline was built anew (a new shape, or a screen of another ratio): the
    // frames composed for the old one no longer fit.
    void outlineChanged();
    void doubleClicked();
    // The eye's popup menu is asked for at globalPos.
    void menuRequested(QPoint globalPos);

protected:
    explicit TEyeWindow(const Traits &traits);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void WMLButtonDown(const QPoint &pointer);
    // The window's top-left corner asked of the server, in its pixels.
    QPoint serverPlace() const;
    // Where the event found the pointer, in the server's pixels where the window is an
    // X11 window reached directly (else in logical pixels, as the window's own place).
    QPoint pointerPlace(const QMouseEvent *event) const;
    void FormDblClick();
    void FormHide();
    bool putFrameOnScreen(const QRegion &changed);
    void catchUpBackingStore();
    void applyShape();
    qreal outlineRatio() const;
    // Whether the window's logical pixels or its frame's are not the server's.
    bool isScaled() const;
    void watchScreen();
    void copyToBackingStore(const QRect &area, bool withBackground);

    const Traits m_traits;
    SeenValues m_seen; // what the store held of this eye's place as last read or written
    std::optional<EyeShape> m_shape; // logical pixels
    qreal m_ratio = 1.0;             // the outline's
    qreal m_windowRatio = 1.0;       // the toolkit's for the window, as the outline was built
    std::optional<qreal> m_followedRatio;
    EyeOutline m_outline;
    QImage m_background; // what the window's own paint draws under the frame
    QImage m_frame;
    EyeDrag m_drag;
    FrameOutput m_output{this};
    NativeWindow m_native{this};
    WindowStacking m_stacking{this};
    mutable std::optional<QRect>
        m_deviceGeometry; // asked of the server after each move or reparent
    QPointer<QWindow> m_screenWatch;
    QPointer<QWindow> m_exposeWatch;
    bool m_storeBehind = false; // the screen shows a newer frame than the backing store
};
