#!/usr/bin/env bash
# Builds Pupix2 and runs every test: unit and end-to-end tests on the normal
# build, then the unit tests again under the address and undefined-behaviour
# sanitizers, then a short run of the settings file fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
jobs=$(nproc)

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$jobs"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ASAN_OPTIONS=detect_leaks=0 ctest --preset sanitize -j "$jobs"

# A short run of the settings file fuzzer over its committed corpus.
tests/fuzz/run.sh 20
