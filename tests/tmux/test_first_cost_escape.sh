# ESC at the first-cost confirmation of option R, with a loan file open:
# the schedule stays as it was before the option, on the screen and in the
# file, and what the program shows after the next change is what the file
# gives on the command line.
source "$(dirname "$0")/lib.sh" "$@"

cat >"$SCRATCH/run/loan.json" <<'JSON'
{"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer",
 "amount": "4000.00", "term": "3.0", "rate": "11.50", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "2027-01-23", "first_payment_date": "2027-02-23",
 "lender": "Bramblewick Loans Inc.", "calculation": {"count": 36, "first_cost": "37.45"},
 "reworks": [{"option": "R", "amount": "150", "start": "6", "length": 36},
             {"option": "B", "installment": 12, "amount": "1000", "entry": "add", "length": 36}]}
JSON

# csv_figures LINE ORDER...: the fields of a CSV line (CR removed) in that order.
csv_figures() {
  local -a f
  IFS=, read -r -a f <<<"${1%$'\r'}"
  local i out=()
  for i in "${@:2}"; do out+=("${f[i]}"); done
  echo "${out[*]}"
}

# Words of pane row r from the n-th on (counting from 1).
row_words() {
  local -a w
  read -r -a w <<<"$(pane_row "$1")"
  echo "${w[*]:$(($2 - 1))}"
}

start_shell 80 25
run_kestram8 -- loan.json
to_menu
cp "$SCRATCH/run/loan.json" "$SCRATCH/at_menu.json"

# R: 200 from installment 1, then ESC where installment 1's cost is asked.
send_keys r
wait_for 'Option "R"........Recalculate a range of payments'
send_keys -l 200
send_keys Enter
wait_for "Depress [ENTER] to apply \$ 200.00 monthly from payment 1."
send_keys Enter
wait_for "The first payment Interest cost is  37.45"
send_keys Escape
wait_for "Please select "
cmp -s "$SCRATCH/run/loan.json" "$SCRATCH/at_menu.json" || fail "ESC changed the loan file"

# D: installment 1 pays the regular 131.40 as before, as the file gives it.
send_keys d
wait_for "Depress [ENTER] to display with 12 payments' summaries."
send_keys Enter
wait_for "Instal./Date   Payment"
expect_row 12 "  1 02/23/27    131.40     37.45       37.45       93.95       93.95     3906.05"
first=$("$KESTRAM8" --schedule "$SCRATCH/run/loan.json" | sed -n 2p)
[[ $(row_words 12 3) == "$(csv_figures "$first" 2 3 5 4 6 7)" ]] ||
  fail "installment 1 on the screen is not the file's: $first"
send_keys Escape
wait_for "Please select "

# B: 100 added at 20, which saves; S's first year is the file's.
send_keys b
wait_for 'Press [ENTER] alone at "Inst." to end input'
send_keys -l 20
send_keys Enter
wait_for "Instal./Date    Amount"
send_keys -l 100
send_keys Enter
wait_for "Depress [A] to add \$ 100.00, or [T] to make \$ 100.00 the total paid here."
send_keys a
wait_for "Final Payment   Amount"
send_keys Enter
wait_for "Quick-scan Payment Schedule/History"
send_keys Enter
wait_for "Please select "
send_keys s
wait_for "Press [P] for Lineprinter or [D] for Display output"
send_keys d
wait_for "Payment/Cost/Principal Summaries"
expect_row 12 "   112/ 27     1557.00    359.51      359.51     1197.49     1197.49     2802.51"
year=$("$KESTRAM8" --year-end "$SCRATCH/run/loan.json" | sed -n 2p)
[[ $(row_words 12 3) == "$(csv_figures "$year" 1 2 4 3 5 6)" ]] ||
  fail "the first year on the screen is not the file's: $year"
send_keys Enter
wait_for "Please select "
exit_from_menu
