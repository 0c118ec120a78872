#pragma once

#include "pointer/pointersource.h"

#include <windows.h>

// The cursor's place read with GetCursorPos at each tick (physical pixels, the program being
// aware of each monitor's scale), and the mouse's raw input, received in the background too,
// reported as motion while watched: a still desktop wakes nothing.
class RawInputPointerSource : public PointerSource
{
    Q_OBJECT

public:
    explicit RawInputPointerSource(QObject *parent = nullptr);
    ~RawInputPointerSource() override;

    QPoint position() override;
    bool reportsMotion() const override { return m_window != nullptr; }
    void setMotionWatch(bool on) override;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    bool registerMouse(bool on);

    HWND m_window = nullptr; // message-only, the raw input's target
    bool m_watching = false;
    QPoint m_last;
};
