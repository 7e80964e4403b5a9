#!/usr/bin/env bash
# Line coverage of the program's own code by a fuzz corpus: builds the replay
# tool with clang's source coverage in build/fuzzcov, replays every input of
# the given corpus folders (fuzz/corpus by default) and prints llvm-cov's
# summary for each folder of the program.
#   bash fuzz/coverage.sh [CORPUS_DIR...]
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=("$@")
[[ ${#dirs[@]} -gt 0 ]] || dirs=(fuzz/corpus)
flags="-fprofile-instr-generate -fcoverage-mapping"
cmake -S . -B build/fuzzcov -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build/fuzzcov -j "${JOBS:-4}" --target kestram8_replay >/dev/null
rm -rf build/fuzzcov/profiles
mkdir -p build/fuzzcov/profiles
# One profile per process; the inputs go in batches to keep argument lists short.
find "${dirs[@]}" -type f -print0 |
  LLVM_PROFILE_FILE="$PWD/build/fuzzcov/profiles/%p.profraw" \
    xargs -0 -n 200 build/fuzzcov/fuzz/kestram8_replay >build/fuzzcov/replay.log || true
echo "$(grep -c ': date ' build/fuzzcov/replay.log) inputs replayed," \
  "$(grep -c 'VIOLATED' build/fuzzcov/replay.log) breaking an invariant"
llvm-profdata-14 merge -o build/fuzzcov/corpus.profdata build/fuzzcov/profiles/*.profraw
llvm-cov-14 report build/fuzzcov/fuzz/kestram8_replay -instr-profile=build/fuzzcov/corpus.profdata \
  platform shell terms engine reports app
