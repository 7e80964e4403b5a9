# The printer of the user's choice in a real terminal: a whole printed job
# lands in the file --printer names, or else in the one KESTRAM8_PRINTER
# names, byte for byte the job the headless tests expect, and each later job
# lands in the file as it is then; kestram8.prn in the working directory
# stays untouched. A printer that cannot be opened is the
# printer failure, after which the loan and its schedule are still there.
source "$(dirname "$0")/lib.sh" "$@"
# The sample loan printed whole, dated 03-07-1992 as the headless session is.
EXPECTED=$(dirname "$0")/../expected/reports/sample_whole.prn

# The start screen, then the dated sample loan calculated whole.
start_and_calculate() {
  wait_for " Depress [ENTER] to start KESTRAM8 "
  send_keys Enter
  wait_for "Please select "
  calculate_dated_sample
}

# P: every installment at 80 columns; ENTER at the choice, the readiness
# prompt and the set-up.
start_print_job() {
  send_keys p
  wait_for "press [ENTER] to print all 36 monthly payments."
  send_keys Enter
  wait_for "Check the Lineprinter and depress [ENTER] when ready"
  send_keys Enter
}
print_whole_job() {
  start_print_job
  wait_for "==> Printer is now set 80 columns per page."
  send_keys Enter
  wait_for "Please select "
}

# expect_job FILE [later]: FILE holds exactly the expected job, printed today
# (or tomorrow, when the session ran over midnight); a later job of the run
# lacks the first set-up's pitch switch, the job's first byte.
expect_job() {
  local day from=1
  [[ ${2:-} == later ]] && from=2
  [[ -f $1 ]] || fail "nothing was printed to $1"
  for day in "$today" "$(date +%m-%d-%Y)"; do
    tail -c +$from "$EXPECTED" | sed "s|printed on 03-07-1992/|printed on $day/|" >"$SCRATCH/expected.prn"
    cmp -s "$SCRATCH/expected.prn" "$1" && return
  done
  diff <(cat -A "$SCRATCH/expected.prn") <(cat -A "$1") | head -20
  fail "$1 is not the expected job"
}

start_shell 80 25
today=$(date +%m-%d-%Y)
chosen="$SCRATCH/a printer/loan.prn"
from_variable="$SCRATCH/variable.prn"
mkdir "$SCRATCH/a printer"

# The option wins over the variable.
run_kestram8 KESTRAM8_PRINTER="$from_variable" -- --printer "$chosen"
start_and_calculate
print_whole_job
exit_from_menu
expect_job "$chosen"
[[ ! -e $from_variable ]] || fail "the variable's file was written although --printer was given"

# Without the option, the variable chooses. Each job opens the file afresh:
# removed after the first job, it is made anew by the second; moved away
# after the second, it is made anew by the third.
run_kestram8 KESTRAM8_PRINTER="$from_variable"
start_and_calculate
print_whole_job
expect_job "$from_variable"
rm "$from_variable"
print_whole_job
expect_job "$from_variable" later
mv "$from_variable" "$SCRATCH/old.prn"
print_whole_job
exit_from_menu
expect_job "$from_variable" later
expect_job "$SCRATCH/old.prn" later
[[ ! -e $SCRATCH/run/kestram8.prn ]] || fail "kestram8.prn was written in the working directory"

# A printer that cannot be opened: the job ends in the printer failure, a key
# goes back to the main menu, and the schedule is still there.
run_kestram8 -- --printer "$SCRATCH/no such directory/loan.prn"
start_and_calculate
start_print_job
wait_for " --- The last operation failed --- "
wait_for "Device unavailable"
# Below it, the path (its front cut when too long for the row) and the reason.
expect_row 15 "/no such directory/loan.prn: No such file or directory"
send_keys x
wait_for "Please select "
expect_row 2 "Oskar Brendelmeyer"
send_keys q
wait_for "Final Payment   Amount"
expect_row 25 " 36 03/07/95    131.34"
send_keys Enter
wait_for "Please select "
exit_from_menu
[[ ! -e "$SCRATCH/no such directory" ]] || fail "the missing directory was created"
