# Terminals that lack what the program's screen asks for: a locale that is
# not UTF-8 gets the frame in curses' line-drawing characters, and a
# terminal without colours shows the non-blue backgrounds in reverse video.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25

run_kestram8 LANG=C LC_ALL=C
wait_for " Depress [ENTER] to start KESTRAM8 "
# The frame is drawn at columns 2 and 79 of rows 4 to 20 in the terminal's
# line-drawing characters: not the '?' of an unknown character, and not the
# ASCII stand-ins, which are for terminals without line drawing.
frame_char_ok() {
  local ch=${2:$(($3 - 1)):1}
  case $ch in
    " " | "?" | "+" | "|" | "-") fail "row $1 column $3 of the frame is \"$ch\"" ;;
  esac
}
for row in 4 8 11 20; do
  line=$(pane_row "$row")
  for col in 2 40 79; do frame_char_ok "$row" "$line" "$col"; done
done
for row in 5 19; do
  line=$(pane_row "$row")
  for col in 2 79; do frame_char_ok "$row" "$line" "$col"; done
done
pane_row 4 | grep -qF "?" && fail "row 4 shows unknown characters"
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
