#pragma once

#include <QObject>
#include <QRect>
#include <memory>
#include <qwindowdefs.h>

class QWidget;

// Keeps a top-level window above ordinary windows, or lets it back among them,
// without hiding it. On X11 this is the window manager's above state: asked of
// the window manager while the window is shown, and written into the window's
// state before each showing, since window managers drop it with the window.
class WindowStacking
{
public:
    explicit WindowStacking(QWidget *window);
    ~WindowStacking();

    // Leaving the above state for the sake of the window `under` (0: none), the window
    // goes below it too: some window managers would leave it on top of its new layer.
    void setKeptAbove(bool above, WId under = 0);
    bool isKeptAbove() const { return m_above; }

private:
    class StateKeeper;

    QWidget *const m_window;
    bool m_above = false;
    std::unique_ptr<StateKeeper> m_keeper;
};

// The window that has the focus while it is full screen: its area on the screen in
// device pixels, empty while the focused window is not full screen. Told by the
// window manager's property changes, never polled.
class FullScreenWatch : public QObject
{
    Q_OBJECT

public:
    explicit FullScreenWatch(QObject *parent = nullptr);
    ~FullScreenWatch() override;

    QRect area() const { return m_area; }
    // The full-screen window itself; 0 while there is none.
    WId window() const { return m_window; }

signals:
    void areaChanged();

private:
    class Listener;

    void setWindow(WId window, const QRect &area);

    QRect m_area;
    WId m_window = 0;
    std::unique_ptr<Listener> m_listener;
};
