# A new loan typed through the real terminal as a person types it, with
# Backspace corrections and the arrow keys, then End, both prompts accepted
# and the quick-scan's final payment read back.
source "$(dirname "$0")/lib.sh" "$@"

start_at_menu

send_keys i
wait_for "You may type up to 45 characters in name(s)."
# The whole terms screen as option I opens it: the summary box beside the
# fields, the name field marked and highlighted, its prompt, the hint and
# the help bar with its arrows.
expect_pane terms
# Field 1: a slip corrected with Backspace.
send_keys -l "Jane Smiht"
send_keys BSpace BSpace
send_keys -l "th"
send_keys Enter
wait_for "Mortgage Amounts up to 9999999.99 are permitted."
send_keys -l "100000"
send_keys Enter
wait_for "Methods of entering Amortization TERM"
# A wrong digit, rubbed out before ENTER.
send_keys -l "27"
send_keys BSpace
send_keys -l "5"
send_keys Enter
wait_for "Type the Annual Interest Rate as per-cent (e.g. 11.875)."
send_keys -l "10"
send_keys Enter
# The frequency fields take one key: A is semi-annual compounding, then
# monthly payments.
wait_for "Select the number of YEARLY Interest Compounds from A to H only"
send_keys a
wait_for "Select the number of YEARLY Payments from A to G only"
send_keys a
wait_for "Type any correction as MMDDYY or MM-DD-YYYY."
# Down keeps the loan date; the first payment date is typed, then Up and
# Down walk back over the loan date to it again.
send_keys Down
wait_for "The FIRST PAYMENT Date is now set to"
send_keys -l "010592"
send_keys Enter
wait_for "The Lending Institution is listed as"
send_keys Up
wait_for "The FIRST PAYMENT Date is now set to  01-05-1992 ."
send_keys Up
wait_for "The LOAN (TRANSACTION) Date is now set to"
send_keys Down
wait_for "The FIRST PAYMENT Date is now set to  01-05-1992 ."

expect_row 2 "Jane Smith "
expect_row 3 "100000.00"
expect_row 4 "25 "
expect_row 5 "10 "
# The summary box follows the new terms.
expect_row 5 "300 payments"
expect_row 6 "894.49 monthly"
expect_row 7 "monthly rate  0.816485%"
expect_row 8 "semi-annual interest compounds"

send_keys End
wait_for "The mortgage calls for 300 monthly paymentsto be repaid."
send_keys Enter
wait_for "The first payment Interest cost is  816.48"
send_keys Enter
wait_for 'Quick-scan Payment Schedule/History'
wait_for "Final Payment   Amount"
expect_row 25 "300 12/05/16    891.23      7.22   168343.74      884.01   100000.00        0.00"
expect_row 17 "241 "
expect_row 17 " 300"

send_keys Enter
wait_for "Please select "
# With a schedule the "First >" marker is gone.
pane_row 13 | grep -qF "First >" && fail "First > is still shown"
exit_from_menu
