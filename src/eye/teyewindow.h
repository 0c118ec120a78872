#pragma once

#include "eyedrag.h"
#include "eyeplacesettings.h"
#include "outline.h"
#include "x11frameoutput.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>

// One eye: a borderless window cut to the eye's outline, showing the frames
// composed for it. TLeftEye and TRightEye differ only in their Traits.
class TEyeWindow : public QWidget
{
    Q_OBJECT

public:
    struct Traits
    {
        EyeSide side;
        const char *caption;
        QPoint designedPlace;
        QSize designedSize;
    };

    // Restores the stored place and size. Store errors propagate.
    void FormCreate();
    // Builds the outline of `shape` and gives the window its size and mask.
    void setShape(const EyeShape &shape);
    // The outline of the latest shape.
    const EyeOutline &outline() const { return m_outline; }
    // Shows a composed frame at (0, 0); a frame equal to the one shown costs
    // nothing. Returns whether the frame differed.
    bool showFrame(const QImage &frame);
    // Hiding a shown window saves its place first, so that a store error
    // reaches the caller and leaves the window shown.
    void setVisible(bool visible) override;

    EyeSide side() const { return m_traits.side; }

signals:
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

private:
    void WMLButtonDown(const QPoint &globalPos);
    void FormDblClick();
    void FormHide();
    bool putFrameOnScreen();
    void catchUpBackingStore();

    const Traits m_traits;
    EyeOutline m_outline;
    QImage m_background; // what the window's own paint draws under the frame
    QImage m_frame;
    EyeDrag m_drag;
    X11FrameOutput m_output{this};
    QPointer<QWindow> m_exposeWatch;
    bool m_storeBehind = false; // the screen shows a newer frame than the backing store
};
