#pragma once

// What the X watchers of the benchmarks share: time since a start, a window's
// name and place, waiting for the next event, and a process's memory figures.

#include "procfigure.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <xcb/xcb.h>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

inline std::string windowName(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                    xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return name;
}

struct RootPoint
{
    int x = 0, y = 0;
};

// The middle of a window, in root coordinates.
inline RootPoint windowMiddle(xcb_connection_t *c, xcb_window_t window)
{
    RootPoint middle;
    if (xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        if (xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
                c,
                xcb_translate_coordinates(c, window, rootWindow(c), geometry->width / 2,
                                          geometry->height / 2),
                nullptr)) {
            middle = {at->dst_x, at->dst_y};
            std::free(at);
        }
        std::free(geometry);
    }
    return middle;
}

// The next event, waiting at most `ms` for one; null when none came or the connection broke.
inline xcb_generic_event_t *nextEvent(xcb_connection_t *c, double ms)
{
    const Clock::time_point start = Clock::now();
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(c))
            return event;
        const double left = ms - msSince(start);
        if (left <= 0 || xcb_connection_has_error(c))
            return nullptr;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left) + 1);
    }
}
