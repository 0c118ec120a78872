#!/usr/bin/env bash
# Builds the settings file fuzzer with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it over the committed corpus.
#   run.sh [seconds] [more libFuzzer options]
# New inputs go to the build folder, not into the committed corpus.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$here/../../src
settings=$src/settings
seconds=${1:-20}
shift || true
out=${FUZZ_BUILD_DIR:-$here/../../build-fuzz}
mkdir -p "$out/found"

${FUZZ_CXX:-clang++} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$src" "$here/fuzz_regdocument.cpp" \
    "$settings/regdocument.cpp" "$settings/utf16text.cpp" "$settings/integertext.cpp" \
    -o "$out/fuzz_regdocument"

cd "$out"
./fuzz_regdocument -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$@" "$out/found" "$here/corpus"
