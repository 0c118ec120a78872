// Starts a program on the current X display, waits for its window NAME, then
// opens its popup menu as a person does, over and over: an XTest right click
// in the middle of the window, and Escape once the menu is on screen. Prints
// for each opening the milliseconds from the button press to the menu painted.
// The menu is the override-redirect window mapped after the press; painted
// means the X server has seen drawing over all of it since it was mapped (the
// damage extension reports each drawing as it happens).
//
//   menuwatch [--openings N] [--settle MS] NAME -- PROGRAM [ARGS...]
//
// Prints one line: "openings <ms> <ms> ... dirty_kib <private dirty after the menus>";
// exit code 1 when a window did not come within 30 s or a menu within 30 s of its click. The
// program is ended with SIGTERM.

#include "xwatch.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
// What has been drawn into a window since it was last mapped: the bounding box
// of the drawings, which covers the window once all of it has been painted.
struct Drawn
{
    xcb_damage_damage_t damage = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    void clear() { left = top = right = bottom = 0; }
    void add(const xcb_rectangle_t &area)
    {
        if (right == left) {
            left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
            return;
        }
        left = std::min<int>(left, area.x), top = std::min<int>(top, area.y);
        right = std::max<int>(right, area.x + area.width);
        bottom = std::max<int>(bottom, area.y + area.height);
    }
    bool covers(const xcb_rectangle_t &window) const
    {
        return left <= 0 && top <= 0 && right >= window.width && bottom >= window.height;
    }
};

class Watcher
{
public:
    explicit Watcher(xcb_connection_t *c) : m_c(c), m_root(rootWindow(c))
    {
        const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &rootMask);
        m_damageEvent = xcb_get_extension_data(c, &xcb_damage_id)->first_event;
        std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Handles the events that come within `ms`, or until `stop` says so.
    template <typename Stop> bool waitFor(double ms, Stop stop)
    {
        const Clock::time_point start = Clock::now();
        while (!stop()) {
            xcb_generic_event_t *event = nextEvent(m_c, std::max(0.0, ms - msSince(start)));
            if (!event)
                return stop();
            handle(event);
            std::free(event);
        }
        return true;
    }

    void click(uint8_t button, int x, int y)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, x, y, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }
    void key(uint8_t keycode)
    {
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }

    xcb_window_t named = 0; // the watched program's window, once mapped
    std::string name;
    xcb_window_t menu = 0; // the menu mapped since the last press, if any
    bool menuShown = false;
    std::map<xcb_window_t, Drawn> drawn;

    bool menuPainted()
    {
        if (!menuShown)
            return false;
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, menu), nullptr);
        if (!geometry)
            return false;
        const bool covered =
            drawn[menu].covers(xcb_rectangle_t{0, 0, geometry->width, geometry->height});
        std::free(geometry);
        return covered;
    }

private:
    void handle(xcb_generic_event_t *event)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (e->parent == m_root && !drawn.count(e->window)) {
                // Its own map events, as a window manager reparents it into a frame.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(m_c, e->window, XCB_CW_EVENT_MASK, &mask);
                Drawn &d = drawn[e->window];
                d.damage = xcb_generate_id(m_c);
                xcb_damage_create(m_c, d.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(m_c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (e->override_redirect && drawn.count(e->window) && !menuShown) {
                menu = e->window;
                menuShown = true;
                drawn[menu].clear();
            } else if (!named && windowName(m_c, e->window) == name) {
                named = e->window;
            }
        } else if (type == XCB_UNMAP_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
            if (e->window == menu)
                menuShown = false;
        } else if (type == m_damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (auto found = drawn.find(e->drawable); found != drawn.end())
                found->second.add(e->area);
        }
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    uint8_t m_damageEvent = 0;
};

uint8_t escapeKeycode(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    uint8_t found = 0;
    if (mapping) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count * mapping->keysyms_per_keycode && !found; ++i) {
            if (syms[i] == 0xff1b) // XK_Escape
                found = setup->min_keycode + i / mapping->keysyms_per_keycode;
        }
        std::free(mapping);
    }
    return found;
}
} // namespace

int main(int argc, char *argv[])
{
    int openings = 11, settleMs = 1500, at = 1;
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0 && argv[at][2]; at += 2) {
        if (at + 1 >= argc)
            return 2;
        if (!std::strcmp(argv[at], "--openings"))
            openings = std::atoi(argv[at + 1]);
        else if (!std::strcmp(argv[at], "--settle"))
            settleMs = std::atoi(argv[at + 1]);
    }
    if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0) {
        std::fprintf(stderr, "usage: menuwatch [--openings N] [--settle MS] NAME -- PROGRAM "
                             "[ARGS...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) || !xcb_get_extension_data(c, &xcb_damage_id)->present ||
        !xcb_get_extension_data(c, &xcb_test_id)->present) {
        std::fprintf(stderr, "no X display with the damage and XTest extensions\n");
        return 2;
    }
    const uint8_t escape = escapeKeycode(c);
    Watcher watcher(c);
    watcher.name = argv[at];
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[at + 2], argv + at + 2);
        _exit(127);
    }
    const auto end = [&](int code) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        xcb_disconnect(c);
        return code;
    };
    if (!watcher.waitFor(30000, [&] { return watcher.named != 0; })) {
        std::fprintf(stderr, "no window named %s\n", argv[at]);
        return end(1);
    }
    watcher.waitFor(settleMs, [] { return false; });
    const RootPoint middle = windowMiddle(c, watcher.named);

    std::vector<double> times;
    for (int i = 0; i < openings; ++i) {
        const Clock::time_point press = Clock::now();
        watcher.click(3, middle.x, middle.y);
        if (!watcher.waitFor(30000, [&] { return watcher.menuPainted(); })) {
            std::fprintf(stderr, "no menu painted after opening %d\n", i + 1);
            return end(1);
        }
        times.push_back(msSince(press));
        watcher.key(escape);
        watcher.waitFor(5000, [&] { return !watcher.menuShown; });
        watcher.waitFor(300, [] { return false; });
    }
    std::printf("openings");
    for (double ms : times)
        std::printf(" %.1f", ms);
    std::printf(" dirty_kib %ld\n",
                procFigureKib(std::to_string(child), "smaps_rollup", "Private_Dirty"));
    return end(0);
}
