#!/usr/bin/env bash
# Installs the Debian packages that one make target needs and that are not
# installed yet; the Makefile runs it before CMake. Quiet, and quick, when
# nothing is missing.
#
#   bash scripts/install-packages.sh TARGET
#
# Missing packages are installed with apt-get, through sudo when not root.
# Without apt-get it names the packages and fails. KESTRAM8_NO_INSTALL=1
# skips the whole check, for a machine whose packages are managed otherwise.
set -euo pipefail

# One list per purpose. A package that a later change needs joins the list of
# its purpose (a library the program links, such as nlohmann-json3-dev, joins
# `program`; a tool the tests run, such as parallel, joins `tests`), or a new
# list joins the targets below that need it.
#
# The program: the compiler, CMake and make, curses with its wide-character
# headers, the terminal descriptions it reads when it starts (xterm,
# tmux, screen, linux and vt100 are all in ncurses-base on Debian 12), and
# nlohmann/json (header-only) for the loan files.
program=(cmake make g++ libncurses-dev ncurses-base nlohmann-json3-dev)
# The tests: GoogleTest, tmux for the real-terminal tests (perl starts the
# program inside them), groff and man for the manual page's check (it reads
# the page through man as well, as a reader does), GNU parallel for the batch
# filter's, pkg-config (pkgconf) for the library's, which builds the
# examples against the installed library as its users would; for the chart
# and the report, xmllint to read them as XML, Chromium to open, picture and
# print them headless, poppler's pdfinfo and pdftotext to read the printed
# pages, and zlib to read its pictures (PNG).
tests=(libgtest-dev tmux perl-base groff-base man-db parallel pkgconf libxml2-utils chromium
  poppler-utils zlib1g-dev)
# Fuzzing: clang with its libFuzzer runtime, which clang only recommends, and
# the llvm-profdata and llvm-cov of the same release for fuzz/coverage.sh.
fuzzing=(clang libclang-rt-dev llvm)
# ThreadSanitizer: clang and its sanitizer runtimes.
threads=(clang libclang-rt-dev)

target=${1:-}
case $target in
  run | all | bench | money-walk | install | soak) wanted=("${program[@]}") ;;
  test | fuzz-seeds) wanted=("${program[@]}" "${tests[@]}") ;;
  fuzz) wanted=("${program[@]}" "${fuzzing[@]}") ;;
  tsan) wanted=("${program[@]}" "${tests[@]}" "${threads[@]}") ;;
  *)
    echo "usage: bash $0 run|all|bench|money-walk|install|soak|test|fuzz-seeds|fuzz|tsan" >&2
    exit 2
    ;;
esac

if [[ -n ${KESTRAM8_NO_INSTALL:-} && ${KESTRAM8_NO_INSTALL} != 0 ]]; then
  exit 0
fi

# One dpkg-query for all of them; a package it has never heard of is simply
# absent from its answer. Without dpkg-query, every package counts as missing.
missing=("${wanted[@]}")
if command -v dpkg-query >/dev/null; then
  declare -A installed=()
  while IFS=$'\t' read -r name status; do
    if [[ $status == installed ]]; then installed[$name]=1; fi
  done < <(dpkg-query -W -f='${Package}\t${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null)
  missing=()
  for p in "${wanted[@]}"; do
    [[ -n ${installed[$p]:-} ]] || missing+=("$p")
  done
fi
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

# refuse LINE...: names the missing packages, then says what to do instead.
refuse() {
  echo "kestram8: \`make $target\` needs these Debian packages, missing here: ${missing[*]}"
  printf 'kestram8: %s\n' "$@"
  exit 1
} >&2

if ! command -v apt-get >/dev/null; then
  refuse "this machine has no apt-get to install them with; install them (or your system's" \
    "packages of the same) yourself, then run \`make $target KESTRAM8_NO_INSTALL=1\`."
fi
export DEBIAN_FRONTEND=noninteractive
if [[ $(id -u) == 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  # sudo clears the environment, so the front end is passed on explicitly.
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  refuse "this user is not root and there is no sudo; as root, run" \
    "  apt-get install --no-install-recommends ${missing[*]}"
fi

echo "kestram8: installing the Debian packages that \`make $target\` needs: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
