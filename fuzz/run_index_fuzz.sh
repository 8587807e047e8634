#!/bin/sh
# Builds the index fuzz target with clang (outside CMake) and runs it.
# Usage: fuzz/run_index_fuzz.sh [seconds]   (default 180)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-fuzz"
seconds="${1:-180}"
mkdir -p "$out/corpus"
CXX=${CXX:-clang++-14}
$CXX -std=c++20 -g -O1 -I"$here/src" "$here"/src/index/*.cpp "$here/fuzz/index_seeds.cpp" -o "$out/index_seeds"
"$out/index_seeds" "$out/corpus"
$CXX -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$here/src" "$here"/src/index/*.cpp "$here/fuzz/fuzz_index.cpp" -o "$out/fuzz_index"
# Standard output carries the engine's error lines; close it to keep the log short.
cd "$out"
exec ./fuzz_index -max_total_time="$seconds" -max_len=12000 -close_fd_mask=1 -timeout=10 corpus
