#!/usr/bin/env bash
# Cross-compiles the settings library and its registry back end for Windows with MinGW-w64 and
# runs the registry store's tests under Wine, in a Wine prefix of its own that is removed after.
# Exit code 77 (and one line saying so) when the cross tools are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null && command -v wineserver >/dev/null || missing+=(wine)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Windows registry store NOT TESTED: cannot find ${missing[*]} (scripts/deps.sh test installs them)" >&2
    exit 77
fi

cmake -S . -B build-mingw -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUPIX2_SETTINGS_ONLY=ON \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build build-mingw

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pupix2-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true # this prefix's server only
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Started first and kept running: Wine's background processes would otherwise hold ctest's
# output pipe open and ctest would never return.
wineserver -p
wine wineboot.exe >/dev/null 2>&1
ctest --test-dir build-mingw --output-on-failure -V
