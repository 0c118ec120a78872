#include "platform/nativewindow.h"

#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <vector>
#include <windows.h>

// The window in physical pixels, the program being aware of each monitor's scale: a scaled
// window's region is given whole, never rect by rect through the toolkit's scaling.
class NativeWindow::PlaceWatch
{
};

namespace {
HWND nativeHandle(QWidget *window)
{
    return window->windowHandle() ? reinterpret_cast<HWND>(window->winId()) : nullptr;
}
} // namespace

NativeWindow::NativeWindow(QWidget *window) : m_window(window)
{
}

NativeWindow::~NativeWindow() = default;

void NativeWindow::watchPlace(std::function<void()>)
{
    // No window manager puts a Windows window into a frame of its own, and the toolkit
    // hears of every move.
}

bool NativeWindow::isAvailable() const
{
    return m_window->windowHandle() != nullptr;
}

QRect NativeWindow::geometry() const
{
    const HWND window = nativeHandle(m_window);
    RECT rect;
    if (!window || !GetWindowRect(window, &rect))
        return {};
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

std::optional<QPoint> NativeWindow::pointer() const
{
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return std::nullopt;
    return QPoint(cursor.x, cursor.y);
}

void NativeWindow::resize(const QSize &size)
{
    if (const HWND window = nativeHandle(m_window))
        SetWindowPos(window, nullptr, 0, 0, size.width(), size.height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeWindow::holdSize(const QSize &size)
{
    // Windows holds a window to the toolkit's minimum and maximum, which lie on either
    // side of the size: the size itself is the window's to take.
    resize(size);
}

void NativeWindow::move(const QPoint &place)
{
    if (const HWND window = nativeHandle(m_window))
        SetWindowPos(window, nullptr, place.x(), place.y(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeWindow::setShape(const QRegion &region)
{
    const HWND window = nativeHandle(m_window);
    if (!window)
        return;
    // One region made from all the rects at once.
    std::vector<char> data(sizeof(RGNDATAHEADER) + sizeof(RECT) * region.rectCount());
    auto *header = reinterpret_cast<RGNDATAHEADER *>(data.data());
    auto *rects = reinterpret_cast<RECT *>(data.data() + sizeof(RGNDATAHEADER));
    const QRect bounds = region.boundingRect();
    *header = {sizeof(RGNDATAHEADER),
               RDH_RECTANGLES,
               static_cast<DWORD>(region.rectCount()),
               0,
               {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1}};
    int i = 0;
    for (const QRect &r : region)
        rects[i++] = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    const HRGN shape = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                       reinterpret_cast<const RGNDATA *>(data.data()));
    // The window owns the region from here on.
    if (shape && !SetWindowRgn(window, shape, TRUE))
        DeleteObject(shape);
}
