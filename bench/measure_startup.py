#!/usr/bin/env python3
"""Start-up of the real pupix2 beside xeyes and a bare Qt Widgets window with one
Japanese label (bench_barewindow), on one private Xvfb display with a private
session bus: from the spawn to both eye windows painted (bench_startwatch sees
each drawing through the X damage extension), the median of N starts, without a
window manager and under openbox, with the system's fonts and with generated
faces added (make_faces.py); peak memory one second after the windows are
painted (the control panel is shown by then); then where pupix2's time goes,
phase by phase (bench_startup, median of N). The starts of the three programs
take turns. With --menus, also the first popup menu, colour dialog and print
dialog to painted (bench_firstmenus), in the Japanese window face the program
uses and in the platform's Latin face. Prints tables; never fails on slowness.

    python3 bench/measure_startup.py [--build DIR] [--starts N] [--faces N ...] [--menus]
        [--fonts-config FILE ...] [--compare LABEL=PROGRAM ...]

--fonts-config uses folders of faces made before (make_faces.py prints the file) in place of
making new ones; --compare starts another build of pupix2 in the same turns, for a before and
after in one session.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from desktops import DesktopSession   # noqa: E402
from harness import Session            # noqa: E402


class BenchSession(Session):
    """A Session with a private session bus, as on a desktop, and the given fonts."""

    _start_dbus_daemon = DesktopSession._start_dbus_daemon

    def __init__(self, window_manager, fonts_config, binary):
        super().__init__(window_manager=window_manager, start_program=False, binary=binary)
        self.fonts_config = fonts_config
        self.bus_address = None

    def _setup(self):
        super()._setup()
        DesktopSession._start_bus(self)

    def tool_env(self, with_display=True):
        env = super().tool_env(with_display)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address or "disabled:"
        if self.fonts_config:
            env["FONTCONFIG_FILE"] = self.fonts_config
        return env


def watch(s, watcher, names, argv):
    """(mapped ms, painted ms, peak RSS KiB, private dirty KiB, PSS KiB) of one start of argv."""
    shutil.rmtree(s.config_home, ignore_errors=True)
    s.config_home.mkdir(mode=0o700)
    out = subprocess.run([str(watcher), "--settle", "1000", "--timeout", "60000", names, "--"] + argv,
                         env=s.program_env(), capture_output=True, text=True, timeout=120)
    fields = out.stdout.split()
    if out.returncode != 0 or len(fields) < 10:
        print("  (%s did not paint: %s %s)" % (argv[0], out.stdout.strip(), out.stderr.strip()[-300:]))
        return None
    return float(fields[1]), float(fields[3]), int(fields[5]), int(fields[7]), int(fields[9])


def phases(s, bench, starts):
    """Median of each phase bench_startup prints, over `starts` runs."""
    runs = []
    header = ""
    for _ in range(starts):
        shutil.rmtree(s.config_home, ignore_errors=True)
        s.config_home.mkdir(mode=0o700)
        env = s.program_env()
        env["PUPIX2_BENCH_SPAWN_NS"] = str(time.monotonic_ns())
        out = subprocess.run([str(bench)], env=env, capture_output=True, text=True, timeout=120)
        lines = out.stdout.splitlines()
        if out.returncode != 0 or not lines:
            print("  (bench_startup failed: %s)" % out.stderr.strip()[-300:])
            return
        header = lines[0]
        runs.append([(line[:42].strip(), float(line[42:].split()[0]), line.split()[-1])
                     for line in lines[1:]])
    print("  " + header)
    for i, (what, _, unit) in enumerate(runs[0]):
        print("    %-40s %8.1f %s" % (what, statistics.median(r[i][1] for r in runs), unit))


def measure(args, window_manager, fonts_config, label):
    programs = [
        ("pupix2", "LeftEye,RightEye", [str(args.build / "pupix2")]),
    ] + [
        (label, "LeftEye,RightEye", [program]) for label, program in args.compare
    ] + [
        ("bare Qt window", "bare", [str(args.build / "bench" / "bench_barewindow")]),
        ("xeyes", "xeyes", ["xeyes"]),
    ]
    with BenchSession(window_manager, fonts_config, args.build / "pupix2") as s:
        results = {name: [] for name, _, _ in programs}
        for _ in range(args.starts):
            for name, names, argv in programs:
                figures = watch(s, args.build / "bench" / "bench_startwatch", names, argv)
                if figures:
                    results[name].append(figures)
        print("== %s, %s (median of %d starts)" % (
            "openbox" if window_manager else "no window manager", label, args.starts))
        print("  %-16s %10s %10s %14s %12s %14s %12s" % (
            "", "mapped ms", "painted ms", "painted range", "peak RSS", "private dirty", "PSS"))
        for name, _, _ in programs:
            rows = results[name]
            if not rows:
                continue
            painted = [r[1] for r in rows]
            print("  %-16s %10.1f %10.1f %6.1f–%-7.1f %8.2f MiB %10.2f MiB %8.2f MiB" % (
                name, statistics.median(r[0] for r in rows), statistics.median(painted),
                min(painted), max(painted), statistics.median(r[2] for r in rows) / 1024,
                statistics.median(r[3] for r in rows) / 1024,
                statistics.median(r[4] for r in rows) / 1024))
        if not args.no_phases:
            phases(s, args.build / "bench" / "bench_startup", args.starts)
        if args.menus:
            for extra in ([], ["--latin-font"]):
                out = subprocess.run([str(args.build / "bench" / "bench_firstmenus")] + extra,
                                     env=s.program_env(), capture_output=True, text=True,
                                     timeout=600)
                print("  first menus and dialogs%s:" % (" (" + extra[0] + ")" if extra else ""))
                print("\n".join("  " + line for line in out.stdout.splitlines()[1:]))
        sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=HERE.parent / "build")
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--faces", type=int, nargs="*", default=[10000])
    parser.add_argument("--menus", action="store_true")
    parser.add_argument("--no-wm", action="store_true", help="only without a window manager")
    parser.add_argument("--fonts-config", nargs="*", default=None,
                        help="fontconfig files of faces made before, in place of --faces")
    parser.add_argument("--compare", nargs="*", default=[], metavar="LABEL=PROGRAM",
                        help="another pupix2 to start in the same turns")
    parser.add_argument("--no-phases", action="store_true")
    args = parser.parse_args()
    args.compare = [tuple(item.split("=", 1)) for item in args.compare]

    configs = [(None, "system fonts")]
    folders = []
    try:
        for config in args.fonts_config or []:
            configs.append((config, "faces of " + config))
        for count in ([] if args.fonts_config is not None else args.faces):
            folder = tempfile.mkdtemp(prefix="pupix2-faces-")
            folders.append(folder)
            # make_faces.py runs on the system Python, which has python3-fonttools.
            config = subprocess.run([str(HERE / "make_faces.py"), folder, str(count)],
                                    check=True, capture_output=True, text=True).stdout.strip()
            subprocess.run(["fc-cache", "-f"], env=dict(os.environ, FONTCONFIG_FILE=config),
                           check=True)
            configs.append((config, "%d generated faces added" % count))
        for window_manager in (False,) if args.no_wm else (False, True):
            for config, label in configs:
                measure(args, window_manager, config, label)
    finally:
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
