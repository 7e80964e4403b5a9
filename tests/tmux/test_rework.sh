# Options R and B through the real terminal at 80x25: the sample loan
# calculated, one balloon payment entered with B, then entries enough for
# B's four blocks, then no payments from the first with R, each read back
# from the quick-scan.
source "$(dirname "$0")/lib.sh" "$@"

start_at_menu
# The whole quick-scan of the sample loan: one character per installment, a
# line at every fifth, the low final payment highlighted, the key and the
# final payment in black on white.
dated_sample_quick_scan
expect_pane quick_scan
send_keys Enter
wait_for "Please select "

# B: 1000 added to installment 12.
send_keys b
wait_for 'Option "B".....Balloon, Reduced and Zero payments'
wait_for 'Press [ENTER] alone at "Inst." to end input'
expect_row 25 " 36 "
expect_row 25 "   131.34      1.22      730.34      130.12     4000.00        0.00"
send_keys -l 12
send_keys Enter
wait_for "Instal./Date    Amount"
send_keys -l 1000
send_keys Enter
wait_for "Depress [A] to add \$ 1000.00, or [T] to make \$ 1000.00 the total paid here."
send_keys a
# The new final payment at the bottom, the entry listed, the next one asked.
wait_for "Final Payment   Amount"
wait_for "    110.42"
expect_row 13 "     12    1000.00"
expect_row 25 " 27 "
# ENTER alone at "Inst." after a change: the quick-scan.
send_keys Enter
wait_for "Quick-scan Payment Schedule/History"
expect_row 25 " 27 "
expect_row 25 "    110.42"
pane_row 13 | grep -qE '^      1 xxxx.xxxx.xBxx.xxxx.xxxx.xlnnnnnnnnn *$' ||
  fail "row 13 does not show the balloon and the emptied installments"
# The balloon and the zero-paid markers are highlighted (white on red).
expect_cells 13 1 20 20
expect_cells 13 1 36 44
expect_cells 13 4 21 21
send_keys Enter
wait_for "Please select "

# B again: installments 1 to 31 made zero payments fill the four blocks of
# ten entries; the whole screen, with the prompt for the 32nd.
send_keys b
wait_for 'Press [ENTER] alone at "Inst." to end input'
for k in $(seq 1 31); do
  send_keys -l "$k"
  send_keys Enter
  send_keys -l 0
  send_keys Enter
done
wait_for "     31       0.00"
expect_pane balloon_four_blocks
send_keys Enter
wait_for "Quick-scan Payment Schedule/History"
send_keys Enter
wait_for "Please select "

# R: no payments from the first; the last pays the grown balance.
send_keys r
wait_for 'Option "R"........Recalculate a range of payments'
expect_row 14 "Regular Payments are now  131.40, repayable monthly."
send_keys -l N
send_keys Enter
wait_for "Depress [ENTER] to apply \$ 0.00 monthly from payment 1."
send_keys Enter
wait_for "The first payment Interest cost is  37.45"
send_keys Enter
wait_for "Quick-scan Payment Schedule/History"
expect_row 13 "      1 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnB"
expect_row 25 " 36 "
expect_row 25 "   5594.26"
expect_cells 13 1 9 44
send_keys Enter
wait_for "Please select "
exit_from_menu
