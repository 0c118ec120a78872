#include "platform/windowstacking.h"

#include <QEvent>
#include <QWidget>
#include <windows.h>

namespace {
void putInTopmostOrder(QWidget *window, bool above)
{
    SetWindowPos(reinterpret_cast<HWND>(window->winId()), above ? HWND_TOPMOST : HWND_NOTOPMOST, 0,
                 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
} // namespace

// A native window made after the order was asked for takes it when first shown.
class WindowStacking::StateKeeper : public QObject
{
public:
    explicit StateKeeper(WindowStacking *owner) : m_owner(owner) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            putInTopmostOrder(m_owner->m_window, m_owner->m_above);
        return false;
    }

private:
    WindowStacking *const m_owner;
};

WindowStacking::WindowStacking(QWidget *window) : m_window(window)
{
}

WindowStacking::~WindowStacking() = default;

void WindowStacking::setKeptAbove(bool above, WId)
{
    if (above == m_above)
        return;
    m_above = above;
    if (!m_keeper) {
        m_keeper = std::make_unique<StateKeeper>(this);
        m_window->installEventFilter(m_keeper.get());
    }
    if (m_window->windowHandle())
        putInTopmostOrder(m_window, above);
}

// Full-screen programs are not followed here: the eyes stay topmost over them, and the
// watch never names a window.
class FullScreenWatch::Listener
{
};

FullScreenWatch::FullScreenWatch(QObject *parent) : QObject(parent)
{
}

FullScreenWatch::~FullScreenWatch() = default;
