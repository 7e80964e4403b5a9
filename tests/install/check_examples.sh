# The library as a program using it meets it: installed into a scratch
# prefix, the examples, copied out of the source tree, are built against
# that copy with CMake's find_package (the shared library, then the static
# one) and with pkg-config; each program writes what the installed kestram8
# exports for the same loans.
#
#   bash check_examples.sh BUILD_DIR SOURCE_DIR CXX [FLAGS]
#
# FLAGS are the sanitizer's, which a sanitized library needs in the program.
set -u

if [[ $# -lt 3 || ! -f $1/cmake_install.cmake || ! -f $2/examples/CMakeLists.txt ]]; then
  echo "usage: bash $0 BUILD_DIR SOURCE_DIR CXX [FLAGS]" >&2
  exit 2
fi
build=$1 source=$2 cxx=$3 flags=${4:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-examples.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
}
cp -r "$source/examples" "$scratch/src"
program=$prefix/bin/kestram8

# What the examples must write: the sample loan with B's 1000 at
# installment 12, as the program exports it; and the eight loans of the
# threads' example as the batch summarises them.
cat >"$scratch/sample.json" <<'JSON'
{"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer", "amount": "4000.00",
 "term": "3.0", "rate": "11.50", "compounding": "semi-annually", "payments": "monthly",
 "loan_date": "2027-01-23", "first_payment_date": "2027-02-23", "lender": "Bramblewick Loans Inc.",
 "calculation": {"count": 36},
 "reworks": [{"option": "B", "installment": 12, "amount": "1000", "entry": "add", "length": 36}]}
JSON
{
  "$program" --schedule "$scratch/sample.json" | sed -n '1p;$p'
  "$program" --year-end "$scratch/sample.json"
} | tr -d '\r' >"$scratch/schedule.expected"
for i in 1 2 3 4 5 6 7 8; do
  echo "{\"format\": \"kestram8 loan\", \"version\": 1, \"borrower\": \"Loan $i\",
 \"amount\": \"$((50000 + 50000 * i)).00\", \"term\": \"25\", \"rate\": \"6.5\",
 \"compounding\": \"monthly\", \"payments\": \"monthly\", \"loan_date\": \"2027-01-01\",
 \"first_payment_date\": \"2027-02-01\", \"lender\": \"Bramblewick Loans Inc.\"}" | tr -d '\n'
  echo
done >"$scratch/book.jsonl"
"$program" --batch --summary --format csv <"$scratch/book.jsonl" | tr -d '\r' |
  cut -d, -f2-7 >"$scratch/threads.expected"
[[ $(wc -l <"$scratch/threads.expected") == 9 && $(wc -l <"$scratch/schedule.expected") == 6 ]] ||
  fail "the program's exports are not what the examples are held to"

# same_output DIR HOW: both programs in DIR write what they must.
same_output() {
  local name
  for name in schedule threads; do
    if [[ ! -x $1/$name ]]; then
      fail "$2: no $name was built"
      continue
    fi
    "$1/$name" >"$scratch/$name.out" 2>&1 || fail "$2: $name failed: $(cat "$scratch/$name.out")"
    cmp -s "$scratch/$name.expected" "$scratch/$name.out" ||
      fail "$2: $name wrote"$'\n'"$(diff "$scratch/$name.expected" "$scratch/$name.out")"
  done
}

# needs_library DIR: whether the schedule built in DIR needs libkestram8.so.1.
needs_library() {
  readelf -d "$1/schedule" | grep -q 'NEEDED.*\[libkestram8\.so\.1\]'
}

for linking in shared static; do
  dir=$scratch/cmake-$linking
  static=OFF
  [[ $linking == static ]] && static=ON
  if ! cmake -S "$scratch/src" -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DKESTRAM8_STATIC=$static \
    >"$dir.log" 2>&1 || ! cmake --build "$dir" >>"$dir.log" 2>&1; then
    fail "find_package, $linking: $(tail -20 "$dir.log")"
    continue
  fi
  same_output "$dir" "find_package, $linking"
  if [[ $linking == shared ]]; then
    needs_library "$dir" || fail "the shared example does not need libkestram8.so.1"
  else
    ! needs_library "$dir" || fail "the static example needs libkestram8.so.1"
  fi
done

# pkg-config, as a Makefile would use it.
dir=$scratch/pkg-config
mkdir "$dir"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
for name in schedule threads; do
  # shellcheck disable=SC2086
  $cxx -std=c++17 $flags -pthread "$scratch/src/$name.cpp" -o "$dir/$name" \
    $(pkg-config --cflags --libs kestram8) >"$dir/$name.log" 2>&1 ||
    fail "pkg-config: $name: $(tail -20 "$dir/$name.log")"
done
LD_LIBRARY_PATH=$prefix/lib same_output "$dir" "pkg-config"
needs_library "$dir" || fail "the example built by pkg-config does not need libkestram8.so.1"

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the examples, built against the installed library three ways, write what kestram8 exports"
