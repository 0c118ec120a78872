/*
 * Waits for a set of windows through an event filter. The last outstanding paint or the timer
 * leads to finish, which runs the callback once and deletes the watch; with no windows, only the
 * timer does.
 */
#include "app/firstpaintwatch.h"

#include <QEvent>

FirstPaintWatch::FirstPaintWatch(const QList<QWidget *> &windows, int patience,
                                 std::function<void()> then)
    : QObject(windows.value(0)), m_then(std::move(then))
{
    for (QWidget *window : windows) {
        m_waiting.insert(window);
        window->installEventFilter(this);
    }
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, &FirstPaintWatch::finish);
    m_patience.start(patience);
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Removal succeeds only for a window's first paint, so repaints do not count.
    if (event->type() == QEvent::Paint && m_waiting.remove(watched) && m_waiting.isEmpty()) {
        // Queued: the paint reaches the screen before the turn that runs `then`.
        m_patience.stop();
        QTimer::singleShot(0, this, &FirstPaintWatch::finish);
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintWatch::finish()
{
    if (!m_then)
        return;
    for (QObject *window : std::as_const(m_waiting))
        window->removeEventFilter(this);
    // Emptied before the call, so a repeated finish returns at the top.
    const std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    deleteLater();
    then();
}
