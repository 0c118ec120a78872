#!/usr/bin/python3
"""Runs bench_startup and bench_fontviewer with the system's fonts, then with 1,000 and 10,000
generated faces added in a private fontconfig folder (make_faces.py), and
prints its figures, the sheet printed to a PDF file among them. The folder is
removed afterwards.

usage: measure_fonts.py [BUILD_DIR] [COUNTS...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def main():
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent / "build"
    counts = [int(c) for c in sys.argv[2:]] or [1000, 10000]
    startup = [str(build / "bench" / "bench_startup")]
    viewer = [str(build / "bench" / "bench_fontviewer"), "--pdf"]
    print("== system fonts", flush=True)
    with tempfile.TemporaryDirectory(prefix="pupix2-sheet-") as out:
        for bench in (startup, viewer + [os.path.join(out, "sheet.pdf")]):
            subprocess.run(bench, check=True)
    for count in counts:
        folder = tempfile.mkdtemp(prefix="pupix2-faces-")
        try:
            config = subprocess.run([sys.executable, str(HERE / "make_faces.py"), folder, str(count)],
                                    check=True, capture_output=True, text=True).stdout.strip()
            env = dict(os.environ, FONTCONFIG_FILE=config)
            start = time.monotonic()
            subprocess.run(["fc-cache", "-f"], env=env, check=True)
            print("== %d generated faces (fc-cache took %.1f s)" % (count, time.monotonic() - start),
                  flush=True)
            for bench in (startup, viewer + [os.path.join(folder, "sheet.pdf")]):
                subprocess.run(bench, env=env, check=True)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
