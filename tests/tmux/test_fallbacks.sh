# Terminals that lack what the program's screen asks for: a locale that is
# not UTF-8 gets the frame in curses' line-drawing characters, and a
# terminal without colours shows the non-blue backgrounds in reverse video.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25

run_kestram8 LANG=C LC_ALL=C
wait_for " Depress [ENTER] to start KESTRAM8 "
# The frame in the terminal's line-drawing characters (tmux shows them as
# the VT100 letters l q k x t u m j): not the '?' of an unknown character,
# and not the ASCII stand-ins, which are for terminals without line drawing.
expect_pane start_screen_line_drawing
send_keys Enter
wait_for "Please select "
exit_from_menu

run_kestram8 TERM=vt100
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
# White on red: reverse video; white on blue: plain; "First >" blinks.
expect_cells 11 defaultr
expect_cells 12 default
expect_cells 13 defaultb 5 11
expect_cells 13 default 12 80
exit_from_menu

# The field being typed in (white on black) stays plain, the other value
# cells (black on white) are in reverse, so the current field shows.
run_kestram8 TERM=vt100
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
send_keys i
wait_for "You may type up to 45 characters in name(s)."
expect_cells 2 default 34 51
expect_cells 3 defaultr 34 44
expect_cells 2 defaultr 1 32
send_keys Escape
wait_for "Please select "
exit_from_menu

# A terminal type that cannot move the cursor or clear the screen is
# refused by name before anything is drawn or changed.
run_kestram8 TERM=dumb
wait_for "kestram8: the terminal type 'dumb' cannot move the cursor or clear the screen"
expect_row 1 "kestram8: the terminal type 'dumb' cannot move the cursor or clear the screen"
expect_ended_with 1
