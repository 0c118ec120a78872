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
        connect(eye, &TEyeWindow::doubleClicked, this, &EyePair::doubleClicked);
        connect(eye, &TEyeWindow::menuRequested, this, &EyePair::menuRequested);
        eye->installEventFilter(this);
    }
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
    if (TEyeWindow *eye = window(side))
        eye->setVisible(visible);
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
    // In device pixels: logical places round on their own, and could leave a gap of one.
    const QRect left = m_left->deviceGeometry();
    m_right->moveToDevicePlace(QPoint(left.x() + left.width(), left.y()));
}

bool EyePair::showFrames(const EyeLook &look, QPoint pointer, const BlinkState &blink)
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
                             pointer, eyelidFrame(blink, side))) {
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
        emit placeChanged();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
