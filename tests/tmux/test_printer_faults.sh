# A printer that cannot be written: kestram8.prn in a directory the program
# may not write to, and kestram8.prn leading to a device that takes no data
# (/dev/full). Each time the failure's text is shown, a key brings the main
# menu back, and the loan and its schedule are still there for option D.
source "$(dirname "$0")/lib.sh" "$@"

# Option P for the whole schedule, as far as the printer set-up.
print_all() {
  send_keys p
  wait_for "Lineprinter choices"
  send_keys Enter
  wait_for "Check the Lineprinter and depress [ENTER] when ready"
  send_keys Enter
}

# The failure text, then any key, then the menu; option D still shows the
# sample loan's terms and its schedule, first page and last.
expect_failure_then_intact() {
  wait_for "$1"
  send_keys Space
  wait_for "Please select "
  expect_row 2 "Oskar Brendelmeyer"
  capture | grep -qF "First >" && fail "the menu asks for terms again: the schedule is gone"
  send_keys d
  wait_for "Depress [ENTER] to display with 12 payments' summaries."
  send_keys Enter
  wait_for "Navigate with [PgUp] [PgDn] [Home] [End]"
  pane_row 12 | grep -qE "^  1 .* 131\.40 +37\.45 +37\.45 +93\.95 +93\.95 +3906\.05" ||
    fail "row 12 is not installment 1 of the sample loan"
  send_keys End
  poll_until 20 "installment 36 on the last page" pane_matches \
    "^ 36 .* 131\.34 +1\.22 +730\.34 +130\.12 +4000\.00 +0\.00"
  send_keys Escape
  wait_for "Please select "
}

start_shell 80 25

# A read-only working directory.
chmod a-w "$SCRATCH/run"
run_kestram8 KESTRAM8_RUN_AS=nobody
to_menu
calculate_dated_sample
print_all
expect_failure_then_intact "Device unavailable"
[[ ! -e $SCRATCH/run/kestram8.prn ]] || fail "kestram8.prn was created in a read-only directory"
exit_from_menu
chmod u+w "$SCRATCH/run"

# Every write failing.
ln -s /dev/full "$SCRATCH/run/kestram8.prn"
run_kestram8
to_menu
calculate_dated_sample
print_all
# The set-up may take its key before the first line fails.
poll_until 20 "the set-up or the failure" pane_matches "or depress \[ENTER\] if OK|Device fault"
pane_has "Device fault" || send_keys Enter
expect_failure_then_intact "Device fault"
exit_from_menu

# A printer that goes away in the middle of a job: kestram8.prn is a pipe
# whose reader takes the first bytes and leaves.
rm -f "$SCRATCH/run/kestram8.prn"
mkfifo "$SCRATCH/run/kestram8.prn"
run_kestram8
to_menu
calculate_dated_sample
head -c 100 "$SCRATCH/run/kestram8.prn" >/dev/null &
print_all
poll_until 20 "the set-up or the failure" pane_matches "or depress \[ENTER\] if OK|Device fault"
pane_has "Device fault" || send_keys Enter
expect_failure_then_intact "Device fault"
exit_from_menu
