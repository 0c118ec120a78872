"""「居眠り」 with "Doze" stored as one minute: after a minute without pointer
motion both eyes show the closed lid, read back from the X server, and keep it
with no blink while they sleep, costing no more than the still desktop did
before; one real pointer motion opens them.  The only test that waits out the
minute."""

import glob
import os
import time
import unittest

from harness import Session, wait_until
from test_panel import wait_docked_eyes

WHITE = (255, 255, 255)
LID = (255, 0, 0)   # "mabuta" 255: red, 0x00BBGGRR
SETTINGS = {"MainForm": {"Doze": 1, "mabataki": 1, "mabuta": 255}}
# A stretch of the still desktop before the eyes doze, and one while they sleep.
STRETCH = 20.0
SAMPLE_EVERY = 0.25
STAYS_CLOSED = 0.5
DOZE = 60.0
# Clock noise between two stretches of the same idle program, in seconds of CPU.
CPU_SLACK = 0.005


def cpu_seconds(pid):
    """CPU time of every thread of the process so far (scheduler's own count)."""
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        with open(stat) as f:
            total += int(f.read().split()[0])
    return total / 1e9


class DozeTest(unittest.TestCase):

    def test_eyes_doze_after_a_still_minute_and_wake_on_motion(self):
        with Session(settings=SETTINGS, window_manager=True) as s:
            left, right = wait_docked_eyes(s)
            started = time.monotonic()
            eyes = [s.window_geometry(w) for w in (left, right)]

            def looks(geometry):
                image = s.grab(*geometry)
                return len(image.points(WHITE)), len(image.points(LID))

            def closed(geometry):
                white, lid = looks(geometry)
                return white == 0 and lid > geometry[2] * geometry[3] // 3

            # The pointer is left where start-up found it: the minute runs from the start.
            self.assertTrue(all(looks(g)[0] > 0 for g in eyes), "the eyes start closed")
            pid = s.program.pid
            before = cpu_seconds(pid)
            time.sleep(STRETCH)
            still = cpu_seconds(pid) - before

            # Closed for longer than a blink's lowest frame shows.
            closed_since = []

            def stay_closed():
                if not all(closed(g) for g in eyes):
                    closed_since.clear()
                    return False
                closed_since[:] = closed_since or [time.monotonic()]
                return time.monotonic() - closed_since[0] >= STAYS_CLOSED

            with self.subTest(check="both eyes close after a minute without motion"):
                wait_until(stay_closed, DOZE + 15 - (time.monotonic() - started),
                           "both eyes to show the closed lid")
                self.assertGreater(time.monotonic() - started, DOZE - 5, "closed too soon")

            with self.subTest(check="asleep: no blink, no more CPU than the still desktop"):
                before = cpu_seconds(pid)
                end = time.monotonic() + STRETCH
                opened = []
                while time.monotonic() < end:
                    opened += [i for i, g in enumerate(eyes) if not closed(g)]
                    time.sleep(SAMPLE_EVERY)
                asleep = cpu_seconds(pid) - before
                print("\nCPU over %.0f s: still %.4f s, asleep %.4f s" % (STRETCH, still, asleep))
                self.assertEqual(opened, [], "an eye opened while asleep")
                self.assertLessEqual(asleep, still + CPU_SLACK)

            with self.subTest(check="one motion opens both eyes"):
                s.mousemove_relative(1, 0)
                wait_until(lambda: all(looks(g)[0] > 0 for g in eyes), 5,
                           "both eyes to open")

            self.assertEqual(s.terminate(), 0)
            self.assertEqual(s.read_settings()["MainForm"].get("Doze"), "1")


if __name__ == "__main__":
    unittest.main()
