# A loan file through the real terminal: opened while missing, the rate
# changed, the loan calculated and a B entry applied, the program left;
# opened again, Q shows the same quick-scan, and the file is not written
# again without a change.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25
run_kestram8 -- house.json
to_menu
[[ ! -e $SCRATCH/run/house.json ]] || fail "the missing file was created before a change"

# The rate: 9.25 instead of 11.50; End, then ENTER at both prompts.
send_keys i
wait_for "You may type up to 45 characters in name(s)."
send_keys Down Down Down
wait_for "The NOMINAL Annual Interest Rate is set at"
send_keys -l 9.25
send_keys Enter
calculate_all

# B: 1000 added to installment 12, then its quick-scan.
send_keys b
wait_for 'Press [ENTER] alone at "Inst." to end input'
send_keys -l 12
send_keys Enter
wait_for "Instal./Date    Amount"
send_keys -l 1000
send_keys Enter
wait_for "Depress [A] to add"
send_keys a
wait_for "     12    1000.00"
send_keys Enter
wait_for "Quick-scan Payment Schedule/History"
quick_scan=$(capture -S 10 -E 24)
send_keys Enter
wait_for "Please select "
exit_from_menu
grep -q '"rate": "9.25"' "$SCRATCH/run/house.json" || fail "the file holds no rate of 9.25"
saved=$(cksum <"$SCRATCH/run/house.json")

run_kestram8 -- house.json
to_menu
send_keys q
wait_for "Quick-scan Payment Schedule/History"
[[ $(capture -S 10 -E 24) == "$quick_scan" ]] ||
  fail "the quick-scan after opening the file again differs from the one saved:
$quick_scan"
send_keys Enter
wait_for "Please select "
exit_from_menu
[[ $(cksum <"$SCRATCH/run/house.json") == "$saved" ]] ||
  fail "the file opened and left without a change was written again"

# Option I with a loan file puts back the dates the file holds now. A file
# the program creates keeps them through X (they were blank, and ESC saved
# a file the program refused to open); dates changed and saved stay at the
# next I (they went back to the ones the file was opened with).
run_kestram8 -- n.json
to_menu
send_keys i
wait_for "You may type up to 45 characters in name(s)."
send_keys -l Ann
send_keys Enter
wait_for "The Mortgage AMOUNT is now"
send_keys Escape
wait_for "Please select "
[[ -e $SCRATCH/run/n.json ]] || fail "the file was not created at the first change"
created=$(cksum <"$SCRATCH/run/n.json")
send_keys x
to_menu
send_keys i
wait_for "You may type up to 45 characters in name(s)."
expect_row 8 " $RUN_DAY "
expect_row 9 " $(month_after "$RUN_DAY") "
send_keys Escape
wait_for "Please select "
[[ $(cksum <"$SCRATCH/run/n.json") == "$created" ]] || fail "ESC after X changed the file"

send_keys i
wait_for "You may type up to 45 characters in name(s)."
send_keys Down Down Down Down Down Down
wait_for "The LOAN (TRANSACTION) Date is now set to"
send_keys -l 030199
send_keys Enter
wait_for "The FIRST PAYMENT Date is now set to"
send_keys -l 040199
send_keys Enter
wait_for "The Lending Institution is listed as"
send_keys Escape
wait_for "Please select "
grep -q '"loan_date": "1999-03-01"' "$SCRATCH/run/n.json" || fail "the new loan date was not saved"
saved=$(cksum <"$SCRATCH/run/n.json")
send_keys i
wait_for "You may type up to 45 characters in name(s)."
expect_row 8 " 03-01-1999 "
expect_row 9 " 04-01-1999 "
send_keys Escape
wait_for "Please select "
[[ $(cksum <"$SCRATCH/run/n.json") == "$saved" ]] || fail "I and ESC changed the saved dates"
exit_from_menu
(cd "$SCRATCH/run" && "$KESTRAM8" --summary n.json >/dev/null) || fail "the file is refused"
echo "ok: $TEST_NAME"
