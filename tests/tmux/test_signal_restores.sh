# SIGTERM and SIGHUP to the running program end it cleanly: the shell's
# terminal comes back sane and the status tells which signal it was.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25

# At the start screen.
run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
kill -TERM "$(kestram8_pid)"
expect_ended_with 143

# In the main menu, in the middle of reading a letter.
run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
kill -HUP "$(kestram8_pid)"
expect_ended_with 129

# Ctrl-Z gives the terminal back to the shell while the program is stopped;
# fg brings the menu back and it carries on.
run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
send_keys C-z
wait_for "Stopped"
[[ $(pane_flag alternate_on) == 0 ]] || fail "the alternate screen is still on while stopped"
type_command "fg"
wait_for "Please select "
exit_from_menu

# Ctrl-C at the terminal.
run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys C-c
expect_ended_with 130

# A crash: the terminal is put back before the signal takes its course (the
# default action, or under AddressSanitizer its report and status 1).
run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
kill -SEGV "$(kestram8_pid)"
expect_ended_with "139|1"

run_kestram8
wait_for " Depress [ENTER] to start KESTRAM8 "
kill -ABRT "$(kestram8_pid)"
expect_ended_with 134
