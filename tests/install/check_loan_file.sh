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
