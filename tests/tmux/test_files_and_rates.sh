# Option F through the real terminal, on a colour terminal and on one
# without colours: a new rate of 9.25% from installment 13, recast, then Q,
# D and P show and print it; S saves the loan in a new file, the program is
# left, and started on that file Q shows the same schedule.
source "$(dirname "$0")/lib.sh" "$@"

RATE_LINE="from installment 13: 9.25% (recast), payments of 128.59"
# The final installment after the change, as the quick-scan's last row shows it.
FINAL_ROW="    128.70      0.97      663.07      127.73     4000.00        0.00"

# The quick-scan's ruler, grid, legend and final payment, trailing blanks
# left out (a row cleared and one written with blanks read alike).
scan_rows() {
  capture -S 11 -E 12 | sed 's/ *$//'
  capture -S 22 -E 24 | sed 's/ *$//'
}

start_shell 80 25

for terminal in xterm-256color vt100; do
  rm -f "$SCRATCH/run/"*.json "$SCRATCH/run/kestram8.prn"
  # No loan file from the start: the program keeps the record of its runs
  # all the same, which S then saves whole.
  run_kestram8 TERM=$terminal
  to_menu
  expect_row 20 "   F.................................FILES and RATE changes"

  send_keys i
  wait_for "You may type up to 45 characters in name(s)."
  calculate_all

  # F, V: from installment 13, at 9.25, recast (ENTER).
  send_keys f
  wait_for '--- Option "F"..........Files and Rate changes ---'
  expect_row 13 "The mortgage is kept in no loan file."
  send_keys v
  wait_for "Depress [ENTER] for a new interest rate from payment 1,"
  # A start beyond the schedule is refused with its reason, and asked again.
  send_keys -l 40
  send_keys Enter
  wait_for "Type a payment number from 1 to 36."
  send_keys -l 13
  send_keys Enter
  wait_for "The NOMINAL Annual Rate at payment 13 is 11.50 per-cent."
  send_keys -l 9.25
  send_keys Enter
  wait_for "[R] RECAST over the payments left (or depress [ENTER]),"
  send_keys Enter
  wait_for "Regular Payments are now 128.59 from installment 13, at 9.25% (recast)."
  expect_row 14 "Regular Payments are now 128.59 from installment 13, at 9.25% (recast)."
  wait_for "$FINAL_ROW"
  scan=$(scan_rows)
  send_keys Enter
  wait_for "Please select "

  # Q shows the same grid and final payment.
  send_keys q
  wait_for "Quick-scan Payment Schedule/History"
  wait_for "$FINAL_ROW"
  [[ $(scan_rows) == "$scan" ]] ||
    fail "Q does not show the schedule the rate change made"
  send_keys Enter
  wait_for "Please select "

  # D: installment 13 on the second page pays the new payment.
  send_keys d
  wait_for "Depress [ENTER] to display with 12 payments' summaries."
  send_keys Enter
  wait_for " 12 "
  send_keys Enter
  wait_for " 13 "
  expect_row 12 "    128.59     21.27      410.73      107.32     1294.66     2705.34"
  send_keys Escape
  wait_for "Please select "

  # P: the printout's heading names the change.
  print_all
  grep -qF "$RATE_LINE" "$SCRATCH/run/kestram8.prn" ||
    fail "the printout does not name the rate change"

  # F, S: the loan saved in a new file, which the program keeps from now on.
  send_keys f
  wait_for '--- Option "F"..........Files and Rate changes ---'
  send_keys s
  wait_for "Type the name of the loan file to save the mortgage in,"
  send_keys -l new.json
  send_keys Enter
  wait_for "The mortgage is saved in new.json and kept there."
  expect_row 5 " new.json "
  [[ -s $SCRATCH/run/new.json ]] || fail "S wrote no file"
  grep -q '"option": "rate"' "$SCRATCH/run/new.json" || fail "the file holds no rate change"
  exit_from_menu

  # Started on the file it saved, the program shows the same schedule.
  run_kestram8 TERM=$terminal -- new.json
  to_menu
  expect_row 5 " new.json "
  send_keys q
  wait_for "Quick-scan Payment Schedule/History"
  wait_for "$FINAL_ROW"
  [[ $(scan_rows) == "$scan" ]] ||
    fail "the saved file opens to another schedule"
  send_keys Enter
  wait_for "Please select "
  saved=$(cksum <"$SCRATCH/run/new.json")
  exit_from_menu
  [[ $(cksum <"$SCRATCH/run/new.json") == "$saved" ]] ||
    fail "the file opened and left without a change was written again"
done
echo "ok: $TEST_NAME"
