# The reports through the real terminal: the schedule displayed page by
# page, printed whole at 80 columns and as a range at 132, its year-end
# summaries on the screen and printed; kestram8.prn then holds exactly the
# expected byte stream (with today's date in the footers).
source "$(dirname "$0")/lib.sh" "$@"
EXPECTED=$(dirname "$0")/reports.prn

start_at_menu

# The sample loan, dated so that the printout does not depend on today.
calculate_dated_sample
today=$(date +%m-%d-%Y)

# D: twelve-payment summaries. The whole first page: the rows in red on
# green, the page totals in dark grey on cyan, the navigation line in white
# on red.
send_keys d
wait_for "Deprss [D] to display Decembers' summaries."
send_keys Enter
wait_for "[PgUp] [PgDn] [Home] [End] & [Enter] or [ESC] to Menu"
expect_pane display_page_1
send_keys PgDn
wait_for " 13 04/07/93"
send_keys End
wait_for " 36 03/07/95    131.34"
expect_row 24 " Page Totals   1576.74     91.90                 1484.84"
send_keys Home
wait_for "  1 04/07/92"
send_keys Escape
wait_for "Please select "

# D with December summaries: the first year bar closes 1992.
send_keys d
wait_for "Deprss [D] to display Decembers' summaries."
send_keys d
wait_for " 1992 Totals"
expect_row 21 " 1992 Totals   1182.60    304.65                  877.95"
send_keys Escape
wait_for "Please select "

# P: everything at 80 columns.
send_keys p
wait_for "press [ENTER] to print all 36 monthly payments."
send_keys Enter
wait_for "Request to print payments 1 to 36 on lineprinter."
send_keys Enter
wait_for "==> Printer is now set 80 columns per page."
send_keys Enter
wait_for "Please select "

# P: installments 12 to 18 at 132 columns.
send_keys p
wait_for "type [12,18]."
send_keys -l "12,18"
send_keys Enter
wait_for "Request to print payments 12 to 18 on lineprinter."
send_keys Enter
wait_for "Type [A] for alternate (132), or depress [ENTER] if OK."
send_keys a
wait_for "==> Printer is now set 132 columns per page."
send_keys Enter
wait_for "Please select "

# S on the screen: the whole screen of four year lines and the closing
# message.
send_keys s
wait_for "Press [P] for Lineprinter or [D] for Display output"
send_keys d
wait_for "Depress [ESC/ENTER] to continue."
expect_pane year_end_summaries
send_keys Enter
wait_for "Please select "

# S on the printer, still at 132 columns.
send_keys s
wait_for "Press [P] for Lineprinter or [D] for Display output"
send_keys p
wait_for "Type [A] for alternate (80), or depress [ENTER] if OK."
send_keys Enter
wait_for "Please select "
exit_from_menu

printed="$SCRATCH/run/kestram8.prn"
[[ -f $printed ]] || fail "no kestram8.prn"
# The footers carry the date of printing: today's, or tomorrow's when the
# session ran over midnight.
for day in "$today" "$(date +%m-%d-%Y)"; do
  sed "s/@TODAY@/$day/g" "$EXPECTED" >"$SCRATCH/expected.prn"
  cmp -s "$SCRATCH/expected.prn" "$printed" && exit 0
done
cmp "$SCRATCH/expected.prn" "$printed"
diff <(cat -A "$SCRATCH/expected.prn") <(cat -A "$printed") | head -20
fail "kestram8.prn differs from $EXPECTED"
