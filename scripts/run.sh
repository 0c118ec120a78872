#!/usr/bin/env bash
# Builds Pupix2 and runs it on this X display. Without a display it runs on a
# virtual one and writes a screenshot every few seconds. Ctrl+C ends the
# program the way logging off does: settings saved, exit code 0.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default

if [ -n "${DISPLAY:-}" ]; then
    exec build/pupix2
fi

screenshot="${PUPIX2_SCREENSHOT:-$PWD/pupix2-screen.png}"
work=$(mktemp -d)
pids=()
# The display, window manager and tray run in sessions of their own (setsid),
# so that Ctrl+C in the terminal reaches the program alone and it can save
# while its display is still there; they are stopped, newest first, once it has ended.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
setsid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# No session bus belongs to this display; none is to be started for it either.
export DBUS_SESSION_BUS_ADDRESS=disabled:
xsetroot -solid '#3a6ea5'
setsid openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
setsid trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)

build/pupix2 &
program=$!
echo "No display found: Pupix2 runs on the virtual display $DISPLAY."
echo "A screenshot is written to $screenshot every 3 seconds. Press Ctrl+C to end."
trap 'kill -TERM "$program" 2>/dev/null || true' INT TERM HUP
while kill -0 "$program" 2>/dev/null; do
    import -display "$DISPLAY" -window root "$screenshot.tmp.png" 2>/dev/null &&
        mv "$screenshot.tmp.png" "$screenshot"
    sleep 3 & wait $! || true
done
status=0
wait "$program" || status=$?
echo "Pupix2 ended with exit code $status."
exit "$status"
