# A terminal smaller than 80x25 shows a notice instead of the screen; keys
# pressed meanwhile do not reach the hidden program; enlarging it brings the
# screen back where it was.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 70 20
run_kestram8
wait_for "needs a terminal of at least 80 columns and 25 rows"
wait_for "70x20"

# ENTER here would leave the start screen if it reached the program. The
# terminal grows to a size still too small, so the ENTER falls on the notice
# whether the program reads it before or after the resize.
send_keys Enter
tm resize-window -t k8 -x 75 -y 22
wait_for "75x22"

tm resize-window -t k8 -x 80 -y 25
wait_for " Depress [ENTER] to start KESTRAM8 "
capture | grep -qF "Enlarge it" && fail "the notice is still on the screen"

send_keys Enter
wait_for "Please select "

# Shrinking it again in the menu, then back: the menu as it was.
tm resize-window -t k8 -x 80 -y 24
wait_for "80x24"
tm resize-window -t k8 -x 80 -y 25
wait_for "Please select "
expect_row 13 "First > I..........................INPUT terms of a NEW Mortgage"
expect_cells 11 1

exit_from_menu

# Behind the notice the program still ends on a signal, terminal restored.
run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
tm resize-window -t k8 -x 40 -y 10
wait_for "40x10"
kill -TERM "$(kestram8_pid)"
expect_ended_with 143
