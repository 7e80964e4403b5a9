# The real binary at 80x25: the start screen, the main menu with its red
# bar, the exit screen, and a sane shell terminal afterwards.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25
run_kestram8

wait_for " Depress [ENTER] to start KESTRAM8 "
# The whole screen: the frame in its box-drawing characters (or curses' line
# drawing where there is no UTF-8 locale), the prompt in white on red.
if [[ $TEST_LOCALE != C ]]; then
  expect_pane start_screen
else
  expect_pane start_screen_line_drawing
fi

# ESC, letters and the cursor keys leave the start screen as it is; ENTER
# goes on to the menu.
send_keys Escape x Home
send_keys Enter
wait_for "Please select "
# The whole menu under the terms, which carry today's date from the system
# clock and the first payment a month later: the red bar, "First >" and the
# typing marker blinking.
expect_pane menu

send_keys e
wait_for " Press [ENTER] to return to DOS "
expect_row 23 " Press [ENTER] to return to DOS "
# ESC cannot take the exit back. (The x keeps the ENTER from following ESC
# at once, which would make it Alt and ENTER.)
send_keys Escape x
send_keys Enter
expect_ended_with 0
