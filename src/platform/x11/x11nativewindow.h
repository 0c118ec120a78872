#pragma once

#include <QRect>
#include <functional>
#include <memory>

class QRegion;
class QWidget;

// An eye window's X11 window in the server's own pixels. Where the toolkit
// scales, its logical places and sizes round away device pixels: a shape
// scaled rect by rect leaves seams, and a window placed in logical pixels
// cannot always touch another one exactly. These calls skip the toolkit.
class X11NativeWindow
{
public:
    explicit X11NativeWindow(QWidget *window);
    ~X11NativeWindow();

    // Whether the window is an X11 window these calls reach.
    bool isAvailable() const;
    // The window's place on the screen and its size, asked of the X server.
    QRect geometry() const;
    // Moves the window's top-left corner to `place` on the screen.
    void move(const QPoint &place);
    // Makes `region` (device pixels, winding-filled) the window's shape.
    void setShape(const QRegion &region);
    // Calls `reparented` whenever a window manager puts the window into a frame of
    // its own. A window manager that starts beside the program takes over windows
    // already shown and may place them where they were before the program's last
    // move; the toolkit is not told, so its idea of the place can go stale.
    void watchReparenting(std::function<void()> reparented);

private:
    class ReparentWatch;

    QWidget *const m_window;
    std::unique_ptr<ReparentWatch> m_reparentWatch;
};
