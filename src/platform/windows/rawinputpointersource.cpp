#include "platform/windows/rawinputpointersource.h"

namespace {
const wchar_t kWindowClass[] = L"Pupix2RawMouseInput";
// The generic desktop page's mouse, as HID numbers it.
constexpr USHORT kGenericDesktopPage = 0x01;
constexpr USHORT kMouseUsage = 0x02;
} // namespace

RawInputPointerSource::RawInputPointerSource(QObject *parent) : PointerSource(parent)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a second source registers it again
    m_window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                               nullptr);
    if (m_window)
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

RawInputPointerSource::~RawInputPointerSource()
{
    if (!m_window)
        return;
    setMotionWatch(false);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
}

QPoint RawInputPointerSource::position()
{
    POINT cursor;
    // Fails while the desktop is locked or another desktop is shown: the last place stands.
    if (GetCursorPos(&cursor))
        m_last = QPoint(cursor.x, cursor.y);
    return m_last;
}

void RawInputPointerSource::setMotionWatch(bool on)
{
    if (!m_window || on == m_watching)
        return;
    // Registered only while the tick sleeps: a moving mouse then costs no message of its own.
    if (registerMouse(on))
        m_watching = on;
}

bool RawInputPointerSource::registerMouse(bool on)
{
    RAWINPUTDEVICE mouse = {};
    mouse.usUsagePage = kGenericDesktopPage;
    mouse.usUsage = kMouseUsage;
    mouse.dwFlags = on ? RIDEV_INPUTSINK : RIDEV_REMOVE;
    mouse.hwndTarget = on ? m_window : nullptr;
    return RegisterRawInputDevices(&mouse, 1, sizeof mouse);
}

LRESULT CALLBACK RawInputPointerSource::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                        LPARAM lParam)
{
    if (message == WM_INPUT) {
        auto *source =
            reinterpret_cast<RawInputPointerSource *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (source && source->m_watching) {
            // One report wakes the tick; it polls the cursor from there.
            source->setMotionWatch(false);
            emit source->motionSeen();
        }
    }
    // Frees the raw input's buffer.
    return DefWindowProcW(window, message, wParam, lParam);
}
