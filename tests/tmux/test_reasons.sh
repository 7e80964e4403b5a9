# Refusals that say why, and terms that call for more installments than the
# schedule holds, through the real terminal on a colour terminal and on one
# without colours: a wrong date, P's choice, B's installment, the count
# prompt and the line that names what installment 600 pays.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25

for terminal in xterm-256color vt100; do
  # The reason stands white on red: in reverse video without colours.
  if [[ $terminal == vt100 ]]; then note=defaultr; else note=1; fi

  run_kestram8 TERM=$terminal
  to_menu

  # A wrong date: the blinking message where it always was, the reason on
  # row 13; it stays while the field is asked again.
  send_keys i
  wait_for "You may type up to 45 characters in name(s)."
  send_keys Down Down Down Down Down Down Down
  wait_for "The FIRST PAYMENT Date is now set to"
  send_keys -l "02-30-2027"
  send_keys Enter
  wait_for "02-30-2027: February 2027 has 28 days."
  expect_row 13 " 02-30-2027: February 2027 has 28 days. "
  expect_cells 13 "$note" 20 59
  expect_row 20 "                         WRONG DATE -- press ENTER "
  send_keys x
  expect_row 13 " 02-30-2027: February 2027 has 28 days. "
  send_keys Enter
  wait_for "Depress  ENTER  after typing to make the change."
  expect_row 13 " 02-30-2027: February 2027 has 28 days. "
  send_keys -l "13-01-2027"
  send_keys Enter
  wait_for "13-01-2027: type a month from 01 to 12."
  send_keys Enter
  wait_for "Depress  ENTER  after typing to make the change."

  # 420000 over 30 years at 6.875% compounded monthly, paid bi-weekly: 780
  # payments by the terms, 600 in the schedule.
  send_keys Home
  wait_for "You may type up to 45 characters in name(s)."
  send_keys Down
  wait_for "Mortgage Amounts up to 9999999.99 are permitted."
  send_keys -l "420000"
  send_keys Enter
  wait_for "Methods of entering Amortization TERM"
  send_keys -l "30"
  send_keys Enter
  wait_for "Type the Annual Interest Rate as per-cent (e.g. 11.875)."
  send_keys -l "6.875"
  send_keys Enter
  wait_for "Select the number of YEARLY Interest Compounds from A to H only"
  send_keys e
  wait_for "Select the number of YEARLY Payments from A to G only"
  send_keys f
  wait_for "Type any correction as MMDDYY or MM-DD-YYYY."
  expect_row 5 "780 payments"
  send_keys End
  wait_for "The mortgage calls for 600 bi-weekly paymentsto be repaid."
  expect_row 12 "The terms call for 780 payments; a schedule holds 600, the last a balloon."
  send_keys Enter
  wait_for "The first payment Interest cost is  1117.48"
  send_keys Enter
  wait_for "Final Payment   Amount"
  expect_row 25 "600 "
  expect_row 25 " 183928.16 "
  send_keys Enter
  wait_for "Please select "
  expect_row 22 " Installment 600 pays 183928.16 and ends the loan: the terms call for 780. "
  expect_cells 22 "$note" 3 76

  # P's choice: each refused entry asked again with its reason on row 23.
  send_keys p
  wait_for "Lineprinter choices"
  send_keys -l "700"
  send_keys Enter
  wait_for "700 runs past payment 600. Type 1 to 600, or a range such as 12,18."
  expect_row 23 " 700 runs past payment 600. "
  send_keys -l "24,12"
  send_keys Enter
  wait_for "24,12 runs backwards. Type 1 to 600, or a range such as 12,18."
  send_keys -l "0"
  send_keys Enter
  wait_for "0 names no payments. Type 1 to 600, or a range such as 12,18."
  send_keys Escape
  wait_for "Please select "

  # B's installment: the bar below the list says why, across the row, and
  # the next key gives the bar back.
  send_keys b
  wait_for 'Press [ENTER] alone at "Inst." to end input'
  send_keys -l "700"
  send_keys Enter
  wait_for "There is no installment 700. Type an installment from 1 to 600."
  expect_row 23 " There is no installment 700. Type an installment from 1 to 600."
  # (tmux reports no colour for the blanks that end a row)
  expect_cells 23 "$note" 1 70
  send_keys -l -- "-5"
  wait_for 'Press [ENTER] alone at "Inst." to end input'
  send_keys Enter
  wait_for "There is no installment -5. Type an installment from 1 to 600."
  send_keys Escape
  wait_for "Please select "
  exit_from_menu
done
