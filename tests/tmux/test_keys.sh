# Keys from a real terminal reach the program as the PC would send them,
# whatever the terminal type says (here xterm-256color inside tmux). At the
# main menu's "Please select >" a refused letter moves the typing
# position one column right, ESC redraws the menu, and the cursor and
# editing keys do nothing at all; the terminal's cursor shows where the
# program's is.
source "$(dirname "$0")/lib.sh" "$@"

cursor_at() {
  [[ "$(tm display-message -p -t "$PANE" '#{cursor_x},#{cursor_y}')" == "$1" ]]
}
cursor_not_at() {
  ! cursor_at "$1"
}
# expect_cursor COL ROW (counting from 1), and it stays there.
expect_cursor() {
  local at="$(($1 - 1)),$(($2 - 1))" i
  poll_until 20 "the cursor at column $1, row $2" cursor_at "$at"
  for i in 1 2 3 4 5; do
    sleep 0.05
    cursor_at "$at" || fail "the cursor moved on from column $1, row $2"
  done
}

start_shell 80 25
run_kestram8 TERM=xterm-256color
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
expect_cursor 48 23

# A refused letter leaves the cursor where the prompt put it, however often
# it is pressed: nothing walks off the row or scrolls the menu away.
send_keys z Z z z z z z z z z z z z z z z z z z z z z z z z z z z z z z z z
expect_cursor 48 23

# ESC on its own, without waiting for more of an escape sequence.
send_keys Escape
expect_cursor 48 23

# Cursor and editing keys, function keys, Alt with letters, keys with
# modifiers, sequences no key sends and the keypad in either mode: nothing is
# typed, nothing redraws. The D after them (refused before a calculation)
# shows they have all been read, and that none of them left the menu.
send_keys Home End Up Down PageUp PageDown Left Right IC DC F1 F12 BSpace
send_keys M-e M-x M-i M-1 C-Home S-End M-Up C-PageDown
send_keys -l $'\e[H\eOF\e[7~\e[8^\e[1;5H\e[99~\e[I\e[?1;2c\eOz'
send_keys KP7 KP0 KP.
send_keys -l $'\eOq\eOn'
send_keys KP- KP+
expect_cursor 48 23
send_keys d
wait_for 'Selection "D" (DISPLAY) is invalid!'
send_keys Enter
wait_for "Please select "
expect_row 13 "First > I..........................INPUT terms of a NEW Mortgage"
expect_cursor 48 23

# Lower-case letters work like upper-case ones; the keypad's Enter is ENTER,
# in application mode too.
send_keys e
wait_for " Press [ENTER] to return to DOS "
send_keys -l $'\eOM'
expect_ended_with 0
