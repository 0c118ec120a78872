/* A native Wayland window of a given size, and pointer motion injected
 * through KWin's fake-input protocol, both driven from stdin:
 *   abs X Y    move the pointer to X, Y (real motion, not a warp)
 *   rel DX DY  move it by DX, DY
 * Prints "ready" once the window is shown, and "ok" after each command once
 * KWin has taken it. */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"
#include "xdg-shell-client-protocol.h"

/* Filled in by global_added() during the first roundtrip in main(); whatever the compositor does
   not offer stays null. */
static struct wl_compositor *compositor;
static struct wl_shm *shm;
static struct xdg_wm_base *wm_base;
static struct org_kde_kwin_fake_input *fake_input;
/* Set by surface_configure(); main() waits for it before giving the window a buffer. */
static int configured;

/* Called once for each global the compositor announces. A fake input older than version 3 is left
   unbound, so main() stops just as if it had not been offered. */
static void global_added(void *data, struct wl_registry *registry, uint32_t name,
                         const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

/* Answers the compositor's check that the client is alive. It runs only while events are
   dispatched, which is one reason main() watches the display as well as stdin. */
static void ping(void *data, struct xdg_wm_base *base, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {ping};

static void surface_configure(void *data, struct xdg_surface *surface, uint32_t serial)
{
    (void)data;
    /* xdg-shell wants the configure acknowledged before a buffer is committed for it, so this
       comes before the flag that lets main() go on. */
    xdg_surface_ack_configure(surface, serial);
    configured = 1;
}

static const struct xdg_surface_listener surface_listener = {surface_configure};

/* Shares memory with the compositor through an anonymous file. A pixel takes 4 bytes, so 1200 by
   720 has a stride of 4800 and a size of 3456000. */
static struct wl_buffer *grey_buffer(int width, int height)
{
    const int stride = width * 4, size = stride * height;
    const int fd = memfd_create("wlpointer", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return NULL;
    void *pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return NULL;
    /* The same value in each byte gives equal red, green and blue, hence grey; the fourth byte is
       unused in XRGB8888. */
    memset(pixels, 0x80, size);
    /* The pixels stay in the file, so the mapping is not needed once they are written. */
    munmap(pixels, size);
    struct wl_shm_pool *pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer *buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    /* The buffer keeps the pool's memory alive, and libwayland sent its own duplicate of the
       descriptor, so both can be let go here. */
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

/* Returns -1 for a line of neither form and for a lost connection; main() ends the program on
   both. */
static int command(struct wl_display *display, const char *line)
{
    double x, y;
    if (sscanf(line, "abs %lf %lf", &x, &y) == 2)
        org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x),
                                                        wl_fixed_from_double(y));
    else if (sscanf(line, "rel %lf %lf", &x, &y) == 2)
        org_kde_kwin_fake_input_pointer_motion(fake_input, wl_fixed_from_double(x),
                                               wl_fixed_from_double(y));
    else
        return -1;
    /* The compositor handles requests in order, so its answer to the roundtrip means the motion
       before it has been handled. */
    return wl_display_roundtrip(display) < 0 ? -1 : 0;
}

int main(int argc, char **argv)
{
    /* The sizes count only when both are given; a width alone leaves 1200 by 720. */
    const int width = argc > 2 ? atoi(argv[1]) : 1200, height = argc > 2 ? atoi(argv[2]) : 720;
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wlpointer: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Runs global_added() for the globals on offer, so the pointers can be checked straight after. */
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base || !fake_input) {
        fprintf(stderr, "wlpointer: missing globals (fake input offered: %s)\n",
                fake_input ? "yes" : "no");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "pupix2 tests", "pointer motion");
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);

    struct wl_surface *surface = wl_compositor_create_surface(compositor);
    struct xdg_surface *xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel *toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_set_title(toplevel, "wlpointer");
    /* The first commit carries no buffer: it asks for the configure event that the loop below
       waits for. */
    wl_surface_commit(surface);
    while (!configured)
        if (wl_display_dispatch(display) < 0)
            return 1;
    wl_surface_attach(surface, grey_buffer(width, height), 0, 0);
    wl_surface_commit(surface);
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[128];
    size_t used = 0;
    struct pollfd fds[2] = {{0, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    for (;;) {
        /* Sends what is still queued, such as a pong, before poll() goes to sleep. */
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return 1;
        /* Dispatching without waiting input would block and leave stdin unread. */
        if (fds[1].revents & POLLIN && wl_display_dispatch(display) < 0)
            return 1;
        if (fds[1].revents & (POLLHUP | POLLERR))
            return 1;
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        /* Leaves one byte for the terminator. The text is added after whatever part of a line is
           still waiting. */
        const ssize_t got = read(0, line + used, sizeof line - 1 - used);
        /* End of input is the normal way to stop, and the exit code is 0. */
        if (got <= 0)
            return 0;
        used += (size_t)got;
        line[used] = '\0';
        char *end;
        /* One read may bring several commands or half of one, so whole lines are taken out and the
           rest is kept. */
        while ((end = strchr(line, '\n'))) {
            *end = '\0';
            if (command(display, line) < 0)
                return 1;
            printf("ok\n");
            fflush(stdout);
            used -= (size_t)(end + 1 - line);
            /* With "abs 1 2", a newline and "rel" in the buffer, used falls from 11 to 3, and 4
               bytes move so that the terminator comes along. */
            memmove(line, end + 1, used + 1);
        }
        /* A line of 127 bytes without a newline leaves no room. Another read would ask for 0 bytes
           and look like the end of input. */
        if (used == sizeof line - 1)
            return 1;
    }
}
