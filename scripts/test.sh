#!/usr/bin/env bash
# Builds Pupix2 and runs every test: unit and end-to-end tests on the normal
# build, the Windows registry store cross-compiled and run under Wine, then the
# unit tests again under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
jobs=$(nproc)

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$jobs"

status=0
scripts/test-windows-store.sh || status=$?
case $status in
    0) windows_store=passed ;;
    77) windows_store="NOT TESTED (cross tools missing)" ;; # the step has said so
    *) exit "$status" ;;
esac

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ASAN_OPTIONS=detect_leaks=0 ctest --preset sanitize -j "$jobs"

echo "Windows registry store: $windows_store"
