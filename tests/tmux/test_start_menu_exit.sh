# The real binary at 80x25: the start screen, the main menu with its red
# bar, the exit screen, and a sane shell terminal afterwards.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25
run_kestram8

wait_for " Depress [ENTER] to start KESTRAM8 "
expect_row 23 " Depress [ENTER] to start KESTRAM8 "
# The frame in its box-drawing characters (or the line-drawing fallback).
if [[ $TEST_LOCALE != C ]]; then
  expect_row 4 "╔════"
  expect_row 8 "╠════"
  expect_row 20 "════╝"
fi
# The prompt in white on red, 35 characters from column 22, on blue.
expect_cells 23 4 1 21
expect_cells 23 1 22 56
expect_cells 23 4 57 80

# ESC, letters and the cursor keys leave the start screen as it is; ENTER
# goes on to the menu.
send_keys Escape x Home
send_keys Enter
wait_for "INPUT terms of a NEW Mortgage"
wait_for "Please select "
expect_row 11 "--- Main Options ....... Press [ESC] anytime to return here! ---"
expect_row 13 "First > I..........................INPUT terms of a NEW Mortgage"
expect_row 21 "E........................END the program --- exit to DOS"
expect_row 2 "Oskar Brendelmeyer"
# Row 11 is the white-on-red bar across the whole width; the rows below it
# are the blue background.
expect_cells 11 1
expect_cells 12 4
expect_cells 22 4
# "First >" and the typing marker blink.
expect_cells 13 4b 5 11
expect_cells 13 4 12 80
expect_cells 23 4b 47 47

# The loan date is today's date from the system clock.
expect_row 8 "$(date +%m-%d-%Y)"

send_keys e
wait_for " Press [ENTER] to return to DOS "
expect_row 23 " Press [ENTER] to return to DOS "
# ESC cannot take the exit back. (The x keeps the ENTER from following ESC
# at once, which would make it Alt and ENTER.)
send_keys Escape x
send_keys Enter
expect_ended_with 0
