#include "x11pointersource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

X11PointerSource::X11PointerSource(QObject *parent) : PointerSource(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &m_xinputOpcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return;
    }
    m_display = display;
    m_notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11PointerSource::readEvents);
}

X11PointerSource::~X11PointerSource()
{
    delete m_notifier;
    if (m_display)
        XCloseDisplay(m_display);
}

QPoint X11PointerSource::position()
{
    return QCursor::pos();
}

void X11PointerSource::setMotionWatch(bool on)
{
    if (!m_display || on == m_watching)
        return;
    m_watching = on;
    // Raw motion reaches the root window whichever window the pointer is over.
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
    if (on)
        XISetMask(bits, XI_RawMotion);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    XFlush(m_display);
}

void X11PointerSource::readEvents()
{
    bool moved = false;
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == m_xinputOpcode &&
            event.xcookie.evtype == XI_RawMotion)
            moved = true;
    }
    // One report per watch: a fast mouse must not wake the program per event.
    if (moved && m_watching) {
        setMotionWatch(false);
        emit motionSeen();
    }
}
