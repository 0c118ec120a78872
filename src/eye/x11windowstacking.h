#pragma once

#include <QObject>
#include <QRect>
#include <memory>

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

    void setKeptAbove(bool above);
    bool isKeptAbove() const { return m_above; }

private:
    class ShowWatch;

    QWidget *const m_window;
    bool m_above = false;
    std::unique_ptr<ShowWatch> m_showWatch;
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

signals:
    void areaChanged();

private:
    class Listener;

    void setArea(const QRect &area);

    QRect m_area;
    std::unique_ptr<Listener> m_listener;
};
