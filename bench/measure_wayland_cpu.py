#!/usr/bin/env python3
"""CPU time of pupix2 and of the desktop under it: KWin on Wayland beside
Xvfb under X11.

Starts kwin_wayland on a virtual output with XWayland (as the end-to-end
tests do) and a native window over most of the screen, then runs the real
pupix2 with its own HOME, settings and session bus, and measures over a
stretch with the pointer still and a stretch with the pointer circling the
eyes, one step every 16 ms (KWin's fake input, from a separate process whose
cost is not counted):
  - KWin alone, without pupix2;
  - KWin with pupix2 reading the pointer through its KWin script;
  - KWin with pupix2 kept to the X11 query (no WAYLAND_DISPLAY), which sees
    nothing over the native window, so its pupils stay still;
  - the same pupix2 on Xvfb under X11, the pointer moved by XTest in the same
    steps, with Xvfb in the server's columns.
Prints a table; never fails on slowness.

    python3 bench/measure_wayland_cpu.py [--seconds N] [--build DIR]
"""

import argparse
import math
import os
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from harness import Session                                          # noqa: E402
from measure_cpu import cpu_seconds                                  # noqa: E402
from wayland_desktops import EYE_SETTINGS, Eyes, KWinDesktop, Lines  # noqa: E402

MOVE_INTERVAL = 0.016
SETTLE_SECONDS = 2.0
RADIUS = 90


def circle_steps(count):
    """Relative steps that take the pointer round a circle of RADIUS from its
    rightmost point, a little further each step."""
    steps, x, y = [], RADIUS, 0
    for i in range(1, count + 1):
        angle = i * 0.12
        nx, ny = int(round(RADIUS * math.cos(angle))), int(round(RADIUS * math.sin(angle)))
        steps.append((nx - x, ny - y))
        x, y = nx, ny
    return steps


def measure(pids, seconds, mover=None):
    """Percent of one core each pid used over the stretch."""
    before = [cpu_seconds(pid) for pid in pids]
    start = time.monotonic()
    step = 0
    steps = circle_steps(int(seconds / MOVE_INTERVAL) + 1)
    while time.monotonic() - start < seconds:
        if mover:
            mover(*steps[min(step, len(steps) - 1)])
            step += 1
        time.sleep(MOVE_INTERVAL)
    wall = time.monotonic() - start
    return [100.0 * (cpu_seconds(pid) - b) / wall for pid, b in zip(pids, before)]


def eyes_centre(left, right):
    return (left[0] + right[0] + right[2]) // 2, left[1] + left[3] // 2


def kwin_run(case, wlpointer, seconds):
    with KWinDesktop(fake_input_for=[wlpointer]) as desktop:
        window = desktop.spawn([wlpointer, "1200", "720"], desktop.env)
        out = Lines(window.stdout)
        out.wait_for("ready")

        def inject(command):
            since = len(out.snapshot())
            window.stdin.write(command + "\n")
            window.stdin.flush()
            out.wait_for("ok", since)

        inject("abs 640 400")
        pids = [next(p.pid for p in desktop.processes if "kwin_wayland" in str(p.args[0]))]
        if case != "KWin alone":
            eyes = Eyes(desktop, extra_env={"WAYLAND_DISPLAY": ""}
                        if case == "KWin, X11 query only" else None)
            pids.append(eyes.program.pid)
            centre = eyes_centre(*eyes.geometries)
        else:
            centre = (254, 177)   # where the eyes come on a first run
        inject("abs %d %d" % (centre[0] + RADIUS, centre[1]))
        time.sleep(SETTLE_SECONDS)
        still = measure(pids, seconds)
        moving = measure(pids, seconds, lambda dx, dy: inject("rel %d %d" % (dx, dy)))
        return still, moving


def x11_run(binary, seconds):
    with Session(settings=EYE_SETTINGS, binary=binary) as s:
        left, right = (s.window_geometry(s.wait_window(t)) for t in ("LeftEye", "RightEye"))
        centre = eyes_centre(left, right)
        s.move_pointer(centre[0] + RADIUS, centre[1])
        pids = [next(p.pid for name, p in s._helpers if name == "Xvfb"), s.program.pid]
        time.sleep(SETTLE_SECONDS)
        still = measure(pids, seconds)
        # One xdotool process for all the steps, its sleeps keeping the pace.
        argv = ["xdotool"]
        for dx, dy in circle_steps(int(seconds / MOVE_INTERVAL)):
            argv += ["mousemove_relative", "--", str(dx), str(dy), "sleep", str(MOVE_INTERVAL)]
        before = [cpu_seconds(pid) for pid in pids]
        start = time.monotonic()
        subprocess.run(argv, env=s.tool_env(), check=True)
        wall = time.monotonic() - start
        moving = [100.0 * (cpu_seconds(pid) - b) / wall for pid, b in zip(pids, before)]
        return still, moving


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--build", default=str(REPO / "build"))
    args = parser.parse_args()
    binary = str(Path(args.build) / "pupix2")
    wlpointer = str(Path(args.build) / "tests" / "e2e" / "wlpointer")
    os.environ["PUPIX2_BIN"] = binary

    print("%-24s %13s %13s %13s %13s" % ("case", "server still", "server moving",
                                         "pupix2 still", "pupix2 moving"))
    rows = [(case, lambda case=case: kwin_run(case, wlpointer, args.seconds))
            for case in ("KWin alone", "KWin, KWin script", "KWin, X11 query only")]
    rows.append(("Xvfb, X11 session", lambda: x11_run(binary, args.seconds)))
    for case, run in rows:
        still, moving = run()
        cells = ["%12.2f%%" % still[0], "%12.2f%%" % moving[0]]
        cells += (["%12.2f%%" % still[1], "%12.2f%%" % moving[1]] if len(still) > 1
                  else ["%13s" % "-"] * 2)
        print("%-24s %s" % (case, " ".join(cells)), flush=True)
    print("(percent of one core; moving = one step round the eyes every %d ms;"
          " server = KWin or Xvfb)" % (MOVE_INTERVAL * 1000))


if __name__ == "__main__":
    main()
