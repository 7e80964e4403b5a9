# A bad loan file on the command line: refused before the terminal is
# touched, with the file, the field and the reason on standard error, exit
# status 2, and the file left as it was.
#
#   bash check_loan_file.sh path/to/kestram8
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: bash $0 path/to/kestram8" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestram8-loanfile.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

good='{"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer",
 "amount": "4000.00", "term": "3.0", "rate": "11.50", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23",
 "lender": "Bramblewick Loans Inc.", "calculation": {"count": 36},
 "reworks": [{"option": "B", "installment": 12, "amount": "1000", "entry": "add", "length": 36}]}'

# check NAME CONTENT MESSAGE: the file holds CONTENT; the program must say
# "kestram8: NAME: MESSAGE" and nothing else, exit 2, and leave the file.
check() {
  local name=$1 content=$2 want="kestram8: $1: $3"
  printf '%s' "$content" >"$scratch/$name"
  (cd "$scratch" && env -u TERM "$binary" "$name" </dev/null >"$scratch/out" 2>"$scratch/err")
  local status=$?
  if [[ $status -ne 2 ]]; then
    echo "FAIL: $name: exit status $status, not 2"
    failures=$((failures + 1))
  fi
  if [[ $(<"$scratch/err") != "$want" || -s $scratch/out ]]; then
    echo "FAIL: $name: standard error is '$(<"$scratch/err")', not '$want'"
    failures=$((failures + 1))
  fi
  if [[ $(<"$scratch/$name") != "$content" ]]; then
    echo "FAIL: $name: the file was changed"
    failures=$((failures + 1))
  fi
}

check empty.json "" "empty"
check colour.json "${good/\"version\": 1,/\"version\": 1, \"colour\": \"red\",}" "colour: unknown key"
check twice.json "${good/\"amount\": \"4000.00\",/\"amount\": \"4000.00\", \"amount\": \"1\",}" \
  "amount: given twice"
check option.json "${good/\"option\": \"B\"/\"option\": \"Z\"}" \
  'reworks[1].option: unknown option "Z": not R, B, rate or calculation'
check text.json "a house" "not JSON: byte 1"
check version.json "${good/\"version\": 1/\"version\": 9}" \
  "version: version 9 is unknown to this program, which reads version 1"
check term.json "${good/\"3.0\"/\"51\"}" "term: The term must be 50 years or less."
check date.json "${good/2027-02-23/2027-02-30}" "first_payment_date: no such date"
check balloon.json "${good/\"installment\": 12/\"installment\": 700}" \
  "reworks[1]: Type an installment from 1 to 36."
head -c 1100000 /dev/zero | tr '\0' ' ' >"$scratch/big.json"
before=$(cksum <"$scratch/big.json")
(cd "$scratch" && "$binary" big.json </dev/null >/dev/null 2>"$scratch/err")
status=$?
if [[ $status -ne 2 || $(<"$scratch/err") != "kestram8: big.json: larger than 1 MiB" ||
      $(cksum <"$scratch/big.json") != "$before" ]]; then
  echo "FAIL: big.json: exit status $status, standard error '$(<"$scratch/err")'"
  failures=$((failures + 1))
fi

# export NAME CONTENT STATUS MESSAGE FLAG...: the export FLAG... of a file
# holding CONTENT ends with STATUS, and says "kestram8: NAME: MESSAGE" on
# standard error (nothing when MESSAGE is empty).
export_check() {
  local name=$1 content=$2 want_status=$3 want=${4:+kestram8: $1: $4}
  shift 4
  printf '%s' "$content" >"$scratch/$name"
  (cd "$scratch" && "$binary" "$@" "$name" >"$scratch/out" 2>"$scratch/err")
  local status=$?
  if [[ $status -ne $want_status || $(<"$scratch/err") != "$want" ]]; then
    echo "FAIL: $* $name: exit status $status, standard error '$(<"$scratch/err")'"
    failures=$((failures + 1))
  fi
}

# Terms that End refuses, left by ESC after the calculation: the exports
# give the schedule calculated, the print job is refused as P refuses it.
calculated_terms='"terms": {"borrower": "Oskar Brendelmeyer", "amount": "4000.00",
 "term": "3.0", "rate": "11.50", "compounding": "semi-annually", "payments": "monthly",
 "loan_date": "2027-01-23", "first_payment_date": "2027-02-23",
 "lender": "Bramblewick Loans Inc."}, "count": 36'
negative=${good/\"count\": 36/$calculated_terms}
negative=${negative/\"3.0\"/\"-5\"}
negative=${negative/\"11.50\"/\"-200\"}
negative="${negative%\}}, \"length\": -60}"
for flags in --summary "--summary --format json" --schedule "--year-end --format csv"; do
  # shellcheck disable=SC2086
  export_check negative.json "$negative" 0 "" $flags
done
(cd "$scratch" && "$binary" --schedule negative.json | grep -c '^[0-9]') >"$scratch/rows"
[[ $(<"$scratch/rows") == 27 ]] ||
  { echo "FAIL: the schedule of negative.json has $(<"$scratch/rows") rows, not 27"; failures=$((failures + 1)); }
export_check negative.json "$negative" 2 \
  "term: The term must be above 0: years (4.5), years,months (3,2) or months (180*)." --print
terms_only=${good%%, \"calculation\"*}}
export_check amount.json "${terms_only/\"4000.00\"/\"0\"}" 2 \
  "amount: The mortgage amount must be above 0." --summary
export_check rate.json "${terms_only/\"11.50\"/\"-5\"}" 2 "rate: The rate must be 0% or more." \
  --schedule

mkdir "$scratch/folder.json"
(cd "$scratch" && env -u TERM "$binary" folder.json </dev/null >/dev/null 2>"$scratch/err")
status=$?
if [[ $status -ne 2 || $(<"$scratch/err") != "kestram8: folder.json: Is a directory" ]]; then
  echo "FAIL: folder.json: exit status $status, standard error '$(<"$scratch/err")'"
  failures=$((failures + 1))
fi

# A good file passes the check and goes on to want a terminal; a missing
# one too, and is not created by that.
printf '%s' "$good" >"$scratch/good.json"
(cd "$scratch" && env -u TERM "$binary" good.json </dev/null >/dev/null 2>"$scratch/err")
status=$?
if [[ $status -ne 1 || $(<"$scratch/err") != "kestram8: standard input and output must be a terminal" ]]; then
  echo "FAIL: good.json: exit status $status, standard error '$(<"$scratch/err")'"
  failures=$((failures + 1))
fi
(cd "$scratch" && env -u TERM "$binary" new.json </dev/null >/dev/null 2>&1)
if [[ -e $scratch/new.json ]]; then
  echo "FAIL: a missing loan file was created without a change"
  failures=$((failures + 1))
fi

((failures == 0)) && echo "ok: bad loan files are refused with exit status 2"
((failures == 0))
