#include "eyepair.h"

#include "teyewindow.h"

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

const EyeOutline &EyePair::outline(EyeSide side) const
{
    return window(side)->outline();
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
    const QPoint docked(m_left->x() + m_left->width(), m_left->y());
    if (m_right->pos() != docked)
        m_right->move(docked);
}

bool EyePair::showFrame(EyeSide side, const QImage &frame)
{
    TEyeWindow *eye = window(side);
    return eye && eye->showFrame(frame);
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
