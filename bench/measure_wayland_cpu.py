#!/usr/bin/env python3
"""CPU time of the pointer source under KWin on Wayland, and of KWin itself.

Starts kwin_wayland on a virtual output with XWayland (as the end-to-end
tests do), a native window over most of the screen, and then measures over a
stretch with the pointer still and a stretch with the pointer moving every
16 ms (KWin's fake input, from a separate process whose cost is not counted):
  - KWin alone, without any pointer reader;
  - KWin with pointerprobe --wake-only reading the session's source (the KWin
    script), as a sleeping frame tick would;
  - KWin with the same probe kept to the X11 query (no WAYLAND_DISPLAY), which
    sees nothing over the native window.
Prints a table; never fails on slowness.

    python3 bench/measure_wayland_cpu.py [--seconds N] [--build DIR]
"""

import argparse
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from measure_cpu import cpu_seconds                # noqa: E402
from wayland_desktops import KWinDesktop, Lines    # noqa: E402

MOVE_INTERVAL = 0.016
SETTLE_SECONDS = 2.0


def kwin_pid(desktop):
    return next(p.pid for p in desktop.processes if "kwin_wayland" in str(p.args[0]))


def measure(pids, seconds, mover=None):
    """Percent of one core each pid used over the stretch."""
    before = [cpu_seconds(pid) for pid in pids]
    start = time.monotonic()
    step = 0
    while time.monotonic() - start < seconds:
        if mover:
            mover("rel %d 0" % (1 if step % 200 < 100 else -1))
            step += 1
        time.sleep(MOVE_INTERVAL)
    wall = time.monotonic() - start
    return [100.0 * (cpu_seconds(pid) - b) / wall for pid, b in zip(pids, before)]


def run(case, probe, wlpointer, seconds):
    with KWinDesktop(fake_input_for=[wlpointer]) as desktop:
        window = desktop.spawn([wlpointer, "1200", "720"], desktop.env)
        out = Lines(window.stdout)
        out.wait_for("ready")

        def move(command):
            since = len(out.snapshot())
            window.stdin.write(command + "\n")
            window.stdin.flush()
            out.wait_for("ok", since)

        move("abs 640 400")
        pids = [kwin_pid(desktop)]
        if case != "KWin alone":
            env = dict(desktop.env)
            if case == "X11 query only":
                env.pop("WAYLAND_DISPLAY")
            reader = desktop.spawn([probe, "--wake-only"], env)
            Lines(reader.stdout)
            pids.append(reader.pid)
        time.sleep(SETTLE_SECONDS)
        still = measure(pids, seconds)
        moving = measure(pids, seconds, move)
        return still, moving


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--build", default=str(REPO / "build"))
    args = parser.parse_args()
    probe = str(Path(args.build) / "tests" / "pointer" / "pointerprobe")
    wlpointer = str(Path(args.build) / "tests" / "e2e" / "wlpointer")

    print("%-22s %12s %12s %12s %12s" % ("case", "KWin still", "KWin moving",
                                         "probe still", "probe moving"))
    for case in ("KWin alone", "KWin script", "X11 query only"):
        still, moving = run(case, probe, wlpointer, args.seconds)
        cells = ["%11.1f%%" % still[0], "%11.1f%%" % moving[0]]
        cells += (["%11.1f%%" % still[1], "%11.1f%%" % moving[1]] if len(still) > 1
                  else ["%12s" % "-"] * 2)
        print("%-22s %s" % (case, " ".join(cells)))
    print("(percent of one core; moving = one fake-input step every %d ms)"
          % (MOVE_INTERVAL * 1000))


if __name__ == "__main__":
    main()
