# The exports and the batch filter through the built binary: what goes to
# standard output and standard error, and the exit status. None of these
# runs has a terminal.
#
#   bash check_exports.sh path/to/kestram8
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: bash $0 path/to/kestram8" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-exports.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# loan AMOUNT [ID]: one loan on one line, with its id when given.
loan() {
  local id=${2:+\"id\": \"$2\", }
  printf '{%s"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer", ' "$id"
  printf '"amount": "%s", "term": "3.0", "rate": "11.50", "compounding": "semi-annually", ' "$1"
  printf '"payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23", '
  printf '"lender": "Bramblewick Loans Inc."}\n'
}
loan 4000.00 >good.json
sed 's/"3.0"/"51"/' good.json >bad.json

# run NAME ARGS... (standard input from $input): leaves status, out and err.
input=/dev/null
run() {
  env -u TERM "$binary" "$@" <"$input" >out 2>err
  status=$?
}
expect() {
  local what=$1 want_status=$2 want_err=$3
  [[ $status == "$want_status" ]] || fail "$what: exit status $status, not $want_status"
  [[ $(<err) == "$want_err" ]] || fail "$what: standard error is '$(<err)', not '$want_err'"
}

# A loan not yet calculated: every installment, with CR LF line ends.
run --schedule good.json
expect "--schedule good.json" 0 ""
header='installment,due_date,payment,interest,principal,interest_to_date,principal_to_date,balance'
[[ $(head -1 out) == "$header"$'\r' && $(wc -l <out) == 37 && $(grep -c $'\r$' out) == 37 ]] ||
  fail "--schedule: not a header and 36 CR LF lines: $(head -2 out)"
cp out schedule.csv
# "-": the same loan from standard input.
input=good.json run --schedule -
expect "--schedule -" 0 ""
cmp -s out schedule.csv || fail "--schedule - differs from --schedule good.json"

for args in "--year-end good.json" "--summary good.json" "--summary --format json good.json" \
  "--schedule --format json good.json" "--print --width 132 --range 12,18 good.json"; do
  run $args
  expect "$args" 0 ""
  [[ -s out ]] || fail "$args: wrote nothing"
done

# Refused: the message names the file (or standard input), the field and
# the reason; nothing on standard output.
run --schedule bad.json
expect "--schedule bad.json" 2 "kestram8: bad.json: term: The term must be 50 years or less."
[[ -s out ]] && fail "--schedule bad.json wrote on standard output"
input=bad.json run --summary -
expect "--summary - (bad)" 2 "kestram8: standard input: term: The term must be 50 years or less."
run --year-end missing.json
expect "--year-end missing.json" 2 "kestram8: missing.json: No such file or directory"
# A range P would not take: the message names the range it takes.
for range in 37 1000; do
  run --print --range "$range" good.json
  expect "--print --range $range" 2 \
    "kestram8: good.json: range: $range is above the payment count: the range taken is 1 to 36"
  [[ -s out ]] && fail "--print --range $range wrote on standard output"
done
mkdir folder.json
run --summary folder.json
expect "--summary folder.json" 2 "kestram8: folder.json: Is a directory"

# The program's calendar counts every fourth year a leap year, 2100 among
# them: the exports write its dates as the screen and the printout show
# them, and a loan dated on that day opens as it was written.
sed -e 's/"2027-01-23"/"2100-02-29"/' -e 's/"2027-02-23"/"2100-03-29"/' good.json >leap.json
run --schedule leap.json
expect "--schedule leap.json" 0 ""
[[ $(sed -n 2p out) == "1,2100-03-29,"* ]] || fail "--schedule leap.json: $(sed -n 2p out)"
sed -e 's/"2027-01-23"/"2099-12-29"/' -e 's/"2027-02-23"/"2100-01-29"/' good.json >february.json
run --schedule february.json
[[ $(sed -n 3p out) == "2,2100-02-29,131.40,"* ]] || fail "--schedule: $(sed -n 3p out)"
run --schedule --format json leap.json
[[ $(<out) == *'"loan_date":"2100-02-29"'* ]] || fail "--format json: the loan date is not 2100-02-29"

# Usage errors: exit status 2, the reason and the usage.
for args in "--schedule" "--format xml --schedule good.json" "--width 100 --print good.json" \
  "--range 1-5 --print good.json" "--batch good.json" "--print --batch" "-" \
  "--schedule --summary good.json" "--width 132 --schedule good.json" "--sched good.json"; do
  run $args
  [[ $status == 2 && $(head -1 err) == "kestram8: "* && $(sed -n 2p err) == "Usage: "* ]] ||
    fail "kestram8 $args: exit status $status, standard error '$(head -2 err)'"
  [[ -s out ]] && fail "kestram8 $args wrote on standard output"
done

# Standard output that cannot be written is a failure, with a message.
if [[ -w /dev/full ]]; then
  env -u TERM "$binary" --schedule good.json >/dev/full 2>err
  status=$?
  [[ $status == 1 && $(<err) == "kestram8: standard output: No space left on device" ]] ||
    fail "--schedule > /dev/full: exit status $status, standard error '$(<err)'"
fi

# The batch filter: a bad line is told with its number and skipped, the
# others are written, the exit status is 1; a blank line is skipped.
{
  loan 4000.00 A
  echo
  loan 4000.00 B | sed 's/"3.0"/"51"/'
  echo 'not JSON'
  echo '{"version": 1e400}'
  loan 5000.00 'C, \"quoted\"'
  loan 4000.00 D | sed 's/"term"/"amount": "1", "term"/'
} >batch.jsonl
input=batch.jsonl run --batch
expect "--batch" 1 "kestram8: line 3: term: The term must be 50 years or less."$'\n'"kestram8: line 4: not JSON: byte 2"$'\n'"kestram8: line 5: a number too large to read"$'\n'"kestram8: line 7: amount: given twice"
[[ $(head -1 out) == "loan,$header"$'\r' && $(grep -c '^A,' out) == 36 &&
  $(grep -c '^"C, ""quoted""",' out) == 36 && $(wc -l <out) == 73 ]] ||
  fail "--batch: not the header and 36 lines each of A and C"
input=batch.jsonl run --batch --summary
[[ $status == 1 && $(wc -l <out) == 3 ]] || fail "--batch --summary: status $status, $(wc -l <out) lines"

# A batch line may hold rate changes: its JSON rows name the rate in force,
# the rows of a loan without them do not; the CSV keeps its columns; the
# summary lists the changes; a change its prompts refuse is told.
rated() {
  loan 4000.00 "$1" | sed 's/}$/, "calculation": {"count": 36}, "reworks": [{"option": "rate", "start": 13, "rate": "9.25", "payment": "'"$2"'", "length": 36}]}/'
}
{ loan 4000.00 P; rated R recast; rated K kept; rated X fixed; } >rates.jsonl
input=rates.jsonl run --batch --format json
expect "--batch --format json (rates)" 1 "kestram8: line 4: reworks[1].payment: not recast or kept"
[[ $(wc -l <out) == 3 && $(sed -n 1p out | grep -c '"rate":"11.50","payment":1') == 0 &&
  $(sed -n 2p out | grep -o '"rate":"11.50","payment":1' | wc -l) == 12 &&
  $(sed -n 2p out | grep -o '"rate":"9.25","payment":1' | wc -l) == 24 ]] ||
  fail "--batch --format json: the rows do not name the rate in force only with rate changes"
input=rates.jsonl run --batch
[[ $(grep -c '^R,' out) == 36 && $(awk -F, '{ print NF }' out | sort -u) == 9 ]] ||
  fail "--batch (rates): not 36 lines of R, every line of 9 fields"
input=rates.jsonl run --batch --summary --format json
[[ $(grep -c '"rate_changes":\[{"start":13,"rate":"9.25","payment":"kept"' out) == 1 &&
  $(grep -c '"rate_changes"' out) == 2 ]] ||
  fail "--batch --summary --format json: the rate changes are not listed"
for n in $(seq 1 40); do rated "J$n" kept; rated "Q$n" recast; done >many_rates.jsonl
for format in csv json; do
  "$binary" --batch --jobs 1 --format $format <many_rates.jsonl >one_job 2>/dev/null
  "$binary" --batch --jobs 4 --format $format <many_rates.jsonl >four_jobs 2>/dev/null
  [[ -s one_job ]] && cmp -s one_job four_jobs || fail "--batch --jobs 4 --format $format (rates) differs from --jobs 1"
done
rated "" recast >rated.json
run --summary rated.json
expect "--summary rated.json" 0 ""
[[ $(tail -1 out) == "Rate change         from installment 13: 9.25% (recast), payments of 128.59" ]] ||
  fail "--summary: the rate change is not its last line: $(tail -1 out)"

# Into a full disk the batch stops at the first write that fails: it reads
# no more than the first block of its input, and says why once.
if [[ -w /dev/full ]]; then
  for n in $(seq 1 12000); do loan 4000.00; done >full.jsonl
  exec 3<full.jsonl
  env -u TERM "$binary" --batch <&3 >/dev/full 2>err
  status=$?
  read_to=$(awk '/^pos:/ { print $2 }' "/proc/$BASHPID/fdinfo/3")
  exec 3<&-
  [[ $status == 1 && $(<err) == "kestram8: standard output: No space left on device" ]] ||
    fail "--batch > /dev/full: exit status $status, standard error '$(<err)'"
  ((read_to < $(wc -c <full.jsonl) / 2)) ||
    fail "--batch > /dev/full read $read_to bytes of $(wc -c <full.jsonl)"
fi

# Without ids the loan column is the line number.
{ loan 4000.00; loan 5000.00; } >numbered.jsonl
input=numbered.jsonl run --batch --summary
expect "--batch --summary (numbered)" 0 ""
[[ $(cut -d, -f1 out | tr -d '\r' | tr '\n' ' ') == "loan 1 2 " ]] ||
  fail "--batch: the loan column is not the line numbers: $(cut -d, -f1 out)"

# Through GNU parallel in chunks, the same output as one process: each
# chunk writes its own header, and the first is kept.
if command -v parallel >/dev/null; then
  for n in $(seq 1 1200); do loan "$((4000 + n)).00" "L$n"; done >many.jsonl
  "$binary" --batch <many.jsonl >one.csv
  parallel --pipe --keep-order -N 500 "$binary" --batch <many.jsonl |
    awk 'NR == 1 || !/^loan,installment,/' >chunks.csv
  [[ -s one.csv ]] && cmp -s one.csv chunks.csv || fail "--batch through parallel differs"
  "$binary" --batch --summary --format json <many.jsonl >one.jsonl
  parallel --pipe --keep-order -N 500 "$binary" --batch --summary --format json <many.jsonl \
    >chunks.jsonl
  [[ $(wc -l <one.jsonl) == 1200 ]] && cmp -s one.jsonl chunks.jsonl ||
    fail "--batch --summary --format json through parallel differs"
else
  fail "GNU parallel is not installed (make test installs it)"
fi

((failures == 0)) && echo "ok: the exports and the batch filter"
((failures == 0))
