# Ending the program from outside wherever it is: SIGTERM, Ctrl-C and a
# closed terminal (the pane killed) at the main menu and half-way through a
# field of the terms entry. The terminal comes back as it was each time. A
# resize below 80x25 shows the notice, and back at 80x25 the screen returns
# with nothing lost, the entry going on where it was.
source "$(dirname "$0")/lib.sh" "$@"

at_menu() {
  wait_for " Depress [ENTER] to start KESTRAM8 "
  send_keys Enter
  wait_for "Please select "
}

# Option I, and part of a borrower's name typed.
in_terms_entry() {
  at_menu
  send_keys i
  wait_for "Mortgagor(s) NAME(S) now listed as"
  send_keys -l "Ann"
  poll_until 20 "the typed letters" pane_matches '^  Mortgagor.*> ?Ann'
}

# The whole pane is text as it was before.
pane_is() {
  [[ $(capture) == "$1" ]]
}

for place in at_menu in_terms_entry; do
  start_shell 80 25
  run_kestram8
  $place
  kill -TERM "$(kestram8_pid)"
  expect_ended_with 143

  run_kestram8
  $place
  send_keys C-c
  expect_ended_with 130

  run_kestram8
  $place
  close_terminal
done

# A resize to 60x20 and back, at the menu and in the middle of an entry.
start_shell 80 25
run_kestram8
at_menu
before=$(capture)
tm resize-window -t k8 -x 60 -y 20
wait_for "60x20"
tm resize-window -t k8 -x 80 -y 25
poll_until 20 "the menu as it was" pane_is "$before"

send_keys i
wait_for "Mortgagor(s) NAME(S) now listed as"
send_keys -l "Ann"
poll_until 20 "the typed letters" pane_matches '> ?Ann'
before=$(capture)
tm resize-window -t k8 -x 60 -y 20
wait_for "60x20"
tm resize-window -t k8 -x 80 -y 25
poll_until 20 "the entry as it was" pane_is "$before"
send_keys -l "a Lee"
send_keys Enter
wait_for "The Mortgage AMOUNT is now"
expect_row 2 "Anna Lee"
send_keys Escape
wait_for "Please select "
exit_from_menu
