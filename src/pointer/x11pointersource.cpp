#include "pointer/x11pointersource.h"

#include "pointer/screendevicepoint.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <cstdlib>
#include <xcb/xcb.h>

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
    // On the private connection the reply is read by this thread alone; through
    // the toolkit's connection its reader thread would be woken to hand it over.
    // The server's own pixels, which the eyes' places are measured in at every scale.
    if (!m_display)
        return screenDevicePoint(QCursor::pos());
    xcb_connection_t *connection = XGetXCBConnection(m_display);
    const auto cookie = xcb_query_pointer(connection, DefaultRootWindow(m_display));
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(connection, cookie, nullptr);
    if (!reply)
        return screenDevicePoint(QCursor::pos());
    const QPoint place(reply->root_x, reply->root_y);
    std::free(reply);
    // Motion read with the reply waits in the queue, where the socket's notifier cannot see it.
    if (m_watching && XPending(m_display) > 0)
        QMetaObject::invokeMethod(this, &X11PointerSource::readEvents, Qt::QueuedConnection);
    return place;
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
