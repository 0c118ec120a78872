#!/usr/bin/env python3
"""Start-up of the installed Windows program under Wine beside a bare Qt window built with the
same Qt (bench_barewindow.exe, run from the program's folder so that it loads the same DLLs and
plugins): from the spawn of `wine` to the program's two eye windows shown, and to the bare
window shown, the median of N starts taking turns, on one private Xvfb display with openbox and
trayer and one Wine prefix (a first start of each, which sets up Wine's services, is not
counted). Prints a table; never fails on slowness.

    python3 bench/measure_wine_startup.py --installer build-windows/pupix2-<v>-setup.exe
        --bare build-windows/bench_barewindow.exe [--starts N]
"""

import argparse
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from test_windows import WineSession   # noqa: E402


def shown(s, titles):
    return all(s.find_windows(title) for title in titles)


def one_start(s, exe, titles):
    began = time.monotonic()
    program = subprocess.Popen(["wine", str(exe)], env=s.wine_env(), cwd=str(s.tmp / "home"),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        while not shown(s, titles):
            if program.poll() is not None or time.monotonic() - began > 120:
                raise RuntimeError("%s did not show %s" % (exe, titles))
            time.sleep(0.005)
        return time.monotonic() - began
    finally:
        program.kill()
        program.wait(30)
        deadline = time.monotonic() + 30
        while any(s.find_windows(title) for title in titles) and time.monotonic() < deadline:
            time.sleep(0.01)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--starts", type=int, default=7)
    args = parser.parse_args()
    with WineSession(Path(args.installer).resolve()) as s:
        code, out = s.wine(str(s.installer), "/S")
        if code != 0:
            raise RuntimeError("the installer failed: %s" % out)
        programs = {
            "pupix2.exe (both eyes shown)": (s.install_folder / "bin" / "pupix2.exe",
                                             ("LeftEye", "RightEye")),
            "bare Qt window (shown)": (s.install_folder / "bin" / "bench_barewindow.exe",
                                       ("bare",)),
        }
        shutil.copy(args.bare, s.install_folder / "bin")
        times = {name: [] for name in programs}
        for name, (exe, titles) in programs.items():
            one_start(s, exe, titles)
        for _ in range(args.starts):
            for name, (exe, titles) in programs.items():
                times[name].append(one_start(s, exe, titles))
    print("Start-up under Wine 8 on Xvfb with openbox and trayer, median of %d:" % args.starts)
    for name, values in times.items():
        print("  %-32s %7.0f ms   (min %.0f, max %.0f)" % (
            name, 1000 * statistics.median(values), 1000 * min(values), 1000 * max(values)))


if __name__ == "__main__":
    main()
