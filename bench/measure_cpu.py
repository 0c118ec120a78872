#!/usr/bin/env python3
"""CPU time, wake-ups, memory, start-up time and X traffic of the real pupix2,
side by side with xeyes, on a private Xvfb display.

Both programs run on one display with empty settings (the end-to-end harness
gives the session its own display, HOME and settings folder).  Over a stretch
with the pointer still and a stretch with the pointer moving as a person moves
it (XTest relative motion from one xdotool process, round the eyes and clear of
the control panel), it reads each program's CPU time (the scheduler's run time of all threads, from
/proc/<pid>/task/*/schedstat) and its context switches (wake-ups while still).
Peak memory is read before the calendar is first shown, and again after it.
A second, shorter run tunnels the program through xtrace to count the X
requests per moving frame.  Prints a table; never fails on slowness.

    python3 bench/measure_cpu.py [--seconds N] [--binary PATH] [--scale R]
    python3 bench/measure_cpu.py --sizes [--seconds N] [--runs N] [--binary PATH]

--sizes instead compares, for each eye size, one eye and two, at scales 1 and
2, the program moving with the pointer going round the whole screen against
xeyes of the same geometry in device pixels, taking turns on one display, and
the program's wake-ups while still.

--scale sets Xft.dpi to 96 x R, as desktops do at R x 100 %, so that pupix2
draws its eyes at that device pixel ratio; xeyes does not scale.
"""

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))

from harness import PANEL_TITLE, Session, wait_until    # noqa: E402
from test_extras import CALENDAR_TITLE, choose_extra    # noqa: E402
from test_panel import PUPIL_SIZE_LABEL, client_origin  # noqa: E402
from test_panel import centre as rect_centre            # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MOVE_INTERVAL = 0.05
FRAME_INTERVAL = 0.1
SETTLE_SECONDS = 3.0
RADIUS = 90


def cpu_seconds(pid):
    """CPU time the process's threads have used so far, in seconds: the
    scheduler's nanosecond run times where the kernel keeps them (a program that
    runs 0.3 % of a core for 20 s is only 6 clock ticks), else user plus system
    time in clock ticks."""
    try:
        total, read = 0, False
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                    total += int(f.read().split()[0])
                read = True
            except FileNotFoundError:
                pass
        if read:
            return total / 1e9
    except (FileNotFoundError, ValueError, IndexError):
        pass
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    # The command name is in parentheses and may hold blanks: count from after it.
    fields = stat[stat.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def context_switches(pid):
    """Voluntary and involuntary context switches of all the process's threads."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def rollup_kib(pid, field):
    """A field of /proc/PID/smaps_rollup, in KiB: Private_Dirty is what the program
    itself wrote, Pss its share of every page it maps."""
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def circle_path(centre, steps):
    """xdotool arguments that move the pointer round `centre` by relative steps."""
    argv, x, y = [], centre[0] + RADIUS, centre[1]
    for i in range(1, steps + 1):
        angle = i * 0.37
        nx = int(round(centre[0] + RADIUS * math.cos(angle)))
        ny = int(round(centre[1] + RADIUS * math.sin(angle)))
        argv += ["mousemove_relative", "--", str(nx - x), str(ny - y),
                 "sleep", str(MOVE_INTERVAL)]
        x, y = nx, ny
    return argv


class Stretch:
    """CPU seconds and context switches of several processes over one stretch."""

    def __init__(self, pids):
        self.pids = pids
        self.start = time.monotonic()
        self.cpu = {p: cpu_seconds(p) for p in pids}
        self.switches = {p: context_switches(p) for p in pids}

    def end(self):
        wall = time.monotonic() - self.start
        return wall, {p: ((cpu_seconds(p) - self.cpu[p]) / wall,
                          (context_switches(p) - self.switches[p]) / wall) for p in self.pids}


def eyes_centre(s):
    left = s.window_geometry(s.wait_window("LeftEye"))
    right = s.window_geometry(s.wait_window("RightEye"))
    return ((left[0] + right[0] + right[2]) // 2, left[1] + left[3] // 2)


def time_to_eyes(s):
    """Seconds from the program's start until both eye windows were mapped, as the
    root window's map notifications tell."""
    start = time.monotonic()
    s.start()
    eyes = [s.wait_window(title) for title in ("LeftEye", "RightEye")]
    maps = [[e.time for e in s.recorder.events(w) if e.kind == "map"] for w in eyes]
    return max(m[0] for m in maps) - start


def apply_scale(s, scale):
    """Sets the display's Xft.dpi for a scale other than 1, before the program starts."""
    if scale != 1:
        resources = s.tmp / "Xresources"
        resources.write_text("Xft.dpi: %d\n" % round(96 * scale))
        subprocess.run(["xrdb", "-merge", str(resources)], env=s.tool_env(), check=True)


def cpu_run(args):
    with Session(binary=args.binary, start_program=False) as s:
        apply_scale(s, args.scale)
        shown = time_to_eyes(s)
        s.wait_window(PANEL_TITLE)
        centre = eyes_centre(s)
        xeyes = subprocess.Popen(["xeyes", "-geometry", "150x100+%d+%d" % (centre[0] - 75, 420)],
                                 env=s.tool_env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            pids = {"pupix2": s.program.pid, "xeyes": xeyes.pid}
            s.move_pointer(centre[0] + RADIUS, centre[1])
            time.sleep(SETTLE_SECONDS)

            still = Stretch(list(pids.values()))
            time.sleep(args.seconds)
            still_wall, still_rows = still.end()

            steps = int(args.seconds / MOVE_INTERVAL)
            moving = Stretch(list(pids.values()))
            subprocess.run(["xdotool"] + circle_path(centre, steps), env=s.tool_env(), check=True)
            moving_wall, moving_rows = moving.end()

            # Eyes and control panel only, before the calendar is first shown.
            peak = {name: peak_rss_kib(pid) for name, pid in pids.items()}
            dirty = {name: rollup_kib(pid, "Private_Dirty") for name, pid in pids.items()}
            pss = {name: rollup_kib(pid, "Pss") for name, pid in pids.items()}

            # The calendar's running clock, on screen: what it adds to a still desktop.
            panel = s.wait_window(PANEL_TITLE)
            ox, oy = client_origin(s, panel)
            cx, cy = rect_centre(PUPIL_SIZE_LABEL)
            choose_extra(s, (ox + cx, oy + cy), "calendar", "keys")
            s.wait_window(CALENDAR_TITLE)
            s.move_pointer(centre[0] + RADIUS, centre[1])
            time.sleep(SETTLE_SECONDS)
            calendar = Stretch([pids["pupix2"]])
            time.sleep(args.seconds)
            _, calendar_rows = calendar.end()
            peak_with_calendar = peak_rss_kib(pids["pupix2"])
        finally:
            xeyes.terminate()
            xeyes.wait()
        s.terminate()

    print("one Xvfb session at scale %g, %.0f s per stretch, pointer moved by XTest every %d ms"
          % (args.scale, args.seconds, MOVE_INTERVAL * 1000))
    print("%-8s %12s %13s %14s %13s %18s %9s" % ("program", "still CPU %", "moving CPU %",
                                                "still wakes/s", "peak RSS MiB",
                                                "private dirty MiB", "PSS MiB"))
    for name, pid in pids.items():
        print("%-8s %12.3f %13.3f %14.2f %13.1f %18.2f %9.2f"
              % (name, 100 * still_rows[pid][0], 100 * moving_rows[pid][0],
                 still_rows[pid][1], peak[name] / 1024.0, dirty[name] / 1024.0,
                 pss[name] / 1024.0))
    mine, theirs = moving_rows[pids["pupix2"]][0], moving_rows[pids["xeyes"]][0]
    print("moving CPU, pupix2 / xeyes: %s" % ("%.2f" % (mine / theirs) if theirs else "xeyes used none"))
    print("both eyes shown %.0f ms after start" % (shown * 1000))
    print("pupix2, pointer still, calendar shown: %.3f %% CPU, %.2f wakes/s, peak RSS %.1f MiB"
          % (100 * calendar_rows[pids["pupix2"]][0], calendar_rows[pids["pupix2"]][1],
             peak_with_calendar / 1024.0))


def request_run(args):
    """X requests of the program per moving frame, counted by xtrace."""
    if not shutil.which("xtrace"):
        print("xtrace missing: no request count")
        return
    with Session(binary=args.binary, start_program=False) as s:
        apply_scale(s, args.scale)
        fake = ":%d" % (int(s.display[1:]) + 50)
        log = s.tmp / "xtrace.log"
        env = s.tool_env()
        trace = subprocess.Popen(["xtrace", "-n", "-d", s.display, "-D", fake, "-o", str(log),
                                  "--", str(s.binary)],
                                 env=dict(s.program_env(), DISPLAY=s.display),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: s.find_windows("LeftEye") and s.find_windows("RightEye"), 30,
                       "the eyes through xtrace")
            centre = eyes_centre(s)
            s.move_pointer(centre[0] + RADIUS, centre[1])
            time.sleep(SETTLE_SECONDS)
            seconds = min(args.seconds, 10.0)
            before = log.read_text(errors="replace").count("\n")
            start = time.monotonic()
            subprocess.run(["xdotool"] + circle_path(centre, int(seconds / MOVE_INTERVAL)),
                           env=env, check=True)
            wall = time.monotonic() - start
            lines = log.read_text(errors="replace").splitlines()[before:]
        finally:
            trace.terminate()
            trace.wait()
    requests = [line for line in lines if re.match(r"^\d+:<:", line)]
    images = [line for line in requests if "PutImage" in line]
    frames = wall / FRAME_INTERVAL
    print("X requests while moving: %.1f per frame tick (%.1f image requests), over %d ticks"
          % (len(requests) / frames, len(images) / frames, frames))


SIZES = ((40, 30), (150, 110), (400, 300))
# About as often as a hand's motion reaches a program.
SCREEN_MOVE_INTERVAL = 1 / 59


def screen_path(size, seconds):
    """xdotool arguments that move the pointer round the whole screen by relative steps."""
    centre = (size[0] // 2, size[1] // 2)
    radii = (size[0] * 0.45, size[1] * 0.45)
    argv, x, y = [], int(centre[0] + radii[0]), centre[1]
    for i in range(1, int(seconds / SCREEN_MOVE_INTERVAL) + 1):
        angle = i * 2 * math.pi / 240
        nx = int(round(centre[0] + radii[0] * math.cos(angle)))
        ny = int(round(centre[1] + radii[1] * math.sin(angle)))
        argv += ["mousemove_relative", "--", str(nx - x), str(ny - y),
                 "sleep", "%.4f" % SCREEN_MOVE_INTERVAL]
        x, y = nx, ny
    return argv, (x, y)


def moving_cpu(s, pid, seconds):
    """Share of a core `pid` uses while the pointer goes round the screen."""
    path, _ = screen_path(s.screen_size, seconds)
    stretch = Stretch([pid])
    subprocess.run(["xdotool"] + path, env=s.tool_env(), check=True)
    return stretch.end()[1][pid][0]


def size_run(args, size, both, scale):
    """Moving CPU of pupix2 and of xeyes, and pupix2's still wake-ups, for one geometry."""
    settings = {"MainForm": {"width": size[0], "pupixh": size[1], "MonoEye": int(both),
                             "vis": 0, "mabataki": 0},
                "LeftEye": {"left": 60, "top": 80}, "RightEye": {"left": 60 + size[0] + 1,
                                                                 "top": 80}}
    with Session(settings=settings, binary=args.binary, start_program=False) as s:
        apply_scale(s, scale)
        s.start()
        titles = ("LeftEye", "RightEye") if both else ("LeftEye",)
        rects = [s.window_geometry(s.wait_window(t)) for t in titles]
        wait_until(lambda: not s.find_windows(PANEL_TITLE), 10, "the panel to hide")
        s.move_pointer(*screen_path(s.screen_size, 0)[1])
        time.sleep(SETTLE_SECONDS)
        still = Stretch([s.program.pid])
        time.sleep(args.seconds)
        wakes = still.end()[1][s.program.pid][1]
        mine = moving_cpu(s, s.program.pid, args.seconds)
        s.terminate()
        x0, y0 = min(r[0] for r in rects), min(r[1] for r in rects)
        x1 = max(r[0] + r[2] for r in rects)
        y1 = max(r[1] + r[3] for r in rects)
        xeyes = subprocess.Popen(["xeyes", "-geometry", "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0)],
                                 env=s.tool_env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            s.move_pointer(*screen_path(s.screen_size, 0)[1])
            time.sleep(SETTLE_SECONDS)
            theirs = moving_cpu(s, xeyes.pid, args.seconds)
        finally:
            xeyes.terminate()
            xeyes.wait()
    return mine, theirs, wakes, (x1 - x0, y1 - y0)


def sizes_run(args):
    print("pupix2 and xeyes taking turns on one Xvfb session, %.0f s per stretch, the pointer "
          "round the whole screen by XTest %d times a second, median of %d runs"
          % (args.seconds, round(1 / SCREEN_MOVE_INTERVAL), args.runs))
    print("%-9s %-5s %-5s %-9s %12s %12s %7s %14s"
          % ("eye", "eyes", "scale", "device", "pupix2 CPU%", "xeyes CPU%", "ratio",
             "still wakes/s"))
    moving = {}
    for scale in (1, 2):
        for both in (True, False):
            for size in SIZES:
                runs = [size_run(args, size, both, scale) for _ in range(args.runs)]
                mine = sorted(r[0] for r in runs)[len(runs) // 2]
                theirs = sorted(r[1] for r in runs)[len(runs) // 2]
                wakes = sorted(r[2] for r in runs)[len(runs) // 2]
                moving[scale, both, size] = mine
                print("%-9s %-5s %-5g %-9s %12.3f %12.3f %7.2f %14.2f"
                      % ("%dx%d" % size, "two" if both else "one", scale,
                         "%dx%d" % runs[0][3], 100 * mine, 100 * theirs,
                         mine / theirs if theirs else float("nan"), wakes))
        for both in (True, False):
            small, large = moving[scale, both, SIZES[0]], moving[scale, both, SIZES[-1]]
            print("scale %g, %s eyes: moving at %dx%d / at %dx%d: %.2f"
                  % (scale, "two" if both else "one", *SIZES[-1], *SIZES[0],
                     large / small if small else float("nan")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=30.0,
                        help="length of each measured stretch (default 30)")
    parser.add_argument("--binary", help="the program (default: PUPIX2_BIN or build/pupix2)")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="display scale through Xft.dpi (default 1; xeyes does not scale)")
    parser.add_argument("--sizes", action="store_true",
                        help="compare with xeyes at three eye sizes, one and two eyes, scales 1, 2")
    parser.add_argument("--runs", type=int, default=1, help="runs per geometry with --sizes")
    args = parser.parse_args()
    if args.sizes:
        sizes_run(args)
        return
    cpu_run(args)
    request_run(args)


if __name__ == "__main__":
    main()
