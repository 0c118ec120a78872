#!/usr/bin/env bash
# The Windows program: Qt's base module built for MinGW-w64 (cached, scripts/build-qt-windows.sh),
# the program cross-built against it with its installer and zip, the platform-neutral unit tests
# run under Wine, then the installer run silently into a private Wine prefix and the installed
# program driven on a private X display (tests/e2e/test_windows.py), printing to a private CUPS
# queue, and uninstalled.
# Needs the native build in build/ (for its build-time helpers). Exit code 77 (and one line
# saying so) when the cross tools, NSIS or Wine are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for tool in x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:wine wineserver:wine \
            makensis:nsis Xvfb:xvfb xdotool:xdotool trayer:trayer openbox:openbox; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Windows program NOT TESTED: cannot find ${missing[*]} (scripts/deps.sh test installs them)" >&2
    exit 77
fi

status=0
qt=$(scripts/build-qt-windows.sh) || status=$?
[ $status -eq 0 ] || exit $status

host=$PWD/build
[ -f "$host/icons/hicolor/256x256/apps/pupix2.png" ] || {
    cmake --preset default >/dev/null
    cmake --build --preset default
}
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DPUPIX2_WINDOWS_QT="$qt" \
      -DPUPIX2_HOST_BUILD="$host" >/dev/null
cmake --build build-windows
cmake --build build-windows --target pupix2_windows_packages
for package in build-windows/pupix2-*-setup.exe build-windows/pupix2-*-windows-x64.zip; do
    echo "$package: $(stat -c %s "$package") bytes"
done

# The unit tests, in a Wine prefix of their own with Qt and the compiler's runtime on its path.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pupix2-wine.XXXXXX")
faces=$WINEPREFIX/faces
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true # this prefix's server only
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="$qt/bin;$gcc_runtime;/usr/x86_64-w64-mingw32/lib"
# Started first and kept running: Wine's background processes would otherwise hold ctest's
# output pipe open and ctest would never return.
wineserver -p
wine wineboot.exe >/dev/null 2>&1
# Wine hands a program no QT_ variable of the caller's: the prefix's own environment holds them.
# The offscreen platform reads its faces from one folder: a few of the build machine's.
mkdir "$faces"
for face in truetype/dejavu/DejaVuSans.ttf truetype/dejavu/DejaVuSans-Bold.ttf \
            truetype/dejavu/DejaVuSerif.ttf truetype/dejavu/DejaVuSansMono.ttf \
            opentype/ipafont-gothic/ipag.ttf opentype/ipafont-gothic/ipagp.ttf; do
    [ -f "/usr/share/fonts/$face" ] && ln -s "/usr/share/fonts/$face" "$faces/"
done
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "Z:${faces//\//\\}" /f >/dev/null 2>&1
ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
cleanup
trap - EXIT
unset WINEPREFIX WINEPATH

# The installed program, in a prefix and on a display of its own.
installer=$(ls "$PWD"/build-windows/pupix2-*-setup.exe)
cd tests/e2e
export PUPIX2_WINDOWS_INSTALLER=$installer
# Beside a private print server, which Wine's printing reaches through CUPS; where none can run
# (77), without it, the print check saying it is skipped.
status=0
python3 ../support/with_cups_queue.py python3 -m unittest -v test_windows || status=$?
[ $status -ne 77 ] || { status=0; python3 -m unittest -v test_windows || status=$?; }
exit $status
