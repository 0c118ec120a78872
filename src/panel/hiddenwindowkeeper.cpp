#include "panel/hiddenwindowkeeper.h"

#include "platform/withdrawnwindow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

HiddenWindowKeeper::HiddenWindowKeeper(QWidget *window)
    : QObject(window), m_window(window), m_place(window->geometry().topLeft())
{
}

QPoint HiddenWindowKeeper::place() const
{
    return m_window->isVisible() ? m_window->geometry().topLeft() : m_place;
}

void HiddenWindowKeeper::setPlace(QPoint place)
{
    m_place = place;
    m_window->setGeometry(QRect(place, m_window->size()));
}

void HiddenWindowKeeper::aboutToShow()
{
    // The window manager may have moved the withdrawn window since: back to
    // where it was left, the client area's corner, whatever the frame. The
    // toolkit may not have heard of that move (mutter under Wayland) and would
    // then send nothing, so the native window is put there as well.
    m_window->setGeometry(QRect(m_place, m_window->size()));
    if (QWindow *native = m_window->windowHandle())
        placeNativeWindow(native, m_place);
}

void HiddenWindowKeeper::aboutToHide()
{
    // Read while the window is still managed: once withdrawn, its place is the
    // window manager's choice.
    m_place = m_window->geometry().topLeft();
    watchNativeWindow();
}

void HiddenWindowKeeper::watchNativeWindow()
{
    QWindow *native = m_window->windowHandle();
    if (!native || native == m_watched)
        return;
    m_watched = native;
    native->installEventFilter(this);
}

bool HiddenWindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // A window manager that maps the window late (GNOME with XWayland takes up
    // to seconds) shows it after the program hid it: it is withdrawn again at once.
    if (watched == m_watched && event->type() == QEvent::Expose && !m_window->isVisible() &&
        m_watched->isExposed())
        withdrawNativeWindow(m_watched);
    return QObject::eventFilter(watched, event);
}
