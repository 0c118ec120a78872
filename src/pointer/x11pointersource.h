#pragma once

#include "pointer/pointersource.h"

class QSocketNotifier;
struct _XDisplay;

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
    bool reportsMotion() const override { return m_display != nullptr; }
    void setMotionWatch(bool on) override;

private:
    void readEvents();

    _XDisplay *m_display = nullptr;
    int m_xinputOpcode = 0;
    bool m_watching = false;
    QSocketNotifier *m_notifier = nullptr;
};
