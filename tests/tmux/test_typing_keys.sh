# Keys a terminal sends as escape sequences never abandon an entry, whatever
# the terminal type says (here xterm-256color inside tmux): Alt with a
# letter, Home and End in xterm's forms and tmux's, the keypad in either of
# its modes (its Enter too); and Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O neither freeze the screen
# nor swallow a key. Every entry keeps what was typed.
source "$(dirname "$0")/lib.sh" "$@"

start_shell 80 25
run_kestram8 TERM=xterm-256color
wait_for " Depress [ENTER] to start KESTRAM8 "
send_keys Enter
wait_for "Please select "
send_keys i
wait_for "You may type up to 45 characters in name(s)."

# Alt+E would be the exit screen, Alt+X a restart and Alt+I the terms screen
# anew, were ESC read on its own.
send_keys -l "Ann"
send_keys M-e M-x M-i
send_keys -l "a Lee"
send_keys Enter
wait_for "Mortgage Amounts up to 9999999.99 are permitted."
expect_row 2 "Anna Lee "
pane_has "endelmeyer" && fail "the old name is still on row 2"

# The amount on the keypad: digits as they are, digits, point and Enter in
# application mode.
send_keys KP1 KP2 KP5
send_keys -l $'\eOp\eOp\eOp'
send_keys KP.
send_keys -l $'\eOu\eOp\eOM'
wait_for "Methods of entering Amortization TERM"
expect_row 3 "AMOUNT............... 125000.50"

# The term after Ctrl-S and the other driver keys: had Ctrl-S stopped the
# terminal's output, the next field's prompt would never show.
send_keys C-s
send_keys -l "2"
send_keys C-v
send_keys -l "0"
send_keys C-o C-q
# The keypad's Enter, which tmux sends as a line feed while the keypad is in
# its normal mode.
send_keys KPEnter
wait_for "Type the Annual Interest Rate as per-cent (e.g. 11.875)."
expect_row 4 "(years)..... 20 "

# xterm's Home (CSI H) goes to the first field and takes nothing typed; its
# Down in application mode goes on; tmux's Home (CSI 1 ~) goes back; xterm's
# End in application mode (SS3 F) starts the calculation.
send_keys -l "9"
send_keys -l $'\e[H'
wait_for "You may type up to 45 characters in name(s)."
send_keys -l $'\eOB'
wait_for "Mortgage Amounts up to 9999999.99 are permitted."
send_keys Home
wait_for "You may type up to 45 characters in name(s)."
send_keys -l $'\eOF'
wait_for "The mortgage calls for 240 monthly paymentsto be repaid."
expect_row 2 "Anna Lee "
expect_row 3 "AMOUNT............... 125000.50"
pane_has "Please select " && fail "the main menu is on the screen"

send_keys Enter
wait_for "The first payment Interest cost is"
send_keys Enter
wait_for "Quick-scan Payment Schedule/History"
send_keys Enter
wait_for "Please select "
exit_from_menu
