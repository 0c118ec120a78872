#!/usr/bin/env bash
# Builds Pupix2 and runs every test: unit and end-to-end tests on the normal
# build, the Windows registry store cross-compiled and run under Wine, the
# Windows program cross-built, packaged, unit-tested and driven under Wine, the
# Debian package made, installed and removed, the unit tests again under the
# address and undefined-behaviour sanitizers, then a short run of the settings
# file fuzzer.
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

status=0
scripts/test-windows.sh || status=$?
case $status in
    0) windows_program=passed ;;
    77) windows_program="NOT TESTED (cross tools, NSIS or Wine missing)" ;; # the step has said so
    *) exit "$status" ;;
esac

status=0
scripts/test-package.sh || status=$?
case $status in
    0) debian_package=passed ;;
    77) debian_package="made and checked, NOT INSTALLED (see above)" ;;
    *) exit "$status" ;;
esac

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ASAN_OPTIONS=detect_leaks=0 ctest --preset sanitize -j "$jobs"

# A short run of the settings file fuzzer over its committed corpus.
tests/fuzz/run.sh 20

echo "Windows registry store: $windows_store"
echo "Windows program, installer and zip under Wine: $windows_program"
echo "Debian package: $debian_package"
