# The batch filter's whole output for a book of varied loans, byte for byte
# as the program wrote it when the expected digests were made: the schedule
# and the year lines as CSV and JSON, the summary as CSV and JSON, the
# messages of the bad lines and the exit status.
#
# tests/expected/batch/book.jsonl holds 219 loans and one line that is no
# JSON: every payment frequency with every compounding frequency, due days
# 29 to 31 across February and leap years, terms cut at 600 installments,
# calculations cut short (some with the first cost corrected), R and B
# reworks (lump sums that repay the loan early, reduced, zero and balloon
# payments, negative and sub-cent payments that make the balance grow),
# tiny loans of a cent, rates of 0, 0.01 and 999 per cent, a balance that
# grows beyond what is held to the cent, and lines the reader refuses.
#
# digests.txt holds, for each output, the SHA-256 of the whole of it, of
# its standard error and of each loan's part (the header on its own), and
# the exit status; summary.csv is the summary in clear, and
# schedule_G1.csv one loan's schedule.
#
#   bash check_batch_output.sh path/to/kestram8 [--write]
#
# --write makes the expected files from the binary given instead: only
# from a program whose output is known to be right.
set -u

if [[ $# -lt 1 || ! -x $1 || ($# == 2 && $2 != --write) || $# -gt 2 ]]; then
  echo "usage: bash $0 path/to/kestram8 [--write]" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
expected=$(cd "$(dirname "$0")/../expected/batch" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-batch-output.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2

# NAME ARGS: the outputs of the book, each under its name.
outputs=(
  "schedule-csv --batch"
  "year-end-csv --batch --year-end"
  "summary-csv --batch --summary"
  "schedule-json --batch --format json"
  "year-end-json --batch --year-end --format json"
  "summary-json --batch --summary --format json"
)

# digest NAME FILE: the lines of digests.txt for one output in FILE, its
# errors in FILE.err and its status in FILE.status. Each loan's part is
# the run of lines that name it: the first CSV field, or the JSON "id".
digest() {
  local name=$1 file=$2 parts=$scratch/parts.$1
  mkdir "$parts"
  awk -v dir="$parts" '
    {
      if (FNR == 1 && $0 ~ /^loan,/) id = "header"
      else if (match($0, /^\{"id":"[^"]*"/)) id = substr($0, 8, RLENGTH - 8)
      else id = substr($0, 1, index($0, ",") - 1)
      print > (dir "/" id)
    }' "$file"
  printf '%s all %s\n' "$name" "$(sha256sum <"$file" | cut -d' ' -f1)"
  printf '%s errors %s\n' "$name" "$(sha256sum <"$file.err" | cut -d' ' -f1)"
  printf '%s status %s\n' "$name" "$(<"$file.status")"
  (cd "$parts" && sha256sum -- *) | sort -k2,2V | awk -v name="$name" '{ print name, $2, $1 }'
}

for entry in "${outputs[@]}"; do
  read -r name args <<<"$entry"
  # shellcheck disable=SC2086
  env -u TERM "$binary" $args <"$expected/book.jsonl" >"$name" 2>"$name.err"
  echo $? >"$name.status"
  digest "$name" "$name" >>digests.txt
done

if [[ $# == 2 ]]; then
  cp digests.txt "$expected/digests.txt"
  cp summary-csv "$expected/summary.csv"
  grep '^G1,' schedule-csv >"$expected/schedule_G1.csv"
  echo "wrote $expected/digests.txt, summary.csv and schedule_G1.csv"
  exit 0
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmp -s summary-csv "$expected/summary.csv" ||
  fail "the summary differs from summary.csv: $(diff "$expected/summary.csv" summary-csv | head -3)"
grep '^G1,' schedule-csv >schedule_G1.csv
cmp -s schedule_G1.csv "$expected/schedule_G1.csv" ||
  fail "G1's schedule differs: $(diff "$expected/schedule_G1.csv" schedule_G1.csv | head -3)"
if ! cmp -s digests.txt "$expected/digests.txt"; then
  # The outputs and loans whose bytes changed, then the first few loans' lines.
  diff "$expected/digests.txt" digests.txt | awk '/^[<>]/ { print $2, $3 }' | sort -u >changed
  while read -r name part; do
    fail "$name: $part differs"
  done <changed
  awk '{ print $2 }' changed | sort -u | head -3 | while read -r part; do
    grep -F "{\"id\":\"$part\"," "$expected/book.jsonl"
  done
fi
# The book does reach what it is meant to: loans in every output, refused
# lines among them.
[[ $(grep -c '^schedule-csv G' digests.txt) -ge 200 && $(<schedule-csv.status) == 1 &&
  -s schedule-csv.err ]] || fail "the book's schedules are not 200 loans and some refusals"

((failures == 0)) && echo "ok: the batch output of the book is the same, byte for byte"
((failures == 0))
