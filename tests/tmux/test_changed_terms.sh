# Terms changed after a calculation, through the real terminal on two
# terminal types: the printout still states the terms its rows were made
# from, D, Q and S say once that the schedule is from the earlier terms,
# and after each print job the main menu names the absolute path it went
# to: kestram8.prn in the working directory, or the printer chosen.
source "$(dirname "$0")/lib.sh" "$@"

NOTE="Schedule from the terms before the last change: [I], then [END], recalculates."
# The working directory as the program finds it, links resolved.
RUN_DIR=$(cd "$SCRATCH/run" && pwd -P)

row_is_blank() {
  [[ -z $(pane_row "$1" | tr -d ' ') ]]
}

# expect_note_on OPTION TEXT: the option chosen at the menu shows TEXT (its
# prompt or screen is up), and the note on row 22 in the screen's normal
# colours (BACKGROUND, a word of cell_attributes); ESC goes back.
expect_note_on() {
  send_keys "$1"
  wait_for "$2"
  wait_for "$NOTE"
  expect_row 22 "$NOTE"
  expect_cells 22 "$BACKGROUND" 1 78
  send_keys Escape
  wait_for "Please select "
}

# change_rate_to RATE: I, the rate, and ESC: nothing calculated.
change_rate_to() {
  send_keys i
  wait_for "You may type up to 45 characters in name(s)."
  send_keys Down Down Down
  wait_for "Type the Annual Interest Rate as per-cent (e.g. 11.875)."
  send_keys -l "$1"
  send_keys Enter
  wait_for "NOMINAL Annual Rate (%)....... $1 "
  send_keys Escape
  wait_for "Please select "
}

# session PRINTER_FILE SHOWN_PATH [run_kestram8 arguments]: one run of the
# program: calculated, printed, the rate changed, D, Q and S with the note,
# printed again, and ended. PRINTER_FILE then holds two jobs whose headings
# both state the rate of the rows, 11.50%.
session() {
  local file=$1 shown=$2
  shift 2
  run_kestram8 "$@"
  to_menu
  calculate_dated_sample
  print_all
  wait_for "Printed to $shown"
  expect_row 22 "Printed to $shown"
  expect_cells 22 "$BACKGROUND" 1 80
  # Said once: the menu drawn afresh has the row blank.
  send_keys Escape
  poll_until 20 "row 22 to be blank" row_is_blank 22

  change_rate_to 7.5
  expect_note_on d "Deprss [D] to display Decembers' summaries."
  expect_note_on s "Press [P] for Lineprinter or [D] for Display output"
  expect_note_on q "Final Payment   Amount"
  print_all
  wait_for "Printed to $shown"
  expect_row 22 "Printed to $shown"
  exit_from_menu

  [[ $(grep -c "NOMINAL Annual Rate - 11.50%," "$file") == 2 ]] ||
    fail "$file does not state 11.50% in both headings"
  [[ $(grep -c 'Terms : 36 monthly payments of \$131.4\.' "$file") == 2 ]] ||
    fail "$file does not state the payment of 131.40 in both headings"
  ! grep -q "7.5%" "$file" || fail "$file states the rate the rows were not made from"
}

start_shell 80 25

# The terminal type tmux gives the pane: white on blue is background 4.
BACKGROUND=4
session "$SCRATCH/run/kestram8.prn" "$RUN_DIR/kestram8.prn"

# A terminal without colours; the printer chosen on the command line, and
# through the environment as a path relative to the working directory.
BACKGROUND=default
session "$SCRATCH/lp0.prn" "$SCRATCH/lp0.prn" TERM=vt100 -- --printer "$SCRATCH/lp0.prn"
mkdir "$SCRATCH/run/spool"
session "$SCRATCH/run/lp1.prn" "$RUN_DIR/lp1.prn" TERM=vt100 KESTRAM8_PRINTER=spool/../lp1.prn
