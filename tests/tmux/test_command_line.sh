# The command line in a real terminal: --help and --version print and return
# to the shell at once, leaving what they printed on the screen; a bad option
# is refused with status 2.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25

run_kestram8 -- --help
expect_ended_with 0
expect_row 1 "Usage: kestram8 [--printer PATH]"
pane_has "  --printer PATH  print to PATH, a file or a printer device, instead of" ||
  fail "the usage names no --printer"
pane_has "The keys, the arithmetic and the printed output: man kestram8" ||
  fail "the usage does not point to the manual"

run_kestram8 -- --version
expect_ended_with 0
pane_row 1 | grep -qE '^kestram8 [0-9]+\.[0-9]+\.[0-9]+ *$' || fail "no version on row 1"

run_kestram8 -- --printer
expect_ended_with 2
expect_row 1 "kestram8: option '--printer' needs a path"
expect_row 2 "Usage: kestram8 [--printer PATH]"

# A printer option leaves the program as it was: start, menu, exit.
run_kestram8 -- --printer "$SCRATCH/a loan.prn"
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
exit_from_menu
[[ ! -e "$SCRATCH/a loan.prn" ]] || fail "nothing was printed, yet the printer file exists"
