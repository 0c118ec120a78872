#pragma once

#include "pointer/pointersource.h"

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

// The pointer on an X server: its place by one query each time, and its motion
// through XInput 2 raw events on the root window, read only while watched, both
// on a private connection. Without XInput 2 no motion is reported, and the place
// is asked through the toolkit.
class X11PointerSource : public PointerSource
{
    Q_OBJECT

public:
    explicit X11PointerSource(QObject *parent = nullptr);
    ~X11PointerSource() override;

    QPoint position() override;
    bool reportsMotion() const override { return m_connection != nullptr; }
    void setMotionWatch(bool on) override;

private:
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_xinputOpcode = 0;
    bool m_watching = false;
    // Raw motion that came in with a reply, not yet reported.
    bool m_motionQueued = false;
    QSocketNotifier *m_notifier = nullptr;
};
