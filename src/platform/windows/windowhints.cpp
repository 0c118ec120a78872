#include "platform/windowhints.h"

#include <QWidget>
#include <QWindow>
#include <windows.h>

void keepOffTaskbar(QWidget *window)
{
    // A tool window has no taskbar button, and Windows never hides it while another program is
    // active.
    window->setWindowFlag(Qt::Tool, true);
}

WindowManagerMove startWindowManagerMove(QWidget *window, QPoint,
                                         const std::function<void()> &catchUp)
{
    // The primary button, wherever the user has put it.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (!(GetAsyncKeyState(button) & 0x8000))
        return WindowManagerMove::ButtonUp;
    catchUp();
    // The toolkit hands the window to the system's own move, as a grabbed caption would be.
    return window->windowHandle() && window->windowHandle()->startSystemMove()
               ? WindowManagerMove::Started
               : WindowManagerMove::Refused;
}

void cancelWindowManagerMove(QWidget *)
{
    // The system's move ends with the button's release by itself.
}
