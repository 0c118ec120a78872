#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QRegion;
class QWidget;

// An eye window's native window in the window system's own pixels. Where the toolkit
// scales, its logical places and sizes round away device pixels: a shape
// scaled rect by rect leaves seams, and a window placed in logical pixels
// cannot always touch another one exactly. These calls skip the toolkit.
class NativeWindow
{
public:
    explicit NativeWindow(QWidget *window);
    ~NativeWindow();

    // Whether the window is a native window these calls reach.
    bool isAvailable() const;
    // The window's place on the screen and its size, asked of the window system.
    QRect geometry() const;
    // The pointer's place on the screen, asked of the window system.
    std::optional<QPoint> pointer() const;
    // Moves the window's top-left corner to `place` on the screen.
    void move(const QPoint &place);
    // Gives the window `size`, keeping its top-left corner.
    void resize(const QSize &size);
    // Asks the window manager to keep the window at `size` alone: the toolkit's size
    // hints, in whole logical pixels of the window's screen, may not hold it.
    void holdSize(const QSize &size);
    // Makes `region` (device pixels, winding-filled) the window's shape.
    void setShape(const QRegion &region);
    // Calls `placed` whenever the server or a window manager says the window was placed
    // or put into a frame of the window manager's own. A window manager that starts beside
    // the program takes over windows already shown and may place them where they were
    // before the program's last move, and its move of a window is reported to the
    // toolkit only where it ends elsewhere than the toolkit last heard: the toolkit's idea
    // of the place can go stale.
    void watchPlace(std::function<void()> placed);

private:
    class PlaceWatch;

    QWidget *const m_window;
    std::unique_ptr<PlaceWatch> m_placeWatch;
};
