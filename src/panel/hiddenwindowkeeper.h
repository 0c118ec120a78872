#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class QWindow;

// Keeps a framed top-level window's place and visibility the program's own
// while the window is hidden. Window managers put a withdrawn window where its
// frame stood (mutter: the title bar's height higher), and some map a window
// after the program has already hidden it again; neither may reach the place
// the program stores or leave the hidden window on the screen.
class HiddenWindowKeeper : public QObject
{
    Q_OBJECT

public:
    explicit HiddenWindowKeeper(QWidget *window);

    // The client area's top-left corner: where the window is while it is
    // shown, where it was left while it is hidden.
    QPoint place() const;
    // Puts the window's client area at `place`, shown or hidden.
    void setPlace(QPoint place);

    // Call just before the window's visibility changes: hiding keeps the place
    // it leaves, showing puts the window back there.
    void aboutToShow();
    void aboutToHide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchNativeWindow();

    QWidget *m_window;
    QPoint m_place;
    QPointer<QWindow> m_watched;
};
