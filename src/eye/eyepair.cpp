#include "eye/eyepair.h"

#include "eye/eyescale.h"
#include "eye/framerenderer.h"
#include "eye/teyewindow.h"

#include <QEvent>

void EyePair::attach(TEyeWindow *left, TEyeWindow *right)
{
    m_left = left;
    m_right = right;
    for (TEyeWindow *eye : {left, right}) {
        if (!eye)
            continue;
        connect(eye, &TEyeWindow::outlineChanged, this, &EyePair::placeChanged);
        connect(eye, &TEyeWindow::doubleClicked, this, &EyePair::doubleClicked);
        connect(eye, &TEyeWindow::menuRequested, this, &EyePair::menuRequested);
        eye->installEventFilter(this);
    }
    restack();
}

TEyeWindow *EyePair::window(EyeSide side) const
{
    return side == EyeSide::Left ? m_left.data() : m_right.data();
}

void EyePair::setShape(EyeSide side, const EyeShape &shape)
{
    if (TEyeWindow *eye = window(side))
        eye->setShape(shape);
}

void EyePair::setVisible(EyeSide side, bool visible)
{
    TEyeWindow *eye = window(side);
    if (!eye)
        return;
    if (visible)
        eye->show();
    else
        eye->hideSavingPlace();
}

void EyePair::hide()
{
    setVisible(EyeSide::Right, false);
    setVisible(EyeSide::Left, false);
}

void EyePair::dock()
{
    if (!isComplete())
        return;
    // Drawn at the left eye's ratio, so that the pair stays one size when the right
    // eye's centre lies on a monitor of another scale.
    m_right->followRatio(m_left->ratio());
    // In device pixels: logical places round on their own, and could leave a gap of one.
    const QRect left = m_left->deviceGeometry();
    m_right->moveToDevicePlace(QPoint(left.x() + left.width(), left.y()));
}

void EyePair::undock()
{
    if (m_right)
        m_right->followRatio(std::nullopt);
}

void EyePair::setKeptAbove(bool above)
{
    m_keptAbove = above;
    // Full-screen windows matter only to eyes kept above: the watch lives as long as that.
    if (above && !m_fullScreen) {
        m_fullScreen = new FullScreenWatch(this);
        connect(m_fullScreen, &FullScreenWatch::areaChanged, this, &EyePair::restack);
    } else if (!above) {
        delete m_fullScreen;
        m_fullScreen = nullptr;
    }
    restack();
}

// An eye whose centre lies on the focused full-screen window, which covers its
// monitor, gives way to it; an eye on another monitor stays above.
void EyePair::restack()
{
    const QRect fullScreen = m_fullScreen ? m_fullScreen->area() : QRect();
    for (TEyeWindow *eye : {m_left.data(), m_right.data()}) {
        if (!eye)
            continue;
        const bool covered = fullScreen.contains(eye->deviceGeometry().center());
        eye->setKeptAbove(m_keptAbove && !covered, covered ? m_fullScreen->window() : 0);
    }
}

bool EyePair::showFrames(const EyeLook &look, QPoint pointer, const BlinkState &blink,
                         const DozeLid &doze)
{
    if (!isComplete())
        return false;
    // Both eyes are composed at the left eye's size and look from the same centre
    // in it; an eye on a screen of another ratio is composed at its own.
    const QSize leftBitmap = m_left->frameSize();
    bool changed = false;
    for (const EyeSide side : {EyeSide::Left, EyeSide::Right}) {
        TEyeWindow *eye = window(side);
        const QSize bitmap = eye->ratio() == m_left->ratio() ? leftBitmap : eye->frameSize();
        const QPoint eyeCentre =
            eye->deviceGeometry().topLeft() + QPoint(bitmap.width() / 2, bitmap.height() / 2);
        EyeFrameComposer &composer = m_composers[side == EyeSide::Left ? 0 : 1];
        if (composer.compose(bitmap, eye->outline(), deviceLook(look, eye->ratio()), eyeCentre,
                             pointer, doze.isDown() ? doze.frame : eyelidFrame(blink, side))) {
            eye->showFrame(composer.frame(), composer.changed());
            changed = true;
        }
    }
    return changed;
}

bool EyePair::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // Dragged onto another monitor, an eye may come out from under a full-screen window.
        // Queued: the window learns its new place after its filters have seen the event.
        if (m_fullScreen && !m_fullScreen->area().isEmpty())
            QMetaObject::invokeMethod(this, &EyePair::restack, Qt::QueuedConnection);
        emit placeChanged();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
