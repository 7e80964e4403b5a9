# A loan file that must not be written: one the user may not write, one
# that another program holds, one changed on disk since it was read. Each
# is said at the menu, nothing is written over it, the exit screen says the
# last change was not saved and the program ends with status 1. A holder
# killed with SIGKILL leaves no lock behind.
source "$(dirname "$0")/lib.sh" "$@"

trap 'chmod -R u+w "$SCRATCH" 2>/dev/null; cleanup' EXIT
RUN=$SCRATCH/run
NOTE_ROW=22

cat >"$RUN/loan.json" <<'EOF'
{"format": "kestram8 loan", "version": 1, "borrower": "Ann Oakes", "amount": "4000.00",
 "term": "3.0", "rate": "11.50", "compounding": "semi-annually", "payments": "monthly",
 "loan_date": "2027-01-23", "first_payment_date": "2027-02-23",
 "lender": "Bramblewick Loans Inc.", "calculation": {"count": 36}}
EOF

# rename_borrower NAME: I, the borrower's name typed anew, ESC: a change.
rename_borrower() {
  send_keys i
  wait_for "You may type up to 45 characters in name(s)."
  send_keys -l "$1"
  send_keys Enter
  wait_for "Mortgage AMOUNT...............>"
  send_keys Escape
  wait_for "Please select "
}

note_says() {
  pane_row $NOTE_ROW | grep -qF -- "$1"
}

# expect_note TEXT: the note under the menu says TEXT.
expect_note() {
  poll_until 20 "the note \"$1\"" note_says "$1"
}

# expect_unsaved_exit WHY: E shows the exit screen with the last change not
# saved and why; ENTER ends the program with status 1, and says so.
expect_unsaved_exit() {
  send_keys e
  wait_for " Press [ENTER] to return to DOS "
  local line=" The last change was not saved: $1. " row
  row=$(pane_row 22)
  [[ $row == *"$line"* ]] || fail "row 22 does not say \"$line\""
  # White on red, as the menu's notes.
  local before=${row%%"$line"*}
  local from=$((${#before} + 1))
  expect_cells 22 1 "$from" "$((from + ${#line} - 1))"
  send_keys Enter
  expect_ended_with 1
  # And on standard error, which the pane may have wrapped.
  capture -J | grep -qF "kestram8: loan.json: the last change was not saved: $1" ||
    fail "standard error did not say the last change was not saved"
}

unchanged() {
  [[ $(cksum <"$RUN/loan.json") == "$1" ]]
}

start_shell 80 25

# Write-protected, for a user who is not root: the directory is the user's,
# so only the file's own permission stands in the way of the rename.
chown nobody "$RUN" "$RUN/loan.json"
chmod 444 "$RUN/loan.json"
before=$(cksum <"$RUN/loan.json")
run_kestram8 KESTRAM8_RUN_AS=nobody -- loan.json
to_menu
expect_note "The loan file is opened read-only: it is write-protected."
expect_row 5 " loan.json "
rename_borrower "Bo Reyes"
expect_note "The loan file was not saved: it is write-protected."
expect_row 2 "Bo Reyes"
unchanged "$before" || fail "the write-protected file was written"
expect_unsaved_exit "it is write-protected"
unchanged "$before" || fail "the write-protected file was written"
chown root "$RUN" "$RUN/loan.json"
chmod 644 "$RUN/loan.json"

# Two programs on one file: the first holds it; the second reads it only,
# and says which process holds it.
run_kestram8 -- loan.json
to_menu
holder=$(kestram8_pid)
pane_row $NOTE_ROW | grep -q '[a-z]' && fail "a note for a file that may be written"
open_window 1
use_window 1
run_kestram8 -- loan.json
to_menu
expect_note "The loan file is opened read-only: process $holder has it open."
rename_borrower "Cy Second"
expect_note "The loan file was not saved: process $holder has it open."
use_window 0
rename_borrower "Di First"
grep -q '"borrower": "Di First"' "$RUN/loan.json" || fail "the holder's change was not saved"

# The holder killed outright: its lock goes with it, and a new program may
# write the file.
kill -KILL "$holder"
poll_until 20 "the holder to end" test -s "$STATUS_FILE"
[[ $(<"$STATUS_FILE") == 137 ]] || fail "the holder ended with status $(<"$STATUS_FILE")"
# Nothing of the program could give the terminal back.
type_command "stty \$(cat $MODES_FILE.before); printf '\\e[?1049l'; clear; echo KILLED-\$((6 * 7))"
wait_for "KILLED-42"
run_kestram8 -- loan.json
to_menu
expect_row 2 "Di First"
pane_row $NOTE_ROW | grep -q '[a-z]' && fail "a note after the holder was killed"
rename_borrower "Ed Third"
grep -q '"borrower": "Ed Third"' "$RUN/loan.json" || fail "the new program's change was not saved"
holder=$(kestram8_pid)

# The second program's next change names the new holder; once that one has
# ended, the file it left is not the one the second program read, and is
# not written over. X reads it again, and the second program holds it.
use_window 1
rename_borrower "Fay Second"
expect_note "The loan file was not saved: process $holder has it open."
use_window 0
exit_from_menu
use_window 1
rename_borrower "Fay Second"
expect_note "The loan file was not saved: it was changed on disk since it was read."
grep -q '"borrower": "Ed Third"' "$RUN/loan.json" || fail "the file was written over"
send_keys x
to_menu
expect_row 2 "Ed Third"
rename_borrower "Gil Second"
grep -q '"borrower": "Gil Second"' "$RUN/loan.json" || fail "the change after X was not saved"

# Changed on disk behind the holder's back: its next change is not written
# over it and stays in memory, and leaving then says so.
sed -i 's/Gil Second/Hal Outside/' "$RUN/loan.json"
edited=$(cksum <"$RUN/loan.json")
rename_borrower "Ivy Lost"
expect_note "The loan file was not saved: it was changed on disk since it was read."
expect_row 2 "Ivy Lost"
unchanged "$edited" || fail "the file changed on disk was written over"
expect_unsaved_exit "it was changed on disk since it was read"
unchanged "$edited" || fail "the file changed on disk was written over"
echo "ok: $TEST_NAME"
