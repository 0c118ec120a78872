#!/usr/bin/env python3
"""The X round trips the program makes to start a drag of an eye: the program runs under
xtrace on a private Xvfb with openbox, an eye is pressed and moved in small relative steps
until the window manager has taken the move, and the toolkit connection's traffic from the
press to the program's _NET_WM_MOVERESIZE message is read back. A round trip is a wait for a
reply: requests sent together before the first of their replies count once. Prints the
figure and the replies waited for; never fails on the figure.

    python3 bench/measure_drag_roundtrips.py [--build DIR] [--compare LABEL=PROGRAM ...]
"""

import argparse
import os
import re
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

from harness import Session, wait_until  # noqa: E402

SETTINGS = {"MainForm": {"vis": 0, "pea": 1, "mabataki": 0}}
LINE = re.compile(r"^(\d+):([<>]):([0-9a-f]+):\s*(\S+)")


class TracedSession(Session):
    """A Session whose program talks to the X server through xtrace."""

    def __init__(self, binary):
        super().__init__(settings=SETTINGS, window_manager=True, start_program=False,
                         binary=binary)

    @property
    def trace(self):
        return self.tmp / "xtrace.log"

    def start(self):
        fake = ":%d" % (200 + os.getpid() % 500)
        self.fake_display = fake
        env = self.program_env()
        log = open(self.log_path, "ab")
        self._logs.append(log)
        self._events_at_start = self.recorder.count()
        self.program = subprocess.Popen(
            ["xtrace", "-n", "-d", self.display, "-D", fake, "-o", str(self.trace), "--",
             "env", "DISPLAY=" + fake, str(self.binary)],
            env=env, cwd=str(self.tmp / "home"), stdin=subprocess.DEVNULL, stdout=log,
            stderr=subprocess.STDOUT, start_new_session=True)
        return self.program


def is_move_request(line):
    return "SendEvent" in line and '("_NET_WM_MOVERESIZE")' in line


def round_trips(trace):
    """(round trips, replies waited for) on the connection that asked for the move, from the
    last button press it was told of before that request to the request itself."""
    lines = trace.read_text(errors="replace").splitlines()
    ask = next((i for i, line in enumerate(lines) if is_move_request(line)), None)
    if ask is None:
        return None, []
    connection = LINE.match(lines[ask]).group(1)
    press = max(i for i in range(ask) if lines[i].startswith(connection + ":>:")
                and "ButtonPress" in lines[i])
    trips, replies, last = 0, [], None
    for line in lines[press:ask]:
        m = LINE.match(line)
        if not m or m.group(1) != connection:
            continue
        if m.group(2) == "<":
            last = "request"
        elif "Reply" in line or m.group(4).startswith("reply"):
            if last == "request":
                trips += 1
            last = "reply"
            name = re.search(r"Reply to (\w+)", line)
            replies.append(name.group(1) if name else line.split(":", 3)[3].strip()[:40])
    return trips, replies


def measure(binary):
    with TracedSession(binary) as s:
        s.start()
        eye = s.wait_window("LeftEye", 30)
        x, y, w, h = s.window_geometry(eye)
        s.move_pointer(x + w // 2 - 3, y + h // 2 - 3)
        s.mousemove_relative(3, 3)
        time.sleep(0.5)  # the traced program keeps up slowly: let its start-up traffic pass
        s.mouse_down()

        def moved():
            s.mousemove_relative(2, 1)
            return any(is_move_request(line)
                       for line in s.trace.read_text(errors="replace").splitlines())
        wait_until(moved, 20, "the drag handed to the window manager")
        s.mouse_up()
        time.sleep(0.5)
        return round_trips(s.trace)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=HERE.parent / "build")
    parser.add_argument("--compare", nargs="*", default=[], metavar="LABEL=PROGRAM")
    args = parser.parse_args()
    programs = [("this build", args.build / "pupix2")]
    programs += [tuple(item.split("=", 1)) for item in args.compare]
    print("%-12s %12s  %s" % ("", "round trips", "replies waited for"))
    for label, binary in programs:
        trips, replies = measure(Path(binary))
        print("%-12s %12s  %s" % (label, trips, ", ".join(replies) or "-"))


if __name__ == "__main__":
    main()
