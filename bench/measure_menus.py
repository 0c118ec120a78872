#!/usr/bin/env python3
"""The popup menu from outside: an XTest right click on the right eye to the menu
painted (bench_menuwatch sees each drawing through the X damage extension),
beside a bare Qt Widgets window whose context menu holds the same Japanese items
(bench_barewindow --menu), on one private Xvfb display under openbox with a
private session bus. Each run starts the program afresh and opens its menu
N times (Escape closes it): the first opening, and the median of the later ones;
then the medians over the runs, which take turns between the programs. Also the
private dirty memory after the openings. Prints a table; never fails on slowness.

    python3 bench/measure_menus.py [--build DIR] [--runs N] [--openings N] [--no-wm]
        [--fonts-config FILE] [--compare LABEL=PROGRAM ...]

--fonts-config adds a folder of faces made before (make_faces.py prints the file); --compare
opens the menu of another build of pupix2 in the same turns.
"""

import argparse
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from measure_startup import BenchSession   # noqa: E402


def run(s, watcher, name, argv, openings):
    """(first ms, median of later ms, private dirty KiB) of one start of argv, or None."""
    shutil.rmtree(s.config_home, ignore_errors=True)
    s.config_home.mkdir(mode=0o700)
    out = subprocess.run([str(watcher), "--openings", str(openings), name, "--"] + argv,
                         env=s.program_env(), capture_output=True, text=True, timeout=120)
    fields = out.stdout.split()
    if out.returncode != 0 or not fields or fields[0] != "openings":
        print("  (%s: no menu: %s %s)" % (argv[0], out.stdout.strip(), out.stderr.strip()[-300:]))
        return None
    times = [float(f) for f in fields[1:-2]]
    return times[0], statistics.median(times[1:]), int(fields[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=HERE.parent / "build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--openings", type=int, default=11)
    parser.add_argument("--no-wm", action="store_true", help="without a window manager")
    parser.add_argument("--fonts-config", default=None,
                        help="fontconfig file of faces made before (make_faces.py)")
    parser.add_argument("--compare", nargs="*", default=[], metavar="LABEL=PROGRAM",
                        help="another pupix2 to open the menu of in the same turns")
    args = parser.parse_args()
    programs = [("pupix2", "RightEye", [str(args.build / "pupix2")])] + [
        (label, "RightEye", [program])
        for label, program in (item.split("=", 1) for item in args.compare)
    ] + [("bare Qt menu", "bare", [str(args.build / "bench" / "bench_barewindow"), "--menu"])]
    watcher = args.build / "bench" / "bench_menuwatch"
    with BenchSession(not args.no_wm, args.fonts_config, args.build / "pupix2") as s:
        results = {label: [] for label, _, _ in programs}
        for _ in range(args.runs):
            for label, name, argv in programs:
                figures = run(s, watcher, name, argv, args.openings)
                if figures:
                    results[label].append(figures)
    print("== right click to popup menu painted, %s, %s (median of %d runs, %d openings each)" % (
        "no window manager" if args.no_wm else "openbox",
        "faces of " + args.fonts_config if args.fonts_config else "system fonts", args.runs,
        args.openings))
    print("  %-16s %9s %15s %9s %15s %14s" % (
        "", "first ms", "first range", "later ms", "later range", "private dirty"))
    for label, _, _ in programs:
        rows = results[label]
        if not rows:
            continue
        first = [r[0] for r in rows]
        later = [r[1] for r in rows]
        print("  %-16s %9.1f %6.1f–%-8.1f %9.1f %6.1f–%-8.1f %10.2f MiB" % (
            label, statistics.median(first), min(first), max(first), statistics.median(later),
            min(later), max(later), statistics.median(r[2] for r in rows) / 1024))


if __name__ == "__main__":
    main()
