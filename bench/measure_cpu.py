#!/usr/bin/env python3
"""CPU time and peak memory of the real pupix2 on a private Xvfb display.

Starts the program with an empty settings store (the end-to-end harness gives
it its own display, HOME and settings folder), lets it settle, then measures
the CPU time the program itself uses (user + system, from /proc/<pid>/stat)
over a stretch with the pointer still and a stretch with the pointer moving
every 50 ms, with the calendar hidden; then shows the calendar through
the extras menu and measures a still stretch again, so the difference is
what its running clock costs.  The pointer is warped from this process over
its own X connection, so the mover's cost is not the program's.  Prints a
table; never fails on slowness.

    python3 bench/measure_cpu.py [--seconds N] [--binary PATH] [--window-manager]
"""

import argparse
import math
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

import xwire                                        # noqa: E402
from harness import PANEL_TITLE, SCREEN, Session    # noqa: E402
from test_extras import CALENDAR_TITLE, choose_extra  # noqa: E402
from test_panel import PUPIL_SIZE_LABEL, client_origin  # noqa: E402
from test_panel import centre as rect_centre  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MOVE_INTERVAL = 0.05
SETTLE_SECONDS = 3.0


def cpu_seconds(pid):
    """User plus system time the process has used so far, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    # The command name is in parentheses and may hold blanks: count from after it.
    fields = stat[stat.rindex(")") + 2:].split()
    utime, stime = int(fields[11]), int(fields[12])
    return (utime + stime) / CLOCK_TICKS


def wakeups(pid):
    """Context switches of all the program's threads so far: each time one of
    them slept and was woken (a timer, an event) or was put aside."""
    total = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
            for line in f:
                name, _, rest = line.partition(":")
                if name in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                    total += int(rest)
    return total


def memory_kib(pid):
    """(peak resident set, current resident set) in KiB."""
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name in ("VmHWM", "VmRSS"):
                values[name] = int(rest.split()[0])
    return values.get("VmHWM"), values.get("VmRSS")


def measure(pid, seconds, step=None):
    """(wall seconds, CPU seconds, wake-ups) of the program over `seconds`;
    step(i), if given, runs every MOVE_INTERVAL on a fixed schedule."""
    start_cpu, start_wakeups, start = cpu_seconds(pid), wakeups(pid), time.monotonic()
    end = start + seconds
    i = 0
    while True:
        now = time.monotonic()
        if now >= end:
            break
        if step is None:
            time.sleep(min(1.0, end - now))
            continue
        step(i)
        i += 1
        time.sleep(max(0.0, min(start + i * MOVE_INTERVAL, end) - time.monotonic()))
    return (time.monotonic() - start, cpu_seconds(pid) - start_cpu,
            wakeups(pid) - start_wakeups)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60.0,
                        help="length of each measured stretch (default 60)")
    parser.add_argument("--binary", help="the program (default: PUPIX2_BIN or build/pupix2)")
    parser.add_argument("--window-manager", action="store_true", help="run openbox as well")
    args = parser.parse_args()

    with Session(binary=args.binary, window_manager=args.window_manager) as s:
        left = s.wait_window("LeftEye")
        s.wait_window("RightEye")
        s.wait_window(PANEL_TITLE)
        pid = s.program.pid
        time.sleep(SETTLE_SECONDS)
        lx, ly, lw, lh = s.window_geometry(left)
        centre = (lx + lw, ly + lh // 2)
        s.move_pointer(SCREEN[0] // 2, SCREEN[1] // 2)

        rows = [("pointer still, calendar hidden",) + measure(pid, args.seconds)]

        with xwire.Connection(s.display) as conn:
            radius = 200

            def warp(i):
                # Round the eyes, a new place every time, so every tick draws a new frame.
                angle = i * 0.37
                conn.warp_pointer(int(centre[0] + radius * math.cos(angle)),
                                  max(0, int(centre[1] + radius * math.sin(angle))))
            rows.append(("pointer moving every %d ms, calendar hidden" % (MOVE_INTERVAL * 1000),)
                        + measure(pid, args.seconds, warp))

        panel = s.wait_window(PANEL_TITLE)
        ox, oy = client_origin(s, panel)
        cx, cy = rect_centre(PUPIL_SIZE_LABEL)
        choose_extra(s, (ox + cx, oy + cy), "calendar", "keys")
        calendar = s.wait_window(CALENDAR_TITLE)
        s.move_pointer(SCREEN[0] // 2, SCREEN[1] // 2)
        time.sleep(SETTLE_SECONDS)
        rows.append(("pointer still, calendar shown",) + measure(pid, args.seconds))

        if args.window_manager:
            # Closed by the user: back to the hidden calendar's single timer.
            s.key("alt+F4", window=calendar)
            s.wait_window_gone(calendar)
            time.sleep(SETTLE_SECONDS)
            rows.append(("pointer still, calendar closed again",) + measure(pid, args.seconds))

        peak, current = memory_kib(pid)
        version = s.binary
        s.terminate()

    print("program %s, Xvfb %dx%d%s" % (version, SCREEN[0], SCREEN[1],
                                        ", openbox" if args.window_manager else ""))
    print("%-46s %8s %10s %10s %12s" % ("stretch", "wall s", "CPU s", "CPU %", "wake-ups/s"))
    for name, wall, cpu, woken in rows:
        print("%-46s %8.1f %10.2f %10.2f %12.1f" % (name, wall, cpu, 100.0 * cpu / wall,
                                                     woken / wall))
    print("peak resident memory (VmHWM) %.1f MiB; resident at the end (VmRSS) %.1f MiB"
          % (peak / 1024.0, current / 1024.0))


if __name__ == "__main__":
    main()
