// Starts a program on the current X display and prints, in milliseconds from
// the spawn, when each named top-level window was mapped and when it was first
// painted, then its peak memory. Painted means: the X server reported drawing
// into the window after it was mapped, and the window then holds more than one
// colour (a background fill alone is not a paint). The damage extension tells
// of each drawing as it happens, so the figures do not depend on how often the
// watcher asks.
//
//   startwatch [--settle MS] [--timeout MS] NAME[,NAME...] -- PROGRAM [ARGS...]
//
// Prints one line: "mapped <ms> painted <ms> rss_kib <peak> dirty_kib <private dirty>
// pss_kib <pss>", where mapped and painted are those of the last of the named windows;
// exit code 1 on a timeout. The program is ended with SIGTERM after `--settle` ms more
// (memory is read just before: private dirty memory is what the program itself wrote,
// PSS its share of every page it maps).

#include "xwatch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

struct Watched
{
    bool mapped = false;
    double mappedMs = -1;
    double paintedMs = -1;
    xcb_damage_damage_t damage = 0;
};

// More than one pixel value in the window: something was drawn, not only a fill.
bool holdsDrawing(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return false;
    const uint16_t width = geometry->width, height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!image)
        return false;
    const auto *words = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    bool two = false;
    for (int i = 1; i < count && !two; ++i)
        two = (words[i] & 0xffffff) != (words[0] & 0xffffff);
    std::free(image);
    return two;
}
} // namespace

int main(int argc, char *argv[])
{
    int settleMs = 0, timeoutMs = 20000, at = 1;
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0 && argv[at][2]; at += 2) {
        if (at + 1 >= argc)
            return 2;
        if (!std::strcmp(argv[at], "--settle"))
            settleMs = std::atoi(argv[at + 1]);
        else if (!std::strcmp(argv[at], "--timeout"))
            timeoutMs = std::atoi(argv[at + 1]);
    }
    if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0) {
        std::fprintf(stderr, "usage: startwatch [--settle MS] [--timeout MS] NAME[,NAME...] -- "
                             "PROGRAM [ARGS...]\n");
        return 2;
    }
    std::set<std::string> names;
    for (std::string list = argv[at]; !list.empty();) {
        const auto comma = list.find(',');
        names.insert(list.substr(0, comma));
        list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
    }

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damageExtension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "the X server has no damage extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = rootWindow(c);
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[at + 2], argv + at + 2);
        _exit(127);
    }

    // Top-levels are made as children of the root, before a window manager reparents them.
    std::map<xcb_window_t, Watched> windows;
    const auto watch = [&](xcb_window_t window) {
        if (windows.count(window))
            return;
        Watched &w = windows[window];
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        w.damage = xcb_generate_id(c);
        xcb_damage_create(c, w.damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        // A program quicker than the watcher may have mapped and drawn it already.
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
            w.mapped = true;
            w.mappedMs = msSince(start);
            if (holdsDrawing(c, window))
                w.paintedMs = w.mappedMs;
        }
        std::free(attributes);
        xcb_flush(c);
    };
    const auto done = [&](double Watched::*field, double *last) {
        std::set<std::string> seen;
        double latest = 0;
        for (auto &[window, w] : windows) {
            if (w.*field < 0)
                continue;
            const std::string name = windowName(c, window);
            if (names.count(name) && !seen.count(name)) {
                seen.insert(name);
                latest = std::max(latest, w.*field);
            }
        }
        *last = latest;
        return seen.size() == names.size();
    };

    double mappedMs = -1, paintedMs = -1;
    bool allPainted = false;
    const int fd = xcb_get_file_descriptor(c);
    while (!allPainted && msSince(start) < timeoutMs) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            if (xcb_connection_has_error(c))
                break;
            continue;
        }
        const double now = msSince(start);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (e->parent == root) {
                watch(e->window);
                allPainted = done(&Watched::paintedMs, &paintedMs);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (auto found = windows.find(e->window);
                found != windows.end() && !found->second.mapped) {
                found->second.mapped = true;
                found->second.mappedMs = now;
            }
        } else if (type == damageExtension->first_event + XCB_DAMAGE_NOTIFY) {
            const auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            xcb_damage_subtract(c, e->damage, XCB_NONE, XCB_NONE);
            if (auto found = windows.find(e->drawable); found != windows.end()) {
                Watched &w = found->second;
                if (w.mapped && w.paintedMs < 0 && holdsDrawing(c, e->drawable)) {
                    w.paintedMs = now;
                    allPainted = done(&Watched::paintedMs, &paintedMs);
                }
            }
        }
        std::free(event);
    }
    done(&Watched::mappedMs, &mappedMs);

    if (settleMs > 0)
        usleep(settleMs * 1000);
    const std::string process = std::to_string(child);
    const long rss = procFigureKib(process, "status", "VmHWM");
    const long dirty = procFigureKib(process, "smaps_rollup", "Private_Dirty");
    const long pss = procFigureKib(process, "smaps_rollup", "Pss");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("mapped %.1f painted %.1f rss_kib %ld dirty_kib %ld pss_kib %ld\n", mappedMs,
                allPainted ? paintedMs : -1.0, rss, dirty, pss);
    xcb_disconnect(c);
    return allPainted ? 0 : 1;
}
