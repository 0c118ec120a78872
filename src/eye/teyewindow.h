#pragma once

#include "eyedrag.h"
#include "eyehost.h"
#include "outline.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

// One eye: a borderless window cut to the eye's outline, showing the frames
// that the control panel composes for it. TLeftEye and TRightEye differ only in
// their Traits.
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
        const char *section;  // where the place is stored
        const char *leftName; // the name the left edge is read under
        bool storesSize;      // only the left eye keeps "width" and "height"
    };

    // Restores the stored place and size. Store errors propagate.
    void FormCreate();
    // Recomputes the outline from the host's settings, resizes and reshapes the window.
    void BuildOutline();
    // BuildOutline, then repaint at once.
    void refresh();
    // Shows a composed frame at (0, 0); a frame equal to the one shown costs nothing.
    void showFrame(const QImage &frame);
    // Hiding a shown window saves its place first, so that a store error
    // reaches the caller and leaves the window shown.
    void setVisible(bool visible) override;

    EyeSide side() const { return m_traits.side; }

protected:
    TEyeWindow(const Traits &traits, EyeHost *host);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void WMLButtonDown(const QPoint &globalPos);
    void FormDblClick();
    void FormHide();

    const Traits m_traits;
    EyeHost *const m_host;
    EyeOutline m_outline;
    QImage m_background; // what the window's own paint draws under the frame
    QImage m_frame;
    EyeDrag m_drag;
};
