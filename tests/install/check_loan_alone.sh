# The exports and the batch built without the loan the program holds (the
# build check in CMakeLists.txt): the program they make writes byte for byte
# what kestram8 writes, on standard output and standard error, with the same
# exit status; and the check refuses a reading of the program's schedule.
#
#   bash check_loan_alone.sh path/to/kestram8 path/to/kestram8_loan_alone BUILD_DIR
set -u

if [[ $# -ne 3 || ! -x $1 || ! -x $2 || ! -d $3 ]]; then
  echo "usage: bash $0 path/to/kestram8 path/to/kestram8_loan_alone BUILD_DIR" >&2
  exit 2
fi
program=$1
alone=$2
build=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-alone.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One line a loan: the plain sample, then with R and B, then a term the
# terms screen refuses, a line that is no JSON, a blank line, and a loan of
# 360 monthly payments with a numbered id.
terms='"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer", "term": "3,2",
 "rate": "11.50", "compounding": "semi-annually", "payments": "monthly", "loan_date": "2027-01-23",
 "first_payment_date": "2027-02-23", "lender": "Bramblewick Loans Inc."'
terms=${terms//$'\n'/}
{
  echo "{\"id\": \"plain\", $terms, \"amount\": \"4000.00\"}"
  echo "{\"id\": \"reworked\", $terms, \"amount\": \"4000.00\", \"calculation\": {\"count\": 38,
 \"first_cost\": \"37.45\"}, \"reworks\": [{\"option\": \"R\", \"amount\": \"150\", \"start\": \"1\",
 \"length\": 38}, {\"option\": \"B\", \"installment\": 12, \"amount\": \"1000.00\", \"entry\": \"add\",
 \"length\": 38}]}" | tr -d '\n'
  echo
  echo "{\"id\": \"refused\", ${terms/\"3,2\"/\"51\"}, \"amount\": \"4000.00\"}"
  echo '{"id": "not JSON",'
  echo
  echo "{\"id\": 7, ${terms/\"3,2\"/\"30\"}, \"amount\": \"100000.00\"}"
} >"$scratch/book.jsonl"
sed -n 2p "$scratch/book.jsonl" >"$scratch/reworked.json"
sed -n 3p "$scratch/book.jsonl" >"$scratch/refused.json"

# same ARGS...: both programs, standard input from $input, compared.
input=/dev/null
same() {
  "$program" "$@" <"$input" >"$scratch/out.program" 2>"$scratch/err.program"
  local want=$?
  "$alone" "$@" <"$input" >"$scratch/out.alone" 2>"$scratch/err.alone"
  local got=$?
  [[ $got == "$want" ]] || fail "$*: exit status $got, kestram8's $want"
  cmp -s "$scratch/out.program" "$scratch/out.alone" || fail "$*: standard output differs"
  cmp -s "$scratch/err.program" "$scratch/err.alone" || fail "$*: standard error differs"
  [[ -s $scratch/out.program || -s $scratch/err.program ]] || fail "$*: kestram8 wrote nothing"
}

for kind in --schedule --year-end --summary; do
  for format in "" "--format csv" "--format json"; do
    input=$scratch/book.jsonl same --batch $kind $format
    same $kind $format "$scratch/reworked.json"
    input=$scratch/reworked.json same $kind $format -
  done
done
for print in "" "--width 132" "--range 12,18" "--range 40"; do
  same --print $print "$scratch/reworked.json"
done
for picture in --report --chart "--chart --width 1000 --height 700"; do
  same $picture "$scratch/reworked.json"
  input=$scratch/reworked.json same $picture -
done
same --schedule "$scratch/refused.json"
same --summary "$scratch/missing.json"

# The probe reads the program's schedule: its link fails for want of it.
probe=$(cmake --build "$build" --target kestram8_loan_alone_probe 2>&1)
probe_status=$?
[[ $probe_status != 0 ]] || fail "the probe that reads the program's schedule was built"
grep -q "undefined reference to \`schedule'" <<<"$probe" ||
  fail "the probe's link does not say it misses the program's schedule: $(tail -5 <<<"$probe")"

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the exports and the batch without the program's loan write what kestram8 writes"
