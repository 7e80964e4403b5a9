#!/usr/bin/env bash
# Line coverage of the program's own code by a fuzz corpus: builds the replay
# tools with clang's source coverage in build/fuzzcov, replays every input of
# the given corpus folders and prints llvm-cov's summary for each file of the
# program, then the totals of engine/ and of the loan file's own files.
#   bash fuzz/coverage.sh [CORPUS_DIR...]                 key inputs (fuzz/corpus)
#   bash fuzz/coverage.sh --loan-files [CORPUS_DIR...]    loan files, through the
#       loan-file property (fuzz/corpus_loan_file and fuzz/loan_file_starts)
set -euo pipefail
cd "$(dirname "$0")/.."
# clang, its libFuzzer runtime and the llvm tools, as `make fuzz` installs them.
bash scripts/install-packages.sh fuzz
tool=kestram8_replay
defaults=(fuzz/corpus)
if [[ ${1:-} == --loan-files ]]; then
  shift
  tool=kestram8_replay_loan_file
  defaults=(fuzz/corpus_loan_file fuzz/loan_file_starts)
fi
dirs=("$@")
[[ ${#dirs[@]} -gt 0 ]] || dirs=("${defaults[@]}")
# The compiler (CLANGXX, clang++ by default) and the llvm-profdata and
# llvm-cov of its own release, since the profiles' format changes from one
# release to the next: those beside the compiler, else NAME-MAJOR on the PATH.
# LLVM_PROFDATA and LLVM_COV name others.
clangxx=${CLANGXX:-clang++}
compiler=$(command -v "$clangxx") || {
  echo "coverage.sh: no $clangxx (Debian: clang); CLANGXX names another compiler" >&2
  exit 1
}
beside=$(dirname "$(readlink -f "$compiler")")
major=$("$compiler" -dumpversion | cut -d. -f1)
# llvm_tool NAME VARIABLE: the path of the matching NAME.
llvm_tool() {
  local candidate
  for candidate in "$beside/$1" "$(command -v "$1-$major" || true)"; do
    if [[ -n $candidate && -x $candidate ]]; then
      echo "$candidate"
      return
    fi
  done
  echo "coverage.sh: no $1 of clang $major (Debian: llvm-$major); $2 names one" >&2
  return 1
}
profdata=${LLVM_PROFDATA:-}
[[ -n $profdata ]] || profdata=$(llvm_tool llvm-profdata LLVM_PROFDATA)
cov=${LLVM_COV:-}
[[ -n $cov ]] || cov=$(llvm_tool llvm-cov LLVM_COV)

flags="-fprofile-instr-generate -fcoverage-mapping"
cmake -S . -B build/fuzzcov -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build/fuzzcov -j "${JOBS:-4}" --target "$tool" >/dev/null
rm -rf build/fuzzcov/profiles
mkdir -p build/fuzzcov/profiles
# One profile per process; the inputs go in batches to keep argument lists short.
find "${dirs[@]}" -type f -print0 |
  LLVM_PROFILE_FILE="$PWD/build/fuzzcov/profiles/%p.profraw" \
    xargs -0 -n 200 "build/fuzzcov/fuzz/$tool" >build/fuzzcov/replay.log || true
echo "$(grep -c -E ': (date |[0-9]+ bytes$)' build/fuzzcov/replay.log) inputs replayed," \
  "$(grep -c -E 'VIOLATED|BROKEN' build/fuzzcov/replay.log) breaking what they must keep"
"$profdata" merge -o build/fuzzcov/corpus.profdata build/fuzzcov/profiles/*.profraw
report() {
  "$cov" report "build/fuzzcov/fuzz/$tool" -instr-profile=build/fuzzcov/corpus.profdata "$@"
}
report platform shell terms engine reports files app
# The totals of the parts the loan file goes through.
echo
for part in engine files/loan_file.cpp files/read_back.cpp; do
  report "$part" | tail -n 1 | sed "s|^TOTAL *|$part  |"
done
